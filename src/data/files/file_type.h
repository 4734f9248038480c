// What kind of file a freshly opened file is, from its content alone: the
// first word of a card file, or the version word at the head of a binary
// data set file. File name extensions play no part.
#pragma once

#include <cstdio>

#include "data/files/card_file.h"

// FileTypeCode: 0 not recognised, 1 the first word could not be read (the
// user was told), 2 to 34 the kinds below. 28 is never produced.
enum FileTypeCode : int {
    kFileTypeUnknown = 0,
    kFileTypeUnreadable = 1,
    kFileTypeTin = 2,
    kFileTypeBorehole = 3,
    kFileTypeSolid = 4,
    kFileTypeCrossSection = 5,
    kFileTypeMesh2D = 6,
    kFileTypeGrid2D = 7,
    kFileTypeMesh3D = 8,
    kFileTypeGrid3D = 9,
    kFileTypeSuper = 10,
    kFileTypePolygon = 11,
    kFileTypeAdaptiveGrid2D = 12,
    kFileTypeAdaptiveGrid3D = 13,
    kFileTypeScalar = 14,
    kFileTypeVector = 15,
    kFileTypeMaterial = 16,
    kFileTypeBinaryScalar = 17,   // version 1000
    kFileTypeBinaryVector = 18,   // version 2000
    kFileTypeBinaryDataSet = 19,  // version 3000
    kFileTypeScatter2D = 20,
    kFileTypeScatter3D = 21,
    kFileTypeGage = 22,
    kFileTypeTransportGage = 23,
    kFileTypeModflowSuper = 24,
    kFileTypeTransportSuper = 25,
    kFileTypeModpathResponse = 26,
    kFileTypeFemwater = 27,
    kFileTypeNeverProduced = 28,
    kFileTypeVariogram = 29,
    kFileTypeMap = 30,
    kFileTypeDataSet = 31,
    kFileTypeImage = 32,
    kFileTypeSettings = 33,
    kFileTypeSeep2DSuper = 34,
};

// Reads the first word of the file the caller opened on path (nothing read
// yet) and returns its FileTypeCode. For a recognised kind, file is then a
// stream on the same file positioned just after the word, so that the
// caller's reader goes on with the rest of the first line; for 0 and 1 the
// file is closed (file is empty).
int daIdentifyFileType(const char* path, DaFile& file);

// 17, 18 or 19 for a binary data set file of version 1000, 2000 or 3000
// (either byte order, with or without the record marker 20 or 28 ahead of
// the version), else 0. Reads from the current position and leaves it
// after the words read.
int daProbeBinaryDataSetVersion(std::FILE* file);

// The kind of a file the caller opened in binary mode on path: a binary
// data set file first (17, 18 or 19, the file then rewound to its start),
// so that a small one is not taken for a card file cut short; otherwise
// daIdentifyFileType.
int daIdentifyFileOrBinary(const char* path, DaFile& file);
