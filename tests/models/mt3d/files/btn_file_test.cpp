// The basic transport file: written and read back in a fresh model with
// identical bytes (grid spacing flipped on the axes that run backwards),
// the records whose form changes between reading and writing, the
// questions against the flow model and the grid, bad counts refused before
// anything changes, a full disk, and the benchmark inputs.
#include <cstdio>
#include <string>
#include <vector>

#include "btn_fixture.h"
#include "models/modflow/modflow_packages.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/services/messages.h"

using btntest::BtnTest;

namespace {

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

std::function<bool()> answer(bool ok) {
    return zuvtest::whenShown(17, [ok] { zuvtest::clickItem(17, ok ? 1 : 2); });
}

// A 1 x 1 x 1 file with the records that matter to a test replaced.
struct SmallFile {
    std::string counts = "         1         1         1         1         1         1";
    std::string units = "hours   mg";
    std::string output = "         5         0        -2         0         T";
    std::string times = "         0";
    std::string observations = "         0";
    std::vector<std::string> periods = {" 10.000000         1 1.0000000", " 0.5000000       100"};
    std::string text() const {
        std::string t = "First heading\nSecond heading\n" + counts + "\n" + units + "\n T F T F F F F F F F\n 1\n";
        t += mtiRealConstantLine(2.0) + mtiRealConstantLine(3.0) + mtiRealConstantLine(10.0) +
             mtiRealConstantLine(1.0) + mtiRealConstantLine(0.3) + mtiIntConstantLine(1.0) +
             mtiRealConstantLine(0.0);
        t += " -999.0000\n" + output + "\n" + times + "\n" + observations + "\n         T\n";
        for (const std::string& p : periods) t += p + "\n";
        return t;
    }
};

}  // namespace

TEST_F(BtnTest, WrittenFilesReadBackIntoTheSameBytesAndGridLines) {
    const struct {
        int nrow, ncol, nlay, mobile, immobile, nper;
    } cases[] = {{1, 1, 1, 1, 0, 1}, {3, 12, 2, 1, 2, 3}, {1, 2, 45, 1, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ncol);
        zuvtest::ScratchDir dir;
        const std::string first = dir.file("first.btn"), second = dir.file("second.btn");
        // Unequal widths along every axis, from the start of each axis.
        std::vector<double> xs{0}, ys{0}, zs{0};
        for (int j = 0; j < c.ncol; ++j) xs.push_back(xs.back() + 1.0 + 0.5 * j);
        for (int i = 0; i < c.nrow; ++i) ys.push_back(ys.back() + 2.0 + 1.25 * i);
        for (int k = 0; k < c.nlay; ++k) zs.push_back(zs.back() + 1.0);
        makeGrid(xs, ys, zs);
        mtRenewSpeciesList();
        mfDeleteAllSP(3);
        makeModel(c.mobile, c.immobile, c.nper);
        mtBasic->tunit = "hours", mtBasic->lunit = "m", mtBasic->munit = "";
        mtTrnop.advection = 1, mtTrnop.sourceSink = 1;
        mtBasic->cinact = -1.5e10;
        mtOutput->ifmtcn = 0, mtOutput->ifmtnp = 1, mtOutput->ifmtrf = 2;
        mtOutput->printOption = 0;
        for (int t = 1; t <= 10; ++t) mtOutput->printTimes.push_back(1.6e6 * t);
        for (int k = 1; k <= c.nlay; ++k) {
            mtBasic->layers[static_cast<std::size_t>(k - 1)].laycon = k % 2;
            for (int i = 1; i <= c.nrow; ++i)
                for (int j = 1; j <= c.ncol; ++j) {
                    TransportCellData* v = cellValues(i, j, k);
                    const int id = gdGet3DGridCell(i, j, k)->id;
                    v->htop = 100.0 - id;
                    v->thickness = 1.0 + 0.125 * id;
                    v->porosity = 0.1 + 1e-5 * id;
                    v->icbund = id % 4 == 0 ? -250 : id % 4 == 1 ? 999 : id % 4 == 2 ? 0 : -1;
                    for (int s = 0; s < c.mobile + c.immobile; ++s) v->startingConcentrations[s] = s + 0.5 * id;
                }
        }
        ASSERT_TRUE(mtExportBasic(first.c_str()));
        const std::vector<double> xLines(gd3DGrid.coordX, gd3DGrid.coordX + c.ncol + 1);
        const std::vector<double> yLines(gd3DGrid.coordY, gd3DGrid.coordY + c.nrow + 1);

        // A fresh model: no grid, no periods, no species.
        mtDeleteModel();
        mfDeleteAllSP(3);
        mtRenewSpeciesList();
        dropGrid();
        zuvtest::runInToolkit([&] {
            zuvtest::MessageLog log;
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

        const std::vector<std::string> lines = splitLines(zuvtest::readWholeFile(first));
        EXPECT_EQ(lines[3], "hour   m    ");
        EXPECT_EQ(lines[4], " T F T F F F F F F F");
        if (c.nlay == 45) {
            EXPECT_EQ(lines[5], std::string(" 1 0").append(" 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0"));
            EXPECT_EQ(lines[6], " 1 0 1 0 1");
        }
        // The output records: print codes, ten times in lines of 8 and 2,
        // no observation points, the periods.
        std::size_t at = 0;
        while (at < lines.size() && lines[at] != " -1.5e+010") ++at;
        ASSERT_LT(at + 8, lines.size()) << zuvtest::readWholeFile(first);
        EXPECT_EQ(lines[at + 1], "         1        -1         0         1         T");
        EXPECT_EQ(lines[at + 2], "        10");
        EXPECT_EQ(lines[at + 3].size(), 80u);
        EXPECT_EQ(lines[at + 4], " 14400000. 16000000.");
        EXPECT_EQ(lines[at + 5], "         0");
        EXPECT_EQ(lines[at + 6], "         T");
        EXPECT_EQ(lines[at + 7], " 10.000000         1 1.0000000");
        EXPECT_EQ(lines[at + 8], "       0.0       100");
        dropGrid();
    }
}
