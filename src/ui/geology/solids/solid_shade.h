// The solids in the rendered pictures, each in its material's colour.
#pragma once

// Fills the solids' group of the rendered pictures.
void soConnectShading();
