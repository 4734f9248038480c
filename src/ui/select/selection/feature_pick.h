// Picking the feature objects of the current coverage: points, nodes and
// arc vertices by an 8-pixel window, arcs by their segments within 10
// pixels, polygons by containment (holes excluded, nested ones offered in
// a list); by click, box and selection polygon, and the chain of same-type
// arcs through connected nodes. Selection lives in each record's selected
// byte, with its XOR marker.
#pragma once

#include <cstdint>

#include "foundation/trial_vector.h"

struct FeaturePoint;
struct FeatureArc;
struct FeaturePoly;
struct InputPoint;

// Kind: 0 plain points and nodes, 1 arc vertices. The nearest shown
// candidate within 8 pixels: 1 a plain point, 2 a node, 3 a vertex, -1
// none (found 0).
int seiFindClosestFeaturePoint(int px, int py, FeaturePoint** point, std::uint8_t* found, int kind);
// Selected byte set with the marker drawn; set and toggle: cleared with the
// marker flipped off; otherwise nothing.
void seInsertFeaturePointIntoSelected(FeaturePoint* point, std::uint8_t toggle);
void seInsertFeatureArcIntoSelected(FeatureArc* arc, std::uint8_t toggle);
void seInsertFeaturePolyIntoSelected(FeaturePoly* polygon, std::uint8_t toggle);
// Every selected point, node and vertex of the current coverage unselected,
// its marker flipped off.
void seClearSelectedFeaturePoints();
void seClearSelectedFeaturePolys();

// Select All: every shown point of the kind, every shown arc.
void seSelectAllFeaturePoints(int kind);
void seSelectAllFeatureArcs();

void seClickSelectFeaturePoint(int px, int py, int kind);
void seBoxSelectFeaturePoints(int px, int py, int kind);
void sePolySelectFeaturePoints(int kind, InputPoint* points, int count);

// The first arc in list order with a segment closer than 10 pixels to the
// click: the segment's index, found set; -1 when none.
int seiFindFeatureArcAtPoint(int px, int py, FeatureArc** arc, std::uint8_t* found);
void seClickSelectFeatureArc(int px, int py);
void seSelectConnectedFeatureArcs(int px, int py);
// The chain of same-type arcs connected to the arc, toggled as a whole
// against the arcs selected before. When memory runs out on the way it is
// reported once and the selection is the one before.
void seSelectFeatureArcChain(FeatureArc* arc);
void seBoxSelectFeatureArcs(int px, int py);
void seBoxSelectConnectedFeatureArcs(int px, int py);
void sePolySelectFeatureArcs(InputPoint* points, int count);

// The shown polygons (never the universal one) whose outer boundary holds
// the click, on it included, and none of whose holes holds it, in list
// order. False when memory ran out (reported; found comes back empty).
bool seiFindFeaturePolysAtPoint(int px, int py, UtVector<FeaturePoly*>* found);
// None: beep; one: toggled; more: the list of dialog 30 to choose from.
void seClickSelectFeaturePoly(int px, int py);
// Nested polygons in the list "Polygon #id", the smallest first chosen and
// highlighted while it is chosen; OK toggles the chosen one.
void seiChooseFeaturePoly(const UtVector<FeaturePoly*>& candidates);
void seBoxSelectFeaturePolys(int px, int py);
void sePolySelectFeaturePolys(InputPoint* points, int count);
void seSelectAllFeaturePolys();
