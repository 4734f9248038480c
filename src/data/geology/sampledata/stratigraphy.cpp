// The two builders of a hole's contacts from its classified samples.
#include "data/geology/sampledata/stratigraphy.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/datasets/material.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/sampledata/range_sets.h"
#include "data/geology/sampledata/soil_polygons.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Rebuilds a hole's contact chain from the classes of its filtered samples. Both builders first
// turn each sample into a material id, through bhiClassifyByRangeSet or through the soil polygons,
// and then hand the ids to rebuildContacts with a function that gives the elevation of a change.
// All classes are computed before the old chain is freed, so a failure up to that point leaves the
// hole as it was. Holes without samples are left alone and count as success.
int defaultMaterialId() { return mlDefaultListMaterial ? mlDefaultListMaterial->id : 0; }

// Replaces the hole's chain by top, one contact per class change and
// bottom. zAt(i) gives the elevation of the change between samples i-1, i.
template <typename ZAt>
int rebuildContacts(Borehole* b, const std::vector<int>& classes, ZAt zAt) {
    // classes must not be empty, since classes[0] is read for both the top and the bottom. The old
    // chain goes first, so a failure below leaves the hole with a partial new one.
    bhFreeContactList(&b->contacts);
    BoreholeContact* last = nullptr;
    // Appends at the tail and links both ways; the first contact becomes the head of the hole's
    // chain.
    auto add = [&](int cls, double x, double y, double z) {
        BoreholeContact* c = nullptr;
        if (!bhNewInterface(&c, b)) return false;
        std::uint8_t created = 0;
        c->x = x;
        c->y = y;
        c->z = z;
        c->material = mlGetMaterialById(cls, &created);
        c->prev = last;
        (last ? last->next : b->contacts) = c;
        last = c;
        return true;
    };
    const Mpoint3 top = b->topPoint, bottom = b->bottomPoint;
    if (!add(classes[0], top.x, top.y, top.z)) return 0;
    int current = classes[0];
    // Classes 3, 3, 5, 5, 3 give four contacts: the top with 3, zAt(2) with 5, zAt(4) with 3, and
    // the bottom with 3. Inner contacts take the top's x and y.
    for (std::size_t i = 1; i < classes.size(); ++i) {
        if (classes[i] == current) continue;
        if (!add(classes[i], top.x, top.y, zAt(static_cast<int>(i)))) return 0;
        current = classes[i];
    }
    // The bottom contact closes no interval; it keeps the top's class.
    if (!add(classes[0], bottom.x, bottom.y, bottom.z)) return 0;
    return 1;
}

}  // namespace

int bhiClassifyByRangeSet(const RangeSet* set, double value) {
    const int n = set ? set->lineCount : 0;
    if (n > 0) {
        const std::vector<double>& L = set->values;
        auto idOf = [&](int i) { return set->materials[i] ? set->materials[i]->id : defaultMaterialId(); };
        if (value >= -1e37 && value <= L[0]) return idOf(0);
        for (int i = 0; i + 1 < n; ++i)
            if (L[i] < value && value <= L[i + 1]) return idOf(i + 1);
    }
    return defaultMaterialId();
}

int bhiCreateStratigraphyFromBreaklines(Borehole** borehole, const double* values, const double* elevations,
                                        int k) {
    Borehole* b = borehole ? *borehole : nullptr;
    if (!b || b->sampleCount <= 0) return 1;
    const RangeSet* set = b->rangeSet;
    if (!set || set->lineCount <= 0 || set->values.empty()) {
        // Only the top and the bottom stay.
        BoreholeContact* first = b->contacts;
        // A chain of fewer than two contacts has nothing between its ends to remove.
        if (!first || !first->next) return 1;
        BoreholeContact* last = first;
        while (last->next) last = last->next;
        if (first->next == last) return 1;
        BoreholeContact* middle = first->next;
        // The chain is cut before the last contact so that freeing from middle stops there;
        // without the cut the bottom contact would be freed too.
        last->prev->next = nullptr;
        bhFreeContactList(&middle);
        first->next = last;
        last->prev = first;
        return 1;
    }
    if (k <= 0) return 1;
    std::vector<int> classes;
    try {
        classes.reserve(static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i) classes.push_back(bhiClassifyByRangeSet(set, values[i]));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhiCreateStratigraphyFromBreaklines");
        return 0;
    }
    // Where the profile between samples i-1 and i meets the first contact
    // line it touches.
    auto crossing = [&](int i) {
        const double v0 = values[i - 1], v1 = values[i];
        const double e0 = elevations[i - 1], e1 = elevations[i];
        for (int j = 0; j < set->lineCount; ++j) {
            const double L = set->values[j];
            if (L == v0) return e0;
            if (L == v1) return e1;
            if ((v0 < L && L < v1) || (v1 < L && L < v0)) return e0 + (L - v0) * (e1 - e0) / (v1 - v0);
        }
        // Reached when the class changed though no line was touched, as with a value below -1e37.
        return e1;
    };
    return rebuildContacts(b, classes, crossing);
}

int bhiCreateStratigraphyFrom2DChart(Borehole** borehole, const double* x, const double* y, int k,
                                     FilterOptions options) {
    Borehole* b = borehole ? *borehole : nullptr;
    if (!b || b->sampleCount <= 0 || !bhSoilPolygonsRead) return 1;
    // Each way out from here has to switch the busy cursor off again, including the early return
    // after a failed filter.
    gnBusyCursor(1);
    int result = 1;
    try {
        std::vector<double> elev;
        for (int i = 0; i < b->sampleCount && i < static_cast<int>(b->samplePoints.size()); ++i)
            elev.push_back(b->samplePoints[static_cast<std::size_t>(i)].z);
        std::vector<double> fe, fe2;
        int n = 0;
        // The same windows as the X and Y values went through.
        if (!bhNewFilter(elev.data(), elev.data(), static_cast<int>(elev.size()), fe, fe2, &n, options, 0)) {
            gnBusyCursor(0);
            return 0;
        }
        // Class i needs both a chart point and an elevation, so the shorter length counts. With
        // none, the existing contacts stay.
        const int count = std::min(n, k);
        if (count > 0) {
            std::vector<int> classes;
            classes.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) classes.push_back(bhiClassifySoilPoint(x[i], y[i]));
            result = rebuildContacts(
                b, classes, [&](int i) { return (fe[i - 1] + fe[i]) / 2.0; });
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhiCreateStratigraphyFrom2DChart");
        result = 0;
    }
    gnBusyCursor(0);
    return result;
}
