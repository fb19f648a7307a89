"""The eleven enemy kinds, each with its own silhouette. All face left; the
game mirrors them to face right."""

from . import palette as P
from .rig import SCALE, Part, Rig, eye, limb
from .svg import blob, circle, curve, document, ellipse, group, line, path, poly, rect

# ------------------------------------------------------------------ wardog: a dog, bites

DOG = "#8e7262"
DOG_DK = "#6a5144"
DOG_LT = "#bba08a"


def wardog():
    body = []
    for x, dk in ((-14, True), (26, True), (-24, False), (18, False)):
        col = DOG_DK if dk else DOG
        body += limb([(x, -2), (x - 1, 18), (x - 3, 31)], 9, col)
        body.append(ellipse(x - 5, 33, 7, 4, col, P.OUT, 2.5))
    body.append(blob([(-32, -20), (-6, -28), (24, -26), (38, -14), (34, 4), (6, 8), (-26, 4)],
                     DOG, P.OUT, 3.5))
    body.append(path([("M", -20, -24), ("Q", 8, -34, 34, -18)], None, DOG_DK, 6))
    body.append(path([("M", -20, 2), ("Q", 4, 8, 24, 2)], None, DOG_LT, 4))
    # spiked collar
    body.append(rect(-36, -26, 12, 24, "#5a3a26", P.OUT, 2.5, rx=3))
    for y in (-22, -14, -6):
        body.append(poly([(-36, y - 3), (-44, y), (-36, y + 3)], P.HERO_STEEL, P.OUT, 1.5))
    head = [poly([(-42, -40), (-46, -64), (-32, -46)], DOG_DK, P.OUT, 3),
            poly([(-30, -42), (-24, -62), (-20, -42)], DOG, P.OUT, 3),
            circle(-34, -32, 14, DOG, P.OUT, 3.5),
            path([("M", -40, -38), ("L", -66, -30), ("Q", -70, -24, -64, -20), ("L", -38, -20),
                  ("Z",)], DOG, P.OUT, 3.5),
            path([("M", -64, -22), ("L", -42, -20)], None, P.OUT, 2.5),
            poly([(-60, -22), (-57, -16), (-54, -22)], P.WHITE, P.OUT, 1.2),
            poly([(-50, -21), (-47, -15), (-44, -21)], P.WHITE, P.OUT, 1.2),
            ellipse(-67, -28, 4, 3, P.PUPIL),
            circle(-36, -36, 4.5, "#ffcf4a", P.OUT, 2), circle(-37.5, -36, 2, P.PUPIL),
            path([("M", -43, -43), ("L", -31, -40)], None, P.OUT, 3)]
    tail = limb([(30, -16), (40, -28), (46, -42)], 8, DOG) + [
        ellipse(46, -44, 6, 8, DOG_LT, P.OUT, 2.5)]
    return Rig("wardog", -1, [Part("wardogTail", (30, -16), tail),
                              Part("wardogBody", (0, 36), body, parent=""),
                              Part("wardogHead", (-28, -20), head)], shadow=(46, 11))


# ------------------------------------------------------------------ centaur: horse and bow

HORSE = "#a3603a"
HORSE_DK = "#7d4528"
MANE = "#4e2c1c"
SKIN_C = "#dca077"
BOW = "#6e8c3a"


def centaur():
    body = []
    for x, dk in ((6, True), (40, True), (-4, False), (32, False)):
        col = HORSE_DK if dk else HORSE
        body += limb([(x, 0), (x - 1, 18), (x - 2, 30)], 8, col)
        body.append(rect(x - 8, 28, 12, 8, MANE, P.OUT, 2, rx=2))
    body += limb([(44, -10), (54, 4), (52, 24)], 9, MANE)
    body.append(blob([(-16, -10), (8, -20), (36, -18), (48, -8), (44, 6), (12, 8), (-12, 4)],
                     HORSE, P.OUT, 3.5))
    body.append(path([("M", -8, 4), ("Q", 14, 10, 38, 4)], None, HORSE_DK, 4))
    # the human half, rising from the horse's chest
    body.append(path([("M", -20, -8), ("Q", -24, -34, -16, -46), ("L", 2, -46),
                      ("Q", 6, -30, 2, -10), ("Z",)], SKIN_C, P.OUT, 3.5))
    body.append(path([("M", -20, -40), ("L", 2, -24)], None, "#5a7a2e", 6))
    body.append(path([("M", -20, -40), ("L", 2, -24)], None, "#8fb04f", 2.5))
    head = [circle(-8, -58, 12, SKIN_C, P.OUT, 3.5),
            path([("M", -2, -66), ("Q", 10, -62, 8, -46), ("Q", 4, -56, -4, -56), ("Z",)], MANE,
                 P.OUT, 3),
            path([("M", -20, -64), ("Q", -8, -74, 4, -66)], None, MANE, 6),
            path([("M", -20, -66), ("Q", -8, -74, 4, -68)], None, "#8fb04f", 2.5),
            circle(-14, -58, 2.2, P.PUPIL),
            path([("M", -19, -52), ("Q", -16, -50, -13, -51)], None, P.OUT, 2)]
    bow_arm = limb([(-14, -40), (-26, -38), (-36, -40)], 7, SKIN_C)
    bow_arm += [path([("M", -34, -76), ("Q", -52, -42, -34, -6)], None, P.OUT, 9),
                path([("M", -34, -76), ("Q", -52, -42, -34, -6)], None, BOW, 5),
                line([(-34, -76), (-22, -42), (-34, -6)], "#efe2c4", 1.8),
                circle(-36, -40, 5, SKIN_C, P.OUT, 2.5)]
    draw_arm = limb([(-4, -40), (-12, -32), (-22, -42)], 7, "#c98d66")
    draw_arm += [line([(-22, -42), (-52, -42)], P.OUT, 5), line([(-22, -42), (-52, -42)],
                                                                 "#d7b98a", 2.5),
                 poly([(-52, -46), (-60, -42), (-52, -38)], P.HERO_STEEL, P.OUT, 1.5),
                 circle(-22, -42, 4.5, "#c98d66", P.OUT, 2.5)]
    return Rig("centaur", -1, [Part("centaurBody", (0, 36), body, parent=""),
                               Part("centaurHead", (-8, -46), head),
                               Part("centaurArmDraw", (-4, -40), draw_arm),
                               Part("centaurArmBow", (-14, -40), bow_arm)], shadow=(50, 11))


# ------------------------------------------------------------------ minotaur: bull, charges

BULL = "#6e4330"
BULL_DK = "#52301f"
MUZZLE = "#b98a6a"
HORN = "#f3e6c8"


def minotaur():
    body = []
    for x, col in ((10, BULL_DK), (-8, BULL)):
        body += limb([(x, 8), (x - 1, 22), (x - 2, 30)], 11, col)
        body.append(rect(x - 10, 28, 16, 8, P.PUPIL, P.OUT, 2, rx=2))
    body.append(blob([(-26, -36), (0, -44), (22, -36), (24, -8), (14, 12), (-16, 12), (-28, -8)],
                     BULL, P.OUT, 3.5))
    body.append(path([("M", -18, -24), ("Q", -4, -14, 10, -24)], None, BULL_DK, 3))
    body.append(poly([(-18, 4), (16, 4), (20, 18), (-22, 18)], "#8a3a2a", P.OUT, 3))
    body.append(rect(-20, 0, 40, 6, "#5a2a1c", P.OUT, 2, rx=2))
    head = [path([("M", -20, -60), ("Q", -42, -62, -44, -82), ("Q", -34, -70, -20, -70), ("Z",)],
                 HORN, P.OUT, 3),
            path([("M", 2, -64), ("Q", 20, -70, 20, -88), ("Q", 10, -74, 0, -72), ("Z",)], HORN,
                 P.OUT, 3),
            blob([(-22, -70), (0, -74), (6, -56), (0, -40), (-20, -36), (-30, -50)], BULL, P.OUT,
                 3.5),
            ellipse(-26, -44, 13, 10, MUZZLE, P.OUT, 3),
            ellipse(-31, -45, 2.5, 3, P.PUPIL), ellipse(-22, -46, 2.5, 3, P.PUPIL),
            circle(-27, -37, 5, None, P.OUT, 4), circle(-27, -37, 5, None, P.GOLD, 2),
            circle(-14, -60, 4, "#ffcf4a", P.OUT, 2), circle(-15.5, -60, 2, P.PUPIL),
            path([("M", -22, -66), ("L", -8, -62)], None, P.OUT, 3.5)]
    arm_f = limb([(-20, -30), (-30, -14), (-30, 0)], 11, BULL) + [
        circle(-30, 2, 8, BULL_DK, P.OUT, 3), rect(-36, -12, 12, 6, P.HERO_BRONZE, P.OUT, 2, rx=2)]
    arm_b = limb([(16, -32), (24, -14), (22, 0)], 10, BULL_DK) + [
        circle(22, 2, 7, BULL_DK, P.OUT, 3)]
    return Rig("minotaur", -1, [Part("minotaurArmB", (16, -32), arm_b),
                                Part("minotaurBody", (0, 36), body, parent=""),
                                Part("minotaurHead", (-10, -40), head),
                                Part("minotaurArmF", (-20, -30), arm_f)], shadow=(40, 11))


# ------------------------------------------------------------------ gator: throws bombs

GATOR = "#5e8c46"
GATOR_DK = "#446a32"
BELLY = "#e3d08a"


def bomb_els(cx, cy, r=13, lit=False):
    els = [circle(cx, cy, r, "#3a3440", P.OUT, 3),
           path([("M", cx - r * 0.55, cy - r * 0.3), ("Q", cx - r * 0.4, cy - r * 0.7,
                                                       cx, cy - r * 0.75)],
                None, P.WHITE, 2.5, opacity=0.5),
           rect(cx - 4, cy - r - 5, 8, 6, "#6f6a74", P.OUT, 2),
           curve([(cx, cy - r - 4), (cx + 4, cy - r - 10), (cx + 9, cy - r - 11)], "#7a5a3a", 2.5)]
    if lit:
        els += [circle(cx + 10, cy - r - 12, 5, P.LAVA_HOT, P.LAVA, 2)]
    return els


def gator():
    body = []
    body.append(path([("M", 6, 6), ("Q", 30, 12, 50, 32), ("Q", 26, 30, 4, 22), ("Z",)], GATOR,
                     P.OUT, 3.5))
    for x, col in ((8, GATOR_DK), (-10, GATOR)):
        body += limb([(x, 8), (x - 2, 22), (x - 4, 30)], 10, col)
        body.append(ellipse(x - 8, 33, 9, 4, col, P.OUT, 2.5))
    body.append(blob([(-20, -30), (4, -36), (16, -22), (16, 4), (4, 14), (-16, 12), (-24, -6)],
                     GATOR, P.OUT, 3.5))
    body.append(blob([(-18, -22), (-2, -26), (2, -4), (-4, 10), (-16, 8), (-20, -6)], BELLY))
    for y in (-16, -8, 0):
        body.append(line([(-18, y), (0, y)], "#c9b46e", 2))
    # bandolier of little bombs
    body.append(line([(8, -32), (-16, 6)], "#6b4228", 6))
    for i, (x, y) in enumerate(((2, -22), (-4, -12), (-10, -2))):
        body.append(circle(x, y, 5, "#3a3440", P.OUT, 2))
    for x in (10, 0, -6):
        body.append(poly([(x + 4, -34), (x, -42), (x - 4, -34)], GATOR_DK, P.OUT, 2))
    head = [path([("M", -4, -54), ("Q", -20, -58, -54, -48), ("Q", -58, -42, -52, -38),
                  ("L", -12, -36), ("Q", 4, -36, 4, -46), ("Z",)], GATOR, P.OUT, 3.5),
            path([("M", -52, -38), ("L", -12, -36), ("Q", -20, -28, -48, -32), ("Z",)], GATOR_DK,
                 P.OUT, 3),
            circle(-8, -56, 8, GATOR, P.OUT, 3),
            circle(-9, -57, 4.5, "#ffe066", P.OUT, 1.5), ellipse(-10, -57, 1.5, 3.5, P.PUPIL),
            circle(-50, -47, 2, P.PUPIL)]
    for x in (-46, -38, -30, -22):
        head.append(poly([(x - 3, -38), (x, -33), (x + 3, -38)], P.WHITE, P.OUT, 1))
    arm = limb([(-14, -26), (-24, -14), (-30, -4)], 8, GATOR) + [
        circle(-30, -3, 5, GATOR_DK, P.OUT, 2.5)]
    extras = {"bombHeld": document([group(bomb_els(0, 0), sx=SCALE, sy=SCALE)])}
    return Rig("gator", -1, [Part("gatorBody", (0, 36), body, parent=""),
                             Part("gatorHead", (-6, -38), head),
                             Part("gatorArm", (-14, -26), arm)], shadow=(44, 11), extras=extras)


# ------------------------------------------------------------------ medusa: flies, snake hair

ROBE = "#7b4a8f"
ROBE_DK = "#5b3470"
SNAKE = "#4f9a62"
SNAKE_DK = "#356e44"
GORGON = "#b9d39a"
WING = "#d9a640"
WING_DK = "#a8771f"


def wing(flip=False, dark=False):
    col, dk = (WING_DK, "#7d5616") if dark else (WING, WING_DK)
    els = [path([("M", 0, 0), ("Q", 20, -40, 52, -44), ("Q", 46, -30, 50, -22),
                 ("Q", 40, -20, 44, -10), ("Q", 30, -8, 32, 2), ("Q", 14, 4, 0, 0), ("Z",)],
                col, P.OUT, 3)]
    for a, b in (((10, -8), (44, -36)), ((10, -4), (40, -16)), ((8, -2), (28, -2))):
        els.append(line([a, b], dk, 2.5))
    return [group(els, sx=-1)] if flip else els


def medusa():
    body = [path([("M", -6, -4), ("Q", -20, 10, -4, 20), ("Q", 16, 26, 20, 14)], None, P.OUT, 13),
            path([("M", -6, -4), ("Q", -20, 10, -4, 20), ("Q", 16, 26, 20, 14)], None, SNAKE, 7),
            poly([(18, 10), (28, 12), (20, 17)], SNAKE_DK, P.OUT, 2),
            path([("M", -18, -38), ("Q", -6, -44, 8, -38), ("L", 12, -4), ("Q", -4, 4, -20, -4),
                  ("Z",)], ROBE, P.OUT, 3.5),
            path([("M", -6, -36), ("L", -2, -2)], None, ROBE_DK, 3),
            rect(-19, -24, 30, 5, P.GOLD_MID, P.OUT, 2, rx=2)]
    head = []
    for (x0, y0), (x1, y1) in (((-8, -58), (-26, -74)), ((-2, -62), (-6, -84)),
                               ((4, -60), (18, -78)), ((8, -52), (24, -58)),
                               ((-14, -52), (-30, -58))):
        mid = ((x0 + x1) / 2 + 5, (y0 + y1) / 2 - 2)
        head += limb([(x0, y0), mid, (x1, y1)], 5, SNAKE, ow=2.5)
        head.append(circle(x1, y1, 4.5, SNAKE_DK, P.OUT, 2))
        head.append(circle(x1 - 1.5, y1 - 1, 1.2, "#ffe066"))
    head += [circle(-4, -50, 12, GORGON, P.OUT, 3.5),
             circle(-10, -52, 3.2, "#ffe066", P.OUT, 1.5), circle(-11, -52, 1.4, P.PUPIL),
             circle(-2, -53, 3, "#ffe066", P.OUT, 1.5), circle(-3, -53, 1.3, P.PUPIL),
             path([("M", -13, -44), ("Q", -8, -41, -4, -44)], None, P.OUT, 2)]
    arm = limb([(-12, -32), (-24, -22), (-30, -28)], 6, GORGON) + [
        circle(-30, -28, 4.5, GORGON, P.OUT, 2.5)]
    return Rig("medusa", -1, [Part("medusaWingBack", (6, -32), [group(wing(dark=True), rot=-28)]),
                              Part("medusaBody", (0, 36), body, parent=""),
                              Part("medusaHead", (-4, -38), head),
                              Part("medusaArm", (-12, -32), arm),
                              Part("medusaWingFront", (0, -30), [group(wing(), rot=12)])],
               shadow=(34, 9))


# ------------------------------------------------------------------ satyr: goat legs, hook

GOAT = "#7d5636"
GOAT_DK = "#5e3f26"
SKIN_S = "#cf9a6c"


def satyr():
    body = []
    for x, col in ((8, GOAT_DK), (-6, GOAT)):
        body += limb([(x, 0), (x + 6, 14), (x - 2, 22), (x + 2, 31)], 9, col)
        body.append(poly([(x - 4, 30), (x + 6, 30), (x + 7, 36), (x - 5, 36)], P.PUPIL, P.OUT, 2))
    body.append(blob([(-12, 6), (12, 6), (16, -4), (-14, -4)], GOAT, P.OUT, 3))
    body.append(path([("M", -12, -4), ("Q", -16, -26, -8, -36), ("L", 10, -36),
                      ("Q", 14, -20, 12, -4), ("Z",)], SKIN_S, P.OUT, 3.5))
    body.append(path([("M", -10, -30), ("L", 10, -10)], None, "#5a8f5a", 5))
    head = [circle(-2, -50, 14, SKIN_S, P.OUT, 3.5),
            blob([(-16, -58), (-4, -68), (12, -62), (14, -48), (6, -54), (-10, -56)], "#3e2a1e"),
            poly([(8, -54), (22, -62), (12, -46)], SKIN_S, P.OUT, 2.5)]
    # curled ram horns, the satyr's mark
    for s, x0 in ((1, 4), (-1, -8)):
        def at(dx, y):
            return x0 + s * dx, y

        head += [path([("M",) + at(0, -60), ("Q",) + at(4, -80) + at(18, -76),
                       ("Q",) + at(28, -70) + at(20, -60), ("Q",) + at(14, -56) + at(12, -64),
                       ("Q",) + at(16, -68) + at(18, -66), ("Q",) + at(18, -74) + at(8, -72),
                       ("Q",) + at(2, -68) + at(2, -58), ("Z",)], "#9a8f80", P.OUT, 2.5)]
    head += [poly([(-15, -44), (-10, -22), (2, -40)], "#3e2a1e", P.OUT, 2.5),
             circle(-9, -52, 2.6, P.PUPIL),
             path([("M", -15, -58), ("L", -5, -56)], None, P.OUT, 2.5),
             path([("M", -15, -45), ("Q", -10, -41, -4, -45)], None, P.OUT, 2)]
    arm = limb([(-8, -32), (-22, -24), (-32, -30)], 7, SKIN_S) + [
        curve([(-32, -30), (-36, -16), (-40, -4)], "#8a8a8a", 2.5)]
    hook = [circle(-40, -2, 4, None, "#8f5a22", 3)]
    hook += limb([(-40, 2), (-40, 12), (-48, 16), (-52, 8)], 4.5, "#c98a3a", ow=2.5)
    arm += hook + [circle(-32, -30, 4.5, SKIN_S, P.OUT, 2.5)]
    arm_b = limb([(8, -32), (16, -20), (14, -8)], 6, "#b8845a") + [
        circle(14, -8, 4, "#b8845a", P.OUT, 2.5)]
    return Rig("satyr", -1, [Part("satyrArmB", (8, -32), arm_b),
                             Part("satyrBody", (0, 36), body, parent=""),
                             Part("satyrHead", (-2, -38), head),
                             Part("satyrArm", (-8, -32), arm)], shadow=(34, 10))


# ------------------------------------------------------------------ cyclops: one eye, shield

CYC = "#8fa3a6"
CYC_DK = "#6c8285"
WOOD = "#9a6a3c"
WOOD_DK = "#74492a"
IRON = "#6f7478"


def cyclops():
    body = []
    for x, col in ((12, CYC_DK), (-8, CYC)):
        body += limb([(x, 8), (x, 22), (x - 2, 30)], 12, col)
        body.append(ellipse(x - 5, 33, 10, 5, "#5a4636", P.OUT, 2.5))
    body.append(blob([(-24, -40), (4, -48), (26, -36), (28, -4), (16, 14), (-18, 14), (-28, -10)],
                     CYC, P.OUT, 3.5))
    body.append(poly([(-20, 2), (22, 2), (24, 18), (-22, 18)], "#7a5534", P.OUT, 3))
    head = [blob([(-22, -66), (0, -76), (16, -64), (14, -46), (-4, -40), (-24, -48)], CYC, P.OUT,
                 3.5),
            circle(-8, -58, 11, P.EYE, P.OUT, 3), circle(-12, -58, 5.5, "#c8442f"),
            circle(-12, -58, 2.5, P.PUPIL),
            path([("M", -22, -70), ("Q", -8, -76, 4, -68)], None, P.OUT, 4),
            path([("M", -16, -45), ("Q", -10, -42, -4, -45)], None, P.OUT, 2.5),
            poly([(-2, -76), (2, -86), (6, -74)], "#e9dcc0", P.OUT, 2)]
    spear = limb([(16, -36), (22, -22), (14, -12)], 10, CYC_DK)
    spear += [line([(40, -10), (-40, -18)], P.OUT, 7), line([(40, -10), (-40, -18)], WOOD, 3.5),
              poly([(-38, -23), (-56, -20), (-38, -13)], P.HERO_STEEL, P.OUT, 2.5),
              circle(14, -12, 6, CYC_DK, P.OUT, 3)]
    shield = limb([(-18, -34), (-26, -20), (-28, -10)], 10, CYC)
    shield += [rect(-52, -40, 34, 62, WOOD, P.OUT, 4, rx=10),
               line([(-40, -38), (-40, 20)], WOOD_DK, 2.5), line([(-30, -38), (-30, 20)], WOOD_DK,
                                                                 2.5),
               rect(-52, -28, 34, 6, IRON, P.OUT, 2), rect(-52, 8, 34, 6, IRON, P.OUT, 2),
               circle(-35, -9, 6, IRON, P.OUT, 2.5)]
    return Rig("cyclops", -1, [Part("cyclopsArmSpear", (16, -36), spear),
                               Part("cyclopsBody", (0, 36), body, parent=""),
                               Part("cyclopsHead", (-6, -44), head),
                               Part("cyclopsArmShield", (-18, -34), shield)], shadow=(44, 12))


# ------------------------------------------------------------------ mimic: a living amphora

CLAY = "#c8693f"
CLAY_DK = "#9c4a2a"
CLAY_LT = "#e08a5c"


def mimic():
    body = []
    for x in (10, -10):
        body += limb([(x, 14), (x - 2, 30)], 8, CLAY_DK)
        body.append(ellipse(x - 4, 33, 8, 4, CLAY_DK, P.OUT, 2.5))
    # handles
    for s in (-1, 1):
        body.append(path([("M", s * 12, -46), ("Q", s * 34, -50, s * 26, -26)], None, P.OUT, 10))
        body.append(path([("M", s * 12, -46), ("Q", s * 34, -50, s * 26, -26)], None, CLAY, 5))
    body.append(path([("M", -10, -50), ("L", 10, -50), ("Q", 8, -40, 20, -34),
                      ("Q", 34, -20, 26, 0), ("Q", 18, 18, 0, 20), ("Q", -18, 18, -26, 0),
                      ("Q", -34, -20, -20, -34), ("Q", -8, -40, -10, -50), ("Z",)],
                     CLAY, P.OUT, 3.5))
    body.append(rect(-26, -30, 52, 8, P.OUT))
    for x in range(-22, 24, 8):
        body.append(rect(x, -29, 4, 6, CLAY_LT))
    body.append(path([("M", -24, 4), ("Q", 0, 12, 24, 4)], None, P.OUT, 3))
    body += eye(-12, -12, 6.5) + eye(6, -12, 6.5)
    body.append(path([("M", -18, 0), ("Q", -4, 10, 12, 0), ("Q", -4, 4, -18, 0), ("Z",)], P.PUPIL,
                     P.OUT, 2))
    for x in (-14, -8, -2, 4, 10):
        body.append(poly([(x - 2.5, 1.5), (x, 5.5), (x + 2.5, 1.5)], P.WHITE))
    body.append(path([("M", -20, -20), ("L", -4, -17)], None, P.OUT, 3))
    body.append(path([("M", 12, -17), ("L", 0, -19)], None, P.OUT, 3))
    arm = limb([(-20, -14), (-30, -4), (-34, 4)], 6, CLAY_DK)
    arm.append(circle(-34, 4, 4.5, CLAY_DK, P.OUT, 2.5))
    lid = [ellipse(0, -52, 13, 4, CLAY_DK, P.OUT, 3), rect(-4, -60, 8, 8, CLAY, P.OUT, 2.5, rx=3)]
    horns = [path([("M", -8, -52), ("Q", -26, -56, -28, -74), ("Q", -18, -62, -4, -58), ("Z",)],
                  HORN,
                  P.OUT, 3),
             path([("M", 8, -52), ("Q", 26, -56, 28, -74), ("Q", 18, -62, 4, -58), ("Z",)], HORN,
                  P.OUT, 3)] + lid
    gem = lid[:1] + [poly([(0, -74), (9, -62), (0, -52), (-9, -62)], "#59d0f0", P.OUT, 3),
                     poly([(0, -70), (4, -62), (0, -62)], P.WHITE, opacity=0.7)]
    both = horns[:2] + gem
    blade = [line([(0, 0), (0, -8)], P.OUT, 7), line([(0, 0), (0, -8)], WOOD, 3.5),
             rect(-7, -11, 14, 4, P.GOLD_MID, P.OUT, 2),
             poly([(-4, -11), (0, -40), (4, -11)], P.HERO_STEEL, P.OUT, 2.5)]
    bow = [path([("M", -4, -26), ("Q", -18, 0, -4, 26)], None, P.OUT, 8),
           path([("M", -4, -26), ("Q", -18, 0, -4, 26)], None, BOW, 4),
           line([(-4, -26), (4, 0), (-4, 26)], "#efe2c4", 1.5)]
    hook = [circle(0, 0, 4, None, "#8f5a22", 3)] + limb([(0, 4), (0, 14), (-8, 18), (-12, 10)], 4.5,
                                                      "#c98a3a", ow=2.5)
    wing_els = wing()
    mshield = [ellipse(0, 0, 15, 18, IRON, P.OUT, 3.5), ellipse(0, 0, 10, 13, "#8b5e3c"),
               circle(0, 0, 3.5, P.GOLD, P.OUT, 1.5)]
    def item(els, ty=0):
        return document([group([group(els, ty=ty)], sx=SCALE, sy=SCALE)])

    # head pieces are anchored at the jar's rim (0, -52)
    extras = {"mimicLid": item(lid, 52), "mimicHorns": item(horns, 52), "mimicGem": item(gem, 52),
              "mimicHornsGem": item(both, 52), "mimicBlade": item(blade), "mimicBow": item(bow),
              "mimicHook": item(hook), "mimicWing": item(wing_els), "mimicShield": item(mshield)}
    return Rig("mimic", -1, [Part("mimicBody", (0, 36), body, parent=""),
                             Part("mimicArm", (-20, -14), arm)], shadow=(34, 10), extras=extras)


# ------------------------------------------------------------------ leaper: a springy toad

TOAD = "#a39a3a"
TOAD_DK = "#7d7526"
TOAD_BELLY = "#e8dca0"


def leaper():
    legs = [path([("M", 4, 10), ("Q", 40, -6, 38, 20), ("Q", 36, 30, 20, 32), ("L", 30, 36),
                  ("L", 6, 36), ("Q", 0, 24, 4, 10), ("Z",)], TOAD_DK, P.OUT, 3.5)]
    legs.append(ellipse(24, 34, 14, 4, TOAD_DK, P.OUT, 2.5))
    body = [blob([(-36, -14), (-20, -34), (10, -34), (28, -18), (26, 10), (2, 24), (-28, 18)], TOAD,
                 P.OUT, 3.5),
            blob([(-30, 2), (-10, -6), (8, 4), (4, 20), (-20, 18)], TOAD_BELLY),
            path([("M", -38, -6), ("Q", -22, 6, -4, -2)], None, P.OUT, 3)]
    for x, y, r in ((4, -24, 5), (16, -12, 4), (-6, -14, 3.5), (20, 2, 3.5)):
        body.append(circle(x, y, r, TOAD_DK))
    body += [circle(-22, -36, 10, TOAD, P.OUT, 3.5), circle(-6, -38, 9, TOAD, P.OUT, 3.5)]
    body += eye(-23, -37, 6, pupil=0.55) + eye(-7, -39, 5.5, pupil=0.55)
    body += limb([(-22, 12), (-30, 26), (-36, 32)], 7, TOAD)
    body.append(ellipse(-38, 34, 8, 3.5, TOAD, P.OUT, 2.5))
    glow = [circle(x, y, r + 3, P.LAVA_HOT, opacity=0.9)
            for x, y, r in ((4, -24, 5), (16, -12, 4), (-6, -14, 3.5), (20, 2, 3.5))]
    glow += [blob([(-40, -16), (-20, -40), (12, -40), (34, -18), (30, 14), (2, 30), (-32, 22)],
                  None,
                  P.LAVA, 5, opacity=0.7)]
    extras = {"leaperGlow": document([group([group(glow, ty=-36)], sx=SCALE, sy=SCALE)])}
    return Rig("leaper", -1, [Part("leaperLegs", (6, 14), legs),
                              Part("leaperBody", (0, 36), body, parent="")], shadow=(42, 11),
               extras=extras)


# ------------------------------------------------------------------ waller: a walking wall

STONE = "#a89680"
STONE_LT = "#c2b29a"
STONE_DK = "#74654f"


def waller():
    body = []
    for x in (-16, 16):
        body.append(rect(x - 10, 20, 20, 16, STONE_DK, P.OUT, 3, rx=3))
    body.append(rect(-40, -70, 80, 94, STONE, P.OUT, 4, rx=6))
    body.append(rect(-40, -70, 80, 12, STONE_LT, P.OUT, 3, rx=5))
    for y, xs in ((-36, (-8, 22)), (-12, (-24, 6)), (12, (-8, 22))):
        body.append(line([(-38, y), (38, y)], STONE_DK, 3))
    for y, xs in ((-58, (-8, 22)), (-36, (-24, 6)), (-12, (-8, 22))):
        for x in xs:
            body.append(line([(x, y), (x, y + 22 if y > -58 else y + 22)], STONE_DK, 3))
    body.append(rect(-32, -52, 40, 13, P.UI_DARKER, P.OUT, 2.5, rx=5))
    body += [circle(-22, -45.5, 4, "#ffcf4a"), circle(-4, -45.5, 4, "#ffcf4a"),
             path([("M", -34, -56), ("L", 10, -52)], None, P.OUT, 3.5)]
    arm = [rect(-10, -6, 16, 30, STONE_DK, P.OUT, 3, rx=6)]
    return Rig("waller", -1, [Part("wallerBody", (0, 36), body, parent=""),
                              Part("wallerArm", (-36, -20), [group(arm, tx=-38, ty=-20)])],
               shadow=(46, 12))


# ------------------------------------------------------------------ obstructor: rolls barrels

OGRE = "#b86a4a"
OGRE_DK = "#8f4c33"
APRON = "#6b4a2e"


def barrel_els(cx, cy, w=44, h=50):
    x0, y0 = cx - w / 2, cy - h / 2
    els = [rect(x0, y0, w, h, "#a8713f", P.OUT, 3.5, rx=12)]
    for x in (x0 + w * 0.3, x0 + w * 0.7):
        els.append(line([(x, y0 + 3), (x, y0 + h - 3)], "#83542c", 2.5))
    for y in (y0 + h * 0.22, y0 + h * 0.78):
        els.append(rect(x0 - 1, y - 3, w + 2, 6, IRON, P.OUT, 2))
    els.append(path([("M", x0 + 7, y0 + 10), ("L", x0 + 7, y0 + h - 12)], None, P.WHITE, 3,
                    opacity=0.3))
    return els


def obstructor():
    body = []
    for x, col in ((10, OGRE_DK), (-10, OGRE)):
        body += limb([(x, 10), (x, 24), (x - 2, 30)], 11, col)
        body.append(ellipse(x - 5, 33, 10, 5, "#4e3422", P.OUT, 2.5))
    body.append(blob([(-26, -30), (0, -36), (26, -28), (32, -2), (18, 16), (-20, 16), (-30, -4)],
                     OGRE, P.OUT, 3.5))
    body.append(path([("M", -24, -14), ("L", 24, -14), ("L", 20, 14), ("L", -20, 14), ("Z",)],
                     APRON,
                     P.OUT, 3))
    body.append(line([(-22, -22), (22, -22)], APRON, 4))
    head = [circle(-6, -42, 13, OGRE, P.OUT, 3.5),
            path([("M", -18, -38), ("Q", -20, -24, -6, -22), ("Q", 6, -24, 4, -36)], "#e8e0d0",
                 P.OUT,
                 2.5),
            circle(-12, -46, 2.4, P.PUPIL), circle(-2, -46, 2.4, P.PUPIL),
            path([("M", -17, -51), ("L", -8, -50)], None, P.OUT, 2.5),
            ellipse(-9, -40, 4, 3, OGRE_DK, P.OUT, 1.5),
            ellipse(0, -58, 6, 5, "#3e2a1e", P.OUT, 2)]
    arms = limb([(-20, -26), (-30, -48), (-22, -66)], 9, OGRE) + limb(
        [(20, -26), (28, -48), (20, -66)], 9, OGRE_DK)
    barrel = barrel_els(0, -76, 58, 30)
    return Rig("obstructor", -1, [Part("obstructorBody", (0, 36), body, parent=""),
                                  Part("obstructorHead", (-6, -30), head),
                                  Part("obstructorArms", (0, -28), arms),
                                  Part("obstructorBarrel", (0, -76), barrel, parent="body")],
               shadow=(40, 11))


# ------------------------------------------------------------------ kinds

RIGS = {"enemyMelee": wardog, "enemyArcher": centaur, "enemyRam": minotaur, "enemyBomb": gator,
        "enemyFlying": medusa, "enemyHook": satyr, "enemyBlocker": cyclops, "enemyMimic": mimic,
        "enemyLeaper": leaper, "enemyWaller": waller, "enemyObstructor": obstructor}


def sprites():
    out = {}
    for kind, make in RIGS.items():
        r = make()
        out.update(r.sprites())
        out[kind] = r.static()
    return out
