/*
 * Runs the dialog that finds a record of either grid by its id or its indices and selects it. The
 * indices and the id live in file-level variables bound to the fields; on a dialog event the
 * fields are read, compared with the values last shown, and bound again when something changed. An
 * index of 0 swaps the id field for a text of all matching ids, built by seiListGridIds and
 * seiFormatIdRanges. The shown id, the list and the final selection all take their ids from idOf,
 * so they agree with each other.
 */
#include "ui/select/selection/grid_find_cell.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "ui/select/selection/grid_selection.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kGridFindCellDialog = 195;
constexpr int kIdEdit = 4, kIEdit = 5, kJEdit = 6, kKEdit = 7, kKLabel = 11, kIdLabel = 8, kIdList = 12;
constexpr int kListWidth = 195;
constexpr std::size_t kListLimit = 256;

// Remembered between uses and shared by both grids.
std::int32_t rememberedI = 1, rememberedJ = 1, rememberedK = 1, rememberedId = 1;

int toolkitWidth(const char* text) {
    int width = 0, ascent = 0, descent = 0;
    // The font number 2 travels in a pointer argument; it is a value to pass on, not an address to
    // read. Ascent and descent are required outputs that go unused.
    tkMeasureText(text, reinterpret_cast<const void*>(2), &width, &ascent, &descent);
    return width;
}

struct Counts {
    int ni = 0, nj = 0, nk = 1;
    int total() const { return ni * nj * nk; }
};

// Takes the cell counts and turns them into node counts for a mesh-centred grid: 10 by 5 cells
// become 11 by 6 nodes, with nk staying 1 in 2D. False means there is no grid to search.
bool recordCounts(bool is2D, Counts* c) {
    GridHeader& grid = is2D ? gd2DGrid : gd3DGrid;
    if (is2D) {
        if (gdGet2DGridDimensions(&c->ni, &c->nj) <= 0) return false;
        c->nk = 1;
    } else {
        gdGet3DGridDimensions(&c->ni, &c->nj, &c->nk);
    }
    // Tested before the counts are raised, since adding one to an empty axis would make it look
    // like one node.
    if (c->ni <= 0 || c->nj <= 0 || c->nk <= 0) return false;
    if (grid.type != 1) {
        ++c->ni;
        ++c->nj;
        if (!is2D) ++c->nk;
    }
    return true;
}

int idOf(bool is2D, int i, int j, int k) {
    const GridHeader& g = is2D ? gd2DGrid : gd3DGrid;
    if (is2D)
        return g.type == 1 ? gdGet2DGridCellId(i, j, g.codeI, g.codeJ) : gdGet2DGridNodeId(i, j, g.codeI, g.codeJ);
    return g.type == 1 ? gdGet3DGridCellId(i, j, k, g.codeI, g.codeJ, g.codeK)
                       : gdGet3DGridNodeId(i, j, k, g.codeI, g.codeJ, g.codeK);
}

// The indices of an id, by searching the index space (ids depend on the
// axis codes).
bool indicesOf(bool is2D, const Counts& c, int id, int* i, int* j, int* k) {
    // Costs up to ni * nj * nk id computations, which is acceptable for one typed id but not
    // inside a loop over records. The outputs stay untouched when no index triple gives the id.
    for (int kk = 1; kk <= c.nk; ++kk)
        for (int jj = 1; jj <= c.nj; ++jj)
            for (int ii = 1; ii <= c.ni; ++ii)
                if (idOf(is2D, ii, jj, kk) == id) {
                    *i = ii, *j = jj, *k = kk;
                    return true;
                }
    return false;
}

}  // namespace

std::vector<int> seiListGridIds(bool is2D, int ni, int nj, int nk, int i, int j, int k) {
    std::vector<int> ids;
    // K is neutralised in 2D, so that a K left over from the 3D grid cannot filter out the single
    // layer.
    if (is2D) nk = 1, k = 0;
    for (int kk = 1; kk <= nk; ++kk) {
        if (k && kk != k) continue;
        for (int jj = 1; jj <= nj; ++jj) {
            if (j && jj != j) continue;
            for (int ii = 1; ii <= ni; ++ii)
                if (!i || ii == i) ids.push_back(idOf(is2D, ii, jj, kk));
        }
    }
    return ids;
}

// Works on its own copy of the ids, so sorting leaves the caller's list alone. Ids 8, 1, 2, 3, 4,
// 7 come out as "1-4,7,8" when the width allows it.
std::string seiFormatIdRanges(std::vector<int> ids, int width, int (*measure)(const char* text)) {
    if (!measure) measure = toolkitWidth;
    std::sort(ids.begin(), ids.end());
    std::string text;
    char part[24];
    auto append = [&](const char* format, int id) {
        std::snprintf(part, sizeof part, format, id);
        text += part;
    };
    std::size_t q = 0;
    // The length limit bounds the work when an index of 0 matches a huge number of records; the
    // width cut further down measures the text again for each character it drops.
    while (q < ids.size() && text.size() <= kListLimit) {
        // A run of consecutive ids from q.
        std::size_t end = q;
        while (end + 1 < ids.size() && ids[end + 1] == ids[end] + 1) ++end;
        append(q == 0 ? "%d" : ",%d", ids[q]);
        // A run of four or more is worth a range: 5 to 8 becomes "5-8", while 5 to 7 is written
        // out as "5,6,7".
        if (end - q + 1 >= 4) {
            append("-%d", ids[end]);
        } else {
            for (std::size_t r = q + 1; r <= end && text.size() <= kListLimit; ++r) append(",%d", ids[r]);
        }
        q = end + 1;
    }
    bool cut = false;
    while (!text.empty() && measure(text.c_str()) > width) {
        text.pop_back();
        cut = true;
    }
    if (cut) text += "...";
    return text;
}

void seFindCellDialog(int is2DArgument) {
    const bool is2D = is2DArgument != 0;
    GridHeader& grid = is2D ? gd2DGrid : gd3DGrid;
    Counts c;
    // Without cells in the grid the command ends here, before a window is opened.
    if (!recordCounts(is2D, &c)) return;
    noRefreshStaleGridElevations(&grid, is2D ? 7 : 10);
    if (!tkFindWindow(kGridFindCellDialog, 1, 1)) return;
    tkSetControlEnabled(kGridFindCellDialog, kKEdit, !is2D);
    tkSetControlEnabled(kGridFindCellDialog, kKLabel, !is2D);
    // The remembered values may come from a larger grid or from the other one. An index beyond the
    // present count falls back to 1, while 0 is kept because it stands for every value.
    if (rememberedI > c.ni) rememberedI = 1;
    if (rememberedJ > c.nj) rememberedJ = 1;
    if (rememberedK > c.nk) rememberedK = 1;
    auto bindIndices = [&] {
        tkBindLong(kGridFindCellDialog, kIEdit, &rememberedI);
        tkSetLongLimits(kGridFindCellDialog, kIEdit, 0, c.ni);
        tkBindLong(kGridFindCellDialog, kJEdit, &rememberedJ);
        tkSetLongLimits(kGridFindCellDialog, kJEdit, 0, c.nj);
        if (!is2D) {
            tkBindLong(kGridFindCellDialog, kKEdit, &rememberedK);
            tkSetLongLimits(kGridFindCellDialog, kKEdit, 0, c.nk);
        }
    };
    auto allIndicesSet = [&] { return rememberedI && rememberedJ && (is2D || rememberedK); };
    // Two states of the dialog: with all indices set, the id field is shown and bound; with a 0
    // among them, the field gives way to the list text. It must run after the indices are settled,
    // as the id is computed from them.
    auto showIdOrList = [&] {
        if (allIndicesSet()) {
            tkShowControl(kGridFindCellDialog, kIdEdit);
            tkShowControl(kGridFindCellDialog, kIdLabel);
            tkHideControl(kGridFindCellDialog, kIdList);
            rememberedId = idOf(is2D, rememberedI, rememberedJ, rememberedK);
            tkBindLong(kGridFindCellDialog, kIdEdit, &rememberedId);
            tkSetLongLimits(kGridFindCellDialog, kIdEdit, 1, c.total());
        } else {
            // The value -1 marks the id field as out of use; readFields reads that field only
            // while the id seen last is above 0.
            rememberedId = -1;
            tkHideControl(kGridFindCellDialog, kIdEdit);
            tkHideControl(kGridFindCellDialog, kIdLabel);
            tkShowControl(kGridFindCellDialog, kIdList);
            const std::vector<int> ids = seiListGridIds(is2D, c.ni, c.nj, c.nk, rememberedI, rememberedJ, rememberedK);
            tkSetLabel(kGridFindCellDialog, kIdList, seiFormatIdRanges(ids, kListWidth).c_str());
        }
    };
    // Reading a bound field stores into its variable, so the values seen
    // last are kept apart to tell what the user changed.
    struct Seen {
        std::int32_t i, j, k, id;
    };
    Seen seen{};
    auto bindAll = [&] {
        bindIndices();
        showIdOrList();
        seen = {rememberedI, rememberedJ, rememberedK, rememberedId};
    };
    // The fields as typed now; false when a typed index or id is unreadable.
    auto readFields = [&](Seen* now) {
        *now = seen;
        if (tkGetLong(kGridFindCellDialog, kIEdit, &now->i) || tkGetLong(kGridFindCellDialog, kJEdit, &now->j)) return false;
        if (!is2D && tkGetLong(kGridFindCellDialog, kKEdit, &now->k)) return false;
        // An unreadable id falls back to the one shown before instead of failing the whole read,
        // so a changed index still takes effect.
        if (seen.id > 0 && tkGetLong(kGridFindCellDialog, kIdEdit, &now->id)) now->id = seen.id;
        return true;
    };
    // Indices typed win over the id; an id typed with the indices unchanged
    // moves them to its record.
    auto take = [&](const Seen& now) {
        if (now.i != seen.i || now.j != seen.j || now.k != seen.k) {
            // Typed indices are held within 0 and the count: with 10 records along I, 15 becomes
            // 10 and -2 becomes 0, the value for all.
            rememberedI = std::clamp(now.i, 0, c.ni);
            rememberedJ = std::clamp(now.j, 0, c.nj);
            rememberedK = is2D ? seen.k : std::clamp(now.k, 0, c.nk);
            return true;
        }
        int ti = 0, tj = 0, tk = 0;
        // The range test comes first and spares the search over the whole index space for an id
        // that cannot exist.
        if (now.id != seen.id && now.id >= 1 && now.id <= c.total() && indicesOf(is2D, c, now.id, &ti, &tj, &tk)) {
            rememberedI = ti, rememberedJ = tj;
            rememberedK = is2D ? seen.k : tk;
            return true;
        }
        // Reading the fields has already stored into the bound variables, so they are put back to
        // the values on show. The false result tells the caller that nothing needs to be bound
        // again.
        rememberedI = seen.i, rememberedJ = seen.j, rememberedK = seen.k, rememberedId = seen.id;
        return false;
    };
    bindAll();
    const bool ok = tkRunDialog(kGridFindCellDialog, [&](int) {
        Seen now;
        // The fields are bound again only after a real change, which leaves a half-typed or
        // unreadable entry as it stands.
        if (readFields(&now) && take(now)) bindAll();
    });
    if (ok) {
        // Values typed into a field that still has the focus count too.
        Seen now;
        if (readFields(&now)) take(now);
        // Both functions take a record id and a toggle flag. They are called with 0, so a record
        // found that is already selected stays selected.
        auto select = is2D ? seSelect2DGridCellById : seSelect3DGridCellByIndex;
        if (!allIndicesSet()) {
            for (int id : seiListGridIds(is2D, c.ni, c.nj, c.nk, rememberedI, rememberedJ, rememberedK)) select(id, 0);
        } else {
            select(idOf(is2D, rememberedI, rememberedJ, rememberedK), 0);
        }
    } else {
        tkRestoreBoundValues(kGridFindCellDialog);
    }
    tkCloseWindow(kGridFindCellDialog);
}
