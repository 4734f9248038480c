/*
 * Reads and writes the super file, the list of cards that names a model's package files and
 * carries species, reaction parameters, grid origin, layers and materials. On reading, mtReadModel
 * turns the grid to the file's orientation, lets ModelReader dispatch the cards one by one into
 * the global model data, then fills in packages the basic file asks for but no card supplied. The
 * first card sets the model kind, and the BTN card has to come before the other packages. On
 * writing, mtiWriteSuperFile collects the cards in memory while it exports the packages, and
 * commits the super file last.
 */
#include "work/models/mt3d/files/super_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "work/models/modflow/files/grid_lines.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "work/models/mt3d/files/adv_dsp_files.h"
#include "work/models/mt3d/files/btn_file.h"
#include "work/models/mt3d/files/rct_files.h"
#include "work/models/mt3d/files/ssm_file.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/model_menu_hooks.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/species.h"
#include "platform/system/atomic_file.h"
#include "platform/system/files.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "foundation/numeric.h"

// The full path of the super file last read or saved. It changes only after a read or a commit has
// succeeded.
std::string mtSuperFileName;

namespace {

struct CardName {
    const char* word;
    int code;
};

// Words are compared whole and in capitals. A word that is not listed, such as the DSS card
// written for RT3D, becomes mtsOther, and the reader passes over it.
constexpr CardName kCards[] = {
    {"BTN", mtsBTN},     {"ADV", mtsADV},       {"DSP", mtsDSP},        {"SSM", mtsSSM},   {"RCT", mtsRCT},
    {"FLO", mtsFLO},     {"CHK", mtsCHK},       {"ORIG", mtsORIG},      {"LAYER", mtsLAYER}, {"ROTZ", mtsROTZ},
    {"OUT", mtsOUT},     {"CON", mtsCON},       {"MAS", mtsMAS},        {"SPC", mtsSPC},   {"RXNPARAM", mtsRXNPARAM},
    {"DMAT", mtsDMAT},   {"MAT", mtsMAT},       {"MTE", mtsMTE},        {"MTHK", mtsMTHK}, {"MPOR", mtsMPOR},
    {"MLD", mtsMLD},     {"STRSS", mtsSTRSS},   {"MT3DSUP", mtsMT3DSUP}, {"RT3DSUP", mtsRT3DSUP},
};

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void beepWarning(const char* text) {
    tkBeep();
    gnMessage(mkWarning, text);
}

// The lines of an open super file, counted for the messages.
class SuperLines {
public:
    SuperLines(std::FILE* file, const char* owner) : file_(file), line_(owner) {}
    // False means either the end of the file or a lack of memory; a caller that must tell them
    // apart asks outOfMemory() afterwards. Lines inside value blocks are counted too, so number()
    // is the true line in the file.
    bool next(std::string& out) {
        if (!daReadLine(line_, file_)) return false;
        ++number_;
        out.assign(line_.buffer.data(), line_.length);
        return true;
    }
    bool outOfMemory() const { return line_.outOfMemory; }
    int number() const { return number_; }

private:
    std::FILE* file_;
    DaLine line_;
    int number_ = 0;
};

// A Warning that a card's values could not be taken; the card is ignored.
void warnBadCard(const char* path, int line, const char* card, const DaNumberFault& fault, const char* field) {
    // The fault holds what went wrong with the number, and the field text says which value it was.
    // Warnings raised here do not end the read.
    const std::string text = gnFormatText("Warning: line %d of %s: the %s card cannot be read, %s (Ignored)", line,
                                          path, card, daNumberFaultText(fault, field).c_str());
    gnMessage(mkWarning, text.c_str());
}

// The quoted (or bare) name that follows a card; false when there is none.
bool takeName(const char*& cursor, std::string& name) { return daGetToken(cursor, name) != 0; }

void handleSpecies(const char* path, int lineNumber, const char* cursor) {
    std::string name;
    int id = 0, mobile = 0;
    DaNumberFault fault;
    if (!takeName(cursor, name)) {
        // The token reader reports only success or failure, so the status is set by hand to let a
        // missing name go through the same warning as a bad number.
        fault.status = daNumberMissing;
        warnBadCard(path, lineNumber, "SPC", fault, "the name");
        return;
    }
    // All three values are taken before the species is looked up, so a faulty card neither adds a
    // species nor changes one.
    if (!daTakeCheckedInt(cursor, &id, &fault)) return warnBadCard(path, lineNumber, "SPC", fault, "the id");
    if (!daTakeCheckedInt(cursor, &mobile, &fault))
        return warnBadCard(path, lineNumber, "SPC", fault, "the mobile flag");
    bool created = false;
    Species* s = mtGetSpeciesById(id, &created);
    if (!s) return;
    // The name and flag are overwritten on whatever species the id yields, so when two cards share
    // an id, the later one wins.
    s->name = mtFittedName(name);
    s->mobile = mobile != 0;
    // The result is dropped: the call is made for its effect, after the mobile flag may have
    // changed.
    mtCountMobileSpecies();
}

void handleParameter(const char* path, int lineNumber, const char* cursor) {
    std::string name;
    int id = 0, variable = 0;
    DaNumberFault fault;
    if (!takeName(cursor, name)) {
        fault.status = daNumberMissing;
        warnBadCard(path, lineNumber, "RXNPARAM", fault, "the name");
        return;
    }
    if (!daTakeCheckedInt(cursor, &id, &fault)) return warnBadCard(path, lineNumber, "RXNPARAM", fault, "the id");
    if (!daTakeCheckedInt(cursor, &variable, &fault))
        return warnBadCard(path, lineNumber, "RXNPARAM", fault, "the spatially variable flag");
    bool created = false;
    // As with species, the lookup comes after the checks, so a card with a bad flag leaves the
    // parameter list untouched.
    ReactionParameter* p = mtGetParameterById(id, &created);
    if (!p) return;
    p->name = mtFittedName(name);
    p->spatiallyVariable = variable != 0;
}

int cellCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The zero returned here also protects the callers: their loops over gd3DGrid.cells do not run
    // when there is no grid.
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return 0;
    return static_cast<int>(static_cast<long long>(ni) * nj * nk);
}

// What mtReadModel does between opening the file and closing it.
class ModelReader {
public:
    // The path is kept as a bare pointer, so the caller's string must outlive the reader.
    ModelReader(std::FILE* file, const char* path) : lines_(file, "mtReadModel"), path_(path) {
        daExtractDirectory(path, directory_);
    }
    // 1 read, 0 abandoned (reported).
    int run();

private:
    // Replaces line_, so a cursor taken into the old line is no longer valid. The handlers of
    // value blocks set their cursor again after each call.
    bool next() { return lines_.next(line_); }
    std::string packagePath(const char* cursor) {
        std::string name;
        daGetToken(cursor, name);
        // Names on package cards are resolved against the directory of the super file, not the
        // current directory.
        return mtiResolvePackagePath(directory_, name);
    }
    int handleBasic(const char* cursor);
    void handlePackage(int card, const char* cursor);
    void handleLayers(const char* cursor);
    void handleMaterials();
    void handleProperty(int card, const char* cursor);

    SuperLines lines_;
    const char* path_;
    std::string directory_;
    std::string line_;
    // Stops the loop in run() without making the read fail: the model keeps what was read up to
    // there.
    bool ended_ = false;  // a value block met the end of the file
};

int ModelReader::run() {
    if (!next()) {
        if (lines_.outOfMemory()) return 0;
        gnBusyCursor(0);
        gnMessage(mkStop, "This file is not a MT3D super file.");
        return 0;
    }
    // The kind of model is decided by the first line alone, so blank lines or other cards before
    // it make the file unacceptable.
    const int first = mtiGetSuperCardType(line_);
    if (first != mtsMT3DSUP && first != mtsRT3DSUP) {
        gnBusyCursor(0);
        gnMessage(mkStop, "This file is not a MT3DMS or RT3D super file.");
        return 0;
    }
    // This has to be set before the other cards are handled, because an RCT card picks its reader
    // and its data by the model kind.
    mtModelKind = first == mtsRT3DSUP ? 1 : 0;
    while (!ended_ && next()) {
        const int card = mtiGetSuperCardType(line_);
        // The card word has just been cut from line_, so the cursor starts at the card's values.
        // Taking it before the call would leave it pointing into a string that has since changed.
        const char* cursor = line_.c_str();
        const int number = lines_.number();
        DaNumberFault fault;
        switch (card) {
            case mtsBTN:
                // The basic package is the one package whose failure abandons the whole read; the
                // others report their error and the loop goes on.
                if (!handleBasic(cursor)) return 0;
                break;
            case mtsADV:
            case mtsDSP:
            case mtsSSM:
            case mtsRCT: handlePackage(card, cursor); break;
            case mtsFLO: {
                std::string name;
                // The flow file's name is stored as the card gives it, without the directory, and
                // is cut off if it does not fit hffFile.
                if (takeName(cursor, name)) std::snprintf(hffFile, sizeof hffFile, "%s", name.c_str());
                break;
            }
            case mtsCHK:
                if (!mtBasic) {
                    gnMessage(mkWarning, "CHK card must come after basic (BTN) card.");
                    break;
                }
                if (!mtOutput && !mtInitializeOutput()) break;
                // A y in either case anywhere after the word switches the printing on: "CHK Y"
                // sets it, "CHK N" clears it.
                mtOutput->printHeadsAndFlow = std::strpbrk(cursor, "Yy") != nullptr;
                break;
            case mtsORIG: {
                double x = 0, y = 0, z = 0;
                if (!daTakeCheckedDouble(cursor, &x, &fault)) {
                    warnBadCard(path_, number, "ORIG", fault, "x");
                } else if (!daTakeCheckedDouble(cursor, &y, &fault)) {
                    warnBadCard(path_, number, "ORIG", fault, "y");
                } else if (!daTakeCheckedDouble(cursor, &z, &fault)) {
                    warnBadCard(path_, number, "ORIG", fault, "z");
                } else {
                    // The origin is stored only when all three numbers are good, so a bad z does
                    // not leave a new x and y beside an old z.
                    gd3DGrid.originX = x;
                    gd3DGrid.originY = y;
                    gd3DGrid.originZ = z;
                }
                break;
            }
            case mtsROTZ: {
                double angle = 0;
                if (daTakeCheckedDouble(cursor, &angle, &fault))
                    gd3DGrid.angle = angle;
                else
                    warnBadCard(path_, number, "ROTZ", fault, "the angle");
                break;
            }
            case mtsLAYER: handleLayers(cursor); break;
            case mtsOUT:
            case mtsMAS: {
                std::string name;
                // These cards are passed over without a message while there is no output control.
                // A CHK card creates it when needed, which is why the writer puts CHK ahead of
                // OUT, CON and MAS.
                if (!mtOutput || !takeName(cursor, name)) break;
                (card == mtsOUT ? mtOutput->outputFile : mtOutput->massBalanceFile) = name;
                break;
            }
            case mtsCON: {
                std::string name;
                if (!mtOutput || !takeName(cursor, name)) break;
                const std::size_t dot = name.find('.');
                // The split is at the first dot: "run.c01" gives the prefix "run" and, for RT3D,
                // the extension "c01". A name without a dot is all prefix, since substr then takes
                // everything.
                mtOutput->concentrationPrefix = name.substr(0, dot);
                // An RT3D run names its concentration files with the
                // extension the card carries; it is kept, or the next save
                // would write another name.
                if (mtModelKind == 1 && dot != std::string::npos && dot + 1 < name.size())
                    mtOutput->concentrationExtension = name.substr(dot + 1);
                break;
            }
            case mtsSPC: handleSpecies(path_, number, cursor); break;
            case mtsRXNPARAM: handleParameter(path_, number, cursor); break;
            case mtsDMAT: {
                int id = 0;
                if (!daTakeCheckedInt(cursor, &id, &fault)) {
                    warnBadCard(path_, number, "DMAT", fault, "the material id");
                    break;
                }
                std::uint8_t created = 0;
                Material* m = mlGetMaterialById(id, &created);
                const int n = cellCount();
                // One material goes to all existing cells. Empty slots in the cell array are
                // skipped, and without a material the loop ends at once.
                for (int c = 0; m && c < n; ++c)
                    if (gd3DGrid.cells[c]) gd3DGrid.cells[c]->material = m;
                break;
            }
            case mtsMAT: handleMaterials(); break;
            case mtsMTE:
            case mtsMTHK:
            case mtsMPOR:
            case mtsMLD: handleProperty(card, cursor); break;
            case mtsSTRSS: {
                int flag = 0;
                if (!daTakeCheckedInt(cursor, &flag, &fault)) {
                    warnBadCard(path_, number, "STRSS", fault, "the stream flag");
                    break;
                }
                // The flag lives in the source/sink package, so this card has an effect only once
                // that package exists. The writer therefore puts it after SSM.
                if (mtSourceSink) mtSourceSink->streamFlag = flag;
                break;
            }
            default: break;
        }
    }
    return lines_.outOfMemory() ? 0 : 1;
}

int ModelReader::handleBasic(const char* cursor) {
    const std::string path = packagePath(cursor);
    // The result has three outcomes: 1 is success, 0 gets the error message below, and any other
    // value ends the read without a message from here.
    const int result = mtImportBasic(path.c_str());
    if (result == 1) {
        if (mtBasic) mtBasic->isDefault = 0;
        return 1;
    }
    gnBusyCursor(0);
    if (result == 0) gnMessage(mkStop, "Error reading the specified basic package file.");
    return 0;
}

void ModelReader::handlePackage(int card, const char* cursor) {
    struct Texts {
        const char* multiple;
        const char* order;
        const char* failed;
    };
    // The rows are picked by card code, with an empty row at index 0, so their order must follow
    // the codes from mtsADV to mtsRCT.
    static const Texts kTexts[] = {
        {},
        {"Warning: Multiple advection packages encountered in super file. (Ignored)",
         "Warning: ADV package must follow BTN package in the super file, (ADV not read).",
         "Error reading the specified advection package file."},
        {"Warning: Multiple dispersion packages encountered in super file. (Ignored)",
         "Warning: DSP package must follow BTN package in the super file, (DSP not read).",
         "Error reading the specified dispersion package file."},
        {"Warning: Multiple source/sink packages encountered in super file. (Ignored)",
         "Warning: SSM package must follow BTN package in the super file, (SSM not read).",
         "Error reading the specified source/sink package file."},
        {"Warning: Multiple chemical reaction packages encountered in super file. (Ignored)",
         "Warning: RCT package must follow BTN package in the super file, (RCT not read).",
         "Error reading the specified chemical reaction package file."},
    };
    const Texts& t = kTexts[card];
    const bool rt3d = mtModelKind == 1;
    const bool exists = card == mtsADV   ? mtAdvection != nullptr
                        : card == mtsDSP ? mtDispersion != nullptr
                        : card == mtsSSM ? mtSourceSink != nullptr
                                         : (rt3d ? mtrtChemical != nullptr : mtChemical != nullptr);
    // The first package of a type wins. For RCT only the data of the current model kind is looked
    // at, and the repeated card is dropped before its file is opened.
    if (exists) {
        beepWarning(t.multiple);
        return;
    }
    if (!mtBasic) {
        beepWarning(t.order);
        return;
    }
    const std::string path = packagePath(cursor);
    bool ok = false;
    switch (card) {
        // The import runs only when the initialization succeeded, and it fills the package just
        // made.
        case mtsADV: ok = mtInitializeAdvection() && mtImportAdvection(path.c_str()); break;
        case mtsDSP: ok = mtInitializeDispersion() && mtImportDispersion(path.c_str()); break;
        case mtsSSM: ok = mtInitializeSourceSink() && mtImportSourceSink(path.c_str()); break;
        default:
            // Passing true lets the file's reaction code become the current one, so the super file
            // need not name the reaction.
            ok = rt3d ? mtrtInitializeChemical() && mtImportRT3DChemical(path.c_str(), true)
                      : mtInitializeChemical() && mtImportChemical(path.c_str());
            break;
    }
    if (ok) {
        switch (card) {
            // A package read from a file no longer counts as a default one.
            case mtsADV: mtAdvection->isDefault = 0; break;
            case mtsDSP: mtDispersion->isDefault = 0; break;
            case mtsSSM: mtSourceSink->isDefault = 0; break;
            default: (rt3d ? mtrtChemical->isDefault : mtChemical->isDefault) = 0; break;
        }
        return;
    }
    gnBusyCursor(0);
    gnMessage(mkStop, t.failed);
    // The half-read package is removed, so that makeMissingTrnopPackages can put a default in its
    // place if the basic file asks for one. It also means that a second card of the same type is
    // not refused as a repeat.
    switch (card) {
        case mtsADV: mtFreeAdvection(); break;
        case mtsDSP: mtFreeDispersion(); break;
        case mtsSSM: mtFreeSourceSink(); break;
        default:
            if (rt3d)
                mtrtFreeChemical();
            else
                mtFreeChemical();
            break;
    }
    // Reading goes on with the next card, so the busy cursor that was taken off for the message
    // comes back.
    gnBusyCursor(1);
}

void ModelReader::handleLayers(const char* cursor) {
    int varying = 0;
    DaNumberFault fault;
    if (!daTakeCheckedInt(cursor, &varying, &fault)) {
        warnBadCard(path_, lines_.number(), "LAYER", fault, "the varying flag");
        return;
    }
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const char* missing = varying == 0 ? "Premature end of file- uniform layer thickness not defined."
                                       : "Premature end of file- layer thicknesses not defined.";
    // A value that is not a positive finite thickness ends the block as a
    // missing one does: a grid with a reversed or empty layer cannot be kept.
    auto take = [&](const char*& at, double* t) {
        return daTakeCheckedDouble(at, t, &fault) && *t > 0.0;
    };
    bool changed = false;
    // The card line holds only the flag; the thicknesses begin on the following line. If there is
    // none, ended_ stops the loop in run() as well.
    if (!next()) {
        gnMessage(mkWarning, missing);
        ended_ = true;
        return;
    }
    const char* at = line_.c_str();
    double t = 0.0;
    if (varying == 0) {
        if (!take(at, &t)) {
            gnMessage(mkWarning, missing);
        } else {
            // A flag of 0 means that one number serves all layers.
            for (int l = 1; l <= nk; ++l) mfSetCellWidth(2, l, t);
            changed = nk > 0;
        }
    } else {
        for (int l = 1; l <= nk; ++l) {
            if (!take(at, &t)) {
                gnMessage(mkWarning, missing);
                break;
            }
            // Thicknesses are applied as they are read. If a later one is bad, the layers before
            // it keep their new values, and changed makes sure that the grid is still refreshed.
            mfSetCellWidth(2, l, t);
            changed = true;
            // Ten values stand on a line. With 12 layers a new line is fetched after the tenth;
            // with exactly 10 none is, as that would swallow the card after the block.
            if (l % 10 == 0 && l < nk) {
                if (!next()) {
                    gnMessage(mkWarning, missing);
                    ended_ = true;
                    break;
                }
                at = line_.c_str();
            }
        }
    }
    if (!changed || !gd3DGrid.cells) return;
    // The node elevations depend on the layer thicknesses, so they are rebuilt before the active
    // function is refreshed and the display is marked out of date.
    noBuildGridNodeElevationFunction(&gd3DGrid, MODULE_3DGRID);
    fnRefreshActiveFunction(false, MODULE_3DGRID);
    gd3DGridDisplayValid = 0;
}

void ModelReader::handleMaterials() {
    const int n = cellCount();
    // One line per cell, in the order of the cell array, which is also how gatherGrid() collects
    // the ids for writing.
    for (int c = 0; c < n; ++c) {
        if (!next()) {
            gnMessage(mkWarning, "Premature end of file- all material ids not defined.");
            ended_ = true;
            return;
        }
        const char* at = line_.c_str();
        int id = 0;
        DaNumberFault fault;
        if (!daTakeCheckedInt(at, &id, &fault)) {
            // The block is over; the line is not a material id, and the
            // cells after it keep their materials.
            warnBadCard(path_, lines_.number(), "MAT", fault, "the material id");
            // The offending line has been used up and ended_ stays false, so run() carries on with
            // the line after it.
            return;
        }
        std::uint8_t created = 0;
        Material* m = mlGetMaterialById(id, &created);
        // An empty cell slot still uses up its line, which keeps the later ids in step with their
        // cells.
        if (m && gd3DGrid.cells[c]) gd3DGrid.cells[c]->material = m;
    }
}

void ModelReader::handleProperty(int card, const char* cursor) {
    static const char* const kNames[] = {"MTE", "MTHK", "MPOR", "MLD"};
    // The names are found by the distance from mtsMTE, so the four codes must follow one another
    // in this order.
    const char* name = kNames[card - mtsMTE];
    int id = 0, use = 0;
    double value = 0.0;
    DaNumberFault fault;
    if (!daTakeCheckedInt(cursor, &id, &fault)) return warnBadCard(path_, lines_.number(), name, fault, "the id");
    if (!daTakeCheckedInt(cursor, &use, &fault))
        return warnBadCard(path_, lines_.number(), name, fault, "the use flag");
    if (!daTakeCheckedDouble(cursor, &value, &fault))
        return warnBadCard(path_, lines_.number(), name, fault, "the value");
    // Only materials already in the list are changed, and an id that is not there is ignored
    // without a message. That is why the writer puts the material ids before these cards.
    for (Material* m = mlMaterialList ? mlMaterialList->first : nullptr; m; m = m->next) {
        if (m->id != id) continue;
        MaterialProperties& p = m->properties;
        const std::uint8_t flag = use != 0;
        switch (card) {
            case mtsMTE: p.useMt3dTopElevation = flag, p.mt3dTopElevation = value; break;
            case mtsMTHK: p.useThickness = flag, p.thickness = value; break;
            case mtsMPOR: p.usePorosity = flag, p.porosity = value; break;
            default: p.useLongitudinalDispersivity = flag, p.longitudinalDispersivity = value; break;
        }
    }
}

// Step 8: a package the basic file's switches ask for and no card gave.
void makeMissingTrnopPackages() {
    // This runs after all cards, so a package that was named but failed to read gets a default
    // too. Packages whose TRNOP switch is off are left absent.
    if (mtTrnop.advection && !mtAdvection) {
        beepWarning("Warning: advection package indicated in BASIC TRNOP array but no advection filename defined in "
                    "super file. (Default advection parameters used)");
        mtInitializeAdvection();
    }
    if (mtTrnop.dispersion && !mtDispersion) {
        beepWarning("Warning: dispersion package indicated in BASIC TRNOP array but no dispersion filename defined "
                    "in super file. (Default dispersion parameters used)");
        mtInitializeDispersion();
    }
    if (mtTrnop.sourceSink && !mtSourceSink) {
        beepWarning("Warning: source/sink package indicated in BASIC TRNOP array but no source/sink filename "
                    "defined in super file. (Default source/sink parameters used)");
        mtInitializeSourceSink();
    }
    const bool rt3d = mtModelKind == 1;
    // The reaction package looked for is the one of the current model kind; data of the other kind
    // does not count.
    if (mtTrnop.reaction && !(rt3d ? mtrtChemical != nullptr : mtChemical != nullptr)) {
        beepWarning("Warning: chemical package indicated in BASIC TRNOP array but no chemical filename defined in "
                    "super file. (Default chemical parameters used)");
        if (rt3d)
            mtrtInitializeChemical();
        else
            mtInitializeChemical();
    }
}

void restoreOrientation(bool renumbered, int i, int j, int k) {
    // The arguments are those of the call in mtReadModel with the two orientations exchanged,
    // which turns the grid back.
    if (renumbered) geRenumber3DGrid(i, j, k, -2, 1, -3);
}

// Reads the cards of one kind only, through handle(path, line, values).
template <class Handle>
bool readCardsOnly(const char* path, const char* owner, int wanted, Handle handle) {
    // A null path is treated like a file that cannot be opened.
    DaFile file(path ? std::fopen(path, "r") : nullptr);
    if (!file) {
        gnBusyCursor(0);
        gnMessage(mkStop, "File does not exist");
        return false;
    }
    SuperLines lines(file.get(), owner);
    std::string line;
    // The first line is not checked for a super file header. Lines with other words, value blocks
    // included, are passed over, and since the handler gives no result, a bad card brings a
    // warning but not a false return.
    while (lines.next(line))
        if (mtiGetSuperCardType(line) == wanted) handle(path, lines.number(), line.c_str());
    return !lines.outOfMemory();
}

}  // namespace

int mtiGetSuperCardType(std::string& line) {
    std::size_t start = 0;
    while (start < line.size() && isSeparator(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !isSeparator(line[end])) ++end;
    // Only leading blanks are skipped: from "  SPC "A" 1 1" the word is SPC.
    const std::string word = line.substr(start, end - start);
    for (const CardName& c : kCards) {
        if (word != c.word) continue;
        // The word and the blanks before it are cut off, so the caller finds only the values. An
        // unknown word leaves the line unchanged.
        line.erase(0, end);
        return c.code;
    }
    return mtsOther;
}

std::string mtiResolvePackagePath(const std::string& directory, const std::string& name) {
    const std::string normal = platformNormalizePath(name);
    std::string file = normal;
    daExtractFileName(file);
    // The cast matters: isalpha is undefined for a negative char, which a name with accented
    // letters can hold.
    const bool drive = normal.size() >= 2 && std::isalpha(static_cast<unsigned char>(normal[0])) && normal[1] == ':';
    std::string path;
    if (drive) {
        // A path with a drive letter keeps only its file name, which is looked for beside the
        // super file: "C:/old/run.btn" becomes the directory plus "run.btn".
        path = directory + file;
    } else if (!normal.empty() && normal[0] == '/') {
        const std::string found = platformFindFileCaseInsensitive(normal);
        // An absolute path is used where it exists; otherwise its file name is tried in the super
        // file's directory, which helps when a model has been moved.
        path = found.empty() ? directory + file : found;
    } else {
        path = directory + normal;
    }
    // The last lookup corrects the case of letters. When nothing is found the path comes back as
    // built, so the import can fail on it and name it.
    const std::string found = platformFindFileCaseInsensitive(path);
    return found.empty() ? path : found;
}

std::string mtiSaveName(const std::string& name) {
    // A plain file name returns unchanged. Anything with a slash, a backslash or a drive letter
    // goes on to be reduced to its last part.
    if (name.find_first_of("/\\") == std::string::npos &&
        !(name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':'))
        return name;
    std::string file = name;
    daExtractFileName(file);
    // A name such as "c:run.btn" has no slash to cut at, so a drive prefix that is still there is
    // removed here, leaving "run.btn".
    if (file.size() >= 2 && file[1] == ':') file.erase(0, 2);
    return file;
}

int mtReadModel(const char* path) {
    gnBusyCursor(1);
    // The axis codes are saved before any renumbering, because the failure paths need them to turn
    // the grid back.
    const int oldI = gd3DGrid.codeI, oldJ = gd3DGrid.codeJ, oldK = gd3DGrid.codeK;
    bool renumbered = false;
    if (gd3DGrid.cells && !mfCheckIJKOrientation()) {
        // The cards list layers and cells in one fixed orientation, so a grid that is turned
        // otherwise is renumbered first. After a successful read it stays that way; only failures
        // restore the old codes.
        geRenumber3DGrid(-2, 1, -3, oldI, oldJ, oldK);
        renumbered = true;
    }
    DaFile file(path ? std::fopen(path, "r") : nullptr);
    if (!file) {
        gnBusyCursor(0);
        gnMessage(mkStop, "File does not exist");
        restoreOrientation(renumbered, oldI, oldJ, oldK);
        return 0;
    }
    int result = 0;
    try {
        ModelReader reader(file.get(), path);
        result = reader.run();
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtReadModel");
        result = 0;
    }
    // The super file is closed before the closing steps, on success and on failure alike.
    file.reset();
    if (!result) {
        gnBusyCursor(0);
        // A BTN card may have replaced or removed the grid before the failure, so the cells are
        // checked again before the turn back.
        restoreOrientation(renumbered && gd3DGrid.cells, oldI, oldJ, oldK);
        orthoMode = 1;
        return 0;
    }
    gd3DGrid.type = 1;
    // The arrays hold one more coordinate than there are cells, so the count indexes the last one:
    // three cells at 0, 10, 20, 30 give the length 30. This waits until the cards are done because
    // LAYER can change the thicknesses.
    if (gd3DGrid.coordX && gd3DGrid.countX > 0) gd3DGrid.lengthX = gd3DGrid.coordX[gd3DGrid.countX];
    if (gd3DGrid.coordY && gd3DGrid.countY > 0) gd3DGrid.lengthY = gd3DGrid.coordY[gd3DGrid.countY];
    if (gd3DGrid.coordZ && gd3DGrid.countZ > 0) gd3DGrid.lengthZ = gd3DGrid.coordZ[gd3DGrid.countZ];
    orthoMode = 1;
    gd3DGridDisplayValid = 0;
    makeMissingTrnopPackages();
    // Save Simulation starts where the model was read from.
    std::string directory;
    daExtractDirectory(path, directory);
    std::snprintf(mtSaveDirectory, sizeof mtSaveDirectory, "%s", directory.c_str());
    // The path cannot be null here: a null path opens no file and has returned above.
    mtSuperFileName = path;
    if (daModelMenuHooks.mtUpdateMenu) daModelMenuHooks.mtUpdateMenu();
    gnBusyCursor(0);
    return 1;
}

int mtOpenSuperFile() {
    std::string directory = mtSaveDirectory, name = mtModelKind == 1 ? "*.rts" : "*.mts";
    if (!ouGetOpenFileName("Enter a MT3D Super File", directory, name, mtModelKind == 1 ? 77 : 76)) return 0;
    // The chosen directory is kept even if the read then fails; a cancelled dialog returns earlier
    // and changes nothing.
    std::snprintf(mtSaveDirectory, sizeof mtSaveDirectory, "%s", directory.c_str());
    return mtReadModel((directory + name).c_str());
}

bool mtiReadSpeciesFromSuper(const char* path) {
    // Only SPC cards are applied. The packages, the grid and the model kind stay as they are.
    return readCardsOnly(path, "mtiReadSpeciesFromSuper", mtsSPC, handleSpecies);
}

bool mtiReadParametersFromSuper(const char* path) {
    return readCardsOnly(path, "mtiReadParametersFromSuper", mtsRXNPARAM, handleParameter);
}

// ---- Writing -------------------------------------------------------------------------------

namespace {

// The thicknesses along the axis k runs on, and the cells' material ids.
struct GatheredGrid {
    std::vector<double> thickness;
    std::vector<int> materials;
};

GatheredGrid gatherGrid() {
    GatheredGrid g;
    // The size of codeK names the storage axis that k runs on and its sign the direction, so codeK
    // = -3 selects the Z coordinates.
    const int axis = gd3DGrid.codeK < 0 ? -gd3DGrid.codeK : gd3DGrid.codeK;
    const double* coord = axis == 1 ? gd3DGrid.coordX : axis == 2 ? gd3DGrid.coordY : gd3DGrid.coordZ;
    const int count = axis == 1 ? gd3DGrid.countX : axis == 2 ? gd3DGrid.countY : gd3DGrid.countZ;
    if (coord)
        for (int p = 1; p <= count; ++p) g.thickness.push_back(coord[p] - coord[p - 1]);
    // The id written for a cell without a material: that of the first material in the list, or 1
    // when the list is empty.
    const int fallback = mlMaterialList && mlMaterialList->first ? mlMaterialList->first->id : 1;
    const int n = cellCount();
    g.materials.reserve(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        const GridCell* cell = gd3DGrid.cells[c];
        // An empty slot also gets an id, so the MAT block has exactly one line per cell, as
        // handleMaterials() expects.
        g.materials.push_back(cell && cell->material ? cell->material->id : fallback);
    }
    return g;
}

std::string thicknessBlock(const std::vector<double>& values) {
    std::string out;
    std::size_t n = 0;
    for (double v : values) {
        out += gnFormatText("%12.4lf ", v);
        // Ten values to a line, as handleLayers() reads them. Twelve give a line of ten and one of
        // two; with ten, the test after the loop prevents an extra blank line.
        if (++n % 10 == 0) out += '\n';
    }
    if (n % 10 != 0) out += '\n';
    return out;
}

std::string propertyLines(const Material* m, int which) {
    const MaterialProperties& p = m->properties;
    // The cases 0 to 3 run in the order MTE, MTHK, MPOR, MLD. The use flag is written beside the
    // value, so a value that is switched off survives a save and a read.
    switch (which) {
        case 0: return gnFormatText("MTE %d %d %g\n", m->id, p.useMt3dTopElevation, p.mt3dTopElevation);
        case 1: return gnFormatText("MTHK %d %d %g\n", m->id, p.useThickness, p.thickness);
        case 2: return gnFormatText("MPOR %d %d %g\n", m->id, p.usePorosity, p.porosity);
        default:
            return gnFormatText("MLD %d %d %g\n", m->id, p.useLongitudinalDispersivity, p.longitudinalDispersivity);
    }
}

}  // namespace

bool mtiWriteSuperFile(const std::string& directory, const std::string& superName, const std::string& dssName) {
    // Everything the grid gives is gathered before the file is opened, so
    // a lack of memory leaves no half-written super file behind.
    GatheredGrid grid;
    try {
        grid = gatherGrid();
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtWriteModel");
        return false;
    }
    const std::string superPath = directory + superName;
    PlatformAtomicFile file;
    if (!file.open(superPath)) {
        gnMessage(mkStop, (file.failureText() + "  No data was saved.").c_str());
        return false;
    }
    gnBusyCursor(1);
    const bool rt3d = mtModelKind == 1;
    std::string text;
    // Every package is written (each whole or not at all) before the super
    // file that names them is committed; the first that fails ends the
    // save, and a super file of an earlier save stays as it was.
    bool written = true;
    auto write = [&](bool (*writer)(const char*), const std::string& name) {
        // After the first failure the short circuit keeps the remaining writers from running,
        // although their cards are still added to the text, which is then thrown away.
        written = written && writer((directory + name).c_str());
    };
    try {
        auto put = [&](const std::string& s) { text += s; };
        // The quotes keep a file name with blanks together as one token when it is read back.
        auto card = [&](const char* word, const std::string& name) { put(gnFormatText("%s \"%s\"\n", word, name.c_str())); };
        // This must be the first line, since run() refuses a file that starts with anything else.
        put(rt3d ? "RT3DSUP\n" : "MT3DSUP\n");
        if (mtBasic) {
            // BTN goes ahead of the other packages because the reader ignores a package card that
            // comes before it.
            card("BTN", mtBasic->fileName);
            write(mtExportBasic, mtBasic->fileName);
            card("FLO", hffFile);
        }
        // A package held in memory but switched off in the basic package is neither written nor
        // named.
        if (mtAdvection && mtTrnop.advection) {
            card("ADV", mtAdvection->fileName);
            write(mtExportAdvection, mtAdvection->fileName);
        }
        if (mtDispersion && mtTrnop.dispersion) {
            card("DSP", mtDispersion->fileName);
            write(mtExportDispersion, mtDispersion->fileName);
        }
        if (mtSourceSink && mtTrnop.sourceSink) {
            card("SSM", mtSourceSink->fileName);
            write(mtExportSourceSink, mtSourceSink->fileName);
        }
        if (mtTrnop.reaction && rt3d && mtrtChemical) {
            card("RCT", mtrtChemical->fileName);
            write(mtExportRT3DChemical, mtrtChemical->fileName);
        } else if (mtTrnop.reaction && !rt3d && mtChemical) {
            card("RCT", mtChemical->fileName);
            write(mtExportChemical, mtChemical->fileName);
        }
        const TransportOutputControl* o = mtOutput;
        put(o && o->printHeadsAndFlow ? "CHK Y\n" : "CHK N\n");
        card("OUT", o ? o->outputFile : std::string());
        // RT3D keeps its own extension, the one the CON card gave on reading, while MT3D output is
        // named "con".
        if (o && o->savucn)
            card("CON", o->concentrationPrefix + "." + (rt3d ? o->concentrationExtension : std::string("con")));
        if (rt3d) card("DSS", dssName);
        if (o && o->chkmas) card("MAS", o->massBalanceFile);
        for (const Species* s = mtSpecies ? mtSpecies->head : nullptr; s; s = s->next)
            put(gnFormatText("SPC \"%s\" %d %d\n", s->name.c_str(), s->id, s->mobile));
        for (const ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next)
            put(gnFormatText("RXNPARAM \"%s\" %d %d\n", p->name.c_str(), p->id, p->spatiallyVariable));
        // Fifteen decimals in exponent form give 16 significant digits, so map coordinates with
        // large values keep their fractions.
        put(gnFormatText("ORIG    %1.15e %1.15e %1.15e\n", gd3DGrid.originX, gd3DGrid.originY, gd3DGrid.originZ));
        put("ROTZ " + gnShortestText(gd3DGrid.angle) + "\n");
        if (mtSourceSink) put(gnFormatText("STRSS %d\n", mtSourceSink->streamFlag));
        bool uniform = true;
        // The comparison is exact: 5, 5, 5 is written as LAYER 0 with a single 5, while 5, 5, 6
        // becomes LAYER 1 with all three values.
        for (double t : grid.thickness) uniform = uniform && t == grid.thickness.front();
        put(gnFormatText("LAYER   %d\n", uniform ? 0 : 1));
        if (uniform && !grid.thickness.empty()) grid.thickness.resize(1);
        put(thicknessBlock(grid.thickness));
        bool sameMaterial = true;
        for (int id : grid.materials) sameMaterial = sameMaterial && id == grid.materials.front();
        // A grid without cells has no common material, so it takes the other branch and writes a
        // MAT card with no ids.
        if (sameMaterial && !grid.materials.empty()) {
            const int id = grid.materials.front();
            put(gnFormatText("DMAT %d\n", id));
            // The lines are those of the material every cell has.
            const Material* m = nullptr;
            // The search can end with null, as when the id is the fallback 1 and the list is
            // empty; then no property lines follow.
            for (m = mlMaterialList ? mlMaterialList->first : nullptr; m && m->id != id;) m = m->next;
            if (m)
                for (int which = 0; which < 4; ++which) put(propertyLines(m, which));
        } else {
            put("MAT\n");
            for (int id : grid.materials) put(gnFormatText(" %d\n", id));
            // The lines are grouped by property, not by material: first MTE for the whole list,
            // then MTHK, MPOR and MLD.
            for (int which = 0; which < 4; ++which)
                for (const Material* m = mlMaterialList ? mlMaterialList->first : nullptr; m; m = m->next)
                    put(propertyLines(m, which));
        }
    } catch (const std::bad_alloc&) {
        file.discard();
        gnBusyCursor(0);
        gnOutOfMemory("mtWriteModel");
        return false;
    }
    if (!written) {
        // The failing writer has said why.
        file.discard();
        // Package files written before the failing one stay on disk; only the super file is
        // dropped.
        gnBusyCursor(0);
        return false;
    }
    // The text goes out in one piece now that the packages are in place. A short write marks the
    // file as failed before gnCommitSave settles the outcome.
    if (std::fwrite(text.data(), 1, text.size(), file.file()) != text.size()) file.fail(0);
    const bool ok = gnCommitSave(file);
    // The remembered name moves to the new path only after the commit, so a failed save leaves the
    // earlier one in use.
    if (ok) mtSuperFileName = superPath;
    gnBusyCursor(0);
    return ok;
}
