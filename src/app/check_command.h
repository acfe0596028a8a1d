// Authoring command --check: validates scene files against the real types and assets.
#pragma once
#include <iosfwd>

#include "app/options.h"

namespace tg {

// Prints one line per broken file; returns 2 when any file is broken, else 0.
int checkScenes(const Options& o, std::ostream& out);

} // namespace tg
