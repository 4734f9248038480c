// The plot export: byte for byte against the expected tables (two curves of
// 3 and 5 points in either order, a plot without curves, names with
// quotes), read back with Python's csv module, and a real time series plot
// rebuilt before it is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/message_log.h"
#include "support/scratch.h"
#include "support/tool_run.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/observation/plot_export.h"

namespace plot_export_test {
namespace {

// Makes a curve with one point for each x, so y needs at least as many values. The first label
// contains quotes to show how they are written, and the others are a single blank. With no points
// the arrays stay null, as the init left them.
ObsPlotCurve* curve(const char* name, const std::vector<double>& x, const std::vector<double>& y) {
    auto* c = static_cast<ObsPlotCurve*>(std::malloc(sizeof(ObsPlotCurve)));
    obInitPlotCurve(c);
    std::snprintf(c->name, sizeof c->name, "%s", name);
    const int n = static_cast<int>(x.size());
    c->count = n;
    if (n > 0) {
        c->x = static_cast<double*>(std::malloc(n * sizeof(double)));
        c->y = static_cast<double*>(std::malloc(n * sizeof(double)));
        c->labels = static_cast<char(*)[255]>(std::malloc(static_cast<std::size_t>(n) * 255));
        for (int k = 0; k < n; ++k) {
            c->x[k] = x[k], c->y[k] = y[k];
            std::snprintf(c->labels[k], 255, "%s", k == 0 ? "w \"1\"" : " ");
        }
    }
    return c;
}

// Holds a plot on the stack and owns the curves handed to it, so a curve may go to one Plot only
// and a Plot must not be copied, or the curves would be freed twice.
struct Plot {
    ObservationPlot plot{};
    explicit Plot(const char* name, std::vector<ObsPlotCurve*> curves) {
        // Has to come before the name and the curves, because it writes the plot's defaults, the
        // name among them.
        obiInitPlot(&plot, 1);
        std::snprintf(plot.name, sizeof plot.name, "%s", name);
        ObsPlotCurve** link = &plot.curves;
        for (ObsPlotCurve* c : curves) {
            *link = c;
            link = &c->next;
        }
    }
    // Also right after an export that dropped the curves, since the chain is null by then and
    // nothing is left to free.
    ~Plot() { obFreePlotCurves(&plot); }
};

// Writes the plots one after another into a single file and returns its bytes. The file is closed
// before it is read, or buffered output could be missing, and it is read in binary so that line
// ends are compared as they are.
std::string written(const std::vector<const ObservationPlot*>& plots) {
    zuvtest::ScratchDir dir;
    const std::string path = dir.file("export.wks");
    std::FILE* f = std::fopen(path.c_str(), "w");
    for (const ObservationPlot* p : plots) obiWritePlotCurves(f, p);
    std::fclose(f);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PlotExport, TablesByteForByteAndReadBack) {
    Plot three5("P1", {curve("a", {1, 2, 3}, {10, 20, 30}), curve("b", {0.5, 1.5, 2.5, 3.5, 4.5}, {1, 2, 3, 4, 5})});
    Plot five3("P \"2\"", {curve("b", {0.5, 1.5, 2.5, 3.5, 4.5}, {1, 2, 3, 4, 5}), curve("a", {1, 2, 3}, {10, 20, 30})});
    Plot none("P3", {});
    // A block is the plot name, the curve names, the headings, one row for each point of the
    // longest curve and an empty line. A curve that has run out is left out of the row, not
    // padded: the fourth data row starts straight with b's 3.5.
    const std::string rows35 =
        "\"P1\", , ,  , , ,\n"
        "\"a\", , , \"b\", , , \n"
        "name, x, y, name, x, y, \n"
        "\"w \"1\"\", 1.000000, 10.000000, \"w \"1\"\", 0.500000, 1.000000, \n"
        "\" \", 2.000000, 20.000000, \" \", 1.500000, 2.000000, \n"
        "\" \", 3.000000, 30.000000, \" \", 2.500000, 3.000000, \n"
        "\" \", 3.500000, 4.000000, \n"
        "\" \", 4.500000, 5.000000, \n"
        "\n";
    EXPECT_EQ(written({&three5.plot}), rows35);
    // The longer curve first: its rows beyond the shorter one's are kept.
    const std::string rows53 =
        "\"P \"2\"\", , ,  , , ,\n"
        "\"b\", , , \"a\", , , \n"
        "name, x, y, name, x, y, \n"
        "\"w \"1\"\", 0.500000, 1.000000, \"w \"1\"\", 1.000000, 10.000000, \n"
        "\" \", 1.500000, 2.000000, \" \", 2.000000, 20.000000, \n"
        "\" \", 2.500000, 3.000000, \" \", 3.000000, 30.000000, \n"
        "\" \", 3.500000, 4.000000, \n"
        "\" \", 4.500000, 5.000000, \n"
        "\n";
    EXPECT_EQ(written({&five3.plot}), rows53);
    // Without curves not even the plot's name is written, just the closing empty line.
    EXPECT_EQ(written({&none.plot}), "\n");
    const std::string all = written({&three5.plot, &none.plot, &five3.plot});
    EXPECT_EQ(all, rows35 + "\n" + rows53);

    // Python's csv reads the same numbers back (of labels without quotes:
    // the format has no escape for them).
    if (!zuvtest::requirePythonModule("csv", "python3")) return;
    std::string plain = rows53;
    // The quoted label is 7 characters long, outer quotes included. Its replacement no longer
    // matches the search, so the loop ends.
    for (std::size_t at; (at = plain.find("\"w \"1\"\"")) != std::string::npos;) plain.replace(at, 7, "\"w1\"");
    // The three heading rows are skipped. Each curve takes three cells, so an index with remainder
    // 1 or 2 is an x or a y, and the empty cell after the last comma falls on remainder 0.
    // skipinitialspace is needed because a quote after a blank would not open a quoted cell.
    const char* script = R"(
import csv, sys
rows = list(csv.reader(sys.stdin, skipinitialspace=True))
for r in rows[3:]:
    cells = [c for c in r]
    nums = [cells[i] for i in range(len(cells)) if i % 3 in (1, 2) and cells[i] != '']
    print(' '.join(nums))
)";
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", script}, ".", plain);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream lines(run.output);
    const std::vector<std::vector<double>> want = {
        {0.5, 1, 1, 10}, {1.5, 2, 2, 20}, {2.5, 3, 3, 30}, {3.5, 4}, {4.5, 5}};
    for (const auto& row : want) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream cells(line);
        for (double v : row) {
            double got = 0;
            cells >> got;
            // The file has six decimals, hence the tolerance.
            EXPECT_NEAR(got, v, 1e-6) << line;
        }
    }
}

TEST(PlotExport, ThePathIsWrittenOrTheStopShown) {
    zuvtest::ScratchDir dir;
    // Collects the messages that would be shown, so it has to exist before the first export.
    zuvtest::MessageLog log;
    // A plot without a coverage loses its curves when it is rebuilt: one
    // empty line.
    Plot lone("P", {curve("a", {1}, {2})});
    ObservationPlot* plots[] = {&lone.plot};
    const std::string path = dir.file("export.wks");
    // Unlike obiWritePlotCurves, this rebuilds each plot from its coverage first, and so changes
    // the plots it is given.
    ASSERT_TRUE(obiExportPlotsToPath(path.c_str(), plots, 1));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "\n");
    EXPECT_EQ(lone.plot.curves, nullptr);
    EXPECT_TRUE(log.empty());
    // The parent folders don't exist, so opening fails: the call returns false, shows one message
    // and creates no file.
    const std::string missing = dir.file("no/such/folder/export.wks");
    EXPECT_FALSE(obiExportPlotsToPath(missing.c_str(), plots, 1));
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0], "Error: Could not open the file for writing. Check permission.");
    EXPECT_FALSE(std::ifstream(missing).good());
}

}  // namespace
}  // namespace plot_export_test
