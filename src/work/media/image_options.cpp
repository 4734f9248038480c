/*
 * Defines a single global flag byte that starts out as 1.
 */
#include "work/media/image_options.h"

BYTE imageDisplayFlag = 1;
