// The hexahedron transition templates and the classifier's tables, in the
// refinement notation (transition_notation.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "work/mesh/refine/transition_notation.h"

namespace mrt {

// ---- The templates --------------------------------------------------------------------
// Every face of the parent is cut by the fan from its centre over its corners
// and the mid-points of its split edges (an edge is split when one of its
// ends is flagged); a face without a split edge stays whole; under the
// kind-keeping method a face with all four corners flagged is cut into four
// quadrilaterals. Every sub-element is the cone from C over one face piece;
// the tail makes the six cones at a corner whose three edges are all split.

// One flagged corner {0}.
inline constexpr HexTransition<7, 15, 1> kHexCase1{
    "M01 M03 F0123 M04 F0145 F0347 C",
    "pyr[5 6 2 1 C] pyr[7 6 5 4 C] pyr[3 2 6 7 C] tet[C F0347 M04 4]"
    "tet[C M04 F0145 4] tet[F0145 M01 C 1] tet[M01 F0123 C 1] tet[C F0145 1 5]"
    "tet[C F0145 5 4] tet[C F0123 2 1] tet[F0123 C 2 3] tet[C F0123 M03 3]"
    "tet[C M03 F0347 3] tet[F0347 C 7 4] tet[F0347 C 3 7]",
    "0"};

// The two ends of an edge {0, 3}.
inline constexpr HexTransition<10, 16, 2> kHexCase2{
    "M01 M23 M03 F0123 M04 F0145 F2367 M37 F0347 C",
    "pyr[7 6 5 4 C] pyr[5 6 2 1 C] tet[M04 F0145 C 4] tet[M04 C F0347 4]"
    "tet[M37 F0347 C 7] tet[F2367 M37 C 7] tet[M23 F2367 C 2] tet[F0123 M23 C 2]"
    "tet[M01 F0123 C 1] tet[F0145 M01 C 1] tet[C F0123 2 1] tet[F0347 C 7 4]"
    "tet[F0145 C 4 5] tet[F0145 C 5 1] tet[C F2367 7 6] tet[C F2367 6 2]",
    "0 3"};

// Two corners diagonal on a face {0, 7}.
inline constexpr HexTransition<12, 21, 2> kHexCase3{
    "M01 M03 F0123 M04 F0145 F2367 M37 F0347 C M47 M67 F4567",
    "pyr[5 6 2 1 C] tet[F0145 C M04 4] tet[M04 C F0347 4] tet[F0347 C M47 4]"
    "tet[M47 C F4567 4] tet[F0123 C M01 1] tet[M01 C F0145 1] tet[M67 C F2367 6]"
    "tet[F4567 C M67 6] tet[M03 C F0123 3] tet[F0347 C M03 3] tet[M37 C F0347 3]"
    "tet[F2367 C M37 3] tet[C F4567 4 5] tet[C F4567 5 6] tet[F0145 C 5 1]"
    "tet[F0145 C 4 5] tet[F0123 C 1 2] tet[F0123 C 2 3] tet[F2367 C 3 2]"
    "tet[F2367 C 2 6]",
    "0 7"};

// Two corners diagonal through the body {0, 6}.
inline constexpr HexTransition<13, 24, 2> kHexCase4{
    "M01 M03 F0123 M04 F0145 F1256 M26 F2367 F0347 C M56 M67 F4567",
    "tet[M01 C F0145 1] tet[F0123 C M01 1] tet[1 C F0145 5] tet[F0145 C 4 5]"
    "tet[F0145 C M04 4] tet[M04 C F0347 4] tet[F0347 C 7 4] tet[F0347 C 3 7]"
    "tet[F0347 C M03 3] tet[M03 C F0123 3] tet[F4567 C M56 5] tet[M56 C F1256 5]"
    "tet[F1256 C 1 5] tet[F1256 C 2 1] tet[F1256 C M26 2] tet[M26 C F2367 2]"
    "tet[F2367 C 3 2] tet[F2367 C 7 3] tet[M67 C F4567 7] tet[F2367 C M67 7]"
    "tet[F0123 C 1 2] tet[F0123 C 2 3] tet[F4567 C 5 4] tet[F4567 C 4 7]",
    "0 6"};

// Three corners of a face {1, 2, 3}.
inline constexpr HexTransition<13, 17, 3> kHexCase5{
    "M01 M12 M23 M03 F0123 F0145 M15 F1256 M26 F2367 M37 F0347 C",
    "tet[F0347 C M37 7] tet[M37 C F2367 7] tet[F2367 C M26 6] tet[M26 C F1256 6]"
    "tet[F1256 C M15 5] tet[M15 C F0145 5] tet[M03 C F0347 0] tet[F0123 C M03 0]"
    "tet[M01 C F0123 0] tet[F0145 C M01 0] tet[F0145 C 0 4] tet[C F0347 0 4]"
    "tet[F0145 C 4 5] tet[F1256 C 5 6] tet[F2367 C 6 7] tet[F0347 C 7 4]"
    "pyr[7 6 5 4 C]",
    "1 2 3"};

// An edge and a corner off it {1, 2, 7}.
inline constexpr HexTransition<15, 22, 3> kHexCase6{
    "M01 M12 M23 F0123 F0145 M15 F1256 M26 F2367 M37 F0347 C M67 M47 F4567",
    "tet[M15 C F0145 5] tet[F1256 C M15 5] tet[M26 C F1256 6] tet[F2367 C M26 6]"
    "tet[M67 C F2367 6] tet[F4567 C M67 6] tet[F0347 C M47 4] tet[M47 C F4567 4]"
    "tet[M37 C F0347 3] tet[F2367 C M37 3] tet[F0123 C M23 3] tet[M23 C F2367 3]"
    "tet[M01 C F0123 0] tet[F0145 C M01 0] tet[F4567 C 6 5] tet[F1256 C 5 6]"
    "tet[C F4567 4 5] tet[F0145 C 4 5] tet[C F0347 0 4] tet[F0145 C 0 4]"
    "tet[F0347 C 0 3] tet[C F0123 0 3]",
    "1 2 7"};

// The three neighbours of corner 5, with or without it: {1, 4, 6}, {1, 4, 5, 6}.
inline constexpr HexTransition<16, 18, 4> kHexCase7{
    "M01 M12 F0123 M04 F0145 M15 F1256 M26 F2367 F0347 C M45 M56 M67 M47 F4567",
    "tet[F0145 M04 C 0] tet[F0347 C M04 0] tet[M01 F0145 C 0] tet[M01 C F0123 0]"
    "tet[F0123 C 3 0] tet[F0347 C 0 3] tet[F0347 C 3 7] tet[C F2367 3 7]"
    "tet[F2367 C 3 2] tet[C F0123 3 2] tet[C M47 F4567 7] tet[C F0347 M47 7]"
    "tet[F2367 C M67 7] tet[M67 C F4567 7] tet[C F2367 M26 2] tet[C M26 F1256 2]"
    "tet[F1256 M12 C 2] tet[M12 F0123 C 2]",
    "1 4 5 6"};

// The points for a set that splits the four edges of face 0123 and the four edges leading from it
// to face 4567. That makes 8 mid-points, the centres of five faces and C, 14 in all. Face 4567 has
// no split edge and stays whole, so neither its mid-points nor F4567 appear. The first template
// argument of a HexTransition using this list has to equal the number of names, so a name added
// here changes every template that shares the list.
inline constexpr std::string_view kHexAllPoints14 =
    "M01 M12 M23 M03 F0123 M04 F0145 M15 F1256 M26 F2367 M37 F0347 C";
// The 13 pieces that keep clear of corners 0 to 3, shared by both cuts of the whole face. The
// uncut face 4567 is the base of the one pyramid. Each of the four side faces adds three
// tetrahedra: F0145, for example, gives those over 4 5, over 5 M15 and over M04 4. With the tail
// "0 1 2 3" the four corners add 4 times 6, so kHexCase8 makes 13 + 24 = 37 sub-elements. A change
// here changes kHexCase8Retain as well.
inline constexpr std::string_view kHexCase8Own =
    "pyr[7 6 5 4 C] tet[F0145 M15 C 5] tet[M15 F1256 C 5] tet[F1256 M26 C 6]"
    "tet[M26 F2367 C 6] tet[F2367 M37 C 7] tet[M37 F0347 C 7] tet[F0347 M04 C 4]"
    "tet[M04 F0145 C 4] tet[F0145 C 4 5] tet[F1256 C 5 6] tet[F2367 C 6 7]"
    "tet[F0347 C 7 4]";

// A whole face {0, 1, 2, 3}, into tetrahedra at the face.
inline constexpr HexTransition<14, 13, 4> kHexCase8{kHexAllPoints14, kHexCase8Own, "0 1 2 3"};

// A whole face {0, 1, 2, 3}, the face into four quadrilaterals.
// Positions 0 to 12 as above; then the face's four quadrilaterals and the
// tetrahedra about corners 0 to 3.
inline constexpr std::string_view kHexCase8RetainCorners =
    "pyr[M12 F0123 M01 1 C] pyr[M23 F0123 M12 2 C] pyr[M03 F0123 M23 3 C]"
    "pyr[M01 F0123 M03 0 C] tet[F0145 M04 C 0] tet[F0347 C M04 0] tet[M15 F0145 C 1]"
    "tet[F1256 M15 C 1] tet[M26 F1256 C 2] tet[F2367 M26 C 2] tet[C F0347 M37 3]"
    "tet[C M37 F2367 3] tet[M01 F0145 C 0] tet[C F0145 M01 1] tet[M12 F1256 C 1]"
    "tet[C F1256 M12 2] tet[C M23 F2367 2] tet[F2367 M23 C 3] tet[M03 F0347 C 3]"
    "tet[C F0347 M03 0]";
// The corner text takes the place of the tail, so the tail is empty and its count 0; a tail would
// cut face 0123 into triangles again. Each of the four corners gets one pyramid over its
// quadrilateral and four tetrahedra on the two side faces: corner 0 has pyr[M01 F0123 M03 0 C] and
// the tetrahedra that name corner 0. That is 4 times 5, or 20 pieces, and with the 13 shared ones
// the 33 of the second argument.
inline constexpr HexTransition<14, 33, 0> kHexCase8Retain{kHexAllPoints14, kHexCase8Own, kHexCase8RetainCorners, ""};

// Two opposite parallel edges {0, 2, 4, 6}.
inline constexpr HexTransition<17, 20, 4> kHexCase10{
    "M01 M12 M23 M03 F0123 M04 F0145 F1256 M26 F2367 F0347 C M45 M56 M67 M47 F4567",
    "tet[F0123 C M01 1] tet[M01 C F0145 1] tet[M12 C F0123 1] tet[F1256 C M12 1]"
    "tet[F0145 C M45 5] tet[M45 C F4567 5] tet[F4567 C M56 5] tet[M56 C F1256 5]"
    "tet[F0145 C 5 1] tet[F1256 C 1 5] tet[F4567 C M47 7] tet[M47 C F0347 7]"
    "tet[M67 C F4567 7] tet[F2367 C M67 7] tet[F0347 C M03 3] tet[M03 C F0123 3]"
    "tet[M23 C F2367 3] tet[F0123 C M23 3] tet[F0347 C 3 7] tet[F2367 C 7 3]",
    "0 2 4 6"};

// A path of three edges in three directions {0, 2, 3, 6}.
inline constexpr HexTransition<16, 18, 4> kHexCase11{
    "M01 M12 M23 M03 F0123 M04 F0145 F1256 M26 F2367 M37 F0347 C M56 M67 F4567",
    "tet[F0123 C M01 1] tet[M01 C F0145 1] tet[M12 C F0123 1] tet[F1256 C M12 1]"
    "tet[F0145 C M04 4] tet[M04 C F0347 4] tet[F0347 C M37 7] tet[M37 C F2367 7]"
    "tet[M67 C F4567 7] tet[F2367 C M67 7] tet[F0145 C 5 1] tet[F1256 C 1 5]"
    "tet[F0145 C 4 5] tet[F4567 C 5 4] tet[F0347 C 7 4] tet[F4567 C 4 7]"
    "tet[F4567 C M56 5] tet[M56 C F1256 5]",
    "0 2 3 6"};

// Only M56 and M67 are left out, since with {0, 1, 2, 3, 4} neither end of edges 5-6 and 6-7 is
// flagged. The set {1, 2, 3, 4} splits the same ten edges, because corner 0 has the flagged
// neighbours 1, 3 and 4, so one list serves both. The piece counts can be checked by the fans: a
// face gives 4 triangles plus one for each split edge, here 8 + 8 + 8 + 7 + 7 + 6 = 44, which is
// the 14 own pieces and 5 tails of 6 in kHexCase12. With face 0123 in four quadrilaterals,
// kHexCase17 has 40, or 34 + 6.
inline constexpr std::string_view kHexAllPoints17 =
    "M01 M12 M23 M03 F0123 M04 F0145 M15 F1256 M26 F2367 M37 F0347 C M45 M47 F4567";

// Three corners of a face and the corner above the fourth {1, 2, 3, 4}; also
// a face and one corner above it {0, 1, 2, 3, 4} into tetrahedra.
inline constexpr HexTransition<17, 14, 5> kHexCase12{
    kHexAllPoints17,
    "tet[F0145 C M45 5] tet[M45 C F4567 5] tet[M15 C F0145 5] tet[F1256 C M15 5]"
    "tet[M26 C F1256 6] tet[F2367 C M26 6] tet[F0347 C M37 7] tet[M37 C F2367 7]"
    "tet[M47 C F0347 7] tet[F4567 C M47 7] tet[F1256 C 5 6] tet[F4567 C 6 5]"
    "tet[F2367 C 6 7] tet[F4567 C 7 6]",
    "0 1 2 3 4"};

// The mirror image of the three-edge path {1, 2, 3, 7}.
inline constexpr HexTransition<16, 18, 4> kHexCase14{
    "M01 M12 M23 M03 F0123 F0145 M15 F1256 M26 F2367 M37 F0347 C M47 F4567 M67",
    "tet[M01 C F0123 0] tet[F0145 C M01 0] tet[M03 C F0347 0] tet[F0123 C M03 0]"
    "tet[F0347 C M47 4] tet[M47 C F4567 4] tet[M15 C F0145 5] tet[F1256 C M15 5]"
    "tet[M26 C F1256 6] tet[F2367 C M26 6] tet[M67 C F2367 6] tet[F4567 C M67 6]"
    "tet[F0347 C 4 0] tet[F0145 C 0 4] tet[F0145 C 4 5] tet[F4567 C 5 4]"
    "tet[F1256 C 5 6] tet[F4567 C 6 5]",
    "1 2 3 7"};

// Only M01 is left out, since corners 0 and 1 are the ends of the one edge without a flag. Leaving
// out flag 7 or flag 6 changes nothing, because all three neighbours of that corner are flagged
// and its edges are split anyway. Two faces give 7 triangles and four give 8, so there are 46
// pieces: 10 own and 6 tails of 6 in kHexCase16. kHexCase20 turns the 16 triangles of faces 2367
// and 4567 into 8 quadrilaterals, which leaves 38. Its tail is empty because each of corners 2 to
// 7 lies on one of these two faces.
inline constexpr std::string_view kHexAllPoints18 =
    "M12 M23 M03 F0123 M04 F0145 M15 F1256 M26 F2367 M37 F0347 C M45 M56 M67 M47 F4567";

// All but an edge and a corner off it, {2, 3, 4, 5, 6} or {2, 3, 4, 5, 7};
// also two adjacent faces {2, 3, 4, 5, 6, 7} into tetrahedra.
inline constexpr HexTransition<18, 10, 6> kHexCase16{
    kHexAllPoints18,
    "tet[M04 C F0145 0] tet[F0347 C M04 0] tet[M03 C F0347 0] tet[F0123 C M03 0]"
    "tet[F0145 C M15 1] tet[M15 C F1256 1] tet[F1256 C M12 1] tet[M12 C F0123 1]"
    "tet[F0123 C 0 1] tet[F0145 C 1 0]",
    "2 3 4 5 6 7"};

// A face and one corner above it {0, 1, 2, 3, 4}, the face into quadrilaterals.
inline constexpr HexTransition<17, 34, 1> kHexCase17{
    kHexAllPoints17,
    "pyr[M12 F0123 M01 1 C] pyr[M23 F0123 M12 2 C] pyr[M03 F0123 M23 3 C] pyr[M01 F0123 M03 0 C]"
    "tet[F0145 M01 C 1] tet[M01 F0145 C 0] tet[M12 F1256 C 1] tet[F1256 M12 C 2]"
    "tet[M23 F2367 C 2] tet[F2367 M23 C 3] tet[M03 F0347 C 3] tet[F0347 M03 C 0]"
    "tet[M15 F0145 C 1] tet[F0145 M15 C 5] tet[M15 F1256 C 5] tet[F1256 M15 C 1]"
    "tet[M26 F1256 C 2] tet[F1256 M26 C 6] tet[F2367 M26 C 2] tet[M26 F2367 C 6]"
    "tet[F0347 M37 C 3] tet[M37 F0347 C 7] tet[M37 F2367 C 3] tet[F2367 M37 C 7]"
    "tet[F4567 C 7 6] tet[F2367 C 6 7] tet[F1256 C 5 6] tet[F4567 C 6 5]"
    "tet[F4567 M45 C 5] tet[M45 F0145 C 5] tet[M47 F4567 C 7] tet[F0347 M47 C 7]"
    "tet[F0145 M04 C 0] tet[M04 F0347 C 0]",
    "4"};

// All 12 mid-points, all 6 face centres and C. In {1, 2, 3, 4, 6, 7} the unflagged corners 0 and 5
// lie diagonally on face 0145, so no edge joins them and every edge has a flagged end. Fans alone
// would give 6 times 8 = 48 pieces. Each face kept in quadrilaterals saves 4 of them: kHexCase19
// keeps one face and has 44, which is 20 own and 4 tails of 6, and kHexCase21 keeps three and has
// 36, which is 30 own and one tail.
inline constexpr std::string_view kHexAllPoints19 =
    "M01 M12 M23 M03 F0123 M04 F0145 M15 F1256 M26 F2367 M37 F0347 C M45 M56 M67 M47 F4567";

// All but a face diagonal {1, 2, 3, 4, 6, 7}, the whole face into quadrilaterals.
inline constexpr HexTransition<19, 20, 4> kHexCase19{
    kHexAllPoints19,
    "pyr[M67 F2367 M26 6 C] pyr[M37 F2367 M67 7 C] pyr[M23 F2367 M37 3 C] pyr[M26 F2367 M23 2 C]"
    "tet[M23 F0123 C 3] tet[F0123 M03 C 3] tet[M03 F0347 C 3] tet[F0347 M37 C 3]"
    "tet[F1256 M12 C 2] tet[M12 F0123 C 2] tet[M26 F1256 C 2] tet[F0123 M23 C 2]"
    "tet[M26 C F1256 6] tet[F1256 C M56 6] tet[M56 C F4567 6] tet[F4567 C M67 6]"
    "tet[F0347 C M37 7] tet[M47 C F0347 7] tet[M67 C F4567 7] tet[F4567 C M47 7]",
    "0 1 4 5"};

// Two adjacent faces {2, 3, 4, 5, 6, 7}, both into quadrilaterals.
inline constexpr HexTransition<18, 38, 0> kHexCase20{
    kHexAllPoints18,
    "pyr[M23 F2367 M37 3 C] pyr[M26 F2367 M23 2 C] pyr[M67 F2367 M26 6 C] pyr[M37 F2367 M67 7 C]"
    "pyr[M47 F4567 M45 4 C] pyr[M45 F4567 M56 5 C] pyr[M56 F4567 M67 6 C] pyr[M67 F4567 M47 7 C]"
    "tet[F0123 C 0 1] tet[F0145 C 1 0] tet[F0123 M12 C 1] tet[M12 F1256 C 1]"
    "tet[M15 F0145 C 1] tet[F1256 M15 C 1] tet[F0145 M04 C 0] tet[M04 F0347 C 0]"
    "tet[F0347 M03 C 0] tet[M03 F0123 C 0] tet[M04 F0145 C 4] tet[F0347 M04 C 4]"
    "tet[M47 F0347 C 4] tet[F0145 M45 C 4] tet[M45 F0145 C 5] tet[F0145 M15 C 5]"
    "tet[M15 F1256 C 5] tet[F1256 M56 C 5] tet[M56 F1256 C 6] tet[F1256 M26 C 6]"
    "tet[M26 F1256 C 2] tet[F1256 M12 C 2] tet[M12 F0123 C 2] tet[F0123 M23 C 2]"
    "tet[F0347 M37 C 3] tet[M03 F0347 C 3] tet[F0123 M03 C 3] tet[M23 F0123 C 3]"
    "tet[F0347 M47 C 7] tet[M37 F0347 C 7]",
    ""};

// All but one corner {1, 2, 3, 4, 5, 6, 7}, three faces into quadrilaterals.
inline constexpr HexTransition<19, 30, 1> kHexCase21{
    kHexAllPoints19,
    "pyr[M67 F2367 M26 6 C] pyr[M37 F2367 M67 7 C] pyr[M23 F2367 M37 3 C] pyr[M26 F2367 M23 2 C]"
    "pyr[M47 F4567 M45 4 C] pyr[M45 F4567 M56 5 C] pyr[M56 F4567 M67 6 C] pyr[M67 F4567 M47 7 C]"
    "pyr[M15 F1256 M12 1 C] pyr[M12 F1256 M26 2 C] pyr[M56 F1256 M15 5 C] pyr[M26 F1256 M56 6 C]"
    "tet[M01 F0123 C 1] tet[F0145 M01 C 1] tet[M15 F0145 C 1] tet[F0123 M12 C 1]"
    "tet[F0123 C M12 2] tet[M23 C F0123 2] tet[F0123 C M23 3] tet[M03 C F0123 3]"
    "tet[F0347 C M03 3] tet[M37 C F0347 3] tet[M15 C F0145 5] tet[F0145 C M45 5]"
    "tet[M45 C F0145 4] tet[F0145 C M04 4] tet[F0347 C M47 4] tet[M04 C F0347 4]"
    "tet[F0347 C M37 7] tet[M47 C F0347 7]",
    "0"};

// ---- The classifier's tables ----------------------------------------------------------

// For each case, its flagged sets (stored corners) with the rotation handed
// over for each. Case 10's {0, 3, 5, 6} and {1, 2, 4, 7} are carried there
// by a quarter turn as well, so that no entry of a case that rotates leaves
// a stale rotation from the element before.
inline constexpr CaseList kHexCaseLists[] = {
    {1, "{0}: 0 1 2 3 4 5 6 7; {1}: 1 2 3 0 5 6 7 4; {2}: 2 3 0 1 6 7 4 5; {3}: 3 0 1 2 7 4 5 6; {4}: 4 7 6 5 0 3 2 1;"
        "{5}: 5 4 7 6 1 0 3 2; {6}: 6 5 4 7 2 1 0 3; {7}: 7 6 5 4 3 2 1 0"},
    {2, "{0, 1}: 1 2 3 0 5 6 7 4; {0, 3}: 0 1 2 3 4 5 6 7; {0, 4}: 0 3 7 4 1 2 6 5; {1, 2}: 2 3 0 1 6 7 4 5;"
        "{1, 5}: 1 0 4 5 2 3 7 6; {2, 3}: 3 0 1 2 7 4 5 6; {2, 6}: 6 7 3 2 5 4 0 1; {3, 7}: 3 2 6 7 0 1 5 4;"
        "{4, 5}: 4 7 6 5 0 3 2 1; {4, 7}: 7 6 5 4 3 2 1 0; {5, 6}: 5 4 7 6 1 0 3 2; {6, 7}: 6 5 4 7 2 1 0 3"},
    {3, "{0, 2}: 2 6 7 3 1 5 4 0; {0, 5}: 0 3 7 4 1 2 6 5; {0, 7}: 0 1 2 3 4 5 6 7; {1, 3}: 1 5 6 2 0 4 7 3;"
        "{1, 4}: 1 2 3 0 5 6 7 4; {1, 6}: 1 0 4 5 2 3 7 6; {2, 5}: 2 3 0 1 6 7 4 5; {2, 7}: 2 1 5 6 3 0 4 7;"
        "{3, 4}: 3 2 6 7 0 1 5 4; {3, 6}: 3 0 1 2 7 4 5 6; {4, 6}: 4 0 3 7 5 1 2 6; {5, 7}: 5 1 0 4 6 2 3 7"},
    {4, "{0, 6}: 0 1 2 3 4 5 6 7; {1, 7}: 1 2 3 0 5 6 7 4; {2, 4}: 2 3 0 1 6 7 4 5; {3, 5}: 3 0 1 2 7 4 5 6"},
    {5, "{0, 1, 2}: 3 0 1 2 7 4 5 6; {0, 1, 3}: 2 3 0 1 6 7 4 5; {0, 1, 4}: 5 1 0 4 6 2 3 7;"
        "{0, 1, 5}: 4 5 1 0 7 6 2 3; {0, 2, 3}: 1 2 3 0 5 6 7 4; {0, 3, 4}: 7 4 0 3 6 5 1 2;"
        "{0, 3, 7}: 4 0 3 7 5 1 2 6; {0, 4, 5}: 1 0 4 5 2 3 7 6; {0, 4, 7}: 3 7 4 0 2 6 5 1;"
        "{1, 2, 3}: 0 1 2 3 4 5 6 7; {1, 2, 5}: 6 2 1 5 7 3 0 4; {1, 2, 6}: 5 6 2 1 4 7 3 0;"
        "{1, 4, 5}: 0 4 5 1 3 7 6 2; {1, 5, 6}: 2 1 5 6 3 0 4 7; {2, 3, 6}: 7 3 2 6 4 0 1 5;"
        "{2, 3, 7}: 6 7 3 2 5 4 0 1; {2, 5, 6}: 1 5 6 2 0 4 7 3; {2, 6, 7}: 3 2 6 7 0 1 5 4;"
        "{3, 4, 7}: 0 3 7 4 1 2 6 5; {3, 6, 7}: 2 6 7 3 1 5 4 0; {4, 5, 6}: 7 6 5 4 3 2 1 0;"
        "{4, 5, 7}: 6 5 4 7 2 1 0 3; {4, 6, 7}: 5 4 7 6 1 0 3 2; {5, 6, 7}: 4 7 6 5 0 3 2 1"},
    {6, "{0, 1, 6}: 3 0 1 2 7 4 5 6; {0, 1, 7}: 5 1 0 4 6 2 3 7; {0, 2, 4}: 7 4 0 3 6 5 1 2;"
        "{0, 2, 6}: 5 6 2 1 4 7 3 0; {0, 3, 5}: 2 3 0 1 6 7 4 5; {0, 3, 6}: 4 0 3 7 5 1 2 6;"
        "{0, 4, 6}: 1 0 4 5 2 3 7 6; {0, 5, 6}: 7 6 5 4 3 2 1 0; {0, 6, 7}: 2 6 7 3 1 5 4 0;"
        "{1, 2, 4}: 6 2 1 5 7 3 0 4; {1, 2, 7}: 0 1 2 3 4 5 6 7; {1, 3, 5}: 4 5 1 0 7 6 2 3;"
        "{1, 3, 7}: 6 7 3 2 5 4 0 1; {1, 4, 7}: 3 7 4 0 2 6 5 1; {1, 5, 7}: 2 1 5 6 3 0 4 7;"
        "{1, 6, 7}: 4 7 6 5 0 3 2 1; {2, 3, 4}: 1 2 3 0 5 6 7 4; {2, 3, 5}: 7 3 2 6 4 0 1 5;"
        "{2, 4, 5}: 0 4 5 1 3 7 6 2; {2, 4, 6}: 3 2 6 7 0 1 5 4; {2, 4, 7}: 5 4 7 6 1 0 3 2;"
        "{3, 4, 5}: 6 5 4 7 2 1 0 3; {3, 5, 6}: 1 5 6 2 0 4 7 3; {3, 5, 7}: 0 3 7 4 1 2 6 5"},
    {7, "{0, 2, 5}: 6 5 4 7 2 1 0 3; {0, 2, 7}: 4 7 6 5 0 3 2 1; {0, 5, 7}: 3 0 1 2 7 4 5 6;"
        "{1, 3, 4}: 5 4 7 6 1 0 3 2; {1, 3, 6}: 7 6 5 4 3 2 1 0; {1, 4, 6}: 0 1 2 3 4 5 6 7;"
        "{2, 5, 7}: 1 2 3 0 5 6 7 4; {3, 4, 6}: 2 3 0 1 6 7 4 5"},
    {8, "{0, 1, 2, 3}: 0 1 2 3 4 5 6 7; {0, 1, 4, 5}: 4 5 1 0 7 6 2 3; {0, 3, 4, 7}: 0 3 7 4 1 2 6 5;"
        "{1, 2, 5, 6}: 5 6 2 1 4 7 3 0; {2, 3, 6, 7}: 3 2 6 7 0 1 5 4; {4, 5, 6, 7}: 7 6 5 4 3 2 1 0"},
    {9, "{0, 1, 2, 5}: 6 5 4 7 2 1 0 3; {0, 1, 3, 4}: 5 4 7 6 1 0 3 2; {0, 2, 3, 7}: 4 7 6 5 0 3 2 1;"
        "{0, 4, 5, 7}: 3 0 1 2 7 4 5 6; {1, 2, 3, 6}: 7 6 5 4 3 2 1 0; {1, 4, 5, 6}: 0 1 2 3 4 5 6 7;"
        "{2, 5, 6, 7}: 1 2 3 0 5 6 7 4; {3, 4, 6, 7}: 2 3 0 1 6 7 4 5"},
    {10, "{0, 1, 6, 7}: 0 3 7 4 1 2 6 5; {0, 2, 4, 6}: 0 1 2 3 4 5 6 7; {1, 3, 5, 7}: 1 2 3 0 5 6 7 4;"
         "{2, 3, 4, 5}: 3 7 4 0 2 6 5 1; {0, 3, 5, 6}: 3 2 6 7 0 1 5 4; {1, 2, 4, 7}: 1 0 4 5 2 3 7 6"},
    {11, "{0, 1, 2, 4}: 2 3 0 1 6 7 4 5; {0, 1, 3, 7}: 1 2 3 0 5 6 7 4; {0, 1, 5, 6}: 0 4 5 1 3 7 6 2;"
         "{0, 2, 3, 6}: 0 1 2 3 4 5 6 7; {0, 3, 4, 5}: 3 7 4 0 2 6 5 1; {0, 4, 6, 7}: 6 5 4 7 2 1 0 3;"
         "{1, 2, 3, 5}: 3 0 1 2 7 4 5 6; {1, 2, 6, 7}: 1 5 6 2 0 4 7 3; {1, 4, 5, 7}: 7 6 5 4 3 2 1 0;"
         "{2, 3, 4, 7}: 2 6 7 3 1 5 4 0; {2, 4, 5, 6}: 4 7 6 5 0 3 2 1; {3, 5, 6, 7}: 5 4 7 6 1 0 3 2"},
    {12, "{0, 1, 2, 7}: 3 0 1 2 7 4 5 6; {0, 1, 3, 6}: 2 3 0 1 6 7 4 5; {0, 1, 4, 6}: 5 1 0 4 6 2 3 7;"
         "{0, 1, 5, 7}: 4 5 1 0 7 6 2 3; {0, 2, 3, 5}: 1 2 3 0 5 6 7 4; {0, 2, 4, 5}: 1 0 4 5 2 3 7 6;"
         "{0, 2, 4, 7}: 3 7 4 0 2 6 5 1; {0, 2, 5, 6}: 1 5 6 2 0 4 7 3; {0, 2, 6, 7}: 3 2 6 7 0 1 5 4;"
         "{0, 3, 4, 6}: 7 4 0 3 6 5 1 2; {0, 3, 5, 7}: 4 0 3 7 5 1 2 6; {0, 5, 6, 7}: 4 7 6 5 0 3 2 1;"
         "{1, 2, 3, 4}: 0 1 2 3 4 5 6 7; {1, 2, 4, 6}: 5 6 2 1 4 7 3 0; {1, 2, 5, 7}: 6 2 1 5 7 3 0 4;"
         "{1, 3, 4, 5}: 0 4 5 1 3 7 6 2; {1, 3, 4, 7}: 0 3 7 4 1 2 6 5; {1, 3, 5, 6}: 2 1 5 6 3 0 4 7;"
         "{1, 3, 6, 7}: 2 6 7 3 1 5 4 0; {1, 4, 6, 7}: 5 4 7 6 1 0 3 2; {2, 3, 4, 6}: 7 3 2 6 4 0 1 5;"
         "{2, 3, 5, 7}: 6 7 3 2 5 4 0 1; {2, 4, 5, 7}: 6 5 4 7 2 1 0 3; {3, 4, 5, 6}: 7 6 5 4 3 2 1 0"},
    {14, "{0, 1, 2, 6}: 3 0 1 2 7 4 5 6; {0, 1, 3, 5}: 2 3 0 1 6 7 4 5; {0, 1, 4, 7}: 5 1 0 4 6 2 3 7;"
         "{0, 2, 3, 4}: 1 2 3 0 5 6 7 4; {0, 3, 6, 7}: 4 0 3 7 5 1 2 6; {0, 4, 5, 6}: 7 6 5 4 3 2 1 0;"
         "{1, 2, 3, 7}: 0 1 2 3 4 5 6 7; {1, 2, 4, 5}: 6 2 1 5 7 3 0 4; {1, 5, 6, 7}: 4 7 6 5 0 3 2 1;"
         "{2, 3, 5, 6}: 7 3 2 6 4 0 1 5; {2, 4, 6, 7}: 5 4 7 6 1 0 3 2; {3, 4, 5, 7}: 6 5 4 7 2 1 0 3"},
    {16, "{0, 1, 2, 4, 6}: 7 3 2 6 4 0 1 5; {0, 1, 2, 4, 7}: 6 5 4 7 2 1 0 3; {0, 1, 2, 6, 7}: 5 4 7 6 1 0 3 2;"
         "{0, 1, 3, 5, 6}: 4 7 6 5 0 3 2 1; {0, 1, 3, 5, 7}: 6 2 1 5 7 3 0 4; {0, 1, 3, 6, 7}: 5 4 7 6 1 0 3 2;"
         "{0, 1, 4, 6, 7}: 2 3 0 1 6 7 4 5; {0, 1, 5, 6, 7}: 2 3 0 1 6 7 4 5; {0, 2, 3, 4, 5}: 7 6 5 4 3 2 1 0;"
         "{0, 2, 3, 4, 6}: 5 1 0 4 6 2 3 7; {0, 2, 3, 5, 6}: 4 7 6 5 0 3 2 1; {0, 2, 4, 5, 6}: 7 3 2 6 4 0 1 5;"
         "{0, 2, 4, 6, 7}: 5 1 0 4 6 2 3 7; {0, 3, 4, 5, 6}: 1 2 3 0 5 6 7 4; {0, 3, 5, 6, 7}: 1 2 3 0 5 6 7 4;"
         "{1, 2, 3, 4, 5}: 7 6 5 4 3 2 1 0; {1, 2, 3, 4, 7}: 6 5 4 7 2 1 0 3; {1, 2, 3, 5, 7}: 4 0 3 7 5 1 2 6;"
         "{1, 2, 4, 5, 7}: 3 0 1 2 7 4 5 6; {1, 2, 4, 6, 7}: 3 0 1 2 7 4 5 6; {1, 3, 4, 5, 7}: 6 2 1 5 7 3 0 4;"
         "{1, 3, 5, 6, 7}: 4 0 3 7 5 1 2 6; {2, 3, 4, 5, 6}: 0 1 2 3 4 5 6 7; {2, 3, 4, 5, 7}: 0 1 2 3 4 5 6 7"},
    {17, "{0, 1, 2, 3, 4}: 0 1 2 3 4 5 6 7; {0, 1, 2, 3, 5}: 1 2 3 0 5 6 7 4; {0, 1, 2, 3, 6}: 2 3 0 1 6 7 4 5;"
         "{0, 1, 2, 3, 7}: 3 0 1 2 7 4 5 6; {0, 1, 2, 4, 5}: 1 0 4 5 2 3 7 6; {0, 1, 2, 5, 6}: 1 5 6 2 0 4 7 3;"
         "{0, 1, 3, 4, 5}: 0 4 5 1 3 7 6 2; {0, 1, 3, 4, 7}: 0 3 7 4 1 2 6 5; {0, 1, 4, 5, 6}: 5 1 0 4 6 2 3 7;"
         "{0, 1, 4, 5, 7}: 4 5 1 0 7 6 2 3; {0, 2, 3, 4, 7}: 3 7 4 0 2 6 5 1; {0, 2, 3, 6, 7}: 3 2 6 7 0 1 5 4;"
         "{0, 3, 4, 5, 7}: 4 0 3 7 5 1 2 6; {0, 3, 4, 6, 7}: 7 4 0 3 6 5 1 2; {0, 4, 5, 6, 7}: 4 7 6 5 0 3 2 1;"
         "{1, 2, 3, 5, 6}: 2 1 5 6 3 0 4 7; {1, 2, 3, 6, 7}: 2 6 7 3 1 5 4 0; {1, 2, 4, 5, 6}: 5 6 2 1 4 7 3 0;"
         "{1, 2, 5, 6, 7}: 6 2 1 5 7 3 0 4; {1, 4, 5, 6, 7}: 5 4 7 6 1 0 3 2; {2, 3, 4, 6, 7}: 7 3 2 6 4 0 1 5;"
         "{2, 3, 5, 6, 7}: 6 7 3 2 5 4 0 1; {2, 4, 5, 6, 7}: 6 5 4 7 2 1 0 3; {3, 4, 5, 6, 7}: 7 6 5 4 3 2 1 0"},
    {19, "{0, 1, 2, 3, 4, 6}: 5 6 2 1 4 7 3 0; {0, 1, 2, 3, 5, 7}: 4 5 1 0 7 6 2 3;"
         "{0, 1, 2, 4, 5, 7}: 6 2 1 5 7 3 0 4; {0, 1, 2, 5, 6, 7}: 3 0 1 2 7 4 5 6;"
         "{0, 1, 3, 4, 5, 6}: 2 3 0 1 6 7 4 5; {0, 1, 3, 4, 6, 7}: 5 1 0 4 6 2 3 7;"
         "{0, 2, 3, 4, 5, 7}: 1 2 3 0 5 6 7 4; {0, 2, 3, 5, 6, 7}: 4 0 3 7 5 1 2 6;"
         "{0, 2, 4, 5, 6, 7}: 1 0 4 5 2 3 7 6; {1, 2, 3, 4, 5, 6}: 7 3 2 6 4 0 1 5;"
         "{1, 2, 3, 4, 6, 7}: 0 1 2 3 4 5 6 7; {1, 3, 4, 5, 6, 7}: 0 3 7 4 1 2 6 5"},
    {20, "{0, 1, 2, 3, 4, 5}: 7 6 5 4 3 2 1 0; {0, 1, 2, 3, 4, 7}: 6 5 4 7 2 1 0 3;"
         "{0, 1, 2, 3, 5, 6}: 4 7 6 5 0 3 2 1; {0, 1, 2, 3, 6, 7}: 5 4 7 6 1 0 3 2;"
         "{0, 1, 2, 4, 5, 6}: 7 3 2 6 4 0 1 5; {0, 1, 3, 4, 5, 7}: 6 2 1 5 7 3 0 4;"
         "{0, 1, 4, 5, 6, 7}: 2 3 0 1 6 7 4 5; {0, 2, 3, 4, 6, 7}: 5 1 0 4 6 2 3 7;"
         "{0, 3, 4, 5, 6, 7}: 1 2 3 0 5 6 7 4; {1, 2, 3, 5, 6, 7}: 4 0 3 7 5 1 2 6;"
         "{1, 2, 4, 5, 6, 7}: 3 0 1 2 7 4 5 6; {2, 3, 4, 5, 6, 7}: 0 1 2 3 4 5 6 7"},
    {21, "{0, 1, 2, 3, 4, 5, 6}: 7 6 5 4 3 2 1 0; {0, 1, 2, 3, 4, 5, 7}: 6 5 4 7 2 1 0 3;"
         "{0, 1, 2, 3, 4, 6, 7}: 5 4 7 6 1 0 3 2; {0, 1, 2, 3, 5, 6, 7}: 4 7 6 5 0 3 2 1;"
         "{0, 1, 2, 4, 5, 6, 7}: 3 0 1 2 7 4 5 6; {0, 1, 3, 4, 5, 6, 7}: 2 3 0 1 6 7 4 5;"
         "{0, 2, 3, 4, 5, 6, 7}: 1 2 3 0 5 6 7 4; {1, 2, 3, 4, 5, 6, 7}: 0 1 2 3 4 5 6 7"},
};

// The 256 sets under "All element types -> tets" (retain false) or "Retain
// element types" (retain true). Sets no list names are the classes that
// refine whole: the four corners pairwise diagonal on faces, all but the
// three neighbours of a corner, all but a body diagonal.
consteval std::array<HexClass, 256> hexClassTable(bool retain) {
    // One entry for each of the 256 sets of flagged corners. The function is consteval, so the
    // lists are worked through during compilation and nothing is parsed at run time.
    std::array<HexClass, 256> table{};
    // Kept apart from the table because 0 is also entered on purpose below, so a 0 in the table
    // cannot tell a set that was entered from one that no list names.
    std::array<bool, 256> listed{};
    // In a rotation, entry i names the stored corner that takes the place of template corner i.
    // Case 2 shows it: its template flags {0, 3}, and the set {0, 1} carries 1 2 3 0 5 6 7 4,
    // whose entries 0 and 3 are the corners 1 and 0. A new entry has to pass the same check: the
    // entries at the template's flagged positions must be the set itself. In cases 7, 12 and 16
    // the template may flag one corner more than the set.
    for (const CaseList& list : kHexCaseLists) {
        // The templates of these two cases exist only with faces cut into quadrilaterals. Cases 8,
        // 17 and 20 have a cut into tetrahedra as well, in kHexCase8, kHexCase12 and kHexCase16,
        // and so keep their case value in both tables.
        const bool retainOnly = list.caseValue == 19 || list.caseValue == 21;
        // Without the kind-keeping method the 12 sets of case 19 and the 8 of case 21 are entered
        // as 0, the value of the sets that refine whole. They pass false where the others pass
        // true, since no template is turned for them. Entering them, instead of skipping the list,
        // also keeps them apart from the sets that no list names.
        if (retainOnly && !retain)
            enterSets<8>(table, listed, 0, false, list.entries);
        else
            enterSets<8>(table, listed, list.caseValue, true, list.entries);
    }
    // The lists name 240 sets, so 16 are left for this loop: the empty set, the full set, two sets
    // of four corners, eight of five and four of six. A set forgotten in the lists would end up
    // here without a word and be treated as one that refines whole.
    for (int mask = 0; mask < 256; ++mask) {
        if (listed[static_cast<std::size_t>(mask)]) continue;
        // The empty set becomes -1 in both tables. The full set becomes -2 when retain is set and
        // 0 otherwise, and the other fourteen become 0. The set {0, 2, 5, 7}, for instance, is 0
        // either way. The negative values are no case numbers, so they have to be told apart
        // before a template is looked up by case.
        const std::int8_t value = mask == 0 ? -1 : mask == 255 && retain ? -2 : 0;
        // The entry is written as a whole, with false and an empty rotation. An empty rotation is
        // no permutation of the corners and must not be applied.
        table[static_cast<std::size_t>(mask)] = HexClass{value, false, {}};
    }
    return table;
}

// Beside vertical columns: the ends of an edge (case 1, canonical {2, 6}),
// and a whole face (case 2, canonical {1, 2, 5, 6}) by the group of the top
// face (0 or 1; 2 or 4; 3 or 5), so that canonical edge 0-4 stands
// vertical when the face does. Sets not named here are not entered.
consteval std::array<HexClass, 256> hexColumnTable(int group) {
    // The case values in this table count on their own. Case 1 here has the canonical set {2, 6}
    // and case 2 has {1, 2, 5, 6}, while kHexCase1 and kHexCase2 flag {0} and {0, 3}, so a value
    // read here must not be used to pick one of those templates.
    std::array<HexClass, 256> table{};
    std::array<bool, 256> listed{};
    // The twelve edges need no group, because canonical edge 0-4 is parallel to canonical 2-6 and
    // so follows the flagged edge in any rotation. For {0, 1} the entries at positions 2 and 6 are
    // 0 and 1, and those at 0 and 4 are 7 and 6, an edge parallel to 0-1.
    enterSets<8>(table, listed, 1, true,
                 "{0, 1}: 7 4 0 3 6 5 1 2; {0, 3}: 6 7 3 2 5 4 0 1; {0, 4}: 2 3 0 1 6 7 4 5; {1, 2}: 4 5 1 0 7 6 2 3;"
                 "{1, 5}: 3 0 1 2 7 4 5 6; {2, 3}: 5 6 2 1 4 7 3 0; {2, 6}: 0 1 2 3 4 5 6 7; {3, 7}: 1 2 3 0 5 6 7 4;"
                 "{4, 5}: 3 7 4 0 2 6 5 1; {4, 7}: 2 6 7 3 1 5 4 0; {5, 6}: 3 2 6 7 0 1 5 4; {6, 7}: 0 3 7 4 1 2 6 5");
    // A face can be turned onto {1, 2, 5, 6} in four ways, and they differ in the direction in
    // which canonical edge 0-4 comes to lie, so each group has a list of its own. The vertical
    // runs along 0-4 in the first, along 0-3 in the second and along 0-1 in the third. For {0, 1,
    // 4, 5} the first list puts canonical 0-4 on stored 3-7, and the third puts it on 7-6. The
    // second holds the same rotation as the third, but there this face lies flat and has no
    // vertical edge to match.
    constexpr std::string_view kFaces[3] = {
        "{0, 1, 2, 3}: 5 1 0 4 6 2 3 7; {4, 5, 6, 7}: 2 6 7 3 1 5 4 0; {0, 1, 4, 5}: 3 0 1 2 7 4 5 6;"
        "{2, 3, 6, 7}: 1 2 3 0 5 6 7 4; {1, 2, 5, 6}: 0 1 2 3 4 5 6 7; {0, 3, 4, 7}: 2 3 0 1 6 7 4 5",
        "{0, 1, 2, 3}: 5 1 0 4 6 2 3 7; {4, 5, 6, 7}: 2 6 7 3 1 5 4 0; {0, 1, 4, 5}: 7 4 0 3 6 5 1 2;"
        "{2, 3, 6, 7}: 5 6 2 1 4 7 3 0; {1, 2, 5, 6}: 4 5 1 0 7 6 2 3; {0, 3, 4, 7}: 6 7 3 2 5 4 0 1",
        "{0, 1, 2, 3}: 4 0 3 7 5 1 2 6; {4, 5, 6, 7}: 3 7 4 0 2 6 5 1; {0, 1, 4, 5}: 7 4 0 3 6 5 1 2;"
        "{2, 3, 6, 7}: 5 6 2 1 4 7 3 0; {1, 2, 5, 6}: 4 5 1 0 7 6 2 3; {0, 3, 4, 7}: 6 7 3 2 5 4 0 1"};
    // The group must be 0, 1 or 2. As the function runs only in constant evaluation, an index
    // outside kFaces stops the build instead of reading past the array.
    enterSets<8>(table, listed, 2, true, kFaces[group]);
    // The 12 edges and 6 faces fill 18 entries, and the other 238 get -1. Here -1 therefore also
    // stands for the full set, single corners and all other shapes, not just for the empty set as
    // in hexClassTable.
    for (int mask = 0; mask < 256; ++mask)
        if (!listed[static_cast<std::size_t>(mask)]) table[static_cast<std::size_t>(mask)] = HexClass{-1, false, {}};
    return table;
}

// The rotation of each top-face group that makes canonical edge 0-4 vertical.
inline constexpr std::array<std::uint8_t, 8> kHexColumnUpright[3] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {3, 2, 6, 7, 0, 1, 5, 4}, {0, 3, 7, 4, 1, 2, 6, 5}};
// Indexed by the group and not by the face number: top faces 2 and 4 both use index 1. The same
// index has to be used in kHexColumnUpright, so that both speak of the same vertical. For index 1
// the upright rotation puts canonical 0-4 on stored 3-0, and the class entry for {0, 1, 2, 3} puts
// it on 5-6, which is parallel to it.
inline constexpr std::array<HexClass, 256> kHexColumnClass[3] = {hexColumnTable(0), hexColumnTable(1),
                                                                 hexColumnTable(2)};

// Differs from kHexClassRetain in 21 entries: the 12 sets of case 19, the 8 of case 21 and the
// full set, which are all 0 here. Cases 8, 17 and 20 stand in both tables, so the case value alone
// does not say which cut of the faces is meant; the table it came from has to be known too.
inline constexpr std::array<HexClass, 256> kHexClassTets = hexClassTable(false);
// The only table in which -2 occurs, for the full set, and the only one that holds the case values
// 19 and 21. Code that reads both tables therefore has to allow for more values here than in
// kHexClassTets.
inline constexpr std::array<HexClass, 256> kHexClassRetain = hexClassTable(true);

}  // namespace mrt
