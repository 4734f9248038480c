#!/usr/bin/env python3
"""Writes resources/zuv/menus.zrc: the menu bar of every module.

Each popup is a list of (position, text); the positions between them are
separators. Run from the repository root after changing a popup.
"""

FILE = [(0, "&New"), (2, "&Open..."), (3, "&Save..."), (5, "&Import..."), (6, "&Export..."),
        (8, "Save &Defaults"), (9, "&Get Info..."), (10, "Edi&t File..."), (12, "&Print..."), (17, "E&xit")]
EDIT = [(0, "&Delete"), (1, "Delete &All"), (3, "&Select All"), (4, "&Unselect All"), (5, "Select With &Poly"),
        (6, "Se&lect From List"), (8, "Attri&butes..."), (9, "&Materials..."), (10, "Do Not Con&firm Deletions"),
        (12, "&Copy To Clipboard")]
DISPLAY = [(0, "&Display Opts..."), (1, "&Background Color..."), (3, "&Hide"), (4, "&Show"), (5, "&Isolate"),
           (7, "&Lighting Opts..."), (8, "Shadi&ng Options..."), (9, "Shad&e"), (11, "Dra&wing Grid Opts..."),
           (13, "Manual &Redraw")]
DISPLAY_MAP = DISPLAY + [(15, "O&pen/Close Plot Window"), (16, "&Obs. Plot Options...")]
VIEW = [(0, "&Refresh"), (1, "&Frame Image"), (2, "&Set Wind Bounds..."), (3, "&Z Magnification..."),
        (5, "Plot A&xes Opts..."), (6, "&Triad Opts..."), (8, "Vie&wing Mode..."), (9, "View &Angle..."),
        (10, "&Plan View"), (11, "&Oblique View"), (12, "Fro&nt View"), (13, "Si&de View"), (15, "&View Last")]

DATA_TEXTS = ["Data &Browser...", "&Data Calculator...", "&Contour Opts...", "Data &Color Opts...",
              "&Fringe Opts...", "Contour &Label Opts...", "&Vector Opts...", "Colo&r Ramp Opts...",
              "Cro&ss Section Opts...", "&Iso-surface Opts...", "Is&o-surface Volumes...", "Fil&m Loop...",
              "3D d&ata -> 2D data", "Map &Elevations...", "Par&ticle/Paths..."]
# Item index of each data command per module (None: not offered).
DATA_COLUMNS = {
    "tin":      [0, 1, 2, None, 3, 4, 5, 6, None, None, None, 7, None, 9, 10],
    "borehole": [0, 1, None, None, 2, None, None, 3, None, None, None, None, None, None, None],
    "2dmesh":   [0, 1, 2, None, 3, 4, 5, 6, None, None, None, 7, None, 9, 10],
    "2dgrid":   [0, 1, 2, None, 3, 4, 5, 6, None, None, None, 7, None, 9, 10],
    "2dscat":   [0, 1, None, 2, 3, None, None, 4, None, None, None, None, None, None, 6],
    "3dmesh":   [0, 1, 2, None, 3, 4, 5, 6, 7, 8, 9, 10, None, None, 12],
    "3dgrid":   [0, 1, 2, None, 3, 4, 5, 6, 7, 8, 9, 10, 12, None, 13],
    "3dscat":   [0, 1, None, 2, 3, None, None, 4, None, None, None, None, None, None, 6],
}


def data(module):
    return sorted((i, DATA_TEXTS[k]) for k, i in enumerate(DATA_COLUMNS[module]) if i is not None)


BUILD_TIN = [(0, "&New TIN..."), (1, "M&ake TIN Active"), (3, "Triangulati&on Opts..."), (4, "&Triangulate"),
             (6, "TIN -> 2D Scatter &Points"), (7, "TIN -> 2D &Mesh"), (8, "&Extrude TIN -> Solid"),
             (9, "&Fill Between TINs -> Solid"), (10, "Fill &Between TINs -> 3D Mesh"),
             (11, "T&IN Boundary -> Polygon")]
MODIFY_TIN = [(0, "&Vertex Opts..."), (1, "Loc&k/Unlock Vertices"), (3, "&Breakline Opts..."),
              (4, "&Add Breakline(s)"), (6, "&Snap Vertices to TIN"), (7, "Fin&d Duplicates"),
              (8, "&Uniformly Subdivide TIN..."), (10, "&Length Ratio..."), (11, "Selec&t Boundary Triangles"),
              (13, "&Intersect TINs")]
BOREHOLES = [(0, "Bor&ehole Editor..."), (1, "Copy &Boreholes..."), (2, "&Lock Boreholes"), (4, "Auto &Select"),
             (6, "&Contacts -> TIN..."), (7, "&Watertable -> TIN..."), (8, "&Add Contacts to TIN"),
             (9, "&Intersect With TINs"), (11, "Con&tacts -> 2D Scatter Points..."),
             (12, "Sample &Data -> 3D Scatter Points..."), (13, "Watertable -> 2D Scatter &Points..."),
             (15, "Sample Data -> Strati&graphy..."), (17, "&Regions -> 3D Mesh...")]
SOLIDS = [(0, "Set &Operations..."), (2, "&Cube..."), (3, "&Sphere..."), (4, "C&ylinder..."), (5, "&Prism...")]
BUILD_MESH = [(0, "&Triangulate"), (1, "&Rectangular Patch"), (2, "Triangular &Patch"),
              (4, "Fin&d Duplicate Nodes..."), (5, "Find &Element..."), (6, "Fi&nd Node..."),
              (8, "Me&sh -> 2D Scatter Points"), (9, "Mes&h -> TIN")]
MODIFY_MESH = [(0, "N&ode Interp Opts..."), (1, "&Interp Nodes"), (2, "&Node Opts..."), (3, "&Lock All Nodes"),
               (5, "&Aspect Ratio..."), (6, "&Select Thin Triangles"), (8, "Add &Breaklines"),
               (9, "&Merge Triangles"), (10, "Split &Quadrilaterals"), (11, "&Convert Elements"),
               (12, "Re&fine Elements"), (13, "Rela&x Opts..."), (15, "&Renumber")]
SEEP2D = [(0, "&Read Simulation..."), (1, "&Save Simulation..."), (2, "&Delete Simulation..."),
          (3, "&Check Simulation..."), (4, "R&un SEEP2D..."), (5, "R&ead Solution..."),
          (7, "&Analysis Options..."), (8, "&Material Properties..."), (10, "D&isplay Opts..."),
          (11, "&Node BC..."), (12, "&Flux BC..."), (13, "De&lete BC")]
GRIDS_2D = [(0, "&Create Grid..."), (2, "Me&rge Selected"), (3, "&Activate Selected"), (4, "&Inactivate Selected"),
            (6, "&Find Cell..."), (8, "Grid -> 2D Scatter &Points"), (9, "Grid -> &TIN"), (10, "Grid -> 2D &Mesh")]
SCATTER_2D = [(0, "&Make Set Active"), (2, "&Bounding Grid..."), (4, "&Activate Selected"),
              (5, "&Inactivate Selected"), (7, "&Find Point..."), (9, "Sca&tter Points -> TIN"),
              (10, "Scatter Poi&nts -> Mesh Nodes")]
SCATTER_3D = [(0, "M&ake Set Active"), (2, "&Bounding Grid..."), (4, "&Activate Selected"),
              (5, "&Inactivate Selected"), (7, "&Find Point..."), (9, "Scatter Points -> 3D &Mesh Nodes")]
INTERPOLATION = [(0, "&Read Script..."), (2, "&Interp. Opts..."), (4, "...&to Active TIN"), (5, "...to 2D Me&sh"),
                 (6, "...to 2D G&rid"), (7, "...to 3D &Mesh"), (8, "...to 3D &Grid"), (10, "&Jackknifing")]
MESHES_3D = [(0, "&Classify Elements"), (1, "&Lock All Nodes"), (3, "Fin&d Duplicate Nodes..."),
             (4, "Find &Element..."), (5, "Fi&nd Node..."), (7, "&Tesselate"), (8, "&Renumber"),
             (9, "Re&fine Elements..."), (11, "&Mesh -> 3D Scatter Points"), (13, "Check &Quality...")]
FEMWATER = [(0, "&Read Simulation..."), (1, "&Save Simulation..."), (2, "De&lete Simulation..."),
            (3, "C&heck Simulation..."), (4, "Run FEM&WATER..."), (6, "&Titles..."), (7, "Run &Options..."),
            (8, "&Initial Conditions..."), (9, "It&eration Parameters..."), (10, "Particle Trackin&g..."),
            (11, "Time Co&ntrol..."), (12, "Out&put Control..."), (13, "&Fluid Properties..."),
            (14, "&Material Properties..."), (16, "&BC Display Opts..."), (17, "&Variable BC Opts..."),
            (18, "&Assign Node/Face BC..."), (19, "Point Source/Sin&k BC..."), (20, "&Delete BC"),
            (22, "Canal Reach Attrib&utes..."), (23, "&Canal Reach Node Attributes..."),
            (24, "Reach Node <-> Reach Verte&x"), (25, "&Reverse Reach Direction"),
            (26, "C&anal Simulation Opts...")]
GRIDS_3D = [(0, "&Create Grid..."), (2, "&Merge Selected"), (3, "&Activate Selected"), (4, "&Inactivate Selected"),
            (6, "&Find Cell..."), (8, "Grid -> 3D Scatter &Points"), (9, "&Grid -> 3D Mesh"),
            (10, "G&rid -> 2D Grid")]
MODFLOW = [(0, "&Read Simulation..."), (1, "&Save Simulation..."), (2, "&Delete Simulation"),
           (3, "&Check Simulation..."), (4, "R&un MODFLOW"), (6, "Display &Opts..."),
           (7, "&Point Sources/Sinks..."), (8, "&Areal Sources/Sinks..."), (9, "&Toggle Barrier"),
           (10, "Cell Attr&ibutes..."), (11, "Materia&l Properties..."), (13, "&Basic Package..."),
           (14, "O&utput Control..."), (15, "BC&F Package...")] + list(enumerate(
    ["&Well Package...", "Drai&n Package...", "Ri&ver Package...", "&ET Package...", "General &Head Package...",
     "Rechar&ge Package...", "S&IP Package...", "SSOR Pac&kage...", "&PCG2 Package...", "&HFB Package...",
     "Strea&m Package...", "Time &Var. Head Package..."], start=16))
MODPATH = [(0, "&New Simulation"), (1, "&Read Simulation..."), (2, "&Save Simulation..."),
           (3, "&Delete Simulation"), (4, "Check Simu&lation..."), (5, "R&un MODPATH"), (7, "Display &Opts..."),
           (8, "&Cell Attributes..."), (10, "&General Opts..."), (11, "L&ayer Data..."),
           (12, "Ou&tput Options..."), (14, "I&FACE"), (15, "&ITOP"), (17, "&Particle Options..."),
           (18, "G&enerate Particles..."), (19, "Release Ti&mes...")]
MT3D = [(0, "&Read Simulation..."), (1, "&Save Simulation..."), (2, "&Delete Simulation"),
        (3, "&Check Simulation..."), (4, "R&un MT3D..."), (6, "Display &Opts..."), (7, "&Point Sources/Sinks..."),
        (8, "&Areal Sources/Sinks..."), (9, "C&ell Attributes..."), (10, "Materia&l Properties..."),
        (12, "&Basic Transport Package..."), (13, "Ad&vection Package..."), (14, "D&ispersion Package..."),
        (15, "Source/Sink &Mixing Package..."), (16, "C&hemical Reaction Package...")]
FEATURES = [(0, "&Display Opts..."), (1, "Attri&butes..."), (2, "D&elete"), (4, "&Coverages..."),
            (5, "B&uild Polygons"), (6, "C&lean..."), (8, "&Vertices<->Nodes"), (9, "Reverse Arc Directio&n"),
            (10, "&Redistribute Vertices..."), (11, "Grid &Frame"), (12, "Arc(&s) -> Cross Section"),
            (13, "&Activate Cells in Coverage(s)"), (15, "&Map -> 2D Mesh"), (16, "&Map -> 2D Grid"),
            (17, "Ma&p -> 3D Grid"), (19, "Map -> MODFLO&W"), (20, "Ma&p -> MODPATH"), (21, "Map -> M&T3D")]
DRAWING = [(0, "&Display Opts..."), (1, "&Attributes..."), (2, "D&elete"), (4, "Drawing De&pth"),
           (6, "Move to &Front"), (7, "Move to &Back"), (8, "Sh&uffle Up"), (9, "Shuffle D&own")]
IMAGES = [(0, "Display &Opts..."), (1, "I&mport..."), (2, "&Delete"), (4, "&Register..."),
          (5, "&Export region..."), (6, "Resam&ple"), (7, "&Fit Entire"), (8, "Screen C&apture")]
DXF = [(0, "Display &Opts..."), (1, "I&mport..."), (2, "&Delete"), (4, "DXF -> Feature O&bjects"),
       (5, "DXF -> &TIN")]

SHARED = [("&File", FILE), ("&Edit", EDIT), ("&Display", DISPLAY), ("&View", VIEW)]
MENUS = [
    ("TIN", SHARED + [("D&ata", data("tin")), ("&Build TIN", BUILD_TIN), ("&Modify TIN", MODIFY_TIN)]),
    ("borehole", SHARED + [("D&ata", data("borehole")), ("&Boreholes", BOREHOLES)]),
    ("solid", SHARED + [("&Solids", SOLIDS)]),
    ("2D mesh", SHARED + [("D&ata", data("2dmesh")), ("&Build Mesh", BUILD_MESH), ("&Modify Mesh", MODIFY_MESH),
                          ("&SEEP2D", SEEP2D)]),
    ("2D grid", SHARED + [("D&ata", data("2dgrid")), ("&Grids", GRIDS_2D)]),
    ("2D scatter point", SHARED + [("D&ata", data("2dscat")), ("&Scatter Points", SCATTER_2D),
                                   ("&Interpolation", INTERPOLATION)]),
    ("3D mesh", SHARED + [("D&ata", data("3dmesh")), ("&Meshes", MESHES_3D), ("FEM&WATER", FEMWATER)]),
    ("3D grid", SHARED + [("D&ata", data("3dgrid")), ("&Grids", GRIDS_3D), ("&MODFLOW", MODFLOW),
                          ("MOD&PATH", MODPATH), ("M&T3D/RT3D", MT3D)]),
    ("3D scatter point", SHARED + [("D&ata", data("3dscat")), ("&Scatter Points", SCATTER_3D),
                                   ("&Interpolation", INTERPOLATION)]),
    ("map", [("&File", FILE), ("&Edit", EDIT), ("&Display", DISPLAY_MAP), ("&View", VIEW),
             ("Feature &Objects", FEATURES), ("D&rawing Objects", DRAWING), ("&Images", IMAGES), ("D&XF", DXF)]),
]


def main():
    out = ["// The menu bar of each module, MainMenu0 (TIN) to MainMenu9 (map). Written by",
           "// tools/menus/make_menus.py. Items are found by their position in the popup,",
           "// separators counted; the command ids only tell the items apart. The toolkit",
           "// appends the Window and Help popups.", ""]
    for n, (module, popups) in enumerate(MENUS):
        out.append(f"// The {module} module.")
        out.append(f"MainMenu{n} MENU")
        out.append("{")
        command = 10001
        for title, items in popups:
            out.append(f'    POPUP "{title}"')
            out.append("    {")
            texts = dict(items)
            for pos in range(max(texts) + 1):
                if pos in texts:
                    out.append(f'        MENUITEM "{texts[pos]}", {command}')
                    command += 1
                else:
                    out.append("        MENUITEM SEPARATOR")
            out.append("    }")
        out.append("}")
        out.append("")
    with open("resources/zuv/menus.zrc", "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
