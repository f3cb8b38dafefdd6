// TPrinter over the Windows print system: EnumPrinters, DocumentProperties, CreateDC and the job calls.
#include "platform/controls/printers.h"

#include "platform/controls/controls_texts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

#include <winspool.h>

#include <algorithm>
#include <cstring>

// Puts one printer object over the Windows spooler. The printer list is enumerated lazily, and the
// chosen printer's DEVMODE is loaded on first need and edited in place. A single DC serves as an
// information context for measuring, or as the job's DC between BeginDoc and EndDoc or Abort. A
// change of printer or settings frees that DC so the next one is made from the current DEVMODE.
// The canvas is detached before any DC is deleted.
IMPLEMENT_CLASS(TPrinter)

namespace {

std::wstring DefaultPrinterName()
{
    // The first call reports the size in characters, terminator included; the name is then cut at
    // its first null.
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0)
        return {};
    std::wstring name(size, L'\0');
    if (!GetDefaultPrinterW(name.data(), &size))
        return {};
    name.resize(wcslen(name.c_str()));
    return name;
}

} // namespace

TPrinter::TPrinter() : printers_(std::make_unique<TStringList>()) {}

TPrinter::~TPrinter()
{
    // A job still under way is aborted, and the canvas is detached before its DC goes.
    if (printing_ && dc_)
        AbortDoc(dc_);
    if (canvas_)
        canvas_->SetHandle(nullptr);
    if (dc_)
        DeleteDC(dc_);
}

void TPrinter::Refresh()
{
    const std::string chosen = index_ >= 0 && index_ < printers_->Count() ? printers_->Strings(index_) : std::string();
    printers_->Clear();
    listed_ = true;
    // Runs on every way out of Refresh, early returns included. The old choice is looked up by
    // name and becomes -1, the default printer, when it is gone. Settings and DC are dropped only
    // when the index moved and no job is using them.
    struct Reselect {
        TPrinter* p;
        const std::string& chosen;
        // The chosen printer keeps its place by name; a printer that went gives way to the default one.
        ~Reselect()
        {
            if (p->index_ < 0)
                return;
            int found = p->printers_->IndexOf(chosen);
            if (found != p->index_ && !p->printing_) {
                p->devMode_.clear();
                p->FreeDC();
            }
            p->index_ = found;
        }
    } reselect{this, chosen};
    DWORD needed = 0, count = 0;
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    // Level 4 gives names only; this first call just asks for the buffer size.
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0)
        return;
    std::vector<BYTE> buf(needed);
    if (!EnumPrintersW(flags, nullptr, 4, buf.data(), needed, &needed, &count))
        return;
    auto* info = reinterpret_cast<PRINTER_INFO_4W*>(buf.data());
    for (DWORD i = 0; i < count; ++i)
        if (info[i].pPrinterName)
            printers_->Add(Utf16ToUtf8(info[i].pPrinterName));
}

TStrings* TPrinter::Printers()
{
    if (!listed_)
        Refresh();
    return printers_.get();
}

void TPrinter::NeedPrinters()
{
    if (Printers()->Count() == 0)
        throw EPrinter(ControlsText::NoPrinter);
}

int TPrinter::PrinterIndex()
{
    // -1 is resolved without being stored: to the default printer's place in the list, else 0.
    // With no printers it stays -1.
    if (index_ >= 0 || Printers()->Count() == 0)
        return index_;
    const std::string def = Utf16ToUtf8(DefaultPrinterName());
    int found = printers_->IndexOf(def);
    return found >= 0 ? found : 0;
}

void TPrinter::SetPrinterIndex(int Value)
{
    CheckPrinting(false);
    NeedPrinters();
    // -1 is accepted and selects the default printer.
    if (Value < -1 || Value >= printers_->Count())
        throw EPrinter(ControlsText::BadPrinterIndex);
    if (Value == index_)
        return;
    index_ = Value;
    devMode_.clear();
    FreeDC();
}

std::wstring TPrinter::DeviceName()
{
    NeedPrinters();
    return Utf8ToUtf16(printers_->Strings(PrinterIndex()));
}

void TPrinter::NeedDevMode()
{
    if (!devMode_.empty())
        return;
    std::wstring name = DeviceName();
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr))
        throw EPrinter(ControlsText::CannotOpenPrinter(Utf16ToUtf8(name)));
    // The first call gives the size with the driver's data; the second fills it, and a failed fill
    // falls back to the plain record.
    LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    if (size > 0) {
        devMode_.assign(static_cast<size_t>(size), 0);
        if (DocumentPropertiesW(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(devMode_.data()), nullptr,
                                DM_OUT_BUFFER) < 0)
            devMode_.clear();
    }
    ClosePrinter(printer);
    if (devMode_.empty()) {
        // A driver that gives no settings: a plain record that asks for nothing.
        devMode_.assign(sizeof(DEVMODEW), 0);
        auto* dm = reinterpret_cast<DEVMODEW*>(devMode_.data());
        dm->dmSize = sizeof(DEVMODEW);
        dm->dmSpecVersion = DM_SPECVERSION;
        // The record is zero-filled, so copying at most CCHDEVICENAME-1 characters leaves a
        // terminator.
        wcsncpy(dm->dmDeviceName, name.c_str(), CCHDEVICENAME - 1);
    }
}

DEVMODEW* TPrinter::DevMode()
{
    NeedDevMode();
    return reinterpret_cast<DEVMODEW*>(devMode_.data());
}

void TPrinter::FreeDC()
{
    if (canvas_)
        canvas_->SetHandle(nullptr);
    if (dc_)
        DeleteDC(dc_);
    dc_ = nullptr;
    dcIsJob_ = false;
}

HDC TPrinter::InfoDC()
{
    if (!dc_) {
        std::wstring name = DeviceName();
        // An information context answers GetDeviceCaps and text measuring for the current settings
        // without producing output.
        dc_ = CreateICW(nullptr, name.c_str(), nullptr, DevMode());
        if (!dc_)
            throw EPrinter(ControlsText::CannotUsePrinter(Utf16ToUtf8(name)));
        dcIsJob_ = false;
    }
    return dc_;
}

HDC TPrinter::Handle()
{
    return printing_ ? dc_ : InfoDC();
}

TCanvas* TPrinter::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>();
    HDC dc = Handle();
    // The canvas is rebound only when the DC changed, as after FreeDC or when a job's DC replaces
    // the information context.
    if (canvas_->HandleAllocated() ? canvas_->Handle() != dc : true)
        canvas_->SetHandle(dc);
    return canvas_.get();
}

void TPrinter::CheckPrinting(bool Value)
{
    if (printing_ != Value)
        throw EPrinter(Value ? ControlsText::NotPrinting : ControlsText::Printing);
}

TPrinterOrientation TPrinter::Orientation()
{
    DEVMODEW* dm = DevMode();
    return (dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation Value)
{
    CheckPrinting(false);
    DEVMODEW* dm = DevMode();
    dm->dmFields |= DM_ORIENTATION;
    dm->dmOrientation = Value == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // The next Handle builds a DC with the new orientation.
    FreeDC();
}

int TPrinter::Copies()
{
    DEVMODEW* dm = DevMode();
    return (dm->dmFields & DM_COPIES) && dm->dmCopies > 0 ? dm->dmCopies : 1;
}

void TPrinter::SetCopies(int Value)
{
    CheckPrinting(false);
    // dmCopies is a short, hence the upper limit.
    if (Value < 1 || Value > SHRT_MAX)
        throw EPrinter(ControlsText::BadCopies(Value));
    DEVMODEW* dm = DevMode();
    dm->dmFields |= DM_COPIES;
    dm->dmCopies = static_cast<short>(Value);
    FreeDC();
}

int TPrinter::PageWidth()
{
    return GetDeviceCaps(Handle(), HORZRES);
}

int TPrinter::PageHeight()
{
    return GetDeviceCaps(Handle(), VERTRES);
}

void TPrinter::BeginDoc()
{
    CheckPrinting(false);
    std::wstring name = DeviceName();
    // The information context goes first so dc_ holds one DC. The job state is set only after
    // StartDoc and StartPage succeed, and each failure deletes the new DC.
    FreeDC();
    HDC dc = CreateDCW(nullptr, name.c_str(), nullptr, DevMode());
    if (!dc)
        throw EPrinter(ControlsText::CannotUsePrinter(Utf16ToUtf8(name)));
    std::wstring title = Utf8ToUtf16(title_);
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = title.c_str();
    if (StartDocW(dc, &info) <= 0) {
        DeleteDC(dc);
        throw EPrinter(ControlsText::CannotStartPrinting);
    }
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        DeleteDC(dc);
        throw EPrinter(ControlsText::CannotStartPrinting);
    }
    dc_ = dc;
    dcIsJob_ = true;
    jobPrinter_ = Utf16ToUtf8(name);
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
    if (canvas_)
        canvas_->SetHandle(dc_);
}

void TPrinter::NewPage()
{
    CheckPrinting(true);
    // A failed page ends the whole job through Abort before the error is raised.
    if (EndPage(dc_) <= 0 || StartPage(dc_) <= 0) {
        Abort();
        throw EPrinter(ControlsText::CannotSendPage);
    }
    ++pageNumber_;
    if (canvas_)
        canvas_->SetHandle(dc_); // a new page starts with the DC's defaults again
}

void TPrinter::EndDoc()
{
    CheckPrinting(true);
    // The state is reset before raising, so a failed EndDoc leaves the object ready for a new job,
    // with Aborted true.
    bool ok = EndPage(dc_) > 0;
    ok = ok && ::EndDoc(dc_) > 0;
    if (!ok)
        AbortDoc(dc_);
    printing_ = false;
    aborted_ = !ok;
    pageNumber_ = 0;
    FreeDC();
    if (!ok)
        throw EPrinter(ControlsText::DocumentNotPrinted(jobPrinter_));
}

void TPrinter::Abort()
{
    CheckPrinting(true);
    AbortDoc(dc_);
    printing_ = false;
    aborted_ = true;
    pageNumber_ = 0;
    FreeDC();
}

void TPrinter::GetDialogSettings(HGLOBAL& DevModeBlock, HGLOBAL& DevNamesBlock)
{
    DevModeBlock = DevNamesBlock = nullptr;
    std::wstring name = DeviceName();
    NeedDevMode();
    DevModeBlock = GlobalAlloc(GMEM_MOVEABLE, devMode_.size());
    if (DevModeBlock) {
        std::memcpy(GlobalLock(DevModeBlock), devMode_.data(), devMode_.size());
        GlobalUnlock(DevModeBlock);
    }
    // DEVNAMES: offsets in characters to driver, device and port, each zero-terminated.
    const size_t head = (sizeof(DEVNAMES) + sizeof(wchar_t) - 1) / sizeof(wchar_t);
    // For an 8-byte DEVNAMES and a 2-character device name: head = 4 and chars = 4+1+2+1+1 = 9.
    // The driver offset 4 holds an empty string, the device starts at 5 and the output offset 8 is
    // empty. GMEM_ZEROINIT supplies every terminator.
    const size_t chars = head + 1 + name.size() + 1 + 1;
    DevNamesBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, chars * sizeof(wchar_t));
    if (DevNamesBlock) {
        auto* names = static_cast<DEVNAMES*>(GlobalLock(DevNamesBlock));
        auto* text = reinterpret_cast<wchar_t*>(names);
        names->wDriverOffset = static_cast<WORD>(head);
        names->wDeviceOffset = static_cast<WORD>(head + 1);
        names->wOutputOffset = static_cast<WORD>(head + 1 + name.size() + 1);
        std::wcscpy(text + names->wDeviceOffset, name.c_str());
        GlobalUnlock(DevNamesBlock);
    }
}

void TPrinter::SetDialogSettings(HGLOBAL DevModeBlock, HGLOBAL DevNamesBlock)
{
    CheckPrinting(false);
    std::string device;
    if (DevNamesBlock) {
        auto* names = static_cast<DEVNAMES*>(GlobalLock(DevNamesBlock));
        if (names) {
            device = Utf16ToUtf8(reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset);
            GlobalUnlock(DevNamesBlock);
        }
    }
    // A name missing from the list triggers one Refresh; still missing, the choice stays as it
    // was. A new printer drops the old settings, which the block below then replaces.
    if (!device.empty()) {
        int found = Printers()->IndexOf(device);
        if (found < 0) {
            Refresh();
            found = printers_->IndexOf(device);
        }
        if (found >= 0 && found != index_) {
            index_ = found;
            devMode_.clear();
        }
    }
    if (DevModeBlock) {
        auto* dm = static_cast<const DEVMODEW*>(GlobalLock(DevModeBlock));
        if (dm) {
            // The header plus the driver's private data, capped at the block's real size.
            size_t size = static_cast<size_t>(dm->dmSize) + dm->dmDriverExtra;
            size = std::min<size_t>(size, GlobalSize(DevModeBlock));
            devMode_.assign(reinterpret_cast<const BYTE*>(dm), reinterpret_cast<const BYTE*>(dm) + size);
            GlobalUnlock(DevModeBlock);
        }
    }
    FreeDC();
}

TPrinter* Printer()
{
    // Made on the first call and destroyed at program exit.
    static TPrinter printer;
    return &printer;
}
