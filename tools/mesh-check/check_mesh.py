#!/usr/bin/env python3
"""Checks a refined 2D mesh against the mesh it came from, both given as
legacy VTK files, with VTK's own filters and numpy, independently of the
program: every cell of positive signed area (on its corners), the total
area unchanged, the boundary edges (vtkFeatureEdges) as long as the
original outline, and no non-manifold edge.

Usage: check_mesh.py ORIGINAL.vtk REFINED.vtk
Prints one line per fault and exits 1 when there is any, else prints
"ok" with the figures and exits 0.
"""
import sys

import numpy as np
import vtk
from vtk.util.numpy_support import vtk_to_numpy

LINEAR = {5: 3, 9: 4, 22: 3, 23: 4}  # cell type: corners (quadratic ones first)


def read(path):
    reader = vtk.vtkUnstructuredGridReader()
    reader.SetFileName(path)
    reader.Update()
    grid = reader.GetOutput()
    if grid.GetNumberOfCells() == 0:
        raise SystemExit(f"{path}: no cells")
    return grid


def signed_areas(grid):
    points = vtk_to_numpy(grid.GetPoints().GetData()).astype(np.float64)
    areas = []
    for i in range(grid.GetNumberOfCells()):
        cell = grid.GetCell(i)
        corners = LINEAR.get(cell.GetCellType())
        if corners is None:
            raise SystemExit(f"cell {i}: type {cell.GetCellType()} is not a 2D element")
        ids = [cell.GetPointId(k) for k in range(corners)]
        xy = points[ids, :2]
        x, y = xy[:, 0], xy[:, 1]
        areas.append(0.5 * np.sum(x * np.roll(y, -1) - np.roll(x, -1) * y))
    return np.array(areas)


def edges(grid, boundary):
    surface = vtk.vtkDataSetSurfaceFilter()
    surface.SetInputData(grid)
    surface.SetNonlinearSubdivisionLevel(0)
    surface.Update()
    features = vtk.vtkFeatureEdges()
    features.SetInputConnection(surface.GetOutputPort())
    features.SetBoundaryEdges(boundary)
    features.SetNonManifoldEdges(not boundary)
    features.SetFeatureEdges(False)
    features.SetManifoldEdges(False)
    features.Update()
    out = features.GetOutput()
    length = 0.0
    for i in range(out.GetNumberOfCells()):
        ids = out.GetCell(i).GetPointIds()
        a = np.array(out.GetPoint(ids.GetId(0)))
        b = np.array(out.GetPoint(ids.GetId(1)))
        length += float(np.linalg.norm(b - a))
    return out.GetNumberOfCells(), length


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    original, refined = read(argv[1]), read(argv[2])
    faults = []
    before, after = signed_areas(original), signed_areas(refined)
    if np.any(after <= 0):
        faults.append(f"{int(np.sum(after <= 0))} cells of area <= 0")
    if abs(after.sum() - before.sum()) > 1e-9 * abs(before.sum()):
        faults.append(f"area {after.sum():.17g} for {before.sum():.17g}")
    _, outline = edges(original, True)
    _, boundary = edges(refined, True)
    if abs(boundary - outline) > 1e-9 * outline:
        faults.append(f"boundary length {boundary:.17g} for the outline's {outline:.17g}")
    nonmanifold, _ = edges(refined, False)
    if nonmanifold:
        faults.append(f"{nonmanifold} non-manifold edges")
    for f in faults:
        print(f)
    if faults:
        return 1
    print(f"ok: {len(after)} cells, area {after.sum():.12g}, boundary {boundary:.12g}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
