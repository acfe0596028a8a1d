// Creates and feeds the route line and the player line.
#include "navigation/route_drawer.h"

#include "platform/core/registry.h"
#include "platform/render/material.h"

using namespace tg;

namespace {
constexpr int kMapLayer = 9; // drawn by the map camera
}

void RouteDrawer::Init() {
    curva_.keys = {{0, larguraLinha}, {1, larguraLinha}};
    line_ = criarLinha("LineRenderer");
    line2_ = criarLinha("LineRenderer2");
    line2_->setPositionCount(2);
}

LineRenderer* RouteDrawer::criarLinha(const std::string& nome) {
    // At the root, not under the GPS: the positions are world positions anyway.
    GameObject* g = world().createObject(nome);
    g->layer = kMapLayer;
    // Turned flat on the ground, so the map camera above sees the strip face on.
    g->transform().setEulerAngles({90, 0, 0});
    auto* line = g->addComponent<LineRenderer>();
    line->widthCurve = curva_;
    line->material = materialLinha;
    line->numCornerVertices = 4;
    line->numCapVertices = 4;
    line->alignment = LineRenderer::Alignment::TransformZ;
    line->castShadows = false;
    line->receiveShadows = false;
    line->useWorldSpace = true;
    return line;
}

void RouteDrawer::DesenharRota(const std::vector<Vec3>& posicoes) {
    if (LineRenderer* l = line_.get())
        l->setPositions(posicoes);
}

void RouteDrawer::LinhaPlayer(Vec3 player, Vec3 ponto0) {
    if (LineRenderer* l = line2_.get()) {
        l->setPosition(0, player);
        l->setPosition(1, ponto0);
    }
}

void RouteDrawer::AtivarLinhas() {
    if (LineRenderer* l = line_.get())
        l->setEnabled(true);
    if (LineRenderer* l = line2_.get())
        l->setEnabled(true);
}

void RouteDrawer::DesativarLinhas() {
    if (LineRenderer* l = line_.get())
        l->setEnabled(false);
    if (LineRenderer* l = line2_.get())
        l->setEnabled(false);
}

void RouteDrawer::registerType(tg::Registry& r) {
    r.behaviour<RouteDrawer>("RouteDrawer")
        .field("materialLinha", &RouteDrawer::materialLinha)
        .field("larguraLinha", &RouteDrawer::larguraLinha, tg::Range{0.1f, 30})
        .operation("AtivarLinhas", &RouteDrawer::AtivarLinhas)
        .operation("DesativarLinhas", &RouteDrawer::DesativarLinhas);
}
