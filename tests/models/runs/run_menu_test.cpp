// Model runs through the program's menus: the super file chooser's texts and
// refusals, a MODFLOW run from the menu to its results read back as a data
// set, a MODPATH run of the sample response file read back as particles,
// Cancel Run from the window, and the starts that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "../../grid/grid_fixture.h"
#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/models/mt3d/mt3d_data.h"
#include "platform/resource/resource.h"
#include "platform/system/process.h"
#include "runs_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/program_run.h"
#include "support/test_data.h"
#include "toolkit/toolkit.h"
#include "ui/models/checker/model_runs_window.h"
#include "ui/models/seep2d/seep2d.h"
#include "work/models/femwater/files/super_file.h"
#include "work/models/modflow/files/super_file.h"
#include "work/models/mt3d/files/super_file.h"
#include "work/models/runs/model_runs.h"

namespace run_menu_test {
namespace {

namespace fs = std::filesystem;
using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

// Reads the text of one control, by window number and control id. It is called inside steps, while
// the window exists.
std::string staticText(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }

// The shown box of that title, or null.
HWND visibleBox(const char* title) {
    // Looks through the windows without stopping at the first match, so the last visible one of
    // that title is returned. Hidden boxes are passed over, because a box may exist without being
    // on the screen.
    HWND box = nullptr;
    for (HWND w : zuvtest::allWindows())
        if (IsWindowVisible(w) && zuvtest::text(w) == title) box = w;
    return box;
}

// The texts shown in a box, in order, one blank between.
std::string boxText(HWND box) {
    // Goes through the direct children in window order. Hidden and empty controls are left out, so
    // that a check can search for the wording without knowing which control holds which part.
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && !zuvtest::text(child).empty())
            text += (text.empty() ? "" : " ") + zuvtest::text(child);
    return text;
}

// A step that returns false is tried again, so press waits for the window to be shown and then
// clicks once. Because of this, a script can name the next window straight after the action that
// opens it.
Steps press(int n, int control) {
    return {[n, control] {
        if (!tkIsWindowShown(n)) return false;
        zuvtest::clickItem(n, control);
        return true;
    }};
}

// Runs the whole program on a script of steps and starts a small test program in place of the real
// models. That program notes how it was started in record.bin and does what script.txt tells it.
// The steps copy what they see into local variables, and the checks come after run() has returned.
class ModelRunMenus : public zuvtest::ProgramRunTest {
protected:
    // The base class goes first because it provides dir_. The two environment variables are set
    // before any run starts, so that the started program inherits them. An empty script makes it
    // end at once, which is enough for tests that need just a start.
    void SetUp() override {
        ProgramRunTest::SetUp();
        record_ = dir_ + "/record.bin";
        script_ = dir_ + "/script.txt";
        recordEnv_.emplace("ZUV_STAND_IN_RECORD", record_);
        scriptEnv_.emplace("ZUV_STAND_IN_SCRIPT", script_);
        setScript("");
        gnModelRuns.clear();
    }
    // A failed test can leave a program sleeping for a minute, so whatever still runs is killed
    // and waited for before the list is cleared. The program paths are globals and would otherwise
    // carry over into the next test.
    void TearDown() override {
        for (std::size_t i = 0; i < gnModelRuns.size(); ++i)
            if (gnModelRuns[i].state == grsRunning) {
                ::kill(-static_cast<pid_t>(gnModelRuns[i].pid), SIGKILL);
                runstest::waitForRun(i);
            }
        gnModelRuns.clear();
        for (std::string& p : gnModelProgramPaths) p.clear();
        messages_.reset();
        ProgramRunTest::TearDown();
    }
    // Replaces the script as a whole. Each line is a command, with tabs between it and its
    // arguments, such as "copy", source and target.
    void setScript(const std::string& text) {
        std::ofstream out(script_, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Gives the path back, so a file can be written in the middle of an expression that needs its
    // name.
    std::string writeFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return path;
    }
    // Set after the program's start: its settings pass reads the keys.
    Steps begin(int module, std::function<void()> more = {}) {
        // The work is put into a step and so happens after the program is up. The message log
        // comes first, to catch whatever the later lines bring up. The redraw lets the menus
        // follow the new module. The function is captured by value, since the step runs long after
        // begin has returned.
        return {step([this, module, more] {
            messages_.emplace();
            gsSwitchModule(module);
            if (more) more();
            tkRequestRedraw(0);
        })};
    }
    // Gives an empty list when the log has been dropped, so a check on it does not have to ask
    // first.
    std::vector<std::string> messages() const { return messages_ ? messages_->texts() : std::vector<std::string>{}; }
    // A condition for a step: it holds the script until at least n messages have been recorded
    // since begin. The count runs on through the test, so a second refusal is awaited with 2.
    std::function<bool()> messageCount(std::size_t n) {
        return [this, n] { return messages_ && messages_->texts().size() >= n; };
    }
    // The stand-in started on the super file by Run MODFLOW and the
    // chooser's OK.
    Steps startModflowRun(const std::string& super) {
        // Ends with OK in the chooser and does not wait for the run, so the caller decides what to
        // wait for: the window, the first line of output or the end.
        return begin(MODULE_3DGRID,
                     [super] {
                         modflowSuperFileName = super;
                         gnModelProgramPaths[gmpModflow] = runstest::standIn();
                     }) +
               menu({"MODFLOW", "Run MODFLOW"}) + press(gnSuperFileChooser, 1);
    }
    // The grid of the FORTRAN producer's result files: 10 columns, 7 rows and
    // 3 layers of unit cells, its axes as a flow model's.
    static void producerGrid(std::optional<BuiltGrid>& grid) {
        // The vectors hold cell edges, so each has one entry more than there are cells: 11, 8 and
        // 4 edges make 10 x 7 x 3 = 210 cells.
        std::vector<double> xs, ys, zs;
        for (int n = 0; n <= 10; ++n) xs.push_back(n);
        for (int n = 0; n <= 7; ++n) ys.push_back(n);
        for (int n = 0; n <= 3; ++n) zs.push_back(n);
        grid.emplace(true, -2, 1, -3, xs, ys, zs);
    }
    static std::function<bool()> runEnded(std::size_t index) {
        // The index is tested first, because the script can come here before the run has been
        // added to the list.
        return [index] { return index < gnModelRuns.size() && gnModelRuns[index].state != grsRunning; };
    }

    // The variables and the log are optional so that each can start and end at a chosen moment.
    // While messages_ holds a log, message boxes are recorded instead of shown. Tests that want to
    // answer a box in its window reset it first.
    std::string record_, script_;
    std::optional<zuvtest::ScopedEnv> recordEnv_, scriptEnv_;
    std::optional<zuvtest::MessageLog> messages_;
};

// Takes one run from the menu to a data set. OK without a super file is refused, Browse picks one,
// the run copies a ready head file into its folder, and Read Results loads it.
TEST_F(ModelRunMenus, ModflowRunFromChooserToResults) {
#ifndef ZUV_RESULTS_WRITER
    GTEST_SKIP() << "no FORTRAN compiler: the head file's producer is not built";
#else
    // The producer's head file, which the stand-in copies to the name the
    // super file gives; the drawdown file it names is never written.
    const std::string produced = dir_ + "/produced";
    // The command goes through the shell, so both paths stand in quotes. The writer adds its own
    // endings to the name given, and the .hed file is used below.
    ASSERT_EQ(std::system(("'" + std::string(ZUV_RESULTS_WRITER) + "' sequential '" + produced + "'").c_str()), 0);
    // The blanks in the folder name are deliberate: a start that went through an unquoted command
    // line would break the path into pieces.
    const std::string runDir = dir_ + "/a run folder";
    fs::create_directory(runDir);
    const std::string super =
        writeFile(runDir + "/twri.mfs", "MODSUP\nHEAD  -30 \"twri.hed\"\nDRAW  -31 \"twri.ddn\"\n");
    // The target is a bare file name, so the copy lands in the run's working folder. The results
    // can be found there just when the run was started in the super file's folder. One line goes
    // to standard output and one to standard error, to show that the log takes both.
    setScript("out\tMODFLOW stand-in\ncopy\t" + produced + ".hed\ttwri.hed\nerr\tdone\n");

    std::optional<BuiltGrid> grid;
    // Filled by the steps while the windows exist and checked after the program has ended.
    std::string fileAtOpen, programAtOpen, fileAfterBrowse, rememberedAfterBrowse, title;
    std::vector<std::string> rows, logRows, stopTexts;
    std::string logPath;
    // Each flag starts as the opposite of the value expected at the end, so a step that never ran
    // fails its check.
    bool readEnabled = false, cancelEnabled = true, shownAfterClose = true;
    int steps = 0, timeSteps = 0;
    std::vector<float> firstStep;
    double firstTime = -1;

    const Steps script =
        begin(MODULE_3DGRID,
              [&] {
                  producerGrid(grid);
                  // No super file at the start, so that the first OK has to be refused and the
                  // chooser has to stay open for Browse.
                  modflowSuperFileName.clear();
                  gnModelProgramPaths[gmpModflow] = runstest::standIn();
              }) +
        menu({"MODFLOW", "Run MODFLOW"}) +
        Steps{zuvtest::whenShown(gnSuperFileChooser,
                                 [&] {
                                     title = zuvtest::text(tkGetWindowHandle(gnSuperFileChooser));
                                     fileAtOpen = staticText(gnSuperFileChooser, gnChooserFile);
                                     programAtOpen = staticText(gnSuperFileChooser, gnChooserProgram);
                                 })} +
        press(gnSuperFileChooser, 1) + Steps{messageCount(1)} + press(gnSuperFileChooser, gnChooserBrowse) +
        Steps{filestest::answerFileDialog(super), step([] {})} +
        Steps{step([&] {
            // Taken between Browse and OK, to see that the choice is still the chooser's own and
            // has not reached modflowSuperFileName.
            fileAfterBrowse = staticText(gnSuperFileChooser, gnChooserFile);
            rememberedAfterBrowse = modflowSuperFileName;
        })} +
        press(gnSuperFileChooser, 1) + Steps{zuvtest::whenShown(gnModelRunsWindow, [] {}), runEnded(0), step([] {})} +
        Steps{step([&] {
            // The window follows the run within its second.
            gnRefreshModelRuns();
            rows = zuvtest::listRows(gnModelRunsWindow, gnRunsList);
            logRows = zuvtest::listRows(gnModelRunsWindow, gnRunsLog);
            logPath = staticText(gnModelRunsWindow, gnRunsLogPath);
            readEnabled = zuvtest::enabled(zuvtest::dialogItem(gnModelRunsWindow, gnRunsReadResults));
            cancelEnabled = zuvtest::enabled(zuvtest::dialogItem(gnModelRunsWindow, gnRunsCancel));
            zuvtest::savePng(tkGetWindowHandle(gnModelRunsWindow), "model-runs");
        })} +
        press(gnModelRunsWindow, gnRunsReadResults) + Steps{messageCount(2)} +
        Steps{step([&] {
            // Taken after the second message, the one about the missing drawdown file, which also
            // shows that Read Results has done its work.
            stopTexts = messages();
            const DataSet* d = gd3DGrid.scalarDataSets.active;
            if (d) {
                // The stored number of steps and the length of the linked list are taken
                // separately, since they could disagree.
                timeSteps = d->numTimeSteps;
                for (const DataSetTimeStep* t = d->timeSteps; t; t = t->next) ++steps;
                int values = 0, cells = 0;
                fnGetModuleValueCounts(10, &values, &cells);
                std::vector<std::uint8_t> flags;
                if (d->timeSteps) {
                    // The values of a step are read back from the data set's file at the step's
                    // own offset, so the check covers what was stored on disk and not just the
                    // record in memory.
                    firstTime = d->timeSteps->time;
                    fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->timeSteps->fileOffset, values, cells,
                                                  firstStep, flags);
                }
            }
        })} +
        press(gnModelRunsWindow, gnRunsClose) + Steps{step([&] {
            // The data sets and the grid are removed while the program still runs. The grid object
            // belongs to the test and has to go before the program ends.
            shownAfterClose = tkIsWindowShown(gnModelRunsWindow);
            fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
            grid.reset();
        })};
    ASSERT_TRUE(run(script));

    EXPECT_EQ(title, "SuperFile Chooser");
    EXPECT_EQ(fileAtOpen, "NOT DEFINED");
    EXPECT_NE(programAtOpen, "NOT FOUND");
    ASSERT_GE(stopTexts.size(), 2u);
    EXPECT_EQ(stopTexts[0],
              "MODFLOW can not be run because a super file has not been chosen.  Enter a ZUV MODFLOW super file name "
              "or select CANCEL.");
    EXPECT_NE(fileAfterBrowse, "NOT DEFINED");
    EXPECT_NE(fileAfterBrowse.find("twri.mfs"), std::string::npos);
    // Choosing a file does not change the remembered name. It is empty right after Browse.
    EXPECT_EQ(rememberedAfterBrowse, "");

    // Started without a shell, in the super file's folder, reading nothing.
    const auto records = runstest::readRecords(record_);
    // One record, although OK was pressed twice: the refused press started nothing.
    ASSERT_EQ(records.size(), 1u);
    // The path arrives as a single argument in spite of its blanks. The folder is compared in its
    // canonical form, because the temporary folder may be reached through a link.
    EXPECT_EQ(records[0].argv, (std::vector<std::string>{runstest::standIn(), super}));
    EXPECT_EQ(records[0].cwd, fs::canonical(runDir).string());
    EXPECT_TRUE(records[0].stdinAtEnd);

    EXPECT_EQ(rows, std::vector<std::string>{"MODFLOW  twri.mfs  finished, exit status 0"});
    EXPECT_EQ(logRows, (std::vector<std::string>{"MODFLOW stand-in", "done"}));
    // The log lies beside the super file. Its name is made of that file's stem, the model's name
    // in small letters and .log: twri.mfs gives twri.modflow.log.
    EXPECT_EQ(logPath, runDir + "/twri.modflow.log");
    EXPECT_TRUE(readEnabled);
    EXPECT_FALSE(cancelEnabled);
    EXPECT_FALSE(shownAfterClose);

    // The drawdown file was never written: named, the head file read.
    EXPECT_NE(stopTexts.back().find(runDir + "/twri.ddn"), std::string::npos) << stopTexts.back();
    EXPECT_EQ(stopTexts.back().find("twri.hed"), std::string::npos) << stopTexts.back();
    // Two stress periods of two steps; the first step's values are the
    // producer's formula over the 210 cells.
    EXPECT_EQ(timeSteps, 4);
    EXPECT_EQ(steps, 4);
    // The first period is 10 long and has two equal steps, so the first one ends at 5.
    EXPECT_DOUBLE_EQ(firstTime, 5.0);
    std::vector<float> expected;
    for (int ilay = 1; ilay <= 3; ++ilay)
        for (int i = 1; i <= 7; ++i)
            for (int j = 1; j <= 10; ++j) {
                // For layer 1, row 1, column 1 this gives 111 + 0.5 + 0.25 + 0.125 = 111.875. The
                // factors are powers of two, so a float holds the sums exactly and the lists can
                // be compared with ==. Two cells carry the special values -999 and -888, which
                // must come through unchanged.
                float h = 100.0f + 10.0f + 1.0f + 0.5f * ilay + 0.25f * i + 0.125f * j;
                if (ilay == 2 && i == 3 && j == 4) h = -999.0f;
                if (ilay == 3 && i == 7 && j == 10) h = -888.0f;
                expected.push_back(h);
            }
    // Sorted on both sides, because the data set may keep its cells in another order than these
    // loops. The comparison therefore covers the values and how often they occur, not the cell
    // each belongs to.
    std::sort(expected.begin(), expected.end());
    std::sort(firstStep.begin(), firstStep.end());
    EXPECT_EQ(firstStep, expected);
#endif
}

// The started program does no tracking: it copies the sample's finished endpoint file into the run
// folder. What is tested is the way from the response file to a new particle set.
TEST_F(ModelRunMenus, ModpathSampleRunReadsItsEndpoints) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/path-s1.rsp");
    const std::string shared = zuvtest::testData("modpath-3.2/data");
    // The sample's folder is copied: the run writes beside its files.
    const std::string runDir = dir_ + "/data";
    fs::create_directory(runDir);
    // The response file and the name file it works with must lie in the same folder, since the run
    // is started there.
    for (const char* f : {"path-s1.rsp", "demo-s1.mpn"}) fs::copy_file(shared + "/" + f, runDir + "/" + f);
    const std::string response = runDir + "/path-s1.rsp";
    // The source is a full path in the shared data. The target is relative and so ends up beside
    // the copied response file.
    setScript("copy\t" + shared + "/endpoint.s1\tendpoint.s1\n");
    int particlesBefore = -1, particlesAfter = -1;
    std::string fileAtOpen;
    std::vector<std::string> stops;
    std::optional<BuiltGrid> grid;
    const Steps script = begin(MODULE_3DGRID,
                               [&] {
                                   // The sample's grid: 27 x 27 cells of these widths, five
                                   // layers of 50.
                                   std::vector<double> xy{0.0}, zs;
                                   // The 27 widths become 28 edges by adding up from 0, ending at
                                   // 8060. The same list serves both horizontal axes, as the
                                   // sample is square.
                                   for (double w : {400, 400, 400, 400, 400, 400, 400, 400, 300, 200, 150, 100, 60, 40,
                                                    60, 100, 150, 200, 300, 400, 400, 400, 400, 400, 400, 400, 400})
                                       xy.push_back(xy.back() + w);
                                   for (int k = 0; k <= 5; ++k) zs.push_back(50.0 * k);
                                   grid.emplace(true, -2, 1, -3, xy, xy, zs);
                                   // The name is kept in a fixed character array, so the copy is
                                   // bounded by its size.
                                   std::snprintf(mpResponseFileName, sizeof mpResponseFileName, "%s", response.c_str());
                                   gnModelProgramPaths[gmpModpath] = runstest::standIn();
                                   // Other sets may be there already, so the check looks for one
                                   // more than before and not for a fixed number.
                                   particlesBefore = ptSetCount;
                               }) +
                         menu({"MODPATH", "Run MODPATH"}) +
                         Steps{zuvtest::whenShown(gnSuperFileChooser,
                                                  [&] { fileAtOpen = staticText(gnSuperFileChooser, gnChooserFile); })} +
                         press(gnSuperFileChooser, 1) +
                         Steps{zuvtest::whenShown(gnModelRunsWindow, [] {}), runEnded(0), step([] {})} +
                         Steps{step([] { gnRefreshModelRuns(); })} + press(gnModelRunsWindow, gnRunsReadResults) +
                         Steps{step([] {}), step([&] {
                                   // The empty step before this one gives the reading a turn to
                                   // finish before the sets are counted.
                                   particlesAfter = ptSetCount;
                                   stops = messages();
                               })} +
                         press(gnModelRunsWindow, gnRunsClose) + Steps{step([&] {
                             // The particle sets go with the program's end.
                             grid.reset();
                         })};
    ASSERT_TRUE(run(script));
    EXPECT_NE(fileAtOpen.find("path-s1.rsp"), std::string::npos) << fileAtOpen;
    ASSERT_EQ(gnModelRuns.size(), 1u);
    EXPECT_EQ(gnModelRuns[0].state, grsFinished);
    EXPECT_EQ(particlesAfter, particlesBefore + 1);
    // The first message is evaluated just when the check fails, and then the list is not empty.
    EXPECT_TRUE(stops.empty()) << stops.front();
}

// Cancels a run that would sleep for a minute. The short time allowed shows that the program was
// stopped and not waited for.
TEST_F(ModelRunMenus, CancelRunFromTheWindow) {
    const std::string super = writeFile(dir_ + "/long.mfs", "MODSUP\n");
    // The line of output comes before the sleep, so its arrival tells the script that the program
    // is really at work.
    setScript("out\tworking\nsleep\t60000\n");
    std::vector<std::string> rowsAfter;
    std::chrono::steady_clock::time_point pressed;
    std::chrono::milliseconds took{0};
    const Steps script =
        startModflowRun(super) +
        Steps{zuvtest::whenShown(gnModelRunsWindow, [] {})} +
        Steps{[] {
            // Waits for that first line. Pressing Cancel Run earlier could hit a program that has
            // not yet got going, which would be a different case.
            gnRefreshModelRuns();
            return !gnModelRuns.empty() && !gnModelRuns[0].lines.empty();
        }} +
        Steps{step([&] {
            // The question is asked, not recorded.
            messages_.reset();
            // The clock starts before the press, so the time includes the question, its answer and
            // the stopping of the program.
            pressed = std::chrono::steady_clock::now();
        })} +
        press(gnModelRunsWindow, gnRunsCancel) + Steps{zuvtest::answer("Inquiry")} +
        Steps{[] {
                  // Refreshes by hand on each try, so the measured time does not depend on when
                  // the window's own timer next ticks.
                  gnRefreshModelRuns();
                  return gnModelRuns[0].state != grsRunning;
              },
              step([&] {
                  took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
                  rowsAfter = zuvtest::listRows(gnModelRunsWindow, gnRunsList);
              })} +
        press(gnModelRunsWindow, gnRunsClose);
    ASSERT_TRUE(run(script));
    EXPECT_EQ(rowsAfter, std::vector<std::string>{"MODFLOW  long.mfs  cancelled"});
    // Far below the 60 seconds of sleep, yet with room for a slow machine to draw and answer the
    // question.
    EXPECT_LT(took.count(), 1500);
}

// A run that writes 200,000 lines and ends while the window is closed and a
// modal dialog (a second chooser) stays open three seconds: the timer still
// ticks, the run is collected, the window opens again on its own and lists
// the last 500 lines; the log holds every line.
TEST_F(ModelRunMenus, RunEndsWhileAModalDialogIsOpen) {
    const std::string super = writeFile(dir_ + "/busy.mfs", "MODSUP\n");
    // The sleep after the output keeps the run going long enough for its window to be closed and
    // the chooser opened, and it still ends well within the three seconds of waiting.
    setScript("lines\t200000\nsleep\t1500\n");
    bool closedWhileRunning = false, shownAgain = false, endedInModal = false;
    std::vector<std::string> rows, logRows;
    std::chrono::steady_clock::time_point opened;
    UINT_PTR waitTimer = 0;
    const Steps script =
        startModflowRun(super) +
        Steps{zuvtest::whenShown(gnModelRunsWindow, [] {})} + press(gnModelRunsWindow, gnRunsClose) +
        Steps{step([&] { closedWhileRunning = !tkIsWindowShown(gnModelRunsWindow) && gnAnyModelRunRunning(); })} +
        menu({"MODFLOW", "Run MODFLOW"}) +
        Steps{zuvtest::whenShown(gnSuperFileChooser,
                                 [&] {
                                     opened = std::chrono::steady_clock::now();
                                     // The test's own clock: the program's stops with the run.
                                     waitTimer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {});
                                 }),
              [&] { return std::chrono::steady_clock::now() - opened >= std::chrono::seconds(3); },
              step([&] {
                  KillTimer(nullptr, waitTimer);
                  // Nothing in this script calls gnRefreshModelRuns, so a finished state here
                  // means that the program's own timer collected the run while the modal chooser
                  // was still open.
                  endedInModal = tkIsWindowShown(gnSuperFileChooser) && !gnModelRuns.empty() &&
                                 gnModelRuns[0].state == grsFinished;
                  shownAgain = tkIsWindowShown(gnModelRunsWindow);
                  rows = zuvtest::listRows(gnModelRunsWindow, gnRunsList);
                  logRows = zuvtest::listRows(gnModelRunsWindow, gnRunsLog);
              })} +
        press(gnSuperFileChooser, 2) + press(gnModelRunsWindow, gnRunsClose);
    ASSERT_TRUE(run(script));
    EXPECT_TRUE(closedWhileRunning);
    EXPECT_TRUE(endedInModal);
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(rows, std::vector<std::string>{"MODFLOW  busy.mfs  finished, exit status 0"});
    // The window keeps the last 500 lines: 200000 - 500 + 1 = 199501 is the first of them.
    ASSERT_EQ(logRows.size(), kGnRunLogLines);
    EXPECT_EQ(logRows.front(), "line 199501");
    EXPECT_EQ(logRows.back(), "line 200000");
    ASSERT_EQ(gnModelRuns.size(), 1u);
    // The full output is counted in the log file, since the window's list has dropped all but its
    // last lines.
    std::ifstream log(gnModelRuns[0].logPath);
    std::size_t lines = 0;
    for (std::string line; std::getline(log, line);) ++lines;
    EXPECT_EQ(lines, 200000u);
}

// The transport run in RT3D mode: its own key, its own log name, and no
// results to read (no reader of concentration files).
TEST_F(ModelRunMenus, Rt3dRunUsesItsKeyAndOffersNoResults) {
    const std::string super = writeFile(dir_ + "/plume.rts", "RT3DSUP\n");
    bool readEnabled = true;
    std::vector<std::string> rows;
    const Steps script = begin(MODULE_3DGRID,
                               [&] {
                                   mtModelKind = 1;
                                   mtSuperFileName = super;
                                   // The MT3D key names a file that does not exist, so a run that
                                   // took the wrong key would fail to start instead of passing
                                   // unnoticed.
                                   gnModelProgramPaths[gmpMt3d] = dir_ + "/not-this-one";
                                   gnModelProgramPaths[gmpRt3d] = runstest::standIn();
                               }) +
                         menu({"MT3D/RT3D", "Run RT3D..."}) + press(gnSuperFileChooser, 1) +
                         Steps{zuvtest::whenShown(gnModelRunsWindow, [] {}), runEnded(0), step([&] {
                                   gnRefreshModelRuns();
                                   rows = zuvtest::listRows(gnModelRunsWindow, gnRunsList);
                                   readEnabled = zuvtest::enabled(zuvtest::dialogItem(gnModelRunsWindow, gnRunsReadResults));
                                   // Put back while the program still runs, so that the rest of
                                   // the script sees the normal kind again.
                                   mtModelKind = 0;
                               })} +
                         press(gnModelRunsWindow, gnRunsClose);
    ASSERT_TRUE(run(script));
    EXPECT_EQ(rows, std::vector<std::string>{"RT3D  plume.rts  finished, exit status 0"});
    // The flag began as true, so this holds just when the step really read the button.
    EXPECT_FALSE(readEnabled);
    const auto records = runstest::readRecords(record_);
    ASSERT_EQ(records.size(), 1u);
    // Shows that the RT3D key's program was started, on the super file given by mtSuperFileName.
    EXPECT_EQ(records[0].argv, (std::vector<std::string>{runstest::standIn(), super}));
    EXPECT_TRUE(fs::exists(dir_ + "/plume.rt3d.log"));
}

// A SEEP2D run's results come through its own Read Solution dialog.
TEST_F(ModelRunMenus, Seep2dResultsOpenItsReadSolutionDialog) {
    const std::string super = writeFile(dir_ + "/dam.sps", "SEEPSUPER\n");
    // Set when window 275 appears after Read Results. The script then closes it with button 2, so
    // no solution is read.
    bool dialogShown = false;
    const Steps script = begin(MODULE_2DMESH,
                               [&] {
                                   // The path lives in a fixed array of the model record, so it is
                                   // written with its size as the limit.
                                   std::snprintf(seep2dModel.superFilePath, SP_NAME_SIZE, "%s", super.c_str());
                                   gnModelProgramPaths[gmpSeep2d] = runstest::standIn();
                               }) +
                         menu({"SEEP2D", "Run SEEP2D..."}) + press(gnSuperFileChooser, 1) +
                         Steps{zuvtest::whenShown(gnModelRunsWindow, [] {}), runEnded(0),
                               step([] { gnRefreshModelRuns(); })} +
                         press(gnModelRunsWindow, gnRunsReadResults) +
                         Steps{zuvtest::whenShown(275, [&] { dialogShown = true; })} + press(275, 2) +
                         press(gnModelRunsWindow, gnRunsClose);
    ASSERT_TRUE(run(script));
    EXPECT_TRUE(dialogShown);
    ASSERT_EQ(gnModelRuns.size(), 1u);
    // The text names the model as "SEEP 2D", with a blank, unlike the menu.
    EXPECT_EQ(gnModelRunText(gnModelRuns[0]), "SEEP 2D  dam.sps  finished, exit status 0");
}

// Goes through three choosers in one program run, each ending in a refusal. The message log is
// never cleared, so the waits count up from 1 to 3 and the texts can be checked by position.
TEST_F(ModelRunMenus, ChooserRefusalsAndTexts) {
    // A FEMWATER name that is a geometry file, RT3D's texts, SEEP2D's
    // default name, a missing super file, a program that cannot be found.
    const std::string geometry = writeFile(dir_ + "/mesh.3dm", "MESH3D\n");
    // The folder "gone" is never made, so the start must fail and the message must name this very
    // path.
    const std::string missingProgram = dir_ + "/gone/femwater";
    const std::string programDir = dir_ + "/programs";
    std::string femwaterFile, rt3dFile, seepFile, seepProgram, rt3dItem, fileLabel;
    std::vector<std::string> texts;
    const Steps script =
        begin(MODULE_3DMESH,
              [&] {
                  // A geometry file where a super file belongs: the chooser must show NOT DEFINED
                  // and not offer mesh.3dm for a run.
                  fwSuperFilePath = geometry;
                  gnModelProgramPaths[gmpFemwater] = missingProgram;
              }) +
        menu({"FEMWATER", "Run FEMWATER..."}) +
        Steps{zuvtest::whenShown(gnSuperFileChooser,
                                 [&] {
                                     femwaterFile = staticText(gnSuperFileChooser, gnChooserFile);
                                     fileLabel = staticText(gnSuperFileChooser, gnChooserFileLabel);
                                 })} +
        press(gnSuperFileChooser, gnChooserBrowse) +
        Steps{filestest::answerFileDialog(writeFile(dir_ + "/f.3sp", "FEMSUP\n")), step([] {})} +
        press(gnSuperFileChooser, 1) + Steps{messageCount(1)} + press(gnSuperFileChooser, 2) +
        Steps{step([&] {
            // Changes the module and the model kind between two choosers. The redraw and the empty
            // step after it let the menu bar follow before the next menu is picked.
            gsSwitchModule(MODULE_3DGRID);
            mtModelKind = 1;
            // Without a name, OK must give RT3D's own wording, not MT3D's.
            mtSuperFileName.clear();
            tkRequestRedraw(0);
        }),
              step([] {})} +
        menu({"MT3D/RT3D", "Run RT3D..."}) +
        Steps{zuvtest::whenShown(gnSuperFileChooser, [&] { rt3dFile = staticText(gnSuperFileChooser, gnChooserFile); })} +
        press(gnSuperFileChooser, 1) + Steps{messageCount(2)} + press(gnSuperFileChooser, 2) +
        Steps{step([&] {
            mtModelKind = 0;
            gsSwitchModule(MODULE_2DMESH);
            // No key: the program folder (the -r option's) holds "seep2d".
            fs::create_directory(programDir);
            // The file carries the name the lookup searches for, so the chooser can show a program
            // although no path was set for SEEP2D.
            fs::copy_file(runstest::standIn(), programDir + "/seep2d");
            platformSetProgramDirectory(programDir.c_str());
            tkRequestRedraw(0);
        }),
              step([] {})} +
        menu({"SEEP2D", "Run SEEP2D..."}) +
        Steps{zuvtest::whenShown(gnSuperFileChooser,
                                 [&] {
                                     seepFile = staticText(gnSuperFileChooser, gnChooserFile);
                                     seepProgram = staticText(gnSuperFileChooser, gnChooserProgram);
                                 })} +
        press(gnSuperFileChooser, 1) + Steps{messageCount(3)} + press(gnSuperFileChooser, 2) +
        Steps{step([&] {
            texts = messages();
            // The program folder is a setting of the whole process and would otherwise reach the
            // tests that follow.
            platformSetProgramDirectory(nullptr);
        })};
    ASSERT_TRUE(run(script));
    EXPECT_EQ(fileLabel, "File:") << "the super file is a file, not a folder";
    EXPECT_EQ(femwaterFile, "NOT DEFINED");
    EXPECT_EQ(rt3dFile, "NOT DEFINED");
    // With nothing chosen, SEEP2D shows a default name instead of NOT DEFINED. The refusal below
    // shows that it stands for a file in the current folder.
    EXPECT_NE(seepFile.find("seep2d.sps"), std::string::npos) << seepFile;
    EXPECT_NE(seepProgram.find("seep2d"), std::string::npos) << seepProgram;
    // The program was found, so the third refusal is about the missing super file alone.
    EXPECT_NE(seepProgram, "NOT FOUND");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "FEMWATER could not be started. The program was not found. Tried " + missingProgram +
                            ". Choose another with the Program button, or Default to look for femwater on the PATH.");
    EXPECT_EQ(texts[1],
              "RT3D can not be run because a super file has not been chosen.  Enter a ZUV RT3D super file name or "
              "select CANCEL.");
    EXPECT_EQ(texts[2], "The super file " + fs::current_path().string() + "/seep2d.sps does not exist.");
    // Cancel and the refusals started nothing.
    EXPECT_TRUE(gnModelRuns.empty());
    // The started program writes this file first of all its traces here, so its absence confirms
    // that no start got through.
    EXPECT_FALSE(fs::exists(record_));
}

// The three lines the Stop box shows when a run cannot start: each failure
// names its reason and the path tried, whatever the advice after them.
TEST_F(ModelRunMenus, AStartThatFailsShowsItsReasonAndThePathTried) {
    const std::string programDir = dir_ + "/program folder";
    fs::create_directory(programDir);
    const std::string notAProgram = writeFile(programDir + "/modflow.txt", "not a program\n");
    // The file exists and can be read, but has no execute right. That makes the system refuse it
    // with a different reason than a missing file gives.
    fs::permissions(notAProgram, fs::perms::owner_read | fs::perms::owner_write);
    const std::string super = writeFile(dir_ + "/m.mfs", "MODSUP\n");
    struct Case {
        const char* label;
        std::string chosen;  // empty: looked up
        // What the box must contain. For the looked-up case just the program folder with its slash
        // is expected, because the name tried there comes from the lookup.
        std::string reason, path;
    };
    const std::vector<Case> cases = {
        {"chosen and removed", dir_ + "/removed/modflow", "The program was not found.", dir_ + "/removed/modflow"},
        {"chosen, not executable", notAProgram, "Permission was denied", notAProgram},
        {"looked up, nowhere", "", "The program was not found.", programDir + "/"},
    };
    // One text for each case, filled while the script runs. The vector has its full size from the
    // start, so the steps can write by index.
    std::vector<std::string> shown(cases.size());
    std::optional<zuvtest::ScopedEnv> path;
    Steps script = begin(MODULE_3DGRID, [&] {
        modflowSuperFileName = super;
        platformSetProgramDirectory(programDir.c_str());
        // PATH is pointed at a folder that does not exist, so a modflow installed on the machine
        // cannot be found. The value is held in an optional, so that a step can restore the old
        // one.
        path.emplace("PATH", dir_ + "/nothing here");
    });
    for (std::size_t c = 0; c < cases.size(); ++c) {
        // The steps run after this loop is over, so c is captured by value. A reference would no
        // longer refer to a live variable.
        script = script + Steps{step([&, c] {
                     gnModelProgramPaths[gmpModflow] = cases[c].chosen;
                     // The box itself, not the record of its text.
                     messages_.reset();
                 })} +
                 menu({"MODFLOW", "Run MODFLOW"}) + press(gnSuperFileChooser, 1) +
                 Steps{zuvtest::whenShown(16, [&, c] {
                     // Controls 3 to 5 hold the lines of the box. Hidden ones are left out and the
                     // rest are joined with blanks, so the checks do not depend on which line
                     // carries the reason.
                     for (int line = 3; line <= 5; ++line)
                         if (IsWindowVisible(zuvtest::dialogItem(16, line)))
                             shown[c] += (shown[c].empty() ? "" : " ") + staticText(16, line);
                 })} +
                 press(16, 1) + press(gnSuperFileChooser, 2);
    }
    script = script + Steps{step([&] {
                 path.reset();
                 platformSetProgramDirectory(nullptr);
             })};
    ASSERT_TRUE(run(script));
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(cases[c].label);
        EXPECT_NE(shown[c].find(cases[c].reason), std::string::npos) << shown[c];
        // The path is looked for apart from the reason, so the wording around the two may change
        // without breaking the test.
        EXPECT_NE(shown[c].find(cases[c].path), std::string::npos) << shown[c];
    }
    EXPECT_TRUE(gnModelRuns.empty());
}

// A program chosen with the Program button is given up with Default: the
// chooser shows the program found by the lookup again, the settings file
// keeps no path, and OK runs the program found.
TEST_F(ModelRunMenus, DefaultGivesAChosenProgramUpForTheLookup) {
    const std::string programDir = dir_ + "/programs";
    fs::create_directory(programDir);
    // Gives the lookup something to find under the plain name "modflow", while the chosen path
    // below leads nowhere.
    fs::copy_file(runstest::standIn(), programDir + "/modflow");
    const std::string super = writeFile(dir_ + "/d.mfs", "MODSUP\n");
    std::string before, after, kept = "unread";
    bool defaultBefore = false, defaultAfter = true;
    const Steps script =
        begin(MODULE_3DGRID,
              [&] {
                  modflowSuperFileName = super;
                  platformSetProgramDirectory(programDir.c_str());
                  // A chosen path counts even when its file is gone: the chooser must say NOT
                  // FOUND and not quietly fall back to the program in the folder.
                  gnModelProgramPaths[gmpModflow] = dir_ + "/was here/modflow";
              }) +
        menu({"MODFLOW", "Run MODFLOW"}) +
        Steps{zuvtest::whenShown(gnSuperFileChooser,
                                 [&] {
                                     before = staticText(gnSuperFileChooser, gnChooserProgram);
                                     // Default can be pressed while a path is chosen, and is
                                     // disabled again once there is none to give up.
                                     defaultBefore = zuvtest::enabled(
                                         zuvtest::dialogItem(gnSuperFileChooser, gnChooserDefaultProgram));
                                 })} +
        press(gnSuperFileChooser, gnChooserDefaultProgram) + Steps{step([&] {
            after = staticText(gnSuperFileChooser, gnChooserProgram);
            defaultAfter = zuvtest::enabled(zuvtest::dialogItem(gnSuperFileChooser, gnChooserDefaultProgram));
            // Three results can be told apart: "unread" if the call never filled the buffer,
            // "unset" if the key is missing, and an empty string if the key is there without a
            // path, which is the one expected.
            char value[256] = "unread";
            GetPrivateProfileStringA(kGnModelProgramsSection, "MODFLOW", "unset", value, sizeof value,
                                     gsDefaultSettingsFileName().c_str());
            kept = value;
        })} +
        press(gnSuperFileChooser, 1) +
        // The run's window, or the Stop of a start that failed with the chooser left open.
        Steps{[this] { return tkIsWindowShown(gnModelRunsWindow) || messageCount(1)(); },
              step([] {
                  // Closes a chooser that a failed start left open. Without this the script would
                  // hang on a modal window, and the failure would show as a timeout instead of a
                  // clear check.
                  if (tkIsWindowShown(gnSuperFileChooser)) zuvtest::clickItem(gnSuperFileChooser, 2);
              }),
              [] { return gnModelRuns.empty() || gnModelRuns[0].state != grsRunning; },
              step([] {
                  // Closed just if it is shown, since after a failed start there is no run window
                  // to press in.
                  if (tkIsWindowShown(gnModelRunsWindow)) zuvtest::clickItem(gnModelRunsWindow, gnRunsClose);
                  platformSetProgramDirectory(nullptr);
              })};
    ASSERT_TRUE(run(script));
    EXPECT_EQ(before, "NOT FOUND");
    EXPECT_TRUE(defaultBefore);
    EXPECT_NE(after.find("modflow"), std::string::npos) << after;
    EXPECT_NE(after, "NOT FOUND");
    EXPECT_FALSE(defaultAfter);
    EXPECT_EQ(kept, "");
    ASSERT_EQ(gnModelRuns.size(), 1u);
    // Compared as a canonical path, with links resolved, to match the form the run keeps.
    EXPECT_EQ(gnModelRuns[0].programPath, fs::canonical(programDir + "/modflow").string());
    EXPECT_EQ(gnModelRuns[0].state, grsFinished);
}

// A run that ends while "Cancel the run?" is asked keeps its own end: it
// finished, and its results can be read.
TEST_F(ModelRunMenus, ARunThatEndsWhileCancelIsAskedIsLabelledAsItEnded) {
    const std::string super = writeFile(dir_ + "/quick.mfs", "MODSUP\n");
    // The 300 milliseconds leave time to open the question before the program ends by itself.
    setScript("out\tworking\nsleep\t300\n");
    std::vector<std::string> rows;
    // Starts false, so the check needs the step to have seen the button enabled.
    bool readEnabled = false;
    const Steps script =
        startModflowRun(super) +
        Steps{zuvtest::whenShown(gnModelRunsWindow, [] {}), step([&] { messages_.reset(); })} +
        press(gnModelRunsWindow, gnRunsCancel) +
        // The program ends while the question is on the screen; OK comes after.
        Steps{[] { return zuvtest::findWindow(nullptr, "Inquiry") && !runstest::processExists(gnModelRuns[0].pid); },
              zuvtest::answer("Inquiry"),
              [] {
                  // The run's end is taken in after the question was answered with OK, which is
                  // the order that could wrongly label it as cancelled.
                  gnRefreshModelRuns();
                  return gnModelRuns[0].state != grsRunning;
              },
              step([&] {
                  rows = zuvtest::listRows(gnModelRunsWindow, gnRunsList);
                  readEnabled = zuvtest::enabled(zuvtest::dialogItem(gnModelRunsWindow, gnRunsReadResults));
              })} +
        press(gnModelRunsWindow, gnRunsClose);
    ASSERT_TRUE(run(script));
    // An exit status in the row means that the program's own end won over the late cancel.
    EXPECT_EQ(rows, std::vector<std::string>{"MODFLOW  quick.mfs  finished, exit status 0"});
    EXPECT_TRUE(readEnabled);
}

// File > Exit while a run goes asks about it: Cancel keeps the program open
// and the run going; OK cancels the run, and nothing of it outlives the
// program.
TEST_F(ModelRunMenus, ExitWhileARunGoesAsksAndCancelsIt) {
    const std::string super = writeFile(dir_ + "/long.mfs", "MODSUP\n");
    setScript("out\tworking\nsleep\t60000\n");
    std::string question;
    bool runningAfterKeep = false;
    // Kept in the test so that the process itself can be looked up after the program has ended.
    long long pid = 0;
    const Steps script =
        startModflowRun(super) +
        Steps{zuvtest::whenShown(gnModelRunsWindow, [&] { pid = gnModelRuns[0].pid; })} +
        press(gnModelRunsWindow, gnRunsClose) +
        // The question is asked, not recorded.
        Steps{step([&] { messages_.reset(); })} + menu({"File", "Exit"}) +
        Steps{[&] {
            // Tried again until the box is on the screen. Its text is copied before the key press,
            // because the box is gone afterwards.
            HWND box = visibleBox("Inquiry");
            if (!box) return false;
            question = boxText(box);
            // Cancel.
            platform::wmInputKey(VK_ESCAPE, true);
            // The release follows the press, so the key does not stay down for the steps that come
            // later.
            platform::wmInputKey(VK_ESCAPE, false);
            return true;
        }} +
        Steps{step([] {}), step([&] {
            // Checks the three things that Cancel must leave alone: the run's state, its process
            // and the main window.
            runningAfterKeep = gnAnyModelRunRunning() && runstest::processExists(pid) && tkFrame && IsWindow(tkFrame);
        })};
    // run() ends with File > Exit answered OK.
    ASSERT_TRUE(run(script));
    EXPECT_NE(question.find("MODFLOW long.mfs"), std::string::npos) << question;
    EXPECT_NE(question.find("Cancel keeps ZUV open"), std::string::npos) << question;
    EXPECT_TRUE(runningAfterKeep);
    ASSERT_EQ(gnModelRuns.size(), 1u);
    // The second exit, answered with OK, ends the run as cancelled, and the process must be gone
    // as well, not just marked so.
    EXPECT_EQ(gnModelRuns[0].state, grsCancelled);
    EXPECT_FALSE(runstest::processExists(pid));
}


// The bcf2ss problem with a super file, copied into the folder; the super
// file's path.
std::string copyBcf2ss(const std::string& folder) {
    // Existing copies are overwritten, so the function can be used on the same folder again. Each
    // call gives an independent model, which lets one test hold two of them with the same file
    // names.
    const std::string from = zuvtest::testData("modflow-data/mf88/");
    fs::create_directories(folder);
    for (const char* n : {"bcf2ss.bas", "bcf2ss.bcf", "bcf2ss.oc", "bcf2ss.pcg", "bcf2ss.wel", "bcf2ss.riv",
                          "bcf2ss.rch"})
        fs::copy_file(from + n, folder + "/" + n, fs::copy_options::overwrite_existing);
    // Each line after the heading gives a package, its unit number and its file. The names have no
    // folder, so they refer to the files copied beside the super file. The temporary stream closes
    // at the end of the statement, so the file is complete before its path is returned.
    std::ofstream(folder + "/bcf2ss.mfs", std::ios::binary)
        << "MODSUP\nBAS1 5 bcf2ss.bas\nBCF3 11 bcf2ss.bcf\nWEL1 12 bcf2ss.wel\nRIV1 14 bcf2ss.riv\n"
           "RCH1 18 bcf2ss.rch\nPCG2 19 bcf2ss.pcg\nOUT1 20 bcf2ss.oc\n";
    return folder + "/bcf2ss.mfs";
}

// Reads in binary, so nothing in the bytes is changed. A file that cannot be opened gives an empty
// string.
std::string wholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Run MODFLOW of the model's own super file after an edit that was not
// saved: the run says so; "Run Saved" runs the files as they are, "Save"
// saves through the save dialog and runs what was saved; with nothing
// changed since, no question.
TEST_F(ModelRunMenus, ARunAfterAnUnsavedEditOffersToSaveFirst) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.bas");
    const std::string super = copyBcf2ss(dir_ + "/model");
    // Saving goes to a folder of its own, so the files first opened can be checked for having
    // stayed as they were.
    const std::string saveFolder = dir_ + "/saved/";
    fs::create_directories(saveFolder);
    // One text for each of the three runs. An entry stays empty when no question came up, which is
    // what the third run expects.
    std::string questions[3];
    int answered = 0;
    // The question (answered with the button given) or, when none is
    // asked, the run's window.
    const auto questionOrRun = [&](int run, int button) {
        // The step ends on whichever comes first, the question or the run's window, so a missing
        // question shows as a failed check and not as a script that waits forever. The run and
        // button are captured by value because the step outlives this call.
        return [&, run, button] {
            if (HWND box = visibleBox("Inquiry")) {
                questions[run] = boxText(box);
                zuvtest::clickItem(31, button);
                ++answered;
                return true;
            }
            return tkIsWindowShown(gnModelRunsWindow);
        };
    };
    const auto ended = [](std::size_t run) {
        // Waits for the run of that index to exist and end, then closes the window. It must be
        // closed each time, since the next run is recognised by the window being shown again.
        return Steps{[run] { return gnModelRuns.size() > run && gnModelRuns[run].state != grsRunning; },
                     step([] { zuvtest::clickItem(gnModelRunsWindow, gnRunsClose); })};
    };
    // Changes the heading in memory without touching a file. The two headings differ, so the saved
    // file tells which edit it holds.
    const auto edit = [](const char* heading) { return step([heading] { mfBasic->heading1 = heading; }); };
    const Steps script =
        begin(MODULE_3DGRID,
              [&] {
                  gnModelProgramPaths[gmpModflow] = runstest::standIn();
                  // The questions are answered in their boxes.
                  messages_.reset();
              }) +
        menu({"File", "Open..."}) + Steps{filestest::answerFileDialog(super), step([&] {
            mfiSetModflowDirectory(saveFolder);
        })} +
        Steps{edit("an edit not saved")} + menu({"MODFLOW", "Run MODFLOW"}) + press(gnSuperFileChooser, 1) +
        Steps{questionOrRun(0, 3)} + ended(0) +
        Steps{edit("an edit saved first")} + menu({"MODFLOW", "Run MODFLOW"}) + press(gnSuperFileChooser, 1) +
        Steps{questionOrRun(1, 1),
              [] {
                  // After "Save" the save dialog is confirmed with its default names. If the run
                  // has started without the dialog, the step ends too, and the checks below then
                  // show where the files went.
                  if (tkIsWindowShown(142)) {
                      zuvtest::clickItem(142, 1);
                      return true;
                  }
                  return tkIsWindowShown(gnModelRunsWindow);
              },
              [] {
                  // The saved files replace the earlier save's, if any.
                  if (tkIsWindowShown(11)) zuvtest::clickItem(11, 2);
                  // This step answers the overwrite question if it appears and goes on trying
                  // until the run's window is shown.
                  return tkIsWindowShown(gnModelRunsWindow);
              }} +
        ended(1) + menu({"MODFLOW", "Run MODFLOW"}) + press(gnSuperFileChooser, 1) + Steps{questionOrRun(2, 2)} +
        ended(2);
    ASSERT_TRUE(run(script));
    EXPECT_NE(questions[0].find("The MODFLOW model has changed since bcf2ss.mfs was saved"), std::string::npos)
        << questions[0];
    EXPECT_NE(questions[1].find("has changed since"), std::string::npos) << questions[1];
    // The save made the files equal to the model again, so the third run starts without a
    // question.
    EXPECT_EQ(questions[2], "");
    EXPECT_EQ(answered, 2);
    const auto records = runstest::readRecords(record_);
    ASSERT_EQ(records.size(), 3u);
    // The first run read the files as they were; the second the files saved
    // with the edit, which the third ran again.
    EXPECT_EQ(records[0].argv.back(), super);
    // The new super file lies in the save folder under its old name. The third run takes the same
    // one, so saving also changed the file the chooser offers.
    EXPECT_EQ(records[1].argv.back(), saveFolder + "bcf2ss.mfs");
    EXPECT_EQ(records[2].argv.back(), saveFolder + "bcf2ss.mfs");
    // The text "an edit" is part of both headings, so this rules out that either of them reached
    // the files first opened.
    EXPECT_EQ(wholeFile(dir_ + "/model/bcf2ss.bas").find("an edit"), std::string::npos);
    EXPECT_NE(wholeFile(saveFolder + "bcf2ss.bas").find("an edit saved first"), std::string::npos);
}

// File > Open of a super file replaces the flow model and deletes its
// particle tracking: asked first when either holds changes not saved, in
// words that name which; not asked when nothing changed.
TEST_F(ModelRunMenus, OpeningASuperFileOverUnsavedWorkAsksFirst) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.bas");
    const std::string first = copyBcf2ss(dir_ + "/first");
    const std::string second = copyBcf2ss(dir_ + "/second");
    std::vector<std::string> questions;
    std::string heading, afterCancel, afterOk;
    bool trackingAfterOk = true;
    // Opens a super file and answers the question if one is there. It adds an entry in either
    // case, an empty one when nothing was asked, so the index in questions is the number of the
    // open.
    const auto open = [&](const std::string& path, int button) {
        return menu({"File", "Open..."}) +
               Steps{filestest::answerFileDialog(path), step([] {}), step([&, button] {
                         if (HWND box = visibleBox("Inquiry")) {
                             questions.push_back(boxText(box));
                             zuvtest::clickItem(17, button);
                         } else {
                             questions.push_back("");
                         }
                     }),
                     step([] {})};
    };
    const Steps script =
        begin(MODULE_3DGRID, [this] { messages_.reset(); }) + open(first, 1) + open(second, 1) +
        Steps{step([&] {
            // Keeps the heading as read from the file, so that the edit can be undone exactly
            // further down.
            heading = mfBasic->heading1;
            mfBasic->heading1 = "an edit not saved";
        })} +
        open(first, 2) + Steps{step([&] {
            // After Cancel the second model must still be the one in memory, with its name
            // unchanged.
            afterCancel = modflowSuperFileName;
            // Put back as read: the flow model equals its files again.
            mfBasic->heading1 = heading;
        })} +
        menu({"MODPATH", "New Simulation"}) + open(first, 1) + Steps{step([&] {
            afterOk = modflowSuperFileName;
            // Opening the first model again must also have removed the particle tracking that
            // belonged to the old flow model.
            trackingAfterOk = mpModelDefined != 0;
        })};
    ASSERT_TRUE(run(script));
    ASSERT_EQ(questions.size(), 4u);
    // The first open finds no model to lose and the second finds one without changes, so neither
    // asks.
    EXPECT_EQ(questions[0], "");
    EXPECT_EQ(questions[1], "");
    EXPECT_NE(questions[2].find("The MODFLOW simulation in memory has changes that were not saved. Opening "
                                "bcf2ss.mfs deletes them."),
              std::string::npos)
        << questions[2];
    // The flow model was put back as read, so the new simulation alone is unsaved, and the
    // question must name MODPATH and not MODFLOW.
    EXPECT_NE(questions[3].find("The MODPATH simulation in memory has changes that were not saved."),
              std::string::npos)
        << questions[3];
    EXPECT_EQ(afterCancel, second);
    EXPECT_EQ(afterOk, first);
    EXPECT_FALSE(trackingAfterOk);
}

#ifdef ZUV_RESULTS_WRITER
// Read Results of a flow run with heads and a budget file: the heads stay
// the active data set, and the budget file's steps take the times of the
// periods that ran, without a question.
TEST_F(ModelRunMenus, ReadResultsKeepsTheHeadsActiveAndGivesTheBudgetTheModelsTimes) {
    const std::string produced = dir_ + "/produced";
    ASSERT_EQ(std::system(("'" + std::string(ZUV_RESULTS_WRITER) + "' sequential '" + produced + "'").c_str()), 0);
    const std::string runDir = dir_ + "/budget run";
    fs::create_directory(runDir);
    // The producer's periods: two of length 10 in two steps each.
    writeFile(runDir + "/twri.bas", "heading one\nheading two\n         3         7        10         2         4\n"
                                    "        10         2        1.\n        10         2        1.\n");
    // The super file also names the basic package, from which the periods and their steps can be
    // read. The heads and the budget are outputs, written with a minus before the unit number as
    // in the run above.
    const std::string super = writeFile(runDir + "/twri.mfs", "MODSUP\nBAS1    1 \"twri.bas\"\nHEAD  -30 \"twri.hed\"\n"
                                                              "CCF   -40 \"twri40.ccf\"\n");
    // Both results are copied under the names the super file gives, into the folder the run was
    // started in.
    setScript("copy\t" + produced + ".hed\ttwri.hed\ncopy\t" + produced + ".ccf\ttwri40.ccf\n");
    std::optional<BuiltGrid> grid;
    std::string active;
    std::vector<double> budgetTimes, vectorTimes;
    // Set when the question about the time source is found open. The step also closes it with
    // Escape, so the script can go on and the failure is reported by the check.
    bool asked = false;
    const Steps script =
        begin(MODULE_3DGRID,
              [&] {
                  producerGrid(grid);
                  modflowSuperFileName = super;
                  gnModelProgramPaths[gmpModflow] = runstest::standIn();
              }) +
        menu({"MODFLOW", "Run MODFLOW"}) + press(gnSuperFileChooser, 1) +
        Steps{zuvtest::whenShown(gnModelRunsWindow, [] {}), runEnded(0), step([] { gnRefreshModelRuns(); })} +
        press(gnModelRunsWindow, gnRunsReadResults) +
        Steps{step([] {}), step([&] {
                  // A question of where the times come from would be open now.
                  HWND q = zuvtest::findWindow(nullptr, "MODFLOW CCF Time Source");
                  if (q && IsWindowVisible(q)) {
                      asked = true;
                      platform::wmInputKey(VK_ESCAPE, true);
                      platform::wmInputKey(VK_ESCAPE, false);
                  }
              }),
              step([] {}), step([&] {
                  // Read after the reading has had its turns. The budget is loaded together with
                  // the heads, and its data sets must not take over as the active one.
                  const DataSet* d = gd3DGrid.scalarDataSets.active;
                  active = d ? d->name : "";
                  // The budget's sets are recognised by "_Mag" in their names. Their times go into
                  // one list, so a second such set would make it longer than the four values
                  // expected.
                  for (const DataSet* e = gd3DGrid.scalarDataSets.first; e; e = e->next)
                      if (e->name.find("_Mag") != std::string::npos)
                          for (const DataSetTimeStep* t = e->timeSteps; t; t = t->next) budgetTimes.push_back(t->time);
                  // The vector set has a list of times of its own and must agree with the
                  // magnitudes.
                  if (const DataSet* v = gd3DGrid.vectorDataSets.active)
                      for (const DataSetTimeStep* t = v->timeSteps; t; t = t->next) vectorTimes.push_back(t->time);
              })} +
        press(gnModelRunsWindow, gnRunsClose) + Steps{step([&] {
            // Scalar and vector sets are deleted while the program and the grid they belong to
            // still exist.
            fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
            fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
            grid.reset();
        })};
    ASSERT_TRUE(run(script));
    EXPECT_FALSE(asked);
    EXPECT_EQ(active, "twri_Heads");
    // Two periods of length 10 with two equal steps each: the first ends its steps at 5 and 10,
    // and the second goes on from there to 15 and 20.
    const std::vector<double> times{5, 10, 15, 20};
    EXPECT_EQ(budgetTimes, times);
    EXPECT_EQ(vectorTimes, times);
}
#endif

}  // namespace
}  // namespace run_menu_test
