// TZKVRegEntry: one registry object per call, so every read sees what was last written.
#include "controls/zkv/reg_entry.h"

#include "platform/classes/registry.h"
#include "platform/controls/application.h"

IMPLEMENT_CLASS(TZKVRegEntry)

TZKVRegEntry::TZKVRegEntry(TComponent* AOwner) : TZKVComponent(AOwner) {}

void TZKVRegEntry::Publish(TPublisher<TZKVRegEntry>& p)
{
    // The defaults match the fields' initial values.
    p.String("Area", &TZKVRegEntry::Area, &TZKVRegEntry::SetArea, "\\Software\\Company\\Product");
    p.String("Section", &TZKVRegEntry::Section, &TZKVRegEntry::SetSection, "ENTRY1");
    p.Event("OnError", &TZKVRegEntry::OnError, &TZKVRegEntry::SetOnError);
}

bool TZKVRegEntry::SetUp() const
{
    // Both names must be set. Otherwise a message box appears on every call and the operation does
    // nothing.
    if (!area_.empty() && !section_.empty())
        return true;
    Application()->MessageBox("Please specify both Filename and Section for TRegEntry", Application()->Title(), MB_OK);
    return false;
}

bool TZKVRegEntry::ReadBool(const std::string& Key)
{
    // An entry that is not set up, or an empty key, reads as false, just like a missing value.
    if (!SetUp() || Key.empty())
        return false;
    // The registry object is opened for each call, so no handle is held between calls.
    TRegIniFile reg(area_);
    return reg.ReadBool(section_, Key, false);
}

void TZKVRegEntry::WriteBool(const std::string& Key, bool Value)
{
    if (!SetUp() || Key.empty())
        return;
    TRegIniFile reg(area_);
    reg.WriteBool(section_, Key, Value);
}
