// The dialogs that assign FEMWATER conditions to the selection.
#pragma once

// Node BC dialog for the selected boundary nodes, else the face dialog; a
// warning when neither is selected.
void fwAssignBoundaryCondition();
// Node BC dialog (53) for the selected boundary nodes.
void fwiAssignNodeBC();
// Face BC dialog (58) for the selected boundary faces.
void fwiAssignFaceBC();
// Point Source/Sink BC dialog (69) for the selected wells or new wells on
// the selected mesh nodes. 1 after the nothing-selected warning or an
// out-of-memory report; 0 when the caller redraws.
int fwAssignPointSourceBC();
