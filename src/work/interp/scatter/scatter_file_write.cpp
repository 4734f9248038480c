// Writing the scatter point files.
#include <cstdio>
#include <new>

#include "data/files/card_file.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/scatter_file.h"
#include "platform/system/atomic_file.h"
#include "foundation/chain_order.h"
#include "foundation/messages.h"

namespace {

bool writeScatterFile(const char* path, const ScatterSetList& list, bool is3D) {
    PlatformAtomicFile out(path ? path : "");
    if (!out.isOpen()) {
        tkBeep();
        gnMessage(mkStop, out.failureText().c_str());
        return false;
    }
    std::FILE* f = out.file();
    std::fputs(is3D ? "SCAT3D\n" : "SCAT2D\n", f);
    try {
        for (ScatterSet* s : gnChainInMadeOrder(list.first)) {
            std::fputs("BEGSET\n", f);
            // The name is one word in the file; the set keeps the changed
            // name so that what is shown matches what was saved.
            daBlanksToUnderscores(s->name);
            if (s == list.active) std::fputs("ACTIVESET\n", f);
            if (!s->visible) std::fputs("HIDDEN\n", f);
            std::fprintf(f, "NAME  \"%s\"\n", s->name);
            if (s->id != 0) std::fprintf(f, "ID   %d\n", static_cast<int>(s->id));
            if (!is3D) std::fprintf(f, "DELEV %1.15e\n", s->defaultElevation);
            std::fprintf(f, is3D ? "IXYZ %d\n" : "IXY %d\n", s->vertices.count);
            for (const TinVertex* v : gnChainInMadeOrder(s->vertices.first)) {
                if (is3D)
                    std::fprintf(f, "%d %1.15e %1.15e %1.15e\n", v->labelId, v->x, v->y, v->z);
                else
                    std::fprintf(f, "%d %1.15e %1.15e\n", v->labelId, v->x, v->y);
            }
            std::fputs("ENDSET\n", f);
        }
    } catch (const std::bad_alloc&) {
        // The old file stays; the save that asked for this one fails.
        out.discard();
        gnOutOfMemory(is3D ? "daWrite3DScatterPointFile" : "daWrite2DScatterPointFile");
        return false;
    }
    return gnCommitSave(out);
}

}  // namespace

bool daWrite2DScatterPointFile(const char* path) { return writeScatterFile(path, sc2DScatterSets, false); }

bool daWrite3DScatterPointFile(const char* path) { return writeScatterFile(path, sc3DScatterSets, true); }
