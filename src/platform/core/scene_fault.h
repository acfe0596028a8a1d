// A fault in a scene file that the game loads past; the scene checker refuses the file for it.
#pragma once
#include <string>

namespace tg {

// Found by a type's scene-load rule: `where` is the field path ("points[2].neighbours[0]"),
// `what` says what is wrong and what the game does about it.
struct SceneFault {
    std::string where;
    std::string what;
};

} // namespace tg
