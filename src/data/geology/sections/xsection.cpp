// The cross-section list and its records.
#include "data/display/contour_labels.h"
#include "data/geology/sections/xsection.h"

#include <new>

#include "data/datasets/values.h"
#include "foundation/trilist.h"
#include "data/common/selection_hooks.h"
#include "foundation/messages.h"

XSection* xsectionList = nullptr;
std::int32_t xsectionCount = 0;

namespace {

bool xsiHasKind(int kind) {
    for (const XSection* s = xsectionList; s; s = s->next)
        if (s->kind == kind) return true;
    return false;
}

}  // namespace

XSectionLayer* xsNewXLayer(XSectionLayer* chain) {
    auto* layer = new (std::nothrow) XSectionLayer{};
    if (!layer) {
        gnOutOfMemory("xsNewXLayer");
        return nullptr;
    }
    // The old chain is neither changed nor freed on failure, so a caller that stores the null
    // result straight into its head loses the layers it had.
    layer->next = chain;
    return layer;
}

XSection* xsNewXSection() {
    auto* section = new (std::nothrow) XSection{};
    if (!section) {
        gnOutOfMemory("xsNewXSection");
        return nullptr;
    }
    // The braces zeroed the record, so kind is 0 and layers is null; only visibility needs
    // setting.
    section->visible = 1;
    section->next = xsectionList;
    xsectionList = section;
    ++xsectionCount;
    return section;
}

void xsiFreeXLayers(XSection* section) {
    XSectionLayer* layer = section->layers;
    while (layer) {
        XSectionLayer* next = layer->next;
        soFreeTriList(&layer->trilist);
        soFreeTriList(&layer->contourTrilist);
        soFreeTriList(&layer->arrowList);
        if (layer->contourLabels) {
            // The layer keeps its labels as void*, so a typed local is passed by address and
            // whatever it holds afterwards is stored back.
            ContourLabel* labels = static_cast<ContourLabel*>(layer->contourLabels);
            cnDeleteContourLabels(&labels, &layer->hasContourLabels);
            layer->contourLabels = labels;
        }
        delete layer;
        layer = next;
    }
    section->layers = nullptr;
}

void xsDeleteXSection(XSection** holder) {
    if (!holder || !*holder) return;
    // The link is the address of the pointer leading to the section, so the head and later
    // sections are unlinked alike.
    XSection** link = &xsectionList;
    while (*link && *link != *holder) link = &(*link)->next;
    if (!*link) return;
    XSection* section = *link;
    // Must come before the delete, so that no selection keeps a pointer to a freed section.
    daForgetXSection(section);
    *link = section->next;
    if (section->layers) xsiFreeXLayers(section);
    delete section;
    *holder = nullptr;
    --xsectionCount;
}

void xsDeleteAllXSections() {
    while (xsectionList) {
        // A local holder is needed: deletion nulls its holder last, which on xsectionList itself
        // would lose the remaining sections.
        XSection* head = xsectionList;
        xsDeleteXSection(&head);
    }
}

void xsDeleteXSectionsOfKind(int kind) {
    XSection* section = xsectionList;
    while (section) {
        // Read before the deletion, which frees the section and nulls the local pointer.
        XSection* next = section->next;
        if (section->kind == kind) xsDeleteXSection(&section);
        section = next;
    }
}

bool xsHasMeshXSections() { return xsiHasKind(1); }
bool xsHasGridXSections() { return xsiHasKind(2); }
