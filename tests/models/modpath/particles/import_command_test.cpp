// The Import command with its kind dialog and the open dialog played by the
// test: a particle path file comes in as the current set; Cancel in either
// dialog brings nothing.
#include <gtest/gtest.h>

#include <string>

#include "files/file_dialog_step.h"
#include "data/models/model_flags.h"
#include "data/models/modpath/particles/particle_set.h"
#include "ui/models/modpath/particles/particles_dialog.h"
#include "particle_fixture.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kImport = 252;

bool enabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(kImport, id)) != 0; }

using ImportCommand = particletest::ParticleFilesTest;

TEST_F(ImportCommand, ParticlePathFileBecomesTheCurrentSet) {
    const std::string first = fixture("one_of_two_paths.pth");
    const std::string second = fixture("two_datasets.pth");
    modflowPresent = 1;
    zuvtest::runInToolkit([&] {
        std::string greyed, title;
        std::int32_t shownChoice = -1;
        zuvtest::IdleScript script({
            zuvtest::whenShown(kImport,
                               [&] {
                                   for (int id = 11; id <= 14; ++id) greyed += enabled(id) ? '1' : '0';
                                   tkGetSelection(kImport, 10, &shownChoice);
                                   zuvtest::savePng(tkGetWindowHandle(kImport), "import_particles_paths");
                                   zuvtest::clickItem(kImport, 1);
                               }),
            filestest::answerFileDialog(first, &title),
        });
        EXPECT_NE(ptImportParticles(), 0);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(messages.empty()) << messages.texts().front();
        // The MODPATH result kinds need the flow model's grid.
        EXPECT_EQ(greyed, "1111");
        EXPECT_EQ(shownChoice, 0);
        EXPECT_EQ(title, "Select Particle Data File");
        ASSERT_EQ(ptSetCount, 1);
        EXPECT_EQ(ptCurrentSet, ptSets[0]);
        EXPECT_STREQ(ptCurrentSet->name, "one_of_two_paths");

        zuvtest::IdleScript again({
            zuvtest::whenShown(kImport, [&] { zuvtest::clickItem(kImport, 1); }),
            filestest::answerFileDialog(second),
        });
        EXPECT_NE(ptImportParticles(), 0);
        EXPECT_TRUE(again.finished());
        ASSERT_EQ(ptSetCount, 2);
        EXPECT_EQ(ptCurrentSet, ptSets[1]);
        EXPECT_STREQ(ptCurrentSet->name, "two sets");
    });
    modflowPresent = 0;
}

TEST_F(ImportCommand, CancelInEitherDialogAddsNothing) {
    zuvtest::runInToolkit([&] {
        std::string greyed;
        zuvtest::IdleScript script({
            zuvtest::whenShown(kImport,
                               [&] {
                                   for (int id = 11; id <= 14; ++id) greyed += enabled(id) ? '1' : '0';
                                   zuvtest::clickItem(kImport, 2);
                               }),
        });
        EXPECT_EQ(ptImportParticles(), 0);
        EXPECT_TRUE(script.finished());
        // Without a flow model only the particle path file can be read.
        EXPECT_EQ(greyed, "1000");

        zuvtest::IdleScript fileCancelled({
            zuvtest::whenShown(kImport, [] { zuvtest::clickItem(kImport, 1); }),
            filestest::answerFileDialog(""),
        });
        EXPECT_EQ(ptImportParticles(), 0);
        EXPECT_TRUE(fileCancelled.finished());
        EXPECT_EQ(ptSetCount, 0);
        EXPECT_TRUE(messages.empty());

        // A file that is not a particle path file adds nothing either.
        zuvtest::IdleScript refused({
            zuvtest::whenShown(kImport, [] { zuvtest::clickItem(kImport, 1); }),
            filestest::answerFileDialog(fixture("capital_p.pth")),
        });
        EXPECT_EQ(ptImportParticles(), 0);
        EXPECT_TRUE(refused.finished());
        EXPECT_EQ(ptSetCount, 0);
        EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Error:  File is not a particle path file."}));
    });
}

// A file of more than 10,000 lines shows its progress; Escape pressed
// meanwhile is taken by the progress bar but does not stop the read.
TEST_F(ImportCommand, EscapeDuringALongReadIsIgnored) {
    std::string text = "pathline\nNUMPATHS 3\nPATHS\n";
    for (int j = 0; j < 12000; ++j) text += std::to_string(j % 3 + 1) + " 0 0 0 " + std::to_string(j) + "\n";
    const std::string path = scratch.write("long.pth", text);
    zuvtest::runInToolkit([&] {
        ASSERT_TRUE(tkShowWindow(tkFindWindow(kStatusWindow, 1, 1)));
        platform::wmInputKey(VK_ESCAPE, true);
        platform::wmInputKey(VK_ESCAPE, false);
        EXPECT_EQ(ptiReadParticlePathFile(path.c_str()), 1);
        EXPECT_FALSE(platformTakeKeyPress(VK_ESCAPE));  // the bar saw it
        ASSERT_EQ(ptSetCount, 1);
        EXPECT_EQ(ptCurrentSet->data->pointCount, 12000);
        EXPECT_EQ(ptCurrentSet->data->paths[2].pointCount, 4000);
    });
}

}  // namespace
