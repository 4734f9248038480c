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
// volume, 1.00066 for a regular one) is within the limit.
bool cmCheckTetraAlpha(const Element* element);
// False for a degenerate (flat or folded) element, true otherwise.
bool cmCheckElementShape(const Element* element);

// The "MESH QUALITY CHECK set up" keys of the settings file.
void cmReadMeshQualityDefaults(const char* file);
void cmWriteMeshQualityDefaults(const char* file, int);
