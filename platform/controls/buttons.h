// Buttons with pictures: TBitBtn (a push button that draws a glyph beside its caption, with stock kinds)
// and TSpeedButton (a painted button that can stay down, alone or in a group).
#pragma once

#include "platform/controls/speed_press.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/bitmap.h"

#include <memory>

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
DECLARE_ENUM_NAMES(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom")
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
DECLARE_ENUM_NAMES(TBitBtnKind, "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                   "bkRetry", "bkIgnore", "bkAll")

// Where the glyph and the caption go inside Client: Margin is the distance of the glyph from its edge (-1
// centres the pair), Spacing the gap between them (-1 spreads them evenly).
struct TButtonLayoutResult {
    TPoint glyph;
    TRect text;
};
TButtonLayoutResult LayoutButton(const TRect& Client, TSize Glyph, TSize Text, TButtonLayout Layout, int Margin,
                                 int Spacing);

// Draws image Index of a strip of NumGlyphs images at X,Y; the bitmap's transparent colour lets the
// background through. Embossed: the image's shape in highlight and shadow colours (a disabled look).
void DrawGlyph(HDC DC, TBitmap* Glyph, int NumGlyphs, int Index, int X, int Y, bool Embossed);

// Tells the other controls of Button's parent that Button of GroupIndex went down or changed AllowAllUp
// (CM_BUTTONPRESSED, WParam the group, LParam the button).
void NotifyButtonGroup(TControl* Button, int GroupIndex);
// The sender of that notice when it is a button of kind T (buttons of other kinds may share the parent).
template <class T>
T* GroupNoticeSender(const TMessage& Message)
{
    return dynamic_cast<T*>(reinterpret_cast<TControl*>(Message.LParam));
}
// Self's answer to that notice (AnswerGroupNotice): takes the sender's AllowAllUp, and lets Down go when
// another button of the group went down; true when it did (the caller shows its up state).
template <class T>
bool TakeGroupNotice(const T* Self, const TMessage& Message, int GroupIndex, bool& Down, bool& AllowAllUp)
{
    T* sender = GroupNoticeSender<T>(Message);
    const TGroupAnswer answer = AnswerGroupNotice(GroupIndex, Down, static_cast<int>(Message.WParam),
                                                  sender && sender != Self, sender && sender->Down());
    if (answer.TakeAllowAllUp)
        AllowAllUp = sender->AllowAllUp();
    if (answer.GoUp)
        Down = false;
    return answer.GoUp;
}
// Clicks Button when a CM_DIALOGCHAR is the accelerator of its caption and it can be clicked now (the
// message answered 1).
void ClickOnDialogChar(TControl* Button, TMessage& Message);

// The caption, modal result and picture of a stock kind.
std::string BitBtnCaption(TBitBtnKind Kind);
TModalResult BitBtnModalResult(TBitBtnKind Kind);
// An 18 x 18 picture drawn for the kind (empty for bkCustom).
std::unique_ptr<TBitmap> MakeKindGlyph(TBitBtnKind Kind);

class TBitBtn : public TButton {
    DECLARE_CLASS(TBitBtn, TButton)
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;

    TBitBtnKind Kind() const { return kind_; }
    // A stock kind sets the caption, the modal result, Default or Cancel and the picture.
    void SetKind(TBitBtnKind Value);
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(const TBitmap* Value);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int Value);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return margin_; }
    void SetMargin(int Value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int Value);

    void Click() override;
    void Dispatch(TMessage& Message) override;
    static void Publish(TPublisher<TBitBtn>& p);

protected:
    void CreateParams(TCreateParams& Params) override;
    void SetButtonStyle(bool ADefault) override;

private:
    void DrawItem(const DRAWITEMSTRUCT& D);
    bool IsCustomCaption() const { return kind_ == bkCustom || Caption() != BitBtnCaption(kind_); }
    bool IsCustomModalResult() const { return kind_ == bkCustom || ModalResult() != BitBtnModalResult(kind_); }
    bool IsCustomGlyph() const { return customGlyph_; }

    TBitBtnKind kind_ = bkCustom;
    std::unique_ptr<TBitmap> glyph_;
    bool customGlyph_ = false;
    bool settingKind_ = false;
    int numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
};

class TSpeedButton : public TGraphicControl {
    DECLARE_CLASS(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool Down() const { return down_; }
    // Only a button with a group index stays down; the down button of a group lets go only with AllowAllUp.
    void SetDown(bool Value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(const TBitmap* Value);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int Value);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return margin_; }
    void SetMargin(int Value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int Value);
    TButtonState State() const { return state_; }

    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    static void Publish(TPublisher<TSpeedButton>& p);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void GlyphChanged();
    void UpdateExclusive();

    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    std::unique_ptr<TBitmap> glyph_;
    int numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    TButtonState state_ = bsUp;
    bool dragging_ = false;
    bool mouseInControl_ = false;
};
