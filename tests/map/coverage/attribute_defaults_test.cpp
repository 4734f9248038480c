// Node attribute parts kept in step with the arcs that meet there, and the
// merging of two nodes' parts.
#include <gtest/gtest.h>

#include "map_fixture.h"

namespace {

using AttributeUpkeep = maptest::MapTest;

// Node a starts with four parts, but once the drain arc is gone only the river arc meets it. The
// parts are cut back to what the remaining arc's kind calls for, so the well and refine parts go
// along with the drain.
TEST_F(AttributeUpkeep, DeletingAnArcTrimsItsNodesToTheRemainingKinds) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* far = node(5, 0);
    FeatureArc* drain = arc(a, node(0, 5));
    FeatureArc* river = arc(a, far);
    drain->atts.kind = akDrain;
    river->atts.kind = akRiver;
    feCreateFpointAtts(&a->nodeData->atts, apDrain | apRiver | apWell | apRefine);
    // The 1 asks for nodes left without arcs to go too: (0, 5) is deleted, while a stays because
    // the river arc still holds it, so its atts can be read below.
    feDeleteFeatureArc(cov(), &drain, 1);
    check();
    const FpointAtts& atts = a->nodeData->atts;
    EXPECT_NE(atts.river, nullptr);
    EXPECT_EQ(atts.drain, nullptr);
    EXPECT_EQ(atts.well, nullptr);
    EXPECT_EQ(atts.refine, nullptr);
}

// The begin node is shared with a second drain arc, the end node is not. Drain to river therefore
// leaves begin with both parts and swaps the end's drain for a river; drain to none leaves begin
// its drain and strips the end.
TEST_F(AttributeUpkeep, ChangingAnArcsKindMovesTheNodeParts) {
    struct Case {
        const char* name;
        int to;
        bool beginDrain, beginRiver, endDrain, endRiver;
    };
    for (Case c : {Case{"drain to river", akRiver, true, true, false, true},
                   Case{"drain to none", akNone, true, false, false, false}}) {
        SCOPED_TRACE(c.name);
        feResetCoverages();
        FeaturePoint* begin = node(0, 0);
        FeaturePoint* end = node(5, 0);
        FeatureArc* changed = arc(begin, end);
        FeatureArc* other = arc(begin, node(0, 5));
        changed->atts.kind = other->atts.kind = akDrain;
        feCreateFpointAtts(&begin->nodeData->atts, apDrain);
        feCreateFpointAtts(&end->nodeData->atts, apDrain);
        EXPECT_TRUE(feChangeArcAttsType(changed, c.to));
        EXPECT_EQ(changed->atts.kind, c.to);
        EXPECT_EQ(begin->nodeData->atts.drain != nullptr, c.beginDrain);
        EXPECT_EQ(begin->nodeData->atts.river != nullptr, c.beginRiver);
        EXPECT_EQ(end->nodeData->atts.drain != nullptr, c.endDrain);
        EXPECT_EQ(end->nodeData->atts.river != nullptr, c.endRiver);
        check();
    }
    // A null arc is accepted and reported as success.
    EXPECT_TRUE(feChangeArcAttsType(nullptr, akRiver));
}

// Parts that both nodes have are combined into s: heads, conductances and concentrations are
// averaged (20 and 10 give 15), the smaller base size wins (8 and 5 give 5), and a refine flag is
// set if either node has it set.
TEST_F(AttributeUpkeep, MergingNodesCombinesOrCopiesTheirParts) {
    FeaturePoint* s = node(0, 0);
    FeaturePoint* m = node(1, 0);
    FpointAtts& sa = s->nodeData->atts;
    FpointAtts& ma = m->nodeData->atts;
    feCreateFpointAtts(&sa, apSpecHead | apGenHead | apRefine);
    feCreateFpointAtts(&ma, apSpecHead | apGenHead | apRefine | apWell | apBarrier);
    sa.specHead->head = 20, ma.specHead->head = 10;
    sa.genHead->conductance = 2, ma.genHead->conductance = 4;
    sa.genHead->conc = 1, ma.genHead->conc = 3;
    sa.refine->xBaseSize = 8, ma.refine->xBaseSize = 5;
    sa.refine->refineX = 0, ma.refine->refineX = 1;
    sa.refine->xCellCentre = 0, ma.refine->xCellCentre = 0;
    ma.well->flux = -7;
    feMergeNodeAttributes(s, m);
    EXPECT_EQ(sa.specHead->head, 15);
    EXPECT_EQ(sa.genHead->conductance, 3);
    EXPECT_EQ(sa.genHead->conc, 2);
    EXPECT_EQ(sa.refine->xBaseSize, 5);
    EXPECT_EQ(sa.refine->refineX, 1);
    EXPECT_EQ(sa.refine->xCellCentre, 0);
    ASSERT_NE(sa.well, nullptr);  // made and copied
    EXPECT_EQ(sa.well->flux, -7);
    EXPECT_EQ(sa.barrier, nullptr);  // never merged
}

TEST_F(AttributeUpkeep, NewObjectsStartFromTheDefaults) {
    defaultAttKinds.node = akWell;
    FeaturePoint* n = node(0, 0);
    EXPECT_EQ(n->nodeData->atts.kind, akWell);
    EXPECT_EQ(n->nodeData->atts.beginLayer, 1);
    // The default kind alone makes no part; in an observation coverage, below, a new point does
    // get its observation part at once.
    EXPECT_EQ(n->nodeData->atts.well, nullptr);
    // The type is read when an object is made, so n, made earlier, is not affected.
    cov()->type = ctObserve;
    EXPECT_NE(node(1, 1, 'p')->nodeData->atts.observation, nullptr);
    FeaturePoly* p = polygon();
    EXPECT_EQ(p->atts.endLayer, 1);
    EXPECT_EQ(p->atts.hasTopElevation, 0);
    EXPECT_EQ(p->labelPoint.x, -1);
    // Copies fill only the parts the destination has.
    FeaturePoint* to = node(2, 2);
    feCreateFpointAtts(&n->nodeData->atts, apWell | apDrain);
    feCreateFpointAtts(&to->nodeData->atts, apWell);
    n->nodeData->atts.well->flux = 3;
    feCopyNodeAttributes(to, n);
    EXPECT_EQ(to->nodeData->atts.kind, akWell);
    EXPECT_EQ(to->nodeData->atts.well->flux, 3);
    EXPECT_EQ(to->nodeData->atts.drain, nullptr);
    EXPECT_TRUE(feIsStreamType(akStream));
    EXPECT_FALSE(feIsStreamType(akRiver));
}

}  // namespace
