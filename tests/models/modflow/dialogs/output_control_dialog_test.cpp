// The output control dialog driven as the user drives it: walking the
// steps, the inheritance rules between steps, the enabling rules, OK and
// Cancel, New, Import and Export, and the inheritance rule itself against
// a direct application of it.
#include <fstream>

#include "bcf_dialog_fixture.h"
#include "work/models/modflow/files/basic_file.h"
#include "work/models/modflow/files/bcf_file.h"
#include "work/models/modflow/files/output_control_file.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "ui/models/modflow/ui/modflow_menu.h"

using namespace bcftest;
using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::toggleCheck;
using zuvtest::whenShown;

namespace output_control_dialog_test {
namespace {

// Controls are addressed by raw number throughout: 1 is OK, 2 Cancel, 19 and 23 the period and
// step fields, 21 and 25 their forward arrows, 30 to 32 the layer rule, 34 the layer field, and 37
// to 40 that layer's print and save boxes for heads, then drawdowns.
constexpr int kDialog = 119;

// Both p and t count from 1: stepOf(2, 1) follows next once and takes index 0. There is no range
// check, so p and t must exist in the model. The result is the live record, so a test that
// compares before and after has to copy it.
TimeStepOutput& stepOf(int p, int t) {
    StressPeriod* period = mfStressPeriods;
    for (int n = 1; n < p; ++n) period = period->next;
    return period->steps[static_cast<std::size_t>(t) - 1];
}

// Pass one flag per layer, with both lists the same length, because the drawdown lists are sized
// from s.hdpr and zeroed. The size is read from the member, not from the parameter that has just
// been moved from.
void setLayers(TimeStepOutput& s, std::vector<BYTE> hdpr, std::vector<BYTE> hdsv) {
    s.hdpr = std::move(hdpr);
    s.hdsv = std::move(hdsv);
    s.ddpr.assign(s.hdpr.size(), 0);
    s.ddsv.assign(s.hdpr.size(), 0);
}

}  // namespace

class OutputControlDialog : public FlowDialogs {};

TEST_F(OutputControlDialog, OkWithoutChangesKeepsTheStepsAndClearsIsDefault) {
    // As the tests use them, the first argument is the number of layers, the third the periods and
    // the fourth the steps in each period.
    model(2, 3, 2, 2);
    // Copies, not references: OK writes into the same records, so references would compare each
    // step with itself.
    std::vector<TimeStepOutput> before;
    for (int p = 1; p <= 2; ++p)
        for (int t = 1; t <= 2; ++t) before.push_back(stepOf(p, t));
    // Without this starting value the check for 0 after OK would prove nothing.
    ASSERT_EQ(mfOutput->isDefault, 1);
    runOC({whenShown(kDialog, [] {
        const std::string png = zuvtest::savePng(tkGetWindowHandle(kDialog), "modflow-output-control-dialog");
        EXPECT_FALSE(png.empty());
        clickItem(kDialog, 1);
    })});
    EXPECT_EQ(mfOutput->isDefault, 0);
    std::size_t n = 0;
    for (int p = 1; p <= 2; ++p)
        for (int t = 1; t <= 2; ++t, ++n) {
            // n advances with t and carries on across periods, in the order the copies were
            // pushed, so period 2 step 1 is compared with before[2].
            const TimeStepOutput& s = stepOf(p, t);
            EXPECT_EQ(s.incode, before[n].incode);
            EXPECT_EQ(s.ihddfl, before[n].ihddfl);
            EXPECT_EQ(s.ibudfl, before[n].ibudfl);
            EXPECT_EQ(s.icbcfl, before[n].icbcfl);
            EXPECT_EQ(s.hdpr, before[n].hdpr);
            EXPECT_EQ(s.hdsv, before[n].hdsv);
            EXPECT_EQ(s.ddpr, before[n].ddpr);
            EXPECT_EQ(s.ddsv, before[n].ddsv);
        }
}

// A steady model runs every step of every period, as a transient one.
TEST_F(OutputControlDialog, SteadyStateReachesEveryPeriodAndStep) {
    model(2, 3, 3, 3);
    mfBCF->iss = 1;
    // Each flag starts as the opposite of what is expected, so a callback that never ran fails the
    // test.
    bool stepField = false, previousStep = true, nextStep = false, nextPeriod = false;
    std::string period;
    runOC({whenShown(kDialog,
                     [&] {
                         stepField = on(kDialog, 23);
                         previousStep = on(kDialog, 24);
                         nextStep = on(kDialog, 25);
                         nextPeriod = on(kDialog, 21);
                         // The typed period is read back in the next act, after the dialog has had
                         // a turn to handle the input.
                         zuvtest::typeInto(kDialog, 19, "3");
                     }),
           act([&] {
               period = textOf(kDialog, 19);
               clickItem(kDialog, 2);
           })});
    EXPECT_TRUE(stepField);
    EXPECT_FALSE(previousStep);  // at the first step
    EXPECT_TRUE(nextStep);
    EXPECT_TRUE(nextPeriod);
    EXPECT_EQ(period, "3");
}

TEST_F(OutputControlDialog, UseLastStepInheritsTheStepBefore) {
    model(2, 3, 1, 3);
    TimeStepOutput& s1 = stepOf(1, 1);
    // The two steps get opposite flags, so inheritance shows: step 2 goes from {0, 1} to {1, 0}
    // for printing and from {1, 0} to {0, 1} for saving.
    s1.incode = 1;
    setLayers(s1, {1, 0}, {0, 1});
    TimeStepOutput& s2 = stepOf(1, 2);
    s2.incode = 1;
    setLayers(s2, {0, 1}, {1, 0});
    bool usePreviousAtFirst = true, boxesOff = false;
    runOC({whenShown(kDialog,
                     [&] {
                         // Read while step 1 is showing, which has no step before it to inherit
                         // from.
                         usePreviousAtFirst = on(kDialog, 30);
                         clickItem(kDialog, 25);
                     }),
           act([] { chooseRadio(kDialog, 30, 32, 30); }),
           act([&] {
               boxesOff = !on(kDialog, 37) && !on(kDialog, 38) && !on(kDialog, 34);
               // Moves on to step 3, so that step 2 has been left before the next act reads its
               // working copy.
               clickItem(kDialog, 25);
           }),
           act([] {
               // The working copy counts from 0, so [0][1] is period 1 step 2. The checks here are
               // EXPECTs because an ASSERT would return from the lambda before OK is clicked,
               // leaving the dialog open.
               const OutputControlWorkStep& w = mfOutputControlState.periods[0][1];
               EXPECT_EQ(w.hdpr, (std::vector<std::int8_t>{1, 0}));
               EXPECT_EQ(w.hdsv, (std::vector<std::int8_t>{0, 1}));
               clickItem(kDialog, 1);
           })});
    EXPECT_FALSE(usePreviousAtFirst);
    EXPECT_TRUE(boxesOff);
    // The records hold -1 for radio button 30, 0 for 31 and 1 for 32. The working step's code, as
    // the propagation test uses it, is one higher: 0, 1 and 2.
    EXPECT_EQ(stepOf(1, 2).incode, -1);
    EXPECT_EQ(stepOf(1, 2).hdpr, (std::vector<BYTE>{1, 0}));
    EXPECT_EQ(stepOf(1, 2).hdsv, (std::vector<BYTE>{0, 1}));
}

TEST_F(OutputControlDialog, TreatAllLayersTheSameEditsLayerOneAndSpreadsIt) {
    model(3, 3, 1, 2);
    TimeStepOutput& s1 = stepOf(1, 1);
    s1.incode = 1;
    // Layer 3 alone has a flag set, so treating all layers like layer 1 must visibly drop it.
    setLayers(s1, {0, 0, 1}, {0, 0, 0});
    std::string layerShown;
    bool layerField = true;
    // Two clicks on 35 walk from layer 1 to layer 3, which the next act confirms before it changes
    // the rule.
    runOC({whenShown(kDialog, [] { clickItem(kDialog, 35); }), act([] { clickItem(kDialog, 35); }),
           act([] {
               EXPECT_EQ(textOf(kDialog, 34), "3");
               EXPECT_TRUE(checked(kDialog, 37));
               chooseRadio(kDialog, 30, 32, 31);
           }),
           act([&] {
               // The boxes now stand for layer 1, whose flags every layer takes.
               layerShown = textOf(kDialog, 34);
               layerField = on(kDialog, 34);
               toggleCheck(kDialog, 38);
           }),
           act([] { clickItem(kDialog, 25); }), act([] { clickItem(kDialog, 1); })});
    EXPECT_EQ(layerShown, "1");
    EXPECT_FALSE(layerField);
    EXPECT_EQ(stepOf(1, 1).incode, 0);
    // Layer 1's print flag was 0, so layer 3's 1 is overwritten. Its save flag was toggled from 0
    // to 1 and spreads as {1, 1, 1}.
    EXPECT_EQ(stepOf(1, 1).hdpr, (std::vector<BYTE>{0, 0, 0}));
    EXPECT_EQ(stepOf(1, 1).hdsv, (std::vector<BYTE>{1, 1, 1}));
}

TEST_F(OutputControlDialog, HeadOutputOffAndNoStartingHeadsDisableTheirControls) {
    model(2, 3, 1, 1);
    mfBasic->istrt = 0;
    // With its own flags per layer the step would leave the layer controls on, so finding them off
    // later points to the head output switch.
    stepOf(1, 1).incode = 1;
    std::vector<int> drawdownOn, layerOn;
    runOC({whenShown(kDialog,
                     [&] {
                         for (int id : {8, 10, 12, 15, 16, 39, 40})
                             if (on(kDialog, id)) drawdownOn.push_back(id);
                         // Turns head output off for this step; the next act then expects the
                         // whole range 30 to 40 to be off.
                         toggleCheck(kDialog, 26);
                     }),
           act([&] {
               for (int id = 30; id <= 40; ++id)
                   if (on(kDialog, id)) layerOn.push_back(id);
               clickItem(kDialog, 2);
           })});
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(drawdownOn.empty()) << drawdownOn.front();
    EXPECT_TRUE(layerOn.empty()) << layerOn.front();
    EXPECT_EQ(stepOf(1, 1).ihddfl, 1) << "Cancel";

    // The same controls must now be on, which shows that the first run found them off because of
    // istrt and not because of a wrong number.
    mfBasic->istrt = 1;
    runOC({whenShown(kDialog, [&] {
        for (int id : {8, 10, 12, 15, 16, 39, 40}) EXPECT_TRUE(on(kDialog, id)) << id;
        clickItem(kDialog, 2);
    })});
}

TEST_F(OutputControlDialog, CancelKeepsATypedUnitAndDropsAChosenFormat) {
    model(1, 3, 1, 1);
    mfOutput->ihedfm = 0;
    std::string caption;
    runOC({whenShown(kDialog,
                     [] {
                         zuvtest::typeInto(kDialog, 9, "44");
                         clickItem(kDialog, 13);
                     }),
           whenShown(118, [] { chooseRadio(118, 5, 17, 8); }), act([] { clickItem(118, 1); }),
           whenShown(kDialog,
                     [&] {
                         // Read after dialog 118 has closed with OK: the caption already shows the
                         // new format, though the record must not have it after Cancel. Radio
                         // button 8 in the group starting at 5 gives format 8 - 5 = 3.
                         caption = textOf(kDialog, 13);
                         clickItem(kDialog, 2);
                     })});
    EXPECT_EQ(caption, mfGetPrintFormatString(3, -1));
    // The typed unit outlives Cancel and reaches the defaults too, while the chosen format reaches
    // neither.
    EXPECT_EQ(mfOutput->ihedun, 44);
    EXPECT_EQ(mfOutput->ihedfm, 0);
    EXPECT_EQ(mfDefaults.headFileUnit, 44);
    EXPECT_EQ(mfDefaults.headFormat, 0);
}

TEST_F(OutputControlDialog, PropagationMatchesTheRuleAppliedDirectly) {
    // Three periods of mixed codes over two layers; each step's own flags
    // are distinct so that what moved where shows.
    const std::vector<std::vector<int>> codes = {{2, 0, 1}, {0, 2}, {1, 0, 0}};
    // No dialog runs here. The test fills the dialog's global state by hand, so it clears it first
    // and again at the end to leave nothing for other tests.
    OutputControlDialogState& s = mfOutputControlState;
    s = OutputControlDialogState{};
    int serial = 0;
    for (const auto& period : codes) {
        s.periods.emplace_back();
        for (int code : period) {
            OutputControlWorkStep w;
            w.code = code;
            // For serial 3 this gives hdpr {1, 0} and hdsv {1, 1}. The drawdown flags are the same
            // in every step, so they test the spreading from layer 1 and not the inheritance.
            w.hdpr = {static_cast<std::int8_t>(serial % 2), static_cast<std::int8_t>((serial + 1) % 2)};
            w.hdsv = {static_cast<std::int8_t>((serial / 2) % 2), static_cast<std::int8_t>(serial % 3 == 0)};
            w.ddpr = {1, 0};
            w.ddsv = {0, 1};
            s.periods.back().push_back(w);
            ++serial;
        }
    }
    // The expected result: forward through the flattened steps.
    std::vector<OutputControlWorkStep> flat;
    // The steps are copied before the call under test, so the expected result is worked out
    // independently. Joining the periods lets a step look back across a period boundary.
    for (const auto& p : s.periods) flat.insert(flat.end(), p.begin(), p.end());
    for (std::size_t n = 0; n < flat.size(); ++n) {
        OutputControlWorkStep& w = flat[n];
        // Going forward matters: flat[n - 1] is already resolved, so a run of code 0 passes the
        // same flags along. The very first step has nothing before it and keeps its own.
        if (w.code == 0 && n > 0) {
            w.hdpr = flat[n - 1].hdpr;
            w.hdsv = flat[n - 1].hdsv;
            w.ddpr = flat[n - 1].ddpr;
            w.ddsv = flat[n - 1].ddsv;
        } else if (w.code == 1) {
            // Serial 2 has code 1, so its hdpr {0, 1} becomes {0, 0} and its hdsv {1, 0} becomes
            // {1, 1}. Serial 3, in the next period with code 0, then takes both.
            for (auto* f : {&w.hdpr, &w.hdsv, &w.ddpr, &w.ddsv}) (*f)[1] = (*f)[0];
        }
    }
    mfiPropagateOutputControlData(2);
    std::size_t n = 0;
    for (const auto& p : s.periods)
        for (const OutputControlWorkStep& w : p) {
            EXPECT_EQ(w.hdpr, flat[n].hdpr) << n;
            EXPECT_EQ(w.hdsv, flat[n].hdsv) << n;
            EXPECT_EQ(w.ddpr, flat[n].ddpr) << n;
            EXPECT_EQ(w.ddsv, flat[n].ddsv) << n;
            ++n;
        }
    // A run of code-0 steps across a period boundary takes the last step
    // before the run.
    EXPECT_EQ(s.periods[1][0].hdpr, s.periods[0][2].hdpr);
    EXPECT_EQ(s.periods[2][2].hdsv, s.periods[2][0].hdsv);
    s = OutputControlDialogState{};
}

TEST_F(OutputControlDialog, ExportWritesWhatTheWriterMakesAndImportReadsItBack) {
    model(2, 3, 2, 2);
    mfBasic->istrt = 1;
    const std::string path = (dir.path() / "shown.oc").string();
    std::string proposed;
    runOC({whenShown(kDialog, [] { clickItem(kDialog, 25); }), act([] { chooseRadio(kDialog, 30, 32, 32); }),
           act([] { toggleCheck(kDialog, 28); }), act([] { clickItem(kDialog, 35); }),
           act([] { toggleCheck(kDialog, 39); }), act([] { zuvtest::typeInto(kDialog, 10, "66"); }),
           act([] { clickItem(kDialog, 5); }), filestest::answerFileDialog(path, nullptr, &proposed),
           whenShown(kDialog, [] {
               // Export leaves the dialog on the step it was showing. Closing with Cancel
               // afterwards shows that the records were changed by Export and not by OK.
               EXPECT_EQ(textOf(kDialog, 23), "2");
               clickItem(kDialog, 2);
           })});
    EXPECT_EQ(proposed, "filename.oc");
    // Export wrote the working copy back: the records hold it.
    EXPECT_EQ(stepOf(1, 2).incode, 1);
    EXPECT_EQ(stepOf(1, 2).icbcfl, 0);
    // Index 1 is layer 2: the click on 35 moved there before box 39 was ticked.
    EXPECT_EQ(stepOf(1, 2).ddpr[1], 1);
    const std::string direct = (dir.path() / "direct.oc").string();
    ASSERT_EQ(mfExportOutput(direct.c_str(), mfOutput), 1);
    EXPECT_EQ(readAll(path), readAll(direct));

    // Copied before the output records are freed and rebuilt, since the import below writes into
    // the new ones.
    std::vector<TimeStepOutput> written;
    for (int p = 1; p <= 2; ++p)
        for (int t = 1; t <= 2; ++t) written.push_back(stepOf(p, t));
    mfFreeOutput();
    ASSERT_EQ(mfInitializeOutput(), 1);
    ASSERT_EQ(mfImportOutput(path.c_str(), mfOutput), 1);
    EXPECT_EQ(mfOutput->iddnun, 66);
    std::size_t n = 0;
    for (int p = 1; p <= 2; ++p)
        for (int t = 1; t <= 2; ++t, ++n) {
            EXPECT_EQ(stepOf(p, t).incode, written[n].incode);
            EXPECT_EQ(stepOf(p, t).icbcfl, written[n].icbcfl);
            EXPECT_EQ(stepOf(p, t).ddpr, written[n].ddpr);
            EXPECT_EQ(stepOf(p, t).hdpr, written[n].hdpr);
        }
}

TEST_F(OutputControlDialog, NewAsksAndImportOfAPublishedFileShowsIt) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.oc");
    const std::string bas = published("bcf2ss.bas"), bcf = published("bcf2ss.bcf"), oc = published("bcf2ss.oc");
    // An ASSERT inside the lambda leaves the lambda and not the test, so the lines below still run
    // after a failure here.
    zuvtest::runInToolkit([&] { ASSERT_EQ(mfImportBasic(bas.c_str(), &mfBasic, 5), 1); });
    ASSERT_EQ(mfInitializeBCF(), 1);
    ASSERT_EQ(mfImportBCF(bcf.c_str(), mfBCF, 0), 1);
    mfCloseExternalUnitFiles();
    ASSERT_EQ(mfInitializeOutput(), 1);
    // Marks the data as the user's own, which makes the import button ask before replacing it. The
    // log is emptied next so that the question found later comes from this run.
    mfOutput->isDefault = 0;
    MessageLog::entries().clear();
    std::string headUnit, drawdownUnit;
    bool allSame = false, printHeads = false, saveHeads = true, printDrawdowns = true, saveDrawdowns = true;
    runOC({whenShown(kDialog, [] { clickItem(kDialog, 4); }),  // the recorder refuses the question
           whenShown(kDialog,
                     [] {
                         // Set while the dialog is open, so the second click goes straight to the
                         // file dialog without asking.
                         mfOutput->isDefault = 1;
                         clickItem(kDialog, 4);
                     }),
           filestest::answerFileDialog(oc),
           whenShown(kDialog,
                     [&] {
                         headUnit = textOf(kDialog, 9);
                         drawdownUnit = textOf(kDialog, 10);
                         allSame = checked(kDialog, 31);
                         printHeads = checked(kDialog, 37);
                         saveHeads = checked(kDialog, 38);
                         printDrawdowns = checked(kDialog, 39);
                         saveDrawdowns = checked(kDialog, 40);
                         clickItem(kDialog, 1);
                     })});
    EXPECT_TRUE(log.contains(mkInquiry, "This will delete current output control data"));
    EXPECT_EQ(headUnit, "50");
    EXPECT_EQ(drawdownUnit, "50");
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(printHeads);
    EXPECT_FALSE(saveHeads);
    EXPECT_FALSE(printDrawdowns);
    EXPECT_FALSE(saveDrawdowns);
    EXPECT_EQ(mfOutput->isDefault, 0);
}

TEST_F(OutputControlDialog, MenuItemWalksTheStepsAndChangesTheHeadFormat) {
    model(2, 3, 2, 3);
    std::vector<std::string> times;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kDialog,
                                              [&] {
                                                  // The time text is sampled at period 1 step 1,
                                                  // period 1 step 2 and period 2 step 1; neighbouring
                                                  // samples must differ.
                                                  times.push_back(textOf(kDialog, 41));
                                                  clickItem(kDialog, 25);
                                              }),
                                    act([&] {
                                        times.push_back(textOf(kDialog, 41));
                                        toggleCheck(kDialog, 27);
                                    }),
                                    act([] { clickItem(kDialog, 21); }),
                                    act([&] {
                                        // Moving to another period goes back to step 1, although
                                        // step 2 was showing. Period 2 is the last, so the forward
                                        // arrow is off and the backward one on.
                                        EXPECT_EQ(textOf(kDialog, 19), "2");
                                        EXPECT_EQ(textOf(kDialog, 23), "1");
                                        EXPECT_FALSE(on(kDialog, 21));
                                        EXPECT_TRUE(on(kDialog, 20));
                                        times.push_back(textOf(kDialog, 41));
                                        clickItem(kDialog, 13);
                                    }),
                                    whenShown(118, [] { chooseRadio(118, 5, 17, 12); }),
                                    act([] { chooseRadio(118, 20, 21, 21); }), act([] { clickItem(118, 1); }),
                                    whenShown(kDialog, [] { clickItem(kDialog, 1); })});
        // The script must exist before this call, because it drives the dialog that the menu
        // command opens.
        gsiDoModflowMenu(14);
        EXPECT_TRUE(script.finished());
    });
    // Stops here if a step was missed, as the lines below index all three entries.
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NE(times[0], times[1]);
    EXPECT_NE(times[1], times[2]);
    EXPECT_EQ(stepOf(1, 2).ibudfl, 0);
    // Radio button 12 in the group starting at 5 gives 7, and button 21 of the second group makes
    // it negative.
    EXPECT_EQ(mfOutput->ihedfm, -7);
    EXPECT_EQ(mfOutput->isDefault, 0);
    EXPECT_EQ(mfDefaults.headFormat, -7);
}

TEST_F(OutputControlDialog, AbsentRecordsAreMadeAndAModelWithoutFlowPackageIsTransient) {
    model(2, 3, 3, 2);
    mfFreeOutput();
    mfFreeBCF(&mfBCF);
    std::string nextPeriodOn;
    bool stepArrow = false;
    runOC({whenShown(kDialog, [&] {
        stepArrow = on(kDialog, 25);
        nextPeriodOn = on(kDialog, 21) ? "on" : "off";
        clickItem(kDialog, 1);
    })});
    ASSERT_NE(mfOutput, nullptr);
    EXPECT_EQ(mfBCF, nullptr) << "the flow package is only read";
    EXPECT_TRUE(stepArrow);
    EXPECT_EQ(nextPeriodOn, "on");
    EXPECT_EQ(mfOutput->isDefault, 0);

    // Neither dialog opens without the basic package.
    mfFreeBasic(&mfBasic);
    zuvtest::runInToolkit([] {
        // 9 is neither answer, so a 1 afterwards must have been written by the call.
        BYTE cancelled = 9;
        mfBCFPackageDialog(&cancelled);
        EXPECT_EQ(cancelled, 1);
        // No script is running, so nothing would close a dialog that did open; both calls have to
        // return by themselves.
        mfOutputControlDialog();
        EXPECT_EQ(tkGetWindowHandle(112), nullptr);
        EXPECT_EQ(tkGetWindowHandle(kDialog), nullptr);
    });
    EXPECT_EQ(mfBCF, nullptr);
}

TEST_F(OutputControlDialog, OkRightAfterTreatAllLayersTheSameStoresTheSpreadFlags) {
    model(3, 3, 1, 1);
    TimeStepOutput& s1 = stepOf(1, 1);
    s1.incode = 1;
    setLayers(s1, {1, 0, 0}, {0, 1, 1});
    // Layer 1's box edited after the choice, then OK at once.
    runOC({whenShown(kDialog, [] { chooseRadio(kDialog, 30, 32, 31); }), act([] { toggleCheck(kDialog, 37); }),
           act([] { clickItem(kDialog, 1); })});
    // Layer 1 starts as print 1, save 0, and the toggle turns print to 0. Both lists must end as
    // {0, 0, 0}, so the edit made after choosing the rule has to be spread as well, with no step
    // change in between.
    EXPECT_EQ(stepOf(1, 1).incode, 0);
    EXPECT_EQ(stepOf(1, 1).hdpr, (std::vector<BYTE>{0, 0, 0}));
    EXPECT_EQ(stepOf(1, 1).hdsv, (std::vector<BYTE>{0, 0, 0}));
}

TEST_F(OutputControlDialog, AFailedImportLeavesDefaultsAndNamesTheFile) {
    model(2, 3, 1, 2);
    // This unit and the flag below are set away from their defaults, so the checks can tell a
    // reset from data left as it was.
    mfOutput->ihedun = 77;
    stepOf(1, 2).ibudfl = 0;
    const std::string broken = (dir.path() / "broken.oc").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog reads it.
    std::ofstream(broken) << "         0         0        51        52\n         0         1\n";  // no layer lines
    MessageLog::entries().clear();
    runOC({whenShown(kDialog, [] { clickItem(kDialog, 4); }), filestest::answerFileDialog(broken),
           whenShown(kDialog, [] { clickItem(kDialog, 2); })});
    // The earlier 77 does not come back after the failure: the output is at its defaults and
    // marked as such, even though the dialog was cancelled.
    EXPECT_EQ(mfOutput->ihedun, mfDefaults.headFileUnit);
    EXPECT_EQ(mfOutput->isDefault, 1);
    EXPECT_EQ(stepOf(1, 2).ibudfl, 1);
    bool named = false;
    for (const auto& [kind, text] : MessageLog::entries())
        if (text.find("broken.oc") != std::string::npos) named = true;
    EXPECT_TRUE(named);
}
}  // namespace output_control_dialog_test
