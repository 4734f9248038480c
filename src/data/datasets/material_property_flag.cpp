/*
 * Holds one global flag and prints it as a text line.
 */
#include "data/datasets/material_property_flag.h"

int mlMaterialPropertyFlag = 0;

void mlSetMaterialPropertyFlag(int value) { mlMaterialPropertyFlag = value; }

bool mlWriteMaterialPropertyFlag(std::FILE* file) {
    // A null file also gives false, before anything is written; fprintf reports failure as a
    // negative count.
    return file && std::fprintf(file, "MP1  %d\n", mlMaterialPropertyFlag) >= 0;
}
