// Builds the search nodes, plans routes and follows the player along them.
#include "navigation/gps.h"

#include "navigation/point_edit.h"
#include "platform/core/registry.h"

using namespace tg;

namespace {

// Zero for a vector too short to have a direction.
Vec3 normalizado(Vec3 v) {
    float length = glm::length(v);
    // The zero vector makes the dot product in checkRoute 0, which fails its 0.5 test, so a point
    // right under the icon never starts a new route.
    return length > 1e-5f ? v / length : Vec3(0);
}

} // namespace

void GPS::Start() {
    grafo_ = RouteSearch(points);
    // The route holds pointers to search nodes, so one found before the nodes were rebuilt must
    // not survive.
    rota_.clear();
    routeDrawer_ = getComponent<RouteDrawer>();
    // Squared once because Update compares squared distances: 20 becomes 400. A later change to
    // distanciadestino has no effect until Start runs again.
    distanciadestinosqr_ = distanciadestino * distanciadestino;
    mostrarGizmos = false;
}

void GPS::Update() {
    Transform* real = playerReal.get();
    Transform* icone = playerIcone.get();
    if (!real || !icone)
        return;
    // The icon is placed relative to the GPS object, with guidance on or off: a player at (110, 0,
    // 50) and a GPS at (100, 0, 0) give (10, 0, 50).
    icone->setPosition(real->position() - transform().position());
    icone->setRotation(lookRotation(real->forward()));

    // With no route ever found there is no first point to lead the player to.
    if (!gpsAtivado_ || rota_.empty())
        return;
    Transform* origem = origemT_.get();
    Transform* destino = destinoT_.get();
    RouteDrawer* drawer = routeDrawer_.get();
    if (!origem || !destino || !drawer)
        return;

    drawer->LinhaPlayer(origem->position(), rota_[0]->posicao);
    tempo_ += time().deltaTime;
    if (rota_.size() < 2) {
        // Only the destination point is left: arrival is tested every frame.
        if (distanciaQuadrada(origem->position(), destino->position()) < distanciadestinosqr_) {
            // The last point stays in rota_; this flag alone stops the guidance until LigarGPS
            // sets it again.
            gpsAtivado_ = false;
            drawer->DesativarLinhas();
        }
        return;
    }
    // The timer restarts from zero at each check, so frames of 0.04 s give a check every third
    // frame, at 0.12 s.
    if (tempo_ >= limiteTempo)
        checkRoute(*origem, *destino, *icone, *drawer);
}

void GPS::checkRoute(Transform& origem, Transform& destino, Transform& icone, RouteDrawer& drawer) {
    tempo_ = 0;
    Ponto* maisPerto = FindNearestPoint(origem.position());
    if (!maisPerto)
        return;
    Vec3 direcao = normalizado(maisPerto->posicao - icone.position());
    // Within 60 degrees of the heading and not where the route starts: plan from there.
    if (glm::dot(direcao, icone.forward()) > 0.5f && maisPerto != rota_[0]) {
        FindRoute(maisPerto, FindNearestPoint(destino.position()));
        // FindRoute may have replaced rota_, so the length that Update tested no longer vouches
        // for rota_[1] below.
        return;
    }
    // Closer to the next point than the first one is: the first is behind the player.
    if (distanciaQuadrada(icone.position(), rota_[1]->posicao) <
        distanciaQuadrada(rota_[0]->posicao, rota_[1]->posicao)) {
        // Update calls this with two points or more, so at least one is left. With points at
        // (0,0,0) and (10,0,0) and the icon at (3,0,0), 49 is below 100 and the first point goes.
        rota_.erase(rota_.begin());
        drawer.DesenharRota(posicoesDaRota());
    }
}

// Works in two passes, first collecting the children and then turning their links into indices.
// Faults are gathered instead of ending the work, so one call reports them all.
std::vector<SceneFault> GPS::LoadGPSData() {
    Transform& pai = transform();
    std::vector<SceneFault> faults;
    std::vector<PointEdit*> edits;
    for (Transform* child : pai.children()) {
        PointEdit* e = child->getComponent<PointEdit>();
        if (!e) {
            faults.push_back({"", "child \"" + child->gameObject()->name + "\" has no PointEdit"});
            continue;
        }
        // Links are stored as the points' indices, so each must be right.
        for (SceneFault& f : PointEdit::checkIndex(*e))
            faults.push_back(std::move(f));
        edits.push_back(e);
    }
    // Packed in child order without gaps. A child with no PointEdit would shift the later points
    // away from their index, which is why it counts as a fault.
    std::vector<Point> packed(edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        packed[i].position = edits[i]->position;
        packed[i].weight = edits[i]->weight;
        packed[i].neighbours.resize(edits[i]->neighbours.size());
        for (size_t j = 0; j < edits[i]->neighbours.size(); ++j) {
            PointEdit* n = edits[i]->neighbours[j].get();
            std::string which = "neighbour " + std::to_string(j) + " of point \"" +
                                edits[i]->gameObject()->name + "\"";
            if (!n)
                faults.push_back({"", which + " is missing"});
            else if (n->transform().parent() != &pai)
                faults.push_back({"", which + " is not a point of this GPS"});
            else
                packed[i].neighbours[j] = n->index;
        }
    }
    // A faulty link has left a 0 in its slot, so the packed points are kept only when there is no
    // fault. The search nodes are not touched here; Start builds them from points.
    if (faults.empty())
        points = std::move(packed);
    return faults;
}

Ponto* GPS::FindNearestPoint(Vec3 posicao) {
    return grafo_.FindNearestPoint(posicao);
}

std::optional<std::vector<Ponto*>> GPS::FindRoute(Ponto* inicio, Ponto* destino) {
    // Callers pass the results of FindNearestPoint straight in, so a null from either search ends
    // here as no route.
    if (!inicio || !destino)
        return std::nullopt;
    auto route = grafo_.FindRoute(*inicio, *destino);
    if (route) {
        rota_ = *route;
        MostrarRota(destino->posicao);
    }
    return route;
}

void GPS::LigarGPS(GameObject* origem, GameObject* destino) {
    if (!origem || !destino)
        return;
    origemT_ = &origem->transform();
    destinoT_ = &destino->transform();
    FindRoute(FindNearestPoint(origem->transform().position()),
              FindNearestPoint(destino->transform().position()));
    // Set even when no route was found; Update then stays idle for as long as rota_ is empty.
    gpsAtivado_ = true;
    if (RouteDrawer* drawer = routeDrawer_.get())
        drawer->AtivarLinhas();
}

// Switching off by the player was never part of the game: guidance ends on arrival.
void GPS::DesligarGPS() {}

void GPS::MostrarRota(Vec3) {
    RouteDrawer* drawer = routeDrawer_.get();
    // A line needs two points; a shorter route leaves the drawing as it was.
    if (!drawer || rota_.size() < 2)
        return;
    drawer->DesenharRota(posicoesDaRota());
}

std::vector<Vec3> GPS::posicoesDaRota() const {
    std::vector<Vec3> out;
    out.reserve(rota_.size());
    for (const Ponto* p : rota_)
        out.push_back(p->posicao);
    return out;
}

std::vector<SceneFault> GPS::checkLinks(const GPS& gps) {
    std::vector<SceneFault> faults;
    int n = static_cast<int>(gps.points.size());
    for (int i = 0; i < n; ++i) {
        const std::vector<int>& links = gps.points[i].neighbours;
        for (size_t j = 0; j < links.size(); ++j) {
            // With 3 points the valid links are 0 to 2, so 3 and -1 are both reported, each with
            // the path of its slot, such as points[0].neighbours[1].
            if (links[j] >= 0 && links[j] < n)
                continue;
            faults.push_back(
                {"points[" + std::to_string(i) + "].neighbours[" + std::to_string(j) + "]",
                 "point " + std::to_string(i) + " links to point " + std::to_string(links[j]) +
                     ", but the graph has " + std::to_string(n) +
                     " points; routes leave the link out"});
        }
    }
    return faults;
}

void GPS::registerType(tg::Registry& r) {
    r.behaviour<GPS>("GPS")
        .field("points", &GPS::points)
        .field("gizmoSize", &GPS::gizmoSize, tg::Range{0.2f, 30})
        .field("mostrarGizmos", &GPS::mostrarGizmos)
        .field("alturaAutomatica", &GPS::alturaAutomatica)
        .field("DirectionalGizmo", &GPS::DirectionalGizmo)
        .field("playerReal", &GPS::playerReal)
        .field("playerIcone", &GPS::playerIcone)
        .field("distanciadestino", &GPS::distanciadestino)
        .operation("DesligarGPS", &GPS::DesligarGPS)
        .check(GPS::checkLinks);
}
