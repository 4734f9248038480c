// Dragging objects with the selection tools: a TIN vertex or scatter point,
// a 2D or 3D mesh node, a grid node (its grid lines follow), borehole
// contacts, regions and whole boreholes, feature points of the current
// coverage, and the map's drawing objects. Each drag polls the mouse from the press until the left button
// comes up; the object follows the cursor in the plane of the view, every
// position is tested before it is taken, and the edit strip shows where the
// object is.
#pragma once

struct TinVertex;
struct VertexList;
struct MeshNode;
struct GridNode;
struct NodeNeighbor;
struct SelectionList;
struct FeaturePoint;
struct MapLine;
struct MapLineVertex;
struct MapShape;
struct Borehole;
struct BoreholeContact;

// ---- The cursor's position ---------------------------------------------------------------

// Where a dragged point goes for a cursor pixel. In a view straight down
// the pixel (snapped while "Snap To Grid" is on) gives x and y and the
// point keeps its z. In any other view: with control the point moves
// parallel to the screen at its own view depth; without it the point keeps
// x and y and takes the z that puts it under the cursor (ok false when the
// view cannot give one: the caller keeps the previous position). parallel
// asks for the screen-parallel motion whatever control says (control still
// decides the snapping). px, py is the pixel, moved onto the snapped point
// when snapping applied.
struct DragPosition {
    double x, y, z;
    int px, py;
};
bool ewiPositionFromCursor(int* px, int* py, const double current[3], int control, bool parallel, DragPosition* out);
// The cursor of a drag: the last pixel read (start: the dragged point's).
struct DragCursor {
    int x, y;
    bool started = false;
};
// Reads the cursor while the left button is held: true, with moved set
// when the pixel differs from the last one (then updated); false once the
// button is up. The first read is taken whatever the button says.
bool ewiNextDragPixel(DragCursor* cursor, bool* moved);
// The next cursor pixel that moved and gives a position for a point now at
// current (see ewiPositionFromCursor); false once the button is up.
bool ewiNextDragPosition(DragCursor* cursor, const double current[3], int control, bool parallel, DragPosition* out);
// Widens the edit strip's z limits to take in z.
void ewiWidenDragZLimits(double z);
// The edit strip's current x, y and z, with its fields and z limits
// refreshed.
void ewiSetDragCoordinates(double x, double y, double z);

// ---- Vertices and mesh nodes --------------------------------------------------------------

// A TIN vertex (TIN module) or scatter point (2D and 3D scatter modules) of
// the current vertex list, from the press until the release.
void ewDragVertex(TinVertex* vertex, int control);
// One step of that drag to a cursor pixel: a free vertex is only shown
// there (shown: its drawn place); a vertex in the triangulation moves when
// no incident triangle would turn over, its triangles drawn again. False
// when the step was refused.
bool ewiDragVertexStep(VertexList* vertices, TinVertex* vertex, bool free, int px, int py, int control,
                       double shown[3]);
// A node of the 2D (module 6) or 3D (module 9) mesh; selection is that
// mesh's node selection list.
void ewDragNode(SelectionList* selection, MeshNode* node, int control);
// A line from (x, y, z) to every neighbour node in the current colour, and
// in the 2D mesh a point marker at each neighbour.
void ewiDrawNodeNeighbourLines(const NodeNeighbor* neighbours, double x, double y, double z);
// Every element of the node drawn in its display (the 3D mesh's in the 3D
// mesh module, else the 2D mesh's); drawing colour 1 after.
void ewiRedrawNodeElements(const MeshNode* node);

// ---- Grid nodes ---------------------------------------------------------------------------

// A node of the 2D (module 7) or 3D (module 10) grid with the grid lines
// through it; axis and coordinate name the 3D grid's picked face.
void ewDragGridNode(SelectionList* selection, GridNode* node, int control, int axis, double coordinate);

// ---- Boreholes ----------------------------------------------------------------------------

// The first selected contact, between its neighbours' depths and within
// the edit strip's z limits.
void ewDragInterface(int control);
// The first selected region with its two contacts; x, y is the press.
void ewDragBhRegion(int x, int y, int control);
// Every selected borehole with its contacts and samples; x, y is the press.
void ewDragBoreholes(int x, int y, int control);
// The contact at a new place, the hole's top or bottom point following an
// end contact.
void ewiPlaceContact(BoreholeContact* contact, double x, double y, double z);
// A whole hole moved by an offset, its contacts, end points and samples
// with it: erased where it was, drawn where it goes.
void ewiShiftBorehole(Borehole* borehole, double dx, double dy, double dz);

// ---- Feature points -------------------------------------------------------------------------

// A point, node or arc vertex of the current coverage with the arc pieces
// meeting it; left selected alone.
void ewDragFeaturePoint(FeaturePoint* point, int control);

// ---- Drawing objects of the map -------------------------------------------------------------

// Select Drawing Objects pressed at x, y and dragged: a rectangle's or
// oval's handle within 8 pixels resizes it, else a line vertex within 8
// pixels reshapes its line, else a line, text or shape under the press
// joins the selection and every selected drawing object moves. goOn comes
// back true when nothing there could be dragged (the press goes on as a
// selection).
void ewDragDrawingObjects(int x, int y, int control, bool* goOn);
// The vertex follows the cursor on the plane facing the viewer through it;
// it is left the only selected drawing object.
void ewiDragMapLineVertex(MapLineVertex* vertex, MapLine* line);
// The one or two segments meeting the vertex with the arrow heads that
// depend on it: in the line's attributes, erased in the background colour,
// or in XOR with the rubber-band style.
void ewiDrawMapLineVertexSegments(const MapLineVertex* vertex, const MapLine* line, bool erase, bool xorMode);
// The selected objects of a kind moved by (dx, dy, dz), their XOR figure
// taken from the old place (unless this is the first step) and drawn at the
// new one.
void ewiMoveSelectedMapLines(double dx, double dy, double dz, bool firstStep);
void ewiMoveSelectedMapShapes(double dx, double dy, double dz, bool firstStep);
void ewiMoveSelectedMapTexts(double dx, double dy, double dz, bool firstStep);
// The shape, made the only selected drawing object, resized by a corner
// handle (control keeps it square) or a side handle, in the view it was
// made in; in another view the user may switch to that one instead (the
// press ends there). True when the shape was resized.
bool ewiResizeMapShape(MapShape* shape, const double handle[3], int control, bool cornerHandle);

// ---- Feature points (also the edit strip's typed moves) ----------------------------------

// Draws the arcs meeting a feature point in their styles, then the point.
void ewRedrawFeaturePointArcs(FeaturePoint* point, bool whole);
// Erases the point and its arcs, moves it, and draws them again.
void ewMoveFeaturePoint(FeaturePoint* point, double x, double y, double z);
// The midpoints of the point's arcs and the centroids of the polygons
// beside them, after the point moved.
void ewUpdateFeaturePointShapes(FeaturePoint* point);
