/*
 * Edits the horizontal flow barriers in two ways: all of them in one table, or the one between two
 * selected cells. The package dialog copies the stored barriers into mfBarrierWork, binds the
 * sheet to those vectors and, on OK after an edit, checks the rows and rebuilds the stored package
 * from them. New and Import replace the stored package at once and then refill the table. The cell
 * dialog works on the stored barrier directly and does not use the table.
 */
#include "ui/models/modflow/dialogs/barrier_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "ui/models/modflow/dialogs/package_dialog_steps.h"
#include "work/models/modflow/files/barrier_file.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "ui/models/modflow/ui/menu_state.h"
#include "ui/select/selection/grid_selection.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

// While the sheet is bound it points into these vectors, so they must not grow or be replaced
// before mfiUnbindBarrierSheet has run.
BarrierWork mfBarrierWork;

namespace {

constexpr int kPackageDialog = 127;
constexpr int kCellDialog = 269;
constexpr int kTable = 7;
constexpr int kFileType = 65;

// Control ids count per dialog: 4 is New in the package dialog and the barrier box in the cell
// dialog.
enum : int { kOK = 1, kCancel = 2, kNew = 4, kImport = 5, kExport = 6 };
enum : int { kBarrierBox = 4, kHcLabel = 5, kHcField = 6 };

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The six vectors are filled together, one element each per barrier, so the length of hc stands
// for them all.
int rowCount() { return static_cast<int>(mfBarrierWork.hc.size()); }

// The refusal of row r (from 0): beep, the message, and the offending cell
// current where there is one (column -1: none).
bool refuse(const char* format, int r, int column) {
    tkBeep();
    char text[160];
    // Rows count from 0 inside and from 1 for the user, as in the row titles: r = 0 is reported as
    // row 1.
    std::snprintf(text, sizeof text, format, r + 1);
    gnMessage(mkStop, text);
    if (column >= 0) tkSetSheetCurrentCell(kPackageDialog, kTable, column, r);
    return false;
}

bool checkRow(int r, int ni, int nj, int nk) {
    const BarrierWork& w = mfBarrierWork;
    const int k = w.k[at(r)], i1 = w.i1[at(r)], j1 = w.j1[at(r)], i2 = w.i2[at(r)], j2 = w.j2[at(r)];
    const char* adjacent = "Barrier cells must be adjacent.  The cells specified in row %d are not adjacent";
    const char* outside = "The cells specified in row %d lie outside the grid";
    if (i1 != i2 && j1 != j2) return refuse(adjacent, r, -1);
    if (i1 == i2 && j1 != j2 - 1 && j1 != j2 + 1) return refuse(adjacent, r, 4);
    if (j1 == j2 && i1 != i2 - 1 && i1 != i2 + 1) return refuse(adjacent, r, 3);
    if (k > nk) return refuse("The k value specified in row %d is greater than the number of layers in the grid", r, 0);
    if (k < 1) return refuse(outside, r, 0);
    if (i1 < 1 || i1 > ni) return refuse(outside, r, 1);
    if (j1 < 1 || j1 > nj) return refuse(outside, r, 2);
    // Adjacent cells can still straddle the edge: with ni = 10, I1 = 10 and I2 = 11 get past the
    // tests above and are caught here.
    if (i2 < 1 || i2 > ni) return refuse(outside, r, 3);
    if (j2 < 1 || j2 > nj) return refuse(outside, r, 4);
    return true;
}

bool askToReplace() {
    // With no package, or one still marked as default, there is no user data to lose and no
    // question is asked.
    if (!mfBarrier || mfBarrier->isDefault) return true;
    unsigned char answer = 0;
    gnInquiry(mkInquiry, "This will delete all current horizontal flow barrier data", &answer);
    return answer != 0;
}

// The table is unbound and emptied before the package behind it goes. The result of
// mfInitializeBarrier is not returned, so the callers test mfBarrier afterwards.
void renew() {
    mfiFreeBarrierDialog();
    mfFreeBarrier();
    mfInitializeBarrier();
}

bool importPackage() {
    return mfiImportPackageFile(
        "Enter Barrier Package File Name", kFileType, "*.hfb", renew,
        [](const char* path) {
            if (!mfBarrier || !mfImportBarrier(path, mfBarrier, false)) return false;
            // The imported data now counts as the user's, so the next New or Import asks before
            // replacing it.
            mfBarrier->isDefault = 0;
            return true;
        },
        [] { return mfBarrier && mfInitializeBarrierDialog(); });
}

void exportPackage() {
    std::string directory = mfSaveDirectory;
    std::string name = mfBarrier->hfbFile;
    if (!ouGetSaveFileName("Enter Barrier Package File Name", directory, name, kFileType)) return;
    mfExportBarrier(mfiJoinPath(directory, name).c_str(), false);
}

}  // namespace

bool mfInitializeBarrierDialog() {
    const int d = kPackageDialog;
    // Filled apart and moved in at the end, so running out of memory leaves mfBarrierWork as it
    // was.
    BarrierWork w;
    try {
        for (BarrierLayer* layer = mfBarrier ? mfBarrier->layers : nullptr; layer; layer = layer->next)
            for (FlowBarrier* b = layer->first; b; b = b->next) {
                // The indices come from the two cells, so a barrier lacking either gets no row.
                if (!b->cell1 || !b->cell2) continue;
                w.k.push_back(b->cell1->k);
                w.i1.push_back(b->cell1->i);
                w.j1.push_back(b->cell1->j);
                w.i2.push_back(b->cell2->i);
                w.j2.push_back(b->cell2->j);
                w.hc.push_back(b->hydchr);
            }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfInitializeBarrierDialog");
        return false;
    }
    mfBarrierWork = std::move(w);
    const int n = rowCount();
    // The sheet is given one row even when there are no barriers; it is then disabled below.
    tkSetSheetSize(d, kTable, 6, n > 0 ? n : 1);
    const char* titles[6] = {"K", "I1", "J1", "I2", "J2", "HC"};
    tkSetSheetColumnWidth(d, kTable, -1, 40);
    for (int c = 0; c < 6; ++c) {
        tkSetSheetColumnTitle(d, kTable, c, titles[c]);
        if (c < 5) tkSetSheetColumnWidth(d, kTable, c, 40);
    }
    if (n == 0) {
        tkDisableControl(d, kTable);
        return true;
    }
    tkEnableControl(d, kTable);
    BarrierWork& b = mfBarrierWork;
    // This order must match the titles and the column numbers that checkRow passes to refuse,
    // where 3 is I2 and 4 is J2.
    std::int32_t* columns[5] = {b.k.data(), b.i1.data(), b.j1.data(), b.i2.data(), b.j2.data()};
    tkBindSheetLongs(d, kTable, 5, n, 0, 0, columns);
    for (int r = 0; r < n; ++r) {
        char title[16];
        std::snprintf(title, sizeof title, "%d", r + 1);
        tkSetSheetRowTitle(d, kTable, r, title);
        // HC is the one real column, bound row by row straight to its element of the vector.
        double* hc = &b.hc[at(r)];
        tkBindSheetReals(d, kTable, 1, 1, 5, r, &hc, 5);
    }
    return true;
}

bool mfiApplyBarrierTable() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int n = rowCount();
    // Every row is checked before the stored barriers go, so a refused row
    // leaves the package, its counts and its file name as they were.
    for (int r = 0; r < n; ++r)
        if (!checkRow(r, ni, nj, nk)) return false;
    mfFreeBarrier();
    if (!mfInitializeBarrier()) return false;
    BarrierWork& w = mfBarrierWork;
    for (int r = 0; r < n; ++r) {
        BarrierLayer* layer = mfBarrier->layers;
        // Layers form a list in order from 1, so the walk takes k - 1 steps: k = 3 moves on twice.
        for (int k = 1; layer && k < w.k[at(r)]; ++k) layer = layer->next;
        if (!layer) return false;
        // The count passed is the number of barriers the layer holds before this one. The layer's
        // count and the package's total are raised here, after the barrier is in.
        if (!mfAddBarrier(layer, w.k[at(r)], &w.i1[at(r)], &w.j1[at(r)], &w.i2[at(r)], &w.j2[at(r)], &w.hc[at(r)],
                          layer->count))
            return false;
        ++layer->count;
        ++mfBarrier->nhfb;
    }
    return true;
}

void mfiUnbindBarrierSheet() { mfiUnbindSheetCells(kPackageDialog, kTable); }

void mfiFreeBarrierDialog() {
    // The sheet must let go before the assignment destroys the vectors it points into.
    mfiUnbindBarrierSheet();
    mfBarrierWork = BarrierWork{};
}

void mfBarrierPackageDialog() {
    if (!mfBarrier) {
        tkBeep();
        return;
    }
    const int d = kPackageDialog;
    gnBusyCursor(1);
    if (!mfInitializeBarrierDialog()) {
        gnBusyCursor(0);
        tkCloseWindow(d);
        return;
    }
    // Set by a table event and cleared by New and Import, whose data is already stored. OK on an
    // unedited table therefore skips the rebuild.
    bool edited = false, redraw = false;
    for (;;) {
        const int code = mfiNextPackageDialogEvent(d);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == kOK) {
            // A refused row keeps the dialog open with the user's entries still in the table.
            if (edited && !mfiApplyBarrierTable()) continue;
            redraw = true;
            break;
        }
        bool alive = true;
        switch (code) {
            case kTable: edited = true; break;
            case kNew:
                if (!askToReplace()) break;
                renew();
                edited = false;
                alive = mfBarrier && mfInitializeBarrierDialog();
                break;
            case kImport:
                if (!askToReplace()) break;
                edited = false;
                alive = importPackage();
                break;
            case kExport: exportPackage(); break;
            default: break;
        }
        // New or Import ended without a usable package or table, so the dialog closes as there is
        // nothing left to edit.
        if (!alive) break;
    }
    tkCloseWindow(d);
    mfiFreeBarrierDialog();
    gnBusyCursor(0);
    if (redraw) tkRequestRedraw(0);
}

void mfHFBPackageDialog() { mfBarrierPackageDialog(); }

void mfCellBarrierDialog() {
    GridCell** cells = nullptr;
    GridNode** nodes = nullptr;
    const int count = seGetSelectedGridCells(&cells, &nodes);
    // The two pointers are copied out before the arrays are freed; the cells themselves belong to
    // the grid. With fewer than two selected, both stay null.
    GridCell* pair[2] = {count >= 2 ? cells[0] : nullptr, count >= 2 ? cells[1] : nullptr};
    std::free(cells);
    std::free(nodes);
    if (!mfBarrier || !mfiSideNeighbours(pair, 2)) {
        tkBeep();
        return;
    }
    const int d = kCellDialog;
    FlowBarrier* barrier = mfFindBarrier(pair[0], pair[1]);
    // Bound to the box and followed by the HC field, which is open only while the barrier is on.
    std::int8_t exists = barrier ? 1 : 0;
    double hc = barrier ? barrier->hydchr : 0.0;
    tkSetControlEnabled(d, kHcField, exists != 0);
    tkSetControlEnabled(d, kHcLabel, exists != 0);
    tkBindCheck(d, kBarrierBox, &exists);
    tkBindReal(d, kHcField, &hc, 5);
    const bool ok = tkRunDialog(d, [&](int code) {
        if (code != kBarrierBox) return;
        tkSetControlEnabled(d, kHcField, exists != 0);
        tkSetControlEnabled(d, kHcLabel, exists != 0);
    });
    // exists and hc are locals of this call, so the controls must be unbound before it returns.
    mfiUnbindControl(d, kBarrierBox);
    mfiUnbindControl(d, kHcField);
    tkCloseWindow(d);
    if (!ok) return;
    // The box against what was stored gives four cases: on and present changes the conductance, on
    // and absent adds, off and present deletes, off and absent does nothing.
    if (exists && barrier)
        barrier->hydchr = hc;
    else if (exists)
        mfAddNewBarrier(pair[0], pair[1], hc);
    else if (barrier)
        mfDeleteBarrier(barrier);
    tkRequestRedraw(0);
}

void mfBarrierDialog() { mfCellBarrierDialog(); }
