// The status line's description of a single selected arc, attributed point
// or polygon of the current coverage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/heap.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/series/xy/xy_series.h"
#include "ui/select/info/status_info.h"

namespace {

// Each test builds its features in the current coverage, marks them selected and reads the status
// text through describe(). Nothing is drawn or clicked: the selected flags and the attributes
// alone decide the text.
class FeatureStatus : public ::testing::Test {
protected:
    void SetUp() override {
        feInitCoverages();
        feInitFeatureData();
    }
    void TearDown() override {
        feFreeAllCoverages();
        feFreeFeatureData();
    }
    static FeaturePoint* node(double x, double y, char kind = 'n') {
        FeaturePoint* p = nullptr;
        feNewFeaturePoint(currentCoverage, &p, kind);
        p->x = x;
        p->y = y;
        p->shown = 1;
        return p;
    }
    // The end nodes must be set before feLinkArcToNodes, which works from the arc alone.
    static FeatureArc* arc(FeaturePoint* a, FeaturePoint* b, int kind) {
        FeatureArc* r = nullptr;
        feNewFeatureArc(currentCoverage, &r);
        r->beginNode = a;
        r->endNode = b;
        r->shown = 1;
        r->atts.kind = static_cast<BYTE>(kind);
        feLinkArcToNodes(r);
        return r;
    }
    // The prefix keeps the two outcomes apart: when found stays false the returned text is the
    // main window's own, and a test expects it as "(main) " plus gnMainWindowText.
    static std::string describe(int kind) {
        bool found = false;
        std::string text = gnBuildSelectionInfo(kind, &found);
        return found ? text : "(main) " + text;
    }
};

}  // namespace

TEST_F(FeatureStatus, ArcsByTypeAndCount) {
    // From (0, 0) to (30, 40) the length is the root of 900 + 1600, the 50.00 of the texts below.
    // As the first arc of a fresh coverage it has ID 1.
    FeatureArc* a = arc(node(0, 0), node(30, 40), 0);
    FeatureArc* b = arc(node(100, 0), node(100, 10), 0);
    const struct {
        int kind;
        const char* text;
    } cases[] = {
        {0, "ID: 1; LENGTH: 50.00; TYPE: GENERIC"},
        {1, "ID: 1; LENGTH: 50.00; TYPE: SPECHEAD"},
        {2, "ID: 1; LENGTH: 50.00"},  // a type without a name
        {3, "ID: 1; LENGTH: 50.00; TYPE: GENHEAD"},
        {5, "ID: 1; LENGTH: 50.00; TYPE: RIVER"},
        {7, "ID: 1; LENGTH: 50.00"},
        {10, "ID: 1; LENGTH: 50.00; TYPE: OBSERVATION"},
    };
    a->selected = 1;
    for (const auto& c : cases) {
        a->atts.kind = static_cast<BYTE>(c.kind);
        EXPECT_EQ(describe(siFeatureArc), c.text) << c.kind;
    }
    // With two arcs selected no single one can be described, so the text falls back to the main
    // window's.
    b->selected = 1;
    EXPECT_EQ(describe(siFeatureArc), std::string("(main) ") + gnMainWindowText);
}

TEST_F(FeatureStatus, PointConditionsAndObservation) {
    FeaturePoint* p = node(0, 0, 'p');
    p->selected = 1;
    FpointAtts& a = p->nodeData->atts;
    // The river and well parts are made on request by their flags; a.river and a.well may be used
    // only after this has succeeded.
    ASSERT_TRUE(feCreateFpointAtts(&a, apRiver | apWell));
    a.river->stage = 12.5;
    a.river->conductance = 3;
    a.river->elevation = 10;
    a.well->flux = -250;
    TimeSeries named{};
    std::snprintf(named.name, sizeof named.name, "%s", "pumping");
    // With the constant flag at 0 the flux comes from the series, so the text shows "pumping" and
    // not the -250 set above.
    a.well->fluxConstant = 0;
    a.well->fluxSeries = &named;
    const std::string id = "ID: " + std::to_string(p->nodeData->id);
    EXPECT_EQ(describe(siFeaturePoint), id + "; RIVERSTAGE: 12.5; RIVERCOND: 3; RIVERELEV: 10; RIVERCONC: 0"
                                              "; WELLFLUX: pumping; SPECHCONC: 0");
    // The series lives on this test's stack, so the pointer is taken out before the attributes are
    // freed. Freeing both parts also leaves the point with none of their figures in the
    // observation text below.
    a.well->fluxSeries = nullptr;
    ASSERT_TRUE(feFreeFpointAtts(&a, apRiver | apWell));

    // An observation point of a coverage with one steady set.
    auto* settings = utNew<ObservationSettings>();
    settings->typeCount = 1;
    settings->typeFlags = static_cast<std::int32_t*>(utCalloc(1, sizeof(std::int32_t)));
    settings->typeNames = static_cast<char(*)[255]>(utCalloc(1, 255));
    std::strcpy(settings->typeNames[0], "heads");
    // The settings must be on the coverage before the observation part is made, because the number
    // of measurements follows typeCount.
    currentCoverage->observationSettings = settings;
    ASSERT_TRUE(feCreateFpointAtts(&a, apObservation));
    std::strcpy(a.observation->name, "W1");
    // One measurement per type of the coverage, made with the part.
    ASSERT_EQ(a.observation->measurementCount, 1);
    ASSERT_NE(a.observation->measurements, nullptr);
    // A new measurement has its observed flag clear, so the text says "not observed" in place of a
    // number until the flag is set below.
    EXPECT_EQ(describe(siFeaturePoint),
              id + "; Name = W1; OBSERVED SET: Name = heads, Value = not observed; COMPUTED SET: None defined");
    a.observation->measurements[0].observed = 1;
    a.observation->measurements[0].value = 101.25;
    EXPECT_EQ(describe(siFeaturePoint),
              id + "; Name = W1; OBSERVED SET: Name = heads, Value = 101.25; COMPUTED SET: None defined");
    // A vertex carries no attributes: nothing is described.
    p->selected = 0;
    FeaturePoint* v = node(5, 5, 'v');
    v->selected = 1;
    EXPECT_EQ(describe(siFeaturePoint), std::string("(main) ") + gnMainWindowText);
}

#include "data/map/topology/build_polygons.h"

// A 10 by 20 rectangle of four arcs built into its polygon: id and area,
// then its conditions with a series named where one stands for the head.
TEST_F(FeatureStatus, PolygonAreaAndConditions) {
    // The corners go round the rectangle in order, and (i + 1) % 4 joins the last, (0, 20), back
    // to the first, closing the ring that the polygon is built from.
    FeaturePoint* c[4] = {node(0, 0), node(10, 0), node(10, 20), node(0, 20)};
    // Selected arcs are built without asking.
    for (int i = 0; i < 4; ++i) arc(c[i], c[(i + 1) % 4], 0)->selected = 1;
    ASSERT_TRUE(feBuildPolygons());
    FeaturePoly* poly = nullptr;
    // The list can hold polygons besides the one built, so one with a positive id is looked for;
    // if several had one, the last would be taken.
    for (FeaturePoly* p = currentCoverage->polys.head; p; p = p->next)
        if (p->id > 0) poly = p;
    ASSERT_NE(poly, nullptr);
    poly->selected = 1;
    const std::string id = "ID: " + std::to_string(poly->id) + "; AREA: 200.00";
    EXPECT_EQ(describe(siFeaturePolygon), id);
    ASSERT_TRUE(feCreateFpolyAtts(&poly->atts, apSpecHead | apDrain));
    poly->atts.specHead->head = 7.25;
    TimeSeries named{};
    std::snprintf(named.name, sizeof named.name, "%s", "tide");
    // Head and concentration choose between constant and series separately: here the head still
    // shows its number, 7.25, while the concentration shows the name "tide". Clearing headConstant
    // further down switches the head as well, and 7.25 is no longer shown although it is still
    // stored.
    poly->atts.specHead->concConstant = 0;
    poly->atts.specHead->concSeries = &named;
    poly->atts.drain->conductance = 0.5;
    poly->atts.drain->elevation = -2;
    EXPECT_EQ(describe(siFeaturePolygon), id + "; SPECHHEAD: 7.25; SPECHCONC: tide; DRAINCOND: 0.5; DRAINELEV: -2");
    poly->atts.specHead->headConstant = 0;
    poly->atts.specHead->headSeries = &named;
    EXPECT_EQ(describe(siFeaturePolygon), id + "; SPECHHEAD: tide; SPECHCONC: tide; DRAINCOND: 0.5; DRAINELEV: -2");
    // Both pointers lead to the local series, which ends with this test, while the polygon lives
    // on until TearDown frees the coverages.
    poly->atts.specHead->headSeries = poly->atts.specHead->concSeries = nullptr;
}
