// The Particles/Paths dialog opened from the 3D grid module's Data menu in
// the program's own loop: grey without sets, filled by the import of a
// particle path file, and OK rebuilding the set's geometry and asking the
// graphics window to redraw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell.h"
#include "../../../files/file_dialog_step.h"
#include "app/data_menus.h"
#include "data/models/modpath/particles/particle_set.h"
#include "ui/models/modpath/particles/particles_dialog.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "program_fixture.h"
#include "foundation/trilist.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

namespace particles_menu_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

constexpr int kDataPopup = 4, kParticlesItem = 13, kImportKind = 252;

class ParticlesMenu : public mptest::ModpathProgramTest {
protected:
    void TearDown() override {
        ptDeleteAllParticleSets();
        ptDisplayParticles = keptDisplay_;
        ModpathProgramTest::TearDown();
    }

private:
    BYTE keptDisplay_ = ptDisplayParticles;
};

std::string enabledPattern(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids) out += IsWindowEnabled(zuvtest::dialogItem(kPtDialog, id)) ? '1' : '0';
    return out;
}

TEST_F(ParticlesMenu, ImportFillsTheDialogAndOkRedraws) {
    const std::string file = std::string(ZUV_TEST_SOURCE_DIR) + "/../particles/fixtures/one_of_two_paths.pth";
    const std::vector<int> ids = {1, 2, 3, 6, 9, 10, 11, 14, 15, 21, 23, 25, 29, 31, 33, 35, 39, 47, 53, 54};
    ASSERT_TRUE(gsDataCommandBuilt(7, kParticlesItem));
    inProgram([&] {
        std::string empty, filled, label;
        std::vector<std::string> rows;
        zuvtest::IdleScript script({
            zuvtest::whenShown(kPtDialog,
                               [&] {
                                   empty = enabledPattern(ids);
                                   zuvtest::clickItem(kPtDialog, 14);
                               }),
            zuvtest::whenShown(kImportKind, [] { zuvtest::clickItem(kImportKind, 1); }),
            filestest::answerFileDialog(file),
            [&] {
                rows = zuvtest::listRows(kPtDialog, 9);
                filled = enabledPattern(ids);
                label = zuvtest::text(zuvtest::dialogItem(kPtDialog, 22));
                zuvtest::clickItem(kPtDialog, 1);
                return true;
            },
        });
        // The graphics window as the program shows it, so that a redraw
        // request is queued rather than dropped.
        WindowRecord* graphics = tkFindWindow(0, 0, 1);
        ASSERT_NE(graphics, nullptr);
        if (!tkIsWindowShown(0)) {
            ASSERT_TRUE(tkShowWindow(graphics));
        }
        BYTE quit = 0;
        gsiDo3DGridMenu(&quit, kDataPopup, kParticlesItem);
        EXPECT_TRUE(script.finished());
        bool redraw = false;
        for (const EventRecord* e = tkQueueHead(); e; e = e->next)
            if (e->code == EV_WINDOW_REDRAW && e->window == 0) redraw = true;
        EXPECT_TRUE(redraw);
        tkCloseWindow(0);
        // Without sets only OK, Cancel, the display switch, the list's label
        // and Import are open.
        EXPECT_EQ(empty, "11100101000000000000");
        // A particle path file without data sets: all but the data set
        // list (and the choices not in the pattern) open up.
        EXPECT_EQ(filled, "11111101111111111111");
        EXPECT_EQ(rows, std::vector<std::string>{"one_of_two_paths"});
        EXPECT_EQ(label, "Begin time");
        ASSERT_EQ(ptSetCount, 1);
        EXPECT_EQ(ptCurrentSet->dirtyFlags & 9, 0);
        EXPECT_GT(ptCurrentSet->trilist->ntris, 0);
    });
}

}  // namespace
}  // namespace particles_menu_test
