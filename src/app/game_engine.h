// The engine the executable runs with, set up from the command line.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/core/log.h"

namespace tg {

class Engine;
struct Script;

// --assets, else $TRUCKGAME_ASSETS, else the source tree's assets.
std::string assetsDir(const Options& o);
// Log lines go to `sink` when one is given, else to stderr.
std::unique_ptr<Engine> makeEngine(const Options& o, Log::Sink sink = {});

// What --scene names: a scene of the assets (with or without ".json") or a scene file. Empty, with
// one line in `error` (the scenes there are, or what the path is), when it names nothing loadable.
std::string resolveScene(const Options& o, std::string& error);
// A --prefs path the user gave must lie in a folder that exists; empty when it is usable.
std::string checkPrefsPath(const Options& o);
// What every run checks before its engine: the input script, the first scene and the store's path.
// False, with one line on `err`, when one of them is wrong; the run then ends with status 2.
bool prepareRun(const Options& o, Script& script, std::string& scene, std::ostream& err);

} // namespace tg
