// The map file: the text file that keeps the coverages (points, nodes, arcs
// and polygons with their model attributes), the XY series that transient
// attribute values use, the drawing objects and the grid frame.
//
// One keyword a line, first on the line and without regard to case; values
// follow, separated by blanks, tabs or commas, strings in double quotes.
// The series come first as embedded XY1 cards, numbered from 1; a transient
// value is written as its constant flag followed by the constant (flag not
// 0) or by the number of its card (flag 0).
#pragma once

#include <cstdio>

struct Coverage;
struct DaLine;
struct Material;

// The keyword codes; the soil-classification map reader shares them.
enum MapKeyword : int {
    mkwPoint = 0, mkwNode, mkwArc, mkwPolygon, mkwArcVertices, mkwNodes, mkwArcs, mkwHarcs, mkwXy, mkwEnd,
    mkwId = 10, mkwMatId, mkwSpecHead, mkwSpecConc, mkwGenHead, mkwDrain, mkwRiver, mkwStream, mkwBarrier,
    mkwSpecHHead = 19, mkwSpecHConc, mkwSpecCConc, mkwGenHHead, mkwGenHConc, mkwGenHCond,
    mkwDrainCond = 26, mkwDrainElev, mkwRiverStage, mkwRiverConc, mkwRiverCond, mkwRiverElev, mkwWellFlux,
    mkwStrStage = 33, mkwStrFlow, mkwStrCond, mkwStrWidth, mkwStrSin,
    mkwStrRough = 39, mkwStrDiv, mkwStrTop, mkwStrBot, mkwStrConc, mkwHfb, mkwWellConc,
    mkwCcx = 46, mkwCbx, mkwCcy, mkwCby, mkwXy1, mkwObservation, mkwObject, mkwInterp, mkwMtype, mkwAmtype,
    mkwObts = 56, mkwObs, mkwObsName, mkwObsColor, mkwObsLayer, mkwRchRate, mkwRchConc,
    mkwEtRate = 63, mkwEtElev, mkwEtExtinct, mkwEtConc,
    mkwMhtp = 67, mkwMhc, mkwMtrn, mkwMpsc, mkwMssc, mkwMte, mkwMbe, mkwMlk, mkwMwdf, mkwMapor, mkwMcpor, mkwMld,
    mkwMthk = 79, mkwMzc, mkwBegCov, mkwActCov, mkwHidden, mkwCovName, mkwCovElev, mkwCovAtts, mkwEndCov,
    mkwBeLayers = 88, mkwOval, mkwRect, mkwC1, mkwC2, mkwC3, mkwC4, mkwThick, mkwStyle, mkwLineCol, mkwFillCol,
    mkwFillPat = 99, mkwTheta, mkwAlpha, mkwLine, mkwPt, mkwVerts, mkwArrhed, mkwHedWid, mkwHedLen, mkwText,
    mkwString = 109, mkwLocal, mkwColor, mkwFill, mkwUnixFont, mkwPcFont, mkwGridFrame, mkwMap,
    mkwOther = 117,
};

// The code of the line's first word (lower-cased; blanks, tabs, CR and LF
// separate). For a keyword the line loses everything up to the end of the
// word; any other word, or a line without one, gives mkwOther and leaves the
// line as it was.
int feGetMapFileToken(char* line);
// The same on a read line: a keyword is taken off at its read cursor.
int feGetMapFileToken(DaLine& line);

// Reads the file from its current position into the map, adding to the
// coverages there. `path` names the file in messages. True when the end of
// the file was reached, false when memory ran out (what was read stays).
bool feReadMapFile(std::FILE* file, const char* path);

// Writes every coverage, the series they use, the drawing objects and the
// grid frame. Attribute parts that a coverage's type does not use go first.
// False, after a message naming the file, when it could not be opened or
// written.
bool feWriteMapFile(const char* path);

// Frees the attribute parts, and resets the arc kinds, that the coverage's
// type does not use. True.
bool feStripCoverageAtts(Coverage* coverage);

// Calls visit for the material of every polygon of every coverage.
void feVisitPolygonMaterials(void (*visit)(const Material* material, void* context), void* context);
