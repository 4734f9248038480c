// The MT3D checker's options dialog (188).
#include "ui/models/mt3d/dialogs/check_options_dialog.h"

#include "data/models/mt3d/mt3d_data.h"
#include "ui/models/checker/checker_options_dialog.h"
#include "work/models/mt3d/check/mt3d_check.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kOptionsDialog = 188;
constexpr int kRepeatGroup = 21, kMaximumEdit = 24;
constexpr int kBasicBox = 27, kAdvectionBox = 5, kDispersionBox = 6, kSourceSinkBox = 7, kChemicalBox = 8,
              kOthersBox = 9, kSuppressBox = 18;

}  // namespace

void mtMt3dCheckOptionsDialog() {
    TransportCheckOptions& stored = transportCheckOptions;
    TransportCheckOptions copy = stored;
    const int n = kOptionsDialog;
    tkFindWindow(n, 1, 1);
    // A package the model does not use cannot be checked: its box is greyed
    // and cleared; "others" has no checks yet.
    const struct {
        // Pairing control, member and use in one row lets the loops for binding and for storing
        // share the table, so they cannot disagree on which options take part.
        int control;
        std::uint8_t TransportCheckOptions::*member;
        bool inUse;
    } boxes[] = {
        {kBasicBox, &TransportCheckOptions::basic, true},
        {kAdvectionBox, &TransportCheckOptions::advection, mtTrnop.advection != 0},
        {kDispersionBox, &TransportCheckOptions::dispersion, mtTrnop.dispersion != 0},
        {kSourceSinkBox, &TransportCheckOptions::sourceSink, mtTrnop.sourceSink != 0},
        {kChemicalBox, &TransportCheckOptions::chemical, mtTrnop.reaction != 0},
        {kOthersBox, &TransportCheckOptions::others, false},
        {kSuppressBox, &TransportCheckOptions::suppressWarnings, true},
    };
    for (const auto& b : boxes) {
        // Clears the copy and not the stored flag: with advection stored as 1 but its package off,
        // the box shows 0 and the stored 1 returns once the package is used again.
        if (!b.inUse) copy.*b.member = 0;
        // The control writes through this pointer while the dialog runs, so copy must live until
        // then.
        tkBindCheck(n, b.control, reinterpret_cast<std::int8_t*>(&(copy.*b.member)));
        tkSetControlEnabled(n, b.control, b.inUse);
    }
    if (!gnRunCheckerOptionsDialog(n, kRepeatGroup, kMaximumEdit, &copy.repeatedMessages, &copy.maximumRepeated))
        return;
    // Rows not in use are passed over, or the zeros put into the copy above would erase the stored
    // choices.
    for (const auto& b : boxes)
        if (b.inUse) stored.*b.member = copy.*b.member;
    // Set directly because its row is never in use and the loop skips it.
    stored.others = 0;
    stored.repeatedMessages = copy.repeatedMessages;
    stored.maximumRepeated = copy.maximumRepeated;
}
