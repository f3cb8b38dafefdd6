// Window-less push buttons that draw themselves at once: TEncartaButton (a flat face that takes a hover and a
// pressed colour) and TAOLButton (a raised face with light and black strips).
#pragma once

#include <memory>

#include "platform/classes/events.h"
#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"

// Any program that includes this header links the hover buttons, so form data can name them.
extern const char kHoverButtonsLinked;
[[gnu::used]] static const char* const kHoverButtonsLink = &kHoverButtonsLinked;

// Where a TEncartaButton of W by H puts its glyph (Gw by Gh, none when Gw or Gh is 0) and its caption
// (Tw by Th); all halvings are integer divisions.
struct TEncartaLayout {
    bool ShowGlyph = false;
    TPoint Glyph;
    bool ShowText = false;
    TPoint Text;
};
TEncartaLayout EncartaLayout(int W, int H, int Gw, int Gh, int Tw, int Th, bool ShowCaption);

// A flat button: Color at rest, ColorOver / ColorOverCaption under the mouse, ColorDown while the left button
// is held, a one-pixel ColorBorder frame. Its own Enabled flag keeps the colours and OnClick off while the
// control still gets the mouse. Setters of colours and captions draw at once when the button is on screen.
class TEncartaButton : public TGraphicControl {
    DECLARE_CLASS(TEncartaButton, TGraphicControl)
public:
    explicit TEncartaButton(TComponent* AOwner);
    static void Publish(TPublisher<TEncartaButton>& p);

    void SetParent(TWinControl* AParent) override;

    TColor ColorBorder() const { return colorBorder_; }
    void SetColorBorder(TColor Value);
    TColor ColorOver() const { return colorOver_; }
    void SetColorOver(TColor Value);
    TColor ColorOverCaption() const { return colorOverCaption_; }
    void SetColorOverCaption(TColor Value);
    TColor ColorDown() const { return colorDown_; }
    void SetColorDown(TColor Value);
    void SetFaceColor(TColor Value);
    // Assigning copies; the top-left pixel's colour is left out when drawn.
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(const TBitmap* Value);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool Value);
    void SetButtonCaption(const std::string& Value);
    bool Enabled() const { return ownEnabled_; }
    void SetEnabled(bool Value) override;

    // The colours of the last drawing.
    TColor DrawnFace() const { return drawnFace_; }
    TColor DrawnCaption() const { return drawnCaption_; }

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // Draws the button with this face and caption colour, at once when it is on screen.
    void DrawNow(TColor Face, TColor CaptionColor);
    void DrawOn(TCanvas* C, TColor Face, TColor CaptionColor);
    void Redraw();

    TColor colorBorder_ = TColor(8556441);
    TColor colorOver_ = TColor(704216);
    TColor colorOverCaption_ = clBlack;
    TColor colorDown_ = TColor(704216);
    std::unique_ptr<TBitmap> glyph_;
    bool showCaption_ = true;
    bool ownEnabled_ = true;
    bool hover_ = false;
    bool pressed_ = false;
    TColor drawnFace_ = clNone;
    TColor drawnCaption_ = clNone;
};

// A raised button: light strips along the left and top, black ones along the right and bottom; pressed, a
// flat face with a black line along the top.
class TAOLButton : public TGraphicControl {
    DECLARE_CLASS(TAOLButton, TGraphicControl)
public:
    explicit TAOLButton(TComponent* AOwner);
    static void Publish(TPublisher<TAOLButton>& p);

    void SetParent(TWinControl* AParent) override;

    void SetFaceColor(TColor Value);
    TColor RaiseColor() const { return raiseColor_; }
    void SetRaiseColor(TColor Value);
    void SetButtonCaption(const std::string& Value);
    bool Enabled() const { return ownEnabled_; }
    void SetEnabled(bool Value) override;
    bool Pressed() const { return pressed_; }

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseLeave;

    void Click() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;

private:
    void DrawNow();
    void DrawOn(TCanvas* C);

    TColor raiseColor_ = TColor(14131850);
    bool ownEnabled_ = true;
    bool pressed_ = false;
};
