/*
 * Defines the shared ModuleCode, whose initial 0 matches no listed module.
 */
#include "data/common/module_codes.h"

int ModuleCode = 0;
