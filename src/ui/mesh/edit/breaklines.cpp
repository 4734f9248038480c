// Mesh breaklines from the selection: the selected node strings forced into
// the 2D mesh by work/mesh/edit/mesh_breaklines.h, the nodes it puts in
// joining the selected strings where they go.
#include <new>
#include <vector>

#include "data/mesh/mesh.h"
#include "ui/mesh/edit/node_commands.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "work/mesh/edit/mesh_breaklines.h"
#include "foundation/messages.h"

bool meProcessBreaklines(int project, int zFromMesh, int draw, int checkBoundary) {
    MeNodeStrings strings;
    try {
        for (const NodeString* s = seSelectedNodeStrings; s; s = s->next) {
            std::vector<MeshNode*>& nodes = strings.emplace_back();
            for (const SelectionCell* c = s->first; c; c = c->next) nodes.push_back(static_cast<MeshNode*>(c->item));
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("meProcessBreaklines");
        return false;
    }
    std::vector<std::vector<int>> origins;
    const bool done = meForceBreaklines(strings, project, zFromMesh, draw, checkBoundary, &origins);
    // Each string's cells take their nodes again, a node put in gets a cell
    // of its own after the one before it: the cells the user's string had
    // stay its cells.
    std::size_t k = 0;
    for (NodeString* s = seSelectedNodeStrings; s && k < origins.size(); s = s->next, ++k) {
        std::vector<SelectionCell*> cells;
        try {
            for (SelectionCell* c = s->first; c; c = c->next) cells.push_back(c);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("meProcessBreaklines");
            return false;
        }
        SelectionCell* previous = nullptr;
        for (std::size_t i = 0; i < origins[k].size(); ++i) {
            const int from = origins[k][i];
            MeshNode* node = strings[k][i];
            if (from >= 0 && static_cast<std::size_t>(from) < cells.size()) {
                previous = cells[static_cast<std::size_t>(from)];
                previous->item = node;
            } else if (previous) {
                SelectionCell* added = seInsertNodeStringCellAfter(previous, node);
                if (!added) {
                    gnOutOfMemory("meiPreprocessBreakline");
                    return false;
                }
                previous = added;
            }
        }
    }
    return done;
}
