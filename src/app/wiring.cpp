#include "app/wiring.h"

#include "display/contour/contour.h"
#include "files/file_filters.h"
#include "geology/sections/section_commands.h"
#include "geology/boreholes/borehole.h"
#include "geology/solids/solid.h"
#include "grid/display/grid_dialogs.h"
#include "grid/grid_create.h"
#include "grid/grid_frame.h"
#include "grid/ortho/ortho.h"
#include "interp/scatter/scatter.h"
#include "map/featuredisplay/feature_display.h"
#include "map/featureedit/featureedit.h"
#include "map/map_conversions_connect.h"
#include "media/dxf_export.h"
#include "mesh/mesh.h"
#include "models/femwater/femwater_menu.h"
#include "models/mt3d/mt3d_options.h"
#include "models/seep2d/seep2d.h"
#include "render/render_hooks.h"
#include "select/select_connect.h"
#include "tin/tin_connect.h"
#include "mesh/display/mesh_display.h"
#include "mesh/edit/mesh_edit.h"
#include "toolkit/toolkit.h"

void zuvConnectSubsystems() {
    toolkitConnect();
    renderConnect();
    seConnectSelection();
    mediaConnect();
    meshConnect();
    meEditConnect();
    mdConnectMeshDisplayDialogs();
    gdConnectGrids();
    gdConnectGridDisplayDialogs();
    tnConnectEditing();
    ouInstallFileFilters();
    scConnectScatter();
    bhConnectBoreholes();
    soConnectSolids();
    mapConversionsConnect();
    feConnectFeatureEdit();
    dpConnectFeatureDisplay();
    xsConnectSections();
    spConnect();
    fwConnectFemwater();
    cnConnectContours();
    mtConnectDisplay();
}
