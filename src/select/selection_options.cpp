/*
 * Gives the shared marker style and the TIN and mesh selection states their single definition.
 */
#include "select/selection_options.h"

DisplayStyle selectionMarkerStyle;
TinSelectionState tinSelectionState;
MeshSelectionState meshSelectionState;
