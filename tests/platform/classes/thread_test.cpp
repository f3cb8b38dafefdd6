// TThread: calls handed to the main thread, the wake event, termination and self-freeing threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "classes/thread.h"
#include "rtl/exceptions.h"
#ifdef _WIN32
#include "rtl/winapi.h"
#endif

namespace {

using namespace std::chrono_literals;

// Runs a function as its Execute.
class TTestThread : public TThread {
public:
    // Keeps the body to run as Execute; the body gets the thread object itself, so it can call
    // Synchronize, Queue, WaitForWake and Terminated.
    explicit TTestThread(std::function<void(TTestThread&)> body) : body_(std::move(body)) {}
    // Ends and joins the worker here rather than leaving it to the base destructor: body_ is
    // destroyed before the base part, while a running worker may still be inside it and using test
    // locals it captured by reference.
    ~TTestThread() override { TerminateAndWait(); }
    using TThread::WaitForWake;

protected:
    // Runs on the worker thread, not on the thread that called Start, as the worker id check below
    // shows.
    void Execute() override { body_(*this); }

private:
    std::function<void(TTestThread&)> body_;
};

// Serves the main thread's queue until done() or a timeout.
bool PumpUntil(const std::function<bool()>& done)
{
    // Ten-second cap, so a condition that never comes true fails the test instead of hanging it.
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        // Calls handed over by Synchronize and Queue run only here. Without this call, a worker
        // blocked in Synchronize would wait forever. The 1 ms sleep keeps the loop from spinning.
        CheckSynchronize();
        std::this_thread::sleep_for(1ms);
    }
    // False is returned only when the deadline passes first; callers check the result with ASSERT
    // or EXPECT.
    return true;
}

}  // namespace

TEST(Thread, SynchronizeRunsOnTheMainThreadAndWaits)
{
    std::thread::id ranOn;
    std::atomic<bool> after{false};
    int value = 0;
    // The body runs on the worker, but the function passed to Synchronize runs on the test thread
    // during PumpUntil's CheckSynchronize.
    TTestThread t([&](TTestThread& self) {
        self.Synchronize([&] {
            ranOn = std::this_thread::get_id();
            value = 42;
        });
        // Synchronize returns only after the main thread has run the function, so value is already
        // 42 here; after is atomic so the main thread can read it safely.
        after = value == 42;  // the worker saw the main thread's work done
    });
    t.Start();
    // Finished could not become true without pumping, because the worker is blocked in Synchronize
    // until CheckSynchronize runs its call.
    ASSERT_TRUE(PumpUntil([&] { return t.Finished(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(after);

    // On the main thread Synchronize and Queue run at once.
    int direct = 0;
    // With nullptr as the thread and no pumping in between, both calls have run by the check, so
    // direct is 2.
    TThread::Synchronize(nullptr, [&] { ++direct; });
    TThread::Queue(nullptr, [&] { ++direct; });
    EXPECT_EQ(direct, 2);
}

TEST(Thread, WaitForServesSynchronizeMeanwhile)
{
    // The main thread blocks in WaitFor while the worker needs it: no deadlock.
    int calls = 0;
    TTestThread t([&](TTestThread& self) {
        for (int i = 0; i < 3; ++i)
            self.Synchronize([&] { ++calls; });
    });
    t.Start();
    // Nothing else pumps in this test, so calls reaching 3 shows that WaitFor itself ran every
    // synchronized call while it waited.
    t.WaitFor();
    EXPECT_EQ(calls, 3);
}

TEST(Thread, ExceptionInSynchronizedCallReachesTheWorker)
{
    std::string caught;
    TTestThread t([&](TTestThread& self) {
        try {
            // The exception thrown on the main thread is carried back and rethrown in the worker
            // from Synchronize, with its type and message kept.
            self.Synchronize([] { throw EConvertError("bad value"); });
        } catch (const EConvertError& e) {
            caught = e.what();
        }
        // Escapes Execute: the thread stores it as FatalException, and WaitFor below returns
        // normally instead of throwing.
        throw EInOutError("worker failed");
    });
    t.Start();
    t.WaitFor();
    EXPECT_EQ(caught, "bad value");
    ASSERT_TRUE(t.FatalException());
    // FatalException holds a std::exception_ptr; rethrowing it shows that the original type
    // EInOutError survived.
    EXPECT_THROW(std::rethrow_exception(t.FatalException()), EInOutError);
}

TEST(Thread, QueueRunsLaterAndWakesTheMainThread)
{
    std::atomic<int> hooks{0};
    // The hook counts wake requests; queuing one call from the worker is expected to fire it
    // exactly once.
    SetWakeMainThread([&] { ++hooks; });
    int ran = 0;
    std::atomic<bool> queued{false};
    TTestThread t([&](TTestThread& self) {
        // Queue returns without waiting; the call runs only when the main thread calls
        // CheckSynchronize.
        self.Queue([&] { ++ran; });
        queued = true;
        // Keeps the worker alive, blocked on its wake event, while the main thread inspects the
        // queue; the destructor wakes it at the end.
        self.WaitForWake();
    });
    t.Start();
    // Spins until Queue has returned, so the hook and the queued call are both in place before the
    // checks.
    while (!queued)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(ran, 0);  // not before the main thread serves its queue
    EXPECT_EQ(hooks, 1);
    // CheckSynchronize returns true when it ran at least one call and false when the queue was
    // empty.
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(CheckSynchronize());
    // Clears the hook so later code never calls this lambda after its captured hooks has gone.
    SetWakeMainThread(nullptr);
}

TEST(Thread, DestroyingDropsQueuedCalls)
{
    int ran = 0;
    {
        TTestThread t([&](TTestThread& self) { self.Queue([&] { ++ran; }); });
        t.Start();
        while (!t.Finished())
            std::this_thread::sleep_for(1ms);
    }
    CheckSynchronize();
    EXPECT_EQ(ran, 0);
}

TEST(Thread, WakeEventAndTimeout)
{
    std::atomic<int> wakes{0}, timeouts{0};
    TTestThread t([&](TTestThread& self) {
        while (!self.Terminated()) {
            // WaitForWake(20) returns true when woken by Wake and false when 20 ms pass; the loop
            // ends once Terminated is set, which the destructor does.
            if (self.WaitForWake(20))
                ++wakes;
            else
                ++timeouts;
        }
    });
    t.Start();
    // 100 ms is about five 20 ms timeouts, so at least one timeout is expected.
    std::this_thread::sleep_for(100ms);
    EXPECT_GE(timeouts, 1);
    // The count before Wake; the loop below waits up to ten seconds for it to grow.
    int before = wakes;
    t.Wake();
    auto until = std::chrono::steady_clock::now() + 10s;
    while (wakes == before && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    EXPECT_GT(wakes, before);
}

TEST(Thread, DestructionTerminatesWakesAndJoins)
{
    // The worker sleeps with no timeout; destroying the object must still end and join it.
    std::atomic<bool> executeEnded{false};
    std::atomic<bool> running{false};
    std::thread::id workerId;
    {
        auto t = std::make_unique<TTestThread>([&](TTestThread& self) {
            workerId = std::this_thread::get_id();
            running = true;
            // WaitForWake has no timeout here, so only the destructor's terminate-and-wake can end
            // this loop.
            while (!self.Terminated())
                self.WaitForWake();
            std::this_thread::sleep_for(50ms);  // still running when the destructor starts waiting
            executeEnded = true;
        });
        t->Start();
        // The worker must be inside its body before the object goes (a loaded machine may start it late).
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!running && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(running);
        EXPECT_FALSE(t->Finished());
    }
    // The destructor returned only after Execute finished, including the 50 ms sleep after waking.
    EXPECT_TRUE(executeEnded);
    EXPECT_NE(workerId, std::this_thread::get_id());

    // Never started: destroying is immediate.
    TTestThread idle([](TTestThread&) {});
}

TEST(Thread, OnTerminateOnTheMainThread)
{
    std::thread::id ranOn;
    TObject* sender = nullptr;
    TTestThread t([](TTestThread&) {});
    // OnTerminate receives the thread as sender and runs on the main thread, reached here through
    // WaitFor.
    t.OnTerminate = [&](TObject* s) {
        ranOn = std::this_thread::get_id();
        sender = s;
    };
    t.Start();
    t.WaitFor();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(sender, &t);
    // A thread that has already run cannot be started again: Start raises EThread.
    EXPECT_THROW(t.Start(), EThread);
}

TEST(Thread, FreeOnTerminateDeletesItself)
{
    // Static so the local class's destructor, which cannot capture, can report its deletion.
    static std::atomic<bool> destroyed{false};
    class TSelfFreeing : public TThread {
    public:
        ~TSelfFreeing() override { destroyed = true; }

    protected:
        // Synchronize makes the worker depend on the main thread, so PumpUntil must serve it
        // before Execute can end and the thread can delete itself.
        void Execute() override { Synchronize([] {}); }
    };
    destroyed = false;
    // No delete follows: with FreeOnTerminate set, the thread deletes itself after it finishes, so
    // t is not used after Start.
    auto* t = new TSelfFreeing;
    t->SetFreeOnTerminate(true);
    t->Start();
    EXPECT_TRUE(PumpUntil([] { return destroyed.load(); }));
}

TEST(Thread, CheckSynchronizeBelongsToTheMainThread)
{
    std::atomic<bool> raised{false};
    // A plain std::thread rather than the main thread; CheckSynchronize raises EThread there.
    std::thread other([&] {
        try {
            CheckSynchronize();
        } catch (const EThread&) {
            raised = true;
        }
    });
    other.join();
    EXPECT_TRUE(raised);
}

#ifdef _WIN32
TEST(Thread, PriorityReachesWindows)
{
    // A value GetThreadPriority does not return, used to mean the worker has not read its priority
    // yet.
    std::atomic<int> seen{-100};
    TTestThread t([&](TTestThread& self) {
        seen = GetThreadPriority(GetCurrentThread());
        self.WaitForWake();
        seen = GetThreadPriority(GetCurrentThread());
    });
    // Set before Start, so the worker's first read already sees it.
    t.SetPriority(tpTimeCritical);
    t.Start();
    while (seen == -100)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(seen, THREAD_PRIORITY_TIME_CRITICAL);
    // Changed while the worker is blocked; it reads the priority again after Wake, and WaitFor
    // makes that second read visible before the check.
    t.SetPriority(tpLower);
    t.Wake();
    t.WaitFor();
    EXPECT_EQ(seen, THREAD_PRIORITY_BELOW_NORMAL);
}
#endif
