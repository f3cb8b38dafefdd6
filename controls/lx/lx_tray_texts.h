// The texts a user can meet from the tray icon and its icon list.
#pragma once

namespace LxTrayTexts {
// A damaged "Icons" stream in form data.
inline constexpr const char* IconsDamaged = "Uložený seznam ikon je poškozený: %s";
inline constexpr const char* IconsBadCount = "neplatný počet ikon (%d)";
inline constexpr const char* IconsBadSize = "ikona %d má neplatnou délku (%d bajtů, zbývá %d)";
inline constexpr const char* IconsBadImage = "ikona %d není platný obrázek ikony";
} // namespace LxTrayTexts
