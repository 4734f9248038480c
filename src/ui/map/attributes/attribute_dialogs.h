// The attribute dialogs of a coverage's selected points, arcs and polygons,
// and the Refine Point dialog of a 2D grid coverage's points.
#pragma once

#include "data/map/attributes/feature_attributes.h"
#include "platform/types.h"

// The "Refine Point" dialog on a working record gathered from one or more
// points; each differs mark (1: the points differ in that direction's
// toggle) shows as its check box's mixed state. OK: true, the record edited
// and the marks as the boxes last showed them. Cancel: false, the record
// as it came and the marks untouched.
bool feDialogRefinePoint(RefinePointAtts* refine, BYTE* xDiffers, BYTE* yDiffers);
// Attributes of the selected plain points and nodes of a 2D grid coverage:
// their refinement in the Refine Point dialog. A direction whose toggles
// differ keeps each point's own settings unless the user sets it. False
// when nothing is selected (no dialog) or after Cancel.
bool feGridRefinePointDialog();
// The boundary conditions of the current local sources/sinks coverage's
// selected points and nodes (dialog 200). Nothing opens when no selected
// point has attributes. False in every case: callers ignore it.
bool feDialogFpointAtts();
// The same for the selected arcs (dialog 201); arcs on the boundary of a
// polygon with a head, concentration or drain condition take theirs from
// the polygon and are left out. True after OK.
bool feDialogArcAtts();
// The same for the selected polygons other than the universal one (dialog
// 202). True after OK.
bool feDialogFpolyAtts();
