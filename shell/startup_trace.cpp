// The start-up trace: see startup_trace.h.
#include "shell/startup_trace.h"

#include <cstdio>

#include "platform/rtl/winapi.h"

namespace {

// The trace file, opened on the first mark; null once known to be off.
FILE* TraceFile()
{
    static FILE* file = [] {
        wchar_t path[MAX_PATH];
        const DWORD n = GetEnvironmentVariableW(L"KASOMAT_STARTUP_TRACE", path, MAX_PATH);
        return n == 0 || n >= MAX_PATH ? nullptr : _wfopen(path, L"a");
    }();
    return file;
}

} // namespace

void StartupMark(const char* Step)
{
    FILE* file = TraceFile();
    if (!file)
        return;
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    auto ticks = [](const FILETIME& T) { return (static_cast<long long>(T.dwHighDateTime) << 32) | T.dwLowDateTime; };
    std::fprintf(file, "%.1f %s\n", static_cast<double>(ticks(now) - ticks(created)) / 10000.0, Step);
    std::fflush(file);
}

namespace {
// The first of the program's static constructors: the trace tells the libraries' loading from the constructors.
struct TFirstConstructor {
    TFirstConstructor() { StartupMark("static constructors"); }
} firstConstructor __attribute__((init_priority(101)));
} // namespace
