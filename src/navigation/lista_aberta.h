// The open list of the route search as a binary heap that expands in the order of an ordered list.
#pragma once
#include <cstdint>
#include <vector>

#include "navigation/ponto.h"

// Scanning an ordered list for the first entry with the smallest fCost picks the
// smallest (fCost, order of first entry): the heap orders by that pair. A node whose
// fCost drops is pushed again with its old order; the stale entry is skipped once
// the node is closed, so nothing is ever searched for inside the heap.
class ListaAberta {
public:
    void clear();
    bool empty() const { return heap_.empty(); }
    // First entry of `p` into the list; `p.gCost` and `p.hCost` are set.
    void append(Ponto& p);
    // `p` is in the list and its fCost went down.
    void update(Ponto& p);
    // The node to expand next, or none when the list ran empty.
    Ponto* MenorFCost();
    // Takes out the node MenorFCost returned.
    void removeMenor();
    // Every node that entered since the last clear, in entry order.
    const std::vector<Ponto*>& entrada() const { return entrada_; }

private:
    void push(const Ponto& p);
    std::vector<int64_t> heap_; // fCost * 2^32 + order: one compare orders by both
    std::vector<Ponto*> entrada_;
};
