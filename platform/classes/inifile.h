// TIniFile: one INI file read through the Windows profile functions and written whole (Windows only).
//
// The file keeps cp1250 bytes; names and values are UTF-8 here and converted at the boundary. The file name
// goes to Windows unchanged, so a name without a folder ("VazeRuzi.INI") means that file in the Windows
// folder, as the profile functions define it: give a full path for a file in the working folder.
// Profile-function rules hold: names compare without case, blanks around a value and one pair of quotes
// around it do not survive a write and read.
//
// Writes never edit the file in place: each one reads the file, makes the edit a profile write would make
// (platform/classes/ini_text.h), and replaces the file whole through a flushed temporary file in the same
// folder (ReplaceFileWhole), so a program killed at any moment leaves the old file or the new one. A write
// that changes nothing leaves the file untouched. Reads go through Read(), writes through Modify(): a cache
// of the file's text would sit there.
#pragma once

#include <string>
#include <string_view>

#include "platform/classes/object.h"

class TStrings;

class TIniFile : public TObject {
    DECLARE_CLASS(TIniFile, TObject)
public:
    explicit TIniFile(const std::string& FileName) : fileName_(FileName) {}

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
    // A write that Windows refuses (a read-only file, a full disk, a file that cannot be read first), or a
    // name or value with a line break or a zero character (it would damage the file), raises
    // EIniFileException "Unable to write to %s", with the reason in Czech after it in brackets.
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    // Decimal, or hexadecimal after "0x" or "$"; anything else gives Default.
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default) const;
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
    // Stored as "1" / "0"; any integer but 0 reads as true.
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);

    // The keys of Section / the sections / "key=value" lines of Section, replacing what Strings held.
    void ReadSection(const std::string& Section, TStrings* Strings) const;
    void ReadSections(TStrings* Strings) const;
    void ReadSectionValues(const std::string& Section, TStrings* Strings) const;
    bool SectionExists(const std::string& Section) const;
    bool ValueExists(const std::string& Section, const std::string& Ident) const;

    void EraseSection(const std::string& Section);
    void DeleteKey(const std::string& Section, const std::string& Ident);
    // Writes cached changes to the disk (the writes above keep none; the profile functions' own cache).
    void UpdateFile();

private:
    std::string fileName_;

    std::string Read(const char* Section, const char* Key, const char* Default) const;
    // Replaces the file with Edit(its cp1250 bytes), unless that changes nothing.
    template <class TEdit>
    void Modify(TEdit&& Edit);
};

// The file a profile function takes FileName for: a name without a folder lies in the Windows folder.
std::string ProfileFilePath(const std::string& FileName);
// The bytes of FileName; a missing file gives none. Raises EInOutError with the reason in Czech when the file
// is there but cannot be read.
std::string ReadFileWhole(const std::string& FileName);
// Replaces FileName with Bytes, whole or not at all: they go to a temporary file beside it ("<name>.<process>-
// <n>.tmp"), flushed to the disk, which is then moved over the file; its time of last write is later than the
// old file's, so a reader that checks it sees the change. A read-only file is not replaced. Raises
// EInOutError with the reason in Czech (ReplaceFileFailure) and leaves the old file as it was.
void ReplaceFileWhole(const std::string& FileName, std::string_view Bytes);
// The name pattern of ReplaceFileWhole's temporary files for FileName, for removing those a killed program
// left behind: "<name>.*.tmp".
std::string ReplaceFileLeftovers(const std::string& FileName);
// A Czech reason for a Windows error code of a file operation ("disk je plný", "soubor je jen pro čtení" ...).
std::string FileErrorReason(unsigned long Code);
