// The MODFLOW check options: the dialog's stress package boxes by the
// packages in use, the maximum's field and its limits, OK and Cancel, and
// the options through the settings file.
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/settings_file.h"
#include "bcf_dialog_fixture.h"
#include "ui/models/modflow/dialogs/check_options_dialog.h"

using namespace bcftest;
using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::toggleCheck;
using zuvtest::typeInto;
using zuvtest::whenShown;

namespace check_options_dialog_test {
namespace {

// Dialog that the steps wait for. The bare numbers passed beside it are item ids inside it, where
// 1 accepts and 2 cancels.
constexpr int kDialog = 166;

}  // namespace

// The options under test are one global that the dialog edits in place, so the fixture puts a copy
// aside, starts each test from the built-in values and puts the copy back afterwards.
class CheckOptions : public FlowDialogs {
protected:
    void SetUp() override {
        FlowDialogs::SetUp();
        saved_ = modflowCheckOptions;
        modflowCheckOptions = ModflowCheckOptions{};
        makeModel(1, 2, 2, 1);
        // Wells and drains in use, every other stress package not.
        for (std::int32_t& u : mfBasic->iunit) u = 0;
        // With the other slots cleared above, these two nonzero units are what enable boxes 10
        // (wells) and 8 (drains) in the first test.
        mfBasic->iunit[mfIunitSlots.wel1] = 12;
        mfBasic->iunit[mfIunitSlots.drn1] = 13;
    }
    void TearDown() override {
        modflowCheckOptions = saved_;
        FlowDialogs::TearDown();
    }
    // The script is set up before the dialog call, which does not return until a step closes the
    // dialog. The check on finished() catches a dialog that closed with steps still waiting.
    static void run(Steps steps) {
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            mfModflowCheckOptionsDialog();
            EXPECT_TRUE(script.finished());
        });
    }

private:
    ModflowCheckOptions saved_;
};

TEST_F(CheckOptions, PackagesNotInUseAreShownClearAndKeepTheirSetting) {
    modflowCheckOptions.checkRiver = 1;
    modflowCheckOptions.checkBarrier = 0;
    struct Box {
        int id;
        bool enabled, checked;
    };
    // Filled before the toggles below, so it holds the boxes as first shown, and compared once the
    // dialog has closed.
    std::vector<Box> seen;
    run({whenShown(kDialog, [&] {
        for (int id : {27, 3, 4, 5, 6, 7, 12, 8, 9, 28, 10, 11})
            seen.push_back({id, on(kDialog, id), checked(kDialog, id)});
        EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(kDialog), "modflow-check-options-dialog").empty());
        toggleCheck(kDialog, 10);  // wells off
        toggleCheck(kDialog, 3);   // output off
        clickItem(kDialog, 1);
    })});
    for (const Box& b : seen) {
        SCOPED_TRACE(b.id);
        // Boxes 27, 3 and 4 depend on no stress package. The river box counts as clear here
        // although checkRiver is 1.
        const bool inUse = b.id == 27 || b.id == 3 || b.id == 4 || b.id == 8 || b.id == 10;
        EXPECT_EQ(b.enabled, inUse);
        EXPECT_EQ(b.checked, inUse);
    }
    const ModflowCheckOptions& o = modflowCheckOptions;
    // OK must not store a greyed box. Writing the clear river box back would turn this 1 into 0,
    // and the barrier's 0 shows that greyed options are not simply set to 1 either.
    EXPECT_EQ(o.checkRiver, 1) << "a package not in use keeps its setting";
    EXPECT_EQ(o.checkBarrier, 0);
    EXPECT_EQ(o.checkWell, 0);
    EXPECT_EQ(o.checkDrain, 1);
    EXPECT_EQ(o.checkOutput, 0);
    EXPECT_EQ(o.checkBasic, 1);
}

TEST_F(CheckOptions, MaximumFieldFollowsTheModeAndItsLimits) {
    struct Row {
        const char* typed;
        std::int32_t low, high;  // the stored value's range
    };
    const Row rows[] = {{"5000", 1, 1000}, {"0", 1, 1000}, {"250", 250, 250}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        // Reset for each row, because the row before leaves mode 1 behind and field 24 would then
        // be enabled from the start.
        modflowCheckOptions.repeatedErrorMode = 0;
        modflowCheckOptions.maxRepeatedErrors = 5;
        // Both start opposite to what is expected, so a step that never ran fails the test.
        bool shownAll = true, shownMaximum = false;
        run({whenShown(kDialog,
                       [&] {
                           shownAll = on(kDialog, 24);
                           chooseRadio(kDialog, 22, 23, 23);
                       }),
             act([&] {
                 shownMaximum = on(kDialog, 24);
                 typeInto(kDialog, 24, r.typed);
             }),
             act([] { clickItem(kDialog, 1); })});
        EXPECT_FALSE(shownAll);
        EXPECT_TRUE(shownMaximum);
        EXPECT_EQ(modflowCheckOptions.repeatedErrorMode, 1);
        EXPECT_GE(modflowCheckOptions.maxRepeatedErrors, r.low);
        EXPECT_LE(modflowCheckOptions.maxRepeatedErrors, r.high);
    }
}

TEST_F(CheckOptions, CancelLeavesEverySetting) {
    // Off against a built-in value of 1, so a Cancel that fell back to the built-in options would
    // be noticed.
    modflowCheckOptions.checkRiver = 0;
    const ModflowCheckOptions before = modflowCheckOptions;
    run({whenShown(kDialog,
                   [] {
                       toggleCheck(kDialog, 27);
                       toggleCheck(kDialog, 8);
                       toggleCheck(kDialog, 18);
                       chooseRadio(kDialog, 22, 23, 22);
                   }),
         act([] { clickItem(kDialog, 2); })});
    const ModflowCheckOptions& o = modflowCheckOptions;
    EXPECT_EQ(o.checkBasic, before.checkBasic);
    EXPECT_EQ(o.checkDrain, before.checkDrain);
    EXPECT_EQ(o.checkRiver, before.checkRiver);
    EXPECT_EQ(o.suppressWarnings, before.suppressWarnings);
    EXPECT_EQ(o.repeatedErrorMode, before.repeatedErrorMode);
    EXPECT_EQ(o.maxRepeatedErrors, before.maxRepeatedErrors);
}

TEST_F(CheckOptions, OptionsGoThroughTheSettingsFile) {
    const std::string file = (dir.path() / "check.ini").string();
    ModflowCheckOptions& o = modflowCheckOptions;
    o.checkET = 0;
    o.checkSpecHead = 0;
    o.suppressWarnings = 1;
    o.repeatedErrorMode = 0;
    o.maxRepeatedErrors = 640;
    mfWriteCheckDefaults(file.c_str());
    // Wipes the values just written, so those expected below can come only from the file.
    o = ModflowCheckOptions{};
    mfReadCheckDefaults(file.c_str());
    EXPECT_EQ(o.checkET, 0);
    EXPECT_EQ(o.checkSpecHead, 0);
    EXPECT_EQ(o.checkRiver, 1);
    EXPECT_EQ(o.suppressWarnings, 1);
    EXPECT_EQ(o.repeatedErrorMode, 0);
    EXPECT_EQ(o.maxRepeatedErrors, 640);

    // A file without the section, or with values out of range, gives the
    // built-in options.
    const std::string other = (dir.path() / "other.ini").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(other) << "[MODFLOW CHECK set up]\nMAXDISPLAY=0\nDISPLAYRGROUP=9\n";
    // The options still hold the first file's values, such as checkET 0 and a maximum of 640. The
    // read therefore has to reset what this file leaves out or gives out of range.
    mfReadCheckDefaults(other.c_str());
    const ModflowCheckOptions builtIn;
    EXPECT_EQ(o.checkET, 1);
    EXPECT_EQ(o.suppressWarnings, 0);
    EXPECT_EQ(o.repeatedErrorMode, builtIn.repeatedErrorMode);
    EXPECT_EQ(o.maxRepeatedErrors, 5);
}
}  // namespace check_options_dialog_test
