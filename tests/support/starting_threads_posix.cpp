// Threads still starting: nothing to wait for outside Wine.
#include "tests/support/starting_threads.h"

bool WaitForStartingThreads(unsigned)
{
    return true;
}
