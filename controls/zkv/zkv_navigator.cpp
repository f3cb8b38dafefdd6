// TZKVDBNavigator, its buttons and its data link.
#include "controls/zkv/zkv_navigator.h"

#include <algorithm>
#include <vector>

#include "platform/controls/controls_publish.h"
#include "platform/controls/msgbox.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

DECLARE_ENUM_NAMES(TZKVKind, "kVertical", "kHorizontal")

IMPLEMENT_CLASS(TZKVNavButton)
IMPLEMENT_CLASS(TZKVNavDataLink)
IMPLEMENT_CLASS(TZKVDBNavigator)

namespace {

constexpr int kFirstRepeat = 400; // ms until a held button repeats
constexpr int kNextRepeat = 100; // ms between later repeats
constexpr TColor kGlyphBack = clOlive; // the glyphs' transparent colour

// Indexed directly by the button's enum value, so the ten strings follow the button order from
// First to Refresh.
std::string ZKVDefaultHint(TZKVNavigateBtn Button)
{
    static const char* const hints[] = {"First Record",  "Previous Record", "Next Record", "Last Record",
                                        "Insert Record", "Delete Record",   "Edit Record", "Post Record",
                                        "Cancel Edit",   "Refresh Record"};
    return hints[Button];
}

// One picture of a button at X (15 x 15): in its colours, or grey with a white relief for the disabled image.
void DrawGlyph(TCanvas* c, TZKVNavigateBtn Button, int X, bool Disabled)
{
    // An enabled picture takes one pass, drawn in its own colours. A disabled picture takes two
    // passes: first in white shifted one pixel right and down, then in grey at the normal place,
    // so the white shows as a relief edge.
    for (int pass = Disabled ? 0 : 1; pass < 2; ++pass) {
        // For example, on the disabled image's first pass at X 15, o is 16 and d is 1. Every shape
        // below is built from o and d, so the whole glyph moves by one pixel.
        const int o = X + (Disabled && pass == 0 ? 1 : 0), d = Disabled && pass == 0 ? 1 : 0;
        // Sets both pen and brush, because the glyphs mix outlines with filled polygons and
        // rectangles. A disabled pass overrides the glyph's own colour.
        auto ink = [&](TColor color) {
            TColor use = Disabled ? (pass == 0 ? clWhite : clGray) : color;
            c->Pen()->SetColor(use);
            c->Brush()->SetColor(use);
            c->Brush()->SetStyle(bsSolid);
        };
        auto left = [&](int x) {
            c->Polygon({Point(o + x + 5, 2 + d), Point(o + x, 7 + d), Point(o + x + 5, 12 + d)});
        };
        auto right = [&](int x) { c->Polygon({Point(o + x, 2 + d), Point(o + x + 5, 7 + d), Point(o + x, 12 + d)}); };
        auto bar = [&](int x) { c->FillRect(Rect(o + x, 2 + d, o + x + 2, 13 + d)); };
        switch (Button) {
            case nbFirst:
                ink(clNavy);
                bar(2);
                left(6);
                break;
            case nbPrior:
                ink(clNavy);
                left(5);
                break;
            case nbNext:
                ink(clNavy);
                right(5);
                break;
            case nbLast:
                ink(clNavy);
                right(3);
                bar(10);
                break;
            case nbInsert:
                ink(clGreen);
                c->FillRect(Rect(o + 6, 2 + d, o + 9, 13 + d));
                c->FillRect(Rect(o + 2, 6 + d, o + 13, 9 + d));
                break;
            case nbDelete:
                ink(clMaroon);
                c->FillRect(Rect(o + 2, 6 + d, o + 13, 9 + d));
                break;
            case nbEdit:
                // A pencil lying from bottom left to top right.
                ink(clNavy);
                c->Polygon({Point(o + 2, 12 + d), Point(o + 3, 9 + d), Point(o + 10, 2 + d), Point(o + 12, 4 + d),
                            Point(o + 5, 11 + d)});
                break;
            case nbPost:
                ink(clGreen);
                for (int k = 0; k < 3; ++k) {
                    c->MoveTo(o + 2, 6 + k + d);
                    c->LineTo(o + 5, 9 + k + d);
                    c->LineTo(o + 13, 1 + k + d);
                }
                break;
            case nbCancel:
                ink(clMaroon);
                for (int k = 0; k < 2; ++k) {
                    c->MoveTo(o + 3 + k, 3 + d);
                    c->LineTo(o + 12 + k, 12 + d);
                    c->MoveTo(o + 12 + k, 3 + d);
                    c->LineTo(o + 3 + k, 12 + d);
                }
                break;
            case nbRefresh:
                // Two turns of an arrow round a circle.
                ink(clNavy);
                // The arc must not be filled. The brush is set back to solid afterwards so the
                // arrow head polygon is filled.
                c->Brush()->SetStyle(bsClear);
                c->Pen()->SetWidth(2);
                c->Arc(o + 2, 2 + d, o + 13, 13 + d, o + 13, 2 + d, o + 2, 13 + d);
                c->Pen()->SetWidth(1);
                c->Brush()->SetStyle(bsSolid);
                c->Polygon({Point(o + 10, 1 + d), Point(o + 14, 5 + d), Point(o + 9, 6 + d)});
                break;
        }
    }
}

// Two pictures side by side: enabled, disabled.
std::unique_ptr<TBitmap> MakeGlyphs(TZKVNavigateBtn Button)
{
    auto bmp = std::make_unique<TBitmap>();
    // Two 15 x 15 cells in one bitmap: enabled at X 0 and disabled at X 15. This matches
    // SetNumGlyphs(2) in the button constructor.
    bmp->SetSize(30, 15);
    TCanvas* c = bmp->Canvas();
    c->Brush()->SetColor(kGlyphBack);
    // The whole bitmap is first filled with kGlyphBack, so every pixel that no shape covers keeps
    // the transparent colour.
    c->FillRect(Rect(0, 0, 30, 15));
    DrawGlyph(c, Button, 0, false);
    DrawGlyph(c, Button, 15, true);
    return bmp;
}

} // namespace

std::string ZKVNavigatorHint(TZKVNavigateBtn Button)
{
    return ZKVDefaultHint(Button);
}

// ---- TZKVNavButton ------------------------------------------------------------------------------------------
TZKVNavButton::TZKVNavButton(TZKVDBNavigator* Navigator, TZKVNavigateBtn Index)
    : TSpeedButton(Navigator), navigator_(Navigator), index_(Index)
{
    auto glyphs = MakeGlyphs(Index);
    SetGlyph(glyphs.get());
    SetNumGlyphs(2);
    SetHint(ZKVDefaultHint(Index));
}

TZKVNavButton::~TZKVNavButton()
{
    repeat_.reset();
}

void TZKVNavButton::Paint()
{
    TSpeedButton::Paint();
    // The focus rectangle appears on only one button: the navigator's focused_ one, and only while
    // the navigator itself has focus. It is inset 3 pixels and moves 1 pixel with a pressed face.
    if (navigator_->Focused() && navigator_->FocusedButton() == index_) {
        RECT r{3, 3, Width() - 3, Height() - 3};
        if (State() == bsDown)
            OffsetRect(&r, 1, 1);
        DrawFocusRect(Canvas()->Handle(), &r);
    }
}

void TZKVNavButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Focus moves to this button before the base press handling runs.
    if (Button == mbLeft)
        navigator_->ButtonPressed(this);
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    // Only a left press on an enabled Prior or Next button starts repeating.
    if (Button != mbLeft || !Enabled() || !Repeats())
        return;
    // The timer is created on the first qualifying press and reused after that. It is disabled
    // before its handler is attached, so it cannot tick half set up.
    if (!repeat_) {
        repeat_ = std::make_unique<TZKVTimer32>(nullptr);
        repeat_->SetEnabled(false);
        repeat_->SetOnTimer(TNotifyEvent(this, &TZKVNavButton::RepeatTick));
    }
    // Every press starts again from the long first delay.
    repeat_->SetInterval(kFirstRepeat);
    repeat_->SetEnabled(true);
}

void TZKVNavButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Releasing any mouse button stops the repeat, whether or not repeat_ was ever created.
    if (repeat_)
        repeat_->SetEnabled(false);
    TSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TZKVNavButton::RepeatTick(TObject*)
{
    // After the first tick the timer runs at the short interval, so clicks come at 400, 500, 600
    // ms and so on after the press.
    repeat_->SetInterval(kNextRepeat);
    // A tick while the button is not shown pressed, for example when the mouse has been dragged
    // off it, clicks nothing but leaves the timer running.
    if (State() == bsDown && Enabled())
        Click();
    // A click that ran the dataset to its end disabled the button; it repeats no further.
    if (!Enabled())
        repeat_->SetEnabled(false);
}

// ---- TZKVNavDataLink ----------------------------------------------------------------------------------------
void TZKVNavDataLink::ActiveChanged()
{
    // Each data link notice is forwarded to the matching navigator method, which refreshes a
    // subset of the buttons.
    navigator_->ActiveChanged();
}
void TZKVNavDataLink::DataSetChanged()
{
    navigator_->DataChanged();
}
void TZKVNavDataLink::EditingChanged()
{
    navigator_->EditingChanged();
}

// ---- TZKVDBNavigator ----------------------------------------------------------------------------------------
TZKVDBNavigator::TZKVDBNavigator(TComponent* AOwner)
    : TCustomPanel(AOwner), link_(std::make_unique<TZKVNavDataLink>(this)), hints_(std::make_unique<TStringList>())
{
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    SetCaption("");
    // Ten buttons, one per TZKVNavigateBtn value. Each click handler captures its index and routes
    // to BtnClick.
    for (int i = 0; i < 10; ++i) {
        auto index = static_cast<TZKVNavigateBtn>(i);
        auto* b = new TZKVNavButton(this, index);
        b->SetParent(this);
        b->TControl::OnClick = TNotifyEvent([this, index](TObject*) { BtnClick(index); });
        buttons_[static_cast<size_t>(i)] = b;
    }
    // The hint handler is attached only after all ten buttons exist, because HintsChanged writes
    // to every button.
    hints_->OnChange = TNotifyEvent(this, &TZKVDBNavigator::HintsChanged);
    // With ten buttons visible, the 241 width is raised to at least 200 and then cut to a multiple
    // of ten: 241 / 10 * 10 = 240.
    SetBounds(Left(), Top(), 241, 25);
    ActiveChanged();
}

TZKVDBNavigator::~TZKVDBNavigator()
{
    // Teardown order: leave the background's client list, unlink the data source, then detach the
    // hints handler so the string list no longer calls into this navigator.
    Destroying();
    if (background_)
        background_->RemoveClient(this);
    link_->SetDataSource(nullptr);
    hints_->OnChange = nullptr;
}

void TZKVDBNavigator::Publish(TPublisher<TZKVDBNavigator>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .mouseEvents = false});
    p.Enum("Direction", &TZKVDBNavigator::Direction, &TZKVDBNavigator::SetDirection, kHorizontal);
    p.Component("Background", &TZKVDBNavigator::Background, &TZKVDBNavigator::SetBackground);
    p.Component("DataSource", &TZKVDBNavigator::DataSource, &TZKVDBNavigator::SetDataSource);
    p.Set("VisibleButtons", &TZKVDBNavigator::VisibleButtons, &TZKVDBNavigator::SetVisibleButtons, kAllNavButtons);
    p.Boolean("Flat", &TZKVDBNavigator::Flat, &TZKVDBNavigator::SetFlat, false);
    p.Strings("Hints", &TZKVDBNavigator::Hints);
    p.Boolean("ConfirmDelete", &TZKVDBNavigator::ConfirmDelete, &TZKVDBNavigator::SetConfirmDelete, true);
    p.Event("BeforeAction", &TZKVDBNavigator::BeforeAction);
    p.Event("OnClick", &TZKVDBNavigator::OnClick);
}

void TZKVDBNavigator::SetDirection(TZKVKind Value)
{
    if (Value == direction_)
        return;
    direction_ = Value;
    // At design time the width and height are swapped so the control turns, for example 240 x 25
    // to 25 x 240. At run time the size stays and only the layout changes.
    if (ComponentState().Contains(csDesigning))
        SetBounds(Left(), Top(), Height(), Width());
    LayoutButtons();
    Invalidate();
}

void TZKVDBNavigator::SetBackground(TZKVBackground* Value)
{
    // The early return keeps the navigator from being added twice to the same background's
    // clients.
    if (background_ == Value)
        return;
    if (background_)
        background_->RemoveClient(this);
    background_ = Value;
    if (background_)
        background_->AddClient(this);
    Invalidate();
}

void TZKVDBNavigator::Paint()
{
    if (background_)
        background_->PaintTo(Canvas()->Handle(), Width(), Height(), true);
    else
        TCustomPanel::Paint();
}

void TZKVDBNavigator::SetDataSource(TDataSource* Value)
{
    if (RelinkDataSource(this, link_.get(), Value))
        ActiveChanged();
}

void TZKVDBNavigator::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomPanel::Notification(AComponent, Operation);
    // Checking link_ avoids touching it if the notice arrives when the link does not exist.
    if (Operation == opRemove && link_ && AComponent == link_->DataSource())
        SetDataSource(nullptr);
    // The background is on its way out: it no longer keeps a list to leave.
    if (Operation == opRemove && AComponent == background_) {
        // The pointer is only cleared here. RemoveClient is not called on a background that is
        // being removed.
        background_ = nullptr;
        Invalidate();
    }
}

void TZKVDBNavigator::SetVisibleButtons(TNavButtonSet Value)
{
    visible_ = Value;
    // MoveFocus searches only toward higher indexes. If no later button is visible, focused_ keeps
    // its hidden value.
    if (!visible_.Contains(focused_))
        MoveFocus(1);
    LayoutButtons();
    Invalidate();
}

void TZKVDBNavigator::SetFlat(bool Value)
{
    flat_ = Value;
    // The style is applied to all ten buttons, hidden ones included, so showing one later needs no
    // extra step.
    for (TZKVNavButton* b : buttons_)
        b->SetFlat(Value);
}

void TZKVDBNavigator::HintsChanged(TObject*)
{
    SetNavHints(buttons_, hints_.get(), ZKVDefaultHint);
}

void TZKVDBNavigator::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The limits are skipped before the constructor has created the buttons and while loading;
    // Loaded calls SetBounds again afterwards.
    if (buttons_[0] && !ComponentState().Contains(csLoading)) {
        // At least the minimum button size along, and the minimum across.
        const int n = NavVisibleCount(visible_);
        const bool across = direction_ == kHorizontal;
        int& length = across ? AWidth : AHeight;
        int& breadth = across ? AHeight : AWidth;
        // For example, horizontal with 7 visible buttons and a request of 150 x 15: length stays
        // 150 (minimum 140), breadth rises to 18, and with no alignment the length becomes 150 / 7
        // * 7 = 147.
        length = std::max(length, n * (across ? 20 : 20));
        breadth = std::max(breadth, across ? 18 : 18);
        if (Align() == alNone)
            length = length / n * n;
    }
    TCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    LayoutButtons();
}

void TZKVDBNavigator::Loaded()
{
    TCustomPanel::Loaded();
    HintsChanged(this);
    // Calling SetBounds with the current size reapplies the minimums and the layout that were
    // skipped while loading.
    SetBounds(Left(), Top(), Width(), Height());
    ActiveChanged();
}

void TZKVDBNavigator::LayoutButtons()
{
    if (buttons_[0] == nullptr || ComponentState().Contains(csLoading))
        return;
    const bool across = direction_ == kHorizontal;
    const int length = across ? Width() : Height(), breadth = across ? Height() : Width();
    const std::array<int, 10> lengths = NavButtonLengths(visible_, length);
    int pos = 0;
    for (int i = 0; i < 10; ++i) {
        TZKVNavButton* b = buttons_[static_cast<size_t>(i)];
        const bool shown = visible_.Contains(static_cast<TZKVNavigateBtn>(i));
        // Shown buttons are packed from 0 in index order, each starting where the previous one
        // ended. Hidden buttons are parked at length + 1, just past the far edge, and do not
        // advance pos.
        const int at = shown ? pos : length + 1, size = lengths[static_cast<size_t>(i)];
        b->SetVisible(shown);
        if (across)
            b->SetBounds(at, 0, size, breadth);
        else
            b->SetBounds(0, at, breadth, size);
        if (shown)
            pos += size;
    }
}

void TZKVDBNavigator::SetEnabled(bool Value)
{
    TCustomPanel::SetEnabled(Value);
    ActiveChanged();
}

// The same state rules and click as the class library's navigator; this one has no ReadOnly.
void TZKVDBNavigator::ActiveChanged()
{
    // A change in activity refreshes all buttons. DataChanged refreshes only the move set and
    // EditingChanged only the edit set.
    UpdateNavButtons(this, buttons_, link_.get(), false, kAllNavButtons);
}

void TZKVDBNavigator::DataChanged()
{
    UpdateNavButtons(this, buttons_, link_.get(), false, kNavMoveButtons);
}

void TZKVDBNavigator::EditingChanged()
{
    UpdateNavButtons(this, buttons_, link_.get(), false, kNavEditButtons);
}

void TZKVDBNavigator::BtnClick(TZKVNavigateBtn Index)
{
    NavigatorClick(this, link_.get(), Index, confirmDelete_, BeforeAction, OnClick);
}

void TZKVDBNavigator::ButtonPressed(TZKVNavButton* Button)
{
    if (!TabStop() || !CanFocus())
        return;
    const TZKVNavigateBtn old = focused_;
    focused_ = Button->Index();
    // If the navigator already has focus, only the previous button needs repainting to erase its
    // rectangle. Otherwise SetFocus leads to DoEnter, which repaints the new focused button.
    if (!Focused())
        SetFocus();
    else if (old != focused_)
        buttons_[old]->Invalidate();
}

void TZKVDBNavigator::MoveFocus(int Step)
{
    // The search walks one index at a time in the Step direction, skips hidden buttons and stops
    // at either end without wrapping. For example, from Next (2) with Last hidden, Step 1 lands on
    // Insert if it is visible.
    for (int i = focused_ + Step; i >= 0 && i < 10; i += Step) {
        if (visible_.Contains(static_cast<TZKVNavigateBtn>(i))) {
            const TZKVNavigateBtn old = focused_;
            focused_ = static_cast<TZKVNavigateBtn>(i);
            buttons_[old]->Invalidate();
            buttons_[focused_]->Invalidate();
            return;
        }
    }
}

void TZKVDBNavigator::KeyDown(WORD& Key, TShiftState Shift)
{
    switch (Key) {
        // Space and the two arrow keys are handled here and not passed to the panel, whether the
        // buttons lie side by side or stacked.
        case VK_SPACE:
            if (buttons_[focused_]->Enabled())
                buttons_[focused_]->Click();
            break;
        case VK_LEFT:
            MoveFocus(-1);
            break;
        case VK_RIGHT:
            MoveFocus(1);
            break;
        default:
            TCustomPanel::KeyDown(Key, Shift);
            return;
    }
}

void TZKVDBNavigator::DoEnter()
{
    TCustomPanel::DoEnter();
    // The button's Paint draws the focus rectangle only while the navigator is focused, so
    // entering and leaving must repaint the focused button.
    buttons_[focused_]->Invalidate();
}

void TZKVDBNavigator::DoExit()
{
    TCustomPanel::DoExit();
    buttons_[focused_]->Invalidate();
}

void TZKVDBNavigator::Dispatch(TMessage& Message)
{
    // The reply asks the dialog manager to pass arrow keys to this control instead of using them
    // to move between controls. The base handler is not called for this message.
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomPanel::Dispatch(Message);
}
