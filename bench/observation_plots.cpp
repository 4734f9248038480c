// Observation coverages over large objects: the calibration targets of
// 1,000 observed points over a 2D mesh of 100,000 nodes, and a time series
// and an error vs. simulation plot of 100 points x 5 data sets x 100 steps
// over a cell-centred 100 x 100 x 100 grid.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/files/temp_directory.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/datasets/material.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/mesh/mesh.h"
#include "data/series/observation/observation_upkeep.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "render/style/draw_calls.h"
#include "ui/map/coverage/map_menus.h"
#include "ui/series/observation/observation_curves.h"
#include "ui/series/observation/observation_import.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/observation/plot_window_layout.h"
#include "ui/series/plot/plot.h"

namespace {

struct Scratch {
    std::string dir;
    std::vector<std::string> candidates;
    Scratch() {
        char pattern[] = "/tmp/zuv-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        // Held as a member because its address is passed on, so the list lives as long as the
        // Scratch object does.
        candidates = {dir};
        daiSetTempDirectoryCandidates(&candidates);
        // Each benchmark has its own Scratch, whose directory goes with it, so a directory chosen
        // earlier must not be used again.
        daiForgetTempDirectory();
        gnSetMessagePresenter([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// A data set of the list with `steps` steps of `values` floats each.
DataSet* writeDataSet(DataSetList* list, const char* name, int values, int steps, int objectKind) {
    DataSet* d = fnNewFunction(list);
    if (!d) std::abort();
    d->name = name;
    // The file name is not set here; it comes with the data set that fnNewFunction made.
    std::FILE* f = fnInitializeBinaryFile(3000, objectKind, d->fileName.c_str());
    if (!f) std::abort();
    fnWriteScalarInfoToBinaryFile(values, values, 0, name, f);
    std::vector<float> v(static_cast<std::size_t>(values));
    std::vector<std::int64_t> offsets;
    for (int s = 0; s < steps; ++s) {
        // The pattern repeats every 977 values and rises by 1 with each step: q = 978 at s = 2
        // gives 2.01.
        for (int q = 0; q < values; ++q) v[static_cast<std::size_t>(q)] = static_cast<float>((q % 977) * 0.01 + s);
        // The writer returns where the step begins in the file. The offsets are kept because the
        // step records are made only after the file is closed.
        offsets.push_back(fnWriteScalarTimeStepToBinaryFile(values, values, nullptr, v.data(), s, f));
    }
    std::fclose(f);
    // Steps are made from last to first so that the list runs in rising time from its head.
    // plotsOverGrid counts on this when it follows t links to reach step t.
    for (int s = steps - 1; s >= 0; --s) {
        DataSetTimeStep* t = fniNewFunctionTimeStep(d);
        t->time = s;
        t->fileOffset = offsets[static_cast<std::size_t>(s)];
    }
    d->numTimeSteps = steps;
    d->activeTimeStep = d->timeSteps;
    list->active = d;
    return d;
}

// Turns the current coverage into an observation coverage with one measurement type, so
// feInitCoverages must have run before. The data set passed in is the one observed values are
// compared with.
Coverage* observationCoverage(int objectKind, DataSet* compared) {
    Coverage* c = currentCoverage;
    c->type = ctObserve;
    c->observationSettings = utNew<ObservationSettings>();
    obiAddMeasurementType(c, "head", 0);
    c->observationSettings->objectKind = objectKind;
    c->observationSettings->useSelectedDataSet = 1;
    c->observationSettings->dataSet = compared;
    return c;
}

void observedPoints(int count, double extent, double z, std::mt19937& random) {
    // A margin of 1 % keeps the points off the border: an extent of 100 gives coordinates from 1
    // to 99. The callers' fixed seeds make the points the same in each run.
    std::uniform_real_distribution<double> r(0.01 * extent, 0.99 * extent), width(0.2, 2.0);
    for (int q = 0; q < count; ++q) {
        FeaturePoint* p = nullptr;
        feNewFeaturePoint(currentCoverage, &p, 'p');
        p->x = r(random), p->y = r(random), p->z = z;
        p->shown = p->selected = 1;
        // The attributes must exist before the next two lines reach through atts.observation.
        feCreateFpointAtts(&p->nodeData->atts, apObservation);
        obResizeMeasurements(p->nodeData->atts.observation, 1);
        ObservationMeasurement& m = p->nodeData->atts.observation->measurements[0];
        m.observed = 1;
        m.value = 3.0;
        // The observed value is the same for all points, while the interval varies from 0.2 to
        // 2.0.
        m.interval = width(random);
    }
}

// A drawing layer that draws nothing.
const RdDrawRecorder kSilent = [] {
    // Each callback set here is an empty function, so the drawing code still does its own
    // computing and calls, and only the output costs nothing.
    RdDrawRecorder r;
    r.setColor = [](int) {};
    r.moveTo = [](double, double) {};
    r.lineTo = [](double, double) {};
    r.setLineStyle = [](int, int) {};
    r.polygon = [](int, const Mpoint2*) {};
    return r;
}();

void BM_TargetsOverMesh(benchmark::State& state) {
    Scratch scratch;
    feInitCoverages();
    feInitFeatureData();
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    constexpr int side = 317;  // 100,489 nodes
    std::vector<MeshNode*> nodes(static_cast<std::size_t>(side) * side);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            // A reference into the vector, so that noNewNode stores the new node's pointer
            // straight into its slot; node (1, 0) lands at index 317.
            MeshNode*& n = nodes[static_cast<std::size_t>(i) * side + j];
            noNewNode(&me2DMesh.nodes, &n);
            n->x = i, n->y = j, n->z = 0;
        }
    for (int i = 0; i + 1 < side; ++i)
        for (int j = 0; j + 1 < side; ++j) {
            Element* e = nullptr;
            elNewElement(&me2DMesh.elements, &e, nullptr, 4);
            // The corners go round the cell, (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1), which
            // is counterclockwise with x = i and y = j. The 316 x 316 cells make 99,856 elements.
            e->nodes[0] = nodes[static_cast<std::size_t>(i) * side + j];
            e->nodes[1] = nodes[static_cast<std::size_t>(i + 1) * side + j];
            e->nodes[2] = nodes[static_cast<std::size_t>(i + 1) * side + j + 1];
            e->nodes[3] = nodes[static_cast<std::size_t>(i) * side + j + 1];
            // The four corners must be set first, since both this call and the centroid work from
            // them.
            noLinkElementToNodes(e);
            elComputeCentroid(e);
        }
    DataSet* d = writeDataSet(&me2DMesh.nodes.scalarDataSets, "heads", me2DMesh.nodes.maxId, 1, dok2DMesh);
    observationCoverage(0, d);
    std::mt19937 random(1);
    // Nodes lie at 0 to 316 along each axis, so the extent is side - 1 and all points fall inside
    // the mesh.
    observedPoints(1000, side - 1, 0.0, random);
    rdDrawRecorder = &kSilent;
    for (auto _ : state) {
        // Beginning and ending are timed together with the 1,000 targets, so any work done once
        // per redraw counts in the result.
        obBeginTargetDrawing();
        for (const FeaturePoint* p = currentCoverage->points.head; p; p = p->next) obDrawCalibrationTarget(p);
        obEndTargetDrawing();
    }
    rdDrawRecorder = nullptr;
    feFreeAllCoverages();
    feFreeFeatureData();
    // The links from nodes to elements go first, so that no node still refers to an element when
    // the elements are freed.
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
    meClear2DMesh();
}
BENCHMARK(BM_TargetsOverMesh)->Unit(benchmark::kMillisecond)->Iterations(10);

// The plots' data, the grid and the observation coverage over it, made
// once; `kinds` the kinds of the plots, all displayed. False when the grid
// could not be made.
bool plotsOverGrid(const std::vector<int>& kinds) {
    feInitCoverages();
    feInitFeatureData();
    // The material list may already be there from an earlier benchmark in this process, and is
    // then kept.
    if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    if (!fdBuildUnitGrid(100, 100, 100)) return false;
    gd3DGrid.type = 1;
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    // Five runs that read one file (400 MB rather than 2 GB of scratch).
    DataSet* first = writeDataSet(&gd3DGrid.scalarDataSets, "run 1", cells, 100, dok3DGrid);
    for (int s = 1; s < 5; ++s) {
        DataSet* d = fnNewFunction(&gd3DGrid.scalarDataSets);
        if (!d) std::abort();
        // The data set gives up the file it was created with before taking the name of run 1's
        // file.
        fnRemoveOwnFile(d);
        d->fileName = first->fileName;
        // Without this, deleting one of the later runs could remove the file that the others still
        // read.
        d->deleteFile = 0;
        d->name = "run " + std::to_string(s + 1);
        for (int t = 99; t >= 0; --t) {
            DataSetTimeStep* step = fniNewFunctionTimeStep(d);
            const DataSetTimeStep* from = first->timeSteps;
            // Follows t links from the head to find run 1's step t, whose time and file offset are
            // then copied.
            for (int q = 0; q < t; ++q) from = from->next;
            step->time = from->time;
            step->fileOffset = from->fileOffset;
        }
        d->numTimeSteps = 100;
        d->activeTimeStep = d->timeSteps;
    }
    Coverage* c = observationCoverage(3, first);
    ObservationSettings* s = c->observationSettings;
    // The count takes in the elevation data set as well as the five runs, and both arrays below
    // need one entry for each.
    s->dataSetCount = gd3DGrid.scalarDataSets.count;
    s->dataSetShown = static_cast<BYTE*>(std::calloc(static_cast<std::size_t>(s->dataSetCount), 1));
    s->dataSetTimeStep = static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(s->dataSetCount), 4));
    // The elevation data set stays hidden.
    for (int q = 0; q < s->dataSetCount; ++q) s->dataSetShown[q] = q >= s->dataSetCount - 5;
    std::mt19937 random(2);
    observedPoints(100, 100.0, 50.0, random);
    for (FeaturePoint* p = c->points.head; p; p = p->next) p->nodeData->atts.observation->useLayer = 0;
    // link points at the pointer to fill next, first the list head and then each plot's next, so
    // the plots keep the order of kinds. It overwrites the head, so the list must be empty on
    // entry.
    ObservationPlot** link = &obPlotList;
    for (int kind : kinds) {
        auto* plot = static_cast<ObservationPlot*>(std::calloc(1, sizeof(ObservationPlot)));
        // Plots are numbered from 1, as the count is raised only after each one is linked in.
        obiInitPlot(plot, obPlotCount + 1);
        plot->kind = kind;
        plot->coverage = c;
        plot->displayed = 1;
        *link = plot;
        link = &plot->next;
        ++obPlotCount;
    }
    return true;
}

void plotOverGrid(benchmark::State& state, int kind) {
    Scratch scratch;
    if (!plotsOverGrid({kind})) {
        state.SkipWithError("no grid");
        return;
    }
    ObservationPlot* plot = obPlotList;
    for (auto _ : state) {
        // The same plot is rebuilt in each iteration, over the data sets and points made before
        // the loop.
        obBuildPlotData(plot);
        benchmark::DoNotOptimize(plot->curves);
    }
    // The plots hold a pointer to the coverage, so they are deleted before it is.
    obDeleteAllPlots();
    feFreeAllCoverages();
    feFreeFeatureData();
}

void BM_TimeSeriesOverGrid(benchmark::State& state) { plotOverGrid(state, opkTimeSeries); }
BENCHMARK(BM_TimeSeriesOverGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ErrorVsSimulationOverGrid(benchmark::State& state) { plotOverGrid(state, opkErrorVsSimulation); }
BENCHMARK(BM_ErrorVsSimulationOverGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

// One redraw of the plot window's seven plots, one of each kind, over the
// grid: the curves rebuilt, the axes scaled, the plots laid out in a window
// of 800 x 1000 and drawn (into a drawing layer that draws nothing).
void BM_SevenPlotsOverGrid(benchmark::State& state) {
    Scratch scratch;
    if (!plotsOverGrid({opkComputedVsObserved, opkResidualVsObserved, opkErrorVsSimulation, opkErrorVsTimeStep,
                        opkErrorSummary, opkTimeSeries, opkProfile})) {
        state.SkipWithError("no grid");
        return;
    }
    rdDrawRecorder = &kSilent;
    for (auto _ : state) {
        // The order matters: axes are scaled to the curves just built, and drawing needs both the
        // scales and the layout.
        obGeneratePlotData();
        obAutoScalePlots();
        obiLayoutPlots(800, 1000, 7, 0, 1);
        for (ObservationPlot* p = obPlotList; p; p = p->next) {
            // The error summary gets neither axes nor curves drawn here, so its share of the time
            // is the building, scaling and layout above.
            if (p->kind != opkErrorSummary) {
                int l = 0, r = 0, t = 0, b = 0;
                plDrawPlotAxes(&p->frame, 0, &l, &r, &t, &b);
            }
            if (p->kind != opkErrorSummary) obDrawPlotCurves(p);
        }
        benchmark::DoNotOptimize(obPlotList->curves);
    }
    // The recorder is a global, so it is reset before the next benchmark runs.
    rdDrawRecorder = nullptr;
    obDeleteAllPlots();
    feFreeAllCoverages();
    feFreeFeatureData();
}
BENCHMARK(BM_SevenPlotsOverGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
