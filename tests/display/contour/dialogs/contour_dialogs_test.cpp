// The contour, contour value, label, colour ramp and colour fringe option
// dialogs driven headless as the user drives them, directly and through
// the Data menu of the real program.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../../datasets/scratch.h"
#include "../../../grid/grid_fixture.h"
#include "app/settings/settings_keys.h"
#include "foundation/settings_registry.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_dialogs.h"
#include "data/display/contour_options.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "render/style/color_ramp_options.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "support/scratch.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using zuvtest::Steps;
using zuvtest::operator+;
using zuvtest::step;

// Opens the option dialogs in a headless frame loop while a script plays the user, then checks the
// global options, the logged messages and the label lists. A script is set up before the dialog
// call, because that call returns only when the dialog has closed; its steps type, click and read
// texts into locals that are compared afterwards. In these dialogs item 1 is OK and item 2 is
// Cancel. The dialogs edit shared globals, so the tests hold a Saved object that puts them back.
// The last group reaches the dialogs through the Data menu of the running program, with a grid
// built in the first step.
bool enabled(int n, int id) {
    HWND h = zuvtest::dialogItem(n, id);
    return h && IsWindowEnabled(h);
}

std::string textOf(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }

// An empty result from savePng means no picture was written, and that fails the test.
void picture(int n, const char* name) { EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(n), name).empty()); }

// The options the dialogs edit, put back afterwards, and no labels left.
struct Saved {
    // These initialisers copy the globals before the constructor body runs, so the copies hold
    // what was there before the reset.
    ContourOptions contours = contourOptions;
    ColorRampOptions ramp = colorRampOptions;
    FringeOptions fringes = fringeOptions;
    DataColorOptions data2D = dataColor2D;
    Grid2DDisplayOptions grid2D = grid2DDisplay;
    std::int32_t drawColor = contourDrawColor;
    BYTE reversed = rampReversed;
    int module = currentModule;
    // Only the contour options start from their defaults; a test sets the fields of the other
    // options it depends on.
    Saved() { contourOptions = ContourOptions(); }
    ~Saved() {
        contourOptions = contours;
        colorRampOptions = ramp;
        fringeOptions = fringes;
        dataColor2D = data2D;
        grid2DDisplay = grid2D;
        contourDrawColor = drawColor;
        rampReversed = reversed;
        currentModule = module;
        // Labels a test hung on the global lists are removed here too, so a test that fails half
        // way leaves none for the next one.
        cnDeleteAllContourLabels();
    }
};

ContourLabel* oneLabel() {
    // The braces zero the other fields, next included, so this is a complete list of one. Whoever
    // stores the pointer in a label list hands it over for deletion.
    auto* l = new ContourLabel{};
    l->value = 5.0;
    return l;
}

// ---- Contour Options --------------------------------------------------------------------------------

TEST(ContourOptionsDialog, WithoutDataTheRangeShowsQuestionMarks) {
    Saved saved;
    std::vector<std::string> range;
    // 9 is neither of the results the dialog gives, 0 or 1, so a result that was never assigned
    // would show.
    BYTE result = 9;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(6, [&] {
            // Items 17, 18 and 19 show the minimum, the maximum and their difference.
            for (int id : {17, 18, 19}) range.push_back(textOf(6, id));
            zuvtest::clickItem(6, 2);
        })});
        result = cnContourOptionsDialog(0);
    });
    EXPECT_EQ(range, (std::vector<std::string>{"?", "?", "?"}));
    EXPECT_EQ(result, 0);
}

TEST(ContourOptionsDialog, OkMarksSpecifiedValuesByPosition) {
    // An entry is marked when its position, counted from 1, is a multiple of the number typed.
    // With three values, 2 marks the second, 3 marks the third and 1 marks them all.
    struct Case {
        int labelNth, boldNth;
        std::vector<BYTE> labels, bolds;
    } cases[] = {
        {2, 3, {0, 1, 0}, {0, 0, 1}},
        {1, 2, {1, 1, 1}, {0, 1, 0}},
        // Every 0th marks nothing.
        {0, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Saved saved;
        // Option 2 is the choice of specified values, the entries whose marks are checked here.
        contourOptions.intervalOption = 2;
        contourOptions.specifiedCount = 3;
        // The values already ascend, so sorting could not move a mark to another entry.
        const float values[] = {3, 5, 9};
        for (int i = 0; i < 3; ++i) {
            contourOptions.specified[i].value = values[i];
            // Every mark starts set, so a 0 expected below proves that OK cleared it and did not
            // just leave it alone.
            contourOptions.specified[i].label = 1;
            contourOptions.specified[i].bold = 1;
        }
        contourOptions.labelContours = 1;
        contourOptions.boldContours = 1;
        zuvtest::runWithFrame([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(6, [&] {
                zuvtest::typeInto(6, 24, std::to_string(c.labelNth));
                zuvtest::typeInto(6, 25, std::to_string(c.boldNth));
                zuvtest::clickItem(6, 1);
            })});
            EXPECT_EQ(cnContourOptionsDialog(0), 1);
        });
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(contourOptions.specified[i].label, c.labels[i]) << c.labelNth << " entry " << i;
            EXPECT_EQ(contourOptions.specified[i].bold, c.bolds[i]) << c.boldNth << " entry " << i;
        }
    }
}

TEST(ContourOptionsDialog, EnablingRules) {
    Saved saved;
    // Colour option 0 is the solid colour and interval option 0 the number of contours; the first
    // look must match these two.
    contourOptions.colorOption = 0;
    contourOptions.labelContours = 1;
    contourOptions.intervalOption = 0;
    struct Seen {
        // The order of these fields is the order of the ids in look below, which fills them by
        // position.
        bool number, interval, values, rangeCheck, lineColour, ramp, labelOpts, every, tension;
    };
    Seen first{}, fill{}, spline{}, values{};
    auto look = [](Seen* s) {
        *s = {enabled(6, 20), enabled(6, 21), enabled(6, 3),  enabled(6, 36), enabled(6, 40),
              enabled(6, 4),  enabled(6, 5),  enabled(6, 24), enabled(6, 39)};
    };
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(6,
                                                        [&] {
                                                            look(&first);
                                                            // Items 31 to 33 are the radio group of the
                                                            // contouring method; 32 is colour fill and 33 the
                                                            // spline.
                                                            zuvtest::chooseRadio(6, 31, 33, 32);
                                                        }),
                                    zuvtest::whenShown(6,
                                                        [&] {
                                                            look(&fill);
                                                            zuvtest::chooseRadio(6, 31, 33, 33);
                                                            // Items 27 to 29 choose how the intervals are given;
                                                            // 29 is specified values. Both radios change in one
                                                            // step, so the next look sees them together.
                                                            zuvtest::chooseRadio(6, 27, 29, 29);
                                                        }),
                                    zuvtest::whenShown(6,
                                                        [&] {
                                                            look(&spline);
                                                            // One look serves both sets of checks: the method
                                                            // governs tension, line colour and labels, the
                                                            // interval choice governs number, interval, values
                                                            // and range check.
                                                            values = spline;
                                                            zuvtest::clickItem(6, 2);
                                                        })});
        cnContourOptionsDialog(0);
    });
    // With the number of contours chosen, its field is open while the interval field and the
    // values button are grey.
    EXPECT_TRUE(first.number && !first.interval && !first.values && first.rangeCheck);
    EXPECT_TRUE(first.lineColour && !first.ramp && first.labelOpts && first.every && !first.tension);
    // Colour fill greys the line colour and the every-n lines though the
    // solid colour is chosen.
    EXPECT_TRUE(!fill.lineColour && fill.ramp && !fill.labelOpts && !fill.every);
    EXPECT_TRUE(spline.tension && spline.lineColour && spline.every && spline.labelOpts);
    // Specified values leave just the values button open in this group: there is no number,
    // interval or range left to enter.
    EXPECT_TRUE(!values.number && !values.interval && values.values && !values.rangeCheck);
    // Cancel put the method and interval choice back.
    EXPECT_EQ(contourOptions.contouringMethod, 0);
    EXPECT_EQ(contourOptions.intervalOption, 0);
}

TEST(ContourOptionsDialog, ASubDialogsOkTurnsCancelIntoClose) {
    Saved saved;
    contourOptions.intervalOption = 2;
    std::string cancelText;
    BYTE result = 0;
    zuvtest::runWithFrame([&] {
        // Item 3 opens the contour values dialog, window 7, on top of this one.
        zuvtest::IdleScript script({zuvtest::whenShown(6, [] { zuvtest::clickItem(6, 3); }),
                                    zuvtest::whenShown(7,
                                                        [] {
                                                            // A single value is enough for the sub-dialog's OK
                                                            // to change the options.
                                                            zuvtest::typeInto(7, 14, "4");
                                                            zuvtest::clickItem(7, 1);
                                                        }),
                                    [] { return !tkIsWindowShown(7); },
                                    zuvtest::whenShown(6,
                                                        [&] {
                                                            // Read after window 7 has gone, because the button
                                                            // is renamed as a result of its OK.
                                                            cancelText = textOf(6, 2);
                                                            zuvtest::clickItem(6, 2);
                                                        })});
        result = cnContourOptionsDialog(0);
    });
    EXPECT_EQ(cancelText, "Close");
    // The button clicked was still item 2, yet the result is 1: the values accepted in the
    // sub-dialog stand, so the caller has to hear of a change.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(contourOptions.specifiedCount, 1);
}

TEST(ContourOptionsDialog, AMinimumAboveTheMaximumIsRefusedUntilMended) {
    Saved saved;
    // The range check has to be on for 8 and 2 to be compared.
    contourOptions.useSpecifiedRange = 1;
    contourOptions.specifiedMin = 8.0;
    contourOptions.specifiedMax = 2.0;
    // The log has to exist while the dialog runs, to catch the warning.
    MessageLog log;
    bool stayed = false;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(6, [] { zuvtest::clickItem(6, 1); }),
                                    zuvtest::whenShown(6,
                                                        [&] {
                                                            // Reached only if window 6 is still up after the
                                                            // first OK.
                                                            stayed = true;
                                                            // The new minimum equals the maximum, 2 and 2, and
                                                            // that is accepted: just a minimum above the maximum
                                                            // holds the dialog open.
                                                            zuvtest::typeInto(6, 22, "2");
                                                            zuvtest::clickItem(6, 1);
                                                        })});
        EXPECT_EQ(cnContourOptionsDialog(0), 1);
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(log.contains(mkWarning, "Minimum contour elevation should be less than maximum contour elevation."));
    EXPECT_DOUBLE_EQ(contourOptions.specifiedMin, 2.0);
}

// ---- Contour Values --------------------------------------------------------------------------------

TEST(ContourValuesDialog, ValuesAreSortedAndShownAgainAsTyped) {
    Saved saved;
    std::vector<std::string> shown;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(7, [] {
            // Field 15 is left blank, so a gap between the values must be skipped and not end the
            // list.
            zuvtest::typeInto(7, 14, "10");
            zuvtest::typeInto(7, 16, "2.50");
            zuvtest::typeInto(7, 17, "7");
            zuvtest::clickItem(7, 1);
        })});
        EXPECT_EQ(cnContourValuesDialog(), 1);
        // A second script for a second opening, created once the first dialog has returned, reads
        // back what was stored.
        zuvtest::IdleScript again({zuvtest::whenShown(7, [&] {
            for (int id = 14; id <= 17; ++id) shown.push_back(textOf(7, id));
            zuvtest::clickItem(7, 2);
        })});
        EXPECT_EQ(cnContourValuesDialog(), 0);
    });
    ASSERT_EQ(contourOptions.specifiedCount, 3);
    const float values[] = {2.5f, 7.0f, 10.0f};
    // The number of decimals typed is kept with each value and is sorted along with it; without it
    // 2.50 would come back as 2.5.
    const int decimals[] = {2, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // All three values have an exact float form, so plain equality is fit here.
        EXPECT_EQ(contourOptions.specified[i].value, values[i]);
        EXPECT_EQ(contourOptions.specified[i].decimals, decimals[i]);
    }
    // The fourth field is past the last value and must be empty, not 0.
    EXPECT_EQ(shown, (std::vector<std::string>{"2.50", "7", "10", ""}));
}

TEST(ContourValuesDialog, TextsThatAreNoNumberAreRefused) {
    // A C number parser such as strtod would take "+3", "1e5" and " 4", and would stop after the 1
    // of "1a"; the dialog wants plain digits, so all are refused. "-" and "." have no digit at
    // all.
    for (const char* bad : {"1a", "+3", "1e5", " 4", "-", "."}) {
        Saved saved;
        contourOptions.specifiedCount = 1;
        // One value is stored beforehand, to show that a refusal leaves the old list as it was.
        contourOptions.specified[0].value = 8.0f;
        MessageLog log;
        int attempts = 0;
        zuvtest::runWithFrame([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(7,
                                                            [&] {
                                                                zuvtest::typeInto(7, 15, bad);
                                                                zuvtest::clickItem(7, 1);
                                                            }),
                                        zuvtest::whenShown(7, [&] {
                                            // Counts the dialog being up again after the refused
                                            // OK; Cancel then ends it, so the expected result is
                                            // 0.
                                            ++attempts;
                                            zuvtest::clickItem(7, 2);
                                        })});
            EXPECT_EQ(cnContourValuesDialog(), 0) << bad;
        });
        EXPECT_EQ(attempts, 1) << bad;
        EXPECT_TRUE(log.contains(mkStop, "Error: Invalid contour value. Please supply only numeric values.")) << bad;
        EXPECT_EQ(contourOptions.specifiedCount, 1) << bad;
        EXPECT_EQ(contourOptions.specified[0].value, 8.0f) << bad;
    }
}

TEST(ContourValuesDialog, ExtremeValuesComeBackUnchangedThroughOk) {
    Saved saved;
    // The values ascend already, so OK's sorting keeps them in place and the comparison can go
    // index by index.
    const float values[] = {-3.0e38f, 1.0e-10f, 12345.678f};
    // These are the decimals each value needs to survive the trip through text: 1e-10 needs ten,
    // or it would be shown as zero.
    const int decimals[] = {0, 10, 3};
    contourOptions.specifiedCount = 3;
    for (int i = 0; i < 3; ++i) contourOptions.specified[i] = {values[i], decimals[i], 0, 0};
    std::string shown;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(7, [&] {
            shown = textOf(7, 14);
            zuvtest::clickItem(7, 1);
        })});
        EXPECT_EQ(cnContourValuesDialog(), 1);
    });
    // -3.0e38 without decimals is a minus sign and 39 digits, 40 characters, so the field must not
    // cut the text short.
    EXPECT_EQ(shown.size(), 40u) << shown;
    ASSERT_EQ(contourOptions.specifiedCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(contourOptions.specified[i].value, values[i]) << i;
        EXPECT_EQ(contourOptions.specified[i].decimals, decimals[i]) << i;
    }
}

TEST(ContourValuesDialog, SortingIsStableAndCarriesTheMarks) {
    Saved saved;
    ContourOptions& c = contourOptions;
    c.specifiedCount = 4;
    // The two entries of 5 differ in decimals, 1 and 3, which is how the test can tell whether
    // equal values kept their order.
    c.specified[0] = {5.0f, 1, 1, 0};
    c.specified[1] = {2.0f, 2, 0, 1};
    c.specified[2] = {5.0f, 3, 0, 0};
    c.specified[3] = {-1.0f, 0, 1, 1};
    cniSortSpecifiedContours();
    // -1 moves from last to first with its decimals and both marks, and the entry with one decimal
    // still precedes the one with three.
    const SpecifiedContour expected[] = {{-1.0f, 0, 1, 1}, {2.0f, 2, 0, 1}, {5.0f, 1, 1, 0}, {5.0f, 3, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.specified[i].value, expected[i].value) << i;
        EXPECT_EQ(c.specified[i].decimals, expected[i].decimals) << i;
        EXPECT_EQ(c.specified[i].label, expected[i].label) << i;
        EXPECT_EQ(c.specified[i].bold, expected[i].bold) << i;
    }
}

TEST(ContourValuesDialog, AValueOutsideTheDataStaysAfterTheNote) {
    Saved saved;
    // Two cells in a row, one for each of the data set's two values.
    BuiltGrid grid(false, 1, 2, 0, {0, 1, 2}, {0, 1}, {}, 0, 0, 0, 0, 1);
    ASSERT_TRUE(grid.built());
    DataSet* d = makeDataSet(&gd2DGrid.scalarDataSets, "head", {{0.0, {1, 3}, {}}}, 0, dok2DGrid);
    ASSERT_NE(d, nullptr);
    // The values are compared with the range of the active set, 1 to 3 here: 2 lies inside and 40
    // outside.
    gd2DGrid.scalarDataSets.active = d;
    MessageLog log;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(7, [] {
            zuvtest::typeInto(7, 14, "2");
            zuvtest::typeInto(7, 16, "40");
            zuvtest::clickItem(7, 1);
        })});
        EXPECT_EQ(cnContourValuesDialog(), 1);
    });
    // This is a note and no refusal: the dialog still returns 1 and both values are stored.
    EXPECT_TRUE(log.contains(mkInformation, "One or more values are out of range for the current dataset"));
    ASSERT_EQ(contourOptions.specifiedCount, 2);
    EXPECT_EQ(contourOptions.specified[1].value, 40.0f);
    // Saved puts back options and labels but not data sets, so this set is deleted by hand.
    fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
}

TEST(ContourValues, ValuesReadFromTheSettingsShowTheirShortestText) {
    struct Case {
        float value;
        int decimals;
    } cases[] = {{2.5f, 1}, {7.0f, 0}, {0.1f, 1}, {-2.25f, 2}, {1234.5f, 1}, {0.001f, 3}};
    // The count wanted is the fewest decimals that give the same float back. The float nearest 0.1
    // has a long decimal expansion, yet one decimal is enough to name it.
    for (const Case& c : cases) EXPECT_EQ(cnShortestDecimals(c.value), c.decimals) << c.value;

    Saved saved;
    zuvtest::ScratchDir dir;
    const std::string file = (dir.path() / "ZUV.INI").string();
    {
        // The inner braces close the stream, and so flush it, before the settings are read from
        // the file.
        std::ofstream out(file);
        out << "[Contour Options]\nNumber Of Specified Contours=2\nSpecified Contour Value #1=2.5\n"
               "Specified Contour Value #2=7\n";
    }
    // The file gives values but no decimals, so reading the block has to work them out: 2.5 gets 1
    // and 7 gets 0.
    stReadBlock(stContourBlock(), file.c_str(), StMode::Defaults);
    EXPECT_EQ(contourOptions.specified[0].decimals, 1);
    EXPECT_EQ(contourOptions.specified[1].decimals, 0);
}

// ---- Contour Label Options --------------------------------------------------------------------------

TEST(ContourLabelOptionsDialog, ChangedDecimalsAskBeforeDeletingLabels) {
    // The dialog starts with two decimals and one label on the 2D grid. Changing the decimals asks
    // first, as the labels would go; changing what a placed label shows does not ask.
    struct Case {
        const char* what;
        const char* decimals;
        int placed;
        bool answerOk;
        bool asked, labelsLeft;
        int decimalsAfter;
    } cases[] = {
        {"decimals changed, OK", "4", 0, true, true, false, 4},
        {"decimals changed, Cancel", "4", 0, false, true, true, 2},
        {"placed label value only", "2", 1, true, false, true, 2},
    };
    for (const Case& c : cases) {
        Saved saved;
        contourOptions.labelDecimals = 2;
        // The option block and the flag are set before the dialog opens, since it decides by the
        // old decimals and the labels present.
        gd2DGrid.contourLabels = oneLabel();
        gd2DGrid.contourLabelsFlag = 1;
        bool asked = false;
        zuvtest::runWithFrame([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(5,
                                                            [&] {
                                                                zuvtest::typeInto(5, 14, c.decimals);
                                                                // placed is 0 or 1 and picks item 23 or 24.
                                                                zuvtest::chooseRadio(5, 23, 24, 23 + c.placed);
                                                                zuvtest::clickItem(5, 1);
                                                            }),
                                        [&] {
                                            // Returning false means try again later. The step
                                            // waits until either the question, window 17, is up or
                                            // the label dialog has closed without asking, so it
                                            // ends in both kinds of case.
                                            if (!tkIsWindowShown(17)) return !tkIsWindowShown(5);
                                            asked = true;
                                            zuvtest::clickItem(17, c.answerOk ? 1 : 2);
                                            return true;
                                        }});
            // The result is 1 even when the question is cancelled: that keeps the labels and the
            // old decimals but does not undo the dialog's OK.
            EXPECT_EQ(cnContourLabelOptionsDialog(), 1) << c.what;
        });
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(gd2DGrid.contourLabels != nullptr, c.labelsLeft) << c.what;
        EXPECT_EQ(contourOptions.labelDecimals, c.decimalsAfter) << c.what;
        // The placed label choice is stored whatever the answer about the labels was.
        EXPECT_EQ(contourOptions.placedLabelValue, c.placed) << c.what;
    }
}

TEST(ContourLabelOptionsDialog, RemoveCurrentLabelsEmptiesEveryList) {
    Saved saved;
    // Labels hang on several objects, so one is put on the 2D grid, the 3D grid and the 2D mesh to
    // show that the button reaches each of them.
    gd2DGrid.contourLabels = oneLabel();
    gd3DGrid.contourLabels = oneLabel();
    me2DMesh.elements.contourLabels = oneLabel();
    me2DMesh.elements.labelsExist = 1;
    bool greyed = false;
    zuvtest::runWithFrame([&] {
        // Item 13 deletes at once, without waiting for OK.
        zuvtest::IdleScript script({zuvtest::whenShown(5, [] { zuvtest::clickItem(5, 13); }),
                                    zuvtest::whenShown(5, [&] {
                                        // With no labels left there is nothing to remove, so the
                                        // button must be grey now.
                                        greyed = !enabled(5, 13);
                                        zuvtest::clickItem(5, 2);
                                    })});
        // Cancel gives 0, but it does not bring the removed labels back.
        EXPECT_EQ(cnContourLabelOptionsDialog(), 0);
    });
    EXPECT_TRUE(greyed);
    EXPECT_FALSE(cnContourLabelsExist());
    EXPECT_EQ(me2DMesh.elements.labelsExist, 0);
}

// ---- Color Ramp Options ------------------------------------------------------------------------------

TEST(ColorRampOptionsDialog, ReverseSwapsTheHuesAndCancelPutsThemBack) {
    for (bool ok : {true, false}) {
        Saved saved;
        // The ramp runs from 240 down to 0, so after the swap minimum and maximum are easy to tell
        // apart.
        colorRampOptions.minHue = 240.0;
        colorRampOptions.maxHue = 0.0;
        rampReversed = 0;
        std::string minShown, maxShown;
        // -1 is no hue, so a step that never ran cannot pass for a reading.
        double huesWhileOpen[2] = {-1, -1};
        zuvtest::runWithFrame([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(4,
                                                            [&] {
                                                                // Read before the reverse button is pressed, to see
                                                                // what the dialog itself does to the shared options.
                                                                huesWhileOpen[0] = colorRampOptions.minHue;
                                                                huesWhileOpen[1] = colorRampOptions.maxHue;
                                                                zuvtest::clickItem(4, 11);
                                                            }),
                                        zuvtest::whenShown(4, [&] {
                                            minShown = textOf(4, 110);
                                            maxShown = textOf(4, 112);
                                            zuvtest::clickItem(4, ok ? 1 : 2);
                                        })});
            EXPECT_EQ(cnColorRampOptionsDialog(), ok ? 1 : 0);
        });
        // While the dialog is up the shared options span the full circle, 0 to 360, and the chosen
        // hues live in its fields. Leaving it must therefore write hues back on Cancel as well as
        // on OK.
        EXPECT_EQ(huesWhileOpen[0], 0.0);
        EXPECT_EQ(huesWhileOpen[1], 360.0);
        // The text is padded with spaces to six characters, the width of "240.00".
        EXPECT_EQ(minShown, "0.00  ");
        EXPECT_EQ(maxShown, "240.00");
        // OK stores the swapped pair 0 and 240; Cancel restores 240 and 0 and leaves the reversed
        // flag at 0.
        EXPECT_EQ(colorRampOptions.minHue, ok ? 0.0 : 240.0) << ok;
        EXPECT_EQ(colorRampOptions.maxHue, ok ? 240.0 : 0.0) << ok;
        EXPECT_EQ(rampReversed, ok ? 1 : 0) << ok;
    }
}

TEST(ColorRampOptionsDialog, LegendSizesAreHeldToTheirRanges) {
    Saved saved;
    colorRampOptions.displayLegend = 1;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(4, [] {
            // The largest 32-bit integer as the width and 5 as the height: one far above its
            // range, the other below it.
            zuvtest::typeInto(4, 105, "2147483647");
            zuvtest::typeInto(4, 106, "5");
            zuvtest::clickItem(4, 1);
        })});
        MessageLog log;
        cnColorRampOptionsDialog();
    });
    // The test asks for sizes within 3 to 200 and 20 to 1000, not for a particular limit, so the
    // dialog may clamp or keep a former size.
    EXPECT_GE(colorRampOptions.legendWidth, 3);
    EXPECT_LE(colorRampOptions.legendWidth, 200);
    EXPECT_GE(colorRampOptions.legendHeight, 20);
    EXPECT_LE(colorRampOptions.legendHeight, 1000);
}

TEST(ColorRampOptionsDialog, TheChosenBarRunsFromTheMinimumToTheMaximumHue) {
    Saved saved;
    colorRampOptions.rampKind = 0;
    std::uint32_t left[2] = {}, right[2] = {};
    zuvtest::runWithFrame([&] {
        for (int round = 0; round < 2; ++round) {
            // The first round runs from hue 0 to 240 and the second back from 240 to 0; the
            // options are set before the dialog opens, as it reads them then.
            colorRampOptions.minHue = round == 0 ? 0.0 : 240.0;
            colorRampOptions.maxHue = round == 0 ? 240.0 : 0.0;
            zuvtest::IdleScript script({zuvtest::whenShown(4, [&] {
                int w = 0, h = 0;
                tkGetClientSize(4, 10, &w, &h);
                // One column in from either end and half way down, to keep clear of the edge of
                // the bar.
                left[round] = zuvtest::canvasPixel(4, 10, 1, h / 2);
                right[round] = zuvtest::canvasPixel(4, 10, w - 2, h / 2);
                zuvtest::clickItem(4, 2);
            })});
            cnColorRampOptionsDialog();
        }
    });
    // The ends of the reversed bar are the other bar's ends, to a column.
    auto near = [](std::uint32_t a, std::uint32_t b) {
        // The three colour channels sit at bits 0, 8 and 16 and are compared one by one; up to 12
        // steps apart passes, because the samples are taken next to the ends and not on them.
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > 12 || d < -12) return false;
        }
        return true;
    };
    // This comes first, for on a bar of a single colour the two comparisons below would hold
    // without proving anything.
    EXPECT_FALSE(near(left[0], right[0]));
    EXPECT_TRUE(near(left[0], right[1])) << std::hex << left[0] << " " << right[1];
    EXPECT_TRUE(near(right[0], left[1])) << std::hex << right[0] << " " << left[1];
}

// ---- Color Fringe Options and Scatter Data Color Options ---------------------------------------------

TEST(ColorFringeOptionsDialog, AMinimumAboveTheMaximumStaysOpenOnlyWithTheRangeOn) {
    // The same entry, 5 for the minimum and 3 for the maximum, is tried with the range switched on
    // and off.
    for (BYTE rangeOn : {1, 0}) {
        Saved saved;
        fringeOptions.specifiedRange = rangeOn;
        fringeOptions.minimum = 0.0;
        fringeOptions.maximum = 1.0;
        MessageLog log;
        int shownAgain = 0;
        zuvtest::runWithFrame([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(90,
                                                            [] {
                                                                zuvtest::typeInto(90, 13, "5");
                                                                zuvtest::typeInto(90, 14, "3");
                                                                zuvtest::clickItem(90, 1);
                                                            }),
                                        [&] {
                                            // With the range off the first OK has closed the
                                            // dialog, and returning true lets the script finish;
                                            // with it on the dialog is still up and needs mending.
                                            if (!tkIsWindowShown(90)) return true;
                                            ++shownAgain;
                                            // 6 lies above the minimum of 5 that is still in its
                                            // field, so the second OK goes through.
                                            zuvtest::typeInto(90, 14, "6");
                                            zuvtest::clickItem(90, 1);
                                            return true;
                                        }});
            EXPECT_EQ(cnColorFringeOptionsDialog(), 1);
        });
        const bool refused = log.contains(mkInformation, "The maximum value must be greater than or equal to the minimum value.");
        // Only a range in use is checked, so the message must be absent when it is off.
        EXPECT_EQ(refused, rangeOn != 0);
        EXPECT_EQ(shownAgain, rangeOn ? 1 : 0);
        if (rangeOn) {
            EXPECT_DOUBLE_EQ(fringeOptions.minimum, 5.0);
            EXPECT_DOUBLE_EQ(fringeOptions.maximum, 6.0);
        }
    }
}

// The scatter form and the fringe dialog share window 90, so a title or label set by the first
// would linger if the second did not set its own.
TEST(DataColorOptionsDialog, TheScatterFormTitlesItselfAndComesBack) {
    Saved saved;
    std::string title, check, titleAfter, checkAfter;
    // The form must look the same in both modules, though its check box is tied to the scatter
    // options just in the first.
    for (int module : {MODULE_2DSCAT, MODULE_TIN}) {
        currentModule = module;
        dataColor2D.specifiedRange = 0;
        zuvtest::runWithFrame([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(90, [&] {
                title = zuvtest::text(tkGetWindowHandle(90));
                check = textOf(90, 10);
                if (module == MODULE_2DSCAT) zuvtest::toggleCheck(90, 10);
                zuvtest::clickItem(90, 1);
            })});
            EXPECT_EQ(cnDataColorOptionsDialog(), 1);
            // The fringe dialog opened next has its own title and label.
            zuvtest::IdleScript next({zuvtest::whenShown(90, [&] {
                titleAfter = zuvtest::text(tkGetWindowHandle(90));
                checkAfter = textOf(90, 10);
                zuvtest::clickItem(90, 2);
            })});
            cnColorFringeOptionsDialog();
        });
        EXPECT_EQ(title, "Scatter Data Color Options");
        EXPECT_EQ(check, "Data color specified range");
        EXPECT_EQ(titleAfter, "Color Fringe Options");
        EXPECT_EQ(checkAfter, "Color fringe specified range");
    }
    EXPECT_EQ(dataColor2D.specifiedRange, 0) << "outside the scatter modules nothing is bound";
}

// ---- Through the Data menu of the program -------------------------------------------------------------

class ThroughTheDataMenu : public zuvtest::ProgramRunTest {};

TEST_F(ThroughTheDataMenu, ContourOptionsFillThenOkFreesLabelsAndRedraws) {
    Saved saved;
    // Declared outside the steps so that the grid outlives them; it is built inside the first
    // step, when the program is running.
    std::unique_ptr<BuiltGrid> grid;
    DataSetList& list = gd2DGrid.scalarDataSets;
    std::string minimum;
    const Steps steps =
        Steps{step([&] {
            grid = std::make_unique<BuiltGrid>(false, 1, 2, 0, std::vector<double>{0, 1, 2}, std::vector<double>{0, 1},
                                               std::vector<double>{}, 0, 0, 0, 0, 1);
            // A failed ASSERT returns from the enclosing void function, so it ends this step and
            // not the test.
            ASSERT_TRUE(grid->built());
            // The set's smallest value, 1.5, is what the dialog should show as the minimum, with
            // four decimals.
            list.active = makeDataSet(&list, "head", {{0.0, {1.5, 7.25}, {}}}, 0, dok2DGrid);
            grid2DDisplay.displayContours = 1;
            // A label from before the change, to show that OK with another method drops it.
            gd2DGrid.contourLabels = oneLabel();
            gd2DGrid.contourLabelsFlag = 1;
            gsSwitchModule(7);
        })} +
        zuvtest::menu({"Data", "Contour Opts..."}) +
        Steps{zuvtest::whenShown(6,
                                 [&] {
                                     minimum = textOf(6, 17);
                                     // Colour fill; OK stores it as contouring method 1.
                                     zuvtest::chooseRadio(6, 31, 33, 32);
                                 }),
              step([] {
                  picture(6, "contour-options");
                  zuvtest::clickItem(6, 1);
              }),
              [] { return !tkIsWindowShown(6); },
              step([] {
                  EXPECT_EQ(contourOptions.contouringMethod, 1);
                  // Labels belong to the contours as they were drawn, so the change of method
                  // frees the list and clears the flag with it.
                  EXPECT_EQ(gd2DGrid.contourLabels, nullptr);
                  EXPECT_EQ(gd2DGrid.contourLabelsFlag, 0);
              })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(minimum, "1.5000");
    // The data set goes while the grid it belongs to still exists.
    fnDeleteAllFunctions(&list);
    grid.reset();
}

// Heads read into the 3D grid and no contours drawn yet: the dialog shows
// the heads' range, not 0 to 1.
TEST_F(ThroughTheDataMenu, BeforeTheFirstContoursTheRangeIsTheDataSets) {
    Saved saved;
    // Saved does not cover the 3D grid's display options, so this test keeps its own copy and puts
    // it back at the end.
    const Grid3DDisplayOptions display = grid3DDisplay;
    std::unique_ptr<BuiltGrid> grid;
    DataSetList& list = gd3DGrid.scalarDataSets;
    std::string range[3];
    const Steps steps =
        Steps{step([&] {
            grid = std::make_unique<BuiltGrid>(true, 1, 2, 3, std::vector<double>{0, 1, 2}, std::vector<double>{0, 1},
                                               std::vector<double>{0, 1}, 0, 0, 0, 0, 1);
            ASSERT_TRUE(grid->built());
            list.active = makeDataSet(&list, "heads", {{0.0, {95.25, 100.0}, {}}}, 0, dok3DGrid);
            // With both kinds of contours off, nothing has been contoured that could have left a
            // range behind.
            grid3DDisplay.displayGridContours = 0;
            grid3DDisplay.displayLayerContours = 0;
            gsSwitchModule(MODULE_3DGRID);
        })} +
        zuvtest::menu({"Data", "Contour Opts..."}) +
        Steps{zuvtest::whenShown(6,
                                 [&] {
                                     // Items 17, 18 and 19 in turn.
                                     for (int k = 0; k < 3; ++k) range[k] = textOf(6, 17 + k);
                                     zuvtest::clickItem(6, 2);
                                 }),
              [] { return !tkIsWindowShown(6); }};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(range[0], "95.2500");
    EXPECT_EQ(range[1], "100.0000");
    // The span is derived from the other two: 100 - 95.25 = 4.75.
    EXPECT_EQ(range[2], "4.7500");
    fnDeleteAllFunctions(&list);
    grid.reset();
    grid3DDisplay = display;
}

TEST_F(ThroughTheDataMenu, ColorRampSwatchAndReverseThenCancelRestore) {
    Saved saved;
    std::unique_ptr<BuiltGrid> grid;
    // The two start values differ, so the comparison at the end fails if the steps never ran.
    int paletteBefore = -1, paletteAfter = -2;
    std::int32_t colourAfter = -1;
    // A known ramp colour, so that both the change and its undoing can be seen.
    colorRampOptions.rampColor = 18;
    colorRampOptions.rampKind = 1;
    const Steps steps =
        Steps{step([&] {
            grid = std::make_unique<BuiltGrid>(false, 1, 2, 0, std::vector<double>{0, 1, 2}, std::vector<double>{0, 1},
                                               std::vector<double>{}, 0, 0, 0, 0, 1);
            gsSwitchModule(7);
            paletteBefore = drGetRenderPaletteType();
        })} +
        zuvtest::menu({"Data", "Color Ramp Opts..."}) +
        Steps{zuvtest::whenShown(4, [] { zuvtest::clickItem(4, 101); }),
              zuvtest::whenShown(AP_COLOR_DIALOG, [] { zuvtest::clickSwatch(AP_COLOR_DIALOG, 3, 4); }),
              zuvtest::whenShown(AP_COLOR_DIALOG, [] { zuvtest::clickItem(AP_COLOR_DIALOG, 1); }),
              [] { return !tkIsWindowShown(AP_COLOR_DIALOG); },
              zuvtest::whenShown(4,
                                 [] {
                                     // The swatch chosen reaches the shared options as soon as the
                                     // colour dialog is accepted, before the ramp dialog closes,
                                     // which is why Cancel has something to restore.
                                     EXPECT_NE(colorRampOptions.rampColor, 18);
                                     // Reverse is pressed as well, so Cancel has to undo two
                                     // changes together.
                                     zuvtest::clickItem(4, 11);
                                 }),
              step([] {
                  picture(4, "color-ramp-options");
                  zuvtest::clickItem(4, 2);
              }),
              [] { return !tkIsWindowShown(4); },
              step([&] {
                  // Read in a step after the window has gone, when Cancel has done its work.
                  colourAfter = colorRampOptions.rampColor;
                  paletteAfter = drGetRenderPaletteType();
              })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(colourAfter, 18);
    // A palette type of 0 before the dialog is expected to be 1 after it; any other type has to
    // come back as it was.
    EXPECT_EQ(paletteAfter, paletteBefore == 0 ? 1 : paletteBefore);
    grid.reset();
}

}  // namespace
