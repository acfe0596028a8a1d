#!/usr/bin/env python3
"""Fails on any #include of a folder that the including library has not declared.

The build writes one line per library: `name|source folder|folders it may include`, where a
folder is a game subsystem (`state`), `platform` (every engine library) or one engine library
(`platform/core`). Dependencies are followed: a library may include what its dependencies may.
A game subsystem's headers also stay light: they never include the JSON library or the
headers that bring it.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s+[<"]([^">]+)[">]', re.M)

# What only registration, scene loading and authoring tools may see: the JSON library and
# the headers that bring it. A game subsystem's headers stay light for every includer.
HEAVY = ("nlohmann/", "platform/core/field_codec.h", "platform/core/json_text.h",
         "platform/scene/scene_loader.h", "platform/render/assets.h")


def main(graph_file):
    libraries = {}
    for line in Path(graph_file).read_text().splitlines():
        if line.strip():
            name, folder, allowed = line.split("|")
            libraries[name] = (Path(folder), allowed.split())

    def reachable(name, seen=None):
        seen = set() if seen is None else seen
        if name in seen:
            return seen
        seen.add(name)
        if name == "platform":
            for other in libraries:
                if other.startswith("platform/"):
                    reachable(other, seen)
        for dep in libraries.get(name, (None, []))[1]:
            reachable(dep, seen)
        return seen

    faults = []
    for name, (folder, _) in sorted(libraries.items()):
        allowed = reachable(name)
        for source in sorted(folder.glob("*.[ch]*")):
            for target in INCLUDE.findall(source.read_text(errors="replace")):
                parts = target.split("/")
                if len(parts) < 2:
                    continue  # a header beside the source
                owner = "/".join(parts[:2]) if parts[0] == "platform" else parts[0]
                if owner in libraries and owner not in allowed:
                    faults.append(f"{source}: includes \"{target}\", but {name} does not depend on {owner}")
        if name.startswith("platform") or name == "app":
            continue
        for header in sorted(folder.glob("*.h")):
            for target in ANY_INCLUDE.findall(header.read_text(errors="replace")):
                if target.startswith(HEAVY):
                    faults.append(f"{header}: includes \"{target}\"; a game header stays light "
                                  "(the JSON is for registration and scene loading only)")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
