// The flow model's super file: the card file that names every package file
// with its unit, the listing, head, drawdown and budget files, and carries
// what the package files cannot hold (axis orientation, origin, rotation,
// layer spacings, the cells' materials and the materials' flow values).
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

enum ModflowSuperCard : int {
    mscUnknown = 0,
    mscMODSUP, mscIJK, mscLIST, mscBAS1, mscBCF1, mscBCF2, mscBCF3, mscOUT1, mscHEAD, mscDRAW, mscCCF,
    mscPCG2, mscSOR1, mscSIP1, mscRIV1, mscSTR1, mscWEL1, mscDRN1, mscGHB1, mscCHD1, mscHFB1, mscRCH1,
    mscEVT1, mscMT3D, mscORIG, mscROTZ, mscLAYER, mscDMAT, mscMAT, mscMPSC, mscMTRN, mscMHC, mscMBE,
    mscMLK, mscMSSC, mscMTE, mscMWDF,
};

// The full path of the current super file (empty when there is none).
extern std::string modflowSuperFileName;
// The transport model's head-and-flow link file: its unit and whether the
// flow model writes it (IUNIT slot 22 and the MT3D card). The name is
// hffFile of the transport data.
extern std::int32_t hffUnit;
extern BYTE saveHff;
// The IUNIT slot of the head-and-flow file: fixed, not a setting.
constexpr int kMfHffSlot = 22;

// The card of the line's first word (after blanks, tabs, CR and LF; capitals
// only). A known card is taken off the line, leaving its values; an
// unknown word or an empty line leaves the line and gives mscUnknown.
int mfiLookupSuperCard(std::string& line);

// A package file name of a super file as a path: '\' is a separator; a name
// beginning with a separator stays as it is; a name with a drive letter is
// looked up by its last part in the super file's folder; any other name is
// taken relative to that folder. Where the exact name is missing, a name
// differing only in letter case is taken.
std::string mfiResolvePackagePath(const std::string& superFilePath, const std::string& name);

// True when the basic file named by the super file's first BAS1 card has
// the 3D grid's layer, row and column counts, when no 3D grid exists or
// when the file has no BAS1 card.
bool mfi3DGridMatchesData(const char* path);
// Reads the super file and every package file it names into the (deleted)
// simulation. False when the file cannot be opened, is not a super file,
// its basic file fails, or memory runs out.
bool mfReadModelWithFilename(const char* path);
// Opens a super file as the simulation in place of the current one. The
// super file and its basic file are read whole first, building nothing,
// and the memory for a new grid is found: only then do the simulation, the
// particle-tracking data (and the transport data whose periods differ,
// after the question) and a grid that does not fit give way, so a file
// that cannot be read keeps all of them (its message names the file and
// the line). A grid that does not fit goes after the question when
// `askGrid`, at once otherwise. On success the super file's folder is the
// simulation's folder. False when nothing was replaced, or when memory
// ran out in the read that replaced it (reported).
bool mfOpenModel(const char* path, bool askGrid);
// The MODFLOW menu's read of the file in the folder (mfOpenModel, the grid
// replaced without a question); shown when it was read.
void mfReadModel(const char* fileName, const char* directory);

// The writing sequence of a confirmed save: every package in use, each
// file whole or not at all, then the super file (in the simulation's
// folder) that names them. The first package that fails ends the save: the
// super file is not written and an earlier one stays. False after the
// failing writer's message.
bool mfiWriteSimulation(const std::string& superFileName);
// Stores a folder as the simulation's folder (ending with '/'); false and
// nothing changed when it does not fit.
bool mfiSetModflowDirectory(const std::string& directory);
