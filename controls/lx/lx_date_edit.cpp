// TCustomDateEdit, TDateEdit.
#include "controls/lx/lx_date_edit.h"

#include <cmath>

#include "controls/lx/lx_date_dialog.h"
#include "controls/lx/lx_pickers_texts.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/application.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TCustomDateEdit)
IMPLEMENT_CLASS(TDateEdit)

const char kLxDateEditLinked = 1;

TCustomDateEdit::TCustomDateEdit(TComponent* AOwner) : TCustomComboEdit(AOwner), dialogTitle_(LxPickerTexts::SelectDate)
{
    // Only the date format is set here; the edit mask is first applied by RebuildDateMask, which
    // TDateEdit's constructor calls.
    dateFormat_ = DefDateFormat(UseFourDigits());
    // Creating the calendar here makes csPopup the starting style, the default that TDateEdit
    // publishes.
    CreateCalendar();
    SetGlyphKind(gkDefault);
}

// The calendar takes popupColor_, so a colour set while in dialog style carries over. UpdatePopup
// then applies the week, weekend, hint and year settings.
void TCustomDateEdit::CreateCalendar()
{
    calendar_ = new TPopupCalendar(this);
    calendar_->SetColor(popupColor_);
    SetPopup(calendar_);
    UpdatePopup();
}

// CalendarStyle is read from whether calendar_ exists, so this method only creates or frees the
// calendar.
void TCustomDateEdit::SetCalendarStyle(TCalendarStyle Value)
{
    if (Value == CalendarStyle())
        return;
    if (Value == csPopup) {
        CreateCalendar();
        return;
    }
    // Any open drop-down is closed and detached from the combo edit before the calendar is
    // deleted. calendar_ is then nulled because PopupColor, PutPopupValue and CalendarStyle all
    // test it.
    PopupCloseUp(false);
    SetPopup(nullptr);
    delete calendar_;
    calendar_ = nullptr;
}

void TCustomDateEdit::EditButtonPressed()
{
    TCustomComboEdit::EditButtonPressed();
    // With the drop-down style nothing more happens here. The dialog below runs only with
    // csDialog.
    if (calendar_)
        return;
    // A null date from an empty text makes the dialog open at today.
    TDateTime date = GetDate();
    const bool chosen = SelectDate(date, dialogTitle_, startOfWeek_, weekends_, weekendColor_, calendarHints_);
    // Focus returns to the edit whether the dialog was confirmed or cancelled.
    if (CanFocus())
        SetFocus();
    if (!chosen)
        return;
    // OnAcceptDate may rewrite date or clear accept. A refused date leaves the text untouched.
    bool accept = true;
    if (OnAcceptDate)
        OnAcceptDate(this, date, accept);
    if (!accept)
        return;
    SetDate(date);
    if (Focused())
        SelectAll();
}

TCustomDateEdit::~TCustomDateEdit()
{
    // The hook is keyed by this, so unhooking here also covers a window that was never destroyed
    // through DestroyWnd.
    Application()->UnhookMainWindow(this);
}

void TCustomDateEdit::InitializeHandle()
{
    TCustomComboEdit::InitializeHandle();
    // No hook at design time. The hook is registered with this as its key, which is what
    // UnhookMainWindow(this) removes.
    if (!ComponentState().Contains(csDesigning))
        Application()->HookMainWindow(
            [this](TMessage& Message) {
                // A change of system settings may change the locale's date order or year width, so
                // the format and mask are rebuilt from FormatSettings, keeping the date.
                if (Message.Msg == WM_SETTINGCHANGE)
                    RebuildDateMask();
                return false;
            },
            this);
}

void TCustomDateEdit::DestroyWnd()
{
    Application()->UnhookMainWindow(this);
    TCustomComboEdit::DestroyWnd();
}

bool TCustomDateEdit::UseFourDigits() const
{
    // dyTwo always gives two digits; dyDefault follows whether the locale's short date format
    // contains YYYY.
    return yearDigits_ == dyFour || (yearDigits_ == dyDefault && FourDigitYear());
}

std::unique_ptr<TBitmap> TCustomDateEdit::DefaultGlyph()
{
    // Two 12 x 12 pictures of a calendar sheet: normal and disabled, on the transparent magenta.
    auto b = std::make_unique<TBitmap>();
    // Width 24 holds the two 12-pixel glyphs that DefaultNumGlyphs reports.
    b->SetSize(24, 12);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 24, 12));
    for (int i = 0; i < 2; ++i) {
        const int x = i * 12;
        const TColor ink = i ? clGray : clBlack;
        c->Brush()->SetColor(clWhite);
        c->Pen()->SetColor(ink);
        c->Rectangle(x + 1, 1, x + 11, 11);
        c->Brush()->SetColor(i ? clGray : clMaroon);
        // A two-row header band sits at the top of the sheet, maroon when enabled and gray when
        // disabled.
        c->FillRect(Rect(x + 2, 2, x + 10, 4));
        // The days are a 3 by 3 grid of dots at x+3, x+5, x+7 and y 5, 7, 9.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                c->SetPixel(x + 3 + k * 2, 5 + r * 2, ink);
    }
    return b;
}

bool TCustomDateEdit::TextIsEmpty() const
{
    const std::string t = Text();
    const std::string& sep = FormatSettings.DateSeparator;
    // Separators may be several characters long. For example, with "/" and blanks character '_',
    // the text "__/__/____" counts as empty, but "1_/__/____" does not.
    for (size_t i = 0; i < t.size();) {
        if (t[i] == '\0' || t[i] == ' ' || t[i] == blanksChar_) {
            ++i;
        } else if (!sep.empty() && t.compare(i, sep.size(), sep) == 0) {
            i += sep.size();
        } else {
            return false;
        }
    }
    return true;
}

TDateTime TCustomDateEdit::GetDate() const
{
    // DefaultToday decides what both an empty and an unreadable text read as.
    const TDateTime def = defaultToday_ ? ::Date() : NullDate;
    if (TextIsEmpty())
        return def;
    return StrToDateFmtDef(dateFormat_, Text(), def);
}

void TCustomDateEdit::SetDate(TDateTime Value)
{
    // The date is read before and after the write, so setting the date already shown does not set
    // Modified. For example, with an empty text and DefaultToday off, SetDate(NullDate) leaves
    // Modified alone.
    const TDateTime before = GetDate();
    if (Value == NullDate || !IsValidDate(Value))
        Value = defaultToday_ ? ::Date() : NullDate;
    SetText(Value == NullDate ? std::string() : FormatDateTime(dateFormat_, Value));
    if (GetDate() != before)
        SetModified(true);
}

void TCustomDateEdit::SetDateAndSelect(TDateTime Value)
{
    SetDate(Value);
    // The selection is made only when the text can be typed.
    if (DirectInput())
        SelectAll();
}

void TCustomDateEdit::CheckValidDate()
{
    // An empty text always passes the check.
    if (TextIsEmpty())
        return;
    // formatting_ keeps Change quiet while SetDate rewrites the text in the normal format. The
    // guard resets it also when StrToDateFmt raises.
    TRestoreOnExit formatting(formatting_, true);
    SetDate(StrToDateFmt(dateFormat_, Text()));
}

void TCustomDateEdit::Change()
{
    if (!formatting_)
        TCustomComboEdit::Change();
}

void TCustomDateEdit::DoExit()
{
    // When the check raises, the base DoExit is skipped because the exception is rethrown past it.
    if (checkOnExit_ && !ComponentState().Contains(csDesigning)) {
        try {
            CheckValidDate();
        } catch (...) {
            // The user is told (the message goes up to the application) and stays in the edit to mend it.
            if (CanFocus())
                SetFocus();
            throw;
        }
    }
    TCustomComboEdit::DoExit();
}

void TCustomDateEdit::SetBlanksChar(char Value)
{
    // The cast keeps characters 128 and up. Only control characters such as '\0' become a space.
    if (static_cast<unsigned char>(Value) < 32)
        Value = ' ';
    if (blanksChar_ == Value)
        return;
    blanksChar_ = Value;
    RebuildDateMask();
}

void TCustomDateEdit::SetYearDigits(TYearDigits Value)
{
    if (yearDigits_ == Value)
        return;
    yearDigits_ = Value;
    RebuildDateMask();
}

void TCustomDateEdit::RebuildDateMask()
{
    // The date is read under the old format, because changing the mask changes the text.
    const TDateTime keep = GetDate();
    const std::string format = DefDateFormat(UseFourDigits());
    const std::string mask = DefDateMask(blanksChar_, UseFourDigits());
    if (mask != EditMask() || format != dateFormat_) {
        dateFormat_ = format;
        SetEditMask("");
        SetEditMask(mask);
    }
    // The year-digit choice also feeds the calendar.
    UpdatePopup();
    // The kept date is rewritten in the new format. For example, "05/03/26" becomes "05/03/2026"
    // when the edit switches to four digits.
    SetDate(keep);
}

void TCustomDateEdit::SetCalendarHints(std::vector<std::string> Value)
{
    // Hints past the fourth are dropped.
    if (Value.size() > 4)
        Value.resize(4);
    calendarHints_ = std::move(Value);
    UpdatePopup();
}

void TCustomDateEdit::SetStartOfWeek(TDayOfWeekName Value)
{
    startOfWeek_ = Value;
    UpdatePopup();
}

void TCustomDateEdit::SetWeekends(TDaysOfWeek Value)
{
    weekends_ = Value;
    UpdatePopup();
}

void TCustomDateEdit::SetWeekendColor(TColor Value)
{
    weekendColor_ = Value;
    UpdatePopup();
}

TColor TCustomDateEdit::PopupColor() const
{
    // While the calendar exists, its own colour is the answer; otherwise the stored colour is.
    return calendar_ ? calendar_->Color() : popupColor_;
}
void TCustomDateEdit::SetPopupColor(TColor Value)
{
    popupColor_ = Value;
    if (calendar_)
        calendar_->SetColor(Value);
}

void TCustomDateEdit::UpdatePopup()
{
    // Every setter pushes all settings at once, including the possibly null calendar of the dialog
    // style.
    SetupPopupCalendar(calendar_, startOfWeek_, weekends_, weekendColor_, calendarHints_, UseFourDigits());
}

void TCustomDateEdit::PutPopupValue()
{
    // An unreadable text opens the calendar at today, whatever DefaultToday says.
    if (calendar_)
        calendar_->SetValue(StrToDateFmtDef(dateFormat_, Text(), ::Date()));
}

bool TCustomDateEdit::ConfirmPopupValue(TPopupValue& Value)
{
    // Without a handler, every popup value is accepted unchanged.
    if (!OnAcceptDate)
        return true;
    const double* d = std::get_if<double>(&Value);
    // A value that holds no double reaches the handler as the null date.
    TDateTime date = d ? *d : NullDate;
    bool accept = true;
    OnAcceptDate(this, date, accept);
    // The handler's changed date is written back only when the handler accepts it.
    if (accept)
        Value = date;
    return accept;
}

void TCustomDateEdit::TakePopupValue(const TPopupValue& Value)
{
    const double* d = std::get_if<double>(&Value);
    {
        // One change notice for the taken date, not another for the text it writes.
        TRestoreOnExit formatting(formatting_, true);
        SetDate(d ? *d : NullDate);
    }
    // Modified may also be set from earlier typing, in which case Change fires even for the same
    // date.
    if (Modified())
        TCustomComboEdit::Change();
}

void TCustomDateEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    const bool step = Key == VK_ADD || Key == VK_SUBTRACT;
    // While the drop-down is open, navigation keys and keypad +/- go to the calendar and are
    // consumed.
    if (PopupVisible() && (step || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_LEFT || Key == VK_RIGHT ||
                           Key == VK_UP || Key == VK_DOWN)) {
        calendar_->KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    // Keypad + and - step a day only without Ctrl, Shift or Alt. For example, 31 January plus 1
    // gives 1 February.
    if (step && Shift.Empty() && DirectInput()) {
        TDateTime d = GetDate();
        // A null date steps from today.
        if (d == NullDate)
            d = std::floor(Now());
        SetDateAndSelect(d + (Key == VK_ADD ? 1 : -1));
        Key = 0;
        return;
    }
    TCustomComboEdit::KeyDown(Key, Shift);
}

void TCustomDateEdit::KeyPress(wchar_t& Key)
{
    // The characters '+', '-', 'T' and 't' are handled here. The keypad stepping itself happens in
    // KeyDown.
    if (Key == L'+' || Key == L'-' || Key == L'T' || Key == L't') {
        if (PopupVisible()) {
            calendar_->KeyPress(Key);
            Key = 0;
            return;
        }
        // When typing is allowed, the characters '+' and '-' are swallowed so they never enter the
        // text, and 'T' sets today.
        if (DirectInput()) {
            if (Key == L'T' || Key == L't')
                SetDateAndSelect(std::floor(Now()));
            Key = 0;
            return;
        }
    }
    TCustomComboEdit::KeyPress(Key);
}

TDateEdit::TDateEdit(TComponent* AOwner) : TCustomDateEdit(AOwner)
{
    // This applies the first mask and rewrites the empty text in it.
    RebuildDateMask();
}

void TDateEdit::Publish(TPublisher<TDateEdit>& p)
{
    PublishComboEdit(p, false);
    // BlanksChar is stored as a wide character; values from 128 up load as a space.
    p.Char(
        "BlanksChar", [](const TDateEdit* e) { return static_cast<char32_t>(e->BlanksChar()); },
        [](TDateEdit* e, char32_t v) { e->SetBlanksChar(v < 128 ? static_cast<char>(v) : ' '); }, U' ');
    p.Boolean("CheckOnExit", &TDateEdit::CheckOnExit, &TDateEdit::SetCheckOnExit, false);
    p.Boolean("DefaultToday", &TDateEdit::DefaultToday, &TDateEdit::SetDefaultToday, false);
    p.Enum("CalendarStyle", &TDateEdit::CalendarStyle, &TDateEdit::SetCalendarStyle, csPopup);
    p.String("DialogTitle", &TDateEdit::DialogTitle, &TDateEdit::SetDialogTitle, LxPickerTexts::SelectDate);
    p.Color("PopupColor", &TDateEdit::PopupColor, &TDateEdit::SetPopupColor, clBtnFace);
    p.Enum("StartOfWeek", &TDateEdit::StartOfWeek, &TDateEdit::SetStartOfWeek, Mon);
    p.Set("Weekends", &TDateEdit::Weekends, &TDateEdit::SetWeekends, TDaysOfWeek{Sun});
    p.Color("WeekendColor", &TDateEdit::WeekendColor, &TDateEdit::SetWeekendColor, clRed);
    p.Enum("YearDigits", &TDateEdit::YearDigits, &TDateEdit::SetYearDigits, dyDefault);
    p.Event(
        "OnAcceptDate", [](const TDateEdit* e) -> const TExecDateDialog& { return e->OnAcceptDate; },
        [](TDateEdit* e, const TExecDateDialog& v) { e->OnAcceptDate = v; });
}
