// TWizard: a page book stepped forward and back by its own Next/Finish and Back buttons, passing over skipped
// pages, with a header and an info text per page.
#pragma once

#include <memory>
#include <string>

#include "platform/classes/string_list.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"

// Any program that includes this header links the wizard, so form data can name it.
extern const char kWizardLinked;
[[gnu::used]] static const char* const kWizardLink = &kWizardLinked;

enum TWizardDirection { wdForward, wdBackward };
DECLARE_ENUM_NAMES(TWizardDirection, "wdForward", "wdBackward")

// A Next or Back press about to leave CurrentPage; clearing AllowMove keeps the wizard where it is.
using TWizardButtonClickEvent = TEvent<void(TObject* Sender, int CurrentPage, bool& AllowMove)>;
// A page was entered by Next (wdForward) or Back (wdBackward).
using TEnteringPageEvent = TEvent<void(TObject* Sender, int CurrentPage, TWizardDirection Direction)>;
// The header and info texts of CurrentPage were just shown.
using TUpdateHeadersEvent =
    TEvent<void(TObject* Sender, const std::string& HeaderText, const std::string& InfoText, int CurrentPage)>;

class TWizard : public TNotebook {
    DECLARE_CLASS(TWizard, TNotebook)
public:
    explicit TWizard(TComponent* AOwner);
    ~TWizard() override;
    static void Publish(TPublisher<TWizard>& p);

    // Its click steps forward; captioned "&Finish" on the last page, "&Next >" elsewhere.
    TButton* ButtonNext() const { return buttonNext_; }
    void SetButtonNext(TButton* Value);
    // Its click steps back; disabled on the first page.
    TButton* ButtonBack() const { return buttonBack_; }
    void SetButtonBack(TButton* Value);
    TStaticText* StaticTextHeader() const { return staticTextHeader_; }
    void SetStaticTextHeader(TStaticText* Value);
    TStaticText* StaticTextInfo() const { return staticTextInfo_; }
    void SetStaticTextInfo(TStaticText* Value);
    // Line i is the text of page i; a page beyond the list gets an empty text.
    TStrings* HeaderCaption() const { return headerCaption_.get(); }
    void SetHeaderCaption(const TStrings* Value) { headerCaption_->Assign(Value); }
    TStrings* InfoCaption() const { return infoCaption_.get(); }
    void SetInfoCaption(const TStrings* Value) { infoCaption_->Assign(Value); }
    // A disabled button is hidden as well.
    bool HideButtons() const { return hideButtons_; }
    void SetHideButtons(bool Value);

    // Another page within the book becomes active and its texts are shown; other values change nothing.
    void SetPageIndex(int Value);
    void SetActivePage(const std::string& Value);

    TWizardButtonClickEvent OnButtonNextClick;
    TWizardButtonClickEvent OnButtonBackClick;
    // Next on the last page.
    TNotifyEvent OnButtonFinishClick;
    TEnteringPageEvent OnEnteringPage;
    TUpdateHeadersEvent OnUpdateHeaders;

    virtual void Back(TObject* Sender);
    virtual void Next(TObject* Sender);
    virtual void UpdateHeaders();
    // A page is skipped while its HelpContext is negative; 0 is kept as -2147483647 meanwhile.
    virtual bool IsPageSkipped(int Index) const;
    // Only inner pages of a wizard of three pages or more: the first and the last page are always shown.
    virtual void SetPageSkipped(int Index, bool Skip);

    // The page Next (Back) goes to from Page: skipped pages are passed over when there are more than two pages.
    int NextPageFrom(int Page) const;
    int PriorPageFrom(int Page) const;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

private:
    void ShowButton(TButton* Button, bool Enabled);
    void UpdateNextCaption();
    void Unbind(TButton* Button);

    TButton* buttonNext_ = nullptr;
    TButton* buttonBack_ = nullptr;
    TStaticText* staticTextHeader_ = nullptr;
    TStaticText* staticTextInfo_ = nullptr;
    std::unique_ptr<TStringList> headerCaption_;
    std::unique_ptr<TStringList> infoCaption_;
    bool hideButtons_ = false;
};
