// The master display routine: one pass over every object of every module in
// a fixed order.
#include "work/display/contour/contour.h"
#include "render/scene/scene.h"
#include "render/scene/drawing_grid.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "data/datasets/material.h"
#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/display/contour_options.h"
#include "work/display/iso/iso.h"
#include "work/display/vector/arrows.h"
#include "ui/geology/sections/section_commands.h"
#include "work/geology/sections/xsection.h"
#include "data/geology/borehole_options.h"
#include "ui/geology/boreholes/borehole_draw.h"
#include "ui/geology/boreholes/borehole_scene.h"
#include "data/geology/cross_section_options.h"
#include "work/geology/solids/solid.h"
#include "data/grid/grid.h"
#include "data/grid/grid_frame.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "ui/map/drawing/drawing_render.h"
#include "data/map/dxf/dxf.h"
#include "data/map/feature_display_options.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "work/media/image_options.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_display.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "ui/models/modpath/display/starting_display.h"
#include "ui/models/femwater/display/bc_display.h"
#include "data/models/model_flags.h"
#include "ui/models/modflow/display/bc_display.h"
#include "ui/models/mt3d/display/transport_symbols.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "ui/models/seep2d/seep2d_display.h"
#include "render/style/colors.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "data/series/observation_options.h"
#include "render/scene/drawing_grid_options.h"
#include "render/scene/item_draw.h"
#include "render/scene/legends.h"
#include "render/axes/plot_axes.h"
#include "render/render_hooks.h"
#include "render/scene/scene_hooks.h"
#include "render/scene/scene_internal.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "toolkit/drawing/draw.h"

DpSceneHooks dpHooks;

void dpNoteEmptyDrawer(const char* name) {
    static std::set<std::string> said;
    if (said.insert(name).second) std::fprintf(stderr, "scene: %s is not connected yet; the scene is drawn without it\n", name);
}

namespace {

// Layer names: the object's base name and the current item's. Built in
// fixed buffers; names are cut, never overrun.
char baseLayer[256];
char itemLayer[256];

// Joins up to three parts into a 256-byte buffer, cutting what does not fit.
void join(char* out, const char* a, const char* b, const char* c) {
    std::size_t n = 0;
    for (const char* part : {a, b, c})
        for (const char* q = part; q && *q && n + 1 < sizeof baseLayer; ++q) out[n++] = *q;
    out[n] = '\0';
}

void setBase(const char* prefix, const char* name = "") { join(baseLayer, prefix, name, nullptr); }

void layer(const char* suffix) {
    join(itemLayer, baseLayer, suffix, nullptr);
    dxSetLayerName(itemLayer);
}

void directLayer(const char* prefix, const char* name, const char* suffix) {
    join(itemLayer, prefix, name, suffix);
    dxSetLayerName(itemLayer);
}

// Calls an optional drawer, naming it once when it is not connected.
#define DP_CALL(entry, ...)                             \
    do {                                                \
        if (dpHooks.entry)                              \
            dpHooks.entry(__VA_ARGS__);                 \
        else                                            \
            dpNoteEmptyDrawer(#entry);                  \
    } while (0)

// The same for drawers called whatever the data: while their subsystem is
// not connected it holds no objects, so there is nothing to name.
#define DP_CALL_QUIET(entry, ...)                       \
    do {                                                \
        if (dpHooks.entry) dpHooks.entry(__VA_ARGS__);  \
    } while (0)

bool ask(DpPredicate p) { return p && p(); }

void scalarRange(double* maximum, double* minimum) {
    *maximum = -1e37;
    *minimum = 1e37;
    fnGetActiveScalarRange(maximum, minimum, 0);
}

void drawLabels(void* labels, BYTE* interrupt) {
    if (labels) cnDrawContourLabels(static_cast<ContourLabel*>(labels), interrupt);
}

// The contour label list of the 2D mesh (0), 2D grid (1), 3D grid (2) or
// 3D mesh (3).
void* labelsOf(int object) {
    switch (object) {
        case 0: return me2DMesh.elements.contourLabels;
        case 1: return gd2DGrid.contourLabels;
        case 2: return gd3DGrid.contourLabels;
        case 3: return me3DMesh.elements.contourLabels;
        default: return nullptr;
    }
}

bool vectorsOf(int object) { return hasActiveVectorDataSet(object); }

// The grid's own contour drawer with colour fill, or linear contours
// without labels; otherwise the contours through a temporary TIN.
bool ownContourDrawer() {
    return contourOptions.contouringMethod == 1 || (contourOptions.contouringMethod == 0 && !contourOptions.labelContours);
}

struct Pass {
    BYTE interrupt = 0;
    BYTE trilistAbort = 0;
    LegendFlags legends;
};

// One row of an object's table: when shown, the item's layer and its drawer.
void item(bool shown, const char* suffix, DpDrawer drawer, const char* name) {
    if (!shown) return;
    layer(suffix);
    if (drawer)
        drawer();
    else
        dpNoteEmptyDrawer(name);
}
#define DP_ITEM(shown, suffix, entry) item((shown), suffix, dpHooks.entry, #entry)

// A row whose drawer takes the interrupt flag and is checked: false when
// the user stopped it.
bool checkedItem(Pass& p, bool shown, const char* suffix, DpInterruptDrawer drawer, const char* name) {
    if (!shown) return true;
    layer(suffix);
    if (drawer)
        drawer(&p.interrupt);
    else
        dpNoteEmptyDrawer(name);
    return !p.interrupt;
}
#define DP_CHECKED(shown, suffix, entry) checkedItem(p, (shown), suffix, dpHooks.entry, #entry)

// The start of an object's contours: their layer, the legend flag and the
// range of the shown data.
void beginContours(Pass& p, double* maximum, double* minimum) {
    layer("_contours");
    p.legends.contours = 1;
    scalarRange(maximum, minimum);
}

// The vector arrows of an object: solid, one pixel wide, in its colour.
void arrows(Pass& p, bool shown, TriList* list, int color) {
    if (!shown || !list) return;
    layer("_arrows");
    rdSetLineStyle(0, 1);
    arDrawArrows(list, color);
    p.legends.vectors = 1;
}

// The contour labels of an object, last of its items.
void labelsItem(Pass& p, bool shown, void* labels) {
    if (!shown || !labels) return;
    layer("_clabels");
    drawLabels(labels, &p.interrupt);
}

// ---- TINs ---------------------------------------------------------------------------------------

bool drawTin(Tin* tin, Pass& p) {
    const bool hasTriangles = tin->triangles.first != nullptr;
    const bool hasVertices = tin->vertices.first != nullptr;
    char name[sizeof tin->name + 1];
    std::memcpy(name, tin->name, sizeof tin->name);
    name[sizeof tin->name] = '\0';
    setBase("zuv_tin_", name);
    if (tinDisplay.displayContours && hasTriangles) {
        layer("_contours");
        p.legends.contours = 1;
        dpPrepareContourRamp();
        p.interrupt = 0;
        cnDisplayAllContours(tin, &p.interrupt);
        if (p.interrupt) return false;
    }
    if (tinDisplay.triangles.display && hasTriangles) {
        layer("_triangles");
        rdSetColor(dpiTinMaterialColor(tin));
        rdSetLineStyle(0, 1);
        dpDrawTriangles(tin->triangles.first, &p.interrupt);
        if (p.interrupt) return false;
    }
    if (tinDisplay.boundary.display && hasTriangles) {
        layer("_boundary");
        dpApplyDisplayStyle(&tinDisplay.boundary);
        dpDrawTinBoundary(tin->triangles.first);
    }
    if (tinDisplay.circumcircles.display && vwView.planView && hasTriangles) {
        layer("_ccircles");
        dpApplyDisplayStyle(&tinDisplay.circumcircles);
        dpDrawCircumcircles(tin->triangles.first);
    }
    if (tinDisplay.thiessenPolygons.display && vwView.planView && hasTriangles) {
        layer("_thiessen");
        dpApplyDisplayStyle(&tinDisplay.thiessenPolygons);
        dpDrawThiessenPolygons(tin->triangles.first);
    }
    if (tinDisplay.displayVectors && tin->vertices.vectorDataSets.active)
        arrows(p, true, tinVectorTriList(tin), tinDisplay.vectorColor);
    if (tinDisplay.displayVertices) {
        layer("_nodes");
        dpDrawTinVertices(tin->vertices);
    }
    if (tinDisplay.elevations.display && hasVertices) {
        layer("_elevations");
        dpDrawTinVertexElevations(tin->vertices);
    }
    if (tinDisplay.vertexNumbers.display && hasVertices) {
        layer("_nodenums");
        dpDrawTinVertexNumbers(tin->vertices, &tinDisplay.vertexNumbers);
    }
    labelsItem(p, tinDisplay.displayContours, tin->contourLabels);
    if (p.interrupt) return false;
    return true;
}

// ---- 2D grid ----------------------------------------------------------------------------------

bool draw2DGrid(Pass& p) {
    const Grid2DDisplayOptions& o = grid2DDisplay;
    const bool hasCells = gd2DGrid.cells != nullptr;
    setBase("zuv_2dgrid");
    if (!checkedItem(p, o.displayCellMaterials && hasCells, "_materials", gdDisplay2DGridMaterials, "")) return false;
    if (o.displayContours && hasCells) {
        double maximum, minimum;
        beginContours(p, &maximum, &minimum);
        cnInitContourIntervals(maximum, minimum);
        dpPrepareContourRamp();
        if (ownContourDrawer())
            gdDisplay2DGridContours(&p.interrupt);
        else
            gdContour2DGridThroughTin(&p.interrupt);
        if (p.interrupt) return false;
    }
    if (!checkedItem(p, o.cells.display && hasCells, "_cells", gdDisplay2DGridCells, "")) return false;
    if (o.gridBoundary.display && hasCells) {
        layer("_boundary");
        dpApplyDisplayStyle(&o.gridBoundary);
        gdDisplay2DGridBoundary();
    }
    if (o.displayVectors && vectorsOf(7)) arrows(p, true, gridVectorTriList(0), o.vectorColor);
    item(o.nodes.display && hasCells, "_nodes", gdDisplay2DGridNodes, "");
    if (o.nodalElevations.display && hasCells) {
        layer("_elevations");
        dpApplyDisplayStyle(&o.nodalElevations);
        dpDraw2DGridNodeElevations();
    }
    if (o.ijIndices.display && hasCells) {
        layer("_oindices");
        dpApplyDisplayStyle(&o.ijIndices);
        gdDisplay2DGridOrientationIndices();
    }
    item(o.ijOrientation.display && hasCells, "_orientations", gdDisplay2DGridOrientation, "");
    labelsItem(p, o.displayContours, labelsOf(1));
    return true;
}

// ---- 2D mesh ----------------------------------------------------------------------------------

bool drawFlowNet(double headMaximum, double headMinimum, double intervals, BYTE* interrupt) {
    double kx = 0.0, ky = 0.0, flow = 0.0;
    if (!spFlowNet(&kx, &ky, &flow)) return true;
    spUseFlowLineDataSet(1);
    double maximum, minimum;
    scalarRange(&maximum, &minimum);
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
        contourOptions.contourInterval = interval;
        mcDisplayAllMeshContours(rdHooks.meshElementList ? rdHooks.meshElementList(0) : nullptr, interrupt, 1);
    }
    contourOptions.contouringMethod = saved.contouringMethod;
    contourOptions.intervalOption = saved.intervalOption;
    contourOptions.colorOption = saved.colorOption;
    contourOptions.useSpecifiedRange = saved.useSpecifiedRange;
    contourOptions.contourInterval = saved.contourInterval;
    spUseFlowLineDataSet(0);
    return true;
}

bool draw2DMesh(Pass& p) {
    const Mesh2DDisplayOptions& o = mesh2DDisplay;
    NodeList* nodes = rdHooks.meshNodeList ? rdHooks.meshNodeList(0) : nullptr;
    ElementList* elements = rdHooks.meshElementList ? rdHooks.meshElementList(0) : nullptr;
    const bool hasElements = elements && elements->first;
    const bool hasNodes = nodes && nodes->first;
    setBase("zuv_2dmesh");
    if (o.displayElementMaterials && hasElements) {
        layer("_materials");
        mdFillElementListByMaterial(elements, &p.interrupt);
    }
    if (o.displayContours && hasElements) {
        double maximum, minimum;
        beginContours(p, &maximum, &minimum);
        mcInitContourIntervals(minimum, maximum);
        const double intervals = contourOptions.contourInterval > 0.0 ? (maximum - minimum) / contourOptions.contourInterval : 0.0;
        dpPrepareContourRamp();
        mcDisplayAllMeshContours(elements, &p.interrupt, 0);
        if (!p.interrupt && spShowFlowLines()) drawFlowNet(maximum, minimum, intervals, &p.interrupt);
        if (p.interrupt) return false;
    }
    if (o.elements.display && hasElements) {
        layer("_elements");
        mdDrawElementListEdges(elements, &p.interrupt);
    }
    if (o.meshBoundary.display && hasElements) {
        layer("_boundary");
        dpApplyDisplayStyle(&o.meshBoundary);
        mdDrawMeshBoundary(elements);
    }
    if (o.thinElements.display && hasElements) {
        layer("_telements");
        mdDrawThinElements(elements);
    }
    if (o.displayVectors && vectorsOf(6)) arrows(p, true, me2DMesh.arrowList, o.vectorColor);
    if (o.nodes.display && hasNodes) {
        layer("_nodes");
        dpApplyDisplayStyle(&o.nodes);
        mdDraw2DMeshNodes();
    }
    if (o.nodalElevations.display && hasNodes) {
        layer("_elevations");
        dpDraw2DMeshNodeElevations();
    }
    if (o.elementNumbers.display && hasElements) {
        layer("_elemnums");
        mdDraw2DElementIds(elements);
    }
    if (o.nodeNumbers.display && hasNodes) {
        layer("_nodenums");
        mdDraw2DNodeIds(nodes);
    }
    labelsItem(p, o.displayContours, labelsOf(0));
    if (hasNodes && spDisplayOn()) spDrawSeep2D();
    return true;
}

// ---- 3D grid ----------------------------------------------------------------------------------

bool draw3DGrid(Pass& p) {
    const Grid3DDisplayOptions& o = grid3DDisplay;
    const bool hasCells = gd3DGrid.cells != nullptr;
    const bool ortho = orthoMode != 0;
    if (gdLayerContoursStale() && labelsOf(2)) cnFreeGridLayerContourLabels();
    setBase("zuv_3dgrid");
    item(hasCells && mtTransportSymbolsExist(), "_bcs", mtDrawSymbols, "");
    if (hasCells) {
        layer("_cells");
        bool stopped = false;
        if (!ortho) {
            stopped = !gdDisplayGridBoundaryTrilists();
        } else {
            stopped = !orDrawOrthoSlice(1);
        }
        if (stopped) return false;
    }
    item(o.gridShell.display, "_shell", gdDraw3DGridShell, "");
    const bool layerContours = o.displayLayerContours && o.layerContouringOption != 0;
    if (!ortho && !layerContours && o.displayGridContours && hasCells && (o.displayCells || o.gridShell.display)) {
        layer("_contours");
        p.legends.contours = 1;
        noRefreshStaleGridElevations(&gd3DGrid, 10);
        double maximum, minimum;
        scalarRange(&maximum, &minimum);
        cnInitContourIntervals(maximum, minimum);
        dpPrepareContourRamp();
        if (ownContourDrawer())
            gdDisp3DgridBoundaryContours(&p.interrupt);
        else
            gdContour3DGridThroughTin(&p.interrupt);
        if (p.interrupt) return false;
    }
    if (o.displayLayerContours && hasCells) {
        layer("_contours");
        noRefreshStaleGridElevations(&gd3DGrid, 10);
        dpPrepareContourRamp();
        p.interrupt = 0;
        p.legends.contours = gdDraw3DGridLayerContours(ownContourDrawer() ? 0 : 1, &p.interrupt) ? 1 : 0;
        if (p.interrupt) return false;
    }
    if (o.layerBoundary.display) {
        layer("_boundary");
        gdDisplay3DGridLayerBoundary();
    }
    if (o.displayVectors && vectorsOf(10)) arrows(p, true, gridVectorTriList(1), o.vectorColor);
    item(o.nodes.display && gd3DGrid.nodes != nullptr, "_nodes", gdDisplay3DGridNodes, "");
    item(hasCells && modflowPresent, "_bcs", mfDrawBoundaryConditions, "");
    item(o.cellNumbers.display && hasCells, "_elemnums", gdDisplay3DGridCellNumbers, "");
    item(o.ijkIndices.display && hasCells, "_oindices", gdDisplay3DGridOrientationIndices, "");
    item(o.ijkOrientation.display && hasCells, "_orientations", gdDisplay3DGridOrientation, "");
    labelsItem(p, (o.displayGridContours || o.displayLayerContours), labelsOf(2));
    return true;
}

// ---- 3D mesh ----------------------------------------------------------------------------------

bool draw3DMesh(Pass& p) {
    const Mesh3DDisplayOptions& o = mesh3DDisplay;
    NodeList* nodes = rdHooks.meshNodeList ? rdHooks.meshNodeList(1) : nullptr;
    ElementList* elements = rdHooks.meshElementList ? rdHooks.meshElementList(1) : nullptr;
    const bool hasElements = elements && elements->first;
    const bool hasNodes = nodes && nodes->first;
    setBase("zuv_3dmesh");
    const int method = elementDisplayMethod;
    if (hasElements) {
        layer("_elements");
        if (method == 1)
            mdDraw3DMeshFaces(&p.interrupt);
        else if (method == 0)
            mdDraw3DMeshWireframe(&p.interrupt);
        if (p.interrupt) return false;
    }
    if (o.meshShell.display && !p.trilistAbort) {
        layer("_shell");
        dpApplyDisplayStyle(&o.meshShell);
        TriList* shell = mdCurrent3DShell();
        if (shell) {
            if (!dpDrawTriList(shell, o.meshShell.color, 0.0)) p.trilistAbort = 1;  // stopped by Escape
            if (dxExporting) dxWriteTriListEdges(shell, o.meshShell.color);
        }
    }
    if (o.displayContours && hasElements) {
        double maximum, minimum;
        beginContours(p, &maximum, &minimum);
        mcInitContourIntervals(minimum, maximum);
        dpPrepareContourRamp();
        if (ownContourDrawer())
            bdContour3DMeshBoundaryFaces();
        else
            bdDraw3DMeshContourStrings(&p.interrupt);
        if (p.interrupt) return false;
    }
    layer("_bcs");
    fwDrawCanals();
    if (o.displayVectors && vectorsOf(9)) arrows(p, true, me3DMesh.arrowList, o.vectorColor);
    if (hasElements) {
        layer("_bcs");
        mdDrawFaceBCSymbols(me3DMesh.boundaryFaces);
    }
    if (hasNodes) {
        layer("_bcs");
        mdDrawNodeBCSymbols(me3DMesh.boundaryNodes);
        mdDrawWellSymbols(me3DMesh.wells);
    }
    if (o.nodes.display && hasNodes && method != 2) {
        layer("_nodes");
        if (method == 1)
            mdDraw3DBoundaryNodes();
        else
            mdDraw3DMeshNodes(&me3DMesh);
    }
    if (o.nodeNumbers.display && hasNodes) {
        layer("_nodenums");
        mdDraw3DNodeIds(&me3DMesh, method);
    }
    if (o.elementNumbers.display && hasElements) {
        layer("_elemnums");
        mdDraw3DElementIds(elements, method);
    }
    labelsItem(p, o.displayContours, labelsOf(3));
    return true;
}

// ---- Solids, cross sections, iso-surfaces -----------------------------------------------------

bool drawSolids(Pass& p) {
    for (const Solid* s = solidList; s && !p.trilistAbort; s = s->next) {
        if (s->visible) {
            const int color = s->material ? s->material->color : 1;
            directLayer("zuv_solid_", s->name, "");
            rdSetLineStyle(0, 1);
            if (s->trilist && !dpDrawTriList(s->trilist, color, 0.0)) p.trilistAbort = 1;
            if (dxExporting && s->trilist) {
                rdSetLineStyle(0, 1);
                dxWrite3DFaces(s->trilist, color);
            }
        }
        if (rdCheckAbort()) return false;
    }
    return true;
}

void drawCrossSections(Pass& p) {
    rdSetLineStyle(0, 1);
    setBase("zuv_xsection");
    const bool sections = xsectionList != nullptr;
    const bool fill = sections && crossSectionOptions.displayContours && contourOptions.contouringMethod == 1;
    if (fill) {
        dpPrepareContourRamp();
        mcResetXsectionFillMesh();
    }
    {
        TriList* list = nullptr;
        int color = 1;
        double angle = 0.0;
        ContourLabel** labels = nullptr;
        for (int i = 0; !p.trilistAbort && xsNextCrossSectionPart(i, &list, &color, &angle, &labels); ++i) {
            if (crossSectionOptions.displayContours) {
                p.legends.contours = 1;
                layer("_contours");
                dpPrepareContourRamp();
                BYTE ownFlag = 0;
                mcContourXsectionTriList(list, labels, &ownFlag);
                if (labels && *labels) {
                    layer("_clabel");
                    drawLabels(*labels, &ownFlag);
                }
            }
            layer("_elements");
            if (list && !dpDrawTriList(list, color, crossSectionOptions.interiorEdgeRemoval ? angle : 0.0))
                p.interrupt = 1;
            if (dxExporting) dxWrite3DFaces(list, color);
            // A piece's arrows are its own list, built from its vertex vectors.
            TriList* arrowList = arCrossSectionArrowList(list);
            if (arrowList && list->vertVectors && crossSectionOptions.displayVectors) {
                rdSetLineStyle(0, 1);
                layer("_arrows");
                arDrawArrows(arrowList, crossSectionOptions.vectorColor);
                p.legends.vectors = 1;
            }
        }
    }
    if (fill) dpPrepareContourRamp();
    if (fill) mcDrawXsectionFillMesh();
}

void drawIsoSurfaces(Pass& p) {
    directLayer("zuv_isosurf", "", "");
    if (mesh3DDisplay.displayIsosurfaces) p.legends.isoSurfaces = isDisplayIsoSurfaces(1) ? 1 : 0;
    if (orthoMode == 0 && grid3DDisplay.displayIsosurfaces) p.legends.isoSurfaces = isDisplayIsoSurfaces(0) ? 1 : 0;
}

// ---- Scatter sets ------------------------------------------------------------------------------

// A set's name as a terminated string, whatever its buffer holds.
const char* scatterName(const ScatterSet* s, char (&out)[sizeof ScatterSet::name + 1]) {
    std::memcpy(out, s->name, sizeof s->name);
    out[sizeof s->name] = '\0';
    return out;
}

void drawScatterKind(ScatterSet* first, const ScatterDisplayOptions& o, const char* prefix, int module) {
    if (!first) return;
    char name[sizeof ScatterSet::name + 1];
    if (o.displayPointSymbols)
        for (ScatterSet* s = first; s; s = s->next) {
            if (!s->visible) continue;
            directLayer(prefix, scatterName(s, name), "_nodes");
            dpDrawScatterSymbols(s->vertices, &s->style, module);
        }
    if (o.pointNumbers.display)
        for (ScatterSet* s = first; s; s = s->next) {
            if (!s->visible) continue;
            directLayer(prefix, scatterName(s, name), "_nodenums");
            dpDrawScatterPointNumbers(s->vertices, &o.pointNumbers);
        }
    if (o.scalarValues.display)
        for (ScatterSet* s = first; s; s = s->next) {
            if (!s->visible) continue;
            directLayer(prefix, scatterName(s, name), "_nodescal");
            dpDrawScatterPointValues(s->vertices, &o.scalarValues);
        }
}

// ---- Map --------------------------------------------------------------------------------------

void drawMap(Pass& p) {
    // Each kind of feature on a layer of its own in a DXF export.
    setBase("zuv_map");
    const FeatureDisplayOptions& f = featureDisplayOptions;
    if (f.displayPoly) {
        layer("_polygons");
        dpDisplayFeaturePolygons(&p.interrupt);
        if (f.displayId) {
            layer("_polygon_ids");
            dpDisplayFeaturePolygonIds(&p.interrupt);
        }
    }
    if (f.displayArc || f.displayVertex) {
        layer("_arcs");
        dpDisplayFeatureArcs(&p.interrupt);
        if (f.displayId) {
            layer("_arc_ids");
            dpDisplayFeatureArcIds(&p.interrupt);
            if (!f.displayPoly) {
                layer("_polygon_ids");
                dpDisplayFeaturePolygonIds(&p.interrupt);
            }
        }
    }
    const ObservationDisplayOptions& o = obDisplayOptions;
    if (f.displayPoint || f.displayNode || o.pointSymbols.display) {
        layer("_points");
        dpDisplayFeaturePoints(&p.interrupt);
        if (f.displayId || o.pointIds.display || o.pointNames.display) {
            layer("_point_ids");
            dpDisplayFeaturePointIds(&p.interrupt);
        }
    }
    // Whatever the map drawers reported stops only their own loops.
    p.interrupt = 0;
    setBase("zuv_map_tools");
    static const char* const suffixes[3] = {"_rects", "_lines", "_text"};
    for (int kind = 0; kind < 3; ++kind) {
        if (!mwMapObjectsShown(kind)) continue;
        layer(suffixes[kind]);
        BYTE own = 0;
        mwDrawMapObjects(kind, &own);
    }
}

// The whole pass; false when the user stopped it.
bool drawPass() {
    Pass p;
    dpClearGraphicsWindow();
    if (imageDisplayFlag && !(dpHooks.imageDrapeChoice && dpHooks.imageDrapeChoice() != 0))
        DP_CALL_QUIET(tmComputeImageViewport);

    directLayer("zuv_boreholes", "", "");
    bhDrawBoreholes();
    const BoreholeDisplayOptions& b = boreholeDisplay;
    if (bhSampleDataExist() &&
        ((b.samplePoints.display && b.samplePointsUseRamp) || (b.sampleLines.display && b.sampleLinesUseRamp)))
        p.legends.sampleRamp = 1;

    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        if (!tin->vertices.first || !tin->visible) continue;
        if (!drawTin(tin, p)) return false;
    }
    if (tnActiveTin && tinDisplay.displayContours) {
        double maximum, minimum;
        scalarRange(&maximum, &minimum);
        cnInitContourIntervals(maximum, minimum);
    }
    if (!draw2DGrid(p)) return false;
    if (!draw2DMesh(p)) return false;
    if (!draw3DGrid(p)) return false;
    if (!draw3DMesh(p)) return false;
    if (!drawSolids(p)) return false;
    drawCrossSections(p);
    drawIsoSurfaces(p);

    drawScatterKind(sc3DScatterSets.first, scatter3DDisplay, "zuv_3dscat_", 11);
    drawScatterKind(sc2DScatterSets.first, scatter2DDisplay, "zuv_2dscat_", 8);

    // An imported drawing keeps its own layers (the drawer sets them).
    if (dxDXFDrawingExists()) dxDisplayDXF();
    drawMap(p);
    directLayer("zuv_grid_frame", "", "");
    if (gridFrame && gridFrame->shown) gdDrawGridFrame(0);
    directLayer("zuv_starting_particles", "", "");
    if (mpStartingParticlesShown()) mpDrawStartingParticles();
    // The code legend follows the set drawn in this scene.
    ptUpdateCodeLegendShown();
    directLayer("zuv_particles", "", "");
    if (ptIsParticleDisplayOn()) ptDrawCurrentParticleSet();
    directLayer("zuv_plots", "", "");
    if (ask(dpHooks.observationPlotsExist)) DP_CALL(obDisplayAllPlots);
    directLayer("zuv_drawing_grid", "", "");
    if (drawingGrid.displayLines || drawingGrid.displayPoints) vwDrawSnapGrid();
    directLayer("zuv_plot_axes", "", "");
    if (axPlotAxes.displayAxes) axDrawPlotAxes(0, -1);

    dpDrawLegends(p.legends.sampleRamp, p.legends.isoSurfaces, p.legends.contours, p.legends.vectors, 0, 0, 0, 0);
    dpDrawOrientationTriad(0, -1, 0);
    seDrawSelectionMarkers();
    rdFlush();
    return true;
}

}  // namespace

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
    if (!std::isfinite(channels) || channels <= 0.0 || !std::isfinite(flowRange) || flowRange <= 0.0) return 0.0;
    return flowRange / channels;
}

const char* dpCurrentLayerName() { return itemLayer; }

void dpClearGraphicsWindow() { rdClearCanvas(); }

void dpPrepareContourRamp() {
    const bool any = tinDisplay.displayContours || grid2DDisplay.displayContours || mesh2DDisplay.displayContours ||
                     mesh3DDisplay.displayContours || grid3DDisplay.displayGridContours ||
                     grid3DDisplay.displayLayerContours || crossSectionOptions.displayContours ||
                     dataColor2D.displayDataColors || dataColor3D.displayDataColors;
    if (any) dpSelectColorRamp(1);
}

int dpDrawScene() {
    const bool drawn = drawPass();
    // Faults met while drawing are told once the picture is complete.
    fwReportPumpingLinkFaults();
    if (drawn) {
        if (dxExporting) {
            dxEndFile();
            dxExporting = 0;
        }
        return 0;
    }
    // An export that the user stopped is ended and closed here, so that no
    // half-written file stays open with the flag still set.
    if (dxExporting) dxCancelExport();
    return 1;
}
