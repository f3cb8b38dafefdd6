// What every screenshot program does the same way: how it starts, and how it tells the test that its picture
// stands ready to be taken (the test waits for the file named by KASOMAT_READY_FILE).
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/controls/application.h"

// Starts the application as the program does, under its title.
inline void StartScreenshotProgram()
{
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
}

// The windows are painted as they should be shot.
inline void SignalReady()
{
    if (const char* ready = std::getenv("KASOMAT_READY_FILE"))
        if (FILE* f = std::fopen(ready, "w"))
            std::fclose(f);
}
