// The adaptive grid readers ask for their file when they are given none.
#include <gtest/gtest.h>

#include <string>

#include "file_dialog_step.h"
#include "files_fixture.h"
#include "data/grid/adaptive_grid.h"
#include "data/grid/grid_file.h"
#include "support/dialog_driver.h"

namespace {

using filestest::Scratch;
using filestest::told;

// Checks that the 2D and 3D adaptive grid readers, given a null second argument, put up a file
// dialog under their own title and read the file it returns. Each case sets up one scripted
// answer, runs the reader, and compares the result, the title and the cell counts. Cancelling must
// return 1, report nothing and leave the counts at 0.
class AdaptiveGridOpen : public Scratch {};

TEST_F(AdaptiveGridOpen, TheOpenDialogChoosesTheFile) {
    const std::string ag2 = write("site.ag2", "agg2d\nnrow 4\n");
    const std::string ag3 = write("site.ag3", "agg3d\nnlay 6\n");
    zuvtest::runInToolkit([&] {
        struct Case {
            const char* name;
            bool is3D;
            std::string answer;  // empty: Cancel
            int result;
            std::string title;
        };
        const Case cases[] = {
            {"2D chosen", false, ag2, 0, "Open 2D Adaptive Grid File"},
            {"3D chosen", true, ag3, 0, "Open 3D Adaptive Grid File"},
            {"cancelled", false, "", 1, "Open 2D Adaptive Grid File"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            told().clear();
            AdaptiveGridDef def;
            fdiInitAdaptiveGridDef(&def);
            std::string title;
            int result = -1;
            {
                // The answer is set up before the reader runs, since the dialog opens inside that
                // call. finished() then proves the dialog was really asked for.
                zuvtest::IdleScript script({filestest::answerFileDialog(c.answer, &title)});
                result = c.is3D ? daRead3DAdaptiveGridFile(&def, nullptr) : daRead2DAdaptiveGridFile(&def, nullptr);
                EXPECT_TRUE(script.finished());
            }
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(title, c.title);
            EXPECT_TRUE(told().empty());
            // "nrow 4" must arrive in numCellsI and "nlay 6" in numCellsK; the count a file does
            // not mention stays 0.
            EXPECT_EQ(def.numCellsI, c.result == 0 && !c.is3D ? 4 : 0);
            EXPECT_EQ(def.numCellsK, c.result == 0 && c.is3D ? 6 : 0);
            fdiFreeAdaptiveGridDef(&def);
        }
    });
}

}  // namespace
