// TThread's POSIX part: priorities stay with the scheduler's default (ordinary users may not raise them).
#include "platform/classes/thread.h"

void TThread::ApplyPriority() {}
