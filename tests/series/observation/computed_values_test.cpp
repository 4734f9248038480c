// Computed values at observation points against an oracle in Python that
// locates the points itself (shapely for mesh elements, numpy's sorted
// search in a grid's own frame) and applies the candidate and weight rules;
// and the failures: no data set, an unreadable file, a short one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../grid/grid_fixture.h"
#include "../../map/coverage/map_fixture.h"
#include "mesh_cleanup.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/mesh/mesh.h"
#include "foundation/geom2d.h"
#include "foundation/heap.h"
#include "support/message_log.h"
#include "support/tool_run.h"
#include "work/series/observation/computed_values.h"
#include "ui/grid/grid_menus.h"

namespace computed_values_test {
namespace {

// Seventeen significant digits let Python read back exactly the same double, so a difference in
// the results cannot come from the text in between.
std::string num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// One case for an oracle: its JSON, what the program computed, how it is
// named in failures; the first `randomCount` values are compared to the
// tolerance, the rest (points on nodes) to 1e-8.
struct OracleCase {
    // The JSON object handed to the script as `case`. It is complete in itself, so a case can be
    // checked after the mesh or grid it describes has gone.
    std::string input;
    // One entry per point, in the order of the JSON points. NaN stands for a call that set the
    // error flag, kObNoValue for a point without a value.
    std::vector<double> got;
    std::string what;
    double tolerance = 1e-9;
    // The default is the largest size, which checkAgainstOracle cuts down to the number of points,
    // so that every point is then held to `tolerance`.
    std::size_t randomCount = static_cast<std::size_t>(-1);
};

// Runs the oracle's body once per case in one Python process (the body
// reads `case` and prints one number per point, "nan" for no value).
std::vector<std::vector<double>> oracle(const std::string& body, const std::vector<OracleCase>& cases) {
    // The body is indented by four spaces and becomes the inside of run(case), so its helper
    // functions are local to that call and its `case` is the parameter.
    std::string script = "import json, sys\nimport numpy as np\n";
    script += "def run(case):\n";
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line)) script += "    " + line + "\n";
    // END closes a case's numbers, because the cases may differ in their count of points.
    script += "for case in json.load(sys.stdin):\n    run(case)\n    print('END')\n";
    std::string input = "[";
    for (std::size_t q = 0; q < cases.size(); ++q) input += (q ? "," : "") + cases[q].input;
    input += "]";
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", script}, ".", input);
    // An EXPECT, since a function that returns a value cannot use ASSERT. If Python fails before
    // its first END, the result is empty and the caller's size check stops the test.
    EXPECT_EQ(run.status, 0) << run.errors;
    // The list starts with one open case and each END opens another, so 1, 2, END, 3, END yields
    // {1, 2}, {3} and an empty tail that the pop removes.
    std::vector<std::vector<double>> out(1);
    std::istringstream output(run.output);
    while (std::getline(output, line)) {
        if (line == "END") out.emplace_back();
        else out.back().push_back(line == "nan" ? std::nan("") : std::stod(line));
    }
    out.pop_back();
    return out;
}

// The oracle's NaN must meet exactly kObNoValue. A NaN in `got` marks a failed call and matches
// neither branch, so an error is not taken for a point without a value.
void expectSame(const std::vector<double>& got, const std::vector<double>& want, const std::string& what,
                double tolerance = 1e-9) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t q = 0; q < got.size(); ++q) {
        if (std::isnan(want[q])) {
            EXPECT_EQ(got[q], kObNoValue) << what << " point " << q;
        } else {
            // The tolerance is relative for values above 1 and absolute below: at 50 a tolerance
            // of 1e-9 allows 5e-8, at 0.01 it stays 1e-9, so values near zero are not held to an
            // impossible precision.
            EXPECT_NEAR(got[q], want[q], tolerance * std::max(1.0, std::fabs(want[q]))) << what << " point " << q;
        }
    }
}

void checkAgainstOracle(const std::string& body, const std::vector<OracleCase>& cases) {
    // One Python process serves the whole vector, so the start of the interpreter and its imports
    // are paid for once.
    const std::vector<std::vector<double>> want = oracle(body, cases);
    ASSERT_EQ(want.size(), cases.size());
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const OracleCase& k = cases[c];
        ASSERT_EQ(want[c].size(), k.got.size()) << k.what;
        // Splits the points into the random ones and those on nodes. The check after it demands
        // that more than a fifth have a value, which for 200 points means at least 41; otherwise
        // agreement on no-values could pass for success.
        const std::size_t n = std::min(k.randomCount, k.got.size());
        // Most points lie in the object: the comparison is not of no-values.
        EXPECT_GT(std::count_if(want[c].begin(), want[c].end(), [](double v) { return !std::isnan(v); }),
                  static_cast<long>(k.got.size() / 5))
            << k.what;
        expectSame({k.got.begin(), k.got.begin() + n}, {want[c].begin(), want[c].begin() + n}, k.what, k.tolerance);
        // Points on nodes must have a value: a NaN from the oracle fails the comparison here
        // instead of being matched with kObNoValue.
        for (std::size_t q = n; q < k.got.size(); ++q)
            EXPECT_NEAR(k.got[q], want[c][q], 1e-8 * std::max(1.0, std::fabs(want[c][q]))) << k.what << " on node " << q;
    }
}

// The weights of the candidates, shared by the oracles.
const char* kWeights = R"(
def idw(vals, d2, flags):
    w = np.where(d2 >= 1e-20, 1.0 / np.maximum(d2, 1e-300), 1e10) * flags
    s = w.sum()
    if s == 0.0:
        return float('nan')
    return float((vals * (w / s)).sum())
)";

// Holds the coverage settings and one loose point. Unlike a fixture with a ready mesh it leaves
// the object to each test, which builds it and then sets objectKind: 0 for the 2D mesh, 1 for the
// 2D grid, 2 for the 3D mesh and 3 for the 3D grid.
class ComputedValues : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        Coverage* c = cov();
        c->type = ctObserve;
        c->observationSettings = utNew<ObservationSettings>();
        // The probe is not linked into the coverage's point list. It only refers to the coverage,
        // through which the settings are reached.
        probe_.coverage = c;
        probe_.kind = 'p';
    }
    void TearDown() override {
        // The 2D mesh is global and is emptied after each test here, including those that work on
        // grids or the 3D mesh.
        obtest::free2DMesh();
        MapTest::TearDown();
    }
    ObservationSettings& settings() { return *cov()->observationSettings; }
    // Moves the one probe and asks for its value. Three outcomes stay apart: a number, kObNoValue
    // where the point has no value, and NaN where the call raised its error flag.
    double at(double x, double y, double z, BYTE* error = nullptr) {
        probe_.x = x, probe_.y = y, probe_.z = z;
        // A local flag that starts at 0 for each call, so a failure at one point does not colour
        // the next. The caller's copy is written only if one was asked for.
        BYTE e = 0;
        const double v = obComputedValue(&probe_, &e);
        if (error) *error = e;
        return e ? std::nan("") : v;
    }

    zuvtest::DataSetScratch scratch_;
    FeaturePoint probe_{};
};

// ---- The 2D mesh ----

struct Mesh2D {
    // Nodes and elements in the order they were made. Tests pick them by index, so the order of
    // the calls in buildMixedMesh is part of what the tests rely on.
    std::vector<MeshNode*> nodes;
    std::vector<Element*> elements;
};

MeshNode* meshNode(Mesh2D& m, double x, double y) {
    // A node at the same coordinates is reused, which makes neighbouring elements share their
    // nodes. Exact comparison is enough because the coordinates passed in are literal multiples of
    // one half.
    for (MeshNode* n : m.nodes)
        if (n->x == x && n->y == y) return n;
    MeshNode* n = nullptr;
    noNewNode(&me2DMesh.nodes, &n);
    n->x = x, n->y = y, n->z = 0.0;
    m.nodes.push_back(n);
    return n;
}

Element* meshElement(Mesh2D& m, const std::vector<std::pair<double, double>>& slots) {
    Element* e = nullptr;
    elNewElement(&me2DMesh.elements, &e, nullptr, static_cast<int>(slots.size()));
    // The slots follow the outline of the element, with midside nodes between their corners. They
    // are filled before the linking and the centroid, which work from them.
    for (std::size_t q = 0; q < slots.size(); ++q) e->nodes[q] = meshNode(m, slots[q].first, slots[q].second);
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    m.elements.push_back(e);
    return e;
}

// Linear, quadratic, 6- and 8-node elements side by side, one inactive.
Mesh2D buildMixedMesh() {
    // The lists are set up afresh first, so ids start anew and the value arrays can be indexed by
    // id - 1.
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    Mesh2D m;
    // Element 0 has a node in the middle of each side, for example (0.5, 0) between (0, 0) and (1,
    // 0). Its neighbour to the right is a plain quadrilateral that does not use the node at (1,
    // 0.5).
    meshElement(m, {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}});
    meshElement(m, {{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    meshElement(m, {{2, 0}, {3, 0}, {3, 1}});
    meshElement(m, {{2, 0}, {3, 1}, {2, 1}});
    meshElement(m, {{0, 1}, {0.5, 1}, {1, 1}, {1, 1.5}, {1, 2}, {0.5, 1.5}});
    meshElement(m, {{0, 1}, {0.5, 1.5}, {1, 2}, {0.5, 2}, {0, 2}, {0, 1.5}});
    // Index 6, the inactive element: points inside it are found but get no value. The tests refer
    // to it, and to 2 and 7, by these positions.
    meshElement(m, {{1, 1}, {2, 1}, {2, 2}, {1, 2}})->materialFlag = 0;
    meshElement(m, {{2, 1}, {3, 1}, {3, 2}, {2, 2}});
    return m;
}

const char* kMeshOracle = R"(
from shapely.geometry import Point, Polygon
xy = {n[0]: (n[1], n[2]) for n in case['nodes']}
polys = [(e['id'], e['active'], e['nodes'], Polygon([xy[i] for i in e['nodes']])) for e in case['elements']]
vals = np.array(case['values'])
eflags = case['flags']
for (x, y) in case['points']:
    hit = None
    for p in polys:
        if p[3].covers(Point(x, y)):
            hit = p
            break
    if hit is None or not hit[1]:
        print('nan'); continue
    ids = np.array(hit[2])
    d2 = np.array([(x - xy[i][0])**2 + (y - xy[i][1])**2 for i in hit[2]])
    if case['nearest']:
        k = int(np.argmin(d2)); ids = ids[k:k+1]; d2 = d2[k:k+1]
    f = 1.0 if eflags is None else float(eflags[hit[0] - 1] != 0)
    v = idw(vals[ids - 1].astype(np.float64), d2, np.full(len(ids), f))
    print('nan' if v != v else repr(v))
)";

TEST_F(ComputedValues, TheMixedMeshAgreesWithTheOracle) {
    if (!zuvtest::requirePythonModule("shapely", "python3-shapely") ||
        !zuvtest::requirePythonModule("numpy", "python3-numpy"))
        return;
    const Mesh2D mesh = buildMixedMesh();
    // Value arrays are sized by the highest id and read at id - 1, for nodes and for element flags
    // alike.
    const int nodeCount = me2DMesh.nodes.maxId, elementCount = me2DMesh.elements.maxId;
    std::mt19937 random(156);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    std::vector<float> steady(nodeCount), flagged(nodeCount);
    for (float& v : steady) v = value(random);
    for (float& v : flagged) v = value(random);
    std::vector<std::uint8_t> flags(elementCount, 1);
    // The last element and the triangle at index 2 are flagged off in the flagged step, so points
    // in them have no value there but do have one in the steady step.
    flags[mesh.elements.back()->id - 1] = 0;
    flags[mesh.elements[2]->id - 1] = 0;
    // The flagged step first: the file's flag count comes from it.
    DataSet* d = makeDataSet(&me2DMesh.nodes.scalarDataSets, "heads",
                             {{1.0, flagged, flags}, {0.0, steady, {}}}, 1, dok2DMesh);
    ASSERT_NE(d, nullptr);
    settings().objectKind = 0;
    settings().dataSet = d;

    // Random points away from the element edges (the location allows for
    // a tolerance there, so a point on a shared edge may go either way),
    // then each element's nodes a hair inside it, where the element and
    // its neighbours all count it.
    std::vector<std::pair<double, double>> points;
    // The range reaches 0.2 beyond the mesh on each side, so that some points fall outside and the
    // no-value answer is compared too.
    std::uniform_real_distribution<double> px(-0.2, 3.2), py(-0.2, 2.2);
    // Measures against the segments between consecutive slots; the modulo closes the outline from
    // the last slot back to the first. A side with a midside node is checked as its two halves.
    auto nearEdge = [&](double x, double y) {
        for (const Element* e : mesh.elements)
            for (int k = 0; k < e->nodeCount; ++k) {
                const MeshNode* a = e->nodes[k];
                const MeshNode* b = e->nodes[(k + 1) % e->nodeCount];
                if (gmDistancePointToSegment2D({a->x, a->y, 0}, {b->x, b->y, 0}, {x, y, 0}) < 0.003) return true;
            }
        return false;
    };
    // Points are redrawn until 200 have passed, so the count does not depend on how many were
    // turned away near edges.
    while (points.size() < 200) {
        const double x = px(random), y = py(random);
        if (!nearEdge(x, y)) points.emplace_back(x, y);
    }
    const std::size_t randomCount = points.size();
    for (const Element* e : mesh.elements) {
        // Elements 2, 6 and 7 are flagged off or inactive, so near one of their nodes the answer
        // would depend on which element claims the point. They are left out here, and below so are
        // their nodes where they belong to other elements too.
        if (e == mesh.elements[6] || e == mesh.elements[7] || e == mesh.elements[2]) continue;
        for (int k = 0; k < e->nodeCount; ++k) {
            const MeshNode* n = e->nodes[k];
            bool shared = false;
            for (const Element* o : {mesh.elements[2], mesh.elements[6], mesh.elements[7]})
                for (int q = 0; q < o->nodeCount; ++q) shared = shared || o->nodes[q] == n;
            if (!shared)
                points.emplace_back(n->x + 1e-9 * (e->centroidX - n->x), n->y + 1e-9 * (e->centroidY - n->y));
        }
    }
    // These texts are the same for the four cases and are built once. Throughout, tellp() is 0
    // before the first entry, which is how the separating comma is left out there.
    std::ostringstream nodesJson, elementsJson, pointsJson;
    for (const MeshNode* n : mesh.nodes)
        nodesJson << (nodesJson.tellp() ? "," : "") << "[" << n->id << "," << num(n->x) << "," << num(n->y) << "]";
    for (const Element* e : mesh.elements) {
        elementsJson << (elementsJson.tellp() ? "," : "") << "{\"id\":" << e->id
                     << ",\"active\":" << (e->materialFlag ? "true" : "false") << ",\"nodes\":[";
        for (int k = 0; k < e->nodeCount; ++k) elementsJson << (k ? "," : "") << e->nodes[k]->id;
        elementsJson << "]}";
    }
    for (auto [x, y] : points) pointsJson << (pointsJson.tellp() ? "," : "") << "[" << num(x) << "," << num(y) << "]";
    std::vector<OracleCase> cases;

    for (int step = 0; step < 2; ++step) {
        for (int nearest = 0; nearest < 2; ++nearest) {
            // Steps are counted in order of time, not in the order handed to makeDataSet: step 0
            // is the steady one at time 0, though it was listed second.
            settings().obts = step;
            // For these values the field chooses between two rules: 0 weighs all the candidates by
            // inverse squared distance, 1 takes the nearest candidate alone.
            settings().interpolateInTime = nearest;
            const std::vector<float>& values = step == 0 ? steady : flagged;
            std::ostringstream input, valuesJson, flagsJson;
            // A float widens to a double without loss, so the oracle starts from the very values
            // that were written to the file.
            for (float v : values) valuesJson << (valuesJson.tellp() ? "," : "") << num(v);
            if (step == 0) flagsJson << "null";
            else {
                flagsJson << "[";
                for (std::size_t q = 0; q < flags.size(); ++q) flagsJson << (q ? "," : "") << int(flags[q]);
                flagsJson << "]";
            }
            input << "{\"nodes\":[" << nodesJson.str() << "],\"elements\":[" << elementsJson.str()
                  << "],\"values\":[" << valuesJson.str() << "],\"flags\":" << flagsJson.str()
                  << ",\"nearest\":" << (nearest ? "true" : "false") << ",\"points\":[" << pointsJson.str() << "]}";
            std::vector<double> got;
            {
                ObValueScope scope;  // the cached path must give the same values
                for (auto [x, y] : points) got.push_back(at(x, y, 0.0));
            }
            // The block above has closed the scope, so these calls go without it. Equality is
            // exact, because sharing reads must not change a single bit.
            for (std::size_t q = 0; q < 20; ++q)
                EXPECT_EQ(at(points[q].first, points[q].second, 0.0), got[q]) << "with and without the scope";
            // Cases are only gathered here; the comparison waits until the four combinations of
            // step and rule are complete.
            cases.push_back({input.str(), got, "step " + std::to_string(step) + (nearest ? " nearest" : " interpolated"),
                             1e-9, randomCount});
        }
    }
    checkAgainstOracle(std::string(kWeights) + kMeshOracle, cases);
    // A point on a node takes that node's value.
    settings().obts = 0;
    settings().interpolateInTime = 0;
    // The third node made, at (1, 0), is shared by elements 0 and 1, and either may claim the
    // point.
    const MeshNode* corner = mesh.nodes[2];
    // In the oracle's weights a squared distance below 1e-20 counts as 1e10, while a node half a
    // unit away gets 1 / 0.25 = 4. The neighbours therefore still pull by a few parts in 1e10,
    // which is why the value is near the node's and not equal to it.
    EXPECT_NEAR(at(corner->x, corner->y, 0.0), steady[corner->id - 1], 1e-8 * std::fabs(steady[corner->id - 1]));
}

TEST_F(ComputedValues, FailuresSetTheErrorFlagAndTellOnce) {
    buildMixedMesh();
    settings().objectKind = 0;
    zuvtest::MessageLog log;
    BYTE error = 0;
    // No data set: the error flag, no message.
    at(0.5, 0.5, 0, &error);
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(log.empty());

    // A file that holds fewer values than the mesh has nodes: no value is
    // read past them.
    const int nodeCount = me2DMesh.nodes.maxId;
    // The mesh has 20 nodes, so the file holds 16 values. The first element uses the first eight
    // nodes; the last one also needs nodes 19 and 20.
    DataSet* shortSet = makeDataSet(&me2DMesh.nodes.scalarDataSets, "short",
                                    {{0.0, std::vector<float>(nodeCount - 4, 1.0f), {}}}, 0, dok2DMesh);
    settings().dataSet = shortSet;
    // This also shows that the call succeeds: at() returns NaN on an error, and NaN does not equal
    // itself, so two failures would not pass.
    EXPECT_EQ(at(0.25, 0.25, 0, &error), at(0.25, 0.25, 0)) << "the first element's nodes are in the file";
    // Cleared so that the count below covers the next call alone.
    log.clear();
    at(2.8, 1.8, 0, &error);
    EXPECT_EQ(error, 1) << "the last element's nodes are past the file's end";
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0], "Error getting scalar data for observation point");

    // A file that is gone: the Stop once per call.
    std::remove(shortSet->fileName.c_str());
    log.clear();
    at(0.25, 0.25, 0, &error);
    // No ObValueScope is open, so each call goes to the file by itself and reports by itself: two
    // calls, two messages.
    at(0.75, 0.25, 0, &error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(log.texts().size(), 2u);

    // Outside the mesh, or in the inactive element: no value, not an error.
    DataSet* good = makeDataSet(&me2DMesh.nodes.scalarDataSets, "good",
                                {{0.0, std::vector<float>(nodeCount, 2.0f), {}}}, 0, dok2DMesh);
    settings().dataSet = good;
    // The first point is outside the mesh and the second inside element 6, the inactive one.
    for (auto [x, y] : {std::pair{5.0, 5.0}, std::pair{1.5, 1.5}}) {
        probe_.x = x, probe_.y = y;
        // Called directly and not through at(), because `error` still holds 1 from the failures
        // above. The 0 expected next shows that the call itself clears the flag.
        EXPECT_EQ(obComputedValue(&probe_, &error), kObNoValue);
        EXPECT_EQ(error, 0);
    }
    // A data set without steps.
    DataSet* empty = fnNewFunction(&me2DMesh.nodes.scalarDataSets);
    // A new data set has a name slot and no steps, so there is nothing to read. That counts as an
    // error, unlike a point without a value.
    settings().dataSet = empty;
    at(0.5, 0.5, 0, &error);
    EXPECT_EQ(error, 1);
}

// Points found ahead share one read of each step: the values are those
// each point gets alone, flags and both methods alike, and a file too short
// for some points fails only those.
TEST_F(ComputedValues, PointsFoundAheadGetTheValuesTheyGetAlone) {
    const Mesh2D mesh = buildMixedMesh();
    const int nodeCount = me2DMesh.nodes.maxId, elementCount = me2DMesh.elements.maxId;
    std::vector<float> steady(nodeCount), flagged(nodeCount);
    // Both rows change by a fixed amount per node, so no two nodes of a step share a value and a
    // read from the wrong node or the wrong step shows up in the result.
    for (int q = 0; q < nodeCount; ++q) steady[q] = 1.5f * q - 7.0f, flagged[q] = 40.0f - 3.0f * q;
    std::vector<std::uint8_t> flags(elementCount, 1);
    flags[mesh.elements[2]->id - 1] = 0;
    settings().objectKind = 0;
    settings().dataSet = makeDataSet(&me2DMesh.nodes.scalarDataSets, "heads",
                                     {{1.0, flagged, flags}, {0.0, steady, {}}}, 1, dok2DMesh);
    ASSERT_NE(settings().dataSet, nullptr);
    // In six elements (one flagged off in the first step, one inactive),
    // on a node, and outside.
    const std::vector<std::pair<double, double>> places{{0.3, 0.2}, {1.6, 0.4}, {2.8, 0.3}, {2.3, 0.8}, {0.4, 1.2},
                                                        {2.5, 1.5}, {1.5, 1.5}, {1.0, 0.0}, {4.0, 4.0}};
    // Copies of the probe, which bring its coverage and kind along; only the position differs.
    std::vector<FeaturePoint> points(places.size(), probe_);
    for (std::size_t q = 0; q < places.size(); ++q) points[q].x = places[q].first, points[q].y = places[q].second;
    // Takes the point by reference so that obComputedValue gets the address that was passed to
    // obLocatePointsAhead. A copy would be a different point.
    auto value = [](const FeaturePoint& p) {
        BYTE error = 0;
        const double v = obComputedValue(&p, &error);
        return error ? std::nan("") : v;
    };
    for (int step = 0; step < 2; ++step) {
        for (int nearest = 0; nearest < 2; ++nearest) {
            settings().obts = step;
            settings().interpolateInTime = nearest;
            // These values are taken before the scope opens, so they come from separate reads and
            // can serve as the reference.
            std::vector<double> alone;
            for (const FeaturePoint& p : points) alone.push_back(value(p));
            // A new scope for each combination of step and rule. It lasts to the end of the loop
            // body and so covers both the search ahead and the reads.
            ObValueScope scope;
            std::vector<const FeaturePoint*> ahead;
            // The pointers refer into `points`, which must therefore not grow while the scope is
            // open.
            for (const FeaturePoint& p : points) ahead.push_back(&p);
            obLocatePointsAhead(ahead);
            for (std::size_t q = 0; q < points.size(); ++q)
                EXPECT_EQ(value(points[q]), alone[q]) << "step " << step << " nearest " << nearest << " point " << q;
        }
    }

    // The last element's nodes lie past the end of a short file.
    std::vector<float> few(steady.begin(), steady.end() - 4);
    // Sixteen values for twenty nodes again. The search ahead covers nodes on both sides of the
    // file's end.
    settings().dataSet = makeDataSet(&me2DMesh.nodes.scalarDataSets, "short", {{0.0, few, {}}}, 0, dok2DMesh);
    settings().obts = 0;
    settings().interpolateInTime = 0;
    // This point lies in element 0, whose eight nodes are in the file. The other lies in element
    // 7, which needs two nodes past the end.
    FeaturePoint& inside = points[0];
    FeaturePoint& past = points[5];
    const double insideAlone = value(inside);
    // Without this check a failure of the lone call would make the comparisons below meaningless.
    ASSERT_FALSE(std::isnan(insideAlone));
    zuvtest::MessageLog log;
    {
        ObValueScope scope;
        // The failing point is named first, so the shared read has to cope with it before it
        // reaches the good one.
        obLocatePointsAhead({&past, &inside});
        EXPECT_EQ(value(inside), insideAlone);
        EXPECT_TRUE(std::isnan(value(past)));
        // Asked again after the failure: one point's error must not spoil what the scope holds for
        // the others.
        EXPECT_EQ(value(inside), insideAlone);
    }
    // Exactly one message for three values asked: the two reads of the good point stay silent.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Error getting scalar data for observation point"});
}

// ---- The 3D grid ----

const char* kGridOracle = R"(
X, Y, Z = [np.array(a) for a in case['lines']]
nx, ny, nz = len(X) - 1, len(Y) - 1, len(Z) - 1
ox, oy, oz = case['origin']
a = np.radians(case['angle'])
vals = np.array(case['values'], dtype=np.float64)
flags = case['flags']
active = case['active']
def cellpos(L, v):
    if not (L[0] <= v <= L[-1]): return -1
    return int(np.searchsorted(L[1:], v, side='left'))
def cid(i, j, k): return (k * nx + i) * ny + j
def nid(i, j, k): return (k * (nx + 1) + i) * (ny + 1) + j
def world(u, v, w):
    return (ox + u * np.cos(a) - v * np.sin(a), oy + u * np.sin(a) + v * np.cos(a), oz + w)
def node_xyz(i, j, k): return world(X[i], Y[j], Z[k])
def centre(i, j, k): return world((X[i] + X[i+1]) / 2, (Y[j] + Y[j+1]) / 2, (Z[k] + Z[k+1]) / 2)
def d2(p, q): return sum((p[t] - q[t])**2 for t in range(3))
corners = [(0,0,0),(1,0,0),(1,1,0),(0,1,0),(0,0,1),(1,0,1),(1,1,1),(0,1,1)]
around = [(0,0,0),(0,0,-1),(0,-1,0),(0,-1,-1),(-1,0,0),(-1,0,-1),(-1,-1,0),(-1,-1,-1)]
for (x, y, z, mode, layer) in case['points']:
    dx, dy = x - ox, y - oy
    u, v, w = dx * np.cos(a) + dy * np.sin(a), -dx * np.sin(a) + dy * np.cos(a), z - oz
    i, j, k = cellpos(X, u), cellpos(Y, v), cellpos(Z, w)
    found = i >= 0 and j >= 0 and k >= 0
    if mode == 1:
        if not found:
            k0 = cellpos(Z, 0.0)
            found = i >= 0 and j >= 0 and k0 >= 0
        if found:
            k = layer - 1
            found = 0 <= k < nz
    if not found or not active[cid(i, j, k)]:
        print('nan'); continue
    p = (x, y, z)
    cellflag = 1.0 if flags is None else float(flags[cid(i, j, k)] != 0)
    if case['cells']:
        if case['nearest']:
            ids, dd, ff = [cid(i, j, k)], [0.0], [cellflag]
        else:
            cs = [(i + c[0], j + c[1], k + c[2]) for c in corners]
            best = min(range(8), key=lambda t: (d2(p, node_xyz(*cs[t])), t))
            ni, nj, nk = cs[best]
            ids, dd, ff = [], [], []
            for o in around:
                ci, cj, ck = ni + o[0], nj + o[1], nk + o[2]
                if 0 <= ci < nx and 0 <= cj < ny and 0 <= ck < nz:
                    e = d2(p, centre(ci, cj, ck))
                    if case['layerOnly'] and ck != k: e *= 1e20
                    ids.append(cid(ci, cj, ck)); dd.append(e)
                    ff.append(1.0 if flags is None else float(flags[cid(ci, cj, ck)] != 0))
    else:
        cs = [(i + c[0], j + c[1], k + c[2]) for c in corners]
        if case['nearest']:
            best = min(range(8), key=lambda t: (d2(p, node_xyz(*cs[t])), t))
            ids, dd = [nid(*cs[best])], [0.0]
        else:
            ids = [nid(*c) for c in cs]; dd = [d2(p, node_xyz(*c)) for c in cs]
        ff = [cellflag] * len(ids)
    r = idw(vals[np.array(ids)], np.array(dd), np.array(ff))
    print('nan' if r != r else repr(r))
)";

TEST_F(ComputedValues, RotatedThreeDGridsAgreeWithTheOracle) {
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return;
    gdConnectGrids();
    // Uneven spacing, so that a mix-up of axes or the use of an average width shows. The lines
    // make 3 by 2 by 3 cells, that is 18, and 4 by 3 by 4 nodes, that is 48.
    const std::vector<double> xs{0, 1, 2.5, 3}, ys{0, 2, 3}, zs{0, 1, 1.5, 3};
    const double ox = 10, oy = -4, oz = 2, angle = 30;
    std::mt19937 random(157);
    std::vector<OracleCase> cases;
    // Type 1 stores a value per cell and type 0 one per node, as the count below shows. The grid
    // is built anew for each.
    for (int type : {1, 0}) {
        BuiltGrid grid(true, 1, 2, 3, xs, ys, zs, ox, oy, oz, angle, type);
        ASSERT_NE(gd3DGrid.cells, nullptr);
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        // With cells numbered along y first, then x, then z, index 4 is column 2, row 0 of the
        // first layer. The last cell is in the opposite corner of the top layer.
        gd3DGrid.cells[4]->active = 0;
        gd3DGrid.cells[cells - 1]->active = 0;
        const int count = type == 1 ? cells : nodes;
        std::uniform_real_distribution<float> value(-10.0f, 10.0f);
        std::vector<float> values(count);
        for (float& v : values) v = value(random);
        // Flags are per cell even when the values are per node; a node value then takes the flag
        // of the cell that holds the point.
        std::vector<std::uint8_t> flags(cells, 1);
        flags[1] = flags[7] = 0;
        // Written with flags per cell (the file's flag count).
        // The flagged step first: the file's flag count (per cell) comes from it.
        DataSet* d = makeDataSet(&gd3DGrid.scalarDataSets, "c", {{1.0, values, flags}, {0.0, values, {}}}, 1, dok3DGrid);
        ASSERT_NE(d, nullptr);
        settings().objectKind = 3;
        settings().dataSet = d;

        // The layer choice is read from the point's observation attributes. Both structs are
        // locals, so the probe's pointer is cleared before the loop body ends.
        ObservationAtts atts;
        NodeData data{};
        data.atts.observation = &atts;
        probe_.nodeData = &data;
        std::vector<std::array<double, 5>> points;
        // Positions are drawn in the grid's own frame, a little beyond 0 to 3 on each axis, and
        // turned into world coordinates below.
        std::uniform_real_distribution<double> u(-0.3, 3.3), v(-0.3, 3.3), w(-0.5, 3.5);
        const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
        for (int q = 0; q < 200; ++q) {
            const double a = u(random), b = v(random);
            // Every third point chooses its cell by layer number and not by height. For these q %
            // 3 is 0, so the layer is 1; the others carry a layer number that their mode leaves
            // unused.
            const int mode = q % 3 == 0 ? 1 : 0;
            // Layer points are raised by 2, so many lie above the grid's top at 3. The oracle then
            // finds the column from a height of 0 in the grid's frame and replaces the layer with
            // the given one.
            points.push_back({ox + a * c - b * s, oy + a * s + b * c, oz + (mode ? w(random) + 2.0 : w(random)),
                              double(mode), double(1 + q % 3)});
        }
        std::ostringstream common;
        auto list = [](const std::vector<double>& l) {
            std::ostringstream o;
            for (std::size_t q = 0; q < l.size(); ++q) o << (q ? "," : "") << num(l[q]);
            return "[" + o.str() + "]";
        };
        std::ostringstream valuesJson, activeJson, pointsJson, flagsJson;
        for (float x : values) valuesJson << (valuesJson.tellp() ? "," : "") << num(x);
        for (int q = 0; q < cells; ++q) activeJson << (q ? "," : "") << (gd3DGrid.cells[q]->active ? 1 : 0);
        for (std::size_t q = 0; q < flags.size(); ++q) flagsJson << (q ? "," : "") << int(flags[q]);
        for (const auto& p : points)
            pointsJson << (pointsJson.tellp() ? "," : "") << "[" << num(p[0]) << "," << num(p[1]) << "," << num(p[2])
                       << "," << int(p[3]) << "," << int(p[4]) << "]";
        for (int step = 0; step < 2; ++step) {
            for (int method = 0; method < 2; ++method) {
                for (int layerOnly = 0; layerOnly < 2; ++layerOnly) {
                    // The layer restriction matters only where several cells are weighed, so it is
                    // skipped for the nearest rule and for node values. That leaves six cases for
                    // cells and four for nodes.
                    if (layerOnly && (method || type == 0)) continue;
                    settings().obts = step;
                    settings().interpolateInTime = method;
                    // With this set, the oracle multiplies the squared distance of cells in other
                    // layers by 1e20, which leaves them a vanishing weight next to cells in the
                    // point's own layer.
                    settings().interpolateFlag = static_cast<BYTE>(layerOnly);
                    std::vector<double> got;
                    for (const auto& p : points) {
                        // Both fields are written before each call, because the attributes are
                        // shared by all the points.
                        atts.useLayer = int(p[3]);
                        atts.layer = int(p[4]);
                        got.push_back(at(p[0], p[1], p[2]));
                    }
                    std::ostringstream input;
                    // Both steps hold the same values, so whatever differs between their results
                    // comes from the flags, which step 0 does not have.
                    input << "{\"lines\":[" << list(xs) << "," << list(ys) << "," << list(zs) << "],\"origin\":["
                          << num(ox) << "," << num(oy) << "," << num(oz) << "],\"angle\":" << num(angle)
                          << ",\"values\":[" << valuesJson.str() << "],\"active\":[" << activeJson.str()
                          << "],\"flags\":" << (step == 1 ? "[" + flagsJson.str() + "]" : std::string("null"))
                          << ",\"cells\":" << (type == 1 ? "true" : "false")
                          << ",\"nearest\":" << (method ? "true" : "false")
                          << ",\"layerOnly\":" << (layerOnly ? "true" : "false") << ",\"points\":["
                          << pointsJson.str() << "]}";
                    // The rotated frame's corners and centres are reached
                    // by different roundings here and there.
                    cases.push_back({input.str(), got,
                                     "type " + std::to_string(type) + " step " + std::to_string(step) + " method " +
                                         std::to_string(method) + " layerOnly " + std::to_string(layerOnly),
                                     1e-8});
                }
            }
        }
        // The probe lets go of the local attributes and the settings let go of the data set before
        // the sets are deleted and the grid goes out of scope.
        probe_.nodeData = nullptr;
        settings().dataSet = nullptr;
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
    }
    // The cases hold text and numbers alone, so they outlive the two grids and can be compared in
    // a single run of Python.
    checkAgainstOracle(std::string(kWeights) + kGridOracle, cases);
}

// ---- The 2D grid ----

const char* kGrid2DOracle = R"(
U, V = np.array(case['lines'][0]), np.array(case['lines'][1])
nu, nv = len(U) - 1, len(V) - 1
pu, pv = case['axes']
pw = 6 - pu - pv
o = case['origin']
a = np.radians(case['angle'])
vals = np.array(case['values'], dtype=np.float64)
flags, active, elev = case['flags'], case['active'], case['elevations']
def cellpos(L, v):
    if not (L[0] <= v <= L[-1]): return -1
    return int(np.searchsorted(L[1:], v, side='left'))
def nodepos(L, v):
    p = cellpos(L, v)
    if p < 0: return -1
    return p + 1 if abs(v - L[p]) > abs(v - L[p + 1]) else p
def world(f):
    return (o[0] + f[0] * np.cos(a) - f[1] * np.sin(a), o[1] + f[0] * np.sin(a) + f[1] * np.cos(a), o[2] + f[2])
def frame(p):
    dx, dy = p[0] - o[0], p[1] - o[1]
    return (dx * np.cos(a) + dy * np.sin(a), -dx * np.sin(a) + dy * np.cos(a), p[2] - o[2])
def cid(i, j): return i * nv + j
def nid(i, j): return i * (nv + 1) + j
def node(i, j):
    f = [0.0, 0.0, 0.0]
    f[pu - 1], f[pv - 1] = U[i], V[j]
    if elev is not None: f[pw - 1] = elev[nid(i, j)]
    return world(f)
def centre(i, j):
    c = [node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)]
    lo = [min(c[0][t], c[2][t]) for t in range(3)]; hi = [max(c[0][t], c[2][t]) for t in range(3)]
    m = [(lo[t] + hi[t]) / 2 for t in range(3)]
    if elev is not None: m[pw - 1] = sum(elev[nid(*q)] for q in [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]) / 4 + o[pw - 1]
    return m
plane = [t for t in range(3) if t != pw - 1]
def d2(p, q): return sum((p[t] - q[t])**2 for t in plane)
for p in case['points']:
    f = frame(p)
    i, j = cellpos(U, f[pu - 1]), cellpos(V, f[pv - 1])
    if i < 0 or j < 0 or not active[cid(i, j)]:
        print('nan'); continue
    cellflag = 1.0 if flags is None else float(flags[cid(i, j)] != 0)
    if case['cells']:
        ni, nj = nodepos(U, f[pu - 1]), nodepos(V, f[pv - 1])
        ids, dd, ff = [], [], []
        for (di, dj) in [(0, 0), (0, -1), (-1, 0), (-1, -1)]:
            ci, cj = ni + di, nj + dj
            if 0 <= ci < nu and 0 <= cj < nv:
                ids.append(cid(ci, cj)); dd.append(d2(p, centre(ci, cj)))
                ff.append(1.0 if flags is None else float(flags[cid(ci, cj)] != 0))
    else:
        cs = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]
        ids = [nid(*c) for c in cs]; dd = [d2(p, node(*c)) for c in cs]; ff = [cellflag] * 4
    if case['nearest']:
        k = int(np.argmin(dd)); ids, dd, ff = ids[k:k+1], dd[k:k+1], ff[k:k+1]
    r = idw(vals[np.array(ids)], np.array(dd), np.array(ff))
    print('nan' if r != r else repr(r))
)";

TEST_F(ComputedValues, RotatedTwoDGridsInEachPlaneAgreeWithTheOracle) {
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return;
    gdConnectGrids();
    // Three cells along the plane's first axis and two along its second, so 6 cells and 12 nodes,
    // and swapped axes would not fit.
    const std::vector<double> lu{0, 1, 2.5, 3}, lv{0, 2, 3};
    const double o[3] = {10, -4, 2}, angle = 25;
    std::mt19937 random(158);
    std::vector<OracleCase> cases;
    // Pairs of axes numbered from 1: the xy, xz and yz planes.
    const int planes[3][2] = {{1, 2}, {1, 3}, {2, 3}};
    for (const auto& plane : planes) {
        for (int type : {1, 0}) {
            // The axis across the plane keeps an empty list of lines.
            std::vector<double> lines[3];
            lines[plane[0] - 1] = lu;
            lines[plane[1] - 1] = lv;
            BuiltGrid grid(false, plane[0], plane[1], 0, lines[0], lines[1], lines[2], o[0], o[1], o[2], angle, type);
            ASSERT_NE(gd2DGrid.cells, nullptr);
            int cells = 0, nodes = 0;
            gdGet2DGridCellAndNodeCounts(&cells, &nodes);
            // Cells run along the second axis first, so index 2 is column 1, row 0. The cell
            // flagged off below is a different one, index 0, to keep the two rules apart.
            gd2DGrid.cells[2]->active = 0;
            const int count = type == 1 ? cells : nodes;
            std::uniform_real_distribution<float> value(-10.0f, 10.0f);
            std::vector<float> values(count);
            for (float& v : values) v = value(random);
            std::vector<std::uint8_t> flags(cells, 1);
            flags[0] = 0;
            // The flagged step first: the file's flag count (per cell) comes from it.
            DataSet* d = makeDataSet(&gd2DGrid.scalarDataSets, "g", {{1.0, values, flags}, {0.0, values, {}}}, 1, dok2DGrid);
            ASSERT_NE(d, nullptr);
            settings().objectKind = 1;
            settings().dataSet = d;
            // Points in the grid's plane (and off it across: the distance
            // is taken in the plane).
            const double c = std::cos(angle * M_PI / 180), sn = std::sin(angle * M_PI / 180);
            std::uniform_real_distribution<double> ru(-0.3, 3.3), rv(-0.3, 3.3), across(-1, 1);
            std::vector<std::array<double, 3>> points;
            for (int q = 0; q < 200; ++q) {
                double fr[3] = {0, 0, 0};
                fr[plane[0] - 1] = ru(random);
                fr[plane[1] - 1] = rv(random);
                // The three axis numbers add up to 6, so the one across is 6 minus the other two,
                // less 1 for an index from 0: for axes 1 and 3 that is 5 - 4 = 1, the y
                // coordinate.
                fr[5 - plane[0] - plane[1]] = across(random);
                // The grid is turned about the vertical, so x and y mix while z is only shifted.
                // For the xz and yz planes this swings the plane itself round.
                points.push_back({o[0] + fr[0] * c - fr[1] * sn, o[1] + fr[0] * sn + fr[1] * c, o[2] + fr[2]});
            }
            auto list = [](const std::vector<double>& l) {
                std::ostringstream s;
                for (std::size_t q = 0; q < l.size(); ++q) s << (q ? "," : "") << num(l[q]);
                return "[" + s.str() + "]";
            };
            std::ostringstream valuesJson, activeJson, flagsJson, pointsJson, elevJson;
            for (float x : values) valuesJson << (valuesJson.tellp() ? "," : "") << num(x);
            for (int q = 0; q < cells; ++q) activeJson << (q ? "," : "") << (gd2DGrid.cells[q]->active ? 1 : 0);
            for (std::size_t q = 0; q < flags.size(); ++q) flagsJson << (q ? "," : "") << int(flags[q]);
            for (const auto& p : points)
                pointsJson << (pointsJson.tellp() ? "," : "") << "[" << num(p[0]) << "," << num(p[1]) << ","
                           << num(p[2]) << "]";
            // Node elevations are optional. Where the grid has them the oracle sets the nodes'
            // height across the plane from them, so it has to see the same numbers or an explicit
            // null.
            if (gd2DGrid.nodeElevations) {
                elevJson << "[";
                for (int q = 0; q < nodes; ++q) elevJson << (q ? "," : "") << num(gd2DGrid.nodeElevations[q]);
                elevJson << "]";
            } else {
                elevJson << "null";
            }
            // Two steps by two rules for each of three planes and two value kinds: 24 cases in
            // all.
            for (int step = 0; step < 2; ++step) {
                for (int method = 0; method < 2; ++method) {
                    settings().obts = step;
                    settings().interpolateInTime = method;
                    std::vector<double> got;
                    for (const auto& p : points) got.push_back(at(p[0], p[1], p[2]));
                    std::ostringstream input;
                    input << "{\"lines\":[" << list(lu) << "," << list(lv) << "],\"axes\":[" << plane[0] << ","
                          << plane[1] << "],\"origin\":[" << num(o[0]) << "," << num(o[1]) << "," << num(o[2])
                          << "],\"angle\":" << num(angle) << ",\"values\":[" << valuesJson.str() << "],\"active\":["
                          << activeJson.str() << "],\"flags\":"
                          << (step == 1 ? "[" + flagsJson.str() + "]" : std::string("null"))
                          << ",\"elevations\":" << elevJson.str() << ",\"cells\":" << (type == 1 ? "true" : "false")
                          << ",\"nearest\":" << (method ? "true" : "false") << ",\"points\":[" << pointsJson.str()
                          << "]}";
                    // The looser 1e-8 allows for the rotation, which the two sides carry out with
                    // different roundings.
                    cases.push_back({input.str(), got,
                                     "plane " + std::to_string(plane[0]) + std::to_string(plane[1]) + " type " +
                                         std::to_string(type) + " step " + std::to_string(step) + " method " +
                                         std::to_string(method),
                                     1e-8});
                }
            }
            // The settings must not keep a pointer to the set that the next line deletes.
            settings().dataSet = nullptr;
            fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        }
    }
    checkAgainstOracle(std::string(kWeights) + kGrid2DOracle, cases);
}

// ---- The 3D mesh ----

const char* k3DMeshOracle = R"(
xyz = {n[0]: np.array(n[1:4]) for n in case['nodes']}
vals = np.array(case['values'], dtype=np.float64)
flags = case['flags']
P = np.array(case['points'])
hit = [None] * len(P)
for e in case['elements']:
    for t in e['tets']:
        a, b, c, d = [xyz[i] for i in t]
        l = np.linalg.solve(np.column_stack([b - a, c - a, d - a]), (P - a).T).T
        ins = (l.min(axis=1) >= -1e-12) & (l.sum(axis=1) <= 1 + 1e-12)
        for q in np.nonzero(ins)[0]:
            if hit[q] is None: hit[q] = e
for q, p in enumerate(P):
    e = hit[q]
    if e is None or not e['active']:
        print('nan'); continue
    ids = np.array(e['nodes'])
    d2 = np.array([((p - xyz[i])**2).sum() for i in e['nodes']])
    if case['nearest']:
        k = int(np.argmin(d2)); ids = ids[k:k+1]; d2 = d2[k:k+1]
    f = 1.0 if flags is None else float(flags[e['id'] - 1] != 0)
    r = idw(vals[ids - 1], d2, np.full(len(ids), f))
    print('nan' if r != r else repr(r))
)";

TEST_F(ComputedValues, TheThreeDMeshOfMixedElementsAgreesWithTheOracle) {
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return;
    noInitNodeList(&me3DMesh.nodes);
    elInitElementList(&me3DMesh.elements);
    // The fixture's TearDown deals with the 2D mesh, so this test frees the 3D one itself. A
    // destructor does it because a failed ASSERT returns from the middle of the function. Links go
    // first, then the elements, then the nodes they pointed to.
    struct Freed {
        ~Freed() {
            noClearNodeElementLinks(&me3DMesh.nodes);
            elFreeElementList(&me3DMesh.elements);
            noFreeNodeList(&me3DMesh.nodes);
            meClear3DMesh();
        }
    } freed;
    // Twelve box cells on 4 by 3 by 3 = 36 nodes, with a different size along each axis.
    const int nx = 3, ny = 2, nz = 2;
    const double sx = 2.0, sy = 1.5, sz = 1.0;
    std::vector<MeshNode*> lattice((nx + 1) * (ny + 1) * (nz + 1));
    // Returns a reference to the slot, so that the same helper serves to store a new node and to
    // read it. The index runs along x first, then y, then z.
    auto nodeAt = [&](int i, int j, int k) -> MeshNode*& { return lattice[(k * (ny + 1) + j) * (nx + 1) + i]; };
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                noNewNode(&me3DMesh.nodes, &nodeAt(i, j, k));
                nodeAt(i, j, k)->x = i * sx, nodeAt(i, j, k)->y = j * sy, nodeAt(i, j, k)->z = k * sz;
            }
    std::ostringstream elementsJson;
    auto volume = [](MeshNode* a, MeshNode* b, MeshNode* c, MeshNode* d) {
        // The triple product of the edges from the first node, six times the signed volume. Its
        // sign tells which way round the four nodes are listed.
        const double bx = b->x - a->x, by = b->y - a->y, bz = b->z - a->z, cx = c->x - a->x, cy = c->y - a->y,
                     cz = c->z - a->z, dx = d->x - a->x, dy = d->y - a->y, dz = d->z - a->z;
        return (by * cz - bz * cy) * dx + (bz * cx - bx * cz) * dy + (bx * cy - by * cx) * dz;
    };
    std::vector<Element*> elements;
    // Makes one element and writes its JSON at the same time. The tetrahedra go to the oracle
    // alone, which uses them to decide whether a point is inside; the program gets just the nodes.
    auto element = [&](std::vector<MeshNode*> nodes, const std::vector<std::array<MeshNode*, 4>>& tets) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, nullptr, static_cast<int>(nodes.size()));
        for (std::size_t q = 0; q < nodes.size(); ++q) e->nodes[q] = nodes[q];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        elements.push_back(e);
        elementsJson << (elementsJson.tellp() ? "," : "") << "{\"id\":" << e->id << ",\"nodes\":[";
        for (std::size_t q = 0; q < nodes.size(); ++q) elementsJson << (q ? "," : "") << nodes[q]->id;
        elementsJson << "],\"tets\":[";
        for (std::size_t t = 0; t < tets.size(); ++t)
            elementsJson << (t ? "," : "") << "[" << tets[t][0]->id << "," << tets[t][1]->id << "," << tets[t][2]->id
                         << "," << tets[t][3]->id << "]";
        // Whether the element is active is not settled yet, so a mark with the element's id holds
        // the place until the flags are set.
        elementsJson << "],\"active\":ACTIVE" << e->id << "}";
    };
    // The six tetrahedra of a cell about its diagonal 0-6, one per order of
    // the axes.
    auto cellTets = [&](MeshNode* const c[8]) {
        std::vector<std::array<MeshNode*, 4>> tets;
        // Maps a set of steps along the axes, as bits, to the corner's slot. Slots run round each
        // face, so x and y together, bits 3, are slot 2, and y alone, bits 2, is slot 3.
        const int axisBit[3] = {1, 2, 4}, byBits[8] = {0, 1, 3, 2, 4, 5, 7, 6};
        // Has to start in ascending order: next_permutation stops after the last arrangement, so
        // from here it goes through all six.
        std::array<int, 3> order = {0, 1, 2};
        do {
            int bits = 0;
            std::array<MeshNode*, 4> t{c[0], nullptr, nullptr, nullptr};
            for (int s = 0; s < 3; ++s) {
                // Each step adds one axis. The order x, y, z visits slots 0, 1, 2, 6, and each of
                // the six orders ends at slot 6, so the tetrahedra share the diagonal and fill the
                // cell.
                bits |= axisBit[order[s]];
                t[s + 1] = c[byBits[bits]];
            }
            // Half of the axis orders give a negative volume. Swapping the two middle nodes turns
            // them round without changing the space they fill.
            if (volume(t[0], t[1], t[2], t[3]) < 0.0) std::swap(t[1], t[2]);
            tets.push_back(t);
        } while (std::next_permutation(order.begin(), order.end()));
        return tets;
    };
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                MeshNode* c[8] = {nodeAt(i, j, k),     nodeAt(i + 1, j, k),     nodeAt(i + 1, j + 1, k),     nodeAt(i, j + 1, k),
                                  nodeAt(i, j, k + 1), nodeAt(i + 1, j, k + 1), nodeAt(i + 1, j + 1, k + 1), nodeAt(i, j + 1, k + 1)};
                const auto tets = cellTets(c);
                // The element shape depends on the column: four cells stay bricks, four are cut
                // into two wedges each and four into six tetrahedra each, which makes 4 + 8 + 24 =
                // 36 elements.
                if (i == 0) {
                    element({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}, tets);
                } else if (i == 1) {
                    auto ofWedge = [&](MeshNode* a, MeshNode* b, MeshNode* cc, MeshNode* d, MeshNode* e, MeshNode* f) {
                        // Three tetrahedra fill a wedge. For both wedges of a cell they all touch
                        // the diagonal from slot 0 to slot 6, as those of the whole cell do.
                        std::vector<std::array<MeshNode*, 4>> w{{a, b, cc, f}, {a, b, f, e}, {a, e, f, d}};
                        for (auto& t : w)
                            if (volume(t[0], t[1], t[2], t[3]) < 0.0) std::swap(t[1], t[2]);
                        return w;
                    };
                    // The cut runs through slots 0, 2, 6 and 4, so both wedges list these four
                    // nodes and share that face.
                    element({c[0], c[1], c[2], c[4], c[5], c[6]}, ofWedge(c[0], c[1], c[2], c[4], c[5], c[6]));
                    element({c[0], c[2], c[3], c[4], c[6], c[7]}, ofWedge(c[0], c[2], c[3], c[4], c[6], c[7]));
                } else {
                    // Here a tetrahedron is both the element and its own single piece for the
                    // oracle.
                    for (const auto& t : tets) element({t[0], t[1], t[2], t[3]}, {t});
                }
            }
    // Elements 0 to 2 are a brick and two wedges, so index 3 is the first tetrahedron of the first
    // cell that was cut into six.
    elements[3]->materialFlag = 0;
    std::string elementsText = elementsJson.str();
    for (const Element* e : elements) {
        // The closing brace belongs to the key: without it the mark of element 1 would also match
        // the start of the mark of element 12.
        const std::string key = "ACTIVE" + std::to_string(e->id) + "}";
        const auto where = elementsText.find(key);
        elementsText.replace(where, key.size(), std::string(e->materialFlag ? "true" : "false") + "}");
    }

    std::mt19937 random(159);
    std::uniform_real_distribution<float> value(-20.0f, 20.0f);
    const int nodeCount = me3DMesh.nodes.maxId, elementCount = me3DMesh.elements.maxId;
    std::vector<float> values(nodeCount);
    for (float& v : values) v = value(random);
    std::vector<std::uint8_t> flags(elementCount, 1);
    // One tetrahedron and, below, one wedge are flagged off in the flagged step, both different
    // from the inactive element.
    flags[elements.back()->id - 1] = 0;
    flags[elements[1]->id - 1] = 0;
    DataSet* d = makeDataSet(&me3DMesh.nodes.scalarDataSets, "c", {{1.0, values, flags}, {0.0, values, {}}}, 1,
                             dok3DMesh);
    ASSERT_NE(d, nullptr);
    settings().objectKind = 2;
    settings().dataSet = d;
    // Random points away from the cells' faces and the planes that split
    // them (a point on a shared face goes to either element).
    std::vector<std::array<double, 3>> points;
    // Up to 0.2 beyond the block on each side, so some points have no element.
    std::uniform_real_distribution<double> rx(-0.2, nx * sx + 0.2), ry(-0.2, ny * sy + 0.2), rz(-0.2, nz * sz + 0.2);
    while (points.size() < 200) {
        const double x = rx(random), y = ry(random), z = rz(random);
        // The position within a cell as a fraction from 0 to 1. Using floor keeps this true for
        // the slightly negative coordinates as well.
        const double fx = x / sx - std::floor(x / sx), fy = y / sy - std::floor(y / sy), fz = z / sz - std::floor(z / sz);
        // The first six terms are the distances to the cell's faces. The last three are zero on
        // the planes where two fractions are equal, which are the planes that cut the cells into
        // wedges and tetrahedra.
        const double m = std::min({fx, 1 - fx, fy, 1 - fy, fz, 1 - fz, std::fabs(fx - fy), std::fabs(fy - fz),
                                   std::fabs(fx - fz)});
        if (m > 0.01) points.push_back({x, y, z});
    }
    std::ostringstream nodesJson, valuesJson, pointsJson, flagsJson;
    for (const MeshNode* n : lattice)
        nodesJson << (nodesJson.tellp() ? "," : "") << "[" << n->id << "," << num(n->x) << "," << num(n->y) << ","
                  << num(n->z) << "]";
    for (float v : values) valuesJson << (valuesJson.tellp() ? "," : "") << num(v);
    for (std::size_t q = 0; q < flags.size(); ++q) flagsJson << (q ? "," : "") << int(flags[q]);
    for (const auto& p : points)
        pointsJson << (pointsJson.tellp() ? "," : "") << "[" << num(p[0]) << "," << num(p[1]) << "," << num(p[2]) << "]";
    std::vector<OracleCase> cases;
    // As with the 3D grid, both steps carry the same values and the flags alone set them apart.
    for (int step = 0; step < 2; ++step)
        for (int nearest = 0; nearest < 2; ++nearest) {
            settings().obts = step;
            settings().interpolateInTime = nearest;
            std::vector<double> got;
            for (const auto& p : points) got.push_back(at(p[0], p[1], p[2]));
            std::ostringstream input;
            input << "{\"nodes\":[" << nodesJson.str() << "],\"elements\":[" << elementsText << "],\"values\":["
                  << valuesJson.str() << "],\"flags\":" << (step == 1 ? "[" + flagsJson.str() + "]" : std::string("null"))
                  << ",\"nearest\":" << (nearest ? "true" : "false") << ",\"points\":[" << pointsJson.str() << "]}";
            // No tolerance is given, so the default of 1e-9 holds: there is no rotation here to
            // add rounding.
            cases.push_back({input.str(), got, "3D mesh step " + std::to_string(step) + " nearest " + std::to_string(nearest)});
        }
    checkAgainstOracle(std::string(kWeights) + k3DMeshOracle, cases);
    // The mesh and its data sets are released when `freed` goes out of scope just after this, so
    // the settings drop their pointer first.
    settings().dataSet = nullptr;
}

}  // namespace
}  // namespace computed_values_test
