// The Generate Particles dialog from the MODPATH menu: what OK adds equals
// placing the particles directly with the settings the controls show; the
// arrows and limits of the counts; the groups each method uses; a cell in
// the bottom layer, tracking backward and the release-time choices; and
// the two drawings as the drawing layer receives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "../../../render/geometry/canvas_recorder.h"
#include "ui/models/modpath/starting/generate_particles_dialog.h"
#include "platform/window/window.h"
#include "program_fixture.h"
#include "support/dialog_driver.h"
#include "support/message_log.h"
#include "toolkit/controls/controls.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace generate_particles_dialog_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Ids of the dialog, of the release-time table's window and of the dialog's controls. The ids of
// one radio group are consecutive: 6 to 8 choose the method, 89 and 90 choose a single or several
// release times.
constexpr int kDialog = kMpGenerateParticlesDialog, kTable = 70;
constexpr int kWithin = 6, kFaces = 7, kWaterTable = 8, kSingle = 89, kMultiple = 90, kTime = 91, kEditTimes = 79,
              kQuasi3D = 94;

// Looks the control up in the open dialog, so it can be asked only from a step that runs before OK
// or Cancel closes the window.
bool on(int id) { return IsWindowEnabled(zuvtest::dialogItem(kDialog, id)) != 0; }
void click(int id) { zuvtest::clickItem(kDialog, id); }
void type(int id, const char* text) { zuvtest::typeInto(kDialog, id, text); }
// Picks one button of the method group; the driver is given the first and last id of the group
// along with the chosen one.
void method(int button) { zuvtest::chooseRadio(kDialog, kWithin, kWaterTable, button); }
// Writes the rows as one column into the table, then presses the table window's button 1. The
// column array only points into rows, which outlives the call.
void fillTable(const std::vector<const char*>& rows) {
    const char* const* columns[1] = {rows.data()};
    tkSetSheetStrings(kTable, 5, 1, static_cast<int>(rows.size()), 0, 0, columns);
    zuvtest::clickItem(kTable, 1);
}

using Particle = std::tuple<int, int, int, double, double, double, std::vector<double>>;
// Copies the global linked list into values, so that the result can still be compared after the
// list is deleted. Tuples compare exactly and in list order, so a difference in placement order,
// coordinates or release times counts as a mismatch.
std::vector<Particle> generated() {
    std::vector<Particle> out;
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next)
        out.emplace_back(p->i, p->j, p->k, p->localX, p->localY, p->localZ, p->releaseTimes);
    return out;
}

// Indices as gdGet3DGridCell takes them. In the test grid k = 3 is the bottom layer, which is why
// some cases include such a cell and others avoid it.
struct Cell {
    int i, j, k;
};

class GenerateParticlesTest : public mptest::ModpathProgramTest {
protected:
    // The particle list is global, so it is emptied here, before the base class takes its program
    // down; otherwise one test's particles would still be there for the next.
    void TearDown() override {
        mpDeleteAllStartingParticles();
        ModpathProgramTest::TearDown();
    }
    // Builds a fresh grid and model, then empties the particle list and the selection before
    // selecting the cells. An empty list of cells leaves nothing selected. The cells must exist in
    // the grid, since the looked-up pointer is used at once for its id.
    void setUpModel(const std::vector<Cell>& cells, bool backward = false) {
        resetGrid();
        makeModel(1);
        mpGeneralOptions->trackBackward = backward ? 1 : 0;
        mpDeleteAllStartingParticles();
        seClearSelected3DGridCells(0);
        for (const Cell& c : cells) seSelect3DGridCellByIndex(gdGet3DGridCell(c.i, c.j, c.k)->id, 0);
    }
    // Runs the dialog from the menu with the steps, the first once it is
    // shown, each later one on its own idle turn.
    static void runDialog(const std::vector<std::function<void()>>& body) {
        std::vector<std::function<bool()>> steps;
        for (std::size_t n = 0; n < body.size(); ++n) {
            // A copy, which the lambdas below capture by value, so the script owns its steps and
            // does not depend on the caller's vector.
            auto step = body[n];
            if (n == 0)
                steps.push_back(zuvtest::whenShown(kDialog, step));
            else
                steps.push_back([step] {
                    // Returning true marks the step as done, so it runs once and the script moves
                    // on to the next idle turn.
                    step();
                    return true;
                });
        }
        // The script has to exist before the menu item is chosen, because its steps are what
        // operate the dialog while the menu call is running. The last step must therefore press OK
        // or Cancel; the checks below confirm that the steps ran out and that the window is gone.
        zuvtest::IdleScript script(std::move(steps));
        BYTE quit = 0;
        gsiDo3DGridMenu(&quit, kMpMenuPopup, 18);
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(tkFindWindow(kDialog, 1, 0));
    }
    // Places particles without the dialog, in the order of the given cells, to produce the list
    // that the dialog's result is compared with. The face counts are passed face by face, and a
    // swap of two of them would go unnoticed by the compiler, as they are plain numbers.
    static void direct(const MpGenerationSettings& s, const std::vector<Cell>& cells, const std::vector<double>& times) {
        std::vector<GridCell*> grid;
        for (const Cell& c : cells) grid.push_back(gdGet3DGridCell(c.i, c.j, c.k));
        mpiGenerateParticlesInCells(s.quasi3D != 0, s.method, s.nx, s.ny, s.nz, s.face1NY, s.face1NZ, s.face2NY,
                                    s.face2NZ, s.face3NX, s.face3NZ, s.face4NX, s.face4NZ, s.face5NX, s.face5NY,
                                    s.face6NX, s.face6NY, static_cast<int>(times.size()), times.data(),
                                    static_cast<int>(grid.size()), grid.data());
    }
};

// Starts from default settings and applies the change, so a case names only what differs from the
// dialog's initial state, where the counts are 1.
MpGenerationSettings with(std::function<void(MpGenerationSettings&)> change) {
    MpGenerationSettings s;
    change(s);
    return s;
}

struct GenerateCase {
    const char* what;
    std::vector<Cell> cells;
    std::vector<std::function<void()>> steps;  // the last one presses OK or Cancel
    // When false, nothing is placed directly, so the dialog's result is compared with an empty
    // list.
    bool generated;
    MpGenerationSettings settings;
    // Handed to the direct placement in this order: the table case expects 30, 10, 20 as typed,
    // not sorted beforehand.
    std::vector<double> times;
    bool warned = false;  // the typing was refused with a message
};

// Each case runs the dialog, copies the particles, empties the list, places particles directly
// with the expected settings and compares the two copies.
TEST_F(GenerateParticlesTest, OkPlacesWhatTheControlsShow) {
    const auto ok = [] { click(1); };
    const std::vector<Cell> two = {{2, 2, 1}, {3, 4, 2}};
    const std::vector<GenerateCase> cases = {
        {"the initial settings", two, {ok}, true, {}, {0.0}},
        {"counts by arrows and typed; a typed time",
         two,
         {[] {
              // NX goes from 1 to 2. NZ goes up twice to 3 and back down to 2, which exercises
              // both of its arrows. NY and the time are typed.
              click(16);
              click(20);
              click(20);
              click(21);
              type(12, "3");
              type(kTime, "12.5");
          },
          ok},
         true,
         with([](auto& s) { s.nx = 2, s.ny = 3, s.nz = 2; }),
         {12.5}},
        {"typed counts and times outside their limits or not numbers refused",
         two,
         {[] {
              // The within-cell counts run from 1 to 10, so 25 and 0 are both outside and "x" is
              // no number. The expected settings stay at their defaults and the time at 0, with a
              // message logged.
              type(10, "25");
              type(12, "0");
              type(14, "x");
              type(kTime, "-1");
          },
          ok},
         true,
         {},
         {0.0},
         true},
        {"on the faces, some faces left empty",
         two,
         {[] { method(kFaces); },
          [] {
              // The method was chosen in the step before, because the face controls are disabled
              // while particles go within the cell. A face count may be 0, unlike the within-cell
              // counts, and this case expects no message.
              click(24);  // face 1 NY down to 0
              type(62, "3");
              click(33);  // face 3 NZ up
              type(65, "0");
          },
          ok},
         true,
         with([](auto& s) {
             s.method = kDistributeOnFaces;
             s.face1NY = 0, s.face2NZ = 3, s.face3NZ = 2, s.face6NX = 0;
         }),
         {0.0}},
        {"into the confining bed beneath",
         two,
         {[] {
              // Both cells lie above the bottom layer, so the check box is enabled; a selected
              // cell with k = 3 would grey it.
              zuvtest::toggleCheck(kDialog, kQuasi3D);
              type(14, "2");
          },
          ok},
         true,
         with([](auto& s) { s.quasi3D = 1, s.nz = 2; }),
         {0.0}},
        {"on the water table",
         {{1, 1, 2}, {3, 3, 3}},
         {[] { method(kWaterTable); },
          [] {
              // The water table takes its counts from the face 6 controls: NX is typed as 2 and
              // the arrow takes NY from 1 to 2. One of the cells is in the bottom layer, which
              // this method accepts.
              type(65, "2");
              click(59);
          },
          ok},
         true,
         with([](auto& s) { s.method = kDistributeOnWaterTable, s.face6NX = 2, s.face6NY = 2; }),
         {0.0}},
        {"several release times from the table",
         two,
         {[] { zuvtest::chooseRadio(kDialog, kSingle, kMultiple, kMultiple); },
          [] { click(kEditTimes); },
          [] { fillTable({"30", "10", "20"}); },
          ok},
         true,
         {},
         {30.0, 10.0, 20.0}},
        {"an emptied table, then single: one time 0",
         two,
         {[] { zuvtest::chooseRadio(kDialog, kSingle, kMultiple, kMultiple); },
          [] { click(kEditTimes); },
          [] { fillTable({"", ""}); },
          [] { zuvtest::chooseRadio(kDialog, kSingle, kMultiple, kSingle); },
          ok},
         true,
         {},
         {0.0}},
        {"Cancel generates nothing",
         two,
         {[] { type(10, "4"); }, [] { click(2); }},
         false,
         {},
         {}},
    };
    for (const GenerateCase& c : cases) {
        SCOPED_TRACE(c.what);
        inProgram([&] {
            setUpModel(c.cells);
            // Created before the dialog runs, so that messages raised by the typing are caught.
            zuvtest::MessageLog log;
            runDialog(c.steps);
            EXPECT_EQ(!log.empty(), c.warned);
            // Copied before the list is emptied, because the direct placement fills the same
            // global list and the two results would otherwise be mixed.
            const std::vector<Particle> got = generated();
            mpDeleteAllStartingParticles();
            if (c.generated) direct(c.settings, c.cells, c.times);
            EXPECT_EQ(got, generated());
            // Two empty lists would compare equal, so a case that should generate must also show
            // that something was placed.
            if (c.generated) {
                EXPECT_FALSE(got.empty());
            }
        });
    }
}

// "NX+-" style: the state of each count's increasing and decreasing
// arrows after the steps.
struct ArrowCase {
    const char* what;
    std::function<void()> steps;
    std::vector<std::pair<int, int>> arrows;  // up, down ids
    std::string want;                         // per pair: '+' or '.' then '-' or '.'
};

// An arrow is disabled when its count has reached the limit on that side. Within the cell the
// lower limit is 1, on the faces it is 0.
TEST_F(GenerateParticlesTest, ArrowsStopAtTheLimits) {
    const std::vector<ArrowCase> cases = {
        {"initial counts of 1 cannot go down", [] {}, {{16, 17}, {18, 19}, {20, 21}}, "+.+.+."},
        {"nine steps up reach the top",
         [] {
             // From 1, nine clicks give 10, where the increasing arrow goes grey and the
             // decreasing one stays enabled: ".-".
             for (int n = 0; n < 9; ++n) click(16);
         },
         {{16, 17}},
         ".-"},
        {"typed counts re-evaluate both arrows",
         [] {
             // 10 is the upper limit, which gives ".-" for NY, while 5 lies between the limits and
             // gives "+-" for NZ.
             type(12, "10");
             type(14, "5");
         },
         {{18, 19}, {20, 21}},
         ".-+-"},
        {"face counts at 1 go both ways, at 0 only up",
         [] {
             // Face 1's NY drops from 1 to 0 and reads "+.", while the second pair is left at 1
             // and reads "+-".
             method(kFaces);
             click(24);
         },
         {{23, 24}, {27, 28}},
         "+.+-"},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.what);
        inProgram([&] {
            setUpModel({{2, 2, 1}});
            std::string got;
            // The arrows are read in a second step, one idle turn after the clicks, and that step
            // also cancels the dialog so that the menu call can return.
            runDialog({c.steps, [&] {
                           for (auto [up, down] : c.arrows) {
                               got += on(up) ? '+' : '.';
                               got += on(down) ? '-' : '.';
                           }
                           click(2);
                       }});
            EXPECT_EQ(got, c.want);
        });
    }
}

// Which groups each method leaves enabled: the NX edit, face 1's NY edit,
// face 6's NX edit and its label, the check box and the w.t. button.
TEST_F(GenerateParticlesTest, MethodsEnableTheirGroups) {
    // One digit per control, in the order of the ids. "100011" means that the NX edit, the check
    // box and the water-table button are enabled and the three face 6 and face 1 controls are not.
    const auto state = [] {
        std::string s;
        for (int id : {10, 25, 65, 73, kQuasi3D, kWaterTable}) s += on(id) ? '1' : '0';
        return s;
    };
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        std::vector<std::function<void()>> steps;
        // One entry more than there are steps, since the first is the state before any action.
        std::vector<std::string> want;
    };
    // Choosing the faces turns "100011" into "011111": NX goes off and the face controls come on.
    // The water table leaves "001101", with face 6 and the button itself but no check box. With a
    // bottom-layer cell the fifth digit stays 0 under all three methods.
    const std::vector<Case> cases = {
        {"within, faces, water table and back",
         {{2, 2, 1}},
         {[] { method(kFaces); }, [] { method(kWaterTable); }, [] { method(kWithin); }},
         {"100011", "011111", "001101", "100011"}},
        {"the check box greys the water-table button",
         {{2, 2, 1}},
         {[] { zuvtest::toggleCheck(kDialog, kQuasi3D); }, [] { zuvtest::toggleCheck(kDialog, kQuasi3D); }},
         {"100011", "100010", "100011"}},
        {"a cell in the bottom layer greys the check box for good",
         {{2, 2, 1}, {4, 5, 3}},
         {[] { method(kFaces); }, [] { method(kWaterTable); }, [] { method(kWithin); }},
         {"100001", "011101", "001101", "100001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inProgram([&] {
            setUpModel(c.cells);
            // Each state is read on the turn after the action, once its
            // event has been handled.
            std::vector<std::string> seen;
            std::vector<std::function<void()>> steps;
            for (const auto& s : c.steps)
                steps.push_back([&seen, state, s] {
                    seen.push_back(state());
                    s();
                });
            // Records the outcome of the last action, for which no further step would be left, and
            // closes the dialog.
            steps.push_back([&seen, state] {
                seen.push_back(state());
                click(2);
            });
            runDialog(steps);
            EXPECT_EQ(seen, c.want);
        });
    }
}

// With backward tracking the release-time controls are all disabled, so the time cannot be
// changed. One cell with the initial counts of 1 gives one particle, released at 0.
TEST_F(GenerateParticlesTest, TrackingBackwardStartsEveryParticleAtZero) {
    inProgram([&] {
        setUpModel({{2, 2, 1}}, true);
        std::string states;
        runDialog({[&] {
            for (int id : {kSingle, kMultiple, kTime, kEditTimes}) states += on(id) ? '1' : '0';
            click(1);
        }});
        EXPECT_EQ(states, "0000");
        ASSERT_EQ(mpStartingParticleCount, 1);
        EXPECT_EQ(mpStartingParticles->releaseTimes, std::vector<double>{0.0});
    });
}

// Calls the command directly instead of running a script through the menu, since no dialog is
// expected that steps could operate.
TEST_F(GenerateParticlesTest, NoCellSelectedWarnsAndOpensNothing) {
    for (const bool meshCentred : {false, true}) {
        SCOPED_TRACE(meshCentred ? "nodes of a mesh-centred grid selected" : "nothing selected");
        inProgram([&] {
            setUpModel({});
            if (meshCentred) {
                // The same frame with its values at the nodes: a selection
                // there holds nodes, not cells.
                resetGrid();
                // Destroys the old grid before the new one is built. With the assignment alone,
                // the new grid would be built first and the old one's destructor would run after
                // it.
                grid_.reset();
                grid_ = std::make_unique<BuiltGrid>(true, -2, 1, -3, lines({3, 4, 5, 6, 7}), even(4, 2.0),
                                                    even(3, 10.0), 0, 0, 0, 0, 0);
                gd3DGrid.nodes[0]->selected = 1;
                GridCell** cells = nullptr;
                GridNode** nodes = nullptr;
                // Confirms that the case is what it claims to be: one item is selected and it is a
                // node, with no array of cells returned. The array of nodes belongs to the caller,
                // hence the free.
                ASSERT_EQ(seGetSelectedGridCells(&cells, &nodes), 1);
                EXPECT_EQ(cells, nullptr);
                std::free(nodes);
            }
            zuvtest::MessageLog log;
            mpGenerateStartingPoints();
            EXPECT_EQ(log.texts(), std::vector<std::string>{"Must first select a cell(s) to generate particles"});
            EXPECT_FALSE(tkFindWindow(kDialog, 1, 0));
            EXPECT_EQ(mpStartingParticles, nullptr);
        });
    }
}

TEST_F(GenerateParticlesTest, AsDrawn) {
    inProgram([&] {
        setUpModel({{2, 2, 1}});
        std::string png, typed;
        runDialog({[] { method(kFaces); },
                   [&] {
                       // The text and the picture are taken inside the step, while the window
                       // still exists; Cancel then closes it.
                       type(29, "3");
                       typed = zuvtest::text(zuvtest::dialogItem(kDialog, 29));
                       png = zuvtest::savePng(tkGetWindowHandle(kDialog), "modpath-generate-particles");
                       click(2);
                   }});
        // The picture holds the count as typed; Cancel makes no particle.
        EXPECT_EQ(typed, "3");
        EXPECT_FALSE(png.empty());
        EXPECT_EQ(mpStartingParticles, nullptr);
    });
}

// ---- The drawings --------------------------------------------------------------------------

// The drawings run in the program, on the canvases of the dialog, which is
// closed again afterwards.
class GeneratePreview : public mptest::ModpathProgramTest {
protected:
    template <typename Body>
    void drawn(Body body) {
        // A failed ASSERT in the body returns from the body only, so the dialog, if it is open, is
        // still closed here before the next test.
        inProgram([&] {
            body();
            if (tkFindWindow(kDialog, 1, 0)) tkCloseWindow(kDialog);
        });
    }
};

// The colour set before each drawn marker, and the markers' points.
struct Drawn {
    // Parallel lists: entry n of both belongs to the n-th marker drawn.
    std::vector<int> colours;
    std::vector<std::pair<double, double>> at;
};
Drawn markers(const CanvasRecorder& r) {
    Drawn d;
    // Stays -1 until a colour is set, so a marker drawn before any colour would show up as a
    // mismatch.
    int colour = -1;
    for (const CanvasCall& c : r.calls) {
        if (c.op == "color") colour = c.n;
        if (c.op == "marker") {
            d.colours.push_back(colour);
            d.at.emplace_back(c.a, c.b);
        }
    }
    return d;
}

// The lines drawn in a colour, as (x0, y0, x1, y1).
std::vector<std::vector<double>> linesIn(const CanvasRecorder& r, int wanted) {
    // Follows the pen through the recorded calls: a move sets the start, and a line runs from
    // there to its own end.
    std::vector<std::vector<double>> out;
    int colour = -1;
    double x = 0, y = 0;
    for (const CanvasCall& c : r.calls) {
        if (c.op == "color") colour = c.n;
        if (c.op == "move") x = c.a, y = c.b;
        if (c.op == "line") {
            if (colour == wanted) out.push_back({x, y, c.a, c.b});
            // The pen advances for lines of other colours too; otherwise a line that continues
            // after a change of colour would get the wrong start.
            x = c.a, y = c.b;
        }
    }
    return out;
}

TEST_F(GeneratePreview, WithinCellMarkersLieInTheCellBox) {
    drawn([&] {
        CanvasRecorder r(200, 100);
        r.recordSymbols();
        mpiDrawParticlePreview(with([](auto& s) { s.nx = 2, s.ny = 1, s.nz = 3; }));
        const Drawn d = markers(r);
        // 2 x 1 x 3 counts give six markers, all in colour 9.
        EXPECT_EQ(d.colours, std::vector<int>(6, 9));
        // Front face (40, 30)..(120, 70), depth (+40, -20): y 0.5 puts every
        // marker half way back.
        std::vector<std::pair<double, double>> want;
        // Markers sit at the middle of equal parts: 1/4 and 3/4 for two along x, 1/6, 1/2 and 5/6
        // for three along z. X varies fastest. The first one is at 40 + 20 + 20 = 80 across and 70
        // - 6.67 - 10 = 53.33 down, as y grows downwards.
        for (double z : {1.0 / 6, 0.5, 5.0 / 6})
            for (double x : {0.25, 0.75}) want.emplace_back(40 + 80 * x + 20, 70 - 40 * z - 10);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(d.at.size(), want.size());
        for (std::size_t n = 0; n < want.size(); ++n) {
            EXPECT_NEAR(d.at[n].first, want[n].first, 1e-9);
            EXPECT_NEAR(d.at[n].second, want[n].second, 1e-9);
        }
    });
}

TEST_F(GeneratePreview, HiddenFacesTakeTheirOwnColour) {
    drawn([&] {
        struct Case {
            const char* what;
            MpGenerationSettings s;
            int open, hidden;  // markers in colours 9 and 10
        };
        const std::vector<Case> cases = {
            {"only faces 1, 4 and 5", with([](auto& s) {
                 s.method = kDistributeOnFaces;
                 // One count of 0 empties a face, since its markers are the product of its two
                 // counts. The three faces left have one marker each, in colour 10.
                 s.face2NY = s.face3NX = s.face6NX = 0;
             }),
             0, 3},
            {"every face twice by twice", with([](auto& s) {
                 s.method = kDistributeOnFaces;
                 // Four markers on each of six faces make 24, split evenly between the open and
                 // the hidden faces.
                 s.face1NY = s.face1NZ = s.face2NY = s.face2NZ = s.face3NX = s.face3NZ = 2;
                 s.face4NX = s.face4NZ = s.face5NX = s.face5NY = s.face6NX = s.face6NY = 2;
             }),
             12, 12},
            {"the water table uses face 6 alone", with([](auto& s) {
                 // Three by one markers on face 6. The other faces keep their counts of 1 but add
                 // nothing.
                 s.method = kDistributeOnWaterTable;
                 s.face6NX = 3;
             }),
             3, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            CanvasRecorder r(200, 100);
            r.recordSymbols();
            mpiDrawParticlePreview(c.s);
            const Drawn d = markers(r);
            EXPECT_EQ(std::count(d.colours.begin(), d.colours.end(), 9), c.open);
            EXPECT_EQ(std::count(d.colours.begin(), d.colours.end(), 10), c.hidden);
            // The two colours must account for the whole drawing, so a marker in a third colour
            // fails here.
            EXPECT_EQ(d.colours.size(), static_cast<std::size_t>(c.open + c.hidden));
        }
    });
}

TEST_F(GeneratePreview, TheReceivingBoxIsDrawnInColourOne) {
    drawn([&] {
        // Cell box front (40, 30)..(120, 70), bed box front (40, 70)..(120, 90).
        struct Case {
            const char* what;
            MpGenerationSettings s;
            double topOfInk, bottomOfInk;  // the extent in y of the colour-1 front lines
            int inkLines;
        };
        // A box has 12 edges, and its back is shifted up by 20. The cell's front spans 30 to 70
        // and its back 10 to 50, giving 10 to 70; the bed's 70 to 90 becomes 50 to 90 in the same
        // way. The top face alone has 4 edges, between 30 in front and 10 behind.
        const std::vector<Case> cases = {
            {"the cell", {}, 10, 70, 12},
            {"the confining bed", with([](auto& s) { s.quasi3D = 1; }), 50, 90, 12},
            {"the top face of the cell alone", with([](auto& s) {
                 // The confining bed is switched on as well, to show that the water-table method
                 // still marks the cell's top face and not the bed.
                 s.method = kDistributeOnWaterTable;
                 s.quasi3D = 1;
             }),
             10, 30, 4},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            CanvasRecorder r(200, 100);
            mpiDrawParticlePreview(c.s);
            const auto ink = linesIn(r, 1);
            EXPECT_EQ(static_cast<int>(ink.size()), c.inkLines);
            // Start values far outside the canvas: if no line had colour 1 they would remain and
            // the comparisons below would fail.
            double top = 1e9, bottom = -1e9;
            for (const auto& l : ink) {
                top = std::min({top, l[1], l[3]});
                bottom = std::max({bottom, l[1], l[3]});
            }
            EXPECT_NEAR(top, c.topOfInk, 1e-9);
            EXPECT_NEAR(bottom, c.bottomOfInk, 1e-9);
            // Both boxes are drawn whole, 2 x 12 lines, and whatever is not in colour 1 is in
            // colour 2: 12 lines beside a full box, 20 beside the top face.
            EXPECT_EQ(linesIn(r, 2).size() + ink.size(), 24u);
        }
    });
}

TEST_F(GeneratePreview, FaceLegendNamesEveryFaceAndAxis) {
    drawn([&] {
        CanvasRecorder r(160, 80);
        r.recordSymbols();
        mpiDrawFaceLegend();
        // A sorted copy, so the test depends on which labels are drawn and not on their order.
        std::vector<std::string> texts = r.texts;
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "x", "y", "z"}));
        const Drawn d = markers(r);
        // Three pairs of opposite points around the centre (120, 40): 20 to either side, 20 below
        // and above, and 10 along both directions for the slanted depth axis. They are compared
        // exactly and in drawing order.
        const std::vector<std::pair<double, double>> ends = {{100, 40}, {140, 40}, {120, 60},
                                                             {120, 20}, {110, 50}, {130, 30}};
        EXPECT_EQ(d.at, ends);
        EXPECT_EQ(r.count("polygon"), 3);  // the arrowheads
    });
}

}  // namespace
}  // namespace generate_particles_dialog_test
