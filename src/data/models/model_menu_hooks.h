// What the model readers ask of the models' menus, which lie above them:
// greying and enabling the items after a simulation was read. The shell's
// wiring fills daModelMenuHooks when it connects (zuvConnectUpkeep). Without
// it (programs of the data and its work alone) there are no menus, and
// nothing is done.
#pragma once

struct DaModelMenuHooks {
    void (*mfUpdateMenu)() = nullptr;
    void (*mtUpdateMenu)() = nullptr;
};
extern DaModelMenuHooks daModelMenuHooks;
