// The wheel-set screen: nine sets over one flat list of wheel objects.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tg {
class GameObject;
class Registry;
} // namespace tg

class SeleçaoRodas : public tg::Behaviour {
public:
    std::vector<tg::Handle<tg::GameObject>> Rodas; // every set's wheels, set 0 first
    float ValorRoda = 0;
    tg::Handle<tg::GameObject> BotaoProximo;
    tg::Handle<tg::GameObject> BotaoAnterior;
    tg::Handle<tg::GameObject> RodasLayout;

    void Start() override;
    void Update() override;

    void Proximo();
    void Anterior();

    static void registerType(tg::Registry& r);
};
