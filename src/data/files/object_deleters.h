// Deleting one whole object before a reader or builder puts a new one in its
// place: the object with its data sets, and all that points into it. What
// points into it is kept by every tier up to the interfaces (selections, the
// edit window, sections and iso-surfaces cut from it, the models' links), so
// the deleters are the interfaces' (ui/files/new_project.cpp); they fill
// daObjectDeleters when the shell connects (zuvConnectUpkeep). Without them
// a delete is refused with a Stop message and the object stays.
#pragma once

struct DaObjectDeleters {
    void (*daDelete2DMesh)() = nullptr;
    void (*daDelete3DMesh)() = nullptr;
    void (*daDelete2DGrid)() = nullptr;
    void (*daDelete3DGrid)() = nullptr;
};
extern DaObjectDeleters daObjectDeleters;

void daDelete2DMesh();
void daDelete3DMesh();
void daDelete2DGrid();
void daDelete3DGrid();
