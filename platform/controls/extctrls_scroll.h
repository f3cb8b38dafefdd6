// Scroll bars: the scroll bar control, and the scroll box whose window scroll bars move its children.
#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/forms.h"

enum TScrollBarKind { sbHorizontal, sbVertical };
DECLARE_ENUM_NAMES(TScrollBarKind, "sbHorizontal", "sbVertical")
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
DECLARE_ENUM_NAMES(TScrollCode, "scLineUp", "scLineDown", "scPageUp", "scPageDown", "scPosition", "scTrack", "scTop",
                   "scBottom", "scEndScroll")
using TScrollEvent = TEvent<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// ---- TScrollBar --------------------------------------------------------------------------------------------
class TScrollBar : public TWinControl {
    DECLARE_CLASS(TScrollBar, TWinControl)
public:
    explicit TScrollBar(TComponent* AOwner);
    static void Publish(TPublisher<TScrollBar>& p);

    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind Value);
    int Min() const { return min_; }
    void SetMin(int Value) { SetParams(position_, Value, max_); }
    int Max() const { return max_; }
    void SetMax(int Value) { SetParams(position_, min_, Value); }
    int Position() const { return position_; }
    // Kept within Min..Max; a change fires OnChange.
    void SetPosition(int Value) { SetParams(Value, min_, max_); }
    void SetParams(int APosition, int AMin, int AMax);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int Value) { smallChange_ = Value; }
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int Value) { largeChange_ = Value; }
    int PageSize() const { return pageSize_; }
    void SetPageSize(int Value);

    TNotifyEvent OnChange;
    // Before the position moves: the handler may change ScrollPos.
    TScrollEvent OnScroll;

    // What a scroll message does: the code's new position, OnScroll, then the position.
    void DoScroll(TScrollCode Code, int TrackPos = 0);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    virtual void Change();
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);

private:
    void SendInfo();

    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    int pageSize_ = 0;
};

// ---- TScrollBox --------------------------------------------------------------------------------------------
class TScrollBox;

// One of a scroll box's window scroll bars. Range 0 follows the children (their right or bottom edge).
class TControlScrollBar : public TPersistent {
    DECLARE_CLASS(TControlScrollBar, TPersistent)
public:
    TControlScrollBar(TScrollBox* Control, TScrollBarKind Kind);
    static void Publish(TPublisher<TControlScrollBar>& p);
    void Assign(const TPersistent* Source) override;

    TScrollBarKind Kind() const { return kind_; }
    int Range() const { return range_; }
    void SetRange(int Value);
    int Position() const { return position_; }
    // Kept within 0..range − visible size; moves the children.
    void SetPosition(int Value);
    int Increment() const { return increment_; }
    void SetIncrement(int Value) { increment_ = std::max(1, Value); }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // Whether the bar shows now (its range is more than the visible size).
    bool IsScrollBarVisible() const;
    // The range in use: Range, or the children's extent when Range is 0.
    int ScrollRange() const;

private:
    friend class TScrollBox;
    int ClientSize() const;
    int MaxPosition() const;

    TScrollBox* control_;
    TScrollBarKind kind_;
    int range_ = 0;
    int position_ = 0;
    int increment_ = 8;
    bool visible_ = true;
};

class TScrollBox : public TWinControl {
    DECLARE_CLASS(TScrollBox, TWinControl)
public:
    explicit TScrollBox(TComponent* AOwner);
    ~TScrollBox() override;
    static void Publish(TPublisher<TScrollBox>& p);

    TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
    TControlScrollBar* VertScrollBar() const { return vert_.get(); }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // Moves every unaligned child by (DeltaX, DeltaY).
    void ScrollBy(int DeltaX, int DeltaY);
    // Scrolls so that AControl (a child) is fully in view where it can be.
    void ScrollInView(TControl* AControl);
    void UpdateScrollBars();

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void AlignControls(TControl* AControl) override;
    void Dispatch(TMessage& Message) override;

private:
    friend class TControlScrollBar;
    void ScrollMessage(TControlScrollBar* Bar, WPARAM WParam);
    int ChildExtent(TScrollBarKind Kind) const;

    std::unique_ptr<TControlScrollBar> horz_;
    std::unique_ptr<TControlScrollBar> vert_;
    TBorderStyle borderStyle_ = bsSingle;
    bool updating_ = false;
};
