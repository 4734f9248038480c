// The 3D mesh quality tests: degenerate element shapes and the alpha ratio
// of tetrahedra, with their settings.
#pragma once

#include <cstdint>

struct Element;

struct MeshQualityCheckerOptions {
    std::uint8_t checkTetrahedra = 1;
    double tetrahedronAlphaLimit = 4.0;
    std::uint8_t checkPyramids = 1;
    double pyramidAlphaLimit = 4.0;
    std::uint8_t checkWedges = 1;
    double wedgeAlphaLimit = 4.0;
    std::uint8_t checkHexahedra = 1;
    double hexahedronAlphaLimit = 4.0;
    std::int32_t displayMode = 0;  // 0 display all, 1 display a maximum
    std::int32_t maximum = 0;
};

extern MeshQualityCheckerOptions meshQualityOptions;

// True when the tetrahedron's alpha ratio (mean edge length cubed over its
// volume, 1.00066 for a regular one) is within the limit; an element with
// an empty node slot is not judged (true).
bool cmCheckTetraAlpha(const Element* element);
// False for a degenerate (flat or folded) element, true otherwise (and for
// an element with an empty node slot).
bool cmCheckElementShape(const Element* element);
// The tetrahedron's alpha ratio; infinity for a flat one.
double cmTetraAlpha(const Element* element);
// Whether every corner of a tetrahedron, pyramid (its base corners), wedge
// or hexahedron lies beyond the plane tolerance on the inner side of the
// plane through its corner and two of its edge neighbours, as the kind's
// numbering (faces counter-clockwise seen from outside) says: false for an
// element turned inside out, flat, or folded over a corner, which a model
// cannot use. True for other kinds and an element with an empty slot.
bool cmElementCornersTurnInward(const Element* element);

// Whether every node slot of the element holds a node.
bool cmElementHasAllNodes(const Element* element);

// The distance within which the shape tests take a point to be on a
// plane: the diagonal of the 3D mesh's box over 1e10 (1e-9 for a mesh
// without extent), so that a verdict depends on the mesh alone. Found
// again by cmUpdatePlaneTolerance, once per check or element edit.
double cmPlaneTolerance();
void cmUpdatePlaneTolerance();

// The "MESH QUALITY CHECK set up" keys of the settings file: every key is
// read; only the tetrahedron's flag and limit are written.
void cmReadCheckerOptions(const char* file);
void cmWriteCheckerOptions(const char* file);
