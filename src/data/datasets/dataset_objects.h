// The objects that carry data sets, as the data set files see them: by
// object kind (the code of card 100 and of OBJTYPE), by id for TINs and
// scatter point sets, with their value and flag counts and their lists.
#pragma once

#include <cstdint>
#include <vector>

#include "data/datasets/dataset.h"

struct Tin;
struct ScatterSet;

// One object that receives or gives data sets.
struct FnDataSetObject {
    int kind = dokNone;
    int module = 0;                   // its module code
    DataSetList* scalars = nullptr;
    DataSetList* vectors = nullptr;
    int valueCount = 0;               // ND
    int cellCount = 0;                // NC
    int id = 0;                       // TINs and scatter sets, else 0
    std::uint8_t* dataChanged = nullptr;
    Tin* tin = nullptr;
    ScatterSet* scatter = nullptr;
    bool exists() const { return scalars != nullptr; }
};

// The current object of a kind: the active TIN, the boreholes (their sample
// data sets, once there are some; no vector list), the 2D or 3D mesh or grid
// (when it has values), the active 2D or 3D scatter set. An object of no
// kind (or a kind with no object) comes back without lists.
FnDataSetObject fnDataSetObjectOfKind(int kind);
FnDataSetObject fnDataSetObjectOfTin(Tin* tin);
FnDataSetObject fnDataSetObjectOfScatterSet(ScatterSet* set, int kind);
// Every TIN, or every scatter set of kind 5 or 8, in list order.
std::vector<FnDataSetObject> fnDataSetObjectsOfKind(int kind);
// The current module's object (modules 3, 4, 6, 7, 8, 9, 10, 11).
FnDataSetObject fnDataSetObjectOfModule(int module);

int fnKindOfModule(int module);
int fnModuleOfKind(int kind);
// "tin", "borehole", "mesh2d", ... as OBJTYPE names them; "" for no kind.
const char* fnObjectTypeName(int kind);

// The first scatter set of kind 5 or 8, the one with an id, its id, the
// active one; making a set active.
ScatterSet* fnFirstScatterSet(int kind);
ScatterSet* fnFindScatterSetById(int kind, int id);
int fnScatterSetId(const ScatterSet* set);
ScatterSet* fnActiveScatterSet(int kind);
void fnSetActiveScatterSet(int kind, ScatterSet* set);
Tin* fnFindTinById(int id);
