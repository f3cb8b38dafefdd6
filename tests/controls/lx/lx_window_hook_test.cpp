// The window hook chain on real windows: order, Handled, hooks leaving inside a handler, the window
// made again, and hooks outliving their control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/lx/lx_window_hook.h"
#include "platform/controls/forms.h"
#include "platform/controls/testing.h"

namespace {

constexpr UINT kProbe = WM_USER + 41;

// A form that notes when its own window procedure sees the probe message.
class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* AOwner) : TForm(AOwner) {}
    std::vector<std::string>* log = nullptr;
    int destroys = 0;
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == kProbe && log) {
            log->push_back("form");
            Message.Result = 7;
            return;
        }
        if (Message.Msg == WM_DESTROY)
            ++destroys;
        TForm::WndProc(Message);
    }
};

struct HookFixture : ::testing::Test {
    std::vector<std::string> log;
    TProbeForm* form = nullptr;
    void SetUp() override
    {
        form = NewForm<TProbeForm>(nullptr);
        form->log = &log;
        form->HandleNeeded();
    }
    void TearDown() override
    {
        if (form)
            form->Free();
    }
    // A hook owned by the form that logs "<name>:before" and "<name>:after" for the probe.
    TLxWindowHook* AddHook(const std::string& name)
    {
        auto* hook = new TLxWindowHook(form);
        hook->BeforeMessage = [this, name](TObject*, TMessage& m, bool&) {
            if (m.Msg == kProbe)
                log.push_back(name + ":before");
        };
        hook->AfterMessage = [this, name](TObject*, TMessage& m, bool&) {
            if (m.Msg == kProbe)
                log.push_back(name + ":after");
        };
        hook->SetWinControl(form);
        return hook;
    }
    LRESULT Probe() { return SendMessageW(form->Handle(), kProbe, 0, 0); }
};

using Log = std::vector<std::string>;

TEST_F(HookFixture, HooksRunLastAddedFirstAroundTheControl)
{
    AddHook("a");
    AddHook("b");
    EXPECT_EQ(Probe(), 7);
    EXPECT_EQ(log, (Log{"b:before", "a:before", "form", "b:after", "a:after"}));
}

TEST_F(HookFixture, HandledKeepsTheMessageFromTheRestAndFromTheControl)
{
    AddHook("a");
    TLxWindowHook* b = AddHook("b");
    b->BeforeMessage = [this](TObject*, TMessage& m, bool& handled) {
        if (m.Msg != kProbe)
            return;
        log.push_back("b:handles");
        m.Result = 42;
        handled = true;
    };
    EXPECT_EQ(Probe(), 42);
    EXPECT_EQ(log, (Log{"b:handles"}));

    // WM_DESTROY reaches the control even when a hook handles it.
    b->BeforeMessage = [](TObject*, TMessage& m, bool& handled) { handled = m.Msg == WM_DESTROY; };
    form->RecreateWnd();
    EXPECT_EQ(form->destroys, 1);
}

TEST_F(HookFixture, HooksMayLeaveInsideAHandler)
{
    TLxWindowHook* a = AddHook("a");
    TLxWindowHook* b = AddHook("b");
    TLxWindowHook* c = AddHook("c");
    // c switches b off and frees itself before b's turn; a still runs.
    c->BeforeMessage = [&](TObject*, TMessage& m, bool&) {
        if (m.Msg != kProbe)
            return;
        log.push_back("c:before");
        b->SetActive(false);
        delete c;
    };
    EXPECT_EQ(Probe(), 7);
    EXPECT_EQ(log, (Log{"c:before", "a:before", "form", "a:after"}));

    // The last hook of the window leaves inside its own handler: the message still reaches the form,
    // and the next one meets no hook at all.
    log.clear();
    a->BeforeMessage = [&](TObject*, TMessage& m, bool&) {
        if (m.Msg == kProbe)
            delete a;
    };
    EXPECT_EQ(Probe(), 7);
    EXPECT_EQ(log, (Log{"form"}));
    log.clear();
    b->SetActive(true); // back in, and alone
    EXPECT_EQ(Probe(), 7);
    EXPECT_EQ(log, (Log{"b:before", "form", "b:after"}));
}

TEST_F(HookFixture, HooksSurviveTheWindowBeingMadeAgain)
{
    AddHook("a");
    HWND before = form->Handle();
    form->RecreateWnd();
    ASSERT_NE(form->Handle(), before);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(Probe(), 7);
    EXPECT_EQ(log, (Log{"a:before", "form", "a:after"}));
}

TEST_F(HookFixture, ActiveAndWinControlSwitchTheHook)
{
    TLxWindowHook* a = AddHook("a");
    a->SetActive(false);
    Probe();
    EXPECT_EQ(log, (Log{"form"}));

    // Moved to another form, it watches that one only.
    TProbeForm* other = NewForm<TProbeForm>(nullptr);
    other->log = &log;
    log.clear();
    a->SetActive(true);
    a->SetWinControl(other);
    Probe();
    SendMessageW(other->Handle(), kProbe, 0, 0);
    EXPECT_EQ(log, (Log{"form", "a:before", "form", "a:after"}));

    // The watched form goes first: the hook lets go of it and stays usable.
    other->Free();
    EXPECT_EQ(a->WinControl(), nullptr);
    a->SetWinControl(form);
    log.clear();
    Probe();
    EXPECT_EQ(log, (Log{"a:before", "form", "a:after"}));
}

TEST_F(HookFixture, AFormFreedWithItsHooksLeavesNothingBehind)
{
    for (int i = 0; i < 3; ++i) {
        TProbeForm* f = NewForm<TProbeForm>(nullptr);
        auto* own = new TLxWindowHook(f);
        own->SetWinControl(f);
        auto* stranger = new TLxWindowHook(form); // owned elsewhere, watching f
        stranger->SetWinControl(f);
        f->Show();
        f->Free();
        EXPECT_EQ(stranger->WinControl(), nullptr);
        delete stranger;
    }
    AddHook("a");
    EXPECT_EQ(Probe(), 7);
    EXPECT_EQ(log, (Log{"a:before", "form", "a:after"}));
}

} // namespace
