// The TIN module's menu state: which items of Build TIN (popup 5) and
// Modify TIN (popup 6) the data and the selections allow. Items this build
// cannot carry out stay greyed whatever the state says.
#pragma once

constexpr int kBuildTinMenu = 5;
constexpr int kModifyTinMenu = 6;

// The items each update sets, and whether the state allows each one.
struct TinMenuWish {
    int item;
    bool enabled;
};

// The wishes of the two menus from the TIN list, the active TIN and the
// selections, one row per item the update sets; the result is the number
// of rows (8 for Build TIN, 7 for Modify TIN).
int tniBuildTinMenuWishes(TinMenuWish* rows);
int tniModifyTinMenuWishes(TinMenuWish* rows);

void tnDisableBuildTinMenu();
void tnDisableModifyTinMenu();
void tnUpdateBuildTinMenu();
void tnUpdateModifyTinMenu();
