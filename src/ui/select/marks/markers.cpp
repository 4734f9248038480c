/*
 * Projects selected objects to the screen and marks them there. Most figures are XOR-filled, so
 * the same call that shows a marker takes it away again; strings and the grid squares are painted
 * in colour and have erase paths that paint background and restore some of what was covered. While
 * seMarkerRecorder is set, the XOR figures and grid squares pass their points to it instead of
 * drawing. The draw-all and erase-all functions at the end find the marked objects through the
 * selection lists and the objects' selected flags. They work the figures out afresh, so the
 * selection, the view and the visibility flags must not change between a draw and its erase.
 */
#include "ui/select/marks/markers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/datasets/material.h"
#include "foundation/numeric.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "data/geology/boreholes/borehole.h"
#include "data/grid/grid.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "data/models/femwater/femwater_display_options.h"
#include "data/models/femwater/femwater_records.h"
#include "data/models/model_flags.h"
#include "ui/models/modflow/display/bc_display.h"
#include "ui/models/mt3d/display/transport_symbols.h"
#include "data/models/modpath/starting/starting_positions.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/marks/icons.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/selection/vertex_strings.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/status.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/series/observation/observation_curves.h"

// Applied at the start of each XorScope that draws, so its colour and fill decide what the XOR
// figures look like.
DisplayStyle seMarkerStyle;
// Receives screen points. The arrays are locals of the figure functions, so a recorder must copy
// what it wants to keep. A count of 1 stands for a figure known by its position alone, such as a
// zone, a feature polygon's label point or a grid square. The string functions do not consult it
// and draw regardless.
void (*seMarkerRecorder)(const Mpoint2* points, int count) = nullptr;

namespace {

constexpr int kRed = 9;
constexpr int kWhite = 0;
constexpr int kBlack = 1;

// Every XOR figure is drawn between these: the marker style, XOR, and copy
// mode again at the end.
struct XorScope {
    // Scopes must not be nested: the end of the inner one would switch to copy mode while the
    // outer one still has figures to draw. This is why helpers such as markerSquares and faceFill
    // leave the scope to their caller.
    XorScope() {
        if (seMarkerRecorder) return;
        dpApplyDisplayStyle(&seMarkerStyle);
        drSetDrawMode(1);
    }
    // The recorder is tested again here, so it must not be set or cleared while a scope is open;
    // setting it inside one would leave XOR mode on for all later drawing.
    ~XorScope() {
        if (!seMarkerRecorder) drSetDrawMode(0);
    }
    // A copy's destructor would switch back to copy mode while the first scope is still in use.
    XorScope(const XorScope&) = delete;
    XorScope& operator=(const XorScope&) = delete;
};

// The filled figures pass through here, which spares them a recorder test of their own.
void fill(const Mpoint2* points, int count) {
    if (seMarkerRecorder)
        seMarkerRecorder(points, count);
    else
        drDrawPolygon(count, points);
}

Mpoint2 screenOf(double x, double y, double z) {
    Mpoint2 p{0.0, 0.0};
    vwWorldToScreen(x, y, z, &p.x, &p.y);
    return p;
}

Mpoint2 screenOf(const TinVertex* v) { return screenOf(v->x, v->y, v->z); }
Mpoint2 screenOf(const MeshNode* n) { return screenOf(n->x, n->y, n->z); }

// The standard marker's squares, inside an XOR scope of the caller: 8
// pixels wide, centred on (x -/+ 3, y -/+ 3). Four squares XOR-filled over
// one another leave (L xor R) x (T xor B) inverted, L and R being the
// columns of the left and right squares and T and B the rows of the upper
// and lower ones: four rectangles, each of whose pixels is inverted once (a
// rectangle's border and inside never share a pixel).
void markerSquares(double x, double y) {
    // The recorder gets the four whole squares, overlaps included, and not the rectangles that are
    // drawn further down.
    if (seMarkerRecorder) {
        for (const Mpoint2 c : {Mpoint2{x - 3, y + 3}, Mpoint2{x + 3, y + 3}, Mpoint2{x + 3, y - 3}, Mpoint2{x - 3, y - 3}}) {
            const Mpoint2 square[4] = {{c.x - 4, c.y - 4}, {c.x + 4, c.y - 4}, {c.x + 4, c.y + 4}, {c.x - 4, c.y + 4}};
            seMarkerRecorder(square, 4);
        }
        return;
    }
    // The odd-covered parts of two half-open intervals: the stretches
    // between their sorted ends, first to second and third to fourth.
    auto xorOf = [](int a, int b, int c, int d, int out[4]) {
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out[3] = d;
        std::sort(out, out + 4);
    };
    // For x = 100 the left square covers columns 93 to 101 and the right one 99 to 107. Sorted,
    // the ends are 93, 99, 101, 107, so the odd-covered stretches are 93 to 99 and 101 to 107; the
    // strip from 99 to 101 is covered twice and drops out. Rows work the same way.
    int cols[4], rows[4];
    xorOf(drPixel(x - 7), drPixel(x + 1), drPixel(x - 1), drPixel(x + 7), cols);
    xorOf(drPixel(y - 7), drPixel(y + 1), drPixel(y - 1), drPixel(y + 7), rows);
    // The step of 2 picks the first and third stretch ends, giving four rectangles. A stretch
    // whose ends fall on the same pixel has no width and is skipped.
    for (int i = 0; i < 4; i += 2)
        for (int j = 0; j < 4; j += 2)
            if (cols[i + 1] > cols[i] && rows[j + 1] > rows[j])
                drDrawFilledRectangle(cols[i], rows[j], cols[i + 1] - cols[i], rows[j + 1] - rows[j]);
}

void vertexFigure(const TinVertex* v) {
    if (!v) return;
    const Mpoint2 p = screenOf(v);
    XorScope xor_;
    markerSquares(p.x, p.y);
}

void triangleFigure(const TinTriangle* t) {
    // Half-built triangles get no marker at all, so a missing corner cannot leave a figure that a
    // later call would fail to cancel.
    if (!t || !t->corners[0] || !t->corners[1] || !t->corners[2]) return;
    const Mpoint2 p[3] = {screenOf(t->corners[0]), screenOf(t->corners[1]), screenOf(t->corners[2])};
    XorScope xor_;
    fill(p, 3);
}

void tinFigure(const Tin* tin) {
    if (!tin) return;
    // The stored icon point is used as it stands. Draw-all calls seDrawTinIcons first, which
    // refreshes it; recomputing it between the draw and the erase of a marker could move the
    // figure, and the two would no longer cancel.
    const Mpoint2 c = screenOf(tin->iconPoint[0], tin->iconPoint[1], tin->iconPoint[2]);
    const Mpoint2 p[3] = {{c.x - 12, c.y + 9}, {c.x + 13, c.y + 9}, {c.x + 1, c.y - 12}};
    XorScope xor_;
    fill(p, 3);
}

void solidFigure(const Solid* solid) {
    if (!solid) return;
    const Mpoint2 c = screenOf(solid->centroid[0], solid->centroid[1], solid->centroid[2]);
    // The square is 18 pixels wide and fits within the 20 pixel outline of the solid's icon.
    const Mpoint2 p[4] = {{c.x - 9, c.y - 7}, {c.x + 9, c.y - 7}, {c.x + 9, c.y + 11}, {c.x - 9, c.y + 11}};
    XorScope xor_;
    fill(p, 4);
}

void xsectionFigure(const XSection* section) {
    if (!section) return;
    const Mpoint2 c = screenOf(section->centre[0], section->centre[1], section->centre[2]);
    const Mpoint2 p[4] = {{c.x - 13, c.y}, {c.x + 1, c.y + 14}, {c.x + 15, c.y + 1}, {c.x + 1, c.y - 13}};
    XorScope xor_;
    fill(p, 4);
}

void scatterSetFigure(const ScatterSet* set) {
    if (!set) return;
    Mpoint2 p[5];
    // Taking the points from the icon's own function keeps marker and icon in register when the
    // icon's shape or radius is changed.
    seiScatterSetPentagon(set, p);
    XorScope xor_;
    fill(p, 5);
}

void meshNodeFigure(const MeshNode* node) {
    if (!node) return;
    const Mpoint2 p = screenOf(node);
    XorScope xor_;
    markerSquares(p.x, p.y);
}

void element2DFigure(const Element* e) {
    if (!e || !e->nodes || e->nodeCount < 3) return;
    // A selection pass marks every element it takes: the corners of the
    // usual elements stay on the stack.
    constexpr int kOnStack = 16;
    Mpoint2 onStack[kOnStack];
    std::vector<Mpoint2> more;
    Mpoint2* p = onStack;
    // A polygon of up to 16 nodes needs no heap allocation; a larger one, say of 20 nodes, moves
    // to the vector, and p hides the difference from the loop below.
    if (e->nodeCount > kOnStack) {
        more.resize(static_cast<std::size_t>(e->nodeCount));
        p = more.data();
    }
    int count = 0;
    // Missing nodes are left out and the others close up, so count, not nodeCount, tells how many
    // points have been set.
    for (int k = 0; k < e->nodeCount; ++k)
        if (e->nodes[k]) p[count++] = screenOf(e->nodes[k]);
    XorScope xor_;
    fill(p, count);
}

// One face's corners filled, inside the caller's XOR scope.
void faceFill(const Element* e, int face) {
    // Faces are triangles or quadrilaterals; the limit of 4 also protects the array below. A
    // missing node drops the whole face, before anything has been drawn.
    const int n = elGetFaceNodeCount(e, face);
    if (n < 3 || n > 4) return;
    Mpoint2 p[4];
    for (int k = 0; k < n; ++k) {
        const MeshNode* node = elGetFaceNode(e, face, k);
        if (!node) return;
        p[k] = screenOf(node);
    }
    fill(p, n);
}

// Fills the faces that can be seen: those turned to the viewer with no visible element beyond
// them. When two visible elements share a face, that face is left out for both. The outcome
// depends on the visible flags of the element and its neighbours and on the view direction, so
// take the marker off before changing any of these; otherwise the second XOR fills other faces
// than the first and leaves traces.
void element3DFigure(const Element* e) {
    if (!e || !e->visible) return;
    XorScope xor_;
    const int faces = elGetNumberOfFaces(e);
    for (int f = 0; f < faces; ++f) {
        const Element* beyond = elGetFaceNeighbor(e, f);
        if ((!beyond || !beyond->visible) && elFaceFacesViewer(e, f)) faceFill(e, f);
    }
}

// Neither the element's visibility nor the direction of the face is tested here; the caller
// decides whether the face should be marked.
void boundaryFaceFigure(const Element* e, int face) {
    if (!e) return;
    XorScope xor_;
    faceFill(e, face);
}

void zoneFigure(const MaterialZone* zone) {
    if (!zone) return;
    const Mpoint2 c = screenOf(zone->labelX, zone->labelY, zone->labelZ);
    XorScope xor_;
    if (seMarkerRecorder) {
        seMarkerRecorder(&c, 1);
        return;
    }
    // The marker grows with the selection point size: a size of 4 gives 14.
    drSetPointSize(seSelectionPointSize * 2 + 6);
    drDrawPointMarker(c.x, c.y, 1);
}

// ---- Grid squares ---------------------------------------------------------------

void gridSquare(bool threeD, int id, int erase) {
    // Paints a square at a cell centre in a cell-centred grid (type 1), or at a node otherwise.
    // The id counts from 1 and means a cell or a node accordingly. Nothing is XORed here: painting
    // twice leaves the square standing, and taking it off needs a call with erase set.
    const GridHeader& g = threeD ? gd3DGrid : gd2DGrid;
    Mpoint3 p{0.0, 0.0, 0.0};
    if (g.type == 1) {
        p = threeD ? gdGet3DGridCellCenter(id) : gdGet2DGridCellCenter(id);
    } else if (threeD) {
        double xyz[3] = {0.0, 0.0, 0.0};
        gdGet3DGridNodeXYZ(xyz, id);
        p = Mpoint3{xyz[0], xyz[1], xyz[2]};
    } else {
        p = gdGet2DGridNodeXYZ(id);
    }
    const Mpoint2 s = screenOf(p.x, p.y, p.z);
    if (seMarkerRecorder) {
        seMarkerRecorder(&s, 1);
        return;
    }
    // Red would not show on a red background, so white takes its place there.
    drSetColor(erase ? backgroundColor : backgroundColor == kRed ? kWhite : kRed);
    gnDrawSymbol(s.x, s.y, 1, 8);
    // The erased square took the boundary-condition symbols under it along;
    // in a straight view every cell on the line of sight may show there.
    if (erase && threeD && modflowPresent && g.cells && id >= 1) {
        // In a grid whose squares sit on nodes, an id can be larger than the number of cells. The
        // count is checked before the array is read, and cell stays null for such an id.
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        const GridCell* cell = id <= cells ? g.cells[id - 1] : nullptr;
        if (vwView.planView || vwView.frontView || vwView.sideView)
            mfDrawColumnBCSymbols(cell);
        else
            mfDrawCellBCSymbols(cell);
    }
    // The transport symbols come after the flow ones, so where both models exist they are
    // repainted on top.
    if (erase && threeD && mtModelExists && g.cells && id >= 1) {
        if (vwView.planView || vwView.frontView || vwView.sideView)
            mtDrawLineSymbols(id);
        else
            mtDrawCellSymbols(id);
    }
}

// ---- Strings --------------------------------------------------------------------

struct Pixel {
    int x, y;
};

Pixel roundedOf(const Mpoint2& p) { return Pixel{gnRound(p.x), gnRound(p.y)}; }

// The centre is rounded to a whole pixel and the box is 2r wide on both axes, so an erase with the
// same point and radius covers the same pixels.
void stringCircle(const Mpoint2& at, int r) {
    const Pixel c = roundedOf(at);
    drDrawEllipse(c.x - r, c.y - r, 2 * r, 2 * r);
}

// Leaves the pen at the given width. The functions that call it finish with backToBlack, which
// resets it.
void stringLine(const Mpoint2& a, const Mpoint2& b, int width) {
    drSetLineStyle(0, width);
    drMoveTo(a.x, a.y);
    drLineTo(b.x, b.y);
}

// After each red figure the colour goes back to black and the pen to one
// pixel, as the rest of the drawing expects.
void backToBlack() {
    drSetColor(kBlack);
    drSetLineStyle(0, 1);
}

// Overwrites the shared dpScratchStyle, so nothing a caller keeps in it survives this call.
void applyErasePen() {
    dpSetDisplayStyle(&dpScratchStyle, dsLine, backgroundColor, 0, 1, 0);
    dpApplyDisplayStyle(&dpScratchStyle);
}

// Modules other than the 2D mesh one use the 3D mesh's node style. Drawing and erasing a string
// node both read the radius here, so a change of module or of the style in between would erase a
// circle of another size.
int nodeCircleRadius() {
    const DisplayStyle& s = currentModule == MODULE_2DMESH ? mesh2DDisplay.nodes : mesh3DDisplay.nodes;
    return s.u.point.radius;
}

// Puts back the node's own symbol after an erase; with node display switched off there is nothing
// to restore. The node must not be null.
void redrawNode(const MeshNode* node) {
    const DisplayStyle& s = currentModule == MODULE_2DMESH ? mesh2DDisplay.nodes : mesh3DDisplay.nodes;
    if (!s.display) return;
    dpApplyDisplayStyle(&s);
    const Mpoint2 p = screenOf(node);
    drDrawPointMarker(p.x, p.y, 1);
}

// List items are untyped pointers and the cast is not checked, so these two may be used just on
// lists that hold TIN vertices and mesh nodes respectively.
const TinVertex* vertexOf(const SelectionCell* c) { return static_cast<const TinVertex*>(c->item); }
const MeshNode* nodeOf(const SelectionCell* c) { return static_cast<const MeshNode*>(c->item); }

// ---- Draw-all and erase-all helpers -------------------------------------------------

template <class F>
void forEachItem(const SelectionList& list, F f) {
    // The next pointer is read after f returns, so f must not free or unlink the cell it was
    // called for. Cells with a null item are passed over.
    for (const SelectionCell* c = list.first; c; c = c->next)
        if (c->item) f(c->item);
}

// A selected zone counts here even if it has no material, whereas zoneMarkers leaves such a zone
// unmarked, as it has no icon either.
bool anyZoneSelected(const MaterialZone* zones) {
    for (; zones; zones = zones->next)
        if (zones->selected) return true;
    return false;
}

void zoneMarkers(const MaterialZone* zones) {
    for (; zones; zones = zones->next)
        if (zones->selected && zones->material) zoneFigure(zones);
}

bool anyBoundaryNodeSelected() {
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (b->selected) return true;
    return false;
}

bool anyBoundaryFaceSelected() {
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->selected) return true;
    return false;
}

bool anyElementSelected(const ElementList& list) {
    for (const Element* e = list.first; e; e = e->next)
        if (e->selected) return true;
    return false;
}

void boundaryNodeMarkers() {
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (b->selected) meshNodeFigure(b->node);
}

// Selected faces that do not point upward get no marker, so this can draw nothing although
// anyBoundaryFaceSelected is true.
void upwardFaceMarkers() {
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->selected && bdFaceIsUpward(f)) boundaryFaceFigure(f->element, f->face);
}

// Missing arrays and null records count as unselected, so a grid that has not been filled in yet
// gives false.
bool gridSelection(const GridHeader& g, int count, bool cells) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t selected = cells ? (g.cells && g.cells[i] ? g.cells[i]->selected : 0)
                                            : (g.nodes && g.nodes[i] ? g.nodes[i]->selected : 0);
        if (selected) return true;
    }
    return false;
}

// How many records carry the selection of a grid: its cells when it is
// cell-centred, else its nodes.
int gridRecordCount(bool threeD) {
    int cells = 0, nodes = 0;
    if (threeD)
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    else
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    return (threeD ? gd3DGrid : gd2DGrid).type == 1 ? cells : nodes;
}

// The records of a grid that carry a square: selected, shown and active.
void gridSquares(bool threeD, int erase) {
    const GridHeader& g = threeD ? gd3DGrid : gd2DGrid;
    const bool byCell = g.type == 1;
    const int count = gridRecordCount(threeD);
    // Records count from 0 and marker ids from 1, hence the i + 1 below. A selected record that is
    // hidden or inactive gets no square, so gridHasSelection can be true while nothing is painted.
    for (int i = 0; i < count; ++i) {
        bool marked = false;
        if (byCell && g.cells && g.cells[i])
            marked = g.cells[i]->selected && g.cells[i]->shown && g.cells[i]->active;
        else if (!byCell && g.nodes && g.nodes[i])
            marked = g.nodes[i]->selected && g.nodes[i]->shown && g.nodes[i]->active;
        if (!marked) continue;
        if (threeD)
            seDraw3DGridCellMarker(i + 1, erase);
        else
            seDraw2DGridCellMarker(i + 1, erase);
    }
}

bool gridHasSelection(bool threeD) {
    const GridHeader& g = threeD ? gd3DGrid : gd2DGrid;
    return gridSelection(g, gridRecordCount(threeD), g.type == 1);
}

void scatterSetMarkers(const ScatterSetList& list) {
    for (const ScatterSet* s = list.first; s; s = s->next)
        if (s->selected) scatterSetFigure(s);
}

// The selected flag is tested first because XOR on an unmarked set would draw a marker instead of
// removing one.
void unselectScatterSets(ScatterSetList& list) {
    for (ScatterSet* s = list.first; s; s = s->next)
        if (s->selected) seUnselectScatterSetMarker(s);
}

void element2DMarkers() {
    for (const Element* e = me2DMesh.elements.first; e; e = e->next)
        if (e->selected) element2DFigure(e);
}

void element3DMarkers() {
    for (const Element* e = me3DMesh.elements.first; e; e = e->next)
        if (e->selected) element3DFigure(e);
}

void vertexStringMarkers(bool erase) {
    // Vertex strings are painted, so unlike the XOR figures they need different calls for drawing
    // and erasing.
    for (const VertexString* s = seSelectedVertexStrings; s; s = s->next)
        erase ? seEraseVertexStringMarker(s->first) : seDrawVertexStringMarker(s->first);
}

void nodeStringMarkers(bool erase) {
    for (const NodeString* s = seSelectedNodeStrings; s; s = s->next)
        erase ? seEraseNodeStringMarker(s->first) : seDrawNodeStringMarker(s->first);
}

}  // namespace

// ---- The family -----------------------------------------------------------------------

namespace {

// Draws an open line: the last point is not joined to the first. At least one point is required,
// as points[0] is read without a test.
void polyline(const Mpoint2* points, int count) {
    if (seMarkerRecorder) {
        seMarkerRecorder(points, count);
        return;
    }
    drMoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) drLineTo(points[i].x, points[i].y);
}

void circleAround(int x, int y, int r) {
    if (seMarkerRecorder) {
        // A recorder works with points, so the circle is handed over as the square around it.
        const Mpoint2 box[4] = {{double(x - r), double(y - r)}, {double(x + r), double(y - r)},
                                {double(x + r), double(y + r)}, {double(x - r), double(y + r)}};
        seMarkerRecorder(box, 4);
        return;
    }
    drDrawArc(x - r, y - r, 2 * r, 2 * r, 0, 360);
}

// Inside an XOR scope of the caller.
void regionBrackets(const BoreholeContact* a, const BoreholeContact* b) {
    // In plan view the circle goes round the upper contact alone and b is not used.
    if (vwView.planView) {
        circleAround(a->screenX, a->screenY, a->drawWidth / 2 + 10);
        return;
    }
    // Both brackets take their half width from the upper contact. With a width of 20 and both
    // contacts at x 100, the left bracket starts at 90, goes out to 80, runs down to the lower
    // contact and comes back to 90; the right one mirrors it at 110 and 120.
    const double h = a->drawWidth / 2;
    const double ax = a->screenX, ay = a->screenY, bx = b->screenX, by = b->screenY;
    const Mpoint2 left[4] = {{ax - h, ay}, {ax - h - 10, ay}, {bx - h - 10, by}, {bx - h, by}};
    const Mpoint2 right[4] = {{ax + h, ay}, {ax + h + 10, ay}, {bx + h + 10, by}, {bx + h, by}};
    polyline(left, 4);
    polyline(right, 4);
}

}  // namespace

void seDrawInterfaceMarker(const BoreholeContact* contact) {
    if (!contact) return;
    const int w = contact->drawWidth;
    // With a width of 20 and the contact at (100, 50), the outer box runs from 85 to 115 and from
    // 45 to 55, the inner one from 92.5 to 107.5 and from 47.5 to 52.5. The inner area is inverted
    // twice and so looks untouched, which leaves a frame.
    const double l = contact->screenX - w / 2 - 5, t = contact->screenY - 5, width = w + 10;
    const Mpoint2 outer[4] = {{l, t}, {l + width, t}, {l + width, t + 10}, {l, t + 10}};
    const Mpoint2 inner[4] = {{l + width / 4, t + 2.5},
                              {l + 3 * width / 4, t + 2.5},
                              {l + 3 * width / 4, t + 7.5},
                              {l + width / 4, t + 7.5}};
    XorScope xor_;
    fill(outer, 4);
    fill(inner, 4);
}
// For the XOR figures the draw, toggle and erase names run the same code. Nothing records whether
// a marker is showing, so the caller has to keep the calls in step with the selection.
void seToggleInterfaceMarker(const BoreholeContact* contact) { seDrawInterfaceMarker(contact); }

void seDrawBhRegionMarker(const BoreholeContact* contact, const BoreholeContact* next) {
    // A region lies between two contacts, so the lowest contact of a hole, which has no next one,
    // marks nothing.
    if (!contact || !next) return;
    XorScope xor_;
    regionBrackets(contact, next);
}
void seToggleBhRegionMarker(const BoreholeContact* contact, const BoreholeContact* next) {
    seDrawBhRegionMarker(contact, next);
}

void seDrawBoreholeMarker(const Borehole* borehole) {
    if (!borehole || !borehole->contacts) return;
    XorScope xor_;
    const BoreholeContact* first = borehole->contacts;
    // One circle for the whole hole: going region by region would draw a circle per region, and
    // where contacts fall on the same screen point an even number of equal circles would cancel
    // out.
    if (vwView.planView) {
        const Mpoint2 top = screenOf(borehole->topPoint.x, borehole->topPoint.y, borehole->topPoint.z);
        circleAround(static_cast<int>(top.x), static_cast<int>(top.y), first->drawWidth / 2 + 10);
        return;
    }
    // The loop stops at the last contact with a successor: four contacts give three regions, and a
    // single contact gives no marker outside plan view.
    for (const BoreholeContact* c = first; c && c->next; c = c->next) regionBrackets(c, c->next);
}
void seToggleBoreholeMarker(const Borehole* borehole) { seDrawBoreholeMarker(borehole); }

void seDrawFeaturePointMarker(const FeaturePoint* point) {
    if (!point) return;
    double sx = 0.0, sy = 0.0;
    const double p[3] = {point->x, point->y, point->z};
    vwProjectPoint(p, &sx, &sy);
    XorScope xor_;
    // Rounding with floor works on both sides of zero: 10.5 becomes 11 and -3.4 becomes -3. The
    // squares are thus built around a whole pixel.
    markerSquares(std::floor(sx + 0.5), std::floor(sy + 0.5));
}
void seToggleFeaturePointMarker(const FeaturePoint* point) { seDrawFeaturePointMarker(point); }

void seDrawFeatureArcMarker(const FeatureArc* arc) {
    if (!arc || !arc->beginNode || !arc->endNode) return;
    // The recorder gets the arc as one polyline: begin node, inner vertices in list order, end
    // node. An arc without inner vertices gives two points.
    if (seMarkerRecorder) {
        std::vector<Mpoint2> points;
        auto add = [&](const FeaturePoint* q) {
            const double p[3] = {q->x, q->y, q->z};
            Mpoint2 s{0.0, 0.0};
            vwProjectPoint(p, &s.x, &s.y);
            points.push_back(s);
        };
        add(arc->beginNode);
        for (const ArcVertex* v = arc->vertices; v; v = v->next) add(v->vertex);
        add(arc->endNode);
        seMarkerRecorder(points.data(), static_cast<int>(points.size()));
        return;
    }
    // The marker keeps the arc's own line pattern and is two pixels wider than its line, so a
    // width of 2 becomes 4. A kind without a style counts as one pixel wide and gives 3.
    const DisplayStyle* own = feArcKindStyle(arc->atts.kind);
    DisplayStyle wide{};
    wide.kind = 1;
    wide.color = backgroundColor;
    wide.u.line.style = own ? own->u.line.style : 0;
    wide.u.line.width = (own ? own->u.line.width : 1) + 2;
    dpApplyDisplayStyle(&wide);
    // The mode is set by hand because the arc is drawn with a style of its own instead of the
    // marker style. A return added before copy mode is set again would leave all later drawing in
    // XOR.
    drSetDrawMode(1);
    dpDisplayFeatureArc(arc);
    // An observation arc shows which way its profile runs.
    if (arc->atts.observation) obDrawArcSideArrows(arc);
    // The arrows must be drawn before this switch: in copy mode a second call would not take them
    // off again.
    drSetDrawMode(0);
    drFlush();
}
void seToggleFeatureArcMarker(const FeatureArc* arc) { seDrawFeatureArcMarker(arc); }

void seDrawFeaturePolyMarker(const FeaturePoly* polygon) {
    if (!polygon) return;
    if (seMarkerRecorder) {
        const Mpoint2 at{polygon->labelPoint.x, polygon->labelPoint.y};
        seMarkerRecorder(&at, 1);
        return;
    }
    XorScope xor_;
    dpDisplayFeaturePolygon1(polygon, 1);
}
void seToggleFeaturePolyMarker(const FeaturePoly* polygon) { seDrawFeaturePolyMarker(polygon); }

// The coordinates are screen pixels, not model coordinates; nothing is projected here.
void seDrawMarker(double x, double y) {
    XorScope xor_;
    markerSquares(x, y);
}

void seDrawVertexMarker(const TinVertex* vertex) { vertexFigure(vertex); }
void seToggleVertexMarker(const TinVertex* vertex) { vertexFigure(vertex); }
void seToggleTriangleMarker(const TinTriangle* triangle) { triangleFigure(triangle); }
void seToggleTinMarker(const Tin* tin) { tinFigure(tin); }
void seToggleSolidMarker(const Solid* solid) { solidFigure(solid); }
void seToggleXSectionMarker(const XSection* section) { xsectionFigure(section); }
void seDrawScatterSetMarker(const ScatterSet* set) { scatterSetFigure(set); }

// Call this for a set whose marker is showing. The figure is XORed without a look at the flag, so
// calling it for an unmarked set would put up a marker and yet leave the set unselected.
void seUnselectScatterSetMarker(ScatterSet* set) {
    if (!set) return;
    scatterSetFigure(set);
    set->selected = 0;
}

void seDrawMeshNodeMarker(const MeshNode* node) { meshNodeFigure(node); }
void seToggleMeshNodeMarker(const MeshNode* node) { meshNodeFigure(node); }
void seDraw2DElementMarker(const Element* element) { element2DFigure(element); }
void seToggle2DElementMarker(const Element* element) { element2DFigure(element); }
void seDraw3DElementMarker(const Element* element) { element3DFigure(element); }
void seToggle3DElementMarker(const Element* element) { element3DFigure(element); }
void seDrawBoundaryFaceMarker(const Element* element, int face) { boundaryFaceFigure(element, face); }
void seToggleBoundaryFaceMarker(const Element* element, int face) { boundaryFaceFigure(element, face); }
void seDrawMaterialZoneMarker(const MaterialZone* zone) { zoneFigure(zone); }
void seToggleMaterialZoneMarker(const MaterialZone* zone) { zoneFigure(zone); }
// A well has no figure of its own: it is marked by the squares at its mesh node.
void seDrawWellMarker(const FemwaterWell* well) {
    if (well) meshNodeFigure(well->node);
}
void seToggleWellMarker(const FemwaterWell* well) { seDrawWellMarker(well); }

void seDrawCanalReachMarker(const CanalReach* reach) {
    if (!reach || !reach->startNode || !reach->endNode) return;
    std::vector<Mpoint2> line;
    line.push_back(screenOf(reach->startNode));
    // Inner vertices without a node are skipped, and the line runs straight from the node before
    // to the node after.
    for (const ReachVertex* v = reach->vertices; v; v = v->next)
        if (v->node) line.push_back(screenOf(v->node));
    line.push_back(screenOf(reach->endNode));
    XorScope xor_;
    // Three points give two segments. They go to the recorder as separate pairs, not as one
    // polyline as for feature arcs.
    for (std::size_t k = 1; k < line.size(); ++k) {
        const Mpoint2 segment[2] = {line[k - 1], line[k]};
        if (seMarkerRecorder) {
            seMarkerRecorder(segment, 2);
            continue;
        }
        drMoveTo(drPixel(segment[0].x), drPixel(segment[0].y));
        drLineTo(drPixel(segment[1].x), drPixel(segment[1].y));
    }
}
void seEraseCanalReachMarker(const CanalReach* reach) { seDrawCanalReachMarker(reach); }

// The id counts from 1, and a nonzero erase paints the square in the background colour. The erase
// forms below are the same call with erase fixed at 1.
void seDraw2DGridCellMarker(int id, int erase) { gridSquare(false, id, erase); }
void seErase2DGridCellMarker(int id) { gridSquare(false, id, 1); }
void seDraw3DGridCellMarker(int id, int erase) { gridSquare(true, id, erase); }
void seErase3DGridCellMarker(int id) { gridSquare(true, id, 1); }

// Marks a node with the XOR squares, unlike the painted square that the cell marker functions put
// on a node. The position is looked up by the node's id, so the id must match the current grid.
void seDraw2DGridNodeMarker(const GridNode* node) {
    if (!node || !gd2DGrid.nodes) return;
    const Mpoint3 p = gdGet2DGridNodeXYZ(node->id);
    const Mpoint2 at = screenOf(p.x, p.y, p.z);
    XorScope xor_;
    markerSquares(at.x, at.y);
}
void seToggle2DGridNodeMarker(const GridNode* node) { seDraw2DGridNodeMarker(node); }
void seDraw3DGridNodeMarker(const GridNode* node) {
    if (!node || !gd3DGrid.nodes) return;
    double p[3];
    gdGet3DGridNodeXYZ(p, node->id);
    const Mpoint2 at = screenOf(p[0], p[1], p[2]);
    XorScope xor_;
    markerSquares(at.x, at.y);
}
void seToggle3DGridNodeMarker(const GridNode* node) { seDraw3DGridNodeMarker(node); }

void seDrawStartingPointMarker(const StartingParticle* particle) {
    double x = 0.0, y = 0.0, z = 0.0;
    // A particle whose position cannot be worked out gets no marker, and this test comes before
    // the XOR scope is opened.
    if (!mpGetStartingPointCoords(particle, &x, &y, &z)) return;
    const Mpoint2 at = screenOf(x, y, z);
    XorScope xor_;
    markerSquares(at.x, at.y);
}

// ---- Strings ----------------------------------------------------------------------------

void seiDrawStringVertex(const TinVertex* vertex) {
    if (!vertex) return;
    drSetColor(kRed);
    stringCircle(screenOf(vertex), seSelectionPointSize);
    backToBlack();
}

void seiDrawStringSegment(const TinVertex* from, const TinVertex* to) {
    if (!from || !to) return;
    drSetColor(kRed);
    stringLine(screenOf(from), screenOf(to), 2);
    backToBlack();
}

void seiEraseStringSegment(const TinVertex* from, const TinVertex* to) {
    if (!from || !to) return;
    drSetColor(backgroundColor);
    // The background line has to be as wide as the red one, two pixels, to cover it fully. The
    // edge that is put back below is one pixel wide.
    stringLine(screenOf(from), screenOf(to), 2);
    // The edge is recoloured from the active TIN, so the string is taken to belong to it. Without
    // an active TIN, or one without a material, the edge stays blank until the next redraw.
    if (vrVerticesShareEdge(from, to) && tnActiveTin && tnActiveTin->material) {
        // The string ran along a TIN edge: the edge comes back.
        drSetColor(tnActiveTin->material->color);
        stringLine(screenOf(from), screenOf(to), 1);
    }
    backToBlack();
}

void seiEraseStringVertex(const TinVertex* vertex) {
    if (!vertex) return;
    applyErasePen();
    stringCircle(screenOf(vertex), seSelectionPointSize);
    // The circle may have covered the vertex symbol, which is painted again in the style for
    // locked or unlocked vertices, provided both the general switch and that style's own switch
    // are on.
    const DisplayStyle& style = vertex->locked ? tinDisplay.lockedVertices : tinDisplay.unlockedVertices;
    if (tinDisplay.displayVertices && style.display) {
        dpApplyDisplayStyle(&style);
        const Mpoint2 p = screenOf(vertex);
        drDrawPointMarker(p.x, p.y, 1);
    }
    backToBlack();
}

void seDrawVertexStringMarker(const SelectionCell* first) {
    if (!first) return;
    seiDrawStringVertex(vertexOf(first));
    // Each circle is painted after the line leading to it. For A, B, C the order is circle A, line
    // AB, circle B, line BC, circle C; a string of one vertex is just a circle.
    for (const SelectionCell* c = first; c->next; c = c->next) {
        seiDrawStringSegment(vertexOf(c), vertexOf(c->next));
        seiDrawStringVertex(vertexOf(c->next));
    }
}

void seEraseVertexStringMarker(const SelectionCell* first) {
    // All segments go first: their background lines run through the vertices and would damage
    // symbols already restored. The second pass then erases the circles and repaints the vertex
    // symbols.
    for (const SelectionCell* c = first; c && c->next; c = c->next) seiEraseStringSegment(vertexOf(c), vertexOf(c->next));
    for (const SelectionCell* c = first; c; c = c->next) seiEraseStringVertex(vertexOf(c));
}

void seiDrawStringNode(const MeshNode* node) {
    if (!node) return;
    drSetColor(kRed);
    stringCircle(screenOf(node), nodeCircleRadius());
    backToBlack();
}

void seiEraseStringNode(const MeshNode* node) {
    if (!node) return;
    applyErasePen();
    stringCircle(screenOf(node), nodeCircleRadius());
    // The symbol is restored after the circle is wiped, since the erasing circle has the symbol's
    // own radius and would cut into it.
    redrawNode(node);
    backToBlack();
}

void seiDrawNodeStringSegment(const MeshNode* from, const MeshNode* to) {
    if (!from || !to) return;
    drSetColor(kRed);
    stringLine(screenOf(from), screenOf(to), 2);
    backToBlack();
}

// Unlike the TIN version, this puts no edge back: an element edge under the string stays blank
// until the mesh is redrawn.
void seiEraseNodeStringSegment(const MeshNode* from, const MeshNode* to) {
    if (!from || !to) return;
    drSetColor(backgroundColor);
    stringLine(screenOf(from), screenOf(to), 2);
    backToBlack();
}

void seDrawNodeStringMarker(const SelectionCell* first) {
    if (!first) return;
    seiDrawStringNode(nodeOf(first));
    for (const SelectionCell* c = first; c->next; c = c->next) {
        seiDrawNodeStringSegment(nodeOf(c), nodeOf(c->next));
        seiDrawStringNode(nodeOf(c->next));
    }
}

void seEraseNodeStringMarker(const SelectionCell* first) {
    if (!first) return;
    for (const SelectionCell* c = first; c->next; c = c->next) seiEraseNodeStringSegment(nodeOf(c), nodeOf(c->next));
    // The nodes come after all segments, for the same reason as in vertex strings: redrawing a
    // node symbol must be the last thing done at that spot.
    for (const SelectionCell* c = first; c; c = c->next) seiEraseStringNode(nodeOf(c));
}

namespace {

void wellMarkers() {
    for (const FemwaterWell* w = me3DMesh.wells; w; w = w->next)
        if (w->selected) seDrawWellMarker(w);
}

void gridNodeListMarkers() {
    if (se2DGridNodeSelection.first) seDraw2DGridNodeMarker(static_cast<const GridNode*>(se2DGridNodeSelection.first->item));
    if (se3DGridNodeSelection.first) seDraw3DGridNodeMarker(static_cast<const GridNode*>(se3DGridNodeSelection.first->item));
}

void reachMarkers() {
    for (const CanalReach* r = fwReaches; r; r = r->next)
        if (r->selected) seDrawCanalReachMarker(r);
}

}  // namespace

// ---- Draw-all and erase-all -------------------------------------------------------------

namespace {

// The selected feature objects of the current coverage: nodes, points,
// arcs, then the shown polygons. Draw-all only: erase-all leaves them.
void featureMarkers() {
    const Coverage* c = currentCoverage;
    if (!c) return;
    // Nodes and points have the same type and marker, so one loop serves both lists. A null head
    // just ends the inner loop.
    for (FeaturePoint* list : {c->nodes.head, c->points.head})
        for (const FeaturePoint* p = list; p; p = p->next)
            if (p->selected) seDrawFeaturePointMarker(p);
    for (const FeatureArc* a = c->arcs.head; a; a = a->next)
        if (a->selected) seDrawFeatureArcMarker(a);
    for (const FeaturePoly* p = c->polys.head; p; p = p->next)
        if (p->selected && p->shown) seDrawFeaturePolyMarker(p);
}

// Every selected contact, region and borehole; the same call erases them.
void boreholeMarkers() {
    for (const SelectionCell* c = seSelectedInterfaces.first; c; c = c->next)
        seDrawInterfaceMarker(static_cast<const BoreholeContact*>(c->item));
    for (const SelectionCell* c = seSelectedBhRegions.first; c; c = c->next) {
        // The list holds the upper contact of each region; the lower one is found through next.
        const auto* contact = static_cast<const BoreholeContact*>(c->item);
        if (contact) seDrawBhRegionMarker(contact, contact->next);
    }
    for (const SelectionCell* c = seSelectedBoreholes.first; c; c = c->next) {
        // A selected borehole is listed by one of its contacts, and the borehole is reached
        // through that.
        const auto* top = static_cast<const BoreholeContact*>(c->item);
        if (top) seDrawBoreholeMarker(top->borehole);
    }
}

}  // namespace

// Puts up the markers for the whole current selection. It expects a screen without markers, for
// instance after a redraw: a second call in a row would take the XOR figures off again. Within a
// step the icons come before the markers, because icons are painted in copy mode and would
// overwrite a marker already there. The else chains let the first kind found in a step win, so a
// selection of a later kind in that chain stays unmarked.
void seDrawSelectionMarkers() {
    // 1. Vertices, then triangles.
    forEachItem(seSelectedVertexList, [](void* o) { vertexFigure(static_cast<const TinVertex*>(o)); });
    forEachItem(seSelectedTriangleList, [](void* o) { triangleFigure(static_cast<const TinTriangle*>(o)); });
    // 2. TINs, else solids: the icons, then the markers over them.
    if (seSelectedTins.first) {
        // This also recomputes the icon points that tinFigure reads, so it must stay ahead of the
        // markers.
        seDrawTinIcons();
        forEachItem(seSelectedTins, [](void* o) { tinFigure(static_cast<const Tin*>(o)); });
    } else if (currentTool == 2) {
        // No TIN is selected but the icons are wanted for picking. This branch comes before the
        // solids, so with this tool selected solids are not marked.
        seDrawTinIcons();
    } else if (seSelectedSolids.first) {
        seDrawSolidIcons();
        forEachItem(seSelectedSolids, [](void* o) { solidFigure(static_cast<const Solid*>(o)); });
    } else if (currentTool == 13) {
        seDrawSolidIcons();
    }
    // 3. Cross sections.
    if (seSelectedXSections.first) {
        seDrawXSectionIcons();
        forEachItem(seSelectedXSections, [](void* o) { xsectionFigure(static_cast<const XSection*>(o)); });
    } else if (currentTool == 14) {
        // Cross sections have a chain of their own and can therefore appear together with TINs or
        // solids.
        seDrawXSectionIcons();
    }
    // 4. 2D mesh nodes, else the 3D mesh's boundary nodes, boundary faces or
    // material zones.
    if (currentModule == MODULE_2DMESH && seSelected2DNodes.first) {
        forEachItem(seSelected2DNodes, [](void* o) { meshNodeFigure(static_cast<const MeshNode*>(o)); });
    } else if (anyBoundaryNodeSelected()) {
        boundaryNodeMarkers();
    } else if (anyBoundaryFaceSelected()) {
        // This branch is taken for any selected face, even if none of them points upward; the
        // zones further down are then not marked either.
        upwardFaceMarkers();
    } else if (currentModule == MODULE_3DMESH && anyZoneSelected(me3DMesh.materialZones)) {
        seDrawMaterialZoneIcons(me3DMesh.materialZones);
        zoneMarkers(me3DMesh.materialZones);
    } else if (currentTool == 37) {
        seDrawMaterialZoneIcons(me3DMesh.materialZones);
    }
    // 5. The 3D grid's material zones.
    if (currentModule == MODULE_3DGRID && anyZoneSelected(gd3DGrid.materialZones)) {
        seDrawMaterialZoneIcons(gd3DGrid.materialZones);
        zoneMarkers(gd3DGrid.materialZones);
    } else if (currentTool == 51) {
        seDrawMaterialZoneIcons(gd3DGrid.materialZones);
    }
    // 6. 3D mesh elements, else its node selection, else the wells.
    if (anyElementSelected(me3DMesh.elements))
        element3DMarkers();
    else if (seSelected3DNodes.first)
        forEachItem(seSelected3DNodes, [](void* o) { meshNodeFigure(static_cast<const MeshNode*>(o)); });
    else
        wellMarkers();
    // 7. Grid cells or nodes, painted.
    if (currentModule == MODULE_2DGRID && gridHasSelection(false))
        gridSquares(false, 0);
    else if (currentModule == MODULE_3DGRID && gridHasSelection(true))
        gridSquares(true, 0);
    // 8. Scatter sets: the icons, then the markers.
    if (seIsAnyScatteredDataSetSelected(&sc2DScatterSets)) {
        // A selection among the 2D sets wins over the 3D ones, whatever the current module.
        seDrawScatterSetIcons(&sc2DScatterSets);
        scatterSetMarkers(sc2DScatterSets);
    } else if (currentModule == MODULE_2DSCAT && currentTool == 32) {
        seDrawScatterSetIcons(&sc2DScatterSets);
    } else if (seIsAnyScatteredDataSetSelected(&sc3DScatterSets)) {
        seDrawScatterSetIcons(&sc3DScatterSets);
        scatterSetMarkers(sc3DScatterSets);
    } else if (currentModule == MODULE_3DSCAT && currentTool == 32) {
        seDrawScatterSetIcons(&sc3DScatterSets);
    }
    // 9. The feature objects of the current coverage.
    featureMarkers();
    // 10. Vertex strings, then the borehole kinds.
    vertexStringMarkers(false);
    // Borehole markers are XOR figures and come after the painted vertex strings, which would
    // otherwise paint over them.
    boreholeMarkers();
    // 11. The first node of each grid's Move Boundary list.
    gridNodeListMarkers();
    // 12. 2D mesh elements; 13. node strings.
    element2DMarkers();
    nodeStringMarkers(false);
    // 14. Canal reaches, while the canal network is displayed.
    if (fwShowCanals) reachMarkers();
}

// Takes the markers off without a redraw. Call it before the selection is emptied, since the lists
// and flags tell it what to remove, and before the view changes. XOR figures go by being drawn
// once more; grid squares and strings are painted out. Apart from the scatter sets, whose selected
// flags it clears, it leaves the selection itself for the caller to empty.
void seEraseSelectionMarkers() {
    // 1. Vertices, then triangles.
    forEachItem(seSelectedVertexList, [](void* o) { vertexFigure(static_cast<const TinVertex*>(o)); });
    forEachItem(seSelectedTriangleList, [](void* o) { triangleFigure(static_cast<const TinTriangle*>(o)); });
    // 2. TINs, else solids, else cross sections (their icons drawn again
    // first), else the 2D mesh's nodes.
    if (seSelectedTins.first) {
        // The TIN icons are not drawn again here, so the icon points stay as they were when the
        // markers went up and the triangles cancel exactly.
        forEachItem(seSelectedTins, [](void* o) { tinFigure(static_cast<const Tin*>(o)); });
    } else if (seSelectedSolids.first) {
        forEachItem(seSelectedSolids, [](void* o) { solidFigure(static_cast<const Solid*>(o)); });
    } else if (seSelectedXSections.first) {
        seDrawXSectionIcons();
        forEachItem(seSelectedXSections, [](void* o) { xsectionFigure(static_cast<const XSection*>(o)); });
    } else if (seSelected2DNodes.first) {
        forEachItem(seSelected2DNodes, [](void* o) { meshNodeFigure(static_cast<const MeshNode*>(o)); });
    }
    // 3. Boundary nodes; 4. upward boundary faces, then the 3D mesh's zones.
    if (anyBoundaryNodeSelected()) boundaryNodeMarkers();
    if (anyBoundaryFaceSelected()) upwardFaceMarkers();
    if (currentModule == MODULE_3DMESH && anyZoneSelected(me3DMesh.materialZones)) {
        seDrawMaterialZoneIcons(me3DMesh.materialZones);
        zoneMarkers(me3DMesh.materialZones);
    }
    // 5. The 3D grid's zones.
    if (currentModule == MODULE_3DGRID && anyZoneSelected(gd3DGrid.materialZones)) {
        seDrawMaterialZoneIcons(gd3DGrid.materialZones);
        zoneMarkers(gd3DGrid.materialZones);
    }
    // 6. Wells.
    wellMarkers();
    // 7. 3D mesh elements, else its node selection.
    if (anyElementSelected(me3DMesh.elements))
        element3DMarkers();
    else if (seSelected3DNodes.first)
        forEachItem(seSelected3DNodes, [](void* o) { meshNodeFigure(static_cast<const MeshNode*>(o)); });
    // 8. The squares of the 2D grid, else of the 3D grid.
    if (gridHasSelection(false))
        gridSquares(false, 1);
    else if (gridHasSelection(true))
        gridSquares(true, 1);
    // 9. Scatter sets of the current scatter module, unselected as they go.
    if (currentModule == MODULE_2DSCAT && sc2DScatterSets.first)
        unselectScatterSets(sc2DScatterSets);
    else if (currentModule == MODULE_3DSCAT && sc3DScatterSets.first)
        unselectScatterSets(sc3DScatterSets);
    // 10. Vertex strings, then the borehole kinds.
    vertexStringMarkers(true);
    // The same call as in draw-all, since a second XOR removes the figures; the strings before and
    // after it need their erase argument.
    boreholeMarkers();
    // 11. The first node of each grid's Move Boundary list.
    gridNodeListMarkers();
    // 12. 2D mesh elements; 13. node strings.
    element2DMarkers();
    nodeStringMarkers(true);
    // 14. Canal reaches, displayed or not.
    reachMarkers();
}
