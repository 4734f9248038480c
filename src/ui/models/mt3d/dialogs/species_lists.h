// The list boxes of the transport dialogs that name the species and the
// reaction parameters.
#pragma once

// Fills a list box with the species names: all of them or only the mobile
// ones; in the RT3D reaction dialog mobile names get " (mobile)". Without
// species the box holds one blank line and is disabled.
void mtUpdateSpeciesNames(int dialog, int control, bool all);
// Fills a list box with the reaction parameters' names (mtParameterListNames);
// disabled when there are none.
void mtUpdateParameterNames(int dialog, int control);
