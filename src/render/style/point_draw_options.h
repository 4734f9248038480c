// Marker size with which points are drawn while the map module is current.
#pragma once

#include <cstdint>

extern std::int32_t mapPointSize;
