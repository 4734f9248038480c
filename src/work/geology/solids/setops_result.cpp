// The two entry points of the engine and the assembly of their results.
#include <cstdlib>
#include <vector>
#include <new>

#include "foundation/hash.h"
#include "work/geology/kernel/kernel.h"
#include "work/geology/solids/setops.h"
#include "work/geology/solids/setops_internal.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

// Boundary triangles are only ever taken from operand 1, so a face that both operands share enters
// the result once at most. Two boxes stacked face to face show it: the touching faces are opposite
// boundaries, so a union drops both and the boxes merge, while a difference keeps the first box's
// face and leaves that box whole.
bool keeps(int operation, int operand, std::uint8_t c) {
    switch (operation) {
        case sgUnion: return operand == 1 ? (c == sgOutside || c == sgSameBoundary) : c == sgOutside;
        case sgDifference: return operand == 1 ? (c == sgOutside || c == sgOppositeBoundary) : c == sgInside;
        case sgIntersection: return operand == 1 ? (c == sgInside || c == sgSameBoundary) : c == sgInside;
        // The section cut: the surface's triangles inside or on the boundary.
        default: return operand == 1 && (c == sgInside || c == sgSameBoundary || c == sgOppositeBoundary);
    }
}

// The kept triangles with their vertices renumbered in first-use order,
// written into the result. reverse turns B's triangles over, keeping their
// constrained edges first.
int assemble(TriList* result, int operation, bool takeB, const char* name) {
    SgiState& s = sgState;
    std::vector<std::int32_t> renumber;
    std::vector<TriListTriangle> kept;
    try {
        // Indexed by stored point number; -1 marks a point that no kept triangle uses.
        renumber.assign(static_cast<std::size_t>(s.pointTable ? s.pointTable->count : 0), -1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(name);
        return 1;
    }
    int vertices = 0;
    long keptCount = 0;
    auto visit = [&](const SgiOperand& o, int operand, bool count) {
        for (int t = 0; t < o.count; ++t) {
            if (!keeps(operation, operand, o.classes[2L * t])) continue;
            if (count) {
                ++keptCount;
                for (int k = 0; k < 3; ++k) {
                    std::int32_t& n = renumber[o.triangles[3L * t + k]];
                    // Kept triangles (7,3,9) and (3,7,4) give 7→0, 3→1, 9→2, 4→3, so four
                    // vertices. Both operands index the same stored points, so a point on the cut
                    // gets one number, and the result's triangles join there.
                    if (n < 0) n = vertices++;
                }
            }
        }
    };
    visit(s.a, 1, true);
    if (takeB) visit(s.b, 2, true);
    // Nothing kept is told apart from failure, and the result is left untouched.
    if (keptCount == 0) return 2;
    auto* verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(vertices)));
    auto* tris = static_cast<TriListTriangle*>(std::calloc(static_cast<std::size_t>(keptCount), sizeof(TriListTriangle)));
    if (!verts || !tris) {
        std::free(verts);
        std::free(tris);
        gnOutOfMemory(name);
        return 1;
    }
    for (std::size_t p = 0; p < renumber.size(); ++p)
        if (renumber[p] >= 0) verts[renumber[p]] = s.points[p];
    long w = 0;
    auto write = [&](const SgiOperand& o, int operand, bool reverse) {
        for (int t = 0; t < o.count; ++t) {
            // This must be the same test as in the counting pass: tris holds exactly keptCount
            // entries and w is not checked against it.
            if (!keeps(operation, operand, o.classes[2L * t])) continue;
            const std::int32_t* v = o.triangles + 3L * t;
            const int kind = o.kinds[t];
            int order[3] = {0, 1, 2};
            if (reverse) {
                if (kind == 1)
                    order[0] = 2, order[1] = 1, order[2] = 0;
                else if (kind == 2)
                    order[0] = 1, order[1] = 0, order[2] = 2;
                else
                    order[0] = 0, order[1] = 2, order[2] = 1;
            }
            TriListTriangle& out = tris[w++];
            for (int k = 0; k < 3; ++k) out.vertex[k] = renumber[v[order[k]]];
            out.kind = kind;
        }
    };
    write(s.a, 1, false);
    // In a difference, B's triangles inside A become walls of the hollow and must face the other
    // way. Unturned, their edges would not cancel against A's and the closure test would reject
    // the result.
    if (takeB) write(s.b, 2, operation == sgDifference);
    result->ntris = static_cast<std::int32_t>(keptCount);
    result->nverts = vertices;
    result->tris = tris;
    result->verts = verts;
    return 0;
}

// setup, storing, neighbours, segments, cutting and classification. A
// solid operand with a gap has no inside: the run stops before it starts.
bool run(const TriList* a, const TriList* b, bool aIsSolid) {
    SgiState& s = sgState;
    if (sgiInitialize(a, b) != 0 || sgiStoreSolids(a, b) != 0) return false;
    // The section may be an open surface, so only the second operand must enclose a volume there.
    // A closed surface that faces inward is refused as well, while one without triangles passes.
    if ((aIsSolid && sgiOperandClosure(s.a) != sgClosed) || sgiOperandClosure(s.b) != sgClosed) {
        sgiNote("set operations: an operand is not a closed surface facing outward");
        return false;
    }
    teBuildNeighbours(s.a.triangles, s.a.count, s.a.kinds, s.a.neighbors);
    teBuildNeighbours(s.b.triangles, s.b.count, s.b.kinds, s.b.neighbors);
    return sgiBuildAndClassifyNeighborhoods() == 0;
}

// Brings the list back to the state emptyList accepts, so the caller can pass it in again.
void dropResult(TriList* result) {
    std::free(result->tris);
    std::free(result->verts);
    result->tris = nullptr;
    result->verts = nullptr;
    result->ntris = result->nverts = 0;
}

// A list that still holds arrays is refused, because assemble overwrites the pointers without
// freeing them.
bool emptyList(const TriList* result) { return result && result->ntris == 0 && result->nverts == 0 && !result->tris && !result->verts; }

}  // namespace

// Returns 0 with a result, 1 on failure and 2 when the operation leaves no triangles.
int sgPerformOperationStatus(const TriList* a, const TriList* b, int operation, TriList* result) {
    if (!a || !b || !emptyList(result) || operation < sgUnion || operation > sgIntersection) return 1;
    sgiClearNotes();
    int answer = 1;
    if (run(a, b, true)) answer = assemble(result, operation, true, "sgPerformOperation");
    // Runs after failure too. The result has its own copies of the points and outlives the state.
    sgiFreeAll();
    // A cut that met what it could not handle is no answer, however closed.
    if (answer == 0 && !sgiLastNote().empty()) {
        dropResult(result);
        answer = 1;
    }
    // Checked on the result's own vertex numbers, after the stored state is gone. An answer of 2
    // skips this.
    if (answer == 0 && sgiListClosure(result) != sgClosed) {
        // What the cut could not close is no solid: nothing is given back.
        sgiNote("set operations: the result is not a closed surface and was dropped");
        std::free(result->tris);
        std::free(result->verts);
        result->tris = nullptr;
        result->verts = nullptr;
        result->ntris = result->nverts = 0;
        answer = 1;
    }
    return answer;
}

// An empty outcome also returns 1 here; only the status variant tells it from a failure.
int sgPerformOperation(const TriList* a, const TriList* b, int operation, TriList* result) {
    return sgPerformOperationStatus(a, b, operation, result) == 0 ? 0 : 1;
}

// The result is a piece of the section surface and may be open, so its closure is not tested.
int sgPerformCrossSection(const TriList* section, const TriList* solid, TriList* result) {
    if (!section || !solid || !emptyList(result)) return 1;
    sgiClearNotes();
    int answer = 1;
    // Operation -1 selects the default case of keeps, and an empty cut counts as failure.
    if (run(section, solid, false)) answer = assemble(result, -1, false, "sgPerformCrossSection") == 0 ? 0 : 1;
    sgiFreeAll();
    if (answer == 0 && !sgiLastNote().empty()) {
        dropResult(result);
        answer = 1;
    }
    return answer;
}
