// The scene's geometry into the voxel space: triangles of TINs and of
// display triangle lists with shared vertices and normals, and the 3D grid
// as one volume primitive.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <vector>

#include "foundation/geom3d.h"
#include "foundation/hash_within.h"
#include "foundation/heap.h"
#include "foundation/large_pages.h"
#include "foundation/messages.h"
#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/voxel_space_internal.h"
#include "render/view/view.h"

namespace {

enum class VxiStored { stored, skipped, failed };

bool vxiIsIdentity(const Mtx4x4 m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != (r == c ? 1.0 : 0.0)) return false;
    return true;
}

// The cofactor matrix of the upper-left 3 x 3 block: the inverse transpose
// times the determinant, which maps normals and keeps their sense.
void vxiCofactors(const Mtx4x4 m, double c[3][3]) {
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, k1 = (k + 1) % 3, k2 = (k + 2) % 3;
            c[r][k] = m[r1][k1] * m[r2][k2] - m[r1][k2] * m[r2][k1];
        }
}

// Points within 0.0001 on every axis.
bool vxiCoincide(const double* a, const double* b) {
    return std::fabs(a[0] - b[0]) < 0.0001 && std::fabs(a[1] - b[1]) < 0.0001 && std::fabs(a[2] - b[2]) < 0.0001;
}

bool vxiFinite(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// The vertex entries of points met lately, by their exact coordinates.
// Neighbouring triangles share corners: most corners of a surface are
// answered here without a walk through the table's far-flung memory. A
// point met again has an entry already, so the answer is one the table
// itself accepts for it.
class VxiRecentPoints {
public:
    VxiRecentPoints() : slots_(kSlots) {}
    int find(const double* p) const {
        const Slot& s = slots_[slot(p)];
        return (s.index >= 0 && s.p[0] == p[0] && s.p[1] == p[1] && s.p[2] == p[2]) ? s.index : -1;
    }
    void keep(const double* p, int index) {
        Slot& s = slots_[slot(p)];
        s.p[0] = p[0];
        s.p[1] = p[1];
        s.p[2] = p[2];
        s.index = index;
    }

private:
    static constexpr std::size_t kSlots = 4096;
    struct Slot {
        double p[3];
        int index = -1;
    };
    static std::size_t slot(const double* p) {
        std::uint64_t b[3];
        std::memcpy(b, p, sizeof b);
        const std::uint64_t h =
            b[0] * 0x9E3779B97F4A7C15ull ^ b[1] * 0xC2B2AE3D27D4EB4Full ^ b[2] * 0x165667B19E3779F9ull;
        return static_cast<std::size_t>((h ^ (h >> 29)) >> 52);
    }
    std::vector<Slot> slots_;
};

// What one converter call keeps for all its triangles.
struct VxiFrame {
    const Mtx4x4* transform;
    bool identity;
    double cofactors[3][3];
    double range[3], origin[3];  // the frame points are hashed in
    mutable VxiRecentPoints recent;
};

VxiFrame vxiMakeFrame(const Mtx4x4 transform) {
    VxiFrame f;
    f.transform = reinterpret_cast<const Mtx4x4*>(transform);
    f.identity = vxiIsIdentity(transform);
    vxiCofactors(transform, f.cofactors);
    for (int a = 0; a < 3; ++a) {
        const double lo = vxSpace.minimum[a], hi = vxSpace.maximum[a];
        if (std::isfinite(lo) && std::isfinite(hi) && hi > lo && std::isfinite(hi - lo)) {
            f.range[a] = hi - lo;
            f.origin[a] = lo;
        } else {
            f.range[a] = 1.0;
            f.origin[a] = 0.0;
        }
    }
    return f;
}

// A unit normal of the list through the magnification and the cofactors,
// or false when it cannot be made a unit vector.
bool vxiMapNormal(const VxiFrame& f, const Mpoint3& n, double zMag, Mpoint3* out) {
    Mpoint3 u;
    if (gmNormalizeVector(n.x, n.y, n.z * zMag, &u) != 0) return false;
    if (f.identity) {
        *out = u;
        return true;
    }
    const double v[3] = {u.x, u.y, u.z};
    double w[3];
    for (int r = 0; r < 3; ++r) w[r] = f.cofactors[r][0] * v[0] + f.cofactors[r][1] * v[1] + f.cofactors[r][2] * v[2];
    return gmNormalizeVector(w[0], w[1], w[2], out) == 0;
}

int vxiAddNormal(const Mpoint3& n) {
    int found = 0;
    return utFindOrAddNormal(vxSpace.normalTable, &vxSpace.normals, n.x, n.y, n.z, &found);
}

// Makes room for count more triangles, the array growing by count when it
// is full.
bool vxiReserveTriangles(int count, const char* name) {
    VxSpace& s = vxSpace;
    if (count <= 0) return true;
    if (static_cast<long long>(count) + s.triangleCount < s.triangleCapacity) return true;
    const long long capacity = static_cast<long long>(s.triangleCapacity) + count;
    if (capacity > 0x7FFFFFFF) {
        gnOutOfMemory(name);
        return false;
    }
    RtTriangle* grown =
        static_cast<RtTriangle*>(utRealloc(s.triangles, sizeof(RtTriangle) * static_cast<std::size_t>(capacity)));
    if (!grown) {
        gnOutOfMemory(name);
        return false;
    }
    // Written once front to back: large pages spare most first touches.
    utAdviseLargePages(grown, sizeof(RtTriangle) * static_cast<std::size_t>(capacity));
    s.triangles = grown;
    s.triangleCapacity = static_cast<int>(capacity);
    return true;
}

// One triangle of magnified, unmapped points p (nine doubles). normals:
// the list's vertex normals and face normal (four, not yet mapped), or
// null for the face normal of the points themselves.
VxiStored vxiStoreTriangle(const VxiFrame& f, const double* p, const Mpoint3* normals, double zMag, int node,
                           const char* name, const double* uv = nullptr) {
    VxSpace& s = vxSpace;
    if (!vxiFinite(p, 9)) return VxiStored::skipped;
    if (vxiCoincide(p, p + 3) || vxiCoincide(p + 3, p + 6) || vxiCoincide(p, p + 6)) return VxiStored::skipped;
    Mpoint3 face;
    Mpoint3 cross;
    gmComputeCrossProduct(p[3] - p[0], p[4] - p[1], p[5] - p[2], p[6] - p[3], p[7] - p[4], p[8] - p[5], &cross);
    // Collinear corners: nothing to hit, and the rows would divide by zero.
    if (gmNormalizeVector(cross.x, cross.y, cross.z, &face) != 0) return VxiStored::skipped;
    Mpoint3 mapped[4];
    if (normals) {
        for (int k = 0; k < 4; ++k)
            if (!vxiFinite(&normals[k].x, 3) || !vxiMapNormal(f, normals[k], zMag, &mapped[k]))
                return VxiStored::skipped;
    }
    if (s.triangleCount >= s.triangleCapacity && !vxiReserveTriangles(1, name)) return VxiStored::failed;
    const int slot = s.triangleCount;
    if (vxiStorePrim(0, slot, node) != 0) return VxiStored::failed;
    RtTriangle& t = s.triangles[slot];
    for (int k = 0; k < 3; ++k) {
        double q[3] = {p[3 * k], p[3 * k + 1], p[3 * k + 2]};
        if (!f.identity) utMtxTransformPoint(q, *f.transform);
        int index = f.recent.find(q);
        if (index < 0) {
            int found = 0;
            index = utFindOrAddMpoint3Within(s.vertexTable, &s.vertices, q[0], q[1], q[2], f.range[0], f.range[1],
                                             f.range[2], f.origin[0], f.origin[1], f.origin[2], &found);
            if (index < 0) return VxiStored::failed;
            f.recent.keep(q, index);
        }
        t.vertex[k] = index;
    }
    if (normals) {
        for (int k = 0; k < 3; ++k)
            if ((t.vnormal[k] = vxiAddNormal(mapped[k])) < 0) return VxiStored::failed;
        if ((t.fnormal = vxiAddNormal(mapped[3])) < 0) return VxiStored::failed;
    } else {
        const int index = vxiAddNormal(face);
        if (index < 0) return VxiStored::failed;
        t.vnormal[0] = t.vnormal[1] = t.vnormal[2] = t.fnormal = index;
    }
    for (int k = 0; k < 6; ++k) t.tex[k] = uv ? uv[k] : 0.0;
    const Mpoint3& v0 = s.vertices[t.vertex[0]];
    const Mpoint3& v1 = s.vertices[t.vertex[1]];
    const Mpoint3& v2 = s.vertices[t.vertex[2]];
    int projection = 2;
    gmPrepareBarycentricAbsolute(&v0, &v1, &v2, &s.normals[t.fnormal], t.rows, &projection);
    t.projection = projection;
    t.box[0] = std::fmin(v0.x, std::fmin(v1.x, v2.x)) - 0.01;
    t.box[1] = std::fmin(v0.y, std::fmin(v1.y, v2.y)) - 0.01;
    t.box[2] = std::fmin(v0.z, std::fmin(v1.z, v2.z)) - 0.01;
    t.box[3] = std::fmax(v0.x, std::fmax(v1.x, v2.x)) + 0.01;
    t.box[4] = std::fmax(v0.y, std::fmax(v1.y, v2.y)) + 0.01;
    t.box[5] = std::fmax(v0.z, std::fmax(v1.z, v2.z)) + 0.01;
    ++s.triangleCount;
    return VxiStored::stored;
}

bool vxiSpaceReady(const char* name) {
    if (vxSpace.vertexTable && vxSpace.normalTable && vxSpace.vertices && vxSpace.normals) return true;
    // The tables go when the voxels are made; geometry comes before that.
    gnMessage(mkStop, gnFormatText("%s: the voxel space is not open for geometry.", name).c_str());
    return false;
}

}  // namespace

int vxConvertTinTriangle(int count, const RtTinTexturedCorners& next, int node, const Mtx4x4 transform) {
    static const char* const kName = "vxConvertTinTriangle";
    if (!vxiSpaceReady(kName)) return 1;
    if (!vxiReserveTriangles(count, kName)) return 1;
    const VxiFrame frame = vxiMakeFrame(transform);
    const double zMag = vwView.zMagnification;
    double p[9];
    double uv[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < count && next(p, uv); ++i) {
        p[2] *= zMag;
        p[5] *= zMag;
        p[8] *= zMag;
        if (vxiStoreTriangle(frame, p, nullptr, zMag, node, kName, uv) == VxiStored::failed) return 1;
    }
    return 0;
}

int vxConvertTinTriangle(int count, const RtTinCorners& next, int node, const Mtx4x4 transform) {
    return vxConvertTinTriangle(count, RtTinTexturedCorners([&next](double corners[9], double*) { return next(corners); }),
                                node, transform);
}

int vxConvertTriangles(const TriList* first, int node, const Mtx4x4 transform) {
    static const char* const kName = "vxConvertTriangles";
    if (!vxiSpaceReady(kName)) return 1;
    const VxiFrame frame = vxiMakeFrame(transform);
    const double zMag = vwView.zMagnification;
    for (const TriList* list = first; list; list = list->next) {
        if (!vxiReserveTriangles(list->ntris, kName)) return 1;
        for (int i = 0; i < list->ntris; ++i) {
            const TriListTriangle& tri = list->tris[i];
            double p[9], uv[6];
            Mpoint3 normals[4];
            bool valid = true;
            for (int k = 0; k < 3 && valid; ++k) {
                const int v = tri.vertex[k], n = tri.vnormal[k];
                if (v < 0 || v >= list->nverts || n < 0 || n >= list->nnormals) {
                    valid = false;
                    break;
                }
                p[3 * k] = list->verts[v].x;
                p[3 * k + 1] = list->verts[v].y;
                p[3 * k + 2] = list->verts[v].z * zMag;
                normals[k] = list->normals[n];
                if (list->texCoords) {
                    uv[2 * k] = list->texCoords[v].x;
                    uv[2 * k + 1] = list->texCoords[v].y;
                }
            }
            if (!valid || tri.fnormal < 0 || tri.fnormal >= list->nnormals) continue;
            normals[3] = list->normals[tri.fnormal];
            if (vxiStoreTriangle(frame, p, normals, zMag, node, kName, list->texCoords ? uv : nullptr) ==
                VxiStored::failed)
                return 1;
        }
    }
    return 0;
}

int vxStoreVolumeGrid(RtVolumeDescription* d, int node, const Mtx4x4 transform) {
    VxSpace& s = vxSpace;
    // Taken over whatever happens: a refused description is freed here, so
    // that the caller never has to know how far the store got.
    const auto refuse = [d] {
        vxiFreeVolumeDescription(d);
        return 1;
    };
    if (!d || !d->points || !d->values) return refuse();
    const long long nodes = static_cast<long long>(d->nodeCountX) * d->nodeCountY * d->nodeCountZ;
    const long long layer = static_cast<long long>(d->nodeCountX) * d->nodeCountY;
    const long long low = static_cast<long long>(d->lowK) * layer + static_cast<long long>(d->lowJ) * d->nodeCountX + d->lowI;
    const long long high =
        static_cast<long long>(d->highK) * layer + static_cast<long long>(d->highJ) * d->nodeCountX + d->highI;
    if (d->nodeCountX < 1 || d->nodeCountY < 1 || d->nodeCountZ < 1 || nodes > 0x7FFFFFFF || low < 0 ||
        low >= nodes || high < 0 || high >= nodes)
        return refuse();

    if (s.volumeGridRecords >= s.volumeGridCapacity) {
        RtVolumeGrid* grown = static_cast<RtVolumeGrid*>(
            utRealloc(s.volumeGrids, sizeof(RtVolumeGrid) * static_cast<std::size_t>(s.volumeGridCapacity + 1)));
        if (!grown) {
            gnOutOfMemory("vxStoreVolumeGrid");
            return refuse();
        }
        s.volumeGrids = grown;
        ++s.volumeGridCapacity;
    }
    const int index = s.volumeGridRecords++;
    RtVolumeGrid& g = s.volumeGrids[index];
    std::memset(&g, 0, sizeof g);
    g.description = d;
    g.points = d->points;
    d->points = nullptr;
    g.values = d->values;
    d->values = nullptr;
    g.rowStride = d->nodeCountX;
    g.layerStride = static_cast<std::int32_t>(layer);
    g.lowNode = static_cast<std::int32_t>(low);
    g.highNode = static_cast<std::int32_t>(high);
    g.entryFace = -1;

    // The points lie in the grid's own frame; the scene holds the box the
    // node's transform makes of them (a turned grid's corners stick out of
    // the box of its two extreme points).
    const Mpoint3& a = g.points[g.lowNode];
    const Mpoint3& b = g.points[g.highNode];
    for (int corner = 0; corner < 8; ++corner) {
        double c[3] = {(corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z};
        utMtxTransformPoint(c, transform);
        for (int k = 0; k < 3; ++k) {
            s.minimum[k] = std::fmin(s.minimum[k], c[k]);
            s.maximum[k] = std::fmax(s.maximum[k], c[k]);
        }
    }

    double lo = DBL_MAX, hi = -DBL_MAX;
    for (long long i = 0; i < nodes; ++i) {
        lo = std::fmin(lo, g.values[i]);
        hi = std::fmax(hi, g.values[i]);
    }
    const double m = lo;
    const double r = std::fmax(hi - lo, 0.0001);
    for (long long i = 0; i < nodes; ++i) g.values[i] = (g.values[i] - m) / r;

    const RtOptions* o = rtGetRayTraceOptions();
    const int n = o->transferCount > 0 ? o->transferCount : 0;
    g.transferCount = n;
    if (n > 0) {
        g.transferValues = static_cast<double*>(utMalloc(sizeof(double) * static_cast<std::size_t>(n)));
        g.transferOpacities = static_cast<double*>(utMalloc(sizeof(double) * static_cast<std::size_t>(n)));
        g.transferColors = static_cast<double*>(utMalloc(sizeof(double) * 3 * static_cast<std::size_t>(n)));
        if (!g.transferValues || !g.transferOpacities || !g.transferColors) {
            // The record owns what it got: the space frees it.
            gnOutOfMemory("vxStoreVolumeGrid");
            return 1;
        }
        for (int i = 0; i < n; ++i) {
            g.transferValues[i] = o->transferValues ? (o->transferValues[i] - m) / r : 0.0;
            g.transferOpacities[i] = o->transferOpacities ? o->transferOpacities[i] : 0.0;
            for (int c = 0; c < 3; ++c) g.transferColors[3 * i + c] = o->transferColors ? o->transferColors[3 * i + c] : 0.0;
        }
    }
    g.diagonal = gmComputeDistance3D(a.x, a.y, a.z, b.x, b.y, b.z);
    g.unit = 1.0;
    if (vxiStorePrim(32, index, node) != 0) return 1;
    ++s.volumeGridCount;
    return 0;
}
