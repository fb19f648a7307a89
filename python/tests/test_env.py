"""The single-board environment: shapes, masks, refusals, determinism and replays."""

import subprocess

import numpy as np
import pytest

import shieldhook
from shieldhook import ACTION_KINDS, BOARD_CHANNELS, N_ACTIONS, OBSERVATION_DESC, STATS


def play_random(env, seed, steps, pick_seed=0):
    """Plays up to `steps` random legal actions; returns the actions and the observations."""
    rng = np.random.default_rng(pick_seed)
    obs, info = env.reset(seed=seed)
    actions, seen = [], [{k: v.copy() for k, v in obs.items()}]
    for _ in range(steps):
        action = int(rng.choice(np.flatnonzero(info["action_mask"])))
        obs, _, terminated, truncated, info = env.step(action)
        actions.append(action)
        seen.append({k: v.copy() for k, v in obs.items()})
        if terminated or truncated:
            break
    return actions, seen


def stat(obs, name):
    return int(obs["stats"][STATS.index(name)])


def plane(obs, name):
    return obs["board"][BOARD_CHANNELS.index(name)]


def test_reset_gives_the_described_arrays_and_a_board_that_holds_together():
    env = shieldhook.Env()
    obs, info = env.reset(seed=3)
    assert set(obs) == set(OBSERVATION_DESC)
    for key, desc in OBSERVATION_DESC.items():
        assert obs[key].shape == desc["shape"] and obs[key].dtype == desc["dtype"]
    assert info["action_mask"].shape == (N_ACTIONS,) and info["action_mask"].dtype == np.bool_
    # Every cell has exactly one type, there is one hero, and the first depth starts full.
    types = sum(plane(obs, t).astype(int) for t in ("floor", "wall", "lava", "exit"))
    assert (types == 1).all()
    assert plane(obs, "hero").sum() == 1
    assert (stat(obs, "hearts"), stat(obs, "depth"), stat(obs, "last_depth")) == (3, 1, 10)
    assert stat(obs, "shield_held") == 1 and stat(obs, "leap_armed") == 1
    assert stat(obs, "enemies_left") > 0
    assert info["action_mask"].any()


@pytest.mark.parametrize("seed", [1, 3, 11])
def test_mask_is_what_the_simulator_calls_legal(sim_exe, seed):
    env = shieldhook.Env()
    _, info = env.reset(seed=seed)
    out = subprocess.run([sim_exe, "legal", "--engine-seed", str(seed)], check=True,
                         capture_output=True, text=True).stdout
    expected = np.zeros(N_ACTIONS, dtype=bool)
    for line in out.splitlines():
        kind, _, cells = line.partition(":")
        for cell in cells.split():
            x, y = map(int, cell.split(","))
            expected[shieldhook.encode_action(kind, x, y)] = True
    np.testing.assert_array_equal(info["action_mask"], expected)


def test_an_illegal_action_is_refused_and_changes_nothing():
    env = shieldhook.Env()
    obs, info = env.reset(seed=3)
    before = {k: v.copy() for k, v in obs.items()}
    mask_before = info["action_mask"].copy()
    illegal = int(np.flatnonzero(~info["action_mask"])[0])
    for action in (illegal, -1, N_ACTIONS):
        with pytest.raises(ValueError):
            env.step(action)
    for key in before:
        np.testing.assert_array_equal(obs[key], before[key])
    np.testing.assert_array_equal(info["action_mask"], mask_before)
    assert env.turns == 0
    # The board still plays as if nothing had been asked.
    legal = int(np.flatnonzero(mask_before)[0])
    env.step(legal)
    assert env.turns == 1


def test_same_seed_and_actions_give_the_same_observations():
    actions, first = play_random(shieldhook.Env(), seed=7, steps=40, pick_seed=5)
    second_env = shieldhook.Env()
    obs, _ = second_env.reset(seed=7)
    assert all(np.array_equal(obs[k], first[0][k]) for k in obs)
    for action, expected in zip(actions, first[1:]):
        obs, *_ = second_env.step(action)
        assert all(np.array_equal(obs[k], expected[k]) for k in obs)


def test_a_python_run_replays_to_the_same_end_in_the_simulator(sim_exe, tmp_path):
    env = shieldhook.Env(max_turns=400)
    actions, seen = play_random(env, seed=12, steps=400, pick_seed=2)
    path = tmp_path / "run.json"
    path.write_text(env.replay())
    out = subprocess.run([sim_exe, "replay", str(path)], check=True, capture_output=True,
                         text=True).stdout
    fields = dict(line.split(": ", 1) for line in out.splitlines())
    last = seen[-1]
    assert int(fields["depth"]) == stat(last, "depth")
    assert int(fields["chain"]) == stat(last, "longest_chain")
    if "score" in fields:
        assert int(fields["score"]) == env.score
    assert '"actions"' in env.replay() and len(actions) == env.turns


@pytest.mark.parametrize("seed", [4, 8])
def test_rewards_add_up_to_what_the_run_reached(seed):
    runs = {}
    for reward in ("depth", "score"):
        env = shieldhook.Env(reward=reward, max_turns=300)
        obs, info = env.reset(seed=seed)
        start_score = env.score
        rng = np.random.default_rng(1)
        rewards, terminated, truncated = [], False, False
        while not (terminated or truncated):
            obs, r, terminated, truncated, info = env.step(
                int(rng.choice(np.flatnonzero(info["action_mask"]))))
            rewards.append(r)
        won = terminated and str(env.score)[0] == "2"
        runs[reward] = (rewards, start_score, env.score, stat(obs, "depth"), won, terminated)
    rewards, start, end, *_ = runs["score"]
    assert sum(rewards) == end - start
    rewards, _, _, depth, won, terminated = runs["depth"]
    assert sum(r for r in rewards if r > 0) == depth - 1 + won
    assert rewards.count(-1) == (1 if terminated and not won else 0)
    assert rewards[-1] == -1 or not terminated or won


def test_truncated_after_max_turns_and_no_step_after_the_end():
    env = shieldhook.Env(max_turns=3)
    _, info = env.reset(seed=3)
    flags = []
    for _ in range(3):
        _, _, terminated, truncated, info = env.step(int(np.flatnonzero(info["action_mask"])[0]))
        flags.append((terminated, truncated))
        if terminated:
            break
    assert flags[-1] in ((False, True), (True, False))
    assert all(f == (False, False) for f in flags[:-1])


def test_the_bot_action_is_legal_and_plays():
    env = shieldhook.Env()
    _, info = env.reset(seed=5)
    for _ in range(5):
        action = env.bot_action()
        assert info["action_mask"][action]
        assert env.bot_action() == action  # asking again at the same turn changes nothing
        _, _, terminated, _, info = env.step(action)
        if terminated:
            break


@pytest.mark.parametrize("kwargs, message", [
    (dict(mode="tutorial"), "scripted"),
    (dict(mode="chess"), "unknown mode"),
    (dict(mode="daily"), "date"),
    (dict(mode="daily", date="2024-02-30"), "date"),
    (dict(reward="gold"), "unknown reward"),
    (dict(max_turns=0), "max_turns"),
])
def test_bad_options_are_refused_with_the_reason(kwargs, message):
    with pytest.raises(ValueError, match=message):
        shieldhook.Env(**kwargs)


def test_actions_encode_and_decode():
    for kind in ACTION_KINDS:
        for x, y in ((0, 0), (9, 0), (3, 7), (9, 9)):
            assert shieldhook.decode_action(shieldhook.encode_action(kind, x, y)) == (kind, x, y)
    assert shieldhook.encode_action("throw", 2, 5) == 252
    with pytest.raises(ValueError):
        shieldhook.decode_action(N_ACTIONS)


# Seed 206: these moves end with the hero hooking the wardog right beside it, which shoves a lit
# bomb into the lava as the turn ends; the bomber then throws a bomb. That enemy turn once never
# ended ("Endless loop detected in outer act phase"): the run goes on, here and in the simulator.
HOOK_RUN = (206, ["bash 6 7", "bash 9 7", "bash 9 0", "throw 5 0", "leap 7 0", "dash 4 0",
                  "hook 5 4", "throw 8 0", "hook 4 0", "dash 5 0", "hook 5 2", "dash 4 0",
                  "hook 4 0"])


def test_the_hook_at_the_wardog_beside_the_hero_plays_on(sim_exe, tmp_path):
    seed, moves = HOOK_RUN
    env = shieldhook.Env()
    _, info = env.reset(seed=seed)
    for move in moves:
        kind, x, y = move.split()
        action = shieldhook.encode_action(kind, int(x), int(y))
        assert info["action_mask"][action], move
        obs, reward, terminated, truncated, info = env.step(action)
    assert "fault" not in info
    assert (terminated, truncated) == (False, False) and info["action_mask"].any()
    path = tmp_path / "hook.json"
    path.write_text(env.replay())
    out = subprocess.run([sim_exe, "replay", str(path)], check=True, capture_output=True,
                         text=True).stdout
    fields = dict(line.split(": ", 1) for line in out.splitlines())
    assert (fields["result"], int(fields["depth"])) == ("unfinished", stat(obs, "depth"))


def test_an_odyssee_goes_on_from_day_to_day_as_the_window_plays_it(sim_exe, tmp_path):
    env = shieldhook.Env(mode="odysee", day=2, max_turns=70)
    obs, info = env.reset(seed=1)
    assert stat(obs, "day") == 2 and 1 <= stat(obs, "hearts") <= 3
    days, rewards, terminated, truncated = [2], [], False, False
    while not truncated:
        obs, r, terminated, truncated, info = env.step(env.bot_action())
        assert not terminated
        rewards.append(r)
        days.append(stat(obs, "day"))
    # A day cleared with its goal earns +1 and leads to the next day; a fall costs 1 and the
    # same day comes again.
    assert max(days) > 2
    assert days[-1] == 2 + rewards.count(1)
    assert all(b - a in (0, 1) for a, b in zip(days, days[1:]))
    # The replay is the current attempt: the simulator rebuilds that day's board from it.
    path = tmp_path / "day.json"
    path.write_text(env.replay())
    out = subprocess.run([sim_exe, "replay", str(path)], check=True, capture_output=True,
                         text=True).stdout
    fields = dict(line.split(": ", 1) for line in out.splitlines())
    assert f'"day": {days[-1]}' in env.replay()
    assert (fields["result"], int(fields["chain"])) == ("unfinished", stat(obs, "longest_chain"))


def test_a_daily_run_replays_in_the_simulator_and_the_bot_plays_it(sim_exe, tmp_path):
    env = shieldhook.Env(mode="daily", date="2024-03-07", max_turns=300)
    obs, info = env.reset(seed=9)
    terminated = truncated = False
    while not (terminated or truncated):
        obs, _, terminated, truncated, info = env.step(env.bot_action())
    path = tmp_path / "daily.json"
    path.write_text(env.replay())
    out = subprocess.run([sim_exe, "replay", str(path)], check=True, capture_output=True,
                         text=True).stdout
    fields = dict(line.split(": ", 1) for line in out.splitlines())
    assert int(fields["depth"]) == stat(obs, "depth")
    assert '"date": "2024-03-07"' in env.replay()
