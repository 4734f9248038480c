/*
 * Carries out the commands of the map's four popups. A gsiDo function first asks gsMapCommandBuilt
 * whether the item can run, hands a refused one to gsCommandNotBuilt, and otherwise switches on
 * the item number to a dialog or a work function. Most of the work lies in other modules; what is
 * kept here is the confirmation before data are deleted and the framing and redraw after a change.
 * The Attributes command is driven by a table, with the tool choosing the row and the current
 * coverage's type the column. Grids, coverage and tool are shared globals, read at the moment the
 * command runs.
 */
#include "ui/series/observation/observation_dialogs.h"
#include "ui/series/plot_window.h"
#include "ui/map/menus/map_popups.h"

#include <string>

#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "data/datasets/dataset.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_menus.h"
#include "data/grid/grid_frame.h"
#include "ui/grid/frame/grid_frame_edit.h"
#include "ui/grid/map/grid_from_map.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/dialogs/coverage_attribute_dialogs.h"
#include "ui/map/dialogs/coverage_dialog.h"
#include "ui/map/drawing/drawing_dialogs.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_order.h"
#include "ui/map/drawing/drawing_plane.h"
#include "ui/media/image/map_image.h"
#include "data/map/dxf/dxf.h"
#include "ui/map/dxf/dxf_ui.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "data/map/topology/arc_reversal.h"
#include "data/map/topology/build_polygons.h"
#include "work/map/togrid/map_to_grid.h"
#include "ui/map/togrid/map_to_grid_ui.h"
#include "work/map/tomodel/map_to_model.h"
#include "work/map/topology/redistribute.h"
#include "ui/map/topology/redistribute_command.h"
#include "data/models/model_flags.h"
#include "render/scene/scene_extents.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/map/attributes/attribute_dialogs.h"
#include "ui/map/tomodel/map_to_model_dialog.h"

namespace {

// gsMapCommandBuilt is called with these numbers from outside as well, so they must stay equal to
// the module's own menu numbers.
constexpr int kFeatureObjects = 4;
constexpr int kDrawingObjects = 5;
constexpr int kImages = 6;
constexpr int kDxf = 7;

// The answer starts at 0, so an inquiry that leaves it untouched counts as No and the caller keeps
// its data.
bool ask(int kind, const char* text) {
    unsigned char answer = 0;
    gnInquiry(kind, text, &answer);
    return answer != 0;
}

// What Attributes does for one tool and coverage type.
enum class AttsCell {
    // Nothing ends the command silently, while Message tells the user that the coverage type has
    // no attributes.
    Nothing,
    Message,
    NotBuilt,
    GridRefine,
    LocalPoints,
    LocalArcs,
    LocalPolygons,
    MeshPoints,
    MeshMaterial,
    LayerPolygons,
    ArealPolygons,
    ObservationPoints,
    ObservationArcs,
};

// Columns: coverage types 0 to 6. Rows: points and nodes, arcs, polygons.
constexpr AttsCell kAttsCells[3][7] = {
    {AttsCell::Message, AttsCell::GridRefine, AttsCell::MeshPoints, AttsCell::LocalPoints, AttsCell::Message,
     AttsCell::Message, AttsCell::ObservationPoints},
    {AttsCell::Message, AttsCell::Message, AttsCell::Message, AttsCell::LocalArcs, AttsCell::Message,
     AttsCell::Message, AttsCell::ObservationArcs},
    {AttsCell::Message, AttsCell::Message, AttsCell::MeshMaterial, AttsCell::LocalPolygons, AttsCell::ArealPolygons,
     AttsCell::LayerPolygons, AttsCell::Nothing},
};

// Returns -1 for a tool that has no attributes; the caller must test for it before using the row
// as an index.
int toolRow(int tool) {
    switch (tool) {
        case 63:
        case 64: return 0;
        case 66: return 1;
        case 67: return 2;
        default: return -1;
    }
}

// The old grid stays until the new one is asked for whole: declining a
// question, or Cancel in the dialog, keeps it with its data sets and
// models.
void mapTo2DGrid() {
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    // With no cells there is nothing to lose and the question is skipped. The test runs before the
    // dialog, so a No leaves without opening it.
    if (cells > 0 && !ask(mkInquiry, "Only one 2D grid can be displayed; delete existing grid?")) return;
    if (!fdGridFromMap(true)) return;
    // These steps run only once fdGridFromMap has reported success. The stale flag is cleared
    // after the elevation function is built, because from then on the function belongs to the new
    // grid.
    noBuildGridNodeElevationFunction(&gd2DGrid, MODULE_2DGRID);
    gd2DGrid.elevationStale = 0;
    gd2DGrid.hasDataSets = 1;
    // The view is framed on the new extents first, so that the redraw requested next already shows
    // the whole grid.
    vwFrameImage();
    tkRequestRedraw(0);
}

void mapTo3DGrid() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Both the cell array and a positive dimension are needed to count as an existing grid; if
    // either is missing no question is asked.
    if (gd3DGrid.cells && ni > 0 && !ask(mkInquiry, "Only one 3D grid can be displayed delete existing grid?"))
        return;
    // The models get a question of their own after the grid's. Agreeing does not drop them here:
    // fdDropGridModels is handed to fdGridFromMap as a callback, so a Cancel in its dialog still
    // leaves them in place. Without models the callback is null.
    const bool models = modflowPresent || mtModelExists;
    if (models && !fdAskToDropGridModels()) return;
    if (!fdGridFromMap(false, models ? fdDropGridModels : nullptr)) return;
    vwFrameImage();
    tkRequestRedraw(0);
}

void importDxf() {
    bool replace = false;
    if (dxDXFDrawingExists()) {
        tkBeep();
        const int answer = gnInquiryYesNoCancel(mkWarning, "Delete existing DXF data?", nullptr, nullptr, nullptr);
        if (answer < 0) return;  // Cancel
        replace = answer == 1;    // Yes; No (0) keeps the drawing
    }
    std::string directory, name;
    // The old drawing goes once a file is chosen: Cancel in the file dialog
    // keeps it.
    if (!ouGetOpenFileName("Enter the name of the DXF file:", directory, name, 20, "*.dxf")) return;
    // The old drawing must be freed before the new file is read, or the data just read would be
    // freed with it. After No, replace is false and the file is read with the old drawing still
    // present.
    if (replace) {
        dxFreeDXFData();
        tkRequestRedraw(0);
    }
    std::string path = directory;
    // The slash is added only where it is missing: "maps" and "a.dxf" give "maps/a.dxf", and so do
    // "maps/" and "a.dxf". An empty directory leaves the bare name, which a leading slash would
    // turn into a path from the root.
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    dxReadDXFFile(path.c_str());
    vwFrameImage();
    tkRequestRedraw(0);
}

}  // namespace

// These lists and the switches of the gsiDo functions must be changed together. An item that has a
// case but is not listed here is refused before its switch; one that is listed but has no case
// reaches the default branch and does nothing, without a message. An unknown menu gives false.
bool gsMapCommandBuilt(int menu, int item) {
    switch (menu) {
        case kFeatureObjects:
            return item == 0 || item == 1 || item == 2 || item == 4 || item == 5 || item == 6 || item == 8 || item == 9 ||
                   item == 10 || item == 11 || item == 12 || item == 13 || item == 15 || item == 16 || item == 17 ||
                   item == 19 || item == 20 || item == 21;
        case kDrawingObjects: return item == 0 || item == 1 || item == 2 || item == 4 || (item >= 6 && item <= 9);
        case kImages: return item == 0 || item == 1 || item == 2 || item == 4 || item == 5 || item == 6 || item == 7 || item == 8;
        case kDxf: return item == 0 || item == 1 || item == 2 || item == 4 || item == 5;
        default: return false;
    }
}

void feiFeatureAttributesCommand() { feFeatureAttributesOfTool(currentTool); }

void feFeatureAttributesOfTool(int tool) {
    const int row = toolRow(tool);
    // Tools without a row end silently, so a double click with another tool brings up no message.
    if (row < 0) return;
    // Having no coverage at all is treated like a general one, whose column holds Message for all
    // three rows. The range test on the next line protects the table index: a new coverage type
    // needs a new column and a wider test.
    const int type = currentCoverage ? currentCoverage->type : ctGeneral;
    if (type < 0 || type > 6) return;
    // For example, tool 66 gives row 1, and with coverage type 3 the cell is LocalArcs, which
    // opens feDialogArcAtts.
    switch (kAttsCells[row][type]) {
        case AttsCell::Nothing: break;
        case AttsCell::Message: gnMessage(mkWarning, "No attributes for this coverage type!"); break;
        case AttsCell::NotBuilt: gsCommandNotBuilt(); break;
        case AttsCell::GridRefine: feGridRefinePointDialog(); break;
        case AttsCell::LocalPoints: feDialogFpointAtts(); break;
        case AttsCell::LocalArcs:
            if (feDialogArcAtts()) tkRequestRedraw(0);
            break;
        case AttsCell::LocalPolygons:
            if (feDialogFpolyAtts()) tkRequestRedraw(0);
            break;
        case AttsCell::MeshPoints: feMeshPointAttributesDialog(); break;
        case AttsCell::MeshMaterial: feAssignPolygonMaterial(); break;
        case AttsCell::LayerPolygons: feLayerPolygonAttributesDialog(); break;
        case AttsCell::ArealPolygons: feArealPolygonAttributesDialog(); break;
        case AttsCell::ObservationPoints:
        case AttsCell::ObservationArcs: {
            // Points and arcs share this case, and the row tells them apart: row 0 edits the
            // observation point's attributes, row 1 picks a colour for the selected objects.
            const bool edited = row == 0 ? obEditObservationPointAttributes() : obPickSelectedObjectsColor();
            // The plots show the points' values too.
            if (edited && obPlotWindowShown) tkRequestRedraw(138);
            break;
        }
    }
}

void gsiDoFeatureObjectsMenu(int item) {
    if (!gsMapCommandBuilt(kFeatureObjects, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0:
            if (feDisplayOptionsDialog()) tkRequestRedraw(0);
            break;
        case 1: feiFeatureAttributesCommand(); break;
        case 2:
            // An empty map leaves here without a question, as there is nothing to confirm.
            if (!feHasFeatureObjects()) break;
            if (!ask(mkInquiry, "Are you sure you want to delete all feature objects?")) break;
            daDeleteAllCoverages();
            tkRequestRedraw(0);
            break;
        case 4:
            if (feDialogCoverage()) tkRequestRedraw(0);
            break;
        case 5:
            feBuildPolygons();
            tkRequestRedraw(0);
            break;
        case 6: feDialogClean(); break;
        case 8: feToggleSelectedNodesVertices(); break;
        case 9: feReverseSelectedArcs(); break;
        // No redraw is requested here because feRedistributeVertices asks for its own once the
        // arcs have been changed. The two grid conversions below do the same.
        case 10: feRedistributeVertices(); break;
        case 11: gdGridFrameDialog(); break;
        case 12:
            feArcsToCrossSections();
            tkRequestRedraw(0);
            break;
        case 13:
            feActivateMapPolygonCells();
            tkRequestRedraw(0);
            break;
        case 15:
            // False covers both a refusal, which has already shown its message, and a cancel; the
            // picture is then unchanged and needs no redraw.
            if (feMapTo2DMesh()) tkRequestRedraw(0);
            break;
        case 16: mapTo2DGrid(); break;
        case 17: mapTo3DGrid(); break;
        // Items 19 and 20 share one function: true converts to MODFLOW, false to MODPATH.
        case 19: feMapToMODFLOW(true); break;
        case 20: feMapToMODFLOW(false); break;
        case 21:
            // The transport symbols the conversion made are seen at once,
            // as the flow model's are.
            feMapToMT3D();
            tkRequestRedraw(0);
            break;
        default: break;
    }
}

void gsiDoDrawingObjectsMenu(int item) {
    if (!gsMapCommandBuilt(kDrawingObjects, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0: mwDisplayOptionsDialog(); break;
        case 1: mwAttributesCommand(); break;
        case 2:
            if (!ask(mkInquiry, "Are you sure you want to delete all drawing objects?")) break;
            mwDeleteAllMapObjects();
            tkRequestRedraw(0);
            break;
        case 4: mwDrawingDepthDialog(); break;
        case 6: mwMoveToFront(); break;
        case 7: mwMoveToBack(); break;
        case 8: mwShuffleUp(); break;
        case 9: mwShuffleDown(); break;
        default: break;
    }
}

void gsiDoImagesMenu(int item) {
    if (!gsMapCommandBuilt(kImages, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0: tmImageDisplayOptionsDialog(); break;
        case 2: {
            // Starts as No, so the image is deleted only on an explicit Yes.
            unsigned char yes = 0;
            gnInquiryYesNo(mkInquiry, "Are you sure you want to delete current image data?", &yes);
            if (yes) tmDeleteImage();
            break;
        }
        // The registration's OK redraws the graphics window itself.
        case 1: tmImportImage(); break;
        case 4: tmRegisterImage(); break;
        case 5: tmExportRegionDialog(); break;
        case 6:
            // The image is sampled before the redraw is requested, so that the new picture uses
            // the fresh samples.
            tmSampleImage();
            tkRequestRedraw(0);
            break;
        case 7: tmFitEntireImage(); break;
        case 8:
            // The capture is shown as soon as it is made: sampled for the
            // view it was taken from.
            if (tmScreenCapture()) {
                tmSampleImage();
                tkRequestRedraw(0);
            }
            break;
        default: break;
    }
}

void gsiDoDxfMenu(int item) {
    if (!gsMapCommandBuilt(kDxf, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0:
            if (dxDisplayOptionsDialog()) tkRequestRedraw(0);
            break;
        case 1: importDxf(); break;
        case 2:
            // The text is a warning rather than a question, but it is answered in the same way:
            // anything but a yes keeps the drawing.
            if (!ask(mkWarning, "This will delete all DXF data.")) break;
            dxFreeDXFData();
            tkRequestRedraw(0);
            break;
        case 4:
            // The converted features may lie outside the present view, so a success frames the
            // image before redrawing. A false result leaves the view as the user had it.
            if (dxDXFToFeatureObjects()) {
                vwFrameImage();
                tkRequestRedraw(0);
            }
            break;
        case 5:
            if (dxDXFToTIN()) {
                vwFrameImage();
                tkRequestRedraw(0);
            }
            break;
        default: break;
    }
}
