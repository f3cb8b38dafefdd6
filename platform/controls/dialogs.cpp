// Common dialogs over comdlg32: each Execute fills the system's structure, runs the dialog with a hook
// (OnShow, OnClose, the find dialog's activation) and reads the user's choice back.
#include "platform/controls/dialogs.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_texts.h"
#include "platform/controls/forms.h"
#include "platform/controls/printers.h"
#include "platform/controls/testing.h"
#include "platform/graphics/graphic.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/working_folder.h"

#include <cderr.h>
#include <dlgs.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS(TCommonDialog)
IMPLEMENT_CLASS(TOpenDialog)
IMPLEMENT_CLASS(TSaveDialog)
IMPLEMENT_CLASS(TOpenPictureDialog)
IMPLEMENT_CLASS(TSavePictureDialog)
IMPLEMENT_CLASS(TColorDialog)
IMPLEMENT_CLASS(TFontDialog)
IMPLEMENT_CLASS(TFindDialog)
IMPLEMENT_CLASS(TReplaceDialog)
IMPLEMENT_CLASS(TPrintDialog)
IMPLEMENT_CLASS(TPrinterSetupDialog)

DECLARE_ENUM_NAMES(TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
                   "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist",
                   "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton",
                   "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify",
                   "ofEnableSizing")
DECLARE_ENUM_NAMES(TColorDialogOption, "cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor")
DECLARE_ENUM_NAMES(TFontDialogDevice, "fdScreen", "fdPrinter", "fdBoth")
DECLARE_ENUM_NAMES(TFontDialogOption, "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly",
                   "fdForceFontExist", "fdNoFaceSel", "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel",
                   "fdNoVectorFonts", "fdShowHelp", "fdWysiwyg", "fdLimitSize", "fdScalableOnly")
DECLARE_ENUM_NAMES(TFindOption, "frDown", "frFindNext", "frHideMatchCase", "frHideWholeWord", "frHideUpDown",
                   "frMatchCase", "frDisableMatchCase", "frDisableUpDown", "frDisableWholeWord", "frReplace",
                   "frReplaceAll", "frWholeWord", "frShowHelp")
DECLARE_ENUM_NAMES(TPrintRange, "prAllPages", "prSelection", "prPageNums")
DECLARE_ENUM_NAMES(TPrintDialogOption, "poPrintToFile", "poPageNums", "poSelection", "poWarning", "poHelp",
                   "poDisablePrintToFile")

namespace {

// Name of the window property that binds a system dialog window to its TCommonDialog. The hook
// sets it at WM_INITDIALOG and reads it for every later message. It is removed at WM_DESTROY and
// by ~TFindDialog.
const wchar_t kDialogProp[] = L"Kasomat.CommonDialog";
// The dialog whose system call is running and whose hook has not yet seen WM_INITDIALOG.
TCommonDialog* creatingDialog = nullptr;

// Flags of a set, by a table indexed by the enumeration.
template <class E, size_t N>
DWORD FlagsOf(TSet<E> set, const DWORD (&table)[N])
{
    DWORD flags = 0;
    // Bit i of the set turns on table[i], so each table below must list its flags in the
    // enumeration's order. For example, {ofHideReadOnly, ofEnableSizing} gives OFN_HIDEREADONLY |
    // OFN_ENABLESIZING.
    for (size_t i = 0; i < N; ++i)
        if (set.Contains(static_cast<E>(i)))
            flags |= table[i];
    return flags;
}

// Ordered as the TOpenOption names above. ofOldStyleDialog has no flag of its own: DoExecute gets
// the old style by leaving out OFN_EXPLORER.
const DWORD kOpenFlags[] = {OFN_READONLY,
                            OFN_OVERWRITEPROMPT,
                            OFN_HIDEREADONLY,
                            OFN_NOCHANGEDIR,
                            OFN_SHOWHELP,
                            OFN_NOVALIDATE,
                            OFN_ALLOWMULTISELECT,
                            OFN_EXTENSIONDIFFERENT,
                            OFN_PATHMUSTEXIST,
                            OFN_FILEMUSTEXIST,
                            OFN_CREATEPROMPT,
                            OFN_SHAREAWARE,
                            OFN_NOREADONLYRETURN,
                            OFN_NOTESTFILECREATE,
                            OFN_NONETWORKBUTTON,
                            OFN_NOLONGNAMES,
                            0 /* old style: no OFN_EXPLORER */,
                            OFN_NODEREFERENCELINKS,
                            OFN_ENABLEINCLUDENOTIFY,
                            OFN_ENABLESIZING};
// Ordered as the TColorDialogOption names above.
const DWORD kColorFlags[] = {CC_FULLOPEN, CC_PREVENTFULLOPEN, CC_SHOWHELP, CC_SOLIDCOLOR, CC_ANYCOLOR};
// Ordered as the TFontDialogOption names above. fdLimitSize adds CF_LIMITSIZE here even when
// Execute sets no size bounds.
const DWORD kFontFlags[] = {CF_ANSIONLY,      CF_TTONLY,     CF_EFFECTS,       CF_FIXEDPITCHONLY, CF_FORCEFONTEXIST,
                            CF_NOFACESEL,     CF_NOOEMFONTS, CF_NOSIMULATIONS, CF_NOSIZESEL,      CF_NOSTYLESEL,
                            CF_NOVECTORFONTS, CF_SHOWHELP,   CF_WYSIWYG,       CF_LIMITSIZE,      CF_SCALABLEONLY};
// Ordered as the TFindOption names; the three disable options map to the FR_NO* flags. Notified
// also indexes this table directly by TFindOption, so the order matters there too.
const DWORD kFindFlags[] = {FR_DOWN,       FR_FINDNEXT,    FR_HIDEMATCHCASE, FR_HIDEWHOLEWORD, FR_HIDEUPDOWN,
                            FR_MATCHCASE,  FR_NOMATCHCASE, FR_NOUPDOWN,      FR_NOWHOLEWORD,   FR_REPLACE,
                            FR_REPLACEALL, FR_WHOLEWORD,   FR_SHOWHELP};

std::string HexCode(DWORD code)
{
    char buf[16];
    // At least four uppercase hex digits: 12 gives "000C" and 0x3002 gives "3002". Longer codes
    // are not cut.
    std::snprintf(buf, sizeof buf, "%04lX", static_cast<unsigned long>(code));
    return buf;
}

[[noreturn]] void DialogFailed(DWORD code)
{
    // The error code goes into the user-visible text. Callers rely on [[noreturn]]: nothing after
    // a call to this runs.
    throw EInvalidOperation(ControlsText::DialogFailed(HexCode(code)));
}

// Places a system dialog over the middle of its owner (the window that opened it), inside the owner's screen;
// left alone, the system puts some of them in the screen's top-left corner, away from what the user works on.
void CenterOverOwner(HWND Dialog)
{
    // The owner may be null. The monitor is then taken from the dialog itself.
    HWND owner = GetWindow(Dialog, GW_OWNER);
    RECT d{}, o{};
    // If the dialog's rectangle cannot be read, its position is left as the system chose it.
    if (!GetWindowRect(Dialog, &d))
        return;
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (!GetMonitorInfoW(MonitorFromWindow(owner ? owner : Dialog, MONITOR_DEFAULTTONEAREST), &mi))
        return;
    // A hidden, minimized or unreadable owner gives no useful middle, so the dialog is centred on
    // the monitor's work area instead.
    if (!owner || !IsWindowVisible(owner) || IsIconic(owner) || !GetWindowRect(owner, &o))
        o = mi.rcWork;
    const int w = d.right - d.left, h = d.bottom - d.top;
    // Example: the work area spans 0..1920 and the owner 100..900, with a 400-wide dialog. Then
    // (100+900-400)/2 = 300, inside [0, 1520], so x = 300. If the dialog is wider than the work
    // area, the max() keeps the upper bound at least the lower bound, so clamp stays valid and
    // puts the dialog at the left edge.
    const int x =
        std::clamp<int>((o.left + o.right - w) / 2, mi.rcWork.left, std::max(mi.rcWork.left, mi.rcWork.right - w));
    const int y =
        std::clamp<int>((o.top + o.bottom - h) / 2, mi.rcWork.top, std::max(mi.rcWork.top, mi.rcWork.bottom - h));
    // Only the position changes: size, z-order and activation stay as the system set them.
    SetWindowPos(Dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// ---- TCommonDialog -----------------------------------------------------------------------------------------
TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

// The system call may still deliver WM_INITDIALOG after this object is gone. Clearing the pointer
// makes the hook ignore that message instead of using a freed dialog.
TCommonDialog::~TCommonDialog()
{
    if (creatingDialog == this)
        creatingDialog = nullptr;
}

// The active form is used only when its window exists and is visible. Otherwise the thread's
// active window is used, and failing that the application window, so the result is null only if
// that handle is.
HWND TCommonDialog::OwnerWindow()
{
    if (TCustomForm* f = Screen()->ActiveForm(); f && f->HandleAllocated() && IsWindowVisible(f->WindowHandle()))
        return f->WindowHandle();
    HWND active = GetActiveWindow();
    return active ? active : Application()->Handle();
}

// One hook serves every dialog kind. WM_INITDIALOG claims the object from creatingDialog, which
// the caller sets just before the system call. Every later message finds the object through the
// window property instead.
UINT_PTR CALLBACK TCommonDialog::DialogHook(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_INITDIALOG) {
        TCommonDialog* d = creatingDialog;
        // Cleared at once so that only the first WM_INITDIALOG after the call claims the object. A
        // nested dialog's hook then finds no pointer and only returns TRUE.
        creatingDialog = nullptr;
        if (!d)
            return TRUE;
        SetPropW(Wnd, kDialogProp, d);
        // When HookIsDialog is false, the hook's window is a child of the real dialog. handle_ and
        // the centring then use its parent.
        d->handle_ = d->HookIsDialog() ? Wnd : GetParent(Wnd);
        // A file dialog is laid out only later (its CDN_INITDONE, below).
        if (d->HookIsDialog())
            CenterOverOwner(Wnd);
        // Exceptions must not cross the system's callback. They go to the application's handler,
        // and the dialog carries on.
        try {
            d->DoShow();
        } catch (...) {
            Application()->HandleException(d);
        }
        return TRUE;
    }
    // Messages reaching a window without the property (none claimed it, or WM_DESTROY already
    // removed it) return 0 and are left to the system.
    auto* d = static_cast<TCommonDialog*>(GetPropW(Wnd, kDialogProp));
    if (!d)
        return 0;
    // CDN_INITDONE reaches the hook's child window once the file dialog is laid out. The parent is
    // the window to move.
    if (Msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(LParam)->code == CDN_INITDONE)
        CenterOverOwner(GetParent(Wnd));
    // The property is removed before DoClose, so messages after this point no longer reach the
    // object. handle_ is cleared last, so a find dialog's Execute opens a new window next time.
    if (Msg == WM_DESTROY) {
        RemovePropW(Wnd, kDialogProp);
        try {
            d->DoClose();
        } catch (...) {
            Application()->HandleException(d);
        }
        d->handle_ = nullptr;
        return 0;
    }
    try {
        // A true result from HookMessage returns 1, which marks the message as handled by the
        // hook.
        return d->HookMessage(Wnd, Msg, WParam, LParam) ? 1 : 0;
    } catch (...) {
        Application()->HandleException(d);
        return 0;
    }
}

template <class F>
bool TCommonDialog::RunModal(F&& Call)
{
    // Other task windows stay disabled while the system dialog runs; the list is kept to re-enable
    // exactly those. The owner is enabled again at once because the dialog does its own disabling
    // of it.
    std::vector<HWND> disabled = Application()->DisableTaskWindows(nullptr);
    HWND owner = OwnerWindow();
    if (owner)
        EnableWindow(owner, TRUE); // the dialog disables its owner itself and enables it again at the end
    // Set last, right before the call, so the WM_INITDIALOG that the call sends finds this dialog.
    creatingDialog = this;
    bool ok = false;
    // The guard runs on return and on exceptions alike. A dialog that never reached WM_INITDIALOG
    // therefore leaves no stale pointer, and the task windows always come back.
    TScopeGuard restore([&] {
        creatingDialog = nullptr;
        Application()->EnableTaskWindows(disabled);
    });
    TSystemDialogScope scope;
    ok = Call(owner);
    return ok;
}

void TCommonDialog::Publish(TPublisher<TCommonDialog>& p)
{
    p.Integer("HelpContext", &TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext, 0);
    p.Event("OnClose", &TCommonDialog::OnClose);
    p.Event("OnShow", &TCommonDialog::OnShow);
}

// ---- TOpenDialog -------------------------------------------------------------------------------------------
TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), files_(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

// An open dialog; TSaveDialog and TSavePictureDialog pass true to get the save dialog from the
// same code.
bool TOpenDialog::Execute()
{
    return DoExecute(false);
}

bool TOpenDialog::DoExecute(bool Save)
{
    // "Text|*.txt|All|*.*" becomes the system's list of zero-terminated pairs.
    std::wstring filter = Utf8ToUtf16(filter_);
    // std::wstring keeps the embedded zeros because replace works on its length, not on a
    // terminator.
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    // Two extra zeros: one ends the last pattern and the second ends the list.
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    std::wstring initialDir = Utf8ToUtf16(initialDir_);
    std::wstring title = Utf8ToUtf16(title_);
    std::wstring defExt = Utf8ToUtf16(defaultExt_);
    // The system wants the extension without its dot: ".txt" becomes "txt".
    if (!defExt.empty() && defExt[0] == L'.')
        defExt.erase(0, 1);
    const bool multi = options_.Contains(ofAllowMultiSelect);
    const bool explorer = !options_.Contains(ofOldStyleDialog);
    std::wstring name = Utf8ToUtf16(fileName_);
    // The buffer holds 65536 characters with multi-select and 4096 otherwise, but always fits the
    // preset name with its zero. A 5000-character name in single mode gives 5001.
    std::vector<wchar_t> buffer(std::max<size_t>(multi ? 65536 : 4096, name.size() + 1), L'\0');

    OPENFILENAMEW ofn{};
    DWORD error = 0;
    bool ok = false;
    // At most two tries. The second runs only after FNERR_INVALIDFILENAME with a non-empty preset
    // name, and then starts with an empty buffer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::fill(buffer.begin(), buffer.end(), L'\0');
        if (attempt == 0)
            std::copy(name.begin(), name.end(), buffer.begin());
        // Rebuilt on every try, because the system writes its results back into the structure.
        ofn = OPENFILENAMEW{};
        ofn.lStructSize = sizeof(ofn);
        // Tested on filter_, since the converted filter is never empty: it always holds at least
        // the two closing zeros.
        ofn.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
        // A negative FilterIndex is passed as 0.
        ofn.nFilterIndex = static_cast<DWORD>(std::max(filterIndex_, 0));
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = static_cast<DWORD>(buffer.size());
        ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
        ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
        ofn.lpstrDefExt = defExt.empty() ? nullptr : defExt.c_str();
        // OFN_NOCHANGEDIR is always added, whatever ofNoChangeDir says. The folder guard below
        // holds the working folder as well.
        ofn.Flags = FlagsOf(options_, kOpenFlags) | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | (explorer ? OFN_EXPLORER : 0);
        ofn.lpfnHook = reinterpret_cast<LPOFNHOOKPROC>(&TCommonDialog::DialogHook);
        {
            // The working folder is the program's: tables are found relative to it. The dialog must not move it.
            TCurrentFolderGuard keep;
            ok = RunModal([&](HWND owner) {
                ofn.hwndOwner = owner;
                return (Save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn)) != FALSE;
            });
        }
        // Zero after a failed call means the user cancelled.
        error = ok ? 0 : CommDlgExtendedError();
        // A preset name the system refuses: offer the dialog again without it.
        if (error != FNERR_INVALIDFILENAME || name.empty())
            break;
    }
    if (!ok) {
        // Only a selection larger than the buffer leads here; it gets its own message instead of
        // the numeric one.
        if (error == FNERR_BUFFERTOOSMALL)
            throw EInvalidOperation(ControlsText::TooManyFiles);
        if (error != 0)
            DialogFailed(error);
        // On cancel, FileName, Files, FilterIndex and the options keep their earlier values.
        return false;
    }

    files_->Clear();
    // The buffer was zero-filled, so after a single name `rest` points at a zero.
    const wchar_t* p = buffer.data();
    std::wstring first = p;
    const wchar_t* rest = p + first.size() + 1;
    // Explorer multi-select returns "C:\dir\0a.txt\0b.txt\0\0", giving C:\dir\a.txt and
    // C:\dir\b.txt. A single pick in multi mode returns just the full path, so `rest` is empty and
    // the last branch takes it.
    if (multi && explorer && *rest) {
        // A folder followed by names in it.
        std::wstring dir = first;
        if (!dir.empty() && dir.back() != L'\\')
            dir += L'\\';
        for (; *rest; rest += wcslen(rest) + 1)
            files_->Add(Utf16ToUtf8(dir + rest));
    } else if (multi && !explorer && first.find(L' ') != std::wstring::npos) {
        // The old-style dialog separates with spaces: "C:\dir a.txt b.txt". The folder runs up to
        // the first space, and each item lies between two spaces. Empty items from doubled spaces
        // are skipped.
        std::wstring dir = first.substr(0, first.find(L' '));
        if (!dir.empty() && dir.back() != L'\\')
            dir += L'\\';
        size_t pos = first.find(L' ');
        while (pos != std::wstring::npos) {
            size_t next = first.find(L' ', pos + 1);
            std::wstring item = first.substr(pos + 1, next == std::wstring::npos ? std::wstring::npos : next - pos - 1);
            if (!item.empty())
                files_->Add(Utf16ToUtf8(dir + item));
            pos = next;
        }
    } else {
        files_->Add(Utf16ToUtf8(first));
    }
    // FileName becomes the first selected file, or empty if nothing was parsed.
    fileName_ = files_->Count() > 0 ? files_->Strings(0) : std::string();
    filterIndex_ = static_cast<int>(ofn.nFilterIndex);
    // These two options are results, not requests. They are cleared and then set only from what
    // the system returned in Flags.
    options_.Exclude(ofReadOnly).Exclude(ofExtensionDifferent);
    if (ofn.Flags & OFN_READONLY)
        options_.Include(ofReadOnly);
    if (ofn.Flags & OFN_EXTENSIONDIFFERENT)
        options_.Include(ofExtensionDifferent);
    return true;
}

void TOpenDialog::Publish(TPublisher<TOpenDialog>& p)
{
    p.String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
    p.String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
    p.String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
    p.Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1);
    p.String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
    p.Set("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions, TOpenOptions{ofHideReadOnly, ofEnableSizing});
    p.String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

bool TSaveDialog::Execute()
{
    return DoExecute(true);
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner)
{
    // A new picture dialog starts with the graphics filter instead of an empty one.
    filter_ = GraphicFilter();
}

bool TOpenPictureDialog::IsFilterStored() const
{
    // The filter is stored only when it differs from the graphics filter set in the constructor.
    return filter_ != GraphicFilter();
}

void TOpenPictureDialog::Publish(TPublisher<TOpenPictureDialog>& p)
{
    p.String("Filter", &TOpenPictureDialog::Filter, &TOpenPictureDialog::SetFilter)
        .Stored(&TOpenPictureDialog::IsFilterStored);
}

TSavePictureDialog::TSavePictureDialog(TComponent* AOwner) : TOpenPictureDialog(AOwner) {}

bool TSavePictureDialog::Execute()
{
    return DoExecute(true);
}

// ---- TColorDialog ------------------------------------------------------------------------------------------
TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner), customColors_(std::make_unique<TStringList>())
{}

TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute()
{
    COLORREF custom[16];
    // Slots that no valid line fills are white.
    std::fill(std::begin(custom), std::end(custom), RGB(255, 255, 255));
    for (int i = 0; i < customColors_->Count(); ++i) {
        // "ColorA=RRGGBB": the letter picks the slot, the value is hexadecimal.
        const std::string line = customColors_->Strings(i);
        size_t eq = line.find('=');
        // "=" must be at index 6: five letters of "color" in any case, then one slot letter.
        if (eq != 6 || AnsiLowerCase(line.substr(0, 5)) != "color")
            continue;
        // Letters A..P, in either case, give slots 0..15. "colorc=FF0000" gives slot 2 and value
        // 0xFF0000.
        int slot = std::toupper(static_cast<unsigned char>(line[5])) - 'A';
        if (slot < 0 || slot >= 16)
            continue;
        char* end = nullptr;
        const std::string hex = line.substr(eq + 1);
        unsigned long value = std::strtoul(hex.c_str(), &end, 16);
        // Empty values, trailing junk and numbers above 0xFFFFFF leave the slot unchanged. A valid
        // number goes in unchanged as a COLORREF and is written back the same way below.
        if (hex.empty() || *end || value > 0xFFFFFF)
            continue;
        custom[slot] = static_cast<COLORREF>(value);
    }
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof(cc);
    cc.rgbResult = static_cast<COLORREF>(ColorToRGB(color_));
    cc.lpCustColors = custom;
    // CC_RGBINIT makes the dialog start on the current Color.
    cc.Flags = CC_RGBINIT | CC_ENABLEHOOK | FlagsOf(options_, kColorFlags);
    cc.lpfnHook = reinterpret_cast<LPCCHOOKPROC>(&TCommonDialog::DialogHook);
    bool ok = RunModal([&](HWND owner) {
        cc.hwndOwner = owner;
        return ChooseColorW(&cc) != FALSE;
    });
    if (!ok) {
        // Zero means the user cancelled, so Color and CustomColors are left alone.
        if (DWORD error = CommDlgExtendedError())
            DialogFailed(error);
        return false;
    }
    color_ = static_cast<TColor>(cc.rgbResult);
    // After OK the list holds exactly 16 lines, ColorA to ColorP. Lines that were invalid or
    // duplicated before are gone.
    customColors_->Clear();
    for (int i = 0; i < 16; ++i) {
        char line[32];
        // Slot 0 holding 0x0000FF is written as "ColorA=0000FF".
        std::snprintf(line, sizeof line, "Color%c=%06lX", 'A' + i, static_cast<unsigned long>(custom[i] & 0xFFFFFF));
        customColors_->Add(line);
    }
    return true;
}

void TColorDialog::Publish(TPublisher<TColorDialog>& p)
{
    p.Color("Color", &TColorDialog::Color, &TColorDialog::SetColor, clBlack);
    p.Strings("CustomColors", &TColorDialog::CustomColors);
    p.Set("Options", &TColorDialog::Options, &TColorDialog::SetOptions);
}

// ---- TFontDialog -------------------------------------------------------------------------------------------
TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), font_(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute()
{
    LOGFONTW lf{};
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from this LOGFONT. The dialog writes the
    // user's choice back into it.
    GetObjectW(font_->Handle(), sizeof lf, &lf);
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof(cf);
    cf.lpLogFont = &lf;
    cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK | FlagsOf(options_, kFontFlags);
    switch (device_) {
        case fdScreen:
            cf.Flags |= CF_SCREENFONTS;
            break;
        case fdPrinter:
            cf.Flags |= CF_PRINTERFONTS;
            break;
        case fdBoth:
            cf.Flags |= CF_BOTH;
            break;
    }
    // Printer fonts can be listed only through the printer's device context.
    if (device_ != fdScreen)
        cf.hDC = Printer()->Handle();
    // Either bound turns on the size limit. A missing maximum becomes 0x7FFF, so min 8 and max 0
    // allow 8..32767.
    if (minFontSize_ > 0 || maxFontSize_ > 0) {
        cf.Flags |= CF_LIMITSIZE;
        cf.nSizeMin = minFontSize_;
        cf.nSizeMax = maxFontSize_ > 0 ? maxFontSize_ : 0x7FFF;
    }
    cf.rgbColors = static_cast<COLORREF>(ColorToRGB(font_->Color()));
    cf.lpfnHook = reinterpret_cast<LPCFHOOKPROC>(&TCommonDialog::DialogHook);
    bool ok = RunModal([&](HWND owner) {
        cf.hwndOwner = owner;
        return ChooseFontW(&cf) != FALSE;
    });
    if (!ok) {
        if (DWORD error = CommDlgExtendedError())
            DialogFailed(error);
        return false;
    }
    // The new font is built from the LOGFONT that the dialog filled in, and font_ takes over the
    // handle.
    HFONT chosen = CreateFontIndirectW(&lf);
    if (!chosen)
        throw EOutOfResources(ControlsText::CannotCreateFont);
    font_->SetHandle(chosen);
    // The colour is read back only when CF_EFFECTS was set, which happens only with the fdEffects
    // option.
    if (cf.Flags & CF_EFFECTS)
        font_->SetColor(static_cast<TColor>(cf.rgbColors));
    return true;
}

void TFontDialog::Publish(TPublisher<TFontDialog>& p)
{
    p.Object("Font", &TFontDialog::Font);
    p.Enum("Device", &TFontDialog::Device, &TFontDialog::SetDevice, fdScreen);
    p.Integer("MinFontSize", &TFontDialog::MinFontSize, &TFontDialog::SetMinFontSize, 0);
    p.Integer("MaxFontSize", &TFontDialog::MaxFontSize, &TFontDialog::SetMaxFontSize, 0);
    p.Set("Options", &TFontDialog::Options, &TFontDialog::SetOptions, TFontDialogOptions{fdEffects});
}

// ---- TFindDialog -------------------------------------------------------------------------------------------
TFindDialog::TFindDialog(TComponent* AOwner) : TCommonDialog(AOwner), findBuf_(1024, L'\0'), replaceBuf_(1024, L'\0') {}

TFindDialog::~TFindDialog()
{
    // The property goes before DestroyWindow, so the hook's WM_DESTROY finds no object and runs no
    // DoClose. The receiver window is freed after the dialog that reported to it.
    if (handle_) {
        // Going away with the dialog open: close it without events into a half-destroyed owner.
        RemovePropW(handle_, kDialogProp);
        if (Application()->DialogHandle() == handle_)
            Application()->SetDialogHandle(nullptr);
        DestroyWindow(handle_);
        handle_ = nullptr;
    }
    if (redirector_)
        DeallocateHWnd(redirector_);
}

void TFindDialog::SetFindText(const std::string& Value)
{
    findText_ = Value;
    // An open dialog's Find edit box is updated at once.
    if (handle_)
        SetDlgItemTextW(handle_, edt1, Utf8ToUtf16(Value).c_str());
}

bool TFindDialog::Execute()
{
    // The dialog is modeless: a second Execute brings the open window forward and returns true
    // without opening another.
    if (handle_) {
        SetForegroundWindow(handle_);
        return true;
    }
    return OpenDialogWindow(false);
}

bool TFindDialog::OpenDialogWindow(bool Replace)
{
    // Registered once, on the first open.
    static const UINT findMessage = RegisterWindowMessageW(FINDMSGSTRINGW);
    // Created once and kept for later opens. fr_.hwndOwner points here, so the dialog's reports
    // arrive as findMessage and go to Notified; other messages get the default handling.
    if (!redirector_)
        redirector_ = AllocateHWnd([this](TMessage& m) {
            if (m.Msg == findMessage) {
                Notified();
                m.Result = 0;
                return;
            }
            DefaultUtilityHandler(redirector_, m);
        });
    const HWND owner = OwnerWindow();

    // At most size-1 characters are copied, so the zero stays. With 1024-wide buffers, text past
    // 1023 UTF-16 units is cut.
    auto fill = [](std::vector<wchar_t>& buf, const std::string& text) {
        std::wstring w = Utf8ToUtf16(text);
        std::fill(buf.begin(), buf.end(), L'\0');
        std::copy_n(w.begin(), std::min(w.size(), buf.size() - 1), buf.begin());
    };
    fill(findBuf_, findText_);
    fill(replaceBuf_, replaceText_);
    // fr_ and both buffers are members because the modeless window keeps using them after this
    // returns, until it closes.
    fr_ = FINDREPLACEW{};
    fr_.lStructSize = sizeof(fr_);
    fr_.hwndOwner = redirector_;
    fr_.Flags = FlagsOf(options_, kFindFlags) | FR_ENABLEHOOK;
    fr_.lpstrFindWhat = findBuf_.data();
    fr_.wFindWhatLen = static_cast<WORD>(findBuf_.size());
    fr_.lpstrReplaceWith = replaceBuf_.data();
    fr_.wReplaceWithLen = static_cast<WORD>(replaceBuf_.size());
    fr_.lpfnHook = reinterpret_cast<LPFRHOOKPROC>(&TCommonDialog::DialogHook);
    // Set and cleared around the call, not through RunModal. The call creates the window, and
    // sends its WM_INITDIALOG, before it returns.
    creatingDialog = this;
    HWND wnd = Replace ? ReplaceTextW(&fr_) : FindTextW(&fr_);
    creatingDialog = nullptr;
    // A null window with error 0 returns false without raising anything.
    if (!wnd) {
        if (DWORD error = CommDlgExtendedError())
            DialogFailed(error);
        return false;
    }
    // Reports still go to the hidden receiver; the window belongs to the active form, so it stays above it
    // and goes with it.
    if (owner && owner != Application()->Handle())
        SetWindowLongPtrW(wnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    handle_ = wnd;
    Application()->SetDialogHandle(wnd);
    return true;
}

void TFindDialog::CloseDialog()
{
    // Acts as a click on Cancel. The hook's WM_DESTROY then runs DoClose as for a user close.
    if (handle_)
        SendMessageW(handle_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(handle_, IDCANCEL)));
}

void TFindDialog::Notified()
{
    // The dialog has written its Flags and both texts into fr_ and the buffers before this report.
    const DWORD flags = fr_.Flags;
    findText_ = Utf16ToUtf8(findBuf_.data());
    replaceText_ = Utf16ToUtf8(replaceBuf_.data());
    // Only these six options are results; the rest keep their values. Flags FR_FINDNEXT | FR_DOWN
    // give frFindNext and frDown, and clear the other four.
    for (TFindOption o : {frDown, frFindNext, frMatchCase, frWholeWord, frReplace, frReplaceAll}) {
        options_.Exclude(o);
        if (flags & kFindFlags[o])
            options_.Include(o);
    }
    // The FR_DIALOGTERM report runs neither Find nor Replace.
    if (flags & FR_DIALOGTERM)
        return; // the hook reports the close when the window goes
    try {
        // A find-next request wins over replace flags. Exceptions from the handlers go to the
        // application's handler, not back into the system.
        if (flags & FR_FINDNEXT)
            Find();
        else if (flags & (FR_REPLACE | FR_REPLACEALL))
            Replace();
    } catch (...) {
        Application()->HandleException(this);
    }
}

bool TFindDialog::HookMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM)
{
    // Keeps the application's dialog handle on this window while it is active, and clears it only
    // if it still points here.
    if (Msg == WM_ACTIVATE) {
        if (LOWORD(WParam) != WA_INACTIVE)
            Application()->SetDialogHandle(Wnd);
        else if (Application()->DialogHandle() == Wnd)
            Application()->SetDialogHandle(nullptr);
    }
    // False leaves every message to the system's default processing.
    return false;
}

void TFindDialog::DoClose()
{
    // Cleared only if it still names this window, so another dialog's registration survives.
    if (Application()->DialogHandle() == handle_)
        Application()->SetDialogHandle(nullptr);
    TCommonDialog::DoClose();
}

void TFindDialog::Publish(TPublisher<TFindDialog>& p)
{
    p.String("FindText", &TFindDialog::FindText, &TFindDialog::SetFindText);
    p.Set("Options", &TFindDialog::Options, &TFindDialog::SetOptions, TFindOptions{frDown});
    p.Event("OnFind", &TFindDialog::OnFind);
}

TReplaceDialog::TReplaceDialog(TComponent* AOwner) : TFindDialog(AOwner) {}

void TReplaceDialog::SetReplaceText(const std::string& Value)
{
    replaceText_ = Value;
    // An open dialog's Replace edit box is updated at once.
    if (handle_)
        SetDlgItemTextW(handle_, edt2, Utf8ToUtf16(Value).c_str());
}

bool TReplaceDialog::Execute()
{
    // Like TFindDialog::Execute, but a new window opens as the replace dialog.
    if (handle_) {
        SetForegroundWindow(handle_);
        return true;
    }
    return OpenDialogWindow(true);
}

void TReplaceDialog::Publish(TPublisher<TReplaceDialog>& p)
{
    p.String("ReplaceText", &TReplaceDialog::ReplaceText, &TReplaceDialog::SetReplaceText);
    p.Event("OnReplace", &TReplaceDialog::OnReplace);
}

// ---- Print dialogs -----------------------------------------------------------------------------------------
namespace {

// Runs PrintDlg on the printer object's settings; on OK the printer takes the user's choice.
template <class Run>
bool RunPrintDialog(PRINTDLGW& pd, Run&& run)
{
    // The guard below frees these handles, including any PrintDlg replaced them with.
    // SetDialogSettings runs inside the guard's scope, while they are still valid.
    Printer()->GetDialogSettings(pd.hDevMode, pd.hDevNames); // EPrinter when there is no printer
    bool ok = false;
    {
        TScopeGuard freeSettings([&] {
            if (pd.hDevMode)
                GlobalFree(pd.hDevMode);
            if (pd.hDevNames)
                GlobalFree(pd.hDevNames);
        });
        ok = run();
        if (ok)
            Printer()->SetDialogSettings(pd.hDevMode, pd.hDevNames);
    }
    // A missing or default-less printer gets the user-visible printer text. Any other non-zero
    // code gets the numeric dialog error, and zero means cancel.
    if (!ok) {
        DWORD error = CommDlgExtendedError();
        if (error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES)
            throw EPrinter(ControlsText::NoPrinter);
        if (error)
            DialogFailed(error);
    }
    return ok;
}

} // namespace

TPrintDialog::TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

bool TPrintDialog::Execute()
{
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.Flags = PD_ENABLEPRINTHOOK;
    if (collate_)
        pd.Flags |= PD_COLLATE;
    // Options left out hide or disable their part of the dialog: no print-to-file box, no page
    // numbers, no selection, no warning.
    if (!options_.Contains(poPrintToFile))
        pd.Flags |= PD_HIDEPRINTTOFILE;
    if (!options_.Contains(poPageNums))
        pd.Flags |= PD_NOPAGENUMS;
    if (!options_.Contains(poSelection))
        pd.Flags |= PD_NOSELECTION;
    if (!options_.Contains(poWarning))
        pd.Flags |= PD_NOWARNING;
    if (options_.Contains(poHelp))
        pd.Flags |= PD_SHOWHELP;
    if (options_.Contains(poDisablePrintToFile))
        pd.Flags |= PD_DISABLEPRINTTOFILE;
    if (printToFile_)
        pd.Flags |= PD_PRINTTOFILE;
    if (printRange_ == prSelection)
        pd.Flags |= PD_SELECTION;
    if (printRange_ == prPageNums)
        pd.Flags |= PD_PAGENUMS;
    // Values are kept in the WORD range the structure takes: -3 gives 0 and 70000 gives 65535.
    auto clampPage = [](int v) { return static_cast<WORD>(std::clamp(v, 0, 0xFFFF)); };
    pd.nFromPage = clampPage(fromPage_);
    pd.nToPage = clampPage(toPage_);
    // Reversed bounds are swapped: MinPage 10 and MaxPage 2 give the range 2..10.
    pd.nMinPage = clampPage(std::min(minPage_, maxPage_));
    pd.nMaxPage = clampPage(std::max(minPage_, maxPage_));
    // Copies below 1 start the dialog at 1.
    pd.nCopies = clampPage(std::max(copies_, 1));
    pd.lpfnPrintHook = reinterpret_cast<LPPRINTHOOKPROC>(&TCommonDialog::DialogHook);
    bool ok = RunPrintDialog(pd, [&] {
        return RunModal([&](HWND owner) {
            pd.hwndOwner = owner;
            return PrintDlgW(&pd) != FALSE;
        });
    });
    if (!ok)
        return false;
    collate_ = (pd.Flags & PD_COLLATE) != 0;
    printToFile_ = (pd.Flags & PD_PRINTTOFILE) != 0;
    // Selection wins over page numbers if both flags come back.
    printRange_ = (pd.Flags & PD_SELECTION) ? prSelection : (pd.Flags & PD_PAGENUMS) ? prPageNums : prAllPages;
    fromPage_ = pd.nFromPage;
    toPage_ = pd.nToPage;
    // Copies are read from the printer after it took the dialog's settings, not from pd.nCopies.
    copies_ = Printer()->Copies();
    return true;
}

void TPrintDialog::Publish(TPublisher<TPrintDialog>& p)
{
    p.Boolean("Collate", &TPrintDialog::Collate, &TPrintDialog::SetCollate, false);
    p.Integer("Copies", &TPrintDialog::Copies, &TPrintDialog::SetCopies, 0);
    p.Integer("FromPage", &TPrintDialog::FromPage, &TPrintDialog::SetFromPage, 0);
    p.Integer("MinPage", &TPrintDialog::MinPage, &TPrintDialog::SetMinPage, 0);
    p.Integer("MaxPage", &TPrintDialog::MaxPage, &TPrintDialog::SetMaxPage, 0);
    p.Set("Options", &TPrintDialog::Options, &TPrintDialog::SetOptions);
    p.Enum("PrintRange", &TPrintDialog::PrintRange, &TPrintDialog::SetPrintRange, prAllPages);
    p.Boolean("PrintToFile", &TPrintDialog::PrintToFile, &TPrintDialog::SetPrintToFile, false);
    p.Integer("ToPage", &TPrintDialog::ToPage, &TPrintDialog::SetToPage, 0);
}

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

// Only the printer object takes the user's choice; the dialog itself keeps no fields. The result
// is that of RunPrintDialog.
bool TPrinterSetupDialog::Execute()
{
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.Flags = PD_PRINTSETUP | PD_ENABLESETUPHOOK;
    pd.lpfnSetupHook = reinterpret_cast<LPSETUPHOOKPROC>(&TCommonDialog::DialogHook);
    return RunPrintDialog(pd, [&] {
        return RunModal([&](HWND owner) {
            pd.hwndOwner = owner;
            return PrintDlgW(&pd) != FALSE;
        });
    });
}
