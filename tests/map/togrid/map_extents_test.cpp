// The extents a new grid starts from, what the grid builders read of the
// map, and the refusals of Map -> 2D Mesh.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ui/grid/map/grid_map_source.h"
#include "data/map/attributes/feature_attributes.h"
#include "work/map/togrid/map_to_grid.h"
#include "ui/map/togrid/map_to_grid_ui.h"
#include "render/view/view.h"
#include "togrid_fixture.h"
#include "foundation/messages.h"

namespace {

using togridtest::record;
using togridtest::said;

// These tests read the program-wide view, mesh hooks and message presenter. Each is saved before
// it is replaced and put back afterwards, so that the order of the tests does not matter.
class MapExtents : public togridtest::ToGridTest {
protected:
    void SetUp() override {
        ToGridTest::SetUp();
        said.clear();
        previous_ = gnSetMessagePresenter(record);
        window_ = vwView.viewWindow;
        zMin_ = vwView.zMin, zMax_ = vwView.zMax;
        vwView.viewWindow = {0, 300, -60, 0};
        vwView.zMin = 5, vwView.zMax = 25;
        // A test that ran the program's start-up before this one leaves the
        // mesh generator connected; these tests start without it.
        meshHooks_ = feMeshHooks;
        feMeshHooks = MapMeshHooks{};
    }
    void TearDown() override {
        vwView.viewWindow = window_;
        vwView.zMin = zMin_, vwView.zMax = zMax_;
        fdGridMapSource = GridMapSource{};
        feMeshHooks = meshHooks_;
        gnSetMessagePresenter(previous_);
        ToGridTest::TearDown();
    }
    FeaturePoint* at(double x, double y, double z, char kind = 'p') {
        FeaturePoint* p = node(x, y, kind);
        p->z = z;
        return p;
    }
    ViewWindow window_{};
    double zMin_ = 0, zMax_ = 0;
    MapMeshHooks meshHooks_;
    GnMessagePresenter previous_ = nullptr;
};

TEST_F(MapExtents, ProposedGridExtents) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> points;
        std::array<double, 6> expected;  // x, y, z minimum, then maximum
    };
    // The view cuts a share of 0.1667 off each side: 300 wide gives 50.01 to 249.99. Its z range 5
    // to 25 is widened by a tenth, 2, to 3 and 27. With points, x and y grow by a twentieth of
    // their own width. The flat case has widths 100 and 40, so z grows by 140 / 20 = 7 about 4, to
    // -3 and 11; for one point that sum is 0.
    const Case cases[] = {
        {"an empty coverage: the middle two-thirds of the view", {}, {50.01, -49.998, 3, 249.99, -10.002, 27}},
        {"one point: no width, z widened by nothing", {{7, 8, 9}}, {7, 8, 9, 7, 8, 9}},
        {"a flat coverage: z by a twentieth of wx + wy", {{0, 0, 4}, {100, 40, 4}}, {-5, -2, -3, 105, 42, 11}},
        {"z by a tenth of its range", {{0, 0, 0}, {10, 10, 50}}, {-0.5, -0.5, -5, 10.5, 10.5, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Points left from the case before would widen the extents, so each case starts from fresh
        // coverages.
        feFreeAllCoverages();
        feInitCoverages();
        for (const auto& p : c.points) at(p[0], p[1], p[2]);
        double e[6];
        EXPECT_TRUE(feComputeGridExtentsFromMap(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5]));
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(e[k], c.expected[k], 1e-9) << k;
    }
}

TEST_F(MapExtents, TheGridBuildersReadTheMap) {
    feConnectMapToGrid();
    double lo[3], hi[3];
    EXPECT_FALSE(fdiActiveCoverageExtents(lo, hi));
    // Plain points and nodes with vertices, raw.
    at(1, 2, 3);
    FeatureArc* a = arc(node(-4, 5), node(6, 0), {{2, 9}});
    a->beginNode->z = -1;
    // Each kind of point sets some bound: the nodes give x -4 and 6 and the lowest y and z, the
    // vertex gives y 9, and the plain point gives z 3.
    ASSERT_TRUE(fdiActiveCoverageExtents(lo, hi));
    EXPECT_EQ(std::vector<double>(lo, lo + 3), (std::vector<double>{-4, 0, -1}));
    EXPECT_EQ(std::vector<double>(hi, hi + 3), (std::vector<double>{6, 9, 3}));

    // Refine points of the coverages of the type, the current one flagged.
    cov()->type = ct2DGrid;
    FeaturePoint* p = at(10, 20, 0);
    p->nodeData->atts.refine = new RefinePointAtts;
    p->nodeData->atts.refine->refineX = 1;
    p->nodeData->atts.refine->xBaseSize = 2.5;
    p->nodeData->atts.refine->xCellCentre = 0;
    const std::vector<GridMapCoverage> covs = fdGridMapSource.coveragesOfType(kCoverage2DGridRefine);
    ASSERT_EQ(covs.size(), 1u);
    EXPECT_TRUE(covs[0].active);
    // The coverage still holds the plain point and the arc from above; only the point with refine
    // attributes is listed.
    ASSERT_EQ(covs[0].points.size(), 1u);
    EXPECT_EQ(covs[0].points[0].x, 10);
    EXPECT_TRUE(covs[0].points[0].alongX.refine);
    EXPECT_EQ(covs[0].points[0].alongX.baseSize, 2.5);
    EXPECT_EQ(covs[0].points[0].alongX.placement, kPlaceCellBoundary);
    EXPECT_FALSE(covs[0].points[0].alongY.refine);
    EXPECT_TRUE(fdGridMapSource.coveragesOfType(kCoverage3DGridRefine).empty());
    // The test made these attributes itself, so it releases them and clears the pointer before the
    // map is torn down.
    delete p->nodeData->atts.refine;
    p->nodeData->atts.refine = nullptr;
}

// The checks come in a fixed order: coverage type, then polygons, then the mesh generator. Each
// call below gets one step further than the last, and each refusal leaves one message.
TEST_F(MapExtents, MapTo2DMeshRefusals) {
    const std::string notMesh =
        "The current coverage cannot be converted to a 2d mesh because the active coverage is not a 2d mesh coverage.";
    EXPECT_FALSE(feMapTo2DMesh());
    cov()->type = ct2DMesh;
    EXPECT_FALSE(feMapTo2DMesh());
    FeaturePoint* a = node(0, 0);
    FeatureArc* u = arc(a, a, {{0, 1}, {1, 1}, {1, 0}});
    ring(polygon(), {{u, 0}}, false);
    ring(cov()->polys.head, {{u, 1}}, true);
    // Without the mesh generator: a loud refusal, nothing pretended.
    EXPECT_FALSE(feMapTo2DMesh());
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0], std::make_pair(static_cast<int>(mkStop), notMesh));
    EXPECT_EQ(said[1].second, "There are no map polygons to convert.");
    EXPECT_NE(said[2].second.find("mesh generator"), std::string::npos);
    // With it: the dialog, then the conversion on OK.
    static int dialogs = 0, conversions = 0;
    // Static locals can be used by lambdas without a capture. They outlive the test, so they are
    // set again below in case it is repeated in one process.
    static bool ok = false;
    dialogs = conversions = 0;
    ok = false;
    feMeshHooks.myMapToMeshDialog = [] { return ++dialogs, ok; };
    feMeshHooks.myConvertMapToMesh = [] { return ++conversions, true; };
    EXPECT_FALSE(feMapTo2DMesh());
    ok = true;
    EXPECT_TRUE(feMapTo2DMesh());
    // The dialog was shown on both calls, but the cancelled one converted nothing.
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(conversions, 1);
}

}  // namespace
