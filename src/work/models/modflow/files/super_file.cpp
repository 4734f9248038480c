// Reading and writing the super file. The reader creates each package's
// record before it tests the card order, so a package refused for its
// place stays with its defaults; a package whose file fails is freed and
// its IUNIT slot gets back what it held, so that the completion from the
// IUNIT array can still give it defaults. Package names in the file are
// resolved against the super file's own folder, not against whatever
// folder a dialog last visited: a model opened from the command line or a
// project must find its own packages.
#include "work/models/modflow/files/super_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "data/files/card_file.h"
#include "data/files/object_deleters.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "data/models/model_flags.h"
#include "platform/system/atomic_file.h"
#include "work/models/modflow/files/barrier_file.h"
#include "work/models/modflow/files/basic_file.h"
#include "work/models/modflow/files/bcf_file.h"
#include "work/models/modflow/files/grid_lines.h"
#include "work/models/modflow/files/output_control_file.h"
#include "work/models/modflow/files/point_bc_files.h"
#include "work/models/modflow/files/recharge_et_files.h"
#include "work/models/modflow/files/solver_files.h"
#include "work/models/modflow/files/stream_file.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/model_menu_hooks.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "platform/system/files.h"
#include "data/common/view_hooks.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "platform/types.h"
#include "foundation/numeric.h"

// Holds the path of the super file last opened by a read or committed by a save. readModel sets it
// as soon as the file opens, before the first card is tested, while a failed save leaves it as it
// was.
std::string modflowSuperFileName;
// Kept with the opposite sign to the MT3D card: a card with unit -29 gives 29 here, and a save
// writes -29 again.
std::int32_t hffUnit = 29;
// When this is 0, a save puts 0 into the kMfHffSlot entry of IUNIT and leaves the MT3D card out.
// Reading an MT3D card sets the unit and the file name but does not touch this flag.
BYTE saveHff = 1;

namespace {

constexpr int kModule3DGrid = 10;

struct CardName {
    const char* word;
    int card;
};
// Words are compared whole and with their case, so "riv1" or "RIV12" is an unknown card and its
// line is passed over without a message.
constexpr CardName kCards[] = {
    {"MODSUP", mscMODSUP}, {"IJK", mscIJK},   {"LIST", mscLIST},   {"BAS1", mscBAS1},   {"BCF1", mscBCF1},
    {"BCF2", mscBCF2},     {"BCF3", mscBCF3}, {"OUT1", mscOUT1},   {"HEAD", mscHEAD},   {"DRAW", mscDRAW},
    {"CCF", mscCCF},       {"PCG2", mscPCG2}, {"SOR1", mscSOR1},   {"SIP1", mscSIP1},   {"RIV1", mscRIV1},
    {"STR1", mscSTR1},     {"WEL1", mscWEL1}, {"DRN1", mscDRN1},   {"GHB1", mscGHB1},   {"CHD1", mscCHD1},
    {"HFB1", mscHFB1},     {"RCH1", mscRCH1}, {"EVT1", mscEVT1},   {"MT3D", mscMT3D},   {"ORIG", mscORIG},
    {"ROTZ", mscROTZ},     {"LAYER", mscLAYER}, {"DMAT", mscDMAT}, {"MAT", mscMAT},     {"MPSC", mscMPSC},
    {"MTRN", mscMTRN},     {"MHC", mscMHC},   {"MBE", mscMBE},     {"MLK", mscMLK},     {"MSSC", mscMSSC},
    {"MTE", mscMTE},       {"MWDF", mscMWDF},
};

// The carriage return counts as a separator, so that a file with CR LF line ends does not leave a
// stray character on a card that is a single word.
bool isCardSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// How a package card's record is made, tested, read, freed and named.
enum OrderRule { needsBasic, needsBasicAndBCF };
// One row drives handlePackageCard from the order test to the cleanup, so a new package of the
// usual kind needs a row here, a word in kCards, an isDefault branch after the read and an entry
// in the writer's table.
struct PackageCard {
    int card;
    const char* word;
    // Names a member of mfIunitSlots, not an index. The index into the IUNIT array is looked up at
    // each use, as mfBasic->iunit[mfIunitSlots.*slot].
    std::int32_t MfIunitSlots::*slot;
    OrderRule rule;
    const char* multipleName;  // in the multiple-package Warning
    const char* stopName;      // in the read-failure Stop message
    bool (*exists)();
    // A result of 0 means that no record was made; the card is then dropped without a further
    // message from handlePackageCard.
    int (*create)();
    void (*release)();
    bool (*read)(const char* path);
};

int initBCF() { return mfInitializeBCF(); }
// The free function takes the address of the record's pointer, so this wrapper gives it the plain
// form without arguments that the table holds.
void freeBCF() { mfFreeBCF(&mfBCF); }

// The three BCF rows share the one record mfBCF, so a BCF2 card after a BCF1 card is refused as a
// second package. The small functions look at the global pointers when they are called, which is
// why a read sees the record that create has just made. BAS1 and OUT1 have handlers of their own
// and no row here.
const PackageCard kPackageCards[] = {
    {mscBCF1, "BCF1", &MfIunitSlots::bcf1, needsBasic, "BCF", "BCF", [] { return mfBCF != nullptr; }, initBCF, freeBCF,
     [](const char* p) { return mfImportBCF(p, mfBCF, 1) == 1; }},
    {mscBCF2, "BCF2", &MfIunitSlots::bcf2, needsBasic, "BCF", "BCF", [] { return mfBCF != nullptr; }, initBCF, freeBCF,
     [](const char* p) { return mfImportBCF(p, mfBCF, 1) == 1; }},
    {mscBCF3, "BCF3", &MfIunitSlots::bcf3, needsBasic, "BCF", "BCF", [] { return mfBCF != nullptr; }, initBCF, freeBCF,
     [](const char* p) { return mfImportBCF(p, mfBCF, 1) == 1; }},
    {mscPCG2, "PCG2", &MfIunitSlots::pcg2, needsBasic, "PCG2", "PCG2", [] { return mfPCG2 != nullptr; },
     mfInitializePCG2, mfFreePCG2, [](const char* p) { return mfImportPCG2(p, mfPCG2); }},
    {mscSIP1, "SIP1", &MfIunitSlots::sip1, needsBasic, "SIP1", "SIP", [] { return mfSIP != nullptr; },
     mfInitializeSIP, mfFreeSIP, [](const char* p) { return mfImportSIP(p, mfSIP); }},
    {mscSOR1, "SOR1", &MfIunitSlots::sor1, needsBasic, "SOR1", "SSOR", [] { return mfSSOR != nullptr; },
     mfInitializeSSOP, mfFreeSSOR, [](const char* p) { return mfImportSSOP(p, mfSSOR); }},
    {mscRIV1, "RIV1", &MfIunitSlots::riv1, needsBasicAndBCF, "RIV1", "RIV1", [] { return mfRiver != nullptr; },
     mfInitializeRiver, mfFreeRiver, [](const char* p) { return mfImportRiver(p, mfRiver, false); }},
    {mscSTR1, "STR1", &MfIunitSlots::str1, needsBasicAndBCF, "STR1", "STR1", [] { return mfStream != nullptr; },
     mfInitializeStream, mfFreeStream, [](const char* p) { return mfImportStream(p, mfStream, false); }},
    {mscWEL1, "WEL1", &MfIunitSlots::wel1, needsBasicAndBCF, "WEL1", "WEL1", [] { return mfWell != nullptr; },
     mfInitializeWell, mfFreeWell, [](const char* p) { return mfImportWell(p, mfWell, false); }},
    {mscDRN1, "DRN1", &MfIunitSlots::drn1, needsBasicAndBCF, "DRN1", "DRN1", [] { return mfDrain != nullptr; },
     mfInitializeDrain, mfFreeDrain, [](const char* p) { return mfImportDrain(p, mfDrain, false); }},
    {mscGHB1, "GHB1", &MfIunitSlots::ghb1, needsBasicAndBCF, "GHB1", "GHB1",
     [] { return mfGeneralHead != nullptr; }, mfInitializeGeneralHead, mfFreeGeneralHead,
     [](const char* p) { return mfImportGeneralHead(p, mfGeneralHead, false); }},
    {mscCHD1, "CHD1", &MfIunitSlots::chd1, needsBasicAndBCF, "CHD1", "CHD1", [] { return mfSpecHead != nullptr; },
     mfInitializeSpecHead, mfFreeSpecHead, [](const char* p) { return mfImportSpecHead(p, mfSpecHead, false); }},
    {mscHFB1, "HFB1", &MfIunitSlots::hfb1, needsBasicAndBCF, "HFB1", "HFB1", [] { return mfBarrier != nullptr; },
     mfInitializeBarrier, mfFreeBarrier, [](const char* p) { return mfImportBarrier(p, mfBarrier, false); }},
    {mscEVT1, "EVT1", &MfIunitSlots::evt1, needsBasicAndBCF, "evapotranspiration", "EVT1",
     [] { return mfET != nullptr; }, mfInitializeET, mfFreeET, [](const char* p) { return mfImportET(p, mfET, false); }},
    {mscRCH1, "RCH1", &MfIunitSlots::rch1, needsBasicAndBCF, "recharge", "RCH1", [] { return mfRecharge != nullptr; },
     mfInitializeRecharge, mfFreeRecharge, [](const char* p) { return mfImportRecharge(p, mfRecharge, false); }},
};

// A null result is the normal answer for a card that is not in the table; readModel then goes on
// to its switch.
const PackageCard* packageCardOf(int card) {
    for (const PackageCard& p : kPackageCards)
        if (p.card == card) return &p;
    return nullptr;
}

void warn(const std::string& text) {
    tkBeep();
    gnMessage(mkWarning, text.c_str());
}

// Where the package-card tokens of a line go.
struct UnitAndName {
    // Zero also stands for a card that never came: completeSimulation leaves the LIST, HEAD and
    // DRAW settings alone when their unit is 0.
    int unit = 0;
    std::string name;
};
// A unit word and a file name token. The unit word is taken whole even when
// it is not a number (unit 0 then), so that it is never mistaken for the
// file name.
UnitAndName takeUnitAndName(DaLine& line) {
    // For a line such as "abc sim.wel" the unit stays 0 and the name is sim.wel. The card's own
    // word must already be gone from the line, or it would be taken for the unit.
    UnitAndName out;
    std::string word;
    if (daGetToken(line, word)) {
        const char* w = word.c_str();
        int unit = 0;
        if (daGetIntToken(w, &unit)) out.unit = unit;
    }
    daGetToken(line, out.name);
    return out;
}

// The code that uses the result tests for '/' alone, so the folder is normalized here. Whether it
// ends in a slash is left open, and each user adds one where it is missing.
std::string directoryOf(const std::string& path) {
    std::string dir;
    daExtractDirectory(path.c_str(), dir);
    return platformNormalizePath(dir);
}

// An empty folder gives the name alone, which then counts from the working folder. Both "run" and
// "run/" joined with "a.wel" give "run/a.wel".
std::string joinDirectory(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// What one read keeps until its end.
struct ReadState {
    std::string superPath;
    // The basic file was read whole before the old simulation went: only
    // memory can still fail its import, and Escape does not end it.
    bool basicChecked = false;
    // Set when an OUT1 card comes before there is a BCF record. The unit and the resolved path
    // wait beside it until readModel finds both the basic and the BCF record.
    bool deferredOutput = false;
    int deferredUnit = 0;
    std::string deferredPath;
    // Kept until the last card has been read, because the basic or output record they belong to
    // may be made by a later card.
    UnitAndName list, head, draw;
};

// Needs both mfBasic and mfOutput. On success the card's unit stays in the IUNIT slot in place of
// the value the basic file gave.
void readOutputControl(int unit, const std::string& path) {
    std::int32_t& slot = mfBasic->iunit[mfIunitSlots.out1];
    const std::int32_t remembered = slot;
    slot = unit;
    if (mfImportOutput(path.c_str(), mfOutput) == 1) {
        mfOutput->isDefault = 0;
        return;
    }
    // With the old value back and the record freed, completeFromIUNIT can make default output
    // settings if the basic file's array asked for output control, and makes none if it held 0.
    slot = remembered;
    gnBusyCursor(0);
    gnMessage(mkStop, "Error reading the specified output package file.");
    mfFreeOutput();
}

// The record is made before its place in the file is judged, so a second OUT1 card is refused even
// while the first one is still waiting to be read.
void handleOutputCard(ReadState& state, const UnitAndName& card) {
    if (mfOutput) {
        warn("Warning: Multiple output packages encountered in super file. (Ignored)");
        return;
    }
    if (!mfInitializeOutput()) return;
    const std::string path = mfiResolvePackagePath(state.superPath, card.name);
    // This test comes before the one for mfBasic, so an OUT1 card ahead of both packages waits as
    // well. If no BCF record follows while the cards are read, the output record keeps its
    // defaults.
    if (!mfBCF) {
        state.deferredOutput = true;
        state.deferredUnit = card.unit;
        state.deferredPath = path;
        return;
    }
    // Reached when a BCF card stood before the BAS1 card: its record was made although its file
    // was not read, so mfBCF is set while mfBasic is still null.
    if (!mfBasic) {
        warn("Warning: OUT1 package must follow BASIC and BCF package in the super file, (OUT1 not read)");
        return;
    }
    readOutputControl(card.unit, path);
}

// Takes a card through the duplicate test, the creation of the record, the order test and the
// read. The first card for a package wins, and nothing in here ends the read of the super file.
void handlePackageCard(ReadState& state, const PackageCard& p, const UnitAndName& card) {
    // Must come before create, since afterwards the record exists in any case and every card would
    // look like a second one.
    if (p.exists()) {
        warn(gnFormatText("Warning: Multiple %s packages encountered in super file. (Ignored)", p.multipleName));
        return;
    }
    if (!p.create()) return;
    if (p.rule == needsBasic && !mfBasic) {
        warn(gnFormatText("Warning: %s package must follow BASIC package in the super file, (%s not read)", p.word,
                          p.word));
        return;
    }
    // The existence of a BCF record is enough. One that kept its defaults because its file failed
    // still lets the wells, rivers and the other packages that depend on it be read.
    if (p.rule == needsBasicAndBCF && (!mfBasic || !mfBCF)) {
        warn(gnFormatText("Warning: %s package must follow BASIC and BCF package in the super file, (%s not read)",
                          p.word, p.word));
        return;
    }
    const std::string path = mfiResolvePackagePath(state.superPath, card.name);
    // Dereferences mfBasic, so it has to stay below the order tests; both rules turn the card away
    // when there is no basic record.
    std::int32_t& slot = mfBasic->iunit[mfIunitSlots.*p.slot];
    // This is the value the basic file's own IUNIT array gave, needed again if the package file
    // fails.
    const std::int32_t remembered = slot;
    slot = card.unit;
    if (p.read(path.c_str())) {
        // The record now holds what the file gave, not its creation values.
        if (p.card == mscBCF1 || p.card == mscBCF2 || p.card == mscBCF3) mfBCF->isDefault = 0;
        else if (p.card == mscPCG2) mfPCG2->isDefault = 0;
        else if (p.card == mscSIP1) mfSIP->isDefault = 0;
        else if (p.card == mscSOR1) mfSSOR->isDefault = 0;
        else if (p.card == mscRIV1) mfRiver->isDefault = 0;
        else if (p.card == mscSTR1) mfStream->isDefault = 0;
        else if (p.card == mscWEL1) mfWell->isDefault = 0;
        else if (p.card == mscDRN1) mfDrain->isDefault = 0;
        else if (p.card == mscGHB1) mfGeneralHead->isDefault = 0;
        else if (p.card == mscCHD1) mfSpecHead->isDefault = 0;
        else if (p.card == mscHFB1) mfBarrier->isDefault = 0;
        else if (p.card == mscEVT1) mfET->isDefault = 0;
        else if (p.card == mscRCH1) mfRecharge->isDefault = 0;
        return;
    }
    // If the array held 11 for the wells and the card says 15, the slot is 15 during the read and
    // 11 again after a failure. completeFromIUNIT then finds a wanted package without a record and
    // gives it defaults. Had the array held 0, the package would simply stay absent.
    slot = remembered;
    gnBusyCursor(0);
    if (p.card == mscBCF1 || p.card == mscBCF2 || p.card == mscBCF3) {
        // The reader refuses the file whole: the record and the cells keep
        // the defaults made for it, and the packages that need a BCF
        // package are read on.
        gnMessage(mkStop, "Error reading the specified BCF package file . Default BCF parameters used.");
        return;
    }
    gnMessage(mkStop, gnFormatText("Error reading the specified %s package file .", p.stopName).c_str());
    // The record may be half filled at this point. It has to go, because completeFromIUNIT passes
    // over a package that still has one.
    p.release();
}

// False when the read must end (the basic file failed).
bool handleBasicCard(ReadState& state, const UnitAndName& card) {
    const std::string path = mfiResolvePackagePath(state.superPath, card.name);
    // A second BAS1 card comes through here too, and then the record of the first one is already
    // in memory.
    const std::int32_t remembered = mfBasic ? mfBasic->iunit[mfIunitSlots.bas1] : 0;
    const int result = mfImportBasic(path.c_str(), &mfBasic, card.unit, state.basicChecked);
    // The check made by mfOpenModel covers the first BAS1 card alone, so the mark is used up here
    // and a later BAS1 card is read as an unchecked file.
    state.basicChecked = false;
    if (result == 1 && mfBasic) {
        // The unit on the card overrides whatever the file's own IUNIT array holds in this slot.
        mfBasic->iunit[mfIunitSlots.bas1] = card.unit;
        mfBasic->isDefault = 0;
        return true;
    }
    if (mfBasic) mfBasic->iunit[mfIunitSlots.bas1] = remembered;
    gnBusyCursor(0);
    gnMessage(mkStop, "Error reading the specified basic package file.");
    return false;
}

// Each word is a sign and an axis letter: "+x -y -z" gives the codes 1, -2 and -3. A word that
// does not begin with '+' counts as negative and a letter other than x or y as z, so a missing
// word gives -3.
void handleIJK(DaLine& line) {
    int codes[3] = {0, 0, 0};
    for (int& code : codes) {
        std::string word;
        daGetToken(line, word);
        const int sign = !word.empty() && word[0] == '+' ? 1 : -1;
        const char axis = word.size() > 1 ? word[1] : '\0';
        code = sign * (axis == 'x' ? 1 : axis == 'y' ? 2 : 3);
    }
    // The codes are stored directly only when mfCheckIJKOrientation agrees. Otherwise
    // geRenumber3DGrid gets the new codes together with the grid's present ones, and the third new
    // code is passed with its sign turned.
    if (mfCheckIJKOrientation()) {
        gd3DGrid.codeI = codes[0];
        gd3DGrid.codeJ = codes[1];
        gd3DGrid.codeK = codes[2];
    } else {
        geRenumber3DGrid(codes[0], codes[1], -codes[2], gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK);
    }
}

int layerCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return nk;
}

// The number after the card word chooses the form: 0 means that one spacing for all layers follows
// on the same line, anything else that the spacings stand on the lines below. The format text that
// a save puts at the end of the card is not looked at.
void handleLayer(DaLine& line, std::FILE* file) {
    const int nk = layerCount();
    int flag = 0;
    if (!daGetIntToken(line, &flag)) return;
    if (flag == 0) {
        double spacing = 0.0;
        if (!daGetDoubleToken(line, &spacing)) return;
        for (int n = 1; n <= nk; ++n) mfSetCellWidth(2, n, spacing);
        return;
    }
    // Ten values to a line; a line short of values leaves the layers it
    // does not give as they are.
    for (int n = 1; n <= nk; ++n) {
        // A new line is fetched before layers 1, 11, 21 and so on, so 25 layers take three lines.
        // The card's own line is overwritten by this, which is why the flag has to be read first.
        if ((n - 1) % 10 == 0 && !daReadLine(line, file)) return;
        double spacing = 0.0;
        if (daGetDoubleToken(line, &spacing)) mfSetCellWidth(2, n, spacing);
    }
}

// Gives 0 when the grid has no cell array, whatever count the grid reports, so that the loops
// built on it never index a null array.
int cellCount() {
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    return gd3DGrid.cells ? cells : 0;
}

// Gives one material to the whole grid. Without an id, cells or a material for the id, the cells
// keep the materials they have.
void handleDMAT(DaLine& line) {
    int id = 0;
    if (!daGetIntToken(line, &id)) return;
    const int cells = cellCount();
    if (cells < 1) return;
    std::uint8_t created = 0;
    Material* m = mlGetMaterialById(id, &created);
    if (!m) return;
    for (int c = 0; c < cells; ++c)
        if (gd3DGrid.cells[c]) gd3DGrid.cells[c]->material = m;
}

// Expects one id to a line, in cell order, with as many lines as there are cells. Without a grid
// it consumes no lines, and the ids then reach the card loop, which passes over them as unknown
// words.
void handleMAT(DaLine& line, std::FILE* file) {
    const int cells = cellCount();
    for (int c = 0; c < cells; ++c) {
        // The cells before the break keep the materials just given to them, and the rest keep
        // their old ones.
        if (!daReadLine(line, file)) {
            warn("Premature end of file- all material ids not defined.");
            return;
        }
        int id = 0;
        // The line has been used up even when it holds no number or the cell is missing, so the
        // next cell still gets the line that belongs to it.
        if (!daGetIntToken(line, &id) || !gd3DGrid.cells[c]) continue;
        std::uint8_t created = 0;
        if (Material* m = mlGetMaterialById(id, &created)) gd3DGrid.cells[c]->material = m;
    }
}

// The material value and use flag a property card names.
double* propertyOf(Material* m, int card) {
    // Used both by the reader and by the writer, so that a card word and a material field cannot
    // drift apart. The default branch serves MWDF; a new property card needs a case of its own, or
    // it would overwrite the wet/dry value.
    MaterialProperties& p = m->properties;
    switch (card) {
        case mscMPSC: return &p.primaryStorage;
        case mscMTRN: return &p.transmissivity;
        case mscMHC: return &p.hydraulicConductivity;
        case mscMBE: return &p.bottomElevation;
        case mscMLK: return &p.leakance;
        case mscMSSC: return &p.secondaryStorage;
        case mscMTE: return &p.topElevation;
        default: return &p.wetDryFlag;
    }
}
// The order matters: the writer finds the use flag by the position in this array, the reader by
// card - mscMPSC. The two agree only while the card codes are consecutive and in this same order.
constexpr int kPropertyCards[8] = {mscMPSC, mscMTRN, mscMHC, mscMBE, mscMLK, mscMSSC, mscMTE, mscMWDF};
// Runs parallel to kPropertyCards; the entry at one index must name the same card in both.
constexpr const char* kPropertyWords[8] = {"MPSC", "MTRN", "MHC", "MBE", "MLK", "MSSC", "MTE", "MWDF"};

// "MHC 3 1 2.5" gives material 3 the conductivity 2.5 and sets its use flag. A card with fewer
// than three readable numbers changes nothing.
void handleProperty(DaLine& line, int card) {
    int id = 0, use = 0;
    double value = 0.0;
    if (!daGetIntToken(line, &id) || !daGetIntToken(line, &use) || !daGetDoubleToken(line, &value)) return;
    if (!mlMaterialList) return;
    // Looks through the whole list and changes every material with this id. No material is made
    // here, so an id that is not in the list yet has no effect; a save therefore writes the DMAT
    // or MAT card ahead of these.
    for (Material* m = mlMaterialList->first; m; m = m->next) {
        if (m->id != id) continue;
        *propertyOf(m, card) = value;
        m->properties.modflowUse[card - mscMPSC] = use != 0 ? 1 : 0;
    }
}

// Runs after the last card and needs mfBasic. It looks for packages that have a nonzero IUNIT
// entry but no record, which covers those without a card and those whose file failed. A package
// refused for its place still has its record, so it is not reported a second time.
void completeFromIUNIT() {
    const std::int32_t* iunit = mfBasic->iunit;
    const MfIunitSlots& s = mfIunitSlots;
    // The result of create is not looked at: when it fails, the package stays without a record and
    // the read still succeeds.
    auto complete = [](bool wanted, const char* text, int (*create)()) {
        if (!wanted) return;
        warn(text);
        create();
    };
    // Any of the three entries asks for the same single record.
    complete((iunit[s.bcf1] || iunit[s.bcf2] || iunit[s.bcf3]) && !mfBCF,
             "Warning: No BCF package file defined in super file. Default BCF parameters used", initBCF);
    complete(iunit[s.wel1] && !mfWell,
             "Warning: Well package indicated in BASIC IUNIT array but no well filename defined in super file. "
             "Default well parameters used.",
             mfInitializeWell);
    complete(iunit[s.drn1] && !mfDrain,
             "Warning: drain package indicated in BASIC IUNIT array but no drain filename defined in super file. "
             "(Default drain parameters used)",
             mfInitializeDrain);
    complete(iunit[s.riv1] && !mfRiver,
             "Warning: river package indicated in BASIC IUNIT array but no river filename defined in super file. "
             "(Default river parameters used)",
             mfInitializeRiver);
    complete(iunit[s.str1] && !mfStream,
             "Warning: stream package indicated in BASIC IUNIT array but no stream filename defined in super file. "
             "(Default stream parameters used)",
             mfInitializeStream);
    complete(iunit[s.evt1] && !mfET,
             "Warning: ET package indicated in BASIC IUNIT array but no ET filename defined in super file. (Default "
             "ET parameters used)",
             mfInitializeET);
    complete(iunit[s.ghb1] && !mfGeneralHead,
             "Warning: GHB1 package indicated in BASIC IUNIT array but no GHB1 filename defined in super file. "
             "(Default GHB1 parameters used)",
             mfInitializeGeneralHead);
    complete(iunit[s.chd1] && !mfSpecHead,
             "Warning: CHD1 package indicated in BASIC IUNIT array but no CHD1 filename defined in super file. "
             "(Default CHD1 parameters used)",
             mfInitializeSpecHead);
    complete(iunit[s.hfb1] && !mfBarrier,
             "Warning: HFB1 package indicated in BASIC IUNIT array but no HFB1 filename defined in super file. "
             "(Default HFB1 parameters used)",
             mfInitializeBarrier);
    complete(iunit[s.rch1] && !mfRecharge,
             "Warning: recharge package indicated in BASIC IUNIT array but no recharge filename defined in super "
             "file. (Default recharge parameters used)",
             mfInitializeRecharge);
    complete(iunit[s.sip1] && !mfSIP,
             "Warning: SIP package indicated in BASIC IUNIT array but no SIP filename defined in super file. "
             "(Default SIP parameters used)",
             mfInitializeSIP);
    complete(iunit[s.sor1] && !mfSSOR,
             "Warning: SOR1 package indicated in BASIC IUNIT array but no SOR1 filename defined in super file. "
             "(Default SOR1 parameters used)",
             mfInitializeSSOP);
    complete(iunit[s.out1] && !mfOutput,
             "Warning: output control package indicated in BASIC IUNIT array but no filename defined in super file. "
             "(Default output parameters used)",
             mfInitializeOutput);
    complete(iunit[s.pcg2] && !mfPCG2,
             "Warning: PCG2 package indicated in BASIC IUNIT array but no filename defined in super file. (Default "
             "PCG2 parameters used)",
             mfInitializePCG2);
}

// Settles what could not be done while cards were still coming: the grid's lengths, the file names
// kept in the state, the default packages, and then the menu and the display. readModel calls it
// once, after the super file has been read to its end.
void completeSimulation(const ReadState& state) {
    gd3DGrid.type = 1;
    // A coordinate array has one entry more than the grid has cells along that axis, so the entry
    // at the count is the last grid line. This has to follow the LAYER card, which changes the
    // spacings.
    if (gd3DGrid.coordX) gd3DGrid.lengthX = gd3DGrid.coordX[gd3DGrid.countX];
    if (gd3DGrid.coordY) gd3DGrid.lengthY = gd3DGrid.coordY[gd3DGrid.countY];
    if (gd3DGrid.coordZ) gd3DGrid.lengthZ = gd3DGrid.coordZ[gd3DGrid.countZ];
    if (mfBasic && state.list.unit != 0) mfBasic->listFile = state.list.name;
    // The card holds the unit as a negative number while the record holds it positive: "HEAD -30"
    // gives 30. A unit of 0 means that there was no card, and the record's own name and unit stay.
    if (mfOutput && state.head.unit != 0) {
        mfOutput->headFile = state.head.name;
        mfOutput->ihedun = std::abs(state.head.unit);
    }
    if (mfOutput && state.draw.unit != 0) {
        mfOutput->drawdownFile = state.draw.name;
        mfOutput->iddnun = std::abs(state.draw.unit);
    }
    if (mfBasic) completeFromIUNIT();
    // The hook is optional and is null while no menu has been registered.
    if (daModelMenuHooks.mfUpdateMenu) daModelMenuHooks.mfUpdateMenu();
    if (gd3DGrid.cells) {
        // The elevations are built from the grid as the cards left it. The stale and edited marks
        // are cleared only after that, and the display is told last.
        noBuildGridNodeElevationFunction(&gd3DGrid, kModule3DGrid);
        gd3DGrid.elevationStale = 0;
        gd3DGrid.elevationsEdited = 0;
        fnGridDisplayChanged(kModule3DGrid);
    }
    daUpdateOrthoControls(1);
    fnRefreshActiveFunction(false, kModule3DGrid);
}

}  // namespace

// Finds the card code and cuts the word off the line, so that the arguments can be read next:
// "RIV1 12 a.riv" becomes " 12 a.riv". An unknown word or a blank line gives mscUnknown and leaves
// the line as it was. Callers that still need the whole line must pass a copy.
int mfiLookupSuperCard(std::string& line) {
    std::size_t start = 0;
    while (start < line.size() && isCardSeparator(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !isCardSeparator(line[end])) ++end;
    const std::string_view word(line.data() + start, end - start);
    if (word.empty()) return mscUnknown;
    for (const CardName& c : kCards) {
        if (word == c.word) {
            line.erase(0, end);
            return c.card;
        }
    }
    return mscUnknown;
}

// Turns the name on a card into a path to open. The result need not exist: when nothing is found,
// the path as built comes back, and the reader that tries to open it reports the failure.
std::string mfiResolvePackagePath(const std::string& superFilePath, const std::string& name) {
    std::string n = platformNormalizePath(name);
    std::string path;
    // A full path is used as it stands; the super file's folder plays no part.
    if (!n.empty() && n[0] == '/') {
        path = n;
    } else {
        const std::string dir = directoryOf(superFilePath);
        const bool drive = n.size() >= 2 && n[1] == ':' &&
                           ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z'));
        if (drive) {
            // A folder of another system means nothing here: the file is
            // looked for beside the super file.
            const std::size_t slash = n.find_last_of('/');
            // "C:/data/x.wel" becomes "x.wel". Without a slash just the two characters of the
            // drive go, so "C:x.wel" gives "x.wel" too.
            n = n.substr(slash == std::string::npos ? 2 : slash + 1);
        }
        path = joinDirectory(dir, n);
    }
    // Opened only to learn whether the file can be read under exactly this name. An exact match
    // comes first, so the search that ignores case cannot put another file in its place.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return path;
    }
    const std::string found = platformFindFileCaseInsensitive(path);
    return found.empty() ? path : found;
}

// Compares the sizes in the basic file with the grid in memory without changing either. True also
// when there is no grid to disagree with or the super file has no BAS1 card; false covers both a
// mismatch and a file that cannot be read.
bool mfi3DGridMatchesData(const char* path) {
    if (!gd3DGrid.cells) return true;
    DaFile file(std::fopen(path, "rb"));
    if (!file) {
        gnMessage(mkStop, "File does not exist");
        return false;
    }
    DaLine line("mfi3DGridMatchesData");
    UnitAndName card;
    bool found = false;
    while (daReadLine(line, file.get())) {
        // The lookup cuts the card word out of the string it is given, so it works on a copy, and
        // the remainder is put back into the line for takeUnitAndName.
        std::string text = line.text();
        if (mfiLookupSuperCard(text) != mscBAS1) continue;
        line.assign(text);
        card = takeUnitAndName(line);
        found = true;
        break;
    }
    // The loop ends in the same way at the end of the file and when memory runs out. Only this
    // flag tells them apart, and without the test a failure would pass for a file without a BAS1
    // card.
    if (line.outOfMemory) return false;
    if (!found) return true;
    const std::string basPath = mfiResolvePackagePath(path, card.name);
    DaFile bas(std::fopen(basPath.c_str(), "rb"));
    if (!bas) {
        gnMessage(mkStop, ("Error opening file: " + basPath).c_str());
        return false;
    }
    DaLine basLine("mfi3DGridMatchesData");
    // Leaves the file's third line in basLine, the one that begins with the counts of layers, rows
    // and columns.
    for (int n = 0; n < 3; ++n)
        if (!daReadLine(basLine, bas.get())) return false;
    std::string third = basLine.text();
    std::int32_t nlay = 0, nrow = 0, ncol = 0;
    // Three fields of ten columns each, taken one after the other. They are cut by position and
    // not by blanks, so numbers that fill their fields and touch still come apart.
    if (!mfGetFixedFieldInt(third, 10, &nlay) || !mfGetFixedFieldInt(third, 10, &nrow) ||
        !mfGetFixedFieldInt(third, 10, &ncol))
        return false;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Rows go with i, columns with j and layers with k: 3, 20 and 30 in the file match a grid of
    // 20 by 30 by 3.
    return nrow == ni && ncol == nj && nlay == nk;
}

namespace {

// The path from the working folder as it is now, whatever a dialog later
// makes it: a super file's package names resolve against its folder.
std::string absolutePath(const char* path) {
    std::string out = path ? path : "";
    // An empty path or a full one goes through unchanged, and so does a relative one when the
    // working folder cannot be found. Otherwise "../run/a.sup" seen from "/w/x" becomes
    // "/w/run/a.sup"; the dots are resolved in the text alone, without looking at the disk.
    if (!out.empty() && out[0] != '/') {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(out, error);
        if (!error) out = absolute.lexically_normal().string();
    }
    return out;
}

// The folder a read's prompts for external files start in, for the read.
class UnitFileFolder {
public:
    // Keeps the old value of the global folder, so the object must live as long as the reading
    // that relies on the new one.
    explicit UnitFileFolder(const std::string& superPath) : before_(mfUnitFileFolder) {
        mfUnitFileFolder = directoryOf(superPath);
        if (!mfUnitFileFolder.empty() && mfUnitFileFolder.back() != '/') mfUnitFileFolder += '/';
    }
    // Done in the destructor so that each early return of a read puts the old folder back as well.
    ~UnitFileFolder() { mfUnitFileFolder = before_; }
    // A copy would put the old folder back at its own end, while the first object still needs the
    // new one.
    UnitFileFolder(const UnitFileFolder&) = delete;
    UnitFileFolder& operator=(const UnitFileFolder&) = delete;

private:
    std::string before_;
};

// Reads the super file card by card into the global records, then completes the simulation. It
// deletes nothing first; mfOpenModel does that before calling it. A false result can leave records
// from the cards already handled.
bool readModel(const std::string& superPath, bool basicChecked) {
    gnBusyCursor(1);
    // The path is the caller's: copied once, never cut by a message.
    ReadState state;
    state.superPath = superPath;
    state.basicChecked = basicChecked;
    const UnitFileFolder folder(state.superPath);
    DaFile file(std::fopen(state.superPath.c_str(), "rb"));
    if (!file) {
        gnBusyCursor(0);
        gnMessage(mkStop, "File does not exist");
        return false;
    }
    modflowSuperFileName = state.superPath;
    DaLine line("mfReadModelWithFilename");
    std::string first;
    bool isSuper = false;
    if (daReadLine(line, file.get())) {
        // Only the first line may make the file a super file, so even a blank line or a comment
        // before MODSUP refuses it.
        first = line.text();
        isSuper = mfiLookupSuperCard(first) == mscMODSUP;
    }
    if (!isSuper) {
        gnBusyCursor(0);
        // A failed allocation says nothing about the kind of file, so this message is held back
        // for it.
        if (!line.outOfMemory) gnMessage(mkStop, "This file is not a MODFLOW super file.");
        return false;
    }
    while (daReadLine(line, file.get())) {
        std::string text = line.text();
        const int card = mfiLookupSuperCard(text);
        // Puts back the line without its card word, so that each handler starts at the first
        // argument.
        line.assign(text);
        if (card == mscBAS1) {
            // A basic file that fails ends the whole read, unlike the other packages. The handler
            // has already shown its message and restored the cursor.
            if (!handleBasicCard(state, takeUnitAndName(line))) return false;
        } else if (card == mscOUT1) {
            handleOutputCard(state, takeUnitAndName(line));
        } else if (const PackageCard* p = packageCardOf(card)) {
            handlePackageCard(state, *p, takeUnitAndName(line));
        } else {
            switch (card) {
                case mscIJK: handleIJK(line); break;
                case mscLIST: state.list = takeUnitAndName(line); break;
                case mscHEAD: state.head = takeUnitAndName(line); break;
                case mscDRAW: state.draw = takeUnitAndName(line); break;
                case mscMT3D: {
                    const UnitAndName hff = takeUnitAndName(line);
                    // The card has the unit negative, as a save writes it, and the sign is turned
                    // here to match hffUnit.
                    hffUnit = -hff.unit;
                    // The buffer has a fixed size; a longer name is cut to fit and still ends in a
                    // null.
                    std::snprintf(hffFile, sizeof hffFile, "%s", hff.name.c_str());
                    break;
                }
                case mscORIG: {
                    double xyz[3] = {gd3DGrid.originX, gd3DGrid.originY, gd3DGrid.originZ};
                    for (double& v : xyz) daGetDoubleToken(line, &v);
                    gd3DGrid.originX = xyz[0];
                    gd3DGrid.originY = xyz[1];
                    gd3DGrid.originZ = xyz[2];
                    break;
                }
                case mscROTZ: daGetDoubleToken(line, &gd3DGrid.angle); break;
                case mscLAYER: handleLayer(line, file.get()); break;
                case mscDMAT: handleDMAT(line); break;
                case mscMAT: handleMAT(line, file.get()); break;
                case mscMPSC: case mscMTRN: case mscMHC: case mscMBE:
                case mscMLK: case mscMSSC: case mscMTE: case mscMWDF: handleProperty(line, card); break;
                default: break;  // CCF, a second MODSUP and unknown words
            }
        }
        // Tested after each card, when that card's file has already been read. With the cards in
        // the order OUT1, BAS1, BCF2 the output file is read right after BCF2. The flag is cleared
        // first so that it is read once, whether or not it succeeds.
        if (state.deferredOutput && mfBasic && mfBCF) {
            state.deferredOutput = false;
            if (mfOutput) readOutputControl(state.deferredUnit, state.deferredPath);
        }
    }
    // Running out of memory also ends the card loop. A simulation cut short in this way must not
    // be completed with defaults as if the file had ended.
    if (line.outOfMemory) {
        gnBusyCursor(0);
        return false;
    }
    file.reset();
    completeSimulation(state);
    gnBusyCursor(0);
    return true;
}

}  // namespace

// Reads on top of what is in memory: no check of the basic file beforehand, no questions and no
// deletion. mfOpenModel is the entry that replaces a simulation.
bool mfReadModelWithFilename(const char* path) { return readModel(absolutePath(path), false); }

// Keeps the folder with a slash at its end, since mfiWriteSimulation puts the file name straight
// after it. An empty folder stays empty and means the working folder.
bool mfiSetModflowDirectory(const std::string& directory) {
    std::string dir = platformNormalizePath(directory);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    // A length equal to the buffer's size is refused too, because the closing null needs a place.
    // The former folder then stays, instead of a cut path that would name another one.
    if (dir.size() >= sizeof mfSaveDirectory) return false;
    std::snprintf(mfSaveDirectory, sizeof mfSaveDirectory, "%s", dir.c_str());
    return true;
}

namespace {

// The super file's first BAS1 card, after its first line was found to be
// MODSUP. False after the message when the file cannot be opened or is
// not a super file; *found false when it has no BAS1 card.
bool superFileBasicCard(const std::string& superPath, UnitAndName* card, bool* found) {
    *found = false;
    DaFile file(std::fopen(superPath.c_str(), "rb"));
    if (!file) {
        gnMessage(mkStop, "File does not exist");
        return false;
    }
    DaLine line("mfOpenModel");
    bool isSuper = false;
    if (daReadLine(line, file.get())) {
        std::string first = line.text();
        isSuper = mfiLookupSuperCard(first) == mscMODSUP;
    }
    if (!isSuper) {
        if (!line.outOfMemory) gnMessage(mkStop, "This file is not a MODFLOW super file.");
        return false;
    }
    // Stops at the first BAS1 card, the same one for which readModel later uses its basicChecked
    // mark.
    while (daReadLine(line, file.get())) {
        std::string text = line.text();
        if (mfiLookupSuperCard(text) != mscBAS1) continue;
        line.assign(text);
        *card = takeUnitAndName(line);
        *found = true;
        return true;
    }
    // The end of the file without a BAS1 card is a success with *found still false, and the caller
    // words that message. Out of memory gives false without one.
    return !line.outOfMemory;
}

}  // namespace

// Works in two halves. Up to the reservation of the new grid it only looks, checks and asks, so
// each return there leaves the simulation in memory untouched. Then the old data go and readModel
// loads the new. With askGrid false, a grid of another size is replaced without a question.
bool mfOpenModel(const char* path, bool askGrid) {
    const std::string superPath = absolutePath(path);
    UnitAndName card;
    bool found = false;
    if (!superFileBasicCard(superPath, &card, &found)) return false;
    std::string shortName = superPath;
    daExtractFileName(shortName);
    if (!found) {
        gnMessage(mkStop, (shortName + " names no basic package file (no BAS1 card): nothing was read.").c_str());
        return false;
    }
    // The basic file is read whole, building nothing, before anything of
    // the simulation in memory goes: a file that stops anywhere keeps it.
    const std::string basPath = mfiResolvePackagePath(superPath, card.name);
    UnitFileTable bindings;
    MfBasicSizes sizes;
    {
        // The block ends the folder setting as soon as the check is done, before the questions
        // below. readModel makes a setting of its own.
        const UnitFileFolder folder(superPath);
        if (!mfCheckBasicFile(basPath.c_str(), card.unit, &bindings, &sizes)) {
            gnMessage(mkStop, "Error reading the specified basic package file.");
            return false;
        }
    }
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const bool gridExists = gd3DGrid.cells && ni > 0 && nj > 0 && nk > 0;
    // No grid counts as fitting, since there is nothing to reserve in advance or to delete. A grid
    // of another size takes both of those steps further down.
    const bool fits = !gridExists || (sizes.nrow == ni && sizes.ncol == nj && sizes.nlay == nk);
    unsigned char answer = 0;
    if (!fits && askGrid) {
        gnInquiry(mkInquiry,
                  "The number of rows, columns, and layers in the basic package file does not match those of the "
                  "current grid.  Delete existing grid?",
                  &answer);
        // An answer of 0 declines, and everything in memory stays as it was.
        if (!answer) return false;
    }
    // Transport data on a grid that goes go with it; on one that stays
    // they must have the file's periods.
    const bool dropTransport = fits && mtModelExists && sizes.nper > 1 && mfCountSP() != sizes.nper;
    if (dropTransport) {
        answer = 0;
        gnInquiry(mkInquiry,
                  "The number of stress periods does not match those of the current MT3D data.  Delete existing "
                  "MT3D data?",
                  &answer);
        if (!answer) return false;
    }
    // Without the memory for the new grid the old one stays.
    if (!fits && !mfReserveBasicGrid(sizes)) return false;
    // From here on there is no way back: a read that fails below returns false with the old
    // simulation already gone.
    if (dropTransport) mtDeleteModel();
    mfDeleteModel();
    mpDeleteModel();
    if (!fits) daDelete3DGrid();
    // The files chosen for external units during the check serve the read.
    mfUnitFiles = std::move(bindings);
    if (!readModel(superPath, true)) return false;
    // Saved where it was read, whatever folder the working folder is then.
    mfiSetModflowDirectory(directoryOf(superPath));
    return true;
}

// Reports no result to its caller. The external unit files are closed on the failing path as well
// as on the good one, and the display is changed only after a successful read.
void mfReadModel(const char* fileName, const char* directory) {
    const std::string dir = directory ? directory : "";
    const std::string path = joinDirectory(dir, fileName ? fileName : "");
    if (!mfOpenModel(path.c_str(), false)) {
        mfCloseExternalUnitFiles();
        return;
    }
    orthoMode = 1;
    gd3DGridDisplayValid = 0;
    mfCloseExternalUnitFiles();
    daFrameImage();
    tkRequestRedraw(0);
}

// ---- Writing ------------------------------------------------------------------------------------

namespace {

// A package takes part in a save only when its IUNIT entry is nonzero and its record exists. A
// record whose entry is 0 stays in memory and is not written.
bool inUse(std::int32_t MfIunitSlots::*slot, bool exists) {
    return mfBasic && mfBasic->iunit[mfIunitSlots.*slot] != 0 && exists;
}

// The budget units of the packages that save budgets to a file, in their
// fixed order, each distinct unit once.
std::vector<int> budgetUnits() {
    // A 0 stands for a package that is absent or does not save its budget. The setting for saving
    // differs by package: saveCbc is 1 for recharge and evapotranspiration, while cbcOption is 0
    // for the others.
    int units[8] = {
        mfBCF && mfBCF->cbcOption == 0 ? mfBCF->cbcUnit : 0,
        mfRecharge && mfRecharge->saveCbc == 1 ? mfRecharge->cbcUnit : 0,
        mfET && mfET->saveCbc == 1 ? mfET->cbcUnit : 0,
        mfRiver && mfRiver->cbcOption == 0 ? mfRiver->cbcUnit : 0,
        mfStream && mfStream->cbcOption == 0 ? mfStream->cbcUnit : 0,
        mfDrain && mfDrain->cbcOption == 0 ? mfDrain->cbcUnit : 0,
        mfGeneralHead && mfGeneralHead->cbcOption == 0 ? mfGeneralHead->cbcUnit : 0,
        mfWell && mfWell->cbcOption == 0 ? mfWell->cbcUnit : 0,
    };
    std::vector<int> out;
    for (int n = 0; n < 8; ++n) {
        if (units[n] == 0) continue;
        out.push_back(units[n]);
        // Clears later repeats so that the outer loop passes over them: 40, 0, 0, 40, 0, 0, 0, 41
        // gives 40 and 41.
        for (int m = n + 1; m < 8; ++m)
            if (units[m] == units[n]) units[m] = 0;
    }
    return out;
}

// The counterpart of the letters read in handleIJK. The sign is written by the caller, and any
// code other than 2 or 3 comes out as x.
char axisLetter(int code) {
    const int a = std::abs(code);
    return a == 3 ? 'z' : a == 2 ? 'y' : 'x';
}

// The grid-line spacings of the world axis k runs along, in increasing
// coordinate order.
std::vector<double> layerSpacings() {
    // The sign of the code does not matter here, since it only tells which way k runs along the
    // axis.
    const int a = std::abs(gd3DGrid.codeK);
    const double* lines = a == 1 ? gd3DGrid.coordX : a == 2 ? gd3DGrid.coordY : gd3DGrid.coordZ;
    const int count = a == 1 ? gd3DGrid.countX : a == 2 ? gd3DGrid.countY : gd3DGrid.countZ;
    std::vector<double> out;
    if (!lines) return out;
    // There is one grid line more than there are spacings: lines at 0, 5 and 15 give 5 and 10.
    // Without a line array the result is empty, and the save then leaves out the LAYER card.
    for (int n = 0; n < count; ++n) out.push_back(lines[n + 1] - lines[n]);
    return out;
}

// The width of 15 and the 6 digits match the (10G15.6) written on the LAYER card.
std::string fortranReal(double value) {
    char field[64] = {};
    mfFormatFortranReal(value, field, 15, 6);
    return field;
}

// The package files a save writes go into the save folder under the last
// part of their names: a name read from another super file ("../data/x.wel",
// a full path) must not send the save elsewhere.
std::string bareName(const std::string& name) {
    // Works on a copy because the extraction takes a string it may change, and the record's own
    // name must stay as it was read.
    std::string s = name;
    return daExtractFileName(s);
}

// The name on the card and the name of the written package file both go through bareName, so the
// card leads back to the file beside the super file.
void writeCard(std::FILE* out, const char* word, int unit, const std::string& name) {
    std::fprintf(out, "%s %4d \"%s\"\n", word, unit, bareName(name).c_str());
}

// Writes the short DMAT form when all cells share one material, otherwise an id for each cell in
// the order in which handleMAT reads them back. The property cards follow, as handleProperty can
// only change materials that exist.
void writeMaterials(std::FILE* out) {
    const int cells = cellCount();
    if (cells < 1) return;
    const Material* shared = gd3DGrid.cells[0] ? gd3DGrid.cells[0]->material : nullptr;
    bool same = true;
    for (int c = 0; c < cells && same; ++c) {
        const Material* m = gd3DGrid.cells[c] ? gd3DGrid.cells[c]->material : nullptr;
        // Compared by id and not by pointer, since the id is all that the file keeps. A cell
        // without a material makes the result false and leads to the long form.
        same = m && shared && m->id == shared->id;
    }
    if (same && shared) {
        std::fprintf(out, "DMAT %d\n", shared->id);
    } else {
        std::fprintf(out, "MAT\n");
        for (int c = 0; c < cells; ++c) {
            const Material* m = gd3DGrid.cells[c] ? gd3DGrid.cells[c]->material : nullptr;
            // A cell without a material still gets a line, with 0, because the reader matches
            // lines to cells by counting.
            std::fprintf(out, " %d\n", m ? m->id : 0);
        }
    }
    auto writeProperty = [out](Material* m, int n) {
        std::fprintf(out, "%s %d %d %g\n", kPropertyWords[n], m->id, m->properties.modflowUse[n] ? 1 : 0,
                     *propertyOf(m, kPropertyCards[n]));
    };
    // With one shared material just its properties are written. Materials in the list that no cell
    // uses are saved only with the long form.
    if (same && shared) {
        // propertyOf needs a pointer that is not const; the material is only read here.
        Material* m = const_cast<Material*>(shared);
        for (int n = 0; n < 8; ++n) writeProperty(m, n);
    } else if (mlMaterialList) {
        for (int n = 0; n < 8; ++n)
            for (Material* m = mlMaterialList->first; m; m = m->next) writeProperty(m, n);
    }
}

}  // namespace

// Builds the super file's text while it exports each package in use, so a card and its file come
// from the same record. Needs mfBasic, and relies on mfSaveDirectory ending in a slash unless it
// is empty.
bool mfiWriteSimulation(const std::string& superFileName) {
    if (!mfBasic) return false;
    const std::string dir = mfSaveDirectory;
    const std::string superPath = dir + superFileName;
    // Written beside the target and renamed over it when whole, so a failed
    // save keeps the old super file.
    PlatformAtomicFile out;
    if (!out.open(superPath.c_str())) {
        gnMessage(mkStop, (out.failureText() + "  No data was saved.").c_str());
        return false;
    }
    gnBusyCursor(1);
    // Every package is written (each whole or not at all) before the super
    // file that names them is committed; the first that fails ends the
    // save, and the super file of an earlier save stays as it was.
    bool written = true;
    std::FILE* f = out.file();
    const auto path = [&dir](const std::string& name) { return dir + bareName(name); };
    std::fprintf(f, "MODSUP\n");
    std::fprintf(f, "IJK %c%c %c%c %c%c\n", gd3DGrid.codeI < 0 ? '-' : '+', axisLetter(gd3DGrid.codeI),
                 gd3DGrid.codeJ < 0 ? '-' : '+', axisLetter(gd3DGrid.codeJ), gd3DGrid.codeK < 0 ? '-' : '+',
                 axisLetter(gd3DGrid.codeK));
    std::fprintf(f, "LIST %4d \"%s\"\n", 26, mfBasic->listFile.c_str());
    // Has to be set before mfExportBasic is called, because that call gets the basic record and
    // the IUNIT array with it.
    mfBasic->iunit[kMfHffSlot] = saveHff ? hffUnit : 0;
    const std::int32_t* iunit = mfBasic->iunit;
    const MfIunitSlots& s = mfIunitSlots;
    if (iunit[s.bas1]) {
        writeCard(f, "BAS1", iunit[s.bas1], mfBasic->basFile);
        written = mfExportBasic(path(mfBasic->basFile).c_str(), mfBasic) == 1;
    }
    if (written && mfBCF) {
        const std::pair<const char*, std::int32_t MfIunitSlots::*> forms[3] = {
            {"BCF1", &MfIunitSlots::bcf1}, {"BCF2", &MfIunitSlots::bcf2}, {"BCF3", &MfIunitSlots::bcf3}};
        for (const auto& [word, slot] : forms) {
            // A nonzero entry decides which card word is written; the record and its file name are
            // the same for all three forms.
            if (!iunit[s.*slot] || !written) continue;
            writeCard(f, word, iunit[s.*slot], mfBCF->bcfFile);
            written = mfExportBCF(path(mfBCF->bcfFile).c_str(), mfBCF) == 1;
        }
    }
    if (written && inUse(&MfIunitSlots::out1, mfOutput != nullptr)) {
        writeCard(f, "OUT1", iunit[s.out1], mfOutput->ocFile);
        written = mfExportOutput(path(mfOutput->ocFile).c_str(), mfOutput) == 1;
        // The units as one signed number each ("HEAD  -30"), and a unit
        // that heads and drawdowns share under one name: it is one file.
        std::fprintf(f, "HEAD %4d \"%s\"\n", -mfOutput->ihedun, mfOutput->headFile.c_str());
        // The DRAW card depends on istrt in the basic record and is left out when that is 0.
        if (mfBasic->istrt) {
            const std::string& drawName =
                mfOutput->iddnun == mfOutput->ihedun ? mfOutput->headFile : mfOutput->drawdownFile;
            std::fprintf(f, "DRAW %4d \"%s\"\n", -mfOutput->iddnun, drawName.c_str());
        }
        // The names are put together from prefix, unit and suffix: "run", 40 and "ccf" give
        // "run40.ccf" on a card with unit -40. These cards are for the model program; readModel
        // passes over them.
        for (int unit : budgetUnits())
            std::fprintf(f, "CCF  %4d \"%s%d.%s\"\n", -unit, mfOutput->cbcPrefix.c_str(), unit,
                         mfOutput->cbcSuffix.c_str());
    }
    struct Writer {
        const char* word;
        std::int32_t MfIunitSlots::*slot;
        bool exists;
        // Null when the package has no record, so inUse must have agreed before it is
        // dereferenced.
        const std::string* name;
        bool (*write)(const char* path);
    };
    // Built anew at each save, since it holds the addresses of names inside the present records.
    // The order of the rows is the order of the cards in the file.
    const Writer writers[] = {
        {"PCG2", &MfIunitSlots::pcg2, mfPCG2 != nullptr, mfPCG2 ? &mfPCG2->pcgFile : nullptr, mfExportPCG2},
        {"SOR1", &MfIunitSlots::sor1, mfSSOR != nullptr, mfSSOR ? &mfSSOR->sorFile : nullptr, mfExportSSOP},
        {"SIP1", &MfIunitSlots::sip1, mfSIP != nullptr, mfSIP ? &mfSIP->sipFile : nullptr, mfExportSIP},
        {"RIV1", &MfIunitSlots::riv1, mfRiver != nullptr, mfRiver ? &mfRiver->rivFile : nullptr,
         [](const char* p) { return mfExportRiver(p, false); }},
        {"STR1", &MfIunitSlots::str1, mfStream != nullptr, mfStream ? &mfStream->strFile : nullptr,
         [](const char* p) { return mfExportStream(p, false); }},
        {"WEL1", &MfIunitSlots::wel1, mfWell != nullptr, mfWell ? &mfWell->welFile : nullptr,
         [](const char* p) { return mfExportWell(p, false); }},
        {"DRN1", &MfIunitSlots::drn1, mfDrain != nullptr, mfDrain ? &mfDrain->drnFile : nullptr,
         [](const char* p) { return mfExportDrain(p, false); }},
        {"GHB1", &MfIunitSlots::ghb1, mfGeneralHead != nullptr, mfGeneralHead ? &mfGeneralHead->ghbFile : nullptr,
         [](const char* p) { return mfExportGeneralHead(p, false); }},
        {"CHD1", &MfIunitSlots::chd1, mfSpecHead != nullptr, mfSpecHead ? &mfSpecHead->chdFile : nullptr,
         [](const char* p) { return mfExportSpecHead(p, false); }},
        {"HFB1", &MfIunitSlots::hfb1, mfBarrier != nullptr, mfBarrier ? &mfBarrier->hfbFile : nullptr,
         [](const char* p) { return mfExportBarrier(p, false); }},
        {"RCH1", &MfIunitSlots::rch1, mfRecharge != nullptr, mfRecharge ? &mfRecharge->rchFile : nullptr,
         [](const char* p) { return mfExportRecharge(p, false); }},
        {"EVT1", &MfIunitSlots::evt1, mfET != nullptr, mfET ? &mfET->evtFile : nullptr,
         [](const char* p) { return mfExportET(p, false); }},
    };
    for (const Writer& w : writers) {
        if (!written) break;
        if (!inUse(w.slot, w.exists)) continue;
        writeCard(f, w.word, iunit[s.*w.slot], *w.name);
        written = w.write(path(*w.name).c_str());
    }
    // The super file is dropped with the first package that fails. Package files that this save
    // had already finished remain in the folder.
    if (!written) {
        out.discard();
        gnBusyCursor(0);
        return false;
    }
    if (saveHff) std::fprintf(f, "MT3D %4d \"%s\"\n", -iunit[kMfHffSlot], hffFile);
    std::fprintf(f, "ORIG %1.15e %1.15e %1.15e\n", gd3DGrid.originX, gd3DGrid.originY, gd3DGrid.originZ);
    std::fprintf(f, "ROTZ %s\n", gnShortestText(gd3DGrid.angle).c_str());
    const std::vector<double> spacings = layerSpacings();
    // Equal spacings use the short form with flag 0, which handleLayer spreads over all layers. An
    // empty list must be ruled out first, as spacings[0] is read here.
    if (!spacings.empty() && mfIs1DArrayConstant(spacings.data(), static_cast<int>(spacings.size()))) {
        std::fprintf(f, "LAYER   %d %s (10G15.6)\n", 0, fortranReal(spacings[0]).c_str());
    } else if (!spacings.empty()) {
        std::fprintf(f, "LAYER   %d 0.0 (10G15.6)\n", 1);
        for (std::size_t n = 0; n < spacings.size(); ++n) {
            std::fprintf(f, "%s ", fortranReal(spacings[n]).c_str());
            // Breaks the line after each tenth value and after the last: 25 layers give lines of
            // 10, 10 and 5, and 10 layers give one line with no blank one after it. handleLayer
            // fetches its lines at the same steps.
            if (n % 10 == 9 || n + 1 == spacings.size()) std::fprintf(f, "\n");
        }
    }
    writeMaterials(f);
    // The order matters: commit, which replaces the old file, is reached only when no write before
    // it has failed.
    const bool ok = !std::ferror(f) && out.good() && out.commit();
    if (!ok) {
        out.discard();
        gnMessage(mkStop, ("Error writing file: " + superPath).c_str());
    } else {
        // Changed only after the commit, so a failed save leaves the name of the file that still
        // holds the model.
        modflowSuperFileName = superPath;
    }
    gnBusyCursor(0);
    // Saved as it stands, but the program would run it without solving.
    if (ok && !inUse(&MfIunitSlots::sip1, mfSIP != nullptr) && !inUse(&MfIunitSlots::sor1, mfSSOR != nullptr) &&
        !inUse(&MfIunitSlots::pcg2, mfPCG2 != nullptr))
        gnMessage(mkWarning, "The simulation has no solver package (SIP, SSOR or PCG2): MODFLOW will not solve it.");
    return ok;
}
