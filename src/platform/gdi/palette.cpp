// Logical palettes and the emulated palette display.
//
// The screen keeps a system palette of 256 slots: the 20 static colours at
// slots 0-9 and 246-255, and 236 slots that a realised logical palette
// takes over (entry i at slot 10 + i). Pixels drawn on a palette device in a
// palette colour remember their slot (Surface::paletteSlots), so animating a
// palette entry recolours every pixel drawn in it, as the hardware would.
// Plain RGB colours stay true colour and carry no slot.
#include <algorithm>
#include <unordered_set>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile.h"

namespace gdi {

namespace {

constexpr int kSlots = 256;
constexpr int kFirstFree = 10;
constexpr int kFreeSlots = 236;

struct SystemPalette {
    // The constructor fills only the 20 static slots. The 236 between them start at zero, which is
    // black, because sys() keeps the object in static storage.
    PALETTEENTRY e[kSlots];
    const Palette* owner = nullptr;  // the palette realised last
    SystemPalette() {
        const Palette* def = defaultPalette();
        for (int i = 0; i < 10; ++i) e[i] = def->entries[i];
        for (int i = 0; i < 10; ++i) e[246 + i] = def->entries[10 + i];
    }
};

SystemPalette& sys() {
    static SystemPalette s;
    return s;
}

std::uint32_t entryRgb(const PALETTEENTRY& e) {
    return (std::uint32_t(e.peRed) << 16) | (std::uint32_t(e.peGreen) << 8) | e.peBlue;
}

// Squared distance in RGB space. Leaving out the square root keeps the order, and the largest
// value, 3 * 255 * 255 = 195075, fits an int.
int distance(std::uint32_t a, std::uint32_t b) {
    const int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    const int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// The strict comparison gives a tie to the lowest index, and an exact match ends the search early.
// An empty list yields 0, which is no valid index there, so callers must test for emptiness
// themselves.
int nearestEntry(const std::vector<PALETTEENTRY>& entries, std::uint32_t rgb) {
    int best = 0, bestD = 0x7FFFFFFF;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int d = distance(entryRgb(entries[i]), rgb);
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    return best;
}

// The system slot that logical entry i of a palette shows in.
int slotOf(const Palette* pal, int i) {
    const PALETTEENTRY& e = pal->entries[static_cast<std::size_t>(i)];
    // An explicit entry names a system slot instead of a colour: red is the low byte and green the
    // high byte of the number, wrapped to 0-255.
    if (e.peFlags & PC_EXPLICIT) return (e.peRed | (e.peGreen << 8)) & 0xFF;
    // Entries 10-19 of the default palette sit at the top, so entry 10 shows in slot 246.
    if (pal == defaultPalette()) return i < 10 ? i : 236 + i;
    // Only the palette realised last owns the free slots. Its entries from 236 on have no slot of
    // their own and, like those of an unrealised palette, fall through to the closest colour on
    // show.
    if (pal == sys().owner && i < kFreeSlots) return kFirstFree + i;
    return nearestSystemSlot(entryRgb(e));
}

}  // namespace

const PALETTEENTRY& systemPaletteEntry(int slot) { return sys().e[slot & 0xFF]; }

int nearestSystemSlot(std::uint32_t rgb) {
    int best = 0, bestD = 0x7FFFFFFF;
    for (int i = 0; i < kSlots; ++i) {
        const int d = distance(entryRgb(sys().e[i]), rgb);
        if (d < bestD) {
            bestD = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

// A slot plane whose size does not match the surface is stale. With create it is rebuilt with
// kNoSlot for each pixel; without it the plane is dropped, and null tells the caller that there
// are no slots to keep up. The pointer lasts only until the plane is next resized.
std::uint16_t* slotRow(platform::Surface& s, int y, bool create) {
    const std::size_t n = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
    if (s.paletteSlots.size() != n) {
        if (!create) {
            if (!s.paletteSlots.empty()) s.paletteSlots.clear();
            return nullptr;
        }
        s.paletteSlots.assign(n, kNoSlot);
    }
    return s.paletteSlots.data() + static_cast<std::size_t>(y) * s.width;
}

Ink paletteInk(PlatformDC* dc, COLORREF c) {
    Ink ink;
    const Palette* pal = dc->st.palette ? dc->st.palette : defaultPalette();
    int index = -1;
    // 0x01000005 picks entry 5, which is slot 15 if the palette is realised and the entry is not
    // explicit. An index past the end becomes entry 0.
    if (c & 0x01000000u) {
        index = static_cast<int>(c & 0xFFFFu);
        if (index >= static_cast<int>(pal->entries.size())) index = 0;
    } else if (c & 0x02000000u) {
        index = nearestEntry(pal->entries, colorrefToRgb(c));
    }
    if (index < 0 || pal->entries.empty()) {
        ink.rgb = colorrefToRgb(c);
        return ink;
    }
    const int slot = slotOf(pal, index);
    ink.slot = static_cast<std::uint16_t>(slot);
    // The colour comes from the system slot, not from the logical entry, so an unrealised palette
    // paints in the nearest colour the screen holds.
    ink.rgb = entryRgb(sys().e[slot]);
    return ink;
}

}  // namespace gdi

using namespace gdi;

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0 || lp->palNumEntries > 1024) return nullptr;
    auto* p = new Palette;
    const PALETTEENTRY* e = lp->palPalEntry;
    p->entries.assign(e, e + lp->palNumEntries);
    registerObject(p);
    return p;
}

HPALETTE SelectPalette(HDC h, HPALETTE palette, BOOL forceBackground) {
    PlatformDC* dc = liveDC(h);
    Palette* p = livePalette(palette);
    if (!dc || !p) return nullptr;
    metaRecordSelect(dc, p);
    (void)forceBackground;
    Palette* old = dc->st.palette;
    // The new palette is held before the old one is released because both may be the same object,
    // whose last reference could otherwise go while the DC still needs it.
    hold(p);
    dc->st.palette = p;
    HPALETTE result = old;
    release(old);
    return result;
}

namespace gdi {

void paletteDestroyed(const Palette* palette) {
    // A later palette may be allocated at the same address and would otherwise pass for the
    // realised one.
    if (sys().owner == palette) sys().owner = nullptr;
}

}  // namespace gdi

UINT RealizePalette(HDC h) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return GDI_ERROR;
    metaRecord(dc, MetaOp::RealizePalette, {});
    Palette* p = dc->st.palette;
    if (!p || p == defaultPalette() || !isPaletteDevice(dc)) return 0;
    SystemPalette& s = sys();
    UINT changed = 0;
    const std::size_t n = std::min<std::size_t>(p->entries.size(), kFreeSlots);
    for (std::size_t i = 0; i < n; ++i) {
        const PALETTEENTRY& e = p->entries[i];
        if (e.peFlags & PC_EXPLICIT) continue;
        PALETTEENTRY& slot = s.e[kFirstFree + i];
        // Under a new owner each copied entry counts as changed, so a first realisation of 16
        // plain entries returns 16 and an immediate repeat returns 0. This relies on the owner
        // being updated after the loop.
        if (s.owner != p || slot.peRed != e.peRed || slot.peGreen != e.peGreen || slot.peBlue != e.peBlue)
            ++changed;
        slot = {e.peRed, e.peGreen, e.peBlue, 0};
    }
    s.owner = p;
    return changed;
}

namespace {

void recolourSurfaces(const std::uint32_t* lut, const bool* changed) {
    // Several DCs can draw on one surface, and that surface may also belong to a bitmap; the set
    // has each one scanned once.
    std::unordered_set<platform::Surface*> seen;
    auto visit = [&](platform::Surface* s) {
        if (!s || !seen.insert(s).second) return;
        const std::size_t n = static_cast<std::size_t>(s->width) * static_cast<std::size_t>(s->height);
        if (s->paletteSlots.size() != n || s->pixels.size() != n) return;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint16_t slot = s->paletteSlots[i];
            // The range test keeps the lookups inside the 256-entry tables, and changed must be
            // tested before lut is read, since lut holds no value for an unchanged slot.
            if (slot < kSlots && changed[slot]) s->pixels[i] = lut[slot];
        }
    };
    for (PlatformDC* dc : allDCs()) {
        platform::Surface* s = target(dc);
        visit(s);
    }
    for (Bitmap* b : allBitmaps()) visit(&b->surf);
}

}  // namespace

BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    Palette* p = livePalette(palette);
    if (!p || !entries) return FALSE;
    if (start >= p->entries.size()) return FALSE;
    // The test of start above keeps the subtraction from wrapping. With 20 entries, start 15 and
    // count 10, count becomes 5.
    count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    SystemPalette& s = sys();
    std::uint32_t lut[kSlots];
    bool changed[kSlots] = {};
    bool any = false;
    for (UINT i = 0; i < count; ++i) {
        PALETTEENTRY& e = p->entries[start + i];
        if (!(e.peFlags & PC_RESERVED)) continue;  // only animatable entries change
        e.peRed = entries[i].peRed;
        e.peGreen = entries[i].peGreen;
        e.peBlue = entries[i].peBlue;
        // The logical entries change even while another palette is realised, but only the owner's
        // first 236 entries reach the screen.
        if (s.owner == p && start + i < kFreeSlots) {
            const int slot = kFirstFree + static_cast<int>(start + i);
            s.e[slot] = {e.peRed, e.peGreen, e.peBlue, 0};
            lut[slot] = entryRgb(s.e[slot]);
            changed[slot] = true;
            any = true;
        }
    }
    if (any && platform::gdiDisplayDepth() == 8) {
        recolourSurfaces(lut, changed);
        for (PlatformDC* dc : allDCs())
            if (target(dc)) notifyDrawn(dc);
    }
    return TRUE;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* out) {
    Palette* p = livePalette(palette);
    if (!p) return 0;
    if (!out) return static_cast<UINT>(p->entries.size());
    if (start >= p->entries.size()) return 0;
    count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    std::copy_n(p->entries.begin() + start, count, out);
    return count;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    Palette* p = livePalette(palette);
    if (!p || !entries || p->stock || start >= p->entries.size()) return 0;
    count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    // Flags are copied along with the colours. The system slots keep their old colours until
    // RealizePalette copies the entries over.
    std::copy_n(entries, count, p->entries.begin() + start);
    return count;
}

BOOL ResizePalette(HPALETTE palette, UINT count) {
    Palette* p = livePalette(palette);
    if (!p || p->stock || count == 0 || count > 1024) return FALSE;
    // Growing adds zeroed entries, black and without flags; shrinking drops entries from the end.
    p->entries.resize(count);
    return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
    Palette* p = livePalette(palette);
    if (!p || p->entries.empty()) return CLR_INVALID;
    return static_cast<UINT>(nearestEntry(p->entries, colorrefToRgb(colour)));
}

UINT GetSystemPaletteEntries(HDC h, UINT start, UINT count, PALETTEENTRY* out) {
    PlatformDC* dc = liveDC(h);
    if (!dc || !isPaletteDevice(dc)) return 0;
    if (!out) return kSlots;
    if (start >= kSlots) return 0;
    count = std::min<UINT>(count, kSlots - start);
    std::copy_n(sys().e + start, count, out);
    return count;
}

COLORREF GetNearestColor(HDC h, COLORREF colour) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return CLR_INVALID;
    return inkToColorref(resolveColor(dc, colour).rgb);
}
