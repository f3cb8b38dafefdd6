// TAppEvents: the application's and the screen's events, and the application's hint settings, as a component
// a form can hold. Any number of them chain: each event runs the handlers of the components from the one made
// last to the first, stops after a component whose Chained is off, and ends with the handler the application
// had before the first component came. When the last component goes, the application's own handlers are back.
#pragma once

#include <exception>
#include <memory>

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/controls/application.h"
#include "platform/graphics/canvas.h"

class TAppEvents : public TComponent {
    DECLARE_CLASS(TAppEvents, TComponent)
public:
    explicit TAppEvents(TComponent* AOwner);
    ~TAppEvents() override;
    static void Publish(TPublisher<TAppEvents>& p);

    // Off: the components made before this one, and the application's own handler, are not called.
    bool Chained() const { return chained_; }
    void SetChained(bool Value) { chained_ = Value; }
    // Written through to the application (at run time read back from it).
    TColor HintColor() const;
    void SetHintColor(TColor Value);
    int HintPause() const;
    void SetHintPause(int Value);
    bool ShowHint() const;
    void SetShowHint(bool Value);
    int HintHidePause() const;
    void SetHintHidePause(int Value);
    // Kept for the form data; the application has no such settings of its own.
    int HintShortPause() const { return hintShortPause_; }
    void SetHintShortPause(int Value) { hintShortPause_ = Value; }
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool Value) { showMainForm_ = Value; }
    bool UpdateFormatSettings() const { return updateFormatSettings_; }
    void SetUpdateFormatSettings(bool Value) { updateFormatSettings_ = Value; }
    bool UpdateMetricSettings() const { return updateMetricSettings_; }
    void SetUpdateMetricSettings(bool Value) { updateMetricSettings_ = Value; }

    // The application's events.
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TExceptionEvent OnException;
    TIdleEvent OnIdle;
    TNotifyEvent OnHint;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    // The screen's.
    TNotifyEvent OnActiveControlChange;
    TNotifyEvent OnActiveFormChange;
    // Its own: the application window is painted while minimised (Canvas is valid meanwhile), and the system's
    // settings changed (WM_WININICHANGE).
    TNotifyEvent OnPaintIcon;
    TNotifyEvent OnSettingsChanged;
    TCanvas* Canvas();

    void Loaded() override;

protected:
    virtual void PaintIcon();
    // A message of the application window: true when handled.
    virtual bool AppHookMessage(TMessage& Message);

private:
    bool Designing() const { return ComponentState().Contains(csDesigning); }

    bool chained_ = true;
    TColor hintColor_ = clInfoBk;
    int hintPause_ = 500;
    bool showHint_ = true;
    int hintShortPause_ = 50;
    int hintHidePause_ = 2500;
    bool showMainForm_ = true;
    bool updateFormatSettings_ = true;
    bool updateMetricSettings_ = true;
    std::unique_ptr<TCanvas> canvas_;
};
