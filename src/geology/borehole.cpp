#include "geology/borehole.h"

Solid* slFirstSolid = nullptr;
int slSolidCount = 0;
