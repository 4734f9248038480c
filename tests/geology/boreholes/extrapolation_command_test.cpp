// Boreholes > Contacts -> TIN... from the menu with a coverage outline:
// the method dialog offers trimming, and the pieces are made and drawn.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "boreholes_fixture.h"
#include "data/map/coverage/coverage.h"
#include "data/map/topology/build_polygons.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/common/module_codes.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/style/colors.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "ui/geology/boreholes/borehole_tins.h"
#include "ui/geology/boreholes/borehole_tools.h"
#include "ui/map/coverage/map_menus.h"

namespace extrapolation_command_test {
namespace {

// Drives the Contacts -> TIN... menu command end to end in a headless toolkit and checks both the
// TINs and the drawn picture. The fixture swaps shared program state (current module, background,
// display and TIN options) for test values and restores it afterwards. The test puts boreholes, a
// selection of contacts and a closed ring of coverage arcs in place, then queues answers to the
// dialogs before it calls the menu, because the command reads its choices from them. Results leave
// the toolkit callback through captured variables and the global TIN list.
struct Hole {
    double x, y;
    bool data;
};

// The surface of the extrapolation tests, so that the elevations tell
// where they came from.
double surfaceZ(double x, double y) { return 20.0 + 0.3 * x - 0.1 * y + 0.002 * x * y; }

// Follows the global list from its head, so it yields an empty vector when there is no TIN. The
// pointers are borrowed and stay usable until TearDown deletes the TINs.
std::vector<Tin*> allTins() {
    std::vector<Tin*> out;
    for (Tin* t = tnFirstTin; t; t = t->next) out.push_back(t);
    return out;
}

// Boreholes > Contacts -> TIN... with a coverage outline, trimming chosen
// in the method dialog: the pieces are made and drawn in the graphics
// window.
class ExtrapolationCommand : public bhtest::ViewedBoreholeTest {
protected:
    // The globals are copied before the test changes them, so TearDown can put them back for tests
    // that run later in the same process.
    void SetUp() override {
        ViewedBoreholeTest::SetUp();
        savedTinOptions = tinOptions;
        feInitCoverages();
        feInitFeatureData();
        savedBackground = backgroundColor;
        savedTinDisplay = tinDisplay;
        // The Boreholes menu is the borehole module's, whatever module an
        // earlier test left current.
        savedModule = currentModule;
        savedMenuIndex = currentMenuIndex;
        currentModule = MODULE_BOREHOLE;
        currentMenuIndex = MODULE_BOREHOLE - 3;
    }
    void TearDown() override {
        currentModule = savedModule;
        currentMenuIndex = savedMenuIndex;
        feFreeAllCoverages();
        feFreeFeatureData();
        backgroundColor = savedBackground;
        tinDisplay = savedTinDisplay;
        tinOptions = savedTinOptions;
        seClearAllSelections(1);
        tnDeleteAllTins();
        // The triangles have just been deleted, so a pointer remembered from an earlier lookup
        // must not survive into the next test.
        gmLastTriangle = nullptr;
        // Covers a run that stopped early; after a successful command the polygon is already
        // empty.
        bhiEraseExtrapolationPolygon();
        ViewedBoreholeTest::TearDown();
    }
    // Turns the corners into a closed ring: one node per corner, then one arc from each node to
    // the next. Polygons are built last, when every arc is linked to its nodes.
    void outline(const std::vector<Mpoint3>& corners) {
        std::vector<FeaturePoint*> nodes;
        for (const Mpoint3& c : corners) {
            FeaturePoint* p = nullptr;
            feNewFeaturePoint(currentCoverage, &p, 'n');
            p->x = c.x, p->y = c.y;
            nodes.push_back(p);
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            FeatureArc* r = nullptr;
            feNewFeatureArc(currentCoverage, &r);
            r->beginNode = nodes[i];
            // The modulo closes the ring: with four corners, the arc at i = 3 ends at node (3 + 1)
            // % 4 = 0.
            r->endNode = nodes[(i + 1) % nodes.size()];
            feLinkArcToNodes(r);
            r->selected = 1;
        }
        ASSERT_TRUE(feBuildPolygons());
    }
    int savedBackground = 0;
    TinDisplayOptions savedTinDisplay{};
    int savedModule = 0;
    int savedMenuIndex = 0;
    TinEditOptions savedTinOptions{};
};

TEST_F(ExtrapolationCommand, ContactsToTinWithAnOutlineTrimsAndDrawsThePieces) {
    // Holes with and without data alternate, so the bisectors fall near x = 150, 300, 450 and 600.
    // Trimming keeps the strips around 75, 375 and 675, which gives the three TINs expected at the
    // end.
    const std::vector<Hole> holes = {
        {75, 375, true}, {225, 370, false}, {375, 395, true}, {525, 380, false}, {675, 375, true}};
    int i = 0;
    for (const Hole& h : holes) {
        // Plan coordinates are scaled down for the formula: the hole at (75, 375) gives
        // surfaceZ(0.75, 3.75), about 19.86, and so contacts near 24.86, 19.86 and 14.86.
        const double z = surfaceZ(h.x / 100, h.y / 100);
        Borehole* b = hole(("h" + std::to_string(++i)).c_str(), {z + 5, z, z - 5}, h.x, h.y);
        // A hole without data still gets its three contacts; it differs just in having none of
        // them selected.
        if (h.data) {
            ASSERT_TRUE(seAppendToSelection(&seSelectedInterfaces, b->contacts->next));
        }
    }
    // The TIN takes the material of the selected contacts, the second of
    // each hole.
    std::uint8_t created = 0;
    mlGetMaterialById(2, &created)->color = 9;
    outline({{0, 0, 0}, {0, 750, 0}, {750, 750, 0}, {750, 0, 0}});
    backgroundColor = 0;
    zuvtest::useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    std::string picture;
    bool trimmedOffered = false;
    zuvtest::runInToolkit([&] {
        vwView.theta = 0;
        vwView.alpha = 90;
        vwView.zMagnification = 1;
        vwDeriveViewFlags();
        vwInitViewWindow();
        vwSetUpViewMapping();
        vwBuildViewMatrix();
        ASSERT_EQ(vwFrameImage(), 0);
        drSelectCanvas(0, -1);
        dpDrawScene();
        // The script must exist before the menu call below, which opens the dialogs it answers.
        zuvtest::IdleScript script({zuvtest::whenShown(35,
                                                       [&] {
                                                           // Read before the radio button is chosen, so the
                                                           // result reflects what the dialog itself offers.
                                                           trimmedOffered = zuvtest::enabled(zuvtest::dialogItem(35, 7));
                                                           zuvtest::chooseRadio(35, 4, 7, 7);
                                                           zuvtest::typeInto(35, 9, "100");
                                                           zuvtest::clickItem(35, 1);
                                                       }),
                                    zuvtest::whenShown(56, [] { zuvtest::clickItem(56, 1); })});
        // Boreholes > Contacts -> TIN..., then the redraw the menu asks for:
        // every piece, not only the one the command draws.
        gsiDoBoreholesMenu(6);
        // The pieces' triangles and, thicker, the edge of each piece.
        tinDisplay.triangles.display = 1;
        dpSetDisplayStyle(&tinDisplay.boundary, 1, 4, 0, 3, 0);
        tinDisplay.boundary.display = 1;
        drSelectCanvas(0, -1);
        dpDrawScene();
        // Pending drawing has to be finished before the window is saved and its pixels are read.
        drFlush();
        picture = zuvtest::savePng(tkGetWindowHandle(0), "borehole-extrapolated-tin");
        const platform::Surface image = zuvtest::image(tkGetWindowHandle(0));
        std::set<std::uint32_t> seen;
        // The mask drops the top byte, so 0xFF000000 and 0x00000000 count as one color. Two
        // distinct values then mean a real difference in color.
        for (std::uint32_t p : image.pixels) seen.insert(p & 0xFFFFFF);
        EXPECT_GE(seen.size(), 2u) << "the TIN drawn over the background";
    });
    EXPECT_TRUE(trimmedOffered);
    EXPECT_FALSE(picture.empty());
    // Copies the picture when the variable is set and a picture was saved. Overwriting lets a
    // repeated run replace its earlier copy, where copy_file would otherwise throw.
    if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"); docs && !picture.empty())
        std::filesystem::copy_file(picture, std::string(docs) + "/borehole-extrapolated-tin.png",
                                   std::filesystem::copy_options::overwrite_existing);
    const std::vector<Tin*> tins = allTins();
    EXPECT_EQ(tins.size(), 3u) << "the three strips of the data holes";
    for (const Tin* t : tins) EXPECT_GT(t->vertices.scalarDataSets.count, 0) << t->name << " has its elevations";
    // A finished command uses up its input: neither the contact selection nor the extrapolation
    // polygon is left for a following run.
    EXPECT_EQ(seSelectedInterfaces.first, nullptr);
    EXPECT_EQ(extrapolationPolygon.count, 0);
}

}  // namespace
}  // namespace extrapolation_command_test
