// A data set's values at any time: a step's own values at its time, the
// first or last step's outside their span, and in between the straight
// line in time between the two steps around it.
#pragma once

#include <cstdint>
#include <vector>

struct DataSet;

// valueCount values (vectors: three floats each). Flags, when asked for,
// hold the activity of the result (empty when no step has any). False
// after the message when a step cannot be read or memory runs out.
bool flGetScalarDataAtTime(double time, DataSet* dataSet, int valueCount, std::vector<float>& values,
                           std::vector<std::uint8_t>* flags = nullptr, int cellCount = 0);
bool flGetVectorDataAtTime(double time, DataSet* dataSet, int valueCount, std::vector<float>& values);
