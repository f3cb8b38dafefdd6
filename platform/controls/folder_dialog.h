// TFolderDialog: the system's dialog for choosing a folder (the file dialog in its folder mode), where the user
// can also type a path or a network share.
#pragma once

#include "platform/controls/dialogs.h"

#include <string>

class TFolderDialog : public TCommonDialog {
    DECLARE_CLASS(TFolderDialog, TCommonDialog)
public:
    explicit TFolderDialog(TComponent* AOwner);

    // True when the user chose a folder; Directory then holds its full path. Raises EInvalidOperation with a
    // Czech message when the system cannot show the dialog.
    bool Execute() override;

    // The dialog's caption.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value) { title_ = Value; }
    // The folder shown first (when it exists), and after Execute the chosen one.
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& Value) { directory_ = Value; }

private:
    std::string title_;
    std::string directory_;
};
