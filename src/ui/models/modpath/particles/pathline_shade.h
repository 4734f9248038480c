// The current particle set's pathlines in the rendered pictures: lines two
// pixels wide, coloured along the colour ramp by the values of the chosen
// data set, or in the set's line colour.
#pragma once

// Fills the pathlines' group of the rendered pictures.
void ptConnectShading();
