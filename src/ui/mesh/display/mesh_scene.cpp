// The 2D and 3D meshes in the scene pass (with the SEEP2D flow net and
// the FEMWATER symbols they carry), their steps of the extents walk, and
// the on-screen flags and screen positions of their nodes and elements.
#include "ui/mesh/display/mesh_scene.h"

#include <cmath>
#include <cstdio>

#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "ui/display/scene_items.h"
#include "ui/media/dxf_export.h"
#include "ui/models/femwater/display/bc_display.h"
#include "ui/models/seep2d/seep2d_display.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "toolkit/drawing/dxf_color.h"

namespace {

// Draws the 2D and 3D meshes layer by layer, measures how far they reach, and keeps the per-node
// and per-element flags and pixel positions up to date. mdConnectScene puts these functions into
// shared tables, and until it has run the tables hold none of them. The drawers work on the global
// meshes and display options, and return false once the pass's interrupt flag is set, leaving
// later layers undrawn. The extents functions add points and boxes to a walk and return whether
// they added anything. The flag and position functions serve both meshes and choose one through
// meshOf.
Mesh& meshOf(int is3D) { return is3D ? me3DMesh : me2DMesh; }

// ---- 2D mesh ----------------------------------------------------------------------------------

void drawNodeElevations() {
    char text[64];
    // Hidden nodes get no label. The text starts 4 pixels in x and 12 in y from the projected
    // node, so it does not sit on the point itself.
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        if (!n->visible) continue;
        double sx, sy;
        vwProjectMeshNode(n, &sx, &sy);
        std::snprintf(text, sizeof text, "%1.2f", n->z);
        drDrawStyledText(text, drPixel(sx) + 4, drPixel(sy) + 12, &mesh2DDisplay.nodalElevations,
                         0);
    }
}

// Contours the flow data over the head contours by lending contourOptions and the mesh's active
// data to the tracer for one call. The head maximum, minimum and interval count must be worked out
// by the caller beforehand, since both sources are changed here. The result is true in every case;
// a stop is reported through interrupt alone.
bool drawFlowNet(double headMaximum, double headMinimum, double intervals, BYTE* interrupt) {
    double kx = 0.0, ky = 0.0, flow = 0.0;
    if (!spFlowNet(&kx, &ky, &flow)) return true;
    // The switch comes before the range is read, so that maximum and minimum below describe the
    // flow values and not the heads. It is undone by the call with 0 at the end.
    spUseFlowLineDataSet(1);
    double maximum, minimum;
    dpSceneScalarRange(&maximum, &minimum);
    // Copied before the first override. The fields assigned below are put back one by one after
    // tracing.
    const ContourOptions saved = contourOptions;
    contourOptions.contouringMethod = 0;
    contourOptions.intervalOption = 1;
    contourOptions.colorOption = 0;
    contourOptions.useSpecifiedRange = 0;
    mcInitContourIntervals(minimum, maximum);
    const double interval = dpiFlowLineInterval(intervals, headMaximum - headMinimum, kx, ky, flow, maximum - minimum);
    // Without a usable interval (no head drop, no flow, no channels) there
    // are no flow lines to draw.
    if (interval > 0.0) {
        // Set after mcInitContourIntervals, so that the tracer finds this spacing whatever the
        // set-up call left in the field.
        contourOptions.contourInterval = interval;
        mcDisplayAllMeshContours(&me2DMesh.elements, interrupt, 1);
    }
    // An interrupted trace also comes through here, because nothing returns early after the
    // switch. Leaving sooner would keep the flow settings and flow data in force for the next head
    // contours.
    contourOptions.contouringMethod = saved.contouringMethod;
    contourOptions.intervalOption = saved.intervalOption;
    contourOptions.colorOption = saved.colorOption;
    contourOptions.useSpecifiedRange = saved.useSpecifiedRange;
    contourOptions.contourInterval = saved.contourInterval;
    spUseFlowLineDataSet(0);
    return true;
}

bool draw2DMesh(DpScenePass* pass) {
    // Later layers paint over earlier ones: material fills first, then contours, edges, symbols
    // and text. Steps that can be stopped are handed p.interrupt, and it is tested before the next
    // layer starts.
    DpScenePass& p = *pass;
    const Mesh2DDisplayOptions& o = mesh2DDisplay;
    NodeList* nodes = &me2DMesh.nodes;
    ElementList* elements = &me2DMesh.elements;
    const bool hasElements = elements->first != nullptr;
    const bool hasNodes = nodes->first != nullptr;
    dpSetBaseLayer("zuv_2dmesh");
    if (o.displayElementMaterials && hasElements) {
        dpSetLayer("_materials");
        mdFillElementListByMaterial(elements, &p.interrupt);
        if (p.interrupt) return false;
    }
    if (o.displayContours && hasElements) {
        double maximum, minimum;
        dpBeginSceneContours(&p, &maximum, &minimum);
        mcInitContourIntervals(minimum, maximum);
        // Number of head intervals over the range, taken while contourInterval still belongs to
        // the heads: heads from 90 to 100 at a spacing of 2 give 5. A spacing of 0 or less gives
        // 0, which later yields no flow lines instead of a division by zero.
        const double intervals = contourOptions.contourInterval > 0.0 ? (maximum - minimum) / contourOptions.contourInterval : 0.0;
        dpPrepareContourRamp();
        mcDisplayAllMeshContours(elements, &p.interrupt, 0);
        // Flow lines are started only after the head contours finished, and they share the same
        // flag, so the one test below covers both.
        if (!p.interrupt && spShowFlowLines()) drawFlowNet(maximum, minimum, intervals, &p.interrupt);
        if (p.interrupt) return false;
    }
    if (o.elements.display && hasElements) {
        dpSetLayer("_elements");
        mdDrawElementListEdges(elements, &p.interrupt);
        if (p.interrupt) return false;
    }
    if (o.meshBoundary.display && hasElements) {
        dpSetLayer("_boundary");
        dpApplyDisplayStyle(&o.meshBoundary);
        mdDrawMeshBoundary(elements);
    }
    if (o.thinElements.display && hasElements) {
        dpSetLayer("_telements");
        mdDrawThinElements(elements);
    }
    if (o.displayVectors && hasActiveVectorDataSet(6)) dpDrawSceneArrows(&p, true, me2DMesh.arrowList, o.vectorColor);
    if (o.nodes.display && hasNodes) {
        dpSetLayer("_nodes");
        dpApplyDisplayStyle(&o.nodes);
        mdDraw2DMeshNodes();
    }
    if (o.nodalElevations.display && hasNodes) {
        dpSetLayer("_elevations");
        drawNodeElevations();
    }
    if (o.elementNumbers.display && hasElements) {
        dpSetLayer("_elemnums");
        mdDraw2DElementIds(elements);
    }
    if (o.nodeNumbers.display && hasNodes) {
        dpSetLayer("_nodenums");
        mdDraw2DNodeIds(nodes);
    }
    dpDrawSceneLabelsItem(&p, o.displayContours, me2DMesh.elements.contourLabels);
    if (hasNodes && spDisplayOn()) spDrawSeep2D();
    return true;
}

// ---- 3D mesh ----------------------------------------------------------------------------------

bool draw3DMesh(DpScenePass* pass) {
    DpScenePass& p = *pass;
    const Mesh3DDisplayOptions& o = mesh3DDisplay;
    NodeList* nodes = &me3DMesh.nodes;
    ElementList* elements = &me3DMesh.elements;
    const bool hasElements = elements->first != nullptr;
    const bool hasNodes = nodes->first != nullptr;
    dpSetBaseLayer("zuv_3dmesh");
    // 1 draws faces and 0 the wireframe; any other value draws no elements here. The same value
    // also decides below which nodes are drawn and is passed on to the number labels.
    const int method = elementDisplayMethod;
    if (hasElements) {
        dpSetLayer("_elements");
        if (method == 1)
            mdDraw3DMeshFaces(&p.interrupt);
        else if (method == 0)
            mdDraw3DMeshWireframe(&p.interrupt);
        if (p.interrupt) return false;
    }
    // A stopped shell has its own flag, apart from interrupt: the rest of the mesh is still drawn,
    // and the shell is skipped for as long as trilistAbort stays set.
    if (o.meshShell.display && !p.trilistAbort) {
        dpSetLayer("_shell");
        dpApplyDisplayStyle(&o.meshShell);
        TriList* shell = mdCurrent3DShell();
        if (shell) {
            if (!dpDrawTriList(shell, o.meshShell.color, 0.0)) p.trilistAbort = 1;  // stopped by Escape
            if (dxExporting) dxWriteTriListEdges(shell, o.meshShell.color);
        }
    }
    if (o.displayContours && hasElements) {
        double maximum, minimum;
        dpBeginSceneContours(&p, &maximum, &minimum);
        mcInitContourIntervals(minimum, maximum);
        dpPrepareContourRamp();
        // Only the string tracer is handed the interrupt flag; the triangle-by-triangle branch has
        // no such argument and runs through all the faces.
        if (dpOwnContourDrawer())
            bdContour3DMeshBoundaryFaces();
        else
            bdDraw3DMeshContourStrings(&p.interrupt);
        if (p.interrupt) return false;
    }
    dpSetLayer("_bcs");
    fwDrawCanals();
    if (o.displayVectors && hasActiveVectorDataSet(9)) dpDrawSceneArrows(&p, true, me3DMesh.arrowList, o.vectorColor);
    if (hasElements) {
        // The layer is named again in each block, so that no block relies on what the drawing step
        // before it left selected.
        dpSetLayer("_bcs");
        mdDrawFaceBCSymbols(me3DMesh.boundaryFaces);
    }
    if (hasNodes) {
        dpSetLayer("_bcs");
        mdDrawNodeBCSymbols(me3DMesh.boundaryNodes);
        mdDrawWellSymbols(me3DMesh.wells);
    }
    // Method 2 shows no node symbols, method 1 only those of the boundary, and the remaining
    // methods go through the whole mesh.
    if (o.nodes.display && hasNodes && method != 2) {
        dpSetLayer("_nodes");
        if (method == 1)
            mdDraw3DBoundaryNodes();
        else
            mdDraw3DMeshNodes(&me3DMesh);
    }
    if (o.nodeNumbers.display && hasNodes) {
        dpSetLayer("_nodenums");
        mdDraw3DNodeIds(&me3DMesh, method);
    }
    if (o.elementNumbers.display && hasElements) {
        dpSetLayer("_elemnums");
        mdDraw3DElementIds(elements, method);
    }
    dpDrawSceneLabelsItem(&p, o.displayContours, me3DMesh.elements.contourLabels);
    return true;
}

// ---- The extents walk -----------------------------------------------------------------------

bool walk2DMeshNodes(VwExtentsWalk* walk) {
    const Mesh2DDisplayOptions& o = mesh2DDisplay;
    // Vectors are missing from this test because walk2DMesh adds their box separately; with
    // vectors alone switched on, the nodes do not count. Hidden nodes do count here, unlike in the
    // 3D walk.
    if (!(o.nodes.display || o.nodeNumbers.display || o.elementNumbers.display || o.elements.display ||
          o.displayElementMaterials || o.displayContours || o.meshBoundary.display || o.thinElements.display ||
          o.nodalElevations.display))
        return false;
    const NodeList& nodes = me2DMesh.nodes;
    if (!nodes.first) return false;
    for (const MeshNode* n = nodes.first; n; n = n->next) vwWalkPoint(walk, n->x, n->y, n->z);
    return true;
}

// Every node while anything of the mesh is shown, then the vectors.
bool walk2DMesh(VwExtentsWalk* walk) {
    bool found = walk2DMeshNodes(walk);
    // The |= makes the call run even when found is already true. A short-circuiting || would leave
    // the arrows' box out of the extents.
    if (mesh2DDisplay.displayVectors) found |= vwWalkListBox(walk, me2DMesh.arrowList);
    return found;
}

bool walk3DMeshParts(VwExtentsWalk* walk) {
    const Mesh3DDisplayOptions& o = mesh3DDisplay;
    TriList* shell = me3DMesh.shellList;
    const bool options = o.nodes.display || o.nodeNumbers.display || o.elementNumbers.display || o.displayElements ||
                         o.displayContours || o.displayIsosurfaces;
    NodeList* nodes = &me3DMesh.nodes;
    // This branch reads the lists as they stand and never rebuilds them. It also adds the vectors
    // itself, which is why walk3DMesh leaves them out when gridFrame is set.
    if (walk->gridFrame) {
        bool entered = false;
        if (options && nodes->first) {
            for (const MeshNode* n = nodes->first; n; n = n->next) {
                if (!n->visible) continue;
                vwWalkPoint(walk, n->x, n->y, n->z);
                entered = true;
            }
        }
        if (o.displayVectors && vwWalkListBox(walk, me3DMesh.arrowList)) entered = true;
        if (o.meshShell.display && vwWalkListBox(walk, shell)) entered = true;
        return entered;
    }
    // Leaving before the validity test spares a rebuild of the boundary lists when nothing that
    // needs them is shown.
    if (!options && !(o.meshShell.display && shell)) return false;
    if (!bd3DMeshBoundaryValid) {
        bdBuildAllMeshboundaryTrilists();
        // The pointer read at the top may be out of date after a rebuild, so it is fetched again
        // before its box is used.
        shell = me3DMesh.shellList;
    }
    bool entered = false;
    if (o.meshShell.display && vwWalkListBox(walk, shell)) entered = true;
    // With the wireframe the visible nodes give the extents; the other methods use the boxes of
    // the visible zones' triangles.
    if (elementDisplayMethod == 0) {
        for (const MeshNode* n = nodes->first; n; n = n->next) {
            if (!n->visible) continue;
            vwWalkPoint(walk, n->x, n->y, n->z);
            entered = true;
        }
        return entered;
    }
    for (const MaterialZone* z = me3DMesh.materialZones; z; z = z->next) {
        // A list without vertices has no meaningful box. Walking it could stretch the extents, and
        // entered would wrongly report that something was found.
        if (!z->visible || !z->triangles || z->triangles->nverts <= 0) continue;
        vwWalkBox(walk, z->triangles);
        entered = true;
    }
    return entered;
}

// The shell, the visible nodes or the material zones' faces; in the scene
// walk also the vectors.
bool walk3DMesh(VwExtentsWalk* walk) {
    bool found = walk3DMeshParts(walk);
    if (!walk->gridFrame && mesh3DDisplay.displayVectors) found |= vwWalkListBox(walk, me3DMesh.arrowList);
    return found;
}

// ---- On-screen flags and screen positions ---------------------------------------------------

void cullMesh(int is3D, double width, double height) {
    Mesh& mesh = meshOf(is3D);
    // Nodes must be done first, since the element loop below reads the flags set here. Both flags
    // are overwritten on each call, whether or not the item is visible.
    for (MeshNode* n = mesh.nodes.first; n; n = n->next) n->onScreen = vwPointOnScreen(width, height, n->x, n->y, n->z);
    for (Element* e = mesh.elements.first; e; e = e->next) {
        // One node on screen is enough to mark the element. Null node slots are passed over, and
        // an element without nodes ends up with 0.
        std::uint8_t any = 0;
        for (int i = 0; i < e->nodeCount; ++i)
            if (e->nodes[i] && e->nodes[i]->onScreen) any = 1;
        e->onScreen = any;
    }
}

// Only ever sets flags: hidden nodes and elements keep whatever value they had before.
void markMeshOnScreen(int is3D) {
    Mesh& mesh = meshOf(is3D);
    for (MeshNode* n = mesh.nodes.first; n; n = n->next)
        if (n->visible) n->onScreen = 1;
    for (Element* e = mesh.elements.first; e; e = e->next)
        if (e->visible) e->onScreen = 1;
}

void projectNodes(int is3D) {
    for (MeshNode* n = meshOf(is3D).nodes.first; n; n = n->next) {
        double sx, sy;
        vwProjectMeshNode(n, &sx, &sy);
        // The node stores 16-bit positions, while a projected point can lie far outside that
        // range. Casting such a double directly would be undefined behaviour, hence the step
        // through vwTruncToInt16.
        n->screenX = static_cast<std::int16_t>(vwTruncToInt16(sx));
        n->screenY = static_cast<std::int16_t>(vwTruncToInt16(sy));
    }
}

}  // namespace

// Spacing of the flow lines: the flow range divided by a channel count derived from the head
// intervals. With 5 intervals, a head range of 10, kx 4, ky 1 and a total flow of 20, the
// denominator is 10 * 2 = 20, the channels are 5 * 20 / 20 = 5, and a flow range of 20 gives a
// spacing of 4. If either conductivity is 0, the head interval count itself serves as the channel
// count.
double dpiFlowLineInterval(double headIntervals, double headRange, double kx, double ky, double totalFlow,
                           double flowRange) {
    double channels = headIntervals;
    if (kx != 0.0 && ky != 0.0) {
        const double k = kx * ky;
        const double denominator = headRange * std::sqrt(std::fabs(k));
        // A head range of 0 (or a product of conductivities of the wrong
        // sign) gives no channel count; fall back on the head intervals.
        channels = (denominator > 0.0 && k > 0.0) ? headIntervals * totalFlow / denominator : headIntervals;
    }
    // 0 means "no usable interval", and drawFlowNet draws nothing for it. A total flow of 0 ends
    // here through a channel count of 0, as do infinities and NaN, so the division below has a
    // positive, finite divisor.
    if (!std::isfinite(channels) || channels <= 0.0 || !std::isfinite(flowRange) || flowRange <= 0.0) return 0.0;
    return flowRange / channels;
}

void mdConnectScene() {
    // Hands out the addresses of the global lists, so callers see the live mesh and must not free
    // them.
    rdHooks.meshNodeList = [](int is3D) { return is3D ? &me3DMesh.nodes : &me2DMesh.nodes; };
    rdHooks.meshElementList = [](int is3D) { return is3D ? &me3DMesh.elements : &me2DMesh.elements; };
    dpSceneDrawers[DP_SLOT_MESH_2D].draw = draw2DMesh;
    dpSceneDrawers[DP_SLOT_MESH_3D].draw = draw3DMesh;
    // Faults met while drawing the wells are told once the picture is complete.
    dpSceneDrawers[DP_SLOT_MESH_3D].afterPass = fwReportPumpingLinkFaults;
    vwExtentsSteps[VW_STEP_MESH_2D] = walk2DMesh;
    vwExtentsSteps[VW_STEP_MESH_3D] = walk3DMesh;
    RdViewSteps& mesh2D = rdObjectHooks.kinds[RD_KIND_MESH_2D];
    // These hooks carry no mesh argument, so each small lambda fixes it: 0 for the 2D mesh, 1 for
    // the 3D mesh.
    mesh2D.cull = [](double width, double height) { cullMesh(0, width, height); };
    mesh2D.markAllOnScreen = [] { markMeshOnScreen(0); };
    mesh2D.projectScreenPositions = [] { projectNodes(0); };
    RdViewSteps& mesh3D = rdObjectHooks.kinds[RD_KIND_MESH_3D];
    mesh3D.cull = [](double width, double height) { cullMesh(1, width, height); };
    mesh3D.markAllOnScreen = [] { markMeshOnScreen(1); };
    mesh3D.projectScreenPositions = [] { projectNodes(1); };
}
