// Message boxes: the message dialog form (icon, text, buttons, sized to its text) and ShowMessage.
#include "platform/controls/msgbox.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_texts.h"
#include "platform/controls/form_parts.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <memory>

// Builds the message dialog in code. CreateMessageDialog measures the text with the form's font
// and turns dialog units into pixels from the font's average character size. It then lays out the
// icon, the text and a centred row of buttons, and hands the unshown form to the caller.
// MessageDlgPos shows it modally and returns the modal result the pressed button set. MeasureText
// and Paint must use the same DrawText flags so the text wraps into textRect exactly as measured.
DECLARE_ENUM_NAMES(TMsgDlgType, "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom")
DECLARE_ENUM_NAMES(TMsgDlgBtn, "mbYes", "mbNo", "mbOK", "mbCancel", "mbAbort", "mbRetry", "mbIgnore", "mbAll",
                   "mbNoToAll", "mbYesToAll", "mbHelp")

namespace {

// Caption and modal result of one button kind.
struct ButtonKind {
    const char* caption;
    TModalResult result;
};
// Indexed by TMsgDlgBtn.
using namespace ControlsText;
// The last entry, for mbHelp, carries mrNone, so Help runs Click without closing the dialog.
constexpr ButtonKind kButtons[] = {
    {MsgDlgButtons[0], mrYes},      {MsgDlgButtons[1], mrNo},    {MsgDlgButtons[2], mrOk},
    {MsgDlgButtons[3], mrCancel},   {MsgDlgButtons[4], mrAbort}, {MsgDlgButtons[5], mrRetry},
    {MsgDlgButtons[6], mrIgnore},   {MsgDlgButtons[7], mrAll},   {MsgDlgButtons[8], mrNoToAll},
    {MsgDlgButtons[9], mrYesToAll}, {MsgDlgButtons[10], mrNone},
};
// Indexed by TMsgDlgType, like kIcons; the null for mtCustom makes the caption the application
// title, and the null icon leaves the text flush with the margin.
constexpr const char* kCaptions[] = {MsgDlgCaptions[0], MsgDlgCaptions[1], MsgDlgCaptions[2], MsgDlgCaptions[3],
                                     nullptr};
const wchar_t* const kIcons[] = {IDI_EXCLAMATION, IDI_HAND, IDI_ASTERISK, IDI_QUESTION, nullptr};

// A push button of the message dialog: ends the modal loop with its result; Enter and Esc reach it
// through the form's dialog keys.
class TMsgDlgButton : public TWinControl {
public:
    // Default makes it the BS_DEFPUSHBUTTON; Cancel makes it the button Esc presses.
    TMsgDlgButton(TComponent* AOwner, TModalResult Result, bool Default, bool Cancel)
        : TWinControl(AOwner), result_(Result), default_(Default), cancel_(Cancel)
    {
        SetTabStop(true);
    }

    void Click() override
    {
        // A result of mrNone leaves the modal result alone, so the dialog stays open.
        if (TCustomForm* form = ParentForm(); form && result_ != mrNone)
            form->SetModalResult(result_);
        TWinControl::Click();
    }

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, L"BUTTON");
        Params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    }

    void Dispatch(TMessage& Message) override
    {
        switch (Message.Msg) {
            case CN_COMMAND:
                // Every CN_COMMAND ends here; only BN_CLICKED presses the button.
                if (HIWORD(Message.WParam) == BN_CLICKED)
                    Click();
                return;
            case CM_DIALOGCHAR:
                // The underlined letter presses the button, with or without Alt.
                if (IsAccel(static_cast<wchar_t>(Message.WParam)) && Enabled()) {
                    Click();
                    Message.Result = 1;
                }
                return;
            // Enter belongs to the focused button, or to the default button when no message button
            // has the focus; Esc belongs to the cancel button. Result 1 tells the form the key was
            // used.
            case CM_DIALOGKEY: {
                TCustomForm* form = ParentForm();
                bool buttonFocused = form && dynamic_cast<TMsgDlgButton*>(form->ActiveControl()) != nullptr;
                bool mine = (Message.WParam == VK_RETURN && (Focused() || (default_ && !buttonFocused))) ||
                            (Message.WParam == VK_ESCAPE && cancel_);
                if (mine && Enabled()) {
                    Click();
                    Message.Result = 1;
                }
                return;
            }
        }
        TWinControl::Dispatch(Message);
    }

private:
    // Only the character after the first '&' counts; a caption without one, or ending in it, has
    // none. CharUpperW treats a pointer whose high word is zero as one character, hence the casts
    // to LPWSTR.
    bool IsAccel(wchar_t ch) const
    {
        std::wstring caption = Utf8ToUtf16(Caption());
        size_t amp = caption.find(L'&');
        if (amp == std::wstring::npos || amp + 1 >= caption.size())
            return false;
        return CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(caption[amp + 1]))) ==
               CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(ch)));
    }

    TModalResult result_;
    bool default_;
    bool cancel_;
};

// The dialog form: draws its icon and text; the buttons are its children.
class TMessageForm : public TForm {
public:
    explicit TMessageForm(TComponent* AOwner) : TForm(AOwner) {}
    HICON icon = nullptr;
    std::string message;
    TRect iconRect;
    TRect textRect;

protected:
    // The font is selected into the raw DC that DrawTextW draws on, and the old object is put back
    // afterwards.
    void Paint() override
    {
        TForm::Paint();
        HDC dc = Canvas()->Handle();
        if (icon)
            DrawIconEx(dc, iconRect.Left, iconRect.Top, icon, 32, 32, 0, nullptr, DI_NORMAL);
        Canvas()->Font()->Assign(Font());
        Canvas()->Brush()->SetStyle(bsClear);
        RECT r{textRect.Left, textRect.Top, textRect.Right, textRect.Bottom};
        std::wstring text = Utf8ToUtf16(message);
        HGDIOBJ old = SelectObject(dc, Canvas()->Font()->Handle());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                    DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
        SelectObject(dc, old);
    }
};

// Average character size of the form's font, for dialog units.
TSize AverageCharSize(TForm* form)
{
    // Measures all 52 letters and halves the per-pair width with rounding: a 364-pixel extent
    // gives (364/26 + 1) / 2 = 7. Both sizes are kept at 1 or more.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, form->Font()->Handle());
    static const wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE s{};
    GetTextExtentPoint32W(dc, kAlphabet, 52, &s);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return TSize{std::max<LONG>(1, (s.cx / 26 + 1) / 2), std::max<LONG>(1, s.cy)};
}

TRect MeasureText(TForm* form, const std::string& msg, int maxWidth)
{
    // The screen DC only needs the form's font selected. An empty message is measured as one space
    // so the text keeps one line's height. DT_CALCRECT fills in the wrapped height and the widest
    // line's right edge.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, form->Font()->Handle());
    std::wstring text = Utf8ToUtf16(msg);
    RECT r{0, 0, maxWidth, 0};
    ::DrawTextW(dc, text.empty() ? L" " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()), &r,
                DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // A word longer than a line is broken (DT_EDITCONTROL); never wider than asked in any case.
    return Rect(0, 0, std::min<int>(r.right, maxWidth), r.bottom);
}

} // namespace

// Only a TMessageForm, as made by CreateMessageDialog, answers with text.
std::string MessageDialogText(const TCustomForm* Form)
{
    const auto* message = dynamic_cast<const TMessageForm*>(Form);
    return message ? message->message : std::string();
}

TForm* CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    // Falling back to OK also keeps count at 1 or more, so the row width below never goes
    // negative.
    if (Buttons.Empty())
        Buttons = TMsgDlgButtons{mbOK};
    // Frees the half-built form if a step throws; release hands it to the caller.
    std::unique_ptr<TMessageForm> form(NewForm<TMessageForm>(Application()));
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons(TBorderIcons{biSystemMenu});
    form->SetPosition(poScreenCenter);
    form->SetCaption(kCaptions[DlgType] ? kCaptions[DlgType] : Application()->Title());
    form->message = Msg;
    if (kIcons[DlgType])
        form->icon = LoadIconW(nullptr, kIcons[DlgType]);

    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // its height: with a 7×16 character, a 50×14 button is MulDiv(50,7,4) = 88 by MulDiv(14,16,8)
    // = 28 pixels.
    const TSize ch = AverageCharSize(form.get());
    auto dluX = [&](int units) { return MulDiv(units, ch.cx, 4); };
    auto dluY = [&](int units) { return MulDiv(units, ch.cy, 8); };
    const int margin = dluX(8), vmargin = dluY(8), spacing = dluX(4), vspacing = dluY(8);
    const int buttonWidth = dluX(50), buttonHeight = dluY(14), buttonSpacing = dluX(4);

    TRect text = MeasureText(form.get(), Msg, Screen()->Width() / 2);
    int iconWidth = form->icon ? 32 + spacing : 0;
    int iconHeight = form->icon ? 32 : 0;

    // Without OK or Yes no button is default or active; without Cancel, No or OK, Esc presses
    // nothing.
    TMsgDlgBtn defaultButton = Buttons.Contains(mbOK) ? mbOK : mbYes;
    TMsgDlgBtn cancelButton = Buttons.Contains(mbCancel) ? mbCancel : Buttons.Contains(mbNo) ? mbNo : mbOK;
    int count = 0;
    for (int b = mbYes; b <= mbHelp; ++b)
        if (Buttons.Contains(static_cast<TMsgDlgBtn>(b)))
            ++count;
    int buttonsWidth = count * buttonWidth + (count - 1) * buttonSpacing;

    // The width is that of the wider of icon-plus-text and the button row; the buttons sit below
    // the taller of icon and text.
    int clientWidth = std::max(iconWidth + text.Width(), buttonsWidth) + 2 * margin;
    int top = vmargin + std::max(iconHeight, text.Height()) + vspacing;
    form->SetClientSize(clientWidth, top + buttonHeight + vmargin);
    form->iconRect = Bounds(margin, vmargin, 32, 32);
    form->textRect = Bounds(margin + iconWidth, vmargin, text.Width(), text.Height());

    int x = (clientWidth - buttonsWidth) / 2;
    for (int b = mbYes; b <= mbHelp; ++b) {
        auto kind = static_cast<TMsgDlgBtn>(b);
        if (!Buttons.Contains(kind))
            continue;
        auto* button = new TMsgDlgButton(form.get(), kButtons[b].result, kind == defaultButton, kind == cancelButton);
        // The enum name without its two-letter prefix: mbOK gives OK.
        button->SetName(std::string(EnumInfo<TMsgDlgBtn>().names[b]).substr(2));
        button->SetCaption(kButtons[b].caption);
        button->SetBounds(x, top, buttonWidth, buttonHeight);
        button->SetParent(form.get());
        if (kind == defaultButton)
            form->SetActiveControl(button);
        x += buttonWidth + buttonSpacing;
    }
    return form.release();
}

int MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y)
{
    (void)HelpCtx;
    TFormPtr<TForm> form(CreateMessageDialog(Msg, DlgType, Buttons));
    // Either coordinate switches to poDesigned so showing does not re-centre the form; an axis
    // given as negative is centred by hand from the form's size.
    if (X >= 0 || Y >= 0) {
        form->SetPosition(poDesigned);
        form->SetBounds(X >= 0 ? X : (Screen()->Width() - form->Width()) / 2,
                        Y >= 0 ? Y : (Screen()->Height() - form->Height()) / 2, form->Width(), form->Height());
    }
    return form->ShowModal();
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
    return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

void ShowMessage(const std::string& Msg)
{
    // mtCustom gives the application title as caption and no icon.
    MessageDlg(Msg, mtCustom, TMsgDlgButtons{mbOK});
}
