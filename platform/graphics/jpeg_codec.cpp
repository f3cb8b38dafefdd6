// libjpeg over memory. libjpeg reports fatal errors by calling error_exit, which must not return:
// ours longjmps back to the routine that started the work, which cleans up and throws.
#include "graphics/jpeg_codec.h"

#include "rtl/exceptions.h"
#include "platform/graphics/graphics_texts.h"
#include "platform/rtl/scope_guard.h"

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr, int) {}    // warnings (a truncated file, for one) are not fatal

void InitErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.message[0] = 0;
}

[[noreturn]] void Fail(const char* reason) { throw EInvalidGraphic(GraphicsText::JpegNotValid(reason)); }

// State shared with the setjmp frame: plain data only, so that a longjmp skips no destructor.
struct DecodeJob {
    const uint8_t* data;
    size_t size;
    int scaleDenominator;
    bool grayscale;
    bool headerOnly;
    int width, height, components;
    uint8_t* out;          // malloc'ed by Run, owned by the caller afterwards
    const char* refusal;   // our own reason to stop
};

bool RunDecode(DecodeJob& job, ErrorManager& err)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = &err.pub;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(job.data), static_cast<unsigned long>(job.size));
    jpeg_read_header(&cinfo, TRUE);
    job.width = static_cast<int>(cinfo.image_width);
    job.height = static_cast<int>(cinfo.image_height);
    if (job.headerOnly) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(job.scaleDenominator);
    cinfo.out_color_space = job.grayscale ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_calc_output_dimensions(&cinfo);
    const uint64_t pixels = static_cast<uint64_t>(cinfo.output_width) * cinfo.output_height;
    if (pixels == 0 || pixels > kJpegMaxPixels) {
        job.refusal = "picture too large";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    job.width = static_cast<int>(cinfo.output_width);
    job.height = static_cast<int>(cinfo.output_height);
    job.components = cinfo.output_components;
    const size_t stride = static_cast<size_t>(job.width) * static_cast<size_t>(job.components);
    job.out = static_cast<uint8_t*>(std::malloc(stride * static_cast<size_t>(job.height)));
    if (!job.out) {
        job.refusal = "out of memory";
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
    if (d != 1 && d != 2 && d != 4 && d != 8) throw EInvalidGraphicOperation("JPEG scale must be 1, 2, 4 or 8");
    if (size == 0 || data == nullptr) Fail("empty picture");
    DecodeJob job{data, size, d, options.grayscale, headerOnly, 0, 0, 0, nullptr, nullptr};
    ErrorManager err;
    InitErrors(err);
    if (!RunDecode(job, err)) {
        std::free(job.out);
        Fail(job.refusal ? job.refusal : err.message);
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
    jpeg_mem_dest(&cinfo, &job.out, &job.outSize);
    const JpegPixels& p = *job.pixels;
    cinfo.image_width = static_cast<JDIMENSION>(p.width);
    cinfo.image_height = static_cast<JDIMENSION>(p.height);
    cinfo.input_components = p.components;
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

}  // namespace

JpegPixels DecodeJpeg(const uint8_t* data, size_t size, const JpegDecodeOptions& options)
{
    DecodeJob job = Decode(data, size, options, false);
    JpegPixels result;
    result.width = job.width;
    result.height = job.height;
    result.components = job.components;
    const size_t bytes = static_cast<size_t>(job.width) * job.height * job.components;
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

std::vector<uint8_t> EncodeJpeg(const JpegPixels& pixels, int quality)
{
    if (pixels.width <= 0 || pixels.height <= 0 || (pixels.components != 1 && pixels.components != 3) ||
        pixels.data.size() != static_cast<size_t>(pixels.width) * pixels.height * pixels.components)
        throw EInvalidGraphicOperation("JPEG error: no picture to compress");
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    EncodeJob job{&pixels, quality, nullptr, 0};
    ErrorManager err;
    InitErrors(err);
    if (!RunEncode(job, err)) {
        std::free(job.out);
        Fail(err.message);
    }
    std::vector<uint8_t> out;
    TScopeGuard freeOut([&] { std::free(job.out); });
    out.assign(job.out, job.out + job.outSize);
    return out;
}
