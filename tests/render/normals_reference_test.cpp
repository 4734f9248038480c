// Averaged corner normals of a whole surface against a plain recomputation:
// every corner's smoothed normal and every face normal, and the order in
// which distinct normals are numbered, on a terrain of flat patches, ridges,
// facets and a segment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/geom3d.h"
#include "support/normal_numbering.h"
#include "foundation/trilist.h"
#include "trilist_builder.h"

namespace {

Mpoint3 faceNormal(const TriList* l, const TriListTriangle& t) {
    const Mpoint3 &p0 = l->verts[t.vertex[0]], &p1 = l->verts[t.vertex[1]], &p2 = l->verts[t.vertex[2]];
    Mpoint3 cross;
    gmComputeCrossProduct(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z, p2.x - p0.x, p2.y - p0.y, p2.z - p0.z, &cross);
    return unitVector(cross.x, cross.y, cross.z);
}

// n x n squares of two triangles on heights that repeat in flat patches;
// every seventh triangle a facet, and one segment at the end.
TriList* terrain(int n) {
    std::vector<Mpoint3> verts;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) verts.push_back({double(i), double(j), double(((i / 2) * 3 + (j / 3) * 5) % 4)});
    std::vector<TriListTriangle> tris;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int a = i * (n + 1) + j, b = a + n + 1;
            tris.push_back(tri(a, b, b + 1, tris.size() % 7 == 3 ? -1 : 2));
            tris.push_back(tri(b + 1, a + 1, a, tris.size() % 7 == 3 ? -1 : 2));
        }
    tris.push_back(tri(0, 1, 0, 4));
    return makeList(verts, tris);
}

// n x n squares of two triangles on one tilted plane: every face normal
// the same, the corners round a vertex from one to six; with `facet`, one
// triangle a facet.
TriList* plane(int n, bool facet) {
    std::vector<Mpoint3> verts;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) verts.push_back({double(i), double(j), 0.3 * i - 0.7 * j + 2.0});
    std::vector<TriListTriangle> tris;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int a = i * (n + 1) + j, b = a + n + 1;
            tris.push_back(tri(a, b, b + 1, facet && tris.size() == 3 ? -1 : 2));
            tris.push_back(tri(b + 1, a + 1, a, 2));
        }
    tris.push_back(tri(0, 1, 0, 4));
    return makeList(verts, tris);
}

TEST(TriListNormalsReference, CornerAndFaceNormalsAndTheirNumberingFollowTheSurface) {
    struct Surface {
        const char* what;
        TriList* list;
    };
    const Surface surfaces[] = {
        {"terrain 1", terrain(1)},   {"terrain 4", terrain(4)},         {"terrain 12", terrain(12)},
        {"plane 1", plane(1, false)}, {"plane 9", plane(9, false)},      {"plane with a facet", plane(5, true)},
    };
    for (const Surface& surface : surfaces) {
        SCOPED_TRACE(surface.what);
        TriList* l = surface.list;
        l->normals = soAveragePartNormals(l->tris, l->verts, l->ntris, l->nverts, &l->nnormals);
        ASSERT_NE(l->normals, nullptr);

        // Each vertex's corners in triangle order, visited last to first;
        // then each face. A normal gets the next number the first time it
        // is met.
        std::vector<Mpoint3> face(l->ntris);
        std::vector<std::vector<std::pair<int, int>>> corners(l->nverts);
        for (int t = 0; t < l->ntris; ++t) {
            if (l->tris[t].kind >= 4) continue;
            face[t] = faceNormal(l, l->tris[t]);
            for (int c = 0; c < 3; ++c) corners[l->tris[t].vertex[c]].push_back({t, c});
        }
        NormalNumbering numbering;
        for (int v = 0; v < l->nverts; ++v)
            for (auto it = corners[v].rbegin(); it != corners[v].rend(); ++it) {
                const auto [t, c] = *it;
                Mpoint3 m = face[t];
                if (l->tris[t].kind >= 0) {
                    double s[3] = {0, 0, 0};
                    for (const auto& [other, oc] : corners[v]) {
                        const Mpoint3& f = face[other];
                        if (l->tris[other].kind < 0 || f.x * m.x + f.y * m.y + f.z * m.z <= 0.5) continue;
                        s[0] += f.x, s[1] += f.y, s[2] += f.z;
                    }
                    m = unitVector(s[0], s[1], s[2]);
                }
                EXPECT_EQ(l->tris[t].vnormal[c], numbering.number(m)) << "vertex " << v << " triangle " << t;
                EXPECT_TRUE(closeNormals(l->normals[l->tris[t].vnormal[c]], m));
            }
        for (int t = 0; t < l->ntris; ++t) {
            if (l->tris[t].kind >= 4) continue;
            EXPECT_EQ(l->tris[t].fnormal, numbering.number(face[t])) << "triangle " << t;
        }
        EXPECT_EQ(l->nnormals, numbering.count());
        soFreeTriList(&l);
    }
}

}  // namespace

namespace {

// A plane of uneven squares, level or tilted; the level one's face normals
// differ in the signs of their zero components.
void planeSurface(bool level, std::vector<Mpoint3>& verts, std::vector<TriListTriangle>& tris) {
    const int n = 7;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const double x = i * 1.5 + (i % 3) * 0.25 - 4.0, y = j * 2.0 - (j % 2) * 0.5 - 3.0;
            verts.push_back({x, y, level ? 0.0 : 0.25 * x - 0.5 * y});
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int a = i * (n + 1) + j, b = a + n + 1;
            tris.push_back(tri(a, b, b + 1, 2));
            tris.push_back(tri(b + 1, a + 1, a, 2));
        }
}

TEST(TriListNormalsReference, AFlatSurfaceNumbersItsNormalsAsAnUnevenOneDoes) {
    for (const bool level : {true, false}) {
        SCOPED_TRACE(level ? "level" : "tilted");
        std::vector<Mpoint3> verts;
        std::vector<TriListTriangle> tris;
        planeSurface(level, verts, tris);
        TriList* flat = makeList(verts, tris);
        // The same plane and one triangle apart, at an angle, after it: the
        // plane's corners and faces are met first either way.
        const int base = static_cast<int>(verts.size());
        verts.push_back({100.0, 0.0, 0.0});
        verts.push_back({101.0, 0.0, 1.0});
        verts.push_back({100.0, 1.0, 3.0});
        tris.push_back(tri(base, base + 1, base + 2, 2));
        TriList* uneven = makeList(verts, tris);
        flat->normals = soAveragePartNormals(flat->tris, flat->verts, flat->ntris, flat->nverts, &flat->nnormals);
        uneven->normals =
            soAveragePartNormals(uneven->tris, uneven->verts, uneven->ntris, uneven->nverts, &uneven->nnormals);
        ASSERT_NE(flat->normals, nullptr);
        ASSERT_NE(uneven->normals, nullptr);
        EXPECT_GT(uneven->nnormals, flat->nnormals);
        for (int q = 0; q < flat->nnormals; ++q)
            EXPECT_EQ(std::memcmp(&flat->normals[q], &uneven->normals[q], sizeof(Mpoint3)), 0) << "normal " << q;
        for (int t = 0; t < flat->ntris; ++t) {
            EXPECT_EQ(flat->tris[t].fnormal, uneven->tris[t].fnormal) << "triangle " << t;
            for (int c = 0; c < 3; ++c) EXPECT_EQ(flat->tris[t].vnormal[c], uneven->tris[t].vnormal[c]);
        }
        soFreeTriList(&flat);
        soFreeTriList(&uneven);
    }
}

}  // namespace
