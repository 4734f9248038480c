/*
 * Writes the stream package from each period's linked list of segments and reads it back into
 * them. The writer first sizes the whole file for its header, then prints each period's reach
 * lines, followed by geometry, tributary and diversion lines where the header calls for them.
 * StreamReader goes the same way. It holds a period's reach lines in memory until they are known
 * to be complete, and keeps them to tell which reach each geometry line belongs to. Periods that
 * reuse their predecessor are filled last, once the blocks have been read.
 */
#include "work/models/modflow/files/stream_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "work/models/modflow/files/file_progress.h"
#include "work/models/modflow/files/package_lines.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Returns null when the period has no segment of that number. The search compares numbers, so it
// does not rely on the list being sorted; with duplicates the first one wins.
StreamSegment* findSegment(StressPeriod* period, int seg) {
    for (StreamSegment* s = period->streamSegments; s; s = s->next)
        if (s->seg == seg) return s;
    return nullptr;
}

int reachTotal(const StressPeriod* period) {
    int total = 0;
    for (const StreamSegment* s = period->streamSegments; s; s = s->next) total += static_cast<int>(s->reaches.size());
    return total;
}

// ---- Writing --------------------------------------------------------------------------------

// A real in width + 1 columns: a blank and the number in the rest.
void putReal(std::FILE* f, double value, int width) {
    char field[64];
    mfFormatFortranField(value, field, width + 1, -1);
    std::fputs(field, f);
}

// Prints a segment's reaches, numbered from 1 by their place in the vector. Five integers fill
// columns 1 to 25, the flow 26 to 40 and the four values 41 to 80; with a face, its number follows
// the blank in column 81. A reach without a cell gets zeros for layer, row and column.
void putReaches(std::FILE* f, const StreamSegment* s, bool face) {
    for (std::size_t r = 0; r < s->reaches.size(); ++r) {
        const StreamReach& reach = s->reaches[r];
        const GridCell* c = reach.cell;
        std::fprintf(f, "%5d%5d%5d%5d%5d", c ? static_cast<int>(c->k) : 0, c ? static_cast<int>(c->i) : 0,
                     c ? static_cast<int>(c->j) : 0, static_cast<int>(s->seg), static_cast<int>(r + 1));
        // The segment's inflow stands on its first reach only.
        if (r == 0)
            putReal(f, s->flow, 14);
        else
            std::fputs("               ", f);
        for (double v : {reach.stage, reach.cond, reach.sbot, reach.stop}) putReal(f, v, 9);
        if (face) std::fprintf(f, " %d", static_cast<int>(reach.iface - 1));
        std::fputc('\n', f);
    }
}

// The blocks must come in the order StreamReader::period takes them. icalc, ntrib and ndiv are the
// values in the file's header, not this period's own, as the reader decides from the header
// whether a block is there.
void putPeriod(std::FILE* f, const StressPeriod* period, bool face, int icalc, int ntrib, int ndiv) {
    std::fprintf(f, "%10d%10d%10d\n", reachTotal(period), static_cast<int>(period->irdflg),
                 static_cast<int>(period->iptflg));
    for (const StreamSegment* s = period->streamSegments; s; s = s->next) putReaches(f, s, face);
    if (icalc > 0)
        for (const StreamSegment* s = period->streamSegments; s; s = s->next)
            for (const StreamReach& r : s->reaches) {
                for (double v : {r.width, r.slope, r.rough}) putReal(f, v, 9);
                std::fputc('\n', f);
            }
    if (ntrib > 0)
        for (const StreamSegment* s = period->streamSegments; s; s = s->next) {
            // Short lists are padded with 0 up to the file's ntrib: with ntrib 3, a segment whose
            // list is 4 and 7 writes 4, 7, 0.
            for (int n = 0; n < ntrib; ++n)
                std::fprintf(f, "%5d", n < static_cast<int>(s->itrib.size()) ? static_cast<int>(s->itrib[n]) : 0);
            std::fputc('\n', f);
        }
    if (ndiv > 0)
        for (const StreamSegment* s = period->streamSegments; s; s = s->next)
            std::fprintf(f, "%10d\n", static_cast<int>(s->iupseg));
}

// ---- Reading --------------------------------------------------------------------------------

// One reach line of a period, kept until the period's lines are checked.
struct ReachLine {
    int line;
    GridCell* cell;
    std::int32_t seg, reach;
    std::optional<double> flow;  // reach-1 lines only
    double values[4];            // stage, cond, sbot, stop
    std::int32_t iface;
};

constexpr const char* kReachFields[] = {"Failed reading layer.", "Failed reading row.", "Failed reading column.",
                                        "Failed reading seg.", "Failed reading reach."};
constexpr const char* kValueFields[] = {"Failed reading stage.", "Failed reading cond.", "Failed reading sbot.",
                                        "Failed reading stop."};

// Holds the state of one read, with run() as its entry. run() fills periods_ and progress_ before
// the other steps use them, and header() must come before period(), which relies on nss_, ntrib_,
// ndiv_ and the package's icalc. A false from any step ends the whole read.
class StreamReader {
public:
    StreamReader(const char* path, StreamPackage* package, bool face)
        : in_(path, "mfImportStream"), package_(package), face_(face) {}

    bool run();

private:
    bool header();
    bool period(std::size_t p);
    bool reachLines(std::int32_t itmp, std::vector<ReachLine>* lines);
    bool checkReaches(std::size_t p, const std::vector<ReachLine>& lines);
    bool storeReaches(std::size_t p, const std::vector<ReachLine>& lines);
    bool geometry(std::size_t p, const std::vector<ReachLine>& lines);
    bool tributaries(std::size_t p);
    bool diversions(std::size_t p);
    // The periods a line of period p is stored in: a steady model still
    // holding several periods gives every one the first period's lines.
    std::size_t lastTarget(std::size_t p) const { return fanOut_ ? periods_.size() - 1 : p; }
    // Needs progress_ to have been set by run(). False means the user ended the read, so callers
    // return without reporting anything.
    bool check() { return progress_->check(); }

    MfPackageLines in_;
    StreamPackage* package_;
    bool face_;
    std::vector<StressPeriod*> periods_;
    std::optional<MfFileProgress> progress_;
    std::string text_;
    std::int32_t nss_ = 0, ntrib_ = 0, ndiv_ = 0;
    bool fanOut_ = false;
    std::optional<double> lastFlow_;  // the flow of the file's latest reach-1 line
};

bool StreamReader::run() {
    std::string shortName;
    if (!mfiStartPeriodRead(in_, &shortName, &periods_)) return false;
    char title[512];
    std::snprintf(title, sizeof title, "Reading MODFLOW Stream File (%s)", shortName.c_str());
    progress_.emplace(in_.file(), title, 0.05, true);
    package_->strFile = shortName;
    if (!header()) return false;
    const std::size_t blocks = mfiPeriodsRun(periods_);
    // With one stress period in the model but four in the list, lastTarget(0) is 3 and the lines
    // are stored in periods 0 to 3. Otherwise lastTarget(p) is p and a line goes to its own period
    // alone.
    fanOut_ = mfGetNumSP() == 1 && periods_.size() > 1;
    for (std::size_t p = 0; p < blocks; ++p) {
        if (!period(p)) return false;
        if (!progress_->update()) return false;
    }
    // Reused periods take the whole of the previous period's segments.
    for (std::size_t p = 1; p < periods_.size(); ++p) {
        // Ascending order passes values down a chain of reused periods. Segments are paired by
        // their place in the two lists, not by number, and the pairing stops at the end of the
        // shorter list, so no segment is added or removed.
        if (!periods_[p]->streamUsePrevious) continue;
        StreamSegment* to = periods_[p]->streamSegments;
        for (const StreamSegment* from = periods_[p - 1]->streamSegments; from && to; from = from->next, to = to->next) {
            try {
                to->itrib = from->itrib;
                to->reaches = from->reaches;
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("mfImportStream");
                return false;
            }
            to->flow = from->flow;
            to->iupseg = from->iupseg;
        }
    }
    return progress_->finish();
}

// Takes the fields from left to right, ten columns each. mxstrm, icalc and the constant go into
// the package; nss, ntrib and ndiv stay in the reader, which uses them to tell which lines follow
// a period's reaches.
bool StreamReader::header() {
    if (!in_.next(&text_))
        return in_.failEnd("Cannot read line containing mxstrm, nss, ntrib, ndiv, icalc, const, istcb1, istcb2.");
    std::int32_t mxstrm = 0, icalc = 0, istcb1 = 0, istcb2 = 0;
    double constant = 0.0;
    if (!mfiTakeInt(text_, 10, &mxstrm)) return in_.failLine("Failed reading mxstrm.");
    package_->mxstrm = mxstrm;
    if (!mfiTakeInt(text_, 10, &nss_)) return in_.failLine("Failed reading nss.");
    if (!mfiTakeInt(text_, 10, &ntrib_)) return in_.failLine("Failed reading ntrib.");
    if (!mfiTakeInt(text_, 10, &ndiv_)) return in_.failLine("Failed reading ndiv.");
    if (!mfiTakeInt(text_, 10, &icalc)) return in_.failLine("Failed reading icalc.");
    package_->icalc = icalc;
    if (!mfiTakeReal(text_, 10, &constant)) return in_.failLine("Failed reading CONST.");
    package_->constant = constant;
    if (!mfiTakeInt(text_, 10, &istcb1)) return in_.failLine("Failed reading istcb1.");
    // The sign becomes an option and the unit is kept positive: 50 gives option 0 and unit 50, -50
    // gives 1 and 50, and 0 gives 2 with the default unit. mfExportStream reverses this and writes
    // 0 for option 2, whatever the unit.
    package_->cbcOption = istcb1 > 0 ? 0 : istcb1 < 0 ? 1 : 2;
    package_->cbcUnit = istcb1 > 0 ? istcb1 : istcb1 < 0 ? -istcb1 : mfDefaults.stream.fileUnit;
    if (!mfiTakeInt(text_, 10, &istcb2)) return in_.failLine("Failed reading istcb2.");
    package_->outOfReachOption = istcb2 > 0 ? 0 : 1;
    package_->outOfReachUnit = istcb2 > 0 ? istcb2 : mfDefaults.streamOutOfReachUnit;
    return true;
}

bool StreamReader::period(std::size_t p) {
    StressPeriod* period = periods_[p];
    if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing itmp.");
    std::int32_t itmp = 0;
    if (!mfiTakeInt(text_, 10, &itmp)) return in_.failLine("Failed reading itmp.");
    // Print flags left out or unreadable are 0.
    std::int32_t irdflg = 0, iptflg = 0;
    if (!mfGetFixedFieldInt(text_, 10, &irdflg))
        irdflg = iptflg = 0;
    else if (!mfGetFixedFieldInt(text_, 10, &iptflg))
        iptflg = 0;
    period->irdflg = irdflg;
    period->iptflg = iptflg;
    period->streamUsePrevious = itmp < 0 ? 1 : 0;
    // The later periods receive the first one's lines directly, so their old flags are cleared;
    // otherwise run() would copy over them afterwards.
    if (fanOut_)
        for (std::size_t q = p + 1; q < periods_.size(); ++q) periods_[q]->streamUsePrevious = 0;
    // A negative count marks reuse and 0 means no reach lines; in both cases no geometry,
    // tributary or diversion lines are looked for either.
    if (itmp <= 0) return true;
    std::vector<ReachLine> lines;
    // The order matters: nothing is stored until the period's reach lines have all been taken and
    // checked, and the blocks after them address reaches and segments that have to be stored
    // first.
    if (!reachLines(itmp, &lines) || !checkReaches(p, lines) || !storeReaches(p, lines) || !check()) return false;
    if (package_->icalc > 0 && (!geometry(p, lines) || !check())) return false;
    if (ntrib_ > 0 && (!tributaries(p) || !check())) return false;
    if (ndiv_ > 0 && (!diversions(p) || !check())) return false;
    return true;
}

bool StreamReader::reachLines(std::int32_t itmp, std::vector<ReachLine>* lines) {
    for (std::int32_t n = 0; n < itmp; ++n) {
        if (!in_.next(&text_))
            return in_.failEnd(face_ ? "Cannot read line containing layer, row, column, seg, reach, flow, stage, "
                                       "cond, sbot, stop, iface."
                                     : "Cannot read line containing layer, row, column, seg, reach, flow, stage, "
                                       "cond, sbot, stop.");
        ReachLine l{};
        l.line = in_.count();
        std::int32_t fields[5] = {};
        for (int f = 0; f < 5; ++f)
            if (!mfiTakeInt(text_, 5, &fields[f])) return in_.failLine(kReachFields[f]);
        l.seg = fields[3];
        l.reach = fields[4];
        if (l.reach == 1) {
            double flow = 0.0;
            if (!mfiTakeReal(text_, 15, &flow)) return in_.failLine("Failed reading flow.");
            l.flow = flow;
        } else {
            // The flow's columns are removed on these lines too, or the stage would be read from
            // columns 26 to 35 instead of 41 to 50.
            mfiSkipColumns(text_, 15);
        }
        for (int f = 0; f < 4; ++f)
            if (!mfiTakeReal(text_, 10, &l.values[f])) return in_.failLine(kValueFields[f]);
        l.iface = 6;
        // The face is kept plus one: the largest integer has no successor.
        if (face_ && (!mfiTakeInt(text_, 10, &l.iface) || l.iface == INT32_MAX))
            return in_.failLine("Failed reading iface.");
        // The file gives layer, row, column, but the lookup takes row, column, layer.
        l.cell = gdGet3DGridCell(fields[1], fields[2], fields[0]);
        if (!l.cell) return in_.failLine("The reach's layer, row or column lies outside the grid.");
        if (l.reach < 1) return in_.failLine("Failed reading reach.");
        try {
            lines->push_back(l);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("mfImportStream");
            return false;
        }
        if (!check()) return false;
    }
    return true;
}

// Every reach of a segment the period names must have its own line: a
// reach left without one would have no cell or values.
bool StreamReader::checkReaches(std::size_t p, const std::vector<ReachLine>& lines) {
    // Lines for reaches 1 and 3 of segment 2 are refused for want of reach 2. If the period
    // already holds segment 2 with four reaches, lines for 1 to 3 are refused for want of reach 4.
    // Segments the block does not name are not checked.
    std::map<std::int32_t, std::set<std::int32_t>> named;
    for (const ReachLine& l : lines) named[l.seg].insert(l.reach);
    for (const auto& [seg, reaches] : named) {
        const StreamSegment* s = findSegment(periods_[p], seg);
        std::int32_t last = *reaches.rbegin();
        if (s) last = std::max(last, static_cast<std::int32_t>(s->reaches.size()));
        for (std::int32_t r = 1; r <= last; ++r) {
            if (reaches.count(r)) continue;
            char message[160];
            std::snprintf(message, sizeof message, "Segment %d has no line for reach %d.", static_cast<int>(seg),
                          static_cast<int>(r));
            // `lines` is not empty here, because period() returns before this step when itmp is 0
            // or less.
            mfReportReadError(in_.path(), lines.back().line, message);
            return false;
        }
    }
    return true;
}

bool StreamReader::storeReaches(std::size_t p, const std::vector<ReachLine>& lines) {
    for (const ReachLine& l : lines) {
        // Lines after a segment's first reach carry no flow, so the latest one is passed with
        // them: 120 on reach 1 is passed again for reaches 2 and 3. With no flow read yet and no
        // stored segment, -1.0 is passed.
        if (l.flow) lastFlow_ = l.flow;
        for (std::size_t q = p; q <= lastTarget(p); ++q) {
            // Before the file's first reach-1 line a segment keeps its flow.
            const StreamSegment* s = findSegment(periods_[q], l.seg);
            const double flow = lastFlow_ ? *lastFlow_ : s ? s->flow : -1.0;
            if (!mfSetStreamReach(periods_[q], l.cell->i, l.cell->j, l.cell->k, flow, l.values[0], l.values[1],
                                  l.values[2], l.values[3], l.seg, l.reach, l.iface + 1)) {
                gnOutOfMemory("mfImportStream");
                return false;
            }
        }
    }
    return true;
}

// Geometry line n belongs to reach line n, whatever order the file lists the reaches in, so
// `lines` must stay in file order.
bool StreamReader::geometry(std::size_t p, const std::vector<ReachLine>& lines) {
    for (const ReachLine& l : lines) {
        if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing width, slope, rough.");
        double v[3] = {};
        static const char* const kFields[3] = {"Failed reading width.", "Failed reading slope.",
                                               "Failed reading rough."};
        for (int f = 0; f < 3; ++f)
            if (!mfiTakeReal(text_, 10, &v[f])) return in_.failLine(kFields[f]);
        for (std::size_t q = p; q <= lastTarget(p); ++q)
            mfSetStreamReachGeometry(periods_[q], v[0], v[1], v[2], l.seg, l.reach);
        if (!check()) return false;
    }
    return true;
}

// A segment has no more tributaries than the period has segments, nor
// than its line holds numbers, so a large ntrib sizes nothing past the
// lines present; blank places up to that read as 0.
bool StreamReader::tributaries(std::size_t p) {
    std::vector<std::int32_t> itrib;
    std::size_t segments = 0;
    for (const StreamSegment* s = periods_[p]->streamSegments; s; s = s->next) ++segments;
    for (std::int32_t s = 0; s < nss_; ++s) {
        if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing itrib.");
        // Rounds up to whole five-column places, so a line of 18 characters has 4. With ntrib 10
        // and 3 segments, count is then min(10, max(4, 3)) = 4. period() comes here only when
        // ntrib is above 0, so the cast cannot wrap.
        const std::size_t present = (text_.size() + 4) / 5;
        const std::size_t count = std::min(static_cast<std::size_t>(ntrib_), std::max(present, segments));
        itrib.assign(count, 0);
        for (std::size_t n = 0; n < count; ++n)
            if (!mfGetFixedFieldInt(text_, 5, &itrib[n])) return in_.failLine("Failed reading itrib.");
        for (std::size_t q = p; q <= lastTarget(p); ++q)
            mfSetStreamTributaries(periods_[q], itrib.data(), static_cast<int>(itrib.size()), s);
        if (!check()) return false;
    }
    return true;
}

// As with the tributaries, a line carries no segment number; its position in the block, counted
// from 0, is what is passed on to name the segment.
bool StreamReader::diversions(std::size_t p) {
    for (std::int32_t s = 0; s < nss_; ++s) {
        if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing iupseg.");
        std::int32_t iupseg = 0;
        if (!mfiTakeInt(text_, 10, &iupseg)) return in_.failLine("Failed reading iupseg.");
        for (std::size_t q = p; q <= lastTarget(p); ++q) mfSetStreamDiversion(periods_[q], iupseg, s);
        if (!check()) return false;
    }
    return true;
}

}  // namespace

// Makes two passes over the periods: the first finds the sizes the header must give before any
// period is printed, the second writes the blocks.
bool mfExportStream(const char* path, bool face) {
    if (!path) return false;
    const std::vector<StressPeriod*> periods = mfiPeriodList();
    if (!mfStream || periods.empty()) {
        gnMessage(mkStop, (std::string("Error writing file: ") + path + ". The package or its stress periods do not exist.")
                              .c_str());
        return false;
    }
    const std::size_t count = mfiPeriodsRun(periods);
    // Counts over every period written, so a tributary or diversion that
    // only a later period has is not lost.
    int mxstrm = 0, nss = 0, ntrib = 0, ndiv = 0;
    for (std::size_t p = 0; p < count; ++p) {
        // The header takes the largest value of any period written: reach totals of 12 and 15 give
        // 15. ndiv does the same with each period's count of segments whose iupseg is not 0.
        mxstrm = std::max(mxstrm, reachTotal(periods[p]));
        int segments = 0, diverted = 0;
        for (const StreamSegment* s = periods[p]->streamSegments; s; s = s->next) {
            ++segments;
            ntrib = std::max(ntrib, static_cast<int>(s->itrib.size()));
            diverted += s->iupseg != 0 ? 1 : 0;
        }
        nss = std::max(nss, segments);
        ndiv = std::max(ndiv, diverted);
    }
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    std::FILE* f = file.file();
    const StreamPackage& s = *mfStream;
    const int istcb1 = s.cbcOption == 0 ? s.cbcUnit : s.cbcOption == 1 ? -s.cbcUnit : 0;
    const int istcb2 = s.outOfReachOption == 0 ? s.outOfReachUnit : 0;
    std::fprintf(f, "%10d%10d%10d%10d%10d", mxstrm, nss, ntrib, ndiv, static_cast<int>(s.icalc));
    putReal(f, s.constant, 9);
    std::fprintf(f, "%10d%10d\n", istcb1, istcb2);
    for (std::size_t p = 0; p < count; ++p) {
        const StressPeriod* period = periods[p];
        // A reused period is a single line with -1 and its print flags. Its own segments are not
        // written, which is why the reader copies them from the period before.
        if (period->streamUsePrevious)
            std::fprintf(f, "%10d%10d%10d\n", -1, static_cast<int>(period->irdflg), static_cast<int>(period->iptflg));
        else
            putPeriod(f, period, face, s.icalc, ntrib, ndiv);
    }
    return mfiFinishPackageFile(file, path, true);
}

bool mfImportStream(const char* path, StreamPackage* package, bool face) {
    if (!path || !package) return false;
    StreamReader reader(path, package, face);
    return reader.run();
}
