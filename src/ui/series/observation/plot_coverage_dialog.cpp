/*
 * Offers the observation coverages in a list dialog and returns the one picked, or null. The
 * coverages are collected from the global chain, their names are copied into fixed-width rows for
 * the list box, and the row chosen at EV_ENTER indexes back into the collected pointers, so rows
 * and pointers must keep the same order.
 */
#include <array>
#include <cstdio>
#include <vector>

#include "data/map/coverage/coverage.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/toolkit.h"
#include "ui/series/observation/observation_dialogs.h"

namespace {

constexpr int kListDialog = 30;
constexpr int kList = 3;

}  // namespace

Coverage* obSelectPlotCoverage(Coverage* coverage) {
    std::vector<Coverage*> observed;
    for (Coverage* c = coverages; c; c = c->next)
        if (c->type == ctObserve) observed.push_back(c);
    // Returns before the dialog is touched, so an empty list is never shown.
    if (observed.empty()) return nullptr;
    std::vector<std::array<char, 255>> rows(observed.size());
    // Row 0 stays preselected when the given coverage is null or not an observation coverage.
    int selection = 0;
    for (std::size_t q = 0; q < observed.size(); ++q) {
        std::snprintf(rows[q].data(), 255, "%s", observed[q]->name);
        if (observed[q] == coverage) selection = static_cast<int>(q);
    }
    const int n = kListDialog;
    tkSetWindowTitle(n, "Observation Coverage List", 7);
    gniBind(n, kList, &selection, BT_INDEX, 0);
    tkFillListBox(n, kList, static_cast<int>(rows.size()), reinterpret_cast<const char(*)[255]>(rows.data()));
    const int codes[] = {EV_ENTER, EV_CANCEL};
    const int code = gniWaitFor(n, codes, 2);
    // The list dialog serves others under its own title.
    tkSetWindowTitle(n, "Select From List", 0);
    tkCloseWindow(n);
    if (code != EV_ENTER || selection < 0 || selection >= static_cast<int>(observed.size())) return nullptr;
    return observed[static_cast<std::size_t>(selection)];
}
