// The state of the running refinement command, shared by its files: the
// point sharing, the elements collected for the transition pass, and the
// midside nodes of refined quadratic parents that may be left unused.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "foundation/hash.h"
#include "foundation/types.h"

struct Element;
struct MeshNode;
struct NodeList;

// The point sharing of the running command: chains of points by cell (the
// cells and the order of the foundation's point tables, whose matches it
// gives), each point being the node made for it or entered there, so that a
// point costs twelve bytes and its coordinates are read from its node.
struct RefinePointHash {
    std::int32_t size = 0;          // buckets: a prime, or 1
    std::int32_t count = 0;         // points
    std::int32_t capacity = 0;      // slots of next and nodes
    double tolerance = 0.0;
    std::int32_t* heads = nullptr;  // first point of each bucket, -1 for none
    std::int32_t* next = nullptr;   // the bucket's next point, in ascending x; -1 at its end
    MeshNode** nodes = nullptr;     // the node of each point
    double boxMin[3] = {0.0, 0.0, 0.0};
    double boxExtent[3] = {0.0, 0.0, 0.0};
    NodeList* nodeList = nullptr;   // where new nodes go
};
extern RefinePointHash WorldNodeHash;

// The elements collected for the transition pass.
struct RefineElementArray {
    Element** items = nullptr;
    std::int32_t count = 0;
    std::int32_t capacity = 0;
};

// The next capacity of a collecting array: half again, at least 20 more,
// so that collecting a million elements copies the array a few dozen times
// rather than fifty thousand; 0 when no larger 32-bit capacity exists.
inline std::int32_t mriiGrownCapacity(std::int32_t capacity) {
    const std::int64_t step = capacity / 2 > 20 ? capacity / 2 : 20;
    const std::int64_t grown = static_cast<std::int64_t>(capacity) + step;
    if (capacity >= INT32_MAX) return 0;
    return grown > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(grown);
}
extern RefineElementArray TransArray;

// Odd-slot nodes of the quadratic parents replaced so far.
extern std::vector<MeshNode*> mriParentMidsideNodes;

namespace mrt {
struct TemplateSpec;
}

// The closing order of a 3D template family: the whole-element and
// type-retaining templates delete the parent before the centroids, the
// column, tetrahedron and wedge and pyramid transition templates after.
enum class RefineClosing { deleteThenCentroids, centroidsThenDelete };
// The common corner tail of the hexahedron transitions: splits the octant of
// the parent's stored corner into six tetrahedra, written to made[0..5]; 0
// on success, 1 after the report (what it made then stays in made).
using RefineHexCornerTail = int (*)(Element* parent, std::int32_t corner, Element** made);

// A last step of a template once its pieces have their centroids, before
// the parent goes (the tetrahedron transitions' conversions); 0, or 1 after
// its own report with the bar ended.
using RefineTemplateFinish = int (*)(Element* const* made, int count);

// Replaces a 3D parent by the template's sub-elements on canonical corners
// (p null: the stored slots), in the 3D mesh, closing in the family's
// order; with a tail, the tail's corners after the own sub-elements. On
// failure everything made is gone again (also what a finish made) and the
// parent stays: 1.
int mriiApply3DTemplate(const mrt::TemplateSpec& t, Element* parent, const std::int32_t* p,
                        unsigned char deleteParent, RefineClosing closing, RefineHexCornerTail tail = nullptr,
                        RefineTemplateFinish finish = nullptr);

// The coordinates of a template's points (x, y, z each) on the parent's
// canonical corners: the mean of each point's corners, the parent's
// centroid for a point of none.
void mriiTemplatePoints(const mrt::TemplateSpec& t, const Element* parent, MeshNode* const* corner, double* xyz);

// Looks up the points as mriHashNewPoints does, appending to created the
// point index of each node it made (so that a template can give them back).
unsigned char mriiHashPoints(int count, const double* xyz, MeshNode** result, std::vector<std::int32_t>* created);
// Asks memory for the buckets of points looked up soon (their own cells'):
// only a hint, nothing changes.
void mriiAskForBuckets(const double* xyz, int count);
// Deletes the nodes made for those point indices and takes their points out
// of the sharing, newest first: a later point there gets a node anew.
void mriiForgetCreatedNodes(const std::vector<std::int32_t>& created);

// Rebuilds every link between the 3D mesh's nodes and elements: the 3D
// modes' last step, whatever ended them.
void mriiRelink3DMesh();

// A hexahedron transition template: parent, rotation, deleteParent.
using RefineHexTransition = int (*)(Element* parent, const std::int32_t* p, unsigned char deleteParent);
// The transition template of a hexahedron case under refinement method 1
// or 2; null for the cases no transition template takes (-2 and 0 refine
// whole, -1 and the values never given leave the element).
RefineHexTransition mriiHexTransitionTemplate(int caseValue, int method);
