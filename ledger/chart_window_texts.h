// The texts the chart window and its special functions show, besides their form data and the month names.
#pragma once

namespace ChartTexts {
// Caption prefixes of a ledger's chart, followed by the chart's name.
inline constexpr const char* LineCaption = "Křivkový Graf - ";
inline constexpr const char* BarCaption = "Sloupcový Graf - ";
inline constexpr const char* PieCaption = "Koláčový Graf - ";
// Captions (and titles) of the yearly charts.
inline constexpr const char* YearLine = "Křivkový roční Graf";
inline constexpr const char* YearBar = "Sloupcový roční Graf";
inline constexpr const char* YearBar3D = "Sloupcový roční Graf 3D";
inline constexpr const char* YearPie = "Koláčový roční Graf";
// Labels of the rows the window adds.
inline constexpr const char* Balance = "Zůstatek";
inline constexpr const char* VirtualItem = "Virtuální položka";
// The chart's note when there is nothing to draw.
inline constexpr const char* NoRowsMonth = "V tomto měsíci nejsou žádné položky.";
inline constexpr const char* NoRows = "V této databázi nejsou žádné položky.";
inline constexpr const char* NoIncomes = "Mezi položkami nejsou žádné příjmy.";
inline constexpr const char* NoExpenses = "Mezi položkami nejsou žádné výdaje.";
inline constexpr const char* EmptyLedger = "Pravděpodobně je prázdná databáze, operaci nelze provést !";
// Only a broken build meets these.
inline constexpr const char* NoReaderModule = "Graf: modul pro čtení databází není vytvořen";
} // namespace ChartTexts
