// The per-cell model values on the 3D grid and the layer arrays that move
// them to and from files and dialogs.
//
// A layer array is addressed by a variable code: 10 IBOUND, 11 starting
// heads, 12-19 the flow package's sf1, tran, hy, bot, vcont, sf2, top,
// wetdry (53 and 54 are bot and top again); 30 ICBUND, 31 the starting
// concentration of one species, 32 HTOP, 33 thickness, 34 porosity, 35
// longitudinal dispersivity, 36 a reaction parameter; 50 zone codes, 51
// aquifer porosity, 52 confining-layer porosity. The per-layer records of a
// code are the packages' array controls of that variable.
#pragma once

#include <vector>

#include "data/models/modflow/modflow_values.h"

struct CellModelData;
struct GridCell;

// Gives the first `count` cells of the 3D grid a holder and flow values
// when they have none, and sets the values (new or old) to IBOUND from the
// cell's active flag and 0.0 for every double. 1, or 0 after the
// out-of-memory report "mfInitializeCellData" (the cells done so far keep
// theirs).
int mfInitializeCellData(int count);
// Releases the flow values of every cell (the holders and the other
// models' values stay), then the flow barrier package.
void mfFreeCellData();
// Releases the flow values of one holder and nulls them.
void mfiFreeCellValues(CellModelData* data);

// n records at their creation values in place of what *array held; 1, or 0
// after the out-of-memory report "mfInitializeArrayControl".
int mfInitializeArrayControl(std::vector<ArrayControl>* array, int n, int kind);
// Copies n records field by field; the copies share the matrices.
void mfCopyArrayControls(ArrayControl* destination, const ArrayControl* source, int n);

// Whether the code names a layer array of the table.
bool mfIsLayerVariableCode(int code);
// A new matrix in `ac` holding layer k (1-based) of the variable: species
// `extra` (from 0) for code 31, the parameter id for code 36, else -1. 0,
// with no matrix, when the code is unknown, the layer, species or parameter
// does not exist, a cell lacks the values the code reads, or memory ran out.
int mfFillArrayFromCellData(ArrayControl* ac, int code, int k, int extra);
// Writes every layer record of the code that holds a matrix into the
// cells and frees the matrix (`index` is the species for code 31, the
// parameter id for code 36). Cells without the values of the code are
// passed over. IBOUND and ICBUND decide the cells' activity as the
// transport display option says.
void mfiLayerValuesToCellData(int code, int index);
// The record of layer k (1-based) of a code, or null when its package or
// layer does not exist.
ArrayControl* mfiLayerArrayControl(int code, int k, int index);
