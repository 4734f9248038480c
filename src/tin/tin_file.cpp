/*
 * Reads TINs from a card file into the TIN list and writes the list back as cards. The reader
 * makes one pass: read() picks a branch by card word, and readVertices and readTriangles consume
 * the data lines after their card. BEGT opens a TIN and ENDT completes it; open_ names the TIN in
 * between, and an error or cancel deletes only that one, so completed TINs stay. table_ turns the
 * file's vertex numbers into records, so VERT must precede a TRI card that has triangles.
 */
#include "tin/tin_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "datasets/material.h"
#include "files/card_file.h"
#include "files/object_card_read.h"
#include "foundation/tinlocate.h"
#include "select/marks/icons.h"
#include "tin/tin.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"

namespace {

constexpr const char* kReader = "daiReadTriangleData";

// A table of the vertices of one VERT block by their one-based position;
// it grows as lines come, so a count in the file costs nothing until the
// lines are there.
constexpr long kTableReserve = 1 << 20;

// Twice the signed area in plan: (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1, counter-clockwise. A
// flat triangle gives 0 and keeps its corner order.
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
    // False means end of file or lack of memory; callers tell them apart by line_.outOfMemory. The
    // number counts only lines actually read, so a warning at the end of the file names the last
    // one.
    bool nextLine() {
        if (!daReadLine(line_, file_)) return false;
        ++lineNumber_;
        return true;
    }
    // Drops the TIN being read after a warning naming the line; reading stops.
    int fail(const std::string& what) {
        // Empty text drops the TIN without a warning here, as after a memory failure or a message
        // already shown. The result is 1 so that callers can return it directly.
        progress_.close();
        if (!what.empty()) daiWarnAtLine(name_.c_str(), lineNumber_, what);
        dropOpenTin();
        return 1;
    }
    void dropOpenTin() {
        if (!open_) return;
        // The remembered TIN may be the one being deleted, so the pointer is cleared first. The
        // table goes too, as its entries point to that TIN's vertices.
        if (remembered_ == open_) remembered_ = nullptr;
        tnDeleteTin(&open_);
        open_ = nullptr;
        table_.clear();
    }
    int cancel() {
        progress_.close();
        dropOpenTin();
        return 1;
    }
    int readVertices();
    int readTriangles();

    std::FILE* file_;
    std::string name_;
    DaLine line_;
    DaCardProgress progress_;
    int lineNumber_ = 0;
    Tin* open_ = nullptr;
    // The TIN of the latest ACTIVETIN card. It is made active only after the whole file is read,
    // because each BEGT activates its own TIN.
    Tin* remembered_ = nullptr;
    bool verticesRead_ = false;
    std::vector<TinVertex*> table_;  // entry 0 stays empty
};

int TinReader::readVertices() {
    long n = 0;
    if (!daGetLongToken(line_, &n) || n < 0) return fail("VERT needs a vertex count of 0 or more.");
    // The null entry at 0 puts the file's vertex 1 at index 1, so vertex numbers index the table
    // directly.
    table_.assign(1, nullptr);
    table_.reserve(static_cast<std::size_t>(std::min(n, kTableReserve)) + 1);
    verticesRead_ = true;
    for (long i = 0; i < n; ++i) {
        if (!progress_.offer()) return cancel();
        TinVertex* vertex = nullptr;
        vrNewVertex(&open_->vertices, &vertex);
        if (!vertex) return fail("");
        table_.push_back(vertex);
        if (!nextLine()) {
            if (line_.outOfMemory) return fail("");
            return fail(gnFormatText("The file ends after %ld of the %ld vertices.", i, n));
        }
        double x = 0.0, y = 0.0, z = 0.0;
        daGetDoubleToken(line_, &x);
        daGetDoubleToken(line_, &y);
        daGetDoubleToken(line_, &z);
        int locked = 0;
        daGetIntToken(line_, &locked);
        vertex->x = x;
        vertex->y = y;
        vertex->z = z;
        // Only the low byte is stored: 257 becomes 1.
        vertex->locked = static_cast<std::uint8_t>(locked & 0xff);
    }
    return 0;
}

int TinReader::readTriangles() {
    long m = 0;
    if (!daGetLongToken(line_, &m) || m < 0) return fail("TRI needs a triangle count of 0 or more.");
    if (!verticesRead_ && m > 0) return fail("TRI comes before the VERT card of its TIN.");
    // A second TRI card replaces the triangles of the first.
    vrClearTriangleLinks(&open_->vertices);
    // The vertices' chains are emptied first because their links lie inside the triangles freed
    // here; the other order would leave the chains pointing into freed memory.
    trFreeTriangleList(&open_->triangles);
    trInitTriangleList(&open_->triangles);
    // Entry 0 is not a vertex: a table of 5 entries allows corner numbers 1 to 4.
    const long n = static_cast<long>(table_.size()) - 1;
    for (long i = 0; i < m; ++i) {
        if (!progress_.offer()) return cancel();
        TinTriangle* triangle = nullptr;
        trNewTriangle(&open_->triangles, &triangle);
        if (!triangle) return fail("");
        if (!nextLine()) {
            if (line_.outOfMemory) return fail("");
            return fail(gnFormatText("The file ends after %ld of the %ld triangles.", i, m));
        }
        // Zero lies outside the valid range, so a corner left unset is refused by the check below.
        long corners[3] = {0, 0, 0};
        for (long& c : corners) daGetLongToken(line_, &c);
        for (int k = 0; k < 3; ++k) {
            if (corners[k] < 1 || corners[k] > n)
                return fail(gnFormatText("Vertex number %ld of a triangle is outside 1 to %ld.", corners[k], n));
            triangle->corners[k] = table_[static_cast<std::size_t>(corners[k])];
        }
    }
    // Each triangle is turned clockwise by its own corners, so a file that
    // mixes both orientations is read right.
    for (TinTriangle* t = open_->triangles.first; t; t = t->next)
        if (isCounterClockwise(t)) std::swap(t->corners[1], t->corners[2]);
    // Linking waits until the corners are in their final order. Linked before the swap, links 1
    // and 2 would sit in the chains of each other's vertices.
    for (TinTriangle* t = open_->triangles.first; t; t = t->next)
        for (int k = 0; k < 3; ++k) vrAddTriangleToVertex(t->corners[k], t, k);
    return 0;
}

int TinReader::read() {
    gmLastTriangle = nullptr;
    std::string word;
    while (nextLine()) {
        // Lines that yield no card word are skipped, and words that match no branch are ignored.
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
            // Together with the fresh table, this keeps a TRI card from using the vertices of the
            // previous TIN.
            verticesRead_ = false;
            table_.assign(1, nullptr);
        } else if (word == "hidden") {
            if (open_) open_->visible = 0;
        } else if (word == "activetin") {
            if (open_) remembered_ = open_;
        } else if (word == "tnam") {
            // The name is cut to 29 characters, which with the terminator fills the 30-byte field.
            std::string name;
            daGetToken(line_, name);
            if (open_)
                std::snprintf(open_->name, sizeof open_->name, "%.29s", name.c_str());
            else
                gnMessage(mkWarning, "TNAM cards must be inside a BEGT/ENDT TIN definition.");
        } else if (word == "mat") {
            int id = 0;
            daGetIntToken(line_, &id);
            if (open_) {
                std::uint8_t created = 0;
                open_->material = mlGetMaterialById(id, &created);
            } else {
                gnMessage(mkWarning, "MAT cards must be inside a BEGT/ENDT TIN definition.");
            }
        } else if (word == "id") {
            long value = 0;
            if (!daGetLongToken(line_, &value)) {
                gnMessage(mkWarning, "ID card requires a value for the id.");
                return fail("");
            }
            // A misplaced ID card is only warned about and reading goes on, whereas one without a
            // value stops the read.
            if (!open_) {
                gnMessage(mkWarning, "ID cards must be inside a BEGT/ENDT TIN definition.");
                continue;
            }
            // The TIN from the file keeps its id; an older TIN holding it is
            // renumbered.
            const auto id = static_cast<std::int32_t>(value);
            // The open TIN's provisional id is cleared so that it cannot block a replacement id.
            // If the file claims 7 and an older TIN holds 7, the older one gets a fresh id and the
            // open one takes 7.
            open_->id = 0;
            for (Tin* t = tnFirstTin; t; t = t->next)
                if (t != open_ && t->id == id) t->id = freshTinId(id);
            open_->id = id;
        } else if (word == "vert") {
            if (!open_) return fail("VERT is outside a BEGT/ENDT TIN definition.");
            if (readVertices()) return 1;
        } else if (word == "tri") {
            if (!open_) return fail("TRI is outside a BEGT/ENDT TIN definition.");
            if (readTriangles()) return 1;
        } else if (word == "endt") {
            if (!open_) return fail("ENDT is outside a BEGT/ENDT TIN definition.");
            table_.clear();
            // Reversing comes before the elevation build, so the build sees the vertices in their
            // final order.
            vrReverseVertexList(&open_->vertices);
            // A TIN without vertices keeps the empty elevation data set it
            // was made with.
            if (open_->vertices.count > 0) vrBuildVertexElevationFunction(&open_->vertices);
            // From here the TIN is kept, whatever goes wrong later in the file.
            open_ = nullptr;
        }
    }
    // The loop also ends when memory runs out, so this is tested first; otherwise it would be
    // reported as a file that ends too early.
    if (line_.outOfMemory) return fail("");
    if (open_) return fail("The file ends inside a BEGT/ENDT TIN definition.");
    if (remembered_) {
        tnActiveTin = remembered_;
        // The walk hint may name a triangle of another TIN, so it is dropped when the active TIN
        // changes.
        gmLastTriangle = nullptr;
    }
    if (!progress_.finish()) return cancel();
    seComputeTinIconPoints();
    return 0;
}

}  // namespace

int daiReadTriangleData(std::FILE* file, const char* name) {
    if (!file) return 1;
    TinReader reader(file, name);
    return reader.read();
}

void daiWriteTriangleData(int* errorFlag, const char* path) {
    DaFile file(path ? std::fopen(path, "w") : nullptr);
    if (!file) {
        // The flag is set on failure but not cleared on success, so the caller must zero it
        // beforehand. It may be null.
        if (errorFlag) *errorFlag = 1;
        gnMessage(mkStop, "Error: Could not open the file for writing.  Check permission.");
        return;
    }
    std::FILE* f = file.get();
    std::fputs("TIN\n", f);
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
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
        // Vertex ids become list positions, which the TRI lines below use as corner numbers.
        vrRenumberVertices(&tin->vertices);
        for (const TinVertex* v = tin->vertices.first; v; v = v->next)
            std::fprintf(f, "%1.16e\t%1.16e\t%1.16e\t%16d\n", v->x, v->y, v->z, static_cast<int>(v->locked));
        std::int32_t id = 0;
        // Triangle ids in memory are overwritten with list positions as well, so writing changes
        // them.
        for (TinTriangle* t = tin->triangles.first; t; t = t->next) t->id = ++id;
        std::fprintf(f, "TRI %d\n", static_cast<int>(tin->triangles.count));
        // Corners go out in the order 0, 2, 1, turning clockwise into counter-clockwise: 4, 7, 9
        // is written as 4, 9, 7, and the reader swaps it back.
        for (const TinTriangle* t = tin->triangles.first; t; t = t->next)
            std::fprintf(f, "%8d\t%8d\t%8d\n", static_cast<int>(t->corners[0]->id), static_cast<int>(t->corners[2]->id),
                         static_cast<int>(t->corners[1]->id));
        std::fputs("ENDT\n", f);
    }
    // The finishing call stands first in the condition so that it runs even when errorFlag is
    // null.
    if (!daiFinishWrite(file.release(), path) && errorFlag) *errorFlag = 1;
}
