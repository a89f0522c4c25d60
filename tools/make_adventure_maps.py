#!/usr/bin/env python3
"""Writes the adventure map scenes from their readable lists of nodes and paths in tools/maps/.

Run it after changing a list; it writes assets/common/scenes/<scene>.yaml. The ground stays flat under the paths and
rises into hills away from them, so that only the path strips are walkable."""

import math
import random
import sys
from pathlib import Path

import yaml

ROOT = Path(__file__).resolve().parent.parent
SIZE = 130.0
GRID = 53
STRIP_RADIUS = 1.5
# The map camera looks down at the figure at this angle, from the side of lower z.
CAMERA_ELEVATION = 36
EVERY_PLATFORM = ["Linux", "Windows", "OSX", "Android", "IOS", "Other"]
# The pieces of each of the cabin's floor boards.
BOARD_PIECES = 24
# The render queue of the cabin's trails, then its rug, then its boards: after the solid meshes that stand on them, of
# the usual 2000.
FLOOR_QUEUE = 2010
# Tall decoration and how far its crown reaches out from its trunk, per unit of its size.
TALL_DECOR = {"tree": (5.1, 2.0), "pine": (5.7, 2.0), "palm": (4.4, 2.8)}

LOOKS = {
    "meadow": {
        "sky": "#BFE6FF", "ground": "#7CC96B", "low": "#5DAE57", "path": "#E9D7A8", "fog": [60, 140],
        "sun": "#FFF2D0", "decor": ["tree", "tree", "bush", "flowers", "flowers", "rock"], "hills": 6,
    },
    "forest": {
        # A light moss under the dark pines, so that the figure, the paths and the trees stand out from it.
        "sky": "#A9D8C8", "ground": "#9CC872", "low": "#7DAE62", "path": "#E2CFA0", "fog": [40, 110],
        "sun": "#F3F0D8", "decor": ["pine", "pine", "pine", "mushroom", "bush", "rock"], "hills": 8,
    },
    "shore": {
        "sky": "#BFE6FF", "ground": "#F2DDA0", "low": "#E3C581", "path": "#FFF8E7", "fog": [70, 160],
        "sun": "#FFF6E0", "decor": ["palm", "palm", "shell", "rock", "grass"], "hills": 4, "sea": True,
    },
    "interior": {
        "sky": "#7B5EA7", "ground": "#D9A66B", "low": "#C48E55", "path": "#FFF8E7", "fog": [80, 200],
        "sun": "#FFE9C8", "decor": ["pot", "chair", "books", "pot"], "hills": 0, "room": True,
    },
}


def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def path_controls(a, b, bend):
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    px, pz = -dz / length * bend, dx / length * bend
    return (dx / 3 + px, 0, dz / 3 + pz), (-dx / 3 + px, 0, -dz / 3 + pz)


def path_points(a, b, c_from, c_to, step=1.5):
    p0, p3 = (a[0], 0, a[1]), (b[0], 0, b[1])
    p1 = (p0[0] + c_from[0], 0, p0[2] + c_from[2])
    p2 = (p3[0] + c_to[0], 0, p3[2] + c_to[2])
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    count = max(4, int(length / step))
    return [bezier(p0, p1, p2, p3, i / count) for i in range(count + 1)]


def distance_to_ways(x, z, ways):
    return min(math.hypot(x - px, z - pz) for px, _, pz in ways)


def hides_a_place(kind, size, x, z, places):
    """Whether a tall piece of decoration at (x, z) stands in the camera's sight of something on one of the places:
    a chest, a stall or the mark over a place must show whole from the figure's side of the way."""
    if kind not in TALL_DECOR:
        return False
    top, reach = (v * size for v in TALL_DECOR[kind])
    rise = math.tan(math.radians(CAMERA_ELEVATION))
    for px, pz in places:
        # What stands on a place is up to 1.3 units wide on each side; the sight line from its foot rises towards
        # the camera, along lower z.
        dx = abs(x - px)
        width = reach + 1.3
        if dx >= width:
            continue
        half = math.sqrt(width * width - dx * dx)
        nearest = max(0.0, (pz - z) - half)
        if pz - z + half > 0 and nearest * rise < top:
            return True
    return False


def heights(look, ways, rng):
    """Rows from far (+z) to near (-z), each from left to right, as fractions of the height."""
    hills = look["hills"]
    phase = [rng.uniform(0, 6.28) for _ in range(4)]
    rows = []
    for j in range(GRID):
        z = SIZE / 2 - SIZE * j / (GRID - 1)
        row = []
        for i in range(GRID):
            x = -SIZE / 2 + SIZE * i / (GRID - 1)
            away = min(1.0, max(0.0, (distance_to_ways(x, z, ways) - 5) / 12))
            wave = 0.55 + 0.25 * math.sin(x * 0.09 + phase[0]) * math.cos(z * 0.08 + phase[1]) \
                + 0.2 * math.sin(x * 0.21 + z * 0.17 + phase[2])
            h = away * away * (3 - 2 * away) * wave if hills else 0
            if look.get("sea") and z > 18:
                h = -0.25 * min(1.0, (z - 18) / 8)
            row.append(round(h, 3))
        rows.append(row)
    return rows


def decor_shapes(kind, rng, look):
    s = rng.uniform(0.85, 1.25)
    if kind == "tree":
        return [{"shape": "cylinder", "radius": 0.35 * s, "height": 2.4 * s, "position": [0, 1.2 * s, 0],
                 "color": "#8A5A3C", "segments": 10},
                {"shape": "sphere", "radius": 1.7 * s, "position": [0, 3.4 * s, 0], "color": "#4FAF5A",
                 "gradient": ["#3E8E4A", "#8FD67A"], "segments": 14},
                {"shape": "sphere", "radius": 1.1 * s, "position": [0.9 * s, 2.8 * s, 0.4 * s], "color": "#5CBF63",
                 "segments": 12}]
    if kind == "pine":
        return [{"shape": "cylinder", "radius": 0.3 * s, "height": 1.6 * s, "position": [0, 0.8 * s, 0],
                 "color": "#7A4E33", "segments": 8}] + \
               [{"shape": "cone", "radius": (2.0 - 0.45 * k) * s, "height": 2.2 * s,
                 "position": [0, (2.0 + 1.3 * k) * s, 0], "color": "#2F7D4A", "gradient": ["#25663D", "#4FA866"],
                 "segments": 12} for k in range(3)]
    if kind == "bush":
        return [{"shape": "sphere", "size": [2.2 * s, 1.4 * s, 1.8 * s], "position": [0, 0.6 * s, 0],
                 "color": "#5BB85F", "gradient": ["#46964C", "#86D27A"], "segments": 12}]
    if kind == "flowers":
        colours = ["#FF7A6B", "#FFD54A", "#FFF8E7", "#7B5EA7"]
        shapes = []
        for k in range(5):
            a = rng.uniform(0, 6.28)
            r = rng.uniform(0.2, 1.2)
            shapes.append({"shape": "cylinder", "radius": 0.04, "height": 0.5, "color": "#3F8F45",
                           "position": [math.cos(a) * r, 0.25, math.sin(a) * r], "segments": 5})
            shapes.append({"shape": "sphere", "radius": 0.2, "color": rng.choice(colours),
                           "position": [math.cos(a) * r, 0.55, math.sin(a) * r], "segments": 8})
        return shapes
    if kind == "rock":
        return [{"shape": "sphere", "size": [1.6 * s, 0.9 * s, 1.2 * s], "position": [0, 0.3, 0],
                 "color": "#A7A3B8", "gradient": ["#8A86A0", "#C9C6D8"], "segments": 9}]
    if kind == "mushroom":
        return [{"shape": "cylinder", "radius": 0.25 * s, "height": 0.9 * s, "position": [0, 0.45 * s, 0],
                 "color": "#FFF8E7", "segments": 10},
                {"shape": "sphere", "size": [1.3 * s, 0.8 * s, 1.3 * s], "slice": [0.5, 1],
                 "position": [0, 0.85 * s, 0], "color": "#FF7A6B", "segments": 14},
                {"shape": "sphere", "radius": 0.12 * s, "position": [0.3 * s, 1.2 * s, -0.2 * s], "color": "#FFF8E7",
                 "segments": 6, "mirror": True}]
    if kind == "palm":
        lean = rng.uniform(-0.6, 0.6)
        shapes = [{"shape": "tube", "path": [[0, 0, 0], [lean * 0.5, 2, 0], [lean, 4.2 * s, 0]],
                   "radii": [0.35, 0.22], "color": "#B07B4F", "segments": 10}]
        for k in range(6):
            a = k * 60 + rng.uniform(-10, 10)
            shapes.append({"shape": "sphere", "size": [3.0 * s, 0.25, 0.9], "color": "#52B356",
                           "position": [lean + math.cos(math.radians(a)) * 1.3 * s, 4.2 * s,
                                        math.sin(math.radians(a)) * 1.3 * s],
                           "rotation": [0, -a, -18], "segments": 8})
        return shapes
    if kind == "shell":
        return [{"shape": "sphere", "size": [0.7, 0.35, 0.6], "slice": [0.5, 1], "color": "#FF7A6B",
                 "gradient": ["#FFB3A8", "#FF7A6B"], "segments": 10}]
    if kind == "grass":
        return [{"shape": "cone", "radius": 0.12, "height": 1.1, "color": "#7CC96B",
                 "position": [rng.uniform(-0.4, 0.4), 0.5, rng.uniform(-0.4, 0.4)],
                 "rotation": [rng.uniform(-15, 15), 0, rng.uniform(-15, 15)], "segments": 5} for _ in range(5)]
    if kind == "pot":
        return [{"shape": "cylinder", "radius": 0.6, "topRadius": 0.75, "height": 1.0, "position": [0, 0.5, 0],
                 "color": "#FF7A6B", "segments": 14},
                {"shape": "sphere", "radius": 1.0 * s, "position": [0, 1.7 * s, 0], "color": "#52B356",
                 "gradient": ["#3E8E4A", "#7CC96B"], "segments": 12}]
    if kind == "chair":
        return [{"shape": "box", "size": [1.8, 0.3, 1.8], "position": [0, 1.2, 0], "color": "#7B5EA7", "round": 0.1},
                {"shape": "box", "size": [1.8, 1.8, 0.3], "position": [0, 2.1, 0.8], "color": "#7B5EA7", "round": 0.1}] + \
               [{"shape": "cylinder", "radius": 0.12, "height": 1.2, "position": [x, 0.6, z], "color": "#8A5A3C",
                 "segments": 6} for x in (-0.7, 0.7) for z in (-0.7, 0.7)]
    if kind == "books":
        colours = ["#FF7A6B", "#2FA7C9", "#FFD54A", "#7B5EA7", "#7CC96B"]
        return [{"shape": "box", "size": [1.4, 0.3, 1.0], "position": [0, 0.15 + 0.3 * k, 0],
                 "rotation": [0, rng.uniform(-20, 20), 0], "color": rng.choice(colours), "round": 0.05}
                for k in range(rng.randint(3, 6))]
    raise ValueError(kind)


def unmirrored(shapes):
    """The shapes with each mirrored one as two, mirrored across its own piece's middle: once a piece is placed in the
    patch's mesh, the mesh's own x = 0 lies elsewhere."""
    for shape in shapes:
        if not shape.get("mirror"):
            yield shape
            continue
        px, py, pz = shape.get("position", [0, 0, 0])
        rx, ry, rz = shape.get("rotation", [0, 0, 0])
        one = {k: v for k, v in shape.items() if k != "mirror"}
        yield one
        yield dict(one, position=[-px, py, pz], rotation=[rx, -ry, -rz])


def spline(values, steps):
    """The Catmull-Rom spline that the game draws a height field's rows and columns along, `steps` pieces a step."""
    at = lambda i: 2 * values[0] - values[1] if i < 0 else values[i] if i < len(values) else 2 * values[-1] - values[-2]
    samples = []
    for span in range(len(values) - 1):
        a, b, c, d = at(span - 1), at(span), at(span + 1), at(span + 2)
        for step in range(steps):
            t = step / steps
            samples.append(b + ((((b - c) * 3 + d - a) * t + a * 2 - b * 5 + c * 4 - d) * t + c - a) * t * 0.5)
    return samples + [values[-1]]


class Ground:
    """The ground's corners as the game lays them out: its heights refined both ways, as a height field of twelve
    segments is, rows from far (+z) to near, in world units."""

    def __init__(self, rows, rise, steps=2):
        refined = [spline(row, steps) for row in rows]
        columns = [spline(list(column), steps) for column in zip(*refined)]
        self.corners = [[h * rise for h in row] for row in zip(*columns)]
        self.step = SIZE / (len(self.corners) - 1)

    def corners_under(self, x0, z0, x1, z1):
        """The corners (x, z, height) of the cells that a rectangle of x and z reaches: the ground's flat triangles lie
        between them, so a plane under all of them lies under the ground everywhere over the rectangle."""
        last = len(self.corners) - 1
        span = lambda a, b: range(max(0, math.floor(a / self.step)), min(last, math.ceil(b / self.step)) + 1)
        return [(i * self.step - SIZE / 2, j * self.step - SIZE / 2, self.corners[last - j][i])
                for j in span(z0 + SIZE / 2, z1 + SIZE / 2) for i in span(x0 + SIZE / 2, x1 + SIZE / 2)]

    def plane_under(self, x0, z0, x1, z1, at):
        """A plane under the ground over a rectangle, as its height at `at` (x, z) and its rise along x and z: the
        plane that best follows the corners there, lowered until it passes under every one."""
        corners = [(x - at[0], z - at[1], h) for x, z, h in self.corners_under(x0, z0, x1, z1)]
        n = len(corners)
        sx, sz, sh = (sum(c[k] for c in corners) for k in range(3))
        sxx = sum(x * x for x, _, _ in corners)
        szz = sum(z * z for _, z, _ in corners)
        sxz = sum(x * z for x, z, _ in corners)
        sxh = sum(x * h for x, _, h in corners)
        szh = sum(z * h for _, z, h in corners)
        # The normal equations of the least squares, solved by Cramer's rule; a flat plane where they have no answer.
        rows = [[n, sx, sz, sh], [sx, sxx, sxz, sxh], [sz, sxz, szz, szh]]
        det = lambda m: (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] *
                         m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
        whole = det([r[:3] for r in rows])
        if abs(whole) < 1e-9:
            return min(h for _, _, h in corners), 0.0, 0.0
        solved = [det([[r[3] if k == col else r[k] for k in range(3)] for r in rows]) / whole for col in range(3)]
        slope_x, slope_z = round(solved[1], 4), round(solved[2], 4)
        level = min(h - slope_x * x - slope_z * z for x, z, h in corners)
        # Over a hill or a hollow the plane that follows it may lie lower under the shape than a flat one.
        lowest = min(h for _, _, h in corners)
        return (level, slope_x, slope_z) if level > lowest else (lowest, 0.0, 0.0)


def reach(shape):
    """How far a shape of the decoration reaches from its position, however it is turned."""
    scale = max(shape.get("scale", [1, 1, 1]))
    if "size" in shape:
        return math.hypot(*shape["size"]) / 2 * scale
    radius = max(shape.get("radius", 0.5), shape.get("topRadius", 0))
    if shape["shape"] == "sphere":
        return radius * scale
    return math.hypot(radius, shape.get("height", 1) / 2) * scale


def rise(shape):
    """How far a shape of the decoration reaches above and below its position."""
    rx, _, rz = shape.get("rotation", [0, 0, 0])
    if rx or rz or "scale" in shape:
        return reach(shape)
    if "size" in shape:
        return shape["size"][1] / 2
    return shape.get("radius", 0.5) if shape["shape"] == "sphere" else shape.get("height", 1) / 2


def sunk(placed, ground):
    """The placed shape, with a plane under the ground where that hides some of it, so that the game leaves out what
    lies under the ground; None when all of it does."""
    if "path" in placed:
        radius = max(placed.get("radii", [placed.get("radius", 0.5)]))
        xs, ys, zs = zip(*placed["path"])
        low, high = min(ys) - radius, max(ys) + radius
        area = (min(xs) - radius, min(zs) - radius, max(xs) + radius, max(zs) + radius)
    else:
        x, y, z = placed["position"]
        r = reach(placed)
        low, high = y - rise(placed), y + rise(placed)
        area = (x - r, z - r, x + r, z + r)
    px, _, pz = placed.get("position", [0, 0, 0])
    level, slope_x, slope_z = ground.plane_under(*area, (px, pz))
    # A little below the ground, so that nothing at its surface goes, nor anything that the depth could show.
    level = math.floor((level - 0.05) * 1000) / 1000
    rises = [slope_x * (cx - px) + slope_z * (cz - pz) for cx in area[0::2] for cz in area[1::2]]
    if high < level + min(rises):
        return None
    if low >= level + max(rises):
        return placed
    return dict(placed, groundLevel=level, groundSlope=[slope_x, slope_z]) if slope_x or slope_z else \
        dict(placed, groundLevel=level)


def room_objects(look):
    wall = {"shape": "box", "size": [60, 8, 1.5], "color": "#FFF8E7", "gradient": ["#E9D7C0", "#FFF8E7"]}
    # A wall's face towards the room, and its top and cut end as the box's would be, with the top's colour all over.
    face = dict(wall, shape="quad", size=[60, 8, 1])
    top = dict(face, gradient=["#FFF8E7", "#FFF8E7"])
    # A flat board, its top as the boxes' was, in pieces of 2.4 units along it: the shadows are looked up only on the
    # pieces they may fall on, not along the whole length of the room.
    board = {"shape": "heightField", "size": [58, 1, 2.2], "heights": [[0] * (BOARD_PIECES + 1)] * 2, "smooth": False}
    return [
        # The walls' large flat faces look the same lit at their corners. The sun stands at the front right: the back
        # and the left wall would throw their shadows out of the room, where no one sees them, so only the right wall
        # throws one, and the shadow map is spent on what stands in the room.
        # The wall nearest the camera is left out, as in a doll's house. Of the back and the left wall only what can
        # be seen is drawn: their faces towards the room, each a flat mesh of its own, which looks its shadows up only
        # in the screen's squares that a caster may shade, and their tops and the left wall's cut end together.
        {"name": "Walls", "MeshRenderer": {"castShadows": False, "material": {"lightPerVertex": True}, "mesh": [
            dict(face, position=[0, 4, 23.25])]}},
        {"name": "Left Wall", "MeshRenderer": {"castShadows": False, "material": {"lightPerVertex": True}, "mesh": [
            dict(face, size=[50, 8, 1], position=[-29.25, 4, 0], rotation=[0, -90, 0])]}},
        {"name": "Wall Tops", "MeshRenderer": {"castShadows": False, "material": {"lightPerVertex": True}, "mesh": [
            dict(top, size=[60, 1.5, 1], position=[0, 8, 24], rotation=[90, 0, 0]),
            dict(top, size=[1.5, 50, 1], position=[-30, 8, 0], rotation=[90, 0, 0]),
            dict(face, size=[1.5, 8, 1], position=[-30, 4, -25])]}},
        {"name": "Right Wall", "MeshRenderer": {"material": {"lightPerVertex": True}, "mesh": [
            dict(wall, size=[1.5, 8, 50], position=[30, 4, 0])]}},
        # The door's and the windows' round edges keep their light at each pixel.
        {"name": "Door and Windows", "MeshRenderer": {"mesh": [
            {"shape": "box", "size": [8, 5, 0.6], "position": [0, 2.5, 23.2], "color": "#8A5A3C", "round": 0.3},
            {"shape": "box", "size": [5, 3, 0.3], "position": [-14, 4.5, 23.1], "color": "#BFE6FF", "round": 0.2},
            {"shape": "box", "size": [5, 3, 0.3], "position": [14, 4.5, 23.1], "color": "#BFE6FF", "round": 0.2},
        ]}},
        # The boards run on past the open side, as far as the camera looks when the figure stands at the front. They
        # fill most of the view, flat and lit at their corners, and are drawn after all that stands on them, and after
        # the trails and the rug that lie on them: the boards' pixels under those fail the depth test before they are
        # shaded. The ground is not drawn where they cover it, so the gaps between them are strips of the ground's own
        # colour, tucked under the boards' edges.
        {"name": "Floor", "position": [0, 0.02, 0], "MeshRenderer": {
            "castShadows": False, "material": {"lightPerVertex": True, "renderQueue": FLOOR_QUEUE + 2}, "mesh": [
                dict(board, position=[0, 0, -23 + 2.4 * k], color="#C48E55" if k % 2 else "#D9A66B")
                for k in range(-8, 20)] + [
                dict(board, size=[58, 1, 0.4], position=[0, -0.01, -21.8 + 2.4 * k], color=look["ground"],
                     gradient=[look["low"], look["ground"]]) for k in range(-8, 19)]}},
        # Before the boards, after the trails that cross it. The inner disc lies a little above the ring around it,
        # which reaches in under it. Each is a flat mesh of its own: a flat mesh looks its shadows up only in the
        # screen's squares that a caster may shade, where the rug as one mesh of two heights, or a disc's long thin
        # triangles all meeting in its middle, would be looked up all over wherever the figure stands on it.
        {"name": "Rug", "position": [0, 0.03, -1], "MeshRenderer": {
            "castShadows": False, "material": {"lightPerVertex": True, "renderQueue": FLOOR_QUEUE + 1}, "mesh": [
                {"shape": "disc", "radius": 9, "position": [0, 0.01, 0], "rotation": [90, 0, 0], "color": "#FFD54A",
                 "segments": 40}]}},
        {"name": "Rug Rim", "position": [0, 0.03, -1], "MeshRenderer": {
            "castShadows": False, "material": {"lightPerVertex": True, "renderQueue": FLOOR_QUEUE + 1}, "mesh": [
                {"shape": "lathe", "points": [[12, 0], [8.5, 0]], "smooth": False, "color": "#FF7A6B",
                 "segments": 40}]}},
        {"name": "Table", "position": [-23, 0, -2], "MeshRenderer": {"mesh": [
            {"shape": "cylinder", "radius": 2.2, "height": 0.3, "position": [0, 2, 0], "color": "#B07B4F"},
            {"shape": "cylinder", "radius": 0.3, "height": 2, "position": [0, 1, 0], "color": "#8A5A3C"}]}},
    ]


def portal_headings(spec, nodes):
    """Degrees about y that turn each portal's arch to span the first path that leads into it."""
    headings = {}
    for p in spec["paths"]:
        a, b = nodes[p["from"]]["at"], nodes[p["to"]]["at"]
        points = path_points(a, b, *path_controls(a, b, p.get("bend", 0)))
        for end, (here, onward) in ((p["from"], points[:2]), (p["to"], points[:-3:-1])):
            if nodes[end]["kind"] == "portal":
                # The arch's glowing face, on its -z side, looks down the way.
                headings.setdefault(end, math.degrees(math.atan2(here[0] - onward[0], here[2] - onward[2])))
    return headings


def unturned(offset, heading):
    """A world offset in the space of a node turned by `heading` degrees about y."""
    t = math.radians(heading)
    x, y, z = offset
    return (x * math.cos(t) - z * math.sin(t), y, x * math.sin(t) + z * math.cos(t))


def node_object(node, path_count, heading=None):
    kind = {"portal": "Portal", "junction": "Junction", "random": "RandomNode"}[node["kind"]]
    x, z = node["at"]
    values = {"id": node["id"]}
    if "allowed" in node:
        values["allowed"] = node["allowed"]
    # A key place that the way passes through may hold only flowers, which the figure walks over: a chest or a stall
    # there would stand across the way to the places beyond.
    elif node.get("quest") == "key" and path_count > 1:
        values["allowed"] = ["Fluff"]
    placed = {"template": f"adventuremap/{kind}", "name": f"{kind} {node['id']}", "position": [x, 0, z],
              "with": values}
    # A portal's arch spans the way that leads into it.
    if kind == "Portal" and heading is not None:
        placed["rotation"] = [0, round(heading, 1), 0]
    # A quest gate begins quests and takes their locks; a quest key place gives the quest's things.
    if "quest" in node:
        placed["QuestTrigger"] = {"scriptSaveID": "quest",
                                  "triggerType": {"gate": "QuestGate", "key": "QuestKey"}[node["quest"]]}
        # The two gates of a region know each other: a gate that begins no quest uses up the other one, which
        # then opens like any node instead of looking for a quest of its own.
        if "pair" in node:
            placed["QuestTrigger"]["questGatePair"] = f"RandomNode {node['pair']}"
    return placed


def make(spec_path):
    spec = yaml.safe_load(spec_path.read_text())
    look = LOOKS[spec["look"]]
    rng = random.Random(spec["seed"])
    nodes = {n["id"]: n for n in spec["nodes"]}
    paths, strips, ways = [], [], []
    headings = portal_headings(spec, nodes)
    for p in spec["paths"]:
        a, b = nodes[p["from"]]["at"], nodes[p["to"]]["at"]
        c_from, c_to = path_controls(a, b, p.get("bend", 0))
        points = path_points(a, b, c_from, c_to)
        ways += points
        # A path's control points are kept in the space of its end nodes, which a turned portal turns.
        c_from, c_to = unturned(c_from, headings.get(p["from"], 0)), unturned(c_to, headings.get(p["to"], 0))
        level = p["type"] == "level"
        paths.append({"fromID": p["from"], "toID": p["to"], "controlPointFrom": [round(v, 3) for v in c_from],
                      "controlPointTo": [round(v, 3) for v in c_to],
                      "type": "LevelPath" if level else "EmptyPath"})
        strips.append({
            "name": f"Path {p['from']}-{p['to']}", "layer": "IgnoreRaycast", "position": [0, 0.05, 0],
            "MapPathID": {"from": p["from"], "to": p["to"]},
            "NavMeshModifier": {"overrideArea": True, "area": 3 if level else 4},
            "MeshRenderer": {"castShadows": False, "mesh": {
                "shape": "tube", "path": [[round(x, 2), 0, round(z, 2)] for x, _, z in points],
                "radius": STRIP_RADIUS, "scale": [1, 0.05, 1], "segments": 8, "color": look["path"]}},
        })
    for n in spec["nodes"]:
        ways.append((n["at"][0], 0, n["at"][1]))
    # The trails run straight between their points, a step and a half apart, which already follow the paths' gentle
    # bends within a pixel or two: smoothed between them, they took twice the triangles for the same look.
    trails = [{"shape": "tube", "path": strip["MeshRenderer"]["mesh"]["path"], "radius": STRIP_RADIUS * 1.25,
               "scale": [1, 0.02, 1], "segments": 8, "smooth": False, "cornerLit": True, "seenFromAbove": True,
               "color": look["path"]} for strip in strips]

    # Twelve segments smooth each step of the heights in two: the slopes are gentle enough for that.
    terrain = {"shape": "heightField", "size": [SIZE, look["hills"] or 1, SIZE],
               "heights": heights(look, ways, rng), "color": look["ground"], "segments": 12,
               "gradient": [look["low"], look["ground"]]}
    objects = [
        {"name": "Map", "AdventureMap": {
            "levelNodesHolder": "Level Nodes", "levelNodeTemplate": "res:adventuremap/LevelNode",
            "isInteriorMap": bool(spec.get("interior")), "randomSpawnables": "adventuremap/RandomSpawns",
            "spawnRequirements": spec.get("requirements", [])},
         "MapNodeManager": {},
         "MapPathManager": {"paths": paths, "pathLineTemplate": "res:adventuremap/PathLine",
                            "terrainLayer": "Terrain", "navMeshSurf": "Navigation"},
         "Environment": {"fog": True, "fogColor": look["sky"], "fogStart": look["fog"][0], "fogEnd": look["fog"][1],
                         "ambient": "#C9D6E8", "groundAmbient": "#B9A9A0"},
         "children": [
             {"name": "Navigation", "NavMeshSurface": {"size": [80, 30, 80], "layers": {"except": ["UI"]}},
              "LocalizedNavMesh": {"followTransform": "Avatar", "updateDistanceThreshold": 20}},
             {"name": "Level Nodes", "SaveableMapObject": {"mapObjectID": spec["seed"] * 1000 + 999, "isStationary": True},
              "LevelPathState": {"scriptSaveID": "levelPaths"}},
             {"name": "_NavMeshPaths_", "children": strips},
             # Arrows on the paths show the way on, or to the next place of a quest.
             {"name": "Guidance", "MapGuidanceSystem": {"guideArrowTemplate": "res:adventuremap/GuideArrow"}},
         ]},
        {"name": "Terrain", "layer": "Terrain",
         "NavMeshModifier": {"overrideArea": True, "area": 1},
         # The hills are too gentle to shade one another under the high sun, so the ground only takes shadows. Its
         # gentle slopes look the same lit at the corners, which costs far less than lighting each pixel. It fills the
        # view, so its outline never shows and its edges need no smoothing.
         "MeshRenderer": {"mesh": terrain, "receiveShadows": True, "castShadows": False,
                          "materials": [{"lightPerVertex": True, "smoothEdges": False}]},
         "MeshCollider": {"mesh": terrain},
         "TerrainClickHandler": {"blockingLayers": ["Terrain", "Default"]},
         # Pieces out of the camera's sight are neither drawn nor shaded.
         "TerrainChunks": {"mapCamera": "Camera", "pieceColumns": 8, "pieceRows": 8}},
        # Shadows are a fifth of a frame without a graphics card; where the map runs under 25 frames a second the
        # sun throws none.
        {"name": "Sun", "rotation": [48, -35, 0], "Light": {"color": look["sun"], "intensity": 1.05, "shadows": True,
                                                            "shadowDistance": 60},
         "DisableShadowsOnPlatforms": {"disableOnPlatforms": EVERY_PLATFORM, "onlyWhenAvgFPSIsLow": True}},
        {"name": "Camera", "tag": "MainCamera",
         "Camera": {"fieldOfView": 38, "farClip": 400, "backgroundColor": look["sky"],
                    "cullingMask": {"except": ["MapIris"]}},
         "ColliderRaycaster": {"eventMask": {"except": ["IgnoreRaycast", "UI"]}},
         "MapCamera": {"orbitDistance": 26, "orbitAngleVertical": CAMERA_ELEVATION, "target": "Avatar",
                       "avatarNavMeshAgent": "Avatar"},
         # Turns the map's billboards, and hides those that the camera cannot see.
         "MapBillboardManager": {}},
        {"name": "Avatar", "position": [nodes[spec["nodes"][0]["id"]]["at"][0], 0, nodes[spec["nodes"][0]["id"]]["at"][1]],
         "template": "adventuremap/MapAvatar"},
    ]
    # The trails lie on the ground, and are drawn before the other solid meshes: the ground's pixels under them then
    # fail the depth test before they are shaded. In a room they lie on the rug and the boards, which are drawn after
    # all else, and so the trails just before those.
    trails_queue = FLOOR_QUEUE if look.get("room") else 1990
    objects.append({"name": "Trails", "position": [0, 0.02, 0],
                    "MeshRenderer": {"castShadows": False,
                                     "material": {"lightPerVertex": True, "renderQueue": trails_queue},
                                     "mesh": trails}})
    if look.get("sea"):
        objects[1]["TerrainChunks"]["waterPlane"] = "Sea"
        objects.append({"name": "Sea", "position": [0, -0.35, 52], "MeshRenderer": {"castShadows": False, "mesh": {
            "shape": "plane", "size": [260, 70], "color": "#2FA7C9"}},
            "AnimationPlayer": {"playOnEnable": True, "clips": {"Swell": {"wrap": "Loop", "length": 6,
                                                                          "position": [[0, -0.35, 52], [0, -0.2, 52.6],
                                                                                       [0, -0.35, 52]]}}}})
    if look.get("room"):
        # Finer pieces of the ground, so that most of those under the floor lie wholly under it.
        objects[1]["TerrainChunks"].update(pieceColumns=26, pieceRows=26, coveredBy="Floor")
        objects += room_objects(look)
    decor = []
    places = [tuple(n["at"]) for n in spec["nodes"] if n["kind"] in ("random", "portal")]
    for k in range(400 if look["decor"] else 0):
        x, z = rng.uniform(-SIZE / 2 + 4, SIZE / 2 - 4), rng.uniform(-SIZE / 2 + 4, SIZE / 2 - 4)
        away = distance_to_ways(x, z, ways)
        room = look.get("room") and (abs(x) > 27 or abs(z) > 21)
        if away < 6 or away > 26 or room or (look.get("sea") and z > 16) or len(decor) >= (24 if look.get("room") else 150):
            continue
        kind = rng.choice(look["decor"])
        turn = rng.randrange(360)
        shapes = decor_shapes(kind, rng, look)
        if hides_a_place(kind, 1.25, x, z, places):
            continue
        decor.append((x, z, turn, shapes))
    # One mesh for each patch of the ground: a draw call a patch, and patches out of view are not drawn. Decoration
    # stands at the height of the paths, so on the hills much of it is sunk in the ground.
    ground = Ground(terrain["heights"], terrain["size"][1])
    patches = {}
    # Within a patch, neighbours follow each other, in bands along z and each band along x to and fro: the edge filter
    # looks over the box of each run of a mesh's triangles, which then holds one clump of things, not the ground between.
    band = lambda item: math.floor(item[1] / 4)
    for x, z, turn, shapes in sorted(decor, key=lambda item: (band(item), item[0] if band(item) % 2 == 0 else -item[0])):
        key = (int((x + SIZE / 2) // (SIZE / 8)), int((z + SIZE / 2) // (SIZE / 8)))
        for shape in unmirrored(shapes):
            placed = dict(shape)
            px, py, pz = shape.get("position", [0, 0, 0])
            a = math.radians(turn)
            placed["position"] = [round(x + px * math.cos(a) + pz * math.sin(a), 3), round(py, 3),
                                  round(z - px * math.sin(a) + pz * math.cos(a), 3)]
            rx, ry, rz = shape.get("rotation", [0, 0, 0])
            placed["rotation"] = [rx, ry + turn, rz]
            if "path" in shape:
                placed["path"] = [[round(x + qx * math.cos(a) + qz * math.sin(a), 3), qy,
                                   round(z - qx * math.sin(a) + qz * math.cos(a), 3)] for qx, qy, qz in shape["path"]]
                placed["position"] = [0, 0, 0]
                placed["rotation"] = [0, 0, 0]
            placed = sunk(placed, ground)
            if placed:
                patches.setdefault(key, []).append(placed)
    # The decoration is lit at its corners: its round, soft shapes look the same so, and the near crowns, which
    # fill a fair share of the view, cost far less than lit at each pixel. Shadows on it stay sharp, per pixel.
    decoration_material = {"lightPerVertex": True}
    if patches:
        objects.append({"name": "Decoration", "children": [
            {"name": f"Patch {i} {j}", "MeshRenderer": {"materials": [decoration_material], "mesh": shapes}}
            for (i, j), shapes in sorted(patches.items())]})
    # Creatures that live on the map, each told which figure to play with.
    for creature in spec.get("creatures", []):
        x, z = creature["at"]
        objects.append({"template": creature["template"], "name": creature["template"].rsplit("/", 1)[-1],
                        "position": [x, 0, z], "AnimalAI": {"player": "Avatar"}})
    # The shadows of clouds that drift round over the hills, each about where it is listed.
    for i, (x, z) in enumerate(spec.get("cloudShadows", [])):
        # Above the highest hill, so that the ground below each of its points is found from there.
        objects.append({"template": "adventuremap/CloudShadow", "name": f"Cloud Shadow {i + 1}", "position": [x, 3, z]})
    path_counts = {n["id"]: sum(n["id"] in (p["from"], p["to"]) for p in spec["paths"]) for n in spec["nodes"]}
    objects += [node_object(n, path_counts[n["id"]], headings.get(n["id"])) for n in spec["nodes"]]

    header = f"# Written by tools/make_adventure_maps.py from tools/maps/{spec_path.name}; change that list instead.\n"
    target = ROOT / "assets/common/scenes" / f"{spec['scene']}.yaml"
    target.write_text(header + yaml.safe_dump(objects, sort_keys=False, width=120, default_flow_style=None))
    print("wrote", target.relative_to(ROOT))


if __name__ == "__main__":
    for path in sorted((ROOT / "tools/maps").glob("*.yaml")) if len(sys.argv) < 2 else map(Path, sys.argv[1:]):
        make(path)
