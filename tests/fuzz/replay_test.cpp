// Every saved fuzz input, replayed through its target under the sanitizers: the seeds, the
// files the targets share with the loader's tests, and each input a fuzzing run found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/material.h"
#include "targets.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folders each target's inputs come from, as scripts/fuzz seeds them.
std::vector<fs::path> inputsOf(const std::string& target) {
    const fs::path root = TG_SOURCE_DIR;
    std::vector<fs::path> folders = {root / "fuzz/corpus" / target, root / "tests/fuzz" / target};
    if (target == "scene" || target == "road_graph") {
        folders.push_back(root / "assets/scenes");
        folders.push_back(root / "tests/platform/scene/bad");
    }
    if (target == "picture")
        folders.push_back(root / "assets/textures");
    std::vector<fs::path> files;
    for (const fs::path& f : folders)
        if (fs::is_directory(f))
            for (const auto& e : fs::directory_iterator(f))
                if (e.is_regular_file() && e.path().filename() != ".keep")
                    files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzReplay, EverySavedInputRunsCleanThroughItsTarget) {
    for (const auto& [name, run] : tg::fuzz::kTargets) {
        std::vector<fs::path> files = inputsOf(name);
        EXPECT_FALSE(files.empty()) << name << " has no seeds";
        for (const fs::path& f : files) {
            SCOPED_TRACE(f.string());
            std::vector<uint8_t> bytes = bytesOf(f);
            EXPECT_EQ(run(bytes.data(), bytes.size()), 0);
        }
    }
}

// The pictures fuzzing found are refused, not decoded (a PNM whose size reads as nothing, PNGs
// that made the decoder ask for 2 GB); the game's own pictures still load.
TEST(FuzzReplay, FoundPicturesAreRefusedAndTheGamesOwnLoad) {
    const fs::path root = TG_SOURCE_DIR;
    for (const fs::path& f : fs::directory_iterator(root / "tests/fuzz/picture")) {
        SCOPED_TRACE(f.string());
        tg::Texture t(4, 4);
        EXPECT_FALSE(t.loadImage(bytesOf(f)));
        EXPECT_EQ(t.width, 4);
    }
    for (const fs::path& f : fs::directory_iterator(root / "assets/textures")) {
        SCOPED_TRACE(f.string());
        tg::Texture t;
        EXPECT_TRUE(t.loadImage(bytesOf(f)));
    }
}

} // namespace
