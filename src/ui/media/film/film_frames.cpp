// The frames of a film loop: each changes the scene (an iso value, cutting
// planes, flow-trace particles, or data set values at a time), draws it,
// puts a label or a clock on it and appends the canvas to the AVI file.
#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/display/contour_options.h"
#include "data/display/vector_options.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/palette.h"
#include "foundation/progress.h"
#include "render/scene/scene.h"
#include "render/shading/shaded_render.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "ui/geology/sections/section_cut.h"
#include "ui/media/avi/avi.h"
#include "ui/media/film/film_loop.h"
#include "work/display/iso/iso.h"
#include "ui/display/iso/iso_ui.h"
#include "ui/display/vector/arrows_ui.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/display/isosurface_data.h"
#include "data/geology/sections/xsection.h"
#include "work/media/film/film_data.h"
#include "work/media/film/film_frames.h"
#include "work/media/flow/flow_generate.h"
#include "work/media/flow/flow_particles.h"

// Null both when there is no object and when its list has no active data set, so callers need one
// test.
DataSet* FlObject::scalar() const { return scalars ? scalars->active : nullptr; }
DataSet* FlObject::vector() const { return vectors ? vectors->active : nullptr; }

// Describes the current module's object by pointers into the global model. Nothing is copied or
// owned, so the result must not outlive that object. A module not listed gives module 0 and no
// object.
FlObject fliCurrentObject() {
    FlObject o;
    o.module = ModuleCode;
    switch (ModuleCode) {
        case MODULE_TIN:
            o.is2D = true;
            o.exists = tnActiveTin != nullptr;
            // The lists lie inside the active TIN itself, so their addresses can be taken only
            // when there is one.
            if (tnActiveTin) o.scalars = &tnActiveTin->vertices.scalarDataSets, o.vectors = &tnActiveTin->vertices.vectorDataSets;
            break;
        case MODULE_2DMESH:
            o.is2D = true;
            o.exists = me2DMesh.elements.first != nullptr;
            o.scalars = &me2DMesh.nodes.scalarDataSets, o.vectors = &me2DMesh.nodes.vectorDataSets;
            break;
        case MODULE_2DGRID: {
            int ni = 0, nj = 0;
            gdGet2DGridDimensions(&ni, &nj);
            o.is2D = true;
            o.exists = ni > 0 && nj > 0 && gd2DGrid.cells != nullptr;
            o.scalars = &gd2DGrid.scalarDataSets, o.vectors = &gd2DGrid.vectorDataSets;
            break;
        }
        case MODULE_3DMESH:
            o.exists = me3DMesh.elements.first != nullptr;
            o.scalars = &me3DMesh.nodes.scalarDataSets, o.vectors = &me3DMesh.nodes.vectorDataSets;
            break;
        case MODULE_3DGRID: {
            int ni = 0, nj = 0, nk = 0;
            gdGet3DGridDimensions(&ni, &nj, &nk);
            o.exists = ni > 0 && nj > 0 && nk > 0 && gd3DGrid.cells != nullptr;
            o.scalars = &gd3DGrid.scalarDataSets, o.vectors = &gd3DGrid.vectorDataSets;
            break;
        }
        default: o.module = 0; break;
    }
    // An object that does not exist offers no lists, even where the global that holds them does;
    // callers can test the lists without looking at exists.
    if (!o.exists) o.scalars = o.vectors = nullptr;
    return o;
}

bool fliParticlesDisplayed() { return ptSetCount > 0 && ptCurrentSet != nullptr; }

namespace {

// Laid out once for a film by fliDrawClock in mode 1 and dropped in mode 2; clockBuilt tells
// whether the layout may be drawn from.
FlClock filmClock;
bool clockBuilt = false;

// Draws the scene without label or clock. The film loops take a result of 1 to mean that the
// drawing was stopped.
int drawFrame() {
    drSelectCanvas(0, -1);
    // The shaded renderer is used only once it has been built; until then even a shaded film falls
    // back on the ordinary scene drawing, which needs the canvas cleared first.
    if (flLoopOptions.frameDrawMode == 1 && sdShadedRendererBuilt()) return sdRenderScene();
    drClearCanvas();
    return dpDrawScene();
}

int canvasWidth() {
    int w = 0, h = 0;
    drGetCanvasSize(&w, &h);
    return w;
}

// Appends the canvas as frame k; a frame that cannot be appended is
// reported and left out.
void writeFrame(int k) {
    // A failure gives two warnings, the frame number and then the path of the temporary AVI, and
    // the film goes on.
    if (avWriteWindowFrame(0, k) == -1) {
        gnMessage(mkWarning, gnFormatText("There was frame creation problem in the AVI, Frame %d", k).c_str());
        gnMessage(mkWarning, flPlayback.tempAviPath.c_str());
    }
}

// ---- Transient frames -----------------------------------------------------------------------------

// What a transient film changes, put back whatever way it ends.
struct TransientState {
    FlObject object;
    // How many values and cells the object has, which the readers are given with every frame.
    int valueCount = 0, cellCount = 0;
    // The current frame's values. The data set lists point straight into these buffers while a
    // frame is drawn, so clearOverrides has to run before this struct goes.
    std::vector<float> scalars, vectors;
    // Each flag says that its kept options are valid; restore leaves the options alone where the
    // flag is not set.
    bool contourRangeSet = false, fringeRangeSet = false, vectorRangeSet = false;
    ContourOptions contourKept;
    FringeOptions fringeKept;
    VectorOptions vectorKept;
    // The first vector data set and the step that was active before the film moved it.
    DataSet* firstVector = nullptr;
    DataSetTimeStep* firstVectorStep = nullptr;
    bool particleTimeSet = false;
    double particleTime = 0.0;

    // Takes the frame buffers away from the lists and from the film's scalar override, leaving no
    // pointer into them.
    void clearOverrides() {
        if (object.scalars) object.scalars->stepValues = nullptr;
        if (object.vectors) object.vectors->stepValues = nullptr;
        fliSetFrameScalars(nullptr);
    }
    // Has no destructor behind it: every way out of fliMakeTransientFrames after the ranges are
    // set must call it.
    void restore() {
        // The overrides go first; otherwise the refreshes below would still find the last frame's
        // values in place.
        clearOverrides();
        if (contourRangeSet) {
            // Just the range fields are put back for contours and vectors, while the fringe
            // options return as a whole.
            contourOptions.useSpecifiedRange = contourKept.useSpecifiedRange;
            contourOptions.specifiedMax = contourKept.specifiedMax;
            contourOptions.specifiedMin = contourKept.specifiedMin;
        }
        if (fringeRangeSet) fringeOptions = fringeKept;
        if (vectorRangeSet) {
            vectorOptions.useSpecifiedRange = vectorKept.useSpecifiedRange;
            vectorOptions.rangeMin = vectorKept.rangeMin;
            vectorOptions.rangeMax = vectorKept.rangeMax;
        }
        // The step is put back before the vector refresh, so the refresh runs with the original
        // step active.
        if (firstVector) firstVector->activeTimeStep = firstVectorStep;
        if (object.scalars && object.scalars->active) fnRefreshActiveFunction(false, object.module);
        if (object.vectors && object.vectors->active) fnRefreshActiveFunction(true, object.module);
        if (particleTimeSet) ptSetAnimationTime(particleTime);
    }
};

// A step that cannot be read is told once: putting the display back reads
// the same file again and would say the same a second time. Messages wait
// while one is held and then show, each text once.
class TellOnce {
public:
    TellOnce() { gnHoldMessages(&held_); }
    ~TellOnce() {
        // Holding ends before the messages are shown, so that they are not caught again.
        gnHoldMessages(nullptr);
        gnShowHeldMessages(held_);
    }
    TellOnce(const TellOnce&) = delete;
    TellOnce& operator=(const TellOnce&) = delete;

private:
    // The message system is given this list's address, which is why the object cannot be copied.
    std::vector<GnHeldMessage> held_;
};

void valueCounts(const FlObject& o, int* values, int* cells) {
    *values = *cells = 0;
    fnGetModuleValueCounts(o.module, values, cells);
}

// With mapped elevations the object's surface follows the frame's values.
void mapElevations(const FlObject& o, const std::vector<float>& v) {
    // Ids count from 1 and values from 0, so the vertex with id 5 takes v[4]. A vertex or node
    // whose id has no value keeps its elevation.
    switch (o.module) {
        case MODULE_TIN:
            for (TinVertex* p = tnActiveTin->vertices.first; p; p = p->next)
                if (p->id >= 1 && static_cast<std::size_t>(p->id) <= v.size()) p->z = v[static_cast<std::size_t>(p->id - 1)];
            break;
        case MODULE_2DMESH:
            for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
                if (n->id >= 1 && static_cast<std::size_t>(n->id) <= v.size()) n->z = v[static_cast<std::size_t>(n->id - 1)];
            break;
        case MODULE_2DGRID: {
            int cells = 0, nodes = 0;
            gdGet2DGridCellAndNodeCounts(&cells, &nodes);
            if (nodes <= 0 || v.empty()) break;
            // The array is made at the first need and stays with the grid. Its zeros stand for
            // nodes that receive no value.
            if (!gd2DGrid.nodeElevations) {
                gd2DGrid.nodeElevations = static_cast<double*>(std::calloc(static_cast<std::size_t>(nodes), sizeof(double)));
                if (!gd2DGrid.nodeElevations) {
                    gnOutOfMemory("fliMakeTransientFrames");
                    break;
                }
            }
            // Taking both ends is possible because an empty v has already left the case.
            const auto [low, high] = std::minmax_element(v.begin(), v.end());
            const double lowest = *low, highest = *high;
            // For type 1 the node values are calculated from v rather than copied, and are held
            // within the frame's own range: with values from 2 to 8, a calculated 8.3 is stored as
            // 8.
            if (gd2DGrid.type == 1) {
                gdCalc2DGridCellAndNodeValues(v.data(), [&](GridNode* node, int, float value) {
                    if (node && node->id >= 1 && node->id <= nodes)
                        gd2DGrid.nodeElevations[node->id - 1] = std::clamp(static_cast<double>(value), lowest, highest);
                });
            } else {
                // Here v already goes by node; the loop ends with the shorter of the two, and
                // further nodes keep what they had.
                for (int k = 0; k < nodes && static_cast<std::size_t>(k) < v.size(); ++k)
                    gd2DGrid.nodeElevations[k] = v[static_cast<std::size_t>(k)];
            }
            break;
        }
        default: break;
    }
}

// The colour range of the whole film, when the display's is automatic.
void setFilmRanges(TransientState& s) {
    const FilmLoopOptions& o = flLoopOptions;
    // The range starts inside out, with the high end very low and the low end very high, so that
    // real values can replace both.
    double high = -1e37, low = 1e37;
    const bool shaded = o.frameDrawMode == 1;
    // A shaded film takes its colours from the fringe options, any other from the contour options,
    // so only the one in use is tested and changed. A range the user has specified is left as it
    // is.
    const bool automatic = shaded ? !fringeOptions.specifiedRange : !contourOptions.useSpecifiedRange;
    if (s.object.scalar() && automatic &&
        fnGetScalarRangeInTimeWindow(&high, &low, s.object.module, o.beginTime, o.endTime)) {
        if (shaded) {
            // The options are copied before the first change; the flag then tells restore that the
            // copy is good.
            s.fringeKept = fringeOptions;
            s.fringeRangeSet = true;
            fringeOptions.specifiedRange = 1, fringeOptions.minimum = low, fringeOptions.maximum = high;
        } else {
            s.contourKept = contourOptions;
            s.contourRangeSet = true;
            contourOptions.useSpecifiedRange = 1, contourOptions.specifiedMin = low, contourOptions.specifiedMax = high;
        }
    }
    // Both ends start afresh, since the scalar query may have filled them.
    high = -1e37, low = 1e37;
    if (s.object.vector() && !vectorOptions.useSpecifiedRange &&
        fnGetVectorRangeInTimeWindow(&high, &low, s.object.module, o.beginTime, o.endTime)) {
        s.vectorKept = vectorOptions;
        s.vectorRangeSet = true;
        vectorOptions.useSpecifiedRange = 1, vectorOptions.rangeMin = low, vectorOptions.rangeMax = high;
    }
}

}  // namespace

// Records one frame for each entry of frameTimes by putting interpolated or stored values in place
// of the active step's. Gives 0 when the loop ran to its end and 1 when it could not start, a step
// could not be read or the user stopped it.
int fliMakeTransientFrames(DataSet* scalar, DataSet* vector) {
    const FilmLoopOptions& o = flLoopOptions;
    FilmLoopPlayback& p = flPlayback;
    // The clock is laid out before any frame, with one hand position for each of lastFrame frames.
    if (o.displayClock) fliDrawClock(1, p.lastFrame, 0, 0.0);
    TransientState s;
    s.object = fliCurrentObject();
    valueCounts(s.object, &s.valueCount, &s.cellCount);
    setFilmRanges(s);
    // The common way out on failure: the display is put back, the clock dropped and 1 returned.
    // The beep is for a film that was stopped; the other callers pass false.
    auto fail = [&](bool beep) {
        if (beep) tkBeep();
        s.restore();
        fliDrawClock(2, 0, 0, 0.0);
        return 1;
    };

    // This data set's steps decide where the film can start. Displayed particles take precedence
    // over the scalar or vector choice, and with no steps there is no film.
    DataSet* timed = o.dataChoice != 0 ? vector : scalar;
    if (fliParticlesDisplayed()) timed = p.particleTimes;
    if (!timed || !timed->timeSteps) return fail(false);
    // The first step at or after the begin time; a range that starts after
    // the last step has nothing to show.
    const DataSetTimeStep* start = timed->timeSteps;
    while (start && o.beginTime > start->time) start = start->next;
    if (!start) {
        tkBeep();
        gnMessage(mkWarning, "Invalid time range for transient animation");
        return fail(false);
    }

    // The data set that is not animated stays at its active step's time.
    bool scalarAnimated = scalar != nullptr, vectorAnimated = vector != nullptr;
    // Choice 0 moves the scalars alone, 1 the vectors alone, and any other value follows the two
    // use flags.
    if (o.dataChoice == 0) vectorAnimated = false;
    else if (o.dataChoice == 1) scalarAnimated = false;
    else scalarAnimated = scalar && o.useScalar, vectorAnimated = vector && o.useVector;
    // Read before the loop, because the film moves the active step of the first vector data set,
    // which may be this very one. Without an active step the time is 0.
    const double scalarFixed = scalar && scalar->activeTimeStep ? scalar->activeTimeStep->time : 0.0;
    const double vectorFixed = vector && vector->activeTimeStep ? vector->activeTimeStep->time : 0.0;

    if (s.object.vectors && s.object.vectors->first) {
        s.firstVector = s.object.vectors->first;
        s.firstVectorStep = s.firstVector->activeTimeStep;
        // Looks for a step at exactly the start's time; if this data set has none, its active step
        // stays.
        for (DataSetTimeStep* t = s.firstVector->timeSteps; t; t = t->next)
            if (t->time == start->time) s.firstVector->activeTimeStep = t;
    }
    const bool particles = fliParticlesDisplayed();
    if (particles) s.particleTime = ptGetAnimationTime(), s.particleTimeSet = true;

    // Stops at the shorter of the frame count and the list of times, so a short list cannot be
    // read past its end.
    for (int k = 0; k < o.frameCount && static_cast<std::size_t>(k) < o.frameTimes.size(); ++k) {
        const double t = o.frameTimes[static_cast<std::size_t>(k)];
        if (scalar && s.object.scalars) {
            // Lives until the end of this block, so it also covers the restore inside fail: an
            // unreadable step met again there joins the held messages and is shown once.
            TellOnce told;
            std::vector<std::uint8_t> flags;
            if (!flGetScalarDataAtTime(scalarAnimated ? t : scalarFixed, scalar, s.valueCount, s.scalars, &flags,
                                       s.cellCount))
                return fail(false);
            // Set anew for each frame, because reading may have moved the buffer.
            s.object.scalars->stepValues = s.scalars.data();
            fliSetFrameScalars(s.scalars.data());
            // The surface is moved before the refresh, so that what the refresh makes can rest on
            // the new elevations.
            if (p.mapElevations) mapElevations(s.object, s.scalars);
            fnRefreshActiveFunction(false, s.object.module);
        }
        if (vector && s.object.vectors) {
            TellOnce told;
            if (!flGetVectorDataAtTime(vectorAnimated ? t : vectorFixed, vector, s.valueCount, s.vectors))
                return fail(false);
            s.object.vectors->stepValues = s.vectors.data();
            // The step moves on once the next one's time is reached: with steps at 0 and 10 and
            // frames at 0, 5 and 10, it stays on the first for two frames and changes at the
            // third.
            if (s.firstVector && s.firstVector->activeTimeStep && s.firstVector->activeTimeStep->next &&
                s.firstVector->activeTimeStep->next->time <= t)
                s.firstVector->activeTimeStep = s.firstVector->activeTimeStep->next;
            fnRefreshActiveFunction(true, s.object.module);
        }
        // The particles take the frame's time for the drawing alone; the earlier time is back
        // before anything else can end the film.
        if (particles) ptSetAnimationTime(t);
        const int stopped = drawFrame();
        if (particles) ptSetAnimationTime(s.particleTime);
        // Drawn after the scene so that it lies on top, and before writeFrame so that it is in the
        // film.
        if (o.displayClock) fliDrawClock(0, p.lastFrame, k, t);
        // Tested before the frame is written, so a picture left half drawn does not enter the
        // film.
        if (stopped == 1 || gnCheckAbort()) return fail(true);
        writeFrame(k);
        fliAdvanceRecordedFrame();
    }
    // The same clearing up as in fail, but without the beep and with 0 as the result.
    fliDrawClock(2, 0, 0, 0.0);
    s.restore();
    return 0;
}

// ---- Steady frames ---------------------------------------------------------------------------------

namespace {

// The user's hide state of the 3D mesh or grid while cutting planes sweep
// through it: the cutter takes only visible elements and shown cells, and
// a film's section is of the whole object. Everything is shown (and the
// display lists made again) while the film records; the hide state, exactly
// as it was, comes back with the lists when it ends.
class WholeObjectShown {
public:
    // The flags are kept before any changes: running out of memory on the
    // way (bad_alloc) leaves the object as it was.
    explicit WholeObjectShown(bool mesh) : mesh_(mesh) {
        // All flags are read into the lists before one is set; a failed push_back therefore throws
        // while the object is still unchanged.
        if (mesh_) {
            for (Element* e = me3DMesh.elements.first; e; e = e->next) elements_.push_back(e->visible);
            for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) nodes_.push_back(n->visible);
            for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next) zones_.push_back(z->visible);
            for (Element* e = me3DMesh.elements.first; e; e = e->next) e->visible = 1;
            // For the mesh only the elements are set here, and this call carries the change
            // further. The grid branch sets its cells, nodes and zones itself.
            mdUpdate3DMeshVisibilityFromElements(1);
        } else {
            int cells = 0, nodes = 0;
            gdGet3DGridCellAndNodeCounts(&cells, &nodes);
            // Empty places in the grid's arrays are skipped and store nothing; the destructor
            // skips them in the same way, which keeps flags and cells in step.
            for (int c = 0; c < cells; ++c)
                if (const GridCell* cell = gd3DGrid.cells[c]) elements_.push_back(cell->shown);
            for (int n = 0; n < nodes; ++n)
                if (const GridNode* node = gd3DGrid.nodes[n]) nodes_.push_back(node->shown);
            for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) zones_.push_back(z->visible);
            for (int c = 0; c < cells; ++c)
                if (GridCell* cell = gd3DGrid.cells[c]) cell->shown = 1;
            for (int n = 0; n < nodes; ++n)
                if (GridNode* node = gd3DGrid.nodes[n]) node->shown = 1;
            for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) z->visible = 1;
        }
        listsChanged();
    }
    // Walks the object in the constructor's order and hands the flags back one by one, so
    // elements, nodes and zones must not be added, removed or reordered meanwhile. The size tests
    // keep a longer list from reading past the stored flags.
    ~WholeObjectShown() {
        std::size_t k = 0;
        if (mesh_) {
            for (Element* e = me3DMesh.elements.first; e && k < elements_.size(); e = e->next) e->visible = elements_[k++];
            k = 0;
            for (MeshNode* n = me3DMesh.nodes.first; n && k < nodes_.size(); n = n->next) n->visible = nodes_[k++];
            k = 0;
            for (MaterialZone* z = me3DMesh.materialZones; z && k < zones_.size(); z = z->next) z->visible = zones_[k++];
        } else {
            int cells = 0, nodes = 0;
            gdGet3DGridCellAndNodeCounts(&cells, &nodes);
            for (int c = 0; c < cells && k < elements_.size(); ++c)
                if (GridCell* cell = gd3DGrid.cells[c]) cell->shown = elements_[k++];
            k = 0;
            for (int n = 0; n < nodes && k < nodes_.size(); ++n)
                if (GridNode* node = gd3DGrid.nodes[n]) node->shown = nodes_[k++];
            k = 0;
            for (MaterialZone* z = gd3DGrid.materialZones; z && k < zones_.size(); z = z->next) z->visible = zones_[k++];
        }
        // Needed here as well: the lists made while everything was shown no longer fit the flags
        // just put back.
        listsChanged();
    }
    WholeObjectShown(const WholeObjectShown&) = delete;
    WholeObjectShown& operator=(const WholeObjectShown&) = delete;

private:
    // The mesh's lists, boundary and arrows are made again at once, whereas the grid's display is
    // just marked out of date.
    void listsChanged() const {
        if (mesh_) {
            mdiMeshListsChanged(&me3DMesh.elements);
            bdBuildAllMeshboundaryTrilists();
            bdUpdateMeshboundaryVisibility(me3DMesh.boundaryNodes, me3DMesh.boundaryFaces);
            arCreateArrows(ak3DMesh);
        } else {
            gd3DGridDisplayValid = 0;
            gdShellCurrent = 0;
        }
    }
    bool mesh_;
    // One flag for each element or cell, node and material zone, in the order they were visited.
    std::vector<std::uint8_t> elements_, nodes_, zones_;
};

}  // namespace

// Sweeps an iso value, cutting planes or flow particles through a 3D mesh or grid whose data stay
// at one time. Gives 1 for another module, a missing scalar data set, lack of memory or a stopped
// film, otherwise 0.
int fliMakeSteadyFrames(DataSet* scalar) {
    const FilmLoopOptions& o = flLoopOptions;
    const int module = ModuleCode;
    if ((module != MODULE_3DMESH && module != MODULE_3DGRID) || !scalar) return 1;
    const bool mesh = module == MODULE_3DMESH;
    // A reference to the flag of whichever object is current, so setting it and putting it back
    // need no second test of the module.
    BYTE& showIso = mesh ? mesh3DDisplay.displayIsosurfaces : grid3DDisplay.displayIsosurfaces;
    const BYTE keptShowIso = showIso;
    if (o.animateIso) showIso = 1;
    // Flow traces are filmed in the shaded draw mode alone.
    const bool flow = o.flowTrace && o.frameDrawMode == 1;
    // While this is on, the releaseFlowTraces hook set in mediaConnect leaves the traces alone, so
    // they last from frame to frame; the end of the film has to release them itself.
    if (flow) flSetFlowTraceFilm(1);
    // The section the film made for each axis, null until its first frame.
    XSection* sections[3] = {nullptr, nullptr, nullptr};
    const char axisOn[3] = {o.animateX, o.animateY, o.animateZ};
    // Filled only when planes are swept. Its destructor runs at the return, after the film's
    // sections have been deleted, and brings the hide state back.
    std::optional<WholeObjectShown> wholeObject;
    if (o.animatePlanes && !o.flowTrace) {
        try {
            wholeObject.emplace(mesh);
        } catch (const std::bad_alloc&) {
            // No frame has been made yet, so undoing the iso display and the flow film flag is all
            // that is needed before leaving.
            wholeObject.reset();
            if (o.animateIso) showIso = keptShowIso;
            if (flow) flSetFlowTraceFilm(0);
            gnOutOfMemory("fliMakeSteadyFrames");
            return 1;
        }
    }
    int result = 0;
    // A sweep needs a first and a last place, so a frame count of 0 or 1 still makes two frames.
    const int n = std::max(2, o.frameCount);
    for (int i = 0; i < n; ++i) {
        double value = 0.0;
        if (o.animateIso && !o.flowTrace) {
            // Surfaces already there go before the first frame, which leaves the film with just
            // the one it sets.
            if (i == 0) isClearIsoSurfaces();
            value = fliSweepValue(o.isoBegin, o.isoEnd, i, n);
            isSetSingleIsoSurface(value, mesh ? 1 : 0, static_cast<BYTE>(o.capBelow), static_cast<BYTE>(o.capAbove));
        }
        if (o.animatePlanes && !o.flowTrace) {
            for (int axis = 0; axis < 3; ++axis) {
                if (!axisOn[axis]) continue;
                const double at = fliSweepValue(o.planeBegin[axis], o.planeEnd[axis], i, n);
                // The previous frame's section is removed before the next is cut, so each axis
                // shows one plane at a time.
                if (i > 0) xsDeleteXSection(&sections[axis]);
                if (mesh) xsComputeCoordAxisMeshXSection(at, axis);
                else xsComputeCoordAxisGridXSection(at, axis);
                // The new section is taken from the head of the list, so this must come directly
                // after the cut, before another axis adds its own.
                sections[axis] = xsectionList;
            }
        }
        // Frame i shows place i of the particles' cycle of frameCount
        // places. The first generation seeds the particles at place 0
        // whatever frame was asked for (asking before any generation
        // changes nothing), so counting from 1 would show place 0 first
        // and again last (n is place 0) and never place 1: the loop would
        // stand still for a frame at each turn.
        if (flow) flSetFlowFrame(i);
        const int stopped = drawFrame();
        // Drawn over the finished scene and before writeFrame, so that the label is part of the
        // recorded frame.
        if (o.displayValues && o.animateIso) fliDrawIsoValueLabel(scalar->name.c_str(), value);
        // Leaves the loop rather than the function: the surfaces, sections and flow state below
        // have to be cleared for a stopped film too.
        if (stopped == 1 || gnCheckAbort()) {
            result = 1;
            break;
        }
        writeFrame(i);
        fliAdvanceRecordedFrame();
    }
    if (o.animateIso) {
        isClearIsoSurfaces();
        showIso = keptShowIso;
    }
    // Works on the slots themselves, since the delete call takes a slot's address. Axes that were
    // not swept, or not reached before a stop, are null and skipped.
    for (XSection*& section : sections)
        if (section) xsDeleteXSection(&section);
    if (flow) {
        // With the film flag on, the render hook has held back this same release, so it is made
        // here.
        flSetFlowFrame(-999);
        flSetFlowTraceFilm(0);
    }
    return result;
}

// ---- Label and clock -------------------------------------------------------------------------------------

void fliDrawIsoValueLabel(const char* name, double value) {
    const std::string text = fliIsoValueLabelText(name, value);
    int tw = 0, ascent = 0, descent = 0;
    tkMeasureText(text.c_str(), reinterpret_cast<const void*>(1), &tw, &ascent, &descent);
    const int d = ascent + descent;
    int w = 0, h = 0;
    drGetCanvasSize(&w, &h);
    // The box is the text plus 4% of the canvas each way: on a canvas of 1000 by 500, a text of
    // 100 by 12 gets a box of 140 by 32.
    const int bw = static_cast<int>(0.04 * w + tw), bh = static_cast<int>(0.04 * h + d);
    drSetFillEnabled(1);
    drSetColor(16);
    drDrawFilledRectangle(w - bw - 1, 1, bw, bh);
    drSetColor(0);
    // The outline follows the fill, which would otherwise cover it.
    drDrawRectangle(w - bw - 1, 1, bw, bh);
    // The text's anchor lies 2% in from the right edge, half of what the box adds: x is 980 on a
    // canvas 1000 wide.
    drDrawTextInColor(text.c_str(), static_cast<int>(w - 0.02 * w), static_cast<int>(0.02 * h + d), 0, 2, 1);
}

// Mode 1 lays out the clock for n frames, mode 2 drops it, and any other mode draws it for the
// given frame and time. The calls must come in the order build, draw, drop.
void fliDrawClock(int mode, int n, int frame, double time) {
    if (mode == 1) {
        // A sample text is measured just for the font's ascent, which the layout needs; its width
        // and descent are not used.
        int tw = 0, ascent = 0, descent = 0;
        tkMeasureText("123.4567890", reinterpret_cast<const void*>(1), &tw, &ascent, &descent);
        try {
            filmClock = fliBuildClock(canvasWidth(), n, ascent);
            clockBuilt = true;
        } catch (const std::bad_alloc&) {
            // Without memory the film goes on without a clock, because each later drawing call
            // returns at the test of this flag.
            clockBuilt = false;
            gnOutOfMemory("fliDrawClock");
        }
        return;
    }
    if (mode == 2) {
        filmClock = FlClock{};
        clockBuilt = false;
        return;
    }
    // Covers a clock that was not built as well as a frame beyond the n it is asked for or beyond
    // the hand positions laid out.
    if (!clockBuilt || frame < 0 || frame > n - 1 || static_cast<std::size_t>(frame) >= filmClock.handX.size()) return;
    const FlClock& c = filmClock;
    // Cuts a layout value down to a whole pixel: 12.9 becomes 12.
    auto px = [](double v) { return static_cast<int>(v); };
    drSetFillEnabled(1);
    drSetColor(16);
    // The parts are painted from back to front: square, disc and box, then the outlines, the hand
    // and the time. A change of order would hide the earlier ones.
    drDrawFilledRectangle(px(c.squareX), px(c.squareY), px(c.squareSize), px(c.squareSize));
    drSetColor(13);
    drDrawEllipse(px(c.discX), px(c.discY), px(c.discSize), px(c.discSize));
    drSetColor(4);
    drDrawFilledRectangle(px(c.boxX), px(c.boxY), px(c.boxWidth), px(c.boxHeight));
    drSetColor(fliClockOutlineColor(backgroundColor));
    drDrawRectangle(px(c.squareX), px(c.squareY), px(c.squareSize), px(c.squareSize));
    drDrawRectangle(px(c.boxX), px(c.boxY), px(c.boxWidth), px(c.boxHeight));
    drSetColor(0);
    drDrawArc(px(c.discX), px(c.discY), px(c.discSize), px(c.discSize), 0, 360);
    // The line style is changed for the hand alone and set again after it.
    drSetLineStyle(0, 3);
    drMoveTo(c.centreX, c.centreY);
    drLineTo(c.handX[static_cast<std::size_t>(frame)], c.handY[static_cast<std::size_t>(frame)]);
    drSetLineStyle(0, 1);
    // The time is shown with two decimals, so 3.14159 reads 3.14.
    drDrawTextInColor(gnFormatText("%1.2f", time).c_str(), c.textX, c.textY, 0, 1, 0);
    drFlush();
}
