// TIcon: an icon handle, read from and written to ICO streams.
#pragma once

#include "platform/graphics/graphic.h"

#include <cstdint>
#include <vector>

class TIcon : public TGraphic {
    DECLARE_CLASS(TIcon, TGraphic)
public:
    TIcon();
    ~TIcon() override;

    void Assign(const TPersistent* Source) override;

    bool Empty() const override { return !handle_ && data_.empty(); }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // An icon keeps its size: EInvalidGraphicOperation "Cannot change the size of an icon".
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    // The size picked from a stream with several images (the system's icon size unless set).
    void SetRequestedSize(int AWidth, int AHeight)
    {
        wantWidth_ = AWidth;
        wantHeight_ = AHeight;
    }

    // Raises EInvalidGraphic "Icon image is not valid" when the stored image cannot become an icon.
    HICON Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    // Takes over the icon (null empties the picture).
    void SetHandle(HICON Value);
    HICON ReleaseHandle();

    // An ICO stream: the directory and every image. The stream is kept and written back unchanged;
    // an icon made from a handle is written as one image.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    bool GetTransparent() const override { return true; }

private:
    void FreeHandle();
    std::vector<uint8_t> StreamFromHandle() const;

    HICON handle_ = nullptr;
    std::vector<uint8_t> data_;
    int width_ = 0, height_ = 0;
    int wantWidth_ = 0, wantHeight_ = 0;
};
