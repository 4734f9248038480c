// The soil classification file reader and the rings built from its polygons.
#include "data/geology/sampledata/soil_polygons.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "data/files/card_file.h"
#include "foundation/geom2d.h"
#include "data/map/mapfile/map_file.h"
#include "foundation/messages.h"

// Turns a map file into closed soil rings and answers which soil a chart point falls in.
// bhiReadMapFile parses the cards into one shared set of records, bhiCreatePolyListFromMapPolys
// joins each polygon's arcs into a ring and frees those records, and bhiClassifySoilPoint searches
// the finished rings. The read must come before the build, which bhiLoadSoilClassificationFile
// ensures. The rings and bhSoilPolygonsRead change only when a build succeeds or
// bhiFreeSoilPolygons runs, so a failed load leaves the earlier soil polygons in use.
std::vector<SoilPolygon> bhSoilPolygons;
bool bhSoilPolygonsRead = false;

namespace {

// One read of a map file. Nodes own the arcs' vertices too.
struct MapRead {
    // Each record has its own allocation, so the raw pointers held by arcs and polygons stay valid
    // while these vectors grow.
    std::vector<std::unique_ptr<MapNode>> nodes;
    // Arc vertices apart from the nodes, so that no NODES card finds one.
    std::vector<std::unique_ptr<MapNode>> vertices;
    std::vector<std::unique_ptr<MapArc>> arcs;
    std::vector<std::unique_ptr<MapPolygon>> polygons;
};

// The read outlives bhiReadMapFile because bhiCreatePolyListFromMapPolys picks it up in a separate
// call.
MapRead& mapRead() {
    static MapRead read;
    return read;
}

// Polygons point at arcs and arcs at nodes and vertices, so the users go before what they point
// at. Every raw pointer into the read is dead after this call.
void freeMapRead() {
    MapRead& r = mapRead();
    r.polygons.clear();
    r.arcs.clear();
    r.nodes.clear();
    r.vertices.clear();
    r.vertices.shrink_to_fit();
    r.polygons.shrink_to_fit();
    r.arcs.shrink_to_fit();
    r.nodes.shrink_to_fit();
}

// Nodes and arcs are found among those read so far; the first of an id wins.
MapNode* findNode(const MapRead& r, int id) {
    for (const auto& n : r.nodes)
        if (n->id == id) return n.get();
    return nullptr;
}

// A linear search that gives null for an unknown id. A polygon can therefore refer only to arcs
// that stand earlier in the file.
MapArc* findArc(const MapRead& r, int id) {
    for (const auto& a : r.arcs)
        if (a->id == id) return a.get();
    return nullptr;
}

}  // namespace

int bhiReadMapFile(const char* path) {
    // Records of an earlier read go first, so ids of two files can never mix, and a failure below
    // leaves an empty read.
    freeMapRead();
    DaFile file(path ? std::fopen(path, "rb") : nullptr);
    if (!file) {
        tkBeep();
        gnMessage(mkStop, "The file does not exist or is not readable.");
        return 0;
    }
    DaLine line("bhiReadMapFile");
    std::string first;
    // Lines without a token are skipped; the first token found must be "map", in upper or lower
    // case.
    for (;;) {
        if (!daReadLine(line, file.get())) return 0;  // an empty file: no message
        if (daGetToken(line, first)) break;
    }
    // The cast to unsigned char matters: tolower is undefined for negative char values other than
    // EOF.
    for (char& c : first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (first != "map") {
        tkBeep();
        gnMessage(mkStop, "This is not a ZUV map file.");
        return 0;
    }
    MapRead& r = mapRead();
    // The open record of each kind. A card applies to whichever record is open, and a card with no
    // matching open record changes nothing.
    MapNode* node = nullptr;
    MapArc* arc = nullptr;
    MapPolygon* polygon = nullptr;
    int lineNumber = 1;
    // A count is never trusted to size anything: the lines it announces are
    // read one by one and a short file simply ends the list.
    auto readLine = [&]() {
        if (!daReadLine(line, file.get())) return false;
        ++lineNumber;
        return true;
    };
    try {
        while (readLine()) {
            switch (feGetMapFileToken(line)) {
                case mkwNode:
                    // MapNode{} zeroes the record, so a node without an ID card has id 0 and one
                    // without an XY card lies at the origin.
                    r.nodes.push_back(std::make_unique<MapNode>(MapNode{}));
                    node = r.nodes.back().get();
                    break;
                case mkwArc:
                    r.arcs.push_back(std::make_unique<MapArc>());
                    arc = r.arcs.back().get();
                    arc->id = 0;
                    arc->pointCount = 0;
                    break;
                case mkwPolygon:
                    r.polygons.push_back(std::make_unique<MapPolygon>());
                    polygon = r.polygons.back().get();
                    polygon->id = 0;
                    polygon->materialId = 0;
                    polygon->arcCount = 0;
                    break;
                case mkwXy:
                    if (node) {
                        double x = 0.0, y = 0.0;
                        // Both numbers must parse before the node is touched, so a broken card
                        // cannot leave a new x beside an old y.
                        if (daGetDoubleToken(line, &x) && daGetDoubleToken(line, &y)) {
                            node->x = x;
                            node->y = y;
                        }
                    }
                    break;
                // One ID card serves all three kinds: an open node takes it first, then an open
                // arc, then an open polygon.
                case mkwId: {
                    int id = 0;
                    daGetIntToken(line, &id);
                    if (node) {
                        node->id = id;
                    } else if (arc) {
                        arc->id = id;
                    } else if (polygon) {
                        polygon->id = id;
                        // The universal polygon of a coverage bounds no soil.
                        if (id == 0) {
                            // The open polygon is the last one pushed, so pop_back removes exactly
                            // that record. Clearing the pointer makes the rest of its cards fall
                            // through.
                            r.polygons.pop_back();
                            polygon = nullptr;
                        }
                    }
                    break;
                }
                case mkwNodes:
                    if (arc) {
                        int a = 0, b = 0;
                        daGetIntToken(line, &a);
                        daGetIntToken(line, &b);
                        MapNode* begin = findNode(r, a);
                        MapNode* end = findNode(r, b);
                        // An arc gets both end nodes or none. If either id is unknown, pointCount
                        // becomes 0 and buildRing later leaves the arc out.
                        arc->points.clear();
                        if (begin && end) arc->points = {begin, end};
                        arc->pointCount = static_cast<std::int32_t>(arc->points.size());
                    }
                    break;
                case mkwArcVertices: {
                    int n = 0;
                    daGetIntToken(line, &n);
                    // Vertices can be placed only between two known end nodes, so the NODES card
                    // has to come before this one.
                    const bool use = arc && arc->pointCount >= 2;
                    MapNode* end = use ? arc->points.back() : nullptr;
                    // The end node is taken off, the vertices are appended and the end node is put
                    // back. With nodes A and B and 3 vertices the arc becomes A, v1, v2, v3, B and
                    // pointCount 5. A file that ends early still gets B back as its last point.
                    if (use) arc->points.pop_back();
                    for (int i = 0; i < n; ++i) {
                        if (!readLine()) break;
                        // The line is consumed even when the arc cannot use it; otherwise its
                        // coordinates would be parsed as a card.
                        if (!use) continue;
                        double x = 0.0, y = 0.0;
                        daGetDoubleToken(line, &x);
                        daGetDoubleToken(line, &y);
                        r.vertices.push_back(std::make_unique<MapNode>(MapNode{0, x, y}));
                        node = r.vertices.back().get();
                        arc->points.push_back(node);
                    }
                    if (use) {
                        arc->points.push_back(end);
                        arc->pointCount = static_cast<std::int32_t>(arc->points.size());
                    }
                    break;
                }
                case mkwArcs: {
                    int n = 0;
                    daGetIntToken(line, &n);
                    for (int i = 0; i < n; ++i) {
                        if (!readLine()) break;
                        int id = 0;
                        if (!polygon || !daGetIntToken(line, &id)) continue;
                        // Ids without an arc are dropped here, so arcCount is the number of arcs
                        // found and may be below the announced n.
                        if (MapArc* a = findArc(r, id)) polygon->arcs.push_back(a);
                    }
                    if (polygon) polygon->arcCount = static_cast<std::int32_t>(polygon->arcs.size());
                    break;
                }
                case mkwHarcs: {
                    // The announced lines are read and dropped so that none of them is taken for a
                    // card.
                    int n = 0;
                    daGetIntToken(line, &n);
                    for (int i = 0; i < n; ++i)
                        if (!readLine()) break;
                    break;
                }
                case mkwMatId:
                    if (polygon) daGetIntToken(line, &polygon->materialId);
                    break;
                case mkwEnd:
                    // All three are closed together, so a later ID or XY card cannot change a
                    // finished record.
                    node = nullptr;
                    arc = nullptr;
                    polygon = nullptr;
                    break;
                default:
                    break;
            }
        }
    } catch (const std::bad_alloc&) {
        // The records may be half built at this point, so the whole read is dropped.
        freeMapRead();
        gnOutOfMemory("bhiReadMapFile");
        return 0;
    }
    // The loop ends the same way at the end of the file and when a line could not be stored; this
    // flag tells the two apart, and a truncated read is not kept.
    if (line.outOfMemory) {
        freeMapRead();
        return 0;
    }
    r.nodes.shrink_to_fit();
    r.arcs.shrink_to_fit();
    r.polygons.shrink_to_fit();
    return 1;
}

namespace {

// Ends are compared by position and not by node id, so arcs with separate nodes at the same place
// still join. The arc must have points, which buildRing ensures by dropping arcs with fewer than
// 2.
bool touches(const MapNode* p, const MapArc* arc) {
    const MapNode* a = arc->points.front();
    const MapNode* b = arc->points.back();
    return gmPointsEqual2D(p->x, p->y, a->x, a->y) || gmPointsEqual2D(p->x, p->y, b->x, b->y);
}

// The last point is left out because the next arc of the ring begins with it. Points p0, p1, p2
// give p0, p1.
void appendForward(const MapArc* arc, std::vector<Mpoint3>& ring) {
    for (int i = 0; i + 1 < arc->pointCount; ++i) ring.push_back({arc->points[i]->x, arc->points[i]->y, 0.0});
}

// The same rule in reverse: p0, p1, p2 give p2, p1, and p0 is left to the next arc.
void appendBackward(const MapArc* arc, std::vector<Mpoint3>& ring) {
    for (int i = arc->pointCount - 1; i >= 1; --i) ring.push_back({arc->points[i]->x, arc->points[i]->y, 0.0});
}

// The ring of one map polygon; false (with the message) when its arcs do
// not join, or when it has none.
bool buildRing(const MapPolygon& p, std::vector<Mpoint3>& ring) {
    ring.clear();
    std::vector<const MapArc*> arcs;
    for (const MapArc* a : p.arcs)
        if (a && a->pointCount >= 2) arcs.push_back(a);
    if (arcs.empty()) return false;
    if (arcs.size() == 1) {
        // A single arc closes on itself, so its omitted last point is the same place as its first.
        appendForward(arcs[0], ring);
        gmMakePolygonClockwise(ring.data(), static_cast<int>(ring.size()));
        return true;
    }
    if (arcs.size() == 2) {
        appendForward(arcs[0], ring);
        // In a two-arc ring both ends of one arc meet the other, so the touch test used further
        // down could not choose a direction. The second arc's start is compared with the first
        // arc's end instead.
        const MapNode* joint = arcs[0]->points.back();
        const MapNode* start = arcs[1]->points.front();
        if (gmPointsEqual2D(start->x, start->y, joint->x, joint->y))
            appendForward(arcs[1], ring);
        else
            appendBackward(arcs[1], ring);
        return true;
    }
    // Starting from the last arc also checks that the ring closes. For arcs 1-2, 3-2 and 3-1, the
    // first touches the last at 1 and runs forward, the second touches at 2 and runs backward, the
    // third touches at 3 and runs forward: the ring is 1, 2, 3.
    const MapArc* previous = arcs.back();
    for (const MapArc* a : arcs) {
        const bool firstTouches = touches(a->points.front(), previous);
        const bool lastTouches = touches(a->points.back(), previous);
        // Exactly one end must meet the arc before: both ends (a two-arc
        // loop inside the polygon) or neither (a gap) make no ring.
        if (firstTouches == lastTouches) {
            gnMessage(mkStop, gnFormatText("Arc %d and arc %d in polygon %d do not connect. Polygon was not created.",
                                           previous->id, a->id, p.id)
                                  .c_str());
            ring.clear();
            return false;
        }
        if (!lastTouches)
            appendForward(a, ring);
        else
            appendBackward(a, ring);
        previous = a;
    }
    return true;
}

}  // namespace

int bhiCreatePolyListFromMapPolys() {
    // Built aside and moved in at the end, so running out of memory leaves the previous soil
    // polygons as they were.
    std::vector<SoilPolygon> built;
    try {
        std::vector<Mpoint3> ring;
        for (const auto& p : mapRead().polygons) {
            // One bad polygon does not stop the others. A polygon without usable arcs is skipped
            // silently, one with a gap after its message.
            if (!buildRing(*p, ring)) continue;
            SoilPolygon s;
            s.materialId = p->materialId;
            s.points = ring;
            s.pointCount = static_cast<std::int32_t>(ring.size());
            built.push_back(std::move(s));
        }
    } catch (const std::bad_alloc&) {
        freeMapRead();
        gnOutOfMemory("bhiCreatePolyListFromMapPolys");
        return 0;
    }
    freeMapRead();
    bhSoilPolygons = std::move(built);
    // Set even when no ring was built: a file counts as loaded, and every point then classifies as
    // 0.
    bhSoilPolygonsRead = true;
    return 1;
}

int bhiLoadSoilClassificationFile(const char* path) {
    if (!bhiReadMapFile(path)) return 0;
    return bhiCreatePolyListFromMapPolys();
}

void bhiFreeSoilPolygons() {
    bhSoilPolygons.clear();
    bhSoilPolygons.shrink_to_fit();
    bhSoilPolygonsRead = false;
    freeMapRead();
}

int bhiClassifySoilPoint(double x, double y) {
    // Where polygons overlap, the earlier one in the file wins. Rings of fewer than 3 points
    // enclose nothing and are passed over.
    for (const SoilPolygon& s : bhSoilPolygons)
        if (s.pointCount >= 3 && gmPointInPolygon2D(s.points.data(), s.pointCount, x, y) >= 0) return s.materialId;
    return 0;
}
