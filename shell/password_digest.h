// The start-up password as the settings file keeps it: the value of "Pas" in section "Nastaveni".
//
// Settings files of earlier versions hold the password coded (TZKVINIEntry::WriteCoded: each cp1250 byte
// raised by 75), which anyone who opens the file can read back. This program stores only a salted, slow
// digest instead (PBKDF2 with HMAC-SHA-1 of the password's UTF-8 bytes), and turns a coded password into
// one the first time it is typed right. The value as the profile functions read it back is
//
//     " $pbkdf2-sha1$<rounds>$<salt, 32 hex digits>$<digest, 40 hex digits>"
//
// written in quotes so that its leading blank stays. The blank marks it: a coded value never reads back with
// one, except the escaped coded form (controls/zkv/coded_string.h), and that one never continues with a '$'
// and no '%' up to an end other than a blank or a quote. The kind and the round count travel in the value,
// so either can change later and the values written before still check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The rounds of a new digest: a check takes about 0.17 s under Wine on a processor with the SHA instructions
// (bench/settings), longer without them.
constexpr std::uint32_t PasswordDigestRounds = 300000;

// True when Stored (the read value of "Pas") has the form of a digest, sound or not.
bool IsPasswordDigest(std::string_view Stored);
// The text to write as "Pas" (quotes included) for Password, with Salt (16 bytes; a fresh random one when
// empty) and Rounds.
std::string PasswordDigestValue(std::string_view Password, std::string_view Salt = {},
                                std::uint32_t Rounds = PasswordDigestRounds);
// True when Stored is a sound digest of Typed. A digest of another kind, a damaged one or one asking for
// more than a hundred times the rounds of a new one (the prompt would hang for minutes) matches nothing.
bool PasswordDigestMatches(std::string_view Stored, std::string_view Typed);
