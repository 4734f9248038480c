// The output times of the transport output control: a one-column table of
// times ("Variable Time Steps") and the series generator behind its
// Initialize Values... button ("Initialize Time Steps").
#pragma once

#include <string>
#include <vector>

// The generator's four values, kept for the program run.
struct MtTimeSeriesRules {
    double initialStep = 1.0;
    double percentChange = 1.0;  // the growth factor of a step, used as typed
    double maxStep = 1.0;
    double maxTime = 12.0;
};
extern MtTimeSeriesRules mtTimeSeriesRules;

// A series can only be as long as memory allows; past this many times the
// generator stops short of the maximum time and says so.
constexpr int MT_MAX_SERIES_TIMES = 100000;

// The series of the rules: the initial step, the times reached step by step
// (each step the factor times the time reached, at most the maximum step),
// and the maximum time in place of the first time that reaches or passes
// it. False when the series was cut at MT_MAX_SERIES_TIMES.
bool mtiGenerateTimeSeries(const MtTimeSeriesRules& rules, std::vector<double>& times);

// Reads the table's rows on OK. Each non-empty row must scan as a finite
// number; the times are those of the rows that do not start with a blank,
// in row order. False with the last refused row (from 0) in *badRow.
bool mtiReadTimeRows(const std::vector<std::string>& rows, std::vector<double>& times, int* badRow);

// Dialog 70 on the caller's times. True when OK stored new times (count
// their number), and when Cancel closed the table after Initialize
// Values... regenerated it (the times unchanged); false otherwise.
bool mtiSpreadsheetOptionsDialog(std::vector<double>& times, int& count);

// Dialog 84: on OK replaces the row texts with the generated series (at
// least 7 rows, the rows past the series empty) and returns true; Cancel
// returns false with the rows and the four values as they were.
bool mtiSpreadsheetInitDialog(std::vector<std::string>& rows, int& rowCount);
