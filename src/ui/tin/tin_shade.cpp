#include "ui/tin/tin_shade.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "data/display/vector_options.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "foundation/chain_streams.h"
#include "foundation/messages.h"
#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "foundation/trial_vector.h"
#include "foundation/trilist.h"
#include "foundation/transform.h"
#include "render/backends/zbuffer.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"
#include "render/render_hooks.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "render/style/draw_calls.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"

namespace {

// The stop key is read every this many triangles: a poll asks the window
// system, and a million of them would cost more than the shading.
constexpr int kPollEvery = 1024;

int tniColorIndex(const Tin* tin) { return tin->material ? tin->material->color : tinDisplay.triangles.color; }

bool tniTrianglesShown() { return tinDisplay.triangles.display != 0; }

// The plane of three view-space points.
void tniPlane(const double* p1, const double* p2, const double* p3, double* a, double* b, double* c, double* d) {
    const double x1 = p1[0], y1 = p1[1], z1 = p1[2];
    const double x2 = p2[0], y2 = p2[1], z2 = p2[2];
    const double x3 = p3[0], y3 = p3[1], z3 = p3[2];
    *a = -((z2 - z3) * y1 + (z3 - z1) * y2 + (z1 - z2) * y3);
    *b = -((x2 - x3) * z1 + (x3 - x1) * z2 + (x1 - x2) * z3);
    *c = -((y2 - y3) * x1 + (y3 - y1) * x2 + (y1 - y2) * x3);
    *d = -*a * x1 - *b * y1 - *c * z1;
}

Mpoint3 tniUnit(double a, double b, double c) {
    const double l = std::sqrt(a * a + b * b + c * c);
    if (!(l > 0.0)) return Mpoint3{0.0, 0.0, 0.0};
    return Mpoint3{a / l, b / l, c / l};
}

// One TIN's working tables: its vertices numbered in list order (in their
// scratch word), their view and screen positions, its triangles in list
// order with their corners' numbers and unit face normals, and, for smooth
// shading, the triangles around each vertex.
struct TinShadeTables {
    UtLargeTrialVector<TinVertex*> vertices;
    UtLargeTrialVector<double> view;  // three per vertex
    UtLargeTrialVector<ShadeVertex> screen;
    // Scan-line pictures: where each vertex lies against the canvas (0 a
    // number on it, else the kTin... bits of the sides it lies beyond),
    // and, on it, its place there as the back end takes it.
    UtLargeTrialVector<unsigned char> offCanvas;
    UtLargeTrialVector<HsPlacedVertex> placed;
    UtLargeTrialVector<TinTriangle*> triangles;
    // Three per triangle, its corners' numbers read once; the first is -1
    // for a triangle with a corner that is not among the vertices.
    UtLargeTrialVector<int> corners;
    // Lit: whether every two faces round a vertex are well within 60
    // degrees of each other, so that each of them takes its light from all.
    UtLargeTrialVector<unsigned char> evenVertex;
    UtLargeTrialVector<Mpoint3> normals;
    UtLargeTrialVector<int> aroundStart;  // triangles of vertex v: around[aroundStart[v] .. aroundStart[v + 1])
    UtLargeTrialVector<int> around;
    UtLargeTrialVector<int> aroundFill;  // while around is filled: where each vertex's next triangle goes
    UtLargeTrialVector<ShadeColor> flatColours;  // unlit: each vertex's colour, or the one colour
    // Lit: each vertex's colour and intensity from all the faces round it,
    // once worked out.
    struct LitCorner {
        ShadeColor colour;
        double intensity;
        bool known;
    };
    mutable UtLargeTrialVector<LitCorner> litCorners;
    void clear() {
        vertices.clear();
        view.clear();
        screen.clear();
        offCanvas.clear();
        placed.clear();
        triangles.clear();
        corners.clear();
        evenVertex.clear();
        normals.clear();
        aroundStart.clear();
        around.clear();
        aroundFill.clear();
        flatColours.clear();
        litCorners.clear();
    }
};

// The tables keep their room from one TIN and one picture to the next: a
// million triangles' tables are a hundred megabytes of fresh pages, which
// the kernel would zero (and, for large pages, may first have to gather)
// every time. Memory that runs out gives the room back.
TinShadeTables& tniTables() {
    static TinShadeTables tables;
    return tables;
}

// A vertex's place against the canvas, as fractions of it: beyond each
// side, or not a number.
constexpr unsigned char kTinLeftOfCanvas = 1, kTinRightOfCanvas = 2, kTinBelowCanvas = 4, kTinAboveCanvas = 8,
                        kTinNotANumber = 16;
constexpr unsigned char kTinBeyondASide = kTinLeftOfCanvas | kTinRightOfCanvas | kTinBelowCanvas | kTinAboveCanvas;

bool tniCornersKnown(const TinTriangle* t, int vertexCount) {
    for (const TinVertex* v : t->corners)
        if (!v || v->redrawMark < 0 || v->redrawMark >= vertexCount) return false;
    return true;
}

const int* tniCorners(const TinShadeTables& s, std::size_t triangle) { return &s.corners[3 * triangle]; }

// Work over items [0, count) that writes each item's own entries only,
// in chunks whose bounds depend on the count alone.
constexpr int kItemsPerChunk = 16384;

template <class F>
void tniOnEveryCore(int count, F work) {
    if (count <= 0) return;
    if (count <= kItemsPerChunk) {
        work(0, count);
        return;
    }
    gnRunParallel(
        count, kItemsPerChunk, std::max(1, gnThreadCount()),
        [&](int, int begin, int end) {
            work(begin, end);
            return true;
        },
        [](double) { return true; });
}

bool tniBuildIncidence(TinShadeTables& s) {
    const std::size_t nv = s.vertices.size();
    s.aroundStart.assign(nv + 1, 0);
    for (std::size_t i = 0; i < s.triangles.size(); ++i) {
        const int* c = tniCorners(s, i);
        if (c[0] >= 0)
            for (int k = 0; k < 3; ++k) ++s.aroundStart[static_cast<std::size_t>(c[k]) + 1];
    }
    for (std::size_t i = 1; i <= nv; ++i) s.aroundStart[i] += s.aroundStart[i - 1];
    s.around.resize(static_cast<std::size_t>(s.aroundStart[nv]));
    s.aroundFill.assign(s.aroundStart.begin(), s.aroundStart.end() - 1);
    for (std::size_t i = 0; i < s.triangles.size(); ++i) {
        const int* c = tniCorners(s, i);
        if (c[0] < 0) continue;
        for (int k = 0; k < 3; ++k)
            s.around[static_cast<std::size_t>(s.aroundFill[static_cast<std::size_t>(c[k])]++)] = static_cast<int>(i);
    }
    return true;
}

// A corner's colour and intensity from the sum of the face normals that
// light it.
TinShadeTables::LitCorner tniLightUnit(const SdShadePass& pass, const TinShadeTables& s, int v, const Mpoint3& n,
                                       int colorIndex) {
    const double f = -(n.x * pass.light[0] + n.y * pass.light[1] + n.z * pass.light[2]);
    const double cosine = -std::fabs(f);
    const ShadeColor colour = fringeOptions.displayFringes != 0
                                  ? sdiValueColor(cosine, s.vertices[static_cast<std::size_t>(v)]->value, false)
                                  : sdiIndexColor(cosine, colorIndex);
    return TinShadeTables::LitCorner{colour, std::clamp(f, 0.0, 1.0), true};
}

TinShadeTables::LitCorner tniLight(const SdShadePass& pass, const TinShadeTables& s, int v, double nx, double ny,
                                   double nz, int colorIndex) {
    return tniLightUnit(pass, s, v, tniUnit(nx, ny, nz), colorIndex);
}

// The sum of the normals of the faces round vertex v within 60 degrees of
// face `own`, in the order of the faces round it; false in *everyFace when
// a face was left out.
void tniLightingSum(const TinShadeTables& s, int v, const Mpoint3& own, double* sum, bool* everyFace) {
    double nx = 0.0, ny = 0.0, nz = 0.0;
    bool every = true;
    for (int i = s.aroundStart[static_cast<std::size_t>(v)]; i < s.aroundStart[static_cast<std::size_t>(v) + 1]; ++i) {
        const Mpoint3& n = s.normals[static_cast<std::size_t>(s.around[static_cast<std::size_t>(i)])];
        if (n.x * own.x + n.y * own.y + n.z * own.z > 0.5) {
            nx += n.x;
            ny += n.y;
            nz += n.z;
        } else {
            every = false;
        }
    }
    sum[0] = nx;
    sum[1] = ny;
    sum[2] = nz;
    *everyFace = every;
}

// Colours and intensities of a triangle's three corners. Unlit, a corner's
// colour is its vertex's own, taken from the table made once a TIN.
void sdiTinTriangleColors(const SdShadePass& pass, const TinShadeTables& s, std::size_t index, int colorIndex,
                          ShadeColor* colours, double* intensities) {
    const int* corner = tniCorners(s, index);
    const bool fringes = fringeOptions.displayFringes != 0;
    if (!sdSmoothLighting) {
        for (int k = 0; k < 3; ++k) {
            intensities[k] = 1.0;
            colours[k] = s.flatColours[fringes ? static_cast<std::size_t>(corner[k]) : 0];
        }
        return;
    }
    if (colorIndex == 1) colorIndex = 4;
    const Mpoint3& own = s.normals[index];
    for (int k = 0; k < 3; ++k) {
        const int v = corner[k];
        TinShadeTables::LitCorner& lit = s.litCorners[static_cast<std::size_t>(v)];
        // Round an even vertex every face lights the corner: the vertex's
        // light, once worked out, is the corner's without the sum again.
        if (lit.known && s.evenVertex[static_cast<std::size_t>(v)]) {
            intensities[k] = lit.intensity;
            colours[k] = lit.colour;
            continue;
        }
        double sum[3];
        bool everyFace = true;
        tniLightingSum(s, v, own, sum, &everyFace);
        // A corner lit by every face round its vertex (a smooth surface's
        // usual case) has the vertex's light, the same sum in the same
        // order: it is worked out once a vertex.
        if (everyFace && lit.known) {
            intensities[k] = lit.intensity;
            colours[k] = lit.colour;
            continue;
        }
        const TinShadeTables::LitCorner light = tniLight(pass, s, v, sum[0], sum[1], sum[2], colorIndex);
        intensities[k] = light.intensity;
        colours[k] = light.colour;
        if (everyFace) lit = light;
    }
}

// The same once every vertex's light from all its faces is in the table
// (tniMarkAndLightVertices): nothing is written, so workers may share it.
void tniLitTriangleColors(const SdShadePass& pass, const TinShadeTables& s, std::size_t index, int colorIndex,
                          ShadeColor* colours, double* intensities) {
    if (colorIndex == 1) colorIndex = 4;
    const int* corner = tniCorners(s, index);
    const Mpoint3& own = s.normals[index];
    for (int k = 0; k < 3; ++k) {
        const int v = corner[k];
        const TinShadeTables::LitCorner& all = s.litCorners[static_cast<std::size_t>(v)];
        TinShadeTables::LitCorner light = all;
        if (!s.evenVertex[static_cast<std::size_t>(v)]) {
            double sum[3];
            bool everyFace = true;
            tniLightingSum(s, v, own, sum, &everyFace);
            if (!everyFace) light = tniLight(pass, s, v, sum[0], sum[1], sum[2], colorIndex);
        }
        intensities[k] = light.intensity;
        colours[k] = light.colour;
    }
}

// A vertex is even when every face round it lies within 29.99 degrees of
// their mean direction: any two are then within 59.98 degrees, their
// normals' product above 0.5 by far more than rounding could take away, so
// that each face round it is lit by all of them. With `light`, every
// vertex's light from all the faces round it goes in the table too: the
// sum of their normals, taken in the order a corner lit by all of them
// takes it, is the mean's, so the faces are read once for both.
void tniMarkAndLightVertices(const SdShadePass& pass, TinShadeTables& s, int colorIndex, bool light, int begin,
                             int end) {
    if (colorIndex == 1) colorIndex = 4;
    for (std::size_t v = static_cast<std::size_t>(begin); v < static_cast<std::size_t>(end); ++v) {
        const int from = s.aroundStart[v], to = s.aroundStart[v + 1];
        double sx = 0.0, sy = 0.0, sz = 0.0;
        for (int i = from; i < to; ++i) {
            const Mpoint3& n = s.normals[static_cast<std::size_t>(s.around[static_cast<std::size_t>(i)])];
            sx += n.x;
            sy += n.y;
            sz += n.z;
        }
        const Mpoint3 mean = tniUnit(sx, sy, sz);
        bool even = from < to;
        for (int i = from; i < to && even; ++i) {
            const Mpoint3& n = s.normals[static_cast<std::size_t>(s.around[static_cast<std::size_t>(i)])];
            even = n.x * mean.x + n.y * mean.y + n.z * mean.z > 0.8661;
        }
        s.evenVertex[v] = even ? 1 : 0;
        // The mean's direction is the sum's: the unit normal is made once.
        if (light) s.litCorners[v] = tniLightUnit(pass, s, static_cast<int>(v), mean, colorIndex);
    }
}

// A triangle's corner colours and the light intensities stored with them.
void tniTriangleLight(const SdShadePass& pass, const TinShadeTables& s, std::size_t i, int colorIndex,
                      bool vertexLights, ShadeColor* colours, double* intensities) {
    if (vertexLights)
        tniLitTriangleColors(pass, s, i, colorIndex, colours, intensities);
    else
        sdiTinTriangleColors(pass, s, i, colorIndex, colours, intensities);
    if (pass.mode == 4)
        for (int k = 0; k < 3; ++k) intensities[k] = pass.ambient + (1.0 - pass.ambient) * intensities[k];
}

// One triangle of the TIN to the pass's back end; false when the store
// failed.
bool tniShadeTriangle(SdShadePass& pass, const TinShadeTables& s, std::size_t i, int colorIndex, const void* image,
                      bool vertexLights = false) {
    const TinTriangle* t = s.triangles[i];
    ShadeColor colours[3];
    double intensities[3];
    tniTriangleLight(pass, s, i, colorIndex, vertexLights, colours, intensities);
    ShadeVertex screen[3];
    Mpoint2 texture[3] = {};
    for (int k = 0; k < 3; ++k) {
        screen[k] = s.screen[static_cast<std::size_t>(tniCorners(s, i)[k])];
        if (image && sdHooks.textureCoordinates)
            sdHooks.textureCoordinates(image, t->corners[k]->x, t->corners[k]->y, &texture[k].x, &texture[k].y);
    }
    return sdiStoreTriangle(pass, screen, colours, intensities, texture, image, 0);
}

// A vertex's place as a fraction of the canvas (y from the bottom), as
// sdiStoreTriangle places a corner.
ClipVertex tniUnitPlace(const SdShadePass& pass, const ShadeVertex& screen) {
    return ClipVertex{screen.x / pass.width, 1.0 - screen.y / pass.height, screen.z, 1.0};
}

// A scan-line triangle without an image whose corners all lie on the
// canvas goes to the back end as sdiStoreTriangle would send it, from the
// vertices' places in pixels worked out once a vertex instead of once a
// corner (or, when the output is told of every polygon, their places on
// the canvas); any other goes through sdiStoreTriangle.
bool tniStoreScanLineTriangle(SdShadePass& pass, const TinShadeTables& s, std::size_t i, int colorIndex,
                              bool vertexLights, bool placed) {
    const int* corner = tniCorners(s, i);
    const auto at = [](int v) { return static_cast<std::size_t>(v); };
    const unsigned char a = s.offCanvas[at(corner[0])], b = s.offCanvas[at(corner[1])], c = s.offCanvas[at(corner[2])];
    if ((a | b | c) != 0) {
        // Wholly beyond one side of the canvas, or with a corner that is
        // not a number, the triangle shows nothing: the clipping would
        // leave none of it. An oblique view of a large TIN has a quarter
        // of its triangles so.
        if (((a | b | c) & kTinNotANumber) != 0 || (a & b & c & kTinBeyondASide) != 0) return true;
        return tniShadeTriangle(pass, s, i, colorIndex, nullptr, vertexLights);
    }
    ShadeColor colours[3];
    double intensities[3];
    tniTriangleLight(pass, s, i, colorIndex, vertexLights, colours, intensities);
    if (placed)
        return hsStorePlacedTriangle(pass.hsShare, s.placed[at(corner[0])], s.placed[at(corner[1])],
                                     s.placed[at(corner[2])], colours);
    ClipVertex inside[3];
    for (int k = 0; k < 3; ++k) {
        inside[k] = tniUnitPlace(pass, s.screen[at(corner[k])]);
        inside[k].w = intensities[k];
    }
    if (pass.hsShare >= 0) return hsStorePolygonInShare(pass.hsShare, 3, inside, colours);
    return hsStorePolygon(3, inside, nullptr, colours, nullptr, intensities);
}

// The z-buffered picture may take every core: the triangles are shaded in
// chunks on the workers, each into a share of the buffer's records, and
// the shares join the picture in the triangles' order, so that it is the
// picture of one thread. A draped image's hooks and a palette display's
// colours stay on this thread.
constexpr int kTrianglesPerShare = 8192;

bool tniShadeTrianglesOnEveryCore(SdShadePass& pass, const TinShadeTables& s, int colorIndex,
                                  const void* image) {
    const int count = static_cast<int>(s.triangles.size());
    const int shareCount = (count + kTrianglesPerShare - 1) / kTrianglesPerShare;
    if (zbBeginShares(shareCount) != 0) return false;
    const int workers = image || !zbSharesOnWorkers() ? 1 : std::max(1, gnThreadCount());
    const GnParallelResult result = gnRunParallel(
        count, kTrianglesPerShare, workers,
        [&](int, int begin, int end) {
            SdShadePass local = pass;
            local.zbShare = begin / kTrianglesPerShare;
            for (int i = begin; i < end; ++i)
                if (tniCorners(s, static_cast<std::size_t>(i))[0] >= 0)
                    tniShadeTriangle(local, s, static_cast<std::size_t>(i), colorIndex, image);
            return true;
        },
        [](double) { return !gnCheckAbort(); });
    if (zbEndShares() != 0) return false;
    if (result == GnParallelResult::stopped) pass.stopped = true;
    return true;
}

// Lit colours come through the colour ramp, the palette and the value
// range, which only read settings on their way to the drawing layer; a
// missing range hook (noted in a shared list) or a recorder standing in for
// the drawing layer keeps them on this thread.
bool tniColoursOnWorkers() {
    if (fringeOptions.displayFringes != 0 && !rdObjectHooks.valueRange) return false;
    return !rdDrawRecorder || (!rdDrawRecorder->rampColor && !rdDrawRecorder->paletteColor);
}

// The scan-line pictures likewise: each chunk of triangles stores its
// polygons into a share of the back end's tables, and the shares join them
// in the triangles' order. False when the store failed.
bool tniStoreTrianglesOnEveryCore(SdShadePass& pass, const TinShadeTables& s, int colorIndex) {
    const int count = static_cast<int>(s.triangles.size());
    // Lit, every vertex's light is in the table already.
    const bool lit = sdSmoothLighting;
    const bool placed = !hsTellsOfEveryPolygon();
    const GnParallelResult result = gnRunParallel(
        count, kTrianglesPerShare, std::max(1, gnThreadCount()),
        [&](int, int begin, int end) {
            SdShadePass local = pass;
            local.hsShare = begin / kTrianglesPerShare;
            for (int i = begin; i < end; ++i)
                if (tniCorners(s, static_cast<std::size_t>(i))[0] >= 0 &&
                    !tniStoreScanLineTriangle(local, s, static_cast<std::size_t>(i), colorIndex, lit, placed))
                    return false;
            return true;
        },
        [](double) { return !gnCheckAbort(); });
    if (!hsEndShares()) return false;
    if (result == GnParallelResult::stopped) pass.stopped = true;
    return true;
}

bool tniShadeTin(SdShadePass& pass, Tin* tin) {
    TinShadeTables& s = tniTables();
    s.clear();
    const bool smooth = sdSmoothLighting;
    const bool fringes = fringeOptions.displayFringes != 0;
    const bool scanLine = pass.mode == 2 || pass.mode == 4;
    // Unlit and fringed, a vertex's colour is its value's alone.
    const bool flatByValue = !smooth && fringes;
    // A vertex's places and a triangle's corner numbers are their own, so
    // the tables are the same whoever works them out.
    const auto placeVertex = [&](std::size_t i, const TinVertex* v) {
        if (smooth) sdiViewPoint(pass, v->x, v->y, v->z, &s.view[3 * i]);
        const ShadeVertex screen = sdiScreenPoint(pass, v->x, v->y, v->z);
        s.screen[i] = screen;
        if (scanLine) {
            const ClipVertex u = tniUnitPlace(pass, screen);
            const unsigned char where =
                !(std::isfinite(screen.x) && std::isfinite(screen.y) && std::isfinite(screen.z))
                    ? kTinNotANumber
                    : static_cast<unsigned char>((u.x < 0.0 ? kTinLeftOfCanvas : 0) | (u.x > 1.0 ? kTinRightOfCanvas : 0) |
                                                 (u.y < 0.0 ? kTinBelowCanvas : 0) | (u.y > 1.0 ? kTinAboveCanvas : 0));
            s.offCanvas[i] = where;
            if (where == 0) s.placed[i] = hsPlaceVertex(u);
        }
    };
    const auto findCorners = [&](std::size_t i, const TinTriangle* t, int vertexCount) {
        int* c = &s.corners[3 * i];
        if (tniCornersKnown(t, vertexCount)) {
            for (int k = 0; k < 3; ++k) c[k] = t->corners[k]->redrawMark;
        } else {
            c[0] = c[1] = c[2] = -1;
        }
    };
    // Lit, a face's unit normal from its corners' view places.
    const auto faceNormal = [&](std::size_t i) {
        const int* corner = tniCorners(s, i);
        if (corner[0] < 0) return;
        double a, b, c, d;
        tniPlane(&s.view[3 * static_cast<std::size_t>(corner[0])], &s.view[3 * static_cast<std::size_t>(corner[1])],
                 &s.view[3 * static_cast<std::size_t>(corner[2])], &a, &b, &c, &d);
        s.normals[i] = tniUnit(a, b, c);
    };
    const auto sizeVertexTables = [&](std::size_t n) {
        s.screen.resize(n);
        if (scanLine) {
            s.offCanvas.resize(n);
            s.placed.resize(n);
        }
        if (smooth) s.view.resize(3 * n);
        if (flatByValue) s.flatColours.resize(n);
    };
    // On one worker the records are read once: each vertex is placed and
    // each triangle's corners found as the walks reach them. A second pass
    // would fetch every record from memory again, as the lists are far
    // larger than the caches.
    const bool oneWorker = gnThreadCount() <= 1;
    try {
        const std::size_t listedVertices = static_cast<std::size_t>(std::max(0, tin->vertices.count));
        s.vertices.reserve(listedVertices);
        if (oneWorker) sizeVertexTables(listedVertices);
        for (TinVertex* v = tin->vertices.first; v; v = v->next) {
            gmFetchAheadAlongList(v);
            const std::size_t i = s.vertices.size();
            v->redrawMark = static_cast<int>(i);
            s.vertices.push_back(v);
            if (oneWorker) {
                if (i >= s.screen.size()) sizeVertexTables(i + 1);
                placeVertex(i, v);
                if (flatByValue) s.flatColours[i] = sdiValueColor(-1.0, v->value, false);
            }
        }
        const int walkedVertices = static_cast<int>(s.vertices.size());
        const std::size_t listedTriangles = static_cast<std::size_t>(std::max(0, tin->triangles.count));
        s.triangles.reserve(listedTriangles);
        const auto sizeTriangleTables = [&](std::size_t n) {
            s.corners.resize(3 * n);
            if (smooth) s.normals.resize(n);
        };
        if (oneWorker) sizeTriangleTables(listedTriangles);
        for (TinTriangle* t = tin->triangles.first; t; t = t->next) {
            gmFetchAheadAlongList(t);
            const std::size_t i = s.triangles.size();
            s.triangles.push_back(t);
            if (oneWorker) {
                if (3 * i >= s.corners.size()) sizeTriangleTables(i + 1);
                findCorners(i, t, walkedVertices);
                // Every vertex is placed by now.
                if (smooth) faceNormal(i);
            }
        }
        s.corners.resize(3 * s.triangles.size());
        sizeVertexTables(s.vertices.size());
        // Lit, each corner takes its light from the faces around it;
        // unlit, the faces' planes are not wanted.
        if (smooth) {
            s.normals.resize(s.triangles.size());
            s.litCorners.assign(s.vertices.size(), TinShadeTables::LitCorner{{0.0, 0.0, 0.0}, 0.0, false});
            s.evenVertex.resize(s.vertices.size());
        } else {
            s.flatColours.resize(fringes ? std::max<std::size_t>(s.vertices.size(), 1) : 1);
        }
    } catch (const std::bad_alloc&) {
        s = TinShadeTables();
        gnOutOfMemory("sdiShadeSurfaces");
        return false;
    }
    const int nv = static_cast<int>(s.vertices.size());
    const int nt = static_cast<int>(s.triangles.size());
    // On every core the corner numbers and places are worked out in fixed
    // chunks, each item written by one worker alone. The corners' reads
    // wait on memory all over the vertex records, which many cores wait on
    // together. One run does both, chunk c taking triangles and vertices
    // of its range: each run waits for its slowest worker.
    if (!oneWorker)
        tniOnEveryCore(std::max(nt, nv), [&](int begin, int end) {
            for (int i = begin; i < std::min(end, nt); ++i)
                findCorners(static_cast<std::size_t>(i), s.triangles[static_cast<std::size_t>(i)], nv);
            for (int i = begin; i < std::min(end, nv); ++i)
                placeVertex(static_cast<std::size_t>(i), s.vertices[static_cast<std::size_t>(i)]);
        });
    const int colorIndex = tniColorIndex(tin);
    if (smooth) {
        // On one worker the walk made them.
        if (!oneWorker)
            tniOnEveryCore(nt, [&](int begin, int end) {
                for (int i = begin; i < end; ++i) faceNormal(static_cast<std::size_t>(i));
            });
        try {
            tniBuildIncidence(s);
        } catch (const std::bad_alloc&) {
            s = TinShadeTables();
            gnOutOfMemory("sdiShadeSurfaces");
            return false;
        }
        // Where colours may be worked out on the workers, every vertex's
        // light from all its faces is taken in the same run: a corner lit
        // by all of them reads it, on one thread or on many.
        const bool vertexLights = tniColoursOnWorkers();
        tniOnEveryCore(nv, [&](int begin, int end) {
            tniMarkAndLightVertices(pass, s, colorIndex, vertexLights, begin, end);
        });
        if (gnCheckAbort()) {
            pass.stopped = true;
            return true;
        }
    } else if (fringes) {
        // On one worker the walk took them already.
        if (!oneWorker)
            for (int i = 0; i < nv; ++i)
                s.flatColours[static_cast<std::size_t>(i)] =
                    sdiValueColor(-1.0, s.vertices[static_cast<std::size_t>(i)]->value, false);
    } else {
        s.flatColours[0] = sdiIndexColor(-1.0, colorIndex);
    }
    const void* image = sdHooks.drapedImage ? sdHooks.drapedImage(3, tin) : nullptr;
    if (pass.mode == 1) image = nullptr;
    // Lit, the corners' light is worked out once a vertex as the triangles
    // come: one thread.
    if (pass.mode == 3 && pass.zbShare < 0 && !smooth) return tniShadeTrianglesOnEveryCore(pass, s, colorIndex, image);
    // Undraped, the scan-line stores may run on every core too: unlit, a
    // triangle's colours are table entries; lit, its corners' light is read
    // from the vertices' or worked out on the worker.
    // On one thread the shares would only add their join.
    if ((pass.mode == 2 || pass.mode == 4) && (!smooth || tniColoursOnWorkers()) && !image && pass.hsShare < 0 &&
        gnThreadCount() > 1 &&
        hsBeginShares((static_cast<int>(s.triangles.size()) + kTrianglesPerShare - 1) / kTrianglesPerShare) == 0)
        return tniStoreTrianglesOnEveryCore(pass, s, colorIndex);
    const bool placed = !hsTellsOfEveryPolygon();
    for (std::size_t i = 0; i < s.triangles.size(); ++i) {
        if (i % kPollEvery == kPollEvery - 1 && gnCheckAbort()) {
            pass.stopped = true;
            return true;
        }
        if (tniCorners(s, i)[0] < 0) continue;
        if (scanLine && !image ? !tniStoreScanLineTriangle(pass, s, i, colorIndex, false, placed)
                               : !tniShadeTriangle(pass, s, i, colorIndex, image))
            return false;
    }
    return true;
}

void tniCountTins(long long* count, bool* plain) {
    if (!tniTrianglesShown()) return;
    for (const Tin* t = tnFirstTin; t; t = t->next) {
        if (!t->visible || t->triangles.count <= 0) continue;
        *count += t->triangles.count;
        *plain = false;
    }
}

bool tniShadeTins(SdShadePass* pass) {
    if (!tniTrianglesShown()) return true;
    for (Tin* t = tnFirstTin; t; t = t->next) {
        if (!t->visible || !t->triangles.first) continue;
        if (pass->stopped) break;
        if (!tniShadeTin(*pass, t)) return false;
    }
    return true;
}

// The TINs' arrow lists that the pictures show.
template <class F>
void tniEachVectorList(F f) {
    if (!tinDisplay.displayVectors) return;
    for (Tin* t = tnFirstTin; t; t = t->next) {
        if (!t->visible || !t->vertices.vectorDataSets.active) continue;
        TriList* list = tinVectorTriList(t);
        if (list && !f(list)) return;
    }
}

void tniCountVectors(long long* count, bool* plain) {
    tniEachVectorList([&](TriList* list) {
        *count += list->ntris;
        if (list->ntris > 0) *plain = false;
        return true;
    });
}

bool tniShadeVectors(SdShadePass* pass) {
    bool ok = true;
    tniEachVectorList([&](TriList* list) {
        ok = sdiShadeTriList(*pass, list, tinDisplay.vectorColor, true, vectorOptions.varyColorWithMagnitude ? 1 : 0,
                             nullptr, 0.0, true);
        return ok;
    });
    return ok;
}

void tniTinLines(SdHiddenLinePass* pass) {
    if (!tniTrianglesShown()) return;
    const bool fringes = fringeOptions.displayFringes != 0;
    for (Tin* tin = tnFirstTin; tin && !pass->failed; tin = tin->next) {
        if (!tin->visible) continue;
        const int colour = sdiHiddenLineColour(*pass, tniColorIndex(tin), fringes);
        for (const TinTriangle* t = tin->triangles.first; t && !pass->failed; t = t->next) {
            if (!t->corners[0] || !t->corners[1] || !t->corners[2]) continue;
            ShadeVertex screen[3];
            sdiProjectTinTriangle(pass->view, t, screen);
            sdiStoreHiddenLineTriangle(*pass, screen, 7, colour);
        }
    }
}

void tniVectorLines(SdHiddenLinePass* pass) {
    const int colour =
        sdiHiddenLineVectorColour(*pass, tinDisplay.vectorColor, vectorOptions.varyColorWithMagnitude != 0);
    tniEachVectorList([&](TriList* list) {
        sdiStoreHiddenLinePolygons(*pass, list, colour, 0.0);
        return !pass->failed;
    });
}

}  // namespace

void sdiTrianglePlane(const SdShadePass& pass, const TinTriangle* t, double* a, double* b, double* c, double* d) {
    double p[3][3];
    for (int k = 0; k < 3; ++k) sdiViewPoint(pass, t->corners[k]->x, t->corners[k]->y, t->corners[k]->z, p[k]);
    tniPlane(p[0], p[1], p[2], a, b, c, d);
}

void sdiProjectTinTriangle(const SdShadePass& pass, const TinTriangle* t, ShadeVertex* out) {
    for (int k = 0; k < 3; ++k) out[k] = sdiScreenPoint(pass, t->corners[k]->x, t->corners[k]->y, t->corners[k]->z);
}

namespace {

// Every shown TIN as one node of the tracer's scene with its triangles,
// the node taking the TIN's material (the material itself is left as it is).
int tniConvertTinsForRayTracer() {
    if (!tniTrianglesShown()) return 0;
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    for (Tin* t = tnFirstTin; t; t = t->next) {
        if (!t->visible) continue;
        RtNodeAttributes attributes;
        if (t->material) {
            attributes.name = t->material->name;
            attributes.colorIndex = t->material->color;
            attributes.opacity = t->material->opacity;
        }
        // The map image draped on this TIN textures the node; the
        // material's own texture is not touched.
        const void* image = sdHooks.drapedImage ? sdHooks.drapedImage(3, t) : nullptr;
        if (image && !sdHooks.textureCoordinates) image = nullptr;
        attributes.textureMaps = static_cast<const TexMap*>(image);
        const int node = vxStoreNode(t->name, 0, &attributes, nullptr, identity, image ? 1 : 0);
        if (node < 0) return 1;
        const TinTriangle* next = t->triangles.first;
        const int converted = vxConvertTinTriangle(
            t->triangles.count,
            [&next, image](double c[9], double uv[6]) {
                if (!next) return false;
                for (int k = 0; k < 3; ++k) {
                    TinVertex* v = next->corners[k];
                    c[3 * k] = v->x;
                    c[3 * k + 1] = v->y;
                    c[3 * k + 2] = v->z;
                    if (image) {
                        sdHooks.textureCoordinates(image, v->x, v->y, &v->u, &v->v);
                        uv[2 * k] = v->u;
                        uv[2 * k + 1] = v->v;
                    }
                }
                next = next->next;
                return true;
            },
            node, identity);
        if (converted != 0) return 1;
    }
    return 0;
}

// The first TIN's arrows, when it has them and vectors are shown.
int tniConvertVectorsForRayTracer() {
    Tin* t = tnFirstTin;
    if (!tinDisplay.displayVectors || !t || !t->vertices.vectorDataSets.active) return 0;
    TriList* list = tinVectorTriList(t);
    if (!list) return 0;
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    RtNodeAttributes attributes;
    attributes.name = "TIN_Vectors_material";
    attributes.colorIndex = tinDisplay.vectorColor;
    attributes.opacity = 1.0;
    const int node = vxStoreNode("TIN_Vectors", 0, &attributes, nullptr, identity, 0);
    if (node < 0) return 1;
    return vxConvertTriangles(list, node, identity) != 0 ? 1 : 0;
}

}  // namespace

void tnConnectShading() {
    rtConvertGroups[RT_GROUP_TIN_VECTORS] = tniConvertVectorsForRayTracer;
    rtConvertGroups[RT_GROUP_TINS] = tniConvertTinsForRayTracer;
    SdSceneGroupEntry& tins = sdSceneGroups[SD_GROUP_TINS];
    tins.count = tniCountTins;
    tins.shade = tniShadeTins;
    tins.hiddenLines = tniTinLines;
    SdSceneGroupEntry& vectors = sdSceneGroups[SD_GROUP_TIN_VECTORS];
    vectors.count = tniCountVectors;
    vectors.shade = tniShadeVectors;
    vectors.hiddenLines = tniVectorLines;
}
