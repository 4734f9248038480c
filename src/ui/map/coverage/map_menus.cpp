/*
 * Works out which items of the Feature Objects menu should be enabled and brings the menu into
 * line. The first step turns the current coverage, its selection, the grid, the grid frame and the
 * model flags into rows and does not touch the menu. The second combines each row with whether the
 * command is built and changes only items whose state differs. Nothing is remembered between
 * calls, so the update has to run again after any of that state changes.
 */
#include "ui/map/coverage/map_menus.h"

#include "ui/common/shell_services.h"
#include "data/grid/grid.h"
#include "data/grid/grid_frame.h"
#include "data/map/coverage/coverage.h"
#include "data/models/model_flags.h"
#include "ui/select/feature_selection.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kItems[] = {1, 5, 6, 9, 10, 12, 13, 15, 16, 17, 19, 20, 21};

bool anyGrid() {
    int cells = 0, nodes = 0, ni = 0, nj = 0, nk = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // A 3D grid needs all three dimensions: 10 by 10 by 0 does not count.
    return cells > 0 || (ni > 0 && nj > 0 && nk > 0);
}

}  // namespace

int feiMapMenuWishes(MapMenuWish* rows) {
    int n = 0;
    for (int item : kItems) rows[n++] = {item, false};
    // An item number missing from kItems matches no row and is silently ignored, so a new item
    // must be added there as well.
    auto set = [&](int item, bool on) {
        for (int i = 0; i < n; ++i)
            if (rows[i].item == item) rows[i].enabled = on;
    };
    const Coverage* c = currentCoverage;
    if (!c || (!c->nodes.head && !c->points.head)) {
        // Only the two conversions that need no features but a frame.
        set(16, gridFrame != nullptr);
        set(17, gridFrame != nullptr);
        return n;
    }
    int count = 0;
    // Count is reused by the two calls below, so its value for points has to be taken at once.
    seGetSelectedFeaturePoint(&count, seFpPointsAndNodes);
    const bool pointSelected = count > 0;
    const bool arcSelected = seGetSelectedFeatureArc(&count) != nullptr;
    const bool polygonSelected = seGetSelectedFeaturePoly(&count) != nullptr;
    const bool arcs = c->arcs.count >= 1;
    set(6, c->arcs.head != nullptr);
    set(12, c->arcs.head != nullptr);
    set(5, arcs);
    set(9, arcs && arcSelected);
    set(10, arcs && arcSelected);
    set(1, pointSelected || arcSelected || polygonSelected);
    set(13, anyGrid());
    set(15, true);
    set(16, true);
    set(17, true);
    set(19, modflowPresent != 0);
    set(20, mpModelDefined != 0);
    set(21, mtModelExists != 0);
    return n;
}

void feUpdateMapMenus() {
    // Sized from kItems, so the buffer grows with the table.
    MapMenuWish rows[sizeof kItems / sizeof kItems[0]];
    const int n = feiMapMenuWishes(rows);
    for (int i = 0; i < n; ++i) {
        const bool enable = rows[i].enabled && gsCommandBuilt(currentMenuIndex, kFeatureObjectsMenu, rows[i].item);
        if (enable != gsMenuItemEnabled(kFeatureObjectsMenu, rows[i].item))
            gsEnableMenuItem(kFeatureObjectsMenu, rows[i].item, enable);
    }
}
