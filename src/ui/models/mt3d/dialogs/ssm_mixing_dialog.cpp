/*
 * Edits the source/sink mixing data: a table of point sources with a type and one concentration
 * per mobile species for each stress period, together with the package's flags. The point lists of
 * the stress periods are turned into mtPointSourceSinkTable, the sheet works directly on that
 * table's storage, and Enter validates the table and writes it back. Because the sheet is bound to
 * the vectors' addresses, it has to be unlinked before they are resized or freed and bound again
 * afterwards. MixingDialog runs the event loop and decides what Cancel can undo.
 */
#include "ui/models/mt3d/dialogs/ssm_mixing_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <tuple>

#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/models/mt3d/dialogs/areal_concentration_dialog.h"
#include "work/models/mt3d/files/ssm_file.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"
#include "ui/models/mt3d/dialogs/species_lists.h"
#include "data/models/mt3d/ssm_from_modflow.h"
#include "data/models/mt3d/unit_files.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

// The one working table of the dialog. The sheet is bound to the storage of its vectors, so
// whatever resizes or frees them has to unlink the sheet first.
PointSourceSinkTable mtPointSourceSinkTable;
// Counts from 1 and is bound straight to the period edit, so a typed number can land here before
// the event loop has dealt with it; MixingDialog compares it with lastShown_ to notice.
std::int32_t mtSourceSinkCurrentPeriod = 1;

namespace {

constexpr int kSsmMixingDialog = 176;
constexpr int kSsmFileType = 74;

enum : int {
    kWell = 5,
    kDrain = 6,
    kRiver = 7,
    kGeneralHead = 8,
    kRecharge = 13,
    kET = 14,
    kRechargeArrays = 20,
    kETArrays = 21,
    kPrevious = 26,
    kNext = 27,
    kUsePrevious = 28,
    kSheet = 30,
    kPeriod = 31,
    kNew = 32,
    kImport = 33,
    kExport = 34,
    kTime = 35,
    kMxssEdit = 38,
    kMxssText = 39,
    kFromWells = 41,
    kFromRivers = 43,
    kFromGeneralHeads = 44,
    kFromConstantHeads = 45,
    kDelete = 47,
    kAdd = 48,
    kChoice = 57,
    kUseRiver = 58,
    kUseStream = 59,
    kSpeciesList = 62,
};

// The type names of the shown period as bound, to tell which a user edit changed.
std::vector<std::array<char, 255>> shownNames;

struct Dimensions {
    int ni = 0, nj = 0, nk = 0;
    Dimensions() { gdGet3DGridDimensions(&ni, &nj, &nk); }
};

bool streams() { return mtSourceSink && mtSourceSink->streamFlag == 1; }

// An empty directory gives the bare name, and one that ends in a slash gets no second: "runs" and
// "a.ssm" give "runs/a.ssm".
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

void setName(std::array<char, 255>& slot, const char* name) { std::snprintf(slot.data(), slot.size(), "%s", name); }

// The mobile species' names in list order (mobile species come first).
std::vector<std::string> mobileNames() {
    std::vector<std::string> out;
    for (const Species* s = mtSpecies ? mtSpecies->head : nullptr; s; s = s->next)
        if (s->mobile) out.push_back(s->name);
    return out;
}

// A constant-concentration point shares its first letter with a constant
// head: its name is told by its first six letters.
constexpr const char* kConstantConcentrationName = "constconc";
// A shorter text ends the loop at its terminating zero, which matches no letter, so nothing past
// the string is read. "conhead" fails at its fourth letter, h against s, while "ConstC" passes.
bool namesConstantConcentration(const char* name) {
    for (int n = 0; n < 6; ++n)
        if (std::tolower(static_cast<unsigned char>(name[n])) != kConstantConcentrationName[n]) return false;
    return true;
}

// The full name a typed text stands for (its first letter, or the
// constant-concentration name); null for any other.
const char* nameOfTyped(const char* text) {
    if (namesConstantConcentration(text)) return kConstantConcentrationName;
    switch (text[0]) {
        case 'c': return "conhead";
        case 'w': return "well";
        case 'r': return streams() ? nullptr : "river";
        case 's': return streams() ? "stream" : nullptr;
        case 'g': return "genhead";
        default: return nullptr;
    }
}

// The code of a name by its lowercased first letter; -1 when invalid.
int codeOfName(const char* name, bool streams) {
    if (namesConstantConcentration(name)) return kPointConstantConcentration;
    switch (std::tolower(static_cast<unsigned char>(name[0]))) {
        case 'c': return kPointConstantHead;
        case 'w': return kPointWell;
        case 'r': return streams ? -1 : kPointRiver;
        case 's': return streams ? kPointRiver : -1;
        case 'g': return kPointGeneralHead;
        default: return -1;
    }
}

void freeTable(PointSourceSinkTable* t) { *t = PointSourceSinkTable(); }

// Typed cells past the grid are taken to its edge (the sheet holds what
// was typed while it asks again); true when one moved.
bool clampCells(PointSourceSinkTable* t) {
    const Dimensions d;
    bool moved = false;
    const int limits[] = {d.ni, d.nj, d.nk};
    std::vector<std::int32_t>* columns[] = {&t->i, &t->j, &t->k};
    for (int c = 0; c < 3; ++c)
        for (std::int32_t& v : *columns[c]) {
            const std::int32_t clamped = std::clamp<std::int32_t>(v, 1, std::max(1, limits[c]));
            moved = moved || clamped != v;
            v = clamped;
        }
    return moved;
}

// The row storage for R rows (cells, codes, names, concentrations), the
// new rows zero; false when memory runs out.
bool resizeRows(PointSourceSinkTable* t, int rows) {
    try {
        const std::size_t r = static_cast<std::size_t>(rows);
        t->i.resize(r, 1);
        t->j.resize(r, 1);
        t->k.resize(r, 1);
        t->typeCodes.resize(static_cast<std::size_t>(t->periods));
        t->typeNames.resize(static_cast<std::size_t>(t->periods));
        for (auto& codes : t->typeCodes) codes.resize(r, 0);
        for (auto& names : t->typeNames) names.resize(r, std::array<char, 255>{});
        t->concentrations.resize(static_cast<std::size_t>(t->species));
        for (auto& species : t->concentrations) {
            species.resize(static_cast<std::size_t>(t->periods));
            for (auto& period : species) period.resize(r, 0.0);
        }
        t->rows = rows;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void fillNames(PointSourceSinkTable* t) {
    for (int p = 0; p < t->periods; ++p)
        for (int r = 0; r < t->rows; ++r)
            setName(t->typeNames[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)],
                    mtiPointTypeName(t->typeCodes[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)], streams()));
}

// The table built from the stress periods.
bool buildTable(PointSourceSinkTable* t) {
    freeTable(t);
    t->periods = mfCountSP();
    // At least one concentration column is kept even without a mobile species, so the sheet still
    // has a usable layout.
    t->species = std::max(1, mtCountMobileSpecies());
    int rows = 0;
    for (const PointSourceSinkCell* e = mfStressPeriods ? mfStressPeriods->transportPoints : nullptr; e; e = e->next)
        ++rows;
    try {
        t->flags.assign(static_cast<std::size_t>(t->periods), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!resizeRows(t, rows)) return false;
    int r = 0;
    for (const PointSourceSinkCell* e = mfStressPeriods ? mfStressPeriods->transportPoints : nullptr; e;
         e = e->next, ++r) {
        t->i[static_cast<std::size_t>(r)] = e->cell ? e->cell->i : 1;
        t->j[static_cast<std::size_t>(r)] = e->cell ? e->cell->j : 1;
        t->k[static_cast<std::size_t>(r)] = e->cell ? e->cell->k : 1;
    }
    std::size_t p = 0;
    for (const StressPeriod* period = mfStressPeriods; period && p < t->flags.size(); period = period->next, ++p) {
        t->flags[p] = period->transportPointsUsePrevious;
        // The first period has nothing before it, so its flag has no effect. The periods are
        // filled in ascending order, so when period 3 copies from 2 it already gets what 2 took
        // from 1.
        const bool fromPrevious = p > 0 && t->flags[p];
        const PointSourceSinkCell* e = period->transportPoints;
        for (std::size_t row = 0; row < static_cast<std::size_t>(t->rows); ++row) {
            if (fromPrevious) {
                t->typeCodes[p][row] = t->typeCodes[p - 1][row];
                for (auto& species : t->concentrations) species[p][row] = species[p - 1][row];
            } else if (e) {
                t->typeCodes[p][row] = e->type;
                for (std::size_t s = 0; s < t->concentrations.size(); ++s)
                    t->concentrations[s][p][row] = e->concentrations ? e->concentrations[s] : 0.0;
            }
            if (e) e = e->next;
        }
    }
    fillNames(t);
    mtiCopyForwardPointSourceSinkValues(t);
    return true;
}

// The period controls of the current period.
void showPeriodControls() {
    const int n = mtPointSourceSinkTable.periods;
    std::int32_t& p = mtSourceSinkCurrentPeriod;
    tkBindLong(kSsmMixingDialog, kPeriod, &p);
    tkSetLongLimits(kSsmMixingDialog, kPeriod, 1, std::max(1, n));
    tkSetControlEnabled(kSsmMixingDialog, kUsePrevious, p != 1);
    std::string time;
    mfGetTimestepTime(p, 1, &time);
    tkSetText(kSsmMixingDialog, kTime, time.c_str());
    tkSetControlEnabled(kSsmMixingDialog, kPrevious, p != 1);
    tkSetControlEnabled(kSsmMixingDialog, kNext, p != n);
}

void layOutColumns() {
    const std::vector<std::string> names = mobileNames();
    const int columns = mtPointSourceSinkTable.species + 4;
    tkSetSheetSize(kSsmMixingDialog, kSheet, columns, std::max(1, mtPointSourceSinkTable.rows));
    tkSetSheetColumnWidth(kSsmMixingDialog, kSheet, -1, 40);
    const char* titles[] = {"row", "col", "layer", "type"};
    const int widths[] = {40, 40, 40, 60};
    for (int c = 0; c < 4; ++c) {
        tkSetSheetColumnTitle(kSsmMixingDialog, kSheet, c, titles[c]);
        tkSetSheetColumnWidth(kSsmMixingDialog, kSheet, c, widths[c]);
    }
    for (int s = 0; s < mtPointSourceSinkTable.species; ++s) {
        // Without a mobile species the table still has its one column while names is empty, so the
        // title stays blank. The width below allows 12 per character with a floor of 80: a name of
        // 5 characters gets 80, one of 10 gets 120.
        const std::string name = static_cast<std::size_t>(s) < names.size() ? names[static_cast<std::size_t>(s)] : "";
        tkSetSheetColumnTitle(kSsmMixingDialog, kSheet, 4 + s, name.c_str());
        tkSetSheetColumnWidth(kSsmMixingDialog, kSheet, 4 + s, std::max(80, 12 * static_cast<int>(name.size())));
    }
}

// The selected species is handed to the two areal array dialogs, so the list is enabled as soon as
// one of them can be opened.
void setAreaButtons() {
    const bool rch = mtSourceSink && mtSourceSink->frch;
    const bool evt = mtSourceSink && mtSourceSink->fevt;
    tkSetControlEnabled(kSsmMixingDialog, kRechargeArrays, rch);
    tkSetControlEnabled(kSsmMixingDialog, kETArrays, evt);
    tkSetControlEnabled(kSsmMixingDialog, kSpeciesList, rch || evt);
}

// The package record's controls: the flags, the choice and MXSS.
void bindPackage() {
    SourceSinkMixingPackage* p = mtSourceSink;
    if (!p) return;
    std::int8_t* flags[] = {reinterpret_cast<std::int8_t*>(&p->fwel), reinterpret_cast<std::int8_t*>(&p->fdrn),
                            reinterpret_cast<std::int8_t*>(&p->friv), reinterpret_cast<std::int8_t*>(&p->fghb),
                            reinterpret_cast<std::int8_t*>(&p->frch), reinterpret_cast<std::int8_t*>(&p->fevt)};
    const int ids[] = {kWell, kDrain, kRiver, kGeneralHead, kRecharge, kET};
    for (int n = 0; n < 6; ++n) tkBindCheck(kSsmMixingDialog, ids[n], flags[n]);
    tkBindSelection(kSsmMixingDialog, kChoice, &p->streamFlag);
    // Both MXSS controls are hidden first so that a repeated call ends with exactly one of them:
    // the computed number as text when there is a flow model, otherwise the edit.
    tkHideControl(kSsmMixingDialog, kMxssEdit);
    tkHideControl(kSsmMixingDialog, kMxssText);
    if (modflowPresent) {
        // The one count the writer and the checks use: MT3D must have room
        // for every point the flow model's boundary cells can make.
        p->mxss = std::max(1, mtCountFlowSourceSinks(p->streamFlag == 1));
        char text[32];
        std::snprintf(text, sizeof text, " %d", p->mxss);
        tkSetText(kSsmMixingDialog, kMxssText, text);
        tkShowControl(kSsmMixingDialog, kMxssText);
    } else {
        tkShowControl(kSsmMixingDialog, kMxssEdit);
        tkBindLong(kSsmMixingDialog, kMxssEdit, &p->mxss);
        tkSetLongLimits(kSsmMixingDialog, kMxssEdit, 1, 2147483647);
    }
    setAreaButtons();
}

// Whether the flow model has records of a type to take candidates from.
bool flowHasRecords(int type) {
    const StressPeriod* first = mfStressPeriods;
    switch (type) {
        case kPointConstantHead: {
            int cells = 0, nodes = 0;
            gdGet3DGridCellAndNodeCounts(&cells, &nodes);
            for (int c = 0; gd3DGrid.cells && c < cells; ++c) {
                const GridCell* cell = gd3DGrid.cells[c];
                if (cell && cell->modelData && cell->modelData->modflowValues &&
                    cell->modelData->modflowValues->ibound < 0)
                    return true;
            }
            return false;
        }
        case kPointWell: return first && first->wells;
        case kPointRiver: return first && (streams() ? first->streamSegments != nullptr : first->rivers != nullptr);
        case kPointGeneralHead: return first && first->generalHeads;
        default: return false;
    }
}

constexpr struct {
    int button, type;
} kFromButtons[] = {{kFromWells, kPointWell},
                    {kFromRivers, kPointRiver},
                    {kFromGeneralHeads, kPointGeneralHead},
                    {kFromConstantHeads, kPointConstantHead}};

void enableFromButtons() {
    for (const auto& b : kFromButtons) {
        bool on = false;
        // flowHasRecords goes first, so candidates are searched for only where the flow model has
        // records. The button is enabled only if that search finds at least one.
        if (modflowPresent && flowHasRecords(b.type)) {
            std::vector<PointSourceSinkCandidate> found;
            on = mtiNumberNonInitializedFromModflow(&found, b.type) > 0;
        }
        tkSetControlEnabled(kSsmMixingDialog, b.button, on);
    }
}

// The table with its sheet; the controls follow its rows.
bool rebuild() {
    mtSourceSinkCurrentPeriod = 1;
    if (!mtiInitializeSourceSinkMixingDialog()) return false;
    tkSetControlEnabled(kSsmMixingDialog, kDelete, mtPointSourceSinkTable.rows > 0);
    return true;
}

int pointListLength(const StressPeriod* p) {
    int n = 0;
    for (const PointSourceSinkCell* e = p ? p->transportPoints : nullptr; e; e = e->next) ++n;
    return n;
}

// Every period's list cut back to `length` entries.
void cutLists(int length) {
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        PointSourceSinkCell** link = &p->transportPoints;
        for (int n = 0; n < length && *link; ++n) link = &(*link)->next;
        PointSourceSinkCell* rest = *link;
        *link = nullptr;
        while (rest) {
            PointSourceSinkCell* next = rest->next;
            // The concentrations are released with free and the entry with delete, so code that
            // creates these entries has to allocate them with malloc and new respectively.
            std::free(rest->concentrations);
            delete rest;
            rest = next;
        }
    }
    mtiInvalidatePointIndex();
}

}  // namespace

// The reverse of codeOfName. A code outside these five gives an empty name, which validation
// rejects.
const char* mtiPointTypeName(int code, bool streams) {
    switch (code) {
        case kPointConstantHead: return "conhead";
        case kPointWell: return "well";
        case kPointRiver: return streams ? "stream" : "river";
        case kPointGeneralHead: return "genhead";
        case kPointConstantConcentration: return kConstantConcentrationName;
        default: return "";
    }
}

// Works upward, so a run of flagged periods takes its values from the last unflagged one: with
// flags 0, 1, 1, 0, periods 2 and 3 end up equal to 1, and period 4 keeps its own. Names and
// concentrations are copied but not the codes, which validation derives from the names.
void mtiCopyForwardPointSourceSinkValues(PointSourceSinkTable* t) {
    for (std::size_t p = 1; p < t->flags.size() && p < static_cast<std::size_t>(t->periods); ++p) {
        if (!t->flags[p]) continue;
        t->typeNames[p] = t->typeNames[p - 1];
        for (auto& species : t->concentrations) species[p] = species[p - 1];
    }
}

// Has to come before anything that resizes, erases from or frees the table, because these two
// controls are bound to its flags and columns by address. mtiShowPointSourceSinkValues binds them
// again.
void mtiUnlinkSourceSinkSheet(int) {
    tkUnlinkControl(kSsmMixingDialog, kUsePrevious);
    tkUnlinkControl(kSsmMixingDialog, kSheet);
}

void mtiFreeSourceSinkMixingDialog() {
    mtiUnlinkSourceSinkSheet(mtPointSourceSinkTable.rows);
    freeTable(&mtPointSourceSinkTable);
}

// Replaces the table with one built from the stress periods and lays out the sheet for it. Without
// rows there is nothing to bind, so the sheet and the period controls are disabled until addRow
// enables them. On a failure the table is emptied, so a half-built one does not stay behind.
bool mtiInitializeSourceSinkMixingDialog() {
    mtiUnlinkSourceSinkSheet(mtPointSourceSinkTable.rows);
    if (!buildTable(&mtPointSourceSinkTable)) {
        freeTable(&mtPointSourceSinkTable);
        gnOutOfMemory("mtiInitializeSourceSinkMixingDialog");
        return false;
    }
    layOutColumns();
    PointSourceSinkTable& t = mtPointSourceSinkTable;
    if (t.rows > 0) {
        tkEnableControl(kSsmMixingDialog, kSheet);
        showPeriodControls();
        mtiShowPointSourceSinkValues(t.rows, mtSourceSinkCurrentPeriod);
    } else {
        for (int id : {kSheet, kPrevious, kNext, kPeriod, kTime}) tkDisableControl(kSsmMixingDialog, id);
    }
    // The two ranges leave out controls 32 to 34, so New, Import and Export are not disabled when
    // there is no mobile species.
    if (mtCountMobileSpecies() < 1) {
        tkDisableControls(kSsmMixingDialog, 3, 31);
        tkDisableControls(kSsmMixingDialog, 35, 62);
    }
    return true;
}

// p counts from 1 and the vectors from 0, hence at. Columns 0 to 2 show the cell indices, column 3
// the type name, and the concentrations start at column 4. Each change of period has to pass
// through here, because the bound names and concentrations belong to one period.
void mtiShowPointSourceSinkValues(int rows, int p) {
    PointSourceSinkTable& t = mtPointSourceSinkTable;
    if (rows < 1 || p < 1 || p > t.periods) return;
    const std::size_t at = static_cast<std::size_t>(p) - 1;
    tkBindCheck(kSsmMixingDialog, kUsePrevious, reinterpret_cast<std::int8_t*>(&t.flags[at]));
    tkSetSheetSize(kSsmMixingDialog, kSheet, t.species + 4, rows);
    std::int32_t* cells[] = {t.i.data(), t.j.data(), t.k.data()};
    tkBindSheetLongs(kSsmMixingDialog, kSheet, 3, rows, 0, 0, cells);
    std::vector<char*> names(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) names[static_cast<std::size_t>(r)] = t.typeNames[at][static_cast<std::size_t>(r)].data();
    char* const* nameColumn[] = {names.data()};
    tkBindSheetStrings(kSsmMixingDialog, kSheet, 1, rows, 3, 0, nameColumn);
    std::vector<double*> species(static_cast<std::size_t>(t.species));
    for (int s = 0; s < t.species; ++s) species[static_cast<std::size_t>(s)] = t.concentrations[static_cast<std::size_t>(s)][at].data();
    tkBindSheetReals(kSsmMixingDialog, kSheet, t.species, rows, 4, 0, species.data(), 3);
    const Dimensions d;
    HWND sheet = ssGetSpreadsheetWindow(kSsmMixingDialog, kSheet);
    CellTable table = sheet ? ssCells(sheet) : nullptr;
    if (table) {
        const int limits[] = {d.ni, d.nj, d.nk};
        for (int r = 0; r < rows; ++r) {
            tkSetSheetRowTitle(kSsmMixingDialog, kSheet, r, std::to_string(r + 1).c_str());
            // The three index cells of each row carry the same grid bounds that clampCells applies
            // to the table.
            for (int c = 0; c < 3; ++c) {
                SheetCell& cell = table[c][r];
                cell.minimum.i = 1;
                cell.maximum.i = std::max(1, limits[c]);
                cell.binding |= BF_LIMITS;
            }
        }
    }
    // A period that uses the previous one is locked, since the next copy forward would overwrite
    // anything typed into it.
    tkProtectSheetCells(kSsmMixingDialog, kSheet, -1, -1, t.flags[at] ? 1 : 0);
    if (sheet) ssRedrawSheet(sheet);
    shownNames = t.typeNames[at];
}

// The passes build on each other. Each bad type name gets its own warning before the check fails,
// while an unusable cell or a duplicate stops it at the first one found. The codes are rewritten
// only once all the names are valid; the duplicate search and the storing work with codes, not
// names.
bool mtiValidatePointSourceSinkTable(PointSourceSinkTable* t, bool streams) {
    bool typesValid = true;
    for (int r = 0; r < t->rows; ++r)
        for (int p = 0; p < t->periods; ++p) {
            const char* name = t->typeNames[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)].data();
            if (codeOfName(name, streams) >= 0) continue;
            char text[128];
            std::snprintf(text, sizeof text, "Point Source Sink type is invalid for BC #%d, stress period %d.", r + 1,
                          p + 1);
            gnMessage(mkWarning, text);
            typesValid = false;
        }
    if (!typesValid) return false;
    for (int p = 0; p < t->periods; ++p)
        for (int r = 0; r < t->rows; ++r)
            t->typeCodes[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)] =
                codeOfName(t->typeNames[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)].data(), streams);
    for (int r = 0; r < t->rows; ++r) {
        const std::size_t row = static_cast<std::size_t>(r);
        // The indices are expected to be clamped already; both callers in this dialog run
        // clampCells first.
        const GridCell* cell = gdGet3DGridCell(t->i[row], t->j[row], t->k[row]);
        char text[160];
        if (!cell || !cell->active) {
            std::snprintf(text, sizeof text, "BC number %d refers to a cell which is inactive.  This is not allowed.",
                          r + 1);
            gnMessage(mkStop, text);
            return false;
        }
        // Any negative ICBUND holds the concentration fixed, as the model reads it.
        const TransportCellData* tv = cell->modelData ? cell->modelData->transportValues : nullptr;
        if (tv && tv->icbund < 0) {
            std::snprintf(text, sizeof text,
                          "BC number %d refers to a cell which is constant concentration.  This is not allowed.", r + 1);
            gnMessage(mkStop, text);
            return false;
        }
    }
    // The first pair in row order: the lowest first row, then its lowest partner.
    std::map<std::tuple<int, int, int, int>, std::pair<int, int>> seen;
    for (int r = 0; r < t->rows; ++r) {
        const std::size_t row = static_cast<std::size_t>(r);
        const auto key = std::make_tuple(t->i[row], t->j[row], t->k[row], t->periods > 0 ? t->typeCodes[0][row] : 0);
        // Each key keeps the first two rows that share it: emplace records the first, the second
        // replaces the -1, and a third is ignored. The type is part of the key, so a well and a
        // river in the same cell are accepted.
        auto [it, fresh] = seen.emplace(key, std::make_pair(r, -1));
        if (!fresh && it->second.second < 0) it->second.second = r;
    }
    int a = -1, b = -1;
    // The map is ordered by cell and not by row, so the pair with the lowest first row has to be
    // searched for. If rows 2 and 5 match and rows 3 and 4 match, the message names 2 and 5.
    for (const auto& entry : seen)
        if (entry.second.second >= 0 && (a < 0 || entry.second.first < a)) {
            a = entry.second.first;
            b = entry.second.second;
        }
    if (a >= 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "BC numbers %d and %d define two instances of the same type of point source sink BC for the "
                      "same cell.  This is not allowed.",
                      a + 1, b + 1);
        gnMessage(mkStop, text);
        return false;
    }
    return true;
}

// Replaces all stored points, so the table must have passed validation first: the type comes from
// typeCodes, and that is the step which brings the codes into line with the edited names.
void mtiStorePointSourceSinkTable(const PointSourceSinkTable& t) {
    mtFreeAllPointSourceSinkCells();
    std::size_t p = 0;
    for (StressPeriod* period = mfStressPeriods; period; period = period->next, ++p)
        period->transportPointsUsePrevious = p < t.flags.size() ? t.flags[p] : 0;
    // Holds one row's concentrations by species and then period. The table keeps the row as its
    // innermost index, so the values have to be gathered before they can be passed on.
    std::vector<std::vector<double>> values(static_cast<std::size_t>(t.species),
                                            std::vector<double>(static_cast<std::size_t>(t.periods), 0.0));
    std::vector<const double*> columns(static_cast<std::size_t>(t.species));
    for (int r = 0; r < t.rows; ++r) {
        const std::size_t row = static_cast<std::size_t>(r);
        for (std::size_t s = 0; s < values.size(); ++s) {
            for (std::size_t q = 0; q < static_cast<std::size_t>(t.periods); ++q) values[s][q] = t.concentrations[s][q][row];
            columns[s] = values[s].data();
        }
        // A row is stored with a single type, that of the first period; typedType writes a
        // recognised type into every period to match.
        mtSetPointSourceSinkCell(nullptr, t.i[row], t.j[row], t.k[row], t.species, columns.data(),
                                 t.periods > 0 ? t.typeCodes[0][row] : 0);
    }
}

namespace {

// One opening of the dialog.
class MixingDialog {
public:
    // Returns 0 when the data were accepted and stored, and 1 after Cancel, Close or a failure.
    // The flags and the length of the point list are recorded before the first event is handled,
    // because Cancel restores from them.
    int run() {
        if (!mtSourceSink && !mtInitializeSourceSink()) return 1;
        gnBusyCursor(1);
        // The busy cursor stays on until the first redraw event or until finish, and busy_ ensures
        // that it is switched off only once.
        busy_ = true;
        mtCountMobileSpecies();
        if (mtSpecies && mtSpecies->head) {
            tkEnableControls(kSsmMixingDialog, 3, 31);
            tkEnableControls(kSsmMixingDialog, 35, 62);
        }
        tkSetIconBitmap(kSsmMixingDialog, kNext, 106, -9999, -9999, 0);
        tkSetIconBitmap(kSsmMixingDialog, kPrevious, 105, -9999, -9999, 0);
        mtUpdateSpeciesNames(kSsmMixingDialog, kSpeciesList, false);
        tkBindSelection(kSsmMixingDialog, kSpeciesList, &species_);
        tkSetSelection(kSsmMixingDialog, kSpeciesList, 0);
        if (mfBasic) {
            tkSetControlEnabled(kSsmMixingDialog, kUseRiver, mfBasic->iunit[mfIunitSlots.riv1] != 0);
            tkSetControlEnabled(kSsmMixingDialog, kUseStream, mfBasic->iunit[mfIunitSlots.str1] != 0);
        }
        bindPackage();
        snapshot_ = flags();
        tkDisableControl(kSsmMixingDialog, kFromWells);
        tkDisableControl(kSsmMixingDialog, kFromRivers);
        tkDisableControl(kSsmMixingDialog, kFromGeneralHeads);
        tkDisableControl(kSsmMixingDialog, kFromConstantHeads);
        enableFromButtons();
        openingLength_ = pointListLength(mfStressPeriods);
        if (!rebuild()) return finish(1);
        lastShown_ = 1;
        tkDisableControl(kSsmMixingDialog, kUsePrevious);
        tkSetText(kSsmMixingDialog, 2, "Cancel");
        for (;;) {
            int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
            int dialog = kSsmMixingDialog;
            const int event = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
            if (event == EV_DIALOG_REDRAW) {
                busyOff();
                continue;
            }
            PointSourceSinkTable& t = mtPointSourceSinkTable;
            // Catches a period typed into the edit, which changes the bound variable without going
            // through showCurrent. A number out of range falls back to the last period shown.
            // Pending edits are copied forward before the new period is displayed.
            if (event > 0 && mtSourceSinkCurrentPeriod != lastShown_ && t.rows > 0) {
                if (mtSourceSinkCurrentPeriod < 1 || mtSourceSinkCurrentPeriod > t.periods)
                    mtSourceSinkCurrentPeriod = lastShown_;
                bringUpToDate();
                showCurrent();
            }
            if (event == EV_ENTER) {
                // The order matters. Clamping comes first because validation looks the cells up in
                // the grid; copying forward comes next so that periods using the previous one are
                // checked and stored with their final values. If validation fails, the dialog
                // stays open with the table as it stands.
                clampCells(&t);
                if (edited_) mtiCopyForwardPointSourceSinkValues(&t);
                edited_ = false;
                if (!mtiValidatePointSourceSinkTable(&t, streams())) continue;
                mtiStorePointSourceSinkTable(t);
                // From here on New and Import ask before they replace the data, see askToReplace.
                mtSourceSink->isDefault = 0;
                return finish(0);
            }
            if (event == EV_CANCEL || event == EV_CLOSE) {
                // New, Import and Export cannot be undone: after any of
                // them the stored data are left as they now stand.
                if (!irreversible_) {
                    tkRestoreBoundValues(kSsmMixingDialog);
                    setFlags(snapshot_);
                    cutLists(openingLength_);
                }
                return finish(1);
            }
            if (!handle(event)) return finish(1);
        }
    }

private:
    std::array<BYTE, 6> flags() const {
        const SourceSinkMixingPackage* p = mtSourceSink;
        return {p->fwel, p->fdrn, p->friv, p->fghb, p->frch, p->fevt};
    }
    void setFlags(const std::array<BYTE, 6>& f) {
        if (!mtSourceSink) return;
        SourceSinkMixingPackage* p = mtSourceSink;
        p->fwel = f[0], p->fdrn = f[1], p->friv = f[2], p->fghb = f[3], p->frch = f[4], p->fevt = f[5];
    }
    void busyOff() {
        if (busy_) gnBusyCursor(0);
        busy_ = false;
    }
    // Every way out after the package exists goes through here. The table is unlinked and freed
    // before the window closes, and the package's flags become the defaults; after a Cancel that
    // restored them, those are the values from the opening.
    int finish(int result) {
        mtiFreeSourceSinkMixingDialog();
        tkSetText(kSsmMixingDialog, 2, "Cancel");
        tkCloseWindow(kSsmMixingDialog);
        busyOff();
        if (SourceSinkMixingPackage* p = mtSourceSink) {
            mtDefaults.activeWell = p->fwel;
            mtDefaults.activeDrain = p->fdrn;
            mtDefaults.activeRiver = p->friv;
            mtDefaults.activeGeneralHead = p->fghb;
            mtDefaults.activeRecharge = p->frch;
            mtDefaults.activeET = p->fevt;
        }
        return result;
    }
    // edited_ limits the copying to the times when the sheet has changed since the last copy.
    void bringUpToDate() {
        if (edited_) mtiCopyForwardPointSourceSinkValues(&mtPointSourceSinkTable);
        edited_ = false;
    }
    void showCurrent() {
        showPeriodControls();
        mtiShowPointSourceSinkValues(mtPointSourceSinkTable.rows, mtSourceSinkCurrentPeriod);
        lastShown_ = mtSourceSinkCurrentPeriod;
    }

    // The first letter typed into a type cell (or the constant-concentration
    // name) names the row's type in every period. The edited rows are those
    // whose shown name changed (the current cell may already have moved on
    // after Return).
    void typedType() {
        PointSourceSinkTable& t = mtPointSourceSinkTable;
        if (t.rows < 1) return;
        const std::size_t at = static_cast<std::size_t>(mtSourceSinkCurrentPeriod) - 1;
        bool changed = false;
        // With "river" shown in row 3 and "w" typed over it, only row 3 differs from shownNames,
        // so "well" goes into row 3 of every period.
        for (std::size_t row = 0; row < static_cast<std::size_t>(t.rows) && row < shownNames.size(); ++row) {
            if (t.typeNames[at][row] == shownNames[row]) continue;
            if (const char* full = nameOfTyped(t.typeNames[at][row].data())) {
                for (auto& names : t.typeNames) setName(names[row], full);
                changed = true;
            }
        }
        // Showing the values again also refreshes shownNames. A text that nameOfTyped does not
        // recognise stays as typed and counts as shown, so it is not looked at again until it
        // changes; validation has the last word on it.
        if (changed) mtiShowPointSourceSinkValues(t.rows, mtSourceSinkCurrentPeriod);
        else shownNames = t.typeNames[at];
    }

    bool addRow() {
        PointSourceSinkTable& t = mtPointSourceSinkTable;
        // The resize below can move the vectors' storage, so the sheet has to let go of it first.
        mtiUnlinkSourceSinkSheet(t.rows);
        // The first active flag among well, river and general head decides the type; with none of
        // them on, the new point is a constant head.
        const int type = mtSourceSink->fwel   ? kPointWell
                         : mtSourceSink->friv ? kPointRiver
                         : mtSourceSink->fghb ? kPointGeneralHead
                                              : kPointConstantHead;
        // For an empty table the dimensions and flags are taken afresh from the stress periods,
        // because resizeRows sizes its vectors by periods and species.
        if (t.rows == 0) {
            t.periods = mfCountSP();
            t.species = std::max(1, mtCountMobileSpecies());
            try {
                t.flags.assign(static_cast<std::size_t>(t.periods), 0);
            } catch (const std::bad_alloc&) {
                return false;
            }
            std::size_t p = 0;
            for (const StressPeriod* period = mfStressPeriods; period && p < t.flags.size(); period = period->next, ++p)
                t.flags[p] = period->transportPointsUsePrevious;
        }
        if (!resizeRows(&t, t.rows + 1)) return false;
        const std::size_t row = static_cast<std::size_t>(t.rows) - 1;
        for (std::size_t p = 0; p < static_cast<std::size_t>(t.periods); ++p) {
            t.typeCodes[p][row] = type;
            setName(t.typeNames[p][row], mtiPointTypeName(type, streams()));
        }
        tkSetSheetSize(kSsmMixingDialog, kSheet, t.species + 4, t.rows);
        tkEnableControl(kSsmMixingDialog, kSheet);
        // Previous and Next are left out because showCurrent sets them according to the period.
        for (int id : {kPeriod, kTime}) tkEnableControl(kSsmMixingDialog, id);
        mtiCopyForwardPointSourceSinkValues(&t);
        showCurrent();
        tkSetFocusEdit(kSsmMixingDialog, kPeriod);
        if (t.rows == 1) tkEnableControl(kSsmMixingDialog, kDelete);
        return true;
    }

    void deleteRow() {
        PointSourceSinkTable& t = mtPointSourceSinkTable;
        if (t.rows < 1) return;
        int id = 0, column = 0, row = 0;
        // Falls back to the first row when the sheet reports no current cell or one outside the
        // table.
        if (tkGetSheetCurrentCell(kSsmMixingDialog, &id, &column, &row) != 0 || row < 0 || row >= t.rows) row = 0;
        mtiUnlinkSourceSinkSheet(t.rows);
        const auto at = static_cast<std::ptrdiff_t>(row);
        // The same position is removed from each column, in every period and species, so that the
        // rows stay aligned. A vector added per row needs its own erase here.
        t.i.erase(t.i.begin() + at);
        t.j.erase(t.j.begin() + at);
        t.k.erase(t.k.begin() + at);
        for (auto& codes : t.typeCodes) codes.erase(codes.begin() + at);
        for (auto& names : t.typeNames) names.erase(names.begin() + at);
        for (auto& species : t.concentrations)
            for (auto& period : species) period.erase(period.begin() + at);
        --t.rows;
        if (t.rows == 0) {
            // The sheet is never set below one row, as in layOutColumns; with no data behind that
            // row it is disabled.
            tkSetSheetSize(kSsmMixingDialog, kSheet, t.species + 4, 1);
            tkDisableControl(kSsmMixingDialog, kDelete);
            tkDisableControl(kSsmMixingDialog, kSheet);
        } else {
            showCurrent();
        }
    }

    // The candidates are put into the stress periods and not into the table, so it is rebuild that
    // brings them onto the sheet. Cancel removes them again through cutLists, unless New, Import
    // or Export has been used. The button goes off because its candidates have been taken.
    bool fromModflow(int button, int type) {
        std::vector<PointSourceSinkCandidate> found;
        if (mtiNumberNonInitializedFromModflow(&found, type) > 0) mtiInitializePointSourceSinkFromModflow(found);
        if (!rebuild()) return false;
        lastShown_ = 1;
        tkDisableControl(kSsmMixingDialog, button);
        return true;
    }

    // A package still marked as default is replaced without a question.
    bool askToReplace() {
        if (mtSourceSink && mtSourceSink->isDefault) return true;
        unsigned char answer = 0;
        gnInquiry(mkInquiry, "This will delete all current source sink mixing data", &answer);
        return answer != 0;
    }

    // The sheet is unlinked before the package is freed, and the new record has to exist before
    // the table is rebuilt, because the type names depend on its stream flag.
    bool renewPackage() {
        mtiFreeSourceSinkMixingDialog();
        mtFreeSourceSink();
        if (!mtInitializeSourceSink()) return false;
        bindPackage();
        if (!rebuild()) return false;
        lastShown_ = 1;
        return true;
    }

    // Leaving the file chooser changes nothing and returns true. Once the old package is gone, a
    // file that cannot be read leaves a newly initialised package in its place; the dialog ends
    // only if that, or the table, cannot be made.
    bool importFile() {
        gnBusyCursor(1);
        std::string directory, name;
        ouGetStartDirectory(directory);
        if (!ouGetOpenFileName("Enter Sink Source Mixing Package File Name", directory, name, kSsmFileType, "*.ssm")) {
            gnBusyCursor(0);
            return true;
        }
        // Set before anything is freed, so that Cancel no longer restores flags or cuts lists that
        // belonged to the replaced data.
        irreversible_ = true;
        mtiFreeSourceSinkMixingDialog();
        mtFreeSourceSink();
        bool ok = mtInitializeSourceSink();
        // A half-read file must not pass for the package.
        if (ok && mtImportSourceSink(joinPath(directory, name).c_str())) {
            mtSourceSink->isDefault = 0;
        } else if (ok) {
            mtFreeSourceSink();
            ok = mtInitializeSourceSink();
        }
        mtCloseExternalUnitFiles();
        gnBusyCursor(0);
        if (!ok) return false;
        bindPackage();
        if (!rebuild()) return false;
        lastShown_ = 1;
        return true;
    }

    // mtExportSourceSink is given only a path, so the table has to be stored before the call. That
    // overwrites the stored points, which is why Cancel cannot undo an export. A failed validation
    // or a cancelled file chooser leaves the stored data alone.
    void exportFile() {
        PointSourceSinkTable& t = mtPointSourceSinkTable;
        clampCells(&t);
        if (!mtiValidatePointSourceSinkTable(&t, streams())) return;
        std::string directory = mfSaveDirectory;
        std::string name = mtSourceSink->fileName;
        if (!ouGetSaveFileName("Enter Sink Source Mixing Package File Name", directory, name, kSsmFileType)) return;
        irreversible_ = true;
        mtiStorePointSourceSinkTable(t);
        mtExportSourceSink(joinPath(directory, name).c_str());
    }

    // False when the dialog must end (the table could not be kept).
    bool handle(int event) {
        PointSourceSinkTable& t = mtPointSourceSinkTable;
        switch (event) {
            case kPrevious:
            case kNext:
                // Copying forward comes first, so that a following period which uses the edited
                // one shows the new values.
                bringUpToDate();
                if (event == kPrevious && mtSourceSinkCurrentPeriod > 1) --mtSourceSinkCurrentPeriod;
                if (event == kNext && mtSourceSinkCurrentPeriod < t.periods) ++mtSourceSinkCurrentPeriod;
                showCurrent();
                return true;
            case kUsePrevious:
                // Ticking the box takes over the earlier values at once, and showCurrent then
                // locks the sheet. Unticking it unlocks the sheet, and the period starts from the
                // values it already shows.
                if (mtSourceSinkCurrentPeriod > 1) mtiCopyForwardPointSourceSinkValues(&t);
                showCurrent();
                return true;
            case kSheet:
                edited_ = true;
                if (clampCells(&t)) showCurrent();
                typedType();
                return true;
            case kRecharge:
            case kET: setAreaButtons(); return true;
            case kRechargeArrays:
            case kETArrays:
                if (mtArealSourceSinkDialog(event == kRechargeArrays ? 0 : 1, species_)) tkSetText(kSsmMixingDialog, 2, "Close");
                return true;
            case kAdd:
                if (!addRow()) {
                    gnOutOfMemory("mtMt3dSourceSinkMixingPackageDialog");
                    return false;
                }
                return true;
            case kDelete: deleteRow(); return true;
            case kNew:
                if (!askToReplace()) return true;
                irreversible_ = true;
                return renewPackage();
            case kImport:
                if (!askToReplace()) return true;
                return importFile();
            case kExport: exportFile(); return true;
            default:
                for (const auto& b : kFromButtons)
                    if (event == b.button) return fromModflow(b.button, b.type);
                return true;
        }
    }

    // The selection in the species list, passed on to the areal concentration dialog.
    std::int32_t species_ = 0;
    std::array<BYTE, 6> snapshot_{};
    // Length of the first period's point list at opening; cutLists applies it to every period.
    int openingLength_ = 0;
    // The period the sheet was last bound to, set by showCurrent and put back to 1 after each
    // rebuild.
    int lastShown_ = 1;
    bool edited_ = false;
    bool busy_ = false;
    // Once set, it stays set until the dialog ends.
    bool irreversible_ = false;
};

}  // namespace

// A new object for each opening, so no undo state carries over from the last one.
int mtMt3dSourceSinkMixingPackageDialog() {
    MixingDialog dialog;
    return dialog.run();
}
