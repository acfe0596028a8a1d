// The two GPS lines: the route through its points and the short line from the player to the route.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/line_renderer.h"

namespace tg {
class Material;
}

class RouteDrawer : public tg::Behaviour {
public:
    static void registerType(tg::Registry& r);

    std::shared_ptr<tg::Material> materialLinha;
    float larguraLinha = 2; // world units, 0.1 to 30

    void Start() override { Init(); }

    void Init();
    void DesenharRota(const std::vector<tg::Vec3>& posicoes);
    void LinhaPlayer(tg::Vec3 player, tg::Vec3 ponto0);
    void AtivarLinhas();
    void DesativarLinhas();

    tg::LineRenderer* line() const { return line_.get(); }
    tg::LineRenderer* line2() const { return line2_.get(); }

private:
    tg::LineRenderer* criarLinha(const std::string& nome);

    tg::AnimationCurve curva_;
    tg::Handle<tg::LineRenderer> line_, line2_;
};
