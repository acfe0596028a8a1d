// Authoring command --pack-gps: packs the PointEdit children of every GPS in a scene file into its
// `points`.
#pragma once
#include <iosfwd>
#include <string>

namespace tg {

class Registry;

// Loads the file with every type of `registry`, rebuilds the stored graph of each
// GPS object from its children and writes the file back. Returns 0, or 2 with one
// line on `err` naming the file, the object and what is wrong (the file is untouched).
int packGpsScene(const Registry& registry, const std::string& sceneFile, std::ostream& err);

// The command itself: the engine's and the game's types.
int packGps(const std::string& sceneFile, std::ostream& err);

} // namespace tg
