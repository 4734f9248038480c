// The refresh after an object's active data set or time step changed, and
// the value ranges of what is shown. Ranges come from the step records:
// nothing here reads a file except through the loaders.
#include "data/datasets/dataset.h"
#include "data/datasets/dataset_objects.h"
#include "data/datasets/values.h"
#include "data/display/contour_labels.h"
#include "data/display/contour_options.h"
#include "data/display/display_hooks.h"
#include "data/display/isosurface_data.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_data.h"
#include "data/geology/cross_section_options.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/trilist.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// The address decides which getter runs, so pass the global grid itself: a copy of gd2DGrid would
// be measured as the 3D grid. The 2D grid has no layer count, and nk = 1 lets both kinds share the
// final test.
bool fniHasCells(const GridHeader& grid) {
    int ni = 0, nj = 0, nk = 0;
    if (&grid == &gd2DGrid) {
        if (gdGet2DGridDimensions(&ni, &nj) == 0) return false;
        nk = 1;
    } else {
        gdGet3DGridDimensions(&ni, &nj, &nk);
    }
    return grid.cells && ni > 0 && nj > 0 && nk > 0;
}

// Mesh, grid and section records keep their label lists untyped.
void fniDeleteLabels(void** labels, std::uint8_t* exist) {
    // cnDeleteContourLabels needs the address of a typed pointer, so the list goes through a local
    // and whatever the call leaves there is stored back in the record.
    ContourLabel* list = static_cast<ContourLabel*>(*labels);
    cnDeleteContourLabels(&list, exist);
    *labels = list;
}

// Codes passed below: 0 for TINs, 1 for the 2D mesh, 2 for the 3D mesh, 3 for the 2D grid, 4 for
// the 3D grid, and 5 after either 3D object has been mapped onto its sections.
void fniArrows(int objectCode) { daCreateArrows(objectCode); }

// Called with 1 for the 3D mesh and 0 for the 3D grid.
void fniIsoSurfaces(int meshFlag) { daUpdateIsoSurfaces(meshFlag); }

// The contours drawn on the sections cut from the object are out of date.
void fniXSectionContours(int kind) {
    // Kind 1 is a section cut from the 3D mesh and kind 2 one cut from the 3D grid. Sections of
    // the other kind keep their contours, because their values have not changed.
    for (XSection* s = xsectionList; s; s = s->next) {
        if (s->kind != kind) continue;
        for (XSectionLayer* l = s->layers; l; l = l->next) {
            soFreeTriList(&l->contourTrilist);
            if (l->contourLabels) fniDeleteLabels(&l->contourLabels, &l->hasContourLabels);
        }
    }
}

// Reloads the whole list of sets and not just the active one, since each set has its own active
// data set.
void fniRefreshScatter(ScatterSet* first, bool isVector) {
    for (ScatterSet* s = first; s; s = s->next) {
        if (isVector) vrLoadActiveVectorValues(&s->vertices);
        else vrLoadActiveDataSetValues(&s->vertices);
    }
}


// A range scan: starts empty and takes in the active step of each
// contributing data set.
struct RangeScan {
    // The bounds start inverted so that the first range taken replaces both. Taking 2 to 5 and
    // then -1 to 3 ends at -1 to 5.
    double maximum = -1e37, minimum = 1e37;
    bool noneFound = true;
    void take(const DataSetList& list) {
        const DataSet* d = list.active;
        // A list without an active data set or step leaves noneFound as it was, which is how the
        // callers know to fall back on defaults.
        if (!d || !d->activeTimeStep) return;
        if (d->activeTimeStep->max > maximum) maximum = d->activeTimeStep->max;
        if (d->activeTimeStep->min < minimum) minimum = d->activeTimeStep->min;
        noneFound = false;
    }
};

// Sections showing vectors take in the object they were cut from.
void fniTakeXSections(RangeScan* scan, bool vector) {
    // Both range functions pass through this same switch; the vector argument just selects which
    // list is read. Several sections of one kind take the same step again, which does not alter a
    // minimum or maximum.
    if (!crossSectionOptions.displayVectors) return;
    for (const XSection* s = xsectionList; s; s = s->next) {
        if (s->kind == 1) scan->take(vector ? me3DMesh.nodes.vectorDataSets : me3DMesh.nodes.scalarDataSets);
        else if (s->kind == 2) scan->take(vector ? gd3DGrid.vectorDataSets : gd3DGrid.scalarDataSets);
    }
}

// The object of a module whose mapped data set and loaded values the
// elevation edits concern.
DataSetList* fniScalarListOfModule(int module) {
    // For the meshes and grids the result is the address of a list inside a global record, so it
    // is non-null even when the list is empty. Callers still have to test mapped and its active
    // step.
    switch (module) {
        case 3: return tnActiveTin ? &tnActiveTin->vertices.scalarDataSets : nullptr;
        case 6: return &me2DMesh.nodes.scalarDataSets;
        case 9: return &me3DMesh.nodes.scalarDataSets;
        case 7: return &gd2DGrid.scalarDataSets;
        case 10: return &gd3DGrid.scalarDataSets;
        default: return nullptr;
    }
}

// The step's range is replaced and may shrink, while the data set's range can only grow because it
// spans the other steps too. With a step of 0 to 10 in a set of 0 to 20, new bounds 2 and 25 give
// a step of 2 to 25 and a set of 0 to 25.
void fniWiden(DataSet* d, DataSetTimeStep* s, double lo, double hi) {
    s->min = lo;
    s->max = hi;
    if (d->min > lo) d->min = lo;
    if (d->max < hi) d->max = hi;
}

// Both ends of the window count: for t1 = 2 and t2 = 4, steps at times 1, 2, 4 and 5 contribute
// those at 2 and 4. The results build on the values passed in.
bool fniRangeInWindow(DataSet* d, double* maximum, double* minimum, double t1, double t2) {
    if (!d) return false;
    bool found = false;
    for (const DataSetTimeStep* s = d->timeSteps; s; s = s->next) {
        if (s->time < t1 || s->time > t2) continue;
        if (s->max > *maximum) *maximum = s->max;
        if (s->min < *minimum) *minimum = s->min;
        found = true;
    }
    // The data set is widened with the caller's bounds as they now stand, so a starting range
    // other than the inverted one would be written into it as well. When no step matched, neither
    // the data set nor the outputs change.
    if (found) {
        if (d->min > *minimum) d->min = *minimum;
        if (d->max < *maximum) d->max = *maximum;
    }
    return found;
}

// Picks the active data set, where fniScalarListOfModule serves callers that use the mapped one.
// Null, for an unknown module or no active TIN, makes fniRangeInWindow return false.
DataSet* fniWindowDataSet(int module, bool vector) {
    switch (module) {
        case 3:
            if (!tnActiveTin) return nullptr;
            return vector ? tnActiveTin->vertices.vectorDataSets.active : tnActiveTin->vertices.scalarDataSets.active;
        case 6: return vector ? me2DMesh.nodes.vectorDataSets.active : me2DMesh.nodes.scalarDataSets.active;
        case 7: return vector ? gd2DGrid.vectorDataSets.active : gd2DGrid.scalarDataSets.active;
        case 9: return vector ? me3DMesh.nodes.vectorDataSets.active : me3DMesh.nodes.scalarDataSets.active;
        case 10: return vector ? gd3DGrid.vectorDataSets.active : gd3DGrid.scalarDataSets.active;
        default: return nullptr;
    }
}

}  // namespace

// In each mesh, grid and TIN case the new values are loaded first, and what was derived from the
// old ones is dropped or rebuilt afterwards. A scalar change discards contour labels; a vector
// change makes new arrows.
void fnRefreshActiveFunction(bool isVector, int moduleCode) {
    switch (moduleCode) {
        case 3:
            // Without an active TIN nothing is reloaded; with one, the whole TIN list is,
            // including TINs that are not active.
            if (!tnActiveTin) break;
            for (Tin* t = tnFirstTin; t; t = t->next) {
                if (isVector) {
                    vrLoadActiveVectorValues(&t->vertices);
                } else {
                    vrLoadActiveDataSetValues(&t->vertices);
                    t->contoursCurrent = 0;
                    cnFreeContourLabelList(&t->contourLabels);
                }
            }
            // Made once after the loop, when the vectors of the last TIN have been loaded too.
            if (isVector) fniArrows(0);
            break;
        case 4:
            // Boreholes take the same path for scalars and vectors; isVector is not consulted.
            bhFillCurrentSampleDataScalarArrays(boreholeList);
            break;
        case 6:
            if (!me2DMesh.elements.first) break;
            if (isVector) {
                noLoadNodeVectorValues(&me2DMesh.nodes, &me2DMesh.elements);
                fniArrows(1);
            } else {
                noLoadNodeScalarValues(&me2DMesh.nodes, &me2DMesh.elements);
                fniDeleteLabels(&me2DMesh.elements.contourLabels, &me2DMesh.elements.labelsExist);
            }
            fnMeshDisplayChanged(6);
            break;
        case 7:
            if (!fniHasCells(gd2DGrid)) break;
            if (isVector) {
                noLoad2DGridVectorValues();
                fniArrows(3);
            } else {
                noLoad2DGridScalarValues();
                fniDeleteLabels(&gd2DGrid.contourLabels, &gd2DGrid.contourLabelsFlag);
            }
            fnGridDisplayChanged(7);
            break;
        case 8: fniRefreshScatter(sc2DScatterSets.first, isVector); break;
        case 9:
            if (!me3DMesh.elements.first) break;
            if (isVector) {
                noLoadNodeVectorValues(&me3DMesh.nodes, &me3DMesh.elements);
            } else {
                noLoadNodeScalarValues(&me3DMesh.nodes, &me3DMesh.elements);
                // Iso-surface volumes, labels and section contours depend on the scalar values, so
                // a vector change leaves them alone.
                isInvalidateIsoSurfaceVolumes();
                fniDeleteLabels(&me3DMesh.elements.contourLabels, &me3DMesh.elements.labelsExist);
                fniXSectionContours(1);
            }
            fnMeshDisplayChanged(9);
            fniIsoSurfaces(1);
            // Interpolates from the node values, so it has to follow the loading above. The arrows
            // come after it, when the section vertices carry the new step.
            fnMapFunctionToMeshXSections();
            if (isVector) {
                fniArrows(2);
                fniArrows(5);
            }
            break;
        case 10:
            if (!fniHasCells(gd3DGrid)) break;
            if (isVector) {
                noLoad3DGridVectorValues();
            } else {
                noLoad3DGridScalarValues();
                isInvalidateIsoSurfaceVolumes();
                fniDeleteLabels(&gd3DGrid.contourLabels, &gd3DGrid.contourLabelsFlag);
                fniXSectionContours(2);
            }
            fniIsoSurfaces(0);
            // The same order as for the 3D mesh: load, update the iso-surfaces, map onto the
            // sections, then make the arrows.
            fnMapFunctionToGridXSections();
            if (isVector) {
                fniArrows(4);
                fniArrows(5);
            }
            gdAllocGridDisplayArrays(0, 0, 0, -1);
            fnGridDisplayChanged(10);
            break;
        case 11: fniRefreshScatter(sc3DScatterSets.first, isVector); break;
        default: break;
    }
    // Reached from every case, including those that broke off early because the object is empty,
    // and for unknown module codes.
    tkRequestRedraw(0);
}

// Merges the active steps of the objects whose display switches ask for the group. If none
// contributes, it falls back on the 3D grid's active data set, and then on 0 to 1.
bool fnGetActiveScalarRange(double* maximum, double* minimum, int group) {
    RangeScan scan;
    const bool fringes = fringeOptions.displayFringes != 0;
    const bool xsContours = crossSectionOptions.displayContours != 0;
    const bool xsFringes = crossSectionOptions.displayFringes != 0;
    // Group 2 ignores the display switches, group 0 looks at the contour switch, and other values
    // look at the fringe switch.
    auto wanted = [group](bool contours, bool fringe) { return group == 2 || (group == 0 ? contours : fringe); };
    for (Tin* t = tnFirstTin; t; t = t->next)
        if (t->visible && wanted(tinDisplay.displayContours, fringes)) scan.take(t->vertices.scalarDataSets);
    if (wanted(mesh2DDisplay.displayContours, fringes)) scan.take(me2DMesh.nodes.scalarDataSets);
    // The 3D mesh also counts when just its cross sections show contours or fringes, since their
    // values are interpolated from its nodes.
    if (wanted(mesh3DDisplay.displayContours || xsContours, fringes || xsFringes))
        scan.take(me3DMesh.nodes.scalarDataSets);
    if (wanted(grid2DDisplay.displayContours, fringes)) scan.take(gd2DGrid.scalarDataSets);
    // Layer contours count towards the grid's scalar range only while layerContouringOption is 0.
    const bool gridContours = grid3DDisplay.displayGridContours ||
                              (grid3DDisplay.displayLayerContours && grid3DDisplay.layerContouringOption == 0) ||
                              xsContours;
    if (wanted(gridContours, fringes || xsFringes)) scan.take(gd3DGrid.scalarDataSets);
    // The contour argument is false because scatter sets take no part in group 0; they join for
    // fringes and for group 2.
    if (wanted(false, fringes)) {
        if (ScatterSet* s = fnActiveScatterSet(dok3DScatter)) scan.take(s->vertices.scalarDataSets);
        if (ScatterSet* s = fnActiveScatterSet(dok2DScatter)) scan.take(s->vertices.scalarDataSets);
    }
    // An iso-surface brings in the object it belongs to: owner 1 is the 3D grid, other values the
    // 3D mesh. For groups 0 and 1 the object's iso-surface switch alone decides, whichever of the
    // two is asked for.
    if (isoSurfaceData.initialised && isoSurfaceData.surfaces[0] && isoSurfaceData.surfaces[0]->list) {
        if (isoSurfaceData.owner == 1) {
            if (grid3DDisplay.displayIsosurfaces || group == 2) scan.take(gd3DGrid.scalarDataSets);
        } else if (mesh3DDisplay.displayIsosurfaces || group == 2) {
            scan.take(me3DMesh.nodes.scalarDataSets);
        }
    }
    fniTakeXSections(&scan, false);
    if (!scan.noneFound) {
        *maximum = scan.maximum;
        *minimum = scan.minimum;
        return false;
    }
    if (const DataSet* d = gd3DGrid.scalarDataSets.active) {
        // The range last used for element contouring stands in; before the
        // first pass, the active step's own range (0 to 1 would be no range
        // of the data at all).
        const DataSetTimeStep* step = d->activeTimeStep;
        // A step whose range is still inverted, such as 1e37 to -1e37 after a scan that met no
        // values, fails this test and gives 0 to 1.
        const bool stepRange = step && step->max >= step->min;
        *maximum = stepRange ? step->max : 1.0;
        *minimum = stepRange ? step->min : 0.0;
        // The outputs must be filled before this call, because the hook may leave them untouched.
        if (fnRefreshHooks.mcGetContourDataRange) fnRefreshHooks.mcGetContourDataRange(maximum, minimum);
        return false;
    }
    *maximum = 1.0;
    *minimum = 0.0;
    return true;
}

// There are no groups here: an object contributes when its own vector switch is on, and a TIN must
// also be visible. Scatter sets and iso-surfaces add nothing.
bool fnGetActiveVectorRange(double* maximum, double* minimum) {
    RangeScan scan;
    if (tinDisplay.displayVectors)
        for (Tin* t = tnFirstTin; t; t = t->next)
            if (t->visible) scan.take(t->vertices.vectorDataSets);
    if (mesh2DDisplay.displayVectors) scan.take(me2DMesh.nodes.vectorDataSets);
    if (mesh3DDisplay.displayVectors) scan.take(me3DMesh.nodes.vectorDataSets);
    if (grid2DDisplay.displayVectors) scan.take(gd2DGrid.vectorDataSets);
    if (grid3DDisplay.displayVectors) scan.take(gd3DGrid.vectorDataSets);
    fniTakeXSections(&scan, true);
    if (scan.noneFound) {
        *maximum = 1.0;
        *minimum = 0.0;
        return true;
    }
    *maximum = scan.maximum;
    *minimum = scan.minimum;
    return false;
}

bool fnGetActiveScatterRange(double* maximum, double* minimum, int moduleCode) {
    const ScatterSet* set = fnActiveScatterSet(moduleCode == 11 ? dok3DScatter : dok2DScatter);
    const DataSet* d = set ? set->vertices.scalarDataSets.active : nullptr;
    // Codes other than 11 looked up the 2D set above, so those that are not 8 have to be turned
    // away here.
    if (!d || !d->activeTimeStep || (moduleCode != 8 && moduleCode != 11)) {
        *maximum = 1.0;
        *minimum = 0.0;
        return true;
    }
    *maximum = d->activeTimeStep->max;
    *minimum = d->activeTimeStep->min;
    return false;
}

// Rescans the values loaded on the current module's object and stores their range in the mapped
// data set's active step. Unlike fnExtendMappedFunctionRange, it can narrow the step.
void fnUpdateMappedFunctionRange() {
    DataSetList* list = fniScalarListOfModule(ModuleCode);
    if (!list || !list->mapped || !list->mapped->activeTimeStep) return;
    double lo = 1e37, hi = -1e37;
    auto take = [&](double v) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    };
    switch (ModuleCode) {
        case 3:
            // tnActiveTin cannot be null here: for module 3 the list exists only when there is an
            // active TIN.
            for (const TinVertex* v = tnActiveTin->vertices.first; v; v = v->next) take(v->value);
            break;
        case 6:
        case 9:
            for (const MeshNode* n = (ModuleCode == 6 ? me2DMesh : me3DMesh).nodes.first; n; n = n->next)
                take(n->value);
            break;
        case 7:
        case 10: {
            const GridHeader& grid = ModuleCode == 7 ? gd2DGrid : gd3DGrid;
            int values = 0, cells = 0;
            fnGetValueCounts(&values, &cells);
            // A missing node array ends the loop at once, and empty entries in it are skipped.
            for (int n = 0; n < values && grid.nodes; ++n)
                if (grid.nodes[n]) take(grid.nodes[n]->value);
            break;
        }
        // This switch and fniScalarListOfModule must cover the same modules. One added only there
        // would end here with its range unchanged.
        default: return;
    }
    fniWiden(list->mapped, list->mapped->activeTimeStep, lo, hi);
}

// The cheap path for a single changed value: no walk over the nodes, and the range can only grow.
// With an inverted step range, both tests succeed and the value becomes minimum and maximum.
void fnExtendMappedFunctionRange(double value) {
    DataSetList* list = fniScalarListOfModule(ModuleCode);
    DataSet* d = list ? list->mapped : nullptr;
    if (!d || !d->activeTimeStep) return;
    DataSetTimeStep* s = d->activeTimeStep;
    if (value < s->min) {
        // The data set is tested only inside this branch because its range encloses the step's.
        // With a step of 0 to 10 in a set of 0 to 20, the value 15 raises the step's maximum to 15
        // and leaves the set's at 20.
        s->min = value;
        if (value < d->min) d->min = value;
    }
    if (value > s->max) {
        s->max = value;
        if (value > d->max) d->max = value;
    }
}

bool fnGetScalarRangeInTimeWindow(double* maximum, double* minimum, int moduleCode, double t1, double t2) {
    return fniRangeInWindow(fniWindowDataSet(moduleCode, false), maximum, minimum, t1, t2);
}

bool fnGetVectorRangeInTimeWindow(double* maximum, double* minimum, int moduleCode, double t1, double t2) {
    return fniRangeInWindow(fniWindowDataSet(moduleCode, true), maximum, minimum, t1, t2);
}
