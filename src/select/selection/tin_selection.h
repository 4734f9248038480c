// The selections inside the active TIN: its selected vertices, triangles and
// vertex strings, the Select All state of the first two, and their XOR
// markers. Cells keep the order of picking; the lists name objects owned by
// the TIN and are emptied whenever those may go away.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "select/selection/selection_lists.h"

struct TinVertex;
struct TinTriangle;
struct TinVertexCell;

// Cells refer to TinVertex records of the active TIN.
extern SelectionList seSelectedVertexList;
// Cells refer to TinTriangle records of the active TIN.
extern SelectionList seSelectedTriangleList;
// Cells refer to vertex strings: each a chain of TinVertexCell, owned by
// this list (freed when the list is emptied).
extern SelectionList seSelectedVertexStrings;
// Set by Select All, cleared by every other change of the list.
extern BYTE allVerticesSelected;
extern BYTE allTrianglesSelected;

// Not selected: appended and its marker drawn. Selected and the flag set:
// removed and its marker erased. Selected and the flag 0: left alone. False
// when a cell could not be allocated (reported).
bool seInsertVertexIntoSelectedVertices(TinVertex* vertex, std::uint8_t flag);
bool seInsertTriangleIntoSelectedTriangles(TinTriangle* triangle, std::uint8_t flag);
// Appends a string (taking ownership of its cells); false, with the cells
// freed, when the list cell could not be allocated.
bool seAddVertexString(TinVertexCell* string);

// Takes the object's cell out of the list without touching its marker;
// true when it was there.
bool seRemoveFromSelection(SelectionList* list, const void* object);

// Empty one list; with keepMarkers 0 the markers are erased first.
void seClearSelectedVertices(int keepMarkers);
void seClearSelectedTriangles(int keepMarkers);
void seClearSelectedVertexStrings(int keepMarkers);

// Select All of the active TIN (Edit menu, tools 0 and 1): every vertex or
// triangle, in list order, with its marker.
void seSelectAllVertices();
void seSelectAllTriangles();
bool seVerticesSelected();
bool seTrianglesSelected();
bool seVertexStringsSelected();

// The XOR markers: drawing one twice erases it.
void seDrawMarker(int x, int y);
void seToggleVertexMarker(const TinVertex* vertex);
void seToggleTriangleMarker(const TinTriangle* triangle);
// Flips the markers of every selected vertex, triangle and string vertex
// without emptying the lists.
void seEraseSelectionMarkers();
