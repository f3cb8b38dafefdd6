// The texts of the report generator that a user can see.
#pragma once

namespace report_texts {

// "Strana 1 z 2" in the preview; what it shows for a report without pages.
inline constexpr const char* kPageOfPages = "Strana %d z %d";
inline constexpr const char* kNoPage = "Žádná stránka";
inline constexpr const char* kNoPages = "Sestava je prázdná: nemá žádnou stránku k zobrazení ani k tisku.";

// The print job's progress window.
inline constexpr const char* kPrintingPage = "Tisk strany %d z %d";

} // namespace report_texts
