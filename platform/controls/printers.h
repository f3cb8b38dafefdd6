// TPrinter: the Windows print system behind one object (Printer()): the printers installed, the chosen one
// with its page settings, and a print job whose pages are drawn on Canvas.
#pragma once

#include "platform/classes/object.h"
#include "platform/classes/string_list.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/winapi.h"

#include <memory>
#include <string>
#include <vector>

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter : public TObject {
    DECLARE_CLASS(TPrinter, TObject)
public:
    TPrinter();
    ~TPrinter() override;

    // The print job: BeginDoc starts it on page 1, NewPage ends a page and starts the next, EndDoc sends it,
    // Abort throws it away. Each raises EPrinter when the job is not in the state it needs.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    int PageNumber() const { return pageNumber_; }

    // The page being printed; outside a job it measures for the chosen printer.
    TCanvas* Canvas();
    HDC Handle();

    // The installed printers by name; PrinterIndex -1 stands for the system's default printer.
    TStrings* Printers();
    int PrinterIndex();
    void SetPrinterIndex(int Value);
    // Refreshes the list (after printers were added or removed).
    void Refresh();

    TPrinterOrientation Orientation();
    void SetOrientation(TPrinterOrientation Value);
    int Copies();
    void SetCopies(int Value);
    // The printable area in device pixels.
    int PageWidth();
    int PageHeight();
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value) { title_ = Value; }

    // Settings as the print dialogs exchange them: global DEVMODE and DEVNAMES blocks for the chosen printer
    // (the caller frees them), and the printer and settings the user chose.
    void GetDialogSettings(HGLOBAL& DevMode, HGLOBAL& DevNames);
    void SetDialogSettings(HGLOBAL DevMode, HGLOBAL DevNames);

private:
    void NeedPrinters();
    void CheckPrinting(bool Value);
    // Loads the chosen printer's default settings when none are held yet.
    void NeedDevMode();
    DEVMODEW* DevMode();
    std::wstring DeviceName();
    void FreeDC();
    HDC InfoDC();

    std::unique_ptr<TStringList> printers_;
    bool listed_ = false;
    int index_ = -1;
    std::vector<BYTE> devMode_; // DEVMODEW with the driver's private data after it
    std::string title_;
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;
    HDC dc_ = nullptr; // the job's DC, or an information context outside a job
    bool dcIsJob_ = false;
    std::string jobPrinter_; // the printer of the job under way, for its messages
    std::unique_ptr<TCanvas> canvas_;
};

// The program's printer object, made on first use.
TPrinter* Printer();
