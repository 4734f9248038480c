// The layers and single-object drawings of the 2D and 3D meshes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/types.h"
#include "data/datasets/material.h"
#include "foundation/types.h"
#include "data/grid/grid_display_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "ui/models/femwater/display/bc_display.h"
#include "data/models/femwater/femwater_display_options.h"
#include "data/models/femwater/femwater_records.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "ui/common/item_draw.h"
#include "render/render_hooks.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

// Draws the 2D and 3D meshes both as whole layers walked from lists and as single nodes or
// elements. The two share helpers that project points, place labels and trace outlines, and many
// of them also write world coordinates to DXF while dxExporting is set. The 3D wireframe and 3D
// node layers use the screen positions stored on the nodes, so these must be projected beforehand;
// other paths project afresh. Several functions draw in the current style and rely on the caller
// to apply it. The long walks with an interrupt argument can be stopped by the user.
double mdRememberedLabel[3] = {0.0, 0.0, 0.0};

namespace {

// Direct projection: the plan mapping in plan view (z unused), else the
// full projection.
void mdiProject(double x, double y, double z, double* sx, double* sy) {
    // With a scale of 2 and an offset of 5, x = 10 lands on 25 in plan view.
    if (vwView.planView) {
        *sx = x * vwView.xScale + vwView.xOffset;
        *sy = y * vwView.yScale + vwView.yOffset;
    } else {
        vwWorldToScreen(x, y, z, sx, sy);
    }
}

void mdiProjectNode(const MeshNode* n, double* sx, double* sy) { mdiProject(n->x, n->y, n->z, sx, sy); }

// Guards the indexing of nodes: a null array or a count such as 7 is refused. The accepted counts
// cover flat elements as well as solids, so passing says nothing about which one it is.
bool mdiValidNodeCount(const Element* e) {
    return e->nodes && (e->nodeCount == 3 || e->nodeCount == 4 || e->nodeCount == 5 || e->nodeCount == 6 ||
                        e->nodeCount == 8);
}

// The marker of a node at its cached position; the radius is the current
// module's (2D mesh or else 3D mesh).
void mdiDrawNodeMarker(const MeshNode* n) {
    rdSetPointSize(currentModule == MODULE_2DMESH ? mesh2DDisplay.nodes.u.point.radius
                                                  : mesh3DDisplay.nodes.u.point.radius);
    if (dxExporting) dxWritePoint(n->x, n->y, n->z);
    // Uses the stored position, so a node that has moved or a changed view needs a new projection
    // first; mdDrawNode does that itself.
    rdDrawPointMarker(n->screenX, n->screenY, 1);
}

void mdiNodeIdLabel(const MeshNode* n, const DisplayStyle* style) {
    double sx, sy;
    mdiProjectNode(n, &sx, &sy);
    char text[32];
    std::snprintf(text, sizeof text, "%1d", static_cast<int>(n->id));
    // The id goes 4 pixels right of and 4 above the node, the elevation label 12 below it, so both
    // can be shown together.
    drDrawStyledText(text, drPixel(sx) + 4, drPixel(sy) - 4, style, 0);
    if (dxExporting) dxWriteText(text, n->x, n->y, n->z, style);
}

void mdiNodeElevationLabel(const MeshNode* n, const DisplayStyle* style) {
    double sx, sy;
    mdiProjectNode(n, &sx, &sy);
    char text[64];
    // snprintf cuts a very large value to the buffer instead of running past it.
    std::snprintf(text, sizeof text, "%0.2lf", n->z);
    drDrawStyledText(text, drPixel(sx) + 4, drPixel(sy) + 12, style, 0);
    if (dxExporting) dxWriteText(text, n->x, n->y, n->z, style);
}

void mdiElementIdLabel(const Element* e, const DisplayStyle* style) {
    double sx, sy;
    // Relies on the stored centroid, which must be current after the element's nodes have moved.
    mdiProject(e->centroidX, e->centroidY, e->centroidZ, &sx, &sy);
    char text[32];
    std::snprintf(text, sizeof text, "%1d", static_cast<int>(e->id));
    int w = 0, a = 0, d = 0;
    tkMeasureTextInFont(text, style->u.text.font, &w, &a, &d);
    // Centres the text on the centroid: a width of 20 and an ascent of 10 start it 10 pixels to
    // the left with the baseline 5 below.
    drDrawStyledText(text, drPixel(sx) - w / 2, drPixel(sy) + a / 2, style, 0);
    if (dxExporting) dxWriteText(text, e->centroidX, e->centroidY, e->centroidZ, style);
}

// The closed outline through every node of the element, in node order.
void mdiOutline(const Element* e) {
    // The first node is read without a check, so callers must have tested the node array and
    // count. Its projection is kept to close the outline.
    double x0, y0;
    mdiProjectNode(e->nodes[0], &x0, &y0);
    rdMoveTo(x0, y0);
    for (int k = 1; k < e->nodeCount; ++k) {
        double x, y;
        mdiProjectNode(e->nodes[k], &x, &y);
        rdLineTo(x, y);
    }
    rdLineTo(x0, y0);
}

// The 3D element's edge paths: M moves, L draws to the node.
struct PathStep {
    // A move lifts the pen, so a path can reach an edge that does not continue from the last node.
    char op;
    int node;
};

// Null for any count that is not one of the four solids, which callers take as nothing to draw.
// The tables are static and built once.
const std::vector<PathStep>* mdiEdgePath(int count) {
    // Draws each of the six edges once: 0-1, 1-2, 2-0, 0-3, 3-2, then after a move 3-1.
    static const std::vector<PathStep> tet = {{'M', 0}, {'L', 1}, {'L', 2}, {'L', 0}, {'L', 3},
                                              {'L', 2}, {'M', 3}, {'L', 1}};
    // Node 4 is the apex over the base 0-1-2-3; the path draws the eight edges once each.
    static const std::vector<PathStep> pyramid = {{'M', 0}, {'L', 1}, {'L', 4}, {'L', 0}, {'L', 3}, {'L', 4},
                                                  {'L', 2}, {'L', 1}, {'M', 2}, {'L', 3}};
    // Two triangles, 0-1-2 and 3-4-5, then the three edges joining node k to node k + 3.
    static const std::vector<PathStep> wedge = {{'M', 0}, {'L', 1}, {'L', 2}, {'L', 0}, {'M', 3}, {'L', 4},
                                                {'L', 5}, {'L', 3}, {'M', 0}, {'L', 3}, {'M', 1}, {'L', 4},
                                                {'M', 2}, {'L', 5}};
    // Two quadrilaterals, 0-1-2-3 and 4-5-6-7, then the four edges joining node k to node k + 4.
    static const std::vector<PathStep> hex = {{'M', 0}, {'L', 1}, {'L', 2}, {'L', 3}, {'L', 0}, {'M', 4},
                                              {'L', 5}, {'L', 6}, {'L', 7}, {'L', 4}, {'M', 0}, {'L', 4},
                                              {'M', 1}, {'L', 5}, {'M', 2}, {'L', 6}, {'M', 3}, {'L', 7}};
    switch (count) {
        case 4: return &tet;
        case 5: return &pyramid;
        case 6: return &wedge;
        case 8: return &hex;
        default: return nullptr;
    }
}

}  // namespace

std::int16_t mdiScreenShort(double v) {
    // Only NaN differs from itself. It must be caught here because it would pass both range tests
    // below, and converting it is undefined.
    if (!(v == v)) return 0;
    // Clamping comes before the cast, since a double outside the target range has no defined
    // result: 40000.0 gives 32767.
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<std::int16_t>(v);  // toward zero
}

// ---- Single objects ---------------------------------------------------------------------------

void mdDrawNode(MeshNode* node) {
    double sx, sy;
    vwProjectMeshNode(node, &sx, &sy);
    // Drawing also refreshes the node's stored position, which the marker reads next; that is why
    // the node is not const.
    node->screenX = mdiScreenShort(sx);
    node->screenY = mdiScreenShort(sy);
    mdiDrawNodeMarker(node);
}

void mdDrawNodeListNodes(NodeList* list) {
    // A null list draws nothing, and hidden nodes keep their old stored position.
    for (MeshNode* n = list ? list->first : nullptr; n; n = n->next)
        if (n->visible) mdDrawNode(n);
}

// Draws the nodes whether or not they are visible, and returns how many there were, 0 for an
// unsupported element.
int mdDrawElementNodes(Element* element) {
    if (!mdiValidNodeCount(element)) return 0;
    for (int k = 0; k < element->nodeCount; ++k) mdDrawNode(element->nodes[k]);
    return element->nodeCount;
}

void mdDrawElementEdges(const Element* element) {
    if (!mdiValidNodeCount(element)) return;
    mdiOutline(element);
    if (dxExporting) {
        // A DXF polyline needs this order: header, vertices, then the end of the sequence. The
        // first node is not repeated at the end.
        dxWritePolylineHeader(1);
        for (int k = 0; k < element->nodeCount; ++k)
            dxWriteVertex(element->nodes[k]->x, element->nodes[k]->y, element->nodes[k]->z);
        dxWriteSeqend();
    }
}

void mdFillElement(const Element* element) {
    if (!mdiValidNodeCount(element)) return;
    // One extra point repeats the first and closes the polygon, so 4 nodes give 5 points.
    std::vector<Mpoint2> points(static_cast<std::size_t>(element->nodeCount) + 1);
    for (int k = 0; k < element->nodeCount; ++k) {
        double sx, sy;
        mdiProjectNode(element->nodes[k], &sx, &sy);
        // Rounds to whole pixels in plan view, so elements sharing a node share the same corner:
        // 12.6 becomes 13.1 and truncates to 13.
        if (vwView.planView) {
            sx = std::trunc(sx + 0.5);
            sy = std::trunc(sy + 0.5);
        }
        points[static_cast<std::size_t>(k)] = Mpoint2{sx, sy};
    }
    points.back() = points.front();
    rdDrawPolygon(static_cast<int>(points.size()), points.data());
}

void mdFillElementByMaterial(const Element* element) {
    if (!mdiValidNodeCount(element)) return;
    const Material* m = element->material;
    // An element without a material falls back to pattern 0 and, when active, colour 1.
    rdSetFillPattern(m ? m->pattern : 0);
    // A cleared flag means the element is inactive and takes the 2D grid's inactive cell colour in
    // place of its material's.
    if (element->materialFlag)
        rdSetColor(m ? m->color : 1);
    else
        rdSetColor(grid2DDisplay.inactiveCells.color);
    mdFillElement(element);
}

void mdEraseElement(const Element* element) {
    // Works on the scratch style, so the user's element style is not changed. The background
    // colour remains the current one afterwards, and the next drawing must apply its own style.
    dpScratchStyle = mesh2DDisplay.elements;
    dpScratchStyle.kind = dsLine;
    dpScratchStyle.color = backgroundColor;
    dpApplyDisplayStyle(&dpScratchStyle);
    mdFillElement(element);
}

void mdiDrawElementBoundaryEdges(const Element* element) {
    if (!mdiValidNodeCount(element)) return;
    // Visibility governs only the screen; a hidden element's boundary edges still go to an export.
    const bool draw = element->visible != 0;
    auto edge = [&](const MeshNode* a, const MeshNode* b) {
        if (draw) dpDrawNodeEdge(a, b);
        if (dxExporting) dxWriteLine(a->x, a->y, a->z, b->x, b->y, b->z);
    };
    if (element->nodeCount == 3) {
        // A three-node element is a single sub-triangle, so its three sides are asked for by k. A
        // side with no neighbour lies on the boundary; k = 2 is the side from node 2 back to node
        // 0.
        for (int k = 0; k < 3; ++k)
            if (!elGetSubTriangleNeighbor(element, 0, k).element)
                edge(element->nodes[k], element->nodes[(k + 1) % 3]);
        return;
    }
    // The outer edge of sub-triangle i runs node i to node i + 1.
    for (int i = 0; i < element->nodeCount; ++i)
        if (!elGetSubTriangleNeighbor(element, i, 0).element)
            edge(element->nodes[i], element->nodes[(i + 1) % element->nodeCount]);
}

void mdiDrawElementNodeIds(const Element* element, const DisplayStyle* style) {
    if (!mdiValidNodeCount(element)) return;
    for (int k = 0; k < element->nodeCount; ++k) mdiNodeIdLabel(element->nodes[k], style);
}

void mdiDrawElementNodeElevations(const Element* element, const DisplayStyle* style) {
    if (!mdiValidNodeCount(element)) return;
    for (int k = 0; k < element->nodeCount; ++k) mdiNodeElevationLabel(element->nodes[k], style);
}

void mdDrawElement(Element* element) {
    const Mesh2DDisplayOptions& o = mesh2DDisplay;
    if (!mdiValidNodeCount(element)) return;
    // The fill comes first, so the edges, nodes and labels drawn after it stay on top.
    if (o.displayElementMaterials) {
        drSetFillEnabled(1);
        mdFillElementByMaterial(element);
        // Switched off again at once, so that the shapes that follow are not filled.
        drSetFillEnabled(0);
    }
    if (o.elements.display) {
        dpApplyDisplayStyle(&o.elements);
        // Must follow the style, which sets a colour of its own. An element without a material
        // keeps the style's colour.
        if (o.elementDisplayMethod == 1 && element->material) rdSetColor(element->material->color);
        mdDrawElementEdges(element);
    }
    if (o.meshBoundary.display) {
        dpApplyDisplayStyle(&o.meshBoundary);
        mdiDrawElementBoundaryEdges(element);
    }
    if (o.nodes.display) {
        dpApplyDisplayStyle(&o.nodes);
        mdDrawElementNodes(element);
    }
    if (o.elementNumbers.display) mdiElementIdLabel(element, &o.elementNumbers);
    if (o.nodeNumbers.display) mdiDrawElementNodeIds(element, &o.nodeNumbers);
    if (o.nodalElevations.display) mdiDrawElementNodeElevations(element, &o.nodalElevations);
}

void mdiDraw3DElementEdges(const Element* element) {
    const std::vector<PathStep>* path = mdiEdgePath(element->nodeCount);
    // Flat three-node elements have no path and are skipped here.
    if (!path || !element->nodes) return;
    for (const PathStep& s : *path) {
        const MeshNode* n = element->nodes[s.node];
        if (s.op == 'M')
            vwMoveTo3D(n->x, n->y, n->z);
        else
            vwLineTo3D(n->x, n->y, n->z);
    }
}

void mdDraw3DElement(Element* element) {
    const Mesh3DDisplayOptions& o = mesh3DDisplay;
    // Looked up only to reject unsupported counts before any layer is drawn; the edge routine
    // fetches the path again.
    const std::vector<PathStep>* path = mdiEdgePath(element->nodeCount);
    if (!path || !element->nodes) return;
    if (o.displayElements) {
        // The edges take the material's colour, or 1 without a material, not a style from the
        // options.
        rdSetColor(element->material ? element->material->color : 1);
        mdiDraw3DElementEdges(element);
    }
    if (o.nodes.display) {
        dpApplyDisplayStyle(&o.nodes);
        mdDrawElementNodes(element);
    }
    if (o.elementNumbers.display) mdiElementIdLabel(element, &o.elementNumbers);
    if (o.nodeNumbers.display) mdiDrawElementNodeIds(element, &o.nodeNumbers);
}

void mdDraw3DElementAndFlush(Element* element) {
    mdDraw3DElement(element);
    // Pushes the drawing out immediately, for a caller that wants to see the element before the
    // scene is next drawn.
    drFlush();
}

// ---- 2D layers --------------------------------------------------------------------------------

namespace {

// Escape stops a long walk of the elements; the flag tells the scene
// pass to end there.
bool mdiStopped(BYTE* interrupt) {
    // Returns true even with a null interrupt, so the walk stops although nobody is told.
    if (!rdCheckAbort()) return false;
    if (interrupt) *interrupt = 1;
    return true;
}

}  // namespace

void mdFillElementListByMaterial(ElementList* list, BYTE* interrupt) {
    // Reset on entry, so a value left from an earlier layer is not taken for a stop in this one.
    if (interrupt) *interrupt = 0;
    drSetFillEnabled(1);
    for (Element* e = list ? list->first : nullptr; e; e = e->next) {
        // Inactive elements are filled only while the grid's inactive cells are shown.
        if (e->visible && (e->materialFlag || grid2DDisplay.inactiveCells.display)) mdFillElementByMaterial(e);
        // Leaves by break and not by return, so that filling is switched off below even after a
        // stop.
        if (mdiStopped(interrupt)) break;
    }
    drSetFillEnabled(0);
}

void mdDrawElementListEdges(ElementList* list, BYTE* interrupt) {
    if (interrupt) *interrupt = 0;
    const Mesh2DDisplayOptions& o = mesh2DDisplay;
    for (Element* e = list ? list->first : nullptr; e; e = e->next) {
        // Elements outside the window are skipped, during an export as well.
        if (!e->visible || !e->onScreen) continue;
        // Applied again for each element, because the material colour set for the previous one
        // would otherwise carry over to an element without a material.
        dpApplyDisplayStyle(&o.elements);
        if (o.elementDisplayMethod == 1 && e->material) rdSetColor(e->material->color);
        mdDrawElementEdges(e);
        if (mdiStopped(interrupt)) return;
    }
}

void mdDrawMeshBoundary(ElementList* list) {
    // Hidden elements pass during an export, and mdiDrawElementBoundaryEdges then writes them
    // without drawing. The boundary style is expected to be set already.
    for (Element* e = list ? list->first : nullptr; e; e = e->next)
        if (e->visible || dxExporting) mdiDrawElementBoundaryEdges(e);
}

void mdDrawThinElements(ElementList* list) {
    dpApplyDisplayStyle(&mesh2DDisplay.thinElements);
    const double limit = mesh2DOptions.minimumElementAspectRatio;
    for (Element* e = list ? list->first : nullptr; e; e = e->next) {
        // The shape measure is for triangles, with 3 or 6 nodes; other elements are never marked
        // thin.
        if (!e->visible || !e->nodes || (e->nodeCount != 3 && e->nodeCount != 6)) continue;
        // Written as a negated test so that a NaN shape is skipped; testing for greater than the
        // limit would let it through.
        if (!(elComputeTriangleShape(e) <= limit)) continue;
        mdiOutline(e);
        if (dxExporting)
            for (int k = 0; k < e->nodeCount; ++k) {
                const MeshNode* a = e->nodes[k];
                // Wraps to node 0 after the last node, so the exported lines close as the outline
                // does.
                const MeshNode* b = e->nodes[(k + 1) % e->nodeCount];
                dxWriteLine(a->x, a->y, a->z, b->x, b->y, b->z);
            }
    }
}

void mdDraw2DMeshNodes() {
    const int radius = mesh2DDisplay.nodes.u.point.radius;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        // Nodes outside the window are kept during an export, which covers the whole mesh, but
        // their markers are not drawn.
        if (!n->visible || (!n->onScreen && !dxExporting)) continue;
        double sx, sy;
        mdiProjectNode(n, &sx, &sy);
        if (n->onScreen) {
            rdSetPointSize(radius);
            rdDrawPointMarker(sx, sy, 1);
        }
        if (dxExporting) dxWritePoint(n->x, n->y, n->z);
    }
}

void mdDraw2DElementIds(ElementList* list) {
    for (const Element* e = list ? list->first : nullptr; e; e = e->next)
        if (e->visible) mdiElementIdLabel(e, &mesh2DDisplay.elementNumbers);
}

void mdDraw2DNodeIds(NodeList* list) {
    for (const MeshNode* n = list ? list->first : nullptr; n; n = n->next)
        if (n->visible) mdiNodeIdLabel(n, &mesh2DDisplay.nodeNumbers);
}

// ---- 3D layers --------------------------------------------------------------------------------

void mdDraw3DMeshWireframe(BYTE* interrupt) {
    if (interrupt) *interrupt = 0;
    // Comes before the display test below, so the edge list is brought up to date even when the
    // elements themselves are not shown.
    if (mdEdgeListStale || !mdEdgeStore) {
        if (!mdiHashElementEdges(&me3DMesh.elements)) return;
        // Cleared only after a successful build; after a failure the list stays stale and the next
        // call tries again.
        mdEdgeListStale = 0;
    }
    if (!mesh3DDisplay.displayElements) return;
    rdSetLineStyle(0, 1);
    int last = 0;
    for (int i = 0; i < mdEdgeCount; ++i) {
        const MeshEdge& edge = mdEdgeStore[i];
        const int color = edge.material ? edge.material->color : 1;
        // Sets the colour only where it differs from the previous edge's, which spares calls on
        // long runs of one material.
        if (color != last) {
            rdSetColor(color);
            last = color;
        }
        if (dxExporting) dxWriteLine(edge.a->x, edge.a->y, edge.a->z, edge.b->x, edge.b->y, edge.b->z);
        // Reads the stored screen positions without projecting, so the nodes must have been
        // projected for the present view.
        rdMoveTo(edge.a->screenX, edge.a->screenY);
        rdLineTo(edge.b->screenX, edge.b->screenY);
        if (rdCheckAbort()) {
            if (interrupt) *interrupt = 1;
            return;
        }
    }
}

void mdDraw3DMeshFaces(BYTE* interrupt) {
    if (interrupt) *interrupt = 0;
    if (!mesh3DDisplay.displayElements) return;
    // The triangles are built on demand, and only when the faces are really going to be drawn.
    if (!bd3DMeshBoundaryValid) bdBuildAllMeshboundaryTrilists();
    rdSetLineStyle(0, 1);
    for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next) {
        // A zone without boundary triangles or without a material has nothing to draw or no colour
        // to draw it in.
        if (!z->triangles || !z->material) continue;
        // A false result is passed on as an interruption, so the remaining zones are left out.
        if (!dpDrawTriList(z->triangles, z->material->color, 0.0)) {
            if (interrupt) *interrupt = 1;
            return;
        }
    }
}

void mdDraw3DMeshNodes(Mesh* mesh) {
    dpApplyDisplayStyle(&mesh3DDisplay.nodes);
    // A null mesh draws nothing; the markers use the stored positions.
    for (const MeshNode* n = mesh ? mesh->nodes.first : nullptr; n; n = n->next)
        if (n->visible) mdiDrawNodeMarker(n);
}

void mdDraw3DBoundaryNodes() {
    dpApplyDisplayStyle(&mesh3DDisplay.nodes);
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
        if (n->visible && n->onBoundary) mdiDrawNodeMarker(n);
}

void mdDraw3DNodeIds(Mesh* mesh, int method) {
    // Method 2 draws no ids, 1 only those on boundary faces turned upward, and other values all
    // visible nodes.
    if (method == 2 || !mesh) return;
    for (const MeshNode* n = mesh->nodes.first; n; n = n->next) {
        if (!n->visible) continue;
        // The flag is tested first, so the face search runs only for boundary nodes.
        if (method == 1 && (!n->onBoundary || !bdNodeIsOnUpwardFace(n))) continue;
        mdiNodeIdLabel(n, &mesh3DDisplay.nodeNumbers);
    }
}

void mdDraw3DElementIds(ElementList* list, int method) {
    if (method == 2) return;
    rdSetColor(mesh3DDisplay.elementNumbers.color);
    for (const Element* e = list ? list->first : nullptr; e; e = e->next) {
        if (!e->visible) continue;
        if (method == 1) {
            // An element with no exterior face cannot show one, so it is dropped before its faces
            // are searched.
            if (!e->exteriorFaces) continue;
            bool upward = false;
            const int faces = elGetNumberOfFaces(e);
            // Looks for a face that has no neighbour and is turned upward; the first one found
            // ends the search.
            for (int f = 0; f < faces && !upward; ++f)
                upward = !elGetFaceNeighbor(e, f) && bdElementFaceIsUpward(e, f);
            if (!upward) continue;
        }
        mdiElementIdLabel(e, &mesh3DDisplay.elementNumbers);
    }
}

// FEMWATER conditions hang on the boundary lists and the wells; each kind
// is drawn with its style from the BC display options, and only where it
// is shown. A node drag erases them in the background colour and draws
// them again where the node went.
namespace {

void mdiSymbol(double x, double y, double z, const DisplayStyle* style, bool erase) {
    if (!erase) {
        fwDrawBCSymbolAt(x, y, z, style);
        return;
    }
    // A copy with the background colour draws the same symbol shape over the old one and leaves
    // the shared style alone.
    DisplayStyle background = *style;
    background.color = backgroundColor;
    fwDrawBCSymbolAt(x, y, z, &background);
}

}  // namespace

void mdDrawFaceBCSymbol(const BoundaryFace* f, bool erase) {
    // Indexed by the condition's type, so the order matters here and in the transport table: type
    // 1 takes the flux styles.
    static const DisplayStyle* const flow[3] = {&fwVariableStyle, &fwFluxStyle, &fwGradFluxStyle};
    static const DisplayStyle* const transport[3] = {&fwVariableConcStyle, &fwFluxConcStyle, &fwGradFluxConcStyle};
    // Null stands for no symbol: no condition, a type outside 0 to 2, or a style switched off. The
    // type is checked before it is used as an index.
    auto styleOf = [](const FemwaterBC* bc, const DisplayStyle* const* styles) -> const DisplayStyle* {
        if (!bc || bc->type < 0 || bc->type > 2) return nullptr;
        return styles[bc->type]->display ? styles[bc->type] : nullptr;
    };
    if (!f || !f->shown || !f->element) return;
    const DisplayStyle* a = styleOf(f->flowCondition, flow);
    const DisplayStyle* b = styleOf(f->transportCondition, transport);
    // Leaves before the face centre is worked out when neither condition has a symbol to show.
    if (!a && !b) return;
    const int count = elGetFaceNodeCount(f->element, f->face);
    double x = 0.0, y = 0.0, z = 0.0;
    int used = 0;
    for (int k = 0; k < count; ++k) {
        const MeshNode* n = elGetFaceNode(f->element, f->face, k);
        if (!n) continue;
        // Sums the corners for their average: (0,0,0), (3,0,0) and (0,3,0) put the symbol at
        // (1,1,0).
        x += n->x, y += n->y, z += n->z;
        ++used;
    }
    // With no usable node the division below would be by zero.
    if (used == 0) return;
    x /= used, y /= used, z /= used;
    if (a) mdiSymbol(x, y, z, a, erase);
    if (b) mdiSymbol(x, y, z, b, erase);
}

void mdDrawFaceBCSymbols(BoundaryFace* faces) {
    for (const BoundaryFace* f = faces; f; f = f->next) mdDrawFaceBCSymbol(f, false);
}

void mdDrawNodeBCSymbol(const BoundaryNode* b, bool erase) {
    // Indexed by gateType, so the order of the styles must match the values 0 to 3.
    static const DisplayStyle* const gates[4] = {&fwInteriorGateStyle, &fwWeirStyle, &fwFluxGateStyle,
                                                 &fwHeadGateStyle};
    const MeshNode* n = b ? b->node : nullptr;
    if (!n || !n->visible) return;
    if (!b->headCondition && !b->headConcentrationCondition && !b->canal) return;
    // Tests the style's own switch, so the calls below need only ask whether the condition or
    // structure exists.
    auto symbol = [n, erase](const DisplayStyle* style) {
        if (style->display) mdiSymbol(n->x, n->y, n->z, style, erase);
    };
    if (b->headCondition) symbol(&fwHeadStyle);
    if (b->headConcentrationCondition) symbol(&fwHeadConcStyle);
    // Canal symbols have a common switch on top of each style's own; the head symbols above do not
    // depend on it.
    if (!fwShowCanals || !b->canal) return;
    if (b->canal->type == fwCanalReachNodeKind && b->canal->reachNode) {
        const CanalReachNode* rn = b->canal->reachNode;
        // The range test precedes the lookup, so an unknown gate type draws no gate while the
        // other symbols still follow.
        if (rn->controlStructure && rn->gateType >= 0 && rn->gateType <= 3) symbol(gates[rn->gateType]);
        if (rn->pumpingStation) symbol(&fwPumpingStationStyle);
        if (rn->siphon) symbol(&fwSiphonStyle);
        // Drawn for every reach node, after its structures and at the same point.
        symbol(&fwReachNodeStyle);
    } else if (b->canal->type == fwCanalReachVertexKind) {
        symbol(&fwReachVertexStyle);
    }
}

void mdDrawNodeBCSymbols(BoundaryNode* nodes) {
    for (const BoundaryNode* b = nodes; b; b = b->next) mdDrawNodeBCSymbol(b, false);
}

void mdDrawWellSymbol(const FemwaterWell* w, bool erase) {
    const MeshNode* n = w ? w->node : nullptr;
    if (!n || !n->visible) return;
    // Flow and concentration are tested apart, so one well can get both symbols at its node.
    if (w->flowRate && fwWellStyle.display) mdiSymbol(n->x, n->y, n->z, &fwWellStyle, erase);
    if (w->concentration && fwWellConcStyle.display) mdiSymbol(n->x, n->y, n->z, &fwWellConcStyle, erase);
}

void mdDrawWellSymbols(FemwaterWell* wells) {
    // Saves the walk when neither style is shown; mdDrawWellSymbol tests each style again for
    // itself.
    if (!fwWellStyle.display && !fwWellConcStyle.display) return;
    for (const FemwaterWell* w = wells; w; w = w->next) mdDrawWellSymbol(w, false);
}

// ---- Visibility after hide, show and isolate --------------------------------------------------

namespace {

void mdiNodesFromElements(int hideFreeNodes) {
    // Hides every node that belongs to an element, to be shown again later by a visible one. Free
    // nodes stay visible unless hideFreeNodes is set.
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
        n->visible = (!n->elementLinks && !hideFreeNodes) ? 1 : 0;
}

void mdiShowElementNodes(const Element* e) {
    if (!mdiValidNodeCount(e)) return;
    // Only ever sets the flag, so a node shared by a hidden and a visible element ends up visible
    // in either order.
    for (int k = 0; k < e->nodeCount; ++k) e->nodes[k]->visible = 1;
}

}  // namespace

void mdUpdate3DMeshVisibilityFromElements(int hideFreeNodes) {
    // Has to run before the element walk, or it would wipe out the nodes shown there.
    mdiNodesFromElements(hideFreeNodes);
    // A zone starts hidden and is shown again as soon as one visible element has its material.
    for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next) z->visible = 0;
    for (Element* e = me3DMesh.elements.first; e; e = e->next) {
        if (!e->visible) continue;
        mdiShowElementNodes(e);
        for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next)
            if (z->material == e->material) z->visible = 1;
    }
}

void mdUpdate3DMeshVisibilityFromMaterials(int hideFreeNodes) {
    mdiNodesFromElements(hideFreeNodes);
    // Here the zones decide: all elements start hidden, and one whose material matches no visible
    // zone stays so, whatever its earlier state.
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->visible = 0;
    for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next) {
        if (!z->visible) continue;
        // Walks all elements for each visible zone, so the work grows with the number of zones
        // times the number of elements.
        for (Element* e = me3DMesh.elements.first; e; e = e->next)
            if (e->material == z->material) {
                e->visible = 1;
                mdiShowElementNodes(e);
            }
    }
}
