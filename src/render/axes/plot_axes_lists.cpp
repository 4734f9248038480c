// The plot axes' display lists: built from the layout, drawn into the
// graphics window or the dialog's preview, written to a DXF export, and
// measured so that framing the view includes them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/axes/plot_axes.h"
#include "render/axes/plot_axes_dialog.h"
#include "render/axes/plot_axes_layout.h"
#include "render/axes/plot_axes_ticks.h"
#include "render/scene/scene_extents.h"
#include "render/geometry/stroke_font.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "toolkit/drawing/draw.h"

namespace {

constexpr int kFontResolution = 10;

// A stored magnification of 0 reads as 1, because the callers divide by the result.
double axiZMagnification() { return vwView.zMagnification != 0.0 ? vwView.zMagnification : 1.0; }

// Leaves *head null, so a second call on the same chain does nothing. The successor is read before
// the free, since the list's own next is gone afterwards.
void axiFreeChain(TriList** head) {
    while (*head) {
        TriList* next = (*head)->next;
        soFreeTriList(head);
        *head = next;
    }
}

// The newest list goes in front, so a chain runs from the last tick back to the first. The chain
// holds the list from here on, until axiFreeChain.
void axiPush(TriList** chain, TriList* list) {
    list->next = *chain;
    *chain = list;
}

// A list of one segment from a to b with the normal (0, 0, 1); null after
// the out-of-memory report under the builder's name.
TriList* axiNewSegmentList(const double a[3], const double b[3], const char* who) {
    TriList* list = soInitTriList();
    if (!list) return nullptr;
    list->verts = static_cast<Mpoint3*>(std::malloc(2 * sizeof(Mpoint3)));
    // Cleared, unlike the other two blocks, because only some of the triangle's fields are written
    // below.
    list->tris = static_cast<TriListTriangle*>(std::calloc(1, sizeof(TriListTriangle)));
    list->normals = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3)));
    // One test covers all three blocks: those that succeeded already hang on the list, which is
    // released whole.
    if (!list->verts || !list->tris || !list->normals) {
        gnOutOfMemory(who);
        soFreeTriList(&list);
        return nullptr;
    }
    list->verts[0] = Mpoint3{a[0], a[1], a[2]};
    list->verts[1] = Mpoint3{b[0], b[1], b[2]};
    list->normals[0] = Mpoint3{0.0, 0.0, 1.0};
    // The segment is stored as a triangle whose third corner falls back on the first.
    list->tris[0].vertex[0] = 0;
    list->tris[0].vertex[1] = 1;
    list->tris[0].vertex[2] = 0;
    list->tris[0].kind = 4;
    list->ntris = 1;
    list->nverts = 2;
    list->nnormals = 1;
    return list;
}

// The index of the first component that is not zero: (0, -1, 0) gives 1. An all-zero direction
// gives 0, so the result can be used as an index in any case.
int axiNonzeroAxis(const double d[3]) {
    for (int k = 0; k < 3; ++k)
        if (d[k] != 0.0) return k;
    return 0;
}

bool axiHasZ(const double v[3]) { return v[2] != 0.0; }

// Places a text list: shifted by t, carried out of the grid frame, and in
// a view that magnifies z, shrunk in z about its anchor so that it keeps
// its own proportions on screen.
void axiPlaceText(TriList* text, const double t[3], int side, int along, bool zCorrect) {
    // The shift is measured in the grid frame, so it has to come before the conversion to world
    // coordinates.
    soTranslateTriList(text, t);
    if (axiUsesLocalFrame()) {
        vwTriListGridFrameToWorld(text, axiGridFlag());
        if (text->nnormals > 0) text->normals[0] = Mpoint3{0.0, 0.0, 1.0};
    }
    const double zMag = axiZMagnification();
    if (zCorrect && zMag != 1.0) {
        soComputeTriListBounds(text);
        double anchor[3];
        // The anchor is the text's edge that faces the axis: its minimum on side 0, its maximum
        // otherwise. Shrinking about that edge keeps the gap to the tick.
        for (int k = 0; k < 3; ++k) anchor[k] = side == 0 ? text->bmin[k] : text->bmax[k];
        anchor[along] = (text->bmin[along] + text->bmax[along]) / 2.0;
        const double back[3] = {-anchor[0], -anchor[1], -anchor[2]};
        soTranslateTriList(text, back);
        // With a magnification of 4 and the anchor at z 10, a vertex at z 18 moves to 8, shrinks
        // to 2 and returns to 12. On screen the height of 2 is magnified to 8 again.
        soScaleTriList(text, 1.0, 1.0, 1.0 / zMag);
        soTranslateTriList(text, anchor);
    }
    soComputeTriListBounds(text);
}

// The ticks an axis gets, and the interval between them: an interval too
// fine for the range is stretched by a whole factor.
int axiTickPlan(double lo, double hi, double* step) {
    const double span = (hi - lo) / *step;
    // A reversed range or a span that is not finite gives -1, which the caller takes as no ticks.
    if (!std::isfinite(span) || span < 0.0) return -1;
    // The small addend saves the last tick from rounding: 0.3 / 0.1 comes out just below 3 and
    // would otherwise floor to 2.
    double intervals = std::floor(span + 1e-9);
    if (intervals > axMaxTicks - 1) {
        // If 100 intervals were allowed, 250 would give the factor 3 and leave 83. The whole
        // factor keeps the remaining ticks on positions of the finer spacing, and the caller gets
        // the stretched step back.
        const double factor = std::ceil(intervals / (axMaxTicks - 1));
        *step *= factor;
        intervals = std::floor((hi - lo) / *step + 1e-9);
    }
    return static_cast<int>(intervals) + 1;
}

}  // namespace

// Clearing layoutValid with the lists makes the next axDrawPlotAxes build them again.
void axiFreeAxisTriLists() {
    for (PlotAxis& axis : axPlotAxes.axes) {
        axiFreeChain(&axis.lineList);
        axiFreeChain(&axis.labelList);
        axiFreeChain(&axis.tickLists);
        axiFreeChain(&axis.numberLists);
    }
    axPlotAxes.layoutValid = 0;
}

void axiBuildAxisTriList(int i) {
    PlotAxis& axis = axPlotAxes.axes[i];
    if (!axis.line.display) return;
    if (TriList* list = axiNewSegmentList(axis.start, axis.end, "axiBuildAxisTriList")) axiPush(&axis.lineList, list);
}

// Works in the grid frame, where the axis runs along the single coordinate k, and converts each
// finished tick and number to world coordinates. The size s is the default for tick length and
// number height, and also the gap between tick and number.
void axiBuildTickAndTickNumbersTriLists(int i, char group, const double d[3], const double u[3], double s) {
    (void)group;
    PlotAxis& axis = axPlotAxes.axes[i];
    if (!axis.ticks.display && !axis.numbers.display) return;
    if (!axis.tickLengthManual) axis.tickLength = s;
    if (!axis.numberSizeManual) axis.numberSize = s;
    double dW[3], uW[3];
    axiDirectionFromGridFrame(d, dW);
    axiDirectionFromGridFrame(u, uW);
    const bool zCorrect = axiHasZ(dW) || axiHasZ(uW);

    // The axes are numbered in fours by direction: 0 to 3 give 0, 4 to 7 give 1 and 8 to 11 give
    // 2.
    const int k = i / 4;
    const double lo = axPlotAxes.rangeMin[k], hi = axPlotAxes.rangeMax[k];
    double step = axPlotAxes.tickInterval[k];
    // At least 1, since the tick index is taken modulo this below.
    const int every = std::max(1, axPlotAxes.labelEvery[k]);
    // Written as a negation so that a NaN step is turned away too.
    if (hi - lo == 0.0 || !(step > 0.0)) return;
    const int ticks = axiTickPlan(lo, hi, &step);
    if (ticks <= 0) return;

    double p0[3] = {axis.start[0], axis.start[1], axis.start[2]};
    axiIntoGridFrame(p0);

    char format[16];
    // The first snprintf writes the format for the second. In fixed notation the decimals follow
    // the range: 250 has shift -1 and gets 0 decimals, 5 has shift 1 and gets 2, and larger ranges
    // are held at 0.
    if (axPlotAxes.useExponential)
        std::snprintf(format, sizeof format, "%%.%de", 2);
    else
        std::snprintf(format, sizeof format, "%%0.%dlf", std::max(0, plGetPowerOfTenShift(std::fabs(hi - lo)) + 1));

    const int side = axiGetOutwardSide(i, d);
    const int w = axiNonzeroAxis(d);
    const double zMag = axiZMagnification();
    const double length = axis.tickLength;
    double off[3];  // L |d|, its z shrunk so that it spans L on screen
    // The sign of d is dropped because side decides between adding and subtracting. For a length
    // of 2 along z and a magnification of 4 the offset is 0.5.
    for (int c = 0; c < 3; ++c) off[c] = length * std::fabs(d[c]) / (c == 2 ? zMag : 1.0);
    const double gap = w == 2 ? s / zMag : s;

    for (int n = 0; n < ticks; ++n) {
        // Each tick from the start, never a running sum.
        const double value = lo + n * step;
        double p[3] = {p0[0], p0[1], p0[2]};
        p[k] += n * step;
        // a is the tick's lower end and b its upper end. With ticks hidden both stay on the axis,
        // and the number is then set off from the axis itself.
        double a[3] = {p[0], p[1], p[2]}, b[3] = {p[0], p[1], p[2]};
        if (axis.ticks.display) {
            for (int c = 0; c < 3; ++c) {
                // Style 0 draws the tick towards the numbers, 1 away from them, and any other
                // value half to each side.
                switch (axis.tickStyle) {
                case 0:
                    if (side == 0)
                        b[c] += off[c];
                    else
                        a[c] -= off[c];
                    break;
                case 1:
                    if (side == 0)
                        a[c] -= off[c];
                    else
                        b[c] += off[c];
                    break;
                default:
                    a[c] -= off[c] / 2.0;
                    b[c] += off[c] / 2.0;
                    break;
                }
            }
        }

        // The first tick is numbered whatever the interval; with every = 5 the numbers stand at
        // ticks 0, 5, 10 and so on.
        if (axis.numbers.display && n % every == 0) {
            char text[400];
            std::snprintf(text, sizeof text, format, value);
            const double zero[2] = {0.0, 0.0};
            // When no text list comes back, only this number is left out; its tick is still built.
            if (TriList* t = ftGenerateFont(text, kFontResolution, d, u, p, zero, axis.numberSize)) {
                soComputeTriListBounds(t);
                double shift[3] = {0.0, 0.0, 0.0};
                shift[k] = p[k] - (t->bmin[k] + t->bmax[k]) / 2.0;
                // Side 0 puts the text's minimum one gap beyond b: with b at 5, the text starting
                // at 3 and a gap of 1, the shift is 3 and the text starts at 6.
                shift[w] = side == 0 ? b[w] - t->bmin[w] + gap : a[w] - t->bmax[w] - gap;
                axiPlaceText(t, shift, side, k, zCorrect);
                axiPush(&axis.numberLists, t);
            }
        }
        if (axis.ticks.display) {
            double ta[3] = {a[0], a[1], a[2]}, tb[3] = {b[0], b[1], b[2]};
            axiFromGridFrame(ta);
            axiFromGridFrame(tb);
            TriList* tick = axiNewSegmentList(ta, tb, "axiBuildTickAndTickNumbersTriLists");
            // Running out of memory ends this axis's ticks and numbers; those already chained stay
            // and are drawn.
            if (!tick) return;
            axiPush(&axis.tickLists, tick);
        }
    }
}

// Has to run after the ticks and numbers of the same axis are built, because it measures their
// lists to find where the label can stand.
void axiBuildAxisLabelTriList(int i, char group, const double d[3], const double u[3], double s) {
    (void)group;
    PlotAxis& axis = axPlotAxes.axes[i];
    if (!axis.label.display) return;
    if (!axis.labelSizeManual) axis.labelSize = 1.3 * s;
    double dW[3], uW[3];
    axiDirectionFromGridFrame(d, dW);
    axiDirectionFromGridFrame(u, uW);
    const bool zCorrect = axiHasZ(dW) || axiHasZ(uW);

    double m[3];
    for (int c = 0; c < 3; ++c) m[c] = (axis.start[c] + axis.end[c]) / 2.0;
    axiIntoGridFrame(m);

    double baseline[3], up[3];
    // Orientation 1 sets the label the way the numbers are set, reading along d.
    if (axis.labelOrientation == 1) {
        std::copy(d, d + 3, baseline);
        std::copy(u, u + 3, up);
    } else {
        // Along the axis (also for orientation 2, which nothing sets).
        const double minusD[3] = {-d[0], -d[1], -d[2]};
        // Of the two ways to run along the axis, the one whose up direction points upward is
        // taken. Baseline and up change sign together, so the text is turned and never mirrored.
        if (axiPointsUpward(minusD)) {
            std::copy(u, u + 3, baseline);
            std::copy(minusD, minusD + 3, up);
        } else {
            for (int c = 0; c < 3; ++c) baseline[c] = -u[c];
            std::copy(d, d + 3, up);
        }
    }
    const double zero[2] = {0.0, 0.0};
    TriList* t = ftGenerateFont(axis.labelText, kFontResolution, baseline, up, m, zero, axis.labelSize);
    if (!t) return;
    soComputeTriListBounds(t);

    const int k = i / 4;
    double shift[3] = {0.0, 0.0, 0.0};
    shift[k] = m[k] - (t->bmin[k] + t->bmax[k]) / 2.0;

    // Clear the numbers, else the ticks, else the axis itself.
    double lo[3] = {m[0], m[1], m[2]}, hi[3] = {m[0], m[1], m[2]};
    // The choice goes by the display flags. If numbers are shown but none were built, the chain is
    // empty and the label clears only the axis.
    TriList* chain = axis.numbers.display ? axis.numberLists : axis.ticks.display ? axis.tickLists : nullptr;
    for (TriList* l = chain; l; l = l->next) {
        soComputeTriListBounds(l);
        if (l->nverts == 0) continue;
        double bmin[3] = {l->bmin[0], l->bmin[1], l->bmin[2]}, bmax[3] = {l->bmax[0], l->bmax[1], l->bmax[2]};
        // The lists are already in world coordinates, so their bounds go back into the frame. The
        // conversion may swap minimum and maximum, hence both corners are tried for each limit
        // below.
        axiIntoGridFrame(bmin);
        axiIntoGridFrame(bmax);
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min({lo[c], bmin[c], bmax[c]});
            hi[c] = std::max({hi[c], bmin[c], bmax[c]});
        }
    }
    const int side = axiGetOutwardSide(i, d);
    const int w = axiNonzeroAxis(d);
    const double gap = w == 2 ? s / axiZMagnification() : s;
    // On side 0, with the numbers ending at 6, the text starting at 2 and a gap of 1, the shift is
    // 5 and the label starts at 7.
    shift[w] += side == 0 ? hi[w] - t->bmin[w] + gap : lo[w] - t->bmax[w] - gap;
    axiPlaceText(t, shift, side, k, zCorrect);
    // Stored rather than pushed, so labelList must be empty on entry; axBuildPlotAxes sees to that
    // by freeing all lists first.
    axis.labelList = t;
}

void axBuildPlotAxes() {
    axiFreeAxisTriLists();
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 1);
    // An empty scene leaves no lists and layoutValid at 0, so a later draw tries again.
    if (empty) return;
    // The builders in the loop read the ranges, end points, intervals and default size, so these
    // steps have to be finished before it.
    axiFindCandidateAxes();
    axiComputeAutoScale();
    axiComputeAxisEndPoints();
    axiComputeTickIntervals();
    double s = 0.0;
    axiComputeDefaultSize(&s);
    static const char kGroups[3] = {'X', 'Y', 'Z'};
    for (int g = 0; g < 3; ++g) {
        double d[3], u[3];
        axiComputeTextDirections(kGroups[g], d, u);
        for (int i = 4 * g; i < 4 * g + 4; ++i) {
            if (!axiIsCandidate(i)) continue;
            axiBuildAxisTriList(i);
            axiBuildTickAndTickNumbersTriLists(i, kGroups[g], d, u, s);
            axiBuildAxisLabelTriList(i, kGroups[g], d, u, s);
        }
    }
    axPlotAxes.layoutValid = 1;
}

// Builds the lists on demand, then draws the candidate axes. Only the preview selects and clears
// its canvas here; for another window the current canvas is used as it stands.
void axDrawPlotAxes(int window, int control) {
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    if (empty) return;
    if (!axPlotAxes.layoutValid) axBuildPlotAxes();
    const bool preview = window == axPreviewWindow;
    if (preview) {
        rdSelectCanvas(window, control);
        rdSetWindowBackground(backgroundColor, window, control);
        rdClearCanvas();
        vwBuildViewMatrix();
        axiSetUpPreviewMapping();
    }
    // Both hooks must be set for the export, which goes along with the drawing and does not
    // replace it.
    const bool dxf = axHooks.dxfExporting && axHooks.dxfExporting() && axHooks.dxWriteTriListEdges;
    bool stopped = false;
    for (int c = 0; c < axPlacement.candidateCount && !stopped; ++c) {
        PlotAxis& axis = axPlotAxes.axes[axPlacement.candidates[c]];
        struct Chain {
            TriList* head;
            int color;
            int width;
        };
        // Text is drawn with width 1; only axis lines and ticks have a width of their own.
        const Chain chains[4] = {{axis.lineList, axis.line.color, axis.line.u.line.width},
                                 {axis.labelList, axis.label.color, 1},
                                 {axis.tickLists, axis.ticks.color, axis.ticks.u.line.width},
                                 {axis.numberLists, axis.numbers.color, 1}};
        for (const Chain& chain : chains) {
            for (TriList* l = chain.head; l && !stopped; l = l->next) {
                rdSetLineStyle(0, chain.width);
                // A list that fails to draw ends the loops over lists, chains and axes. That list
                // is still written to an export, and the preview's selection markers are still
                // drawn.
                if (!dpDrawTriList(l, chain.color, 0.0)) stopped = true;
                if (dxf) axHooks.dxWriteTriListEdges(l, chain.color);
            }
            if (stopped) break;
        }
    }
    if (preview)
        for (AxesSelection* s = axPlacement.selectedAxes; s; s = s->next) axiDrawSelectionMarker(s->axis);
}

namespace {

// Calls f on every vertex of every list of every axis; true when there was
// a list.
template <typename F>
bool axiEachListVertex(F f) {
    bool visited = false;
    for (const PlotAxis& axis : axPlotAxes.axes) {
        for (const TriList* head : {axis.lineList, axis.labelList, axis.tickLists, axis.numberLists}) {
            for (const TriList* l = head; l; l = l->next) {
                // Set for the list, not its vertices, so a list without vertices counts as well.
                visited = true;
                for (int v = 0; v < l->nverts; ++v) f(l->verts[v]);
            }
        }
    }
    return visited;
}

void axiWiden(double lo[3], double hi[3], const double p[3]) {
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
    }
}

}  // namespace

bool axGetPlotAxesExtents(double worldMin[3], double worldMax[3], double viewMin[3], double viewMax[3]) {
    for (int k = 0; k < 3; ++k) {
        // The limits start inverted, so the first point replaces both. When false is returned they
        // stay that way and do not describe a box.
        worldMin[k] = viewMin[k] = 1e37;
        worldMax[k] = viewMax[k] = -1e37;
    }
    if (!axPlotAxes.displayAxes) return false;
    // Measures the lists as they are and builds nothing: before a layout exists the result is
    // false.
    return axiEachListVertex([&](const Mpoint3& vertex) {
        double p[3] = {vertex.x, vertex.y, vertex.z};
        // The world limits have to be widened first, because the next call overwrites p with view
        // coordinates.
        axiWiden(worldMin, worldMax, p);
        vwTransformXYZ(&p[0], &p[1], &p[2]);
        axiWiden(viewMin, viewMax, p);
    });
}

bool axGetPlotAxesGridFrameExtents(double minimum[3], double maximum[3], int is3D) {
    for (int k = 0; k < 3; ++k) {
        minimum[k] = 1e37;
        maximum[k] = -1e37;
    }
    if (!axPlotAxes.displayAxes) return false;
    return axiEachListVertex([&](const Mpoint3& vertex) {
        double p[3];
        // Each vertex is converted by itself, which keeps the box tight in a turned frame;
        // converting the corners of the world box could make it larger.
        vwWorldToGridFrame(vertex.x, vertex.y, vertex.z, &p[0], &p[1], &p[2], is3D);
        axiWiden(minimum, maximum, p);
    });
}
