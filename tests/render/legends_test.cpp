// Colour-ramp legends (exponent rule, "__NONE__", side by side, text
// colour) and the orientation triad (its corner, its size under z
// magnification, erasing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/datasets/material_options.h"
#include "data/datasets/dataset.h"
#include "data/display/contour_options.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/feature_display_options.h"
#include "render/style/color_ramp_options.h"
#include "render/scene/legend_options.h"
#include "render/scene/legends.h"
#include "render/scene/scene_hooks.h"
#include "scene_window.h"
#include "data/tin/tin_options.h"
#include "tin_builder.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "view_fixture.h"

namespace {

// A recorder and a plan view, with the legend options saved and put back.
class Legends : public ::testing::Test {
protected:
    Legends()
        : view(0.0, 90.0, 1.0, ViewWindow{0.0, 100.0, 0.0, 75.0}), savedRamp(colorRampOptions),
          savedContours(contourOptions), savedBackground(backgroundColor), savedMaterials(mlDisplayMaterialLegend) {
        // Tests start with the legend switched on and colour option 1; those that need it
        // otherwise change it themselves and leave the restoring to the destructor.
        colorRampOptions.displayLegend = 1;
        contourOptions.colorOption = 1;
    }
    ~Legends() override {
        colorRampOptions = savedRamp;
        contourOptions = savedContours;
        backgroundColor = savedBackground;
        mlDisplayMaterialLegend = savedMaterials;
    }
    RenderView view;
    ColorRampOptions savedRamp;
    ContourOptions savedContours;
    std::int32_t savedBackground;
    BYTE savedMaterials;
};

// A TIN showing contours of a data set named `name` over 2 to 37 (or
// nothing contoured with a null name), linked in while it lives.
class ContouredTin {
public:
    // The TIN is given the address of data_, which in turn points at step_, so the object has to
    // stay where it was built while it is linked. With a null name the data set stays active with
    // its range, but the contour display is off.
    explicit ContouredTin(const char* name) : tin_("legend", 1, 1, 10.0), saved_(tinDisplay.displayContours) {
        step_.min = 2.0;
        step_.max = 37.0;
        data_.name = name ? name : "";
        data_.numTimeSteps = 1;
        data_.timeSteps = &step_;
        data_.activeTimeStep = &step_;
        tin_.tin()->vertices.scalarDataSets.active = &data_;
        tinDisplay.displayContours = name ? 1 : 0;
    }
    // Members are destroyed in reverse order, data_ and step_ before tin_. Without this reset the
    // TIN would be torn down while still pointing at a data set that is gone.
    ~ContouredTin() {
        tin_.tin()->vertices.scalarDataSets.active = nullptr;
        tinDisplay.displayContours = saved_;
    }

private:
    TestTin tin_;
    BYTE saved_;
    DataSetTimeStep step_{};
    DataSet data_{};
};

// A legend box at (10, 15), 15 pixels wide, in font 2 and text colour 0.
ColorLegendBox legendBox(double minimum, double maximum, int height, const char* title) {
    // Fields not set below start at zero. The title is cut to the size of its array if it is too
    // long.
    ColorLegendBox box{};
    box.x = 10;
    box.y = 15;
    box.width = 15;
    box.height = height;
    box.minimum = minimum;
    box.maximum = maximum;
    box.font = 2;
    box.textColor = 0;
    std::snprintf(box.title, sizeof box.title, "%s", title);
    return box;
}

}  // namespace

TEST(LegendExponent, SmallOrLargeRangesUseExponentLabels) {
    struct Case {
        double minimum, maximum;
        bool exponent;
    };
    // The limits are strict: 0.0001 and 1e6 still get plain labels, while 5e-5 and 2000000 need
    // exponents. The sign is ignored, as -5e-5 shows, and a bound of exactly zero does not count
    // as small.
    const Case cases[] = {{5e-5, 2.0, true},  {1.0, 2000000.0, true}, {0.0, 100.0, false},
                          {-5e-5, 1.0, true}, {0.0, 1e6, false},      {0.0001, 1.0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(dpiLegendNeedsExponent(c.minimum, c.maximum), c.exponent) << c.minimum << " " << c.maximum;
}

TEST_F(Legends, AContourLegendTitledNoneIsNotDrawn) {
    // The cast gives both list elements the same type; a bare nullptr next to a string literal
    // would leave the loop's list type undeducible.
    for (const char* title : {"Head", static_cast<const char*>(nullptr)}) {
        ContouredTin tin(title);
        view.recorder.clear();
        dpDrawLegends(0, 0, 1, 0, 0, 0, 0, 0);
        EXPECT_EQ(view.recorder.count("ramp") > 0, title != nullptr) << (title ? title : "nothing contoured");
    }
}

TEST_F(Legends, WithTheLegendOptionOffOnlySymbolLegendsAreDrawn) {
    // This TIN would draw a ramp with the fixture's settings, so the zero ramp count below is due
    // to the legend option being off and not to a lack of contours.
    ContouredTin tin("Head");
    // A coverage holding one well: the map's symbol legend frames its row.
    const FeatureDisplayOptions savedMap = featureDisplayOptions;
    feFreeAllCoverages();  // an earlier test may have left the start-up coverage
    feFreeFeatureData();
    // The well is added to currentCoverage, so the coverages and feature data have to be set up
    // again after the freeing above and before the point is created.
    feInitCoverages();
    feInitFeatureData();
    FeaturePoint* well = nullptr;
    feNewFeaturePoint(currentCoverage, &well, 'p');
    well->x = 50, well->y = 50;
    // The attributes hang on the point's node data and make it a well, the symbol the legend has
    // to list.
    feCreateFpointAtts(&well->nodeData->atts, apWell);
    featureDisplayOptions.displayLegend = 1;
    colorRampOptions.displayLegend = 0;
    view.recorder.clear();
    dpDrawLegends(0, 0, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(view.recorder.count("ramp"), 0);
    EXPECT_GT(view.recorder.count("line"), 0);
    // The well goes with the coverages, so later tests find no coverage and must initialise their
    // own, as this one does.
    feFreeAllCoverages();
    feFreeFeatureData();
    featureDisplayOptions = savedMap;
}

TEST_F(Legends, TextsAndFramesTurnBlackOnAWhiteBackground) {
    ContouredTin tin("Head");
    // Only the last colour set is checked: 0 on background 1, and 1 on background 3.
    for (int background : {1, 3}) {
        backgroundColor = background;
        view.recorder.clear();
        dpDrawLegends(0, 0, 1, 0, 0, 0, 0, 0);
        const auto colours = view.recorder.only("color");
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours.back().n, background == 1 ? 0 : 1);
    }
}

TEST_F(Legends, AnEmptyRangeDrawsNothingAndKeepsTheBox) {
    // With minimum and maximum both 4 there is no range to spread colours over. An unchanged x
    // means a following legend would take this place, with no gap left for the missing one.
    ColorLegendBox box = legendBox(4.0, 4.0, 200, "Flat");
    dpiDrawColorLegend(&box);
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(view.recorder.count("ramp"), 0);
}

// On a real canvas: the second legend starts 15 pixels after the wider of
// the first one's bar with labels and its title.
TEST(LegendPicture, TwoLegendsStandSideBySide) {
    runSceneWindow([](int width, int height) {
        ASSERT_GE(width, 400);
        ASSERT_GE(height, 300);
        drSetWindowBackground(1, 0, -1);
        drClearCanvas();
        // The boxes start at x 10, so pixel (2, 2) of the freshly cleared canvas serves as the
        // blank colour against which ink is recognised.
        const std::uint32_t white = scenePixel(2, 2);
        auto rightmostInk = [&](int y0, int y1) {
            // Stays -1 if the rows hold no ink at all.
            int right = -1;
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < width; ++x)
                    if (scenePixel(x, y) != white) right = std::max(right, x);
            return right;
        };
        // The short title is meant to let the bar and its labels decide the advance, the long one
        // to let the title decide it.
        for (const char* title : {"Head", "A title much wider than the bar and its labels"}) {
            drClearCanvas();
            ColorLegendBox box = legendBox(2.0, 37.0, 200, title);
            dpiDrawColorLegend(&box);
            const int right = rightmostInk(0, 260);
            // The bar itself spans x 10 to 25, so ink beyond 25 shows that labels or a title were
            // drawn as well.
            ASSERT_GT(right, 25) << title;
            // The advance is measured in text widths, which end a pixel or
            // two after the last inked column.
            EXPECT_GE(box.x - 15, right - 2) << title;
            EXPECT_LE(box.x - 15, right + 4) << title;
            // The call has moved box.x to the next free position, and the same box is drawn again
            // from there without being reset. Ink further right than one bar width past that
            // position must come from the second legend.
            const int first = box.x;
            dpiDrawColorLegend(&box);
            EXPECT_GT(rightmostInk(0, 260), first + 15) << "the second legend is drawn to the right";
        }
    });
}

// Three materials: the position moves up by the title row, three rows of 20
// pixels and 15, then by the title's ascent; each swatch, 24 x 20 pixels in
// its material's colour, starts 16 pixels above its name's baseline.
TEST(MaterialLegend, ThreeMaterialsTakeSeventyFivePixelsAndTheTitlesAscent) {
    runSceneWindow([](int width, int height) {
        ASSERT_GE(height, 300);
        MaterialList* saved = mlMaterialList;
        // The test works on a list of its own in the global pointer; the earlier list is put back
        // at the end. The new list already holds one material, which makes three with the two
        // added below.
        mlMaterialList = mlInitializeMaterialList();
        ASSERT_NE(mlMaterialList, nullptr);
        for (const char* name : {"clay", "sand"}) {
            Material* m = mlNewMaterial(mlMaterialList);
            std::snprintf(m->name, sizeof m->name, "%s", name);
        }
        // Sorting comes before the colours are handed out, so that colours[row] belongs to the
        // material shown in that row.
        mlSortMaterialsByName(mlMaterialList);
        const int colours[3] = {4, 1, 12};  // clay, material_1, sand
        int k = 0;
        for (Material* m = mlMaterialList->first; m; m = m->next) m->color = colours[k++];
        drSetWindowBackground(3, 0, -1);
        drClearCanvas();
        int titleWidth = 0, ascent = 0, descent = 0;
        // The font number 2 is passed in the form of a pointer. The ascent depends on the font, so
        // it is measured instead of being written into the expected value.
        tkMeasureText("Materials", reinterpret_cast<const void*>(2), &titleWidth, &ascent, &descent);
        const int x = width - 150, start = height - 10;
        int y = start;
        mlDrawMaterialLegend(x, &y);
        EXPECT_EQ(y, start - 75 - ascent);
        const int top = start - 75;
        for (int row = 0; row < 3; ++row) {
            double rgb[3] = {};
            drGetPaletteColor(colours[row], &rgb[0], &rgb[1], &rgb[2]);
            // Palette components run from 0 to 1; they are packed as red, green, blue from the
            // high byte down, to compare with scenePixel.
            const std::uint32_t expected = (std::uint32_t(std::lround(rgb[0] * 255)) << 16) |
                                           (std::uint32_t(std::lround(rgb[1] * 255)) << 8) |
                                           std::uint32_t(std::lround(rgb[2] * 255));
            // The swatches start at top + 4, + 24 and + 44. Being 20 pixels high at a pitch of 20,
            // they touch: the sample at + 22 falls into the next row's swatch, or below the last
            // one. Neighbouring rows therefore need different colours for the second check to mean
            // anything.
            const int swatchTop = top + 20 * (row + 1) - 16;
            EXPECT_EQ(scenePixel(x + 12, swatchTop + 10), expected) << "row " << row;
            EXPECT_NE(scenePixel(x + 12, swatchTop + 22), expected) << "row " << row << " ends after 20 pixels";
        }
        MaterialList* none = nullptr;
        // The swap leaves the global null while the test's list is kept in none. It has to be
        // swapped back before mlDeleteMaterialList, so that the test's list is the one deleted.
        std::swap(mlMaterialList, none);
        int unchanged = start;
        mlDrawMaterialLegend(x, &unchanged);
        EXPECT_EQ(unchanged, start) << "no list, no legend";
        std::swap(mlMaterialList, none);
        mlDeleteMaterialList();
        mlMaterialList = saved;
    });
}

TEST_F(Legends, TheTriadStaysFifteenPixelsFromTheCornerAndKeepsItsSize) {
    // The fixture does not cover the triad's style and length, so they are saved here and put back
    // at the end.
    DisplayStyle saved = triadStyle;
    std::int32_t savedLength = triadLength;
    triadStyle.display = 1;
    triadStyle.color = 5;
    triadLength = 60;
    // Zero means not measured yet. The view 30, 40 comes twice: magnification 1 stores the size,
    // and magnification 10 is compared with it, to within a pixel.
    double reference = 0.0;
    struct Case {
        double theta, alpha, zMagnification;
    };
    for (const Case& c : {Case{0, 90, 1}, Case{0, 90, 8}, Case{30, 40, 1}, Case{30, 40, 10}, Case{200, 15, 0.2},
                          Case{135, -20, 3}}) {
        view.set(c.theta, c.alpha, c.zMagnification);
        view.recorder.clear();
        dpDrawOrientationTriad(0, -1, 0);
        const auto& segments = view.recorder.segments;
        ASSERT_FALSE(segments.empty());
        // Screen y grows downwards, so the bottom edge is the largest y and the top edge the
        // smallest; the starting values lie outside any drawn segment.
        double left = 1e9, bottom = -1e9, top = 1e9, right = -1e9;
        for (const DrawnSegment& s : segments) {
            left = std::min({left, s.x0, s.x1});
            right = std::max({right, s.x0, s.x1});
            bottom = std::max({bottom, s.y0, s.y1});
            top = std::min({top, s.y0, s.y1});
        }
        // The placement keeps the projected axis ends (pulled back a little
        // across the other two axes) 15 pixels from the edges; the cones
        // reach a few pixels either way of them.
        EXPECT_GE(left, 12.0) << c.theta << " " << c.alpha << " " << c.zMagnification;
        EXPECT_LE(left, 22.0) << c.theta << " " << c.alpha << " " << c.zMagnification;
        EXPECT_LE(bottom, view.recorder.height - 12.0) << c.theta << " " << c.alpha;
        EXPECT_GE(bottom, view.recorder.height - 22.0) << c.theta << " " << c.alpha;
        const double size = std::max(right - left, bottom - top);
        // With a length of 60 the larger side of the bounding box may reach 90 pixels.
        EXPECT_LE(size, triadLength * 1.5);
        if (c.theta == 30 && c.alpha == 40) {
            if (reference == 0.0)
                reference = size;
            else
                EXPECT_NEAR(size, reference, 1.0) << "the z magnification does not change the triad";
        }
        // The comparison is exact: drawing the triad must hand back the very magnification it
        // found, or later drawing in this view would be distorted.
        EXPECT_EQ(vwView.zMagnification, c.zMagnification) << "restored";
    }
    triadStyle = saved;
    triadLength = savedLength;
}

TEST_F(Legends, ErasingTheTriadRedrawsItInTheBackgroundColourInPlace) {
    DisplayStyle saved = triadStyle;
    triadStyle.display = 1;
    triadStyle.color = 5;
    view.set(30, 40, 2);
    dpDrawOrientationTriad(0, -1, 0);
    // This is a copy, not a reference, because the recorder is cleared before the second drawing.
    const auto drawn = view.recorder.segments;
    view.recorder.clear();
    dpDrawOrientationTriad(0, -1, 1);
    const auto erased = view.recorder.segments;
    ASSERT_EQ(drawn.size(), erased.size());
    // The view does not change between the two calls, so both should go through the same
    // arithmetic; a segment that moved would leave part of the old triad on the screen.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_DOUBLE_EQ(drawn[i].x0, erased[i].x0);
        EXPECT_DOUBLE_EQ(drawn[i].y1, erased[i].y1);
    }
    const auto colours = view.recorder.only("color");
    ASSERT_FALSE(colours.empty());
    // The background colour has to be set first, ahead of the segments that are to cover the old
    // ones.
    EXPECT_EQ(colours.front().n, backgroundColor);
    triadStyle.display = 0;
    view.recorder.clear();
    dpDrawOrientationTriad(0, -1, 0);
    EXPECT_TRUE(view.recorder.segments.empty()) << "a hidden triad draws nothing";
    triadStyle = saved;
}

TEST_F(Legends, OnAColourCubeTheBarRowsAreRgbColoursOfTheUsersRamp) {
    // Palette type 2 makes the recorder pose as a colour cube, where the bar is drawn in RGB
    // colours instead of ramp positions.
    view.recorder.paletteType = 2;
    ColorLegendBox box = legendBox(0.0, 10.0, 100, "Head");
    dpiDrawColorLegend(&box);
    EXPECT_EQ(view.recorder.count("ramp"), 0);
    const auto rows = view.recorder.only("rgb");
    // A height of 100 gives the rows 0 to 100, which makes 101.
    EXPECT_EQ(rows.size(), 101u) << "one colour a pixel row, bottom and top rows included";
    const auto palettes = view.recorder.only("palette");
    ASSERT_FALSE(palettes.empty());
    EXPECT_EQ(palettes.back().n, 2) << "the colour cube is loaded back";
    // The bottom row has the ramp's low end, the top row its high end.
    ASSERT_GE(rows.size(), 2u);
    // Comparing one colour component is enough to show that the two ends of the bar differ.
    EXPECT_NE(rows.front().a, rows.back().a);
}
