// The observation plots' list dialog: the plots edited on working copies,
// each with its name, kind, coverage and display flag, the legends, the
// printing of the plot window and the export of the curves.
#include "ui/series/observation/plot_options_dialog.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/series/observation/observation_upkeep.h"
#include "foundation/messages.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/toolkit.h"
#include "ui/series/observation/observation_dialogs.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/observation/observation_window.h"
#include "ui/series/observation/plot_export.h"
#include "ui/series/plot/plot.h"
#include "ui/series/plot_window.h"

namespace {

constexpr int kObservationPlotOptionsDialog = 263;
constexpr int kList = 5, kNew = 6, kDelete = 7, kDisplay = 8, kNameLabel = 9, kName = 10, kOptions = 12,
              kLabels = 13, kObjectLegend = 15, kCurveLegend = 16, kPrint = 17, kExport = 18, kKindGroup = 40,
              kFirstKind = 41, kProfile = 47, kCoverageName = 49, kCoverage = 50;

// A working copy and the plot of the list it was copied from (null for a
// new one).
struct Working {
    // The vector owns this copy until freeAll frees it or commit moves or frees it, so no other
    // owner may keep the pointer past the dialog.
    ObservationPlot* plot;
    // Borrowed from obPlotList and not freed through this struct. In commit it decides whether the
    // entry updates a plot of the list or adds one.
    ObservationPlot* origin;
};

// Frees the curves before the plot, since they are reached through it. Null is accepted, which
// lets the copying loop in obPlotOptions pass on a failed allocation without a test of its own.
void freePlot(ObservationPlot* p) {
    if (!p) return;
    obFreePlotCurves(p);
    std::free(p);
}

// Frees the working copies and leaves the plots they came from alone, so the plot list is
// unchanged after Cancel or a lack of memory.
void freeAll(std::vector<Working>& work) {
    for (Working& w : work) freePlot(w.plot);
    work.clear();
}

// The block is zeroed before obiInitPlot fills it in, so pointers that the initialiser does not
// set start out null. Returns null when there is no memory, and the caller has to test for it.
ObservationPlot* newPlot(int n) {
    auto* p = static_cast<ObservationPlot*>(std::calloc(1, sizeof(ObservationPlot)));
    if (p) obiInitPlot(p, n);
    return p;
}

// Cuts a text that is too long to size - 1 characters and terminates it in either case.
void setText(char* to, std::size_t size, const char* text) { std::snprintf(to, size, "%s", text); }

// The titles a plot gets when its kind is chosen.
void setKindTitles(ObservationPlot* p) {
    struct Titles {
        const char *title, *x, *y;
    };
    // Indexed by the plot's kind, so the rows must stay in the order of the opk values, with the
    // profile last.
    static const Titles titles[] = {{"Computed vs. Observed Values", "Observed", "Computed"},
                                    {"Residual vs. Observed Values", "Observed", "Residual"},
                                    {"Error vs. Simulation", "Simulation", "Error"},
                                    {"Error vs. Time step", "Time", "Error"},
                                    {"Error Summary", "", ""},
                                    {"Time Series", "Time", "Value"},
                                    {"Profile", "Distance", "Value"}};
    // A kind outside the table leaves the titles as they are instead of reading past its end.
    if (p->kind < 0 || p->kind > opkProfile) return;
    const Titles& t = titles[p->kind];
    PlotFrame& f = p->frame;
    setText(f.title1, sizeof f.title1, t.title);
    setText(f.title2, sizeof f.title2, "");
    setText(f.xTitle, sizeof f.xTitle, t.x);
    setText(f.yTitle, sizeof f.yTitle, t.y);
}

// What the plot's controls are bound to while no plot is edited: a bound
// control writes its value back, and a freed plot must not receive it.
char spareName[255];
BYTE spareDisplayed;

// Must run before a bound plot is freed or handed over. It is used when a plot is deleted, when
// nothing is selected and when the dialog ends.
void bindSpare() {
    tkBindCheck(kObservationPlotOptionsDialog, kDisplay, reinterpret_cast<std::int8_t*>(&spareDisplayed));
    tkBindString(kObservationPlotOptionsDialog, kName, spareName, sizeof spareName);
}

// Object kinds 0 and 1 count as plan objects. A plot without a coverage, or a coverage without
// observation settings, gives false, which disables the profile button.
bool coverageHasPlanObject(const ObservationPlot* p) {
    const ObservationSettings* s = p->coverage ? p->coverage->observationSettings : nullptr;
    return s && (s->objectKind == 0 || s->objectKind == 1);
}

class PlotListDialog {
public:
    // Keeps a reference, so the caller's vector has to outlive this object; changes made here are
    // what commit later sees.
    explicit PlotListDialog(std::vector<Working>& work) : work_(work) {}

    // Rebuilds the list box from the working copies and notes the names shown, against which
    // followName detects a stale row. The selection is set again afterwards because the rows were
    // replaced.
    void fillList() {
        std::vector<std::array<char, 255>> rows(work_.size());
        for (std::size_t q = 0; q < work_.size(); ++q) setText(rows[q].data(), 255, work_[q].plot->name);
        // The rows are fixed arrays of 255 characters lying one after another, which is the layout
        // the list box call takes.
        tkFillListBox(kObservationPlotOptionsDialog, kList, static_cast<int>(rows.size()), reinterpret_cast<const char(*)[255]>(rows.data()));
        shownNames_.clear();
        for (const Working& w : work_) shownNames_.emplace_back(w.plot->name);
        if (selected_ >= 0 && selected_ < static_cast<int>(work_.size())) tkSetSelection(kObservationPlotOptionsDialog, kList, selected_);
    }

    // Null when nothing is selected. The other methods rely on this test before they use selected_
    // as an index.
    ObservationPlot* current() const {
        return selected_ >= 0 && selected_ < static_cast<int>(work_.size()) ? work_[static_cast<std::size_t>(selected_)].plot
                                                                           : nullptr;
    }

    // The controls bound to the selected plot, and what can be used.
    void bindCurrent() {
        ObservationPlot* p = current();
        if (p) {
            // A profile needs a plan object: over a 3D one the plot is shown
            // as computed against observed.
            if (p->kind == opkProfile && !coverageHasPlanObject(p)) {
                // The change is made in the working copy as soon as the plot is selected, and the
                // titles go with it so that they fit the new kind.
                p->kind = opkComputedVsObserved;
                setKindTitles(p);
            }
            tkBindCheck(kObservationPlotOptionsDialog, kDisplay, reinterpret_cast<std::int8_t*>(&p->displayed));
            tkBindString(kObservationPlotOptionsDialog, kName, p->name, sizeof p->name);
            tkSetSelection(kObservationPlotOptionsDialog, kKindGroup, p->kind);
            tkSetText(kObservationPlotOptionsDialog, kCoverageName, p->coverage ? p->coverage->name : "");
        } else {
            // The spare name is emptied first, so the name field shows nothing left over from an
            // earlier plot.
            spareName[0] = '\0';
            bindSpare();
            tkSetText(kObservationPlotOptionsDialog, kCoverageName, "");
        }
        enable();
    }

    // Sets what can be used from the selected plot alone, so it has to be called again after a
    // change of selection, kind or coverage. New, Print and Export are not touched here and stay
    // usable with an empty list.
    void enable() {
        const ObservationPlot* p = current();
        const bool any = p != nullptr;
        tkSetControlEnabled(kObservationPlotOptionsDialog, kList, any);
        // Works on a range of control numbers: 7 to 13 takes in Delete, the display flag, the
        // name, the options and the labels.
        tkSetControlsEnabled(kObservationPlotOptionsDialog, kDelete, kLabels, any);
        tkSetControlEnabled(kObservationPlotOptionsDialog, kNameLabel, any);
        tkSetControlsEnabled(kObservationPlotOptionsDialog, kKindGroup, kProfile, any);
        tkSetControlEnabled(kObservationPlotOptionsDialog, kCoverageName, any);
        tkSetControlEnabled(kObservationPlotOptionsDialog, kCoverage, any);
        // The test of any comes first, so p is not read when it is null.
        const bool legends = any && (p->kind == opkTimeSeries || p->kind == opkProfile);
        tkSetControlEnabled(kObservationPlotOptionsDialog, kObjectLegend, legends);
        tkSetControlEnabled(kObservationPlotOptionsDialog, kCurveLegend, legends);
        // Has to follow the call for the whole kind group, which has just enabled this button
        // along with the others; here it is turned off again for a coverage without a plan object.
        if (any) tkSetControlEnabled(kObservationPlotOptionsDialog, kProfile, coverageHasPlanObject(p));
    }

    // A renamed plot shows its new name in the list at once.
    void followName() {
        ObservationPlot* p = current();
        if (!p) return;
        char typed[255] = {};
        tkGetString(kObservationPlotOptionsDialog, kName, typed, sizeof typed);
        if (std::strcmp(typed, p->name) != 0) setText(p->name, sizeof p->name, typed);
        // The sizes are compared first, so the index is used only when there is a noted name for
        // each working plot.
        if (shownNames_.size() != work_.size() || shownNames_[static_cast<std::size_t>(selected_)] != p->name)
            fillList();
    }

    // False when memory ran out (the dialog then ends).
    bool addPlot() {
        // The number given is one more than the present count: with two plots in the list the new
        // one is initialised as number 3.
        ObservationPlot* p = newPlot(static_cast<int>(work_.size()) + 1);
        if (!p) return false;
        // A null origin marks the plot as new, and commit will append it to the list.
        work_.push_back({p, nullptr});
        selected_ = static_cast<int>(work_.size()) - 1;
        fillList();
        bindCurrent();
        return true;
    }

    void deletePlot() {
        if (!current()) return;
        // The controls let go of the plot before it is freed, as a bound control could otherwise
        // write into released memory.
        bindSpare();
        freePlot(current());
        work_.erase(work_.begin() + selected_);
        // The selection stays on the same row, which now holds the next plot. If the last of three
        // is deleted, row 2 becomes row 1; if the sole plot is deleted, the selection becomes -1
        // and bindCurrent turns to the spare fields.
        if (selected_ >= static_cast<int>(work_.size())) selected_ = static_cast<int>(work_.size()) - 1;
        fillList();
        bindCurrent();
    }

    void pick() {
        // Starts from the present row, and a row outside the list is ignored, so the selection is
        // replaced only by a valid one.
        std::int32_t row = selected_;
        tkGetSelection(kObservationPlotOptionsDialog, kList, &row);
        if (row < 0 || row >= static_cast<int>(work_.size())) return;
        selected_ = row;
        bindCurrent();
    }

    void chooseKind() {
        ObservationPlot* p = current();
        if (!p) return;
        std::int32_t kind = p->kind;
        tkGetSelection(kObservationPlotOptionsDialog, kKindGroup, &kind);
        // Choosing the kind the plot already has ends here, which keeps titles the user has edited
        // from being overwritten by the standard ones.
        if (kind == p->kind || kind < 0 || kind > opkProfile) return;
        p->kind = kind;
        setKindTitles(p);
        if (kind == opkErrorVsSimulation) obiInitSimulationFlags(p->coverage);
        enable();
    }

    void chooseCoverage() {
        ObservationPlot* p = current();
        if (!p) return;
        // A null result keeps the coverage the plot had. The controls are updated afterwards
        // because the profile button depends on the coverage's object kind.
        if (Coverage* c = obSelectPlotCoverage(p->coverage)) {
            p->coverage = c;
            tkSetText(kObservationPlotOptionsDialog, kCoverageName, c->name);
        }
        enable();
    }

    // Writes the working copies, so edits not yet confirmed with OK are in the exported file.
    void exportPlots() {
        std::string directory, name = "export.wks";
        ouGetStartDirectory(directory);
        if (!ouGetSaveFileName("Enter the file name", directory, name, 999)) return;
        std::string path = directory;
        // A separator is added only when the directory lacks one: "/data" and "/data/" both give
        // "/data/export.wks". An empty directory leaves the bare file name.
        if (!path.empty() && path.back() != '/') path += '/';
        path += name;
        std::vector<ObservationPlot*> plots;
        // Plots that are not displayed are passed on as well, in the order of the dialog's list.
        for (const Working& w : work_) plots.push_back(w.plot);
        obiExportPlotsToPath(path.c_str(), plots.data(), static_cast<int>(plots.size()));
    }

    // Row of the selected plot in work_, or -1 for none. It is set from outside once, before the
    // first fillList.
    int selected_ = -1;

private:
    std::vector<Working>& work_;
    // The names as last put into the list box, one per row in the order of work_.
    std::vector<std::string> shownNames_;
};

// The working copies put into the plot list: the plots copied take their
// copies' contents in place, plots deleted in the dialog go, new plots are
// appended in their working order.
void commit(std::vector<Working>& work) {
    // Surviving plots are overwritten in place and not replaced, so pointers to them held
    // elsewhere, such as obCurrentPlot, stay valid.
    for (const Working& w : work)
        if (w.origin) obiCopyPlot(w.origin, w.plot);
    // Points at the link that leads to the plot being looked at, so removing the first plot needs
    // no special case. When the loop ends it is the null link at the tail, where the new plots are
    // attached.
    ObservationPlot** link = &obPlotList;
    while (ObservationPlot* p = *link) {
        bool kept = false;
        for (const Working& w : work) kept = kept || w.origin == p;
        if (kept) {
            link = &p->next;
            continue;
        }
        *link = p->next;
        // Cleared before the plot is freed, so the current plot never points at released memory.
        if (obCurrentPlot == p) obCurrentPlot = nullptr;
        freePlot(p);
    }
    for (Working& w : work) {
        if (!w.origin) {
            // A new plot is moved into the list and not copied: the list owns it from here, and
            // the working entry drops its pointer.
            w.plot->next = nullptr;
            *link = w.plot;
            link = &w.plot->next;
            w.plot = nullptr;
        } else {
            // The contents were copied into the origin in the first pass, so this copy is no
            // longer needed.
            freePlot(w.plot);
            w.plot = nullptr;
        }
    }
    // Each working entry now stands for exactly one plot of the list. With three plots at the
    // start, one deleted and two added, the count is 4.
    obPlotCount = static_cast<std::int32_t>(work.size());
    work.clear();
}

}  // namespace

bool obPlotOptions() {
    std::vector<Working> work;
    // Copies the whole list before the dialog opens. If one copy fails, those made so far are
    // freed and the list is as it was.
    for (ObservationPlot* p = obPlotList; p; p = p->next) {
        ObservationPlot* copy = newPlot(1);
        if (!copy || !obiCopyPlot(copy, p)) {
            freePlot(copy);
            freeAll(work);
            gnOutOfMemory("obPlotOptions");
            return false;
        }
        // The order is kept by the vector, so a copy must not point into the real list.
        copy->next = nullptr;
        work.push_back({copy, p});
    }
    PlotListDialog d(work);
    d.selected_ = work.empty() ? -1 : 0;
    tkFindWindow(kObservationPlotOptionsDialog, 1, 1);
    // The two legend flags are global and not part of a plot, so they are bound once here and left
    // alone by bindCurrent.
    tkBindCheck(kObservationPlotOptionsDialog, kObjectLegend, reinterpret_cast<std::int8_t*>(&obShowObjectLegend));
    tkBindCheck(kObservationPlotOptionsDialog, kCurveLegend, reinterpret_cast<std::int8_t*>(&obShowCurveLegend));
    d.fillList();
    d.bindCurrent();
    bool ok = false;
    bool outOfMemory = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kObservationPlotOptionsDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) continue;
        // Done before the event is handled, while the plot whose name was typed is still selected.
        // A click on another row or on OK therefore does not lose the name or give it to the wrong
        // plot.
        d.followName();
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == kList) {
            d.pick();
        } else if (code == kNew) {
            if (!d.addPlot()) {
                outOfMemory = true;
                break;
            }
        } else if (code == kDelete) {
            d.deletePlot();
        } else if (code >= kFirstKind && code <= kProfile) {
            d.chooseKind();
        } else if (code == kCoverage) {
            d.chooseCoverage();
        } else if (code == kOptions) {
            // The options work on the working copy, so its own fields reach the list only through
            // commit.
            if (ObservationPlot* p = d.current()) obiPlotKindOptions(p);
        } else if (code == kLabels) {
            if (ObservationPlot* p = d.current()) plPlotOptionsDialog(&p->frame);
        } else if (code == kPrint) {
            obPrintPlotWindow();
        } else if (code == kExport) {
            d.exportPlots();
        } else if (code == kName) {
            d.followName();
        }
    }
    // Comes before the window is closed and the copies are freed or moved, so the controls no
    // longer refer to them.
    bindSpare();
    tkCloseWindow(kObservationPlotOptionsDialog);
    if (outOfMemory) {
        freeAll(work);
        gnOutOfMemory("obPlotOptions");
        return false;
    }
    if (!ok) {
        freeAll(work);
        return false;
    }
    // From here the list holds the edited plots and work is empty, so the redraw that follows
    // shows the new state.
    commit(work);
    if (obPlotWindowShown) obDisplayAllPlots();
    return true;
}

bool obiPlotKindOptions(ObservationPlot* plot) {
    if (!plot) return false;
    switch (plot->kind) {
        case opkErrorVsSimulation: return obiErrorVsSimulationOptions(plot);
        case opkErrorVsTimeStep: return obiErrorVsTimeStepOptions(plot);
        case opkTimeSeries: return obiTimeSeriesOptions(plot);
        case opkProfile: return obiProfileOptions(plot);
        // Takes computed against observed, residual against observed and the error summary, and
        // also a kind outside the known ones.
        default: return obiComputedVsObservedOptions(plot);
    }
}
