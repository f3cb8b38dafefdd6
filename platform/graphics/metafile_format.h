// Strict reading of Windows metafiles before the system plays them: enhanced metafiles (EMF) and Windows
// metafiles (WMF, with or without the placeable header). Portable: TMetafile's checks, run natively and fuzzed.
//
// The system's metafile player trusts what it reads, so a file is taken only when every byte it points at lies
// where it says: the header's sizes agree with the file, every record lies inside the declared data with a size
// that is a multiple of 4 (EMF) or of 2 (WMF), the number of records and the largest record are as the header
// says, every object index lies inside the handle table, and every point, count, text, region and bitmap of a
// record lies inside that record. The work a picture may ask for is bounded too: the number of records, the
// pixels of each bitmap, and coordinates (within what GDI itself accepts). Anything else raises EInvalidGraphic
// with a Czech reason (GraphicsText::MetafileRefused).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace MetafileLimits {
// Bigger files are refused before they are read at all.
constexpr uint64_t kMaxBytes = 64ull * 1024 * 1024;
constexpr uint32_t kMaxRecords = 250000;
// Pixels of one bitmap inside a record (a run-length bitmap claims its size in a few bytes).
constexpr uint64_t kMaxBitmapPixels = 16ull * 1024 * 1024;
// What GDI accepts as a logical coordinate: 27 bits and a sign.
constexpr int64_t kMaxCoordinate = (1 << 27) - 1;
// Drawing: a record whose shape (with the pen around it) would cover more device pixels than this on either
// axis, or whose text is taller, is not played.
constexpr int64_t kMaxDeviceExtent = 1 << 15;
constexpr int64_t kMaxDeviceFontHeight = 4096;
} // namespace MetafileLimits

struct TMetafileLayout {
    bool enhanced = false;
    // The EMF or WMF data inside the file: after the placeable header, up to the size the header declares.
    size_t offset = 0;
    size_t size = 0;
    uint32_t records = 0; // header and end record included
    // The placeable header of a WMF: its box in units of inch (0 without one).
    int inch = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Reads the whole file and raises EInvalidGraphic on anything it refuses.
TMetafileLayout ReadMetafileLayout(const uint8_t* data, size_t size);

// ---- Drawing ------------------------------------------------------------------------------------------------
// What one EMF record (already read by ReadMetafileLayout) asks of the device, for a player that checks each
// record against the device's current mapping before it plays it. Coordinates are logical.
struct TEmfRecordExtent {
    enum Kind {
        None, // nothing drawn (state, objects, comments)
        Shape, // drawn within box; the current pen's width is added around it
        Text, // drawn with the current font at box's corner
    };
    Kind kind = None;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// Tracks pens and fonts by handle index while a metafile plays, so that a record can be measured with the pen
// and font it is drawn with.
class TEmfPlayCheck {
public:
    explicit TEmfPlayCheck(uint16_t handles);

    // Reads one record (type and size first, as in the file): its extent, and the objects it makes or selects.
    TEmfRecordExtent Measure(const uint8_t* record, size_t size);
    // Logical width of the selected pen and height of the selected font.
    int64_t PenWidth() const { return penWidth_; }
    int64_t FontHeight() const { return fontHeight_; }

private:
    // Per handle index: a pen's width or a font's height (0 for other objects).
    std::vector<int64_t> penWidths_, fontHeights_;
    int64_t penWidth_ = 1;
    int64_t fontHeight_ = 0;
    std::pair<int64_t, int64_t> current_{};
    bool hasCurrent_ = false;
};
