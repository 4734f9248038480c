// Kriging records: the kriging data a data set time step carries, its
// sample (experimental) variograms and the nested structures of its
// variogram model, with their constructors and destructors.
#pragma once

#include <cstdint>

#include "render/style/display_style.h"

struct SampleVariogram {
    SampleVariogram* next;
    double* values;     // count variogram values (heap)
    double* distances;  // count lag distances (heap)
    std::int32_t count;
    double valueTop;
    double valueMin, valueMax;
    double distanceMin, distanceMax;
    std::int32_t id;
    std::int32_t type;
    std::int32_t lagCount;
    DisplayStyle symbolStyle;
    DisplayStyle lineStyle;
    char name[256];
    std::uint8_t displayed;
    double azimuth;
    double azimuthTolerance;
    double azimuthBandwidth;
    double dip;
    double dipTolerance;
    double dipBandwidth;
    double lagSeparation;
    double lagTolerance;
};

struct NestedStructure {
    NestedStructure* next;
    std::int32_t id;
    std::int32_t modelType;  // 0 spherical, 1 exponential, 2 Gaussian, 3 power
    double azimuth;
    double dip;
    double plunge;
    double nugget;
    double contribution;
    double range;
    double anisotropy1;
    double anisotropy2;
    char name[256];
    DisplayStyle lineStyle;
};

struct KrigingData {
    SampleVariogram* samplevariograms;  // newest first
    std::int32_t samplevariogramCount;
    NestedStructure* nestedStructures;  // newest first
    std::int32_t nestedStructureCount;
};

// The settings a new sample variogram takes its defaults from.
struct KrigingVariogramDefaults {
    double searchRadius = 0.0;
    double searchBlockX = 0.0;  // block sizes of the search grid
    double searchBlockY = 0.0;
    std::int32_t plotBackground = 0;
};
extern KrigingVariogramDefaults ikVariogramDefaults;
// The line colour counter of new sample variograms; never reset.
extern int samplevariogramColour;

// A new empty record; null after the out-of-memory report.
KrigingData* ikNewKrigingDataType();
// New records linked in front of their list with the next id; null after
// the out-of-memory report, the list as it was.
SampleVariogram* ikNewSamplevariogram(KrigingData* data);
NestedStructure* ikNewNestedStructure(KrigingData* data);
// Unlinks and frees the referenced record when the list holds it, and
// clears the reference; otherwise nothing.
void ikDeleteSamplevariogram(KrigingData* data, SampleVariogram** variogram);
void ikDeleteNestedStructure(KrigingData* data, NestedStructure** structure);
// Every record of both lists and the kriging data itself.
void ikFreeKrigingData(KrigingData* data);
