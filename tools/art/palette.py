"""The art set's colours: warm sandstone for the board, a cool teal hero that
stands out on it, one hue family per enemy kind, gold for the last depth."""

OUT = "#3b2a20"        # outline of every figure and item
OUT_SOFT = "#6b4a33"   # inner detail lines
SHADOW = "#3b2a20"     # drop shadows, drawn translucent

# Board, normal depths
SAND_TOP = "#f3e4c8"   # floor top face: light, so the danger tint (#FFB3A8) reads red
SAND_TOP2 = "#ecd9b6"
SAND_LINE = "#d9bf95"
SAND_EDGE = "#c9a16e"  # floor slab front
SAND_EDGE_DK = "#a67c4f"
WALL_TOP = "#d6ab72"
WALL_TOP_LT = "#e6c38f"
WALL_FRONT = "#b07b4a"
WALL_FRONT_DK = "#8c5e37"
WALL_MORTAR = "#74492a"

# Board, last depth (gold)
GOLD_FLOOR = "#eef1f5"   # white marble, so the danger tint still reads red
GOLD_FLOOR2 = "#dfe5ee"
GOLD_TRIM = "#e3b23c"
LAPIS = "#3f6fb8"
LAPIS_DK = "#2b4f8c"
GOLD_TOP = "#f4cf5e"
GOLD_TOP_LT = "#fbe49a"
GOLD_FRONT = "#d39a2c"
GOLD_FRONT_DK = "#a9731c"
GOLD_LINE = "#8c5d16"

# Gold ring of a hook wall, gold labels
GOLD = "#ffd041"
GOLD_MID = "#e8a82a"
GOLD_DK = "#b8791a"

# Lava
LAVA_HOT = "#ffd45c"
LAVA = "#ff8a2b"
LAVA_DEEP = "#e0471f"
LAVA_CRUST = "#7a2a16"
LAVA_ROCK = "#4a2418"

# Interface
UI_DARK = "#473933"     # (71, 57, 51): button particles, button faces
UI_DARKER = "#2e2420"
UI_LABEL = "#e7cfaf"    # (231, 207, 175)
UI_LABEL_ON = "#ffd041"  # (255, 208, 65)
OVERLAY = "#100a08"
PARCHMENT = "#f6e7c9"
PARCHMENT_DK = "#dcc39a"
DANGER = "#d8432f"
DANGER_LT = "#ffb3a8"
HEART = "#e0483a"
HEART_DK = "#a52a22"
BLOOD = "#c8322a"

# Hero
HERO_TUNIC = "#2f8a96"
HERO_TUNIC_DK = "#1f6570"
HERO_SKIN = "#f0bf93"
HERO_BRONZE = "#e3a646"
HERO_BRONZE_DK = "#b47a28"
HERO_CREST = "#d2462f"
HERO_STEEL = "#c9d3d6"
HERO_STEEL_DK = "#8e9ca1"
ROPE = "#b98a4e"
ROPE_DK = "#8a6233"

WHITE = "#ffffff"
EYE = "#fff8e8"
PUPIL = "#2a1d16"
