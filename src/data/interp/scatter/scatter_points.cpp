/*
 * Turns points read into flat arrays into the vertices of a scatter set. A hash table scaled to
 * the points' bounding box picks the indexes to keep, and those indexes, not copied points, are
 * handed on to the step that makes the vertices.
 */
#include "data/interp/scatter/scatter_points.h"

#include <cstdlib>

#include "foundation/hash.h"
#include "data/interp/scatter/scatter.h"
#include "foundation/messages.h"

// The first point of a group of duplicates wins, with its z and id. In 2D, (0,0,5), (3,1,2) and
// (0,0,9) keep indexes 0 and 1, and the z of 9 is dropped. After a false return kept may hold only
// part of the result.
bool scKeepDistinctPoints(const ScPoints& points, bool is3D, std::vector<int>& kept, const char* owner) {
    kept.clear();
    const std::size_t n = points.size();
    if (n == 0) return true;
    double lo[3] = {points.x[0], points.y[0], points.z[0]};
    double hi[3] = {lo[0], lo[1], lo[2]};
    for (std::size_t i = 1; i < n; ++i) {
        const double p[3] = {points.x[i], points.y[i], points.z[i]};
        for (int k = 0; k < 3; ++k) {
            if (p[k] < lo[k]) lo[k] = p[k];
            if (p[k] > hi[k]) hi[k] = p[k];
        }
    }
    // Capped so that the count fits an int.
    const int capacity = n > 1000000000 ? 1000000000 : static_cast<int>(n);
    HashTable* table = utHashTableInit(capacity);
    if (!table) return false;
    // Sized by the table's own capacity, not by the number asked for.
    Mpoint3* values = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(table->capacity)));
    if (!values) {
        utFreeHashTable(table);
        gnOutOfMemory(owner);
        return false;
    }
    bool ok = true;
    kept.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        int found = 0;
        // 2D points all lie on one plane: z plays no part in the comparison.
        const int index = is3D ? utFindOrAddMpoint3(table, &values, points.x[i], points.y[i], points.z[i],
                                                    hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], lo[0], lo[1],
                                                    lo[2], &found)
                               : utFindOrAddMpoint3(table, &values, points.x[i], points.y[i], lo[2], hi[0] - lo[0],
                                                    hi[1] - lo[1], 1.0, lo[0], lo[1], lo[2], &found);
        if (index < 0) {
            ok = false;
            break;
        }
        if (!found) kept.push_back(static_cast<int>(i));
    }
    std::free(values);
    utFreeHashTable(table);
    if (!ok) gnOutOfMemory(owner);
    return ok;
}

// The indexes must lie within points, and ids, when given, must cover them. On failure the
// vertices already made stay in the set.
bool scAddPointsToSet(ScatterSet* set, const ScPoints& points, const std::vector<int>& kept) {
    for (int i : kept) {
        TinVertex* v = nullptr;
        vrNewVertex(&set->vertices, &v);
        if (!v) return false;
        v->x = points.x[i];
        v->y = points.y[i];
        v->z = points.z[i];
        v->labelId = points.ids.empty() ? v->id : points.ids[i];
    }
    return true;
}

void scReportDuplicates(int duplicates) {
    if (duplicates <= 0) return;
    // The formatted text is a temporary that lives until the call returns, so its pointer must not
    // be kept.
    gnMessage(mkInformation, gnFormatText("There were %d duplicate data points found in the file.  Duplicate data "
                                          "points were removed.",
                                          duplicates)
                                 .c_str());
}
