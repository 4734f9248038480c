// Cross sections: cuts through the solids, the 3D mesh or the 3D grid, each
// a chain of layers holding one triangle list per cut piece. Sections cut
// from the mesh or the grid carry the active data sets' values at their
// vertices (the triangle list's per-vertex arrays).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/types.h"

struct TriList;
struct Material;

struct XSectionLayer {
    TriList* trilist;
    Material* material;
    XSectionLayer* next;
    TriList* contourTrilist;
    void* contourLabels;
    std::uint8_t hasContourLabels;
    TriList* arrowList;  // the piece's vector arrows; null when none
};

struct XSection {
    XSectionLayer* layers;  // null: the section is empty
    double centre[3];       // where its selection icon is drawn
    std::uint8_t visible;
    std::int32_t kind;  // 0 solids, 1 the 3D mesh, 2 the 3D grid
    std::uint8_t fromIsoSurfaces;  // made from iso-surfaces: shaded with their feature angle
    // How a section of the 3D grid or mesh was cut, in world coordinates, so
    // that it can be cut again when the grid's nodes move: the corners of
    // each cutting quad (cell-by-cell form) or each cutting plane a x + b y +
    // c z + d = 0 (plane and axis forms). Both empty for other sections.
    std::vector<std::array<Mpoint3, 4>> cutQuads;
    std::vector<std::array<double, 4>> cutPlanes;
    XSection* next;
};

extern XSection* xsectionList;  // newest first
extern std::int32_t xsectionCount;

// A layer put before the chain (the caller makes it the head); null after
// the out-of-memory report.
XSectionLayer* xsNewXLayer(XSectionLayer* chain);
// A new empty visible section of kind 0 at the head of the list.
XSection* xsNewXSection();
// Unlinks and frees the section the holder points to and clears the holder;
// nothing when it is not in the list.
void xsDeleteXSection(XSection** holder);
void xsiFreeXLayers(XSection* section);
void xsDeleteAllXSections();
// Deletes every section of the kind (0 solids, 1 the 3D mesh, 2 the 3D
// grid): the owner of their source is deleted.
void xsDeleteXSectionsOfKind(int kind);
bool xsHasMeshXSections();
bool xsHasGridXSections();
