// TZKVCustomLabel and TZKVLabel: labels whose caption is drawn in the set's 3-D text (or filled with a
// background) inside an optional frame, over their colour or a background.
#pragma once

#include <memory>
#include <string>

#include "controls/zkv/background.h"
#include "controls/zkv/paint_objects.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/stdctrls.h"

// What the label and the data-aware label share: the descriptions, the painting and the auto size.
class TZKVCustomLabel : public TCustomLabel {
    DECLARE_CLASS(TZKVCustomLabel, TCustomLabel)
public:
    explicit TZKVCustomLabel(TComponent* AOwner);
    ~TZKVCustomLabel() override;

    // The setters copy into the label's own descriptions.
    TZKVFont3D* Font3D() const { return font3D_.get(); }
    void SetFont3D(const TZKVFont3D* Value) { font3D_->Assign(Value); }
    TZKVFrame* Frame() const { return frame_.get(); }
    void SetFrame(const TZKVFrame* Value) { frame_->Assign(Value); }
    // Fills the letters of the caption; none: the 3-D text in the font's colour.
    TZKVBackground* FontBackground() const { return fontBackground_; }
    void SetFontBackground(TZKVBackground* Value);
    // Painted under the caption unless the label is transparent.
    TZKVBackground* Background() const { return background_; }
    void SetBackground(TZKVBackground* Value);

    // Auto size makes room for the caption, its 3-D passes and the frame; these refit like the base's.
    void SetAutoSize(bool Value);
    void SetWordWrap(bool Value);
    void SetShowAccelChar(bool Value);

    // Where the caption goes: the client rectangle with its top and bottom moved in by the frame's width
    // (none for frameNone) and its right edge by the frame's whole thickness.
    TRect TextRect() const;
    // The caption's DrawText flags: alignment, word break, tab expansion (and no prefix without accelerators).
    UINT TextFlags() const;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;

protected:
    void Paint() override;
    // Sets the size auto size gives (nothing without auto size or while loading).
    void Fit();

private:
    void DescriptionChanged(TObject*) { Fit(); }
    void SetBackgroundField(TZKVBackground*& Field, TZKVBackground* Value);

    std::unique_ptr<TZKVFont3D> font3D_;
    std::unique_ptr<TZKVFrame> frame_;
    TZKVBackground* fontBackground_ = nullptr;
    TZKVBackground* background_ = nullptr;
};

class TZKVLabel : public TZKVCustomLabel {
    DECLARE_CLASS(TZKVLabel, TZKVCustomLabel)
public:
    explicit TZKVLabel(TComponent* AOwner);
    static void Publish(TPublisher<TZKVLabel>& p);
};

// The caption's 3-D passes as DrawText3D draws them, then its face filled with Fill (painted forward over
// the face's rectangle) so that only the letters show it. A disabled caption is drawn as disabled text.
void DrawTextFilled(const TZKVFont3D& Font3D, TCanvas* Canvas, const std::string& Text, TRect R, bool Enabled,
                    UINT Flags, TZKVBackground* Fill);

// The published face shared by the labels of the set (everything but what tells them apart).
template <class C>
void PublishZKVLabel(TPublisher<C>& p)
{
    PublishControl(p, {.color = clBtnFace, .parentColor = true});
    PublishCaption(p);
    p.Boolean("AutoSize", &C::AutoSize, &C::SetAutoSize, true);
    p.Boolean("WordWrap", &C::WordWrap, &C::SetWordWrap, false);
    p.Enum("Alignment", &C::Alignment, &C::SetAlignment, taLeftJustify);
    p.Boolean("Transparent", &C::Transparent, &C::SetTransparent, false);
    p.Component("FocusControl", &C::FocusControl, &C::SetFocusControl);
    p.Object("Font3D", &C::Font3D);
    p.Object("Frame", &C::Frame);
    p.Component("FontBackground", &C::FontBackground, &C::SetFontBackground);
    p.Component("Background", &C::Background, &C::SetBackground);
}
