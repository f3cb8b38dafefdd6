// TCalcButton, TCalculatorPanel, TLocCalculator, TPopupCalculator.
#include "controls/lx/lx_calculator.h"

#include <cmath>

#include "platform/classes/typinfo.h"
#include "platform/controls/messages.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/services/clipboard.h"
#include "platform/services/system_service.h"

IMPLEMENT_CLASS(TCalcButton)
IMPLEMENT_CLASS(TCalculatorPanel)
IMPLEMENT_CLASS(TLocCalculator)
IMPLEMENT_CLASS(TPopupCalculator)

namespace {

// The keys of kinds 1 to 22, by Tag: digits, sign, separator, operators, sqrt, percent, 1/x, "=", backspace, clear.
const wchar_t kKeys[] = L"0123456789_./*-+Q%R=\bC";

struct TKeyPlace {
    int kind, x, y, width;
};
// The popup layout: 21 x 21 keys.
const TKeyPlace kPopupKeys[] = {
    {1, 6, 75, 21},   {2, 6, 52, 21},   {3, 29, 52, 21},  {4, 52, 52, 21},  {5, 6, 29, 21},
    {6, 29, 29, 21},  {7, 52, 29, 21},  {8, 6, 6, 21},    {9, 29, 6, 21},   {10, 52, 6, 21},
    {11, 52, 75, 21}, {12, 29, 75, 21}, {13, 75, 6, 21},  {14, 75, 29, 21}, {15, 75, 52, 21},
    {16, 75, 75, 21}, {20, 52, 98, 44}, {21, 29, 98, 21}, {22, 6, 98, 21},
};

std::string KindCaption(int Kind)
{
    static const char* const captions[] = {"0",      "1", "2",  "3",  "4",  "5",  "6",    "7", "8",   "9",
                                           "\u00B1", "",  "/",  "*",  "-",  "+",  "sqrt", "%", "1/x", "=",
                                           "<-",     "C", "MP", "MS", "MR", "MC", "",     ""};
    if (Kind == 12)
        return FormatSettings.DecimalSeparator;
    return Kind >= 1 && Kind <= kCalcKindCount ? captions[Kind - 1] : "";
}

} // namespace

TColor CalcButtonColor(int Kind)
{
    if ((Kind >= 17 && Kind <= 19) || (Kind >= 23 && Kind <= 26))
        return clNavy;
    if ((Kind >= 13 && Kind <= 16) || Kind == 20)
        return clPurple;
    if (Kind == 21 || Kind == 22)
        return clMaroon;
    return clBtnText;
}

wchar_t CalcKindKey(int Kind)
{
    return Kind >= 1 && Kind <= 22 ? kKeys[Kind - 1] : 0;
}

void AssignCalculatorFont(TFont* Font)
{
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof(m);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0)) {
        Font->SetName(Utf16ToUtf8(m.lfMessageFont.lfFaceName));
        Font->SetHeight(m.lfMessageFont.lfHeight);
    } else {
        Font->SetName("MS Sans Serif");
        Font->SetSize(8);
    }
    Font->SetColor(clBtnText);
    Font->SetStyle({fsBold});
}

// ---- TCalcButton ---------------------------------------------------------------------------------------------
TCalcButton::TCalcButton(TComponent* AOwner, int AKind) : TLxSpeedButton(AOwner), kind_(AKind)
{
    SetTag(AKind >= 1 && AKind <= 22 ? AKind - 1 : -1);
    SetStyle(bsNew);
    SetParentFont(true);
    SetCaption(KindCaption(AKind));
}

void TCalcButton::ApplyKindColor()
{
    if (fontChanging_)
        return;
    // The colour alone is the button's own: the font stays the parent's.
    fontChanging_ = true;
    TNotifyEvent keep = Font()->OnChange;
    Font()->OnChange = nullptr;
    Font()->SetColor(CalcButtonColor(kind_));
    Font()->OnChange = keep;
    fontChanging_ = false;
    Invalidate();
}

void TCalcButton::Dispatch(TMessage& Message)
{
    TLxSpeedButton::Dispatch(Message);
    if (Message.Msg == CM_PARENTFONTCHANGED)
        ApplyKindColor();
}

// ---- TCalculatorPanel ----------------------------------------------------------------------------------------
TCalculatorPanel::TCalculatorPanel(TComponent* AOwner) : TCustomPanel(AOwner)
{
    SetBounds(Left(), Top(), 98, 124);
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    AssignCalculatorFont(Font());
    SetCaption("");
    for (const TKeyPlace& p : kPopupKeys) {
        auto* b = new TCalcButton(this, p.kind);
        b->SetBounds(p.x, p.y, p.width, 21);
        b->SetParent(this);
        b->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
        b->ApplyKindColor();
        buttons_.push_back(b);
    }
    engine_.OnBeep = [] { SystemService().Beep(0); };
    engine_.OnError = [this] {
        if (OnError)
            OnError(this);
    };
    engine_.OnResult = [this] {
        if (OnResult)
            OnResult(this);
    };
    engine_.OnTextChange = [this] { TextChanged(); };
    engine_.OnDisplayChange = [this] {
        if (OnDisplayChange)
            OnDisplayChange(this);
    };
    engine_.OnKey = [this](wchar_t& Key) {
        if (OnCalcKey)
            OnCalcKey(this, Key);
    };
    engine_.OnCopy = [](const std::string& Text) { Clipboard()->SetAsText(Text); };
    engine_.OnPaste = [](std::string& Text) {
        if (!Clipboard()->HasFormat(CF_UNICODETEXT) && !Clipboard()->HasFormat(CF_TEXT))
            return false;
        Text = Clipboard()->AsText();
        return true;
    };
}

void TCalculatorPanel::SetDisplayLabel(TLabel* Value)
{
    if (displayLabel_ == Value)
        return;
    if (displayLabel_)
        displayLabel_->RemoveFreeNotification(this);
    displayLabel_ = Value;
    if (displayLabel_) {
        displayLabel_->FreeNotification(this);
        displayLabel_->SetCaption(engine_.Text());
    }
}

void TCalculatorPanel::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomPanel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == displayLabel_)
        displayLabel_ = nullptr;
}

void TCalculatorPanel::TextChanged()
{
    if (displayLabel_)
        displayLabel_->SetCaption(engine_.Text());
    if (OnTextChange)
        OnTextChange(this);
}

void TCalculatorPanel::CalcKey(wchar_t Key)
{
    engine_.HandleKey(Key);
}

TCalcButton* TCalculatorPanel::ButtonForKey(wchar_t Key) const
{
    Key = static_cast<wchar_t>(towupper(Key));
    for (TCalcButton* b : buttons_)
        if (b->Tag() >= 0 && kKeys[b->Tag()] == Key)
            return b;
    return nullptr;
}

void TCalculatorPanel::ButtonClick(TObject* Sender)
{
    auto* b = dynamic_cast<TCalcButton*>(Sender);
    if (!b)
        return;
    if (b->Kind() == 12) {
        const std::string& sep = FormatSettings.DecimalSeparator;
        CalcKey(sep.size() == 1 ? static_cast<unsigned char>(sep[0]) : L'.');
    } else if (wchar_t k = CalcKindKey(b->Kind())) {
        CalcKey(k);
    }
}

void TCalculatorPanel::SetCtl3DLook(bool Value)
{
    SetCtl3D(Value);
    for (TCalcButton* b : buttons_)
        b->SetStyle(Value ? bsNew : bsWin31);
}

void TCalculatorPanel::KeyPress(wchar_t& Key)
{
    TCustomPanel::KeyPress(Key);
    wchar_t k = Key;
    const std::string& sep = FormatSettings.DecimalSeparator;
    if (k == L',' || (sep.size() == 1 && k == static_cast<unsigned char>(sep[0])))
        k = L'.';
    else if (k == TCalcEngine::kEnter)
        k = L'=';
    else if (k == TCalcEngine::kEscape)
        k = L'C';
    if (TCalcButton* b = ButtonForKey(k))
        b->SimulateClick();
    else if (k)
        CalcKey(k);
}

// ---- TLocCalculator ------------------------------------------------------------------------------------------
TLocCalculator::TLocCalculator(TComponent* AOwner) : TCalculatorPanel(AOwner)
{
    SetEnabled(false);
    SetTabStop(false);
}

void TLocCalculator::CreateParams(TCreateParams& Params)
{
    TCalculatorPanel::CreateParams(Params);
    // Enabled for the window system, so clicks reach the keys, but never a focus target.
    Params.Style &= ~static_cast<DWORD>(WS_TABSTOP | WS_DISABLED);
}

// ---- TPopupCalculator ----------------------------------------------------------------------------------------
TPopupCalculator::TPopupCalculator(TComponent* AOwner) : TPopupWindow(AOwner)
{
    SetBounds(0, 0, 104, 127);
    SetColor(clBtnFace);
    SetParentFont(false);
    AssignCalculatorFont(Font());
    calc_ = new TLocCalculator(this);
    calc_->SetParent(this);
    calc_->SetAlign(alClient);
    calc_->SetBevelOuter(bvRaised);
    calc_->SetPrecision(15);
    calc_->OnResult = [this](TObject*) {
        if (calc_->Engine().Status() != csError) {
            calc_->Engine().DisplayValue(calc_->Engine().DisplayAsNumber());
            CloseUp(true);
        }
    };
    calc_->OnTextChange = [this](TObject*) {
        if (OnTextChange)
            OnTextChange(this);
    };
    HDC dc = GetDC(nullptr);
    const int ppi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc)
        ReleaseDC(nullptr, dc);
    if (ppi != 96 && ppi > 0) {
        SetBounds(0, 0, MulDiv(Width(), ppi, 96), MulDiv(Height(), ppi, 96));
        for (TCalcButton* b : calc_->Buttons())
            b->SetBounds(MulDiv(b->Left(), ppi, 96), MulDiv(b->Top(), ppi, 96), MulDiv(b->Width(), ppi, 96),
                         MulDiv(b->Height(), ppi, 96));
    }
}

void TPopupCalculator::SetValue(const TPopupValue& Value)
{
    double v = 0;
    if (const double* d = std::get_if<double>(&Value))
        v = *d;
    else if (const std::string* s = std::get_if<std::string>(&Value); s && !TryStrToFloat(Trim(*s), v))
        v = 0;
    calc_->Engine().SetValue(std::isfinite(v) ? v : 0);
}

void TPopupCalculator::KeyPress(wchar_t& Key)
{
    calc_->KeyPress(Key);
    TPopupWindow::KeyPress(Key);
}

void SetupPopupCalculator(TPopupCalculator* Popup, int Precision, bool BeepOnError)
{
    if (!Popup)
        return;
    Popup->Calculator()->SetPrecision(Precision < 2 ? 2 : Precision);
    Popup->Calculator()->SetBeepOnError(BeepOnError);
}
