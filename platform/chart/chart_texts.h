// The chart's texts that a user can see.
#pragma once

namespace chart_texts {
inline constexpr const char* kPrintTitle = "Graf";
inline constexpr const char* kClipboardBusy =
    "Schránku teď nelze otevřít (používá ji jiný program). Zkuste to prosím znovu.";
inline constexpr const char* kClipboardFailed = "Graf se nepodařilo vložit do schránky.";
} // namespace chart_texts
