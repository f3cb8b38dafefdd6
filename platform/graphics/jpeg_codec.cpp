// libjpeg over memory. libjpeg reports fatal errors by calling error_exit, which must not return:
// ours longjmps back to the routine that started the work, which cleans up and throws.
#include "platform/graphics/jpeg_codec.h"

#include "platform/graphics/graphics_texts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include <jerror.h>

namespace {

// pub is the first member, so the jpeg_error_mgr pointer that libjpeg hands back can be cast to
// the whole ErrorManager.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int code; // libjpeg's message code of the fatal error
};

// Installed as error_exit: it records the message code and longjmps to the setjmp in RunDecode or
// RunEncode, which destroys the codec object and returns false.
void OnError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = cinfo->err->msg_code;
    std::longjmp(err->jump, 1);
}

// libjpeg's messages are English: the user is told the kind of trouble in Czech.
const char* ReasonFor(int code)
{
    switch (code) {
        case JERR_NO_SOI:
            return GraphicsText::JpegNotJpeg;
        case JERR_INPUT_EMPTY:
        case JERR_INPUT_EOF:
            return GraphicsText::JpegTruncated;
        case JERR_OUT_OF_MEMORY:
            return GraphicsText::JpegOutOfMemory;
        case JERR_NOTIMPL:
        case JERR_NOT_COMPILED:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_CCIR601_NOTIMPL:
        case JERR_BAD_PRECISION:
        case JERR_ARITH_NOTIMPL:
            return GraphicsText::JpegUnsupported;
        // Every code not listed is reported as damaged data.
        default:
            return GraphicsText::JpegDamaged;
    }
}

void OnMessage(j_common_ptr, int) {} // warnings (a truncated file, for one) are not fatal

// The standard manager is filled first so every routine is set; then fatal errors go to OnError
// and messages are silenced.
void InitErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.code = 0;
}

[[noreturn]] void Fail(const std::string& reason)
{
    throw EInvalidGraphic(GraphicsText::JpegNotValid(reason));
}

// State shared with the setjmp frame: plain data only, so that a longjmp skips no destructor.
struct DecodeJob {
    const uint8_t* data;
    size_t size;
    int scaleDenominator;
    bool grayscale;
    bool headerOnly;
    int width, height, components;
    uint8_t* out; // malloc'ed by Run, owned by the caller afterwards
    bool tooLarge; // our own reasons to stop
    bool outOfMemory;
};

// Returns false on any failure, leaving the reason in err.code, job.tooLarge or job.outOfMemory.
// job.out may already hold a buffer when false comes back; Decode frees it.
bool RunDecode(DecodeJob& job, ErrorManager& err)
{
    jpeg_decompress_struct cinfo;
    // Zeroed so the cleanup after a longjmp meets defined fields, whatever step failed.
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = &err.pub;
    // setjmp returns 0 on the way in and nonzero when OnError jumps back, so this branch runs only
    // after a fatal error.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(job.data), static_cast<unsigned long>(job.size));
    jpeg_read_header(&cinfo, TRUE);
    job.width = static_cast<int>(cinfo.image_width);
    job.height = static_cast<int>(cinfo.image_height);
    // A size query reads only the header; width and height are then the full, unscaled size.
    if (job.headerOnly) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(job.scaleDenominator);
    cinfo.out_color_space = job.grayscale ? JCS_GRAYSCALE : JCS_RGB;
    // The scaled output size is computed before any pixel memory is taken, so the cap applies to
    // what would be allocated: 10000×8000 is 80,000,000 pixels and refused at scale 1, while at
    // denominator 2 it becomes 5000×4000 and is decoded.
    jpeg_calc_output_dimensions(&cinfo);
    const uint64_t pixels = static_cast<uint64_t>(cinfo.output_width) * cinfo.output_height;
    if (pixels == 0 || pixels > kJpegMaxPixels) {
        job.width = static_cast<int>(cinfo.output_width);
        job.height = static_cast<int>(cinfo.output_height);
        job.tooLarge = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    job.width = static_cast<int>(cinfo.output_width);
    job.height = static_cast<int>(cinfo.output_height);
    job.components = cinfo.output_components;
    const size_t stride = static_cast<size_t>(job.width) * static_cast<size_t>(job.components);
    // Rows are packed with no padding, width × components bytes each, and each scanline is read
    // straight into its place.
    job.out = static_cast<uint8_t*>(std::malloc(stride * static_cast<size_t>(job.height)));
    if (!job.out) {
        job.outOfMemory = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = job.out + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

DecodeJob Decode(const uint8_t* data, size_t size, const JpegDecodeOptions& options, bool headerOnly)
{
    const int d = options.scaleDenominator;
    // The denominator is checked before the data, so a bad option is reported as
    // EInvalidGraphicOperation rather than as a bad picture.
    if (d != 1 && d != 2 && d != 4 && d != 8)
        throw EInvalidGraphicOperation("JPEG scale must be 1, 2, 4 or 8");
    if (size == 0 || data == nullptr)
        Fail(GraphicsText::JpegTruncated);
    DecodeJob job{data, size, d, options.grayscale, headerOnly, 0, 0, 0, nullptr, false, false};
    ErrorManager err;
    InitErrors(err);
    // free(nullptr) does nothing, so the buffer is released however far the decode got. The
    // message is chosen in order: the pixel cap, our own allocation failure, then libjpeg's code
    // mapped by ReasonFor.
    if (!RunDecode(job, err)) {
        std::free(job.out);
        if (job.tooLarge)
            Fail(GraphicsText::JpegTooLarge(static_cast<unsigned>(job.width), static_cast<unsigned>(job.height),
                                            kJpegMaxPixels)
                     .c_str());
        Fail(job.outOfMemory ? GraphicsText::JpegOutOfMemory : ReasonFor(err.code));
    }
    return job;
}

struct EncodeJob {
    const JpegPixels* pixels;
    int quality;
    unsigned char* out;
    unsigned long outSize;
};

bool RunEncode(EncodeJob& job, ErrorManager& err)
{
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = &err.pub;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // jpeg_mem_dest allocates and grows the output buffer itself and stores its address and length
    // in job.out and job.outSize; it is released with free.
    jpeg_mem_dest(&cinfo, &job.out, &job.outSize);
    const JpegPixels& p = *job.pixels;
    cinfo.image_width = static_cast<JDIMENSION>(p.width);
    cinfo.image_height = static_cast<JDIMENSION>(p.height);
    cinfo.input_components = p.components;
    // The colour space must be set before jpeg_set_defaults, which picks its defaults from it.
    cinfo.in_color_space = p.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job.quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(p.width) * static_cast<size_t>(p.components);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(p.data.data()) + stride * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

JpegPixels DecodeJpeg(const uint8_t* data, size_t size, const JpegDecodeOptions& options)
{
    DecodeJob job = Decode(data, size, options, false);
    JpegPixels result;
    result.width = job.width;
    result.height = job.height;
    result.components = job.components;
    const size_t bytes = static_cast<size_t>(job.width) * job.height * job.components;
    // The guard frees libjpeg's malloc'ed buffer even when the vector's allocation throws.
    TScopeGuard freeOut([&] { std::free(job.out); });
    result.data.assign(job.out, job.out + bytes);
    return result;
}

void ReadJpegSize(const uint8_t* data, size_t size, int& width, int& height)
{
    DecodeJob job = Decode(data, size, JpegDecodeOptions{}, true);
    width = job.width;
    height = job.height;
}

// A zero or negative size passes here. The cap is strict: 8192×8192, exactly kJpegMaxPixels,
// passes and 8193×8192 is refused.
void CheckJpegSize(int width, int height)
{
    if (width > 0 && height > 0 && static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kJpegMaxPixels)
        Fail(GraphicsText::JpegTooLarge(static_cast<unsigned>(width), static_cast<unsigned>(height), kJpegMaxPixels));
}

std::vector<uint8_t> EncodeJpeg(const JpegPixels& pixels, int quality)
{
    if (pixels.width <= 0 || pixels.height <= 0 || (pixels.components != 1 && pixels.components != 3) ||
        pixels.data.size() != static_cast<size_t>(pixels.width) * pixels.height * pixels.components)
        throw EInvalidGraphicOperation("JPEG error: no picture to compress");
    // Out-of-range quality is clamped rather than refused: 0 becomes 1 and 150 becomes 100.
    if (quality < 1)
        quality = 1;
    if (quality > 100)
        quality = 100;
    EncodeJob job{&pixels, quality, nullptr, 0};
    ErrorManager err;
    InitErrors(err);
    if (!RunEncode(job, err)) {
        std::free(job.out);
        Fail(ReasonFor(err.code));
    }
    std::vector<uint8_t> out;
    // The bytes are copied into a vector so callers never hold libjpeg's buffer; the guard frees
    // it after the copy.
    TScopeGuard freeOut([&] { std::free(job.out); });
    out.assign(job.out, job.out + job.outSize);
    return out;
}
