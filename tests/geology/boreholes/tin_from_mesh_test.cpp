// The TIN through the 2D mesh from borehole data: Contacts -> TIN with the
// 2D mesh method through its dialogs, the water-table mode, the refusals,
// Cancel, and a failed run that leaves no TIN behind.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "boreholes_fixture.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "data/tin/tinlocate.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/geology/boreholes/borehole_tins.h"
#include "ui/geology/boreholes/borehole_tools.h"
#include "ui/mesh/build/tin_from_mesh_command.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/geology/boreholes/borehole_commands.h"

namespace tinfrommeshcommandtest {
namespace {

using bhtest::told;

constexpr int kMethod = 35;
constexpr int kTinAttributes = 56;

// A 2 x 2 block of quadrilaterals over [0, 100]^2, its nodes at z = -99.
// Made inside the toolkit's run: connecting the subsystems starts the
// meshes empty.
void buildMesh() {
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    // The first index runs along x and the second along y.
    MeshNode* at[3][3];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            noNewNode(&me2DMesh.nodes, &at[i][j]);
            // The steps of 50 give 0, 50 and 100. The z of -99 is far outside the contact heights
            // used in the tests, so a mesh height that reaches the TIN uninterpolated stands out.
            at[i][j]->x = 50.0 * i, at[i][j]->y = 50.0 * j, at[i][j]->z = -99;
        }
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            Element* e = nullptr;
            elNewElement(&me2DMesh.elements, &e, nullptr, 4);
            // The corners go round the quadrilateral counterclockwise: for i = j = 0 they are (0,
            // 0), (50, 0), (50, 50) and (0, 50).
            e->nodes[0] = at[i][j], e->nodes[1] = at[i + 1][j], e->nodes[2] = at[i + 1][j + 1],
            e->nodes[3] = at[i][j + 1];
            // Linking and the centroid both work from the element's nodes, so they come after the
            // four corners are set.
            noLinkElementToNodes(e);
            elComputeCentroid(e);
        }
}

// Undoes buildMesh from the links inwards: first the nodes' references to elements, then the
// elements, then the nodes they refer to. The lists are set up again so that they end as valid
// empty ones.
void freeMesh() {
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
}

class BoreholeTinFromMesh : public bhtest::ViewedBoreholeTest {
protected:
    void TearDown() override {
        // The selections are dropped before the TINs and holes they may point to.
        seClearAllSelections(1);
        tnDeleteAllTins();
        // This global can still point to a triangle of a TIN just deleted, so it is reset before
        // another test could follow it.
        gmLastTriangle = nullptr;
        ViewedBoreholeTest::TearDown();
    }

public:
    // Holes at the plan positions, each with its second contact at z.
    std::vector<BoreholeContact*> holesAt(const std::vector<std::array<double, 3>>& points) {
        std::vector<BoreholeContact*> out;
        int n = 0;
        for (const auto& p : points) {
            // The names H1, H2 and so on follow the order of the points, which the duplicate
            // message relies on. The contacts lie at z + 10, z and z - 10, so the returned one is
            // the middle one.
            Borehole* b = hole(("H" + std::to_string(++n)).c_str(), {p[2] + 10, p[2], p[2] - 10}, p[0], p[1]);
            out.push_back(b->contacts->next);
        }
        return out;
    }
    void select(const std::vector<BoreholeContact*>& contacts) {
        // A failed assertion returns from this helper only, and the calling test goes on.
        for (BoreholeContact* c : contacts) ASSERT_TRUE(seAppendToSelection(&seSelectedInterfaces, c));
    }
protected:
    // Runs the body in the toolkit with the mesh made and the messages
    // recorded, the mesh freed afterwards.
    void inToolkit(const std::function<void()>& body) {
        zuvtest::runInToolkit([&] {
            const GnMessagePresenter boxes = gnSetMessagePresenter(bhtest::record);
            buildMesh();
            // An ASSERT that fails inside the body returns from the body alone, so the mesh is
            // still freed and the former message presenter put back.
            body();
            freeMesh();
            gnSetMessagePresenter(boxes);
        });
    }
};

// Looks for the text among all the messages recorded, so others beside it do not make the check
// fail.
bool toldText(const std::string& text) {
    return std::any_of(told().begin(), told().end(), [&](const auto& said) { return said.second == text; });
}

int lockedVertices(const Tin* tin) {
    int n = 0;
    // The flag itself is added up, which counts the locked vertices as long as it is 0 or 1.
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) n += v->locked;
    return n;
}

}  // namespace

TEST_F(BoreholeTinFromMesh, ContactsToTinWithTheMeshMethodThroughItsDialogs) {
    const auto contacts = holesAt({{10, 10, 20}, {90, 20, 30}, {40, 90, 26}, {60, 60, 24}});
    // The second contact is selected first, so that taking the material from the first selected
    // one differs from taking it from the first hole.
    select({contacts[1], contacts[0], contacts[2], contacts[3]});
    bool meshOffered = false, meshDefault = false;
    int vertices = -1, locked = -1;
    // The range flag starts true and one bad vertex clears it; the selection flag starts false and
    // must be earned.
    bool ranged = true, selectionEmptied = false;
    Material* material = nullptr;
    inToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kMethod,
                                                       [&] {
                                                           // The state of the method button is read while the
                                                           // dialog is up and before OK closes it.
                                                           meshOffered = zuvtest::enabled(zuvtest::dialogItem(kMethod, 4));
                                                           meshDefault = zuvtest::checkState(zuvtest::dialogItem(kMethod, 4)) == 1;
                                                           zuvtest::clickItem(kMethod, 1);
                                                       }),
                                    zuvtest::whenShown(kTinAttributes, [] { zuvtest::clickItem(kTinAttributes, 1); })});
        // Boreholes > Contacts -> TIN...
        const int savedMenu = currentMenuIndex;
        // The handler gets just the item number 6, so the menu it belongs to is set beforehand in
        // this global and restored afterwards.
        currentMenuIndex = 1;
        gsiDoBoreholesMenu(6);
        currentMenuIndex = savedMenu;
        // On failure this leaves only the lambda; the counts then keep their -1 and the
        // expectations further down fail too.
        ASSERT_NE(tnActiveTin, nullptr);
        vertices = tnActiveTin->vertices.count;
        locked = lockedVertices(tnActiveTin);
        material = tnActiveTin->material;
        for (const TinVertex* v = tnActiveTin->vertices.first; v; v = v->next) {
            // A locked vertex must be one of the contacts. The others come from the mesh and must
            // lie between 20 and 30, the lowest and highest contact, which a leftover -99 would
            // not.
            if (v->locked) {
                const bool atAContact = std::any_of(contacts.begin(), contacts.end(), [v](const BoreholeContact* c) {
                    // Exact comparison is intended, since the contact's coordinates are to be
                    // taken over without any calculation.
                    return c->x == v->x && c->y == v->y && c->z == v->z;
                });
                if (!atAContact) ranged = false;
            } else if (v->z < 20 || v->z > 30) {
                ranged = false;
            }
        }
        selectionEmptied = seSelectedInterfaces.first == nullptr;
    });
    EXPECT_TRUE(meshOffered);
    EXPECT_TRUE(meshDefault);
    // Nine mesh nodes and four contacts; none of the contacts falls on a node.
    EXPECT_EQ(vertices, 9 + 4);
    EXPECT_EQ(locked, 4);
    EXPECT_TRUE(ranged) << "contacts locked at their z, mesh vertices between the data";
    EXPECT_EQ(material, contacts[1]->material) << "the first selected contact's material";
    EXPECT_TRUE(selectionEmptied);
}

// The command returns true when it made no TIN, and that holds for a cancel as well as for a
// refusal. Cancel differs only in that the attributes dialog was shown and no message is expected.
TEST_F(BoreholeTinFromMesh, RefusalsAndCancelLeaveNoTin) {
    struct Case {
        const char* what;
        bool waterTable;
        std::function<void(BoreholeTinFromMesh*)> setUp;
        bool attributesShown;
        std::string message;  // empty: none
    };
    const std::vector<Case> cases = {
        {"contacts at one plan position", false,
         [](BoreholeTinFromMesh* t) {
             // The first and third holes share (10, 10), so the message names H1 and H3 and leaves
             // out H2.
             const auto c = t->holesAt({{10, 10, 20}, {90, 20, 30}, {10, 10, 26}});
             t->select(c);
         },
         false,
         "Selected interfaces have same XY location at X=10, Y=10 for boreholes: H1, H3.  (Duplicate boreholes "
         "possibly exist)."},
        {"two water tables", true,
         [](BoreholeTinFromMesh* t) {
             t->holesAt({{10, 10, 20}, {90, 20, 30}, {40, 90, 26}});
             int n = 0;
             for (Borehole* b = boreholeList; b; b = b->next, ++n) {
                 // Only the first two of the three holes get the flag, one short of the three a
                 // TIN needs.
                 b->hasWaterTable = n < 2;
                 b->waterTableElevation = 15;
             }
         },
         false,
         "Less than three boreholes have a watertable defined.  Cannot create a tin with less than three vertices"},
        {"cancel in the attributes", false,
         [](BoreholeTinFromMesh* t) { t->select(t->holesAt({{10, 10, 20}, {90, 20, 30}, {40, 90, 26}})); }, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told().clear();
        c.setUp(this);
        bool shown = false, failed = false;
        inToolkit([&] {
            // Cases refused before the attributes dialog run with an empty script, as nothing is
            // to be answered.
            std::vector<std::function<bool()>> steps;
            if (c.attributesShown)
                steps.push_back(zuvtest::whenShown(kTinAttributes, [&] {
                    shown = true;
                    zuvtest::clickItem(kTinAttributes, 2);
                }));
            zuvtest::IdleScript script(steps);
            failed = bmMakeTinFrom2DMesh(c.waterTable);
        });
        EXPECT_TRUE(failed);
        EXPECT_EQ(shown, c.attributesShown);
        EXPECT_EQ(tnFirstTin, nullptr);
        // An empty text marks the cancel case, where no message is looked for.
        if (!c.message.empty()) {
            EXPECT_TRUE(toldText(c.message));
        }
        seClearAllSelections(1);
        bhDeleteAllBoreholes();
    }
}

TEST_F(BoreholeTinFromMesh, WaterTablesOfTheHolesThatHaveOneGoIntoANewTinBesideTheSelectedOne) {
    holesAt({{10, 10, 20}, {90, 20, 30}, {40, 90, 26}, {60, 60, 24}});
    int n = 0;
    for (Borehole* b = boreholeList; b; b = b->next, ++n) {
        // The second hole is left without a water table although it gets an elevation below. Three
        // holes remain, just enough for a TIN.
        b->hasWaterTable = n != 1;
        b->waterTableElevation = 10 + n;
    }
    Tin* old = nullptr;
    Tin* made = nullptr;
    int oldVertices = -1, vertices = -1, locked = -1;
    bool failed = true;
    inToolkit([&] {
        old = tnNewTin();
        tnSetActiveTin(old);
        // The old TIN is both active and selected, the state in which the command could have put
        // its vertices into it.
        seInsertTinIntoSelectedTins(old, 0);
        zuvtest::IdleScript script(
            {zuvtest::whenShown(kTinAttributes, [] { zuvtest::clickItem(kTinAttributes, 1); })});
        failed = bmMakeTinFrom2DMesh(true);
        made = tnActiveTin;
        // The old TIN was made without vertices, so any number but 0 here would mean that the
        // command had written to it.
        oldVertices = old->vertices.count;
        if (made) vertices = made->vertices.count, locked = lockedVertices(made);
    });
    EXPECT_FALSE(failed);
    EXPECT_NE(made, old);
    EXPECT_EQ(oldVertices, 0) << "the selected TIN is left alone";
    // Nine mesh nodes plus the water tables of H1, H3 and H4.
    EXPECT_EQ(vertices, 9 + 3) << "the hole without a water table gives nothing";
    EXPECT_EQ(locked, 3);
}

TEST_F(BoreholeTinFromMesh, AFailedInterpolationTakesTheNewTinAwayAndTheFormerIsActiveAgain) {
    // Contacts in a line: no triangulation to interpolate over.
    select(holesAt({{10, 10, 20}, {20, 20, 30}, {30, 30, 26}}));
    Tin* former = nullptr;
    Tin* active = nullptr;
    int tins = -1;
    bool failed = false;
    inToolkit([&] {
        // An empty TIN is made active first, so that there is a former one to go back to after the
        // failure.
        former = tnNewTin();
        tnSetActiveTin(former);
        // The attributes dialog is accepted, so the run gets past it and fails later, at the
        // interpolation.
        zuvtest::IdleScript script(
            {zuvtest::whenShown(kTinAttributes, [] { zuvtest::clickItem(kTinAttributes, 1); })});
        failed = bmMakeTinFrom2DMesh(false);
        active = tnActiveTin;
        tins = 0;
        for (const Tin* t = tnFirstTin; t; t = t->next) ++tins;
    });
    EXPECT_TRUE(failed);
    // The one TIN left is the former, which the next check confirms by its pointer.
    EXPECT_EQ(tins, 1);
    EXPECT_EQ(active, former);
}

}  // namespace tinfrommeshcommandtest
