// Refinement of a layered 3D mesh in plan only: whole vertical columns of
// hexahedra and wedges are cut by vertical planes, the layers stay. The
// check finds the columns from the selection and prepares the transition
// pass for the columns beside them (the nodes of their shared faces marked,
// the elements around those faces collected); the mode refines the columns,
// runs the pass, and, in a mesh of wedges only, splits the hexahedra the
// pass made back into wedges.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "data/common/module_codes.h"
#include "data/common/pool.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"
#include "work/mesh/refine/refine_templates.h"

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

// The canonical corners of the column templates by the hexahedron's top
// face: 0 or 1, 2 or 4, 3 or 5.
constexpr std::int32_t kPermutation[3][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {3, 2, 6, 7, 0, 1, 5, 4}, {0, 3, 7, 4, 1, 2, 6, 5}};

int mriiPermutationRow(const Element* hexahedron) {
    const int t = elGetTopFace(hexahedron);
    return (t == 0 || t == 1) ? 0 : (t == 2 || t == 4) ? 1 : 2;
}

// ---- The face neighbours of the column pieces ----------------------------------------------
//
// Each column element becomes four pieces, made one after another: piece k
// of ColumnArray item i is piece 4i + k. A piece's face is either shared
// with another piece of the same element (the template says which) or lies
// on a face of the element, where the piece across is the one of the
// element beyond that holds the same corner of that face (the middle wedge
// of a wedge column, which holds no corner, meets the middle wedge above or
// below). Across a face the elements share whole, their pieces share the
// corners and the points between them (the point sharing gives one node
// for one place). Both kinds are planned before the elements go, and lent
// to the boundary lists, which would otherwise search every node's element
// chain for them.

constexpr int kPiecesPerColumnElement = 4;
static_assert(std::size(mrt::kHexColumnSubs) == kPiecesPerColumnElement &&
              std::size(mrt::kWedgeColumnSubs) == kPiecesPerColumnElement);

int mriiKindRow(int nodeCount) { return nodeCount == 8 ? 3 : nodeCount == 6 ? 2 : -1; }
int mriiFaceCount(int kindRow) { return kindRow == 3 ? 6 : kindRow == 2 ? 5 : kindRow == 1 ? 5 : 4; }

unsigned mriiFaceMask(int kindRow, int face) {
    unsigned mask = 0;
    for (int k = 0; k < 4 && kFaceNodes[kindRow][face][k] >= 0; ++k) mask |= 1u << kFaceNodes[kindRow][face][k];
    return mask;
}

struct PieceFace {
    std::int8_t sibling;     // the piece across, or -1: the face lies on the element's face
    std::int8_t parentFace;  // that face of the element, canonical corners
    std::int8_t corner;      // the canonical corner the face holds, or -1
    std::int8_t place;       // the corner's place in that face's row, kCornerless for none
};
// The place of a face's cornerless piece in the code of the element's face
// below (only triangles have one, so the fourth place is free).
constexpr int kCornerless = 3;

struct ColumnShape {
    int faces = 0;  // per piece
    PieceFace face[kPiecesPerColumnElement][6] = {};
    std::int8_t pieceOfCorner[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::int8_t cornerless = -1;  // the piece that holds no corner
};

// Read off the template: which faces its pieces share, and where the rest lie.
ColumnShape mriiShapeOf(const mrt::TemplateSpec& t) {
    ColumnShape shape;
    const int parentRow = t.parent == mrt::Kind::Hexahedron ? 3 : 2;
    const auto pieceRow = [&](int k) { return t.subs[static_cast<std::size_t>(k)].kind == mrt::Kind::Hexahedron ? 3 : 2; };
    const auto cornersOf = [&](std::uint8_t ref) {
        if (!mrt::isPoint(ref)) return 1u << ref;
        const mrt::PointSpec& p = t.points[static_cast<std::size_t>(ref - mrt::kPoint)];
        unsigned mask = 0;
        for (int c = 0; c < p.count; ++c) mask |= 1u << p.corners[static_cast<std::size_t>(c)];
        return mask;
    };
    const auto faceRefs = [&](int k, int g) {
        std::array<int, 4> refs{-1, -1, -1, -1};
        const auto& sub = t.subs[static_cast<std::size_t>(k)];
        for (int m = 0; m < 4 && kFaceNodes[pieceRow(k)][g][m] >= 0; ++m)
            refs[static_cast<std::size_t>(m)] = sub.refs[static_cast<std::size_t>(kFaceNodes[pieceRow(k)][g][m])];
        std::sort(refs.begin(), refs.end());
        return refs;
    };
    shape.faces = mriiFaceCount(pieceRow(0));
    for (int k = 0; k < kPiecesPerColumnElement; ++k) {
        bool holdsCorner = false;
        const auto& sub = t.subs[static_cast<std::size_t>(k)];
        for (int m = 0; m < mrt::cornerCount(sub.kind); ++m) {
            const std::uint8_t ref = sub.refs[static_cast<std::size_t>(m)];
            if (mrt::isPoint(ref)) continue;
            shape.pieceOfCorner[ref] = static_cast<std::int8_t>(k);
            holdsCorner = true;
        }
        if (!holdsCorner) shape.cornerless = static_cast<std::int8_t>(k);
    }
    for (int k = 0; k < kPiecesPerColumnElement; ++k) {
        for (int g = 0; g < shape.faces; ++g) {
            PieceFace& out = shape.face[k][g];
            out = PieceFace{-1, -1, -1, kCornerless};
            const auto refs = faceRefs(k, g);
            for (int j = 0; j < kPiecesPerColumnElement && out.sibling < 0; ++j)
                for (int h = 0; h < shape.faces && j != k; ++h)
                    if (faceRefs(j, h) == refs) out.sibling = static_cast<std::int8_t>(j);
            if (out.sibling >= 0) continue;
            unsigned mask = 0;
            for (int r : refs) {
                if (r < 0) continue;
                mask |= cornersOf(static_cast<std::uint8_t>(r));
                if (!mrt::isPoint(static_cast<std::uint8_t>(r)) && out.corner < 0) out.corner = static_cast<std::int8_t>(r);
            }
            for (int f = 0; f < mriiFaceCount(parentRow) && out.parentFace < 0; ++f)
                if ((mriiFaceMask(parentRow, f) & mask) == mask) out.parentFace = static_cast<std::int8_t>(f);
            for (int m = 0; m < 4 && out.parentFace >= 0 && out.corner >= 0; ++m)
                if (kFaceNodes[parentRow][out.parentFace][m] == out.corner) out.place = static_cast<std::int8_t>(m);
        }
    }
    return shape;
}

const ColumnShape& mriiHexColumnShape() {
    static const ColumnShape shape = mriiShapeOf(mrt::kHexColumn);
    return shape;
}
const ColumnShape& mriiWedgeColumnShape() {
    static const ColumnShape shape = mriiShapeOf(mrt::kWedgeColumn);
    return shape;
}

// The hexahedron's own face of canonical face c under permutation row r.
int mriiActualHexFace(int r, int c) {
    static const auto table = [] {
        std::array<std::array<std::int8_t, 6>, 3> out{};
        for (int row = 0; row < 3; ++row)
            for (int face = 0; face < 6; ++face) {
                unsigned slots = 0;
                for (int m = 0; m < 4; ++m) slots |= 1u << kPermutation[row][kFaceNodes[3][face][m]];
                for (int a = 0; a < 6; ++a)
                    if (mriiFaceMask(3, a) == slots) out[static_cast<std::size_t>(row)][static_cast<std::size_t>(face)] = static_cast<std::int8_t>(a);
            }
        return out;
    }();
    return table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

const ColumnShape& mriiShapeOfElement(const Element* e) {
    return e->nodeCount == 8 ? mriiHexColumnShape() : mriiWedgeColumnShape();
}

// Kept by column element, so that the table stays small: for each face of
// the element, the element across (its index in ColumnArray) and which of
// its pieces lies across each corner's piece.
class MriiColumnNeighbors final : public ElKnownFaceNeighbors {
public:
    std::vector<Element*> pieces;      // piece 4i + k of ColumnArray item i
    std::vector<std::int32_t> beyond;  // six per item: the item across each face, -1 none known
    std::vector<std::uint8_t> code;    // six per item: two bits a place, the piece of the item across
    std::int32_t firstId = 0;          // the id of piece 0; the pieces' ids follow on
    bool ready = false;                // set after a refinement that succeeded

    bool across(const Element* element, int faces, Element* neighbors[6]) const override {
        const std::int64_t at = static_cast<std::int64_t>(element->id) - firstId;
        if (at < 0 || at >= static_cast<std::int64_t>(pieces.size())) return false;
        const auto piece = static_cast<std::size_t>(at);
        if (pieces[piece] != element) return false;
        const std::size_t item = piece / kPiecesPerColumnElement;
        const int k = static_cast<int>(piece % kPiecesPerColumnElement);
        const ColumnShape& shape = mriiShapeOfElement(element);
        if (faces != shape.faces) return false;
        for (int g = 0; g < faces; ++g) {
            const PieceFace& pf = shape.face[k][g];
            if (pf.sibling >= 0) {
                neighbors[g] = pieces[item * kPiecesPerColumnElement + static_cast<std::size_t>(pf.sibling)];
                continue;
            }
            if (pf.parentFace < 0) return false;
            const std::size_t slot = item * 6 + static_cast<std::size_t>(pf.parentFace);
            const std::int32_t other = beyond[slot];
            // Nothing known across (the mesh's boundary, an element outside
            // the columns): the chains answer for this piece.
            if (other < 0) return false;
            const int q = (code[slot] >> (2 * pf.place)) & 3;
            neighbors[g] = pieces[static_cast<std::size_t>(other) * kPiecesPerColumnElement + static_cast<std::size_t>(q)];
        }
        return true;
    }
    bool vouched() const override { return true; }
};

std::unique_ptr<MriiColumnNeighbors> mriiKeptNeighbors;

MeshNode* mriiCanonicalCorner(const Element* e, int row, int m) {
    return e->nodes[e->nodeCount == 8 ? kPermutation[row][m] : m];
}

// Whether q holds every node of the element's face (the face search asks
// for fewer).
bool mriiHoldsFace(const Element* q, const Element* e, int face) {
    if (!q) return false;
    const int* row = kFaceNodes[mriiKindRow(e->nodeCount)][face];
    for (int m = 0; m < 4 && row[m] >= 0; ++m)
        if (std::find(q->nodes, q->nodes + q->nodeCount, e->nodes[row[m]]) == q->nodes + q->nodeCount) return false;
    return true;
}

// The elements across the faces of a batch of column elements, each
// holding the whole face, null where none does; a face whose element is
// given already is not looked for. Every face of a hexahedron
// holds slot 0 or slot 6, of a wedge slot 0 or slot 5: two element chains
// are walked for each element, where a face-by-face search walks one per
// face. Each step along a chain waits on memory for the step before it:
// the batch's walks take their steps in turn, each asking for what its
// next step reads, so that their waits overlap.
constexpr int kWalkBatch = 16;

void mriiColumnNeighborsBatch(Element* const* items, int count, Element* (*beyond)[6]) {
    enum Stage : std::uint8_t { kRecord, kNodes, kNextPivot, kLink, kOther, kCompare, kDone };
    struct Walk {
        const Element* e;
        const ElementLink* link;
        const Element* other;
        unsigned open;
        int pivot;
        int kind;
        Stage stage;
    };
    Walk walks[kWalkBatch];
    for (int b = 0; b < count; ++b) {
        walks[b] = Walk{items[b], nullptr, nullptr, 0, -1, 0, kRecord};
        __builtin_prefetch(items[b]);
    }
    int left = count;
    while (left > 0) {
        for (int b = 0; b < count; ++b) {
            Walk& w = walks[b];
            switch (w.stage) {
                case kRecord:
                    w.kind = mriiKindRow(w.e->nodeCount);
                    __builtin_prefetch(w.e->nodes);
                    __builtin_prefetch(w.e->nodes + w.e->nodeCount - 1);
                    w.stage = kNodes;
                    break;
                case kNodes:
                    __builtin_prefetch(w.e->nodes[0]);
                    __builtin_prefetch(w.e->nodes[w.kind == 3 ? 6 : 5]);
                    w.stage = kNextPivot;
                    break;
                case kNextPivot: {
                    if (++w.pivot > 1) {
                        w.stage = kDone;
                        --left;
                        break;
                    }
                    const int slot = w.pivot == 0 ? 0 : w.kind == 3 ? 6 : 5;
                    w.open = 0;
                    for (int f = 0; f < mriiFaceCount(w.kind); ++f)
                        if ((mriiFaceMask(w.kind, f) & (1u << slot)) && !beyond[b][f]) w.open |= 1u << f;
                    w.link = w.open ? w.e->nodes[slot]->elementLinks : nullptr;
                    __builtin_prefetch(w.link);
                    w.stage = kLink;
                    break;
                }
                case kLink:
                    if (!w.link) {
                        w.stage = kNextPivot;
                        break;
                    }
                    w.other = w.link->element;
                    if (w.other == w.e) {
                        w.link = w.link->next;
                        __builtin_prefetch(w.link);
                        break;
                    }
                    __builtin_prefetch(w.other);
                    w.stage = kOther;
                    break;
                case kOther:
                    __builtin_prefetch(w.other->nodes);
                    if (w.other->nodeCount > 0) __builtin_prefetch(w.other->nodes + w.other->nodeCount - 1);
                    w.stage = kCompare;
                    break;
                case kCompare:
                    for (int f = 0; f < mriiFaceCount(w.kind); ++f)
                        if ((w.open & (1u << f)) && mriiHoldsFace(w.other, w.e, f)) {
                            beyond[b][f] = const_cast<Element*>(w.other);
                            w.open &= ~(1u << f);
                        }
                    w.link = w.open ? w.link->next : nullptr;
                    __builtin_prefetch(w.link);
                    w.stage = kLink;
                    break;
                case kDone:
                    break;
            }
        }
    }
}

int mriiActualFace(const Element* e, int row, int face) {
    return e->nodeCount == 8 ? mriiActualHexFace(row, face) : face;
}

// Which piece of q lies across each corner's piece of e's canonical face f
// (two bits a place; a triangle's middle piece meets q's at the fourth).
// False when q has no such piece for one of them.
bool mriiFaceCode(const Element* e, int row, int f, const Element* q, int qRow, unsigned* code) {
    const int kind = mriiKindRow(e->nodeCount);
    const ColumnShape& other = mriiShapeOfElement(q);
    *code = 0;
    for (int place = 0; place < 4 && kFaceNodes[kind][f][place] >= 0; ++place) {
        const MeshNode* corner = mriiCanonicalCorner(e, row, kFaceNodes[kind][f][place]);
        int piece = -1;
        for (int m = 0; m < q->nodeCount && piece < 0; ++m)
            if (mriiCanonicalCorner(q, qRow, m) == corner) piece = other.pieceOfCorner[m];
        if (piece < 0) return false;
        *code |= static_cast<unsigned>(piece) << (2 * place);
    }
    if (kFaceNodes[kind][f][3] < 0) {
        if (other.cornerless < 0) return false;
        *code |= static_cast<unsigned>(other.cornerless) << (2 * kCornerless);
    }
    return true;
}

// Before any column element goes: the permutation row of each and the
// piece across every face of every piece to be made. False (nothing
// planned) when memory is short or the ids cannot index the elements.
// A column's elements lie a layer's worth of records apart: a walk along
// ColumnArray asks, at item i, for the records, node arrays and nodes of
// the items ahead, so that their waits overlap the work on this one.
void mriiAskAhead(std::int32_t i, std::int32_t end) {
    Element* const* items = ColumnArray.items;
    if (i + 16 < end) __builtin_prefetch(items[i + 16]);
    if (i + 8 < end) __builtin_prefetch(items[i + 8]->nodes);
    if (i + 4 < end) {
        const Element* ahead = items[i + 4];
        for (int k = 0; k < ahead->nodeCount; ++k) __builtin_prefetch(ahead->nodes[k]);
    }
}

bool mriiPlanColumnNeighbors(MriiColumnNeighbors& known, std::vector<std::int8_t>& rows) {
    const std::int32_t n = ColumnArray.count;
    std::int32_t largest = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const Element* e = ColumnArray.items[i];
        if (mriiKindRow(e->nodeCount) < 0 || e->id < 0) return false;
        largest = std::max(largest, e->id);
    }
    // The ids index the column elements; ids far sparser than the elements
    // are not worth the table.
    if (static_cast<std::int64_t>(largest) > 8 * static_cast<std::int64_t>(n) + 1024) return false;
    std::vector<std::int32_t> columnOf;
    try {
        columnOf.assign(static_cast<std::size_t>(largest) + 1, -1);
        rows.assign(static_cast<std::size_t>(n), 0);
        known.pieces.assign(static_cast<std::size_t>(n) * kPiecesPerColumnElement, nullptr);
        known.beyond.assign(static_cast<std::size_t>(n) * 6, -1);
        known.code.assign(static_cast<std::size_t>(n) * 6, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The top face reads every node of the element: the records, node
    // arrays and nodes of the items ahead are asked for on the way.
    for (std::int32_t i = 0; i < n; ++i) {
        mriiAskAhead(i, n);
        Element* e = ColumnArray.items[i];
        columnOf[static_cast<std::size_t>(e->id)] = i;
        if (e->nodeCount == 8) rows[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(mriiPermutationRow(e));
    }
    const auto indexOf = [&](const Element* q) -> std::int32_t {
        if (!q || q->id < 0 || q->id > largest) return -1;
        const std::int32_t j = columnOf[static_cast<std::size_t>(q->id)];
        return j >= 0 && ColumnArray.items[j] == q ? j : -1;
    };
    // Each pair of column elements is met from the first of the two: the
    // second's face toward it is settled then, and its walk spared where
    // every face a chain would serve is settled.
    Element* batch[kWalkBatch][6];
    for (std::int32_t i = 0; i < n; ++i) {
        if (i % kWalkBatch == 0) {
            const int count = static_cast<int>(std::min<std::int32_t>(kWalkBatch, n - i));
            for (int b = 0; b < count; ++b) {
                const std::size_t item = static_cast<std::size_t>(i + b);
                const Element* e = ColumnArray.items[item];
                for (int f = 0; f < 6; ++f) batch[b][f] = nullptr;
                for (int f = 0; f < mriiFaceCount(mriiKindRow(e->nodeCount)); ++f) {
                    const std::int32_t j = known.beyond[item * 6 + static_cast<std::size_t>(f)];
                    if (j >= 0) batch[b][mriiActualFace(e, rows[item], f)] = ColumnArray.items[j];
                }
            }
            mriiColumnNeighborsBatch(ColumnArray.items + i, count, batch);
        }
        const Element* e = ColumnArray.items[i];
        const int row = rows[static_cast<std::size_t>(i)];
        const int kind = mriiKindRow(e->nodeCount);
        Element* const* across = batch[i % kWalkBatch];
        for (int f = 0; f < mriiFaceCount(kind); ++f) {
            if (known.beyond[static_cast<std::size_t>(i) * 6 + static_cast<std::size_t>(f)] >= 0) continue;
            const Element* q = across[mriiActualFace(e, row, f)];
            const std::int32_t j = indexOf(q);
            if (j < 0) continue;
            const int qRow = rows[static_cast<std::size_t>(j)];
            unsigned code = 0;
            if (!mriiFaceCode(e, row, f, q, qRow, &code)) continue;
            known.beyond[static_cast<std::size_t>(i) * 6 + static_cast<std::size_t>(f)] = j;
            known.code[static_cast<std::size_t>(i) * 6 + static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(code);
            // q's face that holds the same nodes, toward e.
            const int qKind = mriiKindRow(q->nodeCount);
            for (int g = 0; g < mriiFaceCount(qKind); ++g) {
                const std::size_t slot = static_cast<std::size_t>(j) * 6 + static_cast<std::size_t>(g);
                if (known.beyond[slot] >= 0 || !mriiHoldsFace(e, q, mriiActualFace(q, qRow, g))) continue;
                unsigned back = 0;
                if (mriiFaceCode(q, qRow, g, e, row, &back)) {
                    known.beyond[slot] = i;
                    known.code[slot] = static_cast<std::uint8_t>(back);
                }
                break;
            }
        }
    }
    return true;
}

}  // namespace

void mriiRelink3DMesh() {
    noClearNodeElementLinks(&me3DMesh.nodes);
    // Linking writes into each node of each element, scattered in memory:
    // the nodes of an element further down the list are asked for while
    // this one is linked, so that the waits overlap.
    constexpr int kAhead = 8;
    Element* ahead = me3DMesh.elements.first;
    for (int k = 0; k < kAhead && ahead; ++k) ahead = ahead->next;
    for (Element* e = me3DMesh.elements.first; e; e = e->next) {
        if (ahead) {
            for (int i = 0; i < ahead->nodeCount; ++i) __builtin_prefetch(ahead->nodes[i], 1);
            ahead = ahead->next;
        }
        noLinkElementToNodes(e);
    }
}

const ElKnownFaceNeighbors* mriColumnFaceNeighbors() { return mriiKeptNeighbors.get(); }

void mriFreeColumnFaceNeighbors() { mriiKeptNeighbors.reset(); }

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
    if (!mriKeepBeforeChange(h)) {
        elFreeElement(&me3DMesh.elements, &w);
        mriiEndBarIfShown();
        return 1;
    }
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

namespace {

constexpr std::int32_t kOrderPoolsFrom = 10000;

int mriiRefineColumns(MriiColumnNeighbors* known) {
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

    // Records freed by earlier work come back in the order they went, all
    // over memory: a large run takes them in address order instead, so that
    // the walks over its pieces and nodes afterwards read memory in turn.
    if (n >= kOrderPoolsFrom) {
        gmOrderFreeRecords(prElement);
        gmOrderFreeRecords(prMeshNode);
        gmOrderFreeSmallArrays();
    }
    std::vector<std::int8_t> rows;
    if (known && !mriiPlanColumnNeighbors(*known, rows)) known = nullptr;
    std::int32_t done = 0;
    int result = 0;
    // Each parent goes as soon as its pieces stand: the next column's
    // pieces take its record and arrays, which spares fresh memory. Where
    // the pools hold free records for three pieces of every four already
    // (so that at most the parents' worth is new), the parents go together
    // after the last column instead: the pieces then take the records in
    // address order and lie side by side, not every fourth one where a
    // parent was, and every walk over them afterwards reads memory in
    // turn. Nothing after reads a parent: the transition pass works from
    // the node marks and the point sharing, never through the parents'
    // links. A template that fails leaves its parent whole.
    int blocks = 0, freeRecords = 0, stackCapacity = 0;
    const bool parentsLater = gmiGetPoolCounts(prElement, &blocks, &freeRecords, &stackCapacity) &&
                              freeRecords / (kPiecesPerColumnElement - 1) >= n;
    const unsigned char deleteParent = parentsLater ? 0 : 1;
    for (; done < n; ++done) {
        mriiAskAhead(done, n);
        Element* e = ColumnArray.items[done];
        int r = 1;
        if (e->nodeCount == 6) {
            r = mriRefineWedgeColumn(e, deleteParent);
        } else if (e->nodeCount == 8) {
            r = mriRefineHexColumn(e, kPermutation[known ? rows[static_cast<std::size_t>(done)] : mriiPermutationRow(e)],
                                   deleteParent);
        }
        if (r) {
            result = 1;
            break;
        }
        // The pieces stand newest first at the head of the list.
        if (known) {
            Element* piece = me3DMesh.elements.first;
            for (int k = kPiecesPerColumnElement - 1; k >= 0 && piece; --k, piece = piece->next)
                known->pieces[static_cast<std::size_t>(done) * kPiecesPerColumnElement + static_cast<std::size_t>(k)] = piece;
        }
        if (!parentsLater) ColumnArray.items[done] = nullptr;
        if (showRefineProgress) gnProgress(static_cast<double>(done + 1) / n, kRefineProgressText, 1);
    }
    // The parents refined so far, also after a failure.
    if (parentsLater)
        for (std::int32_t i = 0; i < done; ++i) {
            mriiAskAhead(i, done);
            if (!mriRetireElement(&ColumnArray.items[i]))
                elDeleteElement(&me3DMesh.nodes, &me3DMesh.elements, &ColumnArray.items[i]);
        }
    mriiEndBarIfShown();
    // A pass that stops leaves hanging nodes: a failure as well.
    if (!result) result = mriRefineTransitionElements();
    showRefineProgress = 0;
    // After a failure the parents not yet refined stay whole, so that no
    // parent lies over its own pieces.
    for (std::int32_t i = 0; i < n; ++i) ColumnArray.items[i] = nullptr;
    mriiRelink3DMesh();
    if (!result && wedgeOnlyMesh) mriSplitColumnHexesIntoWedges();
    mriFreeWorldNodesHashing();
    if (known && !result && !known->pieces.empty() && known->pieces[0]) {
        known->firstId = known->pieces[0]->id;
        known->ready = true;
    }
    gnBusyCursor(0);
    return result;
}

}  // namespace

int mriRefineVerticalColumn() {
    mriiKeptNeighbors.reset();
    return mriiRefineColumns(nullptr);
}

int mriRefineVerticalColumnKeepingNeighbors() {
    mriiKeptNeighbors.reset();
    std::unique_ptr<MriiColumnNeighbors> known(new (std::nothrow) MriiColumnNeighbors);
    const int result = mriiRefineColumns(known.get());
    if (!result && known && known->ready) mriiKeptNeighbors = std::move(known);
    return result;
}
