// The registry of the rendered pictures' groups. The shading pass draws
// fixed groups in a fixed order; the interface of the subsystem that holds
// a group's objects fills its entry when it is connected (app/wiring.cpp).
// The render core knows the order and the groups' names, not what they
// draw; the plot axes are its own.
#pragma once

struct SdShadePass;
struct SdHiddenLinePass;

// The groups in the order of the shading pass.
enum SdSceneGroup {
    SD_GROUP_BOREHOLES,
    SD_GROUP_SOLIDS,
    SD_GROUP_TINS,
    SD_GROUP_CROSS_SECTIONS,
    SD_GROUP_MESH_SHELL,
    SD_GROUP_GRID_SHELL,
    SD_GROUP_GRID_2D,
    SD_GROUP_MESH_2D,
    SD_GROUP_SCATTER_2D,
    SD_GROUP_MESH_3D,
    SD_GROUP_GRID_3D,
    SD_GROUP_SCATTER_3D,
    SD_GROUP_ISO_SURFACES,
    SD_GROUP_TIN_VECTORS,
    SD_GROUP_MESH_2D_VECTORS,
    SD_GROUP_GRID_2D_VECTORS,
    SD_GROUP_MESH_3D_VECTORS,
    SD_GROUP_GRID_3D_VECTORS,
    SD_GROUP_PATHLINES,
    SD_GROUP_PLOT_AXES,
    SD_GROUP_COUNT
};

struct SdSceneGroupEntry {
    // Before a picture: brings the group's display lists up to date.
    void (*prepare)() = nullptr;
    // The census: adds the group's polygons to *count and clears *plain
    // when it counted an object that can carry data colours.
    void (*count)(long long* count, bool* plain) = nullptr;
    // Shades the group's objects; false ends the pass (a store failed).
    bool (*shade)(SdShadePass* pass) = nullptr;
    // Stores the group's polygons and segments for the hidden-line picture.
    void (*hiddenLines)(SdHiddenLinePass* pass) = nullptr;
};

extern SdSceneGroupEntry sdSceneGroups[SD_GROUP_COUNT];

// The group's name ("TINs", "2D grid cells", ...), for the wiring test.
const char* sdSceneGroupName(int group);

// Fills the render core's own group, the plot axes.
void sdConnectPlotAxesGroup();
