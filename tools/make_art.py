#!/usr/bin/env python3
"""Writes the game's art set: assets/sprites/*.svg and assets/clips/*.json.

Deterministic: the same files every run. Run from anywhere:
    python3 tools/make_art.py
"""

import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from art import clips, enemies, hero, items, tiles, ui  # noqa: E402


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "assets"
    sprites = {}
    for module in (tiles, hero, enemies, items, ui):
        for name, text in module.sprites().items():
            if name in sprites:
                raise SystemExit(f"sprite {name} is drawn twice")
            sprites[name] = text
    sprite_dir = root / "sprites"
    sprite_dir.mkdir(parents=True, exist_ok=True)
    for old in sprite_dir.glob("*.svg"):
        if old.stem not in sprites:
            old.unlink()
    for name, text in sorted(sprites.items()):
        (sprite_dir / f"{name}.svg").write_text(text)
    clip_dir = root / "clips"
    clip_dir.mkdir(parents=True, exist_ok=True)
    made = clips.all_clips()
    for name, text in sorted(made.items()):
        (clip_dir / f"{name}.json").write_text(text)
    print(f"{len(sprites)} sprites, {len(made)} clips")


if __name__ == "__main__":
    main()
