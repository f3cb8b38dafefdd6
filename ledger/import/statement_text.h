// Bytes of a statement file as text: the encoding recognised from the content, lines split at any line end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class TTextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Cp1250 };

// A byte-order mark decides; without one, text that is valid UTF-8 is UTF-8 and anything else cp1250.
TTextEncoding DetectTextEncoding(std::string_view Bytes);
bool IsValidUtf8(std::string_view Bytes);
// The file's text as UTF-8, without a byte-order mark.
std::string DecodeStatementText(std::string_view Bytes);
// Lines without their ends (CR LF, LF or a lone CR); a final line end adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view Text);
// Blanks at both ends removed and every run of blanks inside made one.
std::string CollapseBlanks(std::string_view Text);
