// The texts a user can meet in the calendar and calculator pop-ups.
#pragma once

namespace LxPickerTexts {
inline constexpr const char* PrevYear = "Předchozí rok|";
inline constexpr const char* PrevMonth = "Předchozí měsíc|";
inline constexpr const char* NextMonth = "Další měsíc|";
inline constexpr const char* NextYear = "Další rok|";
inline constexpr const char* SelectDate = "Vybrat datum";
// The calendar title: the month's name and the year.
inline constexpr const char* TitleFormat = "MMMM, YYYY";
} // namespace LxPickerTexts
