/*
 * Converts a measurement's uncertainty between interval and standard deviation through one table
 * of confidences. The operations on a stored measurement start with a checked lookup and do
 * nothing when it gives null.
 */
#include "data/series/observation/observation.h"

#include "data/map/attributes/feature_attributes.h"

namespace {

ObservationMeasurement* measurement(ObservationAtts* atts, int index) {
    if (!atts || !atts->measurements || index < 0 || index >= atts->measurementCount) return nullptr;
    return &atts->measurements[index];
}

}  // namespace

int obSnapConfidence(int c, double* z) {
    struct Row {
        int low, snapped;
        double z;
    };
    // Rows run from high to low and the first bound reached wins: 94 passes 93 and snaps to 95,
    // while 92 drops to 90.
    static const Row rows[] = {{99, 99, 2.576}, {97, 98, 2.326}, {96, 96, 2.054}, {93, 95, 1.96},
                               {85, 90, 1.645}, {75, 80, 1.282}, {65, 70, 1.036}, {55, 60, 0.841}};
    for (const Row& r : rows)
        if (c >= r.low) {
            if (z) *z = r.z;
            return r.snapped;
        }
    if (z) *z = 0.674;
    return 50;
}

double obConfidenceFactor(int confidence) {
    double z = 1.96;
    obSnapConfidence(confidence, &z);
    return z;
}

void obiInitMeasurement(ObservationAtts* atts, int index) {
    if (ObservationMeasurement* m = measurement(atts, index)) *m = ObservationMeasurement{};
}

void obiIntervalToStdDev(ObservationAtts* atts, int index) {
    ObservationMeasurement* m = measurement(atts, index);
    if (!m) return;
    double z = 1.96;
    m->confidence = obSnapConfidence(m->confidence, &z);
    // z is at least 0.674, so the divisor is never zero. The default interval 1.0 at 95 percent
    // gives 1.0 / 1.96, about 0.51.
    m->standardDeviation = m->interval / z;
}

void obiStdDevToInterval(ObservationAtts* atts, int index) {
    if (ObservationMeasurement* m = measurement(atts, index))
        m->interval = m->standardDeviation * obConfidenceFactor(m->confidence);
}
