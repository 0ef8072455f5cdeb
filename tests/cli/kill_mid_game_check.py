#!/usr/bin/env python3
"""Kills an autoplayer run with SIGKILL in the middle of a game, after a few of its rounds have ended: nothing
sees the program leave. The next start credits that game from what it kept at its last round's end (at least
the shells counted then, never more than the game counted, the games before it exactly once), and a start
after that changes nothing more.

    kill_mid_game_check.py TIDEPOP WORK
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import time


def events(trace):
    out = []
    for l in open(trace).read().splitlines():
        try:
            out.append(json.loads(l))
        except ValueError:
            pass  # the line the kill cut short
    return out


def dump(tidepop, data, env):
    d = subprocess.run([tidepop, "--dump-data", "--data-dir", data], capture_output=True, text=True, env=env,
                       check=True)
    return json.loads(d.stdout)


def run(tidepop, work, attempt, env):
    data = os.path.join(work, f"kill-{attempt}")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    trace = os.path.join(data, "trace.jsonl")
    p = subprocess.Popen([tidepop, "--headless", "--bot", "--games", "1000", "--seed", str(11 + attempt),
                          "--data-dir", data, "--write-data-dir", "--trace", trace],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        time.sleep(0.005)
        try:
            ev = events(trace)
        except OSError:
            continue
        # the game under way has kept itself at least three times and was launched again since
        kept = launched = 0
        for e in ev:
            if e["event"] == "game_end":
                kept = launched = 0
            elif e["event"] == "game_kept" and not e["ended"]:
                kept += 1
                launched = 0
            elif e["event"] == "launch":
                launched = 1
        if kept >= 3 and launched:
            break
    p.send_signal(signal.SIGKILL)
    p.wait(timeout=30)
    ev = events(trace)
    last_end = max([i for i, e in enumerate(ev) if e["event"] == "game_end"], default=-1)
    current = ev[last_end + 1:]
    kept = [e for e in current if e["event"] == "game_kept" and not e["ended"]]
    if len(kept) < 3 or any(e["event"] == "game_left" for e in ev):
        return None  # ended between games, or by something that saw it leave
    ends = [e for e in ev if e["event"] == "game_end"]
    prizes = sum(e.get("amount", 0) for e in ev if e["event"] == "prize" and e.get("kind") == "shells")
    spent = sum(e["shells"] for e in ev if e["event"] == "exchange")
    before = sum(e["shell"] for e in ends) + prizes - spent
    counted = max([e["shell"] for e in current if e["event"] == "shell"], default=0)
    got = dump(tidepop, data, env)
    if not before + kept[-1]["shell"] <= got["shellAmount"] <= before + counted:
        sys.exit(f"attempt {attempt}: {got['shellAmount']} shells stored; the games before held {before}, the "
                 f"last round's end {kept[-1]['shell']} more, the game counted {counted}")
    if got["playerLastScore"] < kept[-1]["score"]:
        sys.exit(f"attempt {attempt}: last score {got['playerLastScore']}, the last round's end had "
                 f"{kept[-1]['score']}")
    if got["playerPlayedCounter"] != len(ends) + 1:
        sys.exit(f"attempt {attempt}: {got['playerPlayedCounter']} games played, not {len(ends) + 1}")
    # A real start credits it and stores it; the one after adds nothing.
    for start in range(2):
        subprocess.run([tidepop, "--headless", "--frames", "3", "--data-dir", data, "--write-data-dir"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
        again = dump(tidepop, data, env)
        for k in ("shellAmount", "playerLastScore", "playerHighScore"):
            if again[k] != got[k]:
                sys.exit(f"attempt {attempt}: start {start}: {k} {again[k]}, the first start gave {got[k]}")
    return kept[-1], got["shellAmount"] - before


def main():
    tidepop, work = sys.argv[1], sys.argv[2]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    for attempt in range(8):
        r = run(tidepop, work, attempt, env)
        if r and r[1] > 0:
            print(f"kill_mid_game: killed at score {r[0]['score']}; the next start credited {r[1]} shells")
            return
    sys.exit("eight kills all landed between games or before a game had shells to keep")


if __name__ == "__main__":
    main()
