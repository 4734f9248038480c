// DXF export of the scene: the export file and its state, the current layer
// and colour, and the entity writers every drawing routine calls while the
// export is open (dxExporting set, see media/dxf_color.h). There is no
// separate export pass: the export is opened, the scene is drawn as usual,
// and the end of the scene drawing closes the file.
#pragma once

#include <string>

struct Borehole;
struct TinTriangle;
struct TriList;
struct DisplayStyle;

// The save dialog ("Enter the DXF file name:") with the last directory and
// name, then dxiOpenExport on the chosen path. 1 when the file is open.
int dxBeginExport();
// Opens `path` and writes the header (scene extents), the empty TABLES and
// BLOCKS sections and the start of ENTITIES; sets up the view axes from the
// current view. 1 when open, 0 when the file cannot be created (nothing is
// said). Does not set dxExporting: the File command does.
int dxiOpenExport(const char* path);
// Ends the ENTITIES section and the file, and closes it. Nothing when no
// file is open.
void dxEndExport();
inline void dxEndFile() { dxEndExport(); }
// Closes an export that could not be finished (the scene drawing was
// interrupted): the file is ended so that what it holds is readable, the
// flag is cleared, and the user is told that the export was cancelled.
void dxCancelExport();
// True while an export file is open.
bool dxExportOpen();
// The path of the last export.
const std::string& dxLastExportPath();

// Replaces in the caller's string every character that is not an ASCII
// letter, digit or '_' by '_', and makes it the current layer.
void dxSetLayer(char* name);
inline void dxSetLayerName(char* name) { dxSetLayer(name); }
const char* dxCurrentLayer();
// Makes a layer of an imported drawing the current layer under its own
// name: letters, digits, '$', '-' and '_' are kept, every other character
// becomes '_', and an empty name is layer "0".
void dxSetSourceLayer(const char* name);

void dxWriteLine(double x1, double y1, double z1, double x2, double y2, double z2);
void dxWritePoint(double x, double y, double z);
void dxWriteCircle(double x, double y, double radius);
// Point symbols 0 to 9 as LINEs or a CIRCLE, half size truncate(size / 2)
// pixels turned into world units.
void dxWriteSymbol(double x, double y, double z, int type, int size);
void dxWriteText(const char* text, double x, double y, double z, const DisplayStyle* style);
void dxWritePolylineHeader(int closed);
void dxWriteVertex(double x, double y, double z);
void dxWriteSeqend();
void dxWriteTinTriangle(const TinTriangle* triangle);
inline void dxWriteTriangleFace(const TinTriangle* triangle) { dxWriteTinTriangle(triangle); }
// One 3DFACE a triangle with edge flags from its kind; colour -1 keeps the
// current one.
void dxWrite3DFaces(const TriList* list, int color);
// One LINE per outline edge of kinds 0 to 3 and per segment (kind 4).
void dxWriteTriListEdges(const TriList* list, int color);
// A hole's intervals as cylinders of 3DFACEs in their materials' colours.
void dxWriteBoreholeCylinders(const Borehole* borehole);

// Connects the DXF export to the plot axes (see app/wiring.h).
void mediaConnect();
// Connects it to the scene pass: the layer of each item, and the end of
// the file with the pass.
void dxConnectScene();
