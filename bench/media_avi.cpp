// The AVI layer's hot paths. Appending a 1,280 x 720 canvas to a Motion JPEG
// AVI (capture, DIB, conversion, encoding, writing) beside encoding the same
// picture with libavcodec alone in the same run, one thread each: target,
// the append at most 1.5 times the encoding (its counter "vs_libavcodec").
// Seeking the playback window to a frame of a 960 x 540 film and painting
// it: target 12 ms at most, within a 60 fps period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include "platform/gdi/gdi.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/media/avi/avi.h"

namespace {

benchmark::State* gState = nullptr;
void (*gBody)(benchmark::State&) = nullptr;
// Seconds per frame of the encoding alone, once it has run: the append's
// anchor ("vs_libavcodec" is the append's time over it).
double gEncodeSeconds = 0.0;

std::string tempAvi(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("zuv-bench-") + std::to_string(getpid()) + name))
        .string();
}

// A shaded picture with a wire frame over it on the graphics window's canvas.
std::vector<std::uint8_t> drawPicture(int width, int height, int frame) {
    WindowRecord* r = tkFindWindow(0, 0, 1);
    if (r && r->window) ShowWindow(r->window, SW_SHOWNORMAL);
    drSelectCanvas(0, -1);
    drSetCanvasSize(width, height, 0, -1);
    std::vector<ShadeColor> pixels(static_cast<std::size_t>(width) * height);
    std::vector<std::uint8_t> rgb(pixels.size() * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = x / double(width), v = y / double(height);
            ShadeColor c{0.5 + 0.5 * std::sin(6 * u + frame * 0.1), v, 1 - u};
            if (x % 40 == 0 || y % 40 == 0 || (x + y) % 57 == 0) c = {0, 0, 0};
            pixels[static_cast<std::size_t>(y) * width + x] = c;
            std::uint8_t* p = rgb.data() + 3 * (static_cast<std::size_t>(y) * width + x);
            p[0] = static_cast<std::uint8_t>(c.red * 255), p[1] = static_cast<std::uint8_t>(c.green * 255),
            p[2] = static_cast<std::uint8_t>(c.blue * 255);
        }
    drDrawPixelBlock(0, 0, width, height, pixels.data());
    return rgb;
}

void appendCanvas(benchmark::State& state) {
    avLoadLibrary();
    drawPicture(1280, 720, 0);
    const std::string path = tempAvi("append.avi");
    if (avCreateFile(path.c_str(), 0, 100000, 10000) != 0) {
        state.SkipWithError("the AVI file could not be made");
        return;
    }
    int frame = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (avWriteWindowFrame(0, frame++) < 0) {
            state.SkipWithError("a frame could not be appended");
            break;
        }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (gEncodeSeconds > 0.0 && state.iterations() > 0)
        state.counters["vs_libavcodec"] = ours / static_cast<double>(state.iterations()) / gEncodeSeconds;
    avCloseAll();
    avFreeLibrary();
    std::remove(path.c_str());
}

// The same picture encoded by libavcodec alone: the JPEG encoder on the
// frame already in its own layout.
void encodeOnly(benchmark::State& state) {
    const std::vector<std::uint8_t> rgb = drawPicture(1280, 720, 0);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = 1280;
    c->height = 720;
    c->pix_fmt = AV_PIX_FMT_YUVJ422P;
    c->time_base = AVRational{1, 10};
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * 2;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        state.SkipWithError("no encoder");
        return;
    }
    AVFrame* f = av_frame_alloc();
    f->format = c->pix_fmt;
    f->width = 1280;
    f->height = 720;
    av_frame_get_buffer(f, 0);
    SwsContext* s = sws_getContext(1280, 720, AV_PIX_FMT_RGB24, 1280, 720, AV_PIX_FMT_YUV422P, SWS_BICUBIC, nullptr,
                                   nullptr, nullptr);
    const int* table = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(s, table, 1, table, 1, 0, 1 << 16, 1 << 16);
    const std::uint8_t* planes[1] = {rgb.data()};
    const int strides[1] = {1280 * 3};
    sws_scale(s, planes, strides, 0, 720, f->data, f->linesize);
    AVPacket* p = av_packet_alloc();
    std::int64_t pts = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        f->pts = pts++;
        f->quality = c->global_quality;
        avcodec_send_frame(c, f);
        while (avcodec_receive_packet(c, p) == 0) av_packet_unref(p);
    }
    if (state.iterations() > 0)
        gEncodeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() /
                         static_cast<double>(state.iterations());
    av_packet_free(&p);
    sws_freeContext(s);
    av_frame_free(&f);
    avcodec_free_context(&c);
}

void seekAndPaint(benchmark::State& state) {
    avLoadLibrary();
    const std::string path = tempAvi("seek.avi");
    constexpr int kFrames = 40;
    drawPicture(960, 540, 0);
    if (avCreateFile(path.c_str(), 0, kFrames, 10000) != 0) {
        state.SkipWithError("the AVI file could not be made");
        return;
    }
    for (int i = 0; i < kFrames; ++i) {
        drawPicture(960, 540, i);
        avWriteWindowFrame(0, i);
    }
    avCloseAll();
    if (avOpenPlayback(path.c_str(), 0) != kFrames) {
        state.SkipWithError("the film could not be opened");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        // Frames in a stride that never repeats the one shown.
        k = (k + 17) % kFrames;
        avSeekPlayback(k);
        UpdateWindow(avState.playbackWindow);
    }
    avCloseAll();
    avFreeLibrary();
    std::remove(path.c_str());
}

void runInProgram(benchmark::State& state, void (*body)(benchmark::State&)) {
    setenv("ZUV_DISPLAY", "headless", 1);
    platform::gdiSetScreenSize(1920, 1200);
    gState = &state;
    gBody = body;
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    gState = nullptr;
}

void AppendCanvas1280x720(benchmark::State& state) { runInProgram(state, appendCanvas); }
void EncodeOnly1280x720(benchmark::State& state) { runInProgram(state, encodeOnly); }
void SeekAndPaint960x540(benchmark::State& state) { runInProgram(state, seekAndPaint); }

}  // namespace

int zuvMain(int, char**) {
    // Each benchmark starts the toolkit anew: the window records of the
    // one before are gone with their windows.
    tkResetWindowTable();
    drInitialize();
    if (gState && gBody) gBody(*gState);
    return 0;
}

// The toolkit starts once per benchmark (its window records live as long as
// the run), so each runs a fixed count.
BENCHMARK(EncodeOnly1280x720)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AppendCanvas1280x720)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SeekAndPaint960x540)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
