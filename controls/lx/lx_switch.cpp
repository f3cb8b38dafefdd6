// TLxSwitch.
#include "controls/lx/lx_switch.h"

#include "controls/lx/lx_graphics.h"
#include "platform/classes/filer.h"
#include "platform/classes/stream.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/strings.h"

// Registers the class so form data can create it by name; kLxSwitchLinked is defined here so that
// a reference to it links this file.
IMPLEMENT_CLASS(TLxSwitch)
const char kLxSwitchLinked = 1;

namespace {

// The default pictures: a rocker in its frame, the lit half green for on, grey for off.
std::unique_ptr<TBitmap> DefaultGlyph(bool On)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(24, 40);
    TCanvas* c = b->Canvas();
    // The fuchsia fill later becomes the transparent colour, so the corners outside the rounded
    // frame show the control's background.
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 24, 40));
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clGray);
    c->RoundRect(0, 0, 24, 40, 6, 6);
    c->Brush()->SetColor(clSilver);
    c->Rectangle(4, 4, 20, 36);
    c->Brush()->SetColor(On ? clLime : clWhite);
    // On lights the upper half (y 4..20) in lime; off lights the lower half (y 20..36) in white.
    // The small black square marks the lit half.
    if (On)
        c->Rectangle(4, 4, 20, 20);
    else
        c->Rectangle(4, 20, 20, 36);
    c->Brush()->SetColor(clBlack);
    c->FrameRect(On ? Rect(8, 8, 16, 16) : Rect(8, 24, 16, 32));
    b->SetTransparentColor(clFuchsia);
    b->SetTransparent(true);
    return b;
}

} // namespace

TLxSwitch::TLxSwitch(TComponent* AOwner) : TCustomControl(AOwner)
{
    // csOpaque holds because Paint fills the whole client area before drawing.
    controlStyle_.Include(csOpaque);
    controlStyle_.Include(csClickEvents);
    controlStyle_.Include(csDoubleClicks);
    // Slot 0 holds the off picture and slot 1 the on picture; SetGlyph, userGlyphs_ bits and
    // Loaded all use this order.
    glyphs_[0] = DefaultGlyph(false);
    glyphs_[1] = DefaultGlyph(true);
    SetBounds(0, 0, 50, 60);
    SetParentColor(true);
    SetTabStop(true);
}

TLxSwitch::~TLxSwitch() = default;

void TLxSwitch::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // The picture's place depends on the client size, so any resize must repaint the whole window.
    Params.WindowClass.style |= CS_HREDRAW | CS_VREDRAW;
    if (borderStyle_ == bsSingle)
        Params.Style |= WS_BORDER;
}

void TLxSwitch::SetStateOn(bool Value)
{
    // The early return makes OnOn and OnOff fire only on a real change, after the repaint has been
    // requested.
    if (stateOn_ == Value)
        return;
    stateOn_ = Value;
    Invalidate();
    if (Value)
        OnOn(this);
    else
        OnOff(this);
}

void TLxSwitch::SetGlyph(int Index, const TBitmap* Value)
{
    // A null or empty bitmap brings back the drawn default and clears the user bit (bit 0 off, bit
    // 1 on), which decides what Publish and "Data" store.
    if (Value && !Value->Empty()) {
        glyphs_[Index] = std::make_unique<TBitmap>();
        glyphs_[Index]->Assign(Value);
        glyphs_[Index]->SetTransparent(true);
        userGlyphs_ |= 1u << Index;
    } else {
        glyphs_[Index] = DefaultGlyph(Index == 1);
        userGlyphs_ &= ~(1u << Index);
    }
    // The cached disabled look was made from the old glyph, so it is dropped for CurrentPicture to
    // rebuild.
    disabled_[Index].reset();
    Invalidate();
}

void TLxSwitch::SetTextPosition(TTextPos Value)
{
    if (textPosition_ == Value)
        return;
    textPosition_ = Value;
    Invalidate();
}

void TLxSwitch::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    // The border is a window style read in CreateParams, so an existing window has to be recreated
    // to show it.
    if (HandleAllocated())
        RecreateWnd();
}

void TLxSwitch::SetShowFocus(bool Value)
{
    if (showFocus_ == Value)
        return;
    showFocus_ = Value;
    if (Focused())
        Invalidate();
}

TBitmap* TLxSwitch::CurrentPicture()
{
    // Disabled looks are built on first need, one per state, and kept until SetGlyph or Loaded
    // drops them.
    int i = stateOn_ ? 1 : 0;
    if (Enabled())
        return glyphs_[i].get();
    if (!disabled_[i]) {
        // The embossing takes white for background: put the glyph on white first.
        TBitmap flat;
        flat.SetSize(glyphs_[i]->Width(), glyphs_[i]->Height());
        flat.Canvas()->Brush()->SetColor(clWhite);
        flat.Canvas()->FillRect(Rect(0, 0, flat.Width(), flat.Height()));
        flat.Canvas()->Draw(0, 0, glyphs_[i].get());
        disabled_[i].reset(CreateDisabledBitmap(&flat, clBlack));
        // Pixels of clBtnFace in the disabled bitmap are drawn as transparent.
        disabled_[i]->SetTransparentColor(clBtnFace);
        disabled_[i]->SetTransparent(true);
    }
    return disabled_[i].get();
}

TRect TLxSwitch::PictureRect()
{
    TBitmap* g = glyphs_[stateOn_ ? 1 : 0].get();
    // The picture is centred, then pushed to the side away from the text: client 50x60 with a
    // 24x40 glyph and tpLeft gives x 26, y 10.
    int w = g->Width(), h = g->Height(), cw = ClientWidth(), ch = ClientHeight();
    int x = (cw - w) / 2, y = (ch - h) / 2;
    switch (textPosition_) {
        case tpLeft:
            x = cw - w;
            break;
        case tpRight:
            x = 0;
            break;
        case tpAbove:
            y = ch - h;
            break;
        case tpBelow:
            y = 0;
            break;
        case tpNone:
            break;
    }
    return Bounds(x, y, w, h);
}

void TLxSwitch::Paint()
{
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    TRect pic = PictureRect();
    c->Draw(pic.Left, pic.Top, CurrentPicture());
    if (textPosition_ != tpNone) {
        // The text gets the client area minus the picture's side; with tpLeft and the picture at x
        // 26 that is x 0..26.
        TRect room = ClientRect();
        switch (textPosition_) {
            case tpLeft:
                room.Right = pic.Left;
                break;
            case tpRight:
                room.Left = pic.Right;
                break;
            case tpAbove:
                room.Bottom = pic.Top;
                break;
            case tpBelow:
                room.Top = pic.Bottom;
                break;
            case tpNone:
                break;
        }
        c->Font()->Assign(Font());
        // The height of "W" gives one line's height, and r is that tall around the room's vertical
        // middle.
        int th = c->TextExtent("W").cy;
        int mid = (room.Top + room.Bottom) / 2;
        RECT r{room.Left, mid - th / 2, room.Right, mid - th / 2 + th};
        SetBkMode(c->Handle(), TRANSPARENT);
        if (!Enabled())
            ::SetTextColor(c->Handle(), GetSysColor(COLOR_GRAYTEXT));
        std::wstring text = Utf8ToUtf16(Caption());
        DrawTextW(c->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
    }
    // The focus rectangle sits one pixel outside the picture and is never drawn at design time.
    if (Focused() && showFocus_ && TabStop() && !ComponentState().Contains(csDesigning)) {
        c->Brush()->SetColor(Color());
        TRect f = pic;
        f.Left -= 1;
        f.Top -= 1;
        f.Right += 1;
        f.Bottom += 1;
        c->DrawFocusRect(f);
    }
}

void TLxSwitch::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        // Focus is taken before toggling; the base MouseDown still runs so mouse events reach
        // their handlers.
        if (TabStop() && CanFocus() && !Focused())
            SetFocus();
        Toggle();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TLxSwitch::KeyDown(WORD& Key, TShiftState Shift)
{
    // The key and shift state are compared as one shortcut; scNone turns the key off, and zeroing
    // Key stops the base handling it.
    if (toggleKey_ != scNone && ShortCut(Key, Shift) == toggleKey_) {
        Key = 0;
        Toggle();
        return;
    }
    TCustomControl::KeyDown(Key, Shift);
}

void TLxSwitch::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_DIALOGCHAR:
            // A caption accelerator focuses and toggles the switch; Result 1 marks the character
            // as handled.
            if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
                SetFocus();
                Toggle();
                Message.Result = 1;
                return;
            }
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            TCustomControl::Dispatch(Message);
            // The base handles the focus change first; the repaint then adds or removes the focus
            // rectangle.
            if (showFocus_)
                Invalidate();
            return;
        case CM_ENABLEDCHANGED:
        case CM_TEXTCHANGED:
            TCustomControl::Dispatch(Message);
            Invalidate();
            return;
        case WM_GETDLGCODE:
            // Asking for character messages lets the accelerator and toggle key reach the control
            // inside a dialog.
            Message.Result = DLGC_WANTCHARS;
            return;
    }
    TCustomControl::Dispatch(Message);
}

void TLxSwitch::Publish(TPublisher<TLxSwitch>& p)
{
    PublishWinControl(p, {.parentColor = true, .tabStop = true});
    PublishCaption(p);
    // Only the user's glyphs are kept; the byte "Data" says which they are.
    p.Object("GlyphOff", &TLxSwitch::GlyphOff).stored = [](const TObject* obj) {
        return (static_cast<const TLxSwitch*>(obj)->UserGlyphs() & 1u) != 0;
    };
    p.Object("GlyphOn", &TLxSwitch::GlyphOn).stored = [](const TObject* obj) {
        return (static_cast<const TLxSwitch*>(obj)->UserGlyphs() & 2u) != 0;
    };
    p.Boolean("StateOn", &TLxSwitch::StateOn, &TLxSwitch::SetStateOn, false);
    p.Enum("TextPosition", &TLxSwitch::TextPosition, &TLxSwitch::SetTextPosition, tpNone);
    p.Enum("BorderStyle", &TLxSwitch::BorderStyle, &TLxSwitch::SetBorderStyle, bsNone);
    p.Boolean("ShowFocus", &TLxSwitch::ShowFocus, &TLxSwitch::SetShowFocus, true);
    p.Integer("ToggleKey", &TLxSwitch::ToggleKey, &TLxSwitch::SetToggleKey, VK_SPACE);
    p.Event("OnOn", &TLxSwitch::OnOn);
    p.Event("OnOff", &TLxSwitch::OnOff);
}

void TLxSwitch::DefineProperties(TFiler& Filer)
{
    TCustomControl::DefineProperties(Filer);
    // For an inherited form the byte is written only when the user bits differ from the
    // ancestor's.
    bool hasData = userGlyphs_ != 0;
    if (auto* ancestor = dynamic_cast<TLxSwitch*>(Filer.Ancestor()))
        hasData = userGlyphs_ != ancestor->userGlyphs_;
    Filer.DefineBinaryProperty(
        "Data",
        [this](TStream& s) {
            uint8_t bits = 0;
            s.ReadBuffer(&bits, 1);
            // Only the two glyph bits are kept from the stored byte.
            userGlyphs_ = bits & 3u;
        },
        [this](TStream& s) {
            uint8_t bits = static_cast<uint8_t>(userGlyphs_);
            s.WriteBuffer(&bits, 1);
        },
        hasData);
}

void TLxSwitch::Loaded()
{
    TCustomControl::Loaded();
    // Glyphs read from form data replaced the pictures in place: their disabled looks are made again.
    for (int i = 0; i < 2; ++i) {
        // A glyph left empty after loading falls back to its default and loses its user bit.
        if (glyphs_[i]->Empty()) {
            glyphs_[i] = DefaultGlyph(i == 1);
            userGlyphs_ &= ~(1u << i);
        }
        glyphs_[i]->SetTransparent(true);
        disabled_[i].reset();
    }
    Invalidate();
}
