// The headless runner: the same frames without a window, a fixed step, a script.
#pragma once
#include <iosfwd>
#include <string>

#include "app/options.h"

namespace tg {

class Engine;

// Runs the game headless; returns the exit code.
int runHeadless(const Options& o, std::ostream& out);
void printPrefs(Engine& engine, std::ostream& out);

} // namespace tg
