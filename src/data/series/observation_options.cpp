/*
 * Defines the single shared record of observation display options, starting at its declared
 * defaults.
 */
#include "data/series/observation_options.h"

ObservationDisplayOptions obDisplayOptions;
