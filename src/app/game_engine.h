// The engine the executable runs with, set up from the command line.
#pragma once
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/core/log.h"

namespace tg {

class Engine;

// --assets, else $TRUCKGAME_ASSETS, else the source tree's assets.
std::string assetsDir(const Options& o);
// Log lines go to `sink` when one is given, else to stderr.
std::unique_ptr<Engine> makeEngine(const Options& o, Log::Sink sink = {});

// What --scene names: a scene of the assets (with or without ".json") or a scene file. Empty, with
// one line in `error` (the scenes there are, or what the path is), when it names nothing loadable.
std::string resolveScene(const Options& o, std::string& error);
// A --prefs path the user gave must lie in a folder that exists; empty when it is usable.
std::string checkPrefsPath(const Options& o);

} // namespace tg
