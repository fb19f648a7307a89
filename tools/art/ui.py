"""Interface sprites: cell highlights, hearts, skulls, buttons, floaters,
bubbles, the tutorial arrow, panels and icons."""

import math

from . import hero as H
from . import palette as P
from .svg import blob, circle, document, ellipse, group, line, path, poly, rect

HERO_HL = "#3fb7c4"   # the hero's highlights
ENEMY_HL = "#e0503a"  # threats


# ------------------------------------------------------------------ cell highlights

def _frame(colour, dashed=False):
    els = [rect(-50, -50, 100, 100, colour, rx=16, opacity=0.22),
           rect(-50, -50, 100, 100, None, colour, 5, rx=16, opacity=0.9)]
    for sx in (-1, 1):
        for sy in (-1, 1):
            els.append(path([("M", sx * 50, sy * 22), ("L", sx * 50, sy * 34),
                             ("Q", sx * 50, sy * 50, sx * 34, sy * 50), ("L", sx * 22, sy * 50)],
                            None, P.WHITE, 5, opacity=0.85))
    return els


def _glyph_shield():
    return [group(H.shield_face(), sx=1.05, sy=1.05)]


def _glyph_hook():
    return [group(H.grapple(1.3, P.WHITE, "#cfd8da"), ty=-20)]


def _glyph_arrow_up(fill=P.WHITE):
    return [poly([(0, -26), (20, -4), (8, -4), (8, 22), (-8, 22), (-8, -4), (-20, -4)], fill, P.OUT,
                  4)]


def _glyph_jump():
    els = [ellipse(0, 14, 22, 8, None, P.WHITE, 4)]
    els.append(poly([(-12, -22), (0, -8), (12, -22), (12, -12), (0, 2), (-12, -12)], P.WHITE, P.OUT,
                    3))
    return els


def _glyph_leap_stun():
    star = [(0, -24), (6, -8), (22, -8), (9, 2), (14, 18), (0, 8), (-14, 18), (-9, 2), (-22, -8),
            (-6, -8)]
    return [poly(star, P.GOLD, P.OUT, 3.5), ellipse(0, 20, 24, 7, None, P.WHITE, 3.5)]


def _glyph_dash():
    return [poly([(-24, -14), (-6, 0), (-24, 14)], None, P.OUT, 9),
            poly([(-24, -14), (-6, 0), (-24, 14)], None, P.WHITE, 5),
            poly([(-2, -14), (16, 0), (-2, 14)], None, P.OUT, 9),
            poly([(-2, -14), (16, 0), (-2, 14)], None, P.WHITE, 5)]


def _glyph_push():
    return [rect(-22, -20, 22, 40, P.WHITE, P.OUT, 4, rx=5),
            poly([(4, -12), (22, 0), (4, 12)], P.WHITE, P.OUT, 4)]


def _glyph_shot():
    return [line([(-24, 0), (20, 0)], P.OUT, 9), line([(-24, 0), (20, 0)], P.WHITE, 4.5),
            poly([(-22, -10), (-36, 0), (-22, 10)], P.WHITE, P.OUT, 3),
            poly([(14, 0), (26, -9), (28, 9)], P.WHITE, P.OUT, 3)]


CELL = (-64, -64, 64, 64)  # highlights fill a cell, anchored at its centre
ICON = (-36, -36, 36, 36)  # the action bar draws its icons 72 units square


def highlight(colour, glyph):
    return document(_frame(colour) + glyph, CELL)


# ------------------------------------------------------------------ hearts and skulls

def heart(full):
    shape = [("M", 0, 22), ("C", -30, 2, -30, -22, -14, -24), ("C", -6, -25, 0, -18, 0, -12),
             ("C", 0, -18, 6, -25, 14, -24), ("C", 30, -22, 30, 2, 0, 22), ("Z",)]
    if full:
        return document([group([path(shape, P.HEART, P.OUT, 4.5),
                                path([("M", -16, -16), ("Q", -22, -8, -16, 0)], None, P.WHITE, 4,
                                     opacity=0.6)], ty=1, sx=1.15, sy=1.15)], ICON)
    return document([group([path(shape, P.UI_DARKER, P.OUT, 4.5, opacity=0.9),
                            path(shape, None, "#6a5448", 2.5)], ty=1, sx=1.15, sy=1.15)], ICON)


def skull(style):
    fill, detail, op = {"empty": (P.UI_DARKER, "#5a4a42", 0.9),
                        "normal": ("#f4ead8", P.OUT, 1.0),
                        "gold": (P.GOLD, P.GOLD_DK, 1.0)}[style]
    els = [path([("M", -18, 4), ("C", -26, -22, 26, -22, 18, 4), ("L", 12, 8), ("L", 12, 18),
                 ("L", -12, 18), ("L", -12, 8), ("Z",)], fill, P.OUT, 4, opacity=op)]
    eye_col = P.OUT if style != "empty" else "#3a2e28"
    els += [ellipse(-8, -2, 6, 6.5, eye_col), ellipse(8, -2, 6, 6.5, eye_col),
            poly([(0, 4), (-3, 10), (3, 10)], eye_col)]
    for x in (-6, 0, 6):
        els.append(line([(x, 12), (x, 18)], detail, 2))
    if style == "gold":
        els.append(path([("M", -12, -12), ("Q", -6, -17, 0, -16)], None, P.WHITE, 3, opacity=0.7))
    return document([group(els, ty=-2, sx=1.3, sy=1.3)], ICON)


# ------------------------------------------------------------------ buttons

BUTTON_ACCENTS = {"": P.HERO_TUNIC, "1": "#8e9ca1", "2": P.GOLD_MID, "3": "#d2662f"}


def game_button(accent, pressed):
    """Sliced action-bar button; drawn 295 x 220 idle and 295 x 188 pressed."""
    w, top_h, depth = 296, 188, 32
    x0 = -w / 2
    els = []
    if pressed:
        y0 = -top_h / 2
        els += [rect(x0, y0, w, top_h, P.UI_DARKER, P.OUT, 5, rx=34),
                rect(x0 + 10, y0 + 14, w - 20, top_h - 22, P.UI_DARK, rx=26),
                rect(x0 + 22, y0 + 14, w - 44, 10, accent, rx=5)]
        box = (x0 - 3, y0 - 3, -x0 + 3, -y0 + 3)
        meta = {"slice": "44 44 44 44"}
    else:
        h = top_h + depth
        y0 = -h / 2
        els += [rect(x0, y0 + depth, w, top_h, P.UI_DARKER, P.OUT, 5, rx=34),
                rect(x0, y0, w, top_h, P.UI_DARK, P.OUT, 5, rx=34),
                rect(x0 + 14, y0 + 10, w - 28, 12, "#5d4c44", rx=6),
                rect(x0 + 22, y0 + top_h - 22, w - 44, 10, accent, rx=5)]
        box = (x0 - 3, y0 - 3, -x0 + 3, -y0 + 3)
        meta = {"slice": "44 44 44 76"}
    return document(els, box, meta=meta)


def menu_button(pressed):
    w, h = 240, 96
    els = [rect(-w / 2, -h / 2 + (6 if pressed else 0), w, h - (6 if pressed else 0),
                P.GOLD_DK, P.OUT, 4, rx=22)]
    if not pressed:
        els.append(rect(-w / 2, -h / 2, w, h - 10, P.GOLD_MID, P.OUT, 4, rx=22))
        els.append(rect(-w / 2 + 14, -h / 2 + 8, w - 28, 8, P.GOLD, rx=4))
    return document(els, (-w / 2 - 2, -h / 2 - 2, w / 2 + 2, h / 2 + 2),
                    meta={"slice": "30 30 30 30"})


def round_button(glyph):
    """A round button 120 units across, as the action bar draws its pause button."""
    return document([circle(0, 6, 52, P.UI_DARKER, P.OUT, 4), circle(0, 0, 52, P.UI_DARK, P.OUT, 4)]
                    + glyph, (-60, -60, 60, 60))


# ------------------------------------------------------------------ floaters, bubbles, arrows

def blood_drop():
    return document([path([("M", 0, -30), ("Q", 22, 0, 18, 10), ("Q", 12, 28, 0, 28),
                           ("Q", -12, 28, -18, 10), ("Q", -22, 0, 0, -30), ("Z",)], P.BLOOD, P.OUT,
                          4),
                     path([("M", -8, 4), ("Q", -10, 14, -2, 20)], None, P.WHITE, 4, opacity=0.5)])


def chain_badge():
    star = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 46 if i % 2 == 0 else 38
        star.append((r * math.cos(a), r * math.sin(a)))
    return document([poly(star, P.GOLD_DK, P.OUT, 4), circle(0, 0, 32, P.HEART, P.OUT, 4),
                     circle(0, 0, 25, None, P.GOLD, 3)])


def bubble(shadow=False):
    if shadow:
        els = [rect(-80, -50, 160, 100, P.OVERLAY, rx=28, opacity=0.35)]
    else:
        els = [rect(-80, -50, 160, 100, P.PARCHMENT, P.OUT, 5, rx=28),
               rect(-66, -40, 132, 8, P.WHITE, rx=4, opacity=0.5)]
    return document(els, (-83, -53, 83, 53), meta={"slice": "36 36 36 36"})


def bubble_tail():
    return document([poly([(-18, -4), (18, -4), (0, 26)], P.PARCHMENT, P.OUT, 5),
                     rect(-21, -10, 42, 9, P.PARCHMENT)])


def tutorial_arrow():
    """Points down; the game turns it for the other directions."""
    return document([poly([(-18, -44), (18, -44), (18, 2), (38, 2), (0, 44), (-38, 2), (-18, 2)],
                          P.GOLD, P.OUT, 6),
                     poly([(-8, -38), (0, -38), (0, 8), (-8, 8)], P.WHITE, opacity=0.5)])


# ------------------------------------------------------------------ panels and bars

def panel(dark=False):
    if dark:
        els = [rect(-100, -100, 200, 200, P.UI_DARK, P.OUT, 6, rx=30),
               rect(-86, -86, 172, 172, None, "#5d4c44", 4, rx=22)]
    else:
        els = [rect(-100, -100, 200, 200, P.PARCHMENT_DK, P.OUT, 6, rx=30),
               rect(-90, -94, 180, 180, P.PARCHMENT, rx=24),
               rect(-80, -80, 160, 160, None, P.GOLD_MID, 3, rx=18)]
    return document(els, (-103, -103, 103, 103), meta={"slice": "48 48 48 48"})


def panel_header():
    els = [rect(-140, -40, 280, 80, "#a8432e", P.OUT, 5, rx=14),
           rect(-130, -30, 260, 10, "#c95a40", rx=5),
           rect(-140, 22, 280, 18, "#7e2f20", rx=6)]
    return document(els, (-143, -43, 143, 43), meta={"slice": "40 40 40 40"})


def solid():
    return document([rect(-8, -8, 16, 16, P.WHITE)], (-8, -8, 8, 8))


def chain_link():
    """A vertical chain, tiled; hangs panels from the top of the screen."""
    els = [ellipse(0, -16, 9, 15, None, P.OUT, 8), ellipse(0, -16, 9, 15, None, "#9aa3a6", 4),
           rect(-2.5, 0, 5, 32, P.OUT), rect(-1, 2, 2, 28, "#9aa3a6")]
    return document(els, (-14, -32, 14, 32))


def bar(bg):
    if bg:
        els = [rect(-20, -60, 40, 120, P.UI_DARKER, P.OUT, 4, rx=18)]
    else:
        els = [rect(-14, -60, 28, 120, P.GOLD, P.OUT, 3, rx=13),
               rect(-8, -54, 6, 108, P.WHITE, rx=3, opacity=0.45)]
    return document(els, (-22, -62, 22, 62), meta={"slice": "20 20 20 20"})


# ------------------------------------------------------------------ icons

def _gear():
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 30 if (i // 2) % 2 == 0 else 22
        pts.append((r * math.cos(a + 0.2), r * math.sin(a + 0.2)))
    return [poly(pts, P.UI_LABEL, P.OUT, 4), circle(0, 0, 9, P.UI_DARK, P.OUT, 3)]


def _speaker(off):
    els = [poly([(-22, -8), (-10, -8), (4, -22), (4, 22), (-10, 8), (-22, 8)], P.UI_LABEL, P.OUT,
                4)]
    if off:
        els += [line([(12, -12), (28, 12)], P.DANGER, 6), line([(12, 12), (28, -12)], P.DANGER, 6)]
    else:
        els += [path([("M", 12, -12), ("Q", 20, 0, 12, 12)], None, P.UI_LABEL, 5),
                path([("M", 18, -20), ("Q", 32, 0, 18, 20)], None, P.UI_LABEL, 5)]
    return els


def _note(off):
    els = [line([(-4, 18), (-4, -22), (20, -28), (20, 12)], P.OUT, 9),
           line([(-4, 18), (-4, -22), (20, -28), (20, 12)], P.UI_LABEL, 5),
           ellipse(-12, 18, 10, 8, P.UI_LABEL, P.OUT, 4),
           ellipse(12, 12, 10, 8, P.UI_LABEL, P.OUT, 4)]
    if off:
        els.append(line([(-26, -26), (28, 28)], P.DANGER, 6))
    return els


def icon(els, scale=1.0):
    return document([group(els, sx=scale, sy=scale)], ICON)


def icons():
    lbl = P.UI_LABEL
    hero_head = [group(H.rig().part("Head").els, ty=44 * 1.15)]
    return {
        "iconPause": icon([rect(-20, -24, 14, 48, lbl, P.OUT, 4, rx=4),
                               rect(6, -24, 14, 48, lbl, P.OUT, 4, rx=4)]),
        "iconClose": icon([line([(-18, -18), (18, 18)], P.OUT, 14), line([(-18, 18), (18, -18)],
                                                                          P.OUT, 14),
                               line([(-18, -18), (18, 18)], lbl, 8), line([(-18, 18), (18, -18)],
                                                                          lbl, 8)]),
        "iconSettings": icon(_gear()),
        "iconSound": icon(_speaker(False)), "iconSoundOff": icon(_speaker(True)),
        "iconMusic": icon(_note(False)), "iconMusicOff": icon(_note(True)),
        "iconHelp": icon([circle(0, 0, 28, lbl, P.OUT, 4),
                              path([("M", -9, -8), ("Q", -8, -18, 0, -18), ("Q", 10, -18, 10, -9),
                                    ("Q", 10, -2, 0, 2), ("L", 0, 8)], None, P.UI_DARK, 6),
                              circle(0, 16, 4, P.UI_DARK)]),
        "iconWatch": icon([poly([(-14, -24), (24, 0), (-14, 24)], lbl, P.OUT, 4)]),
        "iconBack": icon([poly([(-26, 0), (0, -24), (0, -10), (26, -10), (26, 10), (0, 10),
                                    (0, 24)], lbl, P.OUT, 4)]),
        "iconDepth": icon([rect(-26, -26, 52, 52, P.UI_DARKER, P.OUT, 4, rx=8)] +
                              [rect(-20 + i * 12, -18 + i * 12, 40 - i * 12, 8, lbl, rx=2)
                               for i in range(3)]),
        "iconChain": skull_icon(),
        "iconTrophy": icon([path([("M", -20, -24), ("L", 20, -24), ("Q", 20, 6, 0, 8),
                                      ("Q", -20, 6, -20, -24), ("Z",)], P.GOLD, P.OUT, 4),
                                path([("M", -20, -18), ("Q", -34, -16, -20, 0)], None, P.OUT, 4),
                                path([("M", 20, -18), ("Q", 34, -16, 20, 0)], None, P.OUT, 4),
                                rect(-4, 8, 8, 10, P.GOLD_MID, P.OUT, 3),
                                rect(-16, 18, 32, 8, P.GOLD_DK, P.OUT, 3, rx=2)]),
        "iconLanguage": icon([circle(0, 0, 26, P.HERO_TUNIC, P.OUT, 4),
                                  ellipse(0, 0, 11, 26, None, P.OUT, 3),
                                  line([(-26, 0), (26, 0)], P.OUT, 3),
                                  path([("M", -22, -13), ("Q", 0, -8, 22, -13)], None, P.OUT, 3),
                                  path([("M", -22, 13), ("Q", 0, 8, 22, 13)], None, P.OUT, 3)]),
        "iconDaily": icon([circle(0, 0, 16, P.GOLD, P.OUT, 4)] +
                              [group([rect(-3, -30, 6, 10, P.GOLD, P.OUT, 2, rx=2)], rot=a)
                               for a in range(0, 360, 45)]),
        "iconOdyssey": icon([path([("M", -30, 6), ("L", 30, 6), ("Q", 20, 24, -20, 24), ("Z",)],
                                      "#8b5e3c", P.OUT, 4),
                                 line([(0, 6), (0, -30)], P.OUT, 4),
                                 poly([(2, -28), (24, -2), (2, -2)], P.PARCHMENT, P.OUT, 3)]),
        "iconHero": icon(hero_head, 0.8),
        "iconShield": icon([group(H.shield_face(), sx=1.15, sy=1.15)]),
        "iconApple": icon([circle(0, 2, 24, P.GOLD, P.OUT, 4),
                               line([(0, -20), (4, -32)], P.OUT, 4),
                               path([("M", 4, -26), ("Q", 18, -34, 22, -24), ("Q", 12, -18, 4, -26),
                                     ("Z",)], "#7fb04f", P.OUT, 2.5),
                               circle(-8, -6, 6, P.WHITE, opacity=0.5)]),
        "iconFleece": icon([blob([(-30, 14), (-34, -6), (-20, -20), (0, -22), (22, -20),
                                      (34, -6), (30, 14), (12, 8), (0, 16), (-12, 8)], P.GOLD,
                                     P.OUT, 4),
                                circle(-10, -4, 5, P.GOLD_MID), circle(10, -2, 5, P.GOLD_MID)]),
        "iconGames": icon([rect(-28, -20, 34, 44, P.UI_DARKER, P.OUT, 4, rx=5),
                           group([rect(-10, -24, 34, 44, P.GOLD, P.OUT, 4, rx=5),
                                  circle(7, -2, 8, P.HERO_TUNIC, P.OUT, 3)], rot=12)]),
        "levelIconBg": document([circle(0, 0, 34, P.UI_DARKER, P.OUT, 4)], ICON),
        "loadIcon": document([group(H.shield_face(), sx=1.6, sy=1.6)]),
    }


def skull_icon():
    return skull("normal")  # the best-chain counter


DANGER_MARK = "#5a1410"  # dark on every floor, tinted or not (contrast well above 3:1)


def danger_mark():
    """Hatching and corner brackets over a threatened cell, so danger never rests on the
    tint's colour alone."""
    els = []
    for c in range(-72, 73, 24):
        x0, x1 = max(-46, -46 + c), min(46, 46 + c)
        if x1 - x0 < 6:
            continue
        els.append(line([(x0, x0 - c), (x1, x1 - c)], DANGER_MARK, 5, opacity=0.9))
    for sx in (-1, 1):
        for sy in (-1, 1):
            els.append(line([(sx * 50, sy * 24), (sx * 50, sy * 50), (sx * 24, sy * 50)],
                            DANGER_MARK, 9))
    return document(els, (-64, -64, 64, 64))


def cell_cursor():
    """The keyboard's cell cursor: a white frame with a dark edge, seen on any floor."""
    return document([rect(-56, -56, 112, 112, None, P.OUT, 14, rx=18),
                     rect(-56, -56, 112, 112, None, P.WHITE, 7, rx=18)], (-64, -64, 64, 64))


def sprites():
    out = {
        "dangerMark": danger_mark(), "cellCursor": cell_cursor(),
        "selectionIconShield": highlight(HERO_HL, _glyph_shield()),
        "selectionIconHook": highlight(HERO_HL, _glyph_hook()),
        "selectionIconThrow": highlight(P.GOLD_MID, _glyph_arrow_up()),
        "selectionIconJump": highlight(HERO_HL, _glyph_jump()),
        "selectionIconLeapStun": highlight(P.GOLD_MID, _glyph_leap_stun()),
        "selectionIconDash": highlight(HERO_HL, _glyph_dash()),
        "selectionEnemyHook": highlight(ENEMY_HL, _glyph_hook()),
        "selectionEnemyPush": highlight(ENEMY_HL, _glyph_push()),
        "selectionEnemyArrow": highlight(ENEMY_HL, _glyph_shot()),
        "heartFull": heart(True), "heartEmpty": heart(False),
        "skullEmpty": skull("empty"), "skullNormal": skull("normal"), "skullGold": skull("gold"),
        "bloodDrop": blood_drop(), "chainBadge": chain_badge(),
        "bubble": bubble(), "bubbleShadow": bubble(True), "bubbleTail": bubble_tail(),
        "tutorialArrow": tutorial_arrow(),
        "panel": panel(), "panelDark": panel(True), "panelHeader": panel_header(),
        "overlay": solid(), "chain": chain_link(),
        "progressBar": bar(False), "progressBarBg": bar(True),
        "button": menu_button(False), "buttonPressed": menu_button(True),
    }
    for suffix, accent in BUTTON_ACCENTS.items():
        out["buttonGameUp" + suffix] = game_button(accent, False)
        out["buttonGamePressed" + suffix] = game_button(accent, True)
    out.update(icons())
    out.update(achievement_icons())
    out["buttonRound"] = round_button([])
    out["buttonPause"] = round_button([rect(-20, -24, 14, 48, P.UI_LABEL, P.OUT, 4, rx=4),
                                       rect(6, -24, 14, 48, P.UI_LABEL, P.OUT, 4, rx=4)])
    return out


# ------------------------------------------------------------------ achievements

def _medal(inner, earned=True):
    """A round medal 120 across with a ribbon; `inner` is drawn on its face."""
    rim, face = (P.GOLD_MID, P.GOLD) if earned else (P.UI_DARKER, P.UI_DARK)
    return document([poly([(-26, 18), (-40, 58), (-20, 50), (-10, 62), (0, 24)], P.LAPIS, P.OUT, 4),
                     poly([(26, 18), (40, 58), (20, 50), (10, 62), (0, 24)], P.LAPIS_DK, P.OUT, 4),
                     circle(0, -4, 46, rim, P.OUT, 5), circle(0, -4, 36, face, P.OUT_SOFT, 3),
                     group(inner, ty=-4)], (-60, -60, 60, 68))


def achievement_icons():
    dark = P.OUT
    glyphs = {
        "completeNormal": [group(H.shield_face(), sx=0.7, sy=0.7)],
        "completeExpert": [group(H.shield_face(), sx=0.7, sy=0.7),
                           circle(16, -16, 9, P.HEART, dark, 3)],
        "completeDaily": [circle(0, 0, 12, P.GOLD_DK, dark, 3)] +
                         [group([rect(-3, -26, 6, 9, P.GOLD_DK, dark, 2, rx=2)], rot=a)
                          for a in range(0, 360, 45)],
        "flyingLeap": [path([("M", -24, 14), ("Q", 0, -34, 24, 14)], None, dark, 5),
                       poly([(18, 4), (28, 18), (12, 18)], dark)],
        "doubleBomb": [circle(-11, 4, 13, P.UI_DARKER, dark, 3),
                       circle(12, 4, 13, P.UI_DARKER, dark, 3),
                       line([(-11, -9), (-6, -20)], P.LAVA, 4), line([(12, -9), (17, -20)], P.LAVA, 4)],
        "killChain": [path([("M", -14, 0), ("C", -20, -20, 20, -20, 14, 0), ("L", 9, 4),
                             ("L", 9, 10), ("L", -9, 10), ("L", -9, 4), ("Z",)], "#f4ead8", dark, 3),
                       ellipse(-6, -4, 4, 4.5, dark), ellipse(6, -4, 4, 4.5, dark)] +
                      [ellipse(-16 + 16 * i, 22, 7, 5, None, dark, 3) for i in range(3)],
        "lure": [path([("M", -20, 10), ("L", 0, -20), ("L", 20, 10), ("Z",)], P.LAVA, dark, 4),
                 circle(0, 2, 5, dark)],
    }
    out = {}
    for name, inner in glyphs.items():
        out["achievement_" + name] = _medal(inner, True)
    out["achievementLocked"] = _medal([rect(-14, -4, 28, 22, P.UI_LABEL, dark, 3, rx=3),
                                       path([("M", -9, -4), ("L", -9, -12), ("Q", 0, -24, 9, -12),
                                             ("L", 9, -4)], None, P.UI_LABEL, 5)], False)
    return out
