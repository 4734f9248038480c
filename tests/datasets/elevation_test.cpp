/*
 * Builds elevation data sets from 2D meshes and from 2D and 3D grids, stores edited elevations
 * into the active time step and maps a step back onto the geometry. The mesh fixture hands its
 * loose nodes and elements to the library through the object hooks, while the grid fixture fills
 * the global grid headers. Values travel through scratch files, so the tests read them back with
 * stepValues instead of looking at memory. Lists and headers outlive a single test, which is why
 * the fixtures reset them and delete the data sets before the scratch folder is torn down. The
 * build functions return false on success, the store functions true.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "../foundation/recorder.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "scratch.h"

namespace {

// A 2D mesh of loose nodes and elements, reached through the object hooks.
class MeshElevations : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // The lists are static and still hold the previous test's pointers, whose nodes and
        // elements died with that fixture. They must be emptied before anything walks them.
        nodes_ = NodeList{};
        elements_ = ElementList{};
        fnInitFunctionList(&nodes_.scalarDataSets);
        fnInitFunctionList(&nodes_.vectorDataSets);
        // The lambdas capture nothing, so they can reach the lists only because those are static
        // members.
        fnObjectHooks.meshNodeList = [](int) { return &nodes_; };
        fnObjectHooks.meshElementList = [](int) { return &elements_; };
    }
    void TearDown() override {
        // Deleting the data sets also removes their scratch files, so it comes before the base
        // class's teardown.
        fnDeleteAllFunctions(&nodes_.scalarDataSets);
        fnDeleteAllFunctions(&nodes_.vectorDataSets);
        fnObjectHooks = FnObjectHooks{};
        ScratchTest::TearDown();
    }
    // Adds a node at the head of the list, so the list runs in reverse order of creation. The
    // unique_ptr keeps the node's address fixed while owned_ grows, which lets tests and elements
    // hold plain pointers to it.
    MeshNode* node(int id, double z) {
        auto n = std::make_unique<MeshNode>();
        *n = MeshNode{};
        n->id = id;
        n->z = z;
        n->next = nodes_.first;
        nodes_.first = n.get();
        ++nodes_.count;
        owned_.push_back(std::move(n));
        return nodes_.first;
    }
    void element(int id, std::vector<MeshNode*> corners) {
        auto e = std::make_unique<Element>();
        *e = Element{};
        e->id = id;
        e->nodeCount = static_cast<int>(corners.size());
        // The element only points at its corner array, so the array has to live as long as the
        // fixture. Growing cornerStore_ moves the inner vectors but keeps their buffers, so
        // earlier elements' pointers stay valid.
        cornerStore_.push_back(corners);
        e->nodes = cornerStore_.back().data();
        e->next = elements_.first;
        elements_.first = e.get();
        ++elements_.count;
        elementsOwned_.push_back(std::move(e));
    }
    static NodeList nodes_;
    static ElementList elements_;
    std::vector<std::unique_ptr<MeshNode>> owned_;
    std::vector<std::unique_ptr<Element>> elementsOwned_;
    std::vector<std::vector<MeshNode*>> cornerStore_;
};
NodeList MeshElevations::nodes_;
ElementList MeshElevations::elements_;

TEST_F(MeshElevations, ValuesGoByNodeIdAndARefreshKeepsTheDataSet) {
    MeshNode* a = node(1, 10.5);
    MeshNode* b = node(2, -3.0);
    MeshNode* c = node(5, 7.25);
    element(3, {a, b, c});
    ASSERT_FALSE(noBuildNodeElevationFunction(&nodes_, 6));
    // The highest ids are worked out by the build. They differ from the counts here: three nodes
    // reach id 5 and one element has id 3.
    EXPECT_EQ(nodes_.maxId, 5);
    EXPECT_EQ(elements_.maxId, 3);
    DataSet* d = nodes_.scalarDataSets.mapped;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "elevation");
    EXPECT_EQ(nodes_.scalarDataSets.active, d);
    EXPECT_EQ(d->activeTimeStep, d->timeSteps);
    // A node's value sits at index id - 1: ids 1, 2 and 5 fill slots 0, 1 and 4, and the unused
    // ids 3 and 4 leave 0 in theirs.
    EXPECT_EQ(stepValues(d, d->timeSteps, 5, 3), (std::vector<float>{10.5f, -3.0f, 0.0f, 0.0f, 7.25f}));
    EXPECT_EQ(d->timeSteps->min, -3.0);
    EXPECT_EQ(d->timeSteps->max, 10.5);
    // Building also copies the values to the nodes themselves.
    EXPECT_EQ(c->value, 7.25f);

    // A rebuild keeps the record, its name and its place, with a new file.
    const std::string oldFile = d->fileName;
    c->z = 8.0;
    ASSERT_FALSE(noBuildNodeElevationFunction(&nodes_, 6));
    EXPECT_EQ(nodes_.scalarDataSets.mapped, d);
    EXPECT_EQ(nodes_.scalarDataSets.count, 1);
    EXPECT_NE(d->fileName, oldFile);
    EXPECT_FALSE(std::filesystem::exists(oldFile));
    EXPECT_EQ(stepValues(d, d->timeSteps, 5, 3)[4], 8.0f);
}

TEST_F(MeshElevations, StoringChangesOnlyTheActiveStepAndMappingMovesTheNodes) {
    MeshNode* a = node(1, 0.0);
    MeshNode* b = node(2, 0.0);
    element(1, {a, b});
    DataSet* old = makeDataSet(&nodes_.scalarDataSets, "elevation",
                               {{0.0, {1, 2}, {}}, {1.0, {3, 4}, {}}, {2.0, {5, 6}, {}}}, 1, dok2DMesh);
    // No build runs in this test, so the highest ids that give the step's size are set by hand.
    nodes_.maxId = 2;
    elements_.maxId = 1;
    nodes_.scalarDataSets.mapped = old;
    nodes_.scalarDataSets.active = old;
    a->z = 100.0;
    b->z = 3.5;
    ASSERT_TRUE(noStoreMeshElevationsInFunction(&nodes_, 6));
    // The data set is fetched from the list again, since the test does not count on the old record
    // surviving the store.
    DataSet* d = nodes_.scalarDataSets.mapped;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(nodes_.scalarDataSets.first, d);
    EXPECT_EQ(nodes_.scalarDataSets.count, 1);
    EXPECT_EQ(nodes_.scalarDataSets.active, d);
    EXPECT_EQ(d->name, "elevation");
    EXPECT_EQ(stepTimes(d), (std::vector<double>{0.0, 1.0, 2.0}));
    const DataSetTimeStep* s0 = d->timeSteps;
    const DataSetTimeStep* s1 = s0->next;
    const DataSetTimeStep* s2 = s1->next;
    EXPECT_EQ(d->activeTimeStep, s1);
    EXPECT_EQ(stepValues(d, s0, 2, 1), (std::vector<float>{1, 2}));
    EXPECT_EQ(stepValues(d, s1, 2, 1), (std::vector<float>{100, 3.5f}));
    EXPECT_EQ(stepValues(d, s2, 2, 1), (std::vector<float>{5, 6}));
    EXPECT_EQ(s0->min, 1.0);
    EXPECT_EQ(s0->max, 2.0);
    // The step held 3 and 4 and now holds 100 and 3.5. The minimum stays at 3, although no value
    // equals it any more, and the maximum rises from 4 to 100.
    EXPECT_EQ(s1->min, 3.0);  // the range only widens
    EXPECT_EQ(s1->max, 100.0);
    EXPECT_EQ(d->max, 100.0);
    EXPECT_EQ(fileCount(), 1u);  // the old file went

    // Mapping the first step back sets z and the element's centroid, and
    // the 2D mesh's display lists are made anew.
    d->activeTimeStep = d->timeSteps;
    // The flag is raised first so that its fall to 0 can be put down to the mapping.
    bd2DMeshListsValid = 1;
    noMapFunctionToMeshElevations(d);
    EXPECT_EQ(a->z, 1.0);
    EXPECT_EQ(b->z, 2.0);
    // The centroid is the mean of the two corners, (1 + 2) / 2.
    EXPECT_DOUBLE_EQ(elements_.first->centroidZ, 1.5);
    EXPECT_EQ(bd2DMeshListsValid, 0);
}

TEST_F(MeshElevations, AFailedStorePutsTheOldDataSetBack) {
    node(1, 5.0);
    DataSet* other = makeDataSet(&nodes_.scalarDataSets, "other", {{0.0, {7}, {}}}, 0, dok2DMesh);
    // The data set to be stored sits between two others, so putting it back at the head or the
    // tail would show up in the links checked below.
    DataSet* old = makeDataSet(&nodes_.scalarDataSets, "elevation", {{0.0, {1}, {}}}, 0, dok2DMesh);
    DataSet* last = makeDataSet(&nodes_.scalarDataSets, "last", {{0.0, {2}, {}}}, 0, dok2DMesh);
    nodes_.maxId = 1;
    nodes_.scalarDataSets.mapped = old;
    nodes_.scalarDataSets.active = old;
    // The store needs the old file to carry over its steps, so removing it makes the store fail.
    std::remove(old->fileName.c_str());
    MessageRecorder recorder;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(noStoreMeshElevationsInFunction(&nodes_, 6));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(nodes_.scalarDataSets.first, other);
    EXPECT_EQ(other->next, old);
    EXPECT_EQ(old->next, last);
    EXPECT_EQ(nodes_.scalarDataSets.count, 3);
    EXPECT_EQ(nodes_.scalarDataSets.mapped, old);
    EXPECT_EQ(nodes_.scalarDataSets.active, old);
    // The two files belong to "other" and "last"; the file of "elevation" was removed above.
    EXPECT_EQ(fileCount(), 2u);  // nothing of the failed copy is left
}

// The grids: coordinates from the origin, cells of 1 x 1 x 10.
class GridElevations : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        gd3DGrid = GridHeader{};
        gd2DGrid = GridHeader{};
    }
    void TearDown() override {
        // The data sets go while the headers still hold their lists; resetting a header first
        // would lose the only way to reach them.
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
        fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        fnDeleteAllFunctions(&gd2DGrid.vectorDataSets);
        // The build allocates this array, unlike the coordinate arrays, which are members of the
        // fixture and must not be freed.
        std::free(gd2DGrid.nodeElevations);
        gd2DGrid = GridHeader{};
        gd3DGrid = GridHeader{};
        ScratchTest::TearDown();
    }
    // Type 1 puts values at the 2 x 3 x 4 = 24 cell centres, type 0 at the 3 x 4 x 5 = 60 nodes.
    // The z coordinates are relative to originZ.
    void make3D(int type) {
        gd3DGrid.type = type;
        gd3DGrid.codeI = 1;
        gd3DGrid.codeJ = 2;
        gd3DGrid.codeK = 3;
        gd3DGrid.countX = 2;
        gd3DGrid.countY = 3;
        gd3DGrid.countZ = 4;
        gd3DGrid.coordX = x_;
        gd3DGrid.coordY = y_;
        gd3DGrid.coordZ = z_;
        gd3DGrid.originZ = 100.0;
        gd3DGrid.lengthZ = 40.0;
    }
    // A node grid of 3 x 4 = 12 values over 6 cells, lying in a level plane. It has no z
    // coordinates, so its height comes from the plane alone.
    void make2D(double plane) {
        gd2DGrid.type = 0;
        gd2DGrid.codeI = 1;
        gd2DGrid.codeJ = 2;
        gd2DGrid.countX = 2;
        gd2DGrid.countY = 3;
        gd2DGrid.coordX = x_;
        gd2DGrid.coordY = y_;
        gd2DGrid.originZ = plane;
        gd2DGrid.defaultThirdCoordinate = plane;
    }
    // Each array lists cell boundaries, one more than there are cells in that direction.
    double x_[3] = {0, 1, 2};
    double y_[4] = {0, 1, 2, 3};
    double z_[5] = {0, 10, 20, 30, 40};
};

TEST_F(GridElevations, ThreeDGridValuesAreCellCentreOrNodeZ) {
    const struct {
        int type;
        int count;
        // For cells the ends are 100 + (0 + 10) / 2 = 105 and 100 + (30 + 40) / 2 = 135; for nodes
        // they are the bottom and top, 100 and 140.
        float first, last;
    } cases[] = {{1, 24, 105.0f, 135.0f}, {0, 60, 100.0f, 140.0f}};
    for (const auto& c : cases) {
        make3D(c.type);
        ASSERT_FALSE(noBuildGridNodeElevationFunction(&gd3DGrid, 10));
        DataSet* d = gd3DGrid.scalarDataSets.mapped;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->name, "elevation");
        EXPECT_EQ(gd3DGrid.scalarDataSets.active, d);
        const std::vector<float> v = stepValues(d, d->activeTimeStep, c.count, 24);
        ASSERT_EQ(v.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(v.front(), c.first);
        EXPECT_EQ(v.back(), c.last);
        // Layer by layer: ids run j fastest, then i, then k.
        const int perLayer = c.type == 1 ? 6 : 12;
        EXPECT_EQ(v[static_cast<std::size_t>(perLayer - 1)], c.first);
        EXPECT_EQ(v[static_cast<std::size_t>(perLayer)], c.first + 10.0f);
        // The range comes from the geometry.
        EXPECT_EQ(d->activeTimeStep->min, 100.0);
        // This holds for the cell-centred case too, where the values themselves only span 105 to
        // 135.
        EXPECT_EQ(d->activeTimeStep->max, 140.0);
        // Emptying the list here lets the second case build from nothing.
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
    }
}

TEST_F(GridElevations, TwoDGridDefaultDataSetHoldsThePlane) {
    make2D(12.5);
    ASSERT_FALSE(noBuildGridNodeElevationFunction(&gd2DGrid, 7));
    DataSet* d = gd2DGrid.scalarDataSets.mapped;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "default");
    EXPECT_EQ(stepValues(d, d->activeTimeStep, 12, 6), std::vector<float>(12, 12.5f));
    EXPECT_EQ(d->activeTimeStep->min, 12.5);
    EXPECT_EQ(d->activeTimeStep->max, 12.5);
    ASSERT_NE(gd2DGrid.nodeElevations, nullptr);
    // The data set holds absolute heights, while the grid's own array holds offsets from the
    // plane, so a flat grid has zeros here.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(gd2DGrid.nodeElevations[k], 0.0);
    EXPECT_EQ(gd2DGrid.hasDataSets, 1);
}

// A grid away from z = 0 stays where it is however often its elevations
// are stored and mapped back.
TEST_F(GridElevations, TwoDGridRoundTripKeepsItsPlace) {
    make2D(125.5);
    ASSERT_FALSE(noBuildGridNodeElevationFunction(&gd2DGrid, 7));
    // Repeating the trip exposes a plane that is added or subtracted once too often: 125.5 would
    // turn into 251.
    for (int round = 0; round < 3; ++round) {
        noMapFunctionToGridElevations(gd2DGrid.scalarDataSets.mapped);
        for (int k = 0; k < 12; ++k) ASSERT_EQ(gd2DGrid.nodeElevations[k], 0.0) << "round " << round;
        ASSERT_TRUE(noStoreGridElevationsInFunction());
        const DataSet* d = gd2DGrid.scalarDataSets.mapped;
        ASSERT_EQ(stepValues(d, d->activeTimeStep, 12, 6), std::vector<float>(12, 125.5f)) << "round " << round;
    }
    // An edited node is stored absolute and mapped back relative.
    gd2DGrid.nodeElevations[4] = 2.0;
    ASSERT_TRUE(noStoreGridElevationsInFunction());
    const DataSet* d = gd2DGrid.scalarDataSets.mapped;
    EXPECT_EQ(stepValues(d, d->activeTimeStep, 12, 6)[4], 127.5f);
    EXPECT_EQ(d->activeTimeStep->max, 127.5);
    // The edit is wiped so that only the mapping can bring the 2.0 back: 127.5 - 125.5.
    gd2DGrid.nodeElevations[4] = 0.0;
    gd2DGridZoneListsValid = 1;
    noMapFunctionToGridElevations(gd2DGrid.scalarDataSets.mapped);
    EXPECT_EQ(gd2DGrid.nodeElevations[4], 2.0);
    EXPECT_EQ(gd2DGridZoneListsValid, 0);  // the grid's display lists are made anew
}

TEST_F(GridElevations, MappingACellCentredGridSaysItCannot) {
    make2D(1.0);
    // Set after make2D, which makes the grid node-based.
    gd2DGrid.type = 1;
    ASSERT_FALSE(noBuildGridNodeElevationFunction(&gd2DGrid, 7));
    MessageRecorder recorder;
    testing::internal::CaptureStderr();
    noMapFunctionToGridElevations(gd2DGrid.scalarDataSets.mapped);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(recorder.silent());
    // The refused mapping must leave the node array untouched.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(gd2DGrid.nodeElevations[k], 0.0);
}

TEST_F(GridElevations, ThreeDGridStoreRewritesTheActiveStep) {
    make3D(1);
    ASSERT_FALSE(noBuildGridNodeElevationFunction(&gd3DGrid, 10));
    // The header points at this array, so the change reaches the grid directly. The top layer now
    // runs from 30 to 60, and its centre is 100 + 45 = 145.
    z_[4] = 60.0;  // the top layer grows
    ASSERT_TRUE(noStore3DGridElevationsInFunction());
    const DataSet* d = gd3DGrid.scalarDataSets.mapped;
    EXPECT_EQ(stepValues(d, d->activeTimeStep, 24, 24).back(), 145.0f);
    // The maximum follows the stored cell centre, not the top face at 160.
    EXPECT_EQ(d->max, 145.0);
}

}  // namespace
