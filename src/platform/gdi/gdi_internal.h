// Records behind the graphics handles, shared by the files of platform/gdi.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"

namespace gdi {

enum class Kind : std::uint8_t { Pen = 1, Brush, Font, Bitmap, Palette, Region };

// Sums of caller coordinates (a corner plus a size) saturate instead of
// overflowing.
inline int addSat(long long a, long long b) {
    const long long v = a + b;
    return v > 0x7FFFFFFFLL ? 0x7FFFFFFF : (v < -0x7FFFFFFFLL ? -0x7FFFFFFF : static_cast<int>(v));
}

}  // namespace gdi

// Objects live until deleted and no DC (nor a saved DC state) holds them;
// a handle is valid only while it is in the live registry.
struct PlatformGdiObject {
    explicit PlatformGdiObject(gdi::Kind k) : kind(k) {}
    virtual ~PlatformGdiObject() = default;
    gdi::Kind kind;
    bool stock = false;
    bool deleted = false;
    int uses = 0;  // selections into DCs and saved states
};

namespace gdi {

struct Pen : PlatformGdiObject {
    Pen() : PlatformGdiObject(Kind::Pen) {}
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = 0;
};

struct Brush : PlatformGdiObject {
    Brush() : PlatformGdiObject(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // Pattern brushes keep a copy of the bitmap; a monochrome pattern draws
    // its black pixels in the text colour and its white ones in the
    // background colour of the DC it is used in.
    platform::Surface pattern;
    bool monoPattern = false;
};

struct Font : PlatformGdiObject {
    Font() : PlatformGdiObject(Kind::Font) {}
    LOGFONTA lf;
};

struct Bitmap : PlatformGdiObject {
    Bitmap() : PlatformGdiObject(Kind::Bitmap) {}
    platform::Surface surf;
    int bpp = 32;  // what the bitmap claims to be; pixels are always 32-bit
    PlatformDC* selectedIn = nullptr;
};

void paletteDestroyed(const struct Palette* palette);

struct Palette : PlatformGdiObject {
    Palette() : PlatformGdiObject(Kind::Palette) {}
    // The system palette must not keep naming a palette that is gone: a new
    // one made at the same address would be taken as already realised.
    ~Palette() override { paletteDestroyed(this); }
    std::vector<PALETTEENTRY> entries;
};

struct RegionObj : PlatformGdiObject {
    RegionObj() : PlatformGdiObject(Kind::Region) {}
    Region rgn;
};

// Registry of live objects and DCs.
void registerObject(PlatformGdiObject* o);
PlatformGdiObject* liveObject(const void* h);
template <class T>
T* liveAs(const void* h, Kind k) {
    PlatformGdiObject* o = liveObject(h);
    return (o && o->kind == k) ? static_cast<T*>(o) : nullptr;
}
inline Pen* livePen(const void* h) { return liveAs<Pen>(h, Kind::Pen); }
inline Brush* liveBrush(const void* h) { return liveAs<Brush>(h, Kind::Brush); }
inline Font* liveFont(const void* h) { return liveAs<Font>(h, Kind::Font); }
inline Bitmap* liveBitmap(const void* h) { return liveAs<Bitmap>(h, Kind::Bitmap); }
inline Palette* livePalette(const void* h) { return liveAs<Palette>(h, Kind::Palette); }
inline RegionObj* liveRegion(const void* h) { return liveAs<RegionObj>(h, Kind::Region); }

// Holding an object keeps its memory while a DC uses it, even after the
// program deleted the handle.
void hold(PlatformGdiObject* o);
void release(PlatformGdiObject* o);

Pen* stockPen(int index);
Brush* stockBrush(int index);
Font* stockFont(int index);
Palette* defaultPalette();
Bitmap* defaultBitmap();  // the 1 x 1 monochrome bitmap of a new memory DC

}  // namespace gdi

namespace gdi {

enum class DCKind : std::uint8_t { Memory, Window, Page, Info, Meta, EnhMeta };

// What SaveDC keeps and RestoreDC puts back.
struct DCState {
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    Palette* palette = nullptr;
    Bitmap* bitmap = nullptr;
    COLORREF bkColor = 0x00FFFFFF;
    COLORREF textColor = 0;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int fillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    POINT brushOrg;
    POINT pos;
    int mapMode = MM_TEXT;
    POINT wOrg, vOrg;
    SIZE wExt{1, 1}, vExt{1, 1};
    bool hasClip = false;
    Region clip;  // device coordinates of the DC
    // A scale and offset after the mapping mode: enhanced metafiles play
    // their picture into the caller's rectangle through it.
    double outerSx = 1, outerSy = 1, outerOx = 0, outerOy = 0;
};

struct MetaRecorder;  // metafile.cpp

}  // namespace gdi

struct PlatformDC {
    gdi::DCKind kind = gdi::DCKind::Memory;
    HWND owner = nullptr;
    platform::Surface* surface = nullptr;  // window and page DCs; memory DCs use their bitmap
    POINT origin;                          // surface pixel of device point (0, 0)
    RECT area;                             // where the DC may draw, in surface pixels
    int dpiX = 96, dpiY = 96;
    bool realized = false;  // its palette was realised into the system palette
    gdi::DCState st;
    std::vector<gdi::DCState> saved;
    std::unique_ptr<gdi::MetaRecorder> rec;
    int lineStyleStep = 0;  // where a styled pen is in its dash pattern
};

namespace gdi {

PlatformDC* liveDC(const void* h);
void registerDC(PlatformDC* dc);
void unregisterDC(PlatformDC* dc);
std::vector<PlatformDC*> allDCs();
std::vector<Bitmap*> allBitmaps();

platform::Surface* target(PlatformDC* dc);  // null when the DC has no pixels
bool isMeta(const PlatformDC* dc);
bool isPaletteDevice(PlatformDC* dc);  // draws through the emulated 8-bit palette
int deviceBitsPerPixel(PlatformDC* dc);
void notifyDrawn(PlatformDC* dc);

// Logical to device (DC-relative) mapping.
struct Mapping {
    double sx = 1, sy = 1, ox = 0, oy = 0;
    bool identity = true;  // sx == sy == 1
};
Mapping mapping(const PlatformDC* dc);
POINT toDevice(const Mapping& m, int x, int y);  // clamped to +-32767
int widthToDevice(const Mapping& m, int w);      // pen widths and sizes
void recomputeIsotropic(gdi::DCState& st);

// Clip rectangles: most clips are one rectangle, kept without allocating.
class RectList {
public:
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    const RECT* begin() const { return n_ == 1 ? &one_ : many_.data(); }
    const RECT* end() const { return begin() + n_; }
    const RECT& operator[](std::size_t i) const { return begin()[i]; }
    void clear() {
        n_ = 0;
        many_.clear();
    }
    void assignOne(const RECT& r) {
        many_.clear();
        one_ = r;
        n_ = 1;
    }
    void assign(const std::vector<RECT>& v) {
        if (v.size() == 1) return assignOne(v[0]);
        many_ = v;
        n_ = v.size();
    }
    std::vector<RECT> vec() const { return std::vector<RECT>(begin(), end()); }

private:
    std::size_t n_ = 0;
    RECT one_;
    std::vector<RECT> many_;
};

// The clip of one primitive: rectangles in surface pixels, y-x banded.
//
// A window surface of scale k holds k x k pixels for each device pixel:
// device point p lands on surface pixel p * k + (dx, dy), and the drawing
// calls lay out in device pixels and draw at the surface's resolution
// (glyphs rendered k times larger, lines k pixels wide), so nothing the
// program measures or asks changes with the scale.
struct Clip {
    platform::Surface* s = nullptr;
    RectList rects;
    RECT box{0, 0, 0, 0};
    int dx = 0, dy = 0;     // surface pixel of device point (0, 0)
    int k = 1;              // surface pixels per device pixel
    bool hasSlots = false;  // the surface keeps palette slots that writes must update
    bool empty() const { return rects.empty(); }
    int sx(int x) const { return x * k + dx; }
    int sy(int y) const { return y * k + dy; }
    // A device rectangle as the surface pixels it covers.
    RECT surfaceRect(const RECT& r) const { return RECT{sx(r.left), sy(r.top), sx(r.right), sy(r.bottom)}; }
};
// Pixels per device pixel of a surface (1 for anything but a scaled window
// surface).
inline int surfaceScale(const platform::Surface& s) { return s.scale > 1 ? s.scale : 1; }
// A bitmap made compatible with a window of a scaled surface is scaled the
// same way, so that what is drawn on it and copied to the window stays
// sharp. The program sees it at its own size: width, height and pixels in
// program pixels, each pixel the top-left one of its square.
inline int bitmapWidth(const Bitmap& b) { return b.surf.width / surfaceScale(b.surf); }
inline int bitmapHeight(const Bitmap& b) { return b.surf.height / surfaceScale(b.surf); }
bool makeClip(PlatformDC* dc, Clip& out);
void clipToRect(Clip& c, const RECT& surfaceRect);

// Where a DC draws when it draws plainly: pixels of its own surface of
// scale 1 without palette slots, in the text mapping of whole device pixels,
// clipped by nothing but the surface and the DC's area, not recorded. Most
// lines and pixels of a picture are drawn so; they are then set straight
// into the rows, the general clip and mapping left out.
struct PlainTarget {
    platform::Surface* s = nullptr;
    RECT box{0, 0, 0, 0};  // surface pixels the DC may draw on
    int dx = 0, dy = 0;    // surface pixel of device point (0, 0)
    long long ox = 0, oy = 0;  // logical to device: added
    // The surface pixel of a logical point, device coordinates held to the
    // device range as every drawing call holds them.
    POINT pixel(int x, int y) const {
        const long long px = std::clamp<long long>(x + ox, -32767, 32767);
        const long long py = std::clamp<long long>(y + oy, -32767, 32767);
        return {static_cast<LONG>(px + dx), static_cast<LONG>(py + dy)};
    }
    bool inside(POINT p) const { return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom; }
};
// False when the DC does not draw plainly (or has nothing to draw on).
bool plainTarget(PlatformDC* dc, PlainTarget& out);

// A colour as drawn on one target: RGB and the system palette slot on an
// emulated palette display (0xFFFF for none).
struct Ink {
    std::uint32_t rgb = 0;
    std::uint16_t slot = 0xFFFF;
};
constexpr std::uint16_t kNoSlot = 0xFFFF;
Ink resolveColor(PlatformDC* dc, COLORREF c);
COLORREF inkToColorref(std::uint32_t rgb);
std::uint32_t colorrefToRgb(COLORREF c);  // plain 0x00RRGGBB of an RGB colour word
bool isMonoTarget(PlatformDC* dc);

// Palette service for the raster and blit code (palette.cpp).
Ink paletteInk(PlatformDC* dc, COLORREF c);
std::uint16_t* slotRow(platform::Surface& s, int y, bool create);
const PALETTEENTRY& systemPaletteEntry(int slot);
int nearestSystemSlot(std::uint32_t rgb);

// A paint: how spans are coloured (solid, hatch, pattern) and mixed.
struct Paint {
    enum Type : std::uint8_t { None, Solid, Hatch, Pattern } type = None;
    Ink fg;
    Ink bg;
    bool opaqueBg = true;  // hatches: background pixels drawn
    const std::uint8_t* hatch = nullptr;
    std::vector<std::uint32_t> pat;
    std::vector<std::uint16_t> patSlots;
    int pw = 0, ph = 0;
    int ox = 0, oy = 0;  // brush origin in surface pixels
    int unit = 1;        // surface pixels per hatch cell (patterns come enlarged)
    int rop2 = R2_COPYPEN;
};
// The cell (0 … 7) of a hatch that surface offset v from the brush origin
// falls in.
inline unsigned hatchCell(int v, int unit) {
    if (unit == 1) return static_cast<unsigned>(v) & 7u;
    const int q = v >= 0 ? v / unit : -((-v + unit - 1) / unit);
    return static_cast<unsigned>(q) & 7u;
}
Paint penPaint(PlatformDC* dc, const Pen* pen, int rop2);
Paint brushPaint(PlatformDC* dc, const Brush* brush, int rop2, const Clip& c);
Paint solidPaint(PlatformDC* dc, COLORREF c, int rop2);
Paint inkPaint(const Ink& ink, int rop2);

// Spans in surface pixels, [x0, x1); clipped here.
void fillSpan(const Clip& c, const Paint& p, int y, int x0, int x1);
void fillRectDevice(const Clip& c, const Paint& p, RECT r);  // r in surface pixels
// Asks for the surface rows a small shape is about to paint, before the
// first is painted (a hint: nothing is read or written).
void prefetchRows(const Clip& c, RECT r);
// A polygon set in surface pixels scaled by 2^shift (shift 0: whole
// pixels); winding or alternate fill.
void fillPolygons(const Clip& c, const Paint& p, const POINT* pts, const int* counts, int polys, int fillMode,
                  int shift = 0);
// Lines with the pixel rule of LineTo: the end point is not drawn. The dash
// pattern of a styled line counts `unit` pixels as one step (the surface
// pixels of one device pixel).
void drawLineRaw(const Clip& c, const Paint& p, int x0, int y0, int x1, int y1, int style, int* styleStep,
                 const Paint* gapPaint, int unit = 1);
// The pixels drawLineRaw gives a solid copy paint from surface pixel a to
// b, b left out, on a surface whose rows take both ends (the line then
// stays between them): set one by one, the clip and the runs left out.
void drawInsideLine(platform::Surface& s, std::uint32_t rgb, POINT a, POINT b);

// 3-operand raster operation over whole words; each bit follows the truth
// table of the code's index byte.
std::uint32_t rop3(std::uint8_t code, std::uint32_t P, std::uint32_t S, std::uint32_t D);
std::uint32_t rop2Apply(int rop, std::uint32_t P, std::uint32_t D);

}  // namespace gdi
