"""The poses of the hero and of the enemies, as channel keys.

Angles are degrees counter-clockwise (clip space, y up). `fw` is the facing:
+1 right (the hero), -1 left (enemies). A hanging arm swings forward with
+fw; a figure leans forward about its feet with -fw."""

from .anim import K, Pose

PLAYER_POSES = ["idle", "hook", "hookActive", "hookIdle", "hookInactive", "hookThrow", "shield",
                "shieldActive", "shieldIdle", "shieldInactive", "shieldThrow", "shieldBash", "leap",
                "leapUp", "leapDown", "stun", "exit"]
ENEMY_POSES = ["idle", "attack", "stun", "idleStun", "leapStunUp", "leapStunDown", "stunStun",
               "leapUp", "leapDown"]


def breathe(n=48, amount=0.03):
    return [K(1, sy=1), K(n // 2, sy=1 + amount), K(n, sy=1)]


def sway(n, a0, a1):
    return [K(1, r=a0), K(n // 2, r=a1), K(n, r=a0)]


# ---------------------------------------------------------------- the hero

def hero_poses():
    fw = 1
    shield_up = 18   # raised enough to cover the chest, not the face
    hook_up = -125
    upright_hook = -45   # keeps the raised hook's prongs up
    p = {}
    p["idle"] = Pose(48, True, {"body": breathe(), "head": sway(48, 0, 2),
                                "armF": sway(48, 0, 3), "armB": sway(48, 0, -4)})
    p["leap"] = Pose(40, True, {"root": [K(1, sy=0.93), K(20, sy=0.88), K(40, sy=0.93)],
                                "head": [K(1, dy=-2)], "armF": [K(1, r=25)], "armB": [K(1, r=-35)]})
    p["leapUp"] = Pose(12, False, {
        "root": [K(1, sy=0.9), K(4, sy=0.8, dy=0, e="out"), K(8, sy=1.12, dy=40, e="out"),
                 K(12, sy=1.05, dy=90)],
        "armF": [K(1, r=25), K(8, r=60)], "armB": [K(1, r=-35), K(8, r=-120)],
        "shadow": [K(1, sx=1, sy=1), K(12, sx=0.55, sy=0.55, a=0.5)]})
    p["leapDown"] = Pose(14, False, {
        "root": [K(1, dy=90, sy=1.08, e="in"), K(6, dy=0, sy=1, e="out"), K(8, sy=0.8, sx=1.1),
                 K(14, sy=1, sx=1)],
        "armF": [K(1, r=50), K(8, r=15), K(14, r=0)], "armB": [K(1, r=-110), K(8, r=-20),
                                                              K(14, r=0)],
        "shadow": [K(1, sx=0.55, sy=0.55, a=0.5), K(6, sx=1, sy=1, a=1)]})
    p["stun"] = stun_pose(fw, arms=True)
    shield_idle = {"root": [K(1, r=-3)], "body": breathe(),
                   "armF": sway(48, shield_up, shield_up + 3), "shield": [K(1, r=-shield_up, dx=6)],
                   "armB": [K(1, r=-20)]}
    p["shield"] = Pose(24, False, {
        "root": [K(1, r=0), K(8, r=-4, e="out"), K(24, r=-3)],
        "armF": [K(1, r=0), K(8, r=shield_up + 8, e="out"), K(24, r=shield_up)],
        "shield": [K(1, r=0, dx=0), K(8, r=-shield_up - 8, dx=8, e="out"),
                   K(24, r=-shield_up, dx=6)],
        "armB": [K(1, r=0), K(8, r=-20)]})
    p["shieldIdle"] = Pose(48, True, shield_idle)
    p["shieldActive"] = Pose(48, True, shield_idle)
    p["shieldInactive"] = Pose(12, False, {
        "root": [K(1, r=-3)], "armB": [K(1, r=-20)],
        "armF": [K(1, r=shield_up), K(6, r=0), K(12, r=shield_up)],
        "shield": [K(1, r=-shield_up, dx=6), K(6, r=0, dx=0), K(12, r=-shield_up, dx=6)]})
    p["shieldBash"] = Pose(16, False, {
        "root": [K(1, dx=0, r=-3), K(5, dx=-6, r=2, e="out"), K(8, dx=18, r=-9, e="out"),
                 K(16, dx=0, r=-3)],
        "armF": [K(1, r=shield_up), K(5, r=5), K(8, r=32, e="out"), K(16, r=shield_up)],
        "shield": [K(1, r=-shield_up, dx=6), K(5, r=-5, dx=2), K(8, r=-32, dx=14, e="out"),
                   K(16, r=-shield_up, dx=6)],
        "armB": [K(1, r=-20)]})
    p["shieldThrow"] = Pose(18, False, {
        "root": [K(1, r=0), K(6, r=5, e="out"), K(8, r=-7, dx=5, e="out"), K(18, r=0, dx=0)],
        "armF": [K(1, r=shield_up), K(6, r=-45, e="out"), K(8, r=95, e="out"), K(18, r=20)],
        "shield": [K(1, r=-shield_up, a=1), K(6, r=45, e="out"), K(8, r=-95, a=1, e="step"),
                   K(9, a=0)],
        "armB": [K(1, r=-20)]})
    hook_idle = {"root": [K(1, r=3)], "body": breathe(),
                 "armB": sway(48, hook_up, hook_up - 6), "hook": sway(48, upright_hook, -20),
                 "armF": [K(1, r=10)]}
    p["hook"] = Pose(30, False, {
        "root": [K(1, r=0), K(12, r=3)],
        "armB": [K(1, r=0), K(12, r=hook_up - 10, e="out"), K(30, r=hook_up)],
        "hook": [K(1, r=0), K(12, r=upright_hook - 20, e="out"), K(30, r=upright_hook)],
        "armF": [K(1, r=0), K(12, r=10)]})
    p["hookIdle"] = Pose(48, True, hook_idle)
    p["hookActive"] = Pose(48, True, hook_idle)
    p["hookInactive"] = Pose(12, False, {
        "root": [K(1, r=3)], "armF": [K(1, r=10)],
        "armB": [K(1, r=hook_up), K(6, r=-100), K(12, r=hook_up)],
        "hook": [K(1, r=upright_hook), K(6, r=-60), K(12, r=upright_hook)]})
    p["hookThrow"] = Pose(16, False, {
        "root": [K(1, r=3, dx=0), K(4, r=6, dx=-3, e="in"), K(7, r=-6, dx=6, e="out"),
                 K(16, r=-3, dx=3)],
        "armB": [K(1, r=hook_up), K(4, r=-170, e="in"), K(7, r=-265, e="out"), K(16, r=-258)],
        "hook": [K(1, r=upright_hook, a=1), K(5, a=1, e="step"), K(6, a=0)],
        "armF": [K(1, r=10), K(7, r=-10)]})
    p["exit"] = Pose(18, False, {
        "root": [K(1, dy=0), K(6, dy=30, sy=1.05, e="out"), K(12, dy=0, sx=0.7, sy=0.7, e="in"),
                 K(18, dy=-20, sx=0.2, sy=0.2, a=0)],
        "armF": [K(1, r=0), K(6, r=40)], "armB": [K(1, r=0), K(6, r=-60)],
        "shadow": [K(1, a=1), K(14, a=0.6), K(18, a=0)]})
    return p


# ---------------------------------------------------------------- enemies

def stun_pose(fw, arms=False, hover=0.0, extra=None):
    ch = {"root": [K(1, r=0, dy=hover), K(9, r=5), K(18, r=0), K(27, r=-5), K(36, r=0)],
          "head": [K(1, r=0), K(9, r=-10), K(18, r=0), K(27, r=10), K(36, r=0)],
          "body": [K(1, sy=0.96)],
          "tail": [K(1, r=-20)], "wingB": [K(1, r=-25)], "wingF": [K(1, r=-30)]}
    if arms:
        ch["armF"] = [K(1, r=-fw * 10)]
        ch["armB"] = [K(1, r=fw * 10)]
    ch.update(extra or {})
    return Pose(36, True, ch)


def idle_pose(fw, hover=0.0, extra=None):
    ch = {"body": breathe(), "head": sway(48, 0, -fw * 3), "armF": sway(48, 0, fw * 4),
          "armB": sway(48, 0, -fw * 3), "tail": sway(48, 0, -fw * 12), "legs": [K(1, r=0)]}
    if hover:
        ch["root"] = [K(1, dy=hover), K(24, dy=hover + 6), K(48, dy=hover)]
        ch["wingB"] = [K(1, r=0), K(12, r=-fw * 25), K(24, r=0), K(36, r=-fw * 25), K(48, r=0)]
        ch["wingF"] = [K(1, r=0), K(12, r=-fw * 30), K(24, r=0), K(36, r=-fw * 30), K(48, r=0)]
        ch["shadow"] = [K(1, sx=0.75, sy=0.75, a=0.7), K(24, sx=0.7, sy=0.7), K(48, sx=0.75,
                                                                             sy=0.75)]
    ch.update(extra or {})
    return Pose(48, True, ch)


def lean(fw, deg):
    return -fw * deg


def attack_pose(fw, style, hover=0.0):
    """20 frames: wind-up to frame 6, strike on 7-9, recover by 20."""
    h = hover
    ch = {"root": [K(1, dy=h)]}
    if style == "bite":
        ch["root"] = [K(1, dx=0, dy=h, r=0), K(5, dx=-fw * 8, r=lean(fw, -4), e="out"),
                      K(8, dx=fw * 28, r=lean(fw, 9), e="out"), K(20, dx=0, r=0)]
        ch["head"] = [K(1, r=0), K(5, r=lean(fw, -14)), K(8, r=lean(fw, 22), e="out"), K(20, r=0)]
        ch["tail"] = [K(1, r=0), K(5, r=-fw * 25), K(20, r=0)]
    elif style == "shoot":
        ch["armB"] = [K(1, dx=0), K(8, dx=-fw * 16, e="out"), K(9, dx=fw * 2, e="out"), K(20, dx=0)]
        ch["armF"] = [K(1, r=0), K(8, r=lean(fw, -3)), K(10, r=lean(fw, 4)), K(20, r=0)]
        ch["root"] = [K(1, dx=0, dy=h), K(8, dx=0), K(10, dx=-fw * 5, e="out"), K(20, dx=0)]
    elif style == "ram":
        ch["head"] = [K(1, r=0), K(6, r=lean(fw, 22), e="out"), K(16, r=lean(fw, 18)), K(20, r=0)]
        ch["root"] = [K(1, dx=0, dy=h, r=0), K(6, dx=-fw * 6, r=lean(fw, 4)),
                      K(9, dx=fw * 24, r=lean(fw, 14), e="out"), K(20, dx=0, r=0)]
        ch["armF"] = [K(1, r=0), K(6, r=-fw * 30), K(9, r=fw * 20), K(20, r=0)]
    elif style == "throw":
        ch["armF"] = [K(1, r=0), K(7, r=-fw * 150, e="out"), K(10, r=-fw * 250, e="out"),
                      K(20, r=-fw * 330)]
        ch["held"] = [K(1, a=0), K(2, a=1, e="step"), K(9, a=1, e="step"), K(10, a=0)]
        ch["root"] = [K(1, dy=h, r=0), K(7, r=lean(fw, -6)), K(10, r=lean(fw, 8), e="out"),
                      K(20, r=0)]
        ch["head"] = [K(1, r=0), K(7, r=lean(fw, -6)), K(10, r=lean(fw, 6)), K(20, r=0)]
    elif style == "teleport":
        ch["armF"] = [K(1, r=0), K(8, r=fw * 150, e="out"), K(14, r=fw * 150), K(20, r=0)]
        ch["root"] = [K(1, dy=h, sx=1, sy=1), K(8, dy=h + 10), K(10, sx=1.12, sy=0.9, e="out"),
                      K(13, sx=1, sy=1), K(20, dy=h)]
        ch["head"] = [K(1, r=0), K(8, r=lean(fw, -12)), K(20, r=0)]
    elif style == "swing":
        ch["armF"] = [K(1, r=0), K(6, r=-fw * 70, e="out"), K(9, r=fw * 85, e="out"),
                      K(20, r=0)]
        ch["root"] = [K(1, dy=h, r=0, dx=0), K(6, r=lean(fw, -5)), K(9, r=lean(fw, 7), dx=fw * 6),
                      K(20, r=0, dx=0)]
    elif style == "spear":
        ch["armB"] = [K(1, dx=0), K(6, dx=-fw * 10, e="out"), K(8, dx=fw * 30, e="out"),
                      K(20, dx=0)]
        ch["root"] = [K(1, dy=h, r=0, dx=0), K(6, r=lean(fw, -3)), K(8, r=lean(fw, 6), dx=fw * 6),
                      K(20, r=0, dx=0)]
        ch["armF"] = [K(1, dx=0), K(8, dx=fw * 4), K(20, dx=0)]
    elif style == "lunge":
        ch["root"] = [K(1, dx=0, dy=h, sx=1, sy=1), K(5, dx=-fw * 4, sx=0.92, sy=0.9),
                      K(8, dx=fw * 20, sx=1.12, sy=0.95, e="out"), K(20, dx=0, sx=1, sy=1)]
        ch["legs"] = [K(1, r=0), K(5, r=fw * 10), K(8, r=-fw * 25), K(20, r=0)]
    elif style == "slam":
        ch["armF"] = [K(1, r=0), K(7, r=fw * 120, e="out"), K(9, r=fw * 20, e="in"), K(20, r=0)]
        ch["root"] = [K(1, dy=h, sy=1), K(7, sy=1.05), K(9, sy=0.9, dx=fw * 6), K(20, sy=1, dx=0)]
    elif style == "barrel":
        ch["armF"] = [K(1, r=0), K(6, r=-fw * 12), K(9, r=fw * 40, e="out"), K(20, r=0)]
        ch["held"] = [K(1, dx=0, dy=0, a=1), K(6, dx=-fw * 6, dy=4), K(9, dx=fw * 44, dy=-10,
                                                                      e="out"),
                      K(12, dx=fw * 70, dy=-50, a=0, e="step"), K(16, dx=0, dy=30, a=0),
                      K(20, dy=0, a=1, e="out")]
        ch["root"] = [K(1, dy=h, r=0), K(6, r=lean(fw, -4)), K(9, r=lean(fw, 6)), K(20, r=0)]
    return Pose(20, False, ch)


def leap_up(fw, hover=0.0, extra=None):
    ch = {"root": [K(1, dy=hover, sy=1), K(4, sy=0.82, e="out"), K(8, dy=hover + 40, sy=1.12,
                                                                    e="out"),
                   K(12, dy=hover + 90, sy=1.04)],
          "legs": [K(1, r=0), K(4, r=fw * 10), K(8, r=-fw * 30)],
          "shadow": [K(1, sx=1, sy=1, a=1), K(12, sx=0.55, sy=0.55, a=0.5)]}
    ch.update(extra or {})
    return Pose(12, False, ch)


def leap_down(fw, hover=0.0, extra=None):
    ch = {"root": [K(1, dy=hover + 90, sy=1.06, e="in"), K(6, dy=hover, sy=1, e="out"),
                   K(8, sy=0.8, sx=1.12), K(14, sy=1, sx=1)],
          "legs": [K(1, r=-fw * 30), K(6, r=fw * 10), K(14, r=0)],
          "shadow": [K(1, sx=0.55, sy=0.55, a=0.5), K(6, sx=1, sy=1, a=1)]}
    ch.update(extra or {})
    return Pose(14, False, ch)


def glow(on, pulse=True):
    if not on:
        return {"glow": [K(1, a=0)]}
    if not pulse:
        return {"glow": [K(1, a=0.9)]}
    return {"glow": [K(1, a=0.45), K(12, a=0.95), K(24, a=0.45), K(36, a=0.95), K(48, a=0.45)]}


def enemy_poses(fw, style, hover=0.0, base=None):
    """Every enemy pose; `base` adds channels to all of them (held items hidden...)."""
    base = base or {}

    def with_base(extra):
        ch = dict(base)
        ch.update(extra)
        return ch

    stun_ground = {"shadow": [K(1, sx=1, sy=1, a=1)]}
    return {
        "idle": idle_pose(fw, hover, with_base(glow(False))),
        "attack": attack_pose_with(fw, style, hover, base),
        "stun": stun_pose(fw, extra=with_base({**glow(False), **stun_ground})),
        "idleStun": idle_pose(fw, hover, with_base(glow(True))),
        "stunStun": stun_pose(fw, extra=with_base({**glow(True), **stun_ground})),
        "leapUp": leap_up(fw, hover, with_base(glow(False))),
        "leapDown": leap_down(fw, hover, with_base(glow(False))),
        "leapStunUp": leap_up(fw, hover, with_base(glow(True, False))),
        "leapStunDown": leap_down(fw, hover, with_base(glow(True, False))),
    }


def attack_pose_with(fw, style, hover, base):
    pose = attack_pose(fw, style, hover)
    ch = dict(base)
    ch.update({"glow": [K(1, a=0)]})
    if hover:
        ch["shadow"] = [K(1, sx=0.75, sy=0.75, a=0.7)]
    ch.update(pose.channels)
    return Pose(pose.frames, pose.loop, ch)
