/*
 * Runs one event loop over dialog 169, with edits held partly in a working record and partly in
 * the live data. Headings, unit names and layer types stay in BasicWork and reach mtBasic on OK or
 * Export, while cinact, the layer number and the model kind are bound straight to their globals
 * and come back through the toolkit's saved values on Cancel. New, Import and a change of model
 * kind free the shared transport data, build it again and then bind the controls anew, since the
 * old bindings point into what was freed. The isNew and createdHere flags decide whether closing
 * keeps, restores or frees the package.
 */
#include "ui/models/mt3d/dialogs/basic_package_dialog.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "ui/models/modflow/dialogs/stress_periods_dialog.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/models/mt3d/dialogs/define_species.h"
#include "ui/models/mt3d/dialogs/package_dialogs.h"
#include "work/models/mt3d/files/btn_file.h"
#include "work/models/mt3d/files/transport_arrays.h"
#include "data/models/mt3d/mt3d_data.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"
#include "ui/models/mt3d/dialogs/species_lists.h"
#include "data/models/mt3d/unit_files.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

std::int32_t mtCurrentLayer = 1;

namespace {

constexpr int kBasicPackageDialog = 169;
// The order of these ids matters: tkEnableControls and tkDisableControls take a first and a last
// id, so kNew to kSpeciesList covers 3 to 53, while kExport to kSpeciesList leaves New and Import
// as they are.
constexpr int kCancel = 2, kNew = 3, kImport = 4, kExport = 5, kStressPeriods = 6, kPackages = 7, kOutput = 8,
              kDown = 9, kUp = 10, kIcbund = 11, kStartingConc = 12, kHtop = 13, kThickness = 14, kPorosity = 15,
              kHeading1 = 16, kHeading2 = 17, kCinact = 18, kLayer = 19, kTimeUnit = 20, kLengthUnit = 21,
              kMassUnit = 22, kLayerType = 36, kUnconfined = 38, kColumns = 44, kRows = 45, kLayers = 46,
              kDefineSpecies = 47, kModelKind = 48, kMt3d = 49, kRt3d = 50, kSpeciesList = 53;
constexpr std::size_t kHeadingSize = 81;  // 80 characters
constexpr std::size_t kUnitSize = 5;      // 4 characters

// Controls are bound to addresses inside this record, so it has to outlive the event loop, and
// resizing layerTypes calls for a new binding of the layer-type group.
struct BasicWork {
    std::vector<std::int32_t> layerTypes;
    char heading1[kHeadingSize] = {};
    char heading2[kHeadingSize] = {};
    char units[3][kUnitSize] = {};
    // The unit texts last seen in the fields; a difference from the field's text is how
    // cutUnitNames notices typing.
    std::string shownUnits[3];
    bool isNew = false;        // no package data accepted yet
    bool createdHere = false;  // the package was made when the dialog opened
    bool imported = false;     // an import replaced the grid
    int speciesCount = 0;      // what the per-species source/sink arrays were made for
    // The layer whose type is bound. When mtCurrentLayer differs, a number was typed into the
    // layer field.
    int lastLayer = 0;
    // The kind the present data was made for. It is kept apart because the radio group changes
    // mtModelKind before the loop sees the event.
    std::int32_t shownKind = 0;
    bool fieldsBound = false;  // a package the user may edit is shown
    int ni = 0, nj = 0, nk = 0;
    // The record's texts as the dialog found them, for Cancel after Export.
    std::string saved[5];
};

constexpr int kUnitFields[3] = {kTimeUnit, kLengthUnit, kMassUnit};

// Zeroed first, so without a grid the counts are 0, which gridHasCells and allocateLayerTypes rely
// on.
void readDimensions(BasicWork& w) {
    w.ni = w.nj = w.nk = 0;
    if (gd3DGrid.cells) gdGet3DGridDimensions(&w.ni, &w.nj, &w.nk);
}

int cellCount(const BasicWork& w) { return w.ni * w.nj * w.nk; }

bool gridHasCells(const BasicWork& w) { return gd3DGrid.cells && cellCount(w) > 0; }

// The working layer types, one per layer; false after the report.
bool allocateLayerTypes(BasicWork& w) {
    try {
        // At least one entry, so that entry 0 can be bound even when there are no layers.
        w.layerTypes.assign(static_cast<std::size_t>(w.nk > 0 ? w.nk : 1), 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtMt3dBasicPackageDialog");
        return false;
    }
    return true;
}

// Cuts to size - 1 characters and ends with a null: "meters" into a unit buffer of 5 becomes
// "mete".
void copyText(char* to, std::size_t size, const std::string& from) { std::snprintf(to, size, "%s", from.c_str()); }

void loadTexts(BasicWork& w) {
    const TransportBasicPackage& b = *mtBasic;
    copyText(w.heading1, sizeof w.heading1, b.heading1);
    copyText(w.heading2, sizeof w.heading2, b.heading2);
    const std::string* units[3] = {&b.tunit, &b.lunit, &b.munit};
    for (int u = 0; u < 3; ++u) {
        copyText(w.units[u], kUnitSize, *units[u]);
        // Takes the cut text and not the record's, so a long name from a file does not look like
        // fresh typing on the next pass.
        w.shownUnits[u] = w.units[u];
    }
}

// The record's texts as Cancel puts them back.
void rememberTexts(BasicWork& w) {
    // Copied from the record itself, because the edit buffers may already hold cut texts.
    const TransportBasicPackage& b = *mtBasic;
    const std::string* texts[5] = {&b.heading1, &b.heading2, &b.tunit, &b.lunit, &b.munit};
    for (int u = 0; u < 5; ++u) w.saved[u] = *texts[u];
}

// The shown texts into the record (OK, Export).
void storeTexts(const BasicWork& w) {
    TransportBasicPackage& b = *mtBasic;
    b.heading1 = w.heading1;
    b.heading2 = w.heading2;
    b.tunit = w.units[0];
    b.lunit = w.units[1];
    b.munit = w.units[2];
}

void storeLayerTypes(const BasicWork& w) {
    // Bounded by both lengths, as the package's layer list and the working vector are sized
    // separately.
    for (std::size_t k = 0; k < mtBasic->layers.size() && k < w.layerTypes.size(); ++k)
        mtBasic->layers[k].laycon = w.layerTypes[k];
}

void bindFields(BasicWork& w, int cinactDigits) {
    loadTexts(w);
    tkBindString(kBasicPackageDialog, kHeading1, w.heading1, sizeof w.heading1);
    tkBindString(kBasicPackageDialog, kHeading2, w.heading2, sizeof w.heading2);
    for (int u = 0; u < 3; ++u) tkBindString(kBasicPackageDialog, kUnitFields[u], w.units[u], kUnitSize);
    // Bound to the package's own member, so this function has to run again whenever mtBasic is
    // made anew.
    tkBindReal(kBasicPackageDialog, kCinact, &mtBasic->cinact, cinactDigits);
    tkBindLong(kBasicPackageDialog, kLayer, &mtCurrentLayer);
    tkSetLongLimits(kBasicPackageDialog, kLayer, 1, w.nk > 0 ? w.nk : 1);
}

void unlinkFields() {
    for (int id : {kHeading1, kHeading2, kTimeUnit, kLengthUnit, kMassUnit, kCinact, kLayer}) tkUnlinkControl(kBasicPackageDialog, id);
}

void showCounts(const BasicWork& w) {
    // In this grid nj counts the columns and ni the rows.
    tkSetText(kBasicPackageDialog, kColumns, std::to_string(w.nj).c_str());
    tkSetText(kBasicPackageDialog, kRows, std::to_string(w.ni).c_str());
    tkSetText(kBasicPackageDialog, kLayers, std::to_string(w.nk).c_str());
}

void bindLayerType(BasicWork& w) {
    // A layer number the vector does not hold falls back to 1: with 3 layers, 5 becomes 1, so the
    // index below stays valid.
    if (mtCurrentLayer < 1 || mtCurrentLayer > static_cast<int>(w.layerTypes.size())) mtCurrentLayer = 1;
    // The radio group writes into the layer's own entry, so changing layers needs a new binding
    // but no copying back.
    tkBindSelection(kBasicPackageDialog, kLayerType, &w.layerTypes[static_cast<std::size_t>(mtCurrentLayer - 1)]);
    mtiEnableLayerButtons(mtCurrentLayer, w.nk);
    w.lastLayer = mtCurrentLayer;
}

// The species list box and Starting Conc.'s... from the current list.
void refreshSpeciesList() {
    const bool any = mtSpecies && mtSpecies->head;
    mtUpdateSpeciesNames(kBasicPackageDialog, kSpeciesList, true);
    if (!any) {
        tkDisableControl(kBasicPackageDialog, kStartingConc);
        return;
    }
    // The index counts from 0. If the list shrinks from 4 species to 2 while index 3 is selected,
    // the selection returns to 0.
    if (mtCurrentSpeciesIndex < 0 || mtCurrentSpeciesIndex >= mtSpecies->count) mtCurrentSpeciesIndex = 0;
    tkEnableControl(kBasicPackageDialog, kSpeciesList);
    tkEnableControl(kBasicPackageDialog, kStartingConc);
    tkBindSelection(kBasicPackageDialog, kSpeciesList, &mtCurrentSpeciesIndex);
}

// The reaction types for which doImport and afterPackages leave Define Species available in RT3D.
bool definedReaction(int type) { return type == 0 || type == 10 || type == 11; }

// With no stress periods of the flow model the transport model starts from
// one period of one step.
void resetStressPeriods() {
    if (mfDeleteAllSP(1)) mfInsertSP(nullptr, 1.0, 1, 1.0, 0.0, 1000, 3);
}

// Leaves the species list and the source/sink data alone; callers that need those replaced do it
// in separate steps.
void freeTransport() {
    mtFreeBasic();
    mtFreeOutput();
    mtFreeCellData();
}

// The cell data, a default package and output control for the grid.
bool createTransport(const BasicWork& w) {
    // The first failure stops the later steps, and what was made before it is not freed here.
    if (!mtInitializeCellData(cellCount(w)) || !mtInitializeBasic() || !mtInitializeOutput()) return false;
    resetStressPeriods();
    return true;
}

// Every layer's starting concentrations and the per-species source/sink
// arrays made again for the current species list.
void reallocateSpeciesArrays(BasicWork& w) {
    // Runs after the species list has been replaced. The two source/sink calls below receive the
    // count their arrays were made for, so w.speciesCount must keep the old number until both are
    // done.
    if (mtBasic)
        for (TransportBasicLayer& l : mtBasic->layers) mtiFreeLayerStartingConcentrations(&l);
    mtAllocateSpeciesArrays();
    mtResetArealSourceSinkArrays(w.speciesCount);
    mtResizePointSourceSinkCells(w.speciesCount);
    w.speciesCount = mtCountMobileSpecies();
}

// With withOne false the list stays empty, which is how RT3D starts; refreshSpeciesList then greys
// Starting Concentrations.
void replaceSpeciesList(bool withOne) {
    mtRenewSpeciesList();
    if (withOne) mtNewSpecies(mtSpecies);
    mtCountMobileSpecies();
    mtCurrentSpeciesIndex = 0;
}

// The fields bound to a package the dialog has just made or read.
void showNewPackage(BasicWork& w) {
    // Expects layerTypes to be sized for the current grid already, since mtiShowBasicLayer below
    // fills it from the package.
    bindFields(w, 2);
    w.fieldsBound = true;
    mtCurrentLayer = 1;
    tkSetLong(kBasicPackageDialog, kLayer, 1);
    // Comes before mtiShowBasicLayer, which greys the arrows, Unconfined and HTOP again where they
    // do not apply; in the other order this range would switch them back on.
    tkEnableControls(kBasicPackageDialog, kNew, kSpeciesList);
    mtiShowBasicLayer(w.nk, w.layerTypes.data(), mtCurrentLayer);
    w.lastLayer = mtCurrentLayer;
    showCounts(w);
    // Cancel goes back to this package, not to values of the one it
    // replaced (a model kind that no longer fits the data, say).
    if (WindowRecord* r = tkFindWindow(kBasicPackageDialog, 1, 1)) tkSaveBoundValues(r);
    rememberTexts(w);
}

// The no-package state: only Import, and New where the grid can carry a
// transport model (made at once, as new).
void showNoPackage(BasicWork& w) {
    unlinkFields();
    tkUnlinkControl(kBasicPackageDialog, kLayerType);
    // Stops cutUnitNames and the loop's layer check from working on fields that no longer have a
    // binding.
    w.fieldsBound = false;
    tkDisableControls(kBasicPackageDialog, kNew, kSpeciesList);
    tkEnableControl(kBasicPackageDialog, kImport);
    if (gridHasCells(w) && gd3DGrid.type == 1 && createTransport(w)) {
        tkEnableControl(kBasicPackageDialog, kNew);
        mtiShowBasicLayer(w.nk, w.layerTypes.data(), mtCurrentLayer);
        // The package is not the user's yet: the layer, kind and species
        // controls stay greyed until New.
        tkDisableControls(kBasicPackageDialog, kExport, kSpeciesList);
    }
}

// The grid in the transport files' axis order, now or after the
// renumbering the user agreed to. Without a grid there is nothing to turn.
bool orientationAccepted() {
    if (!gd3DGrid.cells || mtIsMt3dGridOrientation()) return true;
    unsigned char yes = 0;
    gnInquiryYesNo(mkInquiry, "Current orientation does not match mt3d format.  Reorient grid?", &yes);
    if (!yes) return false;
    if (gd3DGrid.scalarDataSets.count + gd3DGrid.vectorDataSets.count > 1) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry, "Reorienting grid will delete all data sets.", &ok);
        if (!ok) return false;
    }
    geRenumber3DGrid(-2, 1, -3, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK);
    // Tested again after the renumbering, so New or Import goes on only if the grid really has the
    // needed order.
    return mtIsMt3dGridOrientation();
}

// A package may exist without being the user's: at opening showNoPackage makes one while isNew is
// true. New then replaces it without asking, and OK discards it.
bool packageAccepted(const BasicWork& w) { return mtBasic && !w.isNew; }

void doNew(BasicWork& w) {
    if (!orientationAccepted()) return;
    if (packageAccepted(w)) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry, "This will delete all current Basic data ", &ok);
        if (!ok) return;
    }
    // Read after the orientation step, because renumbering can exchange the counts along the axes.
    readDimensions(w);
    if (!allocateLayerTypes(w)) return;
    // The old package is freed only after the question is answered and the layer types are
    // allocated, so the exits above leave it in place.
    freeTransport();
    if (!gridHasCells(w) || !createTransport(w)) {
        showNoPackage(w);
        return;
    }
    w.isNew = false;
    // Set before showNewPackage, which binds the radio group and saves the bound values that
    // Cancel returns to. Setting shownKind as well keeps switchModelKind from seeing a change.
    mtModelKind = 0;
    w.shownKind = 0;
    mtTrnop = TransportPackageFlags();
    replaceSpeciesList(true);
    showNewPackage(w);
    // Has to follow showNewPackage, whose enabled range of 3 to 53 includes Define Species, number
    // 47.
    tkDisableControl(kBasicPackageDialog, kDefineSpecies);
    reallocateSpeciesArrays(w);
    refreshSpeciesList();
}

void doImport(BasicWork& w) {
    if (!orientationAccepted()) return;
    // The import deletes the grid with every model on it, so a flow model
    // is asked about as much as a transport model.
    if (packageAccepted(w) || modflowPresent) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry, "This will delete all current Mt3d/Rt3d and 3D grid data ", &ok);
        if (!ok) return;
    }
    std::string directory, name;
    if (!ouGetOpenFileName("Enter Basic Package File Name", directory, name, 70)) return;
    // The reader builds its grid over an empty one, so the old grid and its
    // models go before the read: the whole file is read once without
    // building anything first (its question asked there), and a file that
    // fails anywhere keeps them.
    MtBasicAnswers answers;
    // Together with answers, carries what the user chose during the check over to the real read.
    UnitFileTable bindings;
    if (!mtCheckBasicFile((directory + name).c_str(), &answers, &bindings)) return;
    daDelete3DGrid();
    // The files chosen for external units during the check serve the read.
    TransportUnitTable = std::move(bindings);
    // The old grid is gone whatever the file holds, so the caller redraws
    // even after Cancel or a file that could not be read.
    w.imported = true;
    gnBusyCursor(1);
    const int read = mtImportBasic((directory + name).c_str(), &answers);
    // Read again on failure too, since the former counts belong to a deleted grid.
    readDimensions(w);
    if (read == 0 || !mtBasic) {
        // Marks whatever showNoPackage makes as not accepted, so OK and Cancel both free it.
        w.isNew = true;
        if (allocateLayerTypes(w)) showNoPackage(w);
    } else if (allocateLayerTypes(w)) {
        mtBasic->isDefault = 0;
        w.isNew = false;
        w.shownKind = mtModelKind;
        showNewPackage(w);
        tkSetControlEnabled(kBasicPackageDialog, kDefineSpecies, mtModelKind == 1 && definedReaction(mtRT3DReactionType));
        // The import supplies the species data, so just the count is taken;
        // reallocateSpeciesArrays would free the starting concentrations that were read.
        w.speciesCount = mtCountMobileSpecies();
    }
    // Both outcomes of the read arrive here, so the unit files are closed and the cursor reset
    // after a failure as well.
    mtCloseExternalUnitFiles();
    gnBusyCursor(0);
}

void doExport(BasicWork& w) {
    std::string directory, name = mtBasic->fileName;
    if (!ouGetSaveFileName("Enter Basic Package File Name", directory, name, 70)) return;
    // The exporter is given no working copy, so the edits go into the record first. This is why
    // Cancel needs the texts kept by rememberTexts.
    storeTexts(w);
    storeLayerTypes(w);
    mtExportBasic((directory + name).c_str());
}

// The radio group has set the model kind already: every transport datum of
// the other kind goes.
void switchModelKind(BasicWork& w) {
    // Clicking the button that is already chosen also sends an event; without this test it would
    // wipe the model.
    if (mtModelKind == w.shownKind) return;
    w.shownKind = mtModelKind;
    if (mtBasic) freeTransport();
    // Done separately because freeTransport does not cover the source/sink data.
    mtFreeSourceSink();
    if (mtModelKind == 1) mtRT3DReactionType = 0;
    if (!createTransport(w)) {
        showNoPackage(w);
        return;
    }
    mtTrnop = TransportPackageFlags();
    // The grid has not changed, so layerTypes keeps its size and is refilled from the new package.
    showNewPackage(w);
    tkDisableControl(kBasicPackageDialog, kDefineSpecies);
    replaceSpeciesList(mtModelKind == 0);
    reallocateSpeciesArrays(w);
    // showNewPackage listed the species before the list was replaced, so the box is filled a
    // second time.
    refreshSpeciesList();
}

// The packages dialog can change the reaction type and the package flags. With species present,
// Define Species is at most greyed here; with none, a defined RT3D reaction type makes it follow
// the reaction package's flag.
void afterPackages() {
    const bool rt3d = mtModelKind == 1;
    if (mtSpecies && mtSpecies->head) {
        if (rt3d && !definedReaction(mtRT3DReactionType)) tkDisableControl(kBasicPackageDialog, kDefineSpecies);
        refreshSpeciesList();
        return;
    }
    refreshSpeciesList();
    if (rt3d && definedReaction(mtRT3DReactionType))
        tkSetControlEnabled(kBasicPackageDialog, kDefineSpecies, mtTrnop.reaction != 0);
}

// Unit names are four characters: a longer one is cut where it is typed.
void cutUnitNames(BasicWork& w) {
    if (!w.fieldsBound || !mtBasic) return;
    for (int u = 0; u < 3; ++u) {
        char typed[256] = {};
        // Read from the control, as the bound buffer has room for four characters and could not
        // show that more were typed.
        tkGetString(kBasicPackageDialog, kUnitFields[u], typed, sizeof typed);
        if (w.shownUnits[u] == typed) continue;
        // "hours" has 5 characters, more than 4, so the field is rewritten as "hour".
        if (std::strlen(typed) > kUnitSize - 1) {
            typed[kUnitSize - 1] = '\0';
            tkSetText(kBasicPackageDialog, kUnitFields[u], typed);
        }
        // The buffer that storeTexts copies from and the text compared next time both take the cut
        // name.
        copyText(w.units[u], kUnitSize, typed);
        w.shownUnits[u] = typed;
    }
}

// Changes accepted in a sub-dialog are already stored and this dialog's Cancel does not take them
// back, so the button says Close from then on.
void setClose() { tkSetLabel(kBasicPackageDialog, kCancel, "Close"); }

// Passes the working layer types, so the array dialog sees types not yet stored in the package. An
// index of -1 goes with the arrays that do not belong to a species.
void layerArray(BasicWork& w, int code, const char* title, int index) {
    if (mfLayerArrayDialog(code, title, w.layerTypes.data(), mtCurrentLayer, index)) setClose();
    // The grid display depends on ICBUND, so it is marked out of date whatever the array dialog
    // returned.
    if (code == mtvIcbund) gd3DGridDisplayValid = 0;
}

void rememberDefaults() {
    if (!mtBasic) return;
    MtDefaults& d = mtDefaults;
    copyText(d.timeUnits, sizeof d.timeUnits, mtBasic->tunit);
    copyText(d.lengthUnits, sizeof d.lengthUnits, mtBasic->lunit);
    copyText(d.massUnits, sizeof d.massUnits, mtBasic->munit);
    d.inactiveConcentration = static_cast<float>(mtBasic->cinact);
    d.advectionPackage = mtTrnop.advection;
    d.dispersionPackage = mtTrnop.dispersion;
    d.sourceSinkMixingPackage = mtTrnop.sourceSink;
    d.chemicalReactionPackage = mtTrnop.reaction;
}

}  // namespace

void mtiEnableLayerButtons(int layer, int layerCount) {
    if (layerCount <= 1) {
        tkDisableControl(kBasicPackageDialog, kDown);
        tkDisableControl(kBasicPackageDialog, kUp);
    } else {
        // Down leads to the lower layer number: on layer 1 of 3 only Up is enabled, on layer 3
        // only Down.
        tkSetControlEnabled(kBasicPackageDialog, kDown, layer > 1);
        tkSetControlEnabled(kBasicPackageDialog, kUp, layer < layerCount);
    }
    tkSetControlEnabled(kBasicPackageDialog, kUnconfined, layer == 1);
    tkSetControlEnabled(kBasicPackageDialog, kHtop, layer == 1);
}

void mtiShowBasicLayer(int layerCount, std::int32_t* layerTypes, int layer) {
    tkSetLongLimits(kBasicPackageDialog, kLayer, 1, layerCount > 0 ? layerCount : 1);
    // Overwrites the working types with the record's, so a call in the middle of editing would
    // lose types not yet stored.
    if (mtBasic)
        for (int k = 0; k < layerCount && k < static_cast<int>(mtBasic->layers.size()); ++k)
            layerTypes[k] = mtBasic->layers[static_cast<std::size_t>(k)].laycon;
    // With layerCount 0 the layer becomes 1 and entry 0 is bound, so layerTypes needs at least one
    // entry.
    if (layer < 1 || layer > layerCount) layer = 1;
    tkBindSelection(kBasicPackageDialog, kLayerType, &layerTypes[layer - 1]);
    tkBindSelection(kBasicPackageDialog, kModelKind, &mtModelKind);
    mtiEnableLayerButtons(layer, layerCount);
    tkSetFocusEdit(kBasicPackageDialog, kLayer);
    refreshSpeciesList();
}

void mtMt3dBasicPackageDialog(BYTE* nothingChanged) {
    BYTE unchanged = 1;
    BasicWork w;
    readDimensions(w);
    if (mtCurrentLayer > w.nk || mtCurrentLayer < 1) mtCurrentLayer = 1;
    tkSetIconBitmap(kBasicPackageDialog, kDown, 98, 0, 0, 0);
    tkSetIconBitmap(kBasicPackageDialog, kUp, 99, 0, 0, 0);
    // Drops a binding to the layerTypes of an earlier opening, which ended with that run.
    tkUnlinkControl(kBasicPackageDialog, kLayerType);
    w.speciesCount = mtCountMobileSpecies();

    // On failure the loop is skipped, but the closing steps at the end still run and the caller is
    // told nothing changed.
    bool run = allocateLayerTypes(w);
    if (run && mtBasic) {
        rememberTexts(w);
        bindFields(w, 3);
        w.fieldsBound = true;
        tkEnableControls(kBasicPackageDialog, kNew, kSpeciesList);
        mtiShowBasicLayer(w.nk, w.layerTypes.data(), mtCurrentLayer);
        w.lastLayer = mtCurrentLayer;
        showCounts(w);
        tkSetControlEnabled(kBasicPackageDialog, kDefineSpecies, mtRT3DReactionType == 0 || mtRT3DReactionType == 10);
    } else if (run) {
        mtModelKind = 0;
        // New or Import clears isNew, while createdHere stays set, so Cancel still frees a package
        // that did not exist at opening.
        w.isNew = w.createdHere = true;
        showNoPackage(w);
    }
    w.shownKind = mtModelKind;
    if (mtModelKind == 0) tkDisableControl(kBasicPackageDialog, kDefineSpecies);

    while (run) {
        // Runs before each wait, so an overlong unit name is cut after whichever event follows the
        // typing, redraws included.
        cutUnitNames(w);
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kBasicPackageDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) continue;
        // Done before the event is handled, so a button pressed right after typing a layer number
        // works with that layer's type.
        if (w.fieldsBound && mtBasic && mtCurrentLayer != w.lastLayer) bindLayerType(w);
        if (code == EV_ENTER) {
            unchanged = 0;
            cutUnitNames(w);
            if (packageAccepted(w)) {
                mtBasic->isDefault = 0;
                storeTexts(w);
                storeLayerTypes(w);
                mtInitializeTrnopPackages();
                mtUpdateMenu();
            } else {
                // The user pressed OK without New or an accepted import, so the provisional
                // package is dropped.
                freeTransport();
            }
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            unchanged = w.imported ? 0 : 1;
            if (w.isNew || w.createdHere) {
                freeTransport();
            } else {
                // Brings back the values bound to globals, as saved at opening or by the last
                // showNewPackage. The texts are bound to buffers instead, so the record's own
                // strings are put back one by one below.
                tkRestoreBoundValues(kBasicPackageDialog);
                if (mtBasic) {
                    std::string* texts[5] = {&mtBasic->heading1, &mtBasic->heading2, &mtBasic->tunit,
                                             &mtBasic->lunit, &mtBasic->munit};
                    for (int u = 0; u < 5; ++u) *texts[u] = w.saved[u];
                }
            }
            break;
        }
        switch (code) {
            case kNew: doNew(w); break;
            case kImport: doImport(w); break;
            case kExport:
                if (mtBasic) doExport(w);
                break;
            case kStressPeriods: {
                BYTE cancelled = 1;
                if (mfModflowStressPeriodsDialog(&cancelled, 1)) {
                    setClose();
                    // The areal arrays are kept per stress period, so they are reset once the
                    // periods have been edited.
                    mtResetArealSourceSinkArrays(w.speciesCount);
                    w.speciesCount = mtCountMobileSpecies();
                }
                // Follows the flow model's count whatever the dialog returned, so the package and
                // the period list agree.
                if (mtBasic) mtBasic->nper = mfCountSP();
                break;
            }
            case kPackages:
                mtMt3dPackagesDialog(modifiers[0] != 0);
                afterPackages();
                break;
            case kOutput:
                if (mtMt3dOutputControlDialog()) setClose();
                break;
            case kDown:
            case kUp:
                mtCurrentLayer += code == kDown ? -1 : 1;
                // From layer 1, Down gives 0 and is brought back to 1; without layers the result
                // is 1 as well.
                if (mtCurrentLayer < 1) mtCurrentLayer = 1;
                if (mtCurrentLayer > w.nk) mtCurrentLayer = w.nk > 0 ? w.nk : 1;
                tkSetLong(kBasicPackageDialog, kLayer, mtCurrentLayer);
                // Also updates lastLayer, so the check at the top of the loop does not bind a
                // second time.
                bindLayerType(w);
                break;
            case kIcbund: layerArray(w, mtvIcbund, "ICBUND Array", -1); break;
            case kStartingConc: layerArray(w, mtvStartingConcentration, "Starting Concentrations", mtCurrentSpeciesIndex); break;
            case kHtop: layerArray(w, mtvTop, "HTOP Array", -1); break;
            case kThickness: layerArray(w, mtvThickness, "Thickness", -1); break;
            case kPorosity: layerArray(w, mtvPorosity, "Porosity", -1); break;
            case kDefineSpecies:
                mtDefineSpeciesDialog();
                refreshSpeciesList();
                tkEnableControl(kBasicPackageDialog, kStartingConc);
                break;
            case kMt3d:
            case kRt3d: switchModelKind(w); break;
            default: break;
        }
    }
    // Comes after OK has stored or Cancel has restored, so the defaults match the package that
    // remains; if it was freed they keep their former values.
    rememberDefaults();
    // Undoes setClose for the next opening.
    tkSetLabel(kBasicPackageDialog, kCancel, "Cancel");
    tkCloseWindow(kBasicPackageDialog);
    if (nothingChanged) *nothingChanged = unchanged;
}
