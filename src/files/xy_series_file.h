// Reading XY series cards back: one XY1 card that stands inside another
// card file (the map file, the FEMWATER boundary-condition file).
#pragma once

#include <cstdio>

struct DaLine;
struct TimeSeries;
struct TimeSeriesList;

// Reads one embedded XY1 card into the list: the header values from the
// rest of `line` (the caller has taken the card word off), then the point
// lines from the file. The new series, or null when the card announces no
// points (no message, no line read), after the Stop "Error reading XY
// fields of XY1 card." for a missing or bad point line, and after the
// out-of-memory report. A count never makes room beyond the lines read.
TimeSeries* daReadXYseriesBlock(DaLine& line, TimeSeriesList* list, std::FILE* file);
// The same with the caller's line for the points, for a reader of many
// cards that would otherwise make a line per card.
TimeSeries* daReadXYseriesBlock(DaLine& line, TimeSeriesList* list, std::FILE* file, DaLine& point);
