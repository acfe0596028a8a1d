// The open list against a plain ordered set: pops in (fCost, order) order, through growth and
// reuse.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <utility>

#include "navigation/lista_aberta.h"

namespace {

using Chave = std::pair<int, int>; // (fCost, order), the order the list must give back

// Pushes and pops at random, the way a search mixes them, and checks every pop against the set.
void interleave(ListaAberta::Memoria& memoria, std::mt19937& rng, int entries, int fCosts) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ListaAberta lista(memoria);
    std::multiset<Chave> ref;
    int ordem = 0;
    while (ordem < entries || !ref.empty()) {
        ASSERT_EQ(lista.empty(), ref.empty());
        if (ordem < entries && (ref.empty() || pick(0, 2) > 0)) {
            // A run of pushes as an expansion makes them; an old order comes back with a new cost.
            for (int k = pick(1, 4); k > 0 && ordem < entries; --k) {
                int f = pick(0, 9) == 0   ? (pick(0, 1) ? INT_MAX : INT_MIN)
                        : pick(0, 1) == 0 ? pick(-fCosts, fCosts)
                                          : pick(0, 3);
                int o = pick(0, 3) == 0 && ordem > 0 ? pick(0, ordem - 1) : ordem++;
                lista.push(f, o);
                ref.insert({f, o});
            }
        } else {
            ASSERT_EQ(lista.tirarMenor(), ref.begin()->second);
            ref.erase(ref.begin());
        }
    }
    EXPECT_TRUE(lista.empty());
}

} // namespace

TEST(ListaAberta, GivesTheSmallestCostThenTheEarliestOrder) {
    ListaAberta::Memoria memoria;
    ListaAberta lista(memoria);
    const Chave pushes[] = {{5, 0}, {3, 1}, {3, 2}, {9, 3}, {3, 4}, {-2, 5}, {5, 6}, {1, 1}};
    for (auto [f, o] : pushes)
        lista.push(f, o);
    for (int want : {5, 1, 1, 2, 4, 0, 6, 3})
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
        ListaAberta lista(memoria);
        for (int o = 0; o < 500; ++o)
            lista.push(500 - o, o);
        lista.tirarMenor(); // a search that ends at its destination leaves the rest
    }
    ListaAberta lista(memoria);
    EXPECT_TRUE(lista.empty());
    lista.push(7, 0);
    lista.push(7, 1);
    EXPECT_EQ(lista.tirarMenor(), 0);
    EXPECT_EQ(lista.tirarMenor(), 1);
    EXPECT_TRUE(lista.empty());
}
