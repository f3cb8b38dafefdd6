// TSelectDateDlg, SelectDateDialog and SelectDate.
#include "controls/lx/lx_date_dialog.h"

#include "controls/lx/lx_date_utils.h"
#include "controls/lx/lx_pickers_texts.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/messages.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TSelectDateDlg)

namespace {

// Grows the controls under Parent by M / D, the way they were laid out at 96 pixels per inch.
void ScaleChildren(TWinControl* Parent, int M, int D)
{
    // Walks every level of the tree. Example at 120 ppi: a 16-pixel button becomes MulDiv(16, 120,
    // 96) = 20.
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        c->SetBounds(MulDiv(c->Left(), M, D), MulDiv(c->Top(), M, D), MulDiv(c->Width(), M, D),
                     MulDiv(c->Height(), M, D));
        if (auto* w = dynamic_cast<TWinControl*>(c))
            ScaleChildren(w, M, D);
    }
}

} // namespace

TSelectDateDlg::TSelectDateDlg(TComponent* AOwner, const std::string& Title) : TForm(AOwner)
{
    // An empty Title falls back to the default select-date text.
    SetCaption(Title.empty() ? std::string(LxPickerTexts::SelectDate) : Title);
    SetBorderStyle(bsToolWindow);
    SetBorderIcons({biSystemMenu});
    // Laid out at 96 pixels per inch; SelectDateDialog scales it for other screens.
    SetClientSize(222, 154);
    SetColor(clBtnFace);
    SetPosition(poScreenCenter);
    SetShowHint(true);
    SetKeyPreview(true);
    AssignCalendarFont(Font());

    top_ = new TPanel(this);
    top_->SetParent(this);
    top_->SetAlign(alTop);
    top_->SetBounds(0, 0, 222, 22);
    top_->SetBevelOuter(bvNone);
    top_->SetParentColor(true);
    top_->SetCaption("");

    title_ = new TLabel(this);
    title_->SetParent(top_);
    title_->SetAutoSize(false);
    title_->SetBounds(35, 4, 152, 14);
    title_->SetAlignment(taCenter);
    title_->SetTransparent(true);
    title_->SetParentFont(false);
    title_->Font()->Assign(Font());
    title_->Font()->SetColor(clBlue);
    title_->Font()->SetStyle({fsBold});
    // Double-clicking the title jumps the calendar to today.
    title_->OnDblClick = [this](TObject*) { calendar_->SetCalendarDate(::Date()); };

    // Each arrow button's left position, its direction, whether it is the double (year) arrow, and
    // its hint. The order is previous year, previous month, next month, next year.
    const struct {
        int left;
        bool back, twice;
        const char* hint;
    } defs[] = {{3, true, true, LxPickerTexts::PrevYear},
                {18, true, false, LxPickerTexts::PrevMonth},
                {188, false, false, LxPickerTexts::NextMonth},
                {203, false, true, LxPickerTexts::NextYear}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new TLxTimerSpeedButton(this);
        b->SetParent(top_);
        b->SetBounds(defs[i].left, 3, 16, 16);
        b->SetGlyph(CalendarArrowGlyph(defs[i].back, defs[i].twice).get());
        b->SetHint(defs[i].hint);
        buttons_[i] = b;
    }
    // Step takes months then years, so buttons 0 and 3 move by a year and 1 and 2 by a month.
    buttons_[0]->OnClick = [this](TObject*) { Step(0, -1); };
    buttons_[1]->OnClick = [this](TObject*) { Step(-1, 0); };
    buttons_[2]->OnClick = [this](TObject*) { Step(1, 0); };
    buttons_[3]->OnClick = [this](TObject*) { Step(0, 1); };

    bottom_ = new TPanel(this);
    bottom_->SetParent(this);
    bottom_->SetAlign(alBottom);
    bottom_->SetBounds(0, 133, 222, 21);
    bottom_->SetBevelOuter(bvNone);
    bottom_->SetParentColor(true);
    bottom_->SetCaption("");

    ok_ = new TButton(this);
    ok_->SetParent(bottom_);
    // OK spans 0–112 and Cancel 111–222, so the two overlap by one pixel across the 222-pixel
    // panel.
    ok_->SetBounds(0, 0, 112, 21);
    ok_->SetCaption("OK");
    ok_->SetModalResult(mrOk);
    ok_->SetTabStop(false);
    cancel_ = new TButton(this);
    cancel_->SetParent(bottom_);
    cancel_->SetBounds(111, 0, 111, 21);
    cancel_->SetCaption("Cancel");
    cancel_->SetModalResult(mrCancel);
    cancel_->SetTabStop(false);

    // Created after the top and bottom panels; as alClient it fills the height they leave.
    middle_ = new TPanel(this);
    middle_->SetParent(this);
    middle_->SetAlign(alClient);
    middle_->SetBevelOuter(bvNone);
    middle_->SetParentColor(true);
    middle_->SetCaption("");

    calendar_ = new TLxCalendar(this);
    calendar_->SetParent(middle_);
    calendar_->SetAlign(alClient);
    calendar_->SetParentFont(true);
    calendar_->OnChange = [this](TObject*) { UpdateTitle(); };
    // Double-clicking a day accepts it as if OK were pressed.
    calendar_->OnDblClick = [this](TObject*) { SetModalResult(mrOk); };
    SetActiveControl(calendar_);
    UpdateTitle();
}

void TSelectDateDlg::SetDate(TDateTime Value)
{
    // NullDate shows today instead.
    calendar_->SetCalendarDate(Value == NullDate ? ::Date() : Value);
    UpdateTitle();
}

void TSelectDateDlg::UpdateTitle()
{
    title_->SetCaption(FormatDateTime(LxPickerTexts::TitleFormat, calendar_->CalendarDate()));
}

void TSelectDateDlg::Step(int Months, int Years)
{
    TDateTime d = calendar_->CalendarDate();
    // Years are shifted before months.
    if (Years)
        d = ShiftYears(d, Years);
    if (Months)
        d = ShiftMonths(d, Months);
    calendar_->SetCalendarDate(d);
    // Shown at once, also while a held button keeps stepping.
    if (title_->Parent() && title_->Parent()->HandleAllocated())
        title_->Parent()->Update();
}

void TSelectDateDlg::KeyDown(WORD& Key, TShiftState Shift)
{
    // PageUp and PageDown move a month back or forward, or a year with Ctrl. KeyPreview lets the
    // form see them before the calendar.
    if (Key == VK_PRIOR || Key == VK_NEXT) {
        const int step = Key == VK_NEXT ? 1 : -1;
        if (Shift.Contains(ssCtrl))
            Step(0, step);
        else
            Step(step, 0);
        Key = 0;
        return;
    }
    TForm::KeyDown(Key, Shift);
}

void TSelectDateDlg::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGKEY) {
        switch (Message.WParam) {
            case VK_ESCAPE:
                SetModalResult(mrCancel);
                Message.Result = 1;
                return;
            case VK_RETURN:
                SetModalResult(mrOk);
                Message.Result = 1;
                return;
            case VK_TAB:
                // Tab pages through the months instead of walking the controls.
                if (GetKeyState(VK_CONTROL) >= 0) {
                    Step(GetKeyState(VK_SHIFT) < 0 ? -1 : 1, 0);
                    Message.Result = 1;
                    return;
                }
                break;
            default:
                break;
        }
    }
    TForm::Dispatch(Message);
}

TSelectDateDlg* SelectDateDialog(const std::string& Title)
{
    // Created with no owner, so the caller must free the dialog.
    TSelectDateDlg* dlg = NewForm<TSelectDateDlg>(nullptr);
    if (!Title.empty())
        dlg->SetCaption(Title);
    // Example at 144 ppi: the 222 x 154 client becomes 333 x 231, and every child grows by the
    // same ratio.
    if (const int ppi = ScreenPixelsPerInch(); ppi != 96) {
        dlg->SetClientSize(MulDiv(dlg->ClientWidth(), ppi, 96), MulDiv(dlg->ClientHeight(), ppi, 96));
        ScaleChildren(dlg, ppi, 96);
        dlg->Calendar()->Font()->Assign(dlg->Font());
        AssignCalendarFont(dlg->Font());
    }
    return dlg;
}

bool SelectDate(TDateTime& Date, const std::string& Title, TDayOfWeekName StartOfWeek, TDaysOfWeek Weekends,
                TColor WeekendColor, const std::vector<std::string>& Hints)
{
    TSelectDateDlg* dlg = SelectDateDialog(Title);
    struct Free {
        TSelectDateDlg* form;
        // Frees the dialog on every way out of SelectDate, including the false return.
        ~Free() { form->Free(); }
    } free{dlg};
    dlg->Calendar()->SetStartOfWeek(StartOfWeek);
    dlg->Calendar()->SetWeekends(Weekends);
    dlg->Calendar()->SetWeekendColor(WeekendColor);
    // At most four hints, in button order; empty entries keep the default hints.
    for (size_t i = 0; i < Hints.size() && i < 4; ++i)
        if (!Hints[i].empty())
            dlg->Button(static_cast<int>(i))->SetHint(Hints[i]);
    dlg->SetDate(Date);
    // Date is written only when the dialog closes with OK.
    if (dlg->ShowModal() != mrOk)
        return false;
    Date = dlg->Date();
    return true;
}
