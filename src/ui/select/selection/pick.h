// Picking by click: the object the user meant under a press of a select
// tool, in view-plane units with a pixel window turned into view units per
// axis (20 pixels for icons, 8 for vertices). The nearest candidate by
// squared distance wins; of equal ones the first in list order. When
// several icons of a kind fall on the same pixel the user is asked, latest
// in the list first, on the inquiry dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct Tin;
struct Solid;
struct XSection;
struct ScatterSet;
struct ScatterSetList;
struct TinVertex;
struct TinTriangle;
struct TriangleList;
struct VertexList;

// The nearest selectable vertex of the list within 8 pixels of the screen
// point; found is 0 when there is none.
void gmPickNearestVertex(const VertexList* vertices, int px, int py, TinVertex** vertex, BYTE* found);

void seiFindClosestTin(int px, int py, Tin** tin, BYTE* found);
void seiFindClosestSolid(int px, int py, Solid** solid, BYTE* found);
// Only the cross sections of the current module's kind (0 solid module, 1
// 3D mesh, 2 3D grid); in other modules nothing is found.
void seiFindClosestXSection(int px, int py, XSection** section, BYTE* found);
void seiFindClosestScatteredDataSet(int px, int py, const ScatterSetList* list, ScatterSet** set, BYTE* found);
// False when a triangle holds the view-plane point (given through
// triangle), true when none does.
bool seiFindTriangle(const TriangleList* triangles, double vx, double vy, TinTriangle** triangle);
// The vertex list the vertex tools work on in the current module (the
// active TIN's, the active 2D or 3D scatter set's); it must exist, be shown
// and hold a vertex, else the beep and null.
VertexList* seiGetPickVertexList();

// A click of the select tools: the pick toggled in its selection, or the
// beep when nothing was picked.
void seClickSelectVertex(int px, int py);
void seClickSelectTriangle(int px, int py);
// A double click makes the picked TIN active, or opens the attributes of
// the active TIN when that is the one picked.
void seClickSelectTin(int px, int py, int doubleClick);
void seClickSelectSolid(int px, int py);
void seClickSelectXSection(int px, int py);
// A double click makes the set the active set of its module.
void seClickSelectScatterSet(int px, int py, int doubleClick);

// One object of a kind for the icon pickers: its icon point and the name
// the coincident question gives.
struct SeIconObject {
    void* object;
    double point[3];
    std::string name;
};
// The candidate nearest to the click within `pixels` along each axis (the
// first of equals); then, when the kind holds two objects or more, every
// object of `all` on the pick's pixel is offered, the last in the list
// first ("question" + name + "?"): Yes takes it, No to all picks nothing.
void* seiPickIcon(int px, int py, const std::vector<SeIconObject>& candidates, const std::vector<SeIconObject>& all,
                  int count, const char* question, bool exact, const char* caller, double pixels);
