// TIniFile: one INI file read and written through the Windows profile functions (Windows only).
//
// The file keeps cp1250 bytes; names and values are UTF-8 here and converted at the boundary. The file name
// goes to Windows unchanged, so a name without a folder ("VazeRuzi.INI") means that file in the Windows
// folder, as the profile functions define it: give a full path for a file in the working folder.
// Profile-function rules hold: names compare without case, blanks around a value and one pair of quotes
// around it do not survive a write and read.
#pragma once

#include <string>

#include "platform/classes/object.h"

class TStrings;

class TIniFile : public TObject {
    DECLARE_CLASS(TIniFile, TObject)
public:
    explicit TIniFile(const std::string& FileName) : fileName_(FileName) {}

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
    // A write that Windows refuses, or a name or value with a line break or a zero character (it would
    // damage the file), raises EIniFileException "Unable to write to %s".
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
    // Writes cached changes to the disk.
    void UpdateFile();

private:
    std::string fileName_;

    [[noreturn]] void WriteError() const;
};
