// The areal source/sink dialogs. Both read the first selected cell only and
// write the same values to every selected cell on OK; with several cells a
// quantity is written only when the user took it (ticked its box, or typed
// into its mixed field), so differing cells are never levelled by accident.
#include "ui/models/modflow/dialogs/cell_source_sink_dialogs.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/cell_bc_dialog.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "ui/models/modflow/dialogs/steady_point_dialog.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/series/editor/xy_editor.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kCellSourceSinkDialog = 133;
constexpr int kSteadyDialog = 134;
constexpr int kEditorDialog = 57;
constexpr int kRechargeCaption = 21, kEtCaption = 22;
constexpr const char* kNoCellWarning = "Must first select a cell(s) to assign a source or sink condition";

// One row drives both dialogs for one quantity: where its values lie in a period, which package it
// needs, and its controls in dialogs 133 and 134. The `et` and `layer` flags choose the branches
// for package and value kind, so the code handles the six quantities in plain loops.
struct Quantity {
    int arealCode;               // the period's areal array
    // Names the period's byte for this array; mfiApplyCellSourceSinkSeries clears it through this
    // pointer when a value changes from one period to the next.
    BYTE StressPeriod::*usePrevious;
    bool et;                     // of the ET package, else of recharge
    bool layer;
    int check, button, canvas;   // dialog 133
    int label, field;            // dialog 134
    const char* title;
    const char* valueLabel;
    const char* seriesName;
};
// The rows must stand in the order of the kSS enum, because kQ, the lists and the apply flags all
// share the index q. The areal code is a separate number: kSSRechargeFlux is row 0 but reads array
// 4, while kSSEtElevation is row 2 and reads array 0.
constexpr Quantity kQ[kSSQuantities] = {
    {4, &StressPeriod::inrech, false, false, 23, 9, 10, 9, 10, "Recharge Flux", "Recharge", "recharge"},
    {5, &StressPeriod::inirch, false, true, 24, 11, 12, 11, 12, "Recharge Layer", "Recharge Layer",
     "recharge layer indicator"},
    {0, &StressPeriod::insurf, true, false, 25, 13, 14, 13, 14, "Evapotranspiration Elevation", "ET elevation",
     "ET surface"},
    {1, &StressPeriod::inexdp, true, false, 26, 15, 16, 15, 16, "Evapotranspiration Extinction Depth",
     "ET extinction depth", "ET extinction depth"},
    {2, &StressPeriod::inevtr, true, false, 27, 17, 18, 17, 18, "Maximum Evapotranspiration", "ET max rate",
     "ET max rate"},
    {3, &StressPeriod::inievt, true, true, 28, 19, 20, 19, 20, "Evapotranspiration Layer", "ET Layer",
     "ET layer indicator"},
};

bool rechargeOn() {
    // The slot is checked against 0 .. 24 before it indexes iunit. A true result also proves that
    // mfRecharge is not null, which later tests of nrchop depend on.
    return mfRecharge && mfBasic && mfIunitSlots.rch1 >= 0 && mfIunitSlots.rch1 < 25 &&
           mfBasic->iunit[mfIunitSlots.rch1] != 0;
}
bool etOn() {
    return mfET && mfBasic && mfIunitSlots.evt1 >= 0 && mfIunitSlots.evt1 < 25 && mfBasic->iunit[mfIunitSlots.evt1] != 0;
}

// The cell's element of a period's areal array, or null when the period
// has no matrix there.
double* element(StressPeriod* period, int code, const GridCell* cell) {
    ArrayControl* a = mfiGetArealArray(period, code);
    if (!a || !a->values) return nullptr;
    DoubleMatrix2D& m = a->values;
    // Cell indices count from 1 and the matrix from 0, with j choosing the row and i the column:
    // the cell i = 3, j = 5 is m[4][2]. Both are then held against the real bounds, so a matrix
    // smaller than the grid gives null.
    const int row = cell->j - 1, column = cell->i - 1;
    if (row < m.lo() || row > m.hi()) return nullptr;
    DoubleVector& r = m[row];
    if (!r || column < r.lo() || column > r.hi()) return nullptr;
    return &r[column];
}

int gridLayers() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return nk;
}

TimeSeries* addSeries(TimeSeriesList* list, const std::vector<double>& x, const std::vector<double>& y,
                      const char* name) {
    // The point count comes from x alone, so y must be at least as long. The series takes its id
    // and decimal places from the program-wide settings.
    TimeSeries* s = xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), name, 0, 0.0, 1.0, 0.0, 0,
                                    0.0, 1.0, 0.0, 0, 0.0, xyNextSeriesId, xyXDecimalPlaces, xyYDecimalPlaces);
    // The newest series becomes the current one, which is the one drawn, checked and written to
    // the cells.
    if (s) list->current = s;
    return s;
}

// The series an emptied list gets: 0 in every period, but layer 1 for the
// two layer quantities, since a layer 0 is no layer the flow model can use.
TimeSeries* addReplacementSeries(TimeSeriesList* list, int q, const std::vector<double>& times) {
    std::vector<double> y(times.size(), 0.0);
    // `times` has one entry more than there are periods, so the last point belongs to no period
    // and stays 0. Three periods give the layer values 1, 1, 1, 0.
    if (kQ[q].layer)
        for (std::size_t k = 0; k + 1 < y.size(); ++k) y[k] = 1.0;
    return addSeries(list, times, y, kQ[q].seriesName);
}

// ---- The run of dialog 133 ------------------------------------------------------------------

struct Run {
    // An entry stays null for a quantity not in use, and the button handler, drawing, applying and
    // freeing all skip a null entry.
    TimeSeriesList* lists[kSSQuantities] = {};
    // Bound to the check boxes only when several cells are selected. All start at 0, so nothing is
    // written to a group of cells until the user ticks a box.
    std::int8_t apply[kSSQuantities] = {};
    std::vector<double> times;
    int nk = 0;
};
// The handlers of dialog 133 reach their data through this pointer, so it must be set before the
// dialog runs. It points at a local of mfCellSourceSinkDialog and is put back before that local
// ends.
Run* gRun = nullptr;

// Opens the series editor for one quantity and repeats it until the chosen series is acceptable.
// On leaving, the list has a current series again unless memory ran out, so the plot and the later
// write have something to use.
void onQuantity(int q) {
    TimeSeriesList* list = gRun->lists[q];
    if (!list) return;
    const int periods = static_cast<int>(gRun->times.size()) - 1;
    for (;;) {
        tkSetWindowTitle(kEditorDialog, kQ[q].title, 7);
        TimeSeries* current = list->current;
        xyXYSeriesEditorDialog(list, &current, periods + 1, 1, 0, "Time", kQ[q].valueLabel, 1);
        xyDeleteMarkedTimeSeries(list);
        // The editor may have marked the current series for deletion, which would leave
        // list->current pointing at freed memory. The search compares addresses only and never
        // reads through that pointer.
        bool listed = false;
        for (TimeSeries* s = list->head; s; s = s->next)
            if (s == list->current) listed = true;
        if (!listed) list->current = nullptr;
        // Only a layer series needs the range check below; other quantities, and a list left
        // without a choice, leave the loop at once.
        if (!list->current || !kQ[q].layer) break;
        if (mfiFirstInvalidLayerPoint(list->current, periods, gRun->nk) < 0) break;
        tkBeep();
        char text[160];
        std::snprintf(text, sizeof text, "%s  %s %d.", "The specified XY series has invalid values.",
                      "Layer values must be between 1 and", gRun->nk);
        gnMessage(mkStop, text);
    }
    // Covers both an emptied list and one whose current series was deleted while others remain.
    if (!list->current && !addReplacementSeries(list, q, gRun->times)) gnOutOfMemory("mfCellSourceSinkDialog");
    mfiDrawCellSourceSinkSeries(list, kQ[q].canvas);
}

// Takes over the state of one check box and opens or closes that quantity's button and plot with
// it. The flag is what mfiApplyCellSourceSinkSeries later tests for several cells.
void onCheck(int q) {
    std::int8_t flag = gRun->apply[q];
    tkGetCheck(kCellSourceSinkDialog, kQ[q].check, &flag);
    gRun->apply[q] = flag;
    tkSetControlEnabled(kCellSourceSinkDialog, kQ[q].button, flag != 0);
    tkSetControlEnabled(kCellSourceSinkDialog, kQ[q].canvas, flag != 0);
    // Drawn after the canvas is enabled, and only for a ticked quantity.
    if (flag) mfiDrawCellSourceSinkSeries(gRun->lists[q], kQ[q].canvas);
}

void redrawAll() {
    for (int q = 0; q < kSSQuantities; ++q) mfiDrawCellSourceSinkSeries(gRun->lists[q], kQ[q].canvas);
}

}  // namespace

bool mfiSourceSinkQuantityUsed(int quantity) {
    if (quantity < 0 || quantity >= kSSQuantities) return false;
    // etOn() comes first because it also proves mfET is not null before nevtop is read.
    if (kQ[quantity].et) return etOn() && (!kQ[quantity].layer || mfET->nevtop == 2);
    return rechargeOn() && (!kQ[quantity].layer || mfRecharge->nrchop == 2);
}

int mfiFirstInvalidLayerPoint(const TimeSeries* series, int periods, int nk) {
    if (!series) return -1;
    // Stops at the shorter of the two lengths, so the end point after the last period is not
    // judged. With nk = 3 the values 1, 0, 4 return 1, the index of the first bad point. The
    // negated test also catches a NaN.
    for (int k = 0; k < periods && k < series->count; ++k)
        if (!(series->y[k] >= 1.0 && series->y[k] <= nk)) return k;
    return -1;
}

void mfiDrawCellSourceSinkSeries(TimeSeriesList* list, int canvas) {
    if (!list || !list->current) return;
    // This changes the program's current canvas and does not put it back; mfCellSourceSinkDialog
    // saves and restores it around the whole run.
    drSelectCanvas(kCellSourceSinkDialog, canvas);
    xyComputeTimeSeriesPlotRange(list->current, 1);
    xyDrawTimeSeries(list->current, 1);
}

void mfiFreeCellSourceSinkLists(TimeSeriesList* lists[kSSQuantities]) {
    for (int q = 0; q < kSSQuantities; ++q) {
        if (!lists[q]) continue;
        // The series go before the list that holds them, and the entry is then set to null so that
        // a later call finds nothing to free.
        xyDeleteAllTimeSeries(lists[q]);
        xyFreeTimeSeriesList(lists[q]);
        lists[q] = nullptr;
    }
}

bool mfiSetUpCellSourceSinkDialog(TimeSeriesList* lists[kSSQuantities], GridCell** cells, int count) {
    std::vector<double> times;
    if (!mfiCellBCPeriodTimes(&times, "mfiSetUpCellSourceSinkDialog")) return false;
    // Needs at least one cell. Its values stand for the whole selection in the dialog, even where
    // the other cells differ.
    const GridCell* first = cells[0];
    for (int q = 0; q < kSSQuantities; ++q) {
        lists[q] = nullptr;
        const bool used = mfiSourceSinkQuantityUsed(q);
        tkSetControlEnabled(kCellSourceSinkDialog, kQ[q].check, used);
        tkSetControlEnabled(kCellSourceSinkDialog, kQ[q].button, used);
        tkSetControlEnabled(kCellSourceSinkDialog, kQ[q].canvas, used);
        if (!used) continue;
        std::vector<double> values, y(times.size(), 0.0);
        mfGetSourceSinkCellValues(&values, kQ[q].arealCode, first->j - 1, first->i - 1);
        // Fills one value per period and leaves the end point at 0. Periods for which no value
        // came back also stay 0.
        for (std::size_t k = 0; k + 1 < y.size() && k < values.size(); ++k) y[k] = values[k];
        lists[q] = xyNewTimeSeriesList(2, static_cast<int>(times.size()));
        if (!lists[q] || !addSeries(lists[q], times, y, kQ[q].seriesName)) {
            if (lists[q]) xyFreeTimeSeriesList(lists[q]);
            mfiFreeCellSourceSinkLists(lists);
            gnOutOfMemory("mfiSetUpCellSourceSinkDialog");
            return false;
        }
    }
    tkSetControlEnabled(kCellSourceSinkDialog, kRechargeCaption, rechargeOn());
    tkSetControlEnabled(kCellSourceSinkDialog, kEtCaption, etOn());
    // Runs after the loop above because it overrides the states set there. One cell needs no
    // boxes, so they are hidden and every quantity in use is written; with several cells the
    // button and plot stay disabled until the box is ticked.
    for (int q = 0; q < kSSQuantities; ++q) {
        if (count == 1) {
            tkHideControl(kCellSourceSinkDialog, kQ[q].check);
        } else {
            tkShowControl(kCellSourceSinkDialog, kQ[q].check);
            tkDisableControl(kCellSourceSinkDialog, kQ[q].button);
            tkDisableControl(kCellSourceSinkDialog, kQ[q].canvas);
        }
    }
    return true;
}

void mfiApplyCellSourceSinkSeries(TimeSeriesList* const lists[kSSQuantities], const std::int8_t apply[kSSQuantities],
                                  GridCell** cells, int count) {
    // k walks along with the linked list of periods, so point k of a series belongs to period k,
    // counted from 0.
    int k = 0;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++k)
        for (int c = 0; c < count; ++c)
            for (int q = 0; q < kSSQuantities; ++q) {
                if (!lists[q] || !lists[q]->current || (count > 1 && !apply[q])) continue;
                const TimeSeries* s = lists[q]->current;
                // An edited series may have fewer points than there are periods; the periods
                // beyond its end keep their values.
                if (k >= s->count) continue;
                if (double* e = element(p, kQ[q].arealCode, cells[c])) *e = s->y[k];
                // A period that reuses the previous array would hide a new value, so its byte is
                // cleared wherever the series steps. For 2, 2, 5 only the third period is touched;
                // the first has nothing before it to compare with.
                if (k >= 1 && s->y[k - 1] != s->y[k]) p->*kQ[q].usePrevious = 0;
            }
}

void mfCellSourceSinkDialog() {
    std::vector<GridCell*> cells;
    if (!mfiGetSelectedFlowCells(&cells, "mfCellSourceSinkDialog", kNoCellWarning)) return;
    // Series over time need more than one period; a single period is edited through
    // mfSteadyCellSourceSinkDialog.
    if (mfGetNumSP() == 1) {
        tkBeep();
        gnMessage(mkWarning,
                  "Only ONE stress period has been defined. Set up stress periods for a transient simulation in the "
                  "BASIC package");
        return;
    }
    Run run;
    run.nk = gridLayers();
    if (!mfiCellBCPeriodTimes(&run.times, "mfCellSourceSinkDialog")) return;
    const int count = static_cast<int>(cells.size());
    // The window must exist before the set-up, which enables, hides and disables its controls.
    tkFindWindow(kCellSourceSinkDialog, 1, 1);
    if (!mfiSetUpCellSourceSinkDialog(run.lists, cells.data(), count)) {
        tkCloseWindow(kCellSourceSinkDialog);
        return;
    }
    if (count > 1)
        for (int q = 0; q < kSSQuantities; ++q) tkBindCheck(kCellSourceSinkDialog, kQ[q].check, &run.apply[q]);
    // The previous pointer is kept and put back at the end, so a run started inside another would
    // not leave the outer one without its data.
    Run* const outer = gRun;
    gRun = &run;
    int canvasWindow = 0, canvasControl = -1;
    // Drawing the plots selects other canvases, so the one current before the dialog is noted here
    // and selected again afterwards.
    drGetCurrentCanvas(&canvasWindow, &canvasControl);
    // The handler captures nothing and works through gRun. A control event carries the control's
    // number, so it is matched against the button and box numbers of the table.
    const bool ok = tkRunDialog(kCellSourceSinkDialog, [](int code) {
        if (code == EV_DIALOG_REDRAW) return redrawAll();
        for (int q = 0; q < kSSQuantities; ++q) {
            if (code == kQ[q].button) return onQuantity(q);
            if (code == kQ[q].check) return onCheck(q);
        }
    });
    if (ok) {
        // The cells are written before the lists are freed. Without OK the lists are simply
        // dropped and the periods stay as they were.
        mfiApplyCellSourceSinkSeries(run.lists, run.apply, cells.data(), count);
        if (mfRecharge) mfRecharge->isDefault = 0;
        if (mfET) mfET->isDefault = 0;
    }
    mfiFreeCellSourceSinkLists(run.lists);
    gRun = outer;
    drSelectCanvas(canvasWindow, canvasControl);
    tkCloseWindow(kCellSourceSinkDialog);
}

// ---- The one-period dialog ------------------------------------------------------------------

namespace {

// Exponent form for values too large or too small to show with the print
// code's decimals.
int steadyDigits(int arealCode, double value) {
    // A negative count asks for exponent form. With d = 4 the lower limit is 0.1^3 = 0.001, so
    // 0.0005 gives -4 and 0.05 gives 4. Zero keeps the plain form because it fails the 1e-30 test.
    const ArrayControl* a = mfiGetArealArray(mfStressPeriods, arealCode);
    const int d = mfGetPrintCodeDigits(a ? a->iprn : 0);
    const double v = std::fabs(value);
    return v > 1000000.0 || (v > 1e-30 && v < std::pow(0.1, d - 1)) ? -d : d;
}

double firstValue(int q, const GridCell* cell) {
    const double* e = element(mfStressPeriods, kQ[q].arealCode, cell);
    return e ? *e : 0.0;
}

}  // namespace

void mfiSetUpSteadyCellSourceSinkDialog(double* rechargeFlux, std::int32_t* rechargeLayer, double* etElevation,
                                        double* extinctionDepth, double* maxEtRate, std::int32_t* etLayer,
                                        GridCell** cells, int count) {
    // The two arrays sort the six separate pointers by quantity, with null where the quantity is
    // of the other kind. kQ[q].layer must agree with them, as it decides which one is written
    // through.
    double* reals[kSSQuantities] = {rechargeFlux, nullptr, etElevation, extinctionDepth, maxEtRate, nullptr};
    std::int32_t* layers[kSSQuantities] = {nullptr, rechargeLayer, nullptr, nullptr, nullptr, etLayer};
    tkSetControlEnabled(kSteadyDialog, kRechargeCaption, rechargeOn());
    tkSetControlEnabled(kSteadyDialog, kEtCaption, etOn());
    for (int q = 0; q < kSSQuantities; ++q) {
        const bool used = mfiSourceSinkQuantityUsed(q);
        if (kQ[q].layer) {
            *layers[q] = used ? mfTruncateToInt(firstValue(q, cells[0])) : 1;
            tkBindLong(kSteadyDialog, kQ[q].field, layers[q]);
        } else {
            *reals[q] = used ? firstValue(q, cells[0]) : 0.0;
            // The digits are worked out from the value just stored, so the assignment above has to
            // come first.
            tkBindReal(kSteadyDialog, kQ[q].field, reals[q], steadyDigits(kQ[q].arealCode, *reals[q]));
        }
        tkSetControlEnabled(kSteadyDialog, kQ[q].label, used);
        tkSetControlEnabled(kSteadyDialog, kQ[q].field, used);
        // With several cells each field starts as mixed, although it is bound to the first cell's
        // value; a field still mixed at OK is not written.
        tkSetMixedState(kSteadyDialog, kQ[q].field, count > 1 ? 1 : 0);
    }
}

void mfSteadyCellSourceSinkDialog() {
    std::vector<GridCell*> cells;
    if (!mfiGetSelectedFlowCells(&cells, "mfSteadyCellSourceSinkDialog", kNoCellWarning)) return;
    const int count = static_cast<int>(cells.size());
    // Both arrays are indexed by quantity: slots 1 and 5 are used in `layers`, the other four in
    // `reals`. They stay bound to the fields until the window closes.
    double reals[kSSQuantities] = {};
    std::int32_t layers[kSSQuantities] = {};
    tkFindWindow(kSteadyDialog, 1, 1);
    mfiSetUpSteadyCellSourceSinkDialog(&reals[0], &layers[1], &reals[2], &reals[3], &reals[4], &layers[5],
                                       cells.data(), count);
    if (tkRunDialog(kSteadyDialog, [](int) {})) {
        bool mixed[kSSQuantities] = {};
        for (int q = 0; q < kSSQuantities; ++q) {
            int mark = 0;
            // The marks belong to the fields, so they are collected while the window is still
            // open.
            tkIsMixedState(kSteadyDialog, kQ[q].field, &mark);
            mixed[q] = mark != 0;
        }
        for (GridCell* c : cells)
            for (int q = 0; q < kSSQuantities; ++q) {
                if (mixed[q] || !mfiSourceSinkQuantityUsed(q)) continue;
                if (double* e = element(mfStressPeriods, kQ[q].arealCode, c))
                    *e = kQ[q].layer ? static_cast<double>(layers[q]) : reals[q];
            }
        if (mfRecharge) mfRecharge->isDefault = 0;
        if (mfET) mfET->isDefault = 0;
    }
    // The dialog goes before the values its fields are bound to.
    tkCloseWindow(kSteadyDialog);
}
