import os
import shutil

import pytest


@pytest.fixture
def sim_exe():
    exe = os.environ.get("SH_SIM_EXE") or shutil.which("shieldhook-sim")
    if not exe:
        pytest.fail("SH_SIM_EXE names no simulator (ctest sets it)")
    return exe
