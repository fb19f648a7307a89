"""Board tiles: floors, walls, lava, exits, runes, spikes and the border.

Tile sprites share one frame (SVG units, y down, origin = the tile node, which
the game puts 44 units above the cell centre):
  top face of the cell  x -64..64, y -64..64
  slab front (floor edge, seen on the bottom row)  y 64..108
  walls rise 48: top face y -112..16, front face y 16..64
"""

import random

from . import palette as P
from .svg import blob, circle, document, ellipse, group, line, path, poly, rect

FLOOR_BOX = (-64, -64, 64, 108)
WALL_BOX = (-64, -112, 64, 108)


def _rng(name):
    return random.Random(name)  # same picture every run


# ---------------------------------------------------------------- floors

def _floor_theme(gold):
    if gold:
        return dict(top=P.GOLD_FLOOR, top2=P.GOLD_FLOOR2, line=P.GOLD_TRIM,
                    edge=P.GOLD_FRONT, edge_dk=P.GOLD_FRONT_DK, speck=P.LAPIS)
    return dict(top=P.SAND_TOP, top2=P.SAND_TOP2, line=P.SAND_LINE,
                edge=P.SAND_EDGE, edge_dk=P.SAND_EDGE_DK, speck=P.SAND_EDGE)


def _slab_front(t):
    parts = [rect(-64, 64, 128, 44, t["edge"]),
             rect(-64, 96, 128, 12, t["edge_dk"]),
             rect(-64, 64, 128, 4, t["edge_dk"], opacity=0.6)]
    for x in (-22, 38):
        parts.append(rect(x, 68, 3, 28, t["edge_dk"], opacity=0.5))
    return parts


def _floor_top(t, variant, name):
    r = _rng(name)
    parts = [rect(-64, -64, 128, 128, t["top"])]
    # grout on the right and lower edges: neighbours draw the other two
    parts.append(rect(61, -64, 3, 128, t["line"]))
    parts.append(rect(-64, 61, 128, 3, t["line"]))
    if variant == 0:
        parts.append(rect(-44, -40, 40, 34, t["top2"], rx=8))
    elif variant == 1:
        parts.append(line([(-64, 6), (-10, 6), (-4, 0), (61, 0)], t["line"], 3))
    elif variant == 2:
        parts.append(ellipse(14, 18, 30, 18, t["top2"]))
        parts.append(ellipse(-30, -26, 14, 9, t["top2"]))
    elif variant == 3:
        parts.append(line([(-20, -64), (-20, -8), (-30, 4), (-30, 61)], t["line"], 3))
    elif variant == 4:
        parts.append(rect(-50, 10, 56, 38, t["top2"], rx=10))
        parts.append(line([(20, -40), (34, -28), (30, -14)], t["line"], 2.5))
    for _ in range(3 + variant % 2):
        x, y = r.uniform(-50, 50), r.uniform(-50, 50)
        parts.append(circle(x, y, r.uniform(1.8, 3.2), t["speck"], opacity=0.55))
    if t["top"] == P.GOLD_FLOOR:
        # a gold inlay frame and lapis corner studs mark the last depth
        parts.append(rect(-52, -52, 104, 104, None, P.GOLD_TRIM, 3, rx=6))
        for x, y in ((-52, -52), (52, -52), (-52, 52), (52, 52)):
            parts.append(circle(x, y, 5, P.LAPIS, P.GOLD_LINE, 1.5))
    return parts


def _wall_shadow():
    # the wall (or the border) on the left throws a shadow band onto the cell
    return [poly([(-64, -64), (-42, -64), (-30, -52), (-30, 64), (-64, 64)], P.SHADOW,
                 opacity=0.18),
            rect(-64, -64, 12, 128, P.SHADOW, opacity=0.12)]


def _crack(t):
    glow = P.LAVA
    parts = [ellipse(4, 6, 40, 26, P.LAVA_DEEP, opacity=0.18)]
    crack = [(-40, -18), (-18, -6), (-8, 14), (10, 4), (24, 22), (44, 16)]
    parts.append(line(crack, P.LAVA_CRUST, 9))
    parts.append(line(crack, glow, 4))
    parts.append(line([(-8, 14), (-14, 34)], P.LAVA_CRUST, 6))
    parts.append(line([(-8, 14), (-14, 34)], glow, 2.5))
    parts.append(line([(10, 4), (18, -20), (30, -30)], P.LAVA_CRUST, 6))
    parts.append(line([(10, 4), (18, -20), (30, -30)], P.LAVA_HOT, 2.5))
    return parts


def floor(name, variant, gold=False, shadow=False, crack=False):
    t = _floor_theme(gold)
    parts = _slab_front(t) + _floor_top(t, variant, name)
    if crack:
        parts += _crack(t)
    if shadow:
        parts += _wall_shadow()
    return document(parts, FLOOR_BOX)


# ---------------------------------------------------------------- exits

def _exit_closed():
    return [ellipse(0, 4, 46, 38, P.SHADOW, opacity=0.25),
            ellipse(0, 0, 46, 38, P.HERO_BRONZE_DK, P.OUT, 4),
            ellipse(0, -3, 38, 31, P.HERO_BRONZE, P.OUT_SOFT, 2.5),
            line([(-38, -3), (38, -3)], P.OUT_SOFT, 3),
            line([(0, -33), (0, 27)], P.OUT_SOFT, 3),
            circle(0, -3, 9, P.GOLD, P.OUT, 2.5)]


def _exit_open():
    parts = [ellipse(0, 0, 48, 40, P.HERO_BRONZE_DK, P.OUT, 4),
             ellipse(0, 0, 40, 33, P.UI_DARKER)]
    # steps going down into warm light
    for i, (w, y, c) in enumerate(((30, -16, "#6e5242"), (24, -4, "#5a4236"), (18, 7, "#46332a"))):
        parts.append(rect(-w, y, 2 * w, 9, c, rx=2))
    parts.append(ellipse(0, 20, 16, 7, P.LAVA_HOT, opacity=0.7))
    parts.append(ellipse(0, -22, 30, 8, P.WHITE, opacity=0.08))
    return parts


def exit_tile(opened, shadow):
    t = _floor_theme(False)
    parts = _slab_front(t) + _floor_top(t, 0, "exit")
    parts += _exit_open() if opened else _exit_closed()
    if shadow:
        parts += _wall_shadow()
    return document(parts, FLOOR_BOX)


# ---------------------------------------------------------------- walls

def _wall_theme(gold):
    if gold:
        return dict(top=P.GOLD_TOP, top_lt=P.GOLD_TOP_LT, front=P.GOLD_FRONT,
                    front_dk=P.GOLD_FRONT_DK, mortar=P.GOLD_LINE, band=P.LAPIS)
    return dict(top=P.WALL_TOP, top_lt=P.WALL_TOP_LT, front=P.WALL_FRONT,
                front_dk=P.WALL_FRONT_DK, mortar=P.WALL_MORTAR, band=None)


def _hook_ring(gold):
    ring, ring_dk = (P.LAPIS, P.LAPIS_DK) if gold else (P.GOLD, P.GOLD_DK)
    return [ellipse(0, -44, 30, 22, P.SHADOW, opacity=0.2),
            rect(-14, -62, 28, 16, ring_dk, P.OUT, 3, rx=4),
            ellipse(0, -40, 26, 18, None, P.OUT, 12),
            ellipse(0, -40, 26, 18, None, ring, 7),
            path([("M", -20, -48), ("Q", 0, -62, 20, -48)], None, P.WHITE, 2.5, opacity=0.6)]


def wall(kind, hook=False, gold=False):
    """kind: "wall" (front face shows), "top" (a wall continues below), "end" (top of a run)."""
    t = _wall_theme(gold)
    parts = []
    if kind == "wall":
        parts += [rect(-64, 64, 128, 44, t["front_dk"]),
                  rect(-64, 16, 128, 48, t["front"]),
                  rect(-64, 58, 128, 6, t["front_dk"])]
        for x in (-32, 0, 32):
            y0 = 16 if x != 0 else 37
            parts.append(rect(x - 1.5, y0, 3, 21, t["mortar"], opacity=0.7))
        parts.append(rect(-64, 36, 128, 3, t["mortar"], opacity=0.7))
        if t["band"]:
            parts.append(rect(-64, 44, 128, 8, t["band"]))
    else:
        # the wall below covers this part; on the bottom row it runs into the border
        parts += [rect(-64, 16, 128, 92, t["top"])]
    parts += [rect(-64, -112, 128, 128, t["top"]),
              rect(-56, -104, 112, 112, t["top_lt"], rx=6),
              rect(-48, -96, 96, 96, t["top"], rx=4)]
    if kind == "end":
        parts.append(rect(-64, -112, 128, 10, t["top_lt"]))
        parts.append(rect(-64, -102, 128, 3, t["mortar"], opacity=0.5))
    # block seams: right edge and lower edge of the top face
    parts.append(rect(61, -112, 3, 128 if kind == "wall" else 220, t["mortar"], opacity=0.35))
    if kind == "wall":
        parts.append(rect(-64, 13, 128, 3, t["mortar"], opacity=0.6))
    if gold:
        for x in (-40, 40):
            parts.append(circle(x, -48, 5, P.LAPIS, P.GOLD_LINE, 1.5))
    if hook:
        parts += _hook_ring(gold)
    return document(parts, WALL_BOX)


# ---------------------------------------------------------------- lava

def lava_tile(top):
    parts = [rect(-64, -64, 128, 128, P.LAVA_DEEP),
             rect(-64, -30, 128, 94, P.LAVA),
             ellipse(-20, 10, 26, 10, P.LAVA_HOT, opacity=0.8),
             ellipse(30, 36, 18, 7, P.LAVA_HOT, opacity=0.7)]
    if not top:
        parts.append(rect(-64, -64, 128, 14, P.LAVA_CRUST))
    return document(parts, FLOOR_BOX)


def lava_light():
    parts = [ellipse(0, 0, 110, 92, P.LAVA, opacity=0.10),
             ellipse(0, 0, 84, 70, P.LAVA, opacity=0.12),
             ellipse(0, 0, 56, 46, P.LAVA_HOT, opacity=0.12)]
    return document(parts)


# lava clip parts, drawn around the lava tile's node
def lava_surface():
    parts = [rect(-64, -64, 128, 128, P.LAVA_DEEP),
             rect(-64, -46, 128, 110, P.LAVA),
             rect(-64, -64, 128, 12, P.LAVA_CRUST),
             path([("M", -64, -52), ("Q", -32, -40, 0, -50), ("Q", 32, -60, 64, -48),
                   ("L", 64, -40), ("L", -64, -40), ("Z",)], P.LAVA_DEEP)]
    return document(parts, (-64, -64, 64, 64))


def lava_glow_patch():
    return document([ellipse(0, 0, 30, 11, P.LAVA_HOT),
                     ellipse(-6, -2, 14, 4, P.WHITE, opacity=0.5)])


def lava_bubble():
    return document([circle(0, 0, 9, P.LAVA, P.LAVA_DEEP, 3), circle(-3, -3, 3, P.LAVA_HOT)])


def lava_crust():
    return document([blob([(-16, 0), (-6, -7), (10, -6), (17, 1), (6, 7), (-9, 6)], P.LAVA_ROCK,
                          P.LAVA_CRUST, 2)])


# ---------------------------------------------------------------- rune and spikes

def rune():
    arrow = [(0, -38), (26, -8), (10, -8), (10, 30), (-10, 30), (-10, -8), (-26, -8)]
    parts = [circle(0, 0, 48, P.SHADOW, opacity=0.15),
             circle(0, -2, 46, "#d9c49f", "#a88a60", 4),
             circle(0, -2, 38, None, "#4fc3c8", 3, opacity=0.8),
             poly(arrow, "#2e8f9a", P.OUT, 4),
             poly([(0, -30), (18, -10), (5, -10), (5, 24), (0, 24)], "#7fe3e6", opacity=0.7)]
    for a in range(4):
        x, y = [(0, -44), (44, -2), (0, 40), (-44, -2)][a]
        parts.append(circle(x, y, 4, "#4fc3c8"))
    return document(parts, (-64, -64, 64, 64))


def _spike(base_a, base_b, tip):
    (ax, ay), (bx, by) = base_a, base_b
    mx, my = (ax + bx) / 2, (ay + by) / 2
    return [poly([base_a, base_b, tip], P.HERO_STEEL, P.OUT, 3),
            poly([base_a, (mx, my), tip], P.HERO_STEEL_DK)]


def spikes(face):
    parts = []
    if face == "top":
        for x in (-42, -14, 14, 42):
            parts += _spike((x - 11, -98), (x + 11, -98), (x, -148))
    elif face == "bottom":
        for x in (-36, 0, 36):
            parts += _spike((x - 13, 4), (x + 13, 4), (x, 40))
    else:
        for y in (-74, -34, 6, 44):
            parts += _spike((-56, y - 11), (-56, y + 11), (-96, y))
    doc = parts if face != "right" else [group(parts, sx=-1)]
    return document(doc)


# ---------------------------------------------------------------- border

def back_wall(gold):
    t = _wall_theme(gold)
    parts = [rect(-64, -64, 128, 128, t["front"])]
    for y in (-64, -21, 22):
        parts.append(rect(-64, y, 128, 3, t["mortar"], opacity=0.6))
    for row, y in enumerate((-61, -18, 25)):
        for x in ((-32, 32) if row % 2 == 0 else (0,)):
            parts.append(rect(x - 1.5, y, 3, 40, t["mortar"], opacity=0.6))
    if gold:
        parts.append(rect(-64, -8, 128, 8, P.LAPIS))
    return document(parts, (-64, -64, 64, 64))


def border_strip(side, gold):
    """Tiled strips round the board; kept light so the last depth's tint shows."""
    top, edge = ("#fbf3e0", "#e9d9b8") if gold else ("#ecd6ae", "#c8a372")
    if side in ("top", "bottom"):
        parts = [rect(-64, -24, 128, 48, top),
                 rect(-64, 14 if side == "top" else -24, 128, 10, edge),
                 rect(62, -24, 2, 48, edge)]
        return document(parts, (-64, -24, 64, 24))
    parts = [rect(-24, -64, 48, 128, top),
             rect(14 if side == "left" else -24, -64, 10, 128, edge),
             rect(-24, 62, 48, 2, edge)]
    return document(parts, (-24, -64, 24, 64))


def sprites():
    out = {}
    for v in range(5):
        out[f"tileFloor{v}"] = floor(f"tileFloor{v}", v)
        out[f"tileFloorWall{v}"] = floor(f"tileFloorWall{v}", v, shadow=True)
    out["tileFloor_Gold"] = floor("tileFloor_Gold", 0, gold=True)
    out["tileFloorWall_Gold"] = floor("tileFloorWall_Gold", 0, gold=True, shadow=True)
    out["tileFloorCrack"] = floor("tileFloorCrack", 2, crack=True)
    out["tileFloorCrackWall"] = floor("tileFloorCrackWall", 2, shadow=True, crack=True)
    out["tileFloorCrack_Gold"] = floor("tileFloorCrack_Gold", 0, gold=True, crack=True)
    out["tileFloorCrackWall_Gold"] = floor("tileFloorCrackWall_Gold", 0, gold=True, shadow=True,
                                           crack=True)
    for suffix, gold in (("", False), ("_Gold", True)):
        for hook in (False, True):
            g = "Gold" if hook else ""
            out[f"tileWall{g}{suffix}"] = wall("wall", hook, gold)
            out[f"tileWallTop{g}{suffix}"] = wall("top", hook, gold)
            out[f"tileWallTopEnd{g}{suffix}"] = wall("end", hook, gold)
    out["tileLava"] = lava_tile(False)
    out["tileLavaTop"] = lava_tile(True)
    out["lavaLight"] = lava_light()
    out["lavaSurface"] = lava_surface()
    out["lavaGlow"] = lava_glow_patch()
    out["lavaBubble"] = lava_bubble()
    out["lavaCrust"] = lava_crust()
    out["tileExit"] = exit_tile(False, False)
    out["tileExitShadow"] = exit_tile(False, True)
    out["tileExitOpen"] = exit_tile(True, False)
    out["tileExitOpenShadow"] = exit_tile(True, True)
    out["rune"] = rune()
    for face in ("top", "bottom", "left", "right"):
        out["spike" + face.capitalize()] = spikes(face)
    for suffix, gold in (("", False), ("_Gold", True)):
        out["fakeWall" + suffix] = back_wall(gold)
        for side in ("top", "left", "right", "bottom"):
            out["fakeWall" + side.capitalize() + suffix] = border_strip(side, gold)
    return out
