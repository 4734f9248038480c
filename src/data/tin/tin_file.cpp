#include "data/tin/tin_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/corner_tuples.h"
#include "data/files/object_card_read.h"
#include "data/tin/tinlocate.h"
#include "platform/system/atomic_file.h"
#include "foundation/chain_order.h"
#include "data/common/selection_hooks.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/util.h"

namespace {

constexpr const char* kReader = "daiReadTriangleData";

// A table of the vertices of one VERT block by their one-based position;
// it grows as lines come, so a count in the file costs nothing until the
// lines are there.
constexpr long kTableReserve = 1 << 20;

bool isCounterClockwise(const TinTriangle* t) {
    const TinVertex* a = t->corners[0];
    const TinVertex* b = t->corners[1];
    const TinVertex* c = t->corners[2];
    return (b->x - a->x) * (c->y - a->y) - (c->x - a->x) * (b->y - a->y) > 0.0;
}

// A replacement id for a TIN whose id the file claims: non-zero and held by
// no other TIN (nor the claimed one).
std::int32_t freshTinId(std::int32_t claimed) {
    for (;;) {
        const std::int32_t id = gnRandomNonZero();
        if (id == claimed) continue;
        bool used = false;
        for (const Tin* t = tnFirstTin; t && !used; t = t->next) used = t->id == id;
        if (!used) return id;
    }
}

class TinReader {
public:
    TinReader(std::FILE* file, const char* name)
        : file_(file), name_(name ? name : ""), line_(kReader),
          progress_(file, gnFormatText("Reading TIN Data File (%s)", name ? name : "")) {}

    int read();

private:
    bool nextLine() {
        if (!daReadLine(line_, file_)) return false;
        ++lineNumber_;
        return true;
    }
    // Drops the TIN being read after a warning naming the line; reading stops.
    int fail(const std::string& what) {
        progress_.close();
        if (!what.empty()) daiWarnAtLine(name_.c_str(), lineNumber_, what);
        dropOpenTin();
        return 1;
    }
    void dropOpenTin() {
        if (!open_) return;
        if (remembered_ == open_) remembered_ = nullptr;
        tnDeleteTin(&open_);
        open_ = nullptr;
        table_.clear();
        // With no TIN of the file kept, the TIN that was active stays so.
        if (completed_ == 0 && activeBefore_ != tnActiveTin) {
            bool listed = false;
            for (const Tin* t = tnFirstTin; t && !listed; t = t->next) listed = t == activeBefore_;
            if (listed) tnSetActiveTin(activeBefore_);
        }
    }
    int cancel() {
        progress_.close();
        dropOpenTin();
        return 1;
    }
    int readVertices();
    int readTriangles();
    int checkTopology(const std::vector<std::int32_t>& corners, int firstLine);

    std::FILE* file_;
    std::string name_;
    DaLine line_;
    DaCardProgress progress_;
    int lineNumber_ = 0;
    Tin* open_ = nullptr;
    Tin* remembered_ = nullptr;
    bool verticesRead_ = false;
    bool idClaimed_ = false;
    int claimedId_ = 0;
    int completed_ = 0;  // TINs read whole
    Tin* activeBefore_ = tnActiveTin;
    std::vector<TinVertex*> table_;  // entry 0 stays empty
};

int TinReader::readVertices() {
    long long n = 0;
    DaNumberFault fault;
    if (!daTakeWholeNumber(line_, 0, std::numeric_limits<std::int32_t>::max(), &n, &fault))
        return fail("VERT needs a vertex count of 0 or more; " + daNumberFaultText(fault, "the count"));
    table_.assign(1, nullptr);
    table_.reserve(static_cast<std::size_t>(std::min<long long>(n, kTableReserve)) + 1);
    verticesRead_ = true;
    for (long long i = 0; i < n; ++i) {
        if (!progress_.offer()) return cancel();
        TinVertex* vertex = nullptr;
        vrNewVertex(&open_->vertices, &vertex);
        if (!vertex) return fail("");
        table_.push_back(vertex);
        if (!nextLine()) {
            if (line_.outOfMemory) return fail("");
            return fail(gnFormatText("The file ends after %lld of the %lld vertices.", i, n));
        }
        // A coordinate left off the end of the line reads as 0, as it always
        // has; one that is there must be a whole, finite number.
        double xyz[3] = {0.0, 0.0, 0.0};
        for (int k = 0; k < 3; ++k)
            if (!daTakeCheckedDouble(line_, &xyz[k], &fault) && fault.status != daNumberMissing)
                return fail(daNumberFaultText(fault, gnFormatText("%c of vertex %lld", "xyz"[k], i + 1)));
        // The locked flag may be left out; one that is there must be a flag.
        int locked = 0;
        if (!daTakeCheckedInt(line_, &locked, &fault) && fault.status != daNumberMissing)
            return fail(daNumberFaultText(fault, gnFormatText("the locked flag of vertex %lld", i + 1)));
        vertex->x = xyz[0];
        vertex->y = xyz[1];
        vertex->z = xyz[2];
        vertex->locked = static_cast<std::uint8_t>(locked & 0xff);
    }
    return 0;
}

int TinReader::readTriangles() {
    long long m = 0;
    DaNumberFault fault;
    if (!daTakeWholeNumber(line_, 0, std::numeric_limits<std::int32_t>::max(), &m, &fault))
        return fail("TRI needs a triangle count of 0 or more; " + daNumberFaultText(fault, "the count"));
    if (!verticesRead_ && m > 0) return fail("TRI comes before the VERT card of its TIN.");
    // A second TRI card replaces the triangles of the first.
    vrClearTriangleLinks(&open_->vertices);
    trFreeTriangleList(&open_->triangles);
    trInitTriangleList(&open_->triangles);
    const long long n = static_cast<long long>(table_.size()) - 1;
    std::vector<std::int32_t> corners;  // three a triangle, by vertex number
    const int firstLine = lineNumber_ + 1;
    for (long long i = 0; i < m; ++i) {
        if (!progress_.offer()) return cancel();
        TinTriangle* triangle = nullptr;
        trNewTriangle(&open_->triangles, &triangle);
        if (!triangle) return fail("");
        if (!nextLine()) {
            if (line_.outOfMemory) return fail("");
            return fail(gnFormatText("The file ends after %lld of the %lld triangles.", i, m));
        }
        for (int k = 0; k < 3; ++k) {
            long long c = 0;
            if (!daTakeWholeNumber(line_, 1, n, &c, &fault)) {
                if (fault.status == daNumberOutOfRange)
                    return fail(gnFormatText("Vertex number %s of a triangle is outside 1 to %lld.", fault.word.c_str(), n));
                return fail(daNumberFaultText(fault, gnFormatText("corner %d of triangle %lld", k + 1, i + 1)));
            }
            triangle->corners[k] = table_[static_cast<std::size_t>(c)];
            try {
                corners.push_back(static_cast<std::int32_t>(c));
            } catch (const std::bad_alloc&) {
                gnOutOfMemory(kReader);
                return fail("");
            }
        }
    }
    if (checkTopology(corners, firstLine)) return 1;
    // Each triangle is turned clockwise by its own corners, so a file that
    // mixes both orientations is read right.
    for (TinTriangle* t = open_->triangles.first; t; t = t->next)
        if (isCounterClockwise(t)) std::swap(t->corners[1], t->corners[2]);
    for (TinTriangle* t = open_->triangles.first; t; t = t->next)
        for (int k = 0; k < 3; ++k) vrAddTriangleToVertex(t->corners[k], t, k);
    return 0;
}

// The editing code walks a vertex's triangles and an edge's two sides: a
// triangle with a corner twice, a triangle given twice or an edge of three
// triangles sends it round in circles, so the file is refused at the line
// of the triangle that breaks the rule. The triangles are on consecutive
// lines from firstLine.
int TinReader::checkTopology(const std::vector<std::int32_t>& corners, int firstLine) {
    const std::size_t m = corners.size() / 3;
    try {
        // A sound TIN has about one and a half edges a triangle.
        DaCornerTuples<2> edges(m + m / 2);
        for (std::size_t i = 0; i < m; ++i) {
            const std::int32_t* c = &corners[i * 3];
            const auto here = static_cast<std::int32_t>(i + 1);
            lineNumber_ = firstLine + static_cast<int>(i);
            for (int k = 0; k < 3; ++k)
                if (c[k] == c[(k + 1) % 3])
                    return fail(gnFormatText("Triangle %zu uses vertex %d twice.", i + 1, static_cast<int>(c[k])));
            // A triangle whose three edges all came first with one earlier
            // triangle has that triangle's corners: it is given twice.
            std::int32_t firsts[3] = {0, 0, 0};
            int shared = 0;
            for (int k = 0; k < 3; ++k) {
                const std::int32_t ends[2] = {c[k], c[(k + 1) % 3]};
                const auto& edge = edges.add(ends, 2, here);
                if (edge.seen > 2)
                    return fail(gnFormatText("Triangle %zu is the third triangle on the edge from vertex %d to vertex "
                                             "%d; an edge borders at most two.",
                                             i + 1, static_cast<int>(ends[0]), static_cast<int>(ends[1])));
                firsts[k] = edge.first;
                shared += edge.seen == 2 ? 1 : 0;
            }
            if (shared == 3 && firsts[0] == firsts[1] && firsts[1] == firsts[2])
                return fail(gnFormatText("Triangle %zu repeats triangle %d (vertices %d, %d and %d).", i + 1,
                                         static_cast<int>(firsts[0]), static_cast<int>(c[0]), static_cast<int>(c[1]),
                                         static_cast<int>(c[2])));
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(kReader);
        return fail("");
    }
    lineNumber_ = firstLine + static_cast<int>(m) - 1;
    return 0;
}

int TinReader::read() {
    gmLastTriangle = nullptr;
    std::string word;
    while (nextLine()) {
        if (!daiTakeCardWord(line_, word)) continue;
        if (word == "tin") {
        } else if (word == "begt") {
            if (open_) return fail("BEGT comes before the ENDT of the TIN before it.");
            open_ = tnNewTin();
            if (!open_) {
                progress_.close();
                return 1;
            }
            tnSetActiveTin(open_);
            verticesRead_ = false;
            idClaimed_ = false;
            table_.assign(1, nullptr);
        } else if (word == "hidden") {
            if (open_) open_->visible = 0;
        } else if (word == "activetin") {
            if (open_) remembered_ = open_;
        } else if (word == "tnam") {
            std::string name;
            daGetToken(line_, name);
            if (open_)
                std::snprintf(open_->name, sizeof open_->name, "%.29s", name.c_str());
            else
                gnMessage(mkWarning, "TNAM cards must be inside a BEGT/ENDT TIN definition.");
        } else if (word == "mat") {
            int id = 0;
            DaNumberFault fault;
            if (!daTakeCheckedInt(line_, &id, &fault) && fault.status != daNumberMissing)
                return fail(daNumberFaultText(fault, "the material id"));
            if (open_) {
                std::uint8_t created = 0;
                open_->material = mlGetMaterialById(id, &created);
            } else {
                gnMessage(mkWarning, "MAT cards must be inside a BEGT/ENDT TIN definition.");
            }
        } else if (word == "id") {
            int value = 0;
            DaNumberFault fault;
            if (!daTakeCheckedInt(line_, &value, &fault)) {
                if (fault.status == daNumberMissing) {
                    gnMessage(mkWarning, "ID card requires a value for the id.");
                    return fail("");
                }
                return fail(daNumberFaultText(fault, "the TIN id"));
            }
            if (!open_) {
                gnMessage(mkWarning, "ID cards must be inside a BEGT/ENDT TIN definition.");
                continue;
            }
            // Taken at ENDT: a TIN that is dropped renumbers nothing.
            claimedId_ = value;
            idClaimed_ = true;
        } else if (word == "vert") {
            if (!open_) return fail("VERT is outside a BEGT/ENDT TIN definition.");
            if (readVertices()) return 1;
        } else if (word == "tri") {
            if (!open_) return fail("TRI is outside a BEGT/ENDT TIN definition.");
            if (readTriangles()) return 1;
        } else if (word == "endt") {
            if (!open_) return fail("ENDT is outside a BEGT/ENDT TIN definition.");
            table_.clear();
            if (idClaimed_) {
                // The TIN from the file keeps its id; an older TIN holding
                // it is renumbered.
                const auto id = static_cast<std::int32_t>(claimedId_);
                open_->id = 0;
                for (Tin* t = tnFirstTin; t; t = t->next)
                    if (t != open_ && t->id == id) t->id = freshTinId(id);
                open_->id = id;
            }
            vrReverseVertexList(&open_->vertices);
            // A TIN without vertices keeps the empty elevation data set it
            // was made with.
            if (open_->vertices.count > 0) vrBuildVertexElevationFunction(&open_->vertices);
            open_ = nullptr;
            ++completed_;
        }
    }
    if (line_.outOfMemory) return fail("");
    if (open_) return fail("The file ends inside a BEGT/ENDT TIN definition.");
    if (remembered_) {
        tnActiveTin = remembered_;
        gmLastTriangle = nullptr;
    }
    if (!progress_.finish()) return cancel();
    daComputeTinIconPoints();
    return 0;
}

}  // namespace

int daiReadTriangleData(std::FILE* file, const char* name) {
    if (!file) return 1;
    TinReader reader(file, name);
    return reader.read();
}

void daiWriteTriangleData(int* errorFlag, const char* path) {
    PlatformAtomicFile out(path ? path : "");
    if (!out.isOpen()) {
        if (errorFlag) *errorFlag = 1;
        gnMessage(mkStop, out.failureText().c_str());
        return;
    }
    std::FILE* f = out.file();
    std::fputs("TIN\n", f);
    try {
        for (Tin* tin : gnChainInMadeOrder(tnFirstTin)) {
            std::fputs("BEGT\n", f);
            if (tin == tnActiveTin) std::fputs("ACTIVETIN\n", f);
            if (!tin->visible) std::fputs("HIDDEN\n", f);
            std::fprintf(f, "ID  %d\n", static_cast<int>(tin->id));
            // The name keeps its underscores in memory too, so the TIN shows
            // what the file holds.
            daBlanksToUnderscores(tin->name);
            std::fprintf(f, "TNAM \"%s\"\n", tin->name);
            std::fprintf(f, "MAT %d\n", tin->material ? static_cast<int>(tin->material->id) : 0);
            std::fprintf(f, "VERT %d\n", static_cast<int>(tin->vertices.count));
            vrRenumberVertices(&tin->vertices);
            for (const TinVertex* v = tin->vertices.first; v; v = v->next)
                std::fprintf(f, "%1.16e\t%1.16e\t%1.16e\t%16d\n", v->x, v->y, v->z, static_cast<int>(v->locked));
            std::int32_t id = 0;
            for (TinTriangle* t = tin->triangles.first; t; t = t->next) t->id = ++id;
            std::fprintf(f, "TRI %d\n", static_cast<int>(tin->triangles.count));
            for (const TinTriangle* t : gnChainInMadeOrder(tin->triangles.first))
                std::fprintf(f, "%8d\t%8d\t%8d\n", static_cast<int>(t->corners[0]->id),
                             static_cast<int>(t->corners[2]->id), static_cast<int>(t->corners[1]->id));
            std::fputs("ENDT\n", f);
        }
    } catch (const std::bad_alloc&) {
        out.discard();
        if (errorFlag) *errorFlag = 1;
        gnOutOfMemory("daiWriteTriangleData");
        return;
    }
    if (!gnCommitSave(out) && errorFlag) *errorFlag = 1;
}
