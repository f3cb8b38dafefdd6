// Threads still starting: the loader tells which threads run, a thread snapshot tells which exist.
#include "tests/support/starting_threads.h"

#include <chrono>
#include <new>
#include <set>

#include "platform/rtl/winapi.h"

#include <tlhelp32.h>

namespace {

// Threads that have been through the loader's attach call (which comes once a thread has started and before it
// runs its own code) and not yet through its detach call. Never destroyed, and guarded by a lock that needs no
// constructor: the loader calls in for threads that start before and end after this file's static objects.
SRWLOCK runningLock = SRWLOCK_INIT;

std::set<DWORD>& Running()
{
    static auto* running = new std::set<DWORD>;
    return *running;
}

void NTAPI OnThreadEvent(PVOID, DWORD Reason, PVOID)
{
    AcquireSRWLockExclusive(&runningLock);
    try {
        if (Reason == DLL_PROCESS_ATTACH || Reason == DLL_THREAD_ATTACH)
            Running().insert(GetCurrentThreadId());
        else if (Reason == DLL_THREAD_DETACH)
            Running().erase(GetCurrentThreadId());
    } catch (const std::bad_alloc&) {
        // the thread then counts as starting, and the wait ends by its time-out
    }
    ReleaseSRWLockExclusive(&runningLock);
}

bool IsRunning(DWORD Thread)
{
    AcquireSRWLockShared(&runningLock);
    bool running = Running().contains(Thread);
    ReleaseSRWLockShared(&runningLock);
    return running;
}

bool HasEnded(DWORD Thread)
{
    HANDLE handle = OpenThread(SYNCHRONIZE, FALSE, Thread);
    if (handle == nullptr)
        return true;
    bool ended = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    CloseHandle(handle);
    return ended;
}

bool AnyThreadStarting()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false; // nothing to go by
    const DWORD process = GetCurrentProcessId(), self = GetCurrentThreadId();
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool starting = false;
    for (BOOL more = Thread32First(snapshot, &entry); more && !starting; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == process && entry.th32ThreadID != self)
            starting = !IsRunning(entry.th32ThreadID) && !HasEnded(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return starting;
}

} // namespace

// The loader calls the program's TLS callbacks for every thread that starts or ends.
extern "C" __attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK kasomatStartingThreadsCallback =
    OnThreadEvent;

bool WaitForStartingThreads(unsigned TimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (AnyThreadStarting()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        Sleep(1);
    }
    return true;
}
