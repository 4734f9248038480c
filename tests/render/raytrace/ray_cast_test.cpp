// What one ray sees: the walk through the voxel grid against testing every
// primitive, the cells in the order the ray meets them, the walk's edge
// cases, refraction, and the blend of local, reflected and transmitted
// colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/transform.h"
#include "render/raytrace/intersect.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_sample.h"
#include "render/raytrace/rt_options.h"
#include "rt_shapes.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/lighting_options.h"
#include "render/view/view.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"
#include "support/voxel_arrays.h"

namespace {

template <typename T>
T* heapCopy(const std::vector<T>& items) {
    auto* copy = static_cast<T*>(std::malloc(sizeof(T) * (items.empty() ? 1 : items.size())));
    if (!items.empty()) std::memcpy(copy, items.data(), sizeof(T) * items.size());
    return copy;
}

class RayCast : public ::testing::Test {
protected:
    void SetUp() override {
        savedZ_ = vwView.zMagnification;
        vwView.zMagnification = 1.0;
        utMtxSetIdentity(identity);
        saved_ = rtGetRayTraceOptions()->sampling;
        rtGetRayTraceOptions()->sampling.voxelResolution = 8;
        rtGetRayTraceOptions()->sampling.maxDepth = 5;
        ray.reset(0);
    }
    void TearDown() override {
        vxFreeSpace();
        rtGetRayTraceOptions()->sampling = saved_;
        vwView.zMagnification = savedZ_;
    }
    void open(double lo, double hi) {
        const double l[3] = {lo, lo, lo}, h[3] = {hi, hi, hi};
        ASSERT_EQ(vxReinitSpace(100), 0);
        vxSetSpaceBounds(l, h);
    }
    int node(int type, double transparency = 0.0) {
        const int n = vxStoreNode("object", type, nullptr, white, identity, 0);
        RtNode* nodes = nullptr;
        vxGetNodes(&nodes);
        nodes[n].transparency = transparency;
        return n;
    }
    void triangles(const std::vector<double>& corners, int n) {
        std::size_t at = 0;
        ASSERT_EQ(vxConvertTinTriangle(static_cast<int>(corners.size() / 9),
                                       [&](double c[9]) {
                                           if (at + 9 > corners.size()) return false;
                                           std::memcpy(c, &corners[at], 9 * sizeof(double));
                                           at += 9;
                                           return true;
                                       },
                                       n, identity),
                  0);
    }
    // Stores the spheres, parallelograms and cylinders collected below, one node each.
    void storeShapes() {
        vxSetParallelograms(heapCopy(quads), static_cast<int>(quads.size()));
        vxSetSpheres(heapCopy(spheres), static_cast<int>(spheres.size()));
        vxSetCylinders(heapCopy(cylinders), static_cast<int>(cylinders.size()));
        for (std::size_t i = 0; i < quads.size(); ++i) ASSERT_EQ(vxiStorePrim(1, static_cast<int>(i), node(1)), 0);
        for (std::size_t i = 0; i < spheres.size(); ++i) ASSERT_EQ(vxiStorePrim(2, static_cast<int>(i), node(2)), 0);
        for (std::size_t i = 0; i < cylinders.size(); ++i)
            ASSERT_EQ(vxiStorePrim(3, static_cast<int>(i), node(3)), 0);
    }
    // The nearest hit of testing every primitive but skip.
    static void bruteForce(const double o[3], const double d[3], int depth, int skip, int* prim, double* t) {
        RtRayContext scratch;
        const auto [count, prims, nodes, tris, qs, ss, cs, vertices, normals] = zuvtest::voxelArrays();
        double nearest = DBL_MAX;
        *prim = -1;
        for (int p = 0; p < count; ++p) {
            if (p == skip) continue;
            const RtNode& nd = nodes[prims[p].node];
            if (depth == 0 && nd.transparency > 0.0) continue;
            int hit = 0;
            double n[3], at[3];
            const int g = prims[p].geometry;
            switch (nd.type) {
            case 0: rtiIntersectTriangle(&scratch, &tris[g], vertices, normals, o, d, 0, &nearest, &hit, n, at); break;
            case 1: rtiIntersectParallelogram(&scratch, &qs[g], o, d, 0, &nearest, &hit, n, at); break;
            case 2: rtiIntersectSphere(&scratch, &ss[g], o, d, 0, &nearest, &hit, n, at); break;
            case 3: rtiIntersectCylinder(&scratch, &cs[g], o, d, 0, &nearest, &hit, n, at); break;
            default: break;
            }
            if (hit) *prim = p;
        }
        *t = *prim >= 0 ? nearest : -1.0;
    }
    static std::vector<std::int32_t> listOf(int c) {
        const RtCellLists* cells = vxGetCells();
        return std::vector<std::int32_t>(cells->items + cells->offsets[c], cells->items + cells->offsets[c + 1]);
    }
    static void gridParams(double size[3], double lo[3], int* n) {
        double hi[3];
        vxGetGridParams(size, lo, hi, n);
    }

    RtRayContext ray;
    Mtx4x4 identity;
    const double white[3] = {1, 1, 1};
    std::vector<RtParallelogram> quads;
    std::vector<RtSphere> spheres;
    std::vector<RtCylinder> cylinders;
    RtSampling saved_;
    double savedZ_ = 1.0;
};

void randomUnit(std::mt19937_64& rng, double d[3]) {
    std::normal_distribution<double> g;
    double len = 0.0;
    do {
        for (int a = 0; a < 3; ++a) d[a] = g(rng);
        len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    } while (len < 1e-3);
    for (int a = 0; a < 3; ++a) d[a] /= len;
}

// Random scenes of every kind of primitive: the walk finds the primitive
// and distance that testing every primitive finds, for primary rays from
// outside, secondary rays leaving their hits and occlusion rays.
TEST_F(RayCast, CastMatchesTestingEveryPrimitive) {
    for (int scene = 0; scene < 4; ++scene) {
        std::mt19937_64 rng(1000 + scene);
        std::uniform_real_distribution<double> where(0.0, 10.0), size(0.3, 2.5);
        open(0.0, 10.0);
        rtGetRayTraceOptions()->sampling.voxelResolution = 3 + 3 * scene;
        std::vector<double> corners;
        for (int t = 0; t < 120; ++t) {
            double c[3] = {where(rng), where(rng), where(rng)};
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a) corners.push_back(std::fmin(10.0, std::fmax(0.0, c[a] + size(rng) - 1.2)));
        }
        triangles(corners, node(0));
        quads.clear();
        spheres.clear();
        cylinders.clear();
        for (int i = 0; i < 10; ++i) {
            // Inside the space's bounds, as the scene's bounds always are.
            std::uniform_real_distribution<double> middle(3.5, 6.5);
            const double c[3] = {middle(rng), middle(rng), middle(rng)};
            double e1[3], e2[3];
            randomUnit(rng, e1);
            randomUnit(rng, e2);
            for (int a = 0; a < 3; ++a) {
                e1[a] *= 2.0;
                e2[a] *= 1.5;
            }
            quads.push_back(rtshape::parallelogram(c, e1, e2));
            spheres.push_back(rtshape::sphere(c, size(rng) * 0.5));
            double axis[3];
            randomUnit(rng, axis);
            const double top[3] = {c[0] + 2 * axis[0], c[1] + 2 * axis[1], c[2] + 2 * axis[2]};
            cylinders.push_back(rtshape::cylinder(i % 2 == 0, c, top, size(rng) * 0.3));
        }
        storeShapes();
        ASSERT_EQ(vxGenerateVoxel(), 0);

        int checked = 0, hits = 0;
        for (int r = 0; r < 2500; ++r) {
            // A primary ray from outside towards a point inside.
            double target[3] = {where(rng), where(rng), where(rng)}, o[3], d[3];
            randomUnit(rng, d);
            for (int a = 0; a < 3; ++a) o[a] = target[a] - 20.0 * d[a];
            struct Leg {
                int depth;
                int startPrim;
                int cell[3];
            };
            double t = -1, p[3], n[3];
            int prim = -1, cell[3] = {-1, -1, -1};
            rtiCastRay(&ray, o, d, 1, -1, &t, &prim, p, n, cell);
            int expectPrim = -1;
            double expectT = -1;
            bruteForce(o, d, 1, -1, &expectPrim, &expectT);
            ASSERT_NEAR(t, expectT, 1e-9) << "scene " << scene << " primary ray " << r << " expected primitive "
                                           << expectPrim << " o " << o[0] << " " << o[1] << " " << o[2] << " d " << d[0]
                                           << " " << d[1] << " " << d[2];
            if (expectT > 0 && std::fabs(t - expectT) > 0) continue;
            if (expectPrim != prim) continue;  // an exact tie
            ++checked;
            if (prim < 0) continue;
            ++hits;
            // From the hit: a secondary ray and an occlusion ray in random directions.
            for (int depth : {2, 0}) {
                double d2[3], t2 = -1, p2[3], n2[3];
                randomUnit(rng, d2);
                int prim2 = -1, cell2[3] = {cell[0], cell[1], cell[2]};
                rtiCastRay(&ray, p, d2, depth, prim, &t2, &prim2, p2, n2, cell2);
                int ep = -1;
                double et = -1;
                bruteForce(p, d2, depth, prim, &ep, &et);
                ASSERT_NEAR(t2, et, 1e-9) << "scene " << scene << " ray " << r << " depth " << depth;
                if (t2 == et && ep != prim2) ADD_FAILURE() << "different primitive at the same distance? " << r;
            }
        }
        EXPECT_GT(checked, 2400);
        EXPECT_GT(hits, 500);
        vxFreeSpace();
    }
}

// The walk reads its own copies of the cell lists and triangles: a wavy
// terrain with a transparent sheet over it and shapes among the triangles
// gives, ray for ray, the same bits as the walk over the records
// themselves; and a shadow ray, which may stop at any blocker, shadows
// exactly where the nearest hit lies before the light.
TEST_F(RayCast, TheWalksCopiesGiveTheSameBits) {
    open(0.0, 10.0);
    rtGetRayTraceOptions()->sampling.voxelResolution = 9;
    std::vector<double> terrain, sheet;
    auto z = [](double x, double y) { return 4.0 + 1.5 * std::sin(0.9 * x) * std::cos(0.7 * y); };
    const int m = 16;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            const double x0 = 10.0 * i / m, x1 = 10.0 * (i + 1) / m, y0 = 10.0 * j / m, y1 = 10.0 * (j + 1) / m;
            const double quad[2][9] = {{x0, y0, z(x0, y0), x1, y0, z(x1, y0), x1, y1, z(x1, y1)},
                                       {x0, y0, z(x0, y0), x1, y1, z(x1, y1), x0, y1, z(x0, y1)}};
            for (const auto& t : quad) terrain.insert(terrain.end(), t, t + 9);
        }
    const double glass[2][9] = {{1, 1, 7.5, 9, 1, 7.5, 9, 9, 8.5}, {1, 1, 7.5, 9, 9, 8.5, 1, 9, 8.5}};
    for (const auto& t : glass) sheet.insert(sheet.end(), t, t + 9);
    triangles(terrain, node(0));
    triangles(sheet, node(0, 0.4));
    const double c1[3] = {3, 3, 5.5}, c2[3] = {7, 6, 5}, top[3] = {7, 6, 8}, e1[3] = {1.5, 0, 0.3},
                 e2[3] = {0, 1.2, 0.2};
    spheres.push_back(rtshape::sphere(c1, 0.8));
    cylinders.push_back(rtshape::cylinder(true, c2, top, 0.4));
    quads.push_back(rtshape::parallelogram(c2, e1, e2));
    storeShapes();
    ASSERT_EQ(vxGenerateVoxel(), 0);

    struct Hit {
        double t, p[3], n[3], params[2];
        int prim, cell[3], shadowed[2];
    };
    RtLight sun{}, lamp{};
    sun.kind = 1;
    sun.direction[0] = 0.3, sun.direction[1] = 0.5, sun.direction[2] = 0.81;
    lamp.kind = 0;
    lamp.position[0] = 5, lamp.position[1] = 4, lamp.position[2] = 6.2;
    auto run = [&](std::vector<Hit>& hits) {
        RtRayContext context;
        std::mt19937_64 rng(31);
        std::uniform_real_distribution<double> where(0.0, 10.0);
        for (int r = 0; r < 1500; ++r) {
            double target[3] = {where(rng), where(rng), where(rng) * 0.6 + 2.0}, o[3], d[3];
            randomUnit(rng, d);
            d[2] = -std::fabs(d[2]) - 0.2;
            for (int a = 0; a < 3; ++a) o[a] = target[a] - 15.0 * d[a];
            for (int depth : {1, 2, 0}) {
                Hit h{};
                h.cell[0] = h.cell[1] = h.cell[2] = -1;
                int startPrim = -1;
                if (depth != 1 && !hits.empty() && hits.back().prim >= 0) {
                    const Hit& last = hits.back();
                    for (int a = 0; a < 3; ++a) {
                        o[a] = last.p[a];
                        h.cell[a] = last.cell[a];
                    }
                    startPrim = last.prim;
                    randomUnit(rng, d);
                }
                rtiCastRay(&context, o, d, depth, startPrim, &h.t, &h.prim, h.p, h.n, h.cell);
                h.params[0] = context.hitParams[0];
                h.params[1] = context.hitParams[1];
                if (h.prim >= 0)
                    for (int l = 0; l < 2; ++l)
                        h.shadowed[l] = rtiSampleShadowed(&context, h.p, h.prim, h.cell, l == 0 ? &sun : &lamp);
                hits.push_back(h);
            }
        }
    };
    std::vector<Hit> copies, records;
    run(copies);
    vxFreeCastCopies();
    ASSERT_EQ(vxGetCells()->castItems, nullptr);
    run(records);
    ASSERT_EQ(copies.size(), records.size());
    int hits = 0, shadows = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const Hit &a = copies[i], &b = records[i];
        // Bit for bit: the same double, not a near one.
        auto same = [](const double* x, const double* y, int k) { return std::memcmp(x, y, k * sizeof(double)) == 0; };
        ASSERT_TRUE(a.prim == b.prim && same(&a.t, &b.t, 1) && same(a.p, b.p, 3) && same(a.n, b.n, 3) &&
                    same(a.params, b.params, 2) && std::equal(a.cell, a.cell + 3, b.cell) &&
                    a.shadowed[0] == b.shadowed[0] && a.shadowed[1] == b.shadowed[1])
            << "ray " << i << ": t " << a.t << " / " << b.t << ", prim " << a.prim << " / " << b.prim;
        if (a.prim < 0) continue;
        ++hits;
        shadows += a.shadowed[0] + a.shadowed[1];
        // The shadow agrees with the nearest hit towards each light.
        for (int l = 0; l < 2; ++l) {
            const RtLight& light = l == 0 ? sun : lamp;
            double L[3], t = -1, p[3], n[3];
            const double far = rtiLightVector(&light, a.p, L);
            int prim = -1, cell[3] = {a.cell[0], a.cell[1], a.cell[2]};
            RtRayContext fresh;
            rtiCastRay(&fresh, a.p, L, 0, a.prim, &t, &prim, p, n, cell);
            EXPECT_EQ(a.shadowed[l], t > 0.0 && t < far ? 1 : 0) << "ray " << i << " light " << l;
        }
    }
    EXPECT_GT(hits, 1500);
    EXPECT_GT(shadows, 200);
}

// The cells the walk enters are the cells a fine sampling of the ray meets,
// in the same order, up to the grid's far side.
TEST_F(RayCast, CellsInTheOrderTheRayMeetsThem) {
    open(0.0, 10.0);
    rtGetRayTraceOptions()->sampling.voxelResolution = 7;
    const double c[3] = {-50, -50, -50};
    spheres.push_back(rtshape::sphere(c, 0.5));  // far outside: every cell is empty
    storeShapes();
    ASSERT_EQ(vxGenerateVoxel(), 0);
    double size[3], lo[3];
    int n = 0;
    gridParams(size, lo, &n);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> where(0.0, 10.0);
    std::vector<std::int32_t> visited;
    ray.visitedCells = &visited;
    for (int r = 0; r < 300; ++r) {
        double o[3] = {where(rng), where(rng), where(rng)}, d[3];
        randomUnit(rng, d);
        if (r % 10 == 0) d[r % 3] = 0.0;  // some parallel to a face
        visited.clear();
        double t, p[3], nn[3];
        int prim, cell[3] = {-1, -1, -1};
        rtiCastRay(&ray, o, d, 1, -1, &t, &prim, p, nn, cell);
        EXPECT_EQ(t, -1.0);
        std::vector<std::int32_t> sampled;
        for (double s = 0.0; s < 40.0; s += 1e-4) {
            int idx[3];
            bool in = true;
            for (int a = 0; a < 3; ++a) {
                const double x = o[a] + s * d[a];
                idx[a] = static_cast<int>(std::floor((x - lo[a]) / size[a]));
                in = in && idx[a] >= 0 && idx[a] < n;
            }
            if (!in) break;
            const std::int32_t cellIndex = idx[0] * n * n + idx[1] * n + idx[2];
            if (sampled.empty() || sampled.back() != cellIndex) sampled.push_back(cellIndex);
        }
        // The sampling can miss a corner the ray only grazes; every sampled
        // cell must be visited, in order.
        std::size_t at = 0;
        for (std::int32_t cellIndex : sampled) {
            while (at < visited.size() && visited[at] != cellIndex) ++at;
            ASSERT_LT(at, visited.size()) << "ray " << r << " never entered cell " << cellIndex;
        }
        EXPECT_LE(visited.size(), sampled.size() + 3) << "ray " << r;
    }
    ray.visitedCells = nullptr;
}

// A sparse scene on a fine grid, where most blocks of 4 x 4 x 4 cells are
// empty: the walk that crosses an empty block in one go gives, ray for
// ray, the bits of the walk that records every cell it enters (and so
// steps through them one at a time), also for rays along the axes and
// along diagonals, whose planes tie.
TEST_F(RayCast, CrossingEmptyBlocksGivesTheSameBits) {
    open(0.0, 10.0);
    rtGetRayTraceOptions()->sampling.voxelResolution = 23;  // the last blocks cut by the grid's end
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> where(0.5, 9.5);
    std::vector<double> corners;
    for (int t = 0; t < 12; ++t) {
        const double c[3] = {where(rng), where(rng), where(rng)};
        const double tri[9] = {c[0], c[1], c[2], c[0] + 0.7, c[1] + 0.1, c[2] + 0.2, c[0] + 0.2, c[1] + 0.6, c[2] - 0.3};
        corners.insert(corners.end(), tri, tri + 9);
    }
    triangles(corners, node(0));
    for (int i = 0; i < 4; ++i) {
        const double c[3] = {where(rng), where(rng), where(rng)};
        spheres.push_back(rtshape::sphere(c, 0.4));
    }
    for (double v : {2.0, 7.3}) {
        const double c[3] = {v, v, v};
        spheres.push_back(rtshape::sphere(c, 0.3));
    }
    storeShapes();
    ASSERT_EQ(vxGenerateVoxel(), 0);
    const RtCellLists* cells = vxGetCells();
    ASSERT_NE(cells->blocksOccupied, nullptr);
    double size[3], lo[3];
    int n = 0;
    gridParams(size, lo, &n);
    auto emptyBlock = [&](std::int32_t c) {
        const std::int64_t b = cells->blocks, x = c / (n * n), y = (c / n) % n, z = c % n;
        const std::int64_t k = ((x / 4) * b + y / 4) * b + z / 4;
        return ((cells->blocksOccupied[k >> 6] >> (k & 63)) & 1) == 0;
    };

    struct Hit {
        double t, p[3], n[3];
        int prim, cell[3], shadowed;
    };
    RtLight sun{};
    sun.kind = 1;
    sun.direction[0] = 0.2, sun.direction[1] = -0.4, sun.direction[2] = 0.89;
    int inEmptyBlocks = 0;
    auto run = [&](std::vector<Hit>& hits, bool recordCells) {
        RtRayContext context;
        std::vector<std::int32_t> visited;
        if (recordCells) context.visitedCells = &visited;
        std::mt19937_64 rays(5);
        std::uniform_real_distribution<double> inside(0.0, 10.0);
        std::uniform_int_distribution<int> kind(0, 3);
        for (int r = 0; r < 3000; ++r) {
            double target[3] = {inside(rays), inside(rays), inside(rays)}, o[3], d[3];
            randomUnit(rays, d);
            switch (kind(rays)) {
            case 0: d[0] = 0.0; break;                             // in a plane of the axes
            case 1: d[0] = d[1] = 0.0, d[2] = d[2] < 0 ? -1 : 1; break;  // along an axis
            case 2:  // along the main diagonal, every plane a three-way tie
                target[1] = target[2] = target[0];
                d[0] = d[1] = d[2] = r % 2 ? -1.0 : 1.0;
                break;
            default: break;
            }
            for (int a = 0; a < 3; ++a) o[a] = target[a] - 25.0 * d[a];
            Hit h{};
            h.cell[0] = h.cell[1] = h.cell[2] = -1;
            visited.clear();
            rtiCastRay(&context, o, d, 1, -1, &h.t, &h.prim, h.p, h.n, h.cell);
            for (std::int32_t c : visited) inEmptyBlocks += emptyBlock(c);
            if (h.prim >= 0) h.shadowed = rtiSampleShadowed(&context, h.p, h.prim, h.cell, &sun);
            hits.push_back(h);
            // A secondary ray from inside the grid, from the target on.
            Hit s{};
            s.cell[0] = s.cell[1] = s.cell[2] = -1;
            randomUnit(rays, d);
            rtiCastRay(&context, target, d, 2, -1, &s.t, &s.prim, s.p, s.n, s.cell);
            hits.push_back(s);
        }
    };
    std::vector<Hit> crossing, stepping;
    run(crossing, false);
    run(stepping, true);
    EXPECT_GT(inEmptyBlocks, 10000) << "the rays pass many empty blocks";
    ASSERT_EQ(crossing.size(), stepping.size());
    int hits = 0;
    for (std::size_t i = 0; i < crossing.size(); ++i) {
        const Hit &a = crossing[i], &b = stepping[i];
        auto same = [](const double* x, const double* y, int k) { return std::memcmp(x, y, k * sizeof(double)) == 0; };
        ASSERT_TRUE(a.prim == b.prim && same(&a.t, &b.t, 1) && same(a.p, b.p, 3) && same(a.n, b.n, 3) &&
                    std::equal(a.cell, a.cell + 3, b.cell) && a.shadowed == b.shadowed)
            << "ray " << i << ": t " << a.t << " / " << b.t << ", prim " << a.prim << " / " << b.prim;
        hits += a.prim >= 0;
    }
    EXPECT_GT(hits, 100);
}

// The walk's edge cases.
TEST_F(RayCast, WalkEdgeCases) {
    open(0.0, 10.0);
    rtGetRayTraceOptions()->sampling.voxelResolution = 5;
    // A large triangle across many cells, a sphere and a far-off sphere.
    triangles({0.5, 0.5, 6.0, 9.5, 0.5, 6.0, 0.5, 9.5, 6.0}, node(0));
    const double c0[3] = {7.5, 7.5, 2.5}, c1[3] = {-40, -40, -40};
    spheres.push_back(rtshape::sphere(c0, 1.0));
    spheres.push_back(rtshape::sphere(c1, 0.5));
    storeShapes();
    ASSERT_EQ(vxGenerateVoxel(), 0);  // grid -0.1 .. 10.1, cells 2.04 wide
    double size[3], lo[3];
    int n = 0;
    gridParams(size, lo, &n);
    ASSERT_EQ(n, 5);
    std::vector<std::int32_t> visited;
    ray.visitedCells = &visited;
    double t, p[3], nn[3];
    int prim;

    // On a cell's lower face going -x: the walk starts in the cell below.
    {
        const double o[3] = {lo[0] + 2 * size[0], 3.0, 1.0}, d[3] = {-1, 0, 0};
        int cell[3] = {2, 1, 0};
        visited.clear();
        rtiCastRay(&ray, o, d, 2, -1, &t, &prim, p, nn, cell);
        ASSERT_FALSE(visited.empty());
        EXPECT_EQ(visited.front(), 1 * 25 + 1 * 5 + 0);
        EXPECT_EQ(visited.size(), 2u) << "cells 1 and 0 along x";
    }
    // Parallel to y and z: only x changes.
    {
        const double o[3] = {-3.0, 3.0, 1.0}, d[3] = {1, 0, 0};
        int cell[3] = {-1, -1, -1};
        visited.clear();
        rtiCastRay(&ray, o, d, 1, -1, &t, &prim, p, nn, cell);
        EXPECT_EQ(visited, (std::vector<std::int32_t>{0 * 25 + 5, 1 * 25 + 5, 2 * 25 + 5, 3 * 25 + 5, 4 * 25 + 5}));
        EXPECT_EQ(t, -1.0);
        EXPECT_EQ(cell[0], -1);
    }
    // A ray skimming the triangle's plane through cells that all list it
    // tests it once, and a ray that hits it returns in the cell holding the hit.
    {
        const double o[3] = {-1.0, 9.3, 6.005}, d[3] = {1, 0, 0};
        int cell[3] = {-1, -1, -1};
        visited.clear();
        const std::int64_t before = ray.intersectionTests;
        rtiCastRay(&ray, o, d, 1, -1, &t, &prim, p, nn, cell);
        int listing = 0;
        for (std::int32_t v : visited)
            for (std::int32_t q : listOf(v)) listing += q == 0;
        EXPECT_GE(listing, 4);
        EXPECT_EQ(ray.intersectionTests - before, 1);
        EXPECT_EQ(t, -1.0);

        const double o2[3] = {3.0, 3.0, 9.0}, d2[3] = {0, 0, -1};
        int cell2[3] = {-1, -1, -1};
        rtiCastRay(&ray, o2, d2, 1, -1, &t, &prim, p, nn, cell2);
        EXPECT_EQ(prim, 0);
        EXPECT_NEAR(t, 3.0, 1e-12);
        EXPECT_EQ(cell2[0], 1);
        EXPECT_EQ(cell2[1], 1);
        EXPECT_EQ(cell2[2], 2);
    }
    // A secondary ray never hits the primitive it leaves.
    {
        const double o[3] = {3.0, 3.0, 9.0}, d[3] = {0, 0, -1};
        int cell[3] = {-1, -1, -1};
        rtiCastRay(&ray, o, d, 2, 0, &t, &prim, p, nn, cell);
        EXPECT_EQ(t, -1.0);
        cell[0] = cell[1] = cell[2] = -1;
        rtiCastRay(&ray, o, d, 2, -1, &t, &prim, p, nn, cell);
        EXPECT_EQ(prim, 0) << "without a start primitive it is hit";
        EXPECT_NEAR(t, 3.0, 1e-12);
    }
    // Rays that are not made of numbers, or have no direction, hit nothing.
    {
        const double cases[][6] = {{std::nan(""), 1, 1, 0, 0, 1}, {1, 1, 1, 0, INFINITY, 1}, {3, 3, 9, 0, 0, 0}};
        for (const auto& k : cases) {
            int cell[3] = {1, 1, 1};
            prim = 5;
            rtiCastRay(&ray, k, k + 3, 1, -1, &t, &prim, p, nn, cell);
            EXPECT_EQ(t, -1.0);
            EXPECT_EQ(prim, -1);
            EXPECT_EQ(cell[0], -1);
        }
    }
    ray.visitedCells = nullptr;
}

// Snell's law: refraction into and out of a surface, and total internal reflection.
TEST(Refraction, SnellsLawAndTotalInternalReflection) {
    const double normal[3] = {0, 0, 1};
    struct Case {
        double angle;  // degrees from the normal
        bool entering;
        double index;
        bool internal;
    };
    const Case cases[] = {
        {0, true, 1.5, false},  {30, true, 1.5, false}, {80, true, 1.33, false}, {30, false, 1.5, false},
        {41, false, 1.5, false}, {42, false, 1.5, true}, {60, false, 1.5, true},  {30, true, 0.00005, true},
        {20, true, 0.8, false},  {60, true, 0.8, true},
    };
    for (const Case& c : cases) {
        const double a = c.angle * M_PI / 180.0;
        // Entering travels against the normal, leaving along it.
        const double I[3] = {std::sin(a), 0.0, c.entering ? -std::cos(a) : std::cos(a)};
        double T[3];
        const int r = rtiRefract(I, normal, c.index, T);
        EXPECT_EQ(r, c.internal ? 1 : 0) << c.angle << " " << c.index;
        if (r) continue;
        // Entering: sin t = sin i / index; leaving: sin t = index sin i.
        const double ratio = c.entering ? 1.0 / c.index : c.index;
        EXPECT_NEAR(T[0], ratio * std::sin(a), 1e-12) << c.angle;
        EXPECT_NEAR(T[1], 0.0, 1e-15);
        EXPECT_NEAR(T[0] * T[0] + T[1] * T[1] + T[2] * T[2], 1.0, 1e-12);
        EXPECT_EQ(T[2] < 0.0, I[2] < 0.0) << "the ray goes on through";
    }
    double R[3];
    const double I[3] = {0.6, 0.0, -0.8};
    rtiReflect(I, normal, R);
    EXPECT_DOUBLE_EQ(R[0], 0.6);
    EXPECT_DOUBLE_EQ(R[2], 0.8);
}

// Shading: shadows through transparent surfaces, the blend when the
// refracted or reflected ray finds nothing, total internal reflection with
// reflections off, and the depth limit.
class RayShade : public RayCast {
protected:
    void SetUp() override {
        RayCast::SetUp();
        savedAmbient_ = ambientLight;
        ambientLight = 0.25;
        rtiFreeLights();
    }
    void TearDown() override {
        ambientLight = savedAmbient_;
        RayCast::TearDown();
    }
    // A square of side 10 at height z facing up, with its own node.
    int square(double z, double x0 = 0.0) {
        const double corner[3] = {x0, 0, z}, e1[3] = {10, 0, 0}, e2[3] = {0, 10, 0};
        quads.push_back(rtshape::parallelogram(corner, e1, e2));
        return static_cast<int>(quads.size()) - 1;
    }
    static RtNode& nodeOfPrim(int p) {
        RtPrim* prims = nullptr;
        RtNode* nodes = nullptr;
        vxGetPrims(&prims);
        vxGetNodes(&nodes);
        return nodes[prims[p].node];
    }
    void pointLight(const double at[3], double intensity) {
        RtSceneLight light{};
        light.kind = 3;
        light.intensity = intensity;
        for (int a = 0; a < 3; ++a) {
            light.position[a] = at[a];
            light.color[a] = 1.0;
        }
        ASSERT_EQ(rtiConvertLight(&light), 0);
        rtiPrecomputePrimInfo();
    }
    double savedAmbient_ = 0.0;
};

TEST_F(RayShade, ShadowsPassTransparentSurfaces) {
    open(0.0, 10.0);
    square(0.0);
    square(5.0, 2.0);  // the blocker over the lit point
    storeShapes();
    ASSERT_EQ(vxGenerateVoxel(), 0);
    rtGetRayTraceOptions()->sampling.shadows = 1;
    const double lamp[3] = {5, 5, 9};
    pointLight(lamp, 0.8);
    RtNode& floor = nodeOfPrim(0);
    floor.color[0] = 0.5, floor.color[1] = 0.25, floor.color[2] = 1.0;
    floor.ambient = 0.4, floor.diffuse = 0.6, floor.specular = 0.0;
    const double o[3] = {1.0, 5.0, 1.0}, to[3] = {5.0, 5.0, 0.0};
    double d[3] = {to[0] - o[0], to[1] - o[1], to[2] - o[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& x : d) x /= len;
    for (double transparency : {0.0, 0.5}) {
        nodeOfPrim(1).transparency = transparency;
        int cell[3] = {-1, -1, -1};
        double t, p[3], color[3];
        rtiTraceRay(&ray, o, d, 1, -1, cell, &t, p, color);
        ASSERT_NEAR(t, len, 1e-12);
        for (int a = 0; a < 3; ++a) {
            const double ambient = floor.color[a] * 0.25 * 0.4;
            const double lit = transparency > 0 ? 0.8 * floor.color[a] * 0.6 : 0.0;  // light straight above: L.N = 1
            EXPECT_NEAR(color[a], ambient + lit, 1e-12) << "transparency " << transparency;
        }
    }
    // The occlusion ray itself: stopped by the opaque blocker only.
    for (double transparency : {0.0, 0.5}) {
        nodeOfPrim(1).transparency = transparency;
        const double up[3] = {0, 0, 1};
        int cell[3] = {-1, -1, -1}, prim = -1;
        double t, p[3], n[3];
        rtiCastRay(&ray, to, up, 0, 0, &t, &prim, p, n, cell);
        EXPECT_EQ(t > 0, transparency == 0.0);
    }
}

TEST_F(RayShade, BlendWhenARayFindsNothingAndTheDepthLimit) {
    open(0.0, 10.0);
    square(5.0);  // the glass
    square(9.0);  // a ceiling the reflection meets
    storeShapes();
    ASSERT_EQ(vxGenerateVoxel(), 0);
    rtiPrecomputePrimInfo();
    RtSampling& options = rtGetRayTraceOptions()->sampling;
    options.reflections = options.transparency = 1;
    RtNode& glass = nodeOfPrim(0);
    RtNode& ceiling = nodeOfPrim(1);
    glass.color[0] = glass.color[1] = glass.color[2] = 0.8;
    ceiling.color[0] = 0.2, ceiling.color[1] = 0.4, ceiling.color[2] = 0.6;
    glass.ambient = ceiling.ambient = 1.0;
    glass.reflectivity = 0.3;
    glass.transparency = 0.5;
    const double o[3] = {3.0, 5.0, 7.0}, d[3] = {std::sqrt(0.5), 0.0, -std::sqrt(0.5)};
    struct Case {
        const char* what;
        double index;
        int reflections;
        double ceilingZ;  // the ceiling moved away: the reflection finds nothing
        double expect[3];
    };
    const double l = 0.8 * 0.25;  // the glass's local colour
    const Case cases[] = {
        {"refracted ray finds nothing: local and reflected", 1.0, 1, 9.0,
         {0.3 * 0.2 * 0.25 + 0.7 * l, 0.3 * 0.4 * 0.25 + 0.7 * l, 0.3 * 0.6 * 0.25 + 0.7 * l}},
        {"neither finds anything: local", 1.0, 1, 30.0, {l, l, l}},
        {"total internal reflection without reflections: local", 0.5, 0, 9.0, {l, l, l}},
        {"total internal reflection with reflections", 0.5, 1, 9.0,
         {0.6 * 0.2 * 0.25 + 0.4 * l, 0.6 * 0.4 * 0.25 + 0.4 * l, 0.6 * 0.6 * 0.25 + 0.4 * l}},
    };
    RtParallelogram* qs = nullptr;
    vxGetParallelograms(&qs);
    for (const Case& c : cases) {
        glass.refractiveIndex = c.index;
        options.reflections = c.reflections;
        qs[1].corner[2] = c.ceilingZ;
        int cell[3] = {-1, -1, -1};
        double t, p[3], color[3];
        rtiTraceRay(&ray, o, d, 1, -1, cell, &t, p, color);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(color[a], c.expect[a], 1e-12) << c.what;
    }
    // Two mirrors facing each other: a primary ray and four generations.
    qs[1].corner[2] = 9.0;
    glass.transparency = 0.0;
    glass.reflectivity = ceiling.reflectivity = 0.5;
    options.reflections = 1;
    const double down[3] = {0, 0, -1}, start[3] = {5, 5, 7};
    const std::int32_t before = ray.rayNumber;
    int cell[3] = {-1, -1, -1};
    double t, p[3], color[3];
    rtiTraceRay(&ray, start, down, 1, -1, cell, &t, p, color);
    EXPECT_EQ(ray.rayNumber - before, 5);
}

// A sample's bytes: the lights that reach the hit in the mask, diffuse and
// specular as truncated bytes saturating at 255, and children only above
// the colour tolerance.
TEST_F(RayShade, SampleBytesMasksAndChildren) {
    open(0.0, 16.0);
    square(0.0);
    square(5.0, 6.0);  // a blocker over x 6..16
    storeShapes();
    ASSERT_EQ(vxGenerateVoxel(), 0);
    RtSampling& options = rtGetRayTraceOptions()->sampling;
    options.shadows = 1;
    options.colorTolerance = 0.1;
    const double free[3] = {2, 5, 9}, blocked[3] = {10, 5, 9}, beside[3] = {5, 5, 1};
    pointLight(free, 0.5);      // light 0: reaches the point
    pointLight(blocked, 0.5);   // light 1: behind the blocker
    pointLight(beside, 2.0);    // light 2: bright, low over the point
    for (int i = 0; i < 7; ++i) pointLight(free, 0.01);  // lights 3..9: a second group
    RtNode& floor = nodeOfPrim(0);
    floor.diffuse = 0.8;
    floor.specular = 0.0;
    RtSample s;
    s.start[0] = 3.0, s.start[1] = 5.0, s.start[2] = 4.0;
    s.direction[2] = -1.0;
    ASSERT_EQ(rtiTraceSample(&ray, &s, 1.0), 0);
    EXPECT_EQ(s.traced, 1);
    EXPECT_EQ(s.hitPrim, 0);
    EXPECT_NEAR(s.distance, 4.0, 1e-12);
    ASSERT_EQ(s.shadowMask.size(), 2u);
    EXPECT_EQ(s.shadowMask[0], 0xFF & ~0x02) << "light 1 is shadowed";
    EXPECT_EQ(s.shadowMask[1], 0x03);
    // Diffuse per light: intensity * 0.8 * |L.N|, 255 times, truncated, summed, saturated.
    auto lightDiffuse = [](const double at[3], double intensity) {
        const double L[3] = {at[0] - 3.0, at[1] - 5.0, at[2]};
        const double len = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
        return std::trunc(255.0 * intensity * 0.8 * L[2] / len);
    };
    double expect = lightDiffuse(free, 0.5) + lightDiffuse(beside, 2.0) + 7 * lightDiffuse(free, 0.01);
    EXPECT_EQ(s.diffuse[0], expect > 255 ? 255 : static_cast<int>(expect));
    EXPECT_EQ(s.specular[0], 0);
    // Without the bright light the sum stays below 255.
    rtiFreeLights();
    pointLight(free, 0.5);
    RtSample s2 = s;
    ASSERT_EQ(rtiTraceSample(&ray, &s2, 1.0), 0);
    EXPECT_EQ(s2.diffuse[1], static_cast<int>(lightDiffuse(free, 0.5)));
    EXPECT_EQ(s2.shadowMask[0], 0x01);

    // Children: only a share above the tolerance is traced.
    options.transparency = 1;
    floor.transparency = 0.3;
    RtSample transmitted, top;
    top = s;
    top.transmitted = &transmitted;
    for (double weight : {1.0, 0.2}) {
        transmitted = RtSample{};
        rtiTraceSample(&ray, &top, weight);
        EXPECT_EQ(top.hasTransmitted, weight == 1.0 ? 1 : 0) << weight;
        EXPECT_EQ(transmitted.depth, weight == 1.0 ? 2 : 1) << weight;
    }
}

// A primitive the tracer has no test for is passed over; the Stop message
// comes once, from the caller, however many rays met it.
TEST_F(RayCast, UnknownPrimitivesAreReportedOnce) {
    zuvtest::MessageLog log;
    open(0.0, 10.0);
    rtGetRayTraceOptions()->sampling.voxelResolution = 2;
    auto* set = static_cast<RtSegmentSet*>(std::calloc(1, sizeof(RtSegmentSet)));
    set->countA = set->countB = 1;
    set->records = static_cast<RtSegmentRecord*>(std::calloc(4, sizeof(RtSegmentRecord)));
    const double points[4][3] = {{2, 2, 2}, {8, 2, 2}, {2, 8, 2}, {8, 8, 8}};
    for (int i = 0; i < 4; ++i)
        for (int a = 0; a < 3; ++a) set->records[i].point[a] = points[i][a];
    vxSetSegmentSets(set, 1);
    ASSERT_EQ(vxiStorePrim(11, 0, node(11)), 0);
    const double c[3] = {5, 5, 1};
    spheres.push_back(rtshape::sphere(c, 0.5));
    storeShapes();
    ASSERT_EQ(vxGenerateVoxel(), 0);
    for (int r = 0; r < 3; ++r) {
        const double o[3] = {5, 5, 9}, d[3] = {0, 0, -1};
        double t, p[3], n[3];
        int prim, cell[3] = {-1, -1, -1};
        rtiCastRay(&ray, o, d, 1, -1, &t, &prim, p, n, cell);
        EXPECT_EQ(prim, 1) << "the sphere behind is still found";
    }
    EXPECT_TRUE(ray.unknownTypeMet);
    EXPECT_TRUE(log.empty()) << "rays never show messages";
    rtiReportUnknownPrimitives(&ray);
    rtiReportUnknownPrimitives(&ray);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Unknown primitive type in rt_main"});
}

// A sphere over a floor under a transparent, refracting pane, two lights,
// shadows, reflections and transparency: the colours of 1,000 primary rays
// against an independent tracer (shade_oracle.py) that tests every
// primitive and shades by the same rules.
TEST_F(RayShade, ColoursAgreeWithAnIndependentTracer) {
    open(0.0, 10.0);
    triangles({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 0, 0, 10, 10, 0, 0, 10, 0}, node(0));
    const double corner[3] = {1, 1, 5}, e1[3] = {4, 0, 0}, e2[3] = {0, 4, 0.5}, center[3] = {5, 5, 2};
    quads.push_back(rtshape::parallelogram(corner, e1, e2));
    spheres.push_back(rtshape::sphere(center, 1.5));
    storeShapes();
    ASSERT_EQ(vxGenerateVoxel(), 0);
    RtSampling& options = rtGetRayTraceOptions()->sampling;
    options.shadows = options.reflections = options.transparency = 1;
    options.maxDepth = 5;
    const double lampA[3] = {2, 8, 9}, lampB[3] = {9, 2, 7};
    pointLight(lampA, 0.7);
    pointLight(lampB, 0.5);
    int lightCount = 0;
    RtLight* const* lights = rtGetLights(&lightCount);
    const double colorA[3] = {1, 0.9, 0.8}, colorB[3] = {0.6, 0.7, 1};
    for (int a = 0; a < 3; ++a) {
        lights[0]->color[a] = colorA[a];
        lights[1]->color[a] = colorB[a];
    }
    struct Surface {
        int prim;
        double color[3];
        double ambient, diffuse, specular;
        int exponent;
        double reflectivity, transparency, index;
    };
    const Surface surfaces[] = {
        {0, {0.8, 0.7, 0.5}, 1.0, 0.7, 0.2, 4, 0.0, 0.0, 1.0},
        {1, {0.8, 0.7, 0.5}, 1.0, 0.7, 0.2, 4, 0.0, 0.0, 1.0},
        {2, {0.3, 0.6, 0.9}, 0.5, 0.4, 0.6, 12, 0.1, 0.4, 1.3},
        {3, {0.9, 0.2, 0.2}, 0.8, 0.6, 0.5, 6, 0.3, 0.0, 1.0},
    };
    std::ostringstream out;
    out.precision(17);
    RtPrim* prims = nullptr;
    RtTriangle* tris = nullptr;
    Mpoint3* vertices = nullptr;
    vxGetPrims(&prims);
    vxGetTriangles(&tris);
    vxGetVertices(&vertices);
    for (const Surface& f : surfaces) {
        RtNode& n = nodeOfPrim(f.prim);
        for (int a = 0; a < 3; ++a) n.color[a] = f.color[a];
        n.ambient = f.ambient;
        n.diffuse = f.diffuse;
        n.specular = f.specular;
        n.specularExponent = static_cast<std::int16_t>(f.exponent);
        n.reflectivity = f.reflectivity;
        n.transparency = f.transparency;
        n.refractiveIndex = f.index;
        if (n.type == 0) {
            out << "tri";
            for (int k = 0; k < 3; ++k) {
                const Mpoint3& v = vertices[tris[prims[f.prim].geometry].vertex[k]];
                out << ' ' << v.x << ' ' << v.y << ' ' << v.z;
            }
        } else if (n.type == 1) {
            out << "quad";
            for (int a = 0; a < 3; ++a) out << ' ' << corner[a];
            for (int a = 0; a < 3; ++a) out << ' ' << corner[a] + e1[a];
            for (int a = 0; a < 3; ++a) out << ' ' << corner[a] + e2[a];
        } else {
            out << "sphere " << center[0] << ' ' << center[1] << ' ' << center[2] << ' ' << 1.5;
        }
        for (double c : f.color) out << ' ' << c;
        out << ' ' << f.ambient << ' ' << f.diffuse << ' ' << f.specular << ' ' << f.exponent << ' '
            << f.reflectivity << ' ' << f.transparency << ' ' << f.index << '\n';
    }
    out << "light " << lampA[0] << ' ' << lampA[1] << ' ' << lampA[2] << ' ' << colorA[0] << ' ' << colorA[1] << ' '
        << colorA[2] << " 0.7\n";
    out << "light " << lampB[0] << ' ' << lampB[1] << ' ' << lampB[2] << ' ' << colorB[0] << ' ' << colorB[1] << ' '
        << colorB[2] << " 0.5\n";
    out << "options " << rtGetAmbientColor()[0] << " 1 1 1 5 0 0 0\n";
    std::mt19937_64 rng(14);
    std::uniform_real_distribution<double> where(0.0, 10.0);
    const double eye[3] = {5, -8, 12};
    for (int r = 0; r < 1000; ++r) {
        const double target[3] = {where(rng), where(rng), 0.0};
        double d[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (double& x : d) x /= len;
        int cell[3] = {-1, -1, -1};
        double t, p[3], color[3];
        rtiTraceRay(&ray, eye, d, 1, -1, cell, &t, p, color);
        out << "ray " << eye[0] << ' ' << eye[1] << ' ' << eye[2] << ' ' << d[0] << ' ' << d[1] << ' ' << d[2] << ' '
            << color[0] << ' ' << color[1] << ' ' << color[2] << '\n';
    }
    const zuvtest::ScratchDir folder;
    const std::string path = folder.write("scene.txt", out.str());
    const zuvtest::ToolRun oracle =
        zuvtest::runToolArgv({zuvtest::kPython, std::string(ZUV_TEST_SOURCE_DIR) + "/shade_oracle.py", path}, "");
    ASSERT_EQ(oracle.status, 0) << oracle.errors;
    EXPECT_NE(oracle.output.find("rays 1000 differ 0"), std::string::npos) << oracle.output.substr(0, 3000);
}

// A volume grid is entered, not hit: the ray records where it entered and
// goes on to the first surface, keeping a nearer surface found in the same
// list; occlusion rays pass it.
TEST_F(RayCast, VolumeEntryIsNotAHit) {
    open(0.0, 10.0);
    rtGetRayTraceOptions()->sampling.voxelResolution = 1;  // one cell: one list for all
    const double far[3] = {5, 5, 3}, near[3] = {5, 5, 8.5};
    spheres.push_back(rtshape::sphere(far, 0.5));
    spheres.push_back(rtshape::sphere(near, 0.4));
    vxSetSpheres(heapCopy(spheres), 2);
    ASSERT_EQ(vxiStorePrim(2, 0, node(2)), 0);  // the far sphere, tested last
    RtOptions* o = rtGetRayTraceOptions();
    double tv[2] = {0, 1}, tc[6] = {1, 0, 0, 0, 0, 1}, to[2] = {0.25, 0.75};
    o->transferCount = 2;
    o->transferValues = tv;
    o->transferColors = tc;
    o->transferOpacities = to;
    const double low[3] = {2, 2, 2}, size[3] = {6, 6, 6}, values[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    RtVolumeDescription* d = rtshape::oneCellVolume(low, size, values);
    const int volumeNode = vxStoreNode("Volume_grid", 32, nullptr, white, identity, 0);
    ASSERT_EQ(vxStoreVolumeGrid(d, volumeNode, identity), 0);
    o->transferCount = 0;
    o->transferValues = o->transferColors = o->transferOpacities = nullptr;
    ASSERT_EQ(vxiStorePrim(2, 1, node(2)), 0);  // the near sphere, tested first
    ASSERT_EQ(vxGenerateVoxel(), 0);
    RtPrim* prims = nullptr;
    const int count = vxGetPrims(&prims);
    ASSERT_EQ(count, 3);
    const double start[3] = {5, 5, 9.5}, down[3] = {0, 0, -1};
    double t, p[3], n[3];
    int prim = -1, cell[3] = {-1, -1, -1};
    ray.volumeMet = false;
    rtiCastRay(&ray, start, down, 1, -1, &t, &prim, p, n, cell);
    EXPECT_EQ(prim, 2) << "the near sphere stays the hit";
    EXPECT_NEAR(t, 0.6, 1e-12);
    EXPECT_TRUE(ray.volumeMet);
    EXPECT_EQ(ray.volumeEntryFace, 5) << "through the top";
    EXPECT_NEAR(ray.volumeEntry[2], 8.0, 1e-12);
    // Once met, a volume is not entered again by the same sample's rays;
    // occlusion rays never enter it.
    ray.volumeMet = false;
    rtiCastRay(&ray, start, down, 0, -1, &t, &prim, p, n, cell);
    EXPECT_FALSE(ray.volumeMet);
    EXPECT_EQ(prim, 2);
}

}  // namespace
