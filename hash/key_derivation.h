// Keyed digests and slow password digests over the library's hash classes: HMAC (RFC 2104) and PBKDF2
// (RFC 8018, section 5.2). Unlike TMAC, HMAC is a sound keyed digest; PBKDF2 makes guessing a password
// cost as many HMACs per guess as it has rounds.
#pragma once

#include "hash/hash.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The HMAC of Data under Key with the hash class Cls, whose blocks are BlockSize bytes (64 for the MD4, MD5,
// RIPEMD, SHA and Tiger classes, 128 for Haval); the raw digest bytes.
std::string HmacDigest(const THashClass& Cls, std::string_view Key, std::string_view Data, size_t BlockSize = 64);

// PBKDF2 with HMAC over Cls: Length bytes derived from Password and Salt in Rounds rounds (at least 1).
std::string Pbkdf2(const THashClass& Cls, std::string_view Password, std::string_view Salt, uint32_t Rounds,
                   size_t Length, size_t BlockSize = 64);
