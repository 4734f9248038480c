// The merge, split and swap commands and click tools of the 2D mesh: the
// selection, the questions and the picks in the graphics window; the edits
// themselves are work/mesh/edit/merge_split.h's.
#include <cmath>

#include "foundation/geom2d.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "data/mesh/element_topology.h"
#include "ui/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"

// The selection is parked in each element's mark, because both the selection lists and the
// selected flags are cleared before the merge runs. Elements still in the list afterwards get
// their flag back from the mark. Whatever mark held before is lost, so a caller must not keep
// anything in it across this call.
bool meiMergeSelectedTriangles() {
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->mark = e->selected;
    seClearAllSelections(0);
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = 0;
    meiMergeAllTriangles(true);
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = e->mark;
    return true;
}

void meMergeTrianglesCommand() {
    if (!me2DMesh.elements.first) {
        gnMessage(mkWarning, "There are no elements to merge.");
        return;
    }
    // The count has three outcomes: exactly one element is refused, since a merge needs a pair;
    // none leads to the question about the whole mesh; two or more restrict the merge to the
    // selection.
    int selected = 0;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) selected += e->selected ? 1 : 0;
    if (selected == 1) {
        gnMessage(mkWarning, "You must select at least two elements.");
        return;
    }
    if (selected == 0) {
        BYTE ok = 0;
        gnInquiry(mkInquiry, "No elements are selected.  Do you want to merge the entire mesh?", &ok);
        if (!ok) return;
    }
    // The prompt edits a local copy, so leaving it with false keeps the stored option as it was.
    // An accepted angle is written back before the merge starts and becomes the default of the
    // next prompt.
    double angle = mesh2DOptions.minimumInteriorQuadAngle;
    if (!gnInputReal(&angle, 2, -1e37, 1e37, "Enter minimum interior angle of quadrilateral (deg):", nullptr)) return;
    mesh2DOptions.minimumInteriorQuadAngle = angle;
    gnBusyCursor(1);
    if (selected >= 2)
        meiMergeSelectedTriangles();
    else
        meiMergeAllTriangles();
    gnBusyCursor(0);
}

void meSplitQuadrilateralsCommand() {
    if (!me2DMesh.elements.first) {
        gnMessage(mkWarning, "There are no elements to split.");
        return;
    }
    // The scan stops at the first selected element. The answer is kept, because after the question
    // a false value here means that the whole mesh is to be split.
    bool any = false;
    for (const Element* e = me2DMesh.elements.first; e && !any; e = e->next) any = e->selected;
    if (!any) {
        BYTE ok = 0;
        gnInquiry(mkInquiry, "No elements are selected.  Do you want to split the entire mesh?", &ok);
        if (!ok) return;
    }
    gnBusyCursor(1);
    // The successor is read before the split, so the walk does not depend on what the split does
    // to the links of e. The test short-circuits: triangles and, with a selection, unselected
    // elements never reach the split. A failed split ends the loop, but elements already split
    // stay split and the cleanup below still runs.
    for (Element* e = me2DMesh.elements.first; e;) {
        Element* next = e->next;
        if ((!any || e->selected) && !elIsTriangle(e) && !meiSplitQuadrilateral(e)) break;
        e = next;
    }
    seClearAllSelections(0);
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = 0;
    // The remembered hit holds an element pointer from before the split, so it is dropped rather
    // than reused by a later search.
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    gnBusyCursor(0);
}

namespace {

// The triangle under the screen point and the neighbour across its corner
// edge nearest to the point, within the 8-pixel pick window; null
// neighbour when there is none.
struct ClickedEdge {
    Element* triangle = nullptr;
    Element* neighbor = nullptr;
    // True with a null neighbour means that the click was close enough to an edge, but no other
    // element was found there.
    bool near = false;
};

// Accepts a null element or a non-triangle and returns without a neighbour, so callers can pass on
// the result of the point search unchecked.
ClickedEdge meiEdgeAtPoint(Element* element, double x, double y) {
    ClickedEdge r;
    r.triangle = element;
    if (!element || !elIsTriangle(element)) return r;
    const Mpoint3 p{x, y, 0.0};
    double nearest = 0.0;
    int edge = 0;
    // c counts the three edges while k follows the corner indices, which need not be 0, 1, 2 when
    // the node array also holds midside nodes. The first edge seeds the minimum, and on a tie the
    // earlier edge stays.
    for (int c = 0, k = 0; c < 3; ++c, k = elNextCornerIndex(element, k)) {
        const MeshNode* a = element->nodes[k];
        const MeshNode* b = element->nodes[elNextCornerIndex(element, k)];
        const double d = gmDistancePointToSegment2D(Mpoint3{a->x, a->y, 0.0}, Mpoint3{b->x, b->y, 0.0}, p);
        if (c == 0 || d < nearest) {
            nearest = d;
            edge = k;
        }
    }
    // The world distance is turned into pixels with the size of the x scale, whatever its sign.
    // With a scale of 4, a distance of 2.0 gives 8.5 and passes, while 2.2 gives 9.3 and is too
    // far.
    const double pixels = nearest * std::fabs(vwView.xScale) + 0.5;
    r.near = pixels < 9.0;
    if (!r.near) return r;
    const MeshNode* a = element->nodes[edge];
    const MeshNode* b = element->nodes[elNextCornerIndex(element, edge)];
    r.neighbor = meFindElementWithEdge(a, b);
    if (r.neighbor == element) r.neighbor = nullptr;
    return r;
}

// Writes the world position to x and y even when no element is hit; the result is then null.
Element* meiElementAtScreenPoint(int sx, int sy, double* x, double* y) {
    double p[3] = {0.0, 0.0, 0.0};
    vwScreenToWorld(sx, sy, p);
    *x = p[0], *y = p[1];
    SubTriangle hit{nullptr, 0};
    int notFound = 1;
    meFindElementContainingPoint(&me2DMesh.elements, &hit, p[0], p[1], &notFound);
    return notFound ? nullptr : hit.element;
}

void meiRedrawSnapGrid() {
    if (drawingGrid.shown) vwDrawSnapGrid();
}

}  // namespace

void meSwapEdgeAtPoint(int sx, int sy) {
    double x = 0.0, y = 0.0;
    Element* element = meiElementAtScreenPoint(sx, sy, &x, &y);
    const ClickedEdge c = meiEdgeAtPoint(element, x, y);
    if (!element || !elIsTriangle(element) || !c.neighbor || !elIsTriangle(c.neighbor)) {
        tkBeep();
        return;
    }
    // Both triangles are erased while they still have their old diagonal; after the swap the old
    // edge could no longer be drawn over. The drawing below also runs after a refusal, which puts
    // the unchanged pair back on the screen.
    mdEraseElement(element);
    mdEraseElement(c.neighbor);
    int refused = 1;
    meiSwapTriangleDiagonal(element, c.neighbor, &refused);
    mdDrawElement(element);
    mdDrawElement(c.neighbor);
    if (refused) {
        tkBeep();
        return;
    }
    meiDelete2DContourLabels();
    meiRedrawSnapGrid();
}

// Once the busy cursor is on, every way out has to switch it off again. A quadrilateral is split
// wherever it is clicked, while a triangle is merged only when the click lies close to an edge
// shared with another triangle.
void meMergeOrSplitAtPoint(int sx, int sy) {
    if (!me2DMesh.elements.first) return;
    gnBusyCursor(1);
    double x = 0.0, y = 0.0;
    Element* element = meiElementAtScreenPoint(sx, sy, &x, &y);
    if (!element) {
        tkBeep();
        gnBusyCursor(0);
        return;
    }
    if (!elIsTriangle(element)) {
        if (!meiSplitQuadrilateral(element)) tkBeep();
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        gnBusyCursor(0);
        return;
    }
    const ClickedEdge c = meiEdgeAtPoint(element, x, y);
    if (!c.neighbor || !elIsTriangle(c.neighbor)) {
        tkBeep();
        gnBusyCursor(0);
        return;
    }
    // Starts as refused, so only an explicit meMerged from the merge counts as success.
    int result = meMergeRefused;
    meiMergeTwoTriangles(element, c.neighbor, &result);
    gnBusyCursor(0);
    if (result != meMerged) {
        tkBeep();
        if (result == meMergeMaterialsDiffer) gnMessage(mkWarning, "Elements of different materials cannot be merged.");
        return;
    }
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    meiDelete2DContourLabels();
    meiRedrawSnapGrid();
}
