// The modes that refine every element of the 3D mesh: fine into
// tetrahedra, fine keeping the element kinds, and coarse into tetrahedra.
// They share one frame: the bar above twenty elements, the point sharing
// seeded with every node, one element at a time (the next taken before the
// current one is replaced), and the links rebuilt on every exit once
// anything may have changed.
#include <string>
#include <vector>

#include "data/common/module_codes.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"

namespace {

enum class AllMode { fine, retain, coarse };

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

// The kind-keeping or into-tetrahedra template of a selected element; -1
// for a node count none takes.
int mriiRefineSelectedOne(Element* e) {
    const bool tets = refineMethod == 1;
    switch (e->nodeCount) {
        case 4: return mriRefineTetToTets(e, 1);
        case 5: return tets ? mriRefinePyramidToTets(e, 1) : mriRefinePyramidRetainType(e, 1);
        case 6: return tets ? mriRefineWedgeToTets(e, 1) : mriRefineWedgeRetainType(e, 1);
        case 8: return tets ? mriRefineHexToTets(e, 1) : mriRefineHexRetainType(e, 1);
        default: return -1;
    }
}

// The point sharing seeded with the nodes of the selected elements and of
// the elements that share a node with them, element by element in list
// order, each element's nodes in slot order. The refinement marks serve as
// the note of a selected element's node and are clear again after.
bool mriiSeedAroundSelection() {
    for (const Element* e = me3DMesh.elements.first; e; e = e->next)
        if (e->selected)
            for (int k = 0; k < e->nodeCount; ++k) e->nodes[k]->mark = 1;
    bool ok = true;
    for (const Element* e = me3DMesh.elements.first; e && ok; e = e->next) {
        bool concerned = e->selected != 0;
        for (int k = 0; k < e->nodeCount && !concerned; ++k) concerned = e->nodes[k]->mark == 1;
        for (int k = 0; k < e->nodeCount && concerned && ok; ++k) ok = !mriEnterNodeIntoHashing(e->nodes[k]);
    }
    for (MeshNode* node = me3DMesh.nodes.first; node; node = node->next) node->mark = 0;
    return ok;
}

}  // namespace

int mriRefineAll3DElementsFine() { return mriiRefineAll3DElements(AllMode::fine); }
int mriRefineAll3DElementsFineAndRetainTypes() { return mriiRefineAll3DElements(AllMode::retain); }
int mriRefineAll3DElementsCoarse() { return mriiRefineAll3DElements(AllMode::coarse); }

int mriRefineSelected3DElementsFineAndRetainTypes() {
    gnBusyCursor(1);
    // The selected elements once, in list order: each is replaced in turn
    // and leaves the list (and the selection) with its template.
    std::vector<Element*> selected;
    for (Element* e = me3DMesh.elements.first; e; e = e->next)
        if (e->selected) selected.push_back(e);
    const int n = static_cast<int>(selected.size());
    showRefineProgress = n > 20;
    if (showRefineProgress) gnProgress(0.0, kRefineProgressText, 0);
    mriEmptyTransArray();
    for (MeshNode* node = me3DMesh.nodes.first; node; node = node->next) node->mark = 0;
    // A transition mark left from elsewhere would keep an element out of
    // the pass and leave its faces hanging.
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0;
    if (mriSetUpWorldNodesHashing(MODULE_3DMESH)) {
        showRefineProgress = 0;
        gnBusyCursor(0);
        return 1;
    }
    if (!mriiSeedAroundSelection()) {
        mriFreeWorldNodesHashing();
        mriiEndBarIfShown();
        gnBusyCursor(0);
        gnOutOfMemory("mriRefineSelected3DElementsFineAndRetainTypes");
        return 1;
    }
    tetOnlyMesh = 1;
    for (const Element* e = me3DMesh.elements.first; e && tetOnlyMesh; e = e->next)
        if (e->nodeCount == 5 || e->nodeCount == 6 || e->nodeCount == 8) tetOnlyMesh = 0;

    int result = 0;
    int done = 0;
    for (Element* e : selected) {
        if (e->nodeCount != 4 && e->nodeCount != 5 && e->nodeCount != 6 && e->nodeCount != 8) {
            mriiEndBarIfShown();
            gnMessage(mkWarning, ("Ill-formed element with " + std::to_string(e->nodeCount) +
                                  " nodes detected!!!  Aborting Process!!!")
                                     .c_str());
            result = 1;
            break;
        }
        for (int k = 0; k < e->nodeCount && !result; ++k) {
            e->nodes[k]->mark = 1;
            result = mriPutElemsAdjToNodeInTransArray(e->nodes[k]);
        }
        if (result || mriiRefineSelectedOne(e) != 0) {
            result = 1;
            break;
        }
        ++done;
        if (showRefineProgress) gnProgress(static_cast<double>(done) / n, kRefineProgressText, 1);
    }
    mriiEndBarIfShown();
    // A pass that stops leaves hanging nodes: a failure as well.
    if (!result) result = mriRefineTransitionElements();
    showRefineProgress = 0;
    // Whatever ended the loop or the pass, the links are rebuilt.
    mriiRelink3DMesh();
    mriFreeWorldNodesHashing();
    gnBusyCursor(0);
    return result;
}
