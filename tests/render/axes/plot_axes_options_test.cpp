/*
 * Checks how the plot axes options go between the global axPlotAxes and the [Plot Axes Options]
 * section of an ini file. Reading sets the whole record: a key that is missing or out of range
 * takes its default, and values without a key are reset. The tests therefore put other values in
 * place before a read, to prove that the result came from the read. Keys number the axes from 1
 * and the array from 0, so "Axis Color 3" is found in axes[2].
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/settings_fixture.h"
#include "render/axes/plot_axes.h"
#include "render/render_hooks.h"

namespace {

class PlotAxesOptions : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        axPlotAxes = {};
        axPlacement = {};
    }
    void TearDown() override {
        // The cases switch the axes on; a scene drawn by a later test of the
        // program would otherwise carry them.
        axFreePlotAxes();
        // The record holds the pointers to the built lists, so they are freed before it is
        // cleared; the other way round they would be lost.
        axPlotAxes = {};
        axPlacement = {};
        SettingsTest::TearDown();
    }
    std::string file() const { return projectFile("axes.ini"); }
    // Puts the section's header in front, so a test gives just its key lines, each with its line
    // end.
    void write(const std::string& body) { writeText(file(), "[Plot Axes Options]\n" + body); }
};

// Every value of an axis, to compare two records field by field.
std::vector<std::string> describe(const PlotAxis& a) {
    // Of sizes set by hand only the three flags are included, run together as in "000"; the sizes
    // and the built lists are left out. Width is read for line and ticks alone.
    return {std::to_string(a.id),
            std::to_string(a.line.display) + "/" + std::to_string(a.line.color) + "/" + std::to_string(a.line.kind) +
                "/" + std::to_string(a.line.u.line.width),
            std::to_string(a.label.display) + "/" + std::to_string(a.label.color),
            std::to_string(a.ticks.display) + "/" + std::to_string(a.ticks.color) + "/" +
                std::to_string(a.ticks.kind) + "/" + std::to_string(a.ticks.u.line.width),
            std::to_string(a.numbers.display) + "/" + std::to_string(a.numbers.color),
            std::to_string(a.tickStyle),
            a.labelText,
            std::to_string(a.labelOrientation),
            std::to_string(a.tickLengthManual) + std::to_string(a.labelSizeManual) + std::to_string(a.numberSizeManual)};
}

}  // namespace

TEST_F(PlotAxesOptions, AFileWithoutTheSectionGivesTheDefaults) {
    writeText(file(), "[Other]\nx=1\n");
    axPlotAxes.displayAxes = 1;
    axPlotAxes.scaleMode[1] = 1;
    // Values other than the defaults, so that the zeros expected below must come from the read.
    axPlacement = {2, 1, 1, 0, {}, {}, nullptr};
    axReadPlotAxesOptions(file().c_str());
    EXPECT_EQ(axPlotAxes.displayAxes, 0);
    EXPECT_EQ(axPlotAxes.useExponential, 0);
    EXPECT_EQ(axPlotAxes.scaleMode[1], 0);
    EXPECT_EQ(axPlacement.origin, 0);
    EXPECT_EQ(axPlacement.coordinates, 0);
    EXPECT_EQ(axPlacement.placement, 0);
    for (int i = 0; i < axAxisCount; ++i) {
        const PlotAxis& a = axPlotAxes.axes[i];
        // Axes fall into groups of four for X, Y and Z, and the first of each group is shown: axes
        // 1, 5 and 9.
        const BYTE shown = (i == 0 || i == 4 || i == 8) ? 1 : 0;
        const char* title = i < 4 ? "X" : i < 8 ? "Y" : "Z";
        EXPECT_EQ(describe(a), describe([&] {
                      // Starts from zeros, so whatever is not set here, such as the orientation
                      // and the manual flags, is expected to be 0.
                      PlotAxis e{};
                      e.id = i;
                      e.line = {shown, 1, dsLine};
                      e.line.u.line.width = 1;
                      e.label = {shown, 9, 0};
                      e.ticks = {shown, 1, dsLine};
                      e.ticks.u.line.width = 1;
                      e.numbers = {shown, 9, 0};
                      e.tickStyle = 2;
                      std::snprintf(e.labelText, sizeof e.labelText, "%s", title);
                      return e;
                  }()))
            << "axis " << i + 1;
    }
}

TEST_F(PlotAxesOptions, ValuesOutsideTheirRangesTakeTheDefaults) {
    // Colours end at 20: 21, 25 and -1 fall back to the default while 20 is kept. Tick style ends
    // at 2 and orientation too, so 3 and 5 fall back. A title left blank takes its axis letter.
    write("Axis Color 3=21\nAxis Color 4=-1\nAxis Label Color 3=25\nTick Style 7=3\nLabel Orientation 7=5\n"
          "Label Orientation 8=2\nAxis Label 5=\nAxis Label 6=Depth (m)\nTick Labels Color 2=20\n"
          "Display Axes=257\nDisplay Axis 2=abc\n");
    axReadPlotAxesOptions(file().c_str());
    EXPECT_EQ(axPlotAxes.axes[2].line.color, 1);
    EXPECT_EQ(axPlotAxes.axes[3].line.color, 1);
    EXPECT_EQ(axPlotAxes.axes[2].label.color, 9);
    EXPECT_EQ(axPlotAxes.axes[6].tickStyle, 2);
    EXPECT_EQ(axPlotAxes.axes[6].labelOrientation, 0);
    EXPECT_EQ(axPlotAxes.axes[7].labelOrientation, 2);  // accepted, drawn along the axis
    EXPECT_STREQ(axPlotAxes.axes[4].labelText, "Y");
    EXPECT_STREQ(axPlotAxes.axes[5].labelText, "Depth (m)");
    EXPECT_EQ(axPlotAxes.axes[1].numbers.color, 20);
    EXPECT_EQ(axPlotAxes.displayAxes, 1);  // the low byte of 257
    // Text that is no number reads as 0, which is also the default of axis 2.
    EXPECT_EQ(axPlotAxes.axes[1].line.display, 0);
}

TEST_F(PlotAxesOptions, WritingAndReadingBackKeepsEveryKeyUnderItsAxis) {
    // Gives the defaults to start from, with line and tick widths of 1, which the file does not
    // carry.
    axReadPlotAxesOptions(file().c_str());
    axPlotAxes.displayAxes = 1;
    axPlotAxes.useExponential = 1;
    for (int i = 0; i < axAxisCount; ++i) {
        PlotAxis& a = axPlotAxes.axes[i];
        // The flags follow different remainders, so keys swapped between items or axes show up:
        // index 6 has line, label and ticks off but numbers on. The colours stay within 0 to 20,
        // since a value outside would come back as the default.
        a.line.display = (i % 2) ? 1 : 0;
        a.line.color = i;
        a.label.display = (i % 3) ? 1 : 0;
        a.label.color = 20 - i;
        a.ticks.display = (i % 4) ? 0 : 1;
        a.ticks.color = i + 5;
        a.numbers.display = (i % 5) ? 1 : 0;
        a.numbers.color = i + 8;
        a.tickStyle = i % 3;
        // Quotes inside a title must survive writing and reading.
        std::snprintf(a.labelText, sizeof a.labelText, "Axis \"%d\" title", i + 1);
        a.labelOrientation = i % 2;
    }
    std::vector<std::vector<std::string>> before;
    for (const PlotAxis& a : axPlotAxes.axes) before.push_back(describe(a));
    axWritePlotAxesOptions(file().c_str());

    // 134 keys, with axis 9's label flag under its lower-case spelling.
    const std::string text = readText(file());
    int keys = 0;
    // Counts keys by their equals signs, which works because no title holds one.
    for (std::size_t at = text.find('='); at != std::string::npos; at = text.find('=', at + 1)) ++keys;
    // Eleven values for each of the 12 axes make 132, and the two general switches bring it to
    // 134.
    EXPECT_EQ(keys, 134);
    EXPECT_NE(text.find("Display Axis label 9="), std::string::npos);
    EXPECT_EQ(text.find("Display Axis Label 9="), std::string::npos);
    EXPECT_NE(text.find("Display Axis Label 12="), std::string::npos);

    // Cleared first, so that equal records below can only come from the file.
    axPlotAxes = {};
    axReadPlotAxesOptions(file().c_str());
    EXPECT_EQ(axPlotAxes.displayAxes, 1);
    EXPECT_EQ(axPlotAxes.useExponential, 1);
    for (int i = 0; i < axAxisCount; ++i) EXPECT_EQ(describe(axPlotAxes.axes[i]), before[i]) << "axis " << i + 1;
}

TEST_F(PlotAxesOptions, TheLabelFlagOfAxisNineReadsInEitherSpellingAndWidthsReturnToOne) {
    // Axis 9 shows its label by default, so a 0 proves that the key was found.
    write("Display Axis Label 9=0\n");
    axReadPlotAxesOptions(file().c_str());
    EXPECT_EQ(axPlotAxes.axes[8].label.display, 0);
    write("Display Axis label 9=0\n");
    axReadPlotAxesOptions(file().c_str());
    EXPECT_EQ(axPlotAxes.axes[8].label.display, 0);

    // Widths and manual flags have no key in the section, so any read puts them back to 1 and 0.
    axPlotAxes.axes[3].line.u.line.width = 7;
    axPlotAxes.axes[3].ticks.u.line.width = 4;
    axPlotAxes.axes[3].labelSizeManual = 1;
    axPlotAxes.axes[3].tickLengthManual = 1;
    axReadPlotAxesOptions(file().c_str());
    EXPECT_EQ(axPlotAxes.axes[3].line.u.line.width, 1);
    EXPECT_EQ(axPlotAxes.axes[3].ticks.u.line.width, 1);
    EXPECT_EQ(axPlotAxes.axes[3].labelSizeManual, 0);
    EXPECT_EQ(axPlotAxes.axes[3].tickLengthManual, 0);
}

TEST_F(PlotAxesOptions, ALongTitleIsCutTo254Characters) {
    write("Axis Label 1=" + std::string(400, 'w') + "\n");
    axReadPlotAxesOptions(file().c_str());
    EXPECT_EQ(std::string(axPlotAxes.axes[0].labelText), std::string(254, 'w'));
}

TEST_F(PlotAxesOptions, SaveDefaultsWritesTheSectionInItsPlace) {
    const std::string path = projectFile("project.ini");
    axPlotAxes.displayAxes = 1;
    axPlotAxes.axes[5].line.color = 17;
    ASSERT_TRUE(gsSaveDefaults(path.c_str()));
    const std::string text = readText(path);
    const auto section = text.find("[Plot Axes Options]");
    ASSERT_NE(section, std::string::npos);
    // A missing [Map Draw Tools] fails here as well, since npos is larger than any position.
    EXPECT_LT(text.find("[Map Draw Tools]"), section);
    const auto seep = text.find("[Seep2D BC Display Options]");
    // The section that should follow is checked for order only if it was written.
    if (seep != std::string::npos) {
        EXPECT_GT(seep, section);
    }
    EXPECT_NE(text.find("Axis Color 6=17"), std::string::npos);

    // Moves both values away from what was saved, so the read has something to bring back.
    axPlotAxes.axes[5].line.color = 3;
    axPlotAxes.displayAxes = 0;
    // The section alone is read back: a whole start-up read would set every
    // module's options from the file, records the fixture does not keep
    // among them, and leave them so for later tests (a later picture of
    // observation targets came out with half its ink).
    axReadPlotAxesOptions(path.c_str());
    EXPECT_EQ(axPlotAxes.axes[5].line.color, 17);
    EXPECT_EQ(axPlotAxes.displayAxes, 1);
}
