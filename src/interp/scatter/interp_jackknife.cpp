// Jackknifing: each active point of the active scatter set is left out in
// turn and the others are interpolated at its place; the values become a
// new data set of the set beside the measured one.
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "datasets/dataset.h"
#include "interp/frame/interp_options.h"
#include "interp/frame/interpolate.h"
#include "interp/scatter/scatter.h"
#include "interp/scatter/interp_object.h"
#include "mesh/tetra.h"
#include "tin/tin.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/services/status.h"

namespace {

// Results for one time step of the source, gathered over all left-out points and turned into one
// time step of the new data set at the end. The slot for a point in both vectors is its id minus
// 1.
struct ComputedStep {
    std::vector<float> values;
    std::vector<std::uint8_t> flags;  // 0 for the points that were not computed
    // The limits start reversed, so the first computed value replaces both: a first value of 5
    // gives max 5 and min 5.
    double max = -1e37;
    double min = 1e37;
    double time = 0.0;
    // Marks the slot that came from the source's active time step, so that the matching new step
    // can be made active too.
    bool fromActive = false;
};

}  // namespace

// Switches one active point off at a time, copies the set's points without it, swaps that copy
// into the set and interpolates at the missing point's position, once per wanted time step.
// Results stay in memory until every point is done; only a complete run creates a data set, so a
// failed or cancelled one leaves none behind.
void scJackknife(bool fromScript) {
    const int module = ModuleCode == 11 ? 11 : 8;
    const bool is2D = module == 8;
    ScatterSet* set = sciActiveScatterSet(module);
    if (!set) return;
    DataSet* source = set->vertices.scalarDataSets.active;
    if (!source || !source->timeSteps) {
        gnMessage(mkStop, "The active scatter point set has no data set to interpolate.");
        return;
    }
    const int n = set->vertices.count;
    const bool allSteps = (is2D ? interpolateAllTimeSteps2D : interpolateAllTimeSteps3D) != 0;
    const bool kriging = is2D ? inOptions2D.method == 4 : inOptions3D.method == 2;
    // The loan is taken only when kriging runs over all time steps and is null otherwise. Every
    // exit below this line has to go through giveBack.
    SciKrigingLoan* loan = allSteps && kriging ? sciSetTemporaryKrigingPointers(source) : nullptr;
    auto giveBack = [&]() { sciResetTemporaryKrigingPointers(source, &loan); };

    std::vector<ComputedStep> steps;
    try {
        // One slot per time step that will be computed, in list order. The loop over the copied
        // data set filters the same way and relies on this order: with three steps and only the
        // second active one wanted, there is a single slot, index 0.
        for (const DataSetTimeStep* s = source->timeSteps; s; s = s->next) {
            if (!allSteps && s != source->activeTimeStep) continue;
            ComputedStep c;
            c.values.assign(static_cast<std::size_t>(n), 0.0f);
            c.flags.assign(static_cast<std::size_t>(n), 0);
            c.time = s->time;
            c.fromActive = s == source->activeTimeStep;
            steps.push_back(std::move(c));
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("scJackknife");
        giveBack();
        return;
    }

    // A script run skips the dialog and the default name, so it uses whatever
    // interpolatedDataSetName already holds.
    if (!fromScript) {
        interpolatedDataSetName = sciDefaultInterpolatedName(source, allSteps, nullptr);
        scMapElevationsOffered = 0;
        std::uint8_t cancelled = 0;
        scInterpolateToObjectDialog("Jackknife to active scatterpoint set", &cancelled);
        if (cancelled) {
            giveBack();
            return;
        }
    }

    bool active = false;
    for (const TinVertex* p = set->vertices.first; p; p = p->next) active = active || p->active;
    const bool initialised = is2D ? inInitializeInterpolate2D() : inInitializeInterpolate3D();
    if (!initialised) {
        giveBack();
        return;
    }
    if (!active) {
        // Nothing to leave out: the minimum-point check tells the user.
        VertexList none;
        vrInitVertexList(&none);
        if (is2D)
            inCheckMinimumPoints2D(none);
        else
            inCheckMinimumPoints3D(none);
        if (is2D)
            inFreeInterpolate2D();
        else
            inFreeInterpolate3D();
        giveBack();
        return;
    }

    gnBusyCursor(1);
    gnProgress(0.0, "Jackknifing", 0);
    // Read only after the initialise call above. In 3D the points are scaled in place, so the
    // copies and the position asked for share the same scaled z; with a factor of 2, z 10 becomes
    // 20 here and is divided back to 10 after the loop. Leaving the function in between would keep
    // the scaled z in the set.
    const double zScale = is2D ? 1.0 : inOptions3D.zScaleEffective;
    if (!is2D)
        for (TinVertex* v = set->vertices.first; v; v = v->next) v->z *= zScale;

    TriangleList& triangles = set->triangles;
    trInitTriangleList(&triangles);
    TetraList& tetrahedra = set->tetrahedra;
    tetrahedra = TetraList{0, nullptr};
    bool failed = false;
    bool checked = false;
    int counted = 0;
    for (TinVertex* p = set->vertices.first; p && !failed; p = p->next) {
        ++counted;
        if (p->active) {
            // Has to come before the copy is made, as the copy is what leaves this point out. Both
            // ways out of this block set the flag again.
            p->active = 0;
            VertexList copy;
            if (!sciMakeActivePointCopy(set, &copy, module)) {
                p->active = 1;
                failed = true;
                break;
            }
            // Until the swap back, set->vertices is the reduced list and copy holds the full one.
            // The swap moves list heads, not points, so p still points into the full list.
            std::swap(set->vertices, copy);
            VertexList& points = set->vertices;
            // Once is enough: each copy lacks exactly one active point, so all of them have the
            // same number of points.
            if (!checked) {
                checked = true;
                if (!(is2D ? inCheckMinimumPoints2D(points) : inCheckMinimumPoints3D(points))) failed = true;
            }
            DataSet* copyData = points.scalarDataSets.active;
            std::size_t k = 0;
            // A set without an active data set in the copy makes no pass. k counts only the steps
            // that were not skipped, which keeps it in line with steps.
            for (DataSetTimeStep* s = copyData ? copyData->timeSteps : nullptr; s && !failed; s = s->next) {
                const bool fromActive = s == copyData->activeTimeStep;
                if (!allSteps && !fromActive) continue;
                // The step is made active just long enough to load its values. The old one is put
                // back at once because the next pass compares against activeTimeStep to find
                // fromActive.
                DataSetTimeStep* keep = copyData->activeTimeStep;
                copyData->activeTimeStep = s;
                vrLoadActiveDataSetValues(&points);
                copyData->activeTimeStep = keep;
                const bool prepared = is2D ? inPrepareInterpolate2D(&points, &triangles, module)
                                           : inPrepareInterpolate3D(&points, &tetrahedra, module);
                if (prepared) {
                    std::uint8_t bad = 0;
                    const double value = is2D ? inInterpolate2D(p->x, p->y, &points, &triangles, &bad)
                                              : inInterpolate3D(p->x, p->y, p->z, &points, &tetrahedra, &bad);
                    if (bad) {
                        failed = true;
                    } else if (k < steps.size()) {
                        ComputedStep& c = steps[k];
                        // Id 1 goes to slot 0. An id of 0 wraps to a huge index in the conversion
                        // and is turned away by the bounds test.
                        const std::size_t index = static_cast<std::size_t>(p->id - 1);
                        if (index < c.values.size()) {
                            c.values[index] = static_cast<float>(value);
                            c.flags[index] = 1;
                        }
                        if (value > c.max) c.max = value;
                        if (value < c.min) c.min = value;
                    }
                } else {
                    failed = true;
                }
                // Runs for a failed preparation as well, so each prepare call is paired with one
                // end call.
                if (is2D)
                    inEndInterpolate2D(&triangles, &points);
                else
                    inEndInterpolate3D(&tetrahedra, &points);
                ++k;
            }
            // The full list must be back in the set before copy is freed; otherwise the set's own
            // points would be released and p would dangle.
            std::swap(set->vertices, copy);
            vrClearTriangleLinks(&copy);
            vrFreeVertexList(&copy);
            p->active = 1;
        }
        // Inactive points count too, so the fraction refers to the whole list: with 20 points the
        // bar moves at 0.25, 0.5, 0.75 and 1. A false return stops the run and is treated like a
        // failure.
        if (!failed && counted % 5 == 0 && !gnProgress(static_cast<double>(counted) / n, "Jackknifing", 1))
            failed = true;
    }
    gnProgress(1.0, "Jackknifing", 2);
    if (is2D)
        inFreeInterpolate2D();
    else
        inFreeInterpolate3D();
    // Reached after failures too, since the loop above leaves only by break or its condition.
    if (!is2D)
        for (TinVertex* v = set->vertices.first; v; v = v->next) v->z /= zScale;

    if (!failed) {
        DataSetList* list = &set->vertices.scalarDataSets;
        DataSet* made = fnNewFunction(list);
        std::FILE* file = made ? fnInitializeBinaryFile(3000, is2D ? dok2DScatter : dok3DScatter,
                                                        made->fileName.c_str())
                               : nullptr;
        // A missing data set or file makes this false without calling the writer, and the
        // half-made data set is then deleted below.
        bool written = file && fnWriteScalarInfoToBinaryFile(n, n, sciScatterSetId(set),
                                                             interpolatedDataSetName.c_str(), file) != 0;
        if (written) {
            made->deleteFile = 1;
            made->name = interpolatedDataSetName;
            for (const ComputedStep& c : steps) {
                DataSetTimeStep* t = fniNewFunctionTimeStep(made);
                if (!t) {
                    written = false;
                    break;
                }
                if (c.fromActive) made->activeTimeStep = t;
                t->max = c.max;
                t->min = c.min;
                t->time = c.time;
                if (c.max > made->max) made->max = c.max;
                if (c.min < made->min) made->min = c.min;
                // Points that were not left out carry flag 0.
                bool allComputed = true;
                for (std::uint8_t f : c.flags) allComputed = allComputed && f;
                // The flags are written only when some point was skipped. With four points and the
                // third inactive they are 1, 1, 0, 1, and the third value is the 0.0 it was
                // initialised with.
                t->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, n, allComputed ? nullptr : c.flags.data(),
                                                                  c.values.data(), c.time, file);
                // Zero stands for a failed write; the header already precedes the steps, so no
                // real step begins there.
                if (t->fileOffset == 0) {
                    written = false;
                    break;
                }
            }
        }
        // Closed before the data set is either activated or deleted, so neither path works with a
        // file still open for writing.
        if (file) std::fclose(file);
        if (written) {
            fnSortFunctionTimeSteps(made);
            if (!made->activeTimeStep) made->activeTimeStep = made->timeSteps;
            list->active = made;
        } else if (made) {
            fnDeleteFunction(list, &made);
        }
    }
    giveBack();
    // The loop loaded other values along the way; this loads those of the data set now active, the
    // new one after success and the previous one otherwise.
    vrLoadActiveDataSetValues(&set->vertices);
    gnBusyCursor(0);
}
