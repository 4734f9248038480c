// The old mesh of a running refinement, kept beside the new one until the
// new one is whole. Nodes are never replaced (a refinement only adds them),
// so only the elements it replaces wait here, and a copy of each element a
// conversion changes in place, as it was. Everything outside that points
// into the mesh (selections, boundary faces, conditions) therefore still
// points at the same records when a failure puts the old mesh back.
#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "work/mesh/refine/mesh_refine.h"

namespace {

struct OldMesh {
    Mesh* mesh = nullptr;
    std::vector<Element*> elements;      // in list order
    std::vector<MeshNode*> nodes;        // in list order
    std::vector<std::uint8_t> midside;   // each node's flag, which the 2D templates clear
    std::int32_t elementMaxId = 0;
    std::int32_t nodeMaxId = 0;
    ElementList kept{};                  // the originals out of the mesh
    ElementList before{};                // copies of changed originals, as they were
    std::unordered_map<Element*, Element*> changed;  // original -> its copy
};

OldMesh* mriiOld = nullptr;

bool mriiIsOriginal(const Element* e) { return e->id <= mriiOld->elementMaxId; }

// Everything of the record but its place in a list and its arrays' addresses.
void mriiCopyState(Element* to, const Element* from) {
    Element* prev = to->prev;
    Element* next = to->next;
    ElementLink* links = to->links;
    MeshNode** nodes = to->nodes;
    *to = *from;
    to->prev = prev, to->next = next, to->links = links, to->nodes = nodes;
    for (int i = 0; i < from->nodeCount; ++i) to->nodes[i] = from->nodes[i];
}

// Out of the mesh's list and its nodes' chains, into the kept list.
void mriiSetAside(Element* e) {
    ElementList& list = mriiOld->mesh->elements;
    noUnlinkElementFromNodes(e);
    if (e->prev)
        e->prev->next = e->next;
    else if (list.first == e)
        list.first = e->next;
    if (e->next) e->next->prev = e->prev;
    --list.count;
    e->prev = nullptr;
    e->next = mriiOld->kept.first;
    if (e->next) e->next->prev = e;
    mriiOld->kept.first = e;
    ++mriiOld->kept.count;
    mdiMeshListsChanged(&list);
}

}  // namespace

bool mriKeepOldMesh(Mesh* mesh) {
    mriDropOldMesh();
    auto* old = new (std::nothrow) OldMesh;
    bool ok = old != nullptr;
    try {
        if (ok) {
            old->mesh = mesh;
            elInitElementList(&old->kept);
            elInitElementList(&old->before);
            old->elements.reserve(static_cast<std::size_t>(mesh->elements.count > 0 ? mesh->elements.count : 0));
            old->nodes.reserve(static_cast<std::size_t>(mesh->nodes.count > 0 ? mesh->nodes.count : 0));
            old->midside.reserve(old->nodes.capacity());
            for (Element* e = mesh->elements.first; e; e = e->next) old->elements.push_back(e);
            for (MeshNode* n = mesh->nodes.first; n; n = n->next) {
                old->nodes.push_back(n);
                old->midside.push_back(n->midside);
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        delete old;
        gnOutOfMemory("mriKeepOldMesh");
        return false;
    }
    // New records are told from the old by id: every id made from here on
    // lies above the largest one there is.
    for (const Element* e : old->elements)
        if (e->id > mesh->elements.maxId) mesh->elements.maxId = e->id;
    for (const MeshNode* n : old->nodes)
        if (n->id > mesh->nodes.maxId) mesh->nodes.maxId = n->id;
    old->elementMaxId = mesh->elements.maxId;
    old->nodeMaxId = mesh->nodes.maxId;
    mriiOld = old;
    return true;
}

bool mriKeepingOldMesh() { return mriiOld != nullptr; }

bool mriRetireElement(Element** element) {
    if (!mriiOld || !*element) return false;
    Element* e = *element;
    if (mriiIsOriginal(e)) {
        mriiSetAside(e);
    } else {
        noUnlinkElementFromNodes(e);
        elFreeElement(&mriiOld->mesh->elements, &e);
    }
    *element = nullptr;
    return true;
}

bool mriKeepBeforeChange(Element* element) {
    if (!mriiOld || !mriiIsOriginal(element) || mriiOld->changed.count(element)) return true;
    Element* copy = nullptr;
    elNewElement(&mriiOld->before, &copy, element->material, element->nodeCount);
    if (!copy) return false;
    try {
        mriiOld->changed.emplace(element, copy);
    } catch (const std::bad_alloc&) {
        elFreeElement(&mriiOld->before, &copy);
        gnOutOfMemory("mriKeepBeforeChange");
        return false;
    }
    mriiCopyState(copy, element);
    return true;
}

void mriDropOldMesh() {
    if (!mriiOld) return;
    for (ElementList* list : {&mriiOld->kept, &mriiOld->before})
        while (Element* e = list->first) elFreeElement(list, &e);
    delete mriiOld;
    mriiOld = nullptr;
}

void mriRestoreOldMesh() {
    if (!mriiOld) return;
    OldMesh& old = *mriiOld;
    ElementList& elements = old.mesh->elements;
    NodeList& nodes = old.mesh->nodes;
    // Every chain is built again below.
    noClearNodeElementLinks(&nodes);
    // Whatever stands in the list and is not an untouched original goes:
    // the marks tell the originals, the kept ones included.
    for (Element* e = elements.first; e; e = e->next) e->mark = 0;
    for (Element* e : old.elements) e->mark = 1;
    for (Element* e = elements.first; e;) {
        Element* next = e->next;
        if (!e->mark) elFreeElement(&elements, &e);
        e = next;
    }
    for (MeshNode* n = nodes.first; n;) {
        MeshNode* next = n->next;
        if (n->id > old.nodeMaxId) noDeleteNode(&nodes, &n);
        n = next;
    }
    // A changed original takes back its state. Its conversion only ever
    // shrank it, and a shrink keeps the arrays: growing back fits in them.
    for (const auto& [original, copy] : old.changed) {
        elResizeElement(original, copy->nodeCount);
        mriiCopyState(original, copy);
    }
    while (Element* e = old.before.first) elFreeElement(&old.before, &e);
    for (Element* e : old.elements) e->mark = 0;
    elements.first = meChainInOrder(old.elements);
    elements.count = static_cast<std::int32_t>(old.elements.size());
    elements.maxId = old.elementMaxId;
    for (std::size_t i = 0; i < old.nodes.size(); ++i) {
        MeshNode* n = old.nodes[i];
        n->midside = old.midside[i];
        n->mark = 0;
        n->elementLinks = nullptr;
    }
    nodes.first = meChainInOrder(old.nodes);
    nodes.count = static_cast<std::int32_t>(old.nodes.size());
    nodes.maxId = old.nodeMaxId;
    for (Element* e : old.elements) noLinkElementToNodes(e);
    mdiMeshListsChanged(&elements);
    mdiMeshListsChanged(&nodes);
    // The originals are in the mesh again: the kept list is only emptied.
    elInitElementList(&old.kept);
    delete mriiOld;
    mriiOld = nullptr;
}
