// The record and line arrays of the model checkers.
#include "models/checker/checker.h"

#include <new>

#include "toolkit/services/messages.h"

namespace {

constexpr std::size_t kGrowth = 50;

// The report of arrays that cannot grow: both go, so no half list is shown.
int gniDropLines(std::vector<std::string>& lines, std::vector<const CheckerError*>& records) {
    // The caller passes this 0 straight on, so a failed growth and a failed copy look the same
    // from outside.
    gnOutOfMemory("gnManageWarnings");
    // Swapping with an empty temporary gives the storage back, where clear() would keep the
    // capacity.
    std::vector<std::string>().swap(lines);
    std::vector<const CheckerError*>().swap(records);
    return 0;
}

}  // namespace

// Returns 1, or 0 after reporting exhausted memory; the errors gathered so far then stay in place.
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

// Makes room for one more entry in both arrays before either is changed, so the pushes that follow
// need no reallocation.
int gnManageWarnings(std::vector<std::string>& lines, std::vector<const CheckerError*>& records) {
    try {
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
    try {
        // Copying the cut line can still run out of memory. Both pushes must happen, since line i
        // and record i belong together by index.
        lines.push_back(line.substr(0, kCheckerLineLength));
        records.push_back(record);
    } catch (const std::bad_alloc&) {
        return gniDropLines(lines, records);
    }
    return 1;
}
