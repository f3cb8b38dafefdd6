// The settings file at start: read-only and damaged files found, the damaged one kept aside, the last good
// copy or a fresh file in its place; and the last good copy kept up to date.
#include "shell/settings_file.h"

#include <exception>

#include "install/folder_layout.h"
#include "platform/classes/inifile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

namespace {

namespace Texts {
// The notice is built from these pieces in order: Damaged, then the damage text, then KeptAside,
// then the kept name and a closing quote, then FromLastGood or FromDefaults; a missing file starts
// with Missing instead.
const char* const ReadOnly = "Soubor nastavení „Kasomat.ini“ v pracovní složce je jen pro čtení. Kasomat do něj "
                             "ukládá každou změnu nastavení: ve vlastnostech souboru zrušte „Jen pro čtení“ a "
                             "spusťte Kasomat znovu.";
const char* const Unreadable = "Soubor nastavení „Kasomat.ini“ v pracovní složce nelze přečíst (";
const char* const UnreadableEnd = "). Zavřete program, který jej má otevřený, a spusťte Kasomat znovu.";
const char* const Missing = "Soubor nastavení „Kasomat.ini“ v pracovní složce chyběl.";
const char* const Damaged = "Soubor nastavení „Kasomat.ini“ v pracovní složce byl poškozený (";
const char* const KeptAside = "). Kasomat jej beze změny odložil jako „";
const char* const FromLastGood = " Kasomat pokračuje s posledním dobrým nastavením, uloženým v souboru „";
const char* const FromDefaults = " Byl vytvořen znovu s výchozím nastavením.";
const char* const CannotMake = "Soubor nastavení „Kasomat.ini“ v pracovní složce chybí a nelze jej vytvořit: ";
const char* const CannotReplace = "Soubor nastavení „Kasomat.ini“ v pracovní složce je poškozený a nelze jej "
                                  "nahradit: ";
} // namespace Texts

// Only Empty and Junk have texts of their own, and any other kind gets the missing-section text;
// CheckSettingsFile calls this only after it has returned on None.
std::string DamageText(TSettingsDamage Damage)
{
    switch (Damage) {
        case TSettingsDamage::Empty:
            return "je prázdný";
        case TSettingsDamage::Junk:
            return "neobsahuje text nastavení";
        default:
            return "chybí v něm oddíl [Nastaveni]";
    }
}

// INVALID_FILE_ATTRIBUTES means the path could not be queried; GetLastError right after tells an
// absent file from one that cannot be reached.
DWORD Attributes(const std::string& Path)
{
    return GetFileAttributesW(Utf8ToUtf16(Path).c_str());
}

// The bytes of the last good copy when it is there and sound; none otherwise.
std::string SoundLastGood(const std::string& Folder)
{
    try {
        std::string bytes = ReadFileWhole(Folder + "\\" + LastGoodSettingsName);
        // The empty string also means no usable copy, whether it is absent, unreadable or damaged,
        // so callers test for empty.
        return SettingsFileDamage(bytes) == TSettingsDamage::None ? bytes : std::string();
    } catch (const EInOutError&) {
        return {};
    }
}

// Keeps Bytes aside under a free name (or the name already holding exactly them) and returns that name.
std::string KeepAside(const std::string& Folder, const std::string& Bytes)
{
    // n=1 gives "Kasomat-poskozeny.ini" and n=2 gives "Kasomat-poskozeny-2.ini"; a taken name with
    // the same bytes is reused, so the same damaged file is kept once; one with other bytes is
    // skipped.
    for (int n = 1;; ++n) {
        const std::string name = std::string(DamagedSettingsName) + (n == 1 ? "" : "-" + std::to_string(n)) + ".ini";
        const std::string path = Folder + "\\" + name;
        if (Attributes(path) != INVALID_FILE_ATTRIBUTES) {
            if (ReadFileWhole(path) == Bytes)
                return name;
            continue;
        }
        ReplaceFileWhole(path, Bytes);
        return name;
    }
}

void RemoveLeftovers(const std::string& Folder)
{
    TSearchRec found;
    // FindFirst and FindNext return 0 while a match remains; each leftover that matches the
    // pattern is deleted before the settings file is examined.
    for (int rc = FindFirst(ReplaceFileLeftovers(Folder + "\\Kasomat.ini"), 0, found); rc == 0; rc = FindNext(found))
        DeleteFileW(Utf8ToUtf16(Folder + "\\" + found.Name).c_str());
    FindClose(found);
}

} // namespace

TSettingsCheck CheckSettingsFile(const std::string& Folder)
{
    TSettingsCheck result;
    const std::string ini = Folder + "\\Kasomat.ini";
    // Leftovers go before the checks, so each outcome below starts without them.
    RemoveLeftovers(Folder);
    const DWORD attributes = Attributes(ini);
    const bool missing = attributes == INVALID_FILE_ATTRIBUTES;
    if (missing) {
        const DWORD e = GetLastError();
        // Only not-found errors count as missing, so a file that exists but cannot be queried (for
        // example, access denied) ends with an error instead of being replaced.
        if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) {
            result.Error = Texts::Unreadable + FileErrorReason(e) + Texts::UnreadableEnd;
            return result;
        }
    } else if (attributes & FILE_ATTRIBUTE_READONLY) {
        result.Error = Texts::ReadOnly;
        return result;
    }
    std::string bytes;
    if (!missing) {
        try {
            bytes = ReadFileWhole(ini);
        } catch (const EInOutError& e) {
            result.Error = Texts::Unreadable + std::string(e.what()) + Texts::UnreadableEnd;
            return result;
        }
        const TSettingsDamage damage = SettingsFileDamage(bytes);
        if (damage == TSettingsDamage::None) {
            // With a sound file the result stays empty and the spare copy is refreshed from it.
            KeepLastGoodSettings(Folder);
            return result;
        }
        result.Notice = Texts::Damaged + DamageText(damage) + Texts::KeptAside;
    } else {
        result.Notice = Texts::Missing;
    }
    try {
        // The damaged bytes are kept aside before the settings file is overwritten; if keeping
        // them throws, the file is left untouched.
        if (!missing)
            result.Notice += KeepAside(Folder, bytes) + "“.";
        // The last good copy is preferred, and the fresh default file is made only when no sound
        // copy exists.
        if (const std::string good = SoundLastGood(Folder); !good.empty()) {
            ReplaceFileWhole(ini, good);
            result.Notice += Texts::FromLastGood + std::string(LastGoodSettingsName) + "“.";
        } else {
            WriteKasomatIni(Folder);
            result.Notice += Texts::FromDefaults;
        }
    } catch (const std::exception& e) {
        // On failure only the Error is returned; the half-built notice is dropped, and the opening
        // of the error depends on whether the file was missing or damaged.
        result.Notice.clear();
        result.Error = (missing ? Texts::CannotMake : Texts::CannotReplace) + std::string(e.what());
    }
    return result;
}

void KeepLastGoodSettings(const std::string& Folder)
{
    try {
        const std::string bytes = ReadFileWhole(Folder + "\\Kasomat.ini");
        // A damaged or unreadable file never overwrites the copy, and an identical copy is not
        // written again.
        if (SettingsFileDamage(bytes) != TSettingsDamage::None)
            return;
        const std::string copy = Folder + "\\" + LastGoodSettingsName;
        if (Attributes(copy) != INVALID_FILE_ATTRIBUTES && ReadFileWhole(copy) == bytes)
            return;
        ReplaceFileWhole(copy, bytes);
    } catch (const EInOutError&) {}
}
