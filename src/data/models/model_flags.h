// Whether each model built on the 3D grid has its data: set by the model
// readers and packages, cleared when a model is deleted.
#pragma once

#include "platform/types.h"

extern BYTE modflowPresent;
extern BYTE mpModelDefined;
extern BYTE mtModelExists;
