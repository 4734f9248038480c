// The start string of the 3D renumbering, derived from the selected
// boundary faces: the longest straight run of the selection's border, then
// row after row of surface nodes swept over the selected faces.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/messages.h"

namespace {

constexpr double kPi = 3.141592654;
constexpr double kCornerSlack = 0.5235987756666667;  // 30 degrees
constexpr int kMaxLoop = 32;

// Row-growth marks of the mesh nodes.
constexpr std::int32_t kInString = 1;
constexpr std::int32_t kRowEnd = 2;
constexpr std::int32_t kOnSelection = 4;

int meiFaceSize(const BoundaryFace* f) { return elGetFaceNodeCount(f->element, f->face); }

MeshNode* meiFaceNode(const BoundaryFace* f, int k) {
    const int n = meiFaceSize(f);
    return elGetFaceNode(f->element, f->face, ((k % n) + n) % n);
}

int meiFaceIndexOf(const BoundaryFace* f, const MeshNode* node) {
    const int n = meiFaceSize(f);
    for (int k = 0; k < n; ++k)
        if (elGetFaceNode(f->element, f->face, k) == node) return k;
    return -1;
}

bool meiSelected(const BoundaryFace* f) { return f && f->selected; }

template <class F>
void meiForFacesAround(const MeshNode* n, F&& f) {
    if (!n->boundaryNode) return;
    for (BoundaryFaceLink* l = n->boundaryNode->faces; l; l = l->next) f(l->face);
}

int meiFacesAround(const MeshNode* n) {
    int count = 0;
    meiForFacesAround(n, [&](BoundaryFace*) { ++count; });
    return count;
}

bool meiTouchesSelection(const MeshNode* n) {
    bool touches = false;
    meiForFacesAround(n, [&](BoundaryFace* f) { touches = touches || f->selected; });
    return touches;
}

// A border edge of the selection: edge `edge` of `face` (node edge to node
// edge + 1), with no selected face across it.
struct Border {
    BoundaryFace* face;
    int edge;
};

MeshNode* meiFrom(const Border& b) { return meiFaceNode(b.face, b.edge); }
MeshNode* meiTo(const Border& b) { return meiFaceNode(b.face, b.edge + 1); }

// The border edge that follows b: round b's end node through the selected
// faces to the last one before an unselected face.
Border meiNextBorder(const Border& b) {
    MeshNode* o = meiTo(b);
    BoundaryFace* m = b.face;
    // A node has only so many faces; a non-manifold fan must not spin.
    const int limit = meiFacesAround(o) + 1;
    for (int i = 0; i < limit; ++i) {
        BoundaryFace* f = bdGetNeighborFace(m, meiFaceIndexOf(m, o));
        if (!meiSelected(f) || f == b.face) break;
        m = f;
    }
    return Border{m, meiFaceIndexOf(m, o)};
}

// Whether the border bends at o by more than 30 degrees on its way a, o, t.
bool meiIsCorner(const MeshNode* a, const MeshNode* o, const MeshNode* t) {
    const double u[3] = {a->x - o->x, a->y - o->y, a->z - o->z};
    const double v[3] = {t->x - o->x, t->y - o->y, t->z - o->z};
    const double lengths = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) *
                           std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    double c = 0.99999;  // a zero-length edge folds back: a corner
    if (lengths > 0.0) c = std::clamp((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / lengths, -0.99999, 0.99999);
    return std::fabs(std::acos(c) - kPi) > kCornerSlack;
}

// Loop bits are kept apart from the row marks and wide enough for every
// loop allowed.
using LoopBits = std::unordered_map<const MeshNode*, std::uint64_t>;

// Walks the border loop through start and keeps its longest straight run in
// best when longer than the one there.
void meiTraceLoop(Border start, std::uint64_t bit, int stepLimit, LoopBits& bits, std::vector<MeshNode*>& best) {
    // First round: find a corner to start the runs from.
    Border at = start;
    for (int s = 0; s < stepLimit; ++s) {
        MeshNode* o = meiTo(at);
        const Border next = meiNextBorder(at);
        if (next.edge < 0) break;
        MeshNode* t = meiTo(next);
        bits[o] |= bit;
        if (meiIsCorner(meiFrom(at), o, t) || (bits[t] & bit)) break;
        at = next;
    }
    for (auto& entry : bits) entry.second &= ~bit;

    auto finish = [&](const std::vector<MeshNode*>& run) {
        if (best.empty() || run.size() > best.size()) best = run;
    };
    Border next = meiNextBorder(at);
    if (next.edge < 0) return;
    std::vector<MeshNode*> run = {meiTo(at), meiTo(next)};
    bits[run[0]] |= bit;
    bits[run[1]] |= bit;
    at = next;
    for (int s = 0; s < stepLimit; ++s) {
        MeshNode* o = meiTo(at);
        next = meiNextBorder(at);
        if (next.edge < 0) break;
        MeshNode* t = meiTo(next);
        if (meiIsCorner(meiFrom(at), o, t)) {
            finish(run);
            run = {o};
        }
        if (t == run.front() || (bits[t] & bit)) {
            if (t != run.front()) run.push_back(t);
            break;
        }
        bits[t] |= bit;
        run.push_back(t);
        at = next;
    }
    finish(run);
}

// The nodes of every selected face around d, in rotation order, that join
// the string: see meiCreate3dNodeStringFromBoundaryFaces.
void meiGrowAround(MeshNode* d, std::vector<MeshNode*>& string) {
    BoundaryFace* first = nullptr;
    meiForFacesAround(d, [&](BoundaryFace* f) {
        if (!first && f->selected) first = f;
    });
    if (!first) return;
    const int limit = meiFacesAround(d) + 1;
    BoundaryFace* start = first;
    for (int i = 0; i < limit; ++i) {
        BoundaryFace* before = bdGetNeighborFaceBefore(start, d);
        if (!meiSelected(before) || before == first) break;
        start = before;
    }
    BoundaryFace* f = start;
    for (int i = 0; i < limit && meiSelected(f); ++i) {
        if (!f->visited) {
            MeshNode* p = meiFaceNode(f, meiFaceIndexOf(f, d) - 1);
            if (!(p->mark & kOnSelection) || (p->mark & kInString)) break;
            string.push_back(p);
            p->mark |= kInString;
            meiForFacesAround(p, [&](BoundaryFace* g) {
                if (!g->selected) return;
                for (int k = 0; k < meiFaceSize(g); ++k) {
                    const MeshNode* q = meiFaceNode(g, k);
                    if (q != p && (q->mark & kInString)) {
                        g->visited = 1;
                        return;
                    }
                }
            });
        }
        BoundaryFace* after = bdGetNeighborFaceAfter(f, d);
        if (after == start) break;
        f = after;
    }
    meiForFacesAround(d, [](BoundaryFace* g) {
        if (g->selected) g->visited = 1;
    });
}

void meiClearWorkMarks() {
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) f->visited = 0;
}

}  // namespace

bool meiCreate3dNodeStringFromBoundaryFaces(std::vector<MeshNode*>* string) {
    string->clear();
    meiClearWorkMarks();
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = 0;
    int faceCount = 0;
    bool any = false, all = true;
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        ++faceCount;
        any = any || f->selected;
        all = all && f->selected;
    }
    // Every border edge is walked at most once per round.
    const int stepLimit = 4 * faceCount + 8;

    LoopBits bits;
    std::vector<MeshNode*> best;
    BoundaryFace* scan = me3DMesh.boundaryFaces;
    for (int k = 0;; ++k) {
        if (k > kMaxLoop) {
            gnMessage(mkStop,
                      "Renumbering cannot be done.  Boundary Face Selection is to complicated.  Reselect faces "
                      "without as many loops and retry.");
            return false;
        }
        bool found = false;
        Border start{nullptr, -1};
        for (; scan && !found; scan = found ? scan : scan->next) {
            if (!scan->selected || meiFaceSize(scan) < 3) continue;
            for (int l = meiFaceSize(scan) - 1; l >= 0 && !found; --l) {
                if (meiSelected(bdGetNeighborFace(scan, l))) continue;
                const Border b{scan, l};
                if (bits[meiFrom(b)] == 0 || bits[meiTo(b)] == 0) {
                    start = b;
                    found = true;
                }
            }
        }
        if (!found) {
            if (k > 0) break;
            if (!any)
                gnMessage(mkWarning,
                          "Renumbering cannot be done.  At least one boundary face must be selected.  Select some "
                          "boundary faces and retry.");
            else if (all)
                gnMessage(mkWarning,
                          "Renumbering cannot be done if all boundary faces are selected.  Unselect some of the "
                          "boundary faces and retry.");
            return false;
        }
        meiTraceLoop(start, std::uint64_t{1} << k, stepLimit, bits, best);
    }
    if (best.empty()) return false;

    // Row by row over the selected faces, starting with the longest run.
    meiClearWorkMarks();
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->selected)
            for (int k = 0; k < meiFaceSize(f); ++k) meiFaceNode(f, k)->mark |= kOnSelection;
    std::vector<MeshNode*>& s = *string;
    for (MeshNode* n : best)
        if (!(n->mark & kInString)) {
            n->mark |= kInString;
            s.push_back(n);
        }
    s.back()->mark |= kRowEnd;
    std::size_t rowFirst = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        MeshNode* d = s[i];
        if (meiTouchesSelection(d)) meiGrowAround(d, s);
        if (!(d->mark & kRowEnd)) continue;
        // The row is complete: later rows see only the faces not yet swept.
        s.back()->mark |= kRowEnd;
        for (std::size_t j = rowFirst; j <= i; ++j)
            meiForFacesAround(s[j], [](BoundaryFace* f) { f->selected = 0; });
        rowFirst = i + 1;
        meiClearWorkMarks();
    }
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
        if ((n->mark & kOnSelection) && !(n->mark & kInString)) {
            n->mark |= kInString;
            s.push_back(n);
        }
    return true;
}
