// The options dialog of the refinement of 3D mesh elements.
#pragma once

// Asks how to refine: scope, method and fineness (refineScope,
// refineMethod, refineFineness). Offers vertical columns only where the
// column check passes on the selection or on the whole mesh. true on OK,
// with ColumnArray (and for the selection, the prepared transition pass)
// set for the column method; false on Cancel (options, selection as they
// were, the check's marks cleared) or when memory ran out.
bool mriGet3DMeshRefinementOptions();
