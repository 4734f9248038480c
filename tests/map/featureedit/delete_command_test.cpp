// Edit > Delete on the map: the command's rows reach the coverage's point
// and arc deletions, points first.
#include <gtest/gtest.h>

#include "../coverage/map_fixture.h"
#include "app/delete_selection.h"
#include "app/shell.h"
#include "ui/common/shell_options.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using maptest::MapTest;

class DeleteCommand : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        savedHooks = gsDeleteHooks;
        savedConfirm = confirmDeletions;
        savedModule = currentModule;
        savedTool = currentTool;
        gsDeleteHooks = GsDeleteHooks{};
        feConnectFeatureEdit();
        confirmDeletions = 0;
        currentModule = MODULE_MAP;
        currentTool = 64;
    }
    void TearDown() override {
        gsDeleteHooks = savedHooks;
        confirmDeletions = savedConfirm;
        currentModule = savedModule;
        currentTool = savedTool;
        MapTest::TearDown();
    }
    GsDeleteHooks savedHooks;
    BYTE savedConfirm = 0;
    int savedModule = 0, savedTool = 0;
};

TEST_F(DeleteCommand, SelectedPointsGoFirstThenSelectedArcs) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* mid = node(10, 0);
    FeaturePoint* b = node(20, 0);
    arc(a, mid);
    FeatureArc* second = arc(mid, b);
    FeatureArc* other = arc(node(0, 10), node(20, 10));
    mid->selected = 1;
    other->selected = 1;
    EXPECT_EQ(gsDeletePriorityKind(), GS_DELETE_FEATURE_POINTS);
    gsDeleteSelection();
    check();
    EXPECT_EQ(cov()->arcs.count, 2);  // the two joined into one
    (void)second;
    // One kind goes at a time and the delete ends by emptying every
    // selection: the selected arc stays, no longer selected.
    EXPECT_FALSE(other->selected);
    EXPECT_EQ(gsDeletePriorityKind(), -1);
    other->selected = 1;
    EXPECT_EQ(gsDeletePriorityKind(), GS_DELETE_ARCS);
    gsDeleteSelection();
    check();
    EXPECT_EQ(cov()->arcs.count, 1);
    EXPECT_EQ(gsDeletePriorityKind(), -1);
    // Every arc selected: all go with their nodes.
    cov()->arcs.head->selected = 1;
    gsDeleteSelection();
    check();
    EXPECT_EQ(cov()->arcs.count, 0);
    EXPECT_EQ(cov()->nodes.count, 0);
}

}  // namespace
