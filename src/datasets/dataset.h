// Data set records and the random access to one value of a binary data set
// file.
//
// A data set is a named series of time steps whose values live in a binary
// file (usually a scratch file of its own); the records keep names, ranges,
// times and file offsets only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct KrigingData;

struct DataSetTimeStep {
    DataSetTimeStep* next;
    std::int32_t fileOffset;  // just after the step's card 200; 0 when not written
    double time;
    double max;  // largest active value of the step
    double min;
    KrigingData* variograms;  // owned; null when the step was not kriged
};

struct DataSet {
    DataSet* next;
    DataSetTimeStep* timeSteps;
    char name[255];
    char fileName[255];
    std::uint8_t deleteFile;  // 1: the file is this data set's own scratch file
    std::uint8_t vecType;
    double max;
    double min;
    std::int32_t numTimeSteps;
    DataSetTimeStep* activeTimeStep;
    DataSet* partner;
};

struct DataSetList {
    DataSet* first;
    std::int32_t count;
    DataSet* active;
    DataSet* mapped;      // the elevation data set of scalar lists
    float* stepValues;    // in-memory copy of the active step; kept null
};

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

// Rewinds the file and reads its header; false after the Stop message that
// names what could not be read. The file name is used in messages only.
bool daReadBinaryHeader(std::FILE* file, const char* fileName, DaBinaryHeader* header);

// Reads one scalar time step at the current position: its time, its values
// (valueCount of them) and, when the step carries them, its activity flags
// (flags is emptied when it does not). Returns the position at which the
// step began, or 0 at the end of the file or on failure.
long daReadBinaryScalarTimestep(std::FILE* file, float* time, std::vector<float>& values,
                                std::vector<std::uint8_t>& flags, const DaBinaryHeader& header,
                                int valueCount, int flagCount);

// The value of item `index` (from 1) of the step at fileOffset, and its
// activity flag (1 when the step has none). On any failure 0, after the
// message that tells what failed.
float fnGetScalarDatumFromBinaryFile(const char* path, long fileOffset, int index, std::uint8_t* active,
                                     int valueCount);
