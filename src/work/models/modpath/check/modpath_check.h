// The MODPATH model checker: how its messages are listed (kept in the
// settings file), the checks of the particle-tracking data on the 3D grid
// and of the flow model settings particle tracking needs, and the message
// and fix lines the checker window lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "work/models/checker/checker.h"

struct ModpathCheckerOptions {
    std::uint8_t suppressWarnings = 0;
    std::int32_t displayMode = 1;  // 0 display all, 1 display the maximum
    std::int32_t maximum = 5;
};

extern ModpathCheckerOptions modpathCheckerOptions;

// "MODPATH CHECK set up" of the settings file (null: the default file); a
// missing or unreadable key takes its default.
void mpReadCheckerOptions(const char* file);
void mpWriteCheckerOptions(const char* file);

// Runs the checks into records (the previous ones dropped); the number of
// records, 0 without a particle-tracking model or when the records could
// not grow (reported).
int mpRunModpathCheck(std::vector<CheckerError>& records);
// The message lines of the first count records with the record of each
// line (null for the limit line); the number of lines.
int mpBuildModpathCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                        std::vector<const CheckerError*>& recordPointers);
// The message of a record, its ids filled in (a cell id as the cell's i,
// j, k).
std::string gnGetModpathErrorText(const CheckerError& record);
// The suggested solution of a record, a line each (a single blank for none
// or a heading); the line count.
int gnGetModpathFixText(std::vector<std::string>& lines, const CheckerError* record);
