// The Particles/Paths dialog played through the headless driver: deleting
// sets, clicks and drags on the two rulers (with the snapping of a time
// series), Cancel after changing sets, what storing the controls marks for
// the display, and the exclusive-or range bar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/models/modpath/particles/particle_set.h"
#include "ui/models/modpath/particles/particles_dialog.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "particle_fixture.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "foundation/trilist.h"
#include "render/style/display_style.h"
#include "ui/select/marks/markers.h"
#include "support/dialog_driver.h"
#include "toolkit/pickers/pickers.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

using particletest::addSet;
using particletest::PathSpec;
using Steps = std::vector<std::function<bool()>>;

constexpr int kDlg = kPtDialog;

HWND item(int id) { return zuvtest::dialogItem(kDlg, id); }
bool on(int id) { return IsWindowEnabled(item(id)) != 0; }
double number(int id) { return std::atof(zuvtest::text(item(id)).c_str()); }
SIZE sizeOf(int id) {
    RECT r{};
    GetClientRect(item(id), &r);
    return SIZE{r.right, r.bottom};
}
// The column at which the ruler reads v.
int columnOf(int ruler, double v, double lo, double hi) {
    const int w = sizeOf(ruler).cx;
    const double e = 0.05 * w;
    return static_cast<int>(std::lround((v - lo) / (hi - lo) * (w - 2 * e + 0.5) + e + 0.5));
}
void press(int ruler, int x) { zuvtest::injectButton(item(ruler), x, sizeOf(ruler).cy / 2, zuvtest::kLeft, true); }
void moveTo(int ruler, int x) { zuvtest::injectMove(item(ruler), x, sizeOf(ruler).cy / 2); }
void release(int ruler, int x) { zuvtest::injectButton(item(ruler), x, sizeOf(ruler).cy / 2, zuvtest::kLeft, false); }
// A pick in a list as the user's click makes it.
void pick(int list, int index) {
    SendMessageA(item(list), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(tkGetWindowHandle(kDlg), WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(item(list)));
    PostMessageA(tkGetWindowHandle(kDlg), WM_NULL, 0, 0);
}
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}
std::function<bool()> shown(std::function<void()> f) { return zuvtest::whenShown(kDlg, std::move(f)); }
std::function<bool()> button(int id) { return act([id] { zuvtest::clickItem(kDlg, id); }); }

std::vector<std::uint32_t> pixels(int ruler) {
    const SIZE s = sizeOf(ruler);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.cy; ++y)
        for (int x = 0; x < s.cx; ++x) out.push_back(zuvtest::canvasPixel(kDlg, ruler, x, y));
    return out;
}
bool uniform(const std::vector<std::uint32_t>& p) {
    for (std::uint32_t v : p)
        if (v != p.front()) return false;
    return true;
}

std::vector<PathSpec> paths(int count, std::vector<double> times) {
    std::vector<PathSpec> out;
    for (int i = 0; i < count; ++i) out.push_back({i + 1, times, 0.0, static_cast<double>(i)});
    return out;
}

class ParticlesDialog : public particletest::ParticleFilesTest {
protected:
    void SetUp() override {
        ParticleFilesTest::SetUp();
        keptMarker_ = seMarkerStyle;
        dpSetDisplayStyle(&seMarkerStyle, dsLine, 0, 0, 1, 0);
        keptDisplay_ = ptDisplayParticles;
    }
    void TearDown() override {
        seMarkerStyle = keptMarker_;
        ptDisplayParticles = keptDisplay_;
        ptSeriesTimes.clear();
        ptSeriesTimeCount = 0;
        ParticleFilesTest::TearDown();
    }
    // Runs the dialog with the steps, then checks every step was taken.
    static void run(const Steps& steps) {
        zuvtest::IdleScript script(steps);
        ptParticlesPathsDialog();
        EXPECT_TRUE(script.finished());
    }

private:
    DisplayStyle keptMarker_;
    BYTE keptDisplay_ = 0;
};

// Deleting the only set leaves clear rulers and a grey dialog; deleting
// one of three makes the first remaining set current, whichever went.
TEST_F(ParticlesDialog, DeletingASetMakesTheFirstCurrent) {
    zuvtest::runInToolkit([&] {
        ASSERT_NE(addSet("only", paths(3, {0, 10, 20}), ptPathlineSet), nullptr);
        std::vector<std::uint32_t> before, after;
        std::string greyed;
        run({shown([&] { before = pixels(kPtTimeRuler); }), button(15), act([&] {
                 after = pixels(kPtTimeRuler);
                 for (int id : {1, 2, 3, 9, 10, 11, 14, 15, 21, 23, 29, 31, 33, 39, 47, 53, 54, 59})
                     greyed += on(id) ? '1' : '0';
                 zuvtest::clickItem(kDlg, 2);
             })});
        EXPECT_EQ(ptSetCount, 0);
        EXPECT_FALSE(uniform(before));
        EXPECT_TRUE(uniform(after));
        // OK, Cancel, the display switch, the label and Import stay.
        EXPECT_EQ(greyed, "111010100000000000");
        EXPECT_TRUE(messages.empty());

        for (int deleted = 0; deleted < 3; ++deleted) {
            SCOPED_TRACE(deleted);
            const char* names[3] = {"A", "B", "C"};
            for (int k = 0; k < 3; ++k) ASSERT_NE(addSet(names[k], paths(k + 2, {0, 5.0 * (k + 1)}), ptPathlineSet), nullptr);
            std::vector<std::string> rows;
            double endParticle = 0;
            run({shown([&] { pick(9, deleted); }), button(15), act([&] {
                     rows = zuvtest::listRows(kDlg, 9);
                     endParticle = number(kPtEndParticleEdit);
                     zuvtest::clickItem(kDlg, 2);
                 })});
            std::vector<std::string> left;
            for (int k = 0; k < 3; ++k)
                if (k != deleted) left.push_back(names[k]);
            EXPECT_EQ(rows, left);
            EXPECT_EQ(particletest::setNames(), left);
            EXPECT_EQ(ptCurrentSet, ptSets[0]);
            EXPECT_EQ(endParticle, ptSets[0]->pathCount);
            ptDeleteAllParticleSets();
        }
    });
}

// A ruler with nothing to choose from takes no click and no drag.
TEST_F(ParticlesDialog, NarrowRulersIgnorePresses) {
    zuvtest::runInToolkit([&] {
        struct Case {
            const char* what;
            std::vector<PathSpec> paths;
            int ruler, first, second;
        };
        const std::vector<Case> cases = {
            {"times spanning 0.5", paths(3, {0, 0.5}), kPtTimeRuler, kPtBeginTimeEdit, kPtEndTimeEdit},
            {"one path", paths(1, {0, 100}), kPtParticleRuler, kPtBeginParticleEdit, kPtEndParticleEdit},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_NE(addSet("narrow", c.paths, ptPathlineSet), nullptr);
            std::string before, after;
            const auto values = [&c] { return zuvtest::text(item(c.first)) + " " + zuvtest::text(item(c.second)); };
            run({shown([&] {
                     before = values();
                     press(c.ruler, sizeOf(c.ruler).cx / 2);
                 }),
                 act([&] { moveTo(c.ruler, sizeOf(c.ruler).cx - 10); }),
                 act([&] { release(c.ruler, sizeOf(c.ruler).cx - 10); }), act([&] {
                     after = values();
                     zuvtest::clickItem(kDlg, 2);
                 })});
            EXPECT_EQ(after, before);
            ptDeleteAllParticleSets();
        }
    });
}

// A click on a time series snaps to the nearer of its times around the
// click, the last time from there on; the end follows 0.5 % of the span
// later, and dragging changes neither.
TEST_F(ParticlesDialog, TimeSeriesClicksSnapToItsTimes) {
    zuvtest::runInToolkit([&] {
        // The first particle is released at the second time point.
        ParticleSet* set = addSet("series", {{1, {0, 10, 20}}, {2, {0, 10, 20}}}, ptTimeSeriesSet);
        ASSERT_NE(set, nullptr);
        ParticlePath& late = set->data->paths[0];
        late.filled = static_cast<std::uint8_t*>(std::calloc(3, 1));
        late.filled[1] = late.filled[2] = 1;
        late.times[0] = 0.0;
        struct Click {
            std::function<int()> x;
            double begin, end;
        };
        const std::vector<Click> clicks = {
            {[] { return columnOf(kPtTimeRuler, 12, 0, 20); }, 10, 10.1},
            {[] { return columnOf(kPtTimeRuler, 16, 0, 20); }, 20, 20.1},
            {[] { return sizeOf(kPtTimeRuler).cx - 1; }, 20, 20.1},
            {[] { return 0; }, 0, 0.1},
        };
        std::vector<std::pair<double, double>> got, dragged;
        Steps steps{shown([] {})};
        for (const Click& c : clicks) {
            steps.push_back(act([&c] { press(kPtTimeRuler, c.x()); }));
            steps.push_back(act([&] { got.emplace_back(number(kPtBeginTimeEdit), number(kPtEndTimeEdit)); }));
            steps.push_back(act([] { moveTo(kPtTimeRuler, columnOf(kPtTimeRuler, 5, 0, 20)); }));
            steps.push_back(act([&c] { release(kPtTimeRuler, c.x()); }));
            steps.push_back(act([&] { dragged.emplace_back(number(kPtBeginTimeEdit), number(kPtEndTimeEdit)); }));
        }
        steps.push_back(button(1));
        run(steps);
        ASSERT_EQ(got.size(), clicks.size());
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(got[i].first, clicks[i].begin);
            EXPECT_DOUBLE_EQ(got[i].second, clicks[i].end);
            EXPECT_EQ(dragged[i], got[i]);
        }
        EXPECT_EQ(ptSeriesTimes, (std::vector<double>{0, 10, 20}));
        EXPECT_DOUBLE_EQ(set->beginTime, 0.0);
        EXPECT_EQ(ptSetCount, 1);
    });
}

// A drag to the left of the first click moves the begin, to the right the
// end; past the ruler's end it gives exactly the end of the range.
TEST_F(ParticlesDialog, DragsMoveBeginLeftAndEndRight) {
    zuvtest::runInToolkit([&] {
        ParticleSet* set = addSet("paths", paths(37, {0, 50, 100}), ptPathlineSet);
        ASSERT_NE(set, nullptr);
        std::vector<double> seen;
        const auto record = [&](std::initializer_list<int> ids) {
            return act([&seen, ids] {
                for (int id : ids) seen.push_back(number(id));
            });
        };
        const auto x = [](double v) { return columnOf(kPtTimeRuler, v, 0, 100); };
        const auto p = [](double v) { return columnOf(kPtParticleRuler, v + 0.5, 1, 37); };
        run({shown([&] { press(kPtTimeRuler, x(50)); }), act([&] { moveTo(kPtTimeRuler, x(20)); }),
             record({kPtBeginTimeEdit, kPtEndTimeEdit}), act([&] { release(kPtTimeRuler, x(20)); }),
             act([&] { press(kPtTimeRuler, x(50)); }), act([&] { moveTo(kPtTimeRuler, x(80)); }),
             record({kPtBeginTimeEdit, kPtEndTimeEdit}),
             act([&] { moveTo(kPtTimeRuler, sizeOf(kPtTimeRuler).cx - 1); }), record({kPtEndTimeEdit}),
             act([&] { release(kPtTimeRuler, 0); }),
             act([&] { press(kPtParticleRuler, p(10)); }), act([&] { moveTo(kPtParticleRuler, p(4)); }),
             record({kPtBeginParticleEdit, kPtEndParticleEdit}), act([&] { moveTo(kPtParticleRuler, p(30)); }),
             record({kPtBeginParticleEdit, kPtEndParticleEdit}), act([&] { release(kPtParticleRuler, 0); }),
             button(1)});
        ASSERT_EQ(seen.size(), 9u);
        EXPECT_NEAR(seen[0], 20, 1.0);
        EXPECT_NEAR(seen[1], 50, 1.0);
        EXPECT_NEAR(seen[2], 50, 1.0);
        EXPECT_NEAR(seen[3], 80, 1.0);
        EXPECT_EQ(seen[4], 100.0);
        EXPECT_EQ(seen[5], 4);
        EXPECT_EQ(seen[6], 10);
        EXPECT_EQ(seen[7], 4);
        EXPECT_EQ(seen[8], 30);
        // OK stored the ranges and rebuilt the geometry.
        EXPECT_NEAR(set->beginTime, 50, 1.0);
        EXPECT_EQ(set->endTime, 100.0);
        EXPECT_EQ(set->firstPath, 4);
        EXPECT_EQ(set->lastPath, 30);
        EXPECT_EQ(set->dirtyFlags & 9, 0);
        EXPECT_GT(set->trilist->ntris, 0);
    });
}

// Changing sets stores the set left; Cancel then drops only what was
// edited since, and gives the display switch back.
TEST_F(ParticlesDialog, CancelKeepsTheSetLeftAndDropsTheRest) {
    zuvtest::runInToolkit([&] {
        ParticleSet* a = addSet("A", paths(4, {0, 10}), ptPathlineSet);
        ParticleSet* b = addSet("B", paths(4, {0, 10}), ptPathlineSet);
        ASSERT_TRUE(a && b);
        ptCurrentSet = a;
        ptDisplayParticles = 1;
        run({shown([] { zuvtest::typeInto(kDlg, 29, "2"); }), act([] { pick(9, 1); }),
             act([] { zuvtest::typeInto(kDlg, 29, "3"); }), act([] { zuvtest::toggleCheck(kDlg, 3); }),
             button(2)});
        EXPECT_EQ(a->pathStep, 2);
        EXPECT_EQ(b->pathStep, 1);
        EXPECT_EQ(ptCurrentSet, b);
        EXPECT_EQ(ptDisplayParticles, 1);
    });
}

// What storing the controls marks: the display is rebuilt (bit 1) only
// when a choice really changed, the values are reloaded (bit 8) for
// another data set, and endpoint sets always overlay their particles.
TEST_F(ParticlesDialog, StoringMarksWhatChanged) {
    zuvtest::runInToolkit([&] {
        struct Case {
            const char* what;
            std::function<ParticleSet*()> make;
            std::function<void()> change;
            std::int32_t dirty;
            std::int32_t flags;
        };
        // Sets as a first OK leaves them: all paths, final location, and
        // "Plot at interval" chosen (the button shown for a set without
        // "Plot at specified times").
        const auto flagged = [](ParticleSet* s, std::int32_t flags) {
            if (s) s->displayFlags = flags;
            return s;
        };
        const auto plain = [flagged] { return flagged(addSet("plain", paths(3, {0, 10}), ptPathlineSet), 1 | 8 | 128); };
        const std::vector<Case> cases = {
            {"visible cells after all paths", plain, [] { zuvtest::chooseRadio(kDlg, 6, 7, 7); }, 1, 2 | 8 | 128},
            {"visible cells kept",
             [flagged] { return flagged(addSet("visible", paths(3, {0, 10}), ptPathlineSet), 2 | 8 | 128); }, [] {}, 0,
             2 | 8 | 128},
            {"nothing changed", plain, [] {}, 0, 1 | 8 | 128},
            {"the plot choice of a new set", [] { return addSet("new", paths(3, {0, 10}), ptPathlineSet); }, [] {}, 1,
             1 | 8 | 128},
            {"another data set",
             [flagged] {
                 EXPECT_EQ(ptiReadParticlePathFile(fixture("two_datasets.pth").c_str()), 1);
                 return flagged(ptCurrentSet, 1 | 8 | 128);
             },
             [] { pick(11, 1); }, 8, 1 | 8 | 128},
            {"an endpoint set", [] { return addSet("ends", paths(3, {10, 0}), ptEndpointSet); }, [] {}, 1,
             1 | 8 | 32},
            {"overlay at interval", plain, [] { zuvtest::toggleCheck(kDlg, 54); }, 1, 1 | 8 | 32 | 128},
            {"overlay at specified times", plain,
             [] {
                 zuvtest::toggleCheck(kDlg, 54);
                 zuvtest::chooseRadio(kDlg, 56, 57, 56);
             },
             1, 1 | 8 | 32 | 64},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ParticleSet* set = c.make();
            ASSERT_NE(set, nullptr);
            set->dirtyFlags = 0;
            if (set->type == ptEndpointSet) set->displayFlags = 9;  // as before the dialog set its overlay
            std::int32_t dirty = -1;
            const std::int32_t oldFlags = set->displayFlags;
            run({shown([&] { c.change(); }), act([&] {
                     // The dialog's own load already set the endpoint overlay.
                     if (set->type == ptEndpointSet) set->displayFlags = oldFlags;
                     ptiStoreDialogValues();
                     dirty = set->dirtyFlags;
                     zuvtest::clickItem(kDlg, 2);
                 })});
            EXPECT_EQ(dirty, c.dirty);
            EXPECT_EQ(set->displayFlags, c.flags);
            ptDeleteAllParticleSets();
        }
    });
}

// The controls that follow other controls: the legend box the code
// colours, the interval edit the overlay and the plot choice; a particle
// path file has no specified times to plot at.
TEST_F(ParticlesDialog, ControlsFollowTheChoices) {
    zuvtest::runInToolkit([&] {
        ParticleSet* file = addSet("file", paths(3, {0, 10}), ptPathFileSet);
        ParticleSet* lines = addSet("lines", paths(3, {0, 10}), ptPathlineSet);
        ParticleSet* ends = addSet("ends", paths(3, {10, 0}), ptEndpointSet);
        ASSERT_TRUE(file && lines && ends);
        const auto state = [](std::vector<std::string>& out) {
            return act([&out] {
                std::string s;
                for (int id : {44, 56, 57, 59}) s += on(id) ? '1' : '0';
                out.push_back(s);
            });
        };
        std::vector<std::string> seen;
        ptCurrentSet = lines;
        run({shown([] {}), state(seen), act([] { zuvtest::toggleCheck(kDlg, 54); }), state(seen),
             act([] { zuvtest::chooseRadio(kDlg, 56, 57, 56); }), state(seen),
             act([] { zuvtest::chooseRadio(kDlg, 56, 57, 57); }), state(seen),
             act([] { zuvtest::toggleCheck(kDlg, 54); }), state(seen), act([] { pick(9, 0); }), state(seen),
             act([] { zuvtest::toggleCheck(kDlg, 54); }), state(seen), act([] { pick(9, 2); }), state(seen),
             act([] { zuvtest::chooseRadio(kDlg, 39, 43, 41); }), state(seen),
             act([] { zuvtest::chooseRadio(kDlg, 39, 43, 39); }), state(seen), button(2)});
        EXPECT_EQ(seen, (std::vector<std::string>{
                            "0000",  // pathlines without overlay
                            "0111",  // overlay on, plotted at an interval
                            "0110",  // at specified times: no interval
                            "0111",
                            "0000",  // overlay off
                            "0000",  // the particle path file
                            "0011",  // its overlay: no specified times
                            "0000",  // the endpoint set overlays always; nothing to choose
                            "1000",  // starting zone colours with a legend
                            "0000",
                        }));
    });
}

// Symbol... and Line Style... edit the current set's two styles.
TEST_F(ParticlesDialog, SymbolAndLineStyleEditTheCurrentSet) {
    zuvtest::runInToolkit([&] {
        ParticleSet* set = addSet("styled", paths(3, {0, 10}), ptPathlineSet);
        ASSERT_NE(set, nullptr);
        run({shown([] { zuvtest::clickItem(kDlg, 47); }),
             zuvtest::whenShown(AP_SYMBOL_DIALOG, [] { zuvtest::clickSwatch(AP_SYMBOL_DIALOG, 13, 17); }),
             zuvtest::whenShown(AP_SYMBOL_DIALOG, [] { zuvtest::clickItem(AP_SYMBOL_DIALOG, 1); }),
             act([] { zuvtest::clickItem(kDlg, 53); }),
             zuvtest::whenShown(AP_LINE_DIALOG, [] { zuvtest::typeInto(AP_LINE_DIALOG, 5, "4"); }),
             zuvtest::whenShown(AP_LINE_DIALOG, [] { zuvtest::clickItem(AP_LINE_DIALOG, 1); }), button(2)});
        EXPECT_EQ(set->symbolStyle.color, 17);
        EXPECT_EQ(set->symbolStyle.kind, dsSymbol);
        EXPECT_EQ(set->lineStyle.u.line.width, 4);
    });
}

// Typed values are held to the limits of their edits, and a pick below
// the list's rows changes nothing.
TEST_F(ParticlesDialog, TypedValuesAndPicksStayWithinBounds) {
    zuvtest::runInToolkit([&] {
        ParticleSet* a = addSet("A", paths(5, {0, 10}), ptPathlineSet);
        ParticleSet* b = addSet("B", paths(5, {0, 10}), ptPathlineSet);
        ASSERT_TRUE(a && b);
        std::string endParticle, beginTime;
        ParticleSet* current = nullptr;
        int barRuler = 0, barX = 0, expectedX = -1;
        run({shown([] { zuvtest::typeInto(kDlg, kPtBeginParticleEdit, "3"); }), act([&] {
                 // The particle ruler shows the typed range at the next event.
                 ptiLastRangeBar(&barRuler, &barX, nullptr, nullptr, nullptr);
                 const int w = sizeOf(kPtParticleRuler).cx, m = static_cast<int>(std::floor(0.05 * w + 0.5));
                 expectedX = static_cast<int>(std::floor(2.0 / 4 * (w - 2 * m) + m + 0.5));
                 zuvtest::typeInto(kDlg, kPtEndParticleEdit, "999");
             }),
             act([] { zuvtest::typeInto(kDlg, kPtBeginTimeEdit, "-4"); }), act([] { pick(9, 7); }), act([&] {
                 endParticle = zuvtest::text(item(kPtEndParticleEdit));
                 beginTime = zuvtest::text(item(kPtBeginTimeEdit));
                 current = ptCurrentSet;
                 zuvtest::clickItem(kDlg, 1);
             })});
        EXPECT_EQ(barRuler, kPtParticleRuler);
        EXPECT_EQ(barX, expectedX);
        EXPECT_EQ(b->firstPath, 3);
        EXPECT_EQ(std::atoi(endParticle.c_str()), 5);
        EXPECT_EQ(std::atof(beginTime.c_str()), 0.0);
        EXPECT_EQ(current, b);
        EXPECT_EQ(b->lastPath, 5);
        EXPECT_EQ(b->beginTime, 0.0);
        EXPECT_EQ(messages.texts().size(), 2u);
    });
}

// An unknown set kind is refused with a Stop message; a set whose points
// share one time stays, with a warning and a time ruler without range.
TEST_F(ParticlesDialog, SetsTheRulersCannotShow) {
    zuvtest::runInToolkit([&] {
        ParticleSet* odd = addSet("odd", paths(2, {0, 10}), 16);
        ASSERT_NE(odd, nullptr);
        run({shown([] {}), button(2)});
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Error:  Unknown particle type.  Choose another particle."});
        ptDeleteAllParticleSets();
        messages.clear();

        ASSERT_NE(addSet("flat", paths(2, {5, 5}), ptPathlineSet), nullptr);
        int barRuler = -1;
        run({shown([] { press(kPtTimeRuler, 40); }), act([] { release(kPtTimeRuler, 40); }), act([&] {
                 // The time ruler shows no range: the bar drawn last is the particle ruler's.
                 ptiLastRangeBar(&barRuler, nullptr, nullptr, nullptr, nullptr);
                 zuvtest::clickItem(kDlg, 1);
             })});
        EXPECT_EQ(ptSetCount, 1);
        EXPECT_EQ(barRuler, kPtParticleRuler);
        EXPECT_EQ(messages.texts(),
                  std::vector<std::string>{"There is no difference between your beginning time and ending time."});
    });
}

// The range bar is drawn in exclusive-or within the margins: drawn twice
// it leaves every pixel as it was.
TEST_F(ParticlesDialog, RangeBarDrawnTwiceLeavesTheRuler) {
    zuvtest::runInToolkit([&] {
        ASSERT_NE(addSet("bars", paths(37, {0, 10}), ptPathlineSet), nullptr);
        struct Case {
            double from, to;
        };
        std::vector<std::vector<int>> rects;
        std::vector<bool> changed, restored;
        int w = 0;
        run({shown([&] {
                 w = sizeOf(kPtParticleRuler).cx;
                 for (const Case& c : {Case{3, 7}, Case{-10, 100}, Case{20, 20}}) {
                     const auto before = pixels(kPtParticleRuler);
                     ptiDrawRangeBar(0, kPtParticleRuler, c.from, c.to, 1, 37);
                     std::vector<int> r(5);
                     ptiLastRangeBar(&r[0], &r[1], &r[2], &r[3], &r[4]);
                     rects.push_back(r);
                     changed.push_back(pixels(kPtParticleRuler) != before);
                     ptiDrawRangeBar(0, kPtParticleRuler, c.from, c.to, 1, 37);
                     restored.push_back(pixels(kPtParticleRuler) == before);
                 }
             }),
             button(2)});
        ASSERT_EQ(rects.size(), 3u);
        EXPECT_EQ(changed, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(restored, (std::vector<bool>{true, true, true}));
        const int m = static_cast<int>(std::floor(0.05 * w + 0.5));
        for (const auto& r : rects) EXPECT_EQ(r[0], kPtParticleRuler);
        // From 3 to 7 of 1 to 37; a range beyond both ends is cut to the axis.
        const int x3 = static_cast<int>(std::floor(2.0 / 36 * (w - 2 * m) + m + 0.5));
        EXPECT_EQ(rects[0][1], x3);
        EXPECT_EQ(rects[0][3], static_cast<int>(std::floor(6.0 / 36 * (w - 2 * m) + m + 1.5 - x3 + 0.5)));
        EXPECT_EQ(rects[1][1], m);
        EXPECT_EQ(rects[1][1] + rects[1][3], w - m);
        // A single particle is still a bar one pixel wide.
        EXPECT_GE(rects[2][3], 1);
    });
}

// The dialog on a pathline set with both rulers and their ranges, for the
// documentation.
TEST_F(ParticlesDialog, Picture) {
    zuvtest::runInToolkit([&] {
        ParticleSet* set = addSet("Site pathlines", paths(24, {0, 40, 90, 160, 250}), ptPathlineSet);
        ASSERT_NE(addSet("Wells (endpoint)", paths(5, {250, 0}), ptEndpointSet), nullptr);
        ASSERT_NE(set, nullptr);
        ptCurrentSet = set;
        set->firstPath = 4;
        set->lastPath = 17;
        set->beginTime = 40;
        set->endTime = 180;
        set->displayFlags |= 32 | 128;
        ptDisplayParticles = 1;
        std::string saved;
        run({shown([] {}), act([&] {
                 saved = zuvtest::savePng(tkGetWindowHandle(kDlg), "particles-dialog");
                 zuvtest::clickItem(kDlg, 2);
             })});
        EXPECT_FALSE(saved.empty());
    });
}

}  // namespace
