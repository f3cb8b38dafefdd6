// TReportPrintProgress: the window a report's print job shows while its pages go to the printer ("Tisk strany
// 3 z 600") with "Zrušit", which throws the job away.
#pragma once

#include "platform/controls/forms.h"

#include <vector>

class TButton;
class TLabel;
class TProgressBar;

class TReportPrintProgress : public TForm {
    DECLARE_CLASS(TReportPrintProgress, TForm)
public:
    explicit TReportPrintProgress(TComponent* AOwner);
    static void Publish(TPublisher<TReportPrintProgress>& p);
    void AfterConstruction() override;

    // Shows the window; the program's other windows take no input until Finish.
    void Start(int PageCount);
    // Page Number (1-based) goes to the printer now: shows it and lets the waiting messages through (the
    // user's click on "Zrušit" among them). False once the user has cancelled.
    bool Page(int Number);
    // Hides the window and gives the other windows their input back.
    void Finish();
    bool Cancelled() const { return cancelled_; }

    void CancelClick(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose); // closing the window cancels the job

private:
    TLabel* PageLabel = nullptr;
    TProgressBar* Bar = nullptr;
    int count_ = 0;
    bool cancelled_ = false;
    bool running_ = false;
    std::vector<HWND> disabled_;
};
