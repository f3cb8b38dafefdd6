// The progress window of a report's print job.
#include "platform/report/report_progress.h"

#include "platform/controls/application.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/report/report_texts.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

IMPLEMENT_CLASS(TReportPrintProgress)

TReportPrintProgress::TReportPrintProgress(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the window's form data names, linked in with it.
    RegisterClasses({TLabel::StaticClass(), TProgressBar::StaticClass(), TButton::StaticClass()});
}

void TReportPrintProgress::Publish(TPublisher<TReportPrintProgress>& p)
{
    p.Method("CancelClick", &TReportPrintProgress::CancelClick);
    p.Method("FormCloseQuery", &TReportPrintProgress::FormCloseQuery);
}

void TReportPrintProgress::AfterConstruction()
{
    TForm::AfterConstruction();
    PageLabel = dynamic_cast<TLabel*>(FindComponent("PageLabel"));
    Bar = dynamic_cast<TProgressBar*>(FindComponent("Bar"));
    if (!PageLabel || !Bar || !FindComponent("CancelButton"))
        throw EComponentError("TReportPrintProgress: broken form data");
}

void TReportPrintProgress::Start(int PageCount)
{
    count_ = PageCount;
    cancelled_ = false;
    Bar->SetMin(0);
    Bar->SetMax(std::max(1, PageCount));
    Bar->SetPosition(0);
    Show();
    // As a modal window: a second "Tisk" or closing the preview cannot reach the job under way.
    disabled_ = Application()->DisableTaskWindows(this);
    running_ = true;
    Update();
}

bool TReportPrintProgress::Page(int Number)
{
    PageLabel->SetCaption(Format(report_texts::kPrintingPage, Number, count_));
    Bar->SetPosition(Number);
    Application()->ProcessMessages();
    return !cancelled_;
}

void TReportPrintProgress::Finish()
{
    if (!running_)
        return;
    running_ = false;
    Hide();
    Application()->EnableTaskWindows(disabled_);
    disabled_.clear();
}

void TReportPrintProgress::CancelClick(TObject*)
{
    cancelled_ = true;
}

void TReportPrintProgress::FormCloseQuery(TObject*, bool& CanClose)
{
    if (running_) {
        cancelled_ = true;
        CanClose = false; // Finish hides it once the job is thrown away
    }
}
