/*
 * Routes the four public delete calls through one helper, which runs the matching row of
 * daObjectDeleters or shows a Stop message when that row is null.
 */
#include "data/files/object_deleters.h"

#include <string>

#include "foundation/messages.h"

DaObjectDeleters daObjectDeleters;

namespace {

void daiDelete(void (*deleter)(), const char* object) {
    if (deleter) {
        deleter();
        return;
    }
    const std::string text = std::string("No deleter of the ") + object + " is connected: it was not deleted.";
    gnMessage(mkStop, text.c_str());
}

}  // namespace

// The row is read at call time, so deleters may be connected after start-up.
void daDelete2DMesh() { daiDelete(daObjectDeleters.daDelete2DMesh, "2D mesh"); }
void daDelete3DMesh() { daiDelete(daObjectDeleters.daDelete3DMesh, "3D mesh"); }
void daDelete2DGrid() { daiDelete(daObjectDeleters.daDelete2DGrid, "2D grid"); }
void daDelete3DGrid() { daiDelete(daObjectDeleters.daDelete3DGrid, "3D grid"); }
