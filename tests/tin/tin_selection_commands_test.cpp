// Lock/Unlock Vertices and Select Boundary Triangles on a small TIN: which
// vertices change state, and which triangles the boundary search selects
// for a given minimum length ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/temp_directory.h"
#include "foundation/geom2d.h"
#include "render/view/view.h"
#include "select/selection_lists.h"
#include "select/tin_selection.h"
#include "support/scratch.h"
#include "tin/tin.h"
#include "tin/tin_options.h"
#include "tin/tin_selection_commands.h"
#include "tin/triangulate.h"
#include "toolkit/services/messages.h"

namespace {

std::vector<std::pair<int, std::string>> messages;
void record(int kind, const char* text) { messages.emplace_back(kind, text); }

// A 10 x 10 square with one point 0.3 above the middle of its bottom edge:
// four triangles, the bottom one thin along the hull.
class TinSelectionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        gmTolerance = 1e-9;
        tinOptions = TinEditOptions{};
        messages.clear();
        previous_ = gnSetMessagePresenter(record);
        ASSERT_TRUE(vwAllocViewMatrices());
        vwSetIdentity(vwView.viewMatrix);
        tin = tnNewTin();
        ASSERT_NE(tin, nullptr);
        tnSetActiveTin(tin);
        const std::array<std::array<double, 2>, 5> points = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 0.3}}};
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            ASSERT_NE(v, nullptr);
            v->x = (*it)[0];
            v->y = (*it)[1];
        }
        vrRenumberVertices(&tin->vertices);
        tinOptions.triangulationMethod = 0;
        ASSERT_FALSE(tnTriangulate(&tin->vertices, &tin->triangles));
        ASSERT_EQ(tin->triangles.count, 4);
    }
    void TearDown() override {
        seClearAllSelections(1);
        tnDeleteAllTins();
        vwFreeViewMatrices();
        gnSetMessagePresenter(previous_);
    }
    TinVertex* vertex(int id) const {
        for (TinVertex* v = tin->vertices.first; v; v = v->next)
            if (v->id == id) return v;
        return nullptr;
    }
    std::vector<int> lockedIds() const {
        std::vector<int> ids;
        for (const TinVertex* v = tin->vertices.first; v; v = v->next)
            if (v->locked) ids.push_back(v->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Each selected triangle as the sorted ids of its corners.
    std::set<std::set<int>> selectedTriangles() const {
        std::set<std::set<int>> out;
        for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next) {
            const auto* t = static_cast<const TinTriangle*>(c->object);
            out.insert({t->corners[0]->id, t->corners[1]->id, t->corners[2]->id});
        }
        return out;
    }

    Tin* tin = nullptr;

private:
    struct Scratch {
        zuvtest::ScratchDir dir;
        std::vector<std::string> candidates{dir.path().string()};
        Scratch() {
            daiSetTempDirectoryCandidates(&candidates);
            daiForgetTempDirectory();
        }
        ~Scratch() {
            daiSetTempDirectoryCandidates(nullptr);
            daiForgetTempDirectory();
        }
    } scratch_;
    GnMessagePresenter previous_ = nullptr;
};

// The new state is the opposite of the common one; a mix asks, and the
// recorder's answer (Cancel) leaves every vertex and the selection alone.
TEST_F(TinSelectionCommands, LockUnlockFollowsTheCommonState) {
    struct Case {
        const char* name;
        std::vector<int> lockedBefore;
        std::vector<int> selected;
        std::vector<int> lockedAfter;
        bool asked;
    };
    const Case cases[] = {
        {"all unlocked, none selected", {}, {}, {1, 2, 3, 4, 5}, false},
        {"all locked, none selected", {1, 2, 3, 4, 5}, {}, {}, false},
        {"selected unlocked pair", {4}, {2, 5}, {2, 4, 5}, false},
        {"selected locked pair", {1, 2, 3}, {1, 3}, {2}, false},
        {"mixed selection, cancelled", {1}, {1, 2}, {1}, true},
        {"mixed TIN, cancelled", {3}, {}, {3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seClearAllSelections(1);
        messages.clear();
        for (TinVertex* v = tin->vertices.first; v; v = v->next) v->locked = 0;
        for (int id : c.lockedBefore) vertex(id)->locked = 1;
        for (int id : c.selected) ASSERT_TRUE(seInsertVertexIntoSelectedVertices(vertex(id), 0));
        seLockUnlockVertices();
        EXPECT_EQ(lockedIds(), c.lockedAfter);
        int stillSelected = 0;
        for (const SelectionCell* cell = seSelectedVertexList.first; cell; cell = cell->next) ++stillSelected;
        EXPECT_EQ(stillSelected, static_cast<int>(c.selected.size()));
        ASSERT_EQ(messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(messages[0].second, "Both locked and unlocked vertices exist.");
        }
    }
}

// Vertex ids: 1 (0,0), 2 (10,0), 3 (10,10), 4 (0,10), 5 (5,0.3).
TEST_F(TinSelectionCommands, BoundaryTrianglesByLengthRatio) {
    const double thin = 10.0 / (std::hypot(5.0, 0.3) + std::hypot(5.0, 0.3));
    struct Case {
        const char* name;
        double ratio;
        std::set<std::set<int>> selected;
    };
    const Case cases[] = {
        {"default ratio: the thin triangle only", 0.97, {{1, 2, 5}}},
        {"ratio equal to the thin triangle's", thin, {{1, 2, 5}}},
        {"ratio just above it", std::nextafter(thin, 2.0), {}},
        {"ratio 0 spreads inward to every triangle", 0.0, {{1, 2, 5}, {1, 4, 5}, {2, 3, 5}, {3, 4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seClearAllSelections(1);
        tinOptions.minLengthRatio = c.ratio;
        seSelectBoundaryTriangles();
        EXPECT_EQ(selectedTriangles(), c.selected);
    }
}

// A ratio the side triangles reach only through their own hull edge: a
// search from a neighbour that marked them visited without selecting them
// does not stop their list-order turn from testing their hull edge.
TEST_F(TinSelectionCommands, HullEdgeOfAVisitedTriangleIsStillTested) {
    // Side triangles (1, 4, 5) and (2, 3, 5): hull edge 10 against about
    // 5.0 + 10.9 gives 0.63; seen from the thin triangle, 5.0 against 20.9
    // gives 0.24. The top triangle: 0.46 by its hull edge, 0.52 from a side.
    tinOptions.minLengthRatio = 0.55;
    seSelectBoundaryTriangles();
    EXPECT_EQ(selectedTriangles(), (std::set<std::set<int>>{{1, 2, 5}, {1, 4, 5}, {2, 3, 5}}));
}

TEST_F(TinSelectionCommands, NothingWithoutTriangles) {
    tnSetActiveTin(nullptr);
    seSelectBoundaryTriangles();
    EXPECT_EQ(seSelectedTriangleList.first, nullptr);
    seLockUnlockVertices();
    EXPECT_EQ(lockedIds(), std::vector<int>{});
}

}  // namespace
