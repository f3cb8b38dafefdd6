// TDCCalendar, its drop list TPopupSelector and the list's scroll bar TDCMSelScrollBar.
#include "controls/misc/calendar.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/controls_publish.h"
#include "platform/controls/mouse_hook.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/strings.h"

// Implements a month calendar with a drop-down list of months. TDCCalendar holds the chosen date
// in date_, and anchor_ marks the other end of a multi-day selection. It lays out eight rows
// (title, day names and six weeks) and repaints only the rows whose selection or focus changed.
// Keys and the mouse move the date through SetDate, which marks the old days for repaint and calls
// DateChanged to update the focus, the anchor and OnChange. A click on the title, or F2, opens
// TPopupSelector, a seven-row month list centred on the title; its scroll bar is reset to the
// middle after every event, turning thumb drags into timed month steps, and a thread mouse hook
// closes the list on clicks elsewhere. Accepting the list moves the calendar to the listed month,
// with the day capped to that month's length.
IMPLEMENT_CLASS(TDCMSelScrollBar)
IMPLEMENT_CLASS(TPopupSelector)
IMPLEMENT_CLASS(TDCCalendar)

using namespace CalendarDates;

namespace {

// The calendar whose list is open: one in the process, as there is one thread mouse hook.
TDCCalendar* gOpenCalendar = nullptr;

// Rounds towards minus infinity, unlike /. FloorDiv(-1, 7) is -1, so day numbers before the first
// fall into the row above. b must be positive.
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Overlap test with half-open edges, so rectangles that only touch do not meet.
bool Meets(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Text centred in R; Back clNone draws it transparently.
void CenterText(TCanvas* C, const TRect& R, const std::string& Text, TColor TextColor, TColor Back)
{
    C->Font()->SetColor(TextColor);
    if (Back == clNone) {
        C->Brush()->SetStyle(bsClear);
    } else {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Back);
    }
    const TSize size = C->TextExtent(Text);
    C->TextRect(R, R.Left + (R.Width() - size.cx) / 2, R.Top + (R.Height() - size.cy) / 2, Text);
    // Leaves the brush solid, so later fills do not inherit bsClear.
    C->Brush()->SetStyle(bsSolid);
}

void Fill(TCanvas* C, const TRect& R, TColor Color)
{
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->FillRect(R);
}

void Line(TCanvas* C, int X1, int Y1, int X2, int Y2, TColor Color)
{
    C->Pen()->SetColor(Color);
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

// Top and left in one colour, bottom and right in the other.
void Edge(TCanvas* C, const TRect& R, TColor TopLeft, TColor BottomRight)
{
    Line(C, R.Left, R.Bottom - 1, R.Left, R.Top, TopLeft);
    Line(C, R.Left, R.Top, R.Right - 1, R.Top, TopLeft);
    Line(C, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1, BottomRight);
    // The bottom line runs to Left - 1 because LineTo stops short of its end point, so the
    // bottom-left pixel is drawn too.
    Line(C, R.Right - 1, R.Bottom - 1, R.Left - 1, R.Bottom - 1, BottomRight);
}

// The size of Text in Font on the screen.
TSize ScreenTextSize(TFont* Font, const std::string& Text)
{
    // Measured on the screen DC, which exists even before a control has a window. The old font is
    // selected back before the DC is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font->Handle());
    const std::wstring w = Utf8ToUtf16(Text);
    SIZE size{};
    GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {size.cx, size.cy};
}

std::string MonthTitle(int Year, int Month, bool Short)
{
    const auto& names = Short ? FormatSettings.ShortMonthNames : FormatSettings.LongMonthNames;
    // Month is 1-based, while names is indexed from 0.
    return names[static_cast<size_t>(Month - 1)] + " " + std::to_string(Year);
}

} // namespace

// ---- TDCMSelScrollBar --------------------------------------------------------------------------------------

TDCMSelScrollBar::TDCMSelScrollBar(TPopupSelector* List) : TScrollBar(List), list_(List)
{
    SetKind(sbVertical);
    SetTabStop(false);
    // Position 3 of the range 0..6 is the middle. Scroll resets to it after every event, so while
    // tracking, the thumb's distance from the middle chooses the step size.
    SetParams(3, 0, 6);
    SetSmallChange(1);
    SetLargeChange(2);
}

void TDCMSelScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos)
{
    TScrollBar::Scroll(ScrollCode, ScrollPos);
    list_->ScrollBy(ScrollCode, ScrollPos);
    // Reset after the list has seen the position, so every click and drag starts again from the
    // middle.
    ScrollPos = 3;
}

// ---- TPopupSelector ----------------------------------------------------------------------------------------

TPopupSelector::TPopupSelector(TDCCalendar* Calendar) : TNoActivatePopup(Calendar), calendar_(Calendar)
{
    controlStyle_ += TControlStyle{csOpaque};
    scrollBar_ = new TDCMSelScrollBar(this);
    scrollBar_->SetParent(this);
    scrollBar_->SetAlign(alRight);
    timer_ = new TTimer(this);
    timer_->SetEnabled(false);
    timer_->SetOnTimer(TNotifyEvent(this, &TPopupSelector::TimerTick));
    SetBounds(1000, 1000, 100, 100);
}

TPopupSelector::~TPopupSelector() = default;

void TPopupSelector::SetListDate(const TCalendarDate& Value)
{
    date_ = Value;
    RepaintItems();
}

void TPopupSelector::StepMonths(int Delta)
{
    // A step that would leave the supported years stops at the first or the last month instead,
    // with the day capped at 31.
    if (auto moved = Shifted(date_, dpMonth, Delta))
        date_ = *moved;
    else
        date_ = Delta < 0 ? TCalendarDate{MinYear, 1, std::min(date_.Day, 31)}
                          : TCalendarDate{MaxYear, 12, std::min(date_.Day, 31)};
    RepaintItems();
}

void TPopupSelector::StepByKey(WORD Key)
{
    // Up and Down move one month, Page Up and Page Down four; any other key does nothing.
    switch (Key) {
        case VK_UP:
            StepMonths(-1);
            break;
        case VK_DOWN:
            StepMonths(1);
            break;
        case VK_PRIOR:
            StepMonths(-4);
            break;
        case VK_NEXT:
            StepMonths(4);
            break;
    }
}

void TPopupSelector::Measure()
{
    // Takes the calendar's font and colour, then sizes itself to seven items plus the scroll bar.
    Font()->Assign(calendar_->Font());
    SetColor(calendar_->Color());
    // The widest month: September is not the longest name in every language.
    TSize size;
    for (const std::string& name : FormatSettings.LongMonthNames) {
        // " 2000" stands in for the four-digit year that titles carry.
        const TSize s = ScreenTextSize(Font(), name + " 2000");
        size = {std::max(size.cx, s.cx), std::max(size.cy, s.cy)};
    }
    // Each item is the widest title plus a horizontal and a vertical margin.
    itemWidth_ = size.cx + 16;
    itemHeight_ = size.cy + 4;
    // The thin border lies outside the items.
    const int border = 2 * GetSystemMetrics(SM_CXBORDER);
    // Seven rows: three months before, the middle one and three after.
    SetBounds(Left(), Top(), itemWidth_ + GetSystemMetrics(SM_CXVSCROLL) + border, 7 * itemHeight_ + border);
}

unsigned TPopupSelector::TimedInterval() const
{
    // Larger steps tick faster: 12 months every 100 ms, 4 every 150 ms, and 1 every 200 ms.
    switch (std::abs(timedStep_)) {
        case 12:
            return 100;
        case 4:
            return 150;
        default:
            return 200;
    }
}

void TPopupSelector::ScrollBy(TScrollCode Code, int Position)
{
    // Line and page clicks step at once. Dragging the thumb sets a repeating step that depends on
    // how far the thumb is from the middle.
    switch (Code) {
        case scLineUp:
            StepMonths(-1);
            break;
        case scLineDown:
            StepMonths(1);
            break;
        case scPageUp:
            StepMonths(-4);
            break;
        case scPageDown:
            StepMonths(4);
            break;
        case scTrack: {
            // Maps the position 0..6 to a step. A thumb dragged to 1 gives -4, four months back
            // per tick every 150 ms. At 3 the step is 0 and the timer stays off.
            static constexpr int steps[7] = {-12, -4, -1, 0, 1, 4, 12};
            timedStep_ = steps[std::clamp(Position, 0, 6)];
            timer_->SetEnabled(false);
            if (timedStep_ != 0) {
                timer_->SetInterval(TimedInterval());
                timer_->SetEnabled(true);
            }
            break;
        }
        case scPosition:
        case scEndScroll:
            // Letting go of the thumb stops the repetition.
            timedStep_ = 0;
            timer_->SetEnabled(false);
            break;
        default:
            break;
    }
}

void TPopupSelector::TimerTick(TObject*)
{
    if (timedStep_ != 0)
        StepMonths(timedStep_);
}

void TPopupSelector::RepaintItems()
{
    Invalidate();
}

void TPopupSelector::DoSelect(bool Accept)
{
    // Timed scrolling stops before the owner is told, so the list does not keep stepping after it
    // closes.
    timedStep_ = 0;
    timer_->SetEnabled(false);
    if (OnSelect)
        OnSelect(this, Accept);
}

bool TPopupSelector::InItems(int X, int Y) const
{
    // Only the seven item rows count; the scroll bar and any strip below the rows are outside. A
    // zero itemHeight_ leaves no item area.
    return itemHeight_ > 0 && X >= 0 && X < itemWidth_ && Y >= 0 && Y < 7 * itemHeight_;
}

void TPopupSelector::Paint()
{
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    // Row 3 shows date_ in the selection colours. Rows whose month lies outside the supported
    // range stay blank.
    for (int i = 0; i < 7; ++i) {
        const TRect r = Rect(0, i * itemHeight_, itemWidth_, (i + 1) * itemHeight_);
        std::string text;
        if (auto month = Shifted(date_, dpMonth, i - 3))
            text = MonthTitle(month->Year, month->Month, false);
        if (i == 3)
            CenterText(c, r, text, calendar_->SelFontColor(), calendar_->SelBackColor());
        else
            CenterText(c, r, text, calendar_->Font()->Color(), calendar_->Color());
    }
    // Any height left below the seven rows is filled here, because background erasing is switched
    // off.
    const TRect below = Rect(0, 7 * itemHeight_, itemWidth_, ClientHeight());
    if (below.Height() > 0)
        Fill(c, below, calendar_->Color());
}

void TPopupSelector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TNoActivatePopup::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    // Clicks beside the items go on to the calendar in its own coordinates, and there, with the
    // list open, a click closes the list.
    if (!InItems(X, Y)) {
        const TPoint p = calendar_->ScreenToClient(ClientToScreen(Point(X, Y)));
        calendar_->MouseDown(Button, Shift, p.X, p.Y);
        return;
    }
    // The clicked month becomes the middle row, which comes to lie under the cursor.
    const int offset = std::clamp(Y / itemHeight_ - 3, -3, 3);
    if (offset == 0)
        return;
    POINT cursor{};
    if (GetCursorPos(&cursor))
        SetCursorPos(cursor.x, cursor.y - offset * itemHeight_);
    StepMonths(offset);
}

void TPopupSelector::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TNoActivatePopup::MouseUp(Button, Shift, X, Y);
    // Releasing the left button on an item accepts the middle month, and releasing elsewhere
    // cancels. This happens only while the list is popped up.
    if (Button == mbLeft && PoppedUp())
        DoSelect(InItems(X, Y));
}

void TPopupSelector::Dispatch(TMessage& Message)
{
    // Erasing is skipped because Paint covers the client area, and WM_GETDLGCODE asks for the
    // arrow keys.
    switch (Message.Msg) {
        case WM_ERASEBKGND:
            Message.Result = 1;
            return;
        case WM_GETDLGCODE:
            Message.Result = DLGC_WANTARROWS;
            return;
    }
    TNoActivatePopup::Dispatch(Message);
}

// ---- TDCCalendar -------------------------------------------------------------------------------------------

TDCCalendar::TDCCalendar(TComponent* AOwner)
    : TCustomControl(AOwner), colors_{clHighlightText, clHighlight, clWindowText, clBtnFace, clGrayText, clMaroon}
{
    controlStyle_ += TControlStyle{csOpaque};
    color_ = clWindow;
    SetTabStop(true);
    // Starts on the date part of the current time. If FromDateTime rejects it, the calendar falls
    // back to 1 January 2000.
    date_ = previousDate_ = anchor_ = DateOf(::Date());
    if (!FromDateTime(date_))
        date_ = previousDate_ = anchor_ = EncodeDate(2000, 1, 1);
    const TCalendarDate today = Current();
    UpdateWeekRows();
    focusDay_ = today.Day;
    // With monthChanged_ set, the first date change repaints the whole control instead of single
    // rows.
    monthChanged_ = true;
    popup_ = new TPopupSelector(this);
    popup_->OnSelect = TPopupSelectEvent(this, &TDCCalendar::PopupSelected);
    popup_->Measure();
    // SetBounds runs Measure, which replaces the 100 x 100 size when AutoSize is on.
    SetBounds(left_, top_, 100, 100);
}

TDCCalendar::~TDCCalendar()
{
    // A list left open would leave the hook calling a freed calendar.
    if (popupShown_) {
        popupShown_ = false;
        TThreadMouseHook::Remove(this);
        popup_->HidePopup();
    }
    if (gOpenCalendar == this)
        gOpenCalendar = nullptr;
    // Cleared so the list no longer calls back into this calendar.
    popup_->OnSelect = nullptr;
}

TCalendarDate TDCCalendar::Current() const
{
    // date_ only ever holds a date of the years 1..9999.
    return FromDateTime(date_).value_or(TCalendarDate{});
}

int TDCCalendar::GetPart(TDatePart Part) const
{
    const TCalendarDate d = Current();
    // Any part other than year or month returns the day.
    return Part == dpYear ? d.Year : Part == dpMonth ? d.Month : d.Day;
}

void TDCCalendar::SetPart(TDatePart Part, int Value)
{
    // A value that gives no valid date is ignored.
    if (auto d = WithPart(Current(), Part, Value))
        SetDate(ToDateTime(*d));
}

bool TDCCalendar::ShiftDate(TDatePart Part, int Delta)
{
    // Returns false and changes nothing when the shift would leave the supported range; KeyDown
    // beeps on that.
    auto d = Shifted(Current(), Part, Delta);
    if (!d)
        return false;
    SetDate(ToDateTime(*d));
    return true;
}

void TDCCalendar::SetDate(TDateTime Value)
{
    const auto d = FromDateTime(Value);
    if (!d)
        return;
    // Value is rebuilt from the calendar date it converts to, and an unchanged result does
    // nothing.
    Value = ToDateTime(*d);
    if (Value == date_)
        return;
    TDateTime oldLow, oldHigh;
    // Taken before date_ changes, because the bounds depend on date_.
    GetSelectionBound(oldLow, oldHigh);
    const TCalendarDate old = Current();
    previousDate_ = date_;
    if (old.Year != d->Year || old.Month != d->Month)
        monthChanged_ = true;
    const int oldFocus = focusDay_;
    date_ = Value;
    // A move within the month redraws only the old selection's rows and the old focus cell, and
    // DateChanged adds the new ones. A month change repaints everything in DateChanged.
    if (!monthChanged_) {
        // The old selection and focus frame, in the shown month's day numbers.
        const TDateTime first = EncodeDate(old.Year, old.Month, 1);
        InvalidateDays(static_cast<int>(oldLow - first) + 1, static_cast<int>(oldHigh - first) + 1);
        InvalidateDays(oldFocus, oldFocus);
    }
    DateChanged();
}

void TDCCalendar::UpdateWeekRows()
{
    const TCalendarDate d = Current();
    // The grid column of day 1 and the first week number depend only on the month and the first
    // weekday, so they are recomputed whenever either changes.
    firstColumn_ = CalendarDates::FirstColumn(d.Year, d.Month, firstDayOfWeek_);
    firstWeek_ = CalendarDates::FirstWeek(d.Year, d.Month, firstDayOfWeek_);
}

int TDCCalendar::WeekOffset(TDateTime Value) const
{
    // Column of Value in its row, 0..6. With firstDayOfWeek_ 2, a day whose DayOfWeek is 1 sits in
    // column 6.
    return (DayOfWeek(Value) - firstDayOfWeek_ + 7) % 7;
}

void TDCCalendar::SetFirstDayOfWeek(int Value)
{
    // Out-of-range values are clamped to 1..7, not rejected.
    Value = std::clamp(Value, 1, 7);
    if (Value == firstDayOfWeek_)
        return;
    firstDayOfWeek_ = Value;
    UpdateWeekRows();
    Invalidate();
}

int TDCCalendar::LocaleFirstDayOfWeek()
{
    // The locale counts 0 = Monday .. 6 = Sunday.
    wchar_t value[4] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, value, 4) == 0 || value[0] < L'0' ||
        value[0] > L'6')
        return 2;
    // Converts to the 1..7 numbering of firstDayOfWeek_: locale 0 gives (0 + 1) % 7 + 1 = 2, and
    // locale 6 gives 1. A failed or unexpected reply gives 2, the same as locale 0.
    return (value[0] - L'0' + 1) % 7 + 1;
}

void TDCCalendar::DateChanged()
{
    // An extension by Shift keeps anchor_, so the selection runs from the anchor to the new date.
    // Any other change collapses the selection onto date_.
    if (!extendingByShift_)
        anchor_ = date_;
    const TCalendarDate d = Current();
    focusDay_ = d.Day;
    // A new month needs the whole control redrawn: title, rows and week numbers.
    if (monthChanged_) {
        UpdateWeekRows();
        monthChanged_ = false;
        Invalidate();
    } else {
        InvalidateSelection();
    }
    Change();
}

void TDCCalendar::Change()
{
    if (OnChange)
        OnChange(this, date_);
}

void TDCCalendar::SetColorIndex(int Index, TColor Value)
{
    // Index is 1-based into colors_.
    if (colors_[Index - 1] == Value)
        return;
    colors_[Index - 1] = Value;
    Invalidate();
}

void TDCCalendar::SetOptions(TCaOptions Value)
{
    if (Value == options_)
        return;
    // Showing or hiding week numbers changes the column count, so the cells are measured again.
    const bool remeasure = Value.Contains(caShowWeekNum) != options_.Contains(caShowWeekNum);
    options_ = Value;
    if (remeasure)
        SetBounds(left_, top_, width_, height_);
    Invalidate();
}

void TDCCalendar::SetSelectType(TCaSelectType Value)
{
    if (Value == selectType_)
        return;
    // Invalidated before and after the change, because the old and the new selection may cover
    // different days.
    InvalidateSelection();
    selectType_ = Value;
    InvalidateSelection();
}

void TDCCalendar::SetAutoSize(bool Value)
{
    if (Value == autoSize_)
        return;
    autoSize_ = Value;
    SetBounds(left_, top_, width_, height_);
}

void TDCCalendar::SetMultiSelect(bool Value)
{
    if (Value == multiSelect_)
        return;
    InvalidateSelection();
    multiSelect_ = Value;
    // Leaving multi-select collapses any range onto date_.
    if (!multiSelect_)
        anchor_ = date_;
    InvalidateSelection();
}

// ---- geometry ----

void TDCCalendar::Measure(int& AWidth, int& AHeight)
{
    const int b = BorderWidth();
    const int columns = 7 + WeekColumns();
    // With AutoSize, the cells fit the font and the control takes their size. Without it, the
    // given size is shared among the cells, and Paint fills the leftover strips. The eight rows
    // are the title, the day names and six weeks.
    if (autoSize_) {
        const TSize size = ScreenTextSize(Font(), FormatSettings.ShortDayNames[3]);
        cellWidth_ = size.cx + 8;
        cellHeight_ = size.cy + 4;
        AWidth = columns * cellWidth_ + 2 * b;
        AHeight = 8 * cellHeight_ + 2 * b;
    } else {
        cellWidth_ = std::max(0, (AWidth - 2 * b) / columns);
        cellHeight_ = std::max(0, (AHeight - 2 * b) / 8);
    }
}

void TDCCalendar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Every resize goes through Measure, which may change the width and height before they are
    // applied.
    Measure(AWidth, AHeight);
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

TRect TDCCalendar::CellRect(int Column, int Row) const
{
    // Column -1 is the week-number column when it is shown. Row 0 is the title, row 1 the day
    // names, rows 2..7 the weeks.
    return Bounds((Column + WeekColumns()) * cellWidth_ + BorderWidth(), Row * cellHeight_ + BorderWidth(), cellWidth_,
                  cellHeight_);
}

TRect TDCCalendar::DayRect(int DayNumber) const
{
    // Day numbers may fall below 1 or past the month's end for neighbouring days. With
    // firstColumn_ 3, day 1 sits in column 3 of row 2, and day 30 gives n = 32, that is column 4
    // of row 6.
    const int n = firstColumn_ + DayNumber - 1;
    return CellRect(((n % 7) + 7) % 7, FloorDiv(n, 7) + 2);
}

TRect TDCCalendar::TitleRect() const
{
    const int b = BorderWidth();
    return Rect(b, b, width_ - b, b + cellHeight_);
}

int TDCCalendar::DayAtPoint(int X, int Y) const
{
    if (cellWidth_ <= 0 || cellHeight_ <= 0)
        return NoFocusDay;
    const int column = FloorDiv(X - BorderWidth(), cellWidth_) - WeekColumns();
    const int row = FloorDiv(Y - BorderWidth(), cellHeight_);
    // The week-number column holds no days.
    if (column < 0 || column > 6 || row < 2 || row > 7)
        return NoFocusDay;
    // The inverse of DayRect: with firstColumn_ 3, column 0 of row 2 is day -2.
    return column + (row - 2) * 7 - firstColumn_ + 1;
}

std::optional<TCalendarDate> TDCCalendar::DayNumberDate(int DayNumber) const
{
    const TCalendarDate d = Current();
    // Works outside the month too, where day 0 is the previous month's last day. Empty when the
    // result is outside the supported range.
    return Shifted({d.Year, d.Month, 1}, dpDay, DayNumber - 1);
}

bool TDCCalendar::DayShown(int DayNumber) const
{
    if (DayNumber == NoFocusDay)
        return false;
    const TCalendarDate d = Current();
    // Days of the neighbouring months count only when the matching option shows them.
    if (DayNumber < 1)
        return options_.Contains(caShowPrevMonth);
    if (DayNumber > MonthDays(d.Year, d.Month))
        return options_.Contains(caShowNextMonth);
    return true;
}

// ---- selection ----

void TDCCalendar::GetSelectionBound(TDateTime& Low, TDateTime& High) const
{
    // Without multi-select, the selection depends on date_ alone: the day itself, its row, or that
    // row's five working days.
    if (!multiSelect_) {
        const TDateTime weekStart = date_ - WeekOffset(date_);
        switch (selectType_) {
            case stOneDay:
                Low = High = date_;
                return;
            case stWeek:
                Low = weekStart;
                High = Low + 6;
                return;
            case stWorkWeek:
                // (9 - firstDayOfWeek_) % 7 is the Monday's column: 0 for firstDayOfWeek_ 2 and 1
                // for firstDayOfWeek_ 1.
                Low = weekStart + (9 - firstDayOfWeek_) % 7; // the row's Monday
                High = Low + 4;
                return;
        }
    }
    // With multi-select the range runs from anchor_ to date_, in either order.
    Low = std::min(anchor_, date_);
    High = std::max(anchor_, date_);
    // During a drag, the focus cell may lie beyond date_ on the side away from anchor_, and the
    // range stretches to reach it.
    if (extending_ && focusDay_ != NoFocusDay) {
        const TCalendarDate d = Current();
        const TDateTime focus = EncodeDate(d.Year, d.Month, 1) + focusDay_ - 1;
        if (date_ >= anchor_ && focus > High)
            High = focus;
        if (date_ <= anchor_ && focus < Low)
            Low = focus;
    }
    // Then the range widens to whole rows, or runs from the Monday of its first row to the Friday
    // of its last row.
    switch (selectType_) {
        case stOneDay:
            break;
        case stWeek:
            Low -= WeekOffset(Low);
            High += 6 - WeekOffset(High);
            break;
        case stWorkWeek: {
            const int monday = (9 - firstDayOfWeek_) % 7;
            Low = Low - WeekOffset(Low) + monday;
            High = High - WeekOffset(High) + monday + 4;
            break;
        }
    }
}

bool TDCCalendar::IsSelected(TDateTime Value) const
{
    TDateTime low, high;
    GetSelectionBound(low, high);
    return Value >= low && Value <= high;
}

void TDCCalendar::InvalidateDays(int From, int To)
{
    if (!HandleAllocated() || From > To)
        return;
    // Only the day numbers the grid shows; whole rows, which covers the neighbours an elliptic end depends on.
    From = std::max(From, 1 - firstColumn_);
    To = std::min(To, 42 - firstColumn_);
    if (From > To)
        return;
    const TRect first = DayRect(From), last = DayRect(To);
    // Spans the full width between the borders, so the week-number column is redrawn too.
    const RECT r{BorderWidth(), first.Top, width_ - BorderWidth(), last.Bottom};
    InvalidateRect(WindowHandle(), &r, FALSE);
}

void TDCCalendar::InvalidateSelection()
{
    TDateTime low, high;
    GetSelectionBound(low, high);
    const TCalendarDate d = Current();
    const TDateTime first = EncodeDate(d.Year, d.Month, 1);
    // Compared as doubles: a selection can lie far from the shown month.
    const double from = std::clamp(low - first + 1, -100.0, 100.0), to = std::clamp(high - first + 1, -100.0, 100.0);
    InvalidateDays(static_cast<int>(from), static_cast<int>(to));
    InvalidateFocusCell();
}

void TDCCalendar::InvalidateFocusCell()
{
    if (focusDay_ != NoFocusDay)
        InvalidateDays(focusDay_, focusDay_);
}

// ---- painting ----

void TDCCalendar::DrawDay(TCanvas* C, int DayNumber, const std::string& Text, TColor TextColor, TDateTime Value)
{
    const TRect r = DayRect(DayNumber);
    if (!IsSelected(Value)) {
        CenterText(C, r, Text, TextColor, Color());
    } else {
        // A selected day is drawn as an end cap only in elliptic mode and only when a neighbour is
        // unselected. A lone day gets the ellipse with no half cells.
        const bool before = IsSelected(Value - 1), after = IsSelected(Value + 1);
        if (!options_.Contains(caUseEllipticSelection) || (before && after)) {
            CenterText(C, r, Text, SelFontColor(), SelBackColor());
        } else {
            // An end of the run: a round cap, joined by a half cell to the selected neighbour.
            Fill(C, r, Color());
            const int middle = r.Left + r.Width() / 2;
            if (before)
                Fill(C, Rect(r.Left, r.Top, middle, r.Bottom), SelBackColor());
            if (after)
                Fill(C, Rect(middle, r.Top, r.Right, r.Bottom), SelBackColor());
            C->Brush()->SetColor(SelBackColor());
            C->Pen()->SetColor(SelBackColor());
            C->Ellipse(r);
            CenterText(C, r, Text, SelFontColor(), clNone);
        }
    }
    if (focused_ && options_.Contains(caDrawFocus) && DayNumber == focusDay_) {
        // A dotted frame: every second pixel of the cell's edge.
        const TColor ink = Font()->Color();
        // The counter keeps running around the corners, so the dots alternate without a break.
        int i = 0;
        auto dot = [&](int x, int y) { C->SetPixel(x, y, (i++ % 2) ? Color() : ink); };
        for (int x = r.Left; x < r.Right - 1; ++x)
            dot(x, r.Top);
        for (int y = r.Top; y < r.Bottom - 1; ++y)
            dot(r.Right - 1, y);
        for (int x = r.Right - 1; x > r.Left; --x)
            dot(x, r.Bottom - 1);
        for (int y = r.Bottom - 1; y > r.Top; --y)
            dot(r.Left, y);
    }
}

void TDCCalendar::Paint()
{
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    // Each part is drawn only where it meets the clip rectangle, which keeps the row-wise
    // invalidations cheap.
    const TRect clip = c->ClipRect();
    const int b = BorderWidth();
    const TCalendarDate d = Current();
    const int length = MonthDays(d.Year, d.Month);
    const TDateTime first = EncodeDate(d.Year, d.Month, 1);
    const TColor ink = Font()->Color();

    // The border is BorderWidth pixels deep, with one sunken edge per pixel.
    for (int i = 0; i < b; ++i)
        Edge(c, Rect(i, i, width_ - i, height_ - i), clBtnShadow, clBtnHighlight);

    const TRect title = TitleRect();
    if (Meets(title, clip)) {
        CenterText(c, title, MonthTitle(d.Year, d.Month, options_.Contains(caUseShortTitle)), TitleFontColor(),
                   TitleBackColor());
        Edge(c, title, clBtnHighlight, clBtnShadow);
    }

    const int k = WeekColumns();
    const TRect names = Rect(b, CellRect(0, 1).Top, width_ - b, CellRect(0, 2).Top);
    if (Meets(names, clip)) {
        if (k)
            Fill(c, CellRect(-1, 1), Color());
        for (int column = 0; column < 7; ++column)
            CenterText(c, CellRect(column, 1),
                       FormatSettings.ShortDayNames[static_cast<size_t>((column + firstDayOfWeek_ - 1) % 7)], ink,
                       Color());
        Fill(c, Rect(CellRect(6, 1).Right, names.Top, names.Right, names.Bottom), Color());
        Line(c, b + 5, names.Bottom - 1, width_ - b - 5, names.Bottom - 1, clBtnShadow);
    }

    if (k) {
        for (int row = 0; row < 6; ++row) {
            const TRect r = CellRect(-1, row + 2);
            if (!Meets(r, clip))
                continue;
            bool nextYear = false;
            // When WeekRowNumber sets nextYear, the number is drawn in OtherMonthColor.
            const int week = WeekRowNumber(d.Year, d.Month, row, nextYear, firstDayOfWeek_);
            CenterText(c, r, std::to_string(week), nextYear ? OtherMonthColor() : ink, Color());
        }
        const int x = CellRect(0, 2).Left - 1;
        Line(c, x, CellRect(0, 2).Top + 5, x, CellRect(0, 7).Bottom - 5, clBtnShadow);
    }

    // The previous month's last days, the month's days, then the next month's first days.
    const TCalendarDate before = Shifted({d.Year, d.Month, 1}, dpMonth, -1).value_or(TCalendarDate{d.Year - 1, 12, 1});
    const int beforeLength = MonthDays(before.Year, before.Month) > 0 ? MonthDays(before.Year, before.Month) : 31;
    for (int day = 1 - firstColumn_; day <= 42 - firstColumn_; ++day) {
        const TRect r = DayRect(day);
        if (!Meets(r, clip))
            continue;
        const TDateTime value = first + day - 1;
        if (day >= 1 && day <= length) {
            DrawDay(c, day, std::to_string(day), ink, value);
            if (options_.Contains(caShowToday) && value == DateOf(::Date())) {
                c->Brush()->SetColor(TodayColor());
                c->FrameRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
                c->FrameRect(Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2));
            }
        } else if (day < 1 ? options_.Contains(caShowPrevMonth) : options_.Contains(caShowNextMonth)) {
            // Day 0 after a 28-day month shows 28, and day length + 1 shows 1.
            const int shown = day < 1 ? beforeLength + day : day - length;
            DrawDay(c, day, std::to_string(shown), OtherMonthColor(), value);
        } else {
            // Hidden neighbour days are blanked in the background colour.
            Fill(c, r, Color());
        }
    }

    // The strips right of and below the grid.
    const int gridRight = CellRect(6, 2).Right, gridBottom = CellRect(0, 7).Bottom;
    if (gridRight < width_ - b)
        Fill(c, Rect(gridRight, CellRect(0, 2).Top, width_ - b, height_ - b), Color());
    if (gridBottom < height_ - b)
        Fill(c, Rect(b, gridBottom, width_ - b, height_ - b), Color());
}

// ---- keyboard ----

void TDCCalendar::KeyDown(WORD& Key, TShiftState Shift)
{
    // While the list is open, every key goes to the list or closes it, and none reaches the
    // calendar.
    if (popupShown_) {
        switch (Key) {
            case VK_UP:
            case VK_DOWN:
            case VK_PRIOR:
            case VK_NEXT:
                popup_->StepByKey(Key);
                break;
            case VK_RETURN:
                ClosePopup(true);
                break;
            case VK_ESCAPE:
            case VK_F2:
                ClosePopup(false);
                break;
            default:
                break;
        }
        Key = 0;
        return;
    }
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0 || Shift.Contains(ssAlt))
        return;
    const bool ctrl = Shift.Contains(ssCtrl);
    // With MultiSelect, Shift keeps the anchor so that the selection grows.
    extendingByShift_ = multiSelect_ && Shift.Contains(ssShift);
    bool moved = true;
    switch (Key) {
        case VK_LEFT:
            moved = ShiftDate(dpDay, -1);
            break;
        case VK_RIGHT:
            moved = ShiftDate(dpDay, 1);
            break;
        case VK_UP:
            moved = ShiftDate(dpDay, -7);
            break;
        case VK_DOWN:
            moved = ShiftDate(dpDay, 7);
            break;
        case VK_PRIOR:
            // Ctrl with Page Up or Page Down moves a whole year.
            moved = ShiftDate(ctrl ? dpYear : dpMonth, -1);
            break;
        case VK_NEXT:
            moved = ShiftDate(ctrl ? dpYear : dpMonth, 1);
            break;
        case VK_HOME:
            SetDay(1);
            break;
        case VK_END:
            SetDay(31);
            break;
        case VK_F2:
            ShowPopup();
            break;
        default:
            // Keys not handled here are left in Key for others.
            extendingByShift_ = false;
            return;
    }
    extendingByShift_ = false;
    // A move that would leave the supported range beeps. Home, End and F2 never beep.
    if (!moved)
        MessageBeep(MB_ICONEXCLAMATION);
    Key = 0;
}

// ---- mouse ----

bool TDCCalendar::SetDateFromDay(int DayNumber)
{
    const auto d = DayNumberDate(DayNumber);
    // False when the day number maps to no supported date.
    if (!d)
        return false;
    SetDate(ToDateTime(*d));
    return true;
}

void TDCCalendar::MoveCursorToDay(int DayNumber)
{
    // Keeps the mouse on the centre of the date's cell, so the drag continues from there.
    const TRect r = DayRect(DayNumber);
    const TPoint p = ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    SetCursorPos(p.X, p.Y);
}

void TDCCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        if (CanFocus() && !Focused())
            SetFocus();
        // With the list open, a left click anywhere on the calendar only closes the list.
        if (popupShown_) {
            ClosePopup(false);
        } else if (TitleRect().Contains(Point(X, Y))) {
            ShowPopup();
        } else if (const int day = DayAtPoint(X, Y); day != NoFocusDay) {
            // tracking_ starts a drag, which MouseMove follows and MouseUp ends.
            tracking_ = true;
            InvalidateFocusCell();
            focusDay_ = day;
            InvalidateFocusCell();
            if (multiSelect_ && DayShown(day)) {
                // Shift keeps the anchor for this first date. Without Shift the click starts a new
                // range.
                extendingByShift_ = Shift.Contains(ssShift);
                SetDateFromDay(day);
                MoveCursorToDay(focusDay_);
            }
            // For the rest of the drag, extending_ lets the focus cell stretch the range, and
            // extendingByShift_ keeps the anchor where the press put it.
            extending_ = multiSelect_;
            extendingByShift_ = multiSelect_;
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TDCCalendar::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!tracking_)
        return;
    const int day = DayAtPoint(X, Y);
    // With multi-select the date follows the drag. Without it only the focus frame moves, and the
    // date is set on release.
    if (multiSelect_) {
        const int top = CellRect(0, 2).Top, bottom = CellRect(0, 7).Bottom;
        const int gridLeft = CellRect(0, 2).Left, gridRight = CellRect(6, 2).Right;
        if (day != NoFocusDay && DayShown(day)) {
            // The date follows the mouse, which is kept on the centre of its cell.
            if (const auto target = DayNumberDate(day); target && *target != Current()) {
                InvalidateSelection();
                SetDateFromDay(day);
                MoveCursorToDay(focusDay_);
            }
        } else if (X >= gridLeft && X < gridRight && (Y < top - 6 || Y > bottom + 6)) {
            // Above the rows: the week before the top row; below: the week after the bottom one.
            const int column = (X - gridLeft) / std::max(cellWidth_, 1);
            // More than 6 pixels above or below the rows moves one week past the shown rows,
            // possibly into another month. With firstColumn_ 3, column 0 above the grid gives day
            // -9, one row above the first shown day, -2. Below the grid it gives 40, one row below
            // 33.
            const int target = Y < top ? column - firstColumn_ + 1 - 7 : column + 35 - firstColumn_ + 1 + 7;
            SetDateFromDay(target);
        }
        return;
    }
    if (day != focusDay_) {
        InvalidateFocusCell();
        focusDay_ = day;
        InvalidateFocusCell();
    }
}

void TDCCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && tracking_) {
        tracking_ = false;
        extending_ = false;
        extendingByShift_ = multiSelect_; // the anchor stays where the press put it
        const int day = DayAtPoint(X, Y);
        // A release on a shown day sets the date, or beeps when that day maps to no supported
        // date. Without multi-select, this is where a click takes effect.
        if (day != NoFocusDay && DayShown(day) && !SetDateFromDay(day))
            MessageBeep(MB_ICONEXCLAMATION);
        extendingByShift_ = false;
        InvalidateSelection();
        // After the drag, the focus returns to the date's own day.
        focusDay_ = Day();
        InvalidateFocusCell();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- drop list ----

void TDCCalendar::ShowPopup()
{
    if (popupShown_)
        return;
    // Only one list is open in the process, so another calendar's list is closed first.
    if (gOpenCalendar && gOpenCalendar != this)
        gOpenCalendar->ClosePopup(false);
    if (CanFocus() && !Focused())
        SetFocus();
    popup_->Measure();
    popup_->SetListDate(Current());
    const TRect title = TitleRect();
    const TPoint centre = ClientToScreen(Point((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2));
    // Centred on the title, so the middle row, the current month, lies where the title was
    // clicked.
    popup_->ShowAt(centre.X - popup_->Width() / 2, centre.Y - popup_->Height() / 2);
    popupShown_ = true;
    gOpenCalendar = this;
    // The hook sees left-button presses and releases in the thread. One outside both the calendar
    // and the list closes the list without accepting.
    TThreadMouseHook::Install(this, [this](UINT Msg, const MOUSEHOOKSTRUCT& Info) {
        if (Msg != WM_LBUTTONDOWN && Msg != WM_LBUTTONUP && Msg != WM_NCLBUTTONDOWN && Msg != WM_NCLBUTTONUP)
            return;
        RECT mine{}, list{};
        GetWindowRect(Handle(), &mine);
        GetWindowRect(popup_->Handle(), &list);
        if (!PtInRect(&mine, Info.pt) && !PtInRect(&list, Info.pt))
            ClosePopup(false);
    });
}

void TDCCalendar::ClosePopup(bool Accept)
{
    if (!popupShown_)
        return;
    // Cleared first, so calls reached from the steps below find the list closed and return.
    popupShown_ = false;
    // Any mouse capture, such as the scroll bar's during a drag, is cancelled.
    if (HWND capture = GetCapture())
        SendMessageW(capture, WM_CANCELMODE, 0, 0);
    TThreadMouseHook::Remove(this);
    popup_->HidePopup();
    if (gOpenCalendar == this)
        gOpenCalendar = nullptr;
    if (focused_ && CanFocus() && !Focused())
        SetFocus();
    if (Accept) {
        const TCalendarDate list = popup_->ListDate();
        const TCalendarDate d = Current();
        // The day is kept but capped to the new month, so day 31 accepted into a 30-day month
        // becomes 30.
        SetDate(EncodeDate(list.Year, list.Month, std::min(d.Day, MonthDays(list.Year, list.Month))));
    }
}

void TDCCalendar::PopupSelected(TObject*, bool Accept)
{
    ClosePopup(Accept);
}

// ---- messages ----

void TDCCalendar::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // The whole client area is painted; no redraw of everything on every size change.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TDCCalendar::FontChanged()
{
    TCustomControl::FontChanged();
    // Measures the cells again, and with AutoSize the control, then the list, for the new font.
    SetBounds(left_, top_, width_, height_);
    if (popup_)
        popup_->Measure();
    Invalidate();
}

void TDCCalendar::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_GETDLGCODE:
            // While the list is open Enter and Esc are its keys, not the dialog's.
            Message.Result = DLGC_WANTARROWS | (popupShown_ ? DLGC_WANTALLKEYS : 0);
            return;
        case WM_SETFOCUS:
            TCustomControl::Dispatch(Message);
            // focused_ follows window focus and decides whether the dotted focus frame is drawn.
            focused_ = true;
            InvalidateFocusCell();
            return;
        case WM_KILLFOCUS:
            TCustomControl::Dispatch(Message);
            focused_ = false;
            // Losing focus closes the list without accepting.
            ClosePopup(false);
            InvalidateFocusCell();
            return;
        case CM_CANCELMODE: {
            auto* sender = reinterpret_cast<TControl*>(Message.LParam);
            // CM_CANCELMODE from the calendar itself, the list or a control inside the list, such
            // as its scroll bar, keeps the list open. From any other control it closes the list.
            if (sender != this && sender != popup_ && !(sender && popup_->ContainsControl(sender)))
                ClosePopup(false);
            break;
        }
    }
    TCustomControl::Dispatch(Message);
}

// ---- form data ----

void TDCCalendar::Publish(TPublisher<TDCCalendar>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Boolean("AutoSize", &TDCCalendar::AutoSize, &TDCCalendar::SetAutoSize, true);
    p.Set("Options", &TDCCalendar::Options, &TDCCalendar::SetOptions, TCaOptions{caDrawFocus, caShowToday});
    p.Enum("SelectType", &TDCCalendar::SelectType, &TDCCalendar::SetSelectType, stOneDay);
    p.Boolean("MultiSelect", &TDCCalendar::MultiSelect, &TDCCalendar::SetMultiSelect, false);
    // The colour defaults equal the constructor's colors_ values, in the same order.
    p.Color("SelFontColor", &TDCCalendar::SelFontColor, &TDCCalendar::SetSelFontColor, clHighlightText);
    p.Color("SelBackColor", &TDCCalendar::SelBackColor, &TDCCalendar::SetSelBackColor, clHighlight);
    p.Color("TitleFontColor", &TDCCalendar::TitleFontColor, &TDCCalendar::SetTitleFontColor, clWindowText);
    p.Color("TitleBackColor", &TDCCalendar::TitleBackColor, &TDCCalendar::SetTitleBackColor, clBtnFace);
    p.Color("OtherMonthColor", &TDCCalendar::OtherMonthColor, &TDCCalendar::SetOtherMonthColor, clGrayText);
    p.Color("TodayColor", &TDCCalendar::TodayColor, &TDCCalendar::SetTodayColor, clMaroon);
    p.Event("OnChange", &TDCCalendar::OnChange);
}
