// The wedge, pyramid and tetrahedron transition templates and their
// classifiers' tables, in the refinement notation (transition_notation.h).
// A face holding no flagged corner stays whole; a triangle with one flagged
// corner is cut into the triangle at it and a quadrilateral, with two or
// three into four triangles; a quadrilateral with one or more into the fan
// from its centre, or, fully flagged under the kind-keeping method, into
// four quadrilaterals. So a face is cut by its own flags alone.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "work/mesh/refine/transition_notation.h"

namespace mrt {

// One corner {0}.
inline constexpr Transition<Kind::Wedge, 5, 6> kWedgeCase1{
    "M01, M02, M03, F0134, F0235",
    "tet[F0235 F0134 M03 0] tet[M03 F0134 F0235 3] pyr[M02 M01 F0134 F0235 0] pyr[F0235 F0134 4 5 3] "
    "wedge[F0235 M02 2 F0134 M01 1] wedge[F0235 2 5 F0134 1 4] "};

// An edge of a triangle {0, 1}.
inline constexpr Transition<Kind::Wedge, 8, 18> kWedgeCase2{
    "M01, M12, M02, M03, F0134, M14, F1245, F0235",
    "tet[F0134 M14 F1245 4] tet[M03 F0134 F0235 3] tet[F0235 F1245 2 5] tet[F0134 F1245 F0235 5] "
    "tet[F0134 F0235 3 5] tet[F1245 F0134 4 5] tet[5 4 3 F0134] tet[M12 M02 F0235 2] "
    "tet[M12 F0235 F1245 2] tet[M12 M01 1 F1245] tet[F1245 M01 1 F0134] tet[F1245 M14 F0134 1] "
    "tet[M01 M12 M02 F0235] tet[M01 M12 F0235 F1245] tet[M01 F1245 F0235 F0134] tet[M01 M02 0 F0235] "
    "tet[M01 F0235 0 F0134] tet[F0134 F0235 0 M03] "};

// An edge between the triangles {0, 3}.
inline constexpr Transition<Kind::Wedge, 7, 12> kWedgeCase3{
    "M01, M02, M03, F0134, F0235, M34, M35",
    "tet[F0235 F0134 1 4] tet[F0235 M34 F0134 4] tet[M01 F0235 F0134 1] tet[F0235 M02 M01 0] "
    "tet[F0235 M01 F0134 0] tet[F0235 F0134 M03 0] tet[M03 F0134 F0235 3] tet[M34 F0235 F0134 3] "
    "tet[M35 F0235 M34 3] pyr[4 5 2 1 F0235] pyr[M34 M35 5 4 F0235] pyr[M02 M01 1 2 F0235] "};

// A diagonal of a quadrilateral face {1, 5}.
inline constexpr Transition<Kind::Wedge, 9, 18> kWedgeCase4{
    "M01, M12, F0134, M14, F1245, M25, F0235, M45, M35",
    "tet[M12 M01 1 F0134] tet[M12 F0134 1 F1245] tet[F1245 M14 F0134 1] tet[M01 M12 F0235 F0134] "
    "tet[F0235 F0134 M12 F1245] tet[F0134 F0235 M01 0] tet[F0235 F1245 M12 2] tet[F0235 M25 F1245 2] "
    "tet[F1245 M25 F0235 5] tet[F0235 M45 F1245 5] tet[M35 M45 F0235 5] tet[F1245 M45 F0235 4] "
    "tet[F0134 M14 F1245 4] tet[F0134 F1245 F0235 4] tet[F0134 F0235 3 4] tet[F0134 F0235 0 3] "
    "pyr[M01 M12 2 0 F0235] pyr[M35 M45 4 3 F0235] "};

// The other diagonal of that face {2, 4}.
inline constexpr Transition<Kind::Wedge, 9, 19> kWedgeCase5{
    "M12, M02, F0134, M14, F1245, M25, F0235, M34, M45",
    "tet[0 F0134 F0235 3] tet[M02 F0134 F0235 0] tet[F0134 M34 F0235 3] tet[F0235 F1245 M25 5] "
    "tet[F1245 F0235 M45 5] tet[M12 F1245 F0134 1] tet[F1245 M14 F0134 1] tet[F1245 F0134 M14 4] "
    "tet[F0134 F1245 M45 4] tet[F0134 M45 M34 4] tet[M45 F1245 F0134 F0235] tet[M34 M45 F0134 F0235] "
    "tet[F0235 M25 F1245 2] tet[M12 M02 F0235 2] tet[F1245 M12 F0235 2] tet[F0235 M12 F1245 F0134] "
    "tet[F0235 M02 M12 F0134] pyr[3 5 M45 M34 F0235] pyr[M12 M02 0 1 F0134] "};

// A whole triangle {0, 1, 2}.
inline constexpr Transition<Kind::Wedge, 9, 19> kWedgeCase6{
    "M01, M12, M02, M03, F0134, M14, F1245, M25, F0235",
    "tet[F0134 M02 M01 0] tet[F0235 M02 F0134 0] tet[F0235 F0134 M03 0] tet[M12 F0134 M01 1] "
    "tet[F0134 M12 F1245 1] tet[F1245 M14 F0134 1] tet[F0235 M25 F1245 2] tet[F1245 M12 M02 2] "
    "tet[F0235 F1245 M02 2] tet[M01 M12 M02 F0134] tet[F0134 M12 M02 F1245] "
    "tet[F1245 M02 F0134 F0235] tet[M03 F0134 F0235 3] tet[F0134 M14 F1245 4] tet[F1245 M25 F0235 5] "
    "tet[F0134 F1245 F0235 5] tet[F0235 F0134 5 3] tet[F0134 F1245 5 4] tet[5 4 3 F0134] "};

// An edge of a triangle and the corner across {0, 2, 4}.
inline constexpr Transition<Kind::Wedge, 11, 21> kWedgeCase7{
    "M01, M12, M02, M03, F0134, M14, F1245, M25, F0235, M34, M45",
    "tet[M03 F0134 F0235 3] tet[F1245 M14 F0134 1] tet[F1245 M25 F0235 5] tet[F0235 M02 M01 0] "
    "tet[F0235 M01 F0134 0] tet[F0235 F0134 M03 0] tet[M01 M12 M02 F0235] tet[M01 M12 F0235 F1245] "
    "tet[M01 F1245 F0235 F0134] tet[F0235 M12 M02 2] tet[F0235 F1245 M12 2] tet[F0235 M25 F1245 2] "
    "tet[F0134 M14 F1245 4] tet[F0134 F1245 M45 4] tet[F0134 M45 M34 4] tet[M45 F1245 F0134 5] "
    "tet[F0235 F0134 5 3] tet[F0235 F1245 5 F0134] tet[M01 M12 F1245 1] tet[M01 F1245 F0134 1] "
    "pyr[M45 M34 3 5 F0134] "};

// An edge of a triangle and the edge between the triangles at one end {0, 2, 5}.
inline constexpr Transition<Kind::Wedge, 10, 21> kWedgeCase8{
    "M01, M12, M02, M03, F0134, F1245, M25, F0235, M35, M45",
    "pyr[M35 M45 4 3 F0134] tet[M01 M02 0 F0235] tet[M01 F0134 F0235 0] tet[F0235 F0134 M03 0] "
    "tet[M01 M12 F1245 1] tet[M01 F1245 F0134 1] tet[M01 M12 M02 F0235] tet[M01 M12 F0235 F1245] "
    "tet[M01 F1245 F0235 F0134] tet[F0235 M12 M02 2] tet[F0235 F1245 M12 2] tet[F0235 M25 F1245 2] "
    "tet[F1245 F0134 1 4] tet[F0134 F1245 M45 4] tet[M35 F0235 F0134 3] tet[M03 F0134 F0235 3] "
    "tet[F1245 M25 F0235 5] tet[F0235 M35 F1245 5] tet[M35 M45 F1245 5] tet[F0134 F1245 F0235 M35] "
    "tet[F0134 F1245 M35 M45] "};

// The mirror image of the previous {1, 2, 5}.
inline constexpr Transition<Kind::Wedge, 10, 20> kWedgeCase9{
    "M01, M12, M02, F0134, M14, F1245, M25, F0235, M45, M35",
    "pyr[M35 M45 4 3 F0235] tet[F0134 M01 M12 1] tet[M12 M01 F0134 M02] tet[F1245 F0134 M12 1] "
    "tet[M12 F0134 F1245 M02] tet[F1245 M14 F0134 1] tet[F0235 F1245 F0134 M02] tet[F0134 M02 M01 0] "
    "tet[F0134 F0235 M02 0] tet[M12 M02 F1245 2] tet[M02 F0235 F1245 2] tet[F0235 M25 F1245 2] "
    "tet[F1245 M25 F0235 5] tet[F0235 M45 F1245 5] tet[M35 M45 F0235 5] tet[M45 F0235 F1245 4] "
    "tet[F0134 M14 F1245 4] tet[F0134 F1245 F0235 4] tet[F0134 F0235 3 4] tet[F0134 F0235 0 3] "};

// A whole triangle and one corner of the other {0, 1, 2, 3}.
inline constexpr Transition<Kind::Wedge, 11, 21> kWedgeCase10{
    "M01, M12, M02, M03, F0134, M14, F1245, M25, F0235, M34, M35",
    "pyr[M34 M35 5 4 F0235] tet[F0235 M02 M01 0] tet[F0235 M01 F0134 0] tet[F0134 M03 F0235 0] "
    "tet[M03 F0134 F0235 3] tet[M34 F0235 F0134 3] tet[F0235 M34 M35 3] tet[M12 M01 1 F1245] "
    "tet[F1245 M01 1 F0134] tet[F1245 M14 F0134 1] tet[M02 M12 2 F0235] tet[F0235 M12 2 F1245] "
    "tet[F0235 F1245 2 M25] tet[M01 M12 M02 F0235] tet[M01 M12 F0235 F1245] "
    "tet[M01 F1245 F0235 F0134] tet[F1245 M25 F0235 5] tet[F0134 M14 F1245 4] "
    "tet[F0134 F1245 F0235 4] tet[F0134 F0235 M34 4] tet[F0235 F1245 5 4] "};

// A whole quadrilateral face {1, 2, 4, 5}, into tetrahedra.
inline constexpr Transition<Kind::Wedge, 11, 23> kWedgeCase11{
    "M01, M12, M02, F0134, M14, F1245, M25, F0235, M34, M45, M35",
    "tet[F0235 M02 M01 0] tet[F0134 F0235 M01 0] tet[M01 M12 F1245 1] tet[M01 F1245 F0134 1] "
    "tet[F1245 M14 F0134 1] tet[M02 F1245 M12 2] tet[F0235 F1245 M02 2] tet[F0235 M25 F1245 2] "
    "tet[M01 M12 M02 F1245] tet[M01 F1245 M02 F0235] tet[M01 F1245 F0235 F0134] "
    "tet[F0134 M14 F1245 4] tet[M45 M34 F1245 4] tet[M34 F0134 F1245 4] tet[F1245 M25 F0235 5] "
    "tet[M35 M45 F1245 5] tet[M35 F1245 F0235 5] tet[F0134 F1245 F0235 M34] tet[F0235 M34 F1245 M35] "
    "tet[M35 M34 F1245 M45] tet[M34 F0235 F0134 3] tet[M34 M35 F0235 3] tet[F0235 F0134 3 0] "};

// A whole quadrilateral face {1, 2, 4, 5}, the face into four quadrilaterals.
inline constexpr Transition<Kind::Wedge, 11, 19> kWedgeCase11Retain{
    "M01, M12, M02, F0134, M14, F1245, M25, F0235, M34, M45, M35",
    "pyr[M14 F1245 M12 1 F0134] pyr[M45 F1245 M14 4 F0134] pyr[M25 F1245 M45 5 F0235] "
    "pyr[M12 F1245 M25 2 F0235] tet[M01 M12 F0134 1] tet[M12 M02 F0235 2] tet[M45 M34 F0134 4] "
    "tet[M35 M45 F0235 5] tet[M01 M12 M02 F0235] tet[M01 M12 F0235 F0134] tet[M12 F0235 F0134 F1245] "
    "tet[F0134 F1245 F0235 M45] tet[F0134 M45 F0235 M34] tet[F0235 M34 M45 M35] tet[F0134 F0235 0 3] "
    "tet[M34 F0235 F0134 3] tet[M34 M35 F0235 3] tet[F0134 F0235 M01 0] tet[F0235 M02 M01 0] "};

// All but one corner {0, 1, 2, 4, 5}.
inline constexpr Transition<Kind::Wedge, 12, 20> kWedgeCase14{
    "M01, M12, M02, M03, F0134, M14, F1245, M25, F0235, M34, M45, M35",
    "pyr[M14 F1245 M12 1 F0134] pyr[M12 F1245 M25 2 F0235] pyr[M45 F1245 M14 4 F0134] "
    "pyr[M25 F1245 M45 5 F0235] tet[F0134 M01 M12 1] tet[F0235 M12 M02 2] tet[M45 M34 F0134 4] "
    "tet[M35 M45 F0235 5] tet[F0235 F0134 M12 F1245] tet[F0235 M12 F0134 M01] tet[M01 M12 M02 F0235] "
    "tet[M35 M45 M34 F0235] tet[F0134 F1245 F0235 M45] tet[F0235 F0134 M45 M34] tet[F0235 M02 M01 0] "
    "tet[F0134 F0235 M01 0] tet[F0235 M34 M35 3] tet[F0134 M34 F0235 3] tet[M03 F0134 F0235 3] "
    "tet[F0235 F0134 M03 0] "};

// One base corner {0}.
inline constexpr Transition<Kind::Pyramid, 4, 6> kPyramidCase1{
    "M01, M03, F0123, M04",
    "pyr[M01 M04 4 1 F0123] pyr[M04 M03 3 4 F0123] tet[M01 M04 F0123 0] tet[M03 F0123 M04 0] "
    "tet[4 3 2 F0123] tet[4 2 1 F0123] "};

// The apex alone {4}, on the stored slots: cut across halfway up.
inline constexpr Transition<Kind::Pyramid, 4, 2> kPyramidCase2{
    "M04, M14, M24, M34",
    "pyr[M04 M14 M24 M34 4] hex[0 1 2 3 M04 M14 M24 M34] "};

// A base edge {0, 3}.
inline constexpr Transition<Kind::Pyramid, 6, 9> kPyramidCase3{
    "M01, M23, M03, F0123, M04, M34",
    "pyr[M01 M04 4 1 F0123] pyr[M34 M23 2 4 F0123] tet[1 4 2 F0123] tet[M04 F0123 M01 0] "
    "tet[M04 M03 F0123 0] tet[M34 F0123 M03 3] tet[M23 F0123 M34 3] tet[M03 F0123 M34 M04] "
    "tet[M34 M04 F0123 4] "};

// Two opposite base corners {1, 3}.
inline constexpr Transition<Kind::Pyramid, 7, 8> kPyramidCase4{
    "M01, M12, M23, M03, F0123, M14, M34",
    "pyr[M14 M01 0 4 F0123] pyr[M12 M14 4 2 F0123] pyr[M34 M23 2 4 F0123] pyr[M03 M34 4 0 F0123] "
    "tet[M12 M14 F0123 1] tet[M14 M01 F0123 1] tet[M34 F0123 M03 3] tet[M34 M23 F0123 3] "};

// A base corner and the apex {0, 4}.
inline constexpr Transition<Kind::Pyramid, 7, 12> kPyramidCase5{
    "M01, M03, F0123, M04, M14, M24, M34",
    "pyr[M14 M24 2 1 F0123] pyr[M24 M34 3 2 F0123] tet[M01 F0123 M14 1] tet[M01 F0123 M04 M14] "
    "tet[M04 F0123 M01 0] tet[M03 F0123 M04 0] tet[M03 F0123 M34 M04] tet[M34 F0123 M03 3] "
    "tet[M34 M14 M04 F0123] tet[M34 M24 M14 F0123] tet[M04 M14 M34 4] tet[M14 M24 M34 4] "};

// Three base corners {0, 2, 3}.
inline constexpr Transition<Kind::Pyramid, 8, 12> kPyramidCase6{
    "M01, M12, M23, M03, F0123, M04, M24, M34",
    "pyr[M01 M04 4 1 F0123] pyr[M24 M12 1 4 F0123] tet[M04 F0123 M01 0] tet[M03 F0123 M04 0] "
    "tet[M04 F0123 M03 M34] tet[M34 F0123 M03 3] tet[M34 M23 F0123 3] tet[F0123 M23 M34 M24] "
    "tet[M23 M24 F0123 2] tet[M24 M12 F0123 2] tet[M24 M34 F0123 4] tet[M34 M04 F0123 4] "};

// A base edge and the apex {2, 3, 4}.
inline constexpr Transition<Kind::Pyramid, 8, 14> kPyramidCase7{
    "M12, M23, M03, F0123, M04, M14, M24, M34",
    "pyr[M04 M14 1 0 F0123] tet[M03 F0123 M04 0] tet[F0123 M12 M14 1] tet[M04 F0123 M03 M34] "
    "tet[M14 M12 F0123 M24] tet[M34 F0123 M03 3] tet[M24 M12 F0123 2] tet[F0123 M23 M24 2] "
    "tet[M24 M23 F0123 M34] tet[M34 M23 F0123 3] tet[M04 M34 M24 F0123] tet[M24 M34 M04 4] "
    "tet[M24 M14 M04 F0123] tet[M04 M14 M24 4] "};

// One corner {0}: the corner cut off, a wedge for the rest.
inline constexpr Transition<Kind::Tetrahedron, 3, 2> kTetCase1{
    "M01, M02, M03",
    "tet[0 M01 M02 M03] wedge[M01 M02 M03 1 2 3] "};

// Two corners {0, 2}: both cut off, a pyramid and a wedge between.
inline constexpr Transition<Kind::Tetrahedron, 5, 4> kTetCase2{
    "M01, M12, M02, M03, M23",
    "tet[M01 M02 0 M03] tet[M02 M12 2 M23] pyr[M03 M23 M12 M01 M02] wedge[M12 M01 1 M23 M03 3] "};

// ---- The classifiers' tables ----------------------------------------------------------

inline constexpr CaseList kWedgeCaseLists[] = {
    {1, "{0}: 0 1 2 3 4 5; {1}: 1 2 0 4 5 3; {2}: 2 0 1 5 3 4; {3}: 3 5 4 0 2 1; {4}: 4 3 5 1 0 2;"
         "{5}: 5 4 3 2 1 0;"},
    {2, "{0, 1}: 0 1 2 3 4 5; {0, 2}: 2 0 1 5 3 4; {1, 2}: 1 2 0 4 5 3; {3, 4}: 4 3 5 1 0 2;"
         "{3, 5}: 3 5 4 0 2 1; {4, 5}: 5 4 3 2 1 0;"},
    {3, "{0, 3}: 0 1 2 3 4 5; {1, 4}: 1 2 0 4 5 3; {2, 5}: 2 0 1 5 3 4;"},
    {4, "{0, 4}: 2 0 1 5 3 4; {1, 5}: 0 1 2 3 4 5; {2, 3}: 1 2 0 4 5 3;"},
    {5, "{0, 5}: 1 2 0 4 5 3; {1, 3}: 2 0 1 5 3 4; {2, 4}: 0 1 2 3 4 5;"},
    {6, "{0, 1, 2}: 0 1 2 3 4 5; {3, 4, 5}: 5 4 3 2 1 0;"},
    {7, "{0, 1, 5}: 1 2 0 4 5 3; {0, 2, 4}: 0 1 2 3 4 5; {0, 4, 5}: 4 3 5 1 0 2;"
         "{1, 2, 3}: 2 0 1 5 3 4; {1, 3, 5}: 5 4 3 2 1 0; {2, 3, 4}: 3 5 4 0 2 1;"},
    {8, "{0, 1, 3}: 1 2 0 4 5 3; {0, 2, 5}: 0 1 2 3 4 5; {0, 3, 5}: 5 4 3 2 1 0;"
         "{1, 2, 4}: 2 0 1 5 3 4; {1, 3, 4}: 3 5 4 0 2 1; {2, 4, 5}: 4 3 5 1 0 2;"},
    {9, "{0, 1, 4}: 2 0 1 5 3 4; {0, 2, 3}: 1 2 0 4 5 3; {0, 3, 4}: 5 4 3 2 1 0;"
         "{1, 2, 5}: 0 1 2 3 4 5; {1, 4, 5}: 3 5 4 0 2 1; {2, 3, 5}: 4 3 5 1 0 2;"},
    {10, "{0, 1, 2, 3}: 0 1 2 3 4 5; {0, 1, 2, 4}: 1 2 0 4 5 3; {0, 1, 2, 5}: 2 0 1 5 3 4;"
         "{0, 3, 4, 5}: 3 5 4 0 2 1; {1, 3, 4, 5}: 4 3 5 1 0 2; {2, 3, 4, 5}: 5 4 3 2 1 0;"},
    {11, "{0, 1, 3, 4}: 2 0 1 5 3 4; {0, 2, 3, 5}: 1 2 0 4 5 3; {1, 2, 4, 5}: 0 1 2 3 4 5;"},
    {14, "{0, 1, 2, 3, 4}: 2 0 1 5 3 4; {0, 1, 2, 3, 5}: 1 2 0 4 5 3; {0, 1, 2, 4, 5}: 0 1 2 3 4 5;"
         "{0, 1, 3, 4, 5}: 5 4 3 2 1 0; {0, 2, 3, 4, 5}: 4 3 5 1 0 2; {1, 2, 3, 4, 5}: 3 5 4 0 2 1;"},
};

inline constexpr CaseList kPyramidCaseLists[] = {
    {1, "{0}: 0 1 2 3 4; {1}: 1 2 3 0 4; {2}: 2 3 0 1 4; {3}: 3 0 1 2 4;"},
    // case 2: {4}: no permutation beyond p[4] = 4; the template works on the stored slots
    {3, "{0, 1}: 1 2 3 0 4; {0, 3}: 0 1 2 3 4; {1, 2}: 2 3 0 1 4; {2, 3}: 3 0 1 2 4;"},
    {4, "{0, 2}: 1 2 3 0 4; {1, 3}: 0 1 2 3 4;"},
    {5, "{0, 4}: 0 1 2 3 4; {1, 4}: 1 2 3 0 4; {2, 4}: 2 3 0 1 4; {3, 4}: 3 0 1 2 4;"},
    {6, "{0, 1, 2}: 2 3 0 1 4; {0, 1, 3}: 1 2 3 0 4; {0, 2, 3}: 0 1 2 3 4; {1, 2, 3}: 3 0 1 2 4;"},
    {7, "{0, 1, 4}: 2 3 0 1 4; {0, 3, 4}: 1 2 3 0 4; {1, 2, 4}: 3 0 1 2 4; {2, 3, 4}: 0 1 2 3 4;"},
};

inline constexpr CaseList kTetCaseLists[] = {
    {1, "{0}: 0 1 2 3; {1}: 1 2 0 3; {2}: 2 0 1 3; {3}: 3 0 2 1;"},
    {2, "{0, 1}: 1 2 0 3; {0, 2}: 0 1 2 3; {0, 3}: 0 2 3 1; {1, 2}: 2 0 1 3; {1, 3}: 3 2 1 0;"
         "{2, 3}: 3 0 2 1;"},
};

// The sets of a kind of n corners under "All element types -> tets" (retain
// false) or "Retain element types": the listed sets with their rotations;
// the empty set -1; the sets of the kind-keeping cases (retainOnly) 0 under
// the first method; all corners (and for the pyramid the whole base) -2
// under the second; every other set 0.
template <int N, std::size_t L>
consteval std::array<CornerClass, (1 << N)> cornerClassTable(const CaseList (&lists)[L], bool retain, int retainOnly,
                                                             int wholeKeeping) {
    std::array<CornerClass, (1 << N)> table{};
    std::array<bool, (1 << N)> listed{};
    for (const CaseList& list : lists) {
        if (list.caseValue == retainOnly && !retain)
            enterSets<N>(table, listed, 0, false, list.entries);
        else
            enterSets<N>(table, listed, list.caseValue, true, list.entries);
    }
    for (int mask = 0; mask < (1 << N); ++mask) {
        if (listed[static_cast<std::size_t>(mask)]) continue;
        const bool keep = mask == (1 << N) - 1 || mask == wholeKeeping;
        const std::int8_t value = mask == 0 ? -1 : keep && retain ? -2 : 0;
        table[static_cast<std::size_t>(mask)] = CornerClass{value, false, {}};
    }
    return table;
}

inline constexpr auto kWedgeClassTets = cornerClassTable<6>(kWedgeCaseLists, false, 14, -1);
inline constexpr auto kWedgeClassRetain = cornerClassTable<6>(kWedgeCaseLists, true, 14, -1);
// The apex alone (case 2) takes no rotation: its template works on the
// stored slots.
consteval std::array<CornerClass, 32> pyramidClassTable(bool retain) {
    auto table = cornerClassTable<5>(kPyramidCaseLists, retain, -1, 0x0f);
    table[0x10] = CornerClass{2, false, {}};
    return table;
}
inline constexpr auto kPyramidClassTets = pyramidClassTable(false);
inline constexpr auto kPyramidClassRetain = pyramidClassTable(true);
// Alike under every method (all four corners refine whole, keeping kinds or not).
inline constexpr auto kTetClass = cornerClassTable<4>(kTetCaseLists, false, -1, -1);

}  // namespace mrt
