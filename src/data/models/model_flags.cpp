/*
 * Defines the three model flags, each 0 until something sets it.
 */
#include "data/models/model_flags.h"

BYTE modflowPresent = 0;
BYTE mpModelDefined = 0;
BYTE mtModelExists = 0;
