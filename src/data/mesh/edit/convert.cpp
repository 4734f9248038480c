// Convert Elements: linear 2D elements to quadratic ones and back.
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/common/selection_hooks.h"
#include "foundation/messages.h"
#include "foundation/questions.h"
#include "foundation/progress.h"

namespace {

// Moves the corners of a linear element to the even slots of its
// quadratic form; false when the element cannot grow.
bool meiSpreadCorners(Element* e) {
    const int n = e->nodeCount;
    // The resize comes before any corner moves, so a failed one returns with the corners still in
    // their linear slots.
    if (elResizeElement(e, 2 * n)) return false;
    // Works from the last corner down so that none is overwritten before it has moved. In a
    // triangle slot 2 goes to 4, then slot 1 to 2, and slot 0 stays. Going up, clearing slot 1 at
    // i = 0 would lose the second corner.
    for (int i = n - 1; i >= 0; --i) {
        e->nodes[2 * i] = e->nodes[i];
        e->nodes[2 * i + 1] = nullptr;
    }
    return true;
}

// Back to the linear form, keeping the corners.
void meiGatherCorners(Element* e) {
    const int n = e->nodeCount / 2;
    // Going up is right here, as 2 * i is never below i: slots 0, 2, 4 become 0, 1, 2. The shrink
    // must wait until the last corner has been read.
    for (int i = 0; i < n; ++i) e->nodes[i] = e->nodes[2 * i];
    elResizeElement(e, n);
}

void meiToQuadratic(NodeList* nodes, ElementList* elements) {
    // All linear elements let go of their nodes before the first one grows, because
    // elCreateMidsideNodes gives up on an edge with a linear neighbour.
    for (Element* e = elements->first; e; e = e->next)
        if (elIsLinearElement(e)) noUnlinkElementFromNodes(e);
    bool failed = false;
    for (Element* e = elements->first; e; e = e->next) {
        if (!elIsLinearElement(e)) continue;
        if (!failed) {
            int noMidside = 0;
            if (meiSpreadCorners(e)) {
                elCreateMidsideNodes(nodes, e, &noMidside);
                if (noMidside) meiGatherCorners(e);
            } else {
                noMidside = 1;
            }
            // Out of memory: the rest stay linear, every element linked.
            failed = noMidside != 0;
        }
        // Converted, reverted and skipped elements all pass here, so each unlink of the first pass
        // is matched by one link.
        noLinkElementToNodes(e);
    }
}

void meiToLinear(NodeList* nodes, ElementList* elements) {
    // Elements let go of their midside nodes before those are deleted.
    for (Element* e = elements->first; e; e = e->next) {
        if (elIsLinearElement(e) || (e->nodeCount != 6 && e->nodeCount != 8)) continue;
        // Must precede the gathering, while the element still names its midside nodes.
        noUnlinkElementFromNodes(e);
        meiGatherCorners(e);
        noLinkElementToNodes(e);
    }
    noDeleteMidsideNodes(nodes);
}

}  // namespace

void meConvertElements() {
    NodeList& nodes = me2DMesh.nodes;
    ElementList& elements = me2DMesh.elements;
    if (!elements.first) {
        gnMessage(mkWarning, "No elements to convert.");
        return;
    }
    bool linear = false, quadratic = false;
    for (const Element* e = elements.first; e; e = e->next) {
        if (elIsLinearElement(e))
            linear = true;
        else if (e->nodeCount == 6 || e->nodeCount == 8)
            quadratic = true;
    }
    // A mesh of one form switches to the other without a question; only a mixed one asks, where
    // choice 1 means to quadratic.
    bool toQuadratic = linear && !quadratic;
    if (linear && quadratic) {
        int choice = 0;
        if (gnSelectOption("Quadratic - Linear Elements", "Quadratic -> Linear", "Linear -> Quadratic",
                           "Change all quadratic elements to linear elements, do nothing with existing linear elements.",
                           "Change all linear elements to quadratic elements, do nothing with existing quadratic elements.",
                           &choice))
            return;
        toQuadratic = choice == 1;
        meiDelete2DContourLabels();
    }
    daClearAllSelections(0);
    gnBusyCursor(1);
    noUpdateMaxNodeId(&nodes);
    if (toQuadratic)
        meiToQuadratic(&nodes, &elements);
    else
        meiToLinear(&nodes, &elements);
    noUpdateMaxNodeId(&nodes);
    elComputeAllCentroids(&elements);
    tkRequestRedraw(0);
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    meiDelete2DContourLabels();
    gnBusyCursor(0);
}
