// The search node of the road graph and the integer costs the search works with.
#pragma once
#include <climits>
#include <cstdint>
#include <span>

#include "platform/core/math.h"

// gCost of a node the current search has not reached.
inline constexpr int kSemCaminho = INT_MAX;

// 64-bit sums brought back into int: the costs stop at the limits instead of wrapping.
inline int somaSaturada(int64_t soma) {
    return soma > INT_MAX ? INT_MAX : soma < INT_MIN ? INT_MIN : static_cast<int>(soma);
}

// Squared length of a - b in single precision, the measure of every distance test.
float distanciaQuadrada(tg::Vec3 a, tg::Vec3 b);

struct Ponto {
    Ponto* origem = nullptr;          // where the best path found so far came from
    std::span<Ponto* const> Destinos; // outgoing links, in the order of the Point's neighbours
    tg::Vec3 posicao{0, 0, 0};
    int peso = 0;
    int gCost = kSemCaminho;
    int hCost = 0;

    int fCost() const { return somaSaturada(int64_t{gCost} + hCost + peso); }
};

// The squared distance with the fraction dropped, 2147483647 at most: (0,0,0)-(3,4,0) costs 25.
int CalcularDistancia(tg::Vec3 origem, tg::Vec3 destino);
inline int CalcularDistancia(const Ponto& origem, const Ponto& destino) {
    return CalcularDistancia(origem.posicao, destino.posicao);
}
