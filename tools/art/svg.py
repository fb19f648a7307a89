"""A tiny SVG builder that tracks bounding boxes, so every sprite gets a tight
viewBox whose origin (0, 0) is the sprite's anchor.

Coordinates are SVG user units (1 unit = 1 board unit), y down. Only the
elements the game's rasteriser draws well are used: paths, circles, ellipses,
rects and polygons with flat fills and strokes.
"""

import math

INF = float("inf")


def _fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Box:
    def __init__(self, x0=INF, y0=INF, x1=-INF, y1=-INF):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    def add(self, x, y, margin=0.0):
        self.x0 = min(self.x0, x - margin)
        self.y0 = min(self.y0, y - margin)
        self.x1 = max(self.x1, x + margin)
        self.y1 = max(self.y1, y + margin)

    def union(self, other):
        if other.empty():
            return
        self.add(other.x0, other.y0)
        self.add(other.x1, other.y1)

    def empty(self):
        return self.x0 > self.x1

    def corners(self):
        return [(self.x0, self.y0), (self.x1, self.y0), (self.x0, self.y1), (self.x1, self.y1)]


class El:
    """One element (or group) with its bounding box in its parent's space."""

    def __init__(self, text, box):
        self.text = text
        self.box = box


def _paint(fill, stroke, sw, opacity, join="round", cap="round"):
    parts = [f'fill="{fill or "none"}"']
    if stroke and sw > 0:
        parts.append(f'stroke="{stroke}" stroke-width="{_fmt(sw)}"')
        parts.append(f'stroke-linejoin="{join}" stroke-linecap="{cap}"')
    if opacity is not None and opacity < 1:
        parts.append(f'opacity="{_fmt(opacity)}"')
    return " ".join(parts)


def circle(cx, cy, r, fill, stroke=None, sw=0, opacity=None):
    b = Box()
    m = sw / 2 if stroke else 0
    b.add(cx - r, cy - r, m)
    b.add(cx + r, cy + r, m)
    t = (f'<circle cx="{_fmt(cx)}" cy="{_fmt(cy)}" r="{_fmt(r)}" '
         f'{_paint(fill, stroke, sw, opacity)}/>')
    return El(t, b)


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=0, opacity=None):
    b = Box()
    m = sw / 2 if stroke else 0
    b.add(cx - rx, cy - ry, m)
    b.add(cx + rx, cy + ry, m)
    t = (f'<ellipse cx="{_fmt(cx)}" cy="{_fmt(cy)}" rx="{_fmt(rx)}" ry="{_fmt(ry)}" '
         f'{_paint(fill, stroke, sw, opacity)}/>')
    return El(t, b)


def rect(x, y, w, h, fill, stroke=None, sw=0, rx=0, opacity=None):
    b = Box()
    m = sw / 2 if stroke else 0
    b.add(x, y, m)
    b.add(x + w, y + h, m)
    r = f' rx="{_fmt(rx)}"' if rx else ""
    t = (f'<rect x="{_fmt(x)}" y="{_fmt(y)}" width="{_fmt(w)}" height="{_fmt(h)}"{r} '
         f'{_paint(fill, stroke, sw, opacity)}/>')
    return El(t, b)


def poly(points, fill, stroke=None, sw=0, opacity=None, closed=True):
    b = Box()
    m = sw / 2 if stroke else 0
    for x, y in points:
        b.add(x, y, m)
    pts = " ".join(f"{_fmt(x)},{_fmt(y)}" for x, y in points)
    tag = "polygon" if closed else "polyline"
    t = f'<{tag} points="{pts}" {_paint(fill if closed else None, stroke, sw, opacity)}/>'
    return El(t, b)


def line(points, stroke, sw, opacity=None):
    return poly(points, None, stroke, sw, opacity, closed=False)


def path(cmds, fill, stroke=None, sw=0, opacity=None):
    """cmds: tuples of absolute commands: ("M", x, y), ("L", x, y),
    ("Q", cx, cy, x, y), ("C", c1x, c1y, c2x, c2y, x, y), ("Z",)."""
    b = Box()
    m = sw / 2 if stroke else 0
    out = []
    for c in cmds:
        op, nums = c[0], c[1:]
        for i in range(0, len(nums), 2):
            b.add(nums[i], nums[i + 1], m)
        out.append(op + " ".join(_fmt(n) for n in nums))
    t = f'<path d="{" ".join(out)}" {_paint(fill, stroke, sw, opacity)}/>'
    return El(t, b)


def blob(points, fill, stroke=None, sw=0, opacity=None, tension=0.5):
    """A smooth closed shape through the points (Catmull-Rom as cubic Beziers)."""
    n = len(points)
    cmds = [("M",) + tuple(points[0])]
    for i in range(n):
        p0, p1 = points[(i - 1) % n], points[i]
        p2, p3 = points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        cmds.append(("C",) + c1 + c2 + tuple(p2))
    cmds.append(("Z",))
    return path(cmds, fill, stroke, sw, opacity)


def curve(points, stroke, sw, opacity=None, tension=0.5):
    """A smooth open stroke through the points."""
    n = len(points)
    cmds = [("M",) + tuple(points[0])]
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        cmds.append(("C",) + c1 + c2 + tuple(p2))
    return path(cmds, None, stroke, sw, opacity)


def group(children, tx=0.0, ty=0.0, rot=0.0, sx=1.0, sy=1.0, opacity=None):
    """Children drawn scaled, then rotated (degrees, clockwise on screen), then moved."""
    children = [c for c in children if c is not None]
    inner = Box()
    for c in children:
        inner.union(c.box)
    b = Box()
    a = math.radians(rot)
    ca, sa = math.cos(a), math.sin(a)
    if not inner.empty():
        for x, y in inner.corners():
            x, y = x * sx, y * sy
            b.add(x * ca - y * sa + tx, x * sa + y * ca + ty)
    tf = []
    if tx or ty:
        tf.append(f"translate({_fmt(tx)} {_fmt(ty)})")
    if rot:
        tf.append(f"rotate({_fmt(rot)})")
    if sx != 1 or sy != 1:
        tf.append(f"scale({_fmt(sx)} {_fmt(sy)})")
    attrs = f' transform="{" ".join(tf)}"' if tf else ""
    if opacity is not None and opacity < 1:
        attrs += f' opacity="{_fmt(opacity)}"'
    body = "".join(c.text for c in children)
    return El(f"<g{attrs}>{body}</g>", b)


def mirror(children):
    """The children flipped left-right about x = 0."""
    return group(children, sx=-1)


def document(children, box=None, pad=2, meta=None):
    """The SVG text: viewBox tight around the drawing (or `box` = (x0, y0, x1, y1)),
    origin at the anchor. `meta` adds data-* attributes on the root element."""
    children = [c for c in children if c is not None]
    if box is None:
        b = Box()
        for c in children:
            b.union(c.box)
        x0 = math.floor(b.x0 - pad)
        y0 = math.floor(b.y0 - pad)
        x1 = math.ceil(b.x1 + pad)
        y1 = math.ceil(b.y1 + pad)
    else:
        x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    extra = ""
    for k, v in (meta or {}).items():
        extra += f' data-{k}="{v}"'
    body = "".join(c.text for c in children)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{_fmt(w)}" height="{_fmt(h)}" '
            f'viewBox="{_fmt(x0)} {_fmt(y0)} {_fmt(w)} {_fmt(h)}"{extra}>{body}</svg>\n')
