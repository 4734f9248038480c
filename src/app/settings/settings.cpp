// The two passes over the settings file: read every setting (its default,
// then the file over it) and write every setting, section by section in
// the order of the file.
#include "work/models/runs/model_runs.h"
#include "app/settings/settings.h"
#include "work/files/project_file.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <optional>

#include "app/settings/settings_keys.h"
#include "app/settings/settings_pass.h"
#include "data/models/femwater/femwater_model.h"
#include "platform/system/profile.h"
#include "ui/common/shell_options.h"
#include "data/interp/kriging/kriging.h"
#include "data/datasets/dataset_options.h"
#include "data/tin/edge_hash.h"
#include "work/display/iso/iso.h"
#include "ui/display/iso/iso_ui.h"
#include "data/display/isosurface_data.h"
#include "work/media/film/film_options.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "work/geology/solids/builders.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid.h"
#include "data/grid/grid_frame.h"
#include "data/interp/frame/interp_options.h"
#include "data/mesh/mesh_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/meshgen_options.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "data/models/check/mesh_quality.h"
#include "work/models/femwater/check/femwater_check.h"
#include "data/models/femwater/femwater_display_options.h"
#include "work/models/femwater/files/super_file.h"
#include "ui/models/seep2d/seep2d_check.h"
#include "ui/models/seep2d/seep2d_display.h"
#include "ui/models/modflow/dialogs/check_options_dialog.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modpath/modpath_options.h"
#include "work/models/modpath/check/modpath_check.h"
#include "work/models/mt3d/check/mt3d_check.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/series/xy/xy_generator_settings.h"
#include "ui/models/seep2d/seep2d.h"
#include "foundation/display_style.h"
#include "render/axes/plot_axes.h"
#include "render/view/view_options.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_options.h"
#include "foundation/messages.h"
#include "render/view/view.h"
#include "toolkit/services/file_dialogs.h"
#include "ui/common/settings_hooks.h"


namespace {

// An empty optional means that the clock seeds the generator. The static lives inside the
// function, so it is built on first use and does not depend on the start-up order of other files.
std::optional<unsigned>& fixedSeed() {
    static std::optional<unsigned> seed;
    return seed;
}

// Names of the hooks that a pass found empty, each once and in the order first met; it lasts as
// long as the program.
std::vector<std::string>& emptyHooks() {
    static std::vector<std::string> names;
    return names;
}

void seedRandomGenerator() {
    // Tests whether a seed was set, not its value, so a fixed seed of 0 counts. The clock has a
    // resolution of seconds, so two passes within one second start the same random sequence.
    std::srand(fixedSeed() ? *fixedSeed() : static_cast<unsigned>(std::time(nullptr)));
}

// The save directories of the models start in the start-up directory.
void resetSaveDirectory(char (&dir)[256]) {
    // Without the hook the directory keeps what it held, and only the hook's name is noted.
    if (!gsSettingsHooks.getStartDirectory) {
        gsiNoteEmptyHook("getStartDirectory");
        return;
    }
    std::string start;
    gsSettingsHooks.getStartDirectory(start);
    // The parameter is a reference to the array, so sizeof gives 256 and not the size of a
    // pointer. A longer path is cut to 255 characters and still terminated.
    std::snprintf(dir, sizeof dir, "%s", start.c_str());
}

// Updates one set of surfaces at most. The 3D grid goes first; the 3D mesh gets its turn only when
// the grid shows none or has no nodes. The argument is 0 for the grid and 1 for the mesh.
void updateIsoSurfaces() {
    if (grid3DDisplay.displayIsosurfaces && gd3DGrid.nodes) {
        isUpdateIsoSurfaces(0);
        return;
    }
    if (mesh3DDisplay.displayIsosurfaces && me3DMesh.nodes.first) isUpdateIsoSurfaces(1);
}

// What a fresh start sets before any key is read.
void freshStart() {
    GS_CALL_HOOK(setGeometricTolerances, 1e-9, 1e-10);
    ttTolerances[0] = 1e-9;
    ttTolerances[1] = 1e-9;
    dpSetDisplayStyle(&seMarkerStyle, dsLine, 0, 0, 1, 0);
    gdDeleteGridFrame();
    // The stored view becomes the plan view, looking straight down, with the flags of the other
    // two views cleared. It reaches the screen only when readViewing applies it.
    StoredView& v = vwStoredView;
    v.theta = 0.0;
    v.alpha = 90.0;
    v.planView = 1;
    v.frontView = 0;
    v.sideView = 0;
}

// Takes the present view into vwStoredView, lets the four view blocks work on that copy, and hands
// it back in one step at the end.
void readViewing(const char* file, StMode mode) {
    if (gsSettingsHooks.loadView)
        gsSettingsHooks.loadView(&vwStoredView);
    else
        gsiNoteEmptyHook("loadView");
    // Has to follow loadView, which would otherwise overwrite the plan view, and come before the
    // blocks, so that keys in the file win over it.
    if (mode == StMode::Defaults) freshStart();
    stReadBlock(stViewAnglesBlock(), file, mode);
    stReadBlock(stViewWindowBlock(), file, mode);
    stReadBlock(stViewZoomBlock(), file, mode);
    stReadBlock(stViewRestBlock(), file, mode);
    GS_CALL_HOOK(applyView, &vwStoredView);
}

void read(const StBlock& block, const char* file, StMode mode) { stReadBlock(block, file, mode); }

// Runs in two modes. Defaults also does the steps under "fresh", which set up lists, directories
// and meshes for a new start; Project reads only the settings, so the data already loaded stays.
// Keep steps that reset data under "fresh".
void readAll(const char* file, StMode mode) {
    const bool fresh = mode == StMode::Defaults;
    readViewing(file, mode);
    read(stLightingBlock(), file, mode);
    read(stMaterialsBlock(), file, mode);
    read(stImagesBlock(), file, mode);
    flReadFilmLoopSettings(file);
    read(stDrawingGridBlock(), file, mode);
    read(stDxfBlock(), file, mode);
    read(stMiscellaneousBlock(), file, mode);
    read(stSolidsBlock(), file, mode);
    read(stTinsBlock(), file, mode);
    read(st2DMeshesBlock(), file, mode);
    myReadMeshingDefaults(file);
    read(stTinDisplayOpacityBlock(), file, mode);
    read(stTinDisplayBlock(), file, mode);
    read(st2DScatterDisplayBlock(), file, mode);
    read(st3DScatterDisplayBlock(), file, mode);
    read(stScatterInterpolationBlock(), file, mode);
    inRead2DInterpolationDefaults(file);
    inRead3DInterpolationDefaults(file);
    ikReadKrigingSettings(file);
    read(st2DGridDisplayBlock(), file, mode);
    read(st2DGridOpacityBlock(), file, mode);
    read(st2DGridOptimizeBlock(), file, mode);
    read(st3DGridDisplayHeadBlock(), file, mode);
    read(st3DGridVectorsBlock(), file, mode);
    read(st3DGridLayerContoursBlock(), file, mode);
    read(st3DGridDisplayTailBlock(), file, mode);
    read(st2DMeshOpacityBlock(), file, mode);
    read(st2DMeshNodesElementsBlock(), file, mode);
    read(st2DMeshNodeNumbersBlock(), file, mode);
    read(st2DMeshMethodBoundaryBlock(), file, mode);
    read(st2DMeshMaterialsBlock(), file, mode);
    read(st2DMeshElementNumbersBlock(), file, mode);
    read(st2DMeshDisplayTailBlock(), file, mode);
    read(st3DMeshBlock(), file, mode);
    cmReadCheckerOptions(file);
    read(stContourBlock(), file, mode);
    read(stContourLabelBlock(), file, mode);
    read(stColorRampBlock(), file, mode);
    read(stFringeBlock(), file, mode);
    // These two set up working state, not settings, so a project pass must not repeat them.
    if (fresh) {
        egInitEdgeHash();
        spInitPrimitiveDefaults();
    }
    read(st2DDataColorBlock(), file, mode);
    read(st3DDataColorBlock(), file, mode);
    read(stIsoSurfaceOptionsBlock(), file, mode);
    read(stIsoSurfaceReadBlock(), file, mode);
    // The cap ranges are worked out from the iso values, so this follows the block that reads them
    // and precedes the update of the surfaces.
    isSetIsoCapRangesFromValues();
    updateIsoSurfaces();
    if (fresh) {
        GS_CALL_HOOK(obInitPlotDefaults);
        // Done before the borehole block is read, and only on a fresh start, since a project pass
        // may find boreholes already loaded.
        bhInitBoreholeList();
    }
    read(stBoreholeBlock(), file, mode);
    read(stCrossSectionBlock(), file, mode);
    read(stVectorBlock(), file, mode);
    if (fresh) {
        // The directory is reset before the MODPATH settings that follow are read; MT3D and
        // MODFLOW below keep the same order. In a project pass the directory in use stays.
        resetSaveDirectory(mpDirectory);
        mpReadCheckerOptions(file);
    }
    mpReadDisplaySettings(file);
    read(stModpathBlock(), file, mode);
    if (fresh) {
        resetSaveDirectory(mtSaveDirectory);
        mtReadMt3dCheckOptions(file);
    }
    mtReadDisplayOptions(file);
    read(stMt3dBlock(), file, mode);
    if (fresh) {
        resetSaveDirectory(mfSaveDirectory);
        mfReadIUNITSetUp(file);
    }
    mfReadDisplayOptions(file);
    if (fresh) mfReadCheckDefaults(file);
    read(stModflowBlock(), file, mode);
    read(stFileFormatsBlock(), file, mode);
    read(stRayTracingBlock(), file, mode);
    read(stFeatureStuffBlock(), file, mode);
    read(stObservationToolsBlock(), file, mode);
    read(stMapDrawToolsBlock(), file, mode);
    if (fresh) {
        resetSaveDirectory(fwFemwaterDirectory);
        fwReadCheckOptions(file);
        spReadCheckOptions(file);
        GS_CALL_HOOK(daInitFileFilters);
        GS_CALL_HOOK(fdRead2DGridDefaults, file);
        GS_CALL_HOOK(fdRead3DGridDefaults, file);
        GS_CALL_HOOK(fdReadGridCreationDefaults, file);
        // Both meshes are emptied only on a fresh start; outside this branch, reading a project's
        // settings would throw away its meshes.
        meClear2DMesh();
        meClear3DMesh();
        xyReadGeneratorDefaults(file);
    }
    fwReadBCDisplayOptions(file);
    spReadBCDisplayOptions(file);
    // Comes after the SEEP2D display options have been read, and leaves the title alone in a
    // project pass.
    if (fresh) spTakeTitleFromSettings();
    axReadPlotAxesOptions(file);
    // Where the model programs are belongs to the machine, not a project.
    if (fresh) gnReadModelProgramSettings(file);
    // Set after all the reading, so on a fresh start it ends as 0 whatever the file says.
    if (fresh) activityFlagOption = 0;
}

// One step of the writer: a block of keys, or a section writer of another
// module.
struct WriteStep {
    // A step has exactly one of its two pointers set. When block is null the writer is called
    // without a test, so a row with both null would crash the save.
    const StBlock& (*block)();
    // Gets the file name and writes its section itself; such sections do not show up in
    // stAllBlocks.
    void (*writer)(const char* file);
};

// Fetches the present view so that the view blocks write what is on the screen. The file name is
// unused and is there only to fit the writer signature.
void loadViewForWriting(const char*) {
    if (gsSettingsHooks.loadView)
        gsSettingsHooks.loadView(&vwStoredView);
    else
        gsiNoteEmptyHook("loadView");
}

// Wraps a hook in a lambda without captures, which converts to the plain function pointer that
// WriteStep holds. The hook is looked up when the step runs, so it may be connected after this
// table is built.
#define ST_HOOK_WRITER(name) [](const char* f) { GS_CALL_HOOK(name, f, 0); }

// Row order is the order of writing, and the view must be loaded before the view blocks. The order
// differs from readAll in places, for example zoom before window, so a new section has to be added
// in both.
const WriteStep kWritePlan[] = {
    {nullptr, loadViewForWriting},
    {stViewAnglesBlock, nullptr},
    {stViewZoomBlock, nullptr},
    {stViewWindowBlock, nullptr},
    {stViewRestBlock, nullptr},
    {stLightingBlock, nullptr},
    {stMaterialsBlock, nullptr},
    {stImagesBlock, nullptr},
    {nullptr, flWriteFilmLoopSettings},
    {stDrawingGridBlock, nullptr},
    {stDxfBlock, nullptr},
    {stMiscellaneousBlock, nullptr},
    {stSolidsBlock, nullptr},
    {stTinsBlock, nullptr},
    {stTinDisplayBlock, nullptr},
    {stTinDisplayOpacityBlock, nullptr},
    {st2DScatterDisplayBlock, nullptr},
    {st3DScatterDisplayBlock, nullptr},
    {stScatterInterpolationBlock, nullptr},
    {nullptr, [](const char* f) { inWrite2DInterpolationDefaults(f, 0); }},
    {nullptr, [](const char* f) { inWrite3DInterpolationDefaults(f, 0); }},
    {nullptr, ikWriteKrigingSettings},
    {st2DGridOpacityBlock, nullptr},
    {st2DGridDisplayBlock, nullptr},
    {st2DGridOptimizeBlock, nullptr},
    {st3DGridDisplayHeadBlock, nullptr},
    {st3DGridLayerContoursBlock, nullptr},
    {st3DGridVectorsBlock, nullptr},
    {st3DGridDisplayTailBlock, nullptr},
    {nullptr, ST_HOOK_WRITER(fdWriteGridCreationDefaults)},
    {st2DMeshesBlock, nullptr},
    {nullptr, myWriteMeshingDefaults},
    {st2DMeshOpacityBlock, nullptr},
    {st2DMeshNodesElementsBlock, nullptr},
    {st2DMeshMethodBoundaryBlock, nullptr},
    {st2DMeshNodeNumbersBlock, nullptr},
    {st2DMeshElementNumbersBlock, nullptr},
    {st2DMeshMaterialsBlock, nullptr},
    {st2DMeshDisplayTailBlock, nullptr},
    {st3DMeshBlock, nullptr},
    {nullptr, cmWriteCheckerOptions},
    {stContourBlock, nullptr},
    {stContourLabelBlock, nullptr},
    {stVectorBlock, nullptr},
    {stColorRampBlock, nullptr},
    {stFringeBlock, nullptr},
    {st2DDataColorBlock, nullptr},
    {st3DDataColorBlock, nullptr},
    {stIsoSurfaceOptionsBlock, nullptr},
    {stIsoSurfaceValuesBlock, nullptr},
    {stIsoCapsBlock, nullptr},
    {stBoreholeBlock, nullptr},
    {stCrossSectionBlock, nullptr},
    {mpDisplayDefaultsBlock, nullptr},
    {stModpathBlock, nullptr},
    {nullptr, mpWriteCheckerOptions},
    {mtDisplayDefaultsBlock, nullptr},
    {stMt3dBlock, nullptr},
    {nullptr, mtSaveMt3dCheckOptions},
    {mfDisplayDefaultsBlock, nullptr},
    {stModflowBlock, nullptr},
    {mfIunitWriteBlock, nullptr},
    {nullptr, mfWriteCheckDefaults},
    {stFileFormatsBlock, nullptr},
    {fwBCDisplayWriteBlock, nullptr},
    {stRayTracingBlock, nullptr},
    {nullptr, fwSaveCheckOptions},
    {nullptr, spSaveCheckOptions},
    {nullptr, fwSaveRunOptionDefaults},
    {nullptr, xySaveGeneratorDefaults},
    {stFeatureStuffBlock, nullptr},
    {stObservationToolsBlock, nullptr},
    {stMapDrawToolsBlock, nullptr},
    {nullptr, axWritePlotAxesOptions},
    {spDisplayDefaultsBlock, nullptr},
    {nullptr, gnWriteModelProgramSettings},
};

#undef ST_HOOK_WRITER

// The file a pass works on: the given name, or the default one. False
// (after telling the user) when the name cannot be had.
bool passFile(const char* fileName, const char* operation, std::string& out) {
    // Copying or building the name may run out of memory. That is caught here and reported under
    // the name of the operation, so callers only need to stop on false.
    try {
        out = fileName ? std::string(fileName) : gsDefaultSettingsFileName();
        return true;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(operation);
        return false;
    }
}

}  // namespace

void gsiNoteEmptyHook(const char* name) {
    std::vector<std::string>& names = emptyHooks();
    // Compares the text, not the pointers, so a hook met in many passes is still listed once.
    for (const std::string& n : names)
        if (n == name) return;
    // Said nowhere: an empty entry is a subsystem not built yet (the wiring
    // test holds every built one to its entries), not a failure to report.
    names.emplace_back(name);
}

// Hands out the live list, not a copy, so it can grow with later passes.
const std::vector<std::string>& gsEmptySettingsHooks() { return emptyHooks(); }

// Takes effect at the next gsInitializeGlobalVariables, which does the seeding; the running
// sequence is not touched.
void gsSetRandomSeed(unsigned seed) { fixedSeed() = seed; }
void gsClearRandomSeed() { fixedSeed().reset(); }

// The argument chooses the mode as well as the file: null reads the default file as a fresh start,
// with all its resets, while a name reads that file as a project's settings. Passing the default
// file by name therefore does not give a fresh start.
void gsInitializeGlobalVariables(const char* fileName) {
    // Set before the file name is worked out, so it holds even if the pass stops there.
    printImageOption = 1;
    std::string file;
    if (!passFile(fileName, "gsInitializeGlobalVariables", file)) return;
    // Said once for the pass, not once a key.
    std::string standing;
    // Only warns; the pass goes on, because the variables still need their default values.
    if (platformProfileNotAFile(file.c_str(), &standing))
        gnMessage(mkWarning, gnFormatText("The settings file %s is not a regular file and was not read: the default "
                                          "settings are used.",
                                          standing.c_str())
                                 .c_str());
    // Happens in project passes too, so opening a project restarts the random sequence.
    seedRandomGenerator();
    readAll(file.c_str(), fileName ? StMode::Project : StMode::Defaults);
}

// Writes the whole plan as one batch and returns TRUE only if the batch was committed. On a failed
// commit the reason goes into message, if the caller gave one; on success message is left as it
// was.
BOOL gsSaveDefaults(const char* fileName, std::string* message) {
    std::string file;
    // Here message stays unset, since passFile has already told the user. The batch has not begun
    // yet, so leaving at this point keeps none open.
    if (!passFile(fileName, "gsSaveDefaults", file)) return FALSE;
    // Every key of the pass, including those other modules write, goes to
    // the file in one replace.
    platformProfileBeginBatch();
    for (const WriteStep& step : kWritePlan) {
        if (step.block)
            stWriteBlock(step.block(), file.c_str());
        else
            step.writer(file.c_str());
    }
    ProfileFailure failure;
    // Until this commit the steps have only collected their keys, so a failure leaves the old file
    // whole and not half written.
    if (platformProfileCommitBatch(&failure)) return TRUE;
    if (message)
        *message = "The default settings could not be saved to \"" + failure.path + "\": " + failure.reason +
                   ". The file keeps its previous settings.";
    return FALSE;
}

// Lists the blocks of the write plan in file order. Sections written by functions are left out,
// and so are blocks that only readAll uses, such as stIsoSurfaceReadBlock.
std::vector<const StBlock*> stAllBlocks() {
    std::vector<const StBlock*> blocks;
    for (const WriteStep& step : kWritePlan)
        if (step.block) blocks.push_back(&step.block());
    return blocks;
}

// Must run before the first pass. A pass made earlier finds these hooks empty, notes their names
// and goes on without them, so the view would be neither fetched nor applied.
void gsConnectSettings() {
    // The passes keep the view; the models' saves start in the project's
    // folder, not in that of the last file dialog (where a model program
    // may have been chosen).
    gsSettingsHooks.loadView = vwiLoadView;
    gsSettingsHooks.applyView = vwiApplyView;
    gsSettingsHooks.setGeometricTolerances = vwiSetGeometricTolerances;
    // The directory is asked for at each call, so a change of project shows in the next reset of
    // the save directories.
    gsSettingsHooks.getStartDirectory = [](std::string& directory) { directory = daProjectDirectory(); };
}
