// Cross sections of the 3D grid and the 3D mesh: cell by cell (or element
// by element) along a polyline, by one plane per straight segment, or by a
// plane across a coordinate axis for film loops. Their vertices carry the
// cell or element they came from, so the data sets can be mapped on them.
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "work/display/iso/iso.h"
#include "work/display/iso/triangle_normals.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "foundation/bbox.h"
#include "ui/geology/sections/section_cut.h"
#include "work/geology/solids/setops.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/interactive_input.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "ui/common/view_geometry.h"

namespace {

constexpr int kMeshKind = 1;
constexpr int kGridKind = 2;

int gridCellCount() {
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    return gd3DGrid.cells ? cells : 0;
}

// A per-vertex int32 array filled with one value; null after the report.
std::int32_t* filledInts(int count, std::int32_t value, const char* caller) {
    auto* a = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(count > 0 ? count : 1) * sizeof(std::int32_t)));
    if (!a) {
        gnOutOfMemory(caller);
        return nullptr;
    }
    for (int v = 0; v < count; ++v) a[v] = value;
    return a;
}

void centreOfBox(const TriList* list, double* centre) {
    for (int k = 0; k < 3; ++k) centre[k] = 0.5 * (list->bmin[k] + list->bmax[k]);
}

// The shared start of the polyline forms: the rubber band erased, the pen
// reset, and the inverse view matrix made current for the quads.
void beginPolylineCut(const InputPoint* points, int n) {
    gnBusyCursor(1);
    if (points) iaDrawXorPolyline(points, n);
    drSetLineStyle(0, 1);
}

void endPolylineCut(InputPoint** points) {
    iaFreePoints(points);
    tkRequestRedraw(0);
    gnBusyCursor(0);
}

// The cutting quads of the polyline's segments; false (the quads made so
// far freed) when one could not be made.
bool makeQuads(const InputPoint* points, int n, const BoundingBox& box, std::vector<TriList*>* quads) {
    if (!points || n < 2 || !vwInvertViewMatrix()) return false;
    for (int i = 1; i < n; ++i) {
        double a[3], b[3];
        xsiScreenToViewPoint(points[i].x, points[i].y, a);
        xsiScreenToViewPoint(points[i + 1].x, points[i + 1].y, b);
        TriList* quad = xsiMakeCuttingQuad(a, b, box.zmin, box.zmax);
        if (!quad) {
            for (TriList*& q : *quads) soFreeTriList(&q);
            quads->clear();
            return false;
        }
        quads->push_back(quad);
    }
    return true;
}

// The plane of each segment: the one through the top of a, the top of b
// and the bottom of b, so it stands perpendicular to the screen.
bool segmentPlanes(const InputPoint* points, int n, const BoundingBox& box, std::vector<std::array<double, 4>>* planes) {
    if (!points || n < 2 || !vwInvertViewMatrix()) return false;
    for (int i = 1; i < n; ++i) {
        double a[3], b[3];
        xsiScreenToViewPoint(points[i].x, points[i].y, a);
        xsiScreenToViewPoint(points[i + 1].x, points[i + 1].y, b);
        double t0[3] = {a[0], a[1], box.zmax + 10}, t1[3] = {b[0], b[1], box.zmax + 10},
               w1[3] = {b[0], b[1], box.zmin - 10};
        vwUntransformPoint(t0);
        vwUntransformPoint(t1);
        vwUntransformPoint(w1);
        const double u[3] = {w1[0] - t1[0], w1[1] - t1[1], w1[2] - t1[2]};
        const double v[3] = {t0[0] - t1[0], t0[1] - t1[1], t0[2] - t1[2]};
        const double pa = u[1] * v[2] - u[2] * v[1];
        const double pb = u[2] * v[0] - u[0] * v[2];
        const double pc = u[0] * v[1] - u[1] * v[0];
        planes->push_back({pa, pb, pc, -(pa * t0[0] + pb * t0[1] + pc * t0[2])});
    }
    return true;
}

// One source object (a grid cell or a mesh element) with what the cut
// needs of it.
struct Piece {
    TriList* (*closedList)(const void*);
    // The corners, whose hull holds the object's surface; returns how many.
    int (*corners)(const void*, double (*xyz)[3]);
    const void* object;
    std::int32_t id;
};

TriList* cellList(const void* o) { return elCreateCellMtriList(static_cast<const GridCell*>(o)); }
TriList* elementList(const void* o) { return elCreateElementMtriList(static_cast<const Element*>(o)); }

int cellCorners(const void* o, double (*xyz)[3]) {
    int ids[8];
    gdGet3DGridCellHexNodeIds(static_cast<const GridCell*>(o)->id, ids);
    for (int i = 0; i < 8; ++i) gdGet3DGridNodeXYZ(xyz[i], ids[i]);
    return 8;
}

int elementCorners(const void* o, double (*xyz)[3]) {
    const Element* e = static_cast<const Element*>(o);
    const int n = e->nodeCount < 8 ? e->nodeCount : 8;
    for (int i = 0; i < n; ++i) xyz[i][0] = e->nodes[i]->x, xyz[i][1] = e->nodes[i]->y, xyz[i][2] = e->nodes[i]->z;
    return n;
}

// The slab of a cutting quad (corners: top of a, top of b, bottom of b,
// bottom of a): its plane and the span between its two ends. An object
// whose corners all lie on one side of the plane, or all before or beyond
// an end, cannot meet the quad, so the engine is spared its cut; the
// margins keep anything that merely touches.
class QuadSlab {
public:
    explicit QuadSlab(const TriList* quad) {
        const Mpoint3* v = quad->verts;
        const double e[3] = {v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
        const double w[3] = {v[3].x - v[0].x, v[3].y - v[0].y, v[3].z - v[0].z};
        origin_[0] = v[0].x, origin_[1] = v[0].y, origin_[2] = v[0].z;
        cross(e, w, normal_);
        const double nn = std::sqrt(dot(normal_, normal_));
        const double scale = std::sqrt(dot(e, e)) + std::sqrt(dot(w, w));
        usable_ = nn > 0.0 && scale > 0.0;
        if (!usable_) return;
        for (double& c : normal_) c /= nn;
        // s(p) = ((p - origin) . (n x w)) / (e . (n x w)) runs 0..1 along
        // the quad whatever angle its sides make.
        cross(normal_, w, along_);
        const double d = dot(e, along_);
        usable_ = d != 0.0;
        if (!usable_) return;
        for (double& c : along_) c /= d;
        margin_ = 1e-9 * scale;
        alongMargin_ = 1e-9;
    }
    bool misses(const double (*xyz)[3], int n) const {
        if (!usable_ || n <= 0) return false;
        bool above = true, below = true, before = true, beyond = true;
        for (int i = 0; i < n; ++i) {
            const double p[3] = {xyz[i][0] - origin_[0], xyz[i][1] - origin_[1], xyz[i][2] - origin_[2]};
            const double h = dot(p, normal_), s = dot(p, along_);
            above = above && h > margin_;
            below = below && h < -margin_;
            before = before && s < -alongMargin_;
            beyond = beyond && s > 1.0 + alongMargin_;
        }
        return above || below || before || beyond;
    }

private:
    static double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
    static void cross(const double* a, const double* b, double* c) {
        c[0] = a[1] * b[2] - a[2] * b[1];
        c[1] = a[2] * b[0] - a[0] * b[2];
        c[2] = a[0] * b[1] - a[1] * b[0];
    }
    double origin_[3] = {}, normal_[3] = {}, along_[3] = {};
    double margin_ = 0.0, alongMargin_ = 0.0;
    bool usable_ = false;
};

// The candidates of the material, in id order (grid) or list order (mesh).
std::vector<Piece> piecesOf(int kind, const Material* material) {
    std::vector<Piece> pieces;
    if (kind == kGridKind) {
        const int cells = gridCellCount();
        for (int c = 0; c < cells; ++c) {
            const GridCell* cell = gd3DGrid.cells[c];
            if (cell && cell->material == material && cell->shown && cell->candidate && cell->active)
                pieces.push_back({cellList, cellCorners, cell, c + 1});
        }
    } else {
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            if (e->material == material && e->visible && e->mark) pieces.push_back({elementList, elementCorners, e, e->id});
    }
    return pieces;
}

enum class CutResult { kCut, kNothing, kFailed };

// For each quad, the pieces that may meet it (the others cannot).
std::vector<std::vector<Piece>> piecesNear(const std::vector<Piece>& pieces, const std::vector<TriList*>& quads) {
    std::vector<QuadSlab> slabs;
    slabs.reserve(quads.size());
    for (const TriList* quad : quads) slabs.emplace_back(quad);
    std::vector<std::vector<Piece>> near(quads.size());
    double corners[8][3];
    for (const Piece& p : pieces) {
        const int n = p.corners(p.object, corners);
        for (std::size_t q = 0; q < slabs.size(); ++q)
            if (!slabs[q].misses(corners, n)) near[q].push_back(p);
    }
    return near;
}

// The pieces cut by the quad, merged into one list of shared vertices that
// carry the pieces' ids; null with kNothing when the quad misses them all.
TriList* cutPieces(const std::vector<Piece>& pieces, const TriList* quad, const char* caller, CutResult* result) {
    TriList* chain = nullptr;
    for (const Piece& p : pieces) {
        TriList* closed = p.closedList(p.object);
        TriList* cut = closed ? soInitTriList() : nullptr;
        if (!cut) {
            if (!closed) gnOutOfMemory(caller);
            soFreeTriList(&closed);
            while (chain) {
                TriList* next = chain->next;
                soFreeTriList(&chain);
                chain = next;
            }
            *result = CutResult::kFailed;
            return nullptr;
        }
        sgPerformCrossSection(quad, closed, cut);
        soFreeTriList(&closed);
        if (cut->nverts <= 0) {
            soFreeTriList(&cut);
            continue;
        }
        cut->next = chain;
        chain = cut;
        soComputeTriListBounds(cut);
        cut->vertIds = filledInts(cut->nverts, p.id, caller);
        std::free(cut->normals);
        cut->normals = soAveragePartNormals(cut->tris, cut->verts, cut->ntris, cut->nverts, &cut->nnormals);
    }
    if (!chain) {
        *result = CutResult::kNothing;
        return nullptr;
    }
    TriList* merged = prCombineTriangleLists(chain);
    if (!merged || merged->nverts <= 0) {
        soFreeTriList(&merged);
        *result = CutResult::kNothing;
        return nullptr;
    }
    *result = CutResult::kCut;
    return merged;
}

// The cell and element forms: one layer per material and quad that cut
// anything, the last made first in the chain. False when memory ran out
// (the caller deletes the section).
bool layersByQuads(XSection* section, int kind, const std::vector<TriList*>& quads, const char* caller,
                   const char* hintCaller) {
    bool first = true;
    for (Material* m = mlMaterialList ? mlMaterialList->first : nullptr; m; m = m->next) {
        const std::vector<std::vector<Piece>> near = piecesNear(piecesOf(kind, m), quads);
        for (std::size_t q = 0; q < quads.size(); ++q) {
            TriList* quad = quads[q];
            const std::vector<Piece>& pieces = near[q];
            XSectionLayer* layer = xsNewXLayer(section->layers);
            if (!layer) return false;
            layer->material = m;
            section->layers = layer;
            soComputeTriListBounds(quad);
            CutResult result = CutResult::kNothing;
            TriList* merged = pieces.empty() ? nullptr : cutPieces(pieces, quad, caller, &result);
            if (result == CutResult::kFailed) return false;
            if (merged) {
                layer->trilist = merged;
                double centre[3];
                soComputeTriListCentroid(centre, merged);
                if (first) {
                    for (int k = 0; k < 3; ++k) section->centre[k] = centre[k];
                    section->kind = kind;
                    first = false;
                }
                isComputeTriangleNormals(merged);
                isGetTrilistNeighbors(merged);
                continue;
            }
            section->layers = layer->next;
            delete layer;
        }
    }
    for (XSectionLayer* l = section->layers; l; l = l->next)
        if (l->trilist) l->trilist->vertHints = filledInts(l->trilist->nverts, -1, hintCaller);
    return true;
}

void mapAndArrows(int kind) {
    if (kind == kGridKind) fnMapFunctionToGridXSections();
    else fnMapFunctionToMeshXSections();
    arCreateArrows(5);
}

// The world corners of the quads, kept with the section for a later cut.
bool keepQuads(XSection* section, const std::vector<TriList*>& quads) {
    try {
        for (const TriList* quad : quads) {
            std::array<Mpoint3, 4> corners{};
            for (int k = 0; k < 4 && k < quad->nverts; ++k) corners[static_cast<std::size_t>(k)] = quad->verts[k];
            section->cutQuads.push_back(corners);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("xsComputeGridXSection");
        return false;
    }
    return true;
}

void cutByQuads(int kind, const std::vector<TriList*>& quads, const char* caller, const char* hintCaller) {
    XSection* section = xsNewXSection();
    if (!section) return;
    if (!keepQuads(section, quads) || !layersByQuads(section, kind, quads, caller, hintCaller)) {
        xsDeleteXSection(&section);
        return;
    }
    if (!section->layers) xsDeleteXSection(&section);
    mapAndArrows(kind);
}

TriList* planeCut(int kind, const double* p, const Material* m) {
    return kind == kGridKind ? isDefineGridCrossSection(p[0], p[1], p[2], p[3], m)
                             : isDefineMeshCrossSection(p[0], p[1], p[2], p[3], m);
}

// The single-plane forms: one layer per material and plane that cut
// anything. False when memory ran out.
bool layersByPlanes(XSection* section, int kind, const std::vector<std::array<double, 4>>& planes,
                    const char* caller) {
    bool first = true;
    for (Material* m = mlMaterialList ? mlMaterialList->first : nullptr; m; m = m->next) {
        for (const auto& plane : planes) {
            TriList* list = planeCut(kind, plane.data(), m);
            if (!list) continue;
            soComputeTriListBounds(list);
            XSectionLayer* layer = xsNewXLayer(section->layers);
            if (!layer) {
                soFreeTriList(&list);
                return false;
            }
            layer->material = m;
            layer->trilist = list;
            section->layers = layer;
            if (first) {
                centreOfBox(list, section->centre);
                section->kind = kind;
                first = false;
            }
            list->vertHints = filledInts(list->nverts, -1, caller);
        }
    }
    return true;
}

bool keepPlanes(XSection* section, const std::vector<std::array<double, 4>>& planes) {
    try {
        section->cutPlanes = planes;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("xsComputeGridCrossSectionII");
        return false;
    }
    return true;
}

void cutByPlanes(int kind, const std::vector<std::array<double, 4>>& planes, const char* caller) {
    XSection* section = xsNewXSection();
    if (!section) return;
    if (!keepPlanes(section, planes) || !layersByPlanes(section, kind, planes, caller)) {
        xsDeleteXSection(&section);
        return;
    }
    if (!section->layers) xsDeleteXSection(&section);
    mapAndArrows(kind);
}

// The axis forms keep their section at the head of the list even when it
// is empty: a film loop deletes it before the next frame.
void cutAcrossAxis(int kind, double position, int axis, const char* caller) {
    const double plane[4] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0, -position};
    XSection* section = xsNewXSection();
    if (!section) return;
    section->kind = kind;
    if (!keepPlanes(section, {{plane[0], plane[1], plane[2], plane[3]}})) return;
    for (Material* m = mlMaterialList ? mlMaterialList->first : nullptr; m; m = m->next) {
        TriList* list = planeCut(kind, plane, m);
        if (!list) continue;
        soComputeTriListBounds(list);
        list->vertHints = filledInts(list->nverts, -1, caller);
        if (!list->vertHints) {
            soFreeTriList(&list);
            return;
        }
        XSectionLayer* layer = xsNewXLayer(section->layers);
        if (!layer) {
            soFreeTriList(&list);
            return;
        }
        layer->material = m;
        layer->trilist = list;
        section->layers = layer;
        centreOfBox(list, section->centre);
    }
    mapAndArrows(kind);
}

}  // namespace

void xsiMarkCandidateGridCells(BoundingBox box) {
    const int cells = gridCellCount();
    for (int c = 0; c < cells; ++c)
        if (GridCell* cell = gd3DGrid.cells[c]) cell->candidate = gmBoxesOverlap(gmGet3DGridCellViewBox(cell), box) ? 1 : 0;
}

void xsiMarkCandidateMeshElements(BoundingBox box) {
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = gmBoxesOverlap(gmGetElementViewBox(e), box) ? 1 : 0;
}

void xsComputeGridXSection(BoundingBox box, InputPoint* points, int n) {
    beginPolylineCut(points, n);
    std::vector<TriList*> quads;
    if (makeQuads(points, n, box, &quads)) {
        xsiMarkCandidateGridCells(box);
        cutByQuads(kGridKind, quads, "xsComputeGridXSection ", "xsComputeGridCrossSection");
    }
    for (TriList*& q : quads) soFreeTriList(&q);
    endPolylineCut(&points);
}

void xsComputeMeshXSection(InputPoint* points, int n) {
    beginPolylineCut(points, n);
    const BoundingBox box = gmGet3DMeshViewBox(&me3DMesh.nodes);
    std::vector<TriList*> quads;
    if (makeQuads(points, n, box, &quads)) {
        xsiMarkCandidateMeshElements(box);
        cutByQuads(kMeshKind, quads, "xsComputeMeshXSection ", "xsComputeMeshXSection");
        // The element marks are scratch: leave them clear for their next user.
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0;
    }
    for (TriList*& q : quads) soFreeTriList(&q);
    endPolylineCut(&points);
}

void xsComputeGridCrossSectionII(BoundingBox box, InputPoint* points, int n) {
    beginPolylineCut(points, n);
    std::vector<std::array<double, 4>> planes;
    if (segmentPlanes(points, n, box, &planes)) cutByPlanes(kGridKind, planes, "xsComputeGridCrossSectionII");
    endPolylineCut(&points);
}

void xsComputeMeshXSectionII(InputPoint* points, int n) {
    beginPolylineCut(points, n);
    std::vector<std::array<double, 4>> planes;
    if (segmentPlanes(points, n, gmGet3DMeshViewBox(&me3DMesh.nodes), &planes))
        cutByPlanes(kMeshKind, planes, "xsComputeMeshXSectionII");
    endPolylineCut(&points);
}

void xsComputeCoordAxisMeshXSection(double position, int axis) {
    cutAcrossAxis(kMeshKind, position, axis, "xsComputeCoordAxisMeshXSection");
}

void xsComputeCoordAxisGridXSection(double position, int axis) {
    cutAcrossAxis(kGridKind, position, axis, "xsComputeCoordAxisGridXSection");
}

void xsUpdateGridXSections() {
    bool any = false;
    for (XSection* section = xsectionList; section; section = section->next) {
        if (section->kind != kGridKind || section->fromIsoSurfaces) continue;
        if (section->cutQuads.empty() && section->cutPlanes.empty()) continue;
        if (!any) {
            // The nodes moved anywhere: every cell may meet a quad now.
            const int cells = gridCellCount();
            for (int c = 0; c < cells; ++c)
                if (GridCell* cell = gd3DGrid.cells[c]) cell->candidate = 1;
            any = true;
        }
        xsiFreeXLayers(section);
        if (!section->cutPlanes.empty()) {
            if (!layersByPlanes(section, kGridKind, section->cutPlanes, "xsUpdateGridXSections")) xsiFreeXLayers(section);
            continue;
        }
        std::vector<TriList*> quads;
        bool made = true;
        for (const auto& corners : section->cutQuads) {
            TriList* quad = xsiMakeQuadFromCorners(corners.data());
            if (!quad) {
                made = false;
                break;
            }
            quads.push_back(quad);
        }
        // A section whose cut failed for memory stays, empty: the next
        // move cuts it again.
        if (!made || !layersByQuads(section, kGridKind, quads, "xsUpdateGridXSections", "xsUpdateGridXSections"))
            xsiFreeXLayers(section);
        for (TriList*& q : quads) soFreeTriList(&q);
    }
    if (any) mapAndArrows(kGridKind);
}
