#include "ui/select/editwin/edit_fields.h"

#include <initializer_list>

#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

// The edit strip is toolkit window 2.
constexpr int kStrip = 2;

void blankAndGrey(int id, const char* text) {
    tkSetText(kStrip, id, text);
    tkDisableControl(kStrip, id);
}

}  // namespace

void ewClearEditFields() {
    // Row 1: the labels X, Y, Z and F and their read-outs.
    for (int id : {4, 7, 10, 13}) tkDisableControl(kStrip, id);
    for (int id : {6, 9, 12, 15}) blankAndGrey(id, "");
    // Row 2: the labels, the entry fields, the value and the z step buttons.
    for (int id : {17, 19, 21, 23}) tkDisableControl(kStrip, id);
    for (int id : {18, 20, 22}) blankAndGrey(id, "");
    blankAndGrey(24, "");
    for (int id : {50, 51}) tkDisableControl(kStrip, id);
}

void ewBlankEditFields() {
    // Selections are also emptied before the strip is open (and in programs
    // without one): there is nothing to blank then.
    const WindowRecord* w = tkFindWindow(kStrip, 1, 0);
    if (!w || !w->window) return;
    for (int id : {17, 19, 21, 13}) tkDisableControl(kStrip, id);
    blankAndGrey(15, " ");
    tkDisableControl(kStrip, 23);
    blankAndGrey(24, " ");
    for (int id : {18, 20, 22, 50, 51}) tkDisableControl(kStrip, id);
}

void ewClearIndexFields() {
    // Before the edit strip opens there are no fields to clear.
    if (!tkFindWindow(kStrip, 1, 0)) return;
    tkDisableControl(kStrip, 29);
    blankAndGrey(31, "II");
    tkDisableControl(kStrip, 32);
    blankAndGrey(34, "JJ");
    tkDisableControl(kStrip, 35);
    blankAndGrey(37, "KK");
    tkDisableControl(kStrip, 38);
    blankAndGrey(40, "##");
    tkSetText(kStrip, 24, "");
    tkDisableControl(kStrip, 23);
    tkSetText(kStrip, 15, "");
    tkDisableControl(kStrip, 15);
    tkDisableControl(kStrip, 13);
}
