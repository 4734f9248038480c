// Particle sets: named collections of particle paths (each a list of 3D
// points with a time at every point and three integer codes), read from the
// particle path file or from MODPATH results. All sets live in one list with
// one current set; the display draws the current one.
//
// Every array of a set is allocated with std::malloc/std::realloc and owned
// by the set once ptInitializeParticle has accepted its data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "foundation/display_style.h"

struct TriList;

// Set kinds; bit values, tested both by equality and by bit.
enum ParticleSetType : std::int32_t {
    ptPathFileSet = 1,
    ptEndpointSet = 2,
    ptPathlineSet = 4,
    ptTimeSeriesSet = 8,
};

// Longest name of a set or of a data set, in characters.
constexpr int kPtNameLength = 49;

struct ParticlePoint {
    double x;
    double y;
    double z;
    // Only while a file is read: the data set values, then the time in the
    // last slot (dataSetCount + 1 doubles). Empty in a finished set.
    double* pointValues;
};

struct ParticlePath {
    std::int32_t id;  // path id of a particle path file; 0 marks a free slot
    std::int32_t pointCount;
    ParticlePoint* points;
    double* values;  // per point: the current data set's value, or the time
    double* times;
    std::int32_t startCode;
    std::int32_t endCode;
    std::int32_t terminateCode;  // its last decimal digit colours the display
    // Time-series sets only: per point, 1 when a record of the file filled
    // it, 0 for a time point the particle has no record at (released later,
    // or a gap in the file). Null means every point is filled; an unfilled
    // point holds zeros and takes no part in times or drawing.
    std::uint8_t* filled;
};

// Whether point j of the path holds a position read from its file.
inline bool ptPointFilled(const ParticlePath& path, int j) { return !path.filled || path.filled[j] != 0; }

struct ParticleDataSet {
    char name[kPtNameLength + 1];
    std::int32_t fileOffset;  // where the data set's block starts in the value file
};

struct ParticleData {
    char name[kPtNameLength + 1];
    std::int32_t pathCount;
    ParticlePath* paths;
    // The temporary file of data set values (sets with data sets only); the
    // set removes it from disk when it is deleted.
    std::string valueFileName;
    std::int32_t dataSetCount;
    std::int32_t currentDataSet;  // -1 none
    // The data set whose values the paths' values hold (-1 none): where
    // currentDataSet returns when another data set cannot be loaded.
    std::int32_t loadedDataSet;
    ParticleDataSet* dataSets;
    std::int32_t pointCount;
};

struct ParticleSet {
    char name[255];
    ParticleData* data;
    std::int32_t pathCount;
    TriList* trilist;
    double minTime;
    double maxTime;
    std::int32_t type;
    std::int32_t firstPath;  // 1-based
    std::int32_t lastPath;
    std::int32_t pathStep;
    double beginTime;
    double endTime;
    std::int32_t colorMode;  // 1 default, 2 ramp, 3 starting zone, 4 ending zone, 5 termination code
    std::int32_t displayFlags;
    DisplayStyle symbolStyle;
    DisplayStyle lineStyle;
    double timeInterval;
    std::int32_t dirtyFlags;  // 1 rebuild the display list, 8 reload the data set values
};

// The set list. ptSets and ptSetNames have ptSetCount entries and are null
// while the list is empty; ptCurrentSet is null or a member of ptSets.
extern std::int32_t ptSetCount;
extern ParticleSet** ptSets;
extern char (*ptSetNames)[255];
extern ParticleSet* ptCurrentSet;
extern std::int32_t ptNextColor;
extern std::int32_t ptSortValueIndex;
extern double ptAnimationTime;

// A new data record in the state every reader starts from (no paths, no
// data sets, currentDataSet -1); null when memory ran out.
ParticleData* ptiNewParticleData();
// Frees a data record that no set owns, with its paths and data set names
// (the value file is left alone: it is the caller's until a set owns it).
void ptiFreeParticleData(ParticleData* data);
// Frees a path's points (with any pointValues still attached), values,
// times and filled flags, and clears the pointers and the count.
void ptiFreePathArrays(ParticlePath* path);

// Builds a set over data, appends it and makes it current: 1. 0 after a
// message when memory ran out; data is then still the caller's.
int ptInitializeParticle(ParticleData* data, int type);
// Deletes set index (0-based) with everything it owns, its value file too.
void ptDeleteParticleSet(int index);
void ptDeleteAllParticleSets();

void ptSetAnimationTime(double t);
double ptGetAnimationTime();

// Orders points by the absolute value of slot ptSortValueIndex of their
// pointValues: -1, 0 or 1. A NaN sorts after every number, so that a file
// with one still gives the sort a consistent order.
int ptiCompareTimes(const ParticlePoint* a, const ParticlePoint* b);

// Index of the path with the id; a new id claims the first free path (id
// 0). -1 for id 0 or when every path carries another id.
int ptiFindPathIndex(int id, ParticlePath* paths, int count);

// The same lookup for readers of large files, with a map from id to index.
// It claims slots in the order ptiFindPathIndex does, provided that the
// paths start all free and only this index claims them.
class PtPathIndex {
public:
    PtPathIndex(ParticlePath* paths, int count) : paths_(paths), count_(count) {}
    int find(int id);

private:
    ParticlePath* paths_;
    int count_;
    int nextFree_ = 0;
    std::unordered_map<int, int> index_;
};

// The value at time t of a quantity given at n ascending times (signed):
// 0 when out was set, 1 when t lies after the last time (or n < 1).
int ptiGetValueAtTime(double t, const double* times, int n, const double* values, double* out);
// The position at time |t| along positions given at n times ordered by
// absolute value; at receives the position at which the interval starts.
// 0 when found, 1 when |t| lies after the last time (or n < 1).
int ptiGetVertexAtTime(double t, const double* times, int n, const double (*positions)[3], double* out,
                       double* at);
int ptiGetPointAtTime(double t, const double* times, int n, const ParticlePoint* points, double* out, double* at);

// Path removal.
// Deletes every set read from MODPATH results (type other than 1), last to
// first; the result carries no meaning.
int ptDeleteModpathParticleSets();
// true when some path of some set has its first point within |dx| < 1,
// |dy| < 1 and |dz| < 2 of the point.
bool ptHasPathStartingAt(double x, double y, double z);
// Removes every such path; a set left without paths is deleted. The value
// file of a set that lost paths is rewritten so that it keeps lining up
// with the remaining points.
void ptDeletePathsStartingAt(double x, double y, double z);
// Makes target a copy of the given path (its arrays resized to the count).
void ptiCopyPath(ParticlePath* target, int id, int pointCount, const ParticlePoint* points, const double* values,
                 const double* times, int startCode, int endCode, int terminateCode);

// Particle path files.
// Reads a particle path file into a new current set of type 1; nonzero on
// success, 0 after a Stop message (nothing added).
int ptiReadParticlePathFile(const char* path);
// The base name of a file: after the last '\' or '/', up to the first
// period, cut to 49 characters.
std::string ptiFileBaseName(const char* path);

// MODPATH result files: endpoint (type 2), pathline (type 4) and time
// series (type 8), each as full or compact text or as binary records with
// or without record markers in either byte order. Each opener reads the
// file at path into a new current set; true when one was added, false
// after a Stop message (nothing added).
bool ptiImportMODPATHEndpointFile(const char* path);
bool ptiImportMODPATHPathlineFile(const char* path);
bool ptiImportMODPATHTimeSeriesFile(const char* path);
// The readers behind them, over the file open at its start.
bool ptiReadEndpointAsciiFile(std::FILE* file, const char* path);
bool ptiReadPathlineAsciiFile(std::FILE* file, const char* path);
bool ptiReadTimeSeriesAsciiFile(std::FILE* file, const char* path);
bool ptiReadEndpointBinaryFile(std::FILE* file, const char* path, bool swap, bool markers);
bool ptiReadPathlineBinaryFile(std::FILE* file, const char* path, bool swap, bool markers);
bool ptiReadTimeSeriesBinaryFile(std::FILE* file, const char* path, bool swap, bool markers);
