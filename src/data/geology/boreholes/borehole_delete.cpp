// Deleting contacts and holes: the samples of deleted holes leave every
// sample data set in one rebuild, and the later blocks move up.
#include <algorithm>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_rewrite.h"
#include "foundation/messages.h"

namespace {

// The half-open range from start to start + count in every sample data set.
struct Block {
    long long start, count;
};

// Takes the samples of the holes out of every sample data set and moves the
// other holes' blocks up. False (nothing changed) when a data set could not
// be rebuilt.
bool takeOutSamples(const std::vector<Borehole*>& holes) {
    // Counts the holes to be deleted as well, so they must still be listed and keep their
    // sampleCount when this runs.
    const long long total = bhCountAllSamplePoints(boreholeList);
    std::vector<Block> blocks;
    long long removed = 0;
    for (const Borehole* b : holes) {
        if (b->firstSampleIndex < 0 || b->sampleCount <= 0) continue;
        // A block reaching past the end is cut to what is there: with a total of 100, a start of
        // 95 and a count of 10, five values are taken out. A block that starts at or past the end
        // is dropped.
        const long long start = std::min<long long>(b->firstSampleIndex, total);
        const long long count = std::min<long long>(b->sampleCount, total - start);
        if (count <= 0) continue;
        blocks.push_back({start, count});
        removed += count;
    }
    if (blocks.empty()) return true;
    // Both the gap copying and the binary search below need the blocks in order of their start.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
    const long long remaining = total - removed;
    if (boreholeDataSets.first) {
        // With no sample left the data sets are deleted instead of being rebuilt with no values.
        if (remaining <= 0) {
            fnDeleteAllFunctions(&boreholeDataSets);
        } else {
            // Copies the gaps between the blocks. With a total of 100 and blocks of 10 at 20 and 5
            // at 50, it keeps 0 to 19, 30 to 49 and 55 to 99, which makes the 85 values of
            // `remaining`.
            const BhSampleBuilder build = [&](int, const std::vector<float>& old, std::vector<float>& out) {
                out.reserve(static_cast<std::size_t>(remaining));
                long long from = 0;
                for (const Block& k : blocks) {
                    if (k.start > from) out.insert(out.end(), old.begin() + from, old.begin() + k.start);
                    from = std::max(from, k.start + k.count);
                }
                if (from < total) out.insert(out.end(), old.begin() + from, old.end());
                return true;
            };
            if (!bhiRebuildSampleDataSets(boreholeDataSets.count, static_cast<int>(total), {}, build,
                                          BhActiveAfter::samePosition, "bhiDeleteBorehole"))
                return false;
        }
    }
    // Every block that began before a hole's block is gone from in front of it.
    std::vector<long long> before(blocks.size() + 1, 0);
    // before[i] is the number of values removed by the first i blocks; for blocks of 10 and 5 it
    // holds 0, 10, 15.
    for (std::size_t i = 0; i < blocks.size(); ++i) before[i + 1] = before[i] + blocks[i].count;
    for (Borehole* b = boreholeList; b; b = b->next) {
        if (std::find(holes.begin(), holes.end(), b) != holes.end()) continue;
        if (b->firstSampleIndex < 0) continue;
        // Finds the first block that starts behind this hole; its position is the number of blocks
        // in front. With blocks of 10 at 20 and 5 at 50, a hole at 30 moves to 20 and one at 55 to
        // 40.
        const auto after = std::upper_bound(blocks.begin(), blocks.end(), static_cast<long long>(b->firstSampleIndex),
                                            [](long long v, const Block& k) { return v < k.start; });
        b->firstSampleIndex -= static_cast<std::int32_t>(before[static_cast<std::size_t>(after - blocks.begin())]);
    }
    // With -1 a hole is passed over if its samples are asked for again.
    for (Borehole* b : holes) b->firstSampleIndex = -1;
    return true;
}

// Swapping with an empty vector gives the memory back, which clear() would not do.
// bhDeleteBorehole reaches this twice for a hole of the module's list, so it must also work on a
// hole already emptied.
void freeContents(Borehole* b) {
    bhFreeContactList(&b->contacts);
    std::vector<Mpoint3>().swap(b->samplePoints);
    std::vector<float>().swap(b->sampleValues);
}

void tellNotDeleted(const Borehole* b) {
    gnMessage(mkWarning,
              gnFormatText("The borehole \"%s\" was not deleted: its sample data could not be rewritten.", b->name)
                  .c_str());
}

// `link` points at the pointer that leads to the hole, so the first hole needs no special case.
// The hole is freed even when the list does not hold it; checking that is up to the caller.
void unlinkAndFree(Borehole* b, Borehole** head) {
    for (Borehole** link = head; *link; link = &(*link)->next)
        if (*link == b) {
            *link = b->next;
            break;
        }
    freeContents(b);
    delete b;
}

}  // namespace

void bhiDeleteContact(BoreholeContact* contact) {
    if (!contact) return;
    Borehole* b = contact->borehole;
    // The interval above now runs down to the next contact and keeps its own material; the deleted
    // contact's material goes with it.
    if (contact->prev)
        contact->prev->next = contact->next;
    else if (b)
        b->contacts = contact->next;
    if (contact->next) contact->next->prev = contact->prev;
    if (b) {
        // The contact's own links are unchanged by the relinking, so they still tell whether it
        // was the first or the last. Deleting the only contact leaves both end points at their old
        // values.
        if (!contact->prev && b->contacts) b->topPoint = {b->contacts->x, b->contacts->y, b->contacts->z};
        if (!contact->next && contact->prev) {
            const BoreholeContact* last = contact->prev;
            b->bottomPoint = {last->x, last->y, last->z};
        }
    }
    delete contact;
}

bool bhiDeleteBorehole(Borehole* borehole) {
    if (!borehole) return false;
    bool taken = false;
    try {
        // The samples go first because this is the step that can fail; the contacts and vectors
        // are freed only once it has succeeded. The hole itself stays in the list.
        taken = takeOutSamples({borehole});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhiDeleteBorehole");
    }
    if (!taken) {
        tellNotDeleted(borehole);
        return false;
    }
    freeContents(borehole);
    return true;
}

bool bhDeleteBorehole(Borehole* borehole, Borehole** head) {
    if (!borehole || !head) return false;
    bool listed = false;
    // Compares pointers only, so a hole that is not in this list is turned down without being
    // read.
    for (const Borehole* b = *head; b && !listed; b = b->next) listed = b == borehole;
    if (!listed) return false;
    // Only the module's holes have samples in the module's data sets.
    if (head == &boreholeList && !bhiDeleteBorehole(borehole)) return false;
    unlinkAndFree(borehole, head);
    return true;
}

bool bhDeleteBoreholes(const std::vector<Borehole*>& holes, Borehole** head) {
    if (!head) return false;
    try {
        // One call for all holes rewrites each data set once and must come before the loop, which
        // frees the holes. A private list skips it, as its holes have no samples in the module's
        // data sets.
        if (head == &boreholeList && !takeOutSamples(holes)) {
            gnMessage(mkWarning, "The selected boreholes were not deleted: their sample data could not be rewritten.");
            return false;
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhDeleteSelectedBoreholes");
        return false;
    }
    // Each hole may stand in `holes` only once, since it is freed as soon as the loop reaches it.
    for (Borehole* b : holes) unlinkAndFree(b, head);
    return true;
}
