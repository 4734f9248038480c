// The MT3D model checker: which packages are checked and how repeated
// messages are listed (kept in the settings file), the checks over the
// transport packages and the cells' transport values, and the message lines
// the checker window lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "work/models/checker/checker.h"

struct TransportCheckOptions {
    std::uint8_t basic = 1;
    std::uint8_t advection = 1;
    std::uint8_t dispersion = 1;
    std::uint8_t sourceSink = 1;
    std::uint8_t chemical = 1;
    std::uint8_t others = 0;
    std::uint8_t suppressWarnings = 0;
    std::int32_t repeatedMessages = 1;  // 0 display all, 1 display the maximum
    std::int32_t maximumRepeated = 5;
};

extern TransportCheckOptions transportCheckOptions;

// "MT3D CHECK set up" of the settings file (null: the default file); a
// missing or unreadable key takes its default.
void mtReadMt3dCheckOptions(const char* file);
void mtSaveMt3dCheckOptions(const char* file);

// Runs the chosen checks into records (the previous ones dropped); the
// number of records, 0 without a basic transport package.
int mtRunMt3dCheck(std::vector<CheckerError>& records);
// The message lines of the first count records, with the record of each
// line (null for the limit line); the number of lines, 0 when the arrays
// could not be made or could not grow.
int mtBuildMt3dCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                     std::vector<const CheckerError*>& recordPointers);
// The message of a record, its ids filled in (a cell id as the cell's i, j,
// k; the period before the cell in the point source/sink messages).
std::string gnGetMt3dErrorText(const CheckerError& record);
// The suggested solution of a record, a line each (a single blank for none
// or a heading); the line count.
int gnGetMt3dFixText(std::vector<std::string>& lines, const CheckerError* record);

// The package checks of a run, appending to its records; each returns
// false when the records could not grow.
bool mtiCheckBasicPackage(std::vector<CheckerError>& records);
bool mtiCheckAdvectionPackage(std::vector<CheckerError>& records);
bool mtiCheckDispersionPackage(std::vector<CheckerError>& records);
bool mtiCheckSourceSinkPackage(std::vector<CheckerError>& records);
bool mtiCheckChemicalPackage(std::vector<CheckerError>& records);
bool mtiCheckOthers(std::vector<CheckerError>& records);
