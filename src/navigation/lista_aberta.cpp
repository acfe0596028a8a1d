// Open list of the route search: the memory its heap keeps between searches.
#include "navigation/lista_aberta.h"

#include <algorithm>

int64_t* ListaAberta::Memoria::inicio(size_t& capacidade) {
    if (buffer_.empty())
        return crescer(nullptr, 0, capacidade);
    capacidade = buffer_.size() - desvio_;
    return buffer_.data() + desvio_;
}

// The heap starts where a node's four children, from slot 4i + 1 on, fall on 32 bytes and
// so in one cache line.
int64_t* ListaAberta::Memoria::crescer(const int64_t* h, size_t n, size_t& capacidade) {
    std::vector<int64_t> novo(2 * n + 64 + 4, kVazio);
    auto endereco = reinterpret_cast<uintptr_t>(novo.data());
    size_t desvio = ((32 - (endereco + sizeof(int64_t)) % 32) % 32) / sizeof(int64_t);
    std::copy_n(h, n, novo.begin() + static_cast<std::ptrdiff_t>(desvio));
    buffer_ = std::move(novo);
    desvio_ = desvio;
    capacidade = buffer_.size() - desvio_;
    return buffer_.data() + desvio_;
}

int32_t* ListaAberta::Memoria::lugares(size_t ordens) {
    if (lugares_.size() < ordens)
        lugares_.resize(ordens);
    return lugares_.data();
}
