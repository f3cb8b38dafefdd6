// The preview control and the built-in preview window.
#include "platform/report/report_preview.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/report/report.h"
#include "platform/report/report_texts.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

IMPLEMENT_CLASS(TReportPreview)
IMPLEMENT_CLASS(TReportPreviewForm)

namespace {

// Screen pixels of grey between stacked pages and around the paper; PageTop and ExtentSize count
// it once per page plus once at the top.
constexpr int kGap = 12; // screen pixels around the paper
// Offset in pixels of the grey shadow drawn below and right of each sheet.
constexpr int kShadow = 4;

} // namespace

TReportPreview::TReportPreview(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Only the size is set here; the position stays as it was. The tab stop lets the control take
    // focus, so that the keys in KeyDown reach it.
    SetBounds(Left(), Top(), 320, 240);
    SetColor(clAppWorkSpace);
    SetTabStop(true);
}

TReportPreview::~TReportPreview()
{
    // Releasing the report removes this control from the report's free notifications, so the
    // report never notifies a destroyed control.
    Destroying();
    SetReport(nullptr);
}

void TReportPreview::Publish(TPublisher<TReportPreview>& p)
{
    // The published defaults match what the constructor sets, so values equal to them are treated
    // as defaults.
    PublishWinControl(p, {.color = clAppWorkSpace, .tabStop = true});
    p.Integer("Zoom", &TReportPreview::Zoom, &TReportPreview::SetZoom, 100);
    p.Event("OnPageChanged", &TReportPreview::OnPageChanged);
}

void TReportPreview::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_HSCROLL | WS_VSCROLL;
    // Without these class styles a resize does not repaint the whole window by itself; Resize
    // invalidates instead, after it has updated the scroll bars.
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

// Passing null only drops the link: the pages already shown stay in pages_. A report that has no
// pages yet is prepared first, so the preview always receives pages when a report is set.
void TReportPreview::SetReport(TReport* Value)
{
    if (report_ == Value)
        return;
    if (report_)
        report_->RemoveFreeNotification(this);
    report_ = Value;
    if (report_) {
        // When the report is freed, Notification clears report_, which keeps report_ from pointing
        // at a freed object.
        report_->FreeNotification(this);
        if (!report_->Pages())
            report_->Prepare();
        SetPages(report_->Pages());
    }
}

void TReportPreview::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == report_)
        report_ = nullptr; // the pages stay shown
}

void TReportPreview::SetPages(std::shared_ptr<const TReportPages> Value)
{
    pages_ = std::move(Value);
    // Every new set of pages starts at page 1, or at 0 when there are none, with both scroll
    // positions back at the top.
    pageNumber_ = PageCount() > 0 ? 1 : 0;
    scrollX_ = scrollY_ = 0;
    Changed();
}

void TReportPreview::SetZoom(int Value)
{
    // Zoom is a percentage kept within 10..400, so wheel and key steps stop at those ends.
    Value = std::clamp(Value, 10, 400);
    if (zoom_ == Value)
        return;
    // The same place of the page in view stays at the top of the view.
    const int index = pageNumber_ > 0 ? pageNumber_ - 1 : 0;
    // The minimum of 1 avoids dividing by zero when the scale rounds the paper down to nothing.
    const int oldHeight = std::max(1, static_cast<int>(PaperSize().cy));
    // This is the fraction of the page's height scrolled past. Example: page 1, PageTop 12,
    // scrollY_ 312, old height 1000 gives (312-12+12)/1000 = 0.312. At double the height (2000)
    // the new scrollY_ is 12-12+624 = 624. Changed then clamps it to the new range.
    const double within = std::clamp(static_cast<double>(scrollY_ - PageTop(index) + kGap) / oldHeight, 0.0, 1.0);
    zoom_ = Value;
    scrollY_ = PageTop(index) - kGap + static_cast<int>(within * PaperSize().cy + 0.5);
    Changed();
}

void TReportPreview::SetPageNumber(int Value)
{
    // Out-of-range numbers are clamped, so FirstPage, LastPage and the step buttons can pass any
    // value.
    Value = PageCount() == 0 ? 0 : std::clamp(Value, 1, PageCount());
    const int top = Value > 0 ? PageTop(Value - 1) - kGap : 0;
    // The comparison uses the clamped scroll because UpdateScrollBars will clamp top anyway.
    // Without it, asking again for a page near the end, where the scroll sits at its maximum,
    // would fire OnPageChanged every time.
    if (pageNumber_ == Value && scrollY_ == std::clamp(top, 0, MaxScroll(false)))
        return;
    pageNumber_ = Value;
    scrollY_ = top;
    Changed();
}

void TReportPreview::Changed()
{
    // The scroll bars are updated first because this clamps scrollX_ and scrollY_ before the
    // repaint and before the handler reads the state.
    UpdateScrollBars();
    Invalidate();
    if (OnPageChanged)
        OnPageChanged(this);
}

std::string TReportPreview::StatusText() const
{
    return PageCount() == 0 ? std::string(report_texts::kNoPages)
                            : Format(report_texts::kPageOfPages, pageNumber_, PageCount());
}

double TReportPreview::Scale() const
{
    // The result is screen pixels per 0.1 mm, with 254 tenths of a millimetre to an inch. Example:
    // 100 % at 96 dpi gives 0.378, so an A4 width of 2100 becomes 794 pixels.
    return zoom_ / 100.0 * ScreenPixelsPerInch() / 254.0;
}

TSize TReportPreview::PaperSize() const
{
    // With no pages, A4 portrait sizes the paper.
    const int w = pages_ ? pages_->PaperWidth : 2100, h = pages_ ? pages_->PaperHeight : 2970;
    return {static_cast<int>(w * Scale() + 0.5), static_cast<int>(h * Scale() + 0.5)};
}

int TReportPreview::PageTop(int Index) const
{
    // Pages are stacked downward with kGap between them. With PageCount() as Index the result is
    // the full height including the gap below the last page. Example: a page height of 1123 and
    // Index 2 give 12 + 2*1135 = 2282.
    return kGap + Index * (PaperSize().cy + kGap);
}

TSize TReportPreview::ExtentSize() const
{
    if (PageCount() == 0)
        return {0, 0};
    return {PaperSize().cx + 2 * kGap, PageTop(PageCount())};
}

int TReportPreview::MaxScroll(bool Horizontal) const
{
    const TSize extent = ExtentSize();
    return std::max(0, Horizontal ? extent.cx - ClientWidth() : extent.cy - ClientHeight());
}

TRect TReportPreview::PaperRect(int Index) const
{
    const TSize paper = PaperSize();
    const int room = ClientWidth() - paper.cx;
    // When the paper and both gaps fit, the paper is centred and the horizontal scroll is ignored.
    // In that case MaxScroll(true) is 0 anyway, because the extent is the paper plus 2*kGap.
    const int left = room >= 2 * kGap ? room / 2 : kGap - scrollX_;
    const int top = PageTop(Index) - scrollY_;
    return {left, top, left + paper.cx, top + paper.cy};
}

TPageTransform TReportPreview::Transform(int Index) const
{
    const TRect r = PaperRect(Index);
    // Maps 0.1 mm on the page to client pixels: the origin is the sheet's top left corner, and the
    // same scale is used on both axes.
    TPageTransform t;
    t.OriginX = r.Left;
    t.OriginY = r.Top;
    t.ScaleX = t.ScaleY = Scale();
    return t;
}

void TReportPreview::UpdateScrollBars()
{
    // The clamping runs even before a window exists, so positions stay in range for PaperRect and
    // PageInView.
    scrollX_ = std::clamp(scrollX_, 0, MaxScroll(true));
    scrollY_ = std::clamp(scrollY_, 0, MaxScroll(false));
    if (!WindowHandle())
        return;
    const TSize extent = ExtentSize();
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The scroll range is inclusive, hence extent-1. The page size equals the client size, so the
    // thumb shows the visible share.
    si.nMax = std::max(0, extent.cy - 1);
    si.nPage = static_cast<UINT>(std::max(0, ClientHeight()));
    si.nPos = scrollY_;
    SetScrollInfo(WindowHandle(), SB_VERT, &si, TRUE);
    si.nMax = std::max(0, extent.cx - 1);
    si.nPage = static_cast<UINT>(std::max(0, ClientWidth()));
    si.nPos = scrollX_;
    SetScrollInfo(WindowHandle(), SB_HORZ, &si, TRUE);
}

void TReportPreview::Resize()
{
    TCustomControl::Resize();
    UpdateScrollBars();
    Invalidate();
}

// Scrolled back to the top, page 1 is current; scrolled to the end, the last page is, even when it
// is too short to reach the top of the view.
int TReportPreview::PageInView() const
{
    if (PageCount() == 0)
        return 0;
    const int max = MaxScroll(false);
    if (max == 0)
        return pageNumber_; // every page is in view: the one chosen last stays
    // The anchor moves from the top of the view to its bottom as the scroll goes from 0 to max.
    // Example: 3 pages with step 1135 give an extent of 3417. With a client height of 800, max is
    // 2617. Scroll 0 gives anchor 0 and page 1. Scroll 2617 gives anchor 3417, and (3417-6)/1135 =
    // 3 is clamped to index 2, which is page 3.
    const long long anchor = scrollY_ + static_cast<long long>(ClientHeight()) * scrollY_ / max;
    const int step = PaperSize().cy + kGap;
    const int index =
        static_cast<int>(std::clamp<long long>((anchor - kGap / 2) / std::max(1, step), 0, PageCount() - 1));
    return index + 1;
}

// Unlike SetPageNumber this only follows the scroll. It never moves the view, and it fires
// OnPageChanged only when the page actually changes.
void TReportPreview::PageScrolled()
{
    const int page = PageInView();
    if (page == pageNumber_)
        return;
    pageNumber_ = page;
    if (OnPageChanged)
        OnPageChanged(this);
}

void TReportPreview::ScrollBy(bool Horizontal, int Delta)
{
    // UpdateScrollBars clamps the new position, so deltas past either end stop there. SB_TOP and
    // SB_BOTTOM rely on this with their huge deltas.
    int& pos = Horizontal ? scrollX_ : scrollY_;
    const int old = pos;
    pos += Delta;
    UpdateScrollBars();
    // When the position is already at an end, nothing repaints and no event fires.
    if (pos == old)
        return;
    if (!Horizontal)
        PageScrolled();
    Invalidate();
}

void TReportPreview::ScrollMessage(bool Horizontal, WPARAM WParam)
{
    const int page = Horizontal ? ClientWidth() : ClientHeight();
    const int line = 40;
    switch (LOWORD(WParam)) {
        case SB_LINEUP:
            ScrollBy(Horizontal, -line);
            break;
        case SB_LINEDOWN:
            ScrollBy(Horizontal, line);
            break;
        case SB_PAGEUP:
            ScrollBy(Horizontal, -page);
            break;
        case SB_PAGEDOWN:
            ScrollBy(Horizontal, page);
            break;
        case SB_TOP:
            ScrollBy(Horizontal, -(1 << 30));
            break;
        case SB_BOTTOM:
            ScrollBy(Horizontal, 1 << 30);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The 32-bit track position is read, not the 16-bit position in WParam, and the scroll
            // moves by its difference from the current one.
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(WindowHandle(), Horizontal ? SB_HORZ : SB_VERT, &si);
            ScrollBy(Horizontal, si.nTrackPos - (Horizontal ? scrollX_ : scrollY_));
            break;
        }
        default:
            break;
    }
}

void TReportPreview::MouseWheel(WPARAM WParam)
{
    // Partial deltas from fine-grained wheels are kept until they add up to a whole notch of
    // WHEEL_DELTA. Example: 60 and then 60 make one notch with 0 left over.
    wheelRest_ += GET_WHEEL_DELTA_WPARAM(WParam);
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    if (notches == 0)
        return;
    // With Ctrl held, each notch changes the zoom by 10 %, and positive deltas zoom in.
    if (GET_KEYSTATE_WPARAM(WParam) & MK_CONTROL) {
        SetZoom(zoom_ + 10 * notches); // away from the user: larger
        return;
    }
    // Scrolling follows the system's lines-per-notch setting at 40 pixels a line, with 3 if the
    // query fails. WHEEL_PAGESCROLL scrolls a whole client height per notch.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    if (lines == WHEEL_PAGESCROLL)
        ScrollBy(false, -notches * ClientHeight());
    else
        ScrollBy(false, -notches * static_cast<int>(lines) * 40);
}

void TReportPreview::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_HSCROLL:
        case WM_VSCROLL:
            ScrollMessage(Message.Msg == WM_HSCROLL, Message.WParam);
            Message.Result = 0;
            return;
        case WM_MOUSEWHEEL:
            MouseWheel(Message.WParam);
            Message.Result = 0;
            return;
        case WM_GETDLGCODE:
            // Asking for arrow keys keeps a dialog from taking them for focus moves, so they reach
            // KeyDown.
            Message.Result = DLGC_WANTARROWS;
            return;
        case WM_ERASEBKGND:
            // Returns 1 without erasing: Paint covers the whole client area from its bitmap, and
            // erasing first would flicker.
            Message.Result = 1;
            return;
        case WM_LBUTTONDOWN:
            // A click focuses the control and then still goes on to the base handler.
            if (CanFocus())
                SetFocus();
            break;
        default:
            break;
    }
    TCustomControl::Dispatch(Message);
}

void TReportPreview::KeyDown(WORD& Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
        case VK_PRIOR:
            PriorPage();
            break;
        case VK_NEXT:
            NextPage();
            break;
        case VK_HOME:
            FirstPage();
            break;
        case VK_END:
            LastPage();
            break;
        case VK_UP:
            ScrollBy(false, -40);
            break;
        case VK_DOWN:
            ScrollBy(false, 40);
            break;
        case VK_LEFT:
            ScrollBy(true, -40);
            break;
        case VK_RIGHT:
            ScrollBy(true, 40);
            break;
        case VK_ADD:
        case VK_OEM_PLUS:
            // Plus and minus zoom only with Ctrl. Without it the key is left untouched and is not
            // passed to the base either.
            if (!ctrl)
                return;
            SetZoom(zoom_ + 10);
            break;
        case VK_SUBTRACT:
        case VK_OEM_MINUS:
            if (!ctrl)
                return;
            SetZoom(zoom_ - 10);
            break;
        default:
            TCustomControl::KeyDown(Key, Shift);
            return;
    }
    // Clearing Key marks it handled for every key acted on here.
    Key = 0;
}

void TReportPreview::PaintStatus(HDC DC, int Width, int Height)
{
    const std::wstring text = Utf8ToUtf16(StatusText());
    // The text uses the control's own font, and the old font is selected back afterwards.
    HGDIOBJ oldFont = SelectObject(DC, Font()->Handle());
    SIZE size{};
    GetTextExtentPoint32W(DC, text.c_str(), static_cast<int>(text.size()), &size);
    const int padX = 10, padY = 5;
    const int w = size.cx + 2 * padX, h = size.cy + 2 * padY;
    // The page number sits in the lower right corner; the empty report's text in the middle.
    const bool empty = PageCount() == 0;
    const int left = empty ? (Width - w) / 2 : Width - w - 8;
    const int top = empty ? (Height - h) / 2 : Height - h - 8;
    RECT box{left, top, left + w, top + h};
    FillRect(DC, &box, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(DC, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, GetSysColor(COLOR_INFOTEXT));
    TextOutW(DC, left + padX, top + padY, text.c_str(), static_cast<int>(text.size()));
    SelectObject(DC, oldFont);
    // statusRect_ records where the box was last drawn.
    statusRect_ = {box.left, box.top, box.right, box.bottom};
}

void TReportPreview::Paint()
{
    // The off-screen bitmap is at least 1x1, so a collapsed client area still gets a valid bitmap.
    HDC target = Canvas()->Handle();
    const int w = std::max(1, ClientWidth()), h = std::max(1, ClientHeight());
    // Drawn off screen first: a page of text drawn straight to the window flickers while scrolling.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, w, h);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, GetSysColorBrush(COLOR_APPWORKSPACE));
    for (int i = 0; i < PageCount(); ++i) {
        const TRect p = PaperRect(i);
        // A page wholly above the view is skipped. Because pages are stacked downward, the first
        // page below the view ends the loop.
        if (p.Bottom + kShadow < 0)
            continue;
        if (p.Top >= h)
            break;
        RECT shadow{p.Left + kShadow, p.Top + kShadow, p.Right + kShadow, p.Bottom + kShadow};
        FillRect(dc, &shadow, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        RECT paper{p.Left, p.Top, p.Right, p.Bottom};
        FillRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FrameRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const int saved = SaveDC(dc);
        // Clipping to the sheet keeps items that reach past the paper from drawing over the gaps.
        // SaveDC/RestoreDC drops the clip again before the next page.
        IntersectClipRect(dc, paper.left, paper.top, paper.right, paper.bottom);
        DrawReportPage(dc, *pages_, i, Transform(i));
        RestoreDC(dc, saved);
    }
    PaintStatus(dc, w, h);
    BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    // The bitmap is selected out before it is deleted, and the DC is deleted last.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// ---- TReportPreviewForm ------------------------------------------------------------------------------------

TReportPreviewForm::TReportPreviewForm(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the window's form data names, linked in with it.
    RegisterClasses(
        {TPanel::StaticClass(), TButton::StaticClass(), TLabel::StaticClass(), TReportPreview::StaticClass()});
}

void TReportPreviewForm::Publish(TPublisher<TReportPreviewForm>& p)
{
    using F = TReportPreviewForm;
    // These names are how the form data binds its buttons and events to the methods.
    p.Method("CloseClick", &F::CloseClick);
    p.Method("PrintClick", &F::PrintClick);
    p.Method("SetupClick", &F::SetupClick);
    p.Method("FirstClick", &F::FirstClick);
    p.Method("PriorClick", &F::PriorClick);
    p.Method("NextClick", &F::NextClick);
    p.Method("LastClick", &F::LastClick);
    p.Method("ZoomInClick", &F::ZoomInClick);
    p.Method("ZoomOutClick", &F::ZoomOutClick);
    p.Method("FormClose", &F::FormClose);
}

void TReportPreviewForm::AfterConstruction()
{
    TForm::AfterConstruction();
    // The controls come from the form data by name. Any of them missing is an error, because the
    // methods below use them without checks.
    Preview1 = dynamic_cast<TReportPreview*>(FindComponent("Preview1"));
    PageLabel = dynamic_cast<TLabel*>(FindComponent("PageLabel"));
    ZoomLabel = dynamic_cast<TLabel*>(FindComponent("ZoomLabel"));
    if (!Preview1 || !PageLabel || !ZoomLabel)
        throw EComponentError("TReportPreviewForm: broken form data");
    Preview1->OnPageChanged = TNotifyEvent(this, &TReportPreviewForm::PageChanged);
    SetActiveControl(Preview1); // the page keys and the wheel go to the pages
    // Called once here, so the labels show the initial state before the first change.
    PageChanged(Preview1);
}

void TReportPreviewForm::SetReport(TReport* Value)
{
    // The zoom is set before the report, so that SetPages then starts from the top at the report's
    // zoom. A null report keeps the current zoom.
    if (Value)
        Preview1->SetZoom(Value->Zoom());
    Preview1->SetReport(Value);
}

void TReportPreviewForm::PageChanged(TObject*)
{
    // The control itself says why a report has no pages; the label stays short.
    PageLabel->SetCaption(Preview1->PageCount() == 0 ? std::string(report_texts::kNoPage) : Preview1->StatusText());
    ZoomLabel->SetCaption(IntToStr(Preview1->Zoom()) + " %");
}

void TReportPreviewForm::CloseClick(TObject*)
{
    Close();
}

void TReportPreviewForm::PrintClick(TObject*)
{
    if (Preview1->Report())
        Preview1->Report()->Print();
}

void TReportPreviewForm::SetupClick(TObject*)
{
    // After a confirmed printer setup the report's pages are taken again; SetPages returns to page
    // 1.
    if (Preview1->Report() && Preview1->Report()->PrinterSetup())
        Preview1->SetPages(Preview1->Report()->Pages());
}

void TReportPreviewForm::FirstClick(TObject*)
{
    Preview1->FirstPage();
}
void TReportPreviewForm::PriorClick(TObject*)
{
    Preview1->PriorPage();
}
void TReportPreviewForm::NextClick(TObject*)
{
    Preview1->NextPage();
}
void TReportPreviewForm::LastClick(TObject*)
{
    Preview1->LastPage();
}
void TReportPreviewForm::ZoomInClick(TObject*)
{
    Preview1->SetZoom(Preview1->Zoom() + 10);
}
void TReportPreviewForm::ZoomOutClick(TObject*)
{
    Preview1->SetZoom(Preview1->Zoom() - 10);
}

void TReportPreviewForm::FormClose(TObject*, TCloseAction& Action)
{
    // The form frees itself when closed, so the pointer ShowReportPreview returned is not valid
    // after that.
    Action = caFree;
}

TReportPreviewForm* ShowReportPreview(TReport* Report)
{
    // The form is owned by the application and shown modeless, so this returns at once while the
    // preview stays open.
    auto* form = NewForm<TReportPreviewForm>(Application());
    form->SetReport(Report);
    form->Show();
    return form;
}
