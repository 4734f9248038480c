// Whether one value of a data set takes part, given the step's activity
// flags: the rule of each object kind.
#pragma once

#include <cstdint>

// 1 when the value at the 0-based index is active, else 0. module is the
// object's module code (3 TIN ... 12 map). Grid flags are one per cell: a
// node of a grid that is not cell-centred is active when any cell around it
// is. Mesh values are always active; solids, maps and other codes never.
std::uint8_t gnIsDatumActive(int index, const std::uint8_t* flags, int module);
