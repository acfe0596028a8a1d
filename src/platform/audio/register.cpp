// Audio types for the registry.
#include "platform/audio/register.h"

namespace tg {
void registerAudioTypes(Registry&) {}
} // namespace tg
