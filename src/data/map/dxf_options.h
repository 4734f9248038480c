// Opacity of the imported DXF drawing, 0 to 1.
#pragma once

extern double dxfOpacity;
