#!/usr/bin/env python3
"""The game's own greedy bot as a baseline: it plays every legal action on a copy of the board
and keeps the one that leaves the best board (plies 2: it looks one turn further).

usage: PYTHONPATH=build/python examples/bot_agent.py [--runs N] [--seed S] [--plies 1|2]
"""
import argparse

import numpy as np

import shieldhook


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--seed", type=int, default=10_000)
    parser.add_argument("--plies", type=int, default=1)
    args = parser.parse_args()
    env = shieldhook.Env(max_turns=300)
    depths, wins = [], 0
    for i in range(args.runs):
        obs, info = env.reset(seed=args.seed + i)
        terminated = truncated = False
        while not (terminated or truncated):
            obs, _, terminated, truncated, info = env.step(env.bot_action(args.plies))
        depths.append(obs["stats"][shieldhook.STATS.index("depth")])
        wins += str(env.score).startswith("2")
    print(f"bot (plies {args.plies}): mean depth {np.mean(depths):.2f}, deepest {max(depths)}, "
          f"{wins} wins over {args.runs} runs")


if __name__ == "__main__":
    main()
