// Open list of the route search.
#include "navigation/lista_aberta.h"

#include <algorithm>

void ListaAberta::clear() {
    heap_.clear();
    entrada_.clear();
}

void ListaAberta::append(Ponto& p) {
    p.ordem = static_cast<int>(entrada_.size());
    entrada_.push_back(&p);
    push(p);
}

void ListaAberta::update(Ponto& p) {
    push(p);
}

// A four-way heap: half the levels of a binary one, and a node's children share a cache line.
void ListaAberta::push(const Ponto& p) {
    int64_t chave = int64_t{p.fCost()} * (int64_t{1} << 32) + p.ordem;
    size_t i = heap_.size();
    heap_.push_back(chave);
    while (i > 0) {
        size_t pai = (i - 1) / 4;
        if (heap_[pai] <= chave)
            break;
        heap_[i] = heap_[pai];
        i = pai;
    }
    heap_[i] = chave;
}

Ponto* ListaAberta::MenorFCost() {
    while (!heap_.empty()) {
        Ponto* p = entrada_[static_cast<uint32_t>(heap_.front())];
        if (!p->fechado)
            return p;
        removeMenor(); // an older, larger fCost of a node already expanded
    }
    return nullptr;
}

void ListaAberta::removeMenor() {
    int64_t ultima = heap_.back();
    heap_.pop_back();
    size_t n = heap_.size();
    if (n == 0)
        return;
    size_t i = 0;
    for (;;) {
        size_t primeiro = 4 * i + 1;
        if (primeiro >= n)
            break;
        size_t menor = primeiro;
        size_t fim = std::min(primeiro + 4, n);
        for (size_t c = primeiro + 1; c < fim; ++c)
            if (heap_[c] < heap_[menor])
                menor = c;
        if (heap_[menor] >= ultima)
            break;
        heap_[i] = heap_[menor];
        i = menor;
    }
    heap_[i] = ultima;
}
