// The alarm clock: the setting window TFrmBudik, the ringing window TFrmBudikActive, and what the main window
// does when its alarm rings or is switched off from the tray.
#pragma once

#include <string>

#include "platform/controls/forms.h"

class TEdit;
class TZKVLabel;
class TLxClock;
class TLxSpinEdit;
class TLxSwitch;
class TLxTrayIcon;
class TZKVINIEntry;

// The main window's parts the alarm works on, found by name on the application's main form: the settings entry
// "INISet", the clock "Alarm" whose alarm rings, and the tray icon "AlarmIco" that shows an armed alarm.
struct TAlarmParts {
    TZKVINIEntry* INISet = nullptr;
    TLxClock* Alarm = nullptr;
    TLxTrayIcon* AlarmIco = nullptr;

    // The parts of MainWindow; null where it lacks them.
    static TAlarmParts Of(TComponent* MainWindow);
    // The parts of the application's main form (none while there is no main form).
    static TAlarmParts OfMainForm();
};

// The alarm setting. The hour edit takes 0 .. 23 (a later hour would never ring), so arming always succeeds:
// the clock is armed, the icon shown, the edits disabled and the message stored, or nothing is done.
class TFrmBudik : public TForm {
    DECLARE_CLASS(TFrmBudik, TForm)
public:
    static constexpr int MaxHour = 23;

    explicit TFrmBudik(TComponent* AOwner);
    static void Publish(TPublisher<TFrmBudik>& p);

    TLxSpinEdit* Hodina = nullptr;
    TLxSpinEdit* Minuta = nullptr;
    TEdit* Zprava = nullptr; // the message
    TLxSwitch* Vypinac = nullptr;

    // The edits take the clock's alarm hour and minute and the stored message; the switch shows whether the
    // alarm is armed.
    void FormCreate(TObject* Sender);
    // Arms the main window's clock at "Hodina":"Minuta":00, shows the alarm icon, disables the edits and stores
    // the message as "TextBudik".
    void VypinacOn(TObject* Sender);
    // Disarms the clock, hides the icon and enables the edits.
    void VypinacOff(TObject* Sender);
    // While the alarm is off: the edits take the current hour and minute.
    void AktualniClick(TObject* Sender);
    void ZavritClick(TObject* Sender);
    // The picture tells that the alarm lives only while the program runs.
    void ObrazekClick(TObject* Sender);

    const TAlarmParts& Parts() const { return parts_; }

protected:
    void Loaded() override;

private:
    void EnableEdits(bool Enable);

    TAlarmParts parts_;
};

// The ringing window: the stored message and "OK".
class TFrmBudikActive : public TForm {
    DECLARE_CLASS(TFrmBudikActive, TForm)
public:
    explicit TFrmBudikActive(TComponent* AOwner);
    static void Publish(TPublisher<TFrmBudikActive>& p);

    TZKVLabel* Zprava = nullptr;

    void FormCreate(TObject* Sender);
    // At every activation the label shows "TextBudik" (empty when the key is missing).
    void FormActivate(TObject* Sender);
    void OKClick(TObject* Sender);

protected:
    void Loaded() override;
};

// The main window's alarm rang: the icon animates while the ringing window is up (modal); afterwards the icon
// stops and goes, and the clock's alarm is disarmed.
void AlarmRings(const TAlarmParts& Parts);
// The tray's "Deaktivovat": the icon goes and the clock's alarm is disarmed.
void AlarmOff(const TAlarmParts& Parts);
// Shows the alarm setting modally and frees it; with SwitchOn its switch is turned on first (the tray's
// "Zobrazit budík").
void ShowAlarmSetting(TComponent* Owner, bool SwitchOn);
