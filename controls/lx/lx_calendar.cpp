// TLxCalendar, TLocCalendar, TLxTimerSpeedButton, TPopupCalendar.
#include "controls/lx/lx_calendar.h"

#include <memory>

#include "controls/lx/lx_date_utils.h"
#include "controls/lx/lx_pickers_texts.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

// Implements a month calendar grid, a borderless popup variant of it, a repeating arrow button and
// the drop-down calendar that combines them. TLxCalendar keeps one whole-day date and derives
// everything else from it. UpdateCalendar recomputes the first-day offset, moves the grid
// selection to the day's cell and repaints, and every date change goes through Changed so that
// OnChange fires once. TPopupCalendar owns a TLocCalendar, a title label and four
// TLxTimerSpeedButtons: the calendar's OnChange refreshes the title, the buttons step months or
// years, and a plain left release on a day closes the popup with accept. Keys reach the popup
// first and are then forwarded to the calendar.
IMPLEMENT_CLASS(TLxCalendar)
IMPLEMENT_CLASS(TLocCalendar)
IMPLEMENT_CLASS(TLxTimerSpeedButton)
IMPLEMENT_CLASS(TPopupCalendar)

void AssignCalendarFont(TFont* Font)
{
    NONCLIENTMETRICSW m{};
    // SystemParametersInfoW checks cbSize against the structure it fills, so the size is set
    // before the call.
    m.cbSize = sizeof(m);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0)) {
        Font->SetName(Utf16ToUtf8(m.lfMessageFont.lfFaceName));
        Font->SetHeight(m.lfMessageFont.lfHeight);
    } else {
        Font->SetName("MS Sans Serif");
        Font->SetSize(8);
    }
    // Style and colour are reset in both branches, so no bold, italic or colour from an earlier
    // font assignment survives.
    Font->SetStyle({});
    Font->SetColor(clWindowText);
}

// ---- TLxCalendar ---------------------------------------------------------------------------------------------
TLxCalendar::TLxCalendar(TComponent* AOwner) : TCustomGrid(AOwner), date_(Date())
{
    // Row 0 is the fixed weekday row and rows 1..6 hold days, enough for the latest-placed month:
    // offset -5 puts day 31 at n = 36, row 6, column 1.
    SetFixedCols(0);
    SetFixedRows(1);
    SetColCount(7);
    SetRowCount(7);
    SetScrollBars(ssNone);
    SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goDrawFocusSelected});
    SetBorderStyle(bsSingle);
    // date_ starts as today, so the first UpdateCalendar selects today's cell.
    UpdateCalendar();
}

void TLxCalendar::CreateParams(TCreateParams& Params)
{
    TCustomGrid::CreateParams(Params);
    // A single-line border rather than the sunken client edge.
    if (BorderStyle() == bsSingle) {
        Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
        Params.Style |= WS_BORDER;
    }
}

// Day, Month and Year each decode date_ afresh, so they cannot drift from it.
int TLxCalendar::Day() const
{
    int y, m, d;
    DecodeDate(date_, y, m, d);
    return d;
}

int TLxCalendar::Month() const
{
    int y, m, d;
    DecodeDate(date_, y, m, d);
    return m;
}

int TLxCalendar::Year() const
{
    int y, m, d;
    DecodeDate(date_, y, m, d);
    return y;
}

// The time of day is dropped before comparing, so the same day with another time changes nothing
// and fires no OnChange.
void TLxCalendar::SetCalendarDate(TDateTime Value)
{
    Value = DateOf(Value);
    if (Value == date_)
        return;
    Changed(Value);
}

// The date is stored before UpdateCalendar so the grid lays out the new year and month. OnChange
// runs last, when the grid already shows the new date.
void TLxCalendar::Changed(TDateTime Value)
{
    date_ = Value;
    UpdateCalendar();
    if (OnChange)
        OnChange(this);
}

void TLxCalendar::SetYear(int Value)
{
    TDateTime d = date_;
    // ReplaceYear rejects years outside 1..9999 and cuts the day to the new month, so 29 Feb 2024
    // with year 2023 becomes 28 Feb 2023. An explicit part change turns off tracking of today.
    if (Value < 1 || Value == Year() || !ReplaceYear(d, Value))
        return;
    useCurrentDate_ = false;
    Changed(d);
}

void TLxCalendar::SetMonth(int Value)
{
    TDateTime d = date_;
    if (Value < 1 || Value == Month() || !ReplaceMonth(d, Value))
        return;
    useCurrentDate_ = false;
    Changed(d);
}

void TLxCalendar::SetDay(int Value)
{
    TDateTime d = date_;
    // ReplaceDay refuses days past the month's end instead of cutting them, so 31 in April is
    // ignored.
    if (Value < 1 || Value == Day() || !ReplaceDay(d, Value))
        return;
    useCurrentDate_ = false;
    Changed(d);
}

void TLxCalendar::SetStartOfWeek(TDayOfWeekName Value)
{
    if (startOfWeek_ == Value)
        return;
    startOfWeek_ = Value;
    // The weekday columns move, so the offset and the selected cell must be recomputed. A change
    // of weekends below only recolours cells, so Invalidate is enough there.
    UpdateCalendar();
}

void TLxCalendar::SetWeekends(TDaysOfWeek Value)
{
    if (weekends_ == Value)
        return;
    weekends_ = Value;
    Invalidate();
}

void TLxCalendar::SetWeekendColor(TColor Value)
{
    if (weekendColor_ == Value)
        return;
    weekendColor_ = Value;
    Invalidate();
}

void TLxCalendar::SetUseCurrentDate(bool Value)
{
    if (useCurrentDate_ == Value)
        return;
    // Only switching on jumps to today; switching off keeps the shown date.
    useCurrentDate_ = Value;
    if (Value)
        SetCalendarDate(Date());
}

int TLxCalendar::CellDay(int ACol, int ARow) const
{
    // The month length comes from the current year and month. With offset -5 in February 2023, row
    // 5, column 1 gives n = -5 + 1 + 28 = 24.
    return CalendarCellDay(offset_, DaysPerMonth(Year(), Month()), ACol, ARow);
}

std::string TLxCalendar::CellText(int ACol, int ARow) const
{
    // Header cells show the short name of the column's weekday, counted from startOfWeek_.
    if (ARow == 0)
        return FormatSettings.ShortDayNames[CalendarColumnDay(startOfWeek_, ACol)];
    const int d = CellDay(ACol, ARow);
    // Empty cells give "" rather than "0".
    return d ? std::to_string(d) : std::string();
}

void TLxCalendar::UpdateCalendar()
{
    // offset_ is refreshed first because CellDay, SelectCell and drawing all read it.
    offset_ = CalendarMonthOffset(Year(), Month(), startOfWeek_);
    int col, row;
    CalendarDayCell(offset_, Day(), col, row);
    {
        // updating_ is true only around the move. SelectCell then accepts the cell even when
        // read-only, and Click does not take the move as a user pick and call SetDay back.
        TRestoreOnExit updating(updating_, true);
        MoveColRow(col, row, true, false);
    }
    Invalidate();
}

bool TLxCalendar::SelectCell(int ACol, int ARow)
{
    // Only day rows holding a day are selectable. While read-only, only UpdateCalendar's own moves
    // pass.
    return (updating_ || !readOnly_) && ARow >= 1 && CellDay(ACol, ARow) != 0;
}

void TLxCalendar::Click()
{
    // A user click sets the clicked cell's day in the shown month; an empty cell gives 0 and is
    // ignored.
    if (!updating_)
        if (int d = CellDay(Col(), Row()))
            SetDay(d);
    TCustomGrid::Click();
}

void TLxCalendar::KeyDown(WORD& Key, TShiftState Shift)
{
    // Only unmodified keys are taken here. Stepping date_ by one whole day crosses month and year
    // ends, and UpdateCalendar redraws the new month. Other keys, and these with modifiers, go to
    // the grid.
    if (Shift.Empty()) {
        switch (Key) {
            case VK_LEFT:
            case VK_SUBTRACT:
                SetCalendarDate(date_ - 1);
                return;
            case VK_RIGHT:
            case VK_ADD:
                SetCalendarDate(date_ + 1);
                return;
            default:
                break;
        }
    }
    TCustomGrid::KeyDown(Key, Shift);
}

void TLxCalendar::KeyPress(wchar_t& Key)
{
    if (Key == L'T' || Key == L't') {
        SetCalendarDate(Date());
        // A zero Key marks it consumed; TPopupCalendar::KeyPress checks this before passing the
        // key on.
        Key = 0;
        return;
    }
    TCustomGrid::KeyPress(Key);
}

void TLxCalendar::Resize()
{
    const TGridOptions o = Options();
    // The client area is split into 7 equal columns after the six inner lines. For example,
    // ClientWidth 190 with line width 1 gives (190 - 6) / 7 = 26. Column lines are subtracted only
    // when a vertical line option is set; row lines always are.
    const int lines = o.Contains(goVertLine) || o.Contains(goFixedVertLine) ? 6 * GridLineWidth() : 0;
    SetDefaultColWidth((ClientWidth() - lines) / 7);
    SetDefaultRowHeight((ClientHeight() - 6 * GridLineWidth()) / 7);
    TCustomGrid::Resize();
}

void TLxCalendar::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    DrawCellText(ACol, ARow, ARect, AState);
}

void TLxCalendar::DrawCellText(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas* c = Canvas();
    const std::string text = CellText(ACol, ARow);
    // Only day rows get the weekend colour, so the weekday header keeps the font colour. A
    // selected weekend cell keeps the selection colours.
    const bool weekend = ARow >= 1 && weekends_.Contains(CalendarColumnDay(startOfWeek_, ACol));
    if (weekend && !AState.Contains(gdSelected))
        c->Font()->SetColor(weekendColor_);
    // The text is centred by its measured extent, and TextRect clips it to the cell.
    c->TextRect(ARect, ARect.Left + (ARect.Width() - c->TextWidth(text)) / 2,
                ARect.Top + (ARect.Height() - c->TextHeight(text)) / 2, text);
}

// ---- TLocCalendar --------------------------------------------------------------------------------------------
TLocCalendar::TLocCalendar(TComponent* AOwner) : TLxCalendar(AOwner)
{
    // Only a line under the header remains, the colour follows the parent, and the date stays
    // wherever it is set instead of tracking today.
    SetBorderStyle(bsNone);
    SetParentColor(true);
    SetOptions({goFixedHorzLine});
    SetTabStop(false);
    SetEnabled(false);
    SetUseCurrentDate(false);
}

void TLocCalendar::CreateParams(TCreateParams& Params)
{
    TLxCalendar::CreateParams(Params);
    // Enabled for the window system so that clicks arrive, but never a focus target.
    Params.Style &= ~static_cast<DWORD>(WS_BORDER | WS_TABSTOP | WS_DISABLED);
}

void TLocCalendar::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // The header row takes the control's own colour so it blends into the popup.
    SetFixedColor(Color());
    TLxCalendar::DrawCell(ACol, ARow, ARect, AState);
    int y, m, d;
    // Today is decoded on every draw, so the sunken frame follows the system date and appears only
    // in the month that contains it.
    DecodeDate(Date(), y, m, d);
    if (ARow >= 1 && y == Year() && m == Month() && CellDay(ACol, ARow) == d) {
        TRect r = ARect;
        Frame3D(Canvas(), r, clBtnShadow, clBtnHighlight, 1);
    }
}

// ---- TLxTimerSpeedButton -------------------------------------------------------------------------------------
TLxTimerSpeedButton::TLxTimerSpeedButton(TComponent* AOwner) : TLxSpeedButton(AOwner)
{
    SetStyle(bsWin31);
    SetAllowTimer(true);
}

// ---- TPopupCalendar ------------------------------------------------------------------------------------------
// One or two small arrow heads pointing left or right, on the transparent magenta. The bottom row stays
// empty: the glyph's transparent colour is read from its bottom-left pixel.
std::unique_ptr<TBitmap> CalendarArrowGlyph(bool Left, bool Double)
{
    // Each head is 4 pixels wide and 8 high and is made of four vertical strokes growing from the
    // tip. LineTo stops short of its end point, so stroke i covers rows 3-i..3+i and row 7 stays
    // fuchsia.
    auto b = std::make_unique<TBitmap>();
    const int w = Double ? 8 : 4;
    b->SetSize(w, 8);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, w, 8));
    c->Pen()->SetColor(clBlack);
    for (int head = 0; head < (Double ? 2 : 1); ++head)
        for (int i = 0; i < 4; ++i) {
            // A left arrow has its tip (i = 0) in the head's left column, a right arrow in its
            // right column; a second head sits 4 pixels further right.
            const int x = head * 4 + (Left ? i : 3 - i);
            c->MoveTo(x, 3 - i);
            c->LineTo(x, 4 + i);
        }
    return b;
}

TPopupCalendar::TPopupCalendar(TComponent* AOwner) : TPopupWindow(AOwner)
{
    // Sizes here are laid out for 96 pixels per inch and scaled at the end of the constructor.
    SetBounds(0, 0, 187, 124);
    SetColor(clBtnFace);
    SetParentFont(false);
    AssignCalendarFont(Font());

    back_ = new TPanel(this);
    back_->SetParent(this);
    back_->SetAlign(alClient);
    back_->SetBevelOuter(bvNone);
    back_->SetParentColor(true);
    back_->SetCaption("");

    top_ = new TPanel(this);
    top_->SetParent(back_);
    top_->SetAlign(alTop);
    top_->SetHeight(18);
    top_->SetBevelOuter(bvNone);
    top_->SetParentColor(true);
    top_->SetCaption("");

    calendar_ = new TLocCalendar(this);
    calendar_->SetParent(back_);
    calendar_->SetAlign(alClient);
    // The title follows every date change of the calendar, whether it comes from buttons, keys or
    // SetValue.
    calendar_->OnChange = [this](TObject*) { UpdateTitle(); };
    calendar_->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
        int col, row;
        calendar_->MouseToCell(X, Y, col, row);
        // Only a plain left release over a day cell accepts. Releases on the header or on empty
        // cells, or with Shift, Ctrl or Alt, leave the popup open.
        if (Button == mbLeft && !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) &&
            row >= 1 && calendar_->CellDay(col, row) != 0)
            CloseUp(true);
    };

    // Button positions are measured from top_'s current width. The right-hand pair is anchored
    // right so it keeps its distance when the panel is resized.
    const int w = top_->Width();
    struct ButtonDef {
        int left;
        bool back, twice;
        const char* hint;
    } defs[] = {{-1, true, true, LxPickerTexts::PrevYear},
                {12, true, false, LxPickerTexts::PrevMonth},
                {w - 26, false, false, LxPickerTexts::NextMonth},
                {w - 13, false, true, LxPickerTexts::NextYear}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new TLxTimerSpeedButton(this);
        b->SetParent(top_);
        b->SetBounds(defs[i].left, -1, 14, 14);
        b->SetGlyph(CalendarArrowGlyph(defs[i].back, defs[i].twice).get());
        b->SetHint(defs[i].hint);
        if (i >= 2)
            b->SetAnchors({akTop, akRight});
        buttons_[i] = b;
    }
    // This order is the one Button(Index) and SetupPopupCalendar's hints rely on.
    buttons_[0]->OnClick = [this](TObject*) { calendar_->PrevYear(); };
    buttons_[1]->OnClick = [this](TObject*) { calendar_->PrevMonth(); };
    buttons_[2]->OnClick = [this](TObject*) { calendar_->NextMonth(); };
    buttons_[3]->OnClick = [this](TObject*) { calendar_->NextYear(); };

    title_ = new TLabel(this);
    title_->SetParent(top_);
    title_->SetAutoSize(false);
    // The title spans between the inner buttons, leaving 29 pixels on each side.
    title_->SetBounds(29, 1, w - 58, 14);
    title_->SetAlignment(taCenter);
    title_->SetTransparent(true);
    // Double-clicking the title jumps to today.
    title_->OnDblClick = [this](TObject*) { calendar_->SetCalendarDate(Date()); };
    // The title is set once here, because the calendar's OnChange fires only on a later change.
    UpdateTitle();

    // On a screen other than 96 pixels per inch the whole popup grows with it.
    HDC dc = GetDC(nullptr);
    const int ppi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc)
        ReleaseDC(nullptr, dc);
    // The popup, the header height and the title and button bounds are scaled by ppi / 96. At 144,
    // a height of 124 becomes 186, the header 27 and each 14-pixel button 21. A failed DC or a
    // zero reading keeps the 96-pixel sizes.
    if (ppi != 96 && ppi > 0) {
        SetBounds(0, 0, MulDiv(Width(), ppi, 96), MulDiv(Height(), ppi, 96));
        top_->SetHeight(MulDiv(top_->Height(), ppi, 96));
        for (TControl* c :
             {static_cast<TControl*>(title_), static_cast<TControl*>(buttons_[0]), static_cast<TControl*>(buttons_[1]),
              static_cast<TControl*>(buttons_[2]), static_cast<TControl*>(buttons_[3])})
            c->SetBounds(MulDiv(c->Left(), ppi, 96), MulDiv(c->Top(), ppi, 96), MulDiv(c->Width(), ppi, 96),
                         MulDiv(c->Height(), ppi, 96));
        calendar_->Font()->Assign(Font());
    }
}

void TPopupCalendar::UpdateTitle()
{
    title_->SetCaption(FormatDateTime(LxPickerTexts::TitleFormat, calendar_->CalendarDate()));
}

void TPopupCalendar::SetValue(const TPopupValue& Value)
{
    // Any value not accepted below leaves today as the date.
    TDateTime d = Date();
    if (const double* v = std::get_if<double>(&Value)) {
        int y, m, day;
        // A number is taken only when it is not NullDate and decodes as a date.
        if (*v != NullDate && TryDecodeDate(*v, y, m, day))
            d = *v;
    } else if (const std::string* s = std::get_if<std::string>(&Value)) {
        std::string bare = *s;
        const std::string& sep = FormatSettings.DateSeparator;
        // Separators are stripped only to test for blank text: " / / " with separator "/" leaves
        // only spaces and gives today. The parse itself reads the original *s and falls back to
        // today.
        if (!sep.empty())
            for (size_t p; (p = bare.find(sep)) != std::string::npos;)
                bare.erase(p, sep.size());
        if (!Trim(bare).empty())
            d = StrToDateFmtDef(FormatSettings.ShortDateFormat, *s, Date());
    }
    calendar_->SetCalendarDate(d);
    // SetCalendarDate does nothing for an unchanged date, so OnChange may not fire; the title is
    // refreshed directly.
    UpdateTitle();
}

void TPopupCalendar::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_PRIOR || Key == VK_NEXT) {
        const int step = Key == VK_NEXT ? 1 : -1;
        // The day is cut to the target month, so 31 Jan plus one month gives the last day of
        // February.
        if (Shift.Contains(ssCtrl))
            calendar_->SetCalendarDate(ShiftYears(calendar_->CalendarDate(), step));
        else
            calendar_->SetCalendarDate(ShiftMonths(calendar_->CalendarDate(), step));
        Key = 0;
        return;
    }
    // Other keys go to the calendar first. The popup's own handling runs only for a key the
    // calendar left nonzero.
    calendar_->KeyDown(Key, Shift);
    if (Key)
        TPopupWindow::KeyDown(Key, Shift);
}

void TPopupCalendar::KeyPress(wchar_t& Key)
{
    // Here "T" jumps to today and is consumed, so the popup never sees it.
    calendar_->KeyPress(Key);
    if (Key)
        TPopupWindow::KeyPress(Key);
}

void SetupPopupCalendar(TPopupCalendar* Popup, TDayOfWeekName StartOfWeek, TDaysOfWeek Weekends, TColor WeekendColor,
                        const std::vector<std::string>& Hints, bool FourDigitYear)
{
    // A null popup is ignored.
    if (!Popup)
        return;
    Popup->SetFourDigitYear(FourDigitYear);
    Popup->Calendar()->SetStartOfWeek(StartOfWeek);
    Popup->Calendar()->SetWeekends(Weekends);
    Popup->Calendar()->SetWeekendColor(WeekendColor);
    // Hint i goes to button order[i]. An empty hint keeps the button's default hint from
    // LxPickerTexts.
    static const int order[] = {0, 1, 2, 3};
    for (size_t i = 0; i < Hints.size() && i < 4; ++i)
        if (!Hints[i].empty())
            Popup->Button(order[i])->SetHint(Hints[i]);
}
