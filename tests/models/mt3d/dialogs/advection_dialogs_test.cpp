// The advection package dialogs: the particle controls each scheme and
// placement offers, the plane arrows, the tracking dialog's linked weighting
// factor, Cancel against the remembered defaults, and a benchmark input
// through Import and Export.
#include <gtest/gtest.h>

#include "../../../files/file_dialog_step.h"
#include "ui/models/mt3d/dialogs/advection_dialogs.h"
#include "work/models/mt3d/files/adv_dsp_files.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"
#include "support/test_data.h"

namespace {

using mtdialogtest::enabledItem;
using zuvtest::clickItem;
using zuvtest::whenShown;

// Each test drives the dialogs with a list of steps that run while the dialog call is still open,
// then checks the global mtAdvection package and what the controls showed. Dialog 172 opens the
// other two through its buttons 3 and 4, so a step for 173 or 174 has to follow the click that
// opens it. The steps write into locals captured by reference, which are compared after the run
// returns. mtAdvection and mtDefaults outlive a single run, so a second run in the same test
// starts from what the first one left.
constexpr int kAdv = 172, kTrack = 173, kPart = 174;
const std::string kP10 = zuvtest::testData("mt3d-data/P10/");

// The text is compared as the dialog formats it, so an expected value needs the right number of
// decimals, such as "1.000" for a weighting factor of 1.
std::string shown(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }
bool checked(int n, int id) { return SendMessageA(zuvtest::dialogItem(n, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The particle controls a user acts on, and those of them enabled.
constexpr int kParticleControls[] = {3, 7, 10, 13, 14, 15, 16, 19, 22, 26, 28, 29, 35, 36, 37, 38, 39, 40, 41, 42, 44, 47};
// The ids come out in the order of the table above, which ascends, so an expected list has to
// ascend too.
std::vector<int> enabledParticleControls() {
    std::vector<int> out;
    for (int id : kParticleControls)
        if (enabledItem(kPart, id)) out.push_back(id);
    return out;
}

class AdvectionDialogTest : public mtdialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        model(0, 2, 2, 2);
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use mtAdvection without a null check.
        ASSERT_TRUE(mtInitializeAdvection());
    }
    // Returns the messages logged during the run; an empty list means that nothing was reported or
    // asked.
    std::vector<std::string> run(std::vector<std::function<bool()>> steps) {
        return mtdialogtest::runLogged(mtAdvectionPackageDialog, std::move(steps));
    }
    // The Particles dialog opened from dialog 172, `act` run in it, then
    // both dialogs closed with `particlesButton` and OK.
    void inParticles(std::function<void()> act, int particlesButton = 1) {
        // `act` has a step of its own and must leave dialog 174 open, because the next step still
        // clicks a button in it.
        run({whenShown(kAdv, [] { clickItem(kAdv, 4); }), whenShown(kPart, act),
             whenShown(kPart, [particlesButton] { clickItem(kPart, particlesButton); }),
             whenShown(kAdv, [] { clickItem(kAdv, 1); })});
    }
};

TEST_F(AdvectionDialogTest, TheSchemeAndThePlacementsDecideTheParticleControls) {
    // Scheme 3 with both placements fixed (1, 1) enables all 22 controls. A random initial
    // placement takes away 15, 16, 39 and 40, the NPLANE field and its arrows among them; a random
    // sink placement takes away 37, 38, 41 and 42. Scheme 1 has no sink controls at all, scheme 2
    // has only those and button 3, and scheme 0 leaves button 3 alone.
    const struct {
        int scheme, placement, sinkPlacement;
        std::vector<int> on;
    } cases[] = {
        {0, 1, 1, {3}},
        {1, 0, 1, {3, 7, 10, 13, 14, 19, 22, 26, 28, 29}},
        {2, 1, 0, {3, 35, 36, 47}},
        {3, 1, 1, {3, 7, 10, 13, 14, 15, 16, 19, 22, 26, 28, 29, 35, 36, 37, 38, 39, 40, 41, 42, 44, 47}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        mtFreeAdvection();
        ASSERT_TRUE(mtInitializeAdvection());
        // The reference is taken after the package is made anew, since the one of the previous
        // case has been freed.
        AdvectionPackage& a = *mtAdvection;
        a.mixelm = c.scheme, a.initialPlacement = c.placement, a.sinkPlacement = c.sinkPlacement;
        // With a count of 1 the down arrows 40 and 42 would be disabled, which would hide the
        // effect of scheme and placement; 2 keeps them available.
        a.nplane = a.nlsink = 2;
        std::vector<int> on;
        inParticles([&] { on = enabledParticleControls(); }, 2);
        EXPECT_EQ(on, c.on);
    }
}

TEST_F(AdvectionDialogTest, PlacementButtonsAndPlaneArrowsKeepTheCountsInRange) {
    AdvectionPackage& a = *mtAdvection;
    a.mixelm = 3, a.initialPlacement = 0, a.sinkPlacement = 1;
    a.nplane = 1, a.nlsink = 1, a.srmult = 1.0;
    std::vector<bool> states;
    std::string nplane, nlsink, srmult;
    // A change and the reading of its effect are in separate steps, so the controls are looked at
    // after the dialog has dealt with the change.
    std::vector<std::string> texts =
        run({whenShown(kAdv, [] { clickItem(kAdv, 4); }),
             whenShown(kPart,
                       [&] {
                           states.push_back(enabledItem(kPart, 16));   // random placement
                           states.push_back(enabledItem(kPart, 42));   // NLSINK at 1
                           zuvtest::chooseRadio(kPart, 13, 14, 14);
                       }),
             whenShown(kPart,
                       [&] {
                           states.push_back(enabledItem(kPart, 16));  // fixed now
                           states.push_back(enabledItem(kPart, 40));  // NPLANE at 1
                           // Arrow 39 takes NPLANE from 1 to 2, which enables the down arrow 40;
                           // the click on 40 in the next step brings it back to 1 and disables 40
                           // again.
                           clickItem(kPart, 39);
                       }),
             whenShown(kPart,
                       [&] {
                           nplane = shown(kPart, 16);
                           states.push_back(enabledItem(kPart, 40));
                           clickItem(kPart, 40);
                       }),
             whenShown(kPart,
                       [&] {
                           states.push_back(enabledItem(kPart, 40));
                           // The arrow stops at 1, yet a typed 0 is accepted for NPLANE. The 0
                           // typed for NLSINK and the 0.5 for SRMULT below are refused and set
                           // back to 1.
                           zuvtest::typeInto(kPart, 16, "0");
                       }),
             whenShown(kPart, [] { zuvtest::typeInto(kPart, 37, "0"); }),
             whenShown(kPart, [] { zuvtest::typeInto(kPart, 29, "0.5"); }),
             whenShown(kPart,
                       [&] {
                           nlsink = shown(kPart, 37);
                           srmult = shown(kPart, 29);
                           clickItem(kPart, 1);
                       }),
             whenShown(kAdv, [] { clickItem(kAdv, 1); })});
    // In order: 16 and 42 at the start, 16 and 40 after the switch to fixed, 40 with two planes,
    // 40 back at one plane.
    EXPECT_EQ(states, (std::vector<bool>{false, false, true, false, true, false}));
    EXPECT_EQ(nplane, "2");
    EXPECT_EQ(nlsink, "1") << "NLSINK never goes below 1";
    EXPECT_EQ(srmult, "1.00") << "SRMULT never goes below 1";
    EXPECT_EQ(a.nplane, 0) << "no planes is a count the fixed pattern accepts";
    EXPECT_EQ(a.nlsink, 1);
    EXPECT_EQ(a.initialPlacement, 1);
    EXPECT_DOUBLE_EQ(a.srmult, 1.0);
    EXPECT_EQ(texts.size(), 2u) << "the two refused entries are reported";
    EXPECT_EQ(a.isDefault, 0);
}

TEST_F(AdvectionDialogTest, ChoosingMocOffersTrackingAtOnceAndTheBarSetsTheWeightingFactor) {
    mtAdvection->mixelm = 0;
    // Both start at the opposite of the expected value, so a step that did not run cannot pass
    // unnoticed.
    bool before = true, after = false;
    std::string wd;
    std::string label;
    run({whenShown(kAdv,
                   [&] {
                       before = enabledItem(kAdv, 3);
                       // The radio group runs from 8 to 11 and the stored scheme counts from its
                       // first button, so 9 gives mixelm 1.
                       zuvtest::chooseRadio(kAdv, 8, 11, 9);
                   }),
         whenShown(kAdv,
                   [&] {
                       after = enabledItem(kAdv, 3);
                       clickItem(kAdv, 3);
                   }),
         whenShown(kTrack, [] { zuvtest::chooseRadio(kTrack, 5, 7, 6); }),
         whenShown(kTrack, [] { tkDialogScroll(tkGetWindowHandle(kTrack), SB_BOTTOM, zuvtest::dialogItem(kTrack, 9)); }),
         whenShown(kTrack,
                   [&] {
                       wd = shown(kTrack, 10);
                       clickItem(kTrack, 1);
                   }),
         whenShown(kAdv,
                   [&] {
                       // Read after the tracking dialog was accepted: button 2 then says Close,
                       // since leaving dialog 172 no longer undoes everything.
                       label = shown(kAdv, 2);
                       clickItem(kAdv, 1);
                   })});
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_EQ(wd, "1.000");
    EXPECT_EQ(label, "Close");
    EXPECT_EQ(mtAdvection->mixelm, 1);
    EXPECT_EQ(mtAdvection->trackingOption, 1);
    EXPECT_DOUBLE_EQ(mtAdvection->wd, 1.0);
}

TEST_F(AdvectionDialogTest, CancelRestoresOnlyTheSchemeAndNewTakesTheRememberedValues) {
    mtAdvection->mixelm = 1;
    run({whenShown(kAdv, [] { zuvtest::chooseRadio(kAdv, 8, 11, 11); }),
         whenShown(kAdv, [] { clickItem(kAdv, 4); }),
         whenShown(kPart, [] { zuvtest::typeInto(kPart, 7, "1234"); }),
         whenShown(kPart, [] { clickItem(kPart, 1); }),
         whenShown(kAdv, [] { clickItem(kAdv, 2); })});
    EXPECT_EQ(mtAdvection->mixelm, 1);
    EXPECT_EQ(mtAdvection->mxpart, 1234) << "what the Particles dialog accepted stays";
    EXPECT_EQ(mtDefaults.solutionScheme, 1) << "the defaults take the restored scheme";
    EXPECT_EQ(mtDefaults.numTotalParticles, 1234);

    // The package is the user's now: New asks, and the new one starts from
    // the remembered values, not the start-up ones.
    std::string scheme;
    // The Cancel above left a package that is no longer a default one, so New has to ask before
    // replacing it.
    std::vector<std::string> texts = run({whenShown(kAdv, [] { clickItem(kAdv, 13); }),
                                          whenShown(kAdv, [] { clickItem(kAdv, 1); })});
    EXPECT_EQ(texts, std::vector<std::string>{"This will delete current advection data"});
    // Marked as default again, the package can be replaced without a question.
    mtAdvection->isDefault = 1;
    // Set in the defaults alone, so an npmin of 7 afterwards shows that New read mtDefaults.
    mtDefaults.minParticles = 7;
    texts = run({whenShown(kAdv, [] { clickItem(kAdv, 13); }),
                 whenShown(kAdv,
                           [&] {
                               scheme = checked(kAdv, 9) ? "MOC" : "other";
                               clickItem(kAdv, 2);
                           })});
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(scheme, "MOC");
    EXPECT_EQ(mtAdvection->mxpart, 1234);
    EXPECT_EQ(mtAdvection->npmin, 7);
}

TEST_F(AdvectionDialogTest, TheBenchmarkInputThroughImportAndExport) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    // The fixture's model, periods and grid go first, because the basic import brings its own grid
    // and the advection file has to match that one.
    mtDeleteModel();
    mfDeleteAllSP(3);
    dropGrid();
    std::vector<std::string> texts = mtdialogtest::importBasic(kP10 + "p10.btn");
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(texts.empty()) << texts.front();
    zuvtest::ScratchDir scratch;
    const std::string out = scratch.file("p10.adv");
    bool hmoc = false, third = false;
    std::string wd, srmult, dchmoc;
    std::vector<int> on;
    texts = run({whenShown(kAdv, [] { clickItem(kAdv, 14); }), filestest::answerFileDialog(kP10 + "p10.adv"),
                 whenShown(kAdv,
                           [&] {
                               hmoc = checked(kAdv, 11);
                               clickItem(kAdv, 3);
                           }),
                 whenShown(kTrack,
                           [&] {
                               third = checked(kTrack, 7);
                               wd = shown(kTrack, 10);
                               // Both inner dialogs are left with Cancel, so the export below
                               // writes the values as they were imported.
                               clickItem(kTrack, 2);
                           }),
                 whenShown(kAdv, [] { clickItem(kAdv, 4); }),
                 whenShown(kPart,
                           [&] {
                               on = enabledParticleControls();
                               srmult = shown(kPart, 29);
                               dchmoc = shown(kPart, 44);
                               clickItem(kPart, 2);
                           }),
                 whenShown(kAdv, [] { clickItem(kAdv, 1); })});
    EXPECT_TRUE(texts.empty()) << texts.front();
    EXPECT_TRUE(hmoc);
    EXPECT_TRUE(third);
    EXPECT_EQ(wd, "0.500");
    EXPECT_EQ(srmult, "1.00");
    EXPECT_EQ(dchmoc, "0.0100");
    // The 22 controls of scheme 3 less the four for fixed initial placement and the four for fixed
    // sink placement leave these 14.
    EXPECT_EQ(on, (std::vector<int>{3, 7, 10, 13, 14, 19, 22, 26, 28, 29, 35, 36, 44, 47}))
        << "both placements random";
    ASSERT_NE(mtAdvection, nullptr);
    EXPECT_EQ(mtAdvection->isDefault, 0);
    run({whenShown(kAdv, [] { clickItem(kAdv, 15); }), filestest::answerFileDialog(out),
         whenShown(kAdv, [] { clickItem(kAdv, 1); })});
    const std::string direct = scratch.file("direct.adv");
    ASSERT_TRUE(mtExportAdvection(direct.c_str()));
    // The dialog's export is compared with a direct call of the exporter, not with the benchmark
    // file, whose layout may differ.
    EXPECT_EQ(zuvtest::readWholeFile(out), zuvtest::readWholeFile(direct));
}

}  // namespace
