// The selected vertices (of the active TIN, or of the active scatter set
// with the Select Scatter Point tools) and the selected triangles of the
// active TIN, in the order picked, with the flags that Select All raises so
// that Delete can drop everything at once.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "ui/select/selection/selection_lists.h"

struct TinVertex;
struct TinTriangle;
struct VertexList;

// Cells refer to TinVertex records.
extern SelectionList seSelectedVertexList;
// Cells refer to TinTriangle records of the active TIN.
extern SelectionList seSelectedTriangleList;
// Raised by Select All; lowered when a member is unselected and when the
// list is emptied.
extern BYTE allVerticesSelected;
extern BYTE allTrianglesSelected;

// Not selected: the marker is drawn and the record appended. Selected and
// toggle set: taken out, its marker flipped off, the all-selected flag
// lowered. Selected and toggle clear: nothing. False only when a cell could
// not be allocated (reported); callers looping over many stop then.
bool seInsertVertexIntoSelectedVertices(TinVertex* vertex, std::uint8_t toggle);
bool seiInsertTriangleIntoSelectedTriangles(TinTriangle* triangle, std::uint8_t toggle);

// Select All, boxes and polygons add distinct records one by one: into a
// list that was empty when they began, without searching it. fresh says
// whether it was; otherwise these insert as above without toggling.
bool seiAddVertexToSelection(TinVertex* vertex, bool fresh);
bool seiAddTriangleToSelection(TinTriangle* triangle, bool fresh);

// The vertex clear flips the markers unless keepMarkers; the triangle clear
// always does.
void seClearSelectedVertices(int keepMarkers);
void seClearSelectedTriangles();

// Every selectable vertex of the list, in list order, without toggling;
// the flag is raised unless an insert failed.
void seSelectAllVertices(VertexList* vertices);
// Every triangle of the active TIN (a beep without one); the flag raised.
void seSelectAllTriangles();

// Whether the vertex may be picked: always in the TIN module; in the
// scatter modules when it is active or the module's "Display Inactive
// Points" is on.
bool seIsVertexSelectable(const TinVertex* vertex);

bool seVerticesSelected();
bool seTrianglesSelected();
