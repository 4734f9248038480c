// Element lists: pooled elements with their node and link arrays, resizing,
// the deletion variants, local node lookup and centroids.
#include <cstdint>
#include <cstdlib>

#include "data/common/pool.h"
#include "data/display/contour_labels.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh_internal.h"
#include "foundation/messages.h"

SubTriangle meLastHitSubTriangle = {nullptr, 0};

namespace {

void eliDeleteContourLabels(void** labels, std::uint8_t* exist) {
    if (*labels || *exist) {
        ContourLabel* list = static_cast<ContourLabel*>(*labels);
        cnDeleteContourLabels(&list, exist);
    }
    *labels = nullptr;
    *exist = 0;
}

}  // namespace

void elInitElementList(ElementList* list) {
    list->count = 0;
    list->maxId = 0;
    list->first = nullptr;
    list->contourLabels = nullptr;
    list->labelsExist = 0;
}

void elFreeElementList(ElementList* list) {
    while (list->first) {
        Element* element = list->first;
        elFreeElement(list, &element);
    }
    eliDeleteContourLabels(&list->contourLabels, &list->labelsExist);
    elInitElementList(list);
}

void elUpdateMaxElementId(ElementList* list) {
    int maxId = 0;
    for (const Element* e = list->first; e; e = e->next)
        if (e->id > maxId) maxId = e->id;
    list->maxId = maxId;
}

void elAppendElementList(ElementList* dest, ElementList* src) {
    if (!src->first) return;
    if (!dest->first) {
        dest->count = src->count;
        dest->maxId = src->maxId;
        dest->first = src->first;
        dest->contourLabels = src->contourLabels;
        dest->labelsExist = src->labelsExist;
    } else {
        Element* last = dest->first;
        while (last->next) last = last->next;
        last->next = src->first;
        src->first->prev = last;
        dest->count += src->count;
        if (src->maxId > dest->maxId) dest->maxId = src->maxId;
    }
    src->first = nullptr;
    src->count = 0;
}

namespace {

// An element's link and node arrays are one small array from the pools'
// slab: the links first, so that a walk along a node's links meets the
// other element's node pointers in the same cache lines; then, under
// AddressSanitizer, one poisoned word that catches an overrun of the links;
// then the node pointers. Slots past the node count are poisoned too, as
// the heap would after a shrinking realloc.
constexpr std::size_t kSlotBytes = sizeof(ElementLink) + sizeof(MeshNode*);

std::size_t eliGuardBytes() { return gmiPoisoning() ? sizeof(void*) : 0; }

// The slots a node count needs: an element always has room for one.
std::size_t eliSlots(int nodeCount) { return nodeCount > 0 ? static_cast<std::size_t>(nodeCount) : 1; }

std::size_t eliCapacity(const Element* e) {
    return e->links ? (gmSmallArrayBytes(e->links) - eliGuardBytes()) / kSlotBytes : 0;
}

MeshNode** eliNodesAfter(ElementLink* links, std::size_t capacity) {
    return reinterpret_cast<MeshNode**>(reinterpret_cast<char*>(links + capacity) + eliGuardBytes());
}

// Marks slots [from, to) usable or not.
void eliOpenSlots(Element* e, std::size_t from, std::size_t to, bool open) {
    if (to <= from) return;
    auto mark = open ? gmiUnpoisonBytes : gmiPoisonBytes;
    mark(e->links + from, (to - from) * sizeof(ElementLink));
    mark(e->nodes + from, (to - from) * sizeof(MeshNode*));
}

// New arrays of `slots` usable slots (not initialised); false, and the
// element unchanged, when memory runs out.
bool eliTakeArrays(Element* e, std::size_t slots) {
    if (slots > (SIZE_MAX - sizeof(void*)) / kSlotBytes) return false;
    void* array = gmAllocSmallArray(slots * kSlotBytes + eliGuardBytes());
    if (!array) return false;
    const std::size_t capacity = (gmSmallArrayBytes(array) - eliGuardBytes()) / kSlotBytes;
    e->links = static_cast<ElementLink*>(array);
    e->nodes = eliNodesAfter(e->links, capacity);
    gmiPoisonBytes(e->links + capacity, eliGuardBytes());
    eliOpenSlots(e, slots, capacity, false);
    return true;
}

void eliInitSlots(Element* e, int from, int to) {
    for (int i = from < 0 ? 0 : from; i < to; ++i) {
        e->nodes[i] = nullptr;
        e->links[i] = ElementLink{e, nullptr};
    }
}

}  // namespace

void elNewElement(ElementList* list, Element** element, Material* material, int nodeCount) {
    *element = nullptr;
    mdiMeshListsChanged(list);
    auto* e = static_cast<Element*>(gmGalloc(prElement));
    if (!e) return;
    e->nodeCount = nodeCount;
    e->materialFlag = 1;
    e->visible = 1;
    e->exteriorFaces = 0;
    e->selected = 0;
    e->onScreen = 1;
    e->mark = 0;
    e->refinementMark = 0;
    e->contourMark = 0;
    e->centroidX = e->centroidY = e->centroidZ = 0.0;
    e->next = list->first;
    if (!eliTakeArrays(e, eliSlots(nodeCount))) {
        gnOutOfMemory("elNewElement");
        gmFreeg(prElement, e);
        return;
    }
    eliInitSlots(e, 0, nodeCount);
    e->prev = nullptr;
    if (list->first) list->first->prev = e;
    list->first = e;
    ++list->count;
    e->id = ++list->maxId;
    e->material = material;
    *element = e;
}

int elResizeElement(Element* element, int newCount) {
    if (newCount == element->nodeCount) return 0;
    const std::size_t oldSlots = element->links ? eliSlots(element->nodeCount) : 0;
    const std::size_t slots = eliSlots(newCount);
    if (slots <= eliCapacity(element)) {
        // In place: a shrink always fits, so it cannot fail.
        eliOpenSlots(element, slots, oldSlots, false);
        eliOpenSlots(element, oldSlots, slots, true);
        eliInitSlots(element, element->nodeCount, newCount);
        element->nodeCount = newCount;
        return 0;
    }
    ElementLink* oldLinks = element->links;
    MeshNode** oldNodes = element->nodes;
    if (!eliTakeArrays(element, slots)) {
        gnOutOfMemory("elResizeElement");
        gmFreeSmallArray(oldLinks);
        element->nodes = nullptr;
        element->links = nullptr;
        return 1;
    }
    // As a realloc would: the slots kept move, links included (a linked
    // element is unlinked before it changes size).
    for (std::size_t i = 0; i < oldSlots; ++i) {
        element->links[i] = oldLinks[i];
        element->nodes[i] = oldNodes[i];
    }
    gmFreeSmallArray(oldLinks);
    eliInitSlots(element, oldLinks ? element->nodeCount : 0, newCount);
    element->nodeCount = newCount;
    return 0;
}

void elFreeElement(ElementList* list, Element** element) {
    Element* e = *element;
    if (!e) return;
    mdiMeshListsChanged(list);
    if (e->prev)
        e->prev->next = e->next;
    else if (list->first == e)
        list->first = e->next;
    if (e->next) e->next->prev = e->prev;
    // The arrays go before the record: a record back in the pool may be
    // handed out again at once.
    gmFreeSmallArray(e->links);
    e->nodes = nullptr;
    e->links = nullptr;
    if (meLastHitSubTriangle.element == e) meLastHitSubTriangle = SubTriangle{nullptr, 0};
    gmFreeg(prElement, e);
    *element = nullptr;
    --list->count;
}

namespace {

void eliDeleteElement(NodeList* nodes, ElementList* list, Element** element, bool allOrphans) {
    Element* e = *element;
    if (!e) return;
    for (int i = 0; i < e->nodeCount; ++i) {
        MeshNode* node = e->nodes[i];
        if (!node) continue;
        noUnlinkElementFromNode(node, e);
        if (!node->elementLinks && (allOrphans || node->midside)) {
            // A node may fill several slots: none may keep the freed node.
            for (int j = i + 1; j < e->nodeCount; ++j)
                if (e->nodes[j] == node) e->nodes[j] = nullptr;
            noDeleteNode(nodes, &e->nodes[i]);
        }
    }
    elFreeElement(list, element);
}

}  // namespace

void elDeleteElement(NodeList* nodes, ElementList* list, Element** element) {
    eliDeleteElement(nodes, list, element, false);
}

void elDeleteElementWithOrphans(NodeList* nodes, ElementList* list, Element** element) {
    eliDeleteElement(nodes, list, element, true);
}

void elDeleteSelectedElements(ElementList* list) {
    Element* e = list->first;
    while (e) {
        Element* next = e->next;
        if (e->selected) {
            noUnlinkElementFromNodes(e);
            elFreeElement(list, &e);
        }
        e = next;
    }
}

void elDeleteAllElements(ElementList* list) {
    while (list->first) {
        Element* e = list->first;
        noUnlinkElementFromNodes(e);
        elFreeElement(list, &e);
    }
}

int elGetNodeIndex(const Element* element, const MeshNode* node) {
    for (int i = 0; i < element->nodeCount; ++i)
        if (element->nodes[i] == node) return i;
    return element->nodeCount;
}

Element* elComputeCentroid(Element* element) {
    double x = 0.0, y = 0.0, z = 0.0;
    int n = 0;
    for (int i = 0; i < element->nodeCount; ++i) {
        const MeshNode* node = element->nodes[i];
        if (!node) continue;
        x += node->x;
        y += node->y;
        z += node->z;
        ++n;
    }
    if (n > 0) {
        element->centroidX = x / n;
        element->centroidY = y / n;
        element->centroidZ = z / n;
    }
    return element;
}

void elComputeAllCentroids(ElementList* list) {
    for (Element* e = list->first; e; e = e->next) elComputeCentroid(e);
}
