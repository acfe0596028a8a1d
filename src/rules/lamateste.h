// Mud zone: the player's truck driving in muddies the shared tyre material; a wash cleans it.
#pragma once
#include <memory>

#include "platform/core/component.h"

namespace tg {
class Material;
class Registry;
class Texture;
} // namespace tg

class LAMATESTE : public tg::Behaviour {
public:
    std::shared_ptr<tg::Texture> Lama;
    std::shared_ptr<tg::Texture> pneulimpo;
    std::shared_ptr<tg::Material> MaterialRoda; // shared by every wheel
    bool ToDentro = false;

    void OnTriggerEnter(tg::Collider& other) override;
    void limparpneu();

    static void registerType(tg::Registry& r);
};
