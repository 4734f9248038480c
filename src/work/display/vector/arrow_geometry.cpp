// The shape of one arrow and the appending of arrows to a triangle list.
#include <cmath>
#include <cstdlib>

#include "work/display/vector/arrows.h"
#include "data/display/vector_options.h"
#include "foundation/geom2d.h"
#include "foundation/large_pages.h"
#include "foundation/trilist.h"
#include "data/common/view_hooks.h"
#include "foundation/messages.h"

namespace {

struct Vec {
    double x, y, z;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec operator-(Vec a) { return {-a.x, -a.y, -a.z}; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// cos 30 degrees: the 60-degree rim points lie at a/2 + c.
constexpr double kCos30 = 0.86602540378443864676;

// The z rule: an offset's z is divided by the z magnification, so that
// arrows keep their shape in an exaggerated view.
Vec squashed(Vec offset) {
    // Only offsets go through here, not positions: at a magnification of 5 an offset of z 10
    // becomes 2. A second pass would divide by the magnification again.
    const double zm = daZMagnification();
    return {offset.x, offset.y, offset.z / zm};
}

void put(double* array, int index, Vec v) {
    array[3 * index] = v.x;
    array[3 * index + 1] = v.y;
    array[3 * index + 2] = v.z;
}

Vec viewDirection() {
    const double* d = vectorOptions.viewDirection;
    return {d[0], d[1], d[2]};
}

// What both forms share: unit direction, lengths, tip, head base centre
// and the stem's half-width offset.
struct Frame {
    // tip and head are finished positions with the z rule already applied, while w is still a
    // plain offset that both callers squash before adding it. u stays the true unit direction.
    Vec p, u, tip, head, w;
    double hw;
};

// Sizes are percentages of the arrow's length, and the factor 0.005 takes half of one: a headWidth
// of 20 on a length of 10 gives hw 1, so the head is 2 wide. A false return means no arrow, and
// the frame is then only partly filled.
bool frameOf(const double* position, Vec v, bool flat, Frame* f) {
    const VectorOptions& o = vectorOptions;
    const double m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (m < 1e-20) return false;
    f->u = v * (1.0 / m);
    const double length = o.varyLengthWithMagnitude ? o.lengthRatio * m : o.arrowLength;
    // With lengths that follow the magnitude, a 3D arrow shorter than 1 is dropped; a flat one is
    // kept at any length.
    if (!flat && o.varyLengthWithMagnitude && length < 1.0) return false;
    const double stem = (100.0 - o.headLength) * length * 0.01;
    f->hw = o.headWidth * length * 0.005;
    const double sw = o.stemWidth * length * 0.005;
    f->p = {position[0], position[1], position[2]};
    f->tip = f->p + squashed(f->u * length);
    f->head = f->p + squashed(f->u * stem);
    const Vec d = viewDirection();
    // The cross product is not normalised, so the stem thins as the arrow turns towards the
    // viewing direction. When it vanishes, the components of the viewing direction in rotated
    // order stand in: for (0, 0, 1) that is (0, 1, 0).
    Vec n = cross(f->u, d);
    if (flat) n.z = 0.0;
    const double tol = gmTolerance;
    if (std::fabs(n.x) < tol && std::fabs(n.y) < tol && std::fabs(n.z) < tol) n = {d.y, d.z, d.x};
    f->w = n * sw;
    return true;
}

}  // namespace

// The z of the vector is ignored. On a return of 0 neither output array has been written.
BYTE ariMake2DArrow(const double* position, const float* vector, double* vertices, double* normals) {
    Frame f;
    if (!frameOf(position, {vector[0], vector[1], 0.0}, true, &f)) return 0;
    double r = std::sqrt(f.u.x * f.u.x + f.u.y * f.u.y);
    if (r < 1e-20) r = 1e-20;
    const Vec h = Vec{-f.u.y / r, f.u.x / r, 0.0} * f.hw;
    const Vec w = squashed(f.w);
    const Vec d = viewDirection();
    // The order is fixed by k2DTriangles: 0, 4, 5 and 6 are the stem's corners, 1 is the tip, 2
    // and 3 are the ends of the head's base. The normals below follow the same order.
    const Vec at[kArrow2DVertices] = {f.p + w, f.tip, f.head + h, f.head - h, f.p - w, f.head - w, f.head + w};
    const Vec normal[kArrow2DVertices] = {d, f.u, h, -h, d, d, d};
    for (int i = 0; i < kArrow2DVertices; ++i) {
        put(vertices, i, at[i]);
        put(normals, i, normal[i]);
    }
    return 1;
}

BYTE ariMake3DArrow(const double* position, const float* vector, double* vertices, double* normals) {
    Frame f;
    if (!frameOf(position, {vector[0], vector[1], vector[2]}, false, &f)) return 0;
    const Vec u = f.u;
    const double tol = gmTolerance;
    Vec a0;
    // a0 must be a unit vector at right angles to u. The first form divides by the x-z length of
    // u, which vanishes for an arrow along the y axis; the other branch then takes (-1, 0, 0) for
    // u = (0, 1, 0).
    if (std::fabs(u.x) >= tol || 1.0 - std::fabs(u.y) >= tol || std::fabs(u.z) >= tol) {
        double r = std::sqrt(u.x * u.x + u.z * u.z);
        if (r < 1e-20) r = 1e-20;
        a0 = Vec{u.z, 0.0, -u.x} * (1.0 / r);
    } else {
        double r = std::sqrt(u.x * u.x + u.y * u.y);
        if (r < 1e-20) r = 1e-20;
        a0 = Vec{-u.y, u.x, 0.0} * (1.0 / r);
    }
    const Vec a = squashed(a0 * f.hw);
    // c is at right angles to a0 and u. With hw 2, a/2 is 1 long and c 1.732, so a/2 + c is again
    // 2 long and the six rim points form a regular hexagon before the z rule.
    const Vec c = squashed(cross(a0, u) * (f.hw * kCos30));
    const Vec half = a * 0.5;
    const Vec w = squashed(f.w);
    const Vec d = viewDirection();
    const Vec h = f.head;
    const Vec at[kArrow3DVertices] = {f.p + w,         f.tip,  h + a,   h + half + c, h - half + c, h - a,
                                      h - half - c,    h + half - c, f.p - w, h - w,        h + w};
    const Vec normal[kArrow3DVertices] = {d, u, a, half + c, c - half, -a, -half - c, half - c, d, d, d};
    for (int i = 0; i < kArrow3DVertices; ++i) {
        put(vertices, i, at[i]);
        put(normals, i, normal[i]);
    }
    return 1;
}

namespace {

struct TriangleOfArrow {
    int a, b, c, kind;
};

// Stem halves first (kind 1: their closing edge is the rectangle's
// diagonal), then the head.
constexpr TriangleOfArrow k2DTriangles[kArrow2DTriangles] = {{0, 4, 5, 1}, {5, 6, 0, 1}, {1, 3, 2, 0}};
// The head is a fan from the tip, corner 1, around the rim corners 2 to 7, the last triangle
// closing the ring from 7 back to 2. It has no base faces.
constexpr TriangleOfArrow k3DTriangles[kArrow3DTriangles] = {{0, 8, 9, 1}, {9, 10, 0, 1}, {1, 3, 2, 0},
                                                             {1, 4, 3, 0}, {1, 5, 4, 0}, {1, 6, 5, 0},
                                                             {1, 7, 6, 0}, {1, 2, 7, 0}};

// The pointers are cleared so that a later free or realloc of the list starts from null; the
// caller resets the counts.
void freeArrays(TriList* list) {
    std::free(list->verts);
    std::free(list->normals);
    std::free(list->vertScalars);
    std::free(list->tris);
    list->verts = nullptr;
    list->normals = nullptr;
    list->vertScalars = nullptr;
    list->tris = nullptr;
}

// Half a million arrows fill hundreds of megabytes of fresh memory, where
// the first touch of each small page costs more than writing it.
template <class T>
bool grow(T** array, std::size_t count) {
    // A count of zero still asks for one element, since realloc to size zero may return null and
    // look like a failure. On a real failure the old block stays in *array, still owned by the
    // list.
    T* grown = static_cast<T*>(std::realloc(*array, sizeof(T) * (count > 0 ? count : 1)));
    if (!grown) return false;
    utAdviseLargePages(grown, sizeof(T) * count);
    *array = grown;
    return true;
}

}  // namespace

// An existing list must hold whole arrows of the current form only, because the next free place is
// worked out by dividing its vertex count: 14 vertices in the 2D form mean slot 2, with triangles
// from index 6.
BYTE ariCreateArrowTrilist(int count, TriList* list, const float* vectors, const double* positions) {
    if (!list || count < 0) return 0;
    const VectorOptions& o = vectorOptions;
    const bool flat = o.arrowForm == 0;
    const int nv = flat ? kArrow2DVertices : kArrow3DVertices;
    const int nt = flat ? kArrow2DTriangles : kArrow3DTriangles;
    const bool thin = o.displayEveryNth != 0;
    const int n = o.nthValue > 0 ? o.nthValue : 1;
    // Upper bound on the arrows kept by thinning: 10 points with n = 3 starting at c = 0 keep 0,
    // 3, 6 and 9, and the room is 3 + 3 = 6.
    const std::size_t room = thin ? static_cast<std::size_t>(count / n + n) : static_cast<std::size_t>(count);
    const std::size_t verts = static_cast<std::size_t>(list->nverts) + room * nv;
    const std::size_t tris = static_cast<std::size_t>(list->ntris) + room * nt;
    // Corner indices are ints, hence the limit. If one array fails to grow, all four go, including
    // arrows that were in the list before.
    if (verts > 0x7fffffff || tris > 0x7fffffff || !grow(&list->verts, verts) || !grow(&list->normals, verts) ||
        !grow(&list->vertScalars, verts) || !grow(&list->tris, tris)) {
        gnOutOfMemory("ariCreateArrowTrilist");
        freeArrays(list);
        list->nverts = list->nnormals = list->ntris = 0;
        return 0;
    }
    long long c = list->nverts / nv;
    int slot = list->nverts / nv;
    const TriangleOfArrow* table = flat ? k2DTriangles : k3DTriangles;
    double vertexBuffer[3 * kArrow3DVertices], normalBuffer[3 * kArrow3DVertices];
    // c advances for every point, also those skipped, while slot advances only for arrows made, so
    // the arrays have no gaps.
    for (int i = 0; i < count; ++i, ++c) {
        if (thin && c % n != 0) continue;
        const float* v = vectors + 3 * static_cast<std::size_t>(i);
        const double* p = positions + 3 * static_cast<std::size_t>(i);
        const BYTE made = flat ? ariMake2DArrow(p, v, vertexBuffer, normalBuffer)
                               : ariMake3DArrow(p, v, vertexBuffer, normalBuffer);
        if (!made) continue;
        // A flat arrow carries the horizontal length only: (3, 4, 12) gives 5 in the 2D form and
        // 13 in the 3D form.
        const double vx = v[0], vy = v[1], vz = flat ? 0.0 : v[2];
        const double magnitude = std::sqrt(vx * vx + vy * vy + vz * vz);
        const int b = slot * nv;
        for (int k = 0; k < nv; ++k) {
            list->verts[b + k] = {vertexBuffer[3 * k], vertexBuffer[3 * k + 1], vertexBuffer[3 * k + 2]};
            list->normals[b + k] = {normalBuffer[3 * k], normalBuffer[3 * k + 1], normalBuffer[3 * k + 2]};
            list->vertScalars[b + k] = magnitude;
        }
        for (int k = 0; k < nt; ++k) {
            TriListTriangle& t = list->tris[slot * nt + k];
            // The grown memory is uninitialised, so the whole record is cleared before its fields
            // are set.
            t = {};
            const int corner[3] = {b + table[k].a, b + table[k].b, b + table[k].c};
            for (int j = 0; j < 3; ++j) t.vertex[j] = t.vnormal[j] = corner[j];
            t.fnormal = -1;
            t.kind = table[k].kind;
        }
        list->ntris += nt;
        list->nverts += nv;
        list->nnormals = list->nverts;
        ++slot;
    }
    return 1;
}
