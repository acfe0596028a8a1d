// Route search over the road graph.
#include "navigation/route_search.h"

#include <algorithm>

RouteSearch::RouteSearch(const std::vector<Point>& points) : pontos_(points.size()) {
    int n = static_cast<int>(points.size());
    std::vector<size_t> primeira(points.size() + 1, 0);
    for (int i = 0; i < n; ++i) {
        for (int j : points[i].neighbours)
            if (j >= 0 && j < n) {
                ligacoes_.push_back(&pontos_[j]);
                custos_.push_back(CalcularDistancia(points[i].position, points[j].position));
            }
        primeira[i + 1] = ligacoes_.size();
    }
    std::vector<tg::Vec3> posicoes;
    posicoes.reserve(points.size());
    for (int i = 0; i < n; ++i) {
        Ponto& p = pontos_[i];
        p.posicao = points[i].position;
        p.peso = points[i].weight;
        // Links side by side in memory: an expansion reads one short run.
        p.Destinos =
            std::span<Ponto* const>(ligacoes_.data() + primeira[i], primeira[i + 1] - primeira[i]);
        posicoes.push_back(p.posicao);
    }
    perto_ = NearestPointIndex(posicoes);
}

Ponto* RouteSearch::FindNearestPoint(tg::Vec3 posicao) {
    int i = perto_.nearest(posicao);
    return i < 0 ? nullptr : &pontos_[i];
}

// Only the nodes the last search reached differ from "not reached", so only they are
// put back: a search costs what it visits, not the size of the graph.
void RouteSearch::forgetLastSearch() {
    for (Ponto* p : listaAberta_.entrada()) {
        p->gCost = kSemCaminho;
        p->origem = nullptr;
        p->fechado = false;
    }
    listaAberta_.clear();
    listaFechada_.clear();
}

std::optional<std::vector<Ponto*>> RouteSearch::FindRoute(Ponto& inicio, Ponto& destino) {
    forgetLastSearch();
    inicio.gCost = 0;
    inicio.hCost = CalcularDistancia(inicio, destino);
    listaAberta_.append(inicio);

    while (Ponto* atual = listaAberta_.MenorFCost()) {
        if (atual == &destino)
            return RetornarCaminho(destino);
        listaAberta_.removeMenor();
        atual->fechado = true;
        listaFechada_.push_back(atual);

        // A link's cost never changes, so it was worked out once, beside the link.
        const int* custos = custos_.data() + (atual->Destinos.data() - ligacoes_.data());
        for (size_t k = 0; k < atual->Destinos.size(); ++k) {
            Ponto* vizinho = atual->Destinos[k];
            if (vizinho->fechado)
                continue;
            int custo = somaSaturada(int64_t{atual->gCost} + custos[k]);
            if (custo >= vizinho->gCost)
                continue;
            // Reached before means it is in the open list already (closed ones were skipped),
            // with its estimate to this search's destination already known.
            bool novo = vizinho->gCost == kSemCaminho;
            vizinho->origem = atual;
            vizinho->gCost = custo;
            if (novo) {
                vizinho->hCost = CalcularDistancia(*vizinho, destino);
                listaAberta_.append(*vizinho);
            } else {
                listaAberta_.update(*vizinho);
            }
        }
    }
    return std::nullopt;
}

std::vector<Ponto*> RouteSearch::RetornarCaminho(Ponto& destino) {
    std::vector<Ponto*> caminho{&destino};
    for (Ponto* p = destino.origem; p; p = p->origem)
        caminho.push_back(p);
    std::reverse(caminho.begin(), caminho.end());
    return caminho;
}
