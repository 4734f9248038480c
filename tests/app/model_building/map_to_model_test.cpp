// Nothing the user gave is dropped without a word, in the real program: a
// specified-head arc drawn 0.13 m beside the grid of a published model is
// named in the one warning that ends Map -> MODFLOW, and a file refused by
// File > Open leaves no name for Save to offer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "model_building_steps.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_values.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"

namespace map_to_model_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using namespace modelbuilding;

constexpr int kMapToModel = 245, kSave = 21, kTinName = 75;

using MapToModel = zuvtest::ProgramRunTest;

// A specified-head arc along x = at, its nodes at 10 m, in layer 1 of the
// current coverage; the arc.
FeatureArc* headArc(double at, double y0, double y1) {
    Coverage* c = currentCoverage;
    FeaturePoint* ends[2] = {nullptr, nullptr};
    for (int e = 0; e < 2; ++e) {
        feNewFeaturePoint(c, &ends[e], 'n');
        ends[e]->x = at, ends[e]->y = e ? y1 : y0;
        EXPECT_TRUE(feCreateFpointAtts(&ends[e]->nodeData->atts, apSpecHead));
        ends[e]->nodeData->atts.specHead->head = 10.0;
    }
    FeatureArc* arc = nullptr;
    feNewFeatureArc(c, &arc);
    arc->beginNode = ends[0], arc->endNode = ends[1];
    feLinkArcToNodes(arc);
    EXPECT_TRUE(feCreateArcAtts(&arc->atts, apSpecHead));
    arc->atts.beginLayer = arc->atts.endLayer = 1;
    return arc;
}

TEST_F(MapToModel, AnArcBesideTheGridIsNamedInTheOneWarning) {
    ZUV_REQUIRE_TEST_DATA(kModflowProblem);
    const std::string model = copyModel(scratch_);
    int arcBeside = 0, warnings = 0, headsInside = 0;
    std::string told;
    const Steps steps =
        menu({"File", "Open..."}) +
        Steps{filestest::answerFileDialog(model), [] { return gd3DGrid.cells && modflowPresent; },
              step([] { gsSwitchModule(MODULE_MAP); }), step([&] {
                  currentCoverage->type = ctMfLocal;
                  std::snprintf(currentCoverage->name, sizeof currentCoverage->name, "%s", "river");
                  // The grid's west edge and its extent north.
                  const double west = gd3DGrid.originX, south = gd3DGrid.originY;
                  const double north = south + gd3DGrid.lengthY;
                  arcBeside = headArc(west - 0.13, south + 1.0, north - 1.0)->id;
                  headArc(west + 1.0, south + 1.0, north - 1.0);
              })} +
        menu({"Feature Objects", "Map -> MODFLOW"}) +
        Steps{zuvtest::whenShown(kMapToModel, [] { zuvtest::clickItem(kMapToModel, 1); })} +
        answerWarnings(&warnings, &told) + Steps{step([&] {
            int cells = 0, nodes = 0;
            gdGet3DGridCellAndNodeCounts(&cells, &nodes);
            for (int id = 1; id <= cells; ++id) {
                const GridCell* c = gd3DGrid.cells[id - 1];
                if (c && c->modelData && c->modelData->modflowValues && c->modelData->modflowValues->ibound < 0)
                    ++headsInside;
            }
            forgetProject();
        })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(warnings, 1);
    // The whole text within the box's three lines: what to do, and how far
    // beside the grid the arc lies.
    EXPECT_EQ(told, "Nothing was written for these feature objects: they touch no cell of the grid. Move them onto it "
                    "or into its layers, or enlarge the grid: coverage \"river\" arc " +
                        std::to_string(arcBeside) + " (0.13 off the grid).");
    EXPECT_GT(headsInside, 0) << "the arc inside fixes the heads of its cells";
}

// A TIN read, then a file that is not one refused: Save offers the name of
// the TIN in memory.
TEST_F(MapToModel, ARefusedFileLeavesNoNameForSave) {
    const std::string site = scratch_.write(
        "site.tin", "TIN\nBEGT\nTNAM site\nVERT 4\n0 0 0\n10 0 1\n10 10 2\n0 10 3\nTRI 2\n1 2 3\n1 3 4\nENDT\n");
    const std::string garbage = scratch_.write("garbage.tin", "TIN\nBEGT\nVERT 4\n0 0 0\nten 0 1\nENDT\n");
    int refusals = 0;
    std::string offered;
    const Steps steps = Steps{step([] { gsSwitchModule(MODULE_TIN); })} + menu({"File", "Open..."}) +
                        Steps{filestest::answerFileDialog(site), [] { return tnFirstTin != nullptr; }} +
                        menu({"File", "Open..."}) + Steps{filestest::answerFileDialog(garbage)} +
                        answerMessages("Warning", &refusals, nullptr) + menu({"File", "Save..."}) +
                        Steps{zuvtest::whenShown(kSave, [&] {
                            offered = zuvtest::text(zuvtest::dialogItem(kSave, kTinName));
                            zuvtest::clickItem(kSave, 2);
                        })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(refusals, 1) << "the refusal is told";
    EXPECT_EQ(offered, "site.tin");
}

}  // namespace
}  // namespace map_to_model_test
