// The coded settings string: every cp1250 byte raised by 75 modulo 256, kept so a settings file holds it.
#pragma once

#include <string>
#include <string_view>

// The plain +75 rule on cp1250 bytes (no escape): what older settings files hold.
std::string CodeBytes(std::string_view cp1250);
std::string DecodeBytes(std::string_view coded);

// The text to store for Plain (UTF-8; characters cp1250 lacks become '?'). It is the plain coded form
// whenever the profile functions keep that form intact, and the escaped form otherwise (see the source).
std::string CodedSettingsText(std::string_view Plain);
// Plain text (UTF-8) from what was read back: the escaped form when it is one, the plain rule otherwise.
std::string PlainFromSettingsText(std::string_view Stored);
// True when the plain coded form of Plain would not come back intact from a settings file.
bool NeedsEscape(std::string_view CodedCp1250);
