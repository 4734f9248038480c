// The Interpolate -> Object dialog driven headless through the drivers: a
// typed name and OK make the data set, Cancel makes nothing, recording to a
// script needs a file and writes the entry instead of interpolating.
#include <fstream>
#include <sstream>

#include "../scatter_fixture.h"
#include "../in_program.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

// Drives dialog 158 with the fixture's scatter set and TIN. Item 4 takes the data set name, 1 is
// OK, 2 is Cancel, and radio button 12 switches from interpolating to recording, which also
// enables item 3.
class ObjectDialog : public ScatterTest {
protected:
    // Six points, the corners of the square from 0 to 10 and two inside it, carry the values 1 to
    // 6 at time 0; the targets (5, 5) and (2, 8) lie within their hull. Method 0 is the linear
    // one, and the recording test depends on it for its "IM lin" line.
    void makeData() {
        const double xs[] = {0, 10, 0, 10, 4, 6};
        const double ys[] = {0, 0, 10, 10, 3, 7};
        for (int k = 0; k < 6; ++k) addPoint(xs[k], ys[k]);
        addDataSet("head", {{0.0, {1, 2, 3, 4, 5, 6}, {}}});
        addTarget(5, 5, 1);
        addTarget(2, 8, 1);
        inOptions2D.method = 0;
    }
    template <class Body>
    void run(Body body) {
        runInProgram(body);
    }
};

TEST_F(ObjectDialog, OkMakesTheNamedDataSetAndCancelNothing) {
    makeData();
    run([&] {
        {
            zuvtest::IdleScript script({zuvtest::whenShown(158, [] {
                EXPECT_TRUE(IsWindowEnabled(zuvtest::dialogItem(158, 5)));
                EXPECT_FALSE(IsWindowEnabled(zuvtest::dialogItem(158, 3)));
                zuvtest::typeInto(158, 4, "surface heads");
                zuvtest::clickItem(158, 1);
            })});
            scInterpolateFromScatteredDataToActiveTin(false);
        }
        ASSERT_NE(tin_.vertices.scalarDataSets.active, nullptr);
        EXPECT_EQ(tin_.vertices.scalarDataSets.active->name, "surface heads");
        {
            zuvtest::IdleScript script({zuvtest::whenShown(158, [] {
                zuvtest::typeInto(158, 4, "never");
                zuvtest::clickItem(158, 2);
            })});
            scInterpolateFromScatteredDataToActiveTin(false);
        }
        // Still the one made by the first run; a data set named "never" would make it 2.
        EXPECT_EQ(tin_.vertices.scalarDataSets.count, 1);
    });
}

TEST_F(ObjectDialog, RecordingNeedsAFileAndWritesTheEntryInstead) {
    makeData();
    // With no file name set, OK has to refuse the recording in the first run.
    scriptFileName.clear();
    run([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(158, [] { zuvtest::chooseRadio(158, 11, 12, 12); }),
                                    [] {
                                        EXPECT_TRUE(IsWindowEnabled(zuvtest::dialogItem(158, 3)));
                                        zuvtest::clickItem(158, 1);
                                        return true;
                                    },
                                    [] {
                                        // The dialog stays after the message.
                                        if (!shownMessages().empty()) {
                                            EXPECT_EQ(shownMessages().back().second,
                                                      "Error: No script file is specified.");
                                            zuvtest::clickItem(158, 2);
                                            return true;
                                        }
                                        // False keeps this step polling until the message has
                                        // come. The Cancel click above is then needed to end the
                                        // dialog, which the refused OK left open.
                                        return false;
                                    }});
        scInterpolateFromScatteredDataToActiveTin(false);
    });
    EXPECT_EQ(tin_.vertices.scalarDataSets.count, 0);
    EXPECT_EQ(saveSettingsToScript, 0);

    scriptFileName = (dir_.path() / "made.srp").string();
    run([&] {
        // A single step answers a single dialog across both calls. No name is typed, so the entry
        // carries the default, head_interp.
        zuvtest::IdleScript script({zuvtest::whenShown(158, [] {
            zuvtest::chooseRadio(158, 11, 12, 12);
            zuvtest::chooseRadio(158, 14, 15, 15);
            zuvtest::clickItem(158, 1);
        })});
        scInterpolateFromScatteredDataToGrid(false, 7);
        scInterpolateFromScatteredDataToActiveTin(false);
    });
    EXPECT_EQ(tin_.vertices.scalarDataSets.count, 0);
    std::ifstream in(scriptFileName);
    std::stringstream text;
    text << in.rdbuf();
    // rfind from position 0 can match only at the very start, so this is a starts-with test: text
    // after the "IM lin" line may vary, everything up to it may not.
    EXPECT_EQ(text.str().rfind("ISCRIPT\nBI\nSS 0 77 \"new data set\"\nDS \"head\" 0 0\nIO tin 5\nFN \"head_interp\"\nIM lin\n", 0), 0u)
        << text.str();
    // These are program-wide, and this class has no TearDown of its own to clear them.
    saveSettingsToScript = 0;
    scriptCreateReplace = 0;
}

}  // namespace
