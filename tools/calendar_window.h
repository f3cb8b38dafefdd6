// TCalendarWindow: the calendar window with a clock, month and year steps and "Dnes".
#pragma once

#include "platform/controls/forms.h"

class TDCCalendar;

class TCalendarWindow : public TForm {
    DECLARE_CLASS(TCalendarWindow, TForm)
public:
    static constexpr int CalendarWidth = 393;
    static constexpr int CalendarHeight = 235;

    explicit TCalendarWindow(TComponent* AOwner);
    static void Publish(TPublisher<TCalendarWindow>& p);

    TDCCalendar* Cal = nullptr;

    // The calendar shows today, at its fixed size; the caption follows the settings.
    void FormCreate(TObject* Sender);
    // A step of the shown date by a month or a year. It carries into and borrows from the year (January back
    // goes to December of the year before) and keeps the day where the new month has it (31 March back a month
    // is 29 or 28 February). A step that would leave the calendar's years stops there.
    void MesicZpetClick(TObject* Sender);
    void MesicVpredClick(TObject* Sender);
    void RokZpetClick(TObject* Sender);
    void RokVpredClick(TObject* Sender);
    void DnesClick(TObject* Sender);
    void ZavritClick(TObject* Sender);

protected:
    void Loaded() override;
};
