/*
 * Defines the one global boreholeDisplay object, alive for the whole run.
 */
#include "geology/borehole_options.h"

BoreholeDisplayOptions boreholeDisplay;
