// The polyline records and lists of the polygon mesher, their point sizes,
// the point-in-loop test, the nesting check and the mesh boundaries as loops.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <new>
#include <vector>

#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/geom2d.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "work/mesh/edit/mesh_breaklines.h"
#include "work/mesh/polymesh/polymesh.h"

// Keeps the mesher's polylines in three linked lists (loops, breaklines, refine hexagons) and
// derives from them the point sizes, the loops' turning direction and their extents. Polylines are
// pushed, cleaned of duplicates and oriented here, and each of these changes ends in
// myiPointsChanged, so that what was built from the points is built again. Loops can also come
// from an existing 2D mesh, whose free edges are walked into closed rings and then given sizes.
// Point sizes are only as fresh as the last myiComputePointSizes, so it has to follow changes to
// the points. The remaining functions pass calls on to myMeshHooks or to the breakline service and
// settle what a caller gets when a hook is empty.
Polystruct* myLoopList = nullptr;
std::int32_t myLoopCount = 0;
Polystruct* myBreaklineList = nullptr;
Polystruct* myRefineList = nullptr;
std::int32_t myRefineCount = 0;
RefinePoint* myRefinePoints = nullptr;
FeaturePoint** myFixedPoints = nullptr;
std::int32_t myFixedPointCount = 0;
// Starts far above real sizes so that the first one measured replaces it; it stays at this value
// while no point has been measured.
double mySmallestSize = 1e20;
double myXmin = 0.0, myYmin = 0.0, myXmax = 0.0, myYmax = 0.0;
MyMeshHooks myMeshHooks;

namespace {

// Frees records and points but does not report the change; myiFreePolystructs does that once after
// all three lists are gone.
void myiFreeList(Polystruct** list) {
    Polystruct* p = *list;
    while (p) {
        // The link is read before the record is freed, since p may not be touched afterwards.
        Polystruct* next = p->next;
        std::free(p->points);
        utDelete(p);
        p = next;
    }
    *list = nullptr;
}

double myiDistance(const PolyPoint& a, const PolyPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void myiTakeSmallest(double size) {
    if (size < mySmallestSize) mySmallestSize = size;
}

// An entry of myMeshHooks that is empty: the interface was not connected.
void myiHookMissing(std::atomic<bool>* told, const char* what) {
    // The exchange hands back the old flag, so only the first caller prints, even when several
    // threads arrive together. Each wrapper below owns its flag, which gives one message for each
    // wrapper.
    if (told->exchange(true)) return;
    std::fprintf(stderr, "zuv: the mesh generator cannot %s: the mesh interface is not connected\n", what);
}

// Swaps the points end for end in place. The first and last points of a closed loop are the same
// place, so it stays closed: A B C A becomes A C B A. With an odd count the middle point keeps its
// position.
void myiReverse(Polystruct* loop) {
    for (int i = 0; i < loop->count / 2; ++i) {
        const PolyPoint t = loop->points[i];
        loop->points[i] = loop->points[loop->count - 1 - i];
        loop->points[loop->count - 1 - i] = t;
    }
    myiPointsChanged();
}

}  // namespace

// ---- Records ----------------------------------------------------------------------------------

Polystruct* myiNewPolystruct() { return static_cast<Polystruct*>(utMalloc(sizeof(Polystruct))); }

// Does not touch myLoopCount or myRefineCount; whoever pushes a loop raises the count itself, as
// myGetPolygonFromBorder does.
void myiPushPolystruct(Polystruct** list, Polystruct* poly) {
    poly->prev = nullptr;
    poly->next = *list;
    if (*list) (*list)->prev = poly;
    *list = poly;
    myiPointsChanged();
}

void myiFreePolystructs() {
    myiFreeList(&myLoopList);
    myiFreeList(&myBreaklineList);
    myiFreeList(&myRefineList);
    myLoopCount = 0;
    myRefineCount = 0;
    std::free(myRefinePoints);
    // Cleared so that a second call frees a null pointer, which does nothing.
    myRefinePoints = nullptr;
    myiPointsChanged();
}

// Compacts the array in place; the block keeps its size and only count shrinks. A polyline of no
// or one point passes through unchanged.
void myiRemoveDuplicatePoints(Polystruct* poly) {
    int i = 1;
    while (i < poly->count) {
        const PolyPoint& a = poly->points[i - 1];
        const PolyPoint& b = poly->points[i];
        if (gmPointsEqual2D(a.x, a.y, b.x, b.y)) {
            // The following point slides into slot i, so i must not advance: it still has to be
            // compared with the same kept point. A A A B thus loses two points at i = 1 before B
            // is kept. Comparing with the kept point also means that a slow creep of tiny steps
            // ends once it leaves the tolerance of that point. The ranges overlap, hence memmove.
            std::memmove(poly->points + i, poly->points + i + 1, sizeof(PolyPoint) * (poly->count - i - 1));
            --poly->count;
        } else {
            ++i;
        }
    }
    myiPointsChanged();
}

// ---- Sizes --------------------------------------------------------------------------------------

void myiComputePointSizes() {
    // Remembered before the reset, because the comparison at the end decides whether the size
    // field is still valid.
    const double smallestBefore = mySmallestSize;
    mySmallestSize = 1e20;
    // The size field is made again only when a size changed: a run that
    // asks for the sizes twice over the same points keeps its field.
    bool changed = false;
    // Each size is written through this helper, so a changed value cannot go unnoticed by the
    // final test.
    auto set = [&changed](PolyPoint& p, double size) {
        changed = changed || p.size != size;
        p.size = size;
    };
    for (Polystruct* loop = myLoopList; loop; loop = loop->next) {
        const int n = loop->count;
        // Each size is the mean length of the two edges at the point. The point before p[0] is p[n
        // - 2], as p[n - 1] only repeats p[0]; that closing repeat gets no size here. For corners
        // (0,0), (4,0), (0,3) the count is 4 and the sizes are 3.5, 4.5 and 4, so the smallest is
        // 3.5.
        PolyPoint* p = loop->points;
        // A loop needs a point and its closing repeat.
        if (n < 2) continue;
        set(p[0], (myiDistance(p[0], p[1]) + myiDistance(p[0], p[n - 2])) / 2.0);
        for (int i = 1; i <= n - 2; ++i) set(p[i], (myiDistance(p[i], p[i + 1]) + myiDistance(p[i], p[i - 1])) / 2.0);
        for (int i = 0; i <= n - 2; ++i) myiTakeSmallest(p[i].size);
    }
    for (Polystruct* line = myBreaklineList; line; line = line->next) {
        const int n = line->count;
        // A breakline is open, so an end point has one neighbour and takes the full length of its
        // only edge. Points at x = 0, 2 and 6 on a line get 2, 3 and 4.
        PolyPoint* p = line->points;
        if (n < 2) continue;
        set(p[0], myiDistance(p[0], p[1]));
        set(p[n - 1], myiDistance(p[n - 1], p[n - 2]));
        for (int i = 1; i < n - 1; ++i) set(p[i], (myiDistance(p[i], p[i + 1]) + myiDistance(p[i], p[i - 1])) / 2.0);
        for (int i = 0; i < n; ++i) myiTakeSmallest(p[i].size);
    }
    // Hexagon sizes are only read, but they can still set the smallest size.
    for (Polystruct* hexagon = myRefineList; hexagon; hexagon = hexagon->next)
        for (int i = 0; i < hexagon->count; ++i) myiTakeSmallest(hexagon->points[i].size);
    // The smallest size is compared as well, since a refine polygon can alter it without any size
    // being set above.
    if (changed || mySmallestSize != smallestBefore) myiPointsChanged();
}

// ---- Loops ----------------------------------------------------------------------------------------

int myiPointInLoop(double px, double py, const Polystruct* loop) {
    // Casts a horizontal line through the point and counts the edge crossings to its left and
    // right. Only pairs of consecutive points are looked at, so the loop must carry its closing
    // repeat; with fewer than two points the answer is 0.
    constexpr double t = 0.001;
    int left = 0, right = 0;
    const PolyPoint* p = loop->points;
    // c is the x of a crossing measured from the point, so its sign tells the side.
    auto count = [&](double c) { (c <= 0.0 ? left : right) += 1; };
    for (int i = 0; i + 1 < loop->count; ++i) {
        const double xi = p[i].x, yi = p[i].y, xj = p[i + 1].x, yj = p[i + 1].y;
        const double a = std::fabs(yi - py), b = std::fabs(yj - py);
        if (a > t && b > t) {
            // Both ends are farther than t from the line and on opposite sides, so yj - yi exceeds
            // 2t in size and the division below cannot be by zero.
            if ((yi - py) * (yj - py) < 0.0) {
                // For the square from (0,0) to (4,4) and the point (1,2), the right edge gives c =
                // 3 and the left edge c = -1: one crossing on each side, hence inside.
                const double c = xi + (py - yi) * (xj - xi) / (yj - yi) - px;
                if (std::fabs(c) <= t) return 2;
                count(c);
            }
        } else if (a > t) {
            const double c = xj - px;
            if (std::fabs(c) <= t) return 2;
            // The edge ends on the line. It counts only when its other end is above, so a loop
            // passing through a vertex is counted once there, while a peak counts zero times and a
            // dip twice, which keeps the parity right. In the diamond (2,0), (4,2), (2,4), (0,2)
            // with the point (2,2), only the two upper edges count, one on each side.
            if (yj < yi) count(c);
        } else if (b > t) {
            const double c = xi - px;
            if (std::fabs(c) <= t) return 2;
            // The same rule for an edge that starts on the line: it counts when it rises from
            // there.
            if (yi < yj) count(c);
        } else if ((px >= xi && px <= xj) || (px >= xj && px <= xi)) {
            // Both ends are level with the point and its x lies between them. A level edge that
            // does not span the point adds no crossing; its neighbours decide by the rule above.
            return 2;
        }
    }
    // Both sides must be odd; if they disagree, the point is taken as outside.
    return left % 2 == 1 && right % 2 == 1 ? 1 : 0;
}

// Sums the cross products of consecutive points, so the closing repeat must be present to bring in
// the last edge. Corners (0,0), (4,0), (0,3) give 12, twice the area of 6.
double myiSignedArea2(const Polystruct* loop) {
    double sum = 0.0;
    const PolyPoint* p = loop->points;
    for (int i = 0; i + 1 < loop->count; ++i) sum += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    return sum;
}

// Only an actual reversal reports changed points, so calling this on a loop that already turns the
// right way leaves the size field valid.
void myiOrientCounterclockwise(Polystruct* loop) {
    if (myiSignedArea2(loop) < 0.0) myiReverse(loop);
}

void myiOrientClockwise(Polystruct* loop) {
    if (myiSignedArea2(loop) > 0.0) myiReverse(loop);
}

// Judges each loop by its first point alone, tested against every other loop. A failure returns at
// once, and loops visited before it keep the direction they were given.
bool myiCheckPolygonNesting() {
    // A lone loop has no other to be outside of, so the general pass would leave it unturned; it
    // is an outer boundary by definition.
    if (myLoopCount == 1 && myLoopList) {
        myiOrientCounterclockwise(myLoopList);
        return true;
    }
    for (Polystruct* loop = myLoopList; loop; loop = loop->next) {
        if (loop->count < 1) continue;
        bool outside = false;
        int inside = 0;
        for (const Polystruct* other = myLoopList; other; other = other->next) {
            if (other == loop) continue;
            switch (myiPointInLoop(loop->points[0].x, loop->points[0].y, other)) {
                case 0: outside = true; break;
                case 1:
                    // Inside one loop is a hole; a second containing loop ends the check. An
                    // answer of 2, on the boundary, counts neither way.
                    if (++inside > 1) {
                        gnMessage(mkStop, "A polygon is inside more than one other polygon.");
                        return false;
                    }
                    break;
                default: break;
            }
        }
        // Being inside is tested first, because a hole is usually also outside its sibling holes
        // and would otherwise be turned as an outer boundary.
        if (inside == 1)
            myiOrientClockwise(loop);
        else if (outside)
            myiOrientCounterclockwise(loop);
    }
    return true;
}

// Without loops, or with an empty first one, the former extents stay.
void myiComputePolygonExtents() {
    if (!myLoopList || myLoopList->count < 1) return;
    myXmin = myXmax = myLoopList->points[0].x;
    myYmin = myYmax = myLoopList->points[0].y;
    for (const Polystruct* loop = myLoopList; loop; loop = loop->next)
        for (int i = 1; i < loop->count; ++i) {
            // Starting at index 1 misses nothing in a closed loop, as its last point stands at the
            // place of the first.
            const PolyPoint& p = loop->points[i];
            if (p.x < myXmin) myXmin = p.x;
            if (p.x > myXmax) myXmax = p.x;
            if (p.y < myYmin) myYmin = p.y;
            if (p.y > myYmax) myYmax = p.y;
        }
}

// ---- The mesh boundaries as loops ----------------------------------------------------------------

namespace {

// The boundary edges walked so far, as bits by sub-triangle and edge.
struct WalkedEdges {
    std::unordered_map<const Element*, std::uint32_t> bits;
    static int bit(const SubTriangle& s, int edge) {
        // A three-node element is a single sub-triangle and uses bits 0 to 2 whatever the index.
        // Otherwise each sub-triangle has three bits: index 2, edge 0 is bit 6. The largest case,
        // eight nodes, ends at bit 23 and fits the 32-bit word.
        const int index = s.element->nodeCount == 3 ? 0 : s.index;
        return index * 3 + edge;
    }
    bool walked(const SubTriangle& s, int edge) const {
        auto it = bits.find(s.element);
        return it != bits.end() && (it->second >> bit(s, edge) & 1u);
    }
    // Creates the element's entry on first use, which may throw; myGetPolygonFromBorder catches
    // it.
    void mark(const SubTriangle& s, int edge) { bits[s.element] |= 1u << bit(s, edge); }
};

// An edge is on the boundary when no sub-triangle lies across it.
bool myiIsBoundaryEdge(const SubTriangle& s, int edge) {
    return !elGetSubTriangleNeighbor(s.element, s.index, edge).element;
}

// The corner nodes of the boundary through the edge, walked against the
// element order; false when out of memory.
bool myiWalkBoundary(SubTriangle start, int startEdge, WalkedEdges* walked, std::vector<const MeshNode*>* nodes,
                     long limit) {
    SubTriangle s = start;
    int edge = startEdge;
    // The limit is the number of sub-triangle edges in the mesh, so a walk that never comes back
    // to a known edge still ends.
    for (long step = 0; step < limit; ++step) {
        // Marking keeps the caller from starting another walk on an edge of this boundary.
        walked->mark(s, edge);
        int isCentre = 0;
        const MeshNode* node = elGetSubTriangleNode(s.element, s.index, edge, &isCentre);
        // Midside and centre nodes are passed over, so the loop joins corner nodes with straight
        // edges.
        if (!isCentre && node && !node->midside) nodes->push_back(node);
        meStepToPreviousBoundaryEdge(&s, &edge);
        if (elSameSubTriangle(s.element, s.index, start.element, start.index) && edge == startEdge) return true;
        if (!s.element || walked->walked(s, edge)) return true;  // a boundary that is not a simple ring
    }
    return true;
}

}  // namespace

void myGetPolygonFromBorder() {
    // Loops that already exist take precedence over the mesh's boundaries; nothing is computed
    // then, not even sizes.
    if (myLoopCount > 0) return;
    const ElementList* list = &me2DMesh.elements;
    long limit = 0;
    // Three edges for each sub-triangle: a triangle adds 3, a four-node element 12.
    for (const Element* e = list->first; e; e = e->next) limit += 3L * (e->nodeCount == 3 ? 1 : e->nodeCount);
    try {
        WalkedEdges walked;
        std::vector<const MeshNode*> nodes;
        // Every boundary edge not walked yet starts a walk: a mesh one
        // element thick round a hole still gives the hole its loop.
        for (Element* e = list->first; e; e = e->next) {
            if (e->nodeCount != 3 && e->nodeCount != 4 && e->nodeCount != 6 && e->nodeCount != 8) continue;
            const int subCount = e->nodeCount == 3 ? 1 : e->nodeCount;
            for (int i = 0; i < subCount; ++i) {
                const SubTriangle s{e, i};
                // The spokes (edges 1 and 2 of a sub-triangle of a larger
                // element) always have a neighbour inside the element.
                const int edges = e->nodeCount == 3 ? 3 : 1;
                for (int edge = 0; edge < edges; ++edge) {
                    // The walked test makes each ring give one loop, although every one of its
                    // edges is met in this scan.
                    if (!myiIsBoundaryEdge(s, edge) || walked.walked(s, edge)) continue;
                    nodes.clear();
                    myiWalkBoundary(s, edge, &walked, &nodes, limit);
                    if (nodes.empty()) continue;
                    // The walk ran against the element order; the loop runs
                    // the other way, ending at the node it started from.
                    Polystruct* loop = myiNewPolystruct();
                    const int n = static_cast<int>(nodes.size());
                    // One point more than the nodes, for the closing repeat.
                    PolyPoint* points = loop ? static_cast<PolyPoint*>(utMalloc(sizeof(PolyPoint) * (n + 1))) : nullptr;
                    if (!points) {
                        utDelete(loop);
                        gnOutOfMemory("myGetPolygonFromBorder");
                        // Loops finished before memory ran out stay in the list, so they still
                        // need their sizes.
                        myiComputePointSizes();
                        return;
                    }
                    for (int k = 0; k < n; ++k) {
                        // The index wraps round, so nodes A, B, C give the points B, C, A, and the
                        // closing point is B again.
                        const MeshNode* node = nodes[(k + 1) % n];
                        points[k] = PolyPoint{node->x, node->y, node->z, 0.0, 0.0};
                    }
                    points[n] = points[0];
                    loop->points = points;
                    // The count is set before the push, since pushing announces the points as
                    // changed.
                    loop->count = n + 1;
                    myiPushPolystruct(&myLoopList, loop);
                    ++myLoopCount;
                }
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("myGetPolygonFromBorder");
    }
    myiComputePointSizes();
}

// ---- Hooked calls -------------------------------------------------------------------------------

void myiDrawPolystructs(const Polystruct* list) {
    static std::atomic<bool> told{false};
    // The entry is looked up on each call, so a hook connected later takes effect even after the
    // message was given.
    if (!myMeshHooks.drawPolystructs) return myiHookMissing(&told, "draw polylines");
    myMeshHooks.drawPolystructs(list);
}

void myiDrawElement(Element* element) {
    static std::atomic<bool> told{false};
    if (!myMeshHooks.drawElement) return myiHookMissing(&told, "draw elements");
    myMeshHooks.drawElement(element);
}

void myiEraseElement(const Element* element) {
    static std::atomic<bool> told{false};
    if (!myMeshHooks.eraseElement) return myiHookMissing(&told, "erase elements");
    myMeshHooks.eraseElement(element);
}

bool myiWalkToPoint(const ElementList* list, SubTriangle* subTriangle, double x, double y) {
    static std::atomic<bool> told{false};
    if (!myMeshHooks.walkToPoint) {
        myiHookMissing(&told, "locate a point in the mesh");
        return false;
    }
    // Preset to outside, so a walk that leaves the flag alone counts as a miss.
    int outside = 1;
    myMeshHooks.walkToPoint(list, subTriangle, x, y, &outside);
    return !outside;
}

bool myiFindElementContainingPoint(const ElementList* list, SubTriangle* subTriangle, double x, double y) {
    static std::atomic<bool> told{false};
    if (!myMeshHooks.findElementContainingPoint) {
        myiHookMissing(&told, "locate a point in the mesh");
        return false;
    }
    int notFound = 1;
    myMeshHooks.findElementContainingPoint(list, subTriangle, x, y, &notFound);
    // A hit needs both the cleared flag and an element, so callers may use subTriangle->element
    // after true.
    return !notFound && subTriangle->element;
}

bool myiForceStringEdges(MyNodeStrings* strings, int draw) {
    // The strings that hold nodes, in their order; they take back the nodes
    // the breaklines put in on their segments.
    MeNodeStrings given;
    // Remembers where each copied string came from, as empty strings are skipped and the positions
    // in given no longer match those in strings.
    std::vector<std::vector<MeshNode*>*> from;
    try {
        for (std::vector<MeshNode*>& s : *strings)
            if (!s.empty()) {
                given.push_back(s);
                from.push_back(&s);
            }
    } catch (const std::bad_alloc&) {
        // Only copies were made so far, so the caller's strings are unchanged.
        gnOutOfMemory("myiForceStringEdges");
        return false;
    }
    const bool done = meForceBreaklines(given, 0, 0, draw, 0);
    // Done even after a failed step, so that the strings take back whatever nodes were put in
    // until then. It relies on given keeping its order and length.
    for (std::size_t k = 0; k < from.size(); ++k) from[k]->swap(given[k]);
    return done;
}

void myiShowPrompt(const char* text) {
    static std::atomic<bool> told{false};
    if (!myMeshHooks.showPrompt) return myiHookMissing(&told, "show its prompts");
    myMeshHooks.showPrompt(text);
}

void myiClearGraphicsWindow() {
    static std::atomic<bool> told{false};
    if (!myMeshHooks.clearGraphicsWindow) return myiHookMissing(&told, "clear the graphics window");
    myMeshHooks.clearGraphicsWindow();
}

void myiDeleteMesh() {
    static std::atomic<bool> told{false};
    // The remembered sub-triangle points into the mesh about to go, so it is cleared first; a
    // later search must not start from a deleted element.
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    if (!myMeshHooks.deleteMesh) {
        // A program fault: a half-deleted mesh must not be meshed over.
        myiHookMissing(&told, "delete the 2D mesh");
        std::abort();
    }
    myMeshHooks.deleteMesh();
}

double myiEvaluateZInSubTriangle(SubTriangle subTriangle, double x, double y) {
    static std::atomic<bool> told{false};
    if (!myMeshHooks.evaluateZInSubTriangle) {
        myiHookMissing(&told, "interpolate z in the mesh");
        // Without the hook the plane cannot be evaluated, and the caller gets 0, which looks like
        // any other elevation.
        return 0.0;
    }
    return myMeshHooks.evaluateZInSubTriangle(subTriangle, x, y);
}

void myiMergeAllTriangles() {
    static std::atomic<bool> told{false};
    if (!myMeshHooks.mergeAllTriangles) return myiHookMissing(&told, "merge triangles");
    myMeshHooks.mergeAllTriangles();
}

void myiDrawNode(MeshNode* node, bool erase) {
    static std::atomic<bool> told{false};
    if (!myMeshHooks.drawNode) return myiHookMissing(&told, "draw nodes");
    myMeshHooks.drawNode(node, erase);
}
