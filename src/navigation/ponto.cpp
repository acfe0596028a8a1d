// Costs between road points.
#include "navigation/ponto.h"

#include "navigation/distancia.h"

// Both functions forward to the inline versions in distancia.h, which hold the arithmetic.
float distanciaQuadrada(tg::Vec3 a, tg::Vec3 b) {
    return distancia::quadrada(a, b);
}

int CalcularDistancia(tg::Vec3 origem, tg::Vec3 destino) {
    return distancia::custo(origem, destino);
}
