/*
 * Works out which items of the two TIN menus the data and selections allow, and sets the menus to
 * match. Each update function has a wishes function fill one row per item from the TIN list, the
 * active TIN and the selections, then passes the rows to setItem, which also checks that the
 * command is built. The wishes functions touch no menu, so the rules can be read without changing
 * one. The disable functions send the same item lists through setItem with every wish false.
 */
#include "ui/tin/tin_menus.h"

#include "ui/common/shell_services.h"
#include "data/mesh/mesh.h"
#include "render/render_hooks.h"
#include "ui/select/selection/vertex_strings.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "ui/common/module_state.h"

namespace {

// These lists fix the rows' order and number: the updates size their arrays by them, 8 and 7.
constexpr int kBuildItems[] = {1, 4, 6, 7, 8, 9, 10, 11};
constexpr int kModifyItems[] = {1, 4, 6, 7, 8, 11, 13};

int selectedTins() {
    int n = 0;
    for (const SelectionCell* c = seSelectedTins.first; c; c = c->next) ++n;
    return n;
}

bool mesh2DHasData() {
    // The mesh is reached through hooks that may be unset; a missing hook or list counts as no
    // data.
    const NodeList* nodes = rdHooks.meshNodeList ? rdHooks.meshNodeList(0) : nullptr;
    const ElementList* elements = rdHooks.meshElementList ? rdHooks.meshElementList(0) : nullptr;
    return (nodes && nodes->count > 0) || (elements && elements->count > 0);
}

bool activeHasVertices() { return tnActiveTin && tnActiveTin->vertices.count > 0; }
bool activeHasTriangles() { return tnActiveTin && tnActiveTin->triangles.count > 0; }

// Enabled only when this build also carries the command out.
void setItem(int menu, int item, bool want) {
    const bool enable = want && gsCommandBuilt(currentMenuIndex, menu, item);
    // The menu is touched only when the state differs.
    if (enable != gsMenuItemEnabled(menu, item)) gsEnableMenuItem(menu, item, enable);
}

}  // namespace

int tniBuildTinMenuWishes(TinMenuWish* rows) {
    int n = 0;
    for (int item : kBuildItems) rows[n++] = {item, false};
    // Without any TIN every row keeps the false it was given above. With an active TIN of two
    // vertices, items 6 and 7 are allowed but item 4, which needs three, is not.
    if (!tnFirstTin) return n;
    const int selected = selectedTins();
    auto set = [&](int item, bool on) {
        for (int i = 0; i < n; ++i)
            if (rows[i].item == item) rows[i].enabled = on;
    };
    set(4, tnActiveTin && tnActiveTin->vertices.count >= 3);
    set(6, activeHasVertices());
    set(7, activeHasVertices());
    set(11, activeHasTriangles());
    set(8, selected >= 1);
    // Without a selection, items 1, 9 and 10 keep the grey of the first step.
    if (selected > 0) {
        set(1, selected == 1);
        set(9, selected >= 2);
        set(10, selected == 2 && mesh2DHasData());
    }
    return n;
}

int tniModifyTinMenuWishes(TinMenuWish* rows) {
    int n = 0;
    for (int item : kModifyItems) rows[n++] = {item, false};
    if (!tnFirstTin) return n;
    const bool vertexString = seVertexStringsSelected();
    const bool vertexSelected = seVerticesSelected();
    // Matched to kModifyItems by position, so the two must keep the same order: the second entry
    // is item 4's, the last item 13's.
    const bool on[] = {activeHasVertices(), vertexString,         vertexSelected,   activeHasVertices(),
                       activeHasTriangles(), activeHasTriangles(), selectedTins() >= 2};
    for (int i = 0; i < n; ++i) rows[i].enabled = on[i];
    return n;
}

void tnDisableBuildTinMenu() {
    for (int item : kBuildItems) setItem(kBuildTinMenu, item, false);
}

void tnDisableModifyTinMenu() {
    for (int item : kModifyItems) setItem(kModifyTinMenu, item, false);
}

void tnUpdateBuildTinMenu() {
    TinMenuWish rows[8];
    const int n = tniBuildTinMenuWishes(rows);
    for (int i = 0; i < n; ++i) setItem(kBuildTinMenu, rows[i].item, rows[i].enabled);
}

void tnUpdateModifyTinMenu() {
    TinMenuWish rows[7];
    const int n = tniModifyTinMenuWishes(rows);
    for (int i = 0; i < n; ++i) setItem(kModifyTinMenu, rows[i].item, rows[i].enabled);
}
