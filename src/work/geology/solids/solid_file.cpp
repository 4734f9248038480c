/*
 * Saves all solids of solidList as a text file of cards and reads such files back, adding to the
 * solids already there. Each solid stands between BEGS and ENDS, with its visibility, material,
 * name and triangle data in between. The reader goes card by card, filling one current solid until
 * ENDS finishes it. A faulty solid is dropped with a warning and the rest of its cards skipped,
 * whereas lack of memory or a cancel by the user ends the read with 1.
 */
#include "work/geology/solids/solid_file.h"

#include <cctype>
#include <new>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/object_card_read.h"
#include "data/geology/solids/solid.h"
#include "work/geology/solids/trilist_block.h"
#include "platform/system/atomic_file.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

int daWriteSolidFile(const char* path) {
    PlatformAtomicFile file(path ? path : "");
    if (!file.isOpen()) {
        gnMessage(mkStop, file.failureText().c_str());
        return 1;
    }
    std::FILE* f = file.file();
    std::fputs("SOLID\n", f);
    // The list links forward only, so the pointers are gathered first to allow a walk from the far
    // end.
    std::vector<Solid*> solids;
    for (Solid* s = solidList; s; s = s->next) solids.push_back(s);
    // Oldest first: the reader puts each in front, so the order survives.
    for (auto it = solids.rbegin(); it != solids.rend(); ++it) {
        Solid* s = *it;
        std::fputs("BEGS\n", f);
        if (!s->visible) std::fputs("HIDDEN\n", f);
        // 0 stands for a solid without a material.
        std::fprintf(f, "MAT %d\n", s->material ? static_cast<int>(s->material->id) : 0);
        daBlanksToUnderscores(s->name);
        std::fprintf(f, "SNAM \"%s\"\n", s->name);
        daWriteTrilistData(f, s->trilist, false);
        std::fputs("ENDS\n", f);
    }
    return gnCommitSave(file) ? 0 : 1;
}

namespace {

class SolidReader {
public:
    SolidReader(std::FILE* file, const char* name)
        : file_(file), name_(name ? name : ""), line_("daReadNewSolids"),
          progress_(file, gnFormatText("Reading Solid Data File (%s)", name ? name : "")) {}

    int read() {
        std::string word;
        while (daReadLine(line_, file_)) {
            // The block readers receive the address of this counter and of line_, so warnings
            // after a block can name the right line.
            ++lineNumber_;
            if (daiTakeCardWord(line_, word) && !card(word)) return 1;
            if (!progress_.offer()) return cancel();
        }
        // The loop also ends when a line could not be stored, so this is told apart from the end
        // of the file first.
        if (line_.outOfMemory) return stop();
        if (current_) drop("the file ends inside a solid (no ENDS).");
        if (!progress_.finish()) return cancel();
        return 0;
    }

private:
    // False when reading stops.
    bool card(const std::string& word) {
        if (word == "begs") {
            if (current_) drop("a solid begins before the one above ended (no ENDS).");
            skipping_ = false;
            current_ = soNewSolid();
            last_ = current_;
            // stop() returns 1, so the comparison is false and ends the read after closing the
            // progress display.
            if (!current_) return stop() == 0;
            current_->trilist = soInitTriList();
            if (!current_->trilist) {
                soDeleteSolid(&current_);
                return stop() == 0;
            }
            return true;
        }
        // Unknown cards are passed over without a warning, wherever they stand.
        if (word != "hidden" && word != "mat" && word != "snam" && word != "vert" && word != "tri" && word != "ends")
            return true;
        // The remaining cards of a dropped solid are swallowed silently up to its ENDS; a new BEGS
        // ends the skipping too.
        if (!current_ && skipping_) {
            if (word == "ends") skipping_ = false;
            return true;
        }
        if (!current_) {
            daiWarnAtLine(name_.c_str(), lineNumber_,
                          "the card " + upper(word) + " stands outside a solid (no BEGS before it); it was skipped.");
            return true;
        }
        DaNumberFault fault;
        if (word == "hidden") {
            current_->visible = 0;
        } else if (word == "mat") {
            int id = 0;
            // drop returns true, so a bad number costs this one solid and the read goes on.
            if (!daTakeCheckedInt(line_, &id, &fault)) return drop("MAT " + daNumberFaultText(fault, "the material id"));
            std::uint8_t created = 0;
            if (Material* m = mlGetMaterialById(id, &created)) current_->material = m;
        } else if (word == "snam") {
            std::string text;
            daGetToken(line_, text);
            soSetSolidName(current_, text.c_str());
        } else if (word == "vert" || word == "tri") {
            int n = 0;
            if (!daTakeCheckedCount(line_, &n, &fault))
                return drop(upper(word) + " " + daNumberFaultText(fault, "the count"));
            const DaBlockReader in{file_, &line_, &lineNumber_};
            std::string why;
            try {
                why = word == "vert" ? daiReadSVertexData(in, current_->trilist, n)
                                     : daReadTrilistData(in, current_->trilist, n);
            } catch (const std::bad_alloc&) {
                why = "out of memory";
            }
            // Both an exception and this text returned by a reader arrive here. Lack of memory
            // ends the whole read, while any other reason drops just the solid.
            if (why == "out of memory") {
                gnOutOfMemory(word == "vert" ? "daiReadSVertexData" : "daReadTrilistData");
                soDeleteSolid(&current_);
                return stop() == 0;
            }
            if (!why.empty()) return drop(why);
        } else {  // ends
            // Finishing gives the current material; the file's stays.
            Material* material = current_->material;
            soFinishSolid(current_, current_->trilist);
            current_->material = material;
            // last_ keeps pointing at the finished solid, so that cancel can still remove it.
            current_ = nullptr;
        }
        return true;
    }

    static std::string upper(std::string word) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word;
    }
    // The solid being read is dropped with a Warning; reading goes on.
    bool drop(const std::string& why) {
        daiWarnAtLine(name_.c_str(), lineNumber_, why + " That solid was dropped.");
        // Compared before the delete, which is handed the address of current_; afterwards cancel
        // has nothing left to remove.
        if (last_ == current_) last_ = nullptr;
        soDeleteSolid(&current_);
        skipping_ = true;
        return true;
    }
    int stop() {
        progress_.close();
        return 1;
    }
    // Escape: the solid read last goes, finished or not.
    int cancel() {
        progress_.close();
        if (last_) {
            // The pointer is looked up in solidList before it is used, so one that is no longer
            // listed is left alone. Solids finished before it stay.
            for (Solid* s = solidList; s; s = s->next)
                if (s == last_) {
                    soDeleteSolid(&last_);
                    break;
                }
        }
        return 1;
    }

    std::FILE* file_;
    std::string name_;
    DaLine line_;
    DaCardProgress progress_;
    int lineNumber_ = 0;
    Solid* current_ = nullptr;
    Solid* last_ = nullptr;
    bool skipping_ = false;  // the rest of a dropped solid
};

}  // namespace

// Returns 0 when the file was read to its end, even if solids were dropped on the way, and 1
// without a file, on lack of memory or on cancel.
int daReadNewSolids(std::FILE* file, const char* name) {
    if (!file) return 1;
    SolidReader reader(file, name);
    return reader.read();
}
