// Device contexts: creation over window surfaces, bitmaps and printer pages,
// state, selection, save and restore, mapping modes, clipping and device
// capabilities.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <unordered_set>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/window_dc.h"

namespace gdi {

namespace {

// The set is a function static, so it is built on first use and a DC can be registered even while
// other static objects are still being set up.
std::unordered_set<const void*>& dcs() {
    static std::unordered_set<const void*> set;
    return set;
}

// Shared by the whole process. gdiSetDisplayDepth lets in only 8, 16, 24 or 32, and 8 is the value
// that switches window, info and 8-bit memory DCs to palette colours.
int gDisplayDepth = 32;
int gScreenW = 1024, gScreenH = 768;
platform::DrawnHook gDrawnHook = nullptr;
platform::PrinterFactory gPrinterFactory = nullptr;

// A DCState carries plain pointers, so each copy of one that is kept, in st or on the saved stack,
// needs its own call here and a matching releaseState when the copy goes. A field added to one of
// the two functions must be added to the other, or the hold counts drift.
void holdState(DCState& s) {
    hold(s.pen);
    hold(s.brush);
    hold(s.font);
    hold(s.palette);
    hold(s.bitmap);
}

void releaseState(DCState& s) {
    release(s.pen);
    release(s.brush);
    release(s.font);
    release(s.palette);
    release(s.bitmap);
}

// The defaults are filled in before holdState, so the stock objects are held like any selected
// ones and destroyDC can release them without a special case. Only a memory DC gets a bitmap; the
// other kinds draw on dc->surface or on nothing, and their creators fill in the rest afterwards.
PlatformDC* newDC(DCKind kind) {
    auto* dc = new PlatformDC;
    dc->kind = kind;
    dc->st.pen = stockPen(BLACK_PEN);
    dc->st.brush = stockBrush(WHITE_BRUSH);
    dc->st.font = stockFont(SYSTEM_FONT);
    dc->st.palette = defaultPalette();
    if (kind == DCKind::Memory) {
        dc->st.bitmap = defaultBitmap();
    }
    holdState(dc->st);
    registerDC(dc);
    return dc;
}

}  // namespace

namespace {

// The DC found last: a picture asks for the same DC call after call (a line
// and its end pixel are four calls), and the set's look-up cost more than
// drawing a short line. Forgotten when that DC goes.
const void* gLastDC = nullptr;

}  // namespace

// Every public call turns its handle into a DC here. The handle is the DC's address, but it is
// compared and looked up before anything is read through it, so a null or stale handle gives
// nullptr instead of touching freed memory.
PlatformDC* liveDC(const void* h) {
    if (!h) return nullptr;
    if (h == gLastDC) return static_cast<PlatformDC*>(const_cast<void*>(h));
    auto& set = dcs();
    auto it = set.find(h);
    if (it == set.end()) return nullptr;
    gLastDC = h;
    return static_cast<PlatformDC*>(const_cast<void*>(*it));
}

void registerDC(PlatformDC* dc) { dcs().insert(dc); }
void unregisterDC(PlatformDC* dc) {
    // The remembered DC must be dropped together with the set entry: liveDC trusts gLastDC without
    // asking the set, and would go on returning a deleted DC.
    if (gLastDC == dc) gLastDC = nullptr;
    dcs().erase(dc);
}

// Returns a snapshot, so the caller may create or destroy DCs while walking it without upsetting
// the set's iterators. The order is unspecified, and a pointer in the list goes stale once its DC
// is destroyed.
std::vector<PlatformDC*> allDCs() {
    std::vector<PlatformDC*> out;
    for (const void* h : dcs()) out.push_back(static_cast<PlatformDC*>(const_cast<void*>(h)));
    return out;
}

int displayDepth() { return gDisplayDepth; }

// The one place that decides where pixels go. A memory DC draws into the surface inside its
// selected bitmap, so the result changes with each bitmap selection and must not be kept across
// one. Info and metafile DCs have no surface and give nullptr, which callers must expect.
platform::Surface* target(PlatformDC* dc) {
    switch (dc->kind) {
        case DCKind::Memory: return dc->st.bitmap ? &dc->st.bitmap->surf : nullptr;
        case DCKind::Window:
        case DCKind::Page: return dc->surface;
        default: return nullptr;
    }
}

bool isMeta(const PlatformDC* dc) { return dc->kind == DCKind::Meta || dc->kind == DCKind::EnhMeta; }

// At a display depth of 8, window and info DCs count as palette devices, and so does a memory DC
// holding an 8-bit bitmap. A page DC does not, whatever the display depth.
bool isPaletteDevice(PlatformDC* dc) {
    if (gDisplayDepth != 8) return false;
    if (dc->kind == DCKind::Window || dc->kind == DCKind::Info) return true;
    return dc->kind == DCKind::Memory && dc->st.bitmap && dc->st.bitmap->bpp == 8;
}

bool isMonoTarget(PlatformDC* dc) { return dc->kind == DCKind::Memory && dc->st.bitmap && dc->st.bitmap->bpp == 1; }

// A page is reported as 24 bits whatever the display is set to. A memory DC reports the display
// depth too, not the depth of the bitmap selected in it.
int deviceBitsPerPixel(PlatformDC* dc) {
    switch (dc->kind) {
        case DCKind::Page: return 24;
        default: return gDisplayDepth;
    }
}

// The hook is told the owning window and nothing else, so it learns that something was drawn but
// not where. Drawing into bitmaps and pages does not reach it.
void notifyDrawn(PlatformDC* dc) {
    if (dc->kind == DCKind::Window && gDrawnHook) gDrawnHook(dc->owner);
}

// A COLORREF keeps red in the low byte, while surfaces keep it in the high one, so red and blue
// trade places: RGB(255, 128, 0) is 0x000080FF and becomes 0xFF8000. The top byte, which holds the
// palette flags, is dropped.
std::uint32_t colorrefToRgb(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

COLORREF inkToColorref(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Palette devices are settled first, because there paletteInk picks the ink and no plain RGB value
// is worked out. On other targets a palette index is looked up in the DC's palette, and the result
// is then reduced to black or white if the bitmap has one bit per pixel.
Ink resolveColor(PlatformDC* dc, COLORREF c) {
    Ink ink;
    if (isPaletteDevice(dc)) return paletteInk(dc, c);
    // This bit marks a PALETTEINDEX colour, whose low 16 bits are an index instead of channels. An
    // index past the end of the palette falls back to entry 0.
    if (c & 0x01000000u) {
        const Palette* pal = dc->st.palette ? dc->st.palette : defaultPalette();
        const std::size_t i = c & 0xFFFFu;
        const PALETTEENTRY e = i < pal->entries.size() ? pal->entries[i] : pal->entries[0];
        ink.rgb = (std::uint32_t(e.peRed) << 16) | (std::uint32_t(e.peGreen) << 8) | e.peBlue;
    } else {
        ink.rgb = colorrefToRgb(c);
    }
    if (isMonoTarget(dc)) {
        const int sum = int((ink.rgb >> 16) & 0xFF) + int((ink.rgb >> 8) & 0xFF) + int(ink.rgb & 0xFF);
        // 384 is three times 128, so the average of the channels decides: RGB(128, 128, 128) sums
        // to 384 and turns white, RGB(127, 127, 127) sums to 381 and turns black.
        ink.rgb = sum >= 384 ? 0x00FFFFFFu : 0;
    }
    return ink;
}

// ---------------------------------------------------------------------------
// Mapping

Mapping mapping(const PlatformDC* dc) {
    // Boils the mode, extents and origins down to device = logical * s + o for each axis. It is
    // worked out afresh on each call, so nothing has to be invalidated when the state changes.
    const DCState& s = dc->st;
    Mapping m;
    switch (s.mapMode) {
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC:
            // The signs of the extents are kept, so a negative extent flips that axis. A zero
            // window extent falls back to a scale of 1 instead of dividing by zero.
            m.sx = s.wExt.cx ? double(s.vExt.cx) / s.wExt.cx : 1.0;
            m.sy = s.wExt.cy ? double(s.vExt.cy) / s.wExt.cy : 1.0;
            break;
        // The divisors are logical units per inch, 254 tenths of a millimetre here and 1440 twips
        // below, so at 96 dpi 1440 twips cover 96 pixels. The y scale is negative because y grows
        // upwards in these modes.
        case MM_LOMETRIC: m.sx = dc->dpiX / 254.0, m.sy = -dc->dpiY / 254.0; break;
        case MM_HIMETRIC: m.sx = dc->dpiX / 2540.0, m.sy = -dc->dpiY / 2540.0; break;
        case MM_LOENGLISH: m.sx = dc->dpiX / 100.0, m.sy = -dc->dpiY / 100.0; break;
        case MM_HIENGLISH: m.sx = dc->dpiX / 1000.0, m.sy = -dc->dpiY / 1000.0; break;
        case MM_TWIPS: m.sx = dc->dpiX / 1440.0, m.sy = -dc->dpiY / 1440.0; break;
        default: break;
    }
    // Chosen so that the window origin lands on the viewport origin. With wOrg.x 10, vOrg.x 5 and
    // a scale of 2, ox is 5 - 20 = -15, and logical 10 maps to 20 - 15 = 5.
    m.ox = s.vOrg.x - s.wOrg.x * m.sx;
    m.oy = s.vOrg.y - s.wOrg.y * m.sy;
    // The outer transform is applied after the DC's own mapping, so it scales the offsets as well
    // as the factors. Adding outerOx before the multiplication would scale it by mistake.
    if (s.outerSx != 1 || s.outerSy != 1 || s.outerOx != 0 || s.outerOy != 0) {
        m.sx *= s.outerSx;
        m.sy *= s.outerSy;
        m.ox = m.ox * s.outerSx + s.outerOx;
        m.oy = m.oy * s.outerSy + s.outerOy;
    }
    // Integer offsets keep the exact integer path of the unscaled modes.
    m.identity = m.sx == 1.0 && m.sy == 1.0 && m.ox == std::floor(m.ox) && m.oy == std::floor(m.oy);
    return m;
}

namespace {

// Rounds to the nearest whole number with halves going up, so 2.5 gives 3 and -2.5 gives -2;
// shapes then round the same way on both sides of zero. The limit comes before the cast because
// converting an out-of-range double to LONG is undefined.
LONG clampCoord(double v) {
    if (!(v > -32767.0)) return -32767;  // also NaN
    if (v > 32767.0) return 32767;
    return static_cast<LONG>(std::floor(v + 0.5));
}

LONG clampCoord(long long v) { return static_cast<LONG>(std::clamp<long long>(v, -32767, 32767)); }

}  // namespace

// The identity path adds in 64 bits, so a logical coordinate near the int limits cannot wrap
// before it is clamped. Both paths keep results within -32767 to 32767, and callers may rely on
// that range.
POINT toDevice(const Mapping& m, int x, int y) {
    if (m.identity) return {clampCoord(static_cast<long long>(x) + static_cast<long long>(m.ox)),
                            clampCoord(static_cast<long long>(y) + static_cast<long long>(m.oy))};
    return {clampCoord(x * m.sx + m.ox), clampCoord(y * m.sy + m.oy)};
}

// Only the horizontal scale counts, and its sign is ignored. Widths of 1 or less pass through
// unscaled, and a wider line never shrinks below one pixel: width 3 at a scale of 0.1 gives 0.3,
// which rounds to 0 and is raised to 1.
int widthToDevice(const Mapping& m, int w) {
    if (m.identity || w <= 1) return w;
    const double v = std::fabs(w * m.sx);
    return v > 32767 ? 32767 : std::max(1, static_cast<int>(std::lround(v)));
}

// Makes both axes scale alike by shrinking the viewport extent of the axis with the larger ratio.
// Window 100 x 100 with viewport 200 x 50 has ratios 2 and 0.5, so the viewport becomes 50 x 50.
// Signs survive, and the extent stays at least 1 so the scale cannot become zero. The larger
// extent is lost for good, so the order of extent calls matters: the window extent belongs before
// the viewport extent.
void recomputeIsotropic(DCState& s) {
    if (s.mapMode != MM_ISOTROPIC || !s.wExt.cx || !s.wExt.cy || !s.vExt.cx || !s.vExt.cy) return;
    const double rx = std::fabs(double(s.vExt.cx) / s.wExt.cx);
    const double ry = std::fabs(double(s.vExt.cy) / s.wExt.cy);
    if (rx > ry) {
        const LONG v = static_cast<LONG>(std::lround(std::fabs(double(s.wExt.cx)) * ry));
        s.vExt.cx = (s.vExt.cx < 0 ? -1 : 1) * std::max<LONG>(1, v);
    } else if (ry > rx) {
        const LONG v = static_cast<LONG>(std::lround(std::fabs(double(s.wExt.cy)) * rx));
        s.vExt.cy = (s.vExt.cy < 0 ? -1 : 1) * std::max<LONG>(1, v);
    }
}

// ---------------------------------------------------------------------------
// Clipping

namespace {

// Where the DC may draw, in its own device coordinates.
RECT deviceArea(PlatformDC* dc) {
    // A bitmap's surface may hold k surface pixels per device pixel along each axis, so its size
    // is divided back to device units. A DC without a surface gets an empty area.
    if (dc->kind == DCKind::Memory) {
        platform::Surface* s = target(dc);
        const int k = s ? surfaceScale(*s) : 1;
        return {0, 0, s ? s->width / k : 0, s ? s->height / k : 0};
    }
    // dc->area is in surface terms and the DC's point (0, 0) sits at dc->origin, so the origin is
    // subtracted: an area from 100 to 300 with origin 100 becomes 0 to 200.
    if (dc->kind == DCKind::Window || dc->kind == DCKind::Page)
        return {dc->area.left - dc->origin.x, dc->area.top - dc->origin.y, dc->area.right - dc->origin.x,
                dc->area.bottom - dc->origin.y};
    // Without a surface the area covers the whole range that clampCoord can yield. The right and
    // bottom edges are exclusive, hence 32768 for a largest coordinate of 32767.
    return {-32767, -32767, 32768, 32768};
}

// The region behind visibility tests, the clip box and the result codes of the clip calls. It
// stays in device coordinates relative to the DC; makeClip builds the one used for drawing, in
// surface pixels.
Region effectiveDeviceClip(PlatformDC* dc) {
    Region r;
    r.setRect(deviceArea(dc));
    if (dc->st.hasClip) r = combine(r, dc->st.clip, RegionOp::And);
    return r;
}

}  // namespace

namespace {

// The pixel buffer must match the stated size exactly, so that any point inside width and height
// is also inside the buffer. The product is taken in size_t to keep large sizes from overflowing
// int.
bool wholeSurface(const platform::Surface* s) {
    return s && s->width > 0 && s->height > 0 &&
           s->pixels.size() == static_cast<std::size_t>(s->width) * static_cast<std::size_t>(s->height);
}

// The part of the surface the DC may draw on before any clip region, in
// device pixels of the surface, and the surface pixel of device point
// (0, 0) in device pixels; false when that part is empty.
bool drawableArea(const PlatformDC* dc, const platform::Surface& s, int k, RECT& base, POINT& origin) {
    origin = POINT{0, 0};
    if (dc->kind == DCKind::Memory) {
        base = {0, 0, s.width, s.height};
    } else {
        base = dc->area;
        origin = dc->origin;
    }
    // Edges off the surface are cut here, which also brings a memory DC's base down from surface
    // pixels to device pixels: a surface 200 wide with k = 2 ends at 100.
    base.left = std::max<LONG>(base.left, 0);
    base.top = std::max<LONG>(base.top, 0);
    base.right = std::min<LONG>(base.right, s.width / k);
    base.bottom = std::min<LONG>(base.bottom, s.height / k);
    return base.right > base.left && base.bottom > base.top;
}

}  // namespace

// Turns the DC's state into the rectangles drawing must stay inside, in surface pixels. False
// means there is nothing to draw on; rects is then empty, but box, k and the offsets may hold old
// values, so the result has to be checked before they are used.
bool makeClip(PlatformDC* dc, Clip& out) {
    platform::Surface* s = target(dc);
    out.s = s;
    out.rects.clear();
    if (!wholeSurface(s)) return false;
    out.hasSlots = !s->paletteSlots.empty();
    // The clip is worked out in device pixels and scaled last, so that far-off
    // clip rectangles cannot overflow.
    const int k = surfaceScale(*s);
    out.k = k;
    RECT base;
    POINT origin;
    if (!drawableArea(dc, *s, k, base, origin)) return false;
    out.dx = origin.x * k;
    out.dy = origin.y * k;
    auto scaled = [k](const RECT& r) { return RECT{r.left * k, r.top * k, r.right * k, r.bottom * k}; };
    if (!dc->st.hasClip) {
        out.rects.assignOne(scaled(base));
        out.box = scaled(base);
        return true;
    }
    // The stored clip is relative to the DC, so a copy is shifted by the origin, cut to the base
    // and only then scaled. With origin 10, k = 2 and a clip from 0 to 50, it becomes 10 to 60 and
    // then 20 to 120.
    Region r = dc->st.clip;
    r.offset(origin.x, origin.y);
    Region inside = intersectRect(r, base);
    if (k > 1)
        for (RECT& q : inside.rects) q = scaled(q);
    out.rects.assign(inside.rects);
    out.box = inside.box();
    return !out.rects.empty();
}

// Tests for the simple case in which a logical point reaches its pixel by adding offsets and
// comparing with a single box. Recording, a clip region, scaling, an outer transform or palette
// slots each rule it out. A false result does not mean that nothing can be drawn; the caller then
// needs the general path through mapping and makeClip.
bool plainTarget(PlatformDC* dc, PlainTarget& out) {
    const DCState& st = dc->st;
    if (recording(dc) || st.hasClip || st.mapMode != MM_TEXT || st.outerSx != 1 || st.outerSy != 1 ||
        st.outerOx != 0 || st.outerOy != 0)
        return false;
    platform::Surface* s = target(dc);
    if (!wholeSurface(s) || surfaceScale(*s) != 1 || !s->paletteSlots.empty() || isPaletteDevice(dc)) return false;
    POINT origin;
    if (!drawableArea(dc, *s, 1, out.box, origin)) return false;
    out.s = s;
    out.dx = origin.x;
    out.dy = origin.y;
    // Widened before subtracting, since two origins far apart can differ by more than a LONG
    // holds. A logical x becomes x + ox in the DC and x + ox + dx on the surface.
    out.ox = static_cast<long long>(st.vOrg.x) - st.wOrg.x;
    out.oy = static_cast<long long>(st.vOrg.y) - st.wOrg.y;
    return true;
}

// Narrows a clip made by makeClip, so r must be in surface pixels like c.rects. The box is rebuilt
// along with the rectangles because the two must agree; both may end up empty.
void clipToRect(Clip& c, const RECT& r) {
    Region inside = intersectRect(Region{c.rects.vec()}, r);
    c.rects.assign(inside.rects);
    c.box = inside.box();
}

}  // namespace gdi

using namespace gdi;

// ---------------------------------------------------------------------------
// Creation and deletion

HDC CreateCompatibleDC(HDC reference) {
    // The reference is only checked for being a live DC or null. Nothing is copied from it, so the
    // new DC starts with the defaults of newDC.
    if (reference && !liveDC(reference)) return nullptr;
    return newDC(DCKind::Memory);
}

namespace {

HDC createDisplayOrPrinter(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devMode, bool info) {
    // The driver name wins and the device name stands in when it is null. "DISPLAY" in any letter
    // case gives an info DC, which has no surface, whether it came from CreateDCA or CreateICA;
    // other names go to the printer factory, and without one the call fails.
    const char* name = driver ? driver : device;
    if (name && strcasecmp(name, "DISPLAY") == 0) {
        PlatformDC* dc = newDC(DCKind::Info);
        return dc;
    }
    if (gPrinterFactory) return gPrinterFactory(driver, device, port, devMode, info);
    return nullptr;
}

}  // namespace

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devMode) {
    return createDisplayOrPrinter(driver, device, port, devMode, false);
}

HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devMode) {
    return createDisplayOrPrinter(driver, device, port, devMode, true);
}

namespace {

// Unregistering comes first so the handle is dead before its parts go. The bitmap's selectedIn
// must be cleared while the DC still holds the bitmap; left set, it would point at a deleted DC
// and block selection elsewhere. Each saved level has holds of its own and is released as well.
void destroyDC(PlatformDC* dc) {
    unregisterDC(dc);
    if (dc->st.bitmap && dc->st.bitmap->selectedIn == dc) dc->st.bitmap->selectedIn = nullptr;
    releaseState(dc->st);
    for (DCState& s : dc->saved) releaseState(s);
    delete dc;
}

}  // namespace

BOOL DeleteDC(HDC h) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    destroyDC(dc);
    return TRUE;
}

int SaveDC(HDC h) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return 0;
    metaRecord(dc, MetaOp::SaveDC, {});
    // The copy shares the same object pointers, so it takes holds of its own. Without them, a pen
    // replaced after the save could be gone by the time it is restored. The result is the 1-based
    // level, so 0 is free to mean failure.
    dc->saved.push_back(dc->st);
    holdState(dc->saved.back());
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC h, int level) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    const int n = static_cast<int>(dc->saved.size());
    // Negative levels count back from the latest save: with three levels saved, -1 means level 3
    // and -2 means level 2. Zero and levels that do not exist fail before anything is recorded or
    // changed.
    const int target = level < 0 ? n + level + 1 : level;
    if (target < 1 || target > n) return FALSE;
    metaRecord(dc, MetaOp::RestoreDC, {level});
    // Levels above the target are thrown away, not restored, and their holds go with them. The
    // target level is also used up, so it cannot be restored a second time.
    while (static_cast<int>(dc->saved.size()) > target) {
        releaseState(dc->saved.back());
        dc->saved.pop_back();
    }
    DCState next = dc->saved.back();
    dc->saved.pop_back();
    // A bitmap taken by another DC meanwhile stays where it is.
    if (next.bitmap != dc->st.bitmap) {
        if (next.bitmap && next.bitmap->selectedIn && next.bitmap->selectedIn != dc) {
            // The saved hold on the other DC's bitmap is given up, and a second hold is taken on
            // the current bitmap, because releaseState below drops the first one.
            release(next.bitmap);
            next.bitmap = dc->st.bitmap;
            hold(next.bitmap);
        } else {
            // The old bitmap is marked free before the restored one is claimed. Stock bitmaps are
            // not claimed, since several DCs may have them selected at once.
            if (dc->st.bitmap && dc->st.bitmap->selectedIn == dc) dc->st.bitmap->selectedIn = nullptr;
            if (next.bitmap && !next.bitmap->stock) next.bitmap->selectedIn = dc;
        }
    }
    releaseState(dc->st);
    dc->st = next;  // takes over the saved state's holds
    return TRUE;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
    PlatformDC* dc = liveDC(h);
    PlatformGdiObject* o = liveObject(object);
    if (!dc || !o) return nullptr;
    // The new object is held before the old one is released, so reselecting the object already in
    // the slot cannot drop its last hold.
    auto swap = [&](auto*& slot, auto* next) -> HGDIOBJ {
        auto* old = slot;
        hold(next);
        slot = next;
        // The displaced object may be one the program already deleted; the
        // handle returned then is stale and fails cleanly on use.
        HGDIOBJ result = old;
        release(old);
        return result;
    };
    switch (o->kind) {
        case Kind::Pen:
            metaRecordSelect(dc, o);
            return swap(dc->st.pen, static_cast<Pen*>(o));
        case Kind::Brush:
            metaRecordSelect(dc, o);
            return swap(dc->st.brush, static_cast<Brush*>(o));
        case Kind::Font:
            metaRecordSelect(dc, o);
            return swap(dc->st.font, static_cast<Font*>(o));
        case Kind::Bitmap: {
            auto* b = static_cast<Bitmap*>(o);
            // Bitmaps go into memory DCs only, and a bitmap that is not stock can be in one DC at
            // a time, which selectedIn keeps track of. Clearing the old mark before setting the
            // new one also makes reselecting the same bitmap come out right.
            if (dc->kind != DCKind::Memory) return nullptr;
            if (b->selectedIn && b->selectedIn != dc) return nullptr;
            if (dc->st.bitmap && dc->st.bitmap->selectedIn == dc) dc->st.bitmap->selectedIn = nullptr;
            if (!b->stock) b->selectedIn = dc;
            return swap(dc->st.bitmap, b);
        }
        case Kind::Region: {
            // A region is copied into the clip, not kept selected, so there is no old object to
            // return. The result is the region's complexity code dressed as a handle, and must not
            // be used as an object.
            const int r = SelectClipRgn(h, object);
            return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(r));
        }
        case Kind::Palette: return nullptr;  // SelectPalette
    }
    return nullptr;
}

// Hands out the pointers in the DC's state without taking a hold. Outside memory DCs there is
// normally no bitmap to return.
HGDIOBJ GetCurrentObject(HDC h, UINT type) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_PEN: return dc->st.pen;
        case OBJ_BRUSH: return dc->st.brush;
        case OBJ_FONT: return dc->st.font;
        case OBJ_PAL: return dc->st.palette;
        case OBJ_BITMAP: return dc->st.bitmap;
        default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Simple state

namespace {

// A state value set (recorded on metafile DCs) and the old one returned;
// failure when the DC is unknown or the value not allowed.
template <class T>
T setState(HDC h, MetaOp op, T DCState::*field, T value, bool allowed, T failure) {
    // The check comes before the recording, so a rejected value leaves no trace in a metafile or
    // in the state. The value is recorded as an int, which keeps all 32 bits of a COLORREF.
    PlatformDC* dc = liveDC(h);
    if (!dc || !allowed) return failure;
    metaRecord(dc, op, {static_cast<int>(value)});
    const T old = dc->st.*field;
    dc->st.*field = value;
    return old;
}

template <class T>
T getState(HDC h, T DCState::*field, T failure) {
    PlatformDC* dc = liveDC(h);
    return dc ? dc->st.*field : failure;
}

// Zero and small negative spacings are ordinary values, so failure is reported as the lowest int
// instead.
constexpr int kNoExtra = static_cast<int>(0x80000000u);

}  // namespace

COLORREF SetBkColor(HDC h, COLORREF c) { return setState(h, MetaOp::SetBkColor, &DCState::bkColor, c, true, CLR_INVALID); }
COLORREF SetTextColor(HDC h, COLORREF c) {
    return setState(h, MetaOp::SetTextColor, &DCState::textColor, c, true, CLR_INVALID);
}
COLORREF GetBkColor(HDC h) { return getState(h, &DCState::bkColor, CLR_INVALID); }
COLORREF GetTextColor(HDC h) { return getState(h, &DCState::textColor, CLR_INVALID); }
// The failure value 0 is not itself a valid mode, so callers can tell it from an old mode. The
// same holds for the ROP2, fill and stretch modes below.
int SetBkMode(HDC h, int mode) {
    return setState(h, MetaOp::SetBkMode, &DCState::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE, 0);
}
int GetBkMode(HDC h) { return getState(h, &DCState::bkMode, 0); }
UINT SetTextAlign(HDC h, UINT align) {
    return setState(h, MetaOp::SetTextAlign, &DCState::textAlign, align, true, GDI_ERROR);
}
UINT GetTextAlign(HDC h) { return getState(h, &DCState::textAlign, GDI_ERROR); }
int SetROP2(HDC h, int mode) {
    return setState(h, MetaOp::SetROP2, &DCState::rop2, mode, mode >= R2_BLACK && mode <= R2_WHITE, 0);
}
int GetROP2(HDC h) { return getState(h, &DCState::rop2, 0); }
int SetPolyFillMode(HDC h, int mode) {
    return setState(h, MetaOp::SetPolyFillMode, &DCState::fillMode, mode, mode == ALTERNATE || mode == WINDING, 0);
}
int GetPolyFillMode(HDC h) { return getState(h, &DCState::fillMode, 0); }
int SetStretchBltMode(HDC h, int mode) {
    return setState(h, MetaOp::SetStretchBltMode, &DCState::stretchMode, mode,
                    mode >= BLACKONWHITE && mode <= HALFTONE, 0);
}
int GetStretchBltMode(HDC h) { return getState(h, &DCState::stretchMode, 0); }
int SetTextCharacterExtra(HDC h, int extra) {
    return setState(h, MetaOp::SetTextCharacterExtra, &DCState::charExtra, extra, true, kNoExtra);
}
int GetTextCharacterExtra(HDC h) { return getState(h, &DCState::charExtra, kNoExtra); }

BOOL SetBrushOrgEx(HDC h, int x, int y, POINT* previous) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.brushOrg;
    metaRecord(dc, MetaOp::SetBrushOrgEx, {x, y});
    dc->st.brushOrg = {x, y};
    return TRUE;
}

BOOL GetBrushOrgEx(HDC h, POINT* out) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !out) return FALSE;
    *out = dc->st.brushOrg;
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC h, POINT* out) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !out) return FALSE;
    *out = dc->st.pos;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Mapping modes

int SetMapMode(HDC h, int mode) {
    PlatformDC* dc = liveDC(h);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    metaRecord(dc, MetaOp::SetMapMode, {mode});
    int old = dc->st.mapMode;
    dc->st.mapMode = mode;
    // The fixed modes take their scale from the dpi and do not use the extents, but resetting them
    // makes the extent getters report 1 x 1. Switching between isotropic and anisotropic keeps the
    // extents, and recomputeIsotropic then trims the viewport if the new mode is isotropic.
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
        dc->st.wExt = {1, 1};
        dc->st.vExt = {1, 1};
    } else if (old != MM_ISOTROPIC && old != MM_ANISOTROPIC) {
        // Entering a scaled mode starts from the unit mapping of the old one.
        dc->st.wExt = {1, 1};
        dc->st.vExt = {1, 1};
    }
    recomputeIsotropic(dc->st);
    return old;
}

int GetMapMode(HDC h) {
    PlatformDC* dc = liveDC(h);
    return dc ? dc->st.mapMode : 0;
}

namespace {

bool scalable(const PlatformDC* dc) { return dc->st.mapMode == MM_ISOTROPIC || dc->st.mapMode == MM_ANISOTROPIC; }

}  // namespace

namespace {

// Shared by the window and viewport extents. The old extent is reported even when the new one is
// ignored or refused. Zero extents are refused because mapping divides by the window extent and
// DPtoLP divides by the resulting scale.
BOOL setExtent(HDC h, MetaOp op, SIZE DCState::*field, int x, int y, SIZE* previous) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.*field;
    metaRecord(dc, op, {x, y});
    if (!scalable(dc)) return TRUE;  // ignored in the fixed modes
    if (x == 0 || y == 0) return FALSE;
    dc->st.*field = {x, y};
    recomputeIsotropic(dc->st);
    return TRUE;
}

BOOL setOrigin(HDC h, MetaOp op, POINT DCState::*field, int x, int y, POINT* previous) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.*field;
    metaRecord(dc, op, {x, y});
    dc->st.*field = {x, y};
    return TRUE;
}

}  // namespace

BOOL SetWindowExtEx(HDC h, int x, int y, SIZE* previous) {
    return setExtent(h, MetaOp::SetWindowExtEx, &DCState::wExt, x, y, previous);
}

BOOL SetViewportExtEx(HDC h, int x, int y, SIZE* previous) {
    return setExtent(h, MetaOp::SetViewportExtEx, &DCState::vExt, x, y, previous);
}

BOOL SetWindowOrgEx(HDC h, int x, int y, POINT* previous) {
    return setOrigin(h, MetaOp::SetWindowOrgEx, &DCState::wOrg, x, y, previous);
}

BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* previous) {
    return setOrigin(h, MetaOp::SetViewportOrgEx, &DCState::vOrg, x, y, previous);
}

// Goes through SetWindowOrgEx, so a metafile records the resulting absolute origin and not the
// offset. The viewport version works the same way.
BOOL OffsetWindowOrgEx(HDC h, int dx, int dy, POINT* previous) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    return SetWindowOrgEx(h, addSat(dc->st.wOrg.x, dx), addSat(dc->st.wOrg.y, dy), previous);
}

BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, POINT* previous) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    return SetViewportOrgEx(h, addSat(dc->st.vOrg.x, dx), addSat(dc->st.vOrg.y, dy), previous);
}

BOOL GetWindowExtEx(HDC h, SIZE* out) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !out) return FALSE;
    *out = dc->st.wExt;
    return TRUE;
}

BOOL GetViewportExtEx(HDC h, SIZE* out) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !out) return FALSE;
    *out = dc->st.vExt;
    return TRUE;
}

BOOL GetWindowOrgEx(HDC h, POINT* out) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !out) return FALSE;
    *out = dc->st.wOrg;
    return TRUE;
}

BOOL GetViewportOrgEx(HDC h, POINT* out) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !out) return FALSE;
    *out = dc->st.vOrg;
    return TRUE;
}

// Converts in place, with one mapping for the whole array. A count of 0 succeeds and changes
// nothing. Coordinates beyond the 32767 limit are clamped by toDevice, so converting such points
// back does not restore them.
BOOL LPtoDP(HDC h, POINT* pts, int count) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !pts || count < 0) return FALSE;
    const Mapping m = mapping(dc);
    for (int i = 0; i < count; ++i) pts[i] = toDevice(m, pts[i].x, pts[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC h, POINT* pts, int count) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !pts || count < 0) return FALSE;
    const Mapping m = mapping(dc);
    for (int i = 0; i < count; ++i) {
        // Solves device = logical * s + o for the logical value: with s = 2 and o = -15, device 5
        // gives (5 + 15) / 2 = 10. The clamp comes before the cast because a small scale can push
        // the quotient beyond what a LONG holds.
        const double x = (pts[i].x - m.ox) / m.sx;
        const double y = (pts[i].y - m.oy) / m.sy;
        pts[i].x = static_cast<LONG>(std::clamp(std::floor(x + 0.5), -2147483647.0, 2147483647.0));
        pts[i].y = static_cast<LONG>(std::clamp(std::floor(y + 0.5), -2147483647.0, 2147483647.0));
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Clipping

namespace {

RECT logicalRectToDevice(PlatformDC* dc, int l, int t, int r, int b) {
    const Mapping m = mapping(dc);
    POINT a = toDevice(m, l, t), c = toDevice(m, r, b);
    // The corners are sorted after mapping because an axis may be flipped. In MM_LOENGLISH at 96
    // dpi, y from 0 to 100 maps to 0 and -96, and the rectangle must run from -96 to 0.
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

int clipResult(PlatformDC* dc) { return effectiveDeviceClip(dc).complexity(); }

}  // namespace

// The region is taken in device coordinates, so the mapping mode does not touch it. It replaces
// the old clip instead of intersecting with it, and a null handle removes clipping altogether. A
// handle that is not a live region fails and leaves the clip as it was.
int SelectClipRgn(HDC h, HRGN rgn) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return ERROR;
    RegionObj* r = nullptr;
    if (rgn) {
        r = liveRegion(rgn);
        if (!r) return ERROR;
    }
    metaRecordClip(dc, r ? &r->rgn : nullptr);
    if (r) {
        dc->st.hasClip = true;
        dc->st.clip = r->rgn;
    } else {
        dc->st.hasClip = false;
        dc->st.clip.rects.clear();
    }
    return clipResult(dc);
}

int IntersectClipRect(HDC h, int l, int t, int r, int b) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return ERROR;
    metaRecord(dc, MetaOp::IntersectClipRect, {l, t, r, b});
    const RECT d = logicalRectToDevice(dc, l, t, r, b);
    // With no clip set, the start is the area the DC has at this moment. From then on hasClip is
    // true even if the result is empty, which means nothing may be drawn, quite unlike having no
    // clip.
    Region base;
    if (dc->st.hasClip)
        base = dc->st.clip;
    else
        base.setRect(deviceArea(dc));
    dc->st.clip = intersectRect(base, d);
    dc->st.hasClip = true;
    return clipResult(dc);
}

int ExcludeClipRect(HDC h, int l, int t, int r, int b) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return ERROR;
    metaRecord(dc, MetaOp::ExcludeClipRect, {l, t, r, b});
    Region cut;
    cut.setRect(logicalRectToDevice(dc, l, t, r, b));
    Region base;
    if (dc->st.hasClip)
        base = dc->st.clip;
    else
        base.setRect(deviceArea(dc));
    dc->st.clip = combine(base, cut, RegionOp::Diff);
    dc->st.hasClip = true;
    return clipResult(dc);
}

int OffsetClipRgn(HDC h, int dx, int dy) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return ERROR;
    metaRecord(dc, MetaOp::OffsetClipRgn, {dx, dy});
    if (dc->st.hasClip) {
        const Mapping m = mapping(dc);
        // An offset is a distance, so only the scale applies and the origins are left out. In a
        // mode where y points up, a positive dy moves the clip up on the device.
        dc->st.clip.offset(static_cast<int>(std::lround(dx * m.sx)), static_cast<int>(std::lround(dy * m.sy)));
    }
    return clipResult(dc);
}

int GetClipBox(HDC h, RECT* out) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !out) return ERROR;
    // The box is found in device units and then mapped back. A flipped axis swaps the corners on
    // the way, so they are sorted again before being returned.
    Region r = effectiveDeviceClip(dc);
    RECT b = r.box();
    POINT p[2] = {{b.left, b.top}, {b.right, b.bottom}};
    DPtoLP(h, p, 2);
    *out = {std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
            std::max(p[0].y, p[1].y)};
    return r.complexity();
}

int GetClipRgn(HDC h, HRGN out) {
    PlatformDC* dc = liveDC(h);
    RegionObj* r = liveRegion(out);
    // Three results: -1 for a bad handle, 0 when the DC has no clip, with the caller's region left
    // untouched, and 1 when the clip was stored in it. The stored region is in device coordinates.
    if (!dc || !r) return -1;
    if (!dc->st.hasClip) return 0;
    r->rgn = dc->st.clip;
    return 1;
}

BOOL PtVisible(HDC h, int x, int y) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return FALSE;
    const POINT p = toDevice(mapping(dc), x, y);
    return effectiveDeviceClip(dc).contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC h, const RECT* r) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !r) return FALSE;
    const RECT d = logicalRectToDevice(dc, r->left, r->top, r->right, r->bottom);
    return effectiveDeviceClip(dc).intersects(d) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Capabilities

int GetDeviceCaps(HDC h, int index) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return 0;
    const bool page = dc->kind == DCKind::Page;
    const bool palette = !page && gDisplayDepth == 8;
    // A page measures itself by its own surface; every other kind, memory DCs included, answers
    // with the screen size.
    const int w = page && dc->surface ? dc->surface->width : gScreenW;
    const int hgt = page && dc->surface ? dc->surface->height : gScreenH;
    switch (index) {
        case DRIVERVERSION: return 0x400;
        case TECHNOLOGY:
            return page ? DT_RASPRINTER : (isMeta(dc) ? DT_METAFILE : DT_RASDISPLAY);
        case HORZRES: return w;
        case VERTRES: return hgt;
        // Pixels to millimetres by way of inches: 1024 pixels at 96 dpi are 1024 * 25.4 / 96 =
        // 270.9, reported as 271.
        case HORZSIZE: return static_cast<int>(std::lround(w * 25.4 / dc->dpiX));
        case VERTSIZE: return static_cast<int>(std::lround(hgt * 25.4 / dc->dpiY));
        case LOGPIXELSX: return dc->dpiX;
        case LOGPIXELSY: return dc->dpiY;
        case BITSPIXEL: return deviceBitsPerPixel(dc);
        case PLANES: return 1;
        case NUMCOLORS: return palette ? 20 : -1;
        case NUMBRUSHES:
        case NUMPENS: return -1;
        case NUMFONTS: return 0;
        case ASPECTX:
        case ASPECTY: return 36;
        case ASPECTXY: return 51;
        case SIZEPALETTE: return palette ? 256 : 0;
        case NUMRESERVED: return palette ? 20 : 0;
        case COLORRES: {
            const int d = deviceBitsPerPixel(dc);
            return d == 8 ? 18 : (d == 16 ? 16 : 24);
        }
        case RASTERCAPS: {
            int caps = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
            if (palette) caps |= RC_PALETTE;
            if (page) caps |= RC_BANDING;
            return caps;
        }
        case PHYSICALWIDTH: return page ? w : 0;
        case PHYSICALHEIGHT: return page ? hgt : 0;
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY: return 0;
        default: return 0;
    }
}

int Escape(HDC h, int escape, int inCount, LPCSTR in, LPVOID out) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return 0;
    constexpr int QUERYESCSUPPORT = 8;
    const bool page = dc->kind == DCKind::Page;
    switch (escape) {
        case QUERYESCSUPPORT: {
            if (!in || inCount < static_cast<int>(sizeof(int))) return 0;
            int which = 0;
            // Copied out byte by byte because the input is a char pointer and need not be aligned
            // for an int. The length check above keeps the copy inside the caller's buffer.
            std::memcpy(&which, in, sizeof which);
            return page && (which == GETPHYSPAGESIZE || which == GETPRINTINGOFFSET) ? 1 : 0;
        }
        case GETPHYSPAGESIZE:
            if (!page || !out || !dc->surface) return 0;
            *static_cast<POINT*>(out) = {dc->surface->width, dc->surface->height};
            return 1;
        // Agrees with PHYSICALOFFSETX and PHYSICALOFFSETY in GetDeviceCaps, which also report 0;
        // the three must change together.
        case GETPRINTINGOFFSET:
            if (!page || !out) return 0;
            *static_cast<POINT*>(out) = {0, 0};
            return 1;
        default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Services to the rest of the platform

namespace platform {

bool gdiSetDisplayDepth(int bits) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    gdi::gDisplayDepth = bits;
    return true;
}

int gdiDisplayDepth() { return gdi::gDisplayDepth; }

// Sizes that are not positive are ignored without notice, and the previous size stays.
void gdiSetScreenSize(int width, int height) {
    if (width > 0 && height > 0) {
        gdi::gScreenW = width;
        gdi::gScreenH = height;
    }
}

// The surface is kept by pointer, so it must stay alive while the DC can draw, or be replaced
// through gdiSetWindowDCTarget. The clip becomes dc->area, which limits drawing apart from any
// region the program selects, so clearing the clip region cannot get past it.
HDC gdiCreateWindowDC(HWND owner, Surface* surface, POINT origin, const RECT& clip) {
    PlatformDC* dc = gdi::newDC(DCKind::Window);
    dc->owner = owner;
    gdiSetWindowDCTarget(dc, surface, origin, clip);
    return dc;
}

// Moves an existing DC to another surface, origin or area while its pens, mapping and saved levels
// stay as they are. Other kinds of DC are left alone, since their surfaces come from elsewhere.
void gdiSetWindowDCTarget(HDC h, Surface* surface, POINT origin, const RECT& clip) {
    PlatformDC* dc = liveDC(h);
    if (!dc || dc->kind != DCKind::Window) return;
    dc->surface = surface;
    dc->origin = origin;
    dc->area = clip;
}

void gdiReleaseWindowDC(HDC h) {
    PlatformDC* dc = liveDC(h);
    if (dc && dc->kind == DCKind::Window) destroyDC(dc);
}

HWND gdiWindowOfDC(HDC h) {
    PlatformDC* dc = liveDC(h);
    return dc && dc->kind == DCKind::Window ? dc->owner : nullptr;
}

void gdiSetDrawnHook(DrawnHook hook) { gdi::gDrawnHook = hook; }

HDC gdiCreatePageDC(Surface* page, int dpiX, int dpiY) {
    // The dpi values must be positive, since GetDeviceCaps divides by them and the metric modes
    // scale by them.
    if (!page || dpiX <= 0 || dpiY <= 0 || dpiX > 10000 || dpiY > 10000) return nullptr;
    PlatformDC* dc = gdi::newDC(DCKind::Page);
    dc->surface = page;
    dc->dpiX = dpiX;
    dc->dpiY = dpiY;
    dc->area = {0, 0, 1 << 30, 1 << 30};  // the page's own bounds clip
    return dc;
}

void gdiSetPrinterFactory(PrinterFactory factory) { gdi::gPrinterFactory = factory; }

Surface* gdiBitmapSurface(HBITMAP bitmap) {
    gdi::Bitmap* b = gdi::liveBitmap(bitmap);
    return b ? &b->surf : nullptr;
}

// Can be null for a live DC too, because info and metafile DCs have no surface to give.
Surface* gdiDCSurface(HDC h) {
    PlatformDC* dc = liveDC(h);
    return dc ? gdi::target(dc) : nullptr;
}

bool gdiDCArea(HDC h, RECT* out) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !out) return false;
    Surface* s = gdi::target(dc);
    if (!s) return false;
    // The answer is in surface pixels: a memory DC's size already is, while the area of other
    // kinds is scaled up by k before being cut to the surface. The DC's clip region plays no part.
    // An area wholly off the surface still returns true, with right not greater than left or
    // bottom not greater than top, so callers should test for that.
    RECT a = dc->kind == DCKind::Memory ? RECT{0, 0, s->width, s->height} : dc->area;
    if (const int k = gdi::surfaceScale(*s); k > 1 && dc->kind != DCKind::Memory)
        a = RECT{a.left * k, a.top * k, a.right * k, a.bottom * k};
    a.left = std::max<LONG>(a.left, 0);
    a.top = std::max<LONG>(a.top, 0);
    a.right = std::min<LONG>(a.right, s->width);
    a.bottom = std::min<LONG>(a.bottom, s->height);
    *out = a;
    return true;
}

bool gdiIsValidDC(HDC dc) { return liveDC(dc) != nullptr; }
bool gdiIsValidObject(HGDIOBJ o) { return gdi::liveObject(o) != nullptr; }

}  // namespace platform
