// How the scatter sets plug into the rest of the program.
#include "datasets/dataset.h"
#include "interp/scatter/scatter.h"

namespace {

ScatterSet* activeSetOf(int module) { return scListOfModule(module)->active; }

std::int32_t idOf(const ScatterSet* set) { return set ? static_cast<std::int32_t>(set->id) : 0; }

void setActiveOf(int module, ScatterSet* set) { scListOfModule(module)->active = set; }

}  // namespace

void scConnectScatter() {
    fnObjectHooks.activeScatterSet = activeSetOf;
    fnObjectHooks.scatterSetId = idOf;
    fnObjectHooks.setActiveScatterSet = setActiveOf;
}
