// The areal source/sink cell dialog. It shows the first selected cell's
// values and writes the same values to every selected cell's column; with
// several cells a half is written only once the user chose Constant or
// Variable for it, so differing columns are never levelled by accident.
#include "ui/models/mt3d/dialogs/areal_cell_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/cell_bc_dialog.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "ui/models/mt3d/dialogs/species_lists.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/series/editor/xy_editor.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kArealCellDialog = 177;
constexpr int kEditorDialog = 57;
constexpr const char* kNoCellWarning = "Must first select a cell(s) to assign a source or sink condition";
constexpr double kMaxConcentration = 1e37;

// The control ids and texts of one half of the dialog. Index 0 is recharge and index 1
// evapotranspiration everywhere below, which lets the same functions serve both halves through a
// half argument.
struct Half {
    int label, list, radio, constantButton, variableButton, edit, canvas;
    const char* editorTitle;
    const char* yTitle;
    const char* seriesName;
};
constexpr Half kHalves[2] = {
    {7, 18, 11, 12, 13, 5, 3, "Recharge Fluxes", "Recharge", "recharge"},
    {8, 19, 15, 16, 17, 6, 4, "Evapotranspiration Fluxes", "Evapotranspiration", "evapotranspiration"},
};

std::vector<ArrayControl>& arraysOf(StressPeriod* p, int half) { return half == 0 ? p->crchArrays : p->cevtArrays; }

// The cell's element of a period's array of the species, or null where the
// period has no such matrix or the cell lies outside it.
double* element(StressPeriod* p, int half, int species, const GridCell* cell) {
    std::vector<ArrayControl>& arrays = arraysOf(p, half);
    if (species < 0 || static_cast<std::size_t>(species) >= arrays.size()) return nullptr;
    DoubleMatrix2D& m = arrays[static_cast<std::size_t>(species)].values;
    if (!m) return nullptr;
    // Cell indices count from 1 and the matrix from 0, with j as the row: a cell with i = 5 and j
    // = 3 is read from m[2][4]. The bounds come from the matrix itself, so a cell beyond them
    // yields null instead of a stray address.
    const int row = cell->j - 1, column = cell->i - 1;
    if (row < m.lo() || row > m.hi()) return nullptr;
    DoubleVector& r = m[row];
    if (!r || column < r.lo() || column > r.hi()) return nullptr;
    return &r[column];
}

// A missing element reads as 0.0, so a caller can't tell it from a stored zero; writeHalf uses
// element directly for that reason.
double valueAt(StressPeriod* p, int half, int species, const GridCell* cell) {
    const double* e = element(p, half, species, cell);
    return e ? *e : 0.0;
}

TimeSeries* addSeries(TimeSeriesList* list, const std::vector<double>& x, const std::vector<double>& y, int count,
                      const char* name) {
    TimeSeries* s = xyAddTimeSeries(list, x.data(), y.data(), count, name, 0, 0.0, 1.0, 0.0, 0, 0.0, 1.0, 0.0, 0, 0.0,
                                    0, 4, 4);
    // The new series becomes the list's current one, which is the series that gets drawn, tested
    // for flatness and written back.
    if (s) list->current = s;
    return s;
}

bool packageInUse() { return mtTrnop.sourceSink != 0 && mtSourceSink != nullptr; }

bool isMixed(int id) {
    int state = 0;
    tkIsMixedState(kArealCellDialog, id, &state);
    return state != 0;
}

// A value the arrays may hold: the edits' range, and nothing that is not
// a number.
bool usableValue(double v) { return std::isfinite(v); }
// Limits to the same range as the edits: -2 becomes 0 and 1e38 becomes 1e37. A NaN would pass
// through std::clamp unchanged, so usableValue has to be asked first.
double clampConcentration(double v) { return std::clamp(v, 0.0, kMaxConcentration); }

// The state of one opening of the dialog. Controls are bound to the elements of constants, radio
// and shown, so the object must outlive the event loop and those vectors must not be resized once
// bound. Inner vectors are indexed by species slot.
struct Run {
    std::vector<GridCell*> cells;
    int n = 1;  // species slots
    int m = 0;  // stress periods
    bool inUse = false;
    std::vector<double> times;
    std::vector<double> constants[2];
    // One row per species with m + 1 values, filled from the constant at the start. It is the
    // source for a replacement series in ensureSeries.
    std::vector<std::vector<double>> rows[2];
    // Owned here: the destructor deletes the series first and then the list. A list freed
    // elsewhere must have its slot set to null, or it would be freed twice.
    std::vector<TimeSeriesList*> lists[2];
    // 1 where the species is written as a constant, 0 where its series is used.
    std::vector<int> constantFlags[2];
    // The bound button choice of each half: 0 for Constant, 1 for Variable.
    std::int32_t radio[2] = {};
    std::int32_t shown[2] = {};

    // Copying is ruled out because two copies would both free the same lists.
    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() {
        for (auto& half : lists)
            for (TimeSeriesList*& list : half)
                if (list) {
                    xyDeleteAllTimeSeries(list);
                    xyFreeTimeSeriesList(list);
                }
    }
    // With a single cell a half can always be edited and written. With several, the radio group
    // starts in the mixed state and the half is left alone until that state is gone.
    bool usable(int half) const { return cells.size() == 1 || !isMixed(kHalves[half].radio); }
    // An index outside 0 to n - 1 falls back to slot 0, which exists because n is at least 1.
    // Callers can therefore index the species vectors without a check.
    int species(int half) const {
        std::int32_t s = 0;
        tkGetSelection(kArealCellDialog, kHalves[half].list, &s);
        return s >= 0 && s < n ? s : 0;
    }
};

// A list whose current series the editor deleted gets a fresh one from the
// species' value row, so nothing later reads a series that is gone.
void ensureSeries(Run& run, int half, int s) {
    TimeSeriesList* list = run.lists[half][static_cast<std::size_t>(s)];
    if (!list) return;
    bool listed = false;
    // The current pointer may refer to a series already deleted, so it is only compared with the
    // addresses in the list and not followed.
    for (TimeSeries* t = list->head; t; t = t->next)
        if (t == list->current) listed = true;
    if (listed) return;
    // The stale pointer is cleared before the attempt, so a failed allocation leaves null, which
    // the drawing and writing code checks for.
    list->current = nullptr;
    if (!addSeries(list, run.times, run.rows[half][static_cast<std::size_t>(s)], run.m, kHalves[half].seriesName))
        gnOutOfMemory("mtiSetUpArealBCDialog");
}

// Switches the shown species to a constant. The edit is bound anew because each species has its
// own element in constants; without that, typing would change the species bound before. The canvas
// is greyed in either case.
void onConstant(Run& run, int half) {
    const Half& h = kHalves[half];
    const int s = run.species(half);
    if (run.usable(half) && run.inUse) {
        tkEnableControl(kArealCellDialog, h.edit);
        run.constantFlags[half][static_cast<std::size_t>(s)] = 1;
        tkBindReal(kArealCellDialog, h.edit, &run.constants[half][static_cast<std::size_t>(s)], 3);
    } else {
        tkDisableControl(kArealCellDialog, h.edit);
    }
    tkDisableControl(kArealCellDialog, h.canvas);
}

// Switches the shown species to its series. The constant stays stored in its slot, so switching
// back shows it again.
void onVariable(Run& run, int half) {
    const Half& h = kHalves[half];
    const int s = run.species(half);
    if (run.usable(half) && run.inUse) {
        tkEnableControl(kArealCellDialog, h.canvas);
        run.constantFlags[half][static_cast<std::size_t>(s)] = 0;
    } else {
        tkDisableControl(kArealCellDialog, h.canvas);
    }
    tkDisableControl(kArealCellDialog, h.edit);
    if (run.inUse) mtiDrawArealSeries(run.lists[half][static_cast<std::size_t>(s)], h.canvas);
}

// Brings the buttons, the edit and the canvas in line with the newly chosen species, since each
// species carries its own constant flag. A mixed half is left as it is, because setting the radio
// here would count as the user's choice.
void onSpecies(Run& run, int half) {
    const Half& h = kHalves[half];
    if (isMixed(h.radio) || !run.inUse) return;
    const int s = run.species(half);
    run.shown[half] = s;
    if (run.constantFlags[half][static_cast<std::size_t>(s)]) {
        tkSetSelection(kArealCellDialog, h.radio, 0);
        tkBindReal(kArealCellDialog, h.edit, &run.constants[half][static_cast<std::size_t>(s)], 3);
        tkEnableControl(kArealCellDialog, h.edit);
        tkDisableControl(kArealCellDialog, h.canvas);
    } else {
        tkSetSelection(kArealCellDialog, h.radio, 1);
        tkDisableControl(kArealCellDialog, h.edit);
        tkEnableControl(kArealCellDialog, h.canvas);
        mtiDrawArealSeries(run.lists[half][static_cast<std::size_t>(s)], h.canvas);
    }
    if (half == 1) tkSetSelection(kArealCellDialog, h.list, s);
}

void onPlot(Run& run, int half) {
    if (!run.inUse) return;
    const Half& h = kHalves[half];
    const int s = run.species(half);
    TimeSeriesList* list = run.lists[half][static_cast<std::size_t>(s)];
    if (!list) return;
    tkSetWindowTitle(kEditorDialog, h.editorTitle, 7);
    TimeSeries* current = list->current;
    xyXYSeriesEditorDialog(list, &current, run.m + 1, 1, 0, "Time", h.yTitle, 1);
    // The order matters: marked series are deleted first, then ensureSeries replaces a current
    // series that went with them, and only then is the list drawn.
    xyDeleteMarkedTimeSeries(list);
    ensureSeries(run, half, s);
    mtiDrawArealSeries(list, h.canvas);
}

// Only halves showing a series have something to paint; a constant half and a mixed one are
// skipped.
void redraw(Run& run) {
    if (!run.inUse) return;
    for (int half = 0; half < 2; ++half) {
        const Half& h = kHalves[half];
        if (isMixed(h.radio)) continue;
        const int s = run.species(half);
        if (!run.constantFlags[half][static_cast<std::size_t>(s)])
            mtiDrawArealSeries(run.lists[half][static_cast<std::size_t>(s)], h.canvas);
    }
}

// One half's write-back: a constant species' value, or the series point
// of each period, into every selected cell's element.
void writeHalf(Run& run, int half) {
    if (!run.usable(half)) return;
    const std::size_t n = static_cast<std::size_t>(run.n);
    for (std::size_t s = 0; s < n; ++s) {
        // The row takes over the constant before ensureSeries may build a series from it, so a
        // replacement series for a constant species holds the value being written.
        if (run.constantFlags[half][s])
            for (int p = 0; p < run.m; ++p) run.rows[half][s][static_cast<std::size_t>(p)] = run.constants[half][s];
        // A series the editor emptied is replaced before it is read.
        ensureSeries(run, half, static_cast<int>(s));
    }
    int p = 0;
    // The period list and the index p advance together, so p is also the position in each series.
    // The loop stops at whichever ends first, the list or run.m.
    for (StressPeriod* period = mfStressPeriods; period && p < run.m; period = period->next, ++p) {
        for (GridCell* cell : run.cells) {
            (half == 0 ? mtSourceSink->frch : mtSourceSink->fevt) = 1;
            for (std::size_t s = 0; s < n; ++s) {
                // The constant flag takes precedence over the series. A variable species whose
                // series has no point for this period skips the write, so the cell keeps its old
                // value.
                const TimeSeries* series = run.lists[half][s] ? run.lists[half][s]->current : nullptr;
                double v = 0.0;
                if (run.constantFlags[half][s])
                    v = run.constants[half][s];
                else if (series && p < series->count)
                    v = series->y[p];
                else
                    continue;
                double* e = element(period, half, static_cast<int>(s), cell);
                // A cell without an element in this period is passed over, and a value that is not
                // finite leaves the stored number untouched.
                if (e && usableValue(v)) *e = clampConcentration(v);
            }
        }
        // The first period has no predecessor to compare with, so its incrch and incevt are not
        // changed here.
        if (p < 1) continue;
        for (std::size_t s = 0; s < n; ++s) {
            const TimeSeries* series = run.lists[half][s] ? run.lists[half][s]->current : nullptr;
            // Setting the period's flag to 0 marks its array as one to be read instead of reused
            // from the period before. With series values 2, 2, 5 only the third period is set; the
            // second keeps the flag it had.
            if (series && p < series->count && series->y[p - 1] != series->y[p])
                (half == 0 ? period->incrch : period->incevt) = 0;
        }
    }
}

}  // namespace

// Returns false only when memory ran out, after reporting it. No selection is a success with an
// empty vector, so callers must test for that themselves.
bool mtiGetSelectedCells(std::vector<GridCell*>* cells, const char* caller) {
    GridCell** selected = nullptr;
    GridNode** nodes = nullptr;
    const int count = seGetSelectedGridCells(&selected, &nodes);
    bool ok = true;
    try {
        cells->clear();
        for (int n = 0; selected && n < count; ++n)
            if (selected[n]) cells->push_back(selected[n]);
    } catch (const std::bad_alloc&) {
        cells->clear();
        gnOutOfMemory(caller);
        ok = false;
    }
    // Both arrays are released here on the normal path and after a failed copy, because the
    // exception is caught above. The cells themselves are not freed.
    std::free(selected);
    std::free(nodes);
    return ok;
}

// Gives each species 1 if all points of its current series are equal and 0 otherwise: 3, 3, 3
// gives 1 and 3, 0, 3 gives 0. A missing or empty series also gives 0. An empty result means
// memory ran out. If lists is given, it must have mtSpeciesArrayCount() entries.
std::vector<int> mtiDetermineSpeciesArealOption(int recharge, TimeSeriesList* const* lists) {
    (void)recharge;
    std::vector<int> flags;
    const int n = mtSpeciesArrayCount();
    try {
        flags.assign(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtiDetermineSpeciesArealOption");
        return {};
    }
    for (int s = 0; s < n; ++s) {
        const TimeSeries* series = lists && lists[s] ? lists[s]->current : nullptr;
        if (!series || series->count < 1) continue;
        int flat = 1;
        for (int k = 1; k < series->count; ++k)
            if (series->y[k] != series->y[0]) flat = 0;
        flags[static_cast<std::size_t>(s)] = flat;
    }
    return flags;
}

void mtiDrawArealSeries(TimeSeriesList* list, int canvas) {
    if (!list || !list->current) return;
    drSelectCanvas(kArealCellDialog, canvas);
    // The plot range is computed from the series before drawing, so a series just edited is scaled
    // to its present values.
    xyComputeTimeSeriesPlotRange(list->current, 1);
    xyDrawTimeSeries(list->current, 1);
}

// Builds one list with one series per species and half from the first cell's values, then enables
// the controls for species 0. Returns 1 on success, also when there is nothing to edit, and 0 on
// failure with no lists left behind. The list arrays need mtSpeciesArrayCount() slots, all null on
// entry, since the cleanup frees every slot that isn't.
int mtiSetUpCellSourceSinkDialog(TimeSeriesList** rechargeLists, TimeSeriesList** etLists, GridCell** cells,
                                 int count, double* rechargeConstants, double* etConstants) {
    (void)rechargeConstants;
    (void)etConstants;
    if (!packageInUse() || count < 1) {
        tkDisableControls(kArealCellDialog, 3, 27);
        return 1;
    }
    std::vector<double> times;
    if (!mfiCellBCPeriodTimes(&times, "mtiSetUpCellSourceSinkDialog")) return 0;
    // The times hold one entry more than there are periods: four times mean m = 3.
    const int m = static_cast<int>(times.size()) - 1;
    const int n = mtSpeciesArrayCount();
    TimeSeriesList** halves[2] = {rechargeLists, etLists};
    const GridCell* first = cells[0];
    for (int half = 0; half < 2; ++half)
        for (int s = 0; s < n; ++s) {
            std::vector<double> y;
            try {
                y.assign(times.size(), 0.0);
            } catch (const std::bad_alloc&) {
                y.clear();
            }
            TimeSeriesList* list = y.empty() ? nullptr : xyNewTimeSeriesList(2, m);
            halves[half][s] = list;
            if (list) {
                int p = 0;
                for (StressPeriod* period = mfStressPeriods; period && p < m; period = period->next, ++p)
                    y[static_cast<std::size_t>(p)] = valueAt(period, half, s, first);
                // The extra closing point repeats the first value, so with two periods of 4 and 7
                // the series is 4, 7, 4. It belongs to no period and is not written back.
                y[static_cast<std::size_t>(m)] = y[0];
            }
            if (!list || !addSeries(list, times, y, m + 1, kHalves[half].seriesName)) {
                // One failure undoes both halves. Each freed slot is set to null so that the
                // caller's destructor does not free the list again.
                for (int h = 0; h < 2; ++h)
                    for (int t = 0; t < n; ++t)
                        if (halves[h][t]) {
                            xyDeleteAllTimeSeries(halves[h][t]);
                            xyFreeTimeSeriesList(halves[h][t]);
                            halves[h][t] = nullptr;
                        }
                gnOutOfMemory("mtiSetUpCellSourceSinkDialog");
                return 0;
            }
        }
    std::vector<int> flags[2] = {mtiDetermineSpeciesArealOption(1, rechargeLists),
                                 mtiDetermineSpeciesArealOption(0, etLists)};
    for (int half = 0; half < 2; ++half) {
        const Half& h = kHalves[half];
        tkEnableControl(kArealCellDialog, h.label);
        tkEnableControl(kArealCellDialog, h.radio);
        const bool constant = !flags[half].empty() && flags[half][0] != 0;
        tkSetControlEnabled(kArealCellDialog, h.edit, constant);
        tkSetControlEnabled(kArealCellDialog, h.canvas, !constant);
    }
    return 1;
}

void mtiSetUpArealBCDialog() {
    Run run;
    const int mobile = mtCountMobileSpecies();
    // Without mobile species one slot is still kept, so that slot 0 can be read and bound; the
    // controls are greyed further down.
    run.n = mobile < 1 ? 1 : mobile;
    std::vector<GridCell*> cells;
    if (!mtiGetSelectedCells(&cells, "mtiSetUpArealBCDialog")) return;
    if (cells.empty()) {
        tkBeep();
        gnMessage(mkWarning, kNoCellWarning);
        return;
    }
    run.cells.swap(cells);
    const int count = static_cast<int>(run.cells.size());
    run.m = mfCountSP();
    // This flag guards every later use of mtSourceSink and of the series, so both the package and
    // at least one stress period are required.
    run.inUse = packageInUse() && run.m > 0;
    if (!mfiCellBCPeriodTimes(&run.times, "mtiSetUpArealBCDialog")) return;
    try {
        for (int half = 0; half < 2; ++half) {
            run.constants[half].assign(static_cast<std::size_t>(run.n), 0.0);
            run.constantFlags[half].assign(static_cast<std::size_t>(run.n), 1);
            run.lists[half].assign(static_cast<std::size_t>(run.n), nullptr);
            run.rows[half].clear();
            for (int s = 0; s < run.n; ++s) {
                // The starting constant is the first selected cell's value in the first stress
                // period, even when later periods differ.
                const double c = run.m > 0 ? valueAt(mfStressPeriods, half, s, run.cells[0]) : 0.0;
                run.constants[half][static_cast<std::size_t>(s)] = c;
                run.rows[half].emplace_back(static_cast<std::size_t>(run.m) + 1, c);
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtiSetUpArealBCDialog");
        return;
    }

    tkFindWindow(kArealCellDialog, 1, 1);
    if (mobile >= 1) tkEnableControls(kArealCellDialog, 3, 27);
    int savedWindow = 0, savedControl = -1;
    // Drawing the series selects other canvases, so the current one is remembered and selected
    // again on closing.
    drGetCurrentCanvas(&savedWindow, &savedControl);
    for (int half = 0; half < 2; ++half) {
        mtUpdateSpeciesNames(kArealCellDialog, kHalves[half].list, false);
        run.shown[half] = 0;
        tkBindSelection(kArealCellDialog, kHalves[half].list, &run.shown[half]);
    }
    // Every exit after the window was opened has to go through this, or the previous canvas would
    // stay unselected and the window open.
    const auto close = [&] {
        drSelectCanvas(savedWindow, savedControl);
        tkCloseWindow(kArealCellDialog);
    };
    // A count of 0 makes the setup function grey the controls and return before it creates any
    // list.
    if (!run.inUse) {
        // Nothing to edit: the package that would read these arrays is off.
        mtiSetUpCellSourceSinkDialog(run.lists[0].data(), run.lists[1].data(), run.cells.data(), 0, nullptr, nullptr);
    } else if (!mtiSetUpCellSourceSinkDialog(run.lists[0].data(), run.lists[1].data(), run.cells.data(), count,
                                             run.constants[0].data(), run.constants[1].data())) {
        close();
        return;
    }
    if (run.inUse) {
        for (int half = 0; half < 2; ++half) {
            std::vector<int> flags = mtiDetermineSpeciesArealOption(half == 0, run.lists[half].data());
            if (flags.empty()) {
                close();
                return;
            }
            run.constantFlags[half].swap(flags);
            const TimeSeries* first = run.lists[half][0] ? run.lists[half][0]->current : nullptr;
            bool varies = false;
            // Stops before the closing point, which only repeats the first value, so just the real
            // periods decide whether the series varies.
            for (int k = 1; first && k < run.m && k < first->count; ++k)
                if (first->y[k] != first->y[0]) varies = true;
            run.radio[half] = varies || !run.constantFlags[half][0] ? 1 : 0;
        }
        for (int half = 0; half < 2; ++half) {
            const Half& h = kHalves[half];
            // With a single period nothing can vary over time, so Variable is not offered.
            tkSetControlEnabled(kArealCellDialog, h.variableButton, run.m > 1);
            if (run.radio[half] == 0) {
                tkSetControlEnabled(kArealCellDialog, h.edit, count == 1);
                tkDisableControl(kArealCellDialog, h.canvas);
            } else {
                tkDisableControl(kArealCellDialog, h.edit);
                tkSetControlEnabled(kArealCellDialog, h.canvas, count == 1);
            }
            tkBindSelection(kArealCellDialog, h.radio, &run.radio[half]);
            tkBindReal(kArealCellDialog, h.edit, &run.constants[half][0], 4);
            tkSetRealLimits(kArealCellDialog, h.edit, 0.0, kMaxConcentration);
            // Several cells may hold different values, so the group starts mixed and the edit and
            // canvas stay greyed. Until a button is chosen, usable refuses the half and OK writes
            // nothing for it.
            tkSetMixedState(kArealCellDialog, h.radio, count > 1 ? 1 : 0);
            if (count > 1) tkDisableControl(kArealCellDialog, h.canvas);
        }
    }
    // This has to follow the setup above, which enables controls of its own and would otherwise
    // bring some of them back.
    if (mobile < 1) tkDisableControls(kArealCellDialog, 3, 27);

    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kArealCellDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) {
            redraw(run);
            continue;
        }
        // Apart from the bound values, edits live in the run object until OK, so leaving here
        // writes nothing to the stress periods.
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kArealCellDialog);
            break;
        }
        if (code == EV_ENTER) {
            if (run.inUse) {
                writeHalf(run, 0);
                writeHalf(run, 1);
                // The package now holds values the user accepted, so it no longer counts as a
                // default one.
                mtSourceSink->isDefault = 0;
            }
            break;
        }
        // The two halves have different control ids, so an event matches at most one branch of one
        // half.
        for (int half = 0; half < 2; ++half) {
            const Half& h = kHalves[half];
            if (code == h.constantButton) onConstant(run, half);
            else if (code == h.variableButton) onVariable(run, half);
            else if (code == h.list) onSpecies(run, half);
            else if (code == h.canvas) onPlot(run, half);
        }
    }
    close();
}
