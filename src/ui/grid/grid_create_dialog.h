// The "Create Finite Difference Grid" dialog, and its controls shared by its
// ordinary form and its map form: the grid type and orientation radios, the
// three axis panels and the rotation field.
#pragma once

#include <cstdint>

#include "data/grid/grid_create.h"

struct GridHeader;

namespace gdi {

constexpr int kCreateGridDialog = 55;

// The smallest length, bias and cell size the fields take.
constexpr double kGridFieldMinimum = 0.0001;
// The length a field starts with for an extent of the map or the scatter
// set: the extent, or the creation default where the extent is too short
// for the field (a map drawn at one elevation has no thickness).
double gridDialogStartLength(double extent, double fallback);
// A map drawn at one elevation gives a 3D grid no z extent: the 3D grid
// there (the one the dialog made last) keeps its Z origin and length, rather
// than the defaults taking the place of what was typed. False when there is
// no such grid.
bool gridDialogKeptZ(double* origin, double* length);

// Axis panel a (0 X, 1 Y, 2 Z): controls 100(a+1) + 0..13 (group box,
// origin, length, bias, number/base radios, number of cells, base and
// limit sizes).
inline int gridDialogPanel(int a) { return 100 * (a + 1); }

struct GridDialogState {
    std::int32_t type = 0;
    std::int32_t sense[3] = {0, 0, 0};  // 1: decrease
    std::int32_t axis[3] = {0, 1, 2};   // world axis 0..2 of I, J, K
    bool want2D = false;
};

// The state read from the header of the grid being made.
GridDialogState gridDialogStateOf(const GridHeader& grid, bool want2D);
// Binds the type and orientation radios, shows the pictures of the
// directions and, for a 2D grid, disables the K controls.
void bindGridDialogDirections(GridDialogState& s);
// Binds the three panels and the rotation field to the parameters, with the
// limits of lengths, biases, sizes and numbers of cells.
void bindGridDialogPanels(GridCreationParams& p);
// The world axis (0..2) the 2D grid does not span; -1 for a 3D grid.
int gridDialogOutOfPlane(const GridDialogState& s);
void gridDialogEnable(int id, bool on);
// Panels as the ordinary form enables them: the out-of-plane one off, and
// within the others the number of cells or the base and limit sizes.
void applyGridDialogPanel(const GridDialogState& s, const GridCreationParams& p, int a);
// An event on an axis radio: moves the direction to the axis (and another
// direction off it). Returns false for any other event.
bool gridDialogAxisEvent(GridDialogState& s, int code);
// Stores the type and axis codes into the header.
void storeGridDialogCodes(const GridDialogState& s, GridHeader& grid);
// Waits for the next event of the dialog.
int waitGridDialogEvent();

}  // namespace gdi

// ---- The creation dialog ------------------------------------------------------------------

// Dialog, third-coordinate prompt and build; true when a grid was built.
// The grid in memory stays until both are answered: then dropOld (when
// given) runs, the old grid goes with its data sets and the new one is
// built in its place. Cancel changes nothing.
bool fdCreateGrid(bool want2D, void (*dropOld)() = nullptr);
bool fdiCreateGridDialog(GridCreationParams* params, bool want2D);
// True when the base and limit sizes suit the bias (each failure warned).
bool fdiCheckBiasSizes(char axis, double length, double bias, double base, double limit);
