// The headless runner: the same frames without a window, a fixed step, a script.
#pragma once
#include <iosfwd>
#include <string>

#include "app/options.h"

namespace tg {

class Engine;
class FrameStats;

// Runs the game headless: every line on `out`, warnings and errors on `err` as well; returns the
// exit code.
int runHeadless(const Options& o, std::ostream& out, std::ostream& err);
void printPrefs(Engine& engine, std::ostream& out);
// --stats: the frame count, then a line for each of logic, physics and render (mean, 99th
// percentile and maximum of a frame, in milliseconds).
void printFrameStats(const FrameStats& stats, std::ostream& out);

} // namespace tg
