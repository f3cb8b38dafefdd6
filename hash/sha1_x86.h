// SHA-1 compression on the x86 SHA instructions, used when the processor has them.
#pragma once

#include <cstddef>
#include <cstdint>

#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
#define KASOMAT_SHA1_X86 1
// The five chaining words in h; the same result as the portable code, block for block.
void Sha1CompressX86(uint32_t* h, const uint8_t* blocks, size_t count);
#endif

// True when SHA-1 runs on the SHA instructions: the processor has them (checked once) and the
// portable code has not been forced.
bool Sha1UsesX86();
// Sends every SHA-1 through the portable code (on) or back to the fastest path (off); for tests.
void Sha1ForcePortable(bool on);
// The processor and this build could run the SHA instruction path.
bool Sha1X86Available();
