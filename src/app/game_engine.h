// The engine the executable runs with, set up from the command line.
#pragma once
#include <memory>
#include <string>

#include "app/options.h"

namespace tg {

class Engine;

// --assets, else $TRUCKGAME_ASSETS, else the source tree's assets.
std::string assetsDir(const Options& o);
std::unique_ptr<Engine> makeEngine(const Options& o, bool echoLog = true);

} // namespace tg
