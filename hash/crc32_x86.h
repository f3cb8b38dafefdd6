// CRC-32 on the x86 carry-less multiplication, used when the processor has it.
#pragma once

#include <cstddef>
#include <cstdint>

#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
#define KASOMAT_CRC32_X86 1
// The reflected CRC-32 register continued over length bytes (at least 64, a multiple of 16); the same result
// as the table code.
uint32_t Crc32FoldX86(uint32_t crc, const uint8_t* data, size_t length);
#endif

// True when CRC-32 runs on the carry-less multiplication: the processor has it (checked once) and the
// table code has not been forced.
bool Crc32UsesX86();
// Sends every CRC-32 through the table code (on) or back to the fastest path (off); for tests and benchmarks.
void Crc32ForcePortable(bool on);
