// Whole-file reads for the small text files the game keeps (scenes, scripts).
#pragma once
#include <optional>
#include <string>

namespace tg {

std::optional<std::string> readTextFile(const std::string& path);

} // namespace tg
