/*
 * Builds one-line texts naming the boundary conditions of a grid cell, mesh node, mesh face or
 * well. The two grid functions collect items from lists that hang off a stress period; the node
 * and face functions take their object from the current selection, and the well is handed in. A
 * null object gives an empty string in each of them. Node and face texts start from
 * gnMainWindowText, which a recognised head or flow condition replaces.
 */
#include "ui/select/info/bc_descriptions.h"

#include <cstdarg>
#include <cstdio>

#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/femwater_records.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"
#include "ui/select/info/status_info.h"
#include "ui/select/selection/boundary_selection.h"

namespace {

// Text beyond 255 characters is cut off, not overrun. As with printf, the arguments must match the
// format, so a std::string cannot be passed directly.
std::string format(const char* f, ...) {
    char buffer[256];
    va_list args;
    va_start(args, f);
    std::vsnprintf(buffer, sizeof buffer, f, args);
    va_end(args);
    return buffer;
}

// Items joined with "; " after the first.
struct Items {
    // The separator depends on count, not on whether text is empty: adding RIVER and then WELL
    // gives "RIVER; WELL". Code that sets text directly must set count too.
    std::string text;
    int count = 0;
    void add(const std::string& item) {
        if (count++ > 0) text += "; ";
        text += item;
    }
};

}  // namespace

// With a period, its own lists are read and values are printed; with null, the lists of the first
// stress period are read and only the names appear. The order is constant head, rivers, drains,
// general heads, wells, and a cell listed twice in one list gives two items.
std::string gniDescribeMODFLOWCellBCs(const StressPeriod* period, const GridCell* cell) {
    Items items;
    if (!cell) return items.text;
    const CellModelData* data = cell->modelData;
    if (data && data->modflowValues && data->modflowValues->ibound == -1) {
        // The constant head's own literal starts with its separator.
        items.text = format("; CONSTHEAD: head = %1.5g", data->modflowValues->startingHead);
        // Counts the constant head as the first item so that the next one gets a separator: a head
        // of 10 and a river without a period give "; CONSTHEAD: head = 10; RIVER".
        items.count = 1;
    }
    // The face number is printed only for a cell that carries particle values.
    const bool faces = data && data->particleValues;
    const StressPeriod* first = period ? period : mfStressPeriods;
    // A constant head belongs to the cell, not to a period, so it is still returned when there are
    // no stress periods.
    if (!first) return items.text;
    for (const RiverCell* r = first->rivers; r; r = r->next) {
        if (r->cell != cell) continue;
        if (!period)
            items.add("RIVER");
        else if (faces)
            items.add(format("RIVER: stage = %1.5g, cond. = %1.5g, bedelev. = %1.5g, theface = %d", r->stage, r->cond,
                             r->rbot, r->iface));
        else
            items.add(format("RIVER: stage = %1.5g, cond. = %1.5g, bedelev. = %1.5g", r->stage, r->cond, r->rbot));
    }
    for (const DrainCell* d = first->drains; d; d = d->next) {
        if (d->cell != cell) continue;
        if (!period)
            items.add("DRAIN");
        else if (faces)
            items.add(format("DRAIN: elev. = %1.5g, cond. = %1.5g, iface = %d", d->elevation, d->cond, d->iface));
        else
            items.add(format("DRAIN: elev. = %1.5g, cond. = %1.5g", d->elevation, d->cond));
    }
    for (const GeneralHeadCell* g = first->generalHeads; g; g = g->next) {
        if (g->cell != cell) continue;
        if (!period)
            items.add("GENHEAD");
        else if (faces)
            items.add(format("GENHEAD: head = %1.5g, cond. = %1.5g, iface = %d", g->bhead, g->cond, g->iface));
        else
            items.add(format("GENHEAD: head = %1.5g, cond. = %1.5g", g->bhead, g->cond));
    }
    for (const WellCell* w = first->wells; w; w = w->next) {
        if (w->cell != cell) continue;
        if (!period)
            items.add("WELL");
        else if (faces)
            items.add(format("WELL: Q = %1.5g, iface = %d", w->q, w->iface));
        else
            items.add(format("WELL: Q = %1.5g", w->q));
    }
    return items.text;
}

// The period argument is ignored and the first stress period is read. The cell passed in serves
// only for the null test and the ID text; matches are found through the selected flag.
std::string gniDescribeMT3DCellSources(const StressPeriod*, const GridCell* cell) {
    Items items;
    if (!cell) return items.text;
    bool any = false;
    for (const PointSourceSinkCell* p = mfStressPeriods ? mfStressPeriods->transportPoints : nullptr; p; p = p->next) {
        // The described cell is the only selected one.
        if (!p->cell || !p->cell->selected) continue;
        any = true;
        static const char* const kKinds[] = {"CONSTHEAD", "WELL", "RIVER", "GENHEAD", "CONSTCONC"};
        // The type indexes kKinds, hence the range test: types 1 and 4 give "WELL; CONSTCONC". A
        // type outside 0 to 4 adds no name but still counts as a source, so the ID text is not
        // returned.
        if (p->type >= 0 && p->type <= 4) items.add(kKinds[p->type]);
    }
    if (!any) return format("ID: %d", cell->id);
    return items.text;
}

std::string gniDescribeBoundaryNodeBCs() {
    MeshNode* node = seGetFirstSelected3DMeshNode();
    const BoundaryNode* b = node ? node->boundaryNode : nullptr;
    if (!b) return std::string();
    std::string head, concentration;
    // Stays in place when there is no head condition or its kind is none of the three below, and
    // the concentration text is then appended to it.
    if (b->node) head = gnMainWindowText;
    // For the elevation kind the number printed is the node's z, not the condition's value. The
    // head texts end in two spaces, which set them apart from the concentration that follows.
    if (const FemwaterBC* h = b->headCondition) {
        if (h->valueKind == fwBCConstant)
            head = format("DIRICHLET BC head = constant = %1.5g  ", h->value);
        else if (h->valueKind == fwBCTransient)
            head = "DIRICHLET BC head = transient  ";
        else if (h->valueKind == fwBCElevation)
            head = format("DIRICHLET BC head elev. = %1.5g  ", b->node ? b->node->z : 0.0);
    }
    if (const FemwaterBC* c = b->headConcentrationCondition) {
        if (c->valueKind == fwBCConstant)
            concentration = format("DIRICHLET BC concentration = constant = %1.5g", c->value);
        else if (c->valueKind == fwBCTransient)
            concentration = "DIRICHLET BC concentration = transient";
    }
    return head + concentration;
}

std::string gniDescribeBoundaryFaceBCs() {
    const BoundaryFace* f = seGetFirstSelected3DMeshFace();
    if (!f) return std::string();
    static const char* const kNames[] = {"VARIABLE", "CAUCHY", "NEUMANN"};
    std::string flux, concentration;
    if (f->element) flux = gnMainWindowText;
    // The type is checked before it indexes kNames: type 1 with a constant 0.5 gives "CAUCHY BC
    // flux = constant = 0.5". Any kind other than constant is described as transient, whereas the
    // node version leaves unlisted kinds out.
    if (const FemwaterBC* c = f->flowCondition; c && c->type >= 0 && c->type <= 2)
        flux = c->valueKind == fwBCConstant ? format("%s BC flux = constant = %1.5g  ", kNames[c->type], c->value)
                                            : format("%s BC flux = transient  ", kNames[c->type]);
    if (const FemwaterBC* c = f->transportCondition; c && c->type >= 0 && c->type <= 2)
        concentration = c->valueKind == fwBCConstant
                            ? format("%s BC concentration = constant = %1.5g", kNames[c->type], c->value)
                            : format("%s BC concentration = transient", kNames[c->type]);
    return flux + concentration;
}

// A condition that is absent adds nothing and no main window text fills in, so a well with neither
// gives an empty string.
std::string gniDescribeWellBCs(const FemwaterWell* well) {
    if (!well) return std::string();
    std::string rate, concentration;
    if (const FemwaterBC* q = well->flowRate)
        rate = q->valueKind == fwBCConstant ? format("SOURCE/SINK BC flow rate = constant = %1.5g  ", q->value)
                           : std::string("SOURCE/SINK BC flow rate = transient  ");
    if (const FemwaterBC* c = well->concentration)
        concentration = c->valueKind == fwBCConstant ? format("SOURCE/SINK BC concentration = constant = %1.5g", c->value)
                                    : std::string("SOURCE/SINK BC concentration = transient");
    return rate + concentration;
}
