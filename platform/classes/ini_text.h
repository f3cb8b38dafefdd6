// The text of an INI file as the profile functions see it, and the edits a profile write makes to it.
//
// Texts are the file's bytes (cp1250 for the program's files); names compare as the profile functions compare
// them: blanks around them ignored, letters without regard to case. An edit changes only the lines it must
// and keeps the rest byte for byte, line endings included (CR LF unless the file already uses bare LF).
// Portable and free of any file access, so the settings file's writer and its checks share one reading.
#pragma once

#include <string>
#include <string_view>

// The text with Key of Section set to Value: the first such key's line gets the new value (its name is kept
// as written); a missing key is added after the last line of the first such section that is not blank; a
// missing section is added at the end, after a blank line.
std::string IniTextSetValue(std::string_view Text, std::string_view Section, std::string_view Key,
                            std::string_view Value);
// The text without the first line of Key in the first such section (unchanged when there is none).
std::string IniTextDeleteKey(std::string_view Text, std::string_view Section, std::string_view Key);
// The text without the first such section: its header and every line up to the next header.
std::string IniTextEraseSection(std::string_view Text, std::string_view Section);
// True when the first section named Section holds at least one "name=value" line.
bool IniTextSectionHasValues(std::string_view Text, std::string_view Section);
