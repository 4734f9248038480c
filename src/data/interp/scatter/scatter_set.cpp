/*
 * Creates, finds, measures and deletes scatter sets in a list that the caller passes in. A new set
 * is given its defaults and an unused id before it is linked in front and made active. Deletion
 * takes a set out of the list before its memory is released and then moves the active pointer if
 * needed, so that a list with sets still has an active one. The stored centre changes only when
 * its update function is called.
 */
#include <cstring>
#include <new>

#include "platform/types.h"
#include "data/common/selection_hooks.h"
#include "data/datasets/dataset.h"
#include "data/interp/scatter/scatter.h"
#include "foundation/messages.h"
#include "foundation/util.h"
#include "data/common/module_codes.h"

ScatterSetList sc2DScatterSets;
ScatterSetList sc3DScatterSets;
int setCounter = 0;

namespace {

// Colour (palette index) and symbol of a new set by setCounter mod 10.
constexpr int kSetColors[10][2] = {{6, 4},  {9, 5}, {16, 3}, {14, 9}, {12, 7},
                                   {17, 0}, {0, 1}, {7, 8},  {18, 2}, {10, 6}};

// Call it only for a set already out of its list, since the vertex list takes the set's data sets
// with it.
void freeSet(ScatterSet* set) {
    trFreeTriangleList(&set->triangles);
    vrFreeVertexList(&set->vertices);
    delete set;
}

}  // namespace

ScatterSetList* scListOfModule(int module) { return module == MODULE_2DSCAT ? &sc2DScatterSets : &sc3DScatterSets; }

// Pass the set itself as except when it is already in the list, so that its present id does not
// count as a clash.
std::uint32_t scUniqueScatterSetId(const ScatterSetList* list, const ScatterSet* except) {
    std::uint32_t id = static_cast<std::uint32_t>(gnRandomNonZero());
    for (const ScatterSet* s = list->first; s;) {
        if (s != except && s->id == id) {
            id = static_cast<std::uint32_t>(gnRandomNonZero());
            // A new draw must be checked from the start. With ids 5 and 9, a first draw of 9
            // passes 5 and clashes at 9; if the next draw is 5, going on from there would miss the
            // clash.
            s = list->first;
            continue;
        }
        s = s->next;
    }
    return id;
}

ScatterSet* scFindScatterSetById(const ScatterSetList* list, std::uint32_t id) {
    for (ScatterSet* s = list->first; s; s = s->next)
        if (s->id == id) return s;
    return nullptr;
}

ScatterSet* scNewScatteredDataSet(ScatterSetList* list) {
    ScatterSet* set = new (std::nothrow) ScatterSet{};
    if (!set) {
        gnOutOfMemory("scNewScatteredDataSet");
        return nullptr;
    }
    fnInitFunctionList(&set->vertices.scalarDataSets);
    fnInitFunctionList(&set->vertices.vectorDataSets);
    vrInitVertexList(&set->vertices);
    trInitTriangleList(&set->triangles);
    set->tetrahedra.count = 0;
    set->tetrahedra.first = nullptr;
    std::snprintf(set->name, sizeof set->name, "%s", "new data set");
    set->style.display = 1;
    set->style.kind = dsSymbol;
    // The look repeats every ten sets: a counter of 23 picks row 3, colour 14 with symbol 9.
    const int row = setCounter % 10;
    set->style.color = kSetColors[row][0];
    set->style.u.symbol.shape = kSetColors[row][1];
    set->style.u.symbol.size = 6;
    ++setCounter;
    set->selected = 0;
    set->visible = 1;
    set->defaultElevation = 0.0;
    // The set is not linked yet, so it cannot clash with itself and no exception is needed.
    set->id = scUniqueScatterSetId(list, nullptr);
    set->next = list->first;
    list->first = set;
    ++list->count;
    list->active = set;
    return set;
}

bool scGetScatterSetExtents(const ScatterSetList* list, double* xmin, double* ymin, double* zmin, double* xmax,
                            double* ymax, double* zmax) {
    if (!list->active) return false;
    double lo[3] = {1e37, 1e37, 1e37};
    double hi[3] = {-1e37, -1e37, -1e37};
    for (const TinVertex* v = list->active->vertices.first; v; v = v->next) {
        const double p[3] = {v->x, v->y, v->z};
        for (int k = 0; k < 3; ++k) {
            if (p[k] < lo[k]) lo[k] = p[k];
            if (p[k] > hi[k]) hi[k] = p[k];
        }
    }
    double* outLo[3] = {xmin, ymin, zmin};
    double* outHi[3] = {xmax, ymax, zmax};
    for (int k = 0; k < 3; ++k) {
        // The margin is a tenth of each axis's own extent: x from 0 to 50 becomes -5 to 55. An
        // axis on which all points agree gets no margin, so a flat set has a box without
        // thickness.
        const double d = (hi[k] - lo[k]) * 0.1;
        *outLo[k] = lo[k] - d;
        *outHi[k] = hi[k] + d;
    }
    return true;
}

// The centre is the middle of the box, not the mean of the points: x values 0, 1 and 10 give 5.
// Call it again after points move, or the stored centre stays behind.
ScatterSet* scUpdateScatterSetExtents(ScatterSet* set) {
    if (!set) return set;
    if (!set->vertices.first) {
        set->center[0] = set->center[1] = set->center[2] = 0.0;
        return set;
    }
    double lo[3] = {1e37, 1e37, 1e37};
    double hi[3] = {-1e37, -1e37, -1e37};
    for (const TinVertex* v = set->vertices.first; v; v = v->next) {
        const double p[3] = {v->x, v->y, v->z};
        for (int k = 0; k < 3; ++k) {
            if (p[k] < lo[k]) lo[k] = p[k];
            if (p[k] > hi[k]) hi[k] = p[k];
        }
    }
    for (int k = 0; k < 3; ++k) set->center[k] = (lo[k] + hi[k]) / 2.0;
    return set;
}

// A null reference, or one holding null, ends in the same warning as a set from another list. Pass
// a separate pointer variable rather than the list's first, because it is cleared after the
// unlink.
void scDeleteScatteredDataSet(ScatterSetList* list, ScatterSet** set) {
    ScatterSet* target = set ? *set : nullptr;
    ScatterSet* previous = nullptr;
    ScatterSet* s = list->first;
    while (s && s != target) {
        previous = s;
        s = s->next;
    }
    if (!s || !target) {
        tkBeep();
        gnMessage(mkWarning, "Error: attempt to delete a scattered data set that does not exist");
        return;
    }
    daForgetScatterSet(s);
    // The unlink comes before freeSet for the reason given in scDeleteAllScatteredDataSets.
    if (previous)
        previous->next = s->next;
    else
        list->first = s->next;
    freeSet(s);
    *set = nullptr;
    --list->count;
    // Only the address is compared here, as the set is already freed. The front set takes over, or
    // null when none is left; if another set was active, it stays so.
    if (list->active == target) list->active = list->first;
}

void scDeleteSelectedScatteredDataSets(ScatterSetList* list) {
    for (ScatterSet* s = list->first; s;) {
        // Read before the delete, which frees the set and clears s.
        ScatterSet* next = s->next;
        if (s->selected) scDeleteScatteredDataSet(list, &s);
        s = next;
    }
}

ScatterSetList* scDeleteAllScatteredDataSets(ScatterSetList* list) {
    if (list->first) daForgetScatterSet(list->first);
    for (ScatterSet* s = list->first; s;) {
        ScatterSet* next = s->next;
        // Out of the list first: freeing a data set looks through the sets
        // for others sharing its file, and must not meet this one.
        list->first = next;
        freeSet(s);
        s = next;
    }
    list->first = nullptr;
    list->active = nullptr;
    list->count = 0;
    return list;
}
