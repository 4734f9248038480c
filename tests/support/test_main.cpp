// The main function of every test program: GoogleTest, with a watch that
// turns an end of the process in the middle of a test into a failure. A
// stray quit that reaches the toolkit's event loop calls exit(0); without the
// watch the test, and every test after it in the same process, would count
// as passed without having run to the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

#include "app/shell.h"
#include "app/wiring.h"
#include "toolkit/toolkit.h"
#include "platform/gdi/gdi.h"
#include "platform/resource/resource_table.h"
#include "data/common/module_codes.h"
#include "data/models/modflow/modflow_options.h"
#include "data/tin/tin_options.h"
#include "foundation/geom2d.h"
#include "ui/common/module_state.h"
#include "ui/display/contour/contour_ui.h"
#include "render/render_hooks.h"
#include "render/scene/legend_options.h"
#include "render/scene/drawing_grid_options.h"
#include "render/shading/lighting_options.h"
#include "render/shading/shaded_render.h"
#include "support/frame_runner.h"
#include "support/program_body.h"
#include "support/saved_view.h"
#include "foundation/messages.h"
#include "foundation/palette.h"
#include "support/test_source_dir.h"
#include "work/files/project_file.h"

namespace {

std::function<void(int, char**)>& programBody() {
    static std::function<void(int, char**)> body;
    return body;
}

std::string& runningTest() {
    static std::string* name = new std::string;  // never destroyed: read at exit
    return *name;
}

// A program made of several folders of tests serves each test the resources
// of its own folder, from before its suite's set-up to its end.
class FolderTables : public testing::EmptyTestEventListener {
    void OnTestSuiteStart(const testing::TestSuite& suite) override {
        if (suite.total_test_count() > 0) zuvTestChooseTableOf(suite.GetTestInfo(0)->file());
    }
    void OnTestStart(const testing::TestInfo& test) override { zuvTestChooseTableOf(test.file()); }
};

class ExitWatch : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        runningTest() = std::string(test.test_suite_name()) + "." + test.name();
        std::error_code ec;
        startFolder_ = std::filesystem::current_path(ec);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        runningTest().clear();
        // The file dialogs move the process into the folder they chose, which
        // is often a scratch folder the test has removed: the next test of
        // the same process starts where this one did.
        std::error_code ec;
        if (!startFolder_.empty()) std::filesystem::current_path(startFolder_, ec);
    }
    std::filesystem::path startFolder_;
};

// What every test finds as the test before it found it. The view (angles,
// mapping, its matrices) is read by nearly every drawing, pick and marker:
// in a session each command finds the view the last one left, but a test
// is a command of no session, and a test in plan view after one that turned
// the view, or freed the matrices it borrowed, would draw its markers
// through a freed matrix. So are the options a session keeps from its
// settings that make later commands draw: the drawing grid (a test that
// turned it on had every later scene drawn with its lines) and the TIN
// options (one that turned on the triangulation's progress had a later
// triangulation draw through view matrices that no longer existed), and the
// shading method and algorithm (one left on ray tracing had a later wire
// frame export write a traced picture), and the background colour (a
// picture test that chose a plain one had later pictures and the
// colours picked around it drawn on it). The
// message recorder is a seam of the tests alone: one left installed would
// answer every later box unseen. The screen's depth, which a test may
// narrow to see the palette's colours, is one per session too. The module
// and its menus move together in a session (a module switch sets both); a
// test that set one alone to reach a command left a later test's menus
// answering "not available" for the module it thought it was in. The
// renderer's hooks (the toolkit's Escape poll and redraw request, the
// meshes' lists) and the shaded picture's hooks are the wiring's: a test
// that stands in for them, or empties them to draw without the toolkit,
// left every later picture without a redraw and every later Escape unheard.
// The contour levels are what the last contouring pass found: the 3D grid's
// contours take the range of the last element contouring where nothing
// else shows a range, so a mesh's contours left a later test's grid layers
// a flat range with no contour in it. The triad is a setting of the
// session too: a picture test that hid it for its picture left a later
// export of the wire frame with nothing but the background. The geometry
// tolerances are the last scene's, set when its extents are found: a scene
// of a great z range left every triangle of a later test's small TIN flat,
// and its contour strings empty. That a settings file was read is the
// session's word to the next File > Open that the view is the file's: a
// test that opened a project with its settings by path, as the command
// line does, and applied no view, had a later test's opened drawing keep
// the old view instead of framing it.
struct KeptOptions {
    KeptOptions()
        : grid(drawingGrid), tin(tinOptions), depth(platform::gdiDisplayDepth()), module(currentModule),
          menuIndex(currentMenuIndex), moduleCode(ModuleCode), shadingMethod(sdShadingMethod),
          algorithm(shadingAlgorithm), background(backgroundColor), renderHooks(rdHooks), shadedHooks(sdHooks),
          levels(cnLevels), meshLevels(mcLevels), colorMin(cnColorMin), colorMax(cnColorMax), triad(triadStyle),
          tolerance(gmTolerance), zTolerance(gmZTolerance), modflowDefaults(mfDefaults),
          settingsFileRead(daSettingsFileRead) {}
    void restore() const {
        mfDefaults = modflowDefaults;
        daSettingsFileRead = settingsFileRead;
        gmTolerance = tolerance;
        gmZTolerance = zTolerance;
        triadStyle = triad;
        cnLevels = levels;
        mcLevels = meshLevels;
        cnColorMin = colorMin;
        cnColorMax = colorMax;
        drawingGrid = grid;
        tinOptions = tin;
        sdShadingMethod = shadingMethod;
        shadingAlgorithm = algorithm;
        backgroundColor = background;
        if (platform::gdiDisplayDepth() != depth) platform::gdiSetDisplayDepth(depth);
        currentModule = module;
        currentMenuIndex = menuIndex;
        ModuleCode = moduleCode;
        rdHooks = renderHooks;
        sdHooks = shadedHooks;
    }
    DrawingGridOptions grid;
    TinEditOptions tin;
    int depth;
    int module, menuIndex, moduleCode;
    std::int32_t shadingMethod, algorithm, background;
    RenderHooks renderHooks;
    ShadedRenderHooks shadedHooks;
    ContourLevelState levels, meshLevels;
    double colorMin, colorMax;
    DisplayStyle triad;
    double tolerance, zTolerance;
    // The flow model's defaults, which dialog tests set and Save Defaults
    // changes: a later package took its no-flow head from them.
    MfDefaults modflowDefaults;
    bool settingsFileRead;
};

class TestGlobals : public testing::EmptyTestEventListener {
    // A suite's own set-up and tear-down run outside its tests.
    void OnTestSuiteStart(const testing::TestSuite&) override {
        suiteView_.emplace();
        suiteOptions_ = KeptOptions();
    }
    void OnTestSuiteEnd(const testing::TestSuite&) override {
        if (suiteView_) suiteView_->restore();
        suiteView_.reset();
        suiteOptions_.restore();
    }
    void OnTestStart(const testing::TestInfo&) override {
        view_.emplace();
        options_ = KeptOptions();
        presenter_ = gnSetMessagePresenter(nullptr);
        gnSetMessagePresenter(presenter_);
        frameFound_ = tkFrame != nullptr;
        deathTestStyle_ = GTEST_FLAG_GET(death_test_style);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        // A frame left up makes every later message of the process a box
        // that waits for an answer: a later test that only meant its message
        // for the error stream stopped there, waiting for input that never
        // comes. The test that left it fails, and the frame goes.
        if (!frameFound_ && tkFrame) {
            ADD_FAILURE() << "the test left the program's frame up";
            zuvtest::takeFrameDown();
        }
        if (view_) view_->restore();
        view_.reset();
        options_.restore();
        gnSetMessagePresenter(presenter_);
        // A test that needs the thread-safe style for its death tests sets
        // it; every later death test of the process would otherwise run in
        // it too, forked or not by the order the tests ran in.
        GTEST_FLAG_SET(death_test_style, deathTestStyle_);
    }
    std::optional<zuvtest::SavedView> suiteView_, view_;
    KeptOptions suiteOptions_, options_;
    GnMessagePresenter presenter_ = nullptr;
    bool frameFound_ = false;
    std::string deathTestStyle_;
};

void failAnEarlyExit() {
    // A death test's child is meant to end there; its parent judges how.
    if (runningTest().empty() || testing::internal::InDeathTestChild()) return;
    std::fflush(stdout);
    std::fprintf(stderr, "[  FAILED  ] %s: the process ended in the middle of the test\n",
                 runningTest().c_str());
    std::fflush(stderr);
    _exit(1);
}

// A death test's child is a copy of the process made in the middle of its
// run (or, in the thread-safe style, a fresh one that ran the start of the
// program); what the tests before it left for the end of the process is the
// parent's to account for. The child's own end, by exit() from the statement
// or from the program's fatal path, would otherwise run LeakSanitizer's
// check over every earlier test's leftovers and turn its exit status into
// the sanitizer's, whatever the statement did. It ends there with the status
// it was given, after what it wrote is out.
void endADeathTestChildAsItAsked(int status, void*) {
    if (!testing::internal::InDeathTestChild()) return;
    std::fflush(nullptr);
    _exit(status);
}

// Whether `name` matches a GoogleTest filter: patterns with * and ?,
// separated by ':', the negative ones after a '-'.
bool globMatches(const char* pattern, const char* end, const char* name) {
    if (pattern == end) return *name == '\0';
    if (*pattern == '*') return globMatches(pattern + 1, end, name) || (*name && globMatches(pattern, end, name + 1));
    return *name && (*pattern == '?' || *pattern == *name) && globMatches(pattern + 1, end, name + 1);
}

bool anyPatternMatches(const std::string& patterns, const std::string& name) {
    std::size_t at = 0;
    while (at <= patterns.size()) {
        std::size_t colon = patterns.find(':', at);
        if (colon == std::string::npos) colon = patterns.size();
        if (colon > at && globMatches(patterns.data() + at, patterns.data() + colon, name.c_str())) return true;
        at = colon + 1;
    }
    return false;
}

bool filterMatches(const std::string& filter, const std::string& name) {
    const std::size_t dash = filter.find('-');
    const std::string positive = dash == std::string::npos ? filter : filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    return anyPatternMatches(positive.empty() ? std::string("*") : positive, name) && !anyPatternMatches(negative, name);
}

// Every test of the program with its full name, Suite.Test.
void forEachTest(const std::function<void(const std::string&, const testing::TestInfo&)>& visit) {
    testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int i = 0; i < suite.total_test_count(); ++i) {
            const testing::TestInfo& test = *suite.GetTestInfo(i);
            visit(std::string(suite.name()) + "." + test.name(), test);
        }
    }
}

// A program holds the tests of several folders; ZUV_TEST_FOLDER (a folder
// below tests/) narrows the run to the tests of that one, as a program of
// that folder alone would run them: CI runs each folder's tests in a process
// of its own, so that what one folder's tests leave in the process's globals
// meets only tests written beside them. False, after saying why, when the
// program has no such folder or finds none of its tests in it: a run that
// picked no test would pass without testing anything.
bool keepOnlyFolder(const std::string& folder) {
    const ZuvTestFolder* chosen = nullptr;
    for (const ZuvTestFolder* f = zuvTestFolders; f->folder; ++f) {
        const std::string path = f->folder;
        const std::string tail = "/tests/" + folder;
        if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) chosen = f;
    }
    if (!chosen) {
        std::fprintf(stderr, "ZUV_TEST_FOLDER: this program holds no folder tests/%s\n", folder.c_str());
        return false;
    }
    const std::string userFilter = GTEST_FLAG_GET(filter);
    std::string filter;
    int ofFolder = 0;
    forEachTest([&](const std::string& name, const testing::TestInfo& test) {
        if (std::string(zuvTestFolderOf(test.file())) != chosen->folder) return;
        ++ofFolder;
        if (filterMatches(userFilter, name)) filter += (filter.empty() ? "" : ":") + name;
    });
    if (ofFolder == 0) {
        std::fprintf(stderr, "ZUV_TEST_FOLDER: none of this program's tests is in %s\n", chosen->folder);
        return false;
    }
    GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
    resChooseProgramTable(chosen->table);
    return true;
}

// Two tests of one name in different folders of a program would both run
// wherever one is asked for by name.
bool namesAreUnique() {
    std::map<std::string, std::string> seen;
    bool unique = true;
    forEachTest([&](const std::string& name, const testing::TestInfo& test) {
        auto [at, added] = seen.emplace(name, test.file());
        if (!added) {
            std::fprintf(stderr, "%s is the name of a test in %s and in %s\n", name.c_str(), at->second.c_str(),
                         test.file());
            unique = false;
        }
    });
    return unique;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define ZUV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUV_TEST_ASAN 1
#endif
#endif

#ifdef ZUV_TEST_ASAN
// The sanitizer runtime of these compilers (LLVM up to 16, GCC up to 13)
// follows the dynamic thread-local blocks of the libraries a test loads (the
// OpenGL driver the pictures are compared with) and takes a block that
// happens to lie 16 bytes past a page boundary for one with the header of a
// glibc older than 2.25: it reads the two words before it as the block's
// range. The leak check at the end of the process then scans that made-up
// range and its tracer faults ("LeakSanitizer has encountered a fatal
// error") after every test passed, in one run out of a few, by where malloc
// put the block. Our own thread-local data is in the static blocks, which
// are scanned without this; the driver's blocks hold only what tools/lsan.supp
// names. Options in the environment still override this.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

void zuvtest::setProgramBody(std::function<void(int, char**)> body) {
    programBody() = std::move(body);
}

// The program's main function, called by WinMain.
int zuvMain(int argc, char** argv) {
    if (!programBody()) return gsRunProgram(argc, argv);
    programBody()(argc, argv);
    return 0;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!namesAreUnique()) return 1;
    if (const char* folder = std::getenv("ZUV_TEST_FOLDER"); folder && *folder && !keepOnlyFolder(folder)) return 1;
    // The table of a program of one folder serves before the first test too.
    if (zuvTestFolders[0].folder && !zuvTestFolders[1].folder) resChooseProgramTable(zuvTestFolders[0].table);
    // The toolkit's boxes, the shell's own commands and the subsystems'
    // parts of the scene are there in every process, as in the program, so
    // that a test that starts a frame of its own, or one subsystem's
    // interface, reaches them, and a scene it draws holds every kind of
    // object the program would draw.
    toolkitConnect();
    gsConnectShell();
    zuvConnectScene();
    testing::UnitTest::GetInstance()->listeners().Append(new FolderTables);
    testing::UnitTest::GetInstance()->listeners().Append(new ExitWatch);
    testing::UnitTest::GetInstance()->listeners().Append(new TestGlobals);
    std::atexit(failAnEarlyExit);
    // Registered after the sanitizer's own check at exit, so it runs first.
    on_exit(endADeathTestChildAsItAsked, nullptr);
    return RUN_ALL_TESTS();
}
