// The record and line arrays of the model checkers.
#include "ui/models/checker/checker.h"

#include <algorithm>
#include <new>

#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Added to the present capacity whenever an array is full, so growth is by a fixed step, not by a
// factor.
constexpr std::size_t kGrowth = 50;

// The report of arrays that cannot grow: both go, so no half list is shown.
int gniDropLines(std::vector<std::string>& lines, std::vector<const CheckerError*>& records) {
    gnOutOfMemory("gnManageWarnings");
    // Swapping with an empty temporary releases the storage at once; clear() would keep the
    // capacity allocated.
    std::vector<std::string>().swap(lines);
    std::vector<const CheckerError*>().swap(records);
    return 0;
}

}  // namespace

// Growth can move the records, so pointers into errors taken earlier, such as those
// gnBuildCheckerLines stores, do not survive an append. When memory runs out, the records already
// gathered stay in place.
int gnAddErrorData(std::vector<CheckerError>& errors, int code, std::int32_t firstId, std::int32_t secondId) {
    try {
        if (errors.size() == errors.capacity()) errors.reserve(errors.capacity() + kGrowth);
        errors.push_back({code, firstId, secondId});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("gnManageErrorData");
        return 0;
    }
    return 1;
}

int gnManageWarnings(std::vector<std::string>& lines, std::vector<const CheckerError*>& records) {
    try {
        // Each array is tested against its own capacity, because the two need not be full at the
        // same moment.
        if (lines.size() == lines.capacity()) lines.reserve(lines.capacity() + kGrowth);
        if (records.size() == records.capacity()) records.reserve(records.capacity() + kGrowth);
    } catch (const std::bad_alloc&) {
        return gniDropLines(lines, records);
    }
    return 1;
}

int gnAddWarningLine(std::vector<std::string>& lines, std::vector<const CheckerError*>& records,
                     const std::string& line, const CheckerError* record) {
    if (!gnManageWarnings(lines, records)) return 0;
    // Room for both entries exists by now, but copying the text can still allocate and throw.
    // Dropping both arrays then keeps line i and record i paired.
    try {
        lines.push_back(line.substr(0, kCheckerLineLength));
        records.push_back(record);
    } catch (const std::bad_alloc&) {
        return gniDropLines(lines, records);
    }
    return 1;
}

// The stored pointers aim into records itself, so the caller must keep that vector alive and
// unchanged for as long as the lines are used.
int gnBuildCheckerLines(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                        std::vector<const CheckerError*>& recordPointers, bool limitRepeats, int maximum,
                        std::string (*text)(const CheckerError&), const char* owner) {
    // The old arrays are released before new room is requested, so their memory is available again
    // for it.
    std::vector<std::string>().swap(lines);
    std::vector<const CheckerError*>().swap(recordPointers);
    try {
        lines.reserve(kGrowth);
        recordPointers.reserve(kGrowth);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(owner);
        std::vector<std::string>().swap(lines);
        std::vector<const CheckerError*>().swap(recordPointers);
        return 0;
    }
    // A count outside the array is pulled into range: 80 with 60 records gives 60, and a negative
    // count gives 0.
    const int n = std::clamp(count, 0, static_cast<int>(records.size()));
    int run = 0;
    for (int i = 0; i < n; ++i) {
        const CheckerError& r = records[static_cast<std::size_t>(i)];
        // Counts neighbours of equal code, not totals. Codes 2, 2, 2, 5, 2 give runs 1, 2, 3, 1,
        // 1; with a maximum of 2 the third record becomes the limit line and the last 2 is listed
        // again.
        run = (i == 0 || r.code != records[static_cast<std::size_t>(i) - 1].code) ? 1 : run + 1;
        if (limitRepeats && run > maximum) {
            // Arrays that could not grow are gone: stop before any further
            // line is written into them.
            if (run == maximum + 1 &&
                !gnAddWarningLine(lines, recordPointers, "Maximum messages of same type exceeded...", nullptr))
                return 0;
            // Records further into the run add nothing, as the limit line is written only at
            // maximum + 1.
            continue;
        }
        if (!gnAddWarningLine(lines, recordPointers, text(r), &r)) return 0;
    }
    // Limit lines count too, so the five codes above return 5. No records also gives 0, without a
    // report.
    return static_cast<int>(lines.size());
}

bool gnRunCheckerOptionsDialog(int window, int modeGroup, int maximumEdit, std::int32_t* mode,
                               std::int32_t* maximum) {
    tkBindSelection(window, modeGroup, mode);
    tkBindLong(window, maximumEdit, maximum);
    tkSetLongLimits(window, maximumEdit, 1, 1000);
    auto enable = [&] {
        std::int32_t choice = 0;
        tkGetSelection(window, modeGroup, &choice);
        tkSetControlEnabled(window, maximumEdit, choice == 1);
    };
    // Sets the edit's state before the first event; afterwards the handler repeats it for
    // whichever control was operated.
    enable();
    const bool ok = tkRunDialog(window, [&](int) { enable(); });
    tkCloseWindow(window);
    return ok;
}
