/*
 * Selects elements of the 2D or 3D mesh by click, box, polygon, line, id or thin shape, with the
 * module deciding the mesh where a command serves both. The state is the selected byte in each
 * element, so counts and queries walk the element list. Most commands end in
 * seInsertElementIntoSelecteds, which keeps byte and marker in step and gives hidden elements the
 * byte but no marker. The clears rely on that rule when they decide which markers to flip. Thin
 * triangle selection also uses the elements' mark bytes as its visited flags.
 */
#include "ui/select/selection/element_selection.h"

#include <cmath>
#include <new>
#include <vector>

#include "data/grid/grid_display_options.h"
#include "platform/types.h"
#include "foundation/geom2d.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/id_dialogs.h"
#include "ui/select/selection/screen_tests.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using sesel::Pixel;
using sesel::SelectionPolygon;

namespace {

bool in2DModule() { return currentModule == MODULE_2DMESH; }
// Every module other than the 2D mesh one works on the 3D mesh.
Mesh& currentMesh() { return in2DModule() ? me2DMesh : me3DMesh; }

void drawMarker(const Element* e) {
    if (in2DModule())
        seDraw2DElementMarker(e);
    else
        seDraw3DElementMarker(e);
}

void flipMarker(const Element* e) {
    if (in2DModule())
        seToggle2DElementMarker(e);
    else
        seToggle3DElementMarker(e);
}

// The node's screen pixel for the 2D tests: world x, y in a plan view,
// projected otherwise.
Pixel nodePixel(const MeshNode* n) { return sesel::projectedPixel(n->x, n->y, n->z); }

Pixel centroidPixel(const Element* e) { return sesel::transformedPixel(e->centroidX, e->centroidY, e->centroidZ); }

template <class Test>
bool everyNode(const Element* e, Test test) {
    // Fewer than three nodes, or a missing node, makes the test fail, so an incomplete element is
    // never taken by a box or polygon.
    if (!e->nodes || e->nodeCount < 3) return false;
    for (int k = 0; k < e->nodeCount; ++k)
        if (!e->nodes[k] || !test(nodePixel(e->nodes[k]))) return false;
    return true;
}

// A point of the line tests in view-plane units: world x, y in a plan
// view, else projected to a whole pixel and mapped back.
Mpoint3 lineUnits(const MeshNode* n) {
    if (vwView.planView) return Mpoint3{n->x, n->y, 0.0};
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(n->x, n->y, n->z, &sx, &sy);
    // The ends of the dragged line go through the same pixel-to-world mapping, which makes both
    // comparable in the intersection test.
    return Mpoint3{vwPixelToWorldX(drPixel(sx)), vwPixelToWorldY(drPixel(sy)), 0.0};
}

void clearElements(ElementList& list, bool twoD) {
    for (Element* e = list.first; e; e = e->next) {
        if (!e->selected) continue;
        e->selected = 0;
        // A hidden element was selected without a marker, so flipping one here would draw it
        // instead of removing it.
        if (!e->visible) continue;
        if (twoD)
            seToggle2DElementMarker(e);
        else
            seToggle3DElementMarker(e);
    }
}

int countSelected(const ElementList& list) {
    int n = 0;
    for (const Element* e = list.first; e; e = e->next)
        if (e->selected) ++n;
    return n;
}

Element* firstSelected(const ElementList& list) {
    for (Element* e = list.first; e; e = e->next)
        if (e->selected) return e;
    return nullptr;
}

bool isTriangle(const Element* e) { return e && (e->nodeCount == 3 || e->nodeCount == 6); }

}  // namespace

void seInsertElementIntoSelecteds(Element* element, std::uint8_t toggle) {
    if (!element) return;
    // Toggle has no effect on a hidden element: it ends up selected whatever its state was.
    if (!element->visible) {
        element->selected = 1;
        return;
    }
    if (!element->selected) {
        element->selected = 1;
        drawMarker(element);
    } else if (toggle) {
        element->selected = 0;
        flipMarker(element);
    }
}

void seClearSelected2DMeshElements() { clearElements(me2DMesh.elements, true); }
void seClearSelected3DMeshElements() { clearElements(me3DMesh.elements, false); }
Element* seGetFirstSelected2DMeshElement() { return firstSelected(me2DMesh.elements); }
Element* seGetFirstSelected3DMeshElement() { return firstSelected(me3DMesh.elements); }
int seCountSelected2DMeshElements() { return countSelected(me2DMesh.elements); }
int seCountSelected3DMeshElements() { return countSelected(me3DMesh.elements); }

Element* seGetSingleSelected3DMeshElement() {
    Element* only = nullptr;
    for (Element* e = me3DMesh.elements.first; e; e = e->next) {
        if (!e->selected) continue;
        // A second selected element ends the search, so null means either none or more than one.
        if (only) return nullptr;
        only = e;
    }
    return only;
}

// Builds a fresh list that the caller releases with seFreeElementPointerList. Cells are put in at
// the head, so the order is the reverse of the mesh's. Null stands for an empty selection as well
// as for a failed allocation, after which the partial list is already released.
SelectionCell* seGetSelected2DMeshElements() {
    SelectionCell* head = nullptr;
    for (Element* e = me2DMesh.elements.first; e; e = e->next) {
        if (!e->selected) continue;
        SelectionCell* c = seNewSelectionCell(e);
        if (!c) {
            gnOutOfMemory("seGetSelected2DMeshElements");
            seFreeElementPointerList(&head);
            return nullptr;
        }
        c->next = head;
        head = c;
    }
    return head;
}

void seFreeElementPointerList(SelectionCell** head) {
    while (*head) {
        // The link is read before the cell is released, as it cannot be read afterwards.
        SelectionCell* next = (*head)->next;
        seFreeSelectionCell(*head);
        *head = next;
    }
}

void seSelectAllMeshElements() {
    for (Element* e = currentMesh().elements.first; e; e = e->next)
        if (e->visible) seInsertElementIntoSelecteds(e, 0);
}

// Resets the bytes without touching markers, unlike seClearSelected2DMeshElements; markers on
// screen stay until something redraws them.
void seUnmark2DMeshElements() {
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = 0;
}

void seUnmark3DMeshElements() {
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = 0;
}

// ---- Picks ----------------------------------------------------------------------------

Element* seiFind2DMeshElementAtPoint(double vx, double vy) {
    std::vector<Mpoint3> outline;
    for (Element* e = me2DMesh.elements.first; e; e = e->next) {
        if (!e->nodes || e->nodeCount < 3) continue;
        outline.clear();
        // The corners: every node of a linear element, every second of a
        // quadratic one.
        const int step = (e->nodeCount == 6 || e->nodeCount == 8) ? 2 : 1;
        bool complete = true;
        for (int k = 0; k < e->nodeCount; k += step) {
            if (!e->nodes[k]) {
                complete = false;
                break;
            }
            double p[3] = {e->nodes[k]->x, e->nodes[k]->y, e->nodes[k]->z};
            vwTransformPoint(p);
            outline.push_back(Mpoint3{p[0], p[1], p[2]});
        }
        // An outline with a missing corner is passed over. Hidden elements are not, so the caller
        // has to check visible.
        if (complete && gmPointInPolygon2D(outline.data(), static_cast<int>(outline.size()), vx, vy) >= 0) return e;
    }
    return nullptr;
}

Element* seiFind3DMeshElementAtPoint(double vx, double vy) {
    for (Element* e = me3DMesh.elements.first; e; e = e->next) {
        // Bit f stands for face f: a value of 5 leaves just faces 0 and 2 to test. An element with
        // no bit set lies inside the mesh and cannot be clicked. The first match in list order is
        // returned, without comparing depths.
        if (!e->exteriorFaces) continue;
        for (int f = 0; f < 8; ++f)
            if ((e->exteriorFaces & (1 << f)) && bdElementFaceIsUpward(e, f) && sesel::faceHoldsPoint(e, f, vx, vy))
                return e;
    }
    return nullptr;
}

void seClickSelectMeshElement(int px, int py) {
    const double vx = vwPixelToWorldX(px), vy = vwPixelToWorldY(py);
    Element* e = in2DModule() ? seiFind2DMeshElementAtPoint(vx, vy) : seiFind3DMeshElementAtPoint(vx, vy);
    // A hidden 2D element under the click hides whatever lies below it.
    if (!e || !e->visible) {
        tkBeep();
        return;
    }
    seInsertElementIntoSelecteds(e, 1);
}

void seBoxSelect2DMeshElements(int px, int py) {
    if (!me2DMesh.elements.first) return;
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    // All nodes must lie in the box, and elements already selected are toggled off.
    for (Element* e = me2DMesh.elements.first; e; e = e->next)
        if (e->visible && everyNode(e, [&](Pixel p) { return sesel::inBox(r, p); }))
            seInsertElementIntoSelecteds(e, 1);
}

void seBoxSelect3DMeshElements(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    // In 3D the centroid alone decides, and toggle 0 keeps earlier selections, so repeated boxes
    // add up.
    for (Element* e = me3DMesh.elements.first; e; e = e->next)
        if (e->visible && sesel::inBox(r, centroidPixel(e))) seInsertElementIntoSelecteds(e, 0);
}

void sePolySelect2DMeshElements(InputPoint* points, int count) {
    // The polygon is built before the empty-mesh test, so the points are handed over in that case
    // too.
    SelectionPolygon poly(points, count, __func__);
    if (poly.empty() || !me2DMesh.elements.first) return;
    for (Element* e = me2DMesh.elements.first; e; e = e->next)
        if (e->visible && everyNode(e, [&](Pixel p) { return poly.where(p) >= 0; })) seInsertElementIntoSelecteds(e, 0);
}

void sePolySelect3DMeshElements(InputPoint* points, int count) {
    SelectionPolygon poly(points, count, __func__);
    if (poly.empty()) return;
    for (Element* e = me3DMesh.elements.first; e; e = e->next)
        if (e->visible && poly.inside(centroidPixel(e))) seInsertElementIntoSelecteds(e, 0);
}

void seLineSelectMeshElements(int px, int py) {
    Mesh& mesh = currentMesh();
    if (!mesh.elements.first) return;
    const bool twoD = in2DModule();
    const InputPoint end = sesel::dragRubberLine(px, py);
    const Mpoint3 a{vwPixelToWorldX(px), vwPixelToWorldY(py), 0.0};
    const Mpoint3 b{vwPixelToWorldX(end.x), vwPixelToWorldY(end.y), 0.0};
    for (Element* e = mesh.elements.first; e; e = e->next) {
        if (!e->nodes || e->nodeCount < 2) continue;
        for (int k = 0; k < e->nodeCount; ++k) {
            const MeshNode* p = e->nodes[k];
            // The modulo closes the ring: with four nodes, k = 3 pairs node 3 with node 0.
            const MeshNode* q = e->nodes[(k + 1) % e->nodeCount];
            if (!p || !q) break;
            double x = 0.0, y = 0.0, z1 = 0.0, z2 = 0.0;
            int hit = 0;
            meIntersectSegments(a, b, lineUnits(p), lineUnits(q), &x, &y, &z1, &z2, &hit);
            if (!hit) continue;
            if (e->visible) seInsertElementIntoSelecteds(e, twoD ? 1 : 0);
            // One crossing settles the element. A line running right through cuts two edges, and
            // in 2D a second toggle would undo the first.
            break;
        }
    }
}

// ---- Commands -------------------------------------------------------------------------

void seFindElementDialog() {
    // Selections are cleared before anything is asked, so they are gone even if the dialog is
    // cancelled or the id is not found.
    seClearAllSelections(0);
    const bool twoD = in2DModule();
    Mesh& mesh = currentMesh();
    if (!mesh.elements.first) {
        gnMessage(mkWarning, twoD ? "A 2D Mesh must exist." : "A 3D Mesh must exist.");
        return;
    }
    int id = 1;
    if (!seAskForId("Enter the element id number:", &id)) return;
    Element* found = nullptr;
    for (Element* e = mesh.elements.first; e && !found; e = e->next)
        if (e->id == id) found = e;
    if (!found) {
        // The longest id, -2147483648, makes 44 characters plus the terminator, which fits.
        char text[64];
        std::snprintf(text, sizeof text, "No element was found with id of %d.", id);
        gnMessage(mkInformation, text);
        return;
    }
    gsSelectTool(twoD ? 17 : 38);
    if (twoD) {
        seClearSelected2DMeshElements();
        // The marker shows with the next redraw.
        found->selected = 1;
    } else {
        seClearSelected3DMeshElements();
        seInsertElementIntoSelecteds(found, 0);
    }
}

void seAspectRatioDialog() {
    if (!seAskForReal("Enter minimum element aspect ratio:", &mesh2DOptions.minimumElementAspectRatio, 4)) return;
    // The limit matters to the display just while thin elements are shown; otherwise no redraw is
    // requested.
    if (mesh2DDisplay.thinElements.display) tkRequestRedraw(0);
}

// Selects thin triangles connected to the mesh border. The search enters at triangles with a free
// edge and passes from one thin triangle to its neighbours, so a thin triangle enclosed by better
// shaped ones is not selected.
void seSelectThinTriangles() {
    drSelectCanvas(0, -1);
    if (!me2DMesh.elements.first) return;
    // Marks left from earlier use would make triangles look visited and block the search.
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->mark = 0;
    const double limit = mesh2DOptions.minimumElementAspectRatio;
    // A chain of slivers can run through the whole mesh: the triangles to
    // enter wait on an explicit stack.
    std::vector<Element*> stack;
    auto enter = [&](Element* start) {
        stack.push_back(start);
        while (!stack.empty()) {
            Element* t = stack.back();
            stack.pop_back();
            // The same triangle can be pushed by several neighbours before it is popped, so the
            // mark is tested again here. Elements that are not triangles stop the spread.
            if (!isTriangle(t) || t->mark) continue;
            t->mark = 1;
            // With a limit of 0.2, a triangle of 0.15 is selected and its neighbours are queued,
            // while one of 0.3 is just marked and ends that path. A value equal to the limit
            // counts as thin.
            if (elComputeTriangleShape(t) > limit) continue;
            seInsertElementIntoSelecteds(t, 0);
            // Corner indices come from elNextCornerIndex rather than from k, because a triangle
            // may have three or six nodes.
            for (int corner = 0, k = 0; k < 3; ++k, corner = elNextCornerIndex(t, corner)) {
                Element* n = elGetEdgeNeighbor(t, corner);
                if (n && !n->mark) stack.push_back(n);
            }
        }
    };
    try {
        for (Element* e = me2DMesh.elements.first; e; e = e->next) {
            if (!isTriangle(e) || e->mark) continue;
            // A null neighbour marks a border edge, and one such edge is enough to start from this
            // triangle.
            for (int corner = 0, k = 0; k < 3; ++k, corner = elNextCornerIndex(e, corner))
                if (!elGetEdgeNeighbor(e, corner)) {
                    enter(e);
                    break;
                }
        }
    } catch (const std::bad_alloc&) {
        // Triangles selected before the stack ran out of memory stay selected.
        gnOutOfMemory("seSelectThinTriangles");
    }
}
