// The alarm clock: the setting window TFrmBudik, the ringing window TFrmBudikActive, and what the main window
// does when its alarm rings or is switched off from the tray.
#include "tools/alarm_windows.h"

#include <algorithm>
#include <cmath>

#include "controls/lx/lx_clock.h"
#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_label.h"
#include "controls/lx/lx_placement.h"
#include "controls/lx/lx_spin_edit.h"
#include "controls/lx/lx_switch.h"
#include "controls/lx/lx_tray_icon.h"
#include "controls/zkv/button.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scope_guard.h"
#include "tools/main_window_settings.h"
#include "tools/tools_texts.h"

// Lets the user arm and disarm the main window's clock alarm, and shows the message when it rings.
// TAlarmParts finds the settings entry, the clock and the tray icon on the main form by name.
// TFrmBudik loads the clock's state into its edits on creation and writes it back when its switch
// turns on or off, storing the message under "TextBudik". TFrmBudikActive reads that message again
// each time it is activated. AlarmRings and AlarmOff are the main window's side: they hide the
// icon and disarm the clock, and AlarmRings does so only after the modal ringing window has
// closed.
IMPLEMENT_CLASS(TFrmBudik)
IMPLEMENT_CLASS(TFrmBudikActive)

namespace {

// A spin edit's whole value within Low .. High, whatever was typed into it.
int EditValue(const TLxSpinEdit* Edit, int Low, int High)
{
    const double v = Edit->Value();
    // A value that is not finite gives Low.
    if (!std::isfinite(v))
        return Low;
    // The value is truncated toward zero, then clamped. For example, 23.7 gives 23, a minute of 75
    // with High 59 gives 59, and -0.5 truncates to -0 and clamps to 0.
    return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(Low), static_cast<double>(High)));
}

} // namespace

TAlarmParts TAlarmParts::Of(TComponent* MainWindow)
{
    TAlarmParts p;
    if (MainWindow) {
        // A part is null when the form has no component of that name or the component is of
        // another type, so callers check the parts they need.
        p.INISet = dynamic_cast<TZKVINIEntry*>(MainWindow->FindComponent("INISet"));
        p.Alarm = dynamic_cast<TLxClock*>(MainWindow->FindComponent("Alarm"));
        p.AlarmIco = dynamic_cast<TLxTrayIcon*>(MainWindow->FindComponent("AlarmIco"));
    }
    return p;
}

TAlarmParts TAlarmParts::OfMainForm()
{
    // Without a main form, Of receives null and returns all three parts null.
    return Of(Application()->MainForm());
}

// ---- TFrmBudik ----

TFrmBudik::TFrmBudik(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the form data names, linked in with the window.
    RegisterClasses({TZKVLabel::StaticClass(), TLxLabel::StaticClass(), TEdit::StaticClass(), TZKVButton::StaticClass(),
                     TImage::StaticClass(), TLxSpinEdit::StaticClass(), TLxSwitch::StaticClass(),
                     TLxClock::StaticClass(), TLxGradientCaption::StaticClass(), TFormPlacement::StaticClass()});
}

void TFrmBudik::Publish(TPublisher<TFrmBudik>& p)
{
    p.Method("FormCreate", &TFrmBudik::FormCreate);
    p.Method("VypinacOn", &TFrmBudik::VypinacOn);
    p.Method("VypinacOff", &TFrmBudik::VypinacOff);
    p.Method("AktualniClick", &TFrmBudik::AktualniClick);
    p.Method("ZavritClick", &TFrmBudik::ZavritClick);
    p.Method("ObrazekClick", &TFrmBudik::ObrazekClick);
}

void TFrmBudik::Loaded()
{
    TForm::Loaded();
    // The edits and the switch are bound once the form data is read. The handlers below use them
    // without checks, so a missing one stops loading here.
    Hodina = dynamic_cast<TLxSpinEdit*>(FindComponent("Hodina"));
    Minuta = dynamic_cast<TLxSpinEdit*>(FindComponent("Minuta"));
    Zprava = dynamic_cast<TEdit*>(FindComponent("Zprava"));
    Vypinac = dynamic_cast<TLxSwitch*>(FindComponent("Vypinac"));
    if (!Hodina || !Minuta || !Zprava || !Vypinac)
        throw EComponentError("TFrmBudik: broken form data");
}

void TFrmBudik::FormCreate(TObject*)
{
    ApplyCaptionSettings(this);
    // The parts are looked up once and kept for the handlers. Alarm and AlarmIco must exist;
    // INISet may be absent, and then VypinacOn does not store the message.
    parts_ = TAlarmParts::OfMainForm();
    if (!parts_.Alarm || !parts_.AlarmIco)
        throw EComponentError("TFrmBudik: the main window has no alarm clock \"Alarm\" or icon \"AlarmIco\"");
    Hodina->SetValue(parts_.Alarm->AlarmHour());
    Minuta->SetValue(parts_.Alarm->AlarmMinute());
    Zprava->SetText(ReadAlarmText(parts_.INISet));
    if (parts_.Alarm->AlarmEnabled()) {
        // The switch shows the armed alarm as it is: the clock is not set again.
        TNotifyEvent on = Vypinac->OnOn;
        Vypinac->OnOn = nullptr;
        // The guard restores the handler even if SetStateOn throws, so a later user turn still
        // arms the clock.
        TScopeGuard restore([&] { Vypinac->OnOn = on; });
        Vypinac->SetStateOn(true);
        EnableEdits(false);
    }
}

void TFrmBudik::VypinacOn(TObject*)
{
    // The edits are read and clamped before anything changes. For example, a typed minute of 75
    // arms the clock at :59, and the edit is set to show 59.
    const int hour = EditValue(Hodina, 0, MaxHour);
    const int minute = EditValue(Minuta, 0, 59);
    // Storing the message is the one step that can fail (a file that cannot be written): then nothing stays
    // armed and the switch goes back off.
    TScopeGuard undo([&] { Vypinac->SetStateOn(false); });
    if (parts_.INISet)
        parts_.INISet->WriteString("TextBudik", Zprava->Text());
    // Past the write, the switch is kept on. The clock is armed only after this point, so a failed
    // write leaves it unarmed.
    undo.Dismiss();
    Hodina->SetValue(hour);
    Minuta->SetValue(minute);
    parts_.Alarm->SetAlarmHour(hour);
    parts_.Alarm->SetAlarmMinute(minute);
    parts_.Alarm->SetAlarmSecond(0);
    parts_.Alarm->SetAlarmEnabled(true);
    parts_.AlarmIco->SetActive(true);
    EnableEdits(false);
}

void TFrmBudik::VypinacOff(TObject*)
{
    // This reverses VypinacOn. The stored message and the edit values stay as they are.
    parts_.AlarmIco->SetActive(false);
    parts_.Alarm->SetAlarmEnabled(false);
    EnableEdits(true);
}

void TFrmBudik::AktualniClick(TObject*)
{
    // While the alarm is armed the edits are disabled, so they keep the armed time.
    if (Vypinac->StateOn())
        return;
    int hour, minute, second, msec;
    DecodeTime(Time(), hour, minute, second, msec);
    Hodina->SetValue(hour);
    Minuta->SetValue(minute);
}

void TFrmBudik::ZavritClick(TObject*)
{
    Close();
}

void TFrmBudik::ObrazekClick(TObject*)
{
    Application()->MessageBox(ToolsTexts::AlarmOnlyWhileRunning, Caption(), MB_OK | MB_ICONINFORMATION);
}

void TFrmBudik::EnableEdits(bool Enable)
{
    Hodina->SetEnabled(Enable);
    Minuta->SetEnabled(Enable);
    Zprava->SetEnabled(Enable);
}

// ---- TFrmBudikActive ----

TFrmBudikActive::TFrmBudikActive(TComponent* AOwner) : TForm(AOwner)
{
    RegisterClasses({TZKVLabel::StaticClass(), TZKVButton::StaticClass(), TLxGradientCaption::StaticClass()});
}

void TFrmBudikActive::Publish(TPublisher<TFrmBudikActive>& p)
{
    p.Method("FormCreate", &TFrmBudikActive::FormCreate);
    p.Method("FormActivate", &TFrmBudikActive::FormActivate);
    p.Method("OKClick", &TFrmBudikActive::OKClick);
}

void TFrmBudikActive::Loaded()
{
    TForm::Loaded();
    Zprava = dynamic_cast<TZKVLabel*>(FindComponent("Zprava"));
    if (!Zprava)
        throw EComponentError("TFrmBudikActive: broken form data");
}

void TFrmBudikActive::FormCreate(TObject*)
{
    ApplyCaptionSettings(this);
}

void TFrmBudikActive::FormActivate(TObject*)
{
    // The message is read anew at every activation rather than once at creation.
    Zprava->SetCaption(ReadAlarmText(MainWindowSettings()));
}

void TFrmBudikActive::OKClick(TObject*)
{
    Close();
}

// ---- the main window's side ----

void AlarmRings(const TAlarmParts& Parts)
{
    if (Parts.AlarmIco)
        Parts.AlarmIco->SetAnimated(true);
    // The guard runs when ShowModalAndFree returns or throws, so the icon stops, hides and the
    // clock is disarmed once the ringing window is gone.
    TScopeGuard after([&] {
        if (Parts.AlarmIco) {
            Parts.AlarmIco->SetAnimated(false);
            Parts.AlarmIco->SetActive(false);
        }
        if (Parts.Alarm)
            Parts.Alarm->SetAlarmEnabled(false);
    });
    ShowModalAndFree<TFrmBudikActive>(Application());
}

void AlarmOff(const TAlarmParts& Parts)
{
    if (Parts.AlarmIco)
        Parts.AlarmIco->SetActive(false);
    if (Parts.Alarm)
        Parts.Alarm->SetAlarmEnabled(false);
}

void ShowAlarmSetting(TComponent* Owner, bool SwitchOn)
{
    ShowModalAndFree<TFrmBudik>(Owner, [SwitchOn](TFrmBudik* setting) {
        // The switch is turned on through the created setting. FormCreate clears OnOn only around
        // its own turn, not this one.
        if (SwitchOn)
            setting->Vypinac->SetStateOn(true);
    });
}
