// The Generate Particles dialog: how many starting particles go where in
// each selected cell of the 3D grid, with a picture of one cell's pattern,
// appended to the starting particles on OK.
#pragma once

#include <cstdint>

#include "data/models/modpath/starting_particles.h"

constexpr int kMpGenerateParticlesDialog = 233;
constexpr int kMpGeneratePreviewCanvas = 86;
constexpr int kMpGenerateFaceLegendCanvas = 87;

// The dialog's settings: every opening starts from these values.
struct MpGenerationSettings {
    GenerationMethod method = kDistributeInCell;
    std::int8_t quasi3D = 0;
    std::int32_t nx = 1, ny = 1, nz = 1;
    std::int32_t face1NY = 1, face1NZ = 1;
    std::int32_t face2NY = 1, face2NZ = 1;
    std::int32_t face3NX = 1, face3NZ = 1;
    std::int32_t face4NX = 1, face4NZ = 1;
    std::int32_t face5NX = 1, face5NY = 1;
    std::int32_t face6NX = 1, face6NY = 1;

    bool operator==(const MpGenerationSettings&) const = default;
};

void mpGenerateStartingPoints();

// The two drawings of the dialog, each on its own canvas of dialog 233:
// the axes with the numbers of the cell faces, and one cell with the
// particles the settings place in it.
void mpiDrawFaceLegend();
void mpiDrawParticlePreview(const MpGenerationSettings& settings);
