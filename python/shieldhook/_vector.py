"""Many boards stepped together on C++ threads, with the interpreter's lock released."""

import numpy as np

from shieldhook._env import MASK_DESC, OBSERVATION_DESC, REWARDS, _seed_source
from shieldhook._native import native


def _stacked(n, desc):
    return np.zeros((n,) + desc["shape"], dtype=desc["dtype"])


class VectorEnv:
    """``n`` boards of one mode. ``step`` takes one action per board and returns stacked arrays.
    A board whose run ends starts a new one at once: its row then holds the new run's first
    observation, and ``info["final_observation"]`` the one it ended on (valid in the rows where
    ``terminated | truncated``). Board i of a reset with seed s plays seed s + i, and each later
    run of a board the seed n above its last. ``threads`` 0 uses one per core. A board whose
    legal action the game fails to resolve, or whose hero is left with no action at all, ends
    truncated, with the reason in ``info["faults"][i]``.

    ``send``/``recv`` step boards on their own instead of all together: ``send(actions,
    env_ids)`` starts those boards at once, and ``recv(n)`` returns the first n of them to
    finish, whichever they are, with their numbers in ``info["env_id"]`` and their rows of
    everything else in the same order. A thread the machine holds up then holds up its own
    boards only, not the whole batch; keep more boards in flight than ``recv`` asks for."""

    def __init__(self, n, mode="normal", date=None, day=None, reward="depth", max_turns=1000,
                 threads=0):
        if reward not in REWARDS:
            raise ValueError(f"unknown reward {reward!r} (one of {', '.join(REWARDS)})")
        if int(n) < 1:
            raise ValueError("n must be 1 or more")
        self.num_envs = int(n)
        self._native = native.Batch(self.num_envs, mode, date or "", int(day or 1), reward,
                                    int(max_turns), int(threads))
        self._obs = {k: _stacked(self.num_envs, d) for k, d in OBSERVATION_DESC.items()}
        self._final = {k: _stacked(self.num_envs, d) for k, d in OBSERVATION_DESC.items()}
        self._mask = _stacked(self.num_envs, MASK_DESC)
        self._reward = np.zeros(self.num_envs, dtype=np.float64)
        self._terminated = np.zeros(self.num_envs, dtype=np.bool_)
        self._truncated = np.zeros(self.num_envs, dtype=np.bool_)
        self._actions = np.zeros(self.num_envs, dtype=np.int32)
        self._back = np.zeros(self.num_envs, dtype=np.int32)
        self._native.bind(self._obs["board"], self._obs["stats"], self._mask, self._reward,
                          self._terminated, self._truncated, self._final["board"],
                          self._final["stats"])
        self._seeds = _seed_source(None)

    @property
    def threads(self):
        return self._native.threads()

    def reset(self, seed=None):
        if seed is None:
            seed = int(self._seeds.integers(0, 2**62))
        self._native.reset(int(seed))
        return self._obs, self._info()

    def step(self, actions):
        np.copyto(self._actions, np.asarray(actions).reshape(self.num_envs), casting="same_kind")
        self._native.step(self._actions)
        info = self._info()
        faults = self._native.faults()
        if faults:
            info["faults"] = faults
        return self._obs, self._reward, self._terminated, self._truncated, info

    def send(self, actions, env_ids=None):
        """Starts the boards ``env_ids`` (all by default) on one action each. Refused whole, with
        ValueError, if one of them is still in flight or an action is not legal for its board."""
        ids = (np.arange(self.num_envs, dtype=np.int32) if env_ids is None
               else np.ascontiguousarray(env_ids, dtype=np.int32).reshape(-1))
        acts = np.ascontiguousarray(actions, dtype=np.int32).reshape(-1)
        self._native.send(ids, acts)

    def recv(self, n=None):
        """Waits until n boards sent (all of them in flight by default) are back; returns their
        (obs, reward, terminated, truncated, info) rows, in the order they finished, as copies,
        with ``info["env_id"]`` their numbers."""
        in_flight = self._native.in_flight()
        got = self._native.recv(in_flight if n is None else int(n), self._back)
        ids = self._back[:got].copy()
        obs = {k: v[ids] for k, v in self._obs.items()}
        info = {"env_id": ids, "action_mask": self._mask[ids],
                "final_observation": {k: v[ids] for k, v in self._final.items()}}
        back = set(ids.tolist())
        faults = {i: f for i, f in self._native.faults().items() if i in back}
        if faults:
            info["faults"] = faults
        return obs, self._reward[ids], self._terminated[ids], self._truncated[ids], info

    def replays(self):
        """Each board's current run as a replay file's text ("" for a board still in flight)."""
        return list(self._native.replays())

    def _info(self):
        return {"action_mask": self._mask, "final_observation": self._final}
