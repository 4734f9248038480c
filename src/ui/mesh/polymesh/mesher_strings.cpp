// The mesher's node strings handed to the breakline service of the 2D
// mesh, which reads them from the node-string selection and may put nodes
// lying on a segment into them.
#include <cstddef>

#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/node_commands.h"
#include "ui/mesh/polymesh/mesh_generation_ui.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "work/mesh/polymesh/polymesh.h"

bool myForceStringEdges(MyNodeStrings* strings, int draw) {
    seClearSelectedNodeStrings(1);
    // The selection lists its strings newest first: the last string first.
    for (std::size_t k = strings->size(); k-- > 0;) {
        const std::vector<MeshNode*>& s = (*strings)[k];
        if (s.empty()) continue;
        if (seStartNodeString(&seSelectedNodeStrings, s.front()) != 0) {
            seClearSelectedNodeStrings(1);
            return false;
        }
        SelectionCell* last = seSelectedNodeStrings->first;
        for (std::size_t i = 1; i < s.size(); ++i) {
            last = seInsertNodeStringCellAfter(last, s[i]);
            if (!last) {
                seClearSelectedNodeStrings(1);
                return false;
            }
        }
    }
    const bool done = meProcessBreaklines(0, 0, draw, 0);
    // Read back, with the nodes the service put in.
    NodeString* string = seSelectedNodeStrings;
    for (std::vector<MeshNode*>& s : *strings) {
        if (s.empty()) continue;
        if (!string) break;
        s.clear();
        for (const SelectionCell* c = string->first; c; c = c->next) s.push_back(static_cast<MeshNode*>(c->item));
        string = string->next;
    }
    seClearSelectedNodeStrings(1);
    return done;
}
