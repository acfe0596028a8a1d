// Whole-file reads.
#include "platform/core/files.h"

#include <fstream>
#include <sstream>

namespace tg {

// Reads a whole file byte for byte into a string, or returns nullopt when it cannot be opened.
std::optional<std::string> readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tg
