// What the settings passes ask of subsystems that own their own sections or
// state and are not built yet. Each subsystem fills its entries when it is
// connected; the passes call an entry only when it is filled. An empty
// entry's step is skipped quietly (its sections are neither read nor
// written, their keys stay in the file untouched; the state it resets stays
// as it is) and its name is kept for gsEmptySettingsHooks.
#pragma once

#include <string>
#include <vector>

struct StoredView;

struct SettingsHooks {
    // Where the models' save dialogs start until a model is read or saved
    // (a seam the tests fill).
    void (*getStartDirectory)(std::string& directory) = nullptr;        // daProjectDirectory

    // Foundation: the global tolerances (gmTolerance, gmZTolerance).
    void (*setGeometricTolerances)(double tolerance, double zTolerance) = nullptr;

    // The view: load fills the record from the current view, apply makes
    // the record the current view (recomputing what depends on it).
    void (*loadView)(StoredView* view) = nullptr;
    void (*applyView)(const StoredView* view) = nullptr;

    // Section readers and writers of other subsystems (writers take the
    // file and an ignored 0).
    void (*fdRead2DGridDefaults)(const char* file) = nullptr;
    void (*fdRead3DGridDefaults)(const char* file) = nullptr;
    void (*fdReadGridCreationDefaults)(const char* file) = nullptr;
    void (*fdWriteGridCreationDefaults)(const char* file, int) = nullptr;

    // Module state reset by a fresh start (defaults mode).
    void (*obInitPlotDefaults)() = nullptr;
    void (*daInitFileFilters)() = nullptr;

};

extern SettingsHooks gsSettingsHooks;

