// The wait for threads still starting: a thread counts as starting until it runs its own code.
#include <gtest/gtest.h>

#include "platform/rtl/winapi.h"
#include "tests/support/starting_threads.h"

namespace {

// A thread that says it runs, then waits until it may end.
struct TParkedThread {
    HANDLE running = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;

    explicit TParkedThread(DWORD Flags) { thread = CreateThread(nullptr, 0, &Body, this, Flags, nullptr); }
    ~TParkedThread()
    {
        SetEvent(release);
        if (thread != nullptr) {
            ResumeThread(thread);
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
        CloseHandle(running);
        CloseHandle(release);
    }
    static DWORD WINAPI Body(LPVOID Self)
    {
        auto* self = static_cast<TParkedThread*>(Self);
        SetEvent(self->running);
        WaitForSingleObject(self->release, INFINITE);
        return 0;
    }
};

DWORD WINAPI EndAtOnce(LPVOID)
{
    return 0;
}

} // namespace

TEST(StartingThreads, AThreadCountsAsStartingUntilItRunsItsCode)
{
    TParkedThread parked(CREATE_SUSPENDED);
    ASSERT_NE(parked.thread, nullptr);
    EXPECT_FALSE(WaitForStartingThreads(0));
    EXPECT_FALSE(WaitForStartingThreads(20)); // a suspended thread never gets further: the wait gives up

    ResumeThread(parked.thread);
    ASSERT_EQ(WaitForSingleObject(parked.running, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(WaitForStartingThreads(0)); // running its code, and still alive
}

TEST(StartingThreads, TheWaitLastsUntilTheThreadRuns)
{
    TParkedThread parked(0);
    ASSERT_NE(parked.thread, nullptr);
    EXPECT_TRUE(WaitForStartingThreads(60000));
    EXPECT_EQ(WaitForSingleObject(parked.running, 60000), WAIT_OBJECT_0);
}

TEST(StartingThreads, EndedThreadsDoNotCount)
{
    HANDLE thread = CreateThread(nullptr, 0, &EndAtOnce, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    EXPECT_TRUE(WaitForStartingThreads(0));
    CloseHandle(thread);
}
