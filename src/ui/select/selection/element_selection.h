// The selected elements of the 2D mesh (module 6) and of the 3D mesh
// (otherwise): the selected byte of each element. Picks by click, box,
// polygon and a dragged line, Find Element, the Aspect Ratio setting and
// Select Thin Triangles.
#pragma once

#include <cstdint>

struct Element;
struct ElementList;
struct InputPoint;
struct SelectionCell;

// A hidden element is only flagged; a shown one gets or loses its marker.
void seInsertElementIntoSelecteds(Element* element, std::uint8_t toggle);
void seClearSelected2DMeshElements();
void seClearSelected3DMeshElements();
Element* seGetFirstSelected2DMeshElement();
Element* seGetFirstSelected3DMeshElement();
int seCountSelected2DMeshElements();
int seCountSelected3DMeshElements();
// The selected 3D element when exactly one is selected, else null.
Element* seGetSingleSelected3DMeshElement();
// A new list, one cell per selected 2D element, each put in front; free it
// with seFreeElementPointerList.
SelectionCell* seGetSelected2DMeshElements();
void seFreeElementPointerList(SelectionCell** head);
void seSelectAllMeshElements();
void seUnmark2DMeshElements();
void seUnmark3DMeshElements();

void seClickSelectMeshElement(int px, int py);
// The 2D box toggles (a second box unselects); the 3D box only adds.
void seBoxSelect2DMeshElements(int px, int py);
void seBoxSelect3DMeshElements(int px, int py);
void sePolySelect2DMeshElements(InputPoint* points, int count);
void sePolySelect3DMeshElements(InputPoint* points, int count);
void seLineSelectMeshElements(int px, int py);
// The element at a view-plane point: in the 2D mesh the first whose corner
// outline holds it (shown or not); in the 3D mesh the first shell face
// turned to the viewer that holds it.
Element* seiFind2DMeshElementAtPoint(double vx, double vy);
Element* seiFind3DMeshElementAtPoint(double vx, double vy);

void seFindElementDialog();
void seAspectRatioDialog();
// Every chain of thin triangles (aspect ratio not above the minimum)
// reached from the mesh boundary.
void seSelectThinTriangles();
