// Scope guards: the cleanup runs on every way out, a failing cleanup never hides the first exception; a saved
// value comes back however its scope ends.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/scope_guard.h"

namespace {

// Counts the pairs; EndUpdate can be told to fail, as a change handler run from it may.
struct TPairs {
    int depth = 0;
    bool endFails = false;
    void BeginUpdate() { ++depth; }
    void EndUpdate()
    {
        --depth;
        if (endFails)
            throw std::runtime_error("end");
    }
};

std::string Leave(TPairs& Pairs, bool Fail)
{
    try {
        TUpdateGuard update(&Pairs);
        EXPECT_EQ(Pairs.depth, 1);
        if (Fail)
            throw std::runtime_error("work");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(ScopeGuard, EndsThePairOnEveryWayOut)
{
    struct TCase {
        bool workFails, endFails;
        const char* reported;
    };
    for (const TCase& c : std::vector<TCase>{{false, false, ""},
                                             {true, false, "work"},
                                             {false, true, "end"}, // a normal exit reports the cleanup's failure
                                             {true, true, "work"}}) { // the first failure is the one reported
        SCOPED_TRACE(testing::Message() << c.workFails << c.endFails);
        TPairs pairs;
        pairs.endFails = c.endFails;
        EXPECT_EQ(Leave(pairs, c.workFails), c.reported);
        EXPECT_EQ(pairs.depth, 0);
    }
}

TEST(ScopeGuard, DismissedGuardLeavesTheStateAlone)
{
    std::vector<std::string> log;
    {
        TScopeGuard kept([&] { log.push_back("kept"); });
        TScopeGuard dropped([&] { log.push_back("dropped"); });
        dropped.Dismiss();
    }
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
}

TEST(RestoreOnExit, PutsTheOldValueBackOnEveryWayOutAndInTurnWhenNested)
{
    bool busy = false;
    {
        TRestoreOnExit guard(busy, true);
        EXPECT_TRUE(busy);
    }
    EXPECT_FALSE(busy);

    try {
        TRestoreOnExit guard(busy, true);
        throw std::runtime_error("handler");
    } catch (const std::runtime_error&) {}
    EXPECT_FALSE(busy);

    // An inner scope (a handler entered again) finds the flag set and leaves it set for the outer one.
    {
        TRestoreOnExit outer(busy, true);
        try {
            TRestoreOnExit inner(busy, true);
            throw std::runtime_error("handler");
        } catch (const std::runtime_error&) {}
        EXPECT_TRUE(busy);
    }
    EXPECT_FALSE(busy);

    // Any value, not only flags: a depth or a mode set for a while.
    std::string mode = "browse";
    {
        TRestoreOnExit edit(mode, "edit");
        EXPECT_EQ(mode, "edit");
        {
            TRestoreOnExit insert(mode, "insert");
            EXPECT_EQ(mode, "insert");
        }
        EXPECT_EQ(mode, "edit");
    }
    EXPECT_EQ(mode, "browse");
}
