// TZKVGlyph and TZKVButton: the painted push button with its picture strip, 3-D caption and pressed look.
#include "controls/zkv/button.h"

#include <cmath>

#include "controls/zkv/background.h"
#include "controls/zkv/painters.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/messages.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/colors.h"

// Implements a glyph strip and a painted push button that owns a 3-D caption font and one glyph.
// The glyph keeps its own bitmap and passes the bitmap's change event on through Signal. It picks
// one image from the strip by enabled and pressed state and blits it opaque or with a transparent
// colour, or embosses the whole strip. The button keeps its own pressed flag: mouse-down or Space
// sets it, and mouse-up or Space-up calls Click. Click clears the flag, hands ModalResult to the
// parent form and runs the inherited click. Dialog keys and accelerators also go through Click,
// and FitCaptionToBackground fits the caption's colours to a linked background's brightness.
IMPLEMENT_CLASS(TZKVGlyph)
IMPLEMENT_CLASS(TZKVButton)

// ---- TZKVGlyph ----------------------------------------------------------------------------------------------
TZKVGlyph::TZKVGlyph(TPersistent* AOwner) : TZKVPaintObject(AOwner), bitmap_(std::make_unique<TBitmap>())
{
    // Every change to the bitmap, including one made by Assign, reaches the glyph's Signal, so the
    // glyph's owner hears of it.
    bitmap_->OnChange = TNotifyEvent(this, &TZKVGlyph::BitmapChanged);
}

TZKVGlyph::~TZKVGlyph() = default;

void TZKVGlyph::Publish(TPublisher<TZKVGlyph>& p)
{
    p.Object("Bitmap", &TZKVGlyph::Bitmap);
    p.Integer("NumGlyphs", &TZKVGlyph::NumGlyphs, &TZKVGlyph::SetNumGlyphs, 2);
    p.Boolean("Transparent", &TZKVGlyph::Transparent, &TZKVGlyph::SetTransparent, true);
    p.Color("TransparentColor", &TZKVGlyph::TransparentColor, &TZKVGlyph::SetTransparentColor, clOlive);
    p.Boolean("Visible", &TZKVGlyph::Visible, &TZKVGlyph::SetVisible, true);
}

void TZKVGlyph::Assign(const TPersistent* Source)
{
    auto* g = dynamic_cast<const TZKVGlyph*>(Source);
    // Anything that is not a glyph goes to the base class Assign.
    if (!g) {
        TZKVPaintObject::Assign(Source);
        return;
    }
    numGlyphs_ = g->numGlyphs_;
    transparent_ = g->transparent_;
    transparentColor_ = g->transparentColor_;
    visible_ = g->visible_;
    // The bitmap is copied last, so its change signal goes out when the other fields already hold
    // the new values.
    bitmap_->Assign(g->bitmap_.get()); // signals the change
}

void TZKVGlyph::SetNumGlyphs(int Value)
{
    if (Value >= 1)
        Store(numGlyphs_, Value);
}

int TZKVGlyph::GlyphWidth() const
{
    if (bitmap_->Empty())
        return 0;
    // Each image's width is rounded: a 50-pixel strip of 2 gives 25, and a 50-pixel strip of 3
    // gives lround(16.67) = 17.
    return static_cast<int>(std::lround(static_cast<double>(bitmap_->Width()) / numGlyphs_));
}

int TZKVGlyph::GlyphHeight() const
{
    return bitmap_->Empty() ? 0 : bitmap_->Height();
}

int TZKVGlyph::ImageFor(bool Enabled, bool Pressed) const
{
    if (!Enabled)
        return kEmbossed;
    // Pressed selects image 1 only when the strip holds exactly three images; in every other
    // enabled case image 0 is drawn.
    return Pressed && numGlyphs_ == 3 ? 1 : 0;
}

void TZKVGlyph::Draw(TCanvas* Canvas, int X, int Y, bool Enabled, bool Pressed)
{
    if (bitmap_->Empty() || !visible_)
        return;
    HDC dst = Canvas->Handle();
    HDC src = bitmap_->Canvas()->Handle();
    int image = ImageFor(Enabled, Pressed);
    if (image == kEmbossed) {
        // When disabled, the whole bitmap at its full width is embossed by the system, not a
        // single image cut from the strip.
        DrawStateW(dst, nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap_->Handle()), 0, X, Y, bitmap_->Width(),
                   bitmap_->Height(), DST_BITMAP | DSS_DISABLED);
        return;
    }
    int w = GlyphWidth(), h = GlyphHeight();
    // The source x is clamped so the cut never runs past the strip's right edge. With width 50 and
    // 3 glyphs, w = 17; image 1 starts at 17.
    int sx = std::min(image * w, std::max(0, bitmap_->Width() - w));
    if (!transparent_) {
        BitBlt(dst, X, Y, w, h, src, sx, 0, SRCCOPY);
        return;
    }
    // Mask white where the picture has the transparent colour; the XOR pair leaves the background there.
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    HDC maskDC = CreateCompatibleDC(dst);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    // In a colour-to-monochrome blit, pixels that match the source's background colour turn white
    // and all others black. Setting that background colour to the transparent colour therefore
    // marks exactly the pixels that should not show.
    COLORREF oldSrcBk = SetBkColor(src, static_cast<COLORREF>(ColorToRGB(transparentColor_)));
    BitBlt(maskDC, 0, 0, w, h, src, sx, 0, SRCCOPY);
    // The source's background colour is put back at once, because this DC belongs to the bitmap's
    // canvas.
    SetBkColor(src, oldSrcBk);
    // In a monochrome-to-colour blit, white maps to the destination's background colour and black
    // to its text colour. White and black here keep the mask as all ones and all zeros when it is
    // ANDed in.
    COLORREF oldBk = SetBkColor(dst, RGB(255, 255, 255));
    COLORREF oldText = SetTextColor(dst, RGB(0, 0, 0));
    // The steps are dst XOR src, then AND mask, then XOR src again. Where the mask is white this
    // gives back the original background; where it is black it leaves src.
    BitBlt(dst, X, Y, w, h, src, sx, 0, SRCINVERT);
    BitBlt(dst, X, Y, w, h, maskDC, 0, 0, SRCAND);
    BitBlt(dst, X, Y, w, h, src, sx, 0, SRCINVERT);
    SetBkColor(dst, oldBk);
    SetTextColor(dst, oldText);
    // The mask is selected out before the DC and then the bitmap are deleted, so each transparent
    // paint frees what it made.
    SelectObject(maskDC, oldMask);
    DeleteDC(maskDC);
    DeleteObject(mask);
}

// ---- TZKVButton ---------------------------------------------------------------------------------------------
TZKVButton::TZKVButton(TComponent* AOwner)
    : TZKVCustomControl(AOwner), font3D_(std::make_unique<TZKVFont3D>(this)), glyph_(std::make_unique<TZKVGlyph>(this))
{
    // The default size is 100 by 30, with a tab stop so the keyboard can reach the button.
    SetBounds(0, 0, 100, 30);
    SetTabStop(true);
    // The button clicks from its own mouse-up, wherever the mouse is let go.
    ControlStyle().Exclude(csClickEvents);
}

TZKVButton::~TZKVButton() = default;

void TZKVButton::Publish(TPublisher<TZKVButton>& p)
{
    TControlPublishing o;
    o.tabStop = true;
    PublishWinControl(p, o);
    PublishCaption(p);
    p.Object("Font3D", &TZKVButton::Font3D);
    p.Object("Glyph", &TZKVButton::Glyph);
    p.Boolean("WordWrap", &TZKVButton::WordWrap, &TZKVButton::SetWordWrap, false);
    p.Component("Background", &TZKVButton::Background, &TZKVButton::SetBackground);
    p.Boolean("Default", &TZKVButton::Default, &TZKVButton::SetDefault, false);
    p.Boolean("Cancel", &TZKVButton::Cancel, &TZKVButton::SetCancel, false);
    p.Integer("ModalResult", &TZKVButton::ModalResult, &TZKVButton::SetModalResult, mrNone);
}

void TZKVButton::SetEnabled(bool Value)
{
    // Only the button's own flag changes; an unchanged value skips the repaint.
    if (buttonEnabled_ == Value)
        return;
    buttonEnabled_ = Value;
    Invalidate();
}

void TZKVButton::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    Invalidate();
}

void TZKVButton::SetTextBuf(const std::string& Value)
{
    // An unchanged caption neither reaches the base class nor repaints.
    if (Value == GetText())
        return;
    TZKVCustomControl::SetTextBuf(Value);
    Invalidate();
}

void TZKVButton::SetPressed(bool Value)
{
    pressed_ = Value;
    // Repaint rather than Invalidate, so the pressed or raised look shows at once, before any
    // click handler runs.
    Repaint();
}

void TZKVButton::Click()
{
    // Clearing the pressed flag here means a click from code, a dialog key or an accelerator also
    // leaves the button raised.
    if (pressed_)
        SetPressed(false);
    // The form gets the result before the inherited Click runs.
    if (TCustomForm* form = GetParentForm(this); form && modalResult_ != mrNone)
        form->SetModalResult(modalResult_);
    TZKVCustomControl::Click();
}

void TZKVButton::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGKEY) {
        const WORD key = static_cast<WORD>(Message.WParam);
        // GetKeyState sets the sign bit while a key is held, so a value >= 0 means the key is up.
        // Holding Shift, Ctrl or Alt lets the key pass on.
        const bool plain = GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
        if (plain && buttonEnabled_ && ((key == VK_RETURN && TakesEnter()) || (key == VK_ESCAPE && cancel_)) &&
            CanFocus()) {
            Click();
            // A result of 1 tells the form the key was used.
            Message.Result = 1;
            return;
        }
    }
    // Alt and the underlined letter of the caption click the button, as with the system's push buttons.
    if (Message.Msg == CM_DIALOGCHAR) {
        if (buttonEnabled_ && IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
            Click();
            Message.Result = 1;
        }
        // CM_DIALOGCHAR never reaches the base class, whether or not the character matched.
        return;
    }
    TZKVCustomControl::Dispatch(Message);
}

bool TZKVButton::TakesEnter() const
{
    // A focused button always takes Enter, whether it is the default or not.
    if (HandleAllocated() && GetFocus() == WindowHandle())
        return true;
    if (!default_)
        return false;
    TCustomForm* form = GetParentForm(const_cast<TZKVButton*>(this));
    TWinControl* active = form ? form->ActiveControl() : nullptr;
    // The default button gives up Enter only when another push button, of this class or the
    // library's own, is the form's active control. A focused edit, or no active control, leaves
    // Enter to the default.
    return !(active && active != this && (dynamic_cast<TZKVButton*>(active) || dynamic_cast<TButton*>(active)));
}

void TZKVButton::DoEnter()
{
    // Repaints on focus, so the focus rectangle drawn in Paint appears.
    Invalidate();
    TZKVCustomControl::DoEnter();
}

void TZKVButton::DoExit()
{
    // Losing focus while pressed lets the button up without a click.
    if (pressed_)
        SetPressed(false);
    Invalidate();
    TZKVCustomControl::DoExit();
}

void TZKVButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Capturing the mouse makes MouseUp arrive even when the button is let go outside the control.
    if (HandleAllocated())
        SetCapture(WindowHandle());
    // Only the left button presses, but any mouse button captures.
    if (Button == mbLeft && buttonEnabled_ && !pressed_)
        SetPressed(true);
    TZKVCustomControl::MouseDown(Button, Shift, X, Y);
}

void TZKVButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (HandleAllocated() && GetCapture() == WindowHandle())
        ReleaseCapture();
    // While pressed, a release clicks wherever the pointer is.
    if (pressed_)
        Click();
    TZKVCustomControl::MouseUp(Button, Shift, X, Y);
}

void TZKVButton::KeyDown(WORD& Key, TShiftState Shift)
{
    // The !pressed_ test keeps key repeat from pressing and repainting again on every repeat.
    if (Key == VK_SPACE && buttonEnabled_ && !pressed_)
        SetPressed(true);
    TZKVCustomControl::KeyDown(Key, Shift);
}

void TZKVButton::KeyUp(WORD& Key, TShiftState Shift)
{
    // Through Click, so that Space also gives the form the button's ModalResult.
    if (Key == VK_SPACE && pressed_)
        Click();
    TZKVCustomControl::KeyUp(Key, Shift);
}

void TZKVButton::Paint()
{
    // The inherited paint comes first, so the frames, glyph and caption are drawn over it.
    TZKVCustomControl::Paint();
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    if (!pressed_) {
        TRect outer = r;
        // Raised: an outer ring with the highlight at top-left and black at bottom-right.
        Frame3D(c, outer, clBtnHighlight, clBlack, 1);
        // The second ring, moved up-left by one, puts the shadow line inside the black one.
        r = Rect(r.Left - 1, r.Top - 1, r.Right - 1, r.Bottom - 1);
        Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    } else {
        // Pressed: black and shadow rings sunk in, and the content rectangle shifts 2 pixels
        // down-right so the caption and glyph look pushed in.
        Frame3D(c, r, clBlack, clBtnShadow, 1);
        Frame3D(c, r, clBtnShadow, clBtnFace, 1);
        r = Rect(r.Left + 2, r.Top + 2, r.Right + 2, r.Bottom + 2);
    }
    int gw = glyph_->GlyphWidth(), gh = glyph_->GlyphHeight();
    std::string caption = Caption();
    // Without a caption the glyph is centred. Width 100 with a 24-pixel glyph gives x = 38 + 1 =
    // 39, drawn at 41 after the +2 below.
    int x = caption.empty() ? static_cast<int>(std::lround((Width() - gw) * 0.5)) + 1 : r.Left + 1;
    // The glyph is centred vertically and drops 2 pixels when pressed: height 30 with a 16-pixel
    // glyph gives y = 7, or 9 when pressed.
    int y = static_cast<int>(std::lround((Height() - gh) * 0.5)) + (pressed_ ? 2 : 0);
    glyph_->Draw(c, x + 2, y, buttonEnabled_, pressed_);

    TRect text = r;
    // The caption is centred in the space right of the glyph's width; with an empty glyph (gw 0)
    // only 2 pixels are skipped.
    text.Left += gw + 2;
    // With word wrap off, the caption stays on one line and is cut short with an ellipsis.
    UINT flags = DT_CENTER | DT_VCENTER | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE | DT_END_ELLIPSIS);
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    DrawText3D(*font3D_, c, caption, text, buttonEnabled_, flags);
    // The keyboard user sees which button Space and Enter press.
    if (HandleAllocated() && GetFocus() == WindowHandle()) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBtnFace);
        // The focus rectangle sits 4 pixels inside the edges, within the frames.
        c->DrawFocusRect(Rect(4, 4, Width() - 4, Height() - 4));
    }
}

namespace {

// 0 (black) to 255 (white), by the eye's weights; -1 when the background has no one colour (a picture).
int Brightness(const TZKVBackground* Background)
{
    // Weights red, green and blue 299, 587 and 114 per thousand, after ColorToRGB has turned
    // system colours into plain RGB. White gives 1000 * 255 / 1000 = 255.
    auto of = [](TColor Color) {
        const int32_t rgb = ColorToRGB(Color);
        return (299 * (rgb & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * ((rgb >> 16) & 0xFF)) / 1000;
    };
    switch (Background->BackgroundStyle()) {
        case bGradient:
            // A gradient counts as the mean of its two end colours: black to white gives (0 + 255)
            // / 2 = 127, which is dark.
            return (of(Background->Gradient()->BeginColor()) + of(Background->Gradient()->EndColor())) / 2;
        case bSolidcolor:
        case bBrushFillSolidColor:
            return of(Background->SolidColor());
        // A texture or a fill with the current brush has no single colour.
        default:
            return -1;
    }
}

} // namespace

void FitCaptionToBackground(TZKVButton* Button)
{
    const TZKVBackground* background = Button->Background();
    // Without a linked background nothing changes.
    if (!background)
        return;
    const int brightness = Brightness(background);
    if (brightness < 0)
        return;
    // Both ways, since the settings change the background of buttons already shown.
    const bool dark = brightness < 128;
    Button->Font()->SetColor(dark ? clWhite : clWindowText);
    Button->Font3D()->SetStyle3D(dark ? fontOnlyShadow : fontInset);
    Button->Font3D()->SetShadow(dark ? clBlack : clBtnShadow);
}
