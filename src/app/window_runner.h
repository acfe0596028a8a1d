// The window mode: the game at real speed in a window, or at a fixed step when taking a screenshot.
#pragma once
#include <iosfwd>

#include "app/options.h"

namespace tg {

// Returned when no window can be opened, so the caller can run headless instead.
inline constexpr int kNoWindow = -1;

// The longest step one frame may take: a stall (a dragged window, a breakpoint) must not become one
// huge step, yet the game's own long-frame cases (a third of a second) must still happen.
inline constexpr float kLongestFrame = 1.0f / 3.0f;
float windowFrameStep(float realSeconds);

// Runs the game in a window until it is closed or quits; returns the exit code.
int runWindow(const Options& o, std::ostream& err);

} // namespace tg
