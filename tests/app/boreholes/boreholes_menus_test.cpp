// Boreholes in the real program, driven by its menus: a Hogentogler file
// imported through File > Import and drawn, a borehole file opened, the
// display options cancelled without a trace, Delete All, and the picture of
// three holes with their samples, plots, water tables and names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_data.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "platform/resource/resource.h"
#include "render/view/view.h"
#include "render/scene/scene_extents.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

using zuvtest::answer;
using zuvtest::clickItem;
using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::whenShown;
using zuvtest::operator+;

// Pixels of the graphics window in the palette colour.
int pixelsOfColor(int entry) {
    // The call fills the three channels as fractions of 1, so they are scaled to bytes before they
    // can be compared with the pixels of the image.
    double r = 0, g = 0, b = 0;
    drGetPaletteColor(entry, &r, &g, &b);
    // Adding 0.5 before the cast, which cuts off the fraction, rounds to the nearest byte: a
    // channel of 0.5 gives 128. The three bytes are packed with red highest and blue lowest, the
    // layout the comparison below expects of a pixel.
    const std::uint32_t want = (static_cast<std::uint32_t>(r * 255 + 0.5) << 16) |
                               (static_cast<std::uint32_t>(g * 255 + 0.5) << 8) | static_cast<std::uint32_t>(b * 255 + 0.5);
    const platform::Surface s = zuvtest::image(tkGetWindowHandle(0));
    int n = 0;
    // The mask drops the top byte of each pixel, so the match is on colour alone. It is exact: a
    // pixel blended or shaded even one step away from the entry isn't counted.
    for (std::uint32_t p : s.pixels) n += (p & 0xFFFFFF) == want;
    return n;
}

// Gives the main loop an event by moving the mouse, then pumps until nothing is left to do. It
// goes before a reading of pixels, which could otherwise meet a window not yet redrawn after the
// last command.
Steps settle() {
    return Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })};
}

// Runs each test against the real program and puts back the global borehole state that the tests
// change, so that the next test doesn't inherit holes or display options.
class BoreholeMenus : public zuvtest::ProgramRunTest {
protected:
    // The holes and options are put back before the base class ends its own part of the test. This
    // also runs after a failed assertion, so tests may leave early without cleaning up.
    void TearDown() override {
        bhDeleteAllBoreholes();
        boreholeDisplay = saved_;
        zuvtest::ProgramRunTest::TearDown();
    }
    // Copied when the fixture is constructed, which is before the test body runs, so it holds the
    // options as they were before any change made by the test.
    BoreholeDisplayOptions saved_ = boreholeDisplay;
};

// Uses colour 12 as a marker: material 1 is given it, the window is counted before the import and
// again after, and the rise must come from the imported hole.
TEST_F(BoreholeMenus, AnImportedHoleIsDrawn) {
    const std::string path = scratch_.write("cpt.int", "\"header\"\n0 1 2\n4 5 6\n8 9 10\n");
    // Both counts start at -1, a value neither check accepts, so a step that never ran can't look
    // like a pass.
    int before = -1, after = -1;
    const Steps steps =
        Steps{step([] {
            gsSwitchModule(MODULE_BOREHOLE);
            std::uint8_t created = 0;
            // The call wants somewhere to report whether it had to create the material; the answer
            // makes no difference here, as the colour is set either way.
            mlGetMaterialById(1, &created)->color = 12;
        })} +
        settle() + Steps{step([&] { before = pixelsOfColor(12); })} + menu({"File", "Import..."}) +
        Steps{whenShown(44,
                        [] {
                            zuvtest::chooseRadio(44, 51, 66, 58);
                            clickItem(44, 1);
                        }),
              filestest::answerFileDialog(path), whenShown(186,
                                                           [] {
                                                               // The 500 typed here comes back below as the x of
                                                               // the hole's top point, which shows that the
                                                               // position is taken from this dialog and not from
                                                               // the file.
                                                               zuvtest::typeInto(186, 11, "500");
                                                               zuvtest::typeInto(186, 12, "400");
                                                               clickItem(186, 1);
                                                           }),
              [] { return boreholeList != nullptr; }} +
        menu({"View", "Frame Image"}) + settle() + Steps{step([&] { after = pixelsOfColor(12); })} +
        // Read before File > Exit, which takes the project with it.
        Steps{step([] {
            // Leaves just this step when it fails, which keeps the lines below from following a
            // null pointer. The name expected next is that of the file, cpt.int, without its
            // extension.
            ASSERT_NE(boreholeList, nullptr);
            EXPECT_STREQ(boreholeList->name, "cpt");
            EXPECT_EQ(boreholeList->topPoint.x, 500);
            EXPECT_EQ(boreholeDataSets.count, 3);
        })};
    ASSERT_TRUE(run(steps));
    // No pixel may have the marker colour before the import; without this the count afterwards
    // would say nothing about the hole.
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 50) << "the hole's column in its material's colour";
}

// Two holes that differ on purpose: the first has a water table, three contacts from 100 down to
// 70 and three samples, the second two contacts and no samples. The number after CONT and SAMPPTS
// is the number of lines that follow it, so both must change together. Each sample line has its
// value for the one data set, \"cone\", after the three coordinates.
const char* const kFile =
    "BHOLE\n"
    "DSETS 1 \"cone\"\n"
    "BEGH\nBNAM \"one\"\nID 5\nWTE 95\nCONT 3\n  0 0 100 1\n  0 0 90 2\n  0 0 70 3\n"
    "SAMPPTS 3\n0 0 99 1\n0 0 90 4\n0 0 75 2\nENDH\n"
    "BEGH\nBNAM \"two\"\nID 9\nCONT 2\n  60 30 98 2\n  60 30 72 1\nSAMPPTS 0\nENDH\n";

// File > Open of a borehole file; Display Opts cancelled leaves the scene
// as it was; Delete All empties the module.
TEST_F(BoreholeMenus, OpenedThenOptionsCancelledThenAllDeleted) {
    const std::string path = scratch_.write("two.bor", kFile);
    std::string picture;
    platform::Surface before, after;
    double minWidth = 0;
    // Gives the variable its type; the value compared at the end is read again once the file is
    // open. The same goes for the 0 in the width above.
    auto stratigraphy = boreholeDisplay.displayStratigraphy;
    bool emptied = false;
    const Steps steps =
        Steps{step([] { gsSwitchModule(MODULE_BOREHOLE); })} + menu({"File", "Open..."}) +
        Steps{filestest::answerFileDialog(path), [] { return boreholeList != nullptr; }} +
        menu({"View", "Frame Image"}) + settle() + Steps{step([&] {
            // Taken after the view is framed and the window has settled. Nothing between this
            // image and the later one may change the view, or the two would differ for a reason
            // that has nothing to do with Cancel.
            picture = zuvtest::savePng(tkGetWindowHandle(0), "boreholes-opened");
            before = zuvtest::image(tkGetWindowHandle(0));
            minWidth = boreholeDisplay.minWidth;
            // Opening a file may set the options (an earlier test's leftovers
            // give way to the file's): Cancel must keep what the dialog met.
            stratigraphy = boreholeDisplay.displayStratigraphy;
        })} +
        menu({"Display", "Display Opts..."}) +
        Steps{whenShown(34,
                        [] {
                            // Both a number and a check box are changed, so that Cancel has edits
                            // of each kind to throw away. The dialog is left through item 2 in a
                            // step of its own, and the next step waits until it is gone.
                            zuvtest::typeInto(34, 20, "0.01");
                            zuvtest::toggleCheck(34, 30);
                        }),
              whenShown(34, [] { clickItem(34, 2); }), [] { return !tkIsWindowShown(34); }} +
        menu({"View", "Refresh"}) + settle() + Steps{step([&] { after = zuvtest::image(tkGetWindowHandle(0)); })} +
        menu({"Edit", "Delete All"}) + Steps{answer("Inquiry"), [] { return boreholeList == nullptr; }} +
        Steps{step([&] { emptied = boreholeDataSets.first == nullptr && seSelectedBoreholes.first == nullptr; })};
    // Stops here if the steps didn't finish, since the images and values compared below are filled
    // in by them.
    ASSERT_TRUE(run(steps));
    EXPECT_FALSE(picture.empty());
    // Compared exactly, without a tolerance: after Cancel the number must be the very one read
    // before, not one that went through the dialog's text and back.
    EXPECT_EQ(boreholeDisplay.minWidth, minWidth);
    EXPECT_EQ(boreholeDisplay.displayStratigraphy, stratigraphy);
    // Equal sizes are required first, so that the next check is about content. That one compares
    // inside EXPECT_TRUE, which keeps a failure from printing the pixels of two whole windows.
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    EXPECT_TRUE(before.pixels == after.pixels) << "the scene is unchanged after Cancel";
    // Delete All must clear the data sets and the selection as well as the holes; a selection left
    // behind would point at contacts that no longer exist.
    EXPECT_TRUE(emptied);
}

// Three holes in an oblique view with their samples as points and plots,
// water tables and names: the picture of the borehole note.
TEST_F(BoreholeMenus, ThreeHolesWithEverythingShown) {
    std::string picture;
    const Steps steps =
        Steps{step([] {
            gsSwitchModule(MODULE_BOREHOLE);
            // The contacts are elevations from the top down, and the first must equal top: the
            // samples hang from top, while the hole's top point is taken from the first contact.
            struct Hole {
                const char* name;
                double x, y, top, water;
                std::vector<double> contacts;
            };
            const Hole holes[] = {{"BH-1", 0, 0, 100, 92, {100, 94, 85, 72, 60}},
                                  {"BH-2", 60, 20, 96, 90, {96, 91, 80, 70, 58}},
                                  {"BH-3", 120, -10, 102, 95, {102, 97, 88, 75, 62}}};
            // Shifts the sine of the sample values from hole to hole, so that the three plots
            // don't look alike.
            int k = 0;
            for (const Hole& h : holes) {
                Borehole* b = nullptr;
                bhNewBorehole(&boreholeList, &b);
                std::snprintf(b->name, sizeof b->name, "%s", h.name);
                b->hasWaterTable = 1;
                b->waterTableElevation = h.water;
                // The contacts are linked by hand in both directions. The first one, with no
                // predecessor, becomes the head of the hole's chain; each later one is hung on the
                // last.
                BoreholeContact* last = nullptr;
                for (std::size_t i = 0; i < h.contacts.size(); ++i) {
                    BoreholeContact* c = nullptr;
                    bhNewInterface(&c, b);
                    c->x = h.x;
                    c->y = h.y;
                    c->z = h.contacts[i];
                    std::uint8_t created = 0;
                    // Contact i gets material i + 1, so the five contacts use materials 1 to 5,
                    // the same ids that are given their colours further down.
                    c->material = mlGetMaterialById(static_cast<int>(i) + 1, &created);
                    c->prev = last;
                    (last ? last->next : b->contacts) = c;
                    last = c;
                }
                // The end points are stored apart from the contacts, so they are set here to agree
                // with the first and the last of them.
                b->topPoint = {h.x, h.y, h.contacts.front()};
                b->bottomPoint = {h.x, h.y, h.contacts.back()};
                // Indexed by column first and by sample second. One column of 20 values matches
                // the counts and the single name passed to the call below.
                BhColumns columns(1);
                for (int r = 0; r < 20; ++r) {
                    // Samples stand 2 apart, the last 38 below the top. In BH-1 they run from 100
                    // to 62, above its bottom at 60; in BH-2 the last falls exactly on the bottom,
                    // 58.
                    b->samplePoints.push_back({h.x, h.y, h.top - 2 * r});
                    // A wave on a slow rise: in the first hole, sample 0 gives 10 and sample 4
                    // about 10 + 8 + 2 = 20.
                    columns[0].push_back(10 + 8 * std::sin(0.4 * r + k) + r * 0.5);
                }
                // The count is kept beside the vector and isn't derived from it here, so it has to
                // match the 20 points pushed above.
                b->sampleCount = 20;
                bhCreateBoreholeDatasets(b, 1, 20, columns, {"cone resistance"});
                ++k;
            }
            // Comes after the loop and takes the head of the list, when all three holes have their
            // samples and data sets.
            bhFillCurrentSampleDataScalarArrays(boreholeList);
            // Gold sand, brown clay, grey-teal silt, yellow gravel.
            const int colors[] = {6, 8, 16, 5, 8};
            for (int id = 1; id <= 5; ++id) {
                std::uint8_t created = 0;
                Material* m = mlGetMaterialById(id, &created);
                // Ids start at 1 and the array at 0, so material 5 takes the last entry, the same
                // colour as material 2.
                m->color = colors[id - 1];
                m->pattern = 0;
            }
            // A reference to the global options, not a copy: the settings below act on the program
            // at once, and the fixture puts them back afterwards.
            BoreholeDisplayOptions& o = boreholeDisplay;
            o.minWidth = 4;
            o.maxWidth = 6;
            o.samplePoints.display = 1;
            o.samplePointsUseRamp = 1;
            o.samplePlotCurve.display = 1;
            o.samplePlotCurve.color = 1;
            o.samplePlotScale = 10;
            // The angles are set before the Oblique View command is chosen, so that they are in
            // place when it runs.
            vwView.lastObliqueTheta = 35;
            vwView.lastObliqueAlpha = 20;
            PlotFrame& plot = o.samplePlot;
            plot.leftAxis = plot.bottomAxis = plot.topAxis = plot.rightAxis = 1;
            plot.topTicks = plot.topNumbers = plot.rightTicks = plot.rightNumbers = 1;
            plot.leftNumbers = plot.bottomNumbers = 0;
            plot.frameStyle.color = 1;
            plot.numberStyle.color = 1;
            o.waterTable.display = 1;
            o.waterTable.color = 15;
            o.holeNames.display = 1;
            o.holeNames.color = 1;
        })} +
        menu({"View", "Oblique View"}) + menu({"View", "Frame Image"}) + settle() +
        Steps{step([&] { picture = zuvtest::savePng(tkGetWindowHandle(0), "boreholes"); })};
    ASSERT_TRUE(run(steps));
    // The test asks that a picture was written; how it looks isn't compared with anything.
    EXPECT_FALSE(picture.empty());
}

}  // namespace
