// The common controls over comctl32: status bar, tab and page controls, up-down, progress bar and track bar.
#pragma once

#include "platform/classes/collection.h"
#include "platform/classes/string_list.h"
#include "platform/controls/controls.h"

#include <memory>
#include <vector>

// Registers the common control window classes this process uses (once).
void InitCommonControlClasses();

// ---- TStatusBar --------------------------------------------------------------------------------------------
class TStatusBar;

enum TStatusPanelStyle { psText, psOwnerDraw };
DECLARE_ENUM_NAMES(TStatusPanelStyle, "psText", "psOwnerDraw")
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
DECLARE_ENUM_NAMES(TStatusPanelBevel, "pbNone", "pbLowered", "pbRaised")

class TStatusPanel : public TCollectionItem {
    DECLARE_CLASS(TStatusPanel, TCollectionItem)
public:
    explicit TStatusPanel(TCollection* Collection);
    ~TStatusPanel() override;
    static void Publish(TPublisher<TStatusPanel>& p);
    void Assign(const TPersistent* Source) override;
    std::string DisplayName() const override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& Value);
    int Width() const { return width_; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel Value);
    TStatusPanelStyle Style() const { return style_; }
    void SetStyle(TStatusPanelStyle Value);

private:
    std::string text_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
    TStatusPanelBevel bevel_ = pbLowered;
    TStatusPanelStyle style_ = psText;
};

class TStatusPanels : public TCollection {
    DECLARE_CLASS(TStatusPanels, TCollection)
public:
    explicit TStatusPanels(TStatusBar* StatusBar);
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int Index) const { return static_cast<TStatusPanel*>(TCollection::Items(Index)); }
    TStatusPanel* operator[](int Index) const { return Items(Index); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TStatusBar* statusBar_;
};

using TDrawPanelEvent = TEvent<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TWinControl {
    DECLARE_CLASS(TStatusBar, TWinControl)
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;
    static void Publish(TPublisher<TStatusBar>& p);

    TStatusPanels* Panels() const { return panels_.get(); }
    void SetPanels(const TStatusPanels* Value) { panels_->Assign(Value); }
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool Value);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& Value);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool Value);
    // The canvas an owner-drawn panel is painted on while OnDrawPanel runs.
    TCanvas* Canvas() const { return canvas_.get(); }

    TDrawPanelEvent OnDrawPanel;

    // Sends the panels (or the simple text) to the window.
    void UpdatePanels();

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);

private:
    std::unique_ptr<TStatusPanels> panels_;
    std::unique_ptr<TCanvas> canvas_;
    bool simplePanel_ = false;
    std::string simpleText_;
    bool sizeGrip_ = true;
};

// ---- Tab controls ------------------------------------------------------------------------------------------
using TTabChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;

// The tab strip shared by the tab control and the page control. OnChanging and OnChange fire when the user
// (or SelectNextPage) picks another tab, not when code sets the tab.
class TCustomTabControl : public TWinControl {
    DECLARE_CLASS(TCustomTabControl, TWinControl)
public:
    explicit TCustomTabControl(TComponent* AOwner);

    // The area inside the tabs and the frame, in client coordinates.
    TRect DisplayRect();
    // The rectangle of a tab (empty without a window).
    TRect TabRect(int Index);
    // Tabs that do not fit wrap into more rows instead of scrolling.
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value);

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;
    virtual bool CanChange();
    virtual void Change();
    // The tab captions now; sent to the window whenever they may have changed.
    virtual std::vector<std::string> TabCaptions() const = 0;
    virtual int SelectedTab() const = 0;
    // The user picked tab Index (after CanChange agreed).
    virtual void TabSelected(int Index) = 0;
    void UpdateTabs();
    void SelectTab(int Index);

private:
    bool multiLine_ = false;
};

class TTabControl : public TCustomTabControl {
    DECLARE_CLASS(TTabControl, TCustomTabControl)
public:
    explicit TTabControl(TComponent* AOwner);
    ~TTabControl() override;
    static void Publish(TPublisher<TTabControl>& p);

    TStrings* Tabs() const { return tabs_.get(); }
    void SetTabs(const TStrings* Value) { tabs_->Assign(Value); }
    // -1: no tab. An index outside the tabs gives -1.
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int Value);

protected:
    std::vector<std::string> TabCaptions() const override;
    int SelectedTab() const override { return tabIndex_; }
    void TabSelected(int Index) override { tabIndex_ = Index; }

private:
    std::unique_ptr<TStringList> tabs_;
    int tabIndex_ = -1;
};

class TPageControl;

class TTabSheet : public TWinControl {
    DECLARE_CLASS(TTabSheet, TWinControl)
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    static void Publish(TPublisher<TTabSheet>& p);

    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* Value);
    // Position among the page control's sheets.
    int PageIndex() const;
    void SetPageIndex(int Value);
    // Position among the visible tabs, -1 without a tab.
    int TabIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool Value);

    void SetParentComponent(TComponent* Value) override;

protected:
    void Dispatch(TMessage& Message) override;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
};

class TPageControl : public TCustomTabControl {
    DECLARE_CLASS(TPageControl, TCustomTabControl)
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    static void Publish(TPublisher<TPageControl>& p);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int Index) const { return pages_.at(static_cast<size_t>(Index)); }
    TTabSheet* ActivePage() const { return activePage_; }
    // Shows Value (a sheet of this control, or null for none); no events. When the focus was on the page that
    // goes, it moves to the shown page's first control.
    void SetActivePage(TTabSheet* Value);
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    // The next or previous sheet with a tab, with OnChanging and OnChange as a click on its tab.
    void SelectNextPage(bool GoForward);
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;

    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    std::vector<std::string> TabCaptions() const override;
    int SelectedTab() const override;
    void TabSelected(int Index) override;
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages while the focus is inside.
    void Dispatch(TMessage& Message) override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void ShowActive();
    // Whether the focus is on Page or a control of it.
    static bool HoldsFocus(TTabSheet* Page);
    // The focus follows a page change that hid the control holding it.
    void FocusActivePage();

    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
};

// ---- TUpDown -----------------------------------------------------------------------------------------------
enum TUDAlignButton { udLeft, udRight };
DECLARE_ENUM_NAMES(TUDAlignButton, "udLeft", "udRight")
enum TUDOrientation { udHorizontal, udVertical };
DECLARE_ENUM_NAMES(TUDOrientation, "udHorizontal", "udVertical")
enum TUDBtnType { btNext, btPrev };
DECLARE_ENUM_NAMES(TUDBtnType, "btNext", "btPrev")
using TUDClickEvent = TEvent<void(TObject* Sender, TUDBtnType Button)>;

class TUpDown : public TWinControl {
    DECLARE_CLASS(TUpDown, TWinControl)
public:
    explicit TUpDown(TComponent* AOwner);
    ~TUpDown() override;
    static void Publish(TPublisher<TUpDown>& p);

    // The control whose text shows the position (an edit); the arrows sit beside it.
    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* Value);
    TUDAlignButton AlignButton() const { return alignButton_; }
    void SetAlignButton(TUDAlignButton Value);
    bool ArrowKeys() const { return arrowKeys_; }
    void SetArrowKeys(bool Value);
    int Increment() const { return increment_; }
    void SetIncrement(int Value);
    int Min() const { return min_; }
    void SetMin(int Value);
    int Max() const { return max_; }
    void SetMax(int Value);
    TUDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TUDOrientation Value);
    int Position() const;
    void SetPosition(int Value);
    bool Thousands() const { return thousands_; }
    void SetThousands(bool Value);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool Value);

    // Hides TControl::OnClick: which arrow was pressed.
    TUDClickEvent OnClick;
    TTabChangingEvent OnChanging;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    virtual bool CanChange();
    virtual void Click(TUDBtnType Button);

private:
    void SendRange();
    void SendBuddy();

    TWinControl* associate_ = nullptr;
    TUDAlignButton alignButton_ = udRight;
    bool arrowKeys_ = true;
    int increment_ = 1;
    int min_ = 0;
    int max_ = 100;
    mutable int position_ = 0;
    TUDOrientation orientation_ = udVertical;
    bool thousands_ = true;
    bool wrap_ = false;
    int lastDelta_ = 0;
};

// ---- TProgressBar ------------------------------------------------------------------------------------------
enum TProgressBarOrientation { pbHorizontal, pbVertical };
DECLARE_ENUM_NAMES(TProgressBarOrientation, "pbHorizontal", "pbVertical")

class TProgressBar : public TWinControl {
    DECLARE_CLASS(TProgressBar, TWinControl)
public:
    explicit TProgressBar(TComponent* AOwner);
    static void Publish(TPublisher<TProgressBar>& p);

    int Min() const { return min_; }
    void SetMin(int Value);
    int Max() const { return max_; }
    void SetMax(int Value);
    // Kept within Min..Max.
    int Position() const;
    void SetPosition(int Value);
    int Step() const { return step_; }
    void SetStep(int Value);
    TProgressBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TProgressBarOrientation Value);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool Value);
    // Advances by Step; past Max the bar starts again at Min, as the window does.
    void StepIt();
    void StepBy(int Delta);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;

private:
    int min_ = 0;
    int max_ = 100;
    mutable int position_ = 0;
    int step_ = 10;
    TProgressBarOrientation orientation_ = pbHorizontal;
    bool smooth_ = false;
};

// ---- TTrackBar ---------------------------------------------------------------------------------------------
enum TTrackBarOrientation { trHorizontal, trVertical };
DECLARE_ENUM_NAMES(TTrackBarOrientation, "trHorizontal", "trVertical")

class TTrackBar : public TWinControl {
    DECLARE_CLASS(TTrackBar, TWinControl)
public:
    explicit TTrackBar(TComponent* AOwner);
    static void Publish(TPublisher<TTrackBar>& p);

    int Min() const { return min_; }
    void SetMin(int Value);
    int Max() const { return max_; }
    void SetMax(int Value);
    int Position() const;
    void SetPosition(int Value);
    int Frequency() const { return frequency_; }
    void SetFrequency(int Value);
    int LineSize() const { return lineSize_; }
    void SetLineSize(int Value);
    int PageSize() const { return pageSize_; }
    void SetPageSize(int Value);
    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation Value);

    // Fires when the user moves the thumb.
    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    virtual void Changed();

private:
    void SendParams();

    int min_ = 0;
    int max_ = 10;
    mutable int position_ = 0;
    int frequency_ = 1;
    int lineSize_ = 1;
    int pageSize_ = 2;
    TTrackBarOrientation orientation_ = trHorizontal;
};
