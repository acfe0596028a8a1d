// Parsing the game's JSON files safely, and showing JSON values in error messages.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace tg {

using Json = nlohmann::json;

// Deeper than this is no hand-written or generated file of ours; the value printers
// and the library's own recursion would run out of stack long before a real limit.
constexpr int kMaxJsonDepth = 256;

// Parses `text` into `out`; returns "" or one short reason ("not valid JSON (...)",
// "nested deeper than 256 levels") without the file name. Never throws.
std::string parseJson(const std::string& text, Json& out);
std::string parseJson(const std::string& text, nlohmann::ordered_json& out);

// At most `limit` characters of the value's text, "..." at the end when cut; it stops
// writing at the limit, so a huge or deep value costs no more than a small one.
std::string shortJson(const Json& j, size_t limit = 40);

} // namespace tg
