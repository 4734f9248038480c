// Placing starting particles in bulk: a regular pattern of local positions
// in each of a set of cells, a particle that lands on a position already
// taken giving its release times to the particle there.
#pragma once

#include <cstdint>

// How far inside a cell the particle tracker's own generator puts a
// particle on a face. A particle it reads exactly on a face it moves ten
// times farther in, which changes where the particle goes: generated
// particles are made where its generator puts them, and particles read
// from a file are written back as they were read.
constexpr double kMpFaceInset = 0.0001;

struct GridCell;
struct StartingParticle;

// 0 within the cell, 1 on its faces, 2 on the top face of the column's
// uppermost active cell.
using GenerationMethod = std::int32_t;
constexpr GenerationMethod kDistributeInCell = 0;
constexpr GenerationMethod kDistributeOnFaces = 1;
constexpr GenerationMethod kDistributeOnWaterTable = 2;

// Adds the particles of the pattern to every cell of `cells`, in array
// order; new particles go to the head of the list, so the list ends in
// reverse order of generation. With quasi3D every local z spread by a
// count (and those of faces 5 and 6) lies in the confining bed beneath the
// cell. The caller keeps both arrays.
void mpiGenerateParticlesInCells(bool quasi3D, GenerationMethod method, int nx, int ny, int nz, int face1NY,
                                 int face1NZ, int face2NY, int face2NZ, int face3NX, int face3NZ, int face4NX,
                                 int face4NZ, int face5NX, int face5NY, int face6NX, int face6NY,
                                 int releaseTimeCount, const double* releaseTimes, int cellCount,
                                 GridCell* const* cells);
// False when a particle with this cell and exactly this position exists
// (the times are merged into it); true when the position is free.
bool mpiMergeDuplicateParticle(int i, int j, int k, double localX, double localY, double localZ,
                               int releaseTimeCount, const double* releaseTimes);
// Merges the times into the particle's: a time it has already is dropped,
// the others go before its first time not less than them.
void mpiMergeReleaseTimes(StartingParticle* particle, const double* times, int count);
// A new particle at the head of the list with a copy of the times.
void mpiAddStartingParticle(int i, int j, int k, double localX, double localY, double localZ,
                            int releaseTimeCount, const double* releaseTimes);
