/*
 * Builds, resets and frees the global records of the particle-tracking simulation and its list of
 * starting particles. mpInitializeModel runs the steps in a fixed order: the cells get their
 * blocks first, because the layer step later writes zone codes and porosities into them, and the
 * zone material list comes last. If a step fails, the records, cell blocks and zone materials are
 * all freed again. Wherever zone materials or cell blocks are about to go, the cells first get
 * their own materials back, since they may still point at a zone material.
 */
#include "data/models/modpath/modpath_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "data/grid/grid.h"
#include "data/models/modpath/display/zone_materials.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "foundation/messages.h"

// Each of these four records is one heap object or null. Its initializer frees the old record
// before making the new one, so pointers kept to the old record dangle after a reset.
ModpathFileData* mpFileData = nullptr;
ModpathGeneralOptions* mpGeneralOptions = nullptr;
ModpathOutputOptions* mpOutputOptions = nullptr;
ModpathParticleOptions* mpParticleOptions = nullptr;
StartingParticle* mpStartingParticles = nullptr;
// Must equal the length of the list: creating and deleting particles adjust it together with the
// links.
std::int32_t mpStartingParticleCount = 0;
UnitFileTable mpUnitFiles;
char mpResponseFileName[256] = {};

void mpiDeleteExternalUnitTable() { mfiFreeUnitFiles(mpUnitFiles); }

namespace {

int gridCellCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return 0;
    // The product is formed in 64 bits, so ni * nj cannot overflow int on the way.
    return static_cast<int>(static_cast<long long>(ni) * nj * nk);
}

int gridLayerCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return nk > 0 ? nk : 0;
}

// N is taken from the array itself, so a longer text is cut to N - 1 characters and stays
// terminated; a 128-byte field holds 127. Going through "%s" keeps a percent sign in a file name
// from being read as a format.
template <std::size_t N>
void setText(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

void freeFileData() {
    delete mpFileData;
    mpFileData = nullptr;
}
void freeGeneralOptions() {
    delete mpGeneralOptions;
    mpGeneralOptions = nullptr;
}
void freeOutputOptions() {
    delete mpOutputOptions;
    mpOutputOptions = nullptr;
}
void freeParticleOptions() {
    delete mpParticleOptions;
    mpParticleOptions = nullptr;
}

void freeRecords() {
    freeFileData();
    freeGeneralOptions();
    mpiFreeLayerData();
    freeOutputOptions();
    freeParticleOptions();
}

// No cell may still show a zone material when this runs. The loop ends once the list has no first
// material, so it relies on mlDeleteMaterial taking the head off the list each time.
void freeZoneMaterials() {
    if (!mpZoneMaterials) return;
    while (mpZoneMaterials->first) {
        Material* m = mpZoneMaterials->first;
        mlDeleteMaterial(mpZoneMaterials, &m);
    }
    delete mpZoneMaterials;
    mpZoneMaterials = nullptr;
}

}  // namespace

// "C:\old.run\site.v2.bas" loses its folders, then everything from the first dot, and gives
// "site". A null name gives an empty base, as does a file name that starts with a dot.
std::string mpiFileNameBase(const char* basFile) {
    std::string name = basFile ? basFile : "";
    // Only the file's own name counts: a "." in a folder name ("old.run")
    // must not cut the base short.
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// On failure the blocks made so far stay in their cells; mpInitializeModel then removes them
// through mpiFreeCellData.
bool mpInitializeCellData(int count) {
    // The zone materials are about to be replaced: no cell may keep
    // pointing at one.
    mpRestoreOwnMaterials();
    const int available = gridCellCount();
    // A count above the number of cells is cut down to it, so the loop cannot run past the cell
    // array; without a grid nothing is done.
    if (count > available) count = available;
    for (int n = 0; n < count; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        if (!c) continue;
        if (!c->modelData) {
            // Zeroed memory makes the holder's other pointers read as null, which the tests on
            // modflowValues and transportValues depend on.
            c->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            if (!c->modelData) {
                gnOutOfMemory("mpInitializeCellData");
                return false;
            }
        }
        // A reference to the cell's pointer, so the assignment below stores the new block in the
        // cell itself.
        ModpathCellValues*& p = c->modelData->particleValues;
        if (!p) {
            p = static_cast<ModpathCellValues*>(std::calloc(1, sizeof(ModpathCellValues)));
            if (!p) {
                gnOutOfMemory("mpInitializeCellData");
                return false;
            }
        }
        // Written for new and existing blocks alike; any other member of an existing block keeps
        // its value.
        p->zoneCode = 1;
        p->aquiferPorosity = 0.0;
        p->confiningPorosity = 0.0;
    }
    return true;
}

bool mpiInitializeFileData() {
    freeFileData();
    mpFileData = new (std::nothrow) ModpathFileData{};
    if (!mpFileData) {
        gnOutOfMemory("mpiInitializeFileData");
        return false;
    }
    ModpathFileData& f = *mpFileData;
    // The temporary BasicPackage lives until the end of this statement, long enough for its
    // default file name to be copied into base.
    const std::string base = mpiFileNameBase(mfBasic ? mfBasic->basFile.c_str() : BasicPackage{}.basFile.c_str());
    setText(f.nameFile, base + ".nam");
    setText(f.mainFile, base + ".mdf");
    setText(f.locationsFile, base + ".loc");
    setText(f.timeFile, base + ".tim");
    setText(f.compositeBudgetFile, base + ".cbf");
    setText(f.endpointFile, base + ".ept");
    setText(f.pathlineFile, base + ".pth");
    setText(f.timeSeriesFile, base + ".ts");
    setText(f.summaryFile, base + ".sum");
    if (mfOutput) {
        // The name is prefix, unit, dot and suffix: "flow", 40 and "dat" would give "flow40.dat".
        // Without a BCF package the unit is 0.
        const int unit = mfBCF ? mfBCF->cbcUnit : 0;
        std::snprintf(f.budgetFile, sizeof f.budgetFile, "%s%d.%s", mfOutput->cbcPrefix.c_str(), unit,
                      mfOutput->cbcSuffix.c_str());
    } else {
        setText(f.budgetFile, base + ".cbf");
    }
    const MpDefaults& d = mpDefaults;
    f.mainUnit = d.mainFile;
    f.locationsUnit = d.startingLocationFile;
    f.timeUnit = d.timeDataFile;
    f.compositeBudgetUnit = d.cbfFile;
    f.endpointUnit = d.endpointFile;
    f.pathlineUnit = d.pathlineFile;
    f.timeSeriesUnit = d.timeSeriesFile;
    f.summaryUnit = d.summaryFile;
    setText(f.versionText, "@[MODPATH Version 3.00 (V3, Release 1, 9-94)]");
    return true;
}

bool mpiInitializeGeneralOptions() {
    freeGeneralOptions();
    mpGeneralOptions = new (std::nothrow) ModpathGeneralOptions{};
    if (!mpGeneralOptions) {
        gnOutOfMemory("mpiInitializeGeneralOptions");
        return false;
    }
    int periods = 0;
    double total = 0.0;
    int lastSteps = 0;
    // Two periods of length 10 and 20 with 5 and 8 steps give periods = 2, total = 30 and
    // lastSteps = 8. An empty list leaves all three at 0, and with them the end period, the end
    // step and the maximum tracking time.
    for (const StressPeriod* sp = mfStressPeriods; sp; sp = sp->next) {
        ++periods;
        total += sp->perlen;
        lastSteps = sp->nstp;
    }
    const MpDefaults& d = mpDefaults;
    ModpathGeneralOptions& g = *mpGeneralOptions;
    g.maxsiz = d.maxsiz;
    g.npart = d.npart;
    g.trackBackward = d.trackingAlgorithm;
    g.simStartTime = 0.0;
    g.beginPeriod = 1;
    g.beginStep = 1;
    g.endPeriod = periods;
    g.endStep = lastSteps;
    // Backward tracking refers to the very end of the simulation, in the example above period 2,
    // step 8, fraction 1.0, time 30. Forward tracking refers to the start of the first step. The
    // relative and the absolute time must describe the same moment.
    if (g.trackBackward) {
        g.refPeriod = periods;
        g.refStep = lastSteps;
        g.refRelativeTime = 1.0;
        g.refTime = total;
    } else {
        g.refPeriod = 1;
        g.refStep = 1;
        g.refRelativeTime = 0.0;
        g.refTime = 0.0;
    }
    g.stopAtMaxTime = d.terminate;
    g.maxTrackingTime = total;
    g.budgetFileOption = d.makeNewFile;
    g.checkBalance = d.performBalanceCheck;
    g.balanceTolerance = d.balanceTolerance;
    return true;
}

// Besides making the layer record this fills the zone code and porosity of cells that already have
// a block, so mpInitializeCellData must run first; afterwards it would reset them to its defaults.
bool mpiInitializeLayerData() {
    mpiFreeLayerData();
    const int nk = gridLayerCount();
    const auto layers = static_cast<std::size_t>(nk);
    try {
        // The record stays with the unique_ptr until it is complete. If one of the vectors cannot
        // be allocated, the partly filled record is freed on the way out and mpLayerData never
        // points at it.
        auto made = std::make_unique<ModpathLayerData>();
        ModpathLayerData& l = *made;
        l.igrid = mpDefaults.elevationOption;
        l.bedCodes.assign(layers, 0);
        // Three controls per layer, one integer and two real, stored layer by layer: the second
        // layer (k = 1) has entries 3, 4 and 5.
        l.arrays.resize(3 * layers);
        for (std::size_t k = 0; k < layers; ++k) {
            mfSetArrayControlDefaults(&l.arrays[3 * k], kIntegerArray);
            mfSetArrayControlDefaults(&l.arrays[3 * k + 1], kRealArray);
            mfSetArrayControlDefaults(&l.arrays[3 * k + 2], kRealArray);
        }
        l.bottomElevation = mpDefaults.layerBottomElevation;
        l.aquiferThickness.assign(layers, 0.0);
        l.confiningThickness.assign(layers, 0.0);
        for (int k = 1; k <= nk; ++k) {
            double xmin, xmax, ymin, ymax, zmin, zmax;
            // The cell at row and column 1 stands for its whole layer: only its height is used as
            // the layer's thickness, even where other cells differ.
            gdGet3DGridCellBounds(1, 1, k, &xmin, &xmax, &ymin, &ymax, &zmin, &zmax);
            l.aquiferThickness[static_cast<std::size_t>(k - 1)] = zmax - zmin;
        }
        mpLayerData = made.release();
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mpiInitializeLayerData");
        return false;
    }
    const int cells = gridCellCount();
    for (int n = 0; n < cells; ++n) {
        const GridCell* c = gd3DGrid.cells[n];
        if (!c || !c->modelData || !c->modelData->particleValues) continue;
        ModpathCellValues* p = c->modelData->particleValues;
        // A material with a positive id decides the zone. Otherwise it is the size of ibound, so
        // -1 gives zone 1 and 0 gives zone 0. A cell with neither keeps the code it had. In
        // mpInitializeModel the cells already have their own materials back here, so the id is not
        // that of a zone material.
        const int id = c->material ? c->material->id : 0;
        if (id > 0)
            p->zoneCode = id;
        else if (const ModflowCellValues* m = c->modelData->modflowValues)
            p->zoneCode = m->ibound < 0 ? -m->ibound : m->ibound;
        // Without a transport model, or without transport values in the cell, the porosity stays
        // as mpInitializeCellData set it, 0.0.
        if (mtModelExists && c->modelData->transportValues)
            p->aquiferPorosity = c->modelData->transportValues->porosity;
    }
    return true;
}

bool mpiInitializeOutputOptions() {
    freeOutputOptions();
    mpOutputOptions = new (std::nothrow) ModpathOutputOptions{};
    if (!mpOutputOptions) {
        gnOutOfMemory("mpiInitializeOutputOptions");
        return false;
    }
    const MpDefaults& d = mpDefaults;
    ModpathOutputOptions& o = *mpOutputOptions;
    o.outputMode = d.outputCode;
    o.recordAtTimes = d.recordSpecifiedTimes;
    o.binaryFormat = d.fileFormat;
    o.useGlobalNodeNumbers = d.useGnn;
    o.timePointOption = d.timepointOption;
    o.timeInterval = d.constantStepsize;
    o.maxTimePoints = d.maxTimePoints;
    // The new record's timePoints is empty, and the count has to match it.
    o.timePointCount = 0;
    return true;
}

bool mpiInitializeParticleOptions() {
    freeParticleOptions();
    mpParticleOptions = new (std::nothrow) ModpathParticleOptions{};
    if (!mpParticleOptions) {
        gnOutOfMemory("mpiInitializeParticleOptions");
        return false;
    }
    const MpDefaults& d = mpDefaults;
    ModpathParticleOptions& p = *mpParticleOptions;
    p.weakSinkOption = d.weakSinkOption;
    p.weakSinkFraction = d.fraction;
    p.stopInZone = d.terminateParticles;
    p.stopZone = d.zoneCode;
    p.endpointsInZoneOnly = d.recordEndpointOption;
    p.useEndpointFile = d.useExistingFile;
    return true;
}

// Frees the old zone materials first, so cells must have their own materials back by then; in
// mpInitializeModel the cell step has seen to that.
bool mpiInitializeMaterialList() {
    freeZoneMaterials();
    mpZoneMaterials = new (std::nothrow) MaterialList{};
    if (!mpZoneMaterials) {
        gnOutOfMemory("mpiInitializeMaterialList");
        return false;
    }
    return true;
}

void mpiFreeCellData() {
    // Cells showing their zones get their own materials back before the
    // blocks that keep them go.
    mpRestoreOwnMaterials();
    const int cells = gridCellCount();
    for (int n = 0; n < cells; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        if (!c || !c->modelData || !c->modelData->particleValues) continue;
        // The block came from calloc and so goes back with free, not delete. The holder stays, as
        // it also carries the flow and transport values.
        std::free(c->modelData->particleValues);
        c->modelData->particleValues = nullptr;
    }
}

bool mpInitializeModel() {
    const int cells = gridCellCount();
    // A simulation missing one of its records would be used by every
    // dialog and writer as if whole: a failed step undoes the others.
    const bool made = mpInitializeCellData(cells) && mpiInitializeFileData() && mpiInitializeGeneralOptions() &&
                      mpiInitializeLayerData() && mpiInitializeOutputOptions() && mpiInitializeParticleOptions();
    // Callers delete the old simulation first; particles one left behind
    // are freed rather than dropped from the list.
    if (made) mpDeleteAllStartingParticles();
    // The material list is tried only when all the earlier steps worked. The clean-up also copes
    // with records that were never made, since deleting a null pointer does nothing. Cell blocks
    // go before the zone materials because freeing them first returns the cells' own materials.
    if (!made || !mpiInitializeMaterialList()) {
        freeRecords();
        mpiFreeCellData();
        freeZoneMaterials();
        mpModelDefined = 0;
        return false;
    }
    mpModelDefined = 1;
    return true;
}

void mpDeleteModel() {
    // Has to come while the blocks still exist, because they hold the own materials. The repeat
    // inside mpiFreeCellData then finds the flag clear and returns at once.
    mpRestoreOwnMaterials();
    if (mpModelDefined) {
        freeRecords();
        mpModelDefined = 0;
    }
    mpiFreeCellData();
    mpiDeleteExternalUnitTable();
    mpDeleteAllStartingParticles();
    freeZoneMaterials();
}

void mpNewStartingParticle(StartingParticle** particle) {
    *particle = nullptr;
    StartingParticle* p = new (std::nothrow) StartingParticle{};
    if (!p) {
        gnOutOfMemory("mpNewStartingParticle");
        return;
    }
    try {
        // Allocating the release time can throw. It is done before linking, so a failure leaves
        // the list and the count untouched.
        p->releaseTimes.assign(1, 0.0);
    } catch (const std::bad_alloc&) {
        delete p;
        gnOutOfMemory("mpNewStartingParticle");
        return;
    }
    p->releaseTimeCount = 1;
    // The new record's prev is null from its initialization, which marks it as the head; the old
    // head, if there is one, must point back to it.
    p->next = mpStartingParticles;
    if (mpStartingParticles) mpStartingParticles->prev = p;
    mpStartingParticles = p;
    ++mpStartingParticleCount;
    *particle = p;
}

void mpDeleteStartingParticle(StartingParticle** particle) {
    if (!particle || !*particle) return;
    StartingParticle* p = *particle;
    // Both neighbours are joined past p before it is freed. Deleting the head A of A, B gives B a
    // null prev and makes it the new head; deleting the last particle leaves the head null.
    if (p->prev) p->prev->next = p->next;
    if (p->next) p->next->prev = p->prev;
    if (mpStartingParticles == p) mpStartingParticles = p->next;
    delete p;
    *particle = nullptr;
    --mpStartingParticleCount;
}

void mpDeleteAllStartingParticles() {
    StartingParticle* p = mpStartingParticles;
    while (p) {
        // The link is read before the delete, as p may not be touched afterwards. Pointers callers
        // still hold to particles dangle from here on.
        StartingParticle* next = p->next;
        delete p;
        p = next;
    }
    mpStartingParticles = nullptr;
    mpStartingParticleCount = 0;
}

std::int32_t mpGetStartingParticleCount() { return mpStartingParticleCount; }

void mpSetReleaseTimes(StartingParticle* particle, const double* times, int count) {
    if (!particle) return;
    if (count < 0) count = 0;
    // times must hold count values and must not point into this particle's own releaseTimes,
    // because assign replaces those elements while reading. A count of 0 or less empties the list
    // without reading times.
    particle->releaseTimes.assign(times, times + count);
    particle->releaseTimeCount = count;
}

bool mpGridHasModflowOrientation() {
    // All three codes must match; a grid with only one axis running the other way gives false.
    return gd3DGrid.codeI == -2 && gd3DGrid.codeJ == 1 && gd3DGrid.codeK == -3;
}
