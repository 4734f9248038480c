// The playback window: a child window that opens an AVI file through the
// codec library, decodes the frame it is asked for and paints it. Positions
// are frame numbers; frame n of a file of N frames is found by seeking to the
// key frame at or before it and decoding forward, so any AVI the codec
// library reads plays, whatever its key-frame spacing.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "ui/media/avi/vid_internal.h"

namespace {

const char kPlayerClass[] = "ZuvVideoPlayback";

struct Player {
    std::string name;
    int error = 0;
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVFrame* decoded = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* convert = nullptr;
    AVPixelFormat convertFrom = AV_PIX_FMT_NONE;
    int stream = -1;
    int width = 0;
    int height = 0;
    // Per frame in order: its timestamp and whether it is a key frame.
    std::vector<std::int64_t> times;
    std::vector<bool> keys;
    int shown = -1;     // frame whose picture is in `pixels`
    int decodedTo = -1;  // last frame the decoder gave since the last seek
    std::vector<std::uint8_t> rgb;       // red, green, blue rows from the top
    std::vector<std::uint32_t> pixels;   // the same as 0x00RRGGBB

    ~Player() { close(); }

    void close() {
        sws_freeContext(convert);
        convert = nullptr;
        avcodec_free_context(&decoder);
        av_frame_free(&decoded);
        av_packet_free(&packet);
        if (format) avformat_close_input(&format);
        times.clear();
        keys.clear();
        shown = decodedTo = -1;
        width = height = 0;
        pixels.clear();
        rgb.clear();
    }

    bool open(const char* file);
    bool show(int n);
    int frames() const { return static_cast<int>(times.size()); }

private:
    bool index();
    bool seekTo(int key);
    bool decodeNext();
    void take();
};

bool Player::index() {
    AVStream* st = format->streams[stream];
    const int entries = avformat_index_get_entries_count(st);
    for (int i = 0; i < entries; ++i) {
        const AVIndexEntry* e = avformat_index_get_entry(st, i);
        if (!e || e->size == 0) continue;
        times.push_back(e->timestamp);
        keys.push_back((e->flags & AVINDEX_KEYFRAME) != 0);
    }
    if (!times.empty()) return true;
    // A file without an index: one pass over its packets makes one.
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && packet->size > 0) {
            times.push_back(packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts);
            keys.push_back((packet->flags & AV_PKT_FLAG_KEY) != 0);
        }
        av_packet_unref(packet);
    }
    if (!keys.empty()) keys[0] = true;
    return !times.empty() && av_seek_frame(format, stream, times[0], AVSEEK_FLAG_BACKWARD) >= 0;
}

bool Player::open(const char* file) {
    close();
    name = file ? file : "";
    if (!file || !*file) return false;
    av_log_set_level(AV_LOG_ERROR);
    if (avformat_open_input(&format, file, nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) return false;
    const AVCodecParameters* par = format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return false;
    decoder = avcodec_alloc_context3(codec);
    decoded = av_frame_alloc();
    packet = av_packet_alloc();
    if (!decoder || !decoded || !packet) return false;
    if (avcodec_parameters_to_context(decoder, par) < 0) return false;
    // Seeking decodes from a key frame; large pictures take every core.
    decoder->thread_count = 0;
    if (avcodec_open2(decoder, codec, nullptr) < 0) return false;
    width = par->width;
    height = par->height;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    if (!index()) return false;
    rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return show(0);
}

bool Player::seekTo(int key) {
    avcodec_flush_buffers(decoder);
    decodedTo = key - 1;
    return av_seek_frame(format, stream, times[static_cast<std::size_t>(key)], AVSEEK_FLAG_BACKWARD) >= 0;
}

// Decodes the next frame into `decoded`; false at the end or on an error.
bool Player::decodeNext() {
    for (;;) {
        const int r = avcodec_receive_frame(decoder, decoded);
        if (r == 0) {
            const std::int64_t t = decoded->best_effort_timestamp;
            if (t != AV_NOPTS_VALUE) {
                const auto at = std::lower_bound(times.begin(), times.end(), t);
                if (at != times.end() && *at == t) {
                    decodedTo = static_cast<int>(at - times.begin());
                    return true;
                }
            }
            ++decodedTo;
            return true;
        }
        if (r == AVERROR_EOF) return false;
        if (r != AVERROR(EAGAIN)) return false;
        const int read = av_read_frame(format, packet);
        if (read < 0) {
            if (avcodec_send_packet(decoder, nullptr) < 0) return false;
            continue;
        }
        if (packet->stream_index == stream && packet->size > 0) avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
    }
}

// Converts the decoded picture to the window's pixels, the way the codec
// library's own tools convert to 24-bit colour.
void Player::take() {
    const auto from = static_cast<AVPixelFormat>(decoded->format);
    if (!convert || from != convertFrom) {
        sws_freeContext(convert);
        convert = sws_getContext(decoded->width, decoded->height, from, width, height, AV_PIX_FMT_RGB24, SWS_BICUBIC,
                                 nullptr, nullptr, nullptr);
        convertFrom = from;
    }
    if (!convert) return;
    std::uint8_t* planes[4] = {rgb.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 3, 0, 0, 0};
    sws_scale(convert, decoded->data, decoded->linesize, 0, decoded->height, planes, strides);
    const std::size_t n = pixels.size();
    for (std::size_t i = 0; i < n; ++i)
        pixels[i] = std::uint32_t(rgb[3 * i]) << 16 | std::uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
}

bool Player::show(int n) {
    if (times.empty()) return false;
    n = std::clamp(n, 0, frames() - 1);
    if (n == shown) return true;
    int key = n;
    while (key > 0 && !keys[static_cast<std::size_t>(key)]) --key;
    // Forward from where the decoder is when no key frame lies between (at
    // the start nothing has been read: the first packets, which may carry
    // the palette, are read as they come rather than sought).
    if (!(decodedTo >= key - 1 && decodedTo < n) && !seekTo(key)) return false;
    while (decodedTo < n) {
        if (!decodeNext()) return false;
        if (decodedTo >= n) break;
    }
    take();
    shown = n;
    return true;
}

Player* playerOf(HWND w) { return reinterpret_cast<Player*>(GetWindowLongPtrA(w, GWLP_USERDATA)); }

// Sizes the window to the film, keeping its place.
void fitToFilm(HWND w, const Player& p) {
    RECT r;
    GetWindowRect(w, &r);
    POINT at{r.left, r.top};
    if (HWND parent = GetParent(w)) ScreenToClient(parent, &at);
    MoveWindow(w, at.x, at.y, p.width, p.height, TRUE);
}

void paint(HWND w, Player& p) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (dc && !p.pixels.empty()) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = p.width;
        info.bmiHeader.biHeight = -p.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(p.width), static_cast<DWORD>(p.height), 0, 0, 0,
                          static_cast<UINT>(p.height), p.pixels.data(), &info, DIB_RGB_COLORS);
    }
    EndPaint(w, &ps);
}

LRESULT CALLBACK playerProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    Player* p = playerOf(w);
    switch (msg) {
    case WM_NCCREATE: {
        auto* owned = new Player;
        SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owned));
        break;
    }
    case WM_NCDESTROY:
        delete p;
        SetWindowLongPtrA(w, GWLP_USERDATA, 0);
        break;
    case WM_CLOSE:
        DestroyWindow(w);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        if (p) {
            paint(w, *p);
            return 0;
        }
        break;
    case VIDM_OPEN: {
        if (!p) return 1;
        const char* file = reinterpret_cast<const char*>(lParam);
        // Opening the file already open keeps its decoder and position.
        if (!(file && p->format && p->name == file && p->error == 0)) p->error = p->open(file) ? 0 : 1;
        if (p->error == 0) fitToFilm(w, *p);
        InvalidateRect(w, nullptr, FALSE);
        return p->error;
    }
    case VIDM_GETERROR: {
        if (!p) return 1;
        auto* text = reinterpret_cast<char*>(lParam);
        const int length = static_cast<int>(wParam);
        if (text && length > 0) {
            const char* says = p->error ? "The file could not be opened as a video." : "";
            std::strncpy(text, says, static_cast<std::size_t>(length) - 1);
            text[length - 1] = 0;
        }
        return p->error;
    }
    case VIDM_SETTIMEFORMAT: {
        // Frames are the only time format the window keeps.
        const char* format = reinterpret_cast<const char*>(lParam);
        return format && std::strcmp(format, "frames") == 0 ? 0 : 1;
    }
    case VIDM_GETEND:
        return p && p->error == 0 ? p->frames() : 0;
    case VIDM_SEEK:
        if (!p || p->frames() == 0) return 1;
        if (!p->show(static_cast<int>(lParam))) return 1;
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}

}  // namespace

HWND vidiCreatePlayer(HWND parent, HINSTANCE instance, DWORD style, const char* file) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = playerProc;
        wc.hInstance = instance;
        wc.lpszClassName = kPlayerClass;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        registered = RegisterClassA(&wc) != 0;
        if (!registered) return nullptr;
    }
    // The window's own style bits are the library's; the system sees a
    // visible child.
    const DWORD windowStyle = WS_CHILD | WS_CLIPSIBLINGS | ((style & WS_VISIBLE) ? WS_VISIBLE : 0);
    HWND w = CreateWindowExA(0, kPlayerClass, "", windowStyle, 0, 0, 1, 1, parent, nullptr, instance, nullptr);
    if (!w) return nullptr;
    if (file && *file) SendMessageA(w, VIDM_OPEN, 0, reinterpret_cast<LPARAM>(file));
    return w;
}
