/*
 * Walks the global list of stress periods once and checks that each period's transport records
 * name the same cell and type pairs, in the same order, as period 1. It stops at the first
 * difference and names the period; with no periods it succeeds.
 */
#include "support/point_sources_check.h"

#include <set>
#include <utility>
#include <vector>

#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"

namespace zuvtest {

::testing::AssertionResult pointSourcesKeepTheirPairs() {
    using Pair = std::pair<const GridCell*, int>;
    std::vector<Pair> first;
    int number = 1;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next, ++number) {
        std::vector<Pair> pairs;
        std::set<Pair> seen;
        for (const PointSourceSinkCell* e = p->transportPoints; e; e = e->next) {
            if (!e->concentrations)
                return ::testing::AssertionFailure() << "period " << number << " has a record without concentrations";
            // The type belongs to the key, so one cell may appear several times under different
            // types.
            if (!seen.insert({e->cell, e->type}).second)
                return ::testing::AssertionFailure() << "period " << number << " holds a pair twice";
            pairs.emplace_back(e->cell, e->type);
        }
        if (number == 1)
            first = pairs;
        else if (pairs != first)
            return ::testing::AssertionFailure() << "period " << number << " holds other pairs than period 1";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zuvtest
