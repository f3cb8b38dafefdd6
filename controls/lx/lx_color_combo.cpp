// TOwnerDrawComboBox and TColorComboBox.
#include "controls/lx/lx_color_combo.h"

#include <algorithm>

#include "platform/controls/controls_publish.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"

IMPLEMENT_CLASS(TOwnerDrawComboBox)
IMPLEMENT_CLASS(TColorComboBox)
const char kLxColorComboLinked = 1;

// ---- TOwnerDrawComboBox -----------------------------------------------------------------------------------------
TOwnerDrawComboBox::TOwnerDrawComboBox(TComponent* AOwner) : TCustomComboBox(AOwner)
{
    // Calls the base class's SetStyle to make the list owner-drawn; this class's own SetStyle
    // takes the other style enum.
    TCustomComboBox::SetStyle(csOwnerDrawFixed);
    ResetItemHeight();
}

void TOwnerDrawComboBox::SetStyle(TOwnerDrawComboStyle Value)
{
    // Style bits only take effect when a window is created, so a change rebuilds an existing
    // window.
    if (odStyle_ == Value)
        return;
    odStyle_ = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TOwnerDrawComboBox::CreateParams(TCreateParams& Params)
{
    TCustomComboBox::CreateParams(Params);
    static const DWORD kinds[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST};
    // Clears the low two bits (the combo kind) and puts in the kind for odStyle_; the array is
    // indexed by the style value, so its order must follow TOwnerDrawComboStyle, and fixed
    // owner-draw is always added.
    Params.Style = (Params.Style & ~3u) | kinds[odStyle_] | CBS_OWNERDRAWFIXED;
}

void TOwnerDrawComboBox::ResetItemHeight()
{
    // Measures the current font on a screen device context; the item height is the text height
    // plus 1, but never below 9.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    SetItemHeight(std::max<int>(tm.tmHeight + 1, 9));
}

void TOwnerDrawComboBox::CreateWnd()
{
    // Measured before the base creates the window, so the new window uses the current height.
    ResetItemHeight();
    TCustomComboBox::CreateWnd();
}

void TOwnerDrawComboBox::Dispatch(TMessage& Message)
{
    // The base handles the message first so that Font() already holds the new font; the window is
    // then rebuilt so it takes the new item height.
    if (Message.Msg == CM_FONTCHANGED) {
        TCustomComboBox::Dispatch(Message);
        ResetItemHeight();
        if (HandleAllocated())
            RecreateWnd();
        return;
    }
    TCustomComboBox::Dispatch(Message);
}

// ---- TColorComboBox ---------------------------------------------------------------------------------------------
TColor TColorComboBox::ListColor(int Index)
{
    static const TColor colors[kColorCount] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                               clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                               clBlue,  clFuchsia, clAqua,   clWhite};
    // Index must be 0..kColorCount-1; there is no range check.
    return colors[Index];
}

TColorComboBox::TColorComboBox(TComponent* AOwner)
    : TOwnerDrawComboBox(AOwner), colorNames_(std::make_unique<TStringList>())
{
    colorNames_->OnChange = TNotifyEvent(this, &TColorComboBox::NamesChanged);
}

TColorComboBox::~TColorComboBox()
{
    // The handler is cleared before the owned string list is destroyed after this body.
    colorNames_->OnChange = nullptr;
}

void TColorComboBox::FillList()
{
    // filling_ stays true for this scope and is reset on exit, so Change calls caused by Clear and
    // Add give no OnChange.
    TRestoreOnExit filling(filling_, true);
    Items()->Clear();
    for (int i = 0; i < kColorCount; ++i) {
        // Names are taken from ColorNames by position; a missing or empty name falls back to the
        // colour's identifier with its first two characters dropped, so clMaroon becomes "Maroon".
        std::string name = i < colorNames_->Count() ? colorNames_->Strings(i) : std::string();
        if (name.empty()) {
            ColorToIdent(ListColor(i), name);
            name = name.substr(2);
        }
        Items()->Add(name);
    }
}

void TColorComboBox::CreateWnd()
{
    TOwnerDrawComboBox::CreateWnd();
    FillList();
    TColor keep = colorValue_;
    colorValue_ = clNone; // apply it again even when it looks unchanged
    // Marking the list as filling keeps this second application from firing OnChange.
    TRestoreOnExit filling(filling_, true);
    SetColorValue(keep);
}

void TColorComboBox::NamesChanged(TObject*)
{
    // Rebuilding the window makes CreateWnd refill the list with the new names; without a window,
    // they are used when one is created.
    if (HandleAllocated())
        RecreateWnd();
}

int TColorComboBox::IndexOfColor(TColor Value)
{
    for (int i = 0; i < kColorCount; ++i)
        if (ListColor(i) == Value)
            return i;
    return -1;
}

TColor TColorComboBox::ColorValue()
{
    // In an editable style with no item selected, the text was typed: a list name is tried first,
    // then a colour string, and the stored value is kept if neither matches.
    if (Style() != ocsDropDownList && HandleAllocated() && ItemIndex() < 0) {
        std::string text = Text();
        int i = Items()->IndexOf(text);
        if (i >= 0 && i < kColorCount)
            return ListColor(i);
        try {
            return StringToColor(text);
        } catch (const Exception&) {
            return colorValue_;
        }
    }
    return colorValue_;
}

void TColorComboBox::SetColorValue(TColor Value)
{
    int selected = HandleAllocated() ? ItemIndex() : -1;
    // Returns early only when an item is selected and the value is the same; with no selection the
    // value is shown again, so typed text is replaced.
    if (selected >= 0 && Value == colorValue_)
        return;
    colorValue_ = Value;
    if (HandleAllocated())
        ShowColor(Value, selected);
    // No event during filling or while loading from form data.
    if (!filling_ && !ComponentState().Contains(csLoading))
        OnChange(this);
}

void TColorComboBox::ShowColor(TColor Value, int Selected)
{
    // A list colour selects its item; in the drop-down list style an unknown colour clears the
    // selection; in the other styles its name is shown as text, without a leading "cl".
    int i = IndexOfColor(Value);
    if (i >= 0) {
        if (i != Selected)
            SetItemIndex(i);
    } else if (Style() == ocsDropDownList) {
        SetItemIndex(-1);
    } else {
        std::string name = ColorToString(Value);
        if (name.rfind("cl", 0) == 0)
            name = name.substr(2);
        SetItemIndex(-1);
        SetText(name);
    }
}

void TColorComboBox::Change()
{
    if (filling_ || ComponentState().Contains(csLoading))
        return;
    int i = ItemIndex();
    // A chosen item fires OnChange only when it gives a colour other than the stored one.
    if (i >= 0 && i < kColorCount) {
        if (ListColor(i) != colorValue_) {
            colorValue_ = ListColor(i);
            OnChange(this);
        }
        return;
    }
    // Typed text: an event only when it names another colour.
    TColor c = ColorValue();
    if (c != colorValue_) {
        colorValue_ = c;
        OnChange(this);
    }
}

void TColorComboBox::SetDisplayNames(bool Value)
{
    if (displayNames_ == Value)
        return;
    displayNames_ = Value;
    Invalidate();
}

void TColorComboBox::DrawItem(int Index, TRect R, TOwnerDrawState State)
{
    TCanvas* c = Canvas();
    c->FillRect(R);
    if (Index < 0 || Index >= kColorCount)
        return;
    // With names, the swatch is a 22-pixel box and the text starts 28 pixels in; without names, it
    // fills the row except a small margin.
    TRect swatch(R.Left + 2, R.Top + 2, displayNames_ ? R.Left + 2 + 22 : R.Right - 3, R.Bottom - 2);
    TColor textColor = c->Font()->Color();
    // The swatch is framed in clWindowText and its inside, inset by one pixel, is filled with the
    // list colour.
    c->Brush()->SetColor(clWindowText);
    c->FrameRect(swatch);
    c->Brush()->SetColor(ListColor(Index));
    c->FillRect(TRect(swatch.Left + 1, swatch.Top + 1, swatch.Right - 1, swatch.Bottom - 1));
    if (displayNames_) {
        // The text is drawn without a background over the filled row, in the font colour read
        // before the brush was changed.
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetColor(textColor);
        // The items hold UTF-8, so the name is converted for DrawTextW.
        std::wstring name = Utf8ToUtf16(Items()->Strings(Index));
        RECT tr{R.Left + 28, R.Top, R.Right, R.Bottom};
        ::SetBkMode(c->Handle(), TRANSPARENT);
        ::SetTextColor(c->Handle(), static_cast<COLORREF>(ColorToRGB(textColor)));
        DrawTextW(c->Handle(), name.c_str(), static_cast<int>(name.size()), &tr,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void TColorComboBox::Publish(TPublisher<TColorComboBox>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Enum("Style", &TColorComboBox::Style, &TColorComboBox::SetStyle, ocsDropDownList);
    // ColorValue() is not const, so the getter casts const away; reading the property this way
    // also picks up a colour typed into the text.
    p.Color(
        "ColorValue", [](const TColorComboBox* c) { return const_cast<TColorComboBox*>(c)->ColorValue(); },
        &TColorComboBox::SetColorValue, clBlack);
    p.Strings("ColorNames", &TColorComboBox::ColorNames);
    p.Boolean("DisplayNames", &TColorComboBox::DisplayNames, &TColorComboBox::SetDisplayNames, true);
    p.Integer("DropDownCount", &TColorComboBox::DropDownCount, &TColorComboBox::SetDropDownCount, 8);
    PUBLISH_CONTROL_EVENT(TColorComboBox, OnChange);
    PUBLISH_CONTROL_EVENT(TColorComboBox, OnDropDown);
}
