/*
 * Keeps the layer data's global pointer and frees array values before their controls.
 */
#include "data/models/modpath/modpath_layer_data.h"

ModpathLayerData* mpLayerData = nullptr;

void mpiFreeLayerData() {
    if (!mpLayerData) return;
    for (ArrayControl& a : mpLayerData->arrays) mfFreeArrayValues(&a);
    delete mpLayerData;
    mpLayerData = nullptr;
}
