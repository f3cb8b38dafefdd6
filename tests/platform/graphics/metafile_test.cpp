// TMetafile over pictures made by the system's own recorders: every common kind of record loads and draws; damaged
// copies are refused in Czech or drawn within bounds, and never take the process down; a shape that would cover
// far more than any screen is left out of the drawing.
#include "gdi_support.h"
#include "metafile_pictures.h"

#include "platform/graphics/graphic.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using metafile_pictures::Picture;

std::string TempFile(const Picture& p)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::string path;
    for (const wchar_t* c = folder; *c; ++c)
        path += static_cast<char>(*c);
    path += "kasomat-metafile-" + std::to_string(GetCurrentProcessId()) + "." + p.extension;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(p.bytes.data()), p.bytes.size());
    return path;
}

// Loads the picture through TPicture as the main window does and draws it stretched over a window-sized bitmap.
// Returns the refusal, or "" when it was drawn.
std::string LoadAndDraw(const Picture& p, TBitmap& target, TMetafile** drawn = nullptr)
{
    static TPicture picture; // kept, so that the caller can look at the drawing's outcome
    const std::string file = TempFile(p);
    try {
        picture.LoadFromFile(file);
    } catch (const EInvalidGraphic& e) {
        DeleteFileA(file.c_str());
        return e.what();
    }
    DeleteFileA(file.c_str());
    target.Canvas()->StretchDraw(Rect(0, 0, target.Width(), target.Height()), picture.Graphic());
    if (drawn)
        *drawn = dynamic_cast<TMetafile*>(picture.Graphic());
    return {};
}

int PixelsNot(TBitmap& b, TColor color)
{
    int n = 0;
    for (int y = 0; y < b.Height(); y += 4)
        for (int x = 0; x < b.Width(); x += 4)
            n += b.Canvas()->Pixel(x, y) != color;
    return n;
}

} // namespace

TEST(MetafileRecorded, EveryCommonKindOfRecordLoadsAndDraws)
{
    for (const Picture& p : metafile_pictures::Recorded()) {
        SCOPED_TRACE(p.name + "." + p.extension);
        auto target = FilledBitmap(640, 480, clWhite);
        TMetafile* drawn = nullptr;
        EXPECT_EQ(LoadAndDraw(p, *target, &drawn), "");
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->LastSkipped(), 0u);
        EXPECT_FALSE(drawn->LastCut());
        EXPECT_GT(PixelsNot(*target, clWhite), 100);
    }
}

TEST(MetafileRecorded, DamagedCopiesAreRefusedInCzechOrDrawnAndNeverEndTheProcess)
{
    // These copies ended the process inside the system's player, or kept it drawing for minutes, when they were
    // handed to it as they were.
    int refused = 0, drawn = 0;
    for (const Picture& p : metafile_pictures::Damaged(metafile_pictures::Recorded(), 60)) {
        SCOPED_TRACE(p.name + "." + p.extension);
        auto target = FilledBitmap(320, 240, clWhite);
        const std::string why = LoadAndDraw(p, *target);
        if (why.empty()) {
            ++drawn;
        } else {
            ++refused;
            EXPECT_EQ(why.rfind("Metasoubor ", 0), 0u) << why;
        }
    }
    EXPECT_GT(refused, 100);
    EXPECT_GT(drawn, 100);
}

TEST(MetafileRecorded, AShapeFarLargerThanAnyScreenIsLeftOut)
{
    const Picture huge{"huge", "emf", metafile_pictures::RecordEmf([](HDC dc) {
                           // A wide-penned ellipse a hundred thousand times the frame, then a small red square.
                           LOGBRUSH lb{BS_SOLID, RGB(0, 0, 255), 0};
                           HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 40, &lb, 0, nullptr);
                           HGDIOBJ old = SelectObject(dc, pen);
                           Ellipse(dc, -50000000, -50000000, 50000000, 50000000);
                           SelectObject(dc, old);
                           DeleteObject(pen);
                           HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
                           RECT r{10, 10, 370, 460};
                           FillRect(dc, &r, red);
                           DeleteObject(red);
                       })};
    auto target = FilledBitmap(320, 240, clWhite);
    TMetafile* drawn = nullptr;
    EXPECT_EQ(LoadAndDraw(huge, *target, &drawn), "");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->LastSkipped(), 1u);
    EXPECT_FALSE(drawn->LastCut());
    EXPECT_EQ(target->Canvas()->Pixel(160, 120), clRed);
}
