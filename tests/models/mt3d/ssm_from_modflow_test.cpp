// Point sources/sinks made from the flow model's boundary conditions: which
// cells are candidates for each type, each cell once and never one that
// already has a point source/sink, and the append to every period.
#include <vector>

#include "data/models/modflow/cell_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/ssm_from_modflow.h"
#include "support/point_sources_check.h"
#include "transport_fixture.h"

namespace ssm_from_modflow_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

class FromModflow : public TransportTest {
protected:
    // A 3 x 2 x 2 grid (12 cells), flow values with IBOUND 1, three
    // periods, the source/sink package with the given choice.
    void model(int mobile, bool streams) {
        makeGrid(2);
        ASSERT_EQ(mfInitializeCellData(12), 1);
        for (int c = 0; c < 12; ++c) cellAt(c)->modelData->modflowValues->ibound = 1;
        addSpecies(mobile, 1);
        addPeriods(3);
        ASSERT_TRUE(mtInitializeSourceSink());
        mtSourceSink->streamFlag = streams ? 1 : 0;
    }
    static void river(int c) { mfStressPeriods->rivers = new RiverCell{mfStressPeriods->rivers, cellAt(c), 1, 1, 1, 7}; }
    static void well(int c) { mfStressPeriods->wells = new WellCell{mfStressPeriods->wells, cellAt(c), -1, 1, {}, {}}; }
    static void ghb(int c) {
        mfStressPeriods->generalHeads = new GeneralHeadCell{mfStressPeriods->generalHeads, cellAt(c), 1, 1, 7};
    }
    // A segment with reaches in the cells given, appended to period 1.
    static void segment(std::vector<int> cells) {
        auto* s = new StreamSegment;
        for (int c : cells) {
            StreamReach r;
            r.cell = cellAt(c);
            s->reaches.push_back(r);
        }
        StreamSegment** tail = &mfStressPeriods->streamSegments;
        while (*tail) tail = &(*tail)->next;
        *tail = s;
    }
    static std::vector<int> cellsOf(const std::vector<PointSourceSinkCandidate>& c) {
        std::vector<int> out;
        for (const auto& x : c) out.push_back(x.cell->id - 1);
        return out;
    }
    static std::vector<int> listCells(const StressPeriod* p) {
        std::vector<int> out;
        for (const PointSourceSinkCell* e = p->transportPoints; e; e = e->next) out.push_back(e->cell->id - 1);
        return out;
    }
};

}  // namespace

TEST_F(FromModflow, CandidatesOfEachTypeTakeEachFreeCellOnce) {
    model(2, false);
    cellAt(4)->modelData->modflowValues->ibound = -1;
    cellAt(1)->modelData->modflowValues->ibound = -2;
    river(5);
    river(3);
    river(5);  // two records in one cell
    well(7);
    well(9);
    ghb(2);
    segment({0, 6, 11});  // not looked at under the river choice
    ASSERT_TRUE(mtiAddPointSourceSinkCell(cellAt(9), kPointRiver));  // the well cell has a point already
    const struct {
        int type;
        std::vector<int> cells;  // in the flow model's order (lists are built head first)
    } cases[] = {
        {kPointConstantHead, {1, 4}},
        {kPointWell, {7}},
        {kPointRiver, {5, 3}},
        {kPointGeneralHead, {2}},
    };
    for (const auto& c : cases) {
        std::vector<PointSourceSinkCandidate> found;
        EXPECT_EQ(mtiNumberNonInitializedFromModflow(&found, c.type), static_cast<int>(c.cells.size())) << c.type;
        EXPECT_EQ(cellsOf(found), c.cells) << c.type;
        for (const auto& x : found) {
            EXPECT_EQ(x.type, c.type);
            EXPECT_EQ(x.concentrations, std::vector<double>(2, 0.0));
        }
    }
}

TEST_F(FromModflow, StreamChoiceWalksEveryReach) {
    model(0, true);
    segment({0, 6, 11});
    segment({6, 8});  // a reach in a cell already taken
    river(3);
    std::vector<PointSourceSinkCandidate> found;
    EXPECT_EQ(mtiNumberNonInitializedFromModflow(&found, kPointRiver), 4);
    EXPECT_EQ(cellsOf(found), (std::vector<int>{0, 6, 11, 8}));
    EXPECT_EQ(found[0].concentrations.size(), 1u) << "one concentration without mobile species";
    found.clear();
    EXPECT_EQ(mtiNumberNonInitializedFromModflow(&found, kPointConstantHead), 0) << "no negative IBOUND";
}

TEST_F(FromModflow, AppendingGrowsEveryPeriodAlikeAndASecondRunFindsNothing) {
    model(2, false);
    well(7);
    well(2);
    ASSERT_TRUE(mtiAddPointSourceSinkCell(cellAt(10), kPointConstantHead));
    mfStressPeriods->next->transportPoints->concentrations[1] = 4.5;
    std::vector<PointSourceSinkCandidate> found;
    ASSERT_EQ(mtiNumberNonInitializedFromModflow(&found, kPointWell), 2);
    ASSERT_TRUE(mtiInitializePointSourceSinkFromModflow(found));
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) {
        EXPECT_EQ(listCells(p), (std::vector<int>{10, 2, 7}));
        for (const PointSourceSinkCell* e = p->transportPoints->next; e; e = e->next) {
            EXPECT_EQ(e->type, kPointWell);
            EXPECT_EQ(e->concentrations[0], 0.0);
            EXPECT_EQ(e->concentrations[1], 0.0);
        }
    }
    EXPECT_EQ(mfStressPeriods->next->transportPoints->concentrations[1], 4.5);
    EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
    found.clear();
    EXPECT_EQ(mtiNumberNonInitializedFromModflow(&found, kPointWell), 0);
    EXPECT_TRUE(found.empty());
}
}  // namespace ssm_from_modflow_test
