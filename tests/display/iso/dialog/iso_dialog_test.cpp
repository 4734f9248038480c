// The "Iso-surface Options" and "Iso-surface Volumes" dialogs driven
// headless through the real program: from the Data menus of the 3D mesh
// and the 3D grid and from their display option dialogs; and the grid's
// surfaces after its Grids menu activates or inactivates cells.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../../datasets/scratch.h"
#include "../iso_fixture.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "data/datasets/dataset.h"
#include "work/display/iso/iso.h"
#include "data/display/isosurface_data.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh_options.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "foundation/trilist.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

using namespace isotest;

namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

// Drives the dialogs through the running program as a list of steps: put a mesh or grid with data
// in place, open a dialog from the menu, type and click by item number, and close it. Steps run
// inside run(), so they copy what they see into locals of the test, which are compared afterwards,
// or check the globals isoSurfaceData and isoSurfaceOptions directly. The fixture owns the mesh
// and the grid and puts the global state back after each test.
constexpr int kOptions = 75;
constexpr int kVolumes = 220;

std::string shown(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }
std::vector<std::string> valueTexts() {
    std::vector<std::string> v;
    // Items 101 to 112 are the twelve value fields, in the order of isoSurfaceData.surfaces.
    for (int id = 101; id <= 112; ++id) v.push_back(shown(kOptions, id));
    return v;
}
std::vector<std::string> texts(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }
// Pads with empty texts to twelve, so a comparison also proves that the unused fields are blank.
std::vector<std::string> withEmpty(std::vector<std::string> v) {
    v.resize(12);
    return v;
}

// A condition for the step list that holds once window n is gone. It takes n by value because it
// is called after this function has returned.
std::function<bool()> closed(int n) {
    return [n] { return !tkIsWindowShown(n); };
}

class IsoDialog : public zuvtest::ProgramRunTest {
protected:
    // The display options are saved after the base has set up the program, and put back before the
    // base tears it down.
    void SetUp() override {
        ProgramRunTest::SetUp();
        savedMesh_ = mesh3DDisplay;
        savedGrid_ = grid3DDisplay;
    }
    void TearDown() override {
        // The data sets go while the mesh and the grid they were made for still exist.
        fnDeleteAllFunctions(&me3DMesh.nodes.scalarDataSets);
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
        mesh_.reset();
        grid_.reset();
        xsDeleteAllXSections();
        mesh3DDisplay = savedMesh_;
        grid3DDisplay = savedGrid_;
        isFreeIsoSurfaces();
        // Cancelling is later checked to leave the owner at ioNone, so no owner may carry over
        // from an earlier test.
        isoSurfaceData.owner = ioNone;
        isoSurfaceOptions = IsoSurfaceOptions{};
        ProgramRunTest::TearDown();
    }

    // The 3D mesh over [0, 2] x [0, 1] x [0, 3] with the value 10 z, active
    // and current: its values run from 0 to 30.
    std::function<bool()> meshWithData() {
        // Nothing is built until the step runs. The block has 2 x 1 x 3 elements in layers of
        // uneven height, and the mesh becomes the current module so that the menus are its own.
        return step([this] {
            mesh_ = std::make_unique<MeshBlock>(lines(0, 2, 2), lines(0, 1, 1), std::vector<double>{0, 0.75, 1.875, 3},
                                                Kind::hexahedra);
            // The program builds the new mesh's elevations first, as it
            // does after any change of nodes.
            maRefreshStaleElevationFunctions();
            mesh_->values([](double, double, double z) { return 10 * z; });
            std::vector<float> values(std::size_t(me3DMesh.nodes.maxId));
            // Data set values are placed by node id, counted from 1, whatever the order of the
            // node list.
            for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) values[std::size_t(n->id - 1)] = n->value;
            me3DMesh.nodes.scalarDataSets.active =
                makeDataSet(&me3DMesh.nodes.scalarDataSets, "head", {{0.0, values, {}}}, 0, dok3DMesh);
            mesh3DDisplay.displayIsosurfaces = 1;
            gsSwitchModule(MODULE_3DMESH);
        });
    }
    std::function<bool()> gridWithData() {
        return step([this] {
            grid_ = std::make_unique<BuiltGrid>(true, 1, 2, 3, lines(0, 2, 2), lines(0, 1, 1),
                                                std::vector<double>{0, 0.75, 1.875, 3}, 0, 0, 0, 0.0, 0);
            maRefreshStaleElevationFunctions();
            gridValues([](double, double, double z) { return 10 * z; });
            std::vector<float> values;
            // Three by two by four nodes, one more than the cells along each axis.
            for (int id = 1; id <= 3 * 2 * 4; ++id) values.push_back(gd3DGrid.nodes[id - 1]->value);
            gd3DGrid.scalarDataSets.active = makeDataSet(&gd3DGrid.scalarDataSets, "concentration", {{2.5, values, {}}}, 0, dok3DGrid);
            grid3DDisplay.displayIsosurfaces = 1;
            gsSwitchModule(MODULE_3DGRID);
        });
    }

    // Created inside a step but needed by the later ones, so the fixture holds them until
    // TearDown.
    std::unique_ptr<MeshBlock> mesh_;
    std::unique_ptr<BuiltGrid> grid_;

private:
    Mesh3DDisplayOptions savedMesh_;
    Grid3DDisplayOptions savedGrid_;
};

// Follows the value list through its edits: 10, 20 become 5, 20, then 1, 5, and the first is
// finally set to 1.00001. Each edit is read back in the step after the one that typed it.
TEST_F(IsoDialog, ValuesAreSpreadSortedReadToTheFifthDecimalAndBuiltOnOk) {
    std::vector<std::string> info, defaults, afterFive, afterOne, afterSixth, afterFifth;
    double sixth = 0.0, fifth = 0.0;
    bool angleGreyed = false, angleLive = false;
    const Steps steps =
        Steps{meshWithData()} + menu({"Data", "Iso-surface Opts..."}) +
        Steps{zuvtest::whenShown(kOptions,
                                 [&] {
                                     info = {shown(kOptions, 24), shown(kOptions, 25), shown(kOptions, 27),
                                             shown(kOptions, 28)};
                                     // Item 214, the feature angle, is live only while the check
                                     // box 213 is on.
                                     angleGreyed = !zuvtest::enabled(zuvtest::dialogItem(kOptions, 214));
                                     // Asks for two values; item 8 then spreads them evenly inside
                                     // the range 0 to 30, at 10 and 20, without using the ends.
                                     zuvtest::typeInto(kOptions, 9, "2");
                                 }),
              step([&] { zuvtest::clickItem(kOptions, 8); }),
              step([&] {
                  defaults = valueTexts();
                  zuvtest::typeInto(kOptions, 101, "5");
              }),
              step([&] {
                  afterFive = valueTexts();
                  // Typed into the second field, in place of 20, so the list is out of order until
                  // it is sorted to 1, 5.
                  zuvtest::typeInto(kOptions, 102, "1");
              }),
              step([&] {
                  afterOne = valueTexts();
                  // Rounds to 1.00000 at the fifth decimal, so the stored value must stay exactly
                  // 1.
                  zuvtest::typeInto(kOptions, 101, "1.0000004");
              }),
              step([&] {
                  afterSixth = valueTexts();
                  // Read while the dialog is still open: typing already changes the record, and OK
                  // only has to build.
                  sixth = isoSurfaceData.surfaces[0]->value;
                  zuvtest::typeInto(kOptions, 101, "1.00001");
              }),
              step([&] {
                  afterFifth = valueTexts();
                  fifth = isoSurfaceData.surfaces[0]->value;
                  zuvtest::toggleCheck(kOptions, 213);
              }),
              step([&] {
                  angleLive = zuvtest::enabled(zuvtest::dialogItem(kOptions, 214));
                  // Items from 200 on are the check boxes of the caps, counted from cap 0; this
                  // one is cap 1.
                  zuvtest::toggleCheck(kOptions, 201);
              }),
              step([&] {
                  // The picture has to be taken before OK closes the window.
                  EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(kOptions), "iso-options-dialog").empty());
                  zuvtest::clickItem(kOptions, 1);
              }),
              closed(kOptions),
              step([&] {
                  EXPECT_EQ(isoSurfaceData.owner, ioMesh);
                  const TriList* one = isoSurfaceData.surfaces[0]->list;
                  const TriList* five = isoSurfaceData.surfaces[1]->list;
                  // Inside a step a failed assertion leaves just that step, not the test, but it
                  // does keep the lines below from using a null list.
                  ASSERT_NE(one, nullptr);
                  ASSERT_NE(five, nullptr);
                  // The value is 10 z, so 1.00001 lies at z = 0.100001 and 5 at z = 0.5.
                  EXPECT_NEAR(one->verts[0].z, 0.100001, 1e-9);
                  EXPECT_NEAR(five->verts[0].z, 0.5, 1e-9);
                  // Cap 1, between the two values, along the block's sides.
                  ASSERT_NE(isoSurfaceData.caps[1]->list, nullptr);
                  // The block is 2 x 1 in plan with a perimeter of 6. The band touches neither the
                  // bottom nor the top, so the cap is a belt of about 2.4 around the sides.
                  EXPECT_NEAR(area(isoSurfaceData.caps[1]->list), 6.0 * (0.5 - 0.100001), 1e-6);
                  EXPECT_EQ(isoSurfaceOptions.interiorEdgeRemoval, 1);
              })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(info, texts({"Function: head", "Time step: 0.00000", "Minimum: 0.00000E+00", "Maximum: 30.00000"}));
    EXPECT_TRUE(angleGreyed);
    EXPECT_TRUE(angleLive);
    EXPECT_EQ(defaults, withEmpty({"10.00000", "20.00000"}));
    EXPECT_EQ(afterFive, withEmpty({"5.00000", "20.00000"}));
    EXPECT_EQ(afterOne, withEmpty({"1.00000", "5.00000"}));
    EXPECT_EQ(sixth, 1.0);  // a sixth-decimal difference is none
    EXPECT_EQ(afterSixth[1], "5.00000");
    EXPECT_EQ(fifth, 1.00001);
    EXPECT_EQ(afterFifth, withEmpty({"1.00001", "5.00000"}));
}

TEST_F(IsoDialog, CancelPutsEverythingBackAndBuildsNothing) {
    std::vector<std::string> before;
    const Steps steps =
        Steps{meshWithData(), step([] {
                  // Set before the dialog opens, so that cancelling has to bring back these values
                  // rather than the defaults.
                  isoSurfaceData.surfaces[0]->value = 7.0;
                  isoSurfaceData.caps[4]->shown = 1;
              })} +
        menu({"Data", "Iso-surface Opts..."}) +
        Steps{zuvtest::whenShown(kOptions,
                                 [&] {
                                     before = valueTexts();
                                     zuvtest::typeInto(kOptions, 102, "3");
                                 }),
              step([&] {
                  // Touches a cap that was on and two options, so that check boxes as well as
                  // typed values have to be put back.
                  zuvtest::toggleCheck(kOptions, 204);
                  zuvtest::toggleCheck(kOptions, 216);
                  zuvtest::toggleCheck(kOptions, 30);
              }),
              step([&] { zuvtest::clickItem(kOptions, 2); }), closed(kOptions),
              step([&] {
                  EXPECT_EQ(isoSurfaceData.surfaces[0]->value, 7.0);
                  EXPECT_EQ(isoSurfaceData.surfaces[1]->value, kIsoUnset);
                  EXPECT_EQ(isoSurfaceData.caps[4]->shown, 1);
                  EXPECT_EQ(isoSurfaceOptions.visibleRegionOnly, 1);
                  EXPECT_EQ(isoSurfaceOptions.defineAsCrossSection, 0);
                  // The value 7 lies within the data, yet no surface is made of it: building
                  // belongs to OK alone.
                  EXPECT_EQ(isoSurfaceData.surfaces[0]->list, nullptr);
                  EXPECT_EQ(isoSurfaceData.owner, ioNone);
              })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(before, withEmpty({"7.00000"}));
}

TEST_F(IsoDialog, DefineAsCrossSectionLeavesOneSectionOfOneLayer) {
    const Steps steps =
        Steps{meshWithData()} + menu({"Data", "Iso-surface Opts..."}) +
        Steps{zuvtest::whenShown(kOptions, [&] { zuvtest::typeInto(kOptions, 9, "2"); }),
              step([&] { zuvtest::clickItem(kOptions, 8); }),
              step([&] {
                  // Cap 0 reaches from the lowest values up to value 0, which is 10 after the
                  // spread, or z = 1.
                  zuvtest::toggleCheck(kOptions, 200);
                  zuvtest::toggleCheck(kOptions, 30);
              }),
              step([&] { zuvtest::clickItem(kOptions, 1); }), closed(kOptions),
              step([&] {
                  // Both surfaces and the cap must end up in a single section, with their
                  // triangles joined in one layer.
                  ASSERT_EQ(xsectionCount, 1);
                  const XSection* s = xsectionList;
                  EXPECT_EQ(s->kind, 1);
                  EXPECT_EQ(s->fromIsoSurfaces, 1);
                  ASSERT_NE(s->layers, nullptr);
                  EXPECT_EQ(s->layers->next, nullptr);
                  const TriList* l = s->layers->trilist;
                  ASSERT_NE(l, nullptr);
                  // Two levels of 2 x 1, and the bottom with the sides up to z = 1.
                  EXPECT_NEAR(area(l), 2.0 + 2.0 + (2.0 + 6.0 * 1.0), 1e-9);
                  EXPECT_EQ(s->layers->material->id, 1);
                  // The section's data came with it; the records are empty.
                  ASSERT_NE(l->vertScalars, nullptr);
                  // The triangles now belong to the section, so the records must neither hold a
                  // list nor keep a value that would build it again.
                  for (const IsoSurfaceValue* v : isoSurfaceData.surfaces) {
                      EXPECT_EQ(v->value, kIsoUnset);
                      EXPECT_EQ(v->list, nullptr);
                  }
                  for (const IsoCapRange* c : isoSurfaceData.caps) EXPECT_EQ(c->shown, 0);
              })};
    EXPECT_TRUE(run(steps));
}

// One iso value: two bands and their sum; the running display ends at the
// total; the second opening takes the cached volumes.
TEST_F(IsoDialog, VolumesOfTwoBandsInBothDisplaysOnBothObjects) {
    struct Case {
        const char* name;
        bool grid;
    };
    // Runs the same script on the mesh and on the grid, which have the same shape and values and
    // so must show the same numbers.
    for (const Case& c : {Case{"mesh", false}, Case{"grid", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> steps1, running, again;
        std::string total, note;
        bool radioLive = false;
        const Steps steps =
            Steps{c.grid ? gridWithData() : meshWithData(),
                  step([] { isoSurfaceData.surfaces[0]->value = 12.5; })} +
            menu({"Data", "Iso-surface Opts..."}) +
            Steps{zuvtest::whenShown(kOptions, [&] { zuvtest::toggleCheck(kOptions, 201); }),
                  step([&] { zuvtest::clickItem(kOptions, 1); }), closed(kOptions)} +
            menu({"Data", "Iso-surface Volumes..."}) +
            Steps{zuvtest::whenShown(kVolumes,
                                     [&] {
                                         // Items from 51 on show the values and those from 70 on
                                         // the volumes. One value divides the object into two
                                         // bands, so there is one more volume than there are
                                         // values.
                                         steps1 = {shown(kVolumes, 51), shown(kVolumes, 52), shown(kVolumes, 70),
                                                   shown(kVolumes, 71), shown(kVolumes, 72)};
                                         total = shown(kVolumes, 10);
                                         // The note appears only when part of the object is
                                         // hidden; here everything is visible.
                                         note = zuvtest::visible(zuvtest::dialogItem(kVolumes, 101)) ? "shown" : "hidden";
                                         radioLive = zuvtest::enabled(zuvtest::dialogItem(kVolumes, 32));
                                         // Changes from separate volumes to the running sum: 2.5
                                         // and 3.5 become 2.5 and 6.
                                         zuvtest::chooseRadio(kVolumes, 31, 32, 32);
                                     }),
                  step([&] {
                      running = {shown(kVolumes, 70), shown(kVolumes, 71)};
                      EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(kVolumes), "iso-volumes-dialog").empty());
                      zuvtest::clickItem(kVolumes, 1);
                  }),
                  closed(kVolumes), step([] { EXPECT_EQ(isoSurfaceData.volumesCurrent, 1); })} +
            menu({"Data", "Iso-surface Volumes..."}) +
            Steps{zuvtest::whenShown(kVolumes,
                                     [&] {
                                         // Read before any click, so it shows what the dialog
                                         // itself remembered from the first opening.
                                         again = {shown(kVolumes, 70), shown(kVolumes, 71)};
                                         // Returns to separate volumes, the display that the first
                                         // reading of a pass expects.
                                         zuvtest::chooseRadio(kVolumes, 31, 32, 31);
                                         zuvtest::clickItem(kVolumes, 1);
                                     }),
                  closed(kVolumes)};
        EXPECT_TRUE(run(steps));
        // z = 1.25 splits the block of 2 x 1 x 3 into 2.5 and 3.5.
        EXPECT_EQ(steps1, texts({"12.5", "", "2.5", "3.5", ""}));
        EXPECT_EQ(total, "6");
        EXPECT_EQ(note, "hidden");
        EXPECT_TRUE(radioLive);
        EXPECT_EQ(running, texts({"2.5", "6"}));
        EXPECT_EQ(again, running);  // the mode is kept, the volumes cached
        // Starts the next case on a fresh program. SetUp also runs after the last case, because
        // the framework calls TearDown once more by itself.
        TearDown();
        SetUp();
    }
}

TEST_F(IsoDialog, WithoutSurfacesTheVolumeIsTheObjectsOwn) {
    std::string total, note;
    bool radioGreyed = false;
    // Item 32 was live with a surface; with no iso value set the choice between the two displays
    // is greyed.
    const Steps steps =
        Steps{meshWithData(), step([] { me3DMesh.elements.first->visible = 0; })} +
        menu({"Data", "Iso-surface Volumes..."}) +
        Steps{zuvtest::whenShown(kVolumes,
                                 [&] {
                                     // The block holds 2 x 1 x 3 = 6. The hidden element is 1 x 1
                                     // in plan and reaches from 1.875 to 3, which takes 1.125 away
                                     // and leaves 4.875.
                                     total = shown(kVolumes, 10);
                                     note = zuvtest::visible(zuvtest::dialogItem(kVolumes, 101)) ? "shown" : "hidden";
                                     radioGreyed = !zuvtest::enabled(zuvtest::dialogItem(kVolumes, 31));
                                     zuvtest::clickItem(kVolumes, 1);
                                 }),
              closed(kVolumes)};
    EXPECT_TRUE(run(steps));
    // The newest element, the top one of the second column, is hidden.
    EXPECT_EQ(total, "4.875");
    EXPECT_EQ(note, "shown");
    EXPECT_TRUE(radioGreyed);
}

TEST_F(IsoDialog, TheDisplayOptionDialogsOpenTheOptions) {
    // The options open on top of the display dialog, 50 for the mesh and 106 for the grid, and are
    // cancelled first; their parent is then still open and is cancelled in turn. The grid step
    // changes the module in between, so the same menu entry leads to the other dialog.
    std::string meshTitle, gridTitle;
    const Steps steps =
        Steps{meshWithData()} + menu({"Display", "Display Opts..."}) +
        Steps{zuvtest::whenShown(50, [&] { zuvtest::clickItem(50, 5); }),
              zuvtest::whenShown(kOptions,
                                 [&] {
                                     meshTitle = zuvtest::text(tkGetWindowHandle(kOptions));
                                     zuvtest::clickItem(kOptions, 2);
                                 }),
              closed(kOptions), step([] { zuvtest::clickItem(50, 2); }), closed(50), gridWithData()} +
        menu({"Display", "Display Opts..."}) +
        Steps{zuvtest::whenShown(106, [&] { zuvtest::clickItem(106, 6); }),
              zuvtest::whenShown(kOptions,
                                 [&] {
                                     gridTitle = zuvtest::text(tkGetWindowHandle(kOptions));
                                     zuvtest::clickItem(kOptions, 2);
                                 }),
              closed(kOptions), step([] { zuvtest::clickItem(106, 2); }), closed(106)};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(meshTitle, "Iso-surface Options");
    EXPECT_EQ(gridTitle, "Iso-surface Options");
}

// The options, values and caps are saved with the defaults and read back
// at the next start.
TEST_F(IsoDialog, TheIsoSectionSurvivesSaveDefaultsAndARestart) {
    const Steps first =
        Steps{meshWithData()} + menu({"Data", "Iso-surface Opts..."}) +
        Steps{zuvtest::whenShown(kOptions, [&] { zuvtest::typeInto(kOptions, 101, "4.25"); }),
              step([&] {
                  zuvtest::toggleCheck(kOptions, 203);
                  // Comes before the angle is typed, since the angle field is greyed until this
                  // box is checked.
                  zuvtest::toggleCheck(kOptions, 213);
                  zuvtest::typeInto(kOptions, 214, "12.5");
              }),
              step([&] { zuvtest::clickItem(kOptions, 1); }), closed(kOptions)} +
        menu({"File", "Save Defaults"});
    EXPECT_TRUE(run(first));
    // Clears the values and options held in memory, so whatever the second run finds must have
    // come from the saved file.
    forgetProject();
    isFreeIsoSurfaces();
    isoSurfaceOptions = IsoSurfaceOptions{};
    std::ifstream in(dir_ + "/zuv/ZUV.INI");
    std::stringstream saved;
    saved << in.rdbuf();
    // The file counts surfaces from 0, like the array.
    EXPECT_NE(saved.str().find("Isosurface 0 Value=4.25"), std::string::npos);
    double value = 0.0, angle = 0.0;
    BYTE cap = 0, removal = 0;
    // The program reads its defaults while starting, so the first step of the new run already sees
    // them.
    EXPECT_TRUE(run(Steps{step([&] {
        value = isoSurfaceData.surfaces[0]->value;
        cap = isoSurfaceData.caps[3]->shown;
        removal = isoSurfaceOptions.interiorEdgeRemoval;
        angle = isoSurfaceOptions.featureAngle;
    })}));
    // Exact comparison holds because 4.25 and 12.5 have exact binary forms and come back from text
    // unchanged.
    EXPECT_EQ(value, 4.25);
    EXPECT_EQ(cap, 1);
    EXPECT_EQ(removal, 1);
    EXPECT_EQ(angle, 12.5);
}

// Inactivate Selected and Activate Selected of the 3D grid's Grids menu:
// the surface at 15 (z = 1.5, across the middle layer) is taken again over
// the cells active afterwards, and the volumes are to be summed again. The
// node at x = 2, z = 1.875 belongs to the last column's cells of the
// middle and the top layer.
TEST_F(IsoDialog, GridActivationRebuildsTheSurfaces) {
    std::vector<double> areas;
    std::vector<BYTE> volumesCurrent;
    // One node, or every node.
    const auto select = [](bool all) {
        return step([all] {
            int ni = 0, nj = 0, nk = 0;
            // The dimensions count cells, hence one more node along each axis: 3 * 2 * 4 = 24 ids.
            gdGet3DGridDimensions(&ni, &nj, &nk);
            for (int id = 1; id <= (ni + 1) * (nj + 1) * (nk + 1); ++id) {
                double p[3];
                gdGet3DGridNodeXYZ(p, id);
                // Comparing with == works because 2, 0 and 1.875 are exact in binary and are the
                // very numbers the grid was made from.
                if (all || (p[0] == 2.0 && p[1] == 0.0 && p[2] == 1.875)) gd3DGrid.nodes[id - 1]->selected = 1;
            }
            tkRequestRedraw(0);
        });
    };
    // One step used three times: after the first build, after inactivating and after activating
    // again.
    const auto measure = step([&] {
        areas.push_back(area(isoSurfaceData.surfaces[0]->list));
        volumesCurrent.push_back(isoSurfaceData.volumesCurrent);
    });
    const Steps steps = Steps{gridWithData(), step([] {
                                  // Built directly, without the dialog. The volumes are then
                                  // marked as current by hand, so that the menu command can be
                                  // seen to clear the mark.
                                  setValues({15.0});
                                  isoSurfaceData.surfaces[0]->rebuild = 1;
                                  isCreateGridIsoSurfaces();
                                  isoSurfaceData.volumesCurrent = 1;
                              }),
                              measure, select(false)} +
                        menu({"Grids", "Inactivate Selected"}) + Steps{measure, select(true)} +
                        menu({"Grids", "Activate Selected"}) + Steps{measure};
    ASSERT_TRUE(run(steps));
    // Guards the indexing below, should a step have been left out.
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_NEAR(areas[0], 2.0, 1e-9);
    // The selected node touches the middle and top cells at the x = 2 end. With them gone, the
    // level at z = 1.5 crosses one middle cell instead of two, 1 x 1 instead of 2 x 1.
    EXPECT_NEAR(areas[1], 1.0, 1e-9) << "the inactive column has no surface";
    EXPECT_NEAR(areas[2], 2.0, 1e-9);
    // The mark stays at 0 after activating too, as nothing sums the volumes in between.
    EXPECT_EQ(volumesCurrent, (std::vector<BYTE>{1, 0, 0}));
}

}  // namespace
