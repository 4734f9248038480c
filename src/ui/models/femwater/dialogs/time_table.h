// The table of times: a modal dialog in which the FEMWATER output control
// and the MODPATH dialogs edit a caller-owned list of times, with a
// generator that fills it from an initial step, a percent change, a maximum
// step and a maximum time (fields of the FEMWATER model).
#pragma once

#include <string>
#include <vector>

// Lets the user edit times (count of them). True after OK, with times
// holding exactly count entries, and when the table was regenerated while
// open (the list then stays as it was); false after a plain Cancel or a
// failure, with list and count untouched.
bool fwSpreadsheetOptionsDialog(std::vector<double>& times, int& count);

// The generator's dialog: on OK replaces the cell texts with the generated
// times (rows at least 7, the ones beyond the times empty) and returns
// true; Cancel restores the four step fields and returns false.
bool fwiSpreadsheetInitDialog(std::vector<std::string>& cells, int& rows);

// The generator itself. 0 on success; 1 when the initial step is not above
// 0 (nothing generated); 2 when the times reached the bound before the
// maximum time (the times up to the bound are kept).
constexpr int FW_MAX_GENERATED_TIMES = 100000;
int fwGenerateTimeSteps(double initialStep, double percentChange, double maxStep, double maxTime,
                        std::vector<double>& times);
