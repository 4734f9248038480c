// The vertex selection commands of the Modify TIN and Scatter Points menus:
// the boundary walk on a TIN too long for a recursive walk, activating
// selected scatter points, and Find Point through dialog 48.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "select/selection/selection_fixture.h"
#include "ui/select/selection/vertex_commands.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin_options.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using seltest::messages;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

class VertexCommands : public seltest::SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        savedRatio_ = tinOptions.minLengthRatio;
    }
    void TearDown() override {
        tinOptions.minLengthRatio = savedRatio_;
        SelectionTest::TearDown();
    }
    // A 2D scatter set of points with the ids given, made active.
    ScatterSet* scatterSet(ScatterSetList* list, const std::vector<int>& ids) {
        ScatterSet* s = scatterSetAt(list, "points", 0, 0);
        double x = 0;
        for (int id : ids) {
            TinVertex* v = nullptr;
            vrNewVertex(&s->vertices, &v);
            v->id = id;
            v->x = x++;
            v->active = 1;
        }
        return s;
    }
    static std::vector<int> selectedIds() {
        std::vector<int> ids;
        for (void* item : items(seSelectedVertexList)) ids.push_back(static_cast<TinVertex*>(item)->id);
        return ids;
    }

private:
    double savedRatio_ = 0.97;
};

// A strip of 2 x n triangles: with ratio 0 every triangle is taken, walking
// the whole strip from its first triangle, as deep as the TIN is long.
TEST_F(VertexCommands, BoundaryWalkTakesALongStripWithoutRecursing) {
    constexpr int n = 200000;
    std::vector<Mpoint2> points;
    std::vector<std::vector<int>> triangles;
    for (int i = 0; i <= n; ++i) {
        points.push_back({static_cast<double>(i), 0.0});
        points.push_back({static_cast<double>(i), 1.0});
    }
    for (int i = 0; i < n; ++i) {
        const int b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        triangles.push_back({b0, b1, t1});
        triangles.push_back({b0, t1, t0});
    }
    Tin* tin = makeTin("strip", points, triangles);
    tinOptions.minLengthRatio = 0.0;
    // Starting from an empty selection the walk appends without searching;
    // from one holding some triangles it searches a reserved index: either
    // way each triangle is there once, the earlier ones first.
    for (int preselected : {0, 1, 100}) {
        SCOPED_TRACE(preselected);
        seClearSelectedTriangles();
        std::vector<void*> first;
        TinTriangle* t = tin->triangles.first;
        for (int i = 0; i < preselected; ++i, t = t->next) {
            ASSERT_TRUE(seiInsertTriangleIntoSelectedTriangles(t, 0));
            first.push_back(t);
        }
        seSelectBoundaryTriangles();
        const std::vector<void*> taken = items(seSelectedTriangleList);
        ASSERT_EQ(taken.size(), static_cast<std::size_t>(2 * n));
        EXPECT_TRUE(std::equal(first.begin(), first.end(), taken.begin()));
        std::vector<void*> sorted = taken;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        EXPECT_EQ(seSelectedTriangleList.count, 2 * n);
        for (TinTriangle* u = tin->triangles.first; u; u = u->next)
            if (!seInSelection(&seSelectedTriangleList, u)) FAIL() << "a triangle missing from the index";
    }
}

// With both states among the selected vertices the three-button question
// decides: Lock All, Unlock All, or Cancel with nothing changed; the
// selection stays in every case.
TEST_F(VertexCommands, LockUnlockAsksThroughTheThreeButtonDialog) {
    std::vector<TinVertex*> v;
    makeTin("t", {{0, 0}, {10, 0}, {0, 10}}, {{0, 1, 2}}, &v);
    struct Case {
        int button;
        std::vector<int> lockedAfter;
    };
    const Case cases[] = {{1, {1, 1, 1}}, {3, {0, 0, 0}}, {2, {1, 0, 0}}};
    const GnMessagePresenter recorder = gnSetMessagePresenter(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (TinVertex* p : v) p->locked = 0;
        v[0]->locked = 1;
        seClearAllSelections(1);
        ASSERT_TRUE(seInsertVertexIntoSelectedVertices(v[0], 0));
        ASSERT_TRUE(seInsertVertexIntoSelectedVertices(v[1], 0));
        std::string asked, lockLabel;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({whenShown(31, [&] {
                for (int line = 4; line <= 6; ++line) asked += zuvtest::text(zuvtest::dialogItem(31, line));
                lockLabel = zuvtest::text(zuvtest::dialogItem(31, 1));
                clickItem(31, c.button);
            })});
            seLockUnlockVertices();
            EXPECT_TRUE(script.finished());
        });
        EXPECT_EQ(asked, "Both locked and unlocked vertices exist.");
        EXPECT_EQ(lockLabel, "Lock All");
        // Only the selected vertices change; the third stays unlocked.
        std::vector<int> locked;
        for (const TinVertex* p : v) locked.push_back(p->locked);
        std::vector<int> expected = c.lockedAfter;
        if (c.button != 2) expected[2] = 0;
        EXPECT_EQ(locked, expected);
        EXPECT_EQ(items(seSelectedVertexList).size(), 2u);
    }
    gnSetMessagePresenter(recorder);
}

TEST_F(VertexCommands, ActivateAndInactivateSelectedEmptyTheSelection) {
    currentModule = MODULE_2DSCAT;
    ScatterSet* s = scatterSet(&sc2DScatterSets, {1, 2, 3});
    struct Case {
        void (*command)();
        std::vector<int> selected;
        std::vector<int> activeAfter;
    };
    const Case cases[] = {
        {seInactivateSelectedVertices, {1, 3}, {2}},
        {seActivateSelectedVertices, {3}, {2, 3}},
        {seInactivateSelectedVertices, {}, {2, 3}},
    };
    for (const Case& c : cases) {
        for (int id : c.selected) {
            for (TinVertex* v = s->vertices.first; v; v = v->next) {
                if (v->id == id) {
                    ASSERT_TRUE(seInsertVertexIntoSelectedVertices(v, 0));
                }
            }
        }
        c.command();
        std::vector<int> active;
        for (const TinVertex* v = s->vertices.first; v; v = v->next)
            if (v->active) active.push_back(v->id);
        std::sort(active.begin(), active.end());
        EXPECT_EQ(active, c.activeAfter);
        EXPECT_EQ(seSelectedVertexList.first, nullptr);
    }
}

TEST_F(VertexCommands, FindPointWithoutASetWarnsPerModule) {
    for (int module : {MODULE_2DSCAT, MODULE_3DSCAT}) {
        currentModule = module;
        messages().clear();
        seFindScatterPointById();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], module == MODULE_2DSCAT ? "A 2D Scatter data set must exist."
                                                          : "A 3D Scatter data set must exist.");
    }
}

// Ids typed into dialog 48: a present id selects its point and switches to
// the point tool; 0, a negative id and a missing one are searched like any
// other and reported; Cancel changes nothing more than the emptied
// selection.
TEST_F(VertexCommands, FindPointTable) {
    struct Case {
        int module;
        const char* typed;  // null: Cancel
        std::vector<int> selected;
        int tool;
        std::string message;
    };
    const Case cases[] = {
        {MODULE_2DSCAT, "7", {7}, 33, ""},
        {MODULE_3DSCAT, "7", {7}, 34, ""},
        {MODULE_2DSCAT, "0", {}, 0, "No scatter point was found with id of 0."},
        {MODULE_2DSCAT, "-2", {}, 0, "No scatter point was found with id of -2."},
        {MODULE_2DSCAT, "12", {}, 0, "No scatter point was found with id of 12."},
        {MODULE_2DSCAT, nullptr, {}, 0, ""},
    };
    scatterSet(&sc2DScatterSets, {5, 7, 9, 7});
    scatterSet(&sc3DScatterSets, {7, 8});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "cancel");
        currentModule = c.module;
        currentTool = 0;
        messages().clear();
        ASSERT_TRUE(seInsertVertexIntoSelectedVertices(sc2DScatterSets.active->vertices.first, 0));
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({whenShown(48, [&] {
                if (c.typed) {
                    typeInto(48, 3, c.typed);
                    clickItem(48, 1);
                } else {
                    clickItem(48, 2);
                }
            })});
            seFindScatterPointById();
            EXPECT_TRUE(script.finished());
        });
        EXPECT_EQ(selectedIds(), c.selected);
        if (!c.selected.empty()) {
            const ScatterSet* set = (c.module == MODULE_2DSCAT ? sc2DScatterSets : sc3DScatterSets).active;
            const TinVertex* first = set->vertices.first;
            while (first->id != 7) first = first->next;
            EXPECT_EQ(seSelectedVertexList.first->item, first) << "the first point with the id in list order";
        }
        EXPECT_EQ(currentTool, c.tool);
        EXPECT_EQ(messages().empty() ? std::string() : messages()[0], c.message);
        seClearAllSelections(1);
    }
}

}  // namespace
