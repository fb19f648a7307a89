"""Figures built from parts. A part is drawn in the figure's frame (SVG units,
y down, origin = the unit's node, feet at y = 36) and turns about its pivot.
Each part becomes its own sprite whose anchor is the pivot; the figure's
static sprite is every part at rest."""

from . import palette as P
from .svg import circle, curve, document, ellipse, group

FEET_Y = 36 * 1.15


SCALE = 1.15  # figures are drawn small and enlarged to fill a cell


class Part:
    def __init__(self, name, pivot, els, parent="body"):
        self.name = name          # sprite name
        self.pivot = (pivot[0] * SCALE, pivot[1] * SCALE)  # figure frame, y down
        self.els = [group(els, sx=SCALE, sy=SCALE)]
        self.parent = parent      # the part it rides on ("" for none)

    def sprite(self):
        px, py = self.pivot
        return document([group(self.els, tx=-px, ty=-py)])


class Rig:
    """parts: draw order, back to front. facing: +1 right, -1 left."""

    def __init__(self, name, facing, parts, shadow=(38, 11), extras=None):
        self.name = name
        self.facing = facing
        self.parts = parts
        self.shadow = shadow
        self.extras = extras or {}  # further sprites the figure's clips use

    def part(self, key):
        for p in self.parts:
            if p.name.endswith(key):
                return p
        raise KeyError(key)

    def static(self, include=None):
        els = [shadow_el(self.shadow[0] * SCALE, self.shadow[1] * SCALE)]
        for p in self.parts:
            if include is None or p.name in include:
                els += p.els
        return document(els)

    def sprites(self):
        out = {p.name: p.sprite() for p in self.parts}
        out.update(self.extras)
        return out


def shadow_el(rx=38, ry=11):
    return ellipse(0, FEET_Y, rx, ry, P.SHADOW, opacity=0.22)


def shadow_sprite():
    return document([ellipse(0, 0, 38, 11, P.SHADOW, opacity=0.22)])


def limb(points, width, colour, outline=P.OUT, ow=3.5):
    """A rounded limb: an outline stroke under a fill stroke."""
    return [curve(points, outline, width + 2 * ow), curve(points, colour, width)]


def eye(cx, cy, r, look=-1, pupil=0.5):
    return [circle(cx, cy, r, P.EYE, P.OUT, 2),
            circle(cx + look * r * 0.35, cy, r * pupil, P.PUPIL)]
