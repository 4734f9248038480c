// Finding the objects that carry data sets by kind, id and module.
#include "data/datasets/dataset_objects.h"

#include "data/geology/boreholes/borehole.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"

// Translates between module numbers and object kinds, and describes an object that carries data
// sets in one common record with its lists, counts, id and change flag. A request by module
// becomes one by kind, which is passed to the builder for TINs, scatter sets, meshes, grids or
// boreholes. When the object is absent, the builder returns early with just kind and module filled
// in, so callers test the list pointers before using them. The records point into the live objects
// and own nothing.
int fnKindOfModule(int module) {
    switch (module) {
        case 3: return dokTin;
        case 4: return dokBorehole;
        case 6: return dok2DMesh;
        case 7: return dok2DGrid;
        case 8: return dok2DScatter;
        case 9: return dok3DMesh;
        case 10: return dok3DGrid;
        case 11: return dok3DScatter;
        default: return dokNone;
    }
}

// Inverse of fnKindOfModule. An unknown kind gives 0, which that function maps back to dokNone.
int fnModuleOfKind(int kind) {
    switch (kind) {
        case dokTin: return 3;
        case dokBorehole: return 4;
        case dok2DMesh: return 6;
        case dok2DGrid: return 7;
        case dok2DScatter: return 8;
        case dok3DMesh: return 9;
        case dok3DGrid: return 10;
        case dok3DScatter: return 11;
        default: return 0;
    }
}

const char* fnObjectTypeName(int kind) {
    static const char* const names[] = {"", "tin", "borehole", "mesh2d", "grid2d", "scat2d", "mesh3d", "grid3d", "scat3d"};
    // The kind is used directly as the index, so the table must stay in the numerical order of the
    // dok constants. The range test keeps unknown kinds from reading outside it.
    return kind >= 1 && kind <= 8 ? names[kind] : "";
}

// The lists and the change flag are addresses inside the TIN, so the record must not be used after
// the TIN is deleted. The counts are a snapshot and do not follow later edits.
FnDataSetObject fnDataSetObjectOfTin(Tin* tin) {
    FnDataSetObject o;
    o.kind = dokTin;
    o.module = 3;
    if (!tin) return o;
    o.tin = tin;
    o.scalars = &tin->vertices.scalarDataSets;
    o.vectors = &tin->vertices.vectorDataSets;
    // Values and flags are both stored one per vertex, hence the shared count.
    o.valueCount = o.cellCount = tin->vertices.count;
    o.id = tin->id;
    o.dataChanged = &tin->vertices.dataSetsCurrent;
    return o;
}

// The kind has to come from the caller and match the set: it alone decides whether the record says
// 2D or 3D.
FnDataSetObject fnDataSetObjectOfScatterSet(ScatterSet* set, int kind) {
    FnDataSetObject o;
    o.kind = kind;
    o.module = fnModuleOfKind(kind);
    if (!set) return o;
    o.scatter = set;
    o.scalars = &set->vertices.scalarDataSets;
    o.vectors = &set->vertices.vectorDataSets;
    o.valueCount = o.cellCount = set->vertices.count;
    o.id = fnScatterSetId(set);
    o.dataChanged = &set->vertices.dataSetsCurrent;
    return o;
}

namespace {

FnDataSetObject meshObject(int kind) {
    FnDataSetObject o;
    o.kind = kind;
    o.module = fnModuleOfKind(kind);
    NodeList* nodes = fnObjectHooks.meshNodeList ? fnObjectHooks.meshNodeList(o.module) : nullptr;
    ElementList* elements = fnObjectHooks.meshElementList ? fnObjectHooks.meshElementList(o.module) : nullptr;
    // A mesh counts as present only when it has a node in its list. Missing elements are no
    // obstacle; they just leave the flag count at 0.
    if (!nodes || nodes->maxId <= 0 || !nodes->first) return o;
    o.scalars = &nodes->scalarDataSets;
    o.vectors = &nodes->vectorDataSets;
    // Uses the highest node id, because values are indexed by id and gaps in the numbering keep
    // their place.
    o.valueCount = nodes->maxId;
    o.cellCount = elements ? elements->maxId : 0;
    o.dataChanged = &nodes->dataSetsCurrent;
    return o;
}

// The sample data sets of all boreholes, once there is one: the samples
// of every hole laid end to end. Boreholes have no vector data sets.
FnDataSetObject boreholeObject() {
    FnDataSetObject o;
    o.kind = dokBorehole;
    o.module = fnModuleOfKind(dokBorehole);
    // Presence depends on the data sets and not on the holes: boreholes without sample data sets
    // give a record without lists.
    if (!boreholeDataSets.first) return o;
    o.scalars = &boreholeDataSets;
    o.valueCount = o.cellCount = bhCountAllSamplePoints(boreholeList);
    return o;
}

FnDataSetObject gridObject(int kind) {
    FnDataSetObject o;
    o.kind = kind;
    o.module = fnModuleOfKind(kind);
    // Must be a reference. The record keeps addresses of the grid's members, and those of a local
    // copy would dangle after the return.
    GridHeader& grid = kind == dok2DGrid ? gd2DGrid : gd3DGrid;
    int cells = 0, nodes = 0;
    if (kind == dok2DGrid) {
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    } else {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        cells = ni * nj * nk;
        nodes = (ni + 1) * (nj + 1) * (nk + 1);
    }
    // Dimensions alone are not enough; the cell array must exist too before the lists are offered.
    if (cells <= 0 || !grid.cells) return o;
    o.scalars = &grid.scalarDataSets;
    o.vectors = &grid.vectorDataSets;
    o.cellCount = cells;
    // Type 1 stores one value per cell and other types one per node: 2 x 3 x 4 cells mean 24 or 60
    // values, with 24 flags either way.
    o.valueCount = grid.type == 1 ? cells : nodes;
    o.dataChanged = &grid.hasDataSets;
    return o;
}

}  // namespace

// For TINs and scatter sets this describes the active object, so the result changes with the
// selection.
FnDataSetObject fnDataSetObjectOfKind(int kind) {
    switch (kind) {
        case dokTin: return fnDataSetObjectOfTin(tnActiveTin);
        case dokBorehole: return boreholeObject();
        case dok2DMesh:
        case dok3DMesh: return meshObject(kind);
        case dok2DGrid:
        case dok3DGrid: return gridObject(kind);
        case dok2DScatter:
        case dok3DScatter: return fnDataSetObjectOfScatterSet(fnActiveScatterSet(kind), kind);
        // Unknown kinds still get a record, with module 0 and no lists, so callers need no
        // separate error path.
        default: {
            FnDataSetObject o;
            o.kind = kind;
            o.module = fnModuleOfKind(kind);
            return o;
        }
    }
}

// An unknown module comes back as dokNone with module 0, not with the number passed in.
FnDataSetObject fnDataSetObjectOfModule(int module) { return fnDataSetObjectOfKind(fnKindOfModule(module)); }

// Kinds other than the two scatter kinds give null, so loops over the result simply do not run.
ScatterSet* fnFirstScatterSet(int kind) {
    return kind == dok2DScatter ? sc2DScatterSets.first : kind == dok3DScatter ? sc3DScatterSets.first : nullptr;
}

// Accepts null and answers 0, so an id of 0 does not prove that a set exists.
int fnScatterSetId(const ScatterSet* set) {
    return set ? static_cast<int>(set->id) : 0;
}

// Returns the first match in list order. The kind selects the list, so a 2D and a 3D set may share
// an id without being confused.
ScatterSet* fnFindScatterSetById(int kind, int id) {
    for (ScatterSet* s = fnFirstScatterSet(kind); s; s = s->next)
        if (fnScatterSetId(s) == id) return s;
    return nullptr;
}

ScatterSet* fnActiveScatterSet(int kind) {
    // The test must precede the lookup: another kind would map to a module that has no scatter
    // list.
    if (kind != dok2DScatter && kind != dok3DScatter) return nullptr;
    return scListOfModule(fnModuleOfKind(kind))->active;
}

// Other kinds are ignored. The set is not checked against the list, so it must be a member, or
// null to leave none active.
void fnSetActiveScatterSet(int kind, ScatterSet* set) {
    if (kind == dok2DScatter || kind == dok3DScatter) scListOfModule(fnModuleOfKind(kind))->active = set;
}

Tin* fnFindTinById(int id) {
    for (Tin* t = tnFirstTin; t; t = t->next)
        if (t->id == id) return t;
    return nullptr;
}

// Describes every TIN or scatter set in list order, not just the active one. Kinds such as grids
// and meshes give an empty vector, because fnFirstScatterSet returns null for them.
std::vector<FnDataSetObject> fnDataSetObjectsOfKind(int kind) {
    std::vector<FnDataSetObject> objects;
    if (kind == dokTin)
        for (Tin* t = tnFirstTin; t; t = t->next) objects.push_back(fnDataSetObjectOfTin(t));
    else
        for (ScatterSet* s = fnFirstScatterSet(kind); s; s = s->next)
            objects.push_back(fnDataSetObjectOfScatterSet(s, kind));
    return objects;
}
