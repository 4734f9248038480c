// Observed values at observation points: one measurement per measurement
// type of the point's coverage, with its uncertainty kept as a confidence
// interval and as a standard deviation (interval = z x deviation, z of the
// two-sided normal table by confidence).
#pragma once

#include <cstdint>

#include "platform/types.h"

struct TimeSeries;
struct ObservationAtts;

struct ObservationMeasurement {
    BYTE observed = 0;            // the point has a value of this type
    double value = 0.0;           // a steady-state type's value
    TimeSeries* series = nullptr; // a transient type's values (a series of the map's observation list)
    std::int32_t intervalKind = 0;  // 0 entered as an interval, 1 as a standard deviation
    double interval = 1.0;
    std::int32_t confidence = 95;   // percent
    double standardDeviation = 0.51;
};

// The tabulated confidence an entered percentage snaps to, and its factor.
int obSnapConfidence(int confidence, double* z);
// The factor of a stored confidence, read through the table without
// snapping its value.
double obConfidenceFactor(int confidence);

// Measurement `index` of the point's observation part (nothing when the
// index is outside its measurements):
// to its defaults;
void obiInitMeasurement(ObservationAtts* atts, int index);
// confidence snapped, deviation = interval / z;
void obiIntervalToStdDev(ObservationAtts* atts, int index);
// interval = deviation x z of the stored confidence.
void obiStdDevToInterval(ObservationAtts* atts, int index);
