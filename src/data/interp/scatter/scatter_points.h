// What the scatter point readers share: points collected in flat arrays,
// their duplicates dropped in one pass, and the set built from the rest.
#pragma once

#include <string>
#include <vector>

#include "foundation/trial_vector.h"

struct ScatterSet;

// Its growth throws std::bad_alloc when memory runs out (and takes part in
// the heap's allocation trials): the readers report it and drop the set.
struct ScPoints {
    UtVector<double> x, y, z;
    UtVector<int> ids;  // the points' own ids; empty when the file gave none
    std::size_t size() const { return x.size(); }
    void add(double px, double py, double pz) {
        x.push_back(px);
        y.push_back(py);
        z.push_back(pz);
    }
};

// The indexes of the points to keep, in order: a point within the tolerance
// of one kept before it is a duplicate. 2D points are compared in x and y
// only. False after the out-of-memory report naming owner.
bool scKeepDistinctPoints(const ScPoints& points, bool is3D, std::vector<int>& kept, const char* owner);

// One vertex per kept point, in order (vertex id 1, 2, ...; labelId the
// point's own id or the vertex id). False when a vertex could not be made.
bool scAddPointsToSet(ScatterSet* set, const ScPoints& points, const std::vector<int>& kept);

// The Information message about dropped duplicates (none for 0).
void scReportDuplicates(int duplicates);
