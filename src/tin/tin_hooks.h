// What the TINs ask of the data set and material subsystem while it is
// not connected to them directly: the data set list operations, the binary
// data set file, the program-wide elevation-rebuild flag and the current
// material. The data set subsystem fills the entries when it is connected;
// an empty entry does nothing and is named once on stderr, so a TIN built
// without it simply has no data sets.
#pragma once

#include <cstdint>
#include <cstdio>

struct DataSet;
struct DataSetList;
struct DataSetTimeStep;
struct Material;

struct TinHooks {
    // Data set lists.
    DataSet* (*fnNewFunction)(DataSetList* list) = nullptr;
    void (*fnNewElevationFunction)(DataSetList* list) = nullptr;
    void (*fnDeleteFunction)(DataSetList* list, DataSet** dataSet) = nullptr;
    void (*fnDeleteAllFunctions)(DataSetList* list) = nullptr;
    void (*fnResetFunction)(DataSet* dataSet) = nullptr;
    DataSetTimeStep* (*fniNewFunctionTimeStep)(DataSet* dataSet) = nullptr;
    void (*fnFreeFunctionTimeSteps)(DataSet* dataSet) = nullptr;
    void (*fnSortFunctionTimeSteps)(DataSet* dataSet) = nullptr;

    // The binary data set file. Arrays handed back are std::malloc'd.
    std::FILE* (*fnInitializeBinaryFile)(int version, int objectType, const char* path) = nullptr;
    void (*fnWriteScalarInfoToBinaryFile)(int valueCount, int cellCount, int objectId, const char* name,
                                          std::FILE* file) = nullptr;
    long (*fnWriteScalarTimeStepToBinaryFile)(int valueCount, int cellCount, const std::uint8_t* active,
                                              const float* values, double time, std::FILE* file) = nullptr;
    float* (*fnGetScalarDataFromBinaryFile)(const char* path, long offset, int valueCount, int cellCount,
                                            std::uint8_t** active) = nullptr;
    float* (*fnGetVectorDataFromBinaryFile)(const char* path, long offset, int valueCount, int cellCount,
                                            std::uint8_t** active) = nullptr;

    // The program-wide elevation-rebuild flag.
    std::uint8_t* fnDataSetsChanged = nullptr;

    // Contours: frees a TIN's list of placed contour labels.
    void (*cnFreeContourLabelList)(void** labels) = nullptr;

    // Materials: the current material, its change, its name and the editor.
    Material* (*currentMaterial)() = nullptr;
    void (*setCurrentMaterial)(Material* material) = nullptr;
    const char* (*materialName)(const Material* material) = nullptr;
    void (*mlMaterialsEditorDialog)() = nullptr;
};

extern TinHooks tnHooks;

// Raises the program-wide elevation-rebuild flag.
void tniRaiseDataSetsChanged();
