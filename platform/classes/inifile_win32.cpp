// TIniFile over GetPrivateProfileStringA / WritePrivateProfileStringA with cp1250 bytes.
#include "classes/inifile.h"

#include <vector>

#include "classes/string_list.h"
#include "classes/typinfo.h"
#include "rtl/exceptions.h"
#include "rtl/strings.h"
#include "rtl/sysutils.h"
#include "rtl/winapi.h"
#include "platform/classes/classes_texts.h"
#include "platform/rtl/scope_guard.h"

IMPLEMENT_CLASS(TIniFile)

namespace {

constexpr DWORD FirstBuffer = 1024;
constexpr DWORD LargestBuffer = 16 * 1024 * 1024;

// The A functions read their file name in the ANSI code page.
std::string AnsiFileName(const std::string& utf8)
{
    std::wstring wide = Utf8ToUtf16(utf8);
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// GetPrivateProfileStringA into a buffer that grows until the answer fits (a value longer than the first
// buffer is not cut). List answers (null section or key) end in two zeros.
std::string ProfileString(const char* section, const char* key, const char* def, const std::string& file)
{
    bool list = section == nullptr || key == nullptr;
    for (DWORD size = FirstBuffer;; size *= 2) {
        std::vector<char> buffer(size);
        DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file.c_str());
        bool cut = n >= size - (list ? 2 : 1);
        if (!cut || size >= LargestBuffer)
            return std::string(buffer.data(), n);
    }
}

bool Storable(const std::string& s)
{
    return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

void TIniFile::WriteError() const
{
    throw EIniFileException(ClassesText::UnableToWrite(fileName_));
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const
{
    std::string section = Utf8ToCp1250(Section), key = Utf8ToCp1250(Ident), def = Utf8ToCp1250(Default);
    return Cp1250ToUtf8(ProfileString(section.c_str(), key.c_str(), def.c_str(), AnsiFileName(fileName_)));
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    if (!Storable(Section) || !Storable(Ident) || !Storable(Value))
        throw EIniFileException(ClassesText::UnableToWriteLineBreak(fileName_));
    std::string section = Utf8ToCp1250(Section), key = Utf8ToCp1250(Ident), value = Utf8ToCp1250(Value);
    if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), AnsiFileName(fileName_).c_str()))
        WriteError();
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const
{
    return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

namespace {

// A list answer (names separated by zeros) into Strings.
void FillNames(const std::string& list, TStrings* Strings)
{
    TUpdateGuard update(Strings);
    Strings->Clear();
    size_t pos = 0;
    while (pos < list.size() && list[pos] != '\0') {
        size_t end = list.find('\0', pos);
        if (end == std::string::npos)
            end = list.size();
        Strings->Add(Cp1250ToUtf8(list.substr(pos, end - pos)));
        pos = end + 1;
    }
}

}  // namespace

void TIniFile::ReadSection(const std::string& Section, TStrings* Strings) const
{
    std::string section = Utf8ToCp1250(Section);
    FillNames(ProfileString(section.c_str(), nullptr, nullptr, AnsiFileName(fileName_)), Strings);
}

void TIniFile::ReadSections(TStrings* Strings) const
{
    FillNames(ProfileString(nullptr, nullptr, nullptr, AnsiFileName(fileName_)), Strings);
}

void TIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) const
{
    TStringList keys;
    ReadSection(Section, &keys);
    TUpdateGuard update(Strings);
    Strings->Clear();
    for (int i = 0; i < keys.Count(); ++i)
        Strings->Add(keys[i] + "=" + ReadString(Section, keys[i], ""));
}

bool TIniFile::SectionExists(const std::string& Section) const
{
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.Count() > 0;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) const
{
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.IndexOf(Ident) >= 0;
}

void TIniFile::EraseSection(const std::string& Section)
{
    std::string section = Utf8ToCp1250(Section);
    if (!WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, AnsiFileName(fileName_).c_str()))
        WriteError();
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
    std::string section = Utf8ToCp1250(Section), key = Utf8ToCp1250(Ident);
    WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, AnsiFileName(fileName_).c_str());
}

void TIniFile::UpdateFile()
{
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, AnsiFileName(fileName_).c_str());
}
