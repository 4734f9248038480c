// Drawing the points of scatter sets: symbols (coloured by value while
// data colours are on), numbers and values. While a DXF export runs they
// also write what they draw to it.
#pragma once

struct VertexList;
struct DisplayStyle;

// Scatter points of the 2D (8) or 3D (11) kind: symbols, coloured by value
// while data colours are on; inactive points while their option is on.
void dpDrawScatterSymbols(const VertexList& vertices, const DisplayStyle* style, int module);
void dpDrawScatterPointNumbers(const VertexList& vertices, const DisplayStyle* style);
void dpDrawScatterPointValues(const VertexList& vertices, const DisplayStyle* style);
// The ramp colour of a value within (minimum, maximum), or within the kind's
// specified data-colour interval while that is on; clamped to the ramp.
void dpSetScatterRampColor(double minimum, double maximum, double value, int module);
