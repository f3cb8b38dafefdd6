// TZKVINIEntry: every call opens the settings file anew, so two entries on one file never disagree.
#include "controls/zkv/ini_entry.h"

#include "controls/zkv/coded_string.h"
#include "platform/classes/inifile.h"
#include "platform/controls/application.h"

// Each read or write first checks that Filename and Section are set, then builds a fresh TIniFile
// on Filename for that one call. Reads mark a missing key with a fallback value and OnError. The
// coded pair passes values through CodedSettingsText on writing and PlainFromSettingsText on
// reading.
IMPLEMENT_CLASS(TZKVINIEntry)

TZKVINIEntry::TZKVINIEntry(TComponent* AOwner) : TZKVComponent(AOwner) {}

void TZKVINIEntry::Publish(TPublisher<TZKVINIEntry>& p)
{
    p.String("Filename", &TZKVINIEntry::Filename, &TZKVINIEntry::SetFilename, "FILE.INI");
    p.String("Section", &TZKVINIEntry::Section, &TZKVINIEntry::SetSection, "ENTRY1");
    p.Event("OnError", &TZKVINIEntry::OnError, &TZKVINIEntry::SetOnError);
}

bool TZKVINIEntry::SetUp() const
{
    if (!filename_.empty() && !section_.empty())
        return true;
    Application()->MessageBox("Please specify both Filename and Section for TINIEntry", Application()->Title(), MB_OK);
    return false;
}

void TZKVINIEntry::Error()
{
    if (onError_)
        onError_(this);
}

std::string TZKVINIEntry::ReadString(const std::string& Key)
{
    if (!SetUp() || Key.empty())
        return {};
    // A missing key gives "ERROR" and fires OnError; an unset entry or an empty key gives ""
    // without OnError.
    std::string value = TIniFile(filename_).ReadString(section_, Key, MissingString);
    if (value == MissingString)
        Error();
    return value;
}

std::string TZKVINIEntry::ReadCoded(const std::string& Key)
{
    std::string value = ReadString(Key);
    // "" and "ERROR" pass through undecoded, so the caller still sees the missing marker.
    if (value.empty() || value == MissingString)
        return value;
    return PlainFromSettingsText(value);
}

int TZKVINIEntry::ReadInteger(const std::string& Key)
{
    // An unset entry or empty key gives -11037 without OnError. A stored value that is itself
    // -11073 cannot be told from a missing key and fires OnError.
    if (!SetUp() || Key.empty())
        return EmptyKeyInteger;
    int value = TIniFile(filename_).ReadInteger(section_, Key, MissingInteger);
    if (value == MissingInteger)
        Error();
    return value;
}

bool TZKVINIEntry::ReadBool(const std::string& Key)
{
    if (!SetUp() || Key.empty())
        return false;
    // Missing keys read as false with no OnError; any non-zero number reads as true.
    return TIniFile(filename_).ReadInteger(section_, Key, 0) != 0;
}

void TZKVINIEntry::WriteString(const std::string& Key, const std::string& Value)
{
    if (!SetUp() || Key.empty())
        return;
    TIniFile(filename_).WriteString(section_, Key, Value);
}

void TZKVINIEntry::WriteCoded(const std::string& Key, const std::string& Value)
{
    // Coded first, then written through WriteString, which does the setup and key checks.
    WriteString(Key, CodedSettingsText(Value));
}

void TZKVINIEntry::WriteInteger(const std::string& Key, int Value)
{
    if (!SetUp() || Key.empty())
        return;
    TIniFile(filename_).WriteInteger(section_, Key, Value);
}

void TZKVINIEntry::WriteBool(const std::string& Key, bool Value)
{
    if (!SetUp() || Key.empty())
        return;
    TIniFile(filename_).WriteBool(section_, Key, Value);
}
