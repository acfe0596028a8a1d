// The GPS: the road graph of the scene, the route to a destination and the guidance along it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "navigation/point.h"
#include "navigation/route_drawer.h"
#include "navigation/route_search.h"
#include "platform/core/scene_fault.h"
#include "platform/core/world.h"

class GPS : public tg::Behaviour {
public:
    static void registerType(tg::Registry& r);

    std::vector<Point> points; // the road graph, packed from the PointEdit children
    float gizmoSize = 1;       // authoring display only
    bool mostrarGizmos = true;
    float alturaAutomatica = 1;
    tg::Handle<tg::GameObject> DirectionalGizmo;

    tg::Handle<tg::Transform> playerReal;
    tg::Handle<tg::Transform> playerIcone;
    float distanciadestino = 20; // closer than this to the destination is arrival

    static constexpr float limiteTempo = 0.1f; // between route checks

    void Start() override;
    void Update() override;

    // Authoring: rebuilds `points` from the child objects. Returns what is wrong (and then
    // leaves `points` as they were); nothing when packed.
    std::vector<tg::SceneFault> LoadGPSData();
    Ponto* FindNearestPoint(tg::Vec3 posicao);
    // A found route replaces `rota` and is drawn; otherwise `rota` stays as it was.
    std::optional<std::vector<Ponto*>> FindRoute(Ponto* inicio, Ponto* destino);
    void LigarGPS(tg::GameObject* origem, tg::GameObject* destino);
    void DesligarGPS();
    void MostrarRota(tg::Vec3 destino);

    // Working state.
    std::vector<Ponto>& pontos() { return grafo_.pontos(); }
    const std::vector<Ponto*>& rota() const { return rota_; }
    bool gpsAtivado() const { return gpsAtivado_; }
    float tempo() const { return tempo_; }
    tg::Transform* destinoT() const { return destinoT_.get(); }
    RouteDrawer* routeDrawer() const { return routeDrawer_.get(); }

    // Scene-load rule: every link names a point of the graph. The game loads past a bad one
    // and the route search leaves it out.
    static std::vector<tg::SceneFault> checkLinks(const GPS& gps);

private:
    void checkRoute(tg::Transform& origem, tg::Transform& destino, tg::Transform& icone,
                    RouteDrawer& drawer);
    std::vector<tg::Vec3> posicoesDaRota() const;

    RouteSearch grafo_;
    std::vector<Ponto*> rota_;
    tg::Handle<tg::Transform> origemT_, destinoT_;
    tg::Handle<RouteDrawer> routeDrawer_;
    float distanciadestinosqr_ = 0;
    float tempo_ = 0;
    bool gpsAtivado_ = false;
};
