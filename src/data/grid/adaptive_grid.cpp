// Adaptive grids: fine cells around refine points, growing away from them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/grid/adaptive_grid_build.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_internal.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

using namespace gdi;

namespace {

// Axes are numbered from 1, so 1 gives 'X', 2 'Y' and 3 'Z'.
char letter(int axis) { return static_cast<char>('X' + axis - 1); }

// Removes point `at` from a malloc'd array, freeing it when it empties.
void removeAt(RefinePoint** points, int* count, int at) {
    // The later points slide down one place, so their order is kept; the block is not shrunk.
    std::copy(*points + at + 1, *points + *count, *points + at);
    if (--*count == 0) {
        std::free(*points);
        *points = nullptr;
    }
}

// Filters one point array in place. The index advances only past a point that stays, because after
// a removal the next point already sits in the same slot.
void dropPoints(double length, RefinePoint** points, int* count, int axis, const char* outOfRange) {
    for (int at = 0; at < *count;) {
        const RefinePoint& p = (*points)[at];
        // Positions are measured from the axis origin, and both ends, 0 and length, are allowed.
        // The negated test also drops a NaN position.
        if (!(p.position >= 0.0 && p.position <= length)) {
            gnMessage(mkWarning, outOfRange);
            removeAt(points, count, at);
            continue;
        }
        // Such sizes would never end the growth of the cells away from it.
        if (!(p.baseSize > 0.0) || !(p.bias > 0.0) || !(p.maxSize > 0.0)) {
            char text[200];
            // The text is built before the removal, because p refers to a slot that removeAt
            // overwrites or frees.
            std::snprintf(text, sizeof text,
                          "The refine point at %g along the %c-axis has a base size, bias or maximum cell size of 0 "
                          "or less; it is left out.",
                          p.position, letter(axis));
            gnMessage(mkWarning, text);
            removeAt(points, count, at);
            continue;
        }
        ++at;
    }
}

// A refine point that takes part in the layout: x is its position, b its base size, r its bias and
// m its maximum cell size. Kind 1 puts a cell centre at x, kind 0 a grid line.
struct Kept {
    double x, b, r, m;
    int kind;
};

// Cells of `length` from base `base` with the point's bias and maximum.
bool growSteps(double length, double base, const Kept& s, std::vector<double>& P) {
    // P receives offsets from the point outwards, the first standing for the point itself. A
    // length of 0 or less leaves P empty, which both append functions take as nothing to add.
    // False is returned only when the step function gives 0 cells.
    P.clear();
    if (!(length > 0.0)) return true;
    double* X = nullptr;
    const int n = fdiGetCellSteps(length, base, s.r, s.m, &X);
    if (n == 0) return false;
    if (!X) {  // more cells than a direction holds
        // The zeros are placeholders. Their number alone pushes the position list over the limit,
        // so defineSteps stops and the caller returns the count without using the positions.
        P.assign(static_cast<std::size_t>(kGridMaxCellsPerDirection) + 2, 0.0);
        return true;
    }
    P.assign(X, X + n);
    std::free(X);
    return true;
}

// Appends the cells growing away from the last position.
void appendGrowing(std::vector<double>& pos, const std::vector<double>& P) {
    // The first offset is skipped because its line is already the last position. With a last
    // position of 10 and offsets 0, 1, 3 the new lines are 11 and 13.
    const double start = pos.back();
    for (std::size_t q = 1; q < P.size(); ++q) pos.push_back(start + P[q]);
}

// Appends the cells mirrored, so that the smallest ends at `end`.
void appendMirrored(std::vector<double>& pos, const std::vector<double>& P, double end) {
    // Without this test an empty P would wrap the unsigned size minus one.
    if (P.size() < 2) return;
    // The farthest offset is skipped, since its line is the last position already there. With end
    // 10 and offsets 0, 1, 3 the list stands at 7 and gets 9 and 10.
    for (std::size_t q = P.size() - 1; q-- > 0;) pos.push_back(end - P[q]);
}

// Lays out the lines from 0 to L in one pass over the points, which must be sorted by position.
// Each point fills the rest of the gap before it and its own share of the gap after it, so
// pos.back() is where the next point starts. False means growSteps failed; too many cells still
// gives true.
bool defineSteps(double L, std::vector<Kept>& K, std::vector<double>& pos) {
    std::vector<double> P;
    pos.assign(1, 0.0);
    for (std::size_t s = 0; s < K.size(); ++s) {
        const Kept& k = K[s];
        // A centre point's own cell has size b, so its neighbour starts one growth step larger, at
        // r * b.
        const double e = k.r * k.b;
        const double half = k.b / 2.0;
        // The part of the gap before this point that belongs to it.
        if (s == 0) {
            if (k.kind == 0) {
                if (k.x != 0.0) {
                    if (!growSteps(k.x, k.b, k, P)) return false;
                    appendMirrored(pos, P, k.x);
                }
            } else {
                const double d = k.x - half;
                // Space before the centred cell gets cells of its own only if it is wider than e;
                // otherwise the cell simply starts at 0. With x 3, b 2 and r 1.5, d is 2 and e is
                // 3, so the first cell runs from 0 to 4.
                if (k.x >= half && d > e) {
                    if (!growSteps(d, e, k, P)) return false;
                    appendMirrored(pos, P, d);
                }
                // The limit keeps a centred cell near the far end from passing the end of the
                // axis.
                pos.push_back(std::min(L, k.x + half));
            }
        } else {
            // Measured from where the previous point's share ended, not from the previous point.
            const double g = k.x - pos.back();
            if (k.kind == 0) {
                if (!growSteps(g, k.b, k, P)) return false;
                appendMirrored(pos, P, k.x);
            } else {
                if (g - half >= e) {
                    if (!growSteps(g - half, e, k, P)) return false;
                    appendMirrored(pos, P, k.x - half);
                }
                pos.push_back(std::min(L, k.x + half));
            }
        }
        // The part of the gap after it.
        if (s + 1 < K.size()) {
            const Kept& next = K[s + 1];
            // The gap is divided in proportion to the biases, so the faster growing side covers
            // more. Points at 10 and 30 with biases 1 and 3 give the first 20 * 1 / 4 = 5 and
            // leave 15 to the second.
            const double g = (next.x - k.x) * k.r / (k.r + next.r);
            if (k.kind == 0) {
                if (!growSteps(g, k.b, k, P)) return false;
                appendGrowing(pos, P);
            } else if (g - half <= e) {
                // A remainder no wider than e would make a thin cell, so the centred cell's far
                // line moves out instead. With half 1, share 2 and e 1.5 it moves from x + 1 to x
                // + 2.
                if (g - half > 0.0) pos.back() += g - half;
            } else {
                if (!growSteps(g - half, e, k, P)) return false;
                appendGrowing(pos, P);
            }
        } else if (k.kind == 0) {
            if (k.x != L) {
                if (!growSteps(L - k.x, k.b, k, P)) return false;
                appendGrowing(pos, P);
            }
        } else if (half <= L - k.x) {
            // When half is larger than the space left, the cell was already cut at L and nothing
            // remains to fill.
            if (!growSteps(L - k.x - half, e, k, P)) return false;
            appendGrowing(pos, P);
        }
        // Stops early once the limit is passed; the caller sees this from the size of pos.
        if (pos.size() > static_cast<std::size_t>(kGridMaxCellsPerDirection) + 1) return true;
    }
    return true;
}

// Grid lines of an axis without refine points: n equal cells.
double* uniformSteps(double length, int n) {
    // n cells need n + 1 lines. The array is malloc'd, like the one made from refine points.
    double* X = static_cast<double*>(std::malloc((static_cast<std::size_t>(n) + 1) * sizeof(double)));
    if (!X) return nullptr;
    const double step = length / n;
    X[0] = 0.0;
    for (int q = 1; q <= n; ++q) X[q] = X[q - 1] + step;
    return X;
}

// One axis's part of the definition; the point arrays still belong to the definition.
struct AxisInput {
    double origin, length;
    int numCenter, numBoundary;
    RefinePoint *centers, *boundaries;
};

AxisInput axisInput(const AdaptiveGridDef* def, int axis) {
    switch (axis) {
    case 1: return {def->originX, def->lengthX, def->numCenterX, def->numBoundaryX, def->centerX, def->boundaryX};
    case 2: return {def->originY, def->lengthY, def->numCenterY, def->numBoundaryY, def->centerY, def->boundaryY};
    default: return {def->originZ, def->lengthZ, def->numCenterZ, def->numBoundaryZ, def->centerZ, def->boundaryZ};
    }
}

// The grid lines of one axis, from refine points or the direction's count.
// 0 cells on failure (after telling why).
int axisSteps(const AdaptiveGridDef* def, int axis, int count, double** X) {
    const AxisInput in = axisInput(def, axis);
    *X = nullptr;
    // Refine points take precedence, and the count is then ignored. The result can exceed the cell
    // limit with *X null, so callers must test the array and not just the number.
    if (in.numCenter > 0 || in.numBoundary > 0)
        return fdiDefineStepsAndNumCells(in.origin, in.length, in.numCenter, in.centers, in.numBoundary, in.boundaries,
                                         X);
    if (count < 1 || !fdiCheckCellCount(letter(axis), count)) return 0;
    *X = uniformSteps(in.length, count);
    if (!*X) return 0;
    return count;
}

}  // namespace

int fdiCompareRefinePoints(const RefinePoint* a, const RefinePoint* b) {
    return a->position < b->position ? -1 : a->position > b->position ? 1 : 0;
}

// The result is true even when points were dropped. An axis may lose its last point here, and then
// depends on its cell count.
bool fdiCheckRefinePointsRange(double length, int* numCenter, RefinePoint** centers, int* numBoundary,
                               RefinePoint** boundaries, int axis) {
    dropPoints(length, centers, numCenter, axis, "Out of range cell center refine point detected.");
    dropPoints(length, boundaries, numBoundary, axis, "Out of range cell boundary refine point detected.");
    return true;
}

namespace {

bool axisSufficient(const AdaptiveGridDef* def, int axis, int count) {
    const AxisInput in = axisInput(def, axis);
    if (count > 0 || in.numCenter > 0 || in.numBoundary > 0) return true;
    char text[160];
    std::snprintf(text, sizeof text,
                  "Error in grid poly file.  Information to define cell size in the %c-dimension is not sufficient.",
                  letter(axis));
    gnMessage(mkStop, text);
    return false;
}

// The cell count of the direction that runs along the axis.
int countAlongAxis(const AdaptiveGridDef* def, const int codes[3], int directions, int axis) {
    const int counts[3] = {def->numCellsI, def->numCellsJ, def->numCellsK};
    for (int d = 0; d < directions; ++d)
        if (axisOf(codes[d]) == axis) return counts[d];
    return 0;
}

}  // namespace

bool fdiCheck2DRefineInfo(const AdaptiveGridDef* def) {
    const int codes[3] = {gd2DGrid.codeI, gd2DGrid.codeJ, 0};
    // Zero means that the two codes do not leave exactly one axis out.
    const int out = outOfPlaneAxis(gd2DGrid);
    if (!out) {
        gnMessage(mkStop, "The 2D grid's axis directions must name two different axes.");
        return false;
    }
    bool ok = true;
    for (int a = 1; a <= 3; ++a) {
        if (a == out) continue;
        if (!axisSufficient(def, a, countAlongAxis(def, codes, 2, a))) {
            // The loop goes on after a failure, so that each insufficient axis gets its own
            // message.
            ok = false;
            if (a == 3) return false;
        }
    }
    return ok;
}

bool fdiCheck3DRefineInfo(const AdaptiveGridDef* def) {
    const int codes[3] = {gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK};
    bool ok = true;
    for (int a = 1; a <= 3; ++a)
        if (!axisSufficient(def, a, countAlongAxis(def, codes, 3, a))) {
            ok = false;
            if (a == 3) return false;
        }
    return ok;
}

// Turns the refine points of one axis into grid lines measured from 0. The points are sorted,
// merged and thinned, then laid out by defineSteps. The caller owns the returned array, which
// holds one more entry than the cell count.
int fdiDefineStepsAndNumCells(double /*origin*/, double length, int numCenter, RefinePoint* centers, int numBoundary,
                              RefinePoint* boundaries, double** coordinates) {
    *coordinates = nullptr;
    auto less = [](const RefinePoint& a, const RefinePoint& b) { return fdiCompareRefinePoints(&a, &b) < 0; };
    try {
        // Sorting and setting the kind work on copies, so the caller's arrays stay as they are.
        std::vector<RefinePoint> c(centers, centers + std::max(0, numCenter));
        std::vector<RefinePoint> b(boundaries, boundaries + std::max(0, numBoundary));
        std::stable_sort(c.begin(), c.end(), less);
        std::stable_sort(b.begin(), b.end(), less);
        // The kind follows from the array a point came in, whatever the record said.
        for (RefinePoint& p : c) p.kind = 1;
        for (RefinePoint& p : b) p.kind = 0;
        // A centre point goes before a boundary point at the same position.
        std::vector<RefinePoint> merged;
        std::merge(c.begin(), c.end(), b.begin(), b.end(), std::back_inserter(merged), less);
        std::vector<Kept> kept;
        std::vector<bool> removed(merged.size(), false);
        for (std::size_t s = 0; s < merged.size(); ++s) {
            if (removed[s]) continue;
            const RefinePoint& p = merged[s];
            // Skipped before the thinning below, so that a point with unusable sizes cannot remove
            // a good neighbour.
            if (!(p.baseSize > 0.0) || !(p.bias > 0.0) || !(p.maxSize > 0.0)) continue;
            // A kept point removes later ones closer than its own base size; their sizes do not
            // count. With a point at 10 and base size 2, one at 11.9 goes and one at 12 stays.
            for (std::size_t t = s + 1; t < merged.size(); ++t)
                if (merged[t].position > p.position - p.baseSize && merged[t].position < p.position + p.baseSize)
                    removed[t] = true;
            kept.push_back({p.position, p.baseSize, p.bias, p.maxSize, p.kind});
        }
        std::vector<double> pos;
        if (!defineSteps(length, kept, pos)) {
            gnOutOfMemory("fdiDefineStepsAndNumCells");
            return 0;
        }
        const int cells = static_cast<int>(std::min<std::size_t>(pos.size() - 1, INT32_MAX));
        // With no point kept, pos holds only the 0 and the count is 0. A count above the limit is
        // returned as it is, with null coordinates, so that the caller can report it.
        if (cells < 1 || cells > kGridMaxCellsPerDirection) return cells;
        double* X = static_cast<double*>(std::malloc(pos.size() * sizeof(double)));
        if (!X) {
            gnOutOfMemory("fdiDefineStepsAndNumCells");
            return 0;
        }
        std::copy(pos.begin(), pos.end(), X);
        *coordinates = X;
        return cells;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fdiDefineStepsAndNumCells");
        return 0;
    }
}

// Fills the creation parameters axis by axis, while the line arrays go straight into the 2D grid's
// header. The axis out of the plane gets length 0 and the grid's default third coordinate.
bool fdiBuild2DAdaptiveGrid(AdaptiveGridDef* def) {
    GridHeader& g = gd2DGrid;
    const int out = outOfPlaneAxis(g);
    if (!out) return false;
    gnBusyCursor(1);
    const int codes[3] = {g.codeI, g.codeJ, 0};
    GridCreationParams p{};
    double* origins[3] = {&p.originX, &p.originY, &p.originZ};
    double* lengths[3] = {&p.lengthX, &p.lengthY, &p.lengthZ};
    std::int32_t* counts[3] = {&p.numCellsX, &p.numCellsY, &p.numCellsZ};
    double** arrays[3] = {&g.coordX, &g.coordY, &g.coordZ};
    p.angle = g.angle;  // the definition's rotation is the 3D grid's
    p.biasX = p.biasY = p.biasZ = 1.0;
    for (int a = 1; a <= 3; ++a) {
        const AxisInput in = axisInput(def, a);
        *origins[a - 1] = a == out ? g.defaultThirdCoordinate : in.origin;
        *lengths[a - 1] = a == out ? 0.0 : in.length;
        if (a == out) continue;
        const int n = axisSteps(def, a, countAlongAxis(def, codes, 2, a), arrays[a - 1]);
        if (n > kGridMaxCellsPerDirection) fdiCheckCellCount(letter(a), n);
        // The array is tested because a count over the limit comes back without one. An earlier
        // axis may already have stored its array in the header, hence the reset.
        if (!*arrays[a - 1]) {
            fdiResetGrid(&g, false);
            gnBusyCursor(0);
            return false;
        }
        *counts[a - 1] = n;
    }
    const bool built = fdiBuild2DGrid(&p, fdiCurrentMaterialId(), nullptr, nullptr, nullptr, true);
    gnBusyCursor(0);
    return built;
}

// Works like the 2D build, but on all three axes and with the definition's own rotation. Each exit
// must switch the busy cursor off again.
bool fdiBuild3DAdaptiveGrid(AdaptiveGridDef* def) {
    GridHeader& g = gd3DGrid;
    gnBusyCursor(1);
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    GridCreationParams p{};
    p.originX = def->originX, p.originY = def->originY, p.originZ = def->originZ;
    p.lengthX = def->lengthX, p.lengthY = def->lengthY, p.lengthZ = def->lengthZ;
    p.angle = def->rotation;
    p.biasX = p.biasY = p.biasZ = 1.0;
    std::int32_t* counts[3] = {&p.numCellsX, &p.numCellsY, &p.numCellsZ};
    double** arrays[3] = {&g.coordX, &g.coordY, &g.coordZ};
    bool failed = false;
    for (int a = 1; a <= 3; ++a) {
        const int n = axisSteps(def, a, countAlongAxis(def, codes, 3, a), arrays[a - 1]);
        if (n > kGridMaxCellsPerDirection) fdiCheckCellCount(letter(a), n);
        *counts[a - 1] = *arrays[a - 1] ? n : 0;
        failed = failed || *counts[a - 1] == 0;
    }
    if (failed) {
        gnMessage(mkStop, "Error computing 3D grid: fdiBuild3DAdaptiveGrid");
        fdiResetGrid(&g, true);
        gnBusyCursor(0);
        return false;
    }
    if (!fdiBuild3DGridFromMap(&p, fdiCurrentMaterialId())) {
        gnBusyCursor(0);
        return false;
    }
    if (g.type == 1) {
        fdiEnterOrthoMode();
        fdiUpdateOrthoControls();
    }
    gnBusyCursor(0);
    return true;
}
