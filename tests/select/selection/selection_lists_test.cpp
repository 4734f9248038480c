// The selection lists of the TIN, solid, cross-section and scatter-set
// kinds: toggling, Select All's order, the all-selected flags, the
// program-wide clear, a long list's index, and every deletion emptying the
// selections that pointed into what it deleted.
#include <functional>
#include <random>

#include "ui/files/new_project.h"
#include "data/mesh/mesh.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "selection_fixture.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using seltest::figures;
using seltest::SelectionTest;

namespace {

// One selection kind seen the same way: insert with a toggle, whether an
// object is selected, whether the kind has nothing selected.
struct Kind {
    const char* name;
    std::function<void*(SelectionTest&)> make;
    std::function<void(void*, std::uint8_t)> insert;
    std::function<bool(void*)> selected;
    std::function<bool()> empty;
};

class SelectionLists : public SelectionTest {
protected:
    std::vector<Kind> kinds() {
        return {
            {"vertex", [](SelectionTest& t) -> void* { return static_cast<SelectionLists&>(t).vertex(); },
             [](void* o, std::uint8_t g) { seInsertVertexIntoSelectedVertices(static_cast<TinVertex*>(o), g); },
             [](void* o) { return seInSelection(&seSelectedVertexList, o); },
             [] { return seSelectedVertexList.first == nullptr && seSelectedVertexList.last == nullptr; }},
            {"triangle", [](SelectionTest& t) -> void* { return static_cast<SelectionLists&>(t).triangle(); },
             [](void* o, std::uint8_t g) { seiInsertTriangleIntoSelectedTriangles(static_cast<TinTriangle*>(o), g); },
             [](void* o) { return seInSelection(&seSelectedTriangleList, o); },
             [] { return seSelectedTriangleList.first == nullptr && seSelectedTriangleList.last == nullptr; }},
            {"TIN", [](SelectionTest& t) -> void* { return static_cast<SelectionLists&>(t).tinAt("t", 10, 10); },
             [](void* o, std::uint8_t g) { seInsertTinIntoSelectedTins(static_cast<Tin*>(o), g); },
             [](void* o) { return seInSelection(&seSelectedTins, o); },
             [] { return seSelectedTins.first == nullptr && seSelectedTins.count == 0; }},
            {"solid", [](SelectionTest& t) -> void* { return static_cast<SelectionLists&>(t).solidAt("s", 5, 5); },
             [](void* o, std::uint8_t g) { seInsertSolidIntoSelectedSolids(static_cast<Solid*>(o), g); },
             [](void* o) { return seInSelection(&seSelectedSolids, o); },
             [] { return seSelectedSolids.first == nullptr; }},
            {"cross section", [](SelectionTest& t) -> void* { return static_cast<SelectionLists&>(t).xsectionAt(0, 5, 5); },
             [](void* o, std::uint8_t g) { seInsertXSectionIntoSelectedXSections(static_cast<XSection*>(o), g); },
             [](void* o) { return seInSelection(&seSelectedXSections, o); },
             [] { return seSelectedXSections.first == nullptr; }},
            {"scatter set",
             [](SelectionTest& t) -> void* {
                 return static_cast<SelectionLists&>(t).scatterSetAt(&sc2DScatterSets, "s", 5, 5);
             },
             [](void* o, std::uint8_t g) { seInsertScatterSetIntoSelecteds(static_cast<ScatterSet*>(o), g); },
             [](void* o) { return static_cast<ScatterSet*>(o)->selected != 0; },
             [] { return !seIsAnyScatteredDataSetSelected(&sc2DScatterSets); }},
        };
    }
    TinVertex* vertex() {
        if (!tnActiveTin) makeTriangleTin();
        return tnActiveTin->vertices.first;
    }
    TinTriangle* triangle() {
        if (!tnActiveTin) makeTriangleTin();
        return tnActiveTin->triangles.first;
    }
    void makeTriangleTin() { makeTin("tri", {{0, 0}, {0, 10}, {10, 0}}, {{0, 1, 2}}); }
};

}  // namespace

// Toggle true unselects a selected object, false leaves it; a new object is
// selected either way. Each change draws or flips the marker once, no
// change draws nothing.
TEST_F(SelectionLists, InsertTogglesByItsFlag) {
    const struct {
        bool before;
        std::uint8_t toggle;
        bool after;
        bool drawn;
    } cases[] = {{false, 0, true, true}, {false, 1, true, true}, {true, 0, true, false}, {true, 1, false, true}};
    for (const Kind& k : kinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.name) + (c.before ? " selected" : " unselected") + " toggle " +
                         std::to_string(c.toggle));
            seClearAllSelections(1);
            void* o = k.make(*this);
            if (c.before) k.insert(o, 0);
            figures() = 0;
            k.insert(o, c.toggle);
            EXPECT_EQ(k.selected(o), c.after);
            EXPECT_EQ(figures() > 0, c.drawn);
        }
    }
}

// Unselecting the only member leaves no head and no tail.
TEST_F(SelectionLists, TheOnlyMemberUnselectedLeavesAnEmptyList) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        seClearAllSelections(1);
        void* o = k.make(*this);
        k.insert(o, 1);
        k.insert(o, 1);
        EXPECT_TRUE(k.empty());
    }
}

// Select All on an empty list pushes every object at the head (the list
// ends reversed); on a list with members it appends the missing ones in
// list order. Hidden objects are taken, and cross sections of every kind.
TEST_F(SelectionLists, SelectAllReversesOnAnEmptyListAndAppendsOtherwise) {
    Tin* a = tinAt("a", 1, 1);
    Tin* b = tinAt("b", 2, 2);
    Tin* c = tinAt("c", 3, 3);
    b->visible = 0;
    // The TIN list runs c, b, a (newest first).
    seSelectAllTins();
    EXPECT_EQ(items(seSelectedTins), (std::vector<void*>{a, b, c}));
    seClearSelectedTins(1);
    seInsertTinIntoSelectedTins(b, 0);
    seSelectAllTins();
    EXPECT_EQ(items(seSelectedTins), (std::vector<void*>{b, c, a}));

    XSection* s0 = xsectionAt(0, 1, 1);
    XSection* s1 = xsectionAt(1, 2, 2);
    XSection* s2 = xsectionAt(2, 3, 3);
    seSelectAllXSections();
    EXPECT_EQ(items(seSelectedXSections), (std::vector<void*>{s0, s1, s2}));

    Solid* p = solidAt("p", 1, 1);
    Solid* q = solidAt("q", 2, 2);
    q->visible = 0;
    seSelectAllSolids();
    EXPECT_EQ(items(seSelectedSolids), (std::vector<void*>{p, q}));

    // Vertices are inserted one by one in list order, after the members.
    std::vector<TinVertex*> v;
    makeTin("v", {{0, 0}, {1, 0}, {2, 0}}, {}, &v);
    seInsertVertexIntoSelectedVertices(v[1], 0);
    seSelectAllVertices(&tnActiveTin->vertices);
    EXPECT_EQ(items(seSelectedVertexList), (std::vector<void*>{v[1], v[2], v[0]}));
    EXPECT_TRUE(allVerticesSelected);
}

// Select All raises the flag Delete relies on; a tool's clear and a click
// after it leave it lowered, so Delete takes only what is selected then.
TEST_F(SelectionLists, TheAllSelectedFlagsFallWithAnyUnselection) {
    makeTin("t", {{0, 0}, {0, 10}, {10, 0}, {10, 10}}, {{0, 1, 2}, {1, 3, 2}});
    TinTriangle* t = tnActiveTin->triangles.first;
    seSelectAllTriangles();
    EXPECT_TRUE(allTrianglesSelected);
    seClearSelectedTriangles();
    seiInsertTriangleIntoSelectedTriangles(t, 1);
    EXPECT_FALSE(allTrianglesSelected);
    EXPECT_EQ(items(seSelectedTriangleList), (std::vector<void*>{t}));

    seSelectAllTriangles();
    seiInsertTriangleIntoSelectedTriangles(t, 1);
    EXPECT_FALSE(allTrianglesSelected);

    seSelectAllVertices(&tnActiveTin->vertices);
    EXPECT_TRUE(allVerticesSelected);
    seInsertVertexIntoSelectedVertices(tnActiveTin->vertices.first, 0);
    EXPECT_TRUE(allVerticesSelected) << "selecting again unselects nothing";
    seInsertVertexIntoSelectedVertices(tnActiveTin->vertices.first, 1);
    EXPECT_FALSE(allVerticesSelected);

    // Without an active TIN Select All of triangles only beeps.
    seClearSelectedTriangles();
    tnActiveTin = nullptr;
    seSelectAllTriangles();
    EXPECT_FALSE(allTrianglesSelected);
    EXPECT_FALSE(seTrianglesSelected());
}

// A long list keeps an index beside its chain: after thousands of random
// inserts and toggles the chain, its tail and count are those of a plain
// list, and membership answers alike.
TEST_F(SelectionLists, ALongListStaysInStepWithItsIndex) {
    std::vector<TinVertex> pool(3000);
    std::vector<void*> model;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        TinVertex* v = &pool[random() % pool.size()];
        const std::uint8_t toggle = static_cast<std::uint8_t>(random() % 2);
        auto at = std::find(model.begin(), model.end(), v);
        if (at == model.end())
            model.push_back(v);
        else if (toggle)
            model.erase(at);
        ASSERT_TRUE(seInsertVertexIntoSelectedVertices(v, toggle));
        if (step % 997 == 0) {
            ASSERT_EQ(items(seSelectedVertexList), model);
            ASSERT_EQ(seSelectedVertexList.count, static_cast<int>(model.size()));
            ASSERT_EQ(seSelectedVertexList.last ? seSelectedVertexList.last->item : nullptr,
                      model.empty() ? nullptr : model.back());
        }
    }
    for (TinVertex& v : pool)
        EXPECT_EQ(seInSelection(&seSelectedVertexList, &v), std::find(model.begin(), model.end(), &v) != model.end());
    // Pushing at the head (Select All on an empty list) keeps it in step too.
    seClearSelectedVertices(1);
    makeTin("t", {{0, 0}, {0, 10}, {10, 0}}, {{0, 1, 2}});
    for (int i = 0; i < 40; ++i) sePushToSelection(&seSelectedTriangleList, &pool[static_cast<std::size_t>(i)]);
    seRemoveFromSelection(&seSelectedTriangleList, &pool[20]);
    seRemoveFromSelection(&seSelectedTriangleList, &pool[39]);
    EXPECT_EQ(seSelectedTriangleList.count, 38);
    EXPECT_EQ(seSelectedTriangleList.first->item, &pool[38]);
    EXPECT_EQ(seSelectedTriangleList.last->item, &pool[0]);
    EXPECT_FALSE(seInSelection(&seSelectedTriangleList, &pool[20]));
    EXPECT_TRUE(seInSelection(&seSelectedTriangleList, &pool[19]));
    seFreeSelectionCells(&seSelectedTriangleList);
}

// The program-wide clear empties every kind. Kept markers stay on the
// screen for the caller's redraw, except the kinds that always flip:
// triangles, solids, cross sections, scatter sets.
TEST_F(SelectionLists, ClearAllEmptiesEveryKindAndFlipsOnlyWhatItMust) {
    const struct {
        const char* kind;
        int keep;
        bool flipped;
    } cases[] = {{"vertex", 1, false}, {"vertex", 0, true},        {"triangle", 1, true},
                 {"TIN", 1, false},    {"TIN", 0, true},           {"solid", 1, true},
                 {"cross section", 1, true}, {"scatter set", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " keep " + std::to_string(c.keep));
        for (const Kind& k : kinds()) {
            if (std::string(k.name) != c.kind) continue;
            void* o = k.make(*this);
            k.insert(o, 0);
            figures() = 0;
            seClearAllSelections(c.keep);
            EXPECT_TRUE(k.empty());
            EXPECT_EQ(figures() > 0, c.flipped);
        }
    }
    EXPECT_FALSE(allVerticesSelected);
    EXPECT_FALSE(allTrianglesSelected);
    EXPECT_FALSE(seVertexStringsSelected());

    // Mesh elements are selected by a flag of their own.
    for (Mesh* mesh : {&me2DMesh, &me3DMesh}) {
        Element* element = nullptr;
        elNewElement(&mesh->elements, &element, nullptr, 3);
        ASSERT_NE(element, nullptr);
        element->selected = 1;
        seClearAllSelections(1);
        EXPECT_EQ(element->selected, 0);
    }
    daDelete2DMesh();
    daDelete3DMesh();
}

// Nothing selected may outlive its object: every way an object goes empties
// the selections that pointed into it (a freed vertex's memory is soon a
// vertex of the next TIN, and Delete would remove that one).
TEST_F(SelectionLists, EveryDeletionEmptiesTheSelectionsOfWhatItDeletes) {
    const struct {
        const char* how;
        std::function<void(SelectionLists&)> remove;
    } cases[] = {
        {"the active TIN deleted", [](SelectionLists&) { tnDeleteTin(&tnActiveTin); }},
        {"every TIN cleared", [](SelectionLists&) { daClearTins(); }},
        {"File New", [](SelectionLists&) { daNewProject(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<TinVertex*> v;
        Tin* tin = makeTin("doomed", {{0, 0}, {0, 10}, {10, 0}}, {{0, 1, 2}}, &v);
        tinAt("other", 50, 50);
        tnActiveTin = tin;
        seInsertVertexIntoSelectedVertices(v[0], 0);
        seiInsertTriangleIntoSelectedTriangles(tin->triangles.first, 0);
        seInsertTinIntoSelectedTins(tin, 0);
        c.remove(*this);
        EXPECT_EQ(seSelectedVertexList.count, 0);
        EXPECT_EQ(seSelectedTriangleList.count, 0);
        EXPECT_FALSE(seInSelection(&seSelectedTins, tin));
        EXPECT_FALSE(seVertexStringsSelected());
        tnDeleteAllTins();
    }

    // Scatter points: the set deleted, alone or with its list.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "every 2D set deleted" : "one 2D set deleted");
        currentModule = MODULE_2DSCAT;
        ScatterSet* set = scatterSetAt(&sc2DScatterSets, "points", 0, 0);
        TinVertex* p = nullptr;
        vrNewVertex(&set->vertices, &p);
        seInsertVertexIntoSelectedVertices(p, 0);
        if (all)
            scDeleteAllScatteredDataSets(&sc2DScatterSets);
        else
            scDeleteScatteredDataSet(&sc2DScatterSets, &set);
        EXPECT_EQ(seSelectedVertexList.count, 0);
    }

    // A cross section, and the nodes of a mesh.
    XSection* section = xsectionAt(0, 1, 1);
    xsectionAt(0, 2, 2);
    seInsertXSectionIntoSelectedXSections(section, 0);
    xsDeleteXSection(&section);
    EXPECT_EQ(seSelectedXSections.count, 0);

    // Solids: one deleted, then every solid of the module.
    Solid* solid = solidAt("doomed", 1, 1);
    Solid* kept = solidAt("kept", 2, 2);
    seInsertSolidIntoSelectedSolids(solid, 0);
    seInsertSolidIntoSelectedSolids(kept, 0);
    soDeleteSolid(&solid);
    EXPECT_EQ(items(seSelectedSolids), (std::vector<void*>{kept}));
    daClearSolids();
    EXPECT_EQ(seSelectedSolids.count, 0);
    EXPECT_EQ(solidList, nullptr);

    MeshNode node{};
    seInsertNodeIntoSelected(&seSelected2DNodes, &node, 0);
    daDelete2DMesh();
    EXPECT_EQ(seSelected2DNodes.count, 0);
}
