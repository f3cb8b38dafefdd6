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

// Position and width of one popup key; its height, 21, is given where the keys are added.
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

// The dialog layout: 36 x 22 keys; backspace and clear 44 wide. Glyph: the cell of the key's picture, or -1.
struct TDialogKeyPlace {
    int kind, x, y, width, glyph;
};
// Glyph cells map kind 11 (sign) to 2, 14 "*" to 3, 15 "-" to 4, 16 "+" to 5, 27 (confirm) to 1
// and 28 (cancel) to 0; those keys lose their captions.
const TDialogKeyPlace kDialogKeys[] = {
    {1, 47, 104, 36, -1},  {2, 47, 80, 36, -1},    {3, 85, 80, 36, -1},   {4, 123, 80, 36, -1},  {5, 47, 56, 36, -1},
    {6, 85, 56, 36, -1},   {7, 123, 56, 36, -1},   {8, 47, 32, 36, -1},   {9, 85, 32, 36, -1},   {10, 123, 32, 36, -1},
    {11, 85, 104, 36, 2},  {12, 123, 104, 36, -1}, {13, 161, 32, 36, -1}, {14, 161, 56, 36, 3},  {15, 161, 80, 36, 4},
    {16, 161, 104, 36, 5}, {17, 199, 32, 36, -1},  {18, 199, 56, 36, -1}, {19, 199, 80, 36, -1}, {20, 199, 104, 36, -1},
    {21, 145, 6, 44, -1},  {22, 191, 6, 44, -1},   {23, 5, 104, 36, -1},  {24, 5, 80, 36, -1},   {25, 5, 56, 36, -1},
    {26, 5, 32, 36, -1},   {27, 47, 6, 36, 1},     {28, 85, 6, 36, 0},
};
// The drawing coordinates in CalcButtonsBitmap all stay inside a cell of this size.
constexpr int kGlyphCell = 14;

std::string KindCaption(int Kind)
{
    // Indexed by kind - 1. Kind 12's empty entry is replaced by the current decimal separator, and
    // kinds 27 and 28 are empty because they show pictures.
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
    // The memory keys share the navy of sqrt, "%" and 1/x. Digits, sign, separator, confirm and
    // cancel keep the button text colour.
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
    // For example, kind 11 feeds "_", kind 17 "Q", kind 19 "R", kind 21 backspace and kind 22 "C",
    // all of which HandleKey understands.
    return Kind >= 1 && Kind <= 22 ? kKeys[Kind - 1] : 0;
}

std::unique_ptr<TBitmap> CalcButtonsBitmap()
{
    // Drawn here rather than shipped: six cells, the bottom row of each left magenta (the transparent colour
    // is read from the bottom-left pixel).
    constexpr int n = kGlyphCell;
    auto b = std::make_unique<TBitmap>();
    b->SetSize(6 * n, n);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 6 * n, n));
    // FillRect excludes the right and bottom edges, so bar(x0, y0, x1, y1) fills x0..x1-1 by
    // y0..y1-1.
    auto bar = [&](int x0, int y0, int x1, int y1, TColor colour) {
        c->Brush()->SetColor(colour);
        c->FillRect(Rect(x0, y0, x1, y1));
    };
    // 0: cancel, a red cross.
    c->Pen()->SetColor(clRed);
    // Each line is drawn twice, one pixel apart, for a two-pixel stroke.
    for (int i = 0; i < 2; ++i) {
        c->MoveTo(2 + i, 2);
        c->LineTo(11 + i, 11);
        c->MoveTo(11 + i, 2);
        c->LineTo(2 + i, 11);
    }
    // 1: confirm, a green tick.
    c->Pen()->SetColor(clGreen);
    for (int i = 0; i < 2; ++i) {
        c->MoveTo(n + 2, 6 + i);
        c->LineTo(n + 5, 9 + i);
        c->LineTo(n + 12, 2 + i);
    }
    // 2: sign, a plus over a minus.
    bar(2 * n + 3, 3, 2 * n + 10, 5, clBlack);
    bar(2 * n + 5, 1, 2 * n + 8, 7, clBlack);
    bar(2 * n + 3, 9, 2 * n + 10, 11, clBlack);
    // 3: multiply, a small cross.
    c->Pen()->SetColor(clPurple);
    for (int i = 0; i < 2; ++i) {
        c->MoveTo(3 * n + 3 + i, 3);
        c->LineTo(3 * n + 10 + i, 10);
        c->MoveTo(3 * n + 10 + i, 3);
        c->LineTo(3 * n + 3 + i, 10);
    }
    // 4: subtract; 5: add.
    bar(4 * n + 2, 6, 4 * n + 12, 8, clPurple);
    bar(5 * n + 2, 6, 5 * n + 12, 8, clPurple);
    bar(5 * n + 6, 2, 5 * n + 8, 12, clPurple);
    return b;
}

void AssignCalculatorFont(TFont* Font)
{
    NONCLIENTMETRICSW m{};
    // cbSize must be set for SystemParametersInfoW to fill the structure.
    m.cbSize = sizeof(m);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0)) {
        Font->SetName(Utf16ToUtf8(m.lfMessageFont.lfFaceName));
        Font->SetHeight(m.lfMessageFont.lfHeight);
    } else {
        Font->SetName("MS Sans Serif");
        Font->SetSize(8);
    }
    Font->SetColor(clBtnText);
    // Bold and the button text colour are applied whether or not the system font could be read.
    Font->SetStyle({fsBold});
}

// ---- TCalcButton ---------------------------------------------------------------------------------------------
TCalcButton::TCalcButton(TComponent* AOwner, int AKind) : TLxSpeedButton(AOwner), kind_(AKind)
{
    // The Tag is the key's index into kKeys, which ButtonForKey relies on; -1 keeps the memory and
    // dialog keys out of that lookup.
    SetTag(AKind >= 1 && AKind <= 22 ? AKind - 1 : -1);
    SetStyle(bsNew);
    SetParentFont(true);
    SetCaption(KindCaption(AKind));
}

void TCalcButton::ApplyKindColor()
{
    // The flag stops re-entry. OnChange is detached so the colour change is not reported as a font
    // change, then restored, and Invalidate repaints since nothing else signalled it.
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
    // The base handles the parent font change first, and then the kind colour is laid over the
    // colour that change brought.
    TLxSpeedButton::Dispatch(Message);
    if (Message.Msg == CM_PARENTFONTCHANGED)
        ApplyKindColor();
}

// ---- TCalculatorPanel ----------------------------------------------------------------------------------------
TCalculatorPanel::TCalculatorPanel(TComponent* AOwner, TCalcLayout Layout) : TCustomPanel(AOwner), layout_(Layout)
{
    if (layout_ == calcDialog)
        SetBounds(Left(), Top(), 240, 129);
    else
        SetBounds(Left(), Top(), 98, 124);
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    AssignCalculatorFont(Font());
    SetCaption("");
    // Every key is owned and parented by the panel, routes its click to ButtonClick and gets its
    // kind colour at once.
    auto add = [this](int Kind, int X, int Y, int W, int H) {
        auto* b = new TCalcButton(this, Kind);
        b->SetBounds(X, Y, W, H);
        b->SetParent(this);
        b->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
        b->ApplyKindColor();
        buttons_.push_back(b);
        return b;
    };
    if (layout_ == calcDialog) {
        // The picture strip lives only for this loop; each glyph key's cell is copied into its own
        // 14 x 14 bitmap.
        std::unique_ptr<TBitmap> cells = CalcButtonsBitmap();
        for (const TDialogKeyPlace& p : kDialogKeys) {
            TCalcButton* b = add(p.kind, p.x, p.y, p.width, 22);
            if (p.glyph >= 0) {
                TBitmap glyph;
                glyph.SetSize(kGlyphCell, kGlyphCell);
                glyph.Canvas()->CopyRect(Rect(0, 0, kGlyphCell, kGlyphCell), cells->Canvas(),
                                         Bounds(p.glyph * kGlyphCell, 0, kGlyphCell, kGlyphCell));
                b->SetCaption("");
                b->SetGlyph(&glyph);
            }
        }
        // The memory indicator: a lowered panel holding a centred label that UpdateMemoryLabel
        // sets.
        memoryPanel_ = new TPanel(this);
        memoryPanel_->SetParent(this);
        memoryPanel_->SetBounds(6, 6, 34, 20);
        memoryPanel_->SetBevelOuter(bvNone);
        memoryPanel_->SetBevelInner(bvLowered);
        memoryPanel_->SetParentColor(true);
        memoryPanel_->SetCaption("");
        memoryLabel_ = new TLabel(this);
        memoryLabel_->SetParent(memoryPanel_);
        memoryLabel_->SetAutoSize(false);
        memoryLabel_->SetBounds(4, 3, 26, 14);
        memoryLabel_->SetAlignment(taCenter);
        memoryLabel_->SetCaption("");
    } else {
        for (const TKeyPlace& p : kPopupKeys)
            add(p.kind, p.x, p.y, p.width, 21);
    }
    // Engine events are forwarded as panel events with the panel as sender; the beep goes through
    // the system service.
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
        // Returning false when the clipboard has neither Unicode nor ANSI text keeps the engine
        // from pasting anything.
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
    // The free notification moves to the new label, so Notification clears the pointer if that
    // label is destroyed.
    if (displayLabel_)
        displayLabel_->RemoveFreeNotification(this);
    displayLabel_ = Value;
    if (displayLabel_) {
        displayLabel_->FreeNotification(this);
        // A newly set label shows the current display at once, not after the next key.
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

TCalcButton* TCalculatorPanel::ButtonOfKind(int Kind) const
{
    for (TCalcButton* b : buttons_)
        if (b->Kind() == Kind)
            return b;
    return nullptr;
}

void TCalculatorPanel::UpdateMemoryLabel()
{
    if (memoryLabel_)
        memoryLabel_->SetCaption(engine_.Memory() != 0 ? "M" : "");
}

TCalcButton* TCalculatorPanel::ButtonForKey(wchar_t Key) const
{
    // Uppercasing lets "q" find the sqrt key; keys whose Tag is -1 are skipped in the loop below.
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
    switch (b->Kind()) {
        case 12: {
            const std::string& sep = FormatSettings.DecimalSeparator;
            // The separator key sends the locale's single-byte separator, else "."; the engine
            // accepts either.
            CalcKey(sep.size() == 1 ? static_cast<unsigned char>(sep[0]) : L'.');
            return;
        }
        // The memory keys break out to refresh the indicator; storing 0 or clearing hides the "M".
        // All other keys return.
        case 23:
            engine_.MemoryAdd();
            break;
        case 24:
            engine_.MemoryStore();
            break;
        case 25:
            engine_.MemoryRecall();
            break;
        case 26:
            engine_.MemoryClear();
            break;
        case 27:
            // In error, confirm only beeps (if enabled) and raises no OnConfirm.
            if (engine_.Status() == csError) {
                if (engine_.BeepOnError())
                    SystemService().Beep(0);
                return;
            }
            // The display is normalized before OnConfirm, so a handler reading it sees the final
            // number.
            engine_.DisplayValue(engine_.DisplayAsNumber());
            if (OnConfirm)
                OnConfirm(this);
            return;
        case 28:
            if (OnCancel)
                OnCancel(this);
            return;
        default:
            // Kinds with no key character give 0 and are ignored.
            if (wchar_t k = CalcKindKey(b->Kind()))
                CalcKey(k);
            return;
    }
    UpdateMemoryLabel();
}

void TCalculatorPanel::SetCtl3DLook(bool Value)
{
    SetCtl3D(Value);
    for (TCalcButton* b : buttons_)
        b->SetStyle(Value ? bsNew : bsWin31);
    if (memoryPanel_) {
        // The 3D look uses a lowered bevel without a border; the flat look uses a single border
        // without a bevel.
        memoryPanel_->SetBevelInner(Value ? bvLowered : bvNone);
        memoryPanel_->SetBorderStyle(Value ? bsNone : bsSingle);
    }
}

void TCalculatorPanel::KeyPress(wchar_t& Key)
{
    // The base KeyPress runs first, so its handlers can change or clear Key before it is mapped.
    TCustomPanel::KeyPress(Key);
    wchar_t k = Key;
    const std::string& sep = FormatSettings.DecimalSeparator;
    // Typed keys are mapped to the characters in kKeys: "," and the separator to ".", Enter to
    // "=", Escape to "C". The matching button is clicked, which goes through ButtonClick. Keys
    // with no button, such as Ctrl+C, go straight to the engine.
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
    // The control is marked disabled and not a tab stop; CreateParams then takes both flags off
    // the window style.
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
    // The size is for 96 pixels per inch and is scaled below.
    SetBounds(0, 0, 104, 127);
    SetColor(clBtnFace);
    SetParentFont(false);
    AssignCalculatorFont(Font());
    calc_ = new TLocCalculator(this);
    calc_->SetParent(this);
    calc_->SetAlign(alClient);
    calc_->SetBevelOuter(bvRaised);
    calc_->SetPrecision(15);
    // The display is normalized before closing, so the accepted value matches what GetValue
    // returns; in error status the popup stays open.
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
    // The screen's vertical pixels per inch, or 96 when no screen DC is available.
    HDC dc = GetDC(nullptr);
    const int ppi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc)
        ReleaseDC(nullptr, dc);
    // The popup and each key's bounds are scaled together; at 144 pixels per inch the width 104
    // becomes 156.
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
    // A double is taken as it is, a string is parsed after trimming with failure giving 0, and any
    // other content leaves 0.
    if (const double* d = std::get_if<double>(&Value))
        v = *d;
    else if (const std::string* s = std::get_if<std::string>(&Value); s && !TryStrToFloat(Trim(*s), v))
        v = 0;
    calc_->Engine().SetValue(std::isfinite(v) ? v : 0);
}

void TPopupCalculator::KeyPress(wchar_t& Key)
{
    // The calculator sees the key first, so it presses its button before the popup window's own
    // handling runs.
    calc_->KeyPress(Key);
    TPopupWindow::KeyPress(Key);
}

void SetupPopupCalculator(TPopupCalculator* Popup, int Precision, bool BeepOnError)
{
    // A null popup is ignored; a precision below 2 is raised to 2, so 1 becomes 2.
    if (!Popup)
        return;
    Popup->Calculator()->SetPrecision(Precision < 2 ? 2 : Precision);
    Popup->Calculator()->SetBeepOnError(BeepOnError);
}
