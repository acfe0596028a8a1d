// Open list of the route search.
#include "navigation/lista_aberta.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int64_t kVazio = std::numeric_limits<int64_t>::max();
} // namespace

void ListaAberta::clear() {
    std::fill(heap_.begin(),
              heap_.begin() + static_cast<std::ptrdiff_t>(std::min(n_, heap_.size())), kVazio);
    n_ = 0;
}

// A four-way heap: half the levels of a binary one, and a node's children share a cache line.
void ListaAberta::push(int fCost, int ordem) {
    int64_t chave = int64_t{fCost} * (int64_t{1} << 32) + ordem;
    if (heap_.size() < n_ + 4) // the new entry and the last parent's three other children
        heap_.resize(2 * n_ + 64, kVazio);
    size_t i = n_++;
    while (i > 0) {
        size_t pai = (i - 1) / 4;
        if (heap_[pai] <= chave)
            break;
        heap_[i] = heap_[pai];
        i = pai;
    }
    heap_[i] = chave;
}

// The smallest of four children chosen without branches: which child wins is a coin toss
// that a predictor keeps losing.
void ListaAberta::removeMenor() {
    int64_t ultima = heap_[--n_];
    heap_[n_] = kVazio;
    if (n_ == 0)
        return;
    int64_t* h = heap_.data();
    size_t i = 0;
    for (;;) {
        size_t primeiro = 4 * i + 1;
        if (primeiro >= n_)
            break;
        const int64_t* c = h + primeiro;
        size_t a = c[1] < c[0] ? 1 : 0;
        size_t b = c[3] < c[2] ? 3 : 2;
        size_t menor = c[b] < c[a] ? b : a;
        int64_t valor = c[menor];
        if (valor >= ultima)
            break;
        h[i] = valor;
        i = primeiro + menor;
    }
    h[i] = ultima;
}
