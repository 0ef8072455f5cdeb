#!/usr/bin/env python3
"""Kills tidepop at random moments of autoplayer runs that share one save folder, and after every kill shows
that the save files load to a consistent state: each one reads as a whole record (never a torn write), and
the counts that only grow (games played, best score) never go back.

    kill_saves_check.py TIDEPOP WORK [KILLS] [SEED]
"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import time

BROKEN = ("holds no valid record", "is not one JSON string literal", "refused to read", "SaveFileStore: /")


def main():
    tidepop, work = sys.argv[1], sys.argv[2]
    kills = int(sys.argv[3]) if len(sys.argv) > 3 else 12
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 20261223
    rng = random.Random(seed)
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    played = best = 0
    saved_runs = 0
    for i in range(kills):
        # Games of a few game seconds end often (a save at every game's end), so kills land near writes.
        wait = rng.uniform(0.05, 1.5)
        p = subprocess.Popen([tidepop, "--headless", "--bot", "--games", "1000", "--seed", str(seed + i),
                              "--data-dir", data, "--write-data-dir"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        time.sleep(wait)
        p.send_signal(signal.SIGKILL)
        p.wait()
        d = subprocess.run([tidepop, "--dump-data", "--data-dir", data], capture_output=True, text=True, env=env)
        if d.returncode != 0:
            sys.exit(f"kill {i} after {wait:.2f} s: --dump-data failed ({d.returncode}): {d.stderr}")
        for line in d.stderr.splitlines():
            if any(b in line for b in BROKEN):
                sys.exit(f"kill {i} after {wait:.2f} s: a save did not load: {line}")
        values = json.loads(d.stdout)
        if values["playerPlayedCounter"] < played or values["playerHighScore"] < best:
            sys.exit(f"kill {i} after {wait:.2f} s: the saves went back: {values} (played {played}, best {best})")
        saved_runs += values["playerPlayedCounter"] > played
        played, best = values["playerPlayedCounter"], values["playerHighScore"]
    print(f"kill_saves: {kills} kills (seed {seed}), saves consistent after each; {played} games played, "
          f"best score {best}; {saved_runs} runs saved before their kill")
    if played == 0:
        sys.exit("no run lived long enough to save: the check proved nothing")


if __name__ == "__main__":
    main()
