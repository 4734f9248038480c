// How large a mesh a refinement makes, found from its templates before it
// runs: the refined elements by their whole templates, the elements beside
// them by a transition's usual share, the new points by how many elements
// share each (an edge's midpoint about four, a face's centre two).
#include <algorithm>
#include <cstdint>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_size.h"
#include "data/mesh/element_topology.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"
#include "work/mesh/refine/refine_templates.h"

namespace {

// The pieces of an element beside refined ones, on the average.
constexpr double kTransitionPieces2D = 3.0;
constexpr double kTransitionPieces3D = 8.0;

// The new nodes a template adds to the mesh, its points shared with the
// neighbours that make them too.
double mriiNewNodes(const mrt::TemplateSpec& t) {
    double nodes = 0.0;
    for (const mrt::PointSpec& p : t.points) nodes += p.count == 2 ? 0.25 : p.count == 3 || p.count == 4 ? 0.5 : 1.0;
    return nodes;
}

struct Growth {
    double pieces = 1.0;  // elements an element becomes
    double nodes = 0.0;   // new nodes it brings
    int slots = 4;        // nodes of each piece
};

Growth mriiGrowth(const mrt::TemplateSpec& t, int slots) {
    return Growth{static_cast<double>(t.subs.size()), mriiNewNodes(t), slots};
}

// What the 3D mode makes of an element of that many nodes.
Growth mriiGrowth3D(int nodeCount) {
    if (refineMethod == 0) {
        if (nodeCount == 8) return mriiGrowth(mrt::kHexColumn, 8);
        if (nodeCount == 6) return mriiGrowth(mrt::kWedgeColumn, 6);
        return Growth{1.0, 0.0, nodeCount};
    }
    if (refineMethod == 1 && refineFineness == 0) {
        // Coarse: a few tetrahedra along the face diagonals.
        switch (nodeCount) {
            case 5: return Growth{2.0, 0.0, 4};
            case 6: return Growth{3.0, 0.0, 4};
            case 8: return Growth{6.0, 0.0, 4};
            default: return Growth{1.0, 0.0, nodeCount};
        }
    }
    const bool tets = refineMethod == 1;
    switch (nodeCount) {
        case 4: return mriiGrowth(mrt::kTetToTets, 4);
        case 5: return tets ? mriiGrowth(mrt::kPyramidToTets, 4) : mriiGrowth(mrt::kPyramidRetain, 5);
        case 6: return tets ? mriiGrowth(mrt::kWedgeToTets, 4) : mriiGrowth(mrt::kWedgeRetain, 6);
        case 8: return tets ? mriiGrowth(mrt::kHexToTets, 4) : mriiGrowth(mrt::kHexRetain, 8);
        default: return Growth{1.0, 0.0, nodeCount};
    }
}

struct Tally {
    double elements = 0.0, nodes = 0.0, madeElements = 0.0, madeNodes = 0.0, madeSlots = 0.0;
    void keep() { elements += 1.0; }
    void refine(const Growth& g, double share = 1.0) {
        const double pieces = 1.0 + (g.pieces - 1.0) * share;
        elements += pieces;
        madeElements += pieces;
        madeSlots += pieces * g.slots;
        madeNodes += g.nodes * share;
    }
    MeMeshSize result(double oldNodes) const {
        MeMeshSize r;
        r.elements = elements;
        r.nodes = oldNodes + madeNodes;
        const int slots = madeElements > 0.0 ? static_cast<int>(madeSlots / madeElements + 0.999) : 4;
        r.bytes = meEstimateMeshBytes(madeElements, slots, madeNodes);
        return r;
    }
};

// Marks the corners of the chosen elements (mark 1), for the neighbours'
// count; cleared again by the caller.
template <class Chosen>
void mriiMarkCorners(ElementList& list, Chosen chosen) {
    for (Element* e = list.first; e; e = e->next)
        if (chosen(e))
            for (int k = 0; k < e->nodeCount; ++k)
                if (e->nodes[k]) e->nodes[k]->mark = 1;
}

bool mriiTouchesMarked(const Element* e) {
    for (int k = 0; k < e->nodeCount; ++k)
        if (e->nodes[k] && e->nodes[k]->mark == 1) return true;
    return false;
}

void mriiClearMarks(NodeList& nodes) {
    for (MeshNode* n = nodes.first; n; n = n->next) n->mark = 0;
}

}  // namespace

MeMeshSize mriEstimate2DRefinement() {
    ElementList& list = me2DMesh.elements;
    Tally t;
    mriiMarkCorners(list, [](const Element* e) { return e->selected != 0; });
    for (const Element* e = list.first; e; e = e->next) {
        const bool quadratic = !elIsLinearElement(e);
        const int corners = elGetCornerCount(e);
        const Growth whole = mriiGrowth(corners == 3 ? mrt::kTriangleWhole : mrt::kQuadWhole, e->nodeCount);
        // A quadratic piece brings the midside nodes of its inner edges too.
        const Growth g{whole.pieces, whole.nodes * (quadratic ? 3.0 : 1.0), whole.slots};
        if (e->selected)
            t.refine(g);
        else if (mriiTouchesMarked(e))
            t.refine(g, (kTransitionPieces2D - 1.0) / (g.pieces - 1.0));
        else
            t.keep();
    }
    mriiClearMarks(me2DMesh.nodes);
    return t.result(me2DMesh.nodes.count);
}

MeMeshSize mriEstimate3DRefinement() {
    ElementList& list = me3DMesh.elements;
    Tally t;
    // The elements the mode refines whole and those beside them: the
    // columns the dialog chose (element mark 10) and the elements it
    // collected around them (mark 1), all, or the selected ones and those
    // that share a node with them.
    const bool columns = ColumnArray.count > 0;
    const bool all = !columns && refineScope == 0;
    const bool coarse = refineMethod == 1 && refineFineness == 0;
    if (!columns && !all) mriiMarkCorners(list, [](const Element* e) { return e->selected != 0; });
    for (const Element* e = list.first; e; e = e->next) {
        const Growth g = mriiGrowth3D(e->nodeCount);
        const bool chosen = columns ? e->mark == 10 : all || e->selected != 0;
        const bool beside = columns ? e->mark == 1 : !all && !coarse && mriiTouchesMarked(e);
        if (chosen)
            t.refine(g);
        else if (beside && g.pieces > 1.0)
            t.refine(g, std::min(1.0, (kTransitionPieces3D - 1.0) / (g.pieces - 1.0)));
        else
            t.keep();
    }
    if (!columns && !all) mriiClearMarks(me3DMesh.nodes);
    return t.result(me3DMesh.nodes.count);
}
