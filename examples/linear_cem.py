#!/usr/bin/env python3
"""A tiny learner, NumPy only: a linear score over a few features of each legal action (what is
on the target cell and around it, the danger display, the distance from the hero, the kind of
action), its weights found by the cross-entropy method: sample weights, keep the best tenth by
the depth their runs reach, refit, repeat. Under a minute on one core; then it plays runs it
never trained on, beside a random agent on the same seeds.

usage: PYTHONPATH=build/python examples/linear_cem.py [--generations G] [--population P]
"""
import argparse
import time

import numpy as np

import shieldhook
from shieldhook import ACTION_KINDS, BOARD_CHANNELS, STATS

CH = {name: i for i, name in enumerate(BOARD_CHANNELS)}
ENEMIES = [i for name, i in CH.items() if name.startswith("enemy_")]
KINDS = len(ACTION_KINDS)
YS, XS = np.divmod(np.arange(100), 10)


def neighbours(plane):
    """For each cell, the sum of `plane` over its four neighbours."""
    p = np.pad(plane, 1)
    return p[:-2, 1:-1] + p[2:, 1:-1] + p[1:-1, :-2] + p[1:-1, 2:]


def features(obs):
    """One row of features per action number (kind * 100 + cell)."""
    board = obs["board"].astype(np.float32)
    enemy = board[ENEMIES].sum(axis=0)
    hero_y, hero_x = np.argwhere(board[CH["hero"]])[0]
    cell = np.stack([
        board[CH["danger"]],
        enemy,
        neighbours(enemy),
        board[CH["lava"]],
        neighbours(board[CH["lava"]]),
        (np.abs(YS - hero_y) + np.abs(XS - hero_x)).reshape(10, 10) / 10.0,
        board[CH["shield"]],
        board[CH["exit"]],
    ], axis=-1).reshape(100, -1)
    per_kind = np.tile(cell, (KINDS, 1))
    kind = np.repeat(np.eye(KINDS, dtype=np.float32), 100, axis=0)
    kind_on_enemy = kind * np.tile(enemy.reshape(100, 1), (KINDS, 1))
    return np.concatenate([per_kind, kind, kind_on_enemy], axis=1)


DIM = 8 + 2 * KINDS


def play(env, weights, seed, rng=None):
    """Depth reached by one run: the linear policy, or uniform random play when `weights` is
    None."""
    obs, info = env.reset(seed=seed)
    terminated = truncated = False
    while not (terminated or truncated):
        legal = np.flatnonzero(info["action_mask"])
        if weights is None:
            action = rng.choice(legal)
        else:
            action = legal[np.argmax(features(obs)[legal] @ weights)]
        obs, _, terminated, truncated, info = env.step(action)
    return obs["stats"][STATS.index("depth")], obs["stats"][STATS.index("longest_chain")]


def fitness(env, weights, seeds):
    runs = [play(env, weights, s) for s in seeds]
    return np.mean([depth + 0.1 * chain for depth, chain in runs])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--generations", type=int, default=8)
    parser.add_argument("--population", type=int, default=30)
    parser.add_argument("--runs", type=int, default=6, help="training runs per candidate")
    parser.add_argument("--test-runs", type=int, default=200)
    args = parser.parse_args()
    env = shieldhook.Env(max_turns=300)
    rng = np.random.default_rng(0)
    mean, std = np.zeros(DIM), np.ones(DIM)
    elite = max(2, args.population // 10)
    start = time.perf_counter()
    for gen in range(args.generations):
        seeds = [1_000 * gen + k for k in range(args.runs)]  # training seeds, never tested on
        candidates = rng.normal(mean, std, size=(args.population, DIM))
        scores = np.array([fitness(env, w, seeds) for w in candidates])
        best = candidates[np.argsort(scores)[-elite:]]
        mean, std = best.mean(axis=0), best.std(axis=0) + 0.05
        print(f"generation {gen}: best {scores.max():.2f}, mean {scores.mean():.2f}")
    trained = time.perf_counter() - start
    test = range(100_000, 100_000 + args.test_runs)
    learned = [play(env, mean, s)[0] for s in test]
    random = [play(env, None, s, rng)[0] for s in test]
    print(f"trained in {trained:.0f} s; on {args.test_runs} unseen seeds, mean depth reached: "
          f"linear {np.mean(learned):.2f} (deepest {max(learned)}), "
          f"random {np.mean(random):.2f} (deepest {max(random)})")


if __name__ == "__main__":
    main()
