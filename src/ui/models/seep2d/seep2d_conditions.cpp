// The SEEP2D model record, the node conditions and flux strings, and the
// commands of the SEEP2D menu that assign and delete them.
#include <cstdio>
#include <cstring>
#include <new>

#include "data/datasets/material.h"
#include "work/display/contour/contour.h"
#include "ui/files/new_project.h"
#include "data/mesh/mesh.h"
#include "ui/models/seep2d/seep2d.h"
#include "data/models/seep2d/seep2d_datasets.h"
#include "ui/models/seep2d/seep2d_display.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"

Seep2DModel seep2dModel;

namespace {

constexpr int kNodeBCDialog = 256;
// Dialog 256's controls.
constexpr int kHeadEdit = 3, kMagnitudeEdit = 4, kHeadLabel = 5, kMagnitudeLabel = 6;
constexpr int kKindGroup = 8, kHeadButton = 9, kExitFaceButton = 10, kFlowRateButton = 11;

// Kept from one Flux BC to the next.
double spiFluxRate = 0.0;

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
    for (SelectionCell* c = seSelected2DNodes.first; c; c = c->next)
        if (!visit(static_cast<MeshNode*>(c->item))) return false;
    for (NodeString* s = seSelectedNodeStrings; s; s = s->next)
        for (SelectionCell* c = s->first; c; c = c->next)
            if (!visit(static_cast<MeshNode*>(c->item))) return false;
    return true;
}

bool spiHasSelection() { return seSelected2DNodes.first || seSelectedNodeStrings; }

}  // namespace

void spSetName(char (&field)[SP_NAME_SIZE], const char* text, const char* what) {
    const std::size_t length = std::strlen(text);
    if (length >= SP_NAME_SIZE) {
        gnMessage(mkWarning, gnFormatText("The %s is longer than %d characters and was cut.", what, SP_NAME_SIZE - 1)
                                 .c_str());
    }
    std::snprintf(field, SP_NAME_SIZE, "%s", text);
}

void spTakeTitleFromSettings() {
    std::snprintf(seep2dModel.title, SP_NAME_SIZE, "%s", spDisplay.problemTitle);
}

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

Material* spBaseMaterial() {
    Seep2DModel& m = seep2dModel;
    if (!mlMaterialList) return nullptr;
    for (Material* x = mlMaterialList->first; x; x = x->next)
        if (x == m.baseMaterial) return x;
    m.baseMaterial = mlDefaultListMaterial;
    return m.baseMaterial;
}

bool spSetNodeBC(MeshNode* node, int kind, double value) {
    if (!node->seep2dBC) {
        node->seep2dBC = new (std::nothrow) Seep2DNodeBC{};
        if (!node->seep2dBC) return false;
    }
    node->seep2dBC->kind = kind;
    node->seep2dBC->value = value;
    return true;
}

void spFreeNodeBC(MeshNode* node) {
    delete node->seep2dBC;
    node->seep2dBC = nullptr;
}

void spFreeFluxString(FluxString* string) {
    if (!string) return;
    for (FluxStringItem* i = string->first; i;) {
        FluxStringItem* next = i->next;
        delete i;
        i = next;
    }
    delete string;
}

int spiCountFluxSegments() {
    int count = 0;
    for (const FluxString* s = seep2dModel.fluxStrings; s; s = s->next)
        for (const FluxStringItem* i = s->first; i && i->next; i = i->next) {
            const Seep2DNodeBC* a = i->node->seep2dBC;
            const Seep2DNodeBC* b = i->next->node->seep2dBC;
            if (a && b && a->kind == spFlux && b->kind == spFlux) ++count;
        }
    return count;
}

void spForgetSeep2DNode(MeshNode* node) {
    spFreeNodeBC(node);
    FluxString** link = &seep2dModel.fluxStrings;
    while (*link) {
        FluxString* s = *link;
        int left = 0;
        for (FluxStringItem** item = &s->first; *item;) {
            if ((*item)->node == node) {
                FluxStringItem* gone = *item;
                *item = gone->next;
                delete gone;
            } else {
                ++left;
                item = &(*item)->next;
            }
        }
        if (left < 2) {
            *link = s->next;
            spFreeFluxString(s);
        } else {
            link = &s->next;
        }
    }
}

void spDeleteAllSeep2DBCs() {
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) spFreeNodeBC(n);
    while (FluxString* s = seep2dModel.fluxStrings) {
        seep2dModel.fluxStrings = s->next;
        spFreeFluxString(s);
    }
}

void spDeleteSeep2DData() {
    Seep2DModel& m = seep2dModel;
    spDeleteAllSeep2DBCs();
    daDelete2DMesh();
    cnInvalidateTinContours();
    me2DMesh.nodes.maxId = 0;
    me2DMesh.elements.maxId = 0;
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    m.title[0] = '\0';
    std::snprintf(m.outputGeometryFile, SP_NAME_SIZE, "%s", "seep2d.geo");
    std::snprintf(m.solutionFile, SP_NAME_SIZE, "%s", "seep2d.sol");
    spDeleteSolutionDataSets();
    m.totalFlowrate = 0.0;
}

bool spAssignSeep2DNodeBC() {
    if (!spiHasSelection()) {
        gnMessage(mkInformation, "you must select some boundary nodes first");
        return true;
    }
    // The dialog opens on the first conditioned node's kind and value.
    Seep2DNodeBC shown{spHead, 0.0};
    spiForEachSelectedNode([&](MeshNode* n) {
        if (!n->seep2dBC) return true;
        shown = *n->seep2dBC;
        return false;
    });
    std::int32_t kind = shown.kind;
    double value = shown.value;
    // A flux kind has no button of its own: the group shows none.
    std::int32_t groupIndex = kind >= spHead && kind <= spFlowRate ? kind : -1;
    tkBindSelection(kNodeBCDialog, kKindGroup, &groupIndex);
    tkBindReal(kNodeBCDialog, kHeadEdit, &value, 2);
    tkBindReal(kNodeBCDialog, kMagnitudeEdit, &value, 2);
    spiEnableByKind(kind);
    tkSetControlEnabled(kNodeBCDialog, kExitFaceButton, seep2dModel.unconfined != 0);
    const bool ok = tkRunDialog(kNodeBCDialog, [&](int code) {
        if (code >= kHeadButton && code <= kFlowRateButton) {
            kind = code - kHeadButton;
            spiEnableByKind(kind);
        } else if (code == kHeadEdit || code == kMagnitudeEdit) {
            // The two edits show one value.
            double typed = value;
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

bool spCreateSeep2DFluxBC() {
    if (!seSelectedNodeStrings) {
        gnMessage(mkInformation, "You must enter some node strings first.");
        return true;
    }
    double rate = spiFluxRate;
    if (!gnInputReal(&rate, 3, 0.0, 1e37, "Enter the flux rate", "Seep 2D Flux BC")) return true;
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
            FluxStringItem* item = new (std::nothrow) FluxStringItem{flux->first, node};
            if (!item || !spSetNodeBC(node, spFlux, rate)) {
                delete item;
                failed = true;
                break;
            }
            flux->first = item;
        }
        if (failed) {
            spFreeFluxString(flux);
            gnOutOfMemory("spCreateSeep2DFluxBC");
            return false;
        }
        flux->next = seep2dModel.fluxStrings;
        seep2dModel.fluxStrings = flux;
    }
    seClearSelectedNodeStrings(1);
    return false;
}

bool spDeleteSeep2DBC() {
    if (spiHasSelection()) {
        spiForEachSelectedNode([](MeshNode* n) {
            spFreeNodeBC(n);
            return true;
        });
        seClearAllSelections(0);
        return false;
    }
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
