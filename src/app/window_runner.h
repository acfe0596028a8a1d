// The window mode: the game at real speed in a window, or at a fixed step when taking a screenshot.
#pragma once
#include <iosfwd>

#include "app/options.h"

namespace tg {

// Returned when no window can be opened, so the caller can run headless instead.
inline constexpr int kNoWindow = -1;

// Runs the game in a window until it is closed or quits; returns the exit code.
int runWindow(const Options& o, std::ostream& err);

} // namespace tg
