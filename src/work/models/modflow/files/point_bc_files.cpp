#include "work/models/modflow/files/point_bc_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_kinds.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "work/models/modflow/files/file_progress.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

using namespace mfbc;

namespace {

constexpr double kUnsetHead = -1.0e37;

// Where a reader moves its progress display: after each period's cell
// lines, after every cell line, or both (and once more after every period).
enum class Checks { perPeriod, perLine, both };

// The words of one member of the family.
struct Member {
    const char* progress;
    const char* name;  // the reader's name in the out-of-memory report
    const char* line1;
    const char* maxField;
    const char* unitField;  // null: line 1 holds the maximum alone
    const char* missingFace;
    const char* missingFlow;
    const char* values[3];
    int defaultUnit;
    int flowIface;  // IFACE of every line of the flow model's form
    Checks checks;
};

const Member kRiver{"Reading MODFLOW River File (%s)",
                    "mfImportRiver",
                    "Cannot read line containing mxrivr, irivcb.",
                    "Failed reading mxrivr.",
                    "Failed reading irivcb.",
                    "Cannot read line containing layer, row, column, stage, cond, rbot, iface.",
                    "Cannot read line containing layer, row, column, stage, cond, rbot.",
                    {"Failed reading stage.", "Failed reading cond.", "Failed reading rbot."},
                    43,
                    6,
                    Checks::both};
const Member kWell{"Reading MODFLOW Well File (%s)",
                   "mfImportWell",
                   "Cannot read line containing mxwell, iwelcb.",
                   "Failed reading mxwell.",
                   "Failed reading iwelcb.",
                   "Cannot read line containing layer, row, column, Q, iface.",
                   "Cannot read line containing layer, row, column, Q.",
                   {"Failed reading Q.", nullptr, nullptr},
                   46,
                   0,
                   Checks::perPeriod};
const Member kDrain{"Reading MODFLOW Drain File (%s)",
                    "mfImportDrain",
                    "Cannot read line containing mxdrn, idrncb.",
                    "Failed reading mxdrn.",
                    "Failed reading idrncb.",
                    "Cannot read line containing layer, row, column, elevation, cond, iface.",
                    "Cannot read line containing layer, row, column, elevation, cond.",
                    {"Failed reading elevation.", "Failed reading cond.", nullptr},
                    44,
                    6,
                    Checks::perPeriod};
const Member kGeneralHead{"Reading MODFLOW General Head File (%s)",
                          "mfImportGeneralHead",
                          "Cannot read line containing mxbnd, ighbcb.",
                          "Failed reading mxbnd.",
                          "Failed reading ighbcb.",
                          "Cannot read line containing layer, row, column, boundary head, cond, iface.",
                          "Cannot read line containing layer, row, column, boundary head, cond.",
                          {"Failed reading head.", "Failed reading cond.", nullptr},
                          45,
                          6,
                          Checks::perLine};
// The specified heads have no words for a missing cell line; the reader
// names the fields like the others so that the user learns why it failed.
const Member kSpecHead{"Reading MODFLOW Time Var. Spec. Head File (%s)",
                       "mfImportSpecHead",
                       "Cannot read line containing mxchd.",
                       "Failed reading mxchd.",
                       nullptr,
                       "Cannot read line containing layer, row, column, start head, end head.",
                       "Cannot read line containing layer, row, column, start head, end head.",
                       {"Failed reading start head.", "Failed reading end head.", nullptr},
                       0,
                       0,
                       Checks::perLine};

int unitOf(int option, int unit) { return option == 0 ? unit : option == 1 ? -unit : 0; }

void openError(const char* path) {
    gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
}

// ---- Writing --------------------------------------------------------------------------------

void putIndices(std::FILE* f, const GridCell* cell) {
    std::fprintf(f, "%10d%10d%10d", static_cast<int>(cell->k), static_cast<int>(cell->i), static_cast<int>(cell->j));
}

bool spreadWell(const WellCell* w, bool face) { return face && w->iface == 2; }

// The lines an entry takes: a well spread over faces in the particle
// tracker's form one per marked face (one when none is marked, so that its
// rate is not lost).
template <typename K>
std::size_t linesOf(typename K::Cell* c, bool face) {
    if constexpr (K::code == 3) {
        if (spreadWell(c, face)) {
            std::size_t n = 0;
            for (int f = 0; f < 6; ++f) n += c->faceUsed[f] ? 1 : 0;
            return n ? n : 1;
        }
    }
    (void)c;
    (void)face;
    return 1;
}

template <typename K>
void putEntry(std::FILE* f, typename K::Cell* c, bool face) {
    if constexpr (K::code == 3) {
        if (spreadWell(c, face)) {
            bool any = false;
            for (int g = 0; g < 6; ++g) {
                if (!c->faceUsed[g]) continue;
                any = true;
                putIndices(f, c->cell);
                mfiPutBlankReal(f, c->q * c->faceFraction[g]);
                std::fprintf(f, " %d\n", g + 1);
            }
            if (any) return;
            putIndices(f, c->cell);
            mfiPutBlankReal(f, c->q);
            std::fputs(" 0\n", f);
            return;
        }
    }
    putIndices(f, c->cell);
    for (int n = 0; n < K::valueCount; ++n) mfiPutBlankReal(f, K::value(c, n));
    if constexpr (K::hasIface) {
        if (face) std::fprintf(f, " %d", c->iface - 1);
    }
    std::fputc('\n', f);
}

template <typename K>
bool exportList(const char* path, bool face, bool exists, int unit) {
    std::vector<StressPeriod*> periods = mfiPeriodList();
    if (!exists || periods.empty()) {
        gnMessage(mkStop, (std::string("Error writing file: ") + path + ". The package or its stress periods do not exist.")
                              .c_str());
        return false;
    }
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(mfGetNumSP(), 0)), periods.size());
    // The line counts first: in the particle tracker's form a spread well
    // writes a line per face, and line 1 holds the largest count.
    std::vector<std::size_t> lineCounts(count, 0);
    std::size_t largest = 0;
    for (std::size_t p = 0; p < count; ++p) {
        for (typename K::Cell* c = K::list(periods[p]); c; c = c->next) lineCounts[p] += linesOf<K>(c, face);
        if (p == 0 || (face && K::code == 3)) largest = std::max(largest, lineCounts[p]);
    }
    std::FILE* f = file.file();
    if (K::code == 5)
        std::fprintf(f, "%10d\n", static_cast<int>(largest));
    else
        std::fprintf(f, "%10d%10d\n", static_cast<int>(largest), unit);
    for (std::size_t p = 0; p < count; ++p) {
        if (K::usePrevious(periods[p])) {
            std::fprintf(f, "%10d\n", -1);
            continue;
        }
        std::fprintf(f, "%10d\n", static_cast<int>(lineCounts[p]));
        for (typename K::Cell* c = K::list(periods[p]); c; c = c->next) putEntry<K>(f, c, face);
    }
    return mfiFinishPackageFile(file, path, true);
}

// ---- Reading --------------------------------------------------------------------------------

bool takeInt(std::string& line, int* value) {
    std::int32_t v = 0;
    if (!mfiTakeInt(line, 10, &v)) return false;
    *value = v;
    return true;
}

bool takeReal(std::string& line, double* value) { return mfiTakeReal(line, 10, value); }

// The records of every period in list order, which is the order they were
// made in (a read appends at the tails, so the lists keep the file's order),
// and per grid cell the chain of its records from the oldest: a line finds
// its entry with an array access and a step per earlier record of the
// cell, instead of a walk of the list.
template <typename K>
class ListIndex {
public:
    using Cell = typename K::Cell;

    bool build(const std::vector<StressPeriod*>& periods, std::size_t cells) {
        periods_ = periods;
        try {
            newest_.assign(cells, -1);
            oldest_.assign(cells, -1);
            records_.assign(periods.size(), {});
            tails_.assign(periods.size(), nullptr);
            for (std::size_t p = 0; p < periods.size(); ++p) {
                Cell** at = &K::list(periods[p]);
                for (; *at; at = &(*at)->next) records_[p].push_back(*at);
                tails_[p] = at;
            }
            for (std::size_t p = 1; p < records_.size(); ++p)
                if (records_[p].size() != records_[0].size()) return false;
            if (!records_.empty())
                for (std::size_t n = 0; n < records_[0].size(); ++n) link(records_[0][n]->cell);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory(K::addName);
            return false;
        }
        return true;
    }

    // The made-number of the cell's record at `n` (from 0) among its
    // records in list order; -1 when the cell has fewer.
    int find(const GridCell* cell, int n) const {
        int at = oldest_[index(cell)];
        if (K::appendsAtTail && n > 0) return -1;  // found by the cell alone
        while (at >= 0 && n-- > 0) at = newer_[static_cast<std::size_t>(at)];
        return at;
    }
    Cell* record(std::size_t period, int made) const { return records_[period][static_cast<std::size_t>(made)]; }
    // The made-number of the last record added.
    int last() const { return static_cast<int>(newer_.size()) - 1; }

    // A new record of the cell at the end of every period's list.
    bool add(GridCell* cell) {
        if (!addToEveryPeriod<K>(cell, &made_, &tails_, true)) return false;
        try {
            for (std::size_t p = 0; p < records_.size(); ++p) records_[p].push_back(made_[p]);
            link(cell);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory(K::addName);
            return false;
        }
        return true;
    }

    std::size_t periods() const { return periods_.size(); }
    StressPeriod* period(std::size_t p) const { return periods_[p]; }

private:
    static std::size_t index(const GridCell* cell) { return static_cast<std::size_t>(cell->id - 1); }
    void link(const GridCell* cell) {
        const int made = static_cast<int>(newer_.size());
        newer_.push_back(-1);
        const int before = newest_[index(cell)];
        if (before >= 0) newer_[static_cast<std::size_t>(before)] = made;
        newest_[index(cell)] = made;
        if (oldest_[index(cell)] < 0) oldest_[index(cell)] = made;
    }

    std::vector<StressPeriod*> periods_;
    std::vector<std::vector<Cell*>> records_;  // [period][made]
    std::vector<int> newest_, oldest_;          // per cell id - 1
    std::vector<int> newer_;                    // per made record: the cell's record made after it
    std::vector<Cell**> tails_;
    std::vector<Cell*> made_;
};

template <typename K>
void storeValues(typename K::Cell* c, const double* v, int ifaceCode) {
    for (int n = 0; n < K::valueCount; ++n) K::value(c, n) = v[n];
    if constexpr (K::hasIface) c->iface = ifaceCode;
}

// Copies the values of every entry from the previous period's, the lists
// walked in step; with `face` the face codes too.
template <typename K>
void copyFromPrevious(StressPeriod* to, StressPeriod* from, bool face) {
    typename K::Cell* t = K::list(to);
    for (typename K::Cell* f = K::list(from); f && t; f = f->next, t = t->next) {
        for (int n = 0; n < K::valueCount; ++n) K::value(t, n) = K::value(f, n);
        if constexpr (K::hasIface) {
            if (face) t->iface = f->iface;
        }
    }
}

// Wells read in the particle tracker's form: the face lines of one cell
// become one well spread over its faces. Each merge is decided once for
// every period, so the periods' lists stay parallel: an entry merges into
// the entry kept before it only when both are face lines of the same cell
// in every period.
void mergeWellFaces(const std::vector<StressPeriod*>& periods) {
    if (periods.empty()) return;
    std::vector<WellCell**> at(periods.size());
    std::vector<WellCell*> kept(periods.size(), nullptr);
    for (std::size_t p = 0; p < periods.size(); ++p) at[p] = &periods[p]->wells;
    auto isFaceLine = [](const WellCell* w) { return w->iface >= 2 && w->iface <= 7; };
    bool keptIsFace = false;
    while (*at[0]) {
        bool all = true, parallel = true;
        for (std::size_t p = 0; p < periods.size(); ++p) {
            parallel = parallel && *at[p];
            all = all && *at[p] && isFaceLine(*at[p]);
        }
        if (!parallel) break;  // lists of different lengths: nothing more is merged
        const bool merge = kept[0] && keptIsFace && all && (*at[0])->cell == kept[0]->cell;
        for (std::size_t p = 0; p < periods.size(); ++p) {
            WellCell* w = *at[p];
            if (merge) {
                const int f = w->iface - 2;
                kept[p]->faceUsed[f] = 1;
                kept[p]->faceFraction[f] += w->q;
                *at[p] = w->next;
                delete w;
                continue;
            }
            if (isFaceLine(w)) {
                const int f = w->iface - 2;
                for (int g = 0; g < 6; ++g) w->faceUsed[g] = 0, w->faceFraction[g] = 0.0;
                w->faceUsed[f] = 1;
                w->faceFraction[f] = w->q;
                w->iface = 2;
            }
            kept[p] = w;
            at[p] = &w->next;
        }
        if (!merge) keptIsFace = all;
    }
    // The shares become the rate and its fractions; shares that cancel
    // give no rate and equal fractions.
    for (StressPeriod* p : periods)
        for (WellCell* w = p->wells; w; w = w->next) {
            if (w->iface != 2) continue;
            double q = 0.0;
            int used = 0;
            for (int f = 0; f < 6; ++f)
                if (w->faceUsed[f]) q += w->faceFraction[f], ++used;
            w->q = q;
            for (int f = 0; f < 6; ++f)
                w->faceFraction[f] = !w->faceUsed[f] ? 0.0 : q != 0.0 ? w->faceFraction[f] / q : 1.0 / used;
        }
}

struct Header {
    std::int32_t* maximum;
    std::int32_t* cbcOption;  // null for the specified heads
    std::int32_t* cbcUnit;
    std::string* fileName;
};

template <typename K>
bool importList(const char* path, const Header& header, bool face, const Member& m) {
    if (K::code == 5) face = false;
    DaFile file(std::fopen(path, "rb"));
    if (!file) {
        openError(path);
        return false;
    }
    std::string shortName = path;
    daExtractFileName(shortName);
    std::vector<StressPeriod*> periods = mfiPeriodList();
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (periods.empty() || !gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) {
        gnMessage(mkStop,
                  ("Error reading " + shortName + ". The model needs a 3D grid and a stress period first.").c_str());
        return false;
    }
    char title[512];
    std::snprintf(title, sizeof title, m.progress, shortName.c_str());
    MfFileProgress progress(file.get(), title);
    *header.fileName = shortName;

    DaLine line(m.name);
    std::string text;
    int lineNo = 0;
    auto next = [&]() {
        if (!daReadLine(line, file.get())) return false;
        ++lineNo;
        text.assign(line.text());
        return true;
    };
    auto fail = [&](int at, const char* message) {
        if (!line.outOfMemory) mfReportReadError(path, at, message);
        return false;
    };

    if (!next()) return fail(-1, m.line1);
    std::int32_t value = 0;
    if (!takeInt(text, &value)) return fail(lineNo, m.maxField);
    *header.maximum = value;
    if (m.unitField) {
        if (!takeInt(text, &value)) return fail(lineNo, m.unitField);
        *header.cbcOption = value > 0 ? 0 : value < 0 ? 1 : 2;
        *header.cbcUnit = value > 0 ? value : value < 0 ? -value : m.defaultUnit;
    }

    const std::size_t cells = static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj) * static_cast<std::size_t>(nk);
    ListIndex<K> index;
    std::vector<int> counts;
    std::vector<std::size_t> named;  // cells whose counter this period raised
    try {
        counts.assign(cells, 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(m.name);
        return false;
    }
    if (!index.build(periods, cells)) {
        gnMessage(mkStop, ("Error reading " + shortName + ". The package's lists differ between stress periods.").c_str());
        return false;
    }

    const std::size_t blocks = std::min(periods.size(), static_cast<std::size_t>(std::max(mfGetNumSP(), 0)));
    const bool fanOut = mfGetNumSP() == 1 && periods.size() > 1 && K::code != 5;
    for (std::size_t p = 0; p < blocks; ++p) {
        StressPeriod* period = periods[p];
        for (std::size_t c : named) counts[c] = 0;
        named.clear();
        if (!next()) return fail(-1, "Cannot read line containing itmp.");
        std::int32_t itmp = 0;
        if (!takeInt(text, &itmp)) return fail(lineNo, "Failed reading itmp.");
        if (itmp < 0) {
            K::usePrevious(period) = 1;
            // The previous period is complete: wells take its rates now.
            if (K::code == 3 && p > 0) copyFromPrevious<K>(period, periods[p - 1], face);
        } else {
            K::usePrevious(period) = 0;
        }
        for (std::int32_t n = 0; n < itmp; ++n) {
            if (!next()) return fail(-1, face ? m.missingFace : m.missingFlow);
            std::int32_t ijk[3] = {};
            static const char* const kIndexFields[3] = {"Failed reading layer.", "Failed reading row.",
                                                        "Failed reading column."};
            for (int f = 0; f < 3; ++f)
                if (!takeInt(text, &ijk[f])) return fail(lineNo, kIndexFields[f]);
            double v[3] = {};
            for (int f = 0; f < K::valueCount; ++f)
                if (!takeReal(text, &v[f])) return fail(lineNo, m.values[f]);
            std::int32_t iface = m.flowIface;
            // The face is kept plus one: the largest integer has no successor.
            if (face && (!takeInt(text, &iface) || iface == INT32_MAX)) return fail(lineNo, "Failed reading iface.");
            GridCell* cell = gdGet3DGridCell(ijk[1], ijk[2], ijk[0]);
            if (!cell) return fail(lineNo, "Layer, row or column outside the grid.");
            const std::size_t id = static_cast<std::size_t>(cell->id - 1);
            const int occurrence = K::appendsAtTail ? 0 : counts[id];
            int made = index.find(cell, occurrence);
            if (made < 0) {
                // A cell with fewer records takes the one made for it.
                if (!index.add(cell)) return false;
                made = index.last();
            }
            typename K::Cell* entry = index.record(p, made);
            if (!K::appendsAtTail) {
                if (counts[id]++ == 0) named.push_back(id);
            }
            storeValues<K>(entry, v, iface + 1);
            if (fanOut) {
                for (std::size_t q = p + 1; q < index.periods(); ++q) {
                    storeValues<K>(index.record(q, made), v, iface + 1);
                    K::usePrevious(index.period(q)) = 0;
                }
            }
            if (m.checks != Checks::perPeriod && !progress.check()) return false;
        }
        if (itmp > 0) {
            // What comparing the lists after every line would leave: the
            // comparison after the period's last line.
            mfiUpdateUsePreviousFlags(p > 0 ? periods[p - 1] : nullptr, period, K::code);
            if constexpr (K::code == 5) {
                if (p > 0) {
                    typename K::Cell* before = K::list(periods[p - 1]);
                    for (typename K::Cell* c = K::list(period); c && before; c = c->next, before = before->next)
                        if (c->shead == kUnsetHead) c->shead = c->ehead = before->ehead;
                }
            }
        }
        if (m.checks != Checks::perLine && !progress.check()) return false;
        if (m.checks == Checks::both && !progress.update()) return false;
    }
    if (K::code != 3) {
        for (std::size_t p = 1; p < periods.size(); ++p)
            if (K::usePrevious(periods[p])) copyFromPrevious<K>(periods[p], periods[p - 1], false);
    }
    if constexpr (K::code == 3) {
        if (face) mergeWellFaces(periods);
    }
    return progress.finish();
}

}  // namespace

bool mfExportRiver(const char* path, bool face) {
    return exportList<RiverKind>(path, face, mfRiver, mfRiver ? unitOf(mfRiver->cbcOption, mfRiver->cbcUnit) : 0);
}
bool mfExportWell(const char* path, bool face) {
    return exportList<WellKind>(path, face, mfWell, mfWell ? unitOf(mfWell->cbcOption, mfWell->cbcUnit) : 0);
}
bool mfExportDrain(const char* path, bool face) {
    return exportList<DrainKind>(path, face, mfDrain, mfDrain ? unitOf(mfDrain->cbcOption, mfDrain->cbcUnit) : 0);
}
bool mfExportGeneralHead(const char* path, bool face) {
    return exportList<GeneralHeadKind>(path, face, mfGeneralHead,
                                       mfGeneralHead ? unitOf(mfGeneralHead->cbcOption, mfGeneralHead->cbcUnit) : 0);
}
bool mfExportSpecHead(const char* path, bool /*face*/) { return exportList<SpecHeadKind>(path, false, mfSpecHead, 0); }

bool mfImportRiver(const char* path, RiverPackage* package, bool face) {
    return package && importList<RiverKind>(path, {&package->mxrivr, &package->cbcOption, &package->cbcUnit,
                                                   &package->rivFile},
                                            face, kRiver);
}
bool mfImportWell(const char* path, WellPackage* package, bool face) {
    return package && importList<WellKind>(path, {&package->mxwell, &package->cbcOption, &package->cbcUnit,
                                                  &package->welFile},
                                           face, kWell);
}
bool mfImportDrain(const char* path, DrainPackage* package, bool face) {
    return package && importList<DrainKind>(path, {&package->mxdrn, &package->cbcOption, &package->cbcUnit,
                                                   &package->drnFile},
                                            face, kDrain);
}
bool mfImportGeneralHead(const char* path, GeneralHeadPackage* package, bool face) {
    return package && importList<GeneralHeadKind>(path, {&package->mxbnd, &package->cbcOption, &package->cbcUnit,
                                                         &package->ghbFile},
                                                  face, kGeneralHead);
}
bool mfImportSpecHead(const char* path, SpecHeadPackage* package, bool face) {
    return package && importList<SpecHeadKind>(path, {&package->mxchd, nullptr, nullptr, &package->chdFile}, face,
                                               kSpecHead);
}
