// What every model checker shares: the records its checks find, the growth
// of the record and message-line arrays that the checker window lists, the
// message lines with their repeat limit, and the grouping of a 3D grid
// layer's failing cells into one layer record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GridCell;

// A finding (code 0 and above) or a heading or summary line (code below 0),
// with up to two ids of the objects it names (-1 for none). Numbers only:
// a record stays valid when its objects are edited or deleted after the
// check.
struct CheckerError {
    std::int32_t code;
    std::int32_t firstId;
    std::int32_t secondId;
};

// The slot of a message or fix line; a line holds at most one character
// less (the slot's terminator).
constexpr std::size_t kCheckerLineLength = 255;
constexpr std::size_t kCheckerLineChars = kCheckerLineLength - 1;

// The records and lines grow by this many at a time; an array of more than
// 100 grows by half its size instead, so that a long report is not copied
// over and over.
constexpr std::size_t kCheckerGrowth = 50;

// Appends a record, growing the array (by 50 records) when it is full. 0
// after the out-of-memory report ("gnManageErrorData") when it cannot grow
// (nothing appended), else 1.
int gnAddErrorData(std::vector<CheckerError>& errors, int code, std::int32_t firstId = -1,
                   std::int32_t secondId = -1);
// Appends the first n records of scratch one by one as gnAddErrorData does;
// 0 at the first that cannot be appended.
int gnAddErrorDataList(std::vector<CheckerError>& errors, const std::vector<CheckerError>& scratch, int n);

// Makes room for one more line and its record: when the arrays are full
// they grow (by 50). 0 after the out-of-memory report, both arrays freed,
// when they cannot grow; else 1.
int gnManageWarnings(std::vector<std::string>& lines, std::vector<const CheckerError*>& records);
// The same, then the line (cut to kCheckerLineChars) and its record (null
// for a line without one). 0 as gnManageWarnings.
int gnAddWarningLine(std::vector<std::string>& lines, std::vector<const CheckerError*>& records,
                     const std::string& line, const CheckerError* record);

// The message lines of the first count records, the previous lines
// dropped, each with its record (null for the limit line). With
// limitRepeats, the record that makes a run of one code reach maximum + 1
// gives the limit line instead, and the rest of that run gives nothing (a
// maximum below 0 never reaches it). The number of lines; 0 after the
// out-of-memory report naming `owner` when there is no room at the start,
// and 0 at once when the arrays could not grow (they are freed).
int gnBuildCheckerLines(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                        std::vector<const CheckerError*>& recordPointers, bool limitRepeats, int maximum,
                        std::string (*text)(const CheckerError&), const char* owner);

// The line that stands for the records a repeat limit leaves out.
extern const char* const kCheckerLimitLine;

// ---- One layer of the 3D grid, cell by cell ----

// What a layer scan makes of a cell: not counted (inactive), passes or fails.
enum CheckerCellVerdict : int { ccvInactive = 0, ccvPasses = 1, ccvFails = 2 };
// The order a layer's cells are walked in: j outer and i inner, or i outer
// and j inner. It decides the order of the cell records.
enum CheckerLayerWalk : int { clwJOuter = 0, clwIOuter = 1 };

using CheckerCellTest = CheckerCellVerdict (*)(const GridCell& cell, const void* context);

// Walks layer k of the 3D grid (nothing for a layer outside it or a grid
// without cells) and judges each cell. When the layer has counted cells
// and all of them fail, one record (layerCode, k) is appended; otherwise
// each failing cell's record (cellCode, cell id), in walk order. scratch
// holds one layer's cell records (the caller keeps it between layers and
// frees it at the end of its run). 0 when the records could not grow.
int gnGroupLayerFailures(std::vector<CheckerError>& records, std::vector<CheckerError>& scratch, int k,
                         int cellCode, int layerCode, CheckerLayerWalk walk, CheckerCellTest test,
                         const void* context);

template <typename Test>
int gnGroupLayerFailures(std::vector<CheckerError>& records, std::vector<CheckerError>& scratch, int k,
                         int cellCode, int layerCode, CheckerLayerWalk walk, const Test& test) {
    return gnGroupLayerFailures(
        records, scratch, k, cellCode, layerCode, walk,
        [](const GridCell& cell, const void* context) -> CheckerCellVerdict {
            return (*static_cast<const Test*>(context))(cell);
        },
        &test);
}

// ---- "Display Inactive Cells" while a checker shows inactive cells ----

// A check that lists inactive cells makes the 3D grid draw them: the option
// is switched on when it is off, and the checker remembers that it did.
void gnShowInactiveCellsForCheck();
// Done of the checker window: the option goes back off when a check
// switched it on (the user's own setting is left alone). True when it
// changed.
bool gnRestoreInactiveCellsAfterCheck();
// Whether a check has switched the option on since the last restore.
bool gnCheckShowsInactiveCells();
