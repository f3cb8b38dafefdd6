// TThread: a worker thread that waits on a wake event and hands work to the main thread.
//
// The main thread runs calls handed over by Synchronize and Queue in CheckSynchronize(); the application calls
// it from its message loop, and a wake-up hook (SetWakeMainThread) lets a worker nudge that loop after queueing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/classes/events.h"
#include "platform/classes/object.h"
#include "platform/classes/typinfo.h"

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };
DECLARE_ENUM_NAMES(TThreadPriority, "tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest",
                   "tpTimeCritical")

// A closure to run on the main thread: an object + member function, or a lambda.
using TThreadMethod = TEvent<void()>;

class TThread : public TObject {
    DECLARE_CLASS(TThread, TObject)
public:
    static constexpr std::uint32_t INFINITE_WAIT = 0xFFFFFFFF;

    // The thread does not run until Start(): Execute must not run before the derived object is complete.
    TThread();
    // Terminates, wakes and joins the worker. A derived class whose Execute touches its own members must call
    // TerminateAndWait() in its own destructor, since those members are gone by the time this one runs.
    ~TThread() override;

    void Start();
    // Asks Execute to end and wakes it; returns at once.
    void Terminate();
    // Waits until Execute has ended. On the main thread, calls handed over meanwhile keep running.
    void WaitFor();
    void TerminateAndWait();
    // Ends a wait in WaitForWake (or the next one, if the worker is busy).
    void Wake();

    bool Terminated() const { return terminated_.load(); }
    bool Finished() const { return finished_.load(); }
    bool Started() const { return started_; }
    // The thread object deletes itself when Execute ends. Create such a thread with new and never touch it
    // after Start.
    bool FreeOnTerminate() const { return freeOnTerminate_; }
    void SetFreeOnTerminate(bool Value) { freeOnTerminate_ = Value; }
    // Runs on the main thread after Execute ends.
    TNotifyEvent OnTerminate;
    // The scheduling priority (Windows); kept and applied when the thread starts.
    TThreadPriority Priority() const { return priority_; }
    void SetPriority(TThreadPriority Value);
    // What escaped Execute, if anything.
    std::exception_ptr FatalException() const { return fatalException_; }

    // Runs Method on the main thread and waits for it; an exception it raises comes back here.
    // Called on the main thread it runs Method directly.
    void Synchronize(TThreadMethod Method) { Synchronize(this, std::move(Method)); }
    static void Synchronize(TThread* Thread, TThreadMethod Method);
    // Runs Method on the main thread later, without waiting (directly when called on the main thread).
    void Queue(TThreadMethod Method) { Queue(this, std::move(Method)); }
    static void Queue(TThread* Thread, TThreadMethod Method);
    // Drops calls that Thread queued and that have not run yet.
    static void RemoveQueuedEvents(TThread* Thread);

    static bool IsMainThread();

protected:
    virtual void Execute() = 0;
    // Sleeps until woken, terminated or Timeout ms have passed; true when woken or terminated.
    bool WaitForWake(std::uint32_t Timeout = INFINITE_WAIT);

private:
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    bool started_ = false;
    bool freeOnTerminate_ = false;
    TThreadPriority priority_ = tpNormal;
    std::exception_ptr fatalException_;

    std::mutex wakeLock_;
    std::condition_variable wakeSignal_;
    bool wakeRequested_ = false;

    void Run();
    void ApplyPriority(); // the platform's part: thread_posix.cpp / thread_win32.cpp
};

// Runs the calls that workers handed to the main thread; true when it ran any. Main thread only.
bool CheckSynchronize();
// The function a worker calls after handing a call over (the application posts a message to its window).
void SetWakeMainThread(std::function<void()> Hook);
