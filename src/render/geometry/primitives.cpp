/*
 * Turns spheres, cylinders and parallelepipeds into triangle lists. dpSetUpPrimitiveFrame first
 * derives the cylinder's frame or the parallelepiped's orientation, which the tessellators read
 * but do not compute. prTesselatePrimitive stores the counts in file-level variables, has the
 * shape built as a chain of grid patches, replaces each patch's normals with averaged ones, sets
 * the bounds and merges the chain into the list its caller receives. Every patch comes from
 * priNewPatch, and the tessellators fill its vertices in the same row and column order.
 */
#include "render/geometry/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/geom3d.h"
#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

int prTessMode = 2;
// Subdivision settings of the latest prSetTesselationCounts call; priSubdivisions turns each into
// a cell count.
double prTessCounts[3] = {0.0, 0.0, 0.0};

// Enough for any smooth shape; keeps the vertex count of a patch far from
// the int range whatever the setting holds.
constexpr int kMaxSubdivisions = 4096;

int priSubdivisions(int which) {
    const double d = prTessCounts[which];
    if (!(d >= 0.0)) return 1;  // negative or not a number
    // The limit is tested before the cast, as a double beyond the int range cannot be converted to
    // int with a defined result. Settings of 0, 2.7 and 4095 give 1, 3 and 4096 cells.
    if (d >= kMaxSubdivisions - 1) return kMaxSubdivisions;
    return static_cast<int>(d) + 1;
}

void priFreeChain(TriList* head) {
    while (head) {
        TriList* next = head->next;
        soFreeTriList(&head);
        head = next;
    }
}

// A grid patch of (rows + 1) x (columns + 1) vertices, vertex (columns + 1)
// i + j at row i and column j, two triangles a cell. The sphere's cells
// turn their diagonal by quadrant so that the diagonals run symmetrically
// about each face's centre; the other shapes hide the diagonal (kind 1).
TriList* priNewPatch(int rows, int columns, bool sphere) {
    TriList* list = soInitTriList();
    if (!list) return nullptr;
    // The products are formed in std::size_t. At the limit of 4096 cells each way they reach
    // 16785409 vertices and 33554432 triangles, which still fit the int counters set below.
    const std::size_t vertices = static_cast<std::size_t>(rows + 1) * static_cast<std::size_t>(columns + 1);
    const std::size_t triangles = 2 * static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    list->verts = static_cast<Mpoint3*>(std::malloc(vertices * sizeof(Mpoint3)));
    list->normals = static_cast<Mpoint3*>(std::malloc(vertices * sizeof(Mpoint3)));
    list->tris = static_cast<TriListTriangle*>(std::calloc(triangles, sizeof(TriListTriangle)));
    if (!list->verts || !list->normals || !list->tris) {
        soFreeTriList(&list);
        return nullptr;
    }
    list->nverts = list->nnormals = static_cast<int>(vertices);
    list->ntris = static_cast<int>(triangles);
    int t = 0;
    auto add = [&](int a, int b, int c, int kind) {
        TriListTriangle& tri = list->tris[t++];
        // Each vertex has a normal of its own at the same index, so one index serves both arrays.
        tri.vertex[0] = tri.vnormal[0] = a;
        tri.vertex[1] = tri.vnormal[1] = b;
        tri.vertex[2] = tri.vnormal[2] = c;
        tri.kind = kind;
    };
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) {
            const int k = (columns + 1) * i + j, kp = (columns + 1) * (i - 1) + j;
            bool sameSide = true;
            if (sphere) {
                // a and b belong to the cell's far corner, so cells that end on the middle line
                // count with the lower half. With two rows and columns, cells (1, 1) and (2, 2)
                // get one diagonal and (1, 2) and (2, 1) the other.
                const double a = 2.0 * (static_cast<double>(i) / rows - 0.5);
                const double b = 2.0 * (static_cast<double>(j) / columns - 0.5);
                sameSide = (a > 0.0 && b > 0.0) || (a <= 0.0 && b <= 0.0);
            }
            const int kind = sphere ? 0 : 1;
            // Both splits wind the same way and put the diagonal between a triangle's third and
            // first vertex. The outward normals rest on that winding.
            if (sameSide) {
                add(kp - 1, k - 1, k, kind);
                add(k, kp, kp - 1, kind);
            } else {
                add(kp, kp - 1, k - 1, kind);
                add(k - 1, k, kp, kind);
            }
        }
    }
    return list;
}

// Appends a patch to a chain; false (the chain freed, out of memory told
// under the tessellator's name) when it could not be made.
bool priAppend(TriList*& head, TriList*& tail, TriList* patch, const char* who) {
    if (!patch) {
        priFreeChain(head);
        head = tail = nullptr;
        gnOutOfMemory(who);
        return false;
    }
    if (tail)
        tail->next = patch;
    else
        head = patch;
    tail = patch;
    return true;
}

Mpoint3 priUnit(double x, double y, double z) {
    Mpoint3 u{};
    gmNormalizeVector(x, y, z, &u);
    return u;
}

// A point of the cylinder: local (x, 0, z) on the unit circle or disc,
// scaled by the radius, turned by the frame, at parameter t from the second
// end (0) to the first (1).
Mpoint3 priCylinderPoint(const CylinderPrimitive* c, double x, double z, double t) {
    // The circle lies in the local xz plane, and the frame turns local y onto the axis. The ends
    // are added afterwards in world coordinates, so t 0.25 gives three quarters of secondEnd and
    // one quarter of firstEnd.
    double p[3] = {c->radius * x, 0.0, c->radius * z};
    utMtxTransformPoint(p, c->frame);
    return Mpoint3{p[0] + (1.0 - t) * c->secondEnd[0] + t * c->firstEnd[0],
                   p[1] + (1.0 - t) * c->secondEnd[1] + t * c->firstEnd[1],
                   p[2] + (1.0 - t) * c->secondEnd[2] + t * c->firstEnd[2]};
}

Mpoint3 priRotated(const CylinderPrimitive* c, double x, double y, double z) {
    double v[3] = {x, y, z};
    utMtxRotateVector(v, c->frame);
    return priUnit(v[0], v[1], v[2]);
}

}  // namespace

void prSetTesselationCounts(int mode, double d1, double d2, double d3) {
    prTessMode = mode;
    prTessCounts[0] = d1;
    prTessCounts[1] = d2;
    prTessCounts[2] = d3;
}

int dpSetUpPrimitiveFrame(void* primitive, int type) {
    switch (type) {
    case prSphere:
        return 0;
    case prCylinder: {
        CylinderPrimitive* c = static_cast<CylinderPrimitive*>(primitive);
        // The axis points from firstEnd to secondEnd; the cap normals count on that direction.
        double d[3] = {c->secondEnd[0] - c->firstEnd[0], c->secondEnd[1] - c->firstEnd[1],
                       c->secondEnd[2] - c->firstEnd[2]};
        c->axisLength = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        utMtxSetIdentity(c->frame);
        // Ends that coincide leave no axis to turn to: the identity stays.
        if (c->axisLength <= 0.0) return 0;
        for (double& v : d) v /= c->axisLength;
        const double dx = d[0], dy = d[1], dz = d[2];
        double first[3], third[3];
        // Two perpendicular vectors come from whichever formula has a divisor well away from zero:
        // f exceeds 0.5 here, and g is at least about 0.866 below. An axis along y gives the
        // identity; one along z gives first (1, 0, 0) and third (0, -1, 0).
        if (std::fabs(dz) > 0.5) {
            const double f = std::sqrt(dy * dy + dz * dz);
            first[0] = f;
            first[1] = -dx * dy / f;
            first[2] = -dx * dz / f;
            third[0] = 0.0;
            third[1] = -dz / f;
            third[2] = dy / f;
        } else {
            const double g = std::sqrt(dx * dx + dy * dy);
            first[0] = dy / g;
            first[1] = -dx / g;
            first[2] = 0.0;
            third[0] = -dx * dz / g;
            third[1] = -dy * dz / g;
            third[2] = g;
        }
        // The vectors become the frame's columns, with the axis in column 1, so local y maps to
        // it.
        for (int r = 0; r < 3; ++r) {
            c->frame[r][0] = first[r];
            c->frame[r][1] = d[r];
            c->frame[r][2] = third[r];
        }
        return 0;
    }
    case prParallelepiped: {
        PpipedPrimitive* p = static_cast<PpipedPrimitive*>(primitive);
        Mpoint3 ab{};
        gmComputeCrossProduct(p->a[0], p->a[1], p->a[2], p->b[0], p->b[1], p->b[2], &ab);
        // The sign of the product of A x B with C tells the handedness: unit edges along x, y and
        // z give 1 and so orientation -1. A flat shape, with product 0, also gets -1.
        p->orientation = gmComputeDotProduct(ab.x, ab.y, ab.z, p->c[0], p->c[1], p->c[2]) < 0.0 ? 1 : -1;
        return 0;
    }
    default:
        return 1;
    }
}

// Projects the six faces of a cube onto the sphere. Neighbouring faces hold their own copies of
// the shared border points, so even n 1 makes 24 vertices.
TriList* priSphereTesselate(const SpherePrimitive* s) {
    const int n = priSubdivisions(0);
    TriList* head = nullptr;
    TriList* tail = nullptr;
    for (int patch = 0; patch < 6; ++patch) {
        TriList* list = priNewPatch(n, n, true);
        // The patch joins the chain before it is filled, so a failure on a later patch frees it
        // with the rest.
        if (!priAppend(head, tail, list, "priSphereTesselate")) return nullptr;
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; j <= n; ++j) {
                const double a = 2.0 * (static_cast<double>(i) / n - 0.5);
                const double b = 2.0 * (static_cast<double>(j) / n - 0.5);
                Mpoint3 q{};
                // The signs turn rows and columns so that each face winds outward: on patch 0 rows
                // follow x and columns y, and x cross y is +z.
                switch (patch) {
                case 0: q = {a, b, 1.0}; break;
                case 1: q = {-a, b, -1.0}; break;
                case 2: q = {-1.0, -a, b}; break;
                case 3: q = {1.0, a, b}; break;
                case 4: q = {a, -1.0, b}; break;
                default: q = {-a, 1.0, b}; break;
                }
                // For n 1 the point (-1, -1, 1) becomes about (-0.577, -0.577, 0.577), which is
                // both the normal and the offset per unit of radius.
                const Mpoint3 u = priUnit(q.x, q.y, q.z);
                const int k = (n + 1) * i + j;
                list->verts[k] = Mpoint3{s->centre[0] + s->radius * u.x, s->centre[1] + s->radius * u.y,
                                         s->centre[2] + s->radius * u.z};
                list->normals[k] = u;
            }
        }
    }
    return head;
}

// Four side patches each cover a quarter of the circumference with m columns, so m 2 gives eight
// segments round; k counts the rows along the axis. The frame must be set by dpSetUpPrimitiveFrame
// beforehand.
TriList* priCylinderTesselate(const CylinderPrimitive* c) {
    const int m = priSubdivisions(0), k = priSubdivisions(1);
    // Patch 4 is the disc at the start point (secondEnd), patch 5 the one
    // at the end point (firstEnd); each is built only when its code asks.
    const bool startCap = (c->caps & prCapStart) != 0;
    const bool endCap = (c->caps & prCapEnd) != 0;
    TriList* head = nullptr;
    TriList* tail = nullptr;
    for (int patch = 0; patch < 6; ++patch) {
        const bool disc = patch >= 4;
        if ((patch == 4 && !startCap) || (patch == 5 && !endCap)) continue;
        // Caps use m both ways, which gives their border the same points as the side's rim.
        const int rows = disc ? m : k;
        TriList* list = priNewPatch(rows, m, false);
        if (!priAppend(head, tail, list, "priCylinderTesselate")) return nullptr;
        for (int i = 0; i <= rows; ++i) {
            for (int j = 0; j <= m; ++j) {
                const double b = 2.0 * (static_cast<double>(j) / m - 0.5);
                double x, z, t;
                Mpoint3 normal{};
                if (!disc) {
                    t = static_cast<double>(i) / k;
                    switch (patch) {
                    case 0: x = b; z = 1.0; break;
                    case 1: x = -b; z = -1.0; break;
                    case 2: x = 1.0; z = -b; break;
                    default: x = -1.0; z = b; break;
                    }
                    const double length = std::sqrt(x * x + z * z);
                    x /= length;
                    z /= length;
                    normal = priRotated(c, x, 0.0, z);
                } else {
                    const double a = 2.0 * (static_cast<double>(i) / m - 0.5);
                    t = patch == 4 ? 0.0 : 1.0;
                    x = a;
                    z = patch == 4 ? -b : b;
                    // The square onto the disc: each point keeps its
                    // direction and takes its larger coordinate as length.
                    if (std::fabs(x) >= 1e-6 || std::fabs(z) >= 1e-6) {
                        const double length = std::sqrt(x * x + z * z);
                        // (1, 1) becomes about (0.707, 0.707) on the rim, while (0.5, 0) stays
                        // where it is.
                        const double wanted = std::max(std::fabs(x), std::fabs(z));
                        x *= wanted / length;
                        z *= wanted / length;
                    } else {
                        x = z = 0.0;
                    }
                    normal = priRotated(c, 0.0, patch == 4 ? 1.0 : -1.0, 0.0);
                }
                const int v = (m + 1) * i + j;
                list->verts[v] = priCylinderPoint(c, x, z, t);
                list->normals[v] = normal;
            }
        }
    }
    return head;
}

TriList* priPpipedTesselate(const PpipedPrimitive* p) {
    const int counts[3] = {priSubdivisions(0), priSubdivisions(1), priSubdivisions(2)};
    // Rows and columns of each face: 0 along A, 1 along B, 2 along C.
    static const int kRows[6] = {0, 0, 1, 1, 0, 0};
    static const int kColumns[6] = {1, 1, 2, 2, 2, 2};
    TriList* head = nullptr;
    TriList* tail = nullptr;
    for (int patch = 0; patch < 6; ++patch) {
        const int rows = counts[kRows[patch]], columns = counts[kColumns[patch]];
        TriList* list = priNewPatch(rows, columns, false);
        if (!priAppend(head, tail, list, "priPpipedTesselate")) return nullptr;
        for (int i = 0; i <= rows; ++i) {
            for (int j = 0; j <= columns; ++j) {
                const double u = static_cast<double>(i) / rows, v = static_cast<double>(j) / columns;
                double a = 0.0, b = 0.0, c = 0.0;
                switch (patch) {
                case 0: a = u; b = v; c = 0.0; break;
                case 1: a = 1.0 - u; b = v; c = 1.0; break;
                case 2: a = 0.0; b = u; c = v; break;
                case 3: a = 1.0; b = 1.0 - u; c = v; break;
                case 4: a = u; b = 0.0; c = 1.0 - v; break;
                default: a = u; b = 1.0; c = v; break;
                }
                // For a shape with volume, orientation -1 means that A x B points to the side C
                // leads to, so the first face, wound by A then B, must lie at C's end to face
                // outward. Mirroring c puts it there and turns the other faces to match.
                if (p->orientation == -1) c = 1.0 - c;
                const int k = (columns + 1) * i + j;
                list->verts[k] = Mpoint3{p->origin[0] + a * p->a[0] + b * p->b[0] + c * p->c[0],
                                         p->origin[1] + a * p->a[1] + b * p->b[1] + c * p->c[1],
                                         p->origin[2] + a * p->a[2] + b * p->b[2] + c * p->c[2]};
            }
        }
        // The face's normal from its own winding, the same at every vertex.
        const TriListTriangle& first = list->tris[0];
        // Triangle 0 can speak for the face because a face is flat; its vertices must be filled
        // before this point.
        const Mpoint3& p0 = list->verts[first.vertex[0]];
        const Mpoint3& p1 = list->verts[first.vertex[1]];
        const Mpoint3& p2 = list->verts[first.vertex[2]];
        Mpoint3 cross{};
        gmComputeCrossProduct(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z, p2.x - p0.x, p2.y - p0.y, p2.z - p0.z, &cross);
        const Mpoint3 normal = priUnit(cross.x, cross.y, cross.z);
        std::fill(list->normals, list->normals + list->nnormals, normal);
    }
    return head;
}

void priSetPrimitiveBounds(int type, const void* primitive, TriList* chain) {
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    switch (type) {
    case prSphere: {
        const SpherePrimitive* s = static_cast<const SpherePrimitive*>(primitive);
        for (int i = 0; i < 3; ++i) {
            lo[i] = s->centre[i] - s->radius;
            hi[i] = s->centre[i] + s->radius;
        }
        break;
    }
    case prCylinder: {
        const CylinderPrimitive* c = static_cast<const CylinderPrimitive*>(primitive);
        for (int i = 0; i < 3; ++i) {
            // The box grows by the full radius on each axis, so it can be larger than the shape:
            // an axis along x from 0 to 10 with radius 1 gives -1 to 11.
            lo[i] = std::min(c->firstEnd[i], c->secondEnd[i]) - c->radius;
            hi[i] = std::max(c->firstEnd[i], c->secondEnd[i]) + c->radius;
        }
        break;
    }
    case prParallelepiped: {
        const PpipedPrimitive* p = static_cast<const PpipedPrimitive*>(primitive);
        for (int i = 0; i < 3; ++i) {
            lo[i] = hi[i] = p->origin[i];
            for (const double* e : {p->a, p->b, p->c}) {
                // Edges with a negative component lower lo and the others raise hi. From origin 0,
                // components 2, -1 and 0.5 give -1 to 2.5.
                if (e[i] < 0.0)
                    lo[i] += e[i];
                else
                    hi[i] += e[i];
            }
        }
        break;
    }
    default:
        return;
    }
    for (TriList* l = chain; l; l = l->next) {
        std::copy(lo, lo + 3, l->bmin);
        std::copy(hi, hi + 3, l->bmax);
    }
}

int prTesselatePrimitive(int type, const void* primitive, TriList** owner, int mode, double d1, double d2,
                         double d3) {
    // *owner must be null or hold a chain that may be freed. It then stays null until the end, so
    // a return of 0 leaves no list behind.
    priFreeChain(*owner);
    *owner = nullptr;
    prSetTesselationCounts(mode, d1, d2, d3);
    TriList* chain = nullptr;
    switch (type) {
    case prSphere:
        chain = priSphereTesselate(static_cast<const SpherePrimitive*>(primitive));
        break;
    case prCylinder:
        chain = priCylinderTesselate(static_cast<const CylinderPrimitive*>(primitive));
        break;
    case prParallelepiped:
        chain = priPpipedTesselate(static_cast<const PpipedPrimitive*>(primitive));
        break;
    default:
        return 0;
    }
    if (!chain) return 0;

    for (TriList* l = chain; l; l = l->next) {
        int count = 0;
        // Averaging sees one patch at a time, so triangles of neighbouring patches do not blend
        // into the normals along a shared border.
        Mpoint3* normals = soAveragePartNormals(l->tris, l->verts, l->ntris, l->nverts, &count);
        if (!normals) {
            priFreeChain(chain);
            return 0;
        }
        std::free(l->normals);
        l->normals = normals;
        l->nnormals = count;
    }
    priSetPrimitiveBounds(type, primitive, chain);
    TriList* list = chain->next ? prCombineTriangleLists(chain) : chain;
    if (!list) return 0;
    // The merged list carries no per-vertex data of its own.
    std::free(list->vertIds);
    std::free(list->vertVectors);
    std::free(list->vertHints);
    std::free(list->vertScalars);
    list->vertIds = nullptr;
    list->vertVectors = nullptr;
    list->vertHints = nullptr;
    list->vertScalars = nullptr;
    list->texCoords = nullptr;
    *owner = list;
    return 1;
}
