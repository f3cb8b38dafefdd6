// TThread and the main thread's queue of calls handed over by workers.
#include "classes/thread.h"

#include <chrono>
#include <deque>
#include <memory>
#include <system_error>

#include "classes/typinfo.h"
#include "rtl/exceptions.h"
#include "platform/classes/classes_texts.h"

IMPLEMENT_CLASS(TThread)

namespace {

struct SyncCall {
    TThread* thread = nullptr;
    TThreadMethod method;
    bool synchronous = false;
    bool done = false;
    std::exception_ptr error;
};

// One queue for the process. syncSignal is notified when a call is queued, when a synchronous call is done
// and when a thread finishes, so that a main thread waiting in WaitFor can serve calls meanwhile.
struct SyncState {
    std::mutex lock;
    std::condition_variable signal;
    std::deque<std::shared_ptr<SyncCall>> queue;
    std::function<void()> wakeMainThread;
};

// Never destroyed: a self-freeing worker may still be waiting on it while the process exits.
SyncState& State()
{
    union Immortal {
        SyncState state;
        Immortal() : state() {}
        ~Immortal() {}
    };
    static Immortal holder;
    return holder.state;
}

// Captured while static objects are built, which happens on the thread that runs main().
const std::thread::id MainThreadId = std::this_thread::get_id();

// An empty method does nothing and on the main thread a method runs at once: true when nothing is left to hand over.
bool RunsAtOnce(const TThreadMethod& method)
{
    if (!method)
        return true;
    if (!TThread::IsMainThread())
        return false;
    method();
    return true;
}

// Queues a call for the main thread; the caller of a synchronous one waits until it is done.
std::shared_ptr<SyncCall> HandOver(TThread* thread, TThreadMethod method, bool synchronous)
{
    auto call = std::make_shared<SyncCall>();
    call->thread = thread;
    call->method = std::move(method);
    call->synchronous = synchronous;
    SyncState& s = State();
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.queue.push_back(call);
        hook = s.wakeMainThread;
    }
    s.signal.notify_all();
    if (hook)
        hook();
    return call;
}

}  // namespace

// ---- main-thread queue ----

bool TThread::IsMainThread()
{
    return std::this_thread::get_id() == MainThreadId;
}

void SetWakeMainThread(std::function<void()> Hook)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().wakeMainThread = std::move(Hook);
}

bool CheckSynchronize()
{
    if (!TThread::IsMainThread())
        throw EThread("CheckSynchronize called from a thread that is not the main thread");
    SyncState& s = State();
    size_t pending;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        pending = s.queue.size();  // calls queued while these run wait for the next round
    }
    bool ran = false;
    for (; pending > 0; --pending) {
        std::shared_ptr<SyncCall> call;
        {
            std::lock_guard<std::mutex> guard(s.lock);
            if (s.queue.empty())
                break;  // a thread went away and took its calls with it
            call = s.queue.front();
            s.queue.pop_front();
        }
        ran = true;
        if (call->synchronous) {
            try {
                call->method();
            } catch (...) {
                call->error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> guard(s.lock);
                call->done = true;
            }
            s.signal.notify_all();
        } else {
            call->method();  // an exception goes to the caller's handler; the rest waits for the next round
        }
    }
    return ran;
}

void TThread::Synchronize(TThread* Thread, TThreadMethod Method)
{
    if (RunsAtOnce(Method))
        return;
    auto call = HandOver(Thread, std::move(Method), true);
    SyncState& s = State();
    {
        std::unique_lock<std::mutex> guard(s.lock);
        s.signal.wait(guard, [&] { return call->done; });
    }
    if (call->error)
        std::rethrow_exception(call->error);
}

void TThread::Queue(TThread* Thread, TThreadMethod Method)
{
    if (!RunsAtOnce(Method))
        HandOver(Thread, std::move(Method), false);
}

void TThread::RemoveQueuedEvents(TThread* Thread)
{
    SyncState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // A synchronous call has its caller waiting on it, so it always stays.
    std::erase_if(s.queue, [Thread](const std::shared_ptr<SyncCall>& c) { return !c->synchronous && c->thread == Thread; });
}

// ---- TThread ----

TThread::TThread() = default;

TThread::~TThread()
{
    try {
        TerminateAndWait();
    } catch (...) {
        // a queued call's exception while waiting: the thread still has to go
    }
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
    RemoveQueuedEvents(this);
}

void TThread::Start()
{
    std::lock_guard<std::mutex> gate(wakeLock_);  // Run waits here until thread_ is set
    if (started_)
        throw EThread("Cannot call Start on a thread that has been started");
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        throw EThread(ClassesText::ThreadCannotStart(e.what()));
    }
    started_ = true;
    ApplyPriority();
}

void TThread::SetPriority(TThreadPriority Value)
{
    if (priority_ == Value)
        return;
    priority_ = Value;
    if (started_ && !finished_)
        ApplyPriority();
}

void TThread::Run()
{
    { std::lock_guard<std::mutex> gate(wakeLock_); }
    try {
        if (!terminated_)
            Execute();
    } catch (...) {
        fatalException_ = std::current_exception();
    }
    if (OnTerminate) {
        try {
            Synchronize([this] { OnTerminate(this); });
        } catch (...) {
        }
    }
    bool freeSelf = freeOnTerminate_;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        finished_ = true;
    }
    State().signal.notify_all();
    if (freeSelf) {
        thread_.detach();
        delete this;
    }
}

void TThread::Terminate()
{
    terminated_ = true;
    Wake();
}

void TThread::Wake()
{
    {
        std::lock_guard<std::mutex> guard(wakeLock_);
        wakeRequested_ = true;
    }
    wakeSignal_.notify_all();
}

bool TThread::WaitForWake(std::uint32_t Timeout)
{
    std::unique_lock<std::mutex> guard(wakeLock_);
    auto woken = [this] { return wakeRequested_ || terminated_.load(); };
    bool result;
    if (Timeout == INFINITE_WAIT) {
        wakeSignal_.wait(guard, woken);
        result = true;
    } else {
        result = wakeSignal_.wait_for(guard, std::chrono::milliseconds(Timeout), woken);
    }
    wakeRequested_ = false;
    return result;
}

void TThread::WaitFor()
{
    if (!started_ || finished_)
        return;
    if (thread_.get_id() == std::this_thread::get_id())
        throw EThread("A thread cannot wait for itself");
    SyncState& s = State();
    bool main = IsMainThread();
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(s.lock);
            s.signal.wait(guard, [&] { return finished_.load() || (main && !s.queue.empty()); });
            if (finished_)
                return;
        }
        CheckSynchronize();
    }
}

void TThread::TerminateAndWait()
{
    Terminate();
    WaitFor();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}
