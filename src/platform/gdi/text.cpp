// Text: drawing with alignment, backgrounds and rotation, extents and
// metrics, tab expansion, and formatted multi-line drawing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile.h"

using namespace gdi;

namespace {

const LOGFONTA& currentLogFont(PlatformDC* dc) {
    const Font* f = dc->st.font ? dc->st.font : stockFont(SYSTEM_FONT);
    return f->lf;
}

FontInstance& currentFont(PlatformDC* dc, const Mapping& m) {
    // The sign of a scale gives the direction of its axis, so it is dropped: a flipped axis must
    // not ask for a negative font size.
    return fontInstance(currentLogFont(dc), std::fabs(m.sx), std::fabs(m.sy));
}

// The font whose glyphs are drawn on a surface of scale k: the same font
// rendered k times larger. Layout and measures keep to the device font, so
// the text takes the same place at every scale.
FontInstance& glyphFont(const LOGFONTA& lf, const Mapping& m, int k) {
    return fontInstance(lf, std::fabs(m.sx) * k, std::fabs(m.sy) * k);
}

std::size_t textLength(LPCSTR text, int length) {
    if (!text) return 0;
    // A negative length means the text ends at its NUL; a null text counts as empty whatever the
    // length says.
    if (length < 0) return std::strlen(text);
    return static_cast<std::size_t>(length);
}

// Device advances of a run; extra spacing in device pixels.
std::vector<int> advances(FontInstance& f, const std::vector<std::uint32_t>& cps, int extra) {
    std::vector<int> adv(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i) adv[i] = f.advance(cps[i]) + extra;
    return adv;
}

int sum(const std::vector<int>& v) {
    long long s = 0;
    for (int a : v) s += a;
    // Summing in 64 bits and holding the total within 0x3FFFFFFF lets callers negate or double the
    // width without overflowing an int.
    return static_cast<int>(std::clamp<long long>(s, -0x3FFFFFFF, 0x3FFFFFFF));
}

int extraDevice(PlatformDC* dc, const Mapping& m) { return widthToDevice(m, dc->st.charExtra); }

struct Vec {
    double x, y;
};

// Fills the quadrilateral of a text cell (a rotated rectangle).
void fillQuad(const Clip& clip, const Paint& p, Vec a, Vec b, Vec c, Vec d) {
    // Corners come in the order top left, top right, bottom right, bottom left of the text. At
    // angle 0 the sine is exactly 0, so these equality tests hold and the cell takes the plain
    // rectangle fill.
    if (a.y == b.y && a.x == d.x) {  // upright
        RECT r{static_cast<LONG>(std::lround(std::min(a.x, b.x))), static_cast<LONG>(std::lround(std::min(a.y, d.y))),
               static_cast<LONG>(std::lround(std::max(a.x, b.x))), static_cast<LONG>(std::lround(std::max(a.y, d.y)))};
        fillRectDevice(clip, p, r);
        return;
    }
    // Slanted corners are passed in sixteenths of a pixel: 10.3 becomes 165, so the edge keeps its
    // slope instead of snapping to whole pixels.
    const int F = 16;
    POINT q[4] = {{static_cast<LONG>(std::lround(a.x * F)), static_cast<LONG>(std::lround(a.y * F))},
                  {static_cast<LONG>(std::lround(b.x * F)), static_cast<LONG>(std::lround(b.y * F))},
                  {static_cast<LONG>(std::lround(c.x * F)), static_cast<LONG>(std::lround(c.y * F))},
                  {static_cast<LONG>(std::lround(d.x * F)), static_cast<LONG>(std::lround(d.y * F))}};
    int n = 4;
    fillPolygons(clip, p, q, &n, 1, WINDING, 4);
}

void blitGlyph(const Clip& clip, const Paint& p, const Glyph& g, int ox, int oy) {
    // (ox, oy) is the pen point on the baseline; top says how far the bitmap's first row lies
    // above it.
    const int x0 = ox + g.left, y0 = oy - g.top;
    if (x0 >= clip.box.right || y0 >= clip.box.bottom || x0 + g.width <= clip.box.left ||
        y0 + g.height <= clip.box.top)
        return;
    for (int y = 0; y < g.height; ++y) {
        // The bitmap has one byte per pixel and no row padding. Each run of non-zero bytes becomes
        // one span ending one past its last set pixel, so the row 0 1 1 0 fills from x0 + 1 up to
        // x0 + 3.
        const std::uint8_t* row = g.bits.data() + static_cast<std::size_t>(y) * g.width;
        int x = 0;
        while (x < g.width) {
            while (x < g.width && !row[x]) ++x;
            const int start = x;
            while (x < g.width && row[x]) ++x;
            if (x > start) fillSpan(clip, p, y0 + y, x0 + start, x0 + x);
        }
    }
}

struct RunStyle {
    bool underline = false, strike = false;
};

// Draws a run whose baseline starts at surface point (bx, by), in the run's
// direction; prefix marks underline single characters. The layout (the
// advances, the font f's metrics) is in device pixels, each clip.k surface
// pixels; the glyphs come from g, the font at the surface's resolution.
void drawRun(PlatformDC* dc, const Clip& clip, FontInstance& f, FontInstance& g, double bx, double by,
             const std::vector<std::uint32_t>& cps, const std::vector<int>& adv, bool opaque, RunStyle style,
             const std::vector<std::size_t>* marks = nullptr) {
    const FontMetrics& m = f.metrics();
    const double ang = f.angle();
    const double unit = clip.k;
    // At angle 0 and scale 2, u is (2, 0) and v is (0, 2). At a quarter turn u is (0, -2) and v is
    // (2, 0): the text climbs the surface, whose y grows downward, and its underside faces right.
    const Vec u{unit * std::cos(ang), -unit * std::sin(ang)};  // along the baseline, per device pixel
    const Vec v{unit * std::sin(ang), unit * std::cos(ang)};   // down, across it
    const int width = sum(adv);
    auto at = [&](double along, double down) { return Vec{bx + u.x * along + v.x * down, by + u.y * along + v.y * down}; };
    // The background must go down before the glyphs, which it would otherwise cover.
    if (opaque) {
        const Paint bg = solidPaint(dc, dc->st.bkColor, R2_COPYPEN);
        fillQuad(clip, bg, at(0, -m.ascent), at(width, -m.ascent), at(width, m.descent), at(0, m.descent));
    }
    const Paint fg = solidPaint(dc, dc->st.textColor, R2_COPYPEN);
    double pen = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // A glyph of the finer font sits in the middle of the room its
        // device font gives it, so that the rounding of the two advances
        // leaves no uneven gaps.
        const double slack = &g == &f ? 0 : (unit * f.advance(cps[i]) - g.advance(cps[i])) / (2 * unit);
        const Vec o = at(pen + slack, 0);
        // Floor of x + 0.5 rounds halves the same way on both sides of zero: -0.5 gives 0 and 0.5
        // gives 1, where lround would give -1 and 1. The rounded place is not fed back into pen,
        // so errors do not build up along a rotated run.
        blitGlyph(clip, fg, g.glyph(cps[i]), static_cast<int>(std::floor(o.x + 0.5)), static_cast<int>(std::floor(o.y + 0.5)));
        pen += adv[i];
    }
    auto line = [&](double from, double to, double down, int thick) {
        if (to <= from) return;
        fillQuad(clip, fg, at(from, down), at(to, down), at(to, down + thick), at(from, down + thick));
    };
    if (style.underline) line(0, width, m.underlinePos, m.underlineThickness);
    // Offsets grow downward from the baseline, so strikePos, which counts upward, is negated.
    if (style.strike) line(0, width, -m.strikePos, m.underlineThickness);
    if (marks) {
        for (std::size_t k : *marks) {
            if (k >= cps.size()) continue;
            // The mark's start is the sum of the advances before it, so it stays under its
            // character after tabs and extra spacing.
            double from = 0;
            for (std::size_t i = 0; i < k; ++i) from += adv[i];
            line(from, from + adv[k], m.underlinePos, 1);
        }
    }
}

bool beginText(PlatformDC* dc, Clip& clip, Mapping& m) {
    // The mapping is set before the clip is tried, because textAt moves the current position even
    // when nothing can be drawn.
    m = mapping(dc);
    return makeClip(dc, clip);
}

// Text at a logical point with the DC's alignment; shared by TextOut,
// ExtTextOut and TabbedTextOut (which passes its own advances).
// Records a drawn text on a surface that keeps its texts.
void keepText(platform::Surface& s, PlatformDC* dc, double x, double y, int width, const FontMetrics& fm, double angle,
              const std::vector<std::uint32_t>& cps) {
    platform::TextRun run;
    run.x = x;
    run.y = y;
    run.width = width;
    run.height = fm.ascent + fm.descent;
    run.angle = angle;
    run.color = resolveColor(dc, dc->st.textColor).rgb;
    for (std::uint32_t cp : cps) {
        if (cp < 0x20) continue;
        // In UTF-8 the lead byte carries the top bits and each following byte six more: 0xE9
        // becomes C3 A9, and 0x20AC becomes E2 82 AC. Code points from 0x110000 up are skipped.
        if (cp < 0x80) {
            run.text += static_cast<char>(cp);
        } else if (cp < 0x800) {
            run.text += static_cast<char>(0xC0 | (cp >> 6));
            run.text += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            run.text += static_cast<char>(0xE0 | (cp >> 12));
            run.text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            run.text += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x110000) {
            run.text += static_cast<char>(0xF0 | (cp >> 18));
            run.text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            run.text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            run.text += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    if (!run.text.empty()) s.texts.push_back(std::move(run));
}

// Draws one run; ExtTextOutA and TabbedTextOutA both end here. The order matters: the current
// position moves first, the rectangle is filled next, then it may narrow the clip, and the glyphs
// come last. adv holds device advances, one per code point; any other count makes the run get
// measured here with the DC's extra spacing.
void textAt(PlatformDC* dc, int x, int y, const std::vector<std::uint32_t>& cps, std::vector<int> adv,
            UINT options, const RECT* rect) {
    Clip clip;
    Mapping m;
    const bool visible = beginText(dc, clip, m);
    FontInstance& f = currentFont(dc, m);
    if (adv.size() != cps.size()) adv = advances(f, cps, extraDevice(dc, m));
    const int width = sum(adv);
    const UINT align = dc->st.textAlign;
    POINT ref = (align & TA_UPDATECP) ? dc->st.pos : POINT{x, y};
    // TA_CENTER contains the bit of TA_RIGHT, so both bits are masked and compared together.
    // Right-aligned text moves the position back by its width and centred text leaves it. ref was
    // copied first, so this run still starts at the old position.
    if (align & TA_UPDATECP) {
        // The current position moves past the text (for left alignment).
        const double back = (align & 6) == TA_RIGHT ? -width : ((align & 6) == TA_CENTER ? 0 : width);
        // pos is logical and width is in device pixels: a width of 40 at 2 pixels per unit moves
        // it by 20. A zero scale counts as 1 to avoid dividing by zero.
        dc->st.pos.x += static_cast<LONG>(std::lround(back / (m.sx == 0 ? 1 : std::fabs(m.sx))));
    }
    if (!visible) return;
    const POINT d = toDevice(m, ref.x, ref.y);
    const double px = clip.sx(d.x), py = clip.sy(d.y);
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        const POINT a = toDevice(m, rect->left, rect->top), b = toDevice(m, rect->right, rect->bottom);
        // The mapping may flip an axis, so the corners are put in order again after conversion.
        const RECT r = clip.surfaceRect(RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        // ETO_OPAQUE fills the rectangle whatever the background mode; bkMode governs the strip
        // that drawRun lays behind the run.
        if (options & ETO_OPAQUE) fillRectDevice(clip, solidPaint(dc, dc->st.bkColor, R2_COPYPEN), r);
        if (options & ETO_CLIPPED) {
            clipToRect(clip, r);
            if (clip.empty()) return;
        }
    }
    const FontMetrics& fm = f.metrics();
    // along and down lead from the reference point to the start of the baseline, in device pixels.
    // A centred run 40 wide gives along = -20; top alignment with an ascent of 12 gives down = 12.
    double along = 0, down = 0;
    switch (align & 6) {
        case TA_CENTER: along = -width / 2.0; break;
        case TA_RIGHT: along = -width; break;
        default: break;
    }
    // TA_BASELINE includes the bit of TA_BOTTOM, so it serves as the mask for both; with neither
    // bit the point is the top of the cell.
    switch (align & TA_BASELINE) {
        case TA_BASELINE: break;
        case TA_BOTTOM: down = -fm.descent; break;
        default: down = fm.ascent; break;
    }
    const double ang = f.angle();
    const double ck = std::cos(ang) * clip.k, sk = std::sin(ang) * clip.k;
    // The offset is turned by the font's angle about the reference point, so alignment follows the
    // text's own direction. For upright text this comes to px + clip.k * along and py + clip.k *
    // down.
    const double bx = px + ck * along + sk * down;
    const double by = py - sk * along + ck * down;
    const LOGFONTA& lf = currentLogFont(dc);
    RunStyle style;
    style.underline = lf.lfUnderline != 0;
    style.strike = lf.lfStrikeOut != 0;
    FontInstance& g = clip.k == 1 ? f : glyphFont(lf, m, clip.k);
    drawRun(dc, clip, f, g, std::round(bx), std::round(by), cps, adv, dc->st.bkMode == OPAQUE, style);
    if (platform::Surface* s = target(dc); s && s->keepTexts && width > 0)
        keepText(*s, dc, bx, by, width, fm, ang, cps);
    notifyDrawn(dc);
}

// Tab stops in device pixels relative to the run's start.
struct Tabs {
    std::vector<int> stops;
    int every = 0;
    // The stop must lie strictly past pos, so a tab standing on a stop goes to the next one.
    // Beyond the list, stops fall at multiples of the step: with a step of 56, pos 56 gives 112.
    // The list is searched in the order given, so it must rise for the nearest stop to be found.
    int next(int pos) const {
        for (int s : stops)
            if (s > pos) return s;
        const int step = every > 0 ? every : 8;
        return (pos / step + 1) * step;
    }
};

// Expands tabs into advances: each tab's advance reaches the next stop.
std::vector<int> tabbedAdvances(FontInstance& f, const std::vector<std::uint32_t>& cps, int extra, const Tabs& tabs,
                                int originShift) {
    std::vector<int> adv(cps.size());
    int pos = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\t') {
            // originShift is how far the run starts from the tab origin. With a stop every 56, a
            // shift of 10 and pos 20, the tab takes 56 - 10 - 20 = 26. extra is not added, as it
            // would push the text past the stop.
            adv[i] = tabs.next(pos + originShift) - originShift - pos;
        } else {
            adv[i] = f.advance(cps[i]) + extra;
        }
        pos += adv[i];
    }
    return adv;
}

Tabs makeTabs(PlatformDC* dc, const Mapping& m, FontInstance& f, int count, const INT* stops) {
    Tabs t;
    t.every = 8 * f.metrics().aveCharWidth;
    // A single positive stop is a spacing to repeat; two or more are a list of positions, with the
    // default spacing in force beyond it. A lone zero or negative stop leaves the default.
    if (count == 1 && stops && stops[0] > 0) {
        t.every = widthToDevice(m, stops[0]);
    } else if (count > 1 && stops) {
        for (int i = 0; i < count; ++i) t.stops.push_back(widthToDevice(m, stops[i]));
    }
    (void)dc;
    return t;
}

}  // namespace

BOOL TextOutA(HDC h, int x, int y, LPCSTR text, int length) {
    // A negative length is resolved here because ExtTextOutA takes an unsigned one.
    return ExtTextOutA(h, x, y, 0, nullptr, text, static_cast<UINT>(textLength(text, length)), nullptr);
}

BOOL ExtTextOutA(HDC h, int x, int y, UINT options, const RECT* r, LPCSTR text, UINT length, const INT* dx) {
    PlatformDC* dc = liveDC(h);
    // Null text is accepted with a length of 0; the cap of 0x100000 bytes bounds the vectors built
    // for one call.
    if (!dc || (length && !text) || length > 0x100000) return FALSE;
    // A recording DC stores the logical arguments and draws nothing. A missing rectangle is
    // written as flag 0 and four zeros.
    if (recording(dc)) {
        metaRecordText(dc, MetaOp::ExtTextOut,
                       {x, y, static_cast<int>(options), r ? 1 : 0, r ? r->left : 0, r ? r->top : 0,
                        r ? r->right : 0, r ? r->bottom : 0},
                       text, length, dx, dx ? length : 0);
        metaTouch(dc, x, y, addSat(x, 1), addSat(y, 1));
        if (r) metaTouch(dc, r->left, r->top, r->right, r->bottom);
        return TRUE;
    }
    if (!target(dc)) return FALSE;  // an information context has no pixels
    const std::vector<std::uint32_t> cps = decodeText(text, length);
    std::vector<int> adv;
    if (dx) {
        // Caller spacing is per byte; with UTF-8 the bytes of one character
        // add up.
        const Mapping m = mapping(dc);
        if (cps.size() == length) {
            for (UINT i = 0; i < length; ++i) adv.push_back(widthToDevice(m, dx[i]));
        }
    }
    textAt(dc, x, y, cps, adv, options, r);
    return TRUE;
}

namespace {

// A run with tabs: code points and advances, each tab reaching its stop.
struct TabbedRun {
    std::vector<std::uint32_t> cps;
    std::vector<int> adv;
    int width = 0, height = 0;
};

// Drawing and measuring share this layout, so the extent reported matches the text drawn when
// their tab origins agree.
TabbedRun measureTabbed(PlatformDC* dc, const Mapping& m, LPCSTR text, std::size_t len, int tabCount,
                        const INT* stops, int originShift) {
    FontInstance& f = currentFont(dc, m);
    TabbedRun run;
    run.cps = decodeText(text, len);
    run.adv = tabbedAdvances(f, run.cps, extraDevice(dc, m), makeTabs(dc, m, f, tabCount, stops), originShift);
    run.width = sum(run.adv);
    run.height = f.metrics().height;
    return run;
}

// Width and height in logical units, packed as the tabbed calls answer.
DWORD packExtent(const Mapping& m, int w, int h) {
    return MAKELONG(static_cast<WORD>(std::lround(w / std::fabs(m.sx))),
                    static_cast<WORD>(std::lround(h / std::fabs(m.sy))));
}

}  // namespace

LONG TabbedTextOutA(HDC h, int x, int y, LPCSTR text, int length, int tabCount, const INT* tabStops,
                    int tabOrigin) {
    PlatformDC* dc = liveDC(h);
    const std::size_t len = textLength(text, length);
    if (!dc || len > 0x100000) return 0;
    const Mapping m = mapping(dc);
    // The shift sets the stops relative to the caller's origin. At one pixel per unit, x = 100 and
    // origin 60 give 40, so with a stop every 56 a leading tab is 56 - 40 = 16 wide. Measuring
    // comes before the recording test because both branches return the extent.
    TabbedRun run = measureTabbed(dc, m, text, len, tabCount, tabStops, widthToDevice(m, x - tabOrigin));
    if (recording(dc)) {
        const std::size_t n = tabStops && tabCount > 0 ? static_cast<std::size_t>(tabCount) : 0;
        metaRecordText(dc, MetaOp::TabbedTextOut, {x, y, tabOrigin}, text, len, tabStops, n);
        metaTouch(dc, x, y, addSat(x, 1), addSat(y, 1));
    } else {
        // A tab draws as blank advance, like a space.
        for (std::uint32_t& c : run.cps)
            if (c == '\t') c = ' ';
        // Swapping tabs for spaces keeps one advance per code point, so textAt takes the measured
        // advances as they are.
        textAt(dc, x, y, run.cps, run.adv, 0, nullptr);
    }
    return static_cast<LONG>(packExtent(m, run.width, run.height));
}

DWORD GetTabbedTextExtentA(HDC h, LPCSTR text, int length, int tabCount, const INT* tabStops) {
    PlatformDC* dc = liveDC(h);
    const std::size_t len = textLength(text, length);
    if (!dc || len > 0x100000) return 0;
    const Mapping m = mapping(dc);
    const TabbedRun run = measureTabbed(dc, m, text, len, tabCount, tabStops, 0);
    return packExtent(m, run.width, run.height);
}

BOOL GetTextExtentPoint32A(HDC h, LPCSTR text, int length, SIZE* out) {
    PlatformDC* dc = liveDC(h);
    // Unlike TextOutA, this call refuses a negative length rather than looking for the NUL.
    if (!dc || !out || length < 0 || (length && !text)) return FALSE;
    const Mapping m = mapping(dc);
    FontInstance& f = currentFont(dc, m);
    const std::vector<std::uint32_t> cps = decodeText(text, static_cast<std::size_t>(length));
    const int w = sum(advances(f, cps, extraDevice(dc, m)));
    out->cx = static_cast<LONG>(std::lround(w / std::fabs(m.sx)));
    // The height is the font's, so even empty text reports one.
    out->cy = static_cast<LONG>(std::lround(f.metrics().height / std::fabs(m.sy)));
    return TRUE;
}

BOOL GetTextExtentPointA(HDC h, LPCSTR text, int length, SIZE* out) { return GetTextExtentPoint32A(h, text, length, out); }

BOOL GetTextMetricsA(HDC h, TEXTMETRICA* out) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !out) return FALSE;
    const Mapping m = mapping(dc);
    FontInstance& f = currentFont(dc, m);
    const FontMetrics& fm = f.metrics();
    const LOGFONTA& lf = currentLogFont(dc);
    const double sx = std::fabs(m.sx), sy = std::fabs(m.sy);
    // Metrics are in device pixels; heights and widths are divided by separate scales because the
    // two axes can differ.
    auto ly = [&](int v) { return static_cast<LONG>(std::lround(v / sy)); };
    auto lx = [&](int v) { return static_cast<LONG>(std::lround(v / sx)); };
    TEXTMETRICA tm;
    tm.tmHeight = ly(fm.height);
    tm.tmAscent = ly(fm.ascent);
    tm.tmDescent = ly(fm.descent);
    tm.tmInternalLeading = ly(fm.internalLeading);
    tm.tmExternalLeading = ly(fm.externalLeading);
    tm.tmAveCharWidth = lx(fm.aveCharWidth);
    tm.tmMaxCharWidth = lx(fm.maxCharWidth);
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = dc->dpiX;
    tm.tmDigitizedAspectY = dc->dpiY;
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    // TMPF_FIXED_PITCH means the reverse of its name in this API: the bit is set for
    // variable-pitch fonts. The high four bits are the font family and are carried over.
    tm.tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR |
                                            (fm.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = lf.lfCharSet;
    *out = tm;
    return TRUE;
}

int GetTextFaceA(HDC h, int size, LPSTR out) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return 0;
    const LOGFONTA& lf = currentLogFont(dc);
    std::string name = lf.lfFaceName;
    // A log font without a face name reports the family of the font instance found for it.
    if (name.empty()) name = currentFont(dc, mapping(dc)).family();
    // Without a buffer the answer is the size needed, NUL included; with one it is the length
    // copied, NUL excluded and cut to size - 1.
    if (!out) return static_cast<int>(name.size()) + 1;
    if (size <= 0) return 0;
    std::snprintf(out, static_cast<std::size_t>(size), "%s", name.c_str());
    return static_cast<int>(std::strlen(out));
}

BOOL GetCharWidthA(HDC h, UINT first, UINT last, INT* out) {
    PlatformDC* dc = liveDC(h);
    // The bound on last also keeps the loop finite: with the largest UINT, c would wrap to 0 and
    // stay within range. The caller's array must hold last - first + 1 entries.
    if (!dc || !out || last < first || last > 0xFFFF) return FALSE;
    const Mapping m = mapping(dc);
    FontInstance& f = currentFont(dc, m);
    for (UINT c = first; c <= last; ++c) {
        const char byte = static_cast<char>(c);
        // Codes under 256 are decoded as single bytes of text; larger ones are taken as code
        // points.
        const std::uint32_t cp = c < 256 ? decodeText(&byte, 1)[0] : c;
        out[c - first] = static_cast<INT>(std::lround(f.advance(cp) / std::fabs(m.sx)));
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// DrawTextA

namespace {

// marks holds indexes into cps and adv one device advance per code point, so code that trims cps
// must adjust both.
struct Line {
    std::vector<std::uint32_t> cps;
    std::vector<std::size_t> marks;  // characters underlined by a prefix
    std::vector<int> adv;
    int width = 0;
};

// Removes prefix characters: "&x" underlines x, "&&" is one ampersand.
void stripPrefixes(const std::vector<std::uint32_t>& in, std::vector<std::uint32_t>& out,
                   std::vector<std::size_t>& marks) {
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '&') {
            if (i + 1 < in.size() && in[i + 1] == '&') {
                out.push_back('&');
                ++i;
                continue;
            }
            // The mark is the place the next character will take in the output. "&Save && Exit"
            // gives "Save & Exit" with mark 0; an ampersand at the very end is dropped without a
            // mark.
            if (i + 1 < in.size()) marks.push_back(out.size());
            continue;
        }
        out.push_back(in[i]);
    }
}

void measureLine(Line& line, FontInstance& f, int extra, bool expandTabs, const Tabs& tabs) {
    if (expandTabs)
        line.adv = tabbedAdvances(f, line.cps, extra, tabs, 0);
    else
        line.adv = advances(f, line.cps, extra);
    line.width = sum(line.adv);
}

std::vector<Line> layoutLines(const std::vector<std::uint32_t>& text, UINT format, int maxWidth, FontInstance& f,
                              int extra, const Tabs& tabs) {
    const bool expand = (format & DT_EXPANDTABS) != 0;
    std::vector<Line> lines;
    // Paragraphs split at line breaks unless single-line.
    std::vector<std::vector<std::uint32_t>> paras(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t c = text[i];
        if (c == '\r' || c == '\n') {
            if (format & DT_SINGLELINE) continue;
            // A CR LF pair ends one paragraph, as does either character alone. A break at the end
            // of the text leaves an empty last line that still counts in the height.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            paras.emplace_back();
            continue;
        }
        paras.back().push_back(c);
    }
    for (const auto& para : paras) {
        Line whole;
        if (format & DT_NOPREFIX)
            whole.cps = para;
        else
            stripPrefixes(para, whole.cps, whole.marks);
        measureLine(whole, f, extra, expand, tabs);
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || whole.width <= maxWidth) {
            lines.push_back(std::move(whole));
            continue;
        }
        // Greedy word wrap: break after the last space that still fits; a
        // word longer than the line stands alone on its own line.
        std::size_t start = 0;
        const std::size_t n = whole.cps.size();
        while (start < n) {
            // With advances of 10 and maxWidth 35, "aa bb" stops at the first b, since 40 > 35,
            // with lastBreak at 2. The line becomes "aa" and the next one starts at 3, past the
            // space.
            int w = 0;
            std::size_t end = start, lastBreak = std::string::npos;
            while (end < n) {
                if (whole.cps[end] == ' ') lastBreak = end;
                // The end > start test lets the first character in whatever its width, so each
                // pass consumes something and the outer loop ends.
                if (w + whole.adv[end] > maxWidth && end > start) break;
                w += whole.adv[end];
                ++end;
            }
            std::size_t cut = end;
            if (end < n && lastBreak != std::string::npos && lastBreak > start) cut = lastBreak;
            // When the character that overflows is itself a space, the word before it fits, so the
            // cut goes here and not at an earlier space.
            if (end < n && whole.cps[end] == ' ') cut = end;
            if (end < n && cut == end && lastBreak == std::string::npos) {
                // A long word: extend to its end.
                while (cut < n && whole.cps[cut] != ' ') ++cut;
            }
            Line l;
            std::size_t stop = cut;
            while (stop > start && whole.cps[stop - 1] == ' ') --stop;  // trailing spaces hang
            l.cps.assign(whole.cps.begin() + static_cast<std::ptrdiff_t>(start),
                         whole.cps.begin() + static_cast<std::ptrdiff_t>(stop));
            // Marks are counted again from the start of this line; those in the trimmed spaces are
            // dropped.
            for (std::size_t k : whole.marks)
                if (k >= start && k < stop) l.marks.push_back(k - start);
            // A tab's width depends on its distance from the line's start, so the paragraph's
            // advances cannot be copied.
            measureLine(l, f, extra, expand, tabs);
            lines.push_back(std::move(l));
            start = cut;
            while (start < n && whole.cps[start] == ' ') ++start;
        }
        if (n == 0) lines.emplace_back();
    }
    return lines;
}

}  // namespace

int DrawTextA(HDC h, LPCSTR text, int length, RECT* r, UINT format) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !r || (length != 0 && !text)) return 0;
    const std::size_t len = textLength(text, length);
    if (len > 0x100000) return 0;
    const Mapping m = mapping(dc);
    FontInstance& f = currentFont(dc, m);
    const FontMetrics& fm = f.metrics();
    const double sx = std::fabs(m.sx), sy = std::fabs(m.sy);
    const POINT a = toDevice(m, r->left, r->top), b = toDevice(m, r->right, r->bottom);
    const RECT d{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    Tabs tabs;
    tabs.every = ((format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8) * fm.aveCharWidth;
    // With DT_TABSTOP, bits 8 to 15 hold the tab width, which layoutLines must not read as flags:
    // a width of 8 is 0x800, the value of DT_NOPREFIX.
    const UINT layoutFormat = (format & DT_TABSTOP) ? (format & 0xFF) : format;
    const std::vector<std::uint32_t> cps = decodeText(text, len);
    const std::vector<Line> lines =
        layoutLines(cps, layoutFormat, std::max(1, static_cast<int>(d.right - d.left)), f, extraDevice(dc, m), tabs);
    const int lineH = fm.height + ((format & DT_EXTERNALLEADING) ? fm.externalLeading : 0);
    const int total = lineH * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        // A measuring call ends here, before recording or drawing. Left and top stay put, while
        // right and bottom come from the widest line and the total height.
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        r->right = r->left + static_cast<LONG>(std::lround(widest / sx));
        r->bottom = r->top + static_cast<LONG>(std::lround(total / sy));
        return static_cast<int>(std::lround(total / sy));
    }
    if (recording(dc)) {
        metaRecordText(dc, MetaOp::DrawText, {r->left, r->top, r->right, r->bottom, static_cast<int>(format)}, text,
                       len);
        metaTouch(dc, r->left, r->top, r->right, r->bottom);
        return static_cast<int>(std::lround(total / sy));
    }
    Clip clip;
    // The height is returned even when nothing can be drawn, since the layout does not depend on
    // the clip.
    if (!makeClip(dc, clip)) return static_cast<int>(std::lround(total / sy));
    if (!(format & DT_NOCLIP)) {
        clipToRect(clip, clip.surfaceRect(d));
        if (clip.empty()) return static_cast<int>(std::lround(total / sy));
    }
    // Lines are laid out in device pixels and drawn clip.k times as large.
    const RECT& sr = d;
    int top = sr.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = sr.top + (sr.bottom - sr.top - total) / 2;
        else if (format & DT_BOTTOM)
            top = sr.bottom - total;
    }
    RunStyle style;
    const LOGFONTA& lf = currentLogFont(dc);
    style.underline = lf.lfUnderline != 0;
    style.strike = lf.lfStrikeOut != 0;
    // Formatted text is laid out upright.
    LOGFONTA upright = lf;
    // Clearing the escapement on a copy keeps the lines level whatever the selected font's angle,
    // and leaves the DC's font alone.
    upright.lfEscapement = 0;
    FontInstance& uf = fontInstance(upright, sx, sy);
    FontInstance& ug = clip.k == 1 ? uf : glyphFont(upright, m, clip.k);
    for (const Line& l : lines) {
        int left = sr.left;
        if (format & DT_CENTER)
            left = sr.left + (sr.right - sr.left - l.width) / 2;
        else if (format & DT_RIGHT)
            left = sr.right - l.width;
        std::vector<std::uint32_t> shown = l.cps;
        for (std::uint32_t& c : shown)
            if (c == '\t') c = ' ';
        // The baseline lies one ascent below the line's top. The start point is converted to
        // surface pixels, while l.adv stays in device pixels as drawRun expects.
        drawRun(dc, clip, uf, ug, clip.sx(left), clip.sy(top + uf.metrics().ascent), shown, l.adv,
                dc->st.bkMode == OPAQUE, style, &l.marks);
        top += lineH;
    }
    notifyDrawn(dc);
    return static_cast<int>(std::lround(total / sy));
}
