// The spawn table's arithmetic.
#include "traffic/spawn_table.h"

#include <cstddef>

namespace traffic {

// Turns spawn weights into intervals, picks the entries a draw falls in, and tests a distance
// against the spawn band. prepareChances must run exactly once on a table before drawnEntries
// reads it, because a second pass would sum the totals again.
float prepareChances(std::vector<Chance>& table) {
    for (size_t i = 0; i < table.size(); ++i) {
        // The previous entry already holds its running total: weights 2, 3, 5 become (0, 2), (2,
        // 5), (5, 10), and 10 is returned.
        table[i].minChance = i == 0 ? 0.0f : table[i - 1].chanceInstantiate;
        table[i].chanceInstantiate += table[i].minChance;
    }
    return table.empty() ? 0.0f : table.back().chanceInstantiate;
}

std::vector<int> drawnEntries(const std::vector<Chance>& table, float draw) {
    std::vector<int> out;
    // Both ends are open, so with those intervals a draw of 3 gives entry 1, while a draw of
    // exactly 2 gives none.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].minChance < draw && draw < table[i].chanceInstantiate)
            out.push_back(static_cast<int>(i));
    return out;
}

bool insideSpawnBand(float distance, int minDistance, int distanceToDestroy) {
    return distance > static_cast<float>(minDistance) &&
           distance < static_cast<float>(distanceToDestroy + 50);
}

} // namespace traffic
