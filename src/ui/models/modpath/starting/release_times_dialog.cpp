#include "ui/models/modpath/starting/release_times_dialog.h"

#include <cstdint>
#include <vector>

#include "ui/models/femwater/dialogs/time_table.h"
#include "data/models/modpath/modpath_data.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kReleaseTimesDialog = kMpReleaseTimesDialog;
enum : int { kChoice = 4, kTime = 7, kTimeLabel = 8, kEditTimes = 9 };
enum : std::int32_t { kSingle = 0, kMultiple = 1 };

// The dialog's own copy of the times. The edit is bound to `single`, not to
// the list, because the time table may replace the list's storage while
// the dialog is open; `single` is the list's first time whenever the
// single choice is shown.
struct ReleaseWork {
    std::vector<double> times;
    int count = 0;
    std::int32_t choice = kSingle;  // bound: follows the buttons at once
    std::int32_t shownChoice = kSingle;  // what the controls were last set for
    double single = 0.0;
};

void showChoice(const ReleaseWork& w) {
    const bool single = w.choice == kSingle;
    tkSetControlEnabled(kReleaseTimesDialog, kTime, single);
    tkSetControlEnabled(kReleaseTimesDialog, kTimeLabel, single);
    tkSetControlEnabled(kReleaseTimesDialog, kEditTimes, !single);
}

void makeSingle(ReleaseWork* w) {
    w->single = mpiKeepFirstReleaseTime(&w->times, &w->count);
    tkSetReal(kReleaseTimesDialog, kTime, w->single, 1);
}

void handle(ReleaseWork* w, int code) {
    if (code == kEditTimes) {
        fwSpreadsheetOptionsDialog(w->times, w->count);
        w->times.resize(static_cast<std::size_t>(w->count > 0 ? w->count : 0), 0.0);
        return;
    }
    std::int32_t choice = w->choice;
    tkGetSelection(kReleaseTimesDialog, kChoice, &choice);
    if (choice == w->shownChoice) return;
    w->choice = w->shownChoice = choice;
    if (choice == kSingle) makeSingle(w);
    showChoice(*w);
}

}  // namespace

double mpiKeepFirstReleaseTime(std::vector<double>* times, int* count) {
    const double first = *count > 0 && !times->empty() ? times->front() : 0.0;
    times->assign(1, first);
    *count = 1;
    return first;
}

void mpReleaseTimesDialog() {
    const StartingParticle* first = mpStartingParticles;
    while (first && !first->selected) first = first->next;
    if (!first) {
        gnMessage(mkWarning, "Starting point(s) must first be selected.");
        return;
    }
    ReleaseWork w;
    w.times = first->releaseTimes;
    w.count = static_cast<int>(w.times.size());
    // Only exactly one time is shown as a single time: a particle left with
    // none by an emptied table opens on the table's choice.
    w.choice = w.shownChoice = w.count == 1 ? kSingle : kMultiple;
    w.single = w.count > 0 ? w.times.front() : 0.0;

    tkFindWindow(kReleaseTimesDialog, 1, 1);
    tkBindSelection(kReleaseTimesDialog, kChoice, &w.choice);
    tkBindReal(kReleaseTimesDialog, kTime, &w.single, 1);
    showChoice(w);
    const bool ok = tkRunDialog(kReleaseTimesDialog, [&](int code) { handle(&w, code); });
    if (ok) {
        if (w.choice == kSingle) {
            tkGetReal(kReleaseTimesDialog, kTime, &w.single);
            w.times.assign(1, w.single);
            w.count = 1;
        }
        w.times.resize(static_cast<std::size_t>(w.count > 0 ? w.count : 0), 0.0);
        for (StartingParticle* p = mpStartingParticles; p; p = p->next)
            if (p->selected) mpSetReleaseTimes(p, w.times.data(), static_cast<int>(w.times.size()));
    } else {
        tkRestoreBoundValues(kReleaseTimesDialog);
    }
    tkCloseWindow(kReleaseTimesDialog);
}
