// TZKVImage: a picture shown with a raised or sunken edge band, at the top-left corner or centred.
#pragma once

#include <memory>

#include "controls/zkv/zkv_controls.h"
#include "platform/graphics/bitmap.h"

class TZKVImage : public TZKVGraphicControl {
    DECLARE_CLASS(TZKVImage, TZKVGraphicControl)
public:
    explicit TZKVImage(TComponent* AOwner);
    ~TZKVImage() override;
    static void Publish(TPublisher<TZKVImage>& p);

    // The control's own copy; none or an empty picture shows nothing.
    TBitmap* Picture() const { return picture_.get(); }
    void SetPicture(const TBitmap* Value);
    // At (width div 2 - picture width div 2, height div 2 - picture height div 2), else at (0, 0).
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    // Sunk: darker top and left, lighter bottom and right; raised the other way round.
    bool Border3DIn() const { return border3DIn_; }
    void SetBorder3DIn(bool Value);
    // Values below 1 are ignored. A band wider than half the picture is drawn as wide as half the picture.
    int Borderwidth() const { return borderwidth_; }
    void SetBorderwidth(int Value);
    // How far the band goes toward white or black, 0 (not at all) to 200 (all the way); others are ignored.
    int Intensity() const { return intensity_; }
    void SetIntensity(int Value);

    // What is painted: the picture with its edge band (empty when the picture is).
    TBitmap* Shown() const { return shown_.get(); }
    // Where the picture's top-left corner goes in the control.
    TPoint PictureOrigin() const;

protected:
    void Paint() override;

private:
    void PictureChanged(TObject*) { Rebuild(); }
    void Rebuild();

    std::unique_ptr<TBitmap> picture_;
    std::unique_ptr<TBitmap> shown_;
    bool center_ = false;
    bool border3DIn_ = false;
    int borderwidth_ = 2;
    int intensity_ = 100;
};
