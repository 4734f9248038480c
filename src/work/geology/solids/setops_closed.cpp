// Whether a surface encloses a volume: every edge of its stored triangles
// (points merged as the engine merges them) walked as often one way as the
// other, and the enclosed volume on the side the triangles face. The
// engine takes only such operands and gives only such results, because a
// surface with a gap has no inside to classify against.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "work/geology/solids/setops.h"
#include "work/geology/solids/setops_internal.h"
#include "foundation/trilist.h"

namespace {

bool balanced(const std::int32_t* triangles, long count) {
    std::unordered_map<std::uint64_t, int> turns;
    turns.reserve(static_cast<std::size_t>(3 * count));
    for (long t = 0; t < count; ++t)
        for (int k = 0; k < 3; ++k) {
            const std::int32_t u = triangles[3 * t + k], w = triangles[3 * t + (k + 1) % 3];
            if (u == w) continue;
            const std::uint32_t low = static_cast<std::uint32_t>(u < w ? u : w);
            const std::uint32_t high = static_cast<std::uint32_t>(u < w ? w : u);
            turns[(static_cast<std::uint64_t>(low) << 32) | high] += u < w ? 1 : -1;
        }
    for (const auto& [edge, sum] : turns)
        if (sum != 0) return false;
    return true;
}

// Six times the enclosed volume, about the first point so that far-off
// coordinates lose no digits.
double sixVolume(const std::int32_t* triangles, long count, const Mpoint3* points) {
    if (count == 0) return 0.0;
    const Mpoint3& o = points[triangles[0]];
    double sum = 0.0;
    for (long t = 0; t < count; ++t) {
        const Mpoint3& a = points[triangles[3 * t]];
        const Mpoint3& b = points[triangles[3 * t + 1]];
        const Mpoint3& c = points[triangles[3 * t + 2]];
        const double ax = a.x - o.x, ay = a.y - o.y, az = a.z - o.z;
        const double bx = b.x - o.x, by = b.y - o.y, bz = b.z - o.z;
        const double cx = c.x - o.x, cy = c.y - o.y, cz = c.z - o.z;
        sum += ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx);
    }
    return sum;
}

}  // namespace

int sgiOperandClosure(const SgiOperand& operand) {
    // No triangle at all is the empty solid: closed, with nothing inside.
    if (!balanced(operand.triangles, operand.count)) return sgOpen;
    return sixVolume(operand.triangles, operand.count, sgState.points) < 0.0 ? sgInward : sgClosed;
}

int sgiListClosure(const TriList* list) {
    if (!list || list->ntris <= 0) return sgClosed;
    std::vector<std::int32_t> triangles(3 * static_cast<std::size_t>(list->ntris));
    for (int t = 0; t < list->ntris; ++t)
        for (int k = 0; k < 3; ++k) triangles[3 * static_cast<std::size_t>(t) + k] = list->tris[t].vertex[k];
    if (!balanced(triangles.data(), list->ntris)) return sgOpen;
    return sixVolume(triangles.data(), list->ntris, list->verts) < 0.0 ? sgInward : sgClosed;
}

int sgCheckClosedSolid(const TriList* list) {
    int answer = sgUncheckable;
    // Stored as the first operand of a run, the whole chain, with no second.
    if (sgiInitialize(list, nullptr) == 0 && sgiStoreSolids(list, nullptr) == 0) answer = sgiOperandClosure(sgState.a);
    sgiFreeAll();
    return answer;
}
