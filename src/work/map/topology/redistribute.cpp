// Vertex redistribution. New vertices are made before any old one goes, so
// an arc that cannot get its new vertices keeps its old ones.
#include "work/map/topology/redistribute.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "data/map/coverage/coverage_internal.h"
#include "data/map/coverage/point_arrays.h"
#include "foundation/messages.h"

RedistributeSettings feRedistributeSettings;

namespace {

// New vertices waiting to replace an arc's old ones: cells with their points,
// in order from the begin node. The cells are had first (reserve), so that a
// shortage is met before any point is made.
class NewVertices {
public:
    explicit NewVertices(Coverage* coverage) : coverage_(coverage) {}
    // Frees what was not handed over: vertices still in the chain, which after swapInto is empty,
    // and reserved cells that were never used.
    ~NewVertices() {
        discard();
        for (ArcVertex* cell : spare_) std::free(cell);
    }
    // A copy would free the same cells and points a second time.
    NewVertices(const NewVertices&) = delete;
    NewVertices& operator=(const NewVertices&) = delete;

    // False without memory for that many cells (none kept).
    bool reserve(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // Zeroed memory gives null links, so add sets only the links it needs. If a later cell
            // cannot be had, the destructor frees the earlier ones.
            auto* cell = static_cast<ArcVertex*>(utCalloc(1, sizeof(ArcVertex)));
            if (!cell) return false;
            spare_.push_back(cell);
        }
        return true;
    }
    // A vertex at the place, in a reserved cell; false when none is left.
    bool add(double x, double y, bool atHead = false) {
        if (spare_.empty()) return false;
        ArcVertex* cell = spare_.back();
        spare_.pop_back();
        FeaturePoint* p = nullptr;
        feNewFeaturePoint(coverage_, &p, 'v');
        // The height comes from the coverage, not from the old line or curve.
        p->x = x, p->y = y, p->z = coverage_->elevation;
        cell->vertex = p;
        // For an arc walked from its end node the vertices arrive in reverse. Putting each at the
        // head restores the order from the begin node: arrivals v3, v2, v1 end up as v1, v2, v3.
        if (atHead) {
            cell->next = head_;
            if (head_) head_->prev = cell;
            else tail_ = cell;
            head_ = cell;
        } else {
            cell->prev = tail_;
            if (tail_) tail_->next = cell;
            else head_ = cell;
            tail_ = cell;
        }
        return true;
    }
    // The arc's old vertices go and these take their place.
    void swapInto(FeatureArc* arc) {
        // The chain changes hands before anything is freed, and clearing head_ keeps the
        // destructor away from vertices the arc now owns. With an empty chain the arc is left
        // without vertices.
        ArcVertex* old = arc->vertices;
        arc->vertices = head_;
        head_ = tail_ = nullptr;
        while (old) {
            ArcVertex* next = old->next;
            if (old->vertex) feiFreeFeaturePoint(&coverage_->nodes, old->vertex);
            std::free(old);
            old = next;
        }
    }
    void discard() {
        while (head_) {
            ArcVertex* next = head_->next;
            feiFreeFeaturePoint(&coverage_->nodes, head_->vertex);
            std::free(head_);
            head_ = next;
        }
        tail_ = nullptr;
    }

private:
    Coverage* coverage_;
    std::vector<ArcVertex*> spare_;
    ArcVertex* head_ = nullptr;
    ArcVertex* tail_ = nullptr;
};

struct Point3 {
    double x, y, z;
};

Point3 of(const FeaturePoint* p) { return {p->x, p->y, p->z}; }

// Compares the nodes themselves, not their coordinates.
bool closedArc(const FeatureArc* arc) { return arc->beginNode == arc->endNode; }

}  // namespace

// ---- Linear -------------------------------------------------------------------------------------

bool feRedistributeArcVertices(FeatureArc* arc, std::int32_t subdivisions, double spacing) {
    if (!arc || !arc->coverage || !arc->beginNode || !arc->endNode) return false;
    Coverage* c = arc->coverage;
    const double length = feComputeArcLength(arc);
    const bool closed = closedArc(arc);
    double wanted = 0.0;  // new vertices, as a double until it is known to fit
    if (subdivisions > 0) {
        // n pieces need n - 1 vertices between the nodes: 4 subdivisions give 3.
        wanted = subdivisions - 1.0;
    } else {
        // Written as a negation so that a NaN spacing is refused too.
        if (!(spacing > 0.0)) return false;
        // An open arc shorter than the spacing loses all its vertices and becomes the straight
        // line between its nodes.
        if (spacing > length && !closed) {
            NewVertices none(c);
            none.swapInto(arc);
            return true;
        }
        // A short closed arc keeps one vertex, since with none it would shrink to its node.
        // Otherwise the number of pieces is rounded to the nearest: length 100 with spacing 30
        // gives 3 pieces, so 2 vertices about 33.3 apart.
        if (length < 2.5 * spacing && closed) wanted = 1.0;
        else wanted = std::trunc(length / spacing + 0.5) - 1.0;
    }
    if (wanted < 0.0) wanted = 0.0;
    // More vertices than an int counts cannot be had in any memory.
    if (wanted > 2147483646.0) {
        gnOutOfMemory("feRedistributeArcVertices");
        return false;
    }
    const int r = static_cast<int>(wanted);
    // The spacing really used, which divides the arc evenly. The limit above also keeps r + 1
    // within an int.
    const double step = length / (r + 1);
    NewVertices made(c);
    if (!made.reserve(static_cast<std::size_t>(r))) {
        gnOutOfMemory("feRedistributeArcVertices");
        return false;
    }
    int placed = 0;
    bool ok = true;
    if (arc->vertices) {
        // The old polyline with both nodes, so that each neighbouring pair is a segment to walk.
        std::vector<const FeaturePoint*> old{arc->beginNode};
        for (const ArcVertex* v = arc->vertices; v; v = v->next) old.push_back(v->vertex);
        old.push_back(arc->endNode);
        double before = 0.0;
        for (std::size_t i = 0; ok && i + 1 < old.size(); ++i) {
            const FeaturePoint* p = old[i];
            const FeaturePoint* q = old[i + 1];
            const double d = std::hypot(q->x - p->x, q->y - p->y);
            const bool last = i + 2 == old.size();
            // A segment takes every target that lies before its end. With step 25 and segments of
            // 30 and 70, the first takes 25 and the second takes 50 and 75. The last segment takes
            // all that are left, so rounding in the summed length cannot lose a vertex.
            while (ok && placed < r && (last || before + d > (placed + 1) * step)) {
                // The fraction along this segment; a segment of no length puts the vertex at its
                // start instead of dividing by zero.
                const double f = d > 0.0 ? ((placed + 1) * step - before) / d : 0.0;
                ok = made.add(p->x + (q->x - p->x) * f, p->y + (q->y - p->y) * f);
                ++placed;
            }
            before += d;
        }
    } else {
        // Without old vertices the arc is one straight line, so equal steps in x and y are enough.
        const FeaturePoint* b = arc->beginNode;
        const FeaturePoint* e = arc->endNode;
        const double dx = (e->x - b->x) / (r + 1), dy = (e->y - b->y) / (r + 1);
        double x = b->x, y = b->y;
        for (int j = 1; ok && j <= r; ++j) {
            x += dx, y += dy;
            ok = made.add(x, y);
        }
    }
    // Leaving here lets the destructor of `made` free the new vertices; the arc has not been
    // touched yet.
    if (!ok) {
        gnOutOfMemory("feRedistributeArcVertices");
        return false;
    }
    made.swapInto(arc);
    return true;
}

// ---- Spline -------------------------------------------------------------------------------------

FeatureArc* feiFindArcByNodesAndVertex(const FeaturePoint* a, const FeaturePoint* b, const FeaturePoint* vertex) {
    if (!a || !a->nodeData) return nullptr;
    // A string that goes straight from a to b passes b as the vertex, which means an arc without
    // vertices.
    if (vertex == b) vertex = nullptr;
    FeatureArc* last = nullptr;
    for (const ArcEnd* e = a->nodeData->arcEnds; e; e = e->next) {
        FeatureArc* arc = e->arc;
        last = arc;
        const FeaturePoint* other = arc->beginNode == a ? arc->endNode : arc->beginNode;
        if (other != b) continue;
        const FeaturePoint* first = arc->vertices ? arc->vertices->vertex : nullptr;
        if (vertex ? first == vertex : first == nullptr) return arc;
    }
    return last;
}

// Lays a cubic curve through the string's points, measures it by short chords and sets new
// vertices at equal lengths along it. The string may run over several arcs; each new vertex goes
// to the arc whose old segment it falls on, and the nodes stay where they are.
bool feiRedistributeSpline(ArcString* string) {
    std::vector<FeaturePoint*> p;
    for (ArcString* s = string; s; s = s->next)
        if (s->point) p.push_back(s->point);
    const std::size_t m = p.size();
    // Arcs are looked up from their nodes, so the string has to begin at one.
    if (m < 2 || !p[0]->nodeData) return false;
    const double spacing = feRedistributeSettings.splineSpacing;
    // Two points give no curve, so the arc is redistributed linearly with the spline spacing.
    if (m == 2) return feRedistributeArcVertices(feiFindArcByNodesAndVertex(p[0], p[1], nullptr), 0, spacing);
    if (!(spacing > 0.0)) return false;

    // The arc of the segment that starts at each point, and the end it is
    // walked from.
    std::vector<FeatureArc*> arcOf(m - 1, nullptr);
    std::vector<int> endOf(m - 1, 0);
    // A new arc is looked up at each node, and segments that start at a plain vertex inherit it.
    // For node, vertex, vertex, node, vertex, node, segments 0 to 2 belong to the first arc and 3
    // and 4 to the second.
    for (std::size_t i = 0; i + 1 < m; ++i) {
        if (p[i]->nodeData) {
            const FeaturePoint* nextNode = nullptr;
            for (std::size_t k = i + 1; k < m && !nextNode; ++k)
                if (p[k]->nodeData) nextNode = p[k];
            arcOf[i] = feiFindArcByNodesAndVertex(p[i], nextNode, p[i + 1]);
            endOf[i] = feGetArcEndIndex(arcOf[i], p[i]);
        } else if (i > 0) {
            arcOf[i] = arcOf[i - 1];
            endOf[i] = endOf[i - 1];
        }
        // The new points are all made in one coverage, so every arc must belong to it.
        if (!arcOf[i] || arcOf[i]->coverage != p[0]->coverage) return false;
    }
    Coverage* c = arcOf[0]->coverage;

    std::vector<Point3> t(m);
    // Tangents: an end point takes its single difference, an inner point half the incoming
    // difference plus the whole outgoing one. For x = 0, 10, 30 they are 10, 25 and 20; the
    // samples below apply them at half weight.
    for (std::size_t i = 0; i < m; ++i) {
        const Point3 here = of(p[i]);
        if (i == 0) {
            const Point3 n = of(p[1]);
            t[i] = {n.x - here.x, n.y - here.y, n.z - here.z};
        } else if (i == m - 1) {
            const Point3 b = of(p[m - 2]);
            t[i] = {here.x - b.x, here.y - b.y, here.z - b.z};
        } else {
            const Point3 b = of(p[i - 1]), n = of(p[i + 1]);
            t[i] = {(here.x - b.x) / 2 + (n.x - here.x), (here.y - b.y) / 2 + (n.y - here.y),
                    (here.z - b.z) / 2 + (n.z - here.z)};
        }
    }
    // Samples at t = 0.05, 0.10, ..., 1.00 of each segment, in order.
    std::vector<Point3> samples;
    samples.reserve((m - 1) * 20);
    // Cubic Hermite blending. At s = 1 only h01 is left and equals 1, so the twentieth sample is
    // the old point itself and the curve passes through it. Samples start at k = 1 because s = 0
    // is already the end of the segment before.
    for (std::size_t i = 1; i < m; ++i) {
        const Point3 a = of(p[i - 1]), b = of(p[i]);
        const Point3 ta = t[i - 1], tb = t[i];
        for (int k = 1; k <= 20; ++k) {
            const double s = 0.05 * k;
            const double h00 = 2 * (s - 1) * (s - 1) * (s + 0.5);
            const double h01 = -2 * s * s * (s - 1.5);
            const double h10 = s * (s - 1) * (s - 1);
            const double h11 = s * s * (s - 1);
            samples.push_back({h00 * a.x + h01 * b.x + 0.5 * (h10 * ta.x + h11 * tb.x),
                               h00 * a.y + h01 * b.y + 0.5 * (h10 * ta.y + h11 * tb.y),
                               h00 * a.z + h01 * b.z + 0.5 * (h10 * ta.z + h11 * tb.z)});
        }
    }
    // Lengths along the curve include z, although the new vertices take only x and y from it.
    const auto chord = [](const Point3& a, const Point3& b) {
        return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    };
    double total = 0.0;
    Point3 from = of(p[0]);
    for (const Point3& s : samples) total += chord(from, s), from = s;
    const bool closed = p[0] == p[m - 1];
    // A closed string gets at least 3 pieces so that it keeps an area. Otherwise the count is
    // rounded: 1000 at spacing 300 gives 3 pieces. A result of 0 or 1 means no new vertices.
    double pieces = 2.5 * spacing > total && closed ? 3.0 : std::trunc(total / spacing + 0.5);
    if (pieces > 2147483647.0) {
        gnOutOfMemory("feiRedistributeSpline");
        return false;
    }
    const int n = static_cast<int>(pieces);

    // The new vertices of each arc of the string, made before any old one goes.
    std::vector<FeatureArc*> arcs;
    // Neighbouring segments of one arc collapse into one entry, in string order.
    for (FeatureArc* a : arcOf)
        if (arcs.empty() || arcs.back() != a) arcs.push_back(a);
    std::vector<std::unique_ptr<NewVertices>> made;
    // Held by pointer because NewVertices cannot be copied or moved when the vector grows.
    for (std::size_t k = 0; k < arcs.size(); ++k) made.push_back(std::make_unique<NewVertices>(c));
    // Each arc may take every new vertex.
    const std::size_t wanted = n > 1 ? static_cast<std::size_t>(n - 1) : 0;
    for (auto& one : made)
        if (!one->reserve(wanted)) {
            gnOutOfMemory("feiRedistributeSpline");
            return false;
        }
    const auto madeOf = [&](const FeatureArc* a) {
        for (std::size_t k = 0; k < arcs.size(); ++k)
            if (arcs[k] == a) return made[k].get();
        return made[0].get();
    };
    bool ok = true;
    // Vertex k belongs at length total * k / n, counted over the whole string and not anew at each
    // node. With total 900 and n = 3 they lie at 300 and 600; the end of the string is not placed,
    // as it is a node or an old point.
    if (n > 1) {
        int k = 1;
        double before = 0.0;
        Point3 a = of(p[0]);
        for (std::size_t s = 0; ok && s < samples.size(); ++s) {
            const Point3& b = samples[s];
            const double d = chord(a, b);
            // Each old segment has 20 samples, so sample 45 lies on segment 2.
            const std::size_t segment = s / 20;
            while (ok && k < n && before + d >= total * k / n) {
                const double f = d > 0.0 ? (total * k / n - before) / d : 0.0;
                // A nonzero end index means the arc is walked against its own direction, so its
                // vertices are added at the head.
                ok = madeOf(arcOf[segment])->add(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, endOf[segment] != 0);
                ++k;
            }
            before += d;
            a = b;
        }
    }
    if (!ok) {
        gnOutOfMemory("feiRedistributeSpline");
        return false;
    }
    // The string's old vertices are those of its arcs: they go here.
    for (std::size_t k = 0; k < arcs.size(); ++k) made[k]->swapInto(arcs[k]);
    return true;
}
