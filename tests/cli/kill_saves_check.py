#!/usr/bin/env python3
"""Kills tidepop at random moments of autoplayer runs that share one save folder, two programs at a time, and
after every round shows that the save files load to a consistent state: each one reads as a whole record
(never a torn write, never a file the store had to put aside as damaged), the counts that only grow (games
played, best score) never go back, and the second program on the folder said that it was not saving.

    kill_saves_check.py TIDEPOP WORK [ROUNDS] [SEED]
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
NOT_SAVING = "another program is saving in"


def main():
    tidepop, work = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 12
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 20261223
    rng = random.Random(seed)
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    played = best = 0
    saved_rounds = refused = 0
    for i in range(rounds):
        # Games of a few game seconds end often (a save at every game's end), so kills land near writes. The
        # second program starts a moment after the first and is killed at a moment of its own.
        waits = sorted([rng.uniform(0.05, 1.5), rng.uniform(0.05, 1.5)])
        stagger = rng.uniform(0, 0.3)
        runs = []
        for k in range(2):
            err = open(os.path.join(work, f"stderr-{i}-{k}.txt"), "w+")
            p = subprocess.Popen([tidepop, "--headless", "--bot", "--games", "1000", "--seed", str(seed + 2 * i + k),
                                  "--data-dir", data, "--write-data-dir"], stdout=subprocess.DEVNULL, stderr=err,
                                 env=env)
            runs.append((p, err))
            if k == 0:
                time.sleep(stagger)
        start = time.monotonic()
        order = list(range(2))
        rng.shuffle(order)
        for k, wait in zip(order, waits):
            time.sleep(max(0.0, start + wait - time.monotonic()))
            runs[k][0].send_signal(signal.SIGKILL)
        said = 0
        for p, err in runs:
            p.wait()
            err.seek(0)
            said += NOT_SAVING in err.read()
            err.close()
        what = f"round {i} (kills after {waits[0]:.2f} and {waits[1]:.2f} s)"
        if said > 1:
            sys.exit(f"{what}: both programs said another one was saving")
        refused += said
        d = subprocess.run([tidepop, "--dump-data", "--data-dir", data], capture_output=True, text=True, env=env)
        if d.returncode != 0:
            sys.exit(f"{what}: --dump-data failed ({d.returncode}): {d.stderr}")
        for line in d.stderr.splitlines():
            if any(b in line for b in BROKEN):
                sys.exit(f"{what}: a save did not load: {line}")
        kept = [f for f in os.listdir(data) if ".damaged-" in f]
        if kept:
            sys.exit(f"{what}: the store found damaged files: {kept}")
        values = json.loads(d.stdout)
        if values["playerPlayedCounter"] < played or values["playerHighScore"] < best:
            sys.exit(f"{what}: the saves went back: {values} (played {played}, best {best})")
        saved_rounds += values["playerPlayedCounter"] > played
        played, best = values["playerPlayedCounter"], values["playerHighScore"]
    print(f"kill_saves: {rounds} rounds of two programs on one folder (seed {seed}), saves consistent after "
          f"each; {played} games played, best score {best}; {saved_rounds} rounds saved before their kills; "
          f"{refused} second programs said they were not saving")
    if played == 0:
        sys.exit("no run lived long enough to save: the check proved nothing")
    if refused == 0:
        sys.exit("no second program ever met the first one's lock: the check proved nothing about two writers")


if __name__ == "__main__":
    main()
