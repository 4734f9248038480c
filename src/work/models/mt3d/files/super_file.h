// The transport super file (*.mts for MT3D, *.rts for RT3D): the cards that
// name the package files and carry what no package file holds (species,
// reaction parameters, grid origin, rotation and layer thicknesses, cell
// materials and the materials' transport properties); its reader and the
// writer of its text.
#pragma once

#include <string>

enum TransportSuperCard : int {
    mtsBTN = 0,
    mtsADV = 1,
    mtsDSP = 2,
    mtsSSM = 3,
    mtsRCT = 4,
    mtsFLO = 5,
    mtsCHK = 6,
    mtsORIG = 7,
    mtsLAYER = 8,
    mtsROTZ = 9,
    mtsOUT = 10,
    mtsCON = 11,
    mtsMAS = 12,
    mtsSPC = 13,
    mtsRXNPARAM = 14,
    mtsDMAT = 15,
    mtsMAT = 16,
    mtsMTE = 17,
    mtsMTHK = 18,
    mtsMPOR = 19,
    mtsMLD = 20,
    mtsSTRSS = 21,
    mtsMT3DSUP = 22,
    mtsRT3DSUP = 23,
    mtsOther = 24,
};

// The super file the transport model was last read from or saved to;
// empty while there is none.
extern std::string mtSuperFileName;

// The card of the line: leading blanks, tabs, CR and LF skipped, then the
// word compared exactly (case matters). A card is removed from the line
// with the blanks before it; any other word gives mtsOther and leaves the
// line unchanged.
int mtiGetSuperCardType(std::string& line);

// Read Simulation: the Open dialog for a super file of the current model
// kind; the chosen directory becomes the super-file directory. The result
// of mtReadModel, 0 when the user cancels.
int mtOpenSuperFile();
// Reads a super file and the package files it names into the transport
// model (already deleted by the caller). 1 when read, 0 when the file was
// refused or its basic transport file could not be read; the grid's axis
// orientation is then as before.
int mtReadModel(const char* path);
// Only the species (SPC) or only the reaction parameters (RXNPARAM) of a
// super file, into the current lists. False when the file cannot be read.
bool mtiReadSpeciesFromSuper(const char* path);
bool mtiReadParametersFromSuper(const char* path);

// Where a package file named on a card is opened: a relative name in the
// super file's directory; an absolute name that does not exist here (one
// written on another system: a drive letter, or a leading separator) by its
// file-name part there; either separator, any letter case of an existing
// name. directory ends with its separator (or is empty).
std::string mtiResolvePackagePath(const std::string& directory, const std::string& name);

// The file-name part of a name that names a directory too (absolute, a
// drive letter or any separator); other names unchanged.
std::string mtiSaveName(const std::string& name);

// Writes each package file into `directory`, then the super file
// directory + superName that names them. The names in the package records
// are used as they are (the caller reduced them). Each package file is
// written whole or not at all; the first that fails ends the save before
// the super file is written, and an earlier one stays. False after the
// Stop "Error opening super file: ...", the failing writer's message or a
// write error.
bool mtiWriteSuperFile(const std::string& directory, const std::string& superName, const std::string& dssName);
