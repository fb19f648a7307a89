"""One board: reset/step over NumPy arrays that the environment owns and refills in place."""

import numpy as np

from shieldhook._native import native

BOARD_CHANNELS = tuple(native.BOARD_CHANNELS)
STATS = tuple(native.STATS)
ACTION_KINDS = tuple(native.ACTION_KINDS)
WIDTH = native.WIDTH
HEIGHT = native.HEIGHT
N_ACTIONS = native.N_ACTIONS
REWARDS = ("depth", "score")

# What an observation holds. "board" planes are 0/1 per cell except "bomb_timer" (turns left);
# "stats" are in the order of STATS.
OBSERVATION_DESC = {
    "board": dict(shape=(len(BOARD_CHANNELS), HEIGHT, WIDTH), dtype=np.uint8),
    "stats": dict(shape=(len(STATS),), dtype=np.int32),
}
MASK_DESC = dict(shape=(N_ACTIONS,), dtype=np.bool_)


def encode_action(kind, x, y):
    """The action number of ``kind`` (a name of ACTION_KINDS or its index) at cell (x, y)."""
    k = ACTION_KINDS.index(kind) if isinstance(kind, str) else int(kind)
    if not (0 <= k < len(ACTION_KINDS) and 0 <= x < WIDTH and 0 <= y < HEIGHT):
        raise ValueError(f"no action {kind!r} at ({x}, {y})")
    return k * WIDTH * HEIGHT + y * WIDTH + x


def decode_action(action):
    """(kind name, x, y) of an action number."""
    action = int(action)
    if not 0 <= action < N_ACTIONS:
        raise ValueError(f"action {action} is not one of 0 to {N_ACTIONS - 1}")
    cell = action % (WIDTH * HEIGHT)
    return ACTION_KINDS[action // (WIDTH * HEIGHT)], cell % WIDTH, cell // WIDTH


def _seed_source(seed):
    return np.random.default_rng(seed)


class Env:
    """One run of Shield & Hook.

    mode: "normal", "expert", "daily" (needs ``date="YYYY-MM-DD"``) or "odysee" (``day``: the
    first day). The odyssee never terminates: after a day ends, the next step's observation is
    the window's next board (the next day once the day's goal was reached, else the same day
    again), so an agent plays the whole campaign; ``max_turns`` cuts it.
    reward: "depth" gives +1 for each depth cleared (in the odyssee, each day cleared with its
    goal) and -1 when the hero falls; "score" gives the change of the combined score (result
    digit, depth, chain in three digits) at each step.
    max_turns: steps after which a run is truncated.

    The observation arrays and ``info["action_mask"]`` are refilled in place at every step:
    copy them to keep one. A legal action that the game fails to resolve ends the run as
    truncated with the reason in ``info["fault"]`` (the replay reproduces it).
    """

    board_channels = BOARD_CHANNELS
    stats_names = STATS
    action_kinds = ACTION_KINDS
    n_actions = N_ACTIONS

    def __init__(self, mode="normal", date=None, day=None, reward="depth", max_turns=1000):
        if reward not in REWARDS:
            raise ValueError(f"unknown reward {reward!r} (one of {', '.join(REWARDS)})")
        self.mode = mode
        self.reward_kind = reward
        self.max_turns = int(max_turns)
        self._native = native.Env(mode, date or "", int(day or 1), reward, self.max_turns)
        self._obs = {k: np.zeros(**d) for k, d in OBSERVATION_DESC.items()}
        self._mask = np.zeros(**MASK_DESC)
        self._native.bind(self._obs["board"], self._obs["stats"], self._mask)
        self._seeds = _seed_source(None)
        self._seed = None

    def reset(self, seed=None):
        """A new run; ``seed`` is the engine seed (the same one ``shieldhook-sim`` takes).
        Without one, the next seed of the environment's own sequence."""
        if seed is None:
            seed = int(self._seeds.integers(0, 2**62)) if self._seed is None else self._seed + 1
        seed = int(seed)
        if not 0 <= seed < 2**63:
            raise ValueError("seed must be 0 to 2**63 - 1")
        self._native.reset(seed)
        self._seed = seed
        return self._obs, self._info()

    def step(self, action):
        """Plays one action; returns (obs, reward, terminated, truncated, info). An action not
        in ``info["action_mask"]`` raises ValueError and changes nothing."""
        reward, terminated, truncated = self._native.step(int(action))
        return self._obs, reward, terminated, truncated, self._info()

    def legal_actions(self):
        """The legal action numbers now."""
        return np.flatnonzero(self._mask)

    def bot_action(self, plies=1):
        """The action the game's own greedy bot plays now (plies 2: it looks a turn further)."""
        return self._native.bot_action(int(plies))

    def replay(self):
        """The run so far as a replay file's text (``shieldhook-sim replay FILE`` plays it). In
        the odyssee, the current attempt at a day: the window records each as a run."""
        return self._native.replay()

    @property
    def seed(self):
        """The engine seed of the current run."""
        return self._seed

    @property
    def turns(self):
        return self._native.turns()

    @property
    def score(self):
        """The combined score the run would post now."""
        return self._native.score()

    def _info(self):
        info = {"action_mask": self._mask, "turns": self._native.turns(), "seed": self._seed}
        fault = self._native.fault()
        if fault:
            info["fault"] = fault
        return info
