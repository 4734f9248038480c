// The particle-tracking simulation kept on top of the flow model of the 3D
// grid: its file names and unit numbers, the general, layer, output and
// particle options, the values of every cell, the starting particles and
// the zone materials. All of it exists while `mpModelDefined` is set,
// except the cell values, unit table, particles and zone materials, which
// `mpDeleteModel` frees whether or not the flag is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "data/models/modpath/modpath_options.h"
#include "platform/types.h"

struct ModpathFileData {
    char nameFile[128];
    char mainFile[128];
    char locationsFile[128];
    char timeFile[128];
    char compositeBudgetFile[128];
    char endpointFile[128];
    char pathlineFile[128];
    char timeSeriesFile[128];
    char summaryFile[128];
    char budgetFile[128];  // the flow model's cell-by-cell flow file
    std::int32_t mainUnit;
    std::int32_t locationsUnit;
    std::int32_t timeUnit;
    std::int32_t compositeBudgetUnit;
    std::int32_t endpointUnit;
    std::int32_t pathlineUnit;
    std::int32_t timeSeriesUnit;
    std::int32_t summaryUnit;
    char versionText[255];
};

struct ModpathGeneralOptions {
    std::int32_t maxsiz;
    std::int32_t npart;
    std::int32_t trackBackward;  // 0 forward, 1 backward
    double simStartTime;
    std::int32_t beginPeriod, beginStep;
    std::int32_t endPeriod, endStep;
    std::int32_t refPeriod, refStep;
    double refRelativeTime;  // 0..1 within the reference step
    double refTime;
    BYTE stopAtMaxTime;
    double maxTrackingTime;
    std::int32_t budgetFileOption;  // 1 make a new composite budget file, 0 use an existing one
    BYTE checkBalance;
    double balanceTolerance;  // percent
};

struct ModpathOutputOptions {
    std::int32_t outputMode;  // 0 endpoints, 1 pathlines, 2 time series
    BYTE recordAtTimes;
    std::int32_t binaryFormat;
    BYTE useGlobalNodeNumbers;
    std::int32_t timePointOption;  // 0 constant interval, 1 the list below
    double timeInterval;
    std::int32_t maxTimePoints;
    std::vector<double> timePoints;
    std::int32_t timePointCount;  // always timePoints.size()
};

struct ModpathParticleOptions {
    std::int32_t weakSinkOption;  // 0 pass through, 1 stop, 2 stop above the fraction
    double weakSinkFraction;
    BYTE stopInZone;
    std::int32_t stopZone;
    std::int32_t endpointsInZoneOnly;
    BYTE useEndpointFile;
};

// One starting particle: its cell (1-based), its local position in the
// cell (fractions from faces 1, 3 and 5; a negative local z lies in the
// confining bed beneath the cell; an elevation when zIsElevation is set)
// and its release times. Doubly linked; new records go to the head.
struct StartingParticle {
    std::uint16_t i, j, k;
    double localX, localY, localZ;
    BYTE zIsElevation;
    std::int32_t releaseTimeCount;     // always releaseTimes.size()
    std::vector<double> releaseTimes;  // ascending when made by generation
    BYTE selected;
    StartingParticle* prev;
    StartingParticle* next;
};

extern ModpathFileData* mpFileData;
extern ModpathGeneralOptions* mpGeneralOptions;
extern ModpathOutputOptions* mpOutputOptions;
extern ModpathParticleOptions* mpParticleOptions;
extern StartingParticle* mpStartingParticles;
extern std::int32_t mpStartingParticleCount;
// The external unit table of the simulation's array readers.
extern UnitFileTable mpUnitFiles;
// Closes every file of the table and empties it.
void mpiDeleteExternalUnitTable();
// Full path of the last response file written or read.
extern char mpResponseFileName[256];

// Creates every record with its defaults from the settings and the flow
// model, and sets mpModelDefined. False when memory ran out (reported):
// then nothing of the new simulation is left and the flag stays clear.
bool mpInitializeModel();
// Frees the simulation; safe with nothing defined. mpResponseFileName is
// kept.
void mpDeleteModel();
// Gives the first `count` cells of the 3D grid their particle-tracking
// block (zone code 1, porosities 0.0), making the cell's holder when it
// has none; an existing block is reset. False at the first cell that could
// not get one (reported).
bool mpInitializeCellData(int count);
bool mpiInitializeFileData();
bool mpiInitializeGeneralOptions();
bool mpiInitializeLayerData();
bool mpiInitializeOutputOptions();
bool mpiInitializeParticleOptions();
bool mpiInitializeMaterialList();
void mpiFreeCellData();

// The base of the simulation's file names: the file-name part of the flow
// model's basic package file, cut at its first ".".
std::string mpiFileNameBase(const char* basFile);

// A new particle with the defaults (one release time 0.0) at the head of
// the list; null in *particle (after the report) when memory ran out.
void mpNewStartingParticle(StartingParticle** particle);
// Unlinks and frees the particle and nulls the caller's pointer.
void mpDeleteStartingParticle(StartingParticle** particle);
void mpDeleteAllStartingParticles();
std::int32_t mpGetStartingParticleCount();
// Replaces the particle's release times.
void mpSetReleaseTimes(StartingParticle* particle, const double* times, int count);

// Whether the 3D grid numbers rows along -y, columns along +x and layers
// downward.
bool mpGridHasModflowOrientation();
