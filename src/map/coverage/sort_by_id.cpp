// The lists of a coverage put back in id order after a reader or an import
// added records in the order its file gave them.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/heap.h"
#include "map/coverage/coverage.h"
#include "toolkit/services/messages.h"

namespace {

// A record with its sort key beside it, so that the sort compares keys in
// one contiguous array instead of following a pointer per comparison.
template <class T>
struct Keyed {
    std::int64_t key;
    T* record;
};

// The list's records with their keys in a new array (std::free), or null
// after the report.
template <class T, class Key>
Keyed<T>* collect(T* head, int stored, int* found, const char* name, Key key) {
    long capacity = stored > 0 ? stored : 1;
    auto* array = static_cast<Keyed<T>*>(utMalloc(sizeof(Keyed<T>) * capacity));
    if (!array) {
        gnOutOfMemory((std::string(name) + " 1").c_str());
        return nullptr;
    }
    long n = 0;
    for (T* r = head; r; r = r->next) {
        if (n == capacity) {
            const long grownCapacity = static_cast<long>(capacity * 1.2 + 1);
            auto* grown = static_cast<Keyed<T>*>(utRealloc(array, sizeof(Keyed<T>) * grownCapacity));
            if (!grown) {
                std::free(array);
                gnOutOfMemory((std::string(name) + " 2").c_str());
                return nullptr;
            }
            array = grown;
            capacity = grownCapacity;
        }
        array[n++] = {key(r), r};
    }
    *found = static_cast<int>(n);
    return array;
}

template <class T>
void sortAndRelink(Keyed<T>* array, int n, T** head) {
    std::sort(array, array + n, [](const Keyed<T>& a, const Keyed<T>& b) { return a.key < b.key; });
    *head = n > 0 ? array[0].record : nullptr;
    for (int i = 0; i < n; ++i) {
        array[i].record->prev = i > 0 ? array[i - 1].record : nullptr;
        array[i].record->next = i + 1 < n ? array[i + 1].record : nullptr;
    }
}

template <class List, class T>
void sortById(List* list, int base, const char* name) {
    if (!list) return;
    int n = 0;
    Keyed<T>* array = collect(list->head, list->count, &n, name, [](const T* r) { return std::int64_t{r->id}; });
    if (!array) return;
    list->count = n;
    if (n > 0) {
        sortAndRelink(array, n, &list->head);
        list->tail = array[n - 1].record;
        bool gap = false;
        for (int i = 0; i + 1 < n && !gap; ++i) gap = array[i + 1].key > array[i].key + 1;
        list->idGaps = n == 1 ? array[0].key != base : gap;
    }
    std::free(array);
}

}  // namespace

void feSortFeaturePoints(FeaturePointList* list) {
    if (!list) return;
    int n = 0;
    // Vertices (no NodeData) after every node, in no particular order.
    Keyed<FeaturePoint>* array = collect(list->head, list->count, &n, "feSortFeaturePoints", [](const FeaturePoint* p) {
        return p->nodeData ? std::int64_t{p->nodeData->id} : std::int64_t{INT32_MAX} + 1;
    });
    if (!array) return;
    list->count = n;
    if (n > 0) sortAndRelink(array, n, &list->head);
    std::free(array);
}

void feSortFeatureArcs(FeatureArcList* list) { sortById<FeatureArcList, FeatureArc>(list, 1, "feSortFeatureArcs"); }

void feSortFeaturePolys(FeaturePolyList* list) { sortById<FeaturePolyList, FeaturePoly>(list, 0, "feSortFeaturePolys"); }
