// The point source/sink cell dialog. The values shown are always the first
// selected cell's; where the cells differ the controls open mixed ("Multi"
// for differing series) and OK leaves those values alone unless the user
// changed the control. Constant-concentration cells (negative ICBUND) take
// no part: the transport model fixes their concentration whatever their
// sources say.
#include "ui/models/mt3d/dialogs/point_cell_dialog.h"

#include <cmath>
#include <new>
#include <vector>

#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/cell_bc_dialog.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/models/mt3d/dialogs/areal_cell_dialog.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"
#include "ui/models/mt3d/dialogs/species_lists.h"
#include "foundation/display_style.h"
#include "ui/series/editor/xy_editor.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kPointCellDialog = 178;
constexpr int kTypes = 4;
constexpr const char* kNoCellWarning = "Must first select a cell(s) to assign a boundary condition.";
constexpr const char* kCaller = "mtCellPointSourceSinkDialog";

// Per type (constant head, well, river, general head): the check box, radio
// group (Constant is radio + 1, Variable radio + 2), edit, canvas and
// species list.
struct Group {
    int check, radio, edit, canvas, list;
};
// In type order, so a record's type is the index here. For wells the box is 21 and the radio group
// 22, which makes Constant 23 and Variable 24; the event loop compares its codes with these sums.
constexpr Group kGroups[kTypes] = {
    {11, 12, 15, 16, 47}, {21, 22, 25, 26, 49}, {31, 32, 35, 36, 48}, {41, 42, 45, 46, 50}};

bool isMixed(int id) {
    int state = 0;
    tkIsMixedState(kPointCellDialog, id, &state);
    return state != 0;
}

// A cell the dialog works on: one whose concentration the transport model
// does not hold fixed.
bool takesPart(const GridCell* cell) {
    // A cell without model data or transport values has no ICBUND that could fix it, so it takes
    // part, as does a cell whose ICBUND is 0.
    const TransportCellData* t = cell->modelData ? cell->modelData->transportValues : nullptr;
    return !t || t->icbund >= 0;
}

struct CellState {
    bool has[kTypes] = {};
    // Starts as constant for every type and is cleared by gather() when the first species'
    // concentration changes from one period to the next.
    int constant[kTypes] = {1, 1, 1, 1};
    // Per type and species: the concentration of each period (entry M, the
    // end time, stays 0).
    std::vector<std::vector<double>> rows[kTypes];
};

struct TypeState {
    // One value per species. The edit control is bound to the address of an element, so this
    // vector must not be resized while the dialog is open.
    std::vector<double> constants;
    // One list per species, owned by the Run, whose destructor frees them. Entries can be null
    // when gather() stopped early.
    std::vector<TimeSeriesList*> lists;
    // The Constant (0) or Variable (1) choice of each species; the radio group shows that of the
    // species selected in the list.
    std::vector<int> variable;
    std::int8_t check = 0;
    bool checkMixed = false;
    std::int32_t radio = 0;
    bool radioMixed = false;
    bool editMixed = false;
    int plotState = 0;  // 0 one series, 1 one series after "Multi" was dismissed, 2 "Multi"
    std::int32_t shown = 0;
};

struct Run {
    std::vector<GridCell*> cells;
    std::vector<CellState> state;
    std::vector<double> times;
    // Species worked on, at least 1 even when the model has no mobile species, so that index 0 is
    // valid throughout.
    int n = 1;
    int m = 0;
    TypeState types[kTypes];

    Run() = default;
    // A copy would hold the same list pointers and its destructor would free them a second time.
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // Runs on every way out of the dialog, including the early returns after a failed gather().
    ~Run() {
        for (TypeState& t : types)
            for (TimeSeriesList*& list : t.lists)
                if (list) {
                    xyDeleteAllTimeSeries(list);
                    xyFreeTimeSeriesList(list);
                }
    }
    int species(int t) const {
        std::int32_t s = 0;
        tkGetSelection(kPointCellDialog, kGroups[t].list, &s);
        // A list with no valid selection falls back to species 0, so the result can index the
        // per-species vectors without a further check.
        return s >= 0 && s < n ? s : 0;
    }
    bool checked(int t) const {
        std::int8_t f = 0;
        tkGetCheck(kPointCellDialog, kGroups[t].check, &f);
        return f != 0;
    }
};

// Makes the new series the list's current one. The point count is taken from x, so y must hold at
// least as many values. Null means that no series was made and the list's current pointer is
// unchanged.
TimeSeries* addConcentrationSeries(TimeSeriesList* list, const std::vector<double>& x, const std::vector<double>& y) {
    TimeSeries* s = xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), "concentration", 0, 0.0, 1.0,
                                    0.0, 0, 0.0, 1.0, 0.0, 0, 0.0, 0, 4, 4);
    if (!s) return nullptr;
    s->capacity = static_cast<std::int32_t>(x.size());
    list->current = s;
    return s;
}

// A list whose current series the editor deleted gets a fresh series from
// the first cell's row, as at opening, before anything draws or reads it.
void ensureSeries(Run& run, int t, int s) {
    TimeSeriesList* list = run.types[t].lists[static_cast<std::size_t>(s)];
    if (!list) return;
    // The current pointer may refer to a series that is already freed, so it is compared with the
    // list's members and not followed.
    for (TimeSeries* e = list->head; e; e = e->next)
        if (e == list->current) return;
    // Cleared first, so that a failed allocation leaves null, which drawSeries() and writeBack()
    // both test for, and not a stale pointer.
    list->current = nullptr;
    if (!addConcentrationSeries(list, run.times, run.state[0].rows[t][static_cast<std::size_t>(s)]))
        gnOutOfMemory(kCaller);
}

// Called again whenever another species is shown, so that typing goes to that species' constant
// and not to the one shown before.
void bindEdit(Run& run, int t, int s) {
    tkBindReal(kPointCellDialog, kGroups[t].edit, &run.types[t].constants[static_cast<std::size_t>(s)], 4);
}

void drawSeries(TimeSeriesList* list, int canvas) {
    if (!list || !list->current) return;
    drSelectCanvas(kPointCellDialog, canvas);
    xyComputeTimeSeriesPlotRange(list->current, 1);
    xyDrawTimeSeries(list->current, 1);
}

// Passes on the series of the species each group shows now; mtiRedrawPointSourcePlots() decides
// which groups are drawn.
void redrawPlots(Run& run) {
    int states[kTypes];
    TimeSeriesList* lists[kTypes];
    for (int t = 0; t < kTypes; ++t) {
        states[t] = run.types[t].plotState;
        lists[t] = run.types[t].lists[static_cast<std::size_t>(run.species(t))];
    }
    mtiRedrawPointSourcePlots(states, lists);
}

// Opening step 12 and its repeats: a checked group's controls by its radio
// value, an unchecked group greyed.
void setGroup(Run& run, int t) {
    const Group& g = kGroups[t];
    if (run.checked(t)) {
        tkEnableControl(kPointCellDialog, g.radio);
        tkEnableControl(kPointCellDialog, g.list);
        std::int32_t radio = 0;
        tkGetSelection(kPointCellDialog, g.radio, &radio);
        // With fewer than two stress periods nothing can vary in time, so the group is put on
        // Constant and its Variable button is greyed.
        if (run.m < 2) {
            radio = 0;
            tkSetSelection(kPointCellDialog, g.radio, 0);
            tkDisableControl(kPointCellDialog, g.radio + 2);
        }
        tkSetControlEnabled(kPointCellDialog, g.edit, radio == 0);
        tkSetControlEnabled(kPointCellDialog, g.canvas, radio != 0);
    } else {
        for (int id : {g.radio, g.edit, g.canvas, g.list}) tkDisableControl(kPointCellDialog, id);
    }
}

void onCheck(Run& run, int t) {
    // Keeps constant head and the other three types from being chosen together by greying boxes,
    // without unchecking them. With well and river checked, unchecking well leaves constant head
    // greyed because river is still set; unchecking river as well frees it.
    const bool set = run.checked(t);
    if (t == 0) {
        for (int o = 1; o < kTypes; ++o) tkSetControlEnabled(kPointCellDialog, kGroups[o].check, !set);
    } else if (set) {
        tkDisableControl(kPointCellDialog, kGroups[0].check);
    } else {
        bool others = false;
        for (int o = 1; o < kTypes; ++o)
            if (o != t && run.checked(o)) others = true;
        tkSetControlEnabled(kPointCellDialog, kGroups[0].check, !others);
    }
    setGroup(run, t);
    redrawPlots(run);
}

void onConstant(Run& run, int t) {
    const int s = run.species(t);
    // Changes the shown species alone; the others keep their own choice, which writeBack() follows
    // species by species. The series is kept, so going back to Variable shows it again.
    run.types[t].variable[static_cast<std::size_t>(s)] = 0;
    bindEdit(run, t, s);
    tkEnableControl(kPointCellDialog, kGroups[t].edit);
    tkDisableControl(kPointCellDialog, kGroups[t].canvas);
}

void onVariable(Run& run, int t) {
    const int s = run.species(t);
    run.types[t].variable[static_cast<std::size_t>(s)] = 1;
    tkDisableControl(kPointCellDialog, kGroups[t].edit);
    tkEnableControl(kPointCellDialog, kGroups[t].canvas);
    redrawPlots(run);
}

void onPlot(Run& run, int t, bool shift) {
    // A plain click on "Multi" shows the single series, and a Shift click then brings "Multi"
    // back; other clicks open the series editor. The state matters beyond drawing, because
    // writeBack() leaves cells with differing series alone while it is 2.
    TypeState& ts = run.types[t];
    if (ts.plotState == 2 && !shift) {
        ts.plotState = 1;
    } else if (ts.plotState == 1 && shift) {
        ts.plotState = 2;
    } else {
        const int s = run.species(t);
        TimeSeriesList* list = ts.lists[static_cast<std::size_t>(s)];
        if (list) {
            TimeSeries* current = list->current;
            xyXYSeriesEditorDialog(list, &current, run.m + 1, 1, 0, "Time", "Concentration", 1);
            // The editor may have marked the current series for deletion, so ensureSeries() has to
            // follow before the redraw below uses it.
            xyDeleteMarkedTimeSeries(list);
            ensureSeries(run, t, s);
        }
    }
    redrawPlots(run);
}

void onSpecies(Run& run, int t) {
    const Group& g = kGroups[t];
    TypeState& ts = run.types[t];
    const int s = run.species(t);
    ts.shown = s;
    // While the cells disagree on Constant or Variable there is no single choice to show, so the
    // edit and the plot stay greyed until the user picks one.
    if (isMixed(g.radio)) {
        tkDisableControl(kPointCellDialog, g.edit);
        tkDisableControl(kPointCellDialog, g.canvas);
        return;
    }
    const int variable = ts.variable[static_cast<std::size_t>(s)];
    tkSetSelection(kPointCellDialog, g.radio, variable);
    if (!variable) {
        bindEdit(run, t, s);
        tkEnableControl(kPointCellDialog, g.edit);
        tkDisableControl(kPointCellDialog, g.canvas);
    } else {
        tkDisableControl(kPointCellDialog, g.edit);
        tkEnableControl(kPointCellDialog, g.canvas);
    }
    redrawPlots(run);
}

// Opening steps 3 to 7: the cells' records of every period and the states
// of each type's controls. False after the out-of-memory report.
bool gather(Run& run) {
    try {
        const std::size_t n = static_cast<std::size_t>(run.n), width = static_cast<std::size_t>(run.m) + 1;
        run.state.resize(run.cells.size());
        // Every row starts at zero with one entry per period and one for the end time, so periods
        // or species without a record need no special case later.
        for (CellState& c : run.state)
            for (auto& rows : c.rows) rows.assign(n, std::vector<double>(width, 0.0));
        std::vector<StressPeriod*> periods;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) periods.push_back(p);
        // Each period's records by position, so the later periods are read
        // at the first period's positions.
        std::vector<std::vector<PointSourceSinkCell*>> byPosition;
        for (StressPeriod* p : periods) {
            byPosition.emplace_back();
            for (PointSourceSinkCell* e = p->transportPoints; e; e = e->next) byPosition.back().push_back(e);
        }
        // Taken as the length of a record's concentration array. It can differ from the species
        // count used here, so the copy below stops at the smaller of the two.
        const std::size_t speciesHeld = static_cast<std::size_t>(mtSpeciesArrayCount());
        for (std::size_t c = 0; c < run.cells.size() && !periods.empty(); ++c) {
            CellState& cs = run.state[c];
            const std::vector<PointSourceSinkCell*>& first = byPosition[0];
            for (std::size_t q = 0; q < first.size(); ++q) {
                const PointSourceSinkCell* e = first[q];
                // Cells are matched by pointer. If the first period holds two records of one cell
                // and type, the later one's values replace the earlier one's.
                if (e->cell != run.cells[c] || e->type < 0 || e->type >= kTypes) continue;
                const int t = e->type;
                cs.has[t] = true;
                for (std::size_t p = 0; p < periods.size() && p < static_cast<std::size_t>(run.m); ++p) {
                    const PointSourceSinkCell* r = q < byPosition[p].size() ? byPosition[p][q] : nullptr;
                    // A later period counts only if the record at the same position has the same
                    // cell and type. Otherwise that period keeps its zeros, and the next one found
                    // is compared with zero: 5, none, 5 is taken as variable.
                    if (!r || r->type != t || r->cell != e->cell || !r->concentrations) continue;
                    for (std::size_t s = 0; s < n && s < speciesHeld; ++s) cs.rows[t][s][p] = r->concentrations[s];
                    // Values of 5, 5 and 7 make the cell variable at the third period, where 7
                    // differs from the 5 before it.
                    if (p >= 1 && cs.rows[t][0][p] != cs.rows[t][0][p - 1]) cs.constant[t] = 0;
                }
            }
        }
        // Compares the cells with each other, type by type. Constant cells are held against the
        // first constant cell and variable ones against the first variable cell, so a constant and
        // a variable cell together make the radio group mixed but neither the edit nor the plot.
        for (int t = 0; t < kTypes; ++t) {
            TypeState& ts = run.types[t];
            bool present = false, absent = false, someConstant = false, someVariable = false;
            int firstConstant = -1, firstVariable = -1;
            for (std::size_t c = 0; c < run.cells.size(); ++c) {
                if (!takesPart(run.cells[c])) continue;
                const CellState& cs = run.state[c];
                if (!cs.has[t]) {
                    absent = true;
                    continue;
                }
                present = true;
                if (cs.constant[t]) {
                    someConstant = true;
                    if (firstConstant < 0) firstConstant = static_cast<int>(c);
                    // The first period's value is enough for a constant cell. Two constant cells
                    // with 3 and 4 open the edit mixed.
                    for (std::size_t s = 0; s < n; ++s)
                        if (cs.rows[t][s][0] != run.state[static_cast<std::size_t>(firstConstant)].rows[t][s][0])
                            ts.editMixed = true;
                } else {
                    someVariable = true;
                    if (firstVariable < 0) firstVariable = static_cast<int>(c);
                    if (cs.rows[t] != run.state[static_cast<std::size_t>(firstVariable)].rows[t]) ts.plotState = 2;
                }
            }
            ts.constants.assign(n, 0.0);
            ts.variable.assign(n, 0);
            // Filled with nulls before the first list is made, so that the destructor can tell
            // made lists from missing ones if the loop below fails.
            ts.lists.assign(n, nullptr);
            for (std::size_t s = 0; s < n; ++s) {
                // Entry 0 exists because the dialog returns earlier when no cell is selected. A
                // first cell without a record of this type supplies zeros.
                const std::vector<double>& row = run.state[0].rows[t][s];
                ts.lists[s] = xyNewTimeSeriesList(2, run.m + 1);
                if (!ts.lists[s] || !addConcentrationSeries(ts.lists[s], run.times, row)) return false;
                ts.variable[s] = mtiIsSeriesVariable(ts.lists[s]);
                ts.constants[s] = row[0];
            }
            ts.check = present ? 1 : 0;
            ts.checkMixed = present && absent;
            // The species list opens on species 0, so its choice is the one the radio group starts
            // with.
            ts.radio = ts.variable[0];
            ts.radioMixed = someConstant && someVariable;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The values written to one cell of a type: per species the chosen row,
// except where it holds no number, which keeps the cell's own value. The
// scratch rows are made before the first write, so no allocation can fail
// half way through the records.
struct Scratch {
    std::vector<std::vector<double>> values;
    // Points into values, one pointer per species, in the form mtSetPointSourceSinkCell() is
    // given. Set again for each cell.
    std::vector<const double*> rows;
};

// Expects one chosen row per species with a value for each period, and the cell's record to be
// there already; writeBack() adds a missing one first.
void assign(Run& run, std::size_t c, int t, const std::vector<std::vector<double>>& chosen, Scratch& scratch) {
    const std::size_t n = static_cast<std::size_t>(run.n), m = static_cast<std::size_t>(run.m);
    for (std::size_t s = 0; s < n; ++s) {
        for (std::size_t p = 0; p < m; ++p) {
            const double v = chosen[s][p];
            // A value that is not finite writes back what gather() read for this cell, species and
            // period, so that entry stays as it was.
            scratch.values[s][p] = std::isfinite(v) ? v : run.state[c].rows[t][s][p];
        }
        scratch.rows[s] = scratch.values[s].data();
    }
    const GridCell* cell = run.cells[c];
    mtSetPointSourceSinkCell(nullptr, cell->i, cell->j, cell->k, run.n, scratch.rows.data(), t);
}

void writeBack(Run& run) {
    // Works in three stages: read the state of the controls, build the rows for every type and
    // species, then go through the cells. The dialog's controls are not read again once the
    // records start to change.
    const std::size_t n = static_cast<std::size_t>(run.n), m = static_cast<std::size_t>(run.m);
    bool checkMixed[kTypes], radioMixed[kTypes], editMixed[kTypes], checks[kTypes];
    std::int32_t radio[kTypes];
    for (int t = 0; t < kTypes; ++t) {
        checkMixed[t] = isMixed(kGroups[t].check);
        radioMixed[t] = isMixed(kGroups[t].radio);
        editMixed[t] = isMixed(kGroups[t].edit);
        checks[t] = run.checked(t);
        radio[t] = 0;
        tkGetSelection(kPointCellDialog, kGroups[t].radio, &radio[t]);
    }
    if (mtSourceSink) {
        // Constant head has no flag here, hence the null and the loop from 1. The flags are set
        // for checked types and are not cleared for unchecked ones.
        BYTE* flags[kTypes] = {nullptr, &mtSourceSink->fwel, &mtSourceSink->friv, &mtSourceSink->fghb};
        for (int t = 1; t < kTypes; ++t)
            if (checks[t] && !checkMixed[t]) *flags[t] = 1;
    }
    // Every row is made before the first record changes.
    std::vector<std::vector<double>> constantRows[kTypes], finalRows[kTypes];
    Scratch scratch;
    try {
        scratch.values.assign(n, std::vector<double>(m, 0.0));
        scratch.rows.assign(n, nullptr);
        for (int t = 0; t < kTypes; ++t) {
            TypeState& ts = run.types[t];
            for (std::size_t s = 0; s < n; ++s) {
                constantRows[t].emplace_back(m, ts.constants[s]);
                // The series of species that were not shown are needed too, so each is checked
                // before it is read.
                ensureSeries(run, t, static_cast<int>(s));
                const TimeSeries* series = ts.lists[s] ? ts.lists[s]->current : nullptr;
                if (ts.variable[s] && series) {
                    std::vector<double> row(m, 0.0);
                    // The series has one point more than there are periods, for the end time. That
                    // point is left out; periods beyond a shorter series stay 0.
                    for (std::size_t p = 0; p < m && p < static_cast<std::size_t>(series->count); ++p)
                        row[p] = series->y[p];
                    finalRows[t].push_back(std::move(row));
                } else {
                    finalRows[t].push_back(constantRows[t].back());
                }
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(kCaller);
        return;
    }
    for (int t = 0; t < kTypes; ++t) {
        const TypeState& ts = run.types[t];
        for (std::size_t c = 0; c < run.cells.size(); ++c) {
            GridCell* cell = run.cells[c];
            if (!takesPart(cell)) continue;
            const bool has = run.state[c].has[t];
            // An unchecked box that is not mixed means that no selected cell should have this
            // type, so existing records are deleted.
            if (!checkMixed[t] && !checks[t]) {
                if (has) mtDeletePointSourceSinkCell(cell, t);
                continue;
            }
            // A box still mixed leaves open which cells have the type, so cells without a record
            // do not get one, while those with one can still take new values.
            if (checkMixed[t] && !has) continue;
            if (!checkMixed[t] && !has && !mtiAddPointSourceSinkCell(cell, t)) continue;
            // A cell that had no record counts as a constant one.
            const bool constantCell = !has || run.state[c].constant[t];
            // With one choice for all cells, a mixed control protects only the cells it describes.
            // If constant cells hold 3 and 4 and the edit is still mixed, they keep their values,
            // but a variable cell switched to Constant is written. In the same way "Multi"
            // protects variable cells and not constant ones.
            if (!radioMixed[t]) {
                if (radio[t] == 0) {
                    // Each species' own choice: a species left on Variable
                    // keeps its series whatever the shown species says.
                    if (!editMixed[t] || !constantCell) assign(run, c, t, finalRows[t], scratch);
                } else if (ts.plotState != 2 || constantCell) {
                    assign(run, c, t, finalRows[t], scratch);
                }
            } else {
                if (!editMixed[t] && constantCell) assign(run, c, t, constantRows[t], scratch);
                if (ts.plotState != 2) assign(run, c, t, finalRows[t], scratch);
            }
        }
    }
    // Set after any completed OK, even if no record changed, but not after the out-of-memory
    // return above.
    if (mtSourceSink) mtSourceSink->isDefault = 0;
}

}  // namespace

// The last point is the end time, which stays 0 and must not count: 5, 5, 5, 0 is constant and 5,
// 5, 7, 0 is variable. With one period there are two points, the loop does not run and the result
// is constant.
int mtiIsSeriesVariable(const TimeSeriesList* list) {
    const TimeSeries* s = list ? list->current : nullptr;
    if (!s) return 0;
    for (int k = 1; k < s->count - 1; ++k)
        if (s->y[k] != s->y[0]) return 1;
    return 0;
}

void mtiRedrawPointSourcePlots(const int plotStates[4], TimeSeriesList* const lists[4]) {
    for (int t = 0; t < kTypes; ++t) {
        std::int32_t radio = 0;
        std::int8_t check = 0;
        tkGetSelection(kPointCellDialog, kGroups[t].radio, &radio);
        tkGetCheck(kPointCellDialog, kGroups[t].check, &check);
        // A plot is drawn only for a checked group set to Variable; the other canvases are not
        // touched.
        if (radio != 1 || !check) continue;
        if (plotStates[t] == 2) {
            DisplayStyle text;
            dpSetDisplayStyle(&text, dsText, 9, 1, 0, 0);
            apDrawTextSample(kPointCellDialog, kGroups[t].canvas, &text, "Multi");
        } else {
            drawSeries(lists[t], kGroups[t].canvas);
        }
    }
}

void mtCellPointSourceSinkDialog() {
    Run run;
    std::vector<GridCell*> cells;
    if (!mtiGetSelectedCells(&cells, kCaller)) return;
    if (cells.empty()) {
        tkBeep();
        gnMessage(mkWarning, kNoCellWarning);
        return;
    }
    run.cells.swap(cells);
    int savedWindow = 0, savedControl = -1;
    // Drawing the plots selects canvases of this dialog, so the caller's canvas is remembered here
    // and selected again on closing.
    drGetCurrentCanvas(&savedWindow, &savedControl);
    run.m = mfCountSP();
    const int mobile = mtCountMobileSpecies();
    run.n = mobile < 1 ? 1 : mobile;
    if (!mfiCellBCPeriodTimes(&run.times, kCaller)) return;
    // Done before the window is found, so a failure can return with no dialog to close.
    if (!gather(run)) {
        gnOutOfMemory(kCaller);
        return;
    }

    tkFindWindow(kPointCellDialog, 1, 1);
    const auto close = [&] {
        drSelectCanvas(savedWindow, savedControl);
        tkCloseWindow(kPointCellDialog);
    };
    for (int t = 0; t < kTypes; ++t) tkSetControlEnabled(kPointCellDialog, kGroups[t].check, mobile >= 1);
    // Step 8: a constant head excludes the other three types.
    if (run.types[0].check) {
        // A mixed selection can hold constant head and other types at once, and a type that is
        // present must stay reachable. With one constant head cell and one well cell, boxes 11 and
        // 21 stay enabled while 31 and 41 are greyed.
        for (int t = 1; t < kTypes; ++t) tkSetControlEnabled(kPointCellDialog, kGroups[t].check, run.types[t].check != 0);
    } else {
        for (int t = 0; t < kTypes; ++t) tkEnableControl(kPointCellDialog, kGroups[t].check);
    }
    if (run.types[1].check || run.types[2].check || run.types[3].check)
        tkSetControlEnabled(kPointCellDialog, kGroups[0].check, run.types[0].check != 0);
    for (int t = 0; t < kTypes; ++t) {
        const Group& g = kGroups[t];
        TypeState& ts = run.types[t];
        tkSetMixedState(kPointCellDialog, g.check, ts.checkMixed ? 1 : 0);
        tkSetMixedState(kPointCellDialog, g.radio, ts.radioMixed ? 1 : 0);
        tkSetMixedState(kPointCellDialog, g.edit, ts.editMixed ? 1 : 0);
        tkBindCheck(kPointCellDialog, g.check, &ts.check);
        tkBindSelection(kPointCellDialog, g.radio, &ts.radio);
        bindEdit(run, t, 0);
        tkBindSelection(kPointCellDialog, g.list, &ts.shown);
        if (mtSpecies && mtSpecies->head) mtUpdateSpeciesNames(kPointCellDialog, g.list, false);
        // Reads the box and the radio group back from the controls, so it comes after they are
        // bound.
        setGroup(run, t);
    }
    // Repeated here because the constant head step above enables the boxes without looking at the
    // species count.
    if (mobile < 1)
        for (int t = 0; t < kTypes; ++t) tkDisableControl(kPointCellDialog, kGroups[t].check);

    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kPointCellDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) {
            redrawPlots(run);
            continue;
        }
        // The edits live in run until OK, so leaving here changes no record.
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == EV_ENTER) {
            writeBack(run);
            break;
        }
        // The control numbers of the four groups do not overlap, so at most one handler runs for
        // an event.
        for (int t = 0; t < kTypes; ++t) {
            const Group& g = kGroups[t];
            if (code == g.check) onCheck(run, t);
            else if (code == g.radio + 1) onConstant(run, t);
            else if (code == g.radio + 2) onVariable(run, t);
            else if (code == g.canvas) onPlot(run, t, modifiers[0] != 0);
            else if (code == g.list) onSpecies(run, t);
        }
    }
    // The controls are bound to fields of run, so the window is closed before run is destroyed.
    close();
}
