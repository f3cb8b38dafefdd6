// TAnimatedCursorImage: an animated cursor file read into icon frames, given as a strip bitmap or a GIF image.
#pragma once

#include "platform/classes/persistent.h"
#include "platform/classes/stream.h"
#include "platform/graphics/ani_codec.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"

#include <memory>
#include <string>
#include <vector>

class TIconFrame : public TPersistent {
    DECLARE_CLASS(TIconFrame, TPersistent)
public:
    TIconFrame() : icon_(std::make_unique<TIcon>()) {}
    TIcon* Icon() const { return icon_.get(); }
    uint32_t Rate() const { return rate_; } // sixtieths of a second
    void SetRate(uint32_t Value) { rate_ = Value; }

private:
    std::unique_ptr<TIcon> icon_;
    uint32_t rate_ = 0;
};

class TAnimatedCursorImage : public TPersistent {
    DECLARE_CLASS(TAnimatedCursorImage, TPersistent)
public:
    TAnimatedCursorImage();
    ~TAnimatedCursorImage() override;

    // Reads from the position to the end; a bad file raises EReadError and leaves the frames as they were.
    void LoadFromStream(TStream& Stream);
    void LoadFromFile(const std::string& FileName);
    // Not offered: EInvalidGraphicOperation.
    void SaveToStream(TStream& Stream);

    int Count() const { return static_cast<int>(frames_.size()); }
    TIconFrame* Frame(int Index) const { return frames_.at(static_cast<size_t>(Index)).get(); }
    uint32_t DefaultRate() const { return defaultRate_; }
    const std::string& Title() const { return title_; }
    const std::string& Author() const { return author_; }

    // All frames side by side (or stacked) on Background.
    void AssignToBitmap(TBitmap* Bitmap, TColor Background, bool Vertical) const;

protected:
    // To a TGIFImage (one frame per icon) or a TBitmap (a strip on clWindow).
    void AssignTo(TPersistent* Dest) const override;

private:
    std::vector<std::unique_ptr<TIconFrame>> frames_;
    uint32_t defaultRate_ = 0;
    std::string title_, author_;
};
