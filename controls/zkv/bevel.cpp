// TZKVBevel: the class library's bevel in colours of its own.
#include "controls/zkv/bevel.h"

#include "platform/controls/controls_publish.h"

// Draws a bevel like the class library's own, but with highlight and shadow colours that can be
// set and are published with white and black defaults. Each setter stores a changed colour and
// invalidates, so Paint uses it on the next repaint. Paint picks which colour comes first from the
// raised or lowered style, then draws the shape as frames or as pairs of one-pixel lines.
IMPLEMENT_CLASS(TZKVBevel)

void TZKVBevel::Publish(TPublisher<TZKVBevel>& p)
{
    p.Color("Highlight", &TZKVBevel::Highlight, &TZKVBevel::SetHighlight, clWhite);
    p.Color("Shadow", &TZKVBevel::Shadow, &TZKVBevel::SetShadow, clBlack);
}

void TZKVBevel::SetHighlight(TColor Value)
{
    // Setting the same colour again returns early, so no needless repaint is queued.
    if (highlight_ == Value)
        return;
    highlight_ = Value;
    Invalidate();
}

void TZKVBevel::SetShadow(TColor Value)
{
    if (shadow_ == Value)
        return;
    shadow_ = Value;
    Invalidate();
}

void TZKVBevel::Paint()
{
    TCanvas* c = Canvas();
    // A lowered bevel swaps the colours, making its first line (top or left) dark. With the
    // defaults, bsLowered gives first = black and second = white.
    TColor first = Style() == bsLowered ? shadow_ : highlight_;
    TColor second = Style() == bsLowered ? highlight_ : shadow_;
    int w = Width(), h = Height();
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(color);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    TRect r;
    switch (Shape()) {
        case bsBox:
            r = Rect(0, 0, w, h);
            Frame3D(c, r, first, second, 1);
            break;
        case bsFrame:
            // The second colour is drawn one pixel down-right, then the first colour over it at
            // the origin, which gives a double ring.
            r = Rect(1, 1, w, h);
            Frame3D(c, r, second, second, 1);
            r = Rect(0, 0, w - 1, h - 1);
            Frame3D(c, r, first, first, 1);
            break;
        case bsTopLine:
            line(first, 0, 0, w, 0);
            line(second, 0, 1, w, 1);
            break;
        case bsBottomLine:
            // The bottom and right lines take the last two pixel rows or columns, hence h - 2 and
            // h - 1.
            line(first, 0, h - 2, w, h - 2);
            line(second, 0, h - 1, w, h - 1);
            break;
        case bsLeftLine:
            line(first, 0, 0, 0, h);
            line(second, 1, 0, 1, h);
            break;
        case bsRightLine:
            line(first, w - 2, 0, w - 2, h);
            line(second, w - 1, 0, w - 1, h);
            break;
        case bsSpacer:
            // A spacer only takes up room and paints nothing.
            break;
    }
}
