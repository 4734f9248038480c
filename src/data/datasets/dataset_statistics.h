// The statistics of a data set's active time step, as the Data Set Info
// dialog (ui/datasets/dataset_info.h) shows them.
#pragma once

#include <cstdint>
#include <vector>

struct DataSet;
struct DataSetTimeStep;

struct FnDataSetStatistics {
    double currentTime = 0.0;
    double minimum = 0.0, maximum = 0.0;  // of the active step
    double dataSetMinimum = 0.0, dataSetMaximum = 0.0;
    int activeCount = 0;  // values that count; 0: mean and deviation are empty
    double mean = 0.0;
    double deviation = 0.0;  // 0 with a single active value
    bool flagsExist = false;  // the active step carries activity flags
};

// The current module's (ModuleCode) data set: kind 2000 takes vector
// magnitudes. A cell-centred grid's ranges are taken again from every step
// over its active values. False when a step cannot be read.
bool fniComputeDataSetStatistics(DataSet* dataSet, int kind, int valueCount, int cellCount,
                                 FnDataSetStatistics* out);
// A step's values, or for a vector data set its magnitudes, with its
// activity flags. False when the step cannot be read (the reader said why).
bool fniReadStep(const DataSet* d, const DataSetTimeStep* s, bool vector, int valueCount, int cellCount,
                 std::vector<float>& magnitudes, std::vector<std::uint8_t>& flags);
// Whether a number is shown in exponent form with `digits` digits: above
// 1e6 in magnitude, or between 1e-30 and 0.1 to the power digits - 1.
bool fniShowInExponentForm(double value, int digits);
