// The lists of selected TINs, boreholes and solids, and the selected flag of
// scatter sets.
#pragma once

#include <cstdint>

struct Tin;
struct Solid;
struct ScatterSet;
struct BoreholeContact;

// One cell of a selection list: the object and the next cell.
struct SelectionCell {
    void* object;
    SelectionCell* next;
};

struct SelectionList {
    SelectionCell* first;
    SelectionCell* last;
};

extern SelectionList seSelectedTins;
// The borehole selections refer to contacts: a hole by its top contact, a
// region by the contact above it.
extern SelectionList seSelectedBoreholes;
extern SelectionList seSelectedInterfaces;
extern SelectionList seSelectedBhRegions;
extern SelectionList seSelectedSolids;

// Not in the list: appended. In it and the flag non-zero: removed. In it and
// the flag 0: left alone. An allocation failure is reported and leaves the
// list as it was.
void seInsertTinIntoSelectedTins(Tin* tin, std::uint8_t flag);
void seInsertBoreholeIntoSelectedBoreholes(SelectionList* list, BoreholeContact* top, std::uint8_t flag);
void seInsertSolidIntoSelectedSolids(Solid* solid, std::uint8_t flag);
// Selected flag clear: set. Set and the flag 1: cleared. Otherwise nothing.
void seToggleScatterSetSelection(ScatterSet* set, std::uint8_t flag);
// True when a cell of the list refers to the object.
bool seInSelection(const SelectionList* list, const void* object);
// Empties the list of selected TINs.
void seClearSelectedTins();
// Empties every selection list and clears every selected flag.
void seClearAllSelections(int keepMarkers);
// Empty one borehole selection (no markers are drawn for them yet).
void seClearSelectedBoreholes(SelectionList* list, int keepMarkers);
void seClearSelectedInterfaces(int keepMarkers);
void seClearSelectedBhRegions(int keepMarkers);
