/*
 * Holds the two shared, writable tolerances, which both start at 1e-9.
 */
#include "data/mesh/meshgen_options.h"

double ttTolerances[2] = {1e-9, 1e-9};
