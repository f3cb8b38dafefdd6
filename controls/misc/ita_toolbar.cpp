// TitaCustomPanel, TitaPanel, TitaTBDragBox, TitaDock, TitaToolBar and TFPForm97: drawing the bordered panel
// and the grip, and driving the docking model from the mouse across docks and the floating window.
#include "controls/misc/ita_toolbar.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/rtl/strings.h"

IMPLEMENT_CLASS(TitaCustomPanel)
IMPLEMENT_CLASS(TitaPanel)
IMPLEMENT_CLASS(TitaTBDragBox)
IMPLEMENT_CLASS(TitaDock)
IMPLEMENT_CLASS(TitaToolBar)
IMPLEMENT_CLASS(TFPForm97)

const char kItaToolbarLinked = 1;
// Set only while TitaToolBar::Loaded runs. While it is set, the mouse is not captured, OnFloat and
// OnStatic are not fired, and RemoveFromDock does not hide the toolbar.
bool ItaToolbarsLoading = false;

namespace {

// The grip's cursor: the program's hand cursor under number 10.
constexpr TCursor crGripHand = 10;

void InstallGripCursor()
{
    // If the program module has no such cursor resource, nothing is registered under crGripHand.
    if (HCURSOR hand = LoadCursorW(GetModuleHandleW(nullptr), L"LX_HANDCUR"))
        Screen()->SetCursors(crGripHand, hand);
}

// A namespace-scope initializer, so the cursor is installed once during static initialization.
const bool gripCursorInstalled = (InstallGripCursor(), true);

// Width one-pixel frames on Sides, shrinking R on all four sides per frame.
void SideFrames(TCanvas* C, TRect& R, TColor TopLeft, TColor BottomRight, int Width, TSides Sides)
{
    // Each pass draws one frame on the chosen sides, then shrinks R by one on all four sides,
    // drawn or not. A 100-wide R with Width 2 ends 96 wide. Drawing stops early once R is empty.
    for (int i = 0; i < Width; ++i) {
        if (R.Width() <= 0 || R.Height() <= 0)
            return;
        C->Pen()->SetColor(TopLeft);
        if (Sides.Contains(sdLeft)) {
            C->MoveTo(R.Left, R.Top);
            C->LineTo(R.Left, R.Bottom);
        }
        if (Sides.Contains(sdTop)) {
            C->MoveTo(R.Left, R.Top);
            C->LineTo(R.Right, R.Top);
        }
        C->Pen()->SetColor(BottomRight);
        if (Sides.Contains(sdRight)) {
            C->MoveTo(R.Right - 1, R.Top);
            C->LineTo(R.Right - 1, R.Bottom);
        }
        if (Sides.Contains(sdBottom)) {
            C->MoveTo(R.Left, R.Bottom - 1);
            C->LineTo(R.Right, R.Bottom - 1);
        }
        R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    }
}

void BevelFrames(TCanvas* C, TRect& R, TPanelBevel Bevel, int Width, TSides Sides)
{
    if (Bevel == bvNone)
        return;
    // Raised puts the highlight top-left and the shadow bottom-right; lowered swaps them.
    const bool raised = Bevel == bvRaised;
    SideFrames(C, R, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, Width, Sides);
}

} // namespace

// ---- TitaCustomPanel -----------------------------------------------------------------------------------------
TRect ItaPanelAlignRect(TRect Client, TSides BorderSides, TPanelBevel Inner, TPanelBevel Outer, int BevelWidth,
                        int BorderWidth)
{
    // Each border side takes one pixel from its own side only. The bevels and BorderWidth inset
    // all four sides. Example: Client 0,0,100,40 with sides left and top, a raised inner bevel,
    // BevelWidth 1 and BorderWidth 2 gives 4,4,97,37. The max keeps right and bottom from passing
    // left and top.
    TRect r = Client;
    if (BorderSides.Contains(sdLeft))
        ++r.Left;
    if (BorderSides.Contains(sdTop))
        ++r.Top;
    if (BorderSides.Contains(sdRight))
        --r.Right;
    if (BorderSides.Contains(sdBottom))
        --r.Bottom;
    int inset = BorderWidth;
    if (Inner != bvNone)
        inset += BevelWidth;
    if (Outer != bvNone)
        inset += BevelWidth;
    r = Rect(r.Left + inset, r.Top + inset, std::max(r.Left + inset, r.Right - inset),
             std::max(r.Top + inset, r.Bottom - inset));
    return r;
}

TitaCustomPanel::TitaCustomPanel(TComponent* AOwner) : TCustomPanel(AOwner)
{
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                  csOpaque,          csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetFullRepaint(false); // a resize without caption repaints only the edge strips
}

// Used when the border sides change, because they move the client rect and the children must
// realign. The other setters only repaint.
void TitaCustomPanel::Changed()
{
    Realign();
    Invalidate();
}

void TitaCustomPanel::SetVerticalAlignment(TVerticalAlignment Value)
{
    if (verticalAlignment_ == Value)
        return;
    verticalAlignment_ = Value;
    Invalidate();
}

void TitaCustomPanel::SetShowCaption(bool Value)
{
    if (showCaption_ == Value)
        return;
    showCaption_ = Value;
    Invalidate();
}

void TitaCustomPanel::SetTransparent(bool Value)
{
    if (transparent_ == Value)
        return;
    transparent_ = Value;
    Invalidate();
}

void TitaCustomPanel::SetBorderColor(TColor Value)
{
    if (borderColor_ == Value)
        return;
    borderColor_ = Value;
    Invalidate();
}

void TitaCustomPanel::SetBevelSides(TSides Value)
{
    if (bevelSides_ == Value)
        return;
    bevelSides_ = Value;
    Invalidate();
}

void TitaCustomPanel::SetBorderSides(TSides Value)
{
    if (borderSides_ == Value)
        return;
    borderSides_ = Value;
    Changed();
}

void TitaCustomPanel::AdjustClientRect(TRect& Rect)
{
    Rect = ItaPanelAlignRect(Rect, borderSides_, BevelInner(), BevelOuter(), BevelWidth(), BorderWidth());
}

// Draws in order: black border lines on BorderSides, each shrinking r by one; the outer bevel;
// BorderWidth frames in BorderColor; the inner bevel. The frames and bevels use BevelSides. Then
// it fills what is left, unless Transparent, and draws the caption inside it.
void TitaCustomPanel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Pen()->SetColor(clBlack);
    if (borderSides_.Contains(sdLeft)) {
        c->MoveTo(r.Left, r.Top);
        c->LineTo(r.Left, r.Bottom);
        ++r.Left;
    }
    if (borderSides_.Contains(sdTop)) {
        c->MoveTo(r.Left, r.Top);
        c->LineTo(r.Right, r.Top);
        ++r.Top;
    }
    if (borderSides_.Contains(sdRight)) {
        c->MoveTo(r.Right - 1, r.Top);
        c->LineTo(r.Right - 1, r.Bottom);
        --r.Right;
    }
    if (borderSides_.Contains(sdBottom)) {
        c->MoveTo(r.Left, r.Bottom - 1);
        c->LineTo(r.Right, r.Bottom - 1);
        --r.Bottom;
    }
    BevelFrames(c, r, BevelOuter(), BevelWidth(), bevelSides_);
    SideFrames(c, r, borderColor_, borderColor_, BorderWidth(), bevelSides_);
    BevelFrames(c, r, BevelInner(), BevelWidth(), bevelSides_);
    if (!transparent_) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    if (!showCaption_ || Caption().empty())
        return;
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    const std::wstring text = Utf8ToUtf16(Caption());
    HDC dc = c->Handle();
    RECT measure{r.Left, r.Top, r.Right, r.Bottom};
    // DT_CALCRECT only measures: it gives the wrapped text's height so the caption can be placed
    // vertically.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measure, DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT);
    const int th = measure.bottom - measure.top;
    RECT at{r.Left, r.Top, r.Right, r.Bottom};
    if (verticalAlignment_ == vaCenter)
        at.top = (r.Top + r.Bottom - th) / 2;
    else if (verticalAlignment_ == vaBottom)
        at.top = r.Bottom - th - 1;
    // Any alignment other than left or right is drawn centred.
    const UINT align = Alignment() == taLeftJustify ? DT_LEFT : Alignment() == taRightJustify ? DT_RIGHT : DT_CENTER;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at, DT_WORDBREAK | DT_EXPANDTABS | align);
}

void TitaCustomPanel::Dispatch(TMessage& Message)
{
    TCustomPanel::Dispatch(Message);
    // OnResize fires after every window position change once loading is over, moves included.
    if (Message.Msg == WM_WINDOWPOSCHANGED && !ComponentState().Contains(csLoading))
        OnResize(this);
}

void TitaPanel::Publish(TPublisher<TitaPanel>& p)
{
    using C = TitaPanel;
    PublishWinControl(p, {.color = clBtnFace});
    PublishCaption(p);
    p.Enum("Alignment", &C::Alignment, &C::SetAlignment, taCenter);
    p.Enum("VerticalAlignment", &C::VerticalAlignment, &C::SetVerticalAlignment, vaCenter);
    p.Boolean("ShowCaption", &C::ShowCaption, &C::SetShowCaption, false);
    p.Boolean("Transparent", &C::Transparent, &C::SetTransparent, false);
    p.Enum("BevelInner", &C::BevelInner, &C::SetBevelInner, bvNone);
    p.Enum("BevelOuter", &C::BevelOuter, &C::SetBevelOuter, bvRaised);
    p.Integer("BevelWidth", &C::BevelWidth, &C::SetBevelWidth, 1);
    p.Integer("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 0);
    p.Color("BorderColor", &C::BorderColor, &C::SetBorderColor, clBtnFace);
    p.Set("BevelSides", &C::BevelSides, &C::SetBevelSides, TSides{sdLeft, sdTop, sdRight, sdBottom});
    p.Set("BorderSides", &C::BorderSides, &C::SetBorderSides, TSides{});
    p.Enum("BorderStyle", &C::BorderStyle, &C::SetBorderStyle, bsNone);
    p.Boolean("Locked", &C::Locked, &C::SetLocked, false);
    PUBLISH_CONTROL_EVENT(C, OnResize);
}

// ---- TitaTBDragBox -------------------------------------------------------------------------------------------
TitaTBDragBox::TitaTBDragBox(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // A 12 by 12 grip with the grip hand cursor.
    SetBounds(0, 0, 12, 12);
    SetCursor(crGripHand);
    SetColor(clBtnFace);
}

// Only a grip whose parent is a toolbar forwards the mouse; otherwise it behaves as a plain
// control.
TitaToolBar* TitaTBDragBox::ToolBar() const
{
    return dynamic_cast<TitaToolBar*>(Parent());
}

void TitaTBDragBox::Paint()
{
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(ClientRect());
    // Across means the bars run along X, as when the grip lies across a toolbar's top.
    const bool across = Align() == alTop || Align() == alBottom;
    // LineTo stops before its end point, so with Width 12, length is 10, the lines cover 2..9 and
    // the shadow end pixel sits at 9.
    const int length = (across ? Width() : Height()) - 2;
    // Two raised bars: highlight at 2 and 5, shadow at 4 and 7, each closed by its end pixels.
    auto line = [&](int at, TColor colour) {
        c->Pen()->SetColor(colour);
        if (across) {
            c->MoveTo(2, at);
            c->LineTo(length, at);
        } else {
            c->MoveTo(at, 2);
            c->LineTo(at, length);
        }
    };
    auto ends = [&](int at) {
        if (across) {
            c->SetPixel(2, at, clBtnHighlight);
            c->SetPixel(length - 1, at, clBtnShadow);
        } else {
            c->SetPixel(at, 2, clBtnHighlight);
            c->SetPixel(at, length - 1, clBtnShadow);
        }
    };
    for (int bar : {2, 5}) {
        line(bar, clBtnHighlight);
        line(bar + 2, clBtnShadow);
        ends(bar + 1);
    }
}

// The toolbar's drag code reads X and Y as toolbar client coordinates, adding them to Left and Top
// or passing them to ClientToScreen. The point is therefore handed on as ToToolBar gives it.
void TitaTBDragBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (TitaToolBar* t = ToolBar()) {
        const TPoint p = ToToolBar(X, Y);
        t->DragMouseDown(Button, Shift, p.X, p.Y);
    }
}

void TitaTBDragBox::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (TitaToolBar* t = ToolBar()) {
        const TPoint p = ToToolBar(X, Y);
        t->DragMouseMove(Shift, p.X, p.Y);
    }
}

void TitaTBDragBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (TitaToolBar* t = ToolBar()) {
        const TPoint p = ToToolBar(X, Y);
        t->DragMouseUp(Button, Shift, p.X, p.Y);
    }
}

// ---- TitaDock ------------------------------------------------------------------------------------------------
TitaDock::TitaDock(TComponent* AOwner) : TitaCustomPanel(AOwner)
{
    // A dock starts 48 high, top-aligned, with no bevels and no caption.
    SetHeight(48);
    SetAlign(alTop);
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    SetCaption("");
}

// Only direct child toolbars, in control order; other children are ignored.
std::vector<TitaToolBar*> TitaDock::ToolBars() const
{
    std::vector<TitaToolBar*> bars;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* t = dynamic_cast<TitaToolBar*>(Controls(i)))
            bars.push_back(t);
    return bars;
}

void TitaDock::Loaded()
{
    TitaCustomPanel::Loaded();
    // An empty dock takes no room at run time but stays 10 by 10 in the designer so it can still
    // be picked.
    if (ControlCount() == 0) {
        if (ComponentState().Contains(csDesigning))
            SetBounds(Left(), Top(), 10, 10);
        else
            SetBounds(Left(), Top(), 0, 0);
    }
}

void TitaDock::Publish(TPublisher<TitaDock>& p)
{
    using C = TitaDock;
    PublishWinControl(p, {.color = clBtnFace});
    p.Color("BorderColor", &C::BorderColor, &C::SetBorderColor, clBtnFace);
    p.Set("BorderSides", &C::BorderSides, &C::SetBorderSides, TSides{});
    p.Enum("BevelInner", &C::BevelInner, &C::SetBevelInner, bvNone);
    p.Enum("BevelOuter", &C::BevelOuter, &C::SetBevelOuter, bvNone);
    p.Integer("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 0);
    PUBLISH_CONTROL_EVENT(C, OnResize);
}

// ---- TitaToolBar ---------------------------------------------------------------------------------------------
TitaToolBar::TitaToolBar(TComponent* AOwner) : TitaCustomPanel(AOwner)
{
    SetBounds(0, 0, Width(), 26);
    SetBevelInner(bvRaised);
    SetBevelOuter(bvNone);
    // The class name followed by the owner's component count. It is kept so FloatAt can tell a
    // caption nobody set.
    defaultCaption_ = ClassName() + std::to_string(AOwner ? AOwner->ComponentCount() : 0);
    SetCaption(defaultCaption_);
    // The grip is owned by and parented to the toolbar; AlignGrip later chooses its side.
    grip_ = new TitaTBDragBox(this);
    grip_->SetParent(this);
    grip_->SetAlign(alLeft);
}

TitaToolBar::~TitaToolBar()
{
    Destroying();
    // Detaches from the floating window, whose mouse handlers would otherwise still call into this
    // toolbar.
    if (form_)
        form_->SetToolBar(nullptr);
}

TitaDock* TitaToolBar::Dock() const
{
    // A floating toolbar has no dock even though it has a parent.
    return floating_ ? nullptr : dynamic_cast<TitaDock*>(Parent());
}

void TitaToolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TitaCustomPanel::Notification(AComponent, Operation);
    // Clears pointers to a removed form or grip, so Hide, AlignGrip and the destructor skip them.
    if (Operation == opRemove && AComponent == form_)
        form_ = nullptr;
    if (Operation == opRemove && AComponent == grip_)
        grip_ = nullptr;
}

void TitaToolBar::Resize()
{
    TitaCustomPanel::Resize();
    AlignGrip();
}

void TitaToolBar::AlignGrip()
{
    if (!grip_)
        return;
    // Across the toolbar's start, its own 12 pixels thick: an alignment to the other side stretched it.
    constexpr int thickness = 12;
    // The grip sits on the left only on a horizontal dock. Floating, or on a vertical dock, it
    // lies across the top.
    TitaDock* d = Dock();
    const bool left = d && !d->Vertical();
    grip_->SetAlign(left ? alLeft : alTop);
    grip_->SetBounds(0, 0, left ? thickness : grip_->Width(), left ? grip_->Height() : thickness);
}

void TitaToolBar::Loaded()
{
    // Raised around the inherited Loaded, so the moves made while form data is read neither take
    // the mouse nor fire OnFloat or OnStatic.
    ItaToolbarsLoading = true;
    TitaCustomPanel::Loaded();
    TitaDock* d = Dock();
    SortControls(d && d->Vertical());
    ItaToolbarsLoading = false;
}

// On a vertical dock only top- or bottom-aligned controls are kept, sorted by Top; otherwise all
// controls are sorted by Left. The stable sort keeps control order for equal positions.
void TitaToolBar::SortControls(bool VerticalDock)
{
    sorted_.clear();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (VerticalDock && c->Align() != alTop && c->Align() != alBottom)
            continue;
        sorted_.push_back(c);
    }
    std::stable_sort(sorted_.begin(), sorted_.end(), [&](TControl* a, TControl* b) {
        return VerticalDock ? a->Top() < b->Top() : a->Left() < b->Left();
    });
}

// A snapshot of the dock: orientation, size, and the bounds of each visible toolbar plus this one
// even when hidden. Docked[i] belongs to Bars[i], and Apply relies on that pairing.
TToolDockModel TitaToolBar::ModelOf(TitaDock* ADock, std::vector<TitaToolBar*>& Docked) const
{
    TToolDockModel m;
    m.Vertical = ADock->Vertical();
    m.Width = ADock->Width();
    m.Height = ADock->Height();
    Docked.clear();
    for (TitaToolBar* t : ADock->ToolBars())
        if (t->Visible() || t == this) {
            Docked.push_back(t);
            m.Bars.push_back(t->BoundsRect());
        }
    return m;
}

// Only the dock's cross size is written: its height when horizontal, its width when vertical.
// Pairs beyond the shorter list are left alone.
void TitaToolBar::Apply(TitaDock* ADock, const TToolDockModel& Model, const std::vector<TitaToolBar*>& Docked)
{
    if (Model.Vertical)
        ADock->SetWidth(Model.Width);
    else
        ADock->SetHeight(Model.Height);
    for (size_t i = 0; i < Docked.size() && i < Model.Bars.size(); ++i)
        Docked[i]->SetBoundsRect(Model.Bars[i]);
}

void TitaToolBar::TakeCapture()
{
    if (!ItaToolbarsLoading)
        SetCapture(Handle());
}

// Turns a toolbar whose shape does not suit the dock. A 26 by 200 bar moving onto a horizontal
// dock becomes 200 by 26, and a button at Top 40 gets Left 40. Bottom-aligned controls go to the
// right. Alignment is dropped before the position is set, then restored.
void TitaToolBar::TurnForDock(bool VerticalDock)
{
    if (!VerticalDock && Height() > Width()) {
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            // The grip is left to AlignGrip.
            if (c == grip_)
                continue;
            if (c->Align() == alBottom) {
                c->SetAlign(alRight);
            } else {
                c->SetAlign(alNone);
                c->SetLeft(c->Top());
                c->SetAlign(alLeft);
            }
        }
        SetBounds(Left(), Top(), Height(), Width());
    } else if (VerticalDock && Width() > Height()) {
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c == grip_)
                continue;
            if (c->Align() == alRight) {
                c->SetAlign(alBottom);
            } else {
                c->SetAlign(alNone);
                c->SetTop(c->Left());
                c->SetAlign(alTop);
            }
        }
        SetBounds(Left(), Top(), Height(), Width());
    }
}

// Hidden while the others close the gap, unless loading. The flat bevel and hidden grip are for
// the floating window. It ends visible, so Hide hides it again afterwards.
void TitaToolBar::RemoveFromDock()
{
    TitaDock* d = Dock();
    if (!d)
        return;
    if (!ItaToolbarsLoading)
        SetVisible(false);
    SetBevelInner(bvNone);
    if (grip_)
        grip_->SetVisible(false);
    std::vector<TitaToolBar*> docked;
    TToolDockModel m = ModelOf(d, docked);
    const auto me = std::find(docked.begin(), docked.end(), this);
    if (me != docked.end()) {
        m.Remove(static_cast<size_t>(me - docked.begin()));
        docked.erase(me);
        Apply(d, m, docked);
    }
    if (d->Vertical() && Height() > Width()) {
        // Turned back to lie along a row.
        grab_ = Point(grab_.Y, grab_.X);
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c->Align() == alTop)
                c->SetAlign(alLeft);
            else if (c->Align() == alBottom)
                c->SetAlign(alRight);
        }
        SetBounds(Left(), Top(), Height(), Width());
    }
    SetVisible(true);
}

void TitaToolBar::AddToDock(TitaDock* ADock)
{
    SetVisible(false);
    // No longer floating when OnStatic asks: its handler may size it for the dock.
    TFPForm97* oldForm = floating_ ? form_ : nullptr;
    floating_ = false;
    form_ = nullptr;
    if (!ItaToolbarsLoading)
        OnStatic(this);
    SetBevelInner(bvRaised);
    if (grip_)
        grip_->SetVisible(true);
    const bool vertical = ADock->Vertical();
    TurnForDock(vertical);
    // The position along the dock's run is read after TurnForDock and passed to Model.Add as the
    // place to insert.
    const int along = vertical ? Top() : Left();
    std::vector<TitaToolBar*> docked;
    // The model is taken before SetParent, so it does not yet hold this toolbar; Add enters it
    // with its current size.
    TToolDockModel m = ModelOf(ADock, docked);
    SetParent(ADock);
    const size_t i = m.Add(TSize{Width(), Height()}, along);
    docked.push_back(this);
    Apply(ADock, m, docked);
    AlignGrip(); // now that it has a dock, whether or not the dock changed its size
    (void)i;
    SetVisible(true);
    // The old floating window is hidden and released only after SetParent has moved the toolbar
    // onto the dock.
    if (oldForm) {
        oldForm->SetToolBar(nullptr);
        oldForm->Hide();
        oldForm->Release();
    }
    // The drag goes on inside the dock, so the toolbar's window takes the mouse again, except
    // while loading.
    TakeCapture();
}

TitaDock* TitaToolBar::FindDockAt(TPoint ScreenPoint)
{
    TComponent* owner = Owner();
    if (!owner)
        return nullptr;
    std::vector<TitaDock*> docks;
    std::vector<TRect> rects;
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        auto* d = dynamic_cast<TitaDock*>(owner->Components(i));
        // Candidates are the owner's visible docks whose parent is showing. Their rects are kept
        // in screen coordinates so they compare with the probe.
        if (!d || !d->Visible() || !d->Parent() || !d->Parent()->IsShowing())
            continue;
        const TPoint o = d->ClientToScreen(Point(0, 0));
        docks.push_back(d);
        rects.push_back(Bounds(o.X, o.Y, d->Width(), d->Height()));
    }
    for (size_t i = 0; i < docks.size(); ++i) {
        TRect probe = DockProbe(ScreenPoint);
        // When floating over a horizontal dock, the probe is the floating window's screen rect
        // shrunk by one pixel instead of the area around the mouse.
        if (floating_ && form_ && form_->HandleAllocated() && !docks[i]->Vertical()) {
            RECT w;
            GetWindowRect(form_->Handle(), &w);
            probe = Rect(w.left + 1, w.top + 1, w.right - 1, w.bottom - 1);
        }
        // The first dock in component order whose single rect matches wins.
        if (FindDockIndex(probe, {rects[i]}) == 0)
            return docks[i];
    }
    return nullptr;
}

TSize TitaToolBar::ContentSize() const
{
    // The controls keep their places; the toolbar ends a few pixels after the last one.
    TRect client = ClientRect();
    // AdjustClientRect is not const, hence the cast.
    const_cast<TitaToolBar*>(this)->AdjustClientRect(client);
    int right = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (c != grip_ && c->Visible())
            right = std::max(right, c->Left() + c->Width());
    }
    // Width is the right edge of the last visible control other than the grip, plus 4, plus the
    // right inset of the bevels and borders, and at least 24. A last button ending at 150 with a
    // 1-pixel inset gives 155. Height is kept.
    const int margin = ClientWidth() - client.Right;
    return TSize{std::max(right + 4 + margin, 24), Height()};
}

void TitaToolBar::FitFloatingWindow()
{
    if (!floating_ || !form_)
        return;
    const TSize size = ContentSize();
    SetBounds(0, 0, size.cx, size.cy);
    form_->SetClientSize(size.cx, size.cy);
    // The window has changed size, so its position is clamped to the work area again.
    PlaceFloatingWindow(form_->Left(), form_->Top());
}

void TitaToolBar::PlaceFloatingWindow(int X, int Y)
{
    // Whole on the screen it is on, so its caption and close box stay within reach.
    const TRect area = Screen()->WorkAreaRect();
    const int w = form_->Width(), h = form_->Height();
    // Example: a 1920-wide work area and a 200-wide window at X 1800 gives X 1720. A window wider
    // than the area keeps its left edge on screen, because the max is applied last.
    X = std::max(area.Left, std::min(X, area.Right - w));
    Y = std::max(area.Top, std::min(Y, area.Bottom - h));
    form_->SetBounds(X, Y, w, h);
}

void TitaToolBar::FloatAt(int X, int Y)
{
    // Already floating: only the window moves; OnFloat does not fire again.
    if (floating_ && form_) {
        PlaceFloatingWindow(X, Y - 20);
        return;
    }
    if (!ItaToolbarsLoading)
        OnFloat(this);
    form_ = NewForm<TFPForm97>(this);
    if (allowResize_)
        form_->SetBorderStyle(bsSizeToolWin);
    form_->SetBorderIcons(closeBox_ ? TBorderIcons{biSystemMenu} : TBorderIcons{});
    // As wide as its buttons, not as the dock it came from.
    const TSize size = ContentSize();
    form_->SetClientSize(size.cx, size.cy);
    PlaceFloatingWindow(X, Y - 20);
    // A caption the toolbar was not given is no name for the user.
    form_->SetCaption(Caption() == defaultCaption_ ? std::string() : Caption());
    const bool wasVisible = Visible();
    // Hidden while it changes parent and shown again afterwards, only if it was visible before.
    if (wasVisible)
        SetVisible(false);
    SetParent(form_);
    SetBounds(0, 0, size.cx, size.cy);
    floating_ = true;
    // The form gets the toolbar before it shows, so its mouse handlers forward the drag from the
    // start.
    form_->SetToolBar(this);
    form_->ShowFloating();
    if (wasVisible)
        SetVisible(true);
}

// OnHide fires only for a visible toolbar. A docked one leaves its dock first so the others close
// up, then is hidden.
void TitaToolBar::Hide()
{
    if (!Visible())
        return;
    OnHide(this);
    if (floating_) {
        if (form_)
            form_->Hide();
        SetVisible(false);
    } else {
        RemoveFromDock();
        SetVisible(false);
    }
}

// Called from the floating window's DoClose. The window itself is only hidden, not freed.
void TitaToolBar::FormClosed()
{
    Hide();
}

// Only the left button starts a drag. grab_ keeps the press point in toolbar coordinates.
void TitaToolBar::DragMouseDown(TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbLeft)
        return;
    grab_ = Point(X, Y);
    dragging_ = true;
}

void TitaToolBar::DragMouseMove(TShiftState Shift, int X, int Y)
{
    if (!dragging_ || !Shift.Contains(ssLeft) || moving_)
        return;
    // A move arriving while another is still being handled is dropped. The guard clears moving_ on
    // every way out.
    moving_ = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{moving_};
    const TPoint screen = ClientToScreen(Point(X, Y));
    TitaDock* target = FindDockAt(screen);
    TitaDock* current = Dock();
    // Four cases: over its own dock it is rearranged; over another dock it moves there; over no
    // dock while docked it starts floating; while floating its window follows the mouse.
    if (target && target == current) {
        std::vector<TitaToolBar*> docked;
        TToolDockModel m = ModelOf(current, docked);
        const auto me = std::find(docked.begin(), docked.end(), this);
        // The mouse point is turned into dock coordinates by adding the toolbar's Left and Top.
        m.DragWithin(static_cast<size_t>(me - docked.begin()), Point(Left() + X, Top() + Y), grab_);
        Apply(current, m, docked);
        // Repaint now, without taking further input in the middle of the arrangement.
        if (Parent() && Parent()->Parent())
            Parent()->Parent()->Update();
    } else if (target) {
        if (current)
            RemoveFromDock();
        AddToDock(target);
    } else if (!floating_) {
        // FloatGrabOffset gives the grab point to keep under the mouse in the floating window.
        grab_ = FloatGrabOffset(current && current->Vertical(), Point(X, Y), Height());
        if (current)
            RemoveFromDock();
        FloatAt(screen.X - grab_.X, screen.Y - grab_.Y);
        TakeCapture();
    } else {
        FloatAt(screen.X - grab_.X, screen.Y - grab_.Y);
    }
}

void TitaToolBar::DragMouseUp(TMouseButton Button, TShiftState, int, int)
{
    if (Button != mbLeft || !dragging_)
        return;
    dragging_ = false;
    // Releases the capture only if the toolbar's window holds it; while floating, the form may
    // hold it instead.
    if (GetCapture() == WindowHandle())
        ReleaseCapture();
}

void TitaToolBar::WndProc(TMessage& Message)
{
    // While dragging the toolbar takes the mouse itself, whichever of its windows holds the capture now.
    if (dragging_ && (Message.Msg == WM_MOUSEMOVE || Message.Msg == WM_LBUTTONUP)) {
        // The coordinates are read as signed shorts, so points left of or above the window come
        // out negative.
        const TPoint p{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
        const TShiftState shift = KeysToShiftState(Message.WParam);
        if (Message.Msg == WM_MOUSEMOVE) {
            DragMouseMove(shift, p.X, p.Y);
            Message.Result = 0;
            return;
        }
        // Button-up ends the drag and then goes on to the panel's normal handling. Mouse moves are
        // consumed.
        DragMouseUp(mbLeft, shift, p.X, p.Y);
    }
    TitaCustomPanel::WndProc(Message);
}

void TitaToolBar::Publish(TPublisher<TitaToolBar>& p)
{
    using C = TitaToolBar;
    PublishWinControl(p, {.color = clBtnFace});
    PublishCaption(p);
    // Published defaults: AutoSave and CloseButton on, resizing off, raised inner bevel.
    p.Boolean("AutoSave", &C::AutoSave, &C::SetAutoSave, true);
    p.Boolean("CloseButton", &C::CloseButton, &C::SetCloseButton, true);
    p.Boolean("AllowResize", &C::AllowResize, &C::SetAllowResize, false);
    p.Enum("BevelInner", &C::BevelInner, &C::SetBevelInner, bvRaised);
    p.Enum("BevelOuter", &C::BevelOuter, &C::SetBevelOuter, bvNone);
    p.Event("OnShow", &C::OnShow);
    p.Event("OnHide", &C::OnHide);
    p.Event("OnFloat", &C::OnFloat);
    p.Event("OnStatic", &C::OnStatic);
}

// ---- TFPForm97 -----------------------------------------------------------------------------------------------
TFPForm97::TFPForm97(TComponent* AOwner) : TForm(AOwner) {}

void TFPForm97::CreateParams(TCreateParams& Params)
{
    TForm::CreateParams(Params);
    // A toolbar's window: clicking or dragging it leaves its form the active window (whose activation would
    // otherwise run again when the toolbar lets go).
    Params.ExStyle |= WS_EX_NOACTIVATE;
}

void TFPForm97::ShowFloating()
{
    // Shown without taking activation, and kept above other windows so it stays visible over the
    // application's forms.
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetVisible(true);
}

void TFPForm97::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_MOUSEACTIVATE) {
        // Clicks on the window never activate it, matching WS_EX_NOACTIVATE.
        Message.Result = MA_NOACTIVATE;
        return;
    }
    TForm::Dispatch(Message);
    // The caption is client area: pressing and dragging it reaches the toolbar's drag code.
    if (Message.Msg == WM_NCHITTEST && Message.Result == HTCAPTION)
        Message.Result = HTCLIENT;
}

void TFPForm97::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TForm::MouseDown(Button, Shift, X, Y);
    if (toolBar_ && Button == mbLeft) {
        // The form takes the mouse so the drag follows it outside the window. Points are made
        // relative to the toolbar by subtracting its position.
        SetCapture(Handle());
        toolBar_->DragMouseDown(Button, Shift, X - toolBar_->Left(), Y - toolBar_->Top());
    }
}

void TFPForm97::MouseMove(TShiftState Shift, int X, int Y)
{
    TForm::MouseMove(Shift, X, Y);
    if (toolBar_)
        toolBar_->DragMouseMove(Shift, X - toolBar_->Left(), Y - toolBar_->Top());
}

void TFPForm97::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TForm::MouseUp(Button, Shift, X, Y);
    // Released before DragMouseUp, which releases only a capture held by the toolbar's own window.
    if (GetCapture() == WindowHandle())
        ReleaseCapture();
    if (toolBar_)
        toolBar_->DragMouseUp(Button, Shift, X - toolBar_->Left(), Y - toolBar_->Top());
}

void TFPForm97::Resize()
{
    TForm::Resize();
    // The toolbar fills the client area only while it is still this form's child; once docked it
    // is left alone.
    if (toolBar_ && toolBar_->Parent() == this)
        toolBar_->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void TFPForm97::DoClose(TCloseAction& Action)
{
    TForm::DoClose(Action);
    // Overrides whatever the inherited close chose, so closing hides the window instead of freeing
    // it, and the toolbar is hidden with it.
    Action = caHide;
    if (toolBar_)
        toolBar_->FormClosed();
}
