// Audio types for the registry.
#pragma once

namespace tg {
class Registry;
void registerAudioTypes(Registry& r);
} // namespace tg
