// TRegistry and TRegIniFile: keys and values of the Windows registry (Windows only).
//
// Key paths: a leading backslash starts from RootKey, any other path goes from the current key (from RootKey
// when none is open). Names and values are UTF-8 here, UTF-16 in the registry.
#pragma once

#include <cstdint>
#include <string>

#include "platform/classes/object.h"

struct HKEY__;
class TStrings;

class TRegistry : public TObject {
    DECLARE_CLASS(TRegistry, TObject)
public:
    using TKey = HKEY__*; // an HKEY

    // RootKey HKEY_CURRENT_USER; keys opened with full access unless told otherwise.
    TRegistry();
    explicit TRegistry(std::uint32_t AAccess);
    ~TRegistry() override;

    // Makes Key the current key; with CanCreate a missing key is created. False when that fails.
    bool OpenKey(const std::string& Key, bool CanCreate);
    void CloseKey();
    bool CreateKey(const std::string& Key);
    // Removes Key with everything below it. An empty path ("" or "\") is refused.
    bool DeleteKey(const std::string& Key);
    bool KeyExists(const std::string& Key);
    void GetKeyNames(TStrings* Strings) const;

    // Values of the current key. Reading a value of another kind, or a write Windows refuses, raises
    // ERegistryException naming the value (texts in classes_texts.h).
    bool ValueExists(const std::string& Name) const;
    bool DeleteValue(const std::string& Name);
    void GetValueNames(TStrings* Strings) const;
    // A missing value reads as the empty string.
    std::string ReadString(const std::string& Name) const;
    void WriteString(const std::string& Name, const std::string& Value);
    // REG_DWORD. A missing value raises ERegistryException.
    int ReadInteger(const std::string& Name) const;
    void WriteInteger(const std::string& Name, int Value);
    bool ReadBool(const std::string& Name) const { return ReadInteger(Name) != 0; }
    void WriteBool(const std::string& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

    TKey RootKey() const { return rootKey_; }
    // Closes the current key.
    void SetRootKey(TKey Value);
    TKey CurrentKey() const { return currentKey_; }
    // The current key's path below RootKey, without a leading backslash.
    const std::string& CurrentPath() const { return currentPath_; }
    std::uint32_t Access() const { return access_; }
    void SetAccess(std::uint32_t Value) { access_ = Value; }

protected:
    // Opens Key (see the path rule) without making it current; null when it cannot be opened.
    TKey GetKey(const std::string& Key) const;
    // Opens or creates Key without making it current.
    TKey MakeKey(const std::string& Key) const;
    void ChangeKey(TKey Value, const std::string& Path);
    // Swaps the current key's handle without closing the old one or changing the path.
    void SetCurrentKey(TKey Value) { currentKey_ = Value; }
    static bool IsRelative(const std::string& Key) { return Key.empty() || Key[0] != '\\'; }

private:
    TKey rootKey_;
    TKey currentKey_ = nullptr;
    std::string currentPath_;
    std::uint32_t access_;

    TKey BaseKey(bool Relative) const { return currentKey_ == nullptr || !Relative ? rootKey_ : currentKey_; }
};

// An INI-file view of a registry key: FileName is the key, each section a subkey of it, each entry a string
// value. The key is opened, and created when missing, at construction.
class TRegIniFile : public TRegistry {
    DECLARE_CLASS(TRegIniFile, TRegistry)
public:
    explicit TRegIniFile(const std::string& FileName);
    TRegIniFile(const std::string& FileName, std::uint32_t AAccess);

    const std::string& FileName() const { return fileName_; }

    using TRegistry::DeleteKey;
    using TRegistry::ReadBool;
    using TRegistry::ReadInteger;
    using TRegistry::ReadString;
    using TRegistry::WriteBool;
    using TRegistry::WriteInteger;
    using TRegistry::WriteString;

    // Missing section or value: Default.
    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default);
    // Creates the section when missing.
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    // A string value is read as decimal (or hex after "0x" / "$"); text that is no number gives Default.
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default);
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
    // Stored as the string "1" or "0".
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);

    void ReadSection(const std::string& Section, TStrings* Strings); // value names of the section
    void ReadSections(TStrings* Strings); // the sections (subkeys)
    void ReadSectionValues(const std::string& Section, TStrings* Strings);
    void EraseSection(const std::string& Section);
    void DeleteKey(const std::string& Section, const std::string& Ident);

private:
    std::string fileName_;

    // Runs op with Section as the current key; false (op not run) when the section cannot be opened.
    template <class Op>
    bool InSection(const std::string& Section, bool Create, Op op);
};
