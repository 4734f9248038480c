// Range sets: ordered contact lines (a value and a material each) that
// classify a profile of sample values into materials. They live in memory
// only, go with the boreholes, and travel between runs in the range file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Borehole;
struct Material;

struct RangeSet {
    char name[255];
    std::int32_t lineCount;
    std::int32_t currentLine;  // the line being edited; 0 without lines
    // Ascending; both empty when the set has no lines.
    std::vector<double> values;
    std::vector<Material*> materials;  // shared, not owned
    RangeSet* next;
};

// Module state, kept between runs of the stratigraphy dialog.
extern RangeSet* bhRangeSetList;
extern int bhRangeSetCount;
extern RangeSet* bhCurrentRangeSet;
extern int bhCurrentRangeSetPosition;
// Numbers the names "Range Set %d" of new sets; it only grows.
extern int bhRangeSetNameCounter;

// A new set without lines, not listed; null after the out-of-memory report.
RangeSet* bhiNewRangeSet();

// 0 "beginset", 1 "name", 2 "numvals", 3 "endset" (the blanks before it
// and the keyword taken off the line), 4 anything else.
int bhiGetRangeCardType(std::string& line);
// Puts every completed set of the file at the front of the list. 1 at the
// end of the file, 0 after the message; sets closed before an error stay.
int bhiImportRangeFile(const char* path);
// Writes the list to a new file that takes the old one's place only when
// whole; false after the Stop naming the file and the system's reason (the
// old file then kept).
bool bhiExportRangeFile(const char* path);

// A copy of the list in the same order; *currentCopy (when given) becomes
// the copy of bhCurrentRangeSet. Null after the out-of-memory report with
// nothing left (also for an empty source).
RangeSet* bhiCopyRangeList(RangeSet** head, const RangeSet* source, RangeSet** currentCopy = nullptr);
void bhiFreeRangeList(RangeSet** head);
// Ascending values, the materials moving with them and the current line
// following its value; equal values keep their order.
void bhiSortRangeSet(RangeSet* set);
// Frees the module's list, as deleting all boreholes does; the name
// counter keeps its value.
void bhiClearRangeSets();
// The position of set in the list, -1 when absent.
int bhiRangeSetPosition(const RangeSet* set);
