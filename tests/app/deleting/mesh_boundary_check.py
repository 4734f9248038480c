"""Reads a saved 3D mesh file and a FEMWATER boundary-condition file on its
own and checks the mesh's boundary against them: the faces used by exactly
one element are counted, every face condition (element, face) must be one
of them, and every node condition and well must stand on a node of the
mesh (head conditions on a boundary node).

Arguments: the mesh file, the condition file. Prints one line,
"faces=N face_conditions=F node_conditions=D wells=W", and exits 1 after
naming the first condition that does not fit.
Only the standard library is used.
"""
import sys
from collections import Counter

# Face corners by element kind, in the element's node order (indices into
# its node list); every face of a kind, in its numbering from 1.
FACES = {
    "E4T": [(1, 2, 3), (0, 3, 2), (0, 1, 3), (0, 2, 1)],
    "E5P": [(0, 3, 2, 1), (0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4)],
    "E6W": [(0, 2, 1), (3, 4, 5), (0, 1, 4, 3), (1, 2, 5, 4), (2, 0, 3, 5)],
    "E8H": [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)],
}
CORNERS = {"E4T": 4, "E5P": 5, "E6W": 6, "E8H": 8}


def read_mesh(path):
    elements = {}
    nodes = set()
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] in CORNERS:
                n = CORNERS[words[0]]
                elements[int(words[1])] = (words[0], [int(w) for w in words[2:2 + n]])
            elif words[0] == "ND":
                nodes.add(int(words[1]))
    return elements, nodes


def face_key(kind, corners, face):
    return tuple(sorted(corners[i] for i in FACES[kind][face]))


def main(mesh_path, bc_path):
    elements, nodes = read_mesh(mesh_path)
    uses = Counter()
    for kind, corners in elements.values():
        for face in range(len(FACES[kind])):
            uses[face_key(kind, corners, face)] += 1
    outer = {key for key, n in uses.items() if n == 1}
    outer_nodes = {node for key in outer for node in key}

    face_conditions = node_conditions = wells = 0
    with open(bc_path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            card = words[0]
            if card in ("RS1", "RS2", "CB1", "CB2", "NB1", "NB2"):
                element, face = int(words[1]), int(words[2]) - 1
                if element not in elements:
                    print(f"{card} names element {element}, which the mesh does not have")
                    return 1
                kind, corners = elements[element]
                if face < 0 or face >= len(FACES[kind]) or face_key(kind, corners, face) not in outer:
                    print(f"{card} names face {face + 1} of element {element}, which is not on the boundary")
                    return 1
                face_conditions += 1
            elif card in ("DB1", "DB2"):
                node = int(words[1])
                if node not in outer_nodes:
                    print(f"{card} names node {node}, which is not on the boundary")
                    return 1
                node_conditions += 1
            elif card in ("PS1", "PS2"):
                node = int(words[1])
                if node not in nodes:
                    print(f"{card} names node {node}, which the mesh does not have")
                    return 1
                wells += 1
    print(f"faces={len(outer)} face_conditions={face_conditions} node_conditions={node_conditions} wells={wells}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
