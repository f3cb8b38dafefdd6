// The common controls over comctl32: status bar, tab and page controls, up-down, progress bar and track bar.
#include "platform/controls/comctrls.h"

#include "platform/controls/controls_publish.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"

#include <algorithm>

IMPLEMENT_CLASS(TStatusPanel)
IMPLEMENT_CLASS(TStatusPanels)
IMPLEMENT_CLASS(TStatusBar)
IMPLEMENT_CLASS(TCustomTabControl)
IMPLEMENT_CLASS(TTabControl)
IMPLEMENT_CLASS(TTabSheet)
IMPLEMENT_CLASS(TPageControl)
IMPLEMENT_CLASS(TUpDown)
IMPLEMENT_CLASS(TProgressBar)
IMPLEMENT_CLASS(TTrackBar)

void InitCommonControlClasses()
{
    // The lambda runs once per process, because a function-local static is initialised only on
    // first use and C++ makes that thread-safe. Each CreateParams in this file calls
    // InitCommonControlClasses before CreateSubClass, so the comctl32 window classes are
    // registered before any subclass is built on them. The result is kept only to give the static
    // a value; a failed registration is not reported.
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                 ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)done;
}

// ---- TStatusPanel ------------------------------------------------------------------------------------------
// The collection hears of a new item at once and the bar then reads it: join only once the panel is whole.
TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(nullptr)
{
    SetCollection(Collection);
}

TStatusPanel::~TStatusPanel()
{
    // Leaves the collection while the panel's fields are still alive, the mirror of joining only
    // after they are set in the constructor.
    SetCollection(nullptr);
}

void TStatusPanel::Assign(const TPersistent* Source)
{
    // Copies all five fields and raises a single Changed(false) rather than one per field. Any
    // other source goes to the base Assign.
    if (auto* s = dynamic_cast<const TStatusPanel*>(Source)) {
        text_ = s->text_;
        width_ = s->width_;
        alignment_ = s->alignment_;
        bevel_ = s->bevel_;
        style_ = s->style_;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

std::string TStatusPanel::DisplayName() const
{
    // Panels without text show the base item name, so an empty panel still has a readable name.
    return text_.empty() ? TCollectionItem::DisplayName() : text_;
}

void TStatusPanel::SetText(const std::string& Value)
{
    if (text_ == Value)
        return;
    text_ = Value;
    Changed(false);
}

void TStatusPanel::SetWidth(int Value)
{
    // Negative widths are stored as 0. The clamp comes before the comparison, so SetWidth(-5) on a
    // panel of width 0 changes nothing and raises no update. A width change passes true because it
    // moves the edges of every panel after this one.
    Value = std::max(Value, 0);
    if (width_ == Value)
        return;
    width_ = Value;
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value)
{
    if (bevel_ == Value)
        return;
    bevel_ = Value;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    Changed(false);
}

// The Enum defaults given here are not written when the property still holds them. Text and Width
// are given no default.
void TStatusPanel::Publish(TPublisher<TStatusPanel>& p)
{
    p.Enum("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment, taLeftJustify);
    p.Enum("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel, pbLowered);
    p.Enum("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle, psText);
    p.String("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
    p.Integer("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth);
}

TStatusPanels::TStatusPanels(TStatusBar* StatusBar)
    : TCollection(TStatusPanel::StaticClass(), StatusBar), statusBar_(StatusBar)
{
    SetPropName("Panels");
}

// The item argument is ignored; every change rebuilds all panels. panels_ is destroyed after
// ~TStatusBar's body has called Destroying(), so panels that leave the collection during that
// teardown do not reach a bar that is half torn down.
void TStatusPanels::Update(TCollectionItem*)
{
    if (!statusBar_->ComponentState().Contains(csDestroying))
        statusBar_->UpdatePanels();
}

// ---- TStatusBar --------------------------------------------------------------------------------------------
TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), panels_(std::make_unique<TStatusPanels>(this)), canvas_(std::make_unique<TCanvas>())
{
    // csOpaque is set because the status window paints its whole area itself.
    controlStyle_ = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    width_ = 200;
    height_ = 19;
    align_ = alBottom;
    SetColor(clBtnFace);
}

TStatusBar::~TStatusBar()
{
    Destroying();
    // The canvas never owns a device context; it only borrows the one from a draw message.
    // Clearing it here keeps the canvas from holding a handle once the bar is gone.
    canvas_->SetHandle(nullptr);
}

void TStatusBar::SetSimplePanel(bool Value)
{
    if (simplePanel_ == Value)
        return;
    simplePanel_ = Value;
    // UpdatePanels does nothing until a window exists; CreateWnd replays the state once the window
    // is made.
    UpdatePanels();
}

void TStatusBar::SetSimpleText(const std::string& Value)
{
    if (simpleText_ == Value)
        return;
    simpleText_ = Value;
    UpdatePanels();
}

void TStatusBar::SetSizeGrip(bool Value)
{
    if (sizeGrip_ == Value)
        return;
    sizeGrip_ = Value;
    // The size grip is a window style fixed at creation, so the window has to be rebuilt to add or
    // drop it.
    RecreateWnd();
}

void TStatusBar::CreateParams(TCreateParams& Params)
{
    InitCommonControlClasses();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, STATUSCLASSNAMEW);
    // The layout places the bar (Align); the window must not move itself to its parent's bottom.
    Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
    // Params.Style is built fresh for each window, so the flag only needs to be added when it is
    // wanted.
    if (sizeGrip_)
        Params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::CreateWnd()
{
    TWinControl::CreateWnd();
    // A new status window starts with no parts, so every panel setting is pushed again here.
    UpdatePanels();
}

void TStatusBar::UpdatePanels()
{
    if (!HandleAllocated())
        return;
    HWND h = WindowHandle();
    // SB_SIMPLE is sent every time, so switching back from simple mode restores the multi-part
    // layout before the parts are rebuilt.
    SendMessageW(h, SB_SIMPLE, simplePanel_ ? TRUE : FALSE, 0);
    if (simplePanel_) {
        std::wstring text = Utf8ToUtf16(simpleText_);
        // SB_SIMPLEID addresses the single part shown in simple mode. The UTF-16 buffer only has
        // to last for the call, because SendMessageW returns only after the window has handled it.
        SendMessageW(h, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
        return;
    }
    // At most 255 panels are sent to the window; any panels past that are neither laid out nor
    // given text.
    int count = std::min(panels_->Count(), 255);
    std::vector<int> edges;
    // Edges are running right borders, and the last one is -1 so it stretches to the window's
    // right side. Example: widths 50, 80 and 60 give edges 50, 130 and -1, and the third panel's
    // own width is ignored.
    int x = 0;
    for (int i = 0; i < count; ++i) {
        x += panels_->Items(i)->Width();
        edges.push_back(i == count - 1 ? -1 : x);
    }
    // With no panels, one full-width part is still set so the window is left with a defined
    // layout.
    if (edges.empty())
        edges.push_back(-1);
    SendMessageW(h, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    // The single leftover part is cleared so text from an earlier panel set does not stay on
    // screen.
    if (count == 0) {
        SendMessageW(h, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
        return;
    }
    for (int i = 0; i < count; ++i) {
        TStatusPanel* panel = panels_->Items(i);
        // The low bits of wParam carry the part index, and the border and draw flags are ORed on
        // top of it.
        WPARAM flags = static_cast<WPARAM>(i);
        if (panel->Bevel() == pbNone)
            flags |= SBT_NOBORDERS;
        else if (panel->Bevel() == pbRaised)
            flags |= SBT_POPOUT;
        // Owner-drawn parts get no text. The window later asks for them through CN_DRAWITEM, and
        // Dispatch reads the part index from itemID.
        if (panel->Style() == psOwnerDraw) {
            SendMessageW(h, SB_SETTEXTW, flags | SBT_OWNERDRAW, static_cast<LPARAM>(i));
            continue;
        }
        // A tab in front centres the text, two right-align it.
        std::wstring text = Utf8ToUtf16(panel->Text());
        if (panel->Alignment() == taCenter)
            text = L"\t" + text;
        else if (panel->Alignment() == taRightJustify)
            text = L"\t\t" + text;
        SendMessageW(h, SB_SETTEXTW, flags, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

// CN_DRAWITEM is the reflected form of the parent's WM_DRAWITEM for this bar.
void TStatusBar::Dispatch(TMessage& Message)
{
    if (Message.Msg == CN_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
        int index = static_cast<int>(d->itemID);
        // The index is checked against the live collection, because the panels may have changed
        // since the parts were last sent.
        if (index >= 0 && index < panels_->Count()) {
            canvas_->SetHandle(d->hDC);
            // The guard gives the borrowed DC back even if OnDrawPanel throws, so the canvas never
            // keeps a handle past this message.
            TScopeGuard release([&] { canvas_->SetHandle(nullptr); });
            // The font is copied on every draw because the one canvas is shared by all panels and
            // may hold settings from an earlier draw.
            canvas_->Font()->Assign(Font());
            DrawPanel(panels_->Items(index), Rect(d->rcItem.left, d->rcItem.top, d->rcItem.right, d->rcItem.bottom));
        }
        // The message is marked as handled even when the index is out of range, so nothing else
        // draws that item.
        Message.Result = TRUE;
        return;
    }
    TWinControl::Dispatch(Message);
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect)
{
    // An assigned handler replaces the default drawing completely. Without one, the panel is only
    // filled with the bar's colour.
    if (OnDrawPanel.Assigned()) {
        OnDrawPanel(this, Panel, Rect);
        return;
    }
    canvas_->Brush()->SetColor(Color());
    canvas_->FillRect(Rect);
}

void TStatusBar::Publish(TPublisher<TStatusBar>& p)
{
    PublishWinControl(p, {clBtnFace, false, true, false});
    p.Collection("Panels", &TStatusBar::Panels);
    p.Boolean("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel, false);
    p.String("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
    // SizeGrip is published with a default of true, so only a bar without a grip writes this
    // property.
    p.Boolean("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip, true);
    p.Event("OnDrawPanel", &TStatusBar::OnDrawPanel);
}

// ---- TCustomTabControl -------------------------------------------------------------------------------------
TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TWinControl(AOwner)
{
    // csAcceptsControls lets child controls be dropped onto the tab area; TPageControl relies on
    // it to parent its sheets.
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
    width_ = 289;
    height_ = 193;
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TCustomTabControl::CreateParams(TCreateParams& Params)
{
    InitCommonControlClasses();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_TABCONTROLW);
    // WS_CLIPCHILDREN keeps the tab control's painting from drawing over the child controls or
    // sheets in its display area.
    Params.Style |= WS_CLIPCHILDREN;
    if (multiLine_)
        Params.Style |= TCS_MULTILINE;
}

void TCustomTabControl::SetMultiLine(bool Value)
{
    if (multiLine_ == Value)
        return;
    multiLine_ = Value;
    // TCS_MULTILINE is a creation style, so the window is rebuilt; CreateWnd then restores the
    // tabs through UpdateTabs.
    RecreateWnd();
}

void TCustomTabControl::CreateWnd()
{
    TWinControl::CreateWnd();
    UpdateTabs();
}

// All tabs are deleted and inserted again from the virtual TabCaptions, so callers never have to
// patch single items. The selection is set again from SelectedTab afterwards. Realign follows
// because the number of tab rows can change the display area that aligned children fill.
void TCustomTabControl::UpdateTabs()
{
    if (!HandleAllocated())
        return;
    HWND h = WindowHandle();
    SendMessageW(h, TCM_DELETEALLITEMS, 0, 0);
    std::vector<std::string> captions = TabCaptions();
    for (size_t i = 0; i < captions.size(); ++i) {
        std::wstring text = Utf8ToUtf16(captions[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        // TCITEMW needs a non-const pointer. The wstring stays alive across the synchronous send,
        // and the control copies the text.
        item.pszText = text.data();
        SendMessageW(h, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(h, TCM_SETCURSEL, static_cast<WPARAM>(SelectedTab()), 0);
    Realign();
    Invalidate();
}

// Only the window's selection changes here. TCM_SETCURSEL sends no TCN_SELCHANGING or
// TCN_SELCHANGE, so a selection made in code raises neither OnChanging nor OnChange.
void TCustomTabControl::SelectTab(int Index)
{
    if (HandleAllocated())
        SendMessageW(WindowHandle(), TCM_SETCURSEL, static_cast<WPARAM>(Index), 0);
}

// This is the client area minus the tabs and border, the same area that aligned children are laid
// into.
TRect TCustomTabControl::DisplayRect()
{
    TRect r = ClientRect();
    AdjustClientRect(r);
    return r;
}

TRect TCustomTabControl::TabRect(int Index)
{
    // A missing window or a failed TCM_GETITEMRECT both give an empty rect, for example for an
    // index past the last tab.
    RECT r{};
    if (!HandleAllocated() ||
        !SendMessageW(WindowHandle(), TCM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r)))
        return TRect{};
    return Rect(r.left, r.top, r.right, r.bottom);
}

void TCustomTabControl::AdjustClientRect(TRect& Rect)
{
    if (!HandleAllocated())
        return;
    RECT r{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    // FALSE asks the control to turn a window rectangle into its display area.
    SendMessageW(WindowHandle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    // On a control too small to hold its tabs, the adjusted rect can come back inverted. Right and
    // bottom are raised to at least left and top, so callers get an empty rect instead of a
    // negative size.
    Rect = ::Rect(r.left, r.top, std::max(r.left, r.right), std::max(r.top, r.bottom));
}

bool TCustomTabControl::CanChange()
{
    // allow starts true, so the change goes ahead unless an OnChanging handler sets it false.
    bool allow = true;
    OnChanging(this, allow);
    return allow;
}

void TCustomTabControl::Change()
{
    OnChange(this);
}

void TCustomTabControl::Dispatch(TMessage& Message)
{
    if (Message.Msg == CN_NOTIFY) {
        auto* n = reinterpret_cast<NMHDR*>(Message.LParam);
        // Returning TRUE from TCN_SELCHANGING cancels the switch, so a vetoing OnChanging keeps
        // the old tab.
        if (n->code == static_cast<UINT>(TCN_SELCHANGING)) {
            Message.Result = CanChange() ? FALSE : TRUE;
            return;
        }
        if (n->code == static_cast<UINT>(TCN_SELCHANGE)) {
            // The notification does not carry the new index, so it is read back from the control.
            // TabSelected runs before Change, so OnChange sees the new page or index already in
            // place.
            int sel = static_cast<int>(SendMessageW(WindowHandle(), TCM_GETCURSEL, 0, 0));
            TabSelected(sel);
            Change();
            Message.Result = 0;
            return;
        }
    }
    TWinControl::Dispatch(Message);
}

// ---- TTabControl -------------------------------------------------------------------------------------------
TTabControl::TTabControl(TComponent* AOwner) : TCustomTabControl(AOwner), tabs_(std::make_unique<TStringList>())
{
    // Keeps tabIndex_ inside the list after each edit. Example: three tabs with index 2, then one
    // deleted, gives count 2 and index 1. Emptying the list gives -1. Adding the first tab to an
    // empty list moves -1 to 0.
    tabs_->OnChange = [this](TObject*) {
        int count = tabs_->Count();
        if (tabIndex_ >= count)
            tabIndex_ = count - 1;
        if (tabIndex_ < 0 && count > 0)
            tabIndex_ = 0;
        UpdateTabs();
    };
}

TTabControl::~TTabControl()
{
    // tabs_ is destroyed after this body, so the handler is dropped first to stop it from running
    // on a control that is half destroyed.
    tabs_->OnChange = nullptr;
}

void TTabControl::SetTabIndex(int Value)
{
    // Any out-of-range value means no selection. Example: with three tabs, SetTabIndex(5) stores
    // -1.
    if (Value < 0 || Value >= tabs_->Count())
        Value = -1;
    if (tabIndex_ == Value)
        return;
    tabIndex_ = Value;
    SelectTab(Value);
}

std::vector<std::string> TTabControl::TabCaptions() const
{
    std::vector<std::string> out;
    for (int i = 0; i < tabs_->Count(); ++i)
        out.push_back(tabs_->Strings(i));
    return out;
}

void TTabControl::Publish(TPublisher<TTabControl>& p)
{
    PublishWinControl(p, {clBtnFace, false, true, true});
    p.Boolean("MultiLine", &TTabControl::MultiLine, &TTabControl::SetMultiLine, false);
    p.Strings("Tabs", &TTabControl::Tabs);
    p.Integer("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex, -1);
    PUBLISH_CONTROL_EVENT(TTabControl, OnChange);
    PUBLISH_CONTROL_EVENT(TTabControl, OnChanging);
}

// ---- TTabSheet ---------------------------------------------------------------------------------------------
TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
    // A sheet starts hidden; TPageControl::ShowActive decides which sheet is visible.
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
    visible_ = false;
    align_ = alClient;
    SetColor(clBtnFace);
}

TTabSheet::~TTabSheet()
{
    // The sheet leaves its page control so pages_ never holds a pointer to a destroyed sheet.
    Destroying();
    if (pageControl_)
        pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value)
{
    if (pageControl_ == Value)
        return;
    // RemovePage clears pageControl_, and InsertPage sets it to the new control and parents the
    // sheet. With no new control, the sheet is also unparented.
    if (pageControl_)
        pageControl_->RemovePage(this);
    if (Value)
        Value->InsertPage(this);
    else
        SetParent(nullptr);
}

void TTabSheet::SetParentComponent(TComponent* Value)
{
    // When a sheet is parented to a page control, for example while being read from a stream, the
    // call is routed through InsertPage so the sheet also joins pages_.
    if (auto* pc = dynamic_cast<TPageControl*>(Value))
        SetPageControl(pc);
    else
        TWinControl::SetParentComponent(Value);
}

int TTabSheet::PageIndex() const
{
    if (!pageControl_)
        return -1;
    auto& pages = pageControl_->pages_;
    // This relies on pageControl_ being set only while the sheet is in pages_, which InsertPage
    // and RemovePage maintain. Otherwise find would return pages.size().
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value)
{
    if (!pageControl_)
        return;
    auto& pages = pageControl_->pages_;
    // Out-of-range values are clamped rather than rejected. Example: with four pages,
    // SetPageIndex(9) becomes 3.
    Value = std::clamp(Value, 0, static_cast<int>(pages.size()) - 1);
    int current = PageIndex();
    if (current == Value)
        return;
    // The sheet is erased first and then inserted at Value, which is at most the shortened size.
    // Example: with A B C D, moving A to 3 gives B C D, then B C D A. UpdateTabs then rebuilds the
    // captions, and the active page stays the same.
    pages.erase(pages.begin() + current);
    pages.insert(pages.begin() + Value, this);
    pageControl_->UpdateTabs();
}

// The tab index counts only visible tabs before this sheet, so it can differ from PageIndex.
// Example: with A (visible), B (hidden) and C, C has tab index 1 and page index 2. A sheet with a
// hidden tab gets -1.
int TTabSheet::TabIndex() const
{
    if (!pageControl_ || !tabVisible_)
        return -1;
    int n = 0;
    for (TTabSheet* page : pageControl_->pages_) {
        if (page == this)
            return n;
        if (page->tabVisible_)
            ++n;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool Value)
{
    if (tabVisible_ == Value)
        return;
    tabVisible_ = Value;
    // TabCaptions leaves out hidden tabs, so a change in visibility rebuilds the whole tab row.
    if (pageControl_)
        pageControl_->UpdateTabs();
}

void TTabSheet::Dispatch(TMessage& Message)
{
    // The base handles the message first, so Caption already holds the new text when the tabs are
    // rebuilt.
    TWinControl::Dispatch(Message);
    if (Message.Msg == CM_TEXTCHANGED && pageControl_)
        pageControl_->UpdateTabs();
}

void TTabSheet::Publish(TPublisher<TTabSheet>& p)
{
    p.String("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption);
    p.Boolean("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true);
    // PageIndex is not stored; the page order is restored from the order in which GetChildren
    // writes the sheets.
    p.Integer("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
    p.Boolean("Enabled", &TTabSheet::Enabled, &TTabSheet::SetEnabled, true);
    p.Color("Color", &TTabSheet::Color, &TTabSheet::SetColor, clBtnFace);
    // Font is written only when the sheet does not take it from its parent.
    p.Object("Font", &TTabSheet::Font).stored = [](const TObject* o) {
        return !static_cast<const TTabSheet*>(o)->ParentFont();
    };
    p.Boolean("ParentFont", &TTabSheet::ParentFont, &TTabSheet::SetParentFont, true);
    p.String("Hint", &TTabSheet::Hint, &TTabSheet::SetHint);
    p.Integer("Tag", &TTabSheet::Tag, &TTabSheet::SetTag, 0);
    PUBLISH_CONTROL_EVENT(TTabSheet, OnEnter);
    PUBLISH_CONTROL_EVENT(TTabSheet, OnExit);
}

// ---- TPageControl ------------------------------------------------------------------------------------------
TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl()
{
    // Destroying() marks the control, so RemovePage skips its UI work. Clearing each sheet's
    // pageControl_ stops sheets destroyed later from calling RemovePage on this control. The
    // sheets themselves are not deleted here.
    Destroying();
    for (TTabSheet* page : pages_)
        page->pageControl_ = nullptr;
    pages_.clear();
    activePage_ = nullptr;
}

void TPageControl::InsertPage(TTabSheet* Page)
{
    // Duplicates are not checked here; SetPageControl returns early when the sheet already belongs
    // to this control.
    pages_.push_back(Page);
    Page->pageControl_ = this;
    Page->SetParent(this);
    Page->SetAlign(alClient);
    // The first sheet added becomes the active page. Later sheets are hidden by ShowActive.
    if (!activePage_)
        activePage_ = Page;
    ShowActive();
    UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    auto it = std::find(pages_.begin(), pages_.end(), Page);
    if (it == pages_.end())
        return;
    // The next page is found before the erase, because FindNextPage locates Page in pages_ to know
    // where to start. Example: with A and B and A active, removing A picks B. When Page is the
    // only page with a visible tab, the search comes back to Page itself, and the active page
    // becomes null.
    TTabSheet* next = activePage_ == Page ? FindNextPage(Page, true, true) : activePage_;
    pages_.erase(it);
    Page->pageControl_ = nullptr;
    // While the page control is being destroyed, the sheet is only taken out of the list; its
    // parent, visibility and the tabs are left alone.
    if (ComponentState().Contains(csDestroying))
        return;
    if (Page->Parent() == this)
        Page->SetParent(nullptr);
    activePage_ = next == Page ? nullptr : next;
    ShowActive();
    UpdateTabs();
}

// At most one sheet is left visible, the active one, and every other sheet is hidden.
void TPageControl::ShowActive()
{
    if (activePage_)
        activePage_->SetVisible(true);
    for (TTabSheet* page : pages_)
        if (page != activePage_)
            page->SetVisible(false);
}

void TPageControl::SetActivePage(TTabSheet* Value)
{
    // A sheet that belongs to another page control is ignored rather than moved here.
    if (Value && Value->pageControl_ != this)
        return;
    if (activePage_ == Value)
        return;
    // Focus is checked before the switch, because once ShowActive hides the old page its focused
    // control would keep receiving the keys. This path raises neither OnChanging nor OnChange.
    const bool focusLeaves = HoldsFocus(activePage_);
    activePage_ = Value;
    ShowActive();
    // A sheet with a hidden tab has tab index -1, so its page is shown while no tab is selected.
    SelectTab(Value ? Value->TabIndex() : -1);
    if (focusLeaves)
        FocusActivePage();
}

bool TPageControl::HoldsFocus(TTabSheet* Page)
{
    HWND focus = GetFocus();
    // This is true when the focus is on the page itself or on any window nested inside it. A null
    // page or a page without a window is false.
    return Page && focus && Page->HandleAllocated() &&
           (focus == Page->WindowHandle() || IsChild(Page->WindowHandle(), focus));
}

void TPageControl::FocusActivePage()
{
    // A hidden control keeps the keys it has the focus for: they go to the shown page's first control instead,
    // or to the tabs when the page has none.
    TWinControl* first = activePage_ ? activePage_->FindNextControl(nullptr, true, true, false) : nullptr;
    if (first && first->CanFocus())
        first->SetFocus();
    else if (CanFocus())
        SetFocus();
}

int TPageControl::ActivePageIndex() const
{
    return activePage_ ? activePage_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int Value)
{
    // An index out of range deactivates every page rather than failing.
    SetActivePage(Value >= 0 && Value < PageCount() ? pages_[static_cast<size_t>(Value)] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const
{
    int n = PageCount();
    if (n == 0)
        return nullptr;
    auto it = std::find(pages_.begin(), pages_.end(), CurPage);
    // When CurPage is not found, the start is set so that the first step lands on the first page
    // going forward, or the last page going back. Example: with n = 3, forward starts at 2 and
    // first checks index 0.
    int start = it == pages_.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - pages_.begin());
    int i = start;
    // The loop visits each page once and CurPage last, so CurPage itself is returned when it is
    // the only candidate. Example: with A, B and C, moving forward from B gives C, and moving back
    // gives A.
    for (int step = 0; step < n; ++step) {
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        TTabSheet* page = pages_[static_cast<size_t>(i)];
        if (!CheckTabVisible || page->TabVisible())
            return page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward)
{
    TTabSheet* page = FindNextPage(activePage_, GoForward, true);
    // OnChanging is asked only when there is a different page to go to. Change fires after the
    // switch, as it does for a tab click.
    if (!page || page == activePage_ || !CanChange())
        return;
    SetActivePage(page);
    Change();
}

std::vector<std::string> TPageControl::TabCaptions() const
{
    std::vector<std::string> out;
    // Hidden tabs are left out, so the tab row holds fewer items than pages_ whenever a sheet has
    // TabVisible false.
    for (TTabSheet* page : pages_)
        if (page->TabVisible())
            out.push_back(page->Caption());
    return out;
}

int TPageControl::SelectedTab() const
{
    return activePage_ ? activePage_->TabIndex() : -1;
}

// Maps the control's tab index back to its sheet. activePage_ is set directly rather than through
// SetActivePage, because the tab control has already moved its selection.
void TPageControl::TabSelected(int Index)
{
    for (TTabSheet* page : pages_)
        if (page->TabIndex() == Index) {
            const bool focusLeaves = page != activePage_ && HoldsFocus(activePage_);
            activePage_ = page;
            ShowActive();
            if (focusLeaves)
                FocusActivePage();
            return;
        }
}

void TPageControl::Dispatch(TMessage& Message)
{
    // Ctrl+Tab steps to the next page and Ctrl+Shift+Tab to the previous one. A negative
    // GetKeyState means the key is down. The keys are taken only while the focus is inside this
    // control.
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && HandleAllocated()) {
        HWND focus = GetFocus();
        if (focus == WindowHandle() || IsChild(WindowHandle(), focus)) {
            SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
            // A nonzero Result marks the key as handled, so it is not used for normal tab
            // navigation as well.
            Message.Result = 1;
            return;
        }
    }
    TCustomTabControl::Dispatch(Message);
}

void TPageControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // Sheets are streamed in pages_ order, which is how the page order comes back when a form is
    // loaded. Root is not used.
    for (TTabSheet* page : pages_)
        Proc(page);
}

void TPageControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomTabControl::Notification(AComponent, Operation);
    // When the active sheet is freed, only the pointer is cleared here; no other page is
    // activated.
    if (Operation == opRemove && AComponent == activePage_)
        activePage_ = nullptr;
}

void TPageControl::Publish(TPublisher<TPageControl>& p)
{
    PublishWinControl(p, {clBtnFace, false, true, true});
    p.Boolean("MultiLine", &TPageControl::MultiLine, &TPageControl::SetMultiLine, false);
    p.Component("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    PUBLISH_CONTROL_EVENT(TPageControl, OnChange);
    PUBLISH_CONTROL_EVENT(TPageControl, OnChanging);
}

// ---- TUpDown -----------------------------------------------------------------------------------------------
TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner)
{
    controlStyle_ = TControlStyle{csCaptureMouse, csDoubleClicks};
    // The width follows the system scroll-bar width so the arrows match scroll-bar arrows.
    width_ = GetSystemMetrics(SM_CXVSCROLL);
    height_ = 33;
    SetColor(clBtnFace);
}

TUpDown::~TUpDown()
{
    Destroying();
    // The free-notification link is dropped so the associate does not notify a destroyed up-down.
    if (associate_)
        associate_->RemoveFreeNotification(this);
}

void TUpDown::CreateParams(TCreateParams& Params)
{
    InitCommonControlClasses();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, UPDOWN_CLASSW);
    // UDS_SETBUDDYINT makes the control write its position as text into the buddy window.
    Params.Style |= UDS_SETBUDDYINT;
    Params.Style |= alignButton_ == udRight ? UDS_ALIGNRIGHT : UDS_ALIGNLEFT;
    if (arrowKeys_)
        Params.Style |= UDS_ARROWKEYS;
    if (wrap_)
        Params.Style |= UDS_WRAP;
    if (orientation_ == udHorizontal)
        Params.Style |= UDS_HORZ;
    // The style forbids separators, so it is set when Thousands is false.
    if (!thousands_)
        Params.Style |= UDS_NOTHOUSANDS;
}

void TUpDown::CreateWnd()
{
    TWinControl::CreateWnd();
    // The range is sent before the buddy, and SendBuddy sets the position again once the buddy is
    // attached.
    SendRange();
    SendBuddy();
}

void TUpDown::SendRange()
{
    if (!HandleAllocated())
        return;
    HWND h = WindowHandle();
    SendMessageW(h, UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    // A single acceleration entry with a zero delay makes every step move by Increment.
    UDACCEL accel{0, static_cast<UINT>(increment_)};
    SendMessageW(h, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
    SendMessageW(h, UDM_SETPOS32, 0, static_cast<LPARAM>(position_));
}

void TUpDown::SendBuddy()
{
    // While the form is loading, the associate may not be read yet; Loaded calls this again once
    // every property is in place.
    if (!HandleAllocated() || ComponentState().Contains(csLoading))
        return;
    HWND h = WindowHandle();
    SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(associate_ ? associate_->Handle() : nullptr), 0);
    // The buddy shows the position from now on.
    SendMessageW(h, UDM_SETPOS32, 0, static_cast<LPARAM>(position_));
}

void TUpDown::SetAssociate(TWinControl* Value)
{
    if (associate_ == Value)
        return;
    // Attaching the control to itself is refused, and the current associate is kept.
    if (Value == this)
        throw EInvalidOperation("An up-down control cannot be associated with itself");
    if (associate_)
        associate_->RemoveFreeNotification(this);
    associate_ = Value;
    // FreeNotification makes the associate call Notification when it is freed, so associate_ never
    // outlives it.
    if (Value)
        Value->FreeNotification(this);
    SendBuddy();
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == associate_) {
        associate_ = nullptr;
        // The window's buddy link is cleared as well, so the control stops writing into a window
        // that is going away.
        if (HandleAllocated())
            SendMessageW(WindowHandle(), UDM_SETBUDDY, 0, 0);
    }
}

void TUpDown::Loaded()
{
    TWinControl::Loaded();
    SendBuddy();
}

void TUpDown::SetAlignButton(TUDAlignButton Value)
{
    if (alignButton_ == Value)
        return;
    alignButton_ = Value;
    RecreateWnd();
}

void TUpDown::SetArrowKeys(bool Value)
{
    if (arrowKeys_ == Value)
        return;
    arrowKeys_ = Value;
    RecreateWnd();
}

void TUpDown::SetIncrement(int Value)
{
    if (increment_ == Value)
        return;
    increment_ = Value;
    SendRange();
}

void TUpDown::SetMin(int Value)
{
    if (min_ == Value)
        return;
    min_ = Value;
    SendRange();
}

void TUpDown::SetMax(int Value)
{
    if (max_ == Value)
        return;
    max_ = Value;
    SendRange();
}

void TUpDown::SetOrientation(TUDOrientation Value)
{
    if (orientation_ == Value)
        return;
    orientation_ = Value;
    // Width and height are swapped so a vertical control becomes horizontal in shape. During
    // loading this is skipped, because the streamed bounds already match the streamed orientation.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    RecreateWnd();
}

void TUpDown::SetThousands(bool Value)
{
    if (thousands_ == Value)
        return;
    thousands_ = Value;
    RecreateWnd();
}

void TUpDown::SetWrap(bool Value)
{
    if (wrap_ == Value)
        return;
    wrap_ = Value;
    RecreateWnd();
}

// The window's position can change through clicks without this object knowing, so it is read back
// from the window and cached in position_. When UDM_GETPOS32 reports failure, the cached value is
// returned instead.
int TUpDown::Position() const
{
    if (HandleAllocated()) {
        BOOL failed = FALSE;
        int p = static_cast<int>(SendMessageW(WindowHandle(), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
        if (!failed)
            position_ = p;
    }
    return position_;
}

void TUpDown::SetPosition(int Value)
{
    // Min and Max may be given in either order, so the clamp uses the lower and higher of the two.
    // Example: with Min 10, Max 0 and Value 15, the result is 10.
    int lo = std::min(min_, max_), hi = std::max(min_, max_);
    Value = std::clamp(Value, lo, hi);
    if (Value == Position())
        return;
    position_ = Value;
    if (HandleAllocated())
        SendMessageW(WindowHandle(), UDM_SETPOS32, 0, static_cast<LPARAM>(Value));
}

bool TUpDown::CanChange()
{
    bool allow = true;
    OnChanging(this, allow);
    return allow;
}

void TUpDown::Click(TUDBtnType Button)
{
    OnClick(this, Button);
}

void TUpDown::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_NOTIFY: {
            auto* n = reinterpret_cast<NMUPDOWN*>(Message.LParam);
            // Returning nonzero from UDN_DELTAPOS cancels the step. The delta is kept so the
            // scroll message that follows can tell which button was pressed.
            if (n->hdr.code == static_cast<UINT>(UDN_DELTAPOS)) {
                lastDelta_ = n->iDelta;
                Message.Result = CanChange() ? 0 : 1;
                return;
            }
            break;
        }
        case CN_HSCROLL:
        case CN_VSCROLL:
            // After a step, the cached position is refreshed before OnClick runs. A delta of zero
            // or more reports btNext.
            if (LOWORD(Message.WParam) == SB_THUMBPOSITION) {
                Position();
                Click(lastDelta_ >= 0 ? btNext : btPrev);
            }
            Message.Result = 0;
            return;
    }
    TWinControl::Dispatch(Message);
}

void TUpDown::Publish(TPublisher<TUpDown>& p)
{
    PublishWinControl(p, {clBtnFace, false, false, false});
    p.Component("Associate", &TUpDown::Associate, &TUpDown::SetAssociate);
    p.Enum("AlignButton", &TUpDown::AlignButton, &TUpDown::SetAlignButton, udRight);
    p.Boolean("ArrowKeys", &TUpDown::ArrowKeys, &TUpDown::SetArrowKeys, true);
    p.Integer("Increment", &TUpDown::Increment, &TUpDown::SetIncrement, 1);
    p.Integer("Min", &TUpDown::Min, &TUpDown::SetMin, 0);
    p.Integer("Max", &TUpDown::Max, &TUpDown::SetMax, 100);
    p.Enum("Orientation", &TUpDown::Orientation, &TUpDown::SetOrientation, udVertical);
    p.Integer("Position", &TUpDown::Position, &TUpDown::SetPosition, 0);
    p.Boolean("Thousands", &TUpDown::Thousands, &TUpDown::SetThousands, true);
    p.Boolean("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap, false);
    p.Event("OnClick", &TUpDown::OnClick);
    p.Event("OnChanging", &TUpDown::OnChanging);
}

// ---- TProgressBar ------------------------------------------------------------------------------------------
TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner)
{
    width_ = 150;
    height_ = GetSystemMetrics(SM_CYVSCROLL);
    SetColor(clBtnFace);
}

void TProgressBar::CreateParams(TCreateParams& Params)
{
    InitCommonControlClasses();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, PROGRESS_CLASSW);
    if (orientation_ == pbVertical)
        Params.Style |= PBS_VERTICAL;
    if (smooth_)
        Params.Style |= PBS_SMOOTH;
}

void TProgressBar::CreateWnd()
{
    TWinControl::CreateWnd();
    // A new window is given the range first, then the step, then the position, so the position is
    // not limited by the control's default range.
    HWND h = WindowHandle();
    SendMessageW(h, PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    SendMessageW(h, PBM_SETSTEP, static_cast<WPARAM>(step_), 0);
    SendMessageW(h, PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

void TProgressBar::SetMin(int Value)
{
    if (min_ == Value)
        return;
    min_ = Value;
    // Raising Min above Max pushes Max up with it. Example: with Min 0, Max 100 and Position 30,
    // SetMin(150) gives Min 150, Max 150 and Position 150.
    if (max_ < min_)
        max_ = min_;
    position_ = std::clamp(Position(), min_, max_);
    if (HandleAllocated())
        SendMessageW(WindowHandle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
}

void TProgressBar::SetMax(int Value)
{
    if (max_ == Value)
        return;
    max_ = Value;
    if (min_ > max_)
        min_ = max_;
    position_ = std::clamp(Position(), min_, max_);
    if (HandleAllocated())
        SendMessageW(WindowHandle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
}

int TProgressBar::Position() const
{
    // Reads the live position so steps made by the window itself are reflected in position_.
    if (HandleAllocated())
        position_ = static_cast<int>(SendMessageW(WindowHandle(), PBM_GETPOS, 0, 0));
    return position_;
}

void TProgressBar::SetPosition(int Value)
{
    // Unlike SetMin and SetMax, there is no early return, so the window is always given the
    // clamped value.
    position_ = std::clamp(Value, min_, max_);
    if (HandleAllocated())
        SendMessageW(WindowHandle(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

void TProgressBar::SetStep(int Value)
{
    if (step_ == Value)
        return;
    step_ = Value;
    if (HandleAllocated())
        SendMessageW(WindowHandle(), PBM_SETSTEP, static_cast<WPARAM>(step_), 0);
}

void TProgressBar::StepIt()
{
    // With a window, the control steps and wraps by itself, and the cache is then read back from
    // it.
    if (HandleAllocated()) {
        SendMessageW(WindowHandle(), PBM_STEPIT, 0, 0);
        Position();
        return;
    }
    // Without a window, the wrap is done by hand in 64 bits so that position plus step cannot
    // overflow. Example: with range 0..100, step 10 and position 95, 105 wraps to 5. With step -10
    // and position 5, -5 wraps to 95. With an empty range, the result is just clamped.
    int64_t pos = static_cast<int64_t>(position_) + step_;
    int64_t range = static_cast<int64_t>(max_) - min_;
    if (pos > max_ && range > 0)
        pos = (pos - min_) % range + min_;
    else if (pos < min_ && range > 0)
        pos = max_ - (max_ - pos) % range;
    position_ = static_cast<int>(std::clamp<int64_t>(pos, min_, max_));
}

void TProgressBar::StepBy(int Delta)
{
    // Unlike StepIt, this clamps instead of wrapping. Example: 95 plus 10 in 0..100 gives 100. The
    // 64-bit sum keeps a large Delta from overflowing.
    SetPosition(static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(Position()) + Delta, min_, max_)));
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value)
{
    if (orientation_ == Value)
        return;
    orientation_ = Value;
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    RecreateWnd();
}

void TProgressBar::SetSmooth(bool Value)
{
    if (smooth_ == Value)
        return;
    smooth_ = Value;
    RecreateWnd();
}

void TProgressBar::Publish(TPublisher<TProgressBar>& p)
{
    PublishWinControl(p, {clBtnFace, false, true, false});
    p.Integer("Min", &TProgressBar::Min, &TProgressBar::SetMin, 0);
    p.Integer("Max", &TProgressBar::Max, &TProgressBar::SetMax, 100);
    p.Integer("Position", &TProgressBar::Position, &TProgressBar::SetPosition, 0);
    p.Integer("Step", &TProgressBar::Step, &TProgressBar::SetStep, 10);
    p.Enum("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation, pbHorizontal);
    p.Boolean("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth, false);
}

// ---- TTrackBar ---------------------------------------------------------------------------------------------
TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner)
{
    width_ = 150;
    height_ = 45;
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TTrackBar::CreateParams(TCreateParams& Params)
{
    InitCommonControlClasses();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, TRACKBAR_CLASSW);
    // TBS_AUTOTICKS makes the control draw ticks across the range at the frequency that SendParams
    // sets.
    Params.Style |= TBS_AUTOTICKS | (orientation_ == trVertical ? TBS_VERT : TBS_HORZ);
}

void TTrackBar::CreateWnd()
{
    TWinControl::CreateWnd();
    SendParams();
}

// Every setting is sent again on any change. The range minimum is set without a redraw and the
// maximum with one. The position goes last so the control clamps it into the new range.
void TTrackBar::SendParams()
{
    if (!HandleAllocated())
        return;
    HWND h = WindowHandle();
    SendMessageW(h, TBM_SETRANGEMIN, FALSE, min_);
    SendMessageW(h, TBM_SETRANGEMAX, TRUE, max_);
    SendMessageW(h, TBM_SETTICFREQ, static_cast<WPARAM>(frequency_), 0);
    SendMessageW(h, TBM_SETLINESIZE, 0, lineSize_);
    SendMessageW(h, TBM_SETPAGESIZE, 0, pageSize_);
    SendMessageW(h, TBM_SETPOS, TRUE, position_);
}

void TTrackBar::SetMin(int Value)
{
    if (min_ == Value)
        return;
    min_ = Value;
    if (max_ < min_)
        max_ = min_;
    // The cached position is clamped before SendParams, so the clamped value is what reaches the
    // window.
    position_ = std::clamp(Position(), min_, max_);
    SendParams();
}

void TTrackBar::SetMax(int Value)
{
    if (max_ == Value)
        return;
    max_ = Value;
    if (min_ > max_)
        min_ = max_;
    position_ = std::clamp(Position(), min_, max_);
    SendParams();
}

int TTrackBar::Position() const
{
    if (HandleAllocated())
        position_ = static_cast<int>(SendMessageW(WindowHandle(), TBM_GETPOS, 0, 0));
    return position_;
}

void TTrackBar::SetPosition(int Value)
{
    position_ = std::clamp(Value, min_, max_);
    if (HandleAllocated())
        SendMessageW(WindowHandle(), TBM_SETPOS, TRUE, position_);
}

void TTrackBar::SetFrequency(int Value)
{
    if (frequency_ == Value)
        return;
    frequency_ = Value;
    SendParams();
}

void TTrackBar::SetLineSize(int Value)
{
    if (lineSize_ == Value)
        return;
    lineSize_ = Value;
    SendParams();
}

void TTrackBar::SetPageSize(int Value)
{
    if (pageSize_ == Value)
        return;
    pageSize_ = Value;
    SendParams();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value)
{
    if (orientation_ == Value)
        return;
    orientation_ = Value;
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    RecreateWnd();
}

void TTrackBar::Changed()
{
    OnChange(this);
}

void TTrackBar::Dispatch(TMessage& Message)
{
    // The cached value from before the scroll is compared with the live one, and OnChange fires
    // only when the thumb really moved. Example: a thumb dragged from 3 to 4 fires once.
    // Position() updates the cache, so the next message compares against 4. SetPosition raises no
    // OnChange.
    if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) {
        int before = position_;
        if (Position() != before)
            Changed();
        Message.Result = 0;
        return;
    }
    TWinControl::Dispatch(Message);
}

void TTrackBar::Publish(TPublisher<TTrackBar>& p)
{
    PublishWinControl(p, {clBtnFace, false, true, true});
    p.Integer("Min", &TTrackBar::Min, &TTrackBar::SetMin, 0);
    // The published default for Max is 10, unlike the 100 used by the progress bar and the
    // up-down.
    p.Integer("Max", &TTrackBar::Max, &TTrackBar::SetMax, 10);
    p.Integer("Position", &TTrackBar::Position, &TTrackBar::SetPosition, 0);
    p.Integer("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency, 1);
    p.Integer("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize, 1);
    p.Integer("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize, 2);
    p.Enum("Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation, trHorizontal);
    PUBLISH_CONTROL_EVENT(TTrackBar, OnChange);
}
