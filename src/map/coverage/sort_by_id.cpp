// The lists of a coverage put back in id order after a reader or an import
// added records in the order its file gave them.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/heap.h"
#include "map/coverage/coverage.h"
#include "toolkit/services/messages.h"

namespace {

// The list's records in a new array (std::free), or null after the report.
template <class T>
T** collect(T* head, int stored, int* found, const char* name) {
    long capacity = stored > 0 ? stored : 1;
    auto* array = static_cast<T**>(utMalloc(sizeof(T*) * capacity));
    if (!array) {
        gnOutOfMemory((std::string(name) + " 1").c_str());
        return nullptr;
    }
    long n = 0;
    for (T* r = head; r; r = r->next) {
        if (n == capacity) {
            const long grownCapacity = static_cast<long>(capacity * 1.2 + 1);
            auto* grown = static_cast<T**>(utRealloc(array, sizeof(T*) * grownCapacity));
            if (!grown) {
                std::free(array);
                gnOutOfMemory((std::string(name) + " 2").c_str());
                return nullptr;
            }
            array = grown;
            capacity = grownCapacity;
        }
        array[n++] = r;
    }
    *found = static_cast<int>(n);
    return array;
}

template <class T>
void relink(T** array, int n, T** head) {
    *head = n > 0 ? array[0] : nullptr;
    for (int i = 0; i < n; ++i) {
        array[i]->prev = i > 0 ? array[i - 1] : nullptr;
        array[i]->next = i + 1 < n ? array[i + 1] : nullptr;
    }
}

template <class List, class T>
void sortById(List* list, int base, const char* name) {
    if (!list) return;
    int n = 0;
    T** array = collect(list->head, list->count, &n, name);
    if (!array) return;
    list->count = n;
    if (n > 0) {
        std::sort(array, array + n, [](const T* a, const T* b) { return a->id < b->id; });
        relink(array, n, &list->head);
        list->tail = array[n - 1];
        bool gap = false;
        for (int i = 0; i + 1 < n && !gap; ++i) gap = array[i + 1]->id > array[i]->id + 1;
        list->idGaps = n == 1 ? array[0]->id != base : gap;
    }
    std::free(array);
}

}  // namespace

void feSortFeaturePoints(FeaturePointList* list) {
    if (!list) return;
    int n = 0;
    FeaturePoint** array = collect(list->head, list->count, &n, "feSortFeaturePoints");
    if (!array) return;
    list->count = n;
    if (n > 0) {
        // Vertices (no NodeData) after every node, in no particular order.
        std::sort(array, array + n, [](const FeaturePoint* a, const FeaturePoint* b) {
            if (!a->nodeData) return false;
            if (!b->nodeData) return true;
            return a->nodeData->id < b->nodeData->id;
        });
        relink(array, n, &list->head);
    }
    std::free(array);
}

void feSortFeatureArcs(FeatureArcList* list) { sortById<FeatureArcList, FeatureArc>(list, 1, "feSortFeatureArcs"); }

void feSortFeaturePolys(FeaturePolyList* list) { sortById<FeaturePolyList, FeaturePoly>(list, 0, "feSortFeaturePolys"); }
