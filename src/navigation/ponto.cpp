// Costs between road points.
#include "navigation/ponto.h"

float distanciaQuadrada(tg::Vec3 a, tg::Vec3 b) {
    tg::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

int CalcularDistancia(tg::Vec3 origem, tg::Vec3 destino) {
    float d = distanciaQuadrada(origem, destino);
    // 2147483648 is the first float past the int range; a NaN from a broken position counts as far.
    if (!(d < 2147483648.0f))
        return INT_MAX;
    return static_cast<int>(d);
}
