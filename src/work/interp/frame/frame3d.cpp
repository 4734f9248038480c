// The 3D interpolation frame and inverse distance weighting in 3D: the
// nearest-n and octant searches, the three weighted means, and the gradient
// and quadratic nodal functions fitted at every point.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "work/interp/frame/interpolate_internal.h"
#include "data/interp/frame/interp_options.h"
#include "data/interp/kriging/kriging.h"
#include "work/interp/natnb/natnb.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

// Estimates values at 3D targets from scattered points by inverse distance weighting, and hands
// natural neighbour and kriging runs to their own code. Preparation builds a point index where a
// subset search can use it and fits gradient or quadratic nodal functions, storing the
// coefficients per vertex. An evaluation gathers the weighting points, blends their values or
// nodal functions into one mean and may clamp the result. Fits and evaluations share the same
// nearest-n and octant searches. Options are global, while the index, buffers and least-squares
// system live in inRun(), so a run must initialise and prepare before it evaluates, and end and
// free afterwards.
Interpolation3DOptions inOptions3D;

// Both are defined with the 2D frame and work on the single system in inRun().work. Allocating
// first frees the system already held, so a request for order 9 replaces a smaller one.
bool iniAllocateMatrix(int n);
void iniFreeMatrix();

namespace {

const char* const kNodalFailure =
    "Error computing nodal functions. (Try using more scatter points in your subset definition).";

// A null vertex marks an unused entry, and the far distance lets a real candidate sort in front of
// it.
void clearList(ClosestVertex* list, int n) {
    for (int i = 0; i < n; ++i) list[i] = ClosestVertex{nullptr, kInFarDistance};
}

}  // namespace

bool inInitializeInterpolate3D() {
    ikBeginKrigingRun();
    // Nine is the number of coefficients of a quadratic nodal function in three variables: three
    // linear, three mixed and three squared. The constant is not an unknown, since the function
    // passes through the value at its own point.
    if (!iniAllocateMatrix(9)) {
        gnOutOfMemory("inInitializeInterpolate3D");
        return false;
    }
    return true;
}

void inFreeInterpolate3D() {
    // Evaluations grow these vectors and reuse them from target to target. clear() alone would
    // keep their capacity, hence the shrink_to_fit() calls.
    std::vector<ClosestVertex>& weightList = inRun().weightList;
    std::vector<ClosestVertex>& octantBlocks = inRun().octantBlocks;
    std::vector<InMergeEntry>& mergeRuns = inRun().mergeRuns;
    iniFreeMatrix();
    inRun().index.clear();
    weightList.clear();
    weightList.shrink_to_fit();
    octantBlocks.clear();
    octantBlocks.shrink_to_fit();
    mergeRuns.clear();
    mergeRuns.shrink_to_fit();
    ikEndKrigingRun();
}

// Kriging is judged by its own input check instead of a count. Otherwise a minimum and its message
// are chosen first, and a method or nodal function outside the known ones leaves format null,
// which leads to the "Unrecognized" warning.
bool inCheckMinimumPoints3D(VertexList points) {
    const int count = points.count;
    const char* format = nullptr;
    int minimum = 0;
    if (inOptions3D.method == 2) {
        const DataSet* data = points.scalarDataSets.active;
        std::uint8_t ok = 1;
        ikCheckKrigingInput(&ok, false, data && data->activeTimeStep ? data->activeTimeStep->variograms : nullptr);
        if (!ok) tkBeep();
        return ok != 0;
    }
    if (inOptions3D.method == 0) {
        switch (inOptions3D.idwNodalFunction) {
        case 0:
            if (count >= 1) return true;
            tkBeep();
            gnMessage(mkWarning, "Error: can't interpolate. No active scattered data points ");
            return false;
        case 1:
            minimum = 5;
            format = "Sorry: At least 5 active scattered data points are required to use IDW interpolation with "
                     "gradient nodal functions.  You only have %d";
            break;
        case 2:
            minimum = 9;
            format = "Sorry: At least 9 active scattered data points are required to use IDW interpolation with "
                     "quadratic nodal functions.  You only have %d";
            break;
        default:
            break;
        }
    }
    if (inOptions3D.method == 1) {
        // The nodal function is the one of the natural neighbour options.
        if (nbOptions.nodalFunction == 2) {
            minimum = 9;
            format = "Sorry: At least 9 active scattered data points are required to use natural neighbor "
                     "interpolation with quadratic nodal functions.  You only have %d";
        } else {
            minimum = 5;
            format = "Sorry: At least 5 active scattered data points are required to use natural neighbor "
                     "interpolation.  You only have %d";
        }
    }
    tkBeep();
    if (!format) {
        gnMessage(mkWarning, "Unrecognized interpolation scheme");
        return false;
    }
    if (count >= minimum) return true;
    gnMessage(mkWarning, gnFormatText(format, count).c_str());
    return false;
}

int iniOctantOf(const TinVertex* v, double x, double y, double z) {
    const double dx = v->x - x, dy = v->y - y, dz = v->z - z;
    // A point on any of the three planes through the target goes to octant 1, whatever its other
    // signs. Elsewhere the signs form a three-bit number: offsets (-2, 3, -1) give 1 + 4 + 0 + 1 =
    // 6.
    if (dx == 0 || dy == 0 || dz == 0) return 1;
    return 1 + (dx < 0 ? 4 : 0) + (dy < 0 ? 2 : 0) + (dz < 0 ? 1 : 0);
}

// Fills list, which must have room for n entries, and returns how many were found. The index
// answers only if it serves this point list in three dimensions; otherwise every point is scanned.
int iniFindClosestVertices3D(VertexList points, double x, double y, double z, int n, ClosestVertex* list) {
    if (n <= 0) return 0;
    if (inRun().index.serves(&points, 3)) {
        const double p[3] = {x, y, z};
        return inRun().index.nearest(p, n, -1, nullptr, list);
    }
    clearList(list, n);
    for (TinVertex* v = points.first; v; v = v->next) iniInsertSorted(iniDistance3D(v, x, y, z), v, list, n);
    // With fewer than n points the tail keeps its cleared entries, so the count is cut back to the
    // last real vertex. Five points and n = 8 give 5.
    int found = n;
    while (found > 0 && !list[found - 1].vertex) --found;
    return found;
}

namespace {

// The octant search; in the order the rank merge gives when `ordered`,
// otherwise the same points in no particular order (a weighted sum needs no
// more).
int octantSearch(VertexList points, double x, double y, double z, int n, ClosestVertex* list, bool ordered) {
    // The caller's list must hold 8n entries, not n. On the paths that complete a search the
    // entries after the returned count are cleared.
    std::vector<ClosestVertex>& octantBlocks = inRun().octantBlocks;
    std::vector<InMergeEntry>& mergeRuns = inRun().mergeRuns;
    if (n <= 0) return 0;
    // One octant may have to supply nearly the whole result when the others are poor, so each of
    // the eight blocks has room for 8n. With n = 2, 40 points in octant 1, one in octant 2 and
    // none elsewhere, the 16 places are shared out as 15 and 1.
    const int block = 8 * n;
    try {
        // Entries past the counts found are never read.
        if (static_cast<int>(octantBlocks.size()) < 8 * block) octantBlocks.resize(static_cast<std::size_t>(8) * block);
        if (static_cast<int>(mergeRuns.size()) < 2 * block) mergeRuns.resize(static_cast<std::size_t>(2) * block);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("iniFindClosestVerticesByOctant");
        return 0;
    }
    int counts[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int take[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int taken = 0;
    const double p[3] = {x, y, z};
    const bool served = inRun().index.serves(&points, 3);
    // The index may settle the shares of all octants in one call. If it declines, the branch below
    // finds the blocks and works out take itself.
    if (served && inRun().index.takeByOctant(p, n, take)) {
        if (!ordered) {
            for (int o = 0; o < 8; ++o) {
                const InPointIndex::Candidate* c = inRun().index.octantTaken(o);
                for (int k = 0; k < take[o]; ++k)
                    list[taken++] = ClosestVertex{inRun().index.vertexOfRank(c[k].rank), c[k].d};
            }
            clearList(list + taken, block - taken);
            return taken;
        }
        // The merge further down needs each block ascending with ties in rank order, so the
        // candidates are sorted before they are copied into the blocks.
        for (int o = 0; o < 8; ++o) {
            InPointIndex::Candidate* c = inRun().index.octantTaken(o);
            std::sort(c, c + take[o], [](const InPointIndex::Candidate& a, const InPointIndex::Candidate& b) {
                return a.d < b.d || (a.d == b.d && a.rank < b.rank);
            });
            ClosestVertex* out = &octantBlocks[static_cast<std::size_t>(o) * block];
            for (int k = 0; k < take[o]; ++k) out[k] = ClosestVertex{inRun().index.vertexOfRank(c[k].rank), c[k].d};
            taken += take[o];
        }
    } else {
        if (served) {
            // Each block needs only as deep as the rank merge will read it:
            // ask for n per octant first. An octant that comes back short
            // holds all its points; the others are searched again, and only
            // they, down to the rank at which the merge will have taken 8n
            // points.
            int depth[8], searched[8];
            for (int o = 0; o < 8; ++o) {
                depth[o] = n;
                searched[o] = 0;
            }
            for (;;) {
                // Octants whose depth is 0 are left out of a repeated search and keep their
                // earlier counts. Take n = 2 with 40 points in octant 1 and one in octant 2: the
                // first pass finds 2 and 1, the second asks octant 1 alone for 15, and the third
                // is not needed because 15 + 1 fills the 16 places.
                inRun().index.nearestByOctant(p, depth, octantBlocks.data(), block, counts);
                bool open = false;
                for (int o = 0; o < 8; ++o) {
                    if (depth[o] > 0) searched[o] = depth[o];
                    // A count equal to the depth asked for means the octant may hold more points;
                    // a smaller count means it is exhausted.
                    open = open || counts[o] == searched[o];
                }
                if (!open) break;
                int ranks = 1;
                // Looks for the smallest number of ranks that yields 8n points, assuming that open
                // octants can supply every rank. If one of them then comes back short, the next
                // pass computes a larger number. When no smaller number suffices, ranks stops at
                // block, the size of a block.
                for (; ranks < block; ++ranks) {
                    int reach = 0;
                    for (int o = 0; o < 8; ++o)
                        reach += counts[o] == searched[o] ? ranks : std::min(counts[o], ranks);
                    if (reach >= block) break;
                }
                bool deeper = false;
                for (int o = 0; o < 8; ++o) {
                    depth[o] = counts[o] == searched[o] && searched[o] < ranks ? ranks : 0;
                    deeper = deeper || depth[o] > 0;
                }
                if (!deeper) break;
            }
        } else {
            // Each octant's block holds the nearest of its points, equal
            // distances in list order, as sorted insertion of every point
            // would leave it (and as it, nothing at the far distance or
            // beyond): the points of each octant gathered in list order,
            // then sorted by distance and place. Insertion would move a
            // block's entries for every point.
            std::vector<InScanEntry>& scan = inRun().octantScan;
            // Two passes over the points replace eight growing lists: the first counts each
            // octant, the running sums in start give each its own stretch of scan, and the second
            // fills the stretches. Counts of 3, 0 and 2 make the first three stretches start at 0,
            // 3 and 3.
            int inOctant[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            for (TinVertex* v = points.first; v; v = v->next) ++inOctant[iniOctantOf(v, x, y, z) - 1];
            int start[9] = {0};
            for (int o = 0; o < 8; ++o) start[o + 1] = start[o] + inOctant[o];
            try {
                if (static_cast<int>(scan.size()) < start[8]) scan.resize(static_cast<std::size_t>(start[8]));
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("iniFindClosestVerticesByOctant");
                return 0;
            }
            int end[8];
            // end[o] moves only for points nearer than the far distance, so a stretch may stay
            // partly unfilled. The sorting below therefore stops at end[o] and not at start[o +
            // 1].
            for (int o = 0; o < 8; ++o) end[o] = start[o];
            int order = 0;
            for (TinVertex* v = points.first; v; v = v->next, ++order) {
                const double d = iniDistance3D(v, x, y, z);
                if (d < kInFarDistance)
                    scan[static_cast<std::size_t>(end[iniOctantOf(v, x, y, z) - 1]++)] = InScanEntry{d, order, v};
            }
            for (int o = 0; o < 8; ++o) {
                InScanEntry* first = scan.data() + start[o];
                // At most 8n points of an octant can be taken. If there are more, a partial sort
                // orders just the nearest of them, and the rest need no order.
                counts[o] = std::min(block, end[o] - start[o]);
                auto nearer = [](const InScanEntry& a, const InScanEntry& b) {
                    return a.distanceSquared < b.distanceSquared ||
                           (a.distanceSquared == b.distanceSquared && a.order < b.order);
                };
                if (counts[o] == end[o] - start[o])
                    std::sort(first, scan.data() + end[o], nearer);
                else
                    std::partial_sort(first, first + counts[o], scan.data() + end[o], nearer);
                ClosestVertex* out = &octantBlocks[static_cast<std::size_t>(o) * block];
                for (int k = 0; k < counts[o]; ++k) out[k] = ClosestVertex{first[k].vertex, first[k].distanceSquared};
            }
        }
        // Deals out one point per octant and round. The limit is tested inside the inner loop as
        // well, so a last round that is cut short favours the lower octants.
        for (int k = 0; k < block && taken < block; ++k) {
            bool any = false;
            for (int o = 0; o < 8 && taken < block; ++o)
                if (k < counts[o]) {
                    ++take[o];
                    ++taken;
                    any = true;
                }
            if (!any) break;
        }
    }
    // Rank by rank, octant 1 to 8, until 8n points are taken; the result is
    // ordered by distance, equal distances in the order taken. Each block is
    // ascending, so the result merges the taken parts of the blocks, equal
    // distances to the lower rank, then the lower octant.
    // Pairs of runs merged into one, three times over.
    InMergeEntry* from = mergeRuns.data();
    // The two halves of mergeRuns serve as source and target and change roles after each pass.
    // Each half has room for the 8n entries that can be taken.
    InMergeEntry* to = from + block;
    int runStart[9];
    int filled = 0;
    for (int o = 0; o < 8; ++o) {
        runStart[o] = filled;
        for (int k = 0; k < take[o]; ++k) {
            const int at = o * block + k;
            // The key numbers the points in the order they are taken, which settles equal
            // distances: rank 2 of the fourth octant gets 8 * 2 + 3 = 19 and comes before rank 3
            // of the first with 24.
            from[filled++] = InMergeEntry{octantBlocks[at].distanceSquared, 8LL * k + o, at};
        }
    }
    runStart[8] = filled;
    // Widths 1, 2 and 4 turn eight runs into four, two and one. A merged run begins where its
    // first part began, so runStart holds for all passes, and empty runs need no special case.
    for (int width = 1; width < 8; width *= 2) {
        for (int r = 0; r < 8; r += 2 * width) {
            const InMergeEntry* a = from + runStart[r];
            const InMergeEntry* aEnd = from + runStart[r + width];
            const InMergeEntry* b = aEnd;
            const InMergeEntry* bEnd = from + runStart[std::min(8, r + 2 * width)];
            InMergeEntry* out = to + runStart[r];
            while (a < aEnd && b < bEnd) {
                const bool second = b->d < a->d || (b->d == a->d && b->key < a->key);
                *out++ = second ? *b++ : *a++;
            }
            while (a < aEnd) *out++ = *a++;
            while (b < bEnd) *out++ = *b++;
        }
        std::swap(from, to);
    }
    for (int i = 0; i < taken; ++i) list[i] = octantBlocks[from[i].at];
    clearList(list + taken, block - taken);
    return taken;
}

}  // namespace

int iniFindClosestVerticesByOctant(VertexList points, double x, double y, double z, int n, ClosestVertex* list) {
    return octantSearch(points, x, y, z, n, list, true);
}

namespace {

// The evaluation's list of weighting points; -1 when it could not be made.
int gatherWeights(VertexList points, double x, double y, double z, const char* name) {
    // Chooses every point, the octant search or the nearest n. The shared list only grows, so it
    // may be longer than this evaluation's result, and callers must go by the returned count.
    std::vector<ClosestVertex>& weightList = inRun().weightList;
    const Interpolation3DOptions& o = inOptions3D;
    int size;
    if (o.weightsComputation != 0) size = points.count;
    else if (o.weightsQuadrantOption == 1) size = 8 * o.weightsNumberOfPoints;
    else size = std::min(points.count, o.weightsNumberOfPoints);
    if (size <= 0) return 0;
    try {
        if (static_cast<int>(weightList.size()) < size) weightList.resize(size);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(name);
        return -1;
    }
    ClosestVertex* list = weightList.data();
    if (o.weightsComputation != 0) {
        int count = 0;
        for (TinVertex* v = points.first; v && count < size; v = v->next)
            list[count++] = ClosestVertex{v, iniDistance3D(v, x, y, z)};
        return count;
    }
    // The order may be left open because mean3D only forms sums and a maximum from the list.
    if (o.weightsQuadrantOption == 1)
        return octantSearch(points, x, y, z, o.weightsNumberOfPoints, list, false);
    return iniFindClosestVertices3D(points, x, y, z, size, list);
}

enum class Nodal3 { constant, gradient, quadratic };

double mean3D(Nodal3 kind, VertexList points, double x, double y, double z, std::uint8_t* failed,
              const char* name) {
    // A negative count is an allocation failure and sets *failed. An empty selection returns 0.0
    // without setting it.
    const int count = gatherWeights(points, x, y, z, name);
    if (count < 0) {
        *failed = 1;
        return 0.0;
    }
    if (count == 0) return 0.0;
    const ClosestVertex* list = inRun().weightList.data();
    double radiusSquared = 0.0;
    // The quadratic weights depend on the farthest gathered point, so this maximum must be known
    // before the first weight is formed.
    if (kind == Nodal3::quadratic)
        for (int i = 0; i < count; ++i) radiusSquared = std::max(radiusSquared, list[i].distanceSquared);
    double sumW = 0.0, sum = 0.0, plain = 0.0;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        TinVertex* v = list[i].vertex;
        if (!v) continue;
        const double d = list[i].distanceSquared;
        // The distance is already squared, so 1 / d is the inverse square weight. On top of a
        // point d is 0 and the fixed weight avoids the division: with another point at distance 2
        // the weights are 1e10 and 0.25, which leaves practically the first point's value.
        const double w = kind == Nodal3::quadratic ? iniShepardWeight(radiusSquared, d) : (d < 1e-20 ? 1e10 : 1.0 / d);
        double q = v->value;
        if (kind != Nodal3::constant) {
            // Coefficients belong to an expansion about v, so offsets run from v to the target.
            // Their order, x, y, z, xy, xz, yz, xx, yy, zz, must match the terms in buildScaled3D.
            const double* c = inCoefficients(v);
            const double dx = x - v->x, dy = y - v->y, dz = z - v->z;
            q += c[0] * dx + c[1] * dy + c[2] * dz;
            if (kind == Nodal3::quadratic)
                q += c[3] * dx * dy + c[4] * dx * dz + c[5] * dy * dz + c[6] * dx * dx + c[7] * dy * dy +
                     c[8] * dz * dz;
        }
        sumW += w;
        sum += w * q;
        plain += q;
        ++used;
    }
    // A single gathered point is its own radius, for example. The unweighted mean then avoids
    // dividing zero by zero.
    if (sumW <= 0.0) return used ? plain / used : 0.0;  // every point at the radius
    return sum / sumW;
}

}  // namespace

double iniIdw3D(VertexList points, double x, double y, double z, std::uint8_t* failed) {
    return mean3D(Nodal3::constant, points, x, y, z, failed, "iniIdw3D");
}
double iniIdwGradient3D(VertexList points, double x, double y, double z, std::uint8_t* failed) {
    return mean3D(Nodal3::gradient, points, x, y, z, failed, "iniIdwGradient3D");
}
double iniIdwQuadratic3D(VertexList points, double x, double y, double z, std::uint8_t* failed) {
    return mean3D(Nodal3::quadratic, points, x, y, z, failed, "iniIdwQuadratic3D");
}

namespace {

// Sizes the list for the mode that nodalNeighbours will use, so both must test the options in the
// same order. The octant mode needs 8n entries even when there are fewer points, because the
// search clears the whole of that range.
int nodalListSize(int count) {
    const Interpolation3DOptions& o = inOptions3D;
    if (o.nodalCoefficientsFromAll) return count;
    if (o.nodalQuadrantOption == 1) return 8 * o.nodalNumberOfPoints;
    return std::min(count, o.nodalNumberOfPoints);
}

// The neighbours of S for its fit; *size is the number of entries filled.
int nodalNeighbours(VertexList points, TinVertex* s, ClosestVertex* list, int size, bool farthestLast) {
    // S itself is not filtered out here; the fits skip it. With farthestLast the last entry gives
    // the radius of the neighbourhood. A nearest-n list is ascending and meets this already, while
    // the other two modes swap their farthest entry to the end.
    const Interpolation3DOptions& o = inOptions3D;
    if (o.nodalCoefficientsFromAll) {
        int count = 0, far = 0;
        for (TinVertex* v = points.first; v && count < size; v = v->next) {
            list[count] = ClosestVertex{v, iniDistance3D(v, s->x, s->y, s->z)};
            if (list[count].distanceSquared > list[far].distanceSquared) far = count;
            ++count;
        }
        if (farthestLast && count > 0) std::swap(list[far], list[count - 1]);
        return count;
    }
    if (o.nodalQuadrantOption == 1) {
        const int count = octantSearch(points, s->x, s->y, s->z, o.nodalNumberOfPoints, list, false);
        if (farthestLast && count > 0) {
            int far = 0;
            for (int i = 1; i < count; ++i)
                if (list[i].distanceSquared > list[far].distanceSquared) far = i;
            std::swap(list[far], list[count - 1]);
        }
        return count;
    }
    return iniFindClosestVertices3D(points, s->x, s->y, s->z, size, list);
}

// Gaussian elimination on a copy with a pivot test relative to the
// diagonal: true when the symmetric system is clearly regular.
bool regular(const double* m0, int n) {
    // The copy keeps m0 intact for the solver and limits n to 9.
    double m[9][9];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m[i][j] = m0[i * n + j];
    for (int k = 0; k < n; ++k) {
        const double diag = m0[k * n + k];
        // What is left of a diagonal element after elimination is compared with its original size,
        // so the test does not depend on units. Rows (1, 1) and (1, 1) leave a second pivot of 0
        // and fail. The negated comparisons also reject NaN.
        if (!(diag > 0.0) || !(m[k][k] > 1e-10 * diag)) return false;
        for (int i = k + 1; i < n; ++i) {
            const double f = m[i][k] / m[k][k];
            for (int j = k; j < n; ++j) m[i][j] -= f * m[k][j];
        }
    }
    return true;
}

void buildScaled3D(double x0, double y0, double z0, double f0, const ClosestVertex* list, int n, double scale,
                   DoubleMatrix2D a, DoubleVector r) {
    double radiusSquared = 0.0;
    for (int i = 0; i < n; ++i)
        if (list[i].vertex) radiusSquared = std::max(radiusSquared, list[i].distanceSquared);
    // Distances and offsets are scaled alike. The callers' scale of one over the radius puts
    // linear, mixed and squared terms in a similar range, which keeps the system solvable for very
    // large or small coordinates.
    const double radius = std::sqrt(radiusSquared) * scale;
    double p[10] = {}, t[10] = {};
    double m[10][10] = {};  // summed here, stored once
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) a[i][j] = 0.0;
        r[i] = 0.0;
    }
    for (int k = 0; k < n; ++k) {
        const TinVertex* v = list[k].vertex;
        // Skips the centre and points that coincide with it, whose weight would divide by zero. If
        // all distances are zero, every entry is skipped here before the zero radius is used as a
        // divisor.
        if (!v || !(list[k].distanceSquared > 1e-20)) continue;
        const double d = std::sqrt(list[k].distanceSquared) * scale;
        // The weight falls to zero at the farthest point. For a radius of 1, distances of 0.25,
        // 0.5 and 1 give weights of 9, 1 and 0, so the farthest neighbour adds nothing to the fit.
        const double wr = (d - radius) / (radius * d);
        const double w = wr * wr;
        const double dx = (v->x - x0) * scale, dy = (v->y - y0) * scale, dz = (v->z - z0) * scale;
        const double b[10] = {0.0, dx, dy, dz, dx * dy, dx * dz, dy * dz, dx * dx, dy * dy, dz * dz};
        for (int i = 1; i <= 9; ++i) {
            // The matrix is symmetric, so only its upper part is summed, stored by diagonals:
            // a[i][j] holds the element of row i and column i + j - 1. For instance, a[2][3]
            // belongs to terms 2 and 4. Places beyond the ninth column stay zero.
            for (int j = 1; i + j - 1 <= 9; ++j) m[i][j] += w * b[i] * b[i + j - 1];
            p[i] += w * v->value * b[i];
            t[i] += w * b[i];
        }
    }
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; i + j - 1 <= 9; ++j) a[i][j] = m[i][j];
        // Equals the weighted sum of (value - f0) times each term, which ties the fitted function
        // to f0 at the centre.
        r[i] = p[i] - f0 * t[i];
    }
}

}  // namespace

void iniBuild3DQuadraticNormalEquations(double x0, double y0, double z0, double f0, const ClosestVertex* list, int n,
                                        DoubleMatrix2D matrix, DoubleVector rhs) {
    // With a scale of 1 the solution is in the units of the coordinates and needs no conversion.
    buildScaled3D(x0, y0, z0, f0, list, n, 1.0, matrix, rhs);
}

bool iniComputeGlobal3DGradientsAtVertices(VertexList points) {
    const int size = nodalListSize(points.count);
    std::vector<ClosestVertex> list;
    try {
        list.assign(static_cast<std::size_t>(std::max(size, 1)), ClosestVertex{nullptr, kInFarDistance});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("iniComputeGlobal3DGradientsAtVertices");
        return false;
    }
    std::vector<TinVertex*> order;
    if (!iniFitOrder(&points, 3, &order)) {
        gnOutOfMemory("iniComputeGlobal3DGradientsAtVertices");
        return false;
    }
    for (TinVertex* s : order) {
        const int count = nodalNeighbours(points, s, list.data(), size, true);
        // Relies on farthestLast having put the farthest neighbour at the end.
        const double radius = count > 0 ? std::sqrt(list[count - 1].distanceSquared) : 0.0;
        double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        double r[3] = {0, 0, 0};
        // Offsets scaled by the radius keep the system well scaled.
        const double scale = radius > 0.0 ? 1.0 / radius : 1.0;
        for (int k = 0; k < count; ++k) {
            TinVertex* v = list[k].vertex;
            if (!v || v == s) continue;
            const double d = std::sqrt(list[k].distanceSquared);
            if (!(d > 1e-20)) continue;
            // Uses unscaled distances, unlike the offsets. That multiplies all weights by one
            // common factor, which cancels out of the solution.
            const double wr = (radius - d) / (radius * d);
            const double w = wr * wr;
            const double e[3] = {(v->x - s->x) * scale, (v->y - s->y) * scale, (v->z - s->z) * scale};
            const double df = static_cast<double>(v->value) - s->value;
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) m[i][j] += w * e[i] * e[j];
                r[i] += w * df * e[i];
            }
        }
        double g[3] = {0, 0, 0};
        // Neighbours that all lie in one plane with S leave the gradient undetermined; the pivot
        // test catches this before the solver runs. One failing vertex ends the preparation, with
        // the vertices before it already updated.
        bool ok = regular(&m[0][0], 3) && mxSolve3x3System(m, g, r);
        for (int i = 0; i < 3 && ok; ++i) ok = std::isfinite(g[i]);
        if (!ok) {
            gnMessage(mkStop, kNodalFailure);
            return false;
        }
        double* c = inCoefficients(s);
        // The solution refers to scaled offsets and is converted back. With a radius of 50 the
        // scale is 0.02, and a solved 10 becomes a slope of 0.2 per unit length.
        for (int i = 0; i < 3; ++i) c[i] = g[i] * scale;
    }
    return true;
}

bool iniCompute3DQuadraticsUsingLeastSquares(VertexList points) {
    const int size = nodalListSize(points.count);
    std::vector<ClosestVertex> list;
    try {
        list.assign(static_cast<std::size_t>(std::max(size, 1)), ClosestVertex{nullptr, kInFarDistance});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("iniCompute3DQuadraticsUsingLeastSquares");
        return false;
    }
    // A system of order 9 or more left by initialisation is reused.
    if (inRun().work.matrixOrder < 9 && !iniAllocateMatrix(9)) {
        gnOutOfMemory("iniCompute3DQuadraticsUsingLeastSquares");
        return false;
    }
    std::vector<TinVertex*> order;
    if (!iniFitOrder(&points, 3, &order)) {
        gnOutOfMemory("iniCompute3DQuadraticsUsingLeastSquares");
        return false;
    }
    for (TinVertex* s : order) {
        const int count = nodalNeighbours(points, s, list.data(), size, false);
        double radiusSquared = 0.0;
        for (int i = 0; i < count; ++i) radiusSquared = std::max(radiusSquared, list[i].distanceSquared);
        const double scale = radiusSquared > 0.0 ? 1.0 / std::sqrt(radiusSquared) : 1.0;
        buildScaled3D(s->x, s->y, s->z, s->value, list.data(), count, scale, inRun().work.matrix, inRun().work.rhs);
        if (!iniSolveNormalEquations(9)) {
            gnMessage(mkStop, kNodalFailure);
            return false;
        }
        double* c = inCoefficients(s);
        // Matrix, right side and solution are shared by all vertices, so the result is copied out
        // before the next fit. Squared and mixed terms carry the scale twice: for a radius of 10,
        // a solved 5 becomes 0.5 as a linear and 0.05 as a quadratic coefficient.
        for (int i = 0; i < 3; ++i) c[i] = inRun().work.solution[i + 1] * scale;
        for (int i = 3; i < 9; ++i) c[i] = inRun().work.solution[i + 1] * scale * scale;
    }
    return true;
}

bool inPrepareInterpolate3D(VertexList* points, TetraList* tetrahedra, int objectKind) {
    const Interpolation3DOptions& o = inOptions3D;
    // An index from an earlier preparation could refer to other points, so it is dropped for every
    // method.
    inRun().index.clear();
    if (o.method == 1) return nbSetUp3DNaturalNeighborInterpolation(points, tetrahedra, objectKind);
    if (o.method == 2) return ikKrigingPreparation(false, points);
    if (o.method != 0) return false;
    const bool subsetWeights = o.weightsComputation == 0;
    const bool subsetFits = o.idwNodalFunction != 0 && !o.nodalCoefficientsFromAll;
    // The index pays only for searches that pick a subset; modes using all points walk the list.
    // It must exist before the fits below, which search once per vertex.
    if ((subsetWeights || subsetFits) && points->count > 32) inRun().index.build(points, 3);
    if (o.idwNodalFunction == 1) return iniComputeGlobal3DGradientsAtVertices(*points);
    if (o.idwNodalFunction == 2) return iniCompute3DQuadraticsUsingLeastSquares(*points);
    return true;
}

double inInterpolate3D(double x, double y, double z, VertexList* points, TetraList* tetrahedra,
                       std::uint8_t* failed) {
    const Interpolation3DOptions& o = inOptions3D;
    *failed = 0;
    inRun().tookExtrapolationValue = false;
    std::uint8_t skipTruncation = 0;
    // The default value and the truncation limits come from the 2D options, while the switch for
    // truncation is the 3D one.
    double result = inOptions2D.defaultExtrapolationValue;
    if (o.method == 0) {
        switch (o.idwNodalFunction) {
        case 0: result = iniIdw3D(*points, x, y, z, failed); break;
        case 1: result = iniIdwGradient3D(*points, x, y, z, failed); break;
        case 2: result = iniIdwQuadratic3D(*points, x, y, z, failed); break;
        default: tkBeep(); break;
        }
    } else if (o.method == 1) {
        result = nbNaturalNeighbor3D(x, y, z, points, tetrahedra);
        // The natural neighbour evaluation reports failure through a separate call, which has to
        // follow it directly.
        if (nbiLast3DEvaluationFailed()) *failed = 1;
    } else if (o.method == 2) {
        result = ikKrigeAtPoint(false, &skipTruncation, x, y, z);
    } else {
        tkBeep();
    }
    // A kriging variance is no value of the data set's range.
    if (o.truncate && !*failed && !skipTruncation) {
        // With limits of 0 and 10 a result of -0.3, which nodal functions can produce beyond the
        // data values, becomes 0.
        if (inOptions2D.truncateMax < result) result = inOptions2D.truncateMax;
        if (inOptions2D.truncateMin > result) result = inOptions2D.truncateMin;
    }
    return result;
}

void inEndInterpolate3D(TetraList* tetrahedra, VertexList* points) {
    inRun().index.clear();
    // Tests the current method, so it must still be the one the run was prepared with. The kriging
    // clean-up runs for every method.
    if (inOptions3D.method == 1) nbEnd3DNaturalNeighborInterpolation(tetrahedra, points);
    ikEndKriging();
}
