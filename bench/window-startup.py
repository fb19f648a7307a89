#!/usr/bin/env python3
"""Start-up of the window under Xvfb: seconds from launch to the first frame shown, and the
most memory resident while it runs. Median of several launches. Targets: 0.3 s, 100 MB.

usage: bench/window-startup.py BUILD/bin/shieldhook [--runs N] [-- extra game arguments]
Run it under xvfb-run (xvfb-run -a -s "-screen 0 1280x720x24" bench/window-startup.py ...).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def launch(game, extra):
    data = tempfile.mkdtemp(prefix="shieldhook-startup-")
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    env["SDL_VIDEODRIVER"] = "x11"
    start = time.monotonic()
    proc = subprocess.Popen([game, "--data-dir", data, "--max-seconds", "1.5", "-v"] + extra,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    first = []

    def watch():
        for line in proc.stderr:
            if not first and "First frame shown" in line:
                first.append(time.monotonic() - start)

    reader = threading.Thread(target=watch)
    reader.start()
    peak = 0
    while proc.poll() is None:
        peak = max(peak, resident_kb(proc.pid))
        time.sleep(0.002)
    reader.join()
    return (first[0] if first else None), peak / 1024.0, proc.returncode


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    game = args[0]
    runs = 7
    extra = []
    if "--" in args:
        extra = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    if "--runs" in args:
        runs = int(args[args.index("--runs") + 1])
    firsts, peaks = [], []
    for _ in range(runs):
        first, peak, code = launch(game, extra)
        if first is None or code != 0:
            print(f"a launch failed (exit {code}, first frame {first})")
            return 1
        firsts.append(first)
        peaks.append(peak)
    print(f"first frame: median {statistics.median(firsts):.3f} s (min {min(firsts):.3f}, "
          f"max {max(firsts):.3f}); resident: median {statistics.median(peaks):.0f} MB "
          f"(max {max(peaks):.0f}); {runs} launches, arguments {extra}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
