// Open list of the route search.
#include "navigation/lista_aberta.h"

#include <algorithm>

void ListaAberta::clear() {
    std::fill_n(buffer_.begin() + static_cast<std::ptrdiff_t>(desvio_), n_, kVazio);
    n_ = 0;
    quente_ = kVazio;
    vaga_ = false;
}

// Room for twice the entries, moved to where the children's groups start on 32 bytes.
void ListaAberta::crescer() {
    std::vector<int64_t> novo(2 * n_ + 64 + 4, kVazio);
    auto endereco = reinterpret_cast<uintptr_t>(novo.data());
    size_t desvio = ((32 - (endereco + sizeof(int64_t)) % 32) % 32) / sizeof(int64_t);
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(desvio_), n_,
                novo.begin() + static_cast<std::ptrdiff_t>(desvio));
    buffer_ = std::move(novo);
    desvio_ = desvio;
}

// A four-way heap: half the levels of a binary one, and a node's children share a cache line.
void ListaAberta::pushHeap(int64_t chave) {
    if (buffer_.size() < desvio_ + n_ + 4) // the new entry and the last parent's other children
        crescer();
    int64_t* h = buffer_.data() + desvio_;
    size_t i = n_++;
    while (i > 0) {
        size_t pai = (i - 1) / 4;
        if (h[pai] <= chave)
            break;
        h[i] = h[pai];
        i = pai;
    }
    h[i] = chave;
}

void ListaAberta::removeMenor() {
    int64_t* h = buffer_.data() + desvio_;
    int64_t ultima = h[--n_];
    h[n_] = kVazio;
    if (n_ > 0)
        descer(ultima);
}

// The smallest of four children chosen without branches: which child wins is a coin toss
// that a predictor keeps losing.
void ListaAberta::descer(int64_t chave) {
    int64_t* h = buffer_.data() + desvio_;
    const size_t n = n_; // a local: the stores below could alias the member
    size_t i = 0;
    for (;;) {
        size_t primeiro = 4 * i + 1;
        if (primeiro >= n)
            break;
        const int64_t* c = h + primeiro;
        int64_t c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3];
        size_t a = c1 < c0 ? 1 : 0;
        int64_t va = c1 < c0 ? c1 : c0;
        size_t b = c3 < c2 ? 3 : 2;
        int64_t vb = c3 < c2 ? c3 : c2;
        // A mask, not a ?: the compiler turns that into a branch here.
        size_t direita = size_t{0} - static_cast<size_t>(vb < va);
        size_t menor = a ^ ((a ^ b) & direita);
        int64_t valor = vb < va ? vb : va;
        if (valor >= chave)
            break;
        h[i] = valor;
        i = primeiro + menor;
    }
    h[i] = chave;
}
