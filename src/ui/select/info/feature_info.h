// The status-line descriptions of a single selected arc, attributed point
// or polygon of the current coverage.
#pragma once

#include <string>

// Each appends to text and returns true when exactly one object of its kind
// is selected; false (text untouched) otherwise.
bool gniDescribeFeatureArc(std::string* text);
bool gniDescribeFeaturePoint(std::string* text);
bool gniDescribeFeaturePoly(std::string* text);
