// The road graph as search nodes: nearest point and the weighted A* route search.
#pragma once
#include <cstdint>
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
    // scene loads) are left out. Positions, weights and links are fixed from here on.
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
    // none when it cannot be reached. Both must be nodes of this graph. Afterwards the
    // nodes hold the search's gCost, hCost and origem.
    std::optional<std::vector<Ponto*>> FindRoute(Ponto& inicio, Ponto& destino);
    // The nodes the last search expanded, in order.
    const std::vector<Ponto*>& listaFechada() const { return listaFechada_; }

    static std::vector<Ponto*> RetornarCaminho(Ponto& destino);

private:
    struct Ligacao {
        int32_t destino;
        int32_t custo; // worked out once: a link's cost never changes
    };
    static constexpr int kLigacoesNoNo = 4;
    // What the search reads and writes of one node, with its links, in one cache line: an
    // expansion reads the node's own line and one line a neighbour. The Ponto nodes are
    // written only once the search ends.
    struct alignas(64) Estado {
        tg::Vec3 posicao{0, 0, 0};
        int peso = 0;
        int gCost = kSemCaminho; // ~gCost once closed
        int hCost = 0;
        int ordem = 0; // place in the order of first entry into the open list
        int grau = 0;  // how many links
        // The links themselves up to kLigacoesNoNo; past that, ligacoes[0].destino is where
        // they start in mais_.
        Ligacao ligacoes[kLigacoesNoNo]{};

        const Ligacao* primeira(const Ligacao* mais) const {
            return grau <= kLigacoesNoNo ? ligacoes : mais + ligacoes[0].destino;
        }
    };
    static_assert(sizeof(Estado) == 64);
    struct Entrada {
        int32_t no;     // by search number
        int32_t origem; // the index in pontos_ it was reached from, -1 for the start
    };

    void layOut(const std::vector<Point>& points);
    void forgetLastSearch();
    void writeBack(int expandidos);

    std::vector<Ponto> pontos_;
    std::vector<Ponto*> ligacoes_; // every node's Destinos, one after another
    // The search numbers the nodes its own way, neighbours in the map near in memory; the
    // arrays below go by that number. Neighbours keep their order, so expansions do too.
    std::vector<int32_t> ponto_;  // search number -> index in pontos_
    std::vector<int32_t> numero_; // index in pontos_ -> search number
    std::vector<Estado> estados_;
    std::vector<Ligacao> mais_;       // the links of nodes with more than fit in their Estado
    std::vector<Entrada> entrada_;    // every node reached, in entry order; room for all
    int alcancados_ = 0;              // how many of entrada_ the last search filled
    std::vector<int32_t> expandidos_; // indices in pontos_ of the nodes expanded; room for all
    NearestPointIndex perto_;
    ListaAberta::Memoria memoriaLista_;
    std::vector<Ponto*> listaFechada_;
};
