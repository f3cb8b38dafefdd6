// Decoding speed of our GIF reader against the system GIF library, on the same bytes: a large still picture
// and a many-frame animation. Both decode every frame to one index per pixel (we into DIB rows).
#include "platform/graphics/gif_format.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// A photo-like picture: smooth gradients with texture and noise, reduced to 256 colours.
DibImage Picture(int width, int height, int phase)
{
    // Each channel comes from a sine or cosine of the position plus noise, clamped to 0 to 255.
    // phase shifts x by 7 pixels per frame and seeds the noise, so the frames of an animation
    // differ.
    DibImage rgb;
    rgb.width = width;
    rgb.height = height;
    rgb.bitCount = 24;
    rgb.bits.assign(rgb.ImageBytes(), 0);
    std::mt19937 rng{unsigned(phase)};
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rgb.Row(y);
        for (int x = 0; x < width; ++x) {
            const double fx = double(x + phase * 7) / width, fy = double(y) / height;
            // rng() % 9 gives 0 to 8, so the noise is -4 to +4.
            const int noise = int(rng() % 9) - 4;
            row[3 * x] = uint8_t(std::clamp(int(128 + 120 * std::sin(fx * 9 + fy * 3)) + noise, 0, 255));
            row[3 * x + 1] = uint8_t(std::clamp(int(255 * fy) + noise, 0, 255));
            row[3 * x + 2] = uint8_t(std::clamp(int(128 + 100 * std::cos(fx * fy * 20)) + noise, 0, 255));
        }
    }
    return lxgif::ReduceColors(rgb, lxgif::rmMedianCut);
}

// Every frame gets its own colour table and a delay of 40; the file loops only when it has more
// than one frame.
std::vector<uint8_t> MakeGif(int width, int height, int frames)
{
    lxgif::GifFile file;
    for (int i = 0; i < frames; ++i) {
        lxgif::GifFrameData frame;
        lxgif::DibToFrame(Picture(width, height, i), frame);
        frame.localTable = true;
        frame.delay = 40;
        file.frames.push_back(std::move(frame));
    }
    file.looping = frames > 1;
    file.loopCount = 0;
    return lxgif::WriteGif(file);
}

const std::vector<uint8_t>& Still()
{
    // Built on first use, when the argument is evaluated before the timed loop, so the encoding is
    // never timed.
    static const std::vector<uint8_t> gif = MakeGif(2400, 1800, 1);
    return gif;
}

const std::vector<uint8_t>& Animation()
{
    static const std::vector<uint8_t> gif = MakeGif(240, 180, 200);
    return gif;
}

// A read cursor over the GIF bytes, passed to giflib as its user data.
struct Source {
    const std::vector<uint8_t>* data;
    size_t pos;
};

// Copies up to n bytes from the cursor and returns how many; at the end of the data it returns
// fewer or 0.
int ReadMem(GifFileType* gif, GifByteType* buf, int n)
{
    auto* s = static_cast<Source*>(gif->UserData);
    const size_t take = std::min(size_t(n), s->data->size() - s->pos);
    std::memcpy(buf, s->data->data() + s->pos, take);
    s->pos += take;
    return int(take);
}

// Each iteration parses the file and converts every frame; the byte rate counts the GIF's encoded
// size, as Peer does, so the two rates compare.
void Ours(benchmark::State& state, const std::vector<uint8_t>& gif)
{
    for (auto _ : state) {
        const lxgif::GifFile file = lxgif::ReadGif(gif.data(), gif.size());
        for (const lxgif::GifFrameData& frame : file.frames) {
            DibImage dib = lxgif::FrameToDib(frame);
            benchmark::DoNotOptimize(dib.bits.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gif.size()));
}

void Peer(benchmark::State& state, const std::vector<uint8_t>& gif)
{
    for (auto _ : state) {
        // A fresh cursor each iteration makes every decode start at byte 0.
        Source src{&gif, 0};
        int err = 0;
        GifFileType* file = DGifOpen(&src, ReadMem, &err);
        if (!file || DGifSlurp(file) != GIF_OK)
            state.SkipWithError("peer failed");
        benchmark::DoNotOptimize(file->SavedImages);
        DGifCloseFile(file, &err);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gif.size()));
}

void BM_StillOurs(benchmark::State& s)
{
    Ours(s, Still());
}
void BM_StillPeer(benchmark::State& s)
{
    Peer(s, Still());
}
void BM_AnimationOurs(benchmark::State& s)
{
    Ours(s, Animation());
}
void BM_AnimationPeer(benchmark::State& s)
{
    Peer(s, Animation());
}

} // namespace

BENCHMARK(BM_StillOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimationOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimationPeer)->Unit(benchmark::kMillisecond);
