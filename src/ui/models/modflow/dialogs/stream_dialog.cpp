/*
 * Edits the stream segments and reaches of a simulation in dialog 270, working on copies held in
 * mfStreamWork. mfStreamPackageDialog runs the event loop; mfiInitializeStreamDialog measures the
 * first period's lists and fills the tables, and mfiShowStreamValues binds the table column of one
 * period to the two sheets. OK and Export go through store(), which carries values into the
 * periods that reuse the previous one and then rebuilds the stored lists. The options are bound
 * straight to the mfStream record, so Cancel has to put them back, while the tables are simply
 * dropped. Bindings point into the tables and the record, so they must be released before that
 * memory is.
 */
#include "ui/models/modflow/dialogs/stream_dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "data/models/modflow/dialogs/bc_values.h"
#include "ui/models/modflow/dialogs/package_dialog_steps.h"
#include "work/models/modflow/files/stream_file.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kStreamDialog = 270;
constexpr int kFileType = 66;

// The dialog code loops over runs of these ids (kFlowSave to kFlowUnitLabel, kOutSave to
// kOutUnitLabel), so a new control must not be numbered inside a run it does not belong to.
enum : int {
    kOK = 1,
    kCancel = 2,
    kNew = 4,
    kImport = 5,
    kExport = 6,
    kFlowGroup = 9,
    kFlowSave = 10,
    kFlowPrint = 11,
    kFlowNeither = 12,
    kFlowUnit = 13,
    kFlowUnitLabel = 14,
    kPeriodLabel = 15,
    kPeriodField = 16,
    kPrevious = 17,
    kNext = 18,
    kUsePrevious = 19,
    kReachSheet = 20,
    kTimeLabel = 22,
    kOutGroup = 24,
    kOutSave = 25,
    kOutNone = 26,
    kOutUnit = 27,
    kOutUnitLabel = 28,
    kComputeStages = 30,
    kConstantLabel = 31,
    kConstant = 32,
    kSegmentSheet = 33,
    kSuppressInput = 35,
    kSuppressResults = 36,
};

// Three grid positions, segment, reach number and seven values; the order of the titles in
// layOutSheets must match the column numbers bound in mfiShowStreamValues.
constexpr int kReachColumns = 12;

// State of one run of the dialog, reset each time mfStreamPackageDialog gets past its check for a
// missing record.
struct StreamDialogState {
    std::int32_t period = 1;  // bound to the period field
    // The period whose values the sheets are bound to. It lags behind period when the user types a
    // number in the field, and the event loop acts on that difference.
    int shown = 1;
    // Set by sheet events and by the Use Previous box, cleared by carryForward once later periods
    // have received the change.
    bool edited = false;
    // Set once New has thrown away the record the dialog opened with; Cancel then takes the
    // options from the four copies below.
    bool replaced = false;
    std::int32_t openFlowOption = 0, openFlowUnit = 0, openOutOption = 0, openOutUnit = 0;
};
StreamDialogState streamState;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Flow, t tributaries and the upstream segment, but at least twelve columns. With t = 3 that is
// max(12, 5) = 12, with t = 11 it is 13.
int segmentColumns(int t) { return std::max(kReachColumns, t + 2); }

// The low byte of an int flag, as its check box holds it.
std::int8_t* lowByte(std::int32_t* flag) { return reinterpret_cast<std::int8_t*>(flag); }

void unbindControl(int id) { mfiUnbindControl(kStreamDialog, id); }
void unbindCells(int sheet) { mfiUnbindSheetCells(kStreamDialog, sheet); }

// The first period with segments or reach counts unlike the first
// period's (from 1), or 0 when every period matches.
int differingPeriod() {
    // Without stress periods there is nothing to compare, which counts as a match.
    if (!mfStressPeriods) return 0;
    int n = 1;
    for (StressPeriod* p = mfStressPeriods->next; p; p = p->next) {
        ++n;
        const StreamSegment* a = mfStressPeriods->streamSegments;
        const StreamSegment* b = p->streamSegments;
        // Both lists are walked in step, so the order of the segments matters as well as their
        // numbers.
        for (; a && b; a = a->next, b = b->next)
            if (a->seg != b->seg || a->reaches.size() != b->reaches.size()) return n;
        // One list ended before the other: three segments against two leaves a non-null here and
        // reports the period.
        if (a || b) return n;
    }
    return 0;
}

template <typename T>
void sized(std::vector<std::vector<T>>& table, int rows, int periods) {
    // Tables are indexed [row][period - 1]; assign discards earlier contents and leaves zeros.
    table.assign(at(rows), std::vector<T>(at(periods), T{}));
}

// Fills the tables of every period; throws on lack of memory.
void fillTables(StreamWorkArrays& w) {
    for (BCEntryLongs* t : {&w.reachSeg, &w.reachNumber, &w.iface}) sized(*t, w.r, w.p);
    for (BCEntryReals* t : {&w.stage, &w.cond, &w.sbot, &w.stop, &w.width, &w.slope, &w.rough}) sized(*t, w.r, w.p);
    for (BCEntryLongs* t : {&w.seg, &w.ntrib, &w.iupseg, &w.nreach}) sized(*t, w.s, w.p);
    sized(w.flow, w.s, w.p);
    // One table per tributary position, each with a row per segment, so a value is found as
    // trib[position][segment][period].
    w.trib.assign(at(w.t), BCEntryLongs{});
    for (BCEntryLongs& t : w.trib) sized(t, w.s, w.p);
    w.rows.assign(at(w.r), 0);
    w.columns.assign(at(w.r), 0);
    w.layers.assign(at(w.r), 0);
    w.usePrevious.assign(at(w.p), 0);
    int r = 0;
    for (const StreamSegment* s = mfStressPeriods->streamSegments; s; s = s->next)
        for (const StreamReach& b : s->reaches) {
            // A reach without a cell keeps position 0, 0, 0 but still takes a row, so that rows
            // stay aligned with the reach tables.
            if (b.cell) {
                w.rows[at(r)] = b.cell->i;
                w.columns[at(r)] = b.cell->j;
                w.layers[at(r)] = b.cell->k;
            }
            ++r;
        }
    int p = 0;
    for (StressPeriod* sp = mfStressPeriods; sp && p < w.p; sp = sp->next, ++p) {
        w.usePrevious[at(p)] = sp->streamUsePrevious;
        const std::size_t c = at(p);
        // The first period has no predecessor, so its flag is not honoured. Periods are filled in
        // ascending order, which means column c - 1 is already complete: if periods 2 and 3 both
        // reuse, both end up with the values of period 1.
        if (p > 0 && w.usePrevious[c]) {
            auto copy = [c](auto& table) {
                for (auto& row : table) row[c] = row[c - 1];
            };
            for (BCEntryLongs* t : {&w.reachSeg, &w.reachNumber, &w.iface, &w.seg, &w.ntrib, &w.iupseg, &w.nreach})
                copy(*t);
            for (BCEntryReals* t : {&w.stage, &w.cond, &w.sbot, &w.stop, &w.width, &w.slope, &w.rough, &w.flow})
                copy(*t);
            for (BCEntryLongs& t : w.trib) copy(t);
            continue;
        }
        int s = 0;
        // The reach row runs on across the segments of a period while m restarts in each. Segments
        // of 3 and 2 reaches fill rows 0 to 2 and 3 to 4, with reach numbers 1, 2, 3 and 1, 2.
        r = 0;
        for (const StreamSegment* seg = sp->streamSegments; seg && s < w.s; seg = seg->next, ++s) {
            w.seg[at(s)][c] = seg->seg;
            w.flow[at(s)][c] = seg->flow;
            w.ntrib[at(s)][c] = static_cast<std::int32_t>(seg->itrib.size());
            // Segments with fewer tributaries than the table allows get 0 in the spare positions.
            for (int t = 0; t < w.t; ++t)
                w.trib[at(t)][at(s)][c] = at(t) < seg->itrib.size() ? seg->itrib[at(t)] : 0;
            w.iupseg[at(s)][c] = seg->iupseg;
            w.nreach[at(s)][c] = static_cast<std::int32_t>(seg->reaches.size());
            int m = 0;
            for (const StreamReach& b : seg->reaches) {
                if (r >= w.r) break;
                const std::size_t e = at(r);
                w.reachSeg[e][c] = seg->seg;
                w.reachNumber[e][c] = ++m;
                w.stage[e][c] = b.stage;
                w.cond[e][c] = b.cond;
                w.sbot[e][c] = b.sbot;
                w.stop[e][c] = b.stop;
                w.width[e][c] = b.width;
                w.slope[e][c] = b.slope;
                w.rough[e][c] = b.rough;
                w.iface[e][c] = b.iface;
                ++r;
            }
        }
    }
}

// A sheet keeps at least one row even when there are no streams to show.
void layOutSheets(int s, int r, int t) {
    const int d = kStreamDialog;
    tkSetSheetSize(d, kReachSheet, kReachColumns, r > 0 ? r : 1);
    tkSetSheetSize(d, kSegmentSheet, segmentColumns(t), s > 0 ? s : 1);
    static const char* reachTitles[kReachColumns] = {"I",       "J",       "K",     "Seg",   "Reach", "Stage",
                                                     "Cond",    "Botelev", "Topelev", "Width", "Slope", "Rough"};
    tkSetSheetColumnWidth(d, kReachSheet, -1, 0);
    for (int c = 0; c < kReachColumns; ++c) {
        tkSetSheetColumnTitle(d, kReachSheet, c, reachTitles[c]);
        tkSetSheetColumnWidth(d, kReachSheet, c, c < 3 ? 30 : c == 3 ? 35 : c == 4 ? 50 : 80);
    }
    tkSetSheetColumnWidth(d, kSegmentSheet, -1, 20);
    tkSetSheetColumnTitle(d, kSegmentSheet, 0, "Flow");
    tkSetSheetColumnWidth(d, kSegmentSheet, 0, 80);
    // With t = 2, columns 1 and 2 are Trib1 and Trib2, column 3 is Upseg, and columns 4 to 11 get
    // a blank title and zero width, which hides the padding from segmentColumns.
    for (int c = 1; c < segmentColumns(t); ++c) {
        char title[24];
        if (c <= t)
            std::snprintf(title, sizeof title, "Trib%d", c);
        else
            std::snprintf(title, sizeof title, "%s", c == t + 1 ? "Upseg" : " ");
        tkSetSheetColumnTitle(d, kSegmentSheet, c, title);
        tkSetSheetColumnWidth(d, kSegmentSheet, c, c <= t ? 40 : c == t + 1 ? 50 : 0);
    }
}

// These controls write directly into the mfStream record, not into the working tables, so renew
// has to unbind the option groups and units before the record goes away.
void bindOptions() {
    const int d = kStreamDialog;
    tkBindSelection(d, kFlowGroup, &mfStream->cbcOption);
    tkBindSelection(d, kOutGroup, &mfStream->outOfReachOption);
    tkBindLong(d, kFlowUnit, &mfStream->cbcUnit);
    tkSetLongLimits(d, kFlowUnit, 0, 100);
    tkBindLong(d, kOutUnit, &mfStream->outOfReachUnit);
    tkSetLongLimits(d, kOutUnit, 0, 100);
    tkBindCheck(d, kComputeStages, lowByte(&mfStream->icalc));
}

void showTime() {
    std::string text;
    mfGetTimestepTimeText(streamState.period, 1, &text);
    tkSetLabel(kStreamDialog, kTimeLabel, text.c_str());
}

// The constant matters only while stages are computed, and Use Previous needs an earlier period,
// so it stays off in period 1.
void periodControls() {
    const int d = kStreamDialog;
    const int n = mfGetNumSP();
    tkSetControlEnabled(d, kConstant, mfStream->icalc != 0);
    tkSetControlEnabled(d, kUsePrevious, streamState.period > 1 && n > 1);
    showTime();
    tkSetControlEnabled(d, kPrevious, streamState.period > 1);
    tkSetControlEnabled(d, kNext, streamState.period < n);
}

void carryForward() {
    // The copy runs over the whole set of tables, so it is skipped when nothing changed since the
    // last one.
    if (!streamState.edited) return;
    const StreamWorkArrays& w = mfStreamWork;
    mfiCopyForwardStreamValues(mfGetNumSP(), w.s, w.r);
    streamState.edited = false;
}

// Expects p within 1 to the number of periods; callers clamp or test it first.
void goToPeriod(int p) {
    // Carrying forward comes before the new period is shown; otherwise a period that reuses an
    // edited one would appear with its old values.
    carryForward();
    streamState.period = p;
    tkBindLong(kStreamDialog, kPeriodField, &streamState.period);
    tkSetLongLimits(kStreamDialog, kPeriodField, 1, mfGetNumSP());
    mfiShowStreamValues(mfStreamWork.s, mfStreamWork.r, p);
    // Bringing shown level with period keeps the event loop from treating this move as a number
    // typed by the user.
    streamState.shown = p;
    periodControls();
}

// The working tables into the stored segment lists; false when the
// rebuild failed (reported), the stored lists then as they were.
bool store() {
    StreamWorkArrays& w = mfStreamWork;
    // No tables means the dialog found no streams to edit, so there is nothing to write and OK may
    // go ahead.
    if (w.p == 0) return true;
    carryForward();
    // The kind code 4 stands for streams in these calls, as it does in mfiCheckBCCells.
    mfCopyBCValuesFromPreviousSP(nullptr, 4, w.usePrevious.data());
    return mfiReplaceBCValues(4) == 1;
}

bool askToReplace() {
    // A package still marked as default is replaced without asking.
    if (mfStream->isDefault) return true;
    unsigned char answer = 0;
    gnInquiry(mkInquiry, "This will delete all current stream data", &answer);
    return answer != 0;
}

// Discards the package and starts a new one, leaving the dialog without tables; the caller must
// run mfiInitializeStreamDialog afterwards.
void renew() {
    // These four controls are bound to fields of the record, so they are released before
    // mfFreeStream. mfiFreeStreamDialog then unbinds the sheets and drops the tables.
    unbindControl(kFlowGroup);
    unbindControl(kOutGroup);
    unbindControl(kFlowUnit);
    unbindControl(kOutUnit);
    mfiFreeStreamDialog();
    mfFreeStream();
    mfInitializeStream();
}

// Hands the shared import routine three steps: discard the old package, read the file, set the
// dialog up again. The result goes into alive in the event loop, so false closes the dialog.
bool importPackage() {
    bool chosen = false;
    const bool ok = mfiImportPackageFile(
        "Enter Stream Package File Name", kFileType, "*.str", renew,
        [](const char* path) {
            if (!mfStream || !mfImportStream(path, mfStream, false)) return false;
            // From now on New and Import ask before they delete this data.
            mfStream->isDefault = 0;
            return true;
        },
        [] { return mfStream && mfiInitializeStreamDialog(); }, &chosen);
    if (ok && chosen) mfiCheckBCCells(4);
    return ok;
}

void exportPackage() {
    mfiCheckBCCells(4);
    std::string directory = mfSaveDirectory;
    std::string name = mfStream->strFile;
    // Declining the file name leaves before store(), so the stored lists are not rebuilt.
    if (!ouGetSaveFileName("Enter Stream Package File Name", directory, name, kFileType)) return;
    // A failed rebuild changes nothing: no file, and Cancel still cancels.
    if (!store()) return;
    // The stored lists have been rebuilt by now and Cancel does not bring the former ones back,
    // hence the new caption.
    tkSetText(kStreamDialog, kCancel, "Close");
    mfExportStream(mfiJoinPath(directory, name).c_str(), false);
}

}  // namespace

// Runs when the dialog opens and again after New or Import. False means the dialog cannot go on,
// and the callers close it.
bool mfiInitializeStreamDialog() {
    const int d = kStreamDialog;
    // Emptying the tables first means that an early return leaves p at 0, the mark the other
    // functions read as no tables.
    mfStreamWork = StreamWorkArrays{};
    // The tables hold one row per reach of the first period for every
    // period; other periods must have the same segments and reaches.
    if (const int differs = differingPeriod()) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "The stream segments of stress period %d differ from those of the first stress period.", differs);
        gnMessage(mkStop, text);
        return false;
    }
    bindOptions();
    // Option 0 is the save choice, the one that needs a file unit.
    tkSetControlEnabled(d, kFlowUnit, mfStream->cbcOption == 0);
    tkSetControlEnabled(d, kFlowUnitLabel, mfStream->cbcOption == 0);
    tkSetControlEnabled(d, kOutUnit, mfStream->outOfReachOption == 0);
    tkSetControlEnabled(d, kOutUnitLabel, mfStream->outOfReachOption == 0);
    const StreamSegment* first = mfStressPeriods ? mfStressPeriods->streamSegments : nullptr;
    tkSetControlEnabled(d, kExport, first != nullptr);
    int s = 0, r = 0, t = 0;
    for (const StreamSegment* seg = first; seg; seg = seg->next) {
        ++s;
        r += static_cast<int>(seg->reaches.size());
        // The widest segment of the first period decides how many tributary columns there are.
        t = std::max(t, static_cast<int>(seg->itrib.size()));
    }
    layOutSheets(s, r, t);
    streamState.period = 1;
    streamState.shown = 1;
    streamState.edited = false;
    // A package without streams still opens, so that its options can be edited and New or Import
    // used. Returning here leaves the tables empty and store() then has nothing to do.
    if (s == 0 || r == 0) {
        for (int id : {kReachSheet, kSegmentSheet, kNext, kPrevious, kPeriodLabel, kPeriodField, kTimeLabel,
                       kUsePrevious, kComputeStages, kConstantLabel, kConstant, kSuppressInput, kSuppressResults})
            tkDisableControl(d, id);
        return true;
    }
    // The tables are built in a local and moved over only when complete, so running out of memory
    // leaves mfStreamWork empty instead of half filled.
    StreamWorkArrays w;
    w.s = s;
    w.r = r;
    w.t = t;
    w.p = mfCountSP();
    try {
        fillTables(w);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfiInitializeStreamDialog");
        return false;
    }
    mfStreamWork = std::move(w);
    const int n = mfGetNumSP();
    tkEnableControl(d, kReachSheet);
    tkEnableControl(d, kSegmentSheet);
    tkSetControlEnabled(d, kNext, streamState.period < n);
    tkSetControlEnabled(d, kPrevious, streamState.period >= 2);
    tkEnableControl(d, kPeriodLabel);
    tkEnableControl(d, kPeriodField);
    tkBindLong(d, kPeriodField, &streamState.period);
    tkSetLongLimits(d, kPeriodField, 1, n);
    tkSetControlEnabled(d, kUsePrevious, n > 1);
    tkEnableControl(d, kComputeStages);
    tkEnableControl(d, kConstantLabel);
    tkSetControlEnabled(d, kConstant, mfStream->icalc != 0);
    tkEnableControl(d, kSuppressInput);
    tkEnableControl(d, kSuppressResults);
    tkEnableControl(d, kTimeLabel);
    showTime();
    mfiShowStreamValues(s, r, 1);
    tkSetSheetCurrentCell(d, kReachSheet, 0, 0);
    tkSetSheetCurrentCell(d, kSegmentSheet, 0, 0);
    tkSetFocusEdit(d, kPeriodField);
    return true;
}

// Points both sheets at column p - 1 of the tables. The cells hold addresses inside the vectors,
// so the tables must not be resized or replaced while bound. A period out of range, or counts that
// differ from the tables, leave the sheets as they were.
void mfiShowStreamValues(int s, int r, int p) {
    StreamWorkArrays& w = mfStreamWork;
    const int d = kStreamDialog;
    if (w.p == 0 || p < 1 || p > w.p || s != w.s || r != w.r) return;
    const std::size_t c = at(p - 1);
    // Width, slope and roughness may have been bound at the last show.
    unbindCells(kReachSheet);
    unbindCells(kSegmentSheet);
    // Positions do not vary by period, and each is one contiguous array, so the three columns can
    // be bound as a block. The other values of a period lie in separate row vectors and are bound
    // cell by cell.
    std::int32_t* positions[3] = {w.rows.data(), w.columns.data(), w.layers.data()};
    tkBindSheetLongs(d, kReachSheet, 3, r, 0, 0, positions);
    bindOptions();
    tkBindReal(d, kConstant, &mfStream->constant, 3);
    tkBindCheck(d, kUsePrevious, reinterpret_cast<std::int8_t*>(&w.usePrevious[c]));
    // Both flags are taken from the first stress period whatever period is shown, so they act as
    // one setting for the simulation.
    tkBindCheck(d, kSuppressInput, lowByte(&mfStressPeriods->irdflg));
    tkBindCheck(d, kSuppressResults, lowByte(&mfStressPeriods->iptflg));
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const std::int32_t limits[3] = {ni, nj, nk};
    const bool computed = mfStream->icalc != 0;
    auto bindLong = [&](int sheet, int column, int row, std::int32_t* v) {
        tkBindSheetLongs(d, sheet, 1, 1, column, row, &v);
    };
    auto bindReal = [&](int sheet, int column, int row, double* v) {
        tkBindSheetReals(d, sheet, 1, 1, column, row, &v, 3);
    };
    for (int e = 0; e < r; ++e) {
        const std::size_t x = at(e);
        char title[16];
        std::snprintf(title, sizeof title, "%d", e + 1);
        tkSetSheetRowTitle(d, kReachSheet, e, title);
        for (int k = 0; k < 3; ++k) {
            // The limits are set through the sheet's current cell, so each position cell is made
            // current before it gets its range of 1 to the grid dimension.
            tkSetSheetCurrentCell(d, kReachSheet, k, e);
            tkSetLongLimits(d, kReachSheet, 1, limits[k]);
        }
        bindLong(kReachSheet, 3, e, &w.reachSeg[x][c]);
        bindLong(kReachSheet, 4, e, &w.reachNumber[x][c]);
        bindReal(kReachSheet, 5, e, &w.stage[x][c]);
        bindReal(kReachSheet, 6, e, &w.cond[x][c]);
        bindReal(kReachSheet, 7, e, &w.sbot[x][c]);
        bindReal(kReachSheet, 8, e, &w.stop[x][c]);
        // When stages are not computed, these three columns stay unbound after the release above.
        if (computed) {
            bindReal(kReachSheet, 9, e, &w.width[x][c]);
            bindReal(kReachSheet, 10, e, &w.slope[x][c]);
            bindReal(kReachSheet, 11, e, &w.rough[x][c]);
        }
    }
    for (int g = 0; g < s; ++g) {
        const std::size_t x = at(g);
        char title[16];
        std::snprintf(title, sizeof title, "%d", g + 1);
        tkSetSheetRowTitle(d, kSegmentSheet, g, title);
        bindReal(kSegmentSheet, 0, g, &w.flow[x][c]);
        for (int t = 0; t < w.t; ++t) bindLong(kSegmentSheet, t + 1, g, &w.trib[at(t)][x][c]);
        bindLong(kSegmentSheet, w.t + 1, g, &w.iupseg[x][c]);
    }
    // Setting the limits left the current cell in the last row; this returns it to the top.
    tkSetSheetCurrentCell(d, kReachSheet, 0, 0);
    // In a period that reuses the previous one the values are locked, because the next
    // carry-forward would overwrite them. Positions, segment and reach numbers, tributaries and
    // upstream segments are locked in every period, leaving Flow as the one editable segment
    // column.
    const int previous = w.usePrevious[c] ? 1 : 0;
    for (int col = 0; col < kReachColumns; ++col)
        tkProtectSheetCells(d, kReachSheet, col, -1, col < 5 ? 1 : previous);
    for (int col = 0; col < segmentColumns(w.t); ++col)
        tkProtectSheetCells(d, kSegmentSheet, col, -1, col == 0 ? previous : 1);
}

// Refreshes each period marked Use Previous from the one before it. Ascending order lets a change
// pass down a chain: a stage of 5.0 in period 1 reaches periods 2 and 3 if both are marked, while
// an unmarked period 4 keeps its own.
void mfiCopyForwardStreamValues(int n, int /*s*/, int /*r*/) {
    StreamWorkArrays& w = mfStreamWork;
    for (int i = 1; i < n && i < w.p; ++i) {
        const std::size_t c = at(i);
        if (!w.usePrevious[c]) continue;
        auto copy = [c](auto& table) {
            for (auto& row : table) row[c] = row[c - 1];
        };
        for (BCEntryLongs* t : {&w.reachSeg, &w.reachNumber, &w.iface, &w.seg, &w.ntrib, &w.iupseg, &w.nreach})
            copy(*t);
        for (BCEntryReals* t : {&w.stage, &w.cond, &w.sbot, &w.stop, &w.width, &w.slope, &w.rough, &w.flow}) copy(*t);
        for (BCEntryLongs& t : w.trib) copy(t);
    }
}

void mfiUnbindStreamSheets() {
    for (int id : {kUsePrevious, kComputeStages, kSuppressInput, kSuppressResults}) unbindControl(id);
    unbindCells(kReachSheet);
    unbindCells(kSegmentSheet);
}

// Unbinding comes first, since the sheet cells still point into the tables that the next line
// destroys.
void mfiFreeStreamDialog() {
    mfiUnbindStreamSheets();
    mfStreamWork = StreamWorkArrays{};
}

void mfStreamPackageDialog() {
    if (!mfStream) {
        tkBeep();
        return;
    }
    const int d = kStreamDialog;
    const bool oc = mfiOutputControlInUse();
    for (int id = kFlowSave; id <= kFlowUnitLabel; ++id) tkSetControlEnabled(d, id, oc);
    for (int id = kOutSave; id <= kOutUnitLabel; ++id) tkSetControlEnabled(d, id, oc);
    gnBusyCursor(1);
    tkSetIconBitmap(d, kPrevious, 105, 0, 0, 0);
    tkSetIconBitmap(d, kNext, 106, 0, 0, 0);
    // The state outlives a run, so leftovers from the last one are cleared before the opening
    // options are noted.
    streamState = StreamDialogState{};
    // Noted before any control is bound, since the bound controls change the record itself.
    streamState.openFlowOption = mfStream->cbcOption;
    streamState.openFlowUnit = mfStream->cbcUnit;
    streamState.openOutOption = mfStream->outOfReachOption;
    streamState.openOutUnit = mfStream->outOfReachUnit;
    if (!mfiInitializeStreamDialog()) {
        gnBusyCursor(0);
        mfiFreeStreamDialog();
        tkCloseWindow(d);
        return;
    }
    tkSetText(d, kCancel, "Cancel");
    // The dialog opens on period 1, which has nothing before it; periodControls enables the box
    // after a move to a later period.
    tkDisableControl(d, kUsePrevious);

    bool ok = false;
    for (;;) {
        const int code = mfiNextPackageDialogEvent(d);
        // Catches a number typed in the period field before the command itself is handled. If 3 is
        // typed while period 1 is shown and Next is pressed, the dialog goes to 3 here and then to
        // 4, provided that period exists.
        if (code > 0 && mfStreamWork.p > 0 && streamState.period != streamState.shown)
            goToPeriod(std::clamp<int>(streamState.period, 1, mfGetNumSP()));
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // After New, the record and bindings from the opening are gone, so the noted options
            // are copied into the present record. Otherwise the bound values are restored.
            if (streamState.replaced) {
                if (mfStream) {
                    mfStream->cbcOption = streamState.openFlowOption;
                    mfStream->cbcUnit = streamState.openFlowUnit;
                    mfStream->outOfReachOption = streamState.openOutOption;
                    mfStream->outOfReachUnit = streamState.openOutUnit;
                }
            } else {
                tkRestoreBoundValues(d);
            }
            break;
        }
        if (code == kOK) {
            mfiCheckBCCells(4);
            if (!store()) continue;  // the edits stay on screen
            mfStream->isDefault = 0;
            ok = true;
            break;
        }
        // A break inside the switch leaves only the switch, so this flag carries the decision to
        // end the loop.
        bool alive = true;
        switch (code) {
            case kPrevious:
                if (mfStreamWork.p > 0 && streamState.period > 1) goToPeriod(streamState.period - 1);
                break;
            case kNext:
                if (mfStreamWork.p > 0 && streamState.period < mfGetNumSP()) goToPeriod(streamState.period + 1);
                break;
            case kUsePrevious:
                if (mfStreamWork.p > 0 && streamState.period > 1) {
                    // Marking the tables as edited makes carryForward run even if no cell was
                    // touched. Showing the period again then updates the locks; when the box is
                    // cleared, the copied values remain and can be edited.
                    streamState.edited = true;
                    carryForward();
                    mfiShowStreamValues(mfStreamWork.s, mfStreamWork.r, streamState.period);
                }
                break;
            case kReachSheet:
            // The edit is already in the table through its binding; copying it to later periods
            // waits for a period change, OK or Export.
            case kSegmentSheet: streamState.edited = true; break;
            case kFlowSave:
                tkEnableControl(d, kFlowUnit);
                tkEnableControl(d, kFlowUnitLabel);
                break;
            case kFlowPrint:
            case kFlowNeither:
                tkDisableControl(d, kFlowUnit);
                tkDisableControl(d, kFlowUnitLabel);
                break;
            case kOutSave:
                tkEnableControl(d, kOutUnit);
                tkEnableControl(d, kOutUnitLabel);
                break;
            case kOutNone:
                tkDisableControl(d, kOutUnit);
                tkDisableControl(d, kOutUnitLabel);
                break;
            case kNew:
                if (!askToReplace()) break;
                streamState.replaced = true;
                renew();
                // The record is tested first because there may be none after renew, and setting up
                // the dialog reads it.
                alive = mfStream && mfiInitializeStreamDialog();
                break;
            case kImport:
                if (!askToReplace()) break;
                alive = importPackage();
                break;
            case kExport: exportPackage(); break;
            default: break;
        }
        if (!alive) break;
    }
    tkCloseWindow(d);
    // Reached by OK, Cancel and a failed New or Import alike, so the tables are released on each
    // of these paths.
    mfiFreeStreamDialog();
    gnBusyCursor(0);
    if (ok) tkRequestRedraw(0);
    if (mfStream) {
        // The options become the defaults after Cancel too, by which time they have been put back.
        mfDefaults.stream.cellByCellOption = mfStream->cbcOption;
        mfDefaults.stream.fileUnit = mfStream->cbcUnit;
        mfDefaults.streamOutOfReachOption = mfStream->outOfReachOption;
        mfDefaults.streamOutOfReachUnit = mfStream->outOfReachUnit;
    }
}
