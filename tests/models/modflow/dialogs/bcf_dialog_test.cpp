// The flow package dialog driven as the user drives it: the layer controls
// by layer type, form and transient switch, the array buttons and the
// Close caption, the dry-cell head's display, Export without commit, OK
// and Cancel, New and Import (a published file and a broken one).
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bcf_dialog_fixture.h"
#include "../files/package_reader_support.h"
#include "work/models/modflow/files/basic_file.h"
#include "work/models/modflow/files/bcf_file.h"
#include "ui/models/modflow/ui/modflow_menu.h"

using namespace bcftest;
using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::whenShown;

namespace {

constexpr int kDialog = 112;

// Array buttons 52 53 54 56 57 58 in that order.
std::vector<bool> arrayButtons() {
    std::vector<bool> v;
    for (int id : {52, 53, 54, 56, 57, 58}) v.push_back(on(kDialog, id));
    return v;
}

}  // namespace

class BCFDialog : public FlowDialogs {};

TEST_F(BCFDialog, LayerControlsFollowTheLayerTypeTransientSwitchAndWetting) {
    model(3, 3);
    mfBCF->iss = 0;
    mfBCF->iwdflg = 1;
    mfBCF->layers[0].laycon = 1;
    mfBCF->layers[1].laycon = 1;  // read from a file: kept, but not offered
    mfBCF->layers[2].laycon = 2;
    struct Row {
        int lt;
        std::vector<bool> buttons;  // 52 53 54 56 57 58, transient with wetting
    };
    const Row table[] = {
        {0, {true, false, false, false, false, false}},
        {1, {false, true, true, false, false, true}},
        {2, {true, false, false, true, true, false}},
        {3, {false, true, true, true, true, true}},
    };
    std::vector<std::vector<bool>> seen;
    bool layer2Unconfined = false, layer2Button = true, layer1Button = false;
    bool leakanceTop = false, leakanceBottom = true, previousTop = true, nextBottom = true;
    Steps steps{whenShown(kDialog,
                          [&] {
                              layer1Button = on(kDialog, 38);
                              leakanceTop = on(kDialog, 55);
                              previousTop = on(kDialog, 34);
                              clickItem(kDialog, 35);
                          }),
                act([&] {
                    layer2Unconfined = checked(kDialog, 38);
                    layer2Button = on(kDialog, 38);
                    chooseRadio(kDialog, 37, 40, 37);
                })};
    // Each type chosen in turn, the buttons read once the choice is handled;
    // at the end back to the type from the file.
    for (int next : {38, 39, 40, 38})
        steps.push_back(act([&seen, next] {
            seen.push_back(arrayButtons());
            chooseRadio(kDialog, 37, 40, next);
        }));
    steps.push_back(act([] { clickItem(kDialog, 35); }));
    steps.push_back(act([&] {
        leakanceBottom = on(kDialog, 55);
        nextBottom = on(kDialog, 35);
        clickItem(kDialog, 1);
    }));
    const BYTE cancelled = runBCF(std::move(steps));
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(layer1Button);
    EXPECT_TRUE(leakanceTop);
    EXPECT_FALSE(previousTop);
    EXPECT_TRUE(layer2Unconfined);
    EXPECT_FALSE(layer2Button);
    EXPECT_FALSE(leakanceBottom);
    EXPECT_FALSE(nextBottom);
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(seen[n], table[n].buttons) << "layer type " << table[n].lt;
    EXPECT_EQ(mfBCF->layers[1].laycon, 1);
    EXPECT_EQ(mfBCF->isDefault, 0);
}

TEST_F(BCFDialog, TheFormInUseDisablesWettingAndAveraging) {
    struct Row {
        int form;
        bool wetting, averaging;
    };
    for (const Row& r : {Row{1, false, false}, Row{2, true, false}, Row{3, true, true}}) {
        model(2, r.form);
        mfBCF->iwdflg = 1;
        mfBCF->layers[0].laycon = 3;
        bool hdry = !r.wetting, check = !r.wetting, factor = !r.wetting, wetDry = !r.wetting;
        bool avg = !r.averaging, avgLabel = !r.averaging;
        runBCF({whenShown(kDialog, [&] {
            hdry = on(kDialog, 18);
            check = on(kDialog, 22);
            factor = on(kDialog, 23);
            wetDry = on(kDialog, 58);
            avg = on(kDialog, 47) && on(kDialog, 50);
            avgLabel = on(kDialog, 45);
            clickItem(kDialog, 2);
        })});
        EXPECT_EQ(hdry, r.wetting) << "form " << r.form;
        EXPECT_EQ(check, r.wetting) << "form " << r.form;
        EXPECT_EQ(factor, r.wetting) << "form " << r.form;
        EXPECT_EQ(wetDry, r.wetting) << "form " << r.form;
        EXPECT_EQ(avg, r.averaging) << "form " << r.form;
        EXPECT_EQ(avgLabel, r.averaging) << "form " << r.form;
        resetModel();
    }
}

TEST_F(BCFDialog, SecondaryStorageWaitsForTransientAndCancelRestoresTheSwitch) {
    model(2, 3);
    mfBCF->iss = 1;
    bool steadyStorage = true, steadyPrimary = true, transientStorage = false, transientPrimary = false;
    bool unitOff = false;
    const BYTE cancelled = runBCF(
        {whenShown(kDialog, [] { chooseRadio(kDialog, 37, 40, 39); }), act([&] {
             steadyStorage = on(kDialog, 56);
             steadyPrimary = on(kDialog, 51);
             chooseRadio(kDialog, 8, 9, 8);
         }),
         act([&] {
             transientStorage = on(kDialog, 56);
             transientPrimary = on(kDialog, 51);
             chooseRadio(kDialog, 12, 14, 14);
         }),
         act([&] {
             unitOff = !on(kDialog, 15) && !on(kDialog, 16);
             zuvtest::typeInto(kDialog, 15, "77");
         }),
         act([] { clickItem(kDialog, 2); })});
    // The unit field takes no value past 100.
    runBCF({whenShown(kDialog, [] { zuvtest::typeInto(kDialog, 15, "150"); }), act([] { clickItem(kDialog, 1); })});
    EXPECT_LE(mfBCF->cbcUnit, 100);
    EXPECT_GE(mfBCF->cbcUnit, 0);
    mfBCF->cbcUnit = 40;
    mfBCF->isDefault = 1;
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(steadyStorage);
    EXPECT_FALSE(steadyPrimary);
    EXPECT_TRUE(transientStorage);
    EXPECT_TRUE(transientPrimary);
    EXPECT_TRUE(unitOff);
    EXPECT_EQ(mfBCF->iss, 1);
    EXPECT_EQ(mfBCF->cbcOption, 0);
    EXPECT_EQ(mfBCF->cbcUnit, 40);
    EXPECT_EQ(mfBCF->layers[0].laycon, 1);
    EXPECT_EQ(mfBCF->isDefault, 1);
}

TEST_F(BCFDialog, AnArrayOkTurnsCancelIntoCloseUntilTheNextOpening) {
    model(2, 3);
    grid3DDisplay.displayLayerContours = 1;
    grid3DDisplay.layerContouringOption = 1;
    layerContoursValid = 1;
    mfBCF->layers[0].laycon = 0;
    std::string before, after, next;
    const BYTE cancelled = runBCF({whenShown(kDialog,
                                             [&] {
                                                 before = textOf(kDialog, 2);
                                                 clickItem(kDialog, 52);
                                             }),
                                   whenShown(116, [] { clickItem(116, 1); }),
                                   whenShown(kDialog,
                                             [&] {
                                                 after = textOf(kDialog, 2);
                                                 clickItem(kDialog, 2);
                                             })});
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(before, "Cancel");
    EXPECT_EQ(after, "Close");
    EXPECT_EQ(layerContoursValid, 0);
    runBCF({whenShown(kDialog, [&] {
        next = textOf(kDialog, 2);
        clickItem(kDialog, 2);
    })});
    EXPECT_EQ(next, "Cancel");
}

TEST_F(BCFDialog, DryCellHeadShowsTwoDecimalsOrExponentForm) {
    struct Row {
        float hdry;
        bool exponent;
    };
    for (const Row& r : {Row{-888.0f, false}, Row{1e7f, true}, Row{0.05f, true}}) {
        model(1, 2);
        mfBCF->hdry = r.hdry;
        std::string shown;
        runBCF({whenShown(kDialog, [&] {
            shown = textOf(kDialog, 18);
            clickItem(kDialog, 2);
        })});
        if (r.exponent) {
            EXPECT_NE(shown.find_first_of("eE"), std::string::npos) << shown;
        } else {
            EXPECT_EQ(shown, "-888.00");
        }
        EXPECT_FLOAT_EQ(static_cast<float>(std::strtod(shown.c_str(), nullptr)), r.hdry) << shown;
        resetModel();
    }
}

TEST_F(BCFDialog, OkCommitsTheWorkingCopyAndRemembersTheSettings) {
    model(3, 3);
    mfBCFCurrentLayer = 9;  // past the bottom: back to 1
    std::string firstLayer;
    const BYTE cancelled = runBCF(
        {whenShown(kDialog,
                   [&] {
                       firstLayer = textOf(kDialog, 33);
                       zuvtest::typeInto(kDialog, 33, "3");
                   }),
         act([] {
             // The typed layer is bound before the type is chosen.
             chooseRadio(kDialog, 37, 40, 40);
             zuvtest::typeInto(kDialog, 42, "2.5");
             chooseRadio(kDialog, 47, 50, 49);
             zuvtest::typeInto(kDialog, 18, "-1.5");
             chooseRadio(kDialog, 8, 9, 9);
             zuvtest::typeInto(kDialog, 15, "61");
         }),
         act([] { clickItem(kDialog, 1); })});
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(firstLayer, "1");
    EXPECT_EQ(mfBCF->layers[2].laycon, 3);
    EXPECT_EQ(mfBCF->layers[2].trpy, 2.5);
    EXPECT_EQ(mfBCF->layers[2].layavg, 2);
    EXPECT_EQ(mfBCF->layers[0].laycon, 1);
    EXPECT_EQ(mfBCF->hdry, -1.5f);
    EXPECT_EQ(mfBCF->iss, 1);
    EXPECT_EQ(mfBCF->cbcUnit, 61);
    EXPECT_EQ(mfBCF->isDefault, 0);
    EXPECT_EQ(mfDefaults.transientSteadyState, 1);
    EXPECT_EQ(mfDefaults.bcf.fileUnit, 61);
    EXPECT_EQ(mfDefaults.dryCellHead, -1.5f);
    // The layer shown last comes first next time.
    EXPECT_EQ(mfBCFCurrentLayer, 3);
    std::string again;
    runBCF({whenShown(kDialog, [&] {
        again = textOf(kDialog, 33);
        clickItem(kDialog, 2);
    })});
    EXPECT_EQ(again, "3");
}

TEST_F(BCFDialog, ExportWritesTheShownTypesWithoutCommittingThem) {
    model(2, 3);
    const std::string path = (dir.path() / "shown.bcf").string();
    std::string proposed;
    const BYTE cancelled = runBCF({whenShown(kDialog, [] { chooseRadio(kDialog, 37, 40, 40); }),
                                   act([] { clickItem(kDialog, 5); }),
                                   filestest::answerFileDialog(path, nullptr, &proposed),
                                   whenShown(kDialog, [] { clickItem(kDialog, 2); })});
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(proposed, mfBCF->bcfFile);
    EXPECT_EQ(mfBCF->layers[0].laycon, 1) << "Cancel keeps the committed type";

    // The same file as the writer makes from records holding the shown
    // values, and it reads back into them.
    mfBCF->layers[0].laycon = 3;
    const std::string direct = (dir.path() / "direct.bcf").string();
    ASSERT_EQ(mfExportBCF(direct.c_str(), mfBCF), 1);
    EXPECT_EQ(readAll(path), readAll(direct));
    mfFreeBCF(&mfBCF);
    ASSERT_EQ(mfInitializeBCF(), 1);
    ASSERT_EQ(mfImportBCF(path.c_str(), mfBCF, 0), 1);
    EXPECT_EQ(mfBCF->layers[0].laycon, 3);
    EXPECT_EQ(mfBCF->layers[1].laycon, 0);
}

#ifdef ZUV_PACKAGE_READER
// What Export writes is read by a FORTRAN program with the flow model's
// formats, for each form: the shown layer types and every array in place.
TEST_F(BCFDialog, ItsExportIsReadBackByAFortranProgram) {
    for (int form = 1; form <= 3; ++form) {
        SCOPED_TRACE(form);
        model(2, form);
        int n = 0;
        forEachFlow([&](ModflowCellValues* v) {
            ++n;
            v->tran = 10.0 + n, v->hy = 0.5 * n, v->bot = -n, v->vcont = 1e-3 * n, v->top = 100.0 + n;
            v->sf1 = 1e-5 * n, v->sf2 = 0.1 + 1e-3 * n, v->wetdry = -2.0 - n;
        });
        const std::string path = (dir.path() / ("form" + std::to_string(form) + ".bcf")).string();
        const BYTE cancelled = runBCF({whenShown(kDialog, [] { chooseRadio(kDialog, 37, 40, 40); }),
                                       act([] { clickItem(kDialog, 5); }), filestest::answerFileDialog(path),
                                       whenShown(kDialog, [] { clickItem(kDialog, 2); })});
        EXPECT_EQ(cancelled, 1);
        // The records as the dialog showed them when it wrote the file.
        mfBCF->layers[0].laycon = 3;
        const std::string out = (dir.path() / "printed.txt").string();
        expectNear(fortranRead("BCF " + std::to_string(form) + " 2 " + std::to_string(dims(0)) + " " +
                                   std::to_string(dims(1)),
                               path, out),
                   expectedBcf(form), path);
        resetModel();
    }
}
#endif

TEST_F(BCFDialog, NewAsksOnceThePackageHoldsDataAndAFailedImportLeavesDefaults) {
    model(2, 3);
    mfBCF->isDefault = 0;
    mfBCF->cbcUnit = 12;
    mfBCF->layers[1].laycon = 3;
    const std::string broken = (dir.path() / "broken.bcf").string();
    std::ofstream(broken) << "         0        40\n";  // ends before the layer types
    MessageLog::entries().clear();
    GnMessagePresenter recorder = nullptr;
    runBCF({whenShown(kDialog,
                      [] {
                          // The recorder answers the question with Cancel.
                          clickItem(kDialog, 3);
                      }),
            whenShown(kDialog,
                      [&] {
                          EXPECT_EQ(mfBCF->cbcUnit, 12) << "the question refused";
                          recorder = gnSetMessagePresenter(nullptr);
                          clickItem(kDialog, 3);
                      }),
            answerInquiry(true),
            whenShown(kDialog,
                      [&] {
                          gnSetMessagePresenter(recorder);
                          EXPECT_EQ(mfBCF->cbcUnit, mfDefaults.bcf.fileUnit);
                          EXPECT_EQ(mfBCF->isDefault, 1);
                          EXPECT_EQ(mfBCF->layers[1].laycon, 0);
                          EXPECT_FALSE(checked(kDialog, 40));
                          mfBCF->cbcUnit = 12;
                          clickItem(kDialog, 4);  // a default package: no question
                      }),
            filestest::answerFileDialog(broken), whenShown(kDialog, [] { clickItem(kDialog, 2); })});
    if (recorder) gnSetMessagePresenter(recorder);
    EXPECT_EQ(mfBCF->cbcUnit, mfDefaults.bcf.fileUnit);
    EXPECT_EQ(mfBCF->isDefault, 1);
    EXPECT_TRUE(log.contains(mkInquiry, "This will delete all current BCF data"));
    bool named = false;
    for (const auto& [kind, text] : MessageLog::entries())
        if (text.find("broken.bcf") != std::string::npos) named = true;
    EXPECT_TRUE(named);
}

TEST_F(BCFDialog, ImportOfAPublishedFileShowsItsSettings) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.bcf");
    const std::string bas = published("bcf2ss.bas"), bcf = published("bcf2ss.bcf");
    zuvtest::runInToolkit([&] { ASSERT_EQ(mfImportBasic(bas.c_str(), &mfBasic, 5), 1); });
    ASSERT_NE(mfBasic, nullptr);
    ASSERT_EQ(mfInitializeBCF(), 1);
    ASSERT_EQ(mfBCF->isDefault, 1);
    bool steady = false, save = false, wetting = false, firstEquation = false;
    bool layer1Unconfined = false, layer2Confined = false;
    std::string unit, hdry, factor, interval;
    runBCF({whenShown(kDialog, [] { clickItem(kDialog, 4); }), filestest::answerFileDialog(bcf),
            whenShown(kDialog,
                      [&] {
                          steady = checked(kDialog, 9);
                          save = checked(kDialog, 12);
                          unit = textOf(kDialog, 15);
                          hdry = textOf(kDialog, 18);
                          wetting = checked(kDialog, 22);
                          factor = textOf(kDialog, 23);
                          interval = textOf(kDialog, 24);
                          firstEquation = checked(kDialog, 29);
                          layer1Unconfined = checked(kDialog, 38);
                          clickItem(kDialog, 35);
                      }),
            act([&] {
                layer2Confined = checked(kDialog, 37);
                const std::string png = zuvtest::savePng(tkGetWindowHandle(kDialog), "modflow-bcf-dialog");
                EXPECT_FALSE(png.empty());
                clickItem(kDialog, 1);
            })});
    EXPECT_TRUE(steady);
    EXPECT_TRUE(save);
    EXPECT_EQ(unit, "30");
    EXPECT_EQ(hdry, "777.77");
    EXPECT_TRUE(wetting);
    EXPECT_EQ(factor, "1.000");
    EXPECT_EQ(interval, "1");
    EXPECT_TRUE(firstEquation);
    EXPECT_TRUE(layer1Unconfined);
    EXPECT_TRUE(layer2Confined);
    EXPECT_EQ(mfBCF->isDefault, 0);
    EXPECT_EQ(mfBCF->hdry, 777.77f);
    EXPECT_DOUBLE_EQ(gd3DGrid.lengthX, gd3DGrid.coordX[gd3DGrid.countX]);
}

TEST_F(BCFDialog, MenuItemEditsALayerTypeAndTopElevation) {
    model(2, 3);
    mfBCF->iss = 0;
    forEachFlow([](ModflowCellValues* m) { m->ibound = 1; });
    zuvtest::runInToolkit([] {
        zuvtest::IdleScript script(
            {whenShown(kDialog, [] { clickItem(kDialog, 35); }),
             act([] { chooseRadio(kDialog, 37, 40, 40); }),
             act([] {
                 EXPECT_TRUE(on(kDialog, 57));
                 clickItem(kDialog, 57);
             }),
             whenShown(116,
                       [] {
                           EXPECT_EQ(zuvtest::text(tkGetWindowHandle(116)), "Top Elevation");
                           EXPECT_EQ(textOf(116, 11), "2");
                           zuvtest::typeInto(116, 16, "2");  // the layer's multiplier
                           clickItem(116, 5);                // Constant -> Layer
                       }),
             whenShown(23,
                       [] {
                           SetWindowTextA(zuvtest::dialogItem(23, 3), "-4.5");
                           clickItem(23, 1);
                       }),
             whenShown(116, [] { clickItem(116, 1); }), whenShown(kDialog, [] { clickItem(kDialog, 1); })});
        gsiDoModflowMenu(15);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(mfBCF->layers[1].laycon, 3);
    EXPECT_EQ(values(1, 1, 2)->top, -4.5);
    EXPECT_EQ(values(3, 4, 2)->top, -4.5);
    EXPECT_EQ(mfBCF->layers[1].top.cnstnt, 2.0);
}

TEST_F(BCFDialog, AnAbsentPackageIsMadeFromTheSettings) {
    model(2, 2);
    mfFreeBCF(&mfBCF);
    mfDefaults.bcf.fileUnit = 71;
    std::string unit;
    const BYTE cancelled = runBCF({whenShown(kDialog, [&] {
        unit = textOf(kDialog, 15);
        clickItem(kDialog, 1);
    })});
    EXPECT_EQ(cancelled, 0);
    ASSERT_NE(mfBCF, nullptr);
    EXPECT_EQ(unit, "71");
    EXPECT_EQ(mfBCF->layers.size(), 2u);
}
