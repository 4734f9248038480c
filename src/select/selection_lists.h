// The lists of selected TINs, boreholes and solids, and the selected flag of
// scatter sets.
#pragma once

#include <cstdint>

struct Tin;
struct Solid;
struct ScatterSet;
struct BoreholeSelection;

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
extern SelectionList seSelectedBoreholes;  // cells refer to BoreholeSelection records
extern SelectionList seSelectedSolids;

// Not in the list: appended. In it and the flag non-zero: removed. In it and
// the flag 0: left alone. An allocation failure is reported and leaves the
// list as it was.
void seInsertTinIntoSelectedTins(Tin* tin, std::uint8_t flag);
void seInsertBoreholeIntoSelectedBoreholes(SelectionList* list, BoreholeSelection* selection, std::uint8_t flag);
void seInsertSolidIntoSelectedSolids(Solid* solid, std::uint8_t flag);
// Selected flag clear: set. Set and the flag 1: cleared. Otherwise nothing.
void seToggleScatterSetSelection(ScatterSet* set, std::uint8_t flag);
// True when a cell of the list refers to the object.
bool seInSelection(const SelectionList* list, const void* object);
// Empties the list of selected TINs.
void seClearSelectedTins();
// Empties every selection list and clears every selected flag.
void seClearAllSelections(int keepMarkers);
