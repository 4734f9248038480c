// The solid dialogs driven headless: the cube with its defaults, the
// cylinder's height check, Set Operations on two selected solids, TIN ->
// Solid and Fill Between through their dialogs, and Solid Display Options
// keeping the settings on Cancel; pictures of each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/material.h"
#include "data/geology/cross_section_options.h"
#include "ui/geology/sections/section_commands.h"
#include "data/geology/solid_options.h"
#include "data/geology/sections/xsection.h"
#include "platform/controls/controls.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "work/geology/solids/setops.h"
#include "work/geology/solids/setops_internal.h"
#include "data/geology/solids/solid.h"
#include "ui/geology/solids/solid_commands.h"
#include "foundation/trilist.h"
#include "ui/select/selection/selection_lists.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "support/own_materials.h"

namespace {

using Told = std::vector<std::pair<int, std::string>>;
// The presenter is a plain function pointer and cannot carry state, so the recorded messages live
// in one function-local static that every test shares. SetUp has to empty it, or a test would
// count the messages of the one before.
Told& told() {
    static Told said;
    return said;
}
// A null text is stored as an empty string, because building a std::string from a null pointer is
// undefined.
void record(int kind, const char* text) { told().emplace_back(kind, text ? text : ""); }

// Reroutes messages into told() and restores the global state the tests change. Most tests then
// follow one pattern: build an IdleScript of dialog steps, call the command inside runInToolkit,
// and check the solid list, the options and told() once it has returned.
class SolidDialogs : public testing::Test {
  protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        told().clear();
        previous = gnSetMessagePresenter(record);
        // Held in an optional so that TearDown decides when the materials go back: after the
        // solids and tins are deleted, not when the fixture object dies.
        materials_.emplace();
        // The dialogs write into the global solidOptions; the sphere test, for one, leaves its
        // division count there. The copy keeps that from reaching the next test.
        saved = solidOptions;
    }
    void TearDown() override {
        // The selection lists hold pointers to solids and tins, so they are emptied before those
        // objects are deleted.
        seClearAllSelections(0);
        soDeleteAllSolids();
        tnDeleteAllTins();
        materials_.reset();
        solidOptions = saved;
        // Goes last, so that anything said during the clean-up above is still recorded instead of
        // being shown.
        gnSetMessagePresenter(previous);
    }
    GnMessagePresenter previous = nullptr;
    SolidOptions saved;
};

// The tests take an empty return value to mean that no picture was written.
std::string picture(int n, const char* name) { return zuvtest::savePng(tkGetWindowHandle(n), name); }

TEST_F(SolidDialogs, CubeWithTheDefaultsIsCentredAtTheOrigin) {
    // 9 is neither of the two answers a command gives, so finding 0 afterwards proves that the
    // command wrote it.
    std::uint8_t cancelled = 9;
    std::string png;
    zuvtest::runInToolkit([&] {
        // The script has to exist before the command is called and lives only to the end of this
        // lambda: its steps run while spCreateCube is waiting for its dialog.
        zuvtest::IdleScript script({zuvtest::whenShown(36, [&] {
            png = picture(36, "solid-cube-dialog");
            zuvtest::clickItem(36, 1);
        })});
        spCreateCube(&cancelled);
    });
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(cancelled, 0);
    ASSERT_EQ(solidCount, 1);
    EXPECT_STREQ(solidList->name, "New Cube");
    // Bounds of -50 and 50 mean an edge of 100: six faces of 100 x 100 give 60000, and 100 cubed
    // gives 1e6.
    EXPECT_NEAR(solidList->surfaceArea, 60000, 1e-6);
    EXPECT_NEAR(solidList->volume, 1e6, 1e-6);
    EXPECT_NEAR(solidList->trilist->bmin[0], -50, 1e-12);
    EXPECT_NEAR(solidList->trilist->bmax[2], 50, 1e-12);
}

TEST_F(SolidDialogs, CylinderRefusesNoHeightAndSphereKeepsItsDivisions) {
    std::uint8_t cancelled = 9;
    std::string cylinderPng, spherePng;
    zuvtest::runInToolkit([&] {
        // Two steps wait for the same dialog. The first OK is refused because of the zero height,
        // which leaves dialog 37 to be answered again by the second step.
        zuvtest::IdleScript script({zuvtest::whenShown(37,
                                                       [&] {
                                                           cylinderPng = picture(37, "solid-cylinder-dialog");
                                                           zuvtest::typeInto(37, 21, "0");
                                                           zuvtest::clickItem(37, 1);
                                                       }),
                                    zuvtest::whenShown(37,
                                                       [&] {
                                                           zuvtest::typeInto(37, 19, "40");
                                                           zuvtest::typeInto(37, 21, "10");
                                                           zuvtest::clickItem(37, 1);
                                                       })});
        spCreateCylinder(&cancelled);
    });
    EXPECT_EQ(cancelled, 0);
    // Exactly one message also shows that the second OK, with 40 and 10 typed in, was accepted
    // without a warning.
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0], (std::pair<int, std::string>{mkWarning, "Solids with zero or negative height are not supported."}));
    ASSERT_EQ(solidCount, 1);
    // The typed 40 and 10 act as components of the axis, whose length is sqrt(1700), about 41.2.
    // With radius 50 a true cylinder would hold about 323,800; the factor 0.9 leaves room for a
    // side made of flat facets.
    EXPECT_GT(solidList->volume, 0.9 * M_PI * 50 * 50 * std::sqrt(40.0 * 40 + 10 * 10));

    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(42, [&] {
            spherePng = picture(42, "solid-sphere-dialog");
            // The arguments are the first and last item of the radio group and the one to choose.
            // Item 22 is the fourth of 19 to 22, and its offset from the first, 22 - 19 = 3, is
            // the value expected in numDivisionsSphere.
            zuvtest::chooseRadio(42, 19, 22, 22);
            zuvtest::clickItem(42, 1);
        })});
        spCreateSphere(&cancelled);
    });
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(solidOptions.numDivisionsSphere, 3);
    EXPECT_EQ(solidCount, 2);
    EXPECT_FALSE(cylinderPng.empty());
    EXPECT_FALSE(spherePng.empty());
}

// Makes a closed box from x0 to x1 that is 10 deep and 10 high, so a length of 10 gives a volume
// of 1000. The triangle list is handed to the solid and not freed here. Later calls put their
// solid in front of earlier ones in solidList.
Solid* boxSolid(const char* name, double x0, double x1) {
    Solid* s = soNewSolid();
    soSetSolidName(s, name);
    // The origin is an upper corner, at z = 10, and b lies straight below it. With x1 greater than
    // x0 the edges to a, b and c are right-handed (+x cross -z is +y); swapping two of them would
    // turn the box inside out.
    const double o[3] = {x0, 0, 10}, a[3] = {x1, 0, 10}, b[3] = {x0, 0, 0}, c[3] = {x0, 10, 10};
    // Origin corner, then the three corners next to it, as the cube does.
    soFinishSolid(s, spMakeCubeTriList(o, a, b, c));
    return s;
}

TEST_F(SolidDialogs, SetOperationsOnTwoSelectedSolids) {
    Solid* a = boxSolid("a", 0, 10);
    Solid* b = boxSolid("b", 5, 15);
    ASSERT_GT(a->volume, 0);
    // The order of selection decides the operands: a becomes operand 1, the one the ticked check
    // deletes, and b operand 2.
    seAppendToSelection(&seSelectedSolids, a);
    seAppendToSelection(&seSelectedSolids, b);
    std::uint8_t cancelled = 9;
    std::string png;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(41, [&] {
            png = picture(41, "solid-set-operations-dialog");
            zuvtest::chooseRadio(41, 14, 16, 14);
            // This flips the check instead of setting it, so the step relies on the dialog opening
            // with it off.
            zuvtest::toggleCheck(41, 11);
            zuvtest::clickItem(41, 1);
        })});
        soPerformSetOperations(&cancelled);
    });
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(cancelled, 0);
    // The union, named by the dialog; operand 1 deleted, operand 2 kept.
    ASSERT_EQ(solidCount, 2);
    EXPECT_STREQ(solidList->name, "New Solid");
    // Each box holds 1000 and they share x from 5 to 10, which is 5 x 10 x 10 = 500, so the union
    // is 1000 + 1000 - 500 = 1500.
    EXPECT_NEAR(solidList->volume, 1500, 1e-6);
    // The list was b, a. The union went in at the head and a was taken out, which leaves b right
    // behind it.
    EXPECT_EQ(solidList->next, b);
    // The selection is emptied completely, although b itself survives.
    EXPECT_EQ(seSelectedSolids.first, nullptr);
}

TEST_F(SolidDialogs, SetOperationsRefuseASolidThatIsNotClosedByName) {
    Solid* a = boxSolid("a", 0, 10);
    Solid* b = boxSolid("gappy", 5, 15);
    // Only the count changes, not the storage. The last triangle drops out, and the edges it
    // shared are left with a single neighbour.
    --b->trilist->ntris;  // a hole in its surface
    seAppendToSelection(&seSelectedSolids, a);
    seAppendToSelection(&seSelectedSolids, b);
    std::uint8_t cancelled = 9;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(41, [&] {
            zuvtest::toggleCheck(41, 11);
            zuvtest::clickItem(41, 1);
        })});
        soPerformSetOperations(&cancelled);
    });
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].first, mkStop);
    EXPECT_NE(told()[0].second.find("\"gappy\" is not closed"), std::string::npos) << told()[0].second;
    // Nothing made, nothing deleted, though "delete the first" was ticked.
    EXPECT_EQ(solidCount, 2);
    // Newest first, b before a is the order from before the command, so neither the list nor its
    // members were touched.
    EXPECT_EQ(solidList, b);
    EXPECT_EQ(solidList->next, a);
}

// The kernel fails inside the cut (a box and its copy turned by a
// thousandth of a degree: the cut cannot place a corner of one in the
// other's triangles). The command says so once, prints nothing, keeps
// both operands though "delete the first" was ticked, and the engine keeps
// the kernel's trouble as the cause.
TEST_F(SolidDialogs, AKernelFailureInsideTheCutIsOneMessage) {
    Solid* a = boxSolid("a", 0, 10);
    Solid* b = soNewSolid();
    soSetSolidName(b, "turned");
    // In radians this is about 1.75e-5, which moves a corner 10 units from the axis by only about
    // 0.00017: the faces nearly coincide without being equal.
    const double turn = 1e-3 * M_PI / 180.0;
    // Turns a point about the z axis through the origin. The box has an edge on that axis, so the
    // edge stays put and is shared exactly by both solids.
    auto turned = [&](double x, double y, double z, double out[3]) {
        out[0] = x * std::cos(turn) - y * std::sin(turn);
        out[1] = x * std::sin(turn) + y * std::cos(turn);
        out[2] = z;
    };
    double o[3], ax[3], bz[3], cy[3];
    // The same four corners boxSolid uses for "a", each passed through the turn.
    turned(0, 0, 10, o);
    turned(10, 0, 10, ax);
    turned(0, 0, 0, bz);
    turned(0, 10, 10, cy);
    soFinishSolid(b, spMakeCubeTriList(o, ax, bz, cy));
    // The turned box must count as closed. Otherwise the command would refuse it up front, as in
    // the test before, and the cut would never be reached.
    ASSERT_EQ(sgCheckClosedSolid(b->trilist), sgClosed);
    seAppendToSelection(&seSelectedSolids, a);
    seAppendToSelection(&seSelectedSolids, b);
    std::uint8_t cancelled = 9;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(41, [&] {
            zuvtest::chooseRadio(41, 14, 16, 14);
            zuvtest::toggleCheck(41, 11);
            zuvtest::clickItem(41, 1);
        })});
        soPerformSetOperations(&cancelled);
    });
    // Both captures are fetched before the other checks, because a failed check prints to stdout
    // and its text would be swallowed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A failed operation is not a cancelled one: the dialog was answered with OK, and the message
    // alone reports the failure.
    EXPECT_EQ(cancelled, 0);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].first, mkWarning);
    EXPECT_EQ(told()[0].second,
              "The set operation could not be completed. No solid was made and the operands were kept.");
    EXPECT_EQ(sgiLastNote(), "kernel: a point could not be placed in the triangles; not inserted");
    EXPECT_EQ(solidCount, 2);
    EXPECT_EQ(solidList, b);
    EXPECT_EQ(solidList->next, a);
}

TEST_F(SolidDialogs, FewerThanTwoSolidsOnlyWarns) {
    // One solid exists but none is selected; the command goes by the selection, not by solidCount.
    boxSolid("a", 0, 10);
    std::uint8_t cancelled = 0;
    // Called without a script because the command gives up before it opens a dialog. A dialog here
    // would have nobody to answer it.
    soPerformSetOperations(&cancelled);
    EXPECT_EQ(cancelled, 1);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].second, "You must select at least two solids first.");
}

TEST_F(SolidDialogs, DisplayOptionsCancelStoresNothing) {
    // Both values are set by hand so that the check after Cancel does not depend on the defaults;
    // choosing item 5 and pressing OK would turn this one to 0.
    solidOptions.useMaterialOpacity = 1;
    solidOptions.opacity = 0.5;
    std::uint8_t cancelled = 0;
    std::string png;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(247, [&] {
            png = picture(247, "solid-display-options-dialog");
            zuvtest::chooseRadio(247, 4, 5, 5);
            zuvtest::clickItem(247, 2);
        })});
        soDisplayOptionsDialog(&cancelled);
    });
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(solidOptions.useMaterialOpacity, 1);
    EXPECT_DOUBLE_EQ(solidOptions.opacity, 0.5);
    // The same choice again, this time with OK. It proves that the first run had a real change to
    // discard, so the unchanged values there were due to Cancel.
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(247, [&] {
            zuvtest::chooseRadio(247, 4, 5, 5);
            zuvtest::clickItem(247, 1);
        })});
        soDisplayOptionsDialog(&cancelled);
    });
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(solidOptions.useMaterialOpacity, 0);
}

// Makes a 3 x 3 grid of vertices 10 apart, covering 20 x 20 = 400 in plan, with z rising by slope
// along x. The heights lie in one plane, so the mean height is the one at x = 10 however the grid
// is triangulated: z0 = 40 with slope 0.1 gives 41.
Tin* planeTin(const char* name, double z0, double slope) {
    Tin* tin = tnNewTin();
    std::snprintf(tin->name, sizeof tin->name, "%s", name);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = 10 * i;
            v->y = 10 * j;
            v->z = z0 + slope * v->x;
        }
    tnTriangulate(&tin->vertices, &tin->triangles);
    return tin;
}

TEST_F(SolidDialogs, TinToSolidAndFillBetweenThroughTheirDialogs) {
    Tin* upper = planeTin("upper", 40, 0.1);
    Tin* lower = planeTin("lower", 10, 0.0);
    seAppendToSelection(&seSelectedTins, upper);
    std::uint8_t cancelled = 9;
    std::string png;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(43,
                                                       [&] {
                                                           png = picture(43, "solid-tin-to-solid-dialog");
                                                           // The upper tin runs from z = 40 to 42, so a base at
                                                           // 41 would pass through it and is refused. The next
                                                           // step answers the dialog again with 0, which is
                                                           // below all of it.
                                                           zuvtest::typeInto(43, 12, "41");
                                                           zuvtest::clickItem(43, 1);
                                                       }),
                                    zuvtest::whenShown(43, [&] {
                                        zuvtest::typeInto(43, 12, "0");
                                        zuvtest::clickItem(43, 1);
                                    })});
        spTinToSolid(&cancelled);
    });
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(cancelled, 0);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].second, "Base must be above or below the tin");
    ASSERT_EQ(solidCount, 1);
    EXPECT_STREQ(solidList->name, "upper.sld");
    // Plan area times mean height above the base at 0: 400 x 41 = 16400.
    EXPECT_NEAR(solidList->volume, 400 * 41, 1e-9);
    soDeleteAllSolids();
    upper->visible = 1;

    // Only lower is added, since upper is still selected from the first half; the fill works on
    // the two together.
    seAppendToSelection(&seSelectedTins, lower);
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(56, [&] {
            zuvtest::typeInto(56, 3, "between");
            zuvtest::clickItem(56, 1);
        })});
        spFillBetweenTins(&cancelled);
    });
    EXPECT_EQ(cancelled, 0);
    ASSERT_EQ(solidCount, 1);
    EXPECT_STREQ(solidList->name, "between");
    // The mean heights are 41 and 10, so the space between holds 400 x 31 = 12400.
    EXPECT_NEAR(solidList->volume, 400 * (41 - 10), 1e-6);
    EXPECT_EQ(seSelectedTins.first, nullptr);
}

}  // namespace

namespace {

TEST_F(SolidDialogs, SectionOptionsCancelKeepsAndOkSetsTheFlowTraceMode) {
    CrossSectionOptions& o = crossSectionOptions;
    // The fixture saves solidOptions but not these options, so the test takes its own copy and
    // writes it back at the end.
    const CrossSectionOptions before = o;
    o.flowTraceMode = 0;
    std::string png;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(191, [&] {
            png = picture(191, "cross-section-options-dialog");
            // Three controls are changed before Cancel so that there is something to discard; the
            // fields compared below must all keep their values.
            zuvtest::toggleCheck(191, 17);
            zuvtest::toggleCheck(191, 8);
            zuvtest::chooseRadio(191, 20, 21, 21);
            zuvtest::clickItem(191, 2);
        })});
        xsXSectionOptionsDialog();
    });
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(o.displayFringes, before.displayFringes);
    EXPECT_EQ(o.useMaterialOpacity, before.useMaterialOpacity);
    EXPECT_EQ(o.flowTraceMode, 0);
    // The check keeps its state between openings (an earlier run of this
    // test may have left it on): switch it on whatever it shows.
    // With the check on, its options button opens the Flow Trace Options.
    bool optionsEnabled = false, optionsShown = false;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(191,
                                                       [&] {
                                                           if (SendMessageA(zuvtest::dialogItem(191, 17), BM_GETCHECK, 0,
                                                                            0) != BST_CHECKED)
                                                               zuvtest::toggleCheck(191, 17);
                                                           zuvtest::toggleCheck(191, 10);
                                                       }),
                                    zuvtest::whenShown(191,
                                                       [&] {
                                                           // Read in a step after the one that ticks check 17,
                                                           // since the button's state depends on that check.
                                                           optionsEnabled = zuvtest::enabled(zuvtest::dialogItem(191, 18));
                                                           zuvtest::clickItem(191, 18);
                                                       }),
                                    zuvtest::whenShown(154,
                                                       [&] {
                                                           optionsShown = true;
                                                           // Item 2 leaves the inner dialog, and control
                                                           // returns to dialog 191, where the last step presses
                                                           // OK.
                                                           zuvtest::clickItem(154, 2);
                                                       }),
                                    zuvtest::whenShown(191, [&] { zuvtest::clickItem(191, 1); })});
        xsXSectionOptionsDialog();
        // Checked inside the lambda because the script dies with it. An unfinished script means
        // that one of the expected dialogs never appeared.
        EXPECT_TRUE(script.finished());
    });
    EXPECT_TRUE(optionsEnabled);
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(o.flowTraceMode, 1);
    // Item 10 was flipped, not set, so the expected value is the opposite of whatever was there at
    // the start.
    EXPECT_EQ(o.displayVectors, before.displayVectors ? 0 : 1);
    o = before;
}

TEST_F(SolidDialogs, DeletingSelectedSectionsKeepsTheOthers) {
    XSection* a = xsNewXSection();
    XSection* b = xsNewXSection();
    XSection* c = xsNewXSection();
    // Selecting the first and third leaves the survivor in the middle, so the deletion has to
    // relink the list at both of its ends.
    seAppendToSelection(&seSelectedXSections, a);
    seAppendToSelection(&seSelectedXSections, c);
    xsDeleteSelectedXSections();
    EXPECT_EQ(xsectionList, b);
    EXPECT_EQ(xsectionCount, 1);
    EXPECT_EQ(seSelectedXSections.first, nullptr);
    // TearDown does not delete sections, so the remaining one is removed here.
    xsDeleteAllXSections();
}

}  // namespace
