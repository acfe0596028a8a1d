#!/usr/bin/env python3
"""Fails on any C++ source or header that clang-format (the root .clang-format) would change."""
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FOLDERS = ["src", "tests", "bench", "fuzz", "tools"]


def main():
    files = sorted(str(p) for folder in FOLDERS for pattern in ("*.cpp", "*.h")
                   for p in (ROOT / folder).rglob(pattern))
    unformatted = []
    for start in range(0, len(files), 100):
        batch = files[start:start + 100]
        run = subprocess.run(["clang-format", "--dry-run", "--Werror", *batch], capture_output=True, text=True)
        for line in run.stderr.splitlines():
            if ": error:" in line:
                name = line.split(":", 1)[0]
                if name not in unformatted:
                    unformatted.append(name)
    for name in unformatted:
        print(f"{name}: not formatted; run clang-format -i on it")
    return 1 if unformatted else 0


if __name__ == "__main__":
    sys.exit(main())
