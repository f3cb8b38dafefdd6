// TLxGradientCaption and its caption items: the title bar painted by the program.
#include "controls/lx/lx_gradient_caption.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

#include <dwmapi.h>

namespace {

// A composited desktop paints the frame itself and would hide ours: the window with our bar gets the
// frame painted through its own non-client messages.
void LetSystemPaintFrame(HWND wnd, bool system)
{
    // The return value is ignored. Where the attribute cannot be set, the bar is still drawn
    // through WM_NCPAINT.
    DWORD policy = system ? DWMNCRP_USEWINDOWSTYLE : DWMNCRP_DISABLED;
    DwmSetWindowAttribute(wnd, DWMWA_NCRENDERING_POLICY, &policy, sizeof policy);
}

} // namespace

// ---- Geometry -------------------------------------------------------------------------------------------

TBorderIcons CaptionButtons(TFormBorderStyle Style, TBorderIcons Icons)
{
    // The result is the set of buttons the system shows for a border style. For example, bsDialog
    // with {biSystemMenu, biMinimize, biHelp} gives {biSystemMenu, biHelp}.
    TBorderIcons b = Icons;
    switch (Style) {
        case bsDialog:
            b = b * TBorderIcons{biSystemMenu, biHelp};
            break;
        case bsToolWindow:
        case bsSizeToolWin:
            b = b * TBorderIcons{biSystemMenu};
            break;
        default:
            // Without a system menu there are no minimize or maximize buttons. Help is dropped
            // whenever either of those remains.
            if (!b.Contains(biSystemMenu)) {
                b.Exclude(biMinimize);
                b.Exclude(biMaximize);
            }
            if (b.Contains(biMinimize) || b.Contains(biMaximize))
                b.Exclude(biHelp);
    }
    return b;
}

int CaptionButtonCount(TBorderIcons Buttons)
{
    int n = 0;
    for (TBorderIcon i : {biSystemMenu, biMinimize, biMaximize, biHelp})
        n += Buttons.Contains(i) ? 1 : 0;
    // When only one of minimize and maximize is present, the pair still takes two slots.
    // {biSystemMenu, biMinimize} counts 2 + 1 = 3.
    if (Buttons.Contains(biMinimize) != Buttons.Contains(biMaximize))
        ++n;
    return n;
}

// The order must match the fields CaptionTextRect reads: FrameX, FrameY, DlgFrameX, DlgFrameY,
// Caption, ButtonWidth, SmCaption, SmButtonWidth.
TLxCaptionMetrics TLxCaptionMetrics::System()
{
    return {GetSystemMetrics(SM_CXFRAME),     GetSystemMetrics(SM_CYFRAME),   GetSystemMetrics(SM_CXDLGFRAME),
            GetSystemMetrics(SM_CYDLGFRAME),  GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXSIZE),
            GetSystemMetrics(SM_CYSMCAPTION), GetSystemMetrics(SM_CXSMSIZE)};
}

// The result, in screen coordinates, is the window rect minus the frame, cut to one caption height
// and minus the button widths. Example: a bsSizeable window (100,100,500,400), frame 4, caption
// 23, button 36 and three buttons gives (104,104,388,126).
TRect CaptionTextRect(const TRect& WindowRect, TFormBorderStyle Style, TBorderIcons Icons, const TLxCaptionMetrics& M)
{
    TRect r = WindowRect;
    int n = CaptionButtonCount(CaptionButtons(Style, Icons));
    auto shrink = [&r](int dx, int dy) {
        r.Left += dx;
        r.Right -= dx;
        r.Top += dy;
        r.Bottom -= dy;
    };
    // bsNone and any other style get no frame inset.
    if (Style == bsSizeable || Style == bsSizeToolWin)
        shrink(M.FrameX, M.FrameY);
    else if (Style == bsSingle || Style == bsDialog || Style == bsToolWindow)
        shrink(M.DlgFrameX, M.DlgFrameY);
    bool tool = Style == bsToolWindow || Style == bsSizeToolWin;
    r.Bottom = r.Top + (tool ? M.SmCaption : M.Caption) - 1;
    r.Right -= (tool ? M.SmButtonWidth : M.ButtonWidth) * n;
    return r;
}

// ---- Caption items --------------------------------------------------------------------------------------

IMPLEMENT_CLASS(TLxCaption)
IMPLEMENT_CLASS(TLxCaptionList)

TLxCaption::TLxCaption(TCollection* Collection) : TCollectionItem(Collection), font_(std::make_unique<TFont>())
{
    // An item created inside a gradient caption starts with a copy of the owner's font. Otherwise
    // only the caption text colour is set.
    if (TLxGradientCaption* g = GradientCaption()) {
        font_->Assign(g->Font());
        font_->SetColor(g->Font()->Color());
    } else {
        font_->SetColor(clCaptionText);
    }
    // The handler is installed after the setup above, so that setup does not reach FontChanged and
    // clear parentFont_.
    font_->OnChange = TNotifyEvent(this, &TLxCaption::FontChanged);
    if (GradientCaption())
        Changed(false);
}

TLxCaption::~TLxCaption()
{
    // The handler is detached so that the font's destruction cannot call FontChanged on a dying
    // item.
    font_->OnChange = {};
}

void TLxCaption::Publish(TPublisher<TLxCaption>& p)
{
    p.String("Caption", &TLxCaption::Caption, &TLxCaption::SetCaption);
    p.Object("Font", &TLxCaption::Font).Stored(&TLxCaption::FontStored);
    p.Boolean("ParentFont", &TLxCaption::ParentFont, &TLxCaption::SetParentFont, true);
    p.Color("InactiveColor", &TLxCaption::InactiveColor, &TLxCaption::SetInactiveColor, clInactiveCaptionText);
    p.Boolean("GlueNext", &TLxCaption::GlueNext, &TLxCaption::SetGlueNext, false);
    p.Boolean("Visible", &TLxCaption::Visible, &TLxCaption::SetVisible, true);
}

TLxGradientCaption* TLxCaption::GradientCaption() const
{
    // The result is null when the item sits in any other collection or in none.
    auto* list = dynamic_cast<TLxCaptionList*>(Collection());
    return list ? list->GradientCaption() : nullptr;
}

void TLxCaption::RestoreDefaults()
{
    inactiveColor_ = clInactiveCaptionText;
    visible_ = true;
    SetParentFont(true);
}

void TLxCaption::Assign(const TPersistent* Source)
{
    // Sources that are not caption items go to the base Assign.
    auto* other = dynamic_cast<const TLxCaption*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Each setter below calls Changed. Inside BeginUpdate/EndUpdate the list redraws once at the
    // end, and the guard runs EndUpdate on every exit.
    TCollection* list = Collection();
    if (list)
        list->BeginUpdate();
    struct End {
        TCollection* l;
        ~End()
        {
            if (l)
                l->EndUpdate();
        }
    } end{list};
    RestoreDefaults();
    SetCaption(other->caption_);
    SetParentFont(other->parentFont_);
    if (!other->parentFont_)
        SetFont(other->font_.get());
    SetInactiveColor(other->inactiveColor_);
    SetGlueNext(other->glueNext_);
    SetVisible(other->visible_);
}

void TLxCaption::SetCaption(const std::string& Value)
{
    caption_ = Value;
    Changed(false);
}

void TLxCaption::SetParentFont(bool Value)
{
    // The font is recopied from the owner even when ParentFont is already true, which is how
    // FontChanged on the owner refreshes items. The handler is detached meanwhile so that
    // FontChanged does not turn parentFont_ back to false.
    if (Value) {
        if (TLxGradientCaption* g = GradientCaption()) {
            TNotifyEvent keep = std::exchange(font_->OnChange, TNotifyEvent());
            font_->Assign(g->Font());
            font_->OnChange = keep;
        }
    }
    if (parentFont_ == Value)
        return;
    parentFont_ = Value;
    Changed(false);
}

void TLxCaption::SetInactiveColor(TColor Value)
{
    if (inactiveColor_ == Value)
        return;
    inactiveColor_ = Value;
    TLxGradientCaption* g = GradientCaption();
    // The inactive colour only shows while the window is inactive, so an active window needs no
    // redraw.
    if (!g || !g->WindowActive())
        Changed(false);
}

void TLxCaption::SetGlueNext(bool Value)
{
    if (glueNext_ == Value)
        return;
    glueNext_ = Value;
    Changed(false);
}

void TLxCaption::SetVisible(bool Value)
{
    if (visible_ == Value)
        return;
    visible_ = Value;
    Changed(false);
}

void TLxCaption::FontChanged(TObject*)
{
    // Any direct edit of the item font means the item no longer follows the owner's font.
    parentFont_ = false;
    Changed(false);
}

TLxCaptionList::TLxCaptionList(TLxGradientCaption* Owner) : TCollection(TLxCaption::StaticClass(), Owner), owner_(Owner)
{
    SetPropName("Captions");
}

void TLxCaptionList::Update(TCollectionItem*)
{
    // The list redraws only for an active owner that is not loading. Loaded makes the first draw.
    if (owner_ && !owner_->ComponentState().Contains(csLoading) && owner_->Active())
        owner_->UpdateCaption();
}

// ---- The gradient caption -------------------------------------------------------------------------------

IMPLEMENT_CLASS(TLxGradientCaption)

TLxGradientCaption::TLxGradientCaption(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>())
{
    captions_ = std::make_unique<TLxCaptionList>(this);
    hook_ = new TLxWindowHook(this);
    hook_->BeforeMessage = THookMessageEvent(this, &TLxGradientCaption::BeforeHook);
    hook_->AfterMessage = THookMessageEvent(this, &TLxGradientCaption::AfterHook);
    // The default font is loaded before OnChange is hooked, so loading it does not clear
    // defaultFont_.
    LoadDefaultFont();
    font_->OnChange = TNotifyEvent(this, &TLxGradientCaption::FontChanged);
}

TLxGradientCaption::~TLxGradientCaption()
{
    // Destroying marks the component csDestroying, so the UpdateCaption and SetActive paths
    // reached during teardown return early.
    Destroying();
    OnActivate = {};
    OnDeactivate = {};
    hook_->SetWinControl(nullptr);
    font_->OnChange = {};
    captions_.reset();
}

void TLxGradientCaption::Publish(TPublisher<TLxGradientCaption>& p)
{
    p.Boolean("Active", &TLxGradientCaption::StoredActive, &TLxGradientCaption::SetActive, true);
    p.Collection("Captions", &TLxGradientCaption::Captions);
    p.Boolean("DefaultFont", &TLxGradientCaption::DefaultFont, &TLxGradientCaption::SetDefaultFont, true);
    p.String("FormCaption", &TLxGradientCaption::FormCaption, &TLxGradientCaption::SetFormCaption);
    p.Color("FontInactiveColor", &TLxGradientCaption::FontInactiveColor, &TLxGradientCaption::SetFontInactiveColor,
            clInactiveCaptionText);
    p.Object("Font", &TLxGradientCaption::Font).Stored(&TLxGradientCaption::FontStored);
    p.Boolean("GradientActive", &TLxGradientCaption::GradientActive, &TLxGradientCaption::SetGradientActive, true);
    p.Boolean("GradientInactive", &TLxGradientCaption::GradientInactive, &TLxGradientCaption::SetGradientInactive,
              false);
    p.Integer("GradientSteps", &TLxGradientCaption::GradientSteps, &TLxGradientCaption::SetGradientSteps, 64);
    p.Enum("HideDirection", &TLxGradientCaption::HideDirection, &TLxGradientCaption::SetHideDirection, hdLeftToRight);
    p.Component("PopupMenu", &TLxGradientCaption::PopupMenu, &TLxGradientCaption::SetPopupMenu);
    p.Color("StartColor", &TLxGradientCaption::StartColor, &TLxGradientCaption::SetStartColor, clWindowText);
    p.Event("OnActivate", &TLxGradientCaption::OnActivate);
    p.Event("OnDeactivate", &TLxGradientCaption::OnDeactivate);
}

TCustomForm* TLxGradientCaption::Form() const
{
    return dynamic_cast<TCustomForm*>(Owner());
}

bool TLxGradientCaption::Active() const
{
    // At design time the flag is reported as stored, even without a form owner.
    if (ComponentState().Contains(csDesigning))
        return active_;
    return active_ && Form() != nullptr;
}

void TLxGradientCaption::SetActive(bool Value)
{
    if (active_ == Value)
        return;
    active_ = Value;
    // A right click half done before the switch is forgotten.
    popupArmed_ = false;
    UpdateCaption();
    // While streaming or destroying, the state changes but no event fires.
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csDestroying))
        return;
    if (Value)
        OnActivate(this);
    else
        OnDeactivate(this);
}

void TLxGradientCaption::RedrawIfActive()
{
    if (Active())
        UpdateCaption();
}

void TLxGradientCaption::SetDefaultFont(bool Value)
{
    if (defaultFont_ == Value)
        return;
    // Turning DefaultFont off keeps whatever font is current.
    if (Value)
        LoadDefaultFont();
    defaultFont_ = Value;
    RedrawIfActive();
}

void TLxGradientCaption::SetFormCaption(const std::string& Value)
{
    if (formCaption_ == Value)
        return;
    formCaption_ = Value;
    RedrawIfActive();
}

void TLxGradientCaption::SetFontInactiveColor(TColor Value)
{
    if (fontInactiveColor_ == Value)
        return;
    fontInactiveColor_ = Value;
    // Only the inactive look uses this colour, so an active window is not redrawn.
    if (!windowActive_)
        RedrawIfActive();
}

void TLxGradientCaption::SetGradientActive(bool Value)
{
    if (gradientActive_ == Value)
        return;
    gradientActive_ = Value;
    if (windowActive_)
        RedrawIfActive();
}

void TLxGradientCaption::SetGradientInactive(bool Value)
{
    if (gradientInactive_ == Value)
        return;
    gradientInactive_ = Value;
    if (!windowActive_)
        RedrawIfActive();
}

void TLxGradientCaption::SetGradientSteps(int Value)
{
    if (gradientSteps_ == Value)
        return;
    gradientSteps_ = Value;
    // The step count matters only when the current state paints a gradient.
    if ((windowActive_ && gradientActive_) || (!windowActive_ && gradientInactive_))
        RedrawIfActive();
}

void TLxGradientCaption::SetHideDirection(THideDirection Value)
{
    if (hideDirection_ == Value)
        return;
    hideDirection_ = Value;
    RedrawIfActive();
}

void TLxGradientCaption::SetStartColor(TColor Value)
{
    if (startColor_ == Value)
        return;
    startColor_ = Value;
    RedrawIfActive();
}

void TLxGradientCaption::SetPopupMenu(TPopupMenu* Value)
{
    if (popupMenu_ == Value)
        return;
    // The free notification lets Notification clear popupMenu_ when the menu is destroyed.
    if (popupMenu_)
        RemoveFreeNotification(popupMenu_);
    popupMenu_ = Value;
    if (popupMenu_)
        FreeNotification(popupMenu_);
}

void TLxGradientCaption::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupMenu_)
        popupMenu_ = nullptr;
}

void TLxGradientCaption::Loaded()
{
    TComponent::Loaded();
    // This is the first paint after streaming, because UpdateCaption returns early while loading.
    if (!ComponentState().Contains(csDesigning) && Form())
        UpdateCaption();
}

void TLxGradientCaption::LoadDefaultFont()
{
    // OnChange is detached so that loading the default font is not taken for a user edit, which
    // would clear defaultFont_.
    TNotifyEvent keep = std::exchange(font_->OnChange, TNotifyEvent());
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0)) {
        TCustomForm* form = Form();
        // Tool windows get the small caption font. With no form yet, as in the constructor, the
        // normal caption font is used.
        bool tool = form && (form->BorderStyle() == bsToolWindow || form->BorderStyle() == bsSizeToolWin);
        font_->SetHandle(CreateFontIndirectW(tool ? &ncm.lfSmCaptionFont : &ncm.lfCaptionFont));
    } else {
        font_->SetName("MS Sans Serif");
        font_->SetSize(8);
        font_->SetStyle(TFontStyles{fsBold});
    }
    font_->SetColor(clCaptionText);
    font_->SetCharset(DEFAULT_CHARSET);
    font_->OnChange = keep;
    defaultFont_ = true;
}

void TLxGradientCaption::FontChanged(TObject*)
{
    // A user edit makes the font non-default. Items that follow the parent font recopy it inside
    // one update, so they redraw once. With no items, no collection update fires, so the redraw is
    // done here.
    defaultFont_ = false;
    if (captions_->Count() > 0) {
        captions_->BeginUpdate();
        for (int i = 0; i < captions_->Count(); ++i)
            if (captions_->Items(i)->ParentFont())
                captions_->Items(i)->SetParentFont(true);
        captions_->EndUpdate();
    } else {
        RedrawIfActive();
    }
}

void TLxGradientCaption::UpdateCaption()
{
    TCustomForm* form = Form();
    if (ComponentState().Contains(csDesigning) || !form || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDestroying))
        return;
    bool active = Active();
    // The hook follows the form only while the bar is active. An inactive bar detaches it, so the
    // form's messages pass untouched.
    hook_->SetWinControl(active ? form : nullptr);
    windowActive_ = false;
    // Composition of the frame is switched off while the bar is active and back on when it is not.
    if (form->HandleAllocated())
        LetSystemPaintFrame(form->WindowHandle(), !active);
    // Taken whether or not the window shows now: a window that stops its drawing for a while (WM_SETREDRAW
    // clears its visible style) is still the active one, and its bar is drawn so when the drawing resumes.
    if (active && form->HandleAllocated())
        windowActive_ = GetActiveWindow() == form->WindowHandle() && IsForegroundTask();
    if (!form->HandleAllocated() || !IsWindowVisible(form->WindowHandle()))
        return;
    // The WM_NCPAINT region is in screen coordinates. It starts from the form's bounds and is
    // replaced by the real window rect when one can be read.
    HRGN region = CreateRectRgn(form->Left(), form->Top(), form->Left() + form->Width(), form->Top() + form->Height());
    RECT wr;
    if (GetWindowRect(form->WindowHandle(), &wr)) {
        DeleteObject(region);
        region = CreateRectRgn(wr.left, wr.top, wr.right, wr.bottom);
    }
    // SendMessage returns only after painting, so the region can be deleted right after.
    SendMessageW(form->WindowHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    DeleteObject(region);
}

void TLxGradientCaption::DrawOnWindow()
{
    TCustomForm* form = Form();
    if (!form || !form->HandleAllocated())
        return;
    // The window DC covers the frame and the caption. The Release guard frees it on every exit.
    HDC dc = GetWindowDC(form->WindowHandle());
    if (!dc)
        return;
    struct Release {
        HWND w;
        HDC dc;
        ~Release() { ReleaseDC(w, dc); }
    } release{form->WindowHandle(), dc};
    DrawCaption(dc);
}

void TLxGradientCaption::BeforeHook(TObject*, TMessage& Msg, bool& Handled)
{
    if (!Active())
        return;
    TCustomForm* form = Form();
    switch (Msg.Msg) {
        case WM_NCPAINT: {
            // The region the caller sent is kept so AfterHook can put it back before the message
            // returns.
            savedRegion_ = reinterpret_cast<HRGN>(Msg.WParam);
            regionChanged_ = false;
            RECT wr;
            if (!form || !GetWindowRect(form->WindowHandle(), &wr))
                break;
            TRect r = CaptionTextRect(Rect(wr.left, wr.top, wr.right, wr.bottom), form->BorderStyle(),
                                      form->BorderIcons(), TLxCaptionMetrics::System());
            RECT rc{r.Left, r.Top, r.Right, r.Bottom};
            // wParam 1 stands for the whole window: the default painting then gets the window less our bar.
            HRGN whole = nullptr;
            // A wParam of 0 or 1 is treated as the whole window, built here from the window rect
            // and deleted below.
            HRGN given = savedRegion_;
            if (reinterpret_cast<uintptr_t>(given) <= 1) {
                whole = CreateRectRgn(wr.left, wr.top, wr.right, wr.bottom);
                given = whole;
            }
            // Only when the bar lies in the update region does the default painting get that
            // region minus the bar, so the system caption cannot overdraw it. AfterHook deletes
            // the new region.
            if (RectInRegion(given, &rc)) {
                HRGN bar = CreateRectRgnIndirect(&rc);
                // CombineRgn needs an existing destination region, so a 1x1 region is created to
                // be overwritten.
                HRGN rest = CreateRectRgn(0, 0, 1, 1);
                CombineRgn(rest, given, bar, RGN_DIFF);
                DeleteObject(bar);
                Msg.WParam = reinterpret_cast<WPARAM>(rest);
                regionChanged_ = true;
            }
            if (whole)
                DeleteObject(whole);
            break;
        }
        case WM_NCACTIVATE:
            // A non-zero wParam means the window becomes active. DrawCaption picks its colours and
            // gradient from this flag.
            windowActive_ = Msg.WParam != 0;
            break;
        case WM_NCRBUTTONDOWN:
            // Only in the title bar: elsewhere the frame keeps its own right click.
            if (popupMenu_ && popupMenu_->AutoPopup() && Msg.WParam == HTCAPTION) {
                // The button-down is swallowed so the default handling does not act on it. The
                // menu opens on the matching button-up, and only if this flag was set.
                popupArmed_ = true;
                Msg.Result = 0;
                Handled = true;
            }
            break;
        case WM_NCRBUTTONUP:
            if (popupArmed_) {
                popupArmed_ = false;
                if (popupMenu_ && popupMenu_->AutoPopup() && form) {
                    popupMenu_->SetPopupComponent(this);
                    // Capture is released so the popup menu gets the mouse.
                    if (GetCapture() == form->WindowHandle())
                        ReleaseCapture();
                    // LParam holds the click's screen position. The short casts keep negative
                    // coordinates on monitors left of or above the primary one.
                    popupMenu_->Popup(short(LOWORD(Msg.LParam)), short(HIWORD(Msg.LParam)));
                }
                Msg.Result = 0;
                Handled = true;
            }
            break;
    }
}

void TLxGradientCaption::AfterHook(TObject*, TMessage& Msg, bool&)
{
    if (!Active())
        return;
    switch (Msg.Msg) {
        case WM_CREATE:
            // Once the window exists, frame composition is switched off, since UpdateCaption may
            // have run before the handle was made.
            if (TCustomForm* form = Form())
                LetSystemPaintFrame(form->WindowHandle(), false);
            break;
        case WM_NCPAINT:
            // The region built in BeforeHook is freed and the caller's own region is restored.
            if (regionChanged_) {
                DeleteObject(reinterpret_cast<HRGN>(Msg.WParam));
                Msg.WParam = reinterpret_cast<WPARAM>(savedRegion_);
                regionChanged_ = false;
            }
            // The bar is drawn after the default painting so that it lies on top.
            DrawOnWindow();
            break;
        case WM_NCACTIVATE:
            DrawOnWindow();
            break;
        // A null LParam counts as empty text. A different text goes through SetFormCaption, which
        // redraws through UpdateCaption; the same text is only drawn again.
        case WM_SETTEXT:
            // The system painted its own caption for the new text: the bar shows the new text, drawn again.
            if (std::string text = Msg.LParam ? Utf16ToUtf8(reinterpret_cast<const wchar_t*>(Msg.LParam)) : "";
                text != formCaption_)
                SetFormCaption(text);
            else
                DrawOnWindow();
            break;
    }
}

void TLxGradientCaption::DrawCaption(HDC DC)
{
    TCustomForm* form = Form();
    if (!form || form->BorderStyle() == bsNone || !form->HandleAllocated())
        return;
    RECT wr;
    GetWindowRect(form->WindowHandle(), &wr);
    TRect r = CaptionTextRect(Rect(wr.left, wr.top, wr.right, wr.bottom), form->BorderStyle(), form->BorderIcons(),
                              TLxCaptionMetrics::System());
    TBorderIcons buttons = CaptionButtons(form->BorderStyle(), form->BorderIcons());
    int w = r.Width(), h = r.Height();
    if (w <= 0 || h <= 0)
        return;
    TBitmap bitmap;
    bitmap.SetSize(w, h);
    TCanvas* canvas = bitmap.Canvas();
    BOOL gradientCaptions = FALSE;
    SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &gradientCaptions, 0);
    // The bar colour follows the system's gradient-caption setting and the window's active state.
    TColor bar = gradientCaptions ? (windowActive_ ? clGradientActiveCaption : clGradientInactiveCaption)
                                  : (windowActive_ ? clActiveCaption : clInactiveCaption);
    if ((windowActive_ && gradientActive_) || (!windowActive_ && gradientInactive_)) {
        // The gradient starts a quarter width left of the bitmap, so the visible part begins
        // partway from StartColor. For w = 400 it runs from -100 to 400.
        GradientFillRect(canvas, Rect(-(w / 4), 0, w, h), startColor_, bar, fdLeftToRight, gradientSteps_);
    } else {
        canvas->Brush()->SetColor(bar);
        canvas->FillRect(Rect(0, 0, w, h));
    }
    int left = 0;
    if (buttons.Contains(biSystemMenu) && (form->BorderStyle() == bsSingle || form->BorderStyle() == bsSizeable)) {
        int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
        HICON icon = nullptr, loaded = nullptr;
        // The icon is searched in this order: the form icon, the program's MAINICON resource at
        // small-icon size, the application icon handle, then the stock application icon. Only the
        // icon loaded here is destroyed.
        if (form->Icon()->HandleAllocated() || !form->Icon()->Empty())
            icon = form->Icon()->Handle();
        if (!icon && (Application()->Icon()->HandleAllocated() || !Application()->Icon()->Empty())) {
            loaded = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, cx, cy, 0));
            icon = loaded ? loaded : Application()->Icon()->Handle();
        }
        if (!icon)
            icon = LoadIconW(nullptr, IDI_APPLICATION);
        // The icon is centred in a bar-high square, one pixel in. With h = 22 and a 16x16 icon it
        // lands at (4,3).
        DrawIconEx(canvas->Handle(), left + 1 + (h - cx) / 2, (h - cy) / 2, icon, cx, cy, 0, nullptr, DI_NORMAL);
        if (loaded)
            DestroyIcon(loaded);
        // The text starts after that square, and 2 more pixels are added when there is text.
        left += h;
    }
    if (!formCaption_.empty() || captions_->Count() > 0) {
        SetBkMode(canvas->Handle(), TRANSPARENT);
        left += 2;
        DrawTexts(canvas, left, w, h);
    }
    // The bar rect is in screen coordinates. Subtracting the window origin turns it into window-DC
    // coordinates.
    BitBlt(DC, r.Left - wr.left, r.Top - wr.top, w, h, canvas->Handle(), 0, 0, SRCCOPY);
}

void ApplyGradientCaptionSettings(TComponent* Form, bool On, int StartColor)
{
    // The component is found by name. A form without that component is left unchanged.
    auto* caption = Form ? dynamic_cast<TLxGradientCaption*>(Form->FindComponent("LxGradientCaption1")) : nullptr;
    if (!caption)
        return;
    // Only plain RGB values from 0 to 0xFFFFFF replace StartColor. Other values keep the current
    // StartColor.
    if (StartColor >= 0 && StartColor <= 0xFFFFFF)
        caption->SetStartColor(TColor(StartColor));
    caption->SetActive(On);
}

// Index -1 is the form caption.
void TLxGradientCaption::SetCaptionFont(TCanvas* Canvas, int Index)
{
    if (Index < 0) {
        Canvas->SetFont(font_.get());
        if (!windowActive_)
            Canvas->Font()->SetColor(fontInactiveColor_);
        return;
    }
    TLxCaption* item = captions_->Items(Index);
    Canvas->SetFont(item->ParentFont() ? font_.get() : item->Font());
    // A parent-font item draws with the owner's font but in its own font colour. While the window
    // is inactive, InactiveColor replaces that colour.
    if (item->ParentFont())
        Canvas->Font()->SetColor(item->Font()->Color());
    if (!windowActive_)
        Canvas->Font()->SetColor(item->InactiveColor());
}

namespace {

// Lays out the parts of the caption line one after another from the left.
class TLineLayout {
public:
    // right_ is the room available. left_ grows as parts are added, so Room is what is left.
    TLineLayout(int room, const TLxCaptionMeasure& measure) : right_(room), measure_(measure) {}
    std::vector<TLxCaptionText> parts;

    int Room() const { return right_ - left_; }
    // Draws one text (Index -1: the form caption); true when it went in whole.
    bool Part(int index, const std::string& text, bool first, bool glued, int prevIndex)
    {
        if (text.empty())
            return true;
        int room = Room();
        auto width = [&](const std::string& t) { return measure_(index, t); };
        std::string t = MinimizeText(text, width, room);
        // A glued text that fits but leaves less than a dot's width becomes "..." when it is
        // first, and otherwise gets "..." appended.
        if (glued && t == text && width(text + ".") >= room)
            t = first ? "..." : t + "...";
        // A lone "..." is kept only when first. Elsewhere it is dropped and takes no width.
        if (t != "..." || first) {
            TLxCaptionText part{index, index, t};
            if (t == "..." && first) {
                // A lone "..." stands for what gave way: the form caption's font, the colour of the item before.
                part.FontIndex = -1;
                part.ColorIndex = prevIndex > 0 ? prevIndex : -1;
            }
            // The line advances by the part's width measured in the font it is drawn with.
            left_ += measure_(part.FontIndex, t);
            parts.push_back(std::move(part));
        }
        // The result is true only when the text went in unshortened.
        return t == text;
    }

private:
    int left_ = 0;
    int right_;
    const TLxCaptionMeasure& measure_;
};

} // namespace

std::vector<TLxCaptionText> LayoutCaptionLine(const std::vector<TLxCaptionItemInfo>& Items,
                                              const std::string& FormCaption, THideDirection Direction, int Room,
                                              const TLxCaptionMeasure& Measure)
{
    TLineLayout line(Room, Measure);
    int count = int(Items.size());
    // The measure is int64_t so that summing many widths cannot overflow int.
    auto width = [&](int i) { return int64_t(Measure(i, Items[size_t(i)].Caption)); };
    if (Direction == hdLeftToRight) {
        // The leftmost items give way first (a glued pair together).
        int64_t sum = 2 + int64_t(Measure(-1, FormCaption));
        // The sum starts with the 2-pixel margin DrawCaption leaves, plus the form caption and
        // every visible item.
        for (int j = 0; j < count; ++j)
            if (Items[size_t(j)].Visible)
                sum += width(j);
        int i = 0;
        // Items are dropped from the left, a glued run together, until the rest fits. With room
        // 100, a caption of 40 and three items of 30 each, the sum of 132 drops item 0 (102), then
        // item 1 (72), and items 2 onward are drawn.
        while (sum > Room && i < count) {
            sum -= width(i);
            while (i < count - 1 && Items[size_t(i)].GlueNext) {
                ++i;
                sum -= width(i);
            }
            ++i;
        }
        for (int j = i; j < count; ++j)
            if (Items[size_t(j)].Visible)
                line.Part(j, Items[size_t(j)].Caption, false, false, j - 1);
        // The form caption goes last and as first, so when it cannot fit it shrinks down to a lone
        // "...".
        line.Part(-1, FormCaption, true, false, count - 1);
        return std::move(line.parts);
    }
    // hdRightToLeft: the rightmost parts give way first.
    int64_t sum = 2;
    int i = 0;
    // Items are counted from the left while the sum is under Room, taking a glued run whole. i
    // ends one past the last item started, and the form caption is not counted.
    while (sum < Room && i < count) {
        if (Items[size_t(i)].Visible) {
            sum += width(i);
            while (i < count - 1 && Items[size_t(i)].GlueNext) {
                ++i;
                sum += width(i);
            }
        }
        ++i;
    }
    bool whole = true, goOn = true;
    // Drawing stops at the first shortened item. After an unglued item it also stops once no room
    // is left.
    for (int j = 0; j < i && whole && goOn; ++j) {
        const TLxCaptionItemInfo& item = Items[size_t(j)];
        if (!item.Visible || item.Caption.empty())
            continue;
        // A part opening the line, or following a glued item, is passed as first, so it may shrink
        // to a lone "...".
        bool first = j == 0 || Items[size_t(j - 1)].GlueNext;
        whole = line.Part(j, item.Caption, first, item.GlueNext, j - 1);
        goOn = whole && (item.GlueNext || line.Room() > 0);
    }
    // The form caption is added only when every item before it went in whole and room remains.
    if (line.Room() > 0 && whole && goOn && !FormCaption.empty())
        line.Part(-1, FormCaption, false, false, count - 1);
    return std::move(line.parts);
}

void TLxGradientCaption::DrawTexts(TCanvas* Canvas, int& Left, int Right, int Height)
{
    std::vector<TLxCaptionItemInfo> items;
    for (int i = 0; i < captions_->Count(); ++i) {
        TLxCaption* c = captions_->Items(i);
        items.push_back({c->Caption(), c->Visible(), c->GlueNext()});
    }
    // Each measurement selects that part's font first, so layout widths match the font used for
    // drawing.
    auto measure = [&](int index, const std::string& text) {
        SetCaptionFont(Canvas, index);
        return Canvas->TextWidth(text);
    };
    for (const TLxCaptionText& part : LayoutCaptionLine(items, formCaption_, hideDirection_, Right - Left, measure)) {
        SetCaptionFont(Canvas, part.FontIndex);
        // A lone "..." from LineLayout takes the colour of the item before it, active or inactive.
        if (part.ColorIndex != part.FontIndex && part.ColorIndex >= 0) {
            TLxCaption* prev = captions_->Items(part.ColorIndex);
            Canvas->Font()->SetColor(windowActive_ ? prev->Font()->Color() : prev->InactiveColor());
        }
        std::wstring wide = Utf8ToUtf16(part.Text);
        // Each part is drawn from the current Left to the bar's right edge on one line, vertically
        // centred. DT_NOPREFIX shows "&" as it is.
        RECT rc{Left, 0, Right, Height};
        int width = Canvas->TextWidth(part.Text); // selects the font and its colour
        SetBkMode(Canvas->Handle(), TRANSPARENT);
        DrawTextW(Canvas->Handle(), wide.c_str(), int(wide.size()), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        Left += width;
    }
}
