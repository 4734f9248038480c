// The voxel space: nodes, primitives, the triangles of TINs and triangle
// lists with shared vertices and normals, the volume grid, the cell lists
// on one thread and on eight, and where a ray enters the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "foundation/messages.h"
#include "foundation/parallel.h"
#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/voxel_space.h"
#include "render/view/view.h"
#include "rt_shapes.h"
#include "support/message_log.h"
#include "toolkit/drawing/draw.h"

namespace {

// The space, the options, the view's magnification and the thread count are shared by the whole
// process, so the fixture sets a known start and undoes what a test changed, even one that an
// assertion ended early.
class VoxelSpace : public ::testing::Test {
protected:
    void SetUp() override {
        savedZ_ = vwView.zMagnification;
        vwView.zMagnification = 1.0;
        utMtxSetIdentity(identity);
        rtGetRayTraceOptions()->sampling.voxelResolution = 4;
    }
    void TearDown() override {
        // The forced refusal is switched off first, so that a test that stopped with one pending
        // does not pass it on to the release or to the next test.
        utFailAllocationAfter(-1);
        vxFreeSpace();
        vwView.zMagnification = savedZ_;
        gnSetThreadCount(0);
    }
    // A fresh space with the given bounds.
    void open(const double lo[3], const double hi[3], int estimate = 100) {
        // Starts over, so nodes and primitives count from 0 again and a test may call this once
        // per case. A failed assertion here leaves only this helper; the calling test runs on.
        ASSERT_EQ(vxReinitSpace(estimate), 0);
        vxSetSpaceBounds(lo, hi);
    }
    // Returns the index of the new node, or -1 when it is refused.
    int node(const char* name = "object", int type = 0) {
        return vxStoreNode(name, type, nullptr, white, identity, 0);
    }
    // TIN corners, nine doubles a triangle.
    static int convertTin(const std::vector<double>& corners, int node, const Mtx4x4 m) {
        const int count = static_cast<int>(corners.size() / 9);
        std::size_t at = 0;
        return vxConvertTinTriangle(
            count,
            [&](double c[9]) {
                if (at + 9 > corners.size()) return false;
                std::memcpy(c, &corners[at], 9 * sizeof(double));
                at += 9;
                return true;
            },
            node, m);
    }
    // The lists of all cells lie end to end in items, and cell c owns the range from offsets[c] up
    // to, not including, offsets[c + 1]. Cell (x, y, z) of an n-wide grid is x * n * n + y * n +
    // z. The number n * n * n, one past the last cell, is the extra list of always-tested
    // primitives.
    static std::vector<std::int32_t> cell(int c) {
        const RtCellLists* cells = vxGetCells();
        return std::vector<std::int32_t>(cells->items + cells->offsets[c], cells->items + cells->offsets[c + 1]);
    }
    static int resolution() {
        double size[3], lo[3], hi[3];
        int n = 0;
        vxGetGridParams(size, lo, hi, &n);
        return n;
    }

    Mtx4x4 identity;
    const double white[3] = {1, 1, 1};
    double savedZ_ = 1.0;
};

// A list of the given points and triangles; each triangle's three vertex
// normals and face normal are the one normal given.
TriList* triList(const std::vector<Mpoint3>& points, const std::vector<std::array<int, 3>>& tris, Mpoint3 normal) {
    TriList* l = soInitTriList();
    l->nverts = static_cast<int>(points.size());
    // Plain malloc and calloc memory, because the list is given to soFreeTriList and one test
    // resizes its normals with realloc.
    l->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * points.size()));
    std::memcpy(l->verts, points.data(), sizeof(Mpoint3) * points.size());
    l->nnormals = 1;
    l->normals = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3)));
    l->normals[0] = normal;
    l->ntris = static_cast<int>(tris.size());
    // The cleared records leave every normal index at 0, which is the single normal stored above;
    // only the vertices have to be filled in.
    l->tris = static_cast<TriListTriangle*>(std::calloc(tris.size(), sizeof(TriListTriangle)));
    for (std::size_t i = 0; i < tris.size(); ++i)
        for (int k = 0; k < 3; ++k) l->tris[i].vertex[k] = tris[i][k];
    return l;
}

// The walk's float boxes: a double rounded down and up to floats lies
// between them, and they are the nearest floats on each side (equal when
// the double is a float); beyond the float range the far side is the
// infinity, and not a number stays so.
TEST(VoxelFloatBounds, NearestFloatsOnEachSide) {
    const double inf = std::numeric_limits<double>::infinity();
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold: it lies between 16777216
    // and 16777218. 1e-50 is below the smallest float above zero, so it goes down to 0 and up to
    // that smallest one.
    const double cases[] = {0.0, -0.0, 1e-50, -1e-50, 1.0 / 3.0, -1.0 / 3.0, 0.1, -0.1, 1.5, -1.5, 3.4e38, -3.4e38,
                            1e300, -1e300, inf, -inf, 16777217.0, std::numeric_limits<double>::denorm_min()};
    for (double x : cases) {
        SCOPED_TRACE(x);
        const float down = vxFloatDown(x), up = vxFloatUp(x);
        EXPECT_LE(static_cast<double>(down), x);
        EXPECT_GE(static_cast<double>(up), x);
        // A double that survives the trip to float and back is itself a float, and both roundings
        // must return it. For the others the two results have to be neighbours, which rules out a
        // box wider than needed.
        if (static_cast<double>(static_cast<float>(x)) == x)
            EXPECT_EQ(down, up);
        else
            EXPECT_EQ(std::nextafter(down, std::numeric_limits<float>::infinity()), up);
    }
    // Not a number fails every comparison, so it cannot go through the loop above.
    EXPECT_TRUE(std::isnan(vxFloatDown(std::nan(""))));
    EXPECT_TRUE(std::isnan(vxFloatUp(std::nan(""))));
}

TEST_F(VoxelSpace, NodesTakeTheirAttributes) {
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    open(lo, hi);
    RtNodeAttributes material;
    material.name = "Clay";
    material.colorIndex = 3;
    material.opacity = 0.3;
    static const int maps = 0;  // stands for a texture map list
    // The test compares only this address; nothing here reads a map through it.
    material.textureMaps = reinterpret_cast<const TexMap*>(&maps);
    const std::string longName(120, 'n');
    Mtx4x4 moved;
    utMtxSetIdentity(moved);
    moved[0][3] = 5.0;
    // No colour is passed, so the node takes palette entry 3 from the material. The last argument
    // is 0, so it gets no texture although the material has maps. The second node differs in both,
    // and its type 32 overrides the material's opacity.
    ASSERT_EQ(vxStoreNode(longName.c_str(), 0, &material, nullptr, moved, 0), 0);
    ASSERT_EQ(vxStoreNode("volume", 32, &material, white, identity, 1), 1);
    RtNode* nodes = nullptr;
    // The array is read before further nodes are stored, since growing it may move it and leave
    // this pointer and the references below stale.
    ASSERT_EQ(vxGetNodes(&nodes), 2);
    const RtNode& a = nodes[0];
    EXPECT_EQ(std::string(a.name), longName.substr(0, 79)) << "cut to the 80-byte field";
    EXPECT_STREQ(a.material, "Clay");
    double r, g, b;
    drGetPaletteColor(3, &r, &g, &b);
    EXPECT_EQ(a.color[0], r);
    EXPECT_EQ(a.color[2], b);
    // Transparency is one less the opacity: 1 - 0.3 = 0.7.
    EXPECT_DOUBLE_EQ(a.transparency, 0.7);
    EXPECT_EQ(a.reflectivity, 0.0);
    EXPECT_EQ(a.ambient, 1.0);
    EXPECT_EQ(a.specularExponent, 6);
    EXPECT_EQ(a.alwaysTest, 0);
    EXPECT_EQ(a.texture, nullptr);
    // The node keeps the inverse of its placement: moved 5 along x, so the way back is -5.
    EXPECT_EQ(a.inverse[0][3], -5.0);
    const RtNode& v = nodes[1];
    EXPECT_EQ(v.transparency, 1.0) << "a volume is always transparent";
    EXPECT_EQ(v.color[1], 1.0) << "the explicit colour";
    EXPECT_EQ(v.texture, material.textureMaps) << "a set flag refers to the material's maps";
    // Nodes grow ten at a time, far past the first block.
    for (int i = 2; i < 25; ++i) EXPECT_EQ(node(), i);
}

TEST_F(VoxelSpace, AFlatteningPlacementIsRefusedWithOneMessage) {
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    open(lo, hi);
    ASSERT_EQ(node("before"), 0);
    Mtx4x4 flat;
    utMtxSetIdentity(flat);
    // A zero row makes the matrix singular, so the inverse that a node needs does not exist.
    flat[2][2] = 0.0;  // every point onto z = 0
    zuvtest::MessageLog log;
    EXPECT_EQ(vxStoreNode("Clay layer", 0, nullptr, white, flat, 0), -1);
    // An assertion and not an expectation, because the next lines read the first entry.
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkStop);
    EXPECT_EQ(log.texts()[0], "Clay layer cannot be ray traced: its placement flattens it.");
    // Nothing of the refused node is kept: the next one takes its place.
    EXPECT_EQ(node("after"), 1);
    RtNode* nodes = nullptr;
    ASSERT_EQ(vxGetNodes(&nodes), 2);
    EXPECT_STREQ(nodes[1].name, "after");
}

TEST_F(VoxelSpace, PrimitiveTypesStoredOrRefused) {
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    // The estimate of 1 makes the array grow almost at once.
    open(lo, hi, 1);
    const int n = node();
    zuvtest::MessageLog log;
    // For a primitive 1 means refused and 0 stored, unlike vxStoreNode, which returns an index.
    EXPECT_EQ(vxiStorePrim(8, 0, n), 1);
    EXPECT_TRUE(log.empty()) << "type 8 is refused silently";
    EXPECT_EQ(vxiStorePrim(15, 0, n), 1);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkStop);
    EXPECT_EQ(log.texts()[0], "Unknown primitive type encountered. Primitive will be ignored.");
    // Past the first capacity (1) the array grows by a thousand.
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(vxiStorePrim(0, i, n), 0);
    RtPrim* prims = nullptr;
    // Exactly 1500, so the two refused primitives took no slot, and number 1499 still holds the
    // geometry 1499 after the array has grown.
    ASSERT_EQ(vxGetPrims(&prims), 1500);
    EXPECT_EQ(prims[1499].geometry, 1499);
    EXPECT_EQ(prims[1499].node, n);
}

TEST_F(VoxelSpace, GridBoundsPaddingAndResolution) {
    struct Case {
        const char* what;
        double lo[3], hi[3];
        int resolution;
        double zLo, zHi;
        int expectedResolution;
    };
    const double big = std::numeric_limits<double>::max();
    // An axis with no extent is first widened by 0.01 each way, then all get 1 % of their extent
    // on each side: 5 - 0.01 - 0.0002 = 4.9898. From 0 to 100 the 1 % is 1, giving -1 to 101.
    // Bounds still inverted, as with no geometry, are treated as a flat box at 0. A resolution of
    // 0 becomes 1.
    const Case cases[] = {
        {"flat in z at 5", {0, 0, 5}, {10, 10, 5}, 3, 4.9898, 5.0102, 3},
        {"z from 0 to 100", {0, 0, 0}, {10, 10, 100}, 2, -1.0, 101.0, 2},
        {"no geometry", {big, big, big}, {-big, -big, -big}, 0, -0.0102, 0.0102, 1},
    };
    for (const Case& c : cases) {
        open(c.lo, c.hi);
        rtGetRayTraceOptions()->sampling.voxelResolution = c.resolution;
        ASSERT_EQ(vxGenerateVoxel(), 0) << c.what;
        double size[3], lo[3], hi[3];
        int n = 0;
        vxGetGridParams(size, lo, hi, &n);
        EXPECT_EQ(n, c.expectedResolution) << c.what;
        EXPECT_NEAR(lo[2], c.zLo, 1e-12) << c.what;
        EXPECT_NEAR(hi[2], c.zHi, 1e-12) << c.what;
        // The cell size comes from the padded bounds: for z from 0 to 100 at resolution 2 it is
        // 102 / 2 = 51.
        EXPECT_NEAR(size[2], (hi[2] - lo[2]) / n, 1e-12) << c.what;
        EXPECT_EQ(vxIsGenerated(), 1);
    }
}

TEST_F(VoxelSpace, RefusedResolutionFallsBackAndIsWrittenBack) {
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    struct Case {
        int failures;  // allocations refused in a row
        int resolution;
    };
    // The fallback goes from the wanted resolution to 4 and then to 1. One refusal ends at 4, two
    // end at 1.
    for (const Case c : {Case{1, 4}, Case{2, 1}}) {
        open(lo, hi);
        rtGetRayTraceOptions()->sampling.voxelResolution = 30;
        zuvtest::MessageLog log;
        // The trial refuses one allocation: the second refusal comes from
        // asking for more cells than can exist, which is never tried.
        if (c.failures == 2) rtGetRayTraceOptions()->sampling.voxelResolution = 2000;
        // Set right before the generation, since allocations made by opening the space would use
        // the refusal up.
        utFailAllocationAfter(0);
        ASSERT_EQ(vxGenerateVoxel(), 0);
        EXPECT_EQ(resolution(), c.resolution);
        // The options show the resolution in use afterwards, not the one asked for, so the caller
        // can see the fallback although no message is given.
        EXPECT_EQ(rtGetRayTraceOptions()->sampling.voxelResolution, c.resolution);
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(VoxelSpace, BoxesOnBoundariesOutsideAndAlwaysTested) {
    const double lo[3] = {0, 0, 0}, hi[3] = {10, 10, 10};
    open(lo, hi);
    rtGetRayTraceOptions()->sampling.voxelResolution = 5;
    // The grid the generation will make: 1 % padding on each side.
    const double gmin = -0.1, size = 10.2 / 5;
    // The boundary is at -0.1 + 3 * 2.04 = 6.02. Rounding may leave b just below it, so the loop
    // moves it up by single steps until the floor rule puts it in cell 3.
    double b = gmin + 3 * size;  // between cells 2 and 3 along x
    while (std::floor((b - gmin) / size) < 3) b = std::nextafter(b, 100.0);
    const int surface = node();
    const int always = node("always");
    // The low end gives (4.5 + 0.1) / 2.04 = 2.25, cell 2, and y and z stay below 1.94, the end of
    // cell 0. A box that ends exactly on a boundary belongs to the cell above it as well.
    const std::vector<double> corners = {
        // 0: x from 4.5 (cell 2) up to the boundary: listed in cells 2 and 3
        4.5, 1, 1, b, 1, 1, b, 1.5, 1,
        // 1: wholly outside the bounds
        50, 50, 50, 51, 50, 50, 50, 51, 50,
    };
    ASSERT_EQ(convertTin(corners, surface, identity), 0);
    ASSERT_EQ(convertTin({60, 60, 60, 61, 60, 60, 60, 61, 60}, always, identity), 0);
    RtNode* nodes = nullptr;
    vxGetNodes(&nodes);
    // Has to be set before the grid is generated, because that is when the extra list is filled.
    // The nodes are fetched after both are stored.
    nodes[always].alwaysTest = 1;
    ASSERT_EQ(vxGenerateVoxel(), 0);
    double s[3], glo[3], ghi[3];
    int n = 0;
    vxGetGridParams(s, glo, ghi, &n);
    ASSERT_EQ(n, 5);
    ASSERT_NEAR(glo[0], gmin, 1e-12);
    ASSERT_NEAR(s[0], size, 1e-12);
    // The triangle's y and z put it in cell (., 0, 0).
    EXPECT_EQ(cell(2 * 25), std::vector<std::int32_t>{0});
    EXPECT_EQ(cell(3 * 25), std::vector<std::int32_t>{0});
    EXPECT_TRUE(cell(1 * 25).empty());
    EXPECT_TRUE(cell(4 * 25).empty());
    // The sum over the 125 ordinary cells is 2, the one triangle inside counted in its two cells.
    // Triangle 1 is listed nowhere at all, and triangle 2 only under number 125.
    std::size_t listed = 0;
    for (int c = 0; c < 125; ++c) listed += cell(c).size();
    EXPECT_EQ(listed, 2u) << "the boxes outside are in no cell";
    EXPECT_EQ(cell(125), std::vector<std::int32_t>{2}) << "only the always-tested one is in the extra list";
}

TEST_F(VoxelSpace, BoxesOfEveryKindOfGeometry) {
    const double lo[3] = {0, 0, 0}, hi[3] = {10, 10, 10};
    open(lo, hi);
    rtGetRayTraceOptions()->sampling.voxelResolution = 10;  // cells 1.02 wide from -0.1
    // The arrays are handed to the space and not freed by the test. The parallelogram covers x
    // from 2 to 5.3, y from 0.5 to 2 because its second edge goes down by 1.5, and z from 2 to 6;
    // the last gives (6 + 0.1) / 1.02 = 5.98, cell 5.
    auto* q = static_cast<RtParallelogram*>(std::calloc(1, sizeof(RtParallelogram)));
    *q = RtParallelogram{{2, 2, 2}, {3.3, 0, 0}, {0, -1.5, 4}, {}, {}, 0, {}};
    vxSetParallelograms(q, 1);
    auto* sp = static_cast<RtSphere*>(std::calloc(1, sizeof(RtSphere)));
    *sp = RtSphere{{5, 5, 5}, 1.5, 1 / 1.5, 2.25};
    vxSetSpheres(sp, 1);
    // The radius 0.5 widens the box in x and y, from 0.5 to 1.5, but not along the axis: the top
    // stays at z = 8 in cell 7, while 8.5 would reach cell 8.
    auto* cy = static_cast<RtCylinder*>(std::calloc(1, sizeof(RtCylinder)));
    *cy = RtCylinder{1, 0, {1, 1, 1}, {1, 1, 8}, 0, 0, 0.5, {0, 0, 7}, {1, 0, 0}, 0, {0, 1, 0}, 0};
    vxSetCylinders(cy, 1);
    auto* set = static_cast<RtSegmentSet*>(std::calloc(1, sizeof(RtSegmentSet)));
    // One step each way makes a grid of 2 x 2 points, hence four records.
    set->countA = set->countB = 1;
    set->records = static_cast<RtSegmentRecord*>(std::calloc(4, sizeof(RtSegmentRecord)));
    const double points[4][3] = {{7, 7, 7}, {8, 7, 7}, {7, 9, 7}, {7, 7, 9.5}};
    for (int i = 0; i < 4; ++i)
        for (int a = 0; a < 3; ++a) set->records[i].point[a] = points[i][a];
    vxSetSegmentSets(set, 1);
    struct Case {
        int type;
        std::int32_t cells[6];  // low x, y, z, high x, y, z
    };
    const Case cases[] = {
        {1, {2, 0, 2, 5, 2, 5}},  // corner plus the positive and negative parts of the edges
        {2, {3, 3, 3, 6, 6, 6}},  // centre and radius
        {3, {0, 0, 1, 1, 1, 7}},  // both ends out to the radius across
        {11, {6, 6, 6, 7, 8, 9}},  // every point of the grid
    };
    // Each kind has an array of its own, so the geometry number is 0 for all four; the type tells
    // which array is meant. The primitives are numbered in the order of the cases, which the
    // checks below rely on.
    for (const Case& c : cases) {
        const int n = node("shape", c.type);
        ASSERT_EQ(vxiStorePrim(c.type, 0, n), 0);
    }
    ASSERT_EQ(vxGenerateVoxel(), 0);
    RtPrim* prims = nullptr;
    ASSERT_EQ(vxGetPrims(&prims), 4);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 6; ++k) EXPECT_EQ(prims[i].cells[k], cases[i].cells[k]) << "type " << cases[i].type;
    // The cells list them, latest first where the sphere meets the segments.
    EXPECT_EQ(cell(3 * 100 + 3 * 10 + 3), std::vector<std::int32_t>{1});
    EXPECT_EQ(cell(6 * 100 + 6 * 10 + 6), (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(cell(1 * 100 + 1 * 10 + 7), std::vector<std::int32_t>{2});
}

// Random triangle soups: every cell lists exactly the primitives whose box
// reaches it by the low/high rule, latest first, on one thread and on eight.
TEST_F(VoxelSpace, RandomSoupsListEveryPrimitiveWhereItsBoxReaches) {
    std::mt19937 random(171);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int soup = 0; soup < 3; ++soup) {
        // The first soup has bounds that are flat in z, at 5, while its triangles reach up to 0.75
        // or more beyond, so many boxes stick out of the thin padded grid. The others are 10 and
        // 20 deep.
        const double lo[3] = {-20, 0, 5}, hi[3] = {20, 10, 5 + 10.0 * soup};
        std::vector<double> corners;
        for (int i = 0; i < 3000; ++i) {
            double c[3] = {lo[0] + unit(random) * 40, lo[1] + unit(random) * 10, lo[2] + unit(random) * (hi[2] - lo[2])};
            // One triangle in fifty is ten times as wide and spans many cells.
            const double spread = (i % 50 == 0) ? 15.0 : 1.5;
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a) corners.push_back(c[a] + (unit(random) - 0.5) * spread);
        }
        std::vector<std::vector<std::int32_t>> lists[2];
        // The corners are drawn once, before the passes, so both thread counts work on the same
        // soup.
        for (int pass = 0; pass < 2; ++pass) {
            gnSetThreadCount(pass == 0 ? 1 : 8);
            open(lo, hi, 3000);
            // The first 1500 triangles go to the ordinary node and the rest to the always-tested
            // one.
            const int a = node("a"), b = node("b");
            // Two nodes, the second always tested.
            ASSERT_EQ(convertTin(std::vector<double>(corners.begin(), corners.begin() + 9 * 1500), a, identity), 0);
            ASSERT_EQ(convertTin(std::vector<double>(corners.begin() + 9 * 1500, corners.end()), b, identity), 0);
            RtNode* nodes = nullptr;
            vxGetNodes(&nodes);
            nodes[b].alwaysTest = 1;
            rtGetRayTraceOptions()->sampling.voxelResolution = 7 + soup;
            ASSERT_EQ(vxGenerateVoxel(), 0);

            double size[3], gmin[3], gmax[3];
            int n = 0;
            vxGetGridParams(size, gmin, gmax, &n);
            const long long cells = static_cast<long long>(n) * n * n;
            // One list more than there are cells, for the always-tested primitives.
            std::vector<std::vector<std::int32_t>> expected(static_cast<std::size_t>(cells + 1));
            RtPrim* prims = nullptr;
            RtTriangle* tris = nullptr;
            Mpoint3* vertices = nullptr;
            const int primCount = vxGetPrims(&prims);
            vxGetTriangles(&tris);
            vxGetVertices(&vertices);
            // Counting down puts the latest primitive first in each list, so the comparison also
            // checks the order. The count is taken from the space because triangles without area
            // are not stored.
            for (int p = primCount - 1; p >= 0; --p) {
                const RtTriangle& t = tris[prims[p].geometry];
                int range[3][2];
                for (int axis = 0; axis < 3; ++axis) {
                    double bl = 1e300, bh = -1e300;
                    for (int k = 0; k < 3; ++k) {
                        const double v = (&vertices[t.vertex[k]].x)[axis];
                        bl = std::fmin(bl, v);
                        bh = std::fmax(bh, v);
                    }
                    // The low end is only raised to 0 and the high end only lowered to n - 1. A
                    // box wholly below the grid thus gets a range such as 0 to -3, the loops do
                    // not run, and it is in no cell. The corners count as they are, without the
                    // 0.01 margin of the triangle's stored box.
                    range[axis][0] = std::max(0, static_cast<int>(std::floor((bl - gmin[axis]) / size[axis])));
                    range[axis][1] = std::min(n - 1, static_cast<int>(std::floor((bh - gmin[axis]) / size[axis])));
                }
                for (int x = range[0][0]; x <= range[0][1]; ++x)
                    for (int y = range[1][0]; y <= range[1][1]; ++y)
                        for (int z = range[2][0]; z <= range[2][1]; ++z)
                            expected[static_cast<std::size_t>(x * n * n + y * n + z)].push_back(p);
                // An always-tested primitive is added to the extra list and stays in the cells it
                // reaches.
                if (prims[p].node == b) expected[static_cast<std::size_t>(cells)].push_back(p);
            }
            for (long long c = 0; c <= cells; ++c) {
                ASSERT_EQ(cell(static_cast<int>(c)), expected[static_cast<std::size_t>(c)])
                    << "soup " << soup << ", cell " << c << " on " << (pass == 0 ? 1 : 8) << " threads";
                lists[pass].push_back(cell(static_cast<int>(c)));
            }
        }
        // The thread count must not show in the result, not even in the order within a list.
        EXPECT_EQ(lists[0], lists[1]);
    }
}

TEST_F(VoxelSpace, WhereARayEntersTheGrid) {
    const double lo[3] = {0, 0, 0}, hi[3] = {10, 10, 10};
    open(lo, hi);
    {
        const double o[3] = {5, 5, 5}, d[3] = {1, 0, 0};
        // Bounds alone make no grid: until the cells are generated, a ray misses even from the
        // middle of the box.
        int cell[3], miss = 0;
        vxEnterGrid(o, d, cell, &miss);
        EXPECT_EQ(miss, 1) << "no grid yet";
    }
    rtGetRayTraceOptions()->sampling.voxelResolution = 10;
    ASSERT_EQ(vxGenerateVoxel(), 0);  // grid -0.1 .. 10.1, cells 1.02 wide
    struct Case {
        const char* what;
        double o[3], d[3];
        int miss;
        int cell[3];
    };
    // For y = 3.5 the cell is (3.5 + 0.1) / 1.02 = 3.5, so 3. The ray along -x enters at 10.1, the
    // far edge, and is kept in the last cell, 9. In the case of the late entry x enters after 4.9
    // and y leaves after 4.9005; only 0.0005 lies between, too little to count.
    const Case cases[] = {
        {"along +x from before the minimum", {-5, 3.5, 7.2}, {1, 0, 0}, 0, {0, 3, 7}},
        {"along +x with y outside", {-5, 12, 7.2}, {1, 0, 0}, 1, {0, 0, 0}},
        {"along -x from beyond the maximum", {15, 0.5, 0.5}, {-1, 0, 0}, 0, {9, 0, 0}},
        {"starting inside", {5.5, 2.2, 9.9}, {0.3, -1, 0.2}, 0, {5, 2, 9}},
        {"pointing away", {-5, 5, 5}, {-1, 0, 0}, 1, {0, 0, 0}},
        {"entry less than 0.001 before the exit", {-5, 5.1995, 5}, {1, 1, 0}, 1, {0, 0, 0}},
        {"diagonal", {-1.1, -1.1, -1.1}, {1, 1, 1}, 0, {0, 0, 0}},
        {"a direction that is not a number", {5, 5, 5}, {std::nan(""), 0, 1}, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        int cell[3] = {-1, -1, -1}, miss = -1;
        vxEnterGrid(c.o, c.d, cell, &miss);
        EXPECT_EQ(miss, c.miss) << c.what;
        // On a miss the cell means nothing and is not compared.
        if (c.miss) continue;
        for (int a = 0; a < 3; ++a) EXPECT_EQ(cell[a], c.cell[a]) << c.what << ", axis " << a;
    }
}

TEST_F(VoxelSpace, TinTrianglesSkipSharePointsAndMagnify) {
    const double lo[3] = {0, 0, 0}, hi[3] = {10, 10, 10};
    open(lo, hi);
    const int n = node();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> corners = {
        // coincident: the first two corners 0.00005 apart in every coordinate
        1, 1, 3, 1.00005, 1.00005, 3.00005, 2, 1, 3,
        // kept: takes slot 0
        1, 1, 3, 2, 1, 3, 1, 2, 3,
        // kept, shares two points within 0.0001
        2.00005, 0.99995, 3.00003, 1.00004, 2.00002, 3, 2, 2, 3,
        // collinear: no area
        0, 0, 0, 1, 1, 1, 2, 2, 2,
        // not finite
        nan, 0, 0, 1, 0, 0, 0, 1, 0,
        // 0.0002 from the first: a point of its own
        1.0002, 1, 3, 3, 1, 3, 1, 3, 3,
    };
    // Triangles that are skipped are no error: the call still returns 0.
    ASSERT_EQ(convertTin(corners, n, identity), 0);
    RtTriangle* t = nullptr;
    Mpoint3* v = nullptr;
    ASSERT_EQ(vxGetTriangles(&t), 3);
    // The first kept triangle brings three points, the second one new point and the third three.
    // The skipped ones leave none behind, or the corners at (0, 0, 0) and (2, 2, 2) would count
    // too.
    ASSERT_EQ(vxGetVertices(&v), 7);
    EXPECT_EQ(t[1].vertex[0], t[0].vertex[1]);
    EXPECT_EQ(t[1].vertex[1], t[0].vertex[2]);
    EXPECT_NE(t[2].vertex[0], t[0].vertex[0]);
    RtPrim* prims = nullptr;
    ASSERT_EQ(vxGetPrims(&prims), 3);
    // Primitives number the stored triangles without gaps, whatever was skipped between them.
    EXPECT_EQ(prims[0].geometry, 0);
    EXPECT_EQ(prims[2].geometry, 2);
    // In the plane z = 3: case 2, the box 0.01 beyond it.
    EXPECT_EQ(t[0].projection, 2);
    // The box holds the three low ends and then the three high ends, so 2 and 5 are the two sides
    // in z.
    EXPECT_NEAR(t[0].box[2], 2.99, 1e-12);
    EXPECT_NEAR(t[0].box[5], 3.01, 1e-12);
    EXPECT_NEAR(t[0].box[0], 0.99, 1e-12);
    Mpoint3* normals = nullptr;
    vxGetNormals(&normals);
    // A TIN brings no normals of its own, so the corners share the normal of the face. Only the
    // size of its z part is checked, not its sign.
    EXPECT_EQ(t[0].vnormal[0], t[0].fnormal);
    EXPECT_NEAR(std::fabs(normals[t[0].fnormal].z), 1.0, 1e-12);

    // Z = 2: the stored z is 6.
    vwView.zMagnification = 2.0;
    ASSERT_EQ(convertTin({1, 1, 3, 2, 1, 3, 1, 2, 3}, n, identity), 0);
    ASSERT_EQ(vxGetTriangles(&t), 4);
    // Fetched again after storing, as the array may have moved when it grew.
    vxGetVertices(&v);
    EXPECT_EQ(v[t[3].vertex[0]].z, 6.0);
    // The margin of 0.01 is added after the magnification; before it, the side would be at 5.98.
    EXPECT_NEAR(t[3].box[2], 5.99, 1e-12);
    EXPECT_NEAR(t[3].box[5], 6.01, 1e-12);
}

TEST_F(VoxelSpace, ListTrianglesTakeNormalsThroughTheFrame) {
    const double lo[3] = {-10, -10, -10}, hi[3] = {10, 10, 10};
    open(lo, hi);
    const int n = node();
    struct Case {
        Mpoint3 normal;
        int projection;
    };
    // The projection is the axis of the largest part of the normal. In the first case x and y tie
    // at 0.6, and the later axis, 1, is taken.
    const Case cases[] = {{{0.6, 0.6, 0.53}, 1}, {{0.5, 0.5, 0.7071}, 2}, {{0.9, 0.1, 0.1}, 0}};
    int stored = 0;
    for (const Case& c : cases) {
        // A triangle whose own plane has that normal (the list's normal
        // decides the case).
        Mpoint3 u = {c.normal.y, -c.normal.x, 0}, w;
        // u is at right angles to the normal and w is the cross product of the normal and u, so
        // both lie in the wanted plane and the triangle's corners turn in the sense of the normal.
        w = {c.normal.y * u.z - c.normal.z * u.y, c.normal.z * u.x - c.normal.x * u.z,
             c.normal.x * u.y - c.normal.y * u.x};
        TriList* l = triList({{0, 0, 0}, {u.x, u.y, u.z}, {w.x, w.y, w.z}}, {{0, 1, 2}}, c.normal);
        ASSERT_EQ(vxConvertTriangles(l, n, identity), 0);
        // The list can go at once: the checks below read the points and normals held by the space.
        soFreeTriList(&l);
        RtTriangle* t = nullptr;
        // The space is not opened again between the cases, so the triangles add up.
        ASSERT_EQ(vxGetTriangles(&t), ++stored);
        EXPECT_EQ(t[stored - 1].projection, c.projection) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    }
    // A frame that stretches x: normals go through its cofactors.
    Mtx4x4 stretch;
    utMtxSetIdentity(stretch);
    stretch[0][0] = 2.0;
    const double r = std::sqrt(0.5);
    TriList* l = triList({{0, 0, 0}, {1, -1, 0}, {0, 0, 1}}, {{0, 1, 2}}, {r, r, 0});
    // The cofactors of a stretch by 2 in x are 1, 2, 2, which take (r, r, 0) to (r, 2r, 0). Sent
    // through the frame like a point, the normal would become (2, 1, 0) / sqrt 5 and no longer
    // stand on the stretched plane.
    ASSERT_EQ(vxConvertTriangles(l, n, stretch), 0);
    soFreeTriList(&l);
    RtTriangle* t = nullptr;
    Mpoint3* normals = nullptr;
    Mpoint3* v = nullptr;
    ASSERT_EQ(vxGetTriangles(&t), 4);
    vxGetNormals(&normals);
    vxGetVertices(&v);
    EXPECT_EQ(v[t[3].vertex[1]].x, 2.0) << "points through the frame";
    const Mpoint3 m = normals[t[3].fnormal];
    // The plane x + y = 0 stretched to x / 2 + y = 0: normal (1, 2, 0) / sqrt 5.
    EXPECT_NEAR(m.x, 1 / std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(m.y, 2 / std::sqrt(5.0), 1e-12);
    EXPECT_EQ(t[3].vnormal[0], t[3].fnormal);
}

TEST_F(VoxelSpace, ListChainsSkipWhatCannotBeTraced) {
    const double lo[3] = {-10, -10, -10}, hi[3] = {10, 10, 10};
    open(lo, hi);
    const int n = node();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TriList* first = triList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0}}, {{0, 1, 2}, {1, 3, 2}}, {0, 0, 1});
    // The second list: a normal that is not a number, a zero normal, a
    // vertex index out of range, then a good triangle.
    TriList* second =
        triList({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {{0, 1, 2}, {0, 1, 2}, {0, 1, 7}, {0, 1, 2}}, {0, 0, 1});
    second->nnormals = 3;
    // Normal 0 stays the good one. The last triangle refers to it, and so do the face normals of
    // all four.
    second->normals = static_cast<Mpoint3*>(std::realloc(second->normals, 3 * sizeof(Mpoint3)));
    second->normals[1] = {nan, 0, 1};
    second->normals[2] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        // Only the vertex normals are made bad, so this shows that one of those is enough to drop
        // a triangle.
        second->tris[0].vnormal[k] = 1;
        second->tris[1].vnormal[k] = 2;
    }
    first->next = second;
    ASSERT_EQ(vxConvertTriangles(first, n, identity), 0);
    // Unlinked before the release, so that each list is freed by its own call.
    first->next = nullptr;
    soFreeTriList(&first);
    soFreeTriList(&second);
    RtTriangle* t = nullptr;
    Mpoint3* v = nullptr;
    // Two from the first list and one from the second: a bad triangle is passed over alone, and
    // neither its neighbours nor the rest of the chain are lost.
    ASSERT_EQ(vxGetTriangles(&t), 3);
    vxGetVertices(&v);
    EXPECT_EQ(v[t[2].vertex[0]].z, 5.0) << "the good triangle of the second list";
    RtPrim* prims = nullptr;
    EXPECT_EQ(vxGetPrims(&prims), 3);
}

TEST(RtRayContext, StampsPerRayAndWrap) {
    RtRayContext ray;
    ray.reset(3);
    EXPECT_EQ(ray.nextRay(), 1);
    // Asking also marks: the first call for a primitive answers no and stamps it with the ray's
    // number, and the second finds that stamp. A new number makes the old stamps void without
    // clearing them.
    EXPECT_FALSE(ray.testedBefore(2));
    EXPECT_TRUE(ray.testedBefore(2));
    EXPECT_FALSE(ray.testedBefore(0));
    EXPECT_EQ(ray.nextRay(), 2);
    EXPECT_FALSE(ray.testedBefore(2)) << "a new ray tests it again";
    ray.rayNumber = std::numeric_limits<std::int32_t>::max();
    // The stale stamp equals the number the counter takes after wrapping. Were the stamps not
    // cleared then, primitive 1 would seem tested already and the new ray would pass it by.
    ray.stamps[1] = 1;
    EXPECT_EQ(ray.nextRay(), 1) << "the counter wraps with every stamp cleared";
    EXPECT_FALSE(ray.testedBefore(1));
}

TEST_F(VoxelSpace, VolumeGridNormalisesAndTakesOver) {
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    struct Case {
        std::vector<double> values;
        std::vector<double> normalised;
    };
    // The values are scaled to run from 0 to 1: (7 - 5) / (9 - 5) = 0.5. Constant data has no
    // range, and 0.0001 stands in as the divisor, so they all become 0.
    const Case cases[] = {{{5, 7, 9, 7, 5, 9, 7, 7}, {0, 0.5, 1, 0.5, 0, 1, 0.5, 0.5}},
                          {{4, 4, 4, 4, 4, 4, 4, 4}, {0, 0, 0, 0, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        open(lo, hi);
        RtOptions* o = rtGetRayTraceOptions();
        double tv[2] = {5, 9}, tc[6] = {1, 0, 0, 0, 0, 1}, to[2] = {0.25, 0.75};
        o->transferCount = 2;
        o->transferValues = tv;
        o->transferColors = tc;
        o->transferOpacities = to;
        const double low[3] = {0, 0, 10}, size[3] = {3, 4, 12};
        // The cell runs from z = 10 to 22, and its diagonal is sqrt(9 + 16 + 144) = 13.
        RtVolumeDescription* d = rtshape::oneCellVolume(low, size, c.values.data());
        const int n = vxStoreNode("Volume_grid", 32, nullptr, white, identity, 0);
        ASSERT_EQ(vxStoreVolumeGrid(d, n, identity), 0);
        // The transfer arrays live only for this pass of the loop, so the options must not keep
        // pointing at them.
        o->transferCount = 0;
        o->transferValues = o->transferColors = o->transferOpacities = nullptr;
        RtVolumeGrid* g = nullptr;
        ASSERT_EQ(vxGetVolumeGrids(&g), 1);
        EXPECT_EQ(g->description, d);
        EXPECT_EQ(d->points, nullptr) << "the points are taken over";
        EXPECT_EQ(g->rowStride, 2);
        EXPECT_EQ(g->layerStride, 4);
        EXPECT_EQ(g->lowNode, 0);
        EXPECT_EQ(g->highNode, 7);
        for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(g->values[i], c.normalised[static_cast<std::size_t>(i)]);
        EXPECT_DOUBLE_EQ(g->diagonal, 13.0);
        EXPECT_EQ(g->transferCount, 2);
        if (c.values[0] == 5) {
            // The transfer values go through the same scaling as the data: (9 - 5) / 4 = 1. With
            // the constant data it is (9 - 4) / 0.0001 = 50000, far beyond the scaled range.
            EXPECT_DOUBLE_EQ(g->transferValues[1], 1.0);
        } else {
            EXPECT_DOUBLE_EQ(g->transferValues[1], 5.0 / 0.0001);
        }
        EXPECT_EQ(g->transferColors[5], 1.0);
        double blo[3], bhi[3];
        vxGetSpaceBounds(blo, bhi);
        EXPECT_EQ(bhi[2], 22.0) << "the grid widens the bounds";
        EXPECT_EQ(blo[2], 0.0);
        // Its box goes through the node's frame into the cells.
        rtGetRayTraceOptions()->sampling.voxelResolution = 2;
        // The padded z range is cut in two at 11, and the grid, from 10 to 22, reaches both
        // halves; x and y are covered in full. So all eight cells list it.
        ASSERT_EQ(vxGenerateVoxel(), 0);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(cell(k), std::vector<std::int32_t>{0});
    }
    // A layer of 200 x 200 nodes: the strides need 32 bits.
    open(lo, hi);
    auto* d = static_cast<RtVolumeDescription*>(std::calloc(1, sizeof(RtVolumeDescription)));
    // 200 * 200 = 40000 is more than a signed 16-bit number can hold, and the last node is 2 *
    // 40000 - 1 = 79999.
    d->nodeCountX = d->nodeCountY = 200;
    d->nodeCountZ = 2;
    d->highI = d->highJ = 199;
    d->highK = 1;
    d->values = static_cast<double*>(std::calloc(80000, sizeof(double)));
    d->points = static_cast<Mpoint3*>(std::calloc(80000, sizeof(Mpoint3)));
    const int n = vxStoreNode("Volume_grid", 32, nullptr, white, identity, 0);
    ASSERT_EQ(vxStoreVolumeGrid(d, n, identity), 0);
    RtVolumeGrid* g = nullptr;
    vxGetVolumeGrids(&g);
    EXPECT_EQ(g->layerStride, 40000);
    EXPECT_EQ(g->highNode, 79999);
}

TEST_F(VoxelSpace, RefusedMemoryIsReportedAndReleasedOnce) {
    const double lo[3] = {0, 0, 0}, hi[3] = {10, 10, 10};
    struct Case {
        const char* name;
        int succeed;
    };
    // Allocations in order: a node's array, its name; the triangle array;
    // then the cells.
    const Case cases[] = {{"vxStoreNode", 0}, {"vxStoreNode", 1}, {"vxConvertTinTriangle", 2},
                          {"vxGenerateVoxel", 4}};
    for (const Case& c : cases) {
        open(lo, hi);
        zuvtest::MessageLog log;
        // The number is how many allocations still succeed. It is set after opening, so the
        // space's own first allocations are not counted.
        utFailAllocationAfter(c.succeed);
        const int n = node();
        // Each step runs only if the one before succeeded, so the last message comes from the step
        // that was refused. A refused node gives -1, which is turned into the 1 of the other
        // calls.
        int result = n < 0 ? 1 : convertTin({1, 1, 1, 2, 1, 1, 1, 2, 1, 5, 5, 5, 6, 5, 5, 5, 6, 5}, n, identity);
        if (result == 0) result = vxGenerateVoxel();
        utFailAllocationAfter(-1);
        EXPECT_EQ(result, 1) << c.name;
        ASSERT_FALSE(log.empty()) << c.name;
        // The message has to contain the function's name, so renaming one of these functions
        // changes this table as well.
        EXPECT_NE(log.texts().back().find(c.name), std::string::npos) << c.name << ": " << log.texts().back();
        // After a refusal at any step there is no half-built grid to be found.
        EXPECT_EQ(vxGetCells(), nullptr);
        EXPECT_EQ(vxFreeSpace(), 0);
        EXPECT_EQ(vxFreeSpace(), 0) << "nothing is freed twice";
    }
}

}  // namespace
