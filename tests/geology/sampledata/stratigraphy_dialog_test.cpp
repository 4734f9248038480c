// Dialog 157 driven headless: each mode's filters, range sets and contact
// lines made in the dialog, a line dragged in the chart, OK over every hole
// and Cancel putting everything back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "geology/boreholes/boreholes_fixture.h"
#include "data/geology/sampledata/range_sets.h"
#include "ui/geology/sampledata/sample_dialogs.h"
#include "data/geology/sampledata/stratigraphy_state.h"
#include "platform/print/print.h"
#include "platform/print/printer.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/series/plot/plot.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "toolkit/controls/controls.h"
#include "toolkit/print/print.h"
#include "toolkit/toolkit.h"
#include "ui/geology/boreholes/borehole_commands.h"

namespace {

constexpr int kStratigraphyDialog = 157;

std::string stratigraphyText(int id) {
    // Zeroed first, so an item without text gives an empty string.
    char buffer[256] = {};
    GetWindowTextA(zuvtest::dialogItem(kStratigraphyDialog, id), buffer, sizeof buffer);
    return buffer;
}

class StratigraphyDialogTest : public bhtest::BoreholeTest {
protected:
    void SetUp() override {
        bhtest::BoreholeTest::SetUp();
        // The dialog's state outlives a single run, so it is copied and reset; otherwise the
        // filters left by one test would show up in the next.
        saved = bhStratigraphy;
        bhStratigraphy = BhStratigraphyState{};
        counter = bhRangeSetNameCounter;
        // Makes the first set created in a test "Range Set 1", the name the tests look for.
        bhRangeSetNameCounter = 1;
        a = hole("A", {100, 95, 90});
        // Six samples one unit apart, at 100 down to 95. The contact at 95 is the inner one that a
        // classification replaces.
        samples(a, {{1, 2, 8, 9, 9, 9}}, {"qc"});
    }
    void TearDown() override {
        bhStratigraphy = saved;
        // The range sets are global and would otherwise be seen by the next test.
        bhiClearRangeSets();
        bhRangeSetNameCounter = counter;
        bhtest::BoreholeTest::TearDown();
    }
    static std::vector<double> contactZ(const Borehole* b) {
        std::vector<double> z;
        for (const BoreholeContact* c = b->contacts; c; c = c->next) z.push_back(c->z);
        return z;
    }
    Borehole* a = nullptr;
    BhStratigraphyState saved;
    int counter = 0;
};

TEST_F(StratigraphyDialogTest, ModesKeepTheirFiltersAndOkUsesTheContactLines) {
    std::string average1D, average2D, averageBack, picture1D, picture2D;
    bool deviationGreyIn2D = false;
    zuvtest::runWithFrame([&] {
        // Each text is read in the step after the click that changes it. The average is raised to
        // 2 in the first mode, must read 1 in the second and 2 again on return, which shows that
        // each mode has its own filters.
        zuvtest::IdleScript script({
            zuvtest::whenShown(kStratigraphyDialog, [&] { zuvtest::clickItem(kStratigraphyDialog, 53); }),
            zuvtest::whenShown(kStratigraphyDialog,
                               [&] {
                                   average1D = stratigraphyText(52);
                                   zuvtest::chooseRadio(kStratigraphyDialog, 45, 46, 46);
                               }),
            zuvtest::whenShown(kStratigraphyDialog,
                               [&] {
                                   average2D = stratigraphyText(52);
                                   // Read while the second mode is on, because the radio button
                                   // chosen at the end of this step switches back.
                                   deviationGreyIn2D = !zuvtest::enabled(zuvtest::dialogItem(kStratigraphyDialog, 43));
                                   picture2D = zuvtest::savePng(tkGetWindowHandle(kStratigraphyDialog), "stratigraphy-2d");
                                   zuvtest::chooseRadio(kStratigraphyDialog, 45, 46, 45);
                               }),
            zuvtest::whenShown(kStratigraphyDialog,
                               [&] {
                                   averageBack = stratigraphyText(52);
                                   zuvtest::clickItem(kStratigraphyDialog, 54);  // back to averaging by 1
                                   zuvtest::clickItem(kStratigraphyDialog, 102);  // a range set
                               }),
            zuvtest::whenShown(kStratigraphyDialog, [&] { zuvtest::clickItem(kStratigraphyDialog, 110); }),  // a line mid-chart
            zuvtest::whenShown(kStratigraphyDialog,
                               [&] {
                                   // The new line's position depends on the chart, so an exact
                                   // value is typed to make the contacts predictable.
                                   zuvtest::typeInto(kStratigraphyDialog, 112, "5");
                                   zuvtest::clickItem(kStratigraphyDialog, 12);  // Frame
                               }),
            zuvtest::whenShown(kStratigraphyDialog,
                               [&] {
                                   picture1D = zuvtest::savePng(tkGetWindowHandle(kStratigraphyDialog), "stratigraphy-1d");
                                   zuvtest::clickItem(kStratigraphyDialog, 1);
                               }),
        });
        EXPECT_EQ(bhSampleDataToStratigraphy(), 1);
    });
    EXPECT_EQ(average1D, "2");
    EXPECT_EQ(average2D, "1");
    EXPECT_EQ(averageBack, "2");
    EXPECT_TRUE(deviationGreyIn2D);
    EXPECT_FALSE(picture1D.empty());
    ASSERT_NE(bhRangeSetList, nullptr);
    // The set was made inside the dialog and must still exist after OK.
    EXPECT_STREQ(bhRangeSetList->name, "Range Set 1");
    EXPECT_EQ(bhRangeSetList->values, (std::vector<double>{5.0}));
    // The hole had no range set before; OK gives it the one made in the dialog.
    EXPECT_EQ(a->rangeSet, bhRangeSetList);
    // Samples 100..95 with 1, 2, 8, 9, 9, 9: the line at 5 is crossed
    // halfway from 99 to 98.
    EXPECT_EQ(contactZ(a), (std::vector<double>{100, 98.5, 90}));
}

TEST_F(StratigraphyDialogTest, DraggingALineMovesItAndCancelRestoresEverything) {
    RangeSet* kept = bhiAddRangeSet();
    ASSERT_TRUE(bhiAddContactLine(kept, 5.0));
    bhiAddRangeSet();
    // Two sets exist, and the older one is made current and given to the hole, so the dialog has a
    // line at 5 to show and drag.
    bhCurrentRangeSet = kept;
    a->rangeSet = kept;
    // Taken after both sets are made. The dialog creates another one, and Cancel has to take the
    // counter back to this number as well.
    const int nextName = bhRangeSetNameCounter;
    double draggedTo = 0.0;
    std::vector<double> liveContacts;
    zuvtest::runWithFrame([&] {
        // The press goes in from one step; the moves and the release are the
        // next steps, which the dialog's drag loop takes as it polls the button.
        int lx = 0, ly = 0, tx = 0, ty = 0;
        // Looks the chart up at each use instead of keeping a window handle from one step to the
        // next.
        auto chart = [] { return zuvtest::dialogItem(kStratigraphyDialog, 80); };
        zuvtest::IdleScript script({
            zuvtest::whenShown(kStratigraphyDialog,
                               [&] {
                                   // Half way up the axis, to press on the line well inside the
                                   // plot. The line at 5 and the target at 1.5 are both turned
                                   // into pixels here, for the steps that follow.
                                   const double midY = (plState.yAxisMin + plState.yAxisMax) / 2;
                                   plWorldToPlot(&lx, &ly, 5.0, midY);
                                   plWorldToPlot(&tx, &ty, 1.5, midY);
                                   zuvtest::injectMove(chart(), lx, ly);
                                   zuvtest::injectButton(chart(), lx, ly, zuvtest::kLeft, true);
                               }),
            [&] { return zuvtest::injectMove(chart(), (lx + tx) / 2, ly), true; },
            [&] { return zuvtest::injectMove(chart(), tx, ty), true; },
            [&] { return zuvtest::injectButton(chart(), tx, ty, zuvtest::kLeft, false), true; },
            zuvtest::whenShown(kStratigraphyDialog,
                               [&] {
                                   // Read while the dialog is still open, as Cancel undoes both
                                   // the moved line and the rebuilt contacts.
                                   draggedTo = kept->values[0];
                                   liveContacts = contactZ(boreholeList);
                                   // Changes the range sets further, so that Cancel has more to
                                   // undo than the drag.
                                   zuvtest::clickItem(kStratigraphyDialog, 102);
                                   zuvtest::clickItem(kStratigraphyDialog, 111);
                               }),
            zuvtest::whenShown(kStratigraphyDialog, [&] { zuvtest::clickItem(kStratigraphyDialog, 2); }),
        });
        bhSampleDataToStratigraphy();
    });
    // The mouse moves in whole pixels, so the line lands near 1.5 rather than exactly on it.
    EXPECT_NEAR(draggedTo, 1.5, 0.2);
    ASSERT_EQ(liveContacts.size(), 3u);
    EXPECT_GT(liveContacts[1], 99.0);  // the line at 1.5 is crossed between 100 and 99
    ASSERT_NE(boreholeList, nullptr);
    // The inner contact is back at 95, although the live rebuild had replaced it. The hole is
    // taken from boreholeList, so the check does not depend on it keeping its address.
    EXPECT_EQ(contactZ(boreholeList), (std::vector<double>{100, 95, 90}));
    EXPECT_EQ(boreholeList->rangeSet, nullptr);
    EXPECT_EQ(bhtest::valuesOf(boreholeDataSets.first), (std::vector<float>{1, 2, 8, 9, 9, 9}));
    // The two sets from before the dialog; the one added in it is gone.
    EXPECT_EQ(bhRangeSetCount, 2);
    ASSERT_NE(bhCurrentRangeSet, nullptr);
    // Compared by name and values rather than with the pointer kept, so the test also holds if
    // Cancel puts back copies.
    EXPECT_STREQ(bhCurrentRangeSet->name, "Range Set 1");
    EXPECT_EQ(bhCurrentRangeSet->values, (std::vector<double>{5.0}));
    EXPECT_STREQ(bhRangeSetList->name, "Range Set 2");
    EXPECT_EQ(bhRangeSetNameCounter, nextName);
}

TEST_F(StratigraphyDialogTest, WithoutHolesOnlyAWarning) {
    bhDeleteAllBoreholes();
    // No script is set up, because no dialog may open: with no holes the command warns and returns
    // 1 at once.
    zuvtest::runWithFrame([] { EXPECT_EQ(bhSampleDataToStratigraphy(), 1); });
    ASSERT_EQ(bhtest::told().size(), 1u);
    EXPECT_EQ(bhtest::told()[0].first, mkWarning);
}

}  // namespace

namespace {

TEST_F(StratigraphyDialogTest, OpensOnTheSelectedContactsHoleAndEmptiesTheSelection) {
    Borehole* b = hole("B", {80, 70});
    // Samples 1 at 80 and 9 at 79, so a line at 5 is crossed halfway, at 79.5, and B goes from two
    // contacts to three.
    samples(b, {{1, 9}}, {"qc"});
    RangeSet* set = bhiAddRangeSet();
    ASSERT_TRUE(bhiAddContactLine(set, 5.0));
    // Selects the bottom contact of B, the second hole; without following the selection the dialog
    // could open on A and B would keep two contacts.
    ASSERT_TRUE(seAppendToSelection(&seSelectedInterfaces, b->contacts->next));
    int holeA = 0, holeB = 0;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kStratigraphyDialog, [&] {
            // Counted while the dialog is up, since Cancel takes the extra contact away again.
            holeA = bhCountContacts(boreholeList);
            holeB = bhCountContacts(boreholeList->next);
            zuvtest::clickItem(kStratigraphyDialog, 2);
        })});
        bhSampleDataToStratigraphy();
    });
    // The selection is emptied even though the dialog was cancelled.
    EXPECT_EQ(seSelectedInterfaces.first, nullptr);
    EXPECT_EQ(holeA, 3);  // as it was
    EXPECT_EQ(holeB, 3);  // rebuilt live: the line at 5 is crossed
    EXPECT_EQ(bhCountContacts(boreholeList->next), 2);  // Cancel
}

}  // namespace

namespace {

// At namespace scope because the file chooser lambda captures nothing and has no other way to get
// the path.
std::string gPrintedFile;

// What a command prints on its standard output; empty when it fails.
std::string commandOutput(const std::string& command) {
    // The command goes through the shell, so a shell builtin works too. The output is read to its
    // end before pclose, which waits for the command and gives its exit status.
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
        // Partial output of a failed command is dropped, so callers can take an empty string as
        // failure.
        if (pclose(pipe) != 0) out.clear();
    }
    return out;
}

// The environment variable as it was, put back at the end of the test.
class KeptVariable {
public:
    // Keeps the name as a pointer, so it must outlive the object. The value is copied, because
    // later changes to the environment may overwrite what getenv returned.
    explicit KeptVariable(const char* name) : name_(name) {
        // An unset variable leaves old_ without a value, which is not the same as a variable set
        // to an empty string.
        if (const char* v = getenv(name)) old_ = v;
    }
    // A variable that was not set before is removed again rather than left empty.
    ~KeptVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The soil file button shows its picture, and Print... sends the chart of
// the mode to the printer: the file printer's PDF holds the chart with the
// data set's name as its axis title.
TEST_F(StratigraphyDialogTest, TheSoilFileButtonHasItsPictureAndPrintWritesTheChart) {
    // Declared before the kept variables and so destroyed after them: XDG_CONFIG_HOME no longer
    // points to the directory when it goes.
    zuvtest::ScratchDir dir;
    gPrintedFile = dir.file("chart.pdf");
    KeptVariable config("XDG_CONFIG_HOME"), paper("PAPERSIZE");
    // Points the configuration at the scratch directory, so the user's own settings play no part.
    // Both variables are set before printing is reset.
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    setenv("PAPERSIZE", "a4", 1);
    pnResetPrinting();
    PlatformPrinter filePrinter;
    ASSERT_TRUE(platformFindPrinter(PLATFORM_FILE_PRINTER, filePrinter));
    // The "device" entry of the "windows" section names the default printer, so the print dialog
    // can simply be accepted.
    WriteProfileStringA("windows", "device", platformPrinterEntry(filePrinter).c_str());
    bool pictured = false;
    zuvtest::runWithFrame([&] {
        // Answers with the fixed path, so no file dialog is left waiting for a user.
        platformSetPrintFileChooser([](const std::string&, std::string& path) {
            path = gPrintedFile;
            return true;
        });
        zuvtest::IdleScript script({
            zuvtest::whenShown(kStratigraphyDialog,
                               [&] {
                                   const ControlRecord* c = tkFindWindowControl(kStratigraphyDialog, 202, 0);
                                   // A missing control leaves this false and fails the check at
                                   // the end, instead of being dereferenced here.
                                   pictured = c && c->bitmap != nullptr;
                                   zuvtest::clickItem(kStratigraphyDialog, 13);
                               }),
            zuvtest::whenShown(19, [] { zuvtest::clickItem(19, 1); }),
            [] {
                // Once the job has ended and the print dialog is gone.
                if (!tkIsWindowShown(kStratigraphyDialog) || tkIsWindowShown(19) || pnPrinting()) return false;
                // Reached only when dialog 19 is gone and the job has ended; until then the step
                // returns false and is tried again. Cancelling earlier could close the dialog in
                // the middle of the job.
                zuvtest::clickItem(kStratigraphyDialog, 2);
                return true;
            },
        });
        bhSampleDataToStratigraphy();
    });
    pnResetPrinting();
    EXPECT_TRUE(pictured);
    std::ifstream in(gPrintedFile, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with position 0 looks at the start of the text only, so this asks for a file that
    // begins with the PDF signature.
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u) << "no PDF was written";
    // Comes after the signature check, so a machine without pdftotext still tests that a PDF was
    // written.
    if (commandOutput("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext is missing (tools/install-deps)";
    // The final "-" sends the extracted text to standard output, where the axis title has to
    // appear.
    EXPECT_NE(commandOutput("pdftotext '" + gPrintedFile + "' -").find("qc"), std::string::npos);
}

}  // namespace
