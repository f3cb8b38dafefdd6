// TZKVFileCollector: a recursive, sorted search for the files matching a mask below a folder.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "controls/zkv/zkv_classes.h"
#include "platform/classes/events.h"
#include "platform/classes/string_list.h"

using TZKVFileFoundEvent = TEvent<void(TObject* Sender, const std::string& Path)>;

class TZKVFileCollector : public TZKVExecComponent {
    DECLARE_CLASS(TZKVFileCollector, TZKVExecComponent)
public:
    explicit TZKVFileCollector(TComponent* AOwner);
    ~TZKVFileCollector() override;
    static void Publish(TPublisher<TZKVFileCollector>& p);

    // Clears LocatedObjects and walks the tree: in each folder its matching files in sorted order, then its
    // subfolders in sorted order. Links and junctions are not followed, and no folder is walked twice, so a
    // link loop ends. True when the initial folder itself held a matching file.
    bool Execute() override;

    const TZKVFileFoundEvent& OnFileFound() const { return onFileFound_; }
    void SetOnFileFound(const TZKVFileFoundEvent& Value) { onFileFound_ = Value; }
    // Fired on entering each folder (no name is passed).
    const TNotifyEvent& OnDirectoryFound() const { return onDirectoryFound_; }
    void SetOnDirectoryFound(const TNotifyEvent& Value) { onDirectoryFound_ = Value; }
    // The files found, full paths; kept until the next Execute. The setter copies.
    TStringList* LocatedObjects() const { return located_.get(); }
    void SetLocatedObjects(const TStrings* Value) { located_->Assign(Value); }
    // Empty: the current folder.
    const std::string& InitialDirectory() const { return initialDirectory_; }
    void SetInitialDirectory(const std::string& Value) { initialDirectory_ = Value; }
    const std::string& FileMask() const { return fileMask_; }
    void SetFileMask(const std::string& Value) { fileMask_ = Value; }

private:
    bool Collect(const std::string& Folder);

    TZKVFileFoundEvent onFileFound_;
    TNotifyEvent onDirectoryFound_;
    std::unique_ptr<TStringList> located_;
    std::string initialDirectory_;
    std::string fileMask_;
    std::set<std::pair<unsigned long, unsigned long long>> visited_;  // volume and file id of walked folders
};
