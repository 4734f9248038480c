// The basic transport file: written and read back in a fresh model with
// identical bytes (grid spacing flipped on the axes that run backwards),
// the records whose form changes between reading and writing, the
// questions against the flow model and the grid, bad counts refused before
// anything changes, a full disk, and the benchmark inputs.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "btn_fixture.h"
#include "data/models/modflow/modflow_packages.h"
#include "platform/system/process.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/services/messages.h"
#include "support/test_data.h"

using btntest::BtnTest;

namespace {

// A closing line end adds no empty line: "a\nb\n" gives "a" and "b", as does "a\nb". Empty text
// gives no lines, while a blank line in the middle is kept as an empty string, so indexes match
// the records of the file.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Builds one step for an IdleScript: once the dialog shows, it presses item 1 to agree or item 2
// to decline. The flag is captured by value because the step runs after this function has
// returned.
std::function<bool()> answer(bool ok) {
    return zuvtest::whenShown(17, [ok] { zuvtest::clickItem(17, ok ? 1 : 2); });
}

// A 1 x 1 x 1 file with the records that matter to a test replaced.
struct SmallFile {
    // The order is NLAY, NROW, NCOL, NPER, NCOMP, MCOMP, each in ten columns. The array records in
    // text() are fixed for one cell and one species, so larger counts suit only tests that expect
    // a refusal before the arrays are read.
    std::string counts = "         1         1         1         1         1         1";
    // The three units take four columns each: "hour", then "s" with three blanks, then "mg".
    // Reading by columns is what yields the time unit "hour" and the length unit "s".
    std::string units = "hours   mg";
    // The first three print codes cover the three forms: 5 is read as form 0, 0 as form 2 and -2
    // as form 1.
    std::string output = "         5         0        -2         0         T";
    std::string times = "         0";
    std::string observations = "         0";
    // Each period takes two strings: length, steps and multiplier, then DT0 and MXSTRN. Tests that
    // replace the list must keep the pairs together.
    std::vector<std::string> periods = {"      10.0         1       1.0", "       0.5       100"};
    // Puts the records together in the order the reader takes them, 20 lines with the default
    // fields. The tests that name a line number or cut the text after a given line depend on this
    // order.
    std::string text() const {
        std::string t = "First heading\nSecond heading\n" + counts + "\n" + units + "\n T F T F F F F F F F\n 1\n";
        // In order: column width 2, row width 3, top 10, thickness 1, porosity 0.3, ICBUND 1 and
        // starting concentration 0. The two widths differ so that swapped axes would show.
        t += mtiRealConstantLine(2.0) + mtiRealConstantLine(3.0) + mtiRealConstantLine(10.0) +
             mtiRealConstantLine(1.0) + mtiRealConstantLine(0.3) + mtiIntConstantLine(1.0) +
             mtiRealConstantLine(0.0);
        t += "    -999.0\n" + output + "\n" + times + "\n" + observations + "\n         T\n";
        for (const std::string& p : periods) t += p + "\n";
        return t;
    }
};

}  // namespace

// A filled model is written, everything is dropped, and the file is read and written again. Equal
// bytes prove that nothing was lost between the two writes, while the checks on single lines prove
// that the first text was right to begin with.
TEST_F(BtnTest, WrittenFilesReadBackIntoTheSameBytesAndGridLines) {
    // One cell is the smallest grid, 3 by 12 by 2 has different counts on each axis together with
    // immobile species, and 45 layers push the LAYCON record past the 40 values that fit on a
    // line.
    const struct {
        int nrow, ncol, nlay, mobile, immobile, nper;
    } cases[] = {{1, 1, 1, 1, 0, 1}, {3, 12, 2, 1, 2, 3}, {1, 2, 45, 1, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ncol);
        zuvtest::ScratchDir dir;
        const std::string first = dir.file("first.btn"), second = dir.file("second.btn");
        // Unequal widths along every axis, from the start of each axis.
        std::vector<double> xs{0}, ys{0}, zs{0};
        // Column widths grow by 0.5, so the lines stand at 0, 1, 2.5, 4.5 and so on. With equal
        // widths an axis read backwards would go unnoticed.
        for (int j = 0; j < c.ncol; ++j) xs.push_back(xs.back() + 1.0 + 0.5 * j);
        for (int i = 0; i < c.nrow; ++i) ys.push_back(ys.back() + 2.0 + 1.25 * i);
        for (int k = 0; k < c.nlay; ++k) zs.push_back(zs.back() + 1.0);
        makeGrid(xs, ys, zs);
        mtRenewSpeciesList();
        mfDeleteAllSP(3);
        makeModel(c.mobile, c.immobile, c.nper);
        // "hours" is longer than its four columns and is expected as "hour" in the file. The empty
        // mass unit causes the one message on reading.
        mtBasic->tunit = "hours", mtBasic->lunit = "m", mtBasic->munit = "";
        mtTrnop.advection = 1, mtTrnop.sourceSink = 1;
        mtBasic->cinact = -1.5e10;
        mtOutput->ifmtcn = 0, mtOutput->ifmtnp = 1, mtOutput->ifmtrf = 2;
        mtOutput->printOption = 0;
        // Ten times do not fit one line of eight, so the record has to continue on a second line
        // with the last two, 1.44e7 and 1.6e7.
        for (int t = 1; t <= 10; ++t) mtOutput->printTimes.push_back(1.6e6 * t);
        for (int k = 1; k <= c.nlay; ++k) {
            mtBasic->layers[static_cast<std::size_t>(k - 1)].laycon = k % 2;
            for (int i = 1; i <= c.nrow; ++i)
                for (int j = 1; j <= c.ncol; ++j) {
                    TransportCellData* v = cellValues(i, j, k);
                    const int id = gdGet3DGridCell(i, j, k)->id;
                    // The values depend on the cell id, so two cells exchanged on the way would
                    // show. Small steps such as 1e-5 in the porosity also test how many digits
                    // survive.
                    v->htop = 100.0 - id;
                    v->thickness = 1.0 + 0.125 * id;
                    v->porosity = 0.1 + 1e-5 * id;
                    // Ids cycle through -250, 999, 0 and -1, which mixes values of one to four
                    // characters in the same array.
                    v->icbund = id % 4 == 0 ? -250 : id % 4 == 1 ? 999 : id % 4 == 2 ? 0 : -1;
                    for (int s = 0; s < c.mobile + c.immobile; ++s) v->startingConcentrations[s] = s + 0.5 * id;
                }
        }
        ASSERT_TRUE(mtExportBasic(first.c_str()));
        // The grid lines are copied here because the arrays behind gd3DGrid go with dropGrid
        // below.
        const std::vector<double> xLines(gd3DGrid.coordX, gd3DGrid.coordX + c.ncol + 1);
        const std::vector<double> yLines(gd3DGrid.coordY, gd3DGrid.coordY + c.nrow + 1);

        // A fresh model: no grid, no periods, no species.
        mtDeleteModel();
        mfDeleteAllSP(3);
        mtRenewSpeciesList();
        dropGrid();
        zuvtest::runInToolkit([&] {
            zuvtest::MessageLog log;
            // The result is 1 for a file that was read, 0 for one refused and 2 where the user
            // declined a question about the grid or the stress periods.
            ASSERT_EQ(mtImportBasic(first.c_str()), 1);
            // The mass unit is blank: one Information, reading goes on.
            ASSERT_EQ(log.all().size(), 1u);
            EXPECT_EQ(log.all()[0].second, "No mass unit (MUNIT) defined in Basic Transport Package.");
            ASSERT_TRUE(mtExportBasic(second.c_str()));
        });
        EXPECT_EQ(zuvtest::readWholeFile(second), zuvtest::readWholeFile(first));
        EXPECT_EQ(std::vector<double>(gd3DGrid.coordX, gd3DGrid.coordX + c.ncol + 1), xLines);
        EXPECT_EQ(std::vector<double>(gd3DGrid.coordY, gd3DGrid.coordY + c.nrow + 1), yLines);
        EXPECT_EQ(mtSpecies->count, c.mobile + c.immobile);
        EXPECT_EQ(mtSpecies->mobileCount, c.mobile);
        EXPECT_EQ(mfCountSP(), c.nper);
        for (int i = 1; i <= c.nrow; ++i) {
            const int id = gdGet3DGridCell(i, c.ncol, c.nlay)->id;
            EXPECT_EQ(cellValues(i, c.ncol, c.nlay)->icbund, id % 4 == 0 ? -250 : id % 4 == 1 ? 999 : id % 4 == 2 ? 0 : -1);
        }

        // The indexes count from 0, so lines[3] is the unit record, the fourth line of the file,
        // and lines[5] the start of LAYCON.
        const std::vector<std::string> lines = splitLines(zuvtest::readWholeFile(first));
        EXPECT_EQ(lines[3], "hour   m    ");
        EXPECT_EQ(lines[4], " T F T F F F F F F F");
        if (c.nlay == 45) {
            EXPECT_EQ(lines[5], std::string(" 1 0").append(" 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0"));
            EXPECT_EQ(lines[6], " 1 0 1 0 1");
        }
        // The output records: CINACT with THKMIN, print codes, ten times in
        // lines of 8 and 2, no observation points (NOBS, NPROBS), CHKMAS
        // with NPRMAS, the periods with TTSMULT and TTSMAX.
        std::size_t at = 0;
        while (at < lines.size() && lines[at] != "   -1.5E10       0.0") ++at;
        // If the CINACT record is not found, the search ends at lines.size() and this stops the
        // test before the indexes below run past the end.
        ASSERT_LT(at + 8, lines.size()) << zuvtest::readWholeFile(first);
        // The forms 0, 1 and 2 set above come out as print codes 1, -1 and 0.
        EXPECT_EQ(lines[at + 1], "         1        -1         0         1         T");
        EXPECT_EQ(lines[at + 2], "        10");
        // Eight times in ten columns each fill exactly 80 characters.
        EXPECT_EQ(lines[at + 3].size(), 80u);
        // Every field keeps a blank before its number, as a reading word by
        // word needs.
        EXPECT_EQ(lines[at + 4], " 14400000.     1.6E7");
        EXPECT_EQ(lines[at + 5], "         0         0");
        EXPECT_EQ(lines[at + 6], "         T         0");
        EXPECT_EQ(lines[at + 7], "      10.0         1       1.0");
        EXPECT_EQ(lines[at + 8], "       0.0       100       0.0       0.0");
        dropGrid();
    }
}

// A time record of 0 becomes print option 1, a negative one option 2 with its size as the
// interval, and a positive one option 0 with a list of times. Each must go back out in the same
// form.
TEST_F(BtnTest, RecordsThatChangeFormBetweenReadingAndWriting) {
    const struct {
        const char* name;
        std::string times, observations;
        int option, interval;
        // The text after a round trip need not match the input: "10." is written as "10.0", right
        // aligned in its ten columns.
        std::string writtenTimes;
    } cases[] = {
        {"nprs 0", "         0", "         0", 1, 0, "         0"},
        {"nprs -4", "        -4", "         0", 2, 4, "        -4"},
        {"nobs 2", "         2\n       10.       20.", "         2\n         1         1         1\n         1         1         1", 0, 0,
         "         2\n      10.0      20.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mtDeleteModel();
        mfDeleteAllSP(3);
        dropGrid();
        zuvtest::ScratchDir dir;
        SmallFile f;
        f.times = c.times;
        f.observations = c.observations;
        const std::string in = dir.write("in.btn", f.text()), out = dir.file("out.btn");
        zuvtest::runInToolkit([&] {
            zuvtest::MessageLog log;
            ASSERT_EQ(mtImportBasic(in.c_str()), 1);
            EXPECT_TRUE(log.empty()) << log.texts()[0];
            EXPECT_EQ(mtOutput->printOption, c.option);
            // The interval means something under option 2 alone, so the zeros in the other rows
            // are placeholders that go unchecked.
            if (c.option == 2) {
                EXPECT_EQ(mtOutput->printInterval, c.interval);
            }
            // IFMTCN 5 is a print in wrap form, written back as 5 (the
            // format as well as the form).
            EXPECT_EQ(mtOutput->ifmtcn, 0);
            // The codes -2 and 0 give the forms 1 and 2. The -2 must also return as -2, although a
            // form 1 set in memory alone is written as -1, so the format number has to be kept
            // beside the form.
            EXPECT_EQ(mtOutput->ifmtrf, 1);
            EXPECT_EQ(mtOutput->ifmtnp, 2);
            EXPECT_EQ(mtBasic->tunit, "hour");
            EXPECT_EQ(mtBasic->lunit, "s");
            EXPECT_EQ(mtBasic->munit, "mg");
            EXPECT_EQ(mtTrnop.advection, 1);
            EXPECT_EQ(mtTrnop.dispersion, 0);
            EXPECT_EQ(mtTrnop.sourceSink, 1);
            EXPECT_EQ(mtBasic->heading2, "Second heading");
            ASSERT_TRUE(mtExportBasic(out.c_str()));
        });
        const std::string written = zuvtest::readWholeFile(out);
        // The observation points come back as read (once they were dropped).
        const std::string observations =
            c.observations == "         0" ? "         0         0" : "         2         0\n         1         1         1\n         1         1         1";
        // The records are searched for as one piece, which proves their order and that nothing
        // stands between them. The count of observation points and the mass balance flag each gain
        // a second field, 0, that the input left out.
        EXPECT_NE(written.find("\n         5         0        -2         0         T\n" + c.writtenTimes + "\n" +
                               observations + "\n         T         0\n"),
                  std::string::npos)
            << written;
    }
}

// The counts record stops after NPER, so the reader asks whether this is an old file. Declining
// makes the missing NCOMP an error; agreeing reads the file with a single mobile species named
// "default".
TEST_F(BtnTest, CrlfLinesAndAnOldFileWithoutSpeciesCounts) {
    zuvtest::ScratchDir dir;
    SmallFile f;
    f.counts = "         1         1         1         1";
    std::string text = f.text(), crlf;
    // Each line end becomes a carriage return and a line feed. The mass unit is the last word on
    // its line, so finding exactly "mg" later proves that the carriage return was taken off.
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const std::string path = dir.write("old.btn", crlf);
    // Two species stand in the list beforehand: the refused reading must leave both, and the
    // accepted one must replace them with one.
    mtNewSpecies(mtSpecies);
    mtNewSpecies(mtSpecies);
    zuvtest::runInToolkit([&] {
        {
            // The log answers every question with Cancel.
            zuvtest::MessageLog log;
            EXPECT_EQ(mtImportBasic(path.c_str()), 0);
            EXPECT_EQ(log.texts(), (std::vector<std::string>{"Reading an old MT3D file.",
                                                             "Error reading old.btn at line 3. Failed reading ncomp."}));
        }
        EXPECT_EQ(mtSpecies->count, 2) << "nothing changed before the refusal";
        EXPECT_FALSE(gd3DGrid.cells);
        {
            zuvtest::IdleScript script({answer(true)});
            EXPECT_EQ(mtImportBasic(path.c_str()), 1);
            // A script that finished proves the question was put; reading the file without asking
            // would leave its step waiting.
            EXPECT_TRUE(script.finished());
        }
        ASSERT_EQ(mtSpecies->count, 1);
        EXPECT_EQ(mtSpecies->mobileCount, 1);
        EXPECT_EQ(mtSpecies->head->name, "default");
        EXPECT_EQ(mtBasic->heading1, "First heading");
        EXPECT_EQ(mtBasic->munit, "mg");
        EXPECT_DOUBLE_EQ(gd3DGrid.coordX[1], 2.0);
        EXPECT_DOUBLE_EQ(gd3DGrid.coordY[1], 3.0);
        EXPECT_DOUBLE_EQ(cellValues(1, 1, 1)->porosity, 0.3);
    });
}

// A multiplier of 0 is treated differently in the two directions: reading refuses the file and
// drops what it had made, while writing warns once, succeeds and puts the 0.0 in the file
// unchanged.
TEST_F(BtnTest, AGeometricStepMultiplierIsRequiredOnReadingAndWarnedOnWriting) {
    zuvtest::ScratchDir dir;
    SmallFile f;
    f.periods = {"      10.0         1       0.0", "       0.5       100"};
    const std::string path = dir.write("zero.btn", f.text());
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        EXPECT_EQ(mtImportBasic(path.c_str()), 0);
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0], std::make_pair(static_cast<int>(mkWarning),
                                               std::string("Non geometric progression of time steps not supported")));
        EXPECT_FALSE(mtBasic);
        EXPECT_FALSE(mtOutput);
    });
    // The refused reading left no model, so the writing half builds its own grid and a model with
    // one period.
    makeGrid(lines(1), lines(1), lines(1));
    makeModel(1, 0, 1);
    mfStressPeriods->tsmult = 0.0;
    zuvtest::MessageLog log;
    const std::string out = dir.file("out.btn");
    EXPECT_TRUE(mtExportBasic(out.c_str()));
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].second, "Unsupported stress period multiplier encountered!");
    EXPECT_NE(zuvtest::readWholeFile(out).find("\n      10.0         1       0.0\n"), std::string::npos);
}

TEST_F(BtnTest, AWriteThatFailsIsReported) {
    makeGrid(lines(2), lines(2), lines(1));
    makeModel(1, 0, 1);
    zuvtest::MessageLog log;
    // On Linux /dev/full opens normally and fails each write for lack of space. Output this small
    // may sit in a buffer until the file is flushed or closed, so an error at that late point has
    // to be reported too.
    EXPECT_FALSE(mtExportBasic("/dev/full"));
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Error writing file: /dev/full: No space left on device."});
    // Without clearing, the first message would still be in the log and the exact comparison below
    // would fail.
    log.clear();
    EXPECT_FALSE(mtExportBasic("/nonexistent-folder/a.btn"));
    EXPECT_EQ(log.texts(),
              std::vector<std::string>{"Error opening file: /nonexistent-folder/a.btn: No such file or directory."});
}

// Each row spoils one count: zero or negative sizes, 40000 columns, more mobile species than
// species, or a word for a number. The counts are checked before the grid, the species or the
// periods are touched, so all the state made beforehand must still be there.
TEST_F(BtnTest, BadCountsAreRefusedBeforeAnythingChanges) {
    const struct {
        std::string counts;
        const char* message;
    } cases[] = {
        {"         0         1         1         1         1         1", "Failed reading nlay."},
        {"         1        -1         1         1         1         1", "Failed reading nrow."},
        {"         1         1         0         1         1         1", "Failed reading ncol."},
        {"         1         1     40000         1         1         1", "Failed reading ncol."},
        {"         1         1         1         0         1         1", "Failed reading nper."},
        {"         1         1         1         1        -1         1", "Failed reading ncomp."},
        {"         1         1         1         1         2         3", "Failed reading mcomp."},
        {"         1         1         1         1         2        -1", "Failed reading mcomp."},
        {"         1       abc         1         1         1         1", "Failed reading nrow."},
    };
    makeGrid(lines(2), lines(2), lines(1));
    // Comparing the pointer shows that the grid was neither freed nor rebuilt, which equal
    // dimensions alone would not show.
    GridCell** cells = gd3DGrid.cells;
    mtNewSpecies(mtSpecies);
    zuvtest::runInToolkit([&] {
        for (const auto& c : cases) {
            zuvtest::ScratchDir dir;
            SmallFile f;
            f.counts = c.counts;
            const std::string path = dir.write("bad.btn", f.text());
            zuvtest::MessageLog log;
            EXPECT_EQ(mtImportBasic(path.c_str()), 0) << c.counts;
            EXPECT_EQ(log.texts(), std::vector<std::string>{std::string("Error reading bad.btn at line 3. ") + c.message});
            EXPECT_EQ(gd3DGrid.cells, cells);
            EXPECT_EQ(mtSpecies->count, 1);
            EXPECT_EQ(mfCountSP(), 0);
            EXPECT_FALSE(mtBasic);
        }
    });
}

TEST_F(BtnTest, AMissingLineIsAPrematureEndAndDropsWhatWasMade) {
    SmallFile f;
    const std::string whole = f.text();
    const struct {
        // The number of whole lines kept. The message names the record that would have come next:
        // after 13 lines, which end with the starting concentrations, that is CINACT.
        std::size_t lines;
        const char* message;
    } cases[] = {
        {0, "Failed reading heading(1)."},
        {3, "Cannot read line containing tunit, lunit, munit."},
        {5, "Failed reading laycon array."},
        {13, "Cannot read line containing cinact."},
        {17, "Cannot read line containing chkmas."},
        {19, "Cannot read line containing dt0, mxstrn."},
    };
    zuvtest::runInToolkit([&] {
        for (const auto& c : cases) {
            std::size_t at = 0;
            // Each pass moves just past the next line end. With 0 lines the loop does not run and
            // the file is empty.
            for (std::size_t n = 0; n < c.lines; ++n) at = whole.find('\n', at) + 1;
            zuvtest::ScratchDir dir;
            const std::string path = dir.write("cut.btn", whole.substr(0, at));
            zuvtest::MessageLog log;
            EXPECT_EQ(mtImportBasic(path.c_str()), 0);
            EXPECT_EQ(log.texts(), std::vector<std::string>{std::string("Error reading cut.btn. Premature end of file. ") +
                                                            c.message});
            EXPECT_FALSE(mtBasic);
            EXPECT_FALSE(mtOutput);
            // The grid itself may or may not exist by the time the reading stops. Each pointer is
            // tested in turn, and the check fails only if a cell still holds transport values.
            EXPECT_FALSE(gd3DGrid.cells && gd3DGrid.cells[0]->modelData &&
                         gd3DGrid.cells[0]->modelData->transportValues);
        }
    });
}

// With a flow model present the file may update existing periods or extend a single one, but a
// different count otherwise raises a question. The log answers it with Cancel, so those rows
// expect result 2 and untouched periods.
TEST_F(BtnTest, StressPeriodsAreReconciledWithTheFlowModel) {
    const struct {
        const char* name;
        int flowPeriods;
        bool steady;
        int nper;
        bool asked;
        int result;
        int periods;
    } cases[] = {
        {"same count: updated in place", 3, false, 3, false, 1, 3},
        {"more in the file: Cancel", 3, false, 4, true, 2, 3},
        {"one flow period: updated and two appended", 1, false, 3, false, 1, 3},
        // A steady flow model runs every period: its periods are kept and
        // updated like a transient model's (once all but the first went).
        {"steady flow: updated in place", 3, true, 3, false, 1, 3},
        {"steady flow, more in the file: Cancel", 3, true, 4, true, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeGrid(lines(1), lines(1), lines(1));
        mfDeleteAllSP(3);
        modflowPresent = 1;
        if (c.steady) {
            ASSERT_TRUE(mfInitializeBCF());
            mfBCF->iss = 1;
        }
        StressPeriod* last = nullptr;
        // Each new period goes after the last one. Length 7 and multiplier 1 differ from all the
        // file's values, so it is plain afterwards whether a period was updated.
        for (int p = 0; p < c.flowPeriods; ++p) last = mfInsertSP(last, 7.0, p + 1, 1.0, 0.0, 0, 3);
        SmallFile f;
        // The padding keeps NPER right aligned in ten columns: nine blanks before one digit, eight
        // before two.
        f.counts = "         1         1         1" + std::string(c.nper < 10 ? "         " : "        ") +
                   std::to_string(c.nper) + "         1         1";
        f.periods.clear();
        for (int p = 0; p < c.nper; ++p) {
            char line[64];
            // Gives three fields of ten columns. Period 2, for example, has length 20.0, two steps
            // and multiplier 1.5.
            std::snprintf(line, sizeof line, " %9.1f%10d       1.5", 10.0 * (p + 1), p + 1);
            f.periods.push_back(line);
            f.periods.push_back("      0.25       100");
        }
        zuvtest::ScratchDir dir;
        const std::string path = dir.write("flow.btn", f.text());
        zuvtest::runInToolkit([&] {
            zuvtest::MessageLog log;
            EXPECT_EQ(mtImportBasic(path.c_str()), c.result);
            // find() == 0 asks for a message that begins with these words. The emptiness test
            // comes first because texts()[0] needs an entry.
            EXPECT_EQ(!log.empty() && log.texts()[0].find("The number of stress periods does not match") == 0, c.asked);
        });
        ASSERT_EQ(mfCountSP(), c.periods);
        EXPECT_EQ(modflowPresent, 1);
        int p = 0;
        for (StressPeriod* sp = mfStressPeriods; sp; sp = sp->next, ++p) {
            // After Cancel both the count and the contents must be those of the flow model, so the
            // values from the file are not compared.
            if (c.result == 2) {
                EXPECT_EQ(sp->perlen, 7.0) << "the flow model's periods stay";
                EXPECT_EQ(sp->tsmult, 1.0);
                continue;
            }
            EXPECT_EQ(sp->perlen, 10.0 * (p + 1));
            EXPECT_EQ(sp->tsmult, 1.5);
            EXPECT_EQ(sp->dt0, 0.25);
            EXPECT_EQ(sp->mxstrn, 100);
        }
        if (c.result == 2) {
            EXPECT_FALSE(mtBasic);
        }
        // The model, the periods and the modflowPresent flag are global. Left set, they would make
        // the next case meet periods it did not create.
        mtDeleteModel();
        mfDeleteModel();
        mfDeleteAllSP(3);
        modflowPresent = 0;
    }
}

// The same file is read three times: declined, which leaves the grid alone; accepted, which
// replaces it; and with a flow model present, when the counts already agree.
TEST_F(BtnTest, AGridOfOtherCountsIsReplacedOnlyWhenTheUserAgrees) {
    zuvtest::ScratchDir dir;
    const std::string path = dir.write("grid.btn", SmallFile().text());
    makeGrid(lines(3), lines(2), lines(1));
    GridCell** cells = gd3DGrid.cells;
    zuvtest::runInToolkit([&] {
        {
            zuvtest::MessageLog log;
            EXPECT_EQ(mtImportBasic(path.c_str()), 2);
            EXPECT_EQ(log.texts(), std::vector<std::string>{
                                       "The number of rows, columns, and layers in the basic package file does not "
                                       "match those of the current grid.  Delete existing grid?"});
        }
        EXPECT_EQ(gd3DGrid.cells, cells);
        EXPECT_FALSE(mtBasic);
        zuvtest::IdleScript script({answer(true)});
        EXPECT_EQ(mtImportBasic(path.c_str()), 1);
        EXPECT_TRUE(script.finished());
    });
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Packs three one-digit counts into one number, so 111 means one row, one column and one
    // layer.
    EXPECT_EQ(ni * 100 + nj * 10 + nk, 111);
    EXPECT_EQ(gd3DGrid.coordX[1], 2.0);
    // The inactive concentration joins the inactive values once.
    EXPECT_EQ(fnInactiveValues, std::vector<double>{-999.0});
    // This differs from the file's -999.0 by only 0.00005. A second entry or a rewritten one would
    // show in the comparison after the next reading.
    fnInactiveValues = {-999.00005};
    // With the flow model the grid stays, and so does the list.
    modflowPresent = 1;
    zuvtest::runInToolkit([&] { EXPECT_EQ(mtImportBasic(path.c_str()), 1); });
    EXPECT_EQ(fnInactiveValues, std::vector<double>{-999.00005});
}

TEST_F(BtnTest, TheBenchmarkInputsRead) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    const std::string root = zuvtest::testData("mt3d-data/");
    const struct {
        const char* file;
        // The order follows the counts record, layers first, whereas gdGet3DGridDimensions gives
        // rows, columns and layers.
        int nlay, nrow, ncol;
        const char *tunit, *lunit, *munit;
        std::vector<int> icbundRow;  // row 1 of layer 1, first columns
        std::vector<double> times;
        double delr1;
    } cases[] = {
        {"P01/case1a/p1.btn", 1, 1, 101, "DAY", "M", "G", {-1, 1, 1}, {}, 10.0},
        {"P01/case1b/p1.btn", 1, 1, 101, "DAY", "M", "G", {-1, 1, 1}, {}, 10.0},
        {"P01/case1c/p1.btn", 1, 1, 101, "DAY", "M", "G", {-1, 1, 1}, {}, 10.0},
        {"P01/case1d/p1.btn", 1, 1, 101, "DAY", "M", "G", {-1, 1, 1}, {}, 10.0},
        {"P07/p7.btn", 8, 15, 21, "DAY", "FT", "LB", {1, 1, 1}, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 10.0},
        {"P10/p10.btn", 4, 61, 40, "DAY", "FT", "UNDF", {1, 1, 1}, {500, 750}, 2000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        mtDeleteModel();
        mfDeleteAllSP(3);
        dropGrid();
        const std::string path = root + c.file;
        zuvtest::runInToolkit([&] {
            zuvtest::MessageLog log;
            // The conditional keeps a failure without any message from indexing an empty list.
            ASSERT_EQ(mtImportBasic(path.c_str()), 1) << (log.empty() ? "" : log.texts()[0]);
            EXPECT_TRUE(log.empty());
        });
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        EXPECT_EQ(nk, c.nlay);
        EXPECT_EQ(ni, c.nrow);
        EXPECT_EQ(nj, c.ncol);
        EXPECT_EQ(mtBasic->tunit, c.tunit);
        EXPECT_EQ(mtBasic->lunit, c.lunit);
        EXPECT_EQ(mtBasic->munit, c.munit);
        for (std::size_t j = 0; j < c.icbundRow.size(); ++j)
            EXPECT_EQ(cellValues(1, static_cast<int>(j) + 1, 1)->icbund, c.icbundRow[j]) << j;
        EXPECT_EQ(mtOutput->printTimes, c.times);
        EXPECT_EQ(mfCountSP(), 1);
        double sx = 0, sy = 0, sz = 0;
        // The first size is the width along x, so for cell (1, 1, 1) it is the first column width
        // from the file.
        gdGet3DGridCellSize(1, 1, 1, &sx, &sy, &sz);
        EXPECT_DOUBLE_EQ(sx, c.delr1);
    }
}

#ifdef ZUV_BTN_READER
// The transport model's own FORTRAN reads: every value where it belongs,
// ICBUND values too wide for three columns included.
TEST_F(BtnTest, AFortranProgramReadsEveryValueBack) {
    std::vector<double> xs{0}, ys{0};
    for (int j = 0; j < 12; ++j) xs.push_back(xs.back() + 1.0 + 0.25 * j);
    // Rows are 3, 2 and 1 wide, which puts the lines at 0, 3, 5 and 6. Column widths grow instead,
    // so neither axis reads the same backwards.
    for (int i = 0; i < 3; ++i) ys.push_back(ys.back() + 3.0 - i);
    makeGrid(xs, ys, lines(2));
    makeModel(1, 2, 2);
    const int icbund[] = {-1, 0, 1, 999, -250};
    const double reals[] = {1e-5, 1.6e6, -999.0, 1.5e10, 0.25};
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 12; ++j) {
                TransportCellData* v = cellValues(i, j, k);
                const int id = gdGet3DGridCell(i, j, k)->id;
                // Each array takes the five values at a different offset, so neighbouring arrays
                // differ within a cell. For id 7 the ICBUND is 1, the porosity -999, the thickness
                // 1.5e10 and the top 0.25 + 7 = 7.25.
                v->icbund = icbund[id % 5];
                v->porosity = reals[id % 5];
                v->thickness = reals[(id + 1) % 5];
                v->htop = reals[(id + 2) % 5] + id;
                for (int s = 0; s < 3; ++s) v->startingConcentrations[s] = reals[(id + s) % 5] * (s + 1);
            }
    mtOutput->printOption = 0;
    mtOutput->printTimes = {1e-5, 1.6e6, 1.5e10};
    mtBasic->cinact = 1.5e10;
    zuvtest::ScratchDir dir;
    const std::string path = dir.file("model.btn"), out = dir.file("read.txt");
    ASSERT_TRUE(mtExportBasic(path.c_str()));
    // The reader takes the model on standard input and its listing goes to a file. The quotes keep
    // paths with blanks in one piece for the shell.
    const std::string command = std::string("\"") + ZUV_BTN_READER + "\" < \"" + path + "\" > \"" + out + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string line;
    // Allows a fixed 5e-7 plus a millionth of the model's value, since the text carries limited
    // digits. For 1.5e10 that is about 15000; for 1e-5 the fixed part decides.
    auto near = [](double read, double model) { return std::fabs(read - model) <= 5e-7 + 1e-6 * std::fabs(model); };
    int checked = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        int a = 0, b = 0, c = 0, d = 0;
        double x = 0;
        if (name == "counts") {
            EXPECT_EQ(line, "counts 2 3 12 2 3 1");
        } else if (name == "delr" || name == "delc") {
            words >> a >> x;
            double s[3];
            // The index is a column for delr and a row for delc, and the other one stays at 1. The
            // size along x or along y is then compared to match.
            gdGet3DGridCellSize(name == "delr" ? 1 : a, name == "delr" ? a : 1, 1, &s[0], &s[1], &s[2]);
            EXPECT_TRUE(near(x, name == "delr" ? s[0] : s[1])) << line;
        } else if (name == "icbund") {
            // The listing gives layer, row and column, while cellValues takes row, column and
            // layer; hence the order b, c, a.
            words >> a >> b >> c >> d;
            EXPECT_EQ(d, cellValues(b, c, a)->icbund) << line;
        } else if (name == "htop" || name == "dz" || name == "prsity") {
            words >> a >> b >> c >> x;
            const TransportCellData* v = cellValues(b, c, a);
            EXPECT_TRUE(near(x, name == "htop" ? v->htop : name == "dz" ? v->thickness : v->porosity)) << line;
        } else if (name == "sconc") {
            // The species number comes first on these lines and counts from 1, so it is lowered by
            // one for the array.
            words >> d >> a >> b >> c >> x;
            EXPECT_TRUE(near(x, cellValues(b, c, a)->startingConcentrations[d - 1])) << line;
        } else if (name == "timprs") {
            words >> a >> x;
            EXPECT_TRUE(near(x, mtOutput->printTimes[static_cast<std::size_t>(a - 1)])) << line;
        } else if (name == "cinact") {
            words >> x;
            EXPECT_TRUE(near(x, 1.5e10)) << line;
        } else if (name == "period") {
            // The step count is expected to equal the period number; the length between them is
            // read only to reach it.
            words >> a >> x >> b;
            EXPECT_EQ(b, a) << line;
        } else {
            // Lines with an unknown name are passed over before the counter, so they cannot make
            // up for a missing value in the total below.
            continue;
        }
        ++checked;
    }
    // Counts, widths, five layer arrays of 36 cells, three times, CINACT, periods.
    EXPECT_EQ(checked, 1 + 15 + 36 * (1 + 2 + 2 + 2 + 6) + 3 + 1 + 2);
}
#endif

// One file mixes formatted values after a control record, list-directed values and constants.
// ICBUND even changes form between its two layers, so the reader has to choose the form anew at
// each control record.
TEST_F(BtnTest, ArraysOfEveryFormInOneFile) {
    // Values that follow, list-directed values with a repeat, constants.
    const std::string text =
        "Seed heading\n"
        "Second line\n"
        "         2         2         3         2         2         1\n"
        " DAY   M   G\n"
        " T T F F F F F F F F\n"
        " 1 0\n"
        "       100       1.0            (3G15.6)         0\n"
        "       1.000000       2.000000       3.000000\n"
        "       103        0.\n"
        "2*5.0\n"
        "         0      10.0                              \n"
        "         0       1.0                              \n"
        "         0       1.0                              \n"
        "         0       0.3                              \n"
        "         0       0.3                              \n"
        "       100         1              (3I3)         0\n"
        "  1 -1  0\n"
        "  1  1  1\n"
        "         0         1                              \n"
        "         0       0.0                              \n"
        "         0       0.0                              \n"
        "         0       0.0                              \n"
        "         0       0.0                              \n"
        "    -999.0\n"
        "         1         0         0         0         T\n"
        "         3\n"
        "       1.0       2.0       3.0\n"
        "         1\n"
        "         1         1         1\n"
        "         T\n"
        "      10.0         2       1.5\n"
        "       0.5       100\n"
        "      20.0         1       1.0\n"
        "       0.0        50\n"
        "";
    zuvtest::ScratchDir dir;
    const std::string path = dir.write("forms.btn", text);
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        ASSERT_EQ(mtImportBasic(path.c_str()), 1) << (log.empty() ? "" : log.texts()[0]);
    });
    // The widths 1, 2 and 3 add up to lines at 0, 1, 3 and 6. In the next check "2*5.0" stands for
    // two rows of 5, giving 0, 5 and 10.
    EXPECT_EQ(std::vector<double>(gd3DGrid.coordX, gd3DGrid.coordX + 4), (std::vector<double>{0, 1, 3, 6}));
    EXPECT_EQ(std::vector<double>(gd3DGrid.coordY, gd3DGrid.coordY + 3), (std::vector<double>{0, 5, 10}));
    // Layer 1 holds the rows 1 -1 0 and 1 1 1, so columns 2 and 3 of row 1 show that the
    // three-column fields were split properly. The last ICBUND check takes layer 2, which is the
    // constant 1.
    EXPECT_EQ(cellValues(1, 2, 1)->icbund, -1);
    EXPECT_EQ(cellValues(1, 3, 1)->icbund, 0);
    EXPECT_EQ(cellValues(2, 3, 2)->icbund, 1);
    EXPECT_EQ(mtSpecies->count, 2);
    EXPECT_EQ(mtSpecies->mobileCount, 1);
    EXPECT_EQ(mtOutput->printTimes, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(mfCountSP(), 2);
    // The first period is checked by its steps and the second by its MXSTRN, so a reader that lost
    // its place between the paired lines would be noticed.
    EXPECT_EQ(mfStressPeriods->nstp, 2);
    EXPECT_EQ(mfStressPeriods->next->mxstrn, 50);
}

// A basic transport file naming a grid or steps beyond the memory free is
// refused at its line, naming the size, before anything is made.
TEST_F(BtnTest, CountsBeyondTheMemoryFreeAreRefusedAtTheirLine) {
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"sixteen million cells", "A\nB\n         1      4000      4000         1         1         1\n",
         "Error reading big.btn at line 3. The file asks for about"},
    };
    // A limit of 1 GiB makes the outcome independent of the machine. 1 * 4000 * 4000 is 16 million
    // cells, which leaves about 67 bytes for each.
    platformLimitAvailableMemory(1024LL * 1024 * 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mtDeleteModel();
        mfDeleteAllSP(3);
        dropGrid();
        zuvtest::ScratchDir dir;
        const std::string file = dir.write("big.btn", c.text);
        zuvtest::runInToolkit([&] {
            zuvtest::MessageLog log;
            EXPECT_EQ(mtImportBasic(file.c_str()), 0);
            ASSERT_FALSE(log.empty());
            // rfind with position 0 matches only at the start of the message, so the size that
            // follows these words is left open.
            EXPECT_EQ(log.texts()[0].rfind(c.message, 0), 0u) << log.texts()[0];
        });
        EXPECT_EQ(gd3DGrid.cells, nullptr);
    }
    // Undoes the limit set above, which would otherwise reach into later tests. The ASSERT in the
    // loop leaves only its lambda, so this line is reached even after a failure.
    platformLimitAvailableMemory(-1);
}
