#include "data/geology/borehole_options.h"

BoreholeDisplayOptions boreholeDisplay;
BYTE boreholesLocked = 0;
