// The open list against a plain ordered set: pops in (fCost, order) order, through growth and
// reuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "navigation/lista_aberta.h"

namespace {

using Chave = std::pair<int, int>; // (fCost, order), the order the list must give back

// Pushes, lowers and pops at random, the way a search mixes them, and checks every pop
// against an ordered set of the entries in the list.
void interleave(ListaAberta::Memoria& memoria, std::mt19937& rng, int entries, int fCosts) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ListaAberta lista(memoria, static_cast<size_t>(entries));
    std::set<Chave> ref;
    std::vector<int> custo;  // by order: its fCost while in the list
    std::vector<int> dentro; // the orders in the list
    while (static_cast<int>(custo.size()) < entries || !ref.empty()) {
        ASSERT_EQ(lista.empty(), ref.empty());
        int ordem = static_cast<int>(custo.size());
        if (ordem < entries && (ref.empty() || pick(0, 2) > 0)) {
            // A run as an expansion makes it: new entries, and entries at a lower cost.
            for (int k = pick(1, 4); k > 0 && ordem < entries; --k) {
                int f = pick(0, 9) == 0   ? (pick(0, 1) ? INT_MAX : INT_MIN + 100)
                        : pick(0, 1) == 0 ? pick(-fCosts, fCosts)
                                          : pick(0, 3);
                if (!dentro.empty() && pick(0, 3) == 0) {
                    int o = dentro[pick(0, static_cast<int>(dentro.size()) - 1)];
                    if (custo[o] == INT_MIN)
                        continue;
                    int menor = std::max(INT_MIN, std::min(f, custo[o] - 1));
                    ref.erase({custo[o], o});
                    custo[o] = menor;
                    ref.insert({menor, o});
                    lista.diminuir(menor, o);
                } else {
                    custo.push_back(f);
                    dentro.push_back(ordem);
                    ref.insert({f, ordem});
                    lista.push(f, ordem++);
                }
            }
        } else {
            int o = ref.begin()->second;
            ASSERT_EQ(lista.tirarMenor(), o);
            ref.erase(ref.begin());
            dentro.erase(std::find(dentro.begin(), dentro.end(), o));
        }
    }
    EXPECT_TRUE(lista.empty());
}

} // namespace

TEST(ListaAberta, GivesTheSmallestCostThenTheEarliestOrder) {
    ListaAberta::Memoria memoria;
    ListaAberta lista(memoria, 8);
    const Chave pushes[] = {{5, 0}, {3, 1}, {3, 2}, {9, 3}, {3, 4}, {-2, 5}, {5, 6}};
    for (auto [f, o] : pushes)
        lista.push(f, o);
    lista.diminuir(1, 3); // now before 1, 2 and 4
    lista.diminuir(4, 6); // now before 0
    for (int want : {5, 3, 1, 2, 4, 6, 0})
        EXPECT_EQ(lista.tirarMenor(), want);
    EXPECT_TRUE(lista.empty());
}

TEST(ListaAberta, SameOrderAsASortedSetThroughGrowthAndReuse) {
    std::mt19937 rng(31337);
    ListaAberta::Memoria memoria;
    // Small lists, then ones that grow the heap several times, then small again on the grown
    // memory: a list must find every slot it did not fill empty.
    for (int entries : {1, 2, 5, 40, 300, 5000, 20000, 3, 700})
        for (int fCosts : {2, 1000000}) {
            SCOPED_TRACE(std::to_string(entries) + " entries, costs up to " +
                         std::to_string(fCosts));
            interleave(memoria, rng, entries, fCosts);
        }
}

TEST(ListaAberta, AListLeftWithEntriesLeavesNoneForTheNext) {
    ListaAberta::Memoria memoria;
    {
        ListaAberta lista(memoria, 500);
        for (int o = 0; o < 500; ++o)
            lista.push(500 - o, o);
        lista.tirarMenor(); // a search that ends at its destination leaves the rest
    }
    ListaAberta lista(memoria, 2);
    EXPECT_TRUE(lista.empty());
    lista.push(7, 0);
    lista.push(7, 1);
    EXPECT_EQ(lista.tirarMenor(), 0);
    EXPECT_EQ(lista.tirarMenor(), 1);
    EXPECT_TRUE(lista.empty());
}
