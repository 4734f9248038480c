// The record and line arrays of the model checkers, their message lines and
// the layer grouping of the grid checkers.
#include "work/models/checker/checker.h"

#include <algorithm>
#include <new>

#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "foundation/messages.h"

// Stands in for the rest of a run of equal codes once the maximum is passed. It is listed with a
// null record.
const char* const kCheckerLimitLine = "Maximum messages of same type exceeded...";

namespace {

// The report of arrays that cannot grow: both go, so no half list is shown.
int gniDropLines(std::vector<std::string>& lines, std::vector<const CheckerError*>& records) {
    gnOutOfMemory("gnManageWarnings");
    std::vector<std::string>().swap(lines);
    std::vector<const CheckerError*>().swap(records);
    return 0;
}

// The next capacity of a full array: 50 more, and once the array is large,
// half as many again as it holds, so that filling it never turns quadratic.
std::size_t gniGrownCapacity(std::size_t capacity) { return capacity + std::max(kCheckerGrowth, capacity / 2); }

// Set while the option is on because a check switched it on.
bool gniInactiveCellsSwitchedOn = false;

}  // namespace

// Appends one record, growing the array first when it is full. With the growth step of 50, a
// capacity of 20 asks for 70, while 200 asks for 300. On failure the records already held stay in
// place, and the caller decides whether to discard them.
int gnAddErrorData(std::vector<CheckerError>& errors, int code, std::int32_t firstId, std::int32_t secondId) {
    try {
        if (errors.size() == errors.capacity()) errors.reserve(gniGrownCapacity(errors.capacity()));
        errors.push_back({code, firstId, secondId});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("gnManageErrorData");
        return 0;
    }
    return 1;
}

int gnAddErrorDataList(std::vector<CheckerError>& errors, const std::vector<CheckerError>& scratch, int n) {
    // A negative n counts as zero and one beyond the scratch size is cut to it, so the loop cannot
    // read past the end.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(n, 0)), scratch.size());
    for (std::size_t i = 0; i < count; ++i)
        if (!gnAddErrorData(errors, scratch[i].code, scratch[i].firstId, scratch[i].secondId)) return 0;
    return 1;
}

// Makes room for one more entry in both arrays before either is written, which keeps line i and
// record i paired.
int gnManageWarnings(std::vector<std::string>& lines, std::vector<const CheckerError*>& records) {
    try {
        if (lines.size() == lines.capacity()) lines.reserve(gniGrownCapacity(lines.capacity()));
        if (records.size() == records.capacity()) records.reserve(gniGrownCapacity(records.capacity()));
    } catch (const std::bad_alloc&) {
        return gniDropLines(lines, records);
    }
    return 1;
}

int gnAddWarningLine(std::vector<std::string>& lines, std::vector<const CheckerError*>& records,
                     const std::string& line, const CheckerError* record) {
    if (!gnManageWarnings(lines, records)) return 0;
    try {
        // The text is cut to the line limit. Copying it can still run out of memory despite the
        // reserved slot, hence the second catch.
        lines.push_back(line.substr(0, kCheckerLineChars));
        records.push_back(record);
    } catch (const std::bad_alloc&) {
        return gniDropLines(lines, records);
    }
    return 1;
}

// Turns records into display lines with a parallel array of record pointers. A run is a stretch of
// neighbouring records with equal codes, not a total per code. With a maximum of 2, four equal
// records give two messages and one limit line, so the return is 3, counting lines and not
// records.
int gnBuildCheckerLines(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                        std::vector<const CheckerError*>& recordPointers, bool limitRepeats, int maximum,
                        std::string (*text)(const CheckerError&), const char* owner) {
    std::vector<std::string>().swap(lines);
    std::vector<const CheckerError*>().swap(recordPointers);
    try {
        lines.reserve(kCheckerGrowth);
        recordPointers.reserve(kCheckerGrowth);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(owner);
        std::vector<std::string>().swap(lines);
        std::vector<const CheckerError*>().swap(recordPointers);
        return 0;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), records.size());
    // Compared in 64 bits: a maximum of INT_MAX must not wrap to a limit
    // that every run reaches.
    const long long limit = static_cast<long long>(maximum) + 1;
    long long run = 0;
    bool skipping = false;
    for (std::size_t i = 0; i < n; ++i) {
        const CheckerError& r = records[i];
        // A change of code starts a new run and ends any skipping, so the same code can be listed
        // again later in the array.
        if (i == 0 || r.code != records[i - 1].code) {
            run = 1;
            skipping = false;
        } else {
            ++run;
        }
        if (skipping) continue;
        // Equality fires once per run, at the first record past the maximum; skipping then
        // silences the rest.
        if (limitRepeats && run == limit) {
            skipping = true;
            // Arrays that could not grow are gone: stop before any further
            // line is written into them.
            if (!gnAddWarningLine(lines, recordPointers, kCheckerLimitLine, nullptr)) return 0;
            continue;
        }
        // Stores the address of the caller's record, which goes stale if that array grows or is
        // freed.
        if (!gnAddWarningLine(lines, recordPointers, text(r), &r)) return 0;
    }
    return static_cast<int>(lines.size());
}

// Tests one layer and adds either a record per failing cell or a single layer record. If 60 of 100
// cells are active and all 60 fail, one layerCode record is added; if 59 fail, 59 cellCode records
// are. Scratch is overwritten on each call.
int gnGroupLayerFailures(std::vector<CheckerError>& records, std::vector<CheckerError>& scratch, int k,
                         int cellCode, int layerCode, CheckerLayerWalk walk, CheckerCellTest test,
                         const void* context) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    scratch.clear();
    // No cells or a layer outside 1 to nk counts as success with nothing added.
    if (!gd3DGrid.cells || k < 1 || k > nk || ni < 1 || nj < 1) return 1;
    try {
        // Widened before multiplying, so that a large layer does not overflow int.
        scratch.reserve(static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("gnManageErrorData");
        return 0;
    }
    int counted = 0;
    bool ok = true;
    auto judge = [&](int i, int j) {
        const GridCell* cell = gdGet3DGridCell(i, j, k);
        if (!cell) return;
        const CheckerCellVerdict v = test(*cell, context);
        // Inactive cells leave before the count, so they cannot stop a layer from counting as
        // wholly failed.
        if (v == ccvInactive) return;
        ++counted;
        // After a failed append the walk goes on, but nothing more is added.
        if (v == ccvFails && ok && !gnAddErrorData(scratch, cellCode, cell->id)) ok = false;
    };
    // The walk sets the order in which failing cells are listed: on a 2 by 2 layer, i outer visits
    // (1,1), (1,2), (2,1), (2,2).
    if (walk == clwIOuter) {
        for (int i = 1; i <= ni; ++i)
            for (int j = 1; j <= nj; ++j) judge(i, j);
    } else {
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i) judge(i, j);
    }
    if (!ok) return 0;
    const int failed = static_cast<int>(scratch.size());
    // Without the test for counted, a wholly inactive layer would match as 0 of 0 and be reported.
    // The layer number k goes where cell records hold the cell id.
    if (counted > 0 && failed == counted) return gnAddErrorData(records, layerCode, k);
    return gnAddErrorDataList(records, scratch, failed);
}

void gnShowInactiveCellsForCheck() {
    // An option that is already on is not claimed, so the later restore leaves it on.
    if (grid3DDisplay.inactiveCells.display) return;
    grid3DDisplay.inactiveCells.display = 1;
    gniInactiveCellsSwitchedOn = true;
    gd3DGridDisplayValid = 0;
}

// Undoes only what the check switched on, and returns true only when it changed the display. The
// flag is cleared first, so a second call does nothing.
bool gnRestoreInactiveCellsAfterCheck() {
    if (!gniInactiveCellsSwitchedOn) return false;
    gniInactiveCellsSwitchedOn = false;
    // The option was turned off in the meantime, so nothing is left to undo.
    if (!grid3DDisplay.inactiveCells.display) return false;
    grid3DDisplay.inactiveCells.display = 0;
    gd3DGridDisplayValid = 0;
    return true;
}

// Reports who switched the option on, not its present state: it stays true until the restore, even
// if the display was turned off elsewhere.
bool gnCheckShowsInactiveCells() { return gniInactiveCellsSwitchedOn; }
