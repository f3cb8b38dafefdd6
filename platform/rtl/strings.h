// Strings: code-page conversion (cp1250, UTF-16), case mapping, comparison and the string helpers.
// Text inside the program is UTF-8; stored files keep cp1250, Win32 calls take UTF-16.
#pragma once

#include <string>
#include <string_view>

// ---- Code pages -------------------------------------------------------------------------------------------
// cp1250 -> UTF-8. Every byte maps; the five bytes cp1250 leaves undefined (0x81 0x83 0x88 0x90 0x98) become
// the C1 controls of the same value, as Windows maps them, so Utf8ToCp1250(Cp1250ToUtf8(x)) == x for any x.
std::string Cp1250ToUtf8(std::string_view cp1250);
// UTF-8 -> cp1250. A character cp1250 has no byte for, and each byte of malformed UTF-8, becomes '?'.
std::string Utf8ToCp1250(std::string_view utf8);

// UTF-8 <-> UTF-16 (portable form). Malformed UTF-8 and unpaired surrogates become U+FFFD.
std::u16string Utf8ToU16(std::string_view utf8);
std::string U16ToUtf8(std::u16string_view utf16);

// UTF-8 <-> the platform's wide string: UTF-16 where wchar_t is 16-bit (Windows, what the W functions take),
// one wchar_t per code point where it is 32-bit (Linux).
std::wstring Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::wstring_view wide);

// ---- Code points ------------------------------------------------------------------------------------------
// Decodes one UTF-8 character at s[pos], advances pos; malformed input yields U+FFFD and skips one byte.
char32_t DecodeUtf8(std::string_view s, size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);
std::u32string Utf8ToU32(std::string_view utf8);
std::string U32ToUtf8(std::u32string_view u32);
