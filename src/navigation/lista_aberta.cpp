// Open list of the route search.
#include "navigation/lista_aberta.h"

#include <algorithm>
#include <functional>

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

void ListaAberta::push(const Ponto& p) {
    heap_.push_back(int64_t{p.fCost()} * (int64_t{1} << 32) + p.ordem);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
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
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
    heap_.pop_back();
}
