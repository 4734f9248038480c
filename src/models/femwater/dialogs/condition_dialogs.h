// The dialogs that assign FEMWATER conditions to the selection.
#pragma once

// Node BC dialog for the selected boundary nodes, else (not built yet) the
// face dialog; a warning when neither is selected.
void fwAssignBoundaryCondition();
// Node BC dialog (53) for the selected boundary nodes.
void fwiAssignNodeBC();
