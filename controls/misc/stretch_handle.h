// TStretchHandle: eight grip squares around a control that let the user move and resize it at run time, with
// a rubber-band outline drawn on a transparent TOverlay over the parent while dragging.
//
// The handles' bounds are the control's plus a margin (2 on the left and top, 3 on the right and bottom);
// setting the handles' bounds moves the control with them.
#pragma once

#include "platform/controls/controls.h"
#include "platform/rtl/exceptions.h"

// Form data makes the handles by class name: a source that includes this header links them.
extern const char kStretchHandleLinked;
[[gnu::used]] static const char* const kStretchHandleLink = &kStretchHandleLinked;

// A control the handles cannot take.
class EControlInvalid : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EControlInvalid"; }
};

// Drag modes: 0 moves; 1..4 are the corners (top-left, top-right, bottom-left, bottom-right); 5 top, 6 left,
// 7 bottom, 8 right.
enum : int { hmMove, hmTopLeft, hmTopRight, hmBottomLeft, hmBottomRight, hmTop, hmLeft, hmBottom, hmRight };

// The drag mode under a point of the handles' client area of Width x Height: corners within 5 pixels, the
// middles of the sides within 3 pixels along and 5 across, anything else moves.
int HandleDragMode(int Width, int Height, TPoint Point);
// The cursor over a drag mode; DragCursor over the body.
TCursor HandleModeCursor(int Mode, TCursor DragCursor);
// The handles' new bounds after dragging by (Dx, Dy) in Mode from Start. Width and height stay at least 5;
// an edge that stops there stays put instead of pushing the opposite one.
TRect HandleDragBounds(int Mode, const TRect& Start, int Dx, int Dy);

// The band layer: a transparent window over the parent's client area on which the band is drawn in not-xor.
class TOverlay : public TCustomControl {
    DECLARE_CLASS(TOverlay, TCustomControl)
public:
    explicit TOverlay(TComponent* AOwner);
    // Draws (or, drawn twice, removes) the band rectangle.
    void DrawBand(const TRect& Band);

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
};

class TStretchHandle : public TCustomControl {
    DECLARE_CLASS(TStretchHandle, TCustomControl)
public:
    explicit TStretchHandle(TComponent* AOwner);
    ~TStretchHandle() override;
    static void Publish(TPublisher<TStretchHandle>& p);

    // The handles take the control's parent and surround it. A form cannot be attached (EControlInvalid,
    // nothing changes); handles attached elsewhere are detached first.
    void Attach(TControl* Control);
    void Detach();
    bool Attached() const { return control_ != nullptr; }
    TControl* AttachedControl() const { return control_; }

    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor Value) { dragCursor_ = Value; }
    TOverlay* Overlay() const { return overlay_; }
    // The band shown now (empty when none).
    const TRect& Band() const { return band_; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // A point of the handles' client area in the parent's client coordinates, kept inside that area.
    TPoint ParentPoint(int X, int Y) const;
    void MoveBand(const TRect& Band);

    TControl* control_ = nullptr;
    TOverlay* overlay_ = nullptr;
    TCursor dragCursor_ = crSizeAll;
    int mode_ = hmMove;
    TPoint start_{};
    bool dragging_ = false;
    TRect band_{};
};
