// Connects the map conversions (drawing objects, GIS and DXF files, map to
// model) to the rest of the program (see app/wiring.h).
#pragma once

void mapConversionsConnect();
