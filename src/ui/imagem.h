// A one-shot picture with a sound: anything entering the volume shows it once, then it goes.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace tg {
class AudioClip;
class AudioSource;
class Collider;
class Image;
class Registry;
} // namespace tg

class Imagem : public tg::Behaviour {
public:
    float TempoDaImagem = 1;
    std::shared_ptr<tg::AudioClip> AudioImagem;
    tg::Handle<tg::Image> _Imagem;

    void Start() override;
    void OnTriggerEnter(tg::Collider& other) override;
    tg::Routine EsperarTempo(float tempo);

    static void registerType(tg::Registry& r);

private:
    std::vector<tg::Handle<tg::Collider>> Colisores;
    tg::Handle<tg::AudioSource> emissorSom;
};
