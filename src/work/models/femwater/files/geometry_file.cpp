/*
 * Saves the global 3D mesh as a text file: a header word, three titles, one line per element, one
 * per node and a closing END. The save first looks for an element the cards cannot carry, then
 * opens the target, sorts both mesh lists by id and writes them out, committing only at the end.
 * Write errors are collected in the file object, whose state decides what the commit returns.
 */
#include "work/models/femwater/files/geometry_file.h"

#include <string>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "data/models/femwater/femwater_model.h"
#include "data/datasets/material.h"
#include "platform/system/atomic_file.h"
#include "foundation/messages.h"

namespace {

// The default branch stands for 8 nodes only because the save has already turned away every count
// other than 4, 5, 6 and 8.
const char* cardOf(int nodeCount) {
    switch (nodeCount) {
        case 4: return "GE4";
        case 5: return "GE5";
        case 6: return "GE6";
        default: return "GE8";
    }
}

}  // namespace

bool fwWriteGeometryTitles(std::FILE* file) {
    bool ok = true;
    // The print comes before "&& ok", so the remaining titles are still attempted after one fails,
    // while the failure is kept.
    for (int i = 0; i < 3; ++i) ok = std::fprintf(file, "T%d  %s\n", i + 1, fwGeometryTitles[i]) >= 0 && ok;
    return ok;
}

const Element* fwiFindUnwritableElement() {
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
        const int n = e->nodeCount;
        if ((n != 4 && n != 5 && n != 6 && n != 8) || !e->nodes) return e;
        for (int i = 0; i < n; ++i)
            if (!e->nodes[i]) return e;
    }
    return nullptr;
}

bool fwWriteFemwaterGeometry(const char* path) {
    // A node id of 0 resolves to no node when the file is read back, so an
    // element the cards cannot carry stops the save before anything is
    // written.
    if (const Element* bad = fwiFindUnwritableElement()) {
        gnMessage(mkStop, gnFormatText("Error: element %d has %d nodes; only elements of 4, 5, 6 or 8 nodes can "
                                       "be saved.  Nothing was written.",
                                       bad->id, bad->nodeCount)
                              .c_str());
        return false;
    }
    // Written beside the target and renamed over it when whole, so a failed
    // save keeps the old file.
    PlatformAtomicFile file;
    if (!file.open(path ? path : "")) {
        gnMessage(mkStop, file.failureText().c_str());
        return false;
    }
    // A failed sort only warns; the save goes on with the lists as they are.
    int failed = 0;
    daSortNodesById(&me3DMesh.nodes, &failed);
    if (failed)
        gnMessage(mkWarning,
                  "There was not enough memory to sort node list.  Nodes may not appear in file in sorted order.");
    failed = 0;
    daSortElementsById(&me3DMesh.elements, &failed);
    if (failed)
        gnMessage(mkWarning, "There was not enough memory to sort element list.  Elements may not appear in file "
                             "in sorted order.");

    std::FILE* out = file.file();
    std::fprintf(out, "3DFEMGEO\n");
    if (!fwWriteGeometryTitles(out)) file.fail(0);
    for (const Element* e = me3DMesh.elements.first; e && file.good(); e = e->next) {
        std::fprintf(out, "%s %5d ", cardOf(e->nodeCount), e->id);
        for (int i = 0; i < e->nodeCount; ++i) std::fprintf(out, "%5d ", e->nodes[i]->id);
        // Material id 0 stands for an element without a material.
        std::fprintf(out, "%5d\n", e->material ? e->material->id : 0);
    }
    for (const MeshNode* n = me3DMesh.nodes.first; n && file.good(); n = n->next)
        std::fprintf(out, "GN %5d %1.8e %1.8e %1.8e\n", n->id, n->x, n->y, n->z);
    std::fprintf(out, "END\n");
    // The prints above are not checked one by one; the stream's error flag is sticky, so one test
    // before the commit covers them all.
    if (std::ferror(out)) file.fail(0);
    return gnCommitSave(file);
}
