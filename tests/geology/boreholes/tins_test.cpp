// TINs from boreholes: the simple surface through the selected contacts
// and through the water tables, the refusals of both commands, the check
// of contacts at one plan position, and contacts added to the active TIN.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "boreholes_fixture.h"
#include "data/tin/tinlocate.h"
#include "ui/geology/boreholes/borehole_tins.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "toolkit/toolkit.h"
#include "ui/geology/boreholes/borehole_commands.h"

namespace {

using bhtest::BoreholeTest;
using bhtest::told;

constexpr int kTinAttributes = 56;

// Puts the globals these tests share back to their empty state after each test: the selection, the
// list of TINs, the last triangle and the extrapolation outline. A new test that sets another
// global should reset it here, or the next test in the process inherits it.
class BoreholeTins : public bhtest::ViewedBoreholeTest {
protected:
    void TearDown() override {
        // The selection is emptied while the contacts it lists still exist, and gmLastTriangle is
        // nulled right after the TINs go, so it keeps no pointer to a triangle of a deleted TIN.
        // The base class tears down last.
        seClearAllSelections(1);
        tnDeleteAllTins();
        gmLastTriangle = nullptr;
        bhiEraseExtrapolationPolygon();
        ViewedBoreholeTest::TearDown();
    }
    // Three holes at the corners of a triangle; their second contacts.
    std::vector<BoreholeContact*> threeHoles() {
        std::vector<BoreholeContact*> out;
        const double xy[3][2] = {{0, 0}, {100, 0}, {0, 100}};
        for (int i = 0; i < 3; ++i) {
            // Hole i has contacts at 50+i, 20+i and 0, so the second contacts lie at z 20, 21 and
            // 22 and can be told apart by elevation alone. The names H1 to H3 come back in the
            // refusal texts.
            Borehole* b = hole(("H" + std::to_string(i + 1)).c_str(), {50.0 + i, 20.0 + i, 0}, xy[i][0], xy[i][1]);
            out.push_back(b->contacts->next);
        }
        return out;
    }
    void selectContacts(const std::vector<BoreholeContact*>& contacts) {
        // The order of the list becomes the selection order, which the vertex order and the
        // material of a TIN are checked against. A failed ASSERT leaves this helper, not the
        // calling test.
        for (BoreholeContact* c : contacts) ASSERT_TRUE(seAppendToSelection(&seSelectedInterfaces, c));
    }
};

bool toldText(const std::string& text) {
    // Matches the whole text exactly and ignores the kind of message, so a change of one space in
    // a command's wording fails the tests.
    for (const auto& [kind, said] : told())
        if (said == text) return true;
    return false;
}

// Walks the linked list instead of reading a stored count, so the result is what is really linked
// into the TIN.
int triangles(const Tin* tin) {
    int n = 0;
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next) ++n;
    return n;
}

TEST_F(BoreholeTins, ContactsWithoutOutlineOrMeshGiveAPlainTriangulationWithoutAMethodDialog) {
    const std::vector<BoreholeContact*> contacts = threeHoles();
    // Picked out of hole order on purpose: third, first, second gives z 22, 20, 21, which neither
    // hole order nor a sort by elevation would give.
    selectContacts({contacts[2], contacts[0], contacts[1]});
    bool methodShown = false;
    zuvtest::runInToolkit([&] {
        // A method dialog would stop the script before the attributes.
        zuvtest::IdleScript script({zuvtest::whenShown(kTinAttributes, [&] {
            // Has to be read inside the callback, while the attributes dialog is up; after the
            // command returns, a method dialog would be closed and the check would pass for the
            // wrong reason.
            methodShown = tkIsWindowShown(35) != 0;
            zuvtest::clickItem(kTinAttributes, 1);
        })});
        bhMakeTinFromContacts();
    });
    EXPECT_FALSE(methodShown);
    ASSERT_NE(tnActiveTin, nullptr);
    const Tin* tin = tnActiveTin;
    std::vector<double> z;
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) {
        z.push_back(v->z);
        EXPECT_TRUE(v->locked);
    }
    EXPECT_EQ(z, (std::vector<double>{22, 20, 21})) << "in selection order";
    EXPECT_EQ(triangles(tin), 1);
    // The TIN takes its material from the first contact selected, which is contacts[2] here. A
    // successful run also empties the selection.
    EXPECT_EQ(tin->material, contacts[2]->material);
    EXPECT_EQ(seSelectedInterfaces.first, nullptr);
}

TEST_F(BoreholeTins, ContactCommandRefusals) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"nothing selected", [] {}, "You must select some contacts first."},
        {"two holes",
         [this] {
             Borehole* a = hole("a", {1, 0});
             Borehole* b = hole("b", {1, 0}, 5);
             // Three contacts from two holes: the number of contacts is enough, so it is the count
             // of distinct boreholes that refuses.
             selectContacts({a->contacts, a->contacts->next, b->contacts});
         },
         "Must have at least three boreholes."},
        {"two contacts",
         [this] {
             const auto c = threeHoles();
             // Two contacts also mean two holes, yet the text expected is the one about contacts.
             selectContacts({c[0], c[1]});
         },
         "Must have at least three contacts selected."},
        {"same plan position",
         [this] {
             const auto c = threeHoles();
             Borehole* twin = hole("Twin", {9, 0}, 100, 0);
             // H2 stands at (100, 0) as well, and both names must appear in the message in
             // selection order. The other two contacts keep the counts above the minimum.
             selectContacts({c[0], c[1], twin->contacts, c[2]});
         },
         "Selected interfaces have same XY location at X=100, Y=0 for boreholes: H2, Twin.  (Duplicate boreholes "
         "possibly exist)."},
        {"a contact that is not a number",
         [this] {
             const auto c = threeHoles();
             c[1]->y = std::numeric_limits<double>::quiet_NaN();
             selectContacts(c);
         },
         "A selected contact of \"H2\" has a coordinate that is not a number."},
    };
    for (const Case& k : cases) {
        told().clear();
        k.setUp();
        // Called without a toolkit script, since each refusal has to come before any dialog opens.
        bhMakeTinFromContacts();
        EXPECT_TRUE(toldText(k.message)) << k.what;
        EXPECT_EQ(tnFirstTin, nullptr) << k.what;
        // Selection before boreholes, because the selected items are contacts owned by the holes.
        // The next case then builds its own holes from nothing.
        seClearAllSelections(1);
        bhDeleteAllBoreholes();
    }
}

TEST_F(BoreholeTins, WaterTablesMakeATinAndTooFewLeaveItUntriangulated) {
    struct Case {
        int waterTables;
        int triangles;
        bool warned;
    };
    for (const Case k : {Case{2, 0, true}, Case{3, 1, false}}) {
        told().clear();
        const double xy[3][2] = {{0, 0}, {100, 0}, {0, 100}};
        for (int i = 0; i < 3; ++i) {
            Borehole* b = hole("w", {10, 0}, xy[i][0], xy[i][1]);
            // With waterTables 2 the holes 0 and 1 have a table and hole 2 does not, so the TIN
            // gets two vertices; with 3 all of them count.
            b->hasWaterTable = i < k.waterTables;
            b->waterTableElevation = 5 + i;
        }
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(
                {zuvtest::whenShown(kTinAttributes, [] { zuvtest::clickItem(kTinAttributes, 1); })});
            bhMakeTinAtWatertable();
        });
        ASSERT_NE(tnActiveTin, nullptr);
        EXPECT_EQ(tnActiveTin->vertices.count, k.waterTables);
        EXPECT_EQ(triangles(tnActiveTin), k.triangles);
        // Compared with the flag rather than just expected, so the case with three tables also
        // proves that the warning stays away. The TIN exists and is active in both cases.
        EXPECT_EQ(toldText("Less than three boreholes have a watertable defined.  Cannot create a tin with less than "
                           "three vertices"),
                  k.warned);
        tnDeleteAllTins();
        bhDeleteAllBoreholes();
    }
    told().clear();
    // The loop has deleted its boreholes, so this call meets an empty list and is refused before a
    // dialog.
    bhMakeTinAtWatertable();
    EXPECT_TRUE(toldText("Boreholes must exist to create a TIN at the watertable."));
}

TEST_F(BoreholeTins, AddedContactsMoveAVertexAtTheirPlaceOrJoinTheTriangulation) {
    bhAddContactsToTin(false);
    EXPECT_TRUE(told().empty()) << "no active TIN only beeps";

    Tin* tin = tnNewTin();
    tnSetActiveTin(tin);
    const double corners[3][2] = {{0, 0}, {100, 0}, {0, 100}};
    for (const auto& p : corners) {
        TinVertex* v = nullptr;
        vrNewVertex(&tin->vertices, &v);
        v->x = p[0];
        v->y = p[1];
    }
    // tnTriangulate answers false on success. The TIN is now one triangle of three vertices.
    ASSERT_FALSE(tnTriangulate(&tin->vertices, &tin->triangles));

    Borehole* onCorner = hole("corner", {7, 3}, 100, 0);
    Borehole* inside = hole("inside", {9, 4}, 20, 20);
    Borehole* outside = hole("outside", {11, 6}, 120, 120);
    // The second contacts carry z 3, 4 and 6. The first lies exactly on a vertex, (20, 20) is
    // inside the triangle and (120, 120) is beyond its long side.
    selectContacts({onCorner->contacts->next, inside->contacts->next, outside->contacts->next});
    bhAddContactsToTin(false);

    EXPECT_EQ(tin->vertices.count, 5) << "the corner was moved, not doubled";
    int moved = 0;
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) {
        if (v->x == 100 && v->y == 0) {
            EXPECT_EQ(v->z, 3);
            EXPECT_TRUE(v->locked);
            ++moved;
        }
    }
    EXPECT_EQ(moved, 1);
    // The count agrees with 2n - h - 2 for n = 5 vertices of which h = 4 are on the hull: 10 - 4 -
    // 2 = 4.
    EXPECT_EQ(triangles(tin), 4) << "one inside splits into three, one outside joins two hull edges";
    EXPECT_EQ(seSelectedInterfaces.first, nullptr);
}

}  // namespace

namespace {

using ExtrapolatedTin = BoreholeTins;

// A square of side 2.5 (corners first) to run out to, and a new empty TIN.
Tin* squareAndTin() {
    // Sets points and count together, as both describe the outline. The TIN belongs to the global
    // list, from which TearDown deletes it, so callers must not free it.
    extrapolationPolygon.points = {{0, 0, 0}, {2.5, 0, 0}, {2.5, 2.5, 0}, {0, 2.5, 0}};
    extrapolationPolygon.count = 4;
    Tin* tin = tnNewTin();
    tnSetActiveTin(tin);
    return tin;
}

TEST_F(ExtrapolatedTin, DensifiedOutlineTakesTheDataElevationAndTheDataPointsInside) {
    Tin* tin = squareAndTin();
    std::vector<BoreholeContact*> contacts;
    // The first three lie inside the square of side 2.5 and the last far outside. Each hole's
    // second contact is at z 5, so the data are flat.
    const double xy[4][2] = {{0.5, 0.5}, {2, 0.7}, {1.2, 2}, {9, 9}};
    for (const auto& p : xy) contacts.push_back(hole("h", {5, 5, 0}, p[0], p[1])->contacts->next);
    selectContacts(contacts);
    // Starts at the opposite of the expected answer, so the command has to write it.
    bool failed = true;
    bhMakeTinWithAutoextrapolation(bhTinExtrapolate, true, 1.0, &failed);
    ASSERT_FALSE(failed);
    ASSERT_EQ(tnActiveTin, tin);
    // A side of 2.5 at a spacing of at most 1.0 is cut into three parts, which adds 2 points: 4
    // corners + 4 * 2 = 12 outline vertices.
    EXPECT_EQ(tin->vertices.count, 12 + 3) << "2 points between corners on each edge; the outside hole dropped";
    std::vector<double> bottomEdge;
    int locked = 0;
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) {
        EXPECT_NEAR(v->z, 5, 1e-9) << "flat data give a flat surface";
        // The locked vertices are the contacts themselves at their exact places; the outline
        // vertices, whose z is computed, stay unlocked.
        if (v->locked) {
            ++locked;
            EXPECT_TRUE((v->x == 0.5 && v->y == 0.5) || (v->x == 2 && v->y == 0.7) || (v->x == 1.2 && v->y == 2));
        }
        if (v->y == 0) bottomEdge.push_back(v->x);
    }
    EXPECT_EQ(locked, 3);
    std::sort(bottomEdge.begin(), bottomEdge.end());
    ASSERT_EQ(bottomEdge.size(), 4u);
    EXPECT_NEAR(bottomEdge[1], 2.5 / 3, 1e-12);
    EXPECT_NEAR(bottomEdge[2], 2 * 2.5 / 3, 1e-12);
    // 2n - h - 2 again, with n = 15 vertices and the h = 12 outline points on the hull: 16
    // triangles.
    EXPECT_EQ(triangles(tin), 2 * 15 - 12 - 2);
}

TEST_F(ExtrapolatedTin, RefusedRunsLeaveNoTin) {
    struct Case {
        int holes;
        int option;
        std::string message;
    };
    for (const Case& k : {Case{2, bhTinExtrapolate, "Must have at least three boreholes"},
                          Case{2, bhTinExtrapolateTrimmed, "Must have at least three boreholes"}}) {
        told().clear();
        squareAndTin();
        for (int i = 0; i < k.holes; ++i) {
            Borehole* b = hole("h", {5, 0}, 0.5 + i * 0.5, 1);
            seAppendToSelection(&seSelectedInterfaces, b->contacts);
        }
        bool failed = false;
        bhMakeTinWithAutoextrapolation(k.option, true, 1.0, &failed);
        EXPECT_TRUE(failed);
        // squareAndTin had made an empty TIN and set it active, so a null list means that the
        // refusal deleted it as well.
        EXPECT_EQ(tnFirstTin, nullptr);
        EXPECT_TRUE(toldText(k.message)) << k.message;
        seClearAllSelections(1);
        bhDeleteAllBoreholes();
        bhiEraseExtrapolationPolygon();
    }
}

}  // namespace
