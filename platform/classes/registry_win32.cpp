// TRegistry and TRegIniFile over the W registry functions.
#include "classes/registry.h"

#include <cstring>
#include <vector>

#include "classes/string_list.h"
#include "classes/typinfo.h"
#include "rtl/exceptions.h"
#include "rtl/strings.h"
#include "rtl/sysutils.h"
#include "rtl/winapi.h"
#include "platform/classes/classes_texts.h"
#include "platform/rtl/scope_guard.h"

IMPLEMENT_CLASS(TRegistry)
IMPLEMENT_CLASS(TRegIniFile)

namespace {

// The leading backslash only chooses the base key (see IsRelative) and is removed before the path
// reaches the API. For example, "\Software\X" becomes "Software\X".
std::string StripLeadingBackslash(const std::string& key)
{
    return !key.empty() && key[0] == '\\' ? key.substr(1) : key;
}

// The text function builds the message from the value name.
[[noreturn]] void RegError(std::string (*text)(const std::string&), const std::string& name)
{
    throw ERegistryException(text(name));
}

// The value's type and bytes; false when it does not exist (or cannot be read).
bool QueryValue(HKEY key, const std::string& name, DWORD& type, std::vector<BYTE>& data)
{
    std::wstring wname = Utf8ToUtf16(name);
    DWORD size = 0;
    // The first call passes no buffer and only learns the type and size.
    LONG rc = RegQueryValueExW(key, wname.c_str(), nullptr, &type, nullptr, &size);
    // ERROR_MORE_DATA updates size, so the loop resizes and tries again when the value grew
    // between calls. Any other error ends the loop with false.
    while (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
        data.resize(size);
        rc = RegQueryValueExW(key, wname.c_str(), nullptr, &type, data.data(), &size);
        if (rc == ERROR_SUCCESS) {
            // The buffer is trimmed to the byte count the successful call reported.
            data.resize(size);
            return true;
        }
    }
    return false;
}

// Bytes are read as UTF-16 units, and an odd trailing byte is dropped by the division. For
// example, "ab" stored with its terminator is 6 bytes, giving 3 units, which gives "ab" once the
// NULs are stripped.
std::string StringOf(const std::vector<BYTE>& data)
{
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty())
        std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')  // stored with its terminator, or with none
        text.pop_back();
    return Utf16ToUtf8(text);
}

// Strings is cleared and refilled within a TUpdateGuard on it, so an empty names list leaves
// Strings empty.
void FillStrings(TStrings* Strings, const std::vector<std::string>& names)
{
    TUpdateGuard update(Strings);
    Strings->Clear();
    for (const std::string& n : names)
        Strings->Add(n);
}

}  // namespace

// ---- TRegistry ----

TRegistry::TRegistry() : TRegistry(KEY_ALL_ACCESS) {}

// No key is current until OpenKey succeeds.
TRegistry::TRegistry(std::uint32_t AAccess) : rootKey_(HKEY_CURRENT_USER), access_(AAccess) {}

TRegistry::~TRegistry()
{
    CloseKey();
}

// The root key is never closed here. The path is cleared with the handle, so CurrentPath stays
// empty whenever no key is open. A second call does nothing.
void TRegistry::CloseKey()
{
    if (currentKey_ != nullptr) {
        RegCloseKey(currentKey_);
        currentKey_ = nullptr;
        currentPath_.clear();
    }
}

// Setting the same root keeps the open key. Otherwise the current key belonged to the old root and
// is closed.
void TRegistry::SetRootKey(TKey Value)
{
    if (rootKey_ == Value)
        return;
    CloseKey();
    rootKey_ = Value;
}

// The object takes ownership of Value and closes the previously current key first.
void TRegistry::ChangeKey(TKey Value, const std::string& Path)
{
    CloseKey();
    currentKey_ = Value;
    currentPath_ = Path;
}

// The caller owns the returned handle and must close it.
TRegistry::TKey TRegistry::GetKey(const std::string& Key) const
{
    HKEY key = nullptr;
    std::wstring path = Utf8ToUtf16(StripLeadingBackslash(Key));
    if (RegOpenKeyExW(BaseKey(IsRelative(Key)), path.c_str(), 0, access_, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// RegCreateKeyExW opens the key when it exists and otherwise creates every missing level of the
// path.
TRegistry::TKey TRegistry::MakeKey(const std::string& Key) const
{
    HKEY key = nullptr;
    std::wstring path = Utf8ToUtf16(StripLeadingBackslash(Key));
    if (RegCreateKeyExW(BaseKey(IsRelative(Key)), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate)
{
    std::string path = StripLeadingBackslash(Key);
    // With an empty path there is nothing to create, so GetKey opens a new handle to the base key
    // itself.
    TKey key = CanCreate && !path.empty() ? MakeKey(Key) : GetKey(Key);
    if (key == nullptr)
        return false;
    // The path is built before ChangeKey, because CloseKey clears currentPath_. For example,
    // current "Software" with "App" gives "Software\App", while "\Software\App" gives
    // "Software\App" from the root.
    if (IsRelative(Key) && currentKey_ != nullptr && !currentPath_.empty())
        path = path.empty() ? currentPath_ : currentPath_ + "\\" + path;
    ChangeKey(key, path);
    return true;
}

bool TRegistry::CreateKey(const std::string& Key)
{
    // The current key is left unchanged, and the new handle is closed at once.
    TKey key = MakeKey(Key);
    if (key == nullptr)
        return false;
    RegCloseKey(key);
    return true;
}

bool TRegistry::DeleteKey(const std::string& Key)
{
    std::string path = StripLeadingBackslash(Key);
    if (path.empty())
        return false;  // would empty the current or the root key
    std::wstring wpath = Utf8ToUtf16(path);
    // RegDeleteTreeW removes the key together with its subkeys and values.
    return RegDeleteTreeW(BaseKey(IsRelative(Key)), wpath.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::KeyExists(const std::string& Key)
{
    std::uint32_t old = access_;
    // The open asks only for read rights, so a key that can be read but not written still counts
    // as existing. access_ is restored right after GetKey.
    access_ = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
    TKey key = GetKey(Key);
    access_ = old;
    if (key != nullptr)
        RegCloseKey(key);
    return key != nullptr;
}

void TRegistry::GetKeyNames(TStrings* Strings) const
{
    std::vector<std::string> names;
    if (currentKey_ != nullptr) {
        // Key names of up to 255 characters fit. Enumeration stops at the first failure, which is
        // normally the end of the list.
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            if (RegEnumKeyExW(currentKey_, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.push_back(Utf16ToUtf8(std::wstring_view(name, length)));
        }
    }
    FillStrings(Strings, names);
}

bool TRegistry::ValueExists(const std::string& Name) const
{
    std::wstring name = Utf8ToUtf16(Name);
    // With no type or data buffer, this call only tests whether the value exists.
    return currentKey_ != nullptr &&
           RegQueryValueExW(currentKey_, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const std::string& Name)
{
    std::wstring name = Utf8ToUtf16(Name);
    return currentKey_ != nullptr && RegDeleteValueW(currentKey_, name.c_str()) == ERROR_SUCCESS;
}

void TRegistry::GetValueNames(TStrings* Strings) const
{
    std::vector<std::string> names;
    if (currentKey_ != nullptr) {
        std::vector<wchar_t> name(16384);
        for (DWORD i = 0;; ++i) {
            // The API overwrites length with the name's size, so it is reset to the full buffer on
            // each pass.
            DWORD length = static_cast<DWORD>(name.size());
            if (RegEnumValueW(currentKey_, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            names.push_back(Utf16ToUtf8(std::wstring_view(name.data(), length)));
        }
    }
    FillStrings(Strings, names);
}

std::string TRegistry::ReadString(const std::string& Name) const
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    // Having no current key also reads as the empty string.
    if (currentKey_ == nullptr || !QueryValue(currentKey_, Name, type, data))
        return std::string();
    // REG_EXPAND_SZ text comes back as stored, with nothing expanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        RegError(ClassesText::RegistryWrongType, Name);
    return StringOf(data);
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value)
{
    std::wstring name = Utf8ToUtf16(Name), value = Utf8ToUtf16(Value);
    // The byte count includes the terminating NUL, so "ab" is (2+1)*2 = 6 bytes.
    DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    if (currentKey_ == nullptr ||
        RegSetValueExW(currentKey_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) !=
            ERROR_SUCCESS)
        RegError(ClassesText::RegistryCannotWrite, Name);
}

int TRegistry::ReadInteger(const std::string& Name) const
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (currentKey_ == nullptr || !QueryValue(currentKey_, Name, type, data))
        RegError(ClassesText::RegistryCannotRead, Name);
    // Only a REG_DWORD of exactly four bytes is accepted.
    if (type != REG_DWORD || data.size() != sizeof(DWORD))
        RegError(ClassesText::RegistryWrongType, Name);
    DWORD value;
    std::memcpy(&value, data.data(), sizeof value);
    // The DWORD's bits come back as int, so a value written by WriteInteger(-1) reads as -1.
    return static_cast<int>(value);
}

void TRegistry::WriteInteger(const std::string& Name, int Value)
{
    std::wstring name = Utf8ToUtf16(Name);
    DWORD value = static_cast<DWORD>(Value);
    if (currentKey_ == nullptr ||
        RegSetValueExW(currentKey_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value) != ERROR_SUCCESS)
        RegError(ClassesText::RegistryCannotWrite, Name);
}

// ---- TRegIniFile ----

TRegIniFile::TRegIniFile(const std::string& FileName) : TRegIniFile(FileName, KEY_ALL_ACCESS) {}

TRegIniFile::TRegIniFile(const std::string& FileName, std::uint32_t AAccess)
    : TRegistry(AAccess), fileName_(FileName)
{
    // The result of OpenKey is ignored. If it fails, no key is current, and sections then resolve
    // from RootKey (see BaseKey).
    OpenKey(FileName, true);
}

template <class Op>
bool TRegIniFile::InSection(const std::string& Section, bool Create, Op op)
{
    // Section is resolved from the file's key, as the current key.
    TKey key = Create ? MakeKey(Section) : GetKey(Section);
    if (key == nullptr)
        return false;
    // The section's key stands in as the current key while op runs; the path stays the file's.
    TKey old = CurrentKey();
    SetCurrentKey(key);
    // The old handle is restored and the section key closed even when op throws.
    TScopeGuard closeKey([&] {
        SetCurrentKey(old);
        RegCloseKey(key);
    });
    op();
    return true;
}

std::string TRegIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default)
{
    std::string result = Default;
    InSection(Section, false, [&] {
        // Testing first makes a missing value give Default, not the empty string
        // TRegistry::ReadString returns. A value of another type still raises.
        if (ValueExists(Ident))
            result = ReadString(Ident);
    });
    return result;
}

void TRegIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    // Failing to open or create the section raises CannotCreateKey, while a refused write inside
    // op raises CannotWrite.
    if (!InSection(Section, true, [&] { WriteString(Ident, Value); }))
        throw ERegistryException(ClassesText::RegistryCannotCreateKey(Section));
}

int TRegIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default)
{
    int result = Default;
    InSection(Section, false, [&] {
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
        if (!QueryValue(CurrentKey(), Ident, type, data))
            return;
        // Both the string form written by WriteInteger and REG_DWORD values are read. "42" gives
        // 42, "abc" gives Default, and DWORD 7 gives 7. Any other type raises through
        // ReadInteger(Ident).
        if (type == REG_SZ || type == REG_EXPAND_SZ)
            result = StrToIntDef(StringOf(data), Default);
        else
            result = ReadInteger(Ident);
    });
    return result;
}

void TRegIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TRegIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default)
{
    // Any non-zero number is true, so "2" reads as true.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

void TRegIniFile::ReadSection(const std::string& Section, TStrings* Strings)
{
    // A missing section leaves Strings empty.
    if (!InSection(Section, false, [&] { GetValueNames(Strings); }))
        Strings->Clear();
}

void TRegIniFile::ReadSections(TStrings* Strings)
{
    GetKeyNames(Strings);
}

void TRegIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings)
{
    // Names are gathered first. Each value is then read through ReadString, which opens the
    // section again for every name and yields "Name=Value" lines.
    TStringList names;
    ReadSection(Section, &names);
    TUpdateGuard update(Strings);
    Strings->Clear();
    for (int i = 0; i < names.Count(); ++i)
        Strings->Add(names[i] + "=" + ReadString(Section, names[i], ""));
}

void TRegIniFile::EraseSection(const std::string& Section)
{
    // The subkey is resolved from the current key, and an empty Section is refused.
    TRegistry::DeleteKey(Section);
}

void TRegIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
    // A missing section or value is silently ignored.
    InSection(Section, false, [&] { DeleteValue(Ident); });
}
