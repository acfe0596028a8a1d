// The open list of the route search as a heap that expands in the order of an ordered list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Scanning an ordered list for the first entry with the smallest fCost picks the
// smallest (fCost, order of first entry): the heap orders by that pair. A node whose
// fCost drops is pushed again with its old order; the search skips the stale entry
// once the node is closed, so nothing is ever searched for inside the heap.
class ListaAberta {
public:
    void clear();
    bool empty() const { return n_ == 0; }
    // The node that entered the list `ordem`-th now has this fCost.
    void push(int fCost, int ordem);
    // The entry order of the smallest (fCost, order); the list must not be empty.
    int menorOrdem() const { return static_cast<int>(static_cast<uint32_t>(heap_.front())); }
    // Takes out the smallest entry.
    void removeMenor();

private:
    // fCost * 2^32 + order: one compare orders by both. The slots past the n_ entries hold
    // the largest key, so every node has four children to compare without a bounds test.
    std::vector<int64_t> heap_;
    size_t n_ = 0;
};
