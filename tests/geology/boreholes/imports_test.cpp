// The sample-data imports on files written from their formats: the
// Hogentogler columns and no-data mark, duplicate depths, the SCAPS
// layouts, the program's own sample data file, and the files they refuse.
#include <string>

#include "boreholes_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "ui/geology/boreholes/sample_import.h"

namespace {

using bhtest::BoreholeTest;
using bhtest::dataSets;
using bhtest::told;
using bhtest::Told;
using bhtest::valuesOf;

using Imports = BoreholeTest;

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const DataSet* d : dataSets()) out.push_back(d->name);
    return out;
}

// OK in the Import Sample Data dialog, after the actions.
std::function<bool()> answerImport(std::function<void()> before = {}) {
    // The action is captured by value because it runs later, when the dialog is on screen and
    // answerImport has long returned. An empty function tests false and is skipped, leaving the
    // dialog's defaults as they are. Item 1 is OK.
    return zuvtest::whenShown(186, [before] {
        if (before) before();
        zuvtest::clickItem(186, 1);
    });
}

// Quoted titles and a blank line come before the data, and the lines end in CR LF, so the last
// value of each row is followed by a carriage return that must not spoil the number.
const std::string kHogentogler10 =
    "\"CPT sounding 1\"\r\n"
    "\r\n"
    "  \"Depth\" \"Qc\"\r\n"
    "1.0 2 3 4 5 6 7 8 9 10\r\n"
    "2.0 12 13 14 15 16 17 18 19 20\r\n";

TEST_F(Imports, HogentoglerTenColumnsTakeTheDepthFromTheFirst) {
    // The two dots matter: the hole is named by the part before the first one, "sounding", not
    // "sounding.v1".
    const std::string path = scratch.write("sounding.v1.int", kHogentogler10);
    zuvtest::runInToolkit([&] {
        bool greyed = false;
        zuvtest::IdleScript script({answerImport([&] {
            // The state of item 41 can be read only while the dialog is open, so it is stored here
            // and checked after the import.
            greyed = !zuvtest::enabled(zuvtest::dialogItem(186, 41));
            zuvtest::typeInto(186, 13, "100");
        })});
        bhImportHogentoglerFile(path.c_str());
        EXPECT_TRUE(greyed) << "the depth column choice is greyed for 10 columns";
    });
    EXPECT_TRUE(told().empty()) << told().front().second;
    ASSERT_NE(boreholeList, nullptr);
    const Borehole* b = boreholeList;
    EXPECT_STREQ(b->name, "sounding");
    EXPECT_EQ(b->sampleCount, 2);
    // The depth is taken off the elevation typed into item 13: 100 - 2 = 98.
    EXPECT_EQ(b->samplePoints[1].z, 98);
    // The top is the typed elevation itself, not the first sample, which lies at 99. The bottom is
    // the last sample. The two contacts checked next, of materials 1 and 2, are the importer's
    // own, as the file has none.
    EXPECT_EQ(b->topPoint.z, 100);
    EXPECT_EQ(b->bottomPoint.z, 98);
    ASSERT_EQ(bhCountContacts(b), 2);
    EXPECT_EQ(b->contacts->material->id, 1);
    EXPECT_EQ(b->contacts->next->material->id, 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Depth", "Qc(avg)", "Fs(avg)", "Rf", "Rf Zone", "Dr", "Phi", "Spt N",
                                                 "Spt N1", "Su"}));
    EXPECT_EQ(boreholeDataSets.active, dataSets()[0]);
    EXPECT_EQ(boreholeDataSets.mapped, dataSets()[0]);
    EXPECT_EQ(valuesOf(dataSets()[9]), (std::vector<float>{10, 20}));
    // The active set is the first, Depth, so the hole's own values repeat the depths as read
    // rather than the elevations.
    EXPECT_EQ(b->sampleValues, (std::vector<float>{1, 2}));
    // The first hole sets the widths from its length: 2 x 0.05.
    EXPECT_DOUBLE_EQ(boreholeDisplay.minWidth, 0.1);
}

// Eleven columns: feet take the depth from the second; the no-data mark
// within 10000 becomes 0; a second file appends and renames.
TEST_F(Imports, HogentoglerElevenColumnsAndTheNoDataMark) {
    // The first column holds metres and the second feet. In the others, 9000005000 and 8999995000
    // lie 5000 either side of 9000000000 and become 0, while 9000020000 is 20000 away and stays a
    // value.
    const std::string path = scratch.write(
        "b.int", "1 3.28 9000005000 4 5 6 7 8 9 10 11\n2 6.56 9000020000 8999995000 5 6 7 8 9 10 11\n");
    zuvtest::runInToolkit([&] {
        // One answer for each import, in order. The first picks radio button 42 of the group 41 to
        // 42, for feet; the second leaves the default, metres.
        zuvtest::IdleScript script({answerImport([] { zuvtest::chooseRadio(186, 41, 42, 42); }),
                                    answerImport()});
        bhImportHogentoglerFile(path.c_str());
        bhImportHogentoglerFile(path.c_str());
    });
    EXPECT_TRUE(told().empty()) << told().front().second;
    ASSERT_EQ(bhCountBoreholes(boreholeList), 2);
    const Borehole* feet = boreholeList;
    // No elevation is typed, so the top is at 0 and the second sample lies at minus its depth:
    // -6.56 in feet, -2 in metres.
    EXPECT_DOUBLE_EQ(feet->samplePoints[1].z, -6.56);
    EXPECT_DOUBLE_EQ(feet->next->samplePoints[1].z, -2) << "metres the second time";
    // Both depth columns stay among the eleven data sets whichever one gives the elevations, so
    // Depth is also the name at index 1 and Su comes last at index 10.
    EXPECT_EQ(names()[1], "Depth");
    EXPECT_EQ(names()[10], "Su");
    EXPECT_EQ(valuesOf(dataSets()[2]), (std::vector<float>{0, 9000020000.0f, 0, 9000020000.0f}));
    EXPECT_EQ(valuesOf(dataSets()[3]), (std::vector<float>{4, 0, 4, 0}));
    // The first import's two samples fill places 0 and 1 of each set, so the second hole starts at
    // 2.
    EXPECT_EQ(feet->next->firstSampleIndex, 2);
}

// Rows 5, 5, 6: OK drops the second; Cancel ends the import with nothing.
TEST_F(Imports, DuplicateDepthsAreAskedAboutOnce) {
    // The second column numbers the rows from 1 to 6, so the values left after the import tell
    // which rows were dropped.
    const std::string path = scratch.write("dup.int", "5 1\n5 2\n6 3\n6.0001 4\n0 5\n0 6\n");
    zuvtest::runInToolkit([&] {
        int asked = 0;
        // Without the recording presenter the question appears as dialog 17, where item 1 is OK
        // and item 2 is Cancel.
        gnSetMessagePresenter(nullptr);
        {
            zuvtest::IdleScript script({answerImport(), zuvtest::whenShown(17, [&] {
                                            ++asked;
                                            zuvtest::clickItem(17, 1);
                                        })});
            bhImportHogentoglerFile(path.c_str());
        }
        // The file has two duplicates, 5 after 5 and 6.0001 after 6, yet one OK covers both.
        EXPECT_EQ(asked, 1);
        ASSERT_NE(boreholeList, nullptr);
        // 6.0001 is within 1e-4 of 6; 0 is never a duplicate of 0.
        EXPECT_EQ(boreholeList->sampleCount, 4);
        // Rows 2 and 4 are gone. The first row of each pair is the one that stays, and both rows
        // at depth 0 are kept.
        EXPECT_EQ(valuesOf(dataSets()[1]), (std::vector<float>{1, 3, 5, 6}));
        // Cleared so that the checks after Cancel can tell an import that added nothing from holes
        // left by the first one.
        bhDeleteAllBoreholes();
        {
            zuvtest::IdleScript script({answerImport(), zuvtest::whenShown(17, [] { zuvtest::clickItem(17, 2); })});
            bhImportHogentoglerFile(path.c_str());
        }
        EXPECT_EQ(boreholeList, nullptr);
        // Cancel must leave no empty data sets either, since their number would decide which files
        // can be imported next.
        EXPECT_EQ(boreholeDataSets.first, nullptr);
        gnSetMessagePresenter(bhtest::record);
    });
}

// Files that stop the import: the message, and nothing added.
TEST_F(Imports, RefusedFilesAddNothing) {
    // The dialog flag tells whether the import gets as far as the dialog. Files with no data row
    // or with too many columns are refused before it; faults in later rows are found only after
    // OK.
    struct Case {
        const char* bytes;
        bool dialog;
        std::string said;
    };
    const Case cases[] = {
        {"\"title\"\n\n", false, "Unrecognizable file format.  Import aborted."},
        {"1 2 3\n4 5\n", true, "x.int: Could not read info on line 2.  Import aborted"},
        {"1 2 3\n4 5 6\n\n", true, "x.int: Could not read info on line 3.  Import aborted"},
        {"1 2 3\n4 5 6 7\n", true,
         "x.int, line 2: the row has more values than the 3 titles (\"7\").  Import aborted."},
        {"1 2 3\n4 nan 6\n", true, "x.int, line 2: value 2 is \"nan\", not a finite number.  Import aborted."},
        {"1 2 3 4 5 6 7 8 9 10 11 12\n", false,
         "x.int, line 1: the first data row has 12 values; a Hogentogler file has at most 11.  Import aborted."},
    };
    zuvtest::runInToolkit([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.bytes);
            told().clear();
            const std::string path = scratch.write("x.int", c.bytes);
            // An answer is queued only where the dialog is expected.
            zuvtest::IdleScript script(c.dialog ? std::vector<std::function<bool()>>{answerImport()}
                                                : std::vector<std::function<bool()>>{});
            bhImportHogentoglerFile(path.c_str());
            ASSERT_EQ(told().size(), 1u);
            EXPECT_EQ(told()[0], (std::pair<int, std::string>{mkStop, c.said}));
            // Besides checking the refusal, this makes sure the next case starts without holes or
            // data sets whose number could cause a different message.
            EXPECT_EQ(boreholeList, nullptr);
        }
        // A count of columns unlike the data sets in memory.
        told().clear();
        // The one answer is for two.int, which puts two data sets in memory. The three columns of
        // the next file then clash with them.
        zuvtest::IdleScript script({answerImport()});
        bhImportHogentoglerFile(scratch.write("two.int", "1 2\n").c_str());
        ASSERT_NE(boreholeList, nullptr);
        bhImportHogentoglerFile(scratch.write("three.int", "1 2 3\n").c_str());
        EXPECT_EQ(told(), (Told{{mkStop, "This borehole has a different number of data sets than are currently in "
                                         "memory.  Import aborted."}}));
        EXPECT_EQ(bhCountBoreholes(boreholeList), 1);
        bhImportHogentoglerFile(scratch.file("missing.int").c_str());
        EXPECT_EQ(told().back(), (std::pair<int, std::string>{mkStop, "The file could not be opened for reading."}));
    });
}

TEST_F(Imports, ScapsFilesOfBothLayouts) {
    // In this layout the data begin after the line of dashes. Each row opens with a name, which
    // may be quoted and hold blanks; it is not stored, so five fields give four data sets.
    const std::string first = scratch.write("push.sfx",
                                            "SCAPS push 1\n"
                                            "header line\n"
                                            "-----------\n"
                                            "\"a 1\" 0.5 10 1 3\n"
                                            "b 1.5 20 2 4\n");
    // Here the first line is the number of data rows. The name and the coordinates are the third
    // word of their lines, two more lines are skipped, and each row starts with an elevation.
    const std::string second = scratch.write("push2.sfx",
                                             "2\n"
                                             "hole name \"HP 7\"\n"
                                             "x is 10\n"
                                             "y is 20\n"
                                             "z is 30\n"
                                             "ignored\n"
                                             "ignored\n"
                                             "29 1 2 3 4\n"
                                             "28 5 6 7 8\n");
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({answerImport([] { zuvtest::typeInto(186, 13, "40"); })});
        bhImportSCAPSFile(first.c_str());
        EXPECT_TRUE(told().empty()) << told().front().second;
        ASSERT_NE(boreholeList, nullptr);
        EXPECT_EQ(names(), (std::vector<std::string>{"Depth", "Cone", "Sleeve", "Soil Class."}));
        // The typed elevation less the depth of the second row: 40 - 1.5 = 38.5.
        EXPECT_EQ(boreholeList->samplePoints[1].z, 38.5);
        // Four data sets in memory: the second layout (five) is refused
        // before its file is opened.
        bhImportSCAPSFile2(scratch.file("no such file").c_str());
        EXPECT_EQ(told(), (Told{{mkStop, "This borehole has a different number of data sets than are currently in "
                                         "memory.  Import aborted."}}));
        // Deleting the holes also clears the four data sets, without which the five of the second
        // layout would be refused again.
        bhDeleteAllBoreholes();
        told().clear();
        // No answer for the dialog is queued here: the elevations come from the file itself.
        bhImportSCAPSFile2(second.c_str());
        EXPECT_TRUE(told().empty()) << told().front().second;
        ASSERT_NE(boreholeList, nullptr);
        EXPECT_STREQ(boreholeList->name, "HP 7");
        EXPECT_EQ(boreholeList->topPoint.x, 10);
        EXPECT_EQ(boreholeList->topPoint.z, 30);
        EXPECT_EQ(boreholeList->samplePoints[1].z, 28) << "elevations, not depths";
        EXPECT_EQ(names()[4], "resistivity");
        // A short row, a separator never met, a file shorter than its count.
        struct Case {
            std::string bytes, said;
            bool layout2;
        };
        // The leading name is not counted as a value, so "name 3" lacks value 2, not value 3. The
        // last case announces 3 rows and holds 1.
        const Case cases[] = {
            {"SCAPS\n---\nname 1 2\nname 3\n", "bad.sfx, line 4: value 2 is missing.  Import aborted.", false},
            {"SCAPS\nno separator\n", "bad.sfx: the file holds no data row.  Import aborted.", false},
            {"3\na b n\na b 1\na b 2\na b 3\n\n\n1 2 3 4 5\n",
             "bad.sfx: the file ends after 1 of its 3 data rows.  Import aborted.", true},
        };
        bhDeleteAllBoreholes();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.bytes);
            told().clear();
            const std::string path = scratch.write("bad.sfx", c.bytes);
            zuvtest::IdleScript again({answerImport()});
            if (c.layout2)
                bhImportSCAPSFile2(path.c_str());
            else
                bhImportSCAPSFile(path.c_str());
            EXPECT_EQ(told(), (Told{{mkStop, c.said}}));
            EXPECT_EQ(boreholeList, nullptr);
        }
    });
}

TEST_F(Imports, TheOwnSampleDataFileAndItsCardErrors) {
    // Card names are written in mixed case and a blank line stands between them, and both are
    // accepted. The first line that is no card holds the titles, with quotes around a title
    // containing a blank.
    const std::string good = scratch.write("own.txt",
                                           "name \"Well 4\"\n"
                                           "XYZ 1 2 50\n"
                                           "\n"
                                           "NumCols 2\n"
                                           "NUMROWS 3\n"
                                           "depth \"cone tip\"\n"
                                           "0 1\n1 2\n2 3\n");
    zuvtest::runInToolkit([&] {
        bhImportZUVSampleDataFile(good.c_str());
        EXPECT_TRUE(told().empty()) << told().front().second;
        ASSERT_NE(boreholeList, nullptr);
        EXPECT_STREQ(boreholeList->name, "Well 4");
        // The third number of the XYZ card is the top elevation and the first column the depth: 50
        // - 2 = 48.
        EXPECT_EQ(boreholeList->samplePoints[2].z, 48);
        EXPECT_EQ(names(), (std::vector<std::string>{"depth", "cone tip"}));
        bhDeleteAllBoreholes();
        struct Case {
            std::string bytes, said;
        };
        const Case cases[] = {
            {"NAME a\nNUMCOLS 1\nNUMROWS 1\nt\n1\n", "o.txt: No XYZ card in file.  Import aborted."},
            {"XYZ 0 0 0\nNUMCOLS 1\nNUMROWS 1\nt\n1\n", "o.txt: No NAME card in file.  Import aborted."},
            {"NAME a\nXYZ 0 0\n", "o.txt, line 2: Could not read XYZ card.  Import aborted."},
            {"NAME a\nXYZ 0 0 0\nNUMCOLS 0\n", "o.txt, line 3: Could not read NUMCOLS card.  Import aborted."},
            {"NAME a\nXYZ 0 0 0\nNUMCOLS -2\n", "o.txt, line 3: Could not read NUMCOLS card.  Import aborted."},
            {"NAME a\nXYZ 0 0 0\nNUMROWS 1\nt\n", "o.txt, line 4: The NUMCOLS card must precede the titles.  Import "
                                                   "aborted."},
            {"NAME a\nXYZ 0 0 0\nNUMCOLS 1\nt\n", "o.txt, line 4: The NUMROWS card must precede the titles.  Import "
                                                   "aborted."},
            {"NAME a\nXYZ 0 0 0\nNUMCOLS 3\nNUMROWS 1\nt u\n", "o.txt, line 5: Could not read titles.  Import aborted."},
            {"NAME a\nXYZ 0 0 0\nNUMCOLS 2\nNUMROWS 2\nt u\n1 2\n3\n",
             "o.txt: Could not read column 2 on line 7.  Import aborted."},
            {"NAME a\nXYZ 0 0 0\nNUMCOLS 2\nNUMROWS 3\nt u\n1 2\n",
             "o.txt: End of file reached on line 7 before end of line.  Import aborted."},
            {"NAME a\nXYZ 0 0 0\nNUMCOLS 1\nNUMROWS 1\nt\n1 2\n",
             "o.txt, line 6: the row has more values than the 1 titles (\"2\").  Import aborted."},
            {"NAME a\nXYZ 0 0 0\nNUMCOLS 1\nNUMROWS 0\nt\n", "o.txt: the file holds no data row.  Import aborted."},
            // A count far beyond the lines present costs nothing.
            {"NAME a\nXYZ 0 0 0\nNUMCOLS 1\nNUMROWS 2000000000\nt\n1\n",
             "o.txt: End of file reached on line 7 before end of line.  Import aborted."},
            {"NAME a\nXYZ 0 0 0\nNUMCOLS 2000000000\nNUMROWS 1\nt\n",
             "o.txt, line 5: Could not read titles.  Import aborted."},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.bytes);
            told().clear();
            bhImportZUVSampleDataFile(scratch.write("o.txt", c.bytes).c_str());
            ASSERT_FALSE(told().empty());
            // Only the last message is compared, so the importer may say something before it; the
            // check above keeps back() off an empty list.
            EXPECT_EQ(told().back(), (std::pair<int, std::string>{mkStop, c.said}));
            EXPECT_EQ(boreholeList, nullptr);
        }
    });
}

// The function returns the card's number and cuts the word, with any blanks before it, from the
// line it is given. "  NAME x" gives 0 and leaves " x". Case does not matter but the whole word
// must match: "names a" is no card, gives 4 and stays untouched, and so does an empty line.
TEST_F(Imports, CardTypesOfTheOwnFile) {
    struct Case {
        const char* line;
        int card;
        const char* rest;
    };
    for (const Case c : {Case{"  NAME x", 0, " x"}, Case{"\txyz 1 2 3", 1, " 1 2 3"}, Case{"NumCols 3", 2, " 3"},
                         Case{"numrows\t4", 3, "\t4"}, Case{"names a", 4, "names a"}, Case{"", 4, ""}}) {
        SCOPED_TRACE(c.line);
        // A fresh copy is needed because the call changes its argument.
        std::string line = c.line;
        EXPECT_EQ(bhiGetSampleFileCardType(line), c.card);
        EXPECT_EQ(line, c.rest);
    }
}

}  // namespace
