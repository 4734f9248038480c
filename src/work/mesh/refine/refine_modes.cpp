// The modes that refine every element of the 3D mesh: fine into
// tetrahedra, fine keeping the element kinds, and coarse into tetrahedra.
// They share one frame: the bar above twenty elements, the point sharing
// seeded with every node, one element at a time (the next taken before the
// current one is replaced), and the links rebuilt on every exit once
// anything may have changed.
#include <string>

#include "data/common/module_codes.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"

namespace {

enum class AllMode { fine, retain, coarse };

void mriiRelink3DMesh() {
    noClearNodeElementLinks(&me3DMesh.nodes);
    for (Element* e = me3DMesh.elements.first; e; e = e->next) noLinkElementToNodes(e);
}

void mriiEndBarIfShown() {
    if (showRefineProgress) gnProgress(1.0, kRefineProgressText, 2);
    showRefineProgress = 0;
}

// The element's template under the mode; -1 for a node count no template
// takes. Tetrahedra in the coarse mode stay as they are.
int mriiRefineOne(AllMode mode, Element* e) {
    switch (e->nodeCount) {
        case 4: return mode == AllMode::coarse ? 0 : mriRefineTetToTets(e, 1);
        case 5:
            return mode == AllMode::fine     ? mriRefinePyramidToTets(e, 1)
                   : mode == AllMode::retain ? mriRefinePyramidRetainType(e, 1)
                                             : mriConvertPyramidsToTets(e);
        case 6:
            return mode == AllMode::fine     ? mriRefineWedgeToTets(e, 1)
                   : mode == AllMode::retain ? mriRefineWedgeRetainType(e, 1)
                                             : mriConvertWedgesToTets(e);
        case 8:
            return mode == AllMode::fine     ? mriRefineHexToTets(e, 1)
                   : mode == AllMode::retain ? mriRefineHexRetainType(e, 1)
                                             : mriConvertHexahedraToTets(e);
        default: return -1;
    }
}

int mriiRefineAll3DElements(AllMode mode) {
    gnBusyCursor(1);
    int n = 0;
    for (const Element* e = me3DMesh.elements.first; e; e = e->next)
        n += mode != AllMode::coarse || e->nodeCount != 4;
    if (mode == AllMode::coarse && n == 0) {
        gnBusyCursor(0);
        gnMessage(mkWarning,
                  "The current mesh contains no elements that are not tetrahedra.  The all elements to tetrahedra - "
                  "Coarse - refinement algorithm has no effect.");
        return 0;
    }
    showRefineProgress = n > 20;
    if (showRefineProgress) gnProgress(0.0, kRefineProgressText, 0);
    if (mode != AllMode::coarse) mriEmptyTransArray();
    if (mriSetUpWorldNodesHashing(MODULE_3DMESH)) {
        showRefineProgress = 0;
        gnBusyCursor(0);
        return 1;
    }
    for (MeshNode* node = me3DMesh.nodes.first; node; node = node->next) {
        if (!mriEnterNodeIntoHashing(node)) continue;
        mriFreeWorldNodesHashing();
        mriiEndBarIfShown();
        gnBusyCursor(0);
        gnOutOfMemory("mriRefineAll3DElementsFine");
        return 1;
    }

    int done = 0;
    int result = 0;
    Element* next = nullptr;
    for (Element* e = me3DMesh.elements.first; e; e = next) {
        next = e->next;
        const bool counted = mode != AllMode::coarse || e->nodeCount != 4;
        const int r = mriiRefineOne(mode, e);
        if (r < 0) {
            mriiEndBarIfShown();
            gnMessage(mkWarning, ("Ill-formed element with " + std::to_string(e->nodeCount) +
                                  " nodes detected!!!  Aborting Process!!!")
                                     .c_str());
        }
        if (r != 0) {
            result = 1;
            break;
        }
        if (!counted) continue;
        ++done;
        if (showRefineProgress) gnProgress(static_cast<double>(done) / n, kRefineProgressText, 1);
    }
    mriiEndBarIfShown();
    // The templates link nothing and the replaced elements left their
    // nodes: whatever ended the loop, the links are rebuilt.
    mriiRelink3DMesh();
    mriFreeWorldNodesHashing();
    gnBusyCursor(0);
    return result;
}

}  // namespace

int mriRefineAll3DElementsFine() { return mriiRefineAll3DElements(AllMode::fine); }
int mriRefineAll3DElementsFineAndRetainTypes() { return mriiRefineAll3DElements(AllMode::retain); }
int mriRefineAll3DElementsCoarse() { return mriiRefineAll3DElements(AllMode::coarse); }
