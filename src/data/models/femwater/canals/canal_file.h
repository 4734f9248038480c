// The FEMWATER canal file ("CANAL", default femwater.can): the canal
// network's reach nodes, reaches and their attributes, control structures,
// pumping stations and siphons, the curves they use and the three canal
// simulation options, one card a line.
#pragma once

#include <cstdio>

struct DaLine;

enum FwCanalCard : int {
    fwCanalCardNone = 0,
    fwCanalCardCRN,
    fwCanalCardCRA,
    fwCanalCardCRW,
    fwCanalCardCNI,
    fwCanalCardCNS,
    fwCanalCardCNP,
    fwCanalCardCNN,
    fwCanalCardCTS,
    fwCanalCardCMH,
    fwCanalCardCHC,
    fwCanalCardXY1,
};

// The card the line's first word names (any case), taken off the line with
// the blanks around it; fwCanalCardNone with the line unchanged otherwise.
FwCanalCard fwiGetCanalCardType(DaLine& line);

// Writes the canal network to path, replacing the file only when the whole
// file was written. Reorders fwReachNodes and fwReaches by ascending id.
bool fwWriteFemwaterCanalData(const char* path);

// Reads the open canal file into the empty network on the current 3D mesh
// and closes it; messages name the file by `name`. 1 when an error stopped
// the reading (what was read before stays), 0 otherwise.
int fwiReadFemwaterCanalData(std::FILE* file, const char* name);
