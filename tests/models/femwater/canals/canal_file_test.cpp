/*
 * Checks the text form of a canal network by saving it, reading it and comparing bytes, card
 * lines, live lists and logged messages. The tests either build a network in memory and save it,
 * or compose card text by hand from mesh node ids and read it. Both ways work on the same global
 * lists of reaches, reach nodes and series, so fwDeleteAllReaches is called where a second read
 * must start from nothing. An empty string from broken() stands for a network whose records agree
 * with each other.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "canal_world.h"
#include "data/files/card_file.h"
#include "data/models/femwater/canals/canal_file.h"
#include "data/models/femwater/femwater_model.h"
#include "data/series/xy/xy_series.h"

namespace {

using zuvtest::MessageLog;

// Reads in binary mode so that line ends and odd bytes come back unchanged, which the byte
// comparison of two saves needs. A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// getline drops the newline and gives no extra empty line after the last one, while a carriage
// return before the newline would stay in the string.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Matches the card name plus a blank at the very start of a line, case included, so CRN does not
// pick up a line starting with CRNX. The lines keep their file order, and callers rely on that
// when they take front() or back().
std::vector<std::string> cardsOf(const std::string& text, const std::string& card) {
    std::vector<std::string> out;
    for (const std::string& l : linesOf(text))
        if (l.rfind(card + " ", 0) == 0) out.push_back(l);
    return out;
}

// Fixture with a box mesh whose node indices run from 0 to 4 in i and j and from 0 to 2 in k.
// Nodes with k = 2 lie on the top face, while {1, 1, 1} is inside the mesh and serves as the node
// that is not on the boundary.
class CanalFile : public CanalWorld {
protected:
    void SetUp() override {
        CanalWorld::SetUp();
        box(4, 4, 2);
    }

    // Dereferences the node at once, so the indices must name a node of the box.
    int id(const Ijk& p) const { return node(p)->id; }

    // Saves the current network to the scratch folder and returns the bytes of the file, or an
    // empty string if none was made. The default name differs from that of read(), so the two do
    // not overwrite each other's file.
    std::string save(const char* name = "out.can") {
        const std::string p = scratch_.file(name);
        fwWriteFemwaterCanalData(p.c_str());
        return slurp(p);
    }
    // Puts the text in a scratch file and hands the open stream to the reader, returning its
    // result: 0 when it read to the end, 1 when it stopped.
    int read(const std::string& text, const char* name = "in.can") {
        const std::string p = scratch_.file(name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before fopen opens it for reading.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        std::FILE* f = std::fopen(p.c_str(), "rb");
        EXPECT_TRUE(f);
        // The name passed for messages is fixed, whatever the scratch file is called, so expected
        // messages can spell out in.can.
        return fwiReadFemwaterCanalData(f, "in.can");
    }

    // Adds a series of three points at x = 0, 10 and 20 whose y values are y0, y0 + 1 and y0 +
    // 2.5. Giving each series its own y0 makes a mix-up visible: the siphon series starts at 0.25
    // and so must end at 2.75.
    static TimeSeries* curve(TimeSeriesList* list, const char* name, double y0) {
        const double x[3] = {0.0, 10.0, 20.0};
        const double y[3] = {y0, y0 + 1.0, y0 + 2.5};
        return xyAddTimeSeries(list, x, y, 3, name, 0, 0.0, 1.0, 0.0, 0, 0.0, 1.0, 0.0, 0, 0.0, 0, 3, 3);
    }

    // Every gate type, pumps aimed at a reach and at a mesh node, siphons,
    // head series, attributes, ids out of order.
    void fullNetwork() {
        // The ids 4, 2, 9 and 3 are out of order so that sorting has work to do. Reach 4 ends at
        // {2, 0, 2}, where 2 and 9 start, and reach 2 ends at {4, 1, 2}, where 3 starts, which
        // makes five reach nodes in all.
        CanalReach* a = reach({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}}, 4);
        CanalReach* b = reach({{2, 0, 2}, {3, 0, 2}, {4, 0, 2}, {4, 1, 2}}, 2);
        CanalReach* c = reach({{2, 0, 2}, {2, 1, 2}}, 9);
        CanalReach* d = reach({{4, 1, 2}, {4, 2, 2}}, 3);
        // A failed ASSERT here leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(a && b && c && d);
        a->topElevation = 101.5, a->bottomElevation = -2.25, a->bottomWidth = 6.0, a->sideSlope = 0.75;
        a->bedThickness = 1.5, a->bedConductivity = 2e-5, a->initialWaterElevation = 48.0;
        a->maxHeadSeries = curve(fwMaxHeadSeries, "maxA", 60.0);
        a->minHeadSeries = curve(fwMinHeadSeries, "minA", 40.0);
        // Two reaches point at one series, so a save must write it once and a read must give both
        // reaches the same pointer again.
        c->maxHeadSeries = a->maxHeadSeries;
        // No reach or reach node refers to this series. It is in the list only to show that a save
        // leaves it out.
        curve(fwMinHeadSeries, "unused", 1.0);
        CanalReachNode* n0 = fwReachNodeOf(node({0, 0, 2}));
        CanalReachNode* n2 = fwReachNodeOf(node({2, 0, 2}));
        CanalReachNode* n41 = fwReachNodeOf(node({4, 1, 2}));
        CanalReachNode* n42 = fwReachNodeOf(node({4, 2, 2}));
        CanalReachNode* n21 = fwReachNodeOf(node({2, 1, 2}));
        // Each of the four gates gets another type and its own set of series. Series B of the flux
        // gate and of the weir is not set here, so the missing case is covered too.
        n0->controlStructure = 1, n0->gateType = fwGateFluxBoundary;
        n0->gateSeriesA = curve(fwFluxGateSeries, "flux", 3.0);
        n2->controlStructure = 1, n2->gateType = fwGateInterior, n2->gateOpenInitially = 0;
        n2->gateBottomElevation = 12.5, n2->gateOpeningHeight = 3.0;
        n2->gateSeriesA = curve(fwSubmergedRatingSeries, "sub", 5.0);
        n2->gateSeriesB = curve(fwNonSubmergedRatingSeries, "nonsub", 6.0);
        n41->controlStructure = 1, n41->gateType = fwGateWeir, n41->gateBottomElevation = 9.0;
        // Shares the series of the interior gate, so it adds no further XY1 card to a save.
        n41->gateSeriesA = n2->gateSeriesA;
        n42->controlStructure = 1, n42->gateType = fwGateHeadBoundary;
        n42->gateSeriesA = curve(fwHeadGateRatingSeries, "rating", 7.0);
        n42->gateSeriesB = curve(fwHeadGateSeries, "head", 8.0);
        // Target kind 0 takes the target id as a reach, here reach 3. Kind 1, used for the other
        // pump, takes it as a mesh node id.
        n2->pumpingStation = 1, n2->pumpTargetKind = 0, n2->pumpTargetId = 3, n2->pumpOffInitially = 0;
        n2->pumpSeries = curve(fwPumpSeries, "pump", 0.5);
        // This pump gets no series and keeps its initial off setting, the opposite of the pump
        // above in both respects.
        n21->pumpingStation = 1, n21->pumpTargetKind = 1, n21->pumpTargetId = id({1, 1, 1});
        n21->siphon = 1, n21->siphonSeries = curve(fwSiphonSeries, "siphon", 0.25);
        // A siphon without a series: the flag alone must survive, carried by a card that gives -1
        // for the series.
        n42->siphon = 1;
        fwCanalTimeStepSubdivisionFactor = 0.25;
        fwCanalMaxHeadChange = 4.0;
        fwCanalHeadConvergence = 0.05;
    }
};

// Written, emptied, read and written again: the same bytes, and every
// reach and reach node with its id, nodes and attributes.
TEST_F(CanalFile, RoundTripOfEveryKindOfNode) {
    fullNetwork();
    const std::string first = save("first.can");
    ASSERT_FALSE(first.empty());
    fwDeleteAllReaches();
    // Clears the three global settings as well, so that the values found after the read can only
    // come from the file.
    fwCanalTimeStepSubdivisionFactor = fwCanalMaxHeadChange = fwCanalHeadConvergence = 0.0;
    MessageLog log;
    EXPECT_EQ(read(first), 0);
    // The streamed front() is evaluated only when the check fails, that is when the log holds at
    // least one message, so it is never taken from an empty list.
    EXPECT_TRUE(log.empty()) << log.texts().front();
    EXPECT_EQ(broken(), "");
    // Equal bytes show that the second save lost nothing against the first, but not that the first
    // was complete. The checks below therefore compare the network with the values set by
    // fullNetwork.
    EXPECT_EQ(save("second.can"), first);
    EXPECT_EQ(fwCanalMaxHeadChange, 4.0);

    const CanalReach* a = fwFindReachById(4);
    ASSERT_TRUE(a);
    EXPECT_EQ(path(a), nodes({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}}));
    EXPECT_EQ(a->bottomElevation, -2.25);
    // An exact comparison, so the text must hold enough digits to give back 2e-5 unchanged.
    EXPECT_EQ(a->bedConductivity, 2e-5);
    ASSERT_TRUE(a->maxHeadSeries && a->minHeadSeries);
    EXPECT_EQ(a->maxHeadSeries, fwFindReachById(9)->maxHeadSeries) << "one series, shared";
    EXPECT_EQ(path(fwFindReachById(2)), nodes({{2, 0, 2}, {3, 0, 2}, {4, 0, 2}, {4, 1, 2}}));
    const CanalReachNode* n2 = fwReachNodeOf(node({2, 0, 2}));
    EXPECT_EQ(n2->gateType, fwGateInterior);
    EXPECT_EQ(n2->gateOpenInitially, 0);
    EXPECT_EQ(n2->pumpOffInitially, 0);
    EXPECT_EQ(n2->pumpTargetId, 3);
    const CanalReachNode* n21 = fwReachNodeOf(node({2, 1, 2}));
    EXPECT_EQ(n21->pumpTargetKind, 1);
    // fullNetwork leaves this setting alone. The card holds the opposite sense, with state 0 for a
    // pump that is off, so reading has to turn 0 back into 1.
    EXPECT_EQ(n21->pumpOffInitially, 1);
    ASSERT_TRUE(n21->siphonSeries);
    EXPECT_EQ(n21->siphonSeries->y[2], 2.75);
    const CanalReachNode* n42 = fwReachNodeOf(node({4, 2, 2}));
    EXPECT_EQ(n42->gateType, fwGateHeadBoundary);
    EXPECT_TRUE(n42->siphon);
    EXPECT_EQ(n42->siphonSeries, nullptr);
}

// The lists go out in ascending id order; only the series in use are
// written, numbered 1, 2, 3 ... from the head of the copies; the gate
// types write their CNS forms.
TEST_F(CanalFile, WrittenForm) {
    fullNetwork();
    const std::string text = save();
    EXPECT_EQ(linesOf(text).front(), "CANAL");
    // Starting from 0 also checks that the first id is at least 1, and the strict comparison rules
    // out two records with the same id.
    int previous = 0;
    for (const CanalReach* r = fwReaches; r; r = r->next) {
        EXPECT_GT(r->id, previous);
        previous = r->id;
    }
    previous = 0;
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next) {
        EXPECT_GT(rn->id, previous);
        previous = rn->id;
    }
    const auto xy = cardsOf(text, "XY1");
    // Nine series are in use: maximum head, minimum head, flux, submerged, non-submerged, rating,
    // head, pump and siphon. The two shared ones count once each.
    ASSERT_EQ(xy.size(), 9u) << "the unused min head series stays out";
    // The blank after the number matters: without it, the prefix for 1 would also match a card
    // numbered 10.
    for (std::size_t i = 0; i < xy.size(); ++i)
        EXPECT_EQ(xy[i].rfind("XY1 " + std::to_string(i + 1) + " ", 0), 0u) << xy[i];
    EXPECT_EQ(text.find("unused"), std::string::npos);
    // Reach 2 has the lowest id and four nodes. The whole line is compared, so the card line ends
    // after the count and the node ids follow on other lines.
    EXPECT_EQ(cardsOf(text, "CRN").front(), "CRN 2 4");
    EXPECT_EQ(cardsOf(text, "CTS"), std::vector<std::string>{"CTS 0.250000"});

    const int n0 = fwReachNodeOf(node({0, 0, 2}))->id;
    const int n41 = fwReachNodeOf(node({4, 1, 2}))->id;
    for (const std::string& cns : cardsOf(text, "CNS")) {
        // Skips the four characters of the card name and its blank, leaving the reach node id, the
        // gate code and the state as the first three numbers.
        std::istringstream in(cns.substr(4));
        int rn = 0, code = 0, state = 0;
        in >> rn >> code >> state;
        if (rn == n0) {
            EXPECT_EQ(code, 31);
            EXPECT_EQ(state, 1);
            // The last ten characters are the series B, the elevation and the height. For a flux
            // gate they are fixed text, with 0 and not -1 for the series.
            EXPECT_EQ(cns.substr(cns.size() - 10), " 0 0.0 0.0") << cns;
        }
        if (rn == n41) {
            // Neither this weir nor the flux gate has its initial state set by fullNetwork, yet
            // the flux gate goes out as 1 and the weir as 0.
            EXPECT_EQ(cns.rfind("CNS " + std::to_string(rn) + " 2 0 ", 0), 0u) << cns;
        }
    }
    // The pump that is on is written with state 1, the one that is off
    // with 0; a missing series as -1.
    const std::string n21 = std::to_string(fwReachNodeOf(node({2, 1, 2}))->id);
    const std::string n2 = std::to_string(fwReachNodeOf(node({2, 0, 2}))->id);
    const auto cnp = cardsOf(text, "CNP");
    ASSERT_EQ(cnp.size(), 2u);
    // After the reach node id come the target kind 0, the target reach 3 and the state 1. The
    // trailing blank leaves the series number open, since it depends on the order of the copies.
    EXPECT_EQ(cnp[0].rfind("CNP " + n2 + " 0 3 1 ", 0), 0u) << cnp[0];
    EXPECT_EQ(cnp[1], "CNP " + n21 + " 1 " + std::to_string(id({1, 1, 1})) + " 0 -1");
    // The reach node at {4, 2, 2} was made last, with reach 3, and has the highest id, so its card
    // comes last.
    EXPECT_EQ(cardsOf(text, "CNN").back(), "CNN " + std::to_string(fwReachNodeOf(node({4, 2, 2}))->id) + " -1");
}

// A flux gate reads back with its series B untouched and zero elevation
// and height; a weir reads back closed.
TEST_F(CanalFile, GateCodesReadBack) {
    // The CNI cards give the two mesh nodes their reach node ids first; the CRN card then uses
    // them as the ends of reach 1, and CNS cards can refer to them as 1 and 2.
    const std::string head = "CANAL\nCNI 1 " + std::to_string(id({0, 0, 2})) + "\nCNI 2 " +
                             std::to_string(id({1, 0, 2})) + "\nCRN 1 2 " + std::to_string(id({0, 0, 2})) + " " +
                             std::to_string(id({1, 0, 2})) + "\n";
    // The numbers of a CNS card are the reach node id, gate code, state, series A, series B,
    // bottom elevation and opening height.
    EXPECT_EQ(read(head + "CNS 1 31 1 -1 0 0.0 0.0\nCNS 2 2 0 -1 -1 4.0 1.0\n"), 0);
    const CanalReachNode* flux = fwFindReachNodeById(1);
    const CanalReachNode* weir = fwFindReachNodeById(2);
    ASSERT_TRUE(flux && weir);
    EXPECT_EQ(flux->gateType, fwGateFluxBoundary);
    EXPECT_EQ(flux->gateSeriesB, nullptr);
    EXPECT_EQ(flux->gateBottomElevation, 0.0);
    EXPECT_EQ(flux->gateOpeningHeight, 0.0);
    EXPECT_EQ(weir->gateType, fwGateWeir);
    EXPECT_EQ(weir->gateOpenInitially, 0);
    EXPECT_EQ(weir->controlStructure, 1);
    EXPECT_EQ(broken(), "");
    // Empties the network so that the gate types checked below come from the second text alone.
    fwDeleteAllReaches();
    // The code is read as a number whose fraction is dropped: 32.9 is taken as 32, which like 31
    // means a flux gate. The cards also come in descending id order, which is allowed.
    EXPECT_EQ(read(head + "CNS 2 32.9 1 -1 -1 0 0\nCNS 1 4 1 -1 -1 0 0\n"), 0);
    EXPECT_EQ(fwFindReachNodeById(2)->gateType, fwGateFluxBoundary);
    EXPECT_EQ(fwFindReachNodeById(1)->gateType, fwGateHeadBoundary);
}

// The node ids of a CRN card may run over several lines; a count of 0
// makes the card ignored; a card naming an unknown reach or reach node is
// skipped after its Information, and the reading goes on.
TEST_F(CanalFile, CardForms) {
    auto ids = [&](std::initializer_list<Ijk> list) {
        std::vector<int> out;
        for (const Ijk& p : list) out.push_back(id(p));
        return out;
    };
    const auto v = ids({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}});
    const std::string oneLine = "CRN 5 4 " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " +
                                std::to_string(v[2]) + " " + std::to_string(v[3]) + "\n";
    // The same reach in the loosest form accepted: a card name in lower case, ids spread over
    // three lines, a comma between two of them and a carriage return before one line end.
    const std::string split = "crn 5 4 " + std::to_string(v[0]) + "\n" + std::to_string(v[1]) + ", " +
                              std::to_string(v[2]) + "\r\n" + std::to_string(v[3]) + "\n";
    EXPECT_EQ(read("CANAL\n" + oneLine), 0);
    // Holds mesh node pointers, which stay valid after the reaches are deleted, so the path of the
    // second read can be compared with it.
    const auto want = path(fwFindReachById(5));
    fwDeleteAllReaches();
    // The ignored CRN card makes no reach 6, so the CRA card after it refers to an unknown reach.
    // That too is passed over, and the result stays 0.
    EXPECT_EQ(read("CANAL\n" + split + "CRN 6 0\nCRA 6 1 2 3 4 5 6\n"), 0);
    ASSERT_TRUE(fwFindReachById(5));
    EXPECT_EQ(path(fwFindReachById(5)), want);
    EXPECT_EQ(fwFindReachById(6), nullptr);
    EXPECT_EQ(broken(), "");
    fwDeleteAllReaches();

    MessageLog log;
    // Five cards name reach node 77 or reach 8, which do not exist. The CRA card for reach 5 and
    // the CHC card after them show that reading went on.
    EXPECT_EQ(read("CANAL\n" + oneLine +
                   "CNS 77 1 1 -1 -1 0 0\nCNP 77 0 1 1 -1\nCNN 77 -1\nCRA 8 1 2 3 4 5 6\nCRW 8 -1 -1 3\n"
                   "CRA 5 1 2 3 4 5 6\nCHC 0.5\n"),
              0);
    const std::vector<std::string> want2 = {
        "Canal file in.can references invalid canal reach node of id 77.  Ignoring card.",
        "Canal file in.can references invalid canal reach node of id 77.  Ignoring card.",
        "Canal file in.can references invalid canal reach node of id 77.  Ignoring card.",
        "Canal file in.can references invalid canal reach of id 8 on cra card.  Ignoring card.",
        "Canal file in.can references invalid canal reach of id 8 on crw card.  Ignoring card."};
    EXPECT_EQ(log.texts(), want2);
    for (const auto& m : log.all()) EXPECT_EQ(m.first, mkInformation);
    // The CRA card gave 1 to 6, and the bed conductivity is the last of the six.
    EXPECT_EQ(fwFindReachById(5)->bedConductivity, 6.0);
    EXPECT_EQ(fwCanalHeadConvergence, 0.5);
}

// A series the XY1 cards do not give: the card error, then a Warning
// naming the use, and no series.
TEST_F(CanalFile, MissingSeries) {
    // XY1 defines series 1 with two points on the lines after it. The CRW card then asks for
    // series 7 as minimum head, series 1 as maximum head and 2.5 as initial water elevation.
    const std::string text = "CANAL\nXY1 1 2 0 0 0 0.0 \"a\"\n0 1\n5 2\nCRN 1 2 " + std::to_string(id({0, 0, 2})) +
                             " " + std::to_string(id({1, 0, 2})) + "\nCRW 1 7 1 2.5\n";
    MessageLog log;
    EXPECT_EQ(read(text), 0);
    const std::vector<std::string> want = {
        "Card error: timeseries with index 7 does not exist.",
        "Could not find timeseries #7 (associated with minimum head vs time for canal reach) -- no timeseries will be "
        "defined"};
    EXPECT_EQ(log.texts(), want);
    EXPECT_EQ(log.all().back().first, mkWarning);
    const CanalReach* r = fwFindReachById(1);
    EXPECT_EQ(r->minHeadSeries, nullptr);
    // The values after the missing series on the same card are still taken.
    ASSERT_TRUE(r->maxHeadSeries);
    EXPECT_EQ(r->maxHeadSeries->count, 2);
    EXPECT_EQ(r->initialWaterElevation, 2.5);
}

// Ids read from a file move the reach node counter too: after a read, a
// reach made by the tool and one made by a split, a save and a read give
// every reach node its id and attributes back.
TEST_F(CanalFile, ReadEditSaveReadKeepsReachNodeIds) {
    // Id 40 comes before id 3, so a counter that merely followed the last id read would stand at 4
    // and later run into 40.
    const std::string text = "CANAL\nCNI 40 " + std::to_string(id({0, 0, 2})) + "\nCNI 3 " +
                             std::to_string(id({2, 0, 2})) + "\nCRN 1 3 " + std::to_string(id({0, 0, 2})) + " " +
                             std::to_string(id({1, 0, 2})) + " " + std::to_string(id({2, 0, 2})) +
                             "\nCNS 40 2 0 -1 -1 1.5 2.5\nCNN 3 -1\n";
    ASSERT_EQ(read(text), 0);
    EXPECT_GT(fwNextReachNodeId, 40) << "above every id read";
    // Starts at reach node 3 and makes one new reach node at its far end; the split on the next
    // line makes another at {4, 0, 2}. With the two from the file that is four.
    ASSERT_TRUE(reach({{2, 0, 2}, {3, 0, 2}, {4, 0, 2}, {4, 1, 2}}));
    ASSERT_EQ(fwiConvertVertexToNode(node({4, 0, 2})), 0);
    // Keyed by id, so two reach nodes with the same id would fall together and the map would have
    // fewer than four entries. The gate type is replaced by -1 where there is no control
    // structure, which leaves it out of the comparison.
    std::map<int, std::tuple<const MeshNode*, int, int, int>> before;
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next)
        before[rn->id] = {rn->node, rn->controlStructure ? rn->gateType : -1, rn->controlStructure, rn->siphon};
    ASSERT_EQ(before.size(), 4u) << "four reach nodes with four ids";
    const std::string saved = save();
    EXPECT_EQ(cardsOf(saved, "CNI").size(), 4u);
    // The mesh stays, so the node pointers kept in the first map can be compared with those found
    // after the read.
    fwDeleteAllReaches();
    ASSERT_EQ(read(saved), 0);
    std::map<int, std::tuple<const MeshNode*, int, int, int>> after;
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next)
        after[rn->id] = {rn->node, rn->controlStructure ? rn->gateType : -1, rn->controlStructure, rn->siphon};
    EXPECT_EQ(after, before);
    EXPECT_EQ(broken(), "");
}

// The errors that stop the reading: one Stop at the end, return 1, and
// the network read so far whole.
TEST_F(CanalFile, StoppingErrors) {
    const std::string a = std::to_string(id({0, 0, 2})), b = std::to_string(id({1, 0, 2})),
                      c = std::to_string(id({2, 0, 2})), d = std::to_string(id({3, 0, 2})),
                      inner = std::to_string(id({1, 1, 1}));
    // Reach 1 a-b-c and reach node 1 on a stand before every case.
    const std::string base = "CANAL\nCNI 1 " + a + "\nCRN 1 3 " + a + " " + b + " " + c + "\n";
    // The cards to append to the base text and the one message they must cause.
    struct Case {
        std::string cards;
        std::string message;
    };
    const std::string crnShort =
        "Canal file in.can does not have enough parameters with crn card.  Aborting reading of file.";
    const std::string crnInvalid =
        "Reference to invalid mesh node after crn card in canal file in.can.  Aborting reading of canal file.";
    const std::string crnInner =
        "Canal file in.can refers to non boundary node with crn card.  Aborting reading of canal file.";
    // Builds the message for a node that belongs to another reach, with the mesh node and the
    // reach being read filled in.
    auto other = [](const std::string& node, int reach) {
        return "Canal file in.can puts mesh node " + node + " of another reach in reach " + std::to_string(reach) +
               " with crn card.  Aborting reading of canal file.";
    };
    auto repeats = [](const std::string& node, int reach) {
        return "Canal file in.can repeats mesh node " + node + " in reach " + std::to_string(reach) +
               " with crn card.  Aborting reading of canal file.";
    };
    // A new reach may start at c, the end of reach 1, but b is a vertex of reach 1 and is refused
    // at any place, and its start a is refused as an inner node. A reach of one node counts as
    // repeating it, because start and end coincide. A count of two billion simply runs out of ids
    // and gives the short card message. The gate code 1e300 is held at the largest int,
    // 2147483647, before it is reported.
    const Case cases[] = {
        {"CRN 2\n", crnShort},
        {"CRN 2 3 " + c + " " + d + "\n", crnShort},
        {"CRN 2 3 " + c + "\nxyz\n" + d + "\n", crnShort},
        {"CRN 2 2000000000 " + c + "\n" + d + "\n", crnShort},
        {"CRN 2 2 999 " + d + "\n", crnInvalid},
        {"CRN 2 3 " + c + " 999 " + d + "\n", crnInvalid},
        {"CRN 2 2 " + c + " " + inner + "\n", crnInner},
        {"CRN 2 1 " + c + "\n", repeats(c, 2)},
        {"CRN 2 3 " + c + " " + d + " " + c + "\n", repeats(c, 2)},
        {"CRN 2 4 " + c + " " + d + " " + std::to_string(id({4, 0, 2})) + " " + d + "\n", repeats(d, 2)},
        {"CRN 2 3 " + d + " " + b + " " + std::to_string(id({1, 1, 2})) + "\n", other(b, 2)},
        {"CRN 2 3 " + d + " " + a + " " + std::to_string(id({1, 1, 2})) + "\n", other(a, 2)},
        {"CRN 2 2 " + b + " " + d + "\n", other(b, 2)},
        {"CNI 5\n", "Canal file in.can does not have enough parameters with cni card.  Aborting reading of canal file."},
        {"CNI 5 999\n",
         "Reference to invalid mesh node after cni card in canal file in.can.  Aborting reading of canal file."},
        {"CNI 5 " + inner + "\n",
         "Canal file in.can refers to non boundary node on cni card.  Aborting reading of canal file."},
        {"CNI 5 " + b + "\n",
         "Canal file in.can puts reach node 5 on a reach vertex with cni card.  Aborting reading of canal file."},
        {"CNI 1 " + c + "\n",
         "Canal file in.can gives reach node id 1 to two nodes with cni card.  Aborting reading of canal file."},
        {"CNI 0 " + d + "\n",
         "Canal file in.can gives the invalid reach node id 0 on cni card.  Aborting reading of canal file."},
        {"CRA 1 1 2 3\n", "Canal file in.can does not have enough parameters with cra card.  Aborting reading of file."},
        {"CRW 1 -1 -1\n", "Canal file in.can does not have enough parameters with crw card.  Aborting reading of file."},
        {"CNS 1 1 1 -1 -1 0\n", "Not enough parameters on cns card in canal file in.can.  Aborting reading canal file."},
        {"CNS 1 3 1 -1 -1 0 0\n",
         "Invalid canal reach node type 3 with cns card in canal file in.can.  Aborting reading of canal file."},
        {"CNS 1 1e300 1 -1 -1 0 0\n",
         "Invalid canal reach node type 2147483647 with cns card in canal file in.can.  Aborting reading of canal "
         "file."},
        {"CNP 1 0 1 1\n", "Not enough parameters on cnp card in canal file in.can.  Aborting reading canal file."},
        {"CNN 1\n", "Not enough parameters on cnn card in canal file in.can.  Aborting reading canal file."},
        {"CTS x\n", "Not enough parameters on cts card in canal file in.can.  Aborting reading canal file."},
        {"CMH\n", "Not enough parameters on cmh card in canal file in.can.  Aborting reading canal file."},
        {"CHC\n", "Not enough parameters on chc card in canal file in.can.  Aborting reading canal file."},
    };
    for (const Case& k : cases) {
        fwDeleteAllReaches();
        MessageLog log;
        // Reach 7 would be valid on its own, on nodes that the base text does not use, so finding
        // it would mean that reading went on after the error.
        EXPECT_EQ(read(base + k.cards + "CRN 7 2 " + std::to_string(id({4, 4, 2})) + " " +
                       std::to_string(id({3, 4, 2})) + "\n"),
                  1)
            << k.cards;
        EXPECT_EQ(log.texts(), std::vector<std::string>{k.message}) << k.cards;
        EXPECT_EQ(log.all().back().first, mkStop);
        EXPECT_TRUE(fwFindReachById(1)) << "what was read before stays";
        EXPECT_EQ(fwFindReachById(7), nullptr) << "nothing after the error is read";
        EXPECT_EQ(path(fwFindReachById(1)), nodes({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}})) << k.cards;
        // Errors in the middle of a CRN card must not leave a half-made reach or a stray reach
        // node behind.
        EXPECT_EQ(broken(), "") << k.cards;
    }
}

// A reach given twice leaves its old nodes through the network's own
// deletion and keeps its attributes; ids of any size are taken.
TEST_F(CanalFile, ReplacedReachesAndLargeIds) {
    const std::string a = std::to_string(id({0, 0, 2})), b = std::to_string(id({1, 0, 2})),
                      c = std::to_string(id({2, 0, 2})), d = std::to_string(id({2, 1, 2}));
    // The CRA card stands between the two CRN cards for the same reach, so its values survive only
    // if the replacement keeps the attributes. The second path drops a, turns c from end to start
    // and keeps b as a vertex.
    EXPECT_EQ(read("CANAL\nCNI 2147483000 " + a + "\nCRN 2147483646 3 " + a + " " + b + " " + c +
                   "\nCRA 2147483646 1 2 3 4 5 6\nCRN 2147483646 3 " + c + " " + b + " " + d + "\n"),
              0);
    const CanalReach* r = fwFindReachById(2147483646);
    ASSERT_TRUE(r);
    EXPECT_EQ(reachCount(), 1);
    EXPECT_EQ(path(r), nodes({{2, 0, 2}, {1, 0, 2}, {2, 1, 2}}));
    EXPECT_EQ(r->topElevation, 2.0);
    EXPECT_EQ(fwReachNodeOf(node({0, 0, 2})), nullptr) << "the old start is free again";
    EXPECT_EQ(slot(node({0, 0, 2})), nullptr);
    // The highest id is 2147483646, so the counter moves to 2147483647, the largest value an int
    // can hold.
    EXPECT_EQ(fwNextReachId, 2147483647);
    EXPECT_GT(fwNextReachNodeId, 2147483000);
    EXPECT_EQ(broken(), "");
}

// A card line of any length and bytes that are no cards do no harm.
TEST_F(CanalFile, CardNamesAndJunk) {
    DaLine line("test");
    struct Case {
        const char* text;
        FwCanalCard card;
        const char* rest;
    };
    // Blanks before the name and its case do not matter, and a blank, a tab or the end of the line
    // must follow it. A recognised name is cut off together with the blanks after it.
    for (const Case& c : {Case{"  crn 1 2", fwCanalCardCRN, "1 2"}, Case{"Xy1\t3", fwCanalCardXY1, "3"},
                          Case{"CHC", fwCanalCardCHC, ""}, Case{"CRNX 1", fwCanalCardNone, "CRNX 1"},
                          Case{"CR 1", fwCanalCardNone, "CR 1"}, Case{"", fwCanalCardNone, ""}}) {
        line.assign(c.text);
        EXPECT_EQ(fwiGetCanalCardType(line), c.card) << c.text;
        // The remaining text is compared only where a card was found.
        if (c.card != fwCanalCardNone) {
            EXPECT_STREQ(line.text(), c.rest);
        }
    }
    // One line of 70000 characters, then a line whose first bytes keep the CNI in it from being a
    // card, then a bare CNI. That last line lacks its parameters and is what stops the reading.
    std::string junk(70000, 'z');
    junk += "\n\x01\xff CNI\nCNI\n";
    EXPECT_EQ(read("CANAL\n" + junk + "CTS 0.75\n"), 1);
    EXPECT_EQ(fwCanalTimeStepSubdivisionFactor, 0.5) << "the stop came first";
    EXPECT_EQ(read(junk + "CTS 0.75\n"), 1);
}

// A save that cannot be made says so and leaves the old file.
TEST_F(CanalFile, UnwritablePath) {
    reach({{0, 0, 2}, {1, 0, 2}});
    MessageLog log;
    // The folder does not exist, so opening the file fails and the system's own error text becomes
    // part of the message.
    const std::string dir = scratch_.file("no/such/folder/femwater.can");
    fwWriteFemwaterCanalData(dir.c_str());
    EXPECT_EQ(log.texts(),
              std::vector<std::string>{"Error: Could not write the file " + dir + ": No such file or directory.  No file was made."});
}

}  // namespace
