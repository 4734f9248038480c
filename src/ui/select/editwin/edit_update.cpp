// Row 2 of the edit strip follows the selection after every event.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>
#include <cstdio>

#include "data/datasets/dataset.h"
#include "foundation/geom2d.h"
#include "data/geology/boreholes/borehole.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/display/grid_contours.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/model_flags.h"
#include "data/models/modpath/modpath_options.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/editwin/cursor_readout.h"
#include "ui/select/editwin/edit_fields.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kStrip = 2;
constexpr double kUnbounded = 1e37;
constexpr double kMultiEditReach = 1000000.0;

void ewiSetZLimits(double zMin, double zMax) {
    editWindow.zMin = zMin;
    editWindow.zMax = zMax;
    editWindow.savedZMin = zMin;
    editWindow.savedZMax = zMax;
}

void ewiShowDataSetName(const DataSetList& list) {
    if (!list.active) return;
    tkEnableControl(kStrip, 15);
    tkSetText(kStrip, 15, list.active->name.c_str());
}

// The module's default z changed while several items are selected: the
// shown z and its limits follow it.
void ewiRefreshDefaultZ(double defaultZ) {
    if (defaultZ == editWindow.shownDefaultZ) return;
    editWindow.shownDefaultZ = defaultZ;
    if (!editWindow.multiEdit) return;
    editWindow.z = editWindow.oldZ = defaultZ;
    ewiSetZLimits(defaultZ - kMultiEditReach, defaultZ + kMultiEditReach);
    ewBindEditFields();
    tkRedrawControl(kStrip, 22);
}

void ewiEnterMultiEdit(double z) {
    if (editWindow.multiEdit) return;
    editWindow.x = editWindow.y = editWindow.oldX = editWindow.oldY = 0.0;
    editWindow.z = editWindow.oldZ = z;
    ewiSetZLimits(z - kMultiEditReach, z + kMultiEditReach);
    ewBindEditFields();
    editWindow.multiEdit = 1;
    editWindow.currentVertex = nullptr;
    editWindow.currentMeshNode = nullptr;
    editWindow.currentGridNode = nullptr;
    ewBlankEditFields();
    tkEnableControl(kStrip, 22);
}

void ewiDropItem(bool vertexLike) {
    if (!editWindow.multiEdit && !editWindow.currentVertex && !editWindow.currentMeshNode &&
        !editWindow.currentGridNode)
        return;
    meFreeNeighborList(&editWindow.nodeNeighbours);
    editWindow.multiEdit = 0;
    editWindow.currentVertex = nullptr;
    editWindow.currentMeshNode = nullptr;
    editWindow.currentGridNode = nullptr;
    ewBlankEditFields();
    if (vertexLike) ewClearIndexFields();
    tkSetFocusEdit(kStrip, -1);
}

// The z step of a TIN vertex: a tenth of twice the spread of its
// neighbours' z, or of 10 when that is nothing to speak of.
double ewiVertexStep(const TinVertex* vertex) {
    editWindow.vertexNeighbours = vrGetNeighborVertices(vertex);
    double range = 10.0;
    if (editWindow.vertexNeighbours) {
        double lo = editWindow.vertexNeighbours->vertex->z, hi = lo;
        for (const TinVertexCell* c = editWindow.vertexNeighbours; c; c = c->next) {
            lo = std::fmin(lo, c->vertex->z);
            hi = std::fmax(hi, c->vertex->z);
        }
        range = 2.0 * (hi - lo);
        const double verticalTolerance = std::fmax(gmZTolerance, 1e-6);
        if (std::fabs(range) < 10.0 * verticalTolerance) range = 10.0;
    }
    vrFreeVertexCells(&editWindow.vertexNeighbours);
    return range / 10.0;
}

// A TIN vertex or scatter point becomes the current item: its coordinates
// and value, the z step, row 2 enabled and its id shown. withZ: the z limits
// are opened (2D scatter points have no z field).
void ewiTakeUpVertexLike(TinVertex* vertex, double zStep, bool withZ) {
    editWindow.x = editWindow.oldX = vertex->x;
    editWindow.y = editWindow.oldY = vertex->y;
    editWindow.z = editWindow.oldZ = vertex->z;
    editWindow.value = editWindow.oldValue = vertex->value;
    if (withZ) {
        editWindow.zStep = zStep;
        ewiSetZLimits(-kUnbounded, kUnbounded);
    }
    ewBindEditFields();
    editWindow.multiEdit = 0;
    editWindow.currentVertex = vertex;
    ewEnableEditFields();
    char text[32];
    std::snprintf(text, sizeof text, "%d ", vertex->id);
    tkSetText(kStrip, 40, text);
    tkEnableControl(kStrip, 38);
    tkEnableControl(kStrip, 40);
}

void ewiTakeUpVertex(TinVertex* vertex, const DataSetList& scalars) {
    ewiTakeUpVertexLike(vertex, ewiVertexStep(vertex), true);
    char text[64];
    std::snprintf(text, sizeof text, "%lf ", static_cast<double>(vertex->value));
    tkSetText(kStrip, 24, text);
    ewiShowDataSetName(scalars);
}

void ewiUpdateTin() {
    ewiRefreshDefaultZ(tinOptions.defaultZ);
    const int count = seCountSelection(&seSelectedVertexList);
    if (count == 0 || !tnActiveTin) {
        tkDisableControl(kStrip, 50);
        tkDisableControl(kStrip, 51);
        ewiDropItem(true);
        return;
    }
    const DataSetList& scalars = tnActiveTin->vertices.scalarDataSets;
    if (count >= 2) {
        if (editWindow.multiEdit) return;
        ewiEnterMultiEdit(tinOptions.defaultZ);
        ewClearIndexFields();
        for (int id : {22, 50, 51}) tkEnableControl(kStrip, id);
        ewiShowDataSetName(scalars);
        return;
    }
    auto* vertex = static_cast<TinVertex*>(seSelectedVertexList.first->item);
    if (vertex == editWindow.currentVertex && !editWindow.multiEdit) return;
    ewiTakeUpVertex(vertex, scalars);
}

// A mesh node alone: a midside node is never edited by itself, so row 2
// stays blank for it; a corner node is taken up with its neighbours.
void ewiTakeUpMeshNode(MeshNode* node, const NodeList& nodes, bool threeD) {
    meFreeNeighborList(&editWindow.nodeNeighbours);
    editWindow.currentMeshNode = node;
    editWindow.multiEdit = 0;
    if (ewiIsMidsideNode(node)) {
        ewBlankEditFields();
        return;
    }
    if (threeD)
        meGet3DNodeNeighbors(node, &editWindow.nodeNeighbours);
    else
        meGetNodeNeighbors(node, &editWindow.nodeNeighbours);
    editWindow.x = editWindow.oldX = node->x;
    editWindow.y = editWindow.oldY = node->y;
    editWindow.z = editWindow.oldZ = node->z;
    editWindow.value = editWindow.oldValue = node->value;
    ewiSetZLimits(-kUnbounded, kUnbounded);
    ewBindEditFields();
    ewEnableEditFields();
    char text[64];
    std::snprintf(text, sizeof text, "%lf ", static_cast<double>(node->value));
    tkSetText(kStrip, 24, text);
    ewiShowDataSetName(nodes.scalarDataSets);
}

// The z step of a 2D mesh node: a tenth of twice the spread of its
// neighbours' z, or of 10 when that is nothing to speak of.
double ewiMeshNodeStep() {
    const NodeNeighbor* n = editWindow.nodeNeighbours;
    if (!n) return 1.0;
    double lo = n->neighbor->z, hi = lo;
    for (; n; n = n->next) {
        lo = std::fmin(lo, n->neighbor->z);
        hi = std::fmax(hi, n->neighbor->z);
    }
    double range = 2.0 * (hi - lo);
    if (std::fabs(range) < 10.0 * 0.001) range = 10.0;
    return range / 10.0;
}

void ewiUpdate3DMesh() {
    const int count = seCountSelection(&seSelected3DNodes);
    if (count == 0) {
        // The node may be gone with the selection (deleted), so it is not
        // looked at: a midside node's row was blank already.
        ewiDropItem(false);
        return;
    }
    if (count >= 2) {
        if (editWindow.multiEdit) return;
        double sum = 0.0;
        for (const SelectionCell* c = seSelected3DNodes.first; c; c = c->next)
            sum += static_cast<const MeshNode*>(c->item)->z;
        const double mean = sum / count;
        meFreeNeighborList(&editWindow.nodeNeighbours);
        ewiEnterMultiEdit(mean);
        // Nodes of one 3D mesh lie close in z: the limits are near the mean.
        ewiSetZLimits(mean - 20.0, mean + 20.0);
        ewBindEditFields();
        for (int id : {22, 50, 51}) tkEnableControl(kStrip, id);
        return;
    }
    auto* node = static_cast<MeshNode*>(seSelected3DNodes.first->item);
    if (node == editWindow.currentMeshNode && !editWindow.multiEdit) return;
    ewiTakeUpMeshNode(node, me3DMesh.nodes, true);
}

void ewiUpdate2DMesh() {
    ewiRefreshDefaultZ(mesh2DOptions.defaultZ);
    const int count = seCountSelection(&seSelected2DNodes);
    if (count == 0) {
        const int elements = seCountSelected2DMeshElements();
        if (elements >= 2) ewBlankEditFields();
        tkSetFocusEdit(kStrip, -1);
        ewiDropItem(false);
        return;
    }
    if (count >= 2) {
        if (editWindow.multiEdit) return;
        meFreeNeighborList(&editWindow.nodeNeighbours);
        ewiEnterMultiEdit(mesh2DOptions.defaultZ);
        tkEnableControl(kStrip, 22);
        ewiShowDataSetName(me2DMesh.nodes.scalarDataSets);
        return;
    }
    auto* node = static_cast<MeshNode*>(seSelected2DNodes.first->item);
    if (node == editWindow.currentMeshNode && !editWindow.multiEdit) return;
    ewiTakeUpMeshNode(node, me2DMesh.nodes, false);
    if (!ewiIsMidsideNode(node)) editWindow.zStep = ewiMeshNodeStep();
}

// The z step of a grid node: a tenth of twice the spread of the z of its
// neighbours along the axes, or of 10 when that is nothing to speak of.
double ewiGridNodeStep(bool twoD, const GridNode* node) {
    int ids[6] = {-1, -1, -1, -1, -1, -1};
    if (twoD)
        gdGet2DGridNodeNeighbors(node->id, ids);
    else
        gdGet3DGridNodeNeighbors(node->id, ids);
    bool any = false;
    double lo = 0.0, hi = 0.0;
    for (int id : ids) {
        if (id < 1) continue;
        double xyz[3];
        if (twoD)
            xyz[2] = gdGet2DGridNodeXYZ(id).z;
        else
            gdGet3DGridNodeXYZ(xyz, id);
        lo = any ? std::fmin(lo, xyz[2]) : xyz[2];
        hi = any ? std::fmax(hi, xyz[2]) : xyz[2];
        any = true;
    }
    double range = any ? 2.0 * (hi - lo) : 10.0;
    if (std::fabs(range) < 10.0 * 0.001) range = 10.0;
    return range / 10.0;
}

// The model array a 3D grid cell's layer contours show, by model and the
// model's own choice; null where the choice has no array.
const char* ewiLayerArrayName(int source) {
    static const char* const kModflow[] = {"Trans",    "Hyd Cond", "Leakance", "Prim Stor", "Sec Stor",
                                           "Top Elev", "Bot Elev", "Start Hd", "Recharge"};
    // The MODPATH choices here are the four arrays it has, in order.
    static const char* const kModpath[] = {"Aq Porosity", "Cn Porosity", "Top Elev", "Bot Elev"};
    static const char* const kMt3d[] = {"Start Conc", "HTOP", "Thickness", "Porosity",
                                        "Long Disp",  "Areal Rchrg", "Areal ET"};
    auto pick = [](const auto& names, int choice) -> const char* {
        const int n = static_cast<int>(std::size(names));
        return choice >= 0 && choice < n ? names[choice] : nullptr;
    };
    switch (source) {
        case 1: return pick(kModflow, mfDisplay.layerContourArray);
        case 2: return pick(kModpath, mpDisplay.layerContourValue);
        case 3: return pick(kMt3d, mtDisplay.layerContourValue);
        default: return nullptr;
    }
}

// One selected cell (or node of a mesh-centred grid) under the grid's cell
// tool: its value and the name of what it comes from.
void ewiShowSelectedCell(bool twoD, GridCell* cell, GridNode* node) {
    GridHeader& grid = twoD ? gd2DGrid : gd3DGrid;
    for (int id : {23, 24, 13, 15}) tkEnableControl(kStrip, id);
    char text[64];
    if (grid.type != 1 || !cell) {
        if (node && node->active) std::snprintf(text, sizeof text, "%lf", static_cast<double>(node->value));
        else std::snprintf(text, sizeof text, "N/A");
        tkSetText(kStrip, 24, text);
        ewiShowDataSetName(grid.scalarDataSets);
        return;
    }
    int source = 0;
    if (!twoD) {
        noRefreshStaleGridElevations(&gd3DGrid, MODULE_3DGRID);
        source = ewiLayerContourSource();
    }
    double value = 0.0;
    if (source < 1 || source > 3) {
        // A 2D grid's inactive cell has no value to show.
        const bool has = (twoD ? cell->active != 0 : true) && ewiGridCellDataSetValue(twoD, cell, &value);
        if (has) std::snprintf(text, sizeof text, "%lf", value);
        tkSetText(kStrip, 24, has ? text : "N/A");
        ewiShowDataSetName(grid.scalarDataSets);
        return;
    }
    if (!ewiLayerContourValue(source, cell, &value)) {
        tkSetText(kStrip, 24, "N/A");
        return;
    }
    std::snprintf(text, sizeof text, "%lf", value);
    tkSetText(kStrip, 24, text);
    if (const char* name = ewiLayerArrayName(source)) tkSetText(kStrip, 15, name);
}

void ewiUpdateGrid(bool twoD) {
    GridHeader& grid = twoD ? gd2DGrid : gd3DGrid;
    ewiRefreshDefaultZ(mesh2DOptions.defaultZ);
    GridCell* cell = nullptr;
    GridNode* first = nullptr;
    if (twoD ? seGetFirstSelected2DGridCell(&cell, &first) : seGetFirstSelected3DGridCell(&cell, &first)) {
        if (currentTool != (twoD ? 26 : 42)) return;
        GridCell** cells = nullptr;
        GridNode** nodes = nullptr;
        const int count = twoD ? seGetSelected2DGridCells(&cells, &nodes) : seGetSelectedGridCells(&cells, &nodes);
        if (count == 1) ewiShowSelectedCell(twoD, cells ? cells[0] : nullptr, nodes ? nodes[0] : nullptr);
        std::free(cells);
        std::free(nodes);
        return;
    }
    const SelectionList& nodes = twoD ? se2DGridNodeSelection : se3DGridNodeSelection;
    if (!nodes.first) {
        ewiDropItem(false);
        return;
    }
    auto* node = static_cast<GridNode*>(nodes.first->item);
    if (node == editWindow.currentGridNode && !editWindow.multiEdit) return;
    double xyz[3];
    if (twoD) {
        const Mpoint3 p = gdGet2DGridNodeXYZ(node->id);
        xyz[0] = p.x;
        xyz[1] = p.y;
        xyz[2] = p.z;
    } else {
        gdGet3DGridNodeXYZ(xyz, node->id);
    }
    editWindow.currentGridNode = node;
    editWindow.x = editWindow.oldX = xyz[0];
    editWindow.y = editWindow.oldY = xyz[1];
    editWindow.z = editWindow.oldZ = xyz[2];
    editWindow.value = editWindow.oldValue = node->value;
    editWindow.zStep = ewiGridNodeStep(twoD, node);
    ewiSetZLimits(-kUnbounded, kUnbounded);
    ewBindEditFields();
    editWindow.multiEdit = 0;
    ewEnableEditFields();
    char text[64];
    std::snprintf(text, sizeof text, "%lf ", static_cast<double>(node->value));
    tkSetText(kStrip, 24, text);
    ewiShowDataSetName(grid.scalarDataSets);
}

// A scatter point alone: its id, value and data set name; 2D scatter
// points have no z to edit.
void ewiTakeUpScatterPoint(TinVertex* point, const ScatterSet* set, bool threeD) {
    ewiTakeUpVertexLike(point, 1.0, threeD);
    char text[64];
    const DataSetList& scalars = set->vertices.scalarDataSets;
    if (scalars.first && scalars.active) {
        std::snprintf(text, sizeof text, "%lf ", static_cast<double>(point->value));
        tkSetText(kStrip, 24, text);
        tkSetText(kStrip, 15, scalars.active->name.c_str());
    } else {
        tkSetText(kStrip, 24, "");
        tkSetText(kStrip, 15, "");
    }
    if (!threeD)
        for (int id : {21, 22, 50, 51}) tkDisableControl(kStrip, id);
}

void ewiUpdateScatter(bool threeD) {
    if (threeD) ewiRefreshDefaultZ(tinOptions.defaultZ);
    const ScatterSet* set = (threeD ? sc3DScatterSets : sc2DScatterSets).active;
    const int count = seCountSelection(&seSelectedVertexList);
    if (count == 0 || !set) {
        ewiDropItem(true);
        return;
    }
    if (count >= 2) {
        if (!threeD) {
            // 2D scatter points are edited one at a time.
            ewBlankEditFields();
            ewClearIndexFields();
            editWindow.currentVertex = nullptr;
            return;
        }
        if (editWindow.multiEdit) return;
        ewiEnterMultiEdit(tinOptions.defaultZ);
        ewClearIndexFields();
        tkEnableControl(kStrip, 22);
        return;
    }
    auto* point = static_cast<TinVertex*>(seSelectedVertexList.first->item);
    if (point == editWindow.currentVertex && !editWindow.multiEdit) return;
    ewiTakeUpScatterPoint(point, set, threeD);
}

// The z step of a feature point (the full range; a tenth is taken): a
// node's from the far ends of its arcs, a vertex's from its neighbours
// along its arc, a plain point's 100. Negative: the kind has no rule.
double ewiFeaturePointRange(const FeaturePoint* point) {
    std::vector<double> zs;
    if (point->kind == 'p') return 100.0;
    if (point->kind == 'n') {
        if (point->nodeData)
            for (const ArcEnd* e = point->nodeData->arcEnds; e; e = e->next) {
                const FeatureArc* arc = e->arc;
                if (!arc) continue;
                const int far = feGetOtherArcEnd(feGetArcEndIndex(arc, point));
                const FeaturePoint* other = far == 0 ? arc->beginNode : arc->endNode;
                if (other) zs.push_back(other->z);
            }
    } else if (point->kind == 'v') {
        const FeatureArc* arc = currentCoverage ? feFindArcWithVertex(&currentCoverage->arcs, point) : nullptr;
        if (!arc) return 100.0;
        for (const ArcVertex* v = arc->vertices; v; v = v->next) {
            if (v->vertex != point) continue;
            const FeaturePoint* before = v->prev ? v->prev->vertex : arc->beginNode;
            const FeaturePoint* after = v->next ? v->next->vertex : arc->endNode;
            if (before) zs.push_back(before->z);
            if (after) zs.push_back(after->z);
            break;
        }
    } else {
        return -1.0;
    }
    // A node without arcs has nothing to measure: it steps as a lone vertex does.
    if (zs.empty()) return 10.0;
    const auto [lo, hi] = std::minmax_element(zs.begin(), zs.end());
    const double range = 2.0 * (*hi - *lo);
    return std::fabs(range) < 10.0 * 0.001 ? 10.0 : range;
}

void ewiUpdateMap() {
    ewiRefreshDefaultZ(tinOptions.defaultZ);
    const Coverage* c = currentCoverage;
    if (!c || (!c->points.head && !c->nodes.head)) {
        // The points are gone: the strip must not keep one to move.
        editWindow.currentFeaturePoint = nullptr;
        return;
    }
    FeaturePoint* found = nullptr;
    int count = 0;
    for (const FeaturePointList* list : {&c->points, &c->nodes})
        for (FeaturePoint* p = list->head; p; p = p->next)
            if (p->selected) {
                found = p;
                ++count;
            }
    EditWindowState& w = editWindow;
    if (count == 1) {
        if (found == w.currentFeaturePoint) return;
        w.x = w.oldX = found->x;
        w.y = w.oldY = found->y;
        w.z = w.oldZ = found->z;
        const double range = ewiFeaturePointRange(found);
        if (range >= 0.0) w.zStep = range / 10.0;
        ewiSetZLimits(-kUnbounded, kUnbounded);
        ewBindEditFields();
        w.multiEdit = 0;
        w.currentFeaturePoint = found;
        ewEnableEditFields();
        return;
    }
    if (!w.currentFeaturePoint) return;
    w.currentFeaturePoint = nullptr;
    w.multiEdit = 0;
    w.x = w.y = w.z = 0.0;
    ewiSetZLimits(0.0, 1.0);
    ewBindEditFields();
    ewBlankEditFields();
    tkSetFocusEdit(kStrip, -1);
}

// ---- Boreholes ----------------------------------------------------------------------------

// The z step of every borehole item: a tenth of twice the fall from the
// highest top to the lowest bottom over the project's holes (holes without
// contacts stand nowhere and are passed over).
double ewiBoreholeStep() {
    bool any = false;
    double top = 0.0, bottom = 0.0;
    for (const Borehole* b = boreholeList; b; b = b->next) {
        if (!b->contacts) continue;
        top = any ? std::fmax(top, b->topPoint.z) : b->topPoint.z;
        bottom = any ? std::fmin(bottom, b->bottomPoint.z) : b->bottomPoint.z;
        any = true;
    }
    return any ? 2.0 * (top - bottom) / 10.0 : editWindow.zStep;
}

// A contact, or the top contact of a region, taken up: its place, z kept
// between the contact above and the one `below` (null: none). Without a
// contact above, the borehole-wide step; with one, the step stays.
void ewiTakeUpContact(const BoreholeContact* c, const BoreholeContact* below) {
    EditWindowState& w = editWindow;
    w.x = w.oldX = c->x;
    w.y = w.oldY = c->y;
    w.z = w.oldZ = c->z;
    ewiSetZLimits(below ? below->z : -kUnbounded, c->prev ? c->prev->z : kUnbounded);
    if (!c->prev) w.zStep = ewiBoreholeStep();
    // Several holes may have been edited together before this tool was
    // chosen: a contact is edited alone, and its typed fields apply.
    w.multiEdit = 0;
    ewBindEditFields();
    ewEnableEditFields();
}

// A contact (Select Contact) or the top contact of a region (Select
// Segment) selected alone is taken up; a region's top may come down to the
// contact below its own bottom. When several or none are selected the row
// is blank and the pointer goes too, so that the same item selected alone
// again is taken up anew.
void ewiUpdateBoreholeContact(const SelectionList& list, BoreholeContact** current, bool region) {
    const int count = seCountSelection(&list);
    if (count == 1) {
        auto* contact = static_cast<BoreholeContact*>(list.first->item);
        if (contact == *current) return;
        *current = contact;
        const BoreholeContact* below = contact->next;
        if (region && below) below = below->next;
        ewiTakeUpContact(contact, below);
    } else if (count >= 2 || *current) {
        *current = nullptr;
        ewBlankEditFields();
        ewClearIndexFields();
    }
}

void ewiUpdateBoreholes() {
    EditWindowState& w = editWindow;
    const SelectionList& list = seSelectedBoreholes;
    const int count = seCountSelection(&list);
    if (count == 0) {
        if (!w.currentBorehole && !w.multiEdit) return;
        w.currentBorehole = nullptr;
        w.multiEdit = 0;
        ewBlankEditFields();
        ewClearIndexFields();
        return;
    }
    // The strip holds a hole by its top point, free in z.
    auto takeUp = [&](Borehole* hole) {
        w.currentBorehole = hole;
        w.x = w.oldX = hole->topPoint.x;
        w.y = w.oldY = hole->topPoint.y;
        w.z = w.oldZ = hole->topPoint.z;
        w.zStep = ewiBoreholeStep();
        ewiSetZLimits(-kUnbounded, kUnbounded);
        ewBindEditFields();
    };
    if (count >= 2) {
        if (w.multiEdit) return;
        w.multiEdit = 1;
        takeUp(static_cast<BoreholeContact*>(list.last->item)->borehole);
        ewBlankEditFields();
        ewClearIndexFields();
        for (int id : {22, 50, 51}) tkEnableControl(kStrip, id);
        return;
    }
    Borehole* hole = static_cast<BoreholeContact*>(list.first->item)->borehole;
    if (hole == w.currentBorehole && !w.multiEdit) return;
    takeUp(hole);
    w.multiEdit = 0;
    ewEnableEditFields();
}

void ewiUpdateBorehole() {
    switch (currentTool) {
        case 10: ewiUpdateBoreholeContact(seSelectedInterfaces, &editWindow.currentContact, false); break;
        case 11: ewiUpdateBoreholeContact(seSelectedBhRegions, &editWindow.currentSegment, true); break;
        case 12: ewiUpdateBoreholes(); break;
        default: break;
    }
}

}  // namespace

void ewUpdateEditWindow(int cursorX, int cursorY, bool track) {
    if (!ewiStripOpen()) return;
    switch (currentModule) {
        case MODULE_TIN: ewiUpdateTin(); break;
        case MODULE_3DMESH: ewiUpdate3DMesh(); break;
        case MODULE_2DMESH: ewiUpdate2DMesh(); break;
        case MODULE_2DGRID: ewiUpdateGrid(true); break;
        case MODULE_2DSCAT: ewiUpdateScatter(false); break;
        case MODULE_3DSCAT: ewiUpdateScatter(true); break;
        case MODULE_3DGRID: ewiUpdateGrid(false); break;
        case MODULE_MAP: ewiUpdateMap(); break;
        case MODULE_BOREHOLE: ewiUpdateBorehole(); break;
        // Solids have no item to edit here: row 2 stays blank and greyed.
        default: break;
    }
    if (track) ewTrackCursor(true, cursorX, cursorY);
}
