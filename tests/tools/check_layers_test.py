#!/usr/bin/env python3
"""Runs tools/check-layers on small made-up trees: each wrong include must fail with file:line, each
allowed one must pass, and a stale allow-list line must fail."""

import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-layers")

# (file, its lines, exception lines, expected problem texts; empty means the tree passes)
CASES = [
    ("src/combat/A.cpp", ['#include "play/B.h"', '#include "core/C.h"', '#include "platform/ui/W.h"'], [], []),
    ("src/play/A.cpp", ['#include "core/C.h"', '#include "combat/B.h"'], [],
     ['src/play/A.cpp:2: #include "combat/B.h": play includes combat']),
    ("src/core/A.h", ["#include <SDL.h>"], [], ["src/core/A.h:1: #include <SDL.h>: SDL header outside"]),
    ("src/platform/sdl/A.cpp", ["#include <SDL2/SDL_image.h>", '#include "platform/ui/W.h"'], [], []),
    ("src/platform/engine/A.cpp", ['#include "platform/ui/W.h"'], [], ["engine includes platform/ui"]),
    ("src/platform/ui/A.cpp", ['#include "platform/prefs/P.h"'], [], ["ui includes platform/prefs"]),
    ("src/platform/services/A.cpp", ['#include "platform/prefs/P.h"', '#include "platform/ui/W.h"'], [], []),
    ("src/frontend/A.cpp", ['#include "platform/sdl/Runner.h"'], [], ["frontend includes platform/sdl"]),
    ("src/app/main.cpp", ['#include "platform/sdl/Runner.h"', '#include "autoplay/P.h"'], [], []),
    ("src/platform/prefs/A.cpp", ['#include "core/G.h"'], [], ["prefs includes core"]),
    ("src/play/A.cpp", ['#include "pellmoor/Settings.h"', '#include "Local.h"'], [], []),
    ("src/play/A.cpp", ['#include "combat/B.h"'], ["src/play/A.cpp combat/B.h"], []),
    ("src/play/A.cpp", ['#include "core/B.h"'], ["# why", "src/play/A.cpp combat/B.h"],
     ["layer-exceptions.txt:2: 'src/play/A.cpp combat/B.h' no longer matches"]),
    ("src/extras/A.cpp", [], [], ["folder 'extras' is not in the layer order"]),
]


def run(case):
    path, lines, exceptions, expected = case
    with tempfile.TemporaryDirectory() as root:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full))
        with open(full, "w") as f:
            f.write("\n".join(lines) + "\n")
        os.makedirs(os.path.join(root, "tools"))
        with open(os.path.join(root, "tools", "layer-exceptions.txt"), "w") as f:
            f.write("\n".join(exceptions) + "\n")
        result = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
    out = result.stdout
    if expected:
        missing = [e for e in expected if e not in out]
        if result.returncode == 0 or missing:
            return f"{path} {lines}: expected failure with {missing or expected}, got rc={result.returncode}\n{out}"
    elif result.returncode != 0:
        return f"{path} {lines}: expected pass, got\n{out}{result.stderr}"
    return None


def main():
    failures = [f for f in map(run, CASES) if f]
    for failure in failures:
        print(failure)
    print(f"{len(CASES) - len(failures)}/{len(CASES)} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
