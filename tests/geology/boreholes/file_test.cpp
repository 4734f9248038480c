// The borehole file: a round trip to the same bytes, ids and data set names
// of a file meeting holes in memory, files refused whole, and the writer's
// failures.
#include <cstdio>
#include <filesystem>
#include <string>

#include "boreholes_fixture.h"
#include "data/files/card_file.h"
#include "data/geology/boreholes/borehole_file.h"
#include "support/dialog_driver.h"
#include "support/full_disk.h"
#include "support/headless.h"
#include "ui/geology/boreholes/borehole_commands.h"

namespace {

using bhtest::BoreholeTest;
using bhtest::dataSets;
using bhtest::ids;
using bhtest::told;
using bhtest::Told;
using bhtest::valuesOf;

// Both helpers go through the test's scratch directory. The name handed to read is also the one
// the reader puts in its messages, so the refused files below are all reported as "f.bor" with no
// directory in front.
class BoreholeFile : public BoreholeTest {
protected:
    // Reads the text as a borehole file; the reader's result.
    int read(const std::string& text, const char* name = "f.bor") {
        const std::string path = scratch.write(name, text);
        // Opened in binary so that the reader meets exactly the bytes of the text, with no newline
        // translation on any platform.
        DaFile file(std::fopen(path.c_str(), "rb"));
        return daiReadBoreholeData(file.get(), name);
    }
    // Writes the holes in memory and returns the file's bytes. The error check is an EXPECT, since
    // gtest's ASSERT macros can only stand in functions returning void; after a failure the test
    // goes on with whatever the file holds.
    std::string write(const char* name = "out.bor") {
        int error = 0;
        const std::string path = scratch.file(name);
        daiWriteBoreholeData(&error, path.c_str());
        EXPECT_EQ(error, 0);
        return zuvtest::readWholeFile(path);
    }
};

const std::string kTwoSets =
    "BHOLE\n"
    "DISW 1.00000000e+00\t2.00000000e+00\n"
    "DSETS 2 \"depth\" \"cone tip\"\n"
    "ACTDS \"cone tip\"\n";

std::string holeText(int id, const char* name = "h", const char* samples = "SAMPPTS 0\n") {
    return std::string("BEGH\nBNAM \"") + name + "\"\nID " + std::to_string(id) +
           "\nCONT 2\n  0 0 0 1\n  0 0 -5 2\n" + samples + "ENDH\n";
}

TEST_F(BoreholeFile, WrittenReadAndWrittenAgainGivesTheSameBytes) {
    Borehole* deep = hole("deep well one", {100.5, 90, 80.25}, 1.5, -2);
    deep->id = 30;
    deep->hasWaterTable = 1;
    deep->waterTableElevation = 95.125;
    samples(deep, {{0, 1, 2}, {1.5f, 2.5f, 3.25f}}, {"depth", "cone tip"});
    Borehole* hidden = hole("hidden", {7, 6}, 10, 10);
    hidden->id = -5;
    hidden->visible = 0;
    samples(hidden, {{0.5}, {9}}, {"depth", "cone tip"});
    Borehole* bare = hole("bare", {3, 1}, 20, 20);
    bare->id = 20;
    // The second set is made active so that the round trip has to carry the choice: a reader that
    // merely fell back to the first set would fail the checks on the active set and on
    // sampleValues.
    boreholeDataSets.active = dataSets()[1];
    boreholeDisplay.minWidth = 0.75;
    boreholeDisplay.maxWidth = 1.5;

    const std::string first = write();
    // Ascending ids, -5 last; names with blanks kept; a hole without samples
    // says so.
    EXPECT_LT(first.find("ID 20"), first.find("ID 30"));
    EXPECT_LT(first.find("ID 30"), first.find("ID -5"));
    EXPECT_NE(first.find("BNAM \"deep well one\"\n"), std::string::npos);
    EXPECT_NE(first.find("WTE 9.51250000e+01\n"), std::string::npos);
    EXPECT_NE(first.find("ACTDS \"cone tip\"\n"), std::string::npos);
    EXPECT_NE(first.find("BNAM \"bare\"\nID 20\nCONT 2\n"), std::string::npos);
    EXPECT_NE(first.find("HIDDEN\n"), std::string::npos);

    // The holes must go before the reread. Left in memory, their ids would collide with those in
    // the file, the file's holes would be renumbered, and the second write could not match the
    // first.
    bhDeleteAllBoreholes();
    ASSERT_EQ(read(first), 0);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list of messages.
    EXPECT_TRUE(told().empty()) << told().front().second;
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{20, 30, -5}));
    EXPECT_EQ(boreholeDataSets.active, dataSets()[1]);
    EXPECT_EQ(write(), first);
    EXPECT_DOUBLE_EQ(boreholeDisplay.minWidth, 0.75);
    // The deep hole runs from 100.5 to 80.25, a length of 20.25, and half of that is 10.125. The
    // other holes are 1 and 2 long.
    EXPECT_DOUBLE_EQ(boreholeDisplay.samplePlotScale, 10.125) << "half the longest hole";
    const Borehole* reread = boreholeList->next;
    EXPECT_STREQ(reread->name, "deep well one");
    EXPECT_EQ(reread->sampleValues, (std::vector<float>{1.5f, 2.5f, 3.25f}));
    // Values lie in the order of the holes in the list: hole 20 has none, hole 30 gives 0, 1, 2
    // and hole -5 gives 0.5.
    EXPECT_EQ(valuesOf(dataSets()[0]), (std::vector<float>{0, 1, 2, 0.5f}));
}

// A file added to holes in memory: colliding ids are renumbered, samples
// follow the existing ones, and the module's data sets stay two.
TEST_F(BoreholeFile, AFileAddsToTheHolesInMemory) {
    Borehole* old = hole("old", {0, -1});
    samples(old, {{1, 2}, {3, 4}}, {"depth", "cone tip"});
    // Both holes of the file ask for id 10, so they collide with each other as well as with what
    // is in memory. Only the first brings samples.
    const std::string text = kTwoSets + holeText(10, "new", "SAMPPTS 2\n0 0 0 5 6\n0 0 -1 7 8\n") + holeText(10, "other");
    ASSERT_EQ(read(text), 0);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(valuesOf(dataSets()[1]), (std::vector<float>{3, 4, 6, 8}));
    // The old hole's two samples take places 0 and 1 of every data set, so the new hole's start at
    // 2. An index kept relative to the file would point at the old hole's values.
    EXPECT_EQ(boreholeList->next->firstSampleIndex, 2);
    EXPECT_EQ(boreholeDataSets.active, dataSets()[1]);
    // A hole's sampleValues come from the active set, here the second column of the file: 6 and 8,
    // not 5 and 7.
    EXPECT_EQ(boreholeList->next->sampleValues, (std::vector<float>{6, 8}));
    // A file without DISW gets widths from the holes' extent.
    ASSERT_EQ(read("BHOLE\nBEGH\nCONT 1\n  300 400 0 1\nENDH\n"), 0);
    // The holes span 300 by 400 in plan, a diagonal of 500, and a hundredth of it is 5. Depth does
    // not count: the holes reaching down to -5 would otherwise push the result slightly above 5.
    EXPECT_DOUBLE_EQ(boreholeDisplay.minWidth, 5.0) << "a hundredth of the diagonal of the holes";
}

TEST_F(BoreholeFile, DifferingDataSetNamesAreAskedAbout) {
    Borehole* old = hole("old", {0, -1});
    samples(old, {{1}, {2}}, {"a", "b"});
    const std::string text = kTwoSets + holeText(50, "new", "SAMPPTS 1\n0 0 0 5 6\n");
    zuvtest::runInToolkit([&] {
        // Cancel (no one to answer): everything as before.
        EXPECT_EQ(read(text), 1);
        EXPECT_EQ(bhCountBoreholes(boreholeList), 1);
        EXPECT_EQ(dataSets()[0]->name, "a");
        // With the recording presenter taken away, the question appears as dialog 31, which a
        // script can click. The recorder is put back once both answers have been given.
        gnSetMessagePresenter(nullptr);
        {
            // Each script lives in its own block, so it is gone before the results are checked and
            // before the next answer is set up. Item 3 is No and item 1 is Yes.
            zuvtest::IdleScript script({zuvtest::whenShown(31, [] { zuvtest::clickItem(31, 3); })});
            EXPECT_EQ(read(text), 0);
        }
        EXPECT_EQ(dataSets()[0]->name, "a") << "No keeps the names in memory";
        EXPECT_EQ(bhCountBoreholes(boreholeList), 2);
        {
            zuvtest::IdleScript script({zuvtest::whenShown(31, [] { zuvtest::clickItem(31, 1); })});
            // After No the names in memory are still "a" and "b", so the same header raises the
            // question a second time.
            EXPECT_EQ(read(kTwoSets + holeText(60, "third", "SAMPPTS 1\n0 0 0 7 8\n")), 0);
        }
        gnSetMessagePresenter(bhtest::record);
        EXPECT_EQ(dataSets()[0]->name, "depth") << "Yes takes the file's names";
        EXPECT_EQ(dataSets()[1]->name, "cone tip");
        // The answer touches names only. The values of all three holes stay in place: 2 from the
        // old hole, 6 and 8 from the two files.
        EXPECT_EQ(valuesOf(dataSets()[1]), (std::vector<float>{2, 6, 8}));
    });
}

// Files refused whole: the message names the file and line, and the holes
// and data sets in memory are as before.
TEST_F(BoreholeFile, FaultyFilesChangeNothing) {
    // The hole in memory uses the data set names of kTwoSets, so no question about names comes up
    // and the refusal is the one message expected.
    Borehole* old = hole("old", {0, -1});
    samples(old, {{1}, {2}}, {"depth", "cone tip"});
    // Some cases use material 77 in their contacts. The count shows whether a file refused at or
    // after such a row left a material behind.
    const int materialsBefore = mlMaterialList->count;
    struct Case {
        std::string text, said;
    };
    const Case cases[] = {
        {"BHOLE\nDSETS 3 \"a\" \"b\" \"c\"\n",
         "f.bor, line 2: Borehole file has a different number of datasets than the existing boreholes.  New "
         "boreholes must have the same number of datasets or none at all.  Open aborted."},
        {"BHOLE\nBEGH\nCONT 0\nENDH\n", "f.bor, line 3: All boreholes must have at least 1 contact.  Open aborted."},
        {"BHOLE\nBEGH\nBNAM \"x\"\nENDH\n",
         "f.bor, line 4: ENDH card encountered before CONT card.  All boreholes must have at least 1 contact.  Open "
         "aborted."},
        {"BHOLE\nBEGH\nCONT 2\n 0 0 0 77\n", "f.bor, line 4: Error reading contacts. Open aborted."},
        {"BHOLE\nBEGH\nCONT 1\n 0 0 nan 77\n",
         "f.bor, line 4: Error reading contacts. Open aborted. z of contact 1 is \"nan\", not a finite number."},
        {"BHOLE\nBEGH\nCONT 1\n 0 0 0\n", "f.bor, line 4: Error reading material id. Open aborted."},
        {"BHOLE\nBEGH\nCONT 4294967297\n",
         "f.bor, line 3: Error reading CONT card.  Open aborted. the contact count is 4294967297, outside -2147483648 "
         "to 2147483647."},
        {kTwoSets + holeText(5, "r", "SAMPPTS 2\n0 0 0 1 2\n0 0 1 3 4\n"),
         "f.bor, line 13: Sample points must be listed in order of highest elevation to lowest. Open aborted."},
        {kTwoSets + holeText(5, "r", "SAMPPTS 1\n0 0 0 1\n"),
         "f.bor, line 12: Error reading sample points dataset data. Open aborted."},
        {kTwoSets + holeText(5, "r", "SAMPPTS 1\n0 0 0 1 1e39\n"),
         "f.bor, line 12: Error reading sample points dataset data. Open aborted. value 2 of sample point 1 is "
         "\"1e39\", beyond the range of a single-precision number."},
        {"BHOLE\nBEGH\nID\n", "f.bor, line 3: Error reading ID card.  Open aborted."},
        {"BHOLE\nID 4\n", "f.bor, line 2: ID card encountered before BEGH card.  Open aborted."},
        {"BHOLE\nHIDDEN\n", "f.bor, line 2: HIDDEN card must come between BEGH and ENDH cards.  Open aborted."},
        {"BHOLE\nACTDS \"a\"\n", "f.bor, line 2: DSETS card must come before ACTDS card.  Open aborted."},
        {kTwoSets + "ACTDS \"none\"\n",
         "f.bor, line 5: The active dataset name following the ACTDS card does not match any of the dataset names "
         "following the DSETS card.  Open aborted."},
        {"BHOLE\nBEGH\nSAMPPTS 1\n",
         "f.bor, line 3: DSETS card must be included at top of file if SAMPPTS cards are to be used.  Open aborted."},
        {"BHOLE\nDISW 1\n", "f.bor, line 2: Error reading DISW card.  Open aborted."},
        {"BHOLE\nBEGH\nCONT 1\n 0 0 0 1\n", "f.bor, line 4: The file ends before the ENDH card of its last borehole.  "
                                            "Open aborted."},
    };
    // Memory is not reset between cases, so anything a refused file leaves behind shows up in its
    // own checks and would upset those of the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        told().clear();
        EXPECT_EQ(read(c.text), 1);
        // The whole list is compared, so a second message for one fault fails too.
        EXPECT_EQ(told(), (Told{{mkStop, c.said}}));
        EXPECT_EQ(bhCountBoreholes(boreholeList), 1);
        ASSERT_EQ(dataSets().size(), 2u);
        EXPECT_EQ(valuesOf(dataSets()[1]), std::vector<float>{2});
        EXPECT_EQ(mlMaterialList->count, materialsBefore) << "no material made by a refused file";
    }
    // Two samples at one elevation pass; a second DSETS card is ignored.
    told().clear();
    // Had the second DSETS card counted, its single set would clash with the two in memory. The
    // first set then holds 1 from the old hole and 1, 3 from the new one.
    ASSERT_EQ(read(kTwoSets + "DSETS 1 \"x\"\n" + holeText(5, "r", "SAMPPTS 2\n0 0 0 1 2\n0 0 0 3 4\n")), 0);
    EXPECT_TRUE(told().empty()) << told().front().second;
    EXPECT_EQ(valuesOf(dataSets()[0]), (std::vector<float>{1, 1, 3}));
}

TEST_F(BoreholeFile, NamesAreCutAndNumbersChecked) {
    const std::string longName(300, 'n');
    ASSERT_EQ(read("BHOLE\nDSETS 0\n" + holeText(1, longName.c_str())), 0);
    // Of the 300 characters the first 254 are kept, and the file is still accepted.
    EXPECT_EQ(std::string(boreholeList->name), std::string(254, 'n'));
    // An empty list read leaves the plot scale alone.
    bhDeleteAllBoreholes();
    // A value no hole here would give, so any recalculation over the empty list would show.
    boreholeDisplay.samplePlotScale = 7;
    ASSERT_EQ(read("BHOLE\n"), 0);
    EXPECT_EQ(boreholeDisplay.samplePlotScale, 7);
}

TEST_F(BoreholeFile, TheWriterSaysWhenItFails) {
    hole("h", {1, 0});
    int error = 0;
    // The scratch directory itself serves as the path. It exists but cannot be opened as a file
    // for writing, which makes the writer fail before any data goes out.
    daiWriteBoreholeData(&error, scratch.path().string().c_str());
    EXPECT_EQ(error, 1);
    EXPECT_EQ(told().back(), (std::pair<int, std::string>{mkStop, "Error: Could not write the file " +
                                                                      scratch.path().string() +
                                                                      ": Is a directory.  No file was made."}));
    // Linux's /dev/full opens normally and fails writes with "no space left", so this half reaches
    // a failure later than opening. Where the device is missing, the directory check above has
    // already run.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    error = 0;
    told().clear();
    daiWriteBoreholeData(&error, "/dev/full");
    EXPECT_EQ(error, 1);
    ASSERT_EQ(told().size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the beginning of the message
    // and leaves the system's reason after it open.
    EXPECT_EQ(told()[0].second.rfind("Error: Could not write the file /dev/full", 0), 0u);
}

// A disk that fills up half way through a save keeps the old file whole.
TEST_F(BoreholeFile, AFullDiskKeepsTheOldFile) {
    hole("h", {1, 0});
    const std::string before = write("keep.bor");
    // The second hole makes the new file longer than the old one, so a limit of half the old size
    // is certain to be hit during the save.
    hole("second", {2, 1});
    int error = 0;
    told().clear();
    {
        zuvtest::FullDisk full(static_cast<long long>(before.size()) / 2);
        // The target is the file just written, so a writer that truncated it before knowing the
        // new data fits would lose the old holes.
        daiWriteBoreholeData(&error, scratch.file("keep.bor").c_str());
    }
    EXPECT_EQ(error, 1);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].first, mkStop);
    EXPECT_NE(told()[0].second.find("No space left on device"), std::string::npos) << told()[0].second;
    // Compared after the block has ended the full disk. Equal bytes show that the old file was
    // neither cut short nor partly overwritten.
    EXPECT_EQ(zuvtest::readWholeFile(scratch.file("keep.bor")), before);
}

}  // namespace
