/*
 * Generates starting particles in patterns over grid cells and keeps one particle per cell and
 * exact local position. Each generated position passes through Pattern::add: if a particle is
 * already there, the release times are merged into it, otherwise a new particle is made. During a
 * generation run the lookup goes through a hash index shared by way of activeIndex; outside one it
 * walks the particle list. The index has to cover the whole list before the run starts and take in
 * each particle added during it, or duplicates would slip through.
 */
#include "data/models/modpath/starting_particles.h"

#include <bit>
#include <cstring>
#include <new>
#include <memory>
#include <vector>

#include "data/grid/grid.h"
#include "data/models/modpath/modpath_data.h"
#include "foundation/messages.h"

namespace {

// The 64-bit finalizer of MurmurHash3. Each step can be inverted, so different inputs give
// different outputs, and the low bits, which pick the slot, depend on the whole input.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// -0.0 hashes as 0.0, as == has them equal.
std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v + 0.0); }

// Exact comparison, with no tolerance. Patterns of different counts can still meet: the middle of
// three, 1.5 / 3, and the single position 0.5 / 1 are both 0.5.
bool samePosition(const StartingParticle* p, int i, int j, int k, double x, double y, double z) {
    return p->i == i && p->j == j && p->k == k && p->localX == x && p->localY == y && p->localZ == z;
}

// The particles of the list by cell and exact position, open addressing
// over a power-of-two table kept at most half full, so that each new
// position is checked without walking the list and without an allocation
// per particle.
class PositionIndex {
public:
    // expected is only a first estimate, as add() grows the table when needed. For 10 expected
    // particles the size goes from 16 to 32, the first power of two that is at least 20.
    explicit PositionIndex(std::size_t expected) {
        std::size_t size = 16;
        while (size < 2 * expected) size *= 2;
        slots_.assign(size, nullptr);
    }
    // Null when no particle has the position. The probe ends because the table always has empty
    // slots, and an empty slot proves absence because entries are never taken out one by one.
    StartingParticle* find(int i, int j, int k, double x, double y, double z) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash(i, j, k, x, y, z) & mask;; at = (at + 1) & mask) {
            StartingParticle* p = slots_[at];
            if (!p || samePosition(p, i, j, k, x, y, z)) return p;
        }
    }
    // Adds the particle unless one at its position is there already (the
    // first from the list's head wins, as a walk of the list would find).
    void add(StartingParticle* p) {
        // Checked before placing: 16 slots take 8 particles, and adding a ninth doubles the table
        // to 32.
        if (2 * (count_ + 1) > slots_.size()) grow();
        place(p);
    }

private:
    static std::size_t hash(int i, int j, int k, double x, double y, double z) {
        // Cell indices are cut to 16 bits, as mpiAddStartingParticle stores them, so a lookup and
        // the stored particle hash alike. Cell 1, 2, 3 packs to 0x000300020001.
        std::uint64_t h = mix(static_cast<std::uint64_t>(static_cast<std::uint16_t>(i)) |
                              static_cast<std::uint64_t>(static_cast<std::uint16_t>(j)) << 16 |
                              static_cast<std::uint64_t>(static_cast<std::uint16_t>(k)) << 32);
        h = mix(h ^ bitsOf(x));
        h = mix(h ^ bitsOf(y));
        h = mix(h ^ bitsOf(z));
        return static_cast<std::size_t>(h);
    }
    void place(StartingParticle* p) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash(p->i, p->j, p->k, p->localX, p->localY, p->localZ) & mask;; at = (at + 1) & mask) {
            StartingParticle*& slot = slots_[at];
            if (!slot) {
                slot = p;
                ++count_;
                return;
            }
            if (samePosition(slot, p->i, p->j, p->k, p->localX, p->localY, p->localZ)) return;
        }
    }
    void grow() {
        // Allocated before anything changes, so running out of memory here leaves the index
        // intact.
        std::vector<StartingParticle*> old(slots_.size() * 2, nullptr);
        old.swap(slots_);
        // place() counts every particle again as it moves over.
        count_ = 0;
        for (StartingParticle* p : old)
            if (p) place(p);
    }
    std::vector<StartingParticle*> slots_;
    std::size_t count_ = 0;
};

// The index of the generation that runs, if any.
PositionIndex* activeIndex = nullptr;

StartingParticle* findParticle(int i, int j, int k, double x, double y, double z) {
    if (activeIndex) return activeIndex->find(i, j, k, x, y, z);
    for (StartingParticle* p = mpStartingParticles; p; p = p->next)
        if (samePosition(p, i, j, k, x, y, z)) return p;
    return nullptr;
}

// Centre of part m (0-based) of n equal parts of the cell: n = 4 gives 0.125, 0.375, 0.625 and
// 0.875, never an edge.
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

// Adds the times the particle lacks, each before the first one that is not smaller, so an
// ascending list stays ascending: {0, 10} merged with {10, 5} becomes {0, 5, 10}.
void mpiMergeReleaseTimes(StartingParticle* particle, const double* times, int count) {
    if (!particle || !times || count <= 0) return;
    std::vector<double>& own = particle->releaseTimes;
    auto known = [&own](double t) {
        for (double o : own)
            if (o == t) return true;
        return false;
    };
    auto insert = [&own](double t) {
        auto at = own.begin();
        while (at != own.end() && *at < t) ++at;
        own.insert(at, t);
    };
    // One time, the usual case, needs no copy.
    if (count == 1) {
        if (!known(times[0])) insert(times[0]);
        particle->releaseTimeCount = static_cast<std::int32_t>(own.size());
        return;
    }
    // Gathered before the first insert, because inserting can move the storage of own, and times
    // might point into it.
    std::vector<double> fresh;
    for (int n = 0; n < count; ++n)
        if (!known(times[n])) fresh.push_back(times[n]);
    for (double t : fresh) insert(t);
    particle->releaseTimeCount = static_cast<std::int32_t>(own.size());
}

// True means that no particle is at the position and the caller should add one; false means that
// the times went into the existing particle.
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
    // Without this, a later cell or pattern of the same run that yields this position would add a
    // second particle.
    if (activeIndex) activeIndex->add(p);
}

void mpiGenerateParticlesInCells(bool quasi3D, GenerationMethod method, int nx, int ny, int nz, int face1NY,
                                 int face1NZ, int face2NY, int face2NZ, int face3NX, int face3NZ, int face4NX,
                                 int face4NZ, int face5NX, int face5NY, int face6NX, int face6NY,
                                 int releaseTimeCount, const double* releaseTimes, int cellCount,
                                 GridCell* const* cells) {
    if (!cells || cellCount <= 0) return;
    std::unique_ptr<PositionIndex> index;
    try {
        // Room for the present particles and one per cell; denser patterns make the index grow.
        index = std::make_unique<PositionIndex>(static_cast<std::size_t>(mpStartingParticleCount) +
                                                static_cast<std::size_t>(cellCount));
        for (StartingParticle* p = mpStartingParticles; p; p = p->next) index->add(p);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mpiGenerateParticlesInCells");
        return;
    }
    // Set only once the index holds the whole list, because findParticle then no longer looks at
    // the list itself.
    activeIndex = index.get();
    const Pattern pattern{releaseTimeCount, releaseTimes};
    // The local z of a count-spread position; in the bed beneath with quasi3D.
    auto spreadZ = [quasi3D](int m, int n) { return quasi3D ? -position(m, n) : position(m, n); };
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    try {
        for (int c = 0; c < cellCount; ++c) {
            const GridCell* cell = cells[c];
            // Null entries in the cell list are skipped.
            if (!cell) continue;
            const int i = cell->i, j = cell->j, k = cell->k;
            if (method == kDistributeInCell) {
                for (int z = 0; z < nz; ++z)
                    for (int y = 0; y < ny; ++y)
                        for (int x = 0; x < nx; ++x)
                            pattern.add(i, j, k, position(x, nx), position(y, ny), spreadZ(z, nz));
            } else if (method == kDistributeOnFaces) {
                // On a face means just inside it, where the particle
                // tracker's own generator puts such particles.
                const double low = kMpFaceInset, high = 1.0 - kMpFaceInset;
                // Faces 1 and 2 fix x, 3 and 4 fix y, and 5 and 6 fix z, at the low and high side
                // in turn. A count of zero in either direction leaves that face without particles.
                for (int z = 0; z < face1NZ; ++z)
                    for (int y = 0; y < face1NY; ++y) pattern.add(i, j, k, low, position(y, face1NY), spreadZ(z, face1NZ));
                for (int z = 0; z < face2NZ; ++z)
                    for (int y = 0; y < face2NY; ++y) pattern.add(i, j, k, high, position(y, face2NY), spreadZ(z, face2NZ));
                for (int z = 0; z < face3NZ; ++z)
                    for (int x = 0; x < face3NX; ++x) pattern.add(i, j, k, position(x, face3NX), low, spreadZ(z, face3NZ));
                for (int z = 0; z < face4NZ; ++z)
                    for (int x = 0; x < face4NX; ++x) pattern.add(i, j, k, position(x, face4NX), high, spreadZ(z, face4NZ));
                // In the bed beneath, z is negated, so the sides trade places: an inset of 0.01
                // would put the bottom at -0.99 and the top at -0.01.
                const double bottom = quasi3D ? -high : low;
                const double top = quasi3D ? -low : high;
                for (int y = 0; y < face5NY; ++y)
                    for (int x = 0; x < face5NX; ++x) pattern.add(i, j, k, position(x, face5NX), position(y, face5NY), bottom);
                for (int y = 0; y < face6NY; ++y)
                    for (int x = 0; x < face6NX; ++x) pattern.add(i, j, k, position(x, face6NX), position(y, face6NY), top);
            } else if (method == kDistributeOnWaterTable) {
                // Searches the column from layer 1 down and ignores the cell's own k. With layers
                // 1 and 2 inactive and 3 active, the particles go into layer 3. Several chosen
                // cells of one column thus give the same positions, which merge instead of
                // doubling.
                int topActive = 0;
                for (int layer = 1; layer <= nk && !topActive; ++layer) {
                    const GridCell* below = gdGet3DGridCell(i, j, layer);
                    if (below && below->active) topActive = layer;
                }
                // A column with no active cell gets no particles.
                if (!topActive) continue;
                for (int y = 0; y < face6NY; ++y)
                    for (int x = 0; x < face6NX; ++x)
                        pattern.add(i, j, topActive, position(x, face6NX), position(y, face6NY), 1.0 - kMpFaceInset);
            }
        }
    } catch (const std::bad_alloc&) {
        // Particles added before memory ran out stay in the list.
        gnOutOfMemory("mpiGenerateParticlesInCells");
    }
    // Reached after a failure too. The index is destroyed on return, so a pointer left set would
    // send the next findParticle into freed memory.
    activeIndex = nullptr;
}
