/*
 * Fills the list boxes that name the species and the reaction parameters. Both public functions
 * test whether their list has entries, collect the names and pass them to fillListBox, which lays
 * them out in the fixed-width rows the toolkit call takes. Running out of memory is reported and
 * ends the update.
 */
#include "ui/models/mt3d/dialogs/species_lists.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "foundation/messages.h"
#include "toolkit/controls/controls.h"

namespace {

void fillListBox(int dialog, int control, const std::vector<std::string>& names) {
    // Rows are 255 bytes each, so a name longer than 254 characters is cut. The nothrow form turns
    // a failed allocation into the null tested below.
    std::unique_ptr<char[][255]> rows(new (std::nothrow) char[names.empty() ? 1 : names.size()][255]);
    if (!rows) {
        gnOutOfMemory("mtUpdateSpeciesNames");
        return;
    }
    for (std::size_t n = 0; n < names.size(); ++n) std::snprintf(rows[n], 255, "%s", names[n].c_str());
    tkFillListBox(dialog, control, static_cast<int>(names.size()), rows.get());
}

}  // namespace

void mtUpdateSpeciesNames(int dialog, int control, bool all) {
    mtCountMobileSpecies();
    if (!mtSpecies || !mtSpecies->head) {
        fillListBox(dialog, control, {" "});
        tkDisableControl(dialog, control);
        return;
    }
    tkEnableControl(dialog, control);
    std::vector<std::string> names;
    try {
        names = mtSpeciesListNames(dialog, all);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtUpdateSpeciesNames");
        return;
    }
    fillListBox(dialog, control, names);
}

void mtUpdateParameterNames(int dialog, int control) {
    if (!mtParameters || !mtParameters->head) {
        tkDisableControl(dialog, control);
        return;
    }
    std::vector<std::string> names;
    try {
        names = mtParameterListNames(dialog);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtUpdateParameterNames");
        return;
    }
    fillListBox(dialog, control, names);
}
