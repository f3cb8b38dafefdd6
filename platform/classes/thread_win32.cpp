// TThread's Windows part: thread priorities.
#include <pthread.h>

#include "platform/classes/thread.h"
#include "platform/rtl/winapi.h"

// The table is indexed by priority_, so its entries follow the order of TThreadPriority, from
// tpIdle to tpTimeCritical.
void TThread::ApplyPriority()
{
    static const int priorities[] = {
        THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
    // Before Start there is no native thread; the priority is only kept until Start applies it.
    if (!thread_.joinable())
        return;
    HANDLE handle = pthread_gethandle(thread_.native_handle());
    if (handle != nullptr)
        SetThreadPriority(handle, priorities[priority_]);
}
