// The create-borehole and insert-contact tools and Copy Boreholes, with the
// number inputs and the attributes dialog answered as the user would.
#include <functional>
#include <string>
#include <vector>

#include "boreholes_fixture.h"
#include "ui/geology/boreholes/borehole_tools.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

namespace tools_test {
namespace {

using bhtest::told;

constexpr int kInput = 23, kAttributes = 101;

using BoreholeTools = bhtest::ViewedBoreholeTest;

// One input dialog answered with a text (empty keeps the offered value).
std::function<bool()> answerInput(std::string text, std::string* offered = nullptr) {
    // The text is captured by value because the step runs after this function has returned. The
    // string behind offered is the caller's and must outlive the script.
    return zuvtest::whenShown(kInput, [text, offered] {
        char shown[64] = {};
        GetWindowTextA(zuvtest::dialogItem(kInput, 3), shown, sizeof shown);
        if (offered) *offered = shown;
        // Item 3 is the edit field. It is read before it is overwritten, so offered holds the
        // default even when another text is typed.
        if (!text.empty()) SetWindowTextA(zuvtest::dialogItem(kInput, 3), text.c_str());
        zuvtest::clickItem(kInput, 1);
    });
}

std::vector<double> zs(const Borehole* b) {
    std::vector<double> out;
    for (const BoreholeContact* c = b->contacts; c; c = c->next) out.push_back(c->z);
    return out;
}

bool toldText(const std::string& text) {
    for (const auto& [kind, said] : told())
        if (said == text) return true;
    return false;
}

TEST_F(BoreholeTools, CreatedInPlanViewAtTheTypedZWithFourMaterials) {
    // The view matrix has to be rebuilt after each change of view, since the tools turn screen
    // points into world points.
    vwSetPlanView();
    vwBuildViewMatrix();
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({answerInput("100")});
        bhCreateBoreholeTool(40, 60);
    });
    ASSERT_NE(boreholeList, nullptr);
    const Borehole* b = boreholeList;
    EXPECT_STREQ(b->name, "new borehole");
    // The typed 100 becomes the top contact and the others follow 10 lower each, so the bottom
    // point must land on 70.
    EXPECT_EQ(zs(b), (std::vector<double>{100, 90, 80, 70}));
    std::vector<int> ids;
    for (const BoreholeContact* c = b->contacts; c; c = c->next) {
        ids.push_back(c->material->id);
        // The new hole is vertical: each contact shares the plan position of the top point.
        EXPECT_EQ(c->x, b->topPoint.x);
        EXPECT_EQ(c->y, b->topPoint.y);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(b->topPoint.z, 100);
    EXPECT_DOUBLE_EQ(b->bottomPoint.z, 70);
}

TEST_F(BoreholeTools, ObliqueViewIsRefusedAndCancelMakesNothing) {
    vwView.lastObliqueTheta = 30;
    vwView.lastObliqueAlpha = 20;
    vwSetObliqueView();
    vwBuildViewMatrix();
    // No script is running, so the refusal has to come before the input dialog.
    bhCreateBoreholeTool(10, 10);
    EXPECT_EQ(boreholeList, nullptr);
    EXPECT_TRUE(toldText("Boreholes can only be created in plan, front, or side view."));

    vwSetFrontView();
    vwBuildViewMatrix();
    zuvtest::runInToolkit([&] {
        // Item 2 cancels. The front view is an allowed one, so here it is the cancel alone that
        // keeps the list empty.
        zuvtest::IdleScript script({zuvtest::whenShown(kInput, [] { zuvtest::clickItem(kInput, 2); })});
        bhCreateBoreholeTool(10, 10);
    });
    EXPECT_EQ(boreholeList, nullptr);
}

// The screen point a fraction of the way from a hole's first contact to
// its second.
POINT between(const Borehole* b, double t) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    const BoreholeContact* c = b->contacts;
    vwWorldToScreen(c->x, c->y, c->z, &ax, &ay);
    vwWorldToScreen(c->next->x, c->next->y, c->next->z, &bx, &by);
    // Interpolates on the screen, then cuts to whole pixels, so the world point under the result
    // can be off by up to a pixel's worth of elevation. The hole needs at least two contacts.
    return POINT{static_cast<LONG>(ax + t * (bx - ax)), static_cast<LONG>(ay + t * (by - ay))};
}

TEST_F(BoreholeTools, InsertedContactStaysOnOkAndGoesOnCancel) {
    vwSetFrontView();
    vwBuildViewMatrix();
    Borehole* b = hole("A", {1000, 0});
    struct Case {
        int button;
        std::size_t contacts;
    };
    // Cancel comes first: it must leave the hole with its 2 contacts, from which the OK round then
    // reaches 3.
    for (const Case& k : {Case{2, 2}, Case{1, 3}}) {
        // Selected anew in each round because the tool empties the selection whichever button is
        // pressed. A hole is selected through its first contact.
        ASSERT_TRUE(seAppendToSelection(&seSelectedBoreholes, b->contacts));
        const POINT p = between(b, 0.5);
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(kAttributes, [&] { zuvtest::clickItem(kAttributes, k.button); })});
            bhInsertContactTool(p.x, p.y);
        });
        ASSERT_EQ(zs(b).size(), k.contacts) << "button " << k.button;
        EXPECT_EQ(seSelectedBhRegions.first, nullptr);
        EXPECT_EQ(seSelectedBoreholes.first, nullptr);
    }
    // Midway between z 1000 and 0 is 500; the tolerance of 5 takes up the rounding of the click to
    // a pixel.
    EXPECT_NEAR(b->contacts->next->z, 500, 5) << "halfway down on the screen";
    EXPECT_DOUBLE_EQ(b->topPoint.z, 1000);
}

TEST_F(BoreholeTools, AClickOnAContactInsertsNothing) {
    vwSetFrontView();
    vwBuildViewMatrix();
    Borehole* b = hole("A", {1000, 500, 0});
    ASSERT_TRUE(seAppendToSelection(&seSelectedBoreholes, b->contacts));
    double sx = 0, sy = 0;
    const BoreholeContact* middle = b->contacts->next;
    vwWorldToScreen(middle->x, middle->y, middle->z, &sx, &sy);
    // The click falls on the middle contact, cut to whole pixels, and must still count as hitting
    // it. The hole has neighbours above and below, so it is the hit that refuses.
    bhInsertContactTool(static_cast<int>(sx), static_cast<int>(sy));
    EXPECT_EQ(zs(b).size(), 3u);
    EXPECT_TRUE(toldText("Contacts can only be inserted between 2 existing contacts."));
}

TEST_F(BoreholeTools, CopiesOfTwoHolesByTheDefaultOffsetAndOfOneToTypedCoordinates) {
    Borehole* a = hole("A", {10, 0}, 1, 2);
    Borehole* b = hole("B", {20, 5}, 30, 40);
    // Gives B three sample values and A none, so the copying of data can be seen in the totals: 3
    // before and 6 after.
    samples(b, {{1, 2, 3}}, {"one"});
    seAppendToSelection(&seSelectedBoreholes, a->contacts);
    seAppendToSelection(&seSelectedBoreholes, b->contacts);
    std::vector<std::string> offered(3);
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({answerInput("", &offered[0]), answerInput("", &offered[1]),
                                    answerInput("", &offered[2])});
        bhCopyBoreholesCommand();
    });
    // Only the first characters are compared, which leaves the number of decimals in the field
    // open.
    EXPECT_EQ(offered[0].substr(0, 2), "10");
    ASSERT_EQ(bhCountBoreholes(boreholeList), 4);
    // The copies go to the end of the list in selection order: A, B, A (copy), B (copy).
    const Borehole* ca = b->next;
    const Borehole* cb = ca->next;
    EXPECT_STREQ(ca->name, "A (copy)");
    EXPECT_STREQ(cb->name, "B (copy)");
    // Two holes are moved by an offset, here the offered 10 in x and y: (1, 2) becomes (11, 12)
    // and (30, 40) becomes (40, 50). The elevations stay as they were.
    EXPECT_DOUBLE_EQ(ca->topPoint.x, 11);
    EXPECT_DOUBLE_EQ(ca->topPoint.y, 12);
    EXPECT_DOUBLE_EQ(ca->topPoint.z, 10);
    EXPECT_DOUBLE_EQ(cb->topPoint.x, 40);
    EXPECT_DOUBLE_EQ(cb->topPoint.y, 50);
    EXPECT_EQ(zs(cb), (std::vector<double>{20, 5}));
    EXPECT_EQ(bhCountAllSamplePoints(boreholeList), 6);
    // The copied values are appended behind the originals in the same data set.
    EXPECT_EQ(bhtest::valuesOf(boreholeDataSets.first), (std::vector<float>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(seSelectedBoreholes.first, nullptr);

    seAppendToSelection(&seSelectedBoreholes, a->contacts);
    zuvtest::runInToolkit([&] {
        // With one hole selected the inputs are the coordinates of the new top, not offsets, so -5
        // and 7 are taken as they stand and the z offered is the hole's own.
        zuvtest::IdleScript script({answerInput("-5"), answerInput("7"), answerInput("", &offered[2])});
        bhCopyBoreholesCommand();
    });
    EXPECT_EQ(offered[2].substr(0, 2), "10") << "the hole's top z is offered";
    ASSERT_EQ(bhCountBoreholes(boreholeList), 5);
    const Borehole* moved = cb->next;
    EXPECT_DOUBLE_EQ(moved->topPoint.x, -5);
    EXPECT_DOUBLE_EQ(moved->topPoint.y, 7);
    EXPECT_DOUBLE_EQ(moved->topPoint.z, 10);
}

}  // namespace
}  // namespace tools_test
