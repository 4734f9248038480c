/*
 * Decides which items of three mesh menus are enabled and passes the differences to the menu bar.
 * For each menu, a wish function first lists all the items it governs as disabled, then switches
 * on those that the mesh data and the current selections allow. The update functions hand these
 * rows to a common step, which also requires the command to be built and touches only items whose
 * state changes. The wish functions only read the mesh and selection globals, so they can be
 * called without changing a menu.
 */
#include "ui/mesh/edit/mesh_menus.h"

#include <cstddef>

#include "ui/common/shell_services.h"
#include "data/geology/solids/solid.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/common/module_state.h"

namespace {

// Item numbers within each popup. A number left out of a table gets no row, so the updates never
// touch that item.
constexpr int kBuildItems[] = {0, 1, 2, 4, 5, 6, 8, 9};
constexpr int kModifyItems[] = {1, 3, 6, 8, 9, 10, 11, 12, 13, 15};
constexpr int k3DItems[] = {0, 1, 3, 4, 5, 7, 8, 9, 11, 13};

bool meiHasData(const Mesh& mesh) { return mesh.nodes.count > 0 || mesh.elements.count > 0; }

bool meiAnyElementSelected(const ElementList& list) {
    for (const Element* e = list.first; e; e = e->next)
        if (e->selected) return true;
    return false;
}

// At least one face of the 3D mesh's face list selected, but not every one.
bool meiSomeFacesSelected() {
    // An empty face list leaves some false and so gives false. With three faces, one or two
    // selected give true, none or all three give false.
    bool some = false, all = true;
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (f->selected)
            some = true;
        else
            all = false;
    }
    return some && !all;
}

// N is deduced from the table, and rows must have room for that many entries. Every row starts
// disabled, so an early return on an empty mesh greys the whole set.
template <std::size_t N>
int meiRows(const int (&items)[N], MeshMenuWish* rows) {
    for (std::size_t i = 0; i < N; ++i) rows[i] = {items[i], false};
    return static_cast<int>(N);
}

// An item without a row is ignored silently, so a new item must be added to its table as well as
// to the wish function.
void meiSet(MeshMenuWish* rows, int n, int item, bool on) {
    for (int i = 0; i < n; ++i)
        if (rows[i].item == item) rows[i].enabled = on;
}

// Enabled only when this build also carries the command out.
void meiApply(int popup, const MeshMenuWish* rows, int n) {
    for (int i = 0; i < n; ++i) {
        const bool enable = rows[i].enabled && gsCommandBuilt(currentMenuIndex, popup, rows[i].item);
        if (enable != gsMenuItemEnabled(popup, rows[i].item)) gsEnableMenuItem(popup, rows[i].item, enable);
    }
}

}  // namespace

int meiBuildMeshMenuWishes(MeshMenuWish* rows) {
    const int n = meiRows(kBuildItems, rows);
    if (!meiHasData(me2DMesh)) return n;
    for (int item : {0, 4, 5, 6, 8, 9}) meiSet(rows, n, item, true);
    const bool selection = seSelected2DNodes.first || meiAnyElementSelected(me2DMesh.elements);
    meiSet(rows, n, 1, selection);
    meiSet(rows, n, 2, selection);
    return n;
}

int meiModifyMeshMenuWishes(MeshMenuWish* rows) {
    const int n = meiRows(kModifyItems, rows);
    if (!meiHasData(me2DMesh)) return n;
    for (int item : {3, 6, 9, 10, 11, 12, 13, 15}) meiSet(rows, n, item, true);
    // Needs exactly two selected nodes, not at least two.
    meiSet(rows, n, 1, seCountSelection(&seSelected2DNodes) == 2);
    meiSet(rows, n, 8, seSelectedNodeStrings != nullptr);
    return n;
}

int mei3DMeshMenuWishes(MeshMenuWish* rows) {
    const int n = meiRows(k3DItems, rows);
    if (!meiHasData(me3DMesh)) return n;
    for (int item : {1, 3, 4, 5, 7, 11}) meiSet(rows, n, item, true);
    meiSet(rows, n, 8, meiSomeFacesSelected());
    meiSet(rows, n, 0, solidList != nullptr);
    // Nodes alone have nothing to judge or refine.
    meiSet(rows, n, 9, me3DMesh.elements.count > 0);
    meiSet(rows, n, 13, me3DMesh.elements.count > 0);
    return n;
}

void meUpdateBuildMeshMenu() {
    // Sized from the same table that fills it, so the two cannot drift apart.
    MeshMenuWish rows[sizeof kBuildItems / sizeof kBuildItems[0]];
    meiApply(5, rows, meiBuildMeshMenuWishes(rows));
}

void meUpdateModifyMeshMenu() {
    MeshMenuWish rows[sizeof kModifyItems / sizeof kModifyItems[0]];
    meiApply(6, rows, meiModifyMeshMenuWishes(rows));
}

void meUpdate3DMeshMenu() {
    MeshMenuWish rows[sizeof k3DItems / sizeof k3DItems[0]];
    // Popup 5 is also the number used for Build Mesh; currentMenuIndex tells the commands of the
    // two apart in the build check.
    meiApply(5, rows, mei3DMeshMenuWishes(rows));
}
