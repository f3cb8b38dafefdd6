// TZKVPanel: a panel with an optional dialog frame, an outer and an inner frame of the set, a background and a
// 3-D caption.
#include "controls/zkv/panel.h"

#include <algorithm>

#include "controls/zkv/background.h"
#include "controls/zkv/painters.h"
#include "platform/controls/controls_publish.h"

// Implements a panel whose painting and child layout use the same stack of rings. From the edge
// inwards these are an optional three-ring dialog frame, the outer frame, a gap of Borderwidth + 1
// pixels when Borderwidth is set, and the inner frame. Inside computes that margin for
// AdjustClientRect and CaptionRect, and Paint draws the rings in the same order with the caption
// in what remains. Frame, dialog-frame and border-width changes go through FrameChanged, which
// realigns children and repaints. The panel joins the background's client list and forgets the
// background when it is removed.
IMPLEMENT_CLASS(TZKVPanel)

namespace {

TRect Shrunk(TRect R, int By)
{
    return Rect(R.Left + By, R.Top + By, R.Right - By, R.Bottom - By);
}

// Matches the three one-pixel Frame3D calls in Paint's dialog frame, so Inside reserves exactly
// the room they take.
constexpr int kDlgFrameRings = 3;

} // namespace

TZKVPanel::TZKVPanel(TComponent* AOwner)
    : TCustomPanel(AOwner), font3D_(std::make_unique<TZKVFont3D>(this)), frameInner_(std::make_unique<TZKVFrame>(this)),
      frameOuter_(std::make_unique<TZKVFrame>(this))
{
    SetAlignment(taCenter);
    // Only the frames are hooked here, because their thickness changes the client area. The 3-D
    // font repaints through Signal, since this panel is its owner.
    frameInner_->OnChange = TNotifyEvent(this, &TZKVPanel::FrameChanged);
    frameOuter_->OnChange = TNotifyEvent(this, &TZKVPanel::FrameChanged);
}

TZKVPanel::~TZKVPanel()
{
    // Leaving the client list means the background no longer holds this panel once it is
    // destroyed.
    if (background_)
        background_->RemoveClient(this);
}

void TZKVPanel::Publish(TPublisher<TZKVPanel>& p)
{
    PublishWinControl(p, {.color = clBtnFace});
    PublishCaption(p);
    p.Enum("Alignment", &TZKVPanel::Alignment, &TZKVPanel::SetAlignment, taCenter);
    p.Enum("BevelInner", &TZKVPanel::BevelInner, &TZKVPanel::SetBevelInner, bvNone);
    p.Enum("BevelOuter", &TZKVPanel::BevelOuter, &TZKVPanel::SetBevelOuter, bvRaised);
    p.Integer("BevelWidth", &TZKVPanel::BevelWidth, &TZKVPanel::SetBevelWidth, 1);
    p.Object("Font3D", &TZKVPanel::Font3D);
    p.Boolean("AutoSize", &TZKVPanel::AutoSize, &TZKVPanel::SetAutoSize, false).Stored(true);
    p.Component("Background", &TZKVPanel::Background, &TZKVPanel::SetBackground);
    p.Boolean("DlgFrame", &TZKVPanel::DlgFrame, &TZKVPanel::SetDlgFrame, false);
    p.Object("FrameInner", &TZKVPanel::FrameInner);
    p.Object("FrameOuter", &TZKVPanel::FrameOuter);
    p.Integer("Borderwidth", &TZKVPanel::Borderwidth, &TZKVPanel::SetBorderwidth, 0);
}

void TZKVPanel::SetFont3D(const TZKVFont3D* Value)
{
    font3D_->Assign(Value);
    RecreateWnd();
}

void TZKVPanel::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    Invalidate();
}

void TZKVPanel::SetBackground(TZKVBackground* Value)
{
    if (background_ == Value)
        return;
    if (background_)
        background_->RemoveClient(this);
    background_ = Value;
    if (background_)
        background_->AddClient(this);
    Invalidate();
}

void TZKVPanel::SetDlgFrame(bool Value)
{
    if (dlgFrame_ == Value)
        return;
    dlgFrame_ = Value;
    // FrameChanged ignores its sender, so nullptr is passed. Realigning is needed because the
    // three rings change the client area.
    FrameChanged(nullptr);
}

void TZKVPanel::SetBorderwidth(int Value)
{
    // Values of 0 or less return early. For example, after SetBorderwidth(4), SetBorderwidth(0)
    // keeps 4 and the 5-pixel gap.
    if (Value <= 0 || Value == borderwidth_)
        return;
    borderwidth_ = Value;
    FrameChanged(nullptr);
}

void TZKVPanel::FrameChanged(TObject*)
{
    Realign();
    Invalidate();
}

void TZKVPanel::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomPanel::Notification(AComponent, Operation);
    // Only the pointer is cleared here; RemoveClient is not called, because the background itself
    // is being removed.
    if (Operation == opRemove && AComponent == background_)
        background_ = nullptr;
}

void TZKVPanel::AdjustClientRect(TRect& R)
{
    R = Inside(R);
}

TRect TZKVPanel::CaptionRect() const
{
    return Inside(ClientRect());
}

TRect TZKVPanel::Inside(TRect R) const
{
    auto taken = [](const TZKVFrame& f) { return f.FrameStyle() == frameNone ? 0 : f.Thickness(); };
    // For example, dialog frame on, outer thickness 2, inner frameNone and Borderwidth 4 give
    // margin = 3 + 2 + 0 + 5 = 10. A 100 x 40 rect then becomes 80 x 20.
    int margin = (dlgFrame_ ? kDlgFrameRings : 0) + taken(*frameOuter_) + taken(*frameInner_);
    if (borderwidth_ > 0)
        margin += borderwidth_ + 1;
    R = Shrunk(R, margin);
    // Clamping stops a large margin from producing a negative size. For example, a rect 12 wide
    // with margin 10 becomes Left 10, Right 10.
    R.Right = std::max(R.Left, R.Right);
    R.Bottom = std::max(R.Top, R.Bottom);
    return R;
}

void TZKVPanel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // The face as a plain panel has it, without its caption.
    auto edge = [this](TBevelCut cut, bool top) {
        if (cut == bvLowered)
            return top ? clBtnShadow : clBtnHighlight;
        if (cut == bvRaised)
            return top ? clBtnHighlight : clBtnShadow;
        return Color();
    };
    if (BevelOuter() != bvNone)
        Frame3D(c, r, edge(BevelOuter(), true), edge(BevelOuter(), false), BevelWidth());
    if (BevelInner() != bvNone)
        Frame3D(c, r, edge(BevelInner(), true), edge(BevelInner(), false), BevelWidth());
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (background_)
        background_->PaintTo(c->Handle(), Width(), Height(), true);

    // r restarts from the full client rect, and the rings drawn from here on follow Inside's
    // order, so the caption lands where children are laid out.
    r = ClientRect();
    if (dlgFrame_) {
        Frame3D(c, r, clBtnHighlight, clBlack, 1);
        Frame3D(c, r, clBtnFace, clBtnShadow, 1);
        Frame3D(c, r, clBtnFace, clBtnFace, 1);
    }
    r = DrawFrame(*frameOuter_, c, r);
    if (borderwidth_ > 0)
        r = Shrunk(r, borderwidth_ + 1);
    r = DrawFrame(*frameInner_, c, r);

    // Alignment() indexes this array directly, so the entries follow TAlignment's order: left,
    // right, centre.
    static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    DrawText3D(*font3D_, c, Caption(), r, Enabled(), align[Alignment()] | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
}
