// The model boundary conditions attached to one selected item, as a line
// of text for the status line: MODFLOW conditions and MT3D sources of a 3D
// grid cell, FEMWATER conditions of a boundary node, a boundary face and a
// well.
#pragma once

#include <string>

struct StressPeriod;
struct GridCell;
struct FemwaterWell;

// With a period, every river, drain, general-head and well record of the
// cell with its values; without, only the kinds found in the first period.
// A constant-head cell starts with its starting head.
std::string gniDescribeMODFLOWCellBCs(const StressPeriod* period, const GridCell* cell);
// The kinds of the cell's point sources in the first period, or "ID: %d".
std::string gniDescribeMT3DCellSources(const StressPeriod* period, const GridCell* cell);
// The first selected boundary node's Dirichlet conditions.
std::string gniDescribeBoundaryNodeBCs();
// The first selected boundary face's flux and concentration conditions.
std::string gniDescribeBoundaryFaceBCs();
std::string gniDescribeWellBCs(const FemwaterWell* well);
