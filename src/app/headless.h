// The headless runner: the same frames without a window, a fixed step, a script.
#pragma once
#include <iosfwd>
#include <string>

#include "app/options.h"

namespace tg {

class Engine;

// Runs the game headless: every line on `out`, warnings and errors on `err` as well; returns the
// exit code.
int runHeadless(const Options& o, std::ostream& out, std::ostream& err);
void printPrefs(Engine& engine, std::ostream& out);

} // namespace tg
