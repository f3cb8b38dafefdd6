// The masked edit over the system edit: typing, deleting and pasting go through the mask engine.
#include "platform/controls/mask.h"

#include "platform/controls/controls_publish.h"
#include "platform/controls/controls_texts.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

IMPLEMENT_CLASS(TCustomMaskEdit)
IMPLEMENT_CLASS(TMaskEdit)

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

// The value is read before the mask changes because GetText still parses the window text with the
// old mask. The new mask then rebuilds the edit text from that value. Reading after the mask is
// replaced would parse old edit text with the new positions.
void TCustomMaskEdit::SetEditMask(const std::string& Value)
{
    if (editMask_ == Value)
        return;
    std::string value = GetText();
    editMask_ = Value;
    mask_ = TEditMask(Value, FormatSettings.DateSeparator, FormatSettings.TimeSeparator);
    // The system edit is capped at one character per mask position. An empty mask sets 0 and
    // writes the value straight into the window.
    SetMaxLength(IsMasked() ? mask_.Length() : 0);
    if (IsMasked())
        SetEditText(mask_.EditTextFromText(value));
    else
        TCustomEdit::SetTextBuf(value);
}

std::string TCustomMaskEdit::EditText() const
{
    return TCustomEdit::GetText();
}

// The text goes through the mask before it is written, so literals sit in place and unaccepted
// characters become blanks. The window is left alone when the formatted text already matches it.
void TCustomMaskEdit::SetEditText(const std::string& Value)
{
    std::string formatted = IsMasked() ? mask_.FormatEditText(Value) : Value;
    if (TCustomEdit::GetText() == formatted)
        return;
    TCustomEdit::SetTextBuf(formatted);
}

// A masked Text is derived from the window text on every call. For example, with mask "000-00;0;_"
// and edit text "12_-__", the result is "12" plus three spaces: the blank becomes a space and the
// '-' is dropped because the save field is '0'.
std::string TCustomMaskEdit::GetText() const
{
    if (!IsMasked())
        return TCustomEdit::GetText();
    return mask_.TextFromEditText(EditText());
}

void TCustomMaskEdit::SetTextBuf(const std::string& Value)
{
    if (!IsMasked()) {
        TCustomEdit::SetTextBuf(Value);
        return;
    }
    // A value is placed through the mask, so a value without literals still lands around them.
    SetEditText(mask_.EditTextFromText(Value));
}

void TCustomMaskEdit::ValidateEdit()
{
    // An unchanged field is never checked, so a field left untouched passes even when it is
    // incomplete.
    if (!IsMasked() || !Modified())
        return;
    int pos = 0;
    if (!mask_.Validate(EditText(), pos)) {
        if (HandleAllocated())
            SendMessageW(WindowHandle(), EM_SETSEL, static_cast<WPARAM>(pos), pos + 1);
        throw EDBEditError(ControlsText::MaskEditInvalid);
    }
}

void TCustomMaskEdit::Reset()
{
    if (!Modified())
        return;
    // oldValue_ is the edit text taken in DoEnter. Clearing Modified afterwards makes the exit
    // check pass over the restored text.
    SetEditText(oldValue_);
    SetModified(false);
}

TEditMask::TState TCustomMaskEdit::State()
{
    TEditMask::TState s;
    // The window text is reformatted and turned into code points, so indices in the state match
    // mask positions.
    s.text = Utf8ToU32(mask_.FormatEditText(EditText()));
    s.selStart = SelStart();
    s.selLength = SelLength();
    return s;
}

void TCustomMaskEdit::Apply(const TEditMask::TState& S)
{
    std::string text = U32ToUtf8(S.text);
    if (text != EditText())
        SetEditText(text);
    // Modified is set after every editing step, even one that leaves the text as it was. Esc and
    // the exit check then treat the field as touched.
    SetModified(true);
    SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(S.selStart), S.selStart + S.selLength);
}

void TCustomMaskEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    // The base handler runs first, so an OnKeyDown handler can zero Key and keep the mask from
    // acting.
    TCustomEdit::KeyDown(Key, Shift);
    if (!Key || !IsMasked() || ReadOnly())
        return;
    if (Key == VK_INSERT && Shift.Contains(ssShift) && !Shift.Contains(ssCtrl)) {
        // The system edit would paste past the mask.
        SendMessageW(Handle(), WM_PASTE, 0, 0);
        Key = 0;
    } else if (Key == VK_DELETE) {
        // Shift+Del becomes WM_CUT, which Dispatch turns into copy plus clear. Plain Del blanks
        // the next input position in place; it never shifts the later characters.
        if (Shift.Contains(ssShift)) {
            SendMessageW(Handle(), WM_CUT, 0, 0);
        } else {
            TEditMask::TState s = State();
            mask_.DeleteChars(s, false);
            Apply(s);
        }
        Key = 0;
    }
}

void TCustomMaskEdit::KeyPress(wchar_t& Key)
{
    TCustomEdit::KeyPress(Key);
    if (!Key || !IsMasked())
        return;
    // Esc restores the text from entry and selects it all.
    if (Key == 27) {
        Reset();
        SelectAll();
        Key = 0;
        return;
    }
    if (ReadOnly() || Key == L'\r' || Key == 127 || (Key < 32 && Key != L'\b'))
        return; // copy, paste and cut arrive as their own messages
    TEditMask::TState s = State();
    // Backspace blanks the previous input position, skipping literals. Any other character goes
    // through the mask. Key is zeroed in every branch, so the system edit never inserts the
    // character itself.
    if (Key == L'\b') {
        mask_.DeleteChars(s, true);
        Apply(s);
    } else if (mask_.InputChar(s, static_cast<char32_t>(Key))) {
        Apply(s);
    } else {
        MessageBeep(0);
    }
    Key = 0;
}

void TCustomMaskEdit::DoEnter()
{
    // reEnter_ marks focus pulled back by a failed exit check. oldValue_ then keeps the text from
    // the first entry, so Esc still restores the text that was there before the refused edit.
    if (!reEnter_)
        oldValue_ = EditText();
    reEnter_ = false;
    TCustomEdit::DoEnter();
}

void TCustomMaskEdit::Dispatch(TMessage& Message)
{
    if (IsMasked()) {
        switch (Message.Msg) {
            // Clipboard text is read as UTF-16 and turned into code points. When the clipboard
            // cannot be opened or holds no text, pasted stays empty, Paste returns false and the
            // edit beeps. Returning here keeps the system edit from pasting past the mask.
            case WM_PASTE: {
                if (ReadOnly())
                    return;
                std::u32string pasted;
                if (OpenClipboard(WindowHandle())) {
                    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
                        if (auto* w = static_cast<const wchar_t*>(GlobalLock(h))) {
                            pasted = Utf8ToU32(Utf16ToUtf8(w));
                            GlobalUnlock(h);
                        }
                    }
                    CloseClipboard();
                }
                TEditMask::TState s = State();
                if (mask_.Paste(s, pasted))
                    Apply(s);
                else
                    MessageBeep(0);
                return;
            }
            case WM_CUT:
            case WM_CLEAR: {
                if (ReadOnly())
                    return;
                // WM_COPY is not handled here and goes on to the system edit. The selection is
                // copied first and only then blanked in place.
                if (Message.Msg == WM_CUT)
                    SendMessageW(WindowHandle(), WM_COPY, 0, 0);
                TEditMask::TState s = State();
                if (s.selLength > 0) {
                    mask_.DeleteChars(s, false);
                    Apply(s);
                }
                return;
            }
            case CM_WANTSPECIALKEY:
                // Esc gives back the old text before the form's Cancel button sees it.
                if (Message.WParam == VK_ESCAPE && Modified()) {
                    // Result 1 claims the Esc key for this edit, so KeyPress gets it and calls
                    // Reset.
                    Message.Result = 1;
                    return;
                }
                break;
            case CM_EXIT:
                try {
                    ValidateEdit();
                } catch (...) {
                    // When the value is refused, focus goes back to the edit and the error is
                    // rethrown, so the base class never sees the exit. The flag keeps DoEnter from
                    // overwriting oldValue_.
                    reEnter_ = true;
                    if (CanFocus())
                        SetFocus();
                    throw;
                }
                break;
        }
    }
    TCustomEdit::Dispatch(Message);
}

void TMaskEdit::Publish(TPublisher<TMaskEdit>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.String("EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask);
    p.String(
        "Text", [](const TMaskEdit* e) { return e->Text(); },
        [](TMaskEdit* e, const std::string& v) { e->SetText(v); });
    // MaxLength is stored only for an unmasked edit, because SetEditMask derives it from the mask
    // length otherwise.
    p.Integer("MaxLength", &TMaskEdit::MaxLength, &TMaskEdit::SetMaxLength, 0).stored = [](const TObject* o) {
        return !static_cast<const TMaskEdit*>(o)->IsMasked();
    };
    p.Char("PasswordChar", &TMaskEdit::PasswordChar, &TMaskEdit::SetPasswordChar, U'\0');
    p.Enum("CharCase", &TMaskEdit::CharCase, &TMaskEdit::SetCharCase, ecNormal);
    p.Boolean("ReadOnly", &TMaskEdit::ReadOnly, &TMaskEdit::SetReadOnly, false);
    p.Boolean("AutoSelect", &TMaskEdit::AutoSelect, &TMaskEdit::SetAutoSelect, true);
    p.Enum("BorderStyle", &TMaskEdit::BorderStyle, &TMaskEdit::SetBorderStyle, bsSingle);
    p.Boolean("Ctl3D", &TMaskEdit::Ctl3D, &TMaskEdit::SetCtl3D, true);
    p.Boolean("AutoSize", &TMaskEdit::AutoSize, &TMaskEdit::SetAutoSize, true);
    PUBLISH_CONTROL_EVENT(TMaskEdit, OnChange);
}
