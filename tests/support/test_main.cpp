// The main of every test program: GoogleTest's, with no thread left half started when the program ends.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/starting_threads.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // Ending the process while a thread is still starting can crash it under Wine (see starting_threads.h).
    if (!WaitForStartingThreads(10000))
        std::fprintf(stderr, "test_main: a thread was still starting after 10 s; exiting anyway\n");
    return result;
}
