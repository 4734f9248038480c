// The dialogs of observation coverages.
#pragma once

#include <vector>

#include "platform/types.h"

struct Coverage;

// "Observations Coverage Options" on the coverage; its options are made or
// changed on OK (true). The points' measurements are not touched: the
// caller brings them to the new types, with `oldIndex` (when given): per
// type after OK, the index it had before, -1 for a new one.
bool obCoverageOptions(Coverage** coverage, std::vector<int>* oldIndex = nullptr);
