// The Ray Tracing Options dialog: what a traced picture shows (volumes,
// surfaces, shadows), how a volume is rendered, and the way to the opacity
// curve, the materials and the iso-surfaces.
#pragma once

// Runs the dialog; 0.
int rtRayTraceOptionsDialog();
// Greys what cannot apply: without 3D grid cells no volume is traced.
void rtiUpdateOptionsControls();
// Draws the opacity curve into the options dialog's preview canvas.
void rtiDrawOpacityCurvePreview();
