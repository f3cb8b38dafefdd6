// TDotazFrm and ZobrazDotaz: the program's yes/no question box.
#include "controls/zkv/question_box.h"

#include <algorithm>
#include <memory>

#include "controls/zkv/button.h"
#include "controls/zkv/label.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/winapi.h"

namespace {

constexpr int kDesignWidth = 200;
// The widest question the design box holds: narrower ones keep the design width.
constexpr int kDesignTextWidth = kDesignWidth - 78;
constexpr int kFinalClientHeight = 94;

// The four pictures, drawn here on the box's silver: 0 information, 1 question, 2 warning, 3 stop.
void DrawPicture(TCanvas* C, int Kind)
{
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clSilver);
    C->FillRect(Rect(0, 0, 32, 32));
    switch (Kind) {
        case 0: // a white disc ringed in blue with a blue "i"
            C->Pen()->SetColor(clNavy);
            C->Pen()->SetWidth(2);
            C->Brush()->SetColor(clWhite);
            C->Ellipse(2, 2, 30, 30);
            C->Pen()->SetWidth(1);
            C->Brush()->SetColor(clBlue);
            C->Pen()->SetColor(clBlue);
            C->Ellipse(14, 7, 19, 12);
            C->Rectangle(14, 14, 19, 25);
            C->Rectangle(12, 14, 15, 16);
            C->Rectangle(12, 23, 21, 25);
            break;
        case 1: { // a blue disc with a white question mark
            C->Pen()->SetColor(clNavy);
            C->Brush()->SetColor(clBlue);
            C->Ellipse(1, 1, 31, 31);
            C->Pen()->SetColor(clWhite);
            C->Pen()->SetWidth(3);
            C->Brush()->SetStyle(bsClear);
            C->Arc(10, 6, 22, 18, 21, 16, 10, 12);
            C->MoveTo(20, 16);
            C->LineTo(16, 19);
            C->LineTo(16, 21);
            C->Pen()->SetWidth(1);
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(clWhite);
            C->Rectangle(14, 23, 19, 27);
            break;
        }
        case 2: // a yellow triangle with a black exclamation mark
            C->Pen()->SetColor(clBlack);
            C->Brush()->SetColor(clYellow);
            C->Polygon({Point(16, 2), Point(30, 28), Point(2, 28)});
            C->Brush()->SetColor(clBlack);
            C->Polygon({Point(14, 10), Point(18, 10), Point(17, 20), Point(15, 20)});
            C->Rectangle(15, 22, 18, 25);
            break;
        case 3: { // a red octagon with a white cross
            C->Pen()->SetColor(clMaroon);
            C->Brush()->SetColor(clRed);
            C->Polygon({Point(10, 1), Point(21, 1), Point(30, 10), Point(30, 21), Point(21, 30), Point(10, 30),
                        Point(1, 21), Point(1, 10)});
            C->Pen()->SetColor(clWhite);
            C->Pen()->SetWidth(4);
            C->MoveTo(10, 10);
            C->LineTo(21, 21);
            C->MoveTo(21, 10);
            C->LineTo(10, 21);
            C->Pen()->SetWidth(1);
            break;
        }
        default:
            break;
    }
}

} // namespace

TDotazLayout DotazLayout(int TextWidth)
{
    const int t = std::max(TextWidth, kDesignTextWidth);
    const int form = t + 78;
    return {form, t + 20, form / 2 - 80, form / 2, (form - kDesignWidth) / 2};
}

TDotazFrm::TDotazFrm(TComponent* AOwner) : TForm(AOwner) {}

void TDotazFrm::Publish(TPublisher<TDotazFrm>& p)
{
    p.Method("FormCreate", &TDotazFrm::FormCreate);
    p.Method("FormShow", &TDotazFrm::FormShow);
    p.Method("FormActivate", &TDotazFrm::FormActivate);
    p.Method("BtAnoClick", &TDotazFrm::BtAnoClick);
    p.Method("BtNeClick", &TDotazFrm::BtNeClick);
}

void TDotazFrm::Loaded()
{
    TForm::Loaded();
    for (int i = 0; i < KindCount; ++i)
        Images[static_cast<size_t>(i)] = FindPart<TImage>(this, "Image" + std::to_string(i));
    Panel = FindPart<TPanel>(this, "Panel");
    text = FindPart<TZKVLabel>(this, "text");
    widthtxt = FindPart<TZKVLabel>(this, "widthtxt");
    BtAno = FindPart<TZKVButton>(this, "BtAno");
    BtNe = FindPart<TZKVButton>(this, "BtNe");
}

void TDotazFrm::FormCreate(TObject*)
{
    for (int i = 0; i < KindCount; ++i)
        DrawPicture(Images[static_cast<size_t>(i)]->Canvas(), i);
}

void TDotazFrm::SetKind(int Kind)
{
    const int shown = Kind < 0 ? -1 : Kind >= KindCount ? 0 : Kind;
    for (int i = 0; i < KindCount; ++i)
        Images[static_cast<size_t>(i)]->SetVisible(i == shown);
}

int TDotazFrm::ShownImage() const
{
    for (int i = 0; i < KindCount; ++i)
        if (Images[static_cast<size_t>(i)]->Visible())
            return i;
    return -1;
}

void TDotazFrm::FormShow(TObject*)
{
    // Once per box: the text does not change while it is up.
    if (laidOut_)
        return;
    laidOut_ = true;
    widthtxt->SetCaption(text->Caption());
    const TDotazLayout l = DotazLayout(widthtxt->Width());
    SetBounds(std::max(Left() - l.LeftShift, 0), Top(), l.FormWidth, Height());
    Panel->SetWidth(l.PanelWidth);
    BtAno->SetLeft(l.AnoLeft);
    BtNe->SetLeft(l.NeLeft);
}

void TDotazFrm::FormActivate(TObject*)
{
    // The roll-out, on the first activation only: a box made active again keeps its height.
    if (rolledOut_)
        return;
    rolledOut_ = true;
    for (int h = 10; h <= 100; h += 10) {
        SetClientSize(ClientWidth(), h);
        Update();
        Sleep(8);
    }
    SetClientSize(ClientWidth(), kFinalClientHeight);
}

void TDotazFrm::BtAnoClick(TObject*)
{
    answer_ = true;
    SetModalResult(mrYes);
}

void TDotazFrm::BtNeClick(TObject*)
{
    answer_ = false;
    SetModalResult(mrNo);
}

bool ZobrazDotaz(const std::string& Caption, const std::string& Question, int Kind)
{
    // A fresh box each time: its answer starts as "Ne", so closing it without a button is "Ne".
    auto box = MakeForm<TDotazFrm>(nullptr);
    box->SetCaption(Caption);
    box->text->SetCaption(Question);
    box->SetKind(Kind);
    box->ShowModal();
    return box->Answer();
}

void RegisterQuestionBoxClasses()
{
    RegisterClasses({TDotazFrm::StaticClass(), TImage::StaticClass(), TPanel::StaticClass(), TZKVLabel::StaticClass(),
                     TZKVButton::StaticClass()});
}

IMPLEMENT_CLASS(TDotazFrm)
