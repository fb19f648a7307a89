#!/usr/bin/env python3
"""A random agent: a uniformly random legal action each turn. The floor to beat.

usage: PYTHONPATH=build/python examples/random_agent.py [--runs N] [--seed S]
"""
import argparse

import numpy as np

import shieldhook


def play(env, seed, rng):
    obs, info = env.reset(seed=seed)
    terminated = truncated = False
    while not (terminated or truncated):
        action = rng.choice(np.flatnonzero(info["action_mask"]))
        obs, _, terminated, truncated, info = env.step(action)
    return obs["stats"][shieldhook.STATS.index("depth")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--seed", type=int, default=10_000)
    args = parser.parse_args()
    env = shieldhook.Env(max_turns=300)
    rng = np.random.default_rng(args.seed)
    depths = [play(env, args.seed + i, rng) for i in range(args.runs)]
    print(f"random agent: mean depth {np.mean(depths):.2f}, deepest {max(depths)} "
          f"over {args.runs} runs")


if __name__ == "__main__":
    main()
