// The interpolation options in the settings file, and the option cards an
// interpolation script records for one interpolation.
#include <cstdio>

#include "foundation/settings_file.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "work/interp/frame/interpolate_internal.h"
#include "data/interp/kriging/kriging.h"

// Loads the interpolation settings from a settings file into the shared option structs, saves them
// back, and prints the current ones as script cards. Each reader replaces its settings with the
// stored value or a default, and the matching writer uses the same section and key texts, so a
// saved file loads back the same way. The natural neighbour options are held once for both
// dimensions but stored only by the 2D pair. The 3D reader ends by deriving the effective z scale
// from the method and the stored scale, and the script cards print that derived value.
NaturalNeighborOptions nbOptions;
std::uint8_t interpolateAllTimeSteps2D = 0;
std::uint8_t interpolateAllTimeSteps3D = 0;

namespace {

// The largest 32-bit signed integer, passed as an upper bound where only the lower bound matters.
// With -kNoLimit - 1 as the lower bound, the smallest such integer, the range test accepts every
// stored value.
constexpr int kNoLimit = 2147483647;

// The key's value when it is there, parses and lies in [lo, hi]; else the
// default.
std::int32_t readInt(const char* section, const char* key, std::int32_t lo, std::int32_t hi, std::int32_t dflt,
                     const char* file) {
    // A value out of range is replaced, not clamped: a stored 7 for a range of 0 to 4 with default
    // 1 gives 1, not 4. The bounds are tested only after a successful read.
    std::int32_t v = 0;
    if (!stReadInt(section, key, &v, file) || v < lo || v > hi) return dflt;
    return v;
}

// Unlike readInt there is no range test, so a caller that needs limits applies them to the result,
// as the bounding window percentage does.
double readDouble(const char* section, const char* key, double dflt, const char* file) {
    double v = 0.0;
    return stReadDouble(section, key, &v, file) ? v : dflt;
}

std::uint8_t readFlag(const char* section, const char* key, std::uint8_t dflt, const char* file) {
    BYTE v = 0;
    return stReadBool(section, key, &v, file) ? v : dflt;
}

// The readers and writers share these texts, which are the section names inside users' files.
// Changing one makes the values already saved under it unreachable, and the defaults would load
// instead.
const char* const k2D = "2D Interpolation Options";
const char* const k2DIdw = "2D IDW Interpolation Options";
const char* const k2DSubset = "2D Subset Definition";
const char* const kNatural = "Natural Neighbor Options";
const char* const k3D = "3D Interpolation Options";
const char* const k3DIdw = "3D IDW Interpolation Options";
const char* const k3DSubset = "3D Subset Definition";

}  // namespace

// Method 2 works with a scale of 1 whatever the user set, while zScale itself keeps the user's
// value. With zScale 5, method 2 gives 1 and a return to method 0 gives 5 again. Call this after
// any change to the method or to zScale, or the effective value goes stale.
void inUpdateEffectiveZScale() {
    inOptions3D.zScaleEffective = inOptions3D.method == 2 ? 1.0 : inOptions3D.zScale;
}

// A missing key resets its option to the default rather than leaving the value held before the
// call. The effective truncation range, truncateMin and truncateMax, is not loaded here.
void inRead2DInterpolationDefaults(const char* file) {
    Interpolation2DOptions& o = inOptions2D;
    o.method = readInt(k2D, "Interpolation Method", 0, 4, 1, file);
    o.defaultExtrapolationValue = readDouble(k2D, "Default Extrapolation Value", 0.0, file);
    o.truncate = readFlag(k2D, "Truncate Values", 0, file);
    o.truncateOption = readInt(k2D, "Truncate Option", -kNoLimit - 1, kNoLimit, 0, file);
    o.truncateMinSpecified = readDouble(k2D, "Minimum Truncation Value", 0.0, file);
    o.truncateMaxSpecified = readDouble(k2D, "Maximum Truncation Value", 0.0, file);

    o.idwNodalFunction = readInt(k2DIdw, "Nodal Function", 0, 2, 1, file);
    o.nodalCoefficientsFromAll = readInt(k2DIdw, "Computation of Nodal Function Coefficients", 0, 1, 0, file);
    o.weightsComputation = readInt(k2DIdw, "Computation of Interpolation Weights", 0, 2, 0, file);

    o.nodalQuadrantOption = readInt(k2DSubset, "Nodal Function Nearest Point Option", 0, 1, 0, file);
    o.nodalNumberOfPoints = readInt(k2DSubset, "Nodal Function # Of Nearest Points", 1, kNoLimit, 16, file);
    o.nodalSearchLocal = readInt(k2DSubset, "Nodal Function Search Method", 0, 1, 1, file);
    // These three keys have always held other values than their names say;
    // files written before keep meaning the same.
    o.weightsSearchLocal = readInt(k2DSubset, "Interpolation Weights Nearest Point Option", 0, 1, 1, file);
    // Holds a 0 or 1 despite the key's name: a count of 12 stored here fails the range test and
    // gives 0. The count itself is under the next key, where it must be at least 1.
    o.weightsQuadrantOption = readInt(k2DSubset, "Interpolation Weights # Of Nearest Points", 0, 1, 0, file);
    o.weightsNumberOfPoints = readInt(k2DSubset, "Interpolation Weights Search Method", 1, kNoLimit, 16, file);

    NaturalNeighborOptions& n = nbOptions;
    n.nodalFunction = readInt(kNatural, "Nodal Function", 0, 2, 1, file);
    {
        // Read without readInt because there are two different fallbacks: a missing key gives 2,
        // while a stored value outside 0 to 2, such as 5, gives 0.
        std::int32_t v = 0;
        if (!stReadInt(kNatural, "Nodal Functions Computed From", &v, file))
            n.nodalFunctionsFrom = 2;
        else
            n.nodalFunctionsFrom = v >= 0 && v <= 2 ? v : 0;
    }
    n.closestPoints = readInt(kNatural, "# Closest Scatter Point", 1, kNoLimit, 64, file);
    {
        // A negative or huge percentage falls back to 10. The test is written as what to accept,
        // so a NaN, for which both comparisons are false, falls back as well.
        double v = readDouble(kNatural, "Bounding Window % Beyond Convex Hull", 10.0, file);
        n.windowPercent = v >= 0.0 && v <= 1e37 ? v : 10.0;
    }
    n.extrapolate = readFlag(kNatural, "Extrapolate Beyond Convex Hull", 1, file);

    // The nearest-point buffer is sized for the old counts.
    inRun().work.closest.clear();
    // Clearing a vector leaves its capacity in place; this asks for the memory back too.
    inRun().work.closest.shrink_to_fit();
    // Zero means no buffer has been made, so the count must be reset together with the emptied
    // vector. Only the calling thread's context is touched.
    inRun().work.closestCount = 0;
}

// Mirrors the reader key for key, so a key changed in one must change in the other. Values go out
// unchecked; one outside the reader's range is stored as it is and becomes the fallback on the
// next load.
void inWrite2DInterpolationDefaults(const char* file, int) {
    const Interpolation2DOptions& o = inOptions2D;
    stWriteInt(k2D, "Interpolation Method", o.method, file);
    stWriteDouble(k2D, "Default Extrapolation Value", o.defaultExtrapolationValue, file);
    stWriteBool(k2D, "Truncate Values", o.truncate, file);
    stWriteInt(k2D, "Truncate Option", o.truncateOption, file);
    stWriteDouble(k2D, "Minimum Truncation Value", o.truncateMinSpecified, file);
    stWriteDouble(k2D, "Maximum Truncation Value", o.truncateMaxSpecified, file);

    stWriteInt(k2DIdw, "Nodal Function", o.idwNodalFunction, file);
    stWriteInt(k2DIdw, "Computation of Nodal Function Coefficients", o.nodalCoefficientsFromAll, file);
    stWriteInt(k2DIdw, "Computation of Interpolation Weights", o.weightsComputation, file);

    stWriteInt(k2DSubset, "Nodal Function Nearest Point Option", o.nodalQuadrantOption, file);
    stWriteInt(k2DSubset, "Nodal Function # Of Nearest Points", o.nodalNumberOfPoints, file);
    stWriteInt(k2DSubset, "Nodal Function Search Method", o.nodalSearchLocal, file);
    // This key and the next two hold the local search flag, the quadrant option and the count, in
    // the same crossed order the reader expects.
    stWriteInt(k2DSubset, "Interpolation Weights Nearest Point Option", o.weightsSearchLocal, file);
    stWriteInt(k2DSubset, "Interpolation Weights # Of Nearest Points", o.weightsQuadrantOption, file);
    stWriteInt(k2DSubset, "Interpolation Weights Search Method", o.weightsNumberOfPoints, file);

    const NaturalNeighborOptions& n = nbOptions;
    stWriteInt(kNatural, "Nodal Function", n.nodalFunction, file);
    stWriteInt(kNatural, "Nodal Functions Computed From", n.nodalFunctionsFrom, file);
    stWriteInt(kNatural, "# Closest Scatter Point", n.closestPoints, file);
    stWriteDouble(kNatural, "Bounding Window % Beyond Convex Hull", n.windowPercent, file);
    stWriteBool(kNatural, "Extrapolate Beyond Convex Hull", n.extrapolate, file);
}

// Method codes differ from the 2D ones: here 0 is inverse distance weighting, 1 natural neighbour
// and 2 kriging. The natural neighbour options come from the 2D reader.
void inRead3DInterpolationDefaults(const char* file) {
    Interpolation3DOptions& o = inOptions3D;
    o.method = readInt(k3D, "Interpolation Method", 0, 2, 0, file);
    o.zScale = readDouble(k3D, "Z Scale", 1.0, file);
    o.truncate = readFlag(k3D, "Truncate Values", 0, file);
    o.truncateOption = readInt(k3D, "Truncate Option", -kNoLimit - 1, kNoLimit, 0, file);
    o.truncateMinSpecified = readDouble(k3D, "Minimum Truncation Value", 0.0, file);
    o.truncateMaxSpecified = readDouble(k3D, "Maximum Truncation Value", 0.0, file);

    o.idwNodalFunction = readInt(k3DIdw, "Nodal Function", 0, 2, 1, file);
    o.nodalCoefficientsFromAll = readInt(k3DIdw, "Computation of Nodal Function Coefficients", 0, 1, 0, file);
    o.weightsComputation = readInt(k3DIdw, "Computation of Interpolation Weights", 0, 2, 0, file);

    o.nodalQuadrantOption = readInt(k3DSubset, "Nodal Function Influence Options", 0, 1, 0, file);
    o.nodalNumberOfPoints = readInt(k3DSubset, "Nodal Function # Of Nearest Points", 1, kNoLimit, 32, file);
    o.weightsQuadrantOption = readInt(k3DSubset, "Interpolation Weights Influence Options", 0, 1, 0, file);
    o.weightsNumberOfPoints = readInt(k3DSubset, "Interpolation Weights # Of Nearest Points", 1, kNoLimit, 32, file);
    // Must follow the reads of both the method and the z scale, since the effective scale depends
    // on the two.
    inUpdateEffectiveZScale();
}

void inWrite3DInterpolationDefaults(const char* file, int) {
    const Interpolation3DOptions& o = inOptions3D;
    stWriteInt(k3D, "Interpolation Method", o.method, file);
    // Stores the user's scale, not the effective one; otherwise saving while method 2 is chosen
    // would overwrite the user's setting with 1.
    stWriteDouble(k3D, "Z Scale", o.zScale, file);
    stWriteBool(k3D, "Truncate Values", o.truncate, file);
    stWriteInt(k3D, "Truncate Option", o.truncateOption, file);
    stWriteDouble(k3D, "Minimum Truncation Value", o.truncateMinSpecified, file);
    stWriteDouble(k3D, "Maximum Truncation Value", o.truncateMaxSpecified, file);

    stWriteInt(k3DIdw, "Nodal Function", o.idwNodalFunction, file);
    stWriteInt(k3DIdw, "Computation of Nodal Function Coefficients", o.nodalCoefficientsFromAll, file);
    stWriteInt(k3DIdw, "Computation of Interpolation Weights", o.weightsComputation, file);

    stWriteInt(k3DSubset, "Nodal Function Influence Options", o.nodalQuadrantOption, file);
    stWriteInt(k3DSubset, "Nodal Function # Of Nearest Points", o.nodalNumberOfPoints, file);
    stWriteInt(k3DSubset, "Interpolation Weights Influence Options", o.weightsQuadrantOption, file);
    stWriteInt(k3DSubset, "Interpolation Weights # Of Nearest Points", o.weightsNumberOfPoints, file);
}

// ---- Script option cards ---------------------------------------------------------------

namespace {

// Serves both inverse distance weighting and natural neighbour, which use the same codes. A code
// outside 0 to 2 is not reported to the caller; the error text lands in the card.
const char* nodalKeyword(int code) {
    switch (code) {
    case 0: return "cnst";
    case 1: return "grad";
    case 2: return "quad";
    default: return "Error!";
    }
}

}  // namespace

// Prints the options as they stand at the call, method card first and end card last, with the
// cards between depending on the method. The 2D defaults give IM idw, NF grad, DE 0, NC 0 0 16 1,
// IW 0 0 16 1, EI.
void inWriteInterpolationScriptOptions(std::FILE* file, std::uint8_t is2D, std::uint8_t allSteps,
                                       DataSet* dataSet) {
    // Both tables are indexed by method code, so their order must follow the codes of their
    // dimension: code 1 is idw in 2D but nnb in 3D.
    static const char* const k2DMethods[] = {"lin", "idw", "clt", "nnb", "krg"};
    static const char* const k3DMethods[] = {"idw", "nnb", "krg"};
    const int method = is2D ? inOptions2D.method : inOptions3D.method;
    // The same method has a different code in each dimension, so it is resolved once here and the
    // card choices below need not repeat the mapping.
    const bool idw = is2D ? method == 1 : method == 0;
    const bool natural = is2D ? method == 3 : method == 1;
    const bool kriging = is2D ? method == 4 : method == 2;
    const char* keyword = "Error!";
    // The bounds keep the table lookup inside the array. An unknown code leaves the error keyword,
    // and as none of the three method flags is then set, no method-specific card follows.
    if (is2D && method >= 0 && method <= 4) keyword = k2DMethods[method];
    if (!is2D && method >= 0 && method <= 2) keyword = k3DMethods[method];
    std::fprintf(file, "IM %s\n", keyword);
    if (idw) std::fprintf(file, "NF %s\n", nodalKeyword(is2D ? inOptions2D.idwNodalFunction : inOptions3D.idwNodalFunction));
    if (natural) std::fprintf(file, "NF %s\n", nodalKeyword(nbOptions.nodalFunction));
    // Reals are written so that they read back equal.
    if (!kriging) std::fprintf(file, "DE %.17g\n", inOptions2D.defaultExtrapolationValue);
    // Kriging writes its own cards in place of the default value card; the time step flag and the
    // data set are needed only for these.
    if (kriging) ikWriteKrigingCards(file, allSteps != 0, dataSet, is2D != 0);
    if (idw && is2D) {
        const Interpolation2DOptions& o = inOptions2D;
        std::fprintf(file, "NC %d %d %d %d\n", o.nodalCoefficientsFromAll, o.nodalQuadrantOption,
                     o.nodalNumberOfPoints, o.nodalSearchLocal);
        std::fprintf(file, "IW %d %d %d %d\n", o.weightsComputation, o.weightsQuadrantOption,
                     o.weightsNumberOfPoints, o.weightsSearchLocal);
    } else if (idw) {
        const Interpolation3DOptions& o = inOptions3D;
        // The 3D options have no local search flag, so a fixed 0 fills the fourth place and the
        // card keeps the same four numbers as in 2D.
        std::fprintf(file, "NC %d %d %d 0\n", o.nodalCoefficientsFromAll, o.nodalQuadrantOption,
                     o.nodalNumberOfPoints);
        std::fprintf(file, "IW %d %d %d 0\n", o.weightsComputation, o.weightsQuadrantOption, o.weightsNumberOfPoints);
    }
    if (natural) {
        std::fprintf(file, "NW %d %d\n", nbOptions.nodalFunctionsFrom, nbOptions.closestPoints);
        std::fprintf(file, "BW %d %.17g\n", nbOptions.extrapolate, nbOptions.windowPercent);
    }
    // The effective scale is what the run uses, so a 3D kriging entry records 1 whatever scale the
    // user set.
    if (!is2D) std::fprintf(file, "ZS %.17g\n", inOptions3D.zScaleEffective);
    // Only the entry's own dimension's truncation applies to its replay.
    if (is2D ? inOptions2D.truncate : inOptions3D.truncate)
        std::fprintf(file, "TV %.17g %.17g\n", inOptions2D.truncateMin, inOptions2D.truncateMax);
    // Written on every path, whatever the method, to close the entry.
    std::fprintf(file, "EI\n");
}
