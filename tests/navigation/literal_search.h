// The route search word for word, ordered lists and linear scans: the tests' and bench's reference.
#pragma once
#include <algorithm>
#include <cfloat>
#include <optional>
#include <vector>

#include "navigation/point.h"
#include "navigation/ponto.h"

namespace literal {

// Finds a route through a graph of points by always expanding the open node with the lowest fCost,
// with both lists kept as plain vectors scanned from the front. The constructor copies the points
// into nodes and turns neighbour indices into pointers; FindRoute then relaxes links until the
// destination comes up and follows origem back to build the route. The lists, gCost and origem
// stay in the object after a search, to be read until the next FindRoute resets them.
struct No {
    No* origem = nullptr;
    std::vector<No*> Destinos;
    tg::Vec3 posicao{0, 0, 0};
    int peso = 0;
    int gCost = kSemCaminho;
    int hCost = 0;
    // Adding in 64 bits keeps an unreached gCost or a huge peso from wrapping before somaSaturada
    // narrows the sum.
    int fCost() const { return somaSaturada(int64_t{gCost} + hCost + peso); }
};

class Busca {
public:
    // Destinos and origem point into this vector, so it must keep its size and place once built.
    std::vector<No> pontos;
    std::vector<No*> listaAberta, listaFechada, rota;

    explicit Busca(const std::vector<Point>& points) : pontos(points.size()) {
        for (size_t i = 0; i < points.size(); ++i) {
            pontos[i].posicao = points[i].position;
            pontos[i].peso = points[i].weight;
            pontos[i].Destinos.resize(points[i].neighbours.size());
        }
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = 0; j < points[i].neighbours.size(); ++j)
                pontos[i].Destinos[j] = &pontos[points[i].neighbours[j]];
    }

    // The strict comparison gives ties to the lowest index; a NaN or infinite distance never
    // passes it, so the result can be null.
    No* FindNearestPoint(tg::Vec3 posicao) {
        float melhor = FLT_MAX;
        No* candidato = nullptr;
        for (No& p : pontos) {
            float d = distanciaQuadrada(posicao, p.posicao);
            if (d < melhor) {
                melhor = d;
                candidato = &p;
            }
        }
        return candidato;
    }

    static int CalcularDistancia(const No& origem, const No& destino) {
        return ::CalcularDistancia(origem.posicao, destino.posicao);
    }

    // Needs a non-empty list. Among equal fCosts the node that entered first wins.
    static No* MenorFCost(const std::vector<No*>& verticesListaAberta) {
        No* melhor = verticesListaAberta.front();
        for (No* p : verticesListaAberta)
            if (p->fCost() < melhor->fCost())
                melhor = p;
        return melhor;
    }

    static std::vector<No*> RetornarCaminho(No* destino) {
        std::vector<No*> caminho{destino};
        for (No* p = destino; p->origem; p = p->origem)
            caminho.push_back(p->origem);
        std::reverse(caminho.begin(), caminho.end());
        return caminho;
    }

    std::optional<std::vector<No*>> FindRoute(No* inicio, No* destino) {
        listaAberta.clear();
        listaFechada.clear();
        listaAberta.push_back(inicio);
        for (No& p : pontos) {
            p.gCost = kSemCaminho;
            p.origem = nullptr;
        }
        inicio->gCost = 0;
        inicio->hCost = CalcularDistancia(*inicio, *destino);
        while (!listaAberta.empty()) {
            No* atual = MenorFCost(listaAberta);
            if (atual == destino) {
                rota = RetornarCaminho(destino);
                return rota;
            }
            // Erasing in place keeps the others in order of entry, which MenorFCost relies on for
            // ties.
            listaAberta.erase(std::find(listaAberta.begin(), listaAberta.end(), atual));
            listaFechada.push_back(atual);
            for (No* vizinho : atual->Destinos) {
                if (std::find(listaFechada.begin(), listaFechada.end(), vizinho) !=
                    listaFechada.end())
                    continue;
                int custo =
                    somaSaturada(int64_t{atual->gCost} + CalcularDistancia(*atual, *vizinho));
                // Two links of 40000 squared add up to 3.2 billion, past the int range, so the
                // capped sum does not beat an unreached node.
                if (custo < vizinho->gCost) {
                    vizinho->origem = atual;
                    vizinho->gCost = custo;
                    vizinho->hCost = CalcularDistancia(*vizinho, *destino);
                    // A node already open keeps its place in the list when its cost falls.
                    if (std::find(listaAberta.begin(), listaAberta.end(), vizinho) ==
                        listaAberta.end())
                        listaAberta.push_back(vizinho);
                }
            }
        }
        return std::nullopt;
    }
};

} // namespace literal
