// The date edit: a combo edit with a date mask in the locale's order and the drop-down calendar
// (TCustomDateEdit, TDateEdit).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controls/lx/lx_calendar.h"
#include "controls/lx/lx_combo_edit.h"
#include "controls/lx/lx_date_utils.h"

// Form data makes the date edit by class name: a source that includes this header links it.
extern const char kLxDateEditLinked;
[[gnu::used]] static const char* const kLxDateEditLink = &kLxDateEditLinked;

enum TYearDigits { dyDefault, dyFour, dyTwo };
DECLARE_ENUM_NAMES(TYearDigits, "dyDefault", "dyFour", "dyTwo")
// How the button picks a date: the drop-down calendar, or the modal date dialog.
enum TCalendarStyle { csPopup, csDialog };
DECLARE_ENUM_NAMES(TCalendarStyle, "csPopup", "csDialog")

// The handler may change the date or refuse it.
using TExecDateDialog = TEvent<void(TObject* Sender, TDateTime& ADate, bool& Action)>;

class TCustomDateEdit : public TCustomComboEdit {
    DECLARE_CLASS(TCustomDateEdit, TCustomComboEdit)
public:
    explicit TCustomDateEdit(TComponent* AOwner);
    ~TCustomDateEdit() override;

    // The date of the text; an empty or unreadable text gives today with DefaultToday, else the null date.
    TDateTime GetDate() const;
    // An invalid or null date gives today with DefaultToday, else an empty text. Modified when the date changed.
    void SetDate(TDateTime Value);
    // SetDate, then the whole text selected when it may be typed.
    virtual void SetDateAndSelect(TDateTime Value);
    // The strict reading of a non-empty text: raises EConvertError "'...' is not a valid date" (the text stays).
    void CheckValidDate();
    // True when the text holds nothing but blanks, separators and the blanks character.
    bool TextIsEmpty() const;

    bool DefaultToday() const { return defaultToday_; }
    void SetDefaultToday(bool Value) { defaultToday_ = Value; }
    bool CheckOnExit() const { return checkOnExit_; }
    void SetCheckOnExit(bool Value) { checkOnExit_ = Value; }
    char BlanksChar() const { return blanksChar_; }
    void SetBlanksChar(char Value);
    TYearDigits YearDigits() const { return yearDigits_; }
    void SetYearDigits(TYearDigits Value);
    const std::string& DateFormat() const { return dateFormat_; }
    // At most four lines: the hints of the calendar's previous/next year and month buttons.
    const std::vector<std::string>& CalendarHints() const { return calendarHints_; }
    void SetCalendarHints(std::vector<std::string> Value);
    TDayOfWeekName StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(TDayOfWeekName Value);
    TDaysOfWeek Weekends() const { return weekends_; }
    void SetWeekends(TDaysOfWeek Value);
    TColor WeekendColor() const { return weekendColor_; }
    void SetWeekendColor(TColor Value);
    TColor PopupColor() const;
    void SetPopupColor(TColor Value);
    // Null with the dialog style.
    TPopupCalendar* PopupCalendar() const { return calendar_; }
    // csPopup while the drop-down calendar exists; csDialog frees it and the button opens the date dialog.
    TCalendarStyle CalendarStyle() const { return calendar_ ? csPopup : csDialog; }
    void SetCalendarStyle(TCalendarStyle Value);
    // The caption of the date dialog.
    const std::string& DialogTitle() const { return dialogTitle_; }
    void SetDialogTitle(const std::string& Value) { dialogTitle_ = Value; }

    TExecDateDialog OnAcceptDate;

    // Builds the date format and mask again (year digits, blanks character, the locale), keeping the date.
    virtual void RebuildDateMask();
    // With the dialog style: the date dialog, and a chosen date (OnAcceptDate may refuse or change it) set.
    void EditButtonPressed() override;

protected:
    std::unique_ptr<TBitmap> DefaultGlyph() override;
    int DefaultNumGlyphs() const override { return 2; }
    void PutPopupValue() override;
    bool ConfirmPopupValue(TPopupValue& Value) override;
    void TakePopupValue(const TPopupValue& Value) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void Change() override;
    void DoExit() override;
    // While the window exists, a change of the system's settings rebuilds the mask.
    void InitializeHandle() override;
    void DestroyWnd() override;

private:
    void UpdatePopup();
    void CreateCalendar();
    bool UseFourDigits() const;

    TPopupCalendar* calendar_ = nullptr;
    TColor popupColor_ = clBtnFace;
    std::string dateFormat_;
    bool defaultToday_ = false;
    bool checkOnExit_ = false;
    char blanksChar_ = ' ';
    TYearDigits yearDigits_ = dyDefault;
    std::vector<std::string> calendarHints_;
    TDayOfWeekName startOfWeek_ = Mon;
    TDaysOfWeek weekends_{Sun};
    TColor weekendColor_ = clRed;
    bool formatting_ = false;
    std::string dialogTitle_;
};

class TDateEdit : public TCustomDateEdit {
    DECLARE_CLASS(TDateEdit, TCustomDateEdit)
public:
    explicit TDateEdit(TComponent* AOwner);
    static void Publish(TPublisher<TDateEdit>& p);
};
