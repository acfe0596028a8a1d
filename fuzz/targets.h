// The fuzz targets: each takes one input's bytes and drives the real engine with it.
// libFuzzer calls them from fuzz/entry.cpp; tests/fuzz replays saved inputs through them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tg {
struct EngineOptions;
}

namespace tg::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

// A scene file: checked as --check does, then loaded, its templates cloned, a few frames.
int scene(const uint8_t* data, size_t size);
// An input script: parsed, then played over the first scene for a few frames.
int script(const uint8_t* data, size_t size);
// A scene file with a GPS: packed as --pack-gps does, reloaded, a route between two points.
int roadGraph(const uint8_t* data, size_t size);
// A store file, alone or followed by its WAL: opened, written, reopened.
int store(const uint8_t* data, size_t size);
// A downloaded picture: bytes to texture.
int picture(const uint8_t* data, size_t size);

struct Named {
    const char* name;
    Target run;
};
inline constexpr Named kTargets[] = {
    {"scene", scene}, {"script", script},   {"road_graph", roadGraph},
    {"store", store}, {"picture", picture},
};

// A folder of this process's own for the files a target writes.
const std::string& scratchDir();
void writeFile(const std::string& path, const uint8_t* data, size_t size);

// The shipped assets, the store in memory and the log kept quiet: an engine for one input.
EngineOptions engineOptions();

// Ends the process loudly: a broken promise of the engine, not a refused input.
[[noreturn]] void broken(const std::string& what);

} // namespace tg::fuzz
