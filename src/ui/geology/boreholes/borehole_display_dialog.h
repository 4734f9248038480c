// Dialog 34 "Borehole Display Options": the borehole display settings.
#pragma once

#include "platform/types.h"

// Runs the dialog to its end; *cancelled tells whether it was cancelled.
// The controls write their settings as they change; Cancel puts back every
// setting and the five styles as they were, except what the colour ramp
// dialog changed. Unless cancelled the scene is redrawn.
void bhDisplayOptionsDialog(BYTE* cancelled);
// The samples of the point, line, plot line and name styles and of the
// water table colour.
void bhiDrawDisplayOptionSamples();
