// Which cross-section layers the shading pass traces the flow over.
#include <gtest/gtest.h>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/geology/cross_section_options.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "ui/geology/sections/section_shade.h"
#include "ui/select/selection/selection_lists.h"
#include "data/geology/sections/xsection.h"
#include "work/media/film/film_options.h"
#include "work/media/flow/flow_particles.h"

namespace section_flow_trace_test {
namespace {

// Checks xsTracesFlow against a baseline in which the flow is traced, then against cases that each
// change something the decision depends on. The decision reads program-wide options, the section
// selection and the active vector sets besides the section and layer passed in. SetUp therefore
// saves the globals and installs the baseline, and TearDown puts them back. The test's loop calls
// the pair itself, so one case's changes do not reach the next.
class SectionFlowTrace : public testing::Test {
public:
    void SetUp() override {
        savedOptions_ = crossSectionOptions;
        savedFlow_ = flOptions;
        savedCreating_ = flPlayback.creating;
        savedAnimate_ = flLoopOptions.flowTrace;
        savedGridVectors_ = gd3DGrid.vectorDataSets.active;
        savedMeshVectors_ = me3DMesh.nodes.vectorDataSets.active;
        // The member initializers run only at construction, while SetUp runs again on the same
        // object for each case, so changes such as overrideFringe or a null material have to be
        // cleared here.
        material_ = Material{};
        section_ = XSection{};
        layer_ = XSectionLayer{};
        section_.kind = 2;
        section_.visible = 1;
        layer_.material = &material_;
        crossSectionOptions.flowTraceMode = 1;
        flOptions.crossSections = 1;
        flPlayback.creating = 0;
        gd3DGrid.vectorDataSets.active = &vectors_;
        me3DMesh.nodes.vectorDataSets.active = nullptr;
    }
    void TearDown() override {
        // The selection list outlives the fixture and was given the address of a member, so the
        // entry has to go first. Just one case adds it, hence the check.
        if (seInSelection(&seSelectedXSections, &section_)) seRemoveFromSelection(&seSelectedXSections, &section_);
        crossSectionOptions = savedOptions_;
        flOptions = savedFlow_;
        flPlayback.creating = savedCreating_;
        flLoopOptions.flowTrace = savedAnimate_;
        gd3DGrid.vectorDataSets.active = savedGridVectors_;
        me3DMesh.nodes.vectorDataSets.active = savedMeshVectors_;
    }
    // Public because the cases' lambdas reach the members through a SectionFlowTrace&, which the
    // derived test class could not do if they were protected.
    CrossSectionOptions savedOptions_{};
    FlowOptions savedFlow_{};
    char savedCreating_ = 0, savedAnimate_ = 0;
    DataSet* savedGridVectors_ = nullptr;
    DataSet* savedMeshVectors_ = nullptr;
    DataSet vectors_{};
    Material material_{};
    XSection section_{};
    XSectionLayer layer_{};
};

TEST_F(SectionFlowTrace, EveryConditionMustHoldForALayerToBeTraced) {
    EXPECT_TRUE(xsTracesFlow(&section_, &layer_)) << "a grid section with vectors, all sections traced";
    const struct {
        const char* what;
        void (*change)(SectionFlowTrace&);
        bool traced;
    } cases[] = {
        {"flow trace off", [](SectionFlowTrace&) { crossSectionOptions.flowTraceMode = 0; }, false},
        {"material keeps its own colour", [](SectionFlowTrace& t) { t.material_.overrideFringe = 1; }, false},
        {"no material", [](SectionFlowTrace& t) { t.layer_.material = nullptr; }, false},
        {"selected sections only, this one not selected", [](SectionFlowTrace&) { flOptions.crossSections = 2; },
         false},
        {"selected sections only, this one selected",
         [](SectionFlowTrace& t) {
             flOptions.crossSections = 2;
             // A failed ASSERT_TRUE leaves just this lambda; the loop still goes on to the case's
             // own check.
             ASSERT_TRUE(seAppendToSelection(&seSelectedXSections, &t.section_));
         },
         true},
        {"the grid has no active vectors", [](SectionFlowTrace&) { gd3DGrid.vectorDataSets.active = nullptr; }, false},
        {"a mesh section with the grid's vectors only", [](SectionFlowTrace& t) { t.section_.kind = 1; }, false},
        {"a mesh section with the mesh's vectors",
         [](SectionFlowTrace& t) {
             t.section_.kind = 1;
             me3DMesh.nodes.vectorDataSets.active = &t.vectors_;
         },
         true},
        {"a section through solids", [](SectionFlowTrace& t) { t.section_.kind = 0; }, false},
        {"a film loop records without flow trace", [](SectionFlowTrace&) { flPlayback.creating = 1; }, false},
        {"a film loop records the flow trace",
         [](SectionFlowTrace&) {
             flPlayback.creating = 1;
             flLoopOptions.flowTrace = 1;
         },
         true},
    };
    for (const auto& c : cases) {
        // TearDown comes first because gtest has already run SetUp. In the other order SetUp would
        // save the changed globals as the ones to restore. The last SetUp is matched by gtest's
        // own TearDown.
        TearDown();
        SetUp();
        c.change(*this);
        EXPECT_EQ(xsTracesFlow(&section_, &layer_), c.traced) << c.what;
    }
}

}  // namespace
}  // namespace section_flow_trace_test
