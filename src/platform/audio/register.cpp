// Audio types for the registry.
#include "platform/audio/register.h"

#include "platform/audio/audio_source.h"

namespace tg {
void registerAudioTypes(Registry& r) {
    AudioSource::registerType(r);
}
} // namespace tg
