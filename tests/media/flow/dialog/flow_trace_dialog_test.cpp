// The Flow Trace Options dialog driven headless: OK stores what was typed
// and chosen, Cancel keeps the old options, values a generation would break
// on are refused, and the selected-sections choice needs a selection.
#include <gtest/gtest.h>

#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "ui/media/flow_trace_dialog.h"
#include "ui/select/selection/selection_lists.h"
#include "work/media/flow/flow_particles.h"

namespace flow_trace_dialog_test {
namespace {

// The dialog's number, by which every step finds its items.
constexpr int kDialog = 154;

// Both flOptions and the selection count are globals shared with other tests, so each test starts
// from default options and puts both back afterwards.
class FlowTraceDialog : public testing::Test {
protected:
    void SetUp() override { flOptions = FlowOptions{}; }
    void TearDown() override {
        flOptions = FlowOptions{};
        seSelectedXSections.count = savedCount;
    }
    // The dialog reads only whether any cross section is selected.
    void pretendSelected(int n) { seSelectedXSections.count = n; }
    // Initialised when the fixture is constructed, before any test body can call pretendSelected,
    // so it holds the count found at the start.
    std::int32_t savedCount = seSelectedXSections.count;
};

TEST_F(FlowTraceDialog, OkStoresTheValuesAndTheChoice) {
    pretendSelected(2);
    // Starts as the opposite of what is expected, so the check also fails if the step never runs.
    bool selectedEnabled = false;
    std::string shownDecay;
    // The steps run in order: the first fills in the dialog, the second clicks item 1, OK. Item
    // states are copied into locals while the dialog is up and checked after it has closed.
    zuvtest::runDialogScript([] { return flFlowTraceOptionsDialog() == 0; },
                             {zuvtest::whenShown(kDialog,
                                                 [&] {
                                                     selectedEnabled = zuvtest::enabled(zuvtest::dialogItem(kDialog, 26));
                                                     // Read before item 12 is typed over, so it shows the
                                                     // stored decay ratio and not the new 0.25.
                                                     shownDecay = zuvtest::text(zuvtest::dialogItem(kDialog, 12));
                                                     zuvtest::typeInto(kDialog, 10, "3.5");
                                                     zuvtest::typeInto(kDialog, 12, "0.25");
                                                     zuvtest::typeInto(kDialog, 14, "2");
                                                     zuvtest::typeInto(kDialog, 16, "0.5");
                                                     // Picks item 26 from the radio group 25 to 26. Item
                                                     // 26 is stored as crossSections 2, the selected
                                                     // sections.
                                                     zuvtest::chooseRadio(kDialog, 25, 26, 26);
                                                 }),
                              zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 1); })});
    EXPECT_TRUE(selectedEnabled);
    // Compared as a number, so the text may be 0.5 or 0.50.
    EXPECT_EQ(std::stod(shownDecay), 0.5);
    EXPECT_DOUBLE_EQ(flGetParticleDensity(), 3.5);
    EXPECT_DOUBLE_EQ(flGetDecayRatio(), 0.25);
    EXPECT_DOUBLE_EQ(flGetMagnitudeLimit(), 2);
    EXPECT_DOUBLE_EQ(flGetDirectionLimit(), 0.5);
    EXPECT_EQ(flOptions.crossSections, 2);
}

TEST_F(FlowTraceDialog, CancelKeepsTheOptions) {
    pretendSelected(1);
    // Set to 2 so that choosing radio 25 is a real change, which would show if Cancel stored it.
    // The selection of 1 keeps 2 a valid choice.
    flOptions.crossSections = 2;
    zuvtest::runDialogScript([] { return flFlowTraceOptionsDialog() == 0; },
                             {zuvtest::whenShown(kDialog,
                                                 [] {
                                                     zuvtest::typeInto(kDialog, 10, "9");
                                                     zuvtest::chooseRadio(kDialog, 25, 26, 25);
                                                 }),
                              zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 2); })});
    // 2.0 is the density SetUp's fresh options give, not the 9 typed before Cancel.
    EXPECT_DOUBLE_EQ(flGetParticleDensity(), 2.0);
    EXPECT_EQ(flOptions.crossSections, 2);
}

TEST_F(FlowTraceDialog, WithoutASelectionOnlyAllSectionsCanBeTracedAndBadValuesAreRefused) {
    pretendSelected(0);
    // Leaves a stored choice that the empty selection no longer allows. OK must bring it back to
    // 1, all sections.
    flOptions.crossSections = 2;
    bool selectedEnabled = true;
    zuvtest::MessageLog log;
    zuvtest::runDialogScript([] { return flFlowTraceOptionsDialog() == 0; },
                             {zuvtest::whenShown(kDialog,
                                                 [&] {
                                                     selectedEnabled = zuvtest::enabled(zuvtest::dialogItem(kDialog, 26));
                                                     // One good value is typed beside two bad ones, to
                                                     // show that refusal goes field by field: density 4
                                                     // is stored, while decay 0 and direction limit 1.5
                                                     // leave the old values standing.
                                                     zuvtest::typeInto(kDialog, 10, "4");
                                                     zuvtest::typeInto(kDialog, 12, "0");
                                                     zuvtest::typeInto(kDialog, 16, "1.5");
                                                 }),
                              zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 1); })});
    EXPECT_FALSE(selectedEnabled);
    EXPECT_EQ(flOptions.crossSections, 1);
    EXPECT_DOUBLE_EQ(flGetParticleDensity(), 4);
    EXPECT_DOUBLE_EQ(flGetDecayRatio(), 0.5) << "a decay ratio of 0 would divide by zero";
    EXPECT_DOUBLE_EQ(flGetDirectionLimit(), FlowOptions{}.directionLimit);
    // The refused values must also be reported to the user, not dropped silently.
    EXPECT_FALSE(log.empty());
}

}  // namespace
}  // namespace flow_trace_dialog_test
