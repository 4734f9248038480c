// The checks of the FEMWATER model checker over the 3D mesh, the materials,
// the boundary conditions, the canal network and the wells.
#include "work/models/femwater/check/femwater_check.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_set>

#include "data/datasets/material.h"
#include "data/mesh/tetrageom.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/conditions/conditions.h"
#include "data/models/femwater/femwater_model.h"
#include "data/models/femwater/femwater_records.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Builds the FEMWATER checker's report as one flat run of numeric records: fwRunFemwaterCheck
// empties the vector, makes a Checker over it and calls the chosen sections in a fixed order,
// which becomes the order of the list. A section appends its heading and its findings, and a
// summary record where it found nothing, so negative codes give the list its structure and
// positive ones are findings. Input comes from the program's global mesh, canal, well and option
// records; the material section also borrows the element marks and clears them afterwards. Text is
// made later from the codes alone, so the numbers here must agree with the text switches.
enum : int {
    kNoWarnings = -1,
    kNoErrors = -2,
    kMeshHeading = -3,
    kRunOptionsHeading = -4,
    kInitialHeading = -5,
    kTimeHeading = -6,
    kOutputHeading = -7,
    kMaterialsHeading = -8,
    kBCHeading = -9,
    kSourceSinkHeading = -10,
    kCanalsHeading = -12,
};

// Values of simulationType that the checks single out. Flow only skips the face planarity and bulk
// density tests; coupled asks for a concentration beside each head and flow rate. Any other value
// counts as neither.
constexpr int kFlowOnly = 0;
constexpr int kCoupled = 2;

// The quadrilateral faces of each element kind as three corners that fix
// the plane and the fourth that must lie on it.
struct QuadFace {
    int a, b, c, d;
};
// Indices count from 0 in the element's node array. Only the base is listed: the other faces of a
// pyramid are triangles, and three points always share a plane.
constexpr QuadFace kPyramidFaces[] = {{0, 1, 2, 3}};
constexpr QuadFace kWedgeFaces[] = {{0, 1, 4, 3}, {2, 1, 4, 5}, {2, 0, 3, 5}};
// The corners need not go round the face in order: {0, 1, 4, 5} is the face 0, 1, 5, 4. What
// matters is that all four belong to one face and that the first three are not in line.
constexpr QuadFace kHexFaces[] = {{0, 1, 2, 3}, {0, 1, 4, 5}, {6, 7, 4, 5},
                                  {6, 7, 2, 3}, {6, 1, 2, 5}, {0, 3, 4, 7}};

Mpoint3 fwiPoint(const MeshNode* n) { return {n->x, n->y, n->z}; }

// A record uses -1 for no object, so a condition or well without a node can still be reported.
int fwiNodeId(const MeshNode* n) { return n ? n->id : -1; }

bool fwiSuppressed() { return femwaterCheckOptions.suppressWarnings != 0; }

using Component = double (*)(const MaterialProperties&);
// Entry k belongs to warning code 24 + k, so a changed order would name the wrong component in the
// message.
const Component kComponents[6] = {
    [](const MaterialProperties& p) { return p.kxx; }, [](const MaterialProperties& p) { return p.kyy; },
    [](const MaterialProperties& p) { return p.kzz; }, [](const MaterialProperties& p) { return p.kxy; },
    [](const MaterialProperties& p) { return p.kxz; }, [](const MaterialProperties& p) { return p.kyz; },
};

class Checker {
public:
    explicit Checker(std::vector<CheckerError>& records) : records_(records) {}

    void runOptions() {
        const FemwaterModelRecord& m = FemwaterModel;
        add(kRunOptionsHeading);
        const bool coupled = m.simulationType == kCoupled;
        // With warnings on, this section writes exactly one warning line: code 5 for a coupled
        // steady-state run, otherwise the no-warnings record.
        if (!fwiSuppressed()) add(coupled && m.transient == 0 ? 5 : kNoWarnings);
        bool errors = false;
        // A node or well with neither value passes, and so does a concentration alone; for wells
        // that last case is left to sourceSinks, which reports it as code 61.
        if (coupled) {
            for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
                if (b->headCondition && !b->headConcentrationCondition) errors = add(6, fwiNodeId(b->node));
            for (const FemwaterWell* w = fwWells; w; w = w->next)
                if (w->flowRate && !w->concentration) errors = add(7, fwiNodeId(w->node));
        }
        if (!errors) add(kNoErrors);
    }

    void mesh() {
        add(kMeshHeading);
        if (!fwiSuppressed()) add(kNoWarnings);
        bool errors = false;
        if (FemwaterModel.simulationType != kFlowOnly) errors = nonplanarFaces() || errors;
        // The call stands before || on purpose: with errors first, an earlier finding would
        // short-circuit the check and its records would never be added. The same order is kept
        // wherever results are joined in this class.
        errors = nodeGaps() || errors;
        errors = elementGaps() || errors;
        for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
            if (!n->elementLinks) errors = add(4, n->id);
        if (!errors) add(kNoErrors);
    }

    // Nothing is tested; the section keeps its place in the list.
    void initialConditions() {
        add(kInitialHeading);
        if (!fwiSuppressed()) add(kNoWarnings);
        add(kNoErrors);
    }

    void timeControl() {
        const FemwaterModelRecord& m = FemwaterModel;
        add(kTimeHeading);
        if (!fwiSuppressed()) add(kNoWarnings);
        bool errors = false;
        if (!m.variableTimeStep) {
            // The negated comparison also catches NaN, which a test for <= 0 would let through.
            if (!(m.constantTimeStep > 0.0)) errors = add(12);
        } else {
            const TimeSeries* s = m.selectedTimeStepSeries;
            // In this series x holds the times and y the step sizes. At least one point and both
            // arrays are needed before the first and last entries can be read below.
            if (!s || s->count <= 0 || !s->x || !s->y) {
                errors = add(13);
            } else {
                for (int i = 0; i < s->count; ++i)
                    if (!(s->y[i] > 0.0)) errors = add(14);
                if (s->x[0] < 0.0) errors = add(15);
                // A series may run past the end but not stop before it: with a maximum time of
                // 100, a last time of 100 passes and 90 gives code 16.
                if (s->x[s->count - 1] < m.maxSimulationTime) errors = add(16);
            }
        }
        if (!errors) add(kNoErrors);
    }

    void outputControl() {
        const FemwaterModelRecord& m = FemwaterModel;
        add(kOutputHeading);
        if (!fwiSuppressed()) add(kNoWarnings);
        bool errors = false;
        if (m.printAtTimes) errors = listedTimes(m.printTimes, 17) || errors;
        if (m.saveAtTimes) errors = listedTimes(m.saveTimes, 20) || errors;
        if (!errors) add(kNoErrors);
    }

    void materials();
    void boundaryConditions();
    void canals();
    void sourceSinks();

private:
    // Adds a record; true so that a finding can mark its section at once. A
    // record the array has no room for is dropped and the check goes on.
    bool add(int code, int first = -1, int second = -1) {
        // The out-of-memory report has already been given here. The flag stays set for the rest of
        // the run and stops the gap searches, which could otherwise try to add a very large number
        // of records.
        if (!gnAddErrorData(records_, code, first, second)) dropped_ = true;
        return true;
    }

    // Adds firstCode for an empty list, +1 for a first time not above zero and +2 for a last time
    // beyond the simulation. With firstCode 20 and a maximum of 50, the list 0, 25, 60 gives 21
    // and 22. Only the two ends are read, so the times are expected in ascending order.
    bool listedTimes(const std::vector<double>& times, int firstCode) {
        if (times.empty()) return add(firstCode);
        bool errors = false;
        if (!(times.front() > 0.0)) errors = add(firstCode + 1);
        if (times.back() > FemwaterModel.maxSimulationTime) errors = add(firstCode + 2);
        return errors;
    }

    bool nonplanarFaces() {
        bool errors = false;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
            if (!e->nodes) break;
            const QuadFace* faces = nullptr;
            int count = 0;
            // Other node counts, such as the 4 of a tetrahedron, leave count at 0 and so have no
            // face to test.
            switch (e->nodeCount) {
                case 5: faces = kPyramidFaces, count = 1; break;
                case 6: faces = kWedgeFaces, count = 3; break;
                case 8: faces = kHexFaces, count = 6; break;
                default: break;
            }
            int nonplanar = 0;
            for (int f = 0; f < count; ++f) {
                const MeshNode* a = e->nodes[faces[f].a];
                const MeshNode* b = e->nodes[faces[f].b];
                const MeshNode* c = e->nodes[faces[f].c];
                const MeshNode* d = e->nodes[faces[f].d];
                if (!a || !b || !c || !d) continue;
                if (!gmPointOnPlane3D(fwiPoint(a), fwiPoint(b), fwiPoint(c), fwiPoint(d))) ++nonplanar;
            }
            // One record per element. The second id is the number of bad faces here, not an
            // object, and the text prints it as a count.
            if (nonplanar > 0) errors = add(1, e->id, nonplanar);
        }
        return errors;
    }

    bool nodeGaps() { return gapsOf(me3DMesh.nodes.first, 2); }
    bool elementGaps() { return gapsOf(me3DMesh.elements.first, 3); }

    // The gaps of a node or element list, looked for only when the count
    // differs from the largest id.
    template <typename Item>
    bool gapsOf(const Item* first, int code) {
        std::int32_t largest = 0;
        int count = 0;
        // The first item sets largest without a comparison, so ids that are all negative are not
        // measured against the starting 0.
        for (const Item* i = first; i; i = i->next, ++count) largest = count ? std::max(largest, i->id) : i->id;
        // Ids 1 to n have a count equal to the largest and need no search. Ids 1, 2, 4 give 3
        // against 4 and are searched. So are 5, 6, 7, but gaps finds nothing there because it
        // starts at the smallest id present.
        if (count == 0 || count == largest) return false;
        std::vector<std::int32_t> ids;
        try {
            ids.reserve(static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("fwRunFemwaterCheck");
            return false;
        }
        for (const Item* i = first; i; i = i->next) ids.push_back(i->id);
        return gaps(ids, code);
    }

    // Every id from the smallest present to the largest that nothing has.
    // A byte per id of the range when the range is not far beyond the
    // count; ids spread wider are sorted instead, so a hostile id never
    // sizes a table.
    bool gaps(std::vector<std::int32_t>& ids, int code) {
        // The list must not be empty, or lo and hi could not be dereferenced; gapsOf has returned
        // before this for a count of 0.
        const auto [lo, hi] = std::minmax_element(ids.begin(), ids.end());
        const std::int64_t smallest = *lo;
        // Worked out in 64 bits because the distance between two 32-bit ids may not fit in 32.
        const std::int64_t span = static_cast<std::int64_t>(*hi) - smallest + 1;
        bool errors = false;
        // The table may take four bytes per id plus 1048576, so 1000 ids use it up to a span of
        // 1052576.
        if (span <= 4 * static_cast<std::int64_t>(ids.size()) + (1 << 20)) {
            std::vector<std::uint8_t> present;
            try {
                present.assign(static_cast<std::size_t>(span), 0);
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("fwRunFemwaterCheck");
                return false;
            }
            for (const std::int32_t id : ids) present[static_cast<std::size_t>(id - smallest)] = 1;
            // The table now holds all that is needed, so the id list is freed before the records
            // start to grow.
            std::vector<std::int32_t>().swap(ids);
            // The last entry is the largest id, which is present, so the loop stops one short of
            // it. For ids 3, 4, 7 the span is 5 and entries 2 and 3 are empty, which reports 5 and
            // 6.
            for (std::int64_t i = 0; i + 1 < span && !dropped_; ++i)
                if (!present[static_cast<std::size_t>(i)]) errors = add(code, static_cast<std::int32_t>(smallest + i));
            return errors;
        }
        std::sort(ids.begin(), ids.end());
        // Each neighbouring pair bounds one gap: 4 followed by 7 gives 5 and 6, and equal ids give
        // an empty inner loop. The counter is 64 bits wide so that adding 1 to the largest 32-bit
        // id cannot overflow.
        for (std::size_t i = 1; i < ids.size() && !dropped_; ++i)
            for (std::int64_t id = static_cast<std::int64_t>(ids[i - 1]) + 1; id < ids[i] && !dropped_; ++id)
                errors = add(code, static_cast<std::int32_t>(id));
        return errors;
    }

    // A transient condition's series: none (first code), fewer than two
    // points (+1), else a negative first time (+2) and a last time short of
    // the simulation (+3).
    bool seriesErrors(const FemwaterBC* bc, int firstCode, int first, int second = -1) {
        const TimeSeries* s = bc->series;
        if (!s) return add(firstCode, first, second);
        // This return and the one above guard the indexing below and give one record each. The
        // last two tests are independent: with firstCode 45 and a maximum time of 100, a series
        // running from -1 to 80 gives both 47 and 48.
        if (s->count < 2 || !s->x) return add(firstCode + 1, first, second);
        bool errors = false;
        if (s->x[0] < 0.0) errors = add(firstCode + 2, first, second);
        if (s->x[s->count - 1] < FemwaterModel.maxSimulationTime) errors = add(firstCode + 3, first, second);
        return errors;
    }

    std::vector<CheckerError>& records_;
    bool dropped_ = false;
};

// Null is the state of a node, face or well without such a condition; both tests answer false for
// it, so callers pass the pointer straight in.
bool fwiIsConstantZero(const FemwaterBC* bc) { return bc && bc->valueKind == fwBCConstant && bc->value == 0.0; }
bool fwiIsTransient(const FemwaterBC* bc) { return bc && bc->valueKind == fwBCTransient; }

void Checker::materials() {
    add(kMaterialsHeading);
    if (!fwiSuppressed()) {
        bool warnings = false;
        // Face neighbours are found once for the six components; a pair of
        // one material can never differ, so only pairs of two are kept.
        struct Pair {
            const Element* a;
            const Element* b;
        };
        std::vector<Pair> pairs;
        // A mark of 1 means already visited in the walk below. A value left over from other work
        // would hide pairs, so all are cleared first.
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0;
        for (Element* e = me3DMesh.elements.first; e; e = e->next) {
            if (e->nodes) {
                const int faces = elGetNumberOfFaces(e);
                for (int f = 0; f < faces; ++f) {
                    const Element* g = elGetFaceNeighbor(e, f);
                    // A marked neighbour was visited earlier and has already looked at the shared
                    // face from its own side, so the pair is not kept a second time. No neighbour
                    // means an outer face.
                    if (!g || g->mark) continue;
                    if (e->material && g->material && e->material != g->material) {
                        try {
                            pairs.push_back({e, g});
                        } catch (const std::bad_alloc&) {
                            gnOutOfMemory("fwRunFemwaterCheck");
                            // Leaves only this element's faces; the pairs gathered so far are
                            // still compared.
                            break;
                        }
                    }
                }
            }
            e->mark = 1;
        }
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0;
        // The component loop is the outer one so that warnings of one code follow each other,
        // which is how the repeat limit counts them.
        for (int k = 0; k < 6; ++k)
            for (const Pair& p : pairs) {
                const double c = kComponents[k](p.a->material->properties);
                const double d = kComponents[k](p.b->material->properties);
                // Both values must be positive, since a ratio to zero or to a negative value means
                // nothing here. For k = 2, values of 5 and 0.004 are flagged because 5 exceeds
                // 1000 * 0.004 = 4, and the record gets code 26.
                if (c > 0.0 && d > 0.0 && (c > 1000.0 * d || c < 0.001 * d)) warnings = add(24 + k, p.a->id, p.b->id);
            }
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            if (e->material && e->material->id == 0) warnings = add(82, e->id);
        if (!warnings) add(kNoWarnings);
    }
    std::unordered_set<std::int32_t> used;
    // Materials that no element uses are not judged, so an unfinished entry in the material list
    // raises no error until it is assigned.
    for (const Element* e = me3DMesh.elements.first; e; e = e->next)
        if (e->material) used.insert(e->material->id);
    bool errors = false;
    const bool flowOnly = FemwaterModel.simulationType == kFlowOnly;
    for (const Material* m = mlMaterialList ? mlMaterialList->first : nullptr; m; m = m->next) {
        if (!used.count(m->id)) continue;
        const MaterialProperties& p = m->properties;
        if (p.kxx < 0.0 || p.kyy < 0.0 || p.kzz < 0.0 || p.kxy < 0.0 || p.kxz < 0.0 || p.kyz < 0.0)
            errors = add(23, m->id);
        const TimeSeries* curves[3] = {m->moistureContentCurve, m->relativeConductivityCurve, m->waterCapacityCurve};
        // Each curve has two codes, missing and too short: the relative conductivity curve (c = 1)
        // gives 32 or 33.
        for (int c = 0; c < 3; ++c) {
            if (!curves[c])
                errors = add(30 + 2 * c, m->id);
            else if (curves[c]->count < 2)
                errors = add(31 + 2 * c, m->id);
        }
        if (!flowOnly && !(p.bulkDensity > 0.0)) errors = add(36, m->id);
    }
    if (!errors) add(kNoErrors);
}

void Checker::boundaryConditions() {
    add(kBCHeading);
    bool warnings = false;
    bool errors = false;
    const BoundaryNode* nodes = me3DMesh.boundaryNodes;
    const BoundaryFace* faces = me3DMesh.boundaryFaces;
    // Each kind of finding has its own walk over the list, which keeps equal codes together for
    // the repeat limit.
    for (const BoundaryNode* b = nodes; b; b = b->next)
        if (fwiIsConstantZero(b->headCondition)) warnings = add(78, fwiNodeId(b->node));
    for (const BoundaryNode* b = nodes; b; b = b->next)
        if (fwiIsConstantZero(b->headConcentrationCondition)) warnings = add(79, fwiNodeId(b->node));
    for (const BoundaryNode* b = nodes; b; b = b->next)
        if (fwiIsTransient(b->headCondition)) errors = seriesErrors(b->headCondition, 37, fwiNodeId(b->node)) || errors;
    for (const BoundaryNode* b = nodes; b; b = b->next)
        if (fwiIsTransient(b->headConcentrationCondition))
            errors = seriesErrors(b->headConcentrationCondition, 41, fwiNodeId(b->node)) || errors;
    // Face records carry the element's id and, as second id, the face's number within that
    // element.
    auto elementId = [](const BoundaryFace* f) { return f->element ? f->element->id : -1; };
    for (const BoundaryFace* f = faces; f; f = f->next)
        if (fwiIsConstantZero(f->flowCondition)) warnings = add(80, elementId(f), f->face);
    for (const BoundaryFace* f = faces; f; f = f->next)
        if (fwiIsConstantZero(f->transportCondition)) warnings = add(81, elementId(f), f->face);
    for (const BoundaryFace* f = faces; f; f = f->next)
        if (fwiIsTransient(f->flowCondition)) errors = seriesErrors(f->flowCondition, 45, elementId(f), f->face) || errors;
    for (const BoundaryFace* f = faces; f; f = f->next)
        if (fwiIsTransient(f->transportCondition))
            errors = seriesErrors(f->transportCondition, 49, elementId(f), f->face) || errors;
    if (!warnings) add(kNoWarnings);
    if (!errors) add(kNoErrors);
}

void Checker::canals() {
    add(kCanalsHeading);
    bool warnings = false;
    bool errors = false;
    for (const CanalReachNode* r = fwReachNodes; r; r = r->next) {
        const int id = fwiNodeId(r->node);
        // uses counts the reaches that meet at this node, starts those that flow out of it and
        // ends those that flow into it.
        int uses = 0, starts = 0, ends = 0;
        for (const ReachUse* u = r->reaches; u; u = u->next) {
            if (!u->reach) continue;
            ++uses;
            if (r->node && u->reach->startNode == r->node) ++starts;
            if (r->node && u->reach->endNode == r->node) ++ends;
        }
        if (starts > 1) errors = add(66, id);
        const int gate = r->gateType;
        const bool interiorOrWeir = gate == fwGateInterior || gate == fwGateWeir;
        if (r->controlStructure) {
            // One reach means an end of the network, two or more an interior node. Interior gates
            // and weirs are refused at an end, flux gates at an interior node, and head gates at
            // an interior node that no reach flows into.
            if (uses == 1 && interiorOrWeir) errors = add(67, id);
            if (uses >= 2 && gate == fwGateFluxBoundary) errors = add(68, id);
            if (uses >= 2 && gate == fwGateHeadBoundary && ends == 0) errors = add(69, id);
        }
        // One record covers any mix of missing series at the node. The second gate series is asked
        // for only with interior gates and weirs.
        if ((r->pumpingStation && !r->pumpSeries) || (r->controlStructure && !r->gateSeriesA) ||
            (r->controlStructure && interiorOrWeir && !r->gateSeriesB))
            errors = add(74, id);
        if (r->controlStructure && gate == fwGateWeir && (r->gateOpeningHeight == 0.0 || r->gateBottomElevation == 0.0))
            warnings = add(75, id);
        if (r->pumpingStation) {
            // The target id is looked up among the reaches for kind 0 and among the mesh nodes for
            // any other kind.
            const bool missing = r->pumpTargetKind == 0 ? !fwFindReachById(r->pumpTargetId)
                                                        : !noFindNodeById(&me3DMesh.nodes, r->pumpTargetId);
            if (missing) errors = add(77, id);
        }
        // The first reach in the node's list supplies the bottom elevation; the other reaches are
        // covered through their vertices further down.
        const CanalReach* first = r->reaches ? r->reaches->reach : nullptr;
        if (first && r->node && !fwiGroundWaterNodeBelow(r->node, first->bottomElevation)) errors = add(70, id);
    }
    for (const CanalReach* c = fwReaches; c; c = c->next) {
        if (c->topElevation == 0.0 || c->initialWaterElevation == 0.0 || c->bottomElevation == 0.0 ||
            c->sideSlope == 0.0 || c->bottomWidth == 0.0 || c->bedThickness == 0.0 || c->bedConductivity == 0.0)
            warnings = add(76, c->id);
        if (c->bottomElevation > c->topElevation) errors = add(72, c->id);
        // A water level equal to either limit passes. A reach with its bottom at 10, its top at 8
        // and its water at 9 gets 72 above and 71 here, since no level can lie between such
        // limits.
        if (c->bottomElevation > c->initialWaterElevation || c->initialWaterElevation > c->topElevation)
            errors = add(71, c->id);
        if (!c->minHeadSeries || !c->maxHeadSeries) errors = add(73, c->id);
        for (const ReachVertex* v = c->vertices; v; v = v->next)
            if (v->node && !fwiGroundWaterNodeBelow(v->node, c->bottomElevation)) errors = add(70, v->node->id);
    }
    if (!warnings) add(kNoWarnings);
    if (!errors) add(kNoErrors);
}

void Checker::sourceSinks() {
    add(kSourceSinkHeading);
    if (!fwiSuppressed()) {
        bool warnings = false;
        for (const FemwaterWell* w = fwWells; w; w = w->next) {
            const FemwaterBC* q = w->flowRate;
            if (!q) continue;
            const int id = fwiNodeId(w->node);
            if (q->valueKind == fwBCConstant) {
                if (std::fabs(q->value) < 1e-15) warnings = add(62, id);
                if (q->value > 0.0) warnings = add(63, id);
            } else if (q->valueKind == fwBCTransient && q->series && q->series->y) {
                const TimeSeries* s = q->series;
                // allZero starts true, so a series without points counts as all zero and gives
                // code 64.
                bool allZero = true, positive = false;
                for (int i = 0; i < s->count; ++i) {
                    allZero = allZero && std::fabs(s->y[i]) < 1e-15;
                    positive = positive || s->y[i] > 0.0;
                }
                if (allZero) warnings = add(64, id);
                if (positive) warnings = add(65, id);
            }
        }
        if (!warnings) add(kNoWarnings);
    }
    bool errors = false;
    for (const FemwaterWell* w = fwWells; w; w = w->next) {
        const int id = fwiNodeId(w->node);
        if (fwiIsTransient(w->flowRate)) errors = seriesErrors(w->flowRate, 53, id) || errors;
        if (fwiIsTransient(w->concentration)) errors = seriesErrors(w->concentration, 57, id) || errors;
        if (w->concentration && !w->flowRate) errors = add(61, id);
    }
    if (!errors) add(kNoErrors);
}

}  // namespace

// Walks down the mesh from the canal node, one element edge at a time, until it meets a node at zb
// or finds none lower. From z = 10 with zb = 7 it may step to 8.5 and then to 7.0004, which is
// within 0.001 and succeeds. The canal node itself is never compared with zb, and it must not be
// null.
bool fwiGroundWaterNodeBelow(const MeshNode* canalNode, double zb) {
    constexpr double kReach = 0.001;
    const MeshNode* p = canalNode;
    // Each step goes strictly lower, so the walk ends.
    for (;;) {
        const MeshNode* next = nullptr;
        for (const ElementLink* link = p->elementLinks; link && !next; link = link->next) {
            MeshNode* joined[4] = {nullptr, nullptr, nullptr, nullptr};
            int count = 0;
            if (!link->element || !link->element->nodes ||
                !elGetCornerEdgeNeighbors(link->element, p, &joined[0], &joined[1], &joined[2], &joined[3], &count))
                return false;
            for (int i = 0; i < count; ++i) {
                const MeshNode* c = joined[i];
                // x and y are compared with the canal node rather than the previous step, so small
                // offsets cannot add up over a deep mesh.
                if (!c || !(c->z < p->z) || std::fabs(c->x - canalNode->x) >= kReach ||
                    std::fabs(c->y - canalNode->y) >= kReach)
                    continue;
                if (std::fabs(c->z - zb) < kReach) return true;
                next = c;
                break;
            }
        }
        if (!next) return false;
        p = next;
    }
}

int fwRunFemwaterCheck(std::vector<CheckerError>& records) {
    // Swapping with an empty vector frees the old storage too, so pointers to earlier records end
    // here and the message lines must be built again.
    std::vector<CheckerError>().swap(records);
    try {
        records.reserve(20);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fwRunFemwaterCheck");
        return 0;
    }
    // This return comes before the busy cursor is switched on, so there is nothing to undo.
    if (!me3DMesh.nodes.first && !me3DMesh.elements.first) return 0;
    gnBusyCursor(1);
    const FemwaterCheckOptions& o = femwaterCheckOptions;
    Checker check(records);
    if (o.runOptions) check.runOptions();
    if (o.mesh) check.mesh();
    if (o.initialConditions) check.initialConditions();
    if (o.timeControl) check.timeControl();
    if (o.outputControl) check.outputControl();
    if (o.materials) check.materials();
    if (o.boundaryConditions) check.boundaryConditions();
    if (o.canals) check.canals();
    if (o.sourceSinks) check.sourceSinks();
    // The iteration parameters have no check of their own.
    gnBusyCursor(0);
    // Headings and summary records are counted as well, so a positive result does not mean that a
    // problem was found.
    return static_cast<int>(records.size());
}
