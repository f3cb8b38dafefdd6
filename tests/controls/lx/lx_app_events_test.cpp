// Application events chained through any number of components: order, a component that is not chained, the
// handlers the application had before, and components leaving in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/lx/lx_app_events.h"

namespace {

// Before each test the application's OnMinimize is set to a handler that logs "application", and
// afterwards it is cleared, so a test can tell when a walk reaches the handler the application had
// before any component was made.
struct AppEventsFixture : ::testing::Test {
    std::vector<std::string> log;
    TNotifyEvent original = [this](TObject*) { log.push_back("application"); };
    void SetUp() override { Application()->OnMinimize = original; }
    void TearDown() override { Application()->OnMinimize = nullptr; }

    // Make gives a component with no owner, chained or not as asked, whose minimize handler logs
    // its name. Name is captured by value. Resetting the returned pointer frees the component,
    // which is how the tests make one leave.
    std::unique_ptr<TAppEvents> Make(const std::string& Name, bool Chained = true)
    {
        auto e = std::make_unique<TAppEvents>(nullptr);
        e->SetChained(Chained);
        e->OnMinimize = [this, Name](TObject*) { log.push_back(Name); };
        return e;
    }
    // Fires whatever handler the application holds now, as the application would, and returns the
    // names in the order the handlers ran.
    std::vector<std::string> Minimize()
    {
        log.clear();
        Application()->OnMinimize(Application());
        return log;
    }
};

TEST_F(AppEventsFixture, LastMadeRunsFirstAndTheApplicationsHandlerLast)
{
    auto a = Make("a"), b = Make("b"), c = Make("c");
    // a, b and c are made in that order, so the last made, c, runs first.
    EXPECT_EQ(Minimize(), (std::vector<std::string>{"c", "b", "a", "application"}));
    b->SetChained(false);
    // c comes before b and still runs; a and the application's handler come after b and are never
    // reached.
    EXPECT_EQ(Minimize(), (std::vector<std::string>{"c", "b"})) << "an unchained component ends the walk";
    b->SetChained(true);
    // A component with no handler is passed over, and the walk goes on to b.
    c->OnMinimize = nullptr;
    EXPECT_EQ(Minimize(), (std::vector<std::string>{"b", "a", "application"}));
}

TEST_F(AppEventsFixture, ComponentsLeaveInAnyOrderAndTheApplicationGetsItsHandlerBack)
{
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        std::vector<std::unique_ptr<TAppEvents>> events;
        for (const char* name : {"a", "b", "c"})
            events.push_back(Make(name));
        std::vector<std::string> left = {"a", "b", "c"};
        for (int i : order) {
            events[static_cast<size_t>(i)].reset();
            // Component i is named 'a' + i, so i = 1 removes "b".
            left.erase(std::find(left.begin(), left.end(), std::string(1, char('a' + i))));
            // The components left run in reverse order of making, then the application's handler.
            // After b leaves a, b, c this is {"c", "a", "application"}.
            std::vector<std::string> expected(left.rbegin(), left.rend());
            expected.push_back("application");
            EXPECT_EQ(Minimize(), expected);
        }
        EXPECT_TRUE(Application()->OnMinimize == original) << "the application's own handler, not an empty one";
    }
}

TEST_F(AppEventsFixture, HandlerMayFreeAComponentDuringTheWalk)
{
    auto a = Make("a");
    auto b = std::make_unique<TAppEvents>(nullptr);
    b->OnMinimize = [&](TObject*) {
        log.push_back("b");
        // a is freed while the walk is in b's handler. The log shows a never runs and the walk
        // still reaches the application's handler.
        a.reset();
    };
    EXPECT_EQ(Minimize(), (std::vector<std::string>{"b", "application"}));
}

TEST_F(AppEventsFixture, ExceptionGoesToTheLastHandlerThatTakesIt)
{
    std::vector<std::string> seen;
    auto a = std::make_unique<TAppEvents>(nullptr);
    auto b = std::make_unique<TAppEvents>(nullptr);
    a->OnException = [&](TObject*, const std::exception& e) { seen.push_back(std::string("a:") + e.what()); };
    b->OnException = [&](TObject*, const std::exception& e) { seen.push_back(std::string("b:") + e.what()); };
    Application()->OnException(Application(), std::runtime_error("chyba"));
    EXPECT_EQ(seen, (std::vector<std::string>{"b:chyba", "a:chyba"}));
    seen.clear();
    b->SetChained(false);
    Application()->OnException(Application(), std::runtime_error("chyba"));
    // With b unchained the exception stops at b and a does not see it.
    EXPECT_EQ(seen, std::vector<std::string>{"b:chyba"});
}

TEST_F(AppEventsFixture, HintSettingsReachTheApplication)
{
    auto a = std::make_unique<TAppEvents>(nullptr);
    a->SetHintColor(TColor(16310499));
    a->SetHintPause(700);
    EXPECT_EQ(Application()->HintColor(), TColor(16310499));
    EXPECT_EQ(a->HintPause(), 700);
    // TearDown only resets OnMinimize, so the hint values are put back here by hand.
    Application()->SetHintColor(clInfoBk);
    Application()->SetHintPause(500);
}

} // namespace
