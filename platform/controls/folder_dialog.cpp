// TFolderDialog over the system's file dialog in its folder-picking mode.
#include "platform/controls/folder_dialog.h"

#include <shobjidl.h>

#include "platform/controls/application.h"
#include "platform/controls/controls_texts.h"
#include "platform/controls/testing.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

namespace {

// Holds one COM interface pointer and releases it when the holder leaves scope, so each early
// throw from Execute still drops what it had obtained.
template <class T>
struct TComPtr {
    T* P = nullptr;
    ~TComPtr()
    {
        if (P)
            P->Release();
    }
    T* operator->() const { return P; }
};

// Turns a failing HRESULT into EInvalidOperation whose text carries the code as eight hex digits,
// e.g. 0x80004005 gives "80004005".
[[noreturn]] void Failed(HRESULT hr)
{
    throw EInvalidOperation(ControlsText::DialogFailed(IntToHex(static_cast<uint32_t>(hr), 8)));
}

} // namespace

TFolderDialog::TFolderDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

bool TFolderDialog::Execute()
{
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Uninitialises COM only when this thread's call succeeded. The holders below are declared
    // after this guard, so they release their interfaces before CoUninitialize runs.
    TScopeGuard uninit([init] {
        if (SUCCEEDED(init))
            CoUninitialize();
    });
    TComPtr<IFileOpenDialog> dialog;
    HRESULT hr = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                  reinterpret_cast<void**>(&dialog.P));
    if (FAILED(hr))
        Failed(hr);
    DWORD options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
    if (!title_.empty())
        dialog->SetTitle(Utf8ToUtf16(title_).c_str());
    // A start folder that does not exist, or whose path the shell cannot parse, is left out and
    // the dialog opens where it chooses.
    if (!directory_.empty() && DirectoryExists(directory_)) {
        TComPtr<IShellItem> folder;
        if (SUCCEEDED(SHCreateItemFromParsingName(Utf8ToUtf16(directory_).c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(&folder.P))))
            dialog->SetFolder(folder.P);
    }

    // The guard below enables these windows again even when Show throws.
    std::vector<HWND> disabled = Application()->DisableTaskWindows(nullptr);
    HWND owner = OwnerWindow();
    if (owner)
        EnableWindow(owner, TRUE); // the dialog disables its owner itself and enables it again at the end
    {
        TScopeGuard restore([&] { Application()->EnableTaskWindows(disabled); });
        TSystemDialogScope scope;
        DoShow();
        hr = dialog->Show(owner);
        DoClose();
    }
    // Cancelling returns false without raising, and leaves Directory as it was.
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return false;
    if (FAILED(hr))
        Failed(hr);
    TComPtr<IShellItem> result;
    if (FAILED(hr = dialog->GetResult(&result.P)))
        Failed(hr);
    // The shell allocates this string; it is converted and then freed with CoTaskMemFree.
    PWSTR path = nullptr;
    if (FAILED(hr = result->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        Failed(hr);
    directory_ = Utf16ToUtf8(path);
    CoTaskMemFree(path);
    return true;
}

IMPLEMENT_CLASS(TFolderDialog)
