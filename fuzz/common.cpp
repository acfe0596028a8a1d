// What every fuzz target shares: a scratch folder, the engine's options and the way a broken
// promise ends the run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/engine/engine.h"
#include "targets.h"

namespace tg::fuzz {

namespace {
struct Scratch {
    std::string path;
    Scratch() {
        // The process id keeps fuzzers running side by side from overwriting each other's inputs.
        auto d =
            std::filesystem::temp_directory_path() / ("truckgame-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        path = d.string();
    }
    ~Scratch() {
        // With an error code remove_all reports a failure instead of throwing, and a throw from a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
} // namespace

EngineOptions engineOptions() {
    EngineOptions o;
    o.scenesDir = std::string(TG_DEFAULT_ASSETS) + "/scenes";
    o.assetsDir = TG_DEFAULT_ASSETS;
    o.prefsInMemory = true;
    o.echoLog = false;
    return o;
}

const std::string& scratchDir() {
    // Created at the first call and removed at normal exit. The abort in broken() skips static
    // destructors, so the failing input stays on disk.
    static const Scratch scratch;
    return scratch.path;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    // Truncating matters because targets reuse one path: a shorter input must not keep the
    // previous one's tail.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

} // namespace tg::fuzz
