// TZKVINIEntry: reads and writes the values of one section of a settings file, one profile call at a time.
#pragma once

#include <string>

#include "controls/zkv/zkv_classes.h"
#include "platform/classes/events.h"

class TZKVINIEntry : public TZKVComponent {
    DECLARE_CLASS(TZKVINIEntry, TZKVComponent)
public:
    // What the reads give back when a key is missing, empty or the entry is not set up.
    static constexpr const char* MissingString = "ERROR";
    static constexpr int MissingInteger = -11073;
    static constexpr int EmptyKeyInteger = -11037;

    explicit TZKVINIEntry(TComponent* AOwner);
    static void Publish(TPublisher<TZKVINIEntry>& p);

    // Passed to the profile functions unchanged: a name without a folder means the Windows folder.
    const std::string& Filename() const { return filename_; }
    void SetFilename(const std::string& Value) { filename_ = Value; }
    const std::string& Section() const { return section_; }
    void SetSection(const std::string& Value) { section_ = Value; }
    // Fired when a read falls back to "ERROR" or -11073.
    const TNotifyEvent& OnError() const { return onError_; }
    void SetOnError(const TNotifyEvent& Value) { onError_ = Value; }

    std::string ReadString(const std::string& Key);
    std::string ReadCoded(const std::string& Key);
    int ReadInteger(const std::string& Key);
    bool ReadBool(const std::string& Key);
    // A write Windows refuses raises EIniFileException "Unable to write to <Filename>" (the reason in Czech
    // follows in brackets). Each write replaces the file whole (TIniFile), so a kill never leaves it cut.
    void WriteString(const std::string& Key, const std::string& Value);
    void WriteCoded(const std::string& Key, const std::string& Value);
    void WriteInteger(const std::string& Key, int Value);
    void WriteBool(const std::string& Key, bool Value);

private:
    // False (after the message box) when Filename or Section is empty.
    bool SetUp() const;
    void Error();

    std::string filename_ = "FILE.INI";
    std::string section_ = "ENTRY1";
    TNotifyEvent onError_;
};
