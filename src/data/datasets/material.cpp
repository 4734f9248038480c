// The material list and the material zones.
#include "data/map/mapfile/map_file.h"
#include "data/datasets/material.h"
#include "data/datasets/material_property_flag.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/geology/sections/xsection.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/solids/solid.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/palette.h"

// Keeps the materials and the material zones as singly linked lists, and finds out which materials
// the project's objects use. New materials go through mlNewMaterial, which links them in and gives
// them a free id, a name and the next colour; lookups by id create what they do not find. Use is
// judged by id, gathered in one walk over the objects. Zones point at materials and are matched by
// that pointer, so a material has to outlive its zones. Optional hooks reach code elsewhere and
// are tested before each call.
MaterialList* mlMaterialList = nullptr;
Material* mlCurrentMaterial = nullptr;
Material* mlDefaultListMaterial = nullptr;
MaterialList* mpZoneMaterials = nullptr;
MlHooks mlHooks;

// Shared by all lists. From 5 it steps by 2 and wraps at 20, so it stays odd: 5, 7 and so on to
// 19, then 1 and 3.
int mlColorCounter = 5;

namespace {

// snprintf cuts a long name to the field and still ends it with a zero. The format must take
// exactly one int.
void mliSetName(Material* m, const char* format, int id) { std::snprintf(m->name, sizeof m->name, format, id); }

// The colour of a material nobody chose one for: the fresh list's own and
// one a file names without defining it. Palette 1 is black, the colour of
// lines: a surface of it shades black in every picture.
int mliLightDefaultColor() { return backgroundColor == kMlLightDefaultColor ? 5 : kMlLightDefaultColor; }

// Looked up at each call and null while no material is current, which is also the state after
// mlDeleteMaterial removed the current one.
MaterialProperties* mliCurrentProperties() { return mlCurrentMaterial ? &mlCurrentMaterial->properties : nullptr; }

// Ids in use by the objects of a kind, gathered in one pass over them.
class UsedIds {
public:
    void add(const Material* m) {
        if (!m || m == last_) return;  // runs of cells share a material
        last_ = m;
        // Ids 0 to 4095 are marked in a table, so millions of cells cost one store each at most;
        // negative and larger ids go to a plain list, where duplicates do no harm. has() must
        // split the ids at the same bound.
        if (m->id >= 0 && static_cast<std::size_t>(m->id) < small_.size()) small_[static_cast<std::size_t>(m->id)] = 1;
        else other_.push_back(m->id);
    }
    bool has(int id) const {
        if (id >= 0 && static_cast<std::size_t>(id) < small_.size()) return small_[static_cast<std::size_t>(id)] != 0;
        for (int o : other_)
            if (o == id) return true;
        return false;
    }
    // Static so that it fits a plain function pointer; context must be the UsedIds to fill.
    static void visit(const Material* m, void* context) { static_cast<UsedIds*>(context)->add(m); }

private:
    std::vector<std::uint8_t> small_ = std::vector<std::uint8_t>(4096, 0);
    std::vector<int> other_;
    const Material* last_ = nullptr;
};

void mliElementMaterials(int module, UsedIds& used) {
    // Without the hook, or without a mesh for the module, nothing is added.
    const ElementList* elements = fnObjectHooks.meshElementList ? fnObjectHooks.meshElementList(module) : nullptr;
    if (!elements) return;
    for (const Element* e = elements->first; e; e = e->next) used.add(e->material);
}

void mliGridMaterials(const GridHeader& grid, int cells, UsedIds& used) {
    if (!grid.cells) return;
    for (int c = 0; c < cells; ++c)
        if (grid.cells[c]) used.add(grid.cells[c]->material);
}

// mkcAll runs every block and any other kind only its own; a kind that matches none leaves the set
// empty, so its materials read as unused.
void mliCollect(int kind, UsedIds& used) {
    const bool all = kind == mkcAll;
    if (all || kind == mkcTins)
        for (const Tin* t = tnFirstTin; t; t = t->next) used.add(t->material);
    if (all || kind == mkcBoreholes)
        for (const Borehole* b = boreholeList; b; b = b->next)
            for (const BoreholeContact* c = b->contacts; c; c = c->next) used.add(c->material);
    if (all || kind == mkcSolids)
        for (const Solid* s = solidList; s; s = s->next) used.add(s->material);
    if (all || kind == mkcXSections)
        for (const XSection* x = xsectionList; x; x = x->next)
            for (const XSectionLayer* l = x->layers; l; l = l->next) used.add(l->material);
    if (all || kind == mkc2DMesh) mliElementMaterials(6, used);
    if (all || kind == mkc2DGrid) {
        int cells = 0, nodes = 0;
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
        mliGridMaterials(gd2DGrid, cells, used);
    }
    if (all || kind == mkc3DMesh) mliElementMaterials(9, used);
    if (all || kind == mkc3DGrid) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        mliGridMaterials(gd3DGrid, ni * nj * nk, used);
    }
    if (all || kind == mkcMap) feVisitPolygonMaterials(UsedIds::visit, &used);
}

// The flag is cleared before anything can return, so it is 1 only for a material made here.
// mlNewMaterial gives an id and a name of its own, and both are overwritten; the lookup just
// before has shown that the requested id is free in this list. Null means no list or no memory.
Material* mliGetById(MaterialList* list, int id, std::uint8_t* created, const char* format, bool idZeroColor) {
    *created = 0;
    if (!list) return nullptr;
    if (Material* m = mlFindMaterialById(list, id)) return m;
    Material* m = mlNewMaterial(list);
    if (!m) return nullptr;
    m->id = id;
    if (id == 0 && idZeroColor) m->color = mliLightDefaultColor();
    mliSetName(m, format, id);
    *created = 1;
    return m;
}

}  // namespace

MaterialProperties* (*mlCurrentMaterialProperties)() = mliCurrentProperties;

// Gives the lowest free id from 1 up, so gaps are filled: with 1, 2 and 4 in use it returns 3.
// Each try walks the list.
int mliNextFreeMaterialId(const MaterialList* list) {
    for (int id = 1;; ++id)
        if (!mlFindMaterialById(list, id)) return id;
}

// If two materials share an id, the one nearer the head is found.
Material* mlFindMaterialById(const MaterialList* list, int id) {
    if (!list) return nullptr;
    for (Material* m = list->first; m; m = m->next)
        if (m->id == id) return m;
    return nullptr;
}

// Links the material in at the head, so a list runs from newest to oldest until it is sorted. The
// caller gets a pointer the list owns, to be freed through mlDeleteMaterial.
Material* mlNewMaterial(MaterialList* list) {
    Material* m = new (std::nothrow) Material{};
    if (!m) {
        gnOutOfMemory("mlNewMaterial");
        return nullptr;
    }
    m->opacity = 1.0;
    m->color = mlColorCounter;
    mlColorCounter = (mlColorCounter + 2) % 20;
    // Steps once more when the next colour would vanish against the background: with background 7,
    // the material after colour 5 gets 9.
    if (mlColorCounter == backgroundColor) mlColorCounter = (mlColorCounter + 2) % 20;
    m->pattern = 0;
    m->properties = mlDefaultMaterial;
    // The defaults are copied whole, so the use flags that came with them are cleared afterwards.
    std::fill(std::begin(m->properties.modflowUse), std::end(m->properties.modflowUse), std::uint8_t{0});
    m->next = list->first;
    list->first = m;
    ++list->count;
    m->id = mliNextFreeMaterialId(list);
    mliSetName(m, "material_%d", m->id);
    return m;
}

// Builds a list with one material and makes that material both current and default. The list
// itself is only returned: the caller has to store it, for instance in mlMaterialList, for the
// lookups to see it.
MaterialList* mlInitializeMaterialList() {
    MaterialList* list = new (std::nothrow) MaterialList{};
    if (!list) {
        gnOutOfMemory("mlInitializeMaterialList");
        return nullptr;
    }
    Material* m = mlNewMaterial(list);
    if (!m) {
        delete list;
        return nullptr;
    }
    m->id = 1;
    m->listIndex = 0;
    m->color = mliLightDefaultColor();
    m->pattern = 0;
    mliSetName(m, "material_%d", 1);
    mlCurrentMaterial = m;
    mlDefaultListMaterial = m;
    return list;
}

Material* mlGetMaterialById(int id, std::uint8_t* created) {
    return mliGetById(mlMaterialList, id, created, "material_%d", true);
}

Material* mlGetZoneMaterial(int id, std::uint8_t* created) {
    return mliGetById(mpZoneMaterials, id, created, "zone_material_%d", false);
}

// Compares ids, not pointers, so a copy that kept its id counts as used along with the original.
// Each call walks the objects again; for a whole list, gather once as mlMaterialListLines does.
bool mlIsMaterialUsed(const Material* material, int kind) {
    if (!material) return false;
    UsedIds used;
    mliCollect(kind, used);
    return used.has(material->id);
}

// A material that is not in this list is left alone, pointer included. Whether objects or zones
// still point at it is not checked, so callers have to settle that first.
void mlDeleteMaterial(MaterialList* list, Material** material) {
    if (!list || !material || !*material) return;
    Material** link = &list->first;
    while (*link && *link != *material) link = &(*link)->next;
    if (!*link) return;
    Material* m = *link;
    *link = m->next;
    if (m->texture && mlHooks.freeTexture) mlHooks.freeTexture(m->texture);
    // Both shared pointers are cleared before the memory goes, so neither is left pointing at a
    // freed material.
    if (mlCurrentMaterial == m) mlCurrentMaterial = nullptr;
    if (mlDefaultListMaterial == m) mlDefaultListMaterial = nullptr;
    delete m;
    --list->count;
    *material = nullptr;
}

void mlDeleteMaterialList() {
    // The conductivity or permeability choice belongs to the list: a new
    // project starts with conductivities.
    mlSetMaterialPropertyFlag(0);
    if (!mlMaterialList) return;
    while (mlMaterialList->first) {
        // A local copy is passed because mlDeleteMaterial sets its argument to null at the end.
        // Given &first itself, that would wipe the new head and lose the rest of the list.
        Material* m = mlMaterialList->first;
        mlDeleteMaterial(mlMaterialList, &m);
    }
    delete mlMaterialList;
    mlMaterialList = nullptr;
}

// Sorts in place by relinking, so pointers to materials stay valid. For each slot, any later
// material with a smaller name moves in front of the one there: c, a, b becomes a, c, b, then a,
// b, c, with listIndex 0, 1, 2. strcmp compares bytes, so capitals come before small letters.
void mlSortMaterialsByName(MaterialList* list) {
    if (!list) return;
    Material** position = &list->first;
    int index = 0;
    while (*position) {
        Material* before = *position;
        while (before->next) {
            Material* candidate = before->next;
            if (std::strcmp(candidate->name, (*position)->name) < 0) {
                before->next = candidate->next;
                candidate->next = *position;
                *position = candidate;
                // before stays where it is, as its next is already a candidate not yet compared.
                continue;
            }
            before = candidate;
        }
        (*position)->listIndex = index++;
        position = &(*position)->next;
    }
}

// Copies field by field, as assigning the whole struct would overwrite the next link that holds
// the copy in its list. The texture is not carried over: mlDeleteMaterial frees the texture of
// each material it removes, and a shared one would be freed twice. The id is kept, so a copy into
// the same list makes a duplicate id.
Material* mlCopyMaterial(MaterialList* list, const Material* material) {
    Material* m = mlNewMaterial(list);
    if (!m) return nullptr;
    std::memcpy(m->name, material->name, sizeof m->name);
    m->id = material->id;
    m->listIndex = material->listIndex;
    m->overrideFringe = material->overrideFringe;
    m->opacity = material->opacity;
    m->color = material->color;
    m->pattern = material->pattern;
    m->properties = material->properties;
    // A copy starts without the transport use flags; the transport
    // material dialog sets them on its working copies itself.
    m->properties.useMt3dTopElevation = m->properties.useThickness = 0;
    m->properties.usePorosity = m->properties.useLongitudinalDispersivity = 0;
    m->saturatedMoistureContent = material->saturatedMoistureContent;
    m->seepK1 = material->seepK1;
    m->seepK2 = material->seepK2;
    m->seepAngle = material->seepAngle;
    m->vanGenuchtenAlpha = material->vanGenuchtenAlpha;
    m->vanGenuchtenN = material->vanGenuchtenN;
    m->seepHo = material->seepHo;
    m->seepKro = material->seepKro;
    m->moistureContentCurve = material->moistureContentCurve;
    m->relativeConductivityCurve = material->relativeConductivityCurve;
    m->waterCapacityCurve = material->waterCapacityCurve;
    return m;
}

// The caller provides one row of 255 characters for each material, in list order. Id 7 named clay
// and in use gives " 7 clay (used)".
void mlMaterialListLines(const MaterialList* list, char (*rows)[255]) {
    // One walk over the objects for the whole list, not one per material.
    UsedIds used;
    mliCollect(mkcAll, used);
    int row = 0;
    for (const Material* m = list->first; m; m = m->next, ++row)
    {
        char id[16];
        std::snprintf(id, sizeof id, "%2d ", m->id);
        std::string line = std::string(id) + m->name + (used.has(m->id) ? " (used)" : "");
        if (line.size() > 254) line.resize(254);  // a line holds 254 characters
        // The extra byte is the closing zero, which fits because the line was cut to 254.
        std::memcpy(rows[row], line.c_str(), line.size() + 1);
    }
}

// Keeps one zone per material, matched by pointer. Unless created is 1, the zone returned was
// there before, with its selection and label.
MaterialZone* mlNewMaterialzone(MaterialZone** zones, std::int32_t* count, Material* material,
                                std::uint8_t* created) {
    *created = 0;
    for (MaterialZone* z = *zones; z; z = z->next)
        if (z->material == material) return z;
    MaterialZone* z = new (std::nothrow) MaterialZone{};
    if (!z) {
        gnOutOfMemory("mlNewMaterialzone");
        return nullptr;
    }
    z->visible = 1;
    z->material = material;
    z->next = *zones;
    *zones = z;
    ++*count;
    *created = 1;
    return z;
}

void mlComputeMaterialzoneCentroids(const ElementList* elements, MaterialZone** zones, std::int32_t* count) {
    // One walk of the elements sums every zone at once (a mesh of a million
    // elements and ten zones is walked once, not ten times); the elements of
    // a zone mostly come in runs, so the last zone found is tried first.
    struct Sum {
        MaterialZone* zone;
        double x, y, z;
        long n;
    };
    std::vector<Sum> sums;
    // The sums stand in the order of the zone list; the removal loop below relies on that.
    for (MaterialZone* z = *zones; z; z = z->next) sums.push_back({z, 0.0, 0.0, 0.0, 0});
    std::size_t last = 0;
    if (!sums.empty())
        for (const Element* e = elements ? elements->first : nullptr; e; e = e->next) {
            if (sums[last].zone->material != e->material) {
                std::size_t i = 0;
                while (i < sums.size() && sums[i].zone->material != e->material) ++i;
                // The element's material has no zone, so the element is skipped and the last zone
                // found stays the first guess.
                if (i == sums.size()) continue;
                last = i;
            }
            Sum& s = sums[last];
            s.x += e->centroidX;
            s.y += e->centroidY;
            s.z += e->centroidZ;
            ++s.n;
        }
    // Zones whose material no element has any more go.
    MaterialZone** link = zones;
    // link is the pointer that leads to the current zone and moves on only past zones that stay.
    // With A, B, C and no elements in B, A's next is set to C while link stays on it, ready for C.
    // Null elements leave all sums empty, so all zones go.
    for (const Sum& s : sums) {
        MaterialZone* z = s.zone;
        if (s.n > 0) {
            // The label sits at the plain mean of the element centroids, whatever the elements'
            // sizes: centroids at 1 and 3 put it at 2.
            z->labelX = s.x / s.n;
            z->labelY = s.y / s.n;
            z->labelZ = s.z / s.n;
            link = &z->next;
            continue;
        }
        *link = z->next;
        soFreeTriList(&z->triangles);
        delete z;
        --*count;
    }
}

// The triangles belong to the zone and are freed with it; the materials are left alone.
void mlFreeMaterialzoneList(MaterialZone** zones, std::int32_t* count) {
    MaterialZone* z = *zones;
    while (z) {
        MaterialZone* next = z->next;
        soFreeTriList(&z->triangles);
        delete z;
        z = next;
    }
    *zones = nullptr;
    *count = 0;
}

// Deletes the zone together with the elements of its material; the material itself stays. The zone
// must come from this list, as it is freed and the count lowered whatever the walk finds.
void mliDeleteMaterialzone(NodeList* nodes, ElementList* elements, MaterialZone** zones, MaterialZone* zone,
                           std::int32_t* count) {
    if (!zone) return;
    // Tested before anything changes, so without the hook the zone and its elements both stay
    // whole.
    if (!mlHooks.elDeleteElementWithNodes) {
        tkBeep();
        gnMessage(mkStop, "Deleting the elements of a material zone is not available.");
        return;
    }
    Element* e = elements->first;
    while (e) {
        // Read ahead because the hook may free e.
        Element* next = e->next;
        if (e->material == zone->material) mlHooks.elDeleteElementWithNodes(nodes, elements, &e);
        e = next;
    }
    soFreeTriList(&zone->triangles);
    MaterialZone** link = zones;
    while (*link && *link != zone) link = &(*link)->next;
    if (*link) *link = zone->next;
    delete zone;
    --*count;
}

void mlDeleteSelectedMaterialzones(NodeList* nodes, ElementList* elements, MaterialZone** zones, std::int32_t* count) {
    MaterialZone* z = *zones;
    while (z) {
        // Taken first, since z is freed when it is selected. Without the delete hook the message
        // appears once for each selected zone.
        MaterialZone* next = z->next;
        if (z->selected) mliDeleteMaterialzone(nodes, elements, zones, z, count);
        z = next;
    }
}
