// Drawing the 2D and 3D meshes: the scene's layers, the single-node and
// single-element forms the editing tools use, the contours on the 3D mesh's
// boundary faces, the display options dialogs and "Element Attributes".
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

struct Element;
struct ElementList;
struct MeshNode;
struct NodeList;
struct Mesh;
struct BoundaryFace;
struct BoundaryNode;
struct FemwaterWell;
struct DisplayStyle;

// The x, y, z of the first selected node, kept between single-element
// drawings so that its label is redrawn where it was.
extern double mdRememberedLabel[3];

// ---- Layers of the scene ----------------------------------------------------------------------
void mdFillElementListByMaterial(ElementList* list, BYTE* interrupt);
void mdDrawElementListEdges(ElementList* list, BYTE* interrupt);
void mdDrawMeshBoundary(ElementList* list);
void mdDrawThinElements(ElementList* list);
void mdDraw2DMeshNodes();
void mdDraw2DElementIds(ElementList* list);
void mdDraw2DNodeIds(NodeList* list);
void mdDraw3DMeshWireframe(BYTE* interrupt);
void mdDraw3DMeshFaces(BYTE* interrupt);
void mdDraw3DMeshNodes(Mesh* mesh);
void mdDraw3DBoundaryNodes();
void mdDraw3DNodeIds(Mesh* mesh, int method);
void mdDraw3DElementIds(ElementList* list, int method);
void mdDrawFaceBCSymbols(BoundaryFace* faces);
void mdDrawNodeBCSymbols(BoundaryNode* nodes);
void mdDrawWellSymbols(FemwaterWell* wells);
// One face's, boundary node's or well's condition symbols where shown;
// erase draws them in the background colour.
void mdDrawFaceBCSymbol(const BoundaryFace* face, bool erase);
void mdDrawNodeBCSymbol(const BoundaryNode* node, bool erase);
void mdDrawWellSymbol(const FemwaterWell* well, bool erase);

// ---- Single objects ---------------------------------------------------------------------------
void mdDrawNode(MeshNode* node);
void mdDrawNodeListNodes(NodeList* list);
int mdDrawElementNodes(Element* element);
void mdDrawElementEdges(const Element* element);
void mdDrawElement(Element* element);
// The 3D element's edges in the current colour.
void mdiDraw3DElementEdges(const Element* element);
void mdDraw3DElement(Element* element);
void mdDraw3DElementAndFlush(Element* element);
void mdFillElement(const Element* element);
void mdFillElementByMaterial(const Element* element);
void mdEraseElement(const Element* element);
void mdiDrawElementBoundaryEdges(const Element* element);
void mdiDrawElementNodeIds(const Element* element, const struct DisplayStyle* style);
void mdiDrawElementNodeElevations(const Element* element, const struct DisplayStyle* style);
void mdUpdate3DMeshVisibilityFromElements(int hideFreeNodes);
void mdUpdate3DMeshVisibilityFromMaterials(int hideFreeNodes);

// A 16-bit screen coordinate from a projected one, clamped rather than
// wrapped far outside the window.
std::int16_t mdiScreenShort(double v);


// Contours on the boundary faces of the 3D mesh that face the viewer, in
// lines or colour fill by the contour options, one face triangle at a time.
void bdContour3DMeshBoundaryFaces();
// Contour strings (curves, labels) on the 3D mesh's boundary through
// temporary lists of its face triangles; the labels end on the 3D mesh's
// element list and the temporary lists are freed. interrupted is set on
// Escape or when memory ran out.
void bdDraw3DMeshContourStrings(BYTE* interrupted);


// ---- Display options dialogs ------------------------------------------------------------------

// "2D Mesh Display Options" and "3D Mesh Display Options": cancelled is set
// when left with Cancel (or Close), which restores what the dialog changed.
void md2DMeshDisplayOptionsDialog(BYTE* cancelled);
void md3DMeshDisplayOptionsDialog(BYTE* cancelled);
void mdi2DMeshDisplaySamples();
void mdi3DMeshDisplaySamples();
// The colour picker at the screen point; a new colour is stored and fills
// the control's canvas.
void mdiPickColor(int window, int control, int sx, int sy, std::int32_t* color);
// Fills the Display Options entries of the two mesh modules.
void mdConnectMeshDisplayDialogs();

// ---- Element attributes -----------------------------------------------------------------------

// The first element of the list whose selected byte is set, or null.
Element* seGetFirstSelectedMeshElement(const ElementList* list);
// "Element Attributes" for kind 0 the selected 2D mesh elements, 1 the
// selected 2D grid cells (nodes of a mesh-centred grid), 2 the selected 3D
// mesh elements, 3 the selected 3D grid cells or nodes: after OK every one
// takes the current material and the selection is emptied.
void mdElementAttributesDialog(int kind, BYTE* accepted);
// The id text the dialog shows for the kind's selection.
std::string mdiElementAttributesIdText(int kind);
