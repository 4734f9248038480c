// Scatter sets from the selected contacts and from the water tables.
#include "data/geology/boreholes/borehole_scatter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <unordered_set>
#include <vector>

#include "data/datasets/dataset.h"
#include "foundation/hash.h"
#include "data/geology/boreholes/borehole.h"
#include "data/interp/scatter/scatter.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "data/common/module_codes.h"

namespace {

// The set's one data set: values by vertex id.
void writeElevations(ScatterSet* set, const char* name, const char* caller) {
    std::vector<float> values;
    try {
        values.assign(static_cast<std::size_t>(set->vertices.count), 0.0f);
    } catch (const std::bad_alloc&) {
        // The points stay in the set without a data set, and the extents are still brought up to
        // date.
        gnOutOfMemory(caller);
        scUpdateScatterSetExtents(set);
        return;
    }
    float maximum = -1e37f, minimum = 1e37f;
    for (const TinVertex* v = set->vertices.first; v; v = v->next) {
        // Vertex ids count from 1, so vertex 1 goes to values[0]. An id outside 1 to count would
        // fall outside the array and is skipped.
        if (v->id < 1 || v->id > set->vertices.count) continue;
        const float z = static_cast<float>(v->z);
        values[static_cast<std::size_t>(v->id - 1)] = z;
        maximum = std::max(maximum, z);
        minimum = std::min(minimum, z);
    }
    fnNewFunctionToScalarList(&set->vertices.scalarDataSets, MODULE_2DSCAT, name, values.data(), set->vertices.count,
                              set->vertices.count, minimum, maximum, nullptr);
    scUpdateScatterSetExtents(set);
}

// A float that can hold the value, or false.
bool fitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= 3.4e38; }

// The elevation is kept twice, as a double in z and as a float in value, so callers check it with
// fitsFloat first. The label carries the id of the hole the point came from. False means that no
// vertex could be made.
bool addPoint(ScatterSet* set, double x, double y, double z, std::int32_t holeId) {
    TinVertex* v = nullptr;
    vrNewVertex(&set->vertices, &v);
    if (!v) return false;
    v->x = x;
    v->y = y;
    v->z = z;
    v->value = static_cast<float>(z);
    v->locked = 0;
    v->labelId = holeId;
    return true;
}

// Asks for the name before making the set, so a cancel leaves no empty set behind. Null stands for
// both a cancel and a set that could not be made, and the callers then simply stop.
ScatterSet* newSet(const char* prompt) {
    char name[80] = "scatter";
    unsigned char cancelled = 0;
    gnInputString(prompt, name, &cancelled);
    if (cancelled) return nullptr;
    ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
    if (!set) return nullptr;
    std::snprintf(set->name, sizeof set->name, "%s", name);
    return set;
}

}  // namespace

// Inserting a hole that is already in seen reports false, and that ends the search. Contacts on
// holes 10, 20 and 10 give true at the third.
bool bhiSeveralContactsOnOneBorehole() {
    std::unordered_set<const Borehole*> seen;
    for (const SelectionCell* cell = seSelectedInterfaces.first; cell; cell = cell->next) {
        const auto* c = static_cast<const BoreholeContact*>(cell->item);
        if (c && !seen.insert(c->borehole).second) return true;
    }
    return false;
}

// Goes through the selection twice, first to check and then to build, so that a bad coordinate
// stops the work before a name is asked for or a set is made.
void bhMakeDataSetFromInterfaces() {
    if (!seSelectedInterfaces.first) {
        gnMessage(mkStop, "You must select some contacts first.");
        return;
    }
    for (const SelectionCell* cell = seSelectedInterfaces.first; cell; cell = cell->next) {
        const auto* c = static_cast<const BoreholeContact*>(cell->item);
        // x and y are kept as doubles and need only be finite. z also has to fit a float: 1e39 is
        // finite but is refused.
        if (c && (!std::isfinite(c->x) || !std::isfinite(c->y) || !fitsFloat(c->z))) {
            gnMessage(mkStop, gnFormatText("A selected contact of \"%s\" has a coordinate that is not a number.",
                                           c->borehole ? c->borehole->name : "")
                                  .c_str());
            return;
        }
    }
    ScatterSet* set = newSet("Scatter Point Set name:");
    if (!set) return;
    // If a vertex cannot be made the loop ends early, and the points made so far still get their
    // data set.
    for (const SelectionCell* cell = seSelectedInterfaces.first; cell; cell = cell->next) {
        const auto* c = static_cast<const BoreholeContact*>(cell->item);
        if (c && !addPoint(set, c->x, c->y, c->z, c->borehole ? c->borehole->id : 0)) break;
    }
    writeElevations(set, "borehole_contacts", "bhMakeDataSetFromInterfaces");
    // Reached only when a set was made; after a refusal or a cancel the selection is kept.
    seClearSelectedInterfaces(1);
}

// Makes one point per water table, at the x and y of the hole's top and with the water elevation
// as z. Holes at the same place give one point between them.
void bhMakeDataSetFromWatertable() {
    if (!boreholeList) {
        gnMessage(mkStop, "No boreholes exist.");
        return;
    }
    int count = 0;
    // The bounds start inside out, so that the first hole with a water table sets all four.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Borehole* b = boreholeList; b; b = b->next) {
        if (!b->hasWaterTable) continue;
        if (!std::isfinite(b->topPoint.x) || !std::isfinite(b->topPoint.y) || !fitsFloat(b->waterTableElevation)) {
            gnMessage(mkStop, gnFormatText("The water table of \"%s\" is not a number.", b->name).c_str());
            return;
        }
        ++count;
        minX = std::min(minX, b->topPoint.x);
        maxX = std::max(maxX, b->topPoint.x);
        minY = std::min(minY, b->topPoint.y);
        maxY = std::max(maxY, b->topPoint.y);
    }
    if (count == 0) {
        gnMessage(mkStop, "No watertable has been defined for any borehole.");
        return;
    }
    ScatterSet* set = newSet("New scatter point set name:");
    if (!set) return;
    HashTable* hash = nullptr;
    std::vector<Mpoint3> stored;
    // A single point cannot have a duplicate, so no table is made and the null hash turns the
    // search off in the loop below.
    if (count > 1) {
        hash = utHashTableInit(count);
        try {
            // Sized by the table's capacity, not by count. The vector has to outlive the search,
            // as values points into it.
            stored.resize(static_cast<std::size_t>(hash ? hash->capacity : 0));
        } catch (const std::bad_alloc&) {
            // Set to null after freeing, so that a failed table and a failed vector both end in
            // the test below.
            utFreeHashTable(hash);
            hash = nullptr;
        }
        if (!hash) {
            // Without the hash there is no way to find the duplicates.
            gnOutOfMemory("bhMakeDataSetFromWatertable");
            writeElevations(set, "watertable_elevation", "bhMakeDataSetFromWatertable");
            return;
        }
    }
    int duplicates = 0;
    Mpoint3* values = stored.data();
    for (const Borehole* b = boreholeList; b; b = b->next) {
        if (!b->hasWaterTable) continue;
        if (hash) {
            int found = 0;
            // Each hole passes the same 1.0 as its third coordinate, so holes are matched by x and
            // y whatever their water elevations are. The ranges and minimums come from the first
            // pass over the same holes.
            const int at = utFindOrAddMpoint3(hash, &values, b->topPoint.x, b->topPoint.y, 1.0, maxX - minX,
                                              maxY - minY, 1.0, minX, minY, 0.0, &found);
            if (at < 0) break;
            // The first hole in list order keeps its point; later ones at that place are only
            // counted, for a single message at the end.
            if (found) {
                ++duplicates;
                continue;
            }
        }
        if (!addPoint(set, b->topPoint.x, b->topPoint.y, b->waterTableElevation, b->id)) break;
    }
    if (hash) utFreeHashTable(hash);
    if (duplicates > 0)
        gnMessage(mkWarning,
                  gnFormatText("%d duplicate watertable location(s) found.  Duplicates will be deleted.", duplicates)
                      .c_str());
    writeElevations(set, "watertable_elevation", "bhMakeDataSetFromWatertable");
}
