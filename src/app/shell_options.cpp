/*
 * Defines the shell's saved options with their values before any settings are read.
 */
#include "app/shell_options.h"

std::int32_t printImageOption = 1;
std::int32_t backgroundColor = 3;
std::int32_t windowBoundsOption = 0;
BYTE confirmDeletions = 1;
