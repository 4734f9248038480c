// The texture table, the map lists of the textured surfaces and the colour
// look-ups the renderers make through them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/heap.h"
#include "foundation/messages.h"
#include "work/media/texture/texture.h"

// Keeps the named texture records and the map lists that place them on surfaces, and turns surface
// coordinates into colours. refCount carries two facts: n >= 0 is a live texture used by n maps,
// and -1 - n is a deleted one that n maps still point at, so -1 marks a record free for reuse. The
// table holds pointers, so growing or sorting it leaves the records where the maps expect them. A
// look-up walks a map list, carries the point into each map's own unit range, reloads released
// texels when needed, samples, and lets later maps overwrite earlier ones.
TexTable txTable;

namespace {

bool txiLive(const Texture* t) { return t && t->refCount >= 0; }

// Positions count from 1. For the first map previous stays null, which tells callers to relink
// through the head instead; an n below 1 or past the end gives null.
TexMap* txiNthMap(TexMap* head, int n, TexMap** previous = nullptr) {
    if (previous) *previous = nullptr;
    if (n < 1) return nullptr;
    TexMap* map = head;
    for (int i = 1; map && i < n; ++i) {
        if (previous) *previous = map;
        map = map->next;
    }
    return map;
}

// One map fewer points at the texture: a live count steps down, a deleted
// one up towards -1. A count that records no map is left alone.
void txiDropReference(Texture* t, const char* message) {
    if (!t) return;
    // Counts of 0 and -1 record no map, so they fall through to the message. A deleted texture
    // with two maps goes -3, -2, -1 and is then free.
    if (t->refCount > 0) --t->refCount;
    else if (t->refCount < -1) ++t->refCount;
    else if (message) gnMessage(2, message);
}

// Whether a whole number held in a double is even (those beyond 2^53 all are).
bool txiEven(double k) { return k >= 9.0e15 || static_cast<long long>(k) % 2 == 0; }

// Mirrored repeat of period 2 into [0, 1]; the footprint turns over where
// the texture shows mirrored.
void txiFold(double* c, double* footprint) {
    if (*c < 0) {
        // For -0.3, k = 0 is even and the result is 0.3, mirrored; for -1.3, k = 1 is odd and the
        // result is 0.7, not mirrored.
        const double k = std::trunc(-*c);
        if (txiEven(k)) {
            *c = -*c - k;
            if (footprint) *footprint = -*footprint;
        } else {
            *c = *c + k + 1;
        }
    } else if (*c > 1) {
        // For 2.3, k = 2 is even and the result is 0.3; for 1.3, k = 1 is odd and the result is
        // 0.7 with the footprint turned over.
        const double k = std::trunc(*c);
        if (txiEven(k)) {
            *c = *c - k;
        } else {
            *c = k + 1 - *c;
            if (footprint) *footprint = -*footprint;
        }
    }
}

bool txiInUnit(double c) { return c >= 0 && c <= 1; }

void txiClamp(double color[3]) {
    for (int i = 0; i < 3; ++i) color[i] = std::clamp(color[i], 0.0, 1.0);
}

}  // namespace

// ---- The table ------------------------------------------------------------------------------------------

Texture* txCreateTexTable() {
    // Finds the start of the run of free records that ends the table. Taking the first of the run
    // keeps the others at the end for later calls. Free records further up are not seen until
    // txSortTexTable brings them down.
    int first = txTable.count;
    while (first > 0 && txTable.entries[first - 1]->refCount == -1) --first;
    if (first < txTable.count) {
        Texture* t = txTable.entries[first];
        // Must run while the record still has its old type and mode, since those decide what there
        // is to release. The texels are parked, not freed.
        txiReleaseTexImage(t, 0);
        if (t->freeSamplerData && t->samplerData) t->freeSamplerData(t->samplerData);
        t->samplerData = nullptr;
        t->freeSamplerData = nullptr;
        t->sampler = nullptr;
        if (t->cacheId != -1) t->cacheWidth = t->cacheHeight = -1;
        t->refCount = 0;
        return t;
    }
    auto** grown = static_cast<Texture**>(utRealloc(txTable.entries, sizeof(Texture*) * (txTable.count + 1)));
    if (!grown) {
        gnOutOfMemory("txCreateTexTable");
        return nullptr;
    }
    // Stored before the record is allocated: the old block may be gone after growing, and if the
    // next step fails the count still matches the entries.
    txTable.entries = grown;
    Texture* t = new (std::nothrow) Texture;
    if (!t) {
        gnOutOfMemory("txCreateTexTable");
        return nullptr;
    }
    t->cacheId = -1;
    t->refCount = 0;
    txTable.entries[txTable.count++] = t;
    return t;
}

// Does not check whether the name is taken; txTextureNameUsed answers that. A mode 2 texture reads
// nothing and starts without a sampler, so its look-ups fail until one is set. Other pairs of type
// and mode than those tested below fail.
int txCreateTexture(const std::string& name, const std::string& sourceFile, int type, int mode, char colorWindowFlag,
                    const double colorWindow[6]) {
    Texture* t = txCreateTexTable();
    if (!t) return 1;
    t->name = name;
    t->sourceFile = sourceFile;
    t->type = type;
    t->hasColorWindow = colorWindowFlag == 1 ? 1 : 0;
    // Without the flag or without bounds the window is zeroed, so a reused record does not carry
    // over old bounds.
    for (int i = 0; i < 6; ++i) t->colorWindow[i] = t->hasColorWindow && colorWindow ? colorWindow[i] : 0.0;
    t->image = TexImage{};
    t->sliceCount = 0;
    t->slices = nullptr;
    t->sampler = nullptr;
    t->sliceSampler = nullptr;
    t->mode = mode;
    int failed = 1;
    if (type == 2) {
        if (mode == -1 || mode == 0 || mode == 1) failed = txiReadTextureFile2D(sourceFile, t);
        else if (mode == 2) failed = 0;
    } else if (type == 3) {
        if (mode == 0) failed = txiReadTextureFile3D(sourceFile, t);
        else if (mode == 2) failed = 0;
    }
    if (failed) {
        gnMessage(2, "Error in txCreateTexture");
        // What the failed read left (a paged image, slices read) goes with
        // the entry, which is free again.
        if (t->freeSamplerData && t->samplerData) t->freeSamplerData(t->samplerData);
        t->samplerData = nullptr;
        t->freeSamplerData = nullptr;
        t->sampler = nullptr;
        // Asking for mode 2 does not fail, so a mode of 2 here was set during the read.
        // txiReleaseTexImage refuses that mode, hence the step back to 0.
        if (t->type == 2 && t->mode == 2) t->mode = 0;
        txiReleaseTexImage(t, 0);
        t->refCount = -1;
        return 1;
    }
    return 0;
}

// The type is part of the key, so one name can serve a type 2 and a type 3 texture. Deleted
// records are passed over, and among equal names the first in the table wins.
Texture* txFindTexture(const std::string& name, int type) {
    for (int i = 0; i < txTable.count; ++i) {
        Texture* t = txTable.entries[i];
        if (txiLive(t) && t->type == type && t->name == name) return t;
    }
    return nullptr;
}

// Frees nothing: maps keep their pointers and look-ups skip the record. A count of 0 becomes -1,
// free at once; 2 becomes -3 and waits for both maps to go.
int txDeleteTexture(const std::string& name, int type) {
    Texture* t = txFindTexture(name, type);
    if (!t) return 1;
    t->refCount = -1 - t->refCount;
    return 0;
}

void txDeleteAllTextures() {
    // Where two live records share a name, each pass deletes the first one still live, so both are
    // gone once both have been visited.
    for (int i = txTable.count - 1; i >= 0; --i) {
        Texture* t = txTable.entries[i];
        // A copy: the lookup goes by name, and the record is the one named.
        const std::string name = t->name;
        txDeleteTexture(name, t->type);
    }
}

// An empty name is reported as used, which keeps callers from taking it.
int txTextureNameUsed(const std::string& name, int type) {
    return name.empty() || txFindTexture(name, type) ? 1 : 0;
}

// Maps point at the record and not at its name, so they follow the renaming. The new name is not
// compared with others.
int txRenameTexture(const std::string& name, const std::string& newName, int type) {
    Texture* t = txFindTexture(name, type);
    if (!t) return 1;
    t->name = newName;
    return 0;
}

// The names are gathered aside and swapped in at the end, so running out of memory leaves the
// caller's list and count as they were.
int txGetTexNameList(int type, int* count, std::vector<std::string>* names) {
    std::vector<std::string> found;
    try {
        for (int i = 0; i < txTable.count; ++i) {
            const Texture* t = txTable.entries[i];
            if (txiLive(t) && t->type == type) found.push_back(t->name);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("txGetTexNameList");
        return 1;
    }
    if (count) *count = static_cast<int>(found.size());
    if (names) names->swap(found);
    return 0;
}

// The array includes deleted records, and the pointer holds only until the table next grows or is
// freed.
Texture** txGetTexTable(int* count) {
    if (count) *count = txTable.count;
    return txTable.entries;
}

// Gives the addresses of the table's own fields, so a caller sees later growth and can also change
// the table itself.
Texture*** txGetTexTableRefs(int** count) {
    if (count) *count = &txTable.count;
    return &txTable.entries;
}

// Orders the table as live, deleted but still referenced, then free. Counts of 0, -1, 2, -3, -1
// become 0, 2, -3, -1, -1, after which the next two creations reuse records. Only pointers move,
// and the table is untouched until both lists are complete.
int txSortTexTable() {
    std::vector<Texture*> deleted;
    std::vector<Texture*> live;
    try {
        for (int i = 0; i < txTable.count; ++i)
            (txTable.entries[i]->refCount < 0 ? deleted : live).push_back(txTable.entries[i]);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("txSortTexTable");
        return 1;
    }
    if (deleted.empty()) return 0;
    // Entries still referenced before the free ones: the free ones end the
    // table, where txCreateTexTable reuses them.
    std::stable_partition(deleted.begin(), deleted.end(), [](const Texture* t) { return t->refCount < -1; });
    int k = 0;
    for (Texture* t : live) txTable.entries[k++] = t;
    for (Texture* t : deleted) txTable.entries[k++] = t;
    return 0;
}

// Gives the stored flag, or 0 for an unknown texture. The window is written only when the flag is
// 1, so a caller must not read it otherwise.
int txGetTexColorWindow(const std::string& name, int type, double window[6]) {
    const Texture* t = txFindTexture(name, type);
    if (!t) return 0;
    if (t->hasColorWindow == 1 && window) std::copy_n(t->colorWindow, 6, window);
    return t->hasColorWindow;
}

int txSetTexColorWindow(const std::string& name, int type, char flag, const double window[6]) {
    Texture* t = txFindTexture(name, type);
    if (!t) return 1;
    t->hasColorWindow = flag;
    // Switching the flag off, or on without bounds, leaves the stored bounds as they were.
    if (flag == 1 && window) std::copy_n(window, 6, t->colorWindow);
    return 0;
}

int txGetTexMipMapFlag(const std::string& name, int type) {
    const Texture* t = txFindTexture(name, type);
    // Mode -1 counts as off, although its pyramid is still in the store.
    return t && t->mode == 1 ? 1 : 0;
}

// Fills a record the caller supplies and does not enter it in the table. The image and sampler
// data it held are overwritten, not freed, so it should own neither.
int txInitDefaultTexture(Texture* texture, int type) {
    if (!texture) return 1;
    texture->name = "default texture";
    texture->sourceFile = "texture/source_file";
    texture->type = type;
    texture->refCount = 0;
    texture->hasColorWindow = 0;
    std::fill(std::begin(texture->colorWindow), std::end(texture->colorWindow), 0.0);
    texture->cacheId = -1;
    texture->samplerData = nullptr;
    texture->sampler = nullptr;
    if (type == 2) {
        texture->mode = 1;
        texture->image = TexImage{};
        return 0;
    }
    if (type == 3) {
        texture->mode = 2;
        texture->sliceCount = 0;
        texture->sliceSampler = nullptr;
        return 0;
    }
    return 1;
}

// Map lists must be emptied before this, since unassigning a map afterwards would write to the
// count of a freed record.
void txFreeTexTable() {
    for (int i = 0; i < txTable.count; ++i) {
        Texture* t = txTable.entries[i];
        if (t->type == 2 && t->mode == 2) t->mode = 0;  // no store; the sampler's data goes with the record
        txiReleaseTexImage(t, 2);
        delete t;
    }
    std::free(txTable.entries);
    txTable = TexTable{};
    // The releases in the loop also empty the waiting list, but a table without records never gets
    // there, so parked stores are freed here as well.
    txiFreeTexImgArray(nullptr, 2);
}

// ---- Map lists ------------------------------------------------------------------------------------------

int txInitTexMap(TexMap* map, int type) {
    if (!map) return 1;
    map->texture = nullptr;
    map->repeat = 0;
    map->next = nullptr;
    if (type != 2 && type != 3) return 1;
    map->extents[0] = 0, map->extents[1] = 1, map->extents[2] = 0, map->extents[3] = 1;
    if (type == 3) map->extents[4] = 0, map->extents[5] = 1;
    return 0;
}

// The new map goes to the end of the list, so it overrides the maps before it in a look-up.
// Without extents the map keeps those it was constructed with. The count steps up last, when
// nothing can fail any more.
int txAssignTexture(TexMap** head, const std::string& name, int type, const double extents[6], char repeat) {
    Texture* t = txFindTexture(name, type);
    if (!head || !t) return 1;
    TexMap* map = utNew<TexMap>();
    if (!map) {
        gnOutOfMemory("txAssignTexture");
        return 1;
    }
    map->texture = t;
    if (extents) std::copy_n(extents, type == 3 ? 6 : 4, map->extents);
    map->repeat = repeat;
    TexMap** link = head;
    while (*link) link = &(*link)->next;
    *link = map;
    ++t->refCount;
    return 0;
}

int txUnassignTexture(TexMap** head, int n) {
    if (!head) return 1;
    TexMap* previous = nullptr;
    TexMap* map = txiNthMap(*head, n, &previous);
    if (!map) return 1;
    // Dropped while the map still exists, as it holds the pointer to the texture. For a deleted
    // texture this may be the step that frees the record for reuse.
    txiDropReference(map->texture, "error in txUnassignTexture");
    (previous ? previous->next : *head) = map->next;
    utDelete(map);
    return 0;
}

void txUnassignAllTextures(TexMap** head) {
    while (head && *head) txUnassignTexture(head, 1);
}

// Keeps the map's place, extents and repeat flag. Both look-ups come before any change, so a
// failure leaves everything alone, and changing to the same texture goes from 1 to 0 and back to
// 1.
int txChangeTexMap(TexMap* head, int n, const std::string& name, int type) {
    TexMap* map = txiNthMap(head, n);
    Texture* t = txFindTexture(name, type);
    if (!map || !t) return 1;
    txiDropReference(map->texture, nullptr);
    map->texture = t;
    ++t->refCount;
    return 0;
}

int txGetTexMap(TexMap* head, int n, TexMap** map) {
    TexMap* found = txiNthMap(head, n);
    if (map) *map = found;
    return found ? 0 : 1;
}

// Gives a position from 1, or 0 when there is none. Maps of deleted textures are not matched but
// still count towards the position.
int txFindTexMap(TexMap* head, const std::string& name, int type) {
    int n = 1;
    for (TexMap* map = head; map; map = map->next, ++n)
        if (txiLive(map->texture) && map->texture->type == type && map->texture->name == name) return n;
    return 0;
}

// Puts map n directly behind map m, or first when m is 0. In A B C D, n = 4 and m = 1 gives A D B
// C. The cases n = m and n = m + 1 would change nothing and give 1.
int txMoveTexMap(TexMap** head, int n, int m) {
    if (!head || n == m || n == m + 1 || n < 1 || m < 0) return 1;
    TexMap* previous = nullptr;
    TexMap* moved = txiNthMap(*head, n, &previous);
    // Found before the unlinking, so that m counts positions in the list as the caller knows it.
    TexMap* behind = m == 0 ? nullptr : txiNthMap(*head, m);
    if (!moved || (m > 0 && !behind)) return 1;
    (previous ? previous->next : *head) = moved->next;
    if (behind) {
        moved->next = behind->next;
        behind->next = moved;
    } else {
        moved->next = *head;
        *head = moved;
    }
    return 0;
}

// A positive direction brings the last map to the front, A B C becoming C A B; otherwise the first
// goes to the end, giving B C A. The check for two maps is what lets the loops below follow next
// without testing it.
int txRotateTexMaps(TexMap** head, int direction) {
    if (!head || !*head || !(*head)->next) return 1;
    if (direction > 0) {
        TexMap* previous = *head;
        while (previous->next->next) previous = previous->next;
        TexMap* last = previous->next;
        previous->next = nullptr;
        last->next = *head;
        *head = last;
    } else {
        TexMap* first = *head;
        *head = first->next;
        first->next = nullptr;
        TexMap* last = *head;
        while (last->next) last = last->next;
        last->next = first;
    }
    return 0;
}

int txGetTexMapRepeat(TexMap* head, int n) {
    const TexMap* map = txiNthMap(head, n);
    return map ? map->repeat : 0;
}

int txSetTexMapRepeat(TexMap* head, int n, char flag) {
    TexMap* map = txiNthMap(head, n);
    if (!map) return 1;
    map->repeat = flag;
    return 0;
}

int txGetTexMapExtents(TexMap* head, int n, double extents[6]) {
    const TexMap* map = txiNthMap(head, n);
    if (!map || !extents) return 1;
    // Only type 3 has a third pair of extents; for others, or without a texture, the caller's last
    // two values are left as they are.
    std::copy_n(map->extents, map->texture && map->texture->type == 3 ? 6 : 4, extents);
    return 0;
}

int txSetTexMapExtents(TexMap* head, int n, const double extents[6]) {
    TexMap* map = txiNthMap(head, n);
    if (!map || !extents) return 1;
    std::copy_n(extents, map->texture && map->texture->type == 3 ? 6 : 4, map->extents);
    return 0;
}

int txGetTexMapNameList(TexMap* head, int* count, std::vector<std::string>* names, std::vector<int>* types) {
    std::vector<std::string> n;
    std::vector<int> k;
    try {
        for (TexMap* map = head; map; map = map->next) {
            n.push_back(map->texture ? map->texture->name : std::string());
            k.push_back(map->texture ? map->texture->type : 0);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("txGetTexMapNameList");
        return 1;
    }
    // The lists come out with the last map first, the one that wins in a look-up: of three maps,
    // index 0 is position 3. Maps without a texture still get an entry, so the position is always
    // count minus index.
    std::reverse(n.begin(), n.end());
    std::reverse(k.begin(), k.end());
    if (count) *count = static_cast<int>(n.size());
    if (names) names->swap(n);
    if (types) types->swap(k);
    return 0;
}

// ---- Look-ups -------------------------------------------------------------------------------------------

int txiMapCoordinates(const TexMap* map, int type, double* u, double* v, double* w, double* du, double* dv) {
    const double* e = map->extents;
    const double su = e[1] - e[0], sv = e[3] - e[2];
    // Written as a negated comparison so that extents that are not numbers are refused along with
    // those too narrow to divide by.
    if (!(std::fabs(su) >= 0.0001) || !(std::fabs(sv) >= 0.0001)) return 1;
    *u = (*u - e[0]) / su;
    *v = (*v - e[2]) / sv;
    if (type == 3) {
        const double sw = e[5] - e[4];
        if (!(std::fabs(sw) >= 0.0001)) return 1;
        *w = (*w - e[4]) / sw;
    } else {
        *du /= su;
        *dv /= sv;
    }
    // Nothing past here may meet a value that is not a number.
    if (!std::isfinite(*u) || !std::isfinite(*v) || (type == 3 && !std::isfinite(*w))) return 1;
    if (map->repeat == 1) {
        if (type == 3) txiFold(w, nullptr);
        txiFold(u, type == 3 ? nullptr : du);
        txiFold(v, type == 3 ? nullptr : dv);
    }
    return 0;
}

// Gives 1 when the colour is to be left out, which takes all three channels; one channel strictly
// between its bounds is enough to keep it. With bounds 0.2 and 0.8, (0.1, 0.9, 0.2) is left out
// and (0.5, 0.9, 0.2) is kept.
int txiApplyColorWindow(const Texture* texture, double color[3]) {
    txiClamp(color);
    const double* lo = texture->colorWindow;
    const double* hi = texture->colorWindow + 3;
    for (int i = 0; i < 3; ++i) {
        const double c = color[i];
        // When the low bound is not below the high one, the kept range is the outside: with 0.8
        // and 0.2, a channel at 0.1 keeps the colour and one at 0.5 does not. With all bounds 0,
        // only black is left out.
        if (lo[i] < hi[i] ? (lo[i] < c && c < hi[i]) : (c < hi[i] || c > lo[i])) return 0;
    }
    return 1;
}

// Every map is tried and each that yields a colour replaces the one before, so the last wins. If
// none does, the result is 1 and the caller's colour stays, apart from the clamp at the end.
int txGetTextureColor(TexMap* head, double u, double v, double du, double dv, double color[3]) {
    int result = 1;
    const TexMap* last = nullptr;
    for (TexMap* map = head; map; map = map->next) {
        last = map;
        Texture* t = map->texture;
        if (!t || t->type != 2 || t->refCount < 0) continue;
        double mu = u, mv = v, mdu = du, mdv = dv, mw = 0;
        if (txiMapCoordinates(map, 2, &mu, &mv, &mw, &mdu, &mdv) || !txiInUnit(mu) || !txiInUnit(mv)) continue;
        double sample[3] = {0, 0, 0};
        int failed = 1;
        if (t->mode == -1 || t->mode == 0 || t->mode == 1) {
            if (!t->image.texels && txiReloadTexture(t)) continue;
            // A failed reload deletes the texture; one that succeeded may
            // still have left it without texels.
            if (t->refCount < 0 || !t->image.texels) continue;
            // Only mode 1 uses the pyramid; mode -1 has one but samples level 0 like mode 0.
            failed = t->mode == 1 ? txiSampleMipMap(&t->image, mu, mv, mdu, mdv, sample)
                                  : txiSampleImage(&t->image, mu, mv, mdu, mdv, sample);
        } else if (t->mode == 2) {
            failed = t->sampler ? t->sampler(mu, mv, mdu, mdv, sample, t->samplerData) : 1;
        } else {
            continue;
        }
        if (failed) continue;
        if (t->hasColorWindow == 1 && txiApplyColorWindow(t, sample)) continue;
        std::copy_n(sample, 3, color);
        if (t->hasColorWindow == 1) txiClamp(color);
        result = 0;
    }
    if (!last) return 1;
    // Judged by the last map in the list, whether or not it gave the colour. When that map has a
    // mode 2 texture, values outside 0 to 1 can reach the caller.
    if (!(last->texture && last->texture->mode == 2)) txiClamp(color);
    return result;
}

int txGetTexture3DColor(TexMap* head, double u, double v, double w, double color[3]) {
    if (!head) return 1;
    int result = 1;
    for (TexMap* map = head; map; map = map->next) {
        Texture* t = map->texture;
        if (!t || t->type != 3 || t->refCount < 0) continue;
        double mu = u, mv = v, mw = w, du = 0, dv = 0;
        if (txiMapCoordinates(map, 3, &mu, &mv, &mw, &du, &dv) || !txiInUnit(mu) || !txiInUnit(mv) ||
            !txiInUnit(mw))
            continue;
        double sample[3] = {0, 0, 0};
        int failed = 1;
        if (t->mode == 0) {
            // A reload may succeed and still leave no slices, when the list is empty or cannot be
            // opened; txiSampleSlices then refuses and the map is skipped.
            if (!t->slices && txiReloadTexture(t)) continue;
            if (t->refCount < 0) continue;
            failed = txiSampleSlices(t->sliceCount, t->slices, mu, mv, mw, sample);
        } else if (t->mode == 2) {
            failed = t->sliceSampler ? t->sliceSampler(mu, mv, mw, sample) : 1;
        } else {
            continue;
        }
        if (failed) continue;
        if (t->hasColorWindow == 1 && txiApplyColorWindow(t, sample)) continue;
        std::copy_n(sample, 3, color);
        result = 0;
    }
    // Runs for any list that is not empty, so the caller's own colour is clamped even when the
    // result is 1.
    txiClamp(color);
    return result;
}

// Only a forward slash splits the path: "a/b.tif" gives "b.tif", and a path ending in a slash
// gives an empty string.
std::string txiGetPathTail(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
