"""The clip files: the hero, one per enemy kind, the drowning arms and lava."""

import math

from . import enemies as E
from . import hero as H
from .anim import K, ClipFile, Node, Pose, pose_layers, selector, sequence, static_key
from .poses import ENEMY_POSES, PLAYER_POSES, enemy_poses, hero_poses
from .rig import FEET_Y, SCALE


def up(p):
    """Figure frame (y down) to clip space (y up)."""
    return (p[0], -p[1])


def shadow_node(rig, sprite="unitShadow"):
    s = rig.shadow[0] * SCALE / 38.0 if sprite == "unitShadow" else 1.0
    return Node("shadow", (0.0, -FEET_Y), None, sprite), s


def _main(clip, child_symbol, child_instance):
    clip.add("main", [sequence("default", 1, [{"clip": child_symbol, "name": child_instance,
                                                "keys": static_key()}])])


def _with_shadow_scale(pose, scale):
    """Scales the shadow channel's keys (or a rest key) by the kind's shadow size."""
    keys = pose.channels.get("shadow") or [K(1, sx=1, sy=1)]
    scaled = []
    for k in keys:
        k = dict(k)
        for n in ("sx", "sy"):
            if k[n] is not None:
                k[n] = k[n] * scale
        scaled.append(k)
    ch = dict(pose.channels)
    ch["shadow"] = scaled
    return Pose(pose.frames, pose.loop, ch)


# ---------------------------------------------------------------- hero

def player_clip():
    rig = H.rig()
    shadow, _ = shadow_node(rig, "heroShadow")
    feet = (0.0, -FEET_Y)
    nodes = [shadow, Node("root", feet), Node("body", feet, "root", "heroBody"),
             Node("head", up(rig.part("Head").pivot), "body", "heroHead"),
             Node("armF", up(rig.part("ArmFront").pivot), "body", "heroArmFront"),
             Node("armB", up(rig.part("ArmBack").pivot), "body", "heroArmBack"),
             Node("shield", up(H.scaled(H.SHIELD_AT)), "armF", "heroShield"),
             Node("hook", up(H.scaled(H.HOOK_AT)), "armB", "heroHook"),
             Node("equipB", (0.0, 0.0), "armB", instance=("equipBack", "equip_clip")),
             Node("equipF", (0.0, 0.0), "armF", instance=("equipFront", "equip_clip"))]
    clip = ClipFile("player")
    _main(clip, "ANIM", "_ANIM_clip")
    selector(clip, "ANIM", PLAYER_POSES, lambda n: (n, n + "_clip"))
    poses = hero_poses()
    for name in PLAYER_POSES:
        pose = poses[name]
        # the pose draws the item in use; the other hand's item comes from equip_clip
        order = ["shadow", "armB"]
        if name.startswith("hook"):
            order.append("hook")
        order += ["equipB", "body", "head", "armF"]
        if name.startswith("shield"):
            order.append("shield")
        order.append("equipF")
        clip.add(name, [sequence("default", pose.frames, pose_layers(nodes, order, pose),
                                 pose.loop)])
    hook_at, shield_at = up(H.scaled(H.HOOK_AT)), up(H.scaled(H.SHIELD_AT))
    hook = [{"sprite": "heroHook", "keys": static_key(*hook_at)}]
    shield = [{"sprite": "heroShield", "keys": static_key(*shield_at)}]
    clip.add("equipBack", [sequence("hookandshield", 1, hook), sequence("hook", 1, hook),
                           sequence("shield", 1, []), sequence("empty", 1, [])])
    clip.add("equipFront", [sequence("hookandshield", 1, shield), sequence("hook", 1, []),
                            sequence("shield", 1, shield), sequence("empty", 1, [])])
    return clip


# ---------------------------------------------------------------- enemies

# kind: (clip name, rig, attack style, roles: node -> part suffix, hover)
KINDS = {
    "enemyMelee": ("meleeAnim", E.wardog, "bite", {"head": "Head", "tail": "Tail"}, 0),
    "enemyArcher": ("rangedAnim", E.centaur, "shoot",
                    {"head": "Head", "armF": "ArmBow", "armB": "ArmDraw"}, 0),
    "enemyRam": ("pushAnim", E.minotaur, "ram", {"head": "Head", "armF": "ArmF", "armB": "ArmB"},
                 0),
    "enemyBomb": ("bombAnim", E.gator, "throw", {"head": "Head", "armF": "Arm"}, 0),
    "enemyFlying": ("flyingAnim", E.medusa, "teleport",
                    {"head": "Head", "armF": "Arm", "wingB": "WingBack", "wingF": "WingFront"}, 16),
    "enemyHook": ("hookAnim", E.satyr, "swing", {"head": "Head", "armF": "Arm", "armB": "ArmB"}, 0),
    "enemyBlocker": ("blockerAnim", E.cyclops, "spear",
                     {"head": "Head", "armF": "ArmShield", "armB": "ArmSpear"}, 0),
    "enemyLeaper": ("leaperAnim", E.leaper, "lunge", {"legs": "Legs"}, 0),
    "enemyWaller": ("wallerAnim", E.waller, "slam", {"armF": "Arm"}, 0),
    "enemyObstructor": ("obstructorAnim", E.obstructor, "barrel",
                        {"head": "Head", "armF": "Arms"}, 0),
}


def _enemy_nodes(rig, roles):
    shadow, _ = shadow_node(rig)
    feet = (0.0, -FEET_Y)
    body = next(p for p in rig.parts if p.parent == "")
    nodes = [shadow, Node("root", feet), Node("body", feet, "root", body.name)]
    role_of = {}
    for role, suffix in roles.items():
        part = rig.part(suffix)
        nodes.append(Node(role, up(part.pivot), "body", part.name))
        role_of[part.name] = role
    order = ["shadow"]
    for p in rig.parts:
        order.append("body" if p is body else role_of.get(p.name))
    return nodes, [o for o in order if o]


def enemy_clip(kind):
    name, make, style, roles, hover = KINDS[kind]
    rig = make()
    nodes, order = _enemy_nodes(rig, roles)
    _, shadow_scale = shadow_node(rig)
    base = {}
    if kind == "enemyBomb":
        hand = up((-30 * SCALE, -3 * SCALE))
        nodes.append(Node("held", hand, "armF", "bombHeld"))
        order.insert(order.index("armF") + 1, "held")
        base["held"] = [K(1, a=0)]
    if kind == "enemyObstructor":
        barrel = rig.part("Barrel")
        nodes.append(Node("held", up(barrel.pivot), "body", barrel.name))
        order.insert(order.index("armF"), "held")
    if kind == "enemyLeaper":
        nodes.append(Node("glow", (0.0, -FEET_Y), "body", "leaperGlow"))
        order.append("glow")
    clip = ClipFile(name)
    _main(clip, "anim", "anim_clip")
    selector(clip, "anim", ENEMY_POSES, lambda n: (n, n + "_clip"))
    poses = enemy_poses(rig.facing, style, hover, base)
    for pose_name in ENEMY_POSES:
        pose = _with_shadow_scale(poses[pose_name], shadow_scale)
        clip.add(pose_name, [sequence("default", pose.frames,
                                      pose_layers(nodes, order, pose), pose.loop)])
    return clip


# ---------------------------------------------------------------- mimic

WEAPONS = {"meele": "mimicBlade", "ranged": "mimicBow", "hook": "mimicHook", "bomb": "bombHeld"}


def mimic_clip():
    rig = E.mimic()
    fw = rig.facing
    shadow, shadow_scale = shadow_node(rig)
    feet = (0.0, -FEET_Y)
    arm = rig.part("Arm")
    s = SCALE
    nodes = [shadow, Node("root", feet), Node("body", feet, "root", "mimicBody"),
             Node("armF", up(arm.pivot), "body", "mimicArm"),
             Node("wings", (0.0, 0.0), "body", instance=("flyingAbility", "flyingAbility_clip")),
             Node("inactive", (0.0, 0.0), "body",
                  instance=("abilityInactive", "abilityInactive_clip")),
             Node("head", (0.0, 0.0), "body", instance=("headAbility", "headAbility_clip")),
             Node("shieldA", (0.0, 0.0), "body", instance=("shieldAbility", "shieldAbility_clip")),
             Node("active", (0.0, 0.0), "armF", instance=("activeAbility", "activeAbility_clip"))]
    order = ["shadow", "wings", "inactive", "body", "head", "shieldA", "armF", "active"]
    clip = ClipFile("mimicAnimation")
    _main(clip, "anim", "anim_clip")
    names = ENEMY_POSES + [p + "Flying" for p in ENEMY_POSES]
    selector(clip, "anim", names, lambda n: (n, n + "_clip"))
    ground = enemy_poses(fw, "swing", 0.0)
    flying = enemy_poses(fw, "swing", 16.0)
    for pose_name in ENEMY_POSES:
        for suffix, table in (("", ground), ("Flying", flying)):
            pose = _with_shadow_scale(table[pose_name], shadow_scale)
            clip.add(pose_name + suffix, [sequence("default", pose.frames,
                                                   pose_layers(nodes, order, pose), pose.loop)])
    hand = up((-34 * s, 4 * s))
    clip.add("activeAbility", [sequence("empty", 1, [])] + [
        sequence(w, 1, [{"sprite": sprite, "keys": static_key(*hand)}])
        for w, sprite in WEAPONS.items()])
    back = up((30 * s, -44 * s))  # peeks out over the far handle
    clip.add("abilityInactive", [sequence("empty", 1, [])] + [
        sequence(w, 1, [{"sprite": sprite, "keys": static_key(back[0], back[1], -fw * 25, 0.8, 0.8,
                                                              0.8)}])
        for w, sprite in WEAPONS.items()])
    rim = up((0.0, -52 * s))

    def head(*layers):
        return [{"sprite": sp, "keys": static_key(rim[0], rim[1], a=a)} for sp, a in layers]

    dim = 0.45
    clip.add("headAbility", [
        sequence("normal", 1, head(("mimicLid", 1))),
        sequence("pushActive", 1, head(("mimicHorns", 1))),
        sequence("pushInactive", 1, head(("mimicLid", 1), ("mimicHorns", dim))),
        sequence("teleportActive", 1, head(("mimicGem", 1))),
        sequence("teleportInactive", 1, head(("mimicLid", 1), ("mimicGem", dim))),
        sequence("teleportPushActive", 1, head(("mimicGem", 1), ("mimicHorns", dim))),
        sequence("teleportPushInactive", 1, head(("mimicHorns", 1), ("mimicGem", dim)))])
    clip.add("shieldAbility", [sequence("empty", 1, []), sequence("shield", 1, [
        {"sprite": "mimicShield", "keys": static_key(*up((22 * s, -6 * s)))}])])
    wing_at = up((8 * s, -36 * s))
    flap = [{"f": 1, "x": wing_at[0], "y": wing_at[1], "r": 10},
            {"f": 12, "r": 35}, {"f": 24, "r": 10}]
    flap2 = [{"f": 1, "x": wing_at[0] - 6, "y": wing_at[1] + 2, "r": -5, "sx": 0.9, "sy": 0.9},
             {"f": 12, "r": 20}, {"f": 24, "r": -5}]
    clip.add("flyingAbility", [sequence("normal", 1, []), sequence("flying", 24, [
        {"sprite": "mimicWing", "keys": flap}, {"sprite": "mimicWing", "keys": flap2}])])
    return clip


# ---------------------------------------------------------------- drowning and lava

DROWN_KINDS = ["player", "meele", "ranged", "push", "bomb", "flying", "hook", "blocker", "mimic",
               "leaper", "waller", "obstructor", "barell"]


def drown_clip():
    clip = ClipFile("drown")
    _main(clip, "Drown_Anim", "Drown_Anim_clip")
    arm_seqs = []
    for kind in ["default"] + DROWN_KINDS:
        sprite = "drownArm" + kind[0].upper() + kind[1:]
        keys = [{"f": 1, "r": -12}, {"f": 8, "r": 12}, {"f": 16, "r": -12}]
        arm_seqs.append(sequence(kind, 16, [{"sprite": sprite, "keys": keys}]))
    clip.add("arm", arm_seqs)

    def arm(x, r, mirror):
        sx = -1 if mirror else 1
        return {"clip": "arm", "name": "arm_clip", "keys": [
            {"f": 1, "x": x, "y": -6, "r": r, "sx": sx},
            {"f": 2, "y": -6},
            {"f": 36, "y": -10, "r": r * 0.5, "sy": 0.4},
            {"f": 48, "sy": 0.12, "a": 0.7},
            {"f": 54, "sy": 0.02, "a": 0}]}

    ring = {"sprite": "drownRing", "keys": [{"f": 1, "y": -10, "sx": 1.2, "sy": 1.2},
                                            {"f": 40, "sx": 1.0, "sy": 1.0},
                                            {"f": 60, "sx": 0.4, "sy": 0.4, "a": 0}]}
    bubbles = [{"sprite": "lavaBubble", "keys": [{"f": 1, "x": x, "y": -8, "a": 0},
                                                 {"f": f0, "a": 0}, {"f": f0 + 1, "a": 1,
                                                                     "sx": 0.4, "sy": 0.4},
                                                 {"f": f0 + 10, "sx": 1.2, "sy": 1.2, "y": 4},
                                                 {"f": f0 + 12, "a": 0}]}
               for x, f0 in ((-26, 20), (22, 34), (-4, 46))]
    clip.add("Drown_Anim", [sequence("default", 60, [arm(-14, 14, False), arm(14, 14, True), ring]
                                     + bubbles, loop=False)])
    return clip


def lava_clip():
    clip = ClipFile("lava")
    layers = [{"sprite": "lavaSurface", "keys": static_key()}]
    # slow glowing patches, and bubbles that swell and pop, offset in time
    for i, (x, y) in enumerate(((-28, 6), (24, -24), (30, 24), (-20, -30))):
        keys = [{"f": 1, "x": x, "y": y, "sx": 0.9, "sy": 0.9, "a": 0.55},
                {"f": 45, "x": x + 6, "sx": 1.15, "sy": 1.1, "a": 1.0},
                {"f": 90, "x": x, "sx": 0.9, "sy": 0.9, "a": 0.55}]
        if i % 2:
            keys = [{"f": 1, "x": x + 6, "y": y, "sx": 1.15, "sy": 1.1, "a": 1.0},
                    {"f": 45, "x": x, "sx": 0.9, "sy": 0.9, "a": 0.55},
                    {"f": 90, "x": x + 6, "sx": 1.15, "sy": 1.1, "a": 1.0}]
        layers.append({"sprite": "lavaGlow", "keys": keys})
    for x, y, f0 in ((-14, 20, 5), (34, -6, 35), (-36, -22, 62), (10, -34, 20)):
        layers.append({"sprite": "lavaBubble", "keys": [
            {"f": 1, "x": x, "y": y, "a": 0, "sx": 0.3, "sy": 0.3}, {"f": f0, "a": 0},
            {"f": f0 + 1, "a": 1}, {"f": f0 + 16, "sx": 1.1, "sy": 1.1},
            {"f": f0 + 18, "sx": 1.4, "sy": 1.4, "a": 0}]})
    for x, y, dx in ((-30, -10, 10), (26, 12, -12)):
        turn = 25 * math.copysign(1, dx)
        layers.append({"sprite": "lavaCrust", "keys": [{"f": 1, "x": x, "y": y, "r": 0, "sx": 0.6,
                                                        "sy": 0.55, "a": 0.8},
                                                       {"f": 90, "x": x + dx, "r": turn}]})
    clip.add("main", [sequence("default", 90, layers)])
    return clip


def all_clips():
    clips = [player_clip(), mimic_clip(), drown_clip(), lava_clip()]
    clips += [enemy_clip(kind) for kind in KINDS]
    return {c.name: c.text() for c in clips}
