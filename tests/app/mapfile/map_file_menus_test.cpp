// The map file in the real program: File > Open... of a map file through
// the file dialog, and a project file naming one (as `zuv -f` opens it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "data/files/card_file.h"
#include "work/files/file_open.h"
#include "data/files/file_type.h"
#include "data/map/coverage/coverage.h"
#include "data/map/mapfile/map_file.h"
#include "platform/resource/resource.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "data/common/module_codes.h"

namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

// A triangle of three nodes and three arcs. The two POLYGON records name the same arcs, ID 0 with
// ARCS 0 and the arcs under HARCS, ID 1 with them under ARCS, so the tests expect a polygon count
// of 2 although only one triangle is drawn.
const char* const kMap =
    "MAP\nBEGCOV\nACTCOV\nCOVNAME \"wells\"\nCOVATTS MFLOCAL\n"
    "NODE\nXY 0 0 0\nID 1\nEND\nNODE\nXY 10 0 0\nID 2\nEND\nNODE\nXY 10 10 0\nID 3\nEND\n"
    "ARC\nID 1\nNODES 1 2\nEND\nARC\nID 2\nNODES 2 3\nEND\nARC\nID 3\nNODES 3 1\nEND\n"
    "POLYGON\nARCS 0\nHARCS 3\n1\n3\n2\nID 0\nEND\nPOLYGON\nARCS 3\n1\n2\n3\nID 1\nEND\nENDCOV\n";

// The counts start at -1, so a result with no current coverage can't be mistaken for a coverage
// that has no arcs or polygons.
struct Seen {
    std::string name;
    int arcs = -1, polygons = -1;
};

// Copies the name into a std::string, so the result doesn't depend on the coverage staying in
// memory after the caller runs forgetProject().
Seen seen() {
    Seen s;
    if (const Coverage* c = currentCoverage) s = {c->name, c->arcs.count, c->polys.count};
    return s;
}

using MapFileMenus = zuvtest::ProgramRunTest;

TEST_F(MapFileMenus, FileOpenReadsAMapFile) {
    const std::string path = scratch_.write("site.map", kMap);
    Seen after;
    const Steps steps = Steps{step([] { gsSwitchModule(MODULE_MAP); })} + menu({"File", "Open..."}) +
                        Steps{filestest::answerFileDialog(path),
                              [] { return currentCoverage && std::strcmp(currentCoverage->name, "wells") == 0; },
                              step([&] {
                                  // Taken before forgetProject(), because seen() reads whatever
                                  // currentCoverage points to at that moment.
                                  after = seen();
                                  forgetProject();
                              })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(after.name, "wells");
    EXPECT_EQ(after.arcs, 3);
    EXPECT_EQ(after.polygons, 2);
}

// Opened, then File > Save... with the Map row ticked: the map file written
// reads back as the one opened.
TEST_F(MapFileMenus, FileSaveWritesTheMapRow) {
    const std::string path = scratch_.write("site.map", kMap);
    bool ticked = false;
    Seen reread;
    const std::string saved = scratch_.file("copy.map");
    const Steps steps =
        Steps{step([] { gsSwitchModule(MODULE_MAP); })} + menu({"File", "Open..."}) +
        Steps{filestest::answerFileDialog(path), [] { return currentCoverage && currentCoverage->arcs.count == 3; }} +
        menu({"File", "Save..."}) +
        Steps{zuvtest::whenShown(21,
                                 [&] {
                                     // The state of the row is read before anything in the dialog
                                     // is touched. The test never ticks it, so a true value means
                                     // the dialog came up with the row already set.
                                     ticked = SendMessageA(zuvtest::dialogItem(21, 11), BM_GETCHECK, 0, 0) == BST_CHECKED;
                                     // Only the stem is typed, yet the file is looked for as
                                     // copy.map in the scratch folder, so the test also relies on
                                     // the folder and the extension being supplied by the program.
                                     zuvtest::typeInto(21, 4, "copy");
                                     zuvtest::clickItem(21, 5);
                                     zuvtest::clickItem(21, 1);
                                 }),
              [] { return !tkIsWindowShown(21); },
              step([&] {
                  // The opened project is dropped first, so that what is read next comes from the
                  // written file and not from the coverage still in memory.
                  forgetProject();
                  DaFile f(std::fopen(saved.c_str(), "r"));
                  // If the save produced no file, fopen gives null and the read is skipped; the
                  // name and counts expected below then have nothing to come from.
                  if (f) feReadMapFile(f.get(), saved.c_str());
                  reread = seen();
                  forgetProject();
              })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(ticked);
    EXPECT_EQ(reread.name, "wells");
    EXPECT_EQ(reread.arcs, 3);
    EXPECT_EQ(reread.polygons, 2);
}

TEST_F(MapFileMenus, AProjectNamingAMapFileOpensIt) {
    scratch_.write("site.map", kMap);
    // The MAP card holds a bare file name, while the map itself lies in the scratch folder next to
    // the project.
    const std::string project = scratch_.write("site.sup", "SUPER\nMAP \"site.map\"\n");
    int opened = -1;
    Seen after;
    const Steps steps = Steps{step([&] {
        DaFile file(std::fopen(project.c_str(), "rb"));
        // The same open stream is used to identify the file and then to read it. No menu or dialog
        // takes part, and 0 is the result expected for success; the initial -1 keeps a step that
        // never ran from passing.
        opened = daOpenFileByPath(daIdentifyFileOrBinary(project.c_str(), file), file, project.c_str());
        after = seen();
        forgetProject();
    })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(after.name, "wells");
    EXPECT_EQ(after.polygons, 2);
}

}  // namespace
