// The executor of the 3D refinement templates: one for every family, which
// differ only in whether the parent goes before or after the centroids of
// its sub-elements and in the hexahedron transitions' corner tail.
#include <vector>

#include "data/mesh/mesh.h"
#include "foundation/progress.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"
#include "work/mesh/refine/refine_templates.h"

// Turns one parent element into the pieces a template lists, working on the global me3DMesh.
// Control runs in a fixed order: the corners are put into canonical order, mriiTemplatePoints
// computes the new points, mriiHashPoints turns them into nodes, and the elements are then built
// from both. The parent goes only after every step that can fail, so an early return leaves it in
// place while the new elements are freed and the created nodes forgotten. A result of 0 means
// success, 1 failure.
int mriiApply3DTemplate(const mrt::TemplateSpec& t, Element* parent, const std::int32_t* p,
                        unsigned char deleteParent, RefineClosing closing, RefineHexCornerTail tail,
                        RefineTemplateFinish finish) {
    const int corners = mrt::cornerCount(t.parent);
    MeshNode* corner[8] = {};
    // p maps canonical corner k to the parent's slot: with p[0] = 3, corner[0] is
    // parent->nodes[3]. A null p keeps the stored order.
    for (int k = 0; k < corners; ++k) corner[k] = parent->nodes[p ? p[k] : k];

    const int pointCount = static_cast<int>(t.points.size());
    const int subCount = static_cast<int>(t.subs.size());
    const int tailCount = static_cast<int>(t.tail.size());
    // Each tail entry may fill six places of made, so 4 subs and 2 tail entries need 16. Checking
    // before anything is created lets this return skip the cleanup.
    if (pointCount > mrt::kMaxTemplatePoints || subCount + 6 * tailCount > mrt::kMaxTemplateElements ||
        (tailCount && !tail))
        return 1;
    double xyz[3 * mrt::kMaxTemplatePoints];
    mriiTemplatePoints(t, parent, corner, xyz);
    // Static, so its storage is reused from call to call; it must be cleared first, or a rollback
    // would also forget nodes of an earlier parent.
    static std::vector<std::int32_t> created;
    created.clear();
    MeshNode* point[mrt::kMaxTemplatePoints] = {};
    if (mriiHashPoints(pointCount, xyz, point, &created)) {
        mriiForgetCreatedNodes(created);
        return 1;
    }

    Element* const head = me3DMesh.elements.first;
    Element* made[mrt::kMaxTemplateElements] = {};
    int madeCount = 0;
    bool failed = false;
    for (int s = 0; s < subCount && !failed; ++s) {
        const mrt::SubSpec& spec = t.subs[static_cast<std::size_t>(s)];
        const int c = mrt::cornerCount(spec.kind);
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, parent->material, c);
        if (!e) {
            failed = true;
            break;
        }
        made[madeCount++] = e;
        e->materialFlag = parent->materialFlag;
        e->visible = parent->visible;
        for (int k = 0; k < c; ++k) {
            const std::uint8_t ref = spec.refs[static_cast<std::size_t>(k)];
            // References from kPoint upward index the new points, lower ones the canonical
            // corners.
            e->nodes[k] = mrt::isPoint(ref) ? point[ref - mrt::kPoint] : corner[ref];
        }
    }
    for (int i = 0; i < tailCount && !failed; ++i) {
        const std::int32_t k = t.tail[static_cast<std::size_t>(i)];
        // The tail gets the parent's own slot, not the canonical corner.
        failed = tail(parent, p ? p[k] : k, made + madeCount) != 0;
        // Whatever the tail made stands in its six places, also on failure.
        for (int j = 0; j < 6 && made[madeCount]; ++j) ++madeCount;
    }
    if (failed) {
        for (int i = madeCount - 1; i >= 0; --i) elFreeElement(&me3DMesh.elements, &made[i]);
        mriiForgetCreatedNodes(created);
        if (showRefineProgress) gnProgress(1.0, kRefineProgressText, 2);
        return 1;
    }
    if (closing == RefineClosing::centroidsThenDelete)
        for (int i = 0; i < madeCount; ++i) elComputeCentroid(made[i]);
    // Runs while the parent still stands, so a failure here can still be undone.
    if (finish && finish(made, madeCount)) {
        // What it changed are our own records; all it made stands newer
        // than they at the head of the list.
        while (me3DMesh.elements.first != head) {
            Element* e = me3DMesh.elements.first;
            elFreeElement(&me3DMesh.elements, &e);
        }
        mriiForgetCreatedNodes(created);
        return 1;
    }
    // The parent is deleted here only if mriRetireElement did not take it.
    if (deleteParent && !mriRetireElement(&parent)) elDeleteElement(&me3DMesh.nodes, &me3DMesh.elements, &parent);
    if (closing == RefineClosing::deleteThenCentroids)
        for (int i = 0; i < madeCount; ++i) elComputeCentroid(made[i]);
    return 0;
}

void mriiTemplatePoints(const mrt::TemplateSpec& t, const Element* parent, MeshNode* const* corner, double* xyz) {
    const int pointCount = static_cast<int>(t.points.size());
    for (int i = 0; i < pointCount; ++i) {
        const mrt::PointSpec& s = t.points[static_cast<std::size_t>(i)];
        double* at = xyz + 3 * i;
        // A point without corners takes the parent's stored centroid, which also keeps the
        // division below from dividing by zero.
        if (s.count == 0) {
            at[0] = parent->centroidX, at[1] = parent->centroidY, at[2] = parent->centroidZ;
            continue;
        }
        double x = 0.0, y = 0.0, z = 0.0;
        for (int c = 0; c < s.count; ++c) {
            const MeshNode* n = corner[s.corners[static_cast<std::size_t>(c)]];
            x += n->x, y += n->y, z += n->z;
        }
        // The plain mean of the corners: x values 0 and 4 give 2.
        at[0] = x / s.count, at[1] = y / s.count, at[2] = z / s.count;
    }
}
