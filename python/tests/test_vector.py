"""Boards stepped together on threads: the same runs as one board at a time, and auto-reset."""

import numpy as np
import pytest

import shieldhook
from shieldhook import N_ACTIONS, OBSERVATION_DESC, STATS


def first_legal(mask):
    return np.argmax(mask, axis=-1).astype(np.int32)


@pytest.mark.parametrize("threads", [1, 3])
def test_batch_plays_each_board_as_a_single_env_would(threads):
    n, seed = 5, 20
    venv = shieldhook.VectorEnv(n, threads=threads, max_turns=25)
    obs, info = venv.reset(seed=seed)
    for key, desc in OBSERVATION_DESC.items():
        assert obs[key].shape == (n,) + desc["shape"] and obs[key].dtype == desc["dtype"]
    assert info["action_mask"].shape == (n, N_ACTIONS)
    singles = [shieldhook.Env(max_turns=25) for _ in range(n)]
    for i, env in enumerate(singles):
        single_obs, single_info = env.reset(seed=seed + i)
        np.testing.assert_array_equal(obs["board"][i], single_obs["board"])
        np.testing.assert_array_equal(info["action_mask"][i], single_info["action_mask"])
    live = set(range(n))
    while live:
        actions = first_legal(info["action_mask"])
        obs, reward, terminated, truncated, info = venv.step(actions)
        for i in sorted(live):
            o, r, term, trunc, inf = singles[i].step(int(actions[i]))
            assert (reward[i], terminated[i], truncated[i]) == (r, term, trunc)
            if term or trunc:
                np.testing.assert_array_equal(info["final_observation"]["board"][i], o["board"])
                np.testing.assert_array_equal(info["final_observation"]["stats"][i], o["stats"])
                live.discard(i)
            else:
                np.testing.assert_array_equal(obs["board"][i], o["board"])
                np.testing.assert_array_equal(obs["stats"][i], o["stats"])
                np.testing.assert_array_equal(info["action_mask"][i], inf["action_mask"])
                assert venv.replays()[i] == singles[i].replay()


def test_a_board_that_ends_starts_again_with_its_final_observation_kept():
    n = 4
    venv = shieldhook.VectorEnv(n, max_turns=3, threads=2)
    obs, info = venv.reset(seed=1)
    ended = np.zeros(n, dtype=bool)
    for _ in range(3):
        obs, reward, terminated, truncated, info = venv.step(first_legal(info["action_mask"]))
        over = terminated | truncated
        for i in np.flatnonzero(over):
            # The row holds a fresh run: full hearts at the first depth, a legal move ready.
            assert obs["stats"][i][STATS.index("hearts")] == 3
            assert obs["stats"][i][STATS.index("depth")] == 1
            assert info["action_mask"][i].any()
            assert info["final_observation"]["board"][i].any()
        ended |= over
    assert ended.all()  # max_turns 3 ends every board by the third step
    assert all('"actions": []' in r for r in venv.replays())


def test_an_illegal_action_refuses_the_whole_step():
    venv = shieldhook.VectorEnv(3, threads=2)
    obs, info = venv.reset(seed=2)
    before = obs["board"].copy()
    actions = first_legal(info["action_mask"])
    actions[1] = int(np.flatnonzero(~info["action_mask"][1])[0])
    with pytest.raises(ValueError, match="board 1"):
        venv.step(actions)
    np.testing.assert_array_equal(obs["board"], before)
    obs, *_ = venv.step(first_legal(info["action_mask"]))  # still plays


def test_boards_sent_on_their_own_come_back_as_they_finish_and_play_as_alone():
    n, seed = 6, 30
    venv = shieldhook.VectorEnv(n, threads=3, max_turns=6)
    obs, info = venv.reset(seed=seed)
    singles = [shieldhook.Env(max_turns=6) for _ in range(n)]
    for i, env in enumerate(singles):
        env.reset(seed=seed + i)
    masks = info["action_mask"].copy()
    venv.send(first_legal(masks))
    with pytest.raises(ValueError, match="in flight"):
        venv.send(first_legal(masks[:1]), [0])
    with pytest.raises(ValueError, match="recv them first"):
        venv.step(first_legal(masks))
    seen = []
    for _ in range(12):
        obs, reward, terminated, truncated, info = venv.recv(2)
        ids = info["env_id"]
        assert len(ids) == 2 and len(set(ids.tolist())) == 2
        for row, i in enumerate(ids):
            o, r, term, trunc, inf = singles[i].step(int(first_legal(masks[i])))
            assert (reward[row], terminated[row], truncated[row]) == (r, term, trunc)
            if term or trunc:
                np.testing.assert_array_equal(info["final_observation"]["board"][row], o["board"])
                o, inf = singles[i].reset(seed=singles[i].seed + n)
            np.testing.assert_array_equal(obs["board"][row], o["board"])
            np.testing.assert_array_equal(info["action_mask"][row], inf["action_mask"])
            masks[i] = info["action_mask"][row]
        seen.extend(ids.tolist())
        venv.send(first_legal(masks[ids]), ids)
    obs, *_, info = venv.recv()
    assert len(info["env_id"]) == n and set(seen) == set(range(n))
    masks[info["env_id"]] = info["action_mask"]
    obs, _, _, _, info = venv.step(first_legal(masks))  # all back: it steps whole again
    venv.send(first_legal(info["action_mask"]))
    del venv, obs, info  # boards still out: the batch takes them back before it goes
