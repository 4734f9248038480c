/*
 * Turns a scroll bar's range, page and position into pixels and back. scrollGeometry lays out the
 * arrows and the thumb, scrollHitTest and scrollPosFromThumb read that layout, and the upper limit
 * of the position comes from scrollMaxPos. The functions share no state. Spans are worked out in
 * 64 bits, because max - min can exceed an int.
 */
#include "platform/controls/scroll_math.h"

#include <algorithm>
#include <cstdint>

namespace platform::ctl {

namespace {

constexpr int kMinThumb = 8;

}  // namespace

int scrollMaxPos(const ScrollValues& v) {
    const std::int64_t top = static_cast<std::int64_t>(v.max) - std::max(v.page - 1, 0);
    return static_cast<int>(std::max<std::int64_t>(top, v.min));
}

// The order matters: the range is put right first, then the page against it, and only then the
// positions, whose upper limit depends on both. A range of 0 to 100 with page 10 lets pos go up to
// 91.
void scrollNormalize(ScrollValues& v) {
    if (v.max < v.min) v.max = v.min;
    const std::int64_t span = static_cast<std::int64_t>(v.max) - v.min + 1;
    if (v.page < 0) v.page = 0;
    if (v.page > span) v.page = static_cast<int>(std::min<std::int64_t>(span, 0x7FFFFFFF));
    v.pos = std::clamp(v.pos, v.min, scrollMaxPos(v));
    v.trackPos = std::clamp(v.trackPos, v.min, scrollMaxPos(v));
}

bool scrollIsIdle(const ScrollValues& v) { return scrollMaxPos(v) <= v.min; }

ScrollGeometry scrollGeometry(const ScrollValues& v, int length, int thickness) {
    ScrollGeometry g;
    if (length <= 0) return g;
    g.arrow = std::min(thickness, length / 2);
    g.trackStart = g.arrow;
    g.trackEnd = length - g.arrow;
    const int track = g.trackEnd - g.trackStart;
    // Past this point scrollMaxPos is above min, so the division by range below never divides by
    // zero.
    if (scrollIsIdle(v) || track < kMinThumb) return g;

    int thumb = thickness;
    if (v.page > 0) {
        const std::int64_t span = static_cast<std::int64_t>(v.max) - v.min + 1;
        thumb = static_cast<int>(static_cast<std::int64_t>(track) * v.page / span);
    }
    thumb = std::clamp(thumb, kMinThumb, track);
    if (thumb >= track) return g;

    const int p = v.tracking ? v.trackPos : v.pos;
    const std::int64_t range = static_cast<std::int64_t>(scrollMaxPos(v)) - v.min;
    // Adding half the range rounds to the nearest pixel. For a bar of 200 by 16, range 0 to 100,
    // no page and pos 50, the track is 168, the thumb 16 and the offset (152 * 50 + 50) / 100 =
    // 76, so the thumb starts at 92.
    const std::int64_t offset = (static_cast<std::int64_t>(track - thumb) * (static_cast<std::int64_t>(p) - v.min) +
                                 range / 2) / range;
    g.hasThumb = true;
    g.thumbLength = thumb;
    g.thumbStart = g.trackStart + static_cast<int>(std::clamp<std::int64_t>(offset, 0, track - thumb));
    return g;
}

int scrollPosFromThumb(const ScrollValues& v, const ScrollGeometry& g, int thumbStart) {
    if (!g.hasThumb) return v.pos;
    const int free = g.trackEnd - g.trackStart - g.thumbLength;
    if (free <= 0) return v.min;
    const int off = std::clamp(thumbStart - g.trackStart, 0, free);
    const std::int64_t range = static_cast<std::int64_t>(scrollMaxPos(v)) - v.min;
    // Rounds the other way round: a thumb start of 92 in scrollGeometry's example gives (100 * 76
    // + 76) / 152 = 50.
    return v.min + static_cast<int>((range * off + free / 2) / free);
}

ScrollPart scrollHitTest(const ScrollGeometry& g, int length, int at) {
    if (at < 0 || at >= length) return ScrollPart::None;
    if (at < g.trackStart) return ScrollPart::ArrowBack;
    if (at >= g.trackEnd) return ScrollPart::ArrowForward;
    if (!g.hasThumb) return ScrollPart::None;
    if (at < g.thumbStart) return ScrollPart::PageBack;
    if (at >= g.thumbStart + g.thumbLength) return ScrollPart::PageForward;
    return ScrollPart::Thumb;
}

}  // namespace platform::ctl
