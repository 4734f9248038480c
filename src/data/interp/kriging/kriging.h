// Kriging records: the kriging data a data set time step carries, its
// sample (experimental) variograms and the nested structures of its
// variogram model, with their constructors, copies, sorts and destructors;
// the module-wide kriging settings; the variogram model in its curve and
// covariance forms; the estimation entry points the interpolation frames
// call; the sample variogram computation; the script card block and the
// settings file sections.
#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/display_style.h"

struct SampleVariogram {
    SampleVariogram* next;
    double* values;     // count variogram values (heap)
    double* distances;  // count lag distances (heap)
    std::int32_t count;
    double valueTop;
    double valueMin, valueMax;
    double distanceMin, distanceMax;
    std::int32_t id;
    std::int32_t type;
    std::int32_t lagCount;
    DisplayStyle symbolStyle;
    DisplayStyle lineStyle;
    char name[256];
    std::uint8_t displayed;
    double azimuth;
    double azimuthTolerance;
    double azimuthBandwidth;
    double dip;
    double dipTolerance;
    double dipBandwidth;
    double lagSeparation;
    double lagTolerance;
};

struct NestedStructure {
    NestedStructure* next;
    std::int32_t id;
    std::int32_t modelType;  // 0 spherical, 1 exponential, 2 Gaussian, 3 power
    double azimuth;
    double dip;
    double plunge;
    double nugget;
    double contribution;
    double range;
    double anisotropy1;
    double anisotropy2;
    char name[256];
    DisplayStyle lineStyle;
};

struct KrigingData {
    SampleVariogram* samplevariograms;  // newest first
    std::int32_t samplevariogramCount;
    NestedStructure* nestedStructures;  // newest first
    std::int32_t nestedStructureCount;
};

struct KrigingSearchAxis {
    std::int32_t discretisation;
    std::int32_t blockCount;
    double origin;
    double blockSize;
};

struct KrigingSettings {
    std::int32_t krigingType = 0;  // 0 ordinary, 1 universal
    std::uint8_t driftTerms[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // x y z xx yy zz xy xz yz
    std::uint8_t useCutoff = 0;
    double cutoffMin = 0.0, cutoffMax = 1.0;
    double effectiveMin = -1e15, effectiveMax = 1e15;
    std::int32_t outputMode = 0;  // 0 estimates, 1 kriging variances
    double defaultValue = 0.0;
    double searchAzimuth = 0.0, searchDip = 0.0, searchPlunge = 0.0;
    double searchAnisotropy1 = 1.0, searchAnisotropy2 = 1.0;
    std::int32_t minPoints = 1, maxPoints = 32;
    std::int32_t maxPerOctant = 0;
    double searchRadius = 1.0;
    KrigingSearchAxis searchGrid[3] = {{1, 10, 0.0, 0.0}, {1, 10, 0.0, 0.0}, {1, 0, 0.0, 0.0}};
    std::int32_t plotBackground = 0, plotForeground = 1;
};
extern KrigingSettings krigingSettings;
// The kriging data the option dialogs and the editor work on; null until a
// dialog sets it.
extern KrigingData* currentKrigingData;
// The line colour counter of new sample variograms; never reset.
extern int samplevariogramColour;

// The model values the Variogram Editor shows for its current structure;
// they also feed the input checks once the editor has shown a structure.
struct VariogramEditorValues {
    bool shown = false;  // a structure was shown since the program started
    std::int32_t modelType = 0;
    double nugget = 0.0, contribution = 0.0, range = 0.0;
    double anisotropy1 = 1.0, anisotropy2 = 1.0;
    double azimuth = 0.0, dip = 0.0, plunge = 0.0;
    bool plotOptions = false;  // the user's axes options are kept once set
};
extern VariogramEditorValues ikEditorValues;
void ikiResetVariogramEditor();

// ---- Records ------------------------------------------------------------

// A new empty record; null after the out-of-memory report.
KrigingData* ikNewKrigingDataType();
// New records linked in front of their list with the next id; null after
// the out-of-memory report, the list as it was.
SampleVariogram* ikNewSamplevariogram(KrigingData* data);
NestedStructure* ikNewNestedStructure(KrigingData* data);
// Copies linked in front: a sample variogram keeps the source's id (the
// count still grows), a structure takes the next id.
SampleVariogram* ikiAddSamplevariogramToList(KrigingData* data, const SampleVariogram* source);
NestedStructure* ikiAddNestedStructureToList(KrigingData* data, const NestedStructure* source);
// Orders the list by name in byte order (equal names keep their order) and
// numbers the ids 0, 1, 2 ... in list order.
void ikiSortSamplevariograms(KrigingData* data);
void ikiSortNestedStructures(KrigingData* data);
NestedStructure* ikiFindNuggetStructure(const KrigingData* data);
SampleVariogram* ikiLastSamplevariogram(const KrigingData* data);
NestedStructure* ikiLastNestedStructure(const KrigingData* data);
// Unlinks and frees the referenced record when the list holds it, and
// clears the reference; otherwise nothing.
void ikDeleteSamplevariogram(KrigingData* data, SampleVariogram** variogram);
void ikDeleteNestedStructure(KrigingData* data, NestedStructure** structure);
KrigingData* ikiDeleteAllNestedStructures(KrigingData* data);
KrigingData* ikiDeleteAllSamplevariograms(KrigingData* data);
// Every record of both lists and the kriging data itself.
void ikFreeKrigingData(KrigingData* data);

// ---- Variogram model ----------------------------------------------------

// The drawn curve: the nugget of the structure with id 0 plus every
// structure's term at distance h (rangeFactor scales every range).
double ikiVariogramCurve(const KrigingData* data, double h, double rangeFactor = 1.0);
// One structure's term of the curve.
double ikiStructureCurve(int modelType, double contribution, double range, double h);

// ---- Estimation ---------------------------------------------------------

// One 3 x 3 anisotropic rotation; row k scaled by 1, 1/a1, 1/a2.
struct KrigingRotation {
    double m[3][3];
};
void ikiSetRotation(double azimuth, double dip, double plunge, double anisotropy1, double anisotropy2,
                    KrigingRotation* rotation);
double ikiSquaredAnisotropicDistance(double x1, double y1, double z1, double x2, double y2, double z2,
                                     const KrigingRotation& rotation);

// The checks of the method before a run; each failure shows its message and
// clears *ok. stepData is the model of the step to interpolate, used when no
// dialog has chosen one.
void ikCheckKrigingInput(std::uint8_t* ok, bool is2D, const KrigingData* stepData);
// Sets the estimation up over the active points of the list, with the model
// of its active data set's active step (or the current one); false when it
// cannot run.
struct VertexList;
bool ikKrigingPreparation(bool is2D, VertexList* points);
// The estimate, or in error-variance mode the kriging variance (with
// *skipTruncation set) at (x, y, z). A singular system (two of the points
// closer than the model tells apart, or a reciprocal condition number
// below 1e-12) has no weights: the estimate is then the value of the
// nearest point found, the variance the default value, and the run's
// message counts it.
double ikKrigeAtPoint(bool is2D, std::uint8_t* skipTruncation, double x, double y, double z);
void ikEndKriging();
// A worker of a threaded run estimates with its own copy of the prepared
// estimation (null when none is prepared or out of memory), bound to its
// thread while it works; freeing it adds its counts to the prepared one's.
struct KrigingWorker;
bool ikKrigingPrepared();
KrigingWorker* ikNewKrigingWorker();
void ikBindKrigingWorker(KrigingWorker* worker);
void ikFreeKrigingWorker(KrigingWorker* worker);
// A run is everything between the interpolation frame's initialisation and
// its release, over any number of preparations (time steps, jackknife
// points). The start forgets what an earlier run met; the end shows one
// message when estimates of the run came from singular systems: how many,
// the value they took and the closest pair of points in the data. A run
// that met none says nothing.
void ikBeginKrigingRun();
void ikEndKrigingRun();
// Solves a x = b for the n x n row-major matrix (overwritten by its LU
// factors) with partial pivoting; 0 when solved, else non-zero: 1 at a zero
// pivot, 2 when the estimated reciprocal condition number (1-norm) is
// below 1e-12, -1 for n < 1. The estimate goes to *rcond when given.
int ikiSolveKrigingSystem(int n, double* matrix, double* rhs, double* solution, double* rcond = nullptr);
// The closest pair of points (indices, first < second, and their distance);
// both -1 with fewer than two points with finite coordinates.
struct KrigingClosestPair {
    int first = -1, second = -1;
    double distance = 0.0;
};
KrigingClosestPair ikiClosestPair(int n, const double* x, const double* y, const double* z);

// The indices of the data points (in the preparation's order) a search at
// (x, y, z) keeps, nearest first; for the tests.
int ikiSearchForTests(double x, double y, double z, double* xs, double* ys, double* zs, double* values, int room);

// ---- Sample variograms --------------------------------------------------

// Fills the work arrays (each of lagCount + 4 entries, cleared by the
// caller) with the pair statistics of the points and normalises them.
// False when the user stopped it with Escape (the arrays are then partial).
bool ikiVariogramPairs(bool is2D, int n, const double* x, const double* y, const double* z, const double* values,
                       double tmin, double tmax, int lagCount, double lagSeparation, double lagTolerance,
                       double azimuth, double azimuthTolerance, double azimuthBandwidth, double dip,
                       double dipTolerance, double dipBandwidth, int measureCode, double* pairs,
                       double* distance, double* measure, double* headMean, double* tailMean, double* headSquares,
                       double* tailSquares);
// Computes the variogram from the active points of the given list; count
// 0 (after a message) when nothing can be computed. False when the user
// stopped it with Escape: the variogram is then left as it was.
struct VertexList;
bool ikiCalculateSamplevariogram(bool is2D, SampleVariogram* variogram, const VertexList* points);

// ---- Cards and settings -------------------------------------------------

struct DataSet;
struct DaLine;
// The block after the KT card's value: drift terms or the variogram models
// of the steps, then the settings. Reals read back equal.
void ikWriteKrigingCards(std::FILE* file, bool allSteps, DataSet* dataSet, bool is2D);
// Reads the rest of the block (counting lines); true when it ended with GY
// (2D) or GZ (3D). The models read replace the steps' only then.
bool ikReadKrigingCards(std::FILE* file, int krigingType, DataSet* dataSet, bool is2D, int* lineCount);
// The code of the line's first word (40 for any other word); a known word is
// taken off the line.
int ikiKrigingCardCode(DaLine& line);
void ikReadKrigingSettings(const char* file);
void ikWriteKrigingSettings(const char* file);
