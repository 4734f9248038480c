// Scroll bar arithmetic shared by the scroll bar control and the scroll bars
// of a window's frame: the range, page and position rules of the scroll
// calls, and where the arrows, the thumb and the page areas lie.
#pragma once

namespace platform::ctl {

struct ScrollValues {
    int min = 0;
    int max = 100;
    int page = 0;  // 0: the thumb has a fixed size
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
};

// The largest position the page size allows: max - (page - 1), never below
// min.
int scrollMaxPos(const ScrollValues& v);
// Brings page and position in line with the range (page at most the range
// + 1, position within min .. scrollMaxPos).
void scrollNormalize(ScrollValues& v);
// True when the range leaves nothing to scroll.
bool scrollIsIdle(const ScrollValues& v);

// Along the bar's length (left to right, or top to bottom), in pixels from
// the bar's start.
struct ScrollGeometry {
    int arrow = 0;       // length of each arrow button
    int trackStart = 0;  // between the arrows
    int trackEnd = 0;
    int thumbStart = 0;  // valid when hasThumb
    int thumbLength = 0;
    bool hasThumb = false;
};

// `length` is the bar's length, `thickness` its width across (the arrows are
// square unless the bar is too short for that).
ScrollGeometry scrollGeometry(const ScrollValues& v, int length, int thickness);
// The position that a thumb placed at thumbStart stands for.
int scrollPosFromThumb(const ScrollValues& v, const ScrollGeometry& g, int thumbStart);

// What a point along the bar hits.
enum class ScrollPart { None, ArrowBack, PageBack, Thumb, PageForward, ArrowForward };
ScrollPart scrollHitTest(const ScrollGeometry& g, int length, int at);

}  // namespace platform::ctl
