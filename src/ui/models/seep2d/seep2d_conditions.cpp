// The SEEP2D model record's start values and the commands of the SEEP2D menu
// that assign and delete the conditions.
#include <cstdio>
#include <cstring>
#include <new>

#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "ui/models/seep2d/seep2d.h"
#include "data/models/seep2d/seep2d_datasets.h"
#include "ui/models/seep2d/seep2d_display.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"

namespace {

// Dialog 256 gives the selected nodes a head, exit face or flow rate condition. Flux conditions
// take their rate from a plain number prompt instead and are kept as strings of nodes.
constexpr int kNodeBCDialog = 256;
// Dialog 256's controls.
constexpr int kHeadEdit = 3, kMagnitudeEdit = 4, kHeadLabel = 5, kMagnitudeLabel = 6;
// The three buttons must stay consecutive and in the order of the condition kinds, because the
// dialog turns a button into a kind by subtracting kHeadButton: 11 - 9 = 2 is spFlowRate.
constexpr int kKindGroup = 8, kHeadButton = 9, kExitFaceButton = 10, kFlowRateButton = 11;

// Kept from one Flux BC to the next.
double spiFluxRate = 0.0;

// An exit face takes no typed value, so it leaves both edits and their labels disabled.
void spiEnableByKind(int kind) {
    const bool head = kind == spHead;
    const bool rate = kind == spFlowRate || kind == spFlux;
    tkSetControlEnabled(kNodeBCDialog, kHeadEdit, head);
    tkSetControlEnabled(kNodeBCDialog, kHeadLabel, head);
    tkSetControlEnabled(kNodeBCDialog, kMagnitudeEdit, rate);
    tkSetControlEnabled(kNodeBCDialog, kMagnitudeLabel, rate);
}

// Every selected node, then every node of every selected string.
template <typename Visit>
bool spiForEachSelectedNode(Visit visit) {
    // visit returns false to end the walk early. A node that is both selected and on a selected
    // string is visited twice, so visit must bear a repeat.
    for (SelectionCell* c = seSelected2DNodes.first; c; c = c->next)
        if (!visit(static_cast<MeshNode*>(c->item))) return false;
    for (NodeString* s = seSelectedNodeStrings; s; s = s->next)
        for (SelectionCell* c = s->first; c; c = c->next)
            if (!visit(static_cast<MeshNode*>(c->item))) return false;
    return true;
}

bool spiHasSelection() { return seSelected2DNodes.first || seSelectedNodeStrings; }

}  // namespace

// The title is a copy, cut to fit SP_NAME_SIZE. A later change to the settings reaches the model
// only when this runs again.
void spTakeTitleFromSettings() {
    std::snprintf(seep2dModel.title, SP_NAME_SIZE, "%s", spDisplay.problemTitle);
}

// Writes plain start values and frees nothing. The title comes from spDisplay, so the display
// settings have to be read first for their title to show up here.
void spInitializeModel() {
    Seep2DModel& m = seep2dModel;
    spTakeTitleFromSettings();
    m.axisymmetric = 0;
    m.unconfined = 0;
    m.modelType = 0;
    m.computeFlowLines = 1;
    m.datum = 0.0;
    m.unitWeight = 62.4;
    std::snprintf(m.inputFile, SP_NAME_SIZE, "%s", "seep2d.s2d");
    std::snprintf(m.outputFile, SP_NAME_SIZE, "%s", "seep2d.out");
    std::snprintf(m.outputGeometryFile, SP_NAME_SIZE, "%s", "seep2d.geo");
    std::snprintf(m.solutionFile, SP_NAME_SIZE, "%s", "seep2d.sol");
    std::snprintf(m.superFilePath, SP_NAME_SIZE, "%s", "seep2d.sps");
    m.directory[0] = '\0';
    m.totalFlowrate = 0.0;
    m.baseMaterial = nullptr;
}

// Returns true when nothing was assigned because of an empty selection or Cancel, and false once
// the nodes carry the condition.
bool spAssignSeep2DNodeBC() {
    if (!spiHasSelection()) {
        gnMessage(mkInformation, "you must select some boundary nodes first");
        return true;
    }
    // The dialog opens on the first conditioned node's kind and value.
    Seep2DNodeBC shown{spHead, 0.0};
    // Returning true passes over nodes without a condition. Single nodes come before strings, so a
    // selected node's condition wins over one on a string.
    spiForEachSelectedNode([&](MeshNode* n) {
        if (!n->seep2dBC) return true;
        shown = *n->seep2dBC;
        return false;
    });
    // The dialog works on these copies, so no node changes before OK.
    std::int32_t kind = shown.kind;
    double value = shown.value;
    // A flux kind has no button of its own: the group shows none.
    std::int32_t groupIndex = kind >= spHead && kind <= spFlowRate ? kind : -1;
    tkBindSelection(kNodeBCDialog, kKindGroup, &groupIndex);
    tkBindReal(kNodeBCDialog, kHeadEdit, &value, 2);
    tkBindReal(kNodeBCDialog, kMagnitudeEdit, &value, 2);
    spiEnableByKind(kind);
    // An exit face can be chosen only while the model is unconfined.
    tkSetControlEnabled(kNodeBCDialog, kExitFaceButton, seep2dModel.unconfined != 0);
    const bool ok = tkRunDialog(kNodeBCDialog, [&](int code) {
        if (code >= kHeadButton && code <= kFlowRateButton) {
            kind = code - kHeadButton;
            spiEnableByKind(kind);
        } else if (code == kHeadEdit || code == kMagnitudeEdit) {
            // The two edits show one value.
            double typed = value;
            // Text that does not read as a number leaves value as it was, and the other edit is
            // then set to that last good value.
            if (tkGetReal(kNodeBCDialog, code, &typed)) value = typed;
            tkSetReal(kNodeBCDialog, code == kHeadEdit ? kMagnitudeEdit : kHeadEdit, value, 2);
        }
    });
    if (!ok) {
        tkRestoreBoundValues(kNodeBCDialog);
        tkCloseWindow(kNodeBCDialog);
        return true;
    }
    // Both edits hold the value; the one the kind enables is the one typed in.
    double typed = value;
    // The edit has to be read before the window closes. A flux kind for which no button was
    // pressed stays a flux and takes the magnitude edit.
    if (tkGetReal(kNodeBCDialog, kind == spHead ? kHeadEdit : kMagnitudeEdit, &typed)) value = typed;
    tkCloseWindow(kNodeBCDialog);
    bool failed = false;
    spiForEachSelectedNode([&](MeshNode* n) {
        if (spSetNodeBC(n, kind, value)) return true;
        failed = true;
        return false;
    });
    if (failed) {
        gnOutOfMemory("spAssignSeep2DNodeBC");
        return true;
    }
    seClearAllSelections(1);
    return false;
}

// Turns each selected node string into a flux string of the model and gives its nodes the flux
// kind with one common rate.
bool spCreateSeep2DFluxBC() {
    if (!seSelectedNodeStrings) {
        gnMessage(mkInformation, "You must enter some node strings first.");
        return true;
    }
    double rate = spiFluxRate;
    if (!gnInputReal(&rate, 3, 0.0, 1e37, "Enter the flux rate", "Seep 2D Flux BC")) return true;
    // Stored only after the prompt is accepted, so a cancelled one keeps the earlier rate for next
    // time.
    spiFluxRate = rate;
    for (NodeString* s = seSelectedNodeStrings; s; s = s->next) {
        FluxString* flux = new (std::nothrow) FluxString{nullptr, nullptr};
        if (!flux) {
            gnOutOfMemory("spCreateSeep2DFluxBC");
            return false;
        }
        bool failed = false;
        for (SelectionCell* c = s->first; c && !failed; c = c->next) {
            MeshNode* node = static_cast<MeshNode*>(c->item);
            // Each item goes in front, so nodes A, B, C are stored as C, B, A. Neighbours stay
            // neighbours, which is what the drawing of the segments relies on.
            FluxStringItem* item = new (std::nothrow) FluxStringItem{flux->first, node};
            // The item is tested first, so a node is not given the condition when there is no item
            // to hold it.
            if (!item || !spSetNodeBC(node, spFlux, rate)) {
                delete item;
                failed = true;
                break;
            }
            flux->first = item;
        }
        if (failed) {
            // Frees the items already linked; the one that failed was not linked yet and is
            // deleted in the loop.
            spFreeFluxString(flux);
            gnOutOfMemory("spCreateSeep2DFluxBC");
            return false;
        }
        // The string joins the model only when complete, so the model's list does not hold a
        // half-built one.
        flux->next = seep2dModel.fluxStrings;
        seep2dModel.fluxStrings = flux;
    }
    seClearSelectedNodeStrings(1);
    return false;
}

// With a selection only its nodes lose their conditions, without a question. With none, the user
// is asked about deleting them all.
bool spDeleteSeep2DBC() {
    if (spiHasSelection()) {
        spiForEachSelectedNode([](MeshNode* n) {
            spFreeNodeBC(n);
            return true;
        });
        seClearAllSelections(0);
        return false;
    }
    // Starts as no, so only an explicit yes deletes everything.
    unsigned char ok = 0;
    gnInquiry(mkInquiry, "Delete all Seep 2D Boundary Conditions?", &ok);
    if (!ok) return true;
    spDeleteAllSeep2DBCs();
    return false;
}

void spConnect() {
    spInitializeModel();
    fnInitFunctionList(&seep2dModel.flowrateDataSets);
    fnInitFunctionList(&seep2dModel.flowDataSets);
}
