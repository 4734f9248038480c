// The plot axes record and its keys in the settings file.
#include <string>

#include "foundation/settings_registry.h"
#include "render/axes/plot_axes.h"

PlotAxes axPlotAxes = {};
AxesPlacement axPlacement = {};
AxHooks axHooks;

namespace {

const char* const kSection = "Plot Axes Options";

// The keys of the section: two global ones, then eleven for each axis in
// axis order. The rows without a key are the reader's steps after the key
// before them.
const StBlock& axiPlotAxesBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, kSection);
        b.b("Display Axes", &axPlotAxes.displayAxes, 0);
        b.b("Use Expo. Not.", &axPlotAxes.useExponential, 0);
        for (int i = 0; i < axAxisCount; ++i) {
            PlotAxis& a = axPlotAxes.axes[i];
            const int n = i + 1;
            const int shown = (i % 4 == 0) ? 1 : 0;  // the three axes through the minimum corner
            b.setInt(&a.id, i);
            b.b(nullptr, &a.line.display, shown).numbered("Display Axis %d", n);
            b.color(nullptr, &a.line.color, 1).numbered("Axis Color %d", n);
            b.setInt(&a.line.kind, dsLine);
            b.setInt(&a.line.u.line.width, 1);
            // Axis 9's label flag has always been stored with a small l.
            b.b(nullptr, &a.label.display, shown).numbered(n == 9 ? "Display Axis label %d" : "Display Axis Label %d", n);
            b.color(nullptr, &a.label.color, 9).numbered("Axis Label Color %d", n);
            b.b(nullptr, &a.ticks.display, shown).numbered("Display Ticks %d", n);
            b.color(nullptr, &a.ticks.color, 1).numbered("Tick Color %d", n);
            b.setInt(&a.ticks.kind, dsLine);
            b.setInt(&a.ticks.u.line.width, 1);
            b.b(nullptr, &a.numbers.display, shown).numbered("Display Tick Labels %d", n);
            b.color(nullptr, &a.numbers.color, 9).numbered("Tick Labels Color %d", n);
            b.i(nullptr, &a.tickStyle, 2).range(0, 2, 2).numbered("Tick Style %d", n);
            b.setInt(&a.tickLengthManual, 0);
            b.setInt(&a.labelSizeManual, 0);
            b.setInt(&a.numberSizeManual, 0);
            static const char* const kLabels[3] = {"X", "Y", "Z"};
            b.s(nullptr, a.labelText, sizeof a.labelText, kLabels[i / 4]).numbered("Axis Label %d", n);
            b.i(nullptr, &a.labelOrientation, 0).range(0, 2, 0).numbered("Label Orientation %d", n);
        }
        return bl;
    }();
    return block;
}

}  // namespace

void axReadPlotAxesOptions(const char* path) {
    const std::string file = stResolveFile(path);
    axPlacement.origin = 0;
    axPlacement.coordinates = 0;
    axPlacement.placement = 0;
    for (std::int32_t& mode : axPlotAxes.scaleMode) mode = 0;
    // The lists were built for the settings being replaced.
    axiFreeAxisTriLists();
    stReadBlock(axiPlotAxesBlock(), file.c_str(), path ? StMode::Project : StMode::Defaults);
}

void axWritePlotAxesOptions(const char* path) {
    const std::string file = stResolveFile(path);
    stWriteBlock(axiPlotAxesBlock(), file.c_str());
}

void axFreePlotAxes() { axiFreeAxisTriLists(); }

