// The software rasteriser: paints, clipped spans, the scan-line polygon
// filler and the line stepper. Everything works on raw pixel rows; the clip
// and the mix mode are decided once per span, not per pixel.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi_internal.h"

namespace gdi {

namespace {

// Pixels are 0x00RRGGBB. Inverting a value sets the unused top byte, and this mask clears it
// again.
constexpr std::uint32_t kMask = 0x00FFFFFFu;

// C++ division truncates towards zero, so a quotient of mixed signs with a remainder is one too
// high: -7 / 2 gives -3, and the correction makes it -4. The line and edge code needs this for
// coordinates left of or above the origin.
inline long long floorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

inline long long ceilDiv(long long a, long long b) { return -floorDiv(-a, b); }

// 8 x 8 hatch masks, bit 7 the leftmost pixel.
const std::uint8_t kHatch[6][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                          // horizontal
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},     // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},     // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},     // backward diagonal
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},     // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},     // diagonal cross
};

// The mode is a template argument, so the switch is settled at compile time and the loop in
// solidRun carries one fixed expression for each mode.
template <int R>
inline std::uint32_t mix(std::uint32_t P, std::uint32_t D) {
    switch (R) {
        case R2_BLACK: return 0;
        case R2_NOTMERGEPEN: return ~(P | D) & kMask;
        case R2_MASKNOTPEN: return ~P & D & kMask;
        case R2_NOTCOPYPEN: return ~P & kMask;
        case R2_MASKPENNOT: return P & ~D & kMask;
        case R2_NOT: return ~D & kMask;
        case R2_XORPEN: return (P ^ D) & kMask;
        case R2_NOTMASKPEN: return ~(P & D) & kMask;
        case R2_MASKPEN: return P & D;
        case R2_NOTXORPEN: return ~(P ^ D) & kMask;
        case R2_NOP: return D;
        case R2_MERGENOTPEN: return (~P | D) & kMask;
        case R2_COPYPEN: return P;
        case R2_MERGEPENNOT: return (P | ~D) & kMask;
        case R2_MERGEPEN: return (P | D) & kMask;
        default: return kMask;
    }
}

template <int R>
void solidRun(std::uint32_t* d, int n, std::uint32_t P) {
    for (int i = 0; i < n; ++i) d[i] = mix<R>(P, d[i]);
}

using SolidRunFn = void (*)(std::uint32_t*, int, std::uint32_t);

// Modes count from 1 to 16, so the table is indexed by mode minus one; a mode outside that range
// must not get here.
const SolidRunFn kSolidRun[16] = {
    solidRun<1>,  solidRun<2>,  solidRun<3>,  solidRun<4>,  solidRun<5>,  solidRun<6>,
    solidRun<7>,  solidRun<8>,  solidRun<9>,  solidRun<10>, solidRun<11>, solidRun<12>,
    solidRun<13>, solidRun<14>, solidRun<15>, solidRun<16>,
};

// The palette slots follow the same mix on their 8-bit values; a pixel
// without a slot, or drawn with a colour without one, has none.
inline std::uint16_t mixSlot(int rop, std::uint16_t P, std::uint16_t D) {
    if (rop == R2_NOP) return D;
    if (rop == R2_COPYPEN) return P;
    // With both slots known the mix is repeatable: XOR of slot 5 with slot 9 gives 12, and a
    // second XOR with 9 gives 5 again, just as the pixel colour returns.
    if (P == kNoSlot || D == kNoSlot) return kNoSlot;
    return static_cast<std::uint16_t>(rop2Apply(rop, P, D) & 0xFF);
}

// Paints [x0, x1) of row y, already clipped.
inline void paintRun(const Clip& c, const Paint& p, int y, int x0, int x1) {
    platform::Surface& s = *c.s;
    std::uint32_t* row = s.pixels.data() + static_cast<std::size_t>(y) * s.width;
    // True when this paint can put a slot on the surface, which is the only case in which a
    // missing slot plane is worth creating.
    const bool wantSlots = p.fg.slot != kNoSlot || (p.type == Paint::Hatch && p.bg.slot != kNoSlot) ||
                           (p.type == Paint::Pattern && !p.patSlots.empty());
    // The quick path must not run on a surface that has slots: plain colour has to erase the slots
    // beneath it, or a later palette animation would recolour pixels that are no longer in a
    // palette colour.
    if (!wantSlots && !c.hasSlots && p.type == Paint::Solid && p.rop2 == R2_COPYPEN) {
        std::fill(row + x0, row + x1, p.fg.rgb);
        return;
    }
    // Null when the surface has no slots and the paint brings none; the branches below then touch
    // only the pixels.
    std::uint16_t* srow = slotRow(s, y, wantSlots);
    const int n = x1 - x0;
    switch (p.type) {
        case Paint::None: return;
        case Paint::Solid:
            if (p.rop2 == R2_COPYPEN)
                std::fill(row + x0, row + x1, p.fg.rgb);
            else
                kSolidRun[p.rop2 - 1](row + x0, n, p.fg.rgb);
            if (srow)
                for (int x = x0; x < x1; ++x) srow[x] = mixSlot(p.rop2, p.fg.slot, srow[x]);
            return;
        case Paint::Hatch: {
            const std::uint8_t bits = p.hatch[hatchCell(y - p.oy, p.unit)];
            for (int x = x0; x < x1; ++x) {
                // Cell 0 reads bit 7, the leftmost pixel of the mask, and cell 7 reads bit 0.
                const bool on = (bits >> (7 - hatchCell(x - p.ox, p.unit))) & 1u;
                // With a transparent background the gaps between hatch lines keep both their pixel
                // and their slot.
                if (!on && !p.opaqueBg) continue;
                const Ink& ink = on ? p.fg : p.bg;
                row[x] = rop2Apply(p.rop2, ink.rgb, row[x]);
                if (srow) srow[x] = mixSlot(p.rop2, ink.slot, srow[x]);
            }
            return;
        }
        case Paint::Pattern: {
            // The second modulo keeps the row in range above the brush origin: for y - oy = -3 and
            // a height of 8, the first remainder is -3 and the result is 5.
            const int py = static_cast<int>(((y - p.oy) % p.ph + p.ph) % p.ph);
            const std::uint32_t* prow = p.pat.data() + static_cast<std::size_t>(py) * p.pw;
            const std::uint16_t* psrow = p.patSlots.empty() ? nullptr : p.patSlots.data() + py * p.pw;
            int px = static_cast<int>(((x0 - p.ox) % p.pw + p.pw) % p.pw);
            for (int x = x0; x < x1; ++x) {
                row[x] = p.rop2 == R2_COPYPEN ? prow[px] : rop2Apply(p.rop2, prow[px], row[x]);
                // A pattern without slots counts as plain colour, so in copy mode it clears the
                // slots it covers.
                if (srow) srow[x] = mixSlot(p.rop2, psrow ? psrow[px] : kNoSlot, srow[x]);
                if (++px == p.pw) px = 0;
            }
            return;
        }
    }
}

// Each pattern pixel as k x k surface pixels.
void enlargePattern(Paint& p, int k) {
    const int w = p.pw * k, h = p.ph * k;
    std::vector<std::uint32_t> pat(static_cast<std::size_t>(w) * h);
    std::vector<std::uint16_t> slots(p.patSlots.empty() ? 0 : pat.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division repeats each source pixel k times both ways: with k = 2, target
            // pixel (5, 3) reads source pixel (2, 1).
            const std::size_t from = static_cast<std::size_t>(y / k) * p.pw + x / k;
            pat[static_cast<std::size_t>(y) * w + x] = p.pat[from];
            if (!slots.empty()) slots[static_cast<std::size_t>(y) * w + x] = p.patSlots[from];
        }
    p.pat.swap(pat);
    p.patSlots.swap(slots);
    p.pw = w;
    p.ph = h;
}

}  // namespace

std::uint32_t rop2Apply(int rop, std::uint32_t P, std::uint32_t D) {
    switch (rop) {
        case 1: return mix<1>(P, D);
        case 2: return mix<2>(P, D);
        case 3: return mix<3>(P, D);
        case 4: return mix<4>(P, D);
        case 5: return mix<5>(P, D);
        case 6: return mix<6>(P, D);
        case 7: return mix<7>(P, D);
        case 8: return mix<8>(P, D);
        case 9: return mix<9>(P, D);
        case 10: return mix<10>(P, D);
        case 11: return mix<11>(P, D);
        case 12: return mix<12>(P, D);
        case 13: return mix<13>(P, D);
        case 14: return mix<14>(P, D);
        case 15: return mix<15>(P, D);
        default: return mix<16>(P, D);
    }
}

// Bit k of the code is the result for one combination of inputs, where k = 4P + 2S + D. Code 0xCC
// has bits 2, 3, 6 and 7 set, the ones in which S is 1, so it yields S. The loop ORs together the
// terms of the set bits, working on all pixel bits at once.
std::uint32_t rop3(std::uint8_t code, std::uint32_t P, std::uint32_t S, std::uint32_t D) {
    std::uint32_t r = 0;
    for (int k = 0; k < 8; ++k) {
        if (!((code >> k) & 1)) continue;
        r |= ((k & 4) ? P : ~P) & ((k & 2) ? S : ~S) & ((k & 1) ? D : ~D);
    }
    return r & kMask;
}

Paint inkPaint(const Ink& ink, int rop2) {
    Paint p;
    p.type = Paint::Solid;
    p.fg = ink;
    p.rop2 = rop2;
    return p;
}

Paint solidPaint(PlatformDC* dc, COLORREF c, int rop2) { return inkPaint(resolveColor(dc, c), rop2); }

Paint penPaint(PlatformDC* dc, const Pen* pen, int rop2) {
    Paint p;
    if (!pen || pen->style == PS_NULL) return p;
    return solidPaint(dc, pen->color, rop2);
}

Paint brushPaint(PlatformDC* dc, const Brush* b, int rop2, const Clip& c) {
    Paint p;
    p.rop2 = rop2;
    if (!b) return p;
    // The brush origin is converted to surface pixels, because paintRun compares it with surface
    // coordinates when it aligns a hatch or pattern.
    p.ox = c.sx(dc->st.brushOrg.x);
    p.oy = c.sy(dc->st.brushOrg.y);
    p.unit = c.k;
    switch (b->style) {
        case BS_SOLID:
            p.type = Paint::Solid;
            p.fg = resolveColor(dc, b->color);
            break;
        case BS_HATCHED:
            p.type = Paint::Hatch;
            // The clamp keeps an unknown hatch style inside the six rows of the table.
            p.hatch = kHatch[std::clamp(b->hatch, 0, 5)];
            p.fg = resolveColor(dc, b->color);
            p.bg = resolveColor(dc, dc->st.bkColor);
            p.opaqueBg = dc->st.bkMode == OPAQUE;
            break;
        case BS_PATTERN: {
            if (b->pattern.width <= 0 || b->pattern.height <= 0) break;
            p.type = Paint::Pattern;
            p.pw = b->pattern.width;
            p.ph = b->pattern.height;
            p.pat = b->pattern.pixels;
            if (b->monoPattern) {
                // A monochrome pattern has no colours of its own: its black pixels take the text
                // colour and its white ones the background colour of the DC, read afresh for each
                // paint.
                const Ink fg = resolveColor(dc, dc->st.textColor);
                const Ink bg = resolveColor(dc, dc->st.bkColor);
                const bool slots = fg.slot != kNoSlot || bg.slot != kNoSlot;
                // Slots are kept only if at least one of the two colours has one; an empty
                // patSlots tells paintRun to treat the pattern as plain colour.
                if (slots) p.patSlots.resize(p.pat.size());
                for (std::size_t i = 0; i < p.pat.size(); ++i) {
                    const bool white = (p.pat[i] & kMask) != 0;
                    p.pat[i] = white ? bg.rgb : fg.rgb;
                    if (slots) p.patSlots[i] = white ? bg.slot : fg.slot;
                }
            } else if (isMonoTarget(dc)) {
                for (std::uint32_t& px : p.pat) {
                    // On a monochrome target each pattern pixel becomes black or white by its
                    // channel sum: grey 128 sums to 384 and turns white, grey 127 sums to 381 and
                    // turns black.
                    const int sum = int((px >> 16) & 0xFF) + int((px >> 8) & 0xFF) + int(px & 0xFF);
                    px = sum >= 384 ? kMask : 0;
                }
            }
            // Enlarging comes last because it scales the colours and the slots together, and both
            // must be final by then.
            if (c.k > 1) enlargePattern(p, c.k);
            break;
        }
        default: break;
    }
    return p;
}

// ---------------------------------------------------------------------------
// Spans

void fillSpan(const Clip& c, const Paint& p, int y, int x0, int x1) {
    if (p.type == Paint::None || y < c.box.top || y >= c.box.bottom) return;
    // With a single rectangle the span is cut once and painted in one run, with no walk through
    // the list.
    if (c.rects.size() == 1) {
        const RECT& r = c.rects[0];
        if (x0 < r.left) x0 = r.left;
        if (x1 > r.right) x1 = r.right;
        if (x0 < x1) paintRun(c, p, y, x0, x1);
        return;
    }
    for (const RECT& r : c.rects) {
        // Stopping here relies on the rectangles being ordered by their top edge. Rectangles that
        // end above the row are merely skipped, since a later one may still reach it.
        if (r.top > y) break;
        if (y >= r.bottom) continue;
        const int a = std::max<int>(x0, r.left), b = std::min<int>(x1, r.right);
        if (a < b) paintRun(c, p, y, a, b);
    }
}

// A small shape lands on rows that are far apart in memory, each row a
// wait when it is painted in turn; asked for together, the waits overlap.
// Large shapes gain nothing: the hardware streams a long span by itself.
void prefetchRows(const Clip& c, RECT r) {
    constexpr int kRows = 32;
    if (!c.s) return;
    const platform::Surface& s = *c.s;
    r.left = std::max(r.left, c.box.left);
    r.top = std::max(r.top, c.box.top);
    r.right = std::min(r.right, c.box.right);
    r.bottom = std::min(r.bottom, c.box.bottom);
    r.right = std::min<LONG>(r.right, s.width);
    r.bottom = std::min<LONG>(r.bottom, s.height);
    // The bounds must lie inside the pixel array before any address is formed from them. Empty
    // shapes and those taller than 32 rows are left alone.
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || r.bottom - r.top > kRows) return;
    const std::uint32_t* pixels = s.pixels.data();
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * s.width;
        // Only the first and last pixel of a row are asked for, with the second argument
        // announcing a write.
        __builtin_prefetch(row + r.left, 1);
        __builtin_prefetch(row + r.right - 1, 1);
    }
}

void fillRectDevice(const Clip& c, const Paint& p, RECT r) {
    if (p.type == Paint::None) return;
    r.left = std::max(r.left, c.box.left);
    r.top = std::max(r.top, c.box.top);
    r.right = std::min(r.right, c.box.right);
    r.bottom = std::min(r.bottom, c.box.bottom);
    if (r.left >= r.right || r.top >= r.bottom) return;
    // Cutting to the bounding box first avoids visiting rows that cannot show; fillSpan still cuts
    // each row to the separate clip rectangles.
    for (int y = r.top; y < r.bottom; ++y) fillSpan(c, p, y, r.left, r.right);
}

// ---------------------------------------------------------------------------
// Polygons: scan lines sample at pixel centres; a pixel is inside when its
// centre is, with left and top edges in and right and bottom edges out.

namespace {

// The crossing of an edge with the scan line is the first pixel right of it,
// ceil(V / den), stepped exactly from line to line without dividing.
struct Edge {
    int yTop, yBottom;  // scan lines yTop .. yBottom - 1
    long long V;        // numerator at the first scan line
    long long step;     // added to V per scan line
    long long den;
    int dir;
    long long x = 0, rem = 0;      // ceil(V / den) and x * den - V (0 <= rem < den)
    long long whole = 0, part = 0;  // step = whole * den + part, 0 <= part < den
    void start() {
        // A floating-point quotient lands within one of the exact one; the
        // integer remainder then settles it (hardware 64-bit division is
        // the slowest step of small polygons).
        x = static_cast<long long>(std::ceil(static_cast<double>(V) / static_cast<double>(den)));
        // rem is how far x * den lies above V. Keeping it in 0 .. den - 1 is what makes x the
        // exact ceiling, and next() depends on that.
        rem = x * den - V;
        while (rem < 0) ++x, rem += den;
        while (rem >= den) --x, rem -= den;
        whole = static_cast<long long>(std::floor(static_cast<double>(step) / static_cast<double>(den)));
        part = step - whole * den;
        while (part < 0) --whole, part += den;
        while (part >= den) ++whole, part -= den;
    }
    // Needs start() first. For the edge (0,0) to (3,5) in whole pixels, den is 10, step is 6 and V
    // starts at -2, so x = 0 and rem = 2. One step takes 6 from a rem of 2, which is too little,
    // so x becomes 1 and rem 2 + 10 - 6 = 6; that matches V = 4, whose ceiling over 10 is 1.
    void next() {
        x += whole;
        if (part > rem) {
            ++x;
            rem += den - part;
        } else {
            rem -= part;
        }
    }
};

struct Crossing {
    int x;
    int dir;
};

}  // namespace

namespace {

// Sets up an edge from a to b (a above b) in units of 1/F pixel; false when
// it crosses no scan line centre.
bool makeEdge(POINT a, POINT b, long long F, int dir, Edge& e) {
    // Scan line y samples at Y = (2y + 1) F / 2 and takes the edge while
    // a.y <= Y < b.y; pixel x is right of the crossing X when (2x + 1) F >= 2 X.
    e.yTop = static_cast<int>(ceilDiv(2LL * a.y - F, 2 * F));
    // Both ends round by the same rule, so an edge ending at a vertex and the next one starting
    // there neither share a scan line nor leave one out. For y from 0 to 4 in whole pixels the
    // lines are 0 to 3.
    e.yBottom = static_cast<int>(ceilDiv(2LL * b.y - F, 2 * F));
    if (e.yTop >= e.yBottom) return false;
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    e.den = 2 * F * dy;
    e.step = 2 * F * dx;
    // The crossing X = a.x + (Y - a.y) dx / dy is put into the pixel test above and multiplied out
    // to integers: x >= V / den, with V taken at line yTop. Products are formed in 64 bits because
    // they multiply coordinates with each other.
    e.V = 2LL * a.x * dy + ((2LL * e.yTop + 1) * F - 2LL * a.y) * dx - F * dy;
    e.dir = dir;
    return true;
}

// Moves the first line of an edge down to y in one multiplication instead of stepping there, then
// prepares the quotient and remainder. V and yTop must be final before start() reads them.
void skipTo(Edge& e, int y) {
    if (e.yTop < y) {
        e.V += e.step * (y - e.yTop);
        e.yTop = y;
    }
    e.start();
}

// Triangles, the bulk of the scene renderer's work, without the general
// edge lists: one long edge against the two short ones.
void fillTriangle(const Clip& c, const Paint& p, POINT v0, POINT v1, POINT v2) {
    // Three conditional swaps sort the vertices by y, so v0 to v2 spans the full height and v1
    // lies between them.
    if (v1.y < v0.y) std::swap(v0, v1);
    if (v2.y < v1.y) std::swap(v1, v2);
    if (v1.y < v0.y) std::swap(v0, v1);
    Edge lng, up, down;
    // If the longest edge crosses no line centre, neither short one can, and nothing is drawn.
    if (!makeEdge(v0, v2, 1, 1, lng)) return;
    const bool hasUp = makeEdge(v0, v1, 1, 1, up);
    const bool hasDown = makeEdge(v1, v2, 1, 1, down);
    const int y0 = std::max<int>(lng.yTop, c.box.top);
    const int y1 = std::min<int>(lng.yBottom, c.box.bottom);
    if (y0 >= y1) return;
    skipTo(lng, y0);
    int y = y0;
    for (int half = 0; half < 2; ++half) {
        Edge& e = half == 0 ? up : down;
        // A flat top or bottom leaves one half without an edge, and a half that ends above the
        // clip is passed over. y is not advanced in either case, so the other half starts at the
        // right line.
        if (!(half == 0 ? hasUp : hasDown) || e.yBottom <= y) continue;
        skipTo(e, y);
        const int end = std::min(e.yBottom, y1);
        for (; y < end; ++y) {
            const long long a = lng.x, b = e.x;
            // The long edge may be on either side, so the two crossings are compared on each line.
            // Limiting them before the narrowing cast keeps far-off crossings within an int, and
            // equal ones cover no pixel.
            if (a < b)
                fillSpan(c, p, y, static_cast<int>(std::max(a, -0x40000000LL)), static_cast<int>(std::min(b, 0x40000000LL)));
            else if (b < a)
                fillSpan(c, p, y, static_cast<int>(std::max(b, -0x40000000LL)), static_cast<int>(std::min(a, 0x40000000LL)));
            lng.next();
            e.next();
        }
    }
}

}  // namespace

void fillPolygons(const Clip& c, const Paint& p, const POINT* pts, const int* counts, int polys, int fillMode,
                  int shift) {
    // Points come in units of 1/F pixel: with shift 4, F is 16 and a coordinate of 24 means 1.5
    // pixels. The triangle path handles whole pixels only and ignores fillMode, since a single
    // triangle fills alike in both modes.
    const long long F = 1LL << shift;
    if (polys == 1 && counts[0] == 3 && shift == 0) {
        fillTriangle(c, p, pts[0], pts[1], pts[2]);
        return;
    }
    if (p.type == Paint::None || polys <= 0) return;
    // The lists are static so that their storage is reused from call to call, which also means
    // that two calls must never overlap.
    static std::vector<Edge> edges;
    static std::vector<Edge*> active;
    static std::vector<Crossing> xs;
    edges.clear();
    int minY = 0x7FFFFFFF, maxY = -0x7FFFFFFF;
    const POINT* base = pts;
    for (int k = 0; k < polys; ++k) {
        const int n = counts[k];
        if (n < 2) {
            // A polygon with fewer than two points draws nothing, but its points must still be
            // stepped over to find the next one.
            base += std::max(n, 0);
            continue;
        }
        for (int i = 0; i < n; ++i) {
            // The modulo joins the last point to the first, so polygons need not be closed by the
            // caller. Horizontal edges are dropped because the scan lines are bounded by the other
            // edges alone.
            POINT a = base[i], b = base[(i + 1) % n];
            if (a.y == b.y) continue;
            int dir = 1;
            if (a.y > b.y) {
                std::swap(a, b);
                dir = -1;
            }
            Edge e;
            if (!makeEdge(a, b, F, dir, e)) continue;
            edges.push_back(e);
            minY = std::min(minY, e.yTop);
            maxY = std::max(maxY, e.yBottom);
        }
        base += n;
    }
    if (edges.empty()) return;
    const int y0 = std::max<int>(minY, c.box.top);
    const int y1 = std::min<int>(maxY, c.box.bottom);
    if (y0 >= y1) return;
    // Sorting comes before the skip to the clip, which keeps the order because it only raises
    // earlier starts to y0. The active list holds pointers into edges, so edges must not be sorted
    // or grown once the scan begins.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
    // Edges starting above the clip start part-way down.
    for (Edge& e : edges) skipTo(e, y0);
    active.clear();
    std::size_t next = 0;
    for (int y = y0; y < y1; ++y) {
        while (next < edges.size() && edges[next].yTop <= y) {
            if (edges[next].yBottom > y) active.push_back(&edges[next]);
            ++next;
        }
        xs.clear();
        std::size_t keep = 0;
        for (std::size_t i = 0; i < active.size(); ++i) {
            Edge* e = active[i];
            if (e->yBottom <= y) continue;
            xs.push_back({static_cast<int>(std::clamp<long long>(e->x, -0x40000000LL, 0x40000000LL)), e->dir});
            // The crossing is recorded for this line before the edge moves on to the next one.
            e->next();
            // Surviving edges are packed to the front, and the resize after the loop drops the
            // finished ones.
            active[keep++] = e;
        }
        active.resize(keep);
        // Insertion sort: a handful of crossings per line.
        for (std::size_t i = 1; i < xs.size(); ++i) {
            Crossing t = xs[i];
            std::size_t j = i;
            while (j > 0 && xs[j - 1].x > t.x) {
                xs[j] = xs[j - 1];
                --j;
            }
            xs[j] = t;
        }
        // Crossings at 2, 5, 8 and 11 with directions +1, +1, -1 and -1 give one span from 2 to 11
        // here, since the count returns to zero only at 11. The alternate rule below pairs them
        // instead, giving 2 to 5 and 8 to 11.
        if (fillMode == WINDING) {
            int wind = 0, start = 0;
            for (const Crossing& x : xs) {
                const int before = wind;
                wind += x.dir;
                if (before == 0 && wind != 0)
                    start = x.x;
                else if (before != 0 && wind == 0 && x.x > start)
                    fillSpan(c, p, y, start, x.x);
            }
        } else {
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                if (xs[i + 1].x > xs[i].x) fillSpan(c, p, y, xs[i].x, xs[i + 1].x);
        }
    }
}

// ---------------------------------------------------------------------------
// Lines

namespace {

// Lengths alternate between dash and gap, starting with a dash, and add up to period.
struct DashPattern {
    int n;
    int len[6];
    int period;
};

const DashPattern kDash[5] = {
    {1, {1}, 1},                       // solid (unused)
    {2, {18, 6}, 24},                  // dash
    {2, {3, 3}, 6},                    // dot
    {4, {9, 6, 3, 6}, 24},             // dash dot
    {6, {9, 3, 3, 3, 3, 3}, 24},       // dash dot dot
};

// Walks the lengths until the step falls inside one; even positions are dashes. For dash dot at
// step 16, taking off 9 and 6 leaves 1, which lies in the third length, 3, so the pen is down.
inline bool dashOn(int style, int step) {
    const DashPattern& d = kDash[style];
    int s = step % d.period;
    for (int i = 0; i < d.n; ++i) {
        if (s < d.len[i]) return (i & 1) == 0;
        s -= d.len[i];
    }
    return true;
}

}  // namespace

void drawLineRaw(const Clip& c, const Paint& p, int x0, int y0, int x1, int y1, int style, int* styleStep,
                 const Paint* gapPaint, int unit) {
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const long long n = xMajor ? adx : ady;  // pixels drawn: the end point is not
    if (n == 0) return;
    const bool styled = style >= PS_DASH && style <= PS_DASHDOTDOT;
    const int stepBase = styleStep ? *styleStep : 0;
    if (unit < 1) unit = 1;
    // The phase carries over to the next segment of a polyline, and it advances even if nothing is
    // painted below. Wrapping at 24 suits each table row, as the periods 24 and 6 both divide it:
    // from phase 20, a line of 10 pixels at unit 1 leaves 6.
    if (styleStep) *styleStep = static_cast<int>((stepBase + n / unit) % 24);
    if (p.type == Paint::None && !(styled && gapPaint)) return;

    // Major and minor axes: pixel i is at major = m0 + sm * i and
    // minor = n0 + sn * floor((2 i dMinor + dMajor) / (2 dMajor)).
    const long long dMaj = xMajor ? adx : ady, dMin = xMajor ? ady : adx;
    const int m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    const int sm = xMajor ? sx : sy, sn = xMajor ? sy : sx;
    const long long majLo = xMajor ? c.box.left : c.box.top, majHi = (xMajor ? c.box.right : c.box.bottom) - 1;
    const long long minLo = xMajor ? c.box.top : c.box.left, minHi = (xMajor ? c.box.bottom : c.box.right) - 1;

    // Instead of testing each pixel, the range of i is narrowed to the part inside the clip box.
    // It starts without the end point, which belongs to the next segment.
    long long i0 = 0, i1 = n - 1;
    // Major-axis bounds.
    if (sm > 0) {
        i0 = std::max(i0, majLo - m0);
        i1 = std::min(i1, majHi - m0);
    } else {
        i0 = std::max(i0, m0 - majHi);
        i1 = std::min(i1, m0 - majLo);
    }
    // Minor-axis bounds on the offset, which never decreases with i.
    long long lo, hi;
    if (sn > 0) {
        lo = minLo - n0;
        hi = minHi - n0;
    } else {
        lo = n0 - minHi;
        hi = n0 - minLo;
    }
    if (dMin == 0) {
        // A line parallel to an axis has a constant offset of 0, so it is wholly in or wholly out;
        // this also keeps dMin = 0 away from the divisions below.
        if (lo > 0 || hi < 0) return;
    } else {
        // Solves the offset formula for i. With dMaj = 10, dMin = 3 and lo = 1 the first pixel is
        // ceil(10 / 6) = 2: the offset there is floor(22 / 20) = 1, while at i = 1 it is still 0.
        i0 = std::max(i0, ceilDiv(2 * lo * dMaj - dMaj, 2 * dMin));
        i1 = std::min(i1, ceilDiv((2 * hi + 1) * dMaj, 2 * dMin) - 1);
    }
    if (i0 > i1) return;

    // Starts the stepper at i0 with the state it would have reached from pixel 0, so clipping
    // never shifts the pixels of a line. In the example above, i0 = 2 gives num = 22, off = 1 and
    // rem = 2.
    long long num = 2 * i0 * dMin + dMaj;
    long long off = floorDiv(num, 2 * dMaj);
    long long rem = num - off * 2 * dMaj;
    // With one clip rectangle the range of i already does the clipping, so paintRun can be called
    // directly; otherwise each pixel goes through fillSpan.
    const bool simple = !styled && c.rects.size() == 1;
    if (simple && xMajor) {
        // Horizontal runs of equal y.
        long long runStart = i0;
        long long runOff = off;
        for (long long i = i0; i <= i1; ++i) {
            // A change of offset closes the run that ended at the pixel before. A line drawn
            // leftwards yields its ends in reverse, hence the swap.
            if (off != runOff) {
                const int y = static_cast<int>(n0 + sn * runOff);
                int a = static_cast<int>(m0 + sm * runStart), b = static_cast<int>(m0 + sm * (i - 1));
                if (a > b) std::swap(a, b);
                paintRun(c, p, y, a, b + 1);
                runStart = i;
                runOff = off;
            }
            rem += 2 * dMin;
            // One test is enough because dMin never exceeds dMaj, so the offset grows by at most 1
            // per pixel.
            if (rem >= 2 * dMaj) {
                ++off;
                rem -= 2 * dMaj;
            }
        }
        // The last run has no change of offset after it to close it, so it is painted here.
        const int y = static_cast<int>(n0 + sn * runOff);
        int a = static_cast<int>(m0 + sm * runStart), b = static_cast<int>(m0 + sm * i1);
        if (a > b) std::swap(a, b);
        paintRun(c, p, y, a, b + 1);
        return;
    }
    for (long long i = i0; i <= i1; ++i) {
        const int maj = static_cast<int>(m0 + sm * i), mn = static_cast<int>(n0 + sn * off);
        const int x = xMajor ? maj : mn, y = xMajor ? mn : maj;
        const Paint* use = &p;
        // The dash step counts from the true start of the line, not from the clipped one, so
        // dashes stay in place when the clip changes. With a null gapPaint the gaps are left as
        // they are.
        if (styled && !dashOn(style, static_cast<int>((stepBase + i / unit) % 24))) use = gapPaint;
        if (use && use->type != Paint::None) {
            if (simple)
                paintRun(c, *use, y, x, x + 1);
            else
                fillSpan(c, *use, y, x, x + 1);
        }
        rem += 2 * dMin;
        if (rem >= 2 * dMaj) {
            ++off;
            rem -= 2 * dMaj;
        }
    }
}

// Overwrites pixels without any clipping or mix mode, so the caller must ensure that each pixel of
// the line lies inside the surface. The end point b is left out, and equal points draw nothing.
void drawInsideLine(platform::Surface& s, std::uint32_t rgb, POINT a, POINT b) {
    // The stepping of drawLineRaw from its first pixel: pixel i lies on the
    // minor axis floor((2 i dMinor + dMajor) / (2 dMajor)) from the start.
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int dMaj = xMajor ? adx : ady, dMin = xMajor ? ady : adx;
    const std::ptrdiff_t width = s.width;
    // Steps are offsets into the pixel array, so moving down a row adds the width and moving up
    // subtracts it.
    const std::ptrdiff_t stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -width : width;
    const std::ptrdiff_t major = xMajor ? stepX : stepY, minor = xMajor ? stepY : stepX;
    std::uint32_t* pixels = s.pixels.data();
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(a.y) * width + a.x;
    // Starting at dMaj, half of the 2 * dMaj threshold, rounds to the nearest pixel. From (0,0) to
    // (5,2) the pixels are (0,0), (1,0), (2,1), (3,1) and (4,2).
    int rem = dMaj;
    for (int i = 0; i < dMaj; ++i) {
        pixels[at] = rgb;
        at += major;
        rem += 2 * dMin;
        if (rem >= 2 * dMaj) {
            at += minor;
            rem -= 2 * dMaj;
        }
    }
}

}  // namespace gdi
