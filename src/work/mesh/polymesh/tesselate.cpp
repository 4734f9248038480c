// The adaptive mesher's steps after the quad-tree: the polyline points made
// nodes (node strings), the elements outside the loops and inside the
// refine hexagons removed, the map polygons' outline and materials, the
// temporary tags that keep the relaxation's swaps off the strings, the
// refine rosettes and the closing clean-up.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "data/datasets/material.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/geom2d.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

// Turns polylines into chains of mesh nodes and edits the shared me2DMesh around them. The chains
// come from myiForceVerticesIntoMesh; removal, tagging and rosette filling read them as ordered
// pairs of neighbouring nodes, so the order of the nodes decides which side is which. Map tests
// run on copied rings with a height index, which myiBeginMapPolygons keeps until myiEndMapPolygons
// and which are otherwise rebuilt by each call that needs them. Element marks and, for a while,
// element materials serve as scratch state and must be set afresh before they are relied on.
MyStringFaults myStringFaults;

namespace {

// Values of Element::mark during the removal. The spread enters kUnvisited elements only, so both
// side values act as walls to each other.
constexpr std::int32_t kUnvisited = 0, kOuterSide = 1, kInnerSide = 2;

// The side spreads over every element reachable across element edges
// that is not visited yet, depth first on a stack of its own.
void myiSpreadElementSide(Element* start, std::vector<Element*>* stack) {
    // The caller must have marked the start already; its mark is the side that gets spread.
    const std::int32_t side = start->mark;
    stack->clear();
    stack->push_back(start);
    while (!stack->empty()) {
        Element* e = stack->back();
        stack->pop_back();
        int slot = 0;
        // k only counts the corners, while slot follows elNextCornerIndex, so the corner slots
        // need not be consecutive.
        for (int k = 0; k < elGetCornerCount(e); ++k, slot = elNextCornerIndex(e, slot)) {
            Element* n = elGetEdgeNeighbor(e, slot);
            if (!n || n->mark != kUnvisited) continue;
            // Marking at the push, not at the pop, keeps an element from entering the stack twice
            // through two neighbours.
            n->mark = side;
            stack->push_back(n);
        }
    }
}

// Compares node pointers, not positions, and scans all strings, so it is kept for the few nodes
// that have no element.
bool myiNodeOnStrings(const MyNodeStrings& strings, const MeshNode* n) {
    for (const auto& s : strings)
        for (const MeshNode* m : s)
            if (m == n) return true;
    return false;
}

}  // namespace

// ---- Node strings ------------------------------------------------------------------------------

bool myiForceVerticesIntoMesh(const Polystruct* list, MyNodeStrings* strings) {
    strings->clear();
    const int draw = myMeshingSettings.displayMeshingProcess ? 1 : 0;
    // The step's stop counts from here (a run has checked everything before).
    myiBeginRunChecks();
    try {
        for (const Polystruct* p = list; p; p = p->next) {
            std::vector<MeshNode*> string;
            string.reserve(static_cast<std::size_t>(p->count));
            for (int i = 0; i < p->count; ++i) {
                // The argument is true at i = 255, 511 and so on. A stop leaves as bad_alloc, so
                // it shares the exit and clean-up of a real allocation failure.
                if (myiRunMustStop(i % 256 == 255)) throw std::bad_alloc();
                const PolyPoint& q = p->points[i];
                SubTriangle s{nullptr, 0};
                MeshNode* n = nullptr;
                // A point in no element takes the nearest node if the two coincide; otherwise it
                // gets a free node with the polyline's own z, which is not inserted into the
                // triangulation and so has no element links.
                if (!myiFindElementContainingPoint(&me2DMesh.elements, &s, q.x, q.y)) {
                    const double point[3] = {q.x, q.y, q.z};
                    noFindNearestNode(&me2DMesh.nodes, point, &n);
                    if (!n || !gmPointsEqual2D(n->x, n->y, q.x, q.y)) n = myiNewNodeAt(q.x, q.y, q.z);
                } else {
                    // A coinciding corner is reused, so a polyline point on an existing node makes
                    // no duplicate, and two strings meeting at a point share its node.
                    n = myiNearestCorner(s.element, q.x, q.y);
                    if (!n || !gmPointsEqual2D(n->x, n->y, q.x, q.y)) {
                        // Inside the mesh the height comes from the sub-triangle, not from q.z, so
                        // the new node lies on the existing surface.
                        n = myiNewNodeAt(q.x, q.y, myiEvaluateZInSubTriangle(s, q.x, q.y));
                        if (n) mdInsertNodeIntoTriangulation(&me2DMesh.nodes, &me2DMesh.elements, &n, s.element, draw);
                    }
                }
                // Covers all ways above of getting a node, including the insertion, which is
                // handed n by address.
                if (!n) throw std::bad_alloc();
                string.push_back(n);
            }
            // New strings go in front.
            strings->insert(strings->begin(), std::move(string));
        }
    } catch (const std::bad_alloc&) {
        // The caller never sees half a set of strings, but nodes already added to me2DMesh stay
        // there.
        strings->clear();
        return false;
    }
    return true;
}

// ---- Removing elements -------------------------------------------------------------------------

void myiRemoveOuterElements(const MyNodeStrings& strings) {
    // Marks left by an earlier use would stop the spread or get elements deleted.
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->mark = kUnvisited;
    const bool report = myMeshingSettings.polygonConstructionMethod != 0;
    for (const auto& s : strings)
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            // The two directions of one edge give the elements on its two sides. An element
            // touching several string edges keeps the mark written last.
            Element* right = meFindElementWithEdge(s[i], s[i + 1]);
            Element* left = meFindElementWithEdge(s[i + 1], s[i]);
            if (right)
                right->mark = kOuterSide;
            else if (report)
                ++myStringFaults.outerNull;
            if (left)
                left->mark = kInnerSide;
            else if (report)
                ++myStringFaults.innerNull;
        }
    // Spreading waits until both sides of all string edges are marked. Started earlier, it could
    // run across an edge whose far side is still kUnvisited and claim the wrong region.
    std::vector<Element*> stack;
    for (const auto& s : strings)
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            Element* right = meFindElementWithEdge(s[i], s[i + 1]);
            Element* left = meFindElementWithEdge(s[i + 1], s[i]);
            if (right)
                myiSpreadElementSide(right, &stack);
            else if (report)
                ++myStringFaults.spreadOuterNull;
            if (left)
                myiSpreadElementSide(left, &stack);
            else if (report)
                ++myStringFaults.spreadInnerNull;
        }
    Element* next = nullptr;
    // Elements no spread reached are still kUnvisited and stay; only kOuterSide goes. The
    // successor is read first because the element is freed in the loop.
    for (Element* e = me2DMesh.elements.first; e; e = next) {
        next = e->next;
        if (e->mark != kOuterSide) continue;
        // Unlinking comes before freeing, since the node pass below takes empty elementLinks as
        // the sign of an unused node.
        noUnlinkElementFromNodes(e);
        elFreeElement(&me2DMesh.elements, &e);
    }
    MeshNode* nextNode = nullptr;
    for (MeshNode* n = me2DMesh.nodes.first; n; n = nextNode) {
        nextNode = n->next;
        // String nodes survive even without elements, because the strings still point to them and
        // later steps walk them.
        if (!n->elementLinks && !myiNodeOnStrings(strings, n)) noDeleteNode(&me2DMesh.nodes, &n);
    }
}

// ---- The map polygons ----------------------------------------------------------------------------

namespace {

// A ring and an index of its edges by height: the bands of its box, each
// listing the edges that reach within the tolerance of it. The point test
// reads only the edges of the point's band, which are all that count for
// the horizontal through it, and answers as gmPointInPolygon2D does.
struct Ring {
    std::vector<Mpoint3> points;
    double x0, x1, y0, y1;
    double bandHeight = 0.0;
    double tolerance = 0.0;               // the one the bands were made for
    std::vector<std::int32_t> bandStart;  // bands + 1 offsets into bandEdges
    std::vector<std::int32_t> bandEdges;  // edge i runs from point i to point i + 1 (cyclic)

    void index() {
        const int n = static_cast<int>(points.size());
        // On this return and the flat-ring one below bandStart stays empty, which sends holds() to
        // the full polygon test.
        if (n < 2) return;
        // About four edges a band, with at least 1 and at most 65536 bands: 100 points give 25.
        const int bands = std::max(1, std::min(n / 4, 1 << 16));
        bandHeight = (y1 - y0) / bands;
        // Written as a negation so that a NaN height is turned away along with zero.
        if (!(bandHeight > 0.0)) return;
        const double t = tolerance = gmTolerance;
        auto band = [&](double y) {
            // Clamped while still a double, because converting an out-of-range double to int is
            // undefined.
            const double b = std::floor((y - y0) / bandHeight);
            return static_cast<int>(std::clamp(b, 0.0, static_cast<double>(bands - 1)));
        };
        std::vector<std::int32_t> count(static_cast<std::size_t>(bands) + 1, 0);
        // A counting sort in two passes: the first counts the edges of each band, the second
        // writes them into their places.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < n; ++i) {
                const double a = points[i].y, b = points[(i + 1) % n].y;
                // Widened by the tolerance at both ends, so an edge that just touches a band's
                // limit is listed in the neighbouring band too.
                const int from = band(std::min(a, b) - t), to = band(std::max(a, b) + t);
                for (int k = from; k <= to; ++k) {
                    if (pass == 0)
                        ++count[static_cast<std::size_t>(k) + 1];
                    else
                        bandEdges[static_cast<std::size_t>(bandStart[static_cast<std::size_t>(k)] + count[static_cast<std::size_t>(k)]++)] = i;
                }
            }
            if (pass == 0) {
                // Counts were stored one place up, so the running sum gives the starts: 3 and 2
                // edges stand as 0 3 2 and become 0 3 5.
                for (int k = 0; k < bands; ++k) count[static_cast<std::size_t>(k) + 1] += count[static_cast<std::size_t>(k)];
                bandStart = count;
                bandEdges.assign(static_cast<std::size_t>(count.back()), 0);
                // From here count holds the number of edges already written to each band.
                std::fill(count.begin(), count.end(), 0);
            }
        }
    }

    bool holds(double x, double y) const {
        // The cheap rejection by the box; a NaN coordinate fails it as well.
        if (!(x >= x0 && x <= x1 && y >= y0 && y <= y1)) return false;
        // Bands made for a smaller tolerance may lack edges that now count, so a raised
        // gmTolerance falls back to the full test. A lowered one needs no new index.
        if (bandStart.empty() || gmTolerance > tolerance)
            return gmPointInPolygon2D(points.data(), static_cast<int>(points.size()), x, y) == 1;
        const int bands = static_cast<int>(bandStart.size()) - 1;
        // Must stay the same formula as in index(), or the wrong band is read. A point at y1 is
        // clamped into the last band.
        const int k = static_cast<int>(std::clamp(std::floor((y - y0) / bandHeight), 0.0, static_cast<double>(bands - 1)));
        const int n = static_cast<int>(points.size());
        const double t = gmTolerance;
        // The crossing count of foundation/crossing.h over the band's edges.
        int left = 0, right = 0;
        for (std::int32_t at = bandStart[static_cast<std::size_t>(k)]; at < bandStart[static_cast<std::size_t>(k) + 1]; ++at) {
            const int i = bandEdges[static_cast<std::size_t>(at)], j = (i + 1) % n;
            const Mpoint3& a = points[static_cast<std::size_t>(i)];
            const Mpoint3& b = points[static_cast<std::size_t>(j)];
            const double dy0 = std::fabs(a.y - y), dy1 = std::fabs(b.y - y);
            // Both ends are off the horizontal, so the edge counts where it crosses. From (0,0) to
            // (4,2) with the point (1,1), d is 2 - 1 = 1, a crossing to the right.
            if (dy0 > t && dy1 > t) {
                if ((a.y < y && y < b.y) || (b.y < y && y < a.y)) {
                    const double d = (y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x - x;
                    if (std::fabs(d) <= t) return false;
                    (d <= 0 ? left : right)++;
                }
            } else if (dy0 > t) {
                // With one end on the horizontal, the edge counts only if its other end is above.
                // A boundary passing through a corner then counts once, a peak not at all and a
                // valley twice, which keeps the parity right.
                const double d = b.x - x;
                if (std::fabs(d) <= t) return false;
                if (b.y < a.y) (d <= 0 ? left : right)++;
            } else if (dy1 > t) {
                const double d = a.x - x;
                if (std::fabs(d) <= t) return false;
                if (a.y < b.y) (d <= 0 ? left : right)++;
            } else if ((a.x <= x && x <= b.x) || (b.x <= x && x <= a.x)) {
                return false;
            }
        }
        // A point within the tolerance of an edge has already returned false, so the boundary does
        // not belong to the ring.
        return left % 2 == 1 && right % 2 == 1;
    }
};

// The rings are copies, but polygon points into the coverage and is not owned, so the record must
// not outlive the coverage's polygons.
struct MapPolygon {
    const FeaturePoly* polygon;
    Ring outer;
    std::vector<Ring> holes;
};

Ring myiRing(const Mpoint3* points, int count) {
    Ring r;
    r.points.assign(points, points + count);
    r.x0 = r.x1 = r.y0 = r.y1 = 0.0;
    if (count > 0) {
        r.x0 = r.x1 = points[0].x;
        r.y0 = r.y1 = points[0].y;
    }
    for (int i = 1; i < count; ++i) {
        r.x0 = std::min(r.x0, points[i].x), r.x1 = std::max(r.x1, points[i].x);
        r.y0 = std::min(r.y0, points[i].y), r.y1 = std::max(r.y1, points[i].y);
    }
    r.index();
    return r;
}

// The real polygons of the current coverage with their rings, in coverage
// order.
std::vector<MapPolygon> myiMapPolygons() {
    std::vector<MapPolygon> out;
    if (!currentCoverage) return out;
    for (const FeaturePoly* p = currentCoverage->polys.head; p; p = p->next) {
        if (p->id == 0 || !p->outer) continue;
        PolygonPointArrays* arrays = nullptr;
        feGetPolygonMpointArrays(p, &arrays);
        if (!arrays) continue;
        MapPolygon m{p, myiRing(arrays->outer, arrays->outerCount), {}};
        for (int h = 0; h < arrays->holeCount; ++h)
            m.holes.push_back(myiRing(arrays->holes[h].points, arrays->holes[h].count));
        // The arrays can go at once, because myiRing has copied their points.
        feFreePolygonPointArrays(&arrays);
        out.push_back(std::move(m));
    }
    return out;
}

// The rings of a run, made once; null outside a run.
std::unique_ptr<std::vector<MapPolygon>> myiMapCache;

const std::vector<MapPolygon>& myiRunPolygons(std::vector<MapPolygon>* local) {
    // The result refers to the cache or to *local, so the caller's vector must live as long as the
    // reference. Outside a run it is filled anew on each call, which is costly point by point.
    if (myiMapCache) return *myiMapCache;
    *local = myiMapPolygons();
    return *local;
}

bool myiInPolygon(const MapPolygon& m, double x, double y) {
    if (!m.outer.holds(x, y)) return false;
    // A point on a hole's edge is not held by the hole and so still counts as in the polygon.
    for (const Ring& h : m.holes)
        if (h.holds(x, y)) return false;
    return true;
}

}  // namespace

// The cache is a snapshot: changes to the coverage show only after the next call of this.
void myiBeginMapPolygons() { myiMapCache = std::make_unique<std::vector<MapPolygon>>(myiMapPolygons()); }
void myiEndMapPolygons() { myiMapCache.reset(); }

const FeaturePoly* myiMapPolygonAt(double x, double y) {
    std::vector<MapPolygon> local;
    // Where polygons overlap, the first in coverage order wins.
    for (const MapPolygon& m : myiRunPolygons(&local))
        if (myiInPolygon(m, x, y)) return m.polygon;
    return nullptr;
}

bool myiPointInMapPolygons(double x, double y) {
    std::vector<MapPolygon> local;
    for (const MapPolygon& m : myiRunPolygons(&local))
        if (myiInPolygon(m, x, y)) return true;
    return false;
}

void myiRemoveElementsOutsideMap() {
    std::vector<MapPolygon> local;
    // Without a coverage or a usable polygon this list is empty, and the loop below removes all
    // elements.
    const std::vector<MapPolygon>& polygons = myiRunPolygons(&local);
    Element* next = nullptr;
    for (Element* e = me2DMesh.elements.first; e; e = next) {
        next = e->next;
        bool inside = false;
        // The centroid alone decides, so an element astride the outline goes or stays whole.
        for (const MapPolygon& m : polygons)
            if ((inside = myiInPolygon(m, e->centroidX, e->centroidY))) break;
        if (inside) continue;
        noUnlinkElementFromNodes(e);
        elFreeElement(&me2DMesh.elements, &e);
    }
    myiDeleteUnusedNodes();
}

void myiAssignMaterialsFromMap() {
    std::vector<MapPolygon> local;
    const std::vector<MapPolygon>& polygons = myiRunPolygons(&local);
    // In overlaps the last polygon wins, unlike in myiMapPolygonAt. Elements in no polygon keep
    // their material.
    for (const MapPolygon& m : polygons)
        for (Element* e = me2DMesh.elements.first; e; e = e->next)
            if (myiInPolygon(m, e->centroidX, e->centroidY)) e->material = m.polygon->atts.material;
}

// ---- Temporary tags -----------------------------------------------------------------------------

void myiResetElementMaterials() {
    // Elements tagged by myiMarkChainElements point into its MyTags, so this must run before those
    // tags are released. It leaves preserveMaterialBoundaries as it is.
    Material* m = myiDefaultMaterial();
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->material = m;
}

void myiMarkChainElements(const MyNodeStrings& strings, MyTags* tags) {
    // The first tag of a pass is the default material; every further one a
    // record of the run's own, in no list, equal to nothing else.
    bool first = true;
    auto nextTag = [&]() -> Material* {
        if (first) {
            first = false;
            return myiDefaultMaterial();
        }
        // Held by unique_ptr so that the records stay put when the vector grows, since elements
        // already point to them.
        tags->push_back(std::make_unique<Material>());
        Material* tag = tags->back().get();
        // Drawn while the meshing is shown: each in a colour of its own.
        tag->id = -static_cast<std::int32_t>(tags->size());
        // The size is taken after the push, so the first tag has id -1 and colour 6; colours run
        // from 5 to 68 and then repeat.
        tag->color = 5 + static_cast<std::int32_t>(tags->size() % 64);
        tag->opacity = 1.0;
        return tag;
    };
    for (const auto& s : strings)
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            // The two sides draw separate tags, so the string edge becomes a material boundary. An
            // element on two string edges keeps the later tag, which is still its own.
            Element* right = meFindElementWithEdge(s[i], s[i + 1]);
            if (right) right->material = nextTag();
            Element* left = meFindElementWithEdge(s[i + 1], s[i]);
            if (left) left->material = nextTag();
        }
    myMeshingSettings.preserveMaterialBoundaries = 1;
}

// ---- Refine rosettes and the clean-up ----------------------------------------------------------

bool myiFillRefinePoints(const MyNodeStrings& refineStrings) {
    Material* material = myiDefaultMaterial();
    // String i is paired with refine point i, and the shorter of the two ends the loop.
    // myiForceVerticesIntoMesh returns its strings in the reverse of the polyline order, which
    // this pairing has to allow for.
    for (std::size_t i = 0; i < refineStrings.size() && static_cast<std::int32_t>(i) < myRefineCount; ++i) {
        const RefinePoint& r = myRefinePoints[i];
        MeshNode* centre = myiNewNodeAt(r.x, r.y, r.z);
        if (!centre) return false;
        const auto& s = refineStrings[i];
        // One triangle for each pair of neighbours, so the string must end on its first node to
        // close: 7 entries make 6 triangles.
        for (std::size_t k = 0; k + 1 < s.size(); ++k) {
            Element* e = nullptr;
            elNewElement(&me2DMesh.elements, &e, material, 3);
            if (!e) return false;
            e->nodes[0] = centre;
            // Taking s[k + 1] before s[k] makes counter-clockwise triangles of a string that runs
            // clockwise about the centre: centre (0,0), then (1,0), then (0,1).
            e->nodes[1] = s[k + 1];
            e->nodes[2] = s[k];
            std::uint8_t created = 0;
            mlNewMaterialzone(&me2DMesh.materialZones, &me2DMesh.zoneCount, material, &created);
            // The map steps test centroids, so a new element needs its own before they run.
            elComputeCentroid(e);
            noLinkElementToNodes(e);
        }
    }
    return true;
}

void myiDeleteUnusedNodes() {
    MeshNode* next = nullptr;
    for (MeshNode* n = me2DMesh.nodes.first; n; n = next) {
        next = n->next;
        // Spares no string nodes, unlike myiRemoveOuterElements, so strings kept across this call
        // may point to deleted nodes.
        if (!n->elementLinks) noDeleteNode(&me2DMesh.nodes, &n);
    }
}

void myiRenumberMesh() {
    std::int32_t id = 0;
    // Ids become 1, 2, 3 in list order, and maxId is set to the last so that it agrees with them;
    // an empty list gives 0.
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) n->id = ++id;
    me2DMesh.nodes.maxId = id;
    id = 0;
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->id = ++id;
    me2DMesh.elements.maxId = id;
}
