// DXF points, lines, polylines and 3D faces made into feature objects and
// TINs: joins at shared ends, layer filtering, arc direction, triangle
// orientation, and the two commands' dialogs driven as the user would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dxf_fixture.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "support/coverage_check.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "toolkit/toolkit.h"
#include "ui/map/dxf/dxf_ui.h"

namespace {

using Xy = std::pair<double, double>;

// Both ends take the same z, so a line is level unless its file is built by hand. The pairs hold
// the entity alone, without a section around it; join adds that. std::to_string writes six
// decimals, which keeps the small whole coordinates used here exact when they are compared with ==
// later.
DxfPairs line(const char* layer, double x1, double y1, double x2, double y2, double z = 0) {
    return {{0, "LINE"}, {8, layer}, {10, std::to_string(x1)}, {20, std::to_string(y1)}, {30, std::to_string(z)},
            {11, std::to_string(x2)}, {21, std::to_string(y2)}, {31, std::to_string(z)}};
}

DxfPairs point(const char* layer, double x, double y, double z) {
    return {{0, "POINT"}, {8, layer}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, std::to_string(z)}};
}

// The flags go out as group 70, where bit 1 closes the polyline and bit 8 makes it 3D. With no
// vertices the SEQEND follows the POLYLINE header directly, which the "no vertices" case uses.
DxfPairs polyline(const char* layer, int flags, const std::vector<Xy>& vertices) {
    DxfPairs p = {{0, "POLYLINE"}, {8, layer}, {66, "1"}, {70, std::to_string(flags)}};
    for (auto [x, y] : vertices)
        p.insert(p.end(), {{0, "VERTEX"}, {8, layer}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, "0"}});
    p.push_back({0, "SEQEND"});
    return p;
}

// Writes the four corners a 3DFACE has, repeating the last one given when there are fewer. The
// list must not be empty, because size() - 1 would wrap round and the index would run past its
// end.
DxfPairs face(const std::vector<Xy>& corners) {
    DxfPairs p = {{0, "3DFACE"}, {8, "0"}};
    for (std::size_t k = 0; k < 4; ++k) {
        // With three corners, k = 3 takes corners[min(3, 2)], so the fourth corner equals the
        // third, the usual DXF form of a triangle.
        const Xy c = corners[std::min(k, corners.size() - 1)];
        // A corner's group codes differ by its index alone: corner 2 is written as 12, 22 and 32.
        p.insert(p.end(), {{static_cast<int>(10 + k), std::to_string(c.first)},
                           {static_cast<int>(20 + k), std::to_string(c.second)},
                           {static_cast<int>(30 + k), "0"}});
    }
    return p;
}

// Keeps the parts in the order given, so the order of the arguments is the order in the file. The
// face cases depend on it, since their triangles are expected with the last face first.
DxfPairs join(std::initializer_list<DxfPairs> parts) {
    DxfPairs all;
    for (const DxfPairs& p : parts) all.insert(all.end(), p.begin(), p.end());
    return dxfEntities(all);
}

// The arc's places from its begin node through its vertices to its end node.
std::vector<Xy> walk(const FeatureArc* a) {
    // The end nodes are not in the vertex list, so they are added on either side of it. An arc
    // without vertices gives two places, and a closed arc gives the same place first and last.
    std::vector<Xy> out{{a->beginNode->x, a->beginNode->y}};
    for (const ArcVertex* v = a->vertices; v; v = v->next) out.push_back({v->vertex->x, v->vertex->y});
    out.push_back({a->endNode->x, a->endNode->y});
    return out;
}

// Counts arc ends and not arcs: an arc that begins and ends at this node counts twice. The node
// must have nodeData, so this is for nodes and not for plain points.
int arcEnds(const FeaturePoint* node) {
    int n = 0;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next) ++n;
    return n;
}

// Answers the TIN name prompt with the name (OK), or cancels it.
std::function<bool()> answerName(const char* name) {
    // The pointer itself is captured, not the text, so the name must outlive the script; the
    // callers pass string literals or nullptr. The text is set before item 1 is clicked, because
    // the click accepts whatever the prompt holds then.
    return zuvtest::whenShown(49, [name] {
        if (name) {
            SetWindowTextA(zuvtest::dialogItem(49, 3), name);
            zuvtest::clickItem(49, 1);
        } else {
            zuvtest::clickItem(49, 2);
        }
    });
}

// Starts each test with fresh coverages and no TINs, and checks the coverages once more when the
// test body has ended. The helpers work on the program's global map, layer and TIN data, so what
// one case leaves behind is there for the next unless it is cleared.
class DxfConvert : public DxfTest {
protected:
    void SetUp() override {
        DxfTest::SetUp();
        feInitCoverages();
        feInitFeatureData();
        // The default attribute kinds are global, so a kind set elsewhere could otherwise reach
        // the arcs made here, which are expected to carry akNone.
        defaultAttKinds = DefaultAttKinds{};
        tnDeleteAllTins();
    }
    void TearDown() override {
        // This has to come before the coverages are freed, while there is still something to
        // check. TearDown also runs after a failed ASSERT, so a test that stops early is checked
        // too. An empty string means no complaint.
        EXPECT_EQ(zuvtest::checkCoverages(), "");
        tnDeleteAllTins();
        feFreeAllCoverages();
        feFreeFeatureData();
        DxfTest::TearDown();
    }
    // Reads the global at each call, so the result follows a command that makes another coverage
    // current. A test that needs the earlier coverage must keep the pointer itself.
    Coverage* cov() { return currentCoverage; }
    // A new map and no DXF data, for the next case of a table.
    static void fresh() {
        // TINs and the feature data are left alone, so a table that makes TINs has to delete them
        // itself. Pointers taken from cov() before this call are dead after it.
        dxFreeDXFData();
        feFreeAllCoverages();
        feInitCoverages();
    }
    // Call it after read and before the conversion, since it searches the layers that are loaded
    // at that moment. A name that matches no layer changes nothing, so the tables can call it for
    // files without a hidden layer.
    static void hide(const char* layer) {
        for (int k = 0; k < dxfLayerCount; ++k)
            if (std::strcmp(dxfLayers[k].name, layer) == 0) dxfLayers[k].shown = 0;
    }
    static int nodeCount(const Coverage* c) {
        int n = 0;
        for (const FeaturePoint* p = c->nodes.head; p; p = p->next) n += p->kind == 'n';
        return n;
    }
};

// Counts how many line ends meet at a place: two are merged into one running arc, while one, or
// three and more, leave a node.
TEST_F(DxfConvert, LinesJoinAtSharedEndsAndChainsBecomeOneArc) {
    struct Case {
        const char* name;
        DxfPairs file;
        int arcs, nodes, points;
        std::vector<std::vector<Xy>> walks;  // each arc's places, newest arc first, when given
    };
    // In the first case two ends meet at (1, 0), which becomes an interior vertex: one arc, two
    // nodes. In the second, three ends meet there, so it stays a node: three arcs and 1 + 3 nodes.
    // In the square every corner has two ends, yet a ring needs somewhere to begin and end, so one
    // corner remains as its node.
    const Case cases[] = {
        {"two lines sharing an end", join({line("0", 0, 0, 1, 0), line("0", 1, 0, 2, 1)}), 1, 2, 0, {}},
        {"three lines meeting", join({line("0", 0, 0, 1, 0), line("0", 1, 0, 2, 0), line("0", 1, 0, 1, 1)}), 3, 4, 0,
         {}},
        {"coincident ends", join({line("0", 3, 3, 3, 3)}), 1, 1, 0, {{{3, 3}, {3, 3}}}},
        {"closed square", join({line("0", 0, 0, 1, 0), line("0", 1, 0, 1, 1), line("0", 1, 1, 0, 1), line("0", 0, 1, 0, 0)}),
         1, 1, 0, {}},
        {"hidden layer left out", join({line("0", 0, 0, 1, 0), line("HIDDEN", 1, 0, 2, 0)}), 1, 2, 0,
         {{{0, 0}, {1, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ASSERT_TRUE(read(c.file));
        hide("HIDDEN");
        dxiLinesToFeatureArcs();
        EXPECT_EQ(zuvtest::checkCoverages(), "");
        EXPECT_EQ(cov()->arcs.count, c.arcs);
        EXPECT_EQ(nodeCount(cov()), c.nodes);
        EXPECT_EQ(cov()->points.count, c.points);  // every plain point became a node
        int k = 0;
        // Compares just as many arcs as the case lists walks; a case with none relies on the
        // counts above. The loop also stops when the arcs run out, and the count check reports
        // that shortage.
        for (const FeatureArc* a = cov()->arcs.head; a && k < static_cast<int>(c.walks.size()); a = a->next, ++k)
            EXPECT_EQ(walk(a), c.walks[static_cast<std::size_t>(k)]);
        for (const FeatureArc* a = cov()->arcs.head; a; a = a->next) EXPECT_EQ(a->atts.kind, akNone);
    }
}

TEST_F(DxfConvert, JoinedChainRunsThroughItsInteriorPointsAndTheMeetingNodeKeepsThreeArcs) {
    ASSERT_TRUE(read(join({line("0", 0, 0, 1, 0), line("0", 1, 0, 2, 1), line("0", 2, 1, 3, 1)})));
    dxiLinesToFeatureArcs();
    ASSERT_EQ(cov()->arcs.count, 1);
    std::vector<Xy> w = walk(cov()->arcs.head);
    // The direction in which a chain is joined is not part of what is tested, so a walk that
    // starts at the far end is turned round before the comparison.
    if (w.front() != Xy{0, 0}) w = std::vector<Xy>(w.rbegin(), w.rend());
    EXPECT_EQ(w, (std::vector<Xy>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));

    fresh();
    ASSERT_TRUE(read(join({line("0", 0, 0, 1, 0), line("0", 1, 0, 2, 0), line("0", 1, 0, 1, 1)})));
    dxiLinesToFeatureArcs();
    for (const FeaturePoint* p = cov()->nodes.head; p; p = p->next) {
        ASSERT_EQ(p->kind, 'n');
        // Three lines touch (1, 0), so that node has three arc ends, and each of the outer places
        // (0, 0), (2, 0) and (1, 1) has one.
        EXPECT_EQ(arcEnds(p), p->x == 1 && p->y == 0 ? 3 : 1);
    }
}

TEST_F(DxfConvert, PolylinesRunFromLastVertexToFirstAndSkipWhatHasNoTwoEnds) {
    const std::vector<Xy> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    struct Case {
        const char* name;
        int flags;
        std::vector<Xy> vertices;
        std::vector<Xy> walk;  // empty: no arc
    };
    // The walks run against the file's order. The open square, drawn (0, 0), (1, 0), (1, 1), (0,
    // 1), comes out from (0, 1) back to (0, 0). The closed one starts and ends at its first
    // vertex, with the others between in reverse. Flag 8 leaves bit 1 clear, so that polyline
    // counts as open.
    const Case cases[] = {
        {"closed", 1, square, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {"3D open", 8, square, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {"open two", 0, {{0, 0}, {5, 5}}, {{5, 5}, {0, 0}}},
        {"open one", 0, {{2, 2}}, {}},
        {"no vertices", 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Each case also carries a valid polyline on the hidden layer, so the count of one arc, or
        // none, shows that the layer was skipped as well.
        ASSERT_TRUE(read(join({polyline("0", c.flags, c.vertices), polyline("HIDDEN", 0, square)})));
        hide("HIDDEN");
        dxiPolylinesToFeatureArcs();
        EXPECT_EQ(zuvtest::checkCoverages(), "");
        if (c.walk.empty()) {
            EXPECT_EQ(cov()->arcs.count, 0);
            EXPECT_EQ(cov()->nodes.head, nullptr);
            continue;
        }
        ASSERT_EQ(cov()->arcs.count, 1);
        const FeatureArc* a = cov()->arcs.head;
        EXPECT_EQ(walk(a), c.walk);
        // Closed means one shared node object, not two nodes at the same place. That node then
        // holds both ends of the arc, hence 2 in the next check.
        EXPECT_EQ(a->beginNode == a->endNode, (c.flags & 1) != 0);
        EXPECT_EQ(arcEnds(a->endNode), (c.flags & 1) ? 2 : 1);
    }
}

TEST_F(DxfConvert, PointsOnShownLayersBecomePlainPoints) {
    ASSERT_TRUE(read(join({point("0", 1, 2, 3), point("HIDDEN", 4, 5, 6), point("0", 7, 8, 9)})));
    hide("HIDDEN");
    dxiPointsToFeaturePoints();
    std::vector<std::vector<double>> got;
    for (const FeaturePoint* p = cov()->points.head; p; p = p->next) {
        EXPECT_EQ(p->kind, 'p');
        got.push_back({p->x, p->y, p->z});
    }
    // The order of the point list is not under test, so the places are sorted first, by x, then y,
    // then z.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::vector<double>>{{1, 2, 3}, {7, 8, 9}}));
    EXPECT_EQ(cov()->arcs.count, 0);
}

// Corners of each triangle, as places.
std::vector<std::vector<Xy>> triangles(const Tin* tin) {
    std::vector<std::vector<Xy>> out;
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next) {
        std::vector<Xy> c;
        for (const TinVertex* v : t->corners) c.push_back({v->x, v->y});
        // Inserting at the front gives the TIN's list backwards: a list holding A then B is
        // returned as B, A, which is the order the table expects.
        out.insert(out.begin(), c);
    }
    return out;
}

TEST_F(DxfConvert, FacesBecomeClockwiseTrianglesSharingTheirVertices) {
    struct Case {
        const char* name;
        DxfPairs file;
        int vertices;
        std::vector<std::vector<Xy>> triangles;  // in the order made: the face list's, newest first
    };
    // (0, 0), (1, 0), (0, 1) runs counterclockwise, so its last two corners are expected swapped.
    // The two faces with a shared edge have six corners, but (1, 0) and (0, 1) occur in both,
    // leaving four vertices. The square gives one triangle from its first three corners, not two.
    const Case cases[] = {
        {"counterclockwise turned", join({face({{0, 0}, {1, 0}, {0, 1}})}), 3, {{{0, 0}, {0, 1}, {1, 0}}}},
        {"clockwise kept", join({face({{0, 0}, {0, 1}, {1, 0}})}), 3, {{{0, 0}, {0, 1}, {1, 0}}}},
        {"shared edge", join({face({{0, 0}, {0, 1}, {1, 0}}), face({{1, 0}, {0, 1}, {1, 1}})}), 4,
         {{{1, 0}, {0, 1}, {1, 1}}, {{0, 0}, {0, 1}, {1, 0}}}},
        {"fourth corner ignored", join({face({{0, 0}, {0, 1}, {1, 1}, {1, 0}})}), 3, {{{0, 0}, {0, 1}, {1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dxFreeDXFData();
        // Removes the previous case's TIN, so that the active TIN looked at below can come from
        // this conversion alone.
        tnDeleteAllTins();
        ASSERT_TRUE(read(c.file));
        zuvtest::runInToolkit([&] {
            // The script must exist before the conversion is called, because the name prompt is
            // answered while that call is still running. finished() then shows that the prompt did
            // appear.
            zuvtest::IdleScript script({answerName("faces")});
            dxiFacesToTIN();
            EXPECT_TRUE(script.finished());
        });
        ASSERT_NE(tnActiveTin, nullptr);
        EXPECT_STREQ(tnActiveTin->name, "faces");
        EXPECT_EQ(tnActiveTin->vertices.count, c.vertices);
        EXPECT_EQ(triangles(tnActiveTin), c.triangles);
        // Every corner's chain names its triangle.
        for (const TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next)
            for (const TinVertex* v : t->corners) {
                bool found = false;
                for (const TriangleCornerLink* l = v->triangles; l; l = l->next) found = found || l->triangle == t;
                EXPECT_TRUE(found);
            }
    }
}

TEST_F(DxfConvert, TinCommandTakesEveryPointAndHonoursItsDialog) {
    // Two points at the same place, one of them on a hidden layer, and a face: the vertex count
    // tells whether points are dropped for either reason, and the face makes both choices in the
    // dialog available.
    ASSERT_TRUE(read(join({point("HIDDEN", 1, 2, 3), point("0", 1, 2, 3), face({{0, 0}, {1, 0}, {0, 1}})})));
    hide("HIDDEN");
    zuvtest::runInToolkit([&] {
        bool facesEnabled = false, pointsEnabled = false;
        zuvtest::IdleScript ok({zuvtest::whenShown(223, [&] {
                                    zuvtest::savePng(tkGetWindowHandle(223), "dxf_to_tin_dialog");
                                    pointsEnabled = IsWindowEnabled(zuvtest::dialogItem(223, 4));
                                    facesEnabled = IsWindowEnabled(zuvtest::dialogItem(223, 5));
                                    zuvtest::clickItem(223, 1);
                                }),
                                answerName("points")});
        EXPECT_TRUE(dxDXFToTIN());
        EXPECT_TRUE(ok.finished());
        EXPECT_TRUE(pointsEnabled);
        EXPECT_TRUE(facesEnabled);
    });
    ASSERT_NE(tnActiveTin, nullptr);
    // Hidden or not, coincident or not: one vertex per point, no triangles.
    EXPECT_EQ(tnActiveTin->vertices.count, 2);
    EXPECT_EQ(tnActiveTin->triangles.count, 0);

    // The faces chosen; then a cancelled name prompt still answers true.
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript faces({zuvtest::whenShown(223,
                                                      [] {
                                                          // Items 4 to 5 form the radio group, and the last
                                                          // argument is the one chosen: 5, the faces.
                                                          zuvtest::chooseRadio(223, 4, 5, 5);
                                                          zuvtest::clickItem(223, 1);
                                                      }),
                                   answerName("faces")});
        EXPECT_TRUE(dxDXFToTIN());
        EXPECT_TRUE(faces.finished());
    });
    EXPECT_STREQ(tnActiveTin->name, "faces");
    EXPECT_EQ(tnActiveTin->triangles.count, 1);
    // Taken before the two cancelled runs, so the comparison at the end shows that neither of them
    // added a TIN.
    const int tins = tnTinCount;
    zuvtest::runInToolkit([&] {
        // Accepting the first dialog and cancelling the name returns true, whereas cancelling the
        // first dialog returns false. The return value therefore does not tell whether a TIN was
        // made.
        zuvtest::IdleScript cancelled({zuvtest::whenShown(223, [] { zuvtest::clickItem(223, 1); }), answerName(nullptr)});
        EXPECT_TRUE(dxDXFToTIN());
        zuvtest::IdleScript cancel({zuvtest::whenShown(223, [] { zuvtest::clickItem(223, 2); })});
        EXPECT_FALSE(dxDXFToTIN());
    });
    EXPECT_EQ(tnTinCount, tins);
}

TEST_F(DxfConvert, TinDialogStartsAtFacesWhenThereAreNoPoints) {
    ASSERT_TRUE(read(join({face({{0, 0}, {1, 0}, {0, 1}})})));
    zuvtest::runInToolkit([&] {
        // Starts as the opposite of what is expected, so the check below also fails if the dialog
        // never came up. No radio is chosen in the script; the one triangle made shows that faces
        // were already selected.
        bool pointsEnabled = true;
        zuvtest::IdleScript script({zuvtest::whenShown(223,
                                                       [&] {
                                                           pointsEnabled = IsWindowEnabled(zuvtest::dialogItem(223, 4));
                                                           zuvtest::clickItem(223, 1);
                                                       }),
                                    answerName("t")});
        EXPECT_TRUE(dxDXFToTIN());
        EXPECT_FALSE(pointsEnabled);
    });
    ASSERT_NE(tnActiveTin, nullptr);
    EXPECT_EQ(tnActiveTin->triangles.count, 1);
}

TEST_F(DxfConvert, NothingToConvertWarnsAndChangesNothing) {
    // A line is of no use for a TIN, so the first command warns although a drawing is loaded. The
    // data is then freed to leave the second command without anything either. No script is set up,
    // since neither call is expected to open a dialog.
    ASSERT_TRUE(read(join({line("0", 0, 0, 1, 1)})));
    EXPECT_FALSE(dxDXFToTIN());
    dxFreeDXFData();
    EXPECT_FALSE(dxDXFToFeatureObjects());
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].text, "No points or 3D faces available for translation");
    EXPECT_EQ(messages()[1].text, "No points, lines, or polylines available for translation");
    EXPECT_EQ(tnFirstTin, nullptr);
    EXPECT_EQ(cov()->arcs.count, 0);
}

TEST_F(DxfConvert, FeatureDialogGreysEmptyKindsAndFillsTheChosenCoverage) {
    ASSERT_TRUE(read(join({line("0", 0, 0, 1, 0), polyline("0", 0, {{0, 5}, {1, 5}})})));
    // Kept to tell later whether the command filled this coverage or made another one current.
    Coverage* active = cov();
    zuvtest::runInToolkit([&] {
        // Each flag starts opposite to its expected value, so a callback that never ran cannot
        // pass the checks.
        bool pointsEnabled = true, linesEnabled = false;
        std::int8_t pointsChecked = 1;
        zuvtest::IdleScript script({zuvtest::whenShown(222, [&] {
            zuvtest::savePng(tkGetWindowHandle(222), "dxf_to_feature_objects_dialog");
            pointsEnabled = IsWindowEnabled(zuvtest::dialogItem(222, 4));
            linesEnabled = IsWindowEnabled(zuvtest::dialogItem(222, 5));
            pointsChecked = static_cast<std::int8_t>(SendMessageA(zuvtest::dialogItem(222, 4), BM_GETCHECK, 0, 0));
            zuvtest::toggleCheck(222, 6);  // no polylines
            zuvtest::clickItem(222, 1);
        })});
        EXPECT_TRUE(dxDXFToFeatureObjects());
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(pointsEnabled);
        EXPECT_TRUE(linesEnabled);
        EXPECT_EQ(pointsChecked, 0);
    });
    EXPECT_EQ(cov(), active);
    EXPECT_EQ(cov()->arcs.count, 1);
    EXPECT_EQ(walk(cov()->arcs.head), (std::vector<Xy>{{0, 0}, {1, 0}}));

    // A new coverage with nothing ticked: empty, named and current; Cancel
    // changes nothing.
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(222, [] {
            // Points are already unticked because the drawing has none, so clearing lines and
            // polylines leaves nothing to convert.
            zuvtest::toggleCheck(222, 5);
            zuvtest::toggleCheck(222, 6);
            zuvtest::chooseRadio(222, 11, 12, 12);
            zuvtest::clickItem(222, 1);
        })});
        EXPECT_TRUE(dxDXFToFeatureObjects());
        zuvtest::IdleScript cancel({zuvtest::whenShown(222, [] { zuvtest::clickItem(222, 2); })});
        EXPECT_FALSE(dxDXFToFeatureObjects());
    });
    ASSERT_NE(cov(), active);
    EXPECT_STREQ(cov()->name, "DXF data coverage");
    EXPECT_EQ(cov()->arcs.count, 0);
    EXPECT_EQ(cov()->nodes.head, nullptr);
    // The arc from the first run is still in the old coverage, so making the new one did not move
    // or clear it.
    EXPECT_EQ(active->arcs.count, 1);
}

}  // namespace
