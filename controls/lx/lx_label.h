// TLxCustomLabel and TLxLabel: a window-less label whose caption carries a shadow, embossed when disabled.
#pragma once

#include <string>

#include "platform/classes/alignment.h"
#include "platform/controls/controls.h"
#include "platform/controls/stdctrls.h"

// Form data makes the label by class name: a source that includes this header links it.
extern const char kLxLabelLinked;
[[gnu::used]] static const char* const kLxLabelLink = &kLxLabelLinked;

enum TShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };
DECLARE_ENUM_NAMES(TShadowPosition, "spLeftTop", "spLeftBottom", "spRightBottom", "spRightTop")

// Draws Text twice: in ShadowColor moved by ShadowSize towards ShadowPos, then in the DC's text colour in
// place. R becomes the union of both rectangles (with DT_CALCRECT: the measured text grown by the shadow).
void DrawShadowedText(HDC DC, const std::string& Text, TRect& R, UINT Flags, int ShadowSize, TColor ShadowColor,
                      TShadowPosition ShadowPos);
// Where the shadow of a text at R lies.
TRect ShadowRect(const TRect& R, int ShadowSize, TShadowPosition ShadowPos);

// Tracks whether the mouse is over a graphic control: over it means enabled, the control under the cursor
// (disabled ones included) and the program's thread owning the active window.
bool MouseIsOverControl(TControl* Control);

class TLxCustomLabel : public TGraphicControl {
    DECLARE_CLASS(TLxCustomLabel, TGraphicControl)
public:
    explicit TLxCustomLabel(TComponent* AOwner);
    ~TLxCustomLabel() override;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout Value);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor Value);
    int ShadowSize() const { return shadowSize_; }
    void SetShadowSize(int Value); // a byte: 0 to 255
    TShadowPosition ShadowPos() const { return shadowPos_; }
    void SetShadowPos(TShadowPosition Value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool Value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);
    // Transparent labels leave the parent's background; stored as the absence of csOpaque.
    bool Transparent() const { return !controlStyle_.Contains(csOpaque); }
    void SetTransparent(bool Value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    bool MouseInControl() const { return mouseInControl_; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    // Sets the bounds to the measured text when AutoSize is on.
    void AdjustBounds();

protected:
    void Paint() override;
    virtual TColor LabelFontColor() const;
    virtual std::string LabelText() const;
    virtual void MouseEnter();
    virtual void MouseLeave();
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoDrawText(TRect& R, UINT Flags);

private:
    void UpdateTracking();
    TRect TextRect() const;

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TTextLayout layout_ = tlTop;
    TColor shadowColor_ = clBtnHighlight;
    int shadowSize_ = 1;
    TShadowPosition shadowPos_ = spLeftTop;
    bool showAccelChar_ = true;
    bool showFocus_ = false;
    TWinControl* focusControl_ = nullptr;
    bool wordWrap_ = false;
    int leftMargin_ = 0, rightMargin_ = 0;
    bool mouseInControl_ = false;
    bool dragging_ = false;
};

class TLxLabel : public TLxCustomLabel {
    DECLARE_CLASS(TLxLabel, TLxCustomLabel)
public:
    explicit TLxLabel(TComponent* AOwner) : TLxCustomLabel(AOwner) {}
    static void Publish(TPublisher<TLxLabel>& p);
};
