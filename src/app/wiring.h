// The one place where the subsystems are connected to each other.
//
// A subsystem that fills entries of another's hook table does it in one
// connect function of its own folder; zuvConnectSubsystems calls each of
// them, once at start-up before the settings are read. The program's main
// function and the tests' program body both call it, so a test runs with the
// wiring the program has.
#pragma once

void zuvConnectSubsystems();

// The part of the wiring that fills the render core's registries: each
// subsystem's scene drawers, steps of the extents walk, legends and view
// steps, the selection markers and the DXF export's layers.
// zuvConnectSubsystems calls it; a test that draws a scene without the rest
// of the program calls it alone.
void zuvConnectScene();

// What the records and readers of the lower tiers need of the interfaces to
// keep in step when they change: a deleted record leaves the selections, a
// reader that replaces an object deletes the old one with all that points
// into it, and frames the view on what it read. gsConnectShell calls it, so
// every process that holds the shell (the program, the test programs, the
// fuzz targets) keeps its records alike.
void zuvConnectUpkeep();

// The subsystems' groups of the rendered pictures on their own, for tests
// that shade without the rest of the program (zuvConnectSubsystems calls
// it).
void zuvConnectShading();
