// Common dialogs as components: open/save (also for pictures), colour, font, find/replace, print and
// printer setup. Each runs the system's dialog; Execute is true when the user confirmed it.
#pragma once

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/sets.h"
#include "platform/classes/string_list.h"
#include "platform/classes/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/gdi_objects.h"
#include "platform/rtl/winapi.h"

#include <memory>
#include <string>
#include <vector>

class TCommonDialog : public TComponent {
    DECLARE_CLASS(TCommonDialog, TComponent)
public:
    explicit TCommonDialog(TComponent* AOwner);
    ~TCommonDialog() override;

    virtual bool Execute() = 0;
    // The system dialog's window while it is open.
    HWND Handle() const { return handle_; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int Value) { helpContext_ = Value; }

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

    static void Publish(TPublisher<TCommonDialog>& p);

protected:
    // The window the dialog belongs to: the active form's, else the application's active window.
    static HWND OwnerWindow();
    // The hook every dialog is run with: OnShow once its window is up, OnClose when it goes.
    static UINT_PTR CALLBACK DialogHook(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    // Runs a modal system dialog call: the script of a test can act on it, the hook knows this object.
    template <class F>
    bool RunModal(F&& Call);
    virtual void DoShow() { OnShow(this); }
    virtual void DoClose() { OnClose(this); }
    // Messages of the dialog seen by the hook; true when handled.
    virtual bool HookMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) { return false; }
    // The hook window belongs to the dialog itself (false: it is a child of the dialog, as explorer-style
    // file dialogs make it).
    virtual bool HookIsDialog() const { return true; }

    HWND handle_ = nullptr;
    int helpContext_ = 0;
};

// ---- File dialogs ------------------------------------------------------------------------------------------
enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing
};
using TOpenOptions = TSet<TOpenOption>;

class TOpenDialog : public TCommonDialog {
    DECLARE_CLASS(TOpenDialog, TCommonDialog)
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    bool Execute() override;

    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& Value) { defaultExt_ = Value; }
    // The chosen file (the first one when several are chosen).
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& Value) { fileName_ = Value; }
    // Every chosen file with its full path (one line each).
    TStrings* Files() const { return files_.get(); }
    // "Description|*.ext;*.ex2|Description|*.*"
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& Value) { filter_ = Value; }
    // 1-based: the filter shown first, and after Execute the one the user chose.
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int Value) { filterIndex_ = Value; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& Value) { initialDir_ = Value; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions Value) { options_ = Value; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value) { title_ = Value; }

    static void Publish(TPublisher<TOpenDialog>& p);

protected:
    bool DoExecute(bool Save);
    bool HookIsDialog() const override { return false; }

    std::string defaultExt_;
    std::string fileName_;
    std::unique_ptr<TStringList> files_;
    std::string filter_;
    int filterIndex_ = 1;
    std::string initialDir_;
    TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
    std::string title_;
};

class TSaveDialog : public TOpenDialog {
    DECLARE_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* AOwner);
    bool Execute() override;
};

// File dialogs for pictures: the filter lists the formats the picture classes can read.
class TOpenPictureDialog : public TOpenDialog {
    DECLARE_CLASS(TOpenPictureDialog, TOpenDialog)
public:
    explicit TOpenPictureDialog(TComponent* AOwner);
    bool IsFilterStored() const;
    static void Publish(TPublisher<TOpenPictureDialog>& p);
};

class TSavePictureDialog : public TOpenPictureDialog {
    DECLARE_CLASS(TSavePictureDialog, TOpenPictureDialog)
public:
    explicit TSavePictureDialog(TComponent* AOwner);
    bool Execute() override;
};

// ---- Colour and font ---------------------------------------------------------------------------------------
enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = TSet<TColorDialogOption>;

class TColorDialog : public TCommonDialog {
    DECLARE_CLASS(TColorDialog, TCommonDialog)
public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;
    bool Execute() override;

    TColor Color() const { return color_; }
    void SetColor(TColor Value) { color_ = Value; }
    // Up to 16 custom colours as "ColorA=RRGGBB" (hexadecimal, blue first as in a TColor) ... "ColorP=...".
    TStrings* CustomColors() const { return customColors_.get(); }
    TColorDialogOptions Options() const { return options_; }
    void SetOptions(TColorDialogOptions Value) { options_ = Value; }

    static void Publish(TPublisher<TColorDialog>& p);

private:
    TColor color_ = clBlack;
    std::unique_ptr<TStringList> customColors_;
    TColorDialogOptions options_;
};

enum TFontDialogDevice { fdScreen, fdPrinter, fdBoth };
enum TFontDialogOption {
    fdAnsiOnly,
    fdTrueTypeOnly,
    fdEffects,
    fdFixedPitchOnly,
    fdForceFontExist,
    fdNoFaceSel,
    fdNoOEMFonts,
    fdNoSimulations,
    fdNoSizeSel,
    fdNoStyleSel,
    fdNoVectorFonts,
    fdShowHelp,
    fdWysiwyg,
    fdLimitSize,
    fdScalableOnly
};
using TFontDialogOptions = TSet<TFontDialogOption>;

class TFontDialog : public TCommonDialog {
    DECLARE_CLASS(TFontDialog, TCommonDialog)
public:
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;
    bool Execute() override;

    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value) { font_->Assign(Value); }
    TFontDialogDevice Device() const { return device_; }
    void SetDevice(TFontDialogDevice Value) { device_ = Value; }
    int MinFontSize() const { return minFontSize_; }
    void SetMinFontSize(int Value) { minFontSize_ = Value; }
    int MaxFontSize() const { return maxFontSize_; }
    void SetMaxFontSize(int Value) { maxFontSize_ = Value; }
    TFontDialogOptions Options() const { return options_; }
    void SetOptions(TFontDialogOptions Value) { options_ = Value; }

    static void Publish(TPublisher<TFontDialog>& p);

private:
    std::unique_ptr<TFont> font_;
    TFontDialogDevice device_ = fdScreen;
    int minFontSize_ = 0;
    int maxFontSize_ = 0;
    TFontDialogOptions options_{fdEffects};
};

// ---- Find and replace (modeless) ---------------------------------------------------------------------------
enum TFindOption {
    frDown,
    frFindNext,
    frHideMatchCase,
    frHideWholeWord,
    frHideUpDown,
    frMatchCase,
    frDisableMatchCase,
    frDisableUpDown,
    frDisableWholeWord,
    frReplace,
    frReplaceAll,
    frWholeWord,
    frShowHelp
};
using TFindOptions = TSet<TFindOption>;

// Execute shows the dialog and returns at once; OnFind runs each time the user asks for the next match.
// The application's message loop hands the dialog its keys (Tab, Enter, Esc).
class TFindDialog : public TCommonDialog {
    DECLARE_CLASS(TFindDialog, TCommonDialog)
public:
    explicit TFindDialog(TComponent* AOwner);
    ~TFindDialog() override;
    bool Execute() override;
    void CloseDialog();

    const std::string& FindText() const { return findText_; }
    void SetFindText(const std::string& Value);
    TFindOptions Options() const { return options_; }
    void SetOptions(TFindOptions Value) { options_ = Value; }

    TNotifyEvent OnFind;

    static void Publish(TPublisher<TFindDialog>& p);

protected:
    bool OpenDialogWindow(bool Replace);
    bool HookMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void DoClose() override;
    virtual void Find() { OnFind(this); }
    virtual void Replace() {}
    void Notified(); // the dialog reported a button press or its end

    std::string findText_;
    std::string replaceText_;
    TFindOptions options_{frDown};
    FINDREPLACEW fr_{};
    std::vector<wchar_t> findBuf_, replaceBuf_;
    HWND redirector_ = nullptr;
};

class TReplaceDialog : public TFindDialog {
    DECLARE_CLASS(TReplaceDialog, TFindDialog)
public:
    explicit TReplaceDialog(TComponent* AOwner);
    bool Execute() override;

    const std::string& ReplaceText() const { return replaceText_; }
    void SetReplaceText(const std::string& Value);

    TNotifyEvent OnReplace;

    static void Publish(TPublisher<TReplaceDialog>& p);

protected:
    void Replace() override { OnReplace(this); }
};

// ---- Printing ----------------------------------------------------------------------------------------------
enum TPrintRange { prAllPages, prSelection, prPageNums };
enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
using TPrintDialogOptions = TSet<TPrintDialogOption>;

// Chooses the printer and what to print; the printer object (Printer()) takes the choice.
class TPrintDialog : public TCommonDialog {
    DECLARE_CLASS(TPrintDialog, TCommonDialog)
public:
    explicit TPrintDialog(TComponent* AOwner);
    bool Execute() override;

    bool Collate() const { return collate_; }
    void SetCollate(bool Value) { collate_ = Value; }
    int Copies() const { return copies_; }
    void SetCopies(int Value) { copies_ = Value; }
    int FromPage() const { return fromPage_; }
    void SetFromPage(int Value) { fromPage_ = Value; }
    int ToPage() const { return toPage_; }
    void SetToPage(int Value) { toPage_ = Value; }
    int MinPage() const { return minPage_; }
    void SetMinPage(int Value) { minPage_ = Value; }
    int MaxPage() const { return maxPage_; }
    void SetMaxPage(int Value) { maxPage_ = Value; }
    TPrintDialogOptions Options() const { return options_; }
    void SetOptions(TPrintDialogOptions Value) { options_ = Value; }
    TPrintRange PrintRange() const { return printRange_; }
    void SetPrintRange(TPrintRange Value) { printRange_ = Value; }
    bool PrintToFile() const { return printToFile_; }
    void SetPrintToFile(bool Value) { printToFile_ = Value; }

    static void Publish(TPublisher<TPrintDialog>& p);

private:
    bool collate_ = false;
    int copies_ = 0;
    int fromPage_ = 0, toPage_ = 0, minPage_ = 0, maxPage_ = 0;
    TPrintDialogOptions options_;
    TPrintRange printRange_ = prAllPages;
    bool printToFile_ = false;
};

class TPrinterSetupDialog : public TCommonDialog {
    DECLARE_CLASS(TPrinterSetupDialog, TCommonDialog)
public:
    explicit TPrinterSetupDialog(TComponent* AOwner);
    bool Execute() override;
};
