/*
 * Writes the cross sections in xsectionList as tagged text through an atomic file, and reads such
 * text back into new sections on that list. Reading is a small state machine: read() fetches
 * lines, card() acts on the leading word, and current_, layer_ and skipping_ record where in the
 * nesting the text stands. A section with bad data is dropped alone and reading goes on, while a
 * mismatch with the current mesh or grid, a cancel or lack of memory ends the read.
 */
#include "work/geology/sections/section_file.h"

#include <cctype>
#include <new>
#include <string>
#include <vector>

#include "data/grid/grid_display_options.h"
#include "platform/types.h"
#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "work/display/iso/iso.h"
#include "data/files/card_file.h"
#include "data/files/object_card_read.h"
#include "work/geology/solids/trilist_block.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "platform/system/atomic_file.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"

int daWriteXsectionFile(const char* path) {
    PlatformAtomicFile file(path ? path : "");
    if (!file.isOpen()) {
        gnMessage(mkStop, file.failureText().c_str());
        return 1;
    }
    std::FILE* f = file.file();
    std::fputs("XSECT\n", f);
    // The list is singly linked with the newest section at its head, so pointers are collected and
    // walked backwards. A list C, B, A is written A, B, C, and the reader, adding each in front,
    // ends with C, B, A again.
    std::vector<const XSection*> sections;
    for (const XSection* x = xsectionList; x; x = x->next) sections.push_back(x);
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
        const XSection* x = *it;
        std::fputs("BEGX\n", f);
        if (!x->visible) std::fputs("HIDDEN\n", f);
        // The counts come from the mesh or grid loaded at the time of saving, not from the
        // section; the reader compares them with its own current data.
        if (x->kind == 1)
            std::fprintf(f, "MESH\t%d\t%d\n", static_cast<int>(me3DMesh.nodes.count),
                         static_cast<int>(me3DMesh.elements.count));
        else if (x->kind == 2)
            std::fprintf(f, "GRID\t%d\t%d\t%d\n", static_cast<int>(gd3DGrid.countX), static_cast<int>(gd3DGrid.countY),
                         static_cast<int>(gd3DGrid.countZ));
        else
            std::fputs("SOLID\n", f);
        std::vector<const XSectionLayer*> layers;
        for (const XSectionLayer* l = x->layers; l; l = l->next) layers.push_back(l);
        for (auto lt = layers.rbegin(); lt != layers.rend(); ++lt) {
            std::fputs("BEGL\n", f);
            // Id 0 stands for a layer that has no material.
            std::fprintf(f, "MAT %d\n", (*lt)->material ? static_cast<int>((*lt)->material->id) : 0);
            daWriteTrilistData(f, (*lt)->trilist, x->kind == 1 || x->kind == 2);
            std::fputs("ENDL\n", f);
        }
        std::fputs("ENDX\n", f);
    }
    return gnCommitSave(file) ? 0 : 1;
}

namespace {

class SectionReader {
public:
    SectionReader(std::FILE* file, const char* name)
        : file_(file), name_(name ? name : ""), line_("daReadNewXsections"),
          progress_(file, gnFormatText("Reading Cross Section Data File (%s)", name ? name : "")) {}

    int read() {
        std::string word;
        bool refused = false;
        // A refusal ends the loop before another line is fetched, but the progress check of that
        // round still runs.
        while (!refused && daReadLine(line_, file_)) {
            ++lineNumber_;
            if (daiTakeCardWord(line_, word)) {
                const int result = card(word);
                if (result == kStop) return 1;
                refused = result == kRefused;
            }
            if (!progress_.offer()) return cancel();
        }
        // daReadLine also ends the loop when memory runs out, so the flag has to be tested before
        // the end of the file is taken as genuine.
        if (line_.outOfMemory) return stop();
        if (current_ && !refused) drop("the file ends inside a cross section (no ENDX).");
        if (!progress_.finish()) return cancel();
        // The kind of the section now at the head of the list decides which module is refreshed;
        // any other kind needs no refresh here.
        if (xsectionList && (xsectionList->kind == 1 || xsectionList->kind == 2))
            fnRefreshActiveFunction(true, xsectionList->kind == 1 ? MODULE_3DMESH : MODULE_3DGRID);
        return refused ? 1 : 0;
    }

private:
    static constexpr int kGoOn = 0, kStop = 1, kRefused = 2;

    // Returns kGoOn even for a dropped section; only kStop and kRefused end the read.
    int card(const std::string& word) {
        if (word == "begx") {
            // drop() sets skipping_, so the flag must be cleared after it. Otherwise stray cards
            // after this section's ENDX would be swallowed without a warning.
            if (current_) drop("a cross section begins before the one above ended (no ENDX).");
            skipping_ = false;
            current_ = xsNewXSection();
            if (!current_) return stopCard();
            last_ = current_;
            layer_ = nullptr;
            ids_ = false;
            centred_ = false;
            return kGoOn;
        }
        // Words not listed are passed over, among them the XSECT heading and SOLID, which leaves
        // the kind as xsNewXSection set it.
        static const char* const known[] = {"hidden", "mesh", "grid", "begl", "mat", "vert", "tri", "endl", "endx"};
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || word == k;
        if (!isKnown) return kGoOn;
        // The rest of a dropped section is swallowed up to its ENDX, so one bad section gives one
        // warning and not one per card.
        if (!current_ && skipping_) {
            if (word == "endx") skipping_ = false;
            return kGoOn;
        }
        if (!current_) {
            if (word != "endx")
                daiWarnAtLine(name_.c_str(), lineNumber_,
                              "the card " + upper(word) + " stands outside a cross section (no BEGX before it); it was skipped.");
            return kGoOn;
        }
        DaNumberFault fault;
        if (word == "hidden") {
            current_->visible = 0;
        } else if (word == "mesh" || word == "grid") {
            const bool mesh = word == "mesh";
            current_->kind = mesh ? 1 : 2;
            // Tells the VERT reader to expect an id with each vertex, so MESH or GRID has to come
            // before the layers.
            ids_ = true;
            int counts[3] = {0, 0, 0};
            for (int k = 0; k < (mesh ? 2 : 3); ++k)
                if (!daTakeCheckedInt(line_, &counts[k], &fault))
                    return drop(upper(word) + " " + daNumberFaultText(fault, "a count"));
            // With 500 nodes and 950 elements loaded, a file saying 500 and 900 is accepted; a
            // grid of 10, 20, 5 against 10, 20, 6 is refused.
            const bool matches = mesh ? counts[0] == me3DMesh.nodes.count || counts[1] == me3DMesh.elements.count
                                      : counts[0] == gd3DGrid.countX && counts[1] == gd3DGrid.countY &&
                                            counts[2] == gd3DGrid.countZ;
            if (!matches) {
                gnMessage(mkWarning, mesh ? "Selected xsection file contains a mesh xsection that does not match "
                                            "current mesh data."
                                          : "Selected xsection file contains a grid xsection that does not match "
                                            "current grid data.");
                if (last_ == current_) last_ = nullptr;
                xsDeleteXSection(&current_);
                return kRefused;
            }
        } else if (word == "begl") {
            if (layer_) return drop("a layer begins before the one above ended (no ENDL).");
            XSectionLayer* layer = xsNewXLayer(current_->layers);
            if (!layer) return stopCard();
            // The layer is linked before its triangle list is allocated, so if that fails it
            // already belongs to the section that stopCard deletes.
            current_->layers = layer;
            layer->trilist = soInitTriList();
            if (!layer->trilist) return stopCard();
            layer_ = layer;
        } else if (word == "endx") {
            if (layer_) return drop("the cross section ends inside a layer (no ENDL).");
            current_ = nullptr;
        } else {
            if (!layer_) return drop("the card " + upper(word) + " stands outside a layer (no BEGL before it).");
            if (word == "mat") {
                int id = 0;
                if (!daTakeCheckedInt(line_, &id, &fault)) return drop("MAT " + daNumberFaultText(fault, "the material id"));
                std::uint8_t created = 0;
                layer_->material = mlGetMaterialById(id, &created);
            } else if (word == "vert" || word == "tri") {
                int n = 0;
                if (!daTakeCheckedCount(line_, &n, &fault))
                    return drop(upper(word) + " " + daNumberFaultText(fault, "the count"));
                // The block reader advances the same line buffer and line counter, so later
                // warnings still name the right line.
                const DaBlockReader in{file_, &line_, &lineNumber_};
                std::string why;
                try {
                    why = word == "vert" ? daiReadXVertexData(in, layer_->trilist, n, ids_)
                                         : daReadTrilistData(in, layer_->trilist, n);
                } catch (const std::bad_alloc&) {
                    why = "out of memory";
                }
                // This exact text is the signal for lack of memory and ends the read; any other
                // non-empty text is a data error that costs only this section.
                if (why == "out of memory") {
                    gnOutOfMemory(word == "vert" ? "daiReadXVertexData" : "daReadTrilistData");
                    return stopCard();
                }
                if (!why.empty()) return drop(why);
            } else {  // endl
                double centre[3];
                soComputeTriListCentroid(centre, layer_->trilist);
                isGetTrilistNeighbors(layer_->trilist);
                // The first finished layer gives the section its centre; later layers leave it
                // alone.
                if (!centred_) {
                    for (int k = 0; k < 3; ++k) current_->centre[k] = centre[k];
                    centred_ = true;
                }
                layer_ = nullptr;
            }
        }
        return kGoOn;
    }

    static std::string upper(std::string word) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word;
    }
    int drop(const std::string& why) {
        daiWarnAtLine(name_.c_str(), lineNumber_, why + " That cross section was dropped.");
        // last_ is cleared before the delete so that a later cancel() does not delete the same
        // section again.
        if (last_ == current_) last_ = nullptr;
        xsDeleteXSection(&current_);
        layer_ = nullptr;
        skipping_ = true;
        return kGoOn;
    }
    // Out of memory: the section being read goes and reading stops.
    int stopCard() {
        if (last_ == current_) last_ = nullptr;
        xsDeleteXSection(&current_);
        stop();
        return kStop;
    }
    int stop() {
        progress_.close();
        return 1;
    }
    // Removes the section begun last, even when its ENDX was read, and keeps earlier ones. If A
    // was read and B dropped, last_ is null and A stays.
    int cancel() {
        progress_.close();
        if (last_) xsDeleteXSection(&last_);
        return 1;
    }

    std::FILE* file_;
    std::string name_;
    DaLine line_;
    DaCardProgress progress_;
    int lineNumber_ = 0;
    // Set between BEGX and ENDX, null elsewhere.
    XSection* current_ = nullptr;
    XSection* last_ = nullptr;
    XSectionLayer* layer_ = nullptr;
    bool ids_ = false;
    bool centred_ = false;
    bool skipping_ = false;
};

}  // namespace

int daReadNewXsections(std::FILE* file, const char* name) {
    if (!file) return 1;
    SectionReader reader(file, name);
    return reader.read();
}
