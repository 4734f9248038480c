// The SEEP2D files: the input (geometry) file, the super file that ties it
// to the names of the outside program's output, the solution-mesh file, and
// the commands that read and save them.
#pragma once

#include <cstdio>
#include <string>

struct Element;

// File kinds of a first line.
enum Seep2DFileKind : int { spGeometryFile = 0, spSolutionMeshFile = 1, spSuperFile = 2 };

// Deletes the 2D mesh and every SEEP2D datum tied to it; the options stay.
void spDeleteSeep2DData();

// Writes the 2D mesh with its conditions as a geometry file. True when the
// file was written; false when there was nothing to save, the user stopped at
// the bandwidth question, a value cannot be written in its column (Stop) or
// the file could not be written (Stop).
bool spWriteSeep2DGeometry(const char* path);
// Reads a geometry file from its start into the (empty) 2D mesh and closes
// it. 0 when read; 1 after a Stop naming the file and line, the half-read
// mesh deleted.
int spiReadSeep(std::FILE* file, const char* name);
// The rest of a super file whose first line the caller has read: false when
// the geometry file of its SEEP card was read. directory is the super
// file's own folder.
bool spiReadSeep2DSimulation(std::FILE* file, const char* directory);
// The kind of a first line; for the super and solution-mesh kinds the word
// is taken off the line.
int spiGetSeep2DFileType(std::string& line);
// 0 "seep", 1 "odat", 2 "ogeo", 3 "dset", 4 anything else; the word is
// taken off the line unless the result is 4.
int spiGetSuperCardType(std::string& line);
// Read Simulation: false when a file was read.
bool spOpenSeep2DFile();
// File Open of a super file: true when the file was found.
bool spReadSeep2DFile(std::FILE* file, const char* path);

int spiComputeBandwidth();
int spiElementBandwidth(const Element* element);

// The solution-mesh file after its first line: 0 when read (the file is
// closed), 1 on failure.
int spiReadSeep2DSolutionMesh(std::FILE* file, const char* name);

// A value in a column of the given width: fixed-point with the decimals
// asked for, fewer when it does not fit, then an exponent form that
// FORTRAN F and E input read. Always holds a decimal point.
std::string spiFitReal(double value, int width, int decimals, bool exponent);
