#include "data/models/mt3d/species.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <new>

#include "data/grid/grid.h"
#include "foundation/messages.h"

namespace {

constexpr int kReactionDialog = 281;
constexpr int kCellAttributesDialog = 180;

struct DefaultSpecies {
    const char* name;
    bool mobile;
};
struct DefaultParameter {
    const char* name;
    double value;
};

const std::vector<DefaultSpecies>& defaultSpecies(int type) {
    static const std::vector<DefaultSpecies> none;
    static const std::vector<DefaultSpecies> btexOxygen{{"BTEX", true}, {"Oxygen", true}};
    static const std::vector<DefaultSpecies> acceptors{{"BTEX", true},       {"Oxygen", true},  {"Nitrate", true},
                                                       {"Iron(Fe2+)", true}, {"Sulfate", true}, {"Methane", true}};
    static const std::vector<DefaultSpecies> sorption{{"Aqueous conc", true}, {"Solid conc", false}};
    static const std::vector<DefaultSpecies> monod{{"Electron Donor", true},
                                                   {"Electron Acceptor", true},
                                                   {"Aqueous-phase bacteria", true},
                                                   {"Soil-phase bacteria", false}};
    static const std::vector<DefaultSpecies> decay{{"PCE", true}, {"TCE", true}, {"DCE", true}, {"VC", true}};
    static const std::vector<DefaultSpecies> dechlorination{
        {"PCE", true}, {"TCE", true}, {"DCE", true}, {"VC", true}, {"Oxygen", true}};
    static const std::vector<DefaultSpecies> combined{
        {"BTEX", true}, {"Oxygen", true}, {"Nitrate", true}, {"Iron(Fe2+)", true}, {"Sulfate", true}, {"Methane", true},
        {"PCE", true},  {"TCE", true},    {"DCE", true},     {"VC", true},         {"Ethene", true}};
    static const std::vector<DefaultSpecies> napl{{"Aqueous conc", true}, {"NAPL-phase conc", false}};
    switch (type) {
        case 1: return btexOxygen;
        case 2:
        case 3: return acceptors;
        case 4: return sorption;
        case 5: return monod;
        case 6: return decay;
        case 7: return dechlorination;
        case 8: return combined;
        case 9: return napl;
        default: return none;
    }
}

const std::vector<DefaultParameter>& defaultParameters(int type) {
    static const std::vector<DefaultParameter> none;
    static const std::vector<DefaultParameter> t1{{"F1", 3.08}};
    static const std::vector<DefaultParameter> t2{{"Fe2+", 0},   {"CH4", 0},  {"F1", 3.125}, {"F2", 4.76},
                                                  {"F3", 21.5}, {"F4", 4.76}, {"F5", 0.78}};
    static const std::vector<DefaultParameter> t3{
        {"Max_Fe2+", 0},   {"Max_Methane", 0}, {"kHCO2", 0.05},  {"kHCNO3", 0.03},  {"kHCFE3+", 0.005},
        {"kHCSO4", 0.003}, {"kHCCH4", 0.001},  {"KO2", 0.5},     {"KNO3", 0.5},     {"KFE3+", 0.5},
        {"KSO4", 0.5},     {"KCH4", 0.5},      {"KiO2", 0.01},   {"KiNO3", 0.01},   {"KiFE3+", 0.01},
        {"KiSO4", 0.01},   {"Yo/hc", 3.125},   {"Yno3/hc", 4.9}, {"YFe2/hc", 21.8}, {"Yso4/hc", 4.7},
        {"YMe/hc", 0.78}};
    static const std::vector<DefaultParameter> t5{{"umax", 0.1},     {"Ked", 0.12},     {"Kea", 0.1},
                                                  {"Yx/ed", 0.05},   {"Yea/ed", 3.125}, {"Kdecay", 0.001},
                                                  {"Katt", 70.0},    {"Kdet", 1.0}};
    static const std::vector<DefaultParameter> t6{{"Kpce", 0.002},     {"Ktce", 0.001},     {"Kdce", 0.003},
                                                  {"Kvc", 0.003},      {"Ytce_pce", 0.792}, {"Ydce_tce", 0.738},
                                                  {"Yve_dce", 0.644}};
    static const std::vector<DefaultParameter> t7{{"Kpce", 0.002}, {"Ktce", 0.001},  {"Kdce", 0.003},
                                                  {"Kvc", 0.003},  {"Kadce", 0.05},  {"Kavc", 0.05},
                                                  {"Yo/Dce", 0.66}, {"Yo/Vc", 1.28}};
    static const std::vector<DefaultParameter> t8{{"Max_Fe2+", 0}, {"Max_Methane", 0}, {"khco", 0},
                                                  {"khcn", 0},     {"khcFe", 0},       {"khcs", 0},
                                                  {"khcme", 0},    {"Kpce", 0.002},    {"Ktce", 0.001},
                                                  {"Kdce", 0.003}, {"Kvc", 0.003},     {"Kadce", 0.05},
                                                  {"Kavc", 0.05}};
    static const std::vector<DefaultParameter> t9{{"Mass tran. coeff.", 0.005}, {"Linear part. coeff.", 5.625e-4}};
    switch (type) {
        case 1: return t1;
        case 2: return t2;
        case 3: return t3;
        case 5: return t5;
        case 6: return t6;
        case 7: return t7;
        case 8: return t8;
        case 9: return t9;
        default: return none;
    }
}

// The lowest id from 1 up that no member of the list holds; a member whose
// id is still 0 never matches. Ids are collected once, so the search is
// linear rather than a restart per match.
template <typename T>
int lowestFreeId(const T* head) {
    std::vector<bool> used;
    for (const T* m = head; m; m = m->next)
        if (m->id > 0) {
            const std::size_t at = static_cast<std::size_t>(m->id);
            if (at < 1u << 24) {
                if (used.size() <= at) used.resize(at + 1, false);
                used[at] = true;
            }
        }
    int candidate = 1;
    while (static_cast<std::size_t>(candidate) < used.size() && used[static_cast<std::size_t>(candidate)])
        ++candidate;
    return candidate;
}

template <typename T>
void unlink(T** head, T* member) {
    for (T** link = head; *link; link = &(*link)->next)
        if (*link == member) {
            *link = member->next;
            return;
        }
}

int gridCellCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return 0;
    return static_cast<int>(static_cast<long long>(ni) * nj * nk);
}

// The cells' parameter values follow the list: one per parameter, by
// position. A parameter appended gives every cell holding values a zero at
// the end; one removed takes its position out. False when a cell's array
// cannot grow (the cells done so far keep the longer array, whose extra
// value is never read).
bool growCellParameterValues(int oldCount) {
    const int cells = gridCellCount();
    for (int n = 0; n < cells; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        TransportCellData* t = c && c->modelData ? c->modelData->transportValues : nullptr;
        if (!t || !t->reactionParameterValues) continue;
        auto* grown = static_cast<double*>(
            std::realloc(t->reactionParameterValues, static_cast<std::size_t>(oldCount + 1) * sizeof(double)));
        if (!grown) return false;
        grown[oldCount] = 0.0;
        t->reactionParameterValues = grown;
    }
    return true;
}

void removeCellParameterValue(int position, int oldCount) {
    const int cells = gridCellCount();
    for (int n = 0; n < cells; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        TransportCellData* t = c && c->modelData ? c->modelData->transportValues : nullptr;
        if (!t || !t->reactionParameterValues) continue;
        double* v = t->reactionParameterValues;
        for (int q = position; q + 1 < oldCount; ++q) v[q] = v[q + 1];
    }
}

}  // namespace

std::string mtFittedName(const std::string& name) { return name.size() > 254 ? name.substr(0, 254) : name; }

const char* mtReactionTypeName(int type) {
    static const char* const names[] = {"No reaction (tracer transport)",
                                        "Inst. Aerobic Deg. of BTEX",
                                        "Inst. Deg. of BTEX w/ MEA",
                                        "Kinetic-Limited Deg. of BTEX w/ MEA",
                                        "Rate-Limited Sorption Reactions",
                                        "Double Monod Model",
                                        "Sequential Decay Reactions",
                                        "Anaerobic/Aerobic PCE/TCE Dechlorination",
                                        "BTEX and PCE Dechlorination Model",
                                        "Rate-Limited NAPL Dissolution Model",
                                        "User-defined Reaction"};
    return type >= 0 && type <= 10 ? names[type] : "";
}

// ---- Species ----------------------------------------------------------------------------

SpeciesList* mtInitializeSpeciesList() {
    auto* list = new (std::nothrow) SpeciesList;
    if (!list) gnOutOfMemory("mtInitializeSpeciesList");
    return list;
}

int mtiGetFreeSpeciesId(const SpeciesList* list) { return list ? lowestFreeId(list->head) : 1; }

Species* mtNewSpecies(SpeciesList* list) {
    if (!list) return nullptr;
    auto* s = new (std::nothrow) Species;
    if (!s) {
        gnOutOfMemory("mtNewSpecies");
        return nullptr;
    }
    s->id = mtiGetFreeSpeciesId(list);
    Species** link = &list->head;
    while (*link) link = &(*link)->next;
    *link = s;
    int count = 0, mobile = 0;
    for (const Species* m = list->head; m; m = m->next) {
        ++count;
        if (m->mobile) ++mobile;
    }
    list->count = count;
    list->mobileCount = mobile;
    return s;
}

void mtDeleteSpecies(SpeciesList* list, Species** species) {
    if (!list || !species || !*species) return;
    unlink(&list->head, *species);
    delete *species;
    *species = nullptr;
    --list->count;
}

void mtFreeSpeciesList() {
    if (!mtSpecies) return;
    while (Species* s = mtSpecies->head) {
        mtSpecies->head = s->next;
        delete s;
    }
    delete mtSpecies;
    mtSpecies = nullptr;
}

void mtRenewSpeciesList() {
    mtFreeSpeciesList();
    mtSpecies = mtInitializeSpeciesList();
}

Species* mtGetSpeciesById(int id, bool* created) {
    if (created) *created = false;
    if (!mtSpecies) return nullptr;
    for (Species* s = mtSpecies->head; s; s = s->next)
        if (s->id == id) return s;
    Species* s = mtNewSpecies(mtSpecies);
    if (!s) return nullptr;
    s->id = id;
    if (id == 0) s->name = "species0";
    if (created) *created = true;
    return s;
}

void mtAddDefaultSpecies(int reactionType) {
    if (!mtSpecies) return;
    for (const DefaultSpecies& d : defaultSpecies(reactionType)) {
        Species* s = mtNewSpecies(mtSpecies);
        if (!s) return;
        s->name = d.name;
        s->mobile = d.mobile ? 1 : 0;
    }
    mtCountMobileSpecies();
}

void mtiFreeLayerStartingConcentrations(TransportBasicLayer* layer) {
    if (!layer || layer->sconc.empty()) return;
    for (ArrayControl& a : layer->sconc) mfFreeArrayValues(&a);
    layer->sconc.clear();
    const int cells = gridCellCount();
    for (int n = 0; n < cells; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        if (c && c->modelData && c->modelData->transportValues) {
            std::free(c->modelData->transportValues->startingConcentrations);
            c->modelData->transportValues->startingConcentrations = nullptr;
        }
    }
}

void mtAllocateSpeciesArrays() {
    const int n = mtCellSpeciesCount();
    if (mtBasic)
        for (TransportBasicLayer& l : mtBasic->layers) {
            mtiFreeLayerStartingConcentrations(&l);
            if (!mtInitializeArrayControl(&l.sconc, n, kRealArray)) return;
        }
    const int cells = gridCellCount();
    for (int c = 0; c < cells; ++c) {
        GridCell* cell = gd3DGrid.cells[c];
        if (!cell || !cell->modelData || !cell->modelData->transportValues) continue;
        TransportCellData* t = cell->modelData->transportValues;
        std::free(t->startingConcentrations);
        t->startingConcentrations = static_cast<double*>(std::calloc(static_cast<std::size_t>(n), sizeof(double)));
        if (!t->startingConcentrations) {
            gnOutOfMemory("mtAllocateSpeciesArrays");
            return;
        }
    }
}

std::vector<std::string> mtSpeciesListNames(int dialog, bool all) {
    std::vector<std::string> names;
    if (!mtSpecies) return names;
    for (const Species* s = mtSpecies->head; s; s = s->next) {
        if (!all && !s->mobile) continue;
        names.push_back(all && dialog == kReactionDialog && s->mobile ? s->name + " (mobile)" : s->name);
    }
    return names;
}

// ---- Reaction parameters ----------------------------------------------------------------

ReactionParameterList* mtInitializeParameterList() {
    auto* list = new (std::nothrow) ReactionParameterList;
    if (!list) gnOutOfMemory("mtInitializeParameterList");
    return list;
}

int mtiGetFreeParameterId(const ReactionParameterList* list) { return list ? lowestFreeId(list->head) : 1; }

ReactionParameter* mtNewParameter(ReactionParameterList* list) {
    if (!list) return nullptr;
    auto* p = new (std::nothrow) ReactionParameter;
    if (!p) {
        gnOutOfMemory("mtNewParameter");
        return nullptr;
    }
    p->id = mtiGetFreeParameterId(list);
    if (list == mtParameters && !growCellParameterValues(list->count)) {
        delete p;
        gnOutOfMemory("mtNewParameter");
        return nullptr;
    }
    ReactionParameter** link = &list->head;
    while (*link) link = &(*link)->next;
    *link = p;
    ++list->count;
    return p;
}

namespace {
void freeParameter(ReactionParameter* p) {
    for (ArrayControl& a : p->layers) mfFreeArrayValues(&a);
    delete p;
}
}  // namespace

void mtDeleteParameter(ReactionParameterList* list, ReactionParameter** parameter) {
    if (!list || !parameter || !*parameter) return;
    if (list == mtParameters) {
        int position = 0;
        for (const ReactionParameter* p = list->head; p && p != *parameter; p = p->next) ++position;
        if (position < list->count) removeCellParameterValue(position, list->count);
    }
    unlink(&list->head, *parameter);
    freeParameter(*parameter);
    *parameter = nullptr;
    --list->count;
}

void mtFreeParameterList() {
    if (!mtParameters) return;
    while (ReactionParameter* p = mtParameters->head) {
        mtParameters->head = p->next;
        freeParameter(p);
    }
    delete mtParameters;
    mtParameters = nullptr;
}

void mtRenewParameterList() {
    mtFreeParameterList();
    mtParameters = mtInitializeParameterList();
}

ReactionParameter* mtGetParameterById(int id, bool* created) {
    if (created) *created = false;
    if (!mtParameters) return nullptr;
    for (ReactionParameter* p = mtParameters->head; p; p = p->next)
        if (p->id == id) return p;
    ReactionParameter* p = mtNewParameter(mtParameters);
    if (!p) return nullptr;
    p->id = id;
    if (id == 0) p->name = "parameter0";
    if (created) *created = true;
    return p;
}

void mtAddDefaultParameters(int reactionType) {
    if (!mtParameters) return;
    for (const DefaultParameter& d : defaultParameters(reactionType)) {
        ReactionParameter* p = mtNewParameter(mtParameters);
        if (!p) return;
        p->name = d.name;
        p->constantValue = d.value;
    }
}

int mtParameterPosition(int id) {
    int position = 0;
    for (const ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next, ++position)
        if (p->id == id) return position;
    return -1;
}

std::vector<std::string> mtParameterListNames(int dialog) {
    std::vector<std::string> names;
    if (!mtParameters) return names;
    const int type = mtRT3DReactionType;
    const bool attributes = dialog == kCellAttributesDialog;
    for (const ReactionParameter* p = mtParameters->head; p; p = p->next) {
        if (attributes && !p->spatiallyVariable) continue;
        const bool marked =
            p->spatiallyVariable && (type == 10 || type == 11 || (!attributes && type == 0));
        names.push_back(marked ? p->name + " (variable)" : p->name);
    }
    return names;
}

