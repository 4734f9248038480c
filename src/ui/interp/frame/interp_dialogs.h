// The interpolation option dialogs: the 2D and 3D interpolation options,
// the inverse distance options and the subset definitions. The options
// themselves are the data tier's (data/interp/frame/interp_options.h).
#pragma once

#include <cstdint>

// The option dialogs (modal). The inverse distance dialogs return true when
// the caller must treat the options as changed (OK, or Cancel after a
// confirmed subset); the subset dialogs true on OK.
void in2DInterpolationOptionsDialog();
void in3DInterpolationOptionsDialog();
bool in2DIdwOptionsDialog();
bool in3DIdwOptionsDialog();
bool inSubsetDefinitionDialog(std::int32_t* quadrantOption, std::int32_t* searchLocal, std::int32_t* numberOfPoints);
bool in3DSubsetDefinitionDialog(std::int32_t* quadrantOption, std::int32_t* numberOfPoints);
