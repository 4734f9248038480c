// The XY Series Editor: the one dialog in which series are created and
// edited. Owners hand it their series list; it works on private copies (the
// working list) and writes them back only on OK.
#pragma once

#include <cstdint>

struct TimeSeries;
struct TimeSeriesList;

// The plot tool kept from one opening to the next: 0 select/edit, 1 new
// data point, 2 zoom.
extern std::int32_t xyEditTool;

// Runs dialog 57 on the list. current: in, the caller's current series (or
// none); out on OK, the chosen series of the caller's list, also stored as
// the list's current series. count: the most points a click may give a
// series (values-only: the exact number of points of every series).
// 1 after OK (the caller then deletes the series marked deleted), 2 after
// Cancel or Close (the caller's list and current series are untouched).
int xyXYSeriesEditorDialog(TimeSeriesList* list, TimeSeries** current, int count, unsigned char valuesOnly,
                           unsigned char hoursAndMinutes, const char* xHeading, const char* yHeading,
                           unsigned char stepValues);

// Inside the editor, and for its tests: the running sums that a delta
// column means, and back.
void xyiDeltasToAbsolute(TimeSeries* series);
void xyiAbsoluteToDeltas(TimeSeries* series);
// Values-only completion of a series to the required count of points.
void xyiCompleteFixedTimeSeries(TimeSeries* series, int requiredCount);
