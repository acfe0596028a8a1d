// Every game type, registered once at start.
#pragma once

namespace tg {
class Registry;
}

void registerGameTypes(tg::Registry& r);
