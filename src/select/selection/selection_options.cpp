/*
 * Defines the marker style and selection states that the selection code shares.
 */
#include "select/selection/selection_options.h"

DisplayStyle selectionMarkerStyle;
TinSelectionState tinSelectionState;
MeshSelectionState meshSelectionState;
