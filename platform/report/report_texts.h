// The texts of the report generator that a user can see.
#pragma once

namespace report_texts {

// "Strana 1 z 2" in the preview window.
inline constexpr const char* kPageOfPages = "Strana %d z %d";
inline constexpr const char* kNoPages = "Sestava nemá žádné stránky";

} // namespace report_texts
