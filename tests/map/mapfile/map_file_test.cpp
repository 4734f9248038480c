// The map file: the keyword scanner, the reader on small files of each
// keyword family, the writer's exact lines, and the round trip of a
// coverage of polygons, observation points and series through two saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../coverage/map_fixture.h"
#include "data/datasets/material.h"
#include "foundation/geom2d.h"
#include "data/files/card_file.h"
#include "foundation/heap.h"
#include "data/grid/grid_frame.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "data/map/mapfile/map_file.h"
#include "data/map/topology/build_polygons.h"
#include "data/series/xy/xy_series.h"
#include "support/message_log.h"
#include "support/scratch.h"

namespace {

// Drawing objects and the grid frame are globals beside the coverages, so they are cleared on the
// way in and on the way out. The material list is made if it is missing and is not freed here.
class MapFile : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        mwDeleteAllMapObjects();
        gdDeleteGridFrame();
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
    }
    void TearDown() override {
        MapTest::TearDown();
        mwDeleteAllMapObjects();
        gdDeleteGridFrame();
    }
    // Reads the text as a map file; the reader's result.
    bool read(const std::string& text) {
        const std::string p = dir_.write("in.map", text);
        DaFile f(std::fopen(p.c_str(), "r"));
        return feReadMapFile(f.get(), p.c_str());
    }
    // The file is read back in binary, so line ends are compared as they were written. The failure
    // check is an EXPECT because a function that returns a value cannot use ASSERT.
    std::string write() {
        const std::string p = dir_.file("out.map");
        EXPECT_TRUE(feWriteMapFile(p.c_str()));
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A fresh program: every coverage, series and drawing object goes.
    void renew() {
        feFreeAllCoverages();
        feFreeFeatureData();
        mwDeleteAllMapObjects();
        gdDeleteGridFrame();
        feInitCoverages();
        feInitFeatureData();
    }
    static int count(const Coverage* c) { return c->nodes.count; }
    zuvtest::ScratchDir dir_;
};

const std::string kEmpty =
    "MAP\nBEGCOV\nACTCOV\nCOVNAME \"default coverage\"\nCOVELEV 0.000000000000000e+00\nCOVATTS GENERAL\nENDCOV\n";

// What a coverage is made of, to compare before a write and after a read:
// node places, the arc count and the polygons' areas.
struct CoverageSummary {
    std::vector<std::pair<double, double>> nodes;
    int arcs = 0;
    std::vector<double> areas;
    // The comparison goes element by element, so the lists only compare well because summaryOf
    // sorts them; reading a file can change the order of the objects.
    bool operator==(const CoverageSummary&) const = default;
};

CoverageSummary summaryOf(const Coverage* c) {
    CoverageSummary s;
    for (const FeaturePoint* p = c->nodes.head; p; p = p->next)
        if (p->nodeData) s.nodes.emplace_back(p->x, p->y);
    std::sort(s.nodes.begin(), s.nodes.end());
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) ++s.arcs;
    for (const FeaturePoly* p = c->polys.head; p; p = p->next) {
        // The universal polygon has no outer boundary to measure.
        if (p->id == 0) continue;
        PolygonPointArrays* arrays = nullptr;
        feGetPolygonMpointArrays(p, &arrays);
        if (!arrays) continue;
        // Only the outer boundary is measured, holes are not taken off, and the absolute value
        // makes the direction of the ring irrelevant.
        s.areas.push_back(std::fabs(gmComputeSignedArea2D(arrays->outer, arrays->outerCount)));
        feFreePolygonPointArrays(&arrays);
    }
    std::sort(s.areas.begin(), s.areas.end());
    return s;
}

// A coverage cleaned (four lines split where they cross) with its polygon
// built comes back from the map file with the same nodes, arcs and polygon.
TEST_F(MapFile, ACleanedCoverageComesBackWhole) {
    // The four lines cross at (10,10), (20,10), (10,20) and (20,20). Each falls into three arcs,
    // 12 in all, and only the middle square is closed on every side, with area 10 * 10 = 100. The
    // eight outer pieces have a free end and bound nothing.
    auto line = [&](double x1, double y1, double x2, double y2) { arc(node(x1, y1), node(x2, y2)); };
    line(0, 10, 30, 10);
    line(0, 20, 30, 20);
    line(10, 0, 10, 30);
    line(20, 0, 20, 30);
    feIntersectAllArcs();
    check();
    // The polygons are built with all arcs selected, the pieces with a free end among them.
    for (FeatureArc* a = cov()->arcs.head; a; a = a->next) a->selected = 1;
    ASSERT_TRUE(feBuildPolygons());
    check();
    const CoverageSummary before = summaryOf(cov());
    ASSERT_EQ(before.arcs, 12);
    ASSERT_EQ(before.areas, std::vector<double>{100.0});
    // The name is copied because renew frees the coverage it belongs to.
    const std::string name = cov()->name;
    const std::string path = dir_.file("cleaned.map");
    ASSERT_TRUE(feWriteMapFile(path.c_str()));

    renew();
    DaFile f(std::fopen(path.c_str(), "r"));
    ASSERT_TRUE(feReadMapFile(f.get(), path.c_str()));
    check();
    const Coverage* read = nullptr;
    for (const Coverage* c = coverages; c; c = c->next)
        if (name == c->name) read = c;
    ASSERT_NE(read, nullptr);
    // Places are compared without a tolerance, which works because these whole numbers survive the
    // way through decimal text exactly.
    EXPECT_EQ(summaryOf(read), before);
}

// A known keyword is found in any case and after leading blanks, and is then cut off the front of
// the line, leaving its arguments. It has to be a whole word, so "pointless" is not POINT, and a
// line without a keyword stays as it was, blanks included. PARSET and APSET give the same codes as
// MTYPE and AMTYPE.
TEST(MapFileToken, CodesAndWhatStaysOnTheLine) {
    struct Case {
        const char* line;
        int code;
        const char* rest;
    } cases[] = {
        {"POINT", mkwPoint, ""},
        {"  \tArcVertices 3", mkwArcVertices, " 3"},
        {"parset 2", mkwMtype, " 2"},
        {"APSET 1", mkwAmtype, " 1"},
        {"gridframe 1 2", mkwGridFrame, " 1 2"},
        {"map\r\n", mkwMap, "\r\n"},
        {"pointless 4", mkwOther, "pointless 4"},
        {"", mkwOther, ""},
        {"   ", mkwOther, "   "},
    };
    for (const Case& c : cases) {
        // The scanner changes the line in place, so it gets a copy it may write to. The result is
        // compared as a C string because the std::string does not learn that its text became
        // shorter.
        std::string buffer = c.line;
        EXPECT_EQ(feGetMapFileToken(buffer.data()), c.code) << c.line;
        EXPECT_STREQ(buffer.c_str(), c.rest) << c.line;
    }
}

TEST_F(MapFile, EmptyDefaultCoverageWritesItsSevenLines) {
    std::snprintf(cov()->name, sizeof cov()->name, "%s", "default coverage");
    EXPECT_EQ(write(), kEmpty);
    zuvtest::MessageLog log;
    // A file with nothing but its first line is valid: it adds no coverage and gives no message.
    EXPECT_TRUE(read("MAP\n"));
    EXPECT_EQ(coverageCount, 1);
    EXPECT_TRUE(log.empty());
}

// The first coverage of the file goes into the empty one that is already there, the second is put
// at the head of the list, hence B before A. An unknown word after COVATTS gives a general
// coverage.
TEST_F(MapFile, CoveragesFillTheEmptyOneAndComeOutReversed) {
    ASSERT_TRUE(read("MAP\nBEGCOV\nCOVNAME \"A\"\nCOVATTS nonsense\nNODE\nXY 1 2 9\nID 7\nEND\nENDCOV\n"
                     "BEGCOV\nACTCOV\nCOVNAME \"B\"\nCOVELEV 3\nCOVATTS MFLOCAL\nPOINT\nXY 4 5 6\nID 3\nEND\nENDCOV\n"));
    ASSERT_EQ(coverageCount, 2);
    EXPECT_STREQ(coverages->name, "B");
    EXPECT_STREQ(coverages->next->name, "A");
    // ACTCOV stands in the block of B, so B becomes the current coverage.
    EXPECT_EQ(currentCoverage, coverages);
    EXPECT_EQ(coverages->next->type, ctGeneral);
    EXPECT_EQ(coverages->type, ctMfLocal);
    // z is the coverage's elevation, not the file's.
    EXPECT_EQ(coverages->points.head->z, 3.0);
    EXPECT_EQ(coverages->next->nodes.head->z, 0.0);
    // Ids from the file have to raise the counter, or the next new node could get an id already in
    // use.
    EXPECT_GE(lastNodeId, 7);
}

// A faulty arc or polygon is dropped with one message and reading goes on with the next block. The
// four sound arcs close a 10 by 10 square, which the file gives twice: as a hole of polygon 0, the
// universal one, and as the outer boundary of polygon 1.
TEST_F(MapFile, ArcsAndPolygonsWithTheirFaults) {
    zuvtest::MessageLog log;
    const std::string nodes =
        "MAP\nBEGCOV\nNODE\nXY 0 0 0\nID 1\nEND\nNODE\nXY 10 0 0\nID 2\nEND\nNODE\nXY 10 10 0\nID 3\nEND\n"
        "NODE\nXY 0 10 0\nID 4\nEND\nNODE\nXY 50 50 0\nID 5\nEND\n";
    const std::string arcs =
        "ARC\nID 1\nNODES 1 2\nEND\nARC\nID 2\nNODES 2 3\nARCVERTICES 1\n10 5\nEND\nARC\nID 3\nNODES 3 4\nEND\n"
        "ARC\nID 4\nNODES 4 1\nEND\n"
        // Node 99 does not exist: the arc goes, and node 5 with it.
        "ARC\nID 5\nNODES 5 99\nEND\n";
    ASSERT_TRUE(read(nodes + arcs +
                     "POLYGON\nARCS 0\nHARCS 4\n1\n4\n3\n2\nID 0\nEND\n"
                     "POLYGON\nARCS 4\n1\n2\n3\n4\nID 1\nSPECCCONC 1 2.5\nEND\n"
                     "POLYGON\nARCS 2\n1\n77\nID 2\nEND\nENDCOV\n"));
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Error finding point 99 while creating arc.",
                                                     "Error finding arc 77 while creating polygon."}));
    Coverage* c = cov();
    EXPECT_EQ(c->arcs.count, 4);
    // The two are the universal polygon and polygon 1. Polygon 2 names arc 77, which does not
    // exist, and leaves nothing behind.
    EXPECT_EQ(c->polys.count, 2);
    const FeaturePoly* p = c->polys.head->next;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->id, 1);
    ASSERT_NE(p->atts.specConc, nullptr);
    EXPECT_EQ(p->atts.specConc->conc, 2.5);
    EXPECT_NEAR(std::abs(feComputePolygonArea(p)), 100.0, 1e-9);
    for (const FeaturePoint* n = c->nodes.head; n; n = n->next)
        if (n->nodeData) {
            EXPECT_NE(n->nodeData->id, 5);
        }
    // The HARCS lines of the first block became a hole of the universal polygon.
    ASSERT_NE(c->polys.head->holes, nullptr);

    // An old file: the first polygon has an outer boundary.
    renew();
    log.clear();
    // Now the first polygon has an outer boundary, so it cannot be the universal one. The list
    // must still begin with a universal polygon, without outer boundary, and the polygon of the
    // file comes after it.
    ASSERT_TRUE(read(nodes + arcs + "POLYGON\nARCS 4\n1\n2\n3\n4\nID 1\nEND\nENDCOV\n"));
    ASSERT_FALSE(log.texts().empty());
    // Arc 5 fails here too and is reported first, so the version message is looked for at the end
    // of the log.
    EXPECT_EQ(log.texts().back().rfind("Early map file version detected.", 0), 0u);
    EXPECT_EQ(cov()->polys.count, 2);
    EXPECT_EQ(cov()->polys.head->outer, nullptr);
}

// One walk along the list looks for both ends at the same time and stops once it has them. From
// the head it meets node 2 at 30, then node 1 at 20, and is done, so the nodes at 10 and 0 are not
// used.
TEST_F(MapFile, DuplicateNodeIdsTakeTheLastMatchBeforeBothEndsAreFound) {
    zuvtest::MessageLog log;
    // Read in reverse: the list holds node 2 (at 30), node 1 (at 20), node 1
    // (at 10), node 2 (at 0) from its head.
    ASSERT_TRUE(read("MAP\nBEGCOV\nNODE\nXY 0 0 0\nID 2\nEND\nNODE\nXY 10 0 0\nID 1\nEND\n"
                     "NODE\nXY 20 0 0\nID 1\nEND\nNODE\nXY 30 0 0\nID 2\nEND\n"
                     "ARC\nID 1\nNODES 1 2\nEND\nENDCOV\n"));
    ASSERT_EQ(cov()->arcs.count, 1);
    const FeatureArc* a = cov()->arcs.head;
    // The walk stops at the first node 1 (at 20): node 2 had its one match.
    EXPECT_EQ(a->beginNode->x, 20.0);
    EXPECT_EQ(a->endNode->x, 30.0);
    EXPECT_TRUE(log.empty());
    // Ids are unique again for the invariant check at the end.
    int id = 100;
    for (FeaturePoint* n = cov()->nodes.head; n; n = n->next)
        if (n->nodeData) n->nodeData->id = ++id, feUpdateLastNodeId(id);
}

// The two numbers after WELLFLUX are the constant flag and the series number: "0 1" means not
// constant, take series 1. Both points name that series and must share one copy. WELLCONC asks for
// series 9, which the file does not have, so the value turns back into a constant and a warning is
// given.
TEST_F(MapFile, SeriesAreSharedAndMissingOnesWarn) {
    zuvtest::MessageLog log;
    ASSERT_TRUE(read("MAP\nXY1 1 2 0 0 0 0.0 \"rise\"\n0 1\n10 2\n"
                     "BEGCOV\nCOVATTS MFLOCAL\nPOINT\nXY 0 0 0\nID 1\nWELLFLUX 0 1\nWELLCONC 0 9\nEND\n"
                     "POINT\nXY 1 0 0\nID 2\nWELLFLUX 0 1\nEND\nENDCOV\n"));
    TimeSeriesList* flux = feGetAttSeriesList(aslWellFlux);
    ASSERT_EQ(flux->count, 1);
    // Points come out in reverse order, so w1 belongs to the second point of the file and w2 to
    // the first, the one with the missing series.
    const WellAtts* w1 = cov()->points.head->nodeData->atts.well;
    const WellAtts* w2 = cov()->points.head->next->nodeData->atts.well;
    EXPECT_EQ(w1->fluxSeries, flux->head);
    EXPECT_EQ(w2->fluxSeries, flux->head);
    EXPECT_EQ(w2->fluxConstant, 0);
    EXPECT_EQ(w2->concConstant, 1);
    EXPECT_EQ(w2->concSeries, nullptr);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.texts().back(),
              "Could not find timeseries #9 (associated with transient well concentration) --using constant value instead");
}

// The file also breaks off inside the arc, without END or ENDCOV, and what was read up to there is
// kept.
TEST_F(MapFile, ObservationLinesOutOfRangeAndHugeCounts) {
    zuvtest::MessageLog log;
    // MTYPE announces far more lines than there are; ARCVERTICES too.
    ASSERT_TRUE(read("MAP\nBEGCOV\nCOVATTS OBSERVE\nMTYPE 2\n0 \"head\" 0\n1 \"flow\" 1\nAMTYPE 1\n"
                     "POINT\nXY 1 1 7\nID 1\nOBS 1 1 4.5 0 2.0 9.50e-01\n    9 1 1 0 1 9.5e-01\n"
                     "OBSNAME \"well one\"\nOBSLAYER 3\nEND\n"
                     "POINT\nXY 2 2 8\nID 2\nOBS 1 0 1.0 1 0.5 5.70e-01\n    2 1 0 0 1.0 9.50e-01\nEND\n"
                     "NODE\nXY 0 0 0\nID 3\nEND\nNODE\nXY 1 0 0\nID 4\nEND\n"
                     "ARC\nID 1\nNODES 3 4\nARCVERTICES 2000000000\n0.5 0.5\n"));
    const Coverage* first = coverages;
    const ObservationSettings* s = first->observationSettings;
    ASSERT_EQ(s->typeCount, 2);
    EXPECT_STREQ(s->typeNames[1], "flow");
    EXPECT_EQ(s->activeType, 1);
    // ARCVERTICES announces two thousand million vertices and one line follows. The arc gets that
    // one vertex, so the count is no measure of what to expect or allocate.
    ASSERT_EQ(first->arcs.count, 1);
    ASSERT_NE(first->arcs.head->vertices, nullptr);
    EXPECT_EQ(first->arcs.head->vertices->next, nullptr);

    // Points are read in reverse: the head is point 2.
    const ObservationAtts* p2 = first->points.head->nodeData->atts.observation;
    const ObservationAtts* p1 = first->points.head->next->nodeData->atts.observation;
    ASSERT_EQ(p1->measurementCount, 2);
    EXPECT_EQ(p1->measurements[0].value, 4.5);
    // The file holds the confidence as a fraction, memory as whole percent.
    EXPECT_EQ(p1->measurements[0].confidence, 95);
    EXPECT_EQ(p1->measurements[1].observed, 0) << "the line naming type 9 is ignored";
    EXPECT_STREQ(p1->name, "well one");
    EXPECT_EQ(p1->layer, 3);
    // In this observation coverage the point keeps the z of the file, unlike in the coverages
    // tested above, where the coverage's elevation takes its place.
    EXPECT_EQ(first->points.head->next->z, 7.0);
    // In floating point 0.57 * 100 comes out just below 57, so cutting off the fraction would give
    // 56; the value has to be rounded.
    EXPECT_EQ(p2->measurements[0].confidence, 57);
    EXPECT_EQ(p2->measurements[0].standardDeviation, 0.5);
    // Type 2 is transient and observed with series 0: no series, no warning,
    // the type stays transient.
    EXPECT_EQ(p2->measurements[1].observed, 1);
    EXPECT_EQ(p2->measurements[1].series, nullptr);
    EXPECT_EQ(s->typeFlags[1], 1);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.texts()[0].find("line 12"), std::string::npos) << log.texts()[0];
    EXPECT_NE(log.texts()[0].find("in.map"), std::string::npos);

    // The types are the lines there are.
    ASSERT_TRUE(read("MAP\nBEGCOV\nCOVATTS OBSERVE\nMTYPE 1000000000\n0 \"x\" 0\n"));
    ASSERT_NE(coverages->observationSettings, nullptr);
    // Only one type line follows the announced thousand million, so one type is what the coverage
    // gets.
    EXPECT_EQ(coverages->observationSettings->typeCount, 1);
}

// Attribute lines belong to the object block they stand in. Several values checked here are not in
// the file at all, such as the rectangle's alpha and the colour of the grid frame, and have to
// come from the reader's defaults.
TEST_F(MapFile, DrawingObjectsAndGridFrame) {
    ASSERT_TRUE(read("MAP\nRECT\nC1 1 2 3\nTHICK 4\nFILLPAT 2\nEND\nLINE\nPT 0 0 0\nPT 1 1 0\nVERTS 2\nARRHED 2\nEND\n"
                     "TEXT\nSTRING \"hello there\"\nLOCAL 5 6 7\nPCFONT 2\nFILL 255 0 0\nEND\n"
                     "THICK 9\nGRIDFRAME 1 2 3 4 5 6 30\n"));
    ASSERT_NE(mwShapeList, nullptr);
    EXPECT_EQ(mwShapeList->corners[0].z, 3.0);
    EXPECT_EQ(mwShapeList->line.width, 4) << "THICK after END changes nothing";
    EXPECT_EQ(mwShapeList->alpha, 90.0);
    ASSERT_NE(mwLineList, nullptr);
    EXPECT_EQ(mwLineList->vertices->x, 1.0) << "the last PT heads the chain";
    EXPECT_EQ(mwLineList->arrowType, 2);
    EXPECT_STREQ(mwTextList->string, "hello there");
    EXPECT_EQ(mwTextList->font.value, 2);
    EXPECT_EQ(mwTextList->filled, 1);
    ASSERT_NE(gridFrame, nullptr);
    EXPECT_EQ(gridFrame->angle, 30.0);
    EXPECT_EQ(gridFrame->line.colour, 13);

    // Written back: the arrow type goes out exchanged.
    const std::string text = write();
    // The chain is written from its head, so the point read last goes out first. A second read and
    // write turns the order round again.
    EXPECT_NE(text.find("PT  1.000000000000000e+00 1.000000000000000e+00 0.000000000000000e+00\n"
                        "PT  0.000000000000000e+00 0.000000000000000e+00 0.000000000000000e+00\n"),
              std::string::npos);
    EXPECT_NE(text.find("ARRHED  1\n"), std::string::npos);
    EXPECT_NE(text.find("GRIDFRAME 1.000000000000000e+00 2.000000000000000e+00 3.000000000000000e+00 "
                        "4.000000000000000e+00 5.000000000000000e+00 6.000000000000000e+00 3.000000000000000e+01\n"),
              std::string::npos);
}

// The expected text fixes the block of an arc line by line, since other readers of the format
// depend on keywords, order and number layout.
TEST_F(MapFile, WriterLinesOfAnArcWithASeriesAndAGeneralCoverage) {
    std::snprintf(cov()->name, sizeof cov()->name, "%s", "c");
    cov()->type = ctMfLocal;
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(4, 0);
    FeatureArc* r = arc(a, b, {{2, 1}});
    ASSERT_TRUE(feCreateArcAtts(&r->atts, apRiver));
    TimeSeriesList* list = feGetAttSeriesList(aslRiverConc);
    const double x[] = {0, 1}, y[] = {5, 6};
    TimeSeries* s = xyAddTimeSeries(list, x, y, 2, "c", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 3);
    ASSERT_NE(s, nullptr);
    // With the constant flag at 0 the writer puts out the number of the series card in place of a
    // value, which gives "RIVERCONC 0 1".
    r->atts.river->concConstant = 0;
    r->atts.river->concSeries = s;
    r->atts.river->conductance = 2;
    const std::string text = write();
    const std::string arcBlock =
        "ARC\nID 1\nNODES " + std::string("       ") + std::to_string(a->nodeData->id) + "        " +
        std::to_string(b->nodeData->id) +
        "\nARCVERTICES 1\n2.000000000000000e+00 1.000000000000000e+00\nRIVER\nRIVERCONC 0 1\n"
        "RIVERCOND 2.000000000000000e+00 \nBELAYERS 1 1\nEND\n";
    EXPECT_NE(text.find(arcBlock), std::string::npos) << text;
    // The series is written once, before the coverage, as card 1.
    EXPECT_EQ(text.rfind("MAP\nXY1 1 2 ", 0), 0u) << text;
    // The first card starts at position 4, so a search from 5 finds only a second one.
    EXPECT_EQ(text.find("XY1", 5), std::string::npos);
    EXPECT_LT(text.find("XY1"), text.find("BEGCOV"));

    // A general coverage keeps no attributes: the arc has no kind lines.
    cov()->type = ctGeneral;
    const std::string general = write();
    EXPECT_EQ(general.find("RIVER"), std::string::npos);
    // Writing changes the coverage in memory: the attributes that a general coverage does not keep
    // are removed from the map itself, not just left out of the file.
    EXPECT_EQ(r->atts.kind, akNone);
}

// The well is something a general coverage would lose when written. As the file cannot be opened,
// it must still be there, so the attributes may be removed only after the opening has succeeded.
TEST_F(MapFile, UnopenableFileWarnsAndStripsNothing) {
    cov()->type = ctGeneral;
    FeaturePoint* p = node(0, 0, 'p');
    feCreateFpointAtts(&p->nodeData->atts, apWell);
    zuvtest::MessageLog log;
    const std::string out = (dir_.path() / "no" / "such" / "x.map").string();
    EXPECT_FALSE(feWriteMapFile(out.c_str()));
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Error: Could not write the file " + out + ": No such file or directory.  No file was made."});
    EXPECT_NE(p->nodeData->atts.well, nullptr);
}

// A lattice of n x n square polygons with a well, a refinement point and
// observation points in other coverages, and series on both sides.
class MapRoundTrip : public MapFile {
protected:
    // Builds n * n squares of side 10 in the current coverage, then two further coverages. For n =
    // 4 that is 25 nodes, 20 horizontal arcs with a vertex in the middle, 20 vertical arcs without
    // one, and 16 polygons besides the universal one.
    void buildLattice(int n) {
        std::snprintf(cov()->name, sizeof cov()->name, "%s", "lattice");
        cov()->type = ctMfAreal;
        // The node in column i and row j is found at j * (n + 1) + i, as a row has one node more
        // than it has squares.
        std::vector<FeaturePoint*> grid((n + 1) * (n + 1));
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) grid[j * (n + 1) + i] = node(i * 10.0, j * 10.0);
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) arc(grid[j * (n + 1) + i], grid[j * (n + 1) + i + 1], {{i * 10.0 + 5, j * 10.0}});
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= n; ++i) arc(grid[j * (n + 1) + i], grid[(j + 1) * (n + 1) + i]);
        for (FeatureArc* a = cov()->arcs.head; a; a = a->next) a->selected = 1;
        ASSERT_TRUE(feBuildPolygons());
        TimeSeriesList* rate = feGetAttSeriesList(aslRechargeRate);
        const double x[] = {0, 1, 2}, y[] = {1, 2, 4};
        TimeSeries* s = xyAddTimeSeries(rate, x, y, 3, "rain", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 3);
        int k = 0;
        // The walk starts after the universal polygon. Odd polygons all refer to the same series,
        // even ones get a constant such as 0.002 for k = 2, so both forms of the rate go through
        // the file.
        for (FeaturePoly* p = cov()->polys.head->next; p; p = p->next, ++k) {
            feCreateFpolyAtts(&p->atts, ppRecharge);
            if (k % 2) {
                p->atts.recharge->rateConstant = 0;
                p->atts.recharge->rateSeries = s;
            } else {
                p->atts.recharge->rate = k * 0.001;
            }
        }

        Coverage* grid2d = nullptr;
        feNewFeatureCoverage(&grid2d);
        grid2d->type = ct2DGrid;
        FeaturePoint* refine = nullptr;
        feNewFeaturePoint(grid2d, &refine, 'p');
        refine->x = 3, refine->y = 4;
        feCreateFpointAtts(&refine->nodeData->atts, apRefine);
        RefinePointAtts* r = refine->nodeData->atts.refine;
        // Only some of the fields are set, so the round trip also has to carry the defaults of the
        // others.
        r->refineX = 1, r->xCellCentre = 0, r->xBaseSize = 2.5;
        r->refineY = 1, r->yBias = 1.3;

        Coverage* obs = nullptr;
        feNewFeatureCoverage(&obs);
        obs->type = ctObserve;
        auto* settings = utNew<ObservationSettings>();
        settings->objectKind = 1;
        settings->interpolateFlag = 1;
        settings->typeCount = 2;
        // The names and the flags are parallel arrays and must both have typeCount entries.
        settings->typeNames = static_cast<char(*)[255]>(utCalloc(2, 255));
        settings->typeFlags = static_cast<std::int32_t*>(utCalloc(2, sizeof(std::int32_t)));
        std::strcpy(settings->typeNames[0], "head");
        std::strcpy(settings->typeNames[1], "level");
        settings->typeFlags[1] = 1;
        obs->observationSettings = settings;
        currentCoverage = obs;  // measurements are sized by the current coverage
        TimeSeriesList* obsList = feGetAttSeriesList(aslObservation);
        TimeSeries* level = xyAddTimeSeries(obsList, x, y, 3, "level", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 3);
        for (int i = 0; i < 3; ++i) {
            FeaturePoint* p = nullptr;
            feNewFeaturePoint(obs, &p, 'p');
            p->x = i, p->y = 2 * i;
            FpointAtts& a = p->nodeData->atts;
            if (!a.observation) feCreateFpointAtts(&a, apObservation);
            // The loop writes to m[0] and m[1], so there must be two measurements, one for each
            // type of the settings above.
            ASSERT_EQ(a.observation->measurementCount, 2);
            ObservationMeasurement* m = a.observation->measurements;
            // The three points differ on purpose: point 0 has only the first type observed, point
            // 1 only the second and without a series, point 2 both, with a series and the other
            // interval kind.
            m[0].observed = static_cast<BYTE>(i != 1);
            m[0].value = 10.0 + i;
            m[0].intervalKind = i == 2;
            m[1].observed = static_cast<BYTE>(i != 0);
            m[1].series = i == 2 ? level : nullptr;
            m[1].confidence = 90;
            std::snprintf(a.observation->name, sizeof a.observation->name, "obs %d", i);
        }
        // New coverages go to the head of the list, so after two of them the lattice is the third.
        // It is made current again as the file records which one is.
        currentCoverage = coverages->next->next;  // the lattice
    }

    struct Shape {
        std::vector<std::set<int>> rings;  // outer first, then the holes as sets
        double area;
    };
    // The arcs of a ring are gathered as a set of ids, so neither the starting arc nor the
    // direction matters, and the holes are sorted because their order may change in the file. The
    // universal polygon is included, with an empty outer set.
    static std::map<int, Shape> shapes(const Coverage* c) {
        std::map<int, Shape> out;
        for (const FeaturePoly* p = c->polys.head; p; p = p->next) {
            Shape s{{}, feComputePolygonArea(p)};
            std::set<int> outer;
            for (const PolygonSide* side = p->outer; side; side = side->next) outer.insert(side->arc->id);
            s.rings.push_back(outer);
            std::vector<std::set<int>> holes;
            for (const PolygonHole* h = p->holes; h; h = h->next) {
                std::set<int> ring;
                for (const PolygonSide* side = h->first; side; side = side->next) ring.insert(side->arc->id);
                holes.push_back(ring);
            }
            std::sort(holes.begin(), holes.end());
            s.rings.insert(s.rings.end(), holes.begin(), holes.end());
            out[p->id] = s;
        }
        return out;
    }
    static const Coverage* named(const char* name) {
        for (const Coverage* c = coverages; c; c = c->next)
            if (std::strcmp(c->name, name) == 0) return c;
        return nullptr;
    }
};

// Reading turns lists round, so the second file may list the same things in another order. Two
// round trips bring the order back, and the third file must equal the first byte for byte.
TEST_F(MapRoundTrip, FirstAndThirdFilesAreEqual) {
    buildLattice(4);
    const auto before = shapes(cov());
    // 4 * 4 squares and the universal polygon make 17.
    ASSERT_EQ(before.size(), 17u);
    zuvtest::MessageLog log;
    const std::string first = write();
    renew();
    ASSERT_TRUE(read(first));
    check();
    EXPECT_STREQ(currentCoverage->name, "lattice");
    const std::string second = write();
    renew();
    ASSERT_TRUE(read(second));
    check();
    const std::string third = write();
    EXPECT_EQ(first, third);
    EXPECT_TRUE(log.empty()) << log.texts().front();

    const Coverage* lattice = named("lattice");
    ASSERT_NE(lattice, nullptr);
    const auto after = shapes(lattice);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [id, shape] : before) {
        ASSERT_TRUE(after.count(id)) << id;
        // Arc ids must come back unchanged for these sets to agree; only the areas are allowed a
        // small error.
        EXPECT_EQ(after.at(id).rings, shape.rings) << id;
        EXPECT_NEAR(after.at(id).area, shape.area, 1e-9) << id;
    }
    // One copy of the shared series; the polygons refer to it.
    EXPECT_EQ(feGetAttSeriesList(aslRechargeRate)->count, 1);

    // The refinement point of the 2D grid coverage came back.
    const Coverage* grid2d = nullptr;
    const Coverage* obs = nullptr;
    for (const Coverage* c = coverages; c; c = c->next) {
        if (c->type == ct2DGrid) grid2d = c;
        if (c->type == ctObserve) obs = c;
    }
    ASSERT_NE(grid2d, nullptr);
    const RefinePointAtts* r = grid2d->points.head->nodeData->atts.refine;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->xCellCentre, 0);
    EXPECT_EQ(r->xBaseSize, 2.5);
    EXPECT_EQ(r->yBias, 1.3);
    // The lattice builder did not set this field, so its default has to survive as well.
    EXPECT_EQ(r->yCellCentre, 1);

    ASSERT_NE(obs, nullptr);
    ASSERT_NE(obs->observationSettings, nullptr);
    EXPECT_EQ(obs->observationSettings->typeFlags[1], 1);
    EXPECT_EQ(obs->observationSettings->objectKind, 1);
    std::map<std::string, const ObservationAtts*> points;
    // The points are looked up by name, since their order in the list is not part of what is
    // promised here.
    for (const FeaturePoint* p = obs->points.head; p; p = p->next)
        points[p->nodeData->atts.observation->name] = p->nodeData->atts.observation;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points["obs 0"]->measurements[0].value, 10.0);
    EXPECT_EQ(points["obs 0"]->measurements[1].observed, 0);
    EXPECT_EQ(points["obs 1"]->measurements[0].observed, 0);
    EXPECT_EQ(points["obs 1"]->measurements[1].observed, 1);
    // Observed but without a series is a state of its own and may not turn into "not observed" on
    // the way.
    EXPECT_EQ(points["obs 1"]->measurements[1].series, nullptr);
    ASSERT_NE(points["obs 2"]->measurements[1].series, nullptr);
    EXPECT_EQ(points["obs 2"]->measurements[1].series->count, 3);
    EXPECT_EQ(points["obs 2"]->measurements[1].confidence, 90);
    EXPECT_EQ(points["obs 2"]->measurements[0].intervalKind, 1);
}

// Every prefix of a written file, and the file with lines swapped and
// numbers spoiled, reads without fault and leaves the coverages sound.
TEST_F(MapRoundTrip, CutAndSpoiledFilesReadSafely) {
    buildLattice(2);
    const std::string whole = write();
    zuvtest::MessageLog log;
    std::vector<std::string> inputs;
    // The cuts are 37 bytes apart and start with an empty file, so they also fall inside words and
    // numbers, not just between lines.
    for (std::size_t cut = 0; cut < whole.size(); cut += 37) inputs.push_back(whole.substr(0, cut));
    std::string spoiled = whole;
    // Changing single digits to 9 keeps the length and the line structure but gives wrong ids,
    // counts and series numbers.
    for (std::size_t i = 7; i < spoiled.size(); i += 53)
        if (spoiled[i] >= '0' && spoiled[i] <= '9') spoiled[i] = '9';
    inputs.push_back(spoiled);
    std::string swapped;
    std::istringstream lines(whole);
    std::vector<std::string> all;
    for (std::string l; std::getline(lines, l);) all.push_back(l);
    // Neighbouring lines change places, so data comes before its keyword and even the first line
    // is no longer first. The bound leaves an odd last line where it is.
    for (std::size_t i = 0; i + 1 < all.size(); i += 2) std::swap(all[i], all[i + 1]);
    for (const std::string& l : all) swapped += l + "\n";
    inputs.push_back(swapped);
    for (const std::string& in : inputs) {
        renew();
        // The result is not looked at, as a damaged file may be refused or read in part; what
        // counts is the state of the coverages afterwards.
        read(in);
        // Duplicate ids are what a spoiled file may hold; the rest must hold.
        const std::string fault = zuvtest::checkCoverages();
        if (fault.rfind("node or point id", 0) != 0 && fault.find("arc id twice") == std::string::npos) {
            EXPECT_EQ(fault, "") << in;
        }
    }
    // The last input may have left duplicate ids, so the coverages are made new before the fixture
    // takes the map down.
    renew();
}

}  // namespace
