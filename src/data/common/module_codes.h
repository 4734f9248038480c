// The modules by code, as menus, settings and files number them; and the
// module whose objects the data set commands address.
#pragma once

enum : int {
    MODULE_TIN = 3,
    MODULE_BOREHOLE = 4,
    MODULE_SOLID = 5,
    MODULE_2DMESH = 6,
    MODULE_2DGRID = 7,
    MODULE_2DSCAT = 8,
    MODULE_3DMESH = 9,
    MODULE_3DGRID = 10,
    MODULE_3DSCAT = 11,
    MODULE_MAP = 12,
};

// The code of the current module (3 TINs, 4 boreholes, 5 solids, 8 2D
// scatter sets, 11 3D scatter sets, ...); kept by the application shell,
// read by the object lists and the data set commands.
extern int ModuleCode;
