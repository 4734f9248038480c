// The Data popups: Data Browser, Data Calculator, Map Elevations and the
// option dialogs of the data shown, by the item table of each module.
#include "app/data_menus.h"

#include "ui/geology/sections/section_commands.h"
#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "ui/datasets/browser/browser.h"
#include "ui/media/film/film_loop.h"
#include "data/datasets/dataset.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/display/contour/contour_dialogs.h"
#include "work/display/iso/iso.h"
#include "ui/display/iso/iso_ui.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "ui/grid/convert/grid_to_2d.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "render/scene/scene_extents.h"
#include "ui/models/modpath/particles/particles_dialog.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Module menu indices with a Data popup, in the table's column order.
constexpr int kColumns[8] = {0, 1, 3, 4, 5, 6, 7, 8};
// Item index of each command per column; -1: no such item.
constexpr int kItems[gdcCount][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},          // Data Browser
    {1, 1, 1, 1, 1, 1, 1, 1},          // Data Calculator
    {2, -1, 2, 2, -1, 2, 2, -1},       // Contour Opts
    {-1, -1, -1, -1, 2, -1, -1, 2},    // Data Color Opts
    {3, 2, 3, 3, 3, 3, 3, 3},          // Fringe Opts
    {4, -1, 4, 4, -1, 4, 4, -1},       // Contour Label Opts
    {5, -1, 5, 5, -1, 5, 5, -1},       // Vector Opts
    {6, 3, 6, 6, 4, 6, 6, 4},          // Color Ramp Opts
    {-1, -1, -1, -1, -1, 7, 7, -1},    // Cross Section Opts
    {-1, -1, -1, -1, -1, 8, 8, -1},    // Iso-surface Opts
    {-1, -1, -1, -1, -1, 9, 9, -1},    // Iso-surface Volumes
    {7, -1, 7, 7, -1, 10, 10, -1},     // Film Loop
    {-1, -1, -1, -1, -1, -1, 12, -1},  // 3D data -> 2D data
    {9, -1, 9, 9, -1, -1, -1, -1},     // Map Elevations
    {10, -1, 10, 10, 6, 12, 13, 6},    // Particle/Paths
};

int fniColumn(int menuIndex) {
    for (int c = 0; c < 8; ++c)
        if (kColumns[c] == menuIndex) return c;
    return -1;
}

int fniModule(int menuIndex) {
    static constexpr int modules[10] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return menuIndex >= 0 && menuIndex < 10 ? modules[menuIndex] : 0;
}

bool fniHookFilled(int command) {
    switch (command) {
        case gdcBrowser:
        case gdcCalculator:
        case gdcMapElevations:
        case gdcContourOpts:
        case gdcDataColorOpts:
        case gdcFringeOpts:
        case gdcLabelOpts:
        case gdcRampOpts:
        case gdcVectorOpts:
        case gdc3DTo2D: return true;
        case gdcCrossSectionOpts: return true;
        case gdcIsoOpts:
        case gdcIsoVolumes: return true;
        case gdcFilmLoop: return true;
        case gdcParticles: return true;
        default: return false;
    }
}

void fniRedraw() { tkRequestRedraw(0); }

bool fniStoresPendingEdits(int module) { return module == 3 || module == 6 || module == 7 || module == 9 || module == 10; }

void fniStorePendingEdits() {
    if (!pendingElevationEdits) return;
    gsUpdateElevationDataSets();
    pendingElevationEdits = 0;
}

struct DataObject {
    DataSetList* scalars = nullptr;
    DataSetList* vectors = nullptr;
    bool exists = false;
};

DataObject fniDataObject(int module) {
    DataObject o;
    switch (module) {
        case 3:
            if (tnActiveTin) o = {&tnActiveTin->vertices.scalarDataSets, &tnActiveTin->vertices.vectorDataSets, true};
            break;
        case 6:
        case 9: {
            NodeList* nodes = fnObjectHooks.meshNodeList ? fnObjectHooks.meshNodeList(module) : nullptr;
            if (nodes && nodes->count > 0) o = {&nodes->scalarDataSets, &nodes->vectorDataSets, true};
            break;
        }
        case 7: {
            int cells = 0, nodes = 0;
            gdGet2DGridCellAndNodeCounts(&cells, &nodes);
            if (cells > 0) o = {&gd2DGrid.scalarDataSets, &gd2DGrid.vectorDataSets, true};
            break;
        }
        case 10: {
            int ni = 0, nj = 0, nk = 0;
            gdGet3DGridDimensions(&ni, &nj, &nk);
            if (ni > 0 && nj > 0 && nk > 0) o = {&gd3DGrid.scalarDataSets, &gd3DGrid.vectorDataSets, true};
            break;
        }
        case 8:
        case 11:
            if (ScatterSet* set = scListOfModule(module)->active)
                o = {&set->vertices.scalarDataSets, &set->vertices.vectorDataSets, true};
            break;
        default: break;
    }
    return o;
}

const char* fniMissingObjectText(int module) {
    switch (module) {
        case 3: return "There must be TIN data to perform this operation.";
        case 6: return "There must be 2D Mesh data to perform this operation.";
        case 7: return "There must be 2D Grid data to perform this operation.";
        case 8: return "There must be 2D Scattered data to perform this operation.";
        case 9: return "There must be 3D Mesh data to perform this operation.";
        case 10: return "There must be 3D Grid data to perform this operation.";
        case 11: return "There must be 3D Scattered data to perform this operation.";
        default: return "";
    }
}

void fniDataBrowser(int module) {
    if (fniStoresPendingEdits(module)) fniStorePendingEdits();
    if (fnDataSetBrowserDialog()) {
        seClearAllSelections(0);
        fniRedraw();
    }
}

void fniDataCalculator(int module) {
    int first = 0, second = 0;
    if (module == 4) {
        // The sample data sets of all boreholes; they have no vector data
        // sets, so the calculator lists none.
        DataSetList none;
        fnInitFunctionList(&none);
        gsiCalculatorCounts(module, &first, &second);
        fnDataCalculatorDialog(&boreholeDataSets, &none, first);
        return;
    }
    const DataObject o = fniDataObject(module);
    if (!o.exists) {
        gnMessage(mkWarning, fniMissingObjectText(module));
        return;
    }
    if (module != 8 && module != 11) fniStorePendingEdits();
    gsiCalculatorCounts(module, &first, &second);
    fnDataCalculatorDialog(o.scalars, o.vectors, first);
}

void fniMapElevations(int module) {
    const DataObject o = fniDataObject(module);
    if (!o.exists || (module == 6 && !(fnObjectHooks.meshElementList && fnObjectHooks.meshElementList(6) &&
                                       fnObjectHooks.meshElementList(6)->count > 0)))
        return;
    DataSetList* list = o.scalars;
    const DataSet* mapped = list->mapped;
    const DataSetTimeStep* mappedStep = mapped ? mapped->activeTimeStep : nullptr;
    std::uint8_t all = 0;
    DataSet* chosen = fnSelectDataSetDialog(list, 0, &all, 1, 1);
    if (!chosen) return;
    if (chosen == mapped && chosen->activeTimeStep == mappedStep) return;
    seClearAllSelections(0);
    unsigned char yes = 0;
    switch (module) {
        case 3:
            if (tnActiveTin->vertices.elevationsEdited) {
                tnActiveTin->vertices.elevationsEdited = 0;
                gnInquiryYesNo(mkInquiry,
                               gnFormatText("The TIN, %s, mapped elevation data set, %s, was edited.  Do you wish to "
                                            "save changes?",
                                            tnActiveTin->name, mapped ? mapped->name.c_str() : "")
                                   .c_str(),
                               &yes);
                if (yes) vrSaveEditedElevations(&tnActiveTin->vertices);
            }
            list->mapped = chosen;
            vrSetElevationsFromDataSet(chosen);
            break;
        case 6: {
            NodeList* nodes = fnObjectHooks.meshNodeList(6);
            if (nodes->elevationsEdited) {
                nodes->elevationsEdited = 0;
                gnInquiryYesNo(mkInquiry, "The 2D mesh mapped elevations were edited.  Do you wish to save changes?",
                               &yes);
                if (yes) noStoreMeshElevationsInFunction(nodes, 6);
            }
            list->mapped = chosen;
            noMapFunctionToMeshElevations(chosen);
            break;
        }
        case 7:
            if (gd2DGrid.elevationsEdited) {
                gd2DGrid.elevationsEdited = 0;
                gnInquiryYesNo(mkInquiry, "Two D grid mapped plane values were edited.  Do you wish to save changes?",
                               &yes);
                if (yes) noStoreGridElevationsInFunction();
            }
            list->mapped = chosen;
            noMapFunctionToGridElevations(chosen);
            break;
        default: return;
    }
    vwFrameImage();
    fniRedraw();
}

int fniVectorObjectKind(int module) {
    switch (module) {
        case 6: return 1;
        case 9: return 2;
        case 7: return 3;
        case 10: return 4;
        default: return 0;
    }
}

void fniDoDataMenu(int menuIndex, int item) {
    if (!gsDataCommandBuilt(menuIndex, item)) {
        gsCommandNotBuilt();
        return;
    }
    const int module = fniModule(menuIndex);
    switch (gsDataCommandAt(menuIndex, item)) {
        case gdcBrowser: fniDataBrowser(module); break;
        case gdcCalculator: fniDataCalculator(module); break;
        case gdcMapElevations: fniMapElevations(module); break;
        case gdcContourOpts: cnContourOptionsDialog(module == 10 ? gsi3DGridContourOption() : 0); break;
        case gdcDataColorOpts: cnDataColorOptionsDialog(); break;
        case gdcFringeOpts:
            if (cnColorFringeOptionsDialog()) fniRedraw();
            break;
        case gdcLabelOpts:
            if (cnContourLabelOptionsDialog()) fniRedraw();
            break;
        case gdcVectorOpts:
            if (arVectorOptionsDialog(fniVectorObjectKind(module))) fniRedraw();
            break;
        case gdcRampOpts: cnColorRampOptionsDialog(); break;
        case gdcCrossSectionOpts:
            xsXSectionOptionsDialog();
            fniRedraw();
            break;
        case gdcIsoOpts:
            if (module == 10) fniStorePendingEdits();
            isIsoSurfaceOptions();
            fniRedraw();
            break;
        case gdcIsoVolumes:
            fniStorePendingEdits();
            isIsoSurfaceVolumesDialog();
            break;
        case gdcFilmLoop:
            if (module == 10) fniStorePendingEdits();
            flFilmLoopDialog();
            break;
        case gdc3DTo2D: {
            int ni = 0, nj = 0, nk = 0, cells = 0, nodes = 0;
            gdGet3DGridDimensions(&ni, &nj, &nk);
            gdGet2DGridCellAndNodeCounts(&cells, &nodes);
            if (ni > 0 && cells > 0) fdConvert3DDataSetTo2D();
            break;
        }
        case gdcParticles: ptParticlesPathsDialog(); break;
        default: break;
    }
}

}  // namespace

int gsDataCommandAt(int menuIndex, int item) {
    const int c = fniColumn(menuIndex);
    if (c < 0) return gdcNone;
    for (int command = 0; command < gdcCount; ++command)
        if (kItems[command][c] == item) return command;
    return gdcNone;
}

bool gsDataCommandBuilt(int menuIndex, int item) {
    const int command = gsDataCommandAt(menuIndex, item);
    return command != gdcNone && fniHookFilled(command);
}

int gsi3DGridContourOption() {
    const Grid3DDisplayOptions& g = grid3DDisplay;
    if (g.displayGridContours) return 0;
    if (g.displayLayerContours && g.layerContouringOption >= 1 && g.layerContouringOption <= 3)
        return g.layerContouringOption;
    return 0;
}

void gsiCalculatorCounts(int module, int* first, int* second) {
    *first = *second = 0;
    fnGetModuleValueCounts(module, first, second);
}

void gsiDoTinDataMenu(int item) { fniDoDataMenu(0, item); }
void gsiDoBoreholeDataMenu(int item) { fniDoDataMenu(1, item); }
void gsiDo2DMeshDataMenu(int item) { fniDoDataMenu(3, item); }
void gsiDo2DGridDataMenu(int item) { fniDoDataMenu(4, item); }
void gsiDo2DDataDataMenu(int item) { fniDoDataMenu(5, item); }
void gsiDo3DMeshDataMenu(int item) { fniDoDataMenu(6, item); }
void gsiDo3DGridDataMenu(int item) { fniDoDataMenu(7, item); }
void gsiDo3DDataDataMenu(int item) { fniDoDataMenu(8, item); }
