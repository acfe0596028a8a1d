// The road graph as search nodes: nearest point and the weighted A* route search.
#pragma once
#include <optional>
#include <vector>

#include "navigation/lista_aberta.h"
#include "navigation/nearest_point.h"
#include "navigation/point.h"
#include "navigation/ponto.h"

class RouteSearch {
public:
    RouteSearch() = default;
    // One node per point, at the same index. Links outside the array (refused when a
    // scene loads) are left out.
    explicit RouteSearch(const std::vector<Point>& points);
    RouteSearch(RouteSearch&&) = default; // the nodes stay where they are
    RouteSearch& operator=(RouteSearch&&) = default;
    RouteSearch(const RouteSearch&) = delete;
    RouteSearch& operator=(const RouteSearch&) = delete;

    std::vector<Ponto>& pontos() { return pontos_; }
    const std::vector<Ponto>& pontos() const { return pontos_; }

    // The node nearest `posicao`, the lowest index among equals; none for an empty graph.
    Ponto* FindNearestPoint(tg::Vec3 posicao);
    // The path by which `destino` is first taken from the open list, start first;
    // none when it cannot be reached. Both must be nodes of this graph.
    std::optional<std::vector<Ponto*>> FindRoute(Ponto& inicio, Ponto& destino);
    // The nodes the last search expanded, in order.
    const std::vector<Ponto*>& listaFechada() const { return listaFechada_; }

    static std::vector<Ponto*> RetornarCaminho(Ponto& destino);

private:
    void forgetLastSearch();

    std::vector<Ponto> pontos_;
    std::vector<Ponto*> ligacoes_; // every node's Destinos, one after another
    std::vector<int> custos_;      // the cost of each of those links
    NearestPointIndex perto_;
    ListaAberta listaAberta_;
    std::vector<Ponto*> listaFechada_;
};
