// The headless runner: the same frames without a window, a fixed step, a script.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"

namespace tg {

class Engine;

std::string assetsDir(const Options& o);
// Builds the engine the executable runs with.
std::unique_ptr<Engine> makeEngine(const Options& o, bool echoLog = true);
// Runs the game headless; returns the exit code.
int runHeadless(const Options& o, std::ostream& out);
// --check: every message, exit code 2 when any file is broken.
int checkScenes(const Options& o, std::ostream& out);
// --pack-gps: rebuilds a scene's stored road graph from its editing points.
int packGps(const std::string& sceneFile, std::ostream& out);
void printPrefs(Engine& engine, std::ostream& out);

} // namespace tg
