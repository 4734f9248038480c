// What every model checker shares: the records its checks find, and the
// growth of the record and message-line arrays that the checker window
// lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A finding (code above 0) or a heading or summary line (code below 0),
// with up to two ids of the objects it names (-1 for none).
struct CheckerError {
    std::int32_t code;
    std::int32_t firstId;
    std::int32_t secondId;
};

// Message lines hold at most this many characters.
constexpr std::size_t kCheckerLineLength = 255;

// Appends a record, growing the array by 50 records when it is full. 0
// after the out-of-memory report when it cannot grow, else 1.
int gnAddErrorData(std::vector<CheckerError>& errors, int code, std::int32_t firstId = -1,
                   std::int32_t secondId = -1);

// Makes room for one more line and its record: when the arrays are full
// they grow by 50. 0 after the out-of-memory report, both arrays freed,
// when they cannot grow; else 1.
int gnManageWarnings(std::vector<std::string>& lines, std::vector<const CheckerError*>& records);
// The same, then the line (cut to a line's length) and its record (null
// for a line without one). 0 as gnManageWarnings.
int gnAddWarningLine(std::vector<std::string>& lines, std::vector<const CheckerError*>& records,
                     const std::string& line, const CheckerError* record);

// Runs a checker's options dialog after the caller bound its check boxes:
// the repeated-message mode on the radio group, the maximum (1 to 1000) on
// the edit, which is enabled only while "display specified maximum" (1) is
// chosen. Closes the window; true on OK.
bool gnRunCheckerOptionsDialog(int window, int modeGroup, int maximumEdit, std::int32_t* mode,
                               std::int32_t* maximum);

// The message lines of the first count records, the previous lines
// dropped, each with its record (null for the limit line). With
// limitRepeats, a run of more than maximum records of one code lists
// maximum of them and then the limit line. The number of lines; 0 after
// the out-of-memory report naming `owner` when there is no room at the
// start, and 0 at once when the arrays could not grow (they are freed).
int gnBuildCheckerLines(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                        std::vector<const CheckerError*>& recordPointers, bool limitRepeats, int maximum,
                        std::string (*text)(const CheckerError&), const char* owner);
