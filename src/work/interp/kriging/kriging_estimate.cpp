// Ordinary and universal kriging at one location: the input checks, the
// preparation (points sorted into super blocks, the rotations of the model
// and of the search, the list of block offsets a search visits), the
// estimate with its search and its conditioned solve, the release, and the
// report of the singular systems a run met.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/interp/kriging/kriging.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

constexpr double kPowerConstant = 999.0;
constexpr double kDegree = 0.0174532925;

struct KrigingState {
    int dataCount = 0;
    int nx = 0, ny = 0, nz = 0;
    int minPoints = 0, maxPoints = 0, maxPerOctant = 0;
    int driftFlags[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int structureCount = 0;
    std::vector<int> modelCode;
    std::vector<double> x, y, z, value;
    double originX = 0, originY = 0, originZ = 0;
    double blockX = 0, blockY = 0, blockZ = 0;
    double radius = 0;
    double nugget = 0;
    std::vector<double> sill, range;
    std::vector<KrigingRotation> rotations;  // one per structure, then the search
    double blockCovariance = 0;
    double discX = 0, discY = 0, discZ = 0;
    std::vector<double> matrix, rhs, rhsCopy, solution;
    std::vector<int> pivots;         // the solver's row exchanges
    std::vector<double> solverWork;  // the condition estimate's three vectors and the solution
    std::vector<std::pair<double, int>> candidates;  // squared search distance, point
    std::vector<double> nearX, nearY, nearZ, nearValue;
    std::vector<int> nearIndex;  // data point of each near point
    // The data-data covariances of the previous target: neighbouring targets
    // share most of their points, and these entries do not depend on the
    // target.
    std::vector<int> previousIndex;
    int previousCount = 0;
    std::vector<double> previousCovariance, covarianceNow;  // maxPoints x maxPoints
    std::vector<int> slot;  // position of a data point in the previous list, or -1
    // A column of blocks to search: offsets (i, j, k) for k = -reach .. reach.
    struct Offset {
        int i, j, reach;
    };
    std::vector<Offset> blockOffsets;
    std::vector<int> blockStart;  // points of block b: blockStart[b] .. blockStart[b + 1] - 1
    int nearCount = 0;
    int driftCount = 1;
    bool is2D = true;
    double cmax = 0;
    long estimates = 0;  // targets seen since the preparation
    long singular = 0;   // of them, the ones whose system was singular
};

// What a run met over its preparations, for the one message at its end.
struct SingularReport {
    long estimates = 0;
    long singular = 0;
    int outputMode = 0;
    double defaultValue = 0.0;
    bool is2D = true;
    bool pairKnown = false;
    double first[3] = {0, 0, 0}, second[3] = {0, 0, 0};
    double distance = 0.0;
};

// The one piece of module state: the estimation of the current preparation
// and the report of the current run.
struct KrigingRun {
    KrigingState* state = nullptr;
    SingularReport report;
};
KrigingRun run;
// The estimation of a worker of a threaded run, while bound to its thread.
thread_local KrigingState* boundState = nullptr;

KrigingState* currentState() { return boundState ? boundState : run.state; }

// The squared anisotropic distance of a difference vector.
inline double form(const KrigingRotation& r, double dx, double dy, double dz) {
    double s = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double t = r.m[k][0] * dx + r.m[k][1] * dy + r.m[k][2] * dz;
        s += t * t;
    }
    return s;
}

// The covariance of the model between two points.
double covariance(const KrigingState& s, double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
    if (s.structureCount == 0) return 0.0;
    if (form(s.rotations[0], dx, dy, dz) < 1e-5) return s.cmax;
    double c = 0.0;
    for (int i = 0; i < s.structureCount; ++i) {
        const double h = std::sqrt(form(s.rotations[static_cast<std::size_t>(i)], dx, dy, dz));
        const std::size_t si = static_cast<std::size_t>(i);
        const double a = s.range[si], cc = s.sill[si];
        switch (s.modelCode[si]) {
        case 1: {
            const double r = h / a;
            if (r < 1.0) c += cc * (1.0 - r * (1.5 - 0.5 * r * r));
            break;
        }
        case 2: c += cc * std::exp(-3.0 * h / a); break;
        case 3: c += cc * std::exp(-3.0 * (h / a) * (h / a)); break;
        case 4: c += kPowerConstant - cc * std::pow(h, a); break;
        default: break;
        }
    }
    return c;
}

// The smallest value of the search form on a unit vector: a lower bound of
// the form over any difference of a given Euclidean length.
double smallestEigenvalue(const KrigingRotation& r) {
    double a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a[i][j] = r.m[0][i] * r.m[0][j] + r.m[1][i] * r.m[1][j] + r.m[2][i] * r.m[2][j];
    // Eigenvalues of a symmetric 3 x 3 matrix in closed form.
    const double p1 = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    const double q = (a[0][0] + a[1][1] + a[2][2]) / 3.0;
    if (p1 <= 1e-30 * (q * q + 1e-300)) return std::min({a[0][0], a[1][1], a[2][2]});
    const double p2 = (a[0][0] - q) * (a[0][0] - q) + (a[1][1] - q) * (a[1][1] - q) + (a[2][2] - q) * (a[2][2] - q) +
                      2.0 * p1;
    const double p = std::sqrt(p2 / 6.0);
    double b[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) b[i][j] = (a[i][j] - (i == j ? q : 0.0)) / p;
    const double det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) -
                       b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                       b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
    const double rr = std::clamp(det / 2.0, -1.0, 1.0);
    const double phi = std::acos(rr) / 3.0;
    const double smallest = q + 2.0 * p * std::cos(phi + 2.0943951023931957);
    // Round-off must not make the bound larger than it is.
    return std::max(0.0, smallest * (1.0 - 1e-9));
}

int blockIndex(double v, double origin, double size, int count) {
    const double t = (v - origin) / size;
    // Far-away points are clamped too; the comparisons keep the cast defined
    // (a coordinate that is not a number goes to the first block).
    int i = 0;
    if (t >= count) i = count;
    else if (t > -1.0) i = static_cast<int>(t);
    ++i;
    return std::clamp(i, 1, count);
}

bool validGrid(bool is2D) {
    const KrigingSettings& k = krigingSettings;
    const int axes = is2D ? 2 : 3;
    for (int a = 0; a < axes; ++a)
        if (k.searchGrid[a].blockCount <= 0 || !(k.searchGrid[a].blockSize > 0.0)) return false;
    return true;
}

void warn(const char* text) { gnMessage(mkWarning, text); }

}  // namespace

void ikiSetRotation(double azimuth, double dip, double plunge, double anisotropy1, double anisotropy2,
                    KrigingRotation* rotation) {
    const double alphaDegrees = azimuth >= 0.0 && azimuth < 270.0 ? 90.0 - azimuth : 450.0 - azimuth;
    const double alpha = alphaDegrees * kDegree, beta = -dip * kDegree, theta = plunge * kDegree;
    const double a1 = std::max(anisotropy1, 0.00001), a2 = std::max(anisotropy2, 0.00001);
    const double ca = std::cos(alpha), sa = std::sin(alpha), cb = std::cos(beta), sb = std::sin(beta);
    const double ct = std::cos(theta), st = std::sin(theta);
    double (*m)[3] = rotation->m;
    m[0][0] = cb * ca;
    m[0][1] = cb * sa;
    m[0][2] = -sb;
    m[1][0] = (sb * ca * st - sa * ct) / a1;
    m[1][1] = (sa * sb * st + ca * ct) / a1;
    m[1][2] = (cb * st) / a1;
    m[2][0] = (sb * ca * ct + sa * st) / a2;
    m[2][1] = (sa * sb * ct - ca * st) / a2;
    m[2][2] = (cb * ct) / a2;
}

double ikiSquaredAnisotropicDistance(double x1, double y1, double z1, double x2, double y2, double z2,
                                     const KrigingRotation& rotation) {
    return form(rotation, x1 - x2, y1 - y2, z1 - z2);
}

void ikCheckKrigingInput(std::uint8_t* ok, bool is2D, const KrigingData* stepData) {
    const KrigingSettings& k = krigingSettings;
    // A script replayed in a fresh session has no dialog-chosen model: the
    // step's own model is the one that will be used.
    const KrigingData* data = currentKrigingData ? currentKrigingData : stepData;
    if (!data) {
        tkBeep();
        gnMessage(mkStop, "No kriging data exists!");
        *ok = 0;
        return;
    }
    if (!validGrid(is2D)) {
        warn("There is no search grid defined!");
        *ok = 0;
    }
    if (k.maxPoints <= 0) {
        warn("The maximum number of points to Krig is 0!");
        *ok = 0;
    }
    if (!(k.searchRadius > 0.0)) {
        warn("The maximum search radius is an invalid value!");
        *ok = 0;
    }
    // Without a structure every system is singular, whatever the kind.
    if (data->nestedStructureCount <= 0 || !data->nestedStructures) {
        warn("There is no nested structure defined!");
        *ok = 0;
    }
    if (k.krigingType == 1) return;
    // The copy of a step that the interpolation runs on carries only the
    // structures, which are all the estimate needs; the sample variograms
    // are asked of the model the dialogs chose.
    if (data == currentKrigingData && !data->samplevariograms) {
        warn("There is no samplevariogram defined!");
        *ok = 0;
    }
    if (!data->nestedStructures) return;
    // The values the editor showed last; until it has shown one, the
    // model's own structures.
    bool anyRange = false, anyContribution = false;
    if (ikEditorValues.shown) {
        anyRange = ikEditorValues.range > 0.0;
        anyContribution = ikEditorValues.contribution > 0.0;
    } else {
        for (const NestedStructure* s = data->nestedStructures; s; s = s->next) {
            anyRange = anyRange || s->range > 0.0;
            anyContribution = anyContribution || s->contribution > 0.0;
        }
    }
    if (!anyRange && !anyContribution) {
        warn("The range and contribution are 0.0!");
        *ok = 0;
    } else if (!anyRange) {
        warn("The range is 0.0!");
        *ok = 0;
    } else if (!anyContribution) {
        warn("The contribution is 0.0!");
        *ok = 0;
    }
}

bool ikKrigingPreparation(bool is2D, VertexList* points) {
    ikEndKriging();
    run.state = new (std::nothrow) KrigingState;
    if (!run.state) {
        gnOutOfMemory("ikKrigingPreparation");
        return false;
    }
    KrigingState& s = *run.state;
    const KrigingSettings& k = krigingSettings;
    s.is2D = is2D;
    const KrigingData* data = nullptr;
    DataSet* dataSet = points ? points->scalarDataSets.active : nullptr;
    if (dataSet && dataSet->activeTimeStep) data = dataSet->activeTimeStep->variograms;
    if (!data) data = currentKrigingData;
    try {
        for (TinVertex* v = points ? points->first : nullptr; v; v = v->next) {
            if (!v->active) continue;
            const double value = v->value;
            if (k.useCutoff && !(k.effectiveMin <= value && value <= k.effectiveMax)) continue;
            s.x.push_back(v->x);
            s.y.push_back(v->y);
            s.z.push_back(is2D ? 0.0 : v->z);
            s.value.push_back(value);
        }
        s.dataCount = static_cast<int>(s.x.size());
        s.nx = std::max(1, k.searchGrid[0].blockCount);
        s.ny = std::max(1, k.searchGrid[1].blockCount);
        s.nz = is2D ? 1 : std::max(1, k.searchGrid[2].blockCount);
        s.originX = k.searchGrid[0].origin;
        s.originY = k.searchGrid[1].origin;
        s.originZ = is2D ? 0.0 : k.searchGrid[2].origin;
        s.blockX = k.searchGrid[0].blockSize;
        s.blockY = k.searchGrid[1].blockSize;
        s.blockZ = is2D ? 1.0 : k.searchGrid[2].blockSize;
        // A grid the checks would refuse still searches correctly as one block.
        if (!(s.blockX > 0.0)) s.nx = 1, s.blockX = 1.0;
        if (!(s.blockY > 0.0)) s.ny = 1, s.blockY = 1.0;
        if (!(s.blockZ > 0.0)) s.nz = 1, s.blockZ = 1.0;
        s.minPoints = k.minPoints;
        s.maxPoints = std::max(0, k.maxPoints);
        s.maxPerOctant = k.maxPerOctant;
        s.radius = k.searchRadius;
        if (k.krigingType == 1) {
            // The 2D module has no z terms.
            for (int t = 0; t < 9; ++t) {
                const bool zTerm = t == 2 || t == 5 || t == 7 || t == 8;
                s.driftFlags[t] = k.driftTerms[t] && !(is2D && zTerm) ? 1 : 0;
            }
        }

        // The model; the nugget is that of the structure with id 0, the one
        // the drawn curve shows.
        std::vector<const NestedStructure*> list;
        if (data)
            for (const NestedStructure* n = data->nestedStructures; n; n = n->next) list.push_back(n);
        s.structureCount = static_cast<int>(list.size());
        const NestedStructure* nuggetStructure = ikiFindNuggetStructure(data);
        if (!nuggetStructure && !list.empty()) nuggetStructure = list.front();
        s.nugget = nuggetStructure ? nuggetStructure->nugget : 0.0;
        s.rotations.resize(static_cast<std::size_t>(s.structureCount) + 1);
        s.cmax = s.nugget;
        for (int i = 0; i < s.structureCount; ++i) {
            const NestedStructure* n = list[static_cast<std::size_t>(i)];
            s.sill.push_back(n->contribution - s.nugget);
            s.range.push_back(n->range);
            s.modelCode.push_back(n->modelType + 1);
            ikiSetRotation(n->azimuth, n->dip, n->plunge, n->anisotropy1, n->anisotropy2,
                           &s.rotations[static_cast<std::size_t>(i)]);
            s.cmax += n->modelType == 3 ? kPowerConstant : s.sill.back();
        }
        KrigingRotation& search = s.rotations.back();
        ikiSetRotation(k.searchAzimuth, k.searchDip, k.searchPlunge, k.searchAnisotropy1, k.searchAnisotropy2,
                       &search);

        const double r2 = s.radius * s.radius;

        // Super blocks: each point by its block, the points of a block
        // contiguous. Targets take their block by the same rule, so the
        // offsets below reach every point within the radius.
        const std::size_t blocks = static_cast<std::size_t>(s.nx) * s.ny * s.nz;
        std::vector<int> counts(blocks + 1, 0);
        std::vector<std::pair<int, int>> keyed(static_cast<std::size_t>(s.dataCount));
        for (int p = 0; p < s.dataCount; ++p) {
            const int ix = blockIndex(s.x[p], s.originX, s.blockX, s.nx);
            const int iy = blockIndex(s.y[p], s.originY, s.blockY, s.ny);
            const int iz = is2D ? 1 : blockIndex(s.z[p], s.originZ, s.blockZ, s.nz);
            // z varies fastest, so a column of blocks holds one run of points.
            const int key = iz + s.nz * ((iy - 1) + s.ny * (ix - 1));
            keyed[static_cast<std::size_t>(p)] = {key, p};
            ++counts[static_cast<std::size_t>(key)];
        }
        std::sort(keyed.begin(), keyed.end());
        std::vector<double> ox(s.x), oy(s.y), oz(s.z), ov(s.value);
        for (int p = 0; p < s.dataCount; ++p) {
            const int from = keyed[static_cast<std::size_t>(p)].second;
            s.x[p] = ox[from];
            s.y[p] = oy[from];
            s.z[p] = oz[from];
            s.value[p] = ov[from];
        }
        s.blockStart.assign(blocks + 2, 0);
        for (std::size_t b = 1; b <= blocks; ++b) s.blockStart[b + 1] = s.blockStart[b] + counts[b];

        // Offsets: a block is visited when the smallest possible form over
        // its gap to the target's block is within the radius.
        const double lambda = smallestEigenvalue(search);
        // The gap grows with |k|, so the blocks of a column that pass are
        // one range around k = 0.
        for (int i = 1 - s.nx; i <= s.nx - 1; ++i)
            for (int j = 1 - s.ny; j <= s.ny - 1; ++j) {
                const double gx = std::max(0, std::abs(i) - 1) * s.blockX;
                const double gy = std::max(0, std::abs(j) - 1) * s.blockY;
                int reach = -1;
                for (int kk = 0; kk <= s.nz - 1; ++kk) {
                    const double gz = is2D ? 0.0 : std::max(0, kk - 1) * s.blockZ;
                    if (!(lambda * (gx * gx + gy * gy + gz * gz) <= r2)) break;
                    reach = kk;
                }
                if (reach >= 0) s.blockOffsets.push_back({i, j, reach});
            }

        s.driftCount = 1;
        for (int t = 0; t < 9; ++t) s.driftCount += s.driftFlags[t];
        s.discX = 0.5 * s.blockX;
        s.discY = 0.5 * s.blockY;
        s.discZ = is2D ? 0.0 : 0.5 * s.blockZ;
        s.blockCovariance = covariance(s, s.discX, s.discY, s.discZ, s.discX, s.discY, s.discZ);

        // The system never holds more than maxPoints data and ten more rows.
        const std::size_t equations = static_cast<std::size_t>(s.maxPoints) + 10;
        s.matrix.resize(equations * equations);
        s.rhs.resize(equations);
        s.rhsCopy.resize(equations);
        s.solution.resize(equations);
        s.pivots.resize(equations);
        s.solverWork.resize(4 * equations);
        s.candidates.reserve(static_cast<std::size_t>(s.dataCount));
        const std::size_t near = static_cast<std::size_t>(s.maxPoints);
        s.nearX.resize(near);
        s.nearY.resize(near);
        s.nearZ.resize(near);
        s.nearValue.resize(near);
        s.nearIndex.resize(near);
        s.previousIndex.resize(near);
        s.previousCovariance.resize(near * near);
        s.covarianceNow.resize(near * near);
        s.slot.assign(static_cast<std::size_t>(s.dataCount), -1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ikKrigingPreparation");
        return false;
    }
    return true;
}

namespace {

int octantOf(double dx, double dy, double dz) {
    int o = 0;
    if (dz >= 0) {
        o = 4;
        if (dx <= 0 && dy > 0) o = 1;
        if (dx > 0 && dy >= 0) o = 2;
        if (dx < 0 && dy <= 0) o = 3;
    } else {
        o = 8;
        if (dx <= 0 && dy > 0) o = 5;
        if (dx > 0 && dy >= 0) o = 6;
        if (dx < 0 && dy <= 0) o = 7;
    }
    return o;
}

void search(KrigingState& s, double x, double y, double z) {
    s.nearCount = 0;
    s.candidates.clear();
    const KrigingRotation& rot = s.rotations.back();
    const double r2 = s.radius * s.radius;
    const int ix = blockIndex(x, s.originX, s.blockX, s.nx);
    const int iy = blockIndex(y, s.originY, s.blockY, s.ny);
    const int iz = s.is2D ? 1 : blockIndex(z, s.originZ, s.blockZ, s.nz);
    for (const KrigingState::Offset& o : s.blockOffsets) {
        const int bx = ix + o.i, by = iy + o.j;
        if (bx < 1 || by < 1 || bx > s.nx || by > s.ny) continue;
        const int lo = std::max(1, iz - o.reach), hi = std::min(s.nz, iz + o.reach);
        if (lo > hi) continue;
        const std::size_t column = static_cast<std::size_t>(s.nz) * ((by - 1) + static_cast<std::size_t>(s.ny) * (bx - 1));
        const int first = s.blockStart[column + static_cast<std::size_t>(lo)];
        const int last = s.blockStart[column + static_cast<std::size_t>(hi) + 1];
        for (int p = first; p < last; ++p) {
            const double d = form(rot, s.x[p] - x, s.y[p] - y, s.z[p] - z);
            if (d <= r2) s.candidates.push_back({d, p});
        }
    }
    if (static_cast<int>(s.candidates.size()) < s.minPoints) return;
    // Without octants only the nearest maxPoints are taken; (distance,
    // index) pairs are all different, so ordering just those gives the same
    // list as ordering every candidate.
    if (s.maxPerOctant <= 0 && s.maxPoints >= 0 && static_cast<std::size_t>(s.maxPoints) < s.candidates.size()) {
        const auto keep = s.candidates.begin() + s.maxPoints;
        std::nth_element(s.candidates.begin(), keep, s.candidates.end());
        std::sort(s.candidates.begin(), keep);
    } else
        std::sort(s.candidates.begin(), s.candidates.end());
    int perOctant[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const auto& c : s.candidates) {
        if (s.nearCount >= s.maxPoints) break;
        const int p = c.second;
        if (s.maxPerOctant > 0) {
            const int o = octantOf(s.x[p] - x, s.y[p] - y, s.z[p] - z);
            if (perOctant[o] >= s.maxPerOctant) continue;
            ++perOctant[o];
        }
        const std::size_t n = static_cast<std::size_t>(s.nearCount++);
        s.nearX[n] = s.x[p] - x + s.discX;
        s.nearY[n] = s.y[p] - y + s.discY;
        s.nearZ[n] = s.z[p] - z + s.discZ;
        s.nearValue[n] = s.value[p];
        s.nearIndex[n] = p;
    }
}

}  // namespace

int ikiSearchForTests(double x, double y, double z, double* xs, double* ys, double* zs, double* values, int room) {
    if (!run.state) return 0;
    KrigingState& s = *run.state;
    search(s, x, y, s.is2D ? 0.0 : z);
    const int n = std::min(room, s.nearCount);
    for (int i = 0; i < n; ++i) {
        const int p = s.nearIndex[i];
        xs[i] = s.x[p];
        ys[i] = s.y[p];
        zs[i] = s.z[p];
        values[i] = s.nearValue[i];
    }
    return n;
}

namespace {

// The drift term t (x y z xx yy zz xy xz yz) of an offset from the target.
double driftTerm(int t, double u, double v, double w) {
    switch (t) {
    case 0: return u;
    case 1: return v;
    case 2: return w;
    case 3: return u * u;
    case 4: return v * v;
    case 5: return w * w;
    case 6: return u * v;
    case 7: return u * w;
    default: return v * w;
    }
}

// ---- The solver ------------------------------------------------------------

// LU factors of the row-major n x n matrix in place, the row exchanged with
// row k in pivots[k]; false at a pivot that is zero or not a number.
bool luFactor(int n, double* a, int* pivots) {
    auto at = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i) * n + j]; };
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(at(i, k)) > std::fabs(at(pivot, k))) pivot = i;
        pivots[k] = pivot;
        if (!(std::fabs(at(pivot, k)) > 0.0) || !std::isfinite(at(pivot, k))) return false;
        if (pivot != k)
            for (int j = 0; j < n; ++j) std::swap(at(k, j), at(pivot, j));
        const double inv = 1.0 / at(k, k);
        const double* rk = &at(k, 0);
        for (int i = k + 1; i < n; ++i) {
            double* ri = &at(i, 0);
            const double f = ri[k] * inv;
            ri[k] = f;
            if (f == 0.0) continue;
            for (int j = k + 1; j < n; ++j) ri[j] -= f * rk[j];
        }
    }
    return true;
}

// A dot product in four running sums, which do not wait on one another.
double dotInFour(const double* x, const double* y, int m) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int k = 0;
    for (; k + 4 <= m; k += 4) {
        s0 += x[k] * y[k];
        s1 += x[k + 1] * y[k + 1];
        s2 += x[k + 2] * y[k + 2];
        s3 += x[k + 3] * y[k + 3];
    }
    for (; k < m; ++k) s0 += x[k] * y[k];
    return (s0 + s1) + (s2 + s3);
}

// Solves a x = b (or, transposed, a' x = b) from the factors, in place, for
// the condition estimate, which only measures the solutions: the rows of
// the factors are read whole and the sums are split so that they do not
// wait on each addition (the system's own solution comes from
// luSolveSideBySide, in the plain order).
void luSolve(int n, const double* a, const int* pivots, double* b, bool transposed) {
    auto at = [&](int i, int j) { return a[static_cast<std::size_t>(i) * n + j]; };
    auto from = [&](int i, int j) { return a + static_cast<std::size_t>(i) * n + j; };
    if (!transposed) {
        for (int k = 0; k < n; ++k)
            if (pivots[k] != k) std::swap(b[k], b[pivots[k]]);
        // The estimate solves for unit vectors: the leading zeros stay.
        int first = 0;
        while (first < n && b[first] == 0.0) ++first;
        for (int i = first + 1; i < n; ++i) b[i] -= dotInFour(from(i, first), b + first, i - first);
        for (int i = n - 1; i >= 0; --i)
            b[i] = (b[i] - dotInFour(from(i, i + 1), b + i + 1, n - 1 - i)) / at(i, i);
        return;
    }
    for (int j = 0; j < n; ++j) {
        const double bj = b[j] / at(j, j);
        b[j] = bj;
        const double* row = &a[static_cast<std::size_t>(j) * n];
        for (int i = j + 1; i < n; ++i) b[i] -= row[i] * bj;
    }
    // Row by row from the last: each row of the factors is read whole and
    // the updates of different entries do not wait on one another (only the
    // condition estimate solves transposed, and it only measures the result).
    for (int j = n - 1; j > 0; --j) {
        const double bj = b[j];
        const double* row = &a[static_cast<std::size_t>(j) * n];
        for (int i = 0; i < j; ++i) b[i] -= row[i] * bj;
    }
    for (int k = n - 1; k >= 0; --k)
        if (pivots[k] != k) std::swap(b[k], b[pivots[k]]);
}

// Solves a x = b for several right-hand sides in one pass, each with the
// plain substitutions' operations in their order (forward by columns,
// backward by rows), so each solution is the one a side solved alone in
// that order gets, to the last bit. The back substitution is a chain of
// dependent subtractions; solving the sides side by side lets their chains
// overlap instead of each waiting for its own.
template <int Count>
void luSolveSideBySide(int n, const double* a, const int* pivots, double* const (&b)[Count]) {
    auto at = [&](int i, int j) { return a[static_cast<std::size_t>(i) * n + j]; };
    for (int k = 0; k < n; ++k)
        if (pivots[k] != k)
            for (double* side : b) std::swap(side[k], side[pivots[k]]);
    for (int j = 0; j < n - 1; ++j) {
        double bj[Count];
        for (int c = 0; c < Count; ++c) bj[c] = b[c][j];
        for (int i = j + 1; i < n; ++i) {
            const double f = at(i, j);
            for (int c = 0; c < Count; ++c) b[c][i] -= f * bj[c];
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        double v[Count];
        for (int c = 0; c < Count; ++c) v[c] = b[c][i];
        for (int j = i + 1; j < n; ++j) {
            const double f = at(i, j);
            for (int c = 0; c < Count; ++c) v[c] -= f * b[c][j];
        }
        const double d = at(i, i);
        for (int c = 0; c < Count; ++c) b[c][i] = v[c] / d;
    }
}

double oneNorm(int n, const double* x) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += std::fabs(x[i]);
    return s;
}

// An estimate of the 1-norm of the inverse from the factors (Hager's
// method with Higham's alternating-sign check), a lower bound that is
// rarely off by more than a small factor. x, z and w hold n entries each.
// The system's own right-hand side in `solution` is solved in the first
// pass, beside the two start vectors that depend on nothing else.
double inverseNormEstimate(int n, const double* lu, const int* pivots, double* x, double* z, double* w,
                           double* solution) {
    for (int i = 0; i < n; ++i) x[i] = 1.0 / n;
    if (n == 1) {
        double* const sides[2] = {x, solution};
        luSolveSideBySide(n, lu, pivots, sides);
        return oneNorm(n, x);
    }
    for (int i = 0; i < n; ++i) w[i] = (i % 2 == 0 ? 1.0 : -1.0) * (1.0 + static_cast<double>(i) / (n - 1));
    {
        double* const sides[3] = {x, w, solution};
        luSolveSideBySide(n, lu, pivots, sides);
    }
    double estimate = oneNorm(n, x);
    for (int i = 0; i < n; ++i) z[i] = x[i] >= 0.0 ? 1.0 : -1.0;
    luSolve(n, lu, pivots, z, true);
    int j = 0;
    for (int i = 1; i < n; ++i)
        if (std::fabs(z[i]) > std::fabs(z[j])) j = i;
    for (int iteration = 0; iteration < 4; ++iteration) {
        std::fill(x, x + n, 0.0);
        x[j] = 1.0;
        luSolve(n, lu, pivots, x, false);
        const double previous = estimate;
        estimate = oneNorm(n, x);
        if (!(estimate > previous)) {
            estimate = std::max(estimate, previous);
            break;
        }
        for (int i = 0; i < n; ++i) z[i] = x[i] >= 0.0 ? 1.0 : -1.0;
        luSolve(n, lu, pivots, z, true);
        const int last = j;
        for (int i = 0; i < n; ++i)
            if (std::fabs(z[i]) > std::fabs(z[j])) j = i;
        if (j == last) break;
    }
    return std::max(estimate, 2.0 * oneNorm(n, w) / (3.0 * n));
}

// Below this reciprocal condition number a kriging system counts as
// singular: its weights would carry no correct digit worth showing.
constexpr double kSmallestReciprocalCondition = 1e-12;

// Where the processor has AVX2 the whole solve runs on its wider vectors:
// the factors' updates are element by element and no sum changes its order
// (nor is a product fused with its sum), so both versions give the same bits.
// (GCC on x86-64 only; clang will not inline into a cloned function.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZUV_WIDEST_VECTORS __attribute__((target_clones("avx2", "default"), flatten))
#else
#define ZUV_WIDEST_VECTORS
#endif

// The solve with its condition check; the codes of ikiSolveKrigingSystem.
ZUV_WIDEST_VECTORS
int solveConditioned(int n, double* a, double* b, double* x, int* pivots, double* work, double* rcond) {
    if (rcond) *rcond = 0.0;
    if (n < 1) return -1;
    // The 1-norm: the largest column sum.
    double norm = 0.0;
    for (int j = 0; j < n; ++j) {
        double column = 0.0;
        for (int i = 0; i < n; ++i) column += std::fabs(a[static_cast<std::size_t>(i) * n + j]);
        norm = std::max(norm, column);
    }
    if (!(norm > 0.0) || !std::isfinite(norm)) return 1;
    if (!luFactor(n, a, pivots)) return 1;
    // Solved beside the estimate, handed out only once the system passes.
    double* solution = work + 3 * n;
    std::copy(b, b + n, solution);
    const double inverse = inverseNormEstimate(n, a, pivots, work, work + n, work + 2 * n, solution);
    const double r = 1.0 / (norm * inverse);
    if (rcond) *rcond = std::isfinite(r) ? r : 0.0;
    if (!(r >= kSmallestReciprocalCondition) || !std::isfinite(inverse)) return 2;
    std::copy(solution, solution + n, x);
    return 0;
}
#undef ZUV_WIDEST_VECTORS

// Whether two distinct near points are closer than the model tells apart:
// the covariance takes them as one location, and a system holding both is
// singular however the rounding falls.
bool holdsCoincidentPair(const KrigingState& s, int nc) {
    const KrigingRotation& r = s.rotations.front();
    for (int i = 0; i < nc; ++i) {
        const int p = s.nearIndex[i];
        for (int j = i + 1; j < nc; ++j) {
            const int q = s.nearIndex[j];
            if (form(r, s.x[p] - s.x[q], s.y[p] - s.y[q], s.z[p] - s.z[q]) < 1e-5) return true;
        }
    }
    return false;
}

}  // namespace

double ikKrigeAtPoint(bool is2D, std::uint8_t* skipTruncation, double x, double y, double z) {
    const KrigingSettings& k = krigingSettings;
    if (skipTruncation) *skipTruncation = k.outputMode == 1 ? 1 : 0;
    KrigingState* state = currentState();
    if (!state) return k.defaultValue;
    KrigingState& s = *state;
    if (is2D) z = 0.0;
    ++s.estimates;
    search(s, x, y, z);
    const int nc = s.nearCount;
    if (nc < s.minPoints || nc <= s.driftCount) return k.defaultValue;
    const int n = nc + s.driftCount;
    double* a = s.matrix.data();
    std::fill(a, a + static_cast<std::size_t>(n) * n, 0.0);
    auto at = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i) * n + j]; };
    const std::size_t room = static_cast<std::size_t>(s.maxPoints);
    bool coincident = false;
    for (int k = 0; k < s.previousCount; ++k) s.slot[static_cast<std::size_t>(s.previousIndex[k])] = k;
    for (int i = 0; i < nc; ++i) {
        const int p = s.nearIndex[i];
        const int pi = s.slot[static_cast<std::size_t>(p)];
        for (int j = i; j < nc; ++j) {
            const int q = s.nearIndex[j];
            const int pj = s.slot[static_cast<std::size_t>(q)];
            // From the data's own coordinates, so a reused entry is the same.
            const double c = pi >= 0 && pj >= 0
                                 ? s.previousCovariance[static_cast<std::size_t>(pi) * room + pj]
                                 : covariance(s, s.x[p], s.y[p], s.z[p], s.x[q], s.y[q], s.z[q]);
            // Only the zero-distance rule gives two points the full covariance.
            if (j != i && c == s.cmax) coincident = true;
            s.covarianceNow[static_cast<std::size_t>(i) * room + j] = c;
            s.covarianceNow[static_cast<std::size_t>(j) * room + i] = c;
            at(i, j) = c;
            at(j, i) = c;
        }
        at(i, nc) = s.blockCovariance;
        at(nc, i) = s.blockCovariance;
        s.rhs[i] = covariance(s, s.nearX[i], s.nearY[i], s.nearZ[i], s.discX, s.discY, s.discZ);
    }
    s.rhs[nc] = s.blockCovariance;
    // The drift on offsets from the target in units of the neighbourhood's
    // extent, times the unbiasedness entry: every block of the system then
    // has the covariances' size wherever the site lies and however large it
    // is. The terms span the same functions as on the raw coordinates, so
    // the estimate is the same; at the target every term is 0.
    if (s.driftCount > 1) {
        double extent = 0.0;
        for (int i = 0; i < nc; ++i) {
            const int p = s.nearIndex[i];
            extent = std::max({extent, std::fabs(s.x[p] - x), std::fabs(s.y[p] - y), std::fabs(s.z[p] - z)});
        }
        const double unit = extent > 0.0 ? 1.0 / extent : 1.0;
        int m = nc;
        for (int t = 0; t < 9; ++t) {
            if (!s.driftFlags[t]) continue;
            ++m;
            for (int i = 0; i < nc; ++i) {
                const int p = s.nearIndex[i];
                const double f =
                    driftTerm(t, (s.x[p] - x) * unit, (s.y[p] - y) * unit, (s.z[p] - z) * unit) * s.blockCovariance;
                at(m, i) = f;
                at(i, m) = f;
            }
            s.rhs[m] = 0.0;
        }
    }
    for (int k = 0; k < s.previousCount; ++k) s.slot[static_cast<std::size_t>(s.previousIndex[k])] = -1;
    std::swap(s.previousCovariance, s.covarianceNow);
    std::copy(s.nearIndex.begin(), s.nearIndex.begin() + nc, s.previousIndex.begin());
    s.previousCount = nc;
    std::copy(s.rhs.begin(), s.rhs.begin() + n, s.rhsCopy.begin());
    // A full covariance between different points is either the zero-distance
    // rule or a rounding of a distance far below it; only the first counts.
    if (coincident) coincident = holdsCoincidentPair(s, nc);
    bool singular = coincident || solveConditioned(n, a, s.rhs.data(), s.solution.data(), s.pivots.data(),
                                                   s.solverWork.data(), nullptr) != 0;
    double estimate = 0.0, variance = s.blockCovariance;
    if (!singular) {
        for (int i = 0; i < nc; ++i) estimate += s.solution[i] * s.nearValue[i];
        for (int i = 0; i < n; ++i) variance -= s.solution[i] * s.rhsCopy[i];
        singular = !std::isfinite(estimate) || !std::isfinite(variance);
    }
    if (singular) {
        // No weights: the nearest datum stands in for the estimate, and a
        // variance that cannot be computed is the default value.
        ++s.singular;
        return k.outputMode == 1 ? k.defaultValue : s.nearValue[0];
    }
    return k.outputMode == 1 ? variance : estimate;
}

int ikiSolveKrigingSystem(int n, double* a, double* b, double* x, double* rcond) {
    if (n < 1) {
        if (rcond) *rcond = 0.0;
        return -1;
    }
    std::vector<int> pivots(static_cast<std::size_t>(n));
    std::vector<double> work(4 * static_cast<std::size_t>(n));
    return solveConditioned(n, a, b, x, pivots.data(), work.data(), rcond);
}

void ikEndKriging() {
    KrigingState* s = run.state;
    if (!s) return;
    SingularReport& r = run.report;
    r.estimates += s->estimates;
    if (s->singular > 0) {
        r.singular += s->singular;
        r.outputMode = krigingSettings.outputMode;
        r.defaultValue = krigingSettings.defaultValue;
        r.is2D = s->is2D;
        // The data of the first preparation that met one: every step of a
        // run takes the same points.
        if (!r.pairKnown) {
            const KrigingClosestPair pair = ikiClosestPair(s->dataCount, s->x.data(), s->y.data(), s->z.data());
            if (pair.first >= 0) {
                std::array<double, 3> a = {s->x[pair.first], s->y[pair.first], s->z[pair.first]};
                std::array<double, 3> b = {s->x[pair.second], s->y[pair.second], s->z[pair.second]};
                // West before east (then south before north, low before high),
                // whatever order the search blocks keep the points in.
                if (b < a) std::swap(a, b);
                std::copy(a.begin(), a.end(), r.first);
                std::copy(b.begin(), b.end(), r.second);
                r.distance = pair.distance;
                r.pairKnown = true;
            }
        }
    }
    delete s;
    run.state = nullptr;
}

struct KrigingWorker {
    KrigingState state;
};

bool ikKrigingPrepared() { return run.state != nullptr; }

KrigingWorker* ikNewKrigingWorker() {
    if (!run.state) return nullptr;
    try {
        KrigingWorker* w = new KrigingWorker{*run.state};
        w->state.estimates = 0;
        w->state.singular = 0;
        return w;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void ikBindKrigingWorker(KrigingWorker* worker) { boundState = worker ? &worker->state : nullptr; }

void ikFreeKrigingWorker(KrigingWorker* worker) {
    if (!worker) return;
    if (boundState == &worker->state) boundState = nullptr;
    if (run.state) {
        run.state->estimates += worker->state.estimates;
        run.state->singular += worker->state.singular;
    }
    delete worker;
}

void ikBeginKrigingRun() {
    ikEndKriging();
    run.report = SingularReport{};
}

void ikEndKrigingRun() {
    ikEndKriging();
    const SingularReport r = run.report;
    run.report = SingularReport{};
    if (r.singular <= 0) return;
    std::string text = gnFormatText(
        "%ld of the %ld kriging estimates met a singular or ill-conditioned system and took %s.", r.singular,
        r.estimates, r.outputMode == 1 ? gnFormatText("the default value %g", r.defaultValue).c_str()
                                       : "the value of the nearest data point");
    if (r.pairKnown) {
        const std::string a = r.is2D ? gnFormatText("(%.10g, %.10g)", r.first[0], r.first[1])
                                     : gnFormatText("(%.10g, %.10g, %.10g)", r.first[0], r.first[1], r.first[2]);
        const std::string b = r.is2D ? gnFormatText("(%.10g, %.10g)", r.second[0], r.second[1])
                                     : gnFormatText("(%.10g, %.10g, %.10g)", r.second[0], r.second[1], r.second[2]);
        text += gnFormatText(" The closest pair of points in the data is %s and %s, %.3g apart; points this close "
                             "together make the systems around them singular.",
                             a.c_str(), b.c_str(), r.distance);
    }
    gnMessage(mkWarning, text.c_str());
}
