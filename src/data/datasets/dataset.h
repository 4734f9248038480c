// Data set records, their lists, the binary files that hold their values,
// copies of whole data sets and the elevation data sets of meshes and grids.
//
// A data set is a named series of time steps whose values live in a binary
// file (usually a scratch file of its own); the records keep names, ranges,
// times and file offsets only. Values are read back one step at a time by
// the step's file offset and never kept between operations.
#pragma once

#include <cstdint>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct KrigingData;
struct NodeList;
struct ElementList;
struct GridHeader;
struct ScatterSet;
struct Tin;

// The object kind as data set files name it (card 100 of the header).
enum DataSetObjectKind : int {
    dokNone = 0,
    dokTin = 1,
    dokBorehole = 2,
    dok2DMesh = 3,
    dok2DGrid = 4,
    dok2DScatter = 5,
    dok3DMesh = 6,
    dok3DGrid = 7,
    dok3DScatter = 8,
};

// What a data set dialog, writer or copy works on.
enum DataSetKind : int { dskScalar = 1000, dskVector = 2000, dskBoth = 3000 };

struct DataSetTimeStep {
    DataSetTimeStep* next;
    std::int64_t fileOffset;  // just after the step's card 200; 0 when not written
    double time;
    double max;  // largest active value of the step
    double min;
    KrigingData* variograms;  // owned; null when the step was not kriged
};

struct DataSet {
    DataSet* next;
    DataSetTimeStep* timeSteps;
    std::string name;      // grows while a dialog shows its marks
    std::string fileName;  // the binary file holding the values
    std::uint8_t deleteFile;  // 1: the file is this data set's own scratch file
    std::uint8_t vecType;
    double max;
    double min;
    std::int32_t numTimeSteps;
    DataSetTimeStep* activeTimeStep;
    DataSet* pairedDataSet;  // the data set of another list that goes with this one
};

struct DataSetList {
    DataSet* first;
    std::int32_t count;
    DataSet* active;
    DataSet* mapped;    // the elevation data set of scalar lists
    // Values shown in place of the active step's (one film-loop frame); null
    // otherwise. Not owned: the film loop sets it for a frame and clears it.
    float* stepValues;
};

// Callees of subsystems that are not built yet. An empty entry means
// nothing of that kind exists (no observation coverage, no kriging data).
struct FnDataSetHooks {
    void (*obForgetDataSet)(DataSet* dataSet) = nullptr;
    void (*obUpdateObservationDataSetLinks)() = nullptr;
};
extern FnDataSetHooks fnHooks;

// Where the objects that carry data sets live, for the parts of the data
// set code that work on "the current object". The mesh and scatter modules
// fill these when they connect; an empty entry means no such object.
struct FnObjectHooks {
    NodeList* (*meshNodeList)(int module) = nullptr;        // 6 the 2D mesh, 9 the 3D mesh
    ElementList* (*meshElementList)(int module) = nullptr;  // 6 or 9
};
extern FnObjectHooks fnObjectHooks;

// ---- Records and lists ---------------------------------------------------------------

void fnInitFunctionList(DataSetList* list);
// A new data set at the end of the list, with a scratch file of its own
// created at once as a placeholder (deleteFile 1). Null after the
// out-of-memory report (or the scratch directory's own message), list as it was.
DataSet* fnNewFunction(DataSetList* list);
// fnNewFunction named "elevation", made the list's active and mapped one.
void fnNewElevationFunction(DataSetList* list);
// A new step pushed at the head of the data set's steps; null after the
// out-of-memory report.
DataSetTimeStep* fniNewFunctionTimeStep(DataSet* dataSet);
void fnFreeFunctionTimeSteps(DataSet* dataSet);
// Before a data set is rewritten from scratch: deletes its own file, gives
// it a fresh scratch path and frees its steps. A data set without steps is
// left alone. False when no fresh path could be made (after the message).
bool fnResetFunctionStorage(DataSet* dataSet);
// Ascending time; steps of equal time keep their order.
void fnSortFunctionTimeSteps(DataSet* dataSet);
// Deletes one data set of the list (its file too when it owns it) and
// clears the caller's pointer.
void fnDeleteFunction(DataSetList* list, DataSet** dataSet);
void fnDeleteAllFunctions(DataSetList* list);
// The value and flag counts of one step for the current module's object
// (ModuleCode); solids and maps leave both untouched.
void fnGetValueCounts(int* valueCount, int* cellCount);
// The same for the object of any module.
void fnGetModuleValueCounts(int module, int* valueCount, int* cellCount);
// Removes a data set's own file (deleteFile 1), unless another data set
// reads it too, and empties fileName: for whoever replaces a data set's file
// with another.
void fnRemoveOwnFile(DataSet* dataSet);

// ---- Binary data set files -----------------------------------------------------------

// Header of a binary data set file, as read by daReadBinaryHeader.
struct DaBinaryHeader {
    int version;        // 1000 scalar, 2000 vector, 3000 cards
    int objectKind;     // version 3000
    int valueCount;     // versions 1000 and 2000
    bool hasFlags;      // versions 1000 and 2000: every step carries flags
    int sizefloat;      // 4 or 8
    int sizeflag;       // 1, 2 or 4
    bool swapped;       // written in the other byte order
    bool markers;       // Fortran unformatted records
};

// Creates (truncates) the file and writes the 28-byte header with sizefloat
// 4 and sizeflag 1. Null after the message. For the program's own storage
// files; a save of the user's goes through fnWriteBinaryFileHeader.
std::FILE* fnInitializeBinaryFile(int version, int objectKind, const char* path);
// The same header at the start of a file the caller opened for path; false
// after the same message.
bool fnWriteBinaryFileHeader(std::FILE* file, int version, int objectKind, const char* path);
// Tells the user that a card of a binary file could not be written: a beep
// and the Stop text with the system's reason (errno as the failed call left
// it; the writers clear it first). Quiet while an FnCardFailuresToCaller lives: a save of
// the user's file tells of a failed write once, naming the file and why.
void fniCardWriteFailed(const char* text);
class FnCardFailuresToCaller {
public:
    FnCardFailuresToCaller();
    ~FnCardFailuresToCaller();
    FnCardFailuresToCaller(const FnCardFailuresToCaller&) = delete;
    FnCardFailuresToCaller& operator=(const FnCardFailuresToCaller&) = delete;
};
// Appends a scalar data set's info cards (130, 160 when objectId is not 0,
// 170, 180, 190). Names of 40 or more characters are written cut to 39; the
// caller's name is left alone. Returns the position of card 130, 0 on failure.
std::int64_t fnWriteScalarInfoToBinaryFile(int valueCount, int cellCount, int objectId, const char* name,
                                           std::FILE* file);
std::int64_t fnWriteVectorInfoToBinaryFile(int valueCount, int cellCount, int objectId, int vecType,
                                           const char* name, std::FILE* file);
// Appends card 200 and one step (flags only when given). Returns the offset
// just after card 200, 0 on failure.
std::int64_t fnWriteScalarTimeStepToBinaryFile(int valueCount, int flagCount, const std::uint8_t* flags,
                                               const float* values, double time, std::FILE* file);
// values: valueCount vectors of three floats.
std::int64_t fnWriteVectorTimeStepToBinaryFile(int valueCount, int flagCount, const std::uint8_t* flags,
                                               const float* values, double time, std::FILE* file);

// Rewinds the file and reads its header; false after the Stop message that
// names what could not be read. The file name is used in messages only.
bool daReadBinaryHeader(std::FILE* file, const char* fileName, DaBinaryHeader* header);

// Reads one scalar time step at the current position: its time, its values
// (valueCount of them) and, when the step carries them, its activity flags
// (flags is emptied when it does not). Returns the position at which the
// step began, or 0 at the end of the file or on failure. Nothing larger
// than what the rest of the file holds is allocated.
std::int64_t daReadBinaryScalarTimestep(std::FILE* file, float* time, std::vector<float>& values,
                                        std::vector<std::uint8_t>& flags, const DaBinaryHeader& header,
                                        int valueCount, int flagCount);
// The same with valueCount vectors of three floats (x, y, z in turn).
std::int64_t daReadBinaryVectorTimestep(std::FILE* file, float* time, std::vector<float>& values,
                                        std::vector<std::uint8_t>& flags, const DaBinaryHeader& header,
                                        int valueCount, int flagCount);

// The values and flags (empty when the step has none) of the step at the
// offset; false after the message, both vectors emptied.
bool fnGetScalarDataFromBinaryFile(const char* path, std::int64_t fileOffset, int valueCount, int flagCount,
                                   std::vector<float>& values, std::vector<std::uint8_t>& flags);
bool fnGetVectorDataFromBinaryFile(const char* path, std::int64_t fileOffset, int valueCount, int flagCount,
                                   std::vector<float>& values, std::vector<std::uint8_t>& flags);

// The value of item `index` (from 1) of the step at fileOffset, and its
// activity flag (1 when the step has none). On any failure 0, after the
// message that tells what failed.
float fnGetScalarDatumFromBinaryFile(const char* path, std::int64_t fileOffset, int index, std::uint8_t* active,
                                     int valueCount);

// Only some items of the step at fileOffset: the values at the sorted
// 0-based valueIndex (n of them) and, when the step carries flags, the
// flags at the sorted 0-based flagIndex (nf of them; flagCount flags
// precede the values). *hasFlags tells whether it did. Reads just those
// items (nearby ones in one read) where the file is in this machine's byte
// order without records, else the whole step (through
// fnGetScalarDataFromBinaryFile, which tells what failed). False when the
// file cannot be read or an item lies beyond what it holds; the quick path
// tells nothing, the caller does. A gatherer keeps the files it read open
// until it goes, for callers that read many steps in turn.
class FnScalarGatherer {
public:
    FnScalarGatherer();
    ~FnScalarGatherer();
    FnScalarGatherer(const FnScalarGatherer&) = delete;
    FnScalarGatherer& operator=(const FnScalarGatherer&) = delete;
    bool gather(const char* path, std::int64_t fileOffset, int valueCount, int flagCount, const int* valueIndex, int n,
                const int* flagIndex, int nf, float* values, std::uint8_t* flags, bool* hasFlags);

private:
    struct File;
    File* open(const std::string& path);
    std::unordered_map<std::string, std::unique_ptr<File>> files_;
    std::vector<unsigned char> buffer_;
};
bool fnGatherScalarData(const char* path, std::int64_t fileOffset, int valueCount, int flagCount,
                        const int* valueIndex, int n, const int* flagIndex, int nf, float* values,
                        std::uint8_t* flags, bool* hasFlags);

// ---- Copies and one-step data sets ---------------------------------------------------

// Copies every data set of src into new data sets appended to dst, each
// with a file of its own of kind dstKind. On any failure dst is emptied.
bool fnCopyScalarFunctionList(DataSetList* dst, DataSetList* src, int valueCount, int cellCount, int srcKind,
                              int dstKind);
bool fnCopyVectorFunctionList(DataSetList* dst, DataSetList* src, int valueCount, int cellCount, int srcKind,
                              int dstKind);
// How a copy turns a step's cell flags into the flags of the new object:
// `count` flags, written by `map` from the flags read.
struct FnFlagMap {
    int count;
    std::function<void(const std::vector<std::uint8_t>& cellFlags, std::vector<std::uint8_t>* flags)> map;
};
// As the two list copies above, with each step's flags (where it has any)
// mapped: a mesh made from a grid's cells gets flags of its own elements.
bool fnCopyFunctionListMappingFlags(DataSetList* dst, DataSetList* src, int valueCount, int cellCount, int srcKind,
                                    int dstKind, bool vector, const FnFlagMap& map);
// A copy of the data set with all its steps appended to the list; kind 1000
// scalar, any other vector. Null on failure, nothing of the copy left.
DataSet* fnCopyFunction(DataSetList* list, DataSet* dataSet, int valueCount, int cellCount, int kind);
// One steady scalar data set at time 0 from values (and flags or null),
// made the list's active one.
void fnNewFunctionToScalarList(DataSetList* list, int module, const char* name, const float* values,
                               int valueCount, int cellCount, float minimum, float maximum,
                               const std::uint8_t* flags);
// The object kind and id of new data set files of a module.
void fnGetObjectKindAndId(int module, int* objectKind, int* objectId);

// ---- Elevation data sets -------------------------------------------------------------

// The program-wide elevation-rebuild flag: raised whenever a TIN's, mesh's
// or grid's node set or node elevations change (with that object's own
// stale flag), cleared once the stale elevation data sets were rebuilt.
extern std::uint8_t fnDataSetsChanged;

// The display lists of the mesh (module 6 or 9) or of the grid (7 or 10)
// are out of date after its values or elevations changed: they are rebuilt
// at the next redraw.
void fnMeshDisplayChanged(int module);
void fnGridDisplayChanged(int module);

// Rebuilds the grid's elevation data set (module 7 or 10) when its stale
// flag is set, and clears the flag.
void noRefreshStaleGridElevations(GridHeader* grid, int module);

// Rebuilds the elevation data set of the 2D mesh, the 2D grid, the 3D mesh
// and the 3D grid, in this order, where the object's stale flag is set and
// it has nodes or cells, and clears that flag.
void gnRefreshStaleDataSets();

// Build or refresh the mapped elevation data set; false on success, true
// on failure (after the message).
bool noBuildNodeElevationFunction(NodeList* nodes, int module);
bool noBuildGridNodeElevationFunction(GridHeader* grid, int module);
// Write the present elevations into the active step of the mapped data set
// through a new copy of it; true on success.
bool noStoreMeshElevationsInFunction(NodeList* nodes, int module);
bool noStoreGridElevationsInFunction();
bool noStore3DGridElevationsInFunction();
// Set the 2D mesh's node z or the 2D grid's node elevations from the data
// set's active step.
void noMapFunctionToMeshElevations(DataSet* dataSet);
void noMapFunctionToGridElevations(DataSet* dataSet);
