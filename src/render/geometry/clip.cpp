/*
 * Clips triangles and polygons by walking their edges and cutting each where it crosses a
 * boundary. The triangle clip expects the boundary coordinates and outcodes that
 * cpiComputeBoundaryCodes yields, keeps corners and cut points in a local pool, and reorders
 * indices into it side after side. The unit square polygon clip passes whole points between two
 * work arrays. The rectangle clip treats both axes at once for each edge and collects its points
 * through cpiOutputVert in a heap array that the caller ends up owning.
 */
#include "render/geometry/clip.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/messages.h"

namespace {

// The side bits in the order the triangle clip takes them, with the
// boundary coordinate each tests and the value a point on it has.
struct CpSide {
    int bit;
    // Index into the six boundary coordinates; a negative value there means outside this side.
    int boundary;
    bool alongX;
    double value;
};
constexpr CpSide kTriangleSides[4] = {
    {cpLeft, 0, true, 0.0},
    {cpRight, 1, true, 1.0},
    {cpBelow, 2, false, 0.0},
    {cpAbove, 3, false, 1.0},
};

// One vertex of the triangle clip with everything that travels with it.
struct CpPoolVertex {
    ClipVertex p;
    Mpoint3 n;
    int flag;
    double bc[6];
    int code;
    Mpoint2 t;
};

double lerp(double a, double b, double t) { return a + t * (b - a); }

// Builds the cut point at fraction t from a to b. Normals are blended linearly and not brought
// back to unit length. The boundary coordinates and outcode are computed afresh from the new
// position, because later sides test them.
CpPoolVertex interpolate(const CpPoolVertex& a, const CpPoolVertex& b, double t, const CpSide& side, bool textured) {
    CpPoolVertex v{};
    v.p.x = lerp(a.p.x, b.p.x, t);
    v.p.y = lerp(a.p.y, b.p.y, t);
    v.p.z = lerp(a.p.z, b.p.z, t);
    v.p.w = lerp(a.p.w, b.p.w, t);
    // The cut lies on the side exactly; rounding would otherwise leave it a
    // hair outside and give it the side's outcode bit.
    if (side.alongX)
        v.p.x = side.value;
    else
        v.p.y = side.value;
    v.n.x = lerp(a.n.x, b.n.x, t);
    v.n.y = lerp(a.n.y, b.n.y, t);
    v.n.z = lerp(a.n.z, b.n.z, t);
    if (textured) {
        v.t.x = lerp(a.t.x, b.t.x, t);
        v.t.y = lerp(a.t.y, b.t.y, t);
    }
    v.flag = 0;
    cpiComputeBoundaryCodes(v.p.x, v.p.y, v.p.z, v.bc, &v.code);
    return v;
}

}  // namespace

// A point exactly on a side gets no bit. For x 1.25 and y 0.5 the second coordinate is -0.25 and
// the outcode is cpRight, whatever z is.
int cpiComputeBoundaryCodes(double x, double y, double z, double boundary[6], int* outcode) {
    boundary[0] = x;
    boundary[1] = 1.0 - x;
    boundary[2] = y;
    boundary[3] = 1.0 - y;
    boundary[4] = z;
    boundary[5] = 1.0 - z;
    int code = 0;
    if (x < 0.0) code |= cpLeft;
    if (x > 1.0) code |= cpRight;
    if (y < 0.0) code |= cpBelow;
    if (y > 1.0) code |= cpAbove;
    *outcode = code;
    return 1;
}

int cpClipTriangleToUnitSquare(ClipVertex* vertices, Mpoint3* normals, int* vertexFlags, double (*boundary)[6],
                               int* outcodes, Mpoint2* texture, int* edgeFlags) {
    const int orCode = outcodes[0] | outcodes[1] | outcodes[2];
    if (orCode == 0) return 3;
    if (outcodes[0] & outcodes[1] & outcodes[2]) return 0;
    const bool textured = texture != nullptr;

    // Three corners and at most two cuts per side.
    CpPoolVertex pool[3 + 2 * 4];
    int poolCount = 0;
    for (int k = 0; k < 3; ++k) {
        CpPoolVertex& v = pool[poolCount++];
        v.p = vertices[k];
        v.n = normals[k];
        v.flag = vertexFlags[k];
        std::copy(boundary[k], boundary[k] + 6, v.bc);
        v.code = outcodes[k];
        v.t = textured ? texture[k] : Mpoint2{0.0, 0.0};
    }
    // The polygon is a list of pool indices, so clipping moves integers and leaves the vertices in
    // place. flags[k] belongs to the edge that starts at poly[k].
    int poly[cpMaxTriangleClip] = {0, 1, 2};
    int flags[cpMaxTriangleClip] = {edgeFlags[0], edgeFlags[1], edgeFlags[2]};
    int n = 3;

    for (const CpSide& side : kTriangleSides) {
        if (!(orCode & side.bit)) continue;
        int leaveEdge = -1, enterEdge = -1;
        int leaveVertex = -1, enterVertex = -1;
        for (int k = 0; k < n; ++k) {
            const CpPoolVertex& a = pool[poly[k]];
            const CpPoolVertex& b = pool[poly[(k + 1) % n]];
            if (!((a.code | b.code) & side.bit)) continue;
            const double b0 = a.bc[side.boundary], b1 = b.bc[side.boundary];
            if (b0 < 0.0 && b1 < 0.0) continue;
            if (poolCount == 3 + 2 * 4) break;
            // One end is strictly outside and the other is not, so b0 and b1 differ and the
            // divisor is not zero. With b0 0.5 and b1 -0.5, t is 0.5.
            pool[poolCount] = interpolate(a, b, b0 / (b0 - b1), side, textured);
            if (b0 >= 0.0) {
                leaveEdge = k;
                leaveVertex = poolCount;
            } else {
                enterEdge = k;
                enterVertex = poolCount;
            }
            ++poolCount;
        }
        if (leaveVertex < 0 || enterVertex < 0) continue;

        // Walk the old polygon: the inside vertices in their order, the cut
        // where it leaves, then the cut where it comes back.
        int newPoly[cpMaxTriangleClip + 1];
        int newFlags[cpMaxTriangleClip + 1];
        int m = 0;
        // Take corners (-0.5, 0.5), (0.5, 0.2), (0.5, 0.8) against x >= 0: edge 0 enters at (0,
        // 0.35), pool vertex 3, and edge 2 leaves at (0, 0.65), pool vertex 4. The walk drops
        // vertex 0 and gives 3, 1, 2, 4, so the edge from 4 back to 3 runs along the side and gets
        // flag 1.
        for (int k = 0; k < n && m < cpMaxTriangleClip; ++k) {
            if (pool[poly[k]].bc[side.boundary] >= 0.0) {
                newPoly[m] = poly[k];
                newFlags[m++] = flags[k];  // its own edge, or the piece of it up to the cut
            }
            if (k == leaveEdge && m < cpMaxTriangleClip) {
                newPoly[m] = leaveVertex;
                newFlags[m++] = 1;  // along the side of the square
            }
            if (k == enterEdge && m < cpMaxTriangleClip) {
                newPoly[m] = enterVertex;
                newFlags[m++] = flags[enterEdge];
            }
        }
        n = m;
        std::copy(newPoly, newPoly + n, poly);
        std::copy(newFlags, newFlags + n, flags);

        // What is left may lie wholly beyond a side not yet handled; a bit shared by all vertices
        // shows that.
        int andCode = ~0;
        for (int k = 0; k < n; ++k) andCode &= pool[poly[k]].code;
        if (andCode != 0 || n < 3) return 0;
    }

    for (int k = 0; k < n; ++k) {
        const CpPoolVertex& v = pool[poly[k]];
        vertices[k] = v.p;
        normals[k] = v.n;
        vertexFlags[k] = v.flag;
        std::copy(v.bc, v.bc + 6, boundary[k]);
        outcodes[k] = v.code;
        if (textured) texture[k] = v.t;
        edgeFlags[k] = flags[k];
    }
    return n;
}

// Each side emits the end point of an edge rather than its start, so the list shifts by one per
// side: a triangle wholly inside comes back in the order 1, 2, 0.
bool cpClipPolygonToUnitSquare(int* count, ClipVertex* points) {
    if (*count < 0 || *count > cpMaxPolygonInput) return false;
    if (*count == 0) return true;
    // A concave input can grow by more than one point a side; the work
    // arrays have room for the worst case of seven points.
    constexpr int kWork = 64;
    ClipVertex current[kWork];
    ClipVertex next[kWork];
    int n = *count;
    std::copy(points, points + n, current);

    struct Side {
        bool alongX;
        double value;
        double sign;  // inside distance = sign * (coordinate - value)
    };
    const Side sides[4] = {{true, 0.0, 1.0}, {false, 0.0, 1.0}, {true, 1.0, -1.0}, {false, 1.0, -1.0}};
    for (const Side& side : sides) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const ClipVertex& s = current[i];
            const ClipVertex& e = current[(i + 1) % n];
            const double ds = side.sign * ((side.alongX ? s.x : s.y) - side.value);
            const double de = side.sign * ((side.alongX ? e.x : e.y) - side.value);
            // Strict signs on both ends keep a point lying on the side from being emitted twice,
            // as a cut and as an end point, and keep the divisor from being zero.
            if ((ds > 0.0 && de < 0.0) || (ds < 0.0 && de > 0.0)) {
                const double t = ds / (ds - de);
                ClipVertex c{lerp(s.x, e.x, t), lerp(s.y, e.y, t), lerp(s.z, e.z, t), lerp(s.w, e.w, t)};
                if (side.alongX)
                    c.x = side.value;
                else
                    c.y = side.value;
                next[m++] = c;
            }
            if (de >= 0.0) next[m++] = e;
        }
        n = m;
        std::copy(next, next + n, current);
        if (n == 0) break;
    }
    // Checked before the copy back, so a refusal leaves points and count as the caller had them.
    if (n > cpMaxPolygonClip) return false;
    std::copy(current, current + n, points);
    *count = n;
    return true;
}

bool cpiOutputVert(Mpoint3** points, int* count, int* capacity, double x, double y) {
    if (*count >= *capacity) {
        const int grown = *capacity + 25;
        // The result goes to p first: when realloc fails the old block stays valid, and the caller
        // still holds it and must free it.
        void* p = std::realloc(*points, sizeof(Mpoint3) * static_cast<std::size_t>(grown));
        if (!p) {
            gnOutOfMemory("cpiOutputVert");
            return false;
        }
        *points = static_cast<Mpoint3*>(p);
        *capacity = grown;
    }
    (*points)[(*count)++] = Mpoint3{x, y, 0.0};
    return true;
}

bool cpClipMpoint3PolyToRect(const Mpoint3* polygon, int count, Mpoint3** out, int* outCount, double xMax,
                             double xMin, double yMax, double yMin) {
    // polygon must not point into the old *out, which is released before a vertex is read. The
    // outputs are reset here, so an early return leaves an empty result.
    std::free(*out);
    *out = nullptr;
    *outCount = 0;
    int capacity = 25;
    Mpoint3* result = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(capacity)));
    if (!result) {
        gnOutOfMemory("cpClipMpoint3PolyToRect");
        return false;
    }
    int n = 0;
    constexpr double kInfinity = 1e37;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        const double x = polygon[i].x, y = polygon[i].y;
        const Mpoint3& end = polygon[(i + 1) % count];
        const double dx = end.x - x, dy = end.y - y;

        double xIn, xOut, yIn, yOut;
        // Along x the edge meets one boundary line first, xIn, and the other later, xOut; y works
        // alike. An edge with dx 0 to the right of the rectangle is given xMax as xOut, so that a
        // corner emitted for it lies on the proper side.
        if (dx > 0.0 || (dx == 0.0 && x > xMax)) {
            xIn = xMin;
            xOut = xMax;
        } else {
            xIn = xMax;
            xOut = xMin;
        }
        if (dy > 0.0 || (dy == 0.0 && y > yMax)) {
            yIn = yMin;
            yOut = yMax;
        } else {
            yIn = yMax;
            yOut = yMin;
        }

        double tOutX, tOutY;
        if (dx != 0.0)
            tOutX = (xOut - x) / dx;
        else
            tOutX = (xMin <= x && x <= xMax) ? kInfinity : -kInfinity;
        if (dy != 0.0)
            tOutY = (yOut - y) / dy;
        else
            tOutY = (yMin <= y && y <= yMax) ? kInfinity : -kInfinity;
        const double tOut1 = std::min(tOutX, tOutY), tOut2 = std::max(tOutX, tOutY);
        if (!(tOut2 > 0.0)) continue;

        const double tInX = dx != 0.0 ? (xIn - x) / dx : -kInfinity;
        const double tInY = dy != 0.0 ? (yIn - y) / dy : -kInfinity;
        const double tIn2 = std::max(tInX, tInY);
        if (tOut1 < tIn2) {
            // The edge passes through a corner region: keep the corner.
            if (0.0 < tOut1 && tOut1 <= 1.0) {
                if (tInX < tInY)
                    ok = cpiOutputVert(&result, &n, &capacity, xOut, yIn);
                else
                    ok = cpiOutputVert(&result, &n, &capacity, xIn, yOut);
            }
        } else if (tOut1 > 0.0 && tIn2 <= 1.0) {
            // A start inside the rectangle is not emitted here, because the edge before it already
            // emitted it as its end.
            if (tIn2 > 0.0) {
                if (tInX > tInY)
                    ok = cpiOutputVert(&result, &n, &capacity, xIn, y + tInX * dy);
                else
                    ok = cpiOutputVert(&result, &n, &capacity, x + tInY * dx, yIn);
            }
            if (ok) {
                if (tOut1 < 1.0) {
                    if (tOutX < tOutY)
                        ok = cpiOutputVert(&result, &n, &capacity, xOut, y + tOutX * dy);
                    else
                        ok = cpiOutputVert(&result, &n, &capacity, x + tOutY * dx, yOut);
                } else {
                    ok = cpiOutputVert(&result, &n, &capacity, end.x, end.y);
                }
            }
        }
        // Past both exits the outline must turn round the corner. In the unit rectangle the edge
        // (0.5, 0.5) to (1.5, 2.5) leaves at (0.75, 1) with tOutY 0.25, and tOutX 0.5 then adds
        // the corner (1, 1).
        if (ok && 0.0 < tOut2 && tOut2 <= 1.0) ok = cpiOutputVert(&result, &n, &capacity, xOut, yOut);
    }
    if (!ok || n == 0) {
        std::free(result);
        return ok;
    }
    if (n < capacity) {
        // A failed shrink is no error; the larger block stays in use.
        if (void* shrunk = std::realloc(result, sizeof(Mpoint3) * static_cast<std::size_t>(n)))
            result = static_cast<Mpoint3*>(shrunk);
    }
    *out = result;
    *outCount = n;
    return true;
}
