/*
 * Generates starting particles in a set of cells, spread evenly through the cell, over its faces
 * or on top of the uppermost active layer. Each candidate position is first looked up in the
 * particle list: a particle already there gains the new release times, otherwise a new one is
 * added. During a generation the look-up uses a hash index built from the list beforehand and
 * extended with each added particle; outside one the list is walked. The index is a local of the
 * generating function, reached through a file-wide pointer that must be null again when it
 * returns.
 */
#include "models/modpath/starting_particles.h"

#include <bit>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "grid/grid.h"
#include "models/modpath/modpath_data.h"
#include "toolkit/services/messages.h"

namespace {

// A cell and an exact local position; -0.0 counts as 0.0, as == has it.
struct PositionKey {
    int i, j, k;
    double x, y, z;
    bool operator==(const PositionKey& o) const {
        return i == o.i && j == o.j && k == o.k && x == o.x && y == o.y && z == o.z;
    }
};

struct PositionHash {
    std::size_t operator()(const PositionKey& key) const {
        // Adding 0.0 turns -0.0 into 0.0, so two keys that compare equal also hash equal, as the
        // map requires.
        auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v + 0.0); };
        std::uint64_t h = 1469598103934665603ULL;
        auto mix = [&h](std::uint64_t v) {
            h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
            h *= 1099511628211ULL;
        };
        // Packs i, j and k into separate bit ranges, which keeps them apart as long as i and j
        // stay below 65536; the particles store them in 16 bits.
        mix(static_cast<std::uint64_t>(key.i) | static_cast<std::uint64_t>(key.j) << 16 |
            static_cast<std::uint64_t>(key.k) << 32);
        mix(bits(key.x));
        mix(bits(key.y));
        mix(bits(key.z));
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

using PositionIndex = std::unordered_map<PositionKey, StartingParticle*, PositionHash>;

// While a generation runs, every particle of the list by its position, so
// that each new position is checked without walking the list; the first
// particle from the head wins, as the walk would find it.
PositionIndex* activeIndex = nullptr;

PositionKey keyOf(int i, int j, int k, double x, double y, double z) { return {i, j, k, x, y, z}; }

StartingParticle* findParticle(int i, int j, int k, double x, double y, double z) {
    if (activeIndex) {
        auto it = activeIndex->find(keyOf(i, j, k, x, y, z));
        return it == activeIndex->end() ? nullptr : it->second;
    }
    for (StartingParticle* p = mpStartingParticles; p; p = p->next)
        if (p->i == i && p->j == j && p->k == k && p->localX == x && p->localY == y && p->localZ == z) return p;
    return nullptr;
}

// Centre of part m of n equal parts of 0..1: n = 4 gives 0.125, 0.375, 0.625 and 0.875, so no
// position falls on a cell face.
double position(int m, int n) { return (m + 0.5) / n; }

struct Pattern {
    int releaseTimeCount;
    const double* releaseTimes;
    void add(int i, int j, int k, double x, double y, double z) const {
        if (mpiMergeDuplicateParticle(i, j, k, x, y, z, releaseTimeCount, releaseTimes))
            mpiAddStartingParticle(i, j, k, x, y, z, releaseTimeCount, releaseTimes);
    }
};

}  // namespace

// Adds the times the particle does not have yet, each before the first time that is not smaller,
// so an ascending list stays ascending: {0, 10} given {5, 10} becomes {0, 5, 10}.
void mpiMergeReleaseTimes(StartingParticle* particle, const double* times, int count) {
    if (!particle || !times || count <= 0) return;
    std::vector<double>& own = particle->releaseTimes;
    std::vector<double> fresh;
    for (int n = 0; n < count; ++n) {
        bool known = false;
        for (double t : own)
            if (t == times[n]) known = true;
        if (!known) fresh.push_back(times[n]);
    }
    for (double t : fresh) {
        auto at = own.begin();
        while (at != own.end() && *at < t) ++at;
        own.insert(at, t);
    }
    particle->releaseTimeCount = static_cast<std::int32_t>(own.size());
}

// True means the position is free and the caller should add a particle; false means an existing
// one was found and its times merged.
bool mpiMergeDuplicateParticle(int i, int j, int k, double localX, double localY, double localZ,
                               int releaseTimeCount, const double* releaseTimes) {
    StartingParticle* p = findParticle(i, j, k, localX, localY, localZ);
    if (!p) return true;
    mpiMergeReleaseTimes(p, releaseTimes, releaseTimeCount);
    return false;
}

void mpiAddStartingParticle(int i, int j, int k, double localX, double localY, double localZ,
                            int releaseTimeCount, const double* releaseTimes) {
    StartingParticle* p = nullptr;
    mpNewStartingParticle(&p);
    if (!p) return;
    p->i = static_cast<std::uint16_t>(i);
    p->j = static_cast<std::uint16_t>(j);
    p->k = static_cast<std::uint16_t>(k);
    p->localX = localX;
    p->localY = localY;
    p->localZ = localZ;
    mpSetReleaseTimes(p, releaseTimes, releaseTimes ? releaseTimeCount : 0);
    // Later positions of the same run must find this particle too; emplace leaves an entry that is
    // already there.
    if (activeIndex) activeIndex->emplace(keyOf(i, j, k, localX, localY, localZ), p);
}

void mpiGenerateParticlesInCells(bool quasi3D, GenerationMethod method, int nx, int ny, int nz, int face1NY,
                                 int face1NZ, int face2NY, int face2NZ, int face3NX, int face3NZ, int face4NX,
                                 int face4NZ, int face5NX, int face5NY, int face6NX, int face6NY,
                                 int releaseTimeCount, const double* releaseTimes, int cellCount,
                                 GridCell* const* cells) {
    if (!cells || cellCount <= 0) return;
    PositionIndex index;
    try {
        // One new particle per cell is just a starting size; the index grows if a cell gets more.
        // A failure here comes before anything is added, so the list is unchanged.
        index.reserve(static_cast<std::size_t>(mpStartingParticleCount) + static_cast<std::size_t>(cellCount));
        for (StartingParticle* p = mpStartingParticles; p; p = p->next)
            index.emplace(keyOf(p->i, p->j, p->k, p->localX, p->localY, p->localZ), p);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mpiGenerateParticlesInCells");
        return;
    }
    activeIndex = &index;
    const Pattern pattern{releaseTimeCount, releaseTimes};
    // The local z of a count-spread position; in the bed beneath with quasi3D.
    auto spreadZ = [quasi3D](int m, int n) { return quasi3D ? -position(m, n) : position(m, n); };
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    try {
        for (int c = 0; c < cellCount; ++c) {
            const GridCell* cell = cells[c];
            if (!cell) continue;
            const int i = cell->i, j = cell->j, k = cell->k;
            if (method == kDistributeInCell) {
                // With nz = 2 the local z values are 0.25 and 0.75, or -0.25 and -0.75 with
                // quasi3D.
                for (int z = 0; z < nz; ++z)
                    for (int y = 0; y < ny; ++y)
                        for (int x = 0; x < nx; ++x)
                            pattern.add(i, j, k, position(x, nx), position(y, ny), spreadZ(z, nz));
            } else if (method == kDistributeOnFaces) {
                // Faces 1 and 2 lie at x = 0 and 1, faces 3 and 4 at y = 0 and 1, faces 5 and 6 at
                // the bottom and top. A zero count skips its face, so no division by zero arises.
                for (int z = 0; z < face1NZ; ++z)
                    for (int y = 0; y < face1NY; ++y) pattern.add(i, j, k, 0.0, position(y, face1NY), spreadZ(z, face1NZ));
                for (int z = 0; z < face2NZ; ++z)
                    for (int y = 0; y < face2NY; ++y) pattern.add(i, j, k, 1.0, position(y, face2NY), spreadZ(z, face2NZ));
                for (int z = 0; z < face3NZ; ++z)
                    for (int x = 0; x < face3NX; ++x) pattern.add(i, j, k, position(x, face3NX), 0.0, spreadZ(z, face3NZ));
                for (int z = 0; z < face4NZ; ++z)
                    for (int x = 0; x < face4NX; ++x) pattern.add(i, j, k, position(x, face4NX), 1.0, spreadZ(z, face4NZ));
                const double bottom = quasi3D ? -1.0 : 0.0;
                const double top = quasi3D ? 0.0 : 1.0;
                for (int y = 0; y < face5NY; ++y)
                    for (int x = 0; x < face5NX; ++x) pattern.add(i, j, k, position(x, face5NX), position(y, face5NY), bottom);
                for (int y = 0; y < face6NY; ++y)
                    for (int x = 0; x < face6NX; ++x) pattern.add(i, j, k, position(x, face6NX), position(y, face6NY), top);
            } else if (method == kDistributeOnWaterTable) {
                // Looks down the column from layer 1, whatever layer the given cell is in. Two
                // given cells of one column thus yield the same positions, and the second pass
                // merges instead of adding.
                int topActive = 0;
                for (int layer = 1; layer <= nk && !topActive; ++layer) {
                    const GridCell* below = gdGet3DGridCell(i, j, layer);
                    if (below && below->active) topActive = layer;
                }
                if (!topActive) continue;
                for (int y = 0; y < face6NY; ++y)
                    for (int x = 0; x < face6NX; ++x)
                        pattern.add(i, j, topActive, position(x, face6NX), position(y, face6NY), 1.0);
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mpiGenerateParticlesInCells");
    }
    // Reached after running out of memory as well; particles added up to then stay in the list.
    activeIndex = nullptr;
}
