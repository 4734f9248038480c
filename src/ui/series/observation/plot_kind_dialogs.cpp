// The options of each kind of observation plot: the data set, step and
// measurement type compared (computed vs. observed, residuals, the error
// summary), the simulations and statistics of the error plots, the data
// sets and target of a time series, the data sets and steps of a profile.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/series/observation/observation_upkeep.h"
#include "foundation/display_style.h"
#include "foundation/messages.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "ui/series/observation/observation_dialogs.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/observation/plot_export.h"
#include "ui/series/observation/plot_options_dialog.h"

namespace {

using Rows = std::vector<std::array<char, 255>>;

// Appends one row of fixed width, with the text cut at 254 characters plus the terminator. Adding
// a row may move the whole block in memory, so a pointer to a row must not be kept across calls.
void addRow(Rows& rows, const std::string& text) {
    rows.emplace_back();
    std::snprintf(rows.back().data(), 255, "%s", text.c_str());
}

// The rows lie back to back in the vector, so its storage can be handed over as a plain array of
// 255-character strings. An empty Rows passes a count of zero.
void fill(int n, int id, const Rows& rows) {
    tkFillListBox(n, id, static_cast<int>(rows.size()), reinterpret_cast<const char(*)[255]>(rows.data()));
}

// The guard shared by the option dialogs: a null plot, a plot without a coverage and a coverage
// without settings all give a beep and null. The callers then return false before they open a
// window.
ObservationSettings* settingsOf(ObservationPlot* plot) {
    ObservationSettings* s = plot && plot->coverage ? plot->coverage->observationSettings : nullptr;
    if (!s) tkBeep();
    return s;
}

// A snapshot of the pointers in list order, empty when the object has no list. A position in it is
// also the index into dataSetShown and dataSetTimeStep, so whoever reorders the list has to
// reorder the snapshot and those arrays as well.
std::vector<DataSet*> dataSetsOf(const ObservationSettings* s) {
    std::vector<DataSet*> out;
    DataSetList* list = obObjectDataSets(s->objectKind);
    for (DataSet* d = list ? list->first : nullptr; d; d = d->next) out.push_back(d);
    return out;
}

// Counts by walking the chain of time steps; a null data set has 0.
int stepsOf(const DataSet* d) {
    int n = 0;
    for (const DataSetTimeStep* t = d ? d->timeSteps : nullptr; t; t = t->next) ++n;
    return n;
}

// The row starts out as the fallback, which is therefore the result when tkGetSelection writes
// nothing to it.
std::int32_t selectionOf(int n, int id, std::int32_t fallback) {
    std::int32_t row = fallback;
    tkGetSelection(n, id, &row);
    return row;
}

// ---- Computed vs. observed, residuals and the error summary ------------------------------------

constexpr int kComputed = 264;

// The state of dialog 264 while it runs. The base part holds the rows chosen and what
// obiFillComputedLists finds out about them; s, coverage and kind stay fixed for the run, and use
// follows control 5.
struct ComputedLists : ObComputedLists {
    ObservationSettings* s = nullptr;
    Coverage* coverage = nullptr;
    int kind = 0;
    std::int32_t use = 0;
};

// Refills the data set list 8, the step list 13 and the type list 11 from the choices in l. Run
// enableComputed afterwards, since it reads l.types and l.multiStep.
void fillComputed(ComputedLists& l) {
    obiFillComputedLists(obObjectDataSets(l.s->objectKind), l.coverage, kComputed, 8, 13, 11, l);
}

// List 8 is open when use is 1. The step controls 12 and 13 also need a data set of several steps,
// and stay closed for an error summary over all time steps. For example, use 1, multiStep true,
// kind opkErrorSummary and obAllTimeSteps set leave list 8 enabled and 12 and 13 disabled.
void enableComputed(const ComputedLists& l) {
    const bool selected = l.use == 1;
    tkSetControlEnabled(kComputed, 8, selected);
    bool steps = selected && l.multiStep && !(l.kind == opkErrorSummary && obAllTimeSteps);
    // A transient type is compared over every step.
    if (steps && !l.types.empty() && l.s->typeFlags[l.chosenType(0)]) steps = false;
    tkSetControlEnabled(kComputed, 12, steps);
    tkSetControlEnabled(kComputed, 13, steps);
}

// ---- Error vs. simulation and error vs. time step ----------------------------------------------

constexpr int kErrors = 265;

// Ties the two sample canvases of one statistic in dialog 265 to the styles they show. The
// pointers lead to the global styles themselves, so an edit through them needs no copying back.
struct StatisticSample {
    int lineCanvas, symbolCanvas;
    DisplayStyle* line;
    DisplayStyle* symbol;
};

// The one table behind both the drawing and the clicks, so a canvas edits the same style that it
// shows. A new statistic needs a row here and a flag in bindStatistics.
std::vector<StatisticSample> statisticSamples() {
    return {{19, 22, &obMeanErrorLine, &obMeanErrorSymbol},
            {20, 23, &obMeanAbsoluteErrorLine, &obMeanAbsoluteErrorSymbol},
            {21, 24, &obRootMeanSquaredErrorLine, &obRootMeanSquaredErrorSymbol}};
}

void drawStatisticSamples() {
    // The current canvas is noted first and selected again at the end, so that drawing the samples
    // does not redirect the caller's later drawing. If window is still -1 after the query, there
    // is nothing to go back to.
    int window = -1, control = -1;
    drGetCurrentCanvas(&window, &control);
    for (const StatisticSample& s : statisticSamples()) {
        apDrawLineSample(kErrors, s.lineCanvas, s.line);
        apDrawSymbolSample(kErrors, s.symbolCanvas, s.symbol);
    }
    drFlush();
    if (window >= 0) drSelectCanvas(window, control);
}

// A click on a statistic's sample: its style edited at once (kept also
// when the dialog is cancelled).
bool editStatisticSample(int code) {
    for (const StatisticSample& s : statisticSamples()) {
        if (code == s.lineCanvas) {
            int sx = 0, sy = 0, cx = 0, cy = 0;
            tkGetCursorPosition(kErrors, code, &sx, &sy, &cx, &cy);
            apLineAttributesDialog(sx, sy, s.line);
        } else if (code == s.symbolCanvas) {
            apSymbolPickerDialog(s.symbol, backgroundColor);
        } else {
            // A row that owns neither canvas passes the code on to the next row, so the redraw
            // below is reached just after a match. A code that matches no row returns false with
            // nothing drawn.
            continue;
        }
        drawStatisticSamples();
        return true;
    }
    return false;
}

void fillTypes(int n, int id, const ObservationSettings* s) {
    Rows rows;
    for (int t = 0; t < s->typeCount; ++t) addRow(rows, s->typeNames[t]);
    fill(n, id, rows);
    // A stored type outside the list is clamped for the display: with 3 types, 5 selects row 2 and
    // -1 selects row 0. The setting itself is not changed here. The check for rows matters because
    // clamp needs an upper bound that is not below 0.
    if (!rows.empty()) tkSetSelection(n, id, std::clamp<std::int32_t>(s->activeType, 0, s->typeCount - 1));
}

// The plot's four statistic flags bound to checks 13 to 16.
void bindStatistics(ObservationPlot* plot) {
    // The checks are tied to the plot's own fields, not to copies. That is why neither caller
    // copies them back after OK, and why both call tkRestoreBoundValues after Cancel.
    tkBindCheck(kErrors, 13, reinterpret_cast<std::int8_t*>(&plot->meanError));
    tkBindCheck(kErrors, 14, reinterpret_cast<std::int8_t*>(&plot->meanAbsoluteError));
    tkBindCheck(kErrors, 15, reinterpret_cast<std::int8_t*>(&plot->rootMeanSquaredError));
    tkBindCheck(kErrors, 16, reinterpret_cast<std::int8_t*>(&plot->errorLegend));
}

// Swaps the data sets at a and a + 1 in the object's list.
void swapWithNext(DataSetList* list, int a) {
    // link is the address of the pointer that leads to data set a: list->first for 0, otherwise
    // the next field of the one before, so the head needs no special case. For A, B, C and a = 1,
    // link is A's next field; B then points to what followed C, C points to B, and A points to C,
    // giving A, C, B.
    DataSet** link = &list->first;
    for (int q = 0; q < a && *link; ++q) link = &(*link)->next;
    DataSet* first = *link;
    DataSet* second = first ? first->next : nullptr;
    // With no data set at a, or none after it, the list is left as it was.
    if (!second) return;
    first->next = second->next;
    second->next = first;
    *link = second;
}

// Names with their shown flags, for the lists that toggle data sets.
void fillOnOff(int n, int id, const std::vector<DataSet*>& dataSets, const std::vector<BYTE>& shown, int selected) {
    // The names are copied into fixed-width rows because obiFillOnOffList takes them in that form.
    // shown must have at least as many entries as dataSets, since it is read by row number.
    std::vector<std::array<char, 255>> names(dataSets.size());
    for (std::size_t q = 0; q < dataSets.size(); ++q) std::snprintf(names[q].data(), 255, "%s", dataSets[q]->name.c_str());
    obiFillOnOffList(n, id, static_cast<int>(names.size()), reinterpret_cast<const char(*)[255]>(names.data()),
                     shown.data());
    // The selection is set again after each refill; -1 means that no row is selected.
    if (selected >= 0 && selected < static_cast<int>(dataSets.size())) tkSetSelection(n, id, selected);
}

// ---- Time series and profiles --------------------------------------------------------------------

constexpr int kSeries = 266, kProfile = 267;

}  // namespace

// Dialog 264 serves three kinds of plot. The choices gather in l and reach the settings after OK.
// s->dataSet is different, because filling the lists already changes it, so its old value is kept
// aside and put back after Cancel.
bool obiComputedVsObservedOptions(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s) return false;
    const char* title = plot->kind == opkResidualVsObserved ? "Residual vs. Observed Plot Options"
                        : plot->kind == opkErrorSummary     ? "Error Summary Plot Options"
                                                            : "Computed vs. Observed Plot Options";
    ComputedLists l;
    l.s = s;
    l.coverage = plot->coverage;
    l.kind = plot->kind;
    l.use = s->useSelectedDataSet;
    l.dataSet = obiComputedListRow(s, l.use == 0);
    l.step = s->obts;
    // The lists make the data set picked the compared one at once.
    DataSet* const keptDataSet = s->dataSet;
    std::int8_t allSteps = static_cast<std::int8_t>(obAllTimeSteps);
    tkFindWindow(kComputed, 1, 1);
    tkSetWindowTitle(kComputed, title, 7);
    if (plot->kind == opkErrorSummary) {
        // Control 14 is explicitly shown or hidden on each opening, because the window is shared
        // and may still be arranged for another kind of plot.
        tkShowControl(kComputed, 14);
        tkSetCheck(kComputed, 14, allSteps);
    } else {
        tkHideControl(kComputed, 14);
    }
    tkSetSelection(kComputed, 5, l.use);
    fillComputed(l);
    enableComputed(l);
    const bool ok = tkRunDialogClicks(kComputed, [&](int code, bool) {
        switch (code) {
            case 6:
            case 7:
                // Codes 6 and 7 only tell that the choice changed; its value is read from control
                // 5. The data set row depends on it and is worked out again before the lists are
                // refilled.
                l.use = selectionOf(kComputed, 5, l.use);
                l.dataSet = obiComputedListRow(s, l.use == 0);
                fillComputed(l);
                break;
            case 8:
                l.dataSet = selectionOf(kComputed, 8, l.dataSet);
                // The step belongs to the data set picked before, and the new one may have fewer,
                // so it goes back to the first step before the refill.
                l.step = 0;
                fillComputed(l);
                break;
            // A step or a type changes no list, so there is no refill. The enabling below still
            // runs, since a transient type closes the step controls.
            case 13: l.step = selectionOf(kComputed, 13, l.step); break;
            case 11: l.type = selectionOf(kComputed, 11, l.type); break;
            case 14:
                tkGetCheck(kComputed, 14, &allSteps);
                obAllTimeSteps = allSteps ? 1 : 0;
                fillComputed(l);
                break;
            default: return;
        }
        enableComputed(l);
    });
    if (ok) {
        // What the controls hold at OK takes precedence over what the clicks recorded.
        l.use = selectionOf(kComputed, 5, l.use);
        l.type = selectionOf(kComputed, 11, l.type);
        s->useSelectedDataSet = l.use;
        DataSetList* list = obObjectDataSets(s->objectKind);
        // With "Use selected data set" the lists left the picked one.
        if (!list || !list->first) s->dataSet = nullptr;
        else if (l.use == 0) s->dataSet = list->active;
        s->activeType = l.chosenType(s->activeType);
        // A data set without several steps is stored with step 0. A negative row, meaning no
        // selection, is turned into 0 on the next line.
        s->obts = l.multiStep ? selectionOf(kComputed, 13, l.step) : 0;
        if (s->obts < 0) s->obts = 0;
    } else {
        s->dataSet = keptDataSet;
    }
    tkCloseWindow(kComputed);
    return ok;
}

// Works on two copies of the flags and steps: shown and steps take the edits, the restore pair
// keeps the old values. Moving a data set changes the real list at once, so Cancel also has to
// write the arrays back, with the old values in the new order.
bool obiErrorVsSimulationOptions(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s) return false;
    obiInitSimulationFlags(plot->coverage);
    DataSetList* list = obObjectDataSets(s->objectKind);
    std::vector<DataSet*> dataSets = dataSetsOf(s);
    // The smaller of the number of data sets and dataSetCount, with a negative count taken as 0,
    // so an index below n is good for both. With 5 data sets and a count of 3, the dialog handles
    // the first 3.
    const std::size_t n = std::min<std::size_t>(dataSets.size(), static_cast<std::size_t>(std::max(0, s->dataSetCount)));
    std::vector<BYTE> shown(n), restoreShown(n);
    std::vector<std::int32_t> steps(n), restoreSteps(n);
    for (std::size_t q = 0; q < n; ++q) {
        shown[q] = restoreShown[q] = s->dataSetShown[q];
        steps[q] = restoreSteps[q] = s->dataSetTimeStep[q];
    }
    dataSets.resize(n);
    // -1 stands for no selection. Rows are used as indexes after a test for it.
    std::int32_t selected = n > 0 ? 0 : -1;
    tkFindWindow(kErrors, 1, 1);
    bindStatistics(plot);
    fillTypes(kErrors, 11, s);
    auto refresh = [&] {
        // The on/off state is part of the row text, so a changed flag means refilling the whole
        // list. Check 26 then shows the flag of the selected row.
        fillOnOff(kErrors, 8, dataSets, shown, selected);
        if (selected >= 0) tkSetCheck(kErrors, 26, shown[static_cast<std::size_t>(selected)]);
        tkSetControlEnabled(kErrors, 26, selected >= 0);
    };
    refresh();
    drawStatisticSamples();
    const bool ok = tkRunDialogClicks(kErrors, [&](int code, bool doubleClick) {
        if (code == EV_DIALOG_REDRAW) {
            drawStatisticSamples();
        } else if (code == 8) {
            selected = selectionOf(kErrors, 8, selected);
            // The flags are 0 or 1, so the exclusive or flips them: a double click on an "(on)"
            // row turns it off.
            if (doubleClick && selected >= 0) shown[static_cast<std::size_t>(selected)] ^= 1;
            refresh();
        } else if (code == 26 && selected >= 0) {
            std::int8_t on = 0;
            tkGetCheck(kErrors, 26, &on);
            shown[static_cast<std::size_t>(selected)] = on ? 1 : 0;
            refresh();
        } else if ((code == 6 && selected > 0) || (code == 7 && selected >= 0 && selected + 1 < static_cast<int>(n))) {
            // The data sets themselves change places in the object's list,
            // for good: the flags of both copies follow them.
            const int a = code == 6 ? selected - 1 : selected;
            // a is the upper row of the pair. Moving row 2 up swaps rows 1 and 2 (a = 1); moving
            // it down swaps rows 2 and 3 (a = 2). The conditions above make sure that both rows
            // exist.
            const auto ua = static_cast<std::size_t>(a);
            std::swap(dataSets[ua], dataSets[ua + 1]);
            std::swap(shown[ua], shown[ua + 1]);
            std::swap(restoreShown[ua], restoreShown[ua + 1]);
            std::swap(steps[ua], steps[ua + 1]);
            std::swap(restoreSteps[ua], restoreSteps[ua + 1]);
            // The snapshot was only shortened at its end, so row a is also position a in the
            // object's list.
            if (list) swapWithNext(list, a);
            // The selection follows the data set that was moved, so repeated clicks carry it
            // further.
            selected = code == 6 ? selected - 1 : selected + 1;
            refresh();
        } else {
            editStatisticSample(code);
        }
    });
    // Either pair has been through the same swaps as the list, so position q still belongs to data
    // set q.
    const std::vector<BYTE>& keepShown = ok ? shown : restoreShown;
    const std::vector<std::int32_t>& keepSteps = ok ? steps : restoreSteps;
    for (std::size_t q = 0; q < n; ++q) {
        s->dataSetShown[q] = keepShown[q];
        s->dataSetTimeStep[q] = keepSteps[q];
    }
    if (ok) {
        const std::int32_t type = selectionOf(kErrors, 11, s->activeType);
        // Without a valid row, as when there are no types, the old active type stays.
        if (type >= 0 && type < s->typeCount) s->activeType = type;
    } else {
        // Takes back checks 13 to 16, which are bound to the plot's own flags.
        tkRestoreBoundValues(kErrors);
    }
    tkCloseWindow(kErrors);
    return ok;
}

// Borrows dialog 265 from the error vs. simulation options. The move controls 6 and 7 and check 26
// have no use here, so they are hidden and the title is changed for the run. Both are put back
// before closing, because obiErrorVsSimulationOptions sets neither itself.
bool obiErrorVsTimeStepOptions(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s) return false;
    const std::vector<DataSet*> dataSets = dataSetsOf(s);
    tkFindWindow(kErrors, 1, 1);
    tkSetWindowTitle(kErrors, "Error vs. Time step", 7);
    for (int id : {6, 7, 26}) tkHideControl(kErrors, id);
    bindStatistics(plot);
    Rows rows;
    // Stays -1 when the compared data set is null or not in the list, and then no row is selected.
    int compared = -1;
    for (std::size_t q = 0; q < dataSets.size(); ++q) {
        addRow(rows, dataSets[q]->name);
        if (dataSets[q] == s->dataSet) compared = static_cast<int>(q);
    }
    fill(kErrors, 8, rows);
    if (compared >= 0) tkSetSelection(kErrors, 8, compared);
    fillTypes(kErrors, 11, s);
    drawStatisticSamples();
    // The list shows the compared data set; a pick there compares nothing
    // else.
    const bool ok = tkRunDialogClicks(kErrors, [&](int code, bool) {
        if (code == EV_DIALOG_REDRAW)
            drawStatisticSamples();
        else
            editStatisticSample(code);
    });
    if (ok) {
        const std::int32_t type = selectionOf(kErrors, 11, s->activeType);
        if (type >= 0 && type < s->typeCount) s->activeType = type;
    } else {
        tkRestoreBoundValues(kErrors);
    }
    // Runs after OK and Cancel alike; a return placed before this point would leave the shared
    // window without its controls.
    for (int id : {6, 7, 26}) tkShowControl(kErrors, id);
    tkSetWindowTitle(kErrors, "Error vs. Simulation", 0);
    tkCloseWindow(kErrors);
    return ok;
}

// Two lists here show a part of what the settings hold, so their rows are not indexes into the
// settings: position maps a row of list 8 to its data set, and transient maps a row of list 11 to
// its type. The edits stay in local variables until OK.
bool obiTimeSeriesOptions(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s) return false;
    obiInitSimulationFlags(plot->coverage);
    const std::vector<DataSet*> all = dataSetsOf(s);
    const std::size_t n = std::min<std::size_t>(all.size(), static_cast<std::size_t>(std::max(0, s->dataSetCount)));
    // Only data sets of several steps make a series.
    std::vector<DataSet*> listed;
    std::vector<std::size_t> position;
    for (std::size_t q = 0; q < n; ++q) {
        if (stepsOf(all[q]) < 2) {
            // Cleared as the list is built, so it holds however the dialog ends.
            s->dataSetShown[q] = 0;
            continue;
        }
        listed.push_back(all[q]);
        // With data sets of 1, 4, 1 and 6 steps, the list gets two rows and position is {1, 3}, so
        // a change to row 1 ends up in dataSetShown[3].
        position.push_back(q);
    }
    std::vector<BYTE> shown;
    for (std::size_t q : position) shown.push_back(s->dataSetShown[q]);
    std::vector<int> transient;
    for (int t = 0; t < s->typeCount; ++t)
        if (s->typeFlags[t]) transient.push_back(t);
    std::int32_t use = s->useSelectedDataSet, selected = listed.empty() ? -1 : 0;
    std::int8_t target = static_cast<std::int8_t>(plot->calibrationTarget);
    std::int32_t targetKind = plot->targetKind;
    // Row 0 stays when the active type is not transient. With type flags 0, 1, 1, transient is {1,
    // 2}, and an active type of 2 gives row 1.
    std::int32_t type = 0;
    for (std::size_t q = 0; q < transient.size(); ++q)
        if (transient[q] == s->activeType) type = static_cast<std::int32_t>(q);
    // The row of "none", placed right after the transient types. With no transient type it is row
    // 0, which type already holds.
    const auto none = static_cast<std::int32_t>(transient.size());
    if (obNoObservedMeasurement) {
        type = none;
        // A calibration target needs an observed measurement, so it is off to begin with.
        target = 0;
    }

    tkFindWindow(kSeries, 1, 1);
    tkSetSelection(kSeries, 5, use);
    Rows rows;
    for (int t : transient) addRow(rows, s->typeNames[t]);
    addRow(rows, "none");
    fill(kSeries, 11, rows);
    tkSetSelection(kSeries, 11, type);
    tkSetCheck(kSeries, 13, target);
    tkSetSelection(kSeries, 14, targetKind);
    // Brings the list, the checks and the enabling in line with the local state. Controls 14 to 16
    // need both an observed type and a target, so choosing "none" closes them even while target is
    // still set.
    auto refresh = [&] {
        fillOnOff(kSeries, 8, listed, shown, selected);
        if (selected >= 0) tkSetCheck(kSeries, 17, shown[static_cast<std::size_t>(selected)]);
        const bool chosen = use == 1;
        tkSetControlEnabled(kSeries, 8, chosen);
        tkSetControlEnabled(kSeries, 17, chosen && selected >= 0);
        const bool observed = type != none;
        tkSetControlEnabled(kSeries, 13, observed);
        tkSetControlsEnabled(kSeries, 14, 16, observed && target);
    };
    refresh();
    const bool ok = tkRunDialogClicks(kSeries, [&](int code, bool doubleClick) {
        switch (code) {
            case 6:
            case 7: use = selectionOf(kSeries, 5, use); break;
            case 8:
                selected = selectionOf(kSeries, 8, selected);
                if (doubleClick && selected >= 0) shown[static_cast<std::size_t>(selected)] ^= 1;
                break;
            case 17:
                // Without a selected row there is no flag for the check to change.
                if (selected >= 0) {
                    std::int8_t on = 0;
                    tkGetCheck(kSeries, 17, &on);
                    shown[static_cast<std::size_t>(selected)] = on ? 1 : 0;
                }
                break;
            case 11:
                type = selectionOf(kSeries, 11, type);
                break;
            case 13: tkGetCheck(kSeries, 13, &target); break;
            case 15:
            case 16: targetKind = selectionOf(kSeries, 14, targetKind); break;
            default: return;
        }
        refresh();
    });
    if (ok) {
        use = selectionOf(kSeries, 5, use);
        type = selectionOf(kSeries, 11, type);
        targetKind = selectionOf(kSeries, 14, targetKind);
        if (use == 1) {
            // Copies the rows back through position; the data sets left out of the list keep the 0
            // set above.
            for (std::size_t q = 0; q < position.size(); ++q) s->dataSetShown[position[q]] = shown[q];
        } else {
            // With any other choice the active data set alone is shown, provided it has more than
            // one step. If it has just one, or there is no list, no flag is set.
            DataSetList* list = obObjectDataSets(s->objectKind);
            for (std::size_t q = 0; q < n; ++q)
                s->dataSetShown[q] = list && all[q] == list->active && stepsOf(all[q]) > 1 ? 1 : 0;
        }
        obNoObservedMeasurement = type == none ? 1 : 0;
        // "none" leaves the active type as it was; obNoObservedMeasurement alone records that
        // choice.
        if (type >= 0 && type < none) s->activeType = transient[static_cast<std::size_t>(type)];
        s->useSelectedDataSet = use;
        // "none" also clears the target, whatever check 13 last held.
        plot->calibrationTarget = type == none ? 0 : (target ? 1 : 0);
        plot->targetKind = targetKind;
    }
    tkCloseWindow(kSeries);
    return ok;
}

// The flags and steps are edited in copies that are written back after OK, so Cancel simply drops
// them. Unlike the time series, data sets of a single step are listed too, so a row is directly an
// index into the settings' arrays.
bool obiProfileOptions(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s) return false;
    obiInitSimulationFlags(plot->coverage);
    std::vector<DataSet*> dataSets = dataSetsOf(s);
    const std::size_t n = std::min<std::size_t>(dataSets.size(), static_cast<std::size_t>(std::max(0, s->dataSetCount)));
    dataSets.resize(n);
    std::vector<BYTE> shown(n);
    std::vector<std::int32_t> steps(n);
    for (std::size_t q = 0; q < n; ++q) shown[q] = s->dataSetShown[q], steps[q] = s->dataSetTimeStep[q];
    std::int32_t use = s->useSelectedDataSet, selected = n > 0 ? 0 : -1;
    tkFindWindow(kProfile, 1, 1);
    tkSetSelection(kProfile, 5, use);
    // Refills list 9 with the times of the selected data set and returns the number of rows, from
    // which refresh decides whether the list is enabled.
    auto fillSteps = [&] {
        Rows rows;
        const DataSet* d = selected >= 0 ? dataSets[static_cast<std::size_t>(selected)] : nullptr;
        for (const DataSetTimeStep* t = d ? d->timeSteps : nullptr; t; t = t->next) {
            char text[64];
            std::snprintf(text, sizeof text, "%.5f", t->time);
            addRow(rows, text);
        }
        fill(kProfile, 9, rows);
        // No selection means no rows, so steps is not indexed with -1 here. A stored step beyond
        // the end is clamped for the display: with 4 times, step 9 selects row 3 while steps keeps
        // its 9.
        if (!rows.empty())
            tkSetSelection(kProfile, 9, std::clamp<std::int32_t>(steps[static_cast<std::size_t>(selected)], 0,
                                                                 static_cast<int>(rows.size()) - 1));
        return rows.size();
    };
    auto refresh = [&] {
        fillOnOff(kProfile, 8, dataSets, shown, selected);
        if (selected >= 0) tkSetCheck(kProfile, 11, shown[static_cast<std::size_t>(selected)]);
        // Must run before the enabling below, which needs the count: a single time leaves nothing
        // to choose.
        const std::size_t stepCount = fillSteps();
        const bool chosen = use == 1;
        tkSetControlEnabled(kProfile, 8, chosen);
        tkSetControlEnabled(kProfile, 11, chosen && selected >= 0);
        tkSetControlEnabled(kProfile, 9, chosen && stepCount >= 2);
    };
    refresh();
    const bool ok = tkRunDialogClicks(kProfile, [&](int code, bool doubleClick) {
        switch (code) {
            case 6:
            case 7: use = selectionOf(kProfile, 5, use); break;
            case 8:
                selected = selectionOf(kProfile, 8, selected);
                if (doubleClick && selected >= 0) shown[static_cast<std::size_t>(selected)] ^= 1;
                break;
            case 11:
                if (selected >= 0) {
                    std::int8_t on = 0;
                    tkGetCheck(kProfile, 11, &on);
                    shown[static_cast<std::size_t>(selected)] = on ? 1 : 0;
                }
                break;
            case 9:
                // The step is kept per data set, so it is shown again when that data set is
                // selected later. It returns without a refresh, since nothing else in the dialog
                // depends on the step.
                if (selected >= 0) steps[static_cast<std::size_t>(selected)] = selectionOf(kProfile, 9, 0);
                return;
            default: return;
        }
        refresh();
    });
    if (ok) {
        // Written whatever use is, so the choices made in the list are kept even when the selected
        // data sets are not in use.
        for (std::size_t q = 0; q < n; ++q) s->dataSetShown[q] = shown[q], s->dataSetTimeStep[q] = steps[q];
        s->useSelectedDataSet = selectionOf(kProfile, 5, use);
    }
    tkCloseWindow(kProfile);
    return ok;
}
