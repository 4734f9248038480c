// The particle set list: creation over a reader's data, deletion, the
// animation time and the lookups of a value or position at a time.
#include "data/models/modpath/particles/particle_set.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/trilist.h"
#include "foundation/messages.h"
#include "foundation/palette.h"

// The list is two parallel arrays of ptSetCount entries, both null while it is empty. ptCurrentSet
// is one of the entries of ptSets, or null when there are none.
std::int32_t ptSetCount = 0;
ParticleSet** ptSets = nullptr;
char (*ptSetNames)[255] = nullptr;
ParticleSet* ptCurrentSet = nullptr;
// Runs through 0 to 19 and wraps; each new set draws its line colour from here.
std::int32_t ptNextColor = 0;
// The slot of pointValues that ptiCompareTimes reads. A reader sets it to the time's slot before
// sorting.
std::int32_t ptSortValueIndex = 0;
double ptAnimationTime = 0.0;

ParticleData* ptiNewParticleData() {
    ParticleData* data = new (std::nothrow) ParticleData{};
    if (!data) return nullptr;
    // Index 0 is a real data set, so -1 has to stand for none.
    data->currentDataSet = -1;
    data->loadedDataSet = -1;
    return data;
}

// Frees what hangs off one path but not the path itself, which lies inside the array that
// ptiFreeParticleData frees. Each non-null pointValues must be its own allocation; pointers into a
// shared block have to be cleared first.
void ptiFreePathArrays(ParticlePath* path) {
    if (path->points) {
        // A reader that stopped half-way leaves its transient values attached.
        for (int j = 0; j < path->pointCount; ++j) std::free(path->points[j].pointValues);
    }
    std::free(path->points);
    std::free(path->values);
    std::free(path->times);
    std::free(path->filled);
    path->filled = nullptr;
    path->points = nullptr;
    path->values = nullptr;
    path->times = nullptr;
    path->pointCount = 0;
}

void ptiFreeParticleData(ParticleData* data) {
    if (!data) return;
    if (data->paths) {
        for (int i = 0; i < data->pathCount; ++i) ptiFreePathArrays(&data->paths[i]);
    }
    std::free(data->paths);
    std::free(data->dataSets);
    delete data;
}

// Wraps the data in a new set, appends it to the list and makes it current. On success the set
// owns the data; on a 0 result the caller still does, so each failure path frees just the set and
// its triangle list.
int ptInitializeParticle(ParticleData* data, int type) {
    ParticleSet* set = new (std::nothrow) ParticleSet{};
    if (!set) {
        gnMessage(mkStop, "Error: Not enough memory in ptInitializeParticle.");
        return 0;
    }
    std::snprintf(set->name, sizeof set->name, "%s", data->name);
    set->data = data;
    // The readers leave the first data set's values (or the times) in the paths.
    data->loadedDataSet = data->currentDataSet;
    set->pathCount = data->pathCount;
    set->trilist = soInitTriList();
    if (!set->trilist) {
        gnMessage(mkStop, "Error:  Not enough memory in ptInitializeParticle.");
        delete set;
        return 0;
    }

    // Both limits start beyond the expected times, so the first filled point replaces them both.
    set->minTime = 1e37;
    set->maxTime = -1e37;
    for (int i = 0; i < data->pathCount; ++i) {
        const ParticlePath& path = data->paths[i];
        if (!path.times) continue;
        for (int j = 0; j < path.pointCount; ++j) {
            // A time point the particle never reached has no time of its own.
            if (!ptPointFilled(path, j)) continue;
            // Times count by magnitude, as in ptiCompareTimes, so -50 extends the range to 50.
            const double v = std::fabs(path.times[j]);
            if (v <= set->minTime) set->minTime = v;
            if (v > set->maxTime) set->maxTime = v;
        }
    }

    set->type = type;
    set->firstPath = 1;
    set->lastPath = set->pathCount;
    set->pathStep = 1;
    set->beginTime = set->minTime;
    set->endTime = set->maxTime;
    set->colorMode = 1;
    set->displayFlags = 9;

    // Neither the path nor its particles may vanish into the background.
    int c = ptNextColor;
    // The line uses colour c and the symbols c + 1, so both are checked. With c = 3 and background
    // 4, c moves to 5, the symbols get 6 and the next set starts from 6. Near the end it wraps: 19
    // becomes 1.
    if (c == backgroundColor || c + 1 == backgroundColor) {
        c = (c + 2) % 20;
        ptNextColor = c;
    }
    set->symbolStyle.display = 1;
    set->symbolStyle.color = c + 1;
    set->symbolStyle.kind = dsSymbol;
    set->symbolStyle.u.symbol.shape = 0;
    set->symbolStyle.u.symbol.size = 8;
    set->lineStyle.display = 1;
    set->lineStyle.color = c;
    set->lineStyle.kind = dsLine;
    set->lineStyle.u.line.width = 1;
    set->lineStyle.u.line.style = 0;

    // A twentieth of the time range: times from 0 to 200 give an interval of 10.
    set->timeInterval = (set->maxTime - set->minTime) * 0.05;
    set->dirtyFlags = 9;

    // Both arrays grow together, so a failure leaves the list as it was.
    const std::size_t count = static_cast<std::size_t>(ptSetCount) + 1;
    auto** sets = static_cast<ParticleSet**>(std::malloc(count * sizeof(ParticleSet*)));
    auto* names = static_cast<char(*)[255]>(std::malloc(count * sizeof(char[255])));
    if (!sets || !names) {
        std::free(sets);
        std::free(names);
        gnMessage(mkStop, "Error: Not enough memory to add particle group.");
        soFreeTriList(&set->trilist);
        delete set;
        return 0;
    }
    // The colour is taken only once the set is sure to exist.
    ptNextColor = (c + 1) % 20;
    if (ptSetCount > 0) {
        std::memcpy(sets, ptSets, ptSetCount * sizeof(ParticleSet*));
        std::memcpy(names, ptSetNames, ptSetCount * sizeof(char[255]));
    }
    std::free(ptSets);
    std::free(ptSetNames);
    ptSets = sets;
    ptSetNames = names;
    // The count is still the old one here, which makes it the index of the new entry. It rises
    // only after both arrays are filled.
    ptSets[ptSetCount] = set;
    std::memcpy(ptSetNames[ptSetCount], set->name, sizeof set->name);
    ++ptSetCount;
    ptCurrentSet = set;
    return 1;
}

// An index outside the list is ignored. Otherwise the set goes together with its data and value
// file, and later sets move down one index.
void ptDeleteParticleSet(int index) {
    if (index < 0 || index >= ptSetCount) return;
    ParticleSet* set = ptSets[index];
    soFreeTriList(&set->trilist);
    ParticleData* data = set->data;
    if (data) {
        // The file name lives in the data, so the file is removed before the data is freed.
        if (data->dataSetCount != 0 && !data->valueFileName.empty()) std::remove(data->valueFileName.c_str());
        ptiFreeParticleData(data);
    }
    // Compared before the delete, while the pointer is still valid.
    const bool wasCurrent = set == ptCurrentSet;
    delete set;

    // Names move along with their sets to keep the arrays parallel. Deleting index 1 of 4 moves 2
    // to 1 and 3 to 2.
    for (int i = index; i + 1 < ptSetCount; ++i) {
        ptSets[i] = ptSets[i + 1];
        std::memcpy(ptSetNames[i], ptSetNames[i + 1], sizeof ptSetNames[i]);
    }
    --ptSetCount;
    if (ptSetCount == 0) {
        // The last set is gone, so both arrays are freed here instead of being reallocated to zero
        // bytes.
        std::free(ptSets);
        std::free(ptSetNames);
        ptSets = nullptr;
        ptSetNames = nullptr;
        ptCurrentSet = nullptr;
        return;
    }
    // Shrinking cannot lose the entries; a refused shrink keeps the larger block.
    if (auto* sets = static_cast<ParticleSet**>(std::realloc(ptSets, ptSetCount * sizeof(ParticleSet*)))) ptSets = sets;
    if (auto* names = static_cast<char(*)[255]>(std::realloc(ptSetNames, ptSetCount * sizeof(char[255]))))
        ptSetNames = names;
    // The first remaining set takes over if the current one was deleted; otherwise the current set
    // stays, whatever its new index.
    if (wasCurrent) ptCurrentSet = ptSets[0];
}

void ptDeleteAllParticleSets() {
    // Taken beforehand, because ptSetCount falls with each deletion. Index 0 is deleted every
    // time, as the rest move down.
    const int count = ptSetCount;
    for (int i = 0; i < count; ++i) ptDeleteParticleSet(0);
}

void ptSetAnimationTime(double t) { ptAnimationTime = t; }

double ptGetAnimationTime() { return ptAnimationTime; }

// Orders by magnitude, so 3 comes before -5. A NaN sorts behind all numbers and equals another
// NaN; without that rule the order would be inconsistent and a sort could misbehave.
int ptiCompareTimes(const ParticlePoint* a, const ParticlePoint* b) {
    const double va = std::fabs(a->pointValues[ptSortValueIndex]);
    const double vb = std::fabs(b->pointValues[ptSortValueIndex]);
    const bool na = std::isnan(va);
    const bool nb = std::isnan(vb);
    if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
    if (va < vb) return -1;
    if (va > vb) return 1;
    return 0;
}

int ptiFindPathIndex(int id, ParticlePath* paths, int count) {
    // Id 0 marks a free slot, so it cannot serve as the id of a path.
    if (id == 0) return -1;
    for (int i = 0; i < count; ++i) {
        if (paths[i].id == id) return i;
        if (paths[i].id == 0) {
            // Slots fill from the front, so the first free one proves the id is new, and it is
            // claimed at once. In two slots, ids 7, 3, 7 give 0, 1, 0, and a further id 9 gives
            // -1.
            paths[i].id = id;
            return i;
        }
    }
    return -1;
}

// Gives the same answers as ptiFindPathIndex for paths filled through it alone, but looks ids up
// in a map instead of scanning. Slots go out in order of first appearance, and a new id is refused
// once all are taken.
int PtPathIndex::find(int id) {
    if (id == 0) return -1;
    auto found = index_.find(id);
    if (found != index_.end()) return found->second;
    if (nextFree_ >= count_) return -1;
    const int slot = nextFree_++;
    paths_[slot].id = id;
    index_.emplace(id, slot);
    return slot;
}

namespace {

// The interval [lo, hi] of n >= 2 keys that holds key (keys[lo] < key <=
// keys[hi] apart from the ends), by bisection.
template <typename Key>
void bisect(double key, int n, Key keyAt, int& lo, int& hi) {
    lo = 0;
    hi = n - 1;
    // The keys must ascend. For keys 0, 10, 20, 30 and key 20 the interval narrows from [0, 3] to
    // [1, 3] to [1, 2]: an exact hit ends up at hi. A single key leaves both ends at 0.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (keyAt(mid) < key)
            lo = mid;
        else
            hi = mid;
    }
}

// The fraction of the way from a to b at which t lies; an interval of no
// length (a path of one point, two equal times) gives its start.
double fraction(double t, double a, double b) {
    const double span = b - a;
    return span != 0.0 ? (t - a) / span : 0.0;
}

// The position lookups, over any store of positions.
template <typename Position>
int positionAtTime(double t, const double* times, int n, Position position, double* out, double* at) {
    if (n < 1) return 1;
    const double key = std::fabs(t);
    // Past the last time there is no position and the result is 1, whereas a time before the first
    // gives the first position and 0.
    if (key > std::fabs(times[n - 1])) return 1;
    if (key < std::fabs(times[0])) {
        for (int k = 0; k < 3; ++k) out[k] = at[k] = position(0, k);
        return 0;
    }
    int lo = 0;
    int hi = 0;
    bisect(key, n, [times](int i) { return std::fabs(times[i]); }, lo, hi);
    // With times 0, 10 and 20 and t = 15 the interval is [1, 2] and the fraction 0.5, so out lies
    // midway between the two positions, while at receives the one at time 10.
    const double f = fraction(key, std::fabs(times[lo]), std::fabs(times[hi]));
    for (int k = 0; k < 3; ++k) {
        out[k] = (1.0 - f) * position(lo, k) + f * position(hi, k);
        at[k] = position(lo, k);
    }
    return 0;
}

}  // namespace

int ptiGetValueAtTime(double t, const double* times, int n, const double* values, double* out) {
    if (n < 1) return 1;
    // Times are compared with their signs here, so they must ascend as signed numbers; the
    // position lookups compare magnitudes. Past the last time the result is 1 and out is left
    // alone.
    if (times[n - 1] < t) return 1;
    if (t < times[0]) {
        *out = values[0];
        return 0;
    }
    int lo = 0;
    int hi = 0;
    bisect(t, n, [times](int i) { return times[i]; }, lo, hi);
    const double f = fraction(t, times[lo], times[hi]);
    *out = (1.0 - f) * values[lo] + f * values[hi];
    return 0;
}

int ptiGetVertexAtTime(double t, const double* times, int n, const double (*positions)[3], double* out,
                       double* at) {
    return positionAtTime(t, times, n, [positions](int i, int k) { return positions[i][k]; }, out, at);
}

int ptiGetPointAtTime(double t, const double* times, int n, const ParticlePoint* points, double* out, double* at) {
    return positionAtTime(
        t, times, n,
        [points](int i, int k) {
            const ParticlePoint& p = points[i];
            return k == 0 ? p.x : (k == 1 ? p.y : p.z);
        },
        out, at);
}

std::string ptiFileBaseName(const char* path) {
    std::string name(path ? path : "");
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // The directory is already gone, so its dots do not count. The cut is at the first dot, not
    // the last: runs/model.v2.txt gives model, and a name that starts with a dot gives an empty
    // string.
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    if (name.size() > static_cast<std::size_t>(kPtNameLength)) name.resize(kPtNameLength);
    return name;
}
