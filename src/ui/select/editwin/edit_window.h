// The state behind the edit strip (window 2): the values bound to its entry
// fields, their limits, the copies taken when the current item was taken
// up, and which item is current. Row 1 is written by ewShowCoordinates.
#pragma once

#include <cstdint>

struct TinVertex;
struct MeshNode;
struct GridNode;
struct FeaturePoint;
struct BoreholeContact;
struct Borehole;
struct NodeNeighbor;
struct TinVertexCell;

struct EditWindowState {
    double x = 0.0, y = 0.0, z = 0.0;      // bound to fields 18, 20, 22
    double zMin = -1.0, zMax = 1.0;        // the limits of field 22
    double savedZMin = -1.0, savedZMax = 1.0;
    double oldX = 0.0, oldY = 0.0, oldZ = 0.0;
    double value = 0.0, oldValue = 0.0;
    double zStep = 1.0;                    // buttons 50 and 51
    double shownDefaultZ = 0.0;            // the default z last shown in multi-edit
    std::uint8_t multiEdit = 0;            // several items: only z, applied to all
    TinVertex* currentVertex = nullptr;    // TINs and scatter sets
    MeshNode* currentMeshNode = nullptr;   // 2D and 3D meshes
    GridNode* currentGridNode = nullptr;   // 2D and 3D grids
    FeaturePoint* currentFeaturePoint = nullptr;
    BoreholeContact* currentContact = nullptr;
    BoreholeContact* currentSegment = nullptr;  // the contact at the top of the selected segment
    Borehole* currentBorehole = nullptr;
    TinVertexCell* vertexNeighbours = nullptr;  // only while an update runs
    NodeNeighbor* nodeNeighbours = nullptr;          // while the mesh node stays current
};

extern EditWindowState editWindow;

// The start state (zStep and shownDefaultZ keep their values), the fields
// bound, the z buttons' bitmaps, row 2 blanked and no field focused.
void ewInitEditWindow();
// Binds x, y (and z with its limits, except in the 2D scatter module, whose
// points have no z) to the entry fields with 4 digits.
void ewBindEditFields();
void ewEnableEditFields();
// Forgets every current item and frees both neighbour lists (the 3D grid
// was deleted, or a new project began).
void ewResetEditWindow();
// Puts the values and limits of the item as taken up back after a refused
// edit, and rebinds.
void ewRestoreEditFields();
// Row 1 and the value field for a point that is not the selected item; a
// coordinate whose flag is false shows "?" (written once, not at every
// move). value may be null.
void ewShowCoordinates(double x, double y, double z, const double* value, bool showX, bool showY, bool showZ);
// Row 1 for a world point as the view shows it: x and y in plan view, x and
// z in front view, y and z in side view, none in an oblique view.
void ewShowViewCoordinates(double x, double y, double z);
// True when the current module has nothing selected whose value field 24
// would show, so the cursor's value may go there.
bool ewValueFieldIsFree();
// A midside node of a quadratic element; a null node counts as one.
bool ewiIsMidsideNode(const MeshNode* node);

// Brings row 2 in line with the current module, tool and selection: takes
// up a single selected item, enters multi-edit for several, or drops the
// item. Called after every event of the main loop.
void ewUpdateEditWindow(int cursorX, int cursorY, bool track);
// One event of the strip (an entry field, Enter, Tab, the arrows, the z
// buttons 50 and 51) while an edit is pending.
void ewHandleEditWindowEvent(int code);
// Moves the selected item (all of them in multi-edit) to the typed values,
// or refuses with a message and puts the old values back.
void ewApplyEditWindowValues();
// The value an item takes from its new elevation: shown in field 24 with
// "%lf ", and, with colourRange while the contour range follows the data,
// the ramp widened to take in z.
float ewiTakeElevationValue(double elevation, double z, bool colourRange);
// Redraws the triangles around a TIN vertex (and the snap grid when shown)
// and ends the drawing sequence.
void ewiRedrawVertexTriangles(const TinVertex* vertex);
// True when the strip's window is open: its fields are written only then
// (a toolkit write would open it).
bool ewiStripOpen();
// Writes a text into a control of the strip when it is open.
void ewiSetStripText(int id, const char* text);
