/*
 * Takes the user from a checker finding to the object it is about. The finding's code is sorted
 * into a kind of target, the 3D mesh tool for that kind is activated, and the object with the
 * recorded id is looked up and added to the selection. The result is 1 only when something was
 * found to select.
 */
#include "ui/models/femwater/femwater_check_goto.h"

#include "data/common/module_codes.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/femwater_records.h"
#include "ui/models/checker/checker_goto.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/canal_selection.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "work/models/checker/checker.h"

namespace {

constexpr int kNodeConditionTool = 35;
constexpr int kFaceConditionTool = 36;
constexpr int kElementTool = 38;
constexpr int kNodeTool = 39;
constexpr int kPointSourceTool = 40;
constexpr int kReachTool = 60;

enum class Target { none, element, node, nodeCondition, pointSource, face, reach, reachesFromNode };

// The code groups do not overlap, so the order of the tests does not matter. For example, 65 is a
// point source, 66 leads to the reaches leaving a node, 67 is a node condition, and 5 matches
// nothing and gives none.
Target targetOf(int code) {
    if (code == 1 || code == 82) return Target::element;
    if (code == 4) return Target::node;
    if (code == 6 || (code >= 37 && code <= 44) || (code >= 67 && code <= 70) || code == 74 || code == 75 ||
        code == 77 || code == 78 || code == 79)
        return Target::nodeCondition;
    if (code == 7 || (code >= 53 && code <= 65)) return Target::pointSource;
    if ((code >= 45 && code <= 52) || code == 80 || code == 81) return Target::face;
    if (code == 71 || code == 72 || code == 73 || code == 76) return Target::reach;
    // The id of this finding is a mesh node, not a reach: the reaches that
    // flow out of it are the ones to choose from.
    if (code == 66) return Target::reachesFromNode;
    return Target::none;
}

bool selectElement(int id) {
    Element* e = elFindElementById(&me3DMesh.elements, id);
    if (!e) return false;
    seInsertElementIntoSelecteds(e, 0);
    return true;
}

bool selectFace(int elementId, int face) {
    // A face number is only unique within its element, so both have to match. Faces without an
    // element are passed over and the search ends at the first match.
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->element && f->element->id == elementId && f->face == face) {
            seInsertBoundaryFaceIntoSelecteds(f, 0);
            return true;
        }
    return false;
}

bool selectReach(int id) {
    CanalReach* r = fwFindReachById(id);
    if (!r) return false;
    seInsertCanalReachIntoSelecteds(r, 0);
    return true;
}

bool selectReachesFrom(int nodeId) {
    bool any = false;
    // The loop goes on after a match because several reaches can start at the same node, and all
    // of them are selected.
    for (CanalReach* r = fwReaches; r; r = r->next)
        if (r->startNode && r->startNode->id == nodeId) {
            seInsertCanalReachIntoSelecteds(r, 0);
            any = true;
        }
    return any;
}

}  // namespace

// A null record or a negative code gives 0 without touching the tool or the selection.
int gnGoToFemwaterError(const CheckerError* record) {
    if (!record || record->code < 0) return 0;
    const Target target = targetOf(record->code);
    const int id = record->firstId;
    bool selected = false;
    switch (target) {
        // Returns before any tool is activated, so an unknown code leaves the user where they
        // were.
        case Target::none: return 0;
        case Target::element:
            // As in the other cases, the tool changes before the lookup. An id that no longer
            // exists therefore returns 0 with the new tool already active.
            gnGoToModuleTool(MODULE_3DMESH, kElementTool);
            selected = selectElement(id);
            break;
        case Target::node:
            gnGoToModuleTool(MODULE_3DMESH, kNodeTool);
            selected = seSelectMeshNodeById(&seSelected3DNodes, id);
            break;
        case Target::nodeCondition:
            gnGoToModuleTool(MODULE_3DMESH, kNodeConditionTool);
            selected = seSelectBoundaryNodeById(id);
            break;
        case Target::pointSource:
            gnGoToModuleTool(MODULE_3DMESH, kPointSourceTool);
            selected = seSelectWellsByNodeId(id);
            break;
        case Target::face:
            gnGoToModuleTool(MODULE_3DMESH, kFaceConditionTool);
            // Only this target needs the second id: firstId names the element and secondId the
            // face on it.
            selected = selectFace(id, record->secondId);
            break;
        case Target::reach:
            gnGoToModuleTool(MODULE_3DMESH, kReachTool);
            selected = selectReach(id);
            break;
        case Target::reachesFromNode:
            gnGoToModuleTool(MODULE_3DMESH, kReachTool);
            selected = selectReachesFrom(id);
            break;
    }
    return selected ? 1 : 0;
}
