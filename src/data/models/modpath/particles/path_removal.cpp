// Removing particle paths that no longer fit the model: the MODPATH result
// sets when the 3D grid goes, and the paths released from starting
// particles that are deleted.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/files/temp_directory.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/models/modpath/particles/value_file.h"
#include "foundation/messages.h"

int ptDeleteModpathParticleSets() {
    for (int i = ptSetCount - 1; i >= 0; --i) {
        if (ptSets[i]->type != ptPathFileSet) ptDeleteParticleSet(i);
    }
    return 0;
}

namespace {

bool startsAt(const ParticlePath& path, double x, double y, double z) {
    if (path.pointCount < 1 || !path.points) return false;
    // A time-series path starts at its first filled point: the ones before
    // it were never reached and hold no position.
    int first = 0;
    while (first < path.pointCount && !ptPointFilled(path, first)) ++first;
    if (first == path.pointCount) return false;
    const ParticlePoint& p = path.points[first];
    return std::fabs(p.x - x) < 1.0 && std::fabs(p.y - y) < 1.0 && std::fabs(p.z - z) < 2.0;
}

// Rewrites the value file of data without the points of the removed paths,
// so that a reload hands every remaining point its own value. keep holds,
// per original path, whether it stays; oldCounts its point count. The file
// is built beside the old one and takes its place only when complete.
void rewriteValueFile(ParticleData* data, const std::vector<char>& keep, const std::vector<std::int32_t>& oldCounts,
                      std::int32_t oldPointCount) {
    if (data->dataSetCount <= 0 || data->valueFileName.empty()) return;
    std::string newName;
    if (!daMakeTempFilePath("tmp", newName)) return;
    bool ok = true;
    std::vector<double> block;
    std::vector<double> kept;
    std::vector<std::int32_t> offsets(data->dataSetCount);
    {
        PtValueFileWriter writer(newName.c_str());
        ok = writer.isOpen();
        for (int c = 0; ok && c < data->dataSetCount; ++c) {
            ok = ptiReadValueBlock(data->valueFileName.c_str(), data->dataSets[c].fileOffset, oldPointCount, block);
            if (!ok) break;
            kept.clear();
            std::size_t at = 0;
            for (std::size_t p = 0; p < keep.size(); ++p) {
                const std::size_t n = static_cast<std::size_t>(oldCounts[p]);
                if (keep[p]) kept.insert(kept.end(), block.begin() + at, block.begin() + at + n);
                at += n;
            }
            ok = writer.writeBlock(kept, offsets[c]);
        }
        ok = writer.close() && ok;
    }
    if (!ok) {
        std::remove(newName.c_str());
        gnMessage(mkStop, gnFormatText("Error:  Unable to rewrite the particle value file %s.",
                                       data->valueFileName.c_str())
                              .c_str());
        return;
    }
    std::remove(data->valueFileName.c_str());
    data->valueFileName = newName;
    for (int c = 0; c < data->dataSetCount; ++c) data->dataSets[c].fileOffset = offsets[c];
}

// Removes from set index every path that starts at the point; false when
// the set went with its last path.
bool removePathsOfSet(int index, double x, double y, double z) {
    ParticleSet* set = ptSets[index];
    ParticleData* data = set->data;
    const int count = data->pathCount;
    std::vector<char> keep(count, 1);
    bool any = false;
    for (int j = 0; j < count; ++j) {
        if (startsAt(data->paths[j], x, y, z)) {
            keep[j] = 0;
            any = true;
        }
    }
    if (!any) return true;

    std::vector<std::int32_t> oldCounts(count);
    for (int j = 0; j < count; ++j) oldCounts[j] = data->paths[j].pointCount;
    const std::int32_t oldPointCount = data->pointCount;

    // One pass: the kept records move down, the removed ones are freed.
    int kept = 0;
    for (int j = 0; j < count; ++j) {
        ParticlePath& path = data->paths[j];
        if (keep[j]) {
            if (kept != j) data->paths[kept] = path;
            ++kept;
        } else {
            data->pointCount -= path.pointCount;
            ptiFreePathArrays(&path);
        }
    }
    const int removed = count - kept;
    data->pathCount = kept;
    set->pathCount -= removed;
    if (set->pathCount < 0) set->pathCount = 0;
    if (set->lastPath > set->pathCount) set->lastPath = set->pathCount;

    if (kept == 0) {
        ptDeleteParticleSet(index);
        ptCurrentSet = ptSetCount > 0 ? ptSets[0] : nullptr;
        return false;
    }
    if (auto* paths = static_cast<ParticlePath*>(std::realloc(data->paths, kept * sizeof(ParticlePath))))
        data->paths = paths;
    rewriteValueFile(data, keep, oldCounts, oldPointCount);
    set->dirtyFlags |= 1;
    return true;
}

}  // namespace

bool ptHasPathStartingAt(double x, double y, double z) {
    for (int i = ptSetCount - 1; i >= 0; --i) {
        const ParticleData* data = ptSets[i]->data;
        for (int j = 0; j < data->pathCount; ++j) {
            if (startsAt(data->paths[j], x, y, z)) return true;
        }
    }
    return false;
}

void ptDeletePathsStartingAt(double x, double y, double z) {
    for (int i = ptSetCount - 1; i >= 0; --i) {
        if (i < ptSetCount) removePathsOfSet(i, x, y, z);
    }
}

void ptiCopyPath(ParticlePath* target, int id, int pointCount, const ParticlePoint* points, const double* values,
                 const double* times, int startCode, int endCode, int terminateCode) {
    target->id = id;
    // The copy is given no filled flags: every point of it is a real one.
    std::free(target->filled);
    target->filled = nullptr;
    if (pointCount < 0) pointCount = 0;
    if (pointCount != target->pointCount || !target->points) {
        // Allocation failures are not reported: the path is then left empty.
        const std::size_t n = static_cast<std::size_t>(pointCount > 0 ? pointCount : 1);
        auto* p = static_cast<ParticlePoint*>(std::realloc(target->points, n * sizeof(ParticlePoint)));
        auto* v = static_cast<double*>(std::realloc(target->values, n * sizeof(double)));
        auto* t = static_cast<double*>(std::realloc(target->times, n * sizeof(double)));
        if (p) target->points = p;
        if (v) target->values = v;
        if (t) target->times = t;
        if (!p || !v || !t) {
            // A built path's points hold no values of their own, and the
            // count may no longer match a shrunk array.
            target->pointCount = 0;
            ptiFreePathArrays(target);
            target->startCode = startCode;
            target->endCode = endCode;
            target->terminateCode = terminateCode;
            return;
        }
    }
    target->pointCount = pointCount;
    for (int j = 0; j < pointCount; ++j) {
        target->points[j] = points[j];
        target->points[j].pointValues = nullptr;
    }
    if (pointCount > 0) {
        if (values)
            std::memcpy(target->values, values, pointCount * sizeof(double));
        else
            std::memset(target->values, 0, pointCount * sizeof(double));
        if (times)
            std::memcpy(target->times, times, pointCount * sizeof(double));
        else
            std::memset(target->times, 0, pointCount * sizeof(double));
    }
    target->startCode = startCode;
    target->endCode = endCode;
    target->terminateCode = terminateCode;
}
