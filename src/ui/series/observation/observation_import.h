// Observation points read from files: gage files, the observation well
// output of the transport model, and tabular files of one point a line.
// Each adds its points to the current coverage, which it first makes an
// observation coverage.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/types.h"

struct Coverage;
struct FeaturePoint;

// The no-data value of the tabular file last read (its "nodata" line).
extern std::int32_t obTabularNoData;

// The file is open in text mode just after its first word "gage"; name
// is the file's name for the messages.
void obImportGageFile(std::FILE* file, const char* name);
// The file is open just after its first word "mt3dgage". 1 when points
// were added.
BYTE obImportMT3DWellFile(std::FILE* file, const char* name);
// 1 when the file was read; 0 when it did not open, was empty or its
// header was not understood (after the Stop message).
BYTE obImportTabularFile(const char* path);

// The current coverage made an observation coverage: a new one named
// `name` at the head of the list, made current, when it is not one.
void obiEnsureObservationCoverage(const char* name = "new coverage");
// A measurement type appended to the coverage's types; every point of the
// coverage gets its measurement at the defaults. The new type's index, or
// -1 after the out-of-memory report.
int obiAddMeasurementType(Coverage* coverage, const char* name, int transient);
// Appends the transient type "MT3D Observation Wells" to the current
// coverage.
int obiAddWellMeasurementType();
// 1 when at least two plain points of the coverage (the point included)
// lie exactly at its x, y and z.
BYTE obiIsDuplicatePoint(const Coverage* coverage, const FeaturePoint* point);
