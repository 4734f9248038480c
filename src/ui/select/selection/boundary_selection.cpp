/*
 * Selects boundary nodes and faces of the 3D mesh, material zones and wells, keeping the state in
 * a selected flag on each record, not in a separate list. A press is turned into view coordinates
 * or a screen shape, the records are filtered for visibility and position, and the insert function
 * for that kind sets the flag and draws the marker. Insert functions take a toggle argument: 0
 * only adds, 1 also deselects what was already selected. Contiguous selection first leaves its
 * result in the visited flags of the faces, which the caller must read before another marking run
 * resets them.
 */
#include "ui/select/selection/boundary_selection.h"

#include <cmath>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "platform/types.h"
#include "data/datasets/material.h"
#include "foundation/geom2d.h"
#include "foundation/geom3d.h"
#include "foundation/numeric.h"
#include "data/grid/grid.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/mesh/mesh_locate.h"
#include "data/models/femwater/femwater_records.h"
#include "render/view/view.h"
#include "ui/select/info/status_info.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/canal_selection.h"
#include "ui/select/selection/pick.h"
#include "ui/select/selection/screen_tests.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using sesel::Pixel;
using sesel::SelectionPolygon;

namespace {

constexpr double kPickWindow = 8.0;

struct Window {
    double vx, vy, tx, ty;
};

// Turns the pick window of 8 pixels into world units around the press. At a scale of 2 pixels per
// unit the reach is 4 units to each side. The absolute value keeps the reach positive whatever the
// sign of the scale.
Window windowAt(int px, int py) {
    return Window{vwPixelToWorldX(px), vwPixelToWorldY(py), std::fabs(kPickWindow / vwView.xScale),
                  std::fabs(kPickWindow / vwView.yScale)};
}

// Each axis is tested alone, so the window is a rectangle: a point 7 pixels off in both directions
// passes, although it is about 9.9 pixels away.
bool inWindow(const Window& w, double x, double y) { return std::fabs(x - w.vx) <= w.tx && std::fabs(y - w.vy) <= w.ty; }

double distance2(const Window& w, double x, double y) { return (x - w.vx) * (x - w.vx) + (y - w.vy) * (y - w.vy); }

Pixel nodePixel(const MeshNode* n) { return sesel::transformedPixel(n->x, n->y, n->z); }

// The kind is checked before reachNode is read, because a canal record may belong to something
// else, such as a reach vertex.
CanalReachNode* reachNodeOf(const BoundaryNode* b) {
    const FemwaterBC* canal = b->canal;
    if (!canal || canal->type != fwCanalReachNodeKind) return nullptr;
    return canal->reachNode;
}

// Used by box and polygon picks. Select All is looser: it wants a visible node but doesn't ask for
// an upward face.
bool nodeCandidate(const BoundaryNode* b) { return b->node && b->node->visible && bdNodeHasUpwardFace(b); }

bool faceCandidate(const BoundaryFace* f) { return f->shown && bdFaceIsUpward(f); }

int faceNodeCount(const BoundaryFace* f) { return elGetFaceNodeCount(f->element, f->face); }

// Every node of the face through the test; false when a node is missing.
template <class Test>
bool everyFaceNode(const BoundaryFace* f, Test test) {
    const int n = faceNodeCount(f);
    // Without this a face reporting no nodes would skip the loop and count as wholly inside any
    // shape.
    if (n < 3) return false;
    for (int k = 0; k < n; ++k) {
        const MeshNode* node = elGetFaceNode(f->element, f->face, k);
        if (!node || !test(nodePixel(node))) return false;
    }
    return true;
}

// The zone list of the current module: the 3D mesh's in its module, the
// 3D grid's otherwise.
MaterialZone* currentZones() { return currentModule == MODULE_3DMESH ? me3DMesh.materialZones : gd3DGrid.materialZones; }
// Must follow the same module choice as currentZones, since the two are passed together to the
// icon picker.
int currentZoneCount() { return currentModule == MODULE_3DMESH ? me3DMesh.zoneCount : gd3DGrid.materialZoneCount; }

// A world point in the view plane: as it is in a plan view, else
// transformed.
void viewPlaneOf(double x, double y, double z, double* ox, double* oy) {
    // The coordinates are copies, so transforming them in place leaves the caller's record alone.
    if (!vwView.planView) vwTransformXYZ(&x, &y, &z);
    *ox = x;
    *oy = y;
}

// The face's world normal with z stretched as the view stretches it. The
// view's turn is a rotation, which keeps angles: two faces differ by the
// same angle as their normals turned into the view (what bdGetFaceAngle
// measures), without turning a normal per comparison.
Mpoint3 stretchedFaceNormal(const BoundaryFace* f) {
    const int count = faceNodeCount(f);
    if (count < 3) return Mpoint3{0.0, 0.0, 0.0};
    auto at = [f](int k) {
        const MeshNode* n = elGetFaceNode(f->element, f->face, k);
        return Mpoint3{n->x, n->y, n->z};
    };
    Mpoint3 n = gmVecTriangleNormal(at(0), at(1), at(2));
    // A quad is split along the diagonal from node 0 to node 2 and the two triangle normals are
    // added, so a warped face gets a direction between those of its halves.
    if (count == 4) {
        n = gmVecAdd(n, gmVecTriangleNormal(at(0), at(2), at(3)));
        gmVecNormalize(&n);
    }
    // Stretching z by m turns a normal (x, y, z) into the direction (m*x, m*y, z). With m = 2 the
    // normal of a 45 degree slope, along (1, 0, 1), becomes (2, 0, 1), a slope of about 63
    // degrees. The length is not restored, as only the angle between normals is used.
    const double m = vwView.zMagnification;
    if (m != 0.0) {
        n.x *= m;
        n.y *= m;
    }
    return n;
}

}  // namespace

// ---- Boundary nodes -------------------------------------------------------------------

void seClearSelectedBoundaryNodes() {
    // Reach nodes tied to these nodes are not deselected here, unlike when a single node is
    // toggled off; a full clear handles them separately.
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (b->selected) {
            b->selected = 0;
            seToggleMeshNodeMarker(b->node);
        }
}

MeshNode* seGetFirstSelected3DMeshNode() {
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (b->selected) return b->node;
    return nullptr;
}

// Keeps a canal reach node in step with the boundary node it sits on: selecting or toggling off
// the boundary node passes the change on. A null node is ignored.
void seInsertBoundaryNodeIntoSelecteds(BoundaryNode* node, std::uint8_t toggle) {
    if (!node) return;
    CanalReachNode* reach = reachNodeOf(node);
    if (!node->selected) {
        if (reach) seInsertCanalReachNodeIntoSelecteds(reach, toggle);
        // Comes after the reach node has been handled, so a hidden boundary node still passes the
        // selection on to its reach node but isn't flagged or marked itself.
        if (!node->shown) return;
        node->selected = 1;
        seDrawMeshNodeMarker(node->node);
    } else if (toggle) {
        node->selected = 0;
        seToggleMeshNodeMarker(node->node);
        if (reach) seRemoveCanalReachNodeFromSelecteds(reach);
    }
}

// Picks a visible node with an upward face inside the pick window. Outside a plan view x, y and z
// are all transformed first, so both the distance and the depth comparison are made in view
// coordinates. When nothing qualifies, node is null and found is 0.
void seiFindClosestBoundaryNode(int px, int py, BoundaryNode** node, BYTE* found) {
    *node = nullptr;
    *found = 0;
    if (!me3DMesh.boundaryNodes) return;
    const Window w = windowAt(px, py);
    // The tolerance is in squared distance. With equal scales and an 8 pixel window it is 0.01 *
    // (64 + 64) = 1.28 square pixels.
    const double eps = 0.01 * (w.tx * w.tx + w.ty * w.ty);
    double best = 0.0, bestZ = 0.0;
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        if (!b->node || !b->node->visible) continue;
        double x = b->node->x, y = b->node->y, z = b->node->z;
        if (!vwView.planView) vwTransformMeshNode(b->node, &x, &y, &z);
        if (!inWindow(w, x, y) || !bdNodeHasUpwardFace(b)) continue;
        const double d = distance2(w, x, y);
        // A later node replaces the pick only when it is about as near and
        // in front of it: a node hidden behind the pick is never taken.
        if (!*found || (d < best && z > bestZ)) {
            *node = b;
            *found = 1;
            // Storing the tolerance with the distance lets a node in front win although it is
            // slightly farther away. With a pick at 4 square pixels best is 5.28, so a node at 5
            // with a greater z replaces it, while one at 6 does not.
            best = d + eps;
            bestZ = z;
        }
    }
}

void seClickSelectBoundaryNode(int px, int py) {
    BoundaryNode* b = nullptr;
    BYTE found = 0;
    seiFindClosestBoundaryNode(px, py, &b, &found);
    if (found)
        seInsertBoundaryNodeIntoSelecteds(b, 1);
    else
        tkBeep();
    gnShowSelectionInfo(siBoundaryNode);
}

void seBoxSelectBoundaryNodes(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (nodeCandidate(b) && sesel::inBox(r, nodePixel(b->node))) seInsertBoundaryNodeIntoSelecteds(b, 0);
    gnShowSelectionInfo(siBoundaryNode);
}

void sePolySelectBoundaryNodes(InputPoint* points, int count) {
    SelectionPolygon poly(points, count, __func__);
    if (poly.empty()) return;
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (nodeCandidate(b) && poly.inside(nodePixel(b->node))) seInsertBoundaryNodeIntoSelecteds(b, 0);
}

void seSelectAllBoundaryNodes() {
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (!b->selected && b->node && b->node->visible) seInsertBoundaryNodeIntoSelecteds(b, 0);
}

// True means that a node with this id exists. The insertion can still leave it unselected when the
// node isn't shown.
bool seSelectBoundaryNodeById(int id) {
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (b->node && b->node->id == id) {
            seInsertBoundaryNodeIntoSelecteds(b, 0);
            return true;
        }
    return false;
}

bool seIsReachVertexSelected() {
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        const FemwaterBC* canal = b->canal;
        if (b->selected && canal && canal->type == fwCanalReachVertexKind) return true;
    }
    return false;
}

// Takes the node nearest the press, spreads over the surface from one of its faces and adds the
// shown nodes of every shown face reached. Nodes shared by several faces come up repeatedly, which
// does no harm because toggle is 0.
void seSelectContiguousBoundaryNodes(int px, int py) {
    BoundaryNode* picked = nullptr;
    BYTE found = 0;
    seiFindClosestBoundaryNode(px, py, &picked, &found);
    if (!found) {
        tkBeep();
        return;
    }
    BoundaryFace* start = nullptr;
    // The first upward face in the node's list is the only starting point. If the node lies on a
    // sharp edge, faces beyond that edge are marked only if the spread finds another way round to
    // them.
    for (BoundaryFaceLink* l = picked->faces; l && !start; l = l->next)
        if (bdFaceIsUpward(l->face)) start = l->face;
    if (!start) return;
    seiMarkContiguousFaces(start);
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (!f->visited || !f->shown) continue;
        const int n = faceNodeCount(f);
        for (int k = 0; k < n; ++k) {
            MeshNode* node = elGetFaceNode(f->element, f->face, k);
            if (node && node->boundaryNode && node->boundaryNode->shown)
                seInsertBoundaryNodeIntoSelecteds(node->boundaryNode, 0);
        }
    }
}

// ---- Boundary faces -------------------------------------------------------------------

void seClearSelectedBoundaryFaces() {
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (!f->selected) continue;
        // The flag is cleared before the view is looked at, so the selection goes even when there
        // is no marker to remove.
        f->selected = 0;
        // Without a view (the program's windows gone) there is no marker.
        if (vwView.viewMatrix && bdFaceIsUpward(f)) seToggleBoundaryFaceMarker(f->element, f->face);
    }
}

BoundaryFace* seGetFirstSelected3DMeshFace() {
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->selected) return f;
    return nullptr;
}

void seInsertBoundaryFaceIntoSelecteds(BoundaryFace* face, std::uint8_t toggle) {
    if (!face) return;
    if (!face->selected) {
        face->selected = 1;
        seDrawBoundaryFaceMarker(face->element, face->face);
    } else if (toggle) {
        face->selected = 0;
        seToggleBoundaryFaceMarker(face->element, face->face);
    }
}

// Returns the first match in list order; depth isn't compared when several candidate faces cover
// the point.
BoundaryFace* seiFindBoundaryFaceAtPoint(double vx, double vy) {
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (faceCandidate(f) && sesel::faceHoldsPoint(f->element, f->face, vx, vy)) return f;
    return nullptr;
}

void seClickSelectBoundaryFace(int px, int py) {
    BoundaryFace* f = seiFindBoundaryFaceAtPoint(vwPixelToWorldX(px), vwPixelToWorldY(py));
    if (f)
        seInsertBoundaryFaceIntoSelecteds(f, 1);
    else
        tkBeep();
    gnShowSelectionInfo(siBoundaryFace);
}

void seBoxSelectBoundaryFaces(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    // A face is added only when all of its nodes lie in the box; one that merely overlaps the edge
    // is left out.
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (faceCandidate(f) && everyFaceNode(f, [&](Pixel p) { return sesel::inBox(r, p); }))
            seInsertBoundaryFaceIntoSelecteds(f, 0);
    gnShowSelectionInfo(siBoundaryFace);
}

void sePolySelectBoundaryFaces(InputPoint* points, int count) {
    {
        // The inner block ends the polygon's life before the selection info is shown. An empty
        // polygon returns straight away and leaves the info untouched.
        SelectionPolygon poly(points, count, __func__);
        if (poly.empty()) return;
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
            if (faceCandidate(f) && everyFaceNode(f, [&](Pixel p) { return poly.where(p) >= 0; }))
                seInsertBoundaryFaceIntoSelecteds(f, 0);
    }
    gnShowSelectionInfo(siBoundaryFace);
}

void seSelectAllBoundaryFaces() {
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (f->selected || !f->shown) continue;
        f->selected = 1;
        // Shown faces turned away are selected too but get no marker, which matches
        // seClearSelectedBoundaryFaces, where only upward faces have one toggled.
        if (bdFaceIsUpward(f)) seDrawBoundaryFaceMarker(f->element, f->face);
    }
}

// Marks through the visited flags every face that can be reached from start across edges whose
// angle is below seContiguousFaceAngle. All flags are reset first, so a null start leaves nothing
// marked. Hidden faces can be marked as well; callers filter by shown.
void seiMarkContiguousFaces(BoundaryFace* start) {
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) f->visited = 0;
    if (!start) return;
    // The region can span every face of the surface: an explicit stack
    // instead of recursion, each face with its normal.
    struct Entry {
        BoundaryFace* face;
        Mpoint3 normal;
    };
    std::vector<Entry> stack;
    try {
        stack.push_back(Entry{start, stretchedFaceNormal(start)});
        start->visited = 1;
        while (!stack.empty()) {
            const Entry e = stack.back();
            stack.pop_back();
            const int n = faceNodeCount(e.face);
            for (int k = 0; k < n; ++k) {
                BoundaryFace* g = bdGetNeighborFace(e.face, k);
                if (!g || g->visited) continue;
                const Mpoint3 normal = stretchedFaceNormal(g);
                // Compares a face with the neighbour it was reached from, not with start. Under a
                // limit of 15 degrees, a surface bending 10 degrees per face is followed all the
                // way, even where it has turned by 90 degrees. An angle equal to the limit stops
                // the spread.
                if (gmVecAngle(e.normal, normal) >= seContiguousFaceAngle) continue;
                // Marked when pushed, not when popped, so a face reachable from several sides
                // enters the stack only once.
                g->visited = 1;
                stack.push_back(Entry{g, normal});
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("seiMarkContiguousFaces");
    }
}

void seSelectContiguousBoundaryFaces(int px, int py) {
    BoundaryFace* picked = seiFindBoundaryFaceAtPoint(vwPixelToWorldX(px), vwPixelToWorldY(py));
    if (!picked) {
        tkBeep();
        return;
    }
    seiMarkContiguousFaces(picked);
    // Toggles, unlike the contiguous node selection: faces of the region that were already
    // selected become deselected.
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->visited && f->shown) seInsertBoundaryFaceIntoSelecteds(f, 1);
}

void seLineSelectBoundaryFaces(int px, int py) {
    // Checked before the drag, so no rubber line is started without a mesh.
    if (!me3DMesh.elements.first) return;
    const InputPoint end = sesel::dragRubberLine(px, py);
    // Both the line and the face edges get z = 0, so crossings are judged as seen on the screen,
    // whatever the depth of the edges.
    const Mpoint3 a{vwPixelToWorldX(px), vwPixelToWorldY(py), 0.0};
    const Mpoint3 b{vwPixelToWorldX(end.x), vwPixelToWorldY(end.y), 0.0};
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (!faceCandidate(f)) continue;
        const int n = faceNodeCount(f);
        for (int k = 0; k < n; ++k) {
            const MeshNode* p = elGetFaceNode(f->element, f->face, k);
            // The modulus closes the outline: for a face of 4 nodes the last edge runs from node 3
            // back to node 0.
            const MeshNode* q = elGetFaceNode(f->element, f->face, (k + 1) % n);
            if (!p || !q) break;
            double pp[3] = {p->x, p->y, p->z}, qq[3] = {q->x, q->y, q->z};
            vwTransformPoint(pp);
            vwTransformPoint(qq);
            double x = 0.0, y = 0.0, z1 = 0.0, z2 = 0.0;
            int hit = 0;
            meIntersectSegments(a, b, Mpoint3{pp[0], pp[1], 0.0}, Mpoint3{qq[0], qq[1], 0.0}, &x, &y, &z1, &z2, &hit);
            if (hit) {
                seInsertBoundaryFaceIntoSelecteds(f, 0);
                // One crossed edge is enough, so the other edges of the face needn't be tested.
                break;
            }
        }
    }
    gnShowSelectionInfo(siBoundaryFace);
}

// ---- Material zones -------------------------------------------------------------------

void seClearSelectedMaterialZones() {
    // Covers only the list of the current module. Zones selected in the other list keep their
    // state until seClearMeshModelSelections goes through both.
    for (MaterialZone* z = currentZones(); z; z = z->next)
        if (z->selected) {
            z->selected = 0;
            seToggleMaterialZoneMarker(z);
        }
}

bool seIsAnyMaterialZoneSelected() {
    for (const MaterialZone* z = currentZones(); z; z = z->next)
        if (z->selected) return true;
    return false;
}

void seInsertMaterialZoneIntoSelecteds(MaterialZone* zone, std::uint8_t toggle) {
    if (!zone) return;
    if (!zone->selected) {
        zone->selected = 1;
        seDrawMaterialZoneMarker(zone);
    } else if (toggle) {
        zone->selected = 0;
        seToggleMaterialZoneMarker(zone);
    }
}

// Offers the zones to the shared icon picker by label position and material name. The outputs are
// cleared on entry, so running out of memory reports no zone.
void seiFindClosestMaterialzone(int px, int py, MaterialZone** zone, BYTE* found) {
    *zone = nullptr;
    *found = 0;
    std::vector<SeIconObject> zones;
    try {
        // The name is read from the material, so a zone without one can't be offered.
        for (MaterialZone* z = currentZones(); z; z = z->next)
            if (z->material) zones.push_back(SeIconObject{z, {z->labelX, z->labelY, z->labelZ}, z->material->name});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("seiFindClosestMaterialzone");
        return;
    }
    *zone = static_cast<MaterialZone*>(seiPickIcon(px, py, zones, zones, currentZoneCount(),
                                                   "Coincident layers picked, do you want ", false,
                                                   "seiFindClosestMaterialzone", kPickWindow));
    *found = *zone ? 1 : 0;
}

void seClickSelectMaterialZone(int px, int py) {
    MaterialZone* z = nullptr;
    BYTE found = 0;
    seiFindClosestMaterialzone(px, py, &z, &found);
    if (found)
        seInsertMaterialZoneIntoSelecteds(z, 1);
    else
        tkBeep();
}

void seBoxSelectMaterialZones(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    for (MaterialZone* z = currentZones(); z; z = z->next)
        if (z->material && sesel::inBox(r, sesel::transformedPixel(z->labelX, z->labelY, z->labelZ)))
            seInsertMaterialZoneIntoSelecteds(z, 0);
}

void sePolySelectMaterialZones(InputPoint* points, int count) {
    SelectionPolygon poly(points, count, __func__);
    if (poly.empty()) return;
    for (MaterialZone* z = currentZones(); z; z = z->next)
        if (z->material && poly.inside(sesel::transformedPixel(z->labelX, z->labelY, z->labelZ)))
            seInsertMaterialZoneIntoSelecteds(z, 0);
}

void seSelectAllMaterialZones() {
    for (MaterialZone* z = currentZones(); z; z = z->next)
        if (!z->selected && z->material) seInsertMaterialZoneIntoSelecteds(z, 0);
}

// ---- Wells ----------------------------------------------------------------------------

void seClearSelectedWells() {
    for (FemwaterWell* w = me3DMesh.wells; w; w = w->next)
        if (w->selected) {
            w->selected = 0;
            seToggleWellMarker(w);
        }
}

// Returns the last selected well in list order, or null. A caller that needs a single selection
// has to check that count is 1; count itself may be null.
FemwaterWell* seGetSelectedWell(int* count) {
    FemwaterWell* last = nullptr;
    int n = 0;
    for (FemwaterWell* w = me3DMesh.wells; w; w = w->next)
        if (w->selected) {
            last = w;
            ++n;
        }
    if (count) *count = n;
    return last;
}

void seInsertWellIntoSelecteds(FemwaterWell* well, std::uint8_t toggle) {
    if (!well) return;
    if (!well->selected) {
        well->selected = 1;
        seDrawWellMarker(well);
    } else if (toggle) {
        well->selected = 0;
        seToggleWellMarker(well);
    }
}

// Takes the nearest well in the view plane within the pick window. Unlike the node pick it
// compares no depth, and on equal distances the earlier well in the list stays.
void seiFindClosestWell(int px, int py, FemwaterWell** well, BYTE* found) {
    *well = nullptr;
    *found = 0;
    const Window w = windowAt(px, py);
    double best = 0.0;
    for (FemwaterWell* p = me3DMesh.wells; p; p = p->next) {
        if (!p->node) continue;
        double x = 0.0, y = 0.0;
        viewPlaneOf(p->node->x, p->node->y, p->node->z, &x, &y);
        if (!inWindow(w, x, y)) continue;
        const double d = distance2(w, x, y);
        if (!*found || d < best) {
            *well = p;
            *found = 1;
            best = d;
        }
    }
}

void seClickSelectWell(int px, int py) {
    FemwaterWell* w = nullptr;
    BYTE found = 0;
    seiFindClosestWell(px, py, &w, &found);
    if (found)
        seInsertWellIntoSelecteds(w, 1);
    else
        tkBeep();
    gnShowSelectionInfo(siWell);
}

void seBoxSelectWells(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    for (FemwaterWell* w = me3DMesh.wells; w; w = w->next)
        if (w->node && sesel::inBox(r, nodePixel(w->node))) seInsertWellIntoSelecteds(w, 0);
    gnShowSelectionInfo(siWell);
}

void sePolySelectWells(InputPoint* points, int count) {
    {
        SelectionPolygon poly(points, count, __func__);
        if (poly.empty()) return;
        for (FemwaterWell* w = me3DMesh.wells; w; w = w->next)
            if (w->node && poly.inside(nodePixel(w->node))) seInsertWellIntoSelecteds(w, 0);
    }
    gnShowSelectionInfo(siWell);
}

void seSelectAllWells() {
    // Wells on hidden nodes are left out here, although box and polygon selection don't check the
    // node's visibility.
    for (FemwaterWell* w = me3DMesh.wells; w; w = w->next)
        if (!w->selected && w->node && w->node->visible) seInsertWellIntoSelecteds(w, 0);
}

// Goes on after a match, so all wells placed on the node are added.
bool seSelectWellsByNodeId(int id) {
    bool any = false;
    for (FemwaterWell* w = me3DMesh.wells; w; w = w->next)
        if (w->node && w->node->id == id) {
            seInsertWellIntoSelecteds(w, 0);
            any = true;
        }
    return any;
}

// Takes the address of a node pointer; either level may be null. Nodes are compared by address,
// not by id.
bool seIsWellNode(MeshNode* const* slot) {
    if (!slot || !*slot) return false;
    for (const FemwaterWell* w = me3DMesh.wells; w; w = w->next)
        if (w->node == *slot) return true;
    return false;
}

// ---- All of them ----------------------------------------------------------------------

void seClearMeshModelSelections(int keepMarkers) {
    // In this branch the flags are lowered without touching any marker on the screen; the other
    // branch also toggles the markers.
    if (keepMarkers) {
        for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) b->selected = 0;
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) f->selected = 0;
        for (MaterialZone* z : {me3DMesh.materialZones, gd3DGrid.materialZones})
            for (; z; z = z->next) z->selected = 0;
        for (FemwaterWell* w = me3DMesh.wells; w; w = w->next) w->selected = 0;
        // The cells are the way to the selected reaches, so their flags must be lowered before the
        // cells are freed.
        for (SelectionCell* c = seSelectedCanalReaches.first; c; c = c->next)
            static_cast<CanalReach*>(c->item)->selected = 0;
        seFreeSelectionCells(&seSelectedCanalReaches);
    } else {
        seClearSelectedBoundaryNodes();
        seClearSelectedBoundaryFaces();
        // Walks both zone lists whatever the current module. The loop variable is a copy of each
        // list head, so advancing it leaves the lists intact.
        for (MaterialZone* z : {me3DMesh.materialZones, gd3DGrid.materialZones})
            for (; z; z = z->next)
                if (z->selected) {
                    z->selected = 0;
                    seToggleMaterialZoneMarker(z);
                }
        seClearSelectedWells();
        seClearSelectedCanalReaches();
    }
    // Runs in both cases, because reach nodes are covered by neither branch as a whole.
    seClearSelectedCanalReachNodes();
}
