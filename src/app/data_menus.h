// The Data popups of the TIN, borehole, mesh, grid and scatter modules.
#pragma once

void gsiDoTinDataMenu(int item);
void gsiDoBoreholeDataMenu(int item);
void gsiDo2DMeshDataMenu(int item);
void gsiDo2DGridDataMenu(int item);
void gsiDo2DDataDataMenu(int item);
void gsiDo3DMeshDataMenu(int item);
void gsiDo3DGridDataMenu(int item);
void gsiDo3DDataDataMenu(int item);

// Whether item `item` of the Data popup of a module menu index is built.
bool gsDataCommandBuilt(int menuIndex, int item);

// The commands of the Data popups, by item table.
enum GsDataCommand : int {
    gdcNone = -1,
    gdcBrowser,
    gdcCalculator,
    gdcContourOpts,
    gdcDataColorOpts,
    gdcFringeOpts,
    gdcLabelOpts,
    gdcVectorOpts,
    gdcRampOpts,
    gdcCrossSectionOpts,
    gdcIsoOpts,
    gdcIsoVolumes,
    gdcFilmLoop,
    gdc3DTo2D,
    gdcMapElevations,
    gdcParticles,
    gdcCount
};
// The command at an item of a module menu index's Data popup.
int gsDataCommandAt(int menuIndex, int item);
// The argument the 3D grid's Contour Opts passes: the layer contouring
// option when only layer contours are shown and it is 1 to 3, else 0.
int gsi3DGridContourOption();
// The two value counts the Data Calculator is opened with.
void gsiCalculatorCounts(int module, int* first, int* second);
