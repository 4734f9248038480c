#include "app/wiring.h"

#include "display/contour/contour.h"
#include "files/file_filters.h"
#include "grid/grid_create.h"
#include "interp/scatter/scatter.h"
#include "media/dxf_export.h"
#include "mesh/mesh.h"
#include "render/render_hooks.h"
#include "tin/tin_connect.h"
#include "mesh/edit/mesh_edit.h"
#include "toolkit/toolkit.h"

void zuvConnectSubsystems() {
    toolkitConnect();
    renderConnect();
    mediaConnect();
    meshConnect();
    meEditConnect();
    gdConnectGrids();
    gdConnectGridDisplay();
    cnConnectContours();
    tnConnectEditing();
    ouInstallFileFilters();
    scConnectScatter();
}
