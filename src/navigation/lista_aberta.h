// The open list of the route search as a heap that expands in the order of an ordered list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// Scanning an ordered list for the first entry with the smallest fCost picks the
// smallest (fCost, order of first entry): the heap orders by that pair. Each entry order
// is in the list once: the list knows where, so a node whose fCost drops moves up from
// there instead of leaving a stale entry behind to be taken out later.
//
// One list lives for one search, as a local: its few fields then stay in registers
// through the search's loop. Its entries live in a Memoria that outlasts it.
class ListaAberta {
public:
    // Where the entries live between searches: grown when a search needs more, never shrunk.
    class Memoria {
    public:
        // The heap's first slot and how many slots follow it, every one the empty key.
        int64_t* inicio(size_t& capacidade);
        // Room for twice the n entries at h, copied over; the new first slot.
        int64_t* crescer(const int64_t* h, size_t n, size_t& capacidade);
        // Where each of `ordens` entry orders is: its slot, or kQuente.
        int32_t* lugares(size_t ordens);

    private:
        std::vector<int64_t> buffer_;
        size_t desvio_ = 0; // where the heap starts in buffer_
        std::vector<int32_t> lugares_;
    };

    // For entry orders below `ordens`.
    ListaAberta(Memoria& memoria, size_t ordens)
        : memoria_(memoria), lugar_(memoria.lugares(ordens)) {
        h_ = memoria.inicio(capacidade_);
    }
    // Leaves every slot empty for the next search.
    ~ListaAberta() {
        for (size_t i = 0; i < n_; ++i)
            h_[i] = kVazio;
    }
    ListaAberta(const ListaAberta&) = delete;
    ListaAberta& operator=(const ListaAberta&) = delete;

    bool empty() const { return n_ == 0 && quente_ == kVazio; }
    // The node that entered the list `ordem`-th, new to it, has this fCost.
    void push(int fCost, int ordem) {
        int64_t chave = int64_t{fCost} * (int64_t{1} << 32) + ordem;
        // The smaller of the two waits outside the heap: the search mostly walks on to the
        // neighbour it just reached, and then that entry never goes through the heap.
        if (chave < quente_) {
            int64_t antiga = quente_;
            quente_ = chave;
            lugar_[ordem] = kQuente;
            if (antiga == kVazio)
                return;
            chave = antiga;
        }
        if (capacidade_ < n_ + 4) // the new entry and the last parent's other children
            h_ = memoria_.crescer(h_, n_, capacidade_);
        subir(chave, n_++);
    }
    // The node that entered `ordem`-th, in the list, has this lower fCost now.
    void diminuir(int fCost, int ordem) {
        int64_t chave = int64_t{fCost} * (int64_t{1} << 32) + ordem;
        int32_t i = lugar_[ordem];
        if (i == kQuente)
            quente_ = chave;
        else
            subir(chave, static_cast<size_t>(i));
    }
    // Takes out the smallest (fCost, order) and gives its entry order; the list must not
    // be empty.
    int tirarMenor() {
        int64_t topo = n_ > 0 ? h_[0] : kVazio;
        if (quente_ < topo) {
            topo = quente_;
            quente_ = kVazio;
        } else {
            removeMenor();
        }
        return ordemDe(topo);
    }

private:
    static constexpr int64_t kVazio = std::numeric_limits<int64_t>::max();
    static constexpr int32_t kQuente = -1; // the entry kept outside the heap

    static int ordemDe(int64_t chave) { return static_cast<int>(static_cast<uint32_t>(chave)); }
    void colocar(size_t i, int64_t chave) {
        h_[i] = chave;
        lugar_[ordemDe(chave)] = static_cast<int32_t>(i);
    }

    // A four-way heap: half the levels of a binary one, and a node's children share a
    // cache line. New entries are mostly among the largest: they rise a level at most.
    void subir(int64_t chave, size_t i) {
        while (i > 0) {
            size_t pai = (i - 1) / 4;
            if (h_[pai] <= chave)
                break;
            colocar(i, h_[pai]);
            i = pai;
        }
        colocar(i, chave);
    }
    // The heap's last entry is among the largest too: rather than sink it from the root
    // and test at every level whether it stops there, which a predictor keeps getting
    // wrong, the hole goes down to a leaf by the smaller child and the last entry rises
    // from there. The smaller of four children is chosen without branches as well.
    void removeMenor() {
        int64_t ultima = h_[--n_];
        h_[n_] = kVazio;
        if (n_ == 0)
            return;
        size_t i = 0;
        for (size_t primeiro = 1; primeiro < n_; primeiro = 4 * i + 1) {
            const int64_t* c = h_ + primeiro;
            int64_t c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3];
            size_t a = c1 < c0 ? 1 : 0;
            int64_t va = c1 < c0 ? c1 : c0;
            size_t b = c3 < c2 ? 3 : 2;
            int64_t vb = c3 < c2 ? c3 : c2;
            // A mask, not a ?: the compiler turns that into a branch here.
            size_t direita = size_t{0} - static_cast<size_t>(vb < va);
            colocar(i, vb < va ? vb : va);
            i = primeiro + (a ^ ((a ^ b) & direita));
        }
        subir(ultima, i);
    }

    // fCost * 2^32 + order: one compare orders by both. The slots past the n_ entries hold
    // the largest key, so every node has four children to compare without a bounds test.
    Memoria& memoria_;
    int32_t* lugar_; // by entry order: where that entry is
    int64_t* h_;
    size_t capacidade_ = 0;
    size_t n_ = 0;
    int64_t quente_ = kVazio; // one entry kept out of the heap, or kVazio
};
