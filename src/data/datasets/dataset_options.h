// Options of the data set module that the settings file keeps or resets.
#pragma once

#include <cstdint>

// Choice of the "Active/Inactive Flags" dialog.
extern std::int32_t activityFlagOption;
// Scalar file format of data set imports: 0 generic, 1 MODFLOW (2 GIS and
// 3 CCF vector while the browser imports).
extern std::int32_t importScalarFileType;
