// A grid over the map: its box from the active coverage (or the grid frame)
// and its cells refined around the refine points of the coverages.
#include "ui/grid/map/grid_from_map.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "ui/files/new_project.h"
#include "data/grid/adaptive_grid.h"
#include "data/grid/adaptive_grid_build.h"
#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_create_dialog.h"
#include "data/grid/grid_frame.h"
#include "ui/grid/map/grid_map_source.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

using namespace gdi;

GridMapSource fdGridMapSource;

bool fdiActiveCoverageExtents(double minimum[3], double maximum[3]) {
    return fdGridMapSource.activeCoverageExtents && fdGridMapSource.activeCoverageExtents(minimum, maximum);
}

namespace {

constexpr int kGridFromMapDialog = kCreateGridDialog;

int coverageTypeOf(bool is2D) { return is2D ? kCoverage2DGridRefine : kCoverage3DGridRefine; }

std::vector<GridMapCoverage> coveragesOfType(bool is2D) {
    if (!fdGridMapSource.coveragesOfType) return {};
    return fdGridMapSource.coveragesOfType(coverageTypeOf(is2D));
}

// The refine points the usage takes, in coverage order.
std::vector<GridMapRefinePoint> pointsInUse(bool is2D, RefinePointUsage usage) {
    std::vector<GridMapRefinePoint> points;
    if (usage == RefinePointUsage::None) return points;
    for (const GridMapCoverage& c : coveragesOfType(is2D)) {
        if (usage == RefinePointUsage::ActiveOnly && !c.active) continue;
        for (const GridMapRefinePoint& p : c.points)
            if (p.alongX.refine || p.alongY.refine) points.push_back(p);
    }
    return points;
}

// A point in the frame of the grid being made: from its origin along its
// rotated axes.
void toGridFrame(const GridMapRefinePoint& p, bool is2D, double* gx, double* gy) {
    double gz = 0.0;
    gdWorldToGridFrame(p.x, p.y, 0.0, gx, gy, &gz, is2D ? 0 : 1);
}

// Every refine point in use must lie in the grid along the axes it refines;
// each that does not is named by its world position.
bool refinePointsInsideGrid(bool is2D, RefinePointUsage usage, double lengthX, double lengthY) {
    bool inside = true;
    for (const GridMapRefinePoint& p : pointsInUse(is2D, usage)) {
        double gx = 0.0, gy = 0.0;
        toGridFrame(p, is2D, &gx, &gy);
        const bool outX = p.alongX.refine && !(gx >= 0.0 && gx <= lengthX);
        const bool outY = p.alongY.refine && !(gy >= 0.0 && gy <= lengthY);
        if (!outX && !outY) continue;
        char text[200];
        std::snprintf(text, sizeof text,
                      "The refine point at (%g, %g) is outside the grid boundaries. Adjust grid or map boundaries or "
                      "move point.",
                      p.x, p.y);
        gnMessage(mkWarning, text);
        inside = false;
    }
    return inside;
}

// The map form's panels: origin and length of the axes the grid spans, the
// number of cells unless the axis has refine points; the bias and the base
// and limit sizes have no use here.
void applyMapPanels(const GridDialogState& s, const bool refined[3]) {
    for (int a = 0; a < 3; ++a) {
        const int p = gridDialogPanel(a);
        const bool on = a != gridDialogOutOfPlane(s);
        for (int id = p; id <= p + 4; ++id) gridDialogEnable(id, on);
        for (int id = p + 5; id <= p + 9; ++id) gridDialogEnable(id, false);
        gridDialogEnable(p + 10, on && !refined[a]);
        for (int id = p + 11; id <= p + 13; ++id) gridDialogEnable(id, false);
    }
    // The focus leaves a number of cells field that went off.
    const int focus = tkGetFocusControl(kGridFromMapDialog);
    for (int a = 0; a < 3; ++a)
        if (focus == gridDialogPanel(a) + 10 && (refined[a] || a == gridDialogOutOfPlane(s)))
            tkSetFocusEdit(kGridFromMapDialog, gridDialogPanel(s.axis[0]) + 2);
}

// Every axis the grid spans must have a length: a grid of no thickness
// has cells of no volume.
bool spansSomething(const GridDialogState& s, const GridCreationParams& p) {
    const double lengths[3] = {p.lengthX, p.lengthY, p.lengthZ};
    for (int a = 0; a < 3; ++a) {
        if (a == gridDialogOutOfPlane(s) || lengths[a] > 0.0) continue;
        char text[80];
        std::snprintf(text, sizeof text, "The %c-dimension should be greater than 0.", static_cast<char>('X' + a));
        gnMessage(mkWarning, text);
        return false;
    }
    return true;
}

struct HeaderFields {
    std::int32_t type, codeI, codeJ, codeK;
    double originX, originY, originZ, lengthX, lengthY, lengthZ, angle;
};

HeaderFields headerFieldsOf(const GridHeader& g) {
    return {g.type, g.codeI, g.codeJ, g.codeK, g.originX, g.originY, g.originZ, g.lengthX, g.lengthY, g.lengthZ,
            g.angle};
}

void putHeaderFields(GridHeader& g, const HeaderFields& f) {
    g.type = f.type, g.codeI = f.codeI, g.codeJ = f.codeJ, g.codeK = f.codeK;
    g.originX = f.originX, g.originY = f.originY, g.originZ = f.originZ;
    g.lengthX = f.lengthX, g.lengthY = f.lengthY, g.lengthZ = f.lengthZ;
    g.angle = f.angle;
}

// One refine point list of the definition while it is collected, with the
// name its out-of-memory report gives.
struct ListBuilder {
    std::vector<RefinePoint> points;
    const char* failure;
};

bool moveToDefinition(ListBuilder& list, int* count, RefinePoint** array) {
    if (list.points.empty()) return true;
    auto* out = static_cast<RefinePoint*>(std::malloc(list.points.size() * sizeof(RefinePoint)));
    if (!out) {
        gnOutOfMemory(list.failure);
        return false;
    }
    for (std::size_t i = 0; i < list.points.size(); ++i) out[i] = list.points[i];
    std::free(*array);
    *array = out;
    *count = static_cast<int>(list.points.size());
    return true;
}

// The refine point lists of the definition from the points in use, placed
// in the frame of the grid being made.
bool collectRefinePoints(AdaptiveGridDef* def, bool is2D, RefinePointUsage usage) {
    ListBuilder centerX{{}, "fdGridFromMap 1"}, boundaryX{{}, "fdGridFromMap 2"};
    ListBuilder centerY{{}, "fdGridFromMap 3"}, boundaryY{{}, "fdGridFromMap 4"};
    ListBuilder* current = &centerX;
    try {
        for (const GridMapRefinePoint& p : pointsInUse(is2D, usage)) {
            double gx = 0.0, gy = 0.0;
            toGridFrame(p, is2D, &gx, &gy);
            if (p.alongX.refine) {
                current = p.alongX.placement == kPlaceCellCenter ? &centerX : &boundaryX;
                current->points.push_back({gx, p.alongX.baseSize, p.alongX.bias, p.alongX.maxSize, 0});
            }
            if (p.alongY.refine) {
                current = p.alongY.placement == kPlaceCellCenter ? &centerY : &boundaryY;
                current->points.push_back({gy, p.alongY.baseSize, p.alongY.bias, p.alongY.maxSize, 0});
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(current->failure);
        return false;
    }
    return moveToDefinition(centerX, &def->numCenterX, &def->centerX) &&
           moveToDefinition(boundaryX, &def->numBoundaryX, &def->boundaryX) &&
           moveToDefinition(centerY, &def->numCenterY, &def->centerY) &&
           moveToDefinition(boundaryY, &def->numBoundaryY, &def->boundaryY);
}

// The user's choice between the first option and all refine points; false
// when cancelled.
bool askUsage(const char* option1, const char* help1, RefinePointUsage first, RefinePointUsage* usage) {
    int choice = 0;
    if (gnSelectOption("Refine Point Usage", option1, "Use all refine points", help1,
                       "Refine points from all applicable coverages will be used in creating the grid", &choice))
        return false;
    *usage = choice == 0 ? first : RefinePointUsage::All;
    return true;
}

// Without refine points the map gives an ordinary grid over the coverage.
bool ordinaryGrid(bool is2D, void (*dropOld)()) {
    if (!fdCreateGrid(is2D, dropOld)) return false;
    vwFrameImage();
    tkRequestRedraw(0);
    return true;
}

void deleteGrid(bool is2D) {
    if (is2D)
        daDelete2DGrid();
    else
        daDelete3DGrid();
}

}  // namespace

bool fdiMapGridDialog(AdaptiveGridDef* def, bool is2D, bool refineX, bool refineY, RefinePointUsage usage) {
    GridHeader& g = is2D ? gd2DGrid : gd3DGrid;
    const HeaderFields before = headerFieldsOf(g);
    GridDialogState s = gridDialogStateOf(g, is2D);
    // The fields show copies of the creation defaults; the box and angle are
    // the definition's.
    GridCreationParams shown = fdCreateGridDefaults;
    shown.useBaseX = shown.useBaseY = shown.useBaseZ = 0;
    if (gridFrame && gridFrame->shown) {
        shown.originX = gridFrame->originX, shown.originY = gridFrame->originY, shown.originZ = gridFrame->originZ;
        shown.lengthX = gridFrame->lengthX, shown.lengthY = gridFrame->lengthY, shown.lengthZ = gridFrame->height;
        shown.angle = gridFrame->angle;
    } else {
        double lo[3], hi[3];
        if (fdiActiveCoverageExtents(lo, hi)) {
            shown.originX = lo[0], shown.originY = lo[1], shown.originZ = lo[2];
            shown.lengthX = gridDialogStartLength(hi[0] - lo[0], fdCreateGridDefaults.lengthX);
            shown.lengthY = gridDialogStartLength(hi[1] - lo[1], fdCreateGridDefaults.lengthY);
            shown.lengthZ = gridDialogStartLength(hi[2] - lo[2], fdCreateGridDefaults.lengthZ);
            if (!is2D && !(hi[2] > lo[2])) gridDialogKeptZ(&shown.originZ, &shown.lengthZ);
        }
        shown.angle = 0.0;
    }
    const bool refined[3] = {refineX, refineY, false};
    bindGridDialogDirections(s);
    bindGridDialogPanels(shown);
    applyMapPanels(s, refined);
    tkSetFocusEdit(kGridFromMapDialog, gridDialogPanel(0) + 2);

    bool ok = false;
    for (;;) {
        const int code = waitGridDialogEvent();
        if (code == EV_ENTER) {
            storeGridDialogCodes(s, g);
            const std::int32_t cells[3] = {shown.numCellsX, shown.numCellsY, shown.numCellsZ};
            def->numCellsI = cells[s.axis[0]];
            def->numCellsJ = cells[s.axis[1]];
            def->numCellsK = is2D ? 0 : cells[s.axis[2]];
            def->originX = shown.originX, def->originY = shown.originY, def->originZ = shown.originZ;
            def->lengthX = shown.lengthX, def->lengthY = shown.lengthY, def->lengthZ = shown.lengthZ;
            def->maxX = shown.originX + shown.lengthX;
            def->maxY = shown.originY + shown.lengthY;
            def->maxZ = shown.originZ + shown.lengthZ;
            def->rotation = shown.angle;
            g.originX = shown.originX, g.originY = shown.originY, g.originZ = shown.originZ;
            g.lengthX = shown.lengthX, g.lengthY = shown.lengthY, g.lengthZ = shown.lengthZ;
            g.angle = shown.angle;
            if (!spansSomething(s, shown)) continue;
            if (!refinePointsInsideGrid(is2D, usage, shown.lengthX, shown.lengthY)) continue;
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kGridFromMapDialog);
            // A refused OK may have stored the dialog's values already.
            putHeaderFields(g, before);
            break;
        }
        if (gridDialogAxisEvent(s, code) && is2D) applyMapPanels(s, refined);
    }
    tkCloseWindow(kGridFromMapDialog);
    return ok;
}

bool fdGridFromMap(bool is2D, void (*dropOld)()) {
    if (!fdGridMapSource.coveragesOfType) {
        gnMessage(mkWarning, "There is no map to create the grid from.");
        return false;
    }
    // Refine points of the active coverage and of the others of the grid's
    // attribute type.
    int activePoints = 0, otherPoints = 0;
    for (const GridMapCoverage& c : coveragesOfType(is2D))
        for (const GridMapRefinePoint& p : c.points) {
            const int n = (p.alongX.refine ? 1 : 0) + (p.alongY.refine ? 1 : 0);
            (c.active ? activePoints : otherPoints) += n;
        }
    if (activePoints == 0 && otherPoints == 0) return ordinaryGrid(is2D, dropOld);

    RefinePointUsage usage = RefinePointUsage::ActiveOnly;
    if (activePoints > 0 && otherPoints > 0) {
        if (!askUsage("Use refine points in active coverage only",
                      "Only refine points from the active coverage will be used in creating the grid",
                      RefinePointUsage::ActiveOnly, &usage))
            return false;
    } else if (otherPoints > 0) {
        if (!askUsage("Use no refine points", "No refine points will be used in creating the grid",
                      RefinePointUsage::None, &usage))
            return false;
    }
    if (usage == RefinePointUsage::None) return ordinaryGrid(is2D, dropOld);

    bool refineX = false, refineY = false;
    for (const GridMapRefinePoint& p : pointsInUse(is2D, usage)) {
        refineX = refineX || p.alongX.refine;
        refineY = refineY || p.alongY.refine;
    }
    GridHeader& g = is2D ? gd2DGrid : gd3DGrid;
    const HeaderFields before = headerFieldsOf(g);
    AdaptiveGridDef def;
    fdiInitAdaptiveGridDef(&def);
    if (!fdiMapGridDialog(&def, is2D, refineX, refineY, usage)) {
        fdiFreeAdaptiveGridDef(&def);
        return false;
    }
    // The refine points are placed in the frame the dialog stored in the
    // header; a check that fails puts the old grid's frame back.
    const HeaderFields chosen = headerFieldsOf(g);
    const bool checked = collectRefinePoints(&def, is2D, usage) &&
                         fdiCheckRefinePointsRange(def.lengthX, &def.numCenterX, &def.centerX, &def.numBoundaryX,
                                                   &def.boundaryX, 1) &&
                         fdiCheckRefinePointsRange(def.lengthY, &def.numCenterY, &def.centerY, &def.numBoundaryY,
                                                   &def.boundaryY, 2) &&
                         (is2D ? fdiCheck2DRefineInfo(&def)
                               : fdiCheckRefinePointsRange(def.lengthZ, &def.numCenterZ, &def.centerZ,
                                                           &def.numBoundaryZ, &def.boundaryZ, 3) &&
                                     fdiCheck3DRefineInfo(&def));
    if (!checked) {
        putHeaderFields(g, before);
        fdiFreeAdaptiveGridDef(&def);
        return false;
    }
    // Every answer is in: only now does the old grid go (with what the
    // caller drops with it). The deletion keeps the type and codes just
    // chosen; the frame is put back after it.
    if (dropOld) dropOld();
    deleteGrid(is2D);
    putHeaderFields(g, chosen);
    const bool built = is2D ? fdiBuild2DAdaptiveGrid(&def) : fdiBuild3DAdaptiveGrid(&def);
    fdiFreeAdaptiveGridDef(&def);
    if (!built) deleteGrid(is2D);
    return built;
}
