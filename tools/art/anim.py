"""Baking poses into clip keyframes.

A pose moves nodes of a figure's hierarchy (root -> body -> head, arms ->
held items). Each node turns about its pivot. Channels are keyed with eases;
baking samples every frame, composes the hierarchy and keeps only the keys
that linear interpolation cannot reproduce."""

import json
import math

FPS = 30


def K(f, dx=None, dy=None, r=None, sx=None, sy=None, a=None, e="inOut"):
    """A channel key; unset values carry over from the key before."""
    return dict(f=f, dx=dx, dy=dy, r=r, sx=sx, sy=sy, a=a, e=e)


REST = dict(dx=0.0, dy=0.0, r=0.0, sx=1.0, sy=1.0, a=1.0)


def _ease(name, t):
    if name == "linear":
        return t
    if name == "in":
        return t * t
    if name == "out":
        return 1 - (1 - t) * (1 - t)
    if name == "step":
        return 0.0
    return 2 * t * t if t < 0.5 else 1 - 2 * (1 - t) * (1 - t)


def _fill(keys):
    out, prev = [], dict(REST)
    for k in sorted(keys, key=lambda k: k["f"]):
        cur = dict(prev)
        for name in REST:
            if k[name] is not None:
                cur[name] = float(k[name])
        cur["f"], cur["e"] = k["f"], k["e"]
        out.append(cur)
        prev = cur
    return out


def sample(keys, f):
    if not keys:
        return dict(REST)
    keys = _fill(keys)
    if f <= keys[0]["f"]:
        return keys[0]
    for a, b in zip(keys, keys[1:]):
        if f < b["f"]:
            t = _ease(a["e"], (f - a["f"]) / (b["f"] - a["f"]))
            return {n: a[n] + (b[n] - a[n]) * t for n in REST}
    return keys[-1]


class Node:
    """pivot: rest position in clip space (y up). parent: node name or None."""

    def __init__(self, name, pivot, parent=None, sprite=None, instance=None, order=0):
        self.name, self.pivot, self.parent = name, pivot, parent
        self.sprite, self.instance, self.order = sprite, instance, order


def _local(node, ch):
    """Affine (a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f."""
    px, py = node.pivot
    rad = math.radians(ch["r"])
    cs, sn = math.cos(rad), math.sin(rad)
    a, b = cs * ch["sx"], sn * ch["sx"]
    c, d = -sn * ch["sy"], cs * ch["sy"]
    e = px + ch["dx"] - (a * px + c * py)
    f = py + ch["dy"] - (b * px + d * py)
    return (a, b, c, d, e, f)


def _mul(m, n):
    a1, b1, c1, d1, e1, f1 = m
    a2, b2, c2, d2, e2, f2 = n
    return (a1 * a2 + c1 * b2, b1 * a2 + d1 * b2, a1 * c2 + c1 * d2, b1 * c2 + d1 * d2,
            a1 * e2 + c1 * f2 + e1, b1 * e2 + d1 * f2 + f1)


def _apply(m, p):
    a, b, c, d, e, f = m
    return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)


class Pose:
    def __init__(self, frames, loop, channels):
        self.frames, self.loop, self.channels = frames, loop, channels


def bake(nodes, layer_names, pose):
    """Per layer (nodes drawn, in order) a list of per-frame values."""
    by_name = {n.name: n for n in nodes}
    out = {name: [] for name in layer_names}
    for f in range(1, pose.frames + 1):
        world, alpha = {}, {}

        def resolve(name):
            if name in world:
                return world[name], alpha[name]
            node = by_name[name]
            ch = sample(pose.channels.get(name, []), f)
            m, al = _local(node, ch), ch["a"]
            if node.parent:
                pm, pa = resolve(node.parent)
                m, al = _mul(pm, m), al * pa
            world[name], alpha[name] = m, al
            return m, al

        for name in layer_names:
            node = by_name[name]
            m, al = resolve(name)
            a, b, c, d = m[:4]
            sx = math.hypot(a, b)
            sy = (a * d - b * c) / sx if sx else 0.0
            rot = math.degrees(math.atan2(b, a))
            x, y = _apply(m, node.pivot) if node.sprite else _apply(m, (0.0, 0.0))
            out[name].append(dict(f=f, x=x, y=y, r=rot, sx=sx, sy=sy, a=max(0.0, min(1.0, al))))
    for name, seq in out.items():
        for prev, cur in zip(seq, seq[1:]):  # keep angles continuous
            while cur["r"] - prev["r"] > 180:
                cur["r"] -= 360
            while cur["r"] - prev["r"] < -180:
                cur["r"] += 360
    return out


TOL = dict(x=0.35, y=0.35, r=0.6, sx=0.006, sy=0.006, a=0.01)


def _fits(seq, i, j):
    a, b = seq[i], seq[j]
    for k in range(i + 1, j):
        t = (k - i) / (j - i)
        for n, tol in TOL.items():
            if abs(a[n] + (b[n] - a[n]) * t - seq[k][n]) > tol:
                return False
    return True


def simplify(seq):
    keep, i = [0], 0
    for j in range(2, len(seq)):
        if not _fits(seq, i, j):
            i = j - 1
            keep.append(i)
    if len(seq) > 1:
        keep.append(len(seq) - 1)
    return [seq[k] for k in keep]


def _round(v, n=2):
    r = round(v, n)
    return 0.0 if r == 0 else r


def key_json(keys):
    out, prev = [], dict(x=0.0, y=0.0, r=0.0, sx=1.0, sy=1.0, a=1.0)
    for k in keys:
        entry = {"f": k["f"]}
        for n, digits in (("x", 1), ("y", 1), ("r", 1), ("sx", 3), ("sy", 3), ("a", 2)):
            v = _round(k[n], digits)
            if v != prev[n]:
                entry[n] = v
            prev[n] = v
        out.append(entry)
    return out


def static_key(x=0.0, y=0.0, r=0.0, sx=1.0, sy=1.0, a=1.0):
    return key_json([dict(f=1, x=x, y=y, r=r, sx=sx, sy=sy, a=a)])


def pose_layers(nodes, order_names, pose):
    """The layer list of a baked pose."""
    baked = bake(nodes, order_names, pose)
    by_name = {n.name: n for n in nodes}
    layers = []
    for name in order_names:
        node = by_name[name]
        keys = key_json(simplify(baked[name]))
        if node.sprite:
            layer = {"sprite": node.sprite, "keys": keys}
        else:
            layer = {"clip": node.instance[0], "name": node.instance[1], "keys": keys}
        if node.order:
            layer["order"] = node.order
        layers.append(layer)
    return layers


class ClipFile:
    def __init__(self, name, root="main"):
        self.name, self.root, self.symbols = name, root, {}

    def add(self, symbol, sequences):
        self.symbols[symbol] = {"sequences": sequences}

    def text(self):
        """One line per layer, so that a change of art shows as a readable diff."""
        out = [f'{{"clip": {json.dumps(self.name)}, "frameRate": {FPS}, '
               f'"root": {json.dumps(self.root)}, "symbols": {{']
        for si, (symbol, body) in enumerate(self.symbols.items()):
            out.append(f' {json.dumps(symbol)}: {{"sequences": [')
            seqs = body["sequences"]
            for qi, seq in enumerate(seqs):
                head = {k: v for k, v in seq.items() if k != "layers"}
                out.append("  " + json.dumps(head)[:-1] + ', "layers": [')
                for li, layer in enumerate(seq["layers"]):
                    comma = "," if li + 1 < len(seq["layers"]) else ""
                    out.append("   " + json.dumps(layer, separators=(",", ":")) + comma)
                out.append("  ]}" + ("," if qi + 1 < len(seqs) else ""))
            out.append(" ]}" + ("," if si + 1 < len(self.symbols) else ""))
        out.append("}}")
        return "\n".join(out) + "\n"


def sequence(name, frames, layers, loop=True):
    s = {"name": name, "frames": frames}
    if not loop:
        s["loop"] = False
    s["layers"] = layers
    return s


def selector(clip, symbol, names, instance_of):
    """A symbol whose sequences each show one child clip: name -> (symbol, instance)."""
    seqs = []
    for n in names:
        sym, inst = instance_of(n)
        seqs.append(sequence(n, 1, [{"clip": sym, "name": inst, "keys": static_key()}]))
    clip.add(symbol, seqs)
