// The mesh modules' own menu state: which items of Build Mesh (popup 5)
// and Modify Mesh (popup 6) of the 2D mesh and of Meshes (popup 5) of the
// 3D mesh the data and the selections allow. Items this build cannot carry
// out stay greyed whatever the state says.
#pragma once

struct MeshMenuWish {
    int item;
    bool enabled;
};

// One row per item the update sets; the result is the number of rows.
int meiBuildMeshMenuWishes(MeshMenuWish* rows);
int meiModifyMeshMenuWishes(MeshMenuWish* rows);
int mei3DMeshMenuWishes(MeshMenuWish* rows);

void meUpdateBuildMeshMenu();
void meUpdateModifyMeshMenu();
void meUpdate3DMeshMenu();
