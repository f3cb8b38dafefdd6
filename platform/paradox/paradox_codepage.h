// Text of a table in its code page <-> UTF-8 text in memory.
#pragma once

#include <string>
#include <string_view>

// Code page numbers a table may declare and this engine converts; anything else reads as 1250.
bool PxCodePageKnown(int codePage);
std::string PxDecodeText(int codePage, std::string_view stored);
// Characters the code page lacks become '?', as the system's own conversion does.
std::string PxEncodeText(int codePage, std::string_view utf8);
