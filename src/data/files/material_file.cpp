/*
 * Saves the global material list as text cards and reads such cards back into it. The writer puts
 * out a MAT line, then four cards per material, and commits the file only after the whole list is
 * through. The reader keeps no current material: each card carries its own id and is looked up
 * afresh, so cards may come in any order and a later card overrides an earlier one.
 */
#include "data/files/material_file.h"

#include <cctype>
#include <new>
#include <string>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "platform/system/atomic_file.h"
#include "foundation/chain_order.h"
#include "foundation/messages.h"
#include "foundation/palette.h"

namespace {

// The cast to unsigned char matters, because tolower is undefined for negative char values.
std::string daiLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void daiWriteMaterialData(int* error, const char* path) {
    PlatformAtomicFile out(path ? path : "");
    std::FILE* file = out.file();
    if (!file) {
        *error = 1;
        tkBeep();
        gnMessage(mkStop, out.failureText().c_str());
        return;
    }
    std::fputs("MAT\n", file);
    try {
        for (Material* m : gnChainInMadeOrder(mlMaterialList ? mlMaterialList->first : nullptr)) {
            daBlanksToUnderscores(m->name);
            std::fprintf(file, "MN\t%d\t\"%s\"\n", m->id, m->name);
            std::fprintf(file, "MS\t%d\t%d\n", m->id, m->pattern);
            std::fprintf(file, "OPAQ\t%d\t%lf\n", m->id, m->opacity);
            double r = 0.0, g = 0.0, b = 0.0;
            gnGetPaletteColor(m->color, &r, &g, &b);
            // The cast truncates: a component of 0.5 is written as 128, and the reader's division
            // by 256.0 gives 0.5 back.
            std::fprintf(file, "MC\t%d\t%d\t%d\t%d\n", m->id, static_cast<int>(256.0 * r),
                         static_cast<int>(256.0 * g), static_cast<int>(256.0 * b));
        }
    } catch (const std::bad_alloc&) {
        // Leaves without reaching gnCommitSave, so a list cut short is not committed.
        out.discard();
        *error = 1;
        gnOutOfMemory("daiWriteMaterialData");
        return;
    }
    if (!gnCommitSave(out)) *error = 1;
}

int daiReadMaterialData(std::FILE* file, const char* /*name*/) {
    DaLine line("daiReadMaterialData");
    if (line.outOfMemory) {
        gnOutOfMemory("daiReadMaterialData");
        return 0;
    }
    std::string card, text;
    while (daReadLine(line, file)) {
        if (!daGetToken(line, card)) continue;
        card = daiLower(card);
        // Other cards must drop out before the lookup below, which can create a material;
        // otherwise the MAT line itself would add one with id 0.
        if (card != "mn" && card != "mc" && card != "ms" && card != "opaq") continue;
        // A missing or unreadable operand reads as 0.
        int id = 0;
        daGetIntToken(line, &id);
        std::uint8_t created = 0;
        Material* m = mlGetMaterialById(id, &created);
        if (!m) continue;
        if (card == "mn") {
            daGetToken(line, text);
            // The name field holds 254 characters and its terminator.
            std::snprintf(m->name, sizeof m->name, "%.254s", text.c_str());
        } else if (card == "mc") {
            int r = 0, g = 0, b = 0;
            daGetIntToken(line, &r);
            daGetIntToken(line, &g);
            daGetIntToken(line, &b);
            m->color = gnGetNearestPaletteColor(r / 256.0, g / 256.0, b / 256.0);
        } else if (card == "ms") {
            int pattern = 0;
            daGetIntToken(line, &pattern);
            m->pattern = pattern;
        } else {
            double opacity = 0.0;
            daGetDoubleToken(line, &opacity);
            m->opacity = opacity;
        }
    }
    return 0;
}
