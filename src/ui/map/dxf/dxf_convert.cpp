// DXF entities made into the program's own objects: feature points and arcs
// of a coverage, or a new TIN. Only the drawing's own lists take part (block
// contents and inserts do not) and the DXF data is left as it was.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/hash.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/dxf/dxf.h"
#include "data/map/dxf/dxf_geometry.h"
#include "ui/map/dxf/dxf_ui.h"
#include "data/map/featureedit/featureedit.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "data/tin/vertex_geometry.h"

namespace {

bool layerShown(int layer) {
    // A record whose layer index lies outside the table has no layer that
    // could hide it.
    if (layer < 0 || layer >= dxfLayerCount || !dxfLayers) return true;
    return dxiLayerDrawn(layer);
}

// A tolerance table over a growing point array, with a parallel array of
// the objects made at each distinct point. Everything is freed with it;
// when it cannot be made, the out-of-memory report names the owner.
template <class Object>
class PointTable {
public:
    PointTable(std::size_t count, const Mpoint3& lo, const Mpoint3& hi, const char* owner) : lo_(lo), hi_(hi) {
        if (count <= 0x7FFFFFF0u) table_ = utHashTableInit(std::max(static_cast<int>(count), 1));
        if (table_)
            values_ = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(table_->capacity)));
        // The table reports its own failure.
        if (count > 0x7FFFFFF0u || (table_ && !values_)) gnOutOfMemory(owner);
    }
    ~PointTable() {
        if (table_) utFreeHashTable(table_);
        std::free(values_);
    }
    PointTable(const PointTable&) = delete;
    PointTable& operator=(const PointTable&) = delete;

    bool ready() const { return table_ && values_; }
    // The index of the point; -1 when the table could not grow.
    int find(double x, double y, double z, bool* isNew) {
        int found = 0;
        const int index = utFindOrAddMpoint3(table_, &values_, x, y, z, hi_.x - lo_.x, hi_.y - lo_.y, hi_.z - lo_.z,
                                             lo_.x, lo_.y, lo_.z, &found);
        if (index < 0) return -1;
        if (static_cast<std::size_t>(index) >= objects_.size())
            objects_.resize(std::max(static_cast<std::size_t>(table_->capacity), static_cast<std::size_t>(index) + 1));
        *isNew = found == 0;
        return index;
    }
    Object*& at(int index) { return objects_[static_cast<std::size_t>(index)]; }

private:
    Mpoint3 lo_, hi_;
    HashTable* table_ = nullptr;
    Mpoint3* values_ = nullptr;
    std::vector<Object*> objects_;
};

void extend(Mpoint3* lo, Mpoint3* hi, bool* first, double x, double y, double z) {
    if (*first) {
        *lo = *hi = Mpoint3{x, y, z};
        *first = false;
        return;
    }
    lo->x = std::min(lo->x, x), lo->y = std::min(lo->y, y), lo->z = std::min(lo->z, z);
    hi->x = std::max(hi->x, x), hi->y = std::max(hi->y, y), hi->z = std::max(hi->z, z);
}

FeaturePoint* newPoint(Coverage* c, char kind, double x, double y, double z) {
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(c, &p, kind);
    p->x = x, p->y = y, p->z = z;
    return p;
}

FeatureArc* newArc(Coverage* c) {
    FeatureArc* arc = nullptr;
    feNewFeatureArc(c, &arc);
    arc->atts.kind = akNone;
    return arc;
}

void linkAndLabel(Coverage* c, FeatureArc* arc) {
    feLinkArcEndToNode(arc->beginNode, arc, 0);
    feLinkArcEndToNode(arc->endNode, arc, 1);
    feUpdateArcMidpoint(c, arc);
}

// A new TIN named by the user, made current, with the empty elevation data
// set every new TIN has; null when the prompt was cancelled.
Tin* newNamedTin() {
    std::uint8_t cancelled = 0;
    tnNewNamedTin(&cancelled);
    if (cancelled || !tnActiveTin) return nullptr;
    return tnActiveTin;
}

TinVertex* newVertex(Tin* tin, double x, double y, double z) {
    TinVertex* v = nullptr;
    vrNewVertex(&tin->vertices, &v);
    if (v) v->x = x, v->y = y, v->z = z;
    return v;
}

}  // namespace

void dxiPointsToFeaturePoints() {
    Coverage* c = currentCoverage;
    if (!dxfDrawing || !c) return;
    for (const DxfPoint* p = dxfDrawing->points; p; p = p->next)
        if (layerShown(p->layer)) newPoint(c, 'p', p->x, p->y, p->z);
}

void dxiLinesToFeatureArcs() {
    Coverage* c = currentCoverage;
    if (!dxfDrawing || !c) return;
    std::vector<const DxfLine*> lines;
    Mpoint3 lo{}, hi{};
    bool first = true;
    for (const DxfLine* l = dxfDrawing->lines; l; l = l->next) {
        if (!layerShown(l->layer)) continue;
        lines.push_back(l);
        extend(&lo, &hi, &first, l->x1, l->y1, l->z1);
        extend(&lo, &hi, &first, l->x2, l->y2, l->z2);
    }
    if (lines.empty()) return;
    PointTable<FeaturePoint> table(lines.size() * 2, lo, hi, "dxiLinesToFeatureArcs");
    if (!table.ready()) return;
    std::vector<int> ends(lines.size() * 2);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const DxfLine* l = lines[k];
        const double at[2][3] = {{l->x1, l->y1, l->z1}, {l->x2, l->y2, l->z2}};
        for (int e = 0; e < 2; ++e) {
            bool isNew = false;
            const int index = table.find(at[e][0], at[e][1], at[e][2], &isNew);
            if (index < 0) return;  // reported by the table; no arc made yet
            if (isNew) table.at(index) = newPoint(c, 'p', at[e][0], at[e][1], at[e][2]);
            ends[2 * k + static_cast<std::size_t>(e)] = index;
        }
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
        FeatureArc* arc = newArc(c);
        FeaturePoint* node[2];
        for (int e = 0; e < 2; ++e) {
            // The node replaces the plain point in the table, so every later
            // line ending here finds it.
            FeaturePoint*& p = table.at(ends[2 * k + static_cast<std::size_t>(e)]);
            if (p->kind != 'n') feConvertPointToNode(c, &p);
            node[e] = p;
        }
        arc->beginNode = node[0];
        arc->endNode = node[1];
        linkAndLabel(c, arc);
    }
    // Joins chains: a node between exactly two arcs becomes a vertex in
    // place, so the next point is taken before the join.
    for (FeaturePoint* p = c->nodes.head; p && p->nodeData;) {
        FeaturePoint* next = p->next;
        const ArcEnd* e = p->nodeData->arcEnds;
        if (e && e->next && !e->next->next) feMergeArcsAtNode(p);
        p = next;
    }
}

void dxiPolylinesToFeatureArcs() {
    Coverage* c = currentCoverage;
    if (!dxfDrawing || !c) return;
    for (const DxfPolyline* pl = dxfDrawing->polylines; pl; pl = pl->next) {
        if (!layerShown(pl->layer)) continue;
        const bool closed = (pl->flags & 1) != 0;
        // A 2D polyline's bulges become the chords the screen draws.
        const std::vector<std::array<double, 3>> pts = dxiPolylinePoints(pl);
        const int count = static_cast<int>(pts.size());
        // An open polyline needs two vertices for its two ends.
        if (count == 0 || (!closed && count == 1)) continue;
        FeatureArc* arc = newArc(c);
        for (int k = 0; k < count; ++k) {
            const std::array<double, 3>& v = pts[static_cast<std::size_t>(k)];
            if (k == 0) {
                arc->endNode = newPoint(c, 'n', v[0], v[1], v[2]);
                if (closed) arc->beginNode = arc->endNode;
            } else if (!closed && k == count - 1) {
                arc->beginNode = newPoint(c, 'n', v[0], v[1], v[2]);
            } else {
                // Vertices go to the front: the arc runs from the last
                // vertex back to the first.
                auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
                if (!cell) {
                    gnOutOfMemory("dxiPolylinesToFeatureArcs");
                    std::abort();
                }
                cell->vertex = newPoint(c, 'v', v[0], v[1], v[2]);
                cell->next = arc->vertices;
                if (arc->vertices) arc->vertices->prev = cell;
                arc->vertices = cell;
            }
        }
        linkAndLabel(c, arc);
    }
}

void dxiPointsToTINVertices() {
    if (!dxfDrawing) return;
    Tin* tin = newNamedTin();
    if (!tin) return;
    for (const DxfPoint* p = dxfDrawing->points; p; p = p->next)
        if (!newVertex(tin, p->x, p->y, p->z)) return;
}

void dxiFacesToTIN() {
    if (!dxfDrawing) return;
    Tin* tin = newNamedTin();
    if (!tin) return;
    std::vector<const Dxf3DFace*> faces;
    Mpoint3 lo{}, hi{};
    bool first = true;
    for (const Dxf3DFace* f = dxfDrawing->faces; f; f = f->next) {
        faces.push_back(f);
        for (int k = 0; k < 3; ++k) extend(&lo, &hi, &first, f->corner[k][0], f->corner[k][1], f->corner[k][2]);
    }
    if (faces.empty()) return;
    PointTable<TinVertex> table(faces.size() * 2, lo, hi, "dxiFacesToTIN");
    if (!table.ready()) return;
    std::vector<int> corners(faces.size() * 3);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        // The fourth corner is not used: a four-sided face gives the
        // triangle of its first three.
        for (int k = 0; k < 3; ++k) {
            const double* at = faces[f]->corner[k];
            bool isNew = false;
            const int index = table.find(at[0], at[1], at[2], &isNew);
            if (index < 0) return;
            if (isNew && !(table.at(index) = newVertex(tin, at[0], at[1], at[2]))) return;
            corners[3 * f + static_cast<std::size_t>(k)] = index;
        }
    }
    trInitTriangleList(&tin->triangles);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        TinTriangle* t = nullptr;
        trNewTriangle(&tin->triangles, &t);
        if (!t) return;  // reported; the triangles made so far are linked
        for (int k = 0; k < 3; ++k) t->corners[k] = table.at(corners[3 * f + static_cast<std::size_t>(k)]);
        if (gmComputeTriangleArea2D(t) < 0) std::swap(t->corners[1], t->corners[2]);
        for (int k = 0; k < 3; ++k) vrAddTriangleToVertex(t->corners[k], t, k);
    }
}

// ---- The commands ---------------------------------------------------------------------------

namespace {

constexpr int kFeatureDialog = 222;
constexpr int kPointsCheck = 4, kLinesCheck = 5, kPolylinesCheck = 6, kDestination = 10;
constexpr int kTinDialog = 223;
constexpr int kTinSource = 3, kFromPoints = 4, kFromFaces = 5;

}  // namespace

bool dxDXFToFeatureObjects() {
    const bool points = dxfDrawing && dxfDrawing->points;
    const bool lines = dxfDrawing && dxfDrawing->lines;
    const bool polylines = dxfDrawing && dxfDrawing->polylines;
    if (!points && !lines && !polylines) {
        gnMessage(mkWarning, "No points, lines, or polylines available for translation");
        return false;
    }
    std::int8_t check[3] = {points, lines, polylines};
    const int ids[3] = {kPointsCheck, kLinesCheck, kPolylinesCheck};
    std::int32_t destination = 0;
    tkFindWindow(kFeatureDialog, 1, 1);
    for (int k = 0; k < 3; ++k) {
        tkBindCheck(kFeatureDialog, ids[k], &check[k]);
        tkSetControlEnabled(kFeatureDialog, ids[k], check[k] != 0);
    }
    tkBindSelection(kFeatureDialog, kDestination, &destination);
    const bool ok = tkRunDialog(kFeatureDialog, [](int) {});
    if (ok) {
        for (int k = 0; k < 3; ++k) tkGetCheck(kFeatureDialog, ids[k], &check[k]);
        tkGetSelection(kFeatureDialog, kDestination, &destination);
    }
    tkCloseWindow(kFeatureDialog);
    if (!ok) return false;
    if (destination == 1) {
        Coverage* c = nullptr;
        feNewFeatureCoverage(&c);
        std::snprintf(c->name, sizeof c->name, "%s", "DXF data coverage");
        currentCoverage = c;
    }
    if (check[0]) dxiPointsToFeaturePoints();
    if (check[1]) dxiLinesToFeatureArcs();
    if (check[2]) dxiPolylinesToFeatureArcs();
    return true;
}

bool dxDXFToTIN() {
    const bool points = dxfDrawing && dxfDrawing->points;
    const bool faces = dxfDrawing && dxfDrawing->faces;
    if (!points && !faces) {
        gnMessage(mkWarning, "No points or 3D faces available for translation");
        return false;
    }
    std::int32_t source = points ? 0 : 1;
    tkFindWindow(kTinDialog, 1, 1);
    tkBindSelection(kTinDialog, kTinSource, &source);
    tkSetControlEnabled(kTinDialog, kFromPoints, points);
    tkSetControlEnabled(kTinDialog, kFromFaces, faces);
    const bool ok = tkRunDialog(kTinDialog, [](int) {});
    if (ok) tkGetSelection(kTinDialog, kTinSource, &source);
    tkCloseWindow(kTinDialog);
    if (!ok) return false;
    if (source == 0)
        dxiPointsToTINVertices();
    else
        dxiFacesToTIN();
    return true;
}
