// The painted group box and the radio group built on it.
#include "platform/controls/stdctrls.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/stdctrls_internal.h"
#include "platform/rtl/strings.h"

#include <algorithm>

using stdctrls_internal::Wide;

// ---- TCustomGroupBox ---------------------------------------------------------------------------------------
TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    // The style set is replaced as a whole; csAcceptsControls lets other controls be placed
    // inside.
    controlStyle_ =
        TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
    width_ = 185;
    height_ = 105;
    color_ = clBtnFace;
    parentColor_ = true;
}

int TCustomGroupBox::CaptionHeight()
{
    // The font is measured on a screen DC, so this works before the window exists; the radio group
    // lays its buttons out from it too.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect)
{
    // Children get the box less 2 pixels at the sides and bottom and a caption's height at the
    // top: 185 by 105 with caption height 13 gives (2, 13, 183, 103); the clamps keep it from
    // turning inside out.
    int h = CaptionHeight();
    Rect.Left += 2;
    Rect.Top += h;
    Rect.Right -= 2;
    Rect.Bottom -= 2;
    if (Rect.Right < Rect.Left)
        Rect.Right = Rect.Left;
    if (Rect.Bottom < Rect.Top)
        Rect.Bottom = Rect.Top;
}

void TCustomGroupBox::Paint()
{
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    int h = c->TextHeight("0");
    // The frame starts half a text height down, so the etched line runs through the middle of the
    // caption.
    RECT frame{0, h / 2, Width(), Height()};
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    DrawEdge(c->Handle(), &frame, EDGE_ETCHED, BF_RECT);
    std::string text = Caption();
    if (!text.empty()) {
        std::wstring w = Wide(text);
        // DT_CALCRECT only measures, widening r from x = 8; the fill one pixel wider on each side
        // then breaks the frame line behind the caption.
        RECT r{8, 0, 0, h};
        ::DrawTextW(c->Handle(), w.c_str(), static_cast<int>(w.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        c->Brush()->SetColor(Color());
        c->FillRect(Rect(r.left - 1, r.top, r.right + 1, r.bottom));
        // The text is drawn transparent over the fill just made.
        SetBkMode(c->Handle(), TRANSPARENT);
        SetTextColor(c->Handle(), static_cast<COLORREF>(ColorToRGB(Enabled() ? Font()->Color() : clGrayText)));
        ::DrawTextW(c->Handle(), w.c_str(), static_cast<int>(w.size()), &r, DT_SINGLELINE);
    }
}

void TCustomGroupBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        // A new caption or enabled state only changes the painting.
        case CM_TEXTCHANGED:
        case CM_ENABLEDCHANGED:
            Invalidate();
            TCustomControl::Dispatch(Message);
            return;
        case CM_FONTCHANGED:
            // The caption height depends on the font, so Realign lays children out in the new
            // client rectangle.
            TCustomControl::Dispatch(Message);
            Realign();
            Invalidate();
            return;
        case CM_DIALOGCHAR:
            // On an accelerator match the focus moves into the group and Result 1 marks the key as
            // used.
            if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
                SelectNext(nullptr, true, true);
                Message.Result = 1;
                return;
            }
            break;
    }
    TCustomControl::Dispatch(Message);
}

void TGroupBox::Publish(TPublisher<TGroupBox>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .parentColor = true});
    PublishCaption(p);
}

// ---- TCustomRadioGroup -------------------------------------------------------------------------------------
TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), items_(std::make_unique<TStringList>())
{
    // OnClick tells of a new choice only.
    controlStyle_.Exclude(csAcceptsControls);
    controlStyle_.Exclude(csClickEvents);
    // Any change to the item list rebuilds the buttons.
    items_->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomRadioGroup::~TCustomRadioGroup()
{
    // The handler is cleared first, so nothing the list does while it is destroyed calls back into
    // this group.
    items_->OnChange = nullptr;
    // The buttons are ours; they go before the group's window does.
    for (TRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
}

void TCustomRadioGroup::ItemsChanged()
{
    // During loading nothing is built; Loaded builds the buttons once.
    if (ComponentState().Contains(csLoading))
        return;
    // A stale index drops to the last item, and to -1 when the list is empty.
    if (itemIndex_ >= items_->Count())
        itemIndex_ = items_->Count() - 1;
    UpdateButtons();
}

void TCustomRadioGroup::UpdateButtons()
{
    // updating_ makes ButtonClicked ignore the clicks SetChecked causes during the rebuild.
    updating_ = true;
    // Extra buttons are deleted from the end; missing ones are made with this group as owner and
    // parent and report to ButtonClicked.
    while (static_cast<int>(buttons_.size()) > items_->Count()) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (static_cast<int>(buttons_.size()) < items_->Count()) {
        auto* b = new TRadioButton(this);
        b->OnClick = TNotifyEvent(this, &TCustomRadioGroup::ButtonClicked);
        b->SetParent(this);
        buttons_.push_back(b);
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->SetCaption(items_->Strings(static_cast<int>(i)));
        buttons_[i]->SetChecked(static_cast<int>(i) == itemIndex_);
        // Only the chosen button is a tab stop, or the first one when none is chosen, so Tab
        // enters the group once.
        buttons_[i]->SetTabStop(static_cast<int>(i) == itemIndex_ || (itemIndex_ < 0 && i == 0));
    }
    updating_ = false;
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons()
{
    if (buttons_.empty())
        return;
    int n = static_cast<int>(buttons_.size());
    int cols = std::max(1, columns_);
    // Buttons fill columns top to bottom: five items in two columns give three rows, and item 3 is
    // column 1, row 0.
    int rows = (n + cols - 1) / cols;
    int top = CaptionHeight();
    int colWidth = (Width() - 10) / cols;
    int rowHeight = (Height() - top - 5) / std::max(1, rows);
    int buttonHeight = std::min(rowHeight, CaptionHeight() + 4);
    for (int i = 0; i < n; ++i) {
        int col = i / rows, row = i % rows;
        int y = top + row * rowHeight + (rowHeight - buttonHeight) / 2;
        // Width 185, height 105 and caption height 13 with two columns and three rows give column
        // width 87, row height 29 and button height 17, so item 3 sits at x 95, y 19, 79 wide.
        buttons_[static_cast<size_t>(i)]->SetBounds(8 + col * colWidth, y, colWidth - 8, buttonHeight);
    }
}

void TCustomRadioGroup::ButtonClicked(TObject* Sender)
{
    if (updating_)
        return;
    auto it = std::find(buttons_.begin(), buttons_.end(), Sender);
    // Only the newly checked button counts; the one losing its check, and any sender that is not a
    // button here, are ignored.
    if (it == buttons_.end() || !(*it)->Checked())
        return;
    int index = static_cast<int>(it - buttons_.begin());
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->SetTabStop(static_cast<int>(i) == index);
    // Click fires only for a new choice, never for the same item again.
    Click();
}

void TCustomRadioGroup::SetItemIndex(int Value)
{
    if (ComponentState().Contains(csLoading)) {
        // During loading the value is kept raw; Loaded clamps it once the items are known.
        itemIndex_ = Value;
        return;
    }
    // Out-of-range values are clamped: 7 with three items gives 2, and any value with no items
    // gives -1.
    if (Value < -1)
        Value = -1;
    if (Value >= items_->Count())
        Value = items_->Count() - 1;
    if (itemIndex_ == Value)
        return;
    itemIndex_ = Value;
    updating_ = true;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->SetChecked(static_cast<int>(i) == Value);
        buttons_[i]->SetTabStop(static_cast<int>(i) == Value || (Value < 0 && i == 0));
    }
    updating_ = false;
}

void TCustomRadioGroup::SetColumns(int Value)
{
    // Between 1 and 16 columns are allowed.
    Value = std::clamp(Value, 1, 16);
    if (columns_ == Value)
        return;
    columns_ = Value;
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::Loaded()
{
    TCustomGroupBox::Loaded();
    int index = itemIndex_;
    // itemIndex_ is reset first so SetItemIndex does not take the loaded value as unchanged and
    // return early; UpdateButtons builds the buttons with none checked.
    itemIndex_ = -1;
    UpdateButtons();
    SetItemIndex(index);
}

void TCustomRadioGroup::Resize()
{
    ArrangeButtons();
    TCustomGroupBox::Resize();
}

void TCustomRadioGroup::FontChanged()
{
    TCustomGroupBox::FontChanged();
    ArrangeButtons();
}

void TCustomRadioGroup::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_SETFOCUS) {
        // The focus goes on to the chosen button.
        if (itemIndex_ >= 0 && itemIndex_ < static_cast<int>(buttons_.size()) &&
            buttons_[static_cast<size_t>(itemIndex_)]->CanFocus()) {
            ::SetFocus(buttons_[static_cast<size_t>(itemIndex_)]->Handle());
            // Returning skips the base class, so the group itself does not keep the focus; with no
            // chosen button it falls through.
            return;
        }
    }
    TCustomGroupBox::Dispatch(Message);
}

void TRadioGroup::Publish(TPublisher<TRadioGroup>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .parentColor = true});
    PublishCaption(p);
    p.Strings("Items", &TRadioGroup::Items);
    // -1, no choice, is the published default.
    p.Integer("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex, -1);
    p.Integer("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns, 1);
}
