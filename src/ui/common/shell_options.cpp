/*
 * Start values until something sets them: wireframe printing, deletions confirmed.
 */
#include "ui/common/shell_options.h"

std::int32_t printImageOption = 1;
BYTE confirmDeletions = 1;
