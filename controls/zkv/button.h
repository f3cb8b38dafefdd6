// TZKVGlyph and TZKVButton: the painted push button with its picture strip, 3-D caption and pressed look.
#pragma once

#include <memory>
#include <string>

#include "controls/zkv/custom_control.h"
#include "controls/zkv/paint_objects.h"
#include "platform/controls/forms.h"
#include "platform/graphics/bitmap.h"

// A strip of NumGlyphs images side by side; the first is the normal look, the third (of three) the pressed one.
class TZKVGlyph : public TZKVPaintObject {
    DECLARE_CLASS(TZKVGlyph, TZKVPaintObject)
public:
    explicit TZKVGlyph(TPersistent* AOwner = nullptr);
    ~TZKVGlyph() override;
    static void Publish(TPublisher<TZKVGlyph>& p);
    void Assign(const TPersistent* Source) override;

    // The glyph's own copy.
    TBitmap* Bitmap() const { return bitmap_.get(); }
    void SetBitmap(const TBitmap* Value) { bitmap_->Assign(Value); }
    // Values below 1 are ignored: a strip cannot hold no image.
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value) { Store(transparent_, Value); }
    TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor Value) { Store(transparentColor_, Value); }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value) { Store(visible_, Value); }

    int GlyphWidth() const;
    int GlyphHeight() const;

    // The image drawn for a state: 0 the first, 1 the second, kEmbossed the whole strip embossed.
    static constexpr int kEmbossed = -1;
    int ImageFor(bool Enabled, bool Pressed) const;
    // Draws the state's image with its top-left at (X, Y); nothing for an empty or hidden glyph.
    void Draw(TCanvas* Canvas, int X, int Y, bool Enabled, bool Pressed);

private:
    void BitmapChanged(TObject*) { Signal(); }

    std::unique_ptr<TBitmap> bitmap_;
    int numGlyphs_ = 2;
    bool transparent_ = true;
    TColor transparentColor_ = clOlive;
    bool visible_ = true;
};

class TZKVButton : public TZKVCustomControl {
    DECLARE_CLASS(TZKVButton, TZKVCustomControl)
public:
    explicit TZKVButton(TComponent* AOwner);
    ~TZKVButton() override;
    static void Publish(TPublisher<TZKVButton>& p);

    TZKVFont3D* Font3D() const { return font3D_.get(); }
    void SetFont3D(const TZKVFont3D* Value) { font3D_->Assign(Value); }
    TZKVGlyph* Glyph() const { return glyph_.get(); }
    void SetGlyph(const TZKVGlyph* Value) { glyph_->Assign(Value); }
    // The button's own flag: a disabled button keeps its window enabled but neither presses nor clicks,
    // and draws its caption and glyph disabled.
    bool Enabled() const { return buttonEnabled_; }
    void SetEnabled(bool Value) override;
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    bool Pressed() const { return pressed_; }
    // Enter on the form clicks the default button, Esc the cancel button.
    bool Default() const { return default_; }
    void SetDefault(bool Value) { default_ = Value; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool Value) { cancel_ = Value; }
    // Given to the form the button stands on when it clicks (mrNone: the form stays).
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }

    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    void SetTextBuf(const std::string& Value) override;

private:
    void SetPressed(bool Value);
    // Enter belongs to the focused push button; the default button takes it only when no other one has the focus.
    bool TakesEnter() const;

    std::unique_ptr<TZKVFont3D> font3D_;
    std::unique_ptr<TZKVGlyph> glyph_;
    bool buttonEnabled_ = true;
    bool wordWrap_ = false;
    bool pressed_ = false;
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

// A caption that reads over the button's background: over a dark one (a dark gradient, a dark colour) a white
// face with a black shadow below right, since the set's inset look then shows only its light pass and reads
// "Start" as "Slarr"; over a light one the set's inset look in the window text colour; over a picture the look
// stays as it is.
void FitCaptionToBackground(TZKVButton* Button);
