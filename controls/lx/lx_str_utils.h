// String helpers of the LX controls: blanks, characters and words, a directory test.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtl/file_utils.h" // DirectoryExists: the runtime's one, so a program may link both

// Sets of delimiter or blank characters are given as the single-byte characters of a string ("  ,").
using TLxCharSet = std::string_view;

// True when every byte of Text is in Chars (an empty text too).
bool IsEmptyStr(std::string_view Text, TLxCharSet Chars);
// Every occurrence of Search, left to right, replaced; the replacement is not searched again.
std::string ReplaceStr(std::string_view Text, std::string_view Search, std::string_view Replace);
// Text without any Chr.
std::string DelChars(std::string_view Text, char Chr);
// Leading, trailing, or both kinds of spaces removed (the space character only, not tabs).
std::string DelBSpace(std::string_view Text);
std::string DelESpace(std::string_view Text);
std::string DelBESpace(std::string_view Text);
// Chr Count times; empty for a count below 1.
std::string MakeStr(char Chr, int Count);

// Words are runs of bytes outside Delims; N counts them from 1.
// The 0-based byte index of the N-th word, npos when the text has fewer words.
size_t WordPosition(int N, std::string_view Text, TLxCharSet Delims);
// The N-th word, empty when there is none.
std::string ExtractWord(int N, std::string_view Text, TLxCharSet Delims);
int WordCount(std::string_view Text, TLxCharSet Delims);
