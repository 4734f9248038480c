// The hexahedron transitions: the classifier that brings the flagged
// corners of a hexahedron beside refined elements to a case and a rotation,
// the templates of those cases (tables run through the one 3D executor,
// their sub-elements' centroids before the parent goes), and the corner
// tail that fills an octant whose three edges are all split.
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/refine/hex_transition_templates.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"

namespace {

// Widens eight table bytes into the caller's 32-bit slots, so p needs room for eight entries
// whichever case was found.
void mriiWritePermutation(const std::array<std::uint8_t, 8>& from, std::int32_t* p) {
    for (int k = 0; k < 8; ++k) p[k] = from[static_cast<std::size_t>(k)];
}

// Tests an unordered pair of stored slots against the twelve edges: the ring 0-3, the ring 4-7 and
// the four links k to k+4. Thus (3, 0) and (0, 3) both match, while the face diagonal (0, 2) does
// not.
bool mriiIsEdge(int a, int b) {
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges)
        if ((e[0] == a && e[1] == b) || (e[0] == b && e[1] == a)) return true;
    return false;
}

// The vertical-column patterns: the ends of an edge, a face, two opposite
// parallel edges standing vertical, two adjacent faces, all. 1 after the
// Stop for anything else.
int mriiClassifyHexColumn(const Element* element, int mask, std::int32_t* caseValue, std::int32_t* p) {
    const int top = elGetTopFace(element);
    // Opposite faces share a group, so the tables need one set of rows per axis rather than per
    // face. Any other face number gives -1, which skips the tables and ends at the Stop message.
    const int group = top == 0 || top == 1 ? 0 : top == 2 || top == 4 ? 1 : top == 3 || top == 5 ? 2 : -1;
    const int s = __builtin_popcount(static_cast<unsigned>(mask));
    if (group >= 0) {
        const mrt::HexClass& c = mrt::kHexColumnClass[group][static_cast<std::size_t>(mask)];
        // Only cases 1 and 2 are taken from the table. Every other entry falls through to the
        // tests below, which decide between whole refinement (case 0) and refusal.
        if (c.caseValue == 1 || c.caseValue == 2) {
            *caseValue = c.caseValue;
            mriiWritePermutation(c.p, p);
            return 0;
        }
        // Entries k and k+4 are treated as the lower and upper end of one vertical edge; the same
        // array later serves as the rotation for whole refinement.
        const auto& upright = mrt::kHexColumnUpright[group];
        bool whole = s == 8;
        // Six flagged corners make two adjacent faces exactly when the two left over share an
        // edge. Mask 0x3f leaves 6 and 7, an edge, so it refines whole; 0x7e leaves 0 and 7, which
        // share no edge, and is refused.
        if (s == 6) {
            int a = -1, b = -1;
            for (int k = 0; k < 8; ++k)
                if (!(mask & (1 << k))) (a < 0 ? a : b) = k;
            whole = mriiIsEdge(a, b);
        }
        if (s == 4) {
            // Two opposite parallel edges refine whole only when both stand
            // vertical under the top face; the column template cuts in plan.
            int vertical = 0;
            // Counts the vertical edges with both ends flagged. With upright pairs 0-4, 1-5, 2-6
            // and 3-7, mask 0x55 gives 2 and mask 0xc3 gives 0.
            for (int k = 0; k < 4; ++k) {
                const int lower = 1 << upright[static_cast<std::size_t>(k)];
                const int upper = 1 << upright[static_cast<std::size_t>(k + 4)];
                vertical += (mask & lower) && (mask & upper);
            }
            // The six masks are the pairs of parallel edges that lie diagonally across the
            // hexahedron, such as 0xc3 for 0-1 with 6-7. The count alone would not do: a flagged
            // side face, 0x33 with the pairs 0-4 and 1-5, also has two vertical edges.
            const bool opposite = mask == 0xc3 || mask == 0x55 || mask == 0x69 || mask == 0x96 || mask == 0xaa ||
                                  mask == 0x3c;
            whole = opposite && vertical == 2;
        }
        if (whole) {
            *caseValue = 0;
            mriiWritePermutation(upright, p);
            return 0;
        }
    }
    // Reached with neither *caseValue nor p written. The text lists the raw marks in stored slot
    // order, so a mark other than 0 and 1 shows up here although the mask treats it as unflagged.
    char text[256];
    std::snprintf(text, sizeof text, "Un-treated case for Hexahedron Vertical Column: %d, %d, %d, %d, %d, %d, %d, %d.",
                  element->nodes[0]->mark, element->nodes[1]->mark, element->nodes[2]->mark, element->nodes[3]->mark,
                  element->nodes[4]->mark, element->nodes[5]->mark, element->nodes[6]->mark, element->nodes[7]->mark);
    if (showRefineProgress) gnProgress(1.0, kTransitionProgressText, 2);
    gnMessage(mkStop, text);
    return 1;
}

// The tail's work; endBar false inside the executor, which ends the bar
// itself once it has taken back what the template made.
int mriiSplitHexCorner(Element* parent, std::int32_t corner, Element** out, bool endBar) {
    // The unsigned cast folds both range checks into one: -1 becomes 4294967295 and fails the test
    // just as 8 does.
    const auto s = static_cast<std::uint32_t>(corner);
    if (s > 7) {
        if (endBar && showRefineProgress) gnProgress(1.0, kRefineProgressText, 2);
        return 1;
    }
    const int c = static_cast<int>(s);
    const bool low = c < 4;
    // n and q are the next and previous corners on the ring of c, and o is the corner across from
    // it on the other ring. Corner 0 gives 1, 3 and 4; corner 5 gives 6, 4 and 1.
    const int n = low ? (c + 1) % 4 : 4 + (c - 3) % 4;
    const int q = low ? (c + 3) % 4 : 4 + (c - 1) % 4;
    const int o = low ? c + 4 : c - 4;
    MeshNode* const* v = parent->nodes;
    auto mean = [v](double* at, std::initializer_list<int> corners) {
        double x = 0.0, y = 0.0, z = 0.0;
        for (int k : corners) x += v[k]->x, y += v[k]->y, z += v[k]->z;
        const double d = static_cast<double>(corners.size());
        at[0] = x / d, at[1] = y / d, at[2] = z / d;
    };
    // Mn, Fq, Mp, Mo, Fn, C, Fp.
    double xyz[21];
    // The order of the points must match the unpacking of point[] below, and it also fixes the
    // order in which new nodes are made. For corner 0 they are the middle of 0-1, the centre of
    // 0-1-2-3, the middles of 0-3 and 0-4, the centre of 0-1-5-4, the centroid and the centre of
    // 3-0-4-7.
    const int base = low ? 0 : 4;
    mean(xyz + 0, {c, n});
    mean(xyz + 3, {base, base + 1, base + 2, base + 3});
    mean(xyz + 6, {c, q});
    mean(xyz + 9, {c, o});
    mean(xyz + 12, {c, n, n + (low ? 4 : -4), o});
    // Read from the parent, not averaged here, so the stored centroid must be current before the
    // call.
    xyz[15] = parent->centroidX, xyz[16] = parent->centroidY, xyz[17] = parent->centroidZ;
    mean(xyz + 18, {q, c, o, q + (low ? 4 : -4)});
    MeshNode* point[7] = {};
    // Going through the point sharing gives this octant the same edge and face nodes as the pieces
    // already made beside it; separate nodes at those places would leave the mesh unconnected
    // there. On failure out has not been touched.
    if (mriHashNewPoints(7, xyz, point)) return 1;
    MeshNode* const Mn = point[0];
    MeshNode* const Fq = point[1];
    MeshNode* const Mp = point[2];
    MeshNode* const Mo = point[3];
    MeshNode* const Fn = point[4];
    MeshNode* const C = point[5];
    MeshNode* const Fp = point[6];
    MeshNode* const S = v[c];
    // Every tetrahedron holds the diagonal C-S and one link of the closed ring Mn, Fq, Mp, Fp, Mo,
    // Fn around it. The two tables differ in node order because o lies on the opposite side for
    // corners 4 to 7, which mirrors the octant; using one table for both would turn half of the
    // corners' tetrahedra inside out.
    MeshNode* const lowTets[6][4] = {{C, Fq, Mn, S}, {C, Mp, Fq, S}, {Fn, C, Mn, S},
                                     {C, Fp, Mp, S}, {C, Fn, Mo, S}, {Fp, C, Mo, S}};
    MeshNode* const highTets[6][4] = {{Mo, Fn, C, S}, {Mo, C, Fp, S}, {C, Fn, Mn, S},
                                      {Mn, Fq, C, S}, {Fq, Mp, C, S}, {Mp, Fp, C, S}};
    for (int i = 0; i < 6; ++i) {
        // Cleared first so that a failed creation leaves null at this position, letting a caller
        // tell how many pieces exist. Entries after it are not written.
        out[i] = nullptr;
        elNewElement(&me3DMesh.elements, &out[i], parent->material, 4);
        Element* e = out[i];
        if (!e) {
            if (endBar && showRefineProgress) gnProgress(1.0, kRefineProgressText, 2);
            return 1;
        }
        e->materialFlag = parent->materialFlag;
        e->visible = parent->visible;
        for (int k = 0; k < 4; ++k) e->nodes[k] = (low ? lowTets : highTets)[i][k];
    }
    return 0;
}

// Matches the callback the 3D executor takes for its corner octants.
int mriiHexCornerTail(Element* parent, std::int32_t corner, Element** made) {
    return mriiSplitHexCorner(parent, corner, made, false);
}

// Each table's sizes are part of its type, so a template is needed to give all cases the same
// executor call, closing order and corner tail.
template <std::size_t P, std::size_t S, std::size_t T>
int mriiHexTransition(const mrt::HexTransition<P, S, T>& t, const char* name, Element* element, const std::int32_t* p,
                      unsigned char deleteParent) {
    return mriiApply3DTemplate(t.spec(name), element, p, deleteParent, RefineClosing::centroidsThenDelete,
                               mriiHexCornerTail);
}

}  // namespace

// Corner k sets bit k of the mask, so flags on 0, 1, 6 and 7 give 0xc3. Only a mark of exactly 1
// counts, and the element must have eight nodes.
int mriClassifyHexahedron(Element* element, std::int32_t* caseValue, std::int32_t* p) {
    int mask = 0;
    for (int k = 0; k < 8; ++k) mask |= (element->nodes[k]->mark == 1) << k;
    if (refineMethod == 0) return mriiClassifyHexColumn(element, mask, caseValue, p);
    // Both tables cover all 256 masks, so no orientation is needed and this path cannot fail. Any
    // method other than 0 and 2 uses the tetrahedra table.
    const mrt::HexClass& c = (refineMethod == 2 ? mrt::kHexClassRetain : mrt::kHexClassTets)[static_cast<std::size_t>(mask)];
    *caseValue = c.caseValue;
    // Without a rotation p keeps its earlier contents, so a caller must not take them for this
    // element's.
    if (c.hasPermutation) mriiWritePermutation(c.p, p);
    return 0;
}

int mriSplitHexCornerIntoTets(Element* parent, std::int32_t corner, Element** out) {
    return mriiSplitHexCorner(parent, corner, out, true);
}

// This and the functions below each bind one table to a plain function of a common signature,
// which lets mriiHexTransitionTemplate return any of them as a pointer.
int mriRefineHexTransitionCase1(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase1, "hexahedron case 1", e, p, d);
}
int mriRefineHexTransitionCase2(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase2, "hexahedron case 2", e, p, d);
}
int mriRefineHexTransitionCase3(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase3, "hexahedron case 3", e, p, d);
}
int mriRefineHexTransitionCase4(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase4, "hexahedron case 4", e, p, d);
}
int mriRefineHexTransitionCase5(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase5, "hexahedron case 5", e, p, d);
}
int mriRefineHexTransitionCase6(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase6, "hexahedron case 6", e, p, d);
}
int mriRefineHexTransitionCase7(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase7, "hexahedron case 7", e, p, d);
}
int mriRefineHexTransitionCase8(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase8, "hexahedron case 8", e, p, d);
}
int mriRefineHexTransitionCase8Retain(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase8Retain, "hexahedron case 8 keeping the face", e, p, d);
}
int mriRefineHexTransitionCase10(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase10, "hexahedron case 10", e, p, d);
}
int mriRefineHexTransitionCase11(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase11, "hexahedron case 11", e, p, d);
}
int mriRefineHexTransitionCase12(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase12, "hexahedron case 12", e, p, d);
}
int mriRefineHexTransitionCase14(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase14, "hexahedron case 14", e, p, d);
}
int mriRefineHexTransitionCase16(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase16, "hexahedron case 16", e, p, d);
}
int mriRefineHexTransitionCase17(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase17, "hexahedron case 17", e, p, d);
}
int mriRefineHexTransitionCase19(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase19, "hexahedron case 19", e, p, d);
}
int mriRefineHexTransitionCase20(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase20, "hexahedron case 20", e, p, d);
}
int mriRefineHexTransitionCase21(Element* e, const std::int32_t* p, unsigned char d) {
    return mriiHexTransition(mrt::kHexCase21, "hexahedron case 21", e, p, d);
}

// Maps a classified case to its function for the method passed in, not for the global
// refineMethod. Null comes back for numbers without a template here, such as 0 and 13, so test the
// result before calling it.
RefineHexTransition mriiHexTransitionTemplate(int caseValue, int method) {
    const bool retain = method == 2;
    switch (caseValue) {
        case 1: return mriRefineHexTransitionCase1;
        case 2: return mriRefineHexTransitionCase2;
        case 3: return mriRefineHexTransitionCase3;
        case 4: return mriRefineHexTransitionCase4;
        case 5: return mriRefineHexTransitionCase5;
        case 6: return mriRefineHexTransitionCase6;
        case 7:
        case 9: return mriRefineHexTransitionCase7;
        case 8: return retain ? mriRefineHexTransitionCase8Retain : mriRefineHexTransitionCase8;
        case 10: return mriRefineHexTransitionCase10;
        case 11: return mriRefineHexTransitionCase11;
        case 12: return mriRefineHexTransitionCase12;
        case 14: return mriRefineHexTransitionCase14;
        case 16: return mriRefineHexTransitionCase16;
        // Outside method 2 this hands out the function of case 12, so the rotation found for case
        // 17 is then read against the corners of case 12's table. Case 20 does the same with 16.
        case 17: return retain ? mriRefineHexTransitionCase17 : mriRefineHexTransitionCase12;
        // Cases 19 and 21 have no substitute outside method 2 and give null there.
        case 19: return retain ? mriRefineHexTransitionCase19 : nullptr;
        case 20: return retain ? mriRefineHexTransitionCase20 : mriRefineHexTransitionCase16;
        case 21: return retain ? mriRefineHexTransitionCase21 : nullptr;
        default: return nullptr;
    }
}
