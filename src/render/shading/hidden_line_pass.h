// The hidden-line picture of the scene: every object's triangles become
// clipped screen polygons with a flag per edge, its segments screen
// segments, each with a colour, for the hidden-line removal
// (render/backends/hidden_line.h), which draws the visible pieces. It
// serves the "Hidden line" mode (every object in its own colour) and the
// lines drawn over the scan-line picture (black, white over black
// objects).
#pragma once

#include "render/shading/shade_pass.h"

struct TriList;

// One pass: the view and canvas as the shading pass maps points, whether
// the lines go over a shaded picture, and whether a store has failed (after
// which nothing more is stored; what is held is still drawn).
struct SdHiddenLinePass {
    SdShadePass view;
    bool overShaded = false;
    bool failed = false;
};

// The picture; always 0. Nothing is drawn when the census is 0.
int sdiDrawHiddenLines(bool overShaded);

// The palette colour the lines of an object take: its own colour in the
// "Hidden line" mode; over a shaded picture black (1), or white (0) for a
// black object that is not data coloured.
int sdiHiddenLineColour(const SdHiddenLinePass& pass, int objectColour, bool dataColoured);
// The same for a vector list in the object's vector colour, `vary` when
// vectors take their colour from their magnitude: then black in the
// "Hidden line" mode, and data coloured over a shaded picture.
int sdiHiddenLineVectorColour(const SdHiddenLinePass& pass, int vectorColour, bool vary);

// One triangle given in canvas pixels (as sdiScreenPoint gives them),
// normalised, clipped to the canvas and stored with its edge flags (bit e
// for edge e) in palette colour `colour` (-1 stores black).
void sdiStoreHiddenLineTriangle(SdHiddenLinePass& pass, const ShadeVertex* screen, int edgeBits, int colour);
// Every triangle of the list (kinds 0 to 3) with the real edges of its
// kind; a feature angle above 1e-6 degrees leaves out the edges between
// faces closer than the angle, silhouettes kept.
void sdiStoreHiddenLinePolygons(SdHiddenLinePass& pass, TriList* list, int colour, double featureAngle);
// Every segment (kind 4) of the list.
void sdiStoreHiddenLineSegments(SdHiddenLinePass& pass, TriList* list, int colour);
