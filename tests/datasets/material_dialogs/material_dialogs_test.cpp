// The FEMWATER and SEEP2D material dialogs driven headless: number display,
// Homogeneous, the property flag and its MP1 card, Cancel's question, the
// curves through the XY Series Editor, and the SEEP2D enabling.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../foundation/recorder.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/datasets/material_property_flag.h"
#include "data/models/femwater/femwater_model.h"
#include "ui/models/seep2d/seep2d.h"
#include "platform/window/window.h"
#include "data/series/xy/xy_series.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// Each test prepares a material or a model option, queues clicks and typing in an IdleScript, and
// runs one of the two modal material dialogs inside runInToolkit. The dialogs edit copies of the
// materials, reached through mlDialogCurrentMaterial, and OK writes them back. Their return value
// is true when nothing has changed, which includes changes that were dropped. Script steps that
// return false are tried again, and the tests use this to wait until typed text or a closed window
// has taken effect before they click on.
constexpr int kFemwater = 73;
constexpr int kSeep = 258;
constexpr int kInquiry = 17;
constexpr int kEditor = 57;

std::string itemText(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }
bool itemEnabled(int n, int id) { return zuvtest::enabled(zuvtest::dialogItem(n, id)); }
// Looks for the letter e in either case, so it means something only for texts that are numbers.
bool exponentForm(const std::string& s) { return s.find_first_of("eE") != std::string::npos; }

// A fresh material list (material_1 current), the FEMWATER curve lists, the
// property flag at 0 and the SEEP2D analysis options as they were.
class MaterialDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        mlDeleteMaterialList();
        mlMaterialList = mlInitializeMaterialList();
        ASSERT_NE(mlMaterialList, nullptr);
        fwInitializeModel();
        flagBefore_ = mlMaterialPropertyFlag;
        mlMaterialPropertyFlag = 0;
        unconfined_ = seep2dModel.unconfined;
        modelType_ = seep2dModel.modelType;
    }
    void TearDown() override {
        fwDeleteModel();
        mlDeleteMaterialList();
        // These would otherwise go on pointing at materials of the list that was just deleted.
        mlCurrentMaterial = mlDefaultListMaterial = nullptr;
        mlMaterialPropertyFlag = flagBefore_;
        seep2dModel.unconfined = unconfined_;
        seep2dModel.modelType = modelType_;
    }
    Material* first() { return mlMaterialList->first; }
    // Adds a curve of two points and sorts the list. The tests compare the returned pointer with
    // list entries later, so they count on the series staying at its address through the sort.
    TimeSeries* addCurve(TimeSeriesList* list, const char* name) {
        const double x[2] = {-10, 0}, y[2] = {0.1, 0.4};
        TimeSeries* s = xyAddTimeSeries(list, x, y, 2, name, 0, -10, 10, 0, 0, 0.1, 0.3, 0, 0, 1, 0, 4, 4);
        xySortTimeSeriesList(list);
        return s;
    }

private:
    int flagBefore_ = 0, unconfined_ = 0, modelType_ = 0;
};

TEST_F(MaterialDialogs, ValuesSwitchToExponentFormOutsideTheirReadableRange) {
    MaterialProperties& p = first()->properties;
    // The values sit on either side of each change to exponent form. For the tensor it lies
    // between 0.0000099 and 0.000011, for the transport values between 0.0099 and 0.011. At the
    // large end 2e9 has ten digits before the point and six after, 16 in all, and 2e12 with three
    // decimals also makes 16. Zero is below both small limits and still stays in fixed form.
    const struct {
        int id;
        double* value;
        double shown;
        bool exponent;
    } cases[] = {
        {39, &p.kxx, 0.0000099, true},  // tensor: six digits
        {40, &p.kxy, 0.000011, false},
        {41, &p.kxz, 2e9, true},  // more than 15 significant digits in fixed form
        {42, &p.kyy, 0, false},
        {81, &p.distributionCoefficient, 0.0099, true},  // transport: three digits
        {45, &p.bulkDensity, 0.011, false},
        {49, &p.longitudinalDispersivity, 2e12, true},
        {50, &p.lateralDispersivity, 0, false},
    };
    // The values go in before the dialog opens, since it shows the copies it takes then.
    for (const auto& c : cases) *c.value = c.shown;
    std::vector<std::string> texts;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kFemwater, [&] {
            for (const auto& c : cases) texts.push_back(itemText(kFemwater, c.id));
            clickItem(kFemwater, 2);
        })});
        // Closing with item 2 and no edits counts as unchanged, so the dialog returns true.
        EXPECT_TRUE(mlFemwaterMaterialsDialog());
        EXPECT_TRUE(script.finished());
    });
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t k = 0; k < texts.size(); ++k)
        EXPECT_EQ(exponentForm(texts[k]), cases[k].exponent) << cases[k].shown << " shown as " << texts[k];
}

TEST_F(MaterialDialogs, HomogeneousMakesTheTensorIsotropicAndOkWritesItBack) {
    MaterialProperties& p = first()->properties;
    // Every component starts nonzero and unlike the others, so one that Homogeneous passed over
    // would show up in the checks. kxx is left for the script to type.
    p.kxy = 1, p.kxz = 2, p.kyz = 3, p.kyy = 4, p.kzz = 6;
    std::vector<std::string> shown;
    // Starting from true makes sure the false checked below really came from the dialog.
    bool result = true;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kFemwater, [] { typeInto(kFemwater, 39, "5"); }),
            [] {
                // The typed 5 has to reach the dialog's copy first. A click made sooner would
                // spread the old kxx over the diagonal.
                if (mlDialogCurrentMaterial->properties.kxx != 5.0) return false;
                clickItem(kFemwater, 6);
                return true;
            },
            [&] {
                for (int id : {40, 41, 42, 43, 44}) shown.push_back(itemText(kFemwater, id));
                clickItem(kFemwater, 1);
                return true;
            },
        });
        result = mlFemwaterMaterialsDialog();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_FALSE(result) << "OK after Homogeneous reports a change";
    ASSERT_EQ(shown.size(), 5u);
    // The items run kxy, kxz, kyy, kyz, kzz, so places 0, 1 and 3 are off the diagonal and become
    // 0, while 2 and 4 take the typed 5.
    for (int k : {0, 1, 3}) EXPECT_DOUBLE_EQ(std::stod(shown[k]), 0.0) << k;
    for (int k : {2, 4}) EXPECT_DOUBLE_EQ(std::stod(shown[k]), 5.0) << k;
    EXPECT_EQ(p.kxx, 5.0);
    EXPECT_EQ(p.kyy, 5.0);
    EXPECT_EQ(p.kzz, 5.0);
    EXPECT_EQ(p.kxy + p.kxz + p.kyz, 0.0);
    // After OK the current material is the one in the real list again, not the dialog's copy.
    EXPECT_EQ(mlCurrentMaterial, first());
}

// Tensor edits and the flag leave the unchanged state: Cancel asks nothing
// and drops them; a value edit makes Cancel ask, and its OK discards.
TEST_F(MaterialDialogs, CancelAsksOnlyAfterAValueEditAndDiscardsTheCopies) {
    first()->properties.kxx = 1.0;
    first()->properties.bulkDensity = 1.0;
    int asked = 0;
    bool quiet = false, afterEdit = false;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript tensorOnly({
            whenShown(kFemwater, [] { typeInto(kFemwater, 39, "7"); }),
            [] {
                if (mlDialogCurrentMaterial->properties.kxx != 7.0) return false;
                clickItem(kFemwater, 2);
                return true;
            },
            whenShown(kInquiry, [&] {
                ++asked;
                clickItem(kInquiry, 1);
            }),
        });
        quiet = mlFemwaterMaterialsDialog();
        EXPECT_EQ(asked, 0);

        zuvtest::IdleScript valueEdit({
            whenShown(kFemwater, [] { typeInto(kFemwater, 45, "3"); }),
            [] {
                if (mlDialogCurrentMaterial->properties.bulkDensity != 3.0) return false;
                clickItem(kFemwater, 2);
                return true;
            },
            whenShown(kInquiry, [&] {
                ++asked;
                clickItem(kInquiry, 1);
            }),
        });
        afterEdit = mlFemwaterMaterialsDialog();
        EXPECT_TRUE(valueEdit.finished());
    });
    EXPECT_TRUE(quiet);
    EXPECT_TRUE(afterEdit) << "discarded changes count as none";
    // One question over both runs, and it belongs to the second.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(first()->properties.kxx, 1.0);
    EXPECT_EQ(first()->properties.bulkDensity, 1.0);
    // The copied list and the links from the real materials to their copies are gone once the
    // dialog has closed, so nothing points at freed copies.
    EXPECT_EQ(mlDialogMaterialList, nullptr);
    EXPECT_EQ(first()->dialogLink, nullptr);
}

TEST_F(MaterialDialogs, ThePermeabilitySwitchRetitlesTheTensorAndReachesMp1OnlyThroughOk) {
    // OK is expected to put the new flag in the card, and Cancel to leave the 0 from before.
    const struct {
        int closeWith;
        const char* card;
    } cases[] = {{1, "MP1  1\n"}, {2, "MP1  0\n"}};
    for (const auto& c : cases) {
        // The OK case leaves the flag at 1, so each case sets its own start.
        mlMaterialPropertyFlag = 0;
        std::string title;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({
                whenShown(kFemwater,
                          [] {
                              EXPECT_EQ(itemText(kFemwater, 16), "Conductivity");
                              zuvtest::chooseRadio(kFemwater, 55, 56, 56);
                          }),
                [&] {
                    // The new title shows that the radio button has been dealt with, and only then
                    // is the dialog closed.
                    if (itemText(kFemwater, 16) != "Permeability") return false;
                    title = itemText(kFemwater, 16);
                    clickItem(kFemwater, c.closeWith);
                    return true;
                },
            });
            mlFemwaterMaterialsDialog();
            EXPECT_TRUE(script.finished());
        });
        EXPECT_EQ(title, "Permeability");
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(mlWriteMaterialPropertyFlag(f));
        // A stream open for both writing and reading must be repositioned between the two, and
        // here it must also go back to the start.
        std::rewind(f);
        char line[32] = {};
        // fgets keeps the line end, which is why the expected cards carry one.
        ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
        std::fclose(f);
        EXPECT_STREQ(line, c.card) << "closed with " << c.closeWith;
    }
    // A new project's list starts with conductivities again.
    mlMaterialPropertyFlag = 1;
    mlDeleteMaterialList();
    EXPECT_EQ(mlMaterialPropertyFlag, 0);
}

// A curve deleted in the editor may be the curve of another material: it
// forgets it, so no material holds the freed series.
TEST_F(MaterialDialogs, ACurveThroughTheEditorIsNamedAndADeletedOneForgottenEverywhere) {
    // The fresh list already holds one material, so this makes two that can share a curve.
    Material* other = mlNewMaterial(mlMaterialList);
    std::snprintf(other->name, sizeof other->name, "other");
    mlSortMaterialsByName(mlMaterialList);
    Material* shown = nullptr;
    // Sorting may have changed the order, so the first material is found as the one that is not
    // the new one, not by its place.
    for (Material* m = mlMaterialList->first; m; m = m->next)
        if (m != other) shown = m;
    mlCurrentMaterial = shown;
    TimeSeries* kept = addCurve(fwMoistureContentCurves, "kept");
    TimeSeries* doomed = addCurve(fwMoistureContentCurves, "doomed");
    // Both materials share the doomed curve, but only one of them is shown in the dialog when it
    // is deleted.
    shown->moistureContentCurve = doomed;
    other->moistureContentCurve = doomed;
    std::string nameBefore, nameAfter, cancelLabel;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kFemwater,
                      [&] {
                          nameBefore = itemText(kFemwater, 33);
                          clickItem(kFemwater, 7);
                      }),
            whenShown(kEditor, [] { clickItem(kEditor, 67); }),
            whenShown(kInquiry, [] { clickItem(kInquiry, 1); }),
            [] {
                // The editor's OK waits until the question is gone, as the editor cannot be used
                // while that is open. The next step waits for the editor in the same way.
                if (tkIsWindowShown(kInquiry)) return false;
                clickItem(kEditor, 1);
                return true;
            },
            [&] {
                if (tkIsWindowShown(kEditor)) return false;
                nameAfter = itemText(kFemwater, 33);
                // The button's text is read after the curve list has changed, when it no longer
                // offers to cancel.
                cancelLabel = itemText(kFemwater, 2);
                clickItem(kFemwater, 1);
                return true;
            },
        });
        EXPECT_FALSE(mlFemwaterMaterialsDialog());
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(nameBefore, "doomed");
    EXPECT_EQ(nameAfter, "kept");
    EXPECT_EQ(cancelLabel, "Close");
    EXPECT_EQ(fwMoistureContentCurves->count, 1);
    EXPECT_EQ(fwMoistureContentCurves->head, kept);
    // The two materials end differently: the shown one takes the curve that is left in the editor,
    // while the other loses its curve and gets no replacement.
    EXPECT_EQ(shown->moistureContentCurve, kept);
    EXPECT_EQ(other->moistureContentCurve, nullptr);
}

TEST_F(MaterialDialogs, AMaterialWithoutCurvesShowsNotDefinedAndEmptyPlots) {
    std::vector<std::string> names;
    // The two colours start out different, so they cannot match by never having been read.
    std::uint32_t background = 0, middle = 1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kFemwater, [&] {
            for (int id : {33, 34, 35}) names.push_back(itemText(kFemwater, id));
            // The corner pixel gives the bare background to compare with a pixel further inside,
            // where an axis or a curve could leave its colour.
            background = zuvtest::canvasPixel(kFemwater, 10, 1, 1);
            middle = zuvtest::canvasPixel(kFemwater, 10, 40, 25);
            zuvtest::savePng(tkFindWindow(kFemwater, 1, 0)->window, "femwater-materials");
            clickItem(kFemwater, 2);
        })});
        mlFemwaterMaterialsDialog();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(names, (std::vector<std::string>(3, "Not Defined")));
    EXPECT_EQ(middle, background) << "nothing drawn";
}

TEST_F(MaterialDialogs, Seep2DEnablingFollowsTheAnalysisOptions) {
    // Edits k1, k2, angle, ho, kro, alpha, n.
    const int edits[] = {3, 5, 6, 20, 21, 7, 19};
    // The seven answers stand in the order of edits. With unconfined at 0 only the first three are
    // open, whatever the model. With it at 1, model 1 adds items 20 and 21, and model 2 adds 7 and
    // 19 instead.
    const struct {
        int unconfined, model;
        bool enabled[7];
    } cases[] = {
        {0, 0, {true, true, true, false, false, false, false}}, {0, 1, {true, true, true, false, false, false, false}},
        {0, 2, {true, true, true, false, false, false, false}}, {0, 3, {true, true, true, false, false, false, false}},
        {1, 0, {true, true, true, false, false, false, false}}, {1, 1, {true, true, true, true, true, false, false}},
        {1, 2, {true, true, true, false, false, true, true}},
        // An unknown model leaves the template's enabling.
        {1, 3, {true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        std::vector<bool> seen;
        zuvtest::runInToolkit([&] {
            // The program's start sets up the model record afresh.
            seep2dModel.unconfined = c.unconfined;
            seep2dModel.modelType = c.model;
            zuvtest::IdleScript script({whenShown(kSeep, [&] {
                // The states are collected while the dialog is open and compared after it has
                // closed, in one go for each pair of options.
                for (int id : edits) seen.push_back(itemEnabled(kSeep, id));
                clickItem(kSeep, 2);
            })});
            EXPECT_TRUE(mlSeep2DMaterialsDialog());
            EXPECT_TRUE(script.finished());
        });
        EXPECT_EQ(seen, std::vector<bool>(c.enabled, c.enabled + 7)) << c.unconfined << " " << c.model;
    }
}

TEST_F(MaterialDialogs, ACancelAfterAClickTrackedOutsideAWaitAsksNothing) {
    // A click in a graphics window is tracked (is it a drag?) once the main
    // loop's wait has returned; the dialog opened next has its first field
    // focused, which the user did not do, and nothing changed to ask about.
    int asked = 0;
    bool unchanged = false;
    zuvtest::runInToolkit([&] {
        // The case needs the button to be up at the start: one reported as held would mean a click
        // still being tracked.
        ASSERT_EQ(tkIsLeftButtonDown(), 0);
        zuvtest::IdleScript script({
            whenShown(kSeep, [] { clickItem(kSeep, 2); }),
            whenShown(kInquiry, [&] {
                ++asked;
                clickItem(kInquiry, 1);
            }),
        });
        unchanged = mlSeep2DMaterialsDialog();
    });
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(unchanged);
}

TEST_F(MaterialDialogs, Seep2DValuesAreClampedToTheirLimitsAndWrittenBackOnOk) {
    MessageRecorder messages;
    bool result = true;
    zuvtest::runInToolkit([&] {
        // Unconfined 1 with model 2 is the pairing that opens item 7, so that the value typed
        // there is taken.
        seep2dModel.unconfined = 1;
        seep2dModel.modelType = 2;
        zuvtest::IdleScript script({
            whenShown(kSeep,
                      [] {
                          typeInto(kSeep, 3, "2.5e-7");
                          typeInto(kSeep, 7, "-4");
                      }),
            [] {
                // Waits until the first typed number is in the dialog's copy before the picture is
                // taken and OK is pressed.
                if (mlDialogCurrentMaterial->seepK1 != 2.5e-7) return false;
                zuvtest::savePng(tkFindWindow(kSeep, 1, 0)->window, "seep2d-materials");
                clickItem(kSeep, 1);
                return true;
            },
        });
        result = mlSeep2DMaterialsDialog();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_FALSE(result);
    // The number comes back exactly, so neither the text in the edit nor its limits changed it.
    EXPECT_EQ(first()->seepK1, 2.5e-7);
    // The typed -4 is below the lower limit. The check asks only that no negative value reaches
    // the material, whatever value takes its place.
    EXPECT_GE(first()->vanGenuchtenAlpha, 0.0);
}

}  // namespace
