// TMetafile: enhanced metafiles (EMF), and Windows metafiles (WMF, with or without the placeable header).
#pragma once

#include "platform/graphics/graphic.h"

class TMetafile : public TGraphic {
    DECLARE_CLASS(TMetafile, TGraphic)
public:
    TMetafile();
    ~TMetafile() override;

    void Assign(const TPersistent* Source) override;

    bool Empty() const override { return handle_ == nullptr; }
    // In screen pixels.
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    // Size in 0.01 mm.
    int MMWidth() const { return mmWidth_; }
    int MMHeight() const { return mmHeight_; }
    // Saved as EMF (true) or as a placeable WMF.
    bool Enhanced() const { return enhanced_; }
    void SetEnhanced(bool Value) { enhanced_ = Value; }
    // Units per inch of the placeable header.
    int Inch() const { return inch_; }

    HENHMETAFILE Handle() const { return handle_; }
    // Takes over the metafile (null empties the picture).
    void SetHandle(HENHMETAFILE Value);
    HENHMETAFILE ReleaseHandle();

    // Every record is read before the system sees the file (platform/graphics/metafile_format.h): anything
    // damaged, or asking for more work than a picture may, raises EInvalidGraphic with a Czech reason.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE Palette) override;
    void SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette) override;

    // The last drawing: records left out because they would have covered too much of the device, and
    // whether it stopped early (too many records, or it took too long).
    uint32_t LastSkipped() const { return lastSkipped_; }
    bool LastCut() const { return lastCut_; }

protected:
    // Played record by record, each measured first; see LastSkipped and LastCut.
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    void Adopt(HENHMETAFILE h);

    HENHMETAFILE handle_ = nullptr;
    int width_ = 0, height_ = 0;
    int mmWidth_ = 0, mmHeight_ = 0;
    int inch_ = 0;
    bool enhanced_ = true;
    uint32_t lastSkipped_ = 0;
    bool lastCut_ = false;
};
