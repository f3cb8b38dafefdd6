// A trace of one start for the start-up benchmark: with KASOMAT_STARTUP_TRACE naming a file, each mark appends
// "<ms since the process was made> <step>" to it. Without the variable a mark costs one look-up.
#pragma once

void StartupMark(const char* Step);
