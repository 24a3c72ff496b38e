#!/usr/bin/env python3
"""Random attempts replayed: plays N attempts headless with random key presses (throttle,
brake, steering, the reverse selector, horn and camera) over all layouts, each recorded
with --record, then plays every recording with --replay and checks that it reports the same
attempt (result, collisions, stars, coins, time left, trailer) and leaves the car in the
same place. Prints one line per attempt that differs and a summary with the sizes.

  bench/replay_random.py [--binary build/carpark] [--attempts 100] [--seconds 25]
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

LEVELS = 11
KEYS = ["UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space", "R", "H", "C"]


def script(rng, seconds):
    """Key presses at random moments: each key goes down and comes up again."""
    events = []
    for _ in range(rng.randint(6, 30)):
        key = rng.choice(KEYS)
        down = round(rng.uniform(0.3, seconds - 0.5), 3)
        up = round(min(seconds, down + rng.uniform(0.05, 4.0)), 3)
        events += [(down, "key %s down" % key), (up, "key %s up" % key)]
    return "".join("%s %s\n" % e for e in sorted(events))


def run(binary, args):
    r = subprocess.run([binary] + args, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("%s: exit %d: %s" % (" ".join(args), r.returncode, r.stderr[-400:]))
    return json.loads(r.stdout)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/carpark")
    ap.add_argument("--attempts", type=int, default=100)
    ap.add_argument("--seconds", type=float, default=25)
    ap.add_argument("--seed", type=int, default=24)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    same = 0
    results = {}
    size = 0
    minutes = 0.0
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(a.attempts):
            level = i % LEVELS
            text = script(rng, a.seconds)
            path = os.path.join(tmp, "s%d.txt" % i)
            with open(path, "w") as f:
                f.write(text)
            rec = os.path.join(tmp, "a%d.replay" % i)
            played = run(a.binary, ["--headless", "--scene", "Day_Car", "--level", str(level),
                                    "--input", path, "--seconds", str(a.seconds), "--report",
                                    "--data-dir", os.path.join(tmp, "d%d" % i), "--record", rec])
            replayed = run(a.binary, ["--headless", "--replay", rec, "--report", "--data-dir",
                                      os.path.join(tmp, "r%d" % i)])
            size += os.path.getsize(rec)
            minutes += played["gameTime"] / 60
            result = played["attempt"]["result"]
            results[result] = results.get(result, 0) + 1
            # A recording ends with its attempt; a run still going at its end is compared
            # where the car stood too.
            if (replayed["attempt"] == played["attempt"] and
                    (result != "running" or
                     replayed["player"]["position"] == played["player"]["position"])):
                same += 1
            else:
                print("attempt %d (level %d) differs:\n  played   %s\n  replayed %s" % (
                    i, level, played["attempt"], replayed["attempt"]))
    print("%d of %d random attempts replayed to the identical report (%s); "
          "recordings %.0f bytes a minute on average" % (
              same, a.attempts, ", ".join("%d %s" % (n, r) for r, n in sorted(results.items())),
              size / minutes if minutes else 0))
    return 0 if same == a.attempts else 1


if __name__ == "__main__":
    sys.exit(main())
