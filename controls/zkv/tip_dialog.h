// TZKVTipTricks, the tip-of-the-day component, with its dialog TTipDialog and the descriptions of the dialog's
// buttons (TZKVButtonDetails) and check box (TZKVCheckBoxInfo).
#pragma once

#include <memory>
#include <string>

#include "controls/zkv/custom_dialog.h"
#include "platform/classes/string_list.h"
#include "platform/controls/forms.h"
#include "platform/graphics/bitmap.h"

// The header only holds pointers to these controls, so forward declarations are enough.
class TBitBtn;
class TCheckBox;
class TLabel;
class TSpeedButton;

// How one of the dialog's buttons looks. Attached to a bit button or speed button, it passes every change on.
class TZKVButtonDetails : public TPersistent {
    DECLARE_CLASS(TZKVButtonDetails, TPersistent)
public:
    // The defaults give an empty, visible button. TZKVTipTricks creates its two custom buttons
    // with an empty caption and hidden.
    explicit TZKVButtonDetails(const std::string& Caption = {}, bool Visible = true);
    ~TZKVButtonDetails() override;
    static void Publish(TPublisher<TZKVButtonDetails>& p);
    // Copies the look from another TZKVButtonDetails but keeps this object's own attachment.
    void Assign(const TPersistent* Source) override;

    // The returned bitmap is owned here. Editing it reapplies the description through its
    // OnChange.
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(const TBitmap* Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    // ConfirmOnPress and ConfirmMessage are stored and published only; Apply passes neither to a
    // button.
    bool ConfirmOnPress() const { return confirmOnPress_; }
    void SetConfirmOnPress(bool Value) { confirmOnPress_ = Value; }
    const std::string& ConfirmMessage() const { return confirmMessage_; }
    void SetConfirmMessage(const std::string& Value) { confirmMessage_ = Value; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);

    // Applies everything to the button now and every later change too (null lets go).
    void Attach(TBitBtn* Button);
    // For a speed button, Apply also derives NumGlyphs from the glyph's width-to-height ratio.
    void Attach(TSpeedButton* Button);

private:
    // Pushes the current state to the attached button, if there is one.
    void Apply();

    // Created in the constructor and never replaced, so Apply and SetGlyph can dereference it
    // without a check.
    std::unique_ptr<TBitmap> glyph_;
    // This field has no initializer; the constructor's Visible argument sets it.
    bool visible_;
    bool enabled_ = true;
    bool confirmOnPress_ = false;
    std::string confirmMessage_;
    std::string caption_;
    std::string hint_;
    bool showHint_ = false;
    // At most one of these two is non-null. Neither is owned; TZKVTipTricks::Execute clears them
    // before the dialog's buttons are freed.
    TBitBtn* bitBtn_ = nullptr;
    TSpeedButton* speedBtn_ = nullptr;
};

// Plain values for the dialog's setup check box. Its setters reach no control; Execute copies the
// values onto SetupCheck.
class TZKVCheckBoxInfo : public TPersistent {
    DECLARE_CLASS(TZKVCheckBoxInfo, TPersistent)
public:
    static void Publish(TPublisher<TZKVCheckBoxInfo>& p);
    void Assign(const TPersistent* Source) override;

    bool Visible() const { return visible_; }
    void SetVisible(bool Value) { visible_ = Value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    bool Checked() const { return checked_; }
    void SetChecked(bool Value) { checked_ = Value; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value) { caption_ = Value; }

private:
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = true;
    std::string caption_ = "Show Tips At Startup";
};

// The tip window; it exists only while TZKVTipTricks::Execute runs. Every event gets the dialog as Sender.
class TTipDialog : public TForm {
    DECLARE_CLASS(TTipDialog, TForm)
public:
    // Shown by ShowRandomTip when the tip list is empty.
    static constexpr const char* NoMoreTips = "No more Tips found";

    explicit TTipDialog(TComponent* AOwner);
    ~TTipDialog() override;
    static void Publish(TPublisher<TTipDialog>& p);

    // Filled by Loaded from the form's parts and owned by the form. They stay null until the form
    // has loaded.
    TLabel* DidYouKnowLabel = nullptr;
    TLabel* TipLabel = nullptr;
    TBitBtn* OkBtn = nullptr;
    TBitBtn* NextBtn = nullptr;
    TBitBtn* Custom1Btn = nullptr;
    TBitBtn* Custom2Btn = nullptr;
    TCheckBox* SetupCheck = nullptr;

    // The dialog's own list, filled by Execute from TZKVTipTricks::Tips before the first tip is
    // drawn.
    TStringList* Tips() const { return tips_.get(); }
    // A tip chosen at random, or "No more Tips found" when there is none.
    void ShowRandomTip();

    // Copied from the component in Execute. Each one fires after its control's click and gets the
    // dialog as Sender.
    TNotifyEvent OnOk, OnNext, OnCustom1, OnCustom2, OnCheckClick;

    void OkBtnClick(TObject* Sender);
    void NextBtnClick(TObject* Sender);
    void Custom1BtnClick(TObject* Sender);
    void Custom2BtnClick(TObject* Sender);
    void SetupCheckClick(TObject* Sender);

protected:
    void Loaded() override;

private:
    std::unique_ptr<TStringList> tips_;
};

// The component that builds a TTipDialog on each Execute and copies its settings, tips and events
// into it.
class TZKVTipTricks : public TZKVCustomDialog {
    DECLARE_CLASS(TZKVTipTricks, TZKVCustomDialog)
public:
    explicit TZKVTipTricks(TComponent* AOwner);
    ~TZKVTipTricks() override;
    static void Publish(TPublisher<TZKVTipTricks>& p);

    // Shows the tip dialog modally (after the sound) and frees it; returns True.
    bool Execute() override;

    // These sub-objects are created in the constructor and never replaced. They are published as
    // objects and edited in place, so only Tips and Fonts have setters.
    TZKVCheckBoxInfo* SetupCheckbox() const { return setupCheckbox_.get(); }
    TZKVButtonDetails* Custom1BitBtn() const { return custom1_.get(); }
    TZKVButtonDetails* Custom2BitBtn() const { return custom2_.get(); }
    TZKVButtonDetails* OkBitBtn() const { return ok_.get(); }
    TZKVButtonDetails* NextTipBitBtn() const { return next_.get(); }
    TStringList* Tips() const { return tips_.get(); }
    // Copies the strings; the caller keeps Value.
    void SetTips(const TStrings* Value) { tips_->Assign(Value); }
    const std::string& TipDlgCaption() const { return caption_; }
    void SetTipDlgCaption(const std::string& Value) { caption_ = Value; }
    const std::string& DidYouKnow() const { return didYouKnow_; }
    void SetDidYouKnow(const std::string& Value) { didYouKnow_ = Value; }
    TFont* Fonts() const { return fonts_.get(); }
    void SetFonts(const TFont* Value) { fonts_->Assign(Value); }

    // Handed to the dialog at each Execute, where Sender will be the dialog rather than this
    // component.
    TNotifyEvent OnCheckClick, OnCustom1, OnCustom2, OnOk, OnNext;

private:
    std::unique_ptr<TZKVCheckBoxInfo> setupCheckbox_;
    std::unique_ptr<TZKVButtonDetails> custom1_, custom2_, ok_, next_;
    std::unique_ptr<TStringList> tips_;
    std::string caption_;
    std::string didYouKnow_ = "Did You Know ... ?";
    std::unique_ptr<TFont> fonts_;
};
