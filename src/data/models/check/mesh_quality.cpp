// The element tests of the 3D mesh quality check.
#include "data/models/check/mesh_quality.h"

#include <cmath>

#include "foundation/settings_file.h"
#include "foundation/types.h"
#include "data/mesh/mesh.h"

// The settings shared by the tests and by the two settings functions at the end. Of its members
// cmCheckTetraAlpha consults only tetrahedronAlphaLimit; looking at checkTetrahedra first is left
// to the caller.
MeshQualityCheckerOptions meshQualityOptions;

namespace {

constexpr const char* kSection = "MESH QUALITY CHECK set up";
// The divisor that makes the alpha of a regular tetrahedron about 1.
constexpr double kRegularAlpha = 8.47967;

// An absolute distance shared by the plane tests below. It changes only in cmUpdatePlaneTolerance,
// so after the mesh has been moved or scaled the tests go on with the old value until that is
// called.
double cmiTolerance = 1e-9;

double cmiPlaneTolerance() { return cmiTolerance; }

// The slot must hold a node. The shape tests check cmElementHasAllNodes first; cmTetraAlpha leaves
// that check to its own caller.
Mpoint3 cmiPoint(const Element* e, int slot) {
    const MeshNode* n = e->nodes[slot];
    return Mpoint3{n->x, n->y, n->z};
}

double cmiDistance(Mpoint3 a, Mpoint3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

// (a - b) x (c - b).
Mpoint3 cmiNormal(Mpoint3 a, Mpoint3 b, Mpoint3 c) {
    // The result's length is twice the triangle's area, so callers divide by it to get distances.
    // Exchanging a and c turns the normal round.
    const double ux = a.x - b.x, uy = a.y - b.y, uz = a.z - b.z;
    const double vx = c.x - b.x, vy = c.y - b.y, vz = c.z - b.z;
    return Mpoint3{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

// The point on the plane of a, b, c within the plane tolerance, or a, b, c
// collinear.
bool cmiPointOnPlane(Mpoint3 a, Mpoint3 b, Mpoint3 c, Mpoint3 p) {
    const Mpoint3 n = cmiNormal(a, b, c);
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Collinear points fix no plane, so no point can be shown to lie off it. Answering true makes
    // an element with such a base count as flat and avoids dividing by a length near zero.
    if (length < cmiPlaneTolerance()) return true;
    const double d = (n.x * (p.x - b.x) + n.y * (p.y - b.y) + n.z * (p.z - b.z)) / length;
    return std::fabs(d) <= cmiPlaneTolerance();
}

// The point farther than the plane tolerance from the plane of a, b, c and
// on the reference's side.
bool cmiSameSideOfPlane(Mpoint3 a, Mpoint3 b, Mpoint3 c, Mpoint3 reference, Mpoint3 p) {
    const Mpoint3 n = cmiNormal(a, b, c);
    double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Keeps the divisions finite for collinear points. With an exactly zero normal dp is 0, and
    // the tolerance test below then answers false.
    if (length < 1e-20) length = 1e-20;
    const double dp = (n.x * (p.x - b.x) + n.y * (p.y - b.y) + n.z * (p.z - b.z)) / length;
    const double dr = (n.x * (reference.x - b.x) + n.y * (reference.y - b.y) + n.z * (reference.z - b.z)) / length;
    if (std::fabs(dp) <= cmiPlaneTolerance()) return false;
    return (dp > 0.0 && dr > 0.0) || (dp < 0.0 && dr < 0.0);
}

// The eight corners must not share one plane, and the plane through a corner's three edge
// neighbours must part that corner from the other four. In a unit cube with corner 1 at the
// origin, corners 2, 4 and 5 span x + y + z = 1; corner 1 has the sum 0, corners 3, 6 and 8 have 2
// and corner 7 has 3, so the first row passes.
bool cmiHexahedronShape(const Element* e) {
    // Corner (1-based), its plane, and the corners tested against the plane.
    static constexpr int kCorners[8][8] = {
        {1, 2, 4, 5, 3, 6, 7, 8}, {2, 1, 3, 6, 7, 8, 5, 4}, {3, 2, 4, 7, 1, 8, 5, 6}, {4, 1, 3, 8, 2, 5, 6, 7},
        {5, 6, 8, 1, 7, 2, 3, 4}, {6, 5, 7, 2, 3, 4, 1, 8}, {7, 6, 8, 3, 5, 4, 1, 2}, {8, 5, 7, 4, 6, 1, 2, 3}};
    const Mpoint3 p1 = cmiPoint(e, 0), p2 = cmiPoint(e, 1), p3 = cmiPoint(e, 2);
    bool flat = true;
    for (int i = 3; i < 8 && flat; ++i) flat = cmiPointOnPlane(p1, p2, p3, cmiPoint(e, i));
    if (flat) return false;
    for (const auto& row : kCorners) {
        const Mpoint3 corner = cmiPoint(e, row[0] - 1);
        const Mpoint3 a = cmiPoint(e, row[1] - 1), b = cmiPoint(e, row[2] - 1), c = cmiPoint(e, row[3] - 1);
        for (int k = 4; k < 8; ++k)
            if (cmiSameSideOfPlane(a, b, c, corner, cmiPoint(e, row[k] - 1))) return false;
    }
    return true;
}

}  // namespace

bool cmElementHasAllNodes(const Element* e) {
    if (!e || !e->nodes) return false;
    for (int i = 0; i < e->nodeCount; ++i)
        if (!e->nodes[i]) return false;
    return true;
}

double cmPlaneTolerance() { return cmiTolerance; }

void cmUpdatePlaneTolerance() {
    bool any = false;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
        const double v[3] = {n->x, n->y, n->z};
        for (int c = 0; c < 3; ++c) {
            // The first node sets both bounds. Starting from the zeros instead would pull the
            // origin into the box of a mesh that lies far from it.
            if (!any || v[c] < lo[c]) lo[c] = v[c];
            if (!any || v[c] > hi[c]) hi[c] = v[c];
        }
        any = true;
    }
    const double diagonal = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                      (hi[2] - lo[2]) * (hi[2] - lo[2]));
    // A diagonal of 1000 gives 1e-7. An empty mesh, nodes that all coincide, and a NaN or infinite
    // diagonal take the fixed value.
    cmiTolerance = any && diagonal > 0.0 && std::isfinite(diagonal) ? diagonal / 1e10 : 1e-9;
}

bool cmCheckTetraAlpha(const Element* element) {
    if (!cmElementHasAllNodes(element) || element->nodeCount != 4) return true;
    return cmTetraAlpha(element) <= meshQualityOptions.tetrahedronAlphaLimit;
}

// Needs four filled node slots. Node order does not matter, as the volume is taken without its
// sign. For corners at the origin and at distance 1 along each axis the mean edge is 1.20711, its
// cube 1.75888 and the volume 1/6, which gives 10.5533 / 8.47967, about 1.245.
double cmTetraAlpha(const Element* element) {
    const Mpoint3 p[4] = {cmiPoint(element, 0), cmiPoint(element, 1), cmiPoint(element, 2), cmiPoint(element, 3)};
    const double mean = (cmiDistance(p[0], p[1]) + cmiDistance(p[0], p[2]) + cmiDistance(p[0], p[3]) +
                         cmiDistance(p[1], p[2]) + cmiDistance(p[1], p[3]) + cmiDistance(p[2], p[3])) /
                        6.0;
    const double bx = p[1].x - p[0].x, by = p[1].y - p[0].y, bz = p[1].z - p[0].z;
    const double cx = p[2].x - p[0].x, cy = p[2].y - p[0].y, cz = p[2].z - p[0].z;
    const double dx = p[3].x - p[0].x, dy = p[3].y - p[0].y, dz = p[3].z - p[0].z;
    const double volume =
        std::fabs(((by * cz - bz * cy) * dx + (bz * cx - bx * cz) * dy + (bx * cy - by * cx) * dz) / 6.0);
    // Only a volume of exactly zero is caught here; a nearly flat tetrahedron gets a large finite
    // ratio.
    if (volume == 0.0) return HUGE_VAL;
    return mean * mean * mean / volume / kRegularAlpha;
}

bool cmElementCornersTurnInward(const Element* element) {
    if (!cmElementHasAllNodes(element)) return true;
    // Each corner with two edge neighbours and a third, in the order that
    // turns counter-clockwise seen from the third for a sound element.
    static constexpr int kTet[4][4] = {{0, 1, 2, 3}, {1, 2, 0, 3}, {2, 0, 1, 3}, {3, 0, 2, 1}};
    // The apex has no row, because four edges meet there instead of two neighbours and a third.
    static constexpr int kPyramid[4][4] = {{0, 1, 3, 4}, {1, 2, 0, 4}, {2, 3, 1, 4}, {3, 0, 2, 4}};
    static constexpr int kWedge[6][4] = {{0, 1, 2, 3}, {1, 2, 0, 4}, {2, 0, 1, 5},
                                         {3, 5, 4, 0}, {4, 3, 5, 1}, {5, 4, 3, 2}};
    static constexpr int kHex[8][4] = {{0, 1, 3, 4}, {1, 2, 0, 5}, {2, 3, 1, 6}, {3, 0, 2, 7},
                                       {4, 7, 5, 0}, {5, 4, 6, 1}, {6, 5, 7, 2}, {7, 6, 4, 3}};
    const int(*corners)[4] = nullptr;
    int count = 0;
    switch (element->nodeCount) {
        case 4: corners = kTet, count = 4; break;
        case 5: corners = kPyramid, count = 4; break;
        case 6: corners = kWedge, count = 6; break;
        case 8: corners = kHex, count = 8; break;
        default: return true;
    }
    for (int i = 0; i < count; ++i) {
        const Mpoint3 c = cmiPoint(element, corners[i][0]);
        const Mpoint3 a = cmiPoint(element, corners[i][1]), b = cmiPoint(element, corners[i][2]);
        const Mpoint3 d = cmiPoint(element, corners[i][3]);
        // (a - c) x (b - c) points to the inner side.
        const Mpoint3 n = cmiNormal(a, c, b);
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Negated comparisons, here and for the distance below, also refuse the NaN that a bad
        // coordinate produces.
        if (!(length > 0.0)) return false;
        // The sign counts. Tetrahedron corners (0,0,0), (1,0,0), (0,1,0), (0,0,1) in this order
        // give n = (0,0,1) and a distance of 1 in the first row; with the middle two exchanged it
        // is -1 and the element is refused.
        const double distance = (n.x * (d.x - c.x) + n.y * (d.y - c.y) + n.z * (d.z - c.z)) / length;
        if (!(distance > cmiPlaneTolerance())) return false;
    }
    return true;
}

bool cmCheckElementShape(const Element* element) {
    if (!cmElementHasAllNodes(element)) return true;
    const Element* e = element;
    switch (e->nodeCount) {
        case 4: return !cmiPointOnPlane(cmiPoint(e, 0), cmiPoint(e, 1), cmiPoint(e, 2), cmiPoint(e, 3));
        case 5: {
            // The plane runs through one base edge and the apex. Both other base corners must lie
            // on it for the pyramid to count as flat.
            const Mpoint3 a = cmiPoint(e, 0), b = cmiPoint(e, 1), apex = cmiPoint(e, 4);
            return !(cmiPointOnPlane(a, b, apex, cmiPoint(e, 2)) && cmiPointOnPlane(a, b, apex, cmiPoint(e, 3)));
        }
        case 6: {
            // One node of the second triangle off this plane is enough to pass, unless nodes 0, 1
            // and 2 are collinear, when each point counts as on it.
            const Mpoint3 a = cmiPoint(e, 0), b = cmiPoint(e, 1), c = cmiPoint(e, 2);
            return !(cmiPointOnPlane(a, b, c, cmiPoint(e, 3)) && cmiPointOnPlane(a, b, c, cmiPoint(e, 4)) &&
                     cmiPointOnPlane(a, b, c, cmiPoint(e, 5)));
        }
        case 8: return cmiHexahedronShape(e);
        default: return true;
    }
}

void cmReadCheckerOptions(const char* file) {
    MeshQualityCheckerOptions& o = meshQualityOptions;
    // A key that cannot be read turns the check on, whatever the option held before.
    auto flag = [file](const char* key, std::uint8_t* value) {
        if (!stReadBool(kSection, key, value, file)) *value = 1;
    };
    // A limit outside 1 to 1e37 falls back to 4.0 just as an unreadable key does: 0.5 becomes 4.0,
    // and so does a NaN, which fails both comparisons.
    auto limit = [file](const char* key, double* value) {
        if (!stReadDouble(kSection, key, value, file) || !(*value >= 1.0 && *value <= 1e37)) *value = 4.0;
    };
    flag("Check Tet Alpha", &o.checkTetrahedra);
    limit("Tet Alpha Value", &o.tetrahedronAlphaLimit);
    flag("Check Pyramid Alpha", &o.checkPyramids);
    limit("Pyramid Alpha Value", &o.pyramidAlphaLimit);
    flag("Check Wedge Alpha", &o.checkWedges);
    limit("Wedge Alpha Value", &o.wedgeAlphaLimit);
    flag("Check Hex Alpha", &o.checkHexahedra);
    limit("Hex Alpha Value", &o.hexahedronAlphaLimit);
}

void cmWriteCheckerOptions(const char* file) {
    stWriteBool(kSection, "Check Tet Alpha", meshQualityOptions.checkTetrahedra, file);
    stWriteDouble(kSection, "Tet Alpha Value", meshQualityOptions.tetrahedronAlphaLimit, file);
}
