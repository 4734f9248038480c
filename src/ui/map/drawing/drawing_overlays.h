// What a rendered picture draws over itself from the map: the drawing
// objects (shapes, lines, texts) of the kinds shown, then the DXF drawing.
#pragma once

// Fills the map's overlay entry of the rendered pictures.
void mwConnectShading();
