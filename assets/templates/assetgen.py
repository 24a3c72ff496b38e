"""What the asset generators share: the paint and neon palettes, colours as the scene files
hold them, button calls, the car templates there are, and the writer that stamps every
file with the script that wrote it (so a reader edits the script, not its output).

Not a generator itself (no "#!" line): scripts/check-assets runs the ones that import it.
"""

import json
import os
import re

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(ASSETS)

# Car paint and neon colours, in the order the garage's colour buttons offer them.
PAINT = ["#CC1410", "#E8E8E8", "#141414", "#1A40BF", "#F2CC1A", "#26992E", "#FF6B0D", "#6B2FA8"]
NEON = ["#1A9CFF", "#FF1A2E", "#1AFF4A", "#FF1AE0", "#FFE21A", "#FFFFFF", "#FF7A1A", "#8A2BFF"]


def rgb(hex_colour, a=1):
    """"#RRGGBB" as [r, g, b, a] in 0..1, three decimals."""
    return [round(int(hex_colour[i:i + 2], 16) / 255, 3) for i in (1, 3, 5)] + [a]


def call(target, op, arg=None):
    """One entry of a button's onClick list."""
    c = {"target": target, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def car_templates():
    """"template:cars/CarN" for every car template there is, by number."""
    folder = os.path.join(ASSETS, "templates", "cars")
    nums = sorted(int(m.group(1)) for f in os.listdir(folder)
                  if (m := re.fullmatch(r"Car(\d+)\.json", f)))
    return ["template:cars/Car%d" % n for n in nums]


def written_by(script):
    """The note naming `script` (a generator's __file__), as a repository path."""
    return "Written by %s." % os.path.relpath(os.path.abspath(script), ROOT)


def write_json(path, doc, script, indent=1):
    """Writes `doc` (an object) to `path` with a "//" note first: its own text, if it has
    one, followed by the name of the script that wrote it."""
    note = doc.get("//")
    stamped = {"//": (note + " " if note else "") + written_by(script)}
    stamped.update((k, v) for k, v in doc.items() if k != "//")
    with open(path, "w") as f:
        json.dump(stamped, f, indent=indent)
        f.write("\n")
