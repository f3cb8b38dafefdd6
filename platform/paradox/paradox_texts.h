// The table engine's messages to the user (Czech), in one place. Each names the file it is about.
#pragma once

#include <string>

namespace PxText {

inline std::string CannotOpen(const std::string& path) { return "Soubor " + path + " nelze otevřít."; }
inline std::string InUseByOtherProgram(const std::string& path)
{
    return "Tabulku " + path + " má otevřenou jiný program (třeba druhé okno Kasomatu). Zavřete ho a zkuste to znovu.";
}
inline std::string InUseInThisProgram(const std::string& path)
{
    return "Tabulku " + path + " právě používá jiná část programu.";
}
inline std::string TooLarge(const std::string& path)
{
    return "Soubor " + path + " je příliš velký; program ho neotevře.";
}
inline std::string JournalDamaged(const std::string& journal)
{
    return "Žurnál " + journal + " je poškozený.";
}

}  // namespace PxText
