// The preview control and the built-in preview window.
#include "platform/report/report_preview.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/report/report.h"
#include "platform/report/report_texts.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

IMPLEMENT_CLASS(TReportPreview)
IMPLEMENT_CLASS(TReportPreviewForm)

namespace {

constexpr int kGap = 12; // screen pixels around the paper
constexpr int kShadow = 4;

} // namespace

TReportPreview::TReportPreview(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(Left(), Top(), 320, 240);
    SetColor(clAppWorkSpace);
    SetTabStop(true);
}

TReportPreview::~TReportPreview()
{
    Destroying();
    SetReport(nullptr);
}

void TReportPreview::Publish(TPublisher<TReportPreview>& p)
{
    PublishWinControl(p, {.color = clAppWorkSpace, .tabStop = true});
    p.Integer("Zoom", &TReportPreview::Zoom, &TReportPreview::SetZoom, 100);
    p.Event("OnPageChanged", &TReportPreview::OnPageChanged);
}

void TReportPreview::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_HSCROLL | WS_VSCROLL;
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

void TReportPreview::SetReport(TReport* Value)
{
    if (report_ == Value)
        return;
    if (report_)
        report_->RemoveFreeNotification(this);
    report_ = Value;
    if (report_) {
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
    pageNumber_ = PageCount() > 0 ? 1 : 0;
    scrollX_ = scrollY_ = 0;
    Changed();
}

void TReportPreview::SetZoom(int Value)
{
    Value = std::clamp(Value, 10, 400);
    if (zoom_ == Value)
        return;
    zoom_ = Value;
    Changed();
}

void TReportPreview::SetPageNumber(int Value)
{
    Value = PageCount() == 0 ? 0 : std::clamp(Value, 1, PageCount());
    if (pageNumber_ == Value)
        return;
    pageNumber_ = Value;
    scrollY_ = 0;
    Changed();
}

void TReportPreview::Changed()
{
    UpdateScrollBars();
    Invalidate();
    if (OnPageChanged)
        OnPageChanged(this);
}

double TReportPreview::Scale() const
{
    return zoom_ / 100.0 * ScreenPixelsPerInch() / 254.0;
}

TSize TReportPreview::PaperSize() const
{
    const int w = pages_ ? pages_->PaperWidth : 2100, h = pages_ ? pages_->PaperHeight : 2970;
    return {static_cast<int>(w * Scale() + 0.5), static_cast<int>(h * Scale() + 0.5)};
}

TRect TReportPreview::PaperRect() const
{
    const TSize paper = PaperSize();
    const int room = ClientWidth() - paper.cx;
    const int left = room >= 2 * kGap ? room / 2 : kGap - scrollX_;
    const int top = kGap - scrollY_;
    return {left, top, left + paper.cx, top + paper.cy};
}

TPageTransform TReportPreview::Transform() const
{
    const TRect r = PaperRect();
    TPageTransform t;
    t.OriginX = r.Left;
    t.OriginY = r.Top;
    t.ScaleX = t.ScaleY = Scale();
    return t;
}

void TReportPreview::UpdateScrollBars()
{
    if (!WindowHandle())
        return;
    const TSize paper = PaperSize();
    const int fullW = paper.cx + 2 * kGap, fullH = paper.cy + 2 * kGap;
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, fullW - ClientWidth()));
    scrollY_ = std::clamp(scrollY_, 0, std::max(0, fullH - ClientHeight()));
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = fullH - 1;
    si.nPage = static_cast<UINT>(std::max(0, ClientHeight()));
    si.nPos = scrollY_;
    SetScrollInfo(WindowHandle(), SB_VERT, &si, TRUE);
    si.nMax = fullW - 1;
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

void TReportPreview::ScrollBy(bool Horizontal, int Delta)
{
    int& pos = Horizontal ? scrollX_ : scrollY_;
    const int old = pos;
    pos += Delta;
    UpdateScrollBars();
    if (pos != old)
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
            ScrollBy(Horizontal, -(1 << 24));
            break;
        case SB_BOTTOM:
            ScrollBy(Horizontal, 1 << 24);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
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

void TReportPreview::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_HSCROLL:
        case WM_VSCROLL:
            ScrollMessage(Message.Msg == WM_HSCROLL, Message.WParam);
            Message.Result = 0;
            return;
        case WM_MOUSEWHEEL:
            ScrollBy(false, -GET_WHEEL_DELTA_WPARAM(Message.WParam) * 3 * 40 / WHEEL_DELTA);
            Message.Result = 0;
            return;
        case WM_GETDLGCODE:
            Message.Result = DLGC_WANTARROWS;
            return;
        case WM_ERASEBKGND:
            Message.Result = 1;
            return;
        case WM_LBUTTONDOWN:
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
        default:
            TCustomControl::KeyDown(Key, Shift);
            return;
    }
    Key = 0;
}

void TReportPreview::Paint()
{
    HDC target = Canvas()->Handle();
    const int w = std::max(1, ClientWidth()), h = std::max(1, ClientHeight());
    // Drawn off screen first: a page of text drawn straight to the window flickers while scrolling.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, w, h);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, GetSysColorBrush(COLOR_APPWORKSPACE));
    if (pageNumber_ > 0) {
        const TRect p = PaperRect();
        RECT shadow{p.Left + kShadow, p.Top + kShadow, p.Right + kShadow, p.Bottom + kShadow};
        FillRect(dc, &shadow, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        RECT paper{p.Left, p.Top, p.Right, p.Bottom};
        FillRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FrameRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        IntersectClipRect(dc, paper.left, paper.top, paper.right, paper.bottom);
        DrawReportPage(dc, *pages_, pageNumber_ - 1, Transform());
        SelectClipRgn(dc, nullptr);
    }
    BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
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
    Preview1 = dynamic_cast<TReportPreview*>(FindComponent("Preview1"));
    PageLabel = dynamic_cast<TLabel*>(FindComponent("PageLabel"));
    ZoomLabel = dynamic_cast<TLabel*>(FindComponent("ZoomLabel"));
    if (!Preview1 || !PageLabel || !ZoomLabel)
        throw EComponentError("TReportPreviewForm: broken form data");
    Preview1->OnPageChanged = TNotifyEvent(this, &TReportPreviewForm::PageChanged);
    PageChanged(Preview1);
}

void TReportPreviewForm::SetReport(TReport* Value)
{
    if (Value)
        Preview1->SetZoom(Value->Zoom());
    Preview1->SetReport(Value);
}

void TReportPreviewForm::PageChanged(TObject*)
{
    PageLabel->SetCaption(Preview1->PageCount() == 0
                              ? std::string(report_texts::kNoPages)
                              : Format(report_texts::kPageOfPages, Preview1->PageNumber(), Preview1->PageCount()));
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
    if (Preview1->Report())
        Preview1->Report()->PrinterSetup();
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
    Action = caFree;
}

TReportPreviewForm* ShowReportPreview(TReport* Report)
{
    auto* form = NewForm<TReportPreviewForm>(Application());
    form->SetReport(Report);
    form->Show();
    return form;
}
