// The spawn table's arithmetic: running totals of the weights, the draw, the distance band.
#pragma once
#include <vector>

namespace traffic {

// One entry's weight, then its open interval (minChance, chanceInstantiate).
struct Chance {
    float minChance = 0;
    float chanceInstantiate = 0;
};

// Rewrites weights into running totals in place; returns the sum (0 for an empty table).
float prepareChances(std::vector<Chance>& table);
// The entries whose open interval holds the draw, in table order.
std::vector<int> drawnEntries(const std::vector<Chance>& table, float draw);
// Strictly farther than the near limit and strictly nearer than the removal distance plus 50 m.
bool insideSpawnBand(float distance, int minDistance, int distanceToDestroy);

} // namespace traffic
