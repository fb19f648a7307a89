"""Board items: bombs, the barrel, arrows, the trophies on the last exit, the
drowning arms, the unit shadow and a few particle shapes."""

from . import enemies as E
from . import palette as P
from .rig import FEET_Y, limb, shadow_sprite
from .svg import blob, circle, document, ellipse, group, line, path, poly, rect


def bomb(timer):
    """A bomb standing on its cell; timer 1 glows red: it blows next turn."""
    r = 25
    cy = FEET_Y - r
    els = [ellipse(0, FEET_Y, 32, 10, P.SHADOW, opacity=0.25)]
    if timer == 1:
        els.append(circle(0, cy, r + 12, P.DANGER, opacity=0.3))
    els += E.bomb_els(0, cy, r, lit=timer == 1)
    if timer == 1:
        els.append(circle(0, cy, r, P.DANGER, opacity=0.35))
    return document(els)


def barrel():
    els = [ellipse(0, FEET_Y, 38, 11, P.SHADOW, opacity=0.25)]
    els += E.barrel_els(0, FEET_Y - 38, 66, 76)
    return document(els)


def arrow(up=False):
    els = [line([(-30, 0), (30, 0)], P.OUT, 7), line([(-30, 0), (30, 0)], "#c9a070", 3.5),
           poly([(-30, -7), (-44, 0), (-30, 7)], P.HERO_STEEL, P.OUT, 2.5),
           poly([(22, 0), (36, -9), (38, -2), (30, 0), (38, 2), (36, 9)], P.HERO_CREST, P.OUT, 2)]
    return document([group(els, rot=90)] if up else els)


def _pedestal():
    return [ellipse(0, 46, 40, 10, P.SHADOW, opacity=0.25),
            rect(-30, 22, 60, 24, P.WALL_FRONT, P.OUT, 3.5, rx=4),
            rect(-34, 16, 68, 10, P.WALL_TOP, P.OUT, 3.5, rx=3),
            rect(-30, 38, 60, 5, P.WALL_FRONT_DK)]


def _shine(x, y):
    return [poly([(x, y - 9), (x + 2.5, y - 2.5), (x + 9, y), (x + 2.5, y + 2.5), (x, y + 9),
                  (x - 2.5, y + 2.5), (x - 9, y), (x - 2.5, y - 2.5)], P.WHITE, opacity=0.9)]


def trophy(kind):
    els = _pedestal()
    if kind == "fleece":
        els.append(blob([(-30, 14), (-34, -6), (-20, -20), (0, -22), (22, -20), (34, -6), (30, 14),
                         (12, 8), (0, 16), (-12, 8)], P.GOLD, P.OUT, 3.5))
        for x, y in ((-18, -6), (0, -10), (16, -4), (-6, 4), (10, 6)):
            els.append(circle(x, y, 5, P.GOLD_MID, opacity=0.8))
        els.append(path([("M", -24, -16), ("Q", -36, -26, -26, -32), ("Q", -30, -24, -20, -20),
                         ("Z",)], P.GOLD_MID, P.OUT, 2.5))
        els += _shine(18, -16)
    elif kind == "apple":
        els += [circle(0, -8, 22, P.GOLD, P.OUT, 3.5), circle(-8, -14, 6, P.WHITE, opacity=0.5),
                line([(0, -28), (4, -40)], P.OUT, 4),
                path([("M", 4, -34), ("Q", 18, -42, 22, -32), ("Q", 12, -26, 4, -34), ("Z",)],
                     "#7fb04f", P.OUT, 2.5)]
        els += _shine(14, -16)
    else:
        els += [ellipse(0, -10, 24, 28, P.GOLD_MID, P.OUT, 4),
                ellipse(0, -10, 17, 21, P.GOLD, P.GOLD_DK, 2),
                circle(0, -10, 6, P.LAPIS, P.OUT, 2)]
        els += _shine(12, -22)
    return document(els)


# ------------------------------------------------------------------ drowning arms

def _forearm(skin, cuff=None, hand="hand"):
    """An arm rising from the lava at (0, 0), hand up."""
    els = limb([(0, 0), (2, -22), (0, -40)], 10, skin)
    if cuff:
        els.append(rect(-8, -30, 16, 8, cuff, P.OUT, 2.5, rx=3))
    if hand == "hand":
        els += [circle(0, -44, 8, skin, P.OUT, 3)]
        for dx, dy in ((-8, -52), (-2, -56), (5, -55), (10, -48)):
            els += limb([(dx * 0.4, -46), (dx, dy)], 3.5, skin, ow=2.5)
    elif hand == "paw":
        els += [ellipse(0, -46, 10, 8, skin, P.OUT, 3)]
        for dx in (-6, 0, 6):
            els.append(poly([(dx - 2, -52), (dx, -58), (dx + 2, -52)], P.WHITE, P.OUT, 1.2))
    elif hand == "claw":
        els += [ellipse(0, -46, 9, 8, skin, P.OUT, 3)]
        for dx in (-7, 0, 7):
            els += limb([(dx * 0.5, -50), (dx, -58)], 3, skin, ow=2)
    elif hand == "fist":
        els += [circle(0, -46, 10, skin, P.OUT, 3)]
    elif hand == "webbed":
        els += [path([("M", -12, -56), ("L", 0, -44), ("L", 12, -56), ("Q", 0, -50, -12, -56),
                      ("Z",)], skin, P.OUT, 2.5), circle(0, -44, 7, skin, P.OUT, 3)]
    return els


def drown_arm(kind):
    if kind == "player":
        els = _forearm(P.HERO_SKIN, P.HERO_BRONZE)
    elif kind == "meele":
        els = _forearm(E.DOG, hand="paw")
    elif kind == "ranged":
        els = _forearm(E.SKIN_C, "#8fb04f") + [path([("M", 14, -70), ("Q", 24, -48, 12, -30)], None,
                                                   E.BOW, 4)]
    elif kind == "push":
        els = _forearm(E.BULL, P.HERO_BRONZE, "fist")
    elif kind == "bomb":
        els = _forearm(E.GATOR, hand="claw")
    elif kind == "flying":
        els = limb([(0, 0), (8, -20), (-4, -38), (2, -52)], 7, E.SNAKE)
        els += [circle(2, -56, 7, E.SNAKE_DK, P.OUT, 2.5), circle(0, -58, 1.6, "#ffe066")]
    elif kind == "hook":
        els = _forearm(E.SKIN_S, hand="fist") + limb([(6, -46), (14, -62), (22, -58)], 4,
                                                     "#c98a3a", ow=2.5)
    elif kind == "blocker":
        els = _forearm(E.CYC, E.IRON, "fist")
    elif kind == "mimic":
        els = limb([(0, 0), (-2, -26), (-10, -44), (-2, -56)], 8, E.CLAY) + [
            rect(-8, -20, 16, 6, P.OUT)]
    elif kind == "leaper":
        els = _forearm(E.TOAD, hand="webbed")
    elif kind == "waller":
        els = [rect(-10, -48, 20, 48, E.STONE_DK, P.OUT, 3, rx=4),
               rect(-14, -62, 28, 18, E.STONE, P.OUT, 3, rx=4)]
    elif kind == "obstructor":
        els = _forearm(E.OGRE, "#6b4a2e", "fist")
    elif kind == "barell":
        els = [group(E.barrel_els(0, -22, 40, 46), rot=-20)]
    else:
        els = _forearm("#c79a74")
    return document(els)


def lava_ring():
    """The molten ring round a sinking arm, drawn over it."""
    return document([ellipse(0, 0, 30, 9, P.LAVA_DEEP, P.LAVA_CRUST, 3),
                     ellipse(0, -2, 22, 5, P.LAVA_HOT, opacity=0.9)])


# ------------------------------------------------------------------ particle shapes

def particles():
    return {
        "particleDot": document([circle(0, 0, 8, P.WHITE)]),
        "particleStar": document([poly([(0, -12), (3.5, -3.5), (12, 0), (3.5, 3.5), (0, 12),
                                        (-3.5, 3.5), (-12, 0), (-3.5, -3.5)], P.WHITE)]),
        "particleStun": document([poly([(0, -12), (3.5, -4), (12, -3), (5.5, 3), (7.5, 11),
                                        (0, 7), (-7.5, 11), (-5.5, 3), (-12, -3), (-3.5, -4)],
                                       P.GOLD, P.OUT, 2)]),
        "particleDrop": document([path([("M", 0, -12), ("Q", 9, 2, 0, 8), ("Q", -9, 2, 0, -12),
                                        ("Z",)], P.WHITE)]),
        "particleSmoke": document([blob([(-12, 0), (-6, -10), (6, -10), (12, 0), (6, 9),
                                         (-6, 9)], P.WHITE, opacity=0.8)]),
        "particleSpark": document([rect(-10, -2, 20, 4, P.WHITE, rx=2)]),
    }


def sprites():
    out = {"bomb0": bomb(2), "bomb1": bomb(1), "barell": barrel(),
           "projectile": arrow(), "projectileUp": arrow(up=True),
           "tileExitFleece": trophy("fleece"), "tileExitApple": trophy("apple"),
           "tileExitShield": trophy("shield"), "unitShadow": shadow_sprite(),
           "drownRing": lava_ring()}
    for kind in ("player", "meele", "ranged", "push", "bomb", "flying", "hook", "blocker", "mimic",
                 "leaper", "waller", "obstructor", "barell", "default"):
        out["drownArm" + kind[0].upper() + kind[1:]] = drown_arm(kind)
    out.update(particles())
    return out
