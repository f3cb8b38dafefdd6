// TCalenPnl.
#include "controls/misc/calendar_panel.h"

#include <algorithm>

#include "platform/controls/controls_publish.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/strings.h"

IMPLEMENT_CLASS(TCalenPnl)

using namespace CalendarDates;

namespace {

// Side in pixels of each square arrow button in the title row.
constexpr int ArrowSize = 16;

// Centres Text in R by its measured extent; the clear brush keeps whatever is already painted
// behind the glyphs, and the brush is then set to solid for the fills that follow.
void DrawCentred(TCanvas* C, const TRect& R, const std::string& Text, TColor Ink)
{
    C->Font()->SetColor(Ink);
    C->Brush()->SetStyle(bsClear);
    const TSize size = C->TextExtent(Text);
    C->TextRect(R, R.Left + (R.Width() - size.cx) / 2, R.Top + (R.Height() - size.cy) / 2, Text);
    C->Brush()->SetStyle(bsSolid);
}

// One-pixel bevel: left and top edges in TopLeft, right and bottom in BottomRight, so highlight
// first looks raised (arrows) and shadow first looks sunken (selected cell). The last LineTo runs
// to Left - 1 because LineTo leaves out its end point, so the bottom edge still covers column
// Left.
void Frame(TCanvas* C, const TRect& R, TColor TopLeft, TColor BottomRight)
{
    C->Pen()->SetColor(TopLeft);
    C->MoveTo(R.Left, R.Bottom - 1);
    C->LineTo(R.Left, R.Top);
    C->LineTo(R.Right - 1, R.Top);
    C->Pen()->SetColor(BottomRight);
    C->LineTo(R.Right - 1, R.Bottom - 1);
    C->LineTo(R.Left - 1, R.Bottom - 1);
}

// Columns 0 and 6 are Sunday and Saturday because both the day names and the grid start on Sunday.
bool Weekend(int Column)
{
    return Column == 0 || Column == 6;
}

} // namespace

// Keeps the position it was given but starts at 160 x 160, on today's date.
TCalenPnl::TCalenPnl(TComponent* AOwner) : TCustomPanel(AOwner)
{
    // A picture of its own: no caption, no child controls.
    controlStyle_.Exclude(csSetCaption).Exclude(csAcceptsControls);
    SetBevelOuter(bvRaised);
    SetBevelInner(bvLowered);
    SetBounds(left_, top_, 160, 160);
    // FromDateTime is empty when the clock lies outside the years 1..9999; the calendar then opens
    // on 1 January 2000.
    date_ = FromDateTime(::Date()).value_or(TCalendarDate{2000, 1, 1});
    // DayOfWeekOf gives 1 = Sunday .. 7 = Saturday, which is also the grid cell of day 1 (cell 1
    // is the Sunday column).
    firstColumn_ = DayOfWeekOf({date_.Year, date_.Month, 1});
}

void TCalenPnl::SetDate(TDateTime Value)
{
    // Goes through MoveTo with Notify false, so setting the date from code never fires
    // OnDateChange.
    if (auto d = FromDateTime(Value))
        MoveTo(*d, false);
}

void TCalenPnl::SetShowDate(bool Value)
{
    // Each of these setters repaints only when the value really changes.
    if (Value != showDate_) {
        showDate_ = Value;
        Invalidate();
    }
}

void TCalenPnl::SetUseLongDate(bool Value)
{
    if (Value != useLongDate_) {
        useLongDate_ = Value;
        Invalidate();
    }
}

void TCalenPnl::SetDayWidth(TDayWidth Value)
{
    if (Value != dayWidth_) {
        dayWidth_ = Value;
        Invalidate();
    }
}

// Every listed key returns true even when To comes back empty, so KeyDown can tell a refused move
// (beep) from a key it should pass on. Steps clamp the day: from 31.3. Page Up gives 28. or 29.2.;
// Up from 3.1. gives 27.12. of the year before.
bool TCalenPnl::KeyTarget(const TCalendarDate& From, WORD Key, std::optional<TCalendarDate>& To)
{
    switch (Key) {
        case VK_PRIOR:
            To = Shifted(From, dpMonth, -1);
            return true;
        case VK_NEXT:
            To = Shifted(From, dpMonth, 1);
            return true;
        case VK_END:
            To = Shifted(From, dpYear, -1);
            return true;
        case VK_HOME:
            To = Shifted(From, dpYear, 1);
            return true;
        case VK_LEFT:
            To = Shifted(From, dpDay, -1);
            return true;
        case VK_RIGHT:
            To = Shifted(From, dpDay, 1);
            return true;
        case VK_UP:
            To = Shifted(From, dpDay, -7);
            return true;
        case VK_DOWN:
            To = Shifted(From, dpDay, 7);
            return true;
        default:
            return false;
    }
}

void TCalenPnl::MoveTo(const TCalendarDate& To, bool Notify)
{
    // Selecting the day already shown repaints nothing and fires no event.
    if (To == date_)
        return;
    const bool sameMonth = To.Year == date_.Year && To.Month == date_.Month;
    // Taken before date_ changes, because SelectedCell is computed from date_.Day.
    const int oldCell = SelectedCell();
    date_ = To;
    if (sameMonth) {
        InvalidateCell(oldCell);
        InvalidateCell(SelectedCell());
    } else {
        // A new month moves day 1 to another column, so firstColumn_ must be recomputed before the
        // full repaint; CellDay and SelectedCell both read it.
        firstColumn_ = DayOfWeekOf({date_.Year, date_.Month, 1});
        Invalidate();
    }
    if (Notify && OnDateChange)
        OnDateChange(this);
}

// ---- layout ----

TCalenPnl::TLayout TCalenPnl::Layout() const
{
    // inset adds up the border, both bevels and BorderWidth; with the two bevels of width 1 and no
    // border it is 2.
    TLayout l;
    l.inset = (BorderStyle() == bsSingle ? 1 : 0) + (BevelOuter() != bvNone ? BevelWidth() : 0) +
              (BevelInner() != bvNone ? BevelWidth() : 0) + BorderWidth();
    const int w = std::max(0, ClientWidth() - 2 * l.inset), h = std::max(0, ClientHeight() - 2 * l.inset);
    // About 1% of the width is left on each side before splitting into 7 columns: for w = 156,
    // cellWidth is (156 - 2) / 7 = 22, and left below is 2 + (156 - 154) / 2 = 3.
    l.cellWidth = (w - 2 * (w / 100)) / 7;
    // Eight rows with the title (title, day names, six weeks), seven without it.
    l.cellHeight = (h - 2 * (h / 100)) / (showDate_ ? 8 : 7);
    l.left = l.inset + (w - 7 * l.cellWidth) / 2;
    l.top = l.inset + h / 100;
    return l;
}

TRect TCalenPnl::TitleRect() const
{
    const TLayout l = Layout();
    // Without the title the rectangle is empty, yet the arrow rectangles built from it are still
    // 16 x 16; MouseDown therefore tests showDate_ before testing them.
    return showDate_ ? Bounds(l.left, l.top, 7 * l.cellWidth, l.cellHeight) : Bounds(l.left, l.top, 0, 0);
}

TRect TCalenPnl::LeftArrowRect() const
{
    const TRect t = TitleRect();
    // The arrows sit 1/30 of the title's width in from its ends and 1/15 of its height down.
    return Bounds(t.Left + t.Width() / 30, t.Top + t.Height() / 15, ArrowSize, ArrowSize);
}

TRect TCalenPnl::RightArrowRect() const
{
    const TRect t = TitleRect();
    return Bounds(t.Right - t.Width() / 30 - ArrowSize, t.Top + t.Height() / 15, ArrowSize, ArrowSize);
}

TRect TCalenPnl::CellRect(int Cell) const
{
    const TLayout l = Layout();
    // Below the title (when shown) and the day names.
    const int row = (Cell - 1) / 7 + (showDate_ ? 2 : 1), column = (Cell - 1) % 7;
    // Row 0 is the title and the next row the day names when the title is shown: with the title,
    // cell 9 lands in row 3, column 1.
    return Bounds(l.left + column * l.cellWidth, l.top + row * l.cellHeight, l.cellWidth, l.cellHeight);
}

int TCalenPnl::CellDay(int Cell) const
{
    // With day 1 on a Wednesday (firstColumn_ 4), cell 4 shows 1 and cells 1..3 show nothing;
    // cells past the month's last day are blank too.
    const int day = Cell - firstColumn_ + 1;
    return day >= 1 && day <= MonthDays(date_.Year, date_.Month) ? day : 0;
}

std::string TCalenPnl::DayName(int Column) const
{
    // The name is cut by code points, not bytes, so a multi-byte letter is never split;
    // dw1Char..dw3Char keep 1..3 characters. Column must be 0..6.
    const std::u32string name = Utf8ToU32(FormatSettings.ShortDayNames[static_cast<size_t>(Column)]);
    std::string cut;
    for (size_t i = 0; i < name.size() && i < static_cast<size_t>(dayWidth_) + 1; ++i)
        AppendUtf8(cut, name[i]);
    return cut;
}

void TCalenPnl::InvalidateCell(int Cell)
{
    // Before the window exists there is nothing to invalidate; the first paint draws every cell
    // anyway.
    if (!HandleAllocated())
        return;
    const TRect r = CellRect(Cell);
    const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    InvalidateRect(WindowHandle(), &rc, FALSE);
}

// ---- painting ----

void TCalenPnl::Paint()
{
    // The panel draws its background and bevels first; everything below is painted over them.
    TCustomPanel::Paint();
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    const TLayout l = Layout();
    const TColor ink = Font()->Color();

    if (showDate_) {
        for (const TRect& r : {LeftArrowRect(), RightArrowRect()}) {
            Frame(c, r, clBtnHighlight, clBtnShadow);
            // A small solid triangle pointing away from the title.
            const bool left = r.Left == LeftArrowRect().Left;
            const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
            c->Brush()->SetColor(clBlack);
            c->Pen()->SetColor(clBlack);
            if (left)
                c->Polygon({Point(cx - 3, cy), Point(cx + 2, cy - 5), Point(cx + 2, cy + 5)});
            else
                c->Polygon({Point(cx + 3, cy), Point(cx - 2, cy - 5), Point(cx - 2, cy + 5)});
        }
        // "mmmm" gives the full month name and "mmm" its short form.
        const std::string title = FormatDateTime(useLongDate_ ? "mmmm yyyy" : "mmm yyyy", ToDateTime(date_));
        DrawCentred(c, TitleRect(), title, ink);
    }

    const int namesTop = l.top + (showDate_ ? l.cellHeight : 0);
    for (int column = 0; column < 7; ++column)
        DrawCentred(c, Bounds(l.left + column * l.cellWidth, namesTop, l.cellWidth, l.cellHeight), DayName(column),
                    Weekend(column) ? clRed : clBlack);
    // An etched line just under the day names: shadow on top, highlight one pixel below.
    const int lineY = namesTop + l.cellHeight - 2;
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(l.left, lineY);
    c->LineTo(l.left + 7 * l.cellWidth, lineY);
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(l.left, lineY + 1);
    c->LineTo(l.left + 7 * l.cellWidth, lineY + 1);

    // The font's own style is saved so that bold applies to the selected cell only and is undone
    // after every cell.
    const TFontStyles normal = c->Font()->Style();
    const int selected = SelectedCell();
    // All 42 cells are visited; the selected cell always holds a day of the month, so its sunken
    // frame never marks a blank cell.
    for (int cell = 1; cell <= 42; ++cell) {
        const int day = CellDay(cell);
        const TRect r = CellRect(cell);
        if (cell == selected) {
            c->Font()->SetStyle(normal + TFontStyles{fsBold});
            Frame(c, r, clBtnShadow, clBtnHighlight);
        }
        if (day != 0)
            DrawCentred(c, r, std::to_string(day), Weekend((cell - 1) % 7) ? clRed : clBlack);
        c->Font()->SetStyle(normal);
    }
}

// ---- input ----

void TCalenPnl::KeyDown(WORD& Key, TShiftState Shift)
{
    // The base class runs first so an OnKeyDown handler can swallow the key by setting it to 0.
    TCustomPanel::KeyDown(Key, Shift);
    std::optional<TCalendarDate> to;
    if (Key == 0 || !KeyTarget(date_, Key, to))
        return;
    if (to)
        MoveTo(*to, true);
    else
        MessageBeep(MB_ICONEXCLAMATION);
    // The key is consumed whether the move happened or was refused with a beep.
    Key = 0;
}

void TCalenPnl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Taking the focus on a click lets the arrow and paging keys work straight after it.
    if (CanFocus() && !Focused())
        SetFocus();
    TCustomPanel::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    const TPoint p = Point(X, Y);
    if (showDate_ && (LeftArrowRect().Contains(p) || RightArrowRect().Contains(p))) {
        // The left arrow goes a month back and the right one a month forward, by the same clamping
        // step as Page Up and Page Down.
        const auto to = Shifted(date_, dpMonth, LeftArrowRect().Contains(p) ? -1 : 1);
        if (to)
            MoveTo(*to, true);
        else
            MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    for (int cell = 1; cell <= 42; ++cell) {
        if (CellRect(cell).Contains(p)) {
            // A click on a blank cell changes nothing; the search stops at the first cell
            // containing the point.
            if (const int day = CellDay(cell); day != 0)
                MoveTo({date_.Year, date_.Month, day}, true);
            return;
        }
    }
}

void TCalenPnl::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // Asking for the arrow keys keeps dialog navigation from taking them, so they reach
        // KeyDown.
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomPanel::Dispatch(Message);
}

// ---- form data ----

void TCalenPnl::Publish(TPublisher<TCalenPnl>& p)
{
    // The default given for each property matches the value the constructor or the field
    // initialiser sets.
    PublishWinControl(p, {clBtnFace, false, true, false});
    p.Enum("BevelInner", &TCalenPnl::BevelInner, &TCalenPnl::SetBevelInner, bvLowered);
    p.Enum("BevelOuter", &TCalenPnl::BevelOuter, &TCalenPnl::SetBevelOuter, bvRaised);
    p.Integer("BevelWidth", &TCalenPnl::BevelWidth, &TCalenPnl::SetBevelWidth, 1);
    p.Integer("BorderWidth", &TCalenPnl::BorderWidth, &TCalenPnl::SetBorderWidth, 0);
    p.Enum("BorderStyle", &TCalenPnl::BorderStyle, &TCalenPnl::SetBorderStyle, bsNone);
    p.Boolean("ShowDate", &TCalenPnl::ShowDate, &TCalenPnl::SetShowDate, true);
    p.Boolean("UseLongDate", &TCalenPnl::UseLongDate, &TCalenPnl::SetUseLongDate, false);
    p.Enum("DayWidth", &TCalenPnl::DayWidth, &TCalenPnl::SetDayWidth, dw3Char);
    p.Event("OnDateChange", &TCalenPnl::OnDateChange);
}
