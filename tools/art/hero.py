"""The hero: teal tunic, bronze helmet with a red crest, a big round shield on
the near arm and a grappling hook in the far hand. Faces right."""

from . import palette as P
from .rig import SCALE, Part, Rig, limb
from .svg import circle, document, ellipse, group, line, path, poly, rect

SKIN_BACK = "#d9a47a"

# where the items sit at rest, in the figure frame (y down), before scaling
SHIELD_AT = (24, -4)
HOOK_AT = (-13, 2)   # the far hand holds the hook's ring
FRONT_SHOULDER = (9, -20)
BACK_SHOULDER = (-8, -21)


def scaled(p):
    return (p[0] * SCALE, p[1] * SCALE)


def item(els):
    return group(els, sx=SCALE, sy=SCALE)


def shield_face(rx=23, ry=27):
    """The round shield seen from the front, centred on (0, 0)."""
    return [ellipse(3, 3, rx, ry, P.SHADOW, opacity=0.25),
            ellipse(0, 0, rx, ry, P.HERO_BRONZE_DK, P.OUT, 4),
            ellipse(0, 0, rx - 6, ry - 7, P.HERO_TUNIC, P.HERO_BRONZE_DK, 2),
            path([("M", -8, -14), ("Q", 10, -16, 8, 0), ("Q", 6, 12, -6, 14),
                  ("Q", 4, 6, 2, 0), ("Q", 0, -8, -8, -14), ("Z",)], P.GOLD, P.OUT, 2),
            circle(0, 0, 4, P.GOLD, P.OUT, 1.5),
            path([("M", -rx + 6, -8), ("Q", -rx + 8, -ry + 8, -4, -ry + 5)], None, P.WHITE, 3,
                 opacity=0.45)]


def grapple(scale=1.0, metal=P.HERO_STEEL, metal_dk=P.HERO_STEEL_DK):
    """The hook hanging from its ring at (0, 0): shaft down, three prongs up."""
    s = scale
    els = [circle(0, 0, 5 * s, None, P.OUT, 6 * s), circle(0, 0, 5 * s, None, metal, 3 * s)]
    els += limb([(0, 4 * s), (0, 24 * s)], 5 * s, metal, ow=2.5 * s)
    for dx in (-1, 1):
        els += limb([(0, 24 * s), (dx * 10 * s, 26 * s), (dx * 15 * s, 16 * s)], 4.5 * s, metal,
                    ow=2.5 * s)
        els.append(poly([(dx * 12 * s, 18 * s), (dx * 18 * s, 11 * s), (dx * 17 * s, 20 * s)],
                        metal_dk, P.OUT, 2 * s))
    els += limb([(0, 22 * s), (0, 30 * s)], 4.5 * s, metal_dk, ow=2.5 * s)
    return els


def _body():
    els = []
    # legs with bronze greaves and sandals
    for x0, x1, skin in ((-6, -10, SKIN_BACK), (6, 11, P.HERO_SKIN)):
        els += limb([(x0, 10), (x1 * 0.9, 22), (x1, 32)], 8, skin)
        els.append(rect(x1 - 5.5, 20, 11, 10, P.HERO_BRONZE, P.OUT, 2.5, rx=3))
        els.append(ellipse(x1 + 3, 34, 8, 4, "#7a5032", P.OUT, 2.5))
    # pleated skirt
    els.append(poly([(-17, -6), (17, -6), (22, 15), (-21, 15)], P.HERO_TUNIC, P.OUT, 3.5))
    for x in (-10, -2, 6, 13):
        els.append(line([(x, -4), (x * 1.2, 13)], P.HERO_TUNIC_DK, 2.5))
    # bronze cuirass
    els.append(path([("M", -14, -28), ("Q", 0, -33, 15, -27), ("L", 17, -5), ("Q", 0, -1, -15, -5),
                     ("Z",)], P.HERO_BRONZE, P.OUT, 3.5))
    els.append(path([("M", 2, -24), ("Q", 12, -20, 11, -10)], None, P.HERO_BRONZE_DK, 2.5))
    els.append(rect(-16, -8, 34, 5, "#6b4228", P.OUT, 2, rx=2))
    return els


def _head():
    els = [circle(6, -44, 15, P.HERO_SKIN, P.OUT, 3.5)]
    # helmet: dome over the top and back with a cheek guard; the face stays open
    els.append(path([("M", -11, -30), ("Q", -18, -62, 5, -64), ("Q", 22, -64, 22, -50),
                     ("L", 12, -50), ("Q", 6, -50, 4, -44), ("L", 2, -32), ("Q", -4, -27, -11, -30),
                     ("Z",)], P.HERO_BRONZE, P.OUT, 3.5))
    els.append(path([("M", -6, -57), ("Q", 4, -62, 14, -58)], None, P.WHITE, 2.5, opacity=0.5))
    # crest from brow to nape
    els.append(path([("M", 14, -61), ("Q", 8, -86, -16, -77), ("Q", -28, -68, -22, -48),
                     ("Q", -14, -62, 0, -63), ("Q", 8, -63, 14, -61), ("Z",)],
                    P.HERO_CREST, P.OUT, 3.5))
    els.append(path([("M", 7, -69), ("Q", -4, -77, -15, -69)], None, "#f07a5a", 2.5))
    els.append(ellipse(13, -43, 2.6, 3.4, P.PUPIL))
    els.append(path([("M", 9, -49), ("L", 17, -48)], None, P.OUT, 2.5))
    els.append(path([("M", 12, -35), ("Q", 16, -34, 18, -37)], None, P.OUT, 2))
    return els


def _arm(shoulder, hand, skin, bracer=True):
    els = limb([shoulder, ((shoulder[0] + hand[0]) / 2 + 1, (shoulder[1] + hand[1]) / 2),
                hand], 8, skin)
    if bracer:
        mx, my = (shoulder[0] + 2 * hand[0]) / 3, (shoulder[1] + 2 * hand[1]) / 3
        els.append(circle(mx, my, 5.5, P.HERO_BRONZE, P.OUT, 2.5))
    els.append(circle(hand[0], hand[1], 5.5, skin, P.OUT, 3))
    return els


def rig():
    front_hand = (SHIELD_AT[0] - 8, SHIELD_AT[1] + 4)
    parts = [
        Part("heroArmBack", BACK_SHOULDER, _arm(BACK_SHOULDER, HOOK_AT, SKIN_BACK, False)),
        Part("heroBody", (0, 36), _body(), parent=""),
        Part("heroHead", (3, -28), _head()),
        Part("heroArmFront", FRONT_SHOULDER, _arm(FRONT_SHOULDER, front_hand, P.HERO_SKIN)),
    ]
    extras = {
        "heroShield": document([item(shield_face())]),
        "heroHook": document([item(grapple())]),
    }
    return Rig("hero", +1, parts, extras=extras)


def static_player():
    """The hero at rest with both items, as one picture."""
    r = rig()
    hx, hy = scaled(HOOK_AT)
    sx, sy = scaled(SHIELD_AT)
    els = hero_shadow()
    els += r.part("ArmBack").els
    els.append(group([item(grapple())], tx=hx, ty=hy))
    els += r.part("Body").els + r.part("Head").els + r.part("ArmFront").els
    els.append(group([item(shield_face())], tx=sx, ty=sy))
    return document(els)


def hero_shadow():
    """The hero's shadow carries a teal ring, so the hero is found at a glance."""
    y = 36 * SCALE
    return [ellipse(0, y, 44, 13, P.SHADOW, opacity=0.22),
            ellipse(0, y, 46, 15, None, P.HERO_TUNIC, 4, opacity=0.8)]


def corpse():
    """The fallen hero, lying on its back, head to the right."""
    els = [ellipse(0, 26, 52, 12, P.SHADOW, opacity=0.22)]
    els += limb([(-30, 18), (-44, 22)], 8, P.HERO_SKIN)
    els += limb([(-30, 24), (-46, 28)], 8, SKIN_BACK)
    els.append(poly([(-32, 10), (-4, 8), (-2, 30), (-34, 30)], P.HERO_TUNIC, P.OUT, 3.5))
    els.append(path([("M", -6, 8), ("Q", 20, 4, 26, 12), ("L", 26, 28), ("Q", 10, 32, -6, 30),
                     ("Z",)], P.HERO_BRONZE, P.OUT, 3.5))
    els.append(circle(36, 18, 11, P.HERO_SKIN, P.OUT, 3.5))
    els += [line([(32, 14), (36, 18)], P.OUT, 2.5), line([(36, 14), (32, 18)], P.OUT, 2.5)]
    els.append(group(shield_face(20, 12), tx=6, ty=-2, rot=-8))
    els.append(group(grapple(0.8), tx=48, ty=30, rot=-100))
    return document(els)


def shield_ground():
    """The shield lying on the board: a flat oval."""
    els = [ellipse(0, 32, 48, 17, P.SHADOW, opacity=0.25)]
    els.append(group(shield_face(44, 24), tx=0, ty=26))
    return document(els)


def shield_flying():
    """The thrown shield spinning edge-on, with a swoosh."""
    els = [path([("M", -54, 8), ("Q", -30, 24, 0, 22)], None, P.WHITE, 5, opacity=0.5),
           path([("M", -50, -6), ("Q", -30, 4, -8, 4)], None, P.WHITE, 3, opacity=0.35)]
    els.append(group(shield_face(30, 22), rot=-25))
    return document(els)


def hook_head(metal, metal_dk, barbed=False):
    """The flying hook head pointing left; the rope starts at (0, 0)."""
    if not barbed:
        return document([group(grapple(1.2, metal, metal_dk), rot=90)])
    els = [circle(0, 0, 6, None, P.OUT, 7), circle(0, 0, 6, None, metal, 3.5)]
    els += limb([(-4, 0), (-30, 0)], 6, metal)
    els += limb([(-30, 0), (-40, 8), (-36, 20), (-24, 18)], 5, metal)
    els.append(poly([(-26, 12), (-18, 20), (-28, 22)], metal_dk, P.OUT, 2))
    els.append(poly([(-30, -4), (-42, -10), (-34, 2)], metal_dk, P.OUT, 2))
    return document(els)


def rope():
    """A horizontal rope, sliced: ends 8 units, middle stretches; 24 tall."""
    els = [rect(-32, -6, 64, 12, P.ROPE, P.OUT, 2.5, rx=6)]
    for x in range(-28, 30, 8):
        els.append(line([(x, -5), (x + 5, 5)], P.ROPE_DK, 2))
    return document(els, (-32, -12, 32, 12), meta={"slice": "8 0 8 0"})


def sprites():
    out = rig().sprites()
    out["heroShadow"] = document([group(hero_shadow(), ty=-36 * SCALE)])
    out["player"] = static_player()
    out["playerDead"] = corpse()
    out["shield"] = shield_ground()
    out["shieldFlying"] = shield_flying()
    out["hook"] = hook_head(P.HERO_STEEL, P.HERO_STEEL_DK)
    out["hookEnemy"] = hook_head("#c98a3a", "#8f5a22", barbed=True)
    out["rope"] = rope()
    return out
