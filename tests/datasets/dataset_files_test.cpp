// Data set files end to end: what the writers save, the readers bring back
// to the same objects; the readers' refusals and repairs.
#include <cstdlib>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "../foundation/recorder.h"
#include "data/datasets/dataset_export.h"
#include "data/datasets/dataset_objects.h"
#include "data/files/dataset_files.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_data.h"
#include "ui/models/seep2d/seep2d.h"
#include "data/grid/grid.h"
#include "data/interp/kriging/kriging.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "scratch.h"
#include "data/tin/tin.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// The objects of a small project, built from bare records.
struct World {
    // SetUp gives these ids 11 and 12 and links them in that order. With two TINs, a test can tell
    // a data set filed by its id from one put on whichever TIN is active.
    Tin tins[2] = {};
    ScatterSet scatter2D = {};
    ScatterSet scatter3D = {};
    NodeList nodes2D = {}, nodes3D = {};
    ElementList elements2D = {}, elements3D = {};
    // Both node lists point at this one node with a count of 1, while their maxId is 6. The data
    // sets are sized by maxId: the SEEP2D reader case declares 6 values for the 2D mesh and is
    // taken without a message.
    MeshNode node = {};
    std::vector<GridCell*> cells2D, cells3D;
};
// meshNodes and meshElements are free functions that receive just a module code, so they reach the
// fixture's objects through this pointer. SetUp sets it before installing the hooks, and TearDown
// clears it after removing them.
World* world = nullptr;

// Module 6 gets the 2D list; whatever other code is passed gets the 3D one, and so it is in
// meshElements.
NodeList* meshNodes(int module) { return module == 6 ? &world->nodes2D : &world->nodes3D; }
ElementList* meshElements(int module) { return module == 6 ? &world->elements2D : &world->elements3D; }

// Puts the World behind the program's global lists for the length of one test. SetUp hangs the
// TINs, scatter sets, meshes and grids on the globals; TearDown empties their data set lists first
// and then resets the globals. A test that fills lists outside allLists, such as those of SEEP2D
// or the boreholes, has to clear them itself.
class DataSetFiles : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        w = std::make_unique<World>();
        world = w.get();
        for (int i = 0; i < 2; ++i) {
            w->tins[i].id = 11 + i;
            w->tins[i].vertices.count = 4;
            std::snprintf(w->tins[i].name, sizeof w->tins[i].name, "tin%d", i + 1);
        }
        // The first TIN is both the head of the chain and the active one. Tests that move
        // tnActiveTin to the second put it back before they build data on the first again.
        w->tins[0].next = &w->tins[1];
        tnFirstTin = &w->tins[0];
        tnActiveTin = &w->tins[0];
        w->scatter2D.vertices.count = 3;
        w->scatter3D.vertices.count = 5;
        sc2DScatterSets.first = &w->scatter2D;
        sc3DScatterSets.first = &w->scatter3D;
        w->scatter2D.id = 7;
        w->scatter3D.id = 9;
        sc2DScatterSets.active = &w->scatter2D;
        sc3DScatterSets.active = &w->scatter3D;
        for (NodeList* n : {&w->nodes2D, &w->nodes3D}) {
            n->maxId = 6;
            n->count = 1;
            n->first = &w->node;
        }
        // Different element counts for 2D and 3D give the two meshes different cell counts. The
        // SEEP2D case relies on the 2 here, as its file declares 2 cells for each of its sets.
        w->elements2D.maxId = 2;
        w->elements3D.maxId = 3;
        fnObjectHooks.meshNodeList = meshNodes;
        fnObjectHooks.meshElementList = meshElements;
        makeGrids(1);
    }
    void TearDown() override {
        // This has to come before the headers and set lists are reset: allLists takes the
        // addresses of lists inside gd2DGrid and gd3DGrid, and resetting those first would lose
        // the heads of their chains.
        for (DataSetList* l : allLists()) fnDeleteAllFunctions(l);
        fnObjectHooks = FnObjectHooks{};
        tnFirstTin = tnActiveTin = nullptr;
        sc2DScatterSets = ScatterSetList{};
        sc3DScatterSets = ScatterSetList{};
        // Mapping the 2D grid's elevation data set gives it node elevations.
        std::free(gd2DGrid.nodeElevations);
        gd2DGrid = GridHeader{};
        gd3DGrid = GridHeader{};
        world = nullptr;
        ScratchTest::TearDown();
    }
    // A 10 x 10 2D grid and a 2 x 2 x 2 3D grid of the type.
    void makeGrids(int type) {
        // The elevations were allocated for the header about to be overwritten, so they are freed
        // while the pointer is still there. Data sets are not freed here: a caller must have
        // emptied the grids' lists, as the assignment below drops their heads.
        std::free(gd2DGrid.nodeElevations);
        gd2DGrid = GridHeader{};
        // Type 1 puts the values at the cells and type 0 at the nodes. The 10 x 10 grid thus takes
        // 100 values for type 1 and 11 x 11 = 121 for type 0; the 2 x 2 x 2 grid takes 8 or 27.
        gd2DGrid.type = type;
        gd2DGrid.codeI = 1;
        gd2DGrid.codeJ = 2;
        gd2DGrid.countX = gd2DGrid.countY = 10;
        // The vector owns the array and the header merely points into it, so data() is taken after
        // assign, which may reallocate. The cells themselves are null pointers.
        w->cells2D.assign(100, nullptr);
        gd2DGrid.cells = w->cells2D.data();
        gd3DGrid = GridHeader{};
        gd3DGrid.type = type;
        gd3DGrid.codeI = 1;
        gd3DGrid.codeJ = 2;
        gd3DGrid.codeK = 3;
        gd3DGrid.countX = gd3DGrid.countY = gd3DGrid.countZ = 2;
        w->cells3D.assign(8, nullptr);
        gd3DGrid.cells = w->cells3D.data();
    }
    // Gathers the scalar and vector list of each TIN, scatter set, mesh and grid here. An object
    // added to World needs its lists added too, or its data sets outlive clearAll and turn up in
    // the next case.
    std::vector<DataSetList*> allLists() {
        std::vector<DataSetList*> lists;
        for (Tin& t : w->tins) lists.insert(lists.end(), {&t.vertices.scalarDataSets, &t.vertices.vectorDataSets});
        for (ScatterSet* s : {&w->scatter2D, &w->scatter3D})
            lists.insert(lists.end(), {&s->vertices.scalarDataSets, &s->vertices.vectorDataSets});
        for (NodeList* n : {&w->nodes2D, &w->nodes3D}) lists.insert(lists.end(), {&n->scalarDataSets, &n->vectorDataSets});
        for (GridHeader* g : {&gd2DGrid, &gd3DGrid}) lists.insert(lists.end(), {&g->scalarDataSets, &g->vectorDataSets});
        return lists;
    }
    void clearAll() {
        for (DataSetList* l : allLists()) fnDeleteAllFunctions(l);
    }
public:
    // Public because the checks in ReaderCase receive a DataSetFiles pointer. A test body belongs
    // to a derived class and could not reach a protected member through a pointer to the base.
    std::unique_ptr<World> w;
};

// Gives n values from start upward, for example ramp(4, 11) is 11, 12, 13, 14. Neighbouring values
// differ, so a shifted or repeated value shows up in a comparison.
std::vector<float> ramp(int n, float start, float step = 1.0f) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(start + step * static_cast<float>(i));
    return v;
}

KrigingData* someVariograms() {
    KrigingData* k = ikNewKrigingDataType();
    SampleVariogram* v = ikNewSamplevariogram(k);
    std::snprintf(v->name, sizeof v->name, "east");
    v->count = 2;
    // The tiny numbers here and below test how the text format keeps small values: printed with
    // six fixed decimals, 1e-7 and 2.5e-8 would both come back as 0.
    v->values = new double[2]{0.5, 1.25};
    v->distances = new double[2]{1e-7, 20.0};
    v->azimuth = 45.0;
    v->lagSeparation = 3.5e-6;
    NestedStructure* s = ikNewNestedStructure(k);
    s->nugget = 2.5e-8;
    s->range = 120.0;
    s->modelType = 2;
    return k;
}

// What a reader must bring back of one object's lists.
struct Snapshot {
    // Names are kept apart by list, but times, values, flags and vecTypes run on in one sequence,
    // the scalar sets first and then the vector sets. Comparisons that pick an entry by position
    // depend on that order.
    std::vector<std::string> scalarNames, vectorNames;
    std::vector<std::vector<double>> times;
    std::vector<std::vector<float>> values;
    std::vector<std::vector<std::uint8_t>> flags;
    std::string activeScalar, activeVector, mapped;
    // Stays -1 when no scalar set is active and becomes -2 when one is active but has no active
    // step, so neither case can pass for the times used in these tests.
    double activeStepTime = -1;
    std::vector<int> vecTypes;
    double minimum = 0, maximum = 0;
};

Snapshot snap(const FnDataSetObject& o) {
    Snapshot s;
    // Pass 0 takes the scalars and pass 1 the vectors. The same number tells stepValues which kind
    // it is reading. What is gathered is copied, so a snapshot outlives the deletion of the data
    // sets it was taken from.
    for (int vector = 0; vector < 2; ++vector) {
        DataSetList* list = vector ? o.vectors : o.scalars;
        for (DataSet* d = list->first; d; d = d->next) {
            (vector ? s.vectorNames : s.scalarNames).push_back(d->name);
            s.vecTypes.push_back(d->vecType);
            s.times.push_back(stepTimes(d));
            for (DataSetTimeStep* t = d->timeSteps; t; t = t->next) {
                std::vector<std::uint8_t> f;
                s.values.push_back(stepValues(d, t, o.valueCount, o.cellCount, &f, vector));
                s.flags.push_back(f);
            }
        }
    }
    if (o.scalars->active) {
        s.activeScalar = o.scalars->active->name;
        s.activeStepTime = o.scalars->active->activeTimeStep ? o.scalars->active->activeTimeStep->time : -2;
        s.minimum = o.scalars->active->min;
        s.maximum = o.scalars->active->max;
    }
    if (o.vectors->active) s.activeVector = o.vectors->active->name;
    if (o.scalars->mapped) s.mapped = o.scalars->mapped->name;
    return s;
}

// Every object kind saved in each format and scope, cleared, read back.
TEST_F(DataSetFiles, EveryObjectKindRoundTrips) {
    // The grids appear twice because gridType changes the number of values: the 2D grid is saved
    // with 100 values at its cells and then with 121 at its nodes.
    const struct {
        const char* what;
        int kind, gridType;
    } kinds[] = {{"TIN", dokTin, 1},          {"2D mesh", dok2DMesh, 1},       {"3D mesh", dok3DMesh, 1},
                 {"2D grid cells", dok2DGrid, 1}, {"2D grid nodes", dok2DGrid, 0}, {"3D grid cells", dok3DGrid, 1},
                 {"3D grid nodes", dok3DGrid, 0}, {"2D scatter", dok2DScatter, 1}, {"3D scatter", dok3DScatter, 1}};
    const struct {
        const char* what;
        bool binary;
    } formats[] = {{"DATASET", false}, {"version 3000", true}};
    for (const auto& k : kinds) {
        for (const auto& f : formats) {
            SCOPED_TRACE(std::string(k.what) + " in " + f.what);
            // Rebuilt before the object is looked up, since the value count taken from it below
            // depends on the grid's type. The lists are empty at this point, from SetUp or from
            // the clearAll that ends each round.
            makeGrids(k.gridType);
            FnDataSetObject o = fnDataSetObjectOfKind(k.kind);
            ASSERT_TRUE(o.exists());
            const int n = o.valueCount, c = o.cellCount;
            // One cell is switched off so that the flags are not uniform. Just the first step of
            // alpha carries flags, and the later comparison shows whether the steps without them
            // come back the same way.
            std::vector<std::uint8_t> cellFlags(static_cast<std::size_t>(c), 1);
            cellFlags[0] = 0;
            // The later step is given first. The times are compared as a sequence, so a change of
            // step order between saving and reading would fail the test.
            DataSet* a = makeDataSet(o.scalars, "alpha", {{2.5, ramp(n, 1), cellFlags}, {0.0, ramp(n, -3, 0.5f), {}}});
            // The last argument makes step 1, at time 4.0, the active one, and the name carries a
            // suffix that the writers must drop. The variograms go on the step at 1.0 instead, so
            // the active step and the step with variograms cannot be confused.
            DataSet* b = makeDataSet(o.scalars, "beta (active)", {{1.0, ramp(n, 100), {}}, {4.0, ramp(n, 200), {}}}, 1);
            b->timeSteps->variograms = someVariograms();
            DataSet* v = makeDataSet(o.vectors, "vel", {{3.0, ramp(3 * n, 0.25f), {}}}, 0, k.kind, true);
            v->vecType = 1;
            // Stands in for the magnitude of vel, with values from 9 upward that do not match the
            // vectors. The read-back set therefore differs from this one, and its values are left
            // out of the comparison.
            DataSet* m = makeDataSet(o.scalars, "vel_Mag", {{3.0, ramp(n, 9), {}}});
            m->vecType = 1;
            ASSERT_TRUE(a && b && v && m);
            o.scalars->active = b;
            // A cell-centred 2D grid has no node elevations to map onto.
            const bool maps = k.kind == dokTin || k.kind == dok2DMesh || (k.kind == dok2DGrid && k.gridType == 0);
            o.scalars->mapped = a;
            o.vectors->active = v;
            if (k.kind == dokTin) tnActiveTin->vertices.scalarDataSets.mapped = a;
            // Taken before clearAll, as the data sets are deleted there. The scalar names are the
            // one part not compared with it: beta is saved here with its suffix and comes back
            // without.
            const Snapshot before = snap(o);

            const std::string file = path(f.binary ? "saved.bin" : "saved.dat");
            if (f.binary) {
                fnWriteObjectFunctionsToBinaryFile(file.c_str(), k.kind, dskBoth);
            } else {
                fnWriteObjectFunctionsToAsciiFile(file.c_str(), k.kind, dskBoth);
            }
            clearAll();
            // Created after the save, so what it holds comes from the reading alone.
            MessageRecorder recorder;
            // TIN data sets find their TIN by id, whichever TIN is active.
            if (k.kind == dokTin) tnActiveTin = &w->tins[1];
            daReadDataSetFile(file.c_str());
            // Silence is required for each kind but the cell-centred 2D grid. There alpha was
            // marked as mapped although it has nowhere to go, and what is said about that is left
            // unchecked.
            if (maps || k.kind != dok2DGrid) {
                EXPECT_TRUE(recorder.silent()) << (recorder.silent() ? "" : recorder.texts().front());
            }
            // The object was looked up for the active TIN, which is now the second. The data
            // belongs to the first, so it is looked up again by TIN, and the reading must not have
            // changed which one is active.
            if (k.kind == dokTin) {
                EXPECT_EQ(tnActiveTin, &w->tins[1]);
                o = fnDataSetObjectOfTin(&w->tins[0]);
            }
            Snapshot after = snap(o);
            EXPECT_EQ(after.scalarNames, (std::vector<std::string>{"alpha", "beta", "vel_Mag"}));
            EXPECT_EQ(after.vectorNames, before.vectorNames);
            EXPECT_EQ(after.times, before.times);
            // The magnitude set is made again from the vectors, not copied.
            ASSERT_EQ(after.values.size(), before.values.size());
            // The list holds six steps: two of alpha, two of beta, one of vel_Mag and one of vel.
            // Stopping two short compares indexes 0 to 3, and the line below adds the last, so
            // index 4, the magnitude, is skipped.
            for (std::size_t i = 0; i + 2 < before.values.size(); ++i) EXPECT_EQ(after.values[i], before.values[i]);
            EXPECT_EQ(after.values.back(), before.values.back());
            EXPECT_EQ(after.flags, before.flags);
            EXPECT_EQ(after.activeScalar, "beta");
            EXPECT_DOUBLE_EQ(after.activeStepTime, 4.0);  // the active step, not the first
            EXPECT_EQ(after.activeVector, "vel");
            EXPECT_EQ(after.vecTypes, before.vecTypes);
            EXPECT_DOUBLE_EQ(after.minimum, 100.0);
            // The range covers both steps of beta: 100 from the first and the top of the second.
            // For a TIN with 4 values that is 200 + 4 - 1 = 203.
            EXPECT_DOUBLE_EQ(after.maximum, 200.0 + n - 1);
            if (maps) {
                EXPECT_EQ(after.mapped, "alpha");
            }
            // The variograms came back with the step that had them.
            DataSet* beta = o.scalars->first->next;
            // The first step of beta, at time 1.0, is the one that was given the variograms. It is
            // not the active step.
            const KrigingData* kd = beta->timeSteps->variograms;
            ASSERT_NE(kd, nullptr);
            ASSERT_NE(kd->samplevariograms, nullptr);
            EXPECT_STREQ(kd->samplevariograms->name, "east");
            ASSERT_EQ(kd->samplevariograms->count, 2);
            EXPECT_DOUBLE_EQ(kd->samplevariograms->distances[0], 1e-7);
            EXPECT_DOUBLE_EQ(kd->samplevariograms->lagSeparation, 3.5e-6);
            ASSERT_NE(kd->nestedStructures, nullptr);
            EXPECT_DOUBLE_EQ(kd->nestedStructures->nugget, 2.5e-8);
            EXPECT_EQ(kd->nestedStructures->modelType, 2);
            clearAll();
            // The next round saves the active TIN, and its later checks look at the first one.
            tnActiveTin = &w->tins[0];
        }
    }
}
}  // namespace

namespace {

// Bytes of a binary data set file, in either byte order.
struct Bytes {
    // False writes the lowest byte first and true the highest. The version word 3000, which is
    // 0x0BB8, comes out as B8 0B 00 00 or 00 00 0B B8. Set it before the first append; bytes
    // already in out are not turned round.
    bool swap = false;
    std::string out;
    Bytes& i32(std::int32_t v) {
        unsigned char b[4];
        const std::uint32_t u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(u >> (8 * (swap ? 3 - i : i)));
        out.append(reinterpret_cast<char*>(b), 4);
        return *this;
    }
    Bytes& f32(float v) {
        // The bits are copied rather than converted, so that a float goes through i32 and follows
        // the same byte order as the integers.
        std::int32_t bits;
        std::memcpy(&bits, &v, 4);
        return i32(bits);
    }
    Bytes& u8(int v) {
        out.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& name(const char* n) {
        // The field is 40 bytes whatever the name's length: shorter names are padded with zeros,
        // and longer ones are cut to 39 characters and a terminator. The byte positions in the
        // tests for cut files count on this width.
        char b[40] = {};
        std::snprintf(b, sizeof b, "%s", n);
        out.append(b, 40);
        return *this;
    }
    // Seven integers, 28 bytes in all, with the object kind after card 100. A data set must
    // follow, since this opens none.
    Bytes& header3000(int kind) { return i32(3000).i32(100).i32(kind).i32(110).i32(4).i32(120).i32(1); }
    // One scalar data set with an id, steps of the given times.
    Bytes& scalarSet(int id, int n, const char* setName, const std::vector<float>& times, int vecType = -1) {
        // A vecType of zero or more makes this a vector set, opened by card 140 instead of 130 and
        // carrying three values for each node.
        if (vecType >= 0) i32(140).i32(150).i32(vecType);
        else i32(130);
        // An id of 0 leaves card 160 out, which is how the case of the TIN data set without an id
        // is built.
        if (id) i32(160).i32(id);
        i32(170).i32(n).i32(180).i32(n).i32(190).name(setName);
        for (float t : times) {
            // Each value is ten times the step's time plus its index, so a value shows where it
            // belongs: at time 2 the three values are 20, 21 and 22. With n = 3 a scalar step
            // takes 4 + 1 + 4 + 12 = 21 bytes.
            i32(200).u8(0).f32(t);
            for (int i = 0; i < n * (vecType >= 0 ? 3 : 1); ++i) f32(t * 10 + static_cast<float>(i));
        }
        return i32(210);
    }
};

struct ReaderCase {
    // One file and what reading it must lead to. The check runs after the message has been tested
    // and before the lists are cleared, so it sees the objects as the reader left them; it may be
    // empty when the message is the whole point.
    const char* what;
    const char* fileName;
    std::string content;
    int module;
    const char* message;  // a message that must be shown, or null for none
    std::function<void(DataSetFiles*)> check;
};

}  // namespace

// Each case is written to disk, read with its own module current, tested for its message and then
// for what is in the lists. The lists are emptied between cases, so the cases don't depend on one
// another.
TEST_F(DataSetFiles, ReadersFollowTheirRules) {
    auto scalarsOf = [](DataSetList* l) {
        std::vector<std::string> names;
        for (DataSet* d = l->first; d; d = d->next) names.push_back(d->name);
        return names;
    };
    std::string grid121 = "SCALAR\nND 121\nTS 0.0\n";
    for (int i = 0; i < 121; ++i) grid121 += "1.0\n";
    std::string tin4 = "DATASET\nOBJTYPE \"tin\"\n";
    // A set takes 16 lines: BEGSCL, OBJID, ND, NC, NAME, two steps of five lines each and ENDDS.
    // With the two lines of tin4 in front, that gives the line numbers in the expected messages.
    // Text in extra comes before OBJID and shifts the lines after it.
    auto tinSet = [](int id, const char* name, const char* extra = "") {
        return std::string("BEGSCL\n") + extra + "OBJID " + std::to_string(id) + "\nND 4\nNC 4\nNAME \"" + name +
               "\"\nTS 0 0.0\n1\n2\n3\n4\nTS 0 1.0\n5\n6\n7\n8\nENDDS\n";
    };
    auto meshStep = [](Bytes& b) {
        b.i32(200).u8(0).f32(0);
        for (int i = 0; i < 6; ++i) b.f32(static_cast<float>(i));
        // A lambda with a deduced return type would hand back a copy of b, and the cards chained
        // after the call would go into that copy. The reference wrapper keeps them going into
        // seep.
        return std::ref(b);
    };
    Bytes seep;
    // The first set opens with card 145 instead of 130, and a card 999 stands between its values
    // and its closing 210. The reader has to get past both to find the ordinary set that follows.
    seep.header3000(dok2DMesh).i32(145).i32(170).i32(6).i32(180).i32(2).i32(190).name("flow");
    meshStep(seep).get().i32(999).i32(210).i32(130).i32(170).i32(6).i32(180).i32(2).i32(190).name("after");
    meshStep(seep).get().i32(210);
    const std::vector<ReaderCase> cases = {
        {"a SEEP2D block goes to the SEEP2D list, the rest to the mesh", "m.bin", seep.out, 6, nullptr,
         [&](DataSetFiles* t) {
             EXPECT_EQ(scalarsOf(&t->w->nodes2D.scalarDataSets), std::vector<std::string>{"after"});
             EXPECT_EQ(scalarsOf(&seep2dModel.flowDataSets), std::vector<std::string>{"flow"});
             // This list belongs to the SEEP2D model and is not among allLists, so clearAll would
             // leave it filled for later cases.
             fnDeleteAllFunctions(&seep2dModel.flowDataSets);
         }},
        {"SCALAR ND differs", "s.dat", "SCALAR\nND 5\nTS 0\n1\n", 7, "Scalar function file is not compatible with current object.",
         [&](DataSetFiles*) { EXPECT_EQ(gd2DGrid.scalarDataSets.first, nullptr); }},
        {"VECTOR ND differs", "v.dat", "VECTOR\nND 5\nTS 0\n1 1 1\n", 7, "Vector function file is not compatible with current object.",
         [&](DataSetFiles*) { EXPECT_EQ(gd2DGrid.vectorDataSets.first, nullptr); }},
        {"TS without time", "s.dat", "SCALAR\nND 3\nTS\n1\n2\n3\n", 8, "Warning: No time defined for time step on line 3",
         [&](DataSetFiles* t) {
             DataSet* d = t->w->scatter2D.vertices.scalarDataSets.first;
             ASSERT_NE(d, nullptr);
             // The step is kept with a warning, and its time counts as 0.
             EXPECT_EQ(stepTimes(d), std::vector<double>{0.0});
         }},
        {"borehole refused", "b.dat", "DATASET\nOBJTYPE \"borehole\"\nBEGSCL\nND 3\n", 7,
         "Unknown object type (borehole) given in b.dat.", nullptr},
        {"NAME once serves later sets", "t.dat", tin4 + tinSet(11, "first") + "BEGSCL\nOBJID 12\nND 4\nTS 0 0.0\n1\n2\n3\n4\nENDDS\n", 3, nullptr,
         [&](DataSetFiles* t) {
             // The second set, for TIN 12, has no NAME card of its own and takes the name given
             // for TIN 11. It also gives no NC, which raises no message.
             EXPECT_EQ(scalarsOf(&t->w->tins[1].vertices.scalarDataSets), std::vector<std::string>{"first"});
         }},
        {"syntax error in the third set keeps two", "t.dat",
         tin4 + tinSet(11, "one") + tinSet(11, "two") + "BEGSCL\nOBJID 11\nND 4\nNAME \"three\"\nTS 0 0.0\n1\nx\n", 3,
         "Error reading dataset file on line 41 (syntax error)",
         [&](DataSetFiles* t) {
             EXPECT_EQ(scalarsOf(&t->w->tins[0].vertices.scalarDataSets), (std::vector<std::string>{"one", "two"}));
         }},
        {"an unknown OBJID is passed over", "t.dat", tin4 + tinSet(99, "lost") + tinSet(12, "kept"), 3,
         "ID of dataset does not correspond with current tins.",
         [&](DataSetFiles* t) {
             // The set for id 99 is reported, yet the reader goes on to the one for id 12. Compare
             // the case without an OBJID below, where reading stops.
             EXPECT_EQ(scalarsOf(&t->w->tins[1].vertices.scalarDataSets), std::vector<std::string>{"kept"});
             EXPECT_EQ(t->w->tins[0].vertices.scalarDataSets.first, nullptr);
         }},
        {"ACTTS within half of 0.0001", "t.dat", tin4 + tinSet(11, "a", "ACTTS 1.00005\n"), 3, nullptr,
         [&](DataSetFiles* t) {
             // The wanted time 1.00005 is 0.00005 from the step at 1.0, inside the tolerance of
             // 0.0001, so that step becomes active.
             EXPECT_DOUBLE_EQ(t->w->tins[0].vertices.scalarDataSets.active->activeTimeStep->time, 1.0);
         }},
        {"ACTTS ten times 0.0001 away", "t.dat", tin4 + tinSet(11, "a", "ACTTS 1.001\n"), 3, nullptr,
         [&](DataSetFiles* t) {
             // Here 1.001 is 0.001 away from the nearest step. No step matches, and the first one,
             // at time 0, is active.
             EXPECT_DOUBLE_EQ(t->w->tins[0].vertices.scalarDataSets.active->activeTimeStep->time, 0.0);
         }},
        {"clamping", "c.dat", "SCALAR\nND 3\nTS 0\n5e38\n-5e38\n1e-38\n", 8, nullptr,
         [&](DataSetFiles* t) {
             DataSet* d = t->w->scatter2D.vertices.scalarDataSets.first;
             ASSERT_NE(d, nullptr);
             // 5e38 is beyond the largest float, about 3.4e38, and comes back as 1e37 with its
             // sign kept. 1e-38 is below the smallest normal float, about 1.2e-38, and comes back
             // as 0.
             EXPECT_EQ(stepValues(d, d->timeSteps, 3, 3), (std::vector<float>{1e37f, -1e37f, 0.0f}));
         }},
        {"two periods in the name", "heads.run1.dat", "VECTOR\nND 3\nTS 0\n1 0 0\n0 2 0\n0 0 3\n", 8, nullptr,
         [&](DataSetFiles* t) {
             // The file gives no name, so it is made from the file name up to the first period,
             // not the last: heads.run1.dat gives heads.
             EXPECT_EQ(scalarsOf(&t->w->scatter2D.vertices.scalarDataSets), std::vector<std::string>{"heads_Mag"});
             EXPECT_EQ(scalarsOf(&t->w->scatter2D.vertices.vectorDataSets), std::vector<std::string>{"heads"});
             DataSet* m = t->w->scatter2D.vertices.scalarDataSets.first;
             // The lengths of (1, 0, 0), (0, 2, 0) and (0, 0, 3). The vectors lie along different
             // axes, so a component left out of the sum would show as a 0.
             EXPECT_EQ(stepValues(m, m->timeSteps, 3, 3), (std::vector<float>{1, 2, 3}));
         }},
        {"a file ending without ENDDS keeps its whole steps", "t.dat",
         tin4 + "BEGSCL\nOBJID 11\nND 4\nNAME \"open\"\nTS 0 2.0\n1\n2\n3\n4\n", 3, nullptr,
         [&](DataSetFiles* t) {
             DataSet* d = t->w->tins[0].vertices.scalarDataSets.first;
             ASSERT_NE(d, nullptr);
             // The end of the file closes the set, and with no ACTTS given its first step is made
             // active. The version 3000 files cut in the next test lose their whole set instead.
             EXPECT_EQ(d->activeTimeStep, d->timeSteps);
         }},
        {"100 values for a 121-node grid", "s.bin", Bytes{}.i32(1000).i32(100).i32(0).i32(4).i32(1).f32(0).out, 7,
         "Number of nodes in scalar binary file s.bin (100) does not match the number of nodes required for 2D grid (121)",
         [&](DataSetFiles*) { EXPECT_EQ(gd2DGrid.scalarDataSets.first, nullptr); }},
        {"a TIN data set with an unknown id is skipped", "t.bin",
         Bytes{}.header3000(dokTin).scalarSet(5, 4, "lost", {0}).scalarSet(12, 4, "kept", {0, 1}).out, 3,
         "The ID (5) of a dataset in file does not correspond with current tins.  Other tin datasets existing in "
         "file will continue to be imported.",
         [&](DataSetFiles* t) {
             // As in the text format, an id that matches no TIN costs just its own set: id 5 is
             // passed over, and id 12 is still read with both its steps.
             EXPECT_EQ(scalarsOf(&t->w->tins[1].vertices.scalarDataSets), std::vector<std::string>{"kept"});
             EXPECT_EQ(t->w->tins[0].vertices.scalarDataSets.first, nullptr);
         }},
        {"a TIN data set without its OBJID is refused", "t.dat",
         tin4 + tinSet(11, "kept") + "BEGSCL\nND 4\nNAME \"nowhere\"\nTS 0 0.0\n1\n2\n3\n4\nENDDS\n" + tinSet(12, "after"), 3,
         "t.dat, line 20: the data set gives no OBJID, so it belongs to no TIN. It was not read, nor what follows it.",
         [&](DataSetFiles* t) {
             EXPECT_EQ(scalarsOf(&t->w->tins[0].vertices.scalarDataSets), std::vector<std::string>{"kept"});
             EXPECT_EQ(t->w->tins[1].vertices.scalarDataSets.first, nullptr);
         }},
        {"a binary TIN data set without its object id is refused", "t.bin",
         Bytes{}.header3000(dokTin).scalarSet(11, 4, "kept", {0}).scalarSet(0, 4, "nowhere", {0}).out, 3,
         "The data set \"nowhere\" in t.bin gives no object id, so it belongs to no TIN. It was not read, nor what "
         "follows it.",
         [&](DataSetFiles* t) {
             EXPECT_EQ(scalarsOf(&t->w->tins[0].vertices.scalarDataSets), std::vector<std::string>{"kept"});
         }},
        {"card 170 of 2^31 - 1", "t.bin", Bytes{}.header3000(dok2DScatter).i32(130).i32(160).i32(7).i32(170).i32(0x7fffffff).out, 8,
         "Number of nodes in dataset binary file ", nullptr},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeGrids(0);  // 10 x 10 cells, 121 nodes
        // SCALAR, VECTOR and version 1000 files do not say which object they are for, so the
        // module decides: in these cases 7 sends them to the 2D grid and 8 to the active 2D
        // scatter set.
        ModuleCode = c.module;
        const std::string file = path(c.fileName);
        {
            // The unnamed stream closes at the end of the statement, so the content is on disk
            // before the reader opens it. Binary mode keeps line ends and bytes as given.
            std::ofstream(file, std::ios::binary) << c.content;
        }
        MessageRecorder recorder;
        daReadDataSetFile(file.c_str());
        if (c.message) {
            bool found = false;
            // A match counts when a text begins with the expected message, and other messages may
            // stand beside it. This lets the case with a count of 2^31 - 1 give just the opening
            // words, ahead of the file name.
            for (const std::string& t : recorder.texts()) found = found || t.rfind(c.message, 0) == 0;
            EXPECT_TRUE(found) << (recorder.silent() ? "nothing said" : recorder.texts().front());
        } else {
            // The part after << is evaluated only if the check fails, so front() is not called on
            // an empty list.
            EXPECT_TRUE(recorder.silent()) << recorder.texts().front();
        }
        if (c.check) c.check(this);
        clearAll();
        tnActiveTin = &w->tins[0];
    }
}

// A file cut short inside a data set keeps nothing of that data set, says
// where it stopped, and leaves the data sets already there as they were:
// an "elevation" data set it would have replaced stays, still mapped.
TEST_F(DataSetFiles, CutFilesKeepNothingOfTheDataSetInHand) {
    const auto base = [] { return Bytes{}.header3000(dok2DScatter).scalarSet(7, 3, "kept", {0}); };
    const auto header = [](Bytes b, const char* name) {
        // b is a copy, so base() can be extended differently in each case. The block is 72 bytes
        // long: 32 for the cards and their numbers up to card 190 and its own number, and 40 for
        // the name.
        return b.i32(130).i32(160).i32(7).i32(170).i32(3).i32(180).i32(3).i32(190).name(name);
    };
    // With 28 bytes of header and 97 for the set kept, begun is 125. Adding the 72 bytes of the
    // next header puts firstStep at 197, so a message about its first step names byte 201.
    const std::size_t begun = base().out.size();
    const std::size_t firstStep = header(base(), "elevation").out.size();
    // A step's message names the byte after its card 200, where its reading began.
    const std::string at = ", byte " + std::to_string(firstStep + 4);
    struct Case {
        const char* what;
        const char* fileName;
        std::string content;
        // The complete list of messages in the order shown. It is compared as a whole, so an extra
        // message fails the case.
        std::vector<std::string> said;
        std::vector<std::string> names;  // of the scatter set's scalar list afterwards
    };
    // Several binary cases hold a whole first step, which is dropped along with the cut one. In
    // the version 1000 case the header is 20 bytes and a step 16, so step 2 begins at byte 36. The
    // ND of 4294967297 is 2^32 + 1, which would become 1 if it were cut to 32 bits, and so must be
    // refused before it is narrowed.
    const std::vector<Case> cases = {
        {"version 3000 cut after a data set's header", "t.bin", header(base(), "elevation").out,
         {"t.bin, byte " + std::to_string(firstStep) + ": the file ends after the header of data set \"elevation\" "
          "(begun at byte " + std::to_string(begun) + "), before its first time step."},
         {"elevation", "kept"}},
        {"version 3000 cut after card 200", "t.bin", header(base(), "elevation").i32(200).out,
         {"t.bin" + at + ": time step 1 of data set \"elevation\" is cut short by the end of the file; the data set "
          "is not kept."},
         {"elevation", "kept"}},
        {"version 3000 cut inside the values of its second step", "t.bin",
         header(base(), "elevation").i32(200).u8(0).f32(0).f32(1).f32(2).f32(3).i32(200).u8(0).f32(1).f32(5).out,
         {"Error reading scalar binary file, (floatarray)",
          "t.bin, byte " + std::to_string(firstStep + 21 + 4) + ": time step 2 of data set \"elevation\" could not be "
          "read; the data set is not kept."},
         {"elevation", "kept"}},
        {"version 3000 cut inside a card after a whole step", "t.bin",
         header(base(), "elevation").i32(200).u8(0).f32(0).f32(1).f32(2).f32(3).i32(220).out,
         {"Error reading from binary file (current ts time)"},
         {"elevation", "kept"}},
        {"version 1000 cut inside its second step", "t.bin",
         Bytes{}.i32(1000).i32(3).i32(0).i32(4).i32(1).f32(0).f32(1).f32(2).f32(3).f32(1).f32(5).out,
         {"Error reading scalar binary file, (floatarray)",
          "t.bin, byte 36: time step 2 of data set \"t\" could not be read; the data set is not kept."},
         {"elevation"}},
        {"DATASET value cut inside its exponent", "d.dat",
         "DATASET\nOBJTYPE \"scat2d\"\nBEGSCL\nOBJID 7\nND 3\nNC 3\nNAME \"elevation\"\nTS 0 0.0\n1\n1.5e\n3\nENDDS\n",
         {"d.dat, line 10: value 2 is \"1.5e\", not a complete number."}, {"elevation"}},
        {"DATASET time cut inside its exponent", "d.dat",
         "DATASET\nOBJTYPE \"scat2d\"\nBEGSCL\nOBJID 7\nND 3\nNAME \"elevation\"\nTS 0 1.5e+\n1\n2\n3\nENDDS\n",
         {"d.dat, line 7: the time of TS is \"1.5e+\", not a complete number."}, {"elevation"}},
        {"SCALAR count beyond an int", "s.dat", "SCALAR\nND 4294967297\nTS 0\n1\n2\n3\n",
         {"s.dat, line 2: the count of ND is 4294967297, outside 0 to 2147483647."}, {"elevation"}},
        {"SCALAR value cut inside its exponent", "s.dat", "SCALAR\nND 3\nTS 0\n1\n2\n3e-\n",
         {"s.dat, line 6: value 3 is \"3e-\", not a complete number."}, {"elevation"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleCode = 8;
        DataSetList* scalars = &w->scatter2D.vertices.scalarDataSets;
        // Has the same name as the set in most of the files but the values 4, 5, 6, so it can be
        // seen whether anything was replaced. It is also active and mapped, which makes it costly
        // to lose.
        DataSet* elevation = makeDataSet(scalars, "elevation", {{0.0, {4, 5, 6}, {}}});
        ASSERT_NE(elevation, nullptr);
        scalars->active = scalars->mapped = elevation;
        const std::string file = path(c.fileName);
        {
            std::ofstream(file, std::ios::binary) << c.content;
        }
        MessageRecorder recorder;
        daReadDataSetFile(file.c_str());
        EXPECT_EQ(recorder.texts(), c.said);
        std::vector<std::string> names;
        for (DataSet* d = scalars->first; d; d = d->next) names.push_back(d->name);
        EXPECT_EQ(names, c.names);
        // The pointer is compared, not the name: a new set called elevation in the same place
        // would satisfy the list of names above.
        EXPECT_EQ(scalars->first, elevation);
        EXPECT_EQ(scalars->mapped, elevation);
        EXPECT_EQ(stepValues(elevation, elevation->timeSteps, 3, 3), (std::vector<float>{4, 5, 6}));
        clearAll();
    }
}

// A version-3000 file in the other byte order reads to the same data sets.
TEST_F(DataSetFiles, SwappedFileEqualsItsNativeTwin) {
    std::vector<Snapshot> results;
    // The native file is read first and serves as the measure for the swapped one. Single bytes
    // and the name field are the same in both; the integers and floats are reversed.
    for (bool swap : {false, true}) {
        Bytes b;
        b.swap = swap;
        // The scalar set has steps holding 0, 1, 2 and 20, 21, 22. The vector set has one step
        // with nine values from 10 to 18, from which the reader makes v_Mag.
        b.header3000(dok2DScatter).scalarSet(7, 3, "s", {0, 2}).scalarSet(7, 3, "v", {1}, 1);
        const std::string file = path(swap ? "swapped.bin" : "native.bin");
        std::ofstream(file, std::ios::binary) << b.out;
        MessageRecorder recorder;
        daReadDataSetFile(file.c_str());
        EXPECT_TRUE(recorder.silent());
        results.push_back(snap(fnDataSetObjectOfScatterSet(&w->scatter2D, dok2DScatter)));
        clearAll();
    }
    // This fixed list guards against both readings failing alike: two empty snapshots would
    // otherwise compare as equal.
    EXPECT_EQ(results[0].scalarNames, (std::vector<std::string>{"s", "v_Mag"}));
    EXPECT_EQ(results[1].scalarNames, results[0].scalarNames);
    EXPECT_EQ(results[1].vectorNames, results[0].vectorNames);
    EXPECT_EQ(results[1].values, results[0].values);
    EXPECT_EQ(results[1].times, results[0].times);
    EXPECT_EQ(results[1].vecTypes, results[0].vecTypes);
}

// Writing over the file that data sets read in place moves it aside first.
TEST_F(DataSetFiles, OverwritingAFileReadInPlaceMovesItAside) {
    Bytes b;
    b.header3000(dok2DScatter).scalarSet(7, 3, "s", {0, 2});
    const std::string file = path("inplace.bin");
    std::ofstream(file, std::ios::binary) << b.out;
    daReadDataSetFile(file.c_str());
    DataSetList* list = &w->scatter2D.vertices.scalarDataSets;
    DataSet* d = list->first;
    ASSERT_NE(d, nullptr);
    // The set reads its values from the file it was loaded from, and deleting the set must leave
    // that file alone.
    EXPECT_EQ(d->deleteFile, 0);
    // The second step, 20, 21, 22, is read while the original is still in place, to be compared
    // after the move.
    const std::vector<float> before = stepValues(d, d->timeSteps->next, 3, 3);
    // Saved again over the same file under another spelling of its path.
    const std::string other = dir_ + "/./inplace.bin";
    fnWriteObjectFunctionsToAsciiFile(other.c_str(), dok2DScatter, dskScalar);
    // The set now points at the moved file, and that file goes when the set does. The values are
    // still those of the binary file, although text now stands under the old name.
    EXPECT_NE(d->fileName, file);
    EXPECT_EQ(d->deleteFile, 1);
    EXPECT_EQ(stepValues(d, d->timeSteps->next, 3, 3), before);
    // Copied, because the data set that holds the name is deleted below while the name is still
    // needed.
    const std::string moved = d->fileName;
    EXPECT_TRUE(std::filesystem::exists(moved));
    fnDeleteFunction(list, &d);
    EXPECT_FALSE(std::filesystem::exists(moved));
}

namespace {
// Reads the bytes unchanged, so it serves binary files as well. A file that cannot be opened gives
// an empty string.
std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count separately.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

// In the borehole module a SCALAR file of as many values as there are
// samples becomes one more sample data set; a VECTOR file is refused, for
// the boreholes keep no vector data sets.
TEST_F(DataSetFiles, BoreholeSamplesTakeScalarFilesOnly) {
    for (int h = 0; h < 2; ++h) {
        Borehole* b = nullptr;
        ASSERT_TRUE(bhNewBorehole(&boreholeList, &b));
        for (int r = 0; r < 2; ++r) b->samplePoints.push_back({10.0 * h, 0.0, 10.0 - r});
        b->sampleCount = 2;
        // Two boreholes with two samples each make four values. The second call adds to the set
        // cone that the first one made, as the names below list it once.
        ASSERT_TRUE(bhCreateBoreholeDatasets(b, 1, 2, BhColumns{{1.0, 2.0}}, {"cone"}));
    }
    ModuleCode = 4;
    struct Case {
        const char* fileName;
        const char* content;
        const char* message;
        std::vector<std::string> names;
    };
    // The order matters: the second case expects moisture, read by the first, to be there still.
    // Its VECTOR count of 4 is right for the samples, so the refusal is due to the kind of file
    // alone.
    const Case cases[] = {
        {"moisture.dat", "SCALAR\nND 4\nTS 0\n5\n6\n7\n8\n", nullptr, {"cone", "moisture"}},
        {"flow.dat", "VECTOR\nND 4\nTS 0\n1 0 0\n0 1 0\n0 0 1\n1 1 1\n", "This object takes no vector data sets.",
         {"cone", "moisture"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const std::string file = path(c.fileName);
        std::ofstream(file, std::ios::binary) << c.content;
        MessageRecorder recorder;
        daReadDataSetFile(file.c_str());
        if (c.message) {
            EXPECT_EQ(recorder.texts(), std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(recorder.silent()) << recorder.texts().front();
        }
        std::vector<std::string> names;
        for (const DataSet* d = boreholeDataSets.first; d; d = d->next) names.push_back(d->name);
        EXPECT_EQ(names, c.names);
    }
    const DataSet* moisture = boreholeDataSets.first->next;
    ASSERT_NE(moisture, nullptr);
    EXPECT_EQ(stepValues(moisture, moisture->timeSteps, 4, 4), (std::vector<float>{5, 6, 7, 8}));
    // The boreholes and their data sets are globals outside World, and TearDown does not touch
    // them.
    bhFreeBoreholeList(&boreholeList, &boreholeDataSets);
}

// The text writer's layout: header cards in order, flags only with TS 1,
// names cut before " (active", VECTYPE only for type 1.
TEST_F(DataSetFiles, TheTextLayoutIsExact) {
    makeGrids(0);  // ND 121, NC 100
    FnDataSetObject o = fnDataSetObjectOfKind(dok2DGrid);
    std::vector<std::uint8_t> flags(100, 1);
    // The name loses its suffix and what follows it, leaving top. Flags are given for the first
    // step and not for the second, so both forms of the TS line appear.
    DataSet* a = makeDataSet(o.scalars, "top (active) extra", {{0.0, ramp(121, 0), flags}, {1.0, ramp(121, 1), {}}});
    // Three components for each of the 121 nodes make 363 values.
    DataSet* v = makeDataSet(o.vectors, "flow", {{0.0, ramp(363, 0), {}}}, 0, dok2DGrid, true);
    v->vecType = 0;
    o.scalars->active = a;
    o.vectors->active = v;
    const std::string file = path("layout.dat");
    fnWriteObjectFunctionsToAsciiFile(file.c_str(), dok2DGrid, dskBoth);
    const std::string text = slurp(file);
    const std::string head = "DATASET\nOBJTYPE \"grid2d\"\nBEGSCL\nACTTS 0.00000000e+00\nND    121\nNC    100\n"
                             "NAME \"top\"\nTS 1 0.00000000e+00\n1\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // After TS 0 the first value follows at once; after TS 1 in the head above, the flags come
    // first.
    EXPECT_NE(text.find("\nTS 0 1.00000000e+00\n1.00000000e+00\n"), std::string::npos);
    EXPECT_NE(text.find("BEGVEC\nACTTS 0.00000000e+00\nND    121\n"), std::string::npos);
    EXPECT_EQ(occurrences(text, "VECTYPE"), 0u);
    EXPECT_EQ(occurrences(text, "ENDDS"), 2u);

    // One data set with its active step only: exactly one step.
    fnWriteFunctionToBinaryFile(path("one.bin").c_str(), a, dok2DGrid, dskScalar, false);
    // Steps are counted by the bytes of card 200, C8 00 00 00, not by parsing. The values 0 to 120
    // do not imitate it: as floats their two low bytes are zero, and a C8 in the third is followed
    // by a nonzero exponent byte.
    Bytes card200;
    card200.i32(200);
    EXPECT_EQ(occurrences(slurp(path("one.bin")), card200.out), 1u);
}

// Every TIN into one file: each data set with its TIN's id; only the active
// TIN's active data set carries ACTTS.
TEST_F(DataSetFiles, AllTinsGoToOneFile) {
    for (Tin& t : w->tins) {
        // Named and valued after its TIN: tin1 holds 11 to 14 and tin2 holds 12 to 15, so a set
        // put on the wrong TIN is caught by both checks below.
        DataSet* d = makeDataSet(&t.vertices.scalarDataSets, t.name, {{0.0, ramp(4, t.id), {}}});
        t.vertices.scalarDataSets.active = d;
    }
    tnActiveTin = &w->tins[1];
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string file = path(binary ? "tins.bin" : "tins.dat");
        if (binary) {
            fnWriteAllObjectsFunctionsToBinaryFile(file.c_str(), dokTin, dskBoth);
        } else {
            fnWriteAllObjectsFunctionsToAsciiFile(file.c_str(), dokTin, dskBoth);
            const std::string text = slurp(file);
            // The object type is written again for each TIN. ACTTS appears once although both TINs
            // have an active data set.
            EXPECT_EQ(occurrences(text, "OBJTYPE \"tin\""), 2u);
            EXPECT_EQ(occurrences(text, "ACTTS"), 1u);
            EXPECT_NE(text.find("OBJID 11"), std::string::npos);
            EXPECT_NE(text.find("OBJID 12"), std::string::npos);
        }
        clearAll();
        // Saved with the second TIN active and read with the first, so the sets must be placed by
        // id and the active TIN must be the same afterwards.
        tnActiveTin = &w->tins[0];
        daReadDataSetFile(file.c_str());
        EXPECT_EQ(tnActiveTin, &w->tins[0]);
        for (Tin& t : w->tins) {
            DataSet* d = t.vertices.scalarDataSets.first;
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->name, t.name);
            EXPECT_EQ(stepValues(d, d->timeSteps, 4, 4), ramp(4, t.id));
        }
        // The sets made at the start are gone, and the binary round saves those read from the text
        // file. It needs the same active TIN and active sets as the first round.
        tnActiveTin = &w->tins[1];
        for (Tin& t : w->tins) t.vertices.scalarDataSets.active = t.vertices.scalarDataSets.first;
    }
}

// A text file that cannot be written whole is reported and does not stay.
TEST_F(DataSetFiles, AWriteErrorLeavesNoFile) {
    // This device can be opened, but writing to it fails for lack of space, so the failure comes
    // at the write or the flush and not at the open. Systems without it skip the test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    FnDataSetObject o = fnDataSetObjectOfKind(dok2DScatter);
    makeDataSet(o.scalars, "s", {{0.0, ramp(3, 0), {}}});
    MessageRecorder recorder;
    fnWriteObjectFunctionsToAsciiFile("/dev/full", dok2DScatter, dskScalar);
    // An assertion that ends the test here keeps the two calls of front() below from running on an
    // empty list.
    ASSERT_FALSE(recorder.silent());
    EXPECT_EQ(recorder.messages().front().kind, mkStop);
    EXPECT_EQ(recorder.texts().front(), "Error: Could not write the file /dev/full: No space left on device.");
    // A device named as the target is left in place.
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}
