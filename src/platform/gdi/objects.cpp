// Pens, brushes, fonts, regions, stock objects, system colours and the
// registry that tells live handles from stale ones.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/gdi/gdi_internal.h"

namespace gdi {

namespace {

// The set is a function-local static, so it is built by the first call that needs it, whatever the
// order in which globals are initialised. An object is in the set from registerObject until
// DeleteObject erases it, and every handle lookup rests on that.
std::unordered_set<const void*>& objects() {
    static std::unordered_set<const void*> set;
    return set;
}

void destroy(PlatformGdiObject* o) { delete o; }

}  // namespace

void registerObject(PlatformGdiObject* o) { objects().insert(o); }

// The handle is only compared as a pointer value and is not dereferenced before it is found, so a
// stale or foreign value gives null instead of a read of freed memory.
PlatformGdiObject* liveObject(const void* h) {
    if (!h) return nullptr;
    auto& set = objects();
    auto it = set.find(h);
    // The set holds exactly the pointers we made, so the cast is sound.
    return it == set.end() ? nullptr : static_cast<PlatformGdiObject*>(const_cast<void*>(*it));
}

// Pairs with release: while the count is above zero, DeleteObject marks the object but leaves the
// memory alone.
void hold(PlatformGdiObject* o) {
    if (o) ++o->uses;
}

// Drops one use and frees the object only if DeleteObject has already been called on it. With one
// use, deletion sets the flag and this call takes the count from 1 to 0 and destroys it. An object
// not yet deleted survives at zero uses and can be held again.
void release(PlatformGdiObject* o) {
    if (!o) return;
    if (--o->uses <= 0 && o->deleted) destroy(o);
}

// Walks the registry, so a bitmap deleted while still in use is not in the result. The order is
// that of a hash set and must not be relied on.
std::vector<Bitmap*> allBitmaps() {
    std::vector<Bitmap*> out;
    for (const void* h : objects()) {
        auto* o = static_cast<PlatformGdiObject*>(const_cast<void*>(h));
        if (o->kind == Kind::Bitmap) out.push_back(static_cast<Bitmap*>(o));
    }
    return out;
}

namespace {

// The stock flag makes DeleteObject report success without touching the object. That is what lets
// the functions below keep plain static pointers to what they build.
template <class T>
T* makeStock(T* o) {
    o->stock = true;
    registerObject(o);
    return o;
}

Pen* newStockPen(int style, COLORREF c) {
    auto* p = new Pen;
    p->style = style;
    p->color = c;
    return makeStock(p);
}

Brush* newStockBrush(UINT style, COLORREF c) {
    auto* b = new Brush;
    b->style = style;
    b->color = c;
    return makeStock(b);
}

// The snprintf cuts a long face name to fit the array and always ends it with a null.
Font* newStockFont(int height, int weight, BYTE pitchFamily, const char* face) {
    auto* f = new Font;
    f->lf.lfHeight = height;
    f->lf.lfWeight = weight;
    f->lf.lfPitchAndFamily = pitchFamily;
    std::snprintf(f->lf.lfFaceName, sizeof f->lf.lfFaceName, "%s", face);
    return makeStock(f);
}

}  // namespace

// All three pens are made on the first call and the same pointers are returned from then on, so
// handles to one stock pen compare equal.
Pen* stockPen(int index) {
    static Pen* pens[3] = {newStockPen(PS_SOLID, RGB(255, 255, 255)), newStockPen(PS_SOLID, 0),
                           newStockPen(PS_NULL, 0)};
    // The table follows the numeric order of the constants, white, black, null. BLACK_PEN is 7 and
    // WHITE_PEN is 6, so black is entry 1.
    return (index >= WHITE_PEN && index <= NULL_PEN) ? pens[index - WHITE_PEN] : nullptr;
}

Brush* stockBrush(int index) {
    static Brush* brushes[6] = {newStockBrush(BS_SOLID, RGB(255, 255, 255)),
                                newStockBrush(BS_SOLID, RGB(192, 192, 192)),
                                newStockBrush(BS_SOLID, RGB(128, 128, 128)),
                                newStockBrush(BS_SOLID, RGB(64, 64, 64)),
                                newStockBrush(BS_SOLID, RGB(0, 0, 0)),
                                newStockBrush(BS_NULL, 0)};
    // WHITE_BRUSH is 0, so the index needs no offset here, unlike the pens. The table must stay in
    // the order of the constants.
    return (index >= WHITE_BRUSH && index <= NULL_BRUSH) ? brushes[index] : nullptr;
}

Font* stockFont(int index) {
    // The system font is the bold face of DC defaults; the GUI font is the
    // 8-point sans face of dialogs and menus (13 pixel cells at 96 dpi).
    static Font* system = newStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    static Font* fixed = newStockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New");
    static Font* ansiVar = newStockFont(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    // A negative height asks for the character height, without internal leading, where a positive
    // one asks for the cell height. 8 points at 96 dpi are 8 * 96 / 72 = 10.67 pixels, rounded to
    // 11.
    static Font* gui = newStockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    // Several indexes share one font, so their handles are equal. An index not listed gives null,
    // which GetStockObject passes on as its own failure result.
    switch (index) {
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT: return system;
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT: return fixed;
        case ANSI_VAR_FONT: return ansiVar;
        case DEFAULT_GUI_FONT: return gui;
        default: return nullptr;
    }
}

// The lambda runs once, on the first call, so the entries are filled before any caller can see the
// palette.
Palette* defaultPalette() {
    static Palette* pal = [] {
        auto* p = new Palette;
        // The 20 static colours of a palette display.
        static const BYTE c[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                      {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                      {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                      {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        for (const auto& e : c) p->entries.push_back({e[0], e[1], e[2], 0});
        return makeStock(p);
    }();
    return pal;
}

// A single 1 x 1 monochrome bitmap shared by all callers. Being stock, it outlives any
// DeleteObject call on it.
Bitmap* defaultBitmap() {
    static Bitmap* bmp = [] {
        auto* b = new Bitmap;
        b->surf.resize(1, 1, 0);
        b->bpp = 1;
        return makeStock(b);
    }();
    return bmp;
}

}  // namespace gdi

using namespace gdi;

// ---------------------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF colour) {
    // Only the style bits are kept; end cap, join and type flags are dropped. PS_GEOMETRIC |
    // PS_DASH comes out as PS_DASH, while a style beyond PS_INSIDEFRAME, such as PS_USERSTYLE,
    // fails.
    const int s = style & PS_STYLE_MASK;
    if (s > PS_INSIDEFRAME) return nullptr;
    auto* p = new Pen;
    p->style = s;
    p->width = width < 0 ? 0 : width;
    p->color = colour;
    registerObject(p);
    return p;
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    // Only the x member of the width point counts; y is ignored, as the LOGPEN convention has it.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto* b = new Brush;
    b->style = BS_SOLID;
    b->color = colour;
    registerObject(b);
    return b;
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto* b = new Brush;
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = colour;
    registerObject(b);
    return b;
}

// The pixels are copied into the brush, so the bitmap may be changed or deleted afterwards without
// affecting it.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    Bitmap* bm = liveBitmap(bitmap);
    if (!bm || bitmapWidth(*bm) <= 0 || bitmapHeight(*bm) <= 0) return nullptr;
    auto* b = new Brush;
    b->style = BS_PATTERN;
    // Patterns are at most 8 x 8: of a larger bitmap the top-left corner
    // serves, which is what programs of the classic desktop paint.
    const int w = std::min(bitmapWidth(*bm), 8), h = std::min(bitmapHeight(*bm), 8);
    // The surface can hold k x k pixels for each bitmap pixel, so the loop takes the top-left one
    // of each block. With k = 2, pattern pixel (3, 1) is read from surface pixel (6, 2).
    const int k = surfaceScale(bm->surf);
    b->pattern.resize(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->pattern.at(x, y) = bm->surf.at(x * k, y * k);
    // Copied pixels no longer tell the depth they came from, so a 1-bit source has to be noted
    // here.
    b->monoPattern = bm->bpp == 1;
    registerObject(b);
    return b;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
        case BS_SOLID: return CreateSolidBrush(lb->lbColor);
        case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
        // lbHatch has two meanings by style: a hatch number for BS_HATCHED, a bitmap handle for
        // BS_PATTERN. A handle that is not a live bitmap makes CreatePatternBrush return null.
        case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
        case BS_NULL: {
            auto* b = new Brush;
            b->style = BS_NULL;
            registerObject(b);
            return b;
        }
        default: return nullptr;
    }
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    auto* f = new Font;
    f->lf = *lf;
    // The caller's array may be filled to the last byte with no terminator, so one is forced into
    // the copy.
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    registerObject(f);
    return f;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face) std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return CreateFontIndirectA(&lf);
}

// The brush and pen ranges are tested first, since stockFont is the fallback and turns every index
// it does not know into null.
HGDIOBJ GetStockObject(int index) {
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return stockBrush(index);
    if (index >= WHITE_PEN && index <= NULL_PEN) return stockPen(index);
    if (index == DEFAULT_PALETTE) return defaultPalette();
    return stockFont(index);
}

BOOL DeleteObject(HGDIOBJ object) {
    PlatformGdiObject* o = liveObject(object);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    // The handle dies at once, even if the object is still in use: later lookups fail and a second
    // DeleteObject returns FALSE. The memory goes now if there are no uses, otherwise in the
    // release that drops the last one, which is why the deleted flag is set first.
    objects().erase(o);
    o->deleted = true;
    if (o->uses <= 0) delete o;
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
    if (PlatformGdiObject* o = liveObject(object)) {
        switch (o->kind) {
            case Kind::Pen: return OBJ_PEN;
            case Kind::Brush: return OBJ_BRUSH;
            case Kind::Font: return OBJ_FONT;
            case Kind::Bitmap: return OBJ_BITMAP;
            case Kind::Palette: return OBJ_PAL;
            case Kind::Region: return OBJ_REGION;
        }
    }
    // DCs are not in the object registry, so they are looked up separately once the handle proves
    // not to be an object. A handle known to neither gives 0.
    if (PlatformDC* dc = liveDC(object)) {
        switch (dc->kind) {
            case DCKind::Memory: return OBJ_MEMDC;
            case DCKind::Meta: return OBJ_METADC;
            case DCKind::EnhMeta: return OBJ_ENHMETADC;
            default: return OBJ_DC;
        }
    }
    return 0;
}

namespace {

// A null buffer is a size query and returns the bytes needed. A buffer that is too small gets
// nothing, not a truncated structure, and the result is 0; a larger one is filled only up to the
// size of T.
template <class T>
int copyOut(const T& v, int size, LPVOID out) {
    if (!out) return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T))) return 0;
    std::memcpy(out, &v, sizeof(T));
    return static_cast<int>(sizeof(T));
}

}  // namespace

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
    PlatformGdiObject* o = liveObject(object);
    if (!o || size < 0) return 0;
    switch (o->kind) {
        case Kind::Pen: {
            auto* p = static_cast<Pen*>(o);
            LOGPEN lp;
            lp.lopnStyle = static_cast<UINT>(p->style);
            lp.lopnWidth.x = p->width;
            lp.lopnColor = p->color;
            return copyOut(lp, size, out);
        }
        case Kind::Brush: {
            auto* b = static_cast<Brush*>(o);
            LOGBRUSH lb;
            lb.lbStyle = b->style;
            lb.lbColor = b->color;
            // The hatch number is reported only for hatched brushes. A pattern brush keeps pixels
            // and not the bitmap handle, so there is none to hand back.
            lb.lbHatch = b->style == BS_HATCHED ? static_cast<ULONG_PTR>(b->hatch) : 0;
            return copyOut(lb, size, out);
        }
        case Kind::Font: return copyOut(static_cast<Font*>(o)->lf, size, out);
        case Kind::Bitmap: {
            auto* b = static_cast<Bitmap*>(o);
            BITMAP bm;
            bm.bmWidth = bitmapWidth(*b);
            bm.bmHeight = bitmapHeight(*b);
            bm.bmBitsPixel = static_cast<WORD>(b->bpp);
            // Rows are rounded up to whole 16-bit words. A 1-bit bitmap 10 wide gives (10 + 15) /
            // 16 = 1 word, 2 bytes; a 24-bit one 5 wide gives (120 + 15) / 16 = 8 words, 16 bytes.
            bm.bmWidthBytes = ((bitmapWidth(*b) * b->bpp + 15) / 16) * 2;
            return copyOut(bm, size, out);
        }
        case Kind::Palette: {
            // For a palette the answer is just the number of entries as a WORD, 20 for the default
            // one, not the colours.
            WORD n = static_cast<WORD>(static_cast<Palette*>(o)->entries.size());
            return copyOut(n, size, out);
        }
        case Kind::Region: return 0;
    }
    return 0;
}

BOOL UnrealizeObject(HGDIOBJ object) { return liveObject(object) ? TRUE : FALSE; }

// ---------------------------------------------------------------------------
// System colours: the standard grey scheme.

namespace {

constexpr int kSysColors = 29;

// Indexed directly by the COLOR_ constants, so position is meaning: COLOR_BTNFACE is 15, the
// button face entry. The unused entry must stay to keep those after it in place.
const COLORREF kSysColor[kSysColors] = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3-D dark shadow
    RGB(223, 223, 223),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(0, 0, 0),        // (unused)
    RGB(0, 0, 255),      // hot-tracked item
    RGB(0, 0, 128),      // active caption gradient end
    RGB(128, 128, 128),  // inactive caption gradient end
};

}  // namespace

DWORD GetSysColor(int index) {
    // An index out of range returns 0, which is also black, so the caller cannot tell the two
    // apart from the result.
    if (index < 0 || index >= kSysColors) return 0;
    return kSysColor[index];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kSysColors) return nullptr;
    static Brush* brushes[kSysColors] = {};
    // Each brush is made on first request and cached. It must be stock, because a caller's
    // DeleteObject would otherwise free it and leave a dangling pointer in the cache.
    if (!brushes[index]) {
        auto* b = new Brush;
        b->color = kSysColor[index];
        brushes[index] = makeStock(b);
    }
    return brushes[index];
}

// ---------------------------------------------------------------------------
// Regions

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto* r = new RegionObj;
    // Corners may come in any order: (50, 40, 10, 20) becomes left 10, top 20, right 50, bottom
    // 40.
    RECT q{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    r->rgn.setRect(q);
    registerObject(r);
    return r;
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    if (!r) return nullptr;
    return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

// Replaces the shape inside the existing object, so the handle stays valid; corners are sorted as
// in CreateRectRgn.
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    RegionObj* r = liveRegion(rgn);
    if (!r) return FALSE;
    r->rgn.setRect({std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return TRUE;
}

// The destination must already be a live region, since its contents are replaced and no new handle
// is made. Every ERROR return comes before the assignment, so a failed call leaves it as it was.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    RegionObj* d = liveRegion(dest);
    RegionObj* ra = liveRegion(a);
    if (!d || !ra) return ERROR;
    // Copying is settled before b is looked up, so b may be null in this mode only.
    if (mode == RGN_COPY) {
        d->rgn = ra->rgn;
        return d->rgn.complexity();
    }
    RegionObj* rb = liveRegion(b);
    if (!rb) return ERROR;
    RegionOp op;
    switch (mode) {
        case RGN_AND: op = RegionOp::And; break;
        case RGN_OR: op = RegionOp::Or; break;
        case RGN_XOR: op = RegionOp::Xor; break;
        case RGN_DIFF: op = RegionOp::Diff; break;
        default: return ERROR;
    }
    // The result is built in full before it is assigned, so dest may be the same region as a or b.
    d->rgn = combine(ra->rgn, rb->rgn, op);
    return d->rgn.complexity();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObj* r = liveRegion(rgn);
    if (!r) return ERROR;
    r->rgn.offset(dx, dy);
    return r->rgn.complexity();
}

int GetRgnBox(HRGN rgn, RECT* out) {
    RegionObj* r = liveRegion(rgn);
    if (!r || !out) return ERROR;
    *out = r->rgn.box();
    return r->rgn.complexity();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    RegionObj* r = liveRegion(rgn);
    return r && r->rgn.contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* q) {
    RegionObj* r = liveRegion(rgn);
    return r && q && r->rgn.intersects(*q) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObj* ra = liveRegion(a);
    RegionObj* rb = liveRegion(b);
    if (!ra || !rb) return FALSE;
    // Compares the areas covered: the exclusive-or keeps the points that lie in just one of the
    // two, and none are left when they match. Two empty regions are therefore equal.
    return combine(ra->rgn, rb->rgn, RegionOp::Xor).empty() ? TRUE : FALSE;
}
