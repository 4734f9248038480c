// The FEMWATER model checker: its sections and findings on meshes and
// networks built here, the message lines with their limit, the options
// dialog and the options' settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../canals/canal_world.h"
#include "foundation/geom2d.h"
#include "work/models/femwater/check/femwater_check.h"
#include "ui/models/femwater/femwater_check_goto.h"
#include "ui/common/module_state.h"
#include "app/shell.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "data/common/module_codes.h"
#include "data/models/femwater/conditions/assign.h"
#include "ui/models/femwater/dialogs/check_options_dialog.h"
#include "data/models/femwater/conditions/conditions.h"
#include "data/models/femwater/femwater_model.h"
#include "platform/controls/controls.h"
#include "data/series/xy/xy_series.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"

namespace {

// Runs the model checker on small models and compares what it reports. A test builds a mesh,
// narrows the options with only(), calls run() for the records, and reduces them with codes() or
// idsOf(); lines() turns records into the message text. Negative codes are section headings and
// the summaries -1 (no warnings) and -2 (no errors), positive ones are findings, and the order of
// the records is part of most expectations. The model, the mesh, the options and the tolerance are
// globals, so the fixture saves the last two and puts them back. Later tests cover the fix texts,
// the jump to a finding's object, the settings file and the options dialog.
std::vector<int> codes(const std::vector<CheckerError>& records) {
    std::vector<int> out;
    for (const CheckerError& r : records) out.push_back(r.code);
    return out;
}

// The first ids of the records with the code.
std::vector<int> idsOf(const std::vector<CheckerError>& records, int code) {
    // Keeps the order of the records and any repeats, so the result can be compared with a list of
    // exact ids.
    std::vector<int> out;
    for (const CheckerError& r : records)
        if (r.code == code) out.push_back(r.firstId);
    return out;
}

// Adds to the canal world what the checker needs: materials and series it accepts, single elements
// made from free points, and a choice of the section to run.
class FemwaterCheck : public CanalWorld {
protected:
    // Each test starts from the default options and a tight tolerance of 1e-9, whatever the
    // globals held before.
    void SetUp() override {
        CanalWorld::SetUp();
        savedOptions_ = femwaterCheckOptions;
        savedTolerance_ = gmTolerance;
        femwaterCheckOptions = FemwaterCheckOptions();
        gmTolerance = 1e-9;
    }
    void TearDown() override {
        femwaterCheckOptions = savedOptions_;
        gmTolerance = savedTolerance_;
        CanalWorld::TearDown();
    }

    // The number of points comes from x alone, so y must hold at least as many values.
    static TimeSeries* series(TimeSeriesList* list, std::vector<double> x, std::vector<double> y) {
        return xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), "s", 0, 0, 1, 0, 0, 0, 1, 0, 0,
                               0.0, 0, 4, 4);
    }
    // A material that passes every material check of a coupled run.
    void cleanMaterial(Material* m) {
        // Each curve has two points and the bulk density is not zero;
        // MaterialErrorsOfUsedMaterialsOnly takes these apart one by one to raise the findings.
        m->properties.bulkDensity = 1.5;
        m->moistureContentCurve = series(fwMoistureContentCurves, {-10, 0}, {0.1, 0.3});
        m->relativeConductivityCurve = series(fwRelativeConductivityCurves, {-10, 0}, {0.1, 1});
        m->waterCapacityCurve = series(fwWaterCapacityCurves, {-10, 0}, {0.01, 0.02});
    }
    // Only the named check runs.
    static void only(std::uint8_t FemwaterCheckOptions::*check) {
        // Starts from a default set, so the other settings fall back as well: suppressWarnings or
        // a repeat limit must be set after this call, not before it.
        FemwaterCheckOptions o;
        for (auto flag : {&FemwaterCheckOptions::runOptions, &FemwaterCheckOptions::mesh,
                          &FemwaterCheckOptions::initialConditions, &FemwaterCheckOptions::timeControl,
                          &FemwaterCheckOptions::outputControl, &FemwaterCheckOptions::materials,
                          &FemwaterCheckOptions::boundaryConditions, &FemwaterCheckOptions::canals,
                          &FemwaterCheckOptions::sourceSinks, &FemwaterCheckOptions::iterationParameters})
            o.*flag = 0;
        // The pointer to member picks the one flag to switch on again, after the loop has cleared
        // all ten.
        o.*check = 1;
        femwaterCheckOptions = o;
    }
    static std::vector<CheckerError> run() {
        std::vector<CheckerError> records;
        const int n = fwRunFemwaterCheck(records);
        // The checker returns the number of records it leaves in the list, headings and summaries
        // included.
        EXPECT_EQ(n, static_cast<int>(records.size()));
        return records;
    }
    static std::vector<std::string> lines(const std::vector<CheckerError>& records) {
        std::vector<std::string> out;
        std::vector<const CheckerError*> refs;
        const int n = fwBuildFemwaterCheck(records, static_cast<int>(records.size()), out, refs);
        EXPECT_EQ(n, static_cast<int>(out.size()));
        // The two lists run in parallel: each line has an entry in refs, which is null when no
        // record stands behind the line.
        EXPECT_EQ(out.size(), refs.size());
        return out;
    }

    // A node at the point, not on any element yet.
    static MeshNode* point(double x, double y, double z) {
        MeshNode* n = nullptr;
        // The new node is linked into the mesh's list and handed back through n; its position is
        // filled in afterwards.
        noNewNode(&me3DMesh.nodes, &n);
        n->x = x, n->y = y, n->z = z;
        return n;
    }
    static Element* element(std::vector<MeshNode*> nodes) {
        Element* e = nullptr;
        // The element takes the first material of the list, so cleanMaterial on that one also
        // covers elements made here.
        elNewElement(&me3DMesh.elements, &e, mlMaterialList->first, static_cast<int>(nodes.size()));
        for (std::size_t i = 0; i < nodes.size(); ++i) e->nodes[i] = nodes[i];
        // Linking comes after the corners are filled in, since it works from the element's nodes.
        noLinkElementToNodes(e);
        return e;
    }
    static Element* unitHex(double x0 = 0.0) {
        // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order. The
        // tests that bend faces rely on this numbering.
        return element({point(x0, 0, 0), point(x0 + 1, 0, 0), point(x0 + 1, 1, 0), point(x0, 1, 0),
                        point(x0, 0, 1), point(x0 + 1, 0, 1), point(x0 + 1, 1, 1), point(x0, 1, 1)});
    }

private:
    FemwaterCheckOptions savedOptions_;
    double savedTolerance_ = 1e-9;
};

TEST_F(FemwaterCheck, WithoutA3DMeshNothingIsListed) {
    // A record left from earlier must be gone afterwards, even though there is no mesh to check.
    std::vector<CheckerError> records = {{4, 1, -1}};
    EXPECT_EQ(fwRunFemwaterCheck(records), 0);
    EXPECT_TRUE(records.empty());
}

TEST_F(FemwaterCheck, ACleanModelListsEverySectionWithItsSummaries) {
    box(2, 2, 2);
    cleanMaterial(mlMaterialList->first);
    // Nine sections, each with a heading and two summaries. ITERATION PARAMETERS is not among
    // them, although it has an option and a heading text of its own.
    const std::vector<std::string> expected = {
        "RUN OPTIONS:",         " No warnings detected.", " No errors detected.",
        "MESH QUALITY:",        " No warnings detected.", " No errors detected.",
        "INITIAL CONDITIONS:",  " No warnings detected.", " No errors detected.",
        "TIME CONTROL:",        " No warnings detected.", " No errors detected.",
        "OUTPUT CONTROL:",      " No warnings detected.", " No errors detected.",
        "MATERIALS:",           " No warnings detected.", " No errors detected.",
        "BOUNDARY CONDITIONS:", " No warnings detected.", " No errors detected.",
        "CANALS:",              " No warnings detected.", " No errors detected.",
        "SOURCE/SINKS:",        " No warnings detected.", " No errors detected.",
    };
    // Display all, so the repeated summaries are not cut.
    femwaterCheckOptions.repeatedMessages = 0;
    // Each summary occurs nine times here, more than the default limit of 5, so with the limit on
    // the later sections would lose theirs.
    EXPECT_EQ(lines(run()), expected);

    femwaterCheckOptions.suppressWarnings = 1;
    // Seven sections shrink to heading and -2, while -9 and -12 still carry both summaries: 9 * 2
    // + 2 = 20 codes.
    const std::vector<int> suppressed = {-4, -2, -3, -2, -5, -2, -6, -2, -7, -2, -8, -2, -9, -1, -2, -12, -1, -2, -10, -2};
    EXPECT_EQ(codes(run()), suppressed) << "the boundary-condition and canal sections keep their -1";
}

TEST_F(FemwaterCheck, NonplanarFacesAreCountedPerElement) {
    Element* hex = unitHex();
    // Node 5 is the tested corner of three faces; moved off all three
    // planes it bends each of them.
    hex->nodes[5]->x += 0.1;
    // Node 5 now stands at (1.1, 0.1, 1.1), off the planes x = 1, y = 0 and z = 1 that met in it.
    hex->nodes[5]->y += 0.1;
    hex->nodes[5]->z += 0.1;
    // Corner 2 of the base is lifted by 0.2, which bends the one quadrilateral. The four
    // triangular sides cannot be nonplanar, so the count is 1.
    Element* pyramid = element({point(5, 0, 0), point(6, 0, 0), point(6, 1, 0.2), point(5, 1, 0), point(5.5, 0.5, 1)});
    // A wedge whose three quadrilaterals are flat; it must add no record.
    Element* wedge = element({point(10, 0, 0), point(11, 0, 0), point(10, 1, 0), point(10, 0, 1), point(11, 0, 1),
                              point(10, 1, 1)});
    (void)wedge;
    only(&FemwaterCheckOptions::mesh);
    std::vector<CheckerError> records = run();
    std::vector<std::pair<int, int>> found;
    for (const CheckerError& r : records)
        if (r.code == 1) found.push_back({r.firstId, r.secondId});
    // The second id of a code 1 record holds the number of bent faces. The pyramid comes first
    // although it was made after the hexahedron.
    const std::vector<std::pair<int, int>> expected = {{pyramid->id, 1}, {hex->id, 3}};
    EXPECT_EQ(found, expected);

    const std::vector<std::string> text = lines(records);
    EXPECT_NE(std::find(text.begin(), text.end(),
                        " Error: Element " + std::to_string(pyramid->id) + " has 1 nonplanar face."),
              text.end());

    // Flow-only runs skip the face test, so the same bent elements give no code 1 at all.
    FemwaterModel.simulationType = 0;  // flow only
    EXPECT_TRUE(idsOf(run(), 1).empty());
}

TEST_F(FemwaterCheck, AHexahedronWithTwoWarpedFacesIsOneError) {
    Element* hex = unitHex();
    // Node 3 is the tested corner of the bottom face and of the y = 1 side;
    // moved off both it bends exactly those two.
    hex->nodes[3]->y += 0.2;
    // The node moves to (0, 1.2, -0.2). Its x stays 0, so the third face that meets in it, the
    // side x = 0, remains flat and the count is 2, not 3.
    hex->nodes[3]->z -= 0.2;
    only(&FemwaterCheckOptions::mesh);
    const std::vector<CheckerError> records = run();
    int count = 0;
    for (const CheckerError& r : records)
        if (r.code == 1) {
            ++count;
            EXPECT_EQ(r.secondId, 2);
            // The text switches to the plural from two faces on; the pyramid above gives the
            // singular.
            EXPECT_EQ(gnGetFemwaterErrorText(r), " Error: Element " + std::to_string(hex->id) + " has 2 nonplanar faces.");
        }
    EXPECT_EQ(count, 1);
}

// The face table as the check must apply it, against a plane distance in
// long double.
TEST_F(FemwaterCheck, TheNonplanarVerdictMatchesAnExactDistance) {
    // An element shape for the comparison: its node count, its quadrilateral faces as corner
    // numbers, and the undisturbed corner positions.
    struct Kind {
        int nodes;
        std::vector<std::array<int, 4>> faces;
        std::vector<std::array<double, 3>> corners;
    };
    // The order within a face matters: the first three corners span the plane and the fourth is
    // measured against it. In {0, 1, 4, 5} the plane goes through 0, 1 and 4, and node 5 is
    // tested. Another choice of the fourth corner can give another distance and so another verdict
    // near the tolerance. The first entry is a hexahedron, the second a wedge.
    const Kind kinds[] = {
        {8,
         {{0, 1, 2, 3}, {0, 1, 4, 5}, {6, 7, 4, 5}, {6, 7, 2, 3}, {6, 1, 2, 5}, {0, 3, 4, 7}},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
        {6, {{0, 1, 4, 3}, {2, 1, 4, 5}, {2, 0, 3, 5}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}},
    };
    // The jitter below reaches 4e-6 either way, a few times this tolerance, so faces fall on both
    // sides of it.
    gmTolerance = 1e-6;
    only(&FemwaterCheckOptions::mesh);
    // The seed is fixed, so a trial that fails comes back with the same number on the next run.
    std::mt19937 random(124);
    std::uniform_real_distribution<double> jitter(-4e-6, 4e-6);
    int decided = 0;
    for (const Kind& kind : kinds) {
        // Removes the element of the previous kind; otherwise its record could be taken for the
        // one under test.
        fwtest::freeMesh();
        std::vector<MeshNode*> nodes;
        for (const auto& c : kind.corners) nodes.push_back(point(c[0], c[1], c[2]));
        element(nodes);
        for (int trial = 0; trial < 5000; ++trial) {
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                // The offset is added to the ideal corner, not to the last position, so the shape
                // does not drift over the 5000 trials.
                nodes[i]->x = kind.corners[i][0] + jitter(random);
                nodes[i]->y = kind.corners[i][1] + jitter(random);
                nodes[i]->z = kind.corners[i][2] + jitter(random);
            }
            int expected = 0;
            bool clear = true;
            for (const auto& f : kind.faces) {
                using L = long double;
                const MeshNode *a = nodes[f[0]], *b = nodes[f[1]], *c = nodes[f[2]], *d = nodes[f[3]];
                // Both edge vectors start at corner b. Their cross product is the normal, and the
                // distance of d is the normal's dot product with d - b, divided by the normal's
                // length.
                const L ux = L(a->x) - b->x, uy = L(a->y) - b->y, uz = L(a->z) - b->z;
                const L vx = L(c->x) - b->x, vy = L(c->y) - b->y, vz = L(c->z) - b->z;
                const L nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
                const L length = std::sqrt(nx * nx + ny * ny + nz * nz);
                const L distance = std::fabs((nx * (L(d->x) - b->x) + ny * (L(d->y) - b->y) + nz * (L(d->z) - b->z)) / length);
                // Distances above 2e-6 count as bent and those up to 0.5e-6 as flat. In between,
                // say at 1.2e-6, rounding or a slightly different way to measure could tip the
                // verdict, so one such face drops the whole trial.
                if (distance > 2 * 1e-6L)
                    ++expected;
                else if (distance > 0.5e-6L)
                    clear = false;
            }
            if (!clear) continue;
            ++decided;
            const std::vector<CheckerError> records = run();
            // An element without bent faces gets no code 1 record, so 0 stands for its absence.
            int found = 0;
            for (const CheckerError& r : records)
                if (r.code == 1) found = r.secondId;
            ASSERT_EQ(found, expected) << "kind " << kind.nodes << ", trial " << trial;
        }
    }
    // Guards against a test that skips nearly everything: of the 10000 trials more than 1000 must
    // have been compared.
    EXPECT_GT(decided, 1000);
}

TEST_F(FemwaterCheck, NumberingGapsStartAtTheSmallestId) {
    struct Case {
        std::vector<int> ids;
        std::vector<int> gaps;
    };
    // With ids 1, 2, 5 the numbers 3 and 4 are missing. Ids 3, 4, 5 have no gap, since counting
    // starts at 3 and not at 1. The third case shows that list order does not matter, the last
    // that the range may run through zero: from -2 to 1, -1 and 0 are missing.
    const Case cases[] = {{{1, 2, 5}, {3, 4}}, {{3, 4, 5}, {}}, {{5, 1, 2}, {3, 4}}, {{-2, 1}, {-1, 0}}};
    only(&FemwaterCheckOptions::mesh);
    for (const Case& c : cases) {
        fwtest::freeMesh();
        // The nodes all lie in one place and belong to no element; for code 2 just their ids
        // count.
        for (int id : c.ids) point(0, 0, 0)->id = id;
        std::vector<int> gaps = idsOf(run(), 2);
        // Sorted, because the order in which the gaps are reported is not under test.
        std::sort(gaps.begin(), gaps.end());
        EXPECT_EQ(gaps, c.gaps);
    }
}

TEST_F(FemwaterCheck, UnattachedNodesAndElementGapsSurviveFlowOnly) {
    box(2, 1, 1);
    FemwaterModel.simulationType = 0;
    // Far from the box and on no element, so code 4 has to name it even in a flow-only run.
    const int lone = point(50, 50, 50)->id;
    Element* first = me3DMesh.elements.first;
    first->nodes[6]->z += 0.5;  // a warp the flow-only run does not look at
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->id += 2;  // ids 3, 4
    only(&FemwaterCheckOptions::mesh);
    const std::vector<CheckerError> records = run();
    EXPECT_TRUE(idsOf(records, 1).empty());
    EXPECT_EQ(idsOf(records, 3), std::vector<int>{});  // 3 and 4: nothing below the smallest
    EXPECT_EQ(idsOf(records, 4), std::vector<int>{lone});
}

TEST_F(FemwaterCheck, VariableTimeSteps) {
    box(1, 1, 1);
    FemwaterModelRecord& m = FemwaterModel;
    only(&FemwaterCheckOptions::timeControl);
    m.variableTimeStep = 1;
    m.maxSimulationTime = 12.0;
    m.selectedTimeStepSeries = nullptr;
    // The heading, no warnings, then 13 for the series that is not set. An error takes the place
    // of the -2 summary.
    EXPECT_EQ(codes(run()), (std::vector<int>{-6, -1, 13}));
    m.selectedTimeStepSeries = series(fwTimeStepSeries, {-1, 5, 10}, {1, 0, -1});
    // The steps 0 and -1 are not positive and give 14 twice. The start at time -1 and the end at
    // 10, short of the 12 to be simulated, account for 15 and 16.
    EXPECT_EQ(codes(run()), (std::vector<int>{-6, -1, 14, 14, 15, 16}));
    m.variableTimeStep = 0;
    // With variable steps off, the bad series is still assigned but no longer looked at; the zero
    // constant step is reported instead.
    m.constantTimeStep = 0.0;
    EXPECT_EQ(codes(run()), (std::vector<int>{-6, -1, 12}));
}

TEST_F(FemwaterCheck, ListedOutputTimes) {
    box(1, 1, 1);
    FemwaterModelRecord& m = FemwaterModel;
    only(&FemwaterCheckOptions::outputControl);
    m.maxSimulationTime = 10.0;
    m.printAtTimes = 1;
    m.saveAtTimes = 1;
    m.printTimes = {};
    // The count is kept beside the list of times and has to be set along with it.
    m.printTimeCount = 0;
    m.saveTimes = {0.0, 11.0};
    m.saveTimeCount = 2;
    // The empty print list gives 17. The save times 0 and 11, one not after the start and one
    // beyond the end at 10, give 21 and 22.
    EXPECT_EQ(codes(run()), (std::vector<int>{-7, -1, 17, 21, 22}));
    m.printTimes = {1.0, 10.0};
    m.printTimeCount = 2;
    m.saveTimes = {2.0};
    m.saveTimeCount = 1;
    // A time equal to the maximum of 10 is accepted, so both lists pass and the summaries return.
    EXPECT_EQ(codes(run()), (std::vector<int>{-7, -1, -2}));
}

TEST_F(FemwaterCheck, ConductivityContrastBetweenFaceNeighbours) {
    struct Case {
        double a, b;
        bool warned;
    };
    // A ratio of exactly 1000 passes and 1001 warns, whichever side has the larger value. With a
    // zero on one side there is no ratio to judge, so nothing is reported.
    const Case cases[] = {{1.0, 1000.0, false}, {1.0, 1001.0, true}, {1001.0, 1.0, true}, {0.0, 1e9, false}};
    box(2, 1, 1);
    Material* base = mlMaterialList->first;
    Material* other = mlNewMaterial(mlMaterialList);
    Element* e = me3DMesh.elements.first;
    // The box has two elements that share a face. Giving one of them the second material makes the
    // contrast lie across that face.
    e->material = other;
    only(&FemwaterCheckOptions::materials);
    for (const Case& c : cases) {
        base->properties.kxx = c.b;
        other->properties.kxx = c.a;
        const std::vector<CheckerError> records = run();
        int warnings = 0;
        for (const CheckerError& r : records)
            if (r.code == 24) {
                ++warnings;
                // The record names both elements of the pair, and the pair is reported once, not
                // from each side.
                EXPECT_NE(r.firstId, r.secondId);
            }
        EXPECT_EQ(warnings, c.warned ? 1 : 0) << c.a << " against " << c.b;
        // Just kxx differs between the materials, so the neighbouring code 25 must stay away.
        EXPECT_TRUE(idsOf(records, 25).empty());
    }
}

TEST_F(FemwaterCheck, MaterialErrorsOfUsedMaterialsOnly) {
    box(1, 1, 1);
    Material* used = mlMaterialList->first;
    Material* unused = mlNewMaterial(mlMaterialList);
    // No element uses this material, so its negative conductivity must not show up in the expected
    // codes.
    unused->properties.kxx = -1.0;
    cleanMaterial(used);
    used->properties.kyz = -0.5;
    used->relativeConductivityCurve = nullptr;
    used->waterCapacityCurve = series(fwWaterCapacityCurves, {1}, {1});
    used->properties.bulkDensity = 0.0;
    only(&FemwaterCheckOptions::materials);
    // In order: the negative kyz, the missing relative conductivity curve, the water capacity
    // curve with a single point, and the zero bulk density.
    EXPECT_EQ(codes(run()), (std::vector<int>{-8, -1, 23, 32, 35, 36}));
    FemwaterModel.simulationType = 0;
    // Bulk density does not matter to a flow-only run, so 36 drops out and the other three stay.
    EXPECT_EQ(codes(run()), (std::vector<int>{-8, -1, 23, 32, 35}));
    used->id = 0;
    me3DMesh.elements.first->material = used;
    // A material numbered 0 is reported through the element that carries it, so the record holds
    // the element's id.
    EXPECT_EQ(idsOf(run(), 82), std::vector<int>{me3DMesh.elements.first->id});
}

TEST_F(FemwaterCheck, BoundaryConditionsInTheirPasses) {
    box(1, 1, 1);
    FemwaterModel.maxSimulationTime = 10.0;
    std::vector<BoundaryNode*> nodes = boundaryNodes();
    // Four nodes are indexed below, so the test must stop here if there are fewer.
    ASSERT_GE(nodes.size(), 4u);
    nodes[0]->headCondition = transient(nullptr);  // 37 only
    // One point is too few and gives 38. Its single time 5 also falls short of 10, yet 40 is
    // expected for nodes[2] alone.
    nodes[1]->headCondition = transient(series(fwHeadSeries, {5}, {1}));
    // Starts before zero and ends at 5, before the simulation does at 10: codes 39 and 40 from one
    // series.
    nodes[2]->headCondition = transient(series(fwHeadSeries, {-1, 5}, {1, 2}));
    nodes[3]->headCondition = constant(0.0);
    nodes[3]->headConcentrationCondition = constant(0.0);
    BoundaryFace* face = boundaryFaces().front();
    // This series spans 0 to 20 with nonzero values and is in order, so the face's one finding is
    // its zero concentration.
    face->flowCondition = transient(series(fwFluxSeriesUse(fwFaceFlux).list, {0, 20}, {1, 1}), fwFaceFlux);
    face->transportCondition = constant(0.0);
    only(&FemwaterCheckOptions::boundaryConditions);
    femwaterCheckOptions.suppressWarnings = 1;
    const std::vector<CheckerError> records = run();
    // 78 and 79 come from nodes[3] but stand before the findings of the first three nodes: the
    // zero constants of the nodes are looked at in an earlier pass than the series. The face
    // follows last, with 81.
    const std::vector<int> expected = {-9, 78, 79, 37, 38, 39, 40, 81};
    EXPECT_EQ(codes(records), expected);
    EXPECT_EQ(idsOf(records, 37), std::vector<int>{nodes[0]->node->id});
    EXPECT_EQ(idsOf(records, 40), std::vector<int>{nodes[2]->node->id});
    EXPECT_EQ(records[7].firstId, face->element->id);
    // A face finding needs both ids, the element and the number of the face on it;
    // GoToSelectsTheObjectOfEachFinding goes by the same pair.
    EXPECT_EQ(records[7].secondId, face->face);
}

TEST_F(FemwaterCheck, RunOptionsAndWellsOfACoupledRun) {
    box(1, 1, 1);
    FemwaterModel.simulationType = 2;
    FemwaterModel.transient = 0;
    boundaryNodes()[0]->headCondition = constant(3.0);
    FemwaterWell* well = fwNewWell();
    well->node = at(1, 1, 1);
    well->flowRate = constant(2.0);
    // The new well gets no node, which is the state the checker has to cope with.
    FemwaterWell* lost = fwNewWell();  // on a deleted node
    lost->concentration = constant(1.0);
    only(&FemwaterCheckOptions::runOptions);
    EXPECT_EQ(codes(run()), (std::vector<int>{-4, 5, 6, 7}));
    femwaterCheckOptions.suppressWarnings = 1;
    FemwaterModel.simulationType = 1;
    EXPECT_EQ(codes(run()), (std::vector<int>{-4, -2}));

    femwaterCheckOptions = FemwaterCheckOptions();
    // only() has also cleared suppressWarnings again, so warnings count from here on.
    only(&FemwaterCheckOptions::sourceSinks);
    FemwaterModel.maxSimulationTime = 10.0;
    EXPECT_EQ(codes(run()), (std::vector<int>{-10, 63, 61}));
    // A well without a node has no id to name, so its finding carries -1.
    EXPECT_EQ(idsOf(run(), 61), std::vector<int>{-1});
    well->flowRate->valueKind = fwBCTransient;
    well->flowRate->series = series(fwFlowRateSeries, {0, 5}, {0, 0});
    // The series ends at 5, before the simulation time of 10, which gives 56. The switch from a
    // constant rate to a series of zeros turns 63 into 64, and the well without a node keeps its
    // 61.
    EXPECT_EQ(codes(run()), (std::vector<int>{-10, 64, 61, 56}));
}

TEST_F(FemwaterCheck, GroundWaterNodeBelowACanalNode) {
    box(1, 1, 3);  // z 0, 10, 20, 30
    MeshNode* top = at(0, 0, 3);
    EXPECT_TRUE(fwiGroundWaterNodeBelow(top, 10.0));
    // 0.0005 is within 0.001 of the bottom node at 0, so it counts as a hit; 15 below lies halfway
    // between two nodes and does not.
    EXPECT_TRUE(fwiGroundWaterNodeBelow(top, 0.0005));
    EXPECT_FALSE(fwiGroundWaterNodeBelow(top, 15.0));
    EXPECT_FALSE(fwiGroundWaterNodeBelow(top, 30.0)) << "the canal node itself is not below";
    at(0, 0, 2)->x += 0.002;  // no longer straight below
    // The node at 10 has not moved, yet it is no longer found: the way down leads through the node
    // at 20, and that one is now out of line.
    EXPECT_FALSE(fwiGroundWaterNodeBelow(top, 10.0));
    EXPECT_FALSE(fwiGroundWaterNodeBelow(top, 20.0));
    // Leaves an offset of 0.002 - 0.0015 = 0.0005.
    at(0, 0, 2)->x -= 0.0015;  // within 0.001 again
    EXPECT_TRUE(fwiGroundWaterNodeBelow(top, 10.0));
}

TEST_F(FemwaterCheck, CanalNetworkFindings) {
    box(3, 2, 1);
    // A runs (0,0)->(1,0)->(2,0), B (2,0)->(3,0): the middle end is shared.
    CanalReach* a = reach({{0, 0, 1}, {1, 0, 1}, {2, 0, 1}});
    CanalReach* b = reach({{2, 0, 1}, {3, 0, 1}});
    ASSERT_TRUE(a && b);
    // Findings mean little on a damaged network, so its links, ids and slots are checked first.
    ASSERT_EQ(broken(), "");
    for (CanalReach* r : {a, b}) {
        r->bottomElevation = 0.0005;  // the layer below, within 0.001
        r->initialWaterElevation = 5.0;
        r->maxHeadSeries = series(fwMaxHeadSeries, {0, 1}, {1, 1});
        r->minHeadSeries = series(fwMinHeadSeries, {0, 1}, {1, 1});
    }
    CanalReachNode* upstream = fwReachNodeOf(at(0, 0, 1));
    CanalReachNode* shared = fwReachNodeOf(at(2, 0, 1));
    CanalReachNode* downstream = fwReachNodeOf(at(3, 0, 1));
    ASSERT_TRUE(upstream && shared && downstream);
    only(&FemwaterCheckOptions::canals);
    // The network as built has no finding, so any code in the cases below comes from the change
    // the case makes.
    EXPECT_EQ(codes(run()), (std::vector<int>{-12, -1, -2}));

    struct Case {
        const char* what;
        void (*set)(CanalReachNode*);
        int node;  // 0 upstream, 1 shared, 2 downstream
        std::vector<int> found;
    };
    // A case changes one reach node and lists the codes expected from it; an empty list means the
    // setting is allowed there. The weir gets neither of the two gate series, the interior gate
    // gets both. The head gate passes at the shared node because reach a ends there. Numbers 99
    // and 99999 belong to no reach or node, so both kinds of pump target lead to 77.
    const Case cases[] = {
        {"weir at an end", [](CanalReachNode* n) { n->controlStructure = 1, n->gateType = fwGateWeir; }, 0,
         {67, 74, 75}},
        {"interior gate inside",
         [](CanalReachNode* n) {
             n->controlStructure = 1, n->gateType = fwGateInterior;
             n->gateSeriesA = n->gateSeriesB = fwMaxHeadSeries->head;
         },
         1, {}},
        {"flux gate inside",
         [](CanalReachNode* n) {
             n->controlStructure = 1, n->gateType = fwGateFluxBoundary, n->gateSeriesA = fwMaxHeadSeries->head;
         },
         1, {68}},
        {"head gate inside that a reach ends at",
         [](CanalReachNode* n) {
             n->controlStructure = 1, n->gateType = fwGateHeadBoundary, n->gateSeriesA = fwMaxHeadSeries->head;
         },
         1, {}},
        {"pump without a series", [](CanalReachNode* n) { n->pumpingStation = 1, n->pumpTargetId = 1; }, 2, {74}},
        {"pump to a missing reach",
         [](CanalReachNode* n) {
             n->pumpingStation = 1, n->pumpSeries = fwMaxHeadSeries->head, n->pumpTargetId = 99;
         },
         2, {77}},
        {"pump to a missing node",
         [](CanalReachNode* n) {
             n->pumpingStation = 1, n->pumpSeries = fwMaxHeadSeries->head, n->pumpTargetKind = 1,
             n->pumpTargetId = 99999;
         },
         2, {77}},
    };
    CanalReachNode* byIndex[3] = {upstream, shared, downstream};
    for (const Case& c : cases) {
        CanalReachNode* n = byIndex[c.node];
        // The whole record is copied, list links included, and written back after the case. That
        // is sound as long as a case sets attributes and leaves the reaches themselves alone.
        const CanalReachNode saved = *n;
        c.set(n);
        std::vector<int> found;
        for (const CheckerError& r : run())
            if (r.code > 0) {
                // Findings name the mesh node under the reach node, not the reach node's own
                // number.
                EXPECT_EQ(r.firstId, n->node->id) << c.what;
                found.push_back(r.code);
            }
        EXPECT_EQ(found, c.found) << c.what;
        *n = saved;
    }

    // A second reach leaving the upstream node: two flow out of it, and a
    // head gate there has no reach ending at it.
    CanalReach* c = reach({{0, 0, 1}, {0, 1, 1}});
    ASSERT_TRUE(c);
    c->bottomElevation = 0.0005;
    c->initialWaterElevation = 5.0;
    c->maxHeadSeries = c->minHeadSeries = fwMaxHeadSeries->head;
    upstream->controlStructure = 1;
    upstream->gateType = fwGateHeadBoundary;
    upstream->gateSeriesA = fwMaxHeadSeries->head;
    // 66 for the two reaches that leave the node, 69 for the head gate at which no reach ends. The
    // expected -1 shows that neither counts as a warning.
    EXPECT_EQ(codes(run()), (std::vector<int>{-12, 66, 69, -1}));
    // Takes 69 away again; 66 stays, since reach c is still there.
    upstream->controlStructure = 0;

    // Reach attributes, and a vertex with no node below it at the bottom.
    a->bottomElevation = 8.0;
    // The mesh has nodes at heights 0 and 10, so none lies at the bottom of 8, and the water at 0
    // is below that bottom.
    a->initialWaterElevation = 0.0;
    a->minHeadSeries = nullptr;
    std::vector<int> found;
    for (const CheckerError& r : run())
        if (r.code > 0) found.push_back(r.code);
    // The reach nodes test the newest reach of each (c or b), so beside the
    // two reaches leaving the upstream node only a's own checks and its
    // vertex report.
    EXPECT_EQ(found, (std::vector<int>{66, 76, 71, 73, 70}));
}

TEST_F(FemwaterCheck, RepeatedMessagesStopAtTheMaximum) {
    // Index 0 is the heading, 1 to 7 are the gaps for nodes 3 to 9, 8 is the summary and 9 an
    // unknown code.
    std::vector<CheckerError> records = {{-3, -1, -1}};
    for (int id = 3; id <= 9; ++id) records.push_back({2, id, -1});
    records.push_back({-2, -1, -1});
    records.push_back({999, -1, -1});
    femwaterCheckOptions.maximumRepeated = 5;
    std::vector<std::string> out;
    std::vector<const CheckerError*> refs;
    // Heading, five gaps (3 to 7), one line in place of nodes 8 and 9, summary and unknown code: 9
    // lines from 10 records.
    ASSERT_EQ(fwBuildFemwaterCheck(records, static_cast<int>(records.size()), out, refs), 9);
    EXPECT_EQ(out[1], " Error:  Node numbering gap detected. Node number 3 is missing.");
    EXPECT_EQ(out[5], " Error:  Node numbering gap detected. Node number 7 is missing.");
    EXPECT_EQ(out[6], "Maximum messages of same type exceeded...");
    EXPECT_EQ(refs[6], nullptr);
    // Entries point into the records vector itself, so they hold only until that vector is
    // changed, as it is by the assign further down.
    EXPECT_EQ(refs[5], &records[5]);
    EXPECT_EQ(out[7], " No errors detected.");
    EXPECT_EQ(out[8], " Error: Unsupported error id in FEMWATER model checker.");

    femwaterCheckOptions.repeatedMessages = 0;
    // Without the limit each record gets its line. The vectors still hold the earlier result and
    // must be replaced, not added to.
    EXPECT_EQ(fwBuildFemwaterCheck(records, static_cast<int>(records.size()), out, refs), 10);
    // More lines than the first room of 50.
    records.assign(120, CheckerError{4, 1, -1});
    EXPECT_EQ(fwBuildFemwaterCheck(records, 120, out, refs), 120);
    // A negative count is taken as nothing to list.
    EXPECT_EQ(fwBuildFemwaterCheck(records, -3, out, refs), 0);
}

TEST_F(FemwaterCheck, MessageTextsWithTheirIds) {
    // The texts are compared to the letter, including the varying spaces after the colon and the
    // capitals in 66. Codes 0 and 83 lie just outside the range of the findings and share one
    // fallback text.
    const struct {
        CheckerError record;
        const char* text;
    } cases[] = {
        {{1, 12, 1}, " Error: Element 12 has 1 nonplanar face."},
        {{27, 4, 9}, " Warning:  Kxy values between elements 4 and 9 differ by more than 3 orders of magnitude."},
        {{66, 8, -1},
         " ERROR: Inconsistent reach flows found at mesh node 8. There must be exactly one reach flowing out of every "
         "mesh node"},
        {{-11, -1, -1}, "ITERATION PARAMETERS:"},
        {{8, -1, -1}, " Error:  Pressure head data set has not been defined."},
        {{0, -1, -1}, " Error: Unsupported error id in FEMWATER model checker."},
        {{83, -1, -1}, " Error: Unsupported error id in FEMWATER model checker."},
    };
    for (const auto& c : cases) EXPECT_EQ(gnGetFemwaterErrorText(c.record), c.text) << c.record.code;
}

TEST_F(FemwaterCheck, FixesOfEachKind) {
    const std::string node = "1. Select the Assign Node/Face BC command in the FEMWATER menu.";
    const std::string point = "1. Select the Point Source/Sink BC command in the FEMWATER menu.";
    const std::string materials = "1. Select the Material Properties command in the FEMWATER menu.";
    const std::string concentration = "2. In the Concentration section, select the Define series button.";
    // Both a null record, marked by -1000, and a heading such as -3 give one blank line rather
    // than an empty list. Code 83 gets the same text here as it does as a message.
    const struct {
        int code;  // below -100: no record
        std::vector<std::string> lines;
    } cases[] = {
        {-1000, {" "}},
        {-3, {" "}},
        {5, {"1. Select the Run Options command from the FEMWATER menu.", "2. Select the Transient option."}},
        {9,
         {"1. Select the Initial Conditions command in the FEMWATER menu.",
          "2. Select the Data button beneath the Read concentrations from data set file option.",
          "3. Select a data set."}},
        {14,
         {"1. Select the Time Control command in the FEMWATER menu.", "2. Select the Variable times button.",
          "3. Enter appropriate time step values."}},
        {21,
         {"1. Select the Output Control command in the FEMWATER menu.", "2. Select the Save times button.",
          "3. Enter appropriate values for times."}},
        {26,
         {materials, "2. Select the appropriate material(s).", "3. Edit values for hydraulic conductivity.", "or:",
          "Using the Select Elements tool, reassign the materials assigned to the elements in the",
          "specified region."}},
        {33,
         {materials, "2. Select the appropriate material(s).",
          "3. Select the Rel Conductivity button and edit the XY series."}},
        {34,
         {materials, "2. Select the appropriate material(s).",
          "3. Select the Water Capacity button and define an XY series."}},
        {37, {node, "2. In the Head section, select the Define series button.", "3. Enter a curve describing head vs. time."}},
        {41, {node, concentration, "3. Enter a curve describing concentration vs. time."}},
        {44,
         {node, concentration,
          "3. Correct the final time to be greater than or equal to the maximum simulation time."}},
        {45, {node, "2. In the Flux section, select the Define series button.", "3. Enter a curve describing flux vs. time."}},
        {49, {node, concentration, "3. Enter a curve describing concentration vs. time."}},
        {53,
         {point, "2. In the Flow Rate section, select the Define series button.",
          "3. Enter a curve describing flow rate vs. time."}},
        {57, {point, concentration, "3. Enter a curve describing concentration vs. time."}},
        {58, {point, concentration, "3. Ensure that at least two points are defined in the series."}},
        {59, {point, concentration, "3. Correct the initial time to be greater than or equal to zero."}},
        {68,
         {"1. Select the Canal Reach Attributes command from the FEMWATER menu.", "2. Change the control structure type."}},
        {77,
         {"1. Select the Canal Reach Node Attributes command from the FEMWATER menu.",
          "2. Edit the \"Reach/Node ID\" edit field under pumping stations."}},
        {80, {"1. Select the Assign Node/Face BC command from the FEMWATER menu.", "2. Change the flux to a non-zero value."}},
        {81,
         {"1. Select the Assign Node/Face BC command from the FEMWATER menu.",
          "2. Change the concentration to a non-zero value."}},
        {83, {" Error: Unsupported error id in FEMWATER model checker."}},
    };
    for (const auto& c : cases) {
        const CheckerError r{c.code, 4, 2};
        // The line left in the list must vanish, so the comparison below also shows that the
        // function clears its output.
        std::vector<std::string> lines{"left over"};
        EXPECT_EQ(gnGetFemwaterFixText(lines, c.code < -100 ? nullptr : &r), static_cast<int>(c.lines.size()))
            << c.code;
        EXPECT_EQ(lines, c.lines) << c.code;
    }
    // The long ones: eight lines (the faces of a hexahedron), seven.
    std::vector<std::string> lines;
    const CheckerError nonplanar{1, 3, 2}, canalBottom{70, 3, -1};
    EXPECT_EQ(gnGetFemwaterFixText(lines, &nonplanar), 8);
    // Index 6 is the seventh of the eight lines.
    EXPECT_EQ(lines[6], "   of the quadrilateral faces attached to the node has become nonplanar.  You can rectify");
    EXPECT_EQ(gnGetFemwaterFixText(lines, &canalBottom), 7);
}

TEST_F(FemwaterCheck, GoToSelectsTheObjectOfEachFinding) {
    box(2, 1, 1);
    FemwaterModel.maxSimulationTime = 10.0;
    // Reach a carries the number of the node where b starts: a finding at
    // that node must not be taken for reach a.
    CanalReach* a = reach({{0, 0, 1}, {1, 0, 1}}, at(1, 0, 1)->id);
    CanalReach* b = reach({{1, 0, 1}, {2, 0, 1}});
    ASSERT_TRUE(a && b);
    // The case for code 66 proves something only if the two numbers really coincide.
    ASSERT_EQ(a->id, at(1, 0, 1)->id);
    std::vector<BoundaryNode*> nodes = boundaryNodes();
    std::vector<BoundaryFace*> faces = boundaryFaces();
    ASSERT_GE(faces.size(), 2u);
    // The second face and, below, the second node: a lookup that simply took the first entry would
    // be caught.
    BoundaryFace* face = faces[1];
    const Element* element = me3DMesh.elements.first;
    const MeshNode* meshNode = me3DMesh.nodes.first->next;
    const int sharedNode = a->endNode->id;
    // Empties the five selections the cases touch, so an object left selected by one case cannot
    // make the next one pass.
    auto clear = [] {
        seClearSelected3DMeshElements();
        seClearNodeSelectionList(&seSelected3DNodes);
        seClearSelectedBoundaryNodes();
        seClearSelectedBoundaryFaces();
        seClearSelectedCanalReaches();
    };
    auto selectedFaces = [] {
        std::vector<const BoundaryFace*> out;
        for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
            if (f->selected) out.push_back(f);
        return out;
    };
    auto selectedReaches = [] {
        std::vector<const CanalReach*> out;
        for (const CanalReach* r = fwReaches; r; r = r->next)
            if (r->selected) out.push_back(r);
        return out;
    };
    // result is 1 when something was selected. tool is the tool expected to be current afterwards;
    // -1 means that module and tool are left as they were. A finding whose object is gone gives 0
    // but still switches to the matching tool.
    const struct {
        const char* what;
        CheckerError record;
        int result, tool;
        std::function<bool()> selected;
    } cases[] = {
        {"a face finding: the face of that element", {80, face->element->id, face->face}, 1, 36,
         [&] { return selectedFaces() == std::vector<const BoundaryFace*>{face}; }},
        {"a face of no such element", {80, 999, face->face}, 0, 36, [&] { return selectedFaces().empty(); }},
        {"an element", {82, element->id, -1}, 1, 38, [&] { return seCountSelected3DMeshElements() == 1; }},
        {"a node", {4, meshNode->id, -1}, 1, 39,
         [&] { return seSelected3DNodes.first && seSelected3DNodes.first->item == meshNode; }},
        {"a node condition", {78, nodes[0]->node->id, -1}, 1, 35, [&] { return nodes[0]->selected != 0; }},
        {"a reach", {72, b->id, -1}, 1, 60, [&] { return selectedReaches() == std::vector<const CanalReach*>{b}; }},
        {"a deleted reach", {72, 999, -1}, 0, 60, [&] { return selectedReaches().empty(); }},
        {"the reaches leaving a node, not the reach of that number", {66, sharedNode, -1}, 1, 60,
         [&] { return selectedReaches() == std::vector<const CanalReach*>{b}; }},
        {"the run options name nothing", {5, -1, -1}, 0, -1, [&] { return selectedFaces().empty(); }},
        {"a heading", {-9, -1, -1}, 0, -1, [] { return true; }},
    };
    // Switching modules and tools needs the main window, so the cases run inside the frame.
    zuvtest::runWithFrame([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            clear();
            // Starts from another module each time, so that the change to the 3D mesh module, or
            // its absence, can be seen.
            gsSwitchModule(MODULE_3DGRID);
            EXPECT_EQ(gnGoToFemwaterError(&c.record), c.result);
            EXPECT_TRUE(c.selected());
            if (c.tool >= 0) {
                EXPECT_EQ(currentModule, MODULE_3DMESH);
                EXPECT_EQ(currentTool, c.tool);
            } else {
                EXPECT_EQ(currentModule, MODULE_3DGRID);
            }
        }
    });
    // No record is the same as nothing to go to; this needs no frame.
    EXPECT_EQ(gnGoToFemwaterError(nullptr), 0);
}

TEST_F(FemwaterCheck, OptionsAreWrittenInOrderAndReadBack) {
    const std::string file = scratch_.file("check.ini");
    femwaterCheckOptions.mesh = 0;
    femwaterCheckOptions.canals = 0;
    femwaterCheckOptions.suppressWarnings = 1;
    femwaterCheckOptions.repeatedMessages = 0;
    femwaterCheckOptions.maximumRepeated = 42;
    fwSaveCheckOptions(file.c_str());
    // With four null arguments Windows flushes its cached copy of the settings file, so that the
    // plain stream below reads what was just saved.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* keys[] = {"RUNOPTS", "MESH", "INITIAL", "TIME", "OUTPUT", "MATERIAL", "BC", "CANAL",
                          "SINK", "ITRPAR", "SUPPRESS", "DISPLAYRGROUP", "MAXDISPLAY"};
    std::size_t at = text.find("[FEMWATER CHECK set up]");
    ASSERT_NE(at, std::string::npos);
    for (const char* key : keys) {
        // Each key is searched from the place of the one before, so a key in the wrong order is
        // not found. The newline in front keeps a match from starting in the middle of a line.
        const std::size_t next = text.find(std::string("\n") + key + "=", at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next + 1;
    }
    EXPECT_NE(text.find("MAXDISPLAY=42"), std::string::npos);

    // Back to the defaults first, so the values checked below can have come from the file alone.
    femwaterCheckOptions = FemwaterCheckOptions();
    fwReadCheckOptions(file.c_str());
    EXPECT_EQ(femwaterCheckOptions.mesh, 0);
    EXPECT_EQ(femwaterCheckOptions.canals, 0);
    EXPECT_EQ(femwaterCheckOptions.runOptions, 1);
    EXPECT_EQ(femwaterCheckOptions.suppressWarnings, 1);
    EXPECT_EQ(femwaterCheckOptions.repeatedMessages, 0);
    EXPECT_EQ(femwaterCheckOptions.maximumRepeated, 42);

    // Missing keys take the defaults.
    femwaterCheckOptions.mesh = 0;
    // mesh is 0 and suppressWarnings still 1 from the first file, so a read that left missing keys
    // untouched would fail here.
    fwReadCheckOptions(scratch_.file("none.ini").c_str());
    EXPECT_EQ(femwaterCheckOptions.mesh, 1);
    EXPECT_EQ(femwaterCheckOptions.suppressWarnings, 0);
    EXPECT_EQ(femwaterCheckOptions.maximumRepeated, 5);
}

TEST_F(FemwaterCheck, OptionsDialogWorksOnACopy) {
    constexpr int kOptions = 183;
    zuvtest::runWithFrame([&] {
        // Both start with the opposite of the expected value, so a step that never ran shows up as
        // a failure.
        bool maximumOn = false, maximumOff = true;
        zuvtest::IdleScript cancel(
            {zuvtest::whenShown(kOptions,
                                [&] {
                                    // The picture is taken before any change, so it shows the
                                    // dialog with the default options.
                                    zuvtest::savePng(GetParent(zuvtest::dialogItem(kOptions, 1)),
                                                     "femwater_check_options");
                                    maximumOn = IsWindowEnabled(zuvtest::dialogItem(kOptions, 24));
                                    zuvtest::toggleCheck(kOptions, 18);
                                    // Choosing 22 of the pair 22 and 23 should switch off the
                                    // field for the maximum, item 24. That is read in the next
                                    // step of the script, after the dialog has had a chance to
                                    // react.
                                    zuvtest::chooseRadio(kOptions, 22, 23, 22);
                                }),
             [&] {
                 maximumOff = IsWindowEnabled(zuvtest::dialogItem(kOptions, 24));
                 // Item 2 is Cancel, item 1 further down is OK.
                 zuvtest::clickItem(kOptions, 2);
                 return true;
             }});
        fwCheckOptionsDialog();
        // A script that stopped halfway would leave the values above untouched, so its end is
        // checked on its own.
        EXPECT_TRUE(cancel.finished());
        EXPECT_TRUE(maximumOn);
        EXPECT_FALSE(maximumOff);
        EXPECT_EQ(femwaterCheckOptions.suppressWarnings, 0) << "Cancel drops the copy";

        zuvtest::IdleScript ok({zuvtest::whenShown(kOptions, [&] {
            // The same toggle as in the cancelled round. It leads from 0 to 1 just because Cancel
            // dropped the first one; a leaked change would end at 0. Item 24 can be typed into for
            // the same reason.
            zuvtest::toggleCheck(kOptions, 18);
            zuvtest::toggleCheck(kOptions, 9);
            zuvtest::typeInto(kOptions, 24, "12");
            zuvtest::clickItem(kOptions, 1);
        })});
        fwCheckOptionsDialog();
        EXPECT_EQ(femwaterCheckOptions.suppressWarnings, 1);
        EXPECT_EQ(femwaterCheckOptions.canals, 0);
        EXPECT_EQ(femwaterCheckOptions.maximumRepeated, 12);
    });
}

}  // namespace
