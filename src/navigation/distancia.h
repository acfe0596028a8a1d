// The squared distance and its integer cost, inline for the search's inner loop.
#pragma once
#include <climits>

#include "platform/core/math.h"

// Only for code built without fused multiply-adds (this library, and the benchmark that
// holds other searches to its costs): every inlined copy then sums exactly like the
// out-of-line one that the rest of the game calls.
namespace distancia {

inline float quadrada(tg::Vec3 a, tg::Vec3 b) {
    tg::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

inline int custo(tg::Vec3 origem, tg::Vec3 destino) {
    float d = quadrada(origem, destino);
    // 2147483648 is the first float past the int range; a NaN from a broken position counts as far.
    if (!(d < 2147483648.0f))
        return INT_MAX;
    return static_cast<int>(d);
}

} // namespace distancia
