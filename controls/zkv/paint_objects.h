// The paint descriptions of the control set: 3-D text, frame, texture, brush fill and gradient. Each is a
// persistent sub-object whose setters store a changed value, repaint the owning control and fire OnChange.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/zkv/paint_geometry.h"
#include "platform/classes/string_list.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/gdi_objects.h"

// What every description shares: the owner it repaints. An owner that is no control is not repainted; its
// OnChange handler decides.
class TZKVPaintObject : public TGraphicsObject {
    DECLARE_CLASS(TZKVPaintObject, TGraphicsObject)
public:
    TPersistent* GetOwner() const override { return owner_; }

protected:
    explicit TZKVPaintObject(TPersistent* AOwner) : owner_(AOwner) {}
    // Repaints the owning control, then fires OnChange.
    void Signal();
    template <class T>
    void Store(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Signal();
    }

private:
    TPersistent* owner_;
};

class TZKVFont3D : public TZKVPaintObject {
    DECLARE_CLASS(TZKVFont3D, TZKVPaintObject)
public:
    explicit TZKVFont3D(TPersistent* AOwner = nullptr) : TZKVPaintObject(AOwner) {}
    static void Publish(TPublisher<TZKVFont3D>& p);
    void Assign(const TPersistent* Source) override;

    bool ThreeDimensional() const { return v_.threeDimensional; }
    void SetThreeDimensional(bool Value) { Store(v_.threeDimensional, Value); }
    TZKVStyle3D Style3D() const { return v_.style; }
    void SetStyle3D(TZKVStyle3D Value) { Store(v_.style, Value); }
    // Values below 1 are ignored.
    int Offset() const { return v_.offset; }
    void SetOffset(int Value);
    TZKVRepeat Repetition() const { return v_.repetition; }
    void SetRepetition(TZKVRepeat Value) { Store(v_.repetition, Value); }
    TColor RepetitionColor() const { return v_.repetitionColor; }
    void SetRepetitionColor(TColor Value) { Store(v_.repetitionColor, Value); }
    // Negative values are ignored.
    int Repetitionwidth() const { return v_.repetitionWidth; }
    void SetRepetitionwidth(int Value);
    bool MaskFont() const { return maskFont_; }
    void SetMaskFont(bool Value) { Store(maskFont_, Value); }
    TColor Shadow() const { return v_.shadow; }
    void SetShadow(TColor Value) { Store(v_.shadow, Value); }
    TColor Highlight() const { return v_.highlight; }
    void SetHighlight(TColor Value) { Store(v_.highlight, Value); }

    const TZKVFont3DValues& Values() const { return v_; }

private:
    TZKVFont3DValues v_;
    bool maskFont_ = true;
};

class TZKVFrame : public TZKVPaintObject {
    DECLARE_CLASS(TZKVFrame, TZKVPaintObject)
public:
    explicit TZKVFrame(TPersistent* AOwner = nullptr) : TZKVPaintObject(AOwner) {}
    static void Publish(TPublisher<TZKVFrame>& p);
    void Assign(const TPersistent* Source) override;

    TZKVFrameStyle FrameStyle() const { return style_; }
    void SetFrameStyle(TZKVFrameStyle Value);
    // Values below 1 are ignored.
    int FrameWidth() const { return width_; }
    void SetFrameWidth(int Value);
    // The gap between the two rings of the framed styles; negative values are ignored.
    int Offset() const { return offset_; }
    void SetOffset(int Value);
    TColor Highlight() const { return highlight_; }
    void SetHighlight(TColor Value) { Store(highlight_, Value); }
    TColor Shadow() const { return shadow_; }
    void SetShadow(TColor Value) { Store(shadow_, Value); }
    TColor Solid() const { return solid_; }
    void SetSolid(TColor Value) { Store(solid_, Value); }

    // What the frame takes from each side; controls inset their content by it.
    int Thickness() const { return thickness_; }

private:
    void Recount();

    TZKVFrameStyle style_ = frameRaised;
    int width_ = 1;
    int offset_ = 0;
    TColor highlight_ = clBtnHighlight;
    TColor shadow_ = clBtnShadow;
    TColor solid_ = clBlack;
    int thickness_ = 1;
};

class TZKVTexture : public TZKVPaintObject {
    DECLARE_CLASS(TZKVTexture, TZKVPaintObject)
public:
    explicit TZKVTexture(TPersistent* AOwner = nullptr);
    ~TZKVTexture() override;
    static void Publish(TPublisher<TZKVTexture>& p);
    void Assign(const TPersistent* Source) override;

    // The texture's own copy; changing it signals a change.
    TBitmap* Image() const { return image_.get(); }
    void SetImage(const TBitmap* Value);
    TZKVImageStyle ImageStyle() const { return style_; }
    void SetImageStyle(TZKVImageStyle Value) { Store(style_, Value); }
    // Pixels of this colour are drawn in TransparentBackground; clNone draws the image unchanged.
    TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor Value) { Store(transparentColor_, Value); }
    TColor TransparentBackground() const { return transparentBackground_; }
    void SetTransparentBackground(TColor Value) { Store(transparentBackground_, Value); }

private:
    void ImageChanged(TObject*) { Signal(); }

    std::unique_ptr<TBitmap> image_;
    TZKVImageStyle style_ = isTile;
    TColor transparentColor_ = clNone;
    TColor transparentBackground_ = clBtnFace;
};

class TZKVBrushFill : public TZKVPaintObject {
    DECLARE_CLASS(TZKVBrushFill, TZKVPaintObject)
public:
    explicit TZKVBrushFill(TPersistent* AOwner = nullptr) : TZKVPaintObject(AOwner) {}
    static void Publish(TPublisher<TZKVBrushFill>& p);
    void Assign(const TPersistent* Source) override;

    TBrushStyle BrushStyle() const { return style_; }
    void SetBrushStyle(TBrushStyle Value) { Store(style_, Value); }
    TColor BrushColor() const { return color_; }
    void SetBrushColor(TColor Value) { Store(color_, Value); }

private:
    TBrushStyle style_ = bsSolid;
    TColor color_ = clBtnFace;
};

class TZKVGradient : public TZKVPaintObject {
    DECLARE_CLASS(TZKVGradient, TZKVPaintObject)
public:
    explicit TZKVGradient(TPersistent* AOwner = nullptr);
    ~TZKVGradient() override;
    static void Publish(TPublisher<TZKVGradient>& p);
    void Assign(const TPersistent* Source) override;

    TZKVFillStyle FillStyle() const { return style_; }
    void SetFillStyle(TZKVFillStyle Value) { Store(style_, Value); }
    TColor BeginColor() const { return begin_; }
    void SetBeginColor(TColor Value) { Store(begin_, Value); }
    TColor EndColor() const { return end_; }
    void SetEndColor(TColor Value) { Store(end_, Value); }
    // Only 2 to 255 are taken; any other value keeps the old one but still signals a change.
    int NoOfColors() const { return noOfColors_; }
    void SetNoOfColors(int Value);
    // Colours between begin and end, as colour names or numbers. The setter copies; an entry that is no
    // colour raises EConvertError there and leaves the list as it was. An edit of the list itself is checked
    // the same way: it raises, and painting keeps the colours of the last good list.
    TStringList* ColorsInbetween() const { return inbetween_.get(); }
    void SetColorsInbetween(const TStrings* Value);
    // The parsed colours of ColorsInbetween.
    const std::vector<TColor>& InbetweenColors() const { return parsed_; }

private:
    void ListChanged(TObject*);

    TZKVFillStyle style_ = Horizontal;
    TColor begin_ = 0xC0C0C0;
    TColor end_ = 0x808080;
    int noOfColors_ = 32;
    std::unique_ptr<TStringList> inbetween_;
    std::vector<TColor> parsed_;
};
