// The DXF drawing as triangle and segment lists, one pair per palette
// colour, for the ray tracer and the overlays. Every point and element goes through one
// checked append, so no builder writes past what its list holds and a
// failed growth abandons the whole build.
#include <cmath>
#include <cstdlib>
#include <array>
#include <cstring>
#include <vector>

#include "data/mesh/tetrageom.h"
#include "data/map/dxf/dxf.h"
#include "data/map/dxf/dxf_geometry.h"
#include "data/map/dxf/dxf_internal.h"
#include "data/map/dxf/dxf_trilists.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

// State of one build: the caller's two arrays of lists, how much room each list's buffers have,
// and a failure flag that is never reset, so one failed append stops the rest. It does not own the
// lists.
struct Build {
    TriList** surfaces;
    TriList** segments;
    // The first index is 0 for surfaces and 1 for segments, the second is the colour. A capacity
    // of 0 means that nothing has been allocated through the checked append yet.
    int pointCap[2][20] = {};
    int elementCap[2][20] = {};
    bool failed = false;
    // Kept by room(). The two capacity pointers point into the arrays above, so they are good only
    // as long as this object lives.
    TriList* lastList = nullptr;
    int* lastPoints = nullptr;
    int* lastElements = nullptr;
    DxTextStrokes textStrokes = nullptr;
};

// Set only while dxBuildTrilists runs addLists, and then points at a local of that function. The
// helpers below dereference it unchecked, and only one build can run at a time.
Build* build = nullptr;

// Finds the list by comparing pointers, so it must be one of the lists of the current build. The
// null for a stranger must not reach dxiCheckTrilistSize, which dereferences it.
int* pointCapOf(TriList* list) {
    for (int c = 0; c < 20; ++c) {
        if (build->surfaces[c] == list) return &build->pointCap[0][c];
        if (build->segments[c] == list) return &build->pointCap[1][c];
    }
    return nullptr;
}
int* elementCapOf(TriList* list) {
    for (int c = 0; c < 20; ++c) {
        if (build->surfaces[c] == list) return &build->elementCap[0][c];
        if (build->segments[c] == list) return &build->elementCap[1][c];
    }
    return nullptr;
}

}  // namespace

// Grows the two buffers separately, elements first, and leaves the counts for the caller to raise.
// A capacity changes only after its realloc succeeded, so after a false the old buffers still
// match their counts and can be freed as usual.
bool dxiCheckTrilistSize(TriList* list, int points, int elements, int* pointCap, int* elementCap) {
    if (elements > 0) {
        // The test is >=, so growth comes one slot early. Adding single elements, the first
        // capacity is 10; at ntris 9 the sum 9 + 1 reaches it and 9 * 1.2 + 1 = 11.8 is cut to 11;
        // at ntris 10 the next is 13.
        if (*elementCap == 0 || list->ntris + elements >= *elementCap) {
            const bool first = *elementCap == 0;
            const long long want = first ? 10LL * elements : static_cast<long long>(list->ntris * 1.2 + elements);
            // Tested in 64 bits before the cast, so that the capacity always fits an int.
            if (want > (1LL << 28)) {
                gnOutOfMemory(first ? "dxiCheckTrilistSize 1" : "dxiCheckTrilistSize 2");
                return false;
            }
            void* p = std::realloc(list->tris, sizeof(TriListTriangle) * static_cast<std::size_t>(want));
            if (!p) {
                gnOutOfMemory(first ? "dxiCheckTrilistSize 1" : "dxiCheckTrilistSize 2");
                return false;
            }
            list->tris = static_cast<TriListTriangle*>(p);
            *elementCap = static_cast<int>(want);
        }
    }
    if (points > 0) {
        if (*pointCap == 0 || list->nverts + points >= *pointCap) {
            const bool first = *pointCap == 0;
            const long long want = first ? 10LL * points : static_cast<long long>(list->nverts * 1.2 + points);
            if (want > (1LL << 28)) {
                gnOutOfMemory(first ? "dxiCheckTrilistSize 3" : "dxiCheckTrilistSize 4");
                return false;
            }
            void* p = std::realloc(list->verts, sizeof(Mpoint3) * static_cast<std::size_t>(want));
            if (!p) {
                gnOutOfMemory(first ? "dxiCheckTrilistSize 3" : "dxiCheckTrilistSize 4");
                return false;
            }
            list->verts = static_cast<Mpoint3*>(p);
            *pointCap = static_cast<int>(want);
        }
    }
    return true;
}

namespace {

// Must come before every write to a list. It may move the buffers, so the builders hold indices
// across appends, never pointers into verts or tris.
bool room(TriList* list, int points, int elements) {
    if (build->failed) return false;
    // Most appends go to the list of the one before.
    if (list != build->lastList) {
        build->lastList = list;
        build->lastPoints = pointCapOf(list);
        build->lastElements = elementCapOf(list);
    }
    if (!dxiCheckTrilistSize(list, points, elements, build->lastPoints, build->lastElements)) build->failed = true;
    return !build->failed;
}

// Appends a point; its index, or -1 when the build failed.
int addPoint(TriList* list, const double p[3]) {
    if (!room(list, 1, 0)) return -1;
    list->verts[list->nverts] = {p[0], p[1], p[2]};
    return list->nverts++;
}

// The builders here use kind 1 for a triangle and kind 4 for a segment, which has only a and b and
// passes 0 for c.
void addElement(TriList* list, int a, int b, int c, int kind) {
    if (!room(list, 0, 1)) return;
    // The reference is taken after room(), since growth can move the array, and it is good only
    // until the next append.
    TriListTriangle& t = list->tris[list->ntris++];
    // Memory from realloc is uninitialised, so the fields not set below are made zero here.
    std::memset(&t, 0, sizeof t);
    t.vertex[0] = a, t.vertex[1] = b, t.vertex[2] = c;
    t.kind = kind;
}

// Borrowed pointers: the offset and matrix must outlive every use of the place.
struct Place {
    const double* off;
    const double (*m)[4];
};

// The base points, then (with a thickness) their tops, each through the pipeline.
int addOutline(TriList* list, const std::vector<std::array<double, 3>>& pts, const Mtx4x4* axes, const Place& pl,
               double t, const double* extrusion) {
    // With n points, the bases land at start to start + n - 1 and the tops at start + n to start +
    // 2n - 1. The index sums in the builders depend on this order.
    int start = list->nverts;
    for (int pass = 0; pass < (t > 0.0 ? 2 : 1); ++pass)
        for (const auto& q : pts) {
            double p[3] = {q[0], q[1], q[2]};
            // The extrusion is added before placing, so the tops take the same axes and placement
            // as the bases. Without a thickness it is never read and may be null.
            if (pass == 1)
                for (int i = 0; i < 3; ++i) p[i] += t * extrusion[i];
            dxiPlace(p, axes, pl.off, pl.m);
            if (addPoint(list, p) < 0) return -1;
        }
    return start;
}

// Needs n bases followed by n tops, as addOutline lays them. Each side becomes two triangles: with
// s = 0 and n = 4, side 0 gives 1, 0, 4 and 1, 5, 4.
void addWalls(TriList* list, int s, int n, bool closed) {
    for (int i = 0; i + 1 < n; ++i) {
        addElement(list, s + i + 1, s + i, s + n + i, 1);
        addElement(list, s + i + 1, s + n + i + 1, s + n + i, 1);
    }
    // The side from the last point back to the first; for the same outline it is 0, 3, 7 and 0, 4,
    // 7.
    if (closed) {
        addElement(list, s, s + n - 1, s + 2 * n - 1, 1);
        addElement(list, s, s + n, s + 2 * n - 1, 1);
    }
}

template <class R>
void axesOf(const R* r, Mtx4x4 a) {
    dxiGetAxesMatrix(r->xAxis, r->yAxis, r->extrusion, a);
}

// Faces and solids: one triangle, or two when the fourth corner differs from the first.
template <class R>
void addQuad(const R* r, const Mtx4x4* axes, const Place& pl, TriList* surf) {
    const double(*c)[3] = r->corner;
    const bool four = !gmPointsEqual3D(c[3][0], c[3][1], c[3][2], c[0][0], c[0][1], c[0][2]);
    std::vector<std::array<double, 3>> pts;
    for (int i = 0; i < (four ? 4 : 3); ++i) pts.push_back({c[i][0], c[i][1], c[i][2]});
    const int s = addOutline(surf, pts, axes, pl, 0.0, nullptr);
    if (s < 0) return;
    // Both triangles share the edge from the first corner to the third.
    addElement(surf, s, s + 1, s + 2, 1);
    if (four) addElement(surf, s, s + 3, s + 2, 1);
}

void addRing(const std::vector<std::array<double, 3>>& pts, bool closed, const Mtx4x4* axes, double t,
             const double* extrusion, const Place& pl, TriList* surf, TriList* seg) {
    // The thickness picks the list as well as the shape: walls go to the surfaces, bare chords to
    // the segments.
    TriList* list = t > 0.0 ? surf : seg;
    const int n = static_cast<int>(pts.size());
    const int s = addOutline(list, pts, axes, pl, t, extrusion);
    if (s < 0) return;
    if (t > 0.0) {
        addWalls(list, s, n, closed);
    } else {
        for (int i = 0; i + 1 < n; ++i) addElement(list, s + i, s + i + 1, 0, 4);
        if (closed) addElement(list, s + n - 1, s, 0, 4);
    }
}

void addPolyline(const DxfPolyline* p, const Place& pl, TriList* surf, TriList* seg) {
    if (!p->vertices) return;
    if (p->flags & 16) {
        // Held in 64 bits so that the product of the two counts cannot overflow an int.
        const long long M = p->mCount, N = p->nCount;
        std::vector<std::array<double, 3>> pts;
        for (const DxfVertex* v = p->vertices; v && (long long)pts.size() < M * N; v = v->next)
            pts.push_back({v->x, v->y, v->z});
        const int s = addOutline(surf, pts, nullptr, pl, 0.0, nullptr);
        // The grid indices below run up to s + M * N - 1, so a mesh with fewer vertices gets no
        // triangles.
        if (s < 0 || M < 1 || N < 1 || (long long)pts.size() < M * N) return;
        const int m = static_cast<int>(M), n = static_cast<int>(N);
        // Vertex (i, j) is at s + i * n + j. With s = 0 and n = 4, cell (1, 2) gives 6, 7, 11 and
        // 6, 10, 11.
        for (int i = 0; i + 1 < m; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                addElement(surf, s + i * n + j, s + i * n + j + 1, s + (i + 1) * n + j + 1, 1);
                addElement(surf, s + i * n + j, s + (i + 1) * n + j, s + (i + 1) * n + j + 1, 1);
            }
        // Closed in the M direction: the last row is joined to the first. With m = 3 and n = 4, j
        // = 0 gives 8, 9, 1 and 8, 0, 1.
        if (p->flags & 1)
            for (int j = 0; j + 1 < n; ++j) {
                addElement(surf, s + (m - 1) * n + j, s + (m - 1) * n + j + 1, s + j + 1, 1);
                addElement(surf, s + (m - 1) * n + j, s + j, s + j + 1, 1);
            }
        // Closed in the N direction: the last column is joined to the first. With n = 4, i = 0
        // gives 3, 0, 4 and 3, 7, 4.
        if (p->flags & 32)
            for (int i = 0; i + 1 < m; ++i) {
                addElement(surf, s + i * n + n - 1, s + i * n, s + (i + 1) * n, 1);
                addElement(surf, s + i * n + n - 1, s + (i + 2) * n - 1, s + (i + 1) * n, 1);
            }
        return;
    }
    // A 2D polyline's arcs become chords as on the screen.
    const std::vector<std::array<double, 3>> pts = dxiPolylinePoints(p);
    const int k = static_cast<int>(pts.size());
    // These points are placed without axes and go to the segments whatever the thickness.
    if (p->flags & 8) {
        const int s = addOutline(seg, pts, nullptr, pl, 0.0, nullptr);
        if (s < 0) return;
        for (int i = 0; i + 1 < k; ++i) addElement(seg, s + i, s + i + 1, 0, 4);
        // The test on k keeps a single point from being joined to itself.
        if ((p->flags & 1) && k > 1) addElement(seg, s + k - 1, s, 0, 4);
        return;
    }
    Mtx4x4 a;
    axesOf(p, a);
    if (p->thickness > 0.0) {
        const int s = addOutline(surf, pts, &a, pl, p->thickness, p->extrusion);
        if (s < 0) return;
        // Bases and tops are k apart: with s = 0 and k = 3, side 0 gives 0, 3, 4 and 0, 1, 4.
        for (int i = 0; i + 1 < k; ++i) {
            addElement(surf, s + i, s + k + i, s + k + i + 1, 1);
            addElement(surf, s + i, s + i + 1, s + k + i + 1, 1);
        }
        if (p->flags & 1) {
            addElement(surf, s + k - 1, s, s + k, 1);
            addElement(surf, s + k - 1, s + 2 * k - 1, s + k, 1);
        }
    } else {
        const int s = addOutline(seg, pts, &a, pl, 0.0, nullptr);
        if (s < 0) return;
        for (int i = 0; i + 1 < k; ++i) addElement(seg, s + i, s + i + 1, 0, 4);
        if ((p->flags & 1) && k > 1) addElement(seg, s, s + k - 1, 0, 4);
    }
}

void addText(const DxfText* t, const Place& pl, double heightFactor, TriList* seg) {
    // The strokes come already placed, so their points skip dxiPlace. The list belongs to this
    // function, which frees it even when an append fails midway.
    TriList* font = build->textStrokes ? build->textStrokes(t, pl.off, pl.m, heightFactor) : nullptr;
    if (!font) return;
    // The font's indices count from its own first point, so they are shifted: with 40 points
    // already here, a stroke from 0 to 1 becomes 40 to 41.
    const int base = seg->nverts;
    for (int i = 0; i < font->nverts && !build->failed; ++i) {
        const double p[3] = {font->verts[i].x, font->verts[i].y, font->verts[i].z};
        addPoint(seg, p);
    }
    for (int i = 0; i < font->ntris && !build->failed; ++i) {
        const TriListTriangle& f = font->tris[i];
        addElement(seg, base + f.vertex[0], base + f.vertex[1], base + f.vertex[2], f.kind);
    }
    soFreeTriList(&font);
}

// The result is used unchecked as a subscript into the lists, so a colour out of range falls to
// list 0.
int colorIndex(int paletteColor) { return paletteColor >= 0 && paletteColor < 20 ? paletteColor : 0; }

// Declared ahead because addLists and addInsert call each other, one level for each nested block.
void addLists(const DxfLists& l, const Place& pl, double heightFactor, const DxfInsert* insert, int insertLayer);

// Every copy of the insert's block; insertLayer is the insert's own layer
// as drawn, which the block's entities on layer "0" take.
void addInsert(const DxfInsert* ins, const Mtx4x4 outerM, const double* outerOff, double h, int insertLayer) {
    const DxfBlock* b = dxiEnterableBlock(ins);
    if (!b) return;
    InsertTransform outer;
    dxiTopLevelTransform(&outer);
    utMtxCopy4x4(outer.matrix, outerM);
    for (int i = 0; i < 3; ++i) outer.offset[i] = outerOff[i];
    // The block is on the chain just while its contents are added. Nothing returns between push
    // and pop, so a failed build unwinds the chain too.
    dxiInsertChain.push_back(b);
    const int copies = dxiInsertCopies(ins);
    for (int copy = 0; copy < copies && !build->failed; ++copy) {
        InsertTransform t;
        dxiInsertPlacement(ins, b, outer, &t, copy);
        // The place points into t, which lives for this copy alone. Height factors multiply down
        // the nesting: a yScale of 2 inside one of 3 gives texts a factor of 6.
        addLists(b->lists, Place{t.offset, t.matrix}, ins->yScale * h, ins, insertLayer);
    }
    dxiInsertChain.pop_back();
}

// An entity's colour: its own, or inside a block for colour 0 the insert's.
template <class R>
int colorOf(const R* r, const DxfInsert* insert) {
    return colorIndex(insert && r->color == 0 ? insert->paletteColor : r->paletteColor);
}

void addLists(const DxfLists& l, const Place& pl, double h, const DxfInsert* insert, int insertLayer) {
    auto hiddenLayer = [insertLayer](int layer) { return !dxiLayerDrawn(layer, insertLayer); };
    TriList** S = build->surfaces;
    TriList** G = build->segments;
    Mtx4x4 a;
    for (const Dxf3DFace* r = l.faces; r && !build->failed; r = r->next)
        if (!hiddenLayer(r->layer)) addQuad(r, nullptr, pl, S[colorOf(r, insert)]);
    for (const DxfArc* r = l.arcs; r && !build->failed; r = r->next) {
        if (hiddenLayer(r->layer)) continue;
        axesOf(r, a);
        std::vector<std::array<double, 3>> pts;
        // Both ends are included, so 17 points make 16 chords. From 0 to 90 degrees, i = 4 falls
        // at 22.5; the last factor turns degrees into radians.
        for (int i = 0; i <= 16; ++i) {
            const double ang = (r->startAngle + i * (r->endAngle - r->startAngle) / 16.0) * 0.017453293;
            pts.push_back({r->x + r->radius * std::cos(ang), r->y + r->radius * std::sin(ang), r->z});
        }
        const int c = colorOf(r, insert);
        addRing(pts, false, &a, r->thickness, r->extrusion, pl, S[c], G[c]);
    }
    for (const DxfCircle* r = l.circles; r && !build->failed; r = r->next) {
        if (hiddenLayer(r->layer)) continue;
        axesOf(r, a);
        std::vector<std::array<double, 3>> pts;
        // Stops short of 360 degrees, because the closed ring itself joins the last point to the
        // first.
        for (int i = 0; i < 16; ++i) {
            const double ang = i * 22.5 * 0.017453293;
            pts.push_back({r->x + r->radius * std::cos(ang), r->y + r->radius * std::sin(ang), r->z});
        }
        const int c = colorOf(r, insert);
        addRing(pts, true, &a, r->thickness, r->extrusion, pl, S[c], G[c]);
    }
    for (const DxfPolyline* r = l.polylines; r && !build->failed; r = r->next)
        if (!hiddenLayer(r->layer)) addPolyline(r, pl, S[colorOf(r, insert)], G[colorOf(r, insert)]);
    for (const DxfSolid* r = l.solids; r && !build->failed; r = r->next) {
        if (hiddenLayer(r->layer)) continue;
        axesOf(r, a);
        addQuad(r, &a, pl, S[colorOf(r, insert)]);
    }
    for (const DxfTrace* r = l.traces; r && !build->failed; r = r->next) {
        if (hiddenLayer(r->layer)) continue;
        axesOf(r, a);
        std::vector<std::array<double, 3>> pts;
        // A trace is drawn as the closed outline of its corners, as walls or segments, without a
        // filled face.
        for (const auto& q : r->corner) pts.push_back({q[0], q[1], q[2]});
        const int c = colorOf(r, insert);
        addRing(pts, true, &a, r->thickness, r->extrusion, pl, S[c], G[c]);
    }
    for (const DxfLine* r = l.lines; r && !build->failed; r = r->next) {
        if (hiddenLayer(r->layer)) continue;
        const int c = colorOf(r, insert);
        std::vector<std::array<double, 3>> pts = {{r->x1, r->y1, r->z1}, {r->x2, r->y2, r->z2}};
        if (r->thickness > 0.0) {
            const int s = addOutline(S[c], pts, nullptr, pl, r->thickness, r->extrusion);
            if (s < 0) continue;
            // s and s + 1 are the line's ends, s + 2 and s + 3 their tops; the two triangles share
            // the diagonal from s to s + 3.
            addElement(S[c], s, s + 1, s + 3, 1);
            addElement(S[c], s + 3, s + 2, s, 1);
        } else {
            const int s = addOutline(G[c], pts, nullptr, pl, 0.0, nullptr);
            if (s >= 0) addElement(G[c], s, s + 1, 0, 4);
        }
    }
    for (const DxfPoint* r = l.points; r && !build->failed; r = r->next) {
        // A point shows only as a segment from its base to its top, so without a thickness there
        // is nothing to add. Written this way the test also drops a NaN.
        if (hiddenLayer(r->layer) || !(r->thickness > 0.0)) continue;
        const int c = colorOf(r, insert);
        const int s = addOutline(G[c], {{r->x, r->y, r->z}}, nullptr, pl, r->thickness, r->extrusion);
        if (s >= 0) addElement(G[c], s, s + 1, 0, 4);
    }
    for (const DxfText* r = l.texts; r && !build->failed; r = r->next)
        if (!hiddenLayer(r->layer)) addText(r, pl, h, G[colorOf(r, insert)]);
    for (const DxfInsert* r = l.inserts; r && !build->failed; r = r->next)
        if (!hiddenLayer(r->layer)) addInsert(r, pl.m, pl.off, h, dxiEffectiveLayer(r->layer, insertLayer));
}

// Cuts the buffers to their counts, so no append may follow. Empty ones are skipped, since realloc
// to size 0 may free the block and return null. On failure the list keeps its old block for the
// caller to free.
bool shrink(TriList* list, const char* elementsName, const char* pointsName) {
    if (list->ntris > 0) {
        void* p = std::realloc(list->tris, sizeof(TriListTriangle) * list->ntris);
        if (!p) return gnOutOfMemory(elementsName), false;
        list->tris = static_cast<TriListTriangle*>(p);
    }
    if (list->nverts > 0) {
        void* p = std::realloc(list->verts, sizeof(Mpoint3) * list->nverts);
        if (!p) return gnOutOfMemory(pointsName), false;
        list->verts = static_cast<Mpoint3*>(p);
    }
    return true;
}

}  // namespace

// Null entries are skipped, so a set that was only partly made can be passed.
void dxFreeTrilists(TriList* surfaces[20], TriList* segments[20]) {
    for (int c = 0; c < 20; ++c) {
        if (surfaces[c]) soFreeTriList(&surfaces[c]);
        if (segments[c]) soFreeTriList(&segments[c]);
    }
}

int dxBuildTrilists(TriList* surfaces[20], TriList* segments[20], DxTextStrokes textStrokes) {
    // All entries are nulled first, so that a failure halfway through the creation below can free
    // the whole set.
    for (int c = 0; c < 20; ++c) surfaces[c] = segments[c] = nullptr;
    for (int c = 0; c < 20; ++c) {
        surfaces[c] = soInitTriList();
        segments[c] = soInitTriList();
        if (!surfaces[c] || !segments[c]) {
            dxFreeTrilists(surfaces, segments);
            gnOutOfMemory("dxCreateTrilists");
            return -1;
        }
    }
    if (!dxfDrawing) return 0;
    Build b;
    b.surfaces = surfaces;
    b.segments = segments;
    b.textStrokes = textStrokes;
    // From here until it is nulled again, the helpers above work on this object.
    build = &b;
    const double zero[3] = {0.0, 0.0, 0.0};
    // The drawing itself has no insert, so colours are the entities' own, the transform is the
    // identity and the insert layer is -1.
    addLists(*dxfDrawing, Place{zero, dxiIdentity}, 1.0, nullptr, -1);
    build = nullptr;
    dxiInsertChain.clear();
    if (b.failed) {
        dxFreeTrilists(surfaces, segments);
        return -1;
    }
    int total = 0;
    for (int c = 0; c < 20; ++c) {
        if (!shrink(surfaces[c], "dxCreateTrilists 1", "dxCreateTrilists 2") ||
            !shrink(segments[c], "dxCreateTrilists 3", "dxCreateTrilists 4")) {
            dxFreeTrilists(surfaces, segments);
            return -1;
        }
    }
    for (int c = 0; c < 20; ++c) {
        TriList* s = surfaces[c];
        // Only surfaces get normals, computed once their arrays are final; segments just add to
        // the count.
        if (s->ntris > 0) {
            int n = 0;
            Mpoint3* normals = soAveragePartNormals(s->tris, s->verts, s->ntris, s->nverts, &n);
            std::free(s->normals);
            s->normals = normals;
            s->nnormals = n;
            total += s->ntris;
        }
        total += segments[c]->ntris;
    }
    return total;
}
