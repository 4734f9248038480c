/*
 * Holds the one set of vector arrow options, initially the defaults.
 */
#include "display/vector_options.h"

VectorOptions vectorOptions;
