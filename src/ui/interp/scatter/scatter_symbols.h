// Scatter points in the rendered pictures: each point the picture shows is
// a small four-faced pyramid centred on it, of the set's symbol size in
// pixels at any zoom and not stretched by the view's z magnification.
#pragma once

#include <vector>

struct ScatterSet;
struct TriList;

struct ScSymbol {
    TriList* list;  // 4 vertices, 4 triangles, one normal, the point's value at each vertex
    bool active;    // the point is active (an inactive one is drawn only while they are shown)
};

// The symbols of the set's points that the picture shows (active points,
// and inactive ones while "Display Inactive Points" of the set's kind is
// on), in the order of its vertex list. False after the out-of-memory
// report naming "scCreateElementMtriList", with none left made.
bool scCreateElementMtriList(const ScatterSet* set, bool is2D, std::vector<ScSymbol>* symbols);
// Frees every symbol's list and empties the array.
void scFreeElementMtriList(std::vector<ScSymbol>* symbols);

// Fills the scatter sets' groups of the rendered pictures.
void scConnectShading();
