/*
 * Holds the one definition of the shared observation display options.
 */
#include "series/observation_options.h"

ObservationDisplayOptions obDisplayOptions;
