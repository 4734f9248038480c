/*
 * Defines three model flags, cleared at start; mfDeleteAllSP consults two.
 */
#include "models/model_flags.h"

BYTE mfModelExists = 0;
BYTE mpModelExists = 0;
BYTE mtModelExists = 0;
