// The Coverages dialog driven as the user would: rows made, copied, deleted,
// renamed, shown and hidden, applied in order on OK and thrown away on
// Cancel; the coverage copy and the type changes' consequences.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../coverage/map_fixture.h"
#include "data/datasets/material.h"
#include "foundation/heap.h"
#include "data/map/attributes/feature_attributes.h"
#include "ui/map/dialogs/coverage_dialog.h"
#include "ui/series/observation/observation_import.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

constexpr int kDialog = 54;

void pick(int row) {
    HWND list = zuvtest::dialogItem(kDialog, 3);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageA(tkGetWindowHandle(kDialog), WM_COMMAND, MAKEWPARAM(3, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    PostMessageA(tkGetWindowHandle(kDialog), WM_NULL, 0, 0);
}

std::function<bool()> act(std::function<void()> f) { return whenShown(kDialog, std::move(f)); }

class CoverageDialogTest : public maptest::MapTest {
protected:
    bool run(std::vector<std::function<bool()>> steps) {
        bool ok = false;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            ok = feDialogCoverage();
            EXPECT_TRUE(script.finished());
        });
        return ok;
    }
    // A second coverage after the default one in the list (new ones are
    // prepended: it becomes the list's head).
    Coverage* second(const char* name) {
        Coverage* c = nullptr;
        feNewFeatureCoverage(&c);
        std::snprintf(c->name, sizeof c->name, "%s", name);
        return c;
    }
    std::vector<std::string> rows() { return zuvtest::listRows(kDialog, 3); }
};

TEST_F(CoverageDialogTest, TheLastCoverageCannotBeDeleted) {
    zuvtest::MessageLog log;
    Coverage* only = cov();
    EXPECT_TRUE(run({act([] { clickItem(kDialog, 5); }), act([] { clickItem(kDialog, 1); })}));
    EXPECT_EQ(log.texts(), std::vector<std::string>{
                               "At least one coverage must always be present--You cannot delete the last coverage."});
    EXPECT_EQ(coverages, only);
    EXPECT_EQ(coverageCount, 1);
}

// Deleting a coverage with nodes asks; a new, empty row goes without a word.
TEST_F(CoverageDialogTest, DeletingAsksOnlyWhenFeatureObjectsExist) {
    arc(node(0, 0), node(5, 0));
    Coverage* withArcs = cov();
    Coverage* other = second("other");
    bool asked = false;
    std::vector<std::string> shown;
    EXPECT_TRUE(run({act([] { clickItem(kDialog, 4); }),   // a new row, selected
                     act([] { clickItem(kDialog, 5); }),   // goes without a question
                     act([&] {
                         shown = rows();
                         pick(1);  // the coverage with the arc
                     }),
                     act([] { clickItem(kDialog, 5); }), whenShown(17, [&] {
                         asked = true;
                         clickItem(17, 1);
                     }),
                     act([] { clickItem(kDialog, 1); })}));
    EXPECT_EQ(shown, (std::vector<std::string>{"v other", "v default coverage (active)"}));
    EXPECT_TRUE(asked);
    EXPECT_EQ(coverages, other);
    EXPECT_EQ(other->next, nullptr);
    EXPECT_EQ(coverageCount, 1);
    EXPECT_EQ(currentCoverage, other);
    (void)withArcs;
}

// A name typed and OK at once: the rename happens before OK is handled; a
// name longer than a coverage's is cut at 63 characters.
TEST_F(CoverageDialogTest, ANameTypedIsTakenOnOkAndCutToACoverageName) {
    const std::string longName(80, 'x');
    for (const std::string& typed : {std::string("wells"), longName}) {
        EXPECT_TRUE(run({act([&] {
            typeInto(kDialog, 10, typed);
            clickItem(kDialog, 1);
        })}));
        EXPECT_EQ(std::string(cov()->name), typed.substr(0, 63));
    }
}

TEST_F(CoverageDialogTest, ACtrlSelectionTogglesThatRowsVisibility) {
    Coverage* other = second("other");
    std::vector<std::string> after;
    // The key goes down and up as input of its own, between the picks.
    EXPECT_TRUE(run({act([] { platform::wmInputKey(VK_CONTROL, true); }), act([] { pick(0); }),
                     act([] { platform::wmInputKey(VK_CONTROL, false); }),
                     act([&] {
                         after = rows();
                         pick(1);  // back to the active row
                     }),
                     act([] { clickItem(kDialog, 1); })}));
    EXPECT_EQ(after, (std::vector<std::string>{"  other", "v default coverage (active)"}));
    EXPECT_EQ(other->shown, 0);
    EXPECT_EQ(cov()->shown, 1);
}

TEST_F(CoverageDialogTest, ACopyOfAHiddenCoverageIsHiddenAndJoinsTheListOnOk) {
    Coverage* source = cov();
    source->shown = 0;
    source->type = ctMfLocal;
    source->elevation = 4.0;
    FeaturePoint* p = node(1, 1, 'p');
    p->z = 4.0;
    std::vector<std::string> shown;
    EXPECT_TRUE(run({act([] { clickItem(kDialog, 6); }), act([&] {
                         shown = rows();
                         clickItem(kDialog, 1);
                     })}));
    EXPECT_EQ(shown, (std::vector<std::string>{"  default coverage (active)", "  copied coverage"}));
    ASSERT_EQ(coverageCount, 2);
    Coverage* copy = source->next;
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "copied coverage");
    EXPECT_EQ(copy->type, ctMfLocal);
    EXPECT_EQ(copy->shown, 0);
    EXPECT_DOUBLE_EQ(copy->elevation, 4.0);
    ASSERT_NE(copy->points.head, nullptr);
    EXPECT_EQ(currentCoverage, copy);  // the selected row
    check();
}

TEST_F(CoverageDialogTest, CancelThrowsAwayNewAndCopiedRows) {
    Coverage* only = cov();
    arc(node(0, 0), node(5, 0));
    EXPECT_FALSE(run({act([] { clickItem(kDialog, 4); }), act([] { clickItem(kDialog, 6); }),
                      act([] { typeInto(kDialog, 10, "renamed"); }), act([] { clickItem(kDialog, 2); })}));
    EXPECT_EQ(coverages, only);
    EXPECT_EQ(only->next, nullptr);
    EXPECT_EQ(coverageCount, 1);
    EXPECT_STREQ(only->name, "default coverage");
}

// The elevation typed moves every point, node and vertex; the type chosen
// brings what it needs.
TEST_F(CoverageDialogTest, ElevationAndTypeChangesReachTheObjects) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 0);
    FeatureArc* r = arc(a, b, {{5, 1}});
    FeaturePoint* w = node(3, 3, 'p');
    a->z = b->z = w->z = 0.0;
    // Two measurement types kept from an earlier observation use.
    auto* settings = utNew<ObservationSettings>();
    settings->typeCount = 2;
    settings->typeFlags = static_cast<std::int32_t*>(std::calloc(2, sizeof(std::int32_t)));
    settings->typeNames = static_cast<char(*)[255]>(std::calloc(2, 255));
    cov()->observationSettings = settings;
    EXPECT_TRUE(run({act([] {
        typeInto(kDialog, 11, "12.5");
        zuvtest::chooseRadio(kDialog, 13, 19, 19);  // Observation
        clickItem(kDialog, 1);
    })}));
    EXPECT_EQ(cov()->type, ctObserve);
    EXPECT_DOUBLE_EQ(cov()->elevation, 12.5);
    for (const FeaturePoint* p : {a, b, w, r->vertices->vertex}) EXPECT_DOUBLE_EQ(p->z, 12.5);
    ASSERT_NE(cov()->observationSettings, nullptr);
    ASSERT_NE(w->nodeData->atts.observation, nullptr);
    EXPECT_EQ(w->nodeData->atts.observation->measurementCount, 2);
    EXPECT_EQ(r->atts.kind, akObservation);
    EXPECT_NE(r->atts.observation, nullptr);

    // To 2D Mesh: every polygon without a material gets the current one.
    // The first change may have built them with the current material of
    // whatever list an earlier test left.
    for (FeaturePoly* p = cov()->polys.head; p; p = p->next) p->atts.material = nullptr;
    Material m{};
    Material* saved = mlCurrentMaterial;
    mlCurrentMaterial = &m;
    EXPECT_TRUE(run({act([] {
        zuvtest::chooseRadio(kDialog, 13, 19, 15);
        clickItem(kDialog, 1);
    })}));
    mlCurrentMaterial = saved;
    EXPECT_EQ(cov()->type, ct2DMesh);
    EXPECT_EQ(cov()->polys.head->atts.material, &m);
    cov()->polys.head->atts.material = nullptr;
}

// The observation options from the Options... button: types added,
// deleted and renamed on the row's copy; on OK each point keeps every
// measurement with its type, whichever type in the middle went.
TEST_F(CoverageDialogTest, ObservationOptionsKeepEachMeasurementWithItsType) {
    constexpr int kOptions = 261;
    FeaturePoint* w = node(3, 3, 'p');
    cov()->type = ctObserve;
    cov()->observationSettings = utNew<ObservationSettings>();
    cov()->observationSettings->objectKind = 3;  // a 3D grid
    for (const char* name : {"A", "B", "C"}) obiAddMeasurementType(cov(), name, 0);
    for (int i = 0; i < 3; ++i) w->nodeData->atts.observation->measurements[i].value = i + 1;
    auto pickType = [](int row) { zuvtest::pickListRow(kOptions, 16, row); };
    bool layerOnlyWithGrid = false, layerOnlyWithNearest = true, greyedWithoutTypes = false;
    std::vector<std::string> rows;
    EXPECT_TRUE(run({act([] { clickItem(kDialog, 31); }),
                     whenShown(kOptions, [&] { pickType(1); }),
                     whenShown(kOptions, [&] {
                         layerOnlyWithGrid = IsWindowEnabled(zuvtest::dialogItem(kOptions, 14));
                         clickItem(kOptions, 18);  // B goes
                     }),
                     whenShown(kOptions, [] { clickItem(kOptions, 17); }),
                     whenShown(kOptions, [] {
                         typeInto(kOptions, 20, "D");
                         zuvtest::chooseRadio(kOptions, 22, 23, 23);
                         zuvtest::chooseRadio(kOptions, 12, 13, 13);
                     }),
                     whenShown(kOptions, [&] { pickType(2); }),
                     whenShown(kOptions, [&] {
                         layerOnlyWithNearest = IsWindowEnabled(zuvtest::dialogItem(kOptions, 14));
                         rows = zuvtest::listRows(kOptions, 16);
                         clickItem(kOptions, 1);
                     }),
                     act([] { clickItem(kDialog, 1); })}));
    EXPECT_TRUE(layerOnlyWithGrid);
    EXPECT_FALSE(layerOnlyWithNearest);
    EXPECT_EQ(rows, (std::vector<std::string>{"A", "C", "D"}));
    const ObservationSettings* s = cov()->observationSettings;
    ASSERT_EQ(s->typeCount, 3);
    EXPECT_STREQ(s->typeNames[2], "D");
    EXPECT_EQ(s->typeFlags[0], 0);
    EXPECT_EQ(s->typeFlags[2], 1);
    EXPECT_EQ(s->interpolateInTime, 1);
    EXPECT_EQ(s->activeType, 2);
    const ObservationAtts* o = w->nodeData->atts.observation;
    ASSERT_EQ(o->measurementCount, 3);
    EXPECT_EQ(o->measurements[0].value, 1.0);
    EXPECT_EQ(o->measurements[1].value, 3.0);
    EXPECT_EQ(o->measurements[2].value, 0.0);

    // The only type deleted: the type controls grey, and OK leaves the
    // points without measurements.
    EXPECT_TRUE(run({act([] { clickItem(kDialog, 31); }),
                     whenShown(kOptions, [] { clickItem(kOptions, 18); }),
                     whenShown(kOptions, [] { clickItem(kOptions, 18); }),
                     whenShown(kOptions, [] { clickItem(kOptions, 18); }),
                     whenShown(kOptions, [&] {
                         greyedWithoutTypes = !IsWindowEnabled(zuvtest::dialogItem(kOptions, 20)) &&
                                              !IsWindowEnabled(zuvtest::dialogItem(kOptions, 18));
                         clickItem(kOptions, 1);
                     }),
                     act([] { clickItem(kDialog, 1); })}));
    EXPECT_TRUE(greyedWithoutTypes);
    EXPECT_EQ(cov()->observationSettings->typeCount, 0);
    EXPECT_EQ(w->nodeData->atts.observation->measurementCount, 0);
    EXPECT_EQ(w->nodeData->atts.observation->measurements, nullptr);
}

// Choosing another row makes its coverage current and clears the
// selections; the active row chosen changes nothing; an elevation left as
// it was leaves the z values alone.
TEST_F(CoverageDialogTest, TheChosenRowBecomesCurrentAndSelectionsClear) {
    FeaturePoint* p = node(1, 1, 'p');
    p->z = 3.0;
    p->selected = 1;
    Coverage* first = cov();
    Coverage* other = second("other");
    // The selection markers are erased in the plan view.
    ASSERT_TRUE(vwAllocViewMatrices());
    vwSetIdentity(vwView.viewMatrix);
    EXPECT_TRUE(run({act([] { pick(1); }), act([] { clickItem(kDialog, 1); })}));
    EXPECT_EQ(currentCoverage, first);
    EXPECT_EQ(p->selected, 1);
    EXPECT_DOUBLE_EQ(p->z, 3.0);
    EXPECT_TRUE(run({act([] { pick(0); }), act([] { clickItem(kDialog, 1); })}));
    vwFreeViewMatrices();
    EXPECT_EQ(currentCoverage, other);
    EXPECT_EQ(p->selected, 0);
}

// Memory running out while the rows are made: the report names the dialog,
// no dialog opens and the coverages are as they were.
TEST_F(CoverageDialogTest, NoMemoryForTheRowsEndsTheDialogWithNothingChanged) {
    Coverage* other = second("other");
    zuvtest::MessageLog log;
    bool ok = true;
    zuvtest::runInToolkit([&] {
        utFailAllocationAfter(1);  // the first row's record, then none
        ok = feDialogCoverage();
        utFailAllocationAfter(-1);
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.texts()[0].find("feDialogCoverage"), std::string::npos) << log.texts()[0];
    EXPECT_EQ(coverages, other);
    EXPECT_EQ(coverageCount, 2);
}

}  // namespace
