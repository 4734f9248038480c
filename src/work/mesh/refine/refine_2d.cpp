// 2D element refinement: the whole-element and transition templates of
// triangles and quadrilaterals, linear and quadratic, the collection of the
// elements around refined corners, and the transition pass over them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"
#include "work/mesh/refine/refine_templates.h"

// Elements waiting for the transition pass. mriPutElemsAdjToNodeInTransArray fills it node by
// node, and mriRefine2DTransitionElements walks it and replaces elements in the mesh without
// clearing their entries. After that pass an entry may name an element that is gone, so empty the
// array before using it again.
RefineElementArray TransArray;
// Midside nodes of refined quadratic parents, with duplicates. They cannot be deleted as each
// parent goes, because an unrefined neighbour or a sub-element may still use them;
// mriDeleteUnusedParentMidsideNodes decides once the refinement is over.
std::vector<MeshNode*> mriParentMidsideNodes;

namespace {

constexpr std::int32_t kIdentity[4] = {0, 1, 2, 3};
// The point and sub-element arrays of a template call are sized by these two limits and filled
// without a bounds check, so a larger template needs them raised first.
constexpr int kMaxPoints = 8;
constexpr int kMaxSubs = 8;

void mriiEndBar(const char* text) {
    if (showRefineProgress) gnProgress(1.0, text, 2);
}

// Replaces the parent by the template's sub-elements. Quadratic sub-elements
// get their midside nodes here, not through the element links (which no
// sub-element has yet): a sub-edge that is a whole edge of the parent keeps
// the parent's midside node, any other shares its midpoint through the
// point hash, so that neighbouring sub-elements meet on one midside node.
// On failure everything the template made is gone again and the parent
// stays.
int mriiApply2DTemplate(const mrt::TemplateSpec& t, Element* parent, const std::int32_t* p,
                        unsigned char deleteParent) {
    const bool linear = elIsLinearElement(parent);
    const int corners = mrt::cornerCount(t.parent);
    // Quadratic elements keep corners in even slots and midside nodes in odd ones, so slot 2k+1
    // lies between corners k and k+1.
    const int stride = linear ? 1 : 2;
    MeshNode* corner[4] = {};
    // p maps the template's corners to the parent's. With p = {2, 0, 1} on a quadratic triangle,
    // template corner 0 is parent->nodes[4].
    for (int k = 0; k < corners; ++k) corner[k] = parent->nodes[stride * p[k]];

    double xyz[3 * kMaxPoints];
    const int pointCount = static_cast<int>(t.points.size());
    mriiTemplatePoints(t, parent, corner, xyz);
    // The point indices of the nodes this template made, kept from call to
    // call so that a template allocates nothing of its own.
    static std::vector<std::int32_t> created;
    // The list is static, so it must be cleared here, or a rollback would delete nodes that an
    // earlier template made.
    created.clear();
    MeshNode* point[kMaxPoints] = {};
    // Only nodes made by this call enter created. A node merely found in the hash belongs to the
    // mesh or to a neighbour and survives the rollback.
    if (mriiHashPoints(pointCount, xyz, point, &created)) {
        mriiForgetCreatedNodes(created);
        return 1;
    }

    auto nodeOf = [&](std::uint8_t ref) { return mrt::isPoint(ref) ? point[ref - mrt::kPoint] : corner[ref]; };
    Element* sub[kMaxSubs] = {};
    const int subCount = static_cast<int>(t.subs.size());
    bool failed = false;
    for (int s = 0; s < subCount && !failed; ++s) {
        const mrt::SubSpec& spec = t.subs[static_cast<std::size_t>(s)];
        const int c = mrt::cornerCount(spec.kind);
        elNewElement(&me2DMesh.elements, &sub[s], parent->material, c * stride);
        if (!sub[s]) {
            failed = true;
            break;
        }
        sub[s]->materialFlag = parent->materialFlag;
        sub[s]->visible = parent->visible;
        for (int k = 0; k < c; ++k) sub[s]->nodes[stride * k] = nodeOf(spec.refs[static_cast<std::size_t>(k)]);
    }
    for (int s = 0; s < subCount && !failed && !linear; ++s) {
        const mrt::SubSpec& spec = t.subs[static_cast<std::size_t>(s)];
        const int c = mrt::cornerCount(spec.kind);
        for (int k = 0; k < c && !failed; ++k) {
            const std::uint8_t ra = spec.refs[static_cast<std::size_t>(k)];
            const std::uint8_t rb = spec.refs[static_cast<std::size_t>((k + 1) % c)];
            MeshNode* mid = nullptr;
            if (!mrt::isPoint(ra) && !mrt::isPoint(rb)) {
                const int sa = p[ra], sb = p[rb];
                // The sub-edge may run with or against the parent's direction, so both are tried.
                // On a triangle, parent corners 0 and 2 fail the first test but pass the second,
                // since (2 + 1) % 3 is 0, and give nodes[5]. A quadrilateral's diagonal, such as 0
                // and 2, passes neither and takes a shared midpoint.
                if (sb == (sa + 1) % corners)
                    mid = parent->nodes[2 * sa + 1];
                else if (sa == (sb + 1) % corners)
                    mid = parent->nodes[2 * sb + 1];
            }
            if (!mid) {
                const MeshNode* a = sub[s]->nodes[2 * k];
                // The modulus closes the ring: for the last edge of a triangle, k = 2, slot 6
                // wraps to slot 0.
                const MeshNode* b = sub[s]->nodes[(2 * k + 2) % (2 * c)];
                const double m[3] = {(a->x + b->x) * 0.5, (a->y + b->y) * 0.5, (a->z + b->z) * 0.5};
                const std::size_t before = created.size();
                if (mriiHashPoints(1, m, &mid, &created)) {
                    failed = true;
                    break;
                }
                // A longer list means the node was made just now. A node found in the hash keeps
                // its flag, since it may be a corner of another element.
                if (created.size() > before) mid->midside = 1;
            }
            sub[s]->nodes[2 * k + 1] = mid;
        }
    }
    if (failed) {
        // The sub-elements go before the nodes they point to.
        for (int s = subCount - 1; s >= 0; --s) elFreeElement(&me2DMesh.elements, &sub[s]);
        mriiForgetCreatedNodes(created);
        mriiEndBar(kRefineProgressText);
        return 1;
    }
    if (!linear) {
        // The new points are corners of the sub-elements, also where one
        // stands on a midside node of the parent.
        for (int i = 0; i < pointCount; ++i) point[i]->midside = 0;
        // Read while the parent still exists, and done even when the caller keeps the parent.
        for (int k = 0; k < corners; ++k) mriParentMidsideNodes.push_back(parent->nodes[2 * k + 1]);
    }
    // When mriRetireElement returns zero, the parent is disposed of here. It is unlinked from all
    // its nodes first, midside ones included, so that no link outlives it and an abandoned midside
    // node ends up with no links.
    if (deleteParent && !mriRetireElement(&parent)) {
        for (int k = 0; k < parent->nodeCount; ++k) noUnlinkElementFromNode(parent->nodes[k], parent);
        elFreeElement(&me2DMesh.elements, &parent);
    }
    for (int s = 0; s < subCount; ++s) elComputeCentroid(sub[s]);
    return 0;
}

}  // namespace

// Queues the elements around a node, each once: a nonzero mark means already queued, so marks must
// be zero before the first call. Selected elements are passed over.
int mriPutElemsAdjToNodeInTransArray(MeshNode* node) {
    RefineElementArray& a = TransArray;
    for (const ElementLink* link = node->elementLinks; link; link = link->next) {
        Element* e = link->element;
        if (e->mark || e->selected) continue;
        if (a.count == a.capacity) {
            // A grown capacity of 0 counts as failure, just like a failed realloc. Either way the
            // old array and its entries stay valid.
            const std::int32_t capacity = mriiGrownCapacity(a.capacity);
            auto* grown = capacity == 0 ? nullptr
                                        : static_cast<Element**>(std::realloc(
                                              a.items, static_cast<std::size_t>(capacity) * sizeof(Element*)));
            if (!grown) {
                gnOutOfMemory("mriPutElemsAdjToNodeInTransArray");
                return 1;
            }
            a.items = grown;
            a.capacity = capacity;
        }
        // Marked only once there is room, so an element that could not be queued does not look
        // queued.
        e->mark = 1;
        a.items[a.count++] = e;
    }
    return 0;
}

// Leaves the marks on the elements as they are; a new collection needs them cleared separately.
void mriEmptyTransArray() {
    std::free(TransArray.items);
    TransArray = RefineElementArray{};
}

int mriTransArrayCount() { return TransArray.count; }

Element* mriTransArrayElement(int i) { return i >= 0 && i < TransArray.count ? TransArray.items[i] : nullptr; }

// Expects to be called once per element with next advanced by one each time. An element is asked
// for at distance 4, its node array at 3, its corner coordinates at 2 and the hash buckets of its
// new points at 1. The hash must be set up already, as the bucket number is a remainder by its
// size.
void mriAskAheadFor2DRefinement(Element* const* next, std::size_t available) {
    // Each distance reads only what a longer one asked for a step before.
    if (available > 4) __builtin_prefetch(next[4]);
    if (available > 3) __builtin_prefetch(next[3]->nodes);
    if (available > 2) {
        const Element* e = next[2];
        const int corners = elGetCornerCount(e);
        const int stride = elIsLinearElement(e) ? 1 : 2;
        for (int k = 0; k < corners; ++k) __builtin_prefetch(&e->nodes[stride * k]->x);
    }
    if (available > 1) {
        const Element* e = next[1];
        const int corners = elGetCornerCount(e);
        if (corners != 3 && corners != 4) return;
        const mrt::TemplateSpec& t = corners == 3 ? mrt::kTriangleWhole : mrt::kQuadWhole;
        const int stride = elIsLinearElement(e) ? 1 : 2;
        MeshNode* corner[4] = {};
        for (int k = 0; k < corners; ++k) corner[k] = e->nodes[stride * k];
        double xyz[3 * kMaxPoints];
        // These points serve only to find the buckets; the template computes them again when it is
        // applied.
        mriiTemplatePoints(t, e, corner, xyz);
        mriiAskForBuckets(xyz, static_cast<int>(t.points.size()));
    }
}

int mriRefineTriangle(Element* element, unsigned char deleteParent) {
    return mriiApply2DTemplate(mrt::kTriangleWhole, element, kIdentity, deleteParent);
}

int mriRefineQuadrilateral(Element* element, unsigned char deleteParent) {
    return mriiApply2DTemplate(mrt::kQuadWhole, element, kIdentity, deleteParent);
}

int mriRefineTriangleTransition(Element* element, const std::int32_t* p, unsigned char deleteParent) {
    return mriiApply2DTemplate(mrt::kTriangleCase1, element, p, deleteParent);
}

int mriRefineQuadTransitionAtCorner(Element* element, const std::int32_t* p, unsigned char deleteParent) {
    return mriiApply2DTemplate(mrt::kQuadCase1, element, p, deleteParent);
}

int mriRefineQuadTransitionAtEdge(Element* element, const std::int32_t* p, unsigned char deleteParent) {
    return mriiApply2DTemplate(mrt::kQuadCase2, element, p, deleteParent);
}

// Chooses a template for each queued element from its corner nodes' marks, which must be 0 or 1.
// An element with no marked corner is left alone. On failure the pass stops with 1, and the
// elements before that one stay refined.
int mriRefine2DTransitionElements() {
    const int n = TransArray.count;
    showRefineProgress = n > 20;
    if (showRefineProgress) gnProgress(0.0, kTransitionProgressText, 0);
    for (int i = 0; i < n; ++i) {
        Element* e = TransArray.items[i];
        const int corners = elGetCornerCount(e);
        const int stride = elIsLinearElement(e) ? 1 : 2;
        int mark[4] = {};
        int sum = 0;
        bool odd = false;
        for (int k = 0; k < corners; ++k) {
            mark[k] = e->nodes[stride * k]->mark;
            sum += mark[k];
            odd = odd || (mark[k] != 0 && mark[k] != 1);
        }
        std::int32_t p[4] = {};
        // Turns the numbering so that parent corner k becomes template corner 0, keeping the
        // cyclic order and so the orientation. On a quadrilateral k = 2 gives p = {2, 3, 0, 1}.
        auto rotate = [&](int k) {
            for (int j = 0; j < corners; ++j) p[j] = (k + j) % corners;
        };
        int result = 0;
        bool untreated = odd;
        if (!odd && corners == 3) {
            if (sum == 1) {
                rotate(mark[0] ? 0 : mark[1] ? 1 : 2);
                result = mriRefineTriangleTransition(e, p, 1);
            } else if (sum >= 2) {
                // Two marked corners already take the whole-element template; triangles have no
                // edge case of their own here.
                result = mriRefineTriangle(e, 1);
            }
        } else if (!odd && corners == 4) {
            if (sum == 1) {
                rotate(mark[0] ? 0 : mark[1] ? 1 : mark[2] ? 2 : 3);
                result = mriRefineQuadTransitionAtCorner(e, p, 1);
            } else if (sum == 2) {
                // Looks for two marked corners that share an edge, including the one that wraps
                // round. Marks {1, 0, 0, 1} match at k = 3, giving p = {3, 0, 1, 2}, so the marked
                // edge always becomes template corners 0 and 1.
                int pair = -1;
                for (int k = 0; k < 4 && pair < 0; ++k)
                    if (mark[k] && mark[(k + 1) % 4]) pair = k;
                if (pair >= 0) {
                    rotate(pair);
                    result = mriRefineQuadTransitionAtEdge(e, p, 1);
                } else {
                    // Marked corners facing each other, such as {1, 0, 1, 0}, share no edge and
                    // take the whole-element template.
                    result = mriRefineQuadrilateral(e, 1);
                }
            } else if (sum >= 3) {
                result = mriRefineQuadrilateral(e, 1);
            }
        }
        if (untreated) {
            char text[256];
            if (corners == 3)
                std::snprintf(text, sizeof text, "Un-treated case for triangles: %d, %d, %d.", mark[0], mark[1], mark[2]);
            else
                std::snprintf(text, sizeof text, "Un-treated case for Quad-faces: %d, %d, %d, %d.", mark[0], mark[1],
                              mark[2], mark[3]);
            mriiEndBar(kTransitionProgressText);
            gnMessage(mkStop, text);
            return 1;
        }
        if (result) {
            mriiEndBar(kTransitionProgressText);
            return 1;
        }
        if (showRefineProgress) gnProgress(static_cast<double>(i + 1) / n, kTransitionProgressText, 1);
    }
    mriiEndBar(kTransitionProgressText);
    return 0;
}

// Deletes the collected nodes that are still flagged midside and have no element links, and
// returns how many. Sub-elements must be linked to their nodes before this call, or a midside node
// they took over from the parent would look unused. Nodes that became corners had their flag
// cleared by the template and are kept.
int mriDeleteUnusedParentMidsideNodes(NodeList* list) {
    // Two parents that shared an edge both name its node.
    std::sort(mriParentMidsideNodes.begin(), mriParentMidsideNodes.end());
    mriParentMidsideNodes.erase(std::unique(mriParentMidsideNodes.begin(), mriParentMidsideNodes.end()),
                                mriParentMidsideNodes.end());
    int deleted = 0;
    for (MeshNode* node : mriParentMidsideNodes)
        if (node && node->midside && !node->elementLinks) {
            noDeleteNode(list, &node);
            ++deleted;
        }
    mriParentMidsideNodes.clear();
    // Clearing alone would keep the vector's storage, so this asks for it to be given back.
    mriParentMidsideNodes.shrink_to_fit();
    return deleted;
}
