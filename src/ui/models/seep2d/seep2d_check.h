// The SEEP2D analysis options dialog and the SEEP2D model checker: its
// options and settings, the checks, the message texts and the suggested
// solutions the checker window shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "work/models/checker/checker.h"

struct Seep2DCheckOptions {
    std::uint8_t mesh = 1;
    std::uint8_t analysisOptions = 1;
    std::uint8_t materials = 1;
    std::uint8_t boundaryConditions = 1;
    std::uint8_t suppressWarnings = 0;
    std::uint8_t negativePressure = 1;
    std::int32_t repeatedMessages = 1;  // 0 display all, 1 display the maximum
    std::int32_t maximumRepeated = 5;
};

extern Seep2DCheckOptions seep2dCheckOptions;

// Dialog 257: true on Cancel, false on OK.
bool spAnalysisOptionsDialog();

// "SEEP2D CHECK set up" of the settings file (null: the default file).
void spReadCheckOptions(const char* file);
void spSaveCheckOptions(const char* file);
// Dialog 259.
void spCheckOptionsDialog();

// Runs the chosen checks into records (the previous ones dropped); the
// number of records, 0 for a mesh without nodes.
int spRunSeep2DCheck(std::vector<CheckerError>& records);
// The message lines of the first count records, with the record of each
// line (null for the limit line); the number of lines, 0 when the arrays
// could not grow.
int spBuildSeep2DCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                       std::vector<const CheckerError*>& recordPointers);

// The message of a record, its ids filled in.
std::string gnGetSeep2dErrorText(const CheckerError& record);
// The suggested solution of a record, a line each (a single blank for none
// or a heading); the line count.
int gnGetSeep2dFixText(std::vector<std::string>& lines, const CheckerError* record);
// A node that no element uses (code 4) is selected with the 2D mesh's
// Select Nodes tool in its module; 1 when it was. Any other record, or a
// node deleted since the check: nothing, 0.
int gnGoToSeep2dError(const CheckerError* record);
