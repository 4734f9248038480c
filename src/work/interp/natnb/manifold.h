// Linear manifolds in 3D for natural neighbour geometry: planes, lines and
// points held as one value type, their constructors, the parallel and
// equality tests and intersections; pooled plane, line and point records
// with free lists and id counters; a tolerance hash of points and the
// half-space classification of hashed points.
//
// Tests compare against gmTolerance (absolute), except where a fixed bound
// is named.
#pragma once

#include <cstdint>

struct TinVertex;

// kind 0: plane n.p + d = 0, d0..d2 the unit normal, d3 the offset, d4 and
//         d5 zero. Its positive side, n.p + d > 0, is the kept side.
// kind 1: line p = base + t dir, d0..d2 the base (the point of the line
//         closest to the origin), d3..d5 the unit direction.
// kind 2: point, d0..d2 its coordinates; d3..d5 zero, or left unset by an
//         intersection.
struct Manifold {
    std::int32_t kind;
    double d[6];
};

constexpr int kMnPlane = 0;
constexpr int kMnLine = 1;
constexpr int kMnPoint = 2;

struct MnLine;
struct MnPoint;

struct MnPlane {
    MnPlane* next;
    Manifold manifold;     // kind 0
    std::int32_t lineCount;
    MnLine* lines;         // the plane's chain of lines
    double area;           // area of the polygon the plane gives a cell; -1 while still to be clipped
    MnPoint* anchor;       // a point of that polygon
    std::int32_t id;       // from the plane counter
    std::int32_t origin;   // 2 at creation, 0 a Voronoi face plane, 1 a bounding-window plane
};

struct MnLine {
    MnLine* next;
    std::int32_t index;    // number within its plane
    Manifold manifold;     // kind 1
    std::int32_t pointCount;
    MnPoint** points;      // array allocated separately (new[]), null at creation
    std::uint8_t open;     // still needs intersection points
    std::int32_t temporary;  // 0 for the permanent edges of the bounding window
};

struct MnPoint {
    MnPoint* next;         // chain of its hash bucket
    Manifold manifold;     // kind 2
    std::uint8_t valid;    // cleared when outside the region being built
    std::int32_t id;       // from the point counter
    std::uint8_t unclassified;
};

constexpr int kMnHashBuckets = 2047;
// Two hashed points are one when every coordinate differs by less than this.
constexpr double kMnPointHashTolerance = 1e-8;

// The id counters (they start at 0 and count up for the whole run).
extern std::int32_t mnPlaneCounter;
extern std::int32_t mnPointCounter;
// The point hash's bucket heads.
extern MnPoint* mnPointHash[kMnHashBuckets];

// ---- Values -------------------------------------------------------------

Manifold mnMakePoint(double x, double y, double z);
Manifold mnMakeLineFromPoints(double ax, double ay, double az, double bx, double by, double bz);
Manifold mnMakeLineFromPointRecords(const MnPoint* a, const MnPoint* b);
// The line through P normal to the triangle (V1, V2, V3): dir = (V3 - V2) x (V1 - V2).
Manifold mnMakeLineNormalToTriangle(const TinVertex* v1, const TinVertex* v2, const TinVertex* v3, double px,
                                    double py, double pz);
Manifold mnMakePlaneFromPoints(const double a[3], const double b[3], const double c[3]);
Manifold mnMakePlaneFromNormal(double a, double b, double c, const double p[3]);

bool mnParallelManifolds(const Manifold& a, const Manifold& b);
bool mnEqualManifolds(const Manifold& a, const Manifold& b);
// Plane with plane: their line. Line with line: their point (kind 2, d3..d5
// unset), the lines being assumed to meet.
Manifold mnIntersect(const Manifold& a, const Manifold& b);
// The point where the line meets the plane; *parallel set (and the result
// not a point) when |n.dir| < 1e-6.
Manifold mnIntersectLinePlane(const Manifold& line, const Manifold& plane, std::uint8_t* parallel);
// n.p + d > -1e-8.
bool mnPointOnPositiveSide(const Manifold& point, const Manifold& plane);

// ---- Pooled records -----------------------------------------------------

// Each stores null (after the out-of-memory report) when nothing can be had.
void mnNewPlane(MnPlane** plane);
void mnNewLine(MnLine** line);
void mnNewPoint(MnPoint** point);
// Push the record on its free list and null the caller's pointer. A line's
// point array is freed with it (the points themselves are not).
void mnFreePlane(MnPlane** plane);
void mnFreeLine(MnLine** line);
void mnFreePoint(MnPoint** point);
// A whole chain, last record first.
void mnFreePlaneList(MnPlane** first);
void mnFreeLineList(MnLine** first);
// A chain, first record first.
void mnFreePointList(MnPoint** first);
void mnFreePointArray(MnPoint** points, int count);
// Records waiting on the free lists (for the tests of recycling).
int mniFreePlaneCount();
int mniFreeLineCount();
int mniFreePointCount();

// ---- Point hash ---------------------------------------------------------

int mnPointHashBucket(double x, double y, double z);
void mnClearPointHash();
// The hashed record that is the same point as the value, or a new record
// appended to the bucket with the whole value copied; null on out-of-memory.
void mnFindOrAddPoint(const Manifold& value, MnPoint** point);
// Classifies every unclassified hashed point against the window given by
// corners[0] (minimum) and corners[6] (maximum) and then the planes' kept
// sides; then tests the eight corners against the planes.
void mnClassifyPoints(MnPlane* planes, MnPoint* corners[8]);
void mnFreePointHash();
