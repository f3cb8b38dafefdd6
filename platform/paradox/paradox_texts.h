// The table engine's messages to the user (Czech), in one place. Each names the file it is about; a
// damage message adds which check failed.
#pragma once

#include <string>

namespace PxText {

// Unlike the messages below, these two are lowercase with no final period, so they read as a
// clause inside another sentence, such as a `why` argument, rather than as a message of their own.
inline const char* const DiskFull = "disk je plný";
inline const char* const ReadOnlyFile = "soubor je jen pro čtení";

// Opening.
inline std::string Missing(const std::string& path)
{
    // Each message is one whole sentence ending in its own period, with the path put in exactly as
    // the caller passes it, directory part included.
    return "Tabulka " + path + " neexistuje.";
}
inline std::string MissingBlobFile(const std::string& path, const std::string& file)
{
    return "K tabulce " + path + " chybí soubor " + file + ".";
}
inline std::string TableDamaged(const std::string& path, const std::string& what)
{
    // `what` is set inside parentheses before the closing period, so it should be a short phrase
    // without its own period; this variant speaks of the table's file, while FileDamaged names
    // just a file.
    return "Soubor tabulky " + path + " je poškozený (" + what + ").";
}
inline std::string FileDamaged(const std::string& path, const std::string& what)
{
    return "Soubor " + path + " je poškozený (" + what + ").";
}
inline std::string UnknownVersion(const std::string& path, int version)
{
    // The version goes through std::to_string, so a header value of 12 shows as "(12)".
    return "Tabulka " + path + " má neznámou verzi (" + std::to_string(version) + ").";
}
inline std::string Encrypted(const std::string& path)
{
    return "Tabulka " + path + " je zašifrovaná; takovou tabulku program neotevře.";
}
inline std::string TooLarge(const std::string& path)
{
    return "Soubor " + path + " je příliš velký; program ho neotevře.";
}
// Takes the journal's own path rather than the table's, since the message names the journal.
inline std::string JournalDamaged(const std::string& journal)
{
    return "Žurnál " + journal + " je poškozený.";
}
// Kept apart from InUseByOtherProgram so the user can tell a clash inside this process from one
// with another process.
inline std::string InUseInThisProgram(const std::string& path)
{
    return "Tabulku " + path + " právě používá jiná část programu.";
}
inline std::string InUseByOtherProgram(const std::string& path)
{
    // Unlike the other messages, this one adds a second sentence asking the user to close the
    // other program and try again.
    return "Tabulku " + path + " má otevřenou jiný program (třeba druhé okno Kasomatu). Zavřete ho a zkuste to znovu.";
}

// Writing.
inline std::string OpenReadOnly(const std::string& path)
{
    return "Tabulka " + path + " je otevřená jen pro čtení.";
}
inline std::string HasPrimaryKey(const std::string& path)
{
    // Refuses writes to a table that has a primary key.
    return "Tabulka " + path + " má primární klíč; program do ní nezapisuje.";
}
inline std::string TableFull(const std::string& path)
{
    return "Tabulka " + path + " je plná.";
}
inline std::string BlobFileFull(const std::string& path)
{
    return "Soubor " + path + " je plný.";
}
inline std::string ValueTooLarge(const std::string& path)
{
    return "Hodnota je pro soubor " + path + " příliš velká.";
}
inline std::string NoBlobFile(const std::string& path)
{
    return "Tabulka nemá soubor " + path + " pro delší hodnoty.";
}
inline std::string AutoIncExhausted(const std::string& path, const std::string& field)
{
    return "Tabulka " + path + " vyčerpala hodnoty pole \"" + field + "\".";
}
inline std::string WrongFieldCount(const std::string& path)
{
    return "Záznam pro tabulku " + path + " nemá správný počet polí.";
}
// The number is printed just as passed; nothing here adds or subtracts an offset.
inline std::string NoSuchRecord(int number, const std::string& path)
{
    return "Záznam " + std::to_string(number) + " v tabulce " + path + " neexistuje.";
}
inline std::string OutOfRange(const std::string& field)
{
    // Field-level messages name the field in double quotes and leave out the table path.
    return "Hodnota pole \"" + field + "\" je mimo rozsah.";
}
inline std::string WrongType(const std::string& field, const std::string& type)
{
    return "Hodnota pole \"" + field + "\" nemá správný typ (" + type + ").";
}
inline std::string BadBcd(const std::string& field)
{
    return "Pole \"" + field + "\" obsahuje neplatné číslo BCD.";
}
// A fixed sentence that names no file, unlike the other messages.
inline const char* const WriteOutsideFile = "Vnitřní chyba: zápis mimo soubor tabulky.";

// Creating.
inline std::string CannotCreate(const std::string& path, const std::string& why)
{
    return "Tabulku " + path + " nelze vytvořit: " + why + ".";
}
inline std::string AlreadyExists(const std::string& path)
{
    return "Soubor " + path + " už existuje.";
}

// Files.
inline std::string CannotOpen(const std::string& path)
{
    return "Soubor " + path + " nelze otevřít.";
}
// Overload that appends a reason after a colon; the one above gives no reason.
inline std::string CannotOpen(const std::string& path, const std::string& why)
{
    return "Soubor " + path + " nelze otevřít: " + why + ".";
}
inline std::string CannotOpenForWriting(const std::string& path, const std::string& why)
{
    return "Soubor " + path + " nelze otevřít pro zápis: " + why + ".";
}
inline std::string CannotRead(const std::string& path)
{
    return "Soubor " + path + " nelze přečíst.";
}
// `action`: "zapisovat", "přistupovat".
inline std::string CannotWrite(const std::string& path, const std::string& action, const std::string& why)
{
    return "Do souboru " + path + " nelze " + action + ": " + why + ".";
}
inline std::string CannotDelete(const std::string& path, const std::string& why)
{
    return "Soubor " + path + " nelze smazat: " + why + ".";
}
inline std::string CannotRename(const std::string& from, const std::string& to, const std::string& why)
{
    return "Soubor " + from + " nelze přejmenovat na " + to + ": " + why + ".";
}
inline std::string CannotClose(const std::string& path, const std::string& why)
{
    return "Soubor " + path + " nelze zavřít: " + why + ".";
}

} // namespace PxText
