// Jackknifing: each active point of the active scatter set is left out in
// turn and the others are interpolated at its place; the values become a
// new data set of the set beside the measured one.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/datasets/dataset.h"
#include "foundation/geom2d.h"
#include "foundation/predicates.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "work/interp/frame/interpolate_internal.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/interp_object.h"
#include "data/mesh/tetra.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "data/tin/vertex_geometry.h"

namespace {

struct ComputedStep {
    std::vector<float> values;
    std::vector<std::uint8_t> flags;  // 0 for the points that were not computed
    double max = -1e37;
    double min = 1e37;
    double time = 0.0;
    bool fromActive = false;
    const DataSetTimeStep* source = nullptr;
};

// Leaving one point out of inverse distance weighting changes only what
// lies near it: the weights at its place use its nearest points, and of
// their nodal functions only those fitted with it among their neighbours
// differ. So the neighbour lists and the fits of all points are made once
// per step, and each left-out point refits just those few. The lists come
// ascending with ties in list order, as the searches of a full preparation
// give them; wherever a tie at the edge of a list would let the
// triangulation's visiting order decide, or the triangulation of the
// remaining points would complain, the caller prepares in full instead.
// Copies the set's active points into `all` in their order: `order` holds the
// copies (each copy's secondMark is its index there) and `sourceIndex` their
// index in the set's values. False on a point without finite coordinates or
// when a copy cannot be made; the shortcuts then leave the work to the full
// preparation.
bool copyActivePoints(const ScatterSet* set, VertexList* all, std::vector<TinVertex*>& order,
                      std::vector<std::size_t>& sourceIndex) {
    for (const TinVertex* p = set->vertices.first; p; p = p->next) {
        if (!p->active) continue;
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return false;
        TinVertex* v = nullptr;
        vrNewVertex(all, &v);
        if (!v) return false;
        v->x = p->x;
        v->y = p->y;
        v->z = p->z;
        v->secondMark = static_cast<std::int32_t>(order.size());
        order.push_back(v);
        sourceIndex.push_back(static_cast<std::size_t>(p->id - 1));
    }
    return true;
}

class IdwLeaveOneOut {
public:
    IdwLeaveOneOut() {
        vrInitTempVertexList(&all_);
        vrInitTempVertexList(&patch_);
    }
    ~IdwLeaveOneOut() {
        index_.clear();
        vrFreeVertexList(&patch_);
        vrFreeVertexList(&all_);
    }
    IdwLeaveOneOut(const IdwLeaveOneOut&) = delete;
    IdwLeaveOneOut& operator=(const IdwLeaveOneOut&) = delete;

    // The options the shortcut reproduces: subset weights without
    // quadrants, and nodal functions that are fitted (or constant) rather
    // than taken from the triangles of a very small set.
    static bool applies(const Interpolation2DOptions& o, int activeCount) {
        return o.method == 1 && o.weightsComputation == 0 && o.weightsQuadrantOption == 0 &&
               o.weightsNumberOfPoints >= 1 && o.idwNodalFunction >= 0 && o.idwNodalFunction <= 2 &&
               activeCount - 1 >= 5;
    }

    // The active points of the set in their order and the values of the
    // computed steps (the set's point ids index them). False when the shortcut
    // cannot stand in for the full preparation.
    bool prepare(const ScatterSet* set, const std::vector<std::vector<float>>& stepValues) {
        const Interpolation2DOptions& o = inOptions2D;
        if (!copyActivePoints(set, &all_, order_, sourceIndex_)) return false;
        for (TinVertex* v : order_) std::fill_n(inCoefficients(v), 5, 0.0);
        const int n = static_cast<int>(order_.size());
        if (!applies(o, n)) return false;
        quadratic_ = o.idwNodalFunction == 2;
        fitCount_ = o.idwNodalFunction == 0 ? 0 : std::min(n - 2, o.nodalNumberOfPoints);
        if (fitCount_ < 0) fitCount_ = 0;
        weightCount_ = std::min(n - 1, o.weightsNumberOfPoints);
        stride_ = std::min(n - 1, std::max(fitCount_, weightCount_) + 2);
        for (int i = 0; i < weightCount_; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&patch_, &v);
            if (!v) return false;
            std::fill_n(inCoefficients(v), 5, 0.0);
        }
        if (!index_.build(&all_, 2)) return false;

        neighbours_.assign(static_cast<std::size_t>(n) * stride_, Neighbour{-1, kInFarDistance});
        found_.assign(static_cast<std::size_t>(n), 0);
        std::vector<ClosestVertex> list(static_cast<std::size_t>(stride_));
        double lo[2] = {order_[0]->x, order_[0]->y}, hi[2] = {lo[0], lo[1]};
        double closest = kInFarDistance;
        for (int i = 0; i < n; ++i) {
            const TinVertex* v = order_[static_cast<std::size_t>(i)];
            lo[0] = std::min(lo[0], v->x), lo[1] = std::min(lo[1], v->y);
            hi[0] = std::max(hi[0], v->x), hi[1] = std::max(hi[1], v->y);
            const double p[2] = {v->x, v->y};
            const int found = index_.nearest(p, stride_, -1, v, list.data());
            found_[static_cast<std::size_t>(i)] = found;
            for (int j = 0; j < found; ++j)
                at(i, j) = Neighbour{list[static_cast<std::size_t>(j)].vertex->secondMark,
                                     list[static_cast<std::size_t>(j)].distanceSquared};
            if (found > 0) closest = std::min(closest, at(i, 0).distanceSquared);
        }
        // Points the triangulation could take for duplicates (within a
        // ten-millionth of the extent, or of one unit in a tiny extent)
        // stop its preparation with a message; leave those sets to it.
        const double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], 1.0});
        if (!(std::sqrt(closest) > 1e-6 * extent)) return false;

        triangulates_ = o.nodalSearchLocal != 0 || o.weightsSearchLocal != 0;
        try {
            steps_.resize(stepValues.size());
            for (std::size_t k = 0; k < stepValues.size(); ++k) {
                Step& s = steps_[k];
                s.values.resize(static_cast<std::size_t>(n));
                for (int i = 0; i < n; ++i) {
                    const std::size_t source = sourceIndex_[static_cast<std::size_t>(i)];
                    s.values[static_cast<std::size_t>(i)] =
                        source < stepValues[k].size() ? stepValues[k][source] : 0.0f;
                }
                s.coefficients.assign(static_cast<std::size_t>(n) * 5, 0.0);
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (std::size_t k = 0; k < steps_.size(); ++k) {
            useStep(k);
            if (fitCount_ == 0) continue;
            for (int i = 0; i < n; ++i) {
                TinVertex* v = order_[static_cast<std::size_t>(i)];
                makeList(i, -1, list.data());
                iniFitNodalFunction(v, list.data(), fitCount_, quadratic_);
                std::copy_n(inCoefficients(v), 5, &steps_[k].coefficients[static_cast<std::size_t>(i) * 5]);
            }
        }
        return true;
    }

    // The value at the i-th active point interpolated from the others in step k,
    // with the full preparation's truncation. False when only the full
    // preparation can say (nothing evaluated then).
    bool leaveOut(int i, std::size_t k, double* value, std::uint8_t* failed) {
        if (triangulates_ && remainderCollinear(i)) return false;
        // The weights' list, unique at its edge.
        const int found = found_[static_cast<std::size_t>(i)];
        if (found > weightCount_ &&
            !(at(i, weightCount_ - 1).distanceSquared < at(i, weightCount_).distanceSquared))
            return false;
        useStep(k);
        std::vector<ClosestVertex>& list = scratch_;
        list.resize(static_cast<std::size_t>(stride_));
        TinVertex* pv = patch_.first;
        for (int j = 0; j < weightCount_; ++j, pv = pv->next) {
            const int w = at(i, j).index;
            const TinVertex* source = order_[static_cast<std::size_t>(w)];
            pv->x = source->x;
            pv->y = source->y;
            pv->value = source->value;
            if (fitCount_ == 0) {
                std::fill_n(inCoefficients(pv), 5, 0.0);
                continue;
            }
            bool listed = false;
            for (int q = 0; q < fitCount_ && !listed; ++q) listed = at(w, q).index == i;
            const int fw = found_[static_cast<std::size_t>(w)];
            if (listed) {
                // The fit without i reaches one neighbour further.
                if (fw > fitCount_ + 1 &&
                    !(at(w, fitCount_).distanceSquared < at(w, fitCount_ + 1).distanceSquared))
                    return false;
                makeList(w, i, list.data());
                iniFitNodalFunction(pv, list.data(), fitCount_, quadratic_);
            } else {
                int next = fitCount_;
                if (next < fw && at(w, next).index == i) ++next;
                if (next < fw && !(at(w, fitCount_ - 1).distanceSquared < at(w, next).distanceSquared))
                    return false;
                std::copy_n(&steps_[k].coefficients[static_cast<std::size_t>(w) * 5], 5, inCoefficients(pv));
            }
        }
        const TinVertex* p = order_[static_cast<std::size_t>(i)];
        TriangleList none{0, nullptr};
        *value = inInterpolate2D(p->x, p->y, &patch_, &none, failed);
        return true;
    }

private:
    struct Neighbour {
        int index;
        double distanceSquared;
    };
    struct Step {
        std::vector<float> values;
        std::vector<double> coefficients;  // five per point
    };

    Neighbour& at(int i, int j) { return neighbours_[static_cast<std::size_t>(i) * stride_ + j]; }

    void useStep(std::size_t k) {
        if (k == currentStep_) return;
        currentStep_ = k;
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->value = steps_[k].values[i];
    }

    // The fitCount_ nearest of point w without point `without`.
    void makeList(int w, int without, ClosestVertex* list) {
        int taken = 0;
        const int fw = found_[static_cast<std::size_t>(w)];
        for (int j = 0; j < fw && taken < fitCount_; ++j) {
            const Neighbour& e = at(w, j);
            if (e.index == without) continue;
            list[taken++] = ClosestVertex{order_[static_cast<std::size_t>(e.index)], e.distanceSquared};
        }
        for (int j = taken; j < fitCount_; ++j) list[j] = ClosestVertex{nullptr, kInFarDistance};
    }

    // Whether the points without i lie on one line as the triangulation
    // judges it: from the first point of the list to the one farthest from
    // it, every point on that line.
    bool remainderCollinear(int i) const {
        const TinVertex* a = nullptr;
        for (const TinVertex* v = all_.first; v && !a; v = v->next)
            if (v->secondMark != i) a = v;
        if (!a) return true;
        const TinVertex* b = nullptr;
        double far = -1.0;
        for (const TinVertex* v = a->next; v; v = v->next) {
            if (v->secondMark == i) continue;
            const double dx = v->x - a->x, dy = v->y - a->y;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > far) {
                far = d;
                b = v;
            }
        }
        if (!b) return true;
        for (const TinVertex* v = all_.first; v; v = v->next)
            if (v->secondMark != i && !gmPointOnVertexLine2D(a, b, v->x, v->y)) return false;
        return true;
    }

    VertexList all_;    // the active points, as the active-point copy chains them
    VertexList patch_;  // the weight points of the point left out
    std::vector<TinVertex*> order_;          // all_ in the order the points were made
    std::vector<std::size_t> sourceIndex_;   // their index in the set's values
    std::vector<Neighbour> neighbours_;      // stride_ per point, ascending
    std::vector<int> found_;
    std::vector<Step> steps_;
    std::vector<ClosestVertex> scratch_;
    InPointIndex index_;
    int fitCount_ = 0;
    int weightCount_ = 0;
    int stride_ = 0;
    bool quadratic_ = false;
    bool triangulates_ = false;
    std::size_t currentStep_ = static_cast<std::size_t>(-1);
};

// Leaving one point out of linear interpolation changes the triangulation
// only inside the point's star: the triangle of the others that holds the
// point has three of its neighbours as corners. So the active points are
// triangulated once, and each left-out point takes the triangle of its
// neighbours that holds it strictly and whose circle holds none of the
// others. That is the triangle a fresh triangulation without the point
// finds wherever the answer does not hang on a tie: four points on one
// circle about the star, the point on an edge, or the point on the hull;
// there the caller prepares in full instead. Every test is exact.
class LinearLeaveOneOut {
public:
    LinearLeaveOneOut() {
        vrInitTempVertexList(&all_);
        trInitTriangleList(&triangles_);
    }
    ~LinearLeaveOneOut() {
        vrClearTriangleLinks(&all_);
        trFreeTriangleList(&triangles_);
        vrFreeVertexList(&all_);
    }
    LinearLeaveOneOut(const LinearLeaveOneOut&) = delete;
    LinearLeaveOneOut& operator=(const LinearLeaveOneOut&) = delete;

    static bool applies(const Interpolation2DOptions& o, int activeCount) {
        return o.method == 0 && activeCount - 1 >= 3;
    }

    // The triangle of every active point of the set, or none where only the
    // full preparation can say. False when the shortcut cannot stand in
    // for it at all (nothing said then).
    bool prepare(const ScatterSet* set, const std::vector<std::vector<float>>& stepValues) {
        if (!copyActivePoints(set, &all_, order_, sourceIndex_)) return false;
        const int n = static_cast<int>(order_.size());
        if (!applies(inOptions2D, n)) return false;
        // What the triangulation would say (duplicates, say) the full
        // preparation says in its own words.
        std::vector<GnHeldMessage> held;
        gnHoldMessages(&held);
        const int saved = tinOptions.triangulationMethod;
        tinOptions.triangulationMethod = n <= 200 ? 0 : 2;
        const bool stopped = tnTriangulate(&all_, &triangles_);
        tinOptions.triangulationMethod = saved;
        gnHoldMessages(nullptr);
        if (stopped || !held.empty()) return false;
        for (const TinVertex* v : order_)
            if (!v->triangles) return false;
        if (!delaunay()) return false;
        values_ = &stepValues;
        corners_.assign(static_cast<std::size_t>(n) * 3, -1);
        for (int i = 0; i < n; ++i) findTriangle(i);
        return true;
    }

    // The value at the i-th active point interpolated linearly from the
    // others in step k. False when only the full preparation can say.
    bool leaveOut(int i, std::size_t k, double* value) const {
        const int* c = &corners_[static_cast<std::size_t>(i) * 3];
        if (c[0] < 0) return false;
        TinVertex corner[3]{};
        TinTriangle triangle{};
        for (int q = 0; q < 3; ++q) {
            const TinVertex* v = order_[static_cast<std::size_t>(c[q])];
            const std::size_t source = sourceIndex_[static_cast<std::size_t>(c[q])];
            corner[q].x = v->x;
            corner[q].y = v->y;
            corner[q].z = v->z;
            corner[q].value = source < (*values_)[k].size() ? (*values_)[k][source] : 0.0f;
            triangle.corners[q] = &corner[q];
        }
        const TinVertex* p = order_[static_cast<std::size_t>(i)];
        double result = inComputeTriangleLinearValue(&triangle, p->x, p->y);
        const Interpolation2DOptions& o = inOptions2D;
        if (o.truncate) {
            if (o.truncateMin > result) result = o.truncateMin;
            if (o.truncateMax < result) result = o.truncateMax;
        }
        *value = result;
        return true;
    }

private:
    static int turn(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
        return gmOrient2D(a->x, a->y, b->x, b->y, c->x, c->y);
    }
    // +1 strictly inside the circle through a, b, c, -1 strictly outside.
    static int inside(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* d) {
        return gmInCircle(a->x, a->y, b->x, b->y, c->x, c->y, d->x, d->y) * turn(a, b, c);
    }

    // The triangle across the edge from a to b of a triangle that runs
    // a, b: the one that holds b, a in its turn.
    static const TinTriangle* across(const TinVertex* a, const TinVertex* b) {
        for (const TriangleCornerLink* l = b->triangles; l; l = l->next) {
            const TinTriangle* t = l->triangle;
            const int k = trGetVertexIndex(t, b);
            if (k >= 0 && t->corners[trNextIndex(k)] == a) return t;
        }
        return nullptr;
    }

    // Whether the triangulation is the Delaunay triangulation of the points
    // (every edge locally Delaunay, ties allowed) over their convex hull.
    bool delaunay() {
        std::vector<std::pair<const TinVertex*, const TinVertex*>> boundary;
        for (const TinTriangle* t = triangles_.first; t; t = t->next) {
            if (turn(t->corners[0], t->corners[1], t->corners[2]) >= 0) return false;  // clockwise, not flat
            for (int k = 0; k < 3; ++k) {
                const TinVertex* a = t->corners[k];
                const TinVertex* b = t->corners[trNextIndex(k)];
                const TinTriangle* n = across(a, b);
                if (!n) {
                    boundary.push_back({a, b});
                    continue;
                }
                const int far = 3 - trGetVertexIndex(n, a) - trGetVertexIndex(n, b);
                if (far < 0 || far > 2) return false;
                if (inside(t->corners[0], t->corners[1], t->corners[2], n->corners[far]) > 0) return false;
            }
        }
        // A clockwise triangulation of a convex region has its hull running
        // clockwise with no turn to the left at any corner.
        std::sort(boundary.begin(), boundary.end());
        for (const auto& e : boundary) {
            auto next = std::lower_bound(boundary.begin(), boundary.end(),
                                         std::make_pair(e.second, static_cast<const TinVertex*>(nullptr)));
            if (next == boundary.end() || next->first != e.second) return false;
            if (turn(e.first, e.second, next->second) > 0) return false;
        }
        return !boundary.empty();
    }

    // Sets the corners for point i when the answer is certain.
    void findTriangle(int i) {
        const TinVertex* p = order_[static_cast<std::size_t>(i)];
        // The star's far edges, clockwise: each corner once at each end
        // when the star closes round the point.
        std::vector<std::pair<const TinVertex*, const TinVertex*>> rim;
        for (const TriangleCornerLink* l = p->triangles; l; l = l->next) {
            const TinTriangle* t = l->triangle;
            const int k = trGetVertexIndex(t, p);
            if (k < 0) return;
            rim.push_back({t->corners[trNextIndex(k)], t->corners[trPrevIndex(k)]});
        }
        constexpr std::size_t kMostNeighbours = 32;
        if (rim.size() < 3 || rim.size() > kMostNeighbours) return;
        std::vector<const TinVertex*> ring;
        ring.reserve(rim.size());
        const TinVertex* at = rim.front().first;
        for (std::size_t step = 0; step < rim.size(); ++step) {
            const auto e = std::find_if(rim.begin(), rim.end(), [at](const auto& r) { return r.first == at; });
            if (e == rim.end()) return;  // open: the point is on the hull
            ring.push_back(at);
            at = e->second;
        }
        if (at != ring.front()) return;
        const std::size_t m = ring.size();
        for (std::size_t q = 0; q < m; ++q) {
            const TinVertex* a = ring[q];
            const TinVertex* b = ring[(q + 1) % m];
            const TinVertex* c = ring[(q + 2) % m];
            // Spoke p-b: both its triangles on one circle is a tie.
            if (inside(p, a, b, c) == 0) return;
            // Rim a-b: likewise with the triangle beyond it.
            if (const TinTriangle* beyond = across(a, b)) {
                const int far = 3 - trGetVertexIndex(beyond, a) - trGetVertexIndex(beyond, b);
                if (far < 0 || far > 2 || inside(p, a, b, beyond->corners[far]) >= 0) return;
            }
        }
        int found[3] = {-1, -1, -1};
        for (std::size_t a = 0; a < m; ++a)
            for (std::size_t b = a + 1; b < m; ++b)
                for (std::size_t c = b + 1; c < m; ++c) {
                    const TinVertex *u = ring[a], *v = ring[b], *w = ring[c];
                    const int o = turn(u, v, w);
                    if (o == 0) continue;
                    const int s0 = turn(u, v, p), s1 = turn(v, w, p), s2 = turn(w, u, p);
                    if (s0 == -o || s1 == -o || s2 == -o) continue;  // the point lies outside
                    if (s0 == 0 || s1 == 0 || s2 == 0) return;      // on an edge
                    bool empty = true;
                    for (std::size_t r = 0; r < m && empty; ++r) {
                        if (r == a || r == b || r == c) continue;
                        const int in = inside(u, v, w, ring[r]);
                        if (in == 0) return;
                        empty = in < 0;
                    }
                    if (!empty) continue;
                    if (found[0] >= 0) return;
                    // Clockwise, as the triangulation makes its triangles.
                    found[0] = u->secondMark;
                    found[1] = o > 0 ? w->secondMark : v->secondMark;
                    found[2] = o > 0 ? v->secondMark : w->secondMark;
                }
        if (found[0] < 0) return;
        std::copy(found, found + 3, &corners_[static_cast<std::size_t>(i) * 3]);
    }

    VertexList all_;
    TriangleList triangles_;
    std::vector<TinVertex*> order_;         // the active points in the set's order
    std::vector<std::size_t> sourceIndex_;  // their index in the set's values
    std::vector<int> corners_;              // three per point, -1 for none
    const std::vector<std::vector<float>>* values_ = nullptr;
};

}  // namespace

void scJackknife(bool fromScript) {
    const int module = ModuleCode == 11 ? 11 : 8;
    const bool is2D = module == 8;
    ScatterSet* set = sciActiveScatterSet(module);
    if (!set) return;
    DataSet* source = set->vertices.scalarDataSets.active;
    if (!source || !source->timeSteps) {
        gnMessage(mkStop, "The active scatter point set has no data set to interpolate.");
        return;
    }
    const int n = set->vertices.count;
    const bool allSteps = (is2D ? interpolateAllTimeSteps2D : interpolateAllTimeSteps3D) != 0;
    const bool kriging = is2D ? inOptions2D.method == 4 : inOptions3D.method == 2;
    SciKrigingLoan* loan = allSteps && kriging ? sciSetTemporaryKrigingPointers(source) : nullptr;
    auto giveBack = [&]() { sciResetTemporaryKrigingPointers(source, &loan); };

    std::vector<ComputedStep> steps;
    try {
        for (const DataSetTimeStep* s = source->timeSteps; s; s = s->next) {
            if (!allSteps && s != source->activeTimeStep) continue;
            ComputedStep c;
            c.values.assign(static_cast<std::size_t>(n), 0.0f);
            c.flags.assign(static_cast<std::size_t>(n), 0);
            c.time = s->time;
            c.fromActive = s == source->activeTimeStep;
            c.source = s;
            steps.push_back(std::move(c));
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("scJackknife");
        giveBack();
        return;
    }

    if (!fromScript) {
        interpolatedDataSetName = sciDefaultInterpolatedName(source, allSteps, nullptr);
        scMapElevationsOffered = 0;
        std::uint8_t cancelled = 0;
        sciInterpolateToObjectDialog("Jackknife to active scatterpoint set", &cancelled);
        if (cancelled) {
            giveBack();
            return;
        }
    }

    bool active = false;
    for (const TinVertex* p = set->vertices.first; p; p = p->next) active = active || p->active;
    const bool initialised = is2D ? inInitializeInterpolate2D() : inInitializeInterpolate3D();
    if (!initialised) {
        giveBack();
        return;
    }
    if (!active) {
        // Nothing to leave out: the minimum-point check tells the user.
        VertexList none;
        vrInitVertexList(&none);
        if (is2D)
            inCheckMinimumPoints2D(none);
        else
            inCheckMinimumPoints3D(none);
        if (is2D)
            inFreeInterpolate2D();
        else
            inFreeInterpolate3D();
        giveBack();
        return;
    }

    // The scaled z are undone from the kept ones: dividing back would move
    // the points' z by a rounding step.
    std::vector<double> keptZ;
    if (!is2D) {
        try {
            keptZ.reserve(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("scJackknife");
            inFreeInterpolate3D();
            giveBack();
            return;
        }
    }
    gnBusyCursor(1);
    gnProgress(0.0, "Jackknifing", 0);
    if (!is2D)
        for (TinVertex* v = set->vertices.first; v; v = v->next) {
            keptZ.push_back(v->z);
            v->z *= inOptions3D.zScaleEffective;
        }

    TriangleList& triangles = set->triangles;
    trInitTriangleList(&triangles);
    TetraList& tetrahedra = set->tetrahedra;
    tetrahedra = TetraList{0, nullptr};
    bool failed = false;
    bool checked = false;

    auto store = [&](std::size_t k, const TinVertex* p, double value) {
        ComputedStep& c = steps[k];
        const std::size_t index = static_cast<std::size_t>(p->id - 1);
        if (index < c.values.size()) {
            c.values[index] = static_cast<float>(value);
            c.flags[index] = 1;
        }
        if (value > c.max) c.max = value;
        if (value < c.min) c.min = value;
    };

    // The values and activity flags of the computed steps, by point id.
    std::vector<std::vector<float>> stepValues;
    std::vector<std::vector<std::uint8_t>> stepFlags;
    try {
        stepValues.resize(steps.size());
        stepFlags.resize(steps.size());
        for (std::size_t k = 0; k < steps.size() && !failed; ++k)
            if (!fnGetScalarDataFromBinaryFile(source->fileName.c_str(), steps[k].source->fileOffset, n, n,
                                               stepValues[k], stepFlags[k]))
                failed = true;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("scJackknife");
        failed = true;
    }

    // Leaves p out by preparing the interpolation over a list of the other
    // active points, once per computed step: the list the active-point copy
    // would make, in its order and with its values, lent the source data
    // set for what the methods read of it. False when that failed.
    auto leaveOutInFull = [&](TinVertex* p) {
        bool ok = true;
        p->active = 0;
        VertexList copy;
        vrInitTempVertexList(&copy);
        for (const TinVertex* q = set->vertices.first; q && ok; q = q->next) {
            if (!q->active) continue;
            TinVertex* v = nullptr;
            vrNewVertex(&copy, &v);
            if (!v) {
                ok = false;
                break;
            }
            v->x = q->x;
            v->y = q->y;
            v->z = q->z;
            v->value = q->value;
            v->secondMark = q->id;
        }
        std::vector<TinVertex*> chain;
        try {
            for (TinVertex* v = copy.first; v; v = v->next) chain.push_back(v);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("scJackknife");
            ok = false;
        }
        copy.scalarDataSets.active = source;
        std::swap(set->vertices, copy);
        VertexList& points = set->vertices;
        if (ok && !checked) {
            checked = true;
            if (!(is2D ? inCheckMinimumPoints2D(points) : inCheckMinimumPoints3D(points))) ok = false;
        }
        for (std::size_t k = 0; k < steps.size() && ok; ++k) {
            const std::vector<float>& values = stepValues[k];
            const std::vector<std::uint8_t>& flags = stepFlags[k];
            for (TinVertex* v = points.first; v; v = v->next) {
                const std::size_t i = static_cast<std::size_t>(v->secondMark - 1);
                v->value = i < values.size() ? values[i] : 0.0f;
                v->active = i < flags.size() ? flags[i] : 1;
            }
            const bool prepared = is2D ? inPrepareInterpolate2D(&points, &triangles, module)
                                       : inPrepareInterpolate3D(&points, &tetrahedra, module);
            if (prepared) {
                std::uint8_t bad = 0;
                const double value = is2D ? inInterpolate2D(p->x, p->y, &points, &triangles, &bad)
                                          : inInterpolate3D(p->x, p->y, p->z, &points, &tetrahedra, &bad);
                if (bad)
                    ok = false;
                else
                    store(k, p, value);
            } else {
                ok = false;
            }
            if (is2D)
                inEndInterpolate2D(&triangles, &points);
            else
                inEndInterpolate3D(&tetrahedra, &points);
            tnRelinkVertices(&points, chain);
        }
        std::swap(set->vertices, copy);
        copy.scalarDataSets.active = nullptr;  // lent, not owned
        vrClearTriangleLinks(&copy);
        vrFreeVertexList(&copy);
        p->active = 1;
        return ok;
    };

    int activeCount = 0;
    for (const TinVertex* p = set->vertices.first; p; p = p->next) activeCount += p->active ? 1 : 0;
    // A shortcut stands in for the full preparation only where it applies;
    // the methods it serves ask only for a number of points.
    auto prepareShortcut = [&](auto& made) {
        using Shortcut = typename std::decay_t<decltype(made)>::element_type;
        if (failed || !is2D || !Shortcut::applies(inOptions2D, activeCount)) return;
        try {
            made = std::make_unique<Shortcut>();
            if (!made->prepare(set, stepValues)) made.reset();
        } catch (const std::bad_alloc&) {
            made.reset();
        }
        if (!made) return;
        VertexList remaining;
        vrInitVertexList(&remaining);
        remaining.count = activeCount - 1;
        checked = true;
        if (!inCheckMinimumPoints2D(remaining)) failed = true;
    };
    std::unique_ptr<IdwLeaveOneOut> shortcut;
    prepareShortcut(shortcut);
    std::unique_ptr<LinearLeaveOneOut> linear;
    prepareShortcut(linear);

    int counted = 0;
    int activeIndex = 0;
    std::vector<double> quick(steps.size(), 0.0);
    for (TinVertex* p = set->vertices.first; p && !failed; p = p->next) {
        ++counted;
        if (p->active) {
            bool done = false;
            if (linear) {
                done = true;
                for (std::size_t k = 0; k < steps.size() && done; ++k) done = linear->leaveOut(activeIndex, k, &quick[k]);
                if (done)
                    for (std::size_t k = 0; k < steps.size(); ++k) store(k, p, quick[k]);
            }
            if (shortcut) {
                done = true;
                for (std::size_t k = 0; k < steps.size() && done; ++k) {
                    std::uint8_t bad = 0;
                    done = shortcut->leaveOut(activeIndex, k, &quick[k], &bad);
                    if (done && bad) failed = true;
                }
                if (done && !failed)
                    for (std::size_t k = 0; k < steps.size(); ++k) store(k, p, quick[k]);
            }
            if (!done && !failed && !leaveOutInFull(p)) failed = true;
            ++activeIndex;
        }
        if (!failed && counted % 5 == 0 && !gnProgress(static_cast<double>(counted) / n, "Jackknifing", 1))
            failed = true;
    }
    shortcut.reset();
    linear.reset();
    gnProgress(1.0, "Jackknifing", 2);
    if (is2D)
        inFreeInterpolate2D();
    else
        inFreeInterpolate3D();
    if (!is2D) {
        std::size_t k = 0;
        for (TinVertex* v = set->vertices.first; v && k < keptZ.size(); v = v->next) v->z = keptZ[k++];
    }

    if (!failed) {
        DataSetList* list = &set->vertices.scalarDataSets;
        DataSet* made = fnNewFunction(list);
        std::FILE* file = made ? fnInitializeBinaryFile(3000, is2D ? dok2DScatter : dok3DScatter,
                                                        made->fileName.c_str())
                               : nullptr;
        bool written = file && fnWriteScalarInfoToBinaryFile(n, n, sciScatterSetId(set),
                                                             interpolatedDataSetName.c_str(), file) != 0;
        if (written) {
            made->deleteFile = 1;
            made->name = interpolatedDataSetName;
            for (const ComputedStep& c : steps) {
                DataSetTimeStep* t = fniNewFunctionTimeStep(made);
                if (!t) {
                    written = false;
                    break;
                }
                if (c.fromActive) made->activeTimeStep = t;
                t->max = c.max;
                t->min = c.min;
                t->time = c.time;
                if (c.max > made->max) made->max = c.max;
                if (c.min < made->min) made->min = c.min;
                // Points that were not left out carry flag 0.
                bool allComputed = true;
                for (std::uint8_t f : c.flags) allComputed = allComputed && f;
                t->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, n, allComputed ? nullptr : c.flags.data(),
                                                                  c.values.data(), c.time, file);
                if (t->fileOffset == 0) {
                    written = false;
                    break;
                }
            }
        }
        if (file) std::fclose(file);
        if (written) {
            fnSortFunctionTimeSteps(made);
            if (!made->activeTimeStep) made->activeTimeStep = made->timeSteps;
            list->active = made;
        } else if (made) {
            fnDeleteFunction(list, &made);
        }
    }
    giveBack();
    vrLoadActiveDataSetValues(&set->vertices);
    gnBusyCursor(0);
}
