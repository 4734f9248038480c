// The volume grid primitive: where a ray enters the box and which cell,
// the transfer look-up, one segment's cloud and maximum-value gathering,
// and the march's bytes on degenerate grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/transform.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_sample.h"
#include "render/raytrace/volume_grid.h"
#include "support/scratch.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"

namespace {

// A grid of nx x ny x nz nodes, node (i, j, k) at (i hx, j hy, k hz), with
// the values given (x fastest) and every cell active.
struct TestGrid {
    // The vectors own what grid and description point into, so the object has to stay where it was
    // built: a copy would go on pointing into the vectors of its source. Elements may change in
    // place, but a vector that grows may move.
    std::vector<Mpoint3> points;
    std::vector<double> values;
    std::vector<std::int16_t> states;
    std::vector<double> tv, to, tc;
    RtVolumeDescription description{};
    RtVolumeGrid grid{};

    TestGrid(int nx, int ny, int nz, double hx, double hy, double hz, std::vector<double> v) : values(std::move(v)) {
        // With x innermost, node (i, j, k) lands at index i + nx * (j + ny * k), the order the
        // values must follow too: in a 4 x 3 x 3 grid node (1, 2, 1) is 1 + 4 * (2 + 3) = 21.
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) points.push_back({i * hx, j * hy, k * hz});
        states.assign(points.size(), 2);
        description.nodeCountX = nx;
        description.nodeCountY = ny;
        description.nodeCountZ = nz;
        description.highI = nx - 1;
        description.highJ = ny - 1;
        description.highK = nz - 1;
        description.states = states.data();
        description.values = values.data();
        description.points = points.data();
        grid.points = points.data();
        grid.rowStride = nx;
        grid.layerStride = nx * ny;
        grid.lowNode = 0;
        grid.highNode = static_cast<int>(points.size()) - 1;
        grid.values = values.data();
        // The extents count gaps, hence nx - 1: 4 x 3 x 3 nodes spaced 1, 2, 1 give sqrt(9 + 16 +
        // 4). A test that moves the nodes has to set this again.
        grid.diagonal = std::sqrt(std::pow((nx - 1) * hx, 2) + std::pow((ny - 1) * hy, 2) + std::pow((nz - 1) * hz, 2));
        grid.unit = 1.0;
        grid.description = &description;
    }
    // Keeps the arrays in the members because the grid holds bare pointers; a second call replaces
    // the table and points the grid at the new one. Colours come as three components per entry.
    void transfer(std::vector<double> values, std::vector<double> opacities, std::vector<double> colors) {
        tv = std::move(values);
        to = std::move(opacities);
        tc = std::move(colors);
        grid.transferCount = static_cast<int>(tv.size());
        grid.transferValues = tv.data();
        grid.transferOpacities = to.data();
        grid.transferColors = tc.data();
    }
};

class VolumeGrid : public ::testing::Test {
protected:
    void SetUp() override {
        utMtxSetIdentity(identity);
        method_ = rtGetVolumeMethod();
        density_ = rtGetVolumeDensity();
    }
    void TearDown() override {
        // Method and density outlive a test, so both are put back. The getter counts methods from
        // 1 and the setter from 0, hence the saved number less one.
        rtSetVolumeMethod(method_ - 1);
        rtSetVolumeDensity(density_);
    }
    Mtx4x4 identity;
    int method_ = 1;
    double density_ = 1.0;
};

TEST_F(VolumeGrid, EnteringTheBox) {
    TestGrid g(4, 3, 3, 1.0, 2.0, 1.0, std::vector<double>(36, 0.5));  // box 0..3, 0..4, 0..2
    // In these cases the face is twice the axis, plus one on the high side: 3 is high y, 4 is low
    // z. A start inside has no face and gives -1. Distance, face and cell are compared only where
    // hit is 1.
    struct Case {
        const char* what;
        double o[3], d[3];
        int hit;
        double distance;
        int face;
        int cell[3];
    };
    // From y = 7 the downward ray meets the top at y = 4 after 3, and that point belongs to the
    // last cell, 1, as three nodes make two cells. "Past the box above" reaches x = 0 at z = 2.5,
    // over the top at 2. A start inside reports 0.001, not 0.
    const Case cases[] = {
        {"inside", {1.5, 2.5, 0.5}, {1, 0, 0}, 1, 0.001, -1, {1, 1, 0}},
        {"through the low-x face", {-2, 1, 1.5}, {1, 0, 0}, 1, 2.0, 0, {0, 0, 1}},
        {"through the high-y face", {2.5, 7, 0.5}, {0, -1, 0}, 1, 3.0, 3, {2, 1, 0}},
        {"through the low-z face", {0.5, 3.9, -1}, {0, 0, 1}, 1, 1.0, 4, {0, 1, 0}},
        {"a corner: the later axis", {-1, -1, -1}, {1, 1, 1}, 1, 1.0, 4, {0, 0, 0}},
        {"beside the box", {-1, 5, 1}, {1, 0, 0}, 0, 0, 0, {0, 0, 0}},
        {"pointing away", {-1, 1, 1}, {-1, 0, 0}, 0, 0, 0, {0, 0, 0}},
        {"past the box above", {-1, 1, 1.5}, {1, 0, 1}, 0, 0, 0, {0, 0, 0}},
        {"beside the box, moving away", {1, 5, 1}, {0.5, 0.5, 0}, 0, 0, 0, {0, 0, 0}},
        {"not a number", {NAN, 1, 1}, {1, 0, 0}, 0, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        RtRayContext ray;
        double distance = -5, point[3];
        int hit = -1;
        EXPECT_EQ(rtiHitVolumeGrid(&ray, &g.grid, identity, c.o, c.d, &distance, &hit, point), 0);
        EXPECT_EQ(hit, c.hit) << c.what;
        if (!c.hit || !hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-12) << c.what;
        EXPECT_EQ(ray.volumeEntryFace, c.face) << c.what;
        for (int a = 0; a < 3; ++a) EXPECT_EQ(ray.volumeCell[a], c.cell[a]) << c.what << " axis " << a;
    }
}

TEST_F(VolumeGrid, TransferAndOneSegment) {
    TestGrid g(2, 2, 2, 1, 1, 1, std::vector<double>(8, 0.5));
    // The doubled 0.5 makes a step: the opacity jumps there from 0.2 to 0.6. The colours run
    // black, red, green, blue, one triple per entry.
    g.transfer({0.0, 0.5, 0.5, 1.0}, {0.0, 0.2, 0.6, 1.0}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    double c[3], o;
    rtiTransferLookup(&g.grid, -1.0, c, &o);
    EXPECT_EQ(o, 0.0);
    rtiTransferLookup(&g.grid, 2.0, c, &o);
    EXPECT_EQ(o, 1.0);
    EXPECT_EQ(c[2], 1.0);
    rtiTransferLookup(&g.grid, 0.5, c, &o);  // bisection lands on the lower of equal values
    EXPECT_NEAR(o, 0.2, 1e-15);
    // 0.25 lies halfway between the first two entries, so the opacity is 0.1 and the red 0.5. 0.75
    // lies halfway between the last two and gives (0.6 + 1.0) / 2 = 0.8, with nothing from below
    // the step.
    rtiTransferLookup(&g.grid, 0.25, c, &o);
    EXPECT_NEAR(o, 0.1, 1e-15);
    EXPECT_NEAR(c[0], 0.5, 1e-15);
    rtiTransferLookup(&g.grid, 0.75, c, &o);
    EXPECT_NEAR(o, 0.8, 1e-15);

    // Opacity 1 everywhere, density 3: alpha = 2 L = length / 3.
    g.transfer({0.0, 1.0}, {1.0, 1.0}, {0.3, 0.3, 0.3, 0.3, 0.3, 0.3});
    rtSetVolumeMethod(0);
    rtSetVolumeDensity(3.0);
    const double p0[3] = {0, 0, 0}, p1[3] = {0.6, 0.8, 0};  // length 1
    RtVolumeGather gather;
    rtiIntegrateSegment(&g.grid, p0, 0.2, p1, 0.7, &gather);
    EXPECT_NEAR(gather.opacity, 1.0 / 3.0, 1e-15);
    // With the colour 0.3 at both ends and in the middle the bracket is 0.9, a sixth of it 0.15,
    // and 2 / 3 of that 0.1: the constant colour weighted by the opacity 1 / 3.
    EXPECT_NEAR(gather.color[0], ((0.3 + 0.3) * 0.5 + 0.3 + 0.3) * (1.0 / 6.0) * 2.0 / 3.0, 1e-15);
    // The clamp: the opacity never passes 1, the colour shrinks with it.
    rtSetVolumeDensity(0.1);
    // At density 0.1 a length of 1 would add an opacity of 10, but only 0.5 is left below 1. The
    // colour is weighted by that 0.5 and comes to 0.15.
    RtVolumeGather full;
    full.opacity = 0.5;
    rtiIntegrateSegment(&g.grid, p0, 0.2, p1, 0.2, &full);
    EXPECT_NEAR(full.opacity, 1.0, 1e-15);
    EXPECT_NEAR(full.color[0], 0.3 * 0.5, 1e-12);

    // Maximum value: the colour of the largest value, opacity untouched.
    g.transfer({0.0, 0.4, 1.0}, {0.5, 0.5, 0.5}, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    rtSetVolumeMethod(1);
    RtVolumeGather most;
    // The larger end, 0.7, lies halfway between the entries 0.4 and 1.0, so the colour is half
    // green and half blue; the end at 0.1 does not count.
    rtiIntegrateSegment(&g.grid, p0, 0.1, p1, 0.7, &most);
    EXPECT_EQ(most.opacity, 0.0);
    EXPECT_DOUBLE_EQ(most.largest, 0.7);
    EXPECT_NEAR(most.color[1], 0.5, 1e-12);
    EXPECT_NEAR(most.color[2], 0.5, 1e-12);
}

// Degenerate grids march without dividing by zero: one cell along an
// axis, constant values, one transfer entry, a flat axis.
TEST_F(VolumeGrid, DegenerateGridsGiveFiniteBytes) {
    struct Case {
        const char* what;
        int nx, ny, nz;
        double hz;
        int entries;
    };
    const Case cases[] = {
        {"one cell", 2, 2, 2, 1.0, 2},
        {"one cell along z, constant data", 5, 4, 2, 1.0, 2},
        {"a single transfer entry", 3, 3, 3, 1.0, 1},
        {"a flat z axis", 3, 3, 2, 0.0, 2},
    };
    for (const Case& c : cases) {
        const int count = c.nx * c.ny * c.nz;
        TestGrid g(c.nx, c.ny, c.nz, 1.0, 1.0, c.hz, std::vector<double>(static_cast<std::size_t>(count), 0.5));
        // The table values equal the data and each other, so the look-up has an interval of no
        // width to deal with.
        if (c.entries == 1)
            g.transfer({0.5}, {0.5}, {1, 1, 1});
        else
            g.transfer({0.5, 0.5}, {0.5, 0.5}, {1, 1, 1, 1, 1, 1});
        for (int method : {0, 1}) {
            rtSetVolumeMethod(method);
            rtSetVolumeDensity(1.0);
            RtRayContext ray;
            // Origin and direction follow hz, so in the flat grid the ray runs within the plane z
            // = 0 and still meets the box from the low-x side.
            const double o[3] = {-1.0, 0.3, 0.3 * c.hz}, d[3] = {1, 0.1, c.hz > 0 ? 0.05 : 0.0};
            double distance, entry[3];
            int hit = 0;
            rtiHitVolumeGrid(&ray, &g.grid, identity, o, d, &distance, &hit, entry);
            ASSERT_EQ(hit, 1) << c.what;
            RtSample sample;
            sample.distance = 50.0;  // a hit far behind: no background
            for (int a = 0; a < 3; ++a) sample.direction[a] = d[a];
            EXPECT_EQ(rtiMarchVolumeGrid(&ray, &sample, &g.grid, identity, entry), 0);
            // Only the cloud method gathers opacity. The transfer colours are white, so the red
            // byte has to be above 0 with either method.
            if (method == 0) {
                EXPECT_GT(sample.opacity, 0) << c.what;
            } else {
                EXPECT_EQ(sample.opacity, 0) << c.what;
            }
            EXPECT_GT(sample.volumeColor[0], 0) << c.what;
        }
    }
}

// A random 7 x 5 x 4 grid with uneven spacing and inactive cells, marched
// by both methods for rays from outside and inside, ending at a surface or
// not, against an independent march (volume_march.py): bytes within 1.
TEST_F(VolumeGrid, MarchAgreesWithAnIndependentMarch) {
    std::mt19937_64 rng(172);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int nx = 7, ny = 5, nz = 4;
    std::vector<double> axes[3];
    const int counts[3] = {nx, ny, nz};
    for (int a = 0; a < 3; ++a) {
        double at = 0.0;
        for (int i = 0; i < counts[a]; ++i) {
            axes[a].push_back(at);
            at += 0.5 + unit(rng);
        }
    }
    std::vector<double> values;
    for (int i = 0; i < nx * ny * nz; ++i) values.push_back(unit(rng));
    TestGrid g(nx, ny, nz, 1, 1, 1, values);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const int n = i + nx * (j + ny * k);
                g.points[static_cast<std::size_t>(n)] = {axes[0][i], axes[1][j], axes[2][k]};
                // A cell's state sits at its low corner node, so nodes on the high faces have none
                // to switch off. The && also keeps the generator from being drawn there: 6 x 4 x 3
                // = 72 draws in all.
                const bool cell = i < nx - 1 && j < ny - 1 && k < nz - 1;
                if (cell && unit(rng) < 0.2) g.states[static_cast<std::size_t>(n)] = 0;
            }
    const Mpoint3& hi = g.points.back();
    // The constructor worked the diagonal out for unit spacing. The low corner is still at the
    // origin, so the length of the last node's position is the new one.
    g.grid.diagonal = std::sqrt(hi.x * hi.x + hi.y * hi.y + hi.z * hi.z);
    std::vector<double> tv = {0.0, 0.2, 0.45, 0.7, 1.0}, to, tc;
    for (std::size_t i = 0; i < tv.size(); ++i) {
        to.push_back(unit(rng));
        for (int a = 0; a < 3; ++a) tc.push_back(unit(rng));
    }
    g.transfer(tv, to, tc);
    // The march blends in the camera's background, which the last picture
    // traced set up: the oracle is given that one, not today's window colour.
    const double* background = rtGetCamera().background;
    const double center[3] = {hi.x / 2, hi.y / 2, hi.z / 2};

    const zuvtest::ScratchDir folder;
    for (int method : {0, 1}) {
        rtSetVolumeMethod(method);
        rtSetVolumeDensity(0.7);
        std::ostringstream out;
        // Seventeen significant digits bring a double back exactly from text, so the oracle starts
        // from the same numbers.
        out.precision(17);
        out << nx << ' ' << ny << ' ' << nz << '\n';
        for (const auto& axis : axes) {
            for (double x : axis) out << x << ' ';
            out << '\n';
        }
        for (double v : g.values) out << v << ' ';
        out << '\n';
        for (int s : g.states) out << s << ' ';
        out << '\n' << tv.size() << '\n';
        for (std::size_t i = 0; i < tv.size(); ++i)
            out << tv[i] << ' ' << to[i] << ' ' << tc[3 * i] << ' ' << tc[3 * i + 1] << ' ' << tc[3 * i + 2] << '\n';
        out << method + 1 << ' ' << 0.7 << ' ' << background[0] << ' ' << background[1] << ' ' << background[2] << '\n';
        const int rays = 1000;
        out << rays << '\n';
        int entered = 0;
        for (int r = 0; r < rays; ++r) {
            double o[3], d[3];
            const bool inside = r % 2 == 1;
            double len = 0.0;
            for (int a = 0; a < 3; ++a) {
                d[a] = unit(rng) * 2 - 1;
                len += d[a] * d[a];
            }
            len = std::sqrt(len);
            for (double& x : d) x /= len;
            // Twenty of the rays run parallel to a pair of faces. The component is cleared after
            // normalising, so such a direction may be shorter than 1; both marches get it as it
            // is.
            if (r % 50 == 0) d[r % 3] = 0.0;
            const double hiA[3] = {hi.x, hi.y, hi.z};
            // Gaps of at most 1.5 keep the box within 9 x 6 x 4.5, half its diagonal below 5.9. A
            // start 12 behind the centre, shifted by up to half the box, is still more than 6 away
            // and so outside, given a d of length 1.
            for (int a = 0; a < 3; ++a)
                o[a] = inside ? unit(rng) * hiA[a] : center[a] - 12.0 * d[a] + (unit(rng) - 0.5) * hiA[a];
            RtRayContext ray;
            double distance = 0, entry[3];
            int hit = 0;
            rtiHitVolumeGrid(&ray, &g.grid, identity, o, d, &distance, &hit, entry);
            RtSample sample;
            for (int a = 0; a < 3; ++a) sample.direction[a] = d[a];
            // Odd rays start inside, and the last two of every four end at a surface, so each of
            // the four combinations gets 250 rays.
            const bool surface = r % 4 >= 2;
            if (surface) {
                sample.hitPrim = 0;
                sample.distance = distance + unit(rng) * 4.0;
                for (int a = 0; a < 3; ++a) sample.hitPoint[a] = o[a] + sample.distance * d[a];
            }
            if (hit) {
                ++entered;
                rtiMarchVolumeGrid(&ray, &sample, &g.grid, identity, entry);
            }
            for (double x : o) out << x << ' ';
            for (double x : d) out << x << ' ';
            out << (surface ? 1 : 0) << ' ' << sample.distance << ' ';
            for (double x : sample.hitPoint) out << x << ' ';
            out << hit << ' ' << int(sample.volumeColor[0]) << ' ' << int(sample.volumeColor[1]) << ' '
                << int(sample.volumeColor[2]) << ' ' << int(sample.opacity) << '\n';
        }
        // Rays that start inside make up only 500, so this also demands that over 200 from outside
        // meet the box; otherwise the comparison would say little.
        EXPECT_GT(entered, 700);
        const std::string path = folder.write("march.txt", out.str());
        const zuvtest::ToolRun oracle = zuvtest::runToolArgv(
            {zuvtest::kPython, std::string(ZUV_TEST_SOURCE_DIR) + "/volume_march.py", path}, "");
        ASSERT_EQ(oracle.status, 0) << oracle.errors;
        EXPECT_NE(oracle.output.find("rays 1000 differ 0"), std::string::npos) << "method " << method << "\n"
                                                                                << oracle.output.substr(0, 3000);
    }
}

}  // namespace
