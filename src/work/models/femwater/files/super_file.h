// The FEMWATER super file ("FEMSUP", saved as <prefix>.fws): one card a line
// naming the simulation's files, the table of those names kept for the
// program's life, Read Simulation, the opening of FEMWATER files through
// File Open, and the files Save Simulation writes.
#pragma once

#include <cstdio>
#include <string>

struct DaLine;

// The simulation's file names, in the order of their cards.
enum FwFileName : int {
    fwGeometryName = 0,        // GEOM
    fwModelName,               // BCFT, the boundary-condition file
    fwCanalName,               // CANL
    fwPrintedOutputName,       // PRTF
    fwICPressureHeadName,      // ICHD
    fwICConcentrationName,     // ICCN
    fwFlowPressureHeadName,    // FLPH
    fwPressureHeadSolutionName,   // PSOL
    fwMoistureSolutionName,    // MSOL
    fwVelocitySolutionName,    // VSOL
    fwConcentrationSolutionName,  // CSOL
    FW_FILE_NAME_COUNT
};
constexpr int FW_FILE_NAME_SIZE = 256;
// Neither a new simulation nor Delete Simulation resets them.
extern char fwFileNames[FW_FILE_NAME_COUNT][FW_FILE_NAME_SIZE];
// The card of each name ("GEOM" ...) and the default names.
extern const char* const fwFileNameCards[FW_FILE_NAME_COUNT];
extern const char* const fwDefaultFileNames[FW_FILE_NAME_COUNT];
// The extension Update gives a name, or null when Update keeps it.
extern const char* const fwUpdateExtensions[FW_FILE_NAME_COUNT];
// Puts the default names back (start-up and tests).
void fwResetFileNames();

// Where Save Simulation writes (ending in '/'; empty at start).
extern char fwFemwaterDirectory[256];
// False (nothing changed) when the directory does not fit.
bool fwSetFemwaterDirectory(const std::string& directory);
// The FEMWATER file last opened, of any kind, or the super file last saved.
extern std::string fwSuperFilePath;

// The kinds of FEMWATER files, told by their first word.
enum FwFileKind : int {
    fwNotFemwaterFile = 0,
    fwGeometryFile = 1,
    fwCanalFile = 2,
    fwBCFile = 3,
    fwSuperFile = 4,
};
// Reads the file's first word (any case) and leaves the file just behind
// it. A word longer than 255 characters is no FEMWATER file.
int fwiGetFemwaterFileType(std::FILE* file);

// The super-file cards; MCGS is accepted and ignored.
enum FwSuperCard : int {
    fwSuperCardNone = -1,
    fwSuperCardMCGS = FW_FILE_NAME_COUNT,
};
// The card (a FwFileName, or fwSuperCardMCGS) the line's first word names,
// in any case, taken off the line; fwSuperCardNone leaves the line alone.
int fwiGetSuperCardType(DaLine& line);

// Reads the open super file (just behind its first word) and the files
// it names, then closes it. Relative names are found in `directory`. The
// result of the last geometry, boundary-condition or canal reader called;
// 1 when none was.
int fwiReadFemwaterSimulation(std::FILE* file, const char* directory);
// Read Simulation of the FEMWATER menu: 0 when the view should be framed.
int fwOpenFemwaterFile();
// File Open of a FEMWATER file (messages name the file-name part).
int fwReadFemwaterFile(const char* path);

// What Save Simulation writes with the present names into `directory`: the
// geometry, boundary-condition and (with a network) canal files, then the
// super file `superName`. True when every file was written; false after the
// writer's Stop, leaving the super file as it was.
bool fwiWriteFemwaterSimulationFiles(const std::string& directory, const std::string& superName);
// The name a written file gets in the save folder: the last part of the
// name, so a name read from a file never writes outside that folder.
std::string fwiSavedName(const char* name);
