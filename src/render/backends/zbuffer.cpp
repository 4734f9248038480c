#include "render/backends/zbuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/messages.h"
#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "foundation/trial_vector.h"
#include "render/shading/shaded_render.h"
#include "toolkit/drawing/draw.h"

template <class T>
using ZbVector = UtLargeTrialVector<T>;

// A recorded vertex in pixels (x right, y up, z the scaled depth).
struct ZbVertex {
    double x, y, z;
};

// What the fill interpolates besides the position: depth first, then the
// colour (one ramp position or three channels), then, when textured, u, v
// and the colour factors and offsets.
constexpr int kMaxValues = 12;
using ZbValues = double[kMaxValues];

enum ZbColourKind : std::uint8_t {
    ZB_CONSTANT,  // one code for the whole polygon
    ZB_RAMP,      // a ramp position, one channel
    ZB_RGB,       // three channels, the nearest colour
};

// One recorded polygon (n >= 3) or segment (n == 0, two vertices).
struct ZbItem {
    std::uint32_t first;        // its first vertex
    std::uint32_t values;       // its first vertex's values beyond depth; ~0 for none
    std::uint16_t n;
    std::uint8_t colourKind;
    std::uint8_t textured;
    std::uint32_t code;         // ZB_CONSTANT: the polygon's colour
    std::uint32_t edgeCode;     // the colour of edges and outlines
    // The flags of its edges (edge i from vertex i; 1 drawn): bit i for a
    // polygon of up to 32 vertices, else a byte a vertex in its share's
    // manyFlags from this place on.
    std::uint32_t flags;
    std::uint32_t image;        // textured: the place of its image in its share's images
    // The fill style it was given under: edges and outlines drawn, faces in
    // the background colour.
    bool edges, inBackground;
    std::uint16_t part;  // the share of the records that holds its vertices
};

// A share of a picture's records: items with their vertices and values,
// the indices of an item local to its share. The row bands each item
// reaches are counted as it is recorded, so that the flush, which sorts
// the items into bands, reads a few bytes an item instead of the items.
// Shares recorded at once on several workers sit side by side; each starts
// a cache line of its own, or every item added to one would take the line
// from the worker recording the next.
struct alignas(64) ZbRecords {
    ZbVector<ZbItem> items;
    ZbVector<ZbVertex> vertices;
    ZbVector<double> values;  // per vertex, valueCount(item) - 1 doubles
    ZbVector<std::uint32_t> bands;  // per item its first and last band
    ZbVector<std::uint32_t> bandCounts;  // per band the items reaching it
    ZbVector<std::uint8_t> manyFlags;  // the edge flags of polygons of more than 32 vertices
    ZbVector<const void*> images;      // the images of textured items
    bool anyTextured = false;
    bool failed = false;  // memory ran out while recording into it
    void clear() {
        items.clear();
        vertices.clear();
        values.clear();
        bands.clear();
        bandCounts.clear();
        manyFlags.clear();
        images.clear();
        anyTextured = false;
        failed = false;
    }
};

namespace {

// The buffer: its rows with the guard row and column, the fill style, and
// what the picture has recorded so far.
struct ZbState {
    bool held = false;
    bool failed = false;  // memory ran out while recording
    int width = 0, height = 0;
    std::size_t stride = 0;  // width + 1
    // The rows, cleared band by band as the flush rasterises them; they
    // keep their room, at least the picture's, from one picture to the next.
    ZbVector<std::int16_t> depth;
    ZbVector<std::uint32_t> colour;
    // The recorded items of each band, one after another, in the order
    // they were recorded; its room kept likewise.
    ZbVector<const ZbItem*> order;
    std::uint32_t background = 0;
    // The codes of black and white on a true-colour display, asked once a
    // picture rather than once a polygon.
    std::uint32_t black = 0, white = 0;
    // What the picture has recorded, share by share in call order; the
    // calls on this thread record into the last. A share made on a worker
    // joins the list whole, so that nothing recorded is copied.
    std::vector<ZbRecords> parts = std::vector<ZbRecords>(1);
    std::size_t partsInUse = 1;
    ZbRecords& current() { return parts[partsInUse - 1]; }
    // Shares open for workers: parts[shareBase .. shareBase + shareCount).
    std::size_t shareBase = 0;
    int shareCount = 0;
};

ZbState zb;
// The fill style (2 at start) as its two flags, kept from picture to
// picture; each polygon records the flags it was filled under.
bool zbFacesInBackground = false;
bool zbEdgesDrawn = true;
const ZbOutput* zbOutput = nullptr;

int zbiValueCount(const ZbItem& it) {
    if (it.textured) return 12;
    return it.colourKind == ZB_RGB ? 4 : it.colourKind == ZB_RAMP ? 2 : 1;
}

// Gives every table back.
void zbiRelease() { zb = ZbState{}; }

// Ends a picture but keeps the tables' room for the next one: filling a
// hundred megabytes of fresh pages again, each zeroed by the kernel first,
// would cost more than the rasterising. zbReleaseBuffer gives it back.
void zbiFinish() {
    zb.held = false;
    zb.failed = false;
    zb.width = zb.height = 0;
    zb.stride = 0;
    // The shares keep their room too; those beyond the first wait empty.
    for (ZbRecords& r : zb.parts) r.clear();
    zb.partsInUse = 1;
    zb.shareCount = 0;
}

void zbiCanvasSize(int* width, int* height) {
    if (zbOutput) {
        *width = zbOutput->width;
        *height = zbOutput->height;
        return;
    }
    drGetCanvasSize(width, height);
}

// A depth as the buffer holds it; depths far outside 0..1 are held to the
// 16-bit range instead of wrapping round.
std::int16_t zbiDepth(double z) {
    if (!(z > -32768.0)) return -32768;
    if (z >= 32767.0) return 32767;
    return static_cast<std::int16_t>(static_cast<int>(z));
}

// The integer part of a pixel coordinate, or -1 for one left of or below
// the canvas (truncation would put -0.5 into pixel 0).
int zbiCell(double v) { return v >= 0.0 ? (v < 2147483647.0 ? static_cast<int>(v) : 2147483647) : -1; }

std::uint32_t zbiPaletteCode(double code) {
    const double rgb[3] = {code, 0.0, 0.0};
    return drGetNearestColorCode(rgb);
}

std::uint32_t zbiRgbCode(double r, double g, double b) {
    const double rgb[3] = {r, g, b};
    return drGetNearestColorCode(rgb);
}

// ---- Recording ------------------------------------------------------------------------------

// The colours of the vertices as the fill interpolates them, into the
// item's kind and, unless constant, one or three channels per vertex.
void zbiColourKind(ZbItem& it, int n, const ShadeColor* colors, double (*channels)[3]) {
    const bool coded = colors[0].red < 0.0;
    const bool rgb = coded || drGetRenderPaletteType() == 2;
    for (int i = 0; i < n; ++i) {
        double c[3] = {colors[i].red, colors[i].green, colors[i].blue};
        if (coded) {
            // The codes are taken as the colours of their entries for this
            // polygon, whatever the render palette.
            const double code = -(c[0] + 100.0);
            const int entry = code >= 0.0 && code < 256.0 ? static_cast<int>(code) : (code >= 256.0 ? 255 : 0);
            drGetPaletteColor(entry, &c[0], &c[1], &c[2]);
        }
        channels[i][0] = c[0];
        channels[i][1] = c[1];
        channels[i][2] = c[2];
    }
    bool same = true;
    for (int i = 1; i < n && same; ++i)
        same = rgb ? channels[i][0] == channels[0][0] && channels[i][1] == channels[0][1] &&
                         channels[i][2] == channels[0][2]
                   : channels[i][0] == channels[0][0];
    if (same) {
        it.colourKind = ZB_CONSTANT;
        it.code = rgb ? drGetNearestColorCode(channels[0]) : drGetRampColorCode(channels[0][0]);
    } else {
        it.colourKind = rgb ? ZB_RGB : ZB_RAMP;
    }
}

// The colour of edges and outlines for a polygon of these colours.
std::uint32_t zbiEdgeCode(const ShadeColor* colors, const ZbMaterial* material) {
    if (!zbEdgesDrawn) return 0;
    if (zbFacesInBackground) return zbiPaletteCode(-((material ? material->color : 1) + 100.0));
    if (colors[0].red < 0.0) {
        double c[3] = {colors[0].red, 0.0, 0.0};
        const double code = -(c[0] + 100.0);
        const int entry = code >= 0.0 && code < 256.0 ? static_cast<int>(code) : (code >= 256.0 ? 255 : 0);
        drGetPaletteColor(entry, &c[0], &c[1], &c[2]);
        const bool black = c[0] < 0.001 && c[1] < 0.001 && c[2] < 0.001;
        if (drIsPaletteDisplay()) return black ? zbiRgbCode(1.0, 1.0, 1.0) : zbiRgbCode(0.0, 0.0, 0.0);
        return black ? zb.white : zb.black;
    }
    return drIsPaletteDisplay() ? zbiRgbCode(0.0, 0.0, 0.0) : zb.black;
}

int zbiBandCount() { return (zb.height + 1 + zbBandRows - 1) / zbBandRows; }

// The bands an item reaches: those holding its rows, and the band below
// its lowest row, which walks that row as the row above its own.
// The item joins the records (room made beforehand) with the bands its
// rows reach: those holding them, and the band below its lowest row, which
// walks that row as the row above its own.
void zbiAddItem(ZbRecords& r, const ZbItem& it, int rowLow, int rowHigh) {
    const int first = rowLow > 0 ? (rowLow - 1) / zbBandRows : 0;
    const int last = std::min(zbiBandCount() - 1, rowHigh / zbBandRows);
    for (int k = first; k <= last; ++k) ++r.bandCounts[static_cast<std::size_t>(k)];
    r.bands.push_back(static_cast<std::uint32_t>(first));
    r.bands.push_back(static_cast<std::uint32_t>(last));
    r.items.push_back(it);
}

// Grows the records by one item with n vertices and m values per vertex,
// and a place for its image when textured; false when memory ran out (the
// records are then marked failed).
bool zbiGrowRoom(ZbRecords& r, int n, int m, bool textured) {
    try {
        if (n > 32 && r.manyFlags.size() + static_cast<std::size_t>(n) > r.manyFlags.capacity())
            r.manyFlags.reserve(std::max<std::size_t>(256, 2 * (r.manyFlags.size() + static_cast<std::size_t>(n))));
        if (textured && r.images.size() == r.images.capacity())
            r.images.reserve(std::max<std::size_t>(64, 2 * r.images.size()));
        if (r.items.size() == r.items.capacity()) {
            r.items.reserve(std::max<std::size_t>(4096, 2 * r.items.size()));
            r.bands.reserve(2 * r.items.capacity());
        }
        if (r.bandCounts.empty()) r.bandCounts.assign(static_cast<std::size_t>(zbiBandCount()), 0);
        if (r.vertices.size() + n > r.vertices.capacity())
            r.vertices.reserve(std::max<std::size_t>(16384, 2 * (r.vertices.size() + n)));
        const std::size_t more = static_cast<std::size_t>(n) * static_cast<std::size_t>(m);
        if (r.values.size() + more > r.values.capacity())
            r.values.reserve(std::max<std::size_t>(16384, 2 * (r.values.size() + more)));
    } catch (const std::bad_alloc&) {
        r.failed = true;
        return false;
    } catch (const std::length_error&) {
        r.failed = true;
        return false;
    }
    return true;
}

// The same, asking nothing of the heap while the room the records hold
// suffices, as it does for all but a few items of a picture.
inline bool zbiMakeRoom(ZbRecords& r, int n, int m, bool textured) {
    const std::size_t vertices = static_cast<std::size_t>(n);
    const bool fits = r.items.size() < r.items.capacity() && !r.bandCounts.empty() &&
                      r.vertices.size() + vertices <= r.vertices.capacity() &&
                      r.values.size() + vertices * static_cast<std::size_t>(m) <= r.values.capacity() && n <= 32 &&
                      !textured;
    return fits || zbiGrowRoom(r, n, m, textured);
}

// Memory ran out while recording: one report, and the picture is given up.
void zbiRecordingFailed() {
    gnOutOfMemory("zbFillPolygon");
    zbiRelease();
    zb.failed = true;
}

// A polygon reaching further than this many canvases off is left out: its
// edges would be walked pixel by pixel over that distance.
constexpr double kReach = 16.0;

bool zbiWithinReach(double x, double y) {
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kReach && std::fabs(y) <= kReach;
}

// ---- Rasterising a band ------------------------------------------------------------------------

// One band's view of the buffer: the rows it owns, and a private depth row
// for the row above it, which it walks so as to make the outline marks that
// row puts on its own top row.
struct ZbBand {
    int lo, hi;
    int above;  // hi + 1, or -1 for the top band
    std::int16_t* aboveDepth;
};

// A pixel by the depth rule: true when written (the depth is then stored and,
// in an owned row, the colour too unless keepColour).
inline bool zbiTest(const ZbBand& b, int x, int y, std::int16_t d) {
    if (x < 0 || x > zb.width) return false;
    if (y >= b.lo && y <= b.hi) {
        std::int16_t& held = zb.depth[static_cast<std::size_t>(y) * zb.stride + static_cast<std::size_t>(x)];
        if (d >= held) return false;
        held = d;
        return true;
    }
    if (y == b.above) {
        std::int16_t& held = b.aboveDepth[x];
        if (d >= held) return false;
        held = d;
        return true;
    }
    return false;
}

inline bool zbiOwned(const ZbBand& b, int y) { return y >= b.lo && y <= b.hi; }

inline void zbiSetColour(int x, int y, std::uint32_t code) {
    zb.colour[static_cast<std::size_t>(y) * zb.stride + static_cast<std::size_t>(x)] = code;
}

// The colour of an interior pixel with these values.
std::uint32_t zbiFaceCode(const ZbItem& it, const double* v, double du, double dv, bool inBackground) {
    if (inBackground) return zb.background;
    if (it.textured && sdHooks.textureColor) {
        const double u = v[4], w = v[5];
        if (u >= 0.0 && u <= 1.0 && w >= 0.0 && w <= 1.0) {
            double rgb[3] = {0.0, 0.0, 0.0};
            sdHooks.textureColor(zb.parts[it.part].images[it.image], u, w, du, dv, rgb);
            for (int k = 0; k < 3; ++k) rgb[k] = rgb[k] * v[6 + k] + v[9 + k];
            // An image's colour is a colour under every palette: the nearest one.
            return drGetNearestColorCode(rgb);
        }
    }
    switch (it.colourKind) {
        case ZB_CONSTANT: return it.code;
        case ZB_RAMP: return drGetRampColorCode(v[1]);
        default: return drGetNearestColorCode(v + 1);
    }
}

// Whether edge i of a polygon is drawn as an edge.
inline bool zbiEdgeFlag(const ZbItem& it, const std::uint8_t* manyFlags, int i) {
    return it.n <= 32 ? ((it.flags >> i) & 1u) != 0 : manyFlags[i] != 0;
}

// An edge walker: it steps along one edge from its upper to its lower
// vertex through every crossing of a pixel-centre line, and on to the next
// edge in its direction, until it reaches the bottom vertex. M is the
// number of values it carries (depth, colour channels, texture): a polygon
// of tiny triangles spends most of its time here, and a fixed count lets
// the compiler keep the values in registers.
template <int M>
struct ZbWalker {
    const ZbItem* item;
    const ZbVertex* vtx;
    const double* vals;  // the item's values, M - 1 a vertex
    const std::uint8_t* manyFlags;  // its edge flags when it has more than 32 vertices
    int n;
    int dir;             // +1 towards the next vertex, -1 the previous
    int at, to;          // the edge's start and end vertices
    int bottom;
    bool done;
    bool flagged;
    // Where it stands.
    double x, y;
    double v[M];
    // The edge.
    double x1, y1;
    bool hasX, hasY;
    double sx;                       // +1 or -1, the direction of x
    // The x-crossings end where sx * xc passes xLimit, the y-crossings where
    // yc falls below yLimit; an edge without crossings of a kind has a limit
    // that no crossing passes.
    double xLimit, yLimit;
    double xc, yAtXc, xStepY;        // next x-crossing, y there, y per step
    double yc, xAtYc, yStepX;        // next y-crossing, x there, x per step (down)
    double vx[M], dvx[M];            // values at the x-crossing and per step
    double vy[M], dvy[M];            // values at the y-crossing and per step
    double dux, duy, dvxTex, dvyTex; // u and v per pixel, for the image's footprint

    void vertexValues(int i, double* out) const {
        out[0] = vtx[i].z;
        for (int k = 1; k < M; ++k) out[k] = vals[static_cast<std::size_t>(i) * (M - 1) + (k - 1)];
    }

    void zbiInitEdge(int from) {
        at = from;
        to = from + dir;
        if (to < 0) to += n;
        if (to >= n) to -= n;
        flagged = zbiEdgeFlag(*item, manyFlags, dir > 0 ? at : to);
        const ZbVertex& a = vtx[at];
        const ZbVertex& e = vtx[to];
        x = a.x;
        y = a.y;
        vertexValues(at, v);
        x1 = e.x;
        y1 = e.y;
        double ve[M];
        vertexValues(to, ve);
        const double dx = e.x - a.x, dy = e.y - a.y;
        hasX = std::fabs(dx) > 1e-7;
        hasY = std::fabs(dy) > 1e-7;
        sx = dx >= 0.0 ? 1.0 : -1.0;
        dux = duy = dvxTex = dvyTex = 0.0;
        xc = yc = 0.0;
        xLimit = -std::numeric_limits<double>::infinity();
        yLimit = std::numeric_limits<double>::infinity();
        if (hasX) {
            xLimit = sx > 0.0 ? x1 + 1e-7 : -(x1 - 1e-7);
            const double inv = 1.0 / dx;
            xc = std::trunc(a.x) + 0.5;
            if (sx > 0.0 ? xc <= a.x : xc >= a.x) xc += sx;
            const double dydx = dy * inv;
            yAtXc = a.y + (xc - a.x) * dydx;
            xStepY = dydx * sx;
            for (int k = 0; k < M; ++k) {
                const double slope = (ve[k] - v[k]) * inv;
                vx[k] = v[k] + (xc - a.x) * slope;
                dvx[k] = slope * sx;
            }
            if constexpr (M == 12) {
                dux = (ve[4] - v[4]) * inv;
                dvxTex = (ve[5] - v[5]) * inv;
            }
        }
        if (hasY) {
            yLimit = y1 - 1e-7;
            const double inv = 1.0 / dy;
            yc = std::trunc(a.y) + 0.5;
            if (yc >= a.y) yc -= 1.0;
            const double dxdy = dx * inv;
            xAtYc = a.x + (yc - a.y) * dxdy;
            yStepX = dxdy;
            for (int k = 0; k < M; ++k) {
                const double slope = (ve[k] - v[k]) * inv;
                vy[k] = v[k] + (yc - a.y) * slope;
                dvy[k] = slope;
            }
            if constexpr (M == 12) {
                duy = (ve[4] - v[4]) * inv;
                dvyTex = (ve[5] - v[5]) * inv;
            }
        }
    }

    void init(const ZbItem& it, const ZbVertex* vertices, const double* values, const std::uint8_t* many, int top,
              int bottomVertex, int d) {
        item = &it;
        manyFlags = many;
        vtx = vertices;
        vals = values;
        n = it.n;
        dir = d;
        bottom = bottomVertex;
        done = false;
        zbiInitEdge(top);
        if (at == bottom) done = true;
    }

    // The kind of the next step: 0 the end vertex, 1 the x-crossing, 2 the
    // y-crossing; and the y it lands on.
    int next(double* landing) const {
        const bool xOk = !(sx * xc > xLimit);
        const bool yOk = !(yc < yLimit);
        int kind;
        if (!xOk && !yOk) {
            kind = 0;
        } else if (!yOk) {
            kind = 1;
        } else if (!xOk) {
            kind = 2;
        } else if (yAtXc > yc + 1e-7) {
            kind = 1;
        } else if (yc > yAtXc + 1e-7) {
            kind = 2;
        } else {
            // The crossings meet at a pixel corner: the end vertex still
            // beyond the x-crossing takes the x step first.
            kind = (sx > 0.0 ? x1 > xc : x1 < xc) ? 1 : 2;
        }
        *landing = kind == 0 ? y1 : kind == 1 ? yAtXc : yc;
        return kind;
    }

    // Takes the step; at the bottom vertex the walker is done.
    void zbiStepEdge(int kind) {
        if (kind == 1) {
            x = xc;
            y = yAtXc;
            for (int k = 0; k < M; ++k) {
                v[k] = vx[k];
                vx[k] += dvx[k];
            }
            xc += sx;
            yAtXc += xStepY;
        } else if (kind == 2) {
            x = xAtYc;
            y = yc;
            for (int k = 0; k < M; ++k) {
                v[k] = vy[k];
                vy[k] -= dvy[k];
            }
            yc -= 1.0;
            xAtYc -= yStepX;
        } else {
            const int end = to;
            if (end == bottom) {
                x = x1;
                y = y1;
                vertexValues(end, v);
                done = true;
            } else {
                zbiInitEdge(end);
            }
        }
    }
};

// The walker's pixel where it stands.
template <int M>
void zbiWalkerPixel(const ZbBand& b, const ZbWalker<M>& w) {
    const int px = zbiCell(w.x), py = zbiCell(w.y);
    if (py < 0) return;
    if (!zbiTest(b, px, py, zbiDepth(w.v[0]))) return;
    if (!zbiOwned(b, py)) return;
    std::uint32_t code;
    if (w.item->edges && w.flagged)
        code = w.item->edgeCode;
    else
        code = zbiFaceCode(*w.item, w.v, w.hasX ? w.dux : w.duy, w.hasX ? w.dvxTex : w.dvyTex, w.item->inBackground);
    zbiSetColour(px, py, code);
}

// Where a walker stood on a row at the column it tracks, with its values.
template <int M>
struct ZbTrack {
    int column;
    double x;
    double v[M];
};

// The span of row r between the walkers' tracked pixels, with the outline
// marks on the row below.
template <int M>
void zbiSpan(const ZbBand& b, const ZbItem& it, int r, const ZbTrack<M>& left, const ZbTrack<M>& right) {
    const int c0 = zbiCell(left.column + 1.5);
    const double end = right.column - 0.25;
    if (!(c0 < end)) return;
    double v[M], dv[M];
    const double width = right.x - left.x;
    const double inv = width > 1e-12 ? 1.0 / width : 0.0;
    for (int k = 0; k < M; ++k) {
        dv[k] = (right.v[k] - left.v[k]) * inv;
        v[k] = left.v[k] + (c0 + 0.5 - left.x) * dv[k];
    }
    const bool owned = zbiOwned(b, r);
    const bool marks = it.edges && r - 1 >= b.lo && r - 1 <= b.hi;
    const bool outlines = it.edges;
    // 0 nothing yet, 1 the last pixel passed, 2 it was hidden.
    int last = 0;
    double du = 0.0, dvv = 0.0;
    if constexpr (M == 12) {
        du = dv[4];
        dvv = dv[5];
    }
    for (int c = c0; c < end; ++c) {
        const bool passed = zbiTest(b, c, r, zbiDepth(v[0]));
        if (passed) {
            if (outlines && last == 2) {
                // Coming out of the shadow of a nearer polygon: the outline
                // goes on the row below, the span's own pixel keeps its colour.
                if (marks) zbiSetColour(c, r - 1, it.edgeCode);
            } else if (owned) {
                zbiSetColour(c, r, zbiFaceCode(it, v, du, dvv, it.inBackground));
            }
            last = 1;
        } else {
            if (outlines && last == 1 && marks && c >= 0 && c <= zb.width) zbiSetColour(c, r - 1, it.edgeCode);
            last = 2;
        }
        for (int k = 0; k < M; ++k) v[k] += dv[k];
    }
}

template <int M>
void zbiFillItemWith(const ZbBand& b, const ZbItem& it) {
    const ZbRecords& r = zb.parts[it.part];
    const ZbVertex* vtx = &r.vertices[it.first];
    const double* vals = it.values == ~0u ? nullptr : &r.values[it.values];
    const std::uint8_t* many = it.n > 32 ? &r.manyFlags[it.flags] : nullptr;
    const int n = it.n;
    int top = 0, bottom = 0;
    for (int i = 1; i < n; ++i) {
        if (vtx[i].y > vtx[top].y) top = i;
        if (vtx[i].y < vtx[bottom].y) bottom = i;
    }
    const int highest = b.above >= 0 ? b.above : b.hi;
    const int rowTop = zbiCell(vtx[top].y);
    const int rowBottom = zbiCell(vtx[bottom].y);
    ZbWalker<M> a, c;
    a.init(it, vtx, vals, many, top, bottom, -1);
    c.init(it, vtx, vals, many, top, bottom, +1);
    // Which walker runs on the left: the turn at the top vertex.
    const ZbVertex& t = vtx[top];
    const int before = top == 0 ? n - 1 : top - 1;
    const ZbVertex& p = vtx[before];
    const ZbVertex& q = vtx[top == n - 1 ? 0 : top + 1];
    const double cross = (p.x - t.x) * (q.y - t.y) - (p.y - t.y) * (q.x - t.x);
    ZbWalker<M>& left = cross > 0.0 ? a : c;
    ZbWalker<M>& right = cross > 0.0 ? c : a;
    // The top pixel.
    {
        const int px = zbiCell(t.x), py = rowTop;
        double v[M];
        a.vertexValues(top, v);
        if (py >= 0 && zbiTest(b, px, py, zbiDepth(v[0])) && zbiOwned(b, py)) {
            const bool edge = it.edges && (zbiEdgeFlag(it, many, top) || zbiEdgeFlag(it, many, before));
            zbiSetColour(px, py, edge ? it.edgeCode : zbiFaceCode(it, v, 0.0, 0.0, it.inBackground));
        }
    }
    // One walker's steps down to row r, with the pixel it tracks there:
    // the rightmost for the left walker, the leftmost for the right one.
    // Only a row with a span wants the tracked pixels: of a small
    // triangle's few rows, the top and bottom ones have none.
    const auto walk = [&b](ZbWalker<M>& w, ZbTrack<M>& track, int r, bool relevant, bool tracked, bool isLeft) {
        while (!w.done) {
            double landing;
            const int kind = w.next(&landing);
            // Off this row: the next step belongs to a lower one.
            if (landing < r) break;
            w.zbiStepEdge(kind);
            if (relevant) zbiWalkerPixel(b, w);
            if (!tracked) continue;
            const int col = zbiCell(w.x);
            const bool better = isLeft ? col > track.column : col < track.column;
            if (better) {
                track.column = col;
                track.x = w.x;
                for (int k = 0; k < M; ++k) track.v[k] = w.v[k];
            }
        }
        return w.done;
    };
    bool finished = left.done || right.done;
    for (int row = rowTop; !finished; --row) {
        if (row < b.lo) break;
        const bool relevant = row <= highest;
        const bool spanned = relevant && row < rowTop && row > rowBottom;
        ZbTrack<M> tl{}, tr{};
        tl.column = std::numeric_limits<int>::min();
        tr.column = std::numeric_limits<int>::max();
        if (walk(left, tl, row, relevant, spanned, true)) finished = true;
        if (walk(right, tr, row, relevant, spanned, false)) finished = true;
        if (spanned && tl.column != std::numeric_limits<int>::min() && tr.column != std::numeric_limits<int>::max())
            zbiSpan<M>(b, it, row, tl, tr);
        if (row <= rowBottom) break;
    }
}

void zbiFillItem(const ZbBand& b, const ZbItem& it) {
    switch (zbiValueCount(it)) {
        case 1: zbiFillItemWith<1>(b, it); break;
        case 2: zbiFillItemWith<2>(b, it); break;
        case 4: zbiFillItemWith<4>(b, it); break;
        default: zbiFillItemWith<12>(b, it); break;
    }
}

void zbiDrawItemLine(const ZbBand& b, const ZbItem& it) {
    const ZbRecords& r = zb.parts[it.part];
    const ZbVertex& e0 = r.vertices[it.first];
    const ZbVertex& e1 = r.vertices[it.first + 1];
    const int m = zbiValueCount(it);
    ZbValues v0, v1;
    v0[0] = e0.z;
    v1[0] = e1.z;
    const double* vals = it.values == ~0u ? nullptr : &r.values[it.values];
    for (int k = 1; k < m; ++k) {
        v0[k] = vals[k - 1];
        v1[k] = vals[(m - 1) + (k - 1)];
    }
    const double dx = e1.x - e0.x, dy = e1.y - e0.y;
    const double steps = std::max(std::fabs(dx), std::fabs(dy));
    const long long n = static_cast<long long>(steps);
    const double inv = n > 0 ? 1.0 / static_cast<double>(n) : 0.0;
    // Only the points that can land in the band's rows are visited.
    const double lowRow = b.lo, highRow = (b.above >= 0 ? b.above : b.hi) + 1.0;
    long long i0 = 0, i1 = n;
    if (n > 0 && std::fabs(dy) > 0.0) {
        const double sy = dy * inv;
        double ta = (lowRow - e0.y) / sy, tb = (highRow - e0.y) / sy;
        if (ta > tb) std::swap(ta, tb);
        i0 = std::max<long long>(0, static_cast<long long>(std::floor(ta)) - 1);
        i1 = std::min<long long>(n, static_cast<long long>(std::ceil(tb)) + 1);
    }
    ZbValues v;
    for (long long i = i0; i <= i1; ++i) {
        const double f = static_cast<double>(i) * inv;
        const double x = e0.x + dx * f, y = e0.y + dy * f;
        const int px = zbiCell(x), py = zbiCell(y);
        if (py < 0 || px < 0 || px > zb.width) continue;
        for (int k = 0; k < m; ++k) v[k] = v0[k] + (v1[k] - v0[k]) * f;
        if (!zbiTest(b, px, py, zbiDepth(v[0])) || !zbiOwned(b, py)) continue;
        zbiSetColour(px, py, zbiFaceCode(it, v, 0.0, 0.0, false));
    }
}

// Rows [from, to) to where they go; the guard row only to a sink.
void zbiDrawRows(int from, int to) {
    const int rows = zb.height;
    for (int y = from; y < to && y <= rows; ++y) {
        const std::uint32_t* row = &zb.colour[static_cast<std::size_t>(y) * zb.stride];
        if (zbOutput) {
            if (zbOutput->row) zbOutput->row(y, row);
        } else if (y < rows) {
            drDrawPaletteIndexRow(y, row);
        }
    }
}

}  // namespace

void zbSetOutput(const ZbOutput* output) { zbOutput = output; }

bool zbBufferHeld() { return zb.held; }

int zbRecordedCount() {
    std::size_t count = 0;
    for (std::size_t p = 0; p < zb.partsInUse; ++p) count += zb.parts[p].items.size();
    return static_cast<int>(count);
}

void zbReleaseBuffer() { zbiRelease(); }

int zbInitBuffer() {
    // Rows of a picture given up before its flush go without being drawn:
    // every picture starts from cleared rows.
    zbiFinish();
    int w = 0, h = 0;
    zbiCanvasSize(&w, &h);
    if (w <= 0 || h <= 0) return 0;
    zb.width = w;
    zb.height = h;
    zb.stride = static_cast<std::size_t>(w) + 1;
    double bg[3] = {1.0, 1.0, 1.0};
    drGetBackgroundColor(&bg[0], &bg[1], &bg[2]);
    zb.background = drGetNearestColorCode(bg);
    zb.black = zbiRgbCode(0.0, 0.0, 0.0);
    zb.white = zbiRgbCode(1.0, 1.0, 1.0);
    try {
        // Rows for the canvas's own height, the guard row and column
        // included, all of them or none. They are cleared by the flush,
        // each band its own rows on its own thread.
        const std::size_t cells = zb.stride * (static_cast<std::size_t>(h) + 1);
        if (zb.depth.size() < cells) zb.depth.resize(cells);
        if (zb.colour.size() < cells) zb.colour.resize(cells);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("zbInitBuffer");
        zbiRelease();
        return 1;
    } catch (const std::length_error&) {
        gnOutOfMemory("zbInitBuffer");
        zbiRelease();
        return 1;
    }
    zb.held = true;
    return 0;
}

int zbSetFillStyle(int style) {
    if (style < 0 || style > 2) return 1;
    zbFacesInBackground = style == 1;
    zbEdgesDrawn = style == 1 || style == 2;
    return 0;
}

namespace {

// A polygon into a share of the records; false only when memory ran out
// (the share is then marked failed). Reads the buffer's size and the fill
// style, nothing else of the buffer: shares can be recorded on workers.
bool zbiRecordPolygon(ZbRecords& r, std::size_t part, int n, const ShadeVertex* vertices, const ShadeColor* colors,
                      const int* edgeFlags, const Mpoint2* texture, const Mpoint3* factors, const Mpoint3* offsets,
                      const ZbMaterial* material) {
    if (n < 3 || n > 65535 || !vertices || !colors) return true;
    for (int i = 0; i < n; ++i)
        if (!zbiWithinReach(vertices[i].x, vertices[i].y) || !std::isfinite(vertices[i].z)) return true;
    const double W = zb.width, H = zb.height;
    double low = vertices[0].y, high = vertices[0].y;
    for (int i = 1; i < n; ++i) {
        low = std::min(low, vertices[i].y);
        high = std::max(high, vertices[i].y);
    }
    const int rowLow = std::max(0, zbiCell(low * H));
    const int rowHigh = std::min(zb.height, high * H < 0.0 ? -1 : zbiCell(high * H));
    if (high * H < 0.0 || rowLow > zb.height || rowHigh < rowLow) return true;
    ZbItem it{};
    it.n = static_cast<std::uint16_t>(n);
    const void* image = material ? material->image : nullptr;
    it.edges = zbEdgesDrawn;
    it.inBackground = zbFacesInBackground;
    it.textured = image && texture && sdHooks.textureColor && drGetRenderPaletteType() != 0 ? 1 : 0;
    double smallChannels[16][3];
    ZbVector<double> bigChannels;
    double(*channels)[3] = smallChannels;
    if (n > 16) {
        try {
            bigChannels.resize(static_cast<std::size_t>(n) * 3);
        } catch (const std::bad_alloc&) {
            r.failed = true;
            return false;
        }
        channels = reinterpret_cast<double(*)[3]>(bigChannels.data());
    }
    zbiColourKind(it, n, colors, channels);
    it.edgeCode = zbiEdgeCode(colors, material);
    const int m = zbiValueCount(it);
    if (!zbiMakeRoom(r, n, m - 1, it.textured)) return false;
    it.first = static_cast<std::uint32_t>(r.vertices.size());
    it.values = m > 1 ? static_cast<std::uint32_t>(r.values.size()) : ~0u;
    if (n > 32) {
        it.flags = static_cast<std::uint32_t>(r.manyFlags.size());
        for (int i = 0; i < n; ++i) r.manyFlags.push_back(edgeFlags && edgeFlags[i] != 0 ? 1 : 0);
    } else if (edgeFlags) {
        for (int i = 0; i < n; ++i)
            if (edgeFlags[i] != 0) it.flags |= 1u << i;
    }
    if (it.textured) {
        it.image = static_cast<std::uint32_t>(r.images.size());
        r.images.push_back(image);
    }
    for (int i = 0; i < n; ++i) {
        r.vertices.push_back(ZbVertex{vertices[i].x * W, vertices[i].y * H, vertices[i].z * zbDepthScale});
        if (m == 1) continue;
        if (it.colourKind == ZB_RAMP) {
            r.values.push_back(channels[i][0]);
        } else {
            const double* c = it.colourKind == ZB_CONSTANT ? channels[0] : channels[i];
            r.values.insert(r.values.end(), {c[0], c[1], c[2]});
        }
        if (it.colourKind == ZB_RAMP && m == 12) r.values.insert(r.values.end(), {0.0, 0.0});
        if (m == 12) {
            const Mpoint3 f = factors ? factors[i] : Mpoint3{1.0, 1.0, 1.0};
            const Mpoint3 o = offsets ? offsets[i] : Mpoint3{0.0, 0.0, 0.0};
            r.values.insert(r.values.end(), {texture[i].x, texture[i].y, f.x, f.y, f.z, o.x, o.y, o.z});
        }
    }
    if (it.textured) r.anyTextured = true;
    it.part = static_cast<std::uint16_t>(part);
    zbiAddItem(r, it, rowLow, rowHigh);
    return true;
}

// The most shares an item can name.
constexpr std::size_t kMaxParts = 65535;

}  // namespace

void zbFillPolygon(int n, const ShadeVertex* vertices, const ShadeColor* colors, const int* edgeFlags,
                   const Mpoint2* texture, const Mpoint3* factors, const Mpoint3* offsets, const ZbMaterial* material) {
    if (!zb.held) return;
    if (!zbiRecordPolygon(zb.current(), zb.partsInUse - 1, n, vertices, colors, edgeFlags, texture, factors, offsets, material))
        zbiRecordingFailed();
}

bool zbSharesOnWorkers() { return !drIsPaletteDisplay(); }

int zbBeginShares(int count) {
    zb.shareCount = 0;
    if (!zb.held || count <= 0) return 0;
    // The shares follow what was recorded; an empty current share is the
    // first of them.
    const std::size_t base = zb.current().items.empty() ? zb.partsInUse - 1 : zb.partsInUse;
    const std::size_t needed = base + static_cast<std::size_t>(count) + 1;
    try {
        if (needed > kMaxParts) throw std::bad_alloc();
        if (zb.parts.size() < needed) zb.parts.resize(needed);
    } catch (const std::bad_alloc&) {
        zbiRecordingFailed();
        return 1;
    } catch (const std::length_error&) {
        zbiRecordingFailed();
        return 1;
    }
    for (std::size_t p = base; p < needed; ++p) zb.parts[p].clear();
    zb.shareBase = base;
    zb.shareCount = count;
    return 0;
}

void zbRecordPolygonInShare(int share, int n, const ShadeVertex* vertices, const ShadeColor* colors,
                            const int* edgeFlags, const Mpoint2* texture, const Mpoint3* factors,
                            const Mpoint3* offsets, const ZbMaterial* material) {
    if (!zb.held || share < 0 || share >= zb.shareCount) return;
    const std::size_t part = zb.shareBase + static_cast<std::size_t>(share);
    ZbRecords& r = zb.parts[part];
    if (r.failed) return;
    zbiRecordPolygon(r, part, n, vertices, colors, edgeFlags, texture, factors, offsets, material);
}

int zbEndShares() {
    if (!zb.held) return zb.failed ? 1 : 0;
    if (zb.shareCount <= 0) return 0;
    const std::size_t end = zb.shareBase + static_cast<std::size_t>(zb.shareCount);
    zb.shareCount = 0;
    for (std::size_t p = zb.shareBase; p < end; ++p)
        if (zb.parts[p].failed) {
            zbiRecordingFailed();
            return 1;
        }
    // The calls after the shares record into the slot beyond them.
    zb.partsInUse = end + 1;
    return 0;
}

void zbDrawLine(const ShadeVertex* ends, const ShadeColor* colors) {
    if (!zb.held || !ends || !colors) return;
    for (int i = 0; i < 2; ++i)
        if (!zbiWithinReach(ends[i].x, ends[i].y) || !std::isfinite(ends[i].z)) return;
    const double W = zb.width, H = zb.height;
    ZbVertex e[2];
    for (int i = 0; i < 2; ++i)
        e[i] = ZbVertex{std::floor(ends[i].x * W + 0.5), std::floor(ends[i].y * H + 0.5),
                        std::floor(ends[i].z * zbDepthScale + 0.5)};
    const int rowLow = static_cast<int>(std::max(0.0, std::min(e[0].y, e[1].y)));
    const int rowHigh = static_cast<int>(std::min<double>(zb.height, std::max(e[0].y, e[1].y)));
    if (std::max(e[0].y, e[1].y) < 0.0 || rowLow > zb.height || rowHigh < rowLow) return;
    ZbItem it{};
    it.n = 0;
    double channels[2][3];
    zbiColourKind(it, 2, colors, channels);
    const int m = zbiValueCount(it);
    ZbRecords& r = zb.current();
    if (!zbiMakeRoom(r, 2, m - 1, false)) {
        zbiRecordingFailed();
        return;
    }
    it.first = static_cast<std::uint32_t>(r.vertices.size());
    it.values = m > 1 ? static_cast<std::uint32_t>(r.values.size()) : ~0u;
    for (int i = 0; i < 2; ++i) {
        r.vertices.push_back(e[i]);
        if (it.colourKind == ZB_RAMP) r.values.push_back(channels[i][0]);
        if (it.colourKind == ZB_RGB) r.values.insert(r.values.end(), {channels[i][0], channels[i][1], channels[i][2]});
    }
    it.part = static_cast<std::uint16_t>(zb.partsInUse - 1);
    zbiAddItem(r, it, rowLow, rowHigh);
}

int zbFlushBuffer() {
    if (!zb.held) {
        const bool failed = zb.failed;
        zbiFinish();
        return failed ? 1 : 0;
    }
    const int rows = zb.height + 1;
    const int bands = (rows + zbBandRows - 1) / zbBandRows;
    // The recorded items of each band, in the order they were recorded:
    // each share counts and then places its own items on every core, at
    // the places the counts before it leave.
    ZbVector<std::size_t> start;
    ZbVector<const ZbItem*>& order = zb.order;
    bool anyTextured = false;
    const std::size_t parts = zb.partsInUse;
    const std::size_t bandCount = static_cast<std::size_t>(bands);
    try {
        // Share p's items in band k (p * bands + k), as the recording counted them.
        ZbVector<std::size_t> counts(parts * bandCount, 0);
        for (std::size_t p = 0; p < parts; ++p) {
            const ZbRecords& r = zb.parts[p];
            anyTextured = anyTextured || r.anyTextured;
            if (r.bandCounts.size() == bandCount)
                std::copy(r.bandCounts.begin(), r.bandCounts.end(), counts.begin() + static_cast<std::ptrdiff_t>(p * bandCount));
        }
        const auto eachShare = [&](const auto& body) {
            gnRunParallel(
                static_cast<int>(parts), 1, std::max(1, gnThreadCount()),
                [&](int, int begin, int end) {
                    for (int p = begin; p < end; ++p) body(static_cast<std::size_t>(p));
                    return true;
                },
                [](double) { return true; });
        };
        // The counts become the places: band by band, share by share.
        start.assign(bandCount + 1, 0);
        std::size_t at = 0;
        for (std::size_t k = 0; k < bandCount; ++k) {
            start[k] = at;
            for (std::size_t p = 0; p < parts; ++p) {
                const std::size_t n = counts[p * bandCount + k];
                counts[p * bandCount + k] = at;
                at += n;
            }
        }
        start[bandCount] = at;
        if (order.size() < at) order.resize(at);
        eachShare([&](std::size_t p) {
            std::size_t* place = &counts[p * bandCount];
            const ZbRecords& r = zb.parts[p];
            const std::size_t count = r.items.size();
            for (std::size_t i = 0; i < count; ++i) {
                const ZbItem* it = &r.items[i];
                const std::uint32_t first = r.bands[2 * i], last = r.bands[2 * i + 1];
                for (std::uint32_t k = first; k <= last; ++k) order[place[k]++] = it;
            }
        });
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("zbFlushBuffer");
        zbiRelease();
        return 1;
    }
    // The image's colours come through a hook that may not be safe on
    // several threads, and a palette display's nearest colour asks the
    // system: such pictures are rasterised on this thread.
    const int workers = anyTextured || drIsPaletteDisplay() ? 1 : std::max(1, gnThreadCount());
    const std::size_t stride = zb.stride;
    // Each worker's private row above its band, made beforehand so that no
    // band can fail once rows have gone to the canvas.
    ZbVector<std::int16_t> aboveRows;
    std::vector<char> bandDone;
    try {
        aboveRows.resize(static_cast<std::size_t>(workers) * stride);
        bandDone.assign(bandCount, 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("zbFlushBuffer");
        zbiRelease();
        return 1;
    }
    // A band's rows are its own once it is done: this thread draws them,
    // bottom band first, while the bands above it are still rasterised.
    int drawn = 0;
    const auto drawReady = [&](int begin, int end) {
        for (int k = begin; k < end; ++k) bandDone[static_cast<std::size_t>(k)] = 1;
        for (; drawn < bands && bandDone[static_cast<std::size_t>(drawn)]; ++drawn)
            zbiDrawRows(drawn * zbBandRows, (drawn + 1) * zbBandRows);
    };
    const GnParallelResult result = gnRunParallel(
        bands, 1, workers,
        [&](int worker, int begin, int end) {
            const std::span<std::int16_t> above(&aboveRows[static_cast<std::size_t>(worker) * stride], stride);
            for (int k = begin; k < end; ++k) {
                ZbBand b;
                b.lo = k * zbBandRows;
                b.hi = std::min(zb.height, b.lo + zbBandRows - 1);
                b.above = b.hi < zb.height ? b.hi + 1 : -1;
                std::fill(above.begin(), above.end(), zbEmptyDepth);
                const std::size_t rowsStart = static_cast<std::size_t>(b.lo) * stride;
                const std::size_t rowsEnd = static_cast<std::size_t>(b.hi + 1) * stride;
                std::fill(zb.depth.begin() + static_cast<std::ptrdiff_t>(rowsStart),
                          zb.depth.begin() + static_cast<std::ptrdiff_t>(rowsEnd), zbEmptyDepth);
                std::fill(zb.colour.begin() + static_cast<std::ptrdiff_t>(rowsStart),
                          zb.colour.begin() + static_cast<std::ptrdiff_t>(rowsEnd), zb.background);
                b.aboveDepth = above.data();
                for (std::size_t i = start[static_cast<std::size_t>(k)]; i < start[static_cast<std::size_t>(k) + 1]; ++i) {
                    const ZbItem& it = *order[i];
                    if (it.n == 0)
                        zbiDrawItemLine(b, it);
                    else
                        zbiFillItem(b, it);
                }
            }
            return true;
        },
        [](double) { return !gnCheckAbort(); }, drawReady);
    if (result == GnParallelResult::stopped) {
        zbiFinish();
        return 1;
    }
    if (result != GnParallelResult::done) {
        gnOutOfMemory("zbFlushBuffer");
        zbiRelease();
        return 1;
    }
    zbiFinish();
    return 0;
}
