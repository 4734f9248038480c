// The attribute dialogs of the coverage types whose objects carry no
// boundary conditions: the refinement of 2D mesh points, the material of
// 2D mesh polygons and the layer properties of layer coverages' polygons.
// Each works on every selected object of the current coverage; nothing
// suitable selected returns false without a dialog.
#pragma once

// "2D Mesh Point Attributes" (window 274) for the selected plain points:
// true after OK with its Refine Point box set (each point then refined to
// the element size); OK with the box clear frees their refinement and
// returns false; Cancel changes nothing and returns false.
bool feMeshPointAttributesDialog();
// The Materials Editor for the selected polygons of a 2D mesh coverage;
// true when OK gave them its current material.
bool feAssignPolygonMaterial();
// "Feature Polygon Attributes" (window 240) for the selected polygons of a
// layer coverage: the thirteen layer properties, each with its use box.
bool feLayerPolygonAttributesDialog();
// "Feature Polygon Attributes" (window 241) for the selected polygons of an
// areal coverage: recharge, evapotranspiration and HTOP. Series deleted in
// the editor leave no polygon naming them, after OK or Cancel.
bool feArealPolygonAttributesDialog();
