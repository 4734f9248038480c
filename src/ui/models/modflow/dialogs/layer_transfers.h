// The transfers of the layer array dialog: a constant or a data set of the
// 2D or 3D grid into the array's working layer matrices, and the array
// back out into new data sets. They touch the dialog's working copy only,
// except that IBOUND sources set the grid cells' active flags at once and
// the new data sets join their grid's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DataSet;
struct LayerArrayState;

// Apply choices of the starting heads (code 11).
constexpr int kApplyVariableHeadOnly = 0;
constexpr int kApplyAllCells = 1;

// The constant into every layer, or into one. False when a fresh layer
// matrix could not be made (Constant -> Grid stops there; the layers
// before it keep their new values).
bool mfiConstantToGrid(int code, double value, int apply, int index);
bool mfiConstantToLayer(int code, int layer, double value, int apply, int index);
// The active step of a data set of the 3D grid into every layer, or of one
// of the 2D grid into the shown layer; the multipliers touched become 1.0.
// False, with nothing changed, when its values cannot be read.
bool mfi3DGridDataSetToLayerValues(DataSet* dataSet, int code, std::vector<double>& multipliers, int apply,
                                   int index);
bool mfi2DGridDataSetToLayerValues(DataSet* dataSet, int code, std::vector<double>& multipliers, int layer,
                                   int apply, int index);
// New data sets of the 3D grid (every layer) or of the 2D grid (one layer)
// from the values times their multipliers; they become their list's
// active data set.
bool mfiLayerValuesTo3DGridDataSet(int code, const char* name, const std::vector<double>& multipliers, int index);
bool mfiLayerValuesTo2DGridDataSet(int code, const char* name, const std::vector<double>& multipliers, int layer,
                                   int index);
// The default data set name of a code ("ibound", "sthead", ...).
const char* mfiLayerDataSetDefaultName(int code);
// Fills `name` with the code's default name and asks for the new data
// set's name; true when the user cancelled.
bool mfiGetLayerDataSetName(int code, char* name, std::size_t size);

// The dialog's buttons 4 to 9 with their questions; the shown layer is
// shown again where the array changed.
void mfiRunLayerTransfer(int button, int code, const std::int32_t* layerTypes, LayerArrayState* state, int index);
