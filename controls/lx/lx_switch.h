// TLxSwitch: an on/off switch drawn as one of two pictures, toggled by a click, a key or its accelerator.
#pragma once

#include <memory>

// Form data makes the class by name: a source that includes this header links it.
extern const char kLxSwitchLinked;
[[gnu::used]] static const char* const kLxSwitchLink = &kLxSwitchLinked;

#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"
#include "platform/graphics/bitmap.h"

enum TTextPos { tpNone, tpLeft, tpRight, tpAbove, tpBelow };
DECLARE_ENUM_NAMES(TTextPos, "tpNone", "tpLeft", "tpRight", "tpAbove", "tpBelow")

class TLxSwitch : public TCustomControl {
    DECLARE_CLASS(TLxSwitch, TCustomControl)
public:
    explicit TLxSwitch(TComponent* AOwner);
    ~TLxSwitch() override;

    bool StateOn() const { return stateOn_; }
    void SetStateOn(bool Value);
    void Toggle() { SetStateOn(!stateOn_); }
    TBitmap* GlyphOff() const { return glyphs_[0].get(); }
    // Null restores the drawn default.
    void SetGlyphOff(const TBitmap* Value) { SetGlyph(0, Value); }
    TBitmap* GlyphOn() const { return glyphs_[1].get(); }
    void SetGlyphOn(const TBitmap* Value) { SetGlyph(1, Value); }
    // Bit 0: the off picture is the user's, bit 1: the on picture.
    unsigned UserGlyphs() const { return userGlyphs_; }
    TTextPos TextPosition() const { return textPosition_; }
    void SetTextPosition(TTextPos Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool Value);
    TShortCut ToggleKey() const { return toggleKey_; }
    void SetToggleKey(TShortCut Value) { toggleKey_ = Value; }
    // The picture painted now: the glyph of the state, or its disabled look.
    TBitmap* CurrentPicture();
    // Where the picture stands in the client area.
    TRect PictureRect();

    TNotifyEvent OnOn;
    TNotifyEvent OnOff;

    void Dispatch(TMessage& Message) override;
    static void Publish(TPublisher<TLxSwitch>& p);
    void DefineProperties(TFiler& Filer) override;
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    void SetGlyph(int Index, const TBitmap* Value);

    std::unique_ptr<TBitmap> glyphs_[2];
    std::unique_ptr<TBitmap> disabled_[2];
    unsigned userGlyphs_ = 0;
    bool stateOn_ = false;
    TTextPos textPosition_ = tpNone;
    TBorderStyle borderStyle_ = bsNone;
    bool showFocus_ = true;
    TShortCut toggleKey_ = VK_SPACE;
};
