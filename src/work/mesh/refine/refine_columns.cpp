// Refinement of a layered 3D mesh in plan only: whole vertical columns of
// hexahedra and wedges are cut by vertical planes, the layers stay. The
// check finds the columns from the selection and prepares the transition
// pass for the columns beside them (the nodes of their shared faces marked,
// the elements around those faces collected); the mode refines the columns,
// runs the pass, and, in a mesh of wedges only, splits the hexahedra the
// pass made back into wedges.
#include <cstdint>
#include <cstdlib>

#include "data/common/module_codes.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"

RefineColumnArray ColumnArray;
unsigned char wedgeOnlyMesh = 0;

namespace {

// The nodes of each face by stored slot; -1 past a triangle's end.
constexpr int kFaceNodes[4][6][4] = {
    {{1, 2, 3, -1}, {0, 2, 3, -1}, {0, 1, 3, -1}, {0, 1, 2, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
    {{0, 1, 2, 3}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {3, 0, 4, -1}, {-1, -1, -1, -1}},
    {{0, 1, 2, -1}, {3, 4, 5, -1}, {0, 1, 3, 4}, {1, 2, 4, 5}, {0, 2, 3, 5}, {-1, -1, -1, -1}},
    {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 5, 6}, {2, 3, 6, 7}, {0, 3, 4, 7}},
};

// The row of the element's kind, or null when it has no such face.
const int* mriiFaceRow(const Element* e, int face) {
    int kind = -1;
    switch (e->nodeCount) {
        case 4: kind = 0; break;
        case 5: kind = 1; break;
        case 6: kind = 2; break;
        case 8: kind = 3; break;
        default: return nullptr;
    }
    if (face < 0 || face > 5 || kFaceNodes[kind][face][0] < 0) return nullptr;
    return kFaceNodes[kind][face];
}

bool mriiIsColumnKind(const Element* e) { return e->nodeCount == 8 || e->nodeCount == 6; }

// A hexahedron with opposite top and bottom faces, or a wedge whose
// triangles are its top and bottom.
bool mriiIsLayered(const Element* e) {
    if (!mriiIsColumnKind(e)) return false;
    const int t = elGetTopFace(e);
    const int b = elGetBottomFace(e);
    if (e->nodeCount == 6) return (t == 0 && b == 1) || (t == 1 && b == 0);
    return elGetOppositeFace(e, t) == b;
}

bool mriiGrowColumns(Element* e) {
    RefineColumnArray& a = ColumnArray;
    if (a.count == a.capacity) {
        const std::int32_t capacity = mriiGrownCapacity(a.capacity);
        auto* grown = capacity == 0 ? nullptr
                                    : static_cast<Element**>(std::realloc(
                                          a.items, static_cast<std::size_t>(capacity) * sizeof(Element*)));
        if (!grown) {
            gnOutOfMemory("mriIsVerticalColumnRefinementPossible");
            return false;
        }
        a.items = grown;
        a.capacity = capacity;
    }
    a.items[a.count++] = e;
    return true;
}

bool mriiAccept(Element* e) {
    e->selected = 0;
    e->mark = 10;
    return mriiGrowColumns(e);
}

bool mriiNodesLayered(Element* e) {
    for (int k = 0; k < e->nodeCount; ++k)
        if (!mriAreNodeElementsLayered(e->nodes[k])) return false;
    return true;
}

// Walks from s across face f, up or down, accepting each element of the
// column; false when the column is not whole or not layered.
bool mriiWalkColumn(Element* s, int f, bool up) {
    Element* cur = s;
    for (;;) {
        Element* n = elGetFaceNeighbor(cur, f);
        if (!n) return true;
        if (!n->selected || n->mark || !mriiIsLayered(n)) return false;
        // g: the face of n back toward cur.
        const int g = up ? elGetBottomFace(n) : elGetTopFace(n);
        f = elGetOppositeFace(n, g);
        if (f < 0) return false;
        if (n->nodeCount == 6 && g != 0 && g != 1) return false;
        if (elGetFaceNeighbor(n, g) != cur) return false;
        if (!mriiNodesLayered(n) || !mriiAccept(n)) return false;
        cur = n;
    }
}

// The lateral faces of a column element by its top face.
int mriiLateralFaces(const Element* e, int t, int* faces) {
    static constexpr int kWedge[3] = {2, 3, 4};
    static constexpr int kHex[3][4] = {{2, 3, 4, 5}, {0, 1, 3, 5}, {0, 1, 2, 4}};
    if (e->nodeCount == 6) {
        for (int i = 0; i < 3; ++i) faces[i] = kWedge[i];
        return 3;
    }
    const int row = (t == 0 || t == 1) ? 0 : (t == 2 || t == 4) ? 1 : 2;
    for (int i = 0; i < 4; ++i) faces[i] = kHex[row][i];
    return 4;
}

// One face of a neighbouring column's element beside the chosen column:
// layered, collected and its nodes marked. 1 when it fails.
int mriiTakeNeighbourFace(Element* e, int d) {
    if (!mriIsFaceLayered(d, e)) return 1;
    if (mriPutElemsAdjToFaceInTransArray(d, e)) return 1;
    mriMarkFaceNodes(d, e);
    return 0;
}

// Walks the neighbouring column from n through its elements above (up)
// or below, continuing face d of n layer by layer.
int mriiWalkNeighbour(Element* n, int d, bool up) {
    Element* prev = n;
    Element* cur = elGetFaceNeighbor(n, up ? elGetTopFace(n) : elGetBottomFace(n));
    while (cur) {
        if (!mriiIsColumnKind(cur)) return 1;
        const int bottom = elGetBottomFace(cur);
        const int top = elGetTopFace(cur);
        if (cur->nodeCount == 6 && bottom != 0 && bottom != 1) return 1;
        if (elGetFaceNeighbor(cur, up ? bottom : top) != prev) return 1;
        d = elGetContinuingFace(cur, prev, d);
        if (d < 0 || !mriIsFaceLayered(d, cur)) return 1;
        Element* x = elGetFaceNeighbor(cur, d);
        if (x && !x->selected && x->mark != 10) return 1;
        if (mriPutElemsAdjToFaceInTransArray(d, cur)) return 1;
        mriMarkFaceNodes(d, cur);
        prev = cur;
        cur = elGetFaceNeighbor(cur, up ? top : bottom);
    }
    return 0;
}

void mriiEndBarIfShown() {
    if (showRefineProgress) gnProgress(1.0, kRefineProgressText, 2);
    showRefineProgress = 0;
}

void mriiRelink3DMesh() {
    noClearNodeElementLinks(&me3DMesh.nodes);
    for (Element* e = me3DMesh.elements.first; e; e = e->next) noLinkElementToNodes(e);
}

// The split rows: the family of top faces, the two diagonals (either of
// the two horizontal faces), the new wedge and what the hexahedron becomes.
struct SplitRow {
    int family[2];
    int diagonals[2][2];
    int wedge[6];
    int stays[6];
};
constexpr SplitRow kSplitRows[6] = {
    {{0, 1}, {{0, 2}, {4, 6}}, {2, 3, 0, 6, 7, 4}, {0, 1, 2, 4, 5, 6}},
    {{0, 1}, {{1, 3}, {5, 7}}, {1, 2, 3, 5, 6, 7}, {0, 1, 3, 4, 5, 7}},
    {{2, 4}, {{0, 5}, {3, 6}}, {3, 6, 7, 0, 5, 4}, {3, 2, 6, 0, 1, 5}},
    {{2, 4}, {{1, 4}, {2, 7}}, {3, 2, 7, 0, 1, 4}, {2, 6, 7, 1, 5, 4}},
    {{3, 5}, {{1, 6}, {0, 7}}, {0, 3, 7, 1, 2, 6}, {0, 7, 4, 1, 6, 5}},
    {{3, 5}, {{2, 5}, {3, 4}}, {0, 3, 4, 1, 2, 5}, {3, 7, 4, 2, 6, 5}},
};

}  // namespace

void mriFreeColumnArray() {
    std::free(ColumnArray.items);
    ColumnArray = RefineColumnArray{};
}

int mriAreNodeElementsLayered(MeshNode* node) {
    for (ElementLink* link = node->elementLinks; link; link = link->next) {
        Element* e = link->element;
        if (e->selected || e->refinementMark) continue;
        e->refinementMark = 1;
        if (!mriiIsLayered(e)) return 0;
    }
    return 1;
}

int mriIsFaceLayered(int face, Element* element) {
    const int* row = mriiFaceRow(element, face);
    if (!row) return 0;
    // Every node must pass: a face beside a chosen column counts as layered
    // only when all the elements around it are layered.
    for (int k = 0; k < 4 && row[k] >= 0; ++k)
        if (!mriAreNodeElementsLayered(element->nodes[row[k]])) return 0;
    return 1;
}

int mriPutElemsAdjToFaceInTransArray(int face, Element* element) {
    const int* row = mriiFaceRow(element, face);
    if (!row) return 1;
    for (int k = 0; k < 4 && row[k] >= 0; ++k)
        if (mriPutElemsAdjToNodeInTransArray(element->nodes[row[k]])) return 1;
    return 0;
}

void mriMarkFaceNodes(int face, Element* element) {
    const int* row = mriiFaceRow(element, face);
    if (!row) return;
    for (int k = 0; k < 4 && row[k] >= 0; ++k) element->nodes[row[k]]->mark = 1;
}

int mriCheckNeighbourColumn(Element* element, int face) {
    Element* n = elGetFaceNeighbor(element, face);
    if (!n || n->selected || n->mark == 10) return 0;
    if (!mriiIsColumnKind(n)) return 1;
    const int d = elGetFaceTowardElement(n, element);
    if (d < 0 || mriiTakeNeighbourFace(n, d)) return 1;
    if (mriiWalkNeighbour(n, d, true)) return 1;
    return mriiWalkNeighbour(n, d, false);
}

unsigned char mriIsVerticalColumnRefinementPossible(std::int32_t* count, Element*** columns) {
    *count = 0;
    *columns = nullptr;
    Element* s = me3DMesh.elements.first;
    while (s && !s->selected) s = s->next;
    if (!s) return 0;
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->refinementMark = 0;
    mriFreeColumnArray();
    ColumnArray.items = static_cast<Element**>(std::malloc(20 * sizeof(Element*)));
    if (!ColumnArray.items) {
        gnOutOfMemory("mriIsVerticalColumnRefinementPossible");
        return 0;
    }
    ColumnArray.capacity = 20;
    bool ok = true;
    // Every element before s is unselected and stays so: the scan for the
    // next column resumes at s.
    while (s && ok) {
        const int t = elGetTopFace(s);
        const bool shape = s->nodeCount == 8 ? mriiIsLayered(s)
                                             : s->nodeCount == 6 && (t == 0 || t == 1) && mriiIsLayered(s);
        ok = shape && mriiNodesLayered(s) && mriiAccept(s) && mriiWalkColumn(s, t, true);
        const int down = ok ? elGetOppositeFace(s, t) : -1;
        ok = ok && down >= 0 && mriiWalkColumn(s, down, false);
        int faces[4];
        const int n = ok ? mriiLateralFaces(s, t, faces) : 0;
        for (int i = 0; i < n && ok; ++i) ok = mriCheckNeighbourColumn(s, faces[i]) == 0;
        while (s && !s->selected) s = s->next;
    }
    if (!ok) {
        mriFreeColumnArray();
        return 0;
    }
    *count = ColumnArray.count;
    *columns = ColumnArray.items;
    return 1;
}

unsigned char mriSplitHexIntoWedges(Element* h, int t, MeshNode* a, MeshNode* b) {
    if (h->nodeCount != 8) return 1;
    MeshNode* p[8];
    for (int k = 0; k < 8; ++k) p[k] = h->nodes[k];
    // The row first: a diagonal no row holds leaves everything as it was.
    const SplitRow* row = nullptr;
    for (const SplitRow& r : kSplitRows) {
        if (r.family[0] != t && r.family[1] != t) continue;
        for (const auto& dg : r.diagonals)
            if ((p[dg[0]] == a && p[dg[1]] == b) || (p[dg[0]] == b && p[dg[1]] == a)) row = &r;
    }
    if (!row) return 1;
    Element* w = nullptr;
    elNewElement(&me3DMesh.elements, &w, h->material, 6);
    if (!w) {
        mriiEndBarIfShown();
        return 1;
    }
    w->materialFlag = h->materialFlag;
    w->visible = h->visible;
    for (int k = 0; k < 6; ++k) w->nodes[k] = p[row->wedge[k]];
    noUnlinkElementFromNodes(h);
    elResizeElement(h, 6);
    for (int k = 0; k < 6; ++k) h->nodes[k] = p[row->stays[k]];
    noLinkElementToNodes(h);
    noLinkElementToNodes(w);
    elComputeCentroid(h);
    elComputeCentroid(w);
    return 0;
}

void mriSplitColumnHexesIntoWedges() {
    Element* e = me3DMesh.elements.first;
    while (e) {
        if (e->nodeCount != 8) {
            e = e->next;
            continue;
        }
        Element* top = e;
        for (Element* up = elGetFaceNeighbor(top, elGetTopFace(top)); up; up = elGetFaceNeighbor(up, elGetTopFace(up)))
            top = up;
        const int t = elGetTopFace(top);
        MeshNode* k[4] = {nullptr, nullptr, nullptr, nullptr};
        elGetFaceNodes(top, t, &k[0], &k[1], &k[2], &k[3]);
        int choice = 0;
        if (!k[3] || mriChooseBetweenQuadDiagonals(k[0], k[1], k[2], k[3], &choice)) return;
        MeshNode* a = choice == 1 ? k[0] : k[1];
        MeshNode* b = choice == 1 ? k[2] : k[3];
        for (Element* cur = top; cur;) {
            const int f = elGetBottomFace(cur);
            Element* below = elGetFaceNeighbor(cur, f);
            MeshNode* na = nullptr;
            MeshNode* nb = nullptr;
            if (below) {
                MeshNode* m[4] = {nullptr, nullptr, nullptr, nullptr};
                elGetFaceNodes(cur, f, &m[0], &m[1], &m[2], &m[3]);
                for (MeshNode* q : m) {
                    if (!na && q && noAre3DNodesAdjacent(a, q)) na = q;
                    if (!nb && q && noAre3DNodesAdjacent(b, q)) nb = q;
                }
            }
            if (mriSplitHexIntoWedges(cur, t, a, b)) return;
            a = na;
            b = nb;
            cur = below;
        }
        // Every element before e is no hexahedron, and e is a wedge now:
        // the scan resumes at it.
    }
}

int mriRefineVerticalColumn() {
    gnBusyCursor(1);
    const std::int32_t n = ColumnArray.count;
    showRefineProgress = n > 20;
    if (showRefineProgress) gnProgress(0.0, kRefineProgressText, 0);
    // Every node is seeded whatever the scope (the check has taken the
    // selection away): the sharing is sized for the whole mesh.
    const std::int32_t scope = refineScope;
    refineScope = 0;
    const unsigned char noSharing = mriSetUpWorldNodesHashing(MODULE_3DMESH);
    refineScope = scope;
    if (noSharing) {
        showRefineProgress = 0;
        gnBusyCursor(0);
        return 1;
    }
    for (MeshNode* node = me3DMesh.nodes.first; node; node = node->next) {
        if (!mriEnterNodeIntoHashing(node)) continue;
        mriiEndBarIfShown();
        gnBusyCursor(0);
        gnOutOfMemory("mriRefineVerticalColumn");
        mriFreeWorldNodesHashing();
        return 1;
    }
    wedgeOnlyMesh = 1;
    for (const Element* e = me3DMesh.elements.first; e && wedgeOnlyMesh; e = e->next)
        if (e->nodeCount == 4 || e->nodeCount == 5 || e->nodeCount == 8) wedgeOnlyMesh = 0;

    static constexpr std::int32_t kPermutation[3][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {3, 2, 6, 7, 0, 1, 5, 4}, {0, 3, 7, 4, 1, 2, 6, 5}};
    std::int32_t done = 0;
    int result = 0;
    // Each parent goes as soon as its pieces stand: the next column's
    // pieces take its record and arrays, which spares fresh memory. Nothing
    // after reads a parent: the transition pass works from the node marks
    // and the point sharing, never through the parents' links. A template
    // that fails leaves its parent whole.
    for (; done < n; ++done) {
        Element* e = ColumnArray.items[done];
        int r = 1;
        if (e->nodeCount == 6) {
            r = mriRefineWedgeColumn(e, 1);
        } else if (e->nodeCount == 8) {
            const int t = elGetTopFace(e);
            r = mriRefineHexColumn(e, kPermutation[(t == 0 || t == 1) ? 0 : (t == 2 || t == 4) ? 1 : 2], 1);
        }
        if (r) {
            result = 1;
            break;
        }
        ColumnArray.items[done] = nullptr;
        if (showRefineProgress) gnProgress(static_cast<double>(done + 1) / n, kRefineProgressText, 1);
    }
    mriiEndBarIfShown();
    if (!result) mriRefineTransitionElements();
    showRefineProgress = 0;
    // After a failure the parents not yet refined stay whole, so that no
    // parent lies over its own pieces.
    for (std::int32_t i = 0; i < n; ++i) ColumnArray.items[i] = nullptr;
    mriiRelink3DMesh();
    if (!result && wedgeOnlyMesh) mriSplitColumnHexesIntoWedges();
    mriFreeWorldNodesHashing();
    gnBusyCursor(0);
    return result;
}
