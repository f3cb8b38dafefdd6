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

// ---- Case ---------------------------------------------------------------------------------------------------
// Upper and lower case of every letter (Latin, Greek, Cyrillic), as the Czech locale maps them: "č" <-> "Č".
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
// ASCII letters a-z / A-Z only; every other byte unchanged.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// ---- Comparison (negative, zero, positive) ------------------------------------------------------------------
// Czech collation: č ř š ž are letters of their own after c r s z, "ch" is one letter after "h", other
// accents only break ties, punctuation sorts before digits and digits before letters, hyphens and apostrophes
// count only in a tie. The Windows build asks CompareStringW with the Czech locale; the native build uses
// CzechCollate, which gives the same order. AnsiCompareText ignores case; AnsiCompareStr puts lower case first
// when nothing else differs, and never calls two different texts equal.
int AnsiCompareText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);
int CzechCollate(std::string_view a, std::string_view b, bool withCase);
bool AnsiSameText(std::string_view a, std::string_view b); // equal ignoring case (any letter)
// Byte order; CompareText and SameText ignore the case of ASCII letters only.
int CompareStr(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// ---- Trimming, searching, replacing ---------------------------------------------------------------------------
// Trim removes blanks and control characters (bytes up to 0x20) at the ends.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// 1-based byte position of the first occurrence of sub in s, 0 when absent (or when sub is empty).
size_t Pos(std::string_view sub, std::string_view s);
// Pos on the locale's upper case of both (a case-insensitive search for any letter); 1-based byte position.
size_t AnsiPosText(std::string_view sub, std::string_view s);
// count bytes from the 1-based byte position index; out-of-range parts are clipped, as the class library does.
std::string Copy(std::string_view s, long long index, long long count);
// Removes count bytes from the 1-based position index (clipped).
void Delete(std::string& s, long long index, long long count);
// Inserts sub before the 1-based position index (clipped to the ends).
void Insert(std::string_view sub, std::string& s, long long index);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
// Replaces the first (or every, with rfReplaceAll) occurrence; a replacement is never searched again.
// rfIgnoreCase matches with the locale's case mapping.
std::string StringReplace(std::string_view s, std::string_view from, std::string_view to, unsigned flags);

// 'text' with each ' doubled; AnsiDequotedStr undoes it (text without the quote returns unchanged).
std::string QuotedStr(std::string_view s);
std::string AnsiQuotedStr(std::string_view s, char quote);
std::string AnsiDequotedStr(std::string_view s, char quote);

// Count of characters (code points) in UTF-8 text.
size_t Utf8Length(std::string_view s);
// The first n characters of UTF-8 text (whole characters, never a split sequence).
std::string Utf8Left(std::string_view s, size_t n);
// The string of count copies of c (empty for count <= 0).
std::string StringOfChar(char c, long long count);
