// Inside the series module: keeping a list's index (xyOpenSeriesIndex) in
// step with the list's operations. Each call does nothing while the list
// has no index.
#pragma once

struct TimeSeries;
struct TimeSeriesList;

// A series just put at the head of the list.
void xyiIndexAdd(TimeSeriesList* list, TimeSeries* series);
// A listed series whose id or contents were just set.
void xyiIndexRefresh(TimeSeriesList* list, TimeSeries* series);
// A series about to leave the list.
void xyiIndexForget(TimeSeriesList* list, const TimeSeries* series);
