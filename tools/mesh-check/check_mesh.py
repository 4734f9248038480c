#!/usr/bin/env python3
"""Checks a refined 2D or 3D mesh against the mesh it came from, both given
as legacy VTK files, with VTK's own filters and numpy, independently of the
program.

2D: every cell of positive signed area (on its corners), the total area
unchanged, the boundary edges (vtkFeatureEdges) as long as the original
outline, and no non-manifold edge.

3D: every cell of positive volume (vtkCellSizeFilter) and the volumes
summing to the original's (within the relative tolerance, 1e-9 unless
given: a hexahedron with warped faces has no one volume), every face of
the refined mesh's surface (vtkDataSetSurfaceFilter) on the original's
surface and their areas summing to its area (so no inner face hangs), and
no non-manifold or open edge on that surface.

Usage: check_mesh.py ORIGINAL.vtk REFINED.vtk [VOLUME_TOLERANCE]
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


SOLID = {10, 12, 13, 14}  # tetrahedron, hexahedron, wedge, pyramid


def is_solid(grid):
    return all(grid.GetCellType(i) in SOLID for i in range(grid.GetNumberOfCells()))


def volumes(grid):
    sizes = vtk.vtkCellSizeFilter()
    sizes.SetInputData(grid)
    sizes.SetComputeVertexCount(False)
    sizes.SetComputeLength(False)
    sizes.SetComputeArea(False)
    sizes.SetComputeVolume(True)
    sizes.Update()
    return vtk_to_numpy(sizes.GetOutput().GetCellData().GetArray("Volume")).astype(np.float64)


def surface(grid):
    filt = vtk.vtkDataSetSurfaceFilter()
    filt.SetInputData(grid)
    filt.Update()
    tri = vtk.vtkTriangleFilter()
    tri.SetInputConnection(filt.GetOutputPort())
    tri.Update()
    return filt.GetOutput(), tri.GetOutput()


def area(poly):
    total = 0.0
    for i in range(poly.GetNumberOfCells()):
        total += poly.GetCell(i).ComputeArea()
    return total


def check_solid(original, refined, tolerance):
    faults = []
    before, after = volumes(original), volumes(refined)
    if np.any(after <= 0):
        faults.append(f"{int(np.sum(after <= 0))} cells of volume <= 0")
    if abs(after.sum() - before.sum()) > tolerance * abs(before.sum()):
        faults.append(f"volume {after.sum():.17g} for {before.sum():.17g}")
    _, outer = surface(original)
    faces, triangles = surface(refined)
    bounds = outer.GetBounds()
    size = max(bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4])
    distance = vtk.vtkImplicitPolyDataDistance()
    distance.SetInput(outer)
    off = 0
    for i in range(faces.GetNumberOfCells()):
        ids = faces.GetCell(i).GetPointIds()
        pts = np.array([faces.GetPoint(ids.GetId(k)) for k in range(ids.GetNumberOfIds())])
        if any(abs(distance.EvaluateFunction(list(p))) > 1e-9 * size for p in list(pts) + [pts.mean(axis=0)]):
            off += 1
    if off:
        faults.append(f"{off} surface faces off the original surface")
    if abs(area(triangles) - area(outer)) > 1e-9 * area(outer):
        faults.append(f"surface area {area(triangles):.17g} for the original's {area(outer):.17g}")
    features = vtk.vtkFeatureEdges()
    features.SetInputData(faces)
    features.SetBoundaryEdges(True)
    features.SetNonManifoldEdges(True)
    features.SetFeatureEdges(False)
    features.SetManifoldEdges(False)
    features.Update()
    if features.GetOutput().GetNumberOfCells():
        faults.append(f"{features.GetOutput().GetNumberOfCells()} open or non-manifold surface edges")
    return faults, f"{len(after)} cells, volume {after.sum():.12g}, {faces.GetNumberOfCells()} surface faces"


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    original, refined = read(argv[1]), read(argv[2])
    if is_solid(original) and is_solid(refined):
        faults, figures = check_solid(original, refined, float(argv[3]) if len(argv) == 4 else 1e-9)
        for f in faults:
            print(f)
        if faults:
            return 1
        print(f"ok: {figures}")
        return 0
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
