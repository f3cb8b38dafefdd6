// The build's foundations: the JPEG library links and round-trips a picture, and Wine runs in code page 1250.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

#ifdef _WIN32
#include "platform/rtl/winapi.h"
#endif

namespace {

// A 32x16 picture, left half red and right half blue, through encode and decode in memory.
TEST(Toolchain, JpegRoundTrip)
{
    // The two halves meet at x 16, so each colour fills a block of 16 columns by 16 rows.
    const int w = 32, h = 16;
    std::vector<unsigned char> rgb(w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Three bytes per pixel, row by row: pixel (x, y) starts at byte (y * w + x) * 3, so
            // (1, 0) starts at byte 3.
            unsigned char* p = &rgb[(y * w + x) * 3];
            p[0] = x < w / 2 ? 255 : 0;
            p[1] = 0;
            p[2] = x < w / 2 ? 0 : 255;
        }

    // The error manager must be in place before jpeg_create_compress, which reports through it.
    jpeg_compress_struct c{};
    jpeg_error_mgr cerr{};
    c.err = jpeg_std_error(&cerr);
    jpeg_create_compress(&c);
    // jpeg_mem_dest allocates and grows buf itself and sets size when compression ends; the caller
    // frees it with free.
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so that field must be set first.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = &rgb[c.next_scanline * w * 3];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    ASSERT_GT(size, 0u);

    jpeg_decompress_struct d{};
    jpeg_error_mgr derr{};
    d.err = jpeg_std_error(&derr);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, buf, size);
    ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
    // The output colour space can only be chosen between reading the header and starting
    // decompression.
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    ASSERT_EQ(d.output_width, unsigned(w));
    ASSERT_EQ(d.output_height, unsigned(h));
    std::vector<unsigned char> out(w * h * 3);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = &out[d.output_scanline * w * 3];
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::free(buf);

    // Row 8, x 4 and x 28 lie 12 pixels from the edge, where compression smears least; the 200 and
    // 60 bounds leave room for lossy error.
    const unsigned char* left = &out[(8 * w + 4) * 3];
    const unsigned char* right = &out[(8 * w + 28) * 3];
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 60);
    EXPECT_LT(right[0], 60);
    EXPECT_GT(right[2], 200);
}

#ifdef _WIN32
// Stored files and the A functions rely on the Czech code page.
TEST(Toolchain, WineRunsInCodePage1250)
{
    EXPECT_EQ(GetACP(), 1250u);
    const char cp1250[] = "\x9E"
                          "lu\x9D"
                          "ou\xE8"
                          "k\xFD"; // "žluťoučký"
    wchar_t wide[16] = {};
    // A length of -1 converts the terminator too, so wide ends null-terminated; 0 means the
    // conversion failed.
    ASSERT_GT(MultiByteToWideChar(CP_ACP, 0, cp1250, -1, wide, 16), 0);
    EXPECT_STREQ(wide, L"\u017Elu\u0165ou\u010Dk\u00FD");
}
#endif

} // namespace
