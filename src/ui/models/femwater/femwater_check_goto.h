// The FEMWATER checker's go-to: the element, node, condition or canal reach
// a finding is about selected in the 3D mesh module.
#pragma once

struct CheckerError;

// Switches to the 3D mesh module and the finding's select tool, then
// selects its object: the element (1, 82), the node (4), the node
// condition (6, 37 to 44, 67 to 70, 74, 75, 77 to 79), the point
// source/sink (7, 53 to 65), the boundary face of the element and face in
// the ids (45 to 52, 80, 81), the reach (71 to 73, 76) and, for an
// inconsistent reach flow at a mesh node (66), every reach that starts at
// that node. 1 when something was selected; 0 for findings of no object,
// headings, no record and objects deleted since the check.
int gnGoToFemwaterError(const CheckerError* record);
