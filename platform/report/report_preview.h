// TReportPreview: a control that shows the laid-out pages of a report one under another at a zoom, scrolled
// through with the wheel, the scroll bars and the keys, and that always shows which page is in view ("Strana 2
// z 3") or that the report is empty; and the built-in preview window that TReport::Preview shows when the
// program has no preview form of its own.
#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/report/report_page.h"
#include "platform/report/report_render.h"

#include <memory>
#include <string>

class TReport;
class TButton;
class TLabel;
class TPanel;

class TReportPreview : public TCustomControl {
    DECLARE_CLASS(TReportPreview, TCustomControl)
public:
    explicit TReportPreview(TComponent* AOwner);
    ~TReportPreview() override;
    static void Publish(TPublisher<TReportPreview>& p);

    // Shows the report's prepared pages (prepared now when it has none) and prints through it.
    TReport* Report() const { return report_; }
    void SetReport(TReport* Value);
    // Shows pages without a report.
    void SetPages(std::shared_ptr<const TReportPages> Value);
    const TReportPages* Pages() const { return pages_.get(); }

    // Per cent of the paper's real size on the screen.
    int Zoom() const { return zoom_; }
    void SetZoom(int Value);
    // 1-based; clamped to the pages there are (0 when there are none). Setting it scrolls that page's top
    // into view; scrolling makes it the page in view.
    int PageNumber() const { return pageNumber_; }
    void SetPageNumber(int Value);
    int PageCount() const { return pages_ ? pages_->Count() : 0; }
    void FirstPage() { SetPageNumber(1); }
    void PriorPage() { SetPageNumber(pageNumber_ - 1); }
    void NextPage() { SetPageNumber(pageNumber_ + 1); }
    void LastPage() { SetPageNumber(PageCount()); }

    // After the page or the zoom changed (a window may show "Strana 1 z 2" from it too).
    TNotifyEvent OnPageChanged;

    // What the control shows over the pages: "Strana 2 z 3", or that the report has no pages.
    std::string StatusText() const;
    // Where that text was drawn last, in client coordinates (empty before the first paint).
    TRect StatusRect() const { return statusRect_; }

    // The paper of page Index (0-based; the page in view without it) in client coordinates, and the
    // transform its items are drawn with.
    TRect PaperRect() const { return PaperRect(pageNumber_ > 0 ? pageNumber_ - 1 : 0); }
    TRect PaperRect(int Index) const;
    TPageTransform Transform() const { return Transform(pageNumber_ > 0 ? pageNumber_ - 1 : 0); }
    TPageTransform Transform(int Index) const;
    // How far the pages are scrolled, in screen pixels.
    int ScrollTop() const { return scrollY_; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void Resize() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    double Scale() const; // screen pixels per 0.1 mm
    TSize PaperSize() const;
    // Where page Index begins in the column of pages, and the whole column's size, in screen pixels.
    int PageTop(int Index) const;
    TSize ExtentSize() const;
    int MaxScroll(bool Horizontal) const;
    void UpdateScrollBars();
    void ScrollBy(bool Horizontal, int Delta);
    void ScrollMessage(bool Horizontal, WPARAM WParam);
    void MouseWheel(WPARAM WParam);
    // The page in view after a scroll: the anchor slides from the top of the view to its bottom as the
    // pages are scrolled from their start to their end, so both the first and the last page are reached.
    int PageInView() const;
    void PageScrolled();
    void Changed();
    void PaintStatus(HDC DC, int Width, int Height);

    TReport* report_ = nullptr;
    std::shared_ptr<const TReportPages> pages_;
    int zoom_ = 100;
    int pageNumber_ = 0;
    int scrollX_ = 0;
    int scrollY_ = 0;
    int wheelRest_ = 0; // wheel movement short of a notch, for fine-grained wheels
    TRect statusRect_;
};

// The built-in preview window "Náhled před tiskem": Zavřít, Tisk, Nastavení tisku, the pages and the
// zoom. Not modal; it frees itself when closed.
class TReportPreviewForm : public TForm {
    DECLARE_CLASS(TReportPreviewForm, TForm)
public:
    explicit TReportPreviewForm(TComponent* AOwner);
    static void Publish(TPublisher<TReportPreviewForm>& p);
    void AfterConstruction() override;

    void SetReport(TReport* Value);
    TReportPreview* Preview() const { return Preview1; }

    void CloseClick(TObject* Sender);
    void PrintClick(TObject* Sender);
    void SetupClick(TObject* Sender);
    void FirstClick(TObject* Sender);
    void PriorClick(TObject* Sender);
    void NextClick(TObject* Sender);
    void LastClick(TObject* Sender);
    void ZoomInClick(TObject* Sender);
    void ZoomOutClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

private:
    void PageChanged(TObject* Sender);

    TReportPreview* Preview1 = nullptr;
    TLabel* PageLabel = nullptr;
    TLabel* ZoomLabel = nullptr;
};

// Shows the report's pages in a new built-in preview window (not modal) and returns it.
TReportPreviewForm* ShowReportPreview(TReport* Report);
