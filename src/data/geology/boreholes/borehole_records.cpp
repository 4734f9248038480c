// Borehole records: the module's globals, constructors, ids, counts,
// look-ups and the water table position.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <new>

#include "data/datasets/dataset.h"
#include "data/geology/boreholes/borehole.h"
#include "foundation/messages.h"

// Holds the global list of holes with their sample data sets, and the routines that make, number,
// count, find and free holes and contacts. Holes form a singly linked list and each has its own
// list of contacts, so the routines are mostly plain walks that need no special case for an empty
// list. New ids come from one search that can cover two lists, so that holes not yet joined to the
// global list count too. The water table position is worked out from a hole's end points and
// contacts, which must be set beforehand.
Borehole* boreholeList = nullptr;
DataSetList boreholeDataSets = {nullptr, 0, nullptr, nullptr, nullptr};

// With a head, the hole is added at the end of that list; with a null head it belongs to the
// caller, who gets it through out. After a failure *out is null.
bool bhNewBorehole(Borehole** head, Borehole** out) {
    if (out) *out = nullptr;
    Borehole* b = new (std::nothrow) Borehole{};
    if (!b) {
        gnOutOfMemory("bhNewBorehole");
        return false;
    }
    b->visible = 1;
    b->firstSampleIndex = -1;
    // The id is made free in the global list, even if head is another one.
    bhAssignNewBoreholeId(b);
    if (head) {
        Borehole** link = head;
        while (*link) link = &(*link)->next;
        *link = b;
    }
    if (out) *out = b;
    return true;
}

// Sets the pointer back to the hole but does not link the contact into its list; that is left to
// the caller.
bool bhNewInterface(BoreholeContact** out, Borehole* borehole) {
    if (out) *out = nullptr;
    BoreholeContact* c = new (std::nothrow) BoreholeContact{};
    if (!c) {
        gnOutOfMemory("bhNewInterface");
        return false;
    }
    c->borehole = borehole;
    if (out) *out = c;
    return true;
}

// Gives the largest id of both lists plus 10, with ids taken as unsigned. Two empty lists give 10;
// ids 10 and 25 give 35.
std::int32_t bhiNextBoreholeId(const Borehole* first, const Borehole* second, const Borehole* except) {
    std::uint32_t largest = 0;
    for (const Borehole* list : {first, second})
        for (const Borehole* b = list; b; b = b->next)
            if (b != except && static_cast<std::uint32_t>(b->id) > largest) largest = static_cast<std::uint32_t>(b->id);
    // A negative id is the largest of all, and 10 more wraps round to a
    // small id that another hole may hold: step on until none does.
    std::uint32_t id = largest + 10u;
    // With an id of -1 in a list, largest is 4294967295 and the sum wraps to 9; if 9 is taken too,
    // 19 is tried next.
    for (bool used = true; used;) {
        used = false;
        for (const Borehole* list : {first, second})
            for (const Borehole* b = list; b && !used; b = b->next)
                used = b != except && static_cast<std::uint32_t>(b->id) == id;
        if (used) id += 10u;
    }
    return static_cast<std::int32_t>(id);
}

// The hole may already be in the list, so it is left out of the search and its old id does not
// push up the new one.
void bhAssignNewBoreholeId(Borehole* borehole) {
    if (borehole) borehole->id = bhiNextBoreholeId(boreholeList, nullptr, borehole);
}

bool bhIsBoreholeIdUnique(const Borehole* borehole) {
    for (const Borehole* b = boreholeList; b; b = b->next)
        if (b != borehole && b->id == borehole->id) return false;
    return true;
}

int bhCountBoreholes(const Borehole* head) {
    int count = 0;
    for (const Borehole* b = head; b; b = b->next) ++count;
    return count;
}

int bhCountContacts(const Borehole* borehole) {
    int count = 0;
    for (const BoreholeContact* c = borehole ? borehole->contacts : nullptr; c; c = c->next) ++count;
    return count;
}

int bhCountAllSamplePoints(const Borehole* head) {
    // Summed in 64 bits, so that the total can be compared with the limit before it is narrowed.
    long long total = 0;
    for (const Borehole* b = head; b; b = b->next)
        if (b->sampleCount > 0) total += b->sampleCount;
    // The readers keep the total within an int; a larger sum cannot be
    // addressed by the data sets.
    return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

// n counts from 0. A negative n, one past the last contact or a null hole gives null.
BoreholeContact* bhiGetContactByIndex(Borehole* borehole, int n) {
    if (n < 0) return nullptr;
    BoreholeContact* c = borehole ? borehole->contacts : nullptr;
    while (c && n-- > 0) c = c->next;
    return c;
}

// Works both ways. If *borehole is set, its place goes into *position, or -1 if it is not in the
// list. If it is null, the hole at *position goes into *borehole, or null if there is none, so a
// search by position needs *borehole cleared first.
void bhiLocateBorehole(Borehole* head, Borehole** borehole, int* position) {
    if (!borehole || !position) return;
    if (*borehole) {
        int at = 0;
        for (const Borehole* b = head; b; b = b->next, ++at)
            if (b == *borehole) {
                *position = at;
                return;
            }
        *position = -1;
        return;
    }
    Borehole* b = *position >= 0 ? head : nullptr;
    for (int at = 0; b && at < *position; ++at) b = b->next;
    *borehole = b;
}

void bhGetWaterTableXY(const Borehole* borehole, double* x, double* y) {
    const double w = borehole->waterTableElevation;
    const Mpoint3& top = borehole->topPoint;
    const Mpoint3& bottom = borehole->bottomPoint;
    // Outside the hole, the straight line through top and bottom is carried on. Top 100, bottom 50
    // and w 110 give t = -0.2, a fifth of the way beyond the top.
    if (w > top.z || w < bottom.z) {
        const double t = top.z == bottom.z ? 0.0 : (top.z - w) / (top.z - bottom.z);
        *x = top.x - t * (top.x - bottom.x);
        *y = top.y - t * (top.y - bottom.y);
        return;
    }
    // Takes the first pair of contacts that has w between them, ends included. With elevations 80
    // and 60 and w 75, t is 0.25, a quarter of the way from p to q. Equal elevations give 0, which
    // avoids a division by zero.
    for (const BoreholeContact* p = borehole->contacts; p && p->next; p = p->next) {
        const BoreholeContact* q = p->next;
        if (p->z >= w && w >= q->z) {
            const double t = p->z == q->z ? 0.0 : (p->z - w) / (p->z - q->z);
            *x = p->x - t * (p->x - q->x);
            *y = p->y - t * (p->y - q->y);
            return;
        }
    }
    // Contacts whose elevations do not bracket it (a single contact): the
    // hole's top.
    *x = top.x;
    *y = top.y;
}

void bhFreeContactList(BoreholeContact** head) {
    if (!head) return;
    for (BoreholeContact* c = *head; c;) {
        // Fetched before the delete, as c cannot be read after it.
        BoreholeContact* next = c->next;
        delete c;
        c = next;
    }
    *head = nullptr;
}

// Either argument may be null. The file reader passes null data sets to drop its own holes without
// touching the module's samples.
void bhFreeBoreholeList(Borehole** head, DataSetList* dataSets) {
    if (head) {
        for (Borehole* b = *head; b;) {
            Borehole* next = b->next;
            bhFreeContactList(&b->contacts);
            delete b;
            b = next;
        }
        *head = nullptr;
    }
    if (dataSets && dataSets->first) fnDeleteAllFunctions(dataSets);
}

// Tests the result as well as the elevation, since a bad contact coordinate shows up in x or y.
// Both are written even when the answer is false.
bool bhiWaterTablePoint(const Borehole* borehole, double* x, double* y) {
    bhGetWaterTableXY(borehole, x, y);
    if (std::isfinite(*x) && std::isfinite(*y) && std::isfinite(borehole->waterTableElevation)) return true;
    gnMessage(mkStop, gnFormatText("The water table of \"%s\" is not a number.", borehole->name).c_str());
    return false;
}
