"""Shield & Hook for bots and learning agents: the game's simulator in process.

``Env`` is one board with the usual ``reset``/``step``; ``VectorEnv`` steps many boards on C++
threads. Observations are NumPy arrays named in ``OBSERVATION_DESC``; an action is the number
``kind * 100 + y * 10 + x`` with the kinds of ``ACTION_KINDS``.
"""

from shieldhook._env import (
    ACTION_KINDS,
    BOARD_CHANNELS,
    N_ACTIONS,
    OBSERVATION_DESC,
    REWARDS,
    STATS,
    Env,
    decode_action,
    encode_action,
)
from shieldhook._vector import VectorEnv

__all__ = [
    "ACTION_KINDS",
    "BOARD_CHANNELS",
    "N_ACTIONS",
    "OBSERVATION_DESC",
    "REWARDS",
    "STATS",
    "Env",
    "VectorEnv",
    "decode_action",
    "encode_action",
]
