// The FEMWATER boundary-condition file ("3DFEMWBC"): titles, option cards,
// material properties and curves, every XY series of the simulation, and
// the conditions of wells, boundary faces and boundary nodes of the 3D
// mesh. Constants are written as one-point series, and one-point series
// read back as constants.
#pragma once

#include <cstdio>
#include <map>
#include <vector>

// Reads the open file (at its start or just behind its first word) into
// the freshly created model and the current 3D mesh, then closes it. 0
// when it was read; 1 when its tables or line could not be allocated, or
// a condition or well could not be made (what was applied stays).
int fwReadFemwaterBCData(std::FILE* file, const char* name);
// Writes the whole simulation to path; after a Stop message nothing when
// the file cannot be opened. Porosity of the used materials is taken from
// their moisture content curves on the way.
bool fwWriteFemwaterBCData(const char* path);

// The writer's table of distinct constants, each written as one series.
// Values closer than 1e-16 share a slot; the first such slot in table
// order is the one found. Lookups go through an ordered index, so a large
// table costs no walk.
struct FwConstantTable {
    std::vector<double> slots = std::vector<double>(100, -1e37);
    int used = 0;
    std::map<double, int> index;  // finite values -> their 0-based slot
};
// The 1-based slot of the value, added when absent. The table grows
// tenfold when full.
int fwiFindOrAddConstant(FwConstantTable& table, double value);

// Sets the three titles, each cut to 255 characters (null: empty).
void fwSetBCTitles(const char* t1, const char* t2, const char* t3);
bool fwWriteBCTitles(std::FILE* file);
