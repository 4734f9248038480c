#include "work/series/observation/computed_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_locate.h"
#include "data/series/observation/observation.h"
#include "data/series/observation/observation_upkeep.h"
#include "work/series/observation/profile_walks.h"
#include "foundation/messages.h"

namespace {

// Where a point lies in the compared object and what its value is made of.
struct Located {
    enum Status { ok, noValue, error } status = error;
    int valueCount = 0;  // items of a step, as the object counts them
    int flagCount = 0;
    std::vector<int> valueIndex;  // 0-based, per candidate
    std::vector<int> flagIndex;   // the item whose step flag rules the candidate
    std::vector<double> d2;
    // Within a scope: where the scope keeps each candidate's value and flag.
    std::vector<int> valueSlot, flagSlot;
};

// What a location depends on besides the object itself.
struct LocationKey {
    const FeaturePoint* point;
    double x, y, z;
    int kind, method, layerOnly, layerMode, layer;
    bool operator==(const LocationKey&) const = default;
};

// The items of one object kind that the scope's points need, each with a
// slot of its own in every step read.
struct ItemSlots {
    std::unordered_map<int, int> slotOf;
    std::vector<int> item;  // by slot
    int slot(int index) {
        auto [at, added] = slotOf.try_emplace(index, static_cast<int>(item.size()));
        if (added) item.push_back(index);
        return at->second;
    }
};

// What the scope read of one step: the values and flags of the first
// `valuesRead` and `flagsRead` slots of its kind.
struct StepValues {
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    std::size_t valuesRead = 0, flagsRead = 0;
    bool hasFlags = false;
    // The step's items could not all be read at once (a short file): each
    // point reads its own from then on.
    bool perPoint = false;
};

struct StepKey {
    const DataSetTimeStep* step;
    int kind;
    bool operator==(const StepKey&) const = default;
};
struct StepKeyHash {
    std::size_t operator()(const StepKey& k) const {
        return std::hash<const void*>()(k.step) ^ (static_cast<std::size_t>(k.kind) << 1);
    }
};

}  // namespace

struct ObValueScope::State {
    // A deque: a location handed out stays where it is as others follow.
    std::deque<std::pair<LocationKey, Located>> locations;
    std::unordered_map<const FeaturePoint*, std::size_t> lastLocation;
    ItemSlots values[4], flags[4];
    std::unordered_map<StepKey, StepValues, StepKeyHash> steps;
    FnScalarGatherer files;
    // Reused from one read to the next.
    std::vector<std::pair<int, int>> order;
    std::vector<int> index;
    std::vector<float> got;
    std::vector<std::uint8_t> gotFlags;
    std::vector<float> candidateValues;
    std::vector<std::uint8_t> candidateFlags;
    std::vector<int> identity;
    std::vector<double> weights;
};

namespace {

ObValueScope::State* obiScope = nullptr;

double sq(double v) { return v * v; }

void addCandidate(Located& l, int valueIndex, int flagIndex, double d2) {
    l.valueIndex.push_back(valueIndex);
    l.flagIndex.push_back(flagIndex);
    l.d2.push_back(d2);
}

// Only the candidate nearest to the point stays (the first of equal ones).
void keepNearest(Located& l) {
    if (l.d2.size() < 2) return;
    std::size_t best = 0;
    for (std::size_t q = 1; q < l.d2.size(); ++q)
        if (l.d2[q] < l.d2[best]) best = q;
    l.valueIndex = {l.valueIndex[best]};
    l.flagIndex = {l.flagIndex[best]};
    l.d2 = {l.d2[best]};
}


// The nodes of the mesh element holding the point: squared distances in
// plan for the 2D mesh, in space for the 3D mesh. World coordinates in
// every view: the point and the nodes are both world positions, whatever
// the view shows.
Located locateInMesh(const Mesh& mesh, const Element* e, double x, double y, double z, bool inSpace, int method) {
    Located l;
    l.valueCount = mesh.nodes.maxId;
    l.flagCount = mesh.elements.maxId;
    if (!e || !e->materialFlag || !e->nodes) {
        l.status = Located::noValue;
        return l;
    }
    for (int k = 0; k < e->nodeCount; ++k) {
        const MeshNode* n = e->nodes[k];
        if (!n) continue;
        addCandidate(l, n->id - 1, e->id - 1, sq(x - n->x) + sq(y - n->y) + (inSpace ? sq(z - n->z) : 0.0));
    }
    if (method == 1) keepNearest(l);
    l.status = Located::ok;
    return l;
}

// The squared distance in the 2D grid's plane.
double planeDistance(double x, double y, double z, const Mpoint3& c) {
    const int product = std::abs(gd2DGrid.codeI) * std::abs(gd2DGrid.codeJ);
    if (product == 3) return sq(x - c.x) + sq(z - c.z);
    if (product == 6) return sq(y - c.y) + sq(z - c.z);
    return sq(x - c.x) + sq(y - c.y);
}

Located locate2DGrid(double x, double y, double z, int method) {
    Located l;
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    l.valueCount = gd2DGrid.type == 1 ? cells : nodes;
    l.flagCount = cells;
    const GridCell* cell = gd2DGrid.cells ? gdFind2DGridCellContaining(x, y, z) : nullptr;
    if (!cell || !cell->active) {
        l.status = Located::noValue;
        return l;
    }
    if (gd2DGrid.type == 1) {
        const GridNode* node = gdFindNearest2DGridNode(x, y, z);
        if (!node) return l;  // error
        int ids[4];
        const int count = gdGet2DGridNodeCells(node->id, ids);
        for (int q = 0; q < count; ++q)
            addCandidate(l, ids[q] - 1, ids[q] - 1, planeDistance(x, y, z, gdGet2DGridCellCenter(ids[q])));
    } else {
        int ids[4];
        gdGet2DGridCellNodeIds(cell->id, ids);
        for (int id : ids) addCandidate(l, id - 1, cell->id - 1, planeDistance(x, y, z, gdGet2DGridNodeXYZ(id)));
    }
    if (method == 1) keepNearest(l);
    l.status = Located::ok;
    return l;
}

Element* find3DElement(const double p[3]) {
    if (!me3DMesh.elements.first) return nullptr;
    Element* e = nullptr;
    meFind3DElementContainingPoint(p, &e, &me3DMesh.elements);
    if (e) return e;
    // The quick search looks near the nearest centroid only; a point in a
    // long element beside it is found by trying every element.
    for (Element* q = me3DMesh.elements.first; q; q = q->next)
        if (elIsPointIn3DElement(p, q)) return q;
    return nullptr;
}

double distance3D(int nodeId, double x, double y, double z) {
    double xyz[3];
    gdGet3DGridNodeXYZ(xyz, nodeId);
    return sq(x - xyz[0]) + sq(y - xyz[1]) + sq(z - xyz[2]);
}

Located locate3DGrid(double x, double y, double z, int method, int layerOnly, int layerMode, int layer) {
    Located l;
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    l.valueCount = gd3DGrid.type == 1 ? cells : nodes;
    l.flagCount = cells;
    const GridCell* cell = gd3DGrid.cells ? gdFind3DGridCellContaining(x, y, z) : nullptr;
    if (layerMode == 1 && gd3DGrid.cells) {
        // A point assigned to a layer may lie above or below the grid: its
        // column is found at the grid's base.
        if (!cell) cell = gdFind3DGridCellContaining(x, y, gd3DGrid.originZ);
        if (cell) cell = gdGet3DGridCell(cell->i, cell->j, layer);
    }
    if (!cell || !cell->active) {
        l.status = Located::noValue;
        return l;
    }
    if (gd3DGrid.type == 1) {
        if (method == 1) {
            addCandidate(l, cell->id - 1, cell->id - 1, 0.0);
        } else {
            const int corner = obiNearestCellCorner(cell, x, y, z);
            if (corner <= 0) return l;  // error
            int ids[8];
            const int count = gdGet3DGridNodeCells(corner, ids);
            for (int q = 0; q < count; ++q) {
                const Mpoint3 c = gdGet3DGridCellCenter(ids[q]);
                double d2 = sq(x - c.x) + sq(y - c.y) + sq(z - c.z);
                if (layerOnly && gd3DGrid.cells[ids[q] - 1]->k != cell->k) d2 *= 1e20;
                addCandidate(l, ids[q] - 1, ids[q] - 1, d2);
            }
        }
    } else if (method == 1) {
        const int corner = obiNearestCellCorner(cell, x, y, z);
        if (corner <= 0) return l;
        addCandidate(l, corner - 1, cell->id - 1, 0.0);
    } else {
        int ids[8];
        gdGet3DGridCellNodeIds(cell->id, ids);
        for (int id : ids) addCandidate(l, id - 1, cell->id - 1, distance3D(id, x, y, z));
    }
    l.status = Located::ok;
    return l;
}

// The point's location: the scope's when it holds one for the point as it
// is now, else found (and, within a scope, kept with its items given
// slots). `own` holds it when there is no scope.
const Located& locatePoint(const FeaturePoint* point, const ObservationSettings& s, int kind, Located& own) {
    const ObservationAtts* obs = point->nodeData ? point->nodeData->atts.observation : nullptr;
    const int layerMode = obs ? obs->useLayer : 0, layer = obs ? obs->layer : 1;
    const LocationKey key{point, point->x, point->y, point->z, kind, s.interpolateInTime,
                          s.interpolateFlag ? 1 : 0, layerMode, layer};
    if (obiScope) {
        auto last = obiScope->lastLocation.find(point);
        if (last != obiScope->lastLocation.end() && obiScope->locations[last->second].first == key)
            return obiScope->locations[last->second].second;
    }
    Located l;
    switch (kind) {
        case 0:
            l = locateInMesh(me2DMesh, obiFind2DMeshElement(point->x, point->y), point->x, point->y, 0.0, false,
                             s.interpolateInTime);
            break;
        case 1: l = locate2DGrid(point->x, point->y, point->z, s.interpolateInTime); break;
        case 2: {
            const double p[3] = {point->x, point->y, point->z};
            l = locateInMesh(me3DMesh, find3DElement(p), point->x, point->y, point->z, true, s.interpolateInTime);
            break;
        }
        case 3:
            l = locate3DGrid(point->x, point->y, point->z, s.interpolateInTime, s.interpolateFlag ? 1 : 0, layerMode,
                             layer);
            break;
        default: break;
    }
    if (!obiScope) {
        own = std::move(l);
        return own;
    }
    if (l.status == Located::ok && kind >= 0 && kind <= 3) {
        for (int v : l.valueIndex) l.valueSlot.push_back(obiScope->values[kind].slot(v));
        for (int f : l.flagIndex) l.flagSlot.push_back(obiScope->flags[kind].slot(f));
    }
    obiScope->lastLocation[point] = obiScope->locations.size();
    obiScope->locations.emplace_back(key, std::move(l));
    return obiScope->locations.back().second;
}

// Only the point's own candidates from the file (through the scope's open
// files when there is one).
bool readOwnCandidates(const DataSet* d, const DataSetTimeStep* step, const Located& l, std::vector<float>& values,
                       std::vector<std::uint8_t>& flags, bool* hasFlags) {
    const int n = static_cast<int>(l.valueIndex.size());
    std::vector<int> wantValues = l.valueIndex, wantFlags = l.flagIndex;
    std::sort(wantValues.begin(), wantValues.end());
    wantValues.erase(std::unique(wantValues.begin(), wantValues.end()), wantValues.end());
    std::sort(wantFlags.begin(), wantFlags.end());
    wantFlags.erase(std::unique(wantFlags.begin(), wantFlags.end()), wantFlags.end());
    std::vector<float> got(wantValues.size());
    std::vector<std::uint8_t> gotFlags(wantFlags.size());
    bool stepFlags = false;
    const bool read =
        obiScope ? obiScope->files.gather(d->fileName.c_str(), step->fileOffset, l.valueCount, l.flagCount,
                                          wantValues.data(), static_cast<int>(wantValues.size()), wantFlags.data(),
                                          static_cast<int>(wantFlags.size()), got.data(), gotFlags.data(), &stepFlags)
                 : fnGatherScalarData(d->fileName.c_str(), step->fileOffset, l.valueCount, l.flagCount,
                                      wantValues.data(), static_cast<int>(wantValues.size()), wantFlags.data(),
                                      static_cast<int>(wantFlags.size()), got.data(), gotFlags.data(), &stepFlags);
    if (!read) return false;
    *hasFlags = stepFlags;
    for (int q = 0; q < n; ++q) {
        values[q] =
            got[std::lower_bound(wantValues.begin(), wantValues.end(), l.valueIndex[q]) - wantValues.begin()];
        if (stepFlags)
            flags[q] = gotFlags[std::lower_bound(wantFlags.begin(), wantFlags.end(), l.flagIndex[q]) -
                                wantFlags.begin()];
    }
    return true;
}

// The slots from `from` on, as item numbers in ascending order with the
// slot each fills.
void pendingItems(const ItemSlots& slots, std::size_t from, std::vector<std::pair<int, int>>& order,
                  std::vector<int>& items) {
    order.clear();
    for (std::size_t q = from; q < slots.item.size(); ++q) order.emplace_back(slots.item[q], static_cast<int>(q));
    std::sort(order.begin(), order.end());
    items.clear();
    for (const auto& [item, slot] : order) items.push_back(item);
}

// Brings the step up to every slot the scope's points have: the items of
// all points located so far come in one read, so that a rebuild reads each
// step once rather than once per point. False when they cannot all be read.
bool fillStep(ObValueScope::State& st, StepValues& m, const DataSet* d, const DataSetTimeStep* step, int kind,
              const Located& l) {
    const ItemSlots& valueSlots = st.values[kind];
    const ItemSlots& flagSlots = st.flags[kind];
    const bool flagsWanted = m.valuesRead == 0 || m.hasFlags;
    if (m.valuesRead == valueSlots.item.size() && (!flagsWanted || m.flagsRead == flagSlots.item.size()))
        return true;
    pendingItems(valueSlots, m.valuesRead, st.order, st.index);
    std::vector<std::pair<int, int>> flagOrder;
    std::vector<int> flagItems;
    if (flagsWanted) pendingItems(flagSlots, m.flagsRead, flagOrder, flagItems);
    st.got.resize(st.index.size());
    st.gotFlags.resize(flagItems.size());
    bool stepFlags = false;
    if (!st.files.gather(d->fileName.c_str(), step->fileOffset, l.valueCount, l.flagCount, st.index.data(),
                         static_cast<int>(st.index.size()), flagItems.data(), static_cast<int>(flagItems.size()),
                         st.got.data(), st.gotFlags.data(), &stepFlags))
        return false;
    m.values.resize(valueSlots.item.size());
    for (std::size_t q = 0; q < st.order.size(); ++q) m.values[static_cast<std::size_t>(st.order[q].second)] = st.got[q];
    m.valuesRead = valueSlots.item.size();
    m.hasFlags = stepFlags;
    if (stepFlags) {
        m.flags.resize(flagSlots.item.size());
        for (std::size_t q = 0; q < flagOrder.size(); ++q)
            m.flags[static_cast<std::size_t>(flagOrder[q].second)] = st.gotFlags[q];
        m.flagsRead = flagSlots.item.size();
    }
    return true;
}

// The candidates' values and flags of one step: within a scope from what
// it read of the step (reading what it lacks), else only the point's items.
bool readCandidates(const DataSet* d, const DataSetTimeStep* step, int kind, const Located& l,
                    std::vector<float>& values, std::vector<std::uint8_t>& flags, bool* hasFlags) {
    const int n = static_cast<int>(l.valueIndex.size());
    values.assign(n, 0.0f);
    flags.assign(n, 1);
    if (!obiScope || l.valueSlot.size() != l.valueIndex.size())
        return readOwnCandidates(d, step, l, values, flags, hasFlags);
    StepValues& m = obiScope->steps[StepKey{step, kind}];
    if (!m.perPoint && !fillStep(*obiScope, m, d, step, kind, l)) m.perPoint = true;
    // A file shorter than some points need: each reads its own, and only
    // those past its end fail.
    if (m.perPoint) return readOwnCandidates(d, step, l, values, flags, hasFlags);
    *hasFlags = m.hasFlags;
    for (int q = 0; q < n; ++q) {
        values[q] = m.values[static_cast<std::size_t>(l.valueSlot[q])];
        if (m.hasFlags) flags[q] = m.flags[static_cast<std::size_t>(l.flagSlot[q])];
    }
    return true;
}

double computedValue(const FeaturePoint* point, BYTE* error, int kind) {
    *error = 0;
    const Coverage* c = point ? point->coverage : nullptr;
    const ObservationSettings* s = c ? c->observationSettings : nullptr;
    const DataSet* d = s ? s->dataSet : nullptr;
    if (!d || !d->timeSteps) {
        *error = 1;
        return 0.0;
    }
    Located own;
    const Located& l = locatePoint(point, *s, kind, own);
    if (l.status == Located::error) {
        *error = 1;
        return 0.0;
    }
    if (l.status == Located::noValue || l.valueIndex.empty()) return kObNoValue;
    const int n = static_cast<int>(l.valueIndex.size());

    const DataSetTimeStep* step = d->timeSteps;
    for (int t = 0; t < s->obts && step->next; ++t) step = step->next;

    // A rebuild asks for tens of thousands of values: within a scope the
    // working arrays are the scope's.
    std::vector<float> ownValues;
    std::vector<std::uint8_t> ownFlags;
    std::vector<int> ownIdentity;
    std::vector<double> ownWeights;
    std::vector<float>& values = obiScope ? obiScope->candidateValues : ownValues;
    std::vector<std::uint8_t>& flags = obiScope ? obiScope->candidateFlags : ownFlags;
    std::vector<int>& identity = obiScope ? obiScope->identity : ownIdentity;
    std::vector<double>& w = obiScope ? obiScope->weights : ownWeights;
    bool hasFlags = false;
    if (!readCandidates(d, step, kind, l, values, flags, &hasFlags)) {
        tkBeep();
        gnMessage(mkStop, "Error getting scalar data for observation point");
        *error = 1;
        return 0.0;
    }
    // The weights are made in candidate order so that the per-candidate
    // flags line up with them; flags[q] is the flag of candidate q.
    while (static_cast<int>(identity.size()) < n) identity.push_back(static_cast<int>(identity.size()));
    w.resize(static_cast<std::size_t>(n));
    // No model computed a value where every candidate is flagged off: that
    // is no value, not a zero.
    if (!obiInverseDistanceWeights(n, identity.data(), l.d2.data(), hasFlags ? flags.data() : nullptr, w.data()))
        return kObNoValue;
    return obiWeightedSum(n, values.data(), w.data());
}

}  // namespace

bool obiInverseDistanceWeights(int n, const int* flagIndex, const double* d2, const std::uint8_t* flags,
                               double* weights) {
    double sum = 0.0;
    for (int q = 0; q < n; ++q) {
        double w = d2[q] >= 1e-20 ? 1.0 / d2[q] : 1e10;
        if (flags) w *= flags[flagIndex[q]] ? 1.0 : 0.0;
        weights[q] = w;
        sum += w;
    }
    if (sum == 0.0) {
        for (int q = 0; q < n; ++q) weights[q] = 0.0;
        return false;
    }
    for (int q = 0; q < n; ++q) weights[q] /= sum;
    return true;
}

double obiWeightedSum(int n, const float* values, const double* weights) {
    double sum = 0.0;
    for (int q = 0; q < n; ++q) sum += static_cast<double>(values[q]) * weights[q];
    return sum;
}

int obiNearestCellCorner(const GridCell* cell, double x, double y, double z) {
    if (!cell || !gd3DGrid.nodes) return 0;
    int ids[8];
    gdGet3DGridCellNodeIds(cell->id, ids);
    double best = 1e37;
    int nearest = 0;
    for (int id : ids) {
        const double d2 = distance3D(id, x, y, z);
        if (d2 < best) {
            best = d2;
            nearest = id;
        }
    }
    return nearest;
}

void obPrelocatePoints(std::vector<const FeaturePoint*> points) {
    if (!obiScope || points.empty()) return;
    // Rows of about sqrt(n) points, run through alternately left and right:
    // each search starts next to the last one.
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
    for (const FeaturePoint* p : points) {
        xMin = std::min(xMin, p->x), xMax = std::max(xMax, p->x);
        yMin = std::min(yMin, p->y), yMax = std::max(yMax, p->y);
    }
    const int rows = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(points.size()))));
    const double height = yMax > yMin ? (yMax - yMin) / rows : 1.0;
    auto rowOf = [&](const FeaturePoint* p) {
        return std::min(rows - 1, std::max(0, static_cast<int>((p->y - yMin) / height)));
    };
    std::stable_sort(points.begin(), points.end(), [&](const FeaturePoint* a, const FeaturePoint* b) {
        const int ra = rowOf(a), rb = rowOf(b);
        if (ra != rb) return ra < rb;
        return ra % 2 ? a->x > b->x : a->x < b->x;
    });
    // The sweep starts at the end nearer to where the last mesh search
    // ended (the last sweep's end, in a redraw).
    if (const Element* last = meLastHitSubTriangle.element) {
        auto d2 = [last](const FeaturePoint* p) { return sq(p->x - last->centroidX) + sq(p->y - last->centroidY); };
        if (d2(points.back()) < d2(points.front())) std::reverse(points.begin(), points.end());
    }
    obLocatePointsAhead(points);
}

void obLocatePointsAhead(const std::vector<const FeaturePoint*>& points) {
    if (!obiScope) return;
    Located unused;
    for (const FeaturePoint* p : points) {
        const Coverage* c = p ? p->coverage : nullptr;
        const ObservationSettings* s = c ? c->observationSettings : nullptr;
        if (s && s->objectKind >= 0 && s->objectKind <= 3) locatePoint(p, *s, s->objectKind, unused);
    }
}

double obComputed2DMeshValue(const FeaturePoint* point, BYTE* error) { return computedValue(point, error, 0); }
double obComputed2DGridValue(const FeaturePoint* point, BYTE* error) { return computedValue(point, error, 1); }
double obComputed3DMeshValue(const FeaturePoint* point, BYTE* error) { return computedValue(point, error, 2); }
double obComputed3DGridValue(const FeaturePoint* point, BYTE* error) { return computedValue(point, error, 3); }

double obComputedValue(const FeaturePoint* point, BYTE* error) {
    const Coverage* c = point ? point->coverage : nullptr;
    const ObservationSettings* s = c ? c->observationSettings : nullptr;
    if (!s || s->objectKind < 0 || s->objectKind > 3) {
        *error = 1;
        return 0.0;
    }
    return computedValue(point, error, s->objectKind);
}

ObValueScope::ObValueScope() {
    if (obiScope) return;
    own_ = std::make_unique<State>();
    obiScope = own_.get();
}

ObValueScope::~ObValueScope() {
    if (own_) obiScope = nullptr;
}

void obSyncCurrentDataSet(Coverage* coverage) {
    ObservationSettings* s = coverage ? coverage->observationSettings : nullptr;
    if (!s || s->useSelectedDataSet) return;
    const DataSetList* list = obObjectDataSets(s->objectKind);
    DataSet* active = list ? list->active : nullptr;
    s->dataSet = active;
    if (!active) return;
    int position = 0;
    const DataSetTimeStep* t = active->timeSteps;
    for (; t && t != active->activeTimeStep; t = t->next) ++position;
    s->obts = position;
}

void obSyncCoverageShownDataSets(Coverage* coverage) {
    ObservationSettings* s = coverage ? coverage->observationSettings : nullptr;
    if (!s || s->useSelectedDataSet) return;
    const DataSetList* list = obObjectDataSets(s->objectKind);
    int count = 0;
    for (const DataSet* d = list ? list->first : nullptr; d; d = d->next) ++count;
    if (count != s->dataSetCount || (count > 0 && (!s->dataSetShown || !s->dataSetTimeStep))) {
        auto* shown = static_cast<BYTE*>(std::realloc(s->dataSetShown, std::max(count, 1) * sizeof(BYTE)));
        if (shown) s->dataSetShown = shown;
        auto* steps =
            static_cast<std::int32_t*>(std::realloc(s->dataSetTimeStep, std::max(count, 1) * sizeof(std::int32_t)));
        if (steps) s->dataSetTimeStep = steps;
        if (!shown || !steps) {
            gnOutOfMemory("obSyncShownDataSets");
            return;
        }
        for (int q = std::max(0, std::min(s->dataSetCount, count)); q < count; ++q) {
            s->dataSetShown[q] = 0;
            s->dataSetTimeStep[q] = 0;
        }
        s->dataSetCount = count;
    }
    int q = 0;
    for (const DataSet* d = list ? list->first : nullptr; d; d = d->next, ++q)
        s->dataSetShown[q] = d == s->dataSet ? 1 : 0;
}

bool obObservedValueOfPoint(const FeaturePoint* point, double* observed) {
    Coverage* c = point ? point->coverage : nullptr;
    const ObservationSettings* s = c ? c->observationSettings : nullptr;
    const ObservationAtts* obs = point && point->nodeData ? point->nodeData->atts.observation : nullptr;
    if (!s || !obs || !obs->measurements) return false;
    const int m = s->activeType;
    if (m < 0 || m >= obs->measurementCount || !obs->measurements[m].observed) return false;
    const ObservationMeasurement& r = obs->measurements[m];
    const bool transient = s->typeFlags && m < s->typeCount && s->typeFlags[m] != 0;
    *observed = transient ? obObservedValueAtTimeStep(c, r.series) : r.value;
    return true;
}
