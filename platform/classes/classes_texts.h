// The component core's texts that a user can meet: a file that cannot be opened or written, a full disk,
// memory running out, the registry refusing a value. Texts only a programming error can cause stay English
// where they are raised; the form-data reader's (broken form data) are Czech in its own files.
#pragma once

#include <string>

namespace ClassesText {

inline std::string CannotCreateFile(const std::string& file, const std::string& reason)
{
    return "Soubor " + file + " nelze vytvořit. " + reason;
}
inline std::string CannotOpenFile(const std::string& file, const std::string& reason)
{
    return "Soubor " + file + " nelze otevřít. " + reason;
}
inline std::string BadFilePosition(const std::string& reason)
{
    return "Nelze se přesunout v souboru: " + reason;
}
inline std::string CannotResizeFile(const std::string& reason)
{
    return reason.empty() ? "Velikost souboru nelze změnit." : "Velikost souboru nelze změnit: " + reason;
}

// The class library's own read error, quoted as it stands (a damaged picture reports it).
inline constexpr const char* StreamReadError = "Stream read error";
inline constexpr const char* StreamWriteError = "Data nelze zapsat (disk je možná plný).";
inline constexpr const char* BadStreamPosition = "Neplatná pozice v datech.";
inline constexpr const char* BadStreamSize = "Neplatná velikost dat.";
inline constexpr const char* OutOfMemory = "Nedostatek paměti.";

// The settings file: "Unable to write to %s" is the class library's text, quoted as it stands.
inline std::string UnableToWrite(const std::string& file)
{
    return "Unable to write to " + file;
}
inline std::string UnableToWriteBecause(const std::string& file, const std::string& reason)
{
    return UnableToWrite(file) + " (" + reason + ")";
}
inline std::string UnableToWriteLineBreak(const std::string& file)
{
    return UnableToWriteBecause(file, "název nebo hodnota obsahuje konec řádku nebo nulový znak");
}

inline std::string RegistryCannotRead(const std::string& name)
{
    return "Hodnotu '" + name + "' nelze přečíst z registru.";
}
inline std::string RegistryCannotWrite(const std::string& name)
{
    return "Hodnotu '" + name + "' nelze zapsat do registru.";
}
inline std::string RegistryWrongType(const std::string& name)
{
    return "Hodnota '" + name + "' má v registru jiný typ, než program čeká.";
}
inline std::string RegistryCannotCreateKey(const std::string& key)
{
    return "Klíč '" + key + "' nelze v registru vytvořit.";
}

inline std::string ThreadCannotStart(const std::string& reason)
{
    return "Vlákno nelze spustit: " + reason;
}

} // namespace ClassesText
