// The transitions of the wedge, the pyramid and the tetrahedron: their
// classifiers and templates (tables run through the one 3D executor, the
// pieces' centroids before the parent goes), and the transition pass that
// hands every collected element to the template of its case.
#include <array>
#include <cstdint>
#include <cstdio>

#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"
#include "work/mesh/refine/solid_transition_templates.h"

namespace {

// Bit k is set when stored corner k carries mark 1 exactly; other marks count as unflagged.
// Corners 0 and 3 marked give 1 | 8 = 9. The classifiers use this mask directly as an index into
// their class tables, so its bit order must stay the stored corner order.
int mriiFlags(const Element* element) {
    int mask = 0;
    for (int k = 0; k < element->nodeCount; ++k) mask |= (element->nodes[k]->mark == 1) << k;
    return mask;
}

// Copies one table row out to the caller and returns 0, so that a classifier can end with this
// call.
int mriiGiveClass(const mrt::CornerClass& c, int corners, std::int32_t* caseValue, std::int32_t* p) {
    *caseValue = c.caseValue;
    // Without a rotation p stays as the caller left it, which is why the transition pass hands in
    // the identity: a template then reads the corners in stored order.
    if (c.hasPermutation)
        for (int k = 0; k < corners; ++k) p[k] = c.p[static_cast<std::size_t>(k)];
    return 0;
}

using Template = int (*)(Element*, const std::int32_t*, unsigned char);

// The one way from this file's templates into the executor. The closing step chosen here removes
// the parent, so a caller must not touch e after a successful run; p may be null, and finish may
// rework the pieces.
int mriiRun(const mrt::TemplateSpec& t, Element* e, const std::int32_t* p, unsigned char d,
            RefineTemplateFinish finish = nullptr) {
    return mriiApply3DTemplate(t, e, p, d, RefineClosing::centroidsThenDelete, nullptr, finish);
}

// Beside a mesh of tetrahedra only, the wedge and then the pyramid of a
// tetrahedron's transition become tetrahedra too.
int mriiTetsOnly(Element* const* made, int count) {
    // In a mixed mesh the pieces keep their kinds. Otherwise the first conversion that reports
    // non-zero ends the work with 1, and the remaining pieces are not visited.
    if (!tetOnlyMesh) return 0;
    for (int kind : {6, 5})
        for (int i = 0; i < count; ++i)
            if (made[i]->nodeCount == kind &&
                (kind == 6 ? mriConvertWedgesToTets(made[i]) : mriConvertPyramidsToTets(made[i])))
                return 1;
    return 0;
}

// Does nothing when the pass opened no bar, so error paths can call it without checking.
void mriiEndPassBar() {
    if (showRefineProgress) gnProgress(1.0, kTransitionProgressText, 2);
}

}  // namespace

// Non-zero makes both tetrahedron templates turn their wedge and pyramid pieces into tetrahedra
// through mriiTetsOnly.
unsigned char tetOnlyMesh = 0;

// With refineMethod 0 only flag patterns that are the same on both triangles are accepted; the
// other methods look the mask up in a table. On failure caseValue and p are left unwritten.
int mriClassifyWedge(Element* element, std::int32_t* caseValue, std::int32_t* p) {
    const int mask = mriiFlags(element);
    if (refineMethod != 0)
        return mriiGiveClass((refineMethod == 2 ? mrt::kWedgeClassRetain : mrt::kWedgeClassTets)[static_cast<std::size_t>(mask)],
                             6, caseValue, p);
    // Beside columns the triangles are the lower and upper faces.
    static constexpr std::array<std::int32_t, 6> kEdgeUp[3] = {{0, 1, 2, 3, 4, 5}, {1, 2, 0, 4, 5, 3}, {2, 0, 1, 5, 3, 4}};
    // One flagged vertical edge is corner k with corner k + 3. For k = 1 the mask is 0x12, and the
    // row 1 2 0 4 5 3 brings the flagged corners 1 and 4 to slots 0 and 3, where the edge template
    // expects them.
    for (int k = 0; k < 3; ++k)
        if (mask == ((1 << k) | (1 << (k + 3)))) {
            *caseValue = 1;
            for (int s = 0; s < 6; ++s) p[s] = kEdgeUp[k][static_cast<std::size_t>(s)];
            return 0;
        }
    // Two flagged vertical edges, or all three, refine the whole column: 0x1b is corners 0, 1, 3
    // and 4. No rotation is written, since the column refinement of a wedge takes none.
    if (mask == 0x1b || mask == 0x36 || mask == 0x2d || mask == 0x3f) {
        *caseValue = 0;
        return 0;
    }
    // What is left includes the empty mask and sets whose two triangles differ, such as corner 0
    // alone.
    char text[256];
    // The raw marks are printed rather than the mask, so values other than 0 and 1 show up too.
    std::snprintf(text, sizeof text, "Un-treated case for Wedge Vertical Column: %d, %d, %d, %d, %d, %d.",
                  element->nodes[0]->mark, element->nodes[1]->mark, element->nodes[2]->mark, element->nodes[3]->mark,
                  element->nodes[4]->mark, element->nodes[5]->mark);
    mriiEndPassBar();
    gnMessage(mkStop, text);
    return 1;
}

// The mask covers all five corners, but the rotation handed over only turns the first four.
int mriClassifyPyramid(Element* element, std::int32_t* caseValue, std::int32_t* p) {
    // The fifth corner keeps its slot in each case, and the copy below never reaches it, so it is
    // set here even when the class brings no rotation.
    p[4] = 4;
    const int mask = mriiFlags(element);
    return mriiGiveClass((refineMethod == 2 ? mrt::kPyramidClassRetain : mrt::kPyramidClassTets)[static_cast<std::size_t>(mask)],
                         4, caseValue, p);
}

// One table of 16 masks serves every method, unlike the wedge and the pyramid.
int mriClassifyTetrahedron(Element* element, std::int32_t* caseValue, std::int32_t* p) {
    return mriiGiveClass(mrt::kTetClass[static_cast<std::size_t>(mriiFlags(element))], 4, caseValue, p);
}

// Each use defines a function matching Template, with its specification built at compile time and
// the table's own name as its label. No finish is passed, so the pieces stay as the table makes
// them.
#define MRI_TRANSITION(function, table)                                                 \
    int function(Element* e, const std::int32_t* p, unsigned char d) {                  \
        static constexpr mrt::TemplateSpec kSpec = mrt::table.spec(#table);             \
        return mriiRun(kSpec, e, p, d);                                                 \
    }
MRI_TRANSITION(mriRefineWedgeTransitionCase1, kWedgeCase1)
MRI_TRANSITION(mriRefineWedgeTransitionCase2, kWedgeCase2)
MRI_TRANSITION(mriRefineWedgeTransitionCase3, kWedgeCase3)
MRI_TRANSITION(mriRefineWedgeTransitionCase4, kWedgeCase4)
MRI_TRANSITION(mriRefineWedgeTransitionCase5, kWedgeCase5)
MRI_TRANSITION(mriRefineWedgeTransitionCase6, kWedgeCase6)
MRI_TRANSITION(mriRefineWedgeTransitionCase7, kWedgeCase7)
MRI_TRANSITION(mriRefineWedgeTransitionCase8, kWedgeCase8)
MRI_TRANSITION(mriRefineWedgeTransitionCase9, kWedgeCase9)
MRI_TRANSITION(mriRefineWedgeTransitionCase10, kWedgeCase10)
MRI_TRANSITION(mriRefineWedgeTransitionCase11, kWedgeCase11)
MRI_TRANSITION(mriRefineWedgeTransitionCase11Retain, kWedgeCase11Retain)
MRI_TRANSITION(mriRefineWedgeTransitionCase14, kWedgeCase14)
MRI_TRANSITION(mriRefinePyramidTransitionCase1, kPyramidCase1)
MRI_TRANSITION(mriRefinePyramidTransitionCase3, kPyramidCase3)
MRI_TRANSITION(mriRefinePyramidTransitionCase4, kPyramidCase4)
MRI_TRANSITION(mriRefinePyramidTransitionCase5, kPyramidCase5)
MRI_TRANSITION(mriRefinePyramidTransitionCase6, kPyramidCase6)
MRI_TRANSITION(mriRefinePyramidTransitionCase7, kPyramidCase7)
#undef MRI_TRANSITION

int mriRefinePyramidTransitionCase2(Element* e, const std::int32_t*, unsigned char d) {
    static constexpr mrt::TemplateSpec kSpec = mrt::kPyramidCase2.spec("pyramid case 2");
    // This template runs on the stored corner order; it keeps the unused parameter only to fit the
    // Template signature that kByCase holds.
    return mriiRun(kSpec, e, nullptr, d);
}

int mriRefineTetAtCorner(Element* e, const std::int32_t* p, unsigned char d) {
    static constexpr mrt::TemplateSpec kSpec = mrt::kTetCase1.spec("tetrahedron case 1");
    // The finish is what sets this template apart from the macro's.
    return mriiRun(kSpec, e, p, d, mriiTetsOnly);
}

int mriRefineTetAtTwoCorners(Element* e, const std::int32_t* p, unsigned char d) {
    static constexpr mrt::TemplateSpec kSpec = mrt::kTetCase2.spec("tetrahedron case 2");
    return mriiRun(kSpec, e, p, d, mriiTetsOnly);
}

namespace {

// A null result means the case has no template, as for 12 and 13; the caller then leaves the wedge
// as it is and carries on.
Template mriiWedgeTemplate(int caseValue) {
    const bool retain = refineMethod == 2;
    switch (caseValue) {
        case 1: return mriRefineWedgeTransitionCase1;
        case 2: return mriRefineWedgeTransitionCase2;
        case 3: return mriRefineWedgeTransitionCase3;
        case 4: return mriRefineWedgeTransitionCase4;
        case 5: return mriRefineWedgeTransitionCase5;
        case 6: return mriRefineWedgeTransitionCase6;
        case 7: return mriRefineWedgeTransitionCase7;
        case 8: return mriRefineWedgeTransitionCase8;
        case 9: return mriRefineWedgeTransitionCase9;
        case 10: return mriRefineWedgeTransitionCase10;
        case 11: return retain ? mriRefineWedgeTransitionCase11Retain : mriRefineWedgeTransitionCase11;
        // Case 14 exists for method 2 alone.
        case 14: return retain ? mriRefineWedgeTransitionCase14 : nullptr;
        default: return nullptr;
    }
}

Template mriiPyramidTemplate(int caseValue) {
    static constexpr Template kByCase[8] = {nullptr,
                                            mriRefinePyramidTransitionCase1,
                                            mriRefinePyramidTransitionCase2,
                                            mriRefinePyramidTransitionCase3,
                                            mriRefinePyramidTransitionCase4,
                                            mriRefinePyramidTransitionCase5,
                                            mriRefinePyramidTransitionCase6,
                                            mriRefinePyramidTransitionCase7};
    // The range check comes before the lookup, because class values can be negative.
    return caseValue >= 1 && caseValue <= 7 ? kByCase[caseValue] : nullptr;
}

// One collected element: classified and replaced by its case. 0 to go on.
int mriiTransitionOne(Element* e, std::int32_t* p) {
    // Below, 0 refines the element fully, -2 does so keeping its type, and positive values pick a
    // transition. A value no branch knows, like this initial -1, leaves the element in place
    // without an error.
    std::int32_t caseValue = -1;
    const bool columns = refineMethod == 0;
    switch (e->nodeCount) {
        case 8: {
            if (mriClassifyHexahedron(e, &caseValue, p)) return 1;
            if (columns) {
                if (caseValue == 0) return mriRefineHexColumn(e, p, 1);
                if (caseValue == 1) return mriRefineHexColumnAtEdge(e, p, 1);
                if (caseValue == 2) return mriRefineHexColumnAtFace(e, p, 1);
                return 0;
            }
            if (caseValue == 0) return mriRefineHexToTets(e, 1);
            if (caseValue == -2) return mriRefineHexRetainType(e, 1);
            const RefineHexTransition t = mriiHexTransitionTemplate(caseValue, refineMethod);
            return t ? t(e, p, 1) : 0;
        }
        case 6: {
            if (mriClassifyWedge(e, &caseValue, p)) return 1;
            if (columns) {
                if (caseValue == 0) return mriRefineWedgeColumn(e, 1);
                if (caseValue == 1) return mriRefineWedgeColumnAtEdge(e, p, 1);
                return 0;
            }
            if (caseValue == 0) return mriRefineWedgeToTets(e, 1);
            if (caseValue == -2) return mriRefineWedgeRetainType(e, 1);
            const Template t = mriiWedgeTemplate(caseValue);
            return t ? t(e, p, 1) : 0;
        }
        // These two kinds share a branch because neither may occur beside vertical columns; method
        // 0 stops on both before any classifier runs.
        case 5:
        case 4: {
            if (columns) {
                const char* text = "Illegal transition element found in vertical column!!!  Aborting process!!!";
                if (e->nodeCount == 4) mriiEndPassBar();
                gnMessage(mkStop, text);
                if (e->nodeCount == 5) mriiEndPassBar();
                return 1;
            }
            if (e->nodeCount == 5) {
                if (mriClassifyPyramid(e, &caseValue, p)) return 1;
                if (caseValue == 0) return mriRefinePyramidToTets(e, 1);
                if (caseValue == -2) return mriRefinePyramidRetainType(e, 1);
                const Template t = mriiPyramidTemplate(caseValue);
                return t ? t(e, p, 1) : 0;
            }
            if (mriClassifyTetrahedron(e, &caseValue, p)) return 1;
            if (caseValue == 0) return mriRefineTetToTets(e, 1);
            if (caseValue == 1) return mriRefineTetAtCorner(e, p, 1);
            if (caseValue == 2) return mriRefineTetAtTwoCorners(e, p, 1);
            return 0;
        }
        default: return 0;
    }
}

}  // namespace

// Stops at the first failure and returns 1. Elements replaced before it stay replaced, as nothing
// is rolled back, and TransArray is not cleared, so its entries may name parents that are gone.
int mriRefineTransitionElements() {
    const int n = TransArray.count;
    // A bar appears from 21 elements up; the flag is set anew on each pass, before anything can
    // ask to end the bar.
    showRefineProgress = n > 20;
    if (showRefineProgress) gnProgress(0.0, kTransitionProgressText, 0);
    for (int i = 0; i < n; ++i) {
        // Every element starts from the identity, so no rotation of the one
        // before can reach it.
        std::int32_t p[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        if (mriiTransitionOne(TransArray.items[i], p)) {
            mriiEndPassBar();
            return 1;
        }
        // The cast keeps the fraction from being an integer division: the first of 40 elements
        // gives 0.025, the last 1.0. With no elements the loop never runs, so n is not zero here.
        if (showRefineProgress) gnProgress(static_cast<double>(i + 1) / n, kTransitionProgressText, 1);
    }
    mriiEndPassBar();
    return 0;
}
