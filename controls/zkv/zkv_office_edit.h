// TZKVOfficeEdit and TZKVDBOfficeEdit: borderless edits with a 3-pixel frame of their own, flat at rest and
// raised while focused or under the mouse; the data-aware one writes through its field like the data edit.
#pragma once

#include "platform/controls/stdctrls.h"
#include "platform/db/dbctrls.h"

// Which of the two frames an office edit shows.
struct TZKVOfficeFrameState {
    bool Designing = false;
    bool Enabled = true;
    bool Focused = false;
    bool MouseOver = false;
    bool ActiveIsSameClass = false; // the screen's active control is another office edit of this class
};
// True for the flat frame (two rings of button face, an inner ring of window colour); false for the raised one.
bool ZKVOfficeFrameFlat(const TZKVOfficeFrameState& S);

// The frame's part shared by both edits: the non-client area, hover, focus, enabled colour and height.
class TZKVOfficeFrame {
public:
    explicit TZKVOfficeFrame(TWinControl* Edit) : edit_(Edit) {}
    // Handles the frame's messages before the edit; false when the edit should handle Message as usual.
    bool Before(TMessage& Message);
    // After the edit handled Message.
    void After(const TMessage& Message);
    bool MouseOver() const { return mouseOver_; }
    bool Flat() const;
    // Paints the frame into the edit's window DC, or into DC at its origin (printing the window).
    void Paint();
    void PaintTo(HDC DC);
    void AdjustHeight();

private:
    TWinControl* edit_;
    bool mouseOver_ = false;
};

class TZKVOfficeEdit : public TCustomEdit {
    DECLARE_CLASS(TZKVOfficeEdit, TCustomEdit)
public:
    explicit TZKVOfficeEdit(TComponent* AOwner);
    bool MouseOver() const { return frame_.MouseOver(); }
    bool FrameFlat() const { return frame_.Flat(); }
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    static void Publish(TPublisher<TZKVOfficeEdit>& p);

private:
    TZKVOfficeFrame frame_{this};
};

class TZKVDBOfficeEdit : public TDBEdit {
    DECLARE_CLASS(TZKVDBOfficeEdit, TDBEdit)
public:
    explicit TZKVDBOfficeEdit(TComponent* AOwner);
    bool MouseOver() const { return frame_.MouseOver(); }
    bool FrameFlat() const { return frame_.Flat(); }
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    static void Publish(TPublisher<TZKVDBOfficeEdit>& p);

private:
    TZKVOfficeFrame frame_{this};
};
