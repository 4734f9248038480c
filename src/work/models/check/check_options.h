// The kind of the open model checker: 0 none, 1 MODFLOW, 2 FEMWATER,
// 3 MODPATH, 4 MT3D, 5 3D mesh quality, 6 SEEP2D.
#pragma once

#include <cstdint>

enum ModelCheckerKind : std::int32_t {
    mckNone = 0,
    mckModflow = 1,
    mckFemwater = 2,
    mckModpath = 3,
    mckMt3d = 4,
    mckMeshQuality = 5,
    mckSeep2D = 6,
};

extern std::int32_t modelCheckerKind;
