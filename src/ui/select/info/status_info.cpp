/*
 * Builds a one-line description of the selected object of a given kind and puts it on the status
 * line. gnBuildSelectionInfo sends each kind to a helper that succeeds when exactly one object is
 * selected; otherwise the main-window text takes its place. Grid cells and nodes are described
 * here, while boundary conditions and feature objects get their wording from the gni functions.
 */
#include "ui/select/info/status_info.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/femwater_records.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/mt3d_data.h"
#include "ui/select/info/bc_descriptions.h"
#include "ui/select/info/feature_info.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/grid_selection.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"

// A const at namespace scope would be local to its source; the extern declaration in the included
// header makes this one visible to others.
const char* const gnMainWindowText = "Main graphics window.";

namespace {

constexpr std::size_t kStatusLimit = 255;

// Each call adds at most 255 characters, since vsnprintf cuts the piece to the buffer and
// terminates it. Longer texts such as the boundary conditions are therefore added to the string
// directly.
void appendf(std::string* text, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    *text += buffer;
}

// The single selected record of a grid: a node's id, or a cell's id and
// what `cellText` adds; the getter's arrays freed in every case.
template <class CellText>
bool describeGrid(int (*getSelected)(GridCell***, GridNode***), std::string* text, CellText cellText) {
    GridCell** cells = nullptr;
    GridNode** nodes = nullptr;
    const int count = getSelected(&cells, &nodes);
    // The count must be one before element 0 is read; with several records, or none, nothing is
    // written to text.
    const bool found = count == 1 && (cells || nodes);
    if (found) {
        appendf(text, "ID: %d. ", nodes ? nodes[0]->id : cells[0]->id);
        if (cells) cellText(cells[0]);
    }
    // Frees the arrays alone, as the records in them belong to the grid. Freeing a null pointer
    // does nothing.
    std::free(cells);
    std::free(nodes);
    return found;
}

bool describe3DGrid(std::string* text) {
    return describeGrid(seGetSelectedGridCells, text, [text](GridCell* cell) {
        double dx = 0.0, dy = 0.0, dz = 0.0;
        gdGet3DGridCellSize(cell->i, cell->j, cell->k, &dx, &dy, &dz);
        appendf(text, "delx: %1.5g, dely: %1.5g, delz: %1.5g. ", dx, dy, dz);
        // Cells may carry no model data. The stress periods are handed over only when there is a
        // single one; otherwise the describer gets null.
        const CellModelData* data = cell->modelData;
        if (data && data->modflowValues)
            *text += gniDescribeMODFLOWCellBCs(mfGetNumSP() == 1 ? mfStressPeriods : nullptr, cell);
        if (data && data->transportValues)
            *text += gniDescribeMT3DCellSources(mfCountSP() == 1 ? mfStressPeriods : nullptr, cell);
    });
}

bool describe2DGrid(std::string* text) {
    return describeGrid(seGetSelected2DGridCells, text, [text](GridCell* cell) {
        double dx = 0.0, dy = 0.0, dz = 0.0;
        gdGet2DGridCellSize(cell->i, cell->j, &dx, &dy, &dz);
        // The axis with size zero is the one the flat grid does not extend along, and it is left
        // out: dz of 0 gives delx and dely. If no size is zero, the text holds just the ID.
        if (dx == 0.0)
            appendf(text, "dely: %1.5g, delz: %1.5g. ", dy, dz);
        else if (dy == 0.0)
            appendf(text, "delx: %1.5g, delz: %1.5g. ", dx, dz);
        else if (dz == 0.0)
            appendf(text, "delx: %1.5g, dely: %1.5g. ", dx, dy);
    });
}

// Stops at the second selected record, because callers only ask whether the count is one; a result
// of 2 means two or more.
template <class T>
int countSelected(const T* first) {
    int n = 0;
    for (const T* r = first; r && n < 2; r = r->next)
        if (r->selected) ++n;
    return n;
}

}  // namespace

std::string gnBuildSelectionInfo(int kind, bool* found) {
    std::string text;
    *found = false;
    switch (kind) {
        case si3DGridCell: *found = describe3DGrid(&text); break;
        case si2DGridCell: *found = describe2DGrid(&text); break;
        case siBoundaryNode:
            // The describer takes no record, so the count is checked first to make sure that there
            // is one selection for it to refer to.
            if (countSelected(me3DMesh.boundaryNodes) == 1) {
                text = gniDescribeBoundaryNodeBCs();
                *found = true;
            }
            break;
        case siBoundaryFace:
            if (countSelected(me3DMesh.boundaryFaces) == 1) {
                text = gniDescribeBoundaryFaceBCs();
                *found = true;
            }
            break;
        case siWell: {
            int count = 0;
            FemwaterWell* well = seGetSelectedWell(&count);
            if (count == 1) {
                text = gniDescribeWellBCs(well);
                *found = true;
            }
            break;
        }
        case siFeatureArc: *found = gniDescribeFeatureArc(&text); break;
        case siFeaturePoint: *found = gniDescribeFeaturePoint(&text); break;
        case siFeaturePolygon: *found = gniDescribeFeaturePoly(&text); break;
        case siNone:
            text = gnMainWindowText;
            *found = true;
            break;
        default:
            // The flow rate of a 2D mesh node describes nothing yet: the
            // main-window text stands.
            break;
    }
    // Discards whatever a helper may have written before it reported failure.
    if (!*found) return gnMainWindowText;
    if (text.size() > kStatusLimit) text.resize(kStatusLimit);
    return text;
}

void gnShowSelectionInfo(int kind) {
    // Without the edit strip (no program window yet) there is no status
    // line to describe anything on.
    if (!tkFindWindow(kStatusWindow, 1, 0)) return;
    bool found = false;
    // found is not needed here, since the returned text is already the fallback when nothing fits.
    const std::string text = gnBuildSelectionInfo(kind, &found);
    gnShowStatusText(1, text.c_str());
    tkRedrawControl(kStatusWindow, kStatusControl);
}
