// The map module's globals.
#include "data/map/coverage/coverage.h"

// Holds the coverage list, the current coverage and the id counter.
Coverage* coverages = nullptr;
std::int32_t coverageCount = 0;
Coverage* currentCoverage = nullptr;
std::int32_t lastNodeId = 0;
DefaultAttKinds defaultAttKinds;
