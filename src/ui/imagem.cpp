// Picture trigger: show and play, switch the volume off, hide after a while, go when the sound
// ends.
#include "ui/imagem.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"

using namespace tg;

// Shows a picture with a sound when something enters the volume, then removes the whole object.
// Start hides the picture, gives the audio source its clip and collects the colliders;
// OnTriggerEnter starts EsperarTempo, which carries out the rest in order.
void Imagem::Start() {
    if (Image* picture = _Imagem.get())
        picture->setEnabled(false);
    emissorSom = getComponent<AudioSource>();
    if (AudioSource* source = emissorSom.get())
        source->clip = AudioImagem;
    Colisores.clear();
    for (Collider* c : gameObject()->getComponentsInChildren<Collider>())
        Colisores.emplace_back(c);
}

// No tag test: whatever enters shows the picture.
void Imagem::OnTriggerEnter(Collider&) {
    startRoutine(EsperarTempo(TempoDaImagem));
}

Routine Imagem::EsperarTempo(float tempo) {
    if (Image* picture = _Imagem.get())
        picture->setEnabled(true);
    if (AudioSource* source = emissorSom.get())
        source->playOneShot(source->clip);
    // Switched off before the wait, so that a second entry does not start another routine while
    // the picture is still showing.
    for (auto& c : Colisores)
        if (Collider* collider = c.get())
            collider->setEnabled(false);
    co_await Wait(tempo);
    if (Image* picture = _Imagem.get())
        picture->setEnabled(false);
    // With no clip the length counts as 0.
    float clip = AudioImagem ? AudioImagem->length() : 0;
    // The picture's time has already passed, so only the rest of the sound is waited for: a 5 s
    // clip with a 2 s picture leaves 3 s. A 1 s clip would give -1, which is raised to 0.
    world().destroy(gameObject(), std::max(0.0f, clip - tempo));
}

void Imagem::registerType(Registry& r) {
    r.behaviour<Imagem>("Imagem")
        .field("TempoDaImagem", &Imagem::TempoDaImagem)
        .field("AudioImagem", &Imagem::AudioImagem)
        .field("_Imagem", &Imagem::_Imagem);
}
