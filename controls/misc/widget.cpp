// TWidget: placement, non-client drawing, input through the form's window hook, and the hint.
#include "controls/misc/widget.h"

#include <algorithm>

#include "controls/lx/lx_window_hook.h"
#include "controls/misc/misc_texts.h"
#include "platform/controls/application.h"
#include "platform/controls/menus.h"
#include "platform/controls/timer.h"

// Registers TWidget so form data can create it by name.
IMPLEMENT_CLASS(TWidget)

const char kWidgetLinked = 1;

namespace {

// Posted to the form after its caption was painted; WParam carries the widget's index.
constexpr UINT WM_WIDGETREDRAW = WM_USER + 1;

// The height of the cursor's image, to show the hint below it.
int CursorHeight()
{
    ICONINFO info{};
    // GetIconInfo hands the caller copies of the cursor's bitmaps, which is why both are deleted
    // below whatever happens.
    if (HCURSOR cursor = GetCursor(); cursor && GetIconInfo(cursor, &info)) {
        BITMAP bm{};
        int height = 0;
        if (info.hbmColor && ::GetObjectW(info.hbmColor, sizeof bm, &bm))
            height = bm.bmHeight;
        else if (info.hbmMask && ::GetObjectW(info.hbmMask, sizeof bm, &bm))
            height = bm.bmHeight / 2;   // a monochrome cursor holds its mask and its picture one above the other
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (height > 0)
            return height;
    }
    // Used when there is no cursor or its bitmaps give no height.
    return GetSystemMetrics(SM_CYCURSOR);
}

// Encodes one code point as 1 to 4 bytes of UTF-8 for TextExtent and TextRect. Example: 0xE9
// becomes 0xC3 0xA9.
std::string CharToUtf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

// ---- TWidgetHint ----

TWidgetHint::TWidgetHint()
    : window_(std::make_unique<THintWindow>(nullptr)), showTimer_(std::make_unique<TTimer>(nullptr)),
      hideTimer_(std::make_unique<TTimer>(nullptr))
{
    showTimer_->SetEnabled(false);
    hideTimer_->SetEnabled(false);
    // The show timer opens the hint after the pause; the hide timer closes it after the hide
    // pause.
    showTimer_->SetOnTimer([this](TObject*) { Fire(); });
    hideTimer_->SetOnTimer([this](TObject*) { Cancel(); });
}

TWidgetHint::~TWidgetHint() = default;

void TWidgetHint::Start(const std::string& Text, TPoint ScreenPoint)
{
    // Starting again while pending cancels and restarts the delay, so the hint opens only once the
    // pointer has rested HintPause milliseconds; an open hint with the same text is left alone.
    if (Showing() && Text == text_)
        return;
    Cancel();
    text_ = Text;
    point_ = ScreenPoint;
    // At least 1 ms, so a zero pause still gives the timer a positive interval.
    showTimer_->SetInterval(static_cast<unsigned>(std::max(Application()->HintPause(), 1)));
    showTimer_->SetEnabled(true);
}

void TWidgetHint::Fire()
{
    showTimer_->SetEnabled(false);
    window_->SetColor(Application()->HintColor());
    // CalcHintRect gives only the size, limited to the screen width; the hint is placed below the
    // cursor image. Example: point (400,10) with a 32-pixel cursor puts its top at 42.
    TRect r = window_->CalcHintRect(Screen()->Width(), text_);
    r = Bounds(point_.X, point_.Y + CursorHeight(), r.Width(), r.Height());
    window_->ActivateHint(r, text_);
    hideTimer_->SetInterval(static_cast<unsigned>(std::max(Application()->HintHidePause(), 1)));
    hideTimer_->SetEnabled(true);
}

void TWidgetHint::Cancel()
{
    showTimer_->SetEnabled(false);
    hideTimer_->SetEnabled(false);
    // Destroying the window hides the hint and makes Showing false.
    if (window_->HandleAllocated())
        window_->ReleaseHandle();
}

bool TWidgetHint::Pending() const { return showTimer_->Enabled(); }
bool TWidgetHint::Showing() const { return window_->HandleAllocated() && window_->Showing(); }

// ---- TWidget ----

TWidget::TWidget(TComponent* AOwner)
    : TComponent(AOwner), font_(std::make_unique<TFont>()), image_(std::make_unique<TBitmap>()),
      hint_window_(std::make_unique<TWidgetHint>())
{
    auto* form = dynamic_cast<TCustomForm*>(AOwner);
    // Thrown before the hook exists, so nothing is attached to a non-form.
    if (!form)
        throw Exception(MiscTexts::WidgetNeedsForm);
    // index_ counts the other widgets among the form's components; it picks this widget's slot in
    // WidgetButtonRect and tags its redraw message.
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (form->Components(i) != this && dynamic_cast<TWidget*>(form->Components(i)))
            ++index_;
    font_->SetName("Marlett");
    // The symbol font answers to its name only under the default character set; so does any text font.
    font_->SetCharset(DEFAULT_CHARSET);
    font_->SetColor(clBtnText);
    font_->SetStyle({});
    // Any font change re-places and redraws the button.
    font_->OnChange = TNotifyEvent([this](TObject*) { UpdateWidget(); });
    hook_ = new TLxWindowHook(this);
    hook_->BeforeMessage = THookMessageEvent([this](TObject*, TMessage& Msg, bool& Handled) {
        BeforeMessage(Msg, Handled);
    });
    hook_->AfterMessage = THookMessageEvent([this](TObject*, TMessage& Msg, bool&) { AfterMessage(Msg); });
    // From here the form's messages pass through BeforeMessage and AfterMessage.
    hook_->SetWinControl(form);
    Place();
}

TWidget::~TWidget()
{
    if (tracking_)
        ReleaseCapture();
    // The hook is one of the widget's components and outlives this body: it lets go of the form now, so no
    // message reaches a widget half taken down.
    if (hook_) {
        hook_->BeforeMessage = THookMessageEvent();
        hook_->AfterMessage = THookMessageEvent();
        hook_->SetWinControl(nullptr);
    }
}

TCustomForm* TWidget::Form() const { return dynamic_cast<TCustomForm*>(Owner()); }

void TWidget::SetGlyph(char32_t Value)
{
    if (glyph_ == Value) return;
    glyph_ = Value;
    UpdateWidget();
}

void TWidget::SetFont(const TFont* Value) { font_->Assign(Value); }

void TWidget::SetImage(const TBitmap* Value)
{
    image_->Assign(Value);
    Draw();
}

void TWidget::SetGap(int Value)
{
    if (gap_ == Value) return;
    gap_ = Value;
    UpdateWidget();
}

void TWidget::SetOffsetLeft(int Value)
{
    if (offsetLeft_ == Value) return;
    offsetLeft_ = Value;
    UpdateWidget();
}

void TWidget::SetOffsetTop(int Value)
{
    if (offsetTop_ == Value) return;
    offsetTop_ = Value;
    UpdateWidget();
}

void TWidget::SetEnabled(bool Value)
{
    if (enabled_ == Value) return;
    enabled_ = Value;
    UpdateWidget();
}

void TWidget::SetVisible(bool Value)
{
    if (visible_ == Value) return;
    visible_ = Value;
    UpdateWidget();
    // A widget that goes leaves the caption to be painted again.
    if (!Value)
        if (TCustomForm* f = Form(); f && f->HandleAllocated())
            RedrawWindow(f->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TWidget::SetPopupMenu(TPopupMenu* Value)
{
    if (popupMenu_ == Value) return;
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = Value;
    if (popupMenu_) popupMenu_->FreeNotification(this);
}

void TWidget::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == popupMenu_)
        popupMenu_ = nullptr;
    // Once the hook is gone, the destructor has nothing to detach.
    if (AComponent == hook_)
        hook_ = nullptr;
}

void TWidget::UpdateWidget()
{
    // Place comes first because Draw uses rect_.
    Place();
    Draw();
}

void TWidget::Place()
{
    TCustomForm* f = Form();
    if (!f)
        return;
    TFormBorderStyle border = f->BorderStyle();
    TBorderIcons icons = f->BorderIcons();
    if (ComponentState().Contains(csDesigning)) {
        border = bsSizeable;
        icons = TBorderIcons{biSystemMenu, biMinimize, biMaximize};
    }
    int width = f->Width();
    // A created window's real outer width is used instead of the Width property.
    if (f->HandleAllocated()) {
        RECT wr;
        GetWindowRect(f->WindowHandle(), &wr);
        width = wr.right - wr.left;
    }
    // rect_ is in window coordinates, with the origin at the window's top-left, as used by
    // GetWindowDC in Draw and by Hit.
    rect_ = WidgetButtonRect(TCaptionMetrics::System(), border, icons, width, index_, gap_);
}

void TWidget::Draw()
{
    TCustomForm* f = Form();
    if (!visible_ || !f || !f->HandleAllocated() || rect_.Width() <= 0 || rect_.Height() <= 0)
        return;
    HWND wnd = f->WindowHandle();
    // A window DC covers the non-client area where the button lies; it is released at the end.
    HDC dc = GetWindowDC(wnd);
    if (!dc)
        return;
    RECT r{rect_.Left, rect_.Top, rect_.Right, rect_.Bottom};
    UINT state = DFCS_BUTTONPUSH;
    if (pressed_) state |= DFCS_PUSHED;
    if (!enabled_) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &r, DFC_BUTTON, state);

    // The content sits 2 pixels inside the frame and moves 1 pixel right and down when pressed,
    // plus the offsets. Example: rect_ (100,5,118,23) gives (102,7,116,21), or (103,8,117,22) when
    // pressed.
    TRect inner = Rect(rect_.Left + 2, rect_.Top + 2, rect_.Right - 2, rect_.Bottom - 2);
    const int shift = pressed_ ? 1 : 0;
    inner = Rect(inner.Left + shift + offsetLeft_, inner.Top + shift + offsetTop_, inner.Right + shift + offsetLeft_,
                 inner.Bottom + shift + offsetTop_);
    TCanvas canvas;
    canvas.SetHandle(dc);
    if (!image_->Empty()) {
        image_->SetTransparent(true);
        canvas.Draw(inner.Left + (inner.Width() - image_->Width()) / 2,
                    inner.Top + (inner.Height() - image_->Height()) / 2, image_.get());
    } else {
        TFont look;
        look.Assign(font_.get());
        // The glyph's font height is the inner height, so the symbol fills the face.
        look.SetHeight(inner.Height());
        if (!enabled_)
            look.SetColor(clGrayText);
        canvas.SetFont(&look);
        canvas.Brush()->SetStyle(bsClear);
        const std::string text = CharToUtf8(glyph_);
        const TSize size = canvas.TextExtent(text);
        canvas.TextRect(inner, inner.Left + (inner.Width() - size.cx) / 2, inner.Top + (inner.Height() - size.cy) / 2,
                        text);
    }
    // The canvas lets go of the DC before it is released.
    canvas.SetHandle(nullptr);
    ReleaseDC(wnd, dc);
}

bool TWidget::Hit(TPoint ScreenPoint) const
{
    // Window coordinates from the window's own origin: right for any frame, caption size and menu bar.
    TCustomForm* f = Form();
    if (!f || !f->HandleAllocated())
        return false;
    RECT wr;
    GetWindowRect(f->WindowHandle(), &wr);
    return rect_.Contains(Point(ScreenPoint.X - wr.left, ScreenPoint.Y - wr.top));
}

void TWidget::BeforeMessage(TMessage& Msg, bool& Handled)
{
    TCustomForm* f = Form();
    if (!f)
        return;
    HWND wnd = f->WindowHandle();
    // Non-client mouse messages carry screen coordinates as signed 16-bit values, and the short
    // cast keeps negatives on monitors left of or above the primary; client mouse messages are
    // converted from client coordinates.
    auto screenOf = [](LPARAM lp) { return Point(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))); };
    auto clientToScreen = [&](LPARAM lp) {
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ::ClientToScreen(wnd, &p);
        return Point(p.x, p.y);
    };
    switch (Msg.Msg) {
    case WM_WIDGETREDRAW:
        // Every widget on the form sees the message; only the one whose index matches draws.
        if (static_cast<int>(Msg.WParam) == index_) {
            Draw();
            Handled = true;
        }
        break;
    case WM_NCMOUSEMOVE: {
        const TPoint p = screenOf(Msg.LParam);
        if (visible_ && enabled_ && showHint_ && Hit(p))
            hint_window_->Start(hint_, p);
        else
            hint_window_->Cancel();
        break;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // A hit is marked handled even when disabled, so the press is not taken as one on the
        // caption.
        if (visible_ && Hit(screenOf(Msg.LParam))) {
            Handled = true;
            if (!enabled_)
                break;
            hint_window_->Cancel();
            // With capture taken, moves and the release arrive as client messages, which is why
            // those cases convert from client coordinates.
            SetCapture(wnd);
            pressed_ = tracking_ = true;
            Draw();
        }
        break;
    case WM_MOUSEMOVE:
        if (tracking_) {
            const bool in = Hit(clientToScreen(Msg.LParam));
            // The face is redrawn only when the pointer crosses the button's edge.
            if (in != pressed_) {
                pressed_ = in;
                Draw();
            }
            Handled = true;
        }
        break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        if (tracking_) {
            const bool in = Hit(clientToScreen(Msg.LParam));
            tracking_ = pressed_ = false;
            Handled = true;
            // ReleaseCapture sends WM_CAPTURECHANGED; tracking_ is already false, so that case
            // does nothing.
            ReleaseCapture();
            Draw();
            // A click counts only when the release is over the button.
            if (in)
                DoClick();
        }
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the press is over without a click.
        if (tracking_ && reinterpret_cast<HWND>(Msg.LParam) != wnd) {
            tracking_ = pressed_ = false;
            Draw();
        }
        break;
    }
}

void TWidget::AfterMessage(TMessage& Msg)
{
    TCustomForm* f = Form();
    if (!f)
        return;
    switch (Msg.Msg) {
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_ACTIVATE:
        // Drawing goes through the queue, so it runs after the form has finished this message.
        if (f->HandleAllocated())
            PostMessageW(f->WindowHandle(), WM_WIDGETREDRAW, static_cast<WPARAM>(index_), 0);
        if (Msg.Msg == WM_ACTIVATE)
            Place();
        break;
    case WM_SIZE:
    case WM_MOVE:
    case WM_STYLECHANGED:
    case WM_SETTINGCHANGE:
    case WM_WINDOWPOSCHANGED:
        Place();
        break;
    }
}

void TWidget::DoClick()
{
    TCustomForm* f = Form();
    if (popupMenu_ && f && f->HandleAllocated()) {
        RECT wr;
        GetWindowRect(f->WindowHandle(), &wr);
        // The menu opens at the button's bottom-left corner in screen coordinates.
        popupMenu_->Popup(wr.left + rect_.Left, wr.top + rect_.Bottom);
        return;
    }
    OnClick(this);
}

void TWidget::Publish(TPublisher<TWidget>& p)
{
    p.Char("Glyph", &TWidget::Glyph, &TWidget::SetGlyph, U'v');
    p.Object("Font", &TWidget::Font);
    p.Object("Image", &TWidget::Image);
    p.Integer("Gap", &TWidget::Gap, &TWidget::SetGap, 2);
    p.Integer("OffsetLeft", &TWidget::OffsetLeft, &TWidget::SetOffsetLeft, 0);
    p.Integer("OffsetTop", &TWidget::OffsetTop, &TWidget::SetOffsetTop, 0);
    p.Boolean("Enabled", &TWidget::Enabled, &TWidget::SetEnabled, true);
    p.Boolean("Visible", &TWidget::Visible, &TWidget::SetVisible, true);
    p.String("Hint", &TWidget::Hint, &TWidget::SetHint);
    p.Boolean("ShowHint", &TWidget::ShowHint, &TWidget::SetShowHint, false);
    p.Component("PopupMenu", &TWidget::PopupMenu, &TWidget::SetPopupMenu);
    p.Event("OnClick", &TWidget::OnClick);
}
