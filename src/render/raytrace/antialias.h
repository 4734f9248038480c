// The adaptive anti-aliasing of traced pictures, in pieces a test can
// drive: sample trees, the midpoint cache and its pool, and the colour of a
// quad of samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/raytrace/rt_sample.h"

struct RtRayContext;

// A square of the pixel being combined: its corner samples (top-left,
// top-right, bottom-left, bottom-right; null where there is none) and its
// bounds in the pixel's grid of sample positions.
struct RtQuad {
    std::int16_t level = 0;  // 0 for the pixel
    std::int16_t depth = 1;  // ray depth of its corners
    double area = 1.0;
    double weight = 1.0;  // the share of the pixel's colour it will have
    RtSample* corners[4] = {nullptr, nullptr, nullptr, nullptr};
    int x0 = 0, x1 = 1, y0 = 0, y1 = 1;
};

// A pool entry: a sample tree and where in the grid it stands.
struct RtCacheEntry {
    RtSample sample;
    RtCacheEntry* next = nullptr;
    int x = 0, y = 0;
    bool cached = false;  // registered in the grid (primary midpoints only)
};

// What one worker holds for the method: the midpoint cache and its pool,
// the rows of corner trees, and what the image reads of the options;
// aligned to cache lines, since a worker writes its own at every pixel.
struct alignas(64) RtAntiAlias {
    RtRayContext* ray = nullptr;
    int n = 2;  // sample positions a side of a pixel
    int subdivisions = 0;
    double background[3] = {0, 0, 0};
    std::vector<RtSample*> cache;  // n x n, the primary midpoints of the pixel
    std::vector<std::unique_ptr<RtCacheEntry[]>> blocks;
    RtCacheEntry* freeList = nullptr;
    RtCacheEntry* used = nullptr;
    std::size_t held = 0;   // bytes of the pool's sample trees
    std::size_t limit = 0;  // 0: none
    bool outOfMemory = false;
    std::vector<RtSample> top;  // the trees of the top corners of the current row
    RtSample bottom[2];
    // The corners move between the row and the two spare trees by pointer:
    // topRow[i] is the top corner at column i and spare[k] stands in for
    // bottom[k]; the trees themselves stay where they are.
    std::vector<RtSample*> topRow;
    RtSample* spare[2] = {nullptr, nullptr};
    std::int64_t pixelsCombined = 0;
    int lastBand = -1;  // the band traced last, -1 before the first

    RtAntiAlias() = default;
    RtAntiAlias(const RtAntiAlias&) = delete;
    RtAntiAlias& operator=(const RtAntiAlias&) = delete;
    ~RtAntiAlias();
};

// The trees a sample holds from tree level `level` (1 for a pixel's own
// samples) down, by the options: a transmitted child with transparency, a
// reflected child with reflections, to level maxDepth + 1. 0, or 1 when
// memory ran out (what was made is kept for rtiFreeSample).
int rtiInitSample(RtSample* sample, int level);
// Frees the children; the sample itself is the caller's.
void rtiFreeSample(RtSample* sample);
// Sample records of a whole tree (the size of one corner's trees).
std::size_t rtiTreeSamples();

// Sets up the cache of aa (the grid and the pool of 21 entries). n, or 0
// when memory ran out.
int rtiInitSampleCache(RtAntiAlias* aa);
// A pool entry's sample, registered at (x, y) of the grid when cached; null
// when the pool could not grow.
RtSample* rtiGetCacheSample(RtAntiAlias* aa, int x, int y, bool cached);
// Releases the pixel's midpoints; with keepRightEdge the primary ones on
// its right edge move to the left edge of the next pixel.
void rtiReleaseCache(RtAntiAlias* aa, bool keepRightEdge);

// The colour of a quad from its corners in mask (1 top-left, 2 top-right,
// 4 bottom-left, 8 bottom-right), each component in 0..1.
void rtiCombineQuad(RtAntiAlias* aa, const RtQuad& quad, int mask, double colour[3]);
// Four quarters with midpoint samples, their colours averaged.
void rtiSubdivideQuad(RtAntiAlias* aa, const RtQuad& quad, double colour[3]);

// Column strips for a row of `columns` pixels: the count s and width w
// (the last strip columns - (s - 1) w wide, at most w); false when even
// strips of two columns cannot be had.
bool rtiPlanStrips(int columns, int* strips, int* width);
