// Lines, shapes, pixels and pattern blocks: the drawing calls over the
// rasteriser.
//
// Conventions: LineTo leaves out its end point; a shape's box runs from
// (left, top) up to but not including (right, bottom); with the null pen a
// filled shape is one pixel smaller on the right and bottom, as the Windows
// look has it. Pens wider than one pixel are drawn as filled outlines with
// round ends and joins (styles other than solid then draw solid).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile.h"

using namespace gdi;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSub = 4;  // sub-pixel bits of the outline polygons
constexpr double kSubScale = 1 << kSub;

struct Ctx {
    PlatformDC* dc = nullptr;
    Clip clip;
    Mapping m;
};

// Null when nothing can be drawn (no DC, nothing visible); metafile DCs
// never get here.
bool begin(PlatformDC* dc, Ctx& c) {
    c.dc = dc;
    c.m = mapping(dc);
    return makeClip(dc, c.clip);
}

// The answer of a call that draws nothing: done when everything was
// clipped away, a failure on a DC without pixels (an information context).
BOOL nothingDrawn(PlatformDC* dc) { return target(dc) ? TRUE : FALSE; }

// A shape call: recorded on a metafile DC, or set up for drawing; false
// when nothing more is to be done, with the call's answer in done.
bool startShape(PlatformDC* dc, MetaOp op, std::initializer_list<std::int32_t> args, int l, int t, int r, int b,
                Ctx& c, BOOL& done) {
    if (recording(dc)) {
        metaRecord(dc, op, args);
        metaTouch(dc, l, t, r, b);
        done = TRUE;
        return false;
    }
    if (begin(dc, c)) return true;
    done = nothingDrawn(dc);
    return false;
}

// The surface pixel at the top left of a logical point's device pixel.
POINT dev(const Ctx& c, int x, int y) {
    POINT p = toDevice(c.m, x, y);
    return {c.clip.sx(p.x), c.clip.sy(p.y)};
}

// Pen widths in device pixels; the surface draws them k times as wide.
int penWidth(const Ctx& c, const Pen* pen) {
    if (!pen || pen->style == PS_NULL) return 0;
    return std::clamp(widthToDevice(c.m, pen->width), 1, 32767);
}

bool hasPen(const Pen* pen) { return pen && pen->style != PS_NULL; }

int lineStyle(const Pen* pen) { return pen->style == PS_INSIDEFRAME ? PS_SOLID : pen->style; }

Paint gapPaint(const Ctx& c) {
    return c.dc->st.bkMode == OPAQUE ? solidPaint(c.dc, c.dc->st.bkColor, c.dc->st.rop2) : Paint{};
}

// --- wide outlines ----------------------------------------------------------

struct PolySet {
    std::vector<POINT> pts;
    std::vector<int> counts;
    void add(const std::vector<POINT>& poly) {
        // One orientation for all, so that winding fill gives their union.
        long long area = 0;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const POINT& a = poly[i];
            const POINT& b = poly[(i + 1) % poly.size()];
            area += static_cast<long long>(a.x) * b.y - static_cast<long long>(b.x) * a.y;
        }
        if (area < 0)
            pts.insert(pts.end(), poly.rbegin(), poly.rend());
        else
            pts.insert(pts.end(), poly.begin(), poly.end());
        counts.push_back(static_cast<int>(poly.size()));
    }
};

POINT sub(double x, double y) {
    return {static_cast<LONG>(std::lround(x * kSubScale)), static_cast<LONG>(std::lround(y * kSubScale))};
}

void addDisc(PolySet& set, double cx, double cy, double r) {
    const int n = std::clamp(static_cast<int>(r * 4), 8, 64);
    std::vector<POINT> poly;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        poly.push_back(sub(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    set.add(poly);
}

// A polyline of pen width w in surface pixels, as one filled union; the
// points are the top-left surface pixels of device pixels, whose centres
// lie half a device pixel further.
void wideLine(const Ctx& c, const Paint& p, const POINT* pts, int n, int w) {
    PolySet set;
    const double r = w / 2.0;
    const double half = c.clip.k / 2.0;
    for (int i = 0; i < n; ++i) {
        const double x0 = pts[i].x + half, y0 = pts[i].y + half;
        addDisc(set, x0, y0, r);
        if (i + 1 == n) break;
        const double x1 = pts[i + 1].x + half, y1 = pts[i + 1].y + half;
        const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        if (len == 0) continue;
        const double nx = -dy / len * r, ny = dx / len * r;
        set.add({sub(x0 + nx, y0 + ny), sub(x1 + nx, y1 + ny), sub(x1 - nx, y1 - ny), sub(x0 - nx, y0 - ny)});
    }
    fillPolygons(c.clip, p, set.pts.data(), set.counts.data(), static_cast<int>(set.counts.size()), WINDING, kSub);
}

// A one-pixel line between the device pixels whose top-left surface
// pixels are a and b, b left out. On a surface of scale k it is k pixels
// wide: k lines side by side across its main direction, which never share
// a pixel (each covers its own offset in every column or row), so mix
// modes apply once per pixel and XOR drawing undoes itself.
void thinLine(const Ctx& c, const Paint& p, POINT a, POINT b, int style, int* step, const Paint* gap) {
    const int k = c.clip.k;
    if (k == 1) {
        drawLineRaw(c.clip, p, a.x, a.y, b.x, b.y, style, step, gap);
        return;
    }
    const bool xMajor = std::llabs(static_cast<long long>(b.x) - a.x) >= std::llabs(static_cast<long long>(b.y) - a.y);
    // Stepping backwards along the main direction starts from the far side
    // of the first device pixel, so that the line covers whole device pixels.
    if (xMajor && b.x < a.x) a.x += k - 1, b.x += k - 1;
    if (!xMajor && b.y < a.y) a.y += k - 1, b.y += k - 1;
    const int start = step ? *step : 0;
    int after = start;
    for (int j = 0; j < k; ++j) {
        after = start;
        if (xMajor)
            drawLineRaw(c.clip, p, a.x, a.y + j, b.x, b.y + j, style, &after, gap, k);
        else
            drawLineRaw(c.clip, p, a.x + j, a.y, b.x + j, b.y, style, &after, gap, k);
    }
    if (step) *step = after;
}

// Draws a polyline with the DC's pen; the points are top-left surface
// pixels of device pixels.
void strokePath(const Ctx& c, const POINT* pts, int n, bool closed) {
    const Pen* pen = c.dc->st.pen;
    if (!hasPen(pen) || n < 2) return;
    const int w = penWidth(c, pen);
    const Paint p = penPaint(c.dc, pen, c.dc->st.rop2);
    if (w > 1) {
        std::vector<POINT> path(pts, pts + n);
        if (closed) path.push_back(pts[0]);
        wideLine(c, p, path.data(), static_cast<int>(path.size()), w * c.clip.k);
        return;
    }
    const Paint gap = gapPaint(c);
    const int style = lineStyle(pen);
    for (int i = 0; i + 1 < n; ++i) thinLine(c, p, pts[i], pts[i + 1], style, &c.dc->lineStyleStep, &gap);
    if (closed) thinLine(c, p, pts[n - 1], pts[0], style, &c.dc->lineStyleStep, &gap);
}

// --- boxes with round corners: rectangles, rounded rectangles, ellipses ------

struct Box {
    double l, t, r, b;
};

// The pixels [xa, xb) of row y inside a box whose corners are quarter
// ellipses of size ew x eh (0: square corners; the box size: an ellipse).
bool roundSpan(const Box& bx, double ew, double eh, int y, int& xa, int& xb) {
    const double yc = y + 0.5;
    if (yc < bx.t || yc >= bx.b || bx.r <= bx.l) return false;
    double left = bx.l, right = bx.r;
    ew = std::min(ew, bx.r - bx.l);
    eh = std::min(eh, bx.b - bx.t);
    if (ew > 0 && eh > 0) {
        const double a = ew / 2, b = eh / 2;
        double dy = 0;
        if (yc < bx.t + b)
            dy = bx.t + b - yc;
        else if (yc > bx.b - b)
            dy = yc - (bx.b - b);
        const double q = 1 - (dy / b) * (dy / b);
        if (q < 0) return false;
        const double inset = a - a * std::sqrt(q);
        left += inset;
        right -= inset;
    }
    xa = static_cast<int>(std::ceil(left - 0.5));
    xb = static_cast<int>(std::ceil(right - 0.5));
    return xa < xb;
}

// Pixel filter of arcs, pies and chords.
struct Sector {
    enum Kind { All, Angle, HalfPlane } kind = All;
    double cx = 0, cy = 0, start = 0, span = 0;
    double ax = 0, ay = 0, bx = 0, by = 0;  // chord
    bool in(int x, int y) const {
        const double px = x + 0.5, py = y + 0.5;
        if (kind == All) return true;
        if (kind == Angle) {
            double rel = std::atan2(-(py - cy), px - cx) - start;
            rel = std::fmod(rel + 4 * kPi, 2 * kPi);
            return rel <= span + 1e-9;
        }
        // Left of the chord from its end to its start (the arc side).
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax) <= 0;
    }
};

void spanFiltered(const Ctx& c, const Paint& p, int y, int xa, int xb, const Sector& s) {
    if (s.kind == Sector::All) {
        fillSpan(c.clip, p, y, xa, xb);
        return;
    }
    int run = -1;
    for (int x = xa; x <= xb; ++x) {
        const bool on = x < xb && s.in(x, y);
        if (on && run < 0) run = x;
        if (!on && run >= 0) {
            fillSpan(c.clip, p, y, run, x);
            run = -1;
        }
    }
}

// Fills the inside with the brush and the outline band with the pen; the two
// never share a pixel, so mix modes apply once.
void drawRoundShape(const Ctx& c, RECT r, double ew, double eh, const Sector& fill, const Sector& ring,
                    bool outlineRing) {
    PlatformDC* dc = c.dc;
    const Pen* pen = dc->st.pen;
    const int k = c.clip.k;
    const Paint brush = brushPaint(dc, dc->st.brush, dc->st.rop2, c.clip);
    prefetchRows(c.clip, r);
    if (!hasPen(pen)) {
        const Box inner{double(r.left), double(r.top), double(r.right - k), double(r.bottom - k)};
        for (int y = std::max<int>(r.top, c.clip.box.top); y < std::min<int>(r.bottom, c.clip.box.bottom); ++y) {
            int xa, xb;
            if (roundSpan(inner, ew, eh, y, xa, xb)) spanFiltered(c, brush, y, xa, xb, fill);
        }
        return;
    }
    // The band's width and its reach outside the box in device pixels,
    // drawn k times as large.
    const int wd = penWidth(c, pen);
    const int w = wd * k;
    Box outer{double(r.left), double(r.top), double(r.right), double(r.bottom)};
    if (wd > 1 && pen->style != PS_INSIDEFRAME) {
        outer.l -= k * ((wd - 1) / 2);
        outer.t -= k * ((wd - 1) / 2);
        outer.r += k * (wd / 2);
        outer.b += k * (wd / 2);
        ew += w - k;
        eh += w - k;
    }
    const Box inner{outer.l + w, outer.t + w, outer.r - w, outer.b - w};
    const double iew = std::max(0.0, ew - 2 * w), ieh = std::max(0.0, eh - 2 * w);
    const Paint pp = penPaint(dc, pen, dc->st.rop2);
    const int y0 = std::max<int>(static_cast<int>(std::floor(outer.t)), c.clip.box.top);
    const int y1 = std::min<int>(static_cast<int>(std::ceil(outer.b)), c.clip.box.bottom);
    for (int y = y0; y < y1; ++y) {
        int oa, ob, ia, ib;
        if (!roundSpan(outer, ew, eh, y, oa, ob)) continue;
        if (roundSpan(inner, iew, ieh, y, ia, ib) && ia < ib) {
            spanFiltered(c, brush, y, ia, ib, fill);
            if (outlineRing) {
                spanFiltered(c, pp, y, oa, std::min(ia, ob), ring);
                spanFiltered(c, pp, y, std::max(ib, oa), ob, ring);
            }
        } else if (outlineRing) {
            spanFiltered(c, pp, y, oa, ob, ring);
        }
    }
}

RECT deviceBox(const Ctx& c, int l, int t, int r, int b) {
    const POINT a = dev(c, l, t), z = dev(c, r, b);
    return {std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)};
}

std::vector<POINT> devicePoints(const Ctx& c, const POINT* pts, int n) {
    std::vector<POINT> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = dev(c, pts[i].x, pts[i].y);
    return out;
}

// --- arcs, pies, chords -----------------------------------------------------

enum class ArcKind { Arc, Pie, Chord };

BOOL arcShape(HDC h, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    Ctx c;
    const MetaOp op = kind == ArcKind::Arc ? MetaOp::Arc : kind == ArcKind::Pie ? MetaOp::Pie : MetaOp::Chord;
    BOOL done;
    if (!startShape(dc, op, {l, t, r, b, xs, ys, xe, ye}, l, t, r, b, c, done)) return done;
    const RECT box = deviceBox(c, l, t, r, b);
    if (box.right - box.left < 1 || box.bottom - box.top < 1) return TRUE;
    const POINT ps = dev(c, xs, ys), pe = dev(c, xe, ye);
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double a0 = std::atan2(-(ps.y - cy), ps.x - cx), a1 = std::atan2(-(pe.y - cy), pe.x - cx);
    Sector s;
    s.kind = Sector::Angle;
    s.cx = cx;
    s.cy = cy;
    s.start = a0;
    s.span = std::fmod(a1 - a0 + 4 * kPi, 2 * kPi);
    if (s.span < 1e-12) s.span = 2 * kPi;
    // Where the radials meet the ellipse.
    const double ra = (box.right - box.left) / 2.0, rb = (box.bottom - box.top) / 2.0;
    // The radials run between device pixels: the top-left surface pixel of
    // a device pixel sits half a device pixel before its centre.
    const double half = c.clip.k / 2.0, lead = (c.clip.k - 1) / 2.0;
    auto onEllipse = [&](double ang) {
        const double ct = std::cos(ang), st = std::sin(ang);
        const double k = ra * rb / std::sqrt(rb * rb * ct * ct + ra * ra * st * st);
        return POINT{static_cast<LONG>(std::floor(cx + k * ct - lead)), static_cast<LONG>(std::floor(cy - k * st - lead))};
    };
    const POINT e0 = onEllipse(a0), e1 = onEllipse(a0 + s.span);
    Sector fill = s;
    if (kind == ArcKind::Chord) {
        fill.kind = Sector::HalfPlane;
        fill.ax = e1.x + half;
        fill.ay = e1.y + half;
        fill.bx = e0.x + half;
        fill.by = e0.y + half;
    }
    if (kind == ArcKind::Arc) {
        // An arc has no inside: only the ring, with the brush left out.
        Brush* keep = dc->st.brush;
        dc->st.brush = stockBrush(NULL_BRUSH);
        if (hasPen(dc->st.pen)) drawRoundShape(c, box, box.right - box.left, box.bottom - box.top, s, s, true);
        dc->st.brush = keep;
    } else {
        drawRoundShape(c, box, box.right - box.left, box.bottom - box.top, fill, s, true);
        const POINT center{static_cast<LONG>(std::floor(cx - lead)), static_cast<LONG>(std::floor(cy - lead))};
        if (kind == ArcKind::Pie) {
            const POINT path[3] = {e0, center, e1};
            strokePath(c, path, 3, false);
        } else {
            const POINT path[2] = {e1, e0};
            strokePath(c, path, 2, false);
        }
    }
    notifyDrawn(dc);
    return TRUE;
}

// A line of a solid pen one pixel wide copied onto a plain target with both
// ends inside, as most lines of a picture are: set straight into the rows.
// False, with nothing done, for any other line, which strokePath draws.
bool plainLine(PlatformDC* dc, POINT from, POINT to) {
    const Pen* pen = dc->st.pen;
    if (dc->st.rop2 != R2_COPYPEN || !pen || pen->width > 1 || (pen->style != PS_SOLID && pen->style != PS_INSIDEFRAME))
        return false;
    PlainTarget t;
    if (!plainTarget(dc, t)) return false;
    const POINT a = t.pixel(from.x, from.y), b = t.pixel(to.x, to.y);
    if (!t.inside(a) || !t.inside(b)) return false;
    const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    if (n == 0) return true;
    // A dashed pen selected later goes on from where this line ended.
    dc->lineStyleStep = (dc->lineStyleStep + n) % 24;
    drawInsideLine(*t.s, resolveColor(dc, pen->color).rgb, a, b);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

BOOL MoveToEx(HDC h, int x, int y, POINT* previous) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.pos;
    metaRecord(dc, MetaOp::MoveToEx, {x, y});
    dc->st.pos = {x, y};
    dc->lineStyleStep = 0;
    return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    const POINT from = dc->st.pos;
    dc->st.pos = {x, y};
    if (plainLine(dc, from, {x, y})) {
        notifyDrawn(dc);
        return TRUE;
    }
    Ctx c;
    BOOL done;
    if (!startShape(dc, MetaOp::LineTo, {x, y}, from.x, from.y, x, y, c, done)) return done;
    const POINT pts[2] = {dev(c, from.x, from.y), dev(c, x, y)};
    strokePath(c, pts, 2, false);
    notifyDrawn(dc);
    return TRUE;
}

BOOL Polyline(HDC h, const POINT* pts, int n) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !pts || n < 2) return FALSE;
    if (recording(dc)) {
        metaRecordPoints(dc, MetaOp::Polyline, pts, n);
        return TRUE;
    }
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    dc->lineStyleStep = 0;
    const std::vector<POINT> d = devicePoints(c, pts, n);
    strokePath(c, d.data(), n, false);
    notifyDrawn(dc);
    return TRUE;
}

BOOL PolylineTo(HDC h, const POINT* pts, DWORD n) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !pts || n == 0 || n > 0x1000000) return FALSE;
    if (recording(dc)) {
        metaRecordPoints(dc, MetaOp::PolylineTo, pts, static_cast<int>(n));
        dc->st.pos = pts[n - 1];
        return TRUE;
    }
    std::vector<POINT> all;
    all.reserve(n + 1);
    all.push_back(dc->st.pos);
    all.insert(all.end(), pts, pts + n);
    dc->st.pos = pts[n - 1];
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    const std::vector<POINT> d = devicePoints(c, all.data(), static_cast<int>(all.size()));
    strokePath(c, d.data(), static_cast<int>(d.size()), false);
    notifyDrawn(dc);
    return TRUE;
}

BOOL PolyPolygon(HDC h, const POINT* pts, const INT* counts, int polys) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !pts || !counts || polys <= 0) return FALSE;
    long long total = 0;
    for (int i = 0; i < polys; ++i) {
        if (counts[i] < 2) return FALSE;
        total += counts[i];
    }
    if (total > 0x1000000) return FALSE;
    if (recording(dc)) {
        metaRecordPoints(dc, MetaOp::PolyPolygon, pts, static_cast<int>(total), counts, polys);
        return TRUE;
    }
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    const std::vector<POINT> d = devicePoints(c, pts, static_cast<int>(total));
    const Paint brush = brushPaint(dc, dc->st.brush, dc->st.rop2, c.clip);
    fillPolygons(c.clip, brush, d.data(), counts, polys, dc->st.fillMode);
    const POINT* p = d.data();
    for (int i = 0; i < polys; ++i) {
        dc->lineStyleStep = 0;
        strokePath(c, p, counts[i], true);
        p += counts[i];
    }
    notifyDrawn(dc);
    return TRUE;
}

BOOL Polygon(HDC h, const POINT* pts, int n) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !pts || n < 2) return FALSE;
    if (recording(dc)) {
        metaRecordPoints(dc, MetaOp::Polygon, pts, n);
        return TRUE;
    }
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    // Small polygons (the renderer's triangles) stay off the heap.
    POINT local[16];
    std::vector<POINT> big;
    POINT* d = local;
    if (n > 16) {
        big.resize(static_cast<std::size_t>(n));
        d = big.data();
    }
    for (int i = 0; i < n; ++i) d[i] = dev(c, pts[i].x, pts[i].y);
    const Brush* b = dc->st.brush;
    if (b && b->style != BS_NULL) {
        const Paint brush = brushPaint(dc, b, dc->st.rop2, c.clip);
        fillPolygons(c.clip, brush, d, &n, 1, dc->st.fillMode);
    }
    dc->lineStyleStep = 0;
    strokePath(c, d, n, true);
    notifyDrawn(dc);
    return TRUE;
}

BOOL Rectangle(HDC h, int l, int t, int r, int b) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    Ctx c;
    BOOL done;
    if (!startShape(dc, MetaOp::Rectangle, {l, t, r, b}, l, t, r, b, c, done)) return done;
    const RECT box = deviceBox(c, l, t, r, b);
    const Pen* pen = dc->st.pen;
    if (hasPen(pen) && penWidth(c, pen) <= 1 && lineStyle(pen) != PS_SOLID) {
        // Styled outline: the inside, then the dashed border around it.
        const int k = c.clip.k;
        const Paint brush = brushPaint(dc, dc->st.brush, dc->st.rop2, c.clip);
        fillRectDevice(c.clip, brush, {box.left + k, box.top + k, box.right - k, box.bottom - k});
        dc->lineStyleStep = 0;
        const POINT path[4] = {{box.left, box.top}, {box.right - k, box.top}, {box.right - k, box.bottom - k},
                               {box.left, box.bottom - k}};
        strokePath(c, path, 4, true);
    } else {
        const Sector all;
        drawRoundShape(c, box, 0, 0, all, all, true);
    }
    notifyDrawn(dc);
    return TRUE;
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int ew, int eh) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    Ctx c;
    BOOL done;
    if (!startShape(dc, MetaOp::RoundRect, {l, t, r, b, ew, eh}, l, t, r, b, c, done)) return done;
    const RECT box = deviceBox(c, l, t, r, b);
    const Sector all;
    drawRoundShape(c, box, std::abs(widthToDevice(c.m, ew)) * c.clip.k, std::abs(widthToDevice(c.m, eh)) * c.clip.k, all,
                   all, true);
    notifyDrawn(dc);
    return TRUE;
}

BOOL Ellipse(HDC h, int l, int t, int r, int b) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    Ctx c;
    BOOL done;
    if (!startShape(dc, MetaOp::Ellipse, {l, t, r, b}, l, t, r, b, c, done)) return done;
    const RECT box = deviceBox(c, l, t, r, b);
    const Sector all;
    drawRoundShape(c, box, box.right - box.left, box.bottom - box.top, all, all, true);
    notifyDrawn(dc);
    return TRUE;
}

BOOL Arc(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arcShape(h, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}

BOOL Pie(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arcShape(h, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}

BOOL Chord(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arcShape(h, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

namespace {

// Brushes given as a system colour number plus one.
Brush* brushArg(HBRUSH b) {
    const auto v = reinterpret_cast<std::uintptr_t>(b);
    if (v >= 1 && v <= 29) return liveBrush(GetSysColorBrush(static_cast<int>(v - 1)));
    return liveBrush(b);
}

void fillWithBrush(const Ctx& c, const Brush* b, const RECT& r, int rop2) {
    const Paint p = brushPaint(c.dc, b, rop2, c.clip);
    fillRectDevice(c.clip, p, r);
}

}  // namespace

int FillRect(HDC h, const RECT* r, HBRUSH brush) {
    PlatformDC* dc = liveDC(h);
    Brush* b = brushArg(brush);
    if (!dc || !r || !b) return 0;
    if (recording(dc)) {
        metaRecordBrushOp(dc, MetaOp::FillRect, {r->left, r->top, r->right, r->bottom}, b);
        metaTouch(dc, r->left, r->top, r->right, r->bottom);
        return 1;
    }
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    fillWithBrush(c, b, deviceBox(c, r->left, r->top, r->right, r->bottom), R2_COPYPEN);
    notifyDrawn(dc);
    return 1;
}

int FrameRect(HDC h, const RECT* r, HBRUSH brush) {
    PlatformDC* dc = liveDC(h);
    Brush* b = brushArg(brush);
    if (!dc || !r || !b) return 0;
    if (recording(dc)) {
        metaRecordBrushOp(dc, MetaOp::FrameRect, {r->left, r->top, r->right, r->bottom}, b);
        metaTouch(dc, r->left, r->top, r->right, r->bottom);
        return 1;
    }
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    const RECT d = deviceBox(c, r->left, r->top, r->right, r->bottom);
    if (d.right <= d.left || d.bottom <= d.top) return 1;
    const int k = c.clip.k;  // one device pixel
    fillWithBrush(c, b, {d.left, d.top, d.right, d.top + k}, R2_COPYPEN);
    if (d.bottom - d.top > k) fillWithBrush(c, b, {d.left, d.bottom - k, d.right, d.bottom}, R2_COPYPEN);
    fillWithBrush(c, b, {d.left, d.top + k, d.left + k, d.bottom - k}, R2_COPYPEN);
    if (d.right - d.left > k) fillWithBrush(c, b, {d.right - k, d.top + k, d.right, d.bottom - k}, R2_COPYPEN);
    notifyDrawn(dc);
    return 1;
}

BOOL InvertRect(HDC h, const RECT* r) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !r) return FALSE;
    if (recording(dc)) {
        metaRecord(dc, MetaOp::InvertRect, {r->left, r->top, r->right, r->bottom});
        return TRUE;
    }
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    Ink white;
    white.rgb = 0x00FFFFFF;
    fillRectDevice(c.clip, inkPaint(white, R2_NOT), deviceBox(c, r->left, r->top, r->right, r->bottom));
    notifyDrawn(dc);
    return TRUE;
}

BOOL DrawFocusRect(HDC h, const RECT* r) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !r) return FALSE;
    if (recording(dc)) return TRUE;  // focus marks are not part of pictures
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    const RECT d = deviceBox(c, r->left, r->top, r->right, r->bottom);
    if (d.right <= d.left || d.bottom <= d.top) return TRUE;
    // Every other device pixel of the border inverted: drawing it twice
    // removes it.
    Ink white;
    white.rgb = 0x00FFFFFF;
    const Paint inv = inkPaint(white, R2_XORPEN);
    const int k = c.clip.k;
    auto dot = [&](int x, int y) {
        if (((x - d.left) / k + (y - d.top) / k) % 2 == 0) fillRectDevice(c.clip, inv, {x, y, x + k, y + k});
    };
    for (int x = d.left; x < d.right; x += k) {
        dot(x, d.top);
        if (d.bottom - k > d.top) dot(x, d.bottom - k);
    }
    for (int y = d.top + k; y < d.bottom - k; y += k) {
        dot(d.left, y);
        if (d.right - k > d.left) dot(d.right - k, y);
    }
    notifyDrawn(dc);
    return TRUE;
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF colour) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return CLR_INVALID;
    PlainTarget t;
    if (plainTarget(dc, t)) {
        const POINT p = t.pixel(x, y);
        if (!t.inside(p)) return CLR_INVALID;
        const Ink ink = resolveColor(dc, colour);
        t.s->pixels[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(t.s->width) + p.x] = ink.rgb;
        notifyDrawn(dc);
        return inkToColorref(ink.rgb);
    }
    if (recording(dc)) {
        metaRecord(dc, MetaOp::SetPixel, {x, y, static_cast<int>(colour)});
        metaTouch(dc, x, y, addSat(x, 1), addSat(y, 1));
        return colour;
    }
    Ctx c;
    if (!begin(dc, c)) return CLR_INVALID;
    const POINT p = dev(c, x, y);
    bool inside = false;
    for (const RECT& r : c.clip.rects)
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) inside = true;
    if (!inside) return CLR_INVALID;
    const Ink ink = resolveColor(dc, colour);
    fillRectDevice(c.clip, inkPaint(ink, R2_COPYPEN), {p.x, p.y, p.x + c.clip.k, p.y + c.clip.k});
    notifyDrawn(dc);
    return inkToColorref(ink.rgb);
}

BOOL SetPixelV(HDC h, int x, int y, COLORREF colour) { return SetPixel(h, x, y, colour) != CLR_INVALID; }

COLORREF GetPixel(HDC h, int x, int y) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return CLR_INVALID;
    Ctx c;
    if (!begin(dc, c)) return CLR_INVALID;
    const POINT p = dev(c, x, y);
    for (const RECT& r : c.clip.rects)
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return inkToColorref(c.clip.s->at(p.x, p.y));
    return CLR_INVALID;
}

BOOL PatBlt(HDC h, int x, int y, int w, int hgt, DWORD rop) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    const std::uint8_t code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    // Only codes that leave out the source belong here.
    if (((code >> 2) & 0x33) != (code & 0x33)) return FALSE;
    if (recording(dc)) {
        metaRecord(dc, MetaOp::PatBlt, {x, y, w, hgt, static_cast<int>(rop)});
        metaTouch(dc, x, y, addSat(x, w), addSat(y, hgt));
        return TRUE;
    }
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    // The equivalent pen mix: bit 2P + D of it is bit 4P + D of the code.
    int idx = 0;
    for (int P = 0; P < 2; ++P)
        for (int D = 0; D < 2; ++D)
            if ((code >> (4 * P + D)) & 1) idx |= 1 << (2 * P + D);
    fillWithBrush(c, dc->st.brush, deviceBox(c, x, y, addSat(x, w), addSat(y, hgt)), idx + 1);
    notifyDrawn(dc);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Regions drawn

namespace {

BOOL paintRegion(HDC h, HRGN rgn, const Brush* b, int rop2, MetaOp op) {
    PlatformDC* dc = liveDC(h);
    RegionObj* r = liveRegion(rgn);
    if (!dc || !r || !b) return FALSE;
    if (recording(dc)) {
        metaRecordBrushOp(dc, op, {}, b, &r->rgn);
        return TRUE;
    }
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    const Paint p = brushPaint(dc, b, rop2, c.clip);
    for (const RECT& q : r->rgn.rects) fillRectDevice(c.clip, p, deviceBox(c, q.left, q.top, q.right, q.bottom));
    notifyDrawn(dc);
    return TRUE;
}

}  // namespace

BOOL FillRgn(HDC h, HRGN rgn, HBRUSH brush) {
    Brush* b = brushArg(brush);
    return paintRegion(h, rgn, b, R2_COPYPEN, MetaOp::FillRgn);
}

BOOL PaintRgn(HDC h, HRGN rgn) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    return paintRegion(h, rgn, dc->st.brush, dc->st.rop2, MetaOp::PaintRgn);
}

BOOL InvertRgn(HDC h, HRGN rgn) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    return paintRegion(h, rgn, stockBrush(WHITE_BRUSH), R2_NOT, MetaOp::InvertRgn);
}

BOOL FrameRgn(HDC h, HRGN rgn, HBRUSH brush, int w, int hgt) {
    PlatformDC* dc = liveDC(h);
    RegionObj* r = liveRegion(rgn);
    Brush* b = brushArg(brush);
    if (!dc || !r || !b || w < 1 || hgt < 1) return FALSE;
    // The frame is the region less the region shrunk by the frame size.
    Region shrunk = r->rgn;
    for (int k = 0; k < 4; ++k) {
        Region moved = r->rgn;
        moved.offset(k == 0 ? w : k == 1 ? -w : 0, k == 2 ? hgt : k == 3 ? -hgt : 0);
        shrunk = combine(shrunk, moved, RegionOp::And);
    }
    RegionObj frame;
    frame.rgn = combine(r->rgn, shrunk, RegionOp::Diff);
    if (recording(dc)) {
        metaRecordBrushOp(dc, MetaOp::FillRgn, {}, b, &frame.rgn);
        return TRUE;
    }
    Ctx c;
    if (!begin(dc, c)) return nothingDrawn(dc);
    const Paint p = brushPaint(dc, b, R2_COPYPEN, c.clip);
    for (const RECT& q : frame.rgn.rects) fillRectDevice(c.clip, p, deviceBox(c, q.left, q.top, q.right, q.bottom));
    notifyDrawn(dc);
    return TRUE;
}
