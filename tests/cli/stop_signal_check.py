#!/usr/bin/env python3
"""Ends an autoplayer run with SIGTERM (and SIGINT) in the middle of a game and shows that the saves hold what
that game earned, as its game over would have stored it: the last score, the best score and its shells,
counted once. The run's trace says what was earned. Then the same for the window's loop, whose close is
SDL's quit event.

    stop_signal_check.py TIDEPOP WORK
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import time


def run(tidepop, work, sig, env):
    data = os.path.join(work, sig.name)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    trace = os.path.join(data, "trace.jsonl")
    # On the folder's own saves (--write-data-dir): a headless run plays on a scratch copy otherwise.
    p = subprocess.Popen([tidepop, "--headless", "--bot", "--games", "1000", "--seed", "5", "--data-dir", data,
                          "--write-data-dir", "--trace", trace],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    # Signalled just after a launch in a game that has not ended: mid-game, whatever a game's length.
    seen = 0
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        time.sleep(0.005)
        try:
            lines = open(trace).read().splitlines()
        except OSError:
            continue
        playing = False
        for l in lines[:-1]:  # the last line may be half written
            e = json.loads(l)
            if e["event"] == "scene_change":
                playing = False
            elif e["event"] == "launch":
                playing = True
            elif e["event"] in ("ceiling_reached", "game_over"):
                playing = False
        seen += playing
        if playing and seen > 20:
            break
    p.send_signal(sig)
    _, err = p.communicate(timeout=60)
    if p.returncode != 128 + sig.value:
        sys.exit(f"{sig.name}: exit code {p.returncode}, not {128 + sig.value}: {err}")
    if f"ended by signal {sig.value}" not in err:
        sys.exit(f"{sig.name}: stderr does not say why the run ended: {err!r}")
    events = [json.loads(l) for l in open(trace) if l.strip()]
    left = [e for e in events if e["event"] == "game_left"]
    if not left:
        return None  # the signal landed between two games (the trace is written a little behind): again
    if len(left) != 1:
        sys.exit(f"{sig.name}: {len(left)} games left, not 1")
    ends = [e for e in events if e["event"] == "game_end"]
    prizes = sum(e.get("amount", 0) for e in events if e["event"] == "prize" and e.get("kind") == "shells")
    # between games the autoplayer may exchange shells for pearls
    spent = sum(e["shells"] for e in events if e["event"] == "exchange")
    d = subprocess.run([tidepop, "--dump-data", "--data-dir", data], capture_output=True, text=True, env=env)
    saved = json.loads(d.stdout)
    want = {
        "playerLastScore": left[0]["score"],
        "playerHighScore": max([e["score"] for e in ends] + [left[0]["score"]]),
        "shellAmount": sum(e["shell"] for e in ends) + prizes - spent + left[0]["shell"],
        "playerPlayedCounter": len(ends) + 1,
    }
    got = {k: saved[k] for k in want}
    if got != want:
        sys.exit(f"{sig.name}: saved {got}, the trace says {want}")
    return left[0]


def run_window(tidepop, work, env):
    """The window's loop (SDL's dummy video driver): SIGTERM is SDL's quit event, as the close button is."""
    data = os.path.join(work, "window")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    trace = os.path.join(data, "trace.jsonl")
    p = subprocess.Popen([tidepop, "--scene", "1", "--seed", "3", "--data-dir", data, "--trace", trace],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    time.sleep(2.0)
    p.send_signal(signal.SIGTERM)
    _, err = p.communicate(timeout=60)
    if p.returncode != 0:
        sys.exit(f"window: exit code {p.returncode}: {err}")
    events = [json.loads(l) for l in open(trace) if l.strip()]
    if any(e["event"] == "pause" for e in events):
        sys.exit("window: the game paused by itself (a window event taken for the window leaving the screen)")
    left = [e for e in events if e["event"] == "game_left"]
    if len(left) != 1 or left[0]["t"] < 1:
        sys.exit(f"window: the game did not run until the window closed and store itself: {left}")
    d = subprocess.run([tidepop, "--dump-data", "--data-dir", data], capture_output=True, text=True, env=env)
    saved = json.loads(d.stdout)
    if saved["playerLastScore"] != left[0]["score"] or saved["playerPlayedCounter"] != 1:
        sys.exit(f"window: saved {saved}, the trace says {left[0]}")
    print(f"stop_signal: the window closed mid-game after {left[0]['t']:.1f} game s: stored")


def main():
    tidepop, work = sys.argv[1], sys.argv[2]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    for sig in (signal.SIGTERM, signal.SIGINT):
        # Games are short: a signal now and then lands between two, or before a game has scored, which
        # proves nothing either way.
        for _ in range(8):
            left = run(tidepop, work, sig, env)
            if left and left["score"] > 0:
                break
        else:
            sys.exit(f"{sig.name}: eight signals all landed between games or before a game scored")
        print(f"stop_signal: {sig.name} mid-game: score {left['score']} and {left['shell']} shells stored")
    run_window(tidepop, work, dict(env, SDL_VIDEODRIVER="dummy"))


if __name__ == "__main__":
    main()
