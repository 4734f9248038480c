// The three solver package dialogs driven as the user drives them: the
// bindings and the rules greying controls, New and Import with their
// question, a failed import, Cancel, the defaults kept on closing, Export
// of an imported file, and the published example files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bcf_dialog_fixture.h"
#include "ui/models/modflow/dialogs/solver_dialogs.h"
#include "work/models/modflow/files/solver_files.h"
#include "ui/models/modflow/ui/modflow_menu.h"

using namespace bcftest;
using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

namespace solver_dialogs_test {
namespace {

// Window numbers of the three dialogs. They share item numbers for the common controls: 1 is OK, 2
// Cancel, 4 the iteration limit, 20 New, 21 Import and 22 Export.
constexpr int kSIP = 128;
constexpr int kSSOR = 139;
constexpr int kPCG = 140;

bool radioChecked(int n, int id) { return checked(n, id); }

}  // namespace

// Adds to the flow package fixture a way to open a solver dialog directly by its function. The
// fixture records messages in a log in place of showing them, so a test that wants to answer a
// question must first take that recorder out.
class SolverDialogs : public FlowDialogs {
protected:
    // The script is set up before the dialog is opened, because the dialog function returns only
    // after the window has closed. A script without a closing step would leave it open.
    static void run(void (*dialog)(), Steps steps) {
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            dialog();
            EXPECT_TRUE(script.finished());
        });
    }
    std::string scratch(const std::string& name) const { return (dir.path() / name).string(); }
};

TEST_F(SolverDialogs, SIPSeedFieldFollowsTheSeedChoiceAndEveryRebinding) {
    ASSERT_EQ(mfInitializeSIP(), 1);
    // The package starts with a seed given by the user, while the default for new packages is a
    // calculated one. New therefore has to change the choice, and the greying has to follow
    // although no radio button was clicked.
    mfSIP->ipcalc = 0;
    mfSIP->wseed = 0.5;
    mfDefaults.sipSeedOption = 1;
    struct Seen {
        bool seed = false, label = false;
    };
    // One snapshot for each state: on opening, after each of the two radio choices and after New.
    // They are compared after the dialog has closed.
    Seen opened, calculated, byUser, afterNew;
    run(mfSIPPackageDialog,
        {whenShown(kSIP,
                   [&] {
                       opened = {on(kSIP, 18), on(kSIP, 19)};
                       EXPECT_TRUE(radioChecked(kSIP, 14));
                       chooseRadio(kSIP, 14, 15, 15);
                   }),
         act([&] {
             calculated = {on(kSIP, 18), on(kSIP, 19)};
             chooseRadio(kSIP, 14, 15, 14);
         }),
         act([&] {
             byUser = {on(kSIP, 18), on(kSIP, 19)};
             // Never confirmed: New asks nothing (the log would refuse).
             clickItem(kSIP, 20);
         }),
         act([&] {
             afterNew = {on(kSIP, 18), on(kSIP, 19)};
             clickItem(kSIP, 1);
         })});
    // The field and its label must change together: both on is tested with "and", both off with
    // the negated "or". A label left behind in the wrong state fails either way.
    EXPECT_TRUE(opened.seed && opened.label);
    EXPECT_FALSE(calculated.seed || calculated.label);
    EXPECT_TRUE(byUser.seed && byUser.label);
    EXPECT_FALSE(afterNew.seed || afterNew.label) << "the defaults calculate the seed";
    EXPECT_FALSE(log.contains(mkInquiry, "This will delete all current strongly implicit data"));
    ASSERT_NE(mfSIP, nullptr);
    EXPECT_EQ(mfSIP->ipcalc, 1);
    // New had marked the package as unedited; confirming with OK makes it the user's own, and a
    // later New would then ask.
    EXPECT_EQ(mfSIP->isDefault, 0);
}

TEST_F(SolverDialogs, AFailedSIPImportLeavesTheDefaults) {
    ASSERT_EQ(mfInitializeSIP(), 1);
    // Marks the package as edited, so Import asks before replacing it. The 7, the 0.25 and the
    // default 33 all differ, so the checks can tell old values from defaults.
    mfSIP->isDefault = 0;
    mfSIP->mxiter = 7;
    mfSIP->accl = 0.25;
    mfDefaults.sipMaxIterations = 33;
    const std::string broken = scratch("broken.sip");
    std::ofstream(broken) << "        50         5\n        1.      .001\n";  // no ipcalc
    // Shared between steps: the first one stores the recorder here when it takes it out, and a
    // later one puts it back. It must live outside the script, since the steps hold it by
    // reference.
    GnMessagePresenter recorder = nullptr;
    run(mfSIPPackageDialog, {whenShown(kSIP,
                                       [&] {
                                           recorder = gnSetMessagePresenter(nullptr);
                                           clickItem(kSIP, 21);
                                       }),
                             answerInquiry(true),
                             [&] {
                                 // Waits for the file dialog, then puts the recorder back before
                                 // answering. The order matters: the answer starts the import, and
                                 // its error message has to go to the log and not into a window
                                 // that no step would close.
                                 if (!filestest::fileDialog()) return false;
                                 gnSetMessagePresenter(recorder);
                                 return filestest::answerFileDialog(broken)();
                             },
                             whenShown(kSIP,
                                       [&] {
                                           // The 33 is the default. It is neither the old 7 nor
                                           // the 50 that the file gives on its first line before
                                           // it breaks off.
                                           EXPECT_EQ(textOf(kSIP, 4), "33");
                                           EXPECT_EQ(mfSIP->isDefault, 1);
                                           clickItem(kSIP, 1);
                                       })});
    ASSERT_NE(mfSIP, nullptr);
    EXPECT_EQ(mfSIP->mxiter, 33);
    EXPECT_DOUBLE_EQ(mfSIP->accl, 1.0);
    bool named = false;
    // Searches the whole log and not one place in it, so the test does not depend on how many
    // messages a failed import leaves.
    for (const auto& [kind, text] : MessageLog::entries())
        if (text.find("broken.sip") != std::string::npos) named = true;
    EXPECT_TRUE(named) << "the reader names the file";
}

TEST_F(SolverDialogs, CancelRestoresTheValuesWhichStillBecomeTheDefaults) {
    ASSERT_EQ(mfInitializeSSOP(), 1);
    // These are set directly after the package is made, so it still counts as unedited. Cancel
    // must keep that state along with the three values.
    mfSSOR->mxiter = 12;
    mfSSOR->accl = 1.5;
    mfSSOR->iprsor = 3;
    run(mfSSORPackageDialog, {whenShown(kSSOR,
                                        [] {
                                            typeInto(kSSOR, 4, "99");
                                            typeInto(kSSOR, 8, "1.9");
                                            typeInto(kSSOR, 16, "8");
                                        }),
                              act([] { clickItem(kSSOR, 2); })});
    // The typed 99, 1.9 and 8 are dropped, yet closing still copies the record into the defaults.
    // They get the restored 12, 1.5 and 3, so Cancel never hands on what it has just thrown away.
    ASSERT_NE(mfSSOR, nullptr);
    EXPECT_EQ(mfSSOR->mxiter, 12);
    EXPECT_DOUBLE_EQ(mfSSOR->accl, 1.5);
    EXPECT_EQ(mfSSOR->isDefault, 1);
    EXPECT_EQ(mfDefaults.ssorMaxIterations, 12);
    EXPECT_DOUBLE_EQ(mfDefaults.ssorAcceleration, 1.5);
    EXPECT_EQ(mfDefaults.ssorPrintoutInterval, 3);
    // The next new package starts from them.
    mfFreeSSOR();
    ASSERT_EQ(mfInitializeSSOP(), 1);
    EXPECT_EQ(mfSSOR->mxiter, 12);
}

TEST_F(SolverDialogs, FieldsClampToTheirLimits) {
    ASSERT_EQ(mfInitializeSIP(), 1);
    run(mfSIPPackageDialog, {whenShown(kSIP,
                                       [] {
                                           // Negative entries for the three fields that must not
                                           // go below zero. Only the lower bound is checked, not
                                           // the exact value to which the dialog moves them.
                                           typeInto(kSIP, 4, "-5");
                                           typeInto(kSIP, 6, "-1");
                                           typeInto(kSIP, 8, "-2.0");
                                       }),
                             act([] { clickItem(kSIP, 1); })});
    ASSERT_NE(mfSIP, nullptr);
    EXPECT_GE(mfSIP->mxiter, 0);
    EXPECT_GE(mfSIP->nparm, 0);
    EXPECT_GE(mfSIP->accl, 0.0);
}

TEST_F(SolverDialogs, PCG2MethodRuleIndicesAndPrintingControls) {
    ASSERT_EQ(mfInitializePCG2(), 1);
    mfPCG2->npcond = 2;
    mfPCG2->nbpol = 0;
    // Each flag starts at the opposite of what is expected, so a step that never ran cannot pass
    // for a correct result.
    bool relax = true, decomposition = true, eigen = false, choleskyRelax = false, choleskyEigen = true;
    run(mfPCG2PackageDialog, {whenShown(kPCG,
                                        [&] {
                                            // Read under the second method: its relaxation and
                                            // decomposition controls, 14 to 17, must be grey and
                                            // its eigenvalue choice open. Under the first method,
                                            // tried two steps later, it is the other way round.
                                            relax = on(kPCG, 14) || on(kPCG, 15);
                                            decomposition = on(kPCG, 16) || on(kPCG, 17);
                                            eigen = on(kPCG, 51) && on(kPCG, 52);
                                            EXPECT_TRUE(radioChecked(kPCG, 32));
                                            EXPECT_TRUE(radioChecked(kPCG, 51));
                                            // Button 51 stands for the stored 0, and 52 stores 2.
                                            // The choice is made before the method is switched
                                            // away and back, so the final 2 also shows that
                                            // greying the buttons does not reset them.
                                            chooseRadio(kPCG, 51, 52, 52);
                                        }),
                              act([] { chooseRadio(kPCG, 41, 43, 43); }),
                              act([] { chooseRadio(kPCG, 31, 32, 31); }),
                              act([&] {
                                  choleskyRelax = on(kPCG, 14) && on(kPCG, 15) && on(kPCG, 16) && on(kPCG, 17);
                                  choleskyEigen = on(kPCG, 51) || on(kPCG, 52);
                                  chooseRadio(kPCG, 31, 32, 32);
                              }),
                              act([] { clickItem(kPCG, 1); })});
    EXPECT_FALSE(relax);
    EXPECT_FALSE(decomposition);
    EXPECT_TRUE(eigen);
    EXPECT_TRUE(choleskyRelax);
    EXPECT_FALSE(choleskyEigen);
    ASSERT_NE(mfPCG2, nullptr);
    EXPECT_EQ(mfPCG2->npcond, 2);
    EXPECT_EQ(mfPCG2->nbpol, 2);
    EXPECT_EQ(mfPCG2->mutpcg, 2);
    EXPECT_EQ(mfPCG2->isDefault, 0);
    EXPECT_EQ(mfDefaults.pcgEigenvalueOption, 2);
    EXPECT_EQ(mfDefaults.pcgPrintingControls, 2);
    EXPECT_EQ(mfDefaults.pcgPreconditioning, 2);
}

TEST_F(SolverDialogs, PCG2NewPackageShowsExtremeHeadsPrintedAndCancelKeepsTheCodes) {
    ASSERT_EQ(mfInitializePCG2(), 1);
    mfPCG2->isDefault = 0;
    mfPCG2->mutpcg = 2;
    // The code 1 has no button of its own, so the dialog cannot give it back from what it shows.
    // It survives Cancel only if the whole old record is put back.
    mfPCG2->nbpol = 1;  // a file's code the buttons show as "Calculate"
    mfDefaults.pcgPrintingControls = 0;
    const std::string out = scratch("shown.pcg");
    bool extreme = false;
    run(mfPCG2PackageDialog, {whenShown(kPCG, [] { chooseRadio(kPCG, 31, 32, 32); }),
                              act([] { chooseRadio(kPCG, 51, 52, 52); }),
                              act([] { clickItem(kPCG, 22); }), filestest::answerFileDialog(out),
                              whenShown(kPCG, [] { clickItem(kPCG, 2); })});
    ASSERT_NE(mfPCG2, nullptr);
    // Export wrote what the dialog showed; Cancel put the record back.
    PCG2Package read;
    // Reads the file into a separate record, which leaves the package in use untouched for the
    // checks on Cancel that follow. The file holds the new choices, 2 and 2, while the package is
    // back at 1 and 1.
    ASSERT_TRUE(mfImportPCG2(out.c_str(), &read));
    EXPECT_EQ(read.npcond, 2);
    EXPECT_EQ(read.nbpol, 2);
    EXPECT_EQ(mfPCG2->npcond, 1);
    EXPECT_EQ(mfPCG2->nbpol, 1);
    EXPECT_EQ(mfPCG2->mutpcg, 2);
    // This was set to 0 before the dialog opened. It becomes 2 from the restored record, which had
    // mutpcg 2.
    EXPECT_EQ(mfDefaults.pcgPrintingControls, 2) << "Cancel still hands the values on";

    // New, confirmed through the question, gives the default printing.
    mfDefaults.pcgPrintingControls = 0;
    GnMessagePresenter recorder = nullptr;
    run(mfPCG2PackageDialog, {whenShown(kPCG,
                                        [&] {
                                            // With the recorder in place the question would not be
                                            // shown as a window. Taking it out here lets the next
                                            // step answer it, and the step after that puts it
                                            // back.
                                            recorder = gnSetMessagePresenter(nullptr);
                                            clickItem(kPCG, 20);
                                        }),
                              answerInquiry(true),
                              whenShown(kPCG,
                                        [&] {
                                            gnSetMessagePresenter(recorder);
                                            extreme = radioChecked(kPCG, 41);
                                            clickItem(kPCG, 1);
                                        })});
    EXPECT_TRUE(extreme);
    EXPECT_EQ(mfPCG2->mutpcg, 0);
}

// Import of each published solver file, then Export under another name:
// the bytes are those the package writer gives for the file read directly.
TEST_F(SolverDialogs, ImportThenExportMatchesThePackageWriter) {
    struct Row {
        const char* file;
        void (*dialog)();
        int n;
    };
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.sip");
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.pcg");
    // The loop looks for its input in the scratch directory under the same names, so these calls
    // have to come before it.
    const std::string twri = published("twri.sip"), pcg = published("bcf2ss.pcg");
    const std::string sso = scratch("made.sso");
    // A small file made here for the third solver: an iteration limit of 40, then 1.5, .0001 and
    // 2. The 40 and the 1.5 are checked again after the loop.
    std::ofstream(sso) << "        40\n       1.5     .0001         2\n";
    const Row rows[] = {{"twri.sip", mfSIPPackageDialog, kSIP},
                        {"bcf2ss.pcg", mfPCG2PackageDialog, kPCG},
                        {"made.sso", mfSSORPackageDialog, kSSOR}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        // Three names for each solver keep the input, the dialog's export and the reference apart
        // in one directory.
        const std::string in = scratch(r.file), out = scratch(std::string("out_") + r.file);
        // Import and Export happen in one opening, each followed by a wait until the solver dialog
        // is on show again. No question step is needed, so a package that asked before importing
        // would stall the script.
        run(r.dialog, {whenShown(r.n, [n = r.n] { clickItem(n, 21); }), filestest::answerFileDialog(in),
                       whenShown(r.n, [n = r.n] { clickItem(n, 22); }), filestest::answerFileDialog(out),
                       whenShown(r.n, [n = r.n] { clickItem(n, 1); })});
        const std::string expected = scratch(std::string("ref_") + r.file);
        // The writer's own output for the same file, read outside the dialog.
        if (r.n == kSIP) {
            // The writer takes its values from the global package, so the reference file can only
            // be made by loading the input over it. The copy is put back afterwards, because the
            // checks after the loop are about what the dialog itself left behind.
            SIPPackage keep = *mfSIP;
            ASSERT_TRUE(mfImportSIP(in.c_str(), mfSIP));
            ASSERT_TRUE(mfExportSIP(expected.c_str()));
            *mfSIP = keep;
        } else if (r.n == kPCG) {
            PCG2Package keep = *mfPCG2;
            ASSERT_TRUE(mfImportPCG2(in.c_str(), mfPCG2));
            ASSERT_TRUE(mfExportPCG2(expected.c_str()));
            *mfPCG2 = keep;
        } else {
            SSORPackage keep = *mfSSOR;
            ASSERT_TRUE(mfImportSSOP(in.c_str(), mfSSOR));
            ASSERT_TRUE(mfExportSSOP(expected.c_str()));
            *mfSSOR = keep;
        }
        const std::string written = readAll(out);
        // Needed beside the comparison: two empty files would otherwise count as equal.
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(written, readAll(expected));
    }
    EXPECT_EQ(mfSIP->isDefault, 0);
    EXPECT_EQ(mfSSOR->mxiter, 40);
    EXPECT_DOUBLE_EQ(mfSSOR->accl, 1.5);
}

TEST_F(SolverDialogs, PublishedFilesShowTheirSettings) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.sip");
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.pcg");
    const std::string twri = published("twri.sip"), pcg = published("bcf2ss.pcg");
    std::string sipTitle;
    run(mfSIPPackageDialog,
        {whenShown(kSIP, [] { clickItem(kSIP, 21); }), filestest::answerFileDialog(twri, &sipTitle),
         whenShown(kSIP, [] {
             EXPECT_EQ(textOf(kSIP, 4), "50");
             EXPECT_EQ(textOf(kSIP, 6), "5");
             EXPECT_EQ(textOf(kSIP, 8), "1.000");
             EXPECT_EQ(textOf(kSIP, 10), "1.000e-03");
             EXPECT_EQ(textOf(kSIP, 16), "1");
             // The file gives the seed itself, so the user's choice is marked and the seed field
             // open. The same state is checked in the record below as ipcalc 0.
             EXPECT_TRUE(checked(kSIP, 14));
             EXPECT_EQ(textOf(kSIP, 18), "1.000e-03");
             EXPECT_TRUE(on(kSIP, 18));
             EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(kSIP), "modflow-sip-dialog").empty());
             clickItem(kSIP, 1);
         })});
    EXPECT_NE(sipTitle.find("Enter SIP Package Name"), std::string::npos);
    ASSERT_NE(mfSIP, nullptr);
    EXPECT_EQ(mfSIP->mxiter, 50);
    EXPECT_EQ(mfSIP->ipcalc, 0);
    EXPECT_DOUBLE_EQ(mfSIP->wseed, 0.001);

    run(mfPCG2PackageDialog,
        {whenShown(kPCG, [] { clickItem(kPCG, 21); }), filestest::answerFileDialog(pcg),
         whenShown(kPCG, [] {
             EXPECT_EQ(textOf(kPCG, 4), "40");
             EXPECT_EQ(textOf(kPCG, 6), "20");
             EXPECT_TRUE(checked(kPCG, 31));
             EXPECT_EQ(textOf(kPCG, 14), "1.000");
             // The file uses the first method, so the eigenvalue buttons are grey. They still show
             // the stored choice, and the 2 has to come through OK unchanged although the user
             // could not reach it.
             EXPECT_FALSE(on(kPCG, 51) || on(kPCG, 52));
             EXPECT_TRUE(checked(kPCG, 52));
             EXPECT_EQ(textOf(kPCG, 8), "1.000e-03");
             EXPECT_EQ(textOf(kPCG, 10), "1000.000");
             EXPECT_EQ(textOf(kPCG, 12), "1");
             EXPECT_TRUE(checked(kPCG, 42));
             EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(kPCG), "modflow-pcg2-dialog").empty());
             // The status-line texts, with the two slips of wording mended.
             EXPECT_NE(std::string(tkFindWindowControl(kPCG, 4, 0)->helpText).find("unless more than 50"),
                       std::string::npos);
             EXPECT_NE(std::string(tkFindWindowControl(kPCG, 6, 0)->helpText).find("ranges from 3 to 10"),
                       std::string::npos);
             EXPECT_STREQ(tkFindWindowControl(kPCG, 43, 0)->helpText,
                          "All printing is suppressed from the PCG2 solver.");
             clickItem(kPCG, 1);
         })});
    ASSERT_NE(mfPCG2, nullptr);
    EXPECT_EQ(mfPCG2->nbpol, 2);
    EXPECT_EQ(mfPCG2->mutpcg, 1);
    EXPECT_EQ(mfPCG2->isDefault, 0);
}

TEST_F(SolverDialogs, CancelAfterNewPutsBackTheUsersValuesAndTheirQuestion) {
    ASSERT_EQ(mfInitializeSSOP(), 1);
    // Marks the package as edited, so New has to ask. The same mark is what Cancel must bring back
    // at the end.
    mfSSOR->isDefault = 0;
    mfSSOR->mxiter = 77;
    GnMessagePresenter recorder = nullptr;
    run(mfSSORPackageDialog, {whenShown(kSSOR,
                                        [&] {
                                            recorder = gnSetMessagePresenter(nullptr);
                                            clickItem(kSSOR, 20);
                                        }),
                              answerInquiry(true),
                              whenShown(kSSOR,
                                        [&] {
                                            gnSetMessagePresenter(recorder);
                                            // New works on the package itself while the dialog is
                                            // still open, so the record already counts as unedited
                                            // here. Cancel therefore needs the copy of the old
                                            // record, not just a page to drop.
                                            EXPECT_EQ(mfSSOR->isDefault, 1);
                                            clickItem(kSSOR, 2);
                                        })});
    ASSERT_NE(mfSSOR, nullptr);
    // Value and mark must come back together. With the 77 restored but still marked as unedited,
    // the next New would delete it without a question.
    EXPECT_EQ(mfSSOR->mxiter, 77);
    EXPECT_EQ(mfSSOR->isDefault, 0) << "the next New must ask again";
}

// The way a user gets there: the solver chosen in the basic package's
// Packages... dialog, then its MODFLOW menu item, a value changed, the
// package exported and the dialog confirmed.
TEST_F(SolverDialogs, EachSolverChosenInThePackagesDialogIsEditedFromItsMenuItem) {
    model(1, 3);
    mfBasic->isDefault = 0;
    struct Row {
        int radio, item, n;
        const char* file;
        // A pointer to the member that holds this solver's place in the unit table. It lets one
        // loop check a different slot in each row.
        std::int32_t MfIunitSlots::*slot;
    };
    // Each row joins the radio button in the packages dialog, the menu item and the window of one
    // solver. The last two solvers have their menu items in the reverse order of their buttons, so
    // neither number can be worked out from the other.
    const Row rows[] = {{39, 22, kSIP, "menu.sip", &MfIunitSlots::sip1},
                        {40, 24, kPCG, "menu.pcg", &MfIunitSlots::pcg2},
                        {41, 23, kSSOR, "menu.sso", &MfIunitSlots::sor1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        zuvtest::runInToolkit([&] {
            // The packages dialog, 113, opens from within the basic dialog, 111. The first window
            // has to be waited for again once the second has closed, and only then can it be
            // closed itself.
            zuvtest::IdleScript script({whenShown(111, [] { clickItem(111, 7); }),
                                        whenShown(113,
                                                  [&] {
                                                      chooseRadio(113, 39, 41, r.radio);
                                                      clickItem(113, 1);
                                                  }),
                                        whenShown(111, [] { clickItem(111, 2); })});
            gsiDoModflowMenu(13);
            EXPECT_TRUE(script.finished());
        });
        // The choice was confirmed in the packages dialog, and it holds although the basic dialog
        // was then closed with item 2. A nonzero unit marks the solver as in use.
        EXPECT_NE(mfBasic->iunit[mfIunitSlots.*r.slot], 0);
        const std::string out = scratch(r.file);
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({whenShown(r.n,
                                                  [&] {
                                                      // Item 4 is the iteration limit in each of the three
                                                      // dialogs, which is why one step serves them all.
                                                      typeInto(r.n, 4, "77");
                                                      clickItem(r.n, 22);
                                                  }),
                                        filestest::answerFileDialog(out), whenShown(r.n, [&] { clickItem(r.n, 1); })});
            gsiDoModflowMenu(r.item);
            EXPECT_TRUE(script.finished());
        });
        // The limit comes first in each of the three files, right-aligned in ten columns: eight
        // spaces and 77. It is written by Export before OK is pressed, so it comes from the field
        // just typed into.
        EXPECT_EQ(readAll(out).substr(0, 10), "        77");
    }
    // Checked after the loop, when the last solver has been chosen. The packages of the two chosen
    // before it must still exist and keep their 77.
    ASSERT_NE(mfSIP, nullptr);
    ASSERT_NE(mfPCG2, nullptr);
    ASSERT_NE(mfSSOR, nullptr);
    EXPECT_EQ(mfSIP->mxiter, 77);
    EXPECT_EQ(mfPCG2->mxiter, 77);
    EXPECT_EQ(mfSSOR->mxiter, 77);
    EXPECT_EQ(mfSSOR->isDefault, 0);
}
}  // namespace solver_dialogs_test
