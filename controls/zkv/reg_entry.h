// TZKVRegEntry: Boolean flags in one subkey of a registry path under HKEY_CURRENT_USER.
#pragma once

#include <string>

#include "controls/zkv/zkv_classes.h"
#include "platform/classes/events.h"

class TZKVRegEntry : public TZKVComponent {
    DECLARE_CLASS(TZKVRegEntry, TZKVComponent)
public:
    explicit TZKVRegEntry(TComponent* AOwner);
    static void Publish(TPublisher<TZKVRegEntry>& p);

    // The key path below HKEY_CURRENT_USER ("\Software\..."); created by the first call that opens it.
    const std::string& Area() const { return area_; }
    void SetArea(const std::string& Value) { area_ = Value; }
    // The subkey of Area that holds the values.
    const std::string& Section() const { return section_; }
    void SetSection(const std::string& Value) { section_ = Value; }
    // Kept for the form data; no operation fires it.
    const TNotifyEvent& OnError() const { return onError_; }
    void SetOnError(const TNotifyEvent& Value) { onError_ = Value; }

    // A missing subkey or value reads as False; the value is a string read as an integer (not 0: True).
    bool ReadBool(const std::string& Key);
    // Stored as the string "1" or "0"; the subkey is created when missing.
    void WriteBool(const std::string& Key, bool Value);

private:
    bool SetUp() const;

    std::string area_ = "\\Software\\Company\\Product";
    std::string section_ = "ENTRY1";
    TNotifyEvent onError_;
};
