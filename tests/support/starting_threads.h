// A wait for the threads of a test program that have not finished starting, before the program exits.
//
// Under Wine, ending a process while one of its threads is still starting can kill the whole process with a
// segmentation fault after every test has passed. GoogleTest starts such a thread moments before a quick test
// program ends: the first SCOPED_TRACE or failure on a thread starts a watcher for that thread's exit.
#pragma once

// Waits until every other thread of this process runs its own code or has ended; true when none is starting
// any more, false when one still is after TimeoutMs. Always true where threads cannot be caught starting.
bool WaitForStartingThreads(unsigned TimeoutMs);
