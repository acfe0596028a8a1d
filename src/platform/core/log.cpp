// Debug log lines, stamped with game time.
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace tg {

// Builds each line from its prefix and text, stores it with the clock's time (0 without a clock),
// then passes it to the sink or, without one, to stderr if echo is on.
void Log::info(const std::string& text) {
    write("", text, false);
}

void Log::warn(const std::string& text) {
    write("warning: ", text, true);
}

bool Log::contains(const std::string& text) const {
    // Compares the whole stored text, so a warning matches only with its "warning: " prefix.
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

void Log::write(const std::string& prefix, const std::string& text, bool warning) {
    double t = clock_ ? clock_() : 0.0;
    lines_.push_back({t, prefix + text});
    if (sink_)
        sink_(t, prefix + text, warning);
    else if (echo_)
        std::fprintf(stderr, "[%9.3f] %s%s\n", t, prefix.c_str(), text.c_str());
}

} // namespace tg
