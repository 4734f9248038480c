/*
 * Hands the records' upkeep calls on to the function pointers in one shared table,
 * daSelectionHooks. The entry is tested at every call and a null one makes the call do nothing, so
 * the table may be filled late or only in part.
 */
#include "data/common/selection_hooks.h"

DaSelectionHooks daSelectionHooks;

void daClearAllSelections(int keepMarkers) {
    if (daSelectionHooks.seClearAllSelections) daSelectionHooks.seClearAllSelections(keepMarkers);
}

void daForgetTin(const Tin* tin) {
    if (daSelectionHooks.seForgetTin) daSelectionHooks.seForgetTin(tin);
}

void daForgetScatterSet(const ScatterSet* set) {
    if (daSelectionHooks.seForgetScatterSet) daSelectionHooks.seForgetScatterSet(set);
}

void daForgetXSection(const XSection* section) {
    if (daSelectionHooks.seForgetXSection) daSelectionHooks.seForgetXSection(section);
}

void daForgetSolid(const Solid* solid) {
    if (daSelectionHooks.seForgetSolid) daSelectionHooks.seForgetSolid(solid);
}

void daForgetBoreholes() {
    if (daSelectionHooks.seForgetBoreholes) daSelectionHooks.seForgetBoreholes();
}

void daComputeTinIconPoints() {
    if (daSelectionHooks.seComputeTinIconPoints) daSelectionHooks.seComputeTinIconPoints();
}
