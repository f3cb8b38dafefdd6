// Start of the hash library: registers the string formats and the 28 hash and checksum classes.
#pragma once

// Runs once; every registry lookup calls it first, so explicit calls are optional.
void StartHashLibrary();
