// TLxWindowHook and the per-control chains it joins (one message filter per hooked control).
#include "controls/lx/lx_window_hook.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/classes/filer.h"
#include "platform/controls/forms.h"

// The hooks that watch one control, installed as one message filter of that control. It lives while
// hooks remain; the last one leaving frees it, after its own message chain has returned when it is
// inside one.
class TControlHook final : public TWindowMessageFilter {
public:
    explicit TControlHook(TWinControl* control) : control_(control) { control_->AddMessageFilter(this); }
    ~TControlHook() override
    {
        if (control_)
            control_->RemoveMessageFilter(this);
    }

    TWinControl* Control() const { return control_; }
    bool Empty() const { return hooks_.empty(); }
    bool Busy() const { return busy_ > 0; }

    void Add(TLxWindowHook* hook)
    {
        if (std::none_of(hooks_.begin(), hooks_.end(), [hook](const Entry& e) { return e.hook == hook; }))
            hooks_.push_back({hook, ++serial_});
    }
    void Remove(TLxWindowHook* hook)
    {
        std::erase_if(hooks_, [hook](const Entry& e) { return e.hook == hook; });
        if (hooks_.empty() && control_) {
            control_->RemoveMessageFilter(this);
            control_ = nullptr;
        }
    }

    void FilterMessage(TWinControl* Control, TMessage& Message, const TWndMethod& Next) override;
    void ControlDestroyed(TWinControl* Control) override { control_ = nullptr; }

private:
    struct Entry {
        TLxWindowHook* hook;
        unsigned serial;
    };
    void RunChain(THookMessageEvent TLxWindowHook::*handler, TMessage& Message, bool& Handled);

    TWinControl* control_;
    std::vector<Entry> hooks_; // in the order they were added
    unsigned serial_ = 0;
    int busy_ = 0;
};

namespace {

// Every control hook of the process. The list lives as long as the process: forms freed by the
// application at exit (after function statics made later are gone) still leave their chains through it.
std::vector<std::unique_ptr<TControlHook>>& HookList()
{
    static auto* list = new std::vector<std::unique_ptr<TControlHook>>;
    return *list;
}

TControlHook* FindControlHook(const TWinControl* control)
{
    for (auto& h : HookList())
        if (h->Control() == control)
            return h.get();
    return nullptr;
}

// Frees a control hook without hooks, unless its message chain is still running (it frees itself then).
void ReleaseIfUnused(TControlHook* hook)
{
    if (!hook->Empty() || hook->Busy())
        return;
    auto& list = HookList();
    std::erase_if(list, [hook](const std::unique_ptr<TControlHook>& h) { return h.get() == hook; });
}

} // namespace

void TControlHook::RunChain(THookMessageEvent TLxWindowHook::*handler, TMessage& Message, bool& Handled)
{
    if (hooks_.empty() || !control_ || control_->ComponentState().Contains(csDestroying))
        return;
    // Hooks may leave (or join) while the chain runs: those that left are passed over by their serial.
    std::vector<Entry> chain = hooks_;
    for (auto it = chain.rbegin(); it != chain.rend() && !Handled; ++it) {
        bool present =
            std::any_of(hooks_.begin(), hooks_.end(), [&](const Entry& e) { return e.serial == it->serial; });
        if (!present)
            continue;
        THookMessageEvent& event = it->hook->*handler;
        if (event)
            event(it->hook, Message, Handled);
    }
}

void TControlHook::FilterMessage(TWinControl* Control, TMessage& Message, const TWndMethod& Next)
{
    struct BusyScope {
        TControlHook* self;
        explicit BusyScope(TControlHook* s) : self(s) { ++self->busy_; }
        ~BusyScope()
        {
            --self->busy_;
            ReleaseIfUnused(self); // may free self: nothing touches it afterwards
        }
    };
    bool handled = false;
    {
        BusyScope busy(this);
        if (Message.Msg != WM_QUIT)
            RunChain(&TLxWindowHook::BeforeMessage, Message, handled);
        if (!handled || Message.Msg == WM_DESTROY) {
            Next(Message);
            RunChain(&TLxWindowHook::AfterMessage, Message, handled);
        }
    }
}

IMPLEMENT_CLASS(TLxWindowHook)

TLxWindowHook::TLxWindowHook(TComponent* AOwner) : TComponent(AOwner) {}

TLxWindowHook::~TLxWindowHook()
{
    Destroying();
    SetActive(false);
    SetWinControl(nullptr);
}

void TLxWindowHook::Publish(TPublisher<TLxWindowHook>& p)
{
    p.Boolean("Active", &TLxWindowHook::Active, &TLxWindowHook::SetActive, true);
    p.Component("WinControl", &TLxWindowHook::WinControl, &TLxWindowHook::SetWinControl)
        .Stored(&TLxWindowHook::WinControlStored);
    p.Event("BeforeMessage", &TLxWindowHook::GetBeforeMessage, &TLxWindowHook::SetBeforeMessage);
    p.Event("AfterMessage", &TLxWindowHook::GetAfterMessage, &TLxWindowHook::SetAfterMessage);
}

bool TLxWindowHook::WinControlStored() const
{
    return !(winControl_ && winControl_ == Owner() && dynamic_cast<TCustomForm*>(Owner()));
}

void TLxWindowHook::DefineProperties(TFiler& Filer)
{
    // The owner form is named by a flag: a form cannot refer to itself by name in its own form data.
    bool isForm = !WinControlStored();
    bool hasData = isForm;
    if (auto* ancestor = dynamic_cast<TLxWindowHook*>(Filer.Ancestor()))
        hasData = isForm != !ancestor->WinControlStored();
    Filer.DefineProperty(
        "IsForm",
        [this](TReader& r) {
            if (r.ReadBoolean())
                if (auto* form = dynamic_cast<TCustomForm*>(Owner()))
                    SetWinControl(form);
        },
        [isForm](TWriter& w) { w.WriteBoolean(isForm); }, hasData);
}

void TLxWindowHook::SetActive(bool Value)
{
    active_ = Value;
    if (Value)
        HookControl();
    else
        UnhookControl();
}

void TLxWindowHook::SetWinControl(TWinControl* Value)
{
    if (winControl_ == Value)
        return;
    bool wasActive = active_;
    UnhookControl();
    if (winControl_)
        RemoveFreeNotification(winControl_);
    winControl_ = Value;
    if (winControl_)
        FreeNotification(winControl_);
    active_ = wasActive;
    if (active_)
        HookControl();
}

void TLxWindowHook::HookControl()
{
    if (!winControl_ || ComponentState().Contains(csDestroying) || ComponentState().Contains(csDesigning) ||
        winControl_->ComponentState().Contains(csDestroying))
        return;
    if (joined_ && joined_->Control() == winControl_)
        return;
    UnhookControl();
    TControlHook* hook = FindControlHook(winControl_);
    if (!hook) {
        HookList().push_back(std::make_unique<TControlHook>(winControl_));
        hook = HookList().back().get();
    }
    hook->Add(this);
    joined_ = hook;
}

void TLxWindowHook::UnhookControl()
{
    TControlHook* hook = std::exchange(joined_, nullptr);
    if (!hook)
        return;
    hook->Remove(this);
    ReleaseIfUnused(hook);
}

void TLxWindowHook::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && (AComponent == static_cast<TComponent*>(winControl_) || AComponent == Owner()))
        SetWinControl(nullptr);
}
