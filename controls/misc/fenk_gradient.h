// TFenkGradient: a window-less control filled with a colour gradient in one of eight patterns, optionally in
// a sunken double frame. The pattern is drawn into a kept buffer only when a property or the size changed;
// other paints copy the buffer.
#pragma once

#include <memory>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"

// Form data makes the control by class name: a source that includes this header links it.
extern const char kFenkGradientLinked;
[[gnu::used]] static const char* const kFenkGradientLink = &kFenkGradientLinked;

enum TGradientStyle {
    gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter, gsRadial1, gsRadial2
};
DECLARE_ENUM_NAMES(TGradientStyle, "gsHorizontal", "gsVertical", "gsElliptic", "gsRectangle", "gsVertCenter",
                   "gsHorizCenter", "gsRadial1", "gsRadial2")

// Colour Step of Steps from Begin to End: per channel Begin + Step x (End - Begin) / Steps, the division
// truncated towards zero, the channel taken modulo 256.
TColor GradientStepColor(TColor Begin, TColor End, int Step, int Steps);

struct TGradientLook {
    TColor BeginColor = clNavy;
    TColor EndColor = clAqua;
    TGradientStyle Style = gsVertical;
    int Steps = 255;
    int StartAngle = 0;
};
// Draws the pattern over 0, 0, Width, Height of Canvas. A centre style on a size whose half is 0 draws the
// begin colour.
void DrawGradientPattern(TCanvas* Canvas, int Width, int Height, const TGradientLook& Look);

class TFenkGradient : public TGraphicControl {
    DECLARE_CLASS(TFenkGradient, TGraphicControl)
public:
    explicit TFenkGradient(TComponent* AOwner);
    ~TFenkGradient() override;
    static void Publish(TPublisher<TFenkGradient>& p);

    TColor BeginColor() const { return look_.BeginColor; }
    void SetBeginColor(TColor Value);
    TColor EndColor() const { return look_.EndColor; }
    void SetEndColor(TColor Value);
    TGradientStyle GradientStyle() const { return look_.Style; }
    void SetGradientStyle(TGradientStyle Value);
    // 1 or more; smaller values are ignored (the patterns divide by it).
    int Steps() const { return look_.Steps; }
    void SetSteps(int Value);
    int StartAngle() const { return look_.StartAngle; }
    void SetStartAngle(int Value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value);

    // How often the pattern has been drawn into the buffer (diagnostics: a plain repaint copies it).
    int PatternDraws() const { return patternDraws_; }

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;

private:
    template <class T>
    void Change(T& Field, const T& Value);

    TGradientLook look_;
    bool ctl3D_ = false;
    std::unique_ptr<TBitmap> buffer_;
    bool dirty_ = true;
    int patternDraws_ = 0;
};
