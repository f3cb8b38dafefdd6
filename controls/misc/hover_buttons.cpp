// TEncartaButton and TAOLButton: layout, drawing at once, and the colours of rest, hover and pressed.
#include "controls/misc/hover_buttons.h"

#include "platform/controls/controls_publish.h"

// Lays out, paints and recolours two window-less buttons. Mouse messages and mouse-button handlers
// move each button between rest, hover and pressed (the flat one) or raised and pressed (the
// raised one). Each change is drawn at once through DrawAtOnce instead of waiting for a paint,
// while Paint draws the same picture through DrawOn when the window asks. Both keep their own
// enabled flag, which gates their events and colour changes while the base control still gets the
// mouse. The Publish functions map form-data names onto the setters, so loading a form also goes
// through the immediate drawing.
IMPLEMENT_CLASS(TEncartaButton)
IMPLEMENT_CLASS(TAOLButton)

const char kHoverButtonsLinked = 1;

namespace {

// A window-less control can be drawn outside a paint only while it is on a window that shows.
bool OnScreen(TControl* c)
{
    // The checks stop at the first that fails, so Parent() is never dereferenced while null; a
    // hidden control, a missing parent, a parent without a window handle or a hidden parent window
    // all give nothing to draw on.
    return c->Visible() && c->Parent() && c->Parent()->HandleAllocated() &&
           IsWindowVisible(c->Parent()->WindowHandle());
}

// Draws through the control's own canvas outside a paint when it is on screen; otherwise it only
// invalidates, so the next Paint shows the new state.
template <class F>
void DrawAtOnce(TGraphicControl* c, F draw)
{
    if (!OnScreen(c)) {
        c->Invalidate();
        return;
    }
    auto* canvas = static_cast<TControlCanvas*>(c->Canvas());
    draw(canvas);
    // The device context is given back as soon as this drawing is done.
    canvas->FreeHandle();
}

// FrameRect paints a one-pixel outline with the brush, not the pen, so the brush is set solid in
// the frame colour first.
void FrameIn(TCanvas* C, const TRect& R, TColor Colour)
{
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Colour);
    C->FrameRect(R);
}

}  // namespace

// Centres whichever parts are shown; with both, glyph and text are centred as one block with the
// glyph moved 1 left and the text 4 right. Example: W 86, H 22, glyph 16 by 16, text 40 by 14 give
// the glyph (43 - 28 - 1, 11 - 8) = (14, 3) and the text (43 - 12 + 4, 11 - 7) = (35, 4), leaving
// 5 pixels after the glyph's right edge at 30.
TEncartaLayout EncartaLayout(int W, int H, int Gw, int Gh, int Tw, int Th, bool ShowCaption)
{
    TEncartaLayout l;
    const bool glyph = Gw > 0 && Gh > 0;
    if (!glyph) {
        // Without a glyph the caption alone decides; with ShowCaption off, only the face and frame
        // are drawn.
        l.ShowText = ShowCaption;
        l.Text = Point(W / 2 - Tw / 2, H / 2 - Th / 2);
    } else if (!ShowCaption) {
        l.ShowGlyph = true;
        l.Glyph = Point(W / 2 - Gw / 2, H / 2 - Gh / 2);
    } else {
        l.ShowGlyph = l.ShowText = true;
        l.Glyph = Point(W / 2 - (Gw + Tw) / 2 - 1, H / 2 - Gh / 2);
        l.Text = Point(W / 2 + (Gw - Tw) / 2 + 4, H / 2 - Th / 2);
    }
    return l;
}

// ---- TEncartaButton ------------------------------------------------------------------------------------------
TEncartaButton::TEncartaButton(TComponent* AOwner) : TGraphicControl(AOwner), glyph_(std::make_unique<TBitmap>())
{
    SetBounds(Left(), Top(), 86, 22);
    SetColor(clBtnFace);
    SetParentFont(false);
    Font()->SetName("Arial");
    Font()->SetColor(clBlack);
    SetShowHint(true);
    // A change reported by the glyph bitmap schedules a repaint.
    glyph_->OnChange = [this](TObject*) { Invalidate(); };
}

void TEncartaButton::SetParent(TWinControl* AParent)
{
    TGraphicControl::SetParent(AParent);
    // Placed on a parent with no caption yet, the button takes its component name as caption.
    if (AParent && Caption().empty())
        SetText(Name());
}

// Picks rest or hover colours from hover_ alone; pressed_ is not consulted here, unlike in Paint.
void TEncartaButton::Redraw() { DrawNow(hover_ ? colorOver_ : Color(), hover_ ? colorOverCaption_ : Font()->Color()); }

void TEncartaButton::SetColorBorder(TColor Value)
{
    colorBorder_ = Value;
    Redraw();
}

void TEncartaButton::SetColorOver(TColor Value)
{
    colorOver_ = Value;
    Redraw();
}

void TEncartaButton::SetColorOverCaption(TColor Value)
{
    colorOverCaption_ = Value;
    Redraw();
}

void TEncartaButton::SetColorDown(TColor Value)
{
    colorDown_ = Value;
    Redraw();
}

void TEncartaButton::SetFaceColor(TColor Value)
{
    SetColor(Value);
    Redraw();
}

void TEncartaButton::SetGlyph(const TBitmap* Value) { glyph_->Assign(Value); }

void TEncartaButton::SetShowCaption(bool Value)
{
    showCaption_ = Value;
    Redraw();
}

void TEncartaButton::SetButtonCaption(const std::string& Value)
{
    SetText(Value);
    Redraw();
}

// Only the own flag changes; the base Enabled is left alone, so the control keeps getting mouse
// input while the flag gates colours and events.
void TEncartaButton::SetEnabled(bool Value) { ownEnabled_ = Value; }

void TEncartaButton::DrawNow(TColor Face, TColor CaptionColor)
{
    // The colours are recorded even when DrawAtOnce only invalidates; Paint then records its own
    // choice again.
    drawnFace_ = Face;
    drawnCaption_ = CaptionColor;
    DrawAtOnce(this, [&](TCanvas* c) { DrawOn(c, Face, CaptionColor); });
}

void TEncartaButton::DrawOn(TCanvas* C, TColor Face, TColor CaptionColor)
{
    const int w = Width(), h = Height();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Face);
    // The face fills inside the one-pixel border, which FrameIn draws last so nothing drawn
    // earlier covers it.
    C->FillRect(Rect(1, 1, w - 1, h - 1));
    C->Font()->Assign(Font());
    const std::string text = Caption();
    const TSize ts = C->TextExtent(text);
    const bool glyph = !glyph_->Empty();
    const TEncartaLayout l = EncartaLayout(w, h, glyph ? glyph_->Width() : 0, glyph ? glyph_->Height() : 0, ts.cx,
                                           ts.cy, showCaption_);
    if (l.ShowGlyph) {
        // The glyph's top-left pixel is the transparent key: every pixel of that colour is left
        // out of the copy.
        const COLORREF key = GetPixel(glyph_->Canvas()->Handle(), 0, 0);
        TransparentBlt(C->Handle(), l.Glyph.X, l.Glyph.Y, glyph_->Width(), glyph_->Height(),
                       glyph_->Canvas()->Handle(), 0, 0, glyph_->Width(), glyph_->Height(), key);
    }
    if (l.ShowText) {
        // A clear brush keeps the face showing behind the letters.
        C->Brush()->SetStyle(bsClear);
        C->Font()->SetColor(CaptionColor);
        C->TextOut(l.Text.X, l.Text.Y, text);
    }
    FrameIn(C, Rect(0, 0, w, h), colorBorder_);
}

void TEncartaButton::Paint()
{
    // Pressed wins over hover and hover over rest for the face; the caption colour follows hover
    // only.
    const TColor face = pressed_ ? colorDown_ : hover_ ? colorOver_ : Color();
    const TColor caption = hover_ ? colorOverCaption_ : Font()->Color();
    drawnFace_ = face;
    drawnCaption_ = caption;
    DrawOn(Canvas(), face, caption);
}

void TEncartaButton::Dispatch(TMessage& Message)
{
    // Entering is ignored while the own flag is off, so the button keeps its rest colours.
    if (Message.Msg == CM_MOUSEENTER && ownEnabled_) {
        hover_ = true;
        DrawNow(colorOver_, colorOverCaption_);
        OnMouseEnter(this);
    } else if (Message.Msg == CM_MOUSELEAVE) {
        // Leaving always drops both flags but redraws only when the look was not already rest; the
        // base Dispatch still runs for every message.
        const bool was = hover_ || pressed_;
        hover_ = pressed_ = false;
        if (was)
            DrawNow(Color(), Font()->Color());
        if (ownEnabled_)
            OnMouseLeave(this);
    }
    TGraphicControl::Dispatch(Message);
}

void TEncartaButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // Only the left button, with the own flag on, fires OnMouseDown and shows the pressed face;
    // the base handler has already run for any button.
    if (Button != mbLeft || !ownEnabled_)
        return;
    OnMouseDown(this, Button, Shift, X, Y);
    pressed_ = true;
    // Keeps the caption colour of the last drawing, so pressing under hover keeps the hover
    // caption; before any drawing drawnCaption_ is clNone and the font colour is used.
    DrawNow(colorDown_, drawnCaption_ == clNone ? Font()->Color() : drawnCaption_);
}

void TEncartaButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !ownEnabled_)
        return;
    OnMouseUp(this, Button, Shift, X, Y);
    pressed_ = false;
    // Released elsewhere the mouse is no longer over the button: it rests.
    hover_ = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    // With width 86, a release at X 86 is outside, so this draws the rest colours.
    Redraw();
}

void TEncartaButton::Click()
{
    // The base Click runs whatever the flag says; only OnClick is held back while the own flag is
    // off.
    TGraphicControl::Click();
    if (ownEnabled_)
        OnClick(this);
}

void TEncartaButton::Publish(TPublisher<TEncartaButton>& p)
{
    using C = TEncartaButton;
    // The base mouse events stay unpublished; the events published below are the ones this
    // button's handlers fire.
    PublishControl(p, {.color = clBtnFace, .mouseEvents = false});
    // Caption goes through SetButtonCaption so loading or editing it redraws at once.
    p.String("Caption", [](const C* c) { return c->Caption(); }, [](C* c, const std::string& v) { c->SetButtonCaption(v); });
    p.Color("Color", &C::Color, &C::SetFaceColor, clBtnFace);
    p.Color("ColorBorder", &C::ColorBorder, &C::SetColorBorder, 8556441);
    p.Color("ColorOver", &C::ColorOver, &C::SetColorOver, 704216);
    p.Color("ColorOverCaption", &C::ColorOverCaption, &C::SetColorOverCaption, clBlack);
    p.Color("ColorDown", &C::ColorDown, &C::SetColorDown, 704216);
    p.Object("Glyph", &C::Glyph);
    p.Boolean("ShowCaption", &C::ShowCaption, &C::SetShowCaption, true);
    p.Boolean("Enabled", &C::Enabled, &C::SetEnabled, true);
    p.Boolean("ShowHint", &C::ShowHint, &C::SetShowHint, true);
    p.Event("OnClick", &C::OnClick);
    p.Event("OnMouseDown", &C::OnMouseDown);
    p.Event("OnMouseUp", &C::OnMouseUp);
    p.Event("OnMouseEnter", &C::OnMouseEnter);
    p.Event("OnMouseLeave", &C::OnMouseLeave);
    PUBLISH_CONTROL_EVENT(C, OnMouseMove);
}

// ---- TAOLButton ----------------------------------------------------------------------------------------------
TAOLButton::TAOLButton(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(Left(), Top(), 89, 23);
    SetColor(TColor(10840372));
    SetParentFont(false);
    Font()->SetName("Arial");
    Font()->SetSize(8);
    Font()->SetStyle({fsBold});
    Font()->SetColor(clWhite);
    SetShowHint(true);
}

void TAOLButton::SetParent(TWinControl* AParent)
{
    TGraphicControl::SetParent(AParent);
    if (AParent && Caption().empty())
        SetText(Name());
}

void TAOLButton::SetFaceColor(TColor Value)
{
    SetColor(Value);
    // Each setter redraws at once; DrawNow reads the current state, so no colours are passed in.
    DrawNow();
}

void TAOLButton::SetRaiseColor(TColor Value)
{
    raiseColor_ = Value;
    DrawNow();
}

void TAOLButton::SetButtonCaption(const std::string& Value)
{
    SetText(Value);
    DrawNow();
}

void TAOLButton::SetEnabled(bool Value) { ownEnabled_ = Value; }

void TAOLButton::DrawNow()
{
    DrawAtOnce(this, [&](TCanvas* c) { DrawOn(c); });
}

void TAOLButton::DrawOn(TCanvas* C)
{
    const int w = Width(), h = Height();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(Rect(1, 1, w - 1, h - 1));
    // Pressed: a flat face with a black line along y 1 from x 1 to w - 2, since LineTo leaves out
    // its end point.
    if (pressed_) {
        C->Pen()->SetColor(clBlack);
        C->MoveTo(1, 1);
        C->LineTo(w - 1, 1);
    } else {
        // Raised: two-pixel strips, light at left and top, then black at right and bottom; the
        // black ones come second, so the top-right and bottom-left corners where strips overlap
        // are black.
        C->Brush()->SetColor(raiseColor_);
        C->FillRect(Rect(1, 1, 3, h - 1));
        C->FillRect(Rect(1, 1, w - 1, 3));
        C->Brush()->SetColor(clBlack);
        C->FillRect(Rect(w - 3, 1, w - 1, h - 1));
        C->FillRect(Rect(1, h - 3, w - 1, h - 1));
    }
    C->Font()->Assign(Font());
    const std::string text = Caption();
    const TSize ts = C->TextExtent(text);
    C->Brush()->SetStyle(bsClear);
    // Centred with integer halvings: w 89 and a caption 50 wide give x 44 - 25 = 19.
    C->TextOut(w / 2 - ts.cx / 2, h / 2 - ts.cy / 2, text);
    FrameIn(C, Rect(0, 0, w, h), clBlack);
}

void TAOLButton::Paint() { DrawOn(Canvas()); }

void TAOLButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !ownEnabled_)
        return;
    OnMouseDown(this, Button, Shift, X, Y);
    pressed_ = true;
    DrawNow();
}

void TAOLButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !ownEnabled_)
        return;
    OnMouseUp(this, Button, Shift, X, Y);
    pressed_ = false;
    DrawNow();
}

void TAOLButton::Dispatch(TMessage& Message)
{
    // Only leaving is reported; this button has no hover look and no enter event.
    if (Message.Msg == CM_MOUSELEAVE && ownEnabled_)
        OnMouseLeave(this);
    TGraphicControl::Dispatch(Message);
}

void TAOLButton::Click()
{
    TGraphicControl::Click();
    // Redraws from the current pressed_ state before OnClick runs.
    DrawNow();
    if (ownEnabled_)
        OnClick(this);
}

void TAOLButton::Publish(TPublisher<TAOLButton>& p)
{
    using C = TAOLButton;
    PublishControl(p, {.color = TColor(10840372), .mouseEvents = false});
    p.String("Caption", [](const C* c) { return c->Caption(); }, [](C* c, const std::string& v) { c->SetButtonCaption(v); });
    p.Color("Color", &C::Color, &C::SetFaceColor, 10840372);
    p.Color("RaiseColor", &C::RaiseColor, &C::SetRaiseColor, 14131850);
    p.Boolean("Enabled", &C::Enabled, &C::SetEnabled, true);
    p.Boolean("ShowHint", &C::ShowHint, &C::SetShowHint, true);
    p.Event("OnClick", &C::OnClick);
    p.Event("OnMouseDown", &C::OnMouseDown);
    p.Event("OnMouseUp", &C::OnMouseUp);
    p.Event("OnMouseLeave", &C::OnMouseLeave);
    PUBLISH_CONTROL_EVENT(C, OnMouseMove);
}
