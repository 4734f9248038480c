/*
 * Defines the global options object that the arrow geometry reads.
 */
#include "data/display/vector_options.h"

VectorOptions vectorOptions;
