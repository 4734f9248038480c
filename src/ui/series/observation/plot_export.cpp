/*
 * Writes observation plots as comma-separated text and fills list boxes with on/off rows.
 * obiExportPlotsToPath opens the file and hands it to obiExportPlots, which rebuilds each plot's
 * data, lets obiWritePlotCurves print the curves and closes the file, so the handle must not be
 * used after that call.
 */
#include "ui/series/observation/plot_export.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "toolkit/controls/controls.h"

#include "ui/series/observation/observation_curves.h"
#include "ui/series/observation/observation_plots.h"
#include "work/series/observation/computed_values.h"

void obiWritePlotCurves(std::FILE* file, const ObservationPlot* plot) {
    std::vector<const ObsPlotCurve*> curves;
    for (const ObsPlotCurve* c = plot->curves; c; c = c->next) curves.push_back(c);
    // The headers, then one row per point index for as long as any curve
    // still had a point in the row before: a longer curve before a shorter
    // last one keeps all its rows.
    for (int r = -3;; ++r) {
        // With curves of 2 and 4 points, rows 0 to 3 find a point. Row 4 finds none, so it adds a
        // bare line break and ends the table.
        bool anyPoint = false;
        for (std::size_t k = 0; k < curves.size(); ++k) {
            const ObsPlotCurve* c = curves[k];
            if (r == -3) {
                if (k == 0) std::fprintf(file, "\"%s\", , , ", plot->name);
                else std::fprintf(file, " , , ,");
            } else if (r == -2) {
                std::fprintf(file, "\"%s\", , , ", c->name);
            } else if (r == -1) {
                std::fprintf(file, "name, x, y, ");
            } else if (r < c->count) {
                anyPoint = true;
                std::fprintf(file, "\"%s\", ", c->labels ? c->labels[r] : " ");
                std::fprintf(file, "%lf, ", c->x[r]);
                std::fprintf(file, "%lf, ", c->y[r]);
            }
        }
        std::fprintf(file, "\n");
        // The plot's name is printed along with curve 0, so a plot without curves leaves one line
        // break and nothing else.
        if (curves.empty()) return;
        if (r >= 0 && !anyPoint) return;
    }
}

void obiExportPlots(std::FILE* file, ObservationPlot* const* plots, int count) {
    if (!file) return;
    // One export: what the plots compute is read once.
    ObValueScope scope;
    for (int q = 0; q < count; ++q) {
        // Null entries are skipped, so callers may pass an array with gaps.
        if (!plots[q]) continue;
        // Must come before the writing, which takes plot->curves as it finds them.
        obBuildPlotData(plots[q]);
        obiWritePlotCurves(file, plots[q]);
    }
    std::fclose(file);
}

bool obiExportPlotsToPath(const char* path, ObservationPlot* const* plots, int count) {
    std::FILE* file = path ? std::fopen(path, "w") : nullptr;
    if (!file) {
        tkBeep();
        gnMessage(mkStop, "Error: Could not open the file for writing. Check permission.");
        return false;
    }
    obiExportPlots(file, plots, count);
    return true;
}

void obiFillOnOffList(int dialog, int control, int count, const char (*names)[255], const unsigned char* flags) {
    // A negative count is taken as zero, since the cast to size_t would turn it into a huge size.
    std::vector<std::array<char, 255>> rows(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int q = 0; q < count; ++q) {
        // Without a flags array all rows read " (off)".
        const std::string text = std::string(names[q]) + (flags && flags[q] ? " (on)" : " (off)");
        std::snprintf(rows[static_cast<std::size_t>(q)].data(), 255, "%s", text.c_str());
    }
    tkFillListBox(dialog, control, count, reinterpret_cast<const char(*)[255]>(rows.data()));
}
