// Edit > Attributes and the double clicks that lead to it: the attribute
// editor that fits the current tool and its selection, and the dialog that
// sets the material of borehole regions and of 3D mesh or 3D grid material
// zones.
#pragma once

#include "platform/types.h"

// The kinds of gnEditAttributesDialog.
enum GnAttributeKind : int {
    gakBoreholeRegions = 0,
    gak3DMeshZones = 1,
    gak3DGridZones = 2,
};

// Runs the editor of the current tool on its selection; true when it
// changed something. A missing or ambiguous selection is told in a warning
// and changes nothing; tools without an editor do nothing.
bool gnChangeAttributes();

// Dialog 101: the material of the selected regions (kind 0) or zones
// (kinds 1, 2), preset from the selection; *changed is 1 after OK.
void gnEditAttributesDialog(BYTE* changed, int kind);
