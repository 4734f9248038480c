// Mesh refinement: the sharing of new points between neighbouring
// refined elements, and the refinement of 2D elements with the transition
// patterns that keep the mesh conforming around them.
//
// A refinement command sets up the point sharing, seeds it with the
// existing nodes, refines its elements whole (collecting the elements
// around their corners), runs the transition pass, rebuilds the links
// between nodes and elements and frees the sharing again. No template
// links a new element to its nodes: during a command the links reach only
// the elements that existed when it began, less the parents already gone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/mesh/mesh_size.h"

class ElKnownFaceNeighbors;
struct Element;
struct MeshNode;
struct NodeList;

// The options of the 3D refinement dialog, kept between commands; the 2D
// command reads the scope too (for the size of its point sharing).
extern std::int32_t refineScope;      // 0 all elements, 1 selected elements
extern std::int32_t refineMethod;     // 0 vertical columns, 1 to tetrahedra, 2 retain kinds
extern std::int32_t refineFineness;   // 0 coarse, 1 fine

// Set while the running command, mode or pass shows its progress bar.
extern unsigned char showRefineProgress;

// The bar's text of the refinement of selected elements.
inline constexpr const char* kRefineProgressText = "Mesh Refinement in Progress...";
inline constexpr const char* kTransitionProgressText = "Refining Transition Elements...";

// ---- The old mesh beside the new ------------------------------------------------------
// A refinement command keeps the elements it replaces until the new mesh
// is whole, so that a failure anywhere (memory, a case no template takes)
// puts the old mesh back as it was, record for record.

struct Mesh;
// Starts keeping the mesh's elements and nodes as they are. False, after
// the out-of-memory report, when there is no memory for their order
// (nothing has changed then).
bool mriKeepOldMesh(Mesh* mesh);
bool mriKeepingOldMesh();
// A replaced element leaves the list and its nodes' chains: kept while a
// keeping runs (true), else left to the caller to delete (false).
bool mriRetireElement(Element** element);
// Called before a conversion changes an element in place (only ever
// shrinking it): while a keeping runs, the state of an original is copied
// aside, once. False after the out-of-memory report.
bool mriKeepBeforeChange(Element* element);
// The new mesh is whole: what was kept is freed.
void mriDropOldMesh();
// The new mesh failed: every element and node made goes and the old ones
// come back in their order, with their ids and midside flags, linked.
void mriRestoreOldMesh();

// ---- The size of a refinement -----------------------------------------------------------

// The mesh after a refinement, estimated from the templates before it runs:
// its elements and nodes, and the bytes of memory the pieces and new
// nodes take (beside the old mesh, which stays until the new one is whole).
// The 2D command over the selected elements of the 2D mesh.
MeMeshSize mriEstimate2DRefinement();
// The 3D mode of refineMethod, refineFineness and refineScope over the 3D
// mesh, with the columns and marks the options dialog left.
MeMeshSize mriEstimate3DRefinement();

// ---- New-point sharing ----------------------------------------------------------------

// Creates the point sharing for the mesh of the module (MODULE_3DMESH: the
// 3D mesh, else the 2D mesh), sized by refineScope, with the box of that
// mesh's nodes. 1 after the out-of-memory report.
unsigned char mriSetUpWorldNodesHashing(int module);
// Enters an existing node: the first node entered at a place is the one
// every later point there gets. 1 when the sharing could not grow
// (nothing reported: the caller names itself).
unsigned char mriEnterNodeIntoHashing(MeshNode* node);
// Enters every node of the list in list order, as that many calls of
// mriEnterNodeIntoHashing would, clearing each one's refinement mark before
// it is entered (a 2D command starts from unmarked nodes). 1 when the
// sharing could not grow, the nodes from the failing one on untouched.
unsigned char mriSeedWorldNodesHashing(NodeList* list);
// count points, (x, y, z) each, to their nodes in result, in order: an
// existing node within the tolerance, or a new node at the head of the
// mesh's node list (so the order of the points fixes the new ids). 1 after
// the out-of-memory report; the points before the failing one keep theirs.
unsigned char mriHashNewPoints(int count, const double* xyz, MeshNode** result);
// Frees the sharing; nothing when there is none.
void mriFreeWorldNodesHashing();
// Whether a sharing is set up.
bool mriWorldNodesHashingExists();

// ---- 2D element refinement ------------------------------------------------------------

// Collects the unselected, not yet collected elements linked to the node
// for the transition pass. 1 after the out-of-memory report.
int mriPutElemsAdjToNodeInTransArray(MeshNode* node);
// Empties the collection (count and capacity 0).
void mriEmptyTransArray();
int mriTransArrayCount();
Element* mriTransArrayElement(int i);

// A command refining elements whole in a row asks memory ahead for what
// the next ones will read: next[0] is the element refined next, available
// the elements from there on. Only a hint: nothing changes.
void mriAskAheadFor2DRefinement(Element* const* next, std::size_t available);
// The whole-element templates: four triangles or four quadrilaterals
// (linear or quadratic). 0 on success; 1 after the report, the parent and
// the mesh then as before the call.
int mriRefineTriangle(Element* element, unsigned char deleteParent);
int mriRefineQuadrilateral(Element* element, unsigned char deleteParent);
// The transition templates on canonical corners, canonical corner k being
// the parent's corner p[k]: a triangle with corner 0 flagged, a
// quadrilateral with corner 0, and one with corners 0 and 1 flagged.
int mriRefineTriangleTransition(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineQuadTransitionAtCorner(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineQuadTransitionAtEdge(Element* element, const std::int32_t* p, unsigned char deleteParent);
// The 2D transition pass over the collected elements, by the marks of
// their corners: 0 when every element was visited, 1 when it stopped (a
// failing template, or a mark other than 0 and 1).
int mriRefine2DTransitionElements();

// After the links are rebuilt: deletes the midside nodes of refined
// quadratic parents that no element uses any more (the parent's curved
// edge was split), and forgets the candidates; the number deleted.
int mriDeleteUnusedParentMidsideNodes(NodeList* list);

// ---- 3D element templates -------------------------------------------------------------
// Each replaces one element of the 3D mesh (the caller chooses by node
// count) and returns 0; on failure 1, everything it made gone again and the
// parent as it was. deleteParent 0 leaves the parent beside its
// sub-elements. New points go through the point sharing of the command.

// Whole, into tetrahedra: 8, 16, 24 and 48 (the hexahedron about its stored
// centroid).
int mriRefineTetToTets(Element* element, unsigned char deleteParent);
int mriRefinePyramidToTets(Element* element, unsigned char deleteParent);
int mriRefineWedgeToTets(Element* element, unsigned char deleteParent);
int mriRefineHexToTets(Element* element, unsigned char deleteParent);
// Whole, keeping the kind: 8 hexahedra, 8 wedges, 6 pyramids and 4 tetrahedra.
int mriRefineHexRetainType(Element* element, unsigned char deleteParent);
int mriRefineWedgeRetainType(Element* element, unsigned char deleteParent);
int mriRefinePyramidRetainType(Element* element, unsigned char deleteParent);
// In plan only, on canonical corners p (canonical 0 1 2 3 and 4 5 6 7, a
// wedge's triangles, horizontal): the whole hexahedron, the one beside a
// refined vertical edge 2-6 or face 1-2-6-5; the whole wedge on its stored
// slots, the one beside a refined vertical edge 0-3.
int mriRefineHexColumn(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexColumnAtEdge(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexColumnAtFace(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeColumn(Element* element, unsigned char deleteParent);
int mriRefineWedgeColumnAtEdge(Element* element, const std::int32_t* p, unsigned char deleteParent);

// ---- Hexahedron transitions ------------------------------------------------------------

// The case of a hexahedron by its flagged corners (mark 1) under
// refineMethod, and for the cases that take one, the rotation p (canonical
// corner k is stored slot p[k]) that carries the case's canonical pattern
// onto them; other cases leave p alone, and *caseValue stays as the caller
// set it when none is given. Beside vertical columns (method 0) the element's
// top face orients it, and a pattern that cannot arise there is refused
// with the Stop message: 1, the bar ended.
int mriClassifyHexahedron(Element* element, std::int32_t* caseValue, std::int32_t* p);
// Six tetrahedra about the diagonal from the stored corner to the parent's
// stored centroid fill the corner's octant, into out[0..5]; only the
// points and the elements, nothing else (no centroid, no link). 1 when the
// corner is no slot or something could not be made (what was made then
// stays, the failing position null), the bar ended when shown.
int mriSplitHexCornerIntoTets(Element* parent, std::int32_t corner, Element** out);
// The transition templates by case on canonical corners p; the own
// sub-elements first, then the corner octants, then the centroids, then the
// parent goes (deleteParent). 0, or 1 with everything made gone again and
// the parent as it was. Case 7 also serves 9; 12 serves 17 and 16 serves 20
// into tetrahedra; 8Retain, 17, 19, 20 and 21 keep fully flagged faces as
// four quadrilaterals.
int mriRefineHexTransitionCase1(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase2(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase3(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase4(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase5(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase6(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase7(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase8(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase8Retain(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase10(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase11(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase12(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase14(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase16(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase17(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase19(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase20(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineHexTransitionCase21(Element* element, const std::int32_t* p, unsigned char deleteParent);

// ---- Wedge, pyramid and tetrahedron transitions, the transition pass ------------------

// Set by the selected-elements mode: 1 when the 3D mesh held no element of
// 5, 6 or 8 nodes as it began; the tetrahedron transitions then turn their
// wedge and pyramid into tetrahedra as well.
extern unsigned char tetOnlyMesh;

// As mriClassifyHexahedron for the other kinds. The wedge beside vertical
// columns (its triangles lower and upper) takes an edge between the
// triangles (case 1), a quadrilateral face or all (0), and refuses anything
// else with the Stop message. The pyramid always sets p[4] to 4; its apex
// alone (case 2) takes no rotation. The tetrahedron is alike under every
// method.
int mriClassifyWedge(Element* element, std::int32_t* caseValue, std::int32_t* p);
int mriClassifyPyramid(Element* element, std::int32_t* caseValue, std::int32_t* p);
int mriClassifyTetrahedron(Element* element, std::int32_t* caseValue, std::int32_t* p);

// The transition templates by case on canonical corners p: the pieces,
// their centroids, then the parent goes (deleteParent). 0, or 1 with
// everything made gone again and the parent as it was. Wedge case 11 has
// one template per method, 14 keeps kinds only; pyramid case 2 (the apex)
// works on the stored slots and ignores p. The tetrahedron ones turn their
// wedge and pyramid into tetrahedra under tetOnlyMesh.
int mriRefineWedgeTransitionCase1(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase2(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase3(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase4(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase5(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase6(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase7(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase8(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase9(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase10(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase11(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase11Retain(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineWedgeTransitionCase14(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefinePyramidTransitionCase1(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefinePyramidTransitionCase2(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefinePyramidTransitionCase3(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefinePyramidTransitionCase4(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefinePyramidTransitionCase5(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefinePyramidTransitionCase6(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefinePyramidTransitionCase7(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineTetAtCorner(Element* element, const std::int32_t* p, unsigned char deleteParent);
int mriRefineTetAtTwoCorners(Element* element, const std::int32_t* p, unsigned char deleteParent);

// Every element collected for the transition pass, in order, classified by
// its kind under refineMethod and replaced by its case's template (the
// column templates under method 0, where a pyramid or tetrahedron stops the
// pass with the Stop message). The bar above twenty elements; Escape is not
// consulted. 0 when all were visited, 1 at the first that failed.
int mriRefineTransitionElements();

// ---- Coarse conversion into tetrahedra ------------------------------------------------

// The diagonal to cut the quadrilateral a b c d along (cyclic, either
// sense): choice 1 a-c, 2 b-d. The shorter by squared length; lengths
// within a hundredth of their mean count as equal and the diagonal through
// the smallest node id wins. 1 after the Stop message when no diagonal can
// be chosen (a degenerate quadrilateral); choice then unwritten.
int mriChooseBetweenQuadDiagonals(MeshNode* a, MeshNode* b, MeshNode* c, MeshNode* d, int* choice);
// A pyramid into two tetrahedra along its base's diagonal: the record
// becomes the second, a new one at the head of the list the first.
int mriConvertPyramidsToTets(Element* pyramid);
// A hexahedron into five or six tetrahedra where its face diagonals allow,
// else twelve about its stored centroid; the hexahedron is deleted.
int mriConvertHexahedraToTets(Element* hexahedron);
// A wedge into three tetrahedra along its face diagonals, or, where they
// wind round it, eight about its stored centroid; the record is one of them.
int mriConvertWedgesToTets(Element* wedge);
// Each returns 0, or 1 after the report with the element as it was.

// ---- Refinement of every 3D element ---------------------------------------------------
// Each element of the 3D mesh in list order: into tetrahedra (fine), into
// smaller elements of its kind, or (coarse) every element that is not a
// tetrahedron into a few tetrahedra along its face diagonals. 0 on
// success (also the coarse mode's warning on a mesh of tetrahedra only);
// 1 after the report when an element failed or has another node count, the
// elements before it refined. The links are rebuilt on every exit.
int mriRefineAll3DElementsFine();
int mriRefineAll3DElementsFineAndRetainTypes();
int mriRefineAll3DElementsCoarse();
// The selected elements of the 3D mesh, in list order, into tetrahedra
// (refineMethod 1) or smaller elements of their kinds (2); their corners
// flagged and the elements around them collected, then the transition pass
// over those. The point sharing holds only the nodes around the selection.
// 0, or 1 after the report (the elements before refined); the links are
// rebuilt on every exit once anything may have changed.
int mriRefineSelected3DElementsFineAndRetainTypes();

// ---- Vertical columns --------------------------------------------------------------------

// The column elements found by the check, column by column: the element a
// column was found from, those above it upward, those below it downward.
// Grows 20 slots at a time.
struct RefineColumnArray {
    Element** items = nullptr;
    std::int32_t count = 0;
    std::int32_t capacity = 0;
};
extern RefineColumnArray ColumnArray;
void mriFreeColumnArray();
// Set by the column mode: 1 when the 3D mesh held no element of 4, 5 or 8
// nodes as it began.
extern unsigned char wedgeOnlyMesh;

// Whether every selected element lies in a whole vertical column of layered
// hexahedra and wedges whose neighbouring columns can take transitions.
// Fills ColumnArray (count and items also through the arguments); each
// accepted element loses its selection and gets transition mark 10, the
// nodes of faces shared with neighbouring columns get refinement mark 1 and
// the elements around those faces are collected for the transition pass.
// 0 (array freed, count 0) when not; what was marked stays for the caller
// to reset. The layering-check mark is Element::refinementMark.
unsigned char mriIsVerticalColumnRefinementPossible(std::int32_t* count, Element*** columns);
// 1 when every element around the node that is neither selected nor already
// examined is a layered hexahedron or wedge.
int mriAreNodeElementsLayered(MeshNode* node);
// 1 when every node of the element's face passes mriAreNodeElementsLayered.
int mriIsFaceLayered(int face, Element* element);
// 0 when the column beside the element across the lateral face can take a
// transition (or there is none), 1 when not.
int mriCheckNeighbourColumn(Element* element, int face);
// Collects the elements around the face's nodes; 1 at the first failure or
// for a face the element does not have.
int mriPutElemsAdjToFaceInTransArray(int face, Element* element);
// Refinement mark 1 on every node of the face.
void mriMarkFaceNodes(int face, Element* element);

// Refines every element of ColumnArray in plan, the columns beside them by
// the transition pass, then deletes the column elements; in a mesh of
// wedges only the hexahedra made are split into wedges. 0, or 1 after the
// report (the elements refined before a failing one replaced). The links are
// rebuilt on every exit once anything may have changed.
int mriRefineVerticalColumn();
// The column mode for a caller that builds the boundary lists next: the
// same refinement, and on success what it knows of the face neighbours of
// the pieces it made, kept for mriColumnFaceNeighbors.
int mriRefineVerticalColumnKeepingNeighbors();
// The neighbours the last such run kept (null when none: it failed, or
// memory was short), to lend to the face searches (elLendKnownFaceNeighbors)
// while nothing changes the mesh; mriFreeColumnFaceNeighbors drops them.
const ElKnownFaceNeighbors* mriColumnFaceNeighbors();
void mriFreeColumnFaceNeighbors();
// Splits every hexahedron, column by column from the top, into two wedges
// along the diagonal of the topmost top face carried down; stops at the
// first that cannot be split (those before stay split).
void mriSplitColumnHexesIntoWedges();
// Splits the hexahedron into two wedges along the diagonal a-b on face t or
// the face opposite it; both linked, with centroids. 1 when it has not 8
// nodes, no row holds that diagonal, or the new wedge cannot be made: the
// hexahedron is then unchanged.
unsigned char mriSplitHexIntoWedges(Element* hexahedron, int t, MeshNode* a, MeshNode* b);
