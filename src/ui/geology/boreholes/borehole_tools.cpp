// The create-borehole and insert-contact tools, Copy Boreholes, and the
// lock and item states of the Boreholes menu.
#include "ui/geology/boreholes/borehole_tools.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/types.h"
#include "ui/common/shell_services.h"
#include "data/datasets/material.h"
#include "foundation/geom3d.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_draw.h"
#include "data/mesh/mesh.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/tools/attributes.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

// Creates, edits and copies boreholes from the graphics window and menu, and keeps the Boreholes
// menu in step with the selection. New holes go into the shared boreholeList, and their contacts
// form a doubly linked list from top to bottom. The tools read the selection before clearing it,
// since it is their only way to the hole. A step that fails or is cancelled midway unlinks what it
// added before freeing it.
constexpr int kBoreholesMenu = 5;
// Items are numbered from 1, so the highest is 17 and slot 0 of the state array goes unused.
constexpr int kMenuItems = 18;

Material* materialById(int id) {
    std::uint8_t created = 0;
    return mlGetMaterialById(id, &created);
}

// A borehole selection cell holds a contact, and the hole is reached through it. Null when nothing
// is selected.
Borehole* firstSelectedHole() {
    if (!seSelectedBoreholes.first) return nullptr;
    const auto* c = static_cast<const BoreholeContact*>(seSelectedBoreholes.first->item);
    return c ? c->borehole : nullptr;
}

bool finite3(const Mpoint3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

void bhiDropFailedCopy(Borehole* copy) {
    if (!copy) return;
    Borehole** link = &boreholeList;
    while (*link && *link != copy) link = &(*link)->next;
    if (*link) *link = copy->next;
    // Cut off from its successors, so freeing this hole does not run on into the rest of the list.
    copy->next = nullptr;
    // Its samples were never given a block of their own in the data sets.
    copy->sampleCount = 0;
    copy->samplePoints.clear();
    Borehole* alone = copy;
    bhFreeBoreholeList(&alone, nullptr);
}

void bhCreateBoreholeTool(int x, int y) {
    const char* prompt = nullptr;
    if (vwView.planView)
        prompt = "Input borehole Z value:";
    else if (vwView.frontView)
        prompt = "Input borehole Y value:";
    else if (vwView.sideView)
        prompt = "Input borehole X value:";
    // The prompt doubles as the view test: it stays null in any view other than plan, front or
    // side.
    if (!prompt) {
        tkBeep();
        gnMessage(mkStop, "Boreholes can only be created in plan, front, or side view.");
        return;
    }
    double value = 0.0;
    if (!gnInputReal(&value, 5, -1e37, 1e37, prompt, "Create Borehole")) return;
    int pixel[2] = {x, y};
    double point[3] = {0.0, 0.0, 0.0};
    // The snapped point supplies the two coordinates the view shows. The typed value must be
    // stored after this call, or the snap could overwrite it.
    vwSnapScreenPoint(pixel, point);
    if (vwView.planView)
        point[2] = value;
    else if (vwView.frontView)
        point[1] = value;
    else
        point[0] = value;

    Borehole* b = nullptr;
    if (!bhNewBorehole(&boreholeList, &b)) return;
    std::snprintf(b->name, sizeof b->name, "%s", "new borehole");
    b->topPoint = {point[0], point[1], point[2]};
    BoreholeContact* last = nullptr;
    // With a top at z 100 the contacts lie at 100, 90, 80 and 70, with materials 1 to 4. If a
    // contact cannot be made, the hole keeps those already linked.
    for (int i = 0; i < 4; ++i) {
        BoreholeContact* c = nullptr;
        if (!bhNewInterface(&c, b)) break;
        c->x = point[0];
        c->y = point[1];
        c->z = point[2] - 10.0 * i;
        c->material = materialById(i + 1);
        c->prev = last;
        (last ? last->next : b->contacts) = c;
        last = c;
    }
    // The bottom follows the last contact actually made, 70 in a full hole from 100, or the top
    // when there is none.
    b->bottomPoint = last ? Mpoint3{last->x, last->y, last->z} : b->topPoint;
    seClearSelectedBoreholes(&seSelectedBoreholes, 1);
    tkRequestRedraw(0);
}

void bhInsertContactTool(int x, int y) {
    // Read before the next line clears the selection it comes from.
    Borehole* b = firstSelectedHole();
    seClearSelectedBoreholes(&seSelectedBoreholes, 0);
    if (!b) return;
    BoreholeContact* at = nullptr;
    double t = 0.0;
    const Mpoint2 click{static_cast<double>(x), static_cast<double>(y)};
    for (BoreholeContact* c = b->contacts; c && c->next; c = c->next) {
        Mpoint2 a{}, e{}, closest{};
        vwWorldToScreen(c->x, c->y, c->z, &a.x, &a.y);
        vwWorldToScreen(c->next->x, c->next->y, c->next->z, &e.x, &e.y);
        // The parameter is the fraction of the way from the upper contact to the lower, measured
        // on the screen. Values of 0 and 1 are refused, so a click level with an existing contact
        // adds nothing there. The first interval that passes is taken.
        const double s = gmClosestPointOnSegment2D(a, e, click, &closest);
        if (s > 0.0 && s < 1.0) {
            at = c;
            t = s;
            break;
        }
    }
    if (!at) {
        gnMessage(mkStop, "Contacts can only be inserted between 2 existing contacts.");
    } else {
        BoreholeContact* n = nullptr;
        if (bhNewInterface(&n, b)) {
            BoreholeContact* below = at->next;
            // The screen fraction is applied to the world coordinates: between z 100 and z 80, a
            // fraction of 0.25 gives 95.
            n->x = at->x + t * (below->x - at->x);
            n->y = at->y + t * (below->y - at->y);
            n->z = at->z + t * (below->z - at->z);
            n->drawWidth = at->drawWidth;
            n->material = materialById(1);
            n->prev = at;
            n->next = below;
            at->next = n;
            below->prev = n;
            // The attributes dialog edits the selected regions, so the new one is selected first.
            seInsertBhRegionIntoSelectedBhRegions(n, 0);
            BYTE changed = 0;
            gnEditAttributesDialog(&changed, gakBoreholeRegions);
            if (changed) {
                tkRequestRedraw(0);
            } else {
                // The selection is cleared before the contact is freed, so it does not keep a
                // pointer to it. The neighbours are then joined again, and the contact's own links
                // are cut so that only it is freed.
                seClearSelectedBhRegions(0);
                at->next = below;
                below->prev = at;
                n->next = nullptr;
                n->prev = nullptr;
                bhFreeContactList(&n);
            }
        }
    }
    seClearSelectedBhRegions(0);
    seClearSelectedInterfaces(0);
}

void bhCopyBoreholesCommand() {
    Borehole* first = firstSelectedHole();
    const int k = seCountSelection(&seSelectedBoreholes);
    if (!first || k < 1) return;
    // These defaults are offsets for several holes. With a single hole they are replaced by
    // coordinates, z starting at that hole's own top.
    double v[3] = {10.0, 10.0, 0.0};
    const char* prompts[3] = {"Input X offset:", "Input Y offset:", "Input Z offset:"};
    if (k == 1) {
        v[0] = 0.0;
        v[1] = 0.0;
        v[2] = first->topPoint.z;
        prompts[0] = "Input borehole X coordinate:";
        prompts[1] = "Input borehole Y coordinate:";
        prompts[2] = "Input borehole Z coordinate:";
    }
    for (int i = 0; i < 3; ++i)
        if (!gnInputReal(&v[i], 8, -1e37, 1e37, prompts[i], "Copy Borehole")) return;
    // The list grows while copying: take the sources first.
    std::vector<Borehole*> sources;
    for (const SelectionCell* cell = seSelectedBoreholes.first; cell; cell = cell->next) {
        const auto* c = static_cast<const BoreholeContact*>(cell->item);
        if (c && c->borehole) sources.push_back(c->borehole);
    }
    for (Borehole* source : sources) {
        // With two or more holes, an offset of 10, 10, 0 moves a top at (5, 0, 50) to (15, 10,
        // 50). A single hole goes to the typed point itself.
        const Mpoint3 top = k == 1 ? Mpoint3{v[0], v[1], v[2]}
                                   : Mpoint3{source->topPoint.x + v[0], source->topPoint.y + v[1],
                                             source->topPoint.z + v[2]};
        // Tested before the new hole is made, so there is nothing to undo.
        if (!finite3(top)) {
            gnMessage(mkStop, gnFormatText("The copy of \"%s\" would lie outside the range of numbers.",
                                           source->name)
                                  .c_str());
            break;
        }
        Borehole* b = nullptr;
        if (!bhNewBorehole(&boreholeList, &b)) break;
        // When either step fails the unfinished copy is removed and the loop ends; copies
        // completed earlier stay.
        if (!bhiCopyBorehole(b, source, top.x, top.y, top.z) || !bhCopySelectedBoreholes(b)) {
            bhiDropFailedCopy(b);
            break;
        }
    }
    seClearSelectedBoreholes(&seSelectedBoreholes, 1);
    tkRequestRedraw(0);
}

void bhUpdateBoreholeMenu() {
    const int holes = seCountSelection(&seSelectedBoreholes);
    const int regions = seCountSelection(&seSelectedBhRegions);
    const int contacts = seCountSelection(&seSelectedInterfaces);
    // Everything starts disabled, and without boreholes it stays so.
    bool want[kMenuItems] = {};
    if (boreholeList) {
        const bool tins = tnFirstTin != nullptr;
        const bool samples = bhCountAllSamplePoints(boreholeList) > 0;
        want[1] = holes >= 1;
        want[2] = true;
        want[4] = regions > 0 || contacts > 0;
        // The same minimum of three contacts that the TIN command demands.
        want[6] = contacts > 2;
        want[7] = true;
        want[8] = tins && contacts > 0;
        want[9] = tins;
        want[11] = contacts > 0;
        want[12] = samples;
        want[13] = true;
        want[15] = samples;
        // The regions are meshed by extruding the 2D mesh; the 3D mesh may
        // well be empty before the first run.
        want[17] = me2DMesh.nodes.first != nullptr && regions > 0;
    }
    for (int item = 1; item < kMenuItems; ++item) {
        if (item == 3 || item == 5 || item == 10 || item == 14 || item == 16) continue;
        const bool on = want[item] && gsCommandBuilt(currentMenuIndex, kBoreholesMenu, item);
        // Only items whose state differs are set, so a call that changes nothing leaves the menu
        // untouched.
        if (on != gsMenuItemEnabled(kBoreholesMenu, item)) gsEnableMenuItem(kBoreholesMenu, item, on);
    }
}

// The item's text names the next action, so it reads "Unlock Boreholes" while the lock is on.
void bhToggleBoreholeLock() {
    if (boreholesLocked) {
        tkSetMenuItemText(kBoreholesMenu, 2, "Lock Boreholes", 'l');
        boreholesLocked = 0;
    } else {
        tkSetMenuItemText(kBoreholesMenu, 2, "Unlock Boreholes", 'u');
        boreholesLocked = 1;
    }
}
