// TDBNavigatorSinea: captions, button looks, the horizontal or vertical layout and replaceable actions.
#include "controls/misc/db_navigator_sinea.h"

#include <algorithm>

#include "controls/misc/misc_texts.h"
#include "platform/controls/controls_publish.h"

// Registers the navigator class, so form data can create it from its class name.
IMPLEMENT_CLASS(TDBNavigatorSinea)

extern const char kCaptionedNavigatorLinked;
// This definition gives other sources something to reference. Any source that takes its address
// pulls this file, and the class registration above, into the linked program.
const char kCaptionedNavigatorLinked = 1;

namespace {

// These minimums apply to every button. Along the axis they set a floor of n buttons times the
// minimum; across it they set a floor on the navigator's thickness.
constexpr int MinButtonWidth = 20;
constexpr int MinButtonHeight = 18;

} // namespace

// Worked example: horizontal, aligned, six buttons shown, 125 by 25. n is 6, along is 125, across
// is 25, size is 20 and rest is 5. Five buttons get 21 pixels and one gets 20, filling 125.
// Unaligned, along drops to 120 and rest is 0.
TNavigatorLayout LayoutNavigator(TNavigOrientation Orientation, bool Aligned, TNavButtonSet Visible, int Width,
                                 int Height)
{
    const bool vertical = Orientation == noVertical;
    int n = 0;
    // Counts the visible buttons among all ten.
    for (int i = 0; i < 10; ++i)
        n += Visible.Contains(static_cast<TNavigateBtn>(i)) ? 1 : 0;
    // With no visible button, n is held at 1. This avoids a division by zero below and leaves room
    // for one button.
    n = std::max(n, 1);
    // Along: the axis the buttons follow each other on.
    int along = vertical ? Height : Width;
    int across = vertical ? Width : Height;
    along = std::max(along, n * (vertical ? MinButtonHeight : MinButtonWidth));
    across = std::max(across, vertical ? MinButtonWidth : MinButtonHeight);
    const int size = along / n;
    if (!Aligned)
        along = n * size;
    const int rest = along - n * size;

    TNavigatorLayout l;
    l.Width = vertical ? across : along;
    l.Height = vertical ? along : across;
    // The counter spreads the rest pixels among the buttons. It starts at n/2 and loses rest per
    // visible button. Whenever it drops below zero, it gains n back and that button gets one extra
    // pixel, so exactly rest buttons grow.
    int counter = n / 2, pos = 0;
    for (int i = 0; i < 10; ++i) {
        int start, length = size;
        if (Visible.Contains(static_cast<TNavigateBtn>(i))) {
            if (rest != 0) {
                counter -= rest;
                if (counter < 0) {
                    counter += n;
                    ++length;
                }
            }
            start = pos;
            pos += length;
        } else {
            // A hidden button starts one pixel past the far edge, with the normal length. It lies
            // just outside the navigator.
            start = along + 1;
        }
        l.Buttons[static_cast<size_t>(i)] =
            vertical ? Rect(0, start, across, start + length) : Rect(start, 0, start + length, across);
    }
    return l;
}

TDBNavigatorSinea::TDBNavigatorSinea(TComponent* AOwner)
    : TDBNavigator(AOwner), captions_(std::make_unique<TStringList>())
{
    // Line i of the standard captions becomes the caption of button i.
    for (const char* caption : MiscTexts::NavigatorCaptions)
        captions_->Add(caption);
    // Any later edit of the caption list, including Assign from form data, recaptions the buttons
    // at once.
    captions_->OnChange = TNotifyEvent([this](TObject*) { ApplyCaptions(); });
    for (int i = 0; i < 10; ++i) {
        auto index = static_cast<TNavigateBtn>(i);
        // Every button's click goes through NavClick. NavClick decides between a replacement
        // handler and the standard action.
        Buttons(index)->TControl::OnClick = TNotifyEvent([this, index](TObject*) { NavClick(index); });
    }
    // Until this flag is set, SetBounds only passes the size through. It must be set before the
    // Layout calls below, or they would not arrange the buttons.
    ready_ = true;
    ApplyCaptions();
    ApplyButtonLook();
    SetVisibleButtons(kEditingNavButtons);
    Layout();
}

TDBNavigatorSinea::~TDBNavigatorSinea()
{
    // The handler captures this. Clearing it keeps list changes during teardown away from a
    // navigator that is going.
    captions_->OnChange = nullptr;
}

void TDBNavigatorSinea::ApplyCaptions()
{
    // Stops at ten buttons or the end of the list. Buttons beyond a short list keep their
    // captions, and extra lines are ignored.
    for (int i = 0; i < 10 && i < captions_->Count(); ++i)
        Buttons(static_cast<TNavigateBtn>(i))->SetCaption(captions_->Strings(i));
}

void TDBNavigatorSinea::ApplyButtonLook()
{
    // The look is applied to all ten buttons, hidden ones too, so a button shown later already
    // matches.
    for (int i = 0; i < 10; ++i) {
        TNavButton* b = Buttons(static_cast<TNavigateBtn>(i));
        b->SetLayout(buttonLayout_);
        b->SetMargin(buttonMargin_);
        b->SetSpacing(buttonSpacing_);
    }
}

void TDBNavigatorSinea::SetButtonLayout(TButtonLayout Value)
{
    buttonLayout_ = Value;
    ApplyButtonLook();
}

void TDBNavigatorSinea::SetButtonMargin(int Value)
{
    buttonMargin_ = Value;
    ApplyButtonLook();
}

void TDBNavigatorSinea::SetButtonSpacing(int Value)
{
    buttonSpacing_ = Value;
    ApplyButtonLook();
}

void TDBNavigatorSinea::SetNavigOrientation(TNavigOrientation Value)
{
    // An unchanged orientation skips the relayout.
    if (orientation_ == Value)
        return;
    orientation_ = Value;
    Layout();
}

void TDBNavigatorSinea::SetVisibleButtons(TNavButtonSet Value)
{
    TDBNavigator::SetVisibleButtons(Value);
    Layout();
}

// ---- layout ----

void TDBNavigatorSinea::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // In three cases the size passes through without a layout. First, during construction before
    // ready_. Second, inside this method's own panel resize, through laying_. Third, while form
    // data loads, since Loaded lays out afterwards.
    if (!ready_ || laying_ || ComponentState().Contains(csLoading)) {
        TCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
        return;
    }
    // An aligned navigator fills the size it is given. Otherwise it shrinks to whole buttons. The
    // result can also be larger than asked, because of the minimums.
    TNavigatorLayout l = LayoutNavigator(orientation_, Align() != alNone, VisibleButtons(), AWidth, AHeight);
    laying_ = true;
    // Clears laying_ on every way out of this method, including an exception.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{laying_};
    TCustomPanel::SetBounds(ALeft, ATop, l.Width, l.Height);
    for (int i = 0; i < 10; ++i) {
        auto index = static_cast<TNavigateBtn>(i);
        TNavButton* b = Buttons(index);
        b->SetVisible(VisibleButtons().Contains(index));
        b->SetBoundsRect(l.Buttons[static_cast<size_t>(i)]);
    }
}

void TDBNavigatorSinea::Layout()
{
    // Re-runs the layout for the current bounds after a change of orientation, button set or
    // state.
    SetBounds(Left(), Top(), Width(), Height());
}

void TDBNavigatorSinea::Resize()
{
    TCustomPanel::Resize();
    // Resizes caused by the SetBounds above are skipped. Others, such as those from the parent's
    // alignment, lay the buttons out again.
    if (!laying_)
        Layout();
}

void TDBNavigatorSinea::Loaded()
{
    TDBNavigator::Loaded();
    // Captions and layout are reapplied here because loading skipped the layout in SetBounds.
    ApplyCaptions();
    Layout();
}

// ---- clicks ----

TNotifyEvent* TDBNavigatorSinea::Replacement(TNavigateBtn Index)
{
    // Only the six editing buttons can be replaced. The navigation buttons return null and always
    // do their standard action.
    switch (Index) {
        case nbInsert:
            return &OnClickInsert;
        case nbDelete:
            return &OnClickDelete;
        case nbEdit:
            return &OnClickEdit;
        case nbPost:
            return &OnClickPost;
        case nbCancel:
            return &OnClickCancel;
        case nbRefresh:
            return &OnClickRefresh;
        default:
            return nullptr;
    }
}

void TDBNavigatorSinea::NavClick(TNavigateBtn Index)
{
    TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    TNotifyEvent* handler = Replacement(Index);
    // The replacement runs only under four conditions: a dataset that is not inactive, no
    // designer, a handler and an assigned one. Otherwise, for example with a closed dataset, the
    // standard action runs even when a handler is set.
    if (ds && ds->State() != dsInactive && !ComponentState().Contains(csDesigning) && handler && *handler) {
        (*handler)(this);
        return;
    }
    BtnClick(Index);
}

// ---- form data ----

void TDBNavigatorSinea::Publish(TPublisher<TDBNavigatorSinea>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .mouseEvents = false});
    p.Boolean("ConfirmDelete", &TDBNavigatorSinea::ConfirmDelete, &TDBNavigatorSinea::SetConfirmDelete, true);
    p.Component("DataSource", &TDBNavigatorSinea::DataSource, &TDBNavigatorSinea::SetDataSource);
    p.Boolean("Flat", &TDBNavigatorSinea::Flat, &TDBNavigatorSinea::SetFlat, false);
    p.Strings("Hints", &TDBNavigatorSinea::Hints);
    // This default matches the set the constructor applies, so an unchanged set is not written to
    // form data.
    p.Set("VisibleButtons", &TDBNavigatorSinea::VisibleButtons, &TDBNavigatorSinea::SetVisibleButtons,
          kEditingNavButtons);
    p.Strings("Captions", &TDBNavigatorSinea::Captions);
    p.Enum("ButtonLayout", &TDBNavigatorSinea::ButtonLayout, &TDBNavigatorSinea::SetButtonLayout, blGlyphLeft);
    p.Integer("ButtonMargin", &TDBNavigatorSinea::ButtonMargin, &TDBNavigatorSinea::SetButtonMargin, 4);
    p.Integer("ButtonSpacing", &TDBNavigatorSinea::ButtonSpacing, &TDBNavigatorSinea::SetButtonSpacing, -1);
    p.Enum("NavigOrientation", &TDBNavigatorSinea::NavigOrientation, &TDBNavigatorSinea::SetNavigOrientation,
           noHorizontal);
    PUBLISH_CONTROL_EVENT(TDBNavigatorSinea, BeforeAction);
    PUBLISH_CONTROL_EVENT(TDBNavigatorSinea, OnClick);
    p.Event("OnClickInsert", &TDBNavigatorSinea::OnClickInsert);
    p.Event("OnClickDelete", &TDBNavigatorSinea::OnClickDelete);
    p.Event("OnClickEdit", &TDBNavigatorSinea::OnClickEdit);
    p.Event("OnClickPost", &TDBNavigatorSinea::OnClickPost);
    p.Event("OnClickCancel", &TDBNavigatorSinea::OnClickCancel);
    p.Event("OnClickRefresh", &TDBNavigatorSinea::OnClickRefresh);
}
