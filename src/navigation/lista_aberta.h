// The open list of the route search as a heap that expands in the order of an ordered list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// Scanning an ordered list for the first entry with the smallest fCost picks the
// smallest (fCost, order of first entry): the heap orders by that pair. A node whose
// fCost drops is pushed again with its old order; the search skips the stale entry
// once the node is closed, so nothing is ever searched for inside the heap.
class ListaAberta {
public:
    void clear();
    bool empty() const { return n_ == size_t{vaga_} && quente_ == kVazio; }
    // The node that entered the list `ordem`-th now has this fCost.
    void push(int fCost, int ordem) {
        int64_t chave = int64_t{fCost} * (int64_t{1} << 32) + ordem;
        // The smaller of the two waits outside the heap: the search mostly walks on to the
        // neighbour it just reached, and then that entry never goes through the heap.
        if (chave < quente_) {
            int64_t antiga = quente_;
            quente_ = chave;
            chave = antiga;
            if (chave == kVazio)
                return;
        }
        if (vaga_) {
            vaga_ = false;
            descer(chave);
        } else {
            pushHeap(chave);
        }
    }
    // Takes out the smallest (fCost, order) and gives its entry order; the list must not
    // be empty.
    int tirarMenor() {
        if (vaga_) {
            vaga_ = false;
            removeMenor();
        }
        int64_t topo = n_ > 0 ? buffer_[desvio_] : kVazio;
        if (quente_ < topo) {
            topo = quente_;
            quente_ = kVazio;
        } else {
            // The root is left empty for the next push: a neighbour just reached sinks
            // from there a level or two, where the heap's last entry would sink to the bottom.
            vaga_ = true;
        }
        return static_cast<int>(static_cast<uint32_t>(topo));
    }

private:
    static constexpr int64_t kVazio = std::numeric_limits<int64_t>::max();

    void pushHeap(int64_t chave);
    void removeMenor();
    void descer(int64_t chave); // into the root's place, then down to where it belongs
    void crescer();

    // fCost * 2^32 + order: one compare orders by both. The slots past the n_ entries hold
    // the largest key, so every node has four children to compare without a bounds test.
    // The heap starts desvio_ slots into the buffer, so that a node's four children share
    // one cache line.
    std::vector<int64_t> buffer_;
    size_t desvio_ = 0;
    size_t n_ = 0;
    int64_t quente_ = kVazio; // one entry kept out of the heap, or kVazio
    bool vaga_ = false;       // the root was taken and nothing has filled its place yet
};
