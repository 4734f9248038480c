// The data set dialogs driven headless on a 2D scatter set: the new time
// step between two, Select Data Set, Save Data Set and the Data Calculator.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../../foundation/recorder.h"
#include "../scratch.h"
#include "../../models/seep2d/seep2d_fixture.h"
#include "ui/datasets/browser/browser.h"
#include "data/datasets/calc/calc.h"
#include "data/datasets/dataset.h"
#include "data/datasets/dataset_objects.h"
#include "ui/models/seep2d/seep2d.h"
#include "data/interp/scatter/scatter.h"
#include "platform/controls/controls.h"
#include "support/dialog_driver.h"
#include "support/full_disk.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;
using V = std::vector<float>;

std::vector<std::string> rows(int n, int id) { return zuvtest::listRows(n, id); }

// A click, or a double click, on item k of a list box.
void clickRow(int n, int id, int k, bool twice = false) {
    HWND box = zuvtest::dialogItem(n, id);
    RECT r{};
    // The rectangle comes back in the list box's own client coordinates, which is what the click
    // helpers are given. Rows count from 0.
    SendMessageA(box, LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r));
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    if (twice) {
        zuvtest::doubleClick(box, x, y);
        // A move after it wakes the program's wait for the queued event.
        zuvtest::injectMove(box, x, y + 1);
    } else
        zuvtest::clickAt(n, id, x, y);
}

std::string expressionText() {
    char text[256] = {};
    tkGetString(204, 28, text, sizeof text);
    return text;
}

std::string title(int n) {
    char text[256] = {};
    GetWindowTextA(tkGetWindowHandle(n), text, sizeof text);
    return text;
}

bool enabledItem(int n, int id) { return zuvtest::enabled(zuvtest::dialogItem(n, id)); }

// Two points of the active 2D scatter set.
class Dialogs : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        ModuleCode = 8;
        // The global list is emptied first, so the set made here is the only one in it and becomes
        // the one the dialogs work on.
        sc2DScatterSets = ScatterSetList{};
        set_ = scNewScatteredDataSet(&sc2DScatterSets);
        ASSERT_NE(set_, nullptr);
        // Only the count is set; the tests never fill in points. It fixes the length of the data:
        // two values per time step.
        set_->vertices.count = 2;
        list_ = &set_->vertices.scalarDataSets;
    }
    void TearDown() override {
        // The data sets go first, while the scatter set that holds their lists still exists. The
        // hand-set count is back at 0 before the set itself is deleted.
        fnDeleteAllFunctions(&set_->vertices.scalarDataSets);
        fnDeleteAllFunctions(&set_->vertices.vectorDataSets);
        set_->vertices.count = 0;
        scDeleteScatteredDataSet(&sc2DScatterSets, &set_);
        ModuleCode = 0;
        ScratchTest::TearDown();
    }
    ScatterSet* set_ = nullptr;
    // Points into set_, so it is valid only until TearDown deletes the set.
    DataSetList* list_ = nullptr;
};

TEST_F(Dialogs, InterpolatedStepLiesOnTheLineBetweenItsNeighbours) {
    DataSet* d = makeDataSet(list_, "head", {{0.0, {0, 4}, {}}, {10.0, {8, 12}, {}}});
    list_->active = d;
    MessageRecorder messages;
    zuvtest::runInToolkit([&] {
        // The dialog call below does not return until the dialog closes, so the script has to
        // exist before it. Its steps run while the program idles; one that returns false is tried
        // again, and one that returns true hands over to the next.
        zuvtest::IdleScript script({whenShown(48,
                                              [] {
                                                  EXPECT_EQ(zuvtest::text(zuvtest::dialogItem(48, 6)),
                                                            "Enter the new timestep time:");
                                                  // 10 is the time of the last step and 0, tried next,
                                                  // that of the first. Both are refused with a message
                                                  // and the dialog stays open for another try.
                                                  zuvtest::typeInto(48, 3, "10");
                                                  clickItem(48, 1);
                                              }),
                                    [] { return zuvtest::enabled(zuvtest::dialogItem(48, 1)); },
                                    [] {
                                        zuvtest::typeInto(48, 3, "0");
                                        clickItem(48, 1);
                                        return true;
                                    },
                                    [] {
                                        zuvtest::typeInto(48, 3, "2.5");
                                        clickItem(48, 1);
                                        return true;
                                    }});
        EXPECT_EQ(fniInterpolateNewTimeStep(list_, d, 1000), 0);
    });
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"There is already a timestep at that time.",
                                                          "There is already a timestep at that time."}));
    // Its own scratch file: in place.
    ASSERT_EQ(list_->first, d);
    ASSERT_EQ(stepTimes(d), (std::vector<double>{0, 2.5, 10}));
    // 2.5 is a quarter of the way from 0 to 10, so the values are 0 + 0.25 * 8 = 2 and 4 + 0.25 *
    // 8 = 6. The new step also gets its own minimum and maximum.
    EXPECT_EQ(stepValues(d, d->timeSteps->next, 2, 2), (V{2, 6}));
    EXPECT_EQ(d->timeSteps->next->min, 2.0);
    EXPECT_EQ(d->timeSteps->next->max, 6.0);
}

TEST_F(Dialogs, AUsersFileIsChangedOnlyWhenTheUserSaysSo) {
    for (bool ok : {false, true}) {
        DataSet* first = makeDataSet(list_, "first", {{0.0, {1, 1}, {}}});
        DataSet* d = makeDataSet(list_, "user", {{0.0, {0, 4}, {}}, {10.0, {8, 12}, {}}});
        // The user's own file: kept on disk when the data set goes.
        const std::string userFile = path(ok ? "user-ok.dat" : "user.dat");
        // The copy has to be made before fnRemoveOwnFile takes the scratch file away. Clearing
        // deleteFile then marks the file as one the data set does not own.
        std::filesystem::copy_file(d->fileName, userFile);
        fnRemoveOwnFile(d);
        d->fileName = userFile;
        d->deleteFile = 0;
        const auto size = std::filesystem::file_size(userFile);
        list_->active = d;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({whenShown(17, [&] {
                EXPECT_NE(zuvtest::findWindow(nullptr, nullptr), nullptr);
                // Button 1 agrees to changing the file and button 2 declines. Both answers end
                // with result 0, because declining still adds the step, to a copy.
                clickItem(17, ok ? 1 : 2);
            })});
            // The time is passed in, so no time dialog opens and the question is the only window
            // the script has to answer.
            EXPECT_EQ(fniAddInterpolatedTimeStep(list_, d, 1000, 2.5), 0);
            EXPECT_TRUE(script.finished());
        });
        DataSet* last = list_->first;
        while (last->next) last = last->next;
        if (ok) {
            // On agreement the same DataSet object is extended, so it is still last in the list.
            // Its file has grown by the new step.
            EXPECT_EQ(last, d);
            EXPECT_GT(std::filesystem::file_size(userFile), size);
            EXPECT_EQ(stepTimes(d), (std::vector<double>{0, 2.5, 10}));
        } else {
            // A copy of the same name took its place at the end; the first
            // data set is the active one; the file is as it was.
            EXPECT_EQ(list_->count, 2);
            EXPECT_NE(last->fileName, userFile);
            EXPECT_EQ(last->name, "user");
            EXPECT_EQ(list_->active, first);
            EXPECT_EQ(std::filesystem::file_size(userFile), size);
            EXPECT_EQ(stepTimes(last), (std::vector<double>{0, 2.5, 10}));
            EXPECT_EQ(stepValues(last, last->timeSteps->next, 2, 2), (V{2, 6}));
        }
        // Empties the list so that the second round starts from the same state as the first.
        fnDeleteAllFunctions(list_);
    }
}

// The user's file grows on a copy beside it: a disk with no room for the
// new step leaves the file and the data set's steps as they were.
TEST_F(Dialogs, AUsersFileTheDiskHasNoRoomForKeepsItsBytesAndSteps) {
    DataSet* d = makeDataSet(list_, "user", {{0.0, {0, 4}, {}}, {10.0, {8, 12}, {}}});
    const std::string userFile = path("user.dat");
    std::filesystem::copy_file(d->fileName, userFile);
    fnRemoveOwnFile(d);
    d->fileName = userFile;
    d->deleteFile = 0;
    list_->active = d;
    const std::string before = zuvtest::readWholeFile(userFile);
    // Recording starts only after the question has been answered, so the list holds what is
    // reported from then on. It stays empty if the question never appears, which the has_value
    // check catches.
    std::optional<MessageRecorder> messages;
    int result = 0;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(17, [&] {
            clickItem(17, 1);
            messages.emplace();
        })});
        // The limit leaves room for a copy of the old bytes plus 10 more, which is too little for
        // another step. The failure therefore comes while the step is being added, not while the
        // old contents are copied.
        zuvtest::FullDisk disk(static_cast<long long>(before.size()) + 10);
        result = fniAddInterpolatedTimeStep(list_, d, 1000, 2.5);
        EXPECT_TRUE(script.finished());
    });
    // 1 means the step was not added; the successful calls in the tests above give 0.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(zuvtest::readWholeFile(userFile), before);
    EXPECT_EQ(stepTimes(d), (std::vector<double>{0, 10}));
    ASSERT_TRUE(messages.has_value());
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"Error: Could not write the file " + userFile +
                                                           ": No space left on device.  The file keeps its previous "
                                                           "contents."}));
    // rfind with position 0 finds the text only at the start of the name, so this asks that no
    // temporary copy beginning with .user.dat is left in the folder.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_NE(e.path().filename().string().rfind(".user.dat", 0), 0u) << e.path();
}

TEST_F(Dialogs, SelectStartsAtTheMappedOneAndKeepsTheChosenStep) {
    DataSet* a = makeDataSet(list_, "a", {{0.0, {1, 1}, {}}});
    DataSet* elevation = makeDataSet(list_, "elevation", {{0.0, {2, 2}, {}}});
    DataSet* c = makeDataSet(list_, "c", {{0.0, {1, 1}, {}}, {5.0, {2, 2}, {}}, {9.0, {3, 3}, {}}});
    list_->active = a;
    // The active and the mapped data set differ on purpose, which shows which of the two the
    // dialog starts from.
    list_->mapped = elevation;
    std::uint8_t all = 0;
    DataSet* chosen = nullptr;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(97,
                                              [&] {
                                                  EXPECT_EQ(rows(97, 3), (std::vector<std::string>{
                                                                             "a (active)", "elevation (mapped)", "c"}));
                                                  // While the dialog is open, the list's active
                                                  // pointer serves as its selection and has already
                                                  // moved to the mapped data set. The row labels still
                                                  // mark a as active, the choice made before the
                                                  // dialog opened.
                                                  EXPECT_EQ(list_->active, elevation);
                                                  EXPECT_FALSE(enabledItem(97, 13));  // one step: no Interp
                                                  clickRow(97, 3, 2);
                                              }),
                                    [&] {
                                        EXPECT_EQ(rows(97, 8),
                                                  (std::vector<std::string>{"0.00000", "5.00000", "9.00000"}));
                                        EXPECT_TRUE(enabledItem(97, 8));
                                        // Row 1 is the step at 5.0, neither the first nor the
                                        // last, so a default choice could not pass for the clicked
                                        // one.
                                        clickRow(97, 8, 1);
                                        return true;
                                    },
                                    [] {
                                        clickItem(97, 1);
                                        return true;
                                    }});
        chosen = fnSelectDataSetDialog(list_, 0, &all, 1, 1);
    });
    EXPECT_EQ(chosen, c);
    ASSERT_NE(c->activeTimeStep, nullptr);
    EXPECT_EQ(c->activeTimeStep->time, 5.0);
    EXPECT_EQ(list_->active, a);  // the list's own choice is as before
    // The marks such as (active) shown in the rows must not remain in the data sets' names after
    // the dialog closes.
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(elevation->name, "elevation");
}

TEST_F(Dialogs, SelectOnAnEmptyListGreysItsActionsAndGivesNothing) {
    std::uint8_t all = 1;
    DataSet* chosen = list_->first;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(97, [] {
            // With nothing to select, the buttons and the step list are all disabled. Button 1
            // still closes the dialog, and the result is null.
            for (int id : {12, 13, 5, 7, 8}) EXPECT_FALSE(enabledItem(97, id)) << id;
            clickItem(97, 1);
        })});
        chosen = fnSelectDataSetDialog(list_, 1, &all, 0, 1);
    });
    EXPECT_EQ(chosen, nullptr);
}

TEST_F(Dialogs, BrowserDeleteFallsBackToTheElevationDataSet) {
    DataSet* elevation = makeDataSet(list_, "elevation", {{0.0, {1, 1}, {}}});
    DataSet* a = makeDataSet(list_, "a", {{0.0, {1, 2}, {}}});
    makeDataSet(list_, "b", {{0.0, {3, 4}, {}}});
    // The active data set is the one the Delete button acts on, so no row has to be clicked first.
    list_->active = a;
    list_->mapped = elevation;
    bool changed = false;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(71,
                                              [] {
                                                  EXPECT_EQ(title(71), "2D Scatter Point Data Browser (" +
                                                                           std::string(sc2DScatterSets.active->name) + ")");
                                                  EXPECT_EQ(rows(71, 5), (std::vector<std::string>{
                                                                             "elevation", "a (active)", "b"}));
                                                  // No vector import for scatter sets.
                                                  EXPECT_FALSE(enabledItem(71, 140));
                                                  // Button 80 asks for confirmation in dialog 17.
                                                  // After that the script waits for the list to shrink
                                                  // to two rows before it checks them, since the
                                                  // deletion happens after the click.
                                                  clickItem(71, 80);
                                              }),
                                    whenShown(17, [] { clickItem(17, 1); }),
                                    [] { return rows(71, 5).size() == 2; },
                                    [] {
                                        EXPECT_EQ(rows(71, 5), (std::vector<std::string>{"elevation (active)", "b"}));
                                        clickItem(71, 1);
                                        return true;
                                    }});
        changed = fnDataSetBrowserDialog();
    });
    EXPECT_TRUE(changed);
    // b is also left in the list, but the mapped data set is the one that takes over as active.
    EXPECT_EQ(list_->active, elevation);
    EXPECT_EQ(elevation->name, "elevation");
    EXPECT_EQ(list_->count, 2);
}

TEST_F(Dialogs, BrowserRefusesToDeleteTheElevationDataSet) {
    DataSet* elevation = makeDataSet(list_, "elevation", {{0.0, {1, 1}, {}}});
    makeDataSet(list_, "a", {{0.0, {1, 2}, {}}});
    list_->active = list_->mapped = elevation;
    MessageRecorder messages;
    zuvtest::runInToolkit([&] {
        // No step answers a confirmation, because the refusal comes as a message instead and the
        // browser stays open. The result is false since nothing changed.
        zuvtest::IdleScript script({whenShown(71, [] { clickItem(71, 80); }), [] {
                                        clickItem(71, 1);
                                        return true;
                                    }});
        EXPECT_FALSE(fnDataSetBrowserDialog());
    });
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"The data set selected represents elevations. It cannot be deleted."});
    EXPECT_EQ(list_->count, 2);
}

TEST_F(Dialogs, BrowserOpenedAndClosedChangesNothing) {
    list_->active = makeDataSet(list_, "a", {{0.0, {1, 2}, {}}, {1.0, {2, 3}, {}}});
    // Starts as the opposite of the expected answer, so the false below has to come from the
    // dialog.
    bool changed = true;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(71, [] {
            EXPECT_TRUE(enabledItem(71, 153));  // two steps: Interp offered
            clickItem(71, 1);
        })});
        changed = fnDataSetBrowserDialog();
    });
    EXPECT_FALSE(changed);
    EXPECT_EQ(list_->first->name, "a");
}

// On the 2D mesh, choosing another data set brings the flow rate of the
// SEEP2D solution paired with it back.
TEST(BrowserSeep2D, AnotherMeshDataSetBringsItsSolutionsFlowRate) {
    // The program's start clears the meshes: the data is made inside it.
    zuvtest::runInToolkit([&] {
        seeptest::Seep2D f;
        // The hooks are global. They are saved here and put back at the end, because later tests
        // in the same program would otherwise see these lambdas.
        const FnObjectHooks savedHooks = fnObjectHooks;
        fnObjectHooks.meshNodeList = [](int module) { return module == 6 ? &me2DMesh.nodes : nullptr; };
        fnObjectHooks.meshElementList = [](int module) { return module == 6 ? &me2DMesh.elements : nullptr; };
        f.element(1, {f.node(1, 0, 0), f.node(2, 1, 0), f.node(3, 0, 1)});
        ModuleCode = 6;
        DataSetList& mesh = me2DMesh.nodes.scalarDataSets;
        // The positive rates of the first solution add up to 1 + 2 = 3 and those of the second to
        // 5 + 0 + 1 = 6, so the total tells the two apart.
        const float heads[3] = {1, 2, 3}, rate1[3] = {1, 2, -3}, rate2[3] = {5, 0, 1}, flow[3] = {0, 1, 2};
        fnNewFunctionToScalarList(&mesh, 6, "h1", heads, 3, 1, 1, 3, nullptr);
        fnNewFunctionToScalarList(&mesh, 6, "h2", heads, 3, 1, 1, 3, nullptr);
        fnNewFunctionToScalarList(&seep2dModel.flowrateDataSets, 6, "flowrate1", rate1, 3, 1, -3, 2, nullptr);
        fnNewFunctionToScalarList(&seep2dModel.flowrateDataSets, 6, "flowrate2", rate2, 3, 1, 0, 5, nullptr);
        fnNewFunctionToScalarList(&seep2dModel.flowDataSets, 6, "f1", flow, 3, 1, 0, 2, nullptr);
        fnNewFunctionToScalarList(&seep2dModel.flowDataSets, 6, "f2", flow, 3, 1, 0, 2, nullptr);
        DataSet* h1 = mesh.first;
        DataSet* h2 = h1->next;
        DataSet* r1 = seep2dModel.flowrateDataSets.first;
        DataSet* r2 = r1->next;
        DataSet* f1 = seep2dModel.flowDataSets.first;
        DataSet* f2 = f1->next;
        // The pairs form a chain from head to flow rate to flow. Choosing h2 can reach r2 and f2
        // only through these links.
        h1->pairedDataSet = r1, h2->pairedDataSet = r2;
        r1->pairedDataSet = f1, r2->pairedDataSet = f2;
        mesh.active = h1;
        seep2dModel.flowrateDataSets.active = r1;
        seep2dModel.flowDataSets.active = f1;
        // Set to the first solution's total by hand, so a browser that fails to recompute it
        // leaves 3 and is noticed.
        seep2dModel.totalFlowrate = 3.0;
        zuvtest::IdleScript script({whenShown(71, [] { clickRow(71, 5, 1); }), [] {
                                        clickItem(71, 1);
                                        return true;
                                    }});
        fnDataSetBrowserDialog();
        // One click has to move the active data set in all three lists together, or the heads
        // would be shown beside another solution's flow.
        EXPECT_EQ(mesh.active, h2);
        EXPECT_EQ(seep2dModel.flowrateDataSets.active, r2);
        EXPECT_EQ(seep2dModel.flowDataSets.active, f2);
        EXPECT_DOUBLE_EQ(seep2dModel.totalFlowrate, 6.0);
        // This test has no fixture to clean up after it, so it resets the module itself.
        ModuleCode = 0;
        fnObjectHooks = savedHooks;
    });
}

TEST_F(Dialogs, CombinedSelectGivesTheChosenDataSetAndStep) {
    DataSet* a = makeDataSet(list_, "a", {{0.0, {1, 2}, {}}});
    DataSet* b = makeDataSet(list_, "b", {{0.0, {1, 2}, {}}, {4.0, {3, 4}, {}}});
    list_->active = a;
    DataSetList& vectors = set_->vertices.vectorDataSets;
    // Counted after the data sets are made but before the dialog opens, so a difference at the end
    // comes from files the dialog left behind.
    const std::size_t files = fileCount();
    // Both flags start opposite to the answers expected below, so the call has to write them.
    std::uint8_t all = 0, isVector = 1;
    DataSet* chosen = nullptr;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(97,
                                              [] {
                                                  EXPECT_EQ(rows(97, 3), (std::vector<std::string>{
                                                                             "a (active scalar)", "b"}));
                                                  EXPECT_FALSE(enabledItem(97, 7));  // Delete greyed by the caller
                                                  clickRow(97, 3, 1);
                                              }),
                                    [] { return rows(97, 8).size() == 2; },
                                    [] {
                                        clickRow(97, 8, 1);
                                        return true;
                                    },
                                    [] {
                                        clickItem(97, 1);
                                        return true;
                                    }});
        chosen = fnSelectScalarOrVectorDataSetDialog(list_, &vectors, 0, &all, &isVector, 1, nullptr);
    });
    EXPECT_EQ(chosen, b);
    // b comes from the scalar list, so the call reports a scalar even though a vector list was
    // offered too.
    EXPECT_EQ(isVector, 0);
    EXPECT_EQ(all, 1);  // not allowed: all steps
    ASSERT_NE(b->activeTimeStep, nullptr);
    EXPECT_EQ(b->activeTimeStep->time, 4.0);
    EXPECT_EQ(list_->active, a);
    EXPECT_EQ(a->name, "a");
    // The entries' scratch placeholders went with them.
    EXPECT_EQ(fileCount(), files);
}

TEST(SelectEntries, RemovingAStrangerBeepsAndWarns) {
    DataSetList entries;
    fnInitFunctionList(&entries);
    // It lives on the stack and was never put in the list, so a removal that deleted it without
    // looking it up would free memory that was not allocated.
    DataSet stranger{};
    MessageRecorder messages;
    fniRemoveEndTempFunction(&entries, &stranger);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Error: attempt to delete a function that doesn't exist"});
}

TEST_F(Dialogs, AKeptScopeThatIsNotOfferedFallsBackToTheNearest) {
    ModuleCode = 7;  // a 2D grid offers no scope over every object
    makeDataSet(list_, "first", {{0.0, {1, 1}, {}}});
    makeDataSet(list_, "second", {{0.0, {1, 1}, {}}});
    list_->active = list_->first;
    // The scopes 0, 1 and 2 match the radio buttons 13, 14 and 15. Scope 2 asks for button 15,
    // which is disabled here, so button 14 is checked instead.
    fnSaveDataSetScope = 2;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(91, [] {
            EXPECT_FALSE(enabledItem(91, 15));
            EXPECT_TRUE(zuvtest::checkState(zuvtest::dialogItem(91, 14)) == 1);
            clickItem(91, 2);
        })});
        fnSaveDataSetDialog(list_, 1000);
    });
    // The dialog was cancelled, yet the scope is now 1: the fallback replaces a scope that is not
    // offered, whatever button closes the dialog.
    EXPECT_EQ(fnSaveDataSetScope, 1);
}

TEST(SaveDataSetNames, DefaultNamesAreCutToEightCharacters) {
    const struct {
        const char* name;
        bool fromFile;
        const char* expected;
    } cases[] = {
        {"concentration (active)", false, "concentr.dat"},
        {"head (mapped and active)", false, "head.dat"},
        {"ab", false, "ab.dat"},
        {"/data/site.v2.mesh", true, "site.dat"},
        {"C:\\models\\regional_mesh.2dm", true, "regional.dat"},
    };
    // Marks in parentheses are dropped before the cut. For a file, the folders go first, with
    // either kind of slash, then everything from the first dot: site.v2.mesh gives site, and
    // regional_mesh is cut to regional.
    for (const auto& c : cases) EXPECT_EQ(fniDefaultDataSetFileName(c.name, c.fromFile), c.expected) << c.name;
}

TEST_F(Dialogs, SaveDataSetGreysStepsForGisAndKeepsItsScope) {
    ModuleCode = 7;
    DataSet* d = makeDataSet(list_, "transient", {{0.0, {1, 1}, {}}, {1.0, {2, 2}, {}}});
    makeDataSet(list_, "other", {{0.0, {1, 1}, {}}});
    list_->active = d;
    fnSaveDataSetScope = 0;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script(
            {whenShown(91,
                       [] {
                           EXPECT_TRUE(enabledItem(91, 10));
                           EXPECT_TRUE(enabledItem(91, 23));
                           // Radio 10 is the GIS format. Its effect on item 23 is checked in the
                           // next step, after the dialog has had a chance to handle the click.
                           zuvtest::chooseRadio(91, 8, 10, 10);
                       }),
             [] {
                 EXPECT_FALSE(enabledItem(91, 23));
                 zuvtest::chooseRadio(91, 8, 10, 8);
                 return true;
             },
             [] {
                 EXPECT_TRUE(enabledItem(91, 23));
                 // Item 23 is greyed by the wider scope as well as by the format, so both are
                 // tried in turn with the other one set back.
                 zuvtest::chooseRadio(91, 13, 15, 14);
                 return true;
             },
             [] {
                 EXPECT_FALSE(enabledItem(91, 23));
                 clickItem(91, 2);
                 return true;
             }});
        fnSaveDataSetDialog(list_, 1000);
    });
    // Cancel keeps the scope the dialog had.
    EXPECT_EQ(fnSaveDataSetScope, 0);
    // The 2D scatter module offers its GIS export (attribute tables) too.
    ModuleCode = 8;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(91, [] {
            EXPECT_TRUE(enabledItem(91, 10));
            clickItem(91, 2);
        })});
        fnSaveDataSetDialog(list_, 1000);
    });
}

TEST_F(Dialogs, CalculatorTemplatesFillTheirPlaceholdersAndCompute) {
    makeDataSet(list_, "a", {{0.0, {1, 2}, {}}});
    makeDataSet(list_, "b", {{0.0, {5, -1}, {}}});
    makeDataSet(list_, "c", {{0.0, {0, 0}, {}}, {2.5, {1, 1}, {}}});
    // Adds 24 more for a total of 27, one past the alphabet. Row 26 is therefore labelled aa, and
    // the result added later becomes bb, not ab.
    for (int k = 3; k < 27; ++k) makeDataSet(list_, ("s" + std::to_string(k)).c_str(), {{0.0, {0, 0}, {}}});
    list_->active = list_->first;
    // The calculation is for single steps, so the step of c has to be named in the expression.
    fnCalcUseAllTimeSteps = 0;
    int caret = -1;
    MessageRecorder messages;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script(
            {whenShown(204,
                       [] {
                           const std::vector<std::string> r = rows(204, 4);
                           // ASSERT_EQ returns from the function on failure, which works only
                           // because this callback returns nothing. The later steps return bool
                           // and use EXPECT instead.
                           ASSERT_EQ(r.size(), 27u);
                           EXPECT_EQ(r[0], "a. a");
                           EXPECT_EQ(r[26], "aa. s26");
                           clickItem(204, 24);  // max(x,y)
                       }),
             [] {
                 // The double click replaces the first placeholder and leaves the second. The next
                 // step spells its expected text as two literals, since two question marks and a
                 // closing parenthesis in a row can be read as a trigraph.
                 clickRow(204, 4, 0, true);
                 return true;
             },
             [] { return expressionText() == "max(a,?" "?)"; },
             [] {
                 clickRow(204, 4, 1, true);
                 return true;
             },
             [&] {
                 if (expressionText() != "max(a,b)") return false;
                 int start = 0, length = 0;
                 tkGetEditSelection(204, 28, &start, &length);
                 // With both placeholders filled, the caret should stand behind the closing
                 // parenthesis. max(a,b) has 8 characters, so 8 is expected, and what is entered
                 // next follows the call.
                 caret = start;
                 // Then c's step at 2.5, double-clicked.
                 clickItem(204, 11);
                 return true;
             },
             [] {
                 // A single click selects c and fills the step list without touching the
                 // expression. The double click on a step then adds c:2.5, the data set with its
                 // time.
                 clickRow(204, 4, 2);
                 return true;
             },
             [] { return rows(204, 5).size() == 2; },
             [] {
                 clickRow(204, 5, 1, true);
                 return true;
             },
             [&] {
                 if (expressionText() != "max(a,b)+c:2.5") return false;
                 zuvtest::typeInto(204, 27, "biggest");
                 // Compute what the expression says with c at its first step.
                 tkSetText(204, 28, "max(a,b)+c:0");
                 clickItem(204, 29);
                 return true;
             },
             [] { return rows(204, 4).size() == 28; },
             [] {
                 EXPECT_EQ(rows(204, 4).back(), "bb. biggest");
                 clickItem(204, 3);
                 return true;
             }});
        fnDataCalculatorDialog(list_, &set_->vertices.vectorDataSets, 2);
    });
    EXPECT_EQ(caret, 8);
    EXPECT_TRUE(messages.silent()) << (messages.silent() ? "" : messages.texts()[0]);
    DataSet* r = list_->active;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "biggest");
    // With c at its first step, which is all zeros, the result is max(1, 5) + 0 = 5 and max(2, -1)
    // + 0 = 2. The step at 2.5 would have given 6 and 3.
    EXPECT_EQ(stepValues(r, r->timeSteps, 2, 2), (V{5, 2}));
}

TEST_F(Dialogs, CalculatorWithoutListsSaysSo) {
    MessageRecorder messages;
    // With no lists the call reports and returns before it opens a dialog, so it needs neither the
    // toolkit nor a script.
    fnDataCalculatorDialog(nullptr, nullptr, 0);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"No data sets exist for current module"});
}

}  // namespace
