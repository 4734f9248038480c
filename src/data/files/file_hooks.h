// What the file layer needs of subsystems that are not part of this build
// yet: one row per function, named after it, filled by that subsystem when
// it connects itself. An empty row means the subsystem is missing; the
// callers say so to the user and change nothing.
#pragma once

#include <cstdio>

struct DaFileHooks {
    // ---- Readers of the other kinds that File Open and the project file
    // name, filled by their subsystems. Those given the stream go on after
    // the file's identifier and leave closing it to the caller.
    // Reads the image registration file and samples the image for drawing.
    void (*daReadImageRegistrationFile)(const char* path) = nullptr;
    // The observation files; `name` is the file's name for the messages.
    void (*obImportGageFile)(std::FILE* file, const char* name) = nullptr;
    void (*obImportMT3DWellFile)(std::FILE* file, const char* name) = nullptr;
    // The settings file, read by the shell's settings passes.
    void (*gsInitializeGlobalVariables)(const char* fileName) = nullptr;

    // ---- Writers of the other kinds that Save As offers, and whether
    // there is anything of the kind to write (true when written).
    bool (*tmWriteImageRegistrationFile)(const char* path) = nullptr;
    // True while a transport simulation is in memory.
};

extern DaFileHooks daFileHooks;
