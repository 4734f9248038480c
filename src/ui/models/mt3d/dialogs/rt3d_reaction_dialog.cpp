/*
 * Runs the modal dialog that edits the RT3D reaction package: bulk density per layer, sorption
 * constants per layer and mobile species, solver tolerances per species, and the reaction
 * parameters. Controls are bound by address to a working copy and to two file-level sorption
 * tables, so whatever refills one of those vectors has to bind its controls again. open() fills
 * the copies and binds them, the event loop hands each control's code to a handler, and storeAll()
 * writes the copies back on OK or Export. Cancel drops the copies, but New, Import and the
 * vary-all box change the live package or parameter list at once.
 */
#include "ui/models/mt3d/dialogs/rt3d_reaction_dialog.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "ui/models/mt3d/dialogs/define_parameters.h"
#include "ui/models/mt3d/dialogs/package_dialogs.h"
#include "work/models/mt3d/files/rct_files.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "ui/models/mt3d/dialogs/species_lists.h"
#include "data/models/mt3d/unit_files.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

// Layer numbers shown in the two layer fields, counted from 1. They outlive the dialog, so open()
// brings them back into range before using them as indexes.
std::int32_t mtRtBulkLayer = 1;
std::int32_t mtRtSorptionLayer = 1;
// Both tables are indexed [layer - 1][mobile species]. The edits write straight into them, and the
// package sees the values when storeAll() copies them over.
std::vector<std::vector<double>> mtRtSorption1;
std::vector<std::vector<double>> mtRtSorption2;
// One flag per table. While a flag is false, bindSorption() keeps its edit on the spare value and
// storeAll() stores an empty table in the package.
bool mtRtSorptionTablesMade[2] = {false, false};

namespace {

// The numbering carries meaning: the range calls enable or disable each id from first to last, and
// a click arrives in the event loop as the control's own id. Renumbering a control can therefore
// move it into or out of a group.
constexpr int kRt3dReactionDialog = 281;
constexpr int kNew = 3, kImport = 4, kExport = 5, kBulkLayer = 8, kBulkPrevious = 9, kBulkNext = 10, kBulk = 12,
              kVaryAll = 14, kParameters = 15, kDefine = 16, kConstantLabel = 17, kConstant = 18, kVariable = 19,
              kSpecies = 20, kSolverTitle = 21, kAtolLabel = 22, kAtol = 23, kRtol = 25, kSorption = 26,
              kIsotherm = 27, kLinear = 28, kFreundlich = 29, kLangmuir = 30, kLayerByLayer = 32, kCellByCell = 33,
              kSorptionLayer = 34, kSorptionPrevious = 35, kSorptionNext = 36, kFirst = 38, kSecondLabel = 39,
              kSecond = 40, kFirstTable = 41, kSecondTable = 42;
constexpr int kFileType = 75;
// Upper limit set on the real-number edits; their lower limit is 0.
constexpr double kMaximum = 1e37;
constexpr int kSpeciesDialog = 282, kSpeciesBox = 12;

// The dialog's copies; edits are bound into them, so they stay put while
// the dialog is open.
struct RtWork {
    int nk = 1;
    // One density per layer, layer n at index n - 1. It has at least one entry, because nk is
    // never below 1.
    std::vector<double> bulk;
    // One constant per parameter, in list order. A parameter with values in the cells still takes
    // a place here, holding 0, so that positions keep matching the list.
    std::vector<double> constants;
    // One entry per species in list order, mobile and immobile alike.
    std::vector<double> atol, rtol;
    std::int8_t sorption = 0;
    std::int8_t allVariable = 0;
    std::int32_t isotherm = 0;
    // Number of parameters marked as spatially variable. For types 10 and 11 it also serves as the
    // boundary between variable and constant positions in the list.
    int variableCount = 0;
    std::int32_t parameterIndex = 0;
    std::int32_t speciesIndex = 0;
    // The layers the edits are bound to now. The event loop compares them with the layer globals
    // to notice a number typed into a layer field.
    std::int32_t shownBulk = 1, shownSorption = 1;
    // What an edit is bound to while it has no entry to show.
    double spare = 0.0;
};

// Returns 1 when there is no grid, so per-layer vectors are never empty and layer 1 is a usable
// index.
int layerCount() {
    int ni = 0, nj = 0, nk = 0;
    if (gd3DGrid.cells) gdGet3DGridDimensions(&ni, &nj, &nk);
    return nk > 0 ? nk : 1;
}

// For these two types the parameters come from the Define dialog, and each one carries its own
// constant or variable mark.
bool userDefined() { return mtRT3DReactionType == 10 || mtRT3DReactionType == 11; }

// Walks the linked list counting from 0. An index past the end, or an absent list, gives null,
// which callers have to check.
ReactionParameter* parameterAt(int index) {
    int n = 0;
    for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next, ++n)
        if (n == index) return p;
    return nullptr;
}

int speciesCount() { return mtSpecies ? mtSpecies->count : 0; }

// Fits a per-layer vector to the grid: missing layers become 0 and surplus ones are dropped. With
// nk = 3, {1.6, 1.7} becomes {1.6, 1.7, 0}.
std::vector<double> perLayer(const std::vector<double>& from, int nk) {
    std::vector<double> out(static_cast<std::size_t>(nk), 0.0);
    for (std::size_t k = 0; k < out.size() && k < from.size(); ++k) out[k] = from[k];
    return out;
}

// ---- Control rules ----

void bulkArrows(const RtWork& w) {
    tkSetControlEnabled(kRt3dReactionDialog, kBulkPrevious, mtRtBulkLayer > 1);
    tkSetControlEnabled(kRt3dReactionDialog, kBulkNext, mtRtBulkLayer < w.nk);
}

void sorptionArrows(const RtWork& w) {
    tkSetControlEnabled(kRt3dReactionDialog, kSorptionPrevious, mtRtSorptionLayer > 1);
    tkSetControlEnabled(kRt3dReactionDialog, kSorptionNext, mtRtSorptionLayer < w.nk);
}

// Isotherms 1 and 2 take a second constant; isotherm 0 uses the first one alone.
void secondRow(const RtWork& w) {
    const bool on = w.isotherm == 1 || w.isotherm == 2;
    tkSetControlEnabled(kRt3dReactionDialog, kSecondLabel, on);
    tkSetControlEnabled(kRt3dReactionDialog, kSecond, on);
}

void sorptionGroup(const RtWork& w, bool on) {
    if (!on) {
        // The range starts just after the sorption check box, which stays enabled so that the user
        // can tick it again.
        tkDisableControls(kRt3dReactionDialog, kIsotherm, kSecond);
        for (int id : {kLayerByLayer, kCellByCell, kFirstTable, kSecondTable}) tkDisableControl(kRt3dReactionDialog, id);
        return;
    }
    // This range also covers the arrows and the label of the second constant, whatever the layer
    // or isotherm. The calls below switch off those that do not apply, so they have to come after
    // it.
    tkEnableControls(kRt3dReactionDialog, kSorption, kSecondLabel);
    tkEnableControl(kRt3dReactionDialog, kLayerByLayer);
    for (int id : {kCellByCell, kFirstTable, kSecondTable}) tkDisableControl(kRt3dReactionDialog, id);
    secondRow(w);
    sorptionArrows(w);
}

// The sorption edits at the sorption layer and the selected species; an
// immobile species or a missing table leaves them on the spare value.
void bindSorption(RtWork& w) {
    // A layer below 1 wraps to a huge index here, which the size test in entry() catches, leaving
    // the edit on the spare value.
    const std::size_t k = static_cast<std::size_t>(mtRtSorptionLayer - 1);
    const std::size_t s = static_cast<std::size_t>(w.speciesIndex);
    // Gives the address of the table cell an edit should write to; layer 2 with the first species
    // gives table[1][0]. The address dies when the table is rebuilt, so a rebuild has to be
    // followed by another call of this function.
    auto entry = [&](std::vector<std::vector<double>>& table, bool made) -> double* {
        if (!made || k >= table.size() || s >= table[k].size()) return &w.spare;
        return &table[k][s];
    };
    tkBindReal(kRt3dReactionDialog, kFirst, entry(mtRtSorption1, mtRtSorptionTablesMade[0]), 3);
    tkBindReal(kRt3dReactionDialog, kSecond, entry(mtRtSorption2, mtRtSorptionTablesMade[1]), 3);
    tkSetRealLimits(kRt3dReactionDialog, kFirst, 0.0, kMaximum);
    tkSetRealLimits(kRt3dReactionDialog, kSecond, 0.0, kMaximum);
    tkBindLong(kRt3dReactionDialog, kSorptionLayer, &mtRtSorptionLayer);
    tkSetLongLimits(kRt3dReactionDialog, kSorptionLayer, 1, w.nk);
    w.shownSorption = mtRtSorptionLayer;
}

void bindBulk(RtWork& w) {
    // The number may have just been typed, so it is checked before it becomes an index. Anything
    // outside 1 .. nk falls back to layer 1.
    if (mtRtBulkLayer < 1 || mtRtBulkLayer > w.nk) mtRtBulkLayer = 1;
    tkBindReal(kRt3dReactionDialog, kBulk, &w.bulk[static_cast<std::size_t>(mtRtBulkLayer - 1)], 3);
    tkSetRealLimits(kRt3dReactionDialog, kBulk, 0.0, kMaximum);
    tkBindLong(kRt3dReactionDialog, kBulkLayer, &mtRtBulkLayer);
    tkSetLongLimits(kRt3dReactionDialog, kBulkLayer, 1, w.nk);
    w.shownBulk = mtRtBulkLayer;
}

void bindTolerances(RtWork& w) {
    const std::size_t s = static_cast<std::size_t>(w.speciesIndex);
    tkBindReal(kRt3dReactionDialog, kAtol, s < w.atol.size() ? &w.atol[s] : &w.spare, 3);
    tkBindReal(kRt3dReactionDialog, kRtol, s < w.rtol.size() ? &w.rtol[s] : &w.spare, 3);
    tkSetRealLimits(kRt3dReactionDialog, kAtol, 0.0, kMaximum);
    tkSetRealLimits(kRt3dReactionDialog, kRtol, 0.0, kMaximum);
}

// Types 0, 1 and 2 run without the solver and the rest with it. The flag goes straight into the
// package, where doSpecies() reads it again to decide whether the tolerance fields are available.
void solverRule(RtWork& w) {
    const int type = mtRT3DReactionType;
    mtrtChemical->solverOn = type != 0 && type != 1 && type != 2 ? 1 : 0;
    const bool on = mtrtChemical->solverOn && speciesCount() > 0;
    if (on) {
        tkEnableControls(kRt3dReactionDialog, kSolverTitle, kRtol);
        bindTolerances(w);
    } else {
        tkDisableControls(kRt3dReactionDialog, kSolverTitle, kRtol);
    }
}

void bindConstant(RtWork& w) {
    const std::size_t i = static_cast<std::size_t>(w.parameterIndex);
    tkBindReal(kRt3dReactionDialog, kConstant, i < w.constants.size() ? &w.constants[i] : &w.spare, 4);
    tkSetRealLimits(kRt3dReactionDialog, kConstant, 0.0, kMaximum);
}

// The number field and the button for cell values exclude each other: one is disabled whenever the
// other is enabled. The edit is bound again just for a constant parameter.
void constantOrVariable(RtWork& w, bool variable) {
    if (variable) {
        tkDisableControl(kRt3dReactionDialog, kConstantLabel);
        tkDisableControl(kRt3dReactionDialog, kConstant);
        tkEnableControl(kRt3dReactionDialog, kVariable);
    } else {
        tkEnableControl(kRt3dReactionDialog, kConstantLabel);
        tkEnableControl(kRt3dReactionDialog, kConstant);
        bindConstant(w);
        tkDisableControl(kRt3dReactionDialog, kVariable);
    }
}

// Whether the selected parameter has its values in the cells.
bool selectedVariable(const RtWork& w) {
    const int type = mtRT3DReactionType;
    // Goes by position and so relies on the marked parameters standing first in the list. With 2
    // of 5 marked, indexes 0 and 1 are variable and 2 to 4 are constant.
    if (type == 10 || type == 11) return w.parameterIndex < w.variableCount;
    // For these types one check box covers the whole list, so the selected parameter makes no
    // difference.
    if (type >= 3 && type <= 9) return w.allVariable != 0;
    const ReactionParameter* p = parameterAt(w.parameterIndex);
    return p && p->spatiallyVariable;
}

// ---- What the dialog shows ----

// The parameter group for the list as it now is; `kept` gives the constant
// a parameter showed before the list changed under it.
void showParameters(RtWork& w, const std::map<const ReactionParameter*, double>* kept = nullptr) {
    const int type = mtRT3DReactionType;
    // The selection returns to the first parameter, because the old index may point past the end
    // of a changed list.
    w.parameterIndex = 0;
    w.variableCount = 0;
    w.constants.clear();
    for (const ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next) {
        if (p->spatiallyVariable) ++w.variableCount;
        double value = p->spatiallyVariable ? 0.0 : p->constantValue;
        if (kept) {
            const auto at = kept->find(p);
            // Parameters are matched by address, not by position, so a reordered list keeps its
            // typed constants. One that is new to the list, or now variable, starts at 0.
            value = at != kept->end() && !p->spatiallyVariable ? at->second : 0.0;
        }
        w.constants.push_back(value);
    }
    if (w.constants.empty()) {
        tkFillListBox(kRt3dReactionDialog, kParameters, 0, nullptr);
        for (int id : {kParameters, kConstantLabel, kConstant, kVariable, kVaryAll}) tkDisableControl(kRt3dReactionDialog, id);
        // With an empty list, Define stays available for the user-defined types, as it is the way
        // to add a first parameter.
        tkSetControlEnabled(kRt3dReactionDialog, kDefine, userDefined());
        bindConstant(w);
        return;
    }
    // Enables the whole group first; the type rules below then take away what does not apply.
    // Reversing the order would undo them.
    tkEnableControls(kRt3dReactionDialog, kVaryAll, kVariable);
    mtUpdateParameterNames(kRt3dReactionDialog, kParameters);
    tkBindSelection(kRt3dReactionDialog, kParameters, &w.parameterIndex);
    if (type >= 3 && type <= 9) {
        tkDisableControl(kRt3dReactionDialog, kDefine);
    } else {
        // Outside types 3 to 9 there is no common switch for the whole list, so the package-wide
        // flag is cleared along with its box.
        mtAllParametersVariable = 0;
        tkDisableControl(kRt3dReactionDialog, kVaryAll);
        if (!userDefined()) tkDisableControl(kRt3dReactionDialog, kDefine);
    }
    constantOrVariable(w, selectedVariable(w));
}

void showSpecies(RtWork& w) {
    w.atol.clear();
    w.rtol.clear();
    for (const Species* s = mtSpecies ? mtSpecies->head : nullptr; s; s = s->next) {
        w.atol.push_back(s->atol);
        w.rtol.push_back(s->rtol);
    }
    w.speciesIndex = 0;
    if (speciesCount() > 0) {
        mtUpdateSpeciesNames(kRt3dReactionDialog, kSpecies, true);
        tkEnableControl(kRt3dReactionDialog, kSpecies);
        tkEnableControl(kRt3dReactionDialog, kSorption);
        tkBindSelection(kRt3dReactionDialog, kSpecies, &w.speciesIndex);
    } else {
        tkFillListBox(kRt3dReactionDialog, kSpecies, 0, nullptr);
        tkDisableControls(kRt3dReactionDialog, kSorption, kSecondTable);
        tkDisableControls(kRt3dReactionDialog, kSolverTitle, kRtol);
        tkDisableControl(kRt3dReactionDialog, kSpecies);
    }
    // The vectors were refilled above, so the tolerance edits need fresh addresses. With no
    // species they go to the spare value.
    bindTolerances(w);
}

// The local copies of the package's flags, bound to their controls.
void takeFlags(RtWork& w) {
    w.sorption = mtrtChemical->sorption ? 1 : 0;
    w.allVariable = mtAllParametersVariable ? 1 : 0;
    const int type = mtrtChemical->sorptionType;
    // A stored type outside 0 .. 2 is shown as 0, so the selection always names an existing
    // choice.
    w.isotherm = type >= 0 && type <= 2 ? type : 0;
    tkBindCheck(kRt3dReactionDialog, kSorption, &w.sorption);
    tkBindCheck(kRt3dReactionDialog, kVaryAll, &w.allVariable);
    tkBindSelection(kRt3dReactionDialog, kIsotherm, &w.isotherm);
}

// The sorption group by the local flag and the selected species.
void showSorption(RtWork& w) {
    // Mobile species are taken to stand first in the list. With 3 mobile ones out of 5, indexes 0
    // to 2 can have sorption constants and 3 and 4 cannot.
    const bool mobile = w.speciesIndex < mtCountMobileSpecies();
    if (speciesCount() == 0 || !mobile) {
        tkDisableControls(kRt3dReactionDialog, kSorption, kSecondTable);
    } else {
        tkEnableControl(kRt3dReactionDialog, kSorption);
        sorptionGroup(w, w.sorption != 0);
    }
    tkDisableControl(kRt3dReactionDialog, kCellByCell);
    bindSorption(w);
}

// The package as it now is, from its file or its defaults: every group
// shown afresh.
void showPackage(RtWork& w) {
    mtRtBulkLayer = 1;
    mtRtSorptionLayer = 1;
    // Has to run before showSorption() binds the edits, because it discards the old tables and
    // copies new ones from the package.
    mtiRtChemHandleSorpConst(-1);
    w.bulk = perLayer(mtrtChemical->bulkDensity, w.nk);
    bindBulk(w);
    bulkArrows(w);
    // The flags are read ahead of the groups that depend on them: showSorption() uses the sorption
    // flag and showParameters() the vary-all flag. showSpecies() likewise resets the species index
    // that showSorption() tests.
    takeFlags(w);
    showSpecies(w);
    showSorption(w);
    solverRule(w);
    showParameters(w);
}

// OK and Export: everything the dialog holds goes into the package, the
// parameters and the species.
void storeAll(RtWork& w) {
    RT3DReactionPackage& r = *mtrtChemical;
    // A table that was not made is stored as empty, so no stale constants remain in the package.
    r.sorption1 = mtRtSorptionTablesMade[0] ? mtRtSorption1 : std::vector<std::vector<double>>();
    r.sorption2 = mtRtSorptionTablesMade[1] ? mtRtSorption2 : std::vector<std::vector<double>>();
    std::size_t i = 0;
    // Constants are matched to parameters by position, so w.constants must be in the list's
    // present order. Variable parameters are passed over and keep their stored constant.
    for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next, ++i)
        if (!p->spatiallyVariable && i < w.constants.size()) p->constantValue = w.constants[i];
    r.bulkDensity = w.bulk;
    std::size_t s = 0;
    for (Species* sp = mtSpecies ? mtSpecies->head : nullptr; sp; sp = sp->next, ++s) {
        if (s < w.atol.size()) sp->atol = w.atol[s];
        if (s < w.rtol.size()) sp->rtol = w.rtol[s];
    }
    r.sorption = w.sorption ? 1 : 0;
    r.sorptionType = w.isotherm;
    mtAllParametersVariable = w.allVariable ? 1 : 0;
    // The package now holds the user's data: New and Import ask first.
    r.isDefault = 0;
}

// Can leave mtrtChemical null when no new package can be made, so callers test the pointer before
// going on.
void renewPackage() {
    mtrtFreeChemical();
    mtrtInitializeChemical();
}

bool replaceAsked(const char* question) { return mtiReplaceAsked(mtrtChemical->isDefault != 0, question); }

void doNew(RtWork& w) {
    if (!replaceAsked("This will delete current chemical reaction data")) return;
    renewPackage();
    if (!mtrtChemical) return;
    mtiRtChemHandleVariableParams(true);
    mtRenewParameterList();
    // For types 10 and 11 no default parameters are added; the user supplies them through Define.
    if (!userDefined()) mtAddDefaultParameters(mtRT3DReactionType);
    // The flags are cleared in the package before showPackage() reads them into the working copy.
    mtrtChemical->sorption = 0;
    mtrtChemical->sorptionType = 0;
    mtAllParametersVariable = 0;
    showPackage(w);
    tkRequestRedraw(kRt3dReactionDialog);
}

void doImport(RtWork& w) {
    if (!replaceAsked("This will delete all current chemical reaction data")) return;
    bool chosen = false;
    mtiImportPackage(
        "Enter Chemical Reaction Package File Name", kFileType, renewPackage,
        [](const char* path) { return mtImportRT3DChemical(path, false); }, &chosen);
    // Without a chosen file the working copy still matches the package, and what the user has
    // typed so far is kept.
    if (!chosen || !mtrtChemical) return;
    showPackage(w);
}

void doExport(RtWork& w) {
    std::string directory, name = "untitled.rct";
    if (!ouGetSaveFileName("Enter the filename:", directory, name, kFileType)) return;
    // The exporter receives just a path, so the typed values have to be in the package before it
    // runs. Cancelling the file dialog returns earlier and leaves the package as it was.
    storeAll(w);
    // Rebuilds the tables from the package that was just stored. The old cells are gone
    // afterwards, hence the new binding on the next line.
    mtiRtChemHandleSorpConst(-1);
    bindSorption(w);
    mtExportRT3DChemical((directory + name).c_str());
}

void doVaryAll(RtWork& w) {
    std::int8_t on = 0;
    tkGetCheck(kRt3dReactionDialog, kVaryAll, &on);
    w.allVariable = on ? 1 : 0;
    // Marks the parameters in the live list immediately, without waiting for OK.
    for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next)
        p->spatiallyVariable = w.allVariable;
    // Gives the parameters and the cells zeroed storage when the box is set, or frees it when
    // cleared. Values entered earlier are lost either way.
    mtiRtChemHandleVariableParams(w.allVariable != 0);
    w.variableCount = w.allVariable ? (mtParameters ? mtParameters->count : 0) : 0;
    constantOrVariable(w, w.allVariable != 0);
}

void doDefineParameters(RtWork& w) {
    // The constants typed for the parameters that stay are kept: the list
    // changes order under them.
    std::map<const ReactionParameter*, double> kept;
    // The constants are collected before the Define dialog opens, while positions in the list
    // still agree with those in w.constants.
    std::size_t i = 0;
    for (const ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next, ++i)
        if (i < w.constants.size()) kept[p] = w.constants[i];
    tkSetWindowTitle(kSpeciesDialog, "Define Parameters", 7);
    tkSetLabel(kSpeciesDialog, kSpeciesBox, "Spatially var.");
    if (!mtiDefineParametersDialog()) return;
    showParameters(w, &kept);
}

void doVariable(RtWork& w) {
    ReactionParameter* p = parameterAt(w.parameterIndex);
    if (!p) return;
    // Layer records are made when their number differs from the grid's layers. Records of the
    // right size are left alone, so earlier entries survive reopening the array editor.
    if (p->layers.size() != static_cast<std::size_t>(w.nk) && !mtInitializeArrayControl(&p->layers, w.nk, kRealArray))
        return;
    if (mfLayerArrayDialog(36, "Reaction Parameters Array", nullptr, 1, p->id)) tkSetText(kRt3dReactionDialog, 2, "Close");
}

void doSpecies(RtWork& w) {
    tkGetSelection(kRt3dReactionDialog, kSpecies, &w.speciesIndex);
    const bool mobile = w.speciesIndex < mtCountMobileSpecies();
    if (!mobile) {
        tkDisableControls(kRt3dReactionDialog, kSorption, kSecondTable);
    } else {
        tkEnableControl(kRt3dReactionDialog, kSorption);
        // With sorption unticked the check box alone is enabled, and the rest of the group stays
        // as the box left it.
        if (w.sorption) {
            sorptionGroup(w, true);
            bindSorption(w);
        }
    }
    tkDisableControl(kRt3dReactionDialog, kCellByCell);
    if (mtrtChemical->solverOn && speciesCount() > 0) {
        tkEnableControls(kRt3dReactionDialog, kAtolLabel, kRtol);
        bindTolerances(w);
    } else {
        tkDisableControls(kRt3dReactionDialog, kAtolLabel, kRtol);
    }
}

void moveLayer(RtWork& w, std::int32_t* layer, int step, bool bulk) {
    const int to = *layer + step;
    // A step past either end does nothing: from layer 3 of 3, a step of 1 gives 4 and is refused.
    if (to < 1 || to > w.nk) return;
    *layer = to;
    if (bulk) {
        // Binding also records the layer as shown, so the event loop does not take the arrow's
        // change for a typed number and bind a second time.
        bindBulk(w);
        bulkArrows(w);
        tkSetLong(kRt3dReactionDialog, kBulkLayer, *layer);
    } else {
        bindSorption(w);
        tkSetLong(kRt3dReactionDialog, kSorptionLayer, *layer);
        sorptionArrows(w);
    }
}

std::unique_ptr<RtWork> open() {
    // The working copy lives on the heap because controls keep addresses inside it; returning the
    // pointer does not move the object.
    auto w = std::make_unique<RtWork>();
    w->nk = layerCount();
    // The layer number may come from an earlier opening on a grid with more layers.
    if (mtRtBulkLayer < 1 || mtRtBulkLayer > w->nk) mtRtBulkLayer = 1;
    if (mtRtSorptionLayer < 1 || mtRtSorptionLayer > w->nk) mtRtSorptionLayer = 1;
    takeFlags(*w);
    bulkArrows(*w);
    tkSetControlEnabled(kRt3dReactionDialog, kSorptionPrevious, mtRtSorptionLayer > 1);
    // Builds the sorption tables from the package, which has to happen before showSorption() binds
    // edits to their cells.
    mtiRtChemInitDialog();
    w->bulk = perLayer(mtrtChemical->bulkDensity, w->nk);
    bindBulk(*w);
    showSpecies(*w);
    showSorption(*w);
    solverRule(*w);
    showParameters(*w);
    return w;
}

}  // namespace

// Mode 1 frees both tables. Mode 0 makes just the missing ones, filled with zeros, and keeps the
// others. Any other mode, such as the -1 used here, frees both and rebuilds them from the package.
// False means memory ran out and neither table exists.
bool mtiRtChemHandleSorpConst(int mode) {
    if (mode == 1) {
        for (auto* t : {&mtRtSorption1, &mtRtSorption2}) t->clear();
        mtRtSorptionTablesMade[0] = mtRtSorptionTablesMade[1] = false;
        return true;
    }
    const std::size_t rows = static_cast<std::size_t>(layerCount());
    const std::size_t length = static_cast<std::size_t>(mtCountMobileSpecies());
    try {
        if (mode != 0) mtiRtChemHandleSorpConst(1);
        std::vector<std::vector<double>>* tables[2] = {&mtRtSorption1, &mtRtSorption2};
        const std::vector<std::vector<double>>* from[2] = {nullptr, nullptr};
        if (mode != 0 && mtrtChemical) from[0] = &mtrtChemical->sorption1, from[1] = &mtrtChemical->sorption2;
        for (int t = 0; t < 2; ++t) {
            if (mtRtSorptionTablesMade[t]) continue;
            // Sized for the present grid and mobile species, then filled where the package's table
            // overlaps. A stored table of 2 layers by 3 species going into 4 by 2 fills the first
            // 2 layers for 2 species and leaves zeros elsewhere.
            tables[t]->assign(rows, std::vector<double>(length, 0.0));
            if (from[t])
                for (std::size_t k = 0; k < rows && k < from[t]->size(); ++k)
                    for (std::size_t s = 0; s < length && s < (*from[t])[k].size(); ++s)
                        (*tables[t])[k][s] = (*from[t])[k][s];
            mtRtSorptionTablesMade[t] = true;
        }
    } catch (const std::bad_alloc&) {
        // Drops whatever was built, so a failure never leaves one table made and the other
        // missing.
        mtiRtChemHandleSorpConst(1);
        gnOutOfMemory("mtiRtChemHandleSorpConst");
        return false;
    }
    return true;
}

// Follows the sorption flag held in the package. When it is off, the package's stored constants
// are dropped, while the dialog's own tables stay, so the edits bound to them remain valid.
void mtiRtChemUpdateSorpConst() {
    if (!mtrtChemical) return;
    if (mtrtChemical->sorption) {
        mtiRtChemHandleSorpConst(0);
    } else {
        mtrtChemical->sorption1.clear();
        mtrtChemical->sorption2.clear();
    }
}

void mtiRtChemHandleVariableParams(bool on) {
    if (!mtParameters) return;
    const bool marked = userDefined();
    const int nk = layerCount();
    for (ReactionParameter* p = mtParameters->head; p; p = p->next) {
        // Off frees every parameter's records: a parameter unmarked since has
        // no use for them either.
        for (ArrayControl& a : p->layers) mfFreeArrayValues(&a);
        p->layers.clear();
        // For types 10 and 11 just the marked parameters get layer records; for other types
        // turning this on gives records to the whole list.
        if (on && (!marked || p->spatiallyVariable) && !mtInitializeArrayControl(&p->layers, nk, kRealArray)) return;
    }
    int ni = 0, nj = 0, nz = 0;
    if (!gd3DGrid.cells) return;
    gdGet3DGridDimensions(&ni, &nj, &nz);
    const int cells = ni > 0 && nj > 0 && nz > 0 ? static_cast<int>(static_cast<long long>(ni) * nj * nz) : 0;
    // At least one element, because calloc may return null for a size of zero and that would be
    // reported as running out of memory.
    const std::size_t count = static_cast<std::size_t>(mtParameters->count > 0 ? mtParameters->count : 1);
    for (int c = 0; c < cells; ++c) {
        GridCell* cell = gd3DGrid.cells[c];
        TransportCellData* t = cell && cell->modelData ? cell->modelData->transportValues : nullptr;
        if (!t) continue;
        // The old array goes in both cases, since its length belonged to an earlier parameter
        // list. It comes from calloc and must be released with free.
        std::free(t->reactionParameterValues);
        t->reactionParameterValues = nullptr;
        if (!on) continue;
        // Each cell gets one zeroed value per parameter, constant ones included, so the array's
        // length is the same for every cell.
        t->reactionParameterValues = static_cast<double*>(std::calloc(count, sizeof(double)));
        if (!t->reactionParameterValues) {
            gnOutOfMemory("mtiRtChemHandleVariableParams");
            return;
        }
    }
}

void mtiRtChemInitDialog() {
    tkSetIconBitmap(kRt3dReactionDialog, kBulkPrevious, 98, 0, 0, 0);
    tkSetIconBitmap(kRt3dReactionDialog, kSorptionPrevious, 98, 0, 0, 0);
    tkSetIconBitmap(kRt3dReactionDialog, kBulkNext, 99, 0, 0, 0);
    tkSetIconBitmap(kRt3dReactionDialog, kSorptionNext, 99, 0, 0, 0);
    mtiRtChemHandleSorpConst(-1);
    for (int id : {kFirst, kSecond}) tkSetRealLimits(kRt3dReactionDialog, id, 0.0, kMaximum);
    tkSetRealLimits(kRt3dReactionDialog, kConstant, 0.0, kMaximum);
}

void mtRt3dChemicalReactionPackageDialog() {
    if (!mtrtInitializeChemical() || !mtrtChemical) return;
    std::unique_ptr<RtWork> work;
    try {
        // A failure while opening frees the tables and closes the window, so the event loop never
        // runs on half-filled copies.
        work = open();
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtRt3dChemicalReactionPackageDialog");
        mtiRtChemHandleSorpConst(1);
        tkCloseWindow(kRt3dReactionDialog);
        return;
    }
    RtWork& w = *work;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kRt3dReactionDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) continue;
        // New and Import replace the package and may end without one. There is then nothing to
        // edit or store, and the dialog closes.
        if (!mtrtChemical) break;
        // A layer typed into a layer field shows its values at once.
        if (mtRtBulkLayer != w.shownBulk) {
            bindBulk(w);
            bulkArrows(w);
        }
        if (mtRtSorptionLayer != w.shownSorption) {
            // The range check is made here because bindSorption(), unlike bindBulk(), does not
            // correct the layer itself.
            if (mtRtSorptionLayer < 1 || mtRtSorptionLayer > w.nk) mtRtSorptionLayer = 1;
            bindSorption(w);
            sorptionArrows(w);
        }
        if (code == EV_ENTER) {
            storeAll(w);
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        // A handler that runs out of memory is reported and the dialog stays open, so the user can
        // still press OK or Cancel.
        try {
            switch (code) {
                case kBulkPrevious: moveLayer(w, &mtRtBulkLayer, -1, true); break;
                case kBulkNext: moveLayer(w, &mtRtBulkLayer, 1, true); break;
                case kSorptionPrevious: moveLayer(w, &mtRtSorptionLayer, -1, false); break;
                case kSorptionNext: moveLayer(w, &mtRtSorptionLayer, 1, false); break;
                case kSpecies: doSpecies(w); break;
                case kSorption: {
                    std::int8_t on = 0;
                    tkGetCheck(kRt3dReactionDialog, kSorption, &on);
                    w.sorption = on ? 1 : 0;
                    mtiRtChemUpdateSorpConst();
                    sorptionGroup(w, w.sorption != 0);
                    if (w.sorption) bindSorption(w);
                    tkDisableControl(kRt3dReactionDialog, kCellByCell);
                    break;
                }
                case kLinear:
                case kFreundlich:
                case kLangmuir:
                    // The three buttons have consecutive ids, so the difference is the isotherm
                    // number: 28 gives 0, 29 gives 1 and 30 gives 2.
                    w.isotherm = code - kLinear;
                    mtiRtChemUpdateSorpConst();
                    secondRow(w);
                    if (code != kLinear) bindSorption(w);
                    break;
                case kLayerByLayer:
                case kCellByCell:
                    tkDisableControl(kRt3dReactionDialog, kFirstTable);
                    tkDisableControl(kRt3dReactionDialog, kSecondTable);
                    tkDisableControl(kRt3dReactionDialog, kCellByCell);
                    for (int id : {kSorptionLayer, 37, kFirst}) tkEnableControl(kRt3dReactionDialog, id);
                    // Either button ends in the layer-by-layer state: the selection goes back to
                    // the first choice and the two table buttons stay disabled.
                    tkSetSelection(kRt3dReactionDialog, 31, 0);
                    sorptionArrows(w);
                    secondRow(w);
                    break;
                case kVaryAll: doVaryAll(w); break;
                case kParameters:
                    tkGetSelection(kRt3dReactionDialog, kParameters, &w.parameterIndex);
                    // For user-defined types neighbouring parameters can differ, so a new
                    // selection may swap the number field for the cell-values button. Other types
                    // just move the edit to the new constant.
                    if (userDefined())
                        constantOrVariable(w, selectedVariable(w));
                    else
                        bindConstant(w);
                    break;
                case kVariable: doVariable(w); break;
                case kDefine: doDefineParameters(w); break;
                case kNew: doNew(w); break;
                case kImport: doImport(w); break;
                case kExport: doExport(w); break;
                default: break;
            }
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("mtRt3dChemicalReactionPackageDialog");
        }
    }
    // Reached by OK and Cancel alike. After OK the package already holds its own copies of the
    // tables, so freeing these loses nothing.
    mtiRtChemHandleSorpConst(1);
    tkCloseWindow(kRt3dReactionDialog);
}
