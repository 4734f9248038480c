// The user-facing side of the interpolation options: the per-dimension
// choice of all time steps, the natural neighbour options, the settings-file
// sections and the option cards of scripts. The option dialogs are the
// interface's (ui/interp/frame/interp_dialogs.h).
#pragma once

#include <cstdint>
#include <cstdio>

struct DataSet;

// Natural neighbour interpolation's settings (interp/natnb). weightMode is
// chosen in the options dialog only and never saved.
struct NaturalNeighborOptions {
    std::int32_t nodalFunction = 1;        // 0 constant, 1 gradient plane, 2 quadratic
    std::int32_t nodalFunctionsFrom = 2;   // neighbours the nodal functions are computed from
    std::int32_t closestPoints = 64;       // number of closest scatter points
    double windowPercent = 10.0;           // bounding window beyond the convex hull
    std::uint8_t extrapolate = 1;          // extrapolate beyond the convex hull
    std::int32_t weightMode = 0;           // 0 Watson coordinates, 1 insertion
};
extern NaturalNeighborOptions nbOptions;

// Set: the drivers interpolate every time step of the source data set;
// clear: its active step only. One flag per dimension.
extern std::uint8_t interpolateAllTimeSteps2D;
extern std::uint8_t interpolateAllTimeSteps3D;

// Settings-file sections of the 2D and 3D options (with the natural
// neighbour section among the 2D ones).
void inRead2DInterpolationDefaults(const char* file);
void inWrite2DInterpolationDefaults(const char* file, int);
void inRead3DInterpolationDefaults(const char* file);
void inWrite3DInterpolationDefaults(const char* file, int);

// The option cards of one script entry, IM to EI. allSteps and the data
// set are those of the entry's DS card.
void inWriteInterpolationScriptOptions(std::FILE* file, std::uint8_t is2D, std::uint8_t allSteps, DataSet* dataSet);

// zScaleEffective from the 3D method and zScale.
void inUpdateEffectiveZScale();
