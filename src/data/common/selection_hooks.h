// What the records' upkeep needs of the selections and their marks, which
// belong to the interfaces (ui/select): a record that is freed leaves every
// selection, a change that makes the old picks meaningless ends them, and
// TINs read anew get their icons placed. The selection
// code fills daSelectionHooks when the shell connects the subsystems (and
// the test programs' start-up, as the program's). Without the interfaces
// nothing can have been selected, so an empty row has nothing to do.
#pragma once

struct Tin;
struct ScatterSet;
struct XSection;
struct Solid;

struct DaSelectionHooks {
    void (*seClearAllSelections)(int keepMarkers) = nullptr;
    void (*seForgetTin)(const Tin* tin) = nullptr;
    void (*seForgetScatterSet)(const ScatterSet* set) = nullptr;
    void (*seForgetXSection)(const XSection* section) = nullptr;
    void (*seForgetSolid)(const Solid* solid) = nullptr;
    // Every hole is about to be freed: the hole, contact and region
    // selections are emptied.
    void (*seForgetBoreholes)() = nullptr;
    void (*seComputeTinIconPoints)() = nullptr;
};
extern DaSelectionHooks daSelectionHooks;

// The rows above, called when filled.
void daClearAllSelections(int keepMarkers);
void daForgetTin(const Tin* tin);
void daForgetScatterSet(const ScatterSet* set);
void daForgetXSection(const XSection* section);
void daForgetSolid(const Solid* solid);
void daForgetBoreholes();
void daComputeTinIconPoints();
