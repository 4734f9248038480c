// Colour depth, the palette table and the logical palette, the render
// palette and its colour ramps, the current drawing colour and the colour
// conversions; the layer's start-up and shutdown.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/geom3d.h"
#include "foundation/hsv.h"
#include "toolkit/drawing/dxf_color.h"
#include "platform/window/window.h"
#include "toolkit/styling/control_styling.h"
#include "toolkit/drawing/draw_internal.h"
#include "toolkit/drawing/filmloop.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/ramp_row.h"
#include "foundation/palette.h"

// Turns palette entries, ramp values and RGB fractions into the colour form the display takes, and
// keeps the drawing colour current. drInitialize must come first: it picks drColorMode from the
// display depth, and that mode decides through drIsPaletteDisplay whether later calls go through
// the logical palette or use plain RGB. drSetRenderPalette then stores the ramp in drRender, from
// which the ramp functions compute their colours. The colour setters need an own canvas; they
// update drParams, have pens remade and pass the colour on to a running DXF export.
// driShutdownColors resets this state so that drInitialize can run again.
int drColorMode = 0;
int drDisplayDepth = 0;
PALETTEENTRY drPaletteTable[256];
HPALETTE drPalette = nullptr;
DrRenderPalette drRender;
double drDitherQuantum = 0.0;

namespace {

// Whether drInitialize found a display of 4 bits or more (a palette table).
bool gHasPalette = false;
// The system palette entries found at start, put back at shutdown.
PALETTEENTRY gSavedSystem[236];


BYTE toByte(double v) {
    // Out-of-range and undefined channels are held to the byte's range
    // rather than wrapping into another colour.
    const double scaled = v * 255.0 + 0.01;
    // Written as a negated test so that NaN, which fails every comparison, also returns 0.
    if (!(scaled > 0.0)) return 0;
    if (scaled >= 255.0) return 255;
    return static_cast<BYTE>(static_cast<int>(scaled));
}

}  // namespace

// The palette table with the fixed colours and, on palette displays, the
// logical palette of 236 animatable entries.
void drCreatePalette() {
    std::fill(std::begin(drPaletteTable), std::end(drPaletteTable), PALETTEENTRY{});
    // PC_RESERVED marks an entry as animatable; AnimatePalette leaves entries without it
    // unchanged.
    for (int i = 0; i < 20; ++i) drPaletteTable[i] = {gnFixedPalette[i][0], gnFixedPalette[i][1], gnFixedPalette[i][2], PC_RESERVED};
    // The answer depends on drColorMode, so the mode has to be set before this function is called.
    // On other displays entries 20 to 255 stay zero.
    if (!drIsPaletteDisplay()) return;
    for (int i = 20; i < 236; ++i) drPaletteTable[i] = {0, 0, 0, PC_RESERVED};
    // LOGPALETTE already contains one entry, so the block is one entry larger than the 236 need.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 236 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 236;
    std::memcpy(lp->palPalEntry, drPaletteTable, 236 * sizeof(PALETTEENTRY));
    drPalette = CreatePalette(lp);
}

namespace {

// The 13 pattern bitmaps from the program's PNG resources.
void loadPatterns() {
    for (int i = 0; i < DR_PATTERN_BRUSHES; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "CUSTOMBRUSH%d", i);
        drPatternBrushes[i] = tkiLoadBitmap(name);
    }
}

// Sets the palette into the current canvases and tells the graphic windows.
void animateRenderPalette() {
    if (drIsPaletteDisplay() && drPalette) {
        // Only entries 20 to 235 change, the 216 places of the 6 x 6 x 6 colour cube; the 20 fixed
        // colours keep their places.
        AnimatePalette(drPalette, 20, 216, &drPaletteTable[20]);
        for (Canvas* c : {drCurrentCanvas, drCurrentBacking, drCurrentMirror})
            if (c) driRealizePalette(c->dc);
        driRealizePalette(drScanDC);
    }
    tkiSendToMdiChildren(TKM_REALIZEPALETTE, reinterpret_cast<WPARAM>(drPalette), 0);
}

void fractions(const PALETTEENTRY& e, double* red, double* green, double* blue) {
    if (red) *red = e.peRed / 255.0;
    if (green) *green = e.peGreen / 255.0;
    if (blue) *blue = e.peBlue / 255.0;
}

// The current colour becomes `color`; the own canvas's pen and brush are
// made again, and the other canvases' as the mirror mode says.
void changeColor(COLORREF color) {
    if (color == drParams.color) return;
    drParams.color = color;
    driRemakePen(drCurrentCanvas);
    // Asking for the targets has a side effect: mirror modes 2 and 3 clear the backing canvas's
    // valid bit. The early return above therefore also skips that when the colour is unchanged.
    const DrRepeat r = driRepeatTargets();
    driRemakePen(r.mirror);
    driRemakePen(r.backing);
}

}  // namespace

// ---- Helpers ---------------------------------------------------------------------------

bool drIsPaletteDisplay() { return gHasPalette && drColorMode <= 2; }

// PALETTERGB sets a flag in the top byte, so the same red, green and blue compare unequal to a
// plain RGB value. Colours compared with drParams.color must come through here.
COLORREF driDisplayColor(BYTE red, BYTE green, BYTE blue) {
    return drIsPaletteDisplay() ? PALETTERGB(red, green, blue) : RGB(red, green, blue);
}

int driEntry(int n) { return std::clamp(n, 0, 255); }

COLORREF driEntryColor(int n) {
    const PALETTEENTRY& e = drPaletteTable[driEntry(n)];
    return driDisplayColor(e.peRed, e.peGreen, e.peBlue);
}

// ---- Start-up and shutdown -------------------------------------------------------------

void drInitialize() {
    if (gHasPalette) return;  // set up once
    HDC reference = driReferenceDC();
    const int depth = reference ? GetDeviceCaps(reference, PLANES) * GetDeviceCaps(reference, BITSPIXEL) : 0;
    // gHasPalette stays false on this path, so a later call examines the display again.
    if (depth < 4) {
        driReleaseReferenceDC(reference);
        return;
    }
    gHasPalette = true;
    // drCreatePalette empties the entries above the fixed ones: a render
    // palette chosen before this start (a picture drawn with no display)
    // would otherwise be taken for the cube it no longer holds.
    drRender = DrRenderPalette{};
    // Type 2 makes drSetRenderPalette fill the colour cube on palette displays. The deeper
    // branches replace it with 10 or 20, for which that call returns at once, and so they set
    // drRender.type themselves.
    int type = 2;
    if (depth < 16) {
        drDitherQuantum = 0.2;
        drDisplayDepth = 8;
        drColorMode = 0;
        // Has to happen before the program's own palette is animated, since driShutdownColors puts
        // these entries back.
        GetSystemPaletteEntries(reference, 0, 236, gSavedSystem);
    } else if (depth < 24) {
        drRender.type = 2;
        drDisplayDepth = 16;
        drDitherQuantum = 0.0125;
        drColorMode = 10;
        type = 10;
    } else {
        drRender.type = 2;
        drDisplayDepth = 24;
        drColorMode = 20;
        type = 20;
    }
    driReleaseReferenceDC(reference);
    drCreatePalette();
    double tint[3] = {1, 1, 1};
    drSetRenderPalette(type, tint, 0, 0);
    drParams = DrParameters{};
    // The default of 0 is plain RGB black; on palette displays black carries the PALETTERGB flag,
    // and the colour setters compare against that form.
    drParams.color = driDisplayColor(0, 0, 0);
    driMakeScanLine();
    loadPatterns();
}

void driShutdownColors() {
    if (drPalette) {
        // The saved colours go back while the palette still exists, so this must precede
        // DeleteObject.
        AnimatePalette(drPalette, 20, 216, &gSavedSystem[20]);
        DeleteObject(drPalette);
        drPalette = nullptr;
    }
    gHasPalette = false;
    // The next start judges the display afresh (it may have another depth).
    drRender = DrRenderPalette{};
    // drInitialize assigns no quantum at 24 bits or more, so without this reset a value from an
    // earlier, shallower display would remain.
    drDitherQuantum = 0.0;
    drColorMode = 0;
    drDisplayDepth = 0;
}

void driShutdownLayer() {
    driShutdownColors();
    driShutdownPixels();
    driShutdownCanvases();
    driShutdownFrameStream();
    tkDeleteStyleResources();
}

// ---- The render palette ------------------------------------------------------------------

void drSetRenderPalette(int type, double* tint, double low, double high) {
    // These types change nothing, not even the stored ramp, and send no message to the windows.
    // For the types below, the final animateRenderPalette call runs even when the settings are
    // unchanged.
    if (type == 10 || type == 20 || type == 30) return;
    const bool palette = drIsPaletteDisplay();
    const double range = high - low;
    if (type == 0) {
        if (!(drRender.type == 0 && drRender.low == low && drRender.range == range)) {
            drRender.low = low;
            drRender.range = range;
            // Direct-colour displays hold 10 or 20 here and must keep it: a mode of 2 or less
            // would make drIsPaletteDisplay report a palette display.
            if (drColorMode < 10) drColorMode = 0;
            drRender.type = 0;
        }
    } else if (type == 1) {
        // A null tint counts as all zero, which is turned into white below. A caller's all-zero
        // tint is also overwritten with ones in its own array.
        const double zero[3] = {0, 0, 0};
        const double* t = tint ? tint : zero;
        const bool same = drRender.type == 1 && drRender.low == low && drRender.range == range &&
                          drRender.tint[0] == t[0] && drRender.tint[1] == t[1] && drRender.tint[2] == t[2];
        if (!same) {
            drRender.low = low;
            drRender.range = range;
            double scaled[3] = {t[0], t[1], t[2]};
            if (scaled[0] == 0 && scaled[1] == 0 && scaled[2] == 0) {
                scaled[0] = scaled[1] = scaled[2] = 1;
                if (tint) tint[0] = tint[1] = tint[2] = 1;
            }
            // Ties still find the maximum, because red is chosen only when it exceeds both others
            // and an equal channel otherwise stands in for it.
            double largest = scaled[2];
            if (scaled[1] < scaled[0] && scaled[2] < scaled[0])
                largest = scaled[0];
            else if (scaled[1] > scaled[2])
                largest = scaled[1];
            // Scales the tint so that its largest channel is 1: {0.5, 0.25, 0} becomes {1, 0.5,
            // 0}. The zero test covers tints such as {-1, 0, 0}, whose largest channel is 0.
            for (int c = 0; c < 3; ++c) drRender.tint[c] = largest != 0 ? scaled[c] / largest : scaled[c];
            if (drColorMode < 10) drColorMode = 1;
            drRender.type = 1;
        }
    } else {
        if (palette) {
            // The cube is written only when coming from another type. Red varies fastest: r = 5, g
            // = 2, b = 1 lands in entry 20 + 5 + 12 + 36 = 73 as (255, 102, 51), and the last
            // entry is 235.
            if (drRender.type != 2) {
                for (int b = 0; b < 6; ++b)
                    for (int g = 0; g < 6; ++g)
                        for (int r = 0; r < 6; ++r)
                            drPaletteTable[20 + r + 6 * g + 36 * b] = {static_cast<BYTE>(51 * r), static_cast<BYTE>(51 * g),
                                                                       static_cast<BYTE>(51 * b), PC_RESERVED};
            }
            drColorMode = 2;
        }
        drRender.type = 2;
    }
    animateRenderPalette();
}

int drGetRenderPaletteType() { return drRender.type; }

namespace {

// Type 0 runs through hues at full saturation and brightness. Other types scale the tint linearly:
// with low 0.2, range 0.8 and tint {1, 0.5, 0}, a value of 0.5 gives a = 0.6 and {0.6, 0.3, 0}.
// Results are not clamped here; toByte does that on conversion.
inline void driRampColor(double value, double rgb[3]) {
    if (drRender.type == 0) {
        gmHsvToRgb(drRender.low + value * drRender.range, 1, 1, rgb);
    } else {
        const double a = value * drRender.range + drRender.low;
        for (int c = 0; c < 3; ++c) rgb[c] = a * drRender.tint[c];
    }
}

}  // namespace

int drGetRampColor(double value, double* red, double* green, double* blue) {
    double rgb[3];
    driRampColor(value, rgb);
    if (red) *red = rgb[0];
    if (green) *green = rgb[1];
    if (blue) *blue = rgb[2];
    return 0;
}

// On entry each pixel's red holds its ramp value, and the colour replaces it in place, so a second
// pass would read colours as values. Both x0 and x1 are included.
void drGetRampColorsInRow(ShadeColor* pixels, int x0, int x1) {
    // Needed because the initial lastValue of 0 is also the bit pattern of 0.0, so a first pixel
    // of 0.0 would otherwise take the empty lastColour.
    bool known = false;
    std::uint64_t lastValue = 0;
    ShadeColor lastColour{};
    for (int x = x0; x <= x1; ++x) {
        ShadeColor& p = pixels[x];
        // Negative values and NaN fail this test, and such pixels are left as they are.
        if (!(p.red >= 0.0)) continue;
        const std::uint64_t value = std::bit_cast<std::uint64_t>(p.red);
        // Runs of equal values reuse the last colour instead of computing the ramp again.
        if (known && value == lastValue) {
            p = lastColour;
            continue;
        }
        double rgb[3];
        driRampColor(p.red, rgb);
        p = ShadeColor{rgb[0], rgb[1], rgb[2]};
        known = true;
        lastValue = value;
        lastColour = p;
    }
}

// ---- The current colour ------------------------------------------------------------------

int drGetPaletteColor(int n, double* red, double* green, double* blue) {
    fractions(drPaletteTable[driEntry(n)], red, green, blue);
    return 1;
}

int drSetColor(int n) {
    if (!driOwn()) return 0;
    const int entry = driEntry(n);
    const COLORREF color = driEntryColor(entry);
    if (color != drParams.color) {
        drParams.color = color;
        // Unlike changeColor, this goes to all three current canvases without consulting the
        // mirror mode.
        for (Canvas* c : {drCurrentCanvas, drCurrentBacking, drCurrentMirror}) driRemakePen(c);
    }
    if (!dxExportRunning) return 0;
    double rgb[3];
    drGetPaletteColor(entry, &rgb[0], &rgb[1], &rgb[2]);
    return dxSetColorFromRgb(rgb[0], rgb[1], rgb[2]);
}

int drSetColorRGB(const double* rgb) {
    if (!rgb) return 0;
    if (!driOwn()) return 0;
    changeColor(drRgbToColorref(rgb[0], rgb[1], rgb[2]));
    // The export gets the caller's fractions, not the byte-rounded colour stored in drParams.
    return dxExportRunning ? dxSetColorFromRgb(rgb[0], rgb[1], rgb[2]) : 0;
}

void drSetRampColor(double value) {
    if (!driOwn()) return;
    double rgb[3];
    drGetRampColor(value, &rgb[0], &rgb[1], &rgb[2]);
    drSetColorRGB(rgb);
}

// Returns the colour as rounded to bytes: after setting 0.5 this gives 127 / 255, about 0.498.
void drGetCurrentColorRGB(double* red, double* green, double* blue) {
    drSplitColorref(drParams.color, red, green, blue);
}

// ---- Conversions ---------------------------------------------------------------------------

void drSplitColorref(COLORREF color, double* red, double* green, double* blue) {
    if (red) *red = GetRValue(color) / 255.0;
    if (green) *green = GetGValue(color) / 255.0;
    if (blue) *blue = GetBValue(color) / 255.0;
}

COLORREF drRgbToColorref(double red, double green, double blue) {
    return driDisplayColor(toByte(red), toByte(green), toByte(blue));
}

std::uint16_t drGetNearestColorIndex(double* rgb) {
    if (!rgb) return 0;
    // A negative red encodes a palette entry as -(100 + n): -105 means entry 5, -50 is held to 0
    // and -400 to 255. The entry's colour is written back into the caller's array.
    if (rgb[0] < 0) {
        const double code = -(rgb[0] + 100.0);
        // The range is checked before the cast because converting a double that does not fit an
        // int is undefined.
        const int entry = code >= 0 && code < 256 ? static_cast<int>(code) : (code >= 256 ? 255 : 0);
        drGetPaletteColor(entry, &rgb[0], &rgb[1], &rgb[2]);
    }
    if (drIsPaletteDisplay()) {
        const UINT index = drPalette ? GetNearestPaletteIndex(drPalette, drRgbToColorref(rgb[0], rgb[1], rgb[2])) : 0;
        return static_cast<std::uint16_t>(index == CLR_INVALID ? 0 : index);
    }
    // Five bits of red, six of green and five of blue keep all three channels.
    const int r = toByte(rgb[0]), g = toByte(rgb[1]), b = toByte(rgb[2]);
    // For example {1, 0.5, 0} gives bytes 255, 127 and 0, and so 31 << 11 | 31 << 5 | 0 = 64480.
    return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

std::uint16_t drGetRampColorIndex(double value) {
    double rgb[3];
    drGetRampColor(value, &rgb[0], &rgb[1], &rgb[2]);
    return drGetNearestColorIndex(rgb);
}

// Returns 0 on success and 1 when the palette entry cannot be read, leaving the outputs untouched;
// null outputs are skipped. The colour is a palette index on palette displays.
int drGetDeviceColorComponents(std::uint32_t deviceColor, double* red, double* green, double* blue) {
    if (drIsPaletteDisplay()) {
        PALETTEENTRY e;
        if (!drPalette || GetPaletteEntries(drPalette, deviceColor, 1, &e) != 1) return 1;
        fractions(e, red, green, blue);
        return 0;
    }
    // Here red is in the high byte, 0x00RRGGBB, the reverse of COLORREF's order, so
    // drSplitColorref cannot replace this.
    if (red) *red = ((deviceColor >> 16) & 0xFF) / 255.0;
    if (green) *green = ((deviceColor >> 8) & 0xFF) / 255.0;
    if (blue) *blue = (deviceColor & 0xFF) / 255.0;
    return 0;
}
