// A material list of the test's own in the program's global, and the list
// the test found put back afterwards with its current and default
// materials. A test that put a fresh list over the one it found and deleted
// its own at the end dropped the found one unfreed (a leak once another
// test had left it there, in one process) and left the tests after it
// without a list, or naming a current material of a list gone.
#pragma once

#include "data/datasets/material.h"

namespace zuvtest {

class OwnMaterials {
public:
    OwnMaterials() : found_(mlMaterialList), current_(mlCurrentMaterial), default_(mlDefaultListMaterial) {
        mlMaterialList = mlInitializeMaterialList();
    }
    // Whatever list the global holds now is the test's (one File > New
    // made in between included) and goes.
    ~OwnMaterials() {
        mlDeleteMaterialList();
        mlMaterialList = found_;
        mlCurrentMaterial = current_;
        mlDefaultListMaterial = default_;
    }
    OwnMaterials(const OwnMaterials&) = delete;
    OwnMaterials& operator=(const OwnMaterials&) = delete;

private:
    MaterialList* found_;
    Material* current_;
    Material* default_;
};

}  // namespace zuvtest
