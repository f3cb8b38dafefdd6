// TAppEvents and the process-wide list that chains the application's and the screen's events through them.
#include "controls/lx/lx_app_events.h"

#include <algorithm>
#include <vector>

#include "platform/classes/typinfo.h"

IMPLEMENT_CLASS(TAppEvents)

namespace {

// The components in the order they joined, and the handlers the application and the screen had before the
// first one came.
struct TAppEventList {
    // Kept in joining order. Walk reads the list from the back, so the last component to join runs
    // first.
    std::vector<TAppEvents*> items;
    // True while the application's and the screen's handlers point at the dispatchers. It is set
    // by HookApplication and cleared when UnhookApplication resets the list.
    bool hooked = false;
    // Copies of the handlers the application had at hook time. Dispatch calls them at the end of a
    // full chain, and UnhookApplication puts them back.
    TNotifyEvent activate, deactivate, hint, minimize, restore;
    TExceptionEvent exception;
    TIdleEvent idle;
    TNotifyEvent activeControlChange, activeFormChange;

    bool Contains(TAppEvents* e) const { return std::find(items.begin(), items.end(), e) != items.end(); }
};

// Never freed: components owned by the application's forms leave it while the application goes at exit.
TAppEventList& List()
{
    static auto* list = new TAppEventList;
    return *list;
}

// Runs Member of every component, the last joined first, up to one that is not chained; true when the walk
// went past the first component. Called tells whether any handler ran.
template <class Event, class... A>
bool Walk(Event TAppEvents::*Member, bool& Called, A&&... Args)
{
    // Entries of the copy that have left the live list meanwhile are skipped by the Contains test
    // below.
    const std::vector<TAppEvents*> items = List().items; // a handler may free a component
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        TAppEvents* c = *it;
        if (!List().Contains(c))
            continue;
        // Chained is read before the handler runs, so the stopping point uses the value from
        // before the call. For example, with A, B and C joined in that order and B unchained, C
        // and B run, but A and the saved handler do not.
        const bool chained = c->Chained();
        if ((c->*Member).Assigned()) {
            Called = true;
            (c->*Member)(Args...);
        }
        if (!chained)
            return false;
    }
    // True when every live component was chained, or none remain. The caller then runs the saved
    // handler.
    return true;
}

template <class Event, class... A>
void Dispatch(Event TAppEvents::*Member, Event TAppEventList::*Saved, A&&... Args)
{
    bool called = false;
    if (Walk(Member, called, Args...))
        (List().*Saved)(Args...);
}

// The cases are as follows. When the walk stopped early, ShowException runs only if no handler
// ran. After a full walk, the saved handler runs if assigned, otherwise ShowException runs if no
// handler ran. So a component handler with no saved handler ends the matter.
void DispatchException(TObject* Sender, const std::exception& E)
{
    bool called = false;
    if (!Walk(&TAppEvents::OnException, called, Sender, E)) {
        if (!called)
            Application()->ShowException(E);
        return;
    }
    if (List().exception.Assigned())
        List().exception(Sender, E);
    else if (!called)
        Application()->ShowException(E);
}

// All nine handlers are saved before any is replaced. Each replacement forwards to Dispatch with
// the component member and the saved member of the same event.
void HookApplication()
{
    TAppEventList& l = List();
    TApplication* app = Application();
    TScreen* screen = Screen();
    l.activate = app->OnActivate;
    l.deactivate = app->OnDeactivate;
    l.exception = app->OnException;
    l.idle = app->OnIdle;
    l.hint = app->OnHint;
    l.minimize = app->OnMinimize;
    l.restore = app->OnRestore;
    l.activeControlChange = screen->OnActiveControlChange;
    l.activeFormChange = screen->OnActiveFormChange;
    // The lambdas capture nothing and reach state only through List(), so no component pointer is
    // stored in the application's handlers.
    app->OnActivate = [](TObject* s) { Dispatch(&TAppEvents::OnActivate, &TAppEventList::activate, s); };
    app->OnDeactivate = [](TObject* s) { Dispatch(&TAppEvents::OnDeactivate, &TAppEventList::deactivate, s); };
    app->OnException = [](TObject* s, const std::exception& e) { DispatchException(s, e); };
    app->OnIdle = [](TObject* s, bool& done) { Dispatch(&TAppEvents::OnIdle, &TAppEventList::idle, s, done); };
    app->OnHint = [](TObject* s) { Dispatch(&TAppEvents::OnHint, &TAppEventList::hint, s); };
    app->OnMinimize = [](TObject* s) { Dispatch(&TAppEvents::OnMinimize, &TAppEventList::minimize, s); };
    app->OnRestore = [](TObject* s) { Dispatch(&TAppEvents::OnRestore, &TAppEventList::restore, s); };
    screen->OnActiveControlChange = [](TObject* s) {
        Dispatch(&TAppEvents::OnActiveControlChange, &TAppEventList::activeControlChange, s);
    };
    screen->OnActiveFormChange = [](TObject* s) {
        Dispatch(&TAppEvents::OnActiveFormChange, &TAppEventList::activeFormChange, s);
    };
    l.hooked = true;
}

// The application gets back the handlers it had, not empty ones.
void UnhookApplication()
{
    TAppEventList& l = List();
    TApplication* app = Application();
    TScreen* screen = Screen();
    app->OnActivate = l.activate;
    app->OnDeactivate = l.deactivate;
    app->OnException = l.exception;
    app->OnIdle = l.idle;
    app->OnHint = l.hint;
    app->OnMinimize = l.minimize;
    app->OnRestore = l.restore;
    screen->OnActiveControlChange = l.activeControlChange;
    screen->OnActiveFormChange = l.activeFormChange;
    // Resetting the whole list clears hooked and the saved handlers. The next component to join at
    // run time hooks again and saves fresh handlers.
    l = TAppEventList{};
}

} // namespace

TAppEvents::TAppEvents(TComponent* AOwner) : TComponent(AOwner)
{
    // A design-time component joins the list but does not hook the main window or the
    // application's events.
    if (!Designing())
        Application()->HookMainWindow([this](TMessage& m) { return AppHookMessage(m); }, this);
    TAppEventList& l = List();
    // The Contains test stops a component from joining twice.
    if (!l.Contains(this)) {
        l.items.push_back(this);
        // Only the first run-time component to join hooks. If earlier joiners were all
        // design-time, hooked is still false here.
        if (!Designing() && !l.hooked)
            HookApplication();
    }
}

TAppEvents::~TAppEvents()
{
    if (!Designing())
        Application()->UnhookMainWindow(this);
    TAppEventList& l = List();
    // Once the list is empty while hooked, the application gets its saved handlers back.
    std::erase(l.items, this);
    if (l.items.empty() && l.hooked)
        UnhookApplication();
}

void TAppEvents::Publish(TPublisher<TAppEvents>& p)
{
    using C = TAppEvents;
    // Each property is registered with its getter, setter and default. The defaults match the
    // field initialisers in the header.
    p.Boolean("Chained", &C::Chained, &C::SetChained, true);
    p.Color("HintColor", &C::HintColor, &C::SetHintColor, clInfoBk);
    p.Integer("HintPause", &C::HintPause, &C::SetHintPause, 500);
    p.Boolean("ShowHint", &C::ShowHint, &C::SetShowHint, true);
    p.Integer("HintShortPause", &C::HintShortPause, &C::SetHintShortPause, 50);
    p.Integer("HintHidePause", &C::HintHidePause, &C::SetHintHidePause, 2500);
    p.Boolean("ShowMainForm", &C::ShowMainForm, &C::SetShowMainForm, true);
    p.Boolean("UpdateFormatSettings", &C::UpdateFormatSettings, &C::SetUpdateFormatSettings, true);
    p.Boolean("UpdateMetricSettings", &C::UpdateMetricSettings, &C::SetUpdateMetricSettings, true);
    p.Event("OnActivate", &C::OnActivate);
    p.Event("OnDeactivate", &C::OnDeactivate);
    p.Event("OnException", &C::OnException);
    p.Event("OnIdle", &C::OnIdle);
    p.Event("OnHint", &C::OnHint);
    p.Event("OnMinimize", &C::OnMinimize);
    p.Event("OnRestore", &C::OnRestore);
    p.Event("OnActiveControlChange", &C::OnActiveControlChange);
    p.Event("OnActiveFormChange", &C::OnActiveFormChange);
    p.Event("OnPaintIcon", &C::OnPaintIcon);
    p.Event("OnSettingsChanged", &C::OnSettingsChanged);
}

TColor TAppEvents::HintColor() const
{
    // At design time the getters show the component's own field. At run time they show the
    // application's current value.
    return Designing() ? hintColor_ : Application()->HintColor();
}
int TAppEvents::HintPause() const
{
    return Designing() ? hintPause_ : Application()->HintPause();
}
bool TAppEvents::ShowHint() const
{
    return Designing() ? showHint_ : Application()->ShowHint();
}
int TAppEvents::HintHidePause() const
{
    return Designing() ? hintHidePause_ : Application()->HintHidePause();
}

void TAppEvents::SetHintColor(TColor Value)
{
    // The field is kept in every mode, so design time and Loaded both see it.
    hintColor_ = Value;
    if (!Designing())
        Application()->SetHintColor(Value);
}

void TAppEvents::SetHintPause(int Value)
{
    hintPause_ = Value;
    if (!Designing())
        Application()->SetHintPause(Value);
}

void TAppEvents::SetShowHint(bool Value)
{
    showHint_ = Value;
    if (!Designing())
        Application()->SetShowHint(Value);
}

void TAppEvents::SetHintHidePause(int Value)
{
    hintHidePause_ = Value;
    if (!Designing())
        Application()->SetHintHidePause(Value);
}

// Loaded writes the four stored hint settings through again, so the application ends up with the
// component's values once its data is in.
void TAppEvents::Loaded()
{
    TComponent::Loaded();
    if (Designing())
        return;
    TApplication* app = Application();
    app->SetHintColor(hintColor_);
    app->SetHintPause(hintPause_);
    app->SetShowHint(showHint_);
    app->SetHintHidePause(hintHidePause_);
}

TCanvas* TAppEvents::Canvas()
{
    // The canvas is created lazily. PaintIcon replaces it with one bound to the paint DC.
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>();
    return canvas_.get();
}

bool TAppEvents::AppHookMessage(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_PAINT:
            // The message counts as handled only when an OnPaintIcon handler exists and the
            // application window is iconic. Otherwise false lets normal painting go on.
            if (OnPaintIcon.Assigned() && IsIconic(Application()->Handle())) {
                PaintIcon();
                return true;
            }
            break;
        case WM_WININICHANGE:
            OnSettingsChanged(this);
            break; // the application handles it too
    }
    return false;
}

void TAppEvents::PaintIcon()
{
    HWND wnd = Application()->Handle();
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(wnd, &ps);
    // The guard makes EndPaint run on every exit, including when OnPaintIcon throws.
    struct TEndPaint {
        HWND wnd;
        PAINTSTRUCT& ps;
        ~TEndPaint() { EndPaint(wnd, &ps); }
    } end{wnd, ps};
    // drop is declared after end, so it is destroyed first. The canvas is therefore detached and
    // freed before EndPaint, and a later Canvas() call gets a new, unbound canvas.
    canvas_ = std::make_unique<TCanvas>();
    canvas_->SetHandle(dc);
    struct TDropCanvas {
        std::unique_ptr<TCanvas>& canvas;
        ~TDropCanvas()
        {
            canvas->SetHandle(nullptr);
            canvas.reset();
        }
    } drop{canvas_};
    canvas_->Brush()->SetColor(clBackground);
    // fErase asks for the background to be erased. Only the update rectangle is filled, with
    // clBackground.
    if (ps.fErase)
        canvas_->FillRect(TRect(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom));
    OnPaintIcon(this);
}
