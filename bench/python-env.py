#!/usr/bin/env python3
"""Speed of the Python environment: steps per second of one Env on one core with random legal
actions (observation and mask included), of a VectorEnv over every core, and the memory one
board takes. Targets: 20,000 steps/s for Env, 150,000 for VectorEnv. A machine
shared with other work slows the whole-batch step most (it waits for its slowest thread);
send/recv, which takes back the first boards to finish, much less.

usage: PYTHONPATH=BUILD/python bench/python-env.py [--seconds S] [--boards N] [--threads T]
"""
import argparse
import os
import time

import numpy as np

import shieldhook


def resident_kb():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def single(seconds, seed=1):
    env = shieldhook.Env()
    rng = np.random.default_rng(seed)
    obs, info = env.reset(seed=seed)
    steps, runs = 0, 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        for _ in range(200):
            legal = np.flatnonzero(info["action_mask"])
            obs, _, terminated, truncated, info = env.step(legal[rng.integers(len(legal))])
            steps += 1
            if terminated or truncated:
                runs += 1
                obs, info = env.reset()
    return steps / (time.perf_counter() - start), runs


def vector(seconds, boards, threads, seed=1):
    before = resident_kb()
    venv = shieldhook.VectorEnv(boards, threads=threads)
    obs, info = venv.reset(seed=seed)
    per_board_kb = (resident_kb() - before) / boards
    rng = np.random.default_rng(seed)
    steps = 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        # A random legal action per board: random keys, the best of each row where legal.
        keys = rng.random(info["action_mask"].shape)
        keys[~info["action_mask"]] = -1.0
        obs, _, _, _, info = venv.step(keys.argmax(axis=1))
        steps += boards
    return steps / (time.perf_counter() - start), per_board_kb, venv.threads


def vector_async(seconds, boards, threads, seed=1):
    """Boards sent on their own: half the batch comes back at a time, the first to finish."""
    venv = shieldhook.VectorEnv(boards, threads=threads)
    obs, info = venv.reset(seed=seed)
    rng = np.random.default_rng(seed)

    def choose(mask):
        keys = rng.random(mask.shape)
        keys[~mask] = -1.0
        return keys.argmax(axis=1)

    venv.send(choose(info["action_mask"]))
    half = max(1, boards // 2)
    steps = 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        obs, _, _, _, info = venv.recv(half)
        venv.send(choose(info["action_mask"]), info["env_id"])
        steps += half
    rate = steps / (time.perf_counter() - start)
    venv.recv()
    return rate


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--boards", type=int, default=0, help="VectorEnv boards (0: 16 per core)")
    parser.add_argument("--threads", type=int, default=0, help="VectorEnv threads (0: every core)")
    args = parser.parse_args()
    cores = os.cpu_count() or 1
    boards = args.boards or 16 * cores
    print(f"load average: {' '.join(f'{x:.2f}' for x in os.getloadavg())} on {cores} cores")
    rate, runs = single(args.seconds)
    print(f"Env, one core:        {rate:10,.0f} steps/s  ({runs} runs; target 20,000)")
    rate, kb, threads = vector(args.seconds, boards, args.threads)
    print(f"VectorEnv, {boards} boards on {threads} threads: {rate:10,.0f} steps/s  (target 150,000)")
    rate = vector_async(args.seconds, boards, args.threads)
    print(f"VectorEnv send/recv, half the boards a time: {rate:10,.0f} steps/s")
    print(f"memory per board:     {kb / 1024:10.2f} MB")


if __name__ == "__main__":
    main()
