"""Loads the compiled module and tells it where the game's assets are: beside the build tree's
``share/`` or the installed prefix's, found from where this package lies."""

import os

from shieldhook import _shieldhook as native  # noqa: F401  (re-exported)


def _asset_base():
    here = os.path.dirname(os.path.abspath(__file__))
    # build/python/shieldhook -> build/python; PREFIX/lib/python3.X/dist-packages/shieldhook -> PREFIX/lib
    for base in (os.path.dirname(here), os.path.dirname(os.path.dirname(os.path.dirname(here)))):
        if os.path.isfile(os.path.join(base, "..", "share", "shieldhook", "lang", "English.json")):
            return base
    return None


_base = _asset_base()
if _base is not None:
    native.set_install_base(_base)
