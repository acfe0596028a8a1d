// Toggle: the pose eases towards its target each frame; the volume jumps at once.
#include "ui/botaotest.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"

using namespace tg;

// Turns an object between two rotations and sets a sound's volume to match. A click flips aberto1
// through TaskOnClick, and Update reads that flag every frame to choose both targets, so nothing
// else has to be told about the change.
void botaotest::Start() {
    if (Button* b = yourButton.get()) {
        // The listener keeps a handle instead of a raw pointer and checks it on each click, so a
        // click does nothing once the handle yields no component.
        Handle<botaotest> self(this);
        b->onClick.addListener([self] {
            if (botaotest* t = self.get())
                t->TaskOnClick();
        });
    }
    aberto1 = false; // always starts closed
}

void botaotest::TaskOnClick() {
    aberto1 = !aberto1;
}

void botaotest::Update() {
    Quat target = quatFromEuler(aberto1 ? rotacAberto : rotacFechado);
    Quat from = transform().localRotation();
    // The share of the remaining way covered this frame: 0.02 s moves it 2%, so the turn slows as
    // it nears the pose. The cap keeps a frame longer than a second from overshooting.
    float t = std::min(time().deltaTime, 1.0f);
    // Normalised linear blend, along the shorter way round.
    if (glm::dot(from, target) < 0)
        target = -target;
    // A weighted sum of two unit quaternions is usually shorter than one, so it is normalised to
    // stay a pure rotation. Negating the target above does not change the pose it stands for.
    transform().setLocalRotation(glm::normalize(from * (1 - t) + target * t));
    if (AudioSource* s = som.get())
        s->setVolume(aberto1 ? volumeAberto : volumeFechado);
}

void botaotest::registerType(Registry& r) {
    r.behaviour<botaotest>("botaotest")
        .field("aberto1", &botaotest::aberto1)
        .field("yourButton", &botaotest::yourButton)
        .field("rotacAberto", &botaotest::rotacAberto)
        .field("rotacFechado", &botaotest::rotacFechado)
        .field("som", &botaotest::som)
        .field("volumeFechado", &botaotest::volumeFechado)
        .field("volumeAberto", &botaotest::volumeAberto)
        .operation("TaskOnClick", &botaotest::TaskOnClick);
}
