/*
 * Defines the one shared instance of each TIN option set.
 */
#include "data/tin/tin_options.h"

TinEditOptions tinOptions;
TinDisplayOptions tinDisplay;
