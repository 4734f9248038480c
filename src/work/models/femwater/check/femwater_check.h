// The FEMWATER model checker: which checks run and how repeated messages
// are listed (kept in the settings file), the checks over the 3D mesh and
// the FEMWATER records, and the message lines the checker window lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "work/models/checker/checker.h"

struct MeshNode;

struct FemwaterCheckOptions {
    std::uint8_t runOptions = 1;
    std::uint8_t mesh = 1;
    std::uint8_t initialConditions = 1;
    std::uint8_t timeControl = 1;
    std::uint8_t outputControl = 1;
    std::uint8_t materials = 1;
    std::uint8_t boundaryConditions = 1;
    std::uint8_t canals = 1;
    std::uint8_t sourceSinks = 1;
    std::uint8_t iterationParameters = 1;
    std::uint8_t suppressWarnings = 0;
    std::int32_t repeatedMessages = 1;  // 0 display all, 1 display the maximum
    std::int32_t maximumRepeated = 5;
};

extern FemwaterCheckOptions femwaterCheckOptions;

// "FEMWATER CHECK set up" of the settings file (null: the default file).
void fwReadCheckOptions(const char* file);
void fwSaveCheckOptions(const char* file);

// Runs the chosen checks into records (the previous ones dropped); the
// number of records, 0 without a 3D mesh.
int fwRunFemwaterCheck(std::vector<CheckerError>& records);
// The message lines of the first count records, with the record of each
// line (null for the limit line); the number of lines, 0 when the arrays
// could not be made or could not grow.
int fwBuildFemwaterCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                         std::vector<const CheckerError*>& recordPointers);
// The message of a record, its ids filled in.
std::string gnGetFemwaterErrorText(const CheckerError& record);
// The suggested solution of a record, a line each (a single blank for none
// or a heading); the line count.
int gnGetFemwaterFixText(std::vector<std::string>& lines, const CheckerError* record);

// Whether a ground-water node lies below the canal node at elevation zb:
// down element edges, within 0.001 of the canal node in x and y.
bool fwiGroundWaterNodeBelow(const MeshNode* canalNode, double zb);
