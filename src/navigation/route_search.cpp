// Route search over the road graph.
#include "navigation/route_search.h"

#include <algorithm>
#include <cmath>

#include "navigation/distancia.h"

namespace {

// Every second bit of a 16-bit number spread out, for a Z-order code.
uint32_t espalhar(uint32_t v) {
    v &= 0xffff;
    v = (v | (v << 8)) & 0x00ff00ff;
    v = (v | (v << 4)) & 0x0f0f0f0f;
    v = (v | (v << 2)) & 0x33333333;
    v = (v | (v << 1)) & 0x55555555;
    return v;
}

} // namespace

RouteSearch::RouteSearch(const std::vector<Point>& points) : pontos_(points.size()) {
    int n = static_cast<int>(points.size());
    std::vector<size_t> primeira(points.size() + 1, 0);
    for (int i = 0; i < n; ++i) {
        for (int j : points[i].neighbours)
            if (j >= 0 && j < n)
                ligacoes_.push_back(&pontos_[j]);
        primeira[i + 1] = ligacoes_.size();
    }
    std::vector<tg::Vec3> posicoes;
    posicoes.reserve(points.size());
    for (int i = 0; i < n; ++i) {
        Ponto& p = pontos_[i];
        p.posicao = points[i].position;
        p.peso = points[i].weight;
        // Links side by side in memory: an expansion reads one short run.
        p.Destinos =
            std::span<Ponto* const>(ligacoes_.data() + primeira[i], primeira[i + 1] - primeira[i]);
        posicoes.push_back(p.posicao);
    }
    perto_ = NearestPointIndex(posicoes);
    layOut(points);
}

// Nodes in Z order of their ground position: a search's front then covers a few runs of
// memory instead of touching a new cache line for every node of the row above and below.
void RouteSearch::layOut(const std::vector<Point>& points) {
    int n = static_cast<int>(points.size());
    auto finito = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (int i = 0; i < n; ++i) {
        float x = finito(points[i].position.x), z = finito(points[i].position.z);
        if (i == 0 || x < minX)
            minX = x;
        if (i == 0 || x > maxX)
            maxX = x;
        if (i == 0 || z < minZ)
            minZ = z;
        if (i == 0 || z > maxZ)
            maxZ = z;
    }
    auto celula = [](float v, float lo, float hi) {
        double t = hi > lo ? (double{v} - lo) / (double{hi} - lo) : 0.0;
        return static_cast<uint32_t>(std::clamp(t, 0.0, 1.0) * 65535.0);
    };
    std::vector<uint64_t> ordem(points.size());
    for (int i = 0; i < n; ++i) {
        uint32_t z = espalhar(celula(finito(points[i].position.x), minX, maxX)) |
                     espalhar(celula(finito(points[i].position.z), minZ, maxZ)) << 1;
        ordem[i] = uint64_t{z} << 32 | static_cast<uint32_t>(i);
    }
    std::sort(ordem.begin(), ordem.end());
    ponto_.resize(points.size());
    numero_.resize(points.size());
    for (int k = 0; k < n; ++k) {
        ponto_[k] = static_cast<int32_t>(static_cast<uint32_t>(ordem[k]));
        numero_[ponto_[k]] = k;
    }
    estados_.assign(points.size(), Estado{});
    entrada_.assign(points.size(), Entrada{});
    expandidos_.assign(points.size(), 0);
    listaFechada_.reserve(points.size());
    mais_.clear();
    std::vector<Ligacao> ligacoes;
    for (int k = 0; k < n; ++k) {
        const Point& p = points[ponto_[k]];
        Estado& e = estados_[k];
        e.posicao = p.position;
        e.peso = p.weight;
        ligacoes.clear();
        for (int j : p.neighbours)
            if (j >= 0 && j < n)
                ligacoes.push_back({numero_[j], distancia::custo(p.position, points[j].position)});
        e.grau = static_cast<int>(ligacoes.size());
        if (e.grau <= kLigacoesNoNo) {
            std::copy(ligacoes.begin(), ligacoes.end(), e.ligacoes);
        } else {
            e.ligacoes[0].destino = static_cast<int32_t>(mais_.size());
            mais_.insert(mais_.end(), ligacoes.begin(), ligacoes.end());
        }
    }
}

Ponto* RouteSearch::FindNearestPoint(tg::Vec3 posicao) {
    int i = perto_.nearest(posicao);
    return i < 0 ? nullptr : &pontos_[i];
}

// Only the nodes the last search reached differ from "not reached", so only they are
// put back: a search costs what it visits, not the size of the graph.
void RouteSearch::forgetLastSearch() {
    for (int k = 0; k < alcancados_; ++k) {
        const Entrada& e = entrada_[k];
        estados_[e.no].gCost = kSemCaminho;
        Ponto& p = pontos_[ponto_[e.no]];
        p.gCost = kSemCaminho;
        p.origem = nullptr;
    }
    alcancados_ = 0;
    listaFechada_.clear();
}

void RouteSearch::writeBack(int expandidos) {
    for (int k = 0; k < alcancados_; ++k) {
        const Entrada& e = entrada_[k];
        const Estado& s = estados_[e.no];
        Ponto& p = pontos_[ponto_[e.no]];
        p.gCost = s.gCost < 0 ? ~s.gCost : s.gCost;
        p.hCost = s.hCost;
        p.origem = e.origem < 0 ? nullptr : &pontos_[e.origem];
    }
    for (int k = 0; k < expandidos; ++k)
        listaFechada_.push_back(&pontos_[expandidos_[k]]);
}

std::optional<std::vector<Ponto*>> RouteSearch::FindRoute(Ponto& inicio, Ponto& destino) {
    forgetLastSearch();
    ListaAberta listaAberta(memoriaLista_, estados_.size());
    const int alvo = numero_[&destino - pontos_.data()];
    const tg::Vec3 posicaoAlvo = estados_[alvo].posicao;
    {
        int s = numero_[&inicio - pontos_.data()];
        Estado& e = estados_[s];
        e.gCost = 0;
        e.hCost = distancia::custo(e.posicao, posicaoAlvo);
        e.ordem = 0;
        entrada_[0] = {s, -1};
        listaAberta.push(somaSaturada(int64_t{e.hCost} + e.peso), 0);
    }
    // Locals, not members: the loop's stores could otherwise alias them and force reloads.
    Estado* estados = estados_.data();
    const Ligacao* mais = mais_.data();
    Entrada* entrada = entrada_.data();
    int32_t* expandidos = expandidos_.data();
    const int32_t* ponto = ponto_.data();
    int alcancados = 1, fechados = 0;

    while (!listaAberta.empty()) {
        // Each node is in the list once, so the one taken is open, never already closed.
        const int atual = entrada[listaAberta.tirarMenor()].no;
        Estado& a = estados[atual];
        if (atual == alvo) {
            alcancados_ = alcancados;
            writeBack(fechados);
            return RetornarCaminho(destino);
        }
        const int gAtual = a.gCost;
        // Closed: the cost kept with its bits flipped, below every cost a link can offer.
        a.gCost = ~gAtual;
        const int32_t pontoAtual = ponto[atual];
        expandidos[fechados++] = pontoAtual;

        const Ligacao* primeiro = a.primeira(mais);
        const Ligacao* fim = primeiro + a.grau;
        // The neighbours' states asked for all at once, not one miss after another.
        for (const Ligacao* l = primeiro; l != fim; ++l)
            __builtin_prefetch(estados + l->destino, 1);
        for (const Ligacao* l = primeiro; l != fim; ++l) {
            const int v = l->destino;
            Estado& e = estados[v];
            int custo = somaSaturada(int64_t{gAtual} + l->custo);
            if (custo >= e.gCost) // closed ones too
                continue;
            // Reached before means it is in the open list already, with its estimate to
            // this search's destination already known.
            if (e.gCost == kSemCaminho) {
                e.hCost = distancia::custo(e.posicao, posicaoAlvo);
                e.ordem = alcancados;
                entrada[alcancados++] = {v, pontoAtual};
                e.gCost = custo;
                listaAberta.push(somaSaturada(int64_t{custo} + e.hCost + e.peso), e.ordem);
            } else {
                entrada[e.ordem].origem = pontoAtual;
                e.gCost = custo;
                listaAberta.diminuir(somaSaturada(int64_t{custo} + e.hCost + e.peso), e.ordem);
            }
        }
    }
    alcancados_ = alcancados;
    writeBack(fechados);
    return std::nullopt;
}

// Counted first and filled from the end: one allocation, however long the route.
std::vector<Ponto*> RouteSearch::RetornarCaminho(Ponto& destino) {
    size_t n = 1;
    for (const Ponto* p = destino.origem; p; p = p->origem)
        ++n;
    std::vector<Ponto*> caminho(n);
    Ponto* p = &destino;
    for (size_t k = n; k-- > 0; p = p->origem)
        caminho[k] = p;
    return caminho;
}
