// The second half of a set operation: both surfaces cut along the
// intersection segments, the triangles around every intersection edge
// classified by the fan of faces about the edge, and every other triangle
// by flooding across edges from its classified neighbours, or by the point
// test where a piece touches no intersection at all.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "foundation/geom3d.h"
#include "work/geology/kernel/kernel.h"
#include "work/geology/solids/setops.h"
#include "work/geology/solids/setops_internal.h"
#include "foundation/messages.h"

namespace {

constexpr double kTwoPi = 6.283185308;

// Inserting a point adds at most two triangles and cutAlong inserts two points, hence room for
// four.
bool ensureRoom(SgiOperand& o) {
    while (o.count + 4 > o.capacity)
        if (!sgiGrowOperand(o, "sgiBuildAndClassifyNeighborhoods")) return false;
    return true;
}

// Inserts both ends of a segment into the operand and forces the segment
// between them; the chain comes back split at points lying on it. The
// start triangle of the forcing is returned through start.
bool cutAlong(SgiOperand& o, int low, int high, int fromTriangle, int mark, int* start) {
    SgiState& s = sgState;
    // Triangles from this index on are the ones the insertions append; their class and point-test
    // mark are zeroed below, as the later phases take 0 to mean unclassified.
    const int before = o.count;
    const int first =
        teInsertPoint(&o.count, o.capacity, o.triangles, o.neighbors, o.kinds, o.normals, s.points, fromTriangle, low);
    if (first < 0) return false;
    const int second =
        teInsertPoint(&o.count, o.capacity, o.triangles, o.neighbors, o.kinds, o.normals, s.points, first, high);
    if (second < 0) return false;
    for (int t = before; t < o.count; ++t) o.classes[2L * t] = o.classes[2L * t + 1] = 0;
    // The chain goes in as two ends and may come back longer. With 4 and 9 and a vertex 7 lying
    // between them it returns 4, 7, 9, and the callers store the pieces 4-7 and 7-9.
    s.edgeChain.count = 2;
    s.edgeChain.items[0] = low;
    s.edgeChain.items[1] = high;
    *start = second;
    return teForceSwap(&s.edgeChain, start, s.points, o.triangles, o.neighbors, o.kinds, o.normals, o.count, mark) == 0;
}

// Second phase: B is cut along every segment.
int cutB() {
    SgiState& s = sgState;
    // Storing pieces changes the table being walked, so the number of steps is bounded: 10
    // segments allow 64 * 26 = 1664. Reaching the bound leaves a note and ends the cutting without
    // returning failure.
    const long limit = 64L * (s.segmentCount + 16);
    long steps = 0;
    for (int i = 0; i < s.segmentCount;) {
        if (++steps > limit) {
            sgiNote("set operations: cutting the second operand did not settle; stopped");
            break;
        }
        // Taken by value, since removing and storing records changes the table under it.
        const IntersectionSegment r = s.segmentTable[i];
        // A negative triangleA marks a coplanar overlap not yet cut into A, which is forced with
        // mark 0.
        const int mark = r.triangleA >= 0 ? 1 : 0;
        if (!ensureRoom(s.b)) return 1;
        sgiRemoveSegment(i);
        int start = 0;
        if (!cutAlong(s.b, r.low, r.high, r.triangleB, mark, &start)) return 1;
        int m = s.segmentCount;
        for (int k = 0; k + 1 < s.edgeChain.count; ++k) {
            const int index = sgiStoreSegment(s.edgeChain.items[k], s.edgeChain.items[k + 1], r.triangleA, start);
            if (index < 0) return 1;
            m = std::min(m, index);
        }
        // m is the lowest slot a piece landed in. If i is 3 and the pieces went to 5 and 8, slot 3
        // now holds a record not yet handled and is visited again; a piece at 3 or before moves i
        // on.
        if (m <= i) ++i;
    }
    return 0;
}

// Third phase: A is cut along every segment.
int cutA() {
    SgiState& s = sgState;
    for (int i = 0; i < s.segmentCount; ++i) {
        const IntersectionSegment r = s.segmentTable[i];
        int mark = 1, triangleA = r.triangleA;
        // Undoes the overlap code: -1 is triangle 0 and -8 is triangle 7. The pieces are stored
        // with the plain index from the cut, so classifyAroundEdges no longer skips them.
        if (triangleA < 0) {
            mark = 0;
            triangleA = -(triangleA + 1);
        }
        if (!ensureRoom(s.a)) return 1;
        sgiRemoveSegment(i);
        int start = 0;
        if (!cutAlong(s.a, r.low, r.high, triangleA, mark, &start)) return 1;
        for (int k = 0; k + 1 < s.edgeChain.count; ++k)
            if (sgiStoreSegment(s.edgeChain.items[k], s.edgeChain.items[k + 1], start, r.triangleB) < 0) return 1;
    }
    return 0;
}

// One face in the fan about an edge. The angle is measured about the edge from the first face of
// A, and side is +1 when the face's normal points towards growing angles.
struct FanEntry {
    int triangle;
    int side;     // +1 or -1
    int operand;  // 1 A, 2 B
    double angle;
};

Mpoint3 cross(const Mpoint3& a, const Mpoint3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Mpoint3& a, const Mpoint3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Mpoint3 minus(const Mpoint3& a, const Mpoint3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// sgiAddToSortedList: distinct, ascending, negative indices ignored.
void addSorted(std::vector<int>& list, int t) {
    if (t < 0) return;
    auto at = std::lower_bound(list.begin(), list.end(), t);
    if (at == list.end() || *at != t) list.insert(at, t);
}

// With corners 4, 7, 9 and the edge 4-9 this gives 7. The first corner is returned if every corner
// is an end of the edge.
int farCorner(const SgiOperand& o, int t, int a, int k) {
    const std::int32_t* v = o.triangles + 3L * t;
    for (int i = 0; i < 3; ++i)
        if (v[i] != a && v[i] != k) return v[i];
    return v[0];
}

// sgiClassifyNeighborhood: the faces about the edge a-k in angle order;
// each takes its class from the next face of the other operand.
void classifyNeighborhood(int a, int k, const std::vector<int>& listA, const std::vector<int>& listB) {
    SgiState& s = sgState;
    if (listA.empty() || listB.empty()) return;
    const Mpoint3& pa = s.points[a];
    Mpoint3 e;
    const Mpoint3 d = minus(s.points[k], pa);
    gmNormalizeVector(d.x, d.y, d.z, &e);
    const int t0 = listA.front();
    // r lies in the first face, square to the edge, and must point into that face. When it points
    // away, r and e are turned together, which keeps this face's side at +1 as entered in the fan.
    Mpoint3 r = cross(s.a.normals[t0], e);
    if (dot(r, minus(s.points[farCorner(s.a, t0, a, k)], pa)) < 0.0) {
        r = {-r.x, -r.y, -r.z};
        e = {-e.x, -e.y, -e.z};
    }
    std::vector<FanEntry> fan;
    fan.push_back({t0, 1, 1, 0.0});
    auto add = [&](const SgiOperand& o, int operand, int t) {
        const Mpoint3& n = o.normals[t];
        Mpoint3 p = cross(e, n);
        if (dot(p, minus(s.points[farCorner(o, t, a, k)], pa)) < 0.0) p = {-p.x, -p.y, -p.z};
        // Both directions are square to e, so this is the signed turn from r to p, between -pi and
        // pi. Their lengths cancel, so p need not be a unit vector.
        const double angle = std::atan2(dot(cross(r, p), e), dot(r, p));
        const int side = dot(cross(n, e), p) > 0.0 ? 1 : -1;
        const FanEntry entry{t, side, operand, angle};
        // Faces at equal angles stay in the order they were added, A's before B's.
        auto at = std::upper_bound(fan.begin(), fan.end(), angle,
                                   [](double x, const FanEntry& f) { return x < f.angle; });
        fan.insert(at, entry);
    };
    for (std::size_t i = 1; i < listA.size(); ++i) add(s.a, 1, listA[i]);
    for (const int t : listB) add(s.b, 2, t);
    const int n = static_cast<int>(fan.size());
    auto classify = [&](const FanEntry& f, std::uint8_t c) {
        sgiClassifyTriangle(f.operand == 1 ? s.a : s.b, f.triangle, c);
    };
    // The class owed to the next face as partner in a coincident pair: 1 for same side, -1 for
    // opposite, 0 for none.
    int carry = 0;
    // The fan is a circle, so its last and first faces can coincide across the break at pi. Angles
    // -3.14159 and 3.14159 differ by 6.28318, which is within about 0.000005 of a full turn.
    if (std::fabs(kTwoPi - (fan[n - 1].angle - fan[0].angle)) < s.angleTolerance) {
        const bool same = fan[n - 1].side == fan[0].side;
        classify(fan[n - 1], same ? sgSameBoundary : sgOppositeBoundary);
        carry = same ? 1 : -1;
    }
    for (int j = 0; j < n; ++j) {
        const int next = (j + 1) % n;
        const double g = std::fabs(fan[next].angle - fan[j].angle);
        if (carry != 0) {
            classify(fan[j], carry > 0 ? sgSameBoundary : sgOppositeBoundary);
            carry = 0;
        } else if (g < s.angleTolerance || std::fabs(kTwoPi - g) < s.angleTolerance) {
            const bool same = fan[j].side == fan[next].side;
            classify(fan[j], same ? sgSameBoundary : sgOppositeBoundary);
            carry = same ? 1 : -1;
        } else {
            // Looks ahead past faces of its own operand; both lists are non-empty, so one of the
            // other is found. If that face's normal points onwards (side +1), this face lies
            // behind it and is inside.
            for (int step = 0; step < n; ++step) {
                const FanEntry& f = fan[(next + step) % n];
                if (f.operand == fan[j].operand) continue;
                classify(fan[j], f.side > 0 ? sgInside : sgOutside);
                break;
            }
        }
    }
}

// Fourth phase: the fans about every intersection edge.
void classifyAroundEdges() {
    SgiState& s = sgState;
    for (int i = 0; i < s.segmentCount; ++i) {
        // Records already used by an earlier pass carry -1 and are skipped.
        if (s.segmentTable[i].triangleA < 0) continue;
        const int low = s.segmentTable[i].low, high = s.segmentTable[i].high;
        std::vector<int> listA, listB;
        // Records of the same edge stand next to each other in the table. Their triangles are
        // pooled so that the edge is classified once with its whole fan.
        for (int j = i; j < s.segmentCount && s.segmentTable[j].low == low && s.segmentTable[j].high == high; ++j) {
            IntersectionSegment& r = s.segmentTable[j];
            auto gather = [&](const SgiOperand& o, int from, std::vector<int>& list) {
                // The stored index is only a starting point for the search, because later cuts may
                // have changed that triangle; one out of range starts from 0.
                int t = from < 0 || from >= o.count ? 0 : from, code = 0;
                if (teFindTriangleFromEdge(low, high, &t, &code, s.points, o.triangles, o.neighbors, o.kinds, o.normals,
                                           o.count) != 0) {
                    sgiNote("set operations: an intersection edge is missing from an operand");
                    return;
                }
                addSorted(list, t);
                // Neighbours are stored as index + 1 with a sign that does not matter here, so 5
                // and -5 both mean triangle 4. A 0, no neighbour, becomes -1 and addSorted ignores
                // it.
                const int e = o.neighbors[3L * t + (code < 0 ? -code : code) - 1];
                addSorted(list, (e < 0 ? -e : e) - 1);
            };
            gather(s.a, r.triangleA, listA);
            gather(s.b, r.triangleB, listB);
            r.triangleA = -1;
        }
        classifyNeighborhood(low, high, listA, listB);
    }
}

// sgiFloodClassify: the class spreads to every unclassified triangle
// reachable across edges, stopping at classified ones.
void flood(SgiOperand& o, int start, std::uint8_t c, std::vector<int>& stack) {
    stack.clear();
    stack.push_back(start);
    while (!stack.empty()) {
        const int t = stack.back();
        stack.pop_back();
        // Tested when popped, because a triangle can be pushed by several neighbours before its
        // turn comes. Triangles classified by the fans stop the spread here, which keeps a class
        // from crossing an intersection edge.
        if (o.classes[2L * t] != sgUnclassified) continue;
        o.classes[2L * t] = c;
        for (int k = 2; k >= 0; --k) {
            const int e = o.neighbors[3L * t + k];
            if (e != 0) stack.push_back((e < 0 ? -e : e) - 1);
        }
    }
}

// One corner speaks for the whole piece. That holds because classifyRest asks only for pieces with
// no classified neighbour to take a class from.
std::uint8_t pointClass(const SgiOperand& o, int t, SgiOperand& other) {
    const Mpoint3& p = sgState.points[o.triangles[3L * t]];
    return sgiPointInSolid(p.x, p.y, p.z, other.count, other.triangles, other.neighbors, other.normals, other.classes)
               ? sgInside
               : sgOutside;
}

// Fifth phase for one operand against the other.
void classifyRest(SgiOperand& o, SgiOperand& other) {
    std::vector<int> stack;
    // Without segments there are no fans to start from, so triangle 0 is tested and its class
    // spread; separate pieces are left to the loop below.
    if (sgState.segmentCount == 0 && o.count > 0) flood(o, 0, pointClass(o, 0, other), stack);
    for (;;) {
        bool flooded = false;
        int remembered = -1;
        for (int t = 0; t < o.count; ++t) {
            if (o.classes[2L * t] != sgUnclassified) continue;
            std::uint8_t c = sgUnclassified;
            for (int k = 0; k < 3 && c == sgUnclassified; ++k) {
                const int e = o.neighbors[3L * t + k];
                if (e != 0) c = o.classes[2L * ((e < 0 ? -e : e) - 1)];
            }
            if (c != sgUnclassified) {
                flood(o, t, c, stack);
                flooded = true;
            } else {
                remembered = t;
            }
        }
        // A flood later in the pass may have reached the remembered triangle, so the pass is
        // repeated. The point test is used only after a pass that flooded nothing, and each round
        // classifies at least one triangle, so the loop ends.
        if (flooded) continue;
        if (remembered < 0) break;
        flood(o, remembered, pointClass(o, remembered, other), stack);
    }
}

}  // namespace

// The first class given stays. Repeating it is harmless, which the fans rely on when a face is
// reached from several edges; a different one only leaves a note.
void sgiClassifyTriangle(SgiOperand& o, int t, std::uint8_t c) {
    if (t < 0 || t >= o.count) {
        sgiNote("set operations: a class was given to a triangle that does not exist");
        return;
    }
    std::uint8_t& current = o.classes[2L * t];
    if (current == sgUnclassified)
        current = c;
    else if (current != c)
        sgiNote("set operations: a triangle already classified was given another class; it keeps its first");
}

namespace {
// The first trouble of the running operation; the entry points read it.
std::string sgiFirstNote;
}  // namespace

// What the kernel met before this is the cause: it stays the first.
void sgiNote(const char* text) {
    if (sgiFirstNote.empty() && text) sgiFirstNote = teLastTrouble().empty() ? text : teLastTrouble();
}

// Both stores are emptied, since sgiLastNote falls back to the kernel's trouble and would
// otherwise report one from an earlier operation.
void sgiClearNotes() {
    sgiFirstNote.clear();
    teClearTroubles();
}

const std::string& sgiLastNote() { return sgiFirstNote.empty() ? teLastTrouble() : sgiFirstNote; }

int sgiBuildAndClassifyNeighborhoods() {
    SgiState& s = sgState;
    if (sgiFindSegments() != 0) return 1;
    sgiFreePlanIndexes();
    // B is cut first because cutB reads the negative overlap codes in triangleA, which cutA
    // replaces with plain indices.
    if (cutB() != 0 || cutA() != 0) return 1;
    try {
        // The fans come before the floods: their classes are both the starting points and the
        // barriers of classifyRest.
        classifyAroundEdges();
        classifyRest(s.a, s.b);
        classifyRest(s.b, s.a);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("sgiBuildAndClassifyNeighborhoods");
        return 1;
    }
    return 0;
}
